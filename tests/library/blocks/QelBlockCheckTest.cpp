// Validity checks of a block and the segment-crossing tests.
#include "BlockFixtures.hpp"
#include "library/blocks/QelBlockCube.hpp"
#include "library/core/QelAssert.hpp"

#include <gtest/gtest.h>

#include <cfloat>

namespace {

using blockfix::Block;
using blockfix::UnitSquare;

// A 20 by 20 square around the origin, wide enough to hold the unit square so that the site check
// passes.
const std::vector<CQelCoord2D> BigSite{{-10, -10}, {10, -10}, {10, 10}, {-10, 10}};

TEST(BlockCheck, UnitSquarePassesEverything)
{
    // The unit square has top 3 over bottom 0; CheckBlock3 returning false means no error was
    // found, which matches error bits of zero.
    CQelBlockCube b = UnitSquare(3);
    EXPECT_TRUE(b.CheckSameCoord());
    EXPECT_TRUE(b.CheckCross());
    EXPECT_TRUE(b.CheckCross2());
    EXPECT_TRUE(b.CheckInSite(BigSite));
    EXPECT_FALSE(b.CheckBlock3(nullptr, true));
    EXPECT_EQ(b.GetErrorBits(), 0);
}

TEST(BlockCheck, ErrorBitsOfBrokenOutlines)
{
    // Each outline is paired with the one error bit it should raise. The bow tie's edges
    // (0,0)-(1,1) and (1,0)-(0,1) cross at (0.5,0.5). The repeated point sits 1e-5 from (1,0) and
    // still counts as the same point. In the T-junction, the closing edge (1,0)-(0,0) runs along
    // the first edge. A bottom 3e-5 above the top is flagged, while 2e-5 is not.
    struct Case {
        const char* name;
        CQelBlockCube block;
        int bits;
    } cases[] = {
        {"bow_tie", Block({{0, 0}, {1, 1}, {1, 0}, {0, 1}}), CQelBlockCube::ERR_CROSS},
        {"repeated_point", Block({{0, 0}, {1, 0}, {1, 1}, {1, 0.00001}, {0, 1}}), CQelBlockCube::ERR_SAME_POINT},
        {"t_junction", Block({{0, 0}, {2, 0}, {2, 1}, {1, 0}}), CQelBlockCube::ERR_CROSS},
        {"bottom_above_top", Block({{0, 0, 3, 3.00003}, {1, 0, 3, 0}, {1, 1, 3, 0}}), CQelBlockCube::ERR_BOTTOM_ABOVE_TOP},
        {"bottom_just_below", Block({{0, 0, 3, 3.00002}, {1, 0, 3, 0}, {1, 1, 3, 0}}), 0},
    };
    for (Case& c : cases) {
        EXPECT_EQ(c.block.CheckBlock3(nullptr, true), c.bits != 0) << c.name;
        // With no site given, the outside-site bit is masked off, so only the outline and height
        // bits are compared.
        EXPECT_EQ(c.block.GetErrorBits() & ~CQelBlockCube::ERR_OUTSIDE_SITE, c.bits) << c.name;
        EXPECT_EQ(c.block.IsError(), c.bits != 0) << c.name;
    }
    // The repeated-point outline also fails the same-point check on its own.
    EXPECT_FALSE(Block({{0, 0}, {1, 0}, {1, 1}, {1, 0.00001}, {0, 1}}).CheckSameCoord());
}

TEST(BlockCheck, PlaneStatusOfSlopedFaces)
{
    // Top flat at 5, bottom rising from 1 at y = 0 to 2 at y = 1, so both faces are planar.
    CQelBlockCube planar = Block({{0, 0, 5, 1}, {1, 0, 5, 1}, {1, 1, 5, 2}, {0, 1, 5, 2}});
    ASSERT_TRUE(planar.IsTyuku() && planar.IsBotSlope());
    EXPECT_EQ(planar.Check_PlaneStat(), 0);

    // Bottom heights 1, 1, 2, 1 cannot lie on one plane, so the plane status is -1; a warped top
    // alone gives 1.
    CQelBlockCube warpedBottom = Block({{0, 0, 5, 1}, {1, 0, 5, 1}, {1, 1, 5, 2}, {0, 1, 5, 1}});
    EXPECT_EQ(warpedBottom.Check_PlaneStat(), -1);
    EXPECT_EQ(warpedBottom.Check_block_status(), 0x180);
    // Even with the second argument false, the warped face is reported as a plane error.
    warpedBottom.CheckBlock3(nullptr, false);
    EXPECT_TRUE(warpedBottom.GetErrorBits() & CQelBlockCube::ERR_PLANE);

    CQelBlockCube warpedTop = Block({{0, 0, 1}, {1, 0, 1}, {1, 1, 2}, {0, 1, 1}});
    EXPECT_EQ(warpedTop.Check_PlaneStat(), 1);
    EXPECT_EQ(warpedTop.Check_block_status(), 0x100);
    warpedTop.CheckBlock3(nullptr, false);
    EXPECT_TRUE(warpedTop.GetErrorBits() & CQelBlockCube::ERR_PLANE);
}

TEST(BlockCheck, SiteIsLookedAtOnlyWhenAskedOrForSlantLineBlocks)
{
    CQelBlockCube b = UnitSquare();
    const std::vector<CQelCoord2D> smallSite{{0.2, 0.2}, {0.8, 0.2}, {0.8, 0.8}, {0.2, 0.8}};
    // The unit square reaches past the small site, so the plain site check fails; the slant-line
    // form fails too until SetSyasen(false) is called.
    EXPECT_FALSE(b.CheckInSite(smallSite));
    EXPECT_FALSE(b.CheckInSiteSyasenBlock(smallSite));
    b.SetSyasen(false);
    EXPECT_TRUE(b.CheckInSiteSyasenBlock(smallSite));
    EXPECT_FALSE(b.CheckBlock3(nullptr, false)); // the site is not looked at

    // A block on the site's boundary passes; one crossing a site edge does not.
    const std::vector<CQelCoord2D> exact{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    EXPECT_TRUE(b.CheckInSite(exact));
    // Every corner of the inner block lies in the notched site, but the notch edges meet its top
    // edge y = 0.6 at x = 0.4 and x = 0.6, so it still fails.
    const std::vector<CQelCoord2D> notched{{0, 0}, {1, 0}, {1, 1}, {0.5, 0.5}, {0, 1}};
    CQelBlockCube inner = Block({{0.1, 0.1}, {0.9, 0.1}, {0.9, 0.6}, {0.1, 0.6}});
    EXPECT_FALSE(inner.CheckInSite(notched));
}

TEST(BlockCheck, LineCrossings)
{
    const CQelCoord2D p1(0, 0), p2(1, 0);
    struct Case {
        CQelCoord2D a, b, q1, q2;
        bool crossed;
    } cases[] = {
        {p1, p2, {0, -1}, {0, 1}, false},
        {p1, p2, {0.5, -1}, {0.5, 1}, true},
        {p1, p2, {-1, 0}, {2, 0}, false},
        {{-1, 0}, {2, 0}, p1, p2, true},
        {p1, p2, {0.5, 0}, {0.5, 1}, true}, // a T-junction counts
        {p1, p1, {0, -1}, {0, 1}, false},   // a segment without length meets nothing
    };
    // The vertical through p1 only touches an end of the first segment and is not counted, while
    // one ending at its midpoint is.
    for (const Case& c : cases)
        EXPECT_EQ(CQelBlockCube::IsLineCrossed(c.a, c.b, c.q1, c.q2), c.crossed)
            << c.q1.m_x << "," << c.q1.m_y << " " << c.q2.m_x << "," << c.q2.m_y;
    // IsLineCrossed2 needs the second segment to reach the first: the one starting at y = 0.1
    // stays above it.
    EXPECT_TRUE(CQelBlockCube::IsLineCrossed2(p1, p2, {0.5, -10}, {0.5, 10}));
    EXPECT_FALSE(CQelBlockCube::IsLineCrossed2(p1, p2, {0.5, 0.1}, {0.5, 10}));
    EXPECT_FALSE(CQelBlockCube::IsLineCrossed2(p1, p1, {0.5, -10}, {0.5, 10}));

    double x = 0, y = 0;
    // The unit square's diagonals meet at (0.5, 0.5); the parallel lines y = 0 and y = 1 give
    // false, here with a null y pointer.
    EXPECT_TRUE(CQelBlockCube::CalCrossPoint(0, 0, 1, 1, 0, 1, 1, 0, &x, &y));
    EXPECT_DOUBLE_EQ(x, 0.5);
    EXPECT_DOUBLE_EQ(y, 0.5);
    EXPECT_FALSE(CQelBlockCube::CalCrossPoint(0, 0, 1, 0, 0, 1, 1, 1, &x, nullptr));
}

TEST(BlockCheck, CheckCross2RejectsVerticesOnEdges)
{
    // An unprepared outline whose vertex (1,0) lies on the edge from (0,0) to (2,0).
    CQelBlockCube onEdge = Block({{0, 0}, {2, 0}, {2, 2}, {1, 2}, {1, 0}, {0, 0.5}}, false);
    EXPECT_FALSE(onEdge.CheckCross2());
    EXPECT_TRUE(Block({{0, 0}, {2, 0}, {2, 2}, {0, 2}}).CheckCross2());
}

TEST(BlockCheck, InsideBlockNeedsStrictlyInsideAndBetweenTheFaces)
{
    const CQelBlockCube outer = Block({{0, 0, 10}, {10, 0, 10}, {10, 10, 10}, {0, 10, 10}});
    // Inside means strictly inside: a block is not inside itself, a top 0.002 above the outer top
    // fails, and an empty block with no vertices passes.
    EXPECT_FALSE(outer.IsInsideBlock(outer));
    EXPECT_TRUE(outer.IsInsideBlock(Block({{2, 2, 9}, {4, 2, 9}, {4, 4, 9}})));
    EXPECT_FALSE(outer.IsInsideBlock(Block({{2, 2, 10.002}, {4, 2, 10.002}, {4, 4, 10.002}})));
    EXPECT_TRUE(outer.IsInsideBlock(CQelBlockCube()));
}

TEST(BlockCheck, SmallHelpers)
{
    CQelBlockCube b = UnitSquare(2);
    // The point (5,5) is outside the unit square, so no height is found and DBL_MAX comes back.
    EXPECT_EQ(b.Check_CalcZ(CQelCoord2D(5, 5), 0, 0, 0, 1), DBL_MAX);
    // The plane z - 2.0005 = 0 is within tolerance of the top at 2 and z = 2.002 is not, so the
    // tolerance lies between 5e-4 and 2e-3.
    EXPECT_TRUE(b.Check_SBlockChkPlane(false, 0, 0, 1, -2.0005));
    EXPECT_FALSE(b.Check_SBlockChkPlane(false, 0, 0, 1, -2.002));
    // PrevPos wraps: before vertex 0 of four comes vertex 3.
    EXPECT_EQ(b.PrevPos(0), 3);
    b.CheckSamePoint();
    CQelBlockCube repeated = Block({{0, 0}, {1, 0}, {1, 0}, {0, 1}}, false);
    // The repeated vertex (1,0) trips an assertion, which the scoped guard turns into a thrown
    // exception.
    qel::ScopedThrowingAsserts asserts;
    EXPECT_THROW(repeated.CheckSamePoint(), qel::AssertionError);
}

} // namespace
