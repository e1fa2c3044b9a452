/*
 * Exercises CQelArc, an arc held as begin, end and centre points plus a sense flag. The tests
 * cover its measures (radius, angles, sweep and length), rescaling of the radius, the distance
 * from a point to the arc, its figure interface of three indexed points, comparisons, and drawing.
 * MakeArc fills the public members directly, so each test sets the raw state without going through
 * any setter. The drawing test uses a gmock subclass of CDrawCore to capture the values Draw hands
 * over.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "library/core/QelAssert.hpp"
#include "library/geometry/QelArc.hpp"

namespace {

// atan2(0, -1) gives pi without needing a platform-specific macro.
const double kPi = std::atan2(0.0, -1.0);

// Members are assigned as given and nothing is normalised, so begin and end may lie at different
// distances from the centre.
CQelArc MakeArc(CQelCoord3D beg, CQelCoord3D end, CQelCoord3D centre, bool ccw)
{
    CQelArc arc;
    arc.m_Beg = beg;
    arc.m_End = end;
    arc.m_Center = centre;
    arc.m_bCCW = ccw;
    return arc;
}

class MockDrawCore : public CDrawCore {
public:
    // Only DrawArc is mocked; any other virtual call keeps the CDrawCore implementation.
    MOCK_METHOD(void, DrawArc,
                (CWindowPort*, double, double, double, double, double, double, double, double), (override));
};

TEST(QelArc, MeasuresOfTheQuarterArc)
{
    const CQelArc arc = MakeArc({1, 0, 0}, {0, 1, 0}, {0, 0, 0}, true);
    EXPECT_DOUBLE_EQ(arc.GetRadius(), 1.0);
    EXPECT_DOUBLE_EQ(arc.GetBegAng(), 0.0);
    EXPECT_DOUBLE_EQ(arc.GetEndAng(), kPi / 2);
    EXPECT_DOUBLE_EQ(arc.GetAngleEx(), kPi / 2);
    EXPECT_DOUBLE_EQ(arc.GetArcLength(), kPi / 2);
}

TEST(QelArc, SweepFollowsTheSense)
{
    struct Case {
        CQelCoord3D beg, end;
        bool ccw;
        double sweep;
    };
    // From +x to +y the clockwise way is the long one, 3pi/2; swapping the ends swaps which sense
    // is short. In the last case begin and end lie on the same ray, and the expected sweep is 0,
    // not 2pi.
    const Case cases[] = {
        {{1, 0, 0}, {0, 1, 0}, false, 3 * kPi / 2},
        {{0, 1, 0}, {1, 0, 0}, true, 3 * kPi / 2},
        {{0, 1, 0}, {1, 0, 0}, false, kPi / 2},
        {{1, 0, 0}, {2, 0, 0}, true, 0.0}, // same direction: never a full turn
    };
    for (const Case& c : cases) {
        const CQelArc arc = MakeArc(c.beg, c.end, {0, 0, 0}, c.ccw);
        EXPECT_NEAR(arc.GetAngleEx(), c.sweep, 1e-12);
    }
    // For a clockwise arc the end angle is pushed a full turn below the begin angle: pi/2 becomes
    // pi/2 - 2pi = -3pi/2 while begin stays 0, so end - beg is the negative sweep.
    double beg = 0, end = kPi / 2;
    MakeArc({1, 0, 0}, {0, 1, 0}, {0, 0, 0}, false).AngleNormalize(beg, end);
    EXPECT_DOUBLE_EQ(end, kPi / 2 - 2 * kPi);
    EXPECT_DOUBLE_EQ(beg, 0.0);
}

TEST(QelArc, SetRadiusKeepsDirectionsAndHeights)
{
    CQelArc arc = MakeArc({1, 0, 5}, {0, 1, 6}, {0, 0, 0}, true);
    // Each endpoint is pushed along its own direction from the centre to the new distance in x and
    // y only: (1,0) becomes (2,0) and (0,1) becomes (0,2), while z stays 5 and 6.
    arc.SetRadius(2);
    EXPECT_NEAR(arc.m_Beg.m_x, 2, 1e-12);
    EXPECT_NEAR(arc.m_Beg.m_y, 0, 1e-12);
    EXPECT_NEAR(arc.m_End.m_x, 0, 1e-12);
    EXPECT_NEAR(arc.m_End.m_y, 2, 1e-12);
    EXPECT_EQ(arc.m_Beg.m_z, 5);
    EXPECT_EQ(arc.m_End.m_z, 6);
}

TEST(QelArc, SetRadiusLeavesAPointOnTheCentre)
{
    CQelArc arc = MakeArc({0, 0, 0}, {0, 1, 0}, {0, 0, 0}, true);
    // The begin point coincides with the centre, so it has no direction; it must stay where it is
    // rather than turn into NaN through a zero-length division.
    arc.SetRadius(3);
    EXPECT_EQ(arc.m_Beg.m_x, 0);
    EXPECT_EQ(arc.m_Beg.m_y, 0);
    EXPECT_FALSE(std::isnan(arc.m_Beg.m_x));
    EXPECT_NEAR(arc.m_End.m_y, 3, 1e-12);
}

TEST(QelArc, DistanceGivesTheFootAtTheCentreHeight)
{
    const CQelArc arc = MakeArc({1, 0, 0}, {0, 1, 0}, {0, 0, 7}, true);
    CQelCoord3D foot;
    // (0.5, 0.5) lies sqrt(0.5) ≈ 0.7071 from the centre on the 45° ray, which is inside the
    // sweep. The gap to the unit circle is therefore 1 - 0.7071 ≈ 0.2929, and the foot is (0.7071,
    // 0.7071). The foot's z comes from the centre (7), not from the endpoints.
    EXPECT_NEAR(arc.GetDistance({0.5, 0.5}, &foot), 1 - std::sqrt(0.5), 1e-4);
    EXPECT_NEAR(foot.m_x, std::sqrt(0.5), 1e-4);
    EXPECT_NEAR(foot.m_y, std::sqrt(0.5), 1e-4);
    EXPECT_EQ(foot.m_z, 7);
    // A clockwise arc is measured as the same counter-clockwise one.
    const CQelArc cw = MakeArc({0, 1, 0}, {1, 0, 0}, {0, 0, 0}, false);
    // Passing nullptr for the foot is accepted when only the distance is wanted.
    EXPECT_NEAR(cw.GetDistance({0.5, 0.5}, nullptr), 1 - std::sqrt(0.5), 1e-4);
}

TEST(QelArc, AsAFigure)
{
    // For this scope, failed library assertions throw qel::AssertionError, so EXPECT_THROW can
    // observe broken preconditions.
    qel::ScopedThrowingAsserts asserts;
    CQelArc arc = MakeArc({1, 0, 0}, {0, 1, 0}, {0, 0, 0}, false);
    EXPECT_EQ(arc.GetSize(), 3);
    EXPECT_FALSE(arc.IsClosed());
    EXPECT_FALSE(arc.IsCCW());
    // Index 1 is the centre and 0 and 2 are the ends; an out-of-range index such as 7 answers
    // false instead of asserting.
    EXPECT_TRUE(arc.IsCenter(1));
    EXPECT_FALSE(arc.IsCenter(0));
    EXPECT_FALSE(arc.IsCenter(2));
    EXPECT_FALSE(arc.IsCenter(7));
    EXPECT_THROW(arc.GetCoord3D(3), qel::AssertionError);
    EXPECT_THROW(arc.Append({0, 0, 0}), qel::AssertionError);
    EXPECT_THROW(arc.AddCenter({0, 0, 0}), qel::AssertionError);
    EXPECT_THROW(arc.MovePoint(3, {0, 0, 0}), qel::AssertionError);

    arc.MovePoint(1, {4, 4, 4});
    EXPECT_EQ(arc.GetCoord3D(1).m_x, 4);
    // The shift is the first argument minus the second in x and y, (5-2, 5-1) = (3, 4). Begin
    // (1,0) goes to (4,4) and the centre (4,4,4) to (7,8,4); the 9 in z is not applied.
    arc.MoveBlock({5, 5}, {2, 1, 9});
    EXPECT_EQ(arc.m_Beg.m_x, 4);
    EXPECT_EQ(arc.m_Beg.m_y, 4);
    EXPECT_EQ(arc.m_Center.m_x, 7);
    EXPECT_EQ(arc.m_Center.m_z, 4);
}

TEST(QelArc, Comparisons)
{
    const CQelArc a = MakeArc({1, 0, 0}, {0, 1, 0}, {0, 0, 0}, true);
    CQelArc b = a;
    // An end x off by 1e-4 breaks exact equality but lies within IsNearlyEqual's tolerance.
    b.m_End.m_x = 1e-4;
    EXPECT_FALSE(a == b);
    EXPECT_TRUE(a.IsNearlyEqual(b));
    b = a;
    // The sense flag is compared strictly by both == and IsNearlyEqual.
    b.m_bCCW = false;
    EXPECT_TRUE(a != b);
    EXPECT_FALSE(a.IsNearlyEqual(b));
}

TEST(QelArc, DrawHandsOverTheArcCounterClockwise)
{
    using ::testing::DoubleEq;
    MockDrawCore core;
    CQelArc arc = MakeArc({1, 0, 0}, {0, 1, 0}, {0, 0, 2}, false);
    // The clockwise arc arrives with its points swapped, (0,1) first and then (1,0), after the
    // centre (0,0,2) and the value 1, so the same curve is passed counter-clockwise.
    EXPECT_CALL(core, DrawArc(nullptr, DoubleEq(0), DoubleEq(0), DoubleEq(2), DoubleEq(1), DoubleEq(0), DoubleEq(1),
                              DoubleEq(1), DoubleEq(0)));
    arc.Draw(&core, nullptr);
}

} // namespace
