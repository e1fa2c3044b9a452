// Shadow-regulation zones: the regulated state, the zone that governs a
// point, the normalised height of the record, old arrays and comparisons.
#include "SiteArchive.hpp"
#include "SiteFixtures.hpp"
#include "ZoningFixtures.hpp"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using sitetest::Zone;

TEST(RglTable, RegulatedState)
{
    CRglTable t;
    // A default table reports unregulated with m_Time1 at 24. Setting m_Time2's m_Field1 or a
    // height sets the flag, but setting m_Time1's m_Field3 alone does not.
    EXPECT_FALSE(t.GetFlag());
    EXPECT_EQ(t.m_Time1.m_Value, 24.0);
    CRglTable time2 = t;
    time2.m_Time2.m_Field1 = 5;
    EXPECT_TRUE(time2.GetFlag());
    CRglTable height = t;
    height.m_Height = 4.0;
    EXPECT_TRUE(height.GetFlag());
    CRglTable seconds = t;
    seconds.m_Time1.m_Field3 = 30;
    EXPECT_FALSE(seconds.GetFlag());
}

TEST(RglArray, GoverningZone)
{
    const CQelHSite site = sitetest::MakeSite({{0, 0}, {20, 0}, {20, 10}, {0, 10}});
    int flag = -1;
    CAreaRglArray none;
    // The site is the rectangle (0, 0) to (20, 10). With no zones, a point on its top edge gives 0
    // with flag 0, and a point outside gives -1.
    EXPECT_EQ(none.check_regulate(site, {10, 10}, &flag), 0);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(none.check_regulate(site, {30, 5}, &flag), -1);

    CAreaRglArray one;
    one.m_Items.push_back(Zone(0, 3));
    // With a single zone, even a point far outside the site gives index 0.
    EXPECT_EQ(one.check_regulate(site, {300, 5}, &flag), 0);
    EXPECT_EQ(flag, 1);

    struct Case {
        const char* name;
        CAreaRgl a, b;
        int winner; // of the pair as listed a, b
        int flag;
    };
    const std::vector<Case> cases = {
        {"3 h beats 4 h", Zone(0, 3, 4.0), Zone(10, 4, 4.0), 0, 1},
        {"equal times, lower height", Zone(0, 3, 6.5), Zone(10, 3, 4.0), 1, 1},
        {"regulated beats unregulated", Zone(0, 24), Zone(10, 4), 1, 1},
    };
    for (const Case& c : cases) {
        // Each pair is tried in both orders, so the expected index flips when swapped, while the
        // deciding rule and the flag stay the same.
        for (bool swapped : {false, true}) {
            CAreaRglArray list;
            list.m_Items.push_back(swapped ? c.b : c.a);
            list.m_Items.push_back(swapped ? c.a : c.b);
            flag = -1;
            const int expected = swapped ? 1 - c.winner : c.winner;
            EXPECT_EQ(list.check_regulate(site, {10, 5}, &flag), expected) << c.name << " " << swapped;
            EXPECT_EQ(flag, c.flag) << c.name;
            // At (5, 5), the expected index is always that of c.a, whichever rule decides at (10,
            // 5).
            EXPECT_EQ(list.check_regulate(site, {5, 5}, nullptr), swapped ? 1 : 0);
        }
    }
}

TEST(RglArray, TimeTwoOnlyZoneGivesWayToALaterOne)
{
    const CQelHSite site = sitetest::Rectangle();
    CAreaRgl first = Zone(0, 24);
    first.m_Rgl.m_Time2.m_Field1 = 5;
    CAreaRgl later = Zone(10, 24, 200);
    CAreaRglArray list;
    list.m_Items.push_back(first);
    list.m_Items.push_back(later);
    int flag = 0;
    // The first zone is regulated only through m_Time2, and it yields to the later zone at index
    // 1.
    EXPECT_EQ(list.check_regulate(site, {10, 5}, &flag), 1);
    EXPECT_EQ(flag, 1);
}

TEST(RglArray, AreaAndHeightAtAPoint)
{
    CAreaRglArray list;
    list.m_Items.push_back(Zone(100, 3));
    list.m_Items.push_back(Zone(200, 3));
    list.m_Items.push_back(Zone(0, 3, 4.5));
    list.m_Items.push_back(Zone(10, 3, 2.5));
    EXPECT_EQ(list.GetRegArea2({10, 5}), 2);
    EXPECT_EQ(list.GetRegHeight2({15, 5}), 2.5);
    // The point lies outside every zone, and 300.0 is returned.
    EXPECT_EQ(list.GetRegHeight2({-50, 5}), 300.0);
    EXPECT_TRUE(list.IsRglSet());
}

TEST(RglArray, DefaultZoneIsTheCalculationRectangle)
{
    CAreaRglArray list;
    const CRglCalcArea area{-5, -6, 25, 16};
    ASSERT_TRUE(list.default_regulate_data(sitetest::Rectangle(), area));
    const CAreaRgl& z = list.m_Items[0];
    const std::vector<CQelCoord2D> expected = {{-5, -6}, {25, -6}, {25, 16}, {-5, 16}};
    // The zone is the calculation rectangle, counterclockwise from its lower-left corner, with
    // m_MaxY at its top and m_Area 0; this default zone leaves IsRglSet false.
    EXPECT_EQ(std::vector<CQelCoord2D>(z.begin(), z.end()), expected);
    EXPECT_EQ(z.m_MaxY, 16);
    EXPECT_EQ(z.m_Area, 0);
    EXPECT_FALSE(list.IsRglSet());
    // An empty site gives false and leaves the list empty.
    EXPECT_FALSE(list.default_regulate_data(CQelHSite(), area));
    EXPECT_EQ(list.GetSize(), 0);
}

class RglRecord : public sitetest::SiteArchive {};

TEST_F(RglRecord, UnsetHeightIsNormalisedBothWays)
{
    CRglTable t;
    t.m_Height = 312.0005;
    t.m_GroundHeight = 12.0;
    // Storing rewrites the object itself: 312.0005 becomes 300 and the ground height becomes 0.
    const testfiles::Bytes b = StoreWith(2, [&t](CQelArchive2& ar) { return t.Serialize(ar); });
    EXPECT_EQ(t.m_Height, 300);
    EXPECT_EQ(t.m_GroundHeight, 0);
    double stored[2];
    // The two doubles are copied out of the stored bytes to show that the raw values were written,
    // not the normalised ones.
    std::memcpy(stored, b.data() + 2 + 9 + 1, sizeof stored);
    EXPECT_EQ(stored[0], 312.0005);
    EXPECT_EQ(stored[1], 12.0);
    CRglTable back;
    back.m_Height = 1;
    EXPECT_TRUE(Load(2, b, back));
    // Loading applies the same normalisation and overwrites the seeded height of 1.
    EXPECT_EQ(back.m_Height, 300);
    EXPECT_EQ(back.m_GroundHeight, 0);
    EXPECT_EQ(back.m_Time1.m_Value, 24.0);
}

TEST_F(RglRecord, ZoneListRoundTripAndOldArrays)
{
    CAreaRglArray list;
    list.m_Items.push_back(Zone(0, 3, 4.0));
    list.m_Items.push_back(Zone(10, 24));
    for (int version : {1, 2}) {
        CAreaRglArray copy = list;
        // Storing works on a copy, since storing a table was seen to rewrite it, so list stays the
        // reference for the comparisons below.
        const testfiles::Bytes b = StoreWith(version, [&copy](CQelArchive2& ar) { return copy.Serialize2(ar); });
        CAreaRglArray back;
        EXPECT_TRUE(LoadWith(version, b, [&back](CQelArchive2& ar) { return CAreaRglArray::Serialize(ar, 0, &back, nullptr); }));
        EXPECT_EQ(back, list);
        EXPECT_TRUE(back.IsNearlyEqual(list));
    }
    RGL_ARY* tbl = nullptr;
    unsigned short* flags = nullptr;
    SITESAREATag* area = nullptr;
    XY_FPAIR* pool = nullptr;
    // GetOldParam hands back four arrays made with new[], which the test frees with delete[]. The
    // flags come out 1 for the first zone and 0 for the second.
    list.GetOldParam(tbl, flags, area, pool);
    EXPECT_EQ(flags[0], 1);
    EXPECT_EQ(flags[1], 0);
    flags[1] = 1;
    CAreaRglArray back;
    back.FromOldParam(2, tbl, flags, area, pool);
    delete[] tbl;
    delete[] flags;
    delete[] area;
    delete[] pool;
    ASSERT_EQ(back.GetSize(), 2);
    // Setting the second flag to 1 before FromOldParam still leaves that zone unregulated.
    EXPECT_FALSE(back.m_Items[1].m_Rgl.GetFlag());
    EXPECT_EQ(back.m_Items[0].m_Rgl.m_Time1.m_Value, 3.0);
    EXPECT_EQ(std::vector<CQelCoord2D>(back.m_Items[1].begin(), back.m_Items[1].end()),
              std::vector<CQelCoord2D>(list.m_Items[1].begin(), list.m_Items[1].end()));

    testfiles::Bytes bad;
    testfiles::PutValue<int>(bad, -1);
    CAreaRglArray kept = list;
    // A count of -1 makes loading fail, and kept is left equal to list.
    EXPECT_FALSE(LoadWith(1, bad, [&kept](CQelArchive2& ar) { return kept.Serialize2(ar); }));
    EXPECT_EQ(kept, list);
}

TEST(RglCompare, CountLineThenCommonZones)
{
    CAreaRglArray two, four;
    two.m_Items.push_back(Zone(0, 3));
    two.m_Items.push_back(Zone(10, 4, 5.0));
    four = two;
    four.m_Items[1].m_Rgl.m_Height = 6.0;
    four.m_Items[1].m_Rgl.m_Time2.m_Field2 = 30;
    four.m_Items.push_back(Zone(20, 3));
    four.m_Items.push_back(Zone(30, 3));
    std::vector<std::string> lines;
    two.CompareData(four, lines);
    // One line covers the zone count. Then, for the one common zone that differs, m_Time2's field
    // comes before the height, which is printed with six decimals. The two zones only four holds
    // get no lines of their own.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "日影規制, 辺数, 2, 4");
    EXPECT_EQ(lines[1], "日影規制, 1, 規制時間2, field2, 0, 30");
    EXPECT_EQ(lines[2], "日影規制, 1, 高さ, 5.000000, 6.000000");
}

} // namespace
