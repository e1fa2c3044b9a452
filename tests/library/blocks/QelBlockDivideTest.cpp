// Plan division of a block by a directed line, and its helpers.
#include "BlockFixtures.hpp"
#include "library/blocks/QelBlockCube.hpp"
#include "library/core/QelAssert.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using blockfix::Block;
using blockfix::Flat;
using blockfix::SamePlan;
using blockfix::UnitSquare;
using Pts = std::vector<std::pair<double, double>>;
using Mask = CQelBlockCube::DELETEMASK;

// Counter-clockwise U of area 7: a 3 by 3 square with a 1 by 2 notch cut down from the top between
// x = 1 and x = 2, so a horizontal line at y = 2 crosses both arms.
CQelBlockCube UShape()
{
    return Block({{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}});
}

// One table row: the block, the directed line p1 -> p2, the delete mask, the expected return of
// Divide and the expected plan outlines in the order Divide appends them.
struct DivideCase {
    const char* name;
    CQelBlockCube block;
    CQelCoord2D p1, p2;
    // An int rather than the enum, so the row that drops both sides can pass 3; that row still
    // expects true, with an empty list.
    int mask;
    bool result;
    std::vector<Pts> pieces;
};

// Side convention traced from the rows: along (-1,0.5) -> (2,0.5) the upper half lies left of the
// line, and DEL_TOP keeps only the lower half, so DEL_TOP drops the left side. The vertical line
// (0.5,-1) -> (0.5,2) agrees: DEL_TOP keeps the right half.
std::vector<DivideCase> DivideCases()
{
    const Pts lower{{0, 0.5}, {0, 0}, {1, 0}, {1, 0.5}};
    const Pts upper{{1, 0.5}, {1, 1}, {0, 1}, {0, 0.5}};
    const Pts right{{0.5, 0}, {1, 0}, {1, 1}, {0.5, 1}};
    const Pts left{{0.5, 1}, {0, 1}, {0, 0}, {0.5, 0}};
    // Worked areas: the base below y = 2 is 3*2 - 1*1 = 5, because the notch floor (2,1),(1,1)
    // stays in its outline. Each arm top is 1 by 1, and 5 + 1 + 1 = 7 matches UShape.
    const Pts uLower{{2, 2}, {2, 1}, {1, 1}, {1, 2}, {0, 2}, {0, 0}, {3, 0}, {3, 2}};
    const Pts uRight{{3, 2}, {3, 3}, {2, 3}, {2, 2}};
    const Pts uLeft{{1, 2}, {1, 3}, {0, 3}, {0, 2}};
    // Running the line along an edge gives true with the whole square as one piece. A miss or a
    // single touched corner gives false. Reversing the U line puts the arm pieces first and starts
    // the base outline at (0,2). The L row cuts through the reflex vertex (1,1) and splits the L
    // into two pieces.
    return {
        {"horizontal", UnitSquare(), {-1, 0.5}, {2, 0.5}, 0, true, {lower, upper}},
        {"horizontal_drop_top", UnitSquare(), {-1, 0.5}, {2, 0.5}, CQelBlockCube::DEL_TOP, true, {lower}},
        {"horizontal_drop_bottom", UnitSquare(), {-1, 0.5}, {2, 0.5}, CQelBlockCube::DEL_BOT, true, {upper}},
        {"horizontal_drop_both", UnitSquare(), {-1, 0.5}, {2, 0.5}, 3, true, {}},
        {"vertical", UnitSquare(), {0.5, -1}, {0.5, 2}, 0, true, {right, left}},
        {"vertical_drop_top", UnitSquare(), {0.5, -1}, {0.5, 2}, CQelBlockCube::DEL_TOP, true, {right}},
        {"diagonal", UnitSquare(), {0, 0}, {1, 1}, 0, true, {{{0, 0}, {1, 0}, {1, 1}}, {{1, 1}, {0, 1}, {0, 0}}}},
        {"along_an_edge", UnitSquare(), {0, 0}, {1, 0}, 0, true, {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}}},
        {"misses", UnitSquare(), {2, 0}, {2, 1}, 0, false, {}},
        {"touches_a_corner", UnitSquare(), {0, 2}, {2, 0}, 0, false, {}},
        {"u_shape", UShape(), {-1, 2}, {4, 2}, 0, true, {uLower, uRight, uLeft}},
        {"u_shape_reversed", UShape(), {4, 2}, {-1, 2}, 0, true,
         {uRight, uLeft, {{0, 2}, {0, 0}, {3, 0}, {3, 2}, {2, 2}, {2, 1}, {1, 1}, {1, 2}}}},
        {"l_shape_reflex_vertex", Block({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}), {1, 1}, {1, 2}, 0, true,
         {{{1, 0}, {2, 0}, {2, 1}, {1, 1}}, {{1, 1}, {1, 2}, {0, 2}, {0, 0}, {1, 0}}}},
    };
}

class BlockDivide : public ::testing::TestWithParam<DivideCase> {};

// Besides the flag, count and outlines, each piece must have positive area, and Divide must leave
// the source block equal to the copy taken before the call.
TEST_P(BlockDivide, PiecesInOrder)
{
    DivideCase c = GetParam();
    const CQelBlockCube before = c.block;
    std::vector<CQelBlockCube> pieces;
    EXPECT_EQ(c.block.Divide(nullptr, c.p1, c.p2, pieces, static_cast<Mask>(c.mask)), c.result);
    ASSERT_EQ(pieces.size(), c.pieces.size());
    double area = 0;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        EXPECT_TRUE(SamePlan(pieces[i], c.pieces[i])) << "piece " << i;
        EXPECT_GT(pieces[i].Menseki(), 0);
        area += pieces[i].Menseki();
    }
    // The areas must add up only when nothing is dropped and the division succeeded; a dropped
    // side lowers the sum.
    if (c.mask == 0 && c.result) {
        EXPECT_NEAR(area, before.Menseki(), 1e-9);
    }
    EXPECT_TRUE(c.block == before);
}

// The generator uses the case name as the test-name suffix; googletest requires such names to be
// unique and made only of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, BlockDivide, ::testing::ValuesIn(DivideCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BlockDivideHeights, CrossingsInterpolateTopsAndRaisedBottoms)
{
    // Tops rise from 0 at x = 0 to 1 at x = 1, so the crossing at x = 0.5 should get top (0 + 1) /
    // 2 = 0.5. With no profile table, the floor is 0 and the offset equals the top. The crossing's
    // wall record is a default CHikageWall.
    CQelBlockCube ramp = Block({{0, 0, 0}, {1, 0, 1}, {1, 1, 1}, {0, 1, 0}});
    std::vector<CQelBlockCube> pieces;
    ASSERT_TRUE(ramp.Divide(nullptr, {0.5, -1}, {0.5, 2}, pieces, static_cast<Mask>(0)));
    ASSERT_EQ(pieces.size(), 2u);
    // The first vertex of the first piece, which for this vertical line is the right half, is a
    // crossing point rather than one of the block's own vertices.
    const CQelBlockCoord& cross = pieces[0].m_Coord[0];
    EXPECT_DOUBLE_EQ(cross.m_z, 0.5);
    EXPECT_EQ(cross.m_zL, 0.0);
    EXPECT_EQ(cross.m_FlrH, 0);
    EXPECT_DOUBLE_EQ(cross.m_OffH, 0.5);
    EXPECT_TRUE(cross.m_HikageWall == CHikageWall());

    // The fourth value is the bottom, 1 at x = 0 and 3 at x = 1; the crossing at x = 0.5 should
    // get bottom (1 + 3) / 2 = 2.
    CQelBlockCube raised = Block({{0, 0, 5, 1}, {1, 0, 5, 3}, {1, 1, 5, 3}, {0, 1, 5, 1}});
    ASSERT_TRUE(raised.IsTyuku());
    pieces.clear();
    ASSERT_TRUE(raised.Divide(nullptr, {0.5, -1}, {0.5, 2}, pieces, static_cast<Mask>(0)));
    EXPECT_DOUBLE_EQ(pieces[0].m_Coord[0].m_zL, 2);
}

TEST(BlockDivideHeights, CrossingsTakeFloorsFromTheBlocksProfile)
{
    // A one-entry profile table. Given it, the crossing at top (6 + 8) / 2 = 7 is expected on
    // floor 2 with offset 1, instead of floor 0 with offset 7.
    CPrfPlanParam table(1);
    table[0].m_B = 1;
    table[0].m_F = 3;
    table[0].m_T = 4;
    table[0].SBCalcEx(0, 3);
    CQelBlockCube b = Block({{0, 0, 6}, {1, 0, 8}, {1, 1, 8}, {0, 1, 6}});
    std::vector<CQelBlockCube> pieces;
    ASSERT_TRUE(b.Divide(&table, {0.5, -1}, {0.5, 2}, pieces, static_cast<Mask>(0)));
    const CQelBlockCoord& cross = pieces[0].m_Coord[0];
    EXPECT_DOUBLE_EQ(cross.m_z, 7);
    EXPECT_EQ(cross.m_FlrH, 2);
    EXPECT_DOUBLE_EQ(cross.m_OffH, 1);
}

TEST(BlockDivideHeights, OwnVerticesKeepTheirWallRecords)
{
    CQelBlockCube b = UnitSquare();
    // The lower piece's outline is (0,0.5),(0,0),(1,0),(1,0.5). Block vertex 1, (1,0), therefore
    // sits at index 2 and must keep its wall record, index 12.
    b.m_Coord[1].m_HikageWall.m_Item.m_IdxNo = 12;
    std::vector<CQelBlockCube> pieces;
    ASSERT_TRUE(b.Divide(nullptr, {-1, 0.5}, {2, 0.5}, pieces, static_cast<Mask>(0)));
    EXPECT_EQ(pieces[0].m_Coord[2].m_HikageWall.m_Item.m_IdxNo, 12);
}

TEST(BlockDivideEdges, CrossingNearAnEndUsesTheVertex)
{
    // The line passes 1e-5 above (1,0): that vertex counts as on the line.
    CQelBlockCube tri = Block({{0, -1}, {1, 0}, {0, 1}});
    std::vector<CQelBlockCube> pieces;
    ASSERT_TRUE(tri.Divide(nullptr, {-1, 1e-5}, {2, 1e-5}, pieces, static_cast<Mask>(0)));
    // Snapping the crossing to (1,0) gives each half three vertices, not four with an extra
    // crossing point next to that vertex.
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0].GetSize(), 3);
    EXPECT_EQ(pieces[1].GetSize(), 3);
}

TEST(BlockDivideEdges, ThinSliverOnTheLine)
{
    // m_Menseki is set by hand to 1 × 1e-5, the sliver's plan area. Dividing along its bottom edge
    // reports success yet returns no piece. The variant with an extra vertex (1,0) on the line
    // reports failure.
    CQelBlockCube sliver = Flat(Block({{0, 0}, {1, 0}, {1, 1e-5}, {0, 1e-5}}, false));
    sliver.m_Menseki = 1e-5;
    std::vector<CQelBlockCube> pieces;
    EXPECT_TRUE(sliver.Divide(nullptr, {-1, 0}, {2, 0}, pieces, static_cast<Mask>(0)));
    EXPECT_TRUE(pieces.empty());

    CQelBlockCube three = Flat(Block({{0, 0}, {1, 0}, {2, 0}, {2, 1e-5}, {0, 1e-5}}, false));
    three.m_Menseki = 2e-5;
    EXPECT_FALSE(three.Divide(nullptr, {-1, 0}, {3, 0}, pieces, static_cast<Mask>(0)));
    EXPECT_TRUE(pieces.empty());
}

// Degenerate outlines and lines give the failure result: never a stop, a
// loop or a piece of fewer than three vertices.
TEST(BlockDivideDegenerate, FailureResults)
{
    qel::ScopedThrowingAsserts asserts; // an assertion would be a failure here
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Collinear points have no area, a zero-length line has no direction, and NaN fails every
    // comparison. All five cases must return false with an empty list.
    struct Case {
        const char* name;
        CQelBlockCube block;
        CQelCoord2D p1, p2;
    } cases[] = {
        {"collinear_points", Block({{0, 0}, {1, 0}, {2, 0}}), {0.5, -1}, {0.5, 1}},
        {"zero_length_line", UnitSquare(), {0.5, 0.5}, {0.5, 0.5}},
        {"nan_line", UnitSquare(), {nan, 0}, {1, 1}},
        {"repeated_closing_vertex", Block({{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}), {0, 0}, {1, 0}},
        {"all_points_equal", Block({{1, 1}, {1, 1}, {1, 1}, {1, 1}}), {0, 0}, {2, 2}},
    };
    for (Case& c : cases) {
        std::vector<CQelBlockCube> pieces;
        EXPECT_FALSE(c.block.Divide(nullptr, c.p1, c.p2, pieces, static_cast<Mask>(0))) << c.name;
        EXPECT_TRUE(pieces.empty()) << c.name;
    }
}

// Success is optional in these cases. Each returned piece needs at least three vertices, and a
// reported success must keep the area. For the comb, y = 1.5 crosses three teeth: area 5*1 + 3*1 =
// 8.
TEST(BlockDivideDegenerate, RepeatedPointsAndLinesThroughVertices)
{
    qel::ScopedThrowingAsserts asserts;
    struct Case {
        const char* name;
        CQelBlockCube block;
        CQelCoord2D p1, p2;
    } cases[] = {
        {"zero_length_edge", Block({{0, 0}, {1, 0}, {1, 0}, {1, 1}, {0, 1}}), {-1, 0.5}, {2, 0.5}},
        {"line_through_two_vertices", Block({{0, 0}, {2, 0}, {2, 2}, {0, 2}}), {-1, -1}, {3, 3}},
        {"line_along_collinear_run", Block({{0, 0}, {1, 0}, {2, 0}, {2, 1}, {0, 1}}), {-1, 0}, {3, 0}},
        {"spike_on_the_line", Block({{0, 0}, {2, 0}, {2, 1}, {3, 1}, {2, 1}, {2, 2}, {0, 2}}), {-1, 1}, {4, 1}},
        {"comb", Block({{0, 0}, {5, 0}, {5, 2}, {4, 2}, {4, 1}, {3, 1}, {3, 2}, {2, 2}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}),
         {-1, 1.5}, {6, 1.5}},
    };
    for (Case& c : cases) {
        std::vector<CQelBlockCube> pieces;
        const bool ok = c.block.Divide(nullptr, c.p1, c.p2, pieces, static_cast<Mask>(0));
        double area = 0;
        for (const auto& p : pieces) {
            EXPECT_GE(p.GetSize(), 3) << c.name;
            area += p.Menseki();
        }
        if (ok) {
            EXPECT_NEAR(area, c.block.Menseki(), 1e-9) << c.name;
        }
    }
}

TEST(BlockDivideHelpers, AddXposKeepsDistinctAscendingValues)
{
    std::vector<double> xpos;
    // The inserts 3, 1, 2, 1, 4 leave 1, 2, 3, 4: values stay sorted, and the second 1 is not
    // added.
    for (double x : {3.0, 1.0, 2.0, 1.0, 4.0}) CQelBlockCube::DivideAddXpos(xpos, x);
    EXPECT_EQ(xpos, (std::vector<double>{1, 2, 3, 4}));
    std::vector<CQelBlockCoord> coord{CQelBlockCoord(1, 0.5), CQelBlockCoord(1, 0), CQelBlockCoord(2, 0)};
    // Index 1 is found, not 0: the vertex (1,0.5) shares x = 1 but is passed over for (1,0). An x
    // with no match gives -1.
    EXPECT_EQ(CQelBlockCube::DividSearch(coord, 1), 1);
    EXPECT_EQ(CQelBlockCube::DividSearch(coord, 3), -1);
}

TEST(BlockDivideHelpers, DividCheckLooksPastPointsOnTheLine)
{
    // Coordinates are given already in the line's frame, where the sign of y tells the side and y
    // = 0 is on the line.
    std::vector<CQelBlockCoord> coord{CQelBlockCoord(0, -1), CQelBlockCoord(1, 1), CQelBlockCoord(2, 0),
                                      CQelBlockCoord(3, -1)};
    EXPECT_TRUE(DividCheck(coord, 0));  // off -> off, opposite sides
    EXPECT_FALSE(DividCheck(coord, 1)); // off -> on the line
    EXPECT_TRUE(DividCheck(coord, 2));  // on the line: neighbours off it on opposite sides
    coord[3].m_y = 1;
    EXPECT_FALSE(DividCheck(coord, 2)); // touching: both neighbours left
}

TEST(BlockDivideHelpers, EraseSamePoint)
{
    // Vertices 1e-5 and 2e-5 from a neighbour are merged, including the pair that closes the
    // outline from last to first. Three equal points leave nothing.
    CQelBlockCube b = Block({{0, 0}, {1, 0}, {1, 0.00001}, {1, 1}, {0, 1}, {0, 0.00002}}, false);
    b.EraseSamePoint();
    EXPECT_TRUE(SamePlan(b, {{0, 0}, {1, 0.00001}, {1, 1}, {0, 1}}));
    CQelBlockCube same = Block({{2, 2}, {2, 2}, {2, 2}}, false);
    same.EraseSamePoint();
    EXPECT_EQ(same.GetSize(), 0);
}

TEST(BlockDivideHelpers, DeleteOnLine)
{
    struct Case {
        CQelBlockCube block;
        bool removed;
        Pts left;
    } cases[] = {
        {Block({{0, 0}, {1, 0}, {2, 0}, {2, 1}, {0, 1}}), true, {{0, 0}, {2, 0}, {2, 1}, {0, 1}}},
        {UnitSquare(), false, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}},
        {Block({{0, 0}, {3, 0}, {2, 0}, {2, 1}, {0, 1}}, false), true, {{0, 0}, {2, 0}, {2, 1}, {0, 1}}},
    };
    for (auto& c : cases) {
        EXPECT_EQ(c.block.DeleteOnLine(), c.removed);
        EXPECT_TRUE(SamePlan(c.block, c.left));
    }
    CQelBlockCube line = Block({{0, 0}, {1, 0}}, false);
    // Only termination is checked here: a two-point outline must not loop, whatever it is left
    // with.
    line.DeleteOnLine(); // ends, whatever is left
    EXPECT_LE(line.GetSize(), 2);
}

TEST(BlockDivideHelpers, WhitchSideOfPieces)
{
    CQelBlockCube square = UnitSquare();
    std::vector<CQelBlockCube> pieces;
    ASSERT_TRUE(square.Divide(nullptr, {-1, 0.5}, {2, 0.5}, pieces, static_cast<Mask>(0)));
    // The lower piece reports DEL_BOT and the upper one DEL_TOP, matching the masks that would
    // drop them.
    EXPECT_EQ(pieces[0].WhitchSide({-1, 0.5}, {2, 0.5}), CQelBlockCube::DEL_BOT);
    EXPECT_EQ(pieces[1].WhitchSide({-1, 0.5}, {2, 0.5}), CQelBlockCube::DEL_TOP);
    CQelBlockCube sliver = Flat(Block({{0, 0}, {1, 0}, {1, 1e-5}}, false));
    // A sliver whose vertices all lie within tolerance of the line belongs to neither side.
    EXPECT_EQ(sliver.WhitchSide({-1, 0}, {2, 0}), 0);
    // Asserts start throwing only here, so that the call below fails on the whole square, which
    // spans both sides.
    qel::ScopedThrowingAsserts asserts;
    EXPECT_THROW(square.WhitchSide({-1, 0.5}, {2, 0.5}), qel::AssertionError);
}

TEST(BlockDivideHelpers, DividSubOnlySetsDivided)
{
    CQelBlockCube b = UnitSquare();
    std::vector<CQelBlockCoord> coord(b.m_Coord.begin(), b.m_Coord.end());
    // Raising every vertex by 1 puts the whole square left of the x axis, so the split at position
    // 0 returns it as one four-vertex piece while still setting the flag.
    for (auto& v : coord) v.m_y += 1; // all left of the x axis
    std::vector<CQelBlockCube> pieces;
    bool divided = false;
    b.DividSub(coord, {0.0}, pieces, &divided);
    EXPECT_TRUE(divided);
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0].GetSize(), 4);
}

} // namespace
