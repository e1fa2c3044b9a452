/*
 * Tests the wall containers. Adding to CQelWallLineArray or CQelWallArcArray drops pieces whose
 * ends meet. CQelWallArc takes its begin and end angles from atan2 around its centre, fixed at the
 * direction (-1, 0) so that plus or minus pi follows the arc's sense. Add2 splits an arc at that
 * direction when its sweep passes it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "library/walls/QelWall.hpp"

namespace {

constexpr double kPi = 3.14159265358979323846;

CQelCoord2D Polar(double deg, double r = 1.0)
{
    return CQelCoord2D(r * std::cos(deg * kPi / 180), r * std::sin(deg * kPi / 180));
}

TEST(QelWallLineArray, AddDropsNearlyEqualEnds)
{
    CQelWallLineArray lines;
    // An end 5e-4 away counts as the same point; one about 7.2e-4 away does not.
    lines.Add(CQelCoord2D(0, 0), CQelCoord2D(4e-4, 3e-4), true);
    EXPECT_TRUE(lines.empty());
    lines.Add(CQelCoord2D(0, 0), CQelCoord2D(4e-4, 6e-4), true);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].m_bShared);
    EXPECT_EQ(lines[0].m_End, CQelCoord2D(4e-4, 6e-4));
}

TEST(QelWallArc, ConstructorTakesSenseBeforeShared)
{
    // The fourth argument is the sense, counter-clockwise when true; the fifth is the shared flag.
    CQelWallArc arc(CQelCoord2D(1, 0), CQelCoord2D(0, 1), CQelCoord2D(0, 0), false, true);
    EXPECT_FALSE(arc.m_bCCW);
    EXPECT_TRUE(arc.m_bShared);
}

TEST(QelWallArcArray, AddDropsEqualEnds)
{
    CQelWallArcArray arcs;
    arcs.Add(CQelCoord2D(1, 0), CQelCoord2D(1, 0), CQelCoord2D(0, 0), true, false);
    EXPECT_TRUE(arcs.empty());
}

TEST(QelWallArcArray, Add2SplitsAtTheCutDirection)
{
    CQelWallArcArray arcs;
    // Counter-clockwise from 170 to -170 degrees passes 180: the pieces meet at (-1, 0) and both
    // keep both flags.
    arcs.Add2(Polar(170), Polar(-170), CQelCoord2D(0, 0), true, true);
    ASSERT_EQ(arcs.size(), 2u);
    EXPECT_TRUE(arcs[0].m_Beg.IsNearlyEqual(Polar(170)));
    EXPECT_EQ(arcs[0].m_End, CQelCoord2D(-1, 0));
    EXPECT_EQ(arcs[1].m_Beg, CQelCoord2D(-1, 0));
    EXPECT_TRUE(arcs[1].m_End.IsNearlyEqual(Polar(-170)));
    EXPECT_TRUE(arcs[1].m_bShared && arcs[1].m_bCCW);

    arcs.clear();
    // Counter-clockwise the same ends go the long way through 0 and need no split; clockwise they
    // pass 180 again.
    arcs.Add2(Polar(-170), Polar(170), CQelCoord2D(0, 0), true, false);
    EXPECT_EQ(arcs.size(), 1u);

    // Clockwise the other way round.
    arcs.clear();
    arcs.Add2(Polar(-170), Polar(170), CQelCoord2D(0, 0), false, false);
    EXPECT_EQ(arcs.size(), 2u);
}

TEST(QelWallArcArray, Add2FromTheCutDirectionStoresOneArc)
{
    CQelWallArcArray arcs;
    arcs.Add2(CQelCoord2D(-1, 0), Polar(-90), CQelCoord2D(0, 0), true, false);
    ASSERT_EQ(arcs.size(), 1u);
    EXPECT_EQ(arcs[0].m_Beg, CQelCoord2D(-1, 0));
}

TEST(QelWallArc, AnglesAtTheCutFollowTheSense)
{
    const CQelCoord2D o(0, 0), cut(-1, 0), up(0, 1);
    // On the cut a counter-clockwise arc begins at -pi and ends at pi, a clockwise one the
    // reverse, so angles run monotonically in the arc's sense.
    EXPECT_DOUBLE_EQ(CQelWallArc(cut, up, o, true, false).GetBegAng(), -kPi);
    EXPECT_DOUBLE_EQ(CQelWallArc(up, cut, o, true, false).GetEndAng(), kPi);
    EXPECT_DOUBLE_EQ(CQelWallArc(cut, up, o, false, false).GetBegAng(), kPi);
    EXPECT_DOUBLE_EQ(CQelWallArc(up, cut, o, false, false).GetEndAng(), -kPi);
    // Just below the cut, seen as -pi by atan2: remapped the same way.
    const CQelCoord2D below(-1, -1e-9);
    EXPECT_NEAR(CQelWallArc(below, up, o, true, false).GetBegAng(), -kPi, 1e-8);
    EXPECT_NEAR(CQelWallArc(up, below, o, true, false).GetEndAng(), kPi, 1e-8);
    EXPECT_DOUBLE_EQ(CQelWallArc(up, CQelCoord2D(1, 0), o, false, false).GetEndAng(), 0.0);
}

TEST(QelWallArc, NegativeZeroDoesNotTurnTheCutIntoMinusPi)
{
    // atan2(-0.0, -1) gives -pi; QelWallDirection still gives pi.
    EXPECT_DOUBLE_EQ(QelWallDirection(CQelCoord2D(0, 0), CQelCoord2D(-1, -0.0)), kPi);
}

} // namespace
