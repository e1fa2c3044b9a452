/*
 * Fixes the tolerance rules of the free geometry helpers. These cover signed comparisons with dead
 * zones, point and box closeness, lengths, bearings and arc sweeps, side-of-line tests, feet of
 * perpendiculars, nearest points on segments and arcs, and moves of points and segments. Each case
 * uses small coordinates whose answers can be worked by hand, so the expectations serve as
 * examples of each helper's boundary behaviour. EXPECT_POINT_NEAR checks both coordinates of a
 * point against one tolerance.
 */
#include "library/geometry/QelCommon.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

const double kPi = std::atan2(0.0, -1.0);
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// The do/while(0) wrapper lets the macro be used as one statement, including before an else.
#define EXPECT_POINT_NEAR(p, x, y, tol) \
    do {                                \
        EXPECT_NEAR((p).m_x, x, tol);   \
        EXPECT_NEAR((p).m_y, y, tol);   \
    } while (0)

// ---- tolerant signs and equality

TEST(QelCommonSigns, SignOfHasAStrictDeadZone)
{
    // A value equal to the tolerance already counts as signed; only values strictly inside give 0.
    // NaN comes out as -1.
    EXPECT_EQ(SignOf(1e-5, 1e-5), 1);
    EXPECT_EQ(SignOf(-1e-5, 1e-5), -1);
    EXPECT_EQ(SignOf(-0.5e-5, 1e-5), 0);
    EXPECT_EQ(SignOf(0.0, 1e-5), 0);
    EXPECT_EQ(SignOf(kNaN, 1e-5), -1);
}

TEST(QelCommonSigns, CheckValueUsesTwoTenThousandths)
{
    // With a band of 2e-4, 1 - 0.9999 = 1e-4 gives 0. A difference of 3e-4 gives the sign of the
    // first argument minus the second.
    EXPECT_EQ(check_value(1, 0.9999), 0);
    EXPECT_EQ(check_value(1, 0.9997), 1);
    EXPECT_EQ(check_value(0.9997, 1), -1);
}

TEST(QelCommonSigns, CheckPointIsStrictAtOneMillimetre)
{
    CQelCoord2D o(0, 0);
    // True means close. Differences of 0.001 and above, on either axis, give false.
    EXPECT_FALSE(check_point(o, CQelCoord2D(0.001, 0)));
    EXPECT_TRUE(check_point(o, CQelCoord2D(0.0009, 0)));
    EXPECT_FALSE(check_point(o, CQelCoord2D(0, -0.0011)));
}

TEST(QelCommonSigns, CheckRangeWidensTheBoxOnEverySide)
{
    CQelCoord2D a(0, 0), b(10, 0);
    // For tol 1e-5 the box grows by a margin between 1.1e-4 and 3.1e-4 on every side, so
    // (10.00011, 0) is inside and (10.00031, 0) is not.
    EXPECT_TRUE(check_range(a, b, CQelCoord2D(10 + 1.1e-4, 0), 1e-5));
    EXPECT_FALSE(check_range(a, b, CQelCoord2D(10 + 3.1e-4, 0), 1e-5));
    EXPECT_FALSE(check_range(a, b, CQelCoord2D(-3.1e-4, 0), 1e-5));
    EXPECT_FALSE(check_range(a, b, CQelCoord2D(5, 3.1e-4), 1e-5));
    EXPECT_FALSE(check_range(a, b, CQelCoord2D(5, -3.1e-4), 1e-5));
    // Far off the line but inside the box: the test is about the box only.
    EXPECT_TRUE(check_range(CQelCoord2D(0, 0), CQelCoord2D(10, 10), CQelCoord2D(9, 1), 1e-5));
    // The ends may come in either order.
    EXPECT_TRUE(check_range(b, a, CQelCoord2D(10 + 1.1e-4, 0), 1e-5));
}

// ---- lengths and directions

TEST(QelCommonMeasures, LengthAndDirection)
{
    // A 3-4-5 triangle: the differences are 3 and 4, so the length is 5.
    EXPECT_DOUBLE_EQ(length_2point(CQelCoord2D(1, 1), CQelCoord2D(4, 5)), 5.0);

    double c = 0, s = 0, l = 0;
    // Cosine and sine are the differences divided by the length: 3/5 and 4/5.
    CalcCosSin(CQelCoord2D(1, 1), CQelCoord2D(4, 5), &c, &s, &l);
    EXPECT_DOUBLE_EQ(c, 0.6);
    EXPECT_DOUBLE_EQ(s, 0.8);
    EXPECT_DOUBLE_EQ(l, 5.0);

    double only = 7;
    // Null pointers skip their outputs, so only the sine is written; it is 1 for a step straight
    // up.
    CalcCosSin(CQelCoord2D(0, 0), CQelCoord2D(0, 2), nullptr, &only, nullptr);
    EXPECT_DOUBLE_EQ(only, 1.0);
}

TEST(QelCommonMeasures, CoincidentPointsGiveTheXAxisNotNaN)
{
    double c = 0, s = 9, l = 9;
    // With zero length the helper reports the +x direction rather than dividing by zero.
    CalcCosSin(CQelCoord2D(3, 4), CQelCoord2D(3, 4), &c, &s, &l);
    EXPECT_EQ(c, 1.0);
    EXPECT_EQ(s, 0.0);
    EXPECT_EQ(l, 0.0);
}

struct RadianCase {
    int flag;
    CQelCoord2D a, b;
    double expected;
};

class ArcRadian : public ::testing::TestWithParam<RadianCase> {};

TEST_P(ArcRadian, MeasuresFromTheChosenAxis)
{
    const auto& c = GetParam();
    EXPECT_DOUBLE_EQ(arc_radian(c.flag, c.a, c.b), c.expected);
}

// Flag 1 measures counter-clockwise from +x. Flag 0 measures from north, with west positive, east
// -pi/2 and south pi. Offsets of 1e-6 snap to the nearest axis, and coincident points give 0.
INSTANTIATE_TEST_SUITE_P(Cases, ArcRadian, ::testing::Values(
    RadianCase{1, {0, 0}, {-2, 1e-6}, kPi},        // nearly level snaps to exactly pi
    RadianCase{1, {0, 0}, {1e-6, 3}, kPi / 2},     // nearly vertical snaps to pi/2
    RadianCase{1, {0, 0}, {1, 1}, kPi / 4},
    RadianCase{0, {0, 0}, {0, 5}, 0.0},            // north
    RadianCase{0, {0, 0}, {5, 0}, -kPi / 2},       // east
    RadianCase{0, {0, 0}, {-5, 0}, kPi / 2},       // west
    RadianCase{0, {0, 0}, {0, -5}, kPi},           // south
    RadianCase{1, {2, 2}, {2, 2}, 0.0},            // coincident
    RadianCase{0, {2, 2}, {2 + 1e-6, 2}, 0.0}));

TEST(QelCommonMeasures, ArcRadian1IsTheCounterClockwiseSweep)
{
    CQelCoord2D c(0, 0);
    // The sweep from begin to end around the centre is counter-clockwise and lies in [0, 2pi).
    // Equal ends give 0, and going from north to east is 3pi/2.
    EXPECT_EQ(arc_radian1(CQelCoord2D(1, 0), CQelCoord2D(1, 0), c), 0.0);
    EXPECT_DOUBLE_EQ(arc_radian1(CQelCoord2D(1, 0), CQelCoord2D(0, 1), c), kPi / 2);
    EXPECT_DOUBLE_EQ(arc_radian1(CQelCoord2D(0, 1), CQelCoord2D(1, 0), c), 3 * kPi / 2);
    double t = arc_radian1(CQelCoord2D(-1, 1e-12), CQelCoord2D(-1, -1e-12), c);
    EXPECT_GE(t, 0.0);
    EXPECT_LT(t, 2 * kPi);
}

TEST(QelCommonMeasures, LengthArcRunsClockwise)
{
    CQelCoord2D c(0, 0);
    // The arc is measured clockwise. On the unit circle, (1,0) to (0,1) clockwise is 3pi/2. At
    // radius 2, (0,2) to (2,0) is a quarter turn: 2 times pi/2, which is pi.
    EXPECT_EQ(length_arc(CQelCoord2D(1, 0), CQelCoord2D(1, 0), c), 0.0);
    EXPECT_DOUBLE_EQ(length_arc(CQelCoord2D(1, 0), CQelCoord2D(0, 1), c), 3 * kPi / 2);
    EXPECT_DOUBLE_EQ(length_arc(CQelCoord2D(0, 2), CQelCoord2D(2, 0), c), kPi);
}

TEST(QelCommonMeasures, CheckNorthIsAnOpenRightAngle)
{
    CQelCoord2D o(0, 0);
    // The angle sets the facing direction, with 0 meaning north. The point must be strictly within
    // 90 degrees of it, so due east is excluded.
    EXPECT_TRUE(check_north(0, o, CQelCoord2D(1, 1)));
    EXPECT_FALSE(check_north(0, o, CQelCoord2D(1, 0)));   // exactly east
    EXPECT_FALSE(check_north(0, o, CQelCoord2D(0, -1)));
    EXPECT_TRUE(check_north(kPi, o, CQelCoord2D(0.1, -1))); // facing south
    // -3pi faces the same way as pi, so the facing angle is used modulo a full turn.
    EXPECT_TRUE(check_north(-3 * kPi, o, CQelCoord2D(0.1, -1)));
}

TEST(QelCommonMeasures, SSTCangOrdersBearings)
{
    // North gives 2, west 1, south 0 and east -1. Just east of north gives about -2, so the scale
    // jumps from -2 to 2 at north. The origin gives 0.
    EXPECT_EQ(SSTCang(0, 1), 2.0);
    EXPECT_EQ(SSTCang(1, 0), -1.0);
    EXPECT_EQ(SSTCang(0, -1), 0.0);
    EXPECT_EQ(SSTCang(-1, 0), 1.0);
    EXPECT_EQ(SSTCang(0, 0), 0.0);
    EXPECT_NEAR(SSTCang(1e-9, 1), -2.0, 1e-8); // just east of north
    EXPECT_DOUBLE_EQ(SSTCang(1, -1), -0.5);
    EXPECT_DOUBLE_EQ(SSTCang(-1, 1), 1.5);
}

TEST(QelCommonMeasures, Asqrt)
{
    EXPECT_EQ(asqrt(4), 2.0);
    EXPECT_EQ(asqrt(0), 0.0);
    // Negative input is clamped to 0 rather than producing NaN.
    EXPECT_EQ(asqrt(-4), 0.0);
}

// ---- sides

TEST(QelCommonSides, HalfPlaneIsPositiveOnTheRight)
{
    CQelCoord2D a(0, 0), b(10, 0);
    // +1 is right of a→b, -1 is left, and 0 means within 1e-5 of the line. The six-double overload
    // takes the point first, then a, then b.
    EXPECT_EQ(HalfPlane(CQelCoord2D(5, -1), a, b), 1);
    EXPECT_EQ(HalfPlane(CQelCoord2D(5, 1), a, b), -1);
    EXPECT_EQ(HalfPlane(CQelCoord2D(5, 0.9e-5), a, b), 0);
    EXPECT_EQ(HalfPlane(5, -1, 0, 0, 10, 0), 1);
    // The distance is measured, not the raw cross product.
    EXPECT_EQ(HalfPlane(CQelCoord2D(5, 2e-5), CQelCoord2D(0, 0), CQelCoord2D(1000, 0)), -1);
}

TEST(QelCommonSides, HalfPlaneOfAPointLineIsLeft)
{
    CQelCoord2D a(2, 2);
    // When a equals b, every point, the shared point included, reports left.
    EXPECT_EQ(HalfPlane(CQelCoord2D(5, -1), a, a), -1);
    EXPECT_EQ(HalfPlane(CQelCoord2D(2, 2), a, a), -1);
}

TEST(QelCommonSides, CheckSideIsTheTurningSense)
{
    // This is the turning sense of a→b→c: a left turn gives 1, a right turn -1 and a collinear run
    // 0.
    EXPECT_EQ(check_side(CQelCoord2D(0, 0), CQelCoord2D(1, 0), CQelCoord2D(0, 1)), 1);
    EXPECT_EQ(check_side(CQelCoord2D(0, 0), CQelCoord2D(0, 1), CQelCoord2D(1, 0)), -1);
    EXPECT_EQ(check_side(CQelCoord2D(0, 0), CQelCoord2D(1, 1), CQelCoord2D(2, 2)), 0);
    // area 4e-6: below the threshold
    EXPECT_EQ(check_side(CQelCoord2D(0, 0), CQelCoord2D(4e-3, 0), CQelCoord2D(0, 2e-3)), 0);
    // far from the origin the shift keeps the sign
    EXPECT_EQ(check_side(CQelCoord2D(1e6, 1e6), CQelCoord2D(1e6 + 1, 1e6), CQelCoord2D(1e6, 1e6 + 1)), 1);
}

// ---- feet and nearest points

TEST(QelCommonNearest, GetVtpoint)
{
    // The foot of the perpendicular from (2,0) onto the line y = x is (1,1).
    EXPECT_POINT_NEAR(get_vtpoint(CQelCoord2D(0, 0), CQelCoord2D(2, 2), CQelCoord2D(2, 0)), 1, 1, 1e-12);
    EXPECT_POINT_NEAR(get_vtpoint(CQelCoord2D(0, 1), CQelCoord2D(10, 1), CQelCoord2D(3, 7)), 3, 1, 0);
    // ends closer than 1e-5 in x: taken as vertical even when the line is short
    auto f = get_vtpoint(CQelCoord2D(1, 0), CQelCoord2D(1 + 5e-6, 5e-6), CQelCoord2D(7, 3));
    EXPECT_EQ(f.m_x, 1.0);
    EXPECT_EQ(f.m_y, 3.0);
}

TEST(QelCommonNearest, Check3Side)
{
    CQelCoord2D a(0, 0), b(10, 0), out;
    // The return value places the foot beyond b (1), between a and b (0) or before a (-1). The
    // output receives the foot clamped to the segment, and a null output is allowed.
    EXPECT_EQ(check_3side(a, b, CQelCoord2D(12, 3), &out), 1);
    EXPECT_POINT_NEAR(out, 10, 0, 0);
    EXPECT_EQ(check_3side(a, b, CQelCoord2D(5, 3), &out), 0);
    EXPECT_POINT_NEAR(out, 5, 0, 0);
    EXPECT_EQ(check_3side(a, b, CQelCoord2D(-2, 3), &out), -1);
    EXPECT_POINT_NEAR(out, 0, 0, 0);
    EXPECT_EQ(check_3side(a, b, CQelCoord2D(-2, 3), nullptr), -1);
}

TEST(QelCommonNearest, Linedist)
{
    CQelCoord2D out(-1, -1);
    // Past the end the distance is taken to b: from (13,4) to (10,0) it is sqrt(9+16) = 5.
    EXPECT_DOUBLE_EQ(linedist(CQelCoord2D(0, 0), CQelCoord2D(10, 0), CQelCoord2D(5, 3), &out), 3.0);
    EXPECT_POINT_NEAR(out, 5, 0, 1e-12);
    EXPECT_DOUBLE_EQ(linedist(CQelCoord2D(0, 0), CQelCoord2D(10, 0), CQelCoord2D(13, 4), &out), 5.0);
    EXPECT_POINT_NEAR(out, 10, 0, 1e-12);

    // A segment of 0.003: distance to its first point, output untouched.
    out = CQelCoord2D(-1, -1);
    EXPECT_DOUBLE_EQ(linedist(CQelCoord2D(0, 0), CQelCoord2D(0.003, 0), CQelCoord2D(0.003, 4), &out),
                     std::sqrt(0.003 * 0.003 + 16));
    EXPECT_POINT_NEAR(out, -1, -1, 0);
}

TEST(QelCommonNearest, ArcdistOfAQuarterArc)
{
    CQelCoord2D B(1, 0), E(0, 1), C(0, 0), out;
    // The point is projected along its ray from the centre onto the unit arc, giving (√0.5, √0.5)
    // at distance 1 - √0.5.
    EXPECT_NEAR(arcdist(1, B, E, C, CQelCoord2D(0.5, 0.5), &out), 1 - std::sqrt(0.5), 1e-12);
    EXPECT_POINT_NEAR(out, std::sqrt(0.5), std::sqrt(0.5), 1e-12);

    // A point diagonally opposite the arc returns the 3.4e38 sentinel and sets the output to B.
    EXPECT_EQ(arcdist(1, B, E, C, CQelCoord2D(-0.5, -0.5), &out), 3.4e38);
    EXPECT_POINT_NEAR(out, 1, 0, 0);

    // Beyond the end: distance to E.
    EXPECT_DOUBLE_EQ(arcdist(1, B, E, C, CQelCoord2D(-1, 1), &out), 1.0);
    EXPECT_POINT_NEAR(out, 0, 1, 0);
    // Before the begin: distance to B.
    EXPECT_DOUBLE_EQ(arcdist(1, B, E, C, CQelCoord2D(1, -1), &out), 1.0);
    EXPECT_POINT_NEAR(out, 1, 0, 0);
    // The centre itself is not in the wedge: no division by zero.
    EXPECT_DOUBLE_EQ(arcdist(1, B, E, C, C, &out), 1.0);
}

// ---- moves

TEST(QelCommonMoves, CalcVlinepos)
{
    CQelCoord2D out;
    // The result is a point at distance 2 from a, perpendicular to a→b and on its left, with 0
    // returned. Coincident ends return 1 and copy a.
    EXPECT_EQ(CalcVlinepos(CQelCoord2D(0, 0), CQelCoord2D(10, 0), &out, 2), 0);
    EXPECT_POINT_NEAR(out, 0, 2, 1e-12);
    EXPECT_EQ(CalcVlinepos(CQelCoord2D(1, 1), CQelCoord2D(1, 3), &out, 2), 0);
    EXPECT_POINT_NEAR(out, -1, 1, 1e-12);
    EXPECT_EQ(CalcVlinepos(CQelCoord2D(4, 5), CQelCoord2D(4, 5), &out, 2), 1);
    EXPECT_POINT_NEAR(out, 4, 5, 0);
}

TEST(QelCommonMoves, CalcMoveLineThroughAPointKeepsDirectionAndLength)
{
    CQelCoord2D a(0, 0), b(3, 4);
    // The unit direction is (0.6,0.8) and the right normal is (0.8,-0.6). The point (4,0) lies
    // 4·0.8 = 3.2 along that normal, so both ends shift by 3.2·(0.8,-0.6) = (2.56,-1.92).
    CalcMoveLine(a, b, CQelCoord2D(4, 0)); // 3.2 to the right
    EXPECT_POINT_NEAR(a, 2.56, -1.92, 1e-12);
    EXPECT_POINT_NEAR(b, 5.56, 2.08, 1e-12);
    EXPECT_EQ(HalfPlane(CQelCoord2D(4, 0), a, b), 0);
}

TEST(QelCommonMoves, CalcMoveLineByADistance)
{
    CQelCoord2D a(0, 0), b(10, 0);
    // A positive distance moves the segment to the left of a→b. Here that is +y, and -3 then takes
    // y from 1.5 to -1.5.
    CalcMoveLine(a, b, 1.5);
    EXPECT_POINT_NEAR(a, 0, 1.5, 1e-12);
    EXPECT_POINT_NEAR(b, 10, 1.5, 1e-12);
    CalcMoveLine(a, b, -3.0);
    EXPECT_POINT_NEAR(a, 0, -1.5, 1e-12);
}

TEST(QelCommonMoves, APointSegmentStaysWhereItIs)
{
    CQelCoord2D a(2, 2), b(2, 2);
    // A zero-length segment has no direction, so neither overload moves it.
    CalcMoveLine(a, b, CQelCoord2D(7, 9));
    CalcMoveLine(a, b, 5.0);
    EXPECT_POINT_NEAR(a, 2, 2, 0);
    EXPECT_POINT_NEAR(b, 2, 2, 0);
}

} // namespace
