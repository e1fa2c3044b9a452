/*
 * Checks how a block, an outline with a top and a bottom height at each vertex, is cut by a plane
 * a x + b y + c z + d = 0. Cut keeps the part below or above the plane through CutByPlane1, which
 * also cuts whatever the output list already holds. Split only divides the plan outline where the
 * plane crosses the top or the bottom, through CutByPlane2. The cases cover planes that miss,
 * touch or lie along the block, and slopes crossing the top, the bottom or both. They check
 * heights vertex by vertex and that the pieces' volumes add up to the block's.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "blocks/BlockCutFixtures.hpp"
#include "blocks/BlockFixtures.hpp"

namespace {

using blockfix::Block;
using cutfix::AllBottoms;
using cutfix::AllTops;
using cutfix::Volume;
using Blocks = std::vector<CQelBlockCube>;

// Square 0..4 with top 10 and bottom 0.
CQelBlockCube Square() { return Block({{0, 0, 10}, {4, 0, 10}, {4, 4, 10}, {0, 4, 10}}); }

// Coefficients of a x + b y + c z + d = 0; most cases pass unit normals, but the horizontal case
// shows that a scaled, flipped normal cuts at the same height.
struct Plane {
    double a, b, c, d;
};

// With below set, keeps the part of the block under the plane, else the part over it; prf is the
// profile table that gives cut heights their floor and offset, left null where those are not
// checked.
Blocks Cut(const CQelBlockCube& block, const Plane& p, bool below, const CPrfPlanParam* prf = nullptr)
{
    Blocks out;
    block.CutByPlane1(prf, p.a, p.b, p.c, p.d, below, out);
    return out;
}

// top chooses whether the outline is divided along the plane's crossing with the top surface or
// with the bottom; an empty result means nothing was divided.
Blocks Split(const CQelBlockCube& block, const Plane& p, bool top)
{
    Blocks pieces;
    block.CutByPlane2(nullptr, p.a, p.b, p.c, p.d, top, pieces);
    return pieces;
}

// False as soon as any vertex of any block has a NaN plan coordinate or height.
bool NoNaN(const Blocks& blocks)
{
    for (const CQelBlockCube& b : blocks)
        for (const CQelBlockCoord& v : b.m_Coord)
            if (std::isnan(v.m_x) || std::isnan(v.m_y) || std::isnan(v.m_z) || std::isnan(v.m_zL)) return false;
    return true;
}

TEST(CutByPlane, HorizontalPlane)
{
    const CPrfPlanParam profiles = cutfix::Profiles();
    const CQelBlockCube block = Square();
    const Blocks below = Cut(block, {0, 0, 1, -4}, true, &profiles);
    ASSERT_EQ(below.size(), 1u);
    EXPECT_TRUE(AllTops(below[0], 4));
    EXPECT_TRUE(AllBottoms(below[0], 0));
    // Height 4 is 1 above floor 1.
    EXPECT_EQ(below[0].m_Coord[0].m_FlrH, 1);
    EXPECT_NEAR(below[0].m_Coord[0].m_OffH, 1, 1e-12);
    const Blocks above = Cut(block, {0, 0, 1, -4}, false);
    ASSERT_EQ(above.size(), 1u);
    EXPECT_TRUE(AllTops(above[0], 10));
    EXPECT_TRUE(AllBottoms(above[0], 4));
    // Without a profile table the lower floor stays 0 and its offset is the raw cut height 4.
    EXPECT_EQ(above[0].m_Coord[0].m_FlrL, 0);
    EXPECT_DOUBLE_EQ(above[0].m_Coord[0].m_OffL, 4);
    // The same plane with its normal turned down.
    EXPECT_TRUE(AllTops(Cut(block, {0, 0, -2, 8}, true)[0], 4));
    // Cutting leaves the source block as it was.
    EXPECT_TRUE(AllTops(block, 10));
}

TEST(CutByPlane, PlaneMissingTheBlock)
{
    const CQelBlockCube block = Square();
    struct Case {
        const char* name;
        Plane plane;
        size_t below, above;
    };
    // Over the square 0..4 the first plane lies at 20 - 0.1x - 0.2y, at least 18.8, and the second
    // at most -5; the last two coincide with the top and the bottom, which counts as missing, so
    // one side gets the whole block and the other nothing.
    for (const Case& c : {Case{"over the top", {0.1, 0.2, 1, -20}, 1, 0},
                          Case{"under the bottom", {0.1, 0.2, 1, 5}, 0, 1},
                          Case{"at the top", {0, 0, 1, -10}, 1, 0},
                          Case{"at the bottom", {0, 0, 1, 0}, 0, 1}}) {
        SCOPED_TRACE(c.name);
        const Blocks below = Cut(block, c.plane, true);
        const Blocks above = Cut(block, c.plane, false);
        ASSERT_EQ(below.size(), c.below);
        ASSERT_EQ(above.size(), c.above);
        for (const Blocks* kept : {&below, &above})
            if (!kept->empty()) {
                // A block that is not cut is passed through equal to the source.
                EXPECT_TRUE((*kept)[0] == block);
            }
    }
}

TEST(CutByPlane, SlopedPlaneAcrossTheTop)
{
    // z = 8 + x crosses the top along x = 2 and lies above the bottom.
    const CQelBlockCube block = Square();
    const Plane plane{-std::sqrt(0.5), 0, std::sqrt(0.5), -8 * std::sqrt(0.5)};
    const Blocks below = Cut(block, plane, true);
    // One piece for x < 2 with its tops lowered onto the plane, one for x > 2 keeping top 10.
    ASSERT_EQ(below.size(), 2u);
    for (const CQelBlockCube& b : below)
        for (const CQelBlockCoord& v : b.m_Coord) EXPECT_NEAR(v.m_z, std::min(10.0, 8 + v.m_x), 1e-9);
    const Blocks above = Cut(block, plane, false);
    ASSERT_EQ(above.size(), 1u);
    for (const CQelBlockCoord& v : above[0].m_Coord) {
        EXPECT_LE(v.m_x, 2 + 1e-9);
        EXPECT_NEAR(v.m_zL, 8 + v.m_x, 1e-9);
        EXPECT_DOUBLE_EQ(v.m_z, 10);
    }
    // The part above is the wedge between z = 8 + x and 10 over x in 0..2: cross-section 2 times
    // depth 4 gives 8 of the block's 160.
    EXPECT_NEAR(Volume(below) + Volume(above), Volume(block), 1e-9);
    // Planes and flags stay those of the block.
    EXPECT_FALSE(above[0].IsTyuku());
}

TEST(CutByPlane, PlaneAcrossTopAndBottom)
{
    // z = 2 x - 1 crosses the bottom along x = 0.5 and the top along x = 5.5.
    const CQelBlockCube block = Block({{0, 0, 10}, {8, 0, 10}, {8, 2, 10}, {0, 2, 10}});
    const double n = std::sqrt(5.0);
    const Plane plane{-2 / n, 0, 1 / n, 1 / n};
    const Blocks below = Cut(block, plane, true);
    const Blocks above = Cut(block, plane, false);
    // Below gets x from 0.5 to 5.5 under the plane and the full height beyond 5.5; above gets the
    // full height before 0.5 and the part over the plane up to 5.5.
    EXPECT_EQ(below.size(), 2u);
    EXPECT_EQ(above.size(), 2u);
    for (const CQelBlockCube& b : below)
        for (const CQelBlockCoord& v : b.m_Coord) EXPECT_LE(v.m_z, std::max(0.0, 2 * v.m_x - 1) + 1e-9);
    for (const CQelBlockCube& b : above)
        for (const CQelBlockCoord& v : b.m_Coord) EXPECT_GE(v.m_zL, std::min(10.0, 2 * v.m_x - 1) - 1e-9);
    EXPECT_NEAR(Volume(below) + Volume(above), Volume(block), 1e-9);
}

TEST(CutByPlane, BlocksAlreadyInTheListAreCutToo)
{
    // A block already in the list, top 6, lying clear of the square in plan.
    const CQelBlockCube other = Block({{10, 0, 6}, {12, 0, 6}, {12, 2, 6}, {10, 2, 6}});
    Blocks out{other};
    Square().CutByPlane1(nullptr, 0, 0, 1, -4, true, out);
    // The other block is lowered to 4 in place and only one piece of the square is appended.
    ASSERT_EQ(out.size(), 2u);
    // Tops go first, over the whole list.
    EXPECT_TRUE(AllTops(out[0], 4));
    EXPECT_TRUE(AllTops(out[1], 4));
    EXPECT_EQ(out[0].m_Coord[0].m_x, 10);
}

TEST(CutByPlane, VerticalPlaneLeavesTheListAsItWas)
{
    const CQelBlockCube other = Square();
    Blocks out{other};
    // c = 0: the vertical plane x = 2 gives no height to cut at, so nothing is appended or
    // changed.
    Square().CutByPlane1(nullptr, 1, 0, 0, -2, true, out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_TRUE(out[0] == other);
    EXPECT_TRUE(Split(Square(), {1, 0, 0, -2}, true).empty());
}

TEST(CutByPlane, PlaneThroughTheLastVertexDividesAlongTheFarthestCrossing)
{
    // z = 10 + (x + y - 4) meets the top along the diagonal through vertex 1
    // and the last vertex: the crossings run v3, v1, v1, v3.
    const CQelBlockCube block = Square();
    const double n = std::sqrt(3.0);
    // z = x + y + 6 as a unit normal; it reaches 10 along x + y = 4, from (4,0) to (0,4).
    const Plane plane{-1 / n, -1 / n, 1 / n, -6 / n};
    const Blocks pieces = Split(block, plane, true);
    ASSERT_EQ(pieces.size(), 2u);
    // The diagonal halves the 16 square units into two triangles of 8.
    EXPECT_NEAR(pieces[0].Menseki(), 8, 1e-9);
    EXPECT_NEAR(pieces[1].Menseki(), 8, 1e-9);
    const Blocks below = Cut(block, plane, true);
    const Blocks above = Cut(block, plane, false);
    // Below holds the near triangle with its top lowered to the plane and the far triangle whole;
    // above holds only the wedge over the near triangle.
    ASSERT_EQ(below.size(), 2u);
    ASSERT_EQ(above.size(), 1u);
    EXPECT_NEAR(Volume(below) + Volume(above), Volume(block), 1e-9);
}

TEST(CutByPlane, PlaneTouchingOneVertexDividesNothing)
{
    // z = 10 + x + y touches the top at vertex 0 only.
    const CQelBlockCube block = Square();
    const double n = std::sqrt(3.0);
    const Plane plane{-1 / n, -1 / n, 1 / n, -10 / n};
    const Blocks pieces = Split(block, plane, true);
    // A single touching point is not a crossing, so the outline is not divided and the whole block
    // lies below.
    EXPECT_TRUE(pieces.empty());
    const Blocks below = Cut(block, plane, true);
    ASSERT_EQ(below.size(), 1u);
    EXPECT_TRUE(below[0] == block);
    EXPECT_TRUE(Cut(block, plane, false).empty());
}

TEST(CutByPlane, PlaneHoldingAnEdgeOfTheTop)
{
    // z = 10 + y agrees with the top along the whole edge y = 0: that edge
    // has no crossing parameter.
    const CQelBlockCube block = Square();
    const double n = std::sqrt(2.0);
    const Plane plane{0, -1 / n, 1 / n, -10 / n};
    const Blocks below = Cut(block, plane, true);
    ASSERT_EQ(below.size(), 1u);
    EXPECT_TRUE(NoNaN(below));
    EXPECT_TRUE(AllTops(below[0], 10));
    const Blocks above = Cut(block, plane, false);
    // The plane is nowhere under the top, so nothing lies above it.
    EXPECT_TRUE(above.empty());
}

TEST(CutByPlane, PiecesOfTheBottomSplitStandReversed)
{
    // Flat top 10 above the plane everywhere, bottom crossed along x = 2.
    const CQelBlockCube block = Square();
    const Plane plane{-std::sqrt(0.5), 0, std::sqrt(0.5), 2 * std::sqrt(0.5)}; // z = x - 2
    // Dividing along the bottom splits the square at x = 2; the top never meets the plane.
    const Blocks pieces = Split(block, plane, false);
    ASSERT_EQ(pieces.size(), 2u);
    const Blocks above = Cut(block, plane, false);
    ASSERT_EQ(above.size(), 2u);
    // The parts above the plane come out in the opposite order to the bottom split's pieces:
    // above[0] covers the plan of pieces[1] and above[1] that of pieces[0].
    EXPECT_TRUE(blockfix::SamePlan(above[0], blockfix::Plan(pieces[1])));
    EXPECT_TRUE(blockfix::SamePlan(above[1], blockfix::Plan(pieces[0])));
}

} // namespace
