/*
 * Tests how CQelAreaToWall gathers the outline edges of areas into wall lines (m_Line) and wall
 * arcs (m_Arc). An edge added by AddLine or AddArc that runs along a stored one in the opposite
 * sense marks the common stretch as shared, and the leftover stretches of both are kept as
 * unshared pieces in their own direction. An overlap in the same sense cuts pieces but marks
 * nothing. AddLine2 and AddArc2 only mark and cut stored pieces, and never store the edge.
 * Equality and collinearity go by the tolerance m_Eval, 1e-5 by default, and arcs are split where
 * they pass the direction (-1, 0) from their centre.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "library/core/QelAssert.hpp"
#include "library/walls/QelAreaToWall.hpp"

namespace {

using P = CQelCoord2D;

// Pairs each vertex with the one before it, the index wrapping so the first edge runs from the
// last vertex to the first; the vertex order fixes each edge's direction.
void AddOutline(CQelAreaToWall& w, const std::vector<P>& outline)
{
    for (size_t i = 0; i < outline.size(); ++i)
        w.AddLine(outline[(i + outline.size() - 1) % outline.size()], outline[i]);
}

// Counter-clockwise from the lower-left corner, so two neighbouring squares run their common side
// in opposite directions.
std::vector<P> Square(double x, double y, double size = 1.0)
{
    return {P(x, y), P(x + size, y), P(x + size, y + size), P(x, y + size)};
}

// A match needs both ends in order, within IsNearlyEqual, and the same shared flag, so direction
// is checked too.
bool Has(const CQelWallLineArray& lines, P b, P e, bool shared)
{
    for (const CQelWallLine& l : lines)
        if (l.m_Beg.IsNearlyEqual(b) && l.m_End.IsNearlyEqual(e) && l.m_bShared == shared) return true;
    return false;
}

TEST(QelAreaToWall, ToleranceAndShortEdges)
{
    CQelAreaToWall w;
    EXPECT_EQ(w.m_Eval, 1e-5);
    // fcmp treats values within 1e-5 of zero, 1e-5 itself included, as 0.
    EXPECT_EQ(w.fcmp(1e-5), 0);
    EXPECT_EQ(w.fcmp(-2e-5), -1);
    // A point 1e-5 off in each coordinate, about 1.41e-5 away, still counts as equal.
    EXPECT_TRUE(w.IsEqual(P(0, 0), P(1e-5, -1e-5)));
    // An edge shorter than the tolerance is not stored.
    w.AddLine(P(0, 0), P(1e-6, 0));
    EXPECT_TRUE(w.m_Line.empty());
    w.AddLine(P(0, 0), P(1, 0));
    EXPECT_EQ(w.m_Line.size(), 1u);
}

TEST(QelAreaToWall, TwoTouchingSquaresShareTheirCommonSideOnce)
{
    CQelAreaToWall w;
    AddOutline(w, Square(0, 0));
    AddOutline(w, Square(1, 0));
    // Four sides each, less the common side at x = 1 stored once: 7.
    ASSERT_EQ(w.m_Line.size(), 7u);
    // In the direction of the square added first.
    EXPECT_TRUE(Has(w.m_Line, P(1, 0), P(1, 1), true));
    EXPECT_TRUE(Has(w.m_Line, P(0, 1), P(0, 0), false));
    EXPECT_TRUE(Has(w.m_Line, P(0, 0), P(1, 0), false));
    EXPECT_TRUE(Has(w.m_Line, P(1, 1), P(0, 1), false));
    EXPECT_TRUE(Has(w.m_Line, P(1, 0), P(2, 0), false));
    EXPECT_TRUE(Has(w.m_Line, P(2, 0), P(2, 1), false));
    EXPECT_TRUE(Has(w.m_Line, P(2, 1), P(1, 1), false));
}

TEST(QelAreaToWall, SameSquareTwiceIsStoredOnceUnshared)
{
    CQelAreaToWall w;
    AddOutline(w, Square(0, 0));
    AddOutline(w, Square(0, 0));
    // Same direction marks nothing, and the duplicate adds no line.
    ASSERT_EQ(w.m_Line.size(), 4u);
    for (const CQelWallLine& l : w.m_Line) EXPECT_FALSE(l.m_bShared);
}

// A stored segment (0,0)->(2,0) and a second edge, by the overlap cases.
struct OverlapCase {
    const char* name;
    P a, b;
    // Each stored piece by its ends, in order, and its shared flag.
    std::vector<std::pair<std::pair<P, P>, bool>> expected;
};

TEST(QelAreaToWall, OverlapCasesKeepEachPieceInItsOwnDirection)
{
    // Against (0,0)-(2,0): C lies inside, A runs past the end at 2, B covers it beyond both ends,
    // D runs past the start at 0. An opposite overlap keeps the common part once as shared, in the
    // stored direction except for C, where it takes the new edge's; a same-direction overlap only
    // cuts at the ends.
    const std::vector<OverlapCase> cases = {
        {"C opposite", P(1.5, 0), P(0.5, 0),
         {{{P(1.5, 0), P(0.5, 0)}, true}, {{P(0, 0), P(0.5, 0)}, false}, {{P(1.5, 0), P(2, 0)}, false}}},
        {"C same", P(0.5, 0), P(1.5, 0),
         {{{P(0, 0), P(0.5, 0)}, false}, {{P(0.5, 0), P(1.5, 0)}, false}, {{P(1.5, 0), P(2, 0)}, false}}},
        {"A opposite", P(3, 0), P(1, 0),
         {{{P(0, 0), P(1, 0)}, false}, {{P(1, 0), P(2, 0)}, true}, {{P(3, 0), P(2, 0)}, false}}},
        {"A same", P(1, 0), P(3, 0),
         {{{P(0, 0), P(1, 0)}, false}, {{P(1, 0), P(2, 0)}, false}, {{P(2, 0), P(3, 0)}, false}}},
        {"B opposite", P(3, 0), P(-1, 0),
         {{{P(0, 0), P(2, 0)}, true}, {{P(3, 0), P(2, 0)}, false}, {{P(0, 0), P(-1, 0)}, false}}},
        {"B same", P(-1, 0), P(3, 0),
         {{{P(0, 0), P(2, 0)}, false}, {{P(-1, 0), P(0, 0)}, false}, {{P(2, 0), P(3, 0)}, false}}},
        {"D opposite", P(1, 0), P(-1, 0),
         {{{P(0, 0), P(1, 0)}, true}, {{P(0, 0), P(-1, 0)}, false}, {{P(1, 0), P(2, 0)}, false}}},
        {"D same", P(-1, 0), P(1, 0),
         {{{P(0, 0), P(1, 0)}, false}, {{P(-1, 0), P(0, 0)}, false}, {{P(1, 0), P(2, 0)}, false}}},
        {"exact opposite", P(2, 0), P(0, 0), {{{P(0, 0), P(2, 0)}, true}}},
        {"end to end", P(2, 0), P(3, 0), {{{P(0, 0), P(2, 0)}, false}, {{P(2, 0), P(3, 0)}, false}}},
    };
    for (const OverlapCase& c : cases) {
        SCOPED_TRACE(c.name);
        CQelAreaToWall w;
        w.AddLine(P(0, 0), P(2, 0));
        w.AddLine(c.a, c.b);
        ASSERT_EQ(w.m_Line.size(), c.expected.size());
        for (const auto& [ends, shared] : c.expected) EXPECT_TRUE(Has(w.m_Line, ends.first, ends.second, shared));
    }
}

TEST(QelAreaToWall, NearlyCollinearNeedsTheTolerance)
{
    CQelAreaToWall w;
    // The lines lie 2e-5 apart, twice the default tolerance, so they stay separate; with 1e-4 they
    // count as one line run both ways.
    w.AddLine(P(0, 2e-5), P(2, 2e-5));
    w.AddLine(P(2, 0), P(0, 0));
    EXPECT_EQ(w.m_Line.size(), 2u);

    CQelAreaToWall wide;
    wide.SetEval(1e-4);
    wide.AddLine(P(0, 2e-5), P(2, 2e-5));
    wide.AddLine(P(2, 0), P(0, 0));
    ASSERT_EQ(wide.m_Line.size(), 1u);
    EXPECT_TRUE(wide.m_Line[0].m_bShared);
}

TEST(QelAreaToWall, EndsWithinTheToleranceMakeNoPiece)
{
    CQelAreaToWall w;
    w.AddLine(P(0, 0), P(2, 0));
    // Ends 5e-6 past the stored ends fall within the tolerance: no slivers, and the stored start
    // stays (0,0).
    w.AddLine(P(2 + 5e-6, 0), P(-5e-6, 0));
    ASSERT_EQ(w.m_Line.size(), 1u);
    EXPECT_TRUE(w.m_Line[0].m_bShared);
    EXPECT_EQ(w.m_Line[0].m_Beg, P(0, 0));
}

TEST(QelAreaToWall, AddLine2MarksOnlyTheFirstCoveredSegment)
{
    CQelAreaToWall w;
    w.AddLine(P(0, 0), P(1, 0));
    w.AddLine(P(1, 0), P(2, 0));
    // The edge covers both stored segments, yet only the first is marked, and the edge itself is
    // not stored.
    w.AddLine2(P(-1, 0), P(3, 0));
    ASSERT_EQ(w.m_Line.size(), 2u);
    EXPECT_TRUE(w.m_Line[0].m_bShared);
    EXPECT_FALSE(w.m_Line[1].m_bShared);

    // An edge along nothing stored changes nothing.
    w.AddLine2(P(0, 5), P(1, 5));
    EXPECT_EQ(w.m_Line.size(), 2u);
}

TEST(QelAreaToWall, AddLine2CutsTheCoveredSegmentAtTheEdgeEnds)
{
    CQelAreaToWall w;
    w.AddLine(P(0, 0), P(4, 0));
    w.AddLine2(P(3, 0), P(1, 0));
    ASSERT_EQ(w.m_Line.size(), 3u);
    // The shared piece takes the AddLine2 edge's direction, 3 to 1.
    EXPECT_TRUE(Has(w.m_Line, P(3, 0), P(1, 0), true));
    EXPECT_TRUE(Has(w.m_Line, P(0, 0), P(1, 0), false));
    EXPECT_TRUE(Has(w.m_Line, P(3, 0), P(4, 0), false));
}

TEST(QelAreaToWall, AddPointSplitsStrictlyInside)
{
    CQelAreaToWall w;
    w.AddLine(P(0, 0), P(2, 0));
    w.AddLine(P(5, 5), P(6, 5));
    w.m_Line[0].m_bShared = true;
    // A point on an end splits nothing.
    w.AddPoint(P(2, 0));
    EXPECT_EQ(w.m_Line.size(), 2u);
    // The first piece keeps slot 0, the second goes right after it with the shared flag copied,
    // and later lines move back one.
    w.AddPoint(P(1, 0));
    ASSERT_EQ(w.m_Line.size(), 3u);
    EXPECT_EQ(w.m_Line[0].m_End, P(1, 0));
    EXPECT_EQ(w.m_Line[1].m_Beg, P(1, 0));
    EXPECT_EQ(w.m_Line[1].m_End, P(2, 0));
    EXPECT_TRUE(w.m_Line[1].m_bShared);
    EXPECT_EQ(w.m_Line[2].m_Beg, P(5, 5));
}

TEST(QelAreaToWall, SearchAndClear)
{
    CQelAreaToWall w;
    // Search finds a stored line in either direction and gives nullptr when nothing matches.
    EXPECT_EQ(w.Search(P(0, 0), P(1, 0)), nullptr);
    w.AddLine(P(0, 0), P(1, 0));
    w.AddLine(P(1, 0), P(1, 1));
    EXPECT_EQ(w.Search(P(1, 1), P(1, 0)), &w.m_Line[1]);
    EXPECT_EQ(w.Search(P(0, 0), P(1, 0)), &w.m_Line[0]);
    w.AddArc(P(1, 0), P(0, 1), P(0, 0), true);
    // Clear empties the lines only; the arc stays.
    w.Clear();
    EXPECT_TRUE(w.m_Line.empty());
    EXPECT_EQ(w.m_Arc.size(), 1u);
}

// Random unions of grid cells: the unshared stretches are the union's
// boundary, the shared ones the inner sides between two filled cells.
TEST(QelAreaToWall, GridCellUnionsGiveBoundaryAndInnerSides)
{
    // A fixed seed makes rounds repeatable; cells of 0.7 give coordinates that are not whole
    // numbers, and the shuffled order checks that the result does not depend on the order of
    // adding.
    std::mt19937 rng(7);
    for (int round = 0; round < 40; ++round) {
        const int n = 5;
        std::set<std::pair<int, int>> cells;
        std::bernoulli_distribution fill(0.45);
        std::vector<std::pair<int, int>> order;
        for (int x = 0; x < n; ++x)
            for (int y = 0; y < n; ++y)
                if (fill(rng)) order.emplace_back(x, y);
        std::shuffle(order.begin(), order.end(), rng);
        CQelAreaToWall w;
        for (auto [x, y] : order) {
            cells.insert({x, y});
            AddOutline(w, Square(x * 0.7, y * 0.7, 0.7));
        }
        int inner = 0, boundary = 0;
        for (auto [x, y] : cells) {
            const std::pair<int, int> nb[] = {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}};
            // Each inner side is seen from both its cells, hence inner / 2 below; a missing
            // neighbour means a boundary side.
            for (auto q : nb) (cells.count(q) ? inner : boundary)++;
        }
        double shared = 0, unshared = 0;
        for (const CQelWallLine& l : w.m_Line) (l.m_bShared ? shared : unshared) += l.m_Beg.GetLength(l.m_End);
        EXPECT_NEAR(unshared, boundary * 0.7, 1e-9);
        EXPECT_NEAR(shared, inner / 2 * 0.7, 1e-9);
    }
}

// ---- arcs

constexpr double kPi = 3.14159265358979323846;

// The point at deg degrees on the circle of radius r around c.
P Polar(double deg, double r = 1.0, P c = P(0, 0))
{
    return P(c.m_x + r * std::cos(deg * kPi / 180), c.m_y + r * std::sin(deg * kPi / 180));
}

double Deg(const CQelWallArc& a, bool beg)
{
    return (beg ? a.GetBegAng() : a.GetEndAng()) * 180 / kPi;
}

TEST(QelAreaToWallArc, OppositeHalfCirclesAreOneSharedArc)
{
    CQelAreaToWall w;
    // The upper half circle counter-clockwise, then the same path clockwise: one shared arc that
    // keeps the first sense.
    w.AddArc(P(1, 0), P(-1, 0), P(0, 0), true);
    w.AddArc(P(-1, 0), P(1, 0), P(0, 0), false);
    ASSERT_EQ(w.m_Arc.size(), 1u);
    EXPECT_TRUE(w.m_Arc[0].m_bShared);
    EXPECT_TRUE(w.m_Arc[0].m_bCCW);

    CQelAreaToWall same;
    same.AddArc(P(1, 0), P(-1, 0), P(0, 0), true);
    same.AddArc(P(1, 0), P(-1, 0), P(0, 0), true);
    ASSERT_EQ(same.m_Arc.size(), 1u);
    EXPECT_FALSE(same.m_Arc[0].m_bShared);
}

TEST(QelAreaToWallArc, ArcsThroughTheCutAreSplit)
{
    CQelAreaToWall w;
    // Counter-clockwise from 135 to -135 degrees passes the direction (-1, 0) and is split there.
    w.AddArc(Polar(135), Polar(-135), P(0, 0), true);
    ASSERT_EQ(w.m_Arc.size(), 2u);
    EXPECT_EQ(w.m_Arc[0].m_End, P(-1, 0));
    EXPECT_EQ(w.m_Arc[1].m_Beg, P(-1, 0));

    CQelAreaToWall whole;
    // The lower half starts on that direction: one arc from -180 to 0 degrees.
    whole.AddArc(P(-1, 0), P(1, 0), P(0, 0), true);
    ASSERT_EQ(whole.m_Arc.size(), 1u);
    EXPECT_DOUBLE_EQ(Deg(whole.m_Arc[0], true), -180);
    EXPECT_DOUBLE_EQ(Deg(whole.m_Arc[0], false), 0);
}

TEST(QelAreaToWallArc, OffsetCentresAreNeverCompared)
{
    CQelAreaToWall w;
    w.AddArc(P(1, 0), P(0, 1), P(0, 0), true);
    // Centres 0.002 apart: the arcs stay apart and neither is shared.
    w.AddArc(P(0.002, 1), P(1.002, 0), P(0.002, 0), false);
    EXPECT_EQ(w.m_Arc.size(), 2u);
    for (const CQelWallArc& a : w.m_Arc) EXPECT_FALSE(a.m_bShared);
}

TEST(QelAreaToWallArc, ShorterOppositeArcInsideSplitsTheStoredOne)
{
    CQelAreaToWall w;
    w.AddArc(Polar(0), Polar(90), P(0, 0), true);
    // A clockwise 60 to 30 inside the stored 0 to 90: the stored arc keeps 0 to 30, the shared
    // middle takes the new arc's clockwise sense, and 60 to 90 follows.
    w.AddArc(Polar(60), Polar(30), P(0, 0), false);
    ASSERT_EQ(w.m_Arc.size(), 3u);
    EXPECT_NEAR(Deg(w.m_Arc[0], true), 0, 1e-9);
    EXPECT_NEAR(Deg(w.m_Arc[0], false), 30, 1e-9);
    EXPECT_FALSE(w.m_Arc[0].m_bShared);
    EXPECT_NEAR(Deg(w.m_Arc[1], true), 60, 1e-9);
    EXPECT_NEAR(Deg(w.m_Arc[1], false), 30, 1e-9);
    EXPECT_TRUE(w.m_Arc[1].m_bShared);
    EXPECT_FALSE(w.m_Arc[1].m_bCCW);
    EXPECT_NEAR(Deg(w.m_Arc[2], true), 60, 1e-9);
    EXPECT_NEAR(Deg(w.m_Arc[2], false), 90, 1e-9);
    EXPECT_FALSE(w.m_Arc[2].m_bShared);
}

TEST(QelAreaToWallArc, OverlapFromAboveKeepsTheCommonPartInTheStoredArc)
{
    CQelAreaToWall w;
    w.AddArc(Polar(0), Polar(90), P(0, 0), true);
    // The clockwise 135 to 45 meets the stored 0 to 90 on 45 to 90; that part stays in slot 0 as
    // the stored counter-clockwise arc, and the stored rest 0 to 45 and the new leftover 135 to
    // 90, clockwise, are appended.
    w.AddArc(Polar(135), Polar(45), P(0, 0), false);
    ASSERT_EQ(w.m_Arc.size(), 3u);
    const CQelWallArc& kept = w.m_Arc[0];
    EXPECT_NEAR(Deg(kept, true), 45, 1e-9);
    EXPECT_NEAR(Deg(kept, false), 90, 1e-9);
    EXPECT_TRUE(kept.m_bShared && kept.m_bCCW);
    EXPECT_NEAR(Deg(w.m_Arc[1], true), 0, 1e-9);
    EXPECT_NEAR(Deg(w.m_Arc[1], false), 45, 1e-9);
    EXPECT_TRUE(w.m_Arc[1].m_bCCW && !w.m_Arc[1].m_bShared);
    EXPECT_NEAR(Deg(w.m_Arc[2], true), 135, 1e-9);
    EXPECT_NEAR(Deg(w.m_Arc[2], false), 90, 1e-9);
    EXPECT_TRUE(!w.m_Arc[2].m_bCCW && !w.m_Arc[2].m_bShared);
}

TEST(QelAreaToWallArc, AddArc2MarksWithoutStoring)
{
    CQelAreaToWall w;
    w.AddArc2(Polar(0), Polar(90), P(0, 0), true);
    EXPECT_TRUE(w.m_Arc.empty());
    w.AddArc(Polar(0), Polar(45), P(0, 0), true);
    w.AddArc(Polar(45), Polar(90), P(0, 0), true);
    // Covering both stored arcs, it marks only the first.
    w.AddArc2(Polar(-10), Polar(100), P(0, 0), true);
    ASSERT_EQ(w.m_Arc.size(), 2u);
    EXPECT_TRUE(w.m_Arc[0].m_bShared);
    EXPECT_FALSE(w.m_Arc[1].m_bShared);

    // Clockwise cuts the stored arc at its ends.
    CQelAreaToWall cut;
    cut.AddArc(Polar(0), Polar(90), P(0, 0), true);
    // Unlike AddLine2, the shared piece keeps the stored arc's sense, 30 to 60, in slot 0.
    cut.AddArc2(Polar(60), Polar(30), P(0, 0), false);
    ASSERT_EQ(cut.m_Arc.size(), 3u);
    EXPECT_NEAR(Deg(cut.m_Arc[0], true), 30, 1e-9);
    EXPECT_NEAR(Deg(cut.m_Arc[0], false), 60, 1e-9);
    EXPECT_TRUE(cut.m_Arc[0].m_bShared);
    EXPECT_FALSE(cut.m_Arc[1].m_bShared || cut.m_Arc[2].m_bShared);
}

TEST(QelAreaToWallArc, CheckAngleAssertsOnArcsThroughTheCut)
{
    qel::ScopedThrowingAsserts asserts;
    CQelAreaToWall w;
    CQelWallArc quarter(Polar(0), Polar(90), P(0, 0), true, false);
    EXPECT_NO_THROW(w.CheckAngle(&quarter));
    CQelWallArc through(Polar(135), Polar(-135), P(0, 0), true, false);
    // Both senses that sweep through 180 degrees assert; an arc that starts on the cut does not.
    EXPECT_THROW(w.CheckAngle(&through), qel::AssertionError);
    CQelWallArc cw(Polar(-135), Polar(135), P(0, 0), false, false);
    EXPECT_THROW(w.CheckAngle(&cw), qel::AssertionError);
    CQelWallArc fromCut(P(-1, 0), Polar(-90), P(0, 0), true, false);
    EXPECT_NO_THROW(w.CheckAngle(&fromCut));
}

TEST(QelAreaToWallArc, IsEqualAngle)
{
    CQelAreaToWall w;
    CQelWallArc flat(Polar(30), Polar(30 + 1e-4), P(0, 0), true, false);
    // A sweep of 1e-4 degrees counts as none, 1 degree does not; both ends on the cut count as
    // equal.
    EXPECT_TRUE(w.IsEqualAngle(&flat));
    CQelWallArc open(Polar(30), Polar(31), P(0, 0), true, false);
    EXPECT_FALSE(w.IsEqualAngle(&open));
    CQelWallArc atCut(P(-1, 0), P(-1, 0), P(0, 0), true, false);
    EXPECT_TRUE(w.IsEqualAngle(&atCut));
}

TEST(QelAreaToWallArc, ArcGetOrigo)
{
    CQelAreaToWall w;
    const P p1(1, 0), p2(-1, 0);
    P o;
    // The chord of 2 from (1, 0) to (-1, 0) with a sweep of pi/2 gives radius sqrt(2) and centre
    // (0, -1), left of the chord's direction; a sweep of pi puts the centre on the chord's middle.
    EXPECT_TRUE(w.ArcGetOrigo(&p1, &p2, kPi / 2, &o));
    EXPECT_NEAR(o.m_x, 0, 1e-12);
    EXPECT_NEAR(o.m_y, -1, 1e-12);
    EXPECT_TRUE(w.ArcGetOrigo(&p1, &p2, kPi, &o));
    EXPECT_EQ(o, P(0, 0));
    o = P(5, 5);
    // A zero sweep fails and sets the centre to (0, 0).
    EXPECT_FALSE(w.ArcGetOrigo(&p1, &p2, 0, &o));
    EXPECT_EQ(o, P(0, 0));
    // A small positive sweep puts the centre left of p1->p2.
    const P q1(0, 0), q2(1, 0);
    EXPECT_TRUE(w.ArcGetOrigo(&q1, &q2, 0.5, &o));
    EXPECT_GT(o.m_y, 0);
}

} // namespace
