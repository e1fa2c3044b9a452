// Road strip and crossing records: shapes, comparisons, archive and old
// flat records, the refusal of damaged counts.
#include "SiteArchive.hpp"
#include "library/site/QelSiteCross.hpp"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using testfiles::Bytes;
using testfiles::PutString;
using testfiles::PutValue;

CSiteRoadTable Strip(short no)
{
    CSiteRoadTable s;
    s.m_no = no;
    // The flag and the distinct corner values, with nonzero z beyond corner 0, make height loss
    // and float narrowing visible after a round trip.
    s.m_flag = 0x1033;
    s.m_cross1 = 1;
    s.m_cross2 = 2;
    for (int k = 0; k < 4; ++k) s.m_corner[k] = CQelCoord3D(k + 0.5, -k - 0.25, 0.125 * k);
    return s;
}

CSiteCrossTable Crossing(short flag)
{
    CSiteCrossTable c;
    c.m_flag = flag;
    c.m_road1 = 3;
    c.m_road2 = 4;
    for (int k = 0; k < 4; ++k) {
        // The two heights differ per corner and per road, so the layout test can tell which one is
        // stored first.
        c.m_corner[k] = CoordRoadCross(CQelCoord2D(k, 2 * k));
        c.m_corner[k].m_zRoad1 = 1 + k;
        c.m_corner[k].m_zRoad2 = 10 + k;
    }
    return c;
}

TEST(SiteRoadTable, ShapePermission)
{
    struct Case {
        short flag;
        short cross1;
        short cross2;
        bool allowed[4];
    } cases[] = {
        {0x00, -1, -1, {true, true, true, true}},
        {0x10, -1, -1, {false, true, false, true}},
        {0x20, -1, -1, {false, false, true, true}},
        {0x30, -1, -1, {false, false, false, true}},
        {0x40, -1, -1, {true, true, true, true}}, // locked values above 3 lock nothing
        {0x00, 0, -1, {true, true, false, false}},
        {0x00, -1, 0, {true, false, true, false}},
    };
    // Reading a shape as two bits: lock 1 needs bit 0, lock 2 needs bit 1, and lock 3 needs both.
    // A crossing index of 0 in m_cross1 refuses shapes with bit 1, and in m_cross2 refuses shapes
    // with bit 0.
    for (const Case& c : cases) {
        CSiteRoadTable s;
        s.m_flag = c.flag;
        s.m_cross1 = c.cross1;
        s.m_cross2 = c.cross2;
        for (int shape = 0; shape < 4; ++shape)
            EXPECT_EQ(s.CheckEnableRoadShape(shape), c.allowed[shape])
                << "flag " << c.flag << " crossings " << c.cross1 << "," << c.cross2 << " shape " << shape;
    }
    CSiteRoadTable s;
    s.m_flag = 0x2FF2;
    // The middle digits of 0x2FF2 are all set, yet the shape read is 2.
    EXPECT_EQ(s.GetShape(), 2);
    s.SetRoadFlag(0x13);
    // SetRoadFlag replaces the whole flag and keeps none of the old bits.
    EXPECT_EQ(s.m_flag, 0x13);
}

TEST(SiteRoadTable, EqualityIgnoresHeights)
{
    CSiteRoadTable a = Strip(1);
    CSiteRoadTable b = a;
    b.m_corner[2].m_z += 0.01;
    // == ignores a 0.01 change in z, but IsNearlyEqual catches it.
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a.IsNearlyEqual(b));
    b = a;
    b.m_corner[0].m_x += 1e-4;
    EXPECT_TRUE(a != b);
    // A 1e-4 shift in x breaks == yet stays within IsNearlyEqual's band.
    EXPECT_TRUE(a.IsNearlyEqual(b));
    b = a;
    b.m_cross2 = -1;
    EXPECT_FALSE(a == b);
    CSiteRoad la{a, a}, lb{a};
    EXPECT_TRUE(la != lb);
    lb.push_back(a);
    // Lists compare element by element, and a length difference alone makes them unequal.
    EXPECT_TRUE(la == lb);
    EXPECT_TRUE(la.IsNearlyEqual(lb));
}

TEST(SiteCrossTable, StatusAndEquality)
{
    CSiteCrossTable c = Crossing(0x0111);
    // ChangeCrossStatus replaces the low digit, turning 0x0111 into 0x0113, and returns the new
    // flag.
    EXPECT_EQ(c.ChangeCrossStatus(3), 0x0113);
    EXPECT_EQ(c.GetShape(), 3);

    CoordRoadCross p(CQelCoord2D(1, 1));
    CoordRoadCross q = p;
    q.m_zRoad1 = 5e-6;
    // == accepts a height difference of 5e-6 but not one of 2e-4. IsNearlyEqual accepts 2e-4 but
    // not 1e-3.
    EXPECT_TRUE(p == q);
    q.m_zRoad1 = 2e-4;
    EXPECT_TRUE(p != q);
    EXPECT_TRUE(p.IsNearlyEqual(q));
    q.m_zRoad1 = 0;
    q.m_zRoad2 = 1e-3;
    EXPECT_FALSE(p.IsNearlyEqual(q));

    CSiteCrossTable d = c;
    d.m_corner[3].m_zRoad2 += 1;
    EXPECT_FALSE(c == d);
    EXPECT_FALSE(c.IsNearlyEqual(d));
    CSiteCross lc{c}, ld{c, c};
    EXPECT_TRUE(lc != ld);
}

TEST(CrossLine0Ex, ParallelAndCollinearLines)
{
    const CQelCoord2D p1(0, 0), p2(10, 0);
    // The crossing segments meet at (5,0).
    auto crossing = cross_line0Ex(p1, p2, CQelCoord2D(5, -5), CQelCoord2D(5, 5));
    ASSERT_EQ(crossing.size(), 1u);
    EXPECT_EQ(crossing[0], CQelCoord2D(5, 0));
    EXPECT_TRUE(cross_line0Ex(p1, p2, CQelCoord2D(0, 1), CQelCoord2D(10, 1)).empty());
    // The collinear overlap from x=4 to 10 answers only p2, the first segment's end that lies
    // inside the second.
    crossing = cross_line0Ex(p1, p2, CQelCoord2D(4, 0), CQelCoord2D(20, 0));
    ASSERT_EQ(crossing.size(), 1u);
    EXPECT_EQ(crossing[0], p2);
    // A collinear segment lying wholly past p2, or one starting at p1 and covering the whole first
    // segment, answers no point.
    EXPECT_TRUE(cross_line0Ex(p1, p2, CQelCoord2D(12, 0), CQelCoord2D(20, 0)).empty());
    EXPECT_TRUE(cross_line0Ex(p1, p2, CQelCoord2D(0, 0), CQelCoord2D(20, 0)).empty());
    // A line of no length has no inside.
    EXPECT_TRUE(cross_line0Ex(p1, p1, CQelCoord2D(0, 0), CQelCoord2D(20, 0)).empty());
}

class RoadCrossArchive : public sitetest::SiteArchive {};

TEST_F(RoadCrossArchive, RecordSizes)
{
    // Version 2 records are larger than version 1 for both strips and crossings.
    EXPECT_EQ(Store(1, Strip(0)).size(), 104u);
    EXPECT_EQ(Store(2, Strip(0)).size(), 233u);
    EXPECT_EQ(Store(1, Crossing(1)).size(), 134u);
    EXPECT_EQ(Store(2, Crossing(1)).size(), 276u);
    // A version 1 list is a 4-byte count followed by two 104-byte strips. A version 2 list adds 13
    // bytes ahead of its count.
    EXPECT_EQ(Store(1, CSiteRoad{Strip(0), Strip(1)}).size(), 4u + 208u);
    EXPECT_EQ(Store(2, CSiteCross{Crossing(1)}).size(), 13u + 4u + 276u);
}

TEST_F(RoadCrossArchive, CornerHeightsSecondRoadFirst)
{
    const Bytes b = Store(1, Crossing(1));
    double z2, z1;
    // In version 1, corner 0 starts after 6 bytes, and x and y fill 16 bytes. The road 2 height
    // (10) follows, then the road 1 height (1). The 134-byte total equals 6 + 4 × 32.
    std::memcpy(&z2, b.data() + 6 + 16, 8);
    std::memcpy(&z1, b.data() + 6 + 24, 8);
    EXPECT_EQ(z2, 10.0);
    EXPECT_EQ(z1, 1.0);
}

TEST_F(RoadCrossArchive, RoundTrips)
{
    const CSiteRoad strips{Strip(0), Strip(3)};
    const CSiteCross crossings{Crossing(0x0211), Crossing(0x0001)};
    for (int version : {1, 2}) {
        SCOPED_TRACE(version);
        CSiteRoad roadBack;
        ASSERT_TRUE(Load(version, Store(version, strips), roadBack));
        // Strips are checked with IsNearlyEqual, crossings with ==.
        EXPECT_TRUE(roadBack.IsNearlyEqual(strips));
        CSiteCross crossBack;
        ASSERT_TRUE(Load(version, Store(version, crossings), crossBack));
        EXPECT_TRUE(crossBack == crossings);
    }
}

TEST_F(RoadCrossArchive, DamagedCountsAreRefusedWithoutResizing)
{
    const struct {
        const char* name;
        bool cross;
        unsigned count;
    } cases[] = {
        {"negative strips", false, 0xFFFFFFFFu},
        {"too many strips", false, 2},
        {"huge crossings", true, 0x80000000u},
        {"too many crossings", true, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes b;
        // The count 0xFFFFFFFF is negative as an int, and 0x80000000 is huge. A count of 2 claims
        // more elements than the single record that follows.
        PutValue(b, c.count);
        // One element's worth of bytes, not two.
        const Bytes one = c.cross ? Store(1, Crossing(1)) : Store(1, Strip(0));
        b.insert(b.end(), one.begin(), one.end());
        int error = 0;
        if (c.cross) {
            CSiteCross list{Crossing(7)};
            // The refused count leaves the list as it was, still holding its one element with flag
            // 7, and the archive reports error 3.
            EXPECT_FALSE(Load(1, b, list, &error));
            EXPECT_EQ(list.size(), 1u);
            EXPECT_EQ(list[0].m_flag, 7);
        } else {
            CSiteRoad list{Strip(9)};
            EXPECT_FALSE(Load(1, b, list, &error));
            EXPECT_EQ(list.size(), 1u);
            EXPECT_EQ(list[0].m_no, 9);
        }
        EXPECT_EQ(error, 3);
    }
}

TEST_F(RoadCrossArchive, ShortElementFailsKeepingSize)
{
    Bytes b;
    PutString(b, "CSiteRoad");
    PutValue<int>(b, 1);
    const Bytes one = Store(2, Strip(0));
    b.insert(b.end(), one.begin(), one.begin() + 120);
    // Count check passes only when elements may be as short as 104 bytes.
    CSiteRoad list;
    int error = 0;
    EXPECT_FALSE(Load(2, b, list, &error));
    // Here the count passes, so the list has already grown to one element when the short element
    // fails to read.
    EXPECT_EQ(list.size(), 1u);
    EXPECT_NE(error, 0);
}

TEST(SiteOldRecords, StripsAndCrossings)
{
    RD_CELL* cells = reinterpret_cast<RD_CELL*>(1);
    // An empty list answers 0 and sets the out pointer to nullptr instead of leaving it at 1.
    EXPECT_EQ(CSiteRoad().GetOldParam(cells), 0);
    EXPECT_EQ(cells, nullptr);
    CRS_ROAD* records = reinterpret_cast<CRS_ROAD*>(1);
    EXPECT_EQ(CSiteCross().GetOldParam(records), 0);
    EXPECT_EQ(records, nullptr);

    CSiteRoad strips{Strip(2), Strip(5)};
    strips[1].m_corner[3].m_x = 0.1;
    // The caller owns the returned array and frees it with delete[] below.
    ASSERT_EQ(strips.GetOldParam(cells), 2);
    unsigned char raw[40];
    std::memcpy(raw, &cells[1], 40);
    float x3;
    // Old cells are 40 bytes: 8 bytes, then four corners of float x and y, so corner 3's x sits at
    // offset 32.
    std::memcpy(&x3, raw + 8 + 8 * 3, 4);
    EXPECT_EQ(x3, 0.1f);
    CSiteRoad back;
    back.FromOldParam(2, cells);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[1].m_no, 5);
    EXPECT_EQ(back[1].m_flag, 0x1033);
    // Reading back widens the float and sets z to 0, because the old cell stores no height.
    EXPECT_EQ(back[1].m_corner[3].m_x, static_cast<double>(0.1f));
    EXPECT_EQ(back[1].m_corner[3].m_z, 0.0);
    delete[] cells;
    back.FromOldParam(0, nullptr);
    EXPECT_TRUE(back.empty());

    CSiteCross crossings{Crossing(0x0111)};
    ASSERT_EQ(crossings.GetOldParam(records), 1);
    CSiteCross cback{Crossing(9), Crossing(9)};
    // FromOldParam replaces both existing crossings with the single record.
    cback.FromOldParam(1, records);
    ASSERT_EQ(cback.size(), 1u);
    EXPECT_EQ(cback[0].m_flag, 0x0111);
    EXPECT_EQ(cback[0].m_road2, 4);
    EXPECT_EQ(static_cast<const CQelCoord2D&>(cback[0].m_corner[2]), CQelCoord2D(2, 4));
    // Corner 2 had a road 1 height of 3, which comes back as 0, so the old record keeps no
    // heights.
    EXPECT_EQ(cback[0].m_corner[2].m_zRoad1, 0.0);
    delete[] records;
    cback.FromOldParam(0, nullptr);
    EXPECT_TRUE(cback.empty());
}

} // namespace
