/*
 * Checks CoordLine2D's derived direction and length, its local coordinates, the tolerance rules of
 * IsOnLine and CheckRange, SetDistance, and the difference between exact and near equality. The
 * derived values change only in the constructors and SetCosSin. Tests that edit the ends by hand
 * therefore call SetCosSin themselves.
 */
#include "library/geometry/CoordLine.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(CoordLine2D, DirectionLengthAndLocalCoordinates)
{
    CoordLine2D l(0, 0, 3, 4);
    EXPECT_DOUBLE_EQ(l.m_Cos, 0.6);
    EXPECT_DOUBLE_EQ(l.m_Sin, 0.8);
    EXPECT_DOUBLE_EQ(l.m_Length, 5);
    EXPECT_DOUBLE_EQ(l.GetLocalCoordX(CQelCoord2D(3, 4)), 5);
    // Local y is -sin·x + cos·y, so (0,1) gives 0.6 and (1,0) gives -0.8.
    EXPECT_DOUBLE_EQ(l.GetLocalCoordY(CQelCoord2D(0, 1)), 0.6);
    EXPECT_DOUBLE_EQ(l.GetLocalCoordY(CQelCoord2D(1, 0)), -0.8);

    // A default line has the same direction values as a zero-length one.
    CoordLine2D d;
    EXPECT_EQ(d.m_Cos, 1);
    EXPECT_EQ(d.m_Sin, 0);
    EXPECT_EQ(d.m_Length, 0);
}

TEST(CoordLine2D, ZeroLengthLineHasNoNaN)
{
    CoordLine2D l(CQelCoord2D(2, 3), CQelCoord2D(2, 3));
    EXPECT_EQ(l.m_Cos, 1);
    EXPECT_EQ(l.m_Sin, 0);
    EXPECT_EQ(l.m_Length, 0);
    EXPECT_TRUE(l == CoordLine2D(2, 3, 2, 3));
    double tol = 0.1;
    // (2,4) lies 1 away, beyond the 0.1 tolerance.
    EXPECT_TRUE(l.IsOnLine(CQelCoord2D(2, 3), &tol));
    EXPECT_FALSE(l.IsOnLine(CQelCoord2D(2, 4), &tol));

    // An existing line collapsed by hand gets the same values on SetCosSin.
    CoordLine2D m(0, 0, 1, 1);
    m.m_End = m.m_Beg;
    m.SetCosSin();
    EXPECT_EQ(m.m_Cos, 1);
    EXPECT_EQ(m.m_Sin, 0);
    EXPECT_EQ(m.m_Length, 0);
}

TEST(CoordLine2D, ChangedEndKeepsOldDirectionUntilSetCosSin)
{
    CoordLine2D l(0, 0, 10, 0);
    l.m_End = CQelCoord2D(0, 10);
    EXPECT_EQ(l.m_Cos, 1);
    l.SetCosSin();
    EXPECT_DOUBLE_EQ(l.m_Sin, 1);
}

TEST(CoordLine2D, SetDistanceMovesToTheLeft)
{
    CoordLine2D l(0, 0, 10, 0);
    l.SetDistance(1);
    // The shift goes along the left normal (-sin, cos), here (0,1), and leaves the length alone.
    EXPECT_EQ(l.m_Beg, CQelCoord2D(0, 1));
    EXPECT_EQ(l.m_End, CQelCoord2D(10, 1));
    EXPECT_EQ(l.m_Length, 10);
    l.SetDistance(-3);
    // The distance is added to the current position: 1 - 3 gives -2.
    EXPECT_EQ(l.m_Beg, CQelCoord2D(0, -2));
}

struct OnLineCase {
    double x, y;
    bool onLine;
};

void PrintTo(const OnLineCase& c, std::ostream* os)
{
    *os << "(" << c.x << ", " << c.y << ") " << (c.onLine ? "on" : "off");
}

class CoordLine2DOnLine : public ::testing::TestWithParam<OnLineCase> {};

TEST_P(CoordLine2DOnLine, ToleranceAcrossNoneAlong)
{
    CoordLine2D l(0, 0, 10, 0);
    double tol = 0.5;
    // The tolerance applies across the line and includes its bound, so y up to ±0.5 passes; along
    // the line none applies, and x must lie within 0 to 10 exactly.
    EXPECT_EQ(l.IsOnLine(CQelCoord2D(GetParam().x, GetParam().y), &tol), GetParam().onLine);
    // IsOnLine reads the tolerance and leaves it unchanged.
    EXPECT_EQ(tol, 0.5);
}

INSTANTIATE_TEST_SUITE_P(Cases, CoordLine2DOnLine, ::testing::Values(
    OnLineCase{5, 0.5, true}, OnLineCase{10, 0, true}, OnLineCase{0, 0, true}, OnLineCase{5, -0.5, true},
    OnLineCase{10.001, 0, false}, OnLineCase{-0.001, 0, false}, OnLineCase{5, 0.51, false}));

TEST(CoordLine2D, CheckRangeNarrowsTheLimit)
{
    CoordLine2D l(0, 0, 10, 0);
    double limit = 0.5;
    EXPECT_FALSE(l.CheckRange(CQelCoord2D(5, 0.5), &limit)); // must be strictly closer
    EXPECT_EQ(limit, 0.5);
    // A point beyond the end of the segment does not count, however close it is across.
    EXPECT_FALSE(l.CheckRange(CQelCoord2D(11, 0.1), &limit));
    EXPECT_EQ(limit, 0.5);
    EXPECT_TRUE(l.CheckRange(CQelCoord2D(5, -0.25), &limit));
    // A hit narrows the limit to its own distance, so a later point must beat 0.25.
    EXPECT_EQ(limit, 0.25);
    EXPECT_FALSE(l.CheckRange(CQelCoord2D(5, 0.3), &limit));
}

TEST(CoordLine2D, EqualityIsExactOnDerivedValues)
{
    CoordLine2D a(0, 0, 3, 4), b(0, 0, 3, 4);
    b.m_Cos = 0.6000001;
    EXPECT_TRUE(a.IsNearlyEqual(b));
    // == compares m_Cos exactly, while IsNearlyEqual allows this tiny difference; a change of
    // 0.001 in an end still fails IsNearlyEqual.
    EXPECT_FALSE(a == b);
    EXPECT_TRUE(a != b);
    EXPECT_EQ(b.m_Cos, 0.6000001);
    EXPECT_DOUBLE_EQ(a.m_Cos, 0.6);

    CoordLine2D c(0, 0, 3, 4.001);
    EXPECT_FALSE(a.IsNearlyEqual(c));
}

} // namespace
