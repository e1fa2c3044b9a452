// Site records: the archive form, the old flat records and the comparisons.
#include "SiteArchive.hpp"
#include "SiteFixtures.hpp"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using sitetest::Rectangle;
using sitetest::SetRoad;
using testfiles::Bytes;
using testfiles::PutString;
using testfiles::PutValue;

// Each helper passes the same Serialize2 lambda to StoreWith and LoadWith, so the direction comes
// from the archive and not from the lambda. StoreSite takes the site by value, so serialising
// never touches the caller's object.
class SiteRecord : public sitetest::SiteArchive {
protected:
    Bytes StoreSite(int version, CQelHSite site)
    {
        return StoreWith(version, [&site](CQelArchive2& ar) { return site.Serialize2(ar); });
    }
    bool LoadSite(int version, const Bytes& b, CQelHSite& site, int* error = nullptr)
    {
        return LoadWith(version, b, [&site](CQelArchive2& ar) { return site.Serialize2(ar); }, error);
    }
};

// Builds a rectangle with a road on every edge: width 4, start height 0.5·i and end height 1. It
// then runs CheckRoadWidth, CalcSiteMaxRoad and ResetRoadCrossData in that order, so that the
// frontage bits, the chosen roads, the strips and the four crossings are all filled before any
// record is written.
CQelHSite FullSite()
{
    CQelHSite site = Rectangle();
    for (int i = 0; i < 4; ++i) SetRoad(site, i, 4, 0.5f * i, 1);
    site.m_far = 2;
    site.m_coverage = 0.6f;
    site.CheckRoadWidth();
    site.CalcSiteMaxRoad();
    site.ResetRoadCrossData();
    return site;
}

// A stripless rectangle in version 1 takes 28 header bytes, a 4-byte row count, 4 rows of 48 bytes
// and 40 more bytes, which makes 264. Adding a 4-byte strip count and a 4-byte crossing count
// gives 272. Version 2 writes 157 bytes more for the same site.
TEST_F(SiteRecord, SizesOfASiteWithoutStrips)
{
    EXPECT_EQ(StoreSite(1, Rectangle()).size(), 272u);
    EXPECT_EQ(StoreSite(2, Rectangle()).size(), 429u);
}

TEST_F(SiteRecord, VersionOneHasNoTags)
{
    const Bytes b = StoreSite(1, Rectangle());
    float limit;
    // In version 1 the limit float sits at offset 24, right after the header and before the row
    // count at 28.
    std::memcpy(&limit, b.data() + 24, 4);
    EXPECT_EQ(limit, 70.0f);
    int count;
    std::memcpy(&count, b.data() + 28, 4);
    EXPECT_EQ(count, 4);
    double firstX;
    // The rows start at 32, and the first row's x double lies 32 bytes into its 48-byte row.
    std::memcpy(&firstX, b.data() + 32 + 32, 8);
    EXPECT_EQ(firstX, 0.0);
}

TEST_F(SiteRecord, RoundTrips)
{
    const CQelHSite site = FullSite();
    ASSERT_EQ(site.m_Cross.size(), 4u);
    for (int version : {1, 2}) {
        SCOPED_TRACE(version);
        CQelHSite back;
        ASSERT_TRUE(LoadSite(version, StoreSite(version, site), back));
        EXPECT_TRUE(back == site);
        EXPECT_TRUE(back.IsNearlyEqual(site));
        EXPECT_EQ(back.m_Cross[2].m_corner[1].m_zRoad1, site.m_Cross[2].m_corner[1].m_zRoad1);
    }
    // The callback form.
    CQelHSite back;
    CQelHSite copy = site;
    // Storing passes 0 and loading passes 5 as the integer argument, and the loaded site must
    // still equal the original.
    const Bytes b = StoreWith(2, [&copy](CQelArchive2& ar) { return CQelHSite::Serialize(ar, 0, &copy, nullptr); });
    ASSERT_TRUE(LoadWith(2, b, [&back](CQelArchive2& ar) { return CQelHSite::Serialize(ar, 5, &back, nullptr); }));
    EXPECT_TRUE(back == site);
}

TEST_F(SiteRecord, DamagedCountsAreRefused)
{
    const Bytes good = StoreSite(1, FullSite());
    const struct {
        const char* name;
        // The strip count sits at 28 + 4 + 192 + 40 = 264. With four 104-byte strips, the crossing
        // count follows at 264 + 4 + 416 = 684.
        size_t offset; // of the count in a version-1 record
        int value;
    } cases[] = {
        {"negative rows", 28, -1},
        {"too many rows", 28, 1000},
        {"negative strips", 28 + 4 + 4 * 48 + 40, -5},
        {"too many strips", 28 + 4 + 4 * 48 + 40, 100000},
        {"crossings past the int range", 28 + 4 + 4 * 48 + 40 + 4 + 4 * 104, -2},
        {"too many crossings", 28 + 4 + 4 * 48 + 40 + 4 + 4 * 104, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes b = good;
        std::memcpy(b.data() + c.offset, &c.value, 4);
        // The target is pre-filled with 4 rows, 2 strips and 3 crossings, so the test can see
        // which containers a refused count leaves untouched.
        CQelHSite back = Rectangle();
        back.m_Road.resize(2);
        back.m_Cross.resize(3);
        int error = 0;
        EXPECT_FALSE(LoadSite(1, b, back, &error));
        // Every damaged count, whether it is a row, strip or crossing count, reports error 3.
        EXPECT_EQ(error, 3);
        if (c.offset == 28) {
            EXPECT_EQ(back.size(), 4u);
            EXPECT_EQ(back.m_Road.size(), 2u); // skipped after the rows failed
        }
        // Here the offset is below 300, so only the strip-count cases at 264 match, not the
        // crossing count at 684.
        if (c.offset > 28 && c.offset < 300) {
            EXPECT_EQ(back.m_Road.size(), 2u);
        }
        // A refused count at any position leaves the crossings as they were.
        EXPECT_EQ(back.m_Cross.size(), 3u);
    }
}

TEST_F(SiteRecord, ShortRecordKeepsWhatWasRead)
{
    Bytes b = StoreSite(1, FullSite());
    // Cutting the record to 20 bytes stops reading inside the header, before the limit at offset
    // 24.
    b.resize(20);
    CQelHSite back;
    int error = 0;
    EXPECT_FALSE(LoadSite(1, b, back, &error));
    EXPECT_NE(error, 0);
    // m_far is 2 only because it was read before the record ran short. The limit of 70 is the
    // default, since its bytes were never reached.
    EXPECT_EQ(back.m_far, 2.0f);
    EXPECT_EQ(back.m_specLimit, 70.0f);
}

TEST(SiteCompare, DumpLines)
{
    CQelHSite four = Rectangle();
    CQelHSite five = sitetest::MakeSite({{0, 0}, {20, 0}, {20, 10}, {10, 12}, {0, 10}});
    five.m_far = 3;
    std::vector<std::string> out;
    // When the edge counts differ, only the count line is written, even though m_far also differs
    // here.
    four.CompareData(five, out);
    EXPECT_EQ(out, (std::vector<std::string>{"本敷地, 辺数, 4, 5"}));

    CQelHSite a = Rectangle();
    CQelHSite b = a;
    a[1].m_roadWidth = 4;
    b[1].m_roadWidth = 6;
    out.clear();
    a.CompareData(b, out);
    // The edge at index 1 is printed as 2, and each float is printed with six decimals.
    EXPECT_EQ(out, (std::vector<std::string>{"本敷地, 2, 道路幅員, 4.000000, 6.000000"}));

    CQelHSite c = Rectangle();
    CQelHSite d = c;
    d.m_far = 2;
    d.m_deemedNo = -1;
    d.m_relaxWidth = 0.5f;
    out.clear();
    c.CompareData(d, out);
    // Each differing site field gives one line, in the order far, deemed road number, relaxation
    // width.
    EXPECT_EQ(out, (std::vector<std::string>{"本敷地, 容積率, 0.000000, 2.000000", "本敷地, みなし道路番号, 0, -1",
                                             "本敷地, 緩和幅, 0.000000, 0.500000"}));
}

TEST(SiteCompare, TheLimitTakesNoPart)
{
    CQelHSite a = FullSite();
    CQelHSite b = a;
    // m_specLimit is not taken into account by ==, by IsNearlyEqual or by CompareData.
    b.m_specLimit = 50;
    EXPECT_TRUE(a == b);
    EXPECT_TRUE(a.IsNearlyEqual(b));
    std::vector<std::string> out;
    a.CompareData(b, out);
    EXPECT_TRUE(out.empty());
}

TEST(SiteCompare, Tolerances)
{
    const CQelHSite a = FullSite();
    CQelHSite b = a;
    // The tolerances depend on the field. A change of 2e-5 in m_far, or 1e-4 in the area or a
    // crossing height, still counts as nearly equal. A change of 1e-4 in a vertex coordinate does
    // not.
    b.m_far += 2e-5f;
    EXPECT_FALSE(a == b);
    EXPECT_TRUE(a.IsNearlyEqual(b));
    b = a;
    b[2].m_x += 1e-4;
    EXPECT_FALSE(a == b);
    EXPECT_FALSE(a.IsNearlyEqual(b));
    b = a;
    b.m_Area += 1e-4;
    EXPECT_FALSE(a == b);
    EXPECT_TRUE(a.IsNearlyEqual(b));
    b = a;
    b.m_Cross[1].m_corner[0].m_zRoad2 += 1e-4;
    EXPECT_FALSE(a == b);
    EXPECT_TRUE(a.IsNearlyEqual(b));
    b = a;
    b.m_farRoadNo = 3;
    EXPECT_TRUE(a != b);
}

TEST(SiteOldRecords, FromOldParam)
{
    // A clockwise outline: road on the first edge, distance 0.
    const XY_FPAIR points[4] = {{0, 0}, {0, 10}, {20.1f, 10}, {20.1f, 0}};
    // Edge 0 is a road of width 4 and edge 1 is adjacent land. The remaining edges get optno -1.
    LCONDITION edges[4] = {};
    edges[0].cond = 1;
    edges[0].roadWidth = 4;
    edges[1].cond = 0;
    for (int k = 1; k < 4; ++k) edges[k].optno = -1;
    // The cell's third value of 999 is not taken as the area: m_Area is computed from the outline
    // as 20.1 × 10 = 201.
    const SITECELL cell{2.0f, 0.6f, 999.0f};
    SITEAREA area{};
    area.count = 4;
    MTG_CELL mtg{};
    mtg.deemedNo = 3;
    mtg.deemedWidth = 4;
    mtg.farRoadNo = 3;
    mtg.farRoadWidth = 4.5f;
    mtg.relaxWidth = -1;

    CQelHSite site = Rectangle();
    // A single leftover strip is planted so the test can check that FromOldParam does not rebuild
    // strips.
    site.m_Road.resize(1);
    site.FromOldParam(points, cell, area, edges, mtg);
    ASSERT_EQ(site.GetSize(), 4);
    EXPECT_GT(site.m_Area, 0.0);
    EXPECT_NEAR(site.m_Area, 201.0, 1e-4);
    // Reversed: the old first row is now the last.
    EXPECT_EQ(site[3].m_x, 0.0);
    EXPECT_TRUE(site[3].IsRoad());
    // The road edge gets a distance of 70, while the adjacent-land edge keeps 0.
    EXPECT_EQ(site[3].m_specDist, 70.0f);
    EXPECT_EQ(site[0].m_specDist, 0.0f); // adjacent land keeps 0
    EXPECT_EQ(site[1].m_x, static_cast<double>(20.1f));
    EXPECT_EQ(site.m_far, 2.0f);
    EXPECT_EQ(site.m_farRoadWidth, 4.5f);
    EXPECT_EQ(site.m_MaxX, static_cast<double>(20.1f));
    EXPECT_EQ(site.m_Road.size(), 1u); // strips are left as they are

    // A negative point count leaves an empty outline.
    area.count = -3;
    site.FromOldParam(points, cell, area, edges, mtg);
    EXPECT_EQ(site.GetSize(), 0);
}

TEST(SiteOldRecords, HandedOutRecords)
{
    CQelHSite empty;
    LCONDITION* conds = reinterpret_cast<LCONDITION*>(1);
    // conds starts as a dummy non-null pointer, so the test shows that an empty site writes
    // nullptr back.
    empty.GetOldLineCond(conds);
    EXPECT_EQ(conds, nullptr);

    CQelHSite site = FullSite();
    site[1].m_relax1 = 2;
    site.GetOldLineCond(conds);
    ASSERT_NE(conds, nullptr);
    EXPECT_EQ(conds[1].roadWidth, 4.0f);
    EXPECT_EQ(conds[1].cond, site[1].m_cond);
    // A non-empty site hands out an array allocated with new[], which the caller must release with
    // delete[].
    delete[] conds;

    site.m_deemedNo = 0x0102;
    site.m_deemedWidth = 1.5f;
    site.m_farRoadNo = 0x0304;
    site.m_farRoadWidth = 2.5f;
    site.m_relaxWidth = 3.5f;
    const MTG_CELL mtg = site.GetOldSiteMtg();
    // MTG_CELL occupies 16 bytes with no padding: a short at 0, floats at 2 and 8, a short at 6
    // and a float at 12.
    unsigned char raw[16];
    std::memcpy(raw, &mtg, 16);
    float f;
    short s;
    std::memcpy(&s, raw, 2);
    EXPECT_EQ(s, 0x0102);
    std::memcpy(&f, raw + 2, 4);
    EXPECT_EQ(f, 1.5f);
    std::memcpy(&s, raw + 6, 2);
    EXPECT_EQ(s, 0x0304);
    std::memcpy(&f, raw + 8, 4);
    EXPECT_EQ(f, 2.5f);
    std::memcpy(&f, raw + 12, 4);
    EXPECT_EQ(f, 3.5f);

    const SITECELL cell = site.GetOldSiteInf();
    EXPECT_EQ(cell.far, 2.0f);
    // The area of 200 is that of the 20 × 10 rectangle.
    EXPECT_EQ(cell.area, 200.0f);
}

} // namespace
