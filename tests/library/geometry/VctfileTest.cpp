/*
 * Tests free geometry routines and CXYtemp2: splitting a polyline by a directed line, quadratic
 * roots, where a box touches a circle, planes and their intersections, a stored cutting line that
 * CPlane reads, and stretched segments. Coordinates are compared within 1e-12. The cutting line is
 * process-wide state set by SetCPlane, so its starting value is checked in a fresh child process.
 * The test that changes it restores the zero line before it ends.
 */
#include "library/geometry/Vctfile.hpp"

#include "library/core/QelAssert.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Points = std::vector<CQelCoord2D>;

// Checks the lengths first, then each coordinate within 1e-12, labelling any failure with the
// point's index.
void ExpectPoints(const Points& got, const Points& want)
{
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i].m_x, want[i].m_x, 1e-12) << "point " << i;
        EXPECT_NEAR(got[i].m_y, want[i].m_y, 1e-12) << "point " << i;
    }
}

void ExpectPoint3(const CQelCoord3D& p, double x, double y, double z)
{
    EXPECT_NEAR(p.m_x, x, 1e-12);
    EXPECT_NEAR(p.m_y, y, 1e-12);
    EXPECT_NEAR(p.m_z, z, 1e-12);
}

// ---- dividing a line

struct DivideCase {
    const char* name;
    // The polyline to split.
    Points pts;
    // The expected return value of DivideLine.
    bool result;
    // The expected pieces on each side; empty when a side gets nothing.
    Points left, right;
};

class DivideLineByTheXAxis : public ::testing::TestWithParam<DivideCase> {};

// The dividing line is the x axis. Only the first and last points decide the split: in "down" the
// middle point (1, 1) is dropped, and the chord from (0, 2) to (0, -2) is cut at (0, 0).
TEST_P(DivideLineByTheXAxis, SplitsByTheEnds)
{
    const auto& c = GetParam();
    // Even the failing cases expect these stale points to be gone, so DivideLine clears both
    // outputs before it answers.
    Points left{{9, 9}}, right{{9, 9}}; // stale content must go
    EXPECT_EQ(DivideLine(c.pts, CQelCoord2D(0, 0), 1, 0, &left, &right), c.result);
    ExpectPoints(left, c.left);
    ExpectPoints(right, c.right);
}

INSTANTIATE_TEST_SUITE_P(Cases, DivideLineByTheXAxis, ::testing::Values(
    DivideCase{"down", {{0, 2}, {1, 1}, {0, -2}}, true, {{0, 2}, {0, 0}}, {{0, 0}, {0, -2}}},
    DivideCase{"up", {{0, -2}, {1, 1}, {0, 2}}, true, {{0, 0}, {0, 2}}, {{0, -2}, {0, 0}}},
    DivideCase{"slanted", {{0, 1}, {4, -3}}, true, {{0, 1}, {1, 0}}, {{1, 0}, {4, -3}}},
    DivideCase{"above", {{0, 1}, {5, -7}, {2, 3}}, true, {{0, 1}, {5, -7}, {2, 3}}, {}},
    DivideCase{"touching_from_above", {{0, 0}, {3, 3}}, true, {{0, 0}, {3, 3}}, {}},
    DivideCase{"below", {{0, -1}, {2, -3}}, true, {}, {{0, -1}, {2, -3}}},
    DivideCase{"level_ends", {{0, 1}, {1, -5}, {2, 1}}, false, {}, {}},
    DivideCase{"one_point", {{3, 1}}, false, {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Unlike level_ends and one_point, empty input returns false without touching either output.
TEST(DivideLine, AnEmptyListLeavesTheOutputs)
{
    Points left{{9, 9}}, right{{8, 8}};
    EXPECT_FALSE(DivideLine({}, CQelCoord2D(0, 0), 1, 0, &left, &right));
    ExpectPoints(left, {{9, 9}});
    ExpectPoints(right, {{8, 8}});
}

TEST(DivideLine, SlantedDividingLine)
{
    // The line y = x, direction (1, 1)/sqrt 2: (0, 2) lies left, (2, 0) right.
    const double h = std::sqrt(0.5);
    Points left, right;
    // The chord from (0, 2) to (2, 0) meets y = x at (1, 1), which ends the left piece and starts
    // the right.
    EXPECT_TRUE(DivideLine({{0, 2}, {2, 0}}, CQelCoord2D(0, 0), h, h, &left, &right));
    ExpectPoints(left, {{0, 2}, {1, 1}});
    ExpectPoints(right, {{1, 1}, {2, 0}});
}

// ---- quadratic roots

TEST(QuadraticRoots, BothRoots)
{
    // CalcSub1 takes the plus branch of the square root and CalcSub2 the minus branch. For x^2 -
    // 3x + 2 that gives 2 and 1.
    EXPECT_DOUBLE_EQ(CalcSub1(1, -3, 2), 2.0);
    EXPECT_DOUBLE_EQ(CalcSub2(1, -3, 2), 1.0);
    // A zero discriminant gives the double root -1.
    EXPECT_DOUBLE_EQ(CalcSub1(1, 2, 1), -1.0);
    // With a negative a, the plus branch is the smaller root: for -x^2 + 4 it is (0 + 4) / -2 =
    // -2.
    EXPECT_DOUBLE_EQ(CalcSub1(-1, 0, 4), -2.0);
}

TEST(QuadraticRoots, ANegativeDiscriminantIsABrokenInvariant)
{
    qel::ScopedThrowingAsserts guard;
    for (auto fn : {CalcSub1, CalcSub2}) {
        try {
            // x^2 + 1 has discriminant -4, so both functions assert.
            fn(1, 0, 1);
            FAIL() << "no assertion";
        } catch (const qel::AssertionError& e) {
            EXPECT_STREQ(e.failure().expression, "b * b >= 4.0 * a * c");
        }
    }
}

// ---- box against a circle

TEST(BoxAgainstCircle, MeetsTheCircleOnTheLineOfCentres)
{
    // In each case the point lies along direction (c, s) at distance 10 plus min(2 / |c|, 1 /
    // |s|). For (0.6, 0.8) that is 10 + min(3.33, 1.25) = 11.25, which gives (6.75, 9).
    auto p = CalcCantactCoordRectAndCircle(10, 1, 0, 2, 1);
    EXPECT_NEAR(p.m_x, 12, 1e-12);
    EXPECT_NEAR(p.m_y, 0, 1e-12);
    p = CalcCantactCoordRectAndCircle(10, 0, 1, 2, 1);
    EXPECT_NEAR(p.m_x, 0, 1e-12);
    EXPECT_NEAR(p.m_y, 11, 1e-12);
    p = CalcCantactCoordRectAndCircle(10, 0.6, 0.8, 2, 1);
    EXPECT_NEAR(p.m_x, 6.75, 1e-12);
    EXPECT_NEAR(p.m_y, 9, 1e-12);
    p = CalcCantactCoordRectAndCircle(10, -1, 0, 2, 1);
    EXPECT_NEAR(p.m_x, -12, 1e-12);
    EXPECT_NEAR(p.m_y, 0, 1e-12);
}

TEST(BoxAgainstCircle, ABoxOfNoSizeGivesTheOrigin)
{
    // With both box sizes zero the answer is the origin, not a point 10 along the direction.
    auto p = CalcCantactCoordRectAndCircle(10, 0.6, 0.8, 0, 0);
    EXPECT_EQ(p.m_x, 0);
    EXPECT_EQ(p.m_y, 0);
}

// ---- planes

TEST(Planes, V3SetPlane)
{
    // The outputs start at 9 to show that they are overwritten.
    double a = 9, b = 9, c = 9, d = 9;
    CQelCoord3D xy[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    // The plane comes back as ax + by + cz + d = 0 with a unit normal; for the xy plane that is
    // (0, 0, 1, 0).
    EXPECT_TRUE(V3SetPlane(xy, &a, &b, &c, &d));
    EXPECT_DOUBLE_EQ(a, 0);
    EXPECT_DOUBLE_EQ(b, 0);
    EXPECT_DOUBLE_EQ(c, 1);
    EXPECT_DOUBLE_EQ(d, 0);

    CQelCoord3D raised[3] = {{0, 0, 5}, {1, 0, 5}, {0, 1, 5}};
    EXPECT_TRUE(V3SetPlane(raised, &a, &b, &c, &d));
    EXPECT_DOUBLE_EQ(d, -5);

    // Clockwise from above: the normal points down.
    CQelCoord3D cw[3] = {{0, 0, 5}, {0, 2, 5}, {2, 0, 5}};
    // Clockwise order flips the normal, so c is -1 and d is 5, since -1 * 5 + 5 = 0.
    EXPECT_TRUE(V3SetPlane(cw, &a, &b, &c, &d));
    EXPECT_DOUBLE_EQ(c, -1);
    EXPECT_DOUBLE_EQ(d, 5);

    CQelCoord3D line[3] = {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}};
    // For collinear points the call fails and sets all four coefficients to zero instead of
    // leaving them.
    EXPECT_FALSE(V3SetPlane(line, &a, &b, &c, &d));
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(c, 0);
    EXPECT_EQ(d, 0);
}

TEST(Planes, CalcCrossCoord)
{
    double x = 7, y = 7;
    // Solves x - 2 = 0 and y - 3 = 0 together, giving (2, 3).
    EXPECT_TRUE(CalcCrossCoord(1, 0, 0, 1, -2, -3, &x, &y));
    EXPECT_DOUBLE_EQ(x, 2);
    EXPECT_DOUBLE_EQ(y, 3);
    x = y = 7;
    // A determinant this small counts as no crossing, and the outputs keep their values.
    EXPECT_FALSE(CalcCrossCoord(2e-5, 0, 0, 1, -2, -3, &x, &y)); // det 2e-5
    EXPECT_EQ(x, 7);
    EXPECT_EQ(y, 7);
}

TEST(Planes, LineWhereTwoPlanesMeet)
{
    CQelCoord3D beg, end;
    // The planes are x = 1 and y = 2. beg is the common point with z = 0; end lies 100 along the
    // cross product of the normals, (0, 0, 1).
    EXPECT_TRUE(LineEquatinFromPlanes(1, 0, 0, -1, 0, 1, 0, -2, &beg, &end));
    ExpectPoint3(beg, 1, 2, 0);
    ExpectPoint3(end, 1, 2, 100);

    // No point with z = 0 solves both: the one with x = 0 is taken.
    EXPECT_TRUE(LineEquatinFromPlanes(0, 0, 1, 0, 0, 1, 0, 0, &beg, &end));
    ExpectPoint3(beg, 0, 0, 0);
    // Here the direction is (0, 0, 1) x (0, 1, 0) = (-1, 0, 0).
    ExpectPoint3(end, -100, 0, 0);

    // Neither z = 0 nor x = 0: the one with y = 0.
    EXPECT_TRUE(LineEquatinFromPlanes(1, 0, 0, -3, 0, 0, 1, -4, &beg, &end));
    ExpectPoint3(beg, 3, 0, 4);
    // The normals give (1, 0, 0) x (0, 0, 1) = (0, -1, 0), so end lies 100 down the y axis.
    ExpectPoint3(end, 3, -100, 4);

    // Exchanging the planes reverses the direction.
    EXPECT_TRUE(LineEquatinFromPlanes(0, 1, 0, -2, 1, 0, 0, -1, &beg, &end));
    // (0, 1, 0) x (1, 0, 0) = (0, 0, -1), the reverse of the first case.
    ExpectPoint3(end, 1, 2, -100);
}

TEST(Planes, ParallelPlanesHaveNoCommonLine)
{
    CQelCoord3D beg(7, 7, 7), end(8, 8, 8);
    // z = 0 and z = 5 never meet: the call fails and leaves both points as they were.
    EXPECT_FALSE(LineEquatinFromPlanes(0, 0, 1, 0, 0, 0, 1, -5, &beg, &end));
    ExpectPoint3(beg, 7, 7, 7);
    ExpectPoint3(end, 8, 8, 8);
}

// ---- the stored cutting line

// Exits 0 when CPlane answers as it does against the zero line.
void ExitWithZeroLineAnswer()
{
    double x = 0;
    double y = 0;
    // With the zero line stored, CPlane answers 0 and returns the segment's first point, as it
    // does for a parallel segment.
    int r = CPlane(5, -1, 5, 1, &x, &y);
    std::exit(r == 0 && x == 5 && y == -1 ? 0 : 1);
}

TEST(CuttingLineDeathTest, StartsAsTheZeroLine)
{
    // A fresh process, so that no earlier test has stored a line.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child's exit code carries the answer back; it exits 0 only on the expected result.
    EXPECT_EXIT(ExitWithZeroLineAnswer(), ::testing::ExitedWithCode(0), "");
}

TEST(CuttingLine, CrossesTheInfiniteLineOfTheSegment)
{
    double x = 0, y = 0;
    // Stores the x axis, from (0, 0) to (10, 0).
    SetCPlane(0, 0, 10, 0);
    // The vertical segment at x = 5 crosses it at (5, 0), and the call returns 1.
    EXPECT_EQ(CPlane(5, -1, 5, 1, &x, &y), 1);
    EXPECT_DOUBLE_EQ(x, 5);
    EXPECT_DOUBLE_EQ(y, 0);
    // For a segment parallel to the stored line, CPlane returns 0 and gives back the segment's
    // first point.
    EXPECT_EQ(CPlane(0, 1, 10, 1, &x, &y), 0);
    EXPECT_DOUBLE_EQ(x, 0);
    EXPECT_DOUBLE_EQ(y, 1);
    EXPECT_EQ(CPlane(5, 1, 5, 2, &x, &y), 1); // beyond the segment, still answered
    EXPECT_DOUBLE_EQ(x, 5);
    EXPECT_DOUBLE_EQ(y, 0);

    SetCPlane(0, 1, 1, 2); // y = x + 1
    // The segment from (0, 5) to (5, 0) lies on x + y = 5; together with y = x + 1 that gives (2,
    // 3).
    EXPECT_EQ(CPlane(0, 5, 5, 0, &x, &y), 1);
    EXPECT_DOUBLE_EQ(x, 2);
    EXPECT_DOUBLE_EQ(y, 3);

    // Restoring the zero line keeps later tests in this process from seeing a stored line.
    SetCPlane(0, 0, 0, 0); // back to the zero line
    EXPECT_EQ(CPlane(5, -1, 5, 1, &x, &y), 0);
}

// ---- stretched segments

TEST(StretchedSegment, GrowsFiveMetresAtEachEnd)
{
    // point_of_line1 moves each end 5 outwards along the segment: (0, 0)-(10, 0) becomes (-5,
    // 0)-(15, 0).
    CXYtemp2 s(CQelCoord2D(0, 0), CQelCoord2D(10, 0));
    s.point_of_line1();
    ExpectPoints({s.m_Beg, s.m_End}, {{-5, 0}, {15, 0}});
    CXYtemp2 t(CQelCoord2D(1, 1), CQelCoord2D(4, 5));
    t.point_of_line1();
    // (1, 1)-(4, 5) has length 5 and unit direction (0.6, 0.8), so 5 along it is (3, 4): the ends
    // move to (-2, -3) and (7, 9).
    ExpectPoints({t.m_Beg, t.m_End}, {{-2, -3}, {7, 9}});
    CXYtemp2 copy(t);
    ExpectPoints({copy.m_Beg, copy.m_End}, {{-2, -3}, {7, 9}});
    CXYtemp2 none;
    // A default-built segment has both ends at the origin.
    ExpectPoints({none.m_Beg, none.m_End}, {{0, 0}, {0, 0}});
}

TEST(StretchedSegment, SetEndPos)
{
    CXYtemp2 s;
    CQelCoord3D beg(0, 0, 3), end(10, 0, 3);
    // end is set 5 past the given point along the segment, (9, 0), with its height set to 0. s
    // then spans from beg stretched back by 5 to that new end.
    s.SetEndPos(beg, end, CQelCoord2D(4, 0));
    ExpectPoint3(end, 9, 0, 0);
    ExpectPoints({s.m_Beg, s.m_End}, {{-5, 0}, {9, 0}});

    end = CQelCoord3D(10, 0, 3);
    // A point behind beg leaves end untouched, height included.
    s.SetEndPos(beg, end, CQelCoord2D(-20, 0));
    ExpectPoint3(end, 10, 0, 3);
}

TEST(StretchedSegment, SetBegPos)
{
    CXYtemp2 s;
    CQelCoord3D beg(0, 0, 3), end(10, 0, 3);
    // beg is set 5 before the given point, (-1, 0), with its height set to 0. s spans from there
    // to end stretched forward by 5.
    s.SetBegPos(beg, end, CQelCoord2D(4, 0));
    ExpectPoint3(beg, -1, 0, 0);
    ExpectPoints({s.m_Beg, s.m_End}, {{-1, 0}, {15, 0}});

    beg = CQelCoord3D(0, 0, 3);
    // A point beyond end leaves beg untouched.
    s.SetBegPos(beg, end, CQelCoord2D(30, 0));
    ExpectPoint3(beg, 0, 0, 3);
}

} // namespace
