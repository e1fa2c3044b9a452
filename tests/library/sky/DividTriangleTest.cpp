// Triangle records of the sky chart: apex, foot, base, height and areas.
#include "library/core/QelAssert.hpp"
#include "library/sky/DividTriangle.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Only the corners are set; apex, foot and areas stay as constructed until SetTriangleParam runs.
CSphereTriangleData Triangle(CQelCoord2D a, CQelCoord2D b, CQelCoord2D c)
{
    CSphereTriangleData t;
    t.m_Pnt[0] = a;
    t.m_Pnt[1] = b;
    t.m_Pnt[2] = c;
    return t;
}

// The hypotenuse (4,0)–(0,3) is longest, so the apex is corner 0; its foot lies 16/25 of the way
// from (4,0), at (1.44, 1.92), giving height 12/5 = 2.4 and area 6, while SetTriangleParam returns
// 36 here.
TEST(SphereTriangleData, RightTriangle345)
{
    CSphereTriangleData t = Triangle({0, 0}, {4, 0}, {0, 3});
    EXPECT_NEAR(t.SetTriangleParam(), 36, 1e-9);
    EXPECT_EQ(t.m_ApexNo, 0);
    EXPECT_NEAR(t.m_Foot.m_x, 1.44, 1e-12);
    EXPECT_NEAR(t.m_Foot.m_y, 1.92, 1e-12);
    double base = 0, height = 0, area = 0;
    t.GetTriangleData(-1, &base, &height, &area);
    EXPECT_NEAR(base, 5, 1e-12);
    EXPECT_NEAR(height, 2.4, 1e-12);
    EXPECT_NEAR(area, 6, 1e-12);
    t.GetTriangleData(0, &base, &height, &area);
    EXPECT_NEAR(base, 5, 1e-9);
    EXPECT_NEAR(height, 2.4, 1e-9);
    EXPECT_NEAR(area, 6, 1e-7);
}

// Side k runs from corner k to corner k+1 and the apex is the corner opposite the longest; on a
// tie the earlier side wins, e.g. sides 0 and 1 both 5 in the first case give apex 2, and the
// equilateral gives 2 too.
TEST(SphereTriangleData, ApexOfTheLongestSideAndItsTies)
{
    struct Case {
        CQelCoord2D a, b, c;
        int apex;
    } cases[] = {
        {{0, 0}, {4, 3}, {4, -2}, 2},
        {{0, 0}, {4, 2}, {0, 5}, 0},
        {{0, 0}, {5, 0}, {4, 3}, 2},
        {{0, 0}, {1, 0}, {0, 1}, 0},
        {{0, 0}, {1, 0}, {0.5, std::sqrt(0.75)}, 2}, // equilateral
        {{0, 0}, {1, 0}, {2, 0}, 1},                 // collinear: the middle corner
    };
    for (const Case& c : cases) {
        CSphereTriangleData t = Triangle(c.a, c.b, c.c);
        t.SetTriangleParam();
        EXPECT_EQ(t.m_ApexNo, c.apex) << c.c.m_x << "," << c.c.m_y;
    }
    CSphereTriangleData right = Triangle({0, 0}, {1, 0}, {0, 1});
    right.SetTriangleParam();
    EXPECT_NEAR(right.m_Foot.m_x, 0.5, 1e-15);
    EXPECT_NEAR(right.m_Foot.m_y, 0.5, 1e-15);

    CSphereTriangleData line = Triangle({0, 0}, {1, 0}, {2, 0});
    EXPECT_NEAR(line.SetTriangleParam(), 0, 1e-12);
    double base = 0, height = 0, area = 0;
    line.GetTriangleData(-1, &base, &height, &area);
    EXPECT_EQ(height, 0);
}

// Base, height and area start at 1, so the zeros show that GetTriangleData wrote them.
TEST(SphereTriangleData, ThreeEqualCornersPutTheFootAtTheCorner)
{
    CSphereTriangleData t = Triangle({2, 3}, {2, 3}, {2, 3});
    EXPECT_EQ(t.SetTriangleParam(), 0);
    EXPECT_EQ(t.m_Foot.m_x, 2);
    EXPECT_EQ(t.m_Foot.m_y, 3);
    double base = 1, height = 1, area = 1;
    t.GetTriangleData(-1, &base, &height, &area);
    EXPECT_EQ(base, 0);
    EXPECT_EQ(height, 0);
    EXPECT_EQ(area, 0);
}

// Mode 1 turns a base below 1e-5 into 0 along with the area, mode 0 raises it to 1e-5, and mode 2
// keeps the 3-4-5 base at 5 while reporting area 0.
TEST(SphereTriangleData, RoundingModes)
{
    // A thin triangle with a base below 1e-5.
    CSphereTriangleData t = Triangle({0, 0}, {0.000004, 0}, {0.000002, 0.000001});
    t.SetTriangleParam();
    double base = 0, height = 0, area = 0;
    t.GetTriangleData(1, &base, &height, &area);
    EXPECT_EQ(base, 0);
    EXPECT_EQ(area, 0);
    t.GetTriangleData(0, &base, &height, &area);
    EXPECT_DOUBLE_EQ(base, 0.00001);

    CSphereTriangleData r = Triangle({0, 0}, {4, 0}, {0, 3});
    r.SetTriangleParam();
    r.GetTriangleData(2, &base, &height, &area);
    EXPECT_NEAR(base, 5, 1e-12);
    EXPECT_EQ(area, 0);

    CSphereTriangleData fresh;
    fresh.GetTriangleData(-1, &base, &height, &area);
    EXPECT_EQ(base, 0);
    EXPECT_EQ(height, 0);
}

TEST(SphereTriangleData, BadApexAsserts)
{
    CSphereTriangleData t;
    t.m_ApexNo = 3;
    qel::ScopedThrowingAsserts asserts;
    double base = 0, height = 0, area = 0;
    EXPECT_THROW(t.GetTriangleData(-1, &base, &height, &area), qel::AssertionError);
}

// Equality skips m_Reserve0 and m_Reserve3 but not a foot moved by 1e-4 or another apex; arrays
// differ by length and match when their one element does.
TEST(SphereTriangleData, EqualityIgnoresTheReserves)
{
    CSphereTriangleData a = Triangle({0, 0}, {4, 0}, {0, 3});
    a.SetTriangleParam();
    CSphereTriangleData b = a;
    EXPECT_EQ(b.m_Reserve0, 0);
    b.m_Reserve0 = 5;
    b.m_Reserve3 = 1;
    EXPECT_TRUE(a == b);
    b.m_Foot.m_x += 1e-4;
    EXPECT_TRUE(a != b);
    b = a;
    b.m_ApexNo = 1;
    EXPECT_TRUE(a != b);
    CSphereTriangleDataArray la, lb;
    la.push_back(a);
    EXPECT_TRUE(la != lb);
    lb.push_back(a);
    EXPECT_TRUE(la == lb);
}

} // namespace
