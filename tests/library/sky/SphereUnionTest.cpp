// The outline union of one check point: crossings, shared and hidden edges,
// chains, rebuilds, registration of outline polygons and expand lines.
#include "library/core/QelAssert.hpp"
#include "library/sky/SphereBlkDataNew.hpp"
#include "SphereUnionTestUtil.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <utility>
#include <vector>

namespace {

// π, taken as the angle of the point (-1, 0); AngleArea scales each block's CalcAreaAngle by it.
const double kPi = std::atan2(0.0, -1.0);

using Corners = std::vector<std::pair<double, double>>;

// Builds one face on the shared pool: each corner is added to b.m_PolyCoord and the face stores
// the index Add returns for it, with type passed on as the point type.
void AddFace(CSphereBlkDataArrayNew& b, const Corners& corners, int type = 1)
{
    CSpherePolyArea face;
    // Start must come before any AddIdx; it binds the face to this pool, and CopyHasItsOwnPool
    // checks through m_pPolyCoord that a copy's faces point at the copy's own pool.
    face.Start(&b.m_PolyCoord);
    for (auto [x, y] : corners) face.AddIdx(b.m_PolyCoord.Add(AnglePt(x, y, type)));
    b.m_PolyArea.push_back(face);
}

// Corners run counter-clockwise in a plane with y upward: lower left, lower right, upper right,
// upper left; reversing them gives the clockwise face used below.
Corners Square(double x0, double y0, double x1, double y1)
{
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

// The m_Flag of every entry in face order; the tests read 0 as an edge kept on the outline, -2 as
// an edge shared with another face and -1 as an edge lying inside another face.
std::vector<int> Flags(const CSpherePolyArea& face)
{
    std::vector<int> r;
    for (const CSpherePolyAreaFlag& e : face) r.push_back(e.m_Flag);
    return r;
}

// Sums CalcAreaAngle of each block's points times π; by the expectations below a 0.4 by 0.4 square
// of the angle plane gives 0.16, the same as its plain area.
double AngleArea(const std::vector<CSphereRatioBlockParam>& blocks)
{
    double sum = 0;
    for (const auto& b : blocks) sum += CSphereRatioBlockParam::CalcAreaAngle(b.m_pt) * kPi;
    return sum;
}

// With no faces CalcRatio still succeeds, sets a range of 0 and nothing else, and clears
// m_ExpandLine even though it held one line before the call.
TEST(SphereUnion, NoFaces)
{
    CSphereBlkDataArrayNew b;
    b.m_ExpandLine.emplace_back(CQelCoord2D(), CQelCoord2D(), CQelCoord2D());
    RecordingProgress progress;
    std::vector<CSphereRatioBlockParam> blocks;
    EXPECT_EQ(b.CalcRatio(&progress, 10, blocks), 0);
    EXPECT_EQ(progress.calls, std::vector<std::string>{"SetRange 0"});
    EXPECT_TRUE(blocks.empty());
    EXPECT_TRUE(b.m_ExpandLine.empty());
}

TEST(SphereUnion, OneFace)
{
    CSphereBlkDataArrayNew b;
    AddFace(b, Square(0.1, 0.2, 0.5, 0.6));
    RecordingProgress progress;
    std::vector<CSphereRatioBlockParam> blocks;
    ASSERT_EQ(b.CalcRatio(&progress, 10, blocks), 0);
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_NEAR(AngleArea(blocks), 0.16, 1e-12);
    EXPECT_GT(blocks[0].m_area, 0);
    // Range 5 for one face: each of the five passes reports one step per face, so two faces give
    // the range 10 seen in the cancel and branching tests.
    EXPECT_EQ(progress.range, 5);
    EXPECT_EQ(progress.pos, 5) << "one step per face in each of five passes";
    EXPECT_EQ(progress.texts.size(), 5u);
    // The last text marks the full range, 5 of 5 steps.
    EXPECT_EQ(progress.texts.back(), " 100.0% ");
}

TEST(SphereUnion, SharedEdgeIsDropped)
{
    CSphereBlkDataArrayNew b;
    AddFace(b, Square(0.1, 0.2, 0.5, 0.6));
    AddFace(b, Square(0.5, 0.2, 0.9, 0.6));
    // The first two passes are run by hand with no progress object, to see the flags they leave on
    // the faces.
    ASSERT_EQ(b.CalcCrossPoint(nullptr), 0);
    ASSERT_EQ(b.DeletePointInArea(nullptr), 0);
    // Entry 1 starts the right edge of the first face, entry 3 the left
    // edge of the second.
    EXPECT_EQ(Flags(b.m_PolyArea[0]), (std::vector<int>{0, -2, 0, 0}));
    EXPECT_EQ(Flags(b.m_PolyArea[1]), (std::vector<int>{0, 0, 0, -2}));

    // The full run works on its own two faces rather than the ones flagged above; two 0.4 by 0.4
    // squares side by side join into one block of 0.32.
    CSphereBlkDataArrayNew whole;
    AddFace(whole, Square(0.1, 0.2, 0.5, 0.6));
    AddFace(whole, Square(0.5, 0.2, 0.9, 0.6));
    std::vector<CSphereRatioBlockParam> blocks;
    ASSERT_EQ(whole.CalcRatio(nullptr, 10, blocks), 0);
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_NEAR(AngleArea(blocks), 0.32, 1e-12);
}

// The small square lies wholly inside the large one: all its edges get -1, none of the outer
// square's change, and the union is the outer 0.8 by 0.8 square, 0.64.
TEST(SphereUnion, InnerFaceIsHidden)
{
    CSphereBlkDataArrayNew b;
    AddFace(b, Square(0.1, 0.1, 0.9, 0.9));
    AddFace(b, Square(0.3, 0.3, 0.5, 0.5));
    std::vector<CSphereRatioBlockParam> blocks;
    ASSERT_EQ(b.CalcRatio(nullptr, 10, blocks), 0);
    EXPECT_EQ(Flags(b.m_PolyArea[1]), (std::vector<int>{-1, -1, -1, -1}));
    EXPECT_EQ(Flags(b.m_PolyArea[0]), (std::vector<int>{0, 0, 0, 0}));
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_NEAR(AngleArea(blocks), 0.64, 1e-12);
}

// Two identical faces give the area of one, 0.16, with the first face's edges all kept as 0.
TEST(SphereUnion, IdenticalAndClockwiseFaces)
{
    CSphereBlkDataArrayNew same;
    AddFace(same, Square(0.1, 0.2, 0.5, 0.6));
    AddFace(same, Square(0.1, 0.2, 0.5, 0.6));
    std::vector<CSphereRatioBlockParam> blocks;
    ASSERT_EQ(same.CalcRatio(nullptr, 10, blocks), 0);
    EXPECT_EQ(Flags(same.m_PolyArea[0]), (std::vector<int>{0, 0, 0, 0}));
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_NEAR(AngleArea(blocks), 0.16, 1e-12);

    CSphereBlkDataArrayNew turned;
    Corners cw = Square(0.1, 0.2, 0.5, 0.6);
    // Reversed, the first face runs clockwise; after CalcRatio its GetArea reads positive, and its
    // union with the offset square is 0.16 + 0.16 less the 0.2 by 0.2 overlap, 0.28.
    std::reverse(cw.begin(), cw.end());
    AddFace(turned, cw);
    AddFace(turned, Square(0.3, 0.4, 0.7, 0.8));
    std::vector<CSphereRatioBlockParam> twoBlocks;
    ASSERT_EQ(turned.CalcRatio(nullptr, 10, twoBlocks), 0);
    EXPECT_GT(turned.m_PolyArea[0].GetArea(), 0);
    ASSERT_EQ(twoBlocks.size(), 1u);
    EXPECT_NEAR(AngleArea(twoBlocks), 0.16 * 2 - 0.04, 1e-12);
}

TEST(SphereUnion, ProgressText)
{
    RecordingProgress progress;
    progress.range = 120;
    progress.pos = 37;
    // 37 of 120 is 30.83 percent, shown with one decimal and right-aligned as "  30.8% "; 120 of
    // 120 gives " 100.0% ", both 8 characters.
    CSphereBlkDataArrayNew::ShowStepText(&progress);
    progress.pos = 120;
    CSphereBlkDataArrayNew::ShowStepText(&progress);
    EXPECT_EQ(progress.texts, (std::vector<std::string>{"  30.8% ", " 100.0% "}));
    // Far beyond the range, or without one: a bounded text.
    for (auto [pos, range] : {std::pair{2000000000, 1}, {-2000000000, 3}, {5, 0}}) {
        // Huge positive or negative positions and a zero range must still give a text of at most 9
        // characters.
        progress.pos = pos;
        progress.range = range;
        CSphereBlkDataArrayNew::ShowStepText(&progress);
        EXPECT_LE(progress.texts.back().size(), 9u);
    }
}

// CheckAbort reports a cancel at its first, second or third call; each time CalcRatio returns 1,
// leaves the caller's one-element blocks as they were and builds no chains, after SetRange 10 for
// 5 passes of 2 faces.
TEST(SphereUnion, CancelInTheFirstPass)
{
    for (int at : {0, 1, 2}) {
        CSphereBlkDataArrayNew b;
        AddFace(b, Square(0.1, 0.2, 0.5, 0.6));
        AddFace(b, Square(0.3, 0.4, 0.7, 0.8));
        RecordingProgress progress;
        progress.cancelAtCheck = at;
        std::vector<CSphereRatioBlockParam> blocks(1);
        EXPECT_EQ(b.CalcRatio(&progress, 10, blocks), 1);
        EXPECT_EQ(blocks.size(), 1u);
        EXPECT_TRUE(b.m_LineArray.empty());
        EXPECT_EQ(progress.calls.front(), "SetRange 10");
    }
}

TEST(SphereUnion, BranchingChainsRebuildOnce)
{
    // Two squares that meet at one corner: their chains branch there, and
    // still do after the rebuild; but as many end there as start there, so
    // they join into one outline through that point twice, of both areas.
    CSphereBlkDataArrayNew b;
    AddFace(b, Square(0.1, 0.1, 0.3, 0.3));
    AddFace(b, Square(0.3, 0.3, 0.5, 0.5));
    RecordingProgress progress;
    std::vector<CSphereRatioBlockParam> blocks;
    EXPECT_EQ(b.CalcRatio(&progress, 10, blocks), 0);
    // Exactly one SetPos 0 follows the range, so the position is reset once, for the one rebuild
    // the chains get.
    EXPECT_EQ(progress.calls, (std::vector<std::string>{"SetRange 10", "SetPos 0"}));
    ASSERT_EQ(blocks.size(), 1u);
    double apart = 0;
    // The expected area is the sum of CalcArea for each square taken as its own block, since the
    // squares share only the corner (0.3, 0.3).
    for (const auto& square : {Square(0.1, 0.1, 0.3, 0.3), Square(0.3, 0.3, 0.5, 0.5)}) {
        CSphereRatioBlockParam one;
        for (auto [x, y] : square) one.m_pt.push_back(AnglePt(x, y));
        apart += one.CalcArea();
    }
    EXPECT_NEAR(blocks[0].CalcArea(), apart, 1e-12);
}

TEST(SphereUnion, OnlyChainsThatMeetAsManyAsLeaveArePinches)
{
    CSphereBlkDataArrayNew b;
    b.m_LineArray.push_back({0, 1, 2});
    b.m_LineArray.push_back({2, 3, 0});
    b.m_LineArray.push_back({4, 5, 4});
    // At point 2 one chain ends and one leaves, at 0 likewise, and {4, 5, 4} starts and ends at 4,
    // so every meeting point balances.
    EXPECT_TRUE(b.PinchesOnly());
    b.m_LineArray.push_back({2, 6});
    EXPECT_FALSE(b.PinchesOnly()); // one chain ends at 2, two leave it
}

TEST(SphereUnion, RegistrationOfChains)
{
    CSphereBlkDataArrayNew b;
    // The pool holds the 0.4 by 0.4 square's corners as indices 0 to 3 with no faces; m_ExpandLine
    // starts with one line whose begin x is 1, to see whether registration clears it.
    for (auto [x, y] : Corners{{0.1, 0.2}, {0.5, 0.2}, {0.5, 0.6}, {0.1, 0.6}}) b.m_PolyCoord.push_back(AnglePt(x, y));
    b.m_ExpandLine.emplace_back(CQelCoord2D(1, 1), CQelCoord2D(), CQelCoord2D());

    // An open chain: 6, the blocks of the closed chains before it stay.
    b.m_LineArray.push_back({0, 1, 2, 3, 0});
    b.m_LineArray.push_back({0, 1, 2});
    std::vector<CSphereRatioBlockParam> blocks;
    // RegistBlock returns 6 on reaching the open chain; the block of the closed chain before it is
    // kept and m_ExpandLine is left untouched, its begin x still 1.
    EXPECT_EQ(b.RegistBlock(10, blocks), 6);
    EXPECT_EQ(blocks.size(), 1u);
    ASSERT_EQ(b.m_ExpandLine.size(), 1u);
    EXPECT_EQ(b.m_ExpandLine[0].m_begPt.m_x, 1);

    // Two distinct points make no block; a closed chain empties the lines.
    b.m_LineArray.clear();
    // {0, 1, 0} closes but has only two distinct points, so no block is made, the result is 0 and
    // m_ExpandLine is cleared.
    b.m_LineArray.push_back({0, 1, 0});
    blocks.clear();
    EXPECT_EQ(b.RegistBlock(10, blocks), 0);
    EXPECT_TRUE(blocks.empty());
    EXPECT_TRUE(b.m_ExpandLine.empty());
}

// A triangle of the angle plane scaled to the given fraction of the disc.
std::vector<CSphereRatioBlockParam> Registered(double fraction)
{
    // CalcArea of a right triangle with legs d at (0.3, 0.5), its corners ordered
    // counter-clockwise or clockwise so that the sign of the area follows ccw.
    auto area = [](double d, bool ccw) {
        CSphereRatioBlockParam t;
        t.m_pt.push_back(AnglePt(0.3, 0.5));
        t.m_pt.push_back(ccw ? AnglePt(0.3 + d, 0.5) : AnglePt(0.3, 0.5 + d));
        t.m_pt.push_back(ccw ? AnglePt(0.3, 0.5 + d) : AnglePt(0.3 + d, 0.5));
        return t.CalcArea();
    };
    const bool ccw = fraction > 0;
    // Area grows with the square of d, so scaling the 1e-3 leg by the square root of fraction over
    // the 1e-3 triangle's area gives a triangle of about |fraction|; if that area were 5e-7, a
    // fraction of 2e-8 gives d = 1e-3 × 0.2 = 2e-4.
    const double d = 1e-3 * std::sqrt(std::fabs(fraction / area(1e-3, ccw)));
    CSphereBlkDataArrayNew b;
    b.m_PolyCoord.push_back(AnglePt(0.3, 0.5));
    b.m_PolyCoord.push_back(ccw ? AnglePt(0.3 + d, 0.5) : AnglePt(0.3, 0.5 + d));
    b.m_PolyCoord.push_back(ccw ? AnglePt(0.3, 0.5 + d) : AnglePt(0.3 + d, 0.5));
    b.m_LineArray.push_back({0, 1, 2, 0});
    std::vector<CSphereRatioBlockParam> blocks;
    // Step 0 leaves segments unbuilt; the return is 0 for the one closed chain even when its block
    // is dropped.
    EXPECT_EQ(b.RegistBlock(0, blocks), 0);
    return blocks;
}

TEST(SphereUnion, TinyOutlinesAreDropped)
{
    // A counter-clockwise triangle of 5e-9 is dropped, while a clockwise one of 2e-8 is kept with
    // its negative area.
    EXPECT_TRUE(Registered(5e-9).empty());
    const auto kept = Registered(-2e-8);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_NEAR(kept[0].m_area, -2e-8, 1e-10);
}

TEST(SphereUnion, SegmentsFollowTheStep)
{
    // One degree in radians; the four corners span 20 to 30 degrees in the first angle and 0 to
    // 0.4 in the second.
    const double d = kPi / 180;
    CSphereBlkDataArrayNew b;
    for (auto [deg, ae] : {std::pair{20.0, 0.0}, {30.0, 0.0}, {30.0, 0.4}, {20.0, 0.4}}) b.m_PolyCoord.push_back(AnglePt(deg * d, ae));
    b.m_LineArray.push_back({0, 1, 2, 3, 0});
    // One block already sits in the list with three segments, to see what later calls do to it.
    std::vector<CSphereRatioBlockParam> blocks(1);
    blocks[0].m_BowShape.resize(3);
    ASSERT_EQ(b.RegistBlock(0, blocks), 0);
    EXPECT_EQ(blocks[0].m_BowShape.size(), 3u) << "no step: segments left as they are";
    ASSERT_EQ(b.RegistBlock(10, blocks), 0);
    // Each call appended one block, so two calls after the prepared one give three.
    ASSERT_EQ(blocks.size(), 3u);
    EXPECT_TRUE(blocks[0].m_BowShape.empty()) << "rebuilt, also for earlier blocks";
    EXPECT_EQ(blocks[2].m_BowShape.size(), 1u);
}

// The top edge runs through five points whose types decide the line: boundary ends and a centre
// with type 0 or 1 between give a line, while boundary ends of type 0 or centres in the second and
// fourth places give none.
TEST(SphereUnion, ExpandLines)
{
    // Boundary, intermediate, centre, intermediate, boundary on the top.
    const struct {
        std::vector<int> types;
        std::size_t lines;
    } cases[] = {
        {{1, 0, 2, 0, 1, 1}, 1},
        {{1, 2, 0, 2, 1, 1}, 0},
        {{0, 0, 2, 0, 0, 0}, 0},
        {{1, 1, 2, 1, 1, 1}, 1},
    };
    for (const auto& c : cases) {
        CSphereBlkDataArrayNew b;
        const Corners pts{{0.1, 0.6}, {0.2, 0.6}, {0.3, 0.6}, {0.4, 0.6}, {0.5, 0.6}, {0.5, 0.2}};
        for (std::size_t i = 0; i < pts.size(); ++i) b.m_PolyCoord.push_back(AnglePt(pts[i].first, pts[i].second, c.types[i]));
        b.m_LineArray.push_back({0, 1, 2, 3, 4, 5, 0});
        b.m_LineArray.push_back({0, 1, 2}); // open: skipped
        const CSphereExpandLineArray lines = b.CreateExpandLine();
        ASSERT_EQ(lines.size(), c.lines);
        // Point positions are checked only for the first case: begin, middle and end x come from
        // points 0, 2 and 4.
        if (c.lines == 1 && c.types[1] == 0) {
            EXPECT_EQ(lines[0].m_begPt.m_x, b.m_PolyCoord[0].m_XY.m_x);
            EXPECT_EQ(lines[0].m_midPt.m_x, b.m_PolyCoord[2].m_XY.m_x);
            EXPECT_EQ(lines[0].m_endPt.m_x, b.m_PolyCoord[4].m_XY.m_x);
        }
    }
}

// The point 5e-7 above the bottom edge counts as on it and is inserted after entry 0; checking it
// again adds nothing, nor do the existing corner or a point beyond the face, so the face grows
// from 4 to 5 entries.
TEST(SphereUnion, CheckPoint)
{
    CSphereBlkDataArrayNew b;
    AddFace(b, Square(0.1, 0.2, 0.5, 0.6));
    const int inside = b.m_PolyCoord.Add(AnglePt(0.3, 0.2 + 5e-7));
    // Pool index of the second corner, (0.5, 0.2), as added by AddFace into the empty pool.
    const int corner = 1;
    const int beyond = b.m_PolyCoord.Add(AnglePt(0.7, 0.2));
    b.CheckPoint(inside);
    b.CheckPoint(inside);
    b.CheckPoint(corner);
    b.CheckPoint(beyond);
    ASSERT_EQ(b.m_PolyArea[0].size(), 5u);
    EXPECT_EQ(b.m_PolyArea[0][1].m_Idx, inside);
}

// The copy is made from a finished run and the source is destroyed before the checks, so the
// copy's face must use the copy's own pool to give its 0.16 area.
TEST(SphereUnion, CopyHasItsOwnPool)
{
    auto source = std::make_unique<CSphereBlkDataArrayNew>();
    AddFace(*source, Square(0.1, 0.2, 0.5, 0.6));
    std::vector<CSphereRatioBlockParam> blocks;
    ASSERT_EQ(source->CalcRatio(nullptr, 10, blocks), 0);
    const CSphereBlkDataArrayNew copy(*source);
    source.reset();
    EXPECT_EQ(copy.m_PolyArea[0].m_pPolyCoord, &copy.m_PolyCoord);
    EXPECT_DOUBLE_EQ(copy.m_PolyArea[0].GetArea(), 0.16);
    EXPECT_EQ(copy.m_LineArray.size(), 1u);
}

TEST(SphereUnion, DuplicateLineCutting)
{
    CSphereBlkDataArrayNew b;
    // p, q, r, s and p, q, t: the run p-q is shared.
    for (auto [x, y] : Corners{{0, 0}, {1, 0}, {2, 0.5}, {3, 0.5}, {1, 1}}) b.m_PolyCoord.push_back(AnglePt(x, y));
    const int p = 0, q = 1, r = 2, s = 3, t = 4;
    CSphereBlkDataLineArray first{p, q, r, s}, second{p, q, t}, run;
    CSphereBlkDataLineArray a = first, c = second;
    // CutDupLineFront moves the common leading run p, q into run and cuts both chains so that each
    // starts at its last point q.
    ASSERT_TRUE(b.CutDupLineFront(&a, &c, &run));
    EXPECT_EQ(run, (CSphereBlkDataLineArray{p, q}));
    EXPECT_EQ(a, (CSphereBlkDataLineArray{q, r, s}));
    EXPECT_EQ(c, (CSphereBlkDataLineArray{q, t}));

    b.m_LineArray.push_back(first);
    b.m_LineArray.push_back(second);
    // CutDupLine keeps the shared run in the first chain, joined to its rest with q doubled, and
    // starts the second at q; it returns 0.
    EXPECT_EQ(b.CutDupLine(), 0);
    ASSERT_EQ(b.m_LineArray.size(), 2u);
    EXPECT_EQ(b.m_LineArray[0], (CSphereBlkDataLineArray{p, q, q, r, s}));
    EXPECT_EQ(b.m_LineArray[1], (CSphereBlkDataLineArray{q, t}));
    // Cutting again changes nothing and meets the doubled point safely.
    EXPECT_EQ(b.CutDupLine(), 0);
    EXPECT_EQ(b.m_LineArray[0], (CSphereBlkDataLineArray{p, q, q, r, s}));

    // Parting at once: nothing changes.
    CSphereBlkDataLineArray x{p, r}, y{p, t}, none;
    // The chains share only p: the result is false and run holds just p.
    EXPECT_FALSE(b.CutDupLineFront(&x, &y, &none));
    EXPECT_EQ(none, (CSphereBlkDataLineArray{p}));

    // Common ends.
    CSphereBlkDataArrayNew back;
    // Chains that end in the same run q, p: the second loses it and ends at q, while the first
    // still ends at p.
    back.m_PolyCoord = b.m_PolyCoord;
    back.m_LineArray.push_back({s, r, q, p});
    back.m_LineArray.push_back({t, q, p});
    EXPECT_EQ(back.CutDupLine(), 0);
    EXPECT_EQ(back.m_LineArray[1], (CSphereBlkDataLineArray{t, q}));
    EXPECT_EQ(back.m_LineArray[0].back(), p);

    // A doubled point inside a shared run.
    CSphereBlkDataArrayNew doubled;
    // A repeated point on either side of the shared run does not stop the cut; the second chain
    // still starts at q.
    doubled.m_PolyCoord = b.m_PolyCoord;
    doubled.m_LineArray.push_back({p, p, q, r});
    doubled.m_LineArray.push_back({p, q, q, t});
    EXPECT_EQ(doubled.CutDupLine(), 0);
    EXPECT_EQ(doubled.m_LineArray[1], (CSphereBlkDataLineArray{q, t}));
}

// The union's area against an independent count of the covered cells of a
// fine grid of the angle plane.
TEST(SphereUnion, RandomFacesAgainstSampling)
{
    // Fixed seed, so each run draws the same 40 layouts of 2 to 5 faces.
    std::mt19937 random(23);
    std::uniform_real_distribution<double> unit(0, 1);
    int compared = 0;
    for (int round = 0; round < 40; ++round) {
        std::vector<Corners> faces;
        const int n = 2 + round % 4;
        for (int f = 0; f < n; ++f) {
            // A convex quadrilateral around a random centre.
            const double cx = 0.2 + 0.6 * unit(random), cy = 0.2 + 0.5 * unit(random);
            Corners c;
            double a = unit(random);
            // Each turn is π/2 times 0.6 to 1.0, so between 0.3π and 0.5π; radii of 0.08 to 0.2
            // keep x within 0 to 1 and y within 0 to 0.9, inside the sampled square.
            for (int k = 0; k < 4; ++k, a += kPi / 2 * (0.6 + 0.6 * unit(random) / 1.5)) {
                const double r = 0.08 + 0.12 * unit(random);
                c.emplace_back(cx + r * std::cos(a), cy + r * std::sin(a));
            }
            // Half the faces are reversed to clockwise.
            if (unit(random) < 0.5) std::reverse(c.begin(), c.end());
            faces.push_back(c);
        }
        CSphereBlkDataArrayNew b;
        for (const Corners& c : faces) AddFace(b, c);
        std::vector<CSphereRatioBlockParam> blocks;
        // Layouts that CalcRatio refuses are skipped, but more than 30 of the 40 must be compared.
        if (b.CalcRatio(nullptr, 10, blocks) != 0) continue;
        ++compared;

        // Cell centres of a 500 by 500 grid over the unit square; a centre counts as covered if it
        // lies in any face.
        const int cells = 500;
        int covered = 0;
        for (int i = 0; i < cells; ++i) {
            for (int j = 0; j < cells; ++j) {
                const double x = (i + 0.5) / cells, y = (j + 0.5) / cells;
                bool in = false;
                for (const Corners& c : faces) {
                    bool odd = false;
                    // m trails k, starting at the last corner, so every edge including the closing
                    // one is tested once; odd flips when the edge straddles the row y and meets it
                    // to the right of x.
                    for (std::size_t k = 0, m = c.size() - 1; k < c.size(); m = k++)
                        if ((c[k].second > y) != (c[m].second > y)
                            && x < (c[m].first - c[k].first) * (y - c[k].second) / (c[m].second - c[k].second) + c[k].first)
                            odd = !odd;
                    in = in || odd;
                }
                covered += in;
            }
        }
        const double sampled = static_cast<double>(covered) / (cells * cells);
        // The allowed difference of 2e-3 of the unit square is 500 of the 250000 cells.
        EXPECT_NEAR(AngleArea(blocks), sampled, 2e-3) << round;
    }
    EXPECT_GT(compared, 30);
}

} // namespace
