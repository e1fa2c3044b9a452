// Holes bridged into their blocks or dropped, vertices shared between
// neighbouring blocks, and the triangle split widened along expand lines.
#include "library/core/QelAssert.hpp"
#include "library/sky/SphereBlkDataNew.hpp"
#include "SphereUnionTestUtil.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace {

const double kPi = std::atan2(0.0, -1.0);

using Corners = std::vector<std::pair<double, double>>;
using Blocks = std::vector<CSphereRatioBlockParam>;

CSphereCoordD2D Tagged(double ad, double ae, int tag)
{
    CSphereCoordD2D p = AnglePt(ad, ae);
    p.m_Tag = tag;
    return p;
}

// A block from angle-plane corners, tagged from `tag` on, with its area.
CSphereRatioBlockParam Block(const Corners& corners, int tag = 0)
{
    CSphereRatioBlockParam b;
    for (auto [ad, ae] : corners) b.m_pt.push_back(Tagged(ad, ae, tag++));
    b.m_area = b.CalcArea();
    return b;
}

// Counter-clockwise in the angle plane: covered.
Corners Rect(double a0, double e0, double a1, double e1)
{
    return {{a0, e0}, {a1, e0}, {a1, e1}, {a0, e1}};
}

// Clockwise: a hole.
Corners HoleRect(double a0, double e0, double a1, double e1)
{
    return {{a0, e0}, {a0, e1}, {a1, e1}, {a1, e0}};
}

std::vector<int> Tags(const CSphereCoordD2DArray& pt)
{
    std::vector<int> r;
    for (const CSphereCoordD2D& p : pt) r.push_back(p.m_Tag);
    return r;
}

void ExpectAngles(const CSphereRatioBlockParam& b, const Corners& expected)
{
    ASSERT_EQ(b.m_pt.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(b.m_pt[i].m_AD, expected[i].first, 1e-12) << i;
        EXPECT_NEAR(b.m_pt[i].m_AE, expected[i].second, 1e-12) << i;
    }
}

// Elevation at which a vertex lies `d` from the vertex (a, e) on the chart
// along the same azimuth.
double ElevationAbove(double e, double d)
{
    return std::acos(std::cos(e) - d);
}

TEST(SphereBlkMerge, MergeBlockSplicesTheHoleThroughADoubledEdge)
{
    CSphereRatioBlockParam A = Block(Rect(0, 0.1, 0.6, 1.4), 0);
    CSphereRatioBlockParam B = Block(HoleRect(0.2, 0.5, 0.3, 0.6), 10);
    const CSphereCoordD2DArray hole = B.m_pt;
    CSphereBlkDataArrayNew::MergeBlock(A.m_pt, B.m_pt, 1, 2);
    EXPECT_EQ(Tags(A.m_pt), (std::vector<int>{0, 1, 12, 13, 10, 11, 12, 1, 2, 3}));
    EXPECT_EQ(A.m_pt[2], hole[2]) << "vertices are copied whole";
    EXPECT_EQ(B.m_pt, hole);

    // Indices outside the outlines change nothing.
    const CSphereCoordD2DArray before = A.m_pt;
    CSphereBlkDataArrayNew::MergeBlock(A.m_pt, B.m_pt, 10, 0);
    CSphereBlkDataArrayNew::MergeBlock(A.m_pt, B.m_pt, 0, -1);
    EXPECT_EQ(A.m_pt, before);
}

TEST(SphereBlkMerge, InsertPointAddsTheAzimuthsInsideEdges)
{
    struct Case {
        Corners target;
        Corners expected;
    };
    const Case cases[] = {
        // Rising edge: 0.2 then 0.3; 0.1000005 lies within the tolerance of
        // its start. The closing edge from 0.3 down to 0.1 gets 0.2 too.
        {{{0.1, 0.2}, {0.5, 0.6}, {0.3, 1.2}},
         {{0.1, 0.2}, {0.2, 0.3}, {0.3, 0.4}, {0.5, 0.6}, {0.3, 1.2}, {0.2, 0.7}}},
        // Falling edge: 0.3 first, then 0.2.
        {{{0.5, 0.6}, {0.1, 0.2}, {0.3, 1.2}},
         {{0.5, 0.6}, {0.3, 0.4}, {0.2, 0.3}, {0.1, 0.2}, {0.2, 0.7}, {0.3, 1.2}}},
    };
    const CSphereRatioBlockParam source = Block({{0.2, 0.9}, {0.1000005, 0.9}, {0.3, 0.9}});
    for (const Case& c : cases) {
        CSphereRatioBlockParam target = Block(c.target);
        CSphereRatioBlockParam src = source;
        CSphereBlkDataArrayNew::InsertPoint1(target, src);
        ExpectAngles(target, c.expected);
        for (const CSphereCoordD2D& p : target.m_pt) {
            CSphereCoordD2D q = p;
            q.ConvertCoordXY();
            EXPECT_EQ(p.m_XY, q.m_XY);
        }
        EXPECT_EQ(target.m_pt[1].m_Type, 1);
        EXPECT_EQ(target.m_pt[1].m_Tag, 0);
    }

    // A block may be its own source: it has every azimuth already.
    CSphereRatioBlockParam self = Block({{0.1, 0.2}, {0.5, 0.6}, {0.3, 1.2}});
    CSphereBlkDataArrayNew::InsertPoint1(self, self);
    EXPECT_EQ(self.m_pt.size(), 4u);
}

TEST(SphereBlkMerge, DropHolesKeepsTheOtherBlocks)
{
    Blocks blocks{Block(HoleRect(0.2, 0.5, 0.3, 0.6)),
                  Block({{0, 0}, {0.05, 0}, {0.1, 0}, {0.6, 0}, {0.6, 1.0}, {0, 1.0}}),
                  Block({{0.1, 0.2}, {0.2, 0.2}, {0.3, 0.2}})};
    blocks[2].m_area = 0.0;
    CSphereBlkDataArrayNew::Merge(blocks, 10, true);
    ASSERT_EQ(blocks.size(), 2u) << "the hole goes, a block of no area stays";
    // The horizon vertex at 0.05 rad is no sector boundary of the step.
    ExpectAngles(blocks[0], {{0, 0}, {0.6, 0}, {0.6, 1.0}, {0, 1.0}});
    EXPECT_EQ(blocks[0].m_BowShape.size(), 1u);
    EXPECT_EQ(blocks[1].m_pt.size(), 3u);
}

TEST(SphereBlkMerge, OneHoleIsBridgedIntoItsBlock)
{
    // The enclosing block has a redundant horizon vertex that a block
    // without a hole would lose.
    CSphereRatioBlockParam outer = Block({{0, 0}, {0.05, 0}, {0.1, 0}, {0.6, 0}, {0.6, 1.4}, {0, 1.4}});
    outer.m_bMerged = true;
    const double area = outer.m_area;
    Blocks blocks{Block(HoleRect(0.2, 0.5, 0.3, 0.6), 10), outer};
    CSphereBlkDataArrayNew::Merge(blocks, 10, false);
    ASSERT_EQ(blocks.size(), 1u);
    const CSphereRatioBlockParam& merged = blocks[0];
    EXPECT_TRUE(merged.m_bMerged);
    EXPECT_EQ(merged.m_area, area);
    // The hole's four vertices, one twice, and a copy of the bridge's outer
    // end; the horizon vertex stays; the top and bottom got the hole's
    // azimuths.
    EXPECT_EQ(merged.m_pt.size(), 6u + 4u + 4u + 2u);
    EXPECT_EQ(merged.m_pt[1].m_AD, 0.05);
    // The doubled edge adds nothing: the outline measures the block, as
    // grown by the hole's azimuths (on the chart chord of its top, on the
    // horizon under it), less the hole.
    CSphereRatioBlockParam hole = Block(HoleRect(0.2, 0.5, 0.3, 0.6));
    CSphereRatioBlockParam grown = outer;
    CSphereBlkDataArrayNew::InsertPoint1(grown, hole, true);
    EXPECT_NEAR(CSphereRatioBlockParam::CalcArea(merged.m_pt), grown.CalcArea() + hole.m_area, 1e-12);

    // The unmerged block of another call loses its redundant vertex.
    Blocks plain{Block({{0, 0}, {0.05, 0}, {0.1, 0}, {0.6, 0}, {0.6, 1.4}, {0, 1.4}})};
    plain[0].m_bMerged = true;
    CSphereBlkDataArrayNew::Merge(plain, 10, false);
    EXPECT_FALSE(plain[0].m_bMerged);
    EXPECT_EQ(plain[0].m_pt.size(), 4u);
}

TEST(SphereBlkMerge, ShorterBridgeMergesFirst)
{
    // Both holes hang 0.2 and 0.3 (on the chart) above the bottom of the
    // block, side by side; the second, merged later, bridges to the first
    // when that is nearer than its own bridge.
    const double e0 = 0.1;
    const double eNear = ElevationAbove(e0, 0.2);
    const double eFar = ElevationAbove(e0, 0.3);
    CSphereRatioBlockParam outer = Block(Rect(0, e0, 0.6, 1.4), 0);
    CSphereRatioBlockParam near = Block(HoleRect(0.2, eNear, 0.3, eNear + 0.1), 10);
    CSphereRatioBlockParam far = Block(HoleRect(0.31, eFar, 0.4, eFar + 0.1), 20);

    // The bridges the first pass sees.
    Blocks shared{far, near, outer};
    for (std::size_t i = 0; i < shared.size(); ++i)
        for (std::size_t j = 0; j < shared.size(); ++j)
            if (i != j) CSphereBlkDataArrayNew::InsertPoint1(shared[i], shared[j]);
    SphereRatioBlockWorkParam wFar, wNear;
    ASSERT_TRUE(CSphereBlkDataArrayNew::SearchMergeParam(shared, shared[0], &wFar));
    ASSERT_TRUE(CSphereBlkDataArrayNew::SearchMergeParam(shared, shared[1], &wNear));
    EXPECT_EQ(wFar.m_OuterNo, 2);
    EXPECT_NEAR(wFar.m_Dist, 0.3, 1e-12);
    EXPECT_NEAR(wNear.m_Dist, 0.2, 1e-12);

    Blocks blocks{far, near, outer};
    CSphereBlkDataArrayNew::Merge(blocks, 10, false);
    ASSERT_EQ(blocks.size(), 1u);
    // The far hole was spliced in after the near one, at one of its vertices.
    const std::vector<int> tags = Tags(blocks[0].m_pt);
    std::size_t firstFar = 0;
    while (firstFar < tags.size() && tags[firstFar] < 20) ++firstFar;
    ASSERT_LT(firstFar, tags.size());
    ASSERT_GT(firstFar, 0u);
    EXPECT_GE(tags[firstFar - 1], 10);
    EXPECT_LT(tags[firstFar - 1], 20);
}

// A block's bottom from azimuth 0 to 1 at elevation 0.1: its chart chord
// stands at 0.5047 at azimuth 0.43, over a corner at 0.5 there. A hole's
// corner is sky its block surrounds, so the edge bends down to its line in
// the angle plane to keep the hole inside on the chart; a covered block's
// corner there is one the union kept clear of the chord, and the vertex goes
// onto the chord.
TEST(SphereBlkMerge, InsertPointBendsAnEdgeWhoseChordPassesAHolesCorner)
{
    const Corners corners = HoleRect(0.33, 0.5, 0.43, 0.7);
    const Corners reversed(corners.rbegin(), corners.rend());
    double chord = 0;
    ASSERT_TRUE(ChordElevation(AnglePt(0, 0.1), AnglePt(1.0, 0.1), 0.43, &chord));
    ASSERT_GT(chord, 0.5);
    struct Case {
        const char* what;
        Corners source;
        bool passesOnly;
        double expected; // the bottom's elevation at 0.43
    };
    const Case cases[] = {
        {"a hole, as the merge takes it", corners, false, 0.1},
        {"a hole, as the boundary lines take it", corners, true, 0.1},
        {"a covered block, as the merge takes it", reversed, false, chord},
        {"a covered block, as the boundary lines take it", reversed, true, chord},
    };
    for (const Case& c : cases) {
        CSphereRatioBlockParam target = Block(Rect(0, 0.1, 1.0, 1.3));
        CSphereRatioBlockParam source = Block(c.source);
        ASSERT_EQ(source.m_area < 0, c.source == corners) << c.what;
        CSphereBlkDataArrayNew::InsertPoint1(target, source, true, c.passesOnly);
        int found = 0;
        for (const CSphereCoordD2D& p : target.m_pt)
            if (std::fabs(p.m_AD - 0.43) < 1e-12 && p.m_AE < 0.6) {
                EXPECT_NEAR(p.m_AE, c.expected, 1e-12) << c.what;
                ++found;
            }
        EXPECT_EQ(found, 1) << c.what;
    }
}

// The merge bridges every hole that a segment reaches without crossing an
// outline on the chart, and the outline it leaves splits into triangles.
TEST(SphereBlkMerge, EveryHoleASegmentReachesIsBridged)
{
    // A corner on the chart line of the notch's edge, 0.05 past its tip.
    const CSphereCoordD2D tip = AnglePt(0.5, 0.6), top = AnglePt(0.45, 1.3);
    const double dx = tip.m_XY.m_x - top.m_XY.m_x, dy = tip.m_XY.m_y - top.m_XY.m_y;
    const double x = tip.m_XY.m_x + 0.05 * dx / std::hypot(dx, dy), y = tip.m_XY.m_y + 0.05 * dy / std::hypot(dx, dy);
    const double ad = std::atan2(y, -x), ae = std::acos(std::hypot(x, y));
    const Corners notched{{0.0, 0.1}, {1.0, 0.1}, {1.0, 1.3}, {0.55, 1.3}, {0.5, 0.6}, {0.45, 1.3}, {0.0, 1.3}};
    struct Case {
        const char* what;
        Corners outer;
        std::vector<Corners> holes;
    };
    const Case cases[] = {
        // The bottom's chord passes over the first hole's corner at 0.43 and
        // through the second's at 0.6: on the chord, the first reached out
        // of the block and the second found no block holding it.
        {"two holes beside a notch, the bottom's chord at their corners",
         notched,
         {HoleRect(0.33, 0.5, 0.43, 0.7), HoleRect(0.60, 0.5, 0.70, 0.7)}},
        // A hole's shortest bridge passed another hole not yet bridged in,
        // and the outline crossed itself once that one was bridged too: the
        // split refused it (code 5).
        {"holes side by side under the top, a bridge passing another hole",
         Rect(0, 0.30785, 0.719398, 1.13435),
         {HoleRect(0.176286, 0.842081, 0.216274, 0.885882), HoleRect(0.512753, 0.467512, 0.680521, 0.678648),
          HoleRect(0.313737, 0.855648, 0.633047, 0.893837), HoleRect(0.241284, 0.755428, 0.291092, 0.980877)}},
        // The inner hole lies in the cup of a hole shaped like a C, open
        // toward the block's far side.
        {"a hole in the cup of another",
         Rect(0, 0.2, 0.4, 1.0),
         {{{0.1, 0.30}, {0.1, 0.85}, {0.3, 0.85}, {0.3, 0.70}, {0.13, 0.70}, {0.13, 0.45}, {0.3, 0.45}, {0.3, 0.30}},
          HoleRect(0.15, 0.55, 0.2, 0.6)}},
        // The bridge to the tip runs on along the notch's edge; the block is
        // narrower, so that its bottom's chord stays under the hole.
        {"a bridge along the notch's edge",
         {{0.3, 0.1}, {0.7, 0.1}, {0.7, 1.3}, {0.55, 1.3}, {0.5, 0.6}, {0.45, 1.3}, {0.3, 1.3}},
         {HoleRect(ad, ae - 0.1, ad + 0.1, ae)}},
    };
    for (const Case& c : cases) {
        Blocks blocks{Block(c.outer, 0)};
        for (std::size_t h = 0; h < c.holes.size(); ++h) {
            blocks.push_back(Block(c.holes[h], 10 * static_cast<int>(h + 1)));
            ASSERT_LT(blocks.back().m_area, 0) << c.what;
        }
        // The outlines as the merge sees them: every hole stands inside the
        // block on the chart and has a bridge.
        Blocks shared = blocks;
        for (std::size_t i = 0; i < shared.size(); ++i)
            for (std::size_t j = 0; j < shared.size(); ++j)
                if (i != j) CSphereBlkDataArrayNew::InsertPoint1(shared[i], shared[j], true);
        for (std::size_t h = 1; h < shared.size(); ++h)
            for (const CSphereCoordD2D& p : shared[h].m_pt)
                EXPECT_TRUE(shared[0].InBlock(p)) << c.what << ": hole " << h << " at " << p.m_AD << ", " << p.m_AE;

        CSphereBlkDataArrayNew::Merge(blocks, 10, false);
        EXPECT_EQ(blocks.size(), 1u) << c.what;
        if (blocks.size() != 1u) continue;
        EXPECT_TRUE(blocks[0].m_bMerged) << c.what;
        // Every hole whole, and both ends of its bridge twice.
        std::size_t vertices = 0;
        for (const CSphereRatioBlockParam& b : shared) vertices += b.m_pt.size() + 2;
        EXPECT_EQ(blocks[0].m_pt.size(), vertices - 2) << c.what;
        EXPECT_EQ(CSphereBlkDataArrayNew().CreateSansya(-1, blocks), 0) << c.what;
        EXPECT_FALSE(blocks[0].m_Triangle.empty()) << c.what;
    }
}

TEST(SphereBlkMerge, HoleOutsideEveryBlockStays)
{
    Blocks blocks{Block(Rect(0, 0.1, 0.3, 0.5)), Block(HoleRect(0.4, 0.2, 0.5, 0.3))};
    const double holeArea = blocks[1].m_area;
    SphereRatioBlockWorkParam w;
    EXPECT_FALSE(CSphereBlkDataArrayNew::SearchMergeParam(blocks, blocks[1], &w));
    EXPECT_EQ(w.m_OuterNo, -1);
    CSphereBlkDataArrayNew::Merge(blocks, 10, false);
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[1].m_area, holeArea);
    EXPECT_LT(blocks[1].m_area, 0);
    EXPECT_FALSE(blocks[0].m_bMerged);

    Blocks none;
    CSphereBlkDataArrayNew::Merge(none, 10, false);
    CSphereBlkDataArrayNew::Merge(none, 10, true);
    EXPECT_TRUE(none.empty());
}

// A block from chart positions alone, which is all the bridge search reads.
CSphereRatioBlockParam ChartBlock(const Corners& xy)
{
    CSphereRatioBlockParam b;
    for (auto [x, y] : xy) {
        CSphereCoordD2D p;
        p.m_XY = CQelCoord2D(x, y);
        b.m_pt.push_back(p);
    }
    b.m_area = b.CalcArea();
    return b;
}

TEST(SphereBlkMerge, BridgeTiesGoToTheLowerIndices)
{
    // Outer vertices 0 and 3 lie at the same distance from hole vertices 0
    // and 1 (0 and 3 from 3 and 2); the first pair wins.
    Blocks blocks{ChartBlock({{0, -0.5}, {-0.5, -0.5}, {-0.5, 0.5}, {0, 0.5}, {0.5, 0.5}, {0.5, -0.5}}),
                  ChartBlock({{-0.125, -0.125}, {0.125, -0.125}, {0.125, 0.125}, {-0.125, 0.125}})};
    ASSERT_GT(blocks[0].m_area, 0);
    ASSERT_LT(blocks[1].m_area, 0);
    SphereRatioBlockWorkParam w;
    ASSERT_TRUE(CSphereBlkDataArrayNew::SearchMergeParam(blocks, blocks[1], &w));
    EXPECT_EQ(w.m_OuterNo, 0);
    EXPECT_EQ(w.m_OuterPt, 0);
    EXPECT_EQ(w.m_HolePt, 0);
    EXPECT_EQ(w.m_Dist, std::hypot(0.125, 0.375));
}

// ---- widening along expand lines

CSphereBlkDataArrayNew WithLines(std::initializer_list<CSphereExpandLine> lines)
{
    CSphereBlkDataArrayNew b;
    for (const CSphereExpandLine& l : lines) b.m_ExpandLine.push_back(l);
    return b;
}

TEST(SphereBlkMerge, ExpandMovesTheSideOutToTheMiddlePoint)
{
    const CQelCoord2D a(0, 0), b(2, 0), c(1, 0.5);
    const CSphereBlkDataArrayNew builder = WithLines({{a, CQelCoord2D(1, -0.1), b}});
    CSphereTriangleData t;
    t.m_Pnt[0] = a;
    t.m_Pnt[1] = b;
    t.m_Pnt[2] = c;
    ASSERT_TRUE(builder.Expand(&t.m_Pnt[0], &t.m_Pnt[1], &t.m_Pnt[2]));
    EXPECT_NEAR(t.m_Pnt[0].m_x, -0.2, 1e-12);
    EXPECT_NEAR(t.m_Pnt[0].m_y, -0.1, 1e-12);
    EXPECT_NEAR(t.m_Pnt[1].m_x, 2.2, 1e-12);
    EXPECT_NEAR(t.m_Pnt[1].m_y, -0.1, 1e-12);
    EXPECT_EQ(t.m_Pnt[2].m_x, 1);
    EXPECT_EQ(t.m_Pnt[2].m_y, 0.5);
    t.SetTriangleParam();
    double base = 0, height = 0, area = 0;
    t.GetTriangleData(-1, &base, &height, &area);
    EXPECT_EQ(t.m_ApexNo, 2);
    EXPECT_NEAR(base, 2.4, 1e-12);
    EXPECT_NEAR(height, 0.6, 1e-12);
    EXPECT_NEAR(area, 0.72, 1e-12);
    EXPECT_NEAR(t.m_Foot.m_x, 1, 1e-12);
    EXPECT_NEAR(t.m_Foot.m_y, -0.1, 1e-12);
}

TEST(SphereBlkMerge, ExpandSkipsLinesThatDoNotApply)
{
    const CQelCoord2D a(0, 0), b(2, 0), c(1, 0.5);
    struct Case {
        const char* what;
        std::vector<CSphereExpandLine> lines;
        bool moved;
        double y; // of the moved side
    };
    const Case cases[] = {
        {"reversed line", {{b, CQelCoord2D(1, -0.1), a}}, false, 0},
        {"middle on the side", {{a, CQelCoord2D(1, 0), b}}, false, 0},
        {"middle at the corner's height", {{a, CQelCoord2D(1, 0.5), b}}, false, 0},
        {"middle above the corner", {{a, CQelCoord2D(1, 0.7), b}}, false, 0},
        {"middle inside: the triangle shrinks", {{a, CQelCoord2D(1, 0.25), b}}, true, 0.25},
        {"the next line applies", {{a, CQelCoord2D(1, 0), b}, {a, CQelCoord2D(1, 0.5), b}, {a, CQelCoord2D(1, -0.2), b}},
         true, -0.2},
        {"ends within the point tolerance", {{CQelCoord2D(1e-5, 0), CQelCoord2D(1, -0.1), CQelCoord2D(2, 1e-5)}}, true,
         -0.1},
    };
    for (const Case& k : cases) {
        CSphereBlkDataArrayNew builder;
        builder.m_ExpandLine.assign(k.lines.begin(), k.lines.end());
        CQelCoord2D p[3] = {a, b, c};
        EXPECT_EQ(builder.Expand(&p[0], &p[1], &p[2]), k.moved) << k.what;
        if (k.moved) {
            EXPECT_NEAR(p[0].m_y, k.y, 1e-12) << k.what;
            EXPECT_NEAR(p[1].m_y, k.y, 1e-12) << k.what;
        } else {
            EXPECT_TRUE(p[0].m_x == 0 && p[0].m_y == 0 && p[1].m_x == 2 && p[1].m_y == 0) << k.what;
        }
    }
}

TEST(SphereBlkMerge, ExpandReportsACornerOnTheWrongSide)
{
    qel::ScopedThrowingAsserts asserts;
    const CSphereBlkDataArrayNew builder = WithLines({{CQelCoord2D(0, 0), CQelCoord2D(1, -0.1), CQelCoord2D(2, 0)}});
    CQelCoord2D p[3] = {CQelCoord2D(0, 0), CQelCoord2D(2, 0), CQelCoord2D(1, -0.5)};
    EXPECT_THROW(builder.Expand(&p[0], &p[1], &p[2]), qel::AssertionError);
}

// The chord of a covered outline moved out parallel through the middle
// point, its ends on the rays through the old ones; past the horizon the
// outline runs along it from where the moved chord meets it.
TEST(SphereBlkMerge, WidenOutlinesMovesTheChordItself)
{
    struct Case {
        const char* what;
        double topA0, topA1, middle; // elevations of the chord's ends and of the middle point
    };
    const Case cases[] = {{"inside the chart", 0.3, 0.5, 0.38}, {"past the horizon", 0.02, 0.3, 0.1}};
    for (const Case& k : cases) {
        // A wall's top from azimuth 0.2 down to 0 over the horizon.
        Blocks blocks{Block({{0, 0}, {0.2, 0}, {0.2, k.topA1}, {0, k.topA0}})};
        const CSphereCoordD2D beg = AnglePt(0.2, k.topA1), mid = AnglePt(0.1, k.middle), end = AnglePt(0, k.topA0);
        CSphereBlkDataArrayNew builder = WithLines({{beg.m_XY, mid.m_XY, end.m_XY}});
        builder.WidenOutlines(blocks, 0);
        ASSERT_EQ(blocks.size(), 1u) << k.what;
        const CSphereCoordD2DArray& pt = blocks[0].m_pt;
        const double ux = end.m_XY.m_x - beg.m_XY.m_x, uy = end.m_XY.m_y - beg.m_XY.m_y;
        // Off the line through the middle point along the chord.
        auto off = [&](const CSphereCoordD2D& p) {
            return ((p.m_XY.m_x - mid.m_XY.m_x) * uy - (p.m_XY.m_y - mid.m_XY.m_y) * ux) / std::hypot(ux, uy);
        };
        int moved = 0, horizon = 0;
        for (const CSphereCoordD2D& p : pt) {
            EXPECT_LE(std::hypot(p.m_XY.m_x, p.m_XY.m_y), 1 + 1e-12) << k.what;
            EXPECT_GE(p.m_AE, 0) << k.what;
            if (p.m_AE > 1e-9 && std::fabs(off(p)) < 1e-12) ++moved;
            if (p.m_AE == 0 && p.m_AD > 1e-9 && p.m_AD < 0.2 - 1e-9) {
                EXPECT_NEAR(off(p), 0, 1e-12) << k.what << ": where the moved chord meets the horizon";
                ++horizon;
            }
        }
        EXPECT_EQ(moved, 2) << k.what;
        EXPECT_EQ(horizon, k.topA0 < 0.1 ? 1 : 0) << k.what;
        EXPECT_EQ(blocks[0].m_area, blocks[0].CalcArea()) << k.what;
        // Moved toward the horizon: less of the chart covered.
        EXPECT_LT(blocks[0].m_area, Block({{0, 0}, {0.2, 0}, {0.2, k.topA1}, {0, k.topA0}}).m_area) << k.what;
    }
}

// A top bulges out of the chart centre past its chord and an underside
// bulges away from the cover: wall mode 0 moves a chord only into the cover
// and mode 1 only out of it. A middle point the other way marks a chord
// that the union ended on another block; it stays where it is.
TEST(SphereBlkMerge, WidenOutlinesMovesAChordOnlyItsModesWay)
{
    const CSphereRatioBlockParam plain = Block({{0, 0}, {0.2, 0}, {0.2, 0.5}, {0, 0.3}});
    const CSphereCoordD2D beg = AnglePt(0.2, 0.5), end = AnglePt(0, 0.3);
    struct Case {
        double middle;
        int mode;
        int change; // -1 less cover, 0 unmoved, +1 more
    };
    // The chord's own middle stands at about 0.42 there.
    const Case cases[] = {{0.38, 0, -1}, {0.38, 1, 0}, {0.45, 0, 0}, {0.45, 1, 1}};
    for (const Case& k : cases) {
        Blocks blocks{plain};
        CSphereBlkDataArrayNew builder = WithLines({{beg.m_XY, AnglePt(0.1, k.middle).m_XY, end.m_XY}});
        builder.WidenOutlines(blocks, k.mode);
        ASSERT_EQ(blocks.size(), 1u);
        const double moved = blocks[0].CalcArea() - plain.CalcArea();
        const std::string what = "middle " + std::to_string(k.middle) + ", mode " + std::to_string(k.mode);
        if (k.change == 0) EXPECT_EQ(blocks[0].m_pt.size(), plain.m_pt.size()) << what;
        else EXPECT_GT(moved * k.change, 1e-6) << what;
    }
}

// ---- triangle split

double TriangleArea(const CSphereRatioBlockParam& b)
{
    double sum = 0;
    for (const CSphereTriangleData& t : b.m_Triangle) {
        double base = 0, height = 0, area = 0;
        t.GetTriangleData(-1, &base, &height, &area);
        sum += area;
    }
    return sum;
}

TEST(SphereBlkMerge, CreateSansyaSplitsEveryBlockWithArea)
{
    CSphereBlkDataArrayNew builder;
    Blocks none;
    EXPECT_EQ(builder.CreateSansya(-1, none), 0);

    Blocks blocks{Block(Rect(0, 0.1, 0.6, 1.0)), Block(Rect(0.7, 0.1, 0.9, 0.5)), Block(Rect(1.0, 0.1, 1.2, 0.5))};
    blocks[1].m_area = 1e-9;
    blocks[1].m_Triangle.resize(2);
    ASSERT_EQ(builder.CreateSansya(-1, blocks), 0);
    EXPECT_TRUE(blocks[1].m_Triangle.empty()) << "a block of no area gets no triangles";
    for (std::size_t i : {0u, 2u}) {
        ASSERT_FALSE(blocks[i].m_Triangle.empty());
        EXPECT_NEAR(TriangleArea(blocks[i]), blocks[i].m_area * kPi, 1e-9);
    }

    // A block the triangulator refuses (a self-crossing outline) stops the
    // walk: it keeps no triangles and the blocks after it are not visited.
    Blocks stop{Block(Rect(0, 0.1, 0.6, 1.0)), ChartBlock({{0.1, 0.1}, {0.5, 0.5}, {0.5, 0.1}, {0.1, 0.5}}),
                Block(Rect(0.7, 0.1, 0.9, 0.5))};
    stop[1].m_area = 0.1;
    stop[2].m_Triangle.resize(1);
    EXPECT_EQ(builder.CreateSansya(-1, stop), 5);
    EXPECT_FALSE(stop[0].m_Triangle.empty());
    EXPECT_TRUE(stop[1].m_Triangle.empty());
    EXPECT_EQ(stop[2].m_Triangle.size(), 1u);
}

TEST(SphereBlkMerge, CreateSansyaWidensAlongTheExpandLines)
{
    // One triangle, counter-clockwise on the chart, whose first side runs
    // along an expand line bulging out below it.
    Blocks blocks{ChartBlock({{0.1, 0.1}, {0.5, 0.1}, {0.3, 0.2}})};
    CSphereBlkDataArrayNew builder =
        WithLines({{CQelCoord2D(0.1, 0.1), CQelCoord2D(0.3, 0.08), CQelCoord2D(0.5, 0.1)}});
    ASSERT_EQ(builder.CreateSansya(-1, blocks), 0);
    ASSERT_EQ(blocks[0].m_Triangle.size(), 1u);
    const CSphereTriangleData& t = blocks[0].m_Triangle[0];
    double base = 0, height = 0, area = 0;
    t.GetTriangleData(-1, &base, &height, &area);
    // The side moved 0.02 down; its ends slid along the other sides.
    EXPECT_NEAR(height, 0.12, 1e-12);
    EXPECT_NEAR(base, 0.48, 1e-12);
    EXPECT_NEAR(t.m_Foot.m_y, 0.08, 1e-12);

    // Without the line the triangle stays as cut.
    Blocks plain{ChartBlock({{0.1, 0.1}, {0.5, 0.1}, {0.3, 0.2}})};
    ASSERT_EQ(CSphereBlkDataArrayNew().CreateSansya(-1, plain), 0);
    plain[0].m_Triangle[0].GetTriangleData(-1, &base, &height, &area);
    EXPECT_NEAR(area, 0.02, 1e-12);
}

} // namespace
