/*
 * Pins down the CheckOnLine family: span checks that test one axis, tolerance checks against a
 * segment, end detection and height interpolation. The first group shows that the span checks
 * ignore the distance from the line entirely; only the span along the dominant axis matters. Later
 * groups cover the float PNT3D pointer forms and the CQelCoord2D and CQelCoord3D forms. They also
 * show what each form writes even when it returns false.
 */
#include "library/geometry/chkonline.hpp"

#include <gtest/gtest.h>

namespace {

TEST(CheckOnLineSpan, ComparesOnlyTheDominantAxis)
{
    // Far off the line, but inside the x span of a mostly horizontal segment.
    EXPECT_TRUE(CheckOnLine(0.0, 0.0, 10.0, 1.0, 5.0, 7.0));
    EXPECT_EQ(CheckOnLine(0.0f, 0.0f, 10.0f, 1.0f, 5.0f, 7.0f), 1);
    EXPECT_FALSE(CheckOnLine(0.0, 0.0, 10.0, 1.0, 10.5, 1.0));
    // A mostly vertical segment compares y.
    EXPECT_TRUE(CheckOnLine(0.0, 0.0, 1.0, 10.0, 50.0, 3.0));
    // Here dy dominates, and y = 11 lies past the upper end of 10.
    EXPECT_FALSE(CheckOnLine(0.0, 0.0, 1.0, 10.0, 0.5, 11.0));
    // Equal differences compare x.
    EXPECT_TRUE(CheckOnLine(0.0, 0.0, 1.0, 1.0, 0.5, 9.0));
    // With dx equal to dy, x = 1.5 falls outside [0, 1], even though y = 0.5 lies within its span.
    EXPECT_FALSE(CheckOnLine(0.0, 0.0, 1.0, 1.0, 1.5, 0.5));
    // Ends in either order.
    EXPECT_TRUE(CheckOnLine(10.0, 1.0, 0.0, 0.0, 5.0, 0.5));
}

TEST(CheckOnLineSpan, EndsCountOnlyForTheClosedForm)
{
    EXPECT_TRUE(CheckOnLine(0.0, 0.0, 10.0, 0.0, 10.0, 0.0));
    EXPECT_EQ(CheckOnLine(0.0f, 0.0f, 10.0f, 0.0f, 10.0f, 0.0f), 1);
    // CheckOnLine2 rejects both ends, 10 and 0, but accepts 9.99, again ignoring y.
    EXPECT_EQ(CheckOnLine2(0.0f, 0.0f, 10.0f, 0.0f, 10.0f, 0.0f), 0);
    EXPECT_EQ(CheckOnLine2(0.0f, 0.0f, 10.0f, 0.0f, 0.0f, 0.0f), 0);
    EXPECT_EQ(CheckOnLine2(0.0f, 0.0f, 10.0f, 0.0f, 9.99f, 3.0f), 1);
}

TEST(CheckOnLineSpan, CheckOnLine3)
{
    // The results fit a closed span test of the first value against the other two: 2 and 3 lie
    // within [1, 3], and 0 does not.
    EXPECT_EQ(CheckOnLine3(2, 3, 1), 1);
    EXPECT_EQ(CheckOnLine3(0, 3, 1), 0);
    EXPECT_EQ(CheckOnLine3(3, 3, 1), 1);
}

struct OnSegmentCase {
    float x1, y1, x2, y2, px, py;
    int expected;
};

class CheckOnLine4Cases : public ::testing::TestWithParam<OnSegmentCase> {};

TEST_P(CheckOnLine4Cases, OnTheSegmentWithinTenMicrometres)
{
    const auto& c = GetParam();
    EXPECT_EQ(CheckOnLine4(c.x1, c.y1, c.x2, c.y2, c.px, c.py), c.expected);
}

// Offsets of 9e-6 pass and 1e-4 fails across the line. Along it, 5e-6 past an end passes and 1e-3
// fails. A point segment accepts only its own point: 2e-5 away is rejected.
INSTANTIATE_TEST_SUITE_P(Cases, CheckOnLine4Cases, ::testing::Values(
    OnSegmentCase{0, 0, 10, 0, 5, 0.000009f, 1},
    OnSegmentCase{0, 0, 10, 0, 5, 0.0001f, 0},
    OnSegmentCase{0, 0, 10, 0, 10.000005f, 0, 1},   // an end
    OnSegmentCase{0, 0, 10, 0, -0.001f, 0, 0},
    OnSegmentCase{0, 0, 10, 0, 10.001f, 0, 0},
    OnSegmentCase{0, 0, 3, 4, 1.5f, 2, 1},           // slanted
    OnSegmentCase{0, 0, 3, 4, 1.5f, 2.01f, 0},
    OnSegmentCase{2, 2, 2, 2, 2, 2, 1},              // a point segment holds its end
    OnSegmentCase{2, 2, 2, 2, 2.5f, 2, 0},
    OnSegmentCase{2, 2, 2, 2, 2, 2.00002f, 0}));

TEST(CheckOnLineFlat, CheckOnLine5TellsWhichEnd)
{
    PNT3D a{0, 0, 0}, b{10, 0, 0};
    PNT3D nearA{0.0009f, -0.0009f, 7}, nearB{10.0005f, 0, 0}, mid{5, 0, 0};
    // nearA lies 7 off in z and still matches, so only x and y are compared.
    EXPECT_EQ(CheckOnLine5(&a, &b, &nearA), 1);
    EXPECT_EQ(CheckOnLine5(&a, &b, &nearB), 2);
    EXPECT_EQ(CheckOnLine5(&a, &b, &mid), 0);
    // Within reach of both ends: the first wins.
    PNT3D shortB{0.0005f, 0, 0}, between{0.0003f, 0, 0};
    // between lies 0.0003 from a and 0.0002 from shortB, yet 1 comes back because the first end is
    // tested first.
    EXPECT_EQ(CheckOnLine5(&a, &shortB, &between), 1);
}

TEST(CheckOnLineFlat, CheckOnLine10MeasuresTheGap)
{
    PNT3D a{0, 0, 0}, b{10, 1, 0};
    PNT3D close{5, 0.501f, 0}, far{5, 0.51f, 0}, outside{10.5f, 1.05f, 0};
    // At x = 5, the segment's y is 0.5: a gap of 0.001 passes, 0.01 fails, and a point past the
    // end x = 10 fails too.
    EXPECT_EQ(CheckOnLine10(&a, &b, &close), 1);
    EXPECT_EQ(CheckOnLine10(&a, &b, &far), 0);
    EXPECT_EQ(CheckOnLine10(&a, &b, &outside), 0);
    // A mostly vertical segment interpolates x.
    PNT3D c{0, 0, 0}, d{1, 10, 0}, nearCD{0.501f, 5, 0};
    // At y = 5, the interpolated x is 0.5, and 0.501 is within reach.
    EXPECT_EQ(CheckOnLine10(&c, &d, &nearCD), 1);
    // Coincident ends give 0, not a division by zero.
    EXPECT_EQ(CheckOnLine10(&a, &a, &a), 0);
}

TEST(CheckOnLinePoints, CheckOnLine6AndCheckOnLine7DifferAtTheEnds)
{
    CQelCoord2D a(0, 0), b(10, 0);
    EXPECT_TRUE(CheckOnLine6(a, b, CQelCoord2D(10.000005, 3)));
    EXPECT_TRUE(CheckOnLine6(b, a, CQelCoord2D(-0.000005, 3)));
    // 5e-6 past either end passes even 3 off the line, while 2e-5 past the end fails.
    EXPECT_FALSE(CheckOnLine6(a, b, CQelCoord2D(10.00002, 0)));

    CQelCoord3D a3(0, 0, 0), b3(10, 0, 5), p(10.000005, 3, 99);
    EXPECT_FALSE(CheckOnLine7(a3, b3, p));
    EXPECT_NEAR(p.m_z, 5.0, 1e-5); // the height is written whatever the result
}

TEST(CheckOnLinePoints, CheckOnLine7SetsTheHeight)
{
    CQelCoord3D a(0, 0, 0), b(10, 0, 5), p(4, 0, 99);
    EXPECT_TRUE(CheckOnLine7(a, b, p));
    // x = 4 is 0.4 of the way along, so z = 0 + 0.4 * 5 = 2.
    EXPECT_DOUBLE_EQ(p.m_z, 2.0);

    // Mostly vertical: interpolated along y.
    CQelCoord3D c(0, 0, 10), d(1, 10, 20), q(0.3, 2.5, 0);
    EXPECT_TRUE(CheckOnLine7(c, d, q));
    // y = 2.5 is a quarter of the way, so z = 10 + 0.25 * 10 = 12.5.
    EXPECT_DOUBLE_EQ(q.m_z, 12.5);
}

TEST(CheckOnLinePoints, CheckOnLine7OnAPointSegmentTakesItsHeight)
{
    CQelCoord3D a(1, 1, 4), b(1, 1, 9), p(1, 1, 99);
    EXPECT_FALSE(CheckOnLine7(a, b, p));
    // Both ends share x and y, so the call returns false and copies the first end's height, 4
    // rather than 9.
    EXPECT_EQ(p.m_z, 4.0);
}

} // namespace
