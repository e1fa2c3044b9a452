// The check point most over its zone's regulation time.
#include "library/sunshadow/QelBaseParam.hpp"
#include "library/sunshadow/QelCpntParam.hpp"

#include <gtest/gtest.h>

namespace {

// Check points are tested at this height. Times are in milliseconds, so an hour is 3600000.
constexpr double kHeight = 1.5;
constexpr std::int32_t kHour = 3600000;

void SetHours(CVcellTime2& cell, short hours, short minutes)
{
    cell.m_Field1 = hours;
    cell.m_Field2 = minutes;
    cell.m_Field3 = 0;
    cell.SetValue();
}

// A deemed site of 10 m by 10 m inside one zone of 4 h and 2.5 h.
CQelBaseParam Settings()
{
    CQelBaseParam s;
    // The deemed site is a 10 m square. The zone covers every point used here, with a first limit
    // of 4 h and a second limit of 2.5 h.
    for (CQelCoord2D p : {CQelCoord2D{0, 0}, {10, 0}, {10, 10}, {0, 10}}) s.m_MSite.push_back(p);
    CAreaRgl zone;
    for (CQelCoord2D p : {CQelCoord2D{-100, -100}, {100, -100}, {100, 100}, {-100, 100}}) zone.push_back(p);
    SetHours(zone.m_Rgl.m_Time1, 4, 0);
    SetHours(zone.m_Rgl.m_Time2, 2, 30);
    zone.m_Rgl.m_Height = kHeight;
    s.m_RglArray.m_Items.push_back(zone);
    return s;
}

// A point at the given distance west of the deemed site.
CQelCpntTable At(double distance, std::int32_t time, double z = kHeight)
{
    CQelCpntTable p;
    // Setting y to 5 keeps the point level with the site's middle, so its distance west of the
    // site edge at x = 0 is the given distance.
    p.m_x = -distance;
    p.m_y = 5;
    p.m_z = z;
    p.m_Time = time;
    return p;
}

TEST(SearchMaxTimeCpnt, TheLargestExcessOfItsBandWins)
{
    CQelBaseParam settings = Settings();
    ASSERT_EQ(settings.m_RglArray.m_Items[0].m_Rgl.m_Time2.m_Value, 2.5);
    CQelCpntParam list;
    EXPECT_EQ(list.SearchMaxTimeCpnt(settings), -1);
    list.push_back(At(3, 5 * kHour));
    list.push_back(At(7, 3 * kHour));
    // At 3 m the limit is 4 h, so 5 h is 1 h over. At 7 m the limit is 2.5 h, so 3 h is 0.5 h
    // over. The first point wins.
    EXPECT_EQ(list.SearchMaxTimeCpnt(settings), 0); // 1 h over against 0.5 h

    // Inside the first band only the first time counts: 4.5 h is 0.5 h over.
    CQelCpntParam near;
    near.push_back(At(3, 4 * kHour + kHour / 2));
    near.push_back(At(7, 3 * kHour + kHour / 2));
    // The near pair reverses the outcome: 4.5 h at 3 m is 0.5 h over its 4 h limit, while 3.5 h at
    // 7 m is 1 h over its 2.5 h limit, so the second point is chosen.
    EXPECT_EQ(near.SearchMaxTimeCpnt(settings), 1);
}

TEST(SearchMaxTimeCpnt, PointsOutsideTheBandsOrOffTheHeightNeverCount)
{
    CQelBaseParam settings = Settings();
    struct Case {
        const char* name;
        CQelCpntTable point;
        int result;
    } cases[] = {
        {"beyond the second line", At(12, 20 * kHour), 0},
        {"10.000005 m is in the second band", At(10.000005, 20 * kHour), 1},
        {"0.001 m above the height", At(7, 20 * kHour, kHeight + 0.001), 0},
        {"0.001 m below the height", At(7, 20 * kHour, kHeight - 0.001), 0},
        {"no shadow time", At(3, -1), 0},
    };
    for (const Case& c : cases) {
        CQelCpntParam list;
        // A point exactly at its limit still qualifies, so it wins whenever the second point is
        // excluded. A miss of 0.001 m in height excludes a point.
        list.push_back(At(3, 4 * kHour)); // exactly at its limit
        list.push_back(c.point);
        EXPECT_EQ(list.SearchMaxTimeCpnt(settings), c.result) << c.name;
    }
    CQelCpntParam none;
    none.push_back(At(3, -1));
    none.push_back(At(7, -1));
    // With no point having a shadow time, the result is -1.
    EXPECT_EQ(none.SearchMaxTimeCpnt(settings), -1);
}

TEST(SearchMaxTimeCpnt, UnregulatedZonesAndNoZonesTimeNothing)
{
    CQelBaseParam settings = Settings();
    // Limits of 24:00 mean the zone sets no limit, so even 30 h selects nothing. Removing every
    // zone gives -1 as well.
    SetHours(settings.m_RglArray.m_Items[0].m_Rgl.m_Time1, 24, 0);
    SetHours(settings.m_RglArray.m_Items[0].m_Rgl.m_Time2, 24, 0);
    settings.m_RglArray.m_Items[0].m_Rgl.m_Height = 300;
    CQelCpntParam list;
    list.push_back(At(3, 30 * kHour, 300));
    EXPECT_EQ(list.SearchMaxTimeCpnt(settings), -1);
    settings.m_RglArray.m_Items.clear();
    EXPECT_EQ(list.SearchMaxTimeCpnt(settings), -1);
}

} // namespace
