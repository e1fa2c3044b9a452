// Measurement lines: the offset construction with its arcs and loop cuts,
// the queries on a built line, and its records.
#include "MeasureLineFixtures.hpp"
#include "SiteArchive.hpp"

#include "library/core/QelAssert.hpp"
#include "library/geometry/QelCommon.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

using sitetest::BruteDistance;
using sitetest::Outline;
using sitetest::SampleLine;
using sitetest::Square10;
using testfiles::Bytes;

// atan2(0, -1) is pi.
const double kPi = std::atan2(0.0, -1.0);

// Builds line number 0 at offset distance d around the outline.
CClineData Build(const CQelArea<CQelCoord2D>& poly, double d)
{
    CClineData line(0, d);
    line.CreateCheckline(poly);
    return line;
}

TEST(ClineDataBuild, SquareGivesTheFourteenEntries)
{
    // The square offset by 5 runs anticlockwise: each straight piece is a kind-1 start and a
    // kind-2 end, and each corner adds a kind-11 arc centre at the square's vertex. The first
    // point repeats to close the loop, and a zero entry of kind 0 ends the list.
    const CClineData line = Build(Square10(), 5);
    const std::vector<CCrspnt> expected = {
        {-5, 10, 1}, {-5, 0, 2},  {0, 0, 11},  {0, -5, 1},  {10, -5, 2}, {10, 0, 11}, {15, 0, 1},
        {15, 10, 2}, {10, 10, 11}, {10, 15, 1}, {0, 15, 2}, {0, 10, 11}, {-5, 10, 1}, {0, 0, 0}};
    ASSERT_EQ(line.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(line[i], expected[i]) << i;
    // Four sides of 10 plus four quarter arcs of radius 5: 40 + 10 * pi.
    EXPECT_NEAR(line.GetLength(), 40 + 10 * kPi, 1e-9);
    CClineData copy = line;
    // check_cline finds no loop on a convex line and leaves it unchanged.
    EXPECT_FALSE(copy.check_cline());
    EXPECT_EQ(copy, line);
    EXPECT_TRUE(line.CheckData());
}

TEST(ClineDataBuild, ConcaveCornerMeetsWithoutArc)
{
    // At the concave vertex (10, 10), the offsets y = 15 and x = 15 meet at (15, 15), so that
    // point appears once as a piece end, with no arc about the vertex.
    const CClineData line = Build(Outline({{0, 0}, {20, 0}, {20, 10}, {10, 10}, {10, 20}, {0, 20}}), 5);
    int atCorner = 0;
    for (const CCrspnt& e : line) {
        if (std::fabs(e.m_x - 15) < 1e-9 && std::fabs(e.m_y - 15) < 1e-9) {
            ++atCorner;
            EXPECT_EQ(e.m_Kind, 2);
        }
        EXPECT_FALSE(e.IsCenter() && e == CCrspnt(10, 10, 11));
    }
    EXPECT_EQ(atCorner, 1);
}

TEST(ClineDataBuild, StraightVertexGivesOneCornerEntry)
{
    // Vertex (5, 0) lies on a straight edge.
    const CClineData line = Build(Outline({{0, 0}, {5, 0}, {10, 0}, {10, 10}, {0, 10}}), 5);
    int hits = 0;
    for (const CCrspnt& e : line)
        if (e == CCrspnt(5, -5, 2)) ++hits;
    EXPECT_EQ(hits, 1);
    EXPECT_NEAR(line.GetLength(), 40 + 10 * kPi, 1e-9);
}

TEST(ClineDataBuild, DegenerateOutlinesGiveAnEmptyLine)
{
    // No points, one point, two points, all points equal, or only two distinct points after
    // duplicates.
    const std::vector<std::vector<CQelCoord2D>> cases = {
        {},
        {{1, 1}},
        {{0, 0}, {10, 0}},
        {{2, 2}, {2, 2}, {2, 2}, {2, 2}},
        {{0, 0}, {0, 0}, {10, 0}, {10, 0}},
    };
    for (const auto& points : cases) {
        CClineData line(0, 5);
        // The entry put in first has to be gone afterwards, so a failed build empties the line.
        line.push_back(CCrspnt(1, 1, 1));
        line.CreateCheckline(Outline(points));
        EXPECT_TRUE(line.empty()) << points.size();
    }
}

TEST(ClineDataBuild, RepeatedVerticesAddNothing)
{
    const CClineData plain = Build(Square10(), 5);
    // A repeated vertex and a repeated closing point give exactly the plain square's line.
    const CClineData doubled = Build(Outline({{0, 0}, {10, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}), 5);
    EXPECT_EQ(doubled, plain);
}

TEST(ClineDataBuild, TinyCornerGapGetsNoArc)
{
    // The offset ends at vertex (10, 0) lie 1e-6 apart: no arc there.
    const double e = 1e-7;
    const CClineData line = Build(Outline({{0, 0}, {10, 0}, {20, e}, {20, 10}, {0, 10}}), 5);
    // Any arc centre within 1e-6 of x = 10 near y = 0 would be one at that vertex.
    for (const CCrspnt& c : line) EXPECT_FALSE(c.IsCenter() && std::fabs(c.m_x - 10) < 1e-6 && c.m_y < 1e-3);
}

// The loop of a notch narrower than twice the distance is cut away; the
// arcs of both parts count at the line's distance, so a small site keeps
// its outer line even when its straight pieces are shorter than the loop's.
TEST(ClineDataBuild, NotchLoopsAreCutAway)
{
    struct Case {
        const char* name;
        std::vector<CQelCoord2D> points;
        double d;
    };
    // Notch widths 2 and 0.4 are both narrower than twice their distances, 5 and 10.
    const std::vector<Case> cases = {
        {"narrow notch", {{0, 0}, {9, 0}, {9, 8}, {11, 8}, {11, 0}, {20, 0}, {20, 10}, {0, 10}}, 5},
        {"small U, large distance", {{0, 0}, {1.8, 0}, {1.8, 3}, {2.2, 3}, {2.2, 0}, {4, 0}, {4, 4}, {0, 4}}, 10},
    };
    for (const Case& c : cases) {
        const auto poly = Outline(c.points);
        CClineData line = Build(poly, c.d);
        ASSERT_FALSE(line.empty()) << c.name;
        EXPECT_TRUE(line.CheckData()) << c.name;
        // Every sampled point must lie at exactly the distance from the outline, so no part of the
        // cut loop remains.
        for (const CQelCoord2D& p : SampleLine(line, 16))
            EXPECT_NEAR(BruteDistance(poly, p), c.d, 1e-6) << c.name << " at " << p.m_x << ", " << p.m_y;
        CClineData again = line;
        EXPECT_FALSE(again.check_cline()) << c.name;
    }
}

// Random outlines snapped to 0.1 mm: rectangles with rectangular notches of
// every width, and convex polygons.
class ClineDataProperty : public ::testing::TestWithParam<unsigned> {};

// Rounds to four decimals, e.g. 1.23456 becomes 1.2346.
double Snap(double v) { return std::round(v * 10000.0) / 10000.0; }

// Width 20 to 60 and height 15 to 45; notches run left to right along the bottom, each after a gap
// of 2 to 10, with width 0.5 to 12.5 and depth 1 to h - 3; the loop stops before a notch would
// come within 2 of the right edge.
CQelArea<CQelCoord2D> RandomNotched(std::mt19937& rng)
{
    std::uniform_real_distribution<double> u(0, 1);
    const double w = Snap(20 + 40 * u(rng)), h = Snap(15 + 30 * u(rng));
    std::vector<CQelCoord2D> pts = {{0, 0}};
    // Notches on the bottom edge, from left to right.
    double x = 0;
    while (true) {
        const double gap = Snap(2 + 8 * u(rng));
        const double width = Snap(0.5 + 12 * u(rng));
        if (x + gap + width > w - 2) break;
        x += gap;
        const double depth = Snap(1 + (h - 4) * u(rng));
        pts.push_back({x, 0});
        pts.push_back({x, depth});
        pts.push_back({Snap(x + width), depth});
        pts.push_back({Snap(x + width), 0});
        x = Snap(x + width);
    }
    pts.push_back({w, 0});
    pts.push_back({w, h});
    pts.push_back({0, h});
    return Outline(pts);
}

// 3 to 11 sorted random angles on one circle of radius 5 to 35; a point within 0.01 of the one
// before is dropped, so fewer than three may remain.
CQelArea<CQelCoord2D> RandomConvex(std::mt19937& rng)
{
    std::uniform_real_distribution<double> u(0, 1);
    const int n = 3 + static_cast<int>(u(rng) * 9);
    std::vector<double> angles;
    for (int i = 0; i < n; ++i) angles.push_back(2 * kPi * u(rng));
    std::sort(angles.begin(), angles.end());
    const double r = 5 + 30 * u(rng);
    std::vector<CQelCoord2D> pts;
    for (double a : angles) {
        const CQelCoord2D p(Snap(r * std::cos(a)), Snap(r * std::sin(a)));
        if (pts.empty() || length_2point(p, pts.back()) > 0.01) pts.push_back(p);
    }
    auto poly = Outline(pts);
    poly.SetArea();
    return poly;
}

// Checks one valid offset line: a single end marker placed last, no loop for check_cline, and each
// sample at distance d; it returns at the first bad sample so that one broken line reports one
// failure.
void ExpectOffsetLine(const CQelArea<CQelCoord2D>& poly, double d)
{
    CClineData line = Build(poly, d);
    ASSERT_FALSE(line.empty());
    int markers = 0;
    for (const CCrspnt& e : line) markers += e.IsEnd() ? 1 : 0;
    EXPECT_EQ(markers, 1);
    EXPECT_TRUE(line.back().IsEnd());
    CClineData again = line;
    EXPECT_FALSE(again.check_cline());
    for (const CQelCoord2D& p : SampleLine(line, 12)) {
        const double dist = BruteDistance(poly, p);
        EXPECT_NEAR(dist, d, 1e-6) << "at " << p.m_x << ", " << p.m_y;
        if (std::fabs(dist - d) > 1e-6) return;
    }
}

TEST_P(ClineDataProperty, NotchedOutlinesGiveTheOffsetLine)
{
    std::mt19937 rng(GetParam());
    const auto poly = RandomNotched(rng);
    for (double d : {5.0, 10.0}) {
        SCOPED_TRACE(d);
        ExpectOffsetLine(poly, d);
    }
}

TEST_P(ClineDataProperty, ConvexOutlinesGivePerimeterPlusCircle)
{
    // A seed mapping different from the notched test gives unrelated outlines for the same
    // parameter.
    std::mt19937 rng(GetParam() * 7919u + 1);
    const auto poly = RandomConvex(rng);
    if (poly.size() < 3) GTEST_SKIP();
    double perimeter = 0;
    // Perimeter including the closing edge back to vertex 0.
    for (size_t i = 0; i < poly.size(); ++i) perimeter += length_2point(poly[i], poly[(i + 1) % poly.size()]);
    for (double d : {5.0, 10.0}) {
        SCOPED_TRACE(d);
        ExpectOffsetLine(poly, d);
        // For a convex outline the corner arcs together turn one full circle, so the length is the
        // perimeter plus 2 * pi * d.
        EXPECT_NEAR(Build(poly, d).GetLength(), perimeter + 2 * kPi * d, 1e-6);
    }
}

// Range excludes its end, giving seeds 1 to 100.
INSTANTIATE_TEST_SUITE_P(Seeds, ClineDataProperty, ::testing::Range(1u, 101u));

// ---- queries

TEST(ClineDataQuery, NearestPieceAndCrossings)
{
    const CClineData line = Build(Square10(), 5);
    double best = 1e9;
    CQelCoord2D foot;
    // From (20, 5) the nearest piece starts at entry 6, the right side x = 15, at distance 5 with
    // foot (15, 5).
    EXPECT_EQ(line.FindChkLinePoint({20, 5}, &best, &foot), 6);
    EXPECT_DOUBLE_EQ(best, 5);
    EXPECT_EQ(foot, CQelCoord2D(15, 5));
    // best is also the search limit: with 1, a point at distance 25 finds no piece.
    best = 1;
    EXPECT_EQ(line.FindChkLinePoint({40, 5}, &best, &foot), -1);

    // Towards the south-west the nearest crossing lies on the arc about (0, 0).
    CQelCoord2D p(-1, -1), q(-10, -10), out;
    // Directions in these calls: 3 * pi / 4 for south-west, pi / 2 for west, -pi / 2 for east. The
    // hit reports entry 2, the arc centre (0, 0), and the point on that arc at x = -5 / sqrt(2).
    EXPECT_EQ(line.cross_checkline(3 * kPi / 4, &p, &q, &out), 2);
    EXPECT_NEAR(out.m_x, -5 / std::sqrt(2.0), 1e-9);
    // Straight west: the segment starting at entry 0.
    const CQelCoord2D c(5, 5), w(-20, 5);
    EXPECT_EQ(line.cross_checkline(kPi / 2, &c, &w, &out), 0);
    EXPECT_EQ(out, CQelCoord2D(-5, 5));
    // Nothing lies ahead towards the east of a point beyond the line.
    const CQelCoord2D far(40, 5), farther(50, 5);
    EXPECT_EQ(line.cross_checkline(-kPi / 2, &far, &farther, nullptr), -1);
}

TEST(ClineDataQuery, CrossedPieceComesWithItsOwnPoint)
{
    const CClineData line = Build(Square10(), 5);
    // The line x = -2 meets the arc about (0, 0) at y = -sqrt(25 - 4) = -sqrt(21) and the arc
    // about (0, 10) at 10 + sqrt(21); mode 0 picks the upper crossing and mode 2 the lower, both
    // reported as type 11.
    const CQelCoord2D a(-2, -10), b(-2, 20);
    const double lower = -std::sqrt(21.0), upper = 10 + std::sqrt(21.0);
    struct Case {
        int mode;
        int result;
        double y;
    };
    for (const Case& c : {Case{0, 12, upper}, Case{2, 5, lower}}) {
        int type = -1;
        CQelCoord2D out;
        EXPECT_EQ(line.check_cross_cline(2, a, b, b, c.mode, &type, &out), c.result) << c.mode;
        EXPECT_EQ(type, 11);
        EXPECT_NEAR(out.m_y, c.y, 1e-9) << c.mode;
    }
    // A segment that misses the line gives -1, with both outputs null.
    EXPECT_EQ(line.check_cross_cline(2, {30, 30}, {40, 40}, {0, 0}, 0, nullptr, nullptr), -1);
}

TEST(ClineDataQuery, IncNWrapsAroundTheRing)
{
    int prev = 0, cur = 3;
    // The second argument is the last index: forward from 3 wraps to 0, backward from 0 wraps to
    // 3, and prev takes the old cur.
    CClineData::IncN(0, 3, &prev, &cur);
    EXPECT_EQ(prev, 3);
    EXPECT_EQ(cur, 0);
    CClineData::IncN(1, 3, &prev, &cur);
    EXPECT_EQ(prev, 0);
    EXPECT_EQ(cur, 3);
}

TEST(ClineDataQuery, MisplacedEndMarkerIsReportedAndKept)
{
    CClineData line = Build(Square10(), 5);
    // An end marker moved to position 3 fails the check, which reports it and does not repair the
    // line.
    line.insert(line.begin() + 3, CCrspnt());
    const CClineData before = line;
    EXPECT_FALSE(line.CheckData());
    EXPECT_EQ(line, before);
    // Dropping the real marker and the closing entry still leaves the misplaced marker.
    line.pop_back();
    line.pop_back();
    EXPECT_FALSE(line.CheckData());
    EXPECT_TRUE(CClineData().CheckData());
}

TEST(ClineDataQuery, FigureInterfaceEditsEntries)
{
    qel::ScopedThrowingAsserts asserts;
    CClineData line(1, 5);
    // Append stores a kind-2 point without its z, AddCenter a kind-11 centre, and index -1 inserts
    // in front, giving (7, 8), (1, 2), (4, 5).
    line.Append({1, 2, 3});
    line.AddCenter({4, 5, 0});
    line.InsertPoint(-1, {7, 8, 0});
    ASSERT_EQ(line.GetSize(), 3);
    EXPECT_EQ(line[0], CCrspnt(7, 8, 2));
    EXPECT_TRUE(line.IsCenter(2));
    // MoveBlock shifts every entry, centres included, by (1, 1); SwapCoord exchanges whole
    // entries, kind and all.
    line.MoveBlock({1, 1}, {0, 0, 0});
    EXPECT_EQ(line[1], CCrspnt(2, 3, 2));
    line.SwapCoord(0, 2);
    EXPECT_EQ(line[0], CCrspnt(5, 6, 11));
    EXPECT_EQ(line.GetCoord3D(1), CQelCoord3D(2, 3, 0));
    EXPECT_THROW(line.DeletePoint(3), qel::AssertionError);
    EXPECT_THROW(line.GetCoord3D(5), std::out_of_range);
    EXPECT_THROW(line.GetFrontCoord3D(), qel::AssertionError);
    EXPECT_TRUE(line.IsClosed());
}

TEST(ClineDataQuery, ComparisonsIgnoreTheLineNumber)
{
    // Equality ignores m_LineNo but not a 2e-5 change of distance, which IsNearlyEqual tolerates;
    // a changed kind fails both.
    CClineData a = Build(Square10(), 5), b = a;
    b.m_LineNo = 7;
    EXPECT_EQ(a, b);
    b.m_Distance += 2e-5;
    EXPECT_NE(a, b);
    EXPECT_TRUE(a.IsNearlyEqual(b));
    b[3].m_Kind = 2;
    EXPECT_FALSE(a.IsNearlyEqual(b));
}

// ---- records

class ClineDataRecord : public sitetest::SiteArchive {};

TEST_F(ClineDataRecord, SquareRecordSizes)
{
    const CClineData line = Build(Square10(), 5);
    // Version 1 holds a 4-byte count and 18 bytes per entry for the 14 entries before the
    // distance; version 2 is the larger record.
    EXPECT_EQ(Store(2, line).size(), 617u);
    EXPECT_EQ(Store(1, line).size(), 268u);
    for (int version : {1, 2}) {
        CClineData back;
        EXPECT_TRUE(Load(version, Store(version, line), back));
        EXPECT_EQ(back, line);
        EXPECT_EQ(back.m_LineNo, 0);
    }
}

TEST_F(ClineDataRecord, DamagedCountsAreRefusedWithoutResizing)
{
    // Negative, oversized and maximum int counts are refused before any resizing, set an error and
    // keep the old entries.
    for (int count : {-1, 1000000, 0x7FFFFFFF}) {
        Bytes record;
        // A count followed by one 18-byte entry: a short and two doubles.
        testfiles::PutValue<int>(record, count);
        testfiles::PutValue<short>(record, 1);
        testfiles::PutValue<double>(record, 1.0);
        testfiles::PutValue<double>(record, 2.0);
        CClineData line = Build(Square10(), 5);
        const CClineData before = line;
        int error = 0;
        EXPECT_FALSE(Load(1, record, line, &error)) << count;
        EXPECT_NE(error, 0);
        EXPECT_EQ(line, before);
    }
}

TEST_F(ClineDataRecord, ShortRecordKeepsWhatWasRead)
{
    // Cut inside the distance: the entries were read and stay.
    Bytes record = Store(1, Build(Square10(), 5));
    // Count plus 14 entries, then 4 bytes that end inside the 8-byte distance.
    record.resize(4 + 18 * 14 + 4);
    CClineData line(1, 3);
    EXPECT_FALSE(Load(1, record, line));
    ASSERT_EQ(line.size(), 14u);
    EXPECT_EQ(line[1], CCrspnt(-5, 0, 2));
    // The line number set before loading stays 1.
    EXPECT_EQ(line.m_LineNo, 1);
}

TEST(ClineDataOld, FlatRecordsNarrowToFloat)
{
    // 0.1 has no exact float, so the narrowing shows in the first x.
    const CClineData line = Build(Outline({{0.1, 0}, {10, 0}, {10, 10}, {0, 10}}), 5);
    CRS_PNT* records = nullptr;
    line.GetOldParam(records);
    ASSERT_NE(records, nullptr);
    CClineData back(0, 5);
    back.FromOldParam(line.GetSize(), records);
    delete[] records;
    ASSERT_EQ(back.size(), line.size());
    EXPECT_TRUE(back.back().IsEnd());
    for (size_t i = 0; i < line.size(); ++i) {
        // Each rebuilt x equals the original rounded to float and widened back.
        EXPECT_EQ(back[i].m_x, static_cast<double>(static_cast<float>(line[i].m_x)));
        EXPECT_EQ(back[i].m_Kind, line[i].m_Kind);
    }
    // An empty line hands back no table, and a negative count leaves the line empty.
    CClineData empty;
    empty.GetOldParam(records);
    EXPECT_EQ(records, nullptr);
    back.FromOldParam(-3, nullptr);
    EXPECT_TRUE(back.empty());
}

} // namespace
