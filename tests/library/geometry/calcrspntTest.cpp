/*
 * Exercises the 2D crossing routines: line and segment crossings, rays given by an angle, circle
 * and arc crossings, the arc bounding box, the crossing-number edge step and the CalCrossPoint
 * family. Each test feeds coordinates whose answers can be worked by hand and compares them
 * through ExpectPoints. ExpectPoints first requires equal counts, then checks each coordinate
 * within a tolerance. Parameterised suites carry inputs together with the expected points, flags
 * or codes in small structs. Many tests seed outputs with sentinel values, which pins down whether
 * a call writes an output or leaves it alone on a miss.
 */
#include "library/geometry/calcrspnt.hpp"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <string>
#include <vector>

namespace {

// atan2(0, -1) yields pi as a double, since the point (-1, 0) lies half a turn round.
const double kPi = std::atan2(0.0, -1.0);
// The height of the unit circle at x = 0.5, sqrt(1 - 0.25); many expected crossings below use it,
// in x or in y.
const double kR3 = std::sqrt(3.0) / 2; // 0.866...

using Points = std::vector<CQelCoord2D>;

// Compares a crossing result point by point.
void ExpectPoints(const Points& got, const Points& want, double tol = 1e-9)
{
    // ASSERT returns from the helper on a count mismatch, so the loop never indexes past the
    // shorter vector.
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i].m_x, want[i].m_x, tol) << "point " << i;
        EXPECT_NEAR(got[i].m_y, want[i].m_y, tol) << "point " << i;
    }
}

// ---- straight lines

struct LineCase {
    const char* name;
    CQelCoord2D a, b, c, d;
    Points expected;
    // The value cross_line0 must write to its flag: 1 for parallel lines, 0 otherwise, including
    // when a degenerate second segment misses.
    int parallel;
};

class CrossLine0 : public ::testing::TestWithParam<LineCase> {};

TEST_P(CrossLine0, FindsTheCrossingCaseByCase)
{
    const auto& c = GetParam();
    // Seeded with -7 so that every case proves the flag is written, even when it ends up 0.
    int flag = -7;
    ExpectPoints(cross_line0(c.a, c.b, c.c, c.d, &flag), c.expected);
    EXPECT_EQ(flag, c.parallel);
    ExpectPoints(cross_line0(c.a, c.b, c.c, c.d), c.expected); // the flag is optional
}

// Worked case: the first line y = 2x meets x = 5 at (5, 10). When c equals d, the second segment
// is a point; it comes back only if it lies on the first line. The last case shows that a 5e-6
// offset from y = 1 still counts as on the line.
INSTANTIATE_TEST_SUITE_P(Cases, CrossLine0, ::testing::Values(
    LineCase{"second vertical", {0, 0}, {1, 0}, {5, 1}, {5, 2}, {{5, 0}}, 0},
    LineCase{"second vertical, first slanted", {0, 0}, {1, 2}, {5, 1}, {5, 2}, {{5, 10}}, 0},
    LineCase{"both vertical", {0, 0}, {0, 1}, {5, 1}, {5, 2}, {}, 1},
    LineCase{"second horizontal, first vertical", {3, 0}, {3, 1}, {0, 7}, {1, 7}, {{3, 7}}, 0},
    LineCase{"second horizontal, first slanted", {0, 0}, {1, 2}, {0, 4}, {1, 4}, {{2, 4}}, 0},
    LineCase{"both horizontal", {0, 0}, {1, 0}, {0, 1}, {1, 1}, {}, 1},
    LineCase{"first vertical", {2, 0}, {2, 5}, {0, 0}, {1, 1}, {{2, 2}}, 0},
    LineCase{"first horizontal", {0, 3}, {5, 3}, {0, 0}, {1, 1}, {{3, 3}}, 0},
    LineCase{"slanted", {0, 0}, {1, 1}, {0, 2}, {2, 0}, {{1, 1}}, 0},
    LineCase{"slanted parallel", {0, 0}, {1, 1}, {0, 1}, {1, 2}, {}, 1},
    LineCase{"second a point on the first", {0, 0}, {2, 1}, {4, 2}, {4, 2}, {{4, 2}}, 0},
    LineCase{"second a point off the first", {0, 0}, {2, 1}, {4, 3}, {4, 3}, {}, 0},
    LineCase{"second a point on a vertical", {1, 0}, {1, 5}, {1, 9}, {1, 9}, {{1, 9}}, 0},
    LineCase{"second a point on a horizontal", {0, 1}, {5, 1}, {9, 1.000005}, {9, 1.000005}, {{9, 1.000005}}, 0}),
    [](const auto& info) {
        std::string n = info.param.name;
        // gtest names may hold only letters, digits and underscores, so "both vertical" becomes
        // "both_vertical"; the unsigned char cast keeps isalnum defined for negative chars.
        for (auto& ch : n) if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST(CrossLine, KeepsOnlyCrossingsOnBothSegments)
{
    int flag = -1;
    // The lines y = 0 and x = 0.5 meet at (0.5, 0), but the second segment only spans y 1 to 2, so
    // nothing is kept.
    ExpectPoints(cross_line({0, 0}, {1, 0}, {0.5, 1}, {0.5, 2}, &flag), {});
    EXPECT_EQ(flag, 0); // missed, not parallel
    ExpectPoints(cross_line({0, 0}, {2, 2}, {0, 2}, {2, 0}, &flag), {{1, 1}});
    // A crossing at the very end of a segment counts.
    ExpectPoints(cross_line({0, 0}, {1, 0}, {1, -1}, {1, 1}), {{1, 0}});
    // Two horizontal segments: empty, and this time the flag reports parallel.
    ExpectPoints(cross_line({0, 0}, {1, 0}, {0, 1}, {1, 1}, &flag), {});
    EXPECT_EQ(flag, 1);
}

TEST(AngleLine, TheAngleCountsFromNorth)
{
    // North through (5, 5) crosses the x axis at (5, 0); west is parallel to it.
    ExpectPoints(angle_line0({-1, 0}, {1, 0}, {5, 5}, 0), {{5, 0}});
    // An angle of pi / 2 turns the line horizontal, so it never meets the x axis.
    ExpectPoints(angle_line0({-1, 0}, {1, 0}, {5, 5}, kPi / 2), {});
}

TEST(AngleLine, TheRayKeepsItsSide)
{
    CQelCoord2D a(-1, 0), b(1, 0);
    // From (0, -1), heading at angle 0 reaches (0, 0). From (0, 1), the same heading leads away,
    // and only the turned angle pi comes back down.
    ExpectPoints(angle_line(a, b, {0, -1}, 0), {{0, 0}});
    ExpectPoints(angle_line(a, b, {0, 1}, 0), {});
    ExpectPoints(angle_line(a, b, {0, 1}, kPi), {{0, 0}}, 1e-9);
    // 3 pi reduces to pi, so it gives the same answer as the line above.
    ExpectPoints(angle_line(a, b, {0, 1}, 3 * kPi), {{0, 0}}, 1e-9); // brought into [-pi, pi]
    ExpectPoints(angle_line(a, b, {0, -1}, kPi), {});
    // The ray would cross beyond the segment's end.
    ExpectPoints(angle_line(a, b, {3, -1}, 0), {});
}

// ---- circles

TEST(CrossCircleLine, TangentAndSecant)
{
    CQelCoord2D o(0, 0);
    // Radius 1 about the origin: y = 1 touches at one point, y = 0.5 cuts at x = plus and minus
    // kR3 with positive x first, and y = 2 misses.
    ExpectPoints(cross_circleline(1.0, o, {-2, 1}, {2, 1}), {{0, 1}});
    ExpectPoints(cross_circleline(1.0, o, {-2, 0.5}, {2, 0.5}), {{kR3, 0.5}, {-kR3, 0.5}});
    ExpectPoints(cross_circleline(1.0, o, {-2, 2}, {2, 2}), {});
}

TEST(CrossCircleLine, VerticalLineGivesTheUpperPointFirst)
{
    // x = 0.5 gives y = plus and minus sqrt(0.75); x = 1 is tangent and x = 1.5 misses.
    ExpectPoints(cross_circleline(1.0, {0, 0}, {0.5, -2}, {0.5, 2}), {{0.5, kR3}, {0.5, -kR3}});
    ExpectPoints(cross_circleline(1.0, {0, 0}, {1, -2}, {1, 2}), {{1, 0}});
    ExpectPoints(cross_circleline(1.0, {0, 0}, {1.5, -2}, {1.5, 2}), {});
}

TEST(CrossCircleLine, SlantedLineAndPointForm)
{
    double h = std::sqrt(0.5);
    // y = x meets the unit circle at plus and minus sqrt(0.5), with the positive point first.
    ExpectPoints(cross_circleline(1.0, {0, 0}, {-2, -2}, {2, 2}), {{h, h}, {-h, -h}});
    // Off-centre circle through P: both answers lie on the circle and the line.
    CQelCoord2D P(5, 4), C(3, 4), l1(0, 1), l2(1, 2);
    // Point form: the radius is |P - C| = 2 and the line is y = x + 1, so each answer must satisfy
    // both equations.
    auto pts = cross_circleline(P, C, l1, l2);
    ASSERT_EQ(pts.size(), 2u);
    EXPECT_GT(pts[0].m_x, pts[1].m_x);
    for (const auto& q : pts) {
        EXPECT_NEAR(std::hypot(q.m_x - 3, q.m_y - 4), 2.0, 1e-9);
        EXPECT_NEAR(q.m_y, q.m_x + 1, 1e-9);
    }
}

TEST(CrossCircle, TwoUnitCircles)
{
    CQelCoord2D c1(0, 0), c2(1, 0);
    // Point form again: the first argument lies on the circle and the second is its centre. Unit
    // circles about (0, 0) and (1, 0) meet at x = 0.5, with the upper point first.
    ExpectPoints(cross_circle({1, 0}, c1, {2, 0}, c2), {{0.5, kR3}, {0.5, -kR3}});
    ExpectPoints(cross_circle({1, 0}, c1, {0, 0.5}, c1), {}); // concentric
    ExpectPoints(cross_circle({1, 0}, c1, {4, 0}, {3, 0}), {}); // apart
    // The circle about (2, 0) through (3, 0) has radius 1, so its centre lies 2 away and it
    // touches the unit circle only at (1, 0).
    ExpectPoints(cross_circle({1, 0}, c1, {3, 0}, {2, 0}), {{1, 0}}); // touching
}

TEST(CrossCircle, CentresApartInY)
{
    // The unit circle and the unit circle about (1, 1) meet at (1, 0) and (0, 1); the expected
    // order is (1, 0) first.
    ExpectPoints(cross_circle({1, 0}, {0, 0}, {2, 1}, {1, 1}), {{1, 0}, {0, 1}});
    ExpectPoints(cross_circle({0, 1}, {0, 0}, {0, 3}, {0, 2}), {{0, 1}}); // touching
    ExpectPoints(cross_circle({0, 1}, {0, 0}, {0, 4}, {0, 3}), {});
}

// ---- arcs

struct RangeCase {
    const char* name;
    CQelCoord2D B, E, C, lo, hi;
    // B, E and C are the arc's begin, end and centre. lo and hi are the expected box corners, and
    // ccw is the expected return.
    bool ccw;
};

class ArcRange : public ::testing::TestWithParam<RangeCase> {};

TEST_P(ArcRange, BoxOfTheShorterArc)
{
    const auto& c = GetParam();
    // Seeded with 99 so the test shows both corners are written.
    CQelCoord2D lo(99, 99), hi(99, 99);
    EXPECT_EQ(get_ArcRange(c.B, c.E, c.C, &lo, &hi), c.ccw);
    ExpectPoints({lo, hi}, {c.lo, c.hi});
}

// "over_the_top": with centre (2, 3) and radius sqrt 2, the arc runs from 45 to 135 degrees and
// passes the top. The box's y therefore reaches 3 + sqrt 2, above both ends at y 4.
INSTANTIATE_TEST_SUITE_P(Cases, ArcRange, ::testing::Values(
    RangeCase{"quarter", {1, 0}, {0, 1}, {0, 0}, {0, 0}, {1, 1}, true},
    RangeCase{"quarter_reversed", {0, 1}, {1, 0}, {0, 0}, {0, 0}, {1, 1}, false},
    RangeCase{"right_half_wraps", {0, -1}, {0, 1}, {0, 0}, {0, -1}, {1, 1}, true},
    RangeCase{"left_half", {0, 1}, {0, -1}, {0, 0}, {-1, -1}, {0, 1}, true},
    RangeCase{"upper_half", {1, 0}, {-1, 0}, {0, 0}, {-1, 0}, {1, 1}, true},
    RangeCase{"lower_half", {-1, 0}, {1, 0}, {0, 0}, {-1, -1}, {1, 0}, true},
    RangeCase{"over_the_top", {3, 4}, {1, 4}, {2, 3}, {1, 4}, {3, 3 + std::sqrt(2.0)}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CrossArcLine, OnlyThePartOfTheCircleTheArcCovers)
{
    CQelCoord2D l1(-2, 0.5), l2(2, 0.5), o(0, 0);
    // The quarter from (1, 0) to (0, 1) holds only the right crossing. Swapping the ends gives the
    // counterclockwise arc from (0, 1) round to (1, 0), which holds only the left one.
    ExpectPoints(cross_arcline({1, 0}, {0, 1}, o, l1, l2), {{kR3, 0.5}});
    ExpectPoints(cross_arcline({0, 1}, {1, 0}, o, l1, l2), {{-kR3, 0.5}}); // three quarters of a turn
    // The segment must reach the crossing too.
    ExpectPoints(cross_arcline({1, 0}, {0, 1}, o, {-2, 0.5}, {0.5, 0.5}), {});
}

TEST(CrossArcLine, ACrossingNearTheBeginSurvives)
{
    CQelCoord2D B(1, 0), E(0, 1), o(0, 0);
    double x = std::sqrt(1 - 0.0005 * 0.0005);
    // A crossing 0.0005 below the begin is kept, while one 0.002 below is not, so the arc's ends
    // carry an allowance that lies between those two values.
    ExpectPoints(cross_arcline(B, E, o, {0, -0.0005}, {2, -0.0005}), {{x, -0.0005}});
    ExpectPoints(cross_arcline(B, E, o, {0, -0.002}, {2, -0.002}), {});
}

TEST(ArcLine, TheLineRunsBothWaysFromItsPoint)
{
    CQelCoord2D B(1, 0), E(0, 1), o(0, 0);
    // Angle -pi / 2 gives the horizontal line y = 0.5. Starting it at x = 0 or at x = 5 finds the
    // same crossing, so the line is not a ray.
    ExpectPoints(arc_line(B, E, o, {0, 0.5}, -kPi / 2), {{kR3, 0.5}});
    ExpectPoints(arc_line(B, E, o, {5, 0.5}, -kPi / 2), {{kR3, 0.5}});
    // y = -0.5 meets the circle only where this quarter arc does not run.
    ExpectPoints(arc_line(B, E, o, {5, -0.5}, -kPi / 2), {});
}

TEST(CrossArc, BothArcsMustHoldTheCrossing)
{
    // Right half of the unit circle with the left half of the circle about (1, 0).
    ExpectPoints(cross_arc({0, -1}, {0, 1}, {0, 0}, {1, 1}, {1, -1}, {1, 0}), {{0.5, kR3}, {0.5, -kR3}});
    // ... with its upper half only.
    ExpectPoints(cross_arc({0, -1}, {0, 1}, {0, 0}, {2, 0}, {0, 0}, {1, 0}), {{0.5, kR3}});
    // ... with its lower half, against the unit circle's upper half.
    ExpectPoints(cross_arc({1, 0}, {-1, 0}, {0, 0}, {0, 0}, {2, 0}, {1, 0}), {});
}

TEST(CalcCrossCline, ArcsThatCrossTwiceReportNothing)
{
    CQelCoord2D out(-9, -9);
    // The same two half arcs cross twice, so the call returns false and out keeps its -9.
    EXPECT_FALSE(calc_cross_cline(11, {0, -1}, {0, 1}, {0, 0}, 11, {1, 1}, {1, -1}, {1, 0}, &out));
    EXPECT_EQ(out.m_x, -9);
    EXPECT_TRUE(calc_cross_cline(11, {0, -1}, {0, 1}, {0, 0}, 12, {2, 0}, {0, 0}, {1, 0}, &out));
    EXPECT_NEAR(out.m_x, 0.5, 1e-9);
    EXPECT_NEAR(out.m_y, kR3, 1e-9);
}

TEST(CalcCrossCline, ArcAndSegment)
{
    CQelCoord2D o(0, 0), out;
    // Quarter arc as either element.
    EXPECT_TRUE(calc_cross_cline(11, {1, 0}, {0, 1}, o, 1, {-2, 0.5}, {2, 0.5}, {}, &out));
    EXPECT_NEAR(out.m_x, kR3, 1e-9);
    EXPECT_TRUE(calc_cross_cline(10, {-2, 0.5}, {2, 0.5}, {}, 11, {1, 0}, {0, 1}, o, &out));
    EXPECT_NEAR(out.m_x, kR3, 1e-9);
    // A null output pointer is accepted and the result is still reported.
    EXPECT_TRUE(calc_cross_cline(10, {-2, 0.5}, {2, 0.5}, {}, 11, {1, 0}, {0, 1}, o, nullptr));

    // A first crossing more than a half turn from the begin is dropped.
    EXPECT_TRUE(calc_cross_cline(11, {0, 1}, {1, 0}, o, 1, {-2, 0.5}, {2, 0.5}, {}, &out));
    EXPECT_NEAR(out.m_x, -kR3, 1e-9);
    // With y = -0.5, both circle crossings lie on this three-quarter arc, at 120 and 240 degrees
    // counterclockwise from its begin (0, 1).
    EXPECT_FALSE(calc_cross_cline(11, {0, 1}, {1, 0}, o, 1, {-2, -0.5}, {2, -0.5}, {}, &out));
    // A second arc sweeping more than a half turn never reports a crossing.
    EXPECT_FALSE(calc_cross_cline(1, {-2, 0.5}, {2, 0.5}, {}, 11, {0, 1}, {1, 0}, o, &out));
}

TEST(CalcCrossCline, TwoSegments)
{
    CQelCoord2D out;
    // The diagonals of the square (0, 0) to (2, 2) cross at (1, 1).
    EXPECT_TRUE(calc_cross_cline(0, {0, 0}, {2, 2}, {}, 10, {0, 2}, {2, 0}, {}, &out));
    EXPECT_NEAR(out.m_x, 1, 1e-12);
    EXPECT_NEAR(out.m_y, 1, 1e-12);
    // The line x = 0.5 would cross y = 0, but the second segment only spans y 1 to 2.
    EXPECT_FALSE(calc_cross_cline(0, {0, 0}, {1, 0}, {}, 0, {0.5, 1}, {0.5, 2}, {}, &out));
}

// ---- crossing-number step

struct XCrossCase {
    CQelCoord2D p, a, b;
    // side is 1 for a rising edge, -1 for a falling one and 0 for a level one. For the cases
    // below, result is 1 strictly inside the edge's y span, -1 at its first end, -2 at its second
    // end, and 0 outside.
    int result, side;
};

class XCross3Cases : public ::testing::TestWithParam<XCrossCase> {};

TEST_P(XCross3Cases, ClassifiesTheEdge)
{
    const auto& c = GetParam();
    // Seeded with 99 so each case shows side is always written.
    int side = 99;
    EXPECT_EQ(XCross3(c.p, c.a, c.b, side, 1e-5), c.result);
    EXPECT_EQ(side, c.side);
}

INSTANTIATE_TEST_SUITE_P(Cases, XCross3Cases, ::testing::Values(
    XCrossCase{{5, 1}, {0, 0}, {0, 2}, 1, 1},
    XCrossCase{{5, 0}, {0, 0}, {0, 2}, -1, 1},
    XCrossCase{{5, 2}, {0, 0}, {0, 2}, -2, 1},
    XCrossCase{{5, 3}, {0, 0}, {0, 2}, 0, 1},
    XCrossCase{{5, -1}, {0, 0}, {0, 2}, 0, 1},
    XCrossCase{{5, 1.999995}, {0, 0}, {0, 2}, -2, 1},   // within tol of b
    XCrossCase{{5, 1}, {0, 2}, {0, 0}, 1, -1},           // falling edge
    XCrossCase{{5, 0}, {0, 2}, {0, 0}, -2, -1},
    XCrossCase{{5, 2}, {0, 2}, {0, 0}, -1, -1},
    XCrossCase{{5, 3}, {0, 2}, {0, 0}, 0, -1},
    XCrossCase{{5, 0}, {0, 0}, {5, 0.000005}, 0, 0}));   // level edge

// ---- the CalCrossPoint family

struct CodeCase {
    double x1, y1, x2, y2, x3, y3, x4, y4;
    int code;
    // code is the expected return. In these cases it is 1 for a crossing inside the segment, 2
    // when it falls on p3, 4 when it falls on p4, and 0 otherwise.
    double x, y;
};

class CalCrossPointCodes : public ::testing::TestWithParam<CodeCase> {};

TEST_P(CalCrossPointCodes, LineAgainstSegment)
{
    const auto& c = GetParam();
    // Seeded with -9 so the cases show x and y are written even on a miss, and zeroed for parallel
    // lines.
    double x = -9, y = -9;
    EXPECT_EQ(CalCrossPoint(c.x1, c.y1, c.x2, c.y2, c.x3, c.y3, c.x4, c.y4, &x, &y), c.code);
    EXPECT_NEAR(x, c.x, 1e-12);
    EXPECT_NEAR(y, c.y, 1e-12);
}

// Worked case: the line y = x meets y = 0 at (0, 0), outside the segment from x 2 to 3. The code
// is therefore 0, yet (0, 0) is still written.
INSTANTIATE_TEST_SUITE_P(Cases, CalCrossPointCodes, ::testing::Values(
    CodeCase{0, 0, 1, 0, 0, -1, 0, 1, 1, 0, 0},
    CodeCase{0, 0, 1, 0, 2, 0, 2, 1, 2, 2, 0},     // p3 on the line
    CodeCase{0, 0, 1, 0, 2, 1, 2, 0, 4, 2, 0},     // p4 on the line
    CodeCase{0, 0, 1, 0, 3, 5, 3, -5, 1, 3, 0},    // the line is infinite
    CodeCase{0, 0, 0, 1, -1, 3, 1, 5, 1, 0, 4},    // a vertical line
    CodeCase{0, 0, 1, 1, 2, 0, 3, 0, 0, 0, 0},     // outside the segment: still written
    CodeCase{0, 0, 1, 0, 0, 1, 1, 1, 0, 0, 0}));   // parallel: outputs zeroed

TEST(CalCrossPointFloat, CalCrossPoint2IsTheLineCrossing)
{
    float x = -9, y = -9;
    // (0, 0)-(1, 1) and (0, 2)-(1, 1) share (1, 1). The line crossing comes back with 1, while
    // parallel lines return 0 and leave x and y at -9.
    EXPECT_EQ(CalCrossPoint2(0, 0, 1, 1, 0, 2, 1, 1, &x, &y), 1);
    EXPECT_FLOAT_EQ(x, 1);
    EXPECT_FLOAT_EQ(y, 1);
    x = y = -9;
    EXPECT_EQ(CalCrossPoint2(0, 0, 1, 0, 0, 1, 1, 1, &x, &y), 0);
    EXPECT_EQ(x, -9);
    EXPECT_EQ(y, -9);
}

TEST(CalCrossPointFloat, CalCrossPoint4IncludesTheEndsAndCalCrossPoint5DoesNot)
{
    float x = 0, y = 0;
    EXPECT_EQ(CalCrossPoint4(0.0f, 0, 2, 2, 0, 2, 2, 0, &x, &y), 1);
    EXPECT_FLOAT_EQ(x, 1);
    // The segments meet at (2, 0), the end of the first segment. CalCrossPoint4 accepts that
    // point, and CalCrossPoint5 rejects it.
    EXPECT_EQ(CalCrossPoint4(0.0f, 0, 2, 0, 2, -1, 2, 1, &x, &y), 1);
    EXPECT_EQ(CalCrossPoint5(0.0f, 0, 2, 0, 2, -1, 2, 1, &x, &y), 0);
    EXPECT_EQ(CalCrossPoint5(0.0f, 0, 2, 2, 0, 2, 2, 0, &x, &y), 1);
    // Outside a segment: false, but the line crossing is written.
    EXPECT_EQ(CalCrossPoint4(0.0f, 0, 1, 1, 3, 0, 3, 5, &x, &y), 0);
    EXPECT_FLOAT_EQ(x, 3);
    EXPECT_FLOAT_EQ(y, 3);
    EXPECT_EQ(CalCrossPoint4(0.0f, 0, 1, 0, 0, 1, 1, 1, &x, &y), 0);
}

TEST(CalCrossPointDouble, CalCrossPoint4)
{
    double x = 0, y = 0;
    // The 0.0 literal selects the double overload, which returns bool rather than int.
    EXPECT_TRUE(CalCrossPoint4(0.0, 0, 2, 2, 0, 2, 2, 0, &x, &y));
    EXPECT_DOUBLE_EQ(x, 1);
    EXPECT_FALSE(CalCrossPoint4(0.0, 0, 1, 1, 3, 0, 3, 5, &x, &y));
    EXPECT_DOUBLE_EQ(y, 3);
    EXPECT_FALSE(CalCrossPoint4(0.0, 0, 1, 0, 0, 1, 1, 1, &x, &y));
}

TEST(CalCrossPoint10, FlatAndPointForms)
{
    XY_FPAIR a{0, 0}, b{2, 2}, c{0, 2}, d{2, 0}, out{-9, -9};
    EXPECT_EQ(CalCrossPoint10(&a, &b, &c, &d, &out), 1);
    EXPECT_FLOAT_EQ(out.x, 1);
    EXPECT_FLOAT_EQ(out.y, 1);
    XY_FPAIR e{0, 1}, f{2, 3}, untouched{-9, -9};
    // y = x and y = x + 1 are parallel: the call returns 0 and leaves the output as it was.
    EXPECT_EQ(CalCrossPoint10(&a, &b, &e, &f, &untouched), 0);
    EXPECT_EQ(untouched.x, -9);

    CQelCoord2D p(-9, -9);
    EXPECT_TRUE(CalCrossPoint10(CQelCoord2D(0, 0), CQelCoord2D(2, 2), CQelCoord2D(0, 2), CQelCoord2D(2, 0), &p));
    EXPECT_DOUBLE_EQ(p.m_x, 1);
    EXPECT_DOUBLE_EQ(p.m_y, 1);
    // A determinant of 2e-5 counts as parallel; the output stays.
    p = CQelCoord2D(-9, -9);
    EXPECT_FALSE(CalCrossPoint10(CQelCoord2D(0, 0), CQelCoord2D(1, 0), CQelCoord2D(0, 0), CQelCoord2D(1, 2e-5), &p));
    EXPECT_EQ(p.m_x, -9);
}

} // namespace
