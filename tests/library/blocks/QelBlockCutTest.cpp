/*
 * Tests the split of a single block into convex pieces: finding reflex corners, searching for
 * candidate chords and bisector hits, and checking that CutBlock gives convex pieces with the same
 * area. It also covers the helpers for the line where two tops cross, the zero-height edge point
 * and vertex append. On lists, it covers line cuts with a delete mask and an optional list for
 * removed parts, and DivideBlock into two lists or marking sides in m_Work. A last group checks
 * blocks that cannot be divided, which are dropped rather than kept whole.
 */
#include "BlockOpsFixtures.hpp"

#include "library/blocks/QelBlockCubeArray.hpp"
#include "library/core/QelAssert.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace {

using namespace blockfix;

// The L shape is a 2×2 square missing its top-right unit square, so its area is 3. Vertex 3, at
// (1,1), is its only reflex corner.
CQelBlockCube LShape(double top = 0.0)
{
    return Block({{0, 0, top}, {2, 0, top}, {2, 1, top}, {1, 1, top}, {1, 2, top}, {0, 2, top}});
}

// The two points give the horizontal line y = 0.5 through the unit square. Going from kLeft to
// kRight, the upper side is on the left.
const CQelCoord2D kLeft(-1, 0.5), kRight(2, 0.5);

TEST(QelBlockConvexCut, ReflexVertices)
{
    EXPECT_EQ(LShape().IsOukata(), std::vector<int>({3}));
    EXPECT_TRUE(UnitSquare().IsOukata().empty());
    // The concave-looking corner at (1,0) is straight.
    EXPECT_TRUE(Block({{0, 0}, {1, 0}, {2, 0}, {2, 1}, {0, 1}}).IsOukata().empty());
}

TEST(QelBlockConvexCut, CandidatesLieInsideTheCorner)
{
    // From reflex vertex 3, the candidate chord ends are vertices 0, 1 and 5: (0,0), (2,0) and
    // (0,2).
    EXPECT_EQ(LShape().CutBlockSearchNearistPoint(nullptr, 3), std::vector<int>({0, 1, 5}));
}

TEST(QelBlockConvexCut, LShapeIsCutAlongTheFirstWorkingChord)
{
    std::vector<CQelBlockCube> pieces;
    // The chord from (1,1) to (0,0) splits the L into two convex quadrilaterals. Their areas add
    // up to 3, and both keep the top of 4.
    ASSERT_TRUE(LShape(4).CutBlock(nullptr, pieces, 0));
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_TRUE(SamePlan(pieces[0], {{1, 1}, {1, 2}, {0, 2}, {0, 0}}));
    EXPECT_TRUE(SamePlan(pieces[1], {{0, 0}, {2, 0}, {2, 1}, {1, 1}}));
    EXPECT_DOUBLE_EQ(pieces[0].Menseki() + pieces[1].Menseki(), 3.0);
    for (const CQelBlockCube& p : pieces) {
        EXPECT_TRUE(p.IsOukata().empty());
        EXPECT_DOUBLE_EQ(p.m_Coord[0].m_z, 4.0);
    }
}

TEST(QelBlockConvexCut, ConvexAndDegenerateBlocks)
{
    // For a convex block, CutBlock appends the block whole after the one default element already
    // in the vector. A two-vertex block returns false and leaves the vector unchanged.
    std::vector<CQelBlockCube> pieces(1);
    ASSERT_TRUE(UnitSquare().CutBlock(nullptr, pieces, 0));
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_TRUE(SamePlan(pieces[1], {{0, 0}, {1, 0}, {1, 1}, {0, 1}}));

    const CQelBlockCube two = Block({{0, 0}, {1, 0}});
    EXPECT_FALSE(two.CutBlock(nullptr, pieces, 0));
    EXPECT_EQ(pieces.size(), 2u);
}

TEST(QelBlockConvexCut, ManyReflexCornersGiveConvexPiecesOfTheSameArea)
{
    // A comb with three teeth.
    const CQelBlockCube comb = Block(
        {{0, 0}, {5, 0}, {5, 2}, {4, 2}, {4, 1}, {3, 1}, {3, 2}, {2, 2}, {2, 1}, {1, 1}, {1, 2}, {0, 2}});
    std::vector<CQelBlockCube> pieces;
    ASSERT_TRUE(comb.CutBlock(nullptr, pieces, 0));
    double area = 0;
    for (const CQelBlockCube& p : pieces) {
        EXPECT_TRUE(p.IsOukata().empty());
        area += p.Menseki();
    }
    EXPECT_NEAR(area, comb.Menseki(), 1e-12);
}

// Histogram outlines with many reflex corners: the pieces are convex and
// tile the block, so no piece of an abandoned chord is left behind.
TEST(QelBlockConvexCut, HistogramsTileIntoConvexPieces)
{
    std::mt19937 rng(3);
    std::uniform_int_distribution<int> height(1, 6);
    for (int round = 0; round < 60; ++round) {
        SCOPED_TRACE(round);
        const int n = 3 + round % 6;
        std::vector<int> h(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
            do h[static_cast<size_t>(i)] = height(rng);
            while (i > 0 && h[static_cast<size_t>(i)] == h[static_cast<size_t>(i - 1)]);
        CQelBlockCube block;
        auto add = [&block](double x, double y) { block.m_Coord.push_back(CQelBlockCoord(x * 0.7, y * 0.3, 4)); };
        add(0, 0);
        add(n, 0);
        for (int i = n - 1; i >= 0; --i) {
            add(i + 1, h[static_cast<size_t>(i)]);
            add(i, h[static_cast<size_t>(i)]);
        }
        block.SetMinMax();
        block.GetPlaneEquation(false);
        block.GetPlaneEquation(true);
        std::vector<CQelBlockCube> pieces;
        ASSERT_TRUE(block.CutBlock(nullptr, pieces, 0));
        double area = 0;
        for (const CQelBlockCube& p : pieces) {
            EXPECT_TRUE(p.IsOukata().empty());
            area += p.CalcArea();
        }
        EXPECT_NEAR(area, block.Menseki(), 1e-9);
    }
}

TEST(QelBlockConvexCut, BisectorSearch)
{
    CQelBlockCoord point;
    point.m_FlrL = 7;
    // The hit from vertex 3 is vertex 0. The point is overwritten completely: it takes the block's
    // top of 5, and the FlrL of 7 set beforehand returns to 0.
    EXPECT_EQ(LShape(5).CutBlockSearchNextPoint(nullptr, 3, point), 0);
    EXPECT_TRUE(point == CQelCoord2D(0, 0));
    EXPECT_DOUBLE_EQ(point.m_z, 5.0);
    EXPECT_EQ(point.m_FlrL, 0);

    // A notch whose bisector meets the far side between two vertices.
    const CQelBlockCube notch = Block({{0, 0}, {4, 0}, {4, 2}, {2, 1}, {0, 2}});
    CQelBlockCoord hit;
    EXPECT_EQ(notch.CutBlockSearchNextPoint(nullptr, 3, hit), 1);
    EXPECT_NEAR(hit.m_x, 2, 1e-12);
    EXPECT_NEAR(hit.m_y, 0, 1e-12);
}

TEST(QelBlockConvexCut, CrossLineOfTwoTops)
{
    // Top rising from 0 at x = 0 to 10 at x = 10, against a flat top at 5.
    CQelBlockCube ramp = Block({{0, 0, 0}, {10, 0, 10}, {10, 2, 10}, {0, 2, 0}});
    const CQelBlockCube flat = Rect(0, 0, 10, 2, 5);
    std::vector<CQelBlockCube> pieces;
    ASSERT_TRUE(ramp.CutCrossLine(nullptr, &flat, pieces));
    ASSERT_EQ(pieces.size(), 2u);
    for (const CQelBlockCube& p : pieces) EXPECT_NEAR(p.Menseki(), 10.0, 1e-9);
    pieces.clear();
    CQelBlockCube low = Rect(0, 0, 10, 2, 3);
    EXPECT_FALSE(low.CutCrossLine(nullptr, &flat, pieces));
    EXPECT_TRUE(pieces.empty());
}

TEST(QelBlockConvexCut, PointAtHeightZero)
{
    CQelBlockCoord p(0, 0, -1), q(2, 0, 1);
    // The edge from z = -1 to z = 1 crosses zero halfway, at (1,0,0), and the floor there is 0.
    const CQelBlockCoord v = CQelBlockCube::SSBCutZ2(p, q);
    EXPECT_DOUBLE_EQ(v.m_x, 1.0);
    EXPECT_DOUBLE_EQ(v.m_y, 0.0);
    EXPECT_DOUBLE_EQ(v.m_z, 0.0);
    EXPECT_EQ(v.m_FlrH, 0);
    // A level edge gives its start, never a division by zero.
    const CQelBlockCoord level = CQelBlockCube::SSBCutZ2(CQelBlockCoord(3, 4, 2), CQelBlockCoord(5, 4, 2));
    EXPECT_DOUBLE_EQ(level.m_x, 3.0);
    EXPECT_DOUBLE_EQ(level.m_y, 4.0);
}

TEST(QelBlockConvexCut, AppendCopiesTheWholeVertex)
{
    // Appending a whole CQelBlockCoord copies every field, unlike the CQelCoord3D overload, which
    // takes heights from the plane. The stored area is not recomputed.
    CQelBlockCube b = UnitSquare();
    const double area = b.Menseki();
    CQelBlockCoord v(5, 5, 3, 1);
    v.m_FlrH = 2;
    b.Append(v);
    ASSERT_EQ(b.GetSize(), 5);
    EXPECT_TRUE(b.m_Coord.back() == v);
    EXPECT_EQ(b.Menseki(), area);
}

// ---- line cuts of lists

TEST(QelBlockListCut, WithoutASecondList)
{
    struct Case {
        int mask;
        std::vector<std::vector<std::pair<double, double>>> expected;
    };
    // DEL_TOP drops the part above the line and keeps the lower half, while DEL_BOT keeps the
    // upper half. A mask of 0 keeps both halves, with the upper half first.
    const std::vector<Case> cases = {
        {CQelBlockCube::DEL_TOP, {{{0, 0.5}, {0, 0}, {1, 0}, {1, 0.5}}}},
        {CQelBlockCube::DEL_BOT, {{{1, 0.5}, {1, 1}, {0, 1}, {0, 0.5}}}},
        {0, {{{1, 0.5}, {1, 1}, {0, 1}, {0, 0.5}}, {{0, 0.5}, {0, 0}, {1, 0}, {1, 0.5}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        CQelBlockCubeArray list = List({UnitSquare()});
        list.CutBlock(nullptr, kLeft, kRight, static_cast<CQelBlockCube::DELETEMASK>(c.mask), nullptr);
        ASSERT_EQ(list.size(), c.expected.size());
        for (size_t i = 0; i < list.size(); ++i) EXPECT_TRUE(SamePlan(list[i], c.expected[i]));
    }
}

TEST(QelBlockListCut, WithASecondList)
{
    CQelBlockCubeArray list = List({UnitSquare()}), removed;
    // With a second list, the part that DEL_TOP removes is moved there instead of being discarded.
    list.CutBlock(nullptr, kLeft, kRight, CQelBlockCube::DEL_TOP, &removed);
    ASSERT_EQ(list.size(), 1u);
    ASSERT_EQ(removed.size(), 1u);
    EXPECT_TRUE(SamePlan(list[0], {{0, 0.5}, {0, 0}, {1, 0}, {1, 0.5}}));
    EXPECT_TRUE(SamePlan(removed[0], {{1, 0.5}, {1, 1}, {0, 1}, {0, 0.5}}));
}

TEST(QelBlockListCut, BlocksWhollyOnOneSide)
{
    const CQelBlockCube above = Rect(0, 1, 1, 2), below = Rect(0, -2, 1, 0);
    CQelBlockCubeArray list = List({above, below});
    // A block wholly on one side is removed or kept whole, and the kept block still equals its
    // original.
    list.CutBlock(nullptr, kLeft, kRight, CQelBlockCube::DEL_TOP, nullptr);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_TRUE(list[0] == below);

    CQelBlockCubeArray moved = List({above, below}), removed;
    moved.CutBlock(nullptr, kLeft, kRight, CQelBlockCube::DEL_TOP, &removed);
    ASSERT_EQ(moved.size(), 1u);
    ASSERT_EQ(removed.size(), 1u);
    EXPECT_TRUE(SamePlan(removed[0], {{0, 1}, {1, 1}, {1, 2}, {0, 2}}));

    // Without a second list, blocks of fewer than three vertices go.
    CQelBlockCubeArray withLine = List({Block({{0, -1}, {1, -1}}), below});
    // The two-vertex block lies wholly below the line, yet without a second list it is removed
    // anyway.
    withLine.CutBlock(nullptr, kLeft, kRight, CQelBlockCube::DEL_TOP, nullptr);
    EXPECT_EQ(withLine.size(), 1u);
}

TEST(QelBlockListCut, DivideIntoTwoLists)
{
    CQelBlockCubeArray left = List({LShape()}), right = List({LShape()});
    // Dividing an empty list still clears both output lists, which held L shapes beforehand.
    CQelBlockCubeArray().DivideBlock(nullptr, kLeft, kRight, left, right);
    EXPECT_TRUE(left.empty());
    EXPECT_TRUE(right.empty());

    const CQelBlockCubeArray list = List({UnitSquare(), Rect(0, 3, 1, 4)});
    // The upper half and the rectangle above the line go to the left list, and the lower half goes
    // to the right. The source list is const and keeps its two blocks.
    list.DivideBlock(nullptr, kLeft, kRight, left, right);
    ASSERT_EQ(left.size(), 2u);
    ASSERT_EQ(right.size(), 1u);
    EXPECT_TRUE(SamePlan(left[0], {{1, 0.5}, {1, 1}, {0, 1}, {0, 0.5}}));
    EXPECT_TRUE(SamePlan(left[1], {{0, 3}, {1, 3}, {1, 4}, {0, 4}}));
    EXPECT_TRUE(SamePlan(right[0], {{0, 0.5}, {0, 0}, {1, 0}, {1, 0.5}}));
    EXPECT_EQ(list.size(), 2u);
}

TEST(QelBlockListCut, DivideMarksSidesInPlace)
{
    CQelBlockCube square = UnitSquare();
    square.SetWork(8);
    CQelBlockCubeArray list = List({square, Rect(0, -3, 1, -2)});
    // This overload splits blocks in place and ORs a side mark into m_Work: 2 for the right
    // (lower) side and 1 for the left. So the square's 8 becomes 8|2 and 8|1, and the rectangle
    // below gets 2.
    list.DivideBlock(nullptr, kLeft, kRight, 1, 2);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_TRUE(SamePlan(list[0], {{0, 0.5}, {0, 0}, {1, 0}, {1, 0.5}}));
    EXPECT_EQ(list[0].m_Work, 8 | 2);
    EXPECT_EQ(list[1].m_Work, 8 | 1);
    EXPECT_EQ(list[2].m_Work, 2);
}

// Blocks across the line that the division cannot split: one whose stored
// area says it has none, and one whose outline crosses itself (its fourth
// vertex pulled through the first edge). Each lies on both sides.
struct Undividable {
    const char* name;
    CQelBlockCube block;
    CQelCoord2D p1, p2;
};

// The stale block has a stored area of 0 despite its unit outline. The crossing block's vertex at
// (8,-3) dips below y = 1, so its outline crosses itself and it straddles the line y = 0 from
// (0,0) to (1,0).
std::vector<Undividable> UndividableBlocks()
{
    CQelBlockCube stale = UnitSquare();
    stale.m_Menseki = 0;
    return {{"stale area", stale, kLeft, kRight},
            {"crossing itself", Block({{1, 1}, {15, 1}, {15, 9}, {8, -3}, {1, 9}}), {0, 0}, {1, 0}}};
}

// Counts the blocks equal to the given one under operator ==.
int Count(const CQelBlockCubeArray& list, const CQelBlockCube& block)
{
    return static_cast<int>(std::count(list.begin(), list.end(), block));
}

// Such a block is left out of every list the cuts fill; the blocks beside
// it go their way.
TEST(QelBlockListCut, BlocksThatCannotBeDividedAcrossTheLineAreLeftOut)
{
    // Assertions throw in this scope, so EXPECT_NO_THROW below would catch any assertion raised by
    // the cuts.
    qel::ScopedThrowingAsserts asserts;
    for (const Undividable& c : UndividableBlocks()) {
        SCOPED_TRACE(c.name);
        const CQelBlockCube below = Rect(0, -9, 1, -8);
        const CQelBlockCube above = Rect(0, 19, 1, 20);
        {
            CQelBlockCube copy = c.block;
            std::vector<CQelBlockCube> pieces;
            ASSERT_FALSE(copy.Divide(nullptr, c.p1, c.p2, pieces, static_cast<CQelBlockCube::DELETEMASK>(0)));
            ASSERT_EQ(copy.SidesOfLine(c.p1, c.p2), CQelBlockCube::DEL_TOP | CQelBlockCube::DEL_BOT);
        }
        CQelBlockCubeArray left, right;
        const CQelBlockCubeArray list = List({c.block, below, above});
        EXPECT_NO_THROW(list.DivideBlock(nullptr, c.p1, c.p2, left, right));
        ASSERT_EQ(left.size(), 1u);
        ASSERT_EQ(right.size(), 1u);
        EXPECT_TRUE(left[0] == above);
        EXPECT_TRUE(right[0] == below);

        // For every mask, the undividable block disappears, while the blocks wholly on one side
        // are kept or removed as the mask says. With a second list, the kept and removed lists
        // together still hold the two side blocks.
        for (int mask : {0, 1, 2}) {
            SCOPED_TRACE(mask);
            const auto m = static_cast<CQelBlockCube::DELETEMASK>(mask);
            CQelBlockCubeArray cut = list;
            EXPECT_NO_THROW(cut.CutBlock(nullptr, c.p1, c.p2, m, nullptr));
            EXPECT_EQ(Count(cut, c.block), 0);
            EXPECT_EQ(Count(cut, above), mask == CQelBlockCube::DEL_TOP ? 0 : 1);
            EXPECT_EQ(Count(cut, below), mask == CQelBlockCube::DEL_BOT ? 0 : 1);

            CQelBlockCubeArray kept = list, removed;
            EXPECT_NO_THROW(kept.CutBlock(nullptr, c.p1, c.p2, m, &removed));
            EXPECT_EQ(Count(kept, c.block) + Count(removed, c.block), 0);
            EXPECT_EQ(kept.size() + removed.size(), 2u);
        }

        // A subtraction whose cutter has an edge along the line never keeps
        // it whole. (The list's first cut gives a stale area its own again,
        // and that block is then divided.)
        CQelBlockCubeArray inside;
        CQelBlockCubeArray rest;
        // The cutter rectangle's bottom edge lies on y = p1.m_y, which is the dividing line for
        // both cases.
        EXPECT_NO_THROW(rest = List({c.block}).SubBlock(nullptr, Rect(-50, c.p1.m_y, 50, 50), &inside));
        EXPECT_EQ(Count(rest, c.block) + Count(inside, c.block), 0);
    }
}

TEST(QelBlockListCut, BlockOnTheLineIsAnInternalError)
{
    qel::ScopedThrowingAsserts asserts;
    // A flat sliver lying on the line has no side.
    CQelBlockCube sliver = Flat(Block({{0, 0.5}, {1, 0.5}, {0.5, 0.5}}, false));
    CQelBlockCubeArray list;
    list.push_back(sliver);
    CQelBlockCubeArray left, right;
    EXPECT_THROW(list.DivideBlock(nullptr, kLeft, kRight, left, right), qel::AssertionError);
}

} // namespace
