// Outline polygons, segments, sectors and the sky-factor result's areas.
#include "library/core/QelAssert.hpp"
#include "library/sky/SphereRatioBlock.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace {

const double kPi = std::atan2(0.0, -1.0);

CSphereRatioBlockParam Polygon(std::initializer_list<std::pair<double, double>> xy)
{
    CSphereRatioBlockParam p;
    // The first two constructor arguments are planar coordinates. The angle slots, used by
    // CalcAreaAngle, stay 0.
    for (auto [x, y] : xy) p.m_pt.push_back(CSphereCoordD2D(x, y, 0, 0, 0));
    return p;
}

CSphereCoordD2D At(double x, double y)
{
    return CSphereCoordD2D(x, y, 0, 0, 0);
}

TEST(SphereRatioBlockParam, Areas)
{
    EXPECT_EQ(CSphereRatioBlockParam::CalcArea(CSphereCoordD2DArray()), 0);
    // A unit square in clockwise order gives +1/π, and counter-clockwise gives −1/π. Areas are
    // signed and divided by π, the unit disc's area.
    EXPECT_DOUBLE_EQ(Polygon({{0, 0}, {0, 1}, {1, 1}, {1, 0}}).CalcArea(), 1 / kPi);
    EXPECT_DOUBLE_EQ(Polygon({{1, 0}, {1, 1}, {0, 1}, {0, 0}}).CalcArea(), -1 / kPi);

    CSphereCoordD2DArray angles;
    for (auto [ad, ae] : {std::pair{0.0, 0.0}, {0.0, 1.0}, {1.0, 1.0}, {1.0, 0.0}})
        angles.push_back(CSphereCoordD2D(0, 0, ad, ae, 0));
    // The same counter-clockwise order given in the angle slots gives the same −1/π through
    // CalcAreaAngle.
    EXPECT_DOUBLE_EQ(CSphereRatioBlockParam::CalcAreaAngle(angles), -1 / kPi);

    CSphereRatioBlockParam fresh;
    // A new block stores -1 while CalcArea of its empty point list gives 0, so m_area is not
    // filled in at construction.
    EXPECT_EQ(fresh.m_area, -1);
    EXPECT_EQ(fresh.CalcArea(), 0);
}

TEST(SphereRatioBlockParam, XCross)
{
    struct Case {
        double x, y;
        int result;
    } cases[] = {{1, 0.5, 1}, {-1, 0.5, 0}, {1, 0, -1}, {1, 1, -2}, {0, 0.5, -3}, {1, 2, 0}};
    for (const Case& c : cases) {
        int direction = 7;
        EXPECT_EQ(CSphereRatioBlockParam::XCross(c.x, c.y, At(0, 0), At(0, 1), &direction), c.result)
            << c.x << "," << c.y;
        EXPECT_EQ(direction, 1);
    }
    int direction = 7;
    // A rise of only 5e-7 over 5 units is taken as level: direction 0 and no crossing.
    EXPECT_EQ(CSphereRatioBlockParam::XCross(1, 0, At(0, 0), At(5, 0.0000005), &direction), 0);
    EXPECT_EQ(direction, 0);
}

TEST(SphereRatioBlockParam, InBlock)
{
    const auto square = Polygon({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    EXPECT_TRUE(square.InBlock(At(0.5, 0.5)));
    EXPECT_FALSE(square.InBlock(At(1.5, 0.5)));
    const auto diamond = Polygon({{0, 0}, {1, 1}, {0, 2}, {-1, 1}});
    EXPECT_TRUE(diamond.InBlock(At(0.5, 1)));
    EXPECT_FALSE(diamond.InBlock(At(2, 2)));
    EXPECT_FALSE(CSphereRatioBlockParam().InBlock(At(0, 0)));
    // All edges horizontal: the backward search ends instead of looping.
    EXPECT_FALSE(Polygon({{0, 0}, {2, 0}, {4, 0}}).InBlock(At(5, 0)));
}

TEST(SphereRatioBlockParam, Equality)
{
    auto a = Polygon({{0, 0}, {1, 0}, {1, 1}});
    auto b = a;
    EXPECT_TRUE(a == b);
    // The merge flag, bow shapes and triangles each take part in equality.
    b.m_bMerged = true;
    EXPECT_TRUE(a != b);
    b = a;
    b.m_BowShape.push_back(CSphereBowShapeParam());
    EXPECT_TRUE(a != b);
    b = a;
    b.m_Triangle.push_back(CSphereTriangleData());
    EXPECT_TRUE(a != b);
}

TEST(SphereBowShapeParam, RoundedAreasAndEquality)
{
    CSphereBowShapeParam s;
    s.SetBowArea(0.5 + 2.5e-8);
    // Argument 0 gives 0.5000001 while argument 1 gives exactly 0.5, so the argument changes the
    // rounding. GetFunArea(5) returns the stored value unchanged.
    EXPECT_DOUBLE_EQ(s.GetBowArea(0), 0.5000001); // the divisions leave it one unit off
    EXPECT_EQ(s.GetBowArea(1), 0.5);
    EXPECT_EQ(s.GetFunArea(5), 0.5 + 2.5e-8);
    CSphereBowShapeParam t = s;
    // Inequality is exact: a difference of 1e-15 already counts.
    t.m_area += 1e-15;
    EXPECT_TRUE(s != t);
}

TEST(SphereFunShapeParamArray, AddFunShapeJoinsTheFirstTouchingSector)
{
    CSphereFunShapeParamArray list;
    list.AddFunShape(0, 1);
    ASSERT_EQ(list.size(), 1u);
    // A sector of angle 1 on the unit disc has area 1/2.
    EXPECT_EQ(list[0].m_area, 0.5);
    list.AddFunShape(1, 2);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].m_endA, 2);
    EXPECT_EQ(list[0].m_area, 1);
    // The end at 5e-7 is within tolerance of the sector's start at 0, so the sector widens to -1
    // and its area grows by 0.5, to 1.5.
    list.AddFunShape(-1, 5e-7);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].m_begA, -1);
    EXPECT_EQ(list[0].m_endA, 2);
    EXPECT_EQ(list[0].m_area, 1.5);
    list.AddFunShape(3, 4);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1].m_begA, 3);
    EXPECT_EQ(list[1].m_endA, 4);
    // Both sectors summed: 1.5 + 0.5 = 2.
    EXPECT_EQ(list.GetArea(-1), 2);
}

TEST(SphereRatioBlock, DefaultsClearAndCopies)
{
    CSphereRatioBlock r;
    // A ratio of -1 means no ratio has been computed yet.
    EXPECT_EQ(r.GetRatio(), -1);
    EXPECT_EQ(r.BlockSize(), 0);
    EXPECT_EQ(r.GetFunShapeSize(), 0);
    EXPECT_EQ(r.m_AngleStep, 10);
    EXPECT_EQ(r.m_Mode, 1);
    EXPECT_EQ(r.m_WallMode, 2);
    EXPECT_FALSE(r.m_bOption || r.m_bFunShape || r.m_bExpand);
    // Nothing allocated: copying blocks stays cheap.
    EXPECT_EQ(r.m_Block.capacity(), 0u);
    EXPECT_EQ(r.m_FunShape.capacity(), 0u);

    r.m_AngleStep = 5;
    r.m_bFunShape = true;
    r.m_Block.resize(2);
    r.m_FunShape.AddFunShape(0, 1);
    r.m_Ratio = 0.7;
    CSphereRatioBlock copy(r);
    EXPECT_TRUE(copy == r);
    CSphereRatioBlock assigned;
    assigned = r;
    EXPECT_TRUE(assigned == r);
    assigned.m_bOption = true;
    EXPECT_TRUE(assigned != r);
    copy.m_Mode = 0;
    EXPECT_TRUE(copy != r);

    // Clear empties blocks and sectors and resets the ratio. Settings such as the angle step and
    // the fan flag survive.
    r.Clear();
    EXPECT_EQ(r.BlockSize(), 0);
    EXPECT_EQ(r.GetFunShapeSize(), 0);
    EXPECT_EQ(r.GetRatio(), -1);
    EXPECT_EQ(r.m_AngleStep, 5);
    EXPECT_TRUE(r.m_bFunShape);
}

TEST(SphereRatioBlock, SegmentAreas)
{
    // The values fit the unit-circle segment area (θ − sin θ)/2: θ = π gives π/2, and a quarter
    // turn gives (π/2 − 1)/2.
    EXPECT_DOUBLE_EQ(CSphereRatioBlock::CalcBowShapeArea(kPi), kPi / 2);
    EXPECT_EQ(CSphereRatioBlock::CalcBowShapeArea(0), 0);
    CSphereRatioBlock r;
    r.m_Block.resize(1);
    CSphereBowShapeParam quarter, flat;
    quarter.m_endA = kPi / 2;
    flat.m_begA = flat.m_endA = 1;
    flat.m_area = 9;
    r.m_Block[0].m_BowShape.push_back(quarter);
    r.m_Block[0].m_BowShape.push_back(flat);
    r.CalcBlockArea();
    EXPECT_DOUBLE_EQ(r.GetBowShape(0, 0).m_area, (kPi / 2 - 1) / 2);
    // A segment with equal begin and end angles gets area 0, replacing the stored 9.
    EXPECT_EQ(r.GetBowShape(0, 1).m_area, 0);

    // Only with throwing asserts do the bad inputs below surface as exceptions: a negative angle,
    // NaN, and a begin angle past the end.
    qel::ScopedThrowingAsserts asserts;
    EXPECT_THROW(CSphereRatioBlock::CalcBowShapeArea(-0.1), qel::AssertionError);
    EXPECT_THROW(CSphereRatioBlock::CalcBowShapeArea(std::nan("")), qel::AssertionError);
    r.m_Block[0].m_BowShape[1].m_begA = 2;
    EXPECT_THROW(r.CalcBlockArea(), qel::AssertionError);
}

TEST(SphereRatioBlock, CalcRatio)
{
    CSphereRatioBlock r;
    r.CalcRatio(false, -1);
    // With no blocks at all the whole disc is open, giving 1.
    EXPECT_EQ(r.GetRatio(), 1);

    // A square of side sqrt(pi)/2 covers a quarter of the disc.
    const double s = std::sqrt(kPi) / 2;
    r.m_Block.push_back(Polygon({{0, 0}, {0, s}, {s, s}, {s, 0}}));
    r.CalcRatio(false, -1);
    // The square's area is π/4, and dividing by π gives 0.25, so the ratio is 1 − 0.25.
    EXPECT_NEAR(r.m_Block[0].m_area, 0.25, 1e-15);
    EXPECT_NEAR(r.GetRatio(), 0.75, 1e-15);

    CSphereRatioBlock fan;
    fan.m_bFunShape = true;
    fan.m_FunShape.AddFunShape(0, 1);
    fan.CalcRatio(true, -1);
    // With true the fan's area 0.5, divided by π, is what is subtracted.
    EXPECT_DOUBLE_EQ(fan.GetRatio(), 1 - 0.5 / kPi);
}

TEST(SphereRatioBlock, TrianglesOfAnUnbridgedHoleCountAsOpenSky)
{
    CSphereTriangleData t;
    t.m_Pnt[1] = CQelCoord2D(1, 0);
    t.m_Pnt[2] = CQelCoord2D(0, 1);
    t.SetTriangleParam();
    CSphereRatioBlock r;
    auto outer = Polygon({{0, 0}, {0, 2}, {2, 2}, {2, 0}}); // clockwise: covered
    auto hole = Polygon({{0, 0}, {1, 0}, {0, 1}});          // counter-clockwise: a hole
    outer.m_Triangle = {t, t, t, t};
    hole.m_Triangle = {t};
    r.m_Block = {outer, hole};
    r.CalcBlockArea();
    ASSERT_LT(r.m_Block[1].m_area, 0);
    // The outer block's 4 triangles of 0.5 count as covered and the hole's one is subtracted: 2 −
    // 0.5.
    EXPECT_DOUBLE_EQ(r.GetTriangleArea(-1), 4 * 0.5 - 0.5);
    r.CalcRatio(true, -1);
    EXPECT_DOUBLE_EQ(r.GetRatio(), 1 - 1.5 / kPi);
    r.CalcRatio(false, -1);
    // With false the signed block areas are used instead: (4 − 0.5)/π covered.
    EXPECT_DOUBLE_EQ(r.GetRatio(), 1 - (4 - 0.5) / kPi);
}

TEST(SphereRatioBlock, Accessors)
{
    CSphereRatioBlock r;
    CSphereRatioBlockParam p = Polygon({{0, 0}, {4, 0}, {0, 3}});
    CSphereTriangleData t;
    t.m_Pnt[1] = CQelCoord2D(4, 0);
    t.m_Pnt[2] = CQelCoord2D(0, 3);
    t.SetTriangleParam();
    p.m_Triangle.push_back(t);
    r.m_Block.push_back(p);
    // The size counts the block's three corners, and GetBlockData returns corner 1, at x = 4.
    EXPECT_EQ(r.BlockSize(0), 3);
    EXPECT_EQ(r.GetBlockData(0, 1).m_XY.m_x, 4);
    EXPECT_EQ(r.GetTriangleSize(0), 1);
    CQelCoord2D out[5];
    r.GetTriangleData(0, 0, out);
    EXPECT_EQ(out[2].m_y, 3);
    EXPECT_EQ(out[3].m_x, 0); // apex 0
    EXPECT_NEAR(out[4].m_x, 1.44, 1e-12);
}

} // namespace
