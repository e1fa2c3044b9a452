// Use districts: categories, ratios, the governing district, zoning values,
// records and the caller's default table.
#include "SiteArchive.hpp"
#include "SiteFixtures.hpp"
#include "ZoningFixtures.hpp"

#include "library/core/QelAssert.hpp"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using sitetest::District;

// Builds a use table with only the use code and the list flag set; both are narrowed to int8_t,
// and the default flag 1 selects the current list.
CUsgTable Table(int code, int newList = 1)
{
    CUsgTable t;
    t.m_Usage = static_cast<int8_t>(code);
    t.m_NewList = static_cast<int8_t>(newList);
    return t;
}

TEST(UsgTable, UsageCategories)
{
    // Expected categories of codes 0 to 16 under the current list, e.g. code 9 gives 2 and code 14
    // gives 0; codes 15 and 16 repeat the categories of codes 0 and 1.
    const int current[] = {5, 6, 5, 6, 4, 4, 3, 3, 3, 2, 2, 1, 1, 1, 0, 5, 6};
    for (int code = 0; code <= 16; ++code) EXPECT_EQ(Table(code).GetUsageCode(), current[code]) << code;
    struct Case {
        int code, newList, category;
    };
    // Under the old list (flag 0) codes -1 and -2 map to 6 and 5, and larger codes fall into bands
    // (2 gives 4, 3 gives 3, 5 gives 2, 8 gives 1, 20 gives 0); under the current list a code
    // outside 0 to 16, such as 17 or -3, comes back unchanged.
    for (const Case& c : {Case{-1, 0, 6}, Case{-2, 0, 5}, Case{0, 0, 5}, Case{1, 0, 6}, Case{2, 0, 4}, Case{3, 0, 3},
                          Case{5, 0, 2}, Case{8, 0, 1}, Case{20, 0, 0}, Case{17, 1, 17}, Case{-3, 1, -3}})
        EXPECT_EQ(Table(c.code, c.newList).GetUsageCode(), c.category) << c.code << "/" << c.newList;
}

TEST(UsgTable, EffectiveRatioAndMissingValues)
{
    struct Case {
        float capacity;
        double width;
        float expected;
    };
    // With road factor 0.4 the width limits the ratio: width 6 gives 6 * 0.4 = 2.4, below capacity
    // 3; capacity 2 stays because 2 < 2.4; width 12 gives 4.8, so capacity 3 holds; width 0 leaves
    // the capacity as it is.
    for (const Case& c : {Case{3.0f, 6, 2.4f}, Case{2.0f, 6, 2.0f}, Case{3.0f, 12, 3.0f}, Case{3.0f, 0, 3.0f}}) {
        CUsgTable t;
        t.m_Capacity = c.capacity;
        t.m_RoadFactor = 0.4f;
        t.calc_usage_capacity(c.width);
        EXPECT_FLOAT_EQ(t.m_CalcCapacity, c.expected) << c.capacity << " " << c.width;
    }
    // A table with neither capacity nor coverage returns 3 and leaves the calculated capacity at
    // its earlier 1.5; one with both set returns 0 and takes its capacity 2 as the calculated
    // value at width 20.
    CUsgTable none;
    none.m_CalcCapacity = 1.5f;
    EXPECT_EQ(none.check_usage_data(6), 3);
    EXPECT_EQ(none.m_CalcCapacity, 1.5f);
    CUsgTable filled;
    filled.m_Capacity = 2;
    filled.m_Coverage = 0.6f;
    EXPECT_EQ(filled.check_usage_data(20), 0);
    EXPECT_EQ(filled.m_CalcCapacity, 2.0f);
}

TEST(UsgTable, DefaultTableLookupsAreRangeChecked)
{
    // Code 3 of the current list has a row in the default table; code 17, code -1 and the old-list
    // code 3 have none, so they get an empty name and code 0.
    const CUsgDefaultTable table = sitetest::CurrentTable();
    EXPECT_EQ(Table(3).GetUsgName(table), "用途3");
    EXPECT_EQ(Table(3).GetZemCode(table), 1003);
    for (const CUsgTable& t : {Table(17), Table(-1), Table(3, 0)}) {
        EXPECT_EQ(t.GetUsgName(table), "");
        EXPECT_EQ(t.GetZemCode(table), 0);
    }
    // An empty default table makes default_usage_data fail without adding a district.
    CAreaUsgArray list;
    EXPECT_FALSE(list.default_usage_data(sitetest::Rectangle(), CUsgDefaultTable()));
    EXPECT_EQ(list.GetSize(), 0);
}

TEST(UsgTable, ZoningValuesByCode)
{
    // Expected values per code 0 to 16: the second road slope is 1.5 only for codes 4 to 8; the
    // north height is 5 for codes 0 to 3, 15 and 16, and 10 for codes 4 and 5.
    const double roadSlope2[] = {0, 0, 0, 0, 1.5, 1.5, 1.5, 1.5, 1.5, 0, 0, 0, 0, 0, 0, 0, 0};
    const double northHeight[] = {5, 5, 5, 5, 10, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5, 5};
    // Both arrays hold Zone(0, 24); the regulated one adds Zone(10, 4), which is what removes the
    // north slope of codes 4 and 5 below.
    CAreaRglArray unregulated;
    unregulated.m_Items.push_back(sitetest::Zone(0, 24));
    CAreaRglArray regulated;
    regulated.m_Items.push_back(sitetest::Zone(0, 24));
    regulated.m_Items.push_back(sitetest::Zone(10, 4));
    for (int code = 0; code <= 16; ++code) {
        CUsgTable t = Table(code);
        t.m_RinchiHeight = 20;
        EXPECT_EQ(t.GetRoadSlope2(), roadSlope2[code]) << code;
        EXPECT_EQ(t.GetNorthHeight(), northHeight[code]) << code;
        // The north slope is 1.25 exactly where a north height applies.
        const double north = northHeight[code] != 0 ? 1.25 : 0;
        EXPECT_EQ(t.GetNorthSlope(unregulated), north) << code;
        EXPECT_EQ(t.GetNorthSlope(regulated), (code == 4 || code == 5) ? 0 : north) << code;
        // Get56_4Mode holds for codes 4 to 8, the same codes that have a second road slope.
        EXPECT_EQ(t.Get56_4Mode(), 4 <= code && code <= 8) << code;
        EXPECT_EQ(t.GetRinchiHeight(), 20);
    }
    // With no regulation zones at all, code 4 keeps its north slope.
    EXPECT_EQ(Table(4).GetNorthSlope(CAreaRglArray()), 1.25);
    // Codes outside the current list and any old-list code give zero for every zoning value and no
    // 56_4 mode.
    for (const CUsgTable& odd : {Table(17), Table(-2), Table(3, 0)}) {
        EXPECT_EQ(odd.GetRoadSlope2(), 0);
        EXPECT_EQ(odd.GetNorthHeight(), 0);
        EXPECT_EQ(odd.GetNorthSlope(regulated), 0);
        EXPECT_EQ(odd.GetRinchiSlope(), 0);
        EXPECT_FALSE(odd.Get56_4Mode());
    }
    // Old-list code 1: absolute height 12; road slope index 0 returns the stored m_RoadSlope,
    // index 1 returns 0.
    CUsgTable old = Table(1, 0);
    old.m_RoadSlope = 1.5f;
    EXPECT_EQ(old.GetAbsHeight(), 12.0);
    EXPECT_EQ(old.GetRoadSlope(0), 1.5);
    EXPECT_EQ(old.GetRoadSlope(1), 0);
    // Current code 0 gives an absolute height of 10, code 9 none.
    EXPECT_EQ(Table(0).GetAbsHeight(), 10.0);
    EXPECT_EQ(Table(9).GetAbsHeight(), 0.0);
    // From here on, assertions throw qel::AssertionError, so road slope index 2 is a failed
    // assertion rather than a value.
    qel::ScopedThrowingAsserts asserts;
    EXPECT_THROW(old.GetRoadSlope(2), qel::AssertionError);
}

TEST(UsgArray, ApplicationDistanceBands)
{
    // Categories follow the current-list table above: code 9 gives 2, code 14 gives 0 and code 4
    // gives 4.
    CAreaUsgArray list;
    list.m_Items.push_back(District(0, 9));  // category 2
    list.m_Items.push_back(District(0, 14)); // category 0
    list.m_Items.push_back(District(0, 4));  // category 4
    struct Case {
        int index;
        double ratio, distance;
    };
    // Distance steps by ratio: for category 2, ratios 4.0 and 4.000009 both give 20 but 4.0001
    // gives 25, so only an excess of less than 1e-4 is absorbed; 12.5 gives 50; category 0 at 3.5
    // gives 30; category 4 gives 35 at 5 and 20 at ratio 0.
    for (const Case& c : {Case{0, 4.0, 20}, Case{0, 4.000009, 20}, Case{0, 4.0001, 25}, Case{0, 12.5, 50},
                          Case{1, 3.5, 30}, Case{2, 5.0, 35}, Case{2, 0, 20}})
        EXPECT_EQ(list.get_darealen(c.index, c.ratio), c.distance) << c.index << " " << c.ratio;
    // An index past the last district throws std::out_of_range instead of asserting.
    EXPECT_THROW(list.get_darealen(3, 1), std::out_of_range);
}

TEST(UsgArray, GoverningDistrict)
{
    // The site is the 20 by 10 rectangle, so x = 10 splits it into two halves.
    const CQelHSite site = sitetest::MakeSite({{0, 0}, {20, 0}, {20, 10}, {0, 10}});
    int category = -9;
    CAreaUsgArray none;
    // With no districts, a point on the site governs as 0 and resets the category to 0 (from -9);
    // a point off the site gives -1.
    EXPECT_EQ(none.check_usage(site, {5, 5}, &category), 0);
    EXPECT_EQ(category, 0);
    EXPECT_EQ(none.check_usage(site, {50, 5}, &category), -1);

    // A single district governs everywhere, even at (500, 5) off the site.
    CAreaUsgArray one;
    one.m_Items.push_back(District(0, 9));
    EXPECT_EQ(one.check_usage(site, {500, 5}, &category), 0);
    EXPECT_EQ(category, 2);

    // Codes 11 (category 1) and 6 (category 3) share the edge x = 10.
    for (bool swapped : {false, true}) {
        // Whatever the order, the code-6 district (category 3) wins on the shared edge over the
        // code-11 one (category 1); it also governs (15, 5) on its own side.
        CAreaUsgArray two;
        two.m_Items.push_back(District(swapped ? 10 : 0, swapped ? 6 : 11));
        two.m_Items.push_back(District(swapped ? 0 : 10, swapped ? 11 : 6));
        EXPECT_EQ(two.check_usage(site, {10, 5}, &category), swapped ? 0 : 1);
        EXPECT_EQ(category, 3);
        // A null category pointer is accepted.
        EXPECT_EQ(two.check_usage(site, {15, 5}, nullptr), swapped ? 0 : 1);
        // Off the site the result is -1 and the category 0 even when districts exist.
        EXPECT_EQ(two.check_usage(site, {50, 5}, &category), -1);
        EXPECT_EQ(category, 0);
    }
    // Codes 6 and 7 are both category 3; on their shared edge the first district wins.
    CAreaUsgArray equal;
    equal.m_Items.push_back(District(0, 6));
    equal.m_Items.push_back(District(10, 7));
    EXPECT_EQ(equal.check_usage(site, {10, 5}, &category), 0);
}

TEST(UsgArray, SiteValuesAreAreaWeighted)
{
    // The small square keeps its own area of 100, while the large district's area is overridden to
    // 300 so that the weights differ.
    CQelHSite site = sitetest::MakeSite({{0, 0}, {40, 0}, {40, 10}, {0, 10}});
    CAreaUsgArray list;
    CAreaUsg small = sitetest::Square<CAreaUsg>(0, 0, 10);
    small.m_Usg.m_Capacity = 2.0f;
    small.m_Usg.m_Coverage = 0.5f;
    CAreaUsg large = sitetest::Square<CAreaUsg>(10, 0, 10);
    large.m_Area = 300;
    large.m_Usg.m_Capacity = 4.0f;
    large.m_Usg.m_Coverage = 0.7f;
    list.m_Items.push_back(small);
    list.m_Items.push_back(large);
    // Area weighting: site area 100 + 300 = 400, ratio (2 * 100 + 4 * 300) / 400 = 3.5, coverage
    // (0.5 * 100 + 0.7 * 300) / 400 = 0.65; the two sums below are these numerators, 1400 and 260.
    list.Separate_site_data(site);
    EXPECT_DOUBLE_EQ(site.m_Area, 400);
    EXPECT_FLOAT_EQ(site.m_far, 3.5f);
    EXPECT_FLOAT_EQ(site.m_coverage, 0.65f);
    EXPECT_NEAR(list.CalKenpeiArea(), 1400, 1e-9);
    EXPECT_NEAR(list.CalKentikuArea(), 260, 1e-4);
    EXPECT_EQ(list.CheckUsageData(site, 5), 0);
    EXPECT_FALSE(list.IsOldUsg());

    // An empty list sums to 0, reports no problem, and CalcSitedata then leaves the site's ratio
    // untouched.
    CAreaUsgArray empty;
    EXPECT_EQ(empty.CalKenpeiArea(), 0);
    EXPECT_EQ(empty.CheckUsageData(site, 0), 0);
    const float far = site.m_far;
    empty.CalcSitedata(site);
    EXPECT_EQ(site.m_far, far);

    // ResetSitearea recomputes the large district's area from its 10 by 10 square as 100; the site
    // keeps 400, and the ratio becomes (2 * 100 + 4 * 100) / (100 + 100) = 3.0.
    list.ResetSitearea(site);
    EXPECT_DOUBLE_EQ(list.m_Items[1].m_Area, 100);
    EXPECT_DOUBLE_EQ(site.m_Area, 400);
    EXPECT_FLOAT_EQ(site.m_far, 3.0f);
}

TEST(UsgArray, DefaultDistrictCoversTheSite)
{
    // A 200 square metre, four-vertex site with ratio 2 and coverage 0.6 gives one default
    // district of code 14 whose calculated capacity is the site's ratio.
    CQelHSite site = sitetest::Rectangle();
    site.m_far = 2.0f;
    site.m_coverage = 0.6f;
    CAreaUsgArray list;
    ASSERT_TRUE(list.default_usage_data(site, sitetest::CurrentTable()));
    ASSERT_EQ(list.GetSize(), 1);
    const CAreaUsg& d = list.m_Items[0];
    EXPECT_EQ(d.size(), 4u);
    EXPECT_DOUBLE_EQ(d.m_Area, 200);
    EXPECT_EQ(d.m_Usg.m_Usage, 14);
    EXPECT_EQ(d.m_Usg.m_Extra1, 114);
    EXPECT_FLOAT_EQ(d.m_Usg.m_RoadFactor, 0.4f);
    EXPECT_EQ(d.m_Usg.m_CalcCapacity, 2.0f);
    // Failing on an empty site also clears the district built before.
    EXPECT_FALSE(list.default_usage_data(CQelHSite(), sitetest::CurrentTable()));
    EXPECT_EQ(list.GetSize(), 0);
}

class UsgRecord : public sitetest::SiteArchive {};

// Districts at x = 0, 10 and 20 with codes 0, 3 and 6; the third uses the old list, and capacities
// 2 to 4 and m_Extra2 values 7 to 9 make each one distinct.
CAreaUsgArray ThreeDistricts()
{
    CAreaUsgArray list;
    for (int i = 0; i < 3; ++i) {
        CAreaUsg d = District(10.0 * i, 3 * i, i == 2 ? 0 : 1);
        d.m_Usg.m_Capacity = 2.0f + i;
        d.m_Usg.m_Extra2 = static_cast<uint16_t>(7 + i);
        list.m_Items.push_back(d);
    }
    return list;
}

TEST_F(UsgRecord, ArchiveAndOldArrays)
{
    const CAreaUsgArray list = ThreeDistricts();
    // One old-list district is enough for the list to count as old.
    EXPECT_TRUE(list.IsOldUsg());
    for (int version : {1, 2}) {
        // Each version stores a copy with Serialize2 and reads it back into an empty array through
        // the static Serialize.
        CAreaUsgArray copy = list;
        const testfiles::Bytes b = StoreWith(version, [&copy](CQelArchive2& ar) { return copy.Serialize2(ar); });
        CAreaUsgArray back;
        EXPECT_TRUE(LoadWith(version, b, [&back](CQelArchive2& ar) { return CAreaUsgArray::Serialize(ar, 0, &back, nullptr); }));
        EXPECT_EQ(back, list);
    }
    // GetOldParam allocates the six flat tables with new[], and the caller releases them with
    // delete[].
    SITEUSG* usg = nullptr;
    float* cap = nullptr;
    SITECELL* cell = nullptr;
    SITESAREATag* area = nullptr;
    SITEPARM* parm = nullptr;
    XY_FPAIR* pool = nullptr;
    list.GetOldParam(usg, cap, cell, area, parm, pool);
    EXPECT_EQ(area[2].first, 8);
    CAreaUsgArray back;
    // The tables are deleted before the comparison, so the rebuilt list has to hold its own copies
    // of the data.
    back.FromOldParam(3, usg, cap, cell, area, parm, pool);
    delete[] usg;
    delete[] cap;
    delete[] cell;
    delete[] area;
    delete[] parm;
    delete[] pool;
    EXPECT_EQ(back, list);
    // An empty list returns a null point pool.
    CAreaUsgArray().GetOldParam(usg, cap, cell, area, parm, pool);
    EXPECT_EQ(pool, nullptr);

    // A record claiming 100000 districts is refused, and the array keeps its contents.
    testfiles::Bytes bad;
    testfiles::PutValue<int>(bad, 100000);
    CAreaUsgArray kept = list;
    EXPECT_FALSE(LoadWith(1, bad, [&kept](CQelArchive2& ar) { return kept.Serialize2(ar); }));
    EXPECT_EQ(kept, list);
}

TEST(UsgCompare, CountLineThenCommonDistricts)
{
    // Only district 1's coverage differs among the districts both lists share.
    const CAreaUsgArray three = ThreeDistricts();
    CAreaUsgArray two = three;
    two.m_Items.pop_back();
    two.m_Items[1].m_Usg.m_Coverage = 0.25f;
    std::vector<std::string> lines;
    // The first report line gives both district counts; then only the common districts are
    // compared, giving one line for the changed value, with old and new printed to six decimals.
    three.CompareData(two, lines);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "用途地域, 辺数, 3, 2");
    EXPECT_EQ(lines[1], "用途地域, 1, 高さ, 0.000000, 0.250000");
    EXPECT_NE(three, two);
}

} // namespace
