/*
 * Tests of the block-list set operations (subtraction, intersection, union), the shadow-piece and
 * containment queries, and the point-in-outline and point-on-segment checks of a single block.
 * Each test builds plan shapes with the fixture helpers Rect, Block, List and UnitSquare, runs one
 * operation and compares areas, bounds or counts within a small tolerance. A null first argument
 * means no floor-height profile table. ScopedThrowingAsserts turns library assertions into
 * qel::AssertionError, so a test can expect a throw or its absence.
 */
#include "BlockOpsFixtures.hpp"

#include "library/blocks/QelBlockCubeArray.hpp"
#include "library/core/QelAssert.hpp"

#include <gtest/gtest.h>

namespace {

using namespace blockfix;

// Spans x 0.5..2 and y -1..2, so it covers the right half of the unit square with room to spare on
// three sides.
const CQelBlockCube kRightHalf = Rect(0.5, -1, 2, 2);

TEST(QelBlockSetOp, SubtractCoveringCutter)
{
    CQelBlockCubeArray inside;
    // The cutter encloses the whole unit square, so nothing is left and the entire square, area 1,
    // is reported as the part inside.
    const CQelBlockCubeArray result = List({UnitSquare()}).SubBlock(nullptr, Rect(-1, -1, 2, 2), &inside);
    EXPECT_TRUE(result.empty());
    ASSERT_EQ(inside.size(), 1u);
    EXPECT_NEAR(inside[0].Menseki(), 1.0, 1e-12);
}

TEST(QelBlockSetOp, SubtractRightHalf)
{
    CQelBlockCubeArray inside;
    // An unrelated block is put in first to show that SubBlock appends to the inside list rather
    // than clearing it.
    inside.push_back(Rect(7, 7, 8, 8));
    const CQelBlockCubeArray result = List({UnitSquare()}).SubBlock(nullptr, kRightHalf, &inside);
    ASSERT_EQ(result.size(), 1u);
    EXPECT_NEAR(result[0].XMin(), 0.0, 1e-12);
    EXPECT_NEAR(result[0].XMax(), 0.5, 1e-12);
    EXPECT_NEAR(result[0].Menseki(), 0.5, 1e-12);
    // Added to what the inside list held.
    ASSERT_EQ(inside.size(), 2u);
    EXPECT_NEAR(inside[1].XMin(), 0.5, 1e-12);
    EXPECT_NEAR(inside[1].Menseki(), 0.5, 1e-12);
}

TEST(QelBlockSetOp, CutterMissingOrEmpty)
{
    // Two unit squares sharing the edge x = 1.
    const CQelBlockCubeArray pair = List({Rect(0, 0, 1, 1), Rect(1, 0, 2, 1)});
    CQelBlockCubeArray inside;
    const CQelBlockCubeArray missed = pair.SubBlock(nullptr, Rect(5, 5, 6, 6), &inside);
    // Nothing is cut, yet the result is one block of area 2: the two touching squares come back
    // merged.
    ASSERT_EQ(missed.size(), 1u);
    EXPECT_NEAR(missed[0].Menseki(), 2.0, 1e-12);
    EXPECT_TRUE(inside.empty());

    CQelBlockCube empty;
    // A default block as cutter also returns the pair merged into one, and the inside list may be
    // null.
    const CQelBlockCubeArray merged = pair.SubBlock(nullptr, empty, nullptr);
    ASSERT_EQ(merged.size(), 1u);
}

TEST(QelBlockSetOp, CutterWithoutAreaIsACallerError)
{
    qel::ScopedThrowingAsserts asserts;
    CQelBlockCube cutter = Rect(0, 0, 1, 1);
    // Only the stored area is zeroed while the outline stays a unit square, so the assertion is
    // driven by m_Menseki and not by the vertices.
    cutter.m_Menseki = 0;
    EXPECT_THROW(List({UnitSquare()}).SubBlock(nullptr, cutter, nullptr), qel::AssertionError);
}

// A cutter that encloses no region of its own cuts nothing: a sliver under
// the point tolerance (2.5e-5) that taking it apart reduces to nothing, and
// an outline crossing itself. Both stopped the operations.
TEST(QelBlockSetOp, CutterWithoutARegionCutsNothing)
{
    qel::ScopedThrowingAsserts asserts;
    // A 20 by 7 block, area 140, which every cut in the loop must leave whole.
    const CQelBlockCubeArray list = List({Block({{10, 5, 20}, {30, 5, 20}, {30, 12, 20}, {10, 12, 20}})});
    const CQelBlockCube cutters[] = {
        Block({{0, 0, 12}, {30, 0, 12}, {15, 1e-5, 12}}),
        Block({{0, 0, 12}, {40, 20, 12}, {40, 0, 12}, {0, 30, 12}}),
    };
    for (const CQelBlockCube& cutter : cutters) {
        CQelBlockCubeArray inside;
        CQelBlockCubeArray rest;
        // Each cutter goes through three paths: a single-block subtraction with an inside list, a
        // subtraction by a one-block list, and an intersection that must be empty.
        ASSERT_NO_THROW(rest = list.SubBlock(nullptr, cutter, &inside));
        EXPECT_NEAR(rest.GetArea(), 140.0, 1e-9);
        EXPECT_TRUE(inside.empty());
        EXPECT_NEAR(list.SubBlock(nullptr, List({cutter})).GetArea(), 140.0, 1e-9);
        CQelBlockCubeArray both;
        ASSERT_NO_THROW(both = list.AndBlock(nullptr, cutter));
        EXPECT_TRUE(both.empty());
    }
}

TEST(QelBlockSetOp, ConcaveCutterWorksPieceByPiece)
{
    // An L over the unit square leaves its bottom-right quarter.
    const CQelBlockCube L = Block({{-1, 0.5}, {0.5, 0.5}, {0.5, -1}, {2, -1}, {2, 2}, {-1, 2}});
    const CQelBlockCubeArray list = List({UnitSquare()});
    // The L leaves the 4-vertex square with x and y up to 0.5, area 0.25; its intersection takes
    // the other 0.75 of the unit square.
    const CQelBlockCubeArray rest = list.SubBlock(nullptr, L, nullptr);
    ASSERT_EQ(rest.size(), 1u);
    EXPECT_EQ(rest[0].GetSize(), 4);
    EXPECT_NEAR(rest[0].XMax(), 0.5, 1e-12);
    EXPECT_NEAR(rest[0].YMax(), 0.5, 1e-12);
    EXPECT_NEAR(rest.GetArea(), 0.25, 1e-12);
    EXPECT_NEAR(list.AndBlock(nullptr, L).GetArea(), 0.75, 1e-12);
}

TEST(QelBlockSetOp, IntersectRightHalf)
{
    CPrfPlanParam table;
    // The table has no profiles, so the cut vertices get floor 0 with the whole height 3 as
    // offset.
    const CQelBlockCubeArray result = List({UnitSquare(3)}).AndBlock(&table, kRightHalf);
    ASSERT_EQ(result.size(), 1u);
    EXPECT_NEAR(result[0].XMin(), 0.5, 1e-12);
    EXPECT_NEAR(result[0].Menseki(), 0.5, 1e-12);
    for (const CQelBlockCoord& v : result[0].m_Coord) {
        EXPECT_EQ(v.m_FlrH, 0);
        EXPECT_DOUBLE_EQ(v.m_OffH, 3.0);
    }
}

TEST(QelBlockSetOp, ListOperations)
{
    // a is 2 by 2 (area 4); b holds a 2 by 2 overlapping a by 1 and a disjoint unit square.
    const CQelBlockCubeArray a = List({Rect(0, 0, 2, 2)});
    const CQelBlockCubeArray b = List({Rect(1, 1, 3, 3), Rect(-2, -2, -1, -1)});
    // Subtraction 4 - 1 = 3, intersection 1, union 4 + 4 + 1 - 1 = 8.
    EXPECT_NEAR(a.SubBlock(nullptr, b).GetArea(), 3.0, 1e-12);
    EXPECT_NEAR(a.AndBlock(nullptr, b).GetArea(), 1.0, 1e-12);
    const CQelBlockCubeArray both = a.AddBlock(nullptr, b);
    EXPECT_NEAR(both.GetArea(), 8.0, 1e-12);
    // The other list's parts first, merged into one L-shaped block.
    EXPECT_EQ(both.size(), 2u);
}

TEST(QelBlockSetOp, ShadowPieces)
{
    CQelBlockCube L = Block({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}});
    CQelBlockCube square = Rect(5, 5, 6, 6);
    square.SetHikage(false);
    // The L, area 3, comes back as two pieces; the square marked SetHikage(false) adds nothing to
    // the area.
    const CQelBlockCubeArray pieces = List({L, square}).GetHikageBlock();
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_NEAR(pieces.GetArea(), 3.0, 1e-12);
}

TEST(QelBlockSetOp, ListContainment)
{
    const CQelBlockCube big = Block({{0, 0, 10}, {4, 0, 10}, {4, 4, 10}, {0, 4, 10}});
    const CQelBlockCube small = Block({{1, 1, 5}, {2, 1, 5}, {2, 2, 5}, {1, 2, 5}});
    // True when any block of the list holds small; small is lower (top 5) than big (top 10).
    EXPECT_TRUE(List({Rect(7, 7, 8, 8), big}).IsInsideBlock(small));
    EXPECT_FALSE(List({Rect(7, 7, 8, 8)}).IsInsideBlock(small));
}

TEST(QelBlockPointTest, InArea)
{
    const CQelBlockCube square = UnitSquare();
    struct Case {
        double x, y;
        int expected;
    };
    // InArea gives 1 inside, 0 outside and -1 on the outline; 5e-6 inside the edge still counts as
    // on it, while 5e-6 beyond it is outside.
    for (const Case& c : std::vector<Case>{{0.5, 0.5, 1},
                                           {2, 0.5, 0},
                                           {1, 0.5, -1},
                                           {0.999995, 0.5, -1},
                                           {0.5, 0, -1},
                                           {1.000005, 0.5, 0}}) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        EXPECT_EQ(square.InArea(CQelCoord2D(c.x, c.y)), c.expected);
    }
    // A diamond's centre is inside.
    EXPECT_EQ(Block({{1, 0}, {2, 1}, {1, 2}, {0, 1}}).InArea(CQelCoord2D(1, 1)), 1);
    EXPECT_EQ(Block({{0, 0}, {2, 0}, {1, 1}}).InArea(CQelCoord2D(1.5, 1)), 0);
    // A two-point block encloses no region, so even a point on its segment is outside.
    EXPECT_EQ(Block({{0, 0}, {2, 0}}).InArea(CQelCoord2D(1, 0)), 0);
}

TEST(QelBlockPointTest, OnLinePoint)
{
    const CQelCoord2D a(0, 0), b(1, 0);
    EXPECT_TRUE(CQelBlockCube::OnLinePoint(CQelCoord2D(0.5, 0), a, b));
    // 5e-6 past an end still counts as on the segment; 0.1 past it or 0.001 off the line does not.
    EXPECT_TRUE(CQelBlockCube::OnLinePoint(CQelCoord2D(1.000005, 0), a, b));
    EXPECT_FALSE(CQelBlockCube::OnLinePoint(CQelCoord2D(1.1, 0), a, b));
    EXPECT_FALSE(CQelBlockCube::OnLinePoint(CQelCoord2D(0.5, 0.001), a, b));
}

} // namespace
