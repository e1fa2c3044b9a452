// Points of the sky chart and their lists.
#include "library/sky/SphereCoordD2D.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace {

const double kPi = std::atan2(0.0, -1.0);

// The first two constructor arguments are the chart x and y, and the angles stay zero, so these
// lists only exercise chart-plane arithmetic such as the signed area.
CSphereCoordD2DArray Chart(std::initializer_list<std::pair<double, double>> xy)
{
    CSphereCoordD2DArray list;
    for (auto [x, y] : xy) list.push_back(CSphereCoordD2D(x, y, 0, 0, 0));
    return list;
}

// Type 1 is the default both for a default-built point and for one built with all five arguments.
TEST(SphereCoordD2D, Defaults)
{
    CSphereCoordD2D p;
    EXPECT_EQ(p.m_Type, 1);
    EXPECT_EQ(p.m_Tag, 0);
    EXPECT_EQ(CSphereCoordD2D(1, 2, 3, 4, 5).m_Type, 1);
}

TEST(SphereCoordD2D, ConvertCoordXY)
{
    // Worked cases: azimuth 0 at the horizon maps to (-1, 0), azimuth pi/2 maps to (0, 1), and at
    // elevation pi/2 every azimuth maps to the chart centre.
    struct Case {
        double ad, ae, x, y;
    } cases[] = {{0, 0, -1, 0}, {kPi / 2, 0, 0, 1}, {0.7, kPi / 2, 0, 0}, {2.5, kPi / 2, 0, 0}};
    for (const Case& c : cases) {
        CSphereCoordD2D p(9, 9, c.ad, c.ae, 0);
        p.ConvertCoordXY();
        EXPECT_NEAR(p.m_XY.m_x, c.x, 1e-16) << c.ad << " " << c.ae;
        EXPECT_NEAR(p.m_XY.m_y, c.y, 1e-16);
        EXPECT_EQ(p.m_AD, c.ad);
    }
}

TEST(SphereCoordD2D, Equality)
{
    const CSphereCoordD2D a(0.5, 0.5, 1, 1, 0);
    CSphereCoordD2D b = a;
    // A chart x that is 1e-5 off still compares equal, but 3e-5 does not, while the angles, tag,
    // type and source point must match exactly.
    b.m_XY.m_x += 1e-5;
    EXPECT_TRUE(a == b);
    b.m_XY.m_x += 2e-5;
    EXPECT_TRUE(a != b);
    b = a;
    b.m_AD += 1e-12;
    EXPECT_TRUE(a != b);
    b = a;
    b.m_Tag = 1;
    EXPECT_TRUE(a != b);
    b = a;
    b.m_Type = 0;
    EXPECT_TRUE(a != b);
    b = a;
    b.m_SrcPt.m_z = 1;
    EXPECT_TRUE(a != b);
    b = a;
    b.m_AE = std::nan("");
    EXPECT_TRUE(b != b);
}

TEST(SphereCoordD2DArray, CalcAreaAndEquality)
{
    // Fewer than three points give area 0, and the sign follows the winding: the counter-clockwise
    // unit square gives +1 and the clockwise one gives -1.
    EXPECT_EQ(CSphereCoordD2DArray().CalcArea(), 0);
    EXPECT_EQ(Chart({{1, 1}}).CalcArea(), 0);
    EXPECT_EQ(Chart({{1, 1}, {2, 3}}).CalcArea(), 0);
    EXPECT_DOUBLE_EQ(Chart({{0, 0}, {1, 0}, {1, 1}, {0, 1}}).CalcArea(), 1);
    EXPECT_DOUBLE_EQ(Chart({{0, 1}, {1, 1}, {1, 0}, {0, 0}}).CalcArea(), -1);

    const auto a = Chart({{0, 0}, {1, 0}});
    EXPECT_TRUE(a == Chart({{0, 0}, {1, 0}}));
    EXPECT_TRUE(a != Chart({{0, 0}}));
    EXPECT_TRUE(CSphereCoordD2DArray() == CSphereCoordD2DArray());
}

} // namespace
