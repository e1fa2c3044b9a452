// The slant-line condition of one site edge: regulation arithmetic, road
// shape, binary records of every layout and the archive form by version.
#include "SlantArchive.hpp"
#include "library/core/QelFileIO.hpp"
#include "library/site/QelAreaUsg.hpp"
#include "library/site/QelHsite.hpp"
#include "library/slantline/LineCondEx.hpp"
#include "site/SiteArchive.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <tuple>
#include <utility>

namespace {

using slanttest::Bytes;
using testfiles::PutValue;

// A road edge: the tests below treat COND 0x1 as a road, m_RoadWidth as its width and
// m_KanwaWidth1 as the relaxation added to it; position, direction and heights keep their
// defaults.
CLineCondEx Road(float width, float relax = 0.0f)
{
    CLineCondEx e;
    e.COND = 0x1;
    e.m_RoadWidth = width;
    e.m_KanwaWidth1 = relax;
    return e;
}

// An edge along +x from the origin.
CLineCondEx Edge(double length, float h1, float h2)
{
    // Heights h1 and h2 belong to the start (x 0) and the end (x length), and the tests expect a
    // straight line between them, so Edge(10, 0, 2) stands at 1 halfway along.
    CLineCondEx e = Road(4.0f);
    e.m_Cos = 1.0;
    e.m_Length = length;
    e.m_RoadHeight1 = h1;
    e.m_RoadHeight2 = h2;
    return e;
}

// Usage 9 is expected to give code 2 and usage 6 the other category asked for, which is only ever
// 3; the EXPECT_EQ checks this mapping, so a changed usage table fails here rather than deep
// inside a setback test.
CAreaUsg AreaOfCategory(int category)
{
    CAreaUsg area;
    area.m_Usg.m_Usage = static_cast<std::int8_t>(category == 2 ? 9 : 6);
    EXPECT_EQ(area.m_Usg.GetUsageCode(), category);
    return area;
}

// Every stored field apart from its default.
CLineCondEx Sample()
{
    // Each value differs from its default and from its neighbours, so a round trip or comparison
    // that drops or swaps a field is caught; m_OptionValue 0 differs from its default of 1, and
    // m_Condition is set even though the binary record leaves it out.
    CLineCondEx e;
    e.COND = 0x203;
    e.optno = 2;
    e.m_RinchiHeight = 1.5f;
    e.m_RoadWidth = 6.0f;
    e.m_RoadHeight1 = -0.25f;
    e.m_RoadHeight2 = 0.75f;
    e.m_TokuteiDistance = 70.0f;
    e.m_KanwaWidth1 = 2.0f;
    e.m_KanwaWidth2 = 1.0f;
    e.m_BldBack1 = 0.5;
    e.m_BldBack2 = 0.6;
    e.m_BldBackA1 = 1.1;
    e.m_BldBackA2 = 1.2;
    e.m_BldBackB1 = 2.1;
    e.m_BldBackB2 = 2.2;
    e.m_CalcFlag.m_CalcFlag0 = 1;
    e.m_CalcFlag.m_CalcFlag2 = 3;
    e.m_CalcFlag.m_BldBack = 1;
    e.m_CalcFlag.m_BldBackKind = 1;
    e.m_CalcFlag.m_SumikiriKind = 2;
    e.m_StartPt = {1, 2};
    e.m_CornerPt = {3, 4};
    e.m_NextBegPt = {5, 6};
    e.m_PrevEndPt = {7, 8};
    e.m_Cos = 0.6;
    e.m_Sin = 0.8;
    e.m_Length = 12.5;
    e.m_bOption1 = true;
    e.m_bOption2 = true;
    e.m_OptionValue = 0;
    e.m_Condition.m_Index = 3;
    e.m_Condition.m_Mode4 = 2;
    return e;
}

// The part every record layout shares: COND up to the length.
void PutShared(Bytes& b, const CLineCondEx& e)
{
    // Byte count of the shared part: 2+2 of shorts, 28 of floats, 48 of setbacks, 8 reserved, 6
    // flag bytes, 64 of points, 16 reserved and 24 of direction and length, 198 in all.
    PutValue<std::int16_t>(b, e.COND);
    PutValue<std::int16_t>(b, e.optno);
    for (float v : {e.m_RinchiHeight, e.m_RoadWidth, e.m_RoadHeight1, e.m_RoadHeight2, e.m_TokuteiDistance,
                    e.m_KanwaWidth1, e.m_KanwaWidth2})
        PutValue(b, v);
    for (double v : {e.m_BldBack1, e.m_BldBack2, e.m_BldBackA1, e.m_BldBackA2, e.m_BldBackB1, e.m_BldBackB2})
        PutValue(b, v);
    // The library writes another value here, so readers must skip this double; loaded edges still
    // have to compare equal to Sample.
    PutValue(b, 99.0); // reserved
    const CSyasenCheckCalcFlag& f = e.m_CalcFlag;
    for (std::int8_t v : {f.m_CalcFlag0, f.m_CalcFlag1, f.m_CalcFlag2, f.m_BldBack, f.m_BldBackKind, f.m_SumikiriKind})
        PutValue(b, v);
    for (const CQelCoord2D& p : {e.m_StartPt, e.m_CornerPt, e.m_NextBegPt, e.m_PrevEndPt}) {
        PutValue(b, p.m_x);
        PutValue(b, p.m_y);
    }
    // These two doubles are skipped on reading too; the library writer fills them with the road
    // width.
    PutValue(b, 7.0); // reserved
    PutValue(b, 7.0);
    for (double v : {e.m_Cos, e.m_Sin, e.m_Length}) PutValue(b, v);
}

// Filler doubles that the readers must skip, so 42.0 must never show up in a loaded edge.
void PutDoubles(Bytes& b, int n)
{
    for (int i = 0; i < n; ++i) PutValue(b, 42.0);
}

// version 0: the headerless layout.
Bytes RecordBytes(const CLineCondEx& e, int version, int k)
{
    // Sizes: 258 for version 0 (198 + an int + 56), 270 for 1000 and 1001 (adding the header, k
    // and the option value), and 268 for 1002, where two option bytes take the place of k.
    Bytes b;
    if (version != 0) PutValue<std::int32_t>(b, version);
    PutShared(b, e);
    switch (version) {
    case 0:
        // In layouts 0 and 1000 an int32 5 comes before the seven filler doubles; layout 1001
        // moves it behind the option value.
        PutValue<std::int32_t>(b, 5);
        PutDoubles(b, 7);
        break;
    case 1000:
        PutValue<std::int32_t>(b, 5);
        PutDoubles(b, 7);
        // k stands for both options at once: ReadsEveryLayout expects 1 to load both as true and 2
        // to load both as false.
        PutValue<std::int32_t>(b, k);
        PutValue<std::int32_t>(b, e.m_OptionValue);
        break;
    case 1001:
        PutDoubles(b, 7);
        PutValue<std::int32_t>(b, k);
        PutValue<std::int32_t>(b, e.m_OptionValue);
        PutValue<std::int32_t>(b, 5);
        break;
    // Version 1002, and any other number passed in, gets the newest layout; the refusal test
    // overwrites this header afterwards.
    default:
        PutDoubles(b, 7);
        PutValue<std::int32_t>(b, e.m_OptionValue);
        // An int32 1 comes before the two option bytes, as the library writer emits it in
        // WritesTheNewestLayoutField_By_Field.
        PutValue<std::int32_t>(b, 1);
        PutValue<std::uint8_t>(b, e.m_bOption1);
        PutValue<std::uint8_t>(b, e.m_bOption2);
        break;
    }
    return b;
}

// m_OptionValue defaults to 1, not 0, and the default COND of 0 counts as rinchi.
TEST(LineCondEx, Defaults)
{
    const CLineCondEx e;
    EXPECT_EQ(e.COND, 0);
    EXPECT_EQ(e.optno, 0);
    EXPECT_EQ(e.m_OptionValue, 1);
    EXPECT_FALSE(e.m_bOption1 || e.m_bOption2);
    EXPECT_EQ(e.m_Condition, CLineCondExCondition());
    EXPECT_TRUE(e.IsRinchi());
}

TEST(LineCondEx, KindsAndWidths)
{
    // A relaxation of 0.00001 leaves GetRoadWidth at the bare width, while 0.00002 changes it;
    // GetRoadOnlyWidth ignores the relaxation in both cases.
    EXPECT_NEAR(Road(4.0f, 0.00001f).GetRoadWidth(), 4.0, 1e-12);
    EXPECT_NEAR(Road(4.0f, 0.00002f).GetRoadWidth(), 4.000025, 1e-12);
    EXPECT_NEAR(Road(4.0f, 0.00002f).GetRoadOnlyWidth(), 4.0, 1e-12);
    // COND 0 makes a rinchi edge, whose widths read 0 whatever m_RoadWidth holds.
    CLineCondEx rinchi = Road(4.0f);
    rinchi.COND = 0;
    EXPECT_TRUE(rinchi.IsRinchi());
    EXPECT_EQ(rinchi.GetRoadWidth(), 0.0);
    EXPECT_EQ(rinchi.GetRoadOnlyWidth(), 0.0);
    // COND 0x201 is a sumikiri, neither road nor rinchi, yet it still reports its width.
    CLineCondEx cut = Road(5.0f);
    cut.COND = 0x201;
    EXPECT_TRUE(cut.IsSumikiri());
    EXPECT_FALSE(cut.IsRoad() || cut.IsRinchi());
    EXPECT_EQ(cut.GetRoadWidth(), 5.0);

    // Both reaches are capped at 35: width 12 gives 24 and 36 capped to 35, and width 20 gives 35
    // for both; width 3 gives 8.5 for both instead of 6 and 9.
    const struct {
        float width;
        double twice, thrice;
    } reach[] = {{3.0f, 8.5, 8.5}, {4.0f, 8.0, 12.0}, {12.0f, 24.0, 35.0}, {17.5f, 35.0, 35.0}, {20.0f, 35.0, 35.0}};
    for (const auto& c : reach) {
        SCOPED_TRACE(c.width);
        EXPECT_DOUBLE_EQ(Road(c.width)._2A_and_35(), c.twice);
        EXPECT_DOUBLE_EQ(Road(c.width)._3A_and_35(), c.thrice);
    }
}

TEST(LineCondEx, SetbacksByUseDistrict)
{
    CLineCondEx e;
    e.m_BldBack1 = 1.5;
    e.m_BldBack2 = 2.5;
    // GetBldDistance takes m_BldBack2 for usage code 2 and m_BldBack1 for code 3.
    EXPECT_EQ(e.GetBldDistance(AreaOfCategory(2)), 2.5);
    EXPECT_EQ(e.GetBldDistance(AreaOfCategory(3)), 1.5);

    // With relaxation 4, a setback of ±0.00002 counts as none and gives 2.0, while a setback of
    // 0.5 is added to the relaxation (4.5) and -0.5 is taken off it (3.5).
    e.m_KanwaWidth1 = 4.0f;
    const struct {
        double setback, want;
    } cases[] = {{0.00002, 2.0}, {-0.00002, 2.0}, {0.5, 4.5}, {-0.5, 3.5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setback);
        e.m_BldBack1 = c.setback;
        EXPECT_DOUBLE_EQ(e.GetRinchiAdoptiveDistance(AreaOfCategory(3)), c.want);
    }
}

TEST(LineCondEx, SetBldBackTakesAPairOrNone)
{
    // Sample has m_BldBack 1 and kind 1, so SetBldBack copies the A pair; kind 0 copies the B
    // pair, and the chosen pair replaces both m_BldBack1 and m_BldBack2.
    CLineCondEx e = Sample();
    e.SetBldBack();
    EXPECT_EQ(e.m_BldBack1, 1.1);
    EXPECT_EQ(e.m_BldBack2, 1.2);
    e.m_CalcFlag.m_BldBackKind = 0;
    e.SetBldBack();
    EXPECT_EQ(e.m_BldBack1, 2.1);
    EXPECT_EQ(e.m_BldBack2, 2.2);
    e.m_CalcFlag.m_BldBack = 2; // only exactly 1 switches a setback on
    e.SetBldBack();
    EXPECT_EQ(e.m_BldBack1, 0.0);
    EXPECT_EQ(e.m_BldBack2, 0.0);
}

TEST(LineCondEx, HeightsWithRelief)
{
    // Against a site height of 10, rinchi heights of 11 and 9 both give 10, and 13 gives 11.
    for (auto [h, want] : {std::pair{11.0f, 10.0}, {13.0f, 11.0}, {9.0f, 10.0}}) {
        CLineCondEx e;
        e.m_RinchiHeight = h;
        EXPECT_DOUBLE_EQ(e.GetRinchiHeight(10.0), want) << h;
    }
    // A level road 2 below a site at 5 reads as 3, raised by half of the drop beyond 1 m, (3 - 1)
    // / 2; in the next check the road stands at 1 at x 5, above the site at 0, and is taken as it
    // is.
    EXPECT_DOUBLE_EQ(Edge(10, 2, 2).GetRoadHeight(5.0, {3, 0}), 3.0);
    EXPECT_DOUBLE_EQ(Edge(10, 0, 2).GetRoadHeight(0.0, {5, 0}), 1.0);
    // The point is not held to the edge.
    EXPECT_DOUBLE_EQ(Edge(10, 0, 2).GetRoadHeight(0.0, {20, 0}), 4.0);
}

TEST(LineCondEx, WhereTheReliefBegins)
{
    // The sentinels -1 and (9, 9, 9) show which outputs each call writes.
    int flags = -1;
    CQelCoord3D p(9, 9, 9);
    // A level road returns false with flags 3 and leaves the point as it was.
    EXPECT_FALSE(Edge(10, 2, 2).CalKanwaPosition(5.0, &flags, &p));
    EXPECT_EQ(flags, 3);
    EXPECT_EQ(p, CQelCoord3D(9, 9, 9));

    const CLineCondEx e = Edge(10, 0, 2);
    // The road rises 0.2 per metre, so for height 1.5 the point lies at x 2.5, where the road is
    // at 0.5, one below the given height.
    EXPECT_TRUE(e.CalKanwaPosition(1.5, &flags, &p));
    EXPECT_EQ(flags, 1);
    EXPECT_NEAR(p.m_x, 2.5, 1e-12);
    EXPECT_NEAR(p.m_z, 0.5, 1e-12);
    // For 0.5 the road would reach -0.5 only before the start, at x -2.5; the point is still
    // written, but the call returns false with flags 0.
    EXPECT_FALSE(e.CalKanwaPosition(0.5, &flags, &p));
    EXPECT_EQ(flags, 0);
    EXPECT_NEAR(p.m_x, -2.5, 1e-12);
    double t = 0.0;
    // CalKanwaPosition2 gives the same -2.5 as a distance along the edge and reports true, while a
    // level road gives false.
    EXPECT_TRUE(e.CalKanwaPosition2(0.5, &t));
    EXPECT_NEAR(t, -2.5, 1e-12);
    EXPECT_FALSE(Edge(10, 1, 1).CalKanwaPosition2(0.5, &t));
}

TEST(LineCondEx, RoadShapeFromStripAndCrossings)
{
    CQelHSite site;
    site.m_Cross.resize(5);
    // Crossing i carries flag i, so each flag value from 0 to 4 is tried at both ends of the
    // strip.
    for (int c = 0; c < 5; ++c) site.m_Cross[static_cast<std::size_t>(c)].m_flag = static_cast<short>(c);
    // The lambda replaces the single road strip on each call; its flag has 0x100 set above the
    // shape, and the expected results show that bit never reaches the returned shape.
    auto shape = [&site](int stripShape, short cross1, short cross2) {
        site.m_Road.assign(1, CSiteRoadTable());
        site.m_Road[0].m_flag = static_cast<short>(stripShape | 0x100);
        site.m_Road[0].m_cross1 = cross1;
        site.m_Road[0].m_cross2 = cross2;
        CLineCondEx e = Road(4.0f);
        return e.GetRoadShape(site);
    };
    for (int s = 0; s < 4; ++s) EXPECT_EQ(shape(s, -1, -1), s) << "no crossings: the strip's shape";
    // With strip shape 0, a start crossing of flag 0, 1 or 3 sets 2, and an end crossing of flag
    // 0, 1 or 2 sets 1; flag 4 sets neither.
    const int start[] = {2, 2, 0, 2, 0};
    const int end[] = {1, 1, 1, 0, 0};
    for (short c = 0; c < 5; ++c) {
        EXPECT_EQ(shape(0, c, -1), start[c]) << c;
        EXPECT_EQ(shape(0, -1, c), end[c]) << c;
    }
    // A number that designates no crossing leaves the strip's own bit.
    EXPECT_EQ(shape(3, 5, 77), 3);
    EXPECT_EQ(shape(0, 5, 77), 0);
    CLineCondEx e = Road(4.0f);
    // optno indexes the site's road strips, of which there is one, so both 1 and -1 throw
    // std::out_of_range.
    e.optno = 1;
    EXPECT_THROW(e.GetRoadShape(site), std::out_of_range);
    e.optno = -1;
    EXPECT_THROW(e.GetRoadShape(site), std::out_of_range);
}

TEST(LineCondEx, FarSideOfTheRoad)
{
    CLineCondEx e = Edge(10, 0, 0);
    e.m_StartPt = {1, 1};
    e.m_KanwaWidth1 = 1.0f;
    // From start (1, 1) along +x, the far side lies at y 1 - (4 + 1) = -4 with the relaxation and
    // at 1 - 4 = -3 for the road alone.
    const CQelCoord2D withRelax = e.CalcRoadLineParam(false);
    EXPECT_NEAR(withRelax.m_x, 1.0, 1e-12);
    EXPECT_NEAR(withRelax.m_y, -4.0, 1e-12);
    EXPECT_NEAR(e.CalcRoadLineParam(true).m_y, -3.0, 1e-12);
}

TEST(LineCondEx, Comparison)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const CLineCondEx base = Sample();
    EXPECT_EQ(base, Sample());
    CLineCondEx near = Sample();
    // A shift of 2e-5 in a point stays within the tolerance, while the 3e-5 shift below counts as
    // a change.
    near.m_StartPt.m_x += 2e-5;
    EXPECT_EQ(base, near);
    const struct {
        const char* name;
        void (*change)(CLineCondEx&);
    } cases[] = {
        {"cond", [](CLineCondEx& e) { e.COND = 1; }},
        {"float", [](CLineCondEx& e) { e.m_KanwaWidth2 = 0.5f; }},
        {"pair B", [](CLineCondEx& e) { e.m_BldBackB2 = 0.0; }},
        {"NaN setback", [](CLineCondEx& e) { e.m_BldBack1 = std::numeric_limits<double>::quiet_NaN(); }},
        {"flag", [](CLineCondEx& e) { e.m_CalcFlag.m_SumikiriKind = 0; }},
        {"point", [](CLineCondEx& e) { e.m_PrevEndPt.m_y += 3e-5; }},
        {"length", [](CLineCondEx& e) { e.m_Length += 1e-12; }},
        {"option", [](CLineCondEx& e) { e.m_bOption2 = false; }},
        {"option value", [](CLineCondEx& e) { e.m_OptionValue = 2; }},
        {"condition", [](CLineCondEx& e) { e.m_Condition.m_Mode3 = 0; }},
    };
    // Each case changes one field of Sample; a 1e-12 change in m_Length and a NaN setback must
    // both make the edges unequal.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CLineCondEx changed = Sample();
        c.change(changed);
        EXPECT_NE(base, changed);
    }
    // Identical NaN widths on both sides still compare unequal.
    CLineCondEx a = Sample(), b = Sample();
    a.m_RoadWidth = b.m_RoadWidth = static_cast<float>(nan);
    EXPECT_NE(a, b);
}

class LineCondExRecord : public ::testing::Test {
protected:
    // Each test gets its own scratch file.
    std::filesystem::path path = testfiles::ScratchPath(".bin");
};

TEST_F(LineCondExRecord, WritesTheNewestLayoutField_By_Field)
{
    const CLineCondEx e = Sample();
    const Bytes written = testfiles::SaveRecord(path, e);
    // The newest writer produces layout 1002 in 268 bytes.
    ASSERT_EQ(written.size(), 268u);
    Bytes want;
    PutValue<std::int32_t>(want, 1002);
    PutShared(want, e);
    // The reserved values as they are written.
    std::fill_n(want.begin() + 84, 8, 0);
    // Offsets count the 4-byte version: 84 = 4 + 4 + 28 + 48 is the reserved double, written as
    // zero, and 162 = 84 + 8 + 6 + 64 starts the two reserved doubles, each holding m_RoadWidth
    // widened to double.
    for (int i = 0; i < 2; ++i) {
        const double width = e.m_RoadWidth;
        std::memcpy(want.data() + 162 + 8 * i, &width, 8);
    }
    // The seven trailing doubles are four zeros, then sin before cos, then the length.
    for (double v : {0.0, 0.0, 0.0, 0.0, e.m_Sin, e.m_Cos, e.m_Length}) PutValue(want, v);
    PutValue<std::int32_t>(want, e.m_OptionValue);
    PutValue<std::int32_t>(want, 1);
    PutValue<std::uint8_t>(want, 1);
    PutValue<std::uint8_t>(want, 1);
    EXPECT_EQ(written, want);

    CLineCondEx back;
    // A budget equal to the record size must be used up to exactly zero.
    int budget = 268;
    EXPECT_TRUE(testfiles::LoadRecord(path, written, back, &budget));
    EXPECT_EQ(budget, 0);
    CLineCondEx want2 = e;
    want2.m_Condition = CLineCondExCondition(); // not in the record
    EXPECT_EQ(back, want2);
}

TEST_F(LineCondExRecord, ReadsEveryLayout)
{
    const CLineCondEx e = Sample();
    const struct {
        int version, k;
        std::size_t size;
        bool options;
    } cases[] = {{1000, 1, 270, true}, {1000, 2, 270, false}, {1001, 1, 270, true}, {1002, 0, 268, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        const Bytes bytes = RecordBytes(e, c.version, c.k);
        ASSERT_EQ(bytes.size(), c.size);
        CLineCondEx back;
        // 9 matches neither the default nor Sample, so reading back 0 proves the option value was
        // loaded.
        back.m_OptionValue = 9;
        int budget = static_cast<int>(bytes.size());
        EXPECT_TRUE(testfiles::LoadRecord(path, bytes, back, &budget));
        EXPECT_EQ(budget, 0);
        CLineCondEx want = e;
        want.m_Condition = CLineCondExCondition();
        // In 1000 and 1001 the options come from k; in 1002 they come from the two bytes.
        want.m_bOption1 = want.m_bOption2 = c.options;
        EXPECT_EQ(back, want);
    }

    // The headerless layout keeps the options and the option value.
    const Bytes old = RecordBytes(e, 0, 0);
    // These 258 bytes are read by calling LoadData on the file with true as its third argument,
    // and the preset 9 surviving shows that the option value is not read here.
    ASSERT_EQ(old.size(), 258u);
    testfiles::WriteAll(path, old);
    CQelFileIO file;
    ASSERT_TRUE(file.Open(path.c_str()));
    CLineCondEx back;
    back.m_OptionValue = 9;
    int budget = 258;
    EXPECT_TRUE(back.LoadData(file, &budget, true));
    file.Close();
    EXPECT_EQ(budget, 0);
    EXPECT_FALSE(back.m_bOption1 || back.m_bOption2);
    EXPECT_EQ(back.m_OptionValue, 9);
    EXPECT_EQ(back.m_PrevEndPt, e.m_PrevEndPt);
    EXPECT_EQ(back.m_Length, e.m_Length);
}

TEST_F(LineCondExRecord, RefusesOtherVersionsAndShortBudgets)
{
    // Versions 999 and 1003 are refused after reading only the 4-byte header, which leaves 264 of
    // the budget and a default edge.
    for (int version : {999, 1003}) {
        Bytes bytes = RecordBytes(Sample(), 1002, 0);
        std::memcpy(bytes.data(), &version, 4);
        CLineCondEx back;
        int budget = 268;
        EXPECT_FALSE(testfiles::LoadRecord(path, bytes, back, &budget)) << version;
        EXPECT_EQ(budget, 264);
        EXPECT_EQ(back, CLineCondEx());
    }
    // A budget that ends within the options: what was read stays, what was
    // not keeps the edge's own value (option value 1 by default).
    CLineCondEx saved = Sample();
    saved.m_bOption1 = true;
    saved.m_bOption2 = false;
    saved.m_OptionValue = 7;
    const struct {
        int budget;
        bool option1, option2;
        int value;
    } cases[] = {{267, true, true, 7}, {266, false, true, 7}, {260, false, true, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.budget);
        CLineCondEx back;
        // Presetting m_bOption2 to true shows that an unread byte leaves the field as it was.
        back.m_bOption2 = true;
        int budget = c.budget;
        EXPECT_FALSE(testfiles::LoadRecord(path, RecordBytes(saved, 1002, 0), back, &budget));
        // A failed read leaves the budget below zero.
        EXPECT_LT(budget, 0);
        EXPECT_EQ(back.m_bOption1, c.option1);
        EXPECT_EQ(back.m_bOption2, c.option2);
        EXPECT_EQ(back.m_OptionValue, c.value);
        EXPECT_EQ(back.m_Length, 12.5); // read before the failure
    }
}

// Store and Load come from sitetest::SiteArchive and take the archive version.
class LineCondExArchive : public sitetest::SiteArchive {};

TEST_F(LineCondExArchive, PairBAndOptionsBelowVersion20)
{
    CLineCondEx e = Sample();
    e.m_bOption2 = false;
    // Versions 19 and 11 bring back the B pair, the options and three calc flags, while version 20
    // returns them as zero; the condition is lost below 12, and its m_Mode4 below 20.
    for (int version : {19, 20, 11}) {
        SCOPED_TRACE(version);
        const Bytes bytes = Store(version, e);
        CLineCondEx back;
        int error = 0;
        EXPECT_TRUE(Load(version, bytes, back, &error));
        EXPECT_EQ(error, 0);
        CLineCondEx want = e;
        if (version >= 20) {
            want.m_BldBackB1 = want.m_BldBackB2 = 0.0;
            want.m_bOption1 = want.m_bOption2 = false;
            want.m_CalcFlag.m_BldBack = want.m_CalcFlag.m_BldBackKind = want.m_CalcFlag.m_SumikiriKind = 0;
        }
        if (version < 12) want.m_Condition = CLineCondExCondition();
        if (version < 20) want.m_Condition.m_Mode4 = 0;
        EXPECT_EQ(back, want);
        EXPECT_EQ(back.m_Condition.m_Mode4, version >= 20 ? 2 : 0);
    }
}

TEST_F(LineCondExArchive, OldArchivesHoldOneIntForBothOptions)
{
    for (auto [one, two, k] : {std::tuple{true, true, 1}, {true, false, 0}, {false, false, 0}}) {
        CLineCondEx e = Sample();
        e.m_bOption1 = one;
        e.m_bOption2 = two;
        // Version 6 stores a single int32 for both options, 2 bytes more than version 7's two
        // bools, and the int holds 1 only when both options are set.
        const Bytes at6 = Store(6, e);
        const Bytes at7 = Store(7, e);
        // An int where version 7 has two bools.
        ASSERT_EQ(at6.size(), at7.size() + 2);
        const std::size_t offset = 2 + 11 + 1 + 9 * 8;
        std::int32_t stored = -1;
        std::memcpy(&stored, at6.data() + offset, 4);
        EXPECT_EQ(stored, k);
        CLineCondEx back;
        // The preset is the opposite of the expected value, so the load must write both fields.
        back.m_bOption1 = back.m_bOption2 = !(one && two);
        EXPECT_TRUE(Load(6, at6, back));
        EXPECT_EQ(back.m_bOption1, one && two);
        EXPECT_EQ(back.m_bOption2, one && two);
    }
}

TEST_F(LineCondExArchive, ShortArchiveFails)
{
    // Cutting off three bytes makes Load fail and report a nonzero error.
    Bytes bytes = Store(20, Sample());
    bytes.resize(bytes.size() - 3);
    CLineCondEx back;
    int error = 0;
    EXPECT_FALSE(Load(20, bytes, back, &error));
    EXPECT_NE(error, 0);
}

} // namespace
