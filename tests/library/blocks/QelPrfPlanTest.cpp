// Floor-height profiles: conversions between heights and floor numbers,
// names, old records and the archive form.
#include "geometry/ArchiveFile.hpp"
#include "library/blocks/QelPrfPlan.hpp"
#include "library/core/QelAssert.hpp"
#include "library/geometry/QelArchive.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace {

// One basement, three floors above ground, storeys of 3 m from ground 0.
CPrfPlanItem Profile(int basements = 1, int floors = 3, int rooftop = 0, double ground = 0, double h = 3)
{
    // m_T counts all storeys, B + F + P; SBCalcEx lays out one record per storey boundary, m_T + 1
    // in all.
    CPrfPlanItem p;
    p.m_B = static_cast<std::uint16_t>(basements);
    p.m_F = static_cast<std::uint16_t>(floors);
    p.m_P = static_cast<std::uint16_t>(rooftop);
    p.m_T = static_cast<std::uint16_t>(basements + floors + rooftop);
    p.SBCalcEx(ground, h);
    return p;
}

TEST(PrfPlan, SBCalcExBuildsEqualStoreysAroundTheGround)
{
    CPrfPlanItem p = Profile();
    // One basement and three floors give 4 storeys and 5 records: levels -3, 0, 3, 6 and 9.
    ASSERT_EQ(p.m_Floor.size(), 5u);
    const double levels[] = {-3, 0, 3, 6, 9};
    for (int i = 0; i < 5; ++i) EXPECT_DOUBLE_EQ(p.m_Floor[i].m_Level, levels[i]) << i;
    EXPECT_DOUBLE_EQ(p.m_Floor[0].m_Height, 0.0);
    EXPECT_DOUBLE_EQ(p.m_Floor[0].m_Level, -3.0);
}

TEST(PrfPlan, GetConvFlrBothDirections)
{
    CPrfPlanItem p = Profile();
    struct Case {
        int dir, value, expected;
    } cases[] = {{1, -1, 1},  {1, 2, 3},   {1, 4, -1000}, {1, 100, 4}, {0, 3, 2},     {0, 1, -1},
                 {1, 0, 0},   {0, 0, 0},   {1, -2, -1000}, {1, 101, -1000}, {0, 4, 3}};
    // Direction 1 maps a floor number to a record index (-1 to 1, 2 to 3, 100 to 4); direction 0
    // maps back (3 to 2, 1 to -1); values with no match give -1000.
    for (const Case& c : cases) EXPECT_EQ(p.GetConvFlr(c.dir, c.value), c.expected) << c.dir << "," << c.value;
}

TEST(PrfPlan, SBGetFlrLGivesTheStoreyLevels)
{
    CPrfPlanItem p = Profile();
    double lo = -1, up = -1;
    // Record 2 spans 0 to 3 and returns 0; record 0, the invalid -1000 and out-of-range indexes
    // return 1 and set the upper level to 0.
    EXPECT_EQ(p.SBGetFlrL(2, &lo, &up), 0);
    EXPECT_DOUBLE_EQ(lo, 0);
    EXPECT_DOUBLE_EQ(up, 3);
    EXPECT_EQ(p.SBGetFlrL(0, &lo, &up), 1);
    EXPECT_DOUBLE_EQ(lo, 0);
    EXPECT_DOUBLE_EQ(up, 0);
    EXPECT_EQ(p.SBGetFlrL(-1000, &lo, &up), 1);
    EXPECT_DOUBLE_EQ(up, 0);
    // A storey past the records is an invalid floor, not a read past the end.
    EXPECT_EQ(p.SBGetFlrL(50, &lo, &up), 1);
    EXPECT_DOUBLE_EQ(up, 0);
}

TEST(PrfPlan, SetFlrLevel2PlacesHeightsAndRoundTrips)
{
    CPrfPlanItem p = Profile();
    struct Case {
        double h;
        int floor;
        double offset;
    } cases[] = {{9, 3, 0}, {10, 3, 1}, {-3.5, -1, -3.5}, {0, -1, 0}, {3, 1, 0}, {7, 2, 1}, {-1, -1, -1}};
    for (const Case& c : cases) {
        int floor = 99;
        double offset = 99;
        p.SetFlrLevel2(c.h, &floor, &offset);
        EXPECT_EQ(floor, c.floor) << c.h;
        EXPECT_DOUBLE_EQ(offset, c.offset) << c.h;
        double lo = 0, up = 0;
        // Round trip: the upper level of the floor's record plus the offset gives the height back.
        p.SBGetFlrL(p.GetConvFlr(1, floor), &lo, &up);
        EXPECT_DOUBLE_EQ(up + offset, c.h) << c.h;
    }
    CPrfPlanItem flat = Profile(0, 2);
    int floor = 99;
    double offset = 99;
    // With no basement, height 1 goes to floor 0 with offset 1.
    flat.SetFlrLevel2(1, &floor, &offset);
    EXPECT_EQ(floor, 0);
    EXPECT_DOUBLE_EQ(offset, 1);
}

TEST(PrfPlan, SetFlrLevel2LeavesOutputsWhenLevelsCannotPlace)
{
    CPrfPlanItem p = Profile();
    // With record 2's level made NaN, no storey holds height 2, so the outputs keep their old
    // values.
    p.m_Floor[2].m_Level = std::nan(""); // no storey holds 2 any more
    int floor = 7;
    double offset = 7;
    p.SetFlrLevel2(2, &floor, &offset);
    EXPECT_EQ(floor, 7);
    EXPECT_DOUBLE_EQ(offset, 7);
    CPrfPlanItem empty;
    empty.m_B = 2;
    empty.m_F = 3;
    empty.SetFlrLevel2(5, &floor, &offset); // no records at all
    EXPECT_EQ(floor, 7);
    EXPECT_DOUBLE_EQ(offset, 7);
}

TEST(PrfPlan, FloorNames)
{
    CPrfPlanItem p = Profile();
    char buf[16];
    struct Case {
        int index;
        bool contour;
        const char* text;
    } cases[] = {{0, false, "B1"}, {1, false, "1"}, {4, false, "R"}, {2, true, "2階"}, {0, true, "B1F"}, {4, true, "RF"}};
    for (const Case& c : cases) {
        if (c.contour)
            p.SetContourFloorName(buf, c.index);
        else
            p.SetFloorName(buf, c.index);
        EXPECT_STREQ(buf, c.text) << c.index;
    }
    char tiny[3];
    // The buffer holds two bytes and the terminator, so the name is cut to fit.
    p.SetContourFloorName(tiny, 2); // cut, never overrun
    EXPECT_EQ(std::string(tiny).size(), 2u);
}

TEST(PrfPlan, TableLookupsAndLooseConversions)
{
    CPrfPlanParam table;
    EXPECT_EQ(table.GetCurProf(0), nullptr);
    double z = 0, off = 0;
    int floor = 5;
    // With no profile, the height becomes floor 0 with the whole height as offset.
    table.SetZ(0, &z, &off, &floor, 7.5);
    EXPECT_EQ(floor, 0);
    EXPECT_DOUBLE_EQ(off, 7.5);

    table.push_back(Profile());
    table.SetZ(0, &z, &off, &floor, 7);
    EXPECT_EQ(floor, 2);
    EXPECT_DOUBLE_EQ(off, 1);
    // Floor 7 is limited to the top floor 3, and z becomes its upper level 9 plus the offset 1, so
    // 10.
    table.SetFlr(0, &z, &off, &floor, 7); // limited to the top floor
    EXPECT_EQ(floor, 3);
    EXPECT_DOUBLE_EQ(z, 10);
    // The offset changes from 1 to 0.5 and z follows: 10 - 1 + 0.5 = 9.5.
    CPrfPlanParam::SetOff(&z, &off, 0.5);
    EXPECT_DOUBLE_EQ(z, 9.5);
    // Counts the records, 5.
    EXPECT_EQ(table.FlrCnt(), 5);

    qel::ScopedThrowingAsserts asserts;
    EXPECT_THROW(table.GetCurProf(1), qel::AssertionError);
}

TEST(PrfPlan, SBCalcFLRecomputesCountsAndLevels)
{
    CPrfPlanParam table;
    CPrfPlanItem p = Profile(1, 3, 1, 2.0, 3.0);
    CPrfPlanItem expected = p;
    // Levels and the storey count are wiped so that SBCalcFL has to rebuild them from the counts
    // and the storey heights.
    for (auto& rec : p.m_Floor) rec.m_Level = 0;
    p.m_T = 0;
    table.push_back(p);
    table.SBCalcFL();
    EXPECT_EQ(table[0].m_T, 5);
    EXPECT_TRUE(table[0] == expected);
}

TEST(PrfPlan, OldRecordsRoundTripToFloatPrecision)
{
    CPrfPlanParam table;
    table.push_back(Profile(1, 3, 0, 0.1, 3.1));
    table.push_back(Profile(0, 2, 1, 0.0, 2.7));
    int count = 0, levels = 0;
    PRFPLNTag* prf = nullptr;
    SFloorsTag* floors = nullptr;
    // Allocates both arrays, which the caller then owns and frees with delete[].
    table.GetOldParam(count, levels, prf, floors);
    std::unique_ptr<PRFPLNTag[]> prfOwner(prf);
    std::unique_ptr<SFloorsTag[]> floorsOwner(floors);
    ASSERT_EQ(count, 2);
    // 5 records for the first profile plus 4 for the second (0 + 2 + 1 storeys).
    EXPECT_EQ(levels, 5 + 4);
    // The second profile's records start at index 5 in the shared floors array.
    EXPECT_EQ(prf[1].m_Index, 5);
    EXPECT_EQ(table[0].Compare(prf[0], floors), 0);
    EXPECT_EQ(table[1].Compare(prf[1], floors + prf[1].m_Index), 0);
    // Compare returns 0 for a matching record and 1 for a different one.
    EXPECT_EQ(table[1].Compare(prf[0], floors), 1);

    CPrfPlanParam back;
    ASSERT_TRUE(back.FromOldParam(count, prf, levels, floors));
    EXPECT_TRUE(back.IsNearlyEqual(table));
    // The old records hold levels as float, so the values only agree to float precision.
    EXPECT_FLOAT_EQ(static_cast<float>(back[0].m_Floor[1].m_Level), static_cast<float>(table[0].m_Floor[1].m_Level));

    // Levels beyond the array the caller has are refused, the table kept.
    EXPECT_FALSE(back.FromOldParam(count, prf, levels - 1, floors));
    EXPECT_EQ(back.size(), 2u);

    CPrfPlanParam empty;
    empty.GetOldParam(count, levels, prf, floors);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(prf, nullptr);
    EXPECT_EQ(floors, nullptr);
}

TEST(PrfPlan, ComparisonsUseTheirTolerances)
{
    CPrfPlanItem a = Profile();
    CPrfPlanItem b = a;
    b.m_Floor[2].m_Level += 3e-5;
    // == counts a 3e-5 level difference as unequal, while IsNearlyEqual accepts it but not a
    // different floor count.
    EXPECT_FALSE(a == b);
    EXPECT_TRUE(a != b);
    EXPECT_TRUE(a.IsNearlyEqual(b));
    b.m_F = 4;
    EXPECT_FALSE(a.IsNearlyEqual(b));
}

// Run once for each archive version listed in INSTANTIATE_TEST_SUITE_P.
class PrfPlanArchive : public ::testing::TestWithParam<int> {};

TEST_P(PrfPlanArchive, TableRoundTrips)
{
    auto path = testfiles::ScratchPath(".ar");
    CPrfPlanParam table;
    table.push_back(Profile());
    table.push_back(Profile(2, 5, 1, 1.5, 2.8));
    {
        CQelArchive2 ar(path.c_str());
        // Save takes the archive version under test; the static Serialize writes the table and
        // Serialize2 reads it back.
        ASSERT_EQ(ar.Save(GetParam()), 0);
        EXPECT_TRUE(CPrfPlanParam::Serialize(ar, 0, &table, nullptr));
        ar.Close();
    }
    CPrfPlanParam back;
    CQelArchive2 ar(path.c_str());
    ASSERT_EQ(ar.Open(), 0);
    EXPECT_TRUE(back.Serialize2(ar));
    EXPECT_TRUE(back == table);
}

INSTANTIATE_TEST_SUITE_P(Versions, PrfPlanArchive, ::testing::Values(1, 2, 15));

TEST(PrfPlanArchiveDamage, HugeOrNegativeCountsFailWithoutSizing)
{
    auto path = testfiles::ScratchPath(".ar");
    for (int count : {-1, 0x7fffffff}) {
        testfiles::Bytes b;
        testfiles::PutValue<int>(b, 1); // archive version
        // A table count of -1 or the largest int.
        testfiles::PutValue<int>(b, count);
        testfiles::WriteAll(path, b);
        CQelArchive2 ar(path.c_str());
        ASSERT_EQ(ar.Open(), 0);
        CPrfPlanParam table;
        table.push_back(Profile());
        // Reading fails and the table keeps what it held.
        EXPECT_FALSE(table.Serialize2(ar)) << count;
        EXPECT_EQ(table.size(), 1u);
    }
}

} // namespace
