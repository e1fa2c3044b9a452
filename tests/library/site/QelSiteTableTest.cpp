// Site rows: the edge validation, the comparisons and the row's records.
#include "SiteArchive.hpp"
#include "library/core/QelAssert.hpp"
#include "library/site/QelSiteTable.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

using testfiles::Bytes;

CQelSiteTable Road(float width, float dist)
{
    // Every row sits at (1,2); only the width and the distance vary.
    CQelSiteTable row(CQelCoord2D(1, 2));
    row.m_roadWidth = width;
    row.m_specDist = dist;
    return row;
}

struct RoadCase {
    const char* name;
    float width;
    float dist;
    // This is SetFlag's answer: 0 when accepted, otherwise the reason for the refusal.
    int result;
    short cond;     // after applying, when accepted
    float distAfter;
};

TEST(SiteTableSetFlag, RoadValidation)
{
    const RoadCase cases[] = {
        {"width 0", 0, 70, 1, 0, 70},
        {"width first", 0, -1, 1, 0, -1},
        {"negative distance", 8, -1, 3, 0, -1},
        {"at the limit, narrow", 4, 70, 0, 0x1, 70},
        {"increment 8 at 35", 8, 35, 0, 0x21, 35},
        {"increment 12 refused", 12, 35, 2, 0, 35},
        {"increment 6 accepted", 6, 35, 0, 0x21, 35},
        {"distance 0 takes the limit", 8, 0, 0, 0x21, 70},
        {"distance 0, narrow", 4, 0, 2, 0, 0},
    };
    for (const RoadCase& c : cases) {
        SCOPED_TRACE(c.name);
        CQelSiteTable row = Road(c.width, c.dist);
        // An accepted road drops both of these bits, while a refusal leaves them in place.
        row.m_cond = 0x300; // frontage and corner cut, both to be dropped
        CQelSiteTable probe = row;
        EXPECT_EQ(probe.SetFlag(CQelSiteTable::TYPE_ROAD, 70, true), c.result);
        // With the check argument true, SetFlag answers but changes nothing, even when the road is
        // accepted.
        EXPECT_EQ(probe, row); // checking changes nothing
        EXPECT_EQ(row.SetFlag(CQelSiteTable::TYPE_ROAD, 70, false), c.result);
        if (c.result == 0) {
            // A width of 4 gives 0x1, while widths 6 and 8 add 0x20. A distance of 0 takes the
            // limit of 70 when width 8 is accepted.
            EXPECT_EQ(row.m_cond, c.cond);
        } else {
            EXPECT_EQ(row.m_cond, 0x300);
        }
        EXPECT_EQ(row.m_specDist, c.distAfter);
    }
}

TEST(SiteTableSetFlag, HeightsAndRelaxationWidths)
{
    CQelSiteTable row = Road(4, 70);
    row.m_roadHeight1 = 0.0005f;
    row.m_roadHeight2 = -0.5f;
    row.m_relax1 = -0.5f;
    row.m_relax2 = 2.0f;
    ASSERT_EQ(row.SetFlag(CQelSiteTable::TYPE_ROAD, 70, false), 0);
    // A height of 0.0005 is snapped to 0 and a relaxation width of -0.5 is cleared. The nonzero
    // height2 and relax2 add 0x4 and 0x10.
    EXPECT_EQ(row.m_roadHeight1, 0.0f);
    EXPECT_EQ(row.m_roadHeight2, -0.5f);
    EXPECT_EQ(row.m_relax1, 0.0f);
    EXPECT_EQ(row.m_relax2, 2.0f);
    EXPECT_EQ(row.m_cond, 0x1 | 0x4 | 0x10);

    CQelSiteTable h1 = Road(4, 70);
    h1.m_roadHeight1 = -0.5f;
    ASSERT_EQ(h1.SetFlag(CQelSiteTable::TYPE_ROAD, 70, false), 0);
    // A nonzero height1 alone adds 0x2.
    EXPECT_EQ(h1.m_cond, 0x3);
}

TEST(SiteTableSetFlag, AdjacentLandAndCornerCut)
{
    CQelSiteTable row = Road(8, 35);
    row.m_cond = 0x121;
    row.m_optno = 3;
    row.m_relax1 = 1.0f;
    row.m_relax2 = 0.0001f;
    row.m_adjHeight = 2.5f;
    CQelSiteTable kept = row;
    EXPECT_EQ(kept.SetFlag(CQelSiteTable::TYPE_RINCHI, 70, true), 0);
    EXPECT_EQ(kept.SetFlag(CQelSiteTable::TYPE_SUMIKIRI, 70, true), 0);
    // In check mode both kinds answer 0 and the row is untouched.
    EXPECT_EQ(kept, row);

    // TYPE_RINCHI sets cond to 0x8, resets optno to -1, takes the limit 60 as the distance, and
    // clears the tiny relax2. The width and the adjacent height are kept.
    EXPECT_EQ(row.SetFlag(CQelSiteTable::TYPE_RINCHI, 60, false), 0);
    EXPECT_EQ(row.m_cond, 0x8);
    EXPECT_EQ(row.m_optno, -1);
    EXPECT_EQ(row.m_specDist, 60.0f);
    EXPECT_EQ(row.m_relax2, 0.0f);
    EXPECT_EQ(row.m_roadWidth, 8.0f);
    EXPECT_EQ(row.m_adjHeight, 2.5f);

    CQelSiteTable cut = Road(8, 35);
    cut.m_cond = 0x13F;
    // TYPE_SUMIKIRI keeps only 0x200 from 0x13F and leaves the width as it was.
    EXPECT_EQ(cut.SetFlag(CQelSiteTable::TYPE_SUMIKIRI, 70, false), 0);
    EXPECT_EQ(cut.m_cond, 0x200);
    EXPECT_EQ(cut.m_roadWidth, 8.0f);
}

TEST(SiteTableSetFlag, UnknownKindIsAProgrammingError)
{
    qel::ScopedThrowingAsserts asserts;
    CQelSiteTable row;
    // Only the three named kinds are accepted; 3 trips an assertion.
    EXPECT_THROW(row.SetFlag(static_cast<CQelSiteTable::TYPE>(3), 70, false), qel::AssertionError);
}

TEST(SiteTable, KindsAndWidths)
{
    CQelSiteTable row;
    EXPECT_EQ(row.m_optno, -1);
    EXPECT_EQ(row.m_specDist, 70.0f);
    EXPECT_TRUE(row.IsRinchi());
    EXPECT_EQ(row.GetType(), CQelSiteTable::TYPE_RINCHI);
    row.m_cond = 0x201;
    // With both 0x1 and 0x200 set, the row still counts as a road.
    EXPECT_EQ(row.GetType(), CQelSiteTable::TYPE_ROAD); // both bits: a road
    row.m_cond = 0x200;
    EXPECT_EQ(row.GetType(), CQelSiteTable::TYPE_SUMIKIRI);
    EXPECT_FALSE(row.IsRinchi());

    row.m_roadWidth = 4.0f;
    row.m_relax1 = 1.5f;
    EXPECT_EQ(row.GetAdoptRoadWidth(true), 4.0);
    // With false, relax1 is added: 4 + 1.5 = 5.5.
    EXPECT_EQ(row.GetAdoptRoadWidth(false), 5.5);
}

TEST(SiteTable, CompareDataLines)
{
    CQelSiteTable a(CQelCoord2D(1, 2));
    CQelSiteTable b = a;
    std::vector<std::string> out;
    // Equal rows add no lines.
    a.CompareData("本敷地, 1", b, out);
    EXPECT_TRUE(out.empty());

    a.m_cond = 0x1;
    b.m_cond = 0x21;
    a.CompareData("P", b, out);
    ASSERT_EQ(out.size(), 1u);
    // Each differing field adds one line, "prefix, field, old, new". cond is printed in hex
    // without a prefix.
    EXPECT_EQ(out[0], "P, COND, 1, 21");

    out.clear();
    CQelSiteTable c(CQelCoord2D(1.5, 2));
    c.m_optno = 4;
    c.m_roadWidth = 6;
    // The copy below shares this NaN, yet the field is still listed, because NaN never compares
    // equal.
    c.m_relax2 = NAN;
    CQelSiteTable d = c;
    d.m_x = 3;
    d.m_optno = 5;
    d.m_roadWidth = 4;
    c.CompareData("本敷地, 2", d, out);
    const std::vector<std::string> want = {
        "本敷地, 2, X, 1.500000, 3.000000",
        "本敷地, 2, optno, 4, 5",
        "本敷地, 2, 道路幅員, 6.000000, 4.000000",
        "本敷地, 2, 緩和幅2, nan, nan",
    };
    EXPECT_EQ(out, want);
}

TEST(SiteTable, EqualityBands)
{
    CQelSiteTable a(CQelCoord2D(1, 2));
    a.m_roadWidth = 4;
    CQelSiteTable b = a;
    b.m_roadWidth = 4.00002f;
    // A width difference of 2e-5 is within ==. A difference of 1e-4 fails == but passes
    // IsNearlyEqual, and 1e-3 fails both.
    EXPECT_TRUE(a == b);
    b.m_roadWidth = 4.0001f;
    EXPECT_TRUE(a != b);
    EXPECT_TRUE(a.IsNearlyEqual(b));
    b.m_roadWidth = 4.001f;
    EXPECT_FALSE(a.IsNearlyEqual(b));
    b = a;
    b.m_cond = 1;
    EXPECT_FALSE(a == b);
    // A cond difference fails both comparisons, with no tolerance.
    EXPECT_FALSE(a.IsNearlyEqual(b));
    b = a;
    b.m_x += 1e-4;
    EXPECT_FALSE(a == b);
    EXPECT_TRUE(a.IsNearlyEqual(b));
    b = a;
    b.m_relax1 = NAN;
    EXPECT_FALSE(a == b);
}

TEST(SiteTable, OldLineCondIsPacked)
{
    CQelSiteTable row;
    row.m_cond = 0x21;
    row.m_optno = 2;
    row.m_adjHeight = 1;
    row.m_roadWidth = 2;
    row.m_roadHeight1 = 3;
    row.m_roadHeight2 = 4;
    row.m_specDist = 5;
    row.m_relax1 = 6;
    row.m_relax2 = 7;
    // optno is the short at offset 2. The seven floats 1 to 7 follow from offset 4 in the order
    // the fields are set above.
    const LCONDITION c = row.GetOldLineCond();
    unsigned char raw[32];
    std::memcpy(raw, &c, sizeof raw);
    short s;
    float f;
    std::memcpy(&s, raw + 2, 2);
    EXPECT_EQ(s, 2);
    for (int k = 0; k < 7; ++k) {
        std::memcpy(&f, raw + 4 + 4 * k, 4);
        EXPECT_EQ(f, static_cast<float>(k + 1));
    }
    CQelSiteTable back;
    back.FromOldLineCond(c);
    EXPECT_EQ(back, row);
}

class SiteTableArchive : public sitetest::SiteArchive {};

TEST_F(SiteTableArchive, SizesAndLayout)
{
    CQelSiteTable row(CQelCoord2D(1, 2));
    row.m_cond = 0x21;
    const Bytes v1 = Store(1, row);
    // Version 1 is 48 bytes, with cond at offset 0 and x as a double at offset 32.
    ASSERT_EQ(v1.size(), 48u);
    short cond;
    std::memcpy(&cond, v1.data(), 2);
    EXPECT_EQ(cond, 0x21);
    double x;
    std::memcpy(&x, v1.data() + 32, 8);
    EXPECT_EQ(x, 1.0);
    EXPECT_EQ(Store(2, row).size(), 78u);
}

TEST_F(SiteTableArchive, RoundTrip)
{
    CQelSiteTable row(CQelCoord2D(1.25, -2.5));
    row.m_cond = 0x10B;
    row.m_optno = 7;
    row.m_roadWidth = 6;
    row.m_roadHeight1 = 0.5f;
    row.m_relax1 = 1;
    // Version 30 round-trips as well, and x comes back exactly.
    for (int version : {1, 2, 30}) {
        CQelSiteTable back;
        ASSERT_TRUE(Load(version, Store(version, row), back)) << version;
        EXPECT_EQ(back, row);
        EXPECT_EQ(back.m_x, 1.25);
    }
    CQelSiteTable cut;
    int error = 0;
    Bytes shortRecord = Store(2, row);
    // A version 2 record cut to 40 bytes fails with a nonzero error.
    shortRecord.resize(40);
    EXPECT_FALSE(Load(2, shortRecord, cut, &error));
    EXPECT_NE(error, 0);
}

} // namespace
