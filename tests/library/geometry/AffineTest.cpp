/*
 * Checks that CAffine and CAffine3D apply their steps in the order they are appended, and what
 * each step does to a sample point. It also checks that the matrices keep their last column
 * unchanged.
 */
#include "library/geometry/Affine.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// atan2(0, -1) is pi.
const double kPi = std::atan2(0.0, -1.0);

void ExpectNear(const CQelCoord2D& p, double x, double y)
{
    EXPECT_NEAR(p.m_x, x, 1e-12);
    EXPECT_NEAR(p.m_y, y, 1e-12);
}

void ExpectNear(const CQelCoord3D& p, double x, double y, double z)
{
    EXPECT_NEAR(p.m_x, x, 1e-12);
    EXPECT_NEAR(p.m_y, y, 1e-12);
    EXPECT_NEAR(p.m_z, z, 1e-12);
}

TEST(Affine, StepsActInTheOrderAppended)
{
    CAffine a;
    a.Init();
    a.Trans(1, 2);
    a.Rotate(kPi / 2);
    // The translation moves (1,0) to (2,2), and the quarter turn then takes it to (-2,2).
    ExpectNear(a.Conv(CQelCoord2D(1, 0)), -2, 2);

    a.Init();
    a.Rotate(kPi / 2);
    a.Trans(1, 2);
    // Here (1,0) turns to (0,1) first and then moves to (1,3).
    ExpectNear(a.Conv(CQelCoord2D(1, 0)), 1, 3);
}

TEST(Affine, ScaleShearAndInPlaceForms)
{
    CAffine a;
    ExpectNear(a.Conv(CQelCoord2D(7, 8)), 7, 8); // a new map is the identity
    a.Scale(2, 3);
    ExpectNear(a.Conv(CQelCoord2D(1, 1)), 2, 3);

    a.Init();
    a.Shear(0.5, 0);
    // Shear(0.5, 0) adds half of y to x, so (2,2) becomes (3,2).
    ExpectNear(a.Conv(CQelCoord2D(2, 2)), 3, 2);
    a.Init();
    a.Shear(0, 0.5);
    ExpectNear(a.Conv(CQelCoord2D(2, 2)), 2, 3);

    a.Init();
    a.Rotate(kPi / 2);
    double x = 1, y = 0;
    a.DConv(&x, &y);
    EXPECT_NEAR(x, 0, 1e-12);
    EXPECT_NEAR(y, 1, 1e-12);
    CQelCoord2D p(0, 1);
    a.DConv(p);
    ExpectNear(p, -1, 0);

    // The last column never changes.
    a.Trans(3, 4);
    a.Scale(2, 2);
    a.Shear(1, 1);
    EXPECT_EQ(a.m_Matrix[0][2], 0);
    EXPECT_EQ(a.m_Matrix[1][2], 0);
    EXPECT_EQ(a.m_Matrix[2][2], 1);
}

TEST(Affine3D, TranslationAndRotations)
{
    CAffine3D a;
    a.Trans(1, 2, 3);
    ExpectNear(a.Conv(CQelCoord3D(0, 0, 0)), 1, 2, 3);

    a.Init();
    a.RotateX(kPi / 2);
    ExpectNear(a.Conv(CQelCoord3D(0, 1, 0)), 0, 0, 1);

    a.Init();
    a.RotateY2(kPi / 2);
    // A quarter turn by RotateY2 sends x to -z and z to x.
    ExpectNear(a.Conv(CQelCoord3D(1, 0, 0)), 0, 0, -1);
    ExpectNear(a.Conv(CQelCoord3D(0, 0, 1)), 1, 0, 0);

    a.Init();
    a.RotateZ(kPi / 2);
    ExpectNear(a.Conv(CQelCoord3D(1, 0, 5)), 0, 1, 5);

    // Translate first, then turn about z.
    a.Init();
    a.Trans(1, 0, 0);
    // Given (0, 1), the two-argument form acts as a quarter turn here: (1,0,0) moves to (2,0,0)
    // and turns to (0,2,0).
    a.RotateZ(0.0, 1.0);
    ExpectNear(a.Conv(CQelCoord3D(1, 0, 0)), 0, 2, 0);
    for (int r = 0; r < 3; ++r) EXPECT_EQ(a.m_Matrix[r][3], 0);
    EXPECT_EQ(a.m_Matrix[3][3], 1);
}

} // namespace
