// The sky-chart projector: eye frame, chart projections, ray crossings and
// the sun on the chart.
#include "library/core/QelAssert.hpp"
#include "library/sky/SphereA.hpp"
#include "library/sunshadow/QelBaseParam.hpp"
#include "library/sunshadow/SunConst.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <string>

namespace {

// atan2(0, -1) is pi.
const double kPi = std::atan2(0.0, -1.0);

double Rad(double deg)
{
    return deg * kPi / 180;
}

// Eye at the origin with a frame angle of 0, and a 10-degree step. kind goes straight into
// m_ProjType.
CSphereA Projector(int kind, bool mirror = false)
{
    CSphereA a;
    a.m_ProjType = kind;
    a.m_bMirror = mirror;
    a.m_AngleStep = 10;
    const CQelCoord3D eye(0, 0, 0);
    a.SetChkPnt(&eye, 0);
    return a;
}

CSphereCoordD2D Source(double x, double y, double z)
{
    CSphereCoordD2D p;
    p.m_SrcPt = CQelCoord3D(x, y, z);
    return p;
}

// Only m_SrcPt is set before SphereAPos fills the angles and the chart position; side is passed
// through.
CSphereCoordD2D Projected(const CSphereA& a, double x, double y, double z, int side = 1)
{
    CSphereCoordD2D p = Source(x, y, z);
    a.SphereAPos(side, &p);
    return p;
}

// Runs f with throwing asserts and returns the expression text of the assert that failed, or an
// empty string when f finishes without one.
std::string FailedExpression(const std::function<void()>& f)
{
    qel::ScopedThrowingAsserts asserts;
    try {
        f();
    } catch (const qel::AssertionError& e) {
        return e.failure().expression;
    }
    return "";
}

TEST(SphereA, NewProjectorAndEyeFrame)
{
    CSphereA a;
    EXPECT_EQ(a.m_AngleStep, 0);
    EXPECT_EQ(a.m_ProjType, -1);
    EXPECT_FALSE(a.m_bMirror);
    EXPECT_FALSE(a.m_bChkPnt);
    CQelCoord2D p(3, 4);
    // Before SetChkPnt both transforms leave (3,4) unchanged.
    a.m_Affine.DConv(p);
    a.m_AffineInv.DConv(p);
    EXPECT_EQ(p.m_x, 3);
    EXPECT_EQ(p.m_y, 4);

    const CQelCoord3D eye(10, 5, 1.5);
    a.SetChkPnt(&eye, kPi / 2);
    EXPECT_TRUE(a.m_bChkPnt);
    EXPECT_EQ(a.m_ChkPnt.m_z, 1.5);
    // The eye is at (10,5) with an angle of pi/2. The point (10,8) is offset (0,3) from it, and
    // rotating that by -pi/2 gives (3,0); the inverse brings it back.
    CQelCoord2D w(10, 8);
    a.m_Affine.DConv(w);
    EXPECT_NEAR(w.m_x, 3, 1e-12);
    EXPECT_NEAR(w.m_y, 0, 1e-12);
    a.m_AffineInv.DConv(w);
    EXPECT_NEAR(w.m_x, 10, 1e-12);
    EXPECT_NEAR(w.m_y, 8, 1e-12);

    // A null eye clears m_bChkPnt, but m_ChkPnt still holds the last point.
    a.SetChkPnt(nullptr, 0);
    EXPECT_FALSE(a.m_bChkPnt);
    EXPECT_EQ(a.m_ChkPnt.m_x, 10) << "an unset eye keeps its point";
}

TEST(SphereA, ChartRadius)
{
    const double quarter[] = {0.41421356237309503, 0.70710678118654757, 0.5, 0.54119610014619701};
    // For each of kinds 0 to 3 the radius is 1 on the horizon and 0 at the zenith; quarter holds
    // each kind's radius at an elevation of 45 degrees.
    for (int kind = 0; kind < 4; ++kind) {
        const CSphereA a = Projector(kind);
        EXPECT_NEAR(a.CalcRadius(kPi / 4), quarter[kind], 1e-12) << kind;
        EXPECT_NEAR(a.CalcRadius(0), 1, 1e-15) << kind;
        EXPECT_NEAR(a.CalcRadius(kPi / 2), 0, 1e-15) << kind;
    }
    // The default m_ProjType of -1 and the kinds 4 and 9 all fail an assert, though the failing
    // expression text differs between them.
    EXPECT_EQ(FailedExpression([] { CSphereA().CalcRadius(0.3); }), "FALSE");
    EXPECT_EQ(FailedExpression([] { Projected(Projector(4), 1, 0, 0); }), "false");
    EXPECT_EQ(FailedExpression([] { Projected(Projector(9), 1, 0, 0); }), "FALSE");
}

TEST(SphereA, AzimuthUnwrapsToTheSide)
{
    const CSphereA a = Projector(1);
    // The point (-1, 0.5) lies behind the eye at atan2(0.5, -1), about 2.678 rad. Side -1 carries
    // it to 2.678 - 2pi, about -3.605. For y = -0.5 side 1 carries it to -2.678 + 2pi, about
    // 3.605, while side 0 leaves the plain atan2 value.
    const double behind = std::atan2(0.5, -1.0); // 2.6779...
    const struct {
        double y;
        int side;
        double azimuth;
    } cases[] = {{0.5, 1, behind}, {0.5, 0, behind}, {0.5, -1, behind - 2 * kPi}, {-0.5, 1, -behind + 2 * kPi},
                 {-0.5, -1, -behind}};
    for (const auto& c : cases) {
        CSphereCoordD2D p = Source(-1, c.y, 0);
        a.SphereGetAngle(c.side, &p);
        EXPECT_NEAR(p.m_AD, c.azimuth, 1e-15) << c.y << " side " << c.side;
        EXPECT_EQ(p.m_AE, 0);
    }
    EXPECT_NEAR(behind, 2.677945044588987, 1e-15);
}

TEST(SphereA, OrthographicPositions)
{
    const CSphereA a = Projector(1);
    const struct {
        double x, y, z, cx, cy;
    } cases[] = {{1, 0, 0, -1, 0}, {0, 1, 0, 0, 1}, {0, 0, 5, 0, 0}, {3, 4, 0, -0.6, 0.8}};
    for (const auto& c : cases) {
        const CSphereCoordD2D p = Projected(a, c.x, c.y, c.z);
        EXPECT_NEAR(p.m_XY.m_x, c.cx, 1e-15) << c.x << c.y << c.z;
        EXPECT_NEAR(p.m_XY.m_y, c.cy, 1e-15) << c.x << c.y << c.z;
    }
    // Mirroring undoes the negation, putting (1,0,0) at +1.
    EXPECT_NEAR(Projected(Projector(1, true), 1, 0, 0).m_XY.m_x, 1, 1e-15);
}

// Points straight above or below the eye, and the eye itself, land on the
// chart centre in every projection.
TEST(SphereA, CentreOfTheChartIsFinite)
{
    for (int kind = 0; kind < 4; ++kind) {
        for (double z : {3.0, -2.0, 0.0}) {
            // z = 0 is the eye itself, a zero-length direction.
            const CSphereCoordD2D p = Projected(Projector(kind, true), 0, 0, z);
            EXPECT_EQ(p.m_XY.m_x, 0) << kind << " " << z;
            EXPECT_EQ(p.m_XY.m_y, 0) << kind << " " << z;
            EXPECT_TRUE(std::isfinite(p.m_AD) && std::isfinite(p.m_AE));
        }
    }
}

TEST(SphereA, ProjectionsAgreeWithTheirRadius)
{
    // A fixed seed keeps the 200 random points the same on every run.
    std::mt19937 random(22);
    std::uniform_real_distribution<double> coordinate(-20, 20);
    for (int i = 0; i < 200; ++i) {
        const double x = coordinate(random), y = coordinate(random), z = coordinate(random);
        CSphereCoordD2D ortho = Projected(Projector(1), x, y, z, i % 2 ? 1 : -1);
        CSphereCoordD2D byAngles = ortho;
        // ConvertCoordXY recomputes the chart position from the angles alone; for the orthographic
        // kind it must agree with SphereAPos on both sides.
        byAngles.ConvertCoordXY();
        EXPECT_NEAR(ortho.m_XY.m_x, byAngles.m_XY.m_x, 1e-12);
        EXPECT_NEAR(ortho.m_XY.m_y, byAngles.m_XY.m_y, 1e-12);
        for (int kind = 0; kind < 4; ++kind) {
            const CSphereA a = Projector(kind);
            const CSphereCoordD2D p = Projected(a, x, y, z);
            // Each kind puts a point at the radius for its elevation, in the plan direction with x
            // negated, so only CalcRadius differs between the kinds.
            const double l = std::sqrt(x * x + y * y);
            const double r = a.CalcRadius(p.m_AE);
            EXPECT_NEAR(p.m_XY.m_x, -r * x / l, 1e-12) << kind;
            EXPECT_NEAR(p.m_XY.m_y, r * y / l, 1e-12) << kind;
        }
    }
}

TEST(SphereA, RayCrossings)
{
    const CSphereA a = Projector(1);
    const struct {
        CQelCoord2D p1, p2;
        double angle, x, y;
    } cases[] = {{{2, -1}, {2, 1}, 0, 2, 0},
                 {{2, -1}, {2, 1}, 45, 2, 2},
                 {{3, 0}, {5, 0}, 0, 3, 0},
                 {{-3, 0}, {5, 0}, 0, 5, 0},
                 {{0, 4}, {4, 0}, 90, 0, 4}};
    for (const auto& c : cases) {
        bool defined = false;
        // Crosses the line p1–p2 with the eye ray at the given angle in degrees. The line x = 2
        // meets the 45-degree ray at (2,2). When the line lies along the ray the result is an end
        // lying on the ray, the nearer one when both do: 3 from (3,0)–(5,0), but 5 from
        // (-3,0)–(5,0).
        const CQelCoord3DEx r = a.CalcSphereCoord(0, c.p1, c.p2, c.angle, &defined);
        EXPECT_TRUE(defined);
        EXPECT_NEAR(r.m_x, c.x, 1e-12) << c.angle;
        EXPECT_NEAR(r.m_y, c.y, 1e-12) << c.angle;
        EXPECT_EQ(r.m_z, 0);
        EXPECT_EQ(r.m_zL, 0);
    }
    // Both ends lie behind the ray at 0 degrees.
    EXPECT_EQ(FailedExpression([&] { a.CalcSphereCoord(0, {-3, 0}, {-5, 0}, 0); }), "false");
    // The line y = 2 runs parallel to the ray at 0, and p1 has an x of 0, which the assert named
    // here rejects.
    EXPECT_EQ(FailedExpression([&] { a.CalcSphereCoord(0, {0, 2}, {5, 2}, 0); }), "(p1.m_x < 0) ^ (p1.m_x > 0)");

    // A line along a ray at another angle has no crossing to give.
    bool defined = true;
    // The line x = 1000 runs parallel to the ray at 90 degrees, so defined is cleared, yet the
    // returned point is still finite.
    const CQelCoord3DEx r = a.CalcSphereCoord(0, {1000, 1}, {1000, 5}, 90, &defined);
    EXPECT_FALSE(defined);
    EXPECT_TRUE(std::isfinite(r.m_x) && std::isfinite(r.m_y));
}

CSunConst Day(double latDeg, double declDeg)
{
    CSunConst s;
    // Latitude and declination are in degrees, converted here. The 135 is passed as Rad(135.0);
    // the zeros fill the other arguments.
    s.SetSunConstant2(0, 0, Rad(latDeg), Rad(135.0), Rad(declDeg), 0.0, 0.0);
    return s;
}

TEST(SphereA, SunOnTheChart)
{
    CQelBaseParam param;
    const CSunConst sun = Day(35, 0);
    // Noon: due south at 55 degrees.
    for (int kind = 0; kind < 4; ++kind) {
        const CSphereA a = Projector(kind);
        CQelCoord2D pos(7, 7);
        // At latitude 35 and declination 0 the noon sun stands at 90 - 35 = 55 degrees. South is
        // the negative chart y, so pos is (0, -CalcRadius(55 deg)).
        ASSERT_TRUE(a.CalcSunPosition(param, sun, 12, &pos));
        EXPECT_NEAR(pos.m_x, 0, 1e-12);
        EXPECT_NEAR(pos.m_y, -a.CalcRadius(Rad(55)), 1e-12) << kind;
        // Afternoon: the radius follows the elevation in every kind.
        ASSERT_TRUE(a.CalcSunPosition(param, sun, 15, &pos));
        // At 15:00 the hour angle is 45 degrees, and the elevation sine is sinLat·sinDecl +
        // cosLat·cosDecl·cos(45 deg).
        const double s = sun.m_SinLatSinDecl + sun.m_CosLatCosDecl * std::cos(Rad(45));
        EXPECT_NEAR(std::hypot(pos.m_x, pos.m_y), a.CalcRadius(std::asin(s)), 1e-12) << kind;
        EXPECT_GT(pos.m_x, 0) << "west of south lies on the positive x side";
    }
    CSphereA mirrored = Projector(1, true);
    CQelCoord2D left, right;
    ASSERT_TRUE(Projector(1).CalcSunPosition(param, sun, 15, &right));
    ASSERT_TRUE(mirrored.CalcSunPosition(param, sun, 15, &left));
    // Mirroring negates x exactly, with no other change.
    EXPECT_EQ(left.m_x, -right.m_x);

    CQelCoord2D untouched(7, 7);
    // At hour 0 with declination 0 the sun is below the horizon, so the call returns false and pos
    // keeps (7,7).
    EXPECT_FALSE(Projector(1).CalcSunPosition(param, sun, 0, &untouched));
    CSunConst flat;
    // At noon these give -0.5 + 0.5·1 = 0.
    flat.m_SinLatSinDecl = -0.5;
    flat.m_CosLatCosDecl = 0.5;
    flat.m_CosLat = 1;
    EXPECT_FALSE(Projector(1).CalcSunPosition(param, flat, 12, &untouched)) << "an elevation sine of exactly 0";
    EXPECT_EQ(untouched.m_x, 7);
    EXPECT_EQ(untouched.m_y, 7);
}

TEST(SphereA, SunAtTheZenithAndAtThePoles)
{
    CQelBaseParam param;
    CSunConst zenith;
    // Every sine term is zero and every cosine term is 1, so the noon elevation sine is 1 and
    // every kind puts the sun on the centre.
    zenith.m_CosLat = zenith.m_CosDecl = zenith.m_CosLatCosDecl = 1;
    for (int kind = 0; kind < 4; ++kind) {
        CQelCoord2D pos(7, 7);
        ASSERT_TRUE(Projector(kind, true).CalcSunPosition(param, zenith, 12, &pos)) << kind;
        EXPECT_EQ(pos.m_x, 0);
        EXPECT_EQ(pos.m_y, 0);
    }
    for (double lat : {90.0, -90.0}) {
        // At latitude ±90 with a declination of the same sign the sun is above the horizon, yet
        // the call returns false at each hour tried and leaves pos alone.
        const CSunConst pole = Day(lat, lat > 0 ? 10 : -10);
        for (double t : {0.0, 6.0, 12.0}) {
            CQelCoord2D pos(7, 7);
            EXPECT_FALSE(Projector(1).CalcSunPosition(param, pole, t, &pos)) << lat << " " << t;
            EXPECT_EQ(pos.m_x, 7);
        }
    }
    // Another kind leaves the point as it came, mirrored when asked.
    CQelCoord2D pos(2, 3);
    EXPECT_TRUE(Projector(6, true).CalcSunPosition(param, Day(35, 0), 12, &pos));
    EXPECT_EQ(pos.m_x, -2);
    EXPECT_EQ(pos.m_y, 3);
}

TEST(SphereA, SunUsesLocalTime)
{
    CQelBaseParam param;
    CSunConst sun;
    sun.SetSunConstant2(0, 1, Rad(35), Rad(139.5), 0, 0, 0); // solar noon at 11:42 clock time
    param.m_bLocalTime = 1;
    CQelCoord2D pos;
    // With m_bLocalTime set, the hour passed is shifted by m_TimeOffset, so 12 - m_TimeOffset is
    // solar noon and the sun sits on x = 0.
    ASSERT_TRUE(Projector(1).CalcSunPosition(param, sun, 12 - sun.m_TimeOffset, &pos));
    EXPECT_NEAR(pos.m_x, 0, 1e-12);
}

} // namespace
