/*
 * Tests CutSyasenSlope, which returns copies of a block whose tops are moved onto planes given by
 * 3D points, and CutSlopeOneBlock, which does the same in place. Three points give one plane; four
 * points give two planes meeting along the plan line through points 0 and 3, and the block is
 * divided on that line. Other counts, or points giving no line or plane, leave the heights as they
 * are and only refresh flags, bounds and planes. The remaining arguments are a bottom level,
 * applied only when negative, and two values whose sum is a cap on the tops, with no cap when the
 * first is 0.
 */
#include <gtest/gtest.h>

#include <vector>

#include "blocks/BlockCutFixtures.hpp"
#include "blocks/BlockFixtures.hpp"
#include "library/core/QelAssert.hpp"

namespace {

using blockfix::Block;
using Blocks = std::vector<CQelBlockCube>;
using Points = std::vector<CQelCoord3D>;

// Flat block over x 0..4, y 0..2, top 5, bottom 0.
CQelBlockCube FlatBlock() { return Block({{0, 0, 5}, {4, 0, 5}, {4, 2, 5}, {0, 2, 5}}); }

// Over FlatBlock's x 0..4 this lifts the tops from 10 to 12.
const Points kHalfSlope{{0, 0, 10}, {1, 0, 10.5}, {0, 1, 10}}; // z = 10 + 0.5 x

TEST(CutSyasenSlope, ThreePointsPutTheTopsOnOnePlane)
{
    const CQelBlockCube block = FlatBlock();
    // Arguments: no profile table, the plane points, bottom 0, and no cap.
    const Blocks result = block.CutSyasenSlope(nullptr, kHalfSlope, 0, 0, 0);
    ASSERT_EQ(result.size(), 1u);
    const CQelBlockCube& b = result[0];
    for (const CQelBlockCoord& v : b.m_Coord) {
        EXPECT_NEAR(v.m_z, 10 + 0.5 * v.m_x, 1e-12);
        EXPECT_EQ(v.m_zL, 0);
        EXPECT_EQ(v.m_FlrH, 0);
        // With no profile table each top is floor 0 with the full height as offset.
        EXPECT_DOUBLE_EQ(v.m_OffH, v.m_z);
    }
    EXPECT_TRUE(b.IsTopSlope());
    EXPECT_FALSE(b.IsTyuku());
    // The top plane follows the new tops: normal along (-0.5, 0, 1).
    EXPECT_NEAR(b.PlaneA(false) / b.PlaneC(false), -0.5, 1e-12);
    EXPECT_NEAR(b.PlaneD(false) / b.PlaneC(false), -10, 1e-12);
    // The source block still has its flat tops at 5.
    EXPECT_TRUE(cutfix::AllTops(block, 5));
}

TEST(CutSyasenSlope, NegativeBottomLevel)
{
    CQelBlockCube block = FlatBlock();
    for (CQelBlockCoord& v : block.m_Coord) {
        v.m_FlrL = 2;
        v.m_OffL = 0.25;
    }
    struct Case {
        double zBottom;
        double expected;
    };
    // A negative bottom is applied and marks the block Tyuku while keeping the bottom floor
    // fields; 0 or a positive value leaves the bottoms at 0.
    for (const Case& c : {Case{-1.5, -1.5}, Case{0, 0}, Case{2, 0}}) {
        SCOPED_TRACE(c.zBottom);
        const Blocks result = block.CutSyasenSlope(nullptr, kHalfSlope, c.zBottom, 0, 0);
        ASSERT_EQ(result.size(), 1u);
        EXPECT_TRUE(cutfix::AllBottoms(result[0], c.expected));
        EXPECT_EQ(result[0].IsTyuku(), c.expected != 0);
        if (c.expected != 0)
            for (const CQelBlockCoord& v : result[0].m_Coord) {
                EXPECT_EQ(v.m_FlrL, 2);
                EXPECT_DOUBLE_EQ(v.m_OffL, 0.25);
            }
    }
}

TEST(CutSyasenSlope, ProfileGivesTheNewTopsTheirFloors)
{
    const CPrfPlanParam profiles = cutfix::Profiles();
    const Blocks result = FlatBlock().CutSyasenSlope(&profiles, kHalfSlope, 0, 0, 0);
    ASSERT_EQ(result.size(), 1u);
    for (const CQelBlockCoord& v : result[0].m_Coord) {
        EXPECT_EQ(v.m_FlrH, 3);
        // In the fixture profiles the new tops, 10 to 12, fall on floor 3, whose level the offset
        // shows to be 9.
        EXPECT_NEAR(v.m_OffH, v.m_z - 9, 1e-12);
    }
}

TEST(CutSyasenSlope, PointsCollinearInPlanGiveTheFirstHeight)
{
    // All three points lie on the plan line y = x, so no plane is found and every top takes the
    // first point's height, 7.
    const Blocks result = FlatBlock().CutSyasenSlope(nullptr, {{0, 0, 7}, {1, 1, 9}, {2, 2, 11}}, 0, 0, 0);
    ASSERT_EQ(result.size(), 1u);
    EXPECT_TRUE(cutfix::AllTops(result[0], 7));
}

TEST(CutSyasenSlope, NoPlaneMeansARefreshedCopy)
{
    // Stale flags, bounds and planes on a block whose heights stay.
    CQelBlockCube block = FlatBlock();
    // Stale state planted so the refreshed copy can be checked against it.
    block.m_bTopSlope = true;
    block.m_XMax = 99;
    block.SetTopPlaneParam(1, 0, 0, 0);
    // pts[0] and pts[3] lie 1e-5 apart, too close to give a dividing line.
    const Points four{{2, 1, 10}, {3, 0, 11}, {1, 0, 11}, {2 + 1e-5, 1, 10}}; // pts[0] and pts[3] share a place
    const Points two{{0, 0, 1}, {1, 0, 2}};
    const Points five{{0, 0, 1}, {1, 0, 2}, {0, 1, 3}, {1, 1, 4}, {2, 2, 5}};
    for (const Points* pts : {&two, &four, &five}) {
        SCOPED_TRACE(pts->size());
        qel::ScopedThrowingAsserts asserts;
        Blocks result;
        ASSERT_NO_THROW(result = block.CutSyasenSlope(nullptr, *pts, 0, 0, 0));
        ASSERT_EQ(result.size(), 1u);
        const CQelBlockCube& b = result[0];
        EXPECT_TRUE(cutfix::AllTops(b, 5));
        EXPECT_FALSE(b.IsTopSlope());
        EXPECT_DOUBLE_EQ(b.XMax(), 4);
        // A refreshed top plane for the flat top 5: C = 1, D = -5.
        EXPECT_NEAR(b.PlaneC(false), 1, 1e-12);
        EXPECT_NEAR(b.PlaneD(false), -5, 1e-12);
    }
}

TEST(CutSyasenSlope, FourPointsAcrossTheBlock)
{
    // The line x = 2 running north; right of it z = 10 + (x - 2), left of
    // it z = 10 + 0.5 (2 - x).
    const Points pts{{2, -1, 10}, {3, 0, 11}, {1, 0, 10.5}, {2, 5, 10}};
    const Blocks result = FlatBlock().CutSyasenSlope(nullptr, pts, 0, 0, 0);
    // result[0] is the piece right of x = 2 and result[1] the piece to its left.
    ASSERT_EQ(result.size(), 2u);
    for (const CQelBlockCoord& v : result[0].m_Coord) {
        EXPECT_GE(v.m_x, 2 - 1e-9);
        EXPECT_NEAR(v.m_z, 10 + (v.m_x - 2), 1e-9);
    }
    for (const CQelBlockCoord& v : result[1].m_Coord) {
        EXPECT_LE(v.m_x, 2 + 1e-9);
        EXPECT_NEAR(v.m_z, 10 + 0.5 * (2 - v.m_x), 1e-9);
    }
    int onLine = 0;
    for (const CQelBlockCube& b : result)
        for (const CQelBlockCoord& v : b.m_Coord)
            if (std::fabs(v.m_x - 2) < 1e-9) {
                EXPECT_NEAR(v.m_z, 10, 1e-9);
                ++onLine;
            }
    // Each piece has two vertices on x = 2, at y = 0 and y = 2, and both planes give 10 there.
    EXPECT_EQ(onLine, 4);
    EXPECT_NEAR(result[0].Menseki() + result[1].Menseki(), 8, 1e-9);
}

TEST(CutSyasenSlope, FourPointsMissingTheBlock)
{
    struct Case {
        double lineX;
        double expectedTopAtX0; // right side: plane through pts 0, 1, 3
    };
    // A line at x = -1 leaves the block on its right; at x = 5 on its left.
    for (const Case& c : {Case{-1, 10 + 1}, Case{5, 10 + 0.5 * 5}}) {
        SCOPED_TRACE(c.lineX);
        const double x = c.lineX;
        const Points pts{{x, -1, 10}, {x + 1, 0, 11}, {x - 1, 0, 10.5}, {x, 5, 10}};
        const Blocks result = FlatBlock().CutSyasenSlope(nullptr, pts, 0, 0, 0);
        ASSERT_EQ(result.size(), 1u);
        for (const CQelBlockCoord& v : result[0].m_Coord)
            if (v.m_x == 0) {
                EXPECT_NEAR(v.m_z, c.expectedTopAtX0, 1e-9);
            }
    }
}

TEST(CutSyasenSlope, UndividableBlockOnBothSidesIsSkipped)
{
    // A stored block whose crossed outline has no area, with its planes as
    // a record gives them: the line x = 1 cannot divide it.
    const CQelBlockCube bowTie = blockfix::Flat(Block({{0, 0, 5}, {2, 2, 5}, {2, 0, 5}, {0, 2, 5}}, false));
    // The crossed outline encloses no area, so the stored area is exactly 0.
    ASSERT_EQ(bowTie.Menseki(), 0);
    const Points pts{{1, -1, 10}, {2, 0, 11}, {0, 0, 10.5}, {1, 5, 10}};
    qel::ScopedThrowingAsserts asserts;
    Blocks result;
    ASSERT_NO_THROW(result = bowTie.CutSyasenSlope(nullptr, pts, 0, 0, 0));
    // The block can go to neither side, so it is dropped without an assertion.
    EXPECT_TRUE(result.empty());
}

TEST(CutSyasenSlope, CapCutsWhatRisesAboveIt)
{
    const CQelBlockCube block = Block({{0, 0, 5}, {10, 0, 5}, {10, 2, 5}, {0, 2, 5}});
    // Tops 10 .. 15 over x 0 .. 10, capped at 12.3: the contour is x = 4.6.
    const Blocks capped = block.CutSyasenSlope(nullptr, kHalfSlope, 0, 12, 0.3);
    ASSERT_EQ(capped.size(), 2u);
    double area = 0;
    for (const CQelBlockCube& b : capped) {
        area += b.Menseki();
        for (const CQelBlockCoord& v : b.m_Coord) EXPECT_LE(v.m_z, 12.3 + 1e-9);
    }
    // Both pieces stay and keep the full area 20, with tops lowered to at most 12.3; the rising
    // part is not removed.
    EXPECT_NEAR(area, 20, 1e-9);
    // zCap 0 applies no cap; a block lying wholly above the cap vanishes.
    EXPECT_EQ(block.CutSyasenSlope(nullptr, kHalfSlope, 0, 0, 0.3).size(), 1u);
    const CQelBlockCube raised = Block({{0, 0, 20, 13}, {10, 0, 20, 13}, {10, 2, 20, 13}, {0, 2, 20, 13}});
    // Its bottoms, 13, already lie above the 12.3 cap, so nothing is left.
    EXPECT_TRUE(raised.CutSyasenSlope(nullptr, kHalfSlope, 0, 12, 0.3).empty());
}

TEST(CutSlopeOneBlock, RewritesItsOwnTopsOnly)
{
    CQelBlockCube block = FlatBlock();
    // Two points give no plane, so the tops stay and the bottom argument is not applied.
    block.CutSlopeOneBlock(nullptr, {{0, 0, 1}, {1, 0, 1}}, -3);
    EXPECT_TRUE(cutfix::AllTops(block, 5));
    EXPECT_TRUE(cutfix::AllBottoms(block, 0));
    block.CutSlopeOneBlock(nullptr, kHalfSlope, -3);
    for (const CQelBlockCoord& v : block.m_Coord) {
        EXPECT_NEAR(v.m_z, 10 + 0.5 * v.m_x, 1e-12);
        EXPECT_EQ(v.m_zL, -3);
    }
    // Flags are not refreshed here; planes are.
    EXPECT_FALSE(block.IsTopSlope());
    // true selects the bottom plane; z = -3 gives D/C = 3.
    EXPECT_NEAR(block.PlaneD(true) / block.PlaneC(true), 3, 1e-12);
}

} // namespace
