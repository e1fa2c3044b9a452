// Solar geometry against the textbook sun: altitude and azimuth from the
// local east-north-up vector of the sun, noon altitude, day length from
// cos w0 = -tan(lat) tan(decl), and the inverse questions back again.
#include "library/core/QelAssert.hpp"
#include "library/sunshadow/SunConst.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>
#include <vector>

namespace {

// atan2(0, -1) is pi to double precision.
const double kPi = std::atan2(0.0, -1.0);
double Rad(double deg) { return deg * kPi / 180.0; }
double Deg(double rad) { return rad * 180.0 / kPi; }

// Solstice declination in degrees; +kSolstice stands for the northern summer, -kSolstice for the
// northern winter.
const double kSolstice = 23.44;

// The sun seen from latitude lat at hour angle w, on a day of declination d.
struct TextbookSun {
    // In radians from asin of the up component, so within [-pi/2, pi/2].
    double altitude; // h
    // In radians from atan2, so within (-pi, pi]; a sun due north may come out as pi or -pi, which
    // is why the comparisons take the remainder modulo 2 pi.
    double azimuth;  // from the south, positive toward the west
};

// Builds the sun's unit vector in east, north and up from the hour angle w, 15 degrees per hour
// from solar noon, so solarTime 15 gives w = pi/4. At noon with lat above decl, east is 0 and
// north is sin(d - phi) < 0, so atan2(-east, -north) gives 0, due south; in the afternoon east < 0
// and the azimuth turns positive.
TextbookSun Textbook(double latDeg, double declDeg, double solarTime)
{
    const double phi = Rad(latDeg), d = Rad(declDeg);
    const double w = (solarTime - 12.0) * kPi / 12.0;
    const double east = -std::cos(d) * std::sin(w);
    const double north = std::cos(phi) * std::sin(d) - std::sin(phi) * std::cos(d) * std::cos(w);
    const double up = std::sin(phi) * std::sin(d) + std::cos(phi) * std::cos(d) * std::cos(w);
    return {std::asin(up), std::atan2(-east, -north)};
}

// Half the day length, hours, from the sunrise hour angle.
double TextbookHalfDay(double latDeg, double declDeg)
{
    // c is the cosine of the sunrise hour angle; acos gives it in degrees and dividing by 15 gives
    // hours. At decl 0, c = 0 and acos gives 90 degrees, so 6 hours. For |c| > 1 acos gives NaN,
    // so every entry of kDays keeps |c| below 1.
    const double c = -std::tan(Rad(latDeg)) * std::tan(Rad(declDeg));
    return Deg(std::acos(c)) / 15.0;
}

// Longitude 135 degrees, zero extra hours and a second argument of 0 leave the time offset at 0,
// so the times passed in are solar times. Degrees go in, radians go to SetSunConstant2.
CSunConst Make(double latDeg, double declDeg, double northDeg = 0.0)
{
    CSunConst s;
    s.SetSunConstant2(0, 0, Rad(latDeg), Rad(135.0), Rad(declDeg), 0.0, Rad(northDeg));
    return s;
}

// Latitude and declination in degrees; south latitudes are negative.
struct Place {
    const char* name;
    double lat;
    double decl;
};

// Places and days where the sun rises and sets, the azimuth turning one way.
const std::vector<Place> kDays = {
    {"Tokyo equinox", 35.68, 0.0},         {"Tokyo summer", 35.68, kSolstice},
    {"Tokyo winter", 35.68, -kSolstice},   {"Sapporo winter", 43.06, -kSolstice},
    {"Naha summer", 26.21, kSolstice},     {"Sydney summer", -33.87, -kSolstice},
    {"Sydney winter", -33.87, kSolstice},  {"Tromso summer", 69.65, 15.0},
    {"equator summer", 0.0, kSolstice},    {"equator winter", 0.0, -kSolstice},
};

// Ten solar times between sunrise 12 - half and sunset 12 + half, kept off the horizon at both
// ends and off exact noon by 0.49 and 0.51. At the equinox half = 6, so f = 0.03 gives 6.36 and f
// = 0.97 gives 17.64.
std::vector<double> DayTimes(double latDeg, double declDeg)
{
    const double half = TextbookHalfDay(latDeg, declDeg);
    std::vector<double> ts;
    for (double f : {0.03, 0.1, 0.25, 0.4, 0.49, 0.51, 0.6, 0.75, 0.9, 0.97})
        ts.push_back(12.0 - half + 2.0 * half * f);
    return ts;
}

TEST(SunConst, ConstantsOfDayAndPlace)
{
    CSunConst s;
    EXPECT_EQ(s.m_ReferenceCount, 0);
    EXPECT_EQ(s.m_TimeOffset, 0.0);
    EXPECT_EQ(s.m_SinLatSinDecl, 0.0);

    // Latitude 35, longitude 139.5, declination 10 degrees, 2 extra hours and north at 30 degrees,
    // whose sine is 0.5; the second argument 0 keeps clock time as solar time.
    s.SetSunConstant2(0, 0, Rad(35.0), Rad(139.5), Rad(10.0), 2.0, Rad(30.0));
    EXPECT_EQ(s.m_TimeOffset, 0.0) << "extra hours count only with local time";
    EXPECT_DOUBLE_EQ(s.m_SinLat, std::sin(Rad(35.0)));
    EXPECT_DOUBLE_EQ(s.m_CosLatCosDecl, std::cos(Rad(35.0)) * std::cos(Rad(10.0)));
    EXPECT_DOUBLE_EQ(s.m_CosLatTanDecl, std::cos(Rad(35.0)) * std::tan(Rad(10.0)));
    EXPECT_DOUBLE_EQ(s.m_SinNorth, 0.5);
    EXPECT_EQ(s.CalcSCTime(0, 0, 12.0), 12.0);

    s.SetSunConstant2(0, 1, Rad(35.0), Rad(139.5), Rad(10.0), 0.0, 0.0);
    // (139.5 - 135) / 15 = 0.3 hours; CalcSCTime with 1, 0 adds the offset to the clock time, with
    // 1, 1 takes it away again.
    EXPECT_NEAR(s.m_TimeOffset, 0.3, 1e-12);
    EXPECT_NEAR(s.CalcSCTime(1, 0, 12.0), 12.3, 1e-12);
    EXPECT_NEAR(s.CalcSCTime(1, 1, 12.3), 12.0, 1e-12);
    s.SetSunConstant2(0, 1, Rad(35.0), Rad(135.0), Rad(10.0), -0.5, 0.0);
    // At longitude 135 the longitude part is zero, so the offset equals the extra -0.5 hours.
    EXPECT_NEAR(s.m_TimeOffset, -0.5, 1e-12);

    // Declinations in radians with the expected m_DeclSign: within 5e-6 of zero the sign is 0,
    // while 1e-5 already counts as positive.
    const struct {
        double decl;
        int sign;
    } signs[] = {{5e-6, 0}, {-5e-6, 0}, {1e-5, 1}, {-0.1, -1}, {0.1, 1}};
    for (const auto& c : signs) {
        s.SetSunConstant2(0, 0, 0.6, 0.0, c.decl, 0.0, 0.0);
        EXPECT_EQ(s.m_DeclSign, c.sign) << c.decl;
    }

    // Filling the position first makes the copy check compare computed values rather than the
    // zeros of a fresh object.
    s.SetSunPosition2(0, 0.2, 14.0);
    const CSunConst copy(s);
    EXPECT_EQ(copy.m_SunAzimuth, s.m_SunAzimuth);
    EXPECT_EQ(copy.m_ShadowX, s.m_ShadowX);
    EXPECT_EQ(copy.m_DeclSign, s.m_DeclSign);
    EXPECT_EQ(copy.m_CosLatTanDecl, s.m_CosLatTanDecl);
}

TEST(SunConst, OneOpenUseAtATime)
{
    // While it lives, a failed assert throws qel::AssertionError; the lambda returns the failing
    // expression text, or an empty string when no assert fired.
    qel::ScopedThrowingAsserts asserts;
    const auto text = [](auto&& call) -> std::string {
        try {
            call();
        } catch (const qel::AssertionError& e) {
            return e.failure().expression;
        }
        return "";
    };
    CSunConst s;
    // Argument 1 opens a use and raises the count to 1.
    s.SetSunConstant2(1, 0, Rad(35.0), 0.0, 0.0, 0.0, 0.0);
    EXPECT_EQ(s.m_ReferenceCount, 1);
    // A second open, or a plain 0 call while a use is open, is refused by an assert; the
    // expression text shows which check fired.
    EXPECT_EQ(text([&] { s.SetSunConstant2(1, 0, Rad(50.0), 0.0, 0.0, 0.0, 0.0); }), "m_ReferenceCount ++ == 0");
    EXPECT_EQ(text([&] { s.SetSunConstant2(0, 0, Rad(50.0), 0.0, 0.0, 0.0, 0.0); }), "m_ReferenceCount == 0");
    EXPECT_EQ(s.m_ReferenceCount, 1);
    EXPECT_DOUBLE_EQ(s.m_SinLat, std::sin(Rad(35.0))) << "a refused call keeps the constants";

    // Closing recomputes from its own arguments.
    s.SetSunConstant2(-1, 0, Rad(40.0), 0.0, Rad(5.0), 0.0, 0.0);
    EXPECT_EQ(s.m_ReferenceCount, 0);
    EXPECT_DOUBLE_EQ(s.m_SinLat, std::sin(Rad(40.0)));
    // Closing when nothing is open asserts and leaves the count at 0.
    EXPECT_EQ(text([&] { s.SetSunConstant2(-1, 0, 0.0, 0.0, 0.0, 0.0, 0.0); }), "m_ReferenceCount -- == 1");
    EXPECT_EQ(s.m_ReferenceCount, 0);
    // Any other value neither opens nor closes and fires no assert.
    EXPECT_EQ(text([&] { s.SetSunConstant2(7, 0, 0.0, 0.0, 0.0, 0.0, 0.0); }), "");
    EXPECT_EQ(s.m_ReferenceCount, 0);
}

TEST(SunConst, PositionMatchesTextbookSun)
{
    // North turned 25 degrees, so the plan rotation in SSMJCalcParam2 is not the identity.
    const double north = 25.0;
    for (const Place& p : kDays) {
        const CSunConst base = Make(p.lat, p.decl, north);
        for (double t : DayTimes(p.lat, p.decl)) {
            SCOPED_TRACE(std::string(p.name) + " t=" + std::to_string(t));
            const TextbookSun sun = Textbook(p.lat, p.decl, t);
            // Keeps every sample in daylight; at or below the horizon the shadow fields stay 0 and
            // the shadow calls return false.
            ASSERT_GT(sun.altitude, 0.0);
            CSunConst s = base;
            s.SetSunPosition2(0, Rad(north), t);
            EXPECT_NEAR(s.m_SinAltitude, std::sin(sun.altitude), 1e-12);
            EXPECT_NEAR(s.m_CosAltitude, std::cos(sun.altitude), 1e-9);
            // remainder folds the difference into [-pi, pi], so pi and -pi for a northern sun
            // compare equal.
            EXPECT_NEAR(std::remainder(s.m_SunAzimuth - sun.azimuth, 2 * kPi), 0.0, 1e-9);
            EXPECT_NEAR(s.m_RelAzimuth, Rad(north) - s.m_SunAzimuth, 1e-15);
            const double cot = 1.0 / std::tan(sun.altitude);
            // A unit pole's shadow is cot h long; the tolerance grows with cot because cot h is
            // steep near the horizon.
            EXPECT_NEAR(s.m_ShadowLength, cot, 1e-8 * (1 + cot));

            // 9 is a sentinel that shows each output was written; GetSunAngle returns false while
            // the sun is up.
            double sinA = 9, cosA = 9, cotH = 9;
            ASSERT_FALSE(s.GetSunAngle(t, &sinA, &cosA, &cotH));
            EXPECT_NEAR(sinA, std::sin(sun.azimuth), 1e-9);
            EXPECT_NEAR(cosA, std::cos(sun.azimuth), 1e-9);
            EXPECT_NEAR(cotH, cot, 1e-8 * (1 + cot));
            // CalcSunHeight returns tan h, the pole height per unit of shadow.
            EXPECT_NEAR(s.CalcSunHeight(t), std::tan(sun.altitude), 1e-8 * (1 + std::tan(sun.altitude)));

            double x = 9, y = 9;
            // The shadow tip of a unit pole lies opposite the sun, so a sun due south (azimuth 0)
            // gives x = 0 and y = -cot.
            ASSERT_TRUE(s.CalcSunTimePos(t, &x, &y));
            EXPECT_NEAR(x, -cot * std::sin(sun.azimuth), 1e-8 * (1 + cot));
            EXPECT_NEAR(y, -cot * std::cos(sun.azimuth), 1e-8 * (1 + cot));

            // The pole's shadow turned into the plan, and the same shadow from
            // the sun position with b = north, pointing the other way.
            double px = 9, py = 9;
            ASSERT_TRUE(s.SSMJCalcParam2(0, t, 2.5, &px, &py));
            const double n = Rad(north);
            // Scaled by the pole height 2.5 and turned by the north angle n.
            EXPECT_NEAR(px, 2.5 * (x * std::cos(n) - y * std::sin(n)), 1e-8 * (1 + cot));
            EXPECT_NEAR(py, 2.5 * (x * std::sin(n) + y * std::cos(n)), 1e-8 * (1 + cot));
            ASSERT_TRUE(s.SSMJCalcParam2(0, t, 1.0, &px, &py));
            EXPECT_NEAR(px, -s.m_ShadowX, 1e-8 * (1 + cot));
            EXPECT_NEAR(py, -s.m_ShadowY, 1e-8 * (1 + cot));
        }
    }
}

TEST(SunConst, NoonAltitudeAndDayLength)
{
    for (const Place& p : kDays) {
        SCOPED_TRACE(p.name);
        CSunConst s = Make(p.lat, p.decl);
        s.SetSunPosition2(0, 0.0, 12.0);
        // At noon the altitude is 90 - |lat - decl| degrees: Tokyo summer gives 90 - 12.24 =
        // 77.76, Sydney summer 90 - 10.43 = 79.57.
        EXPECT_NEAR(Deg(std::asin(s.m_SinAltitude)), 90.0 - std::fabs(p.lat - p.decl), 1e-6);
        // Only where the noon sun is south of the zenith; at Sydney and on the equator in summer
        // it stands north, where the azimuth is pi or -pi.
        if (p.lat > p.decl) {
            EXPECT_EQ(s.m_SunAzimuth, 0.0) << "the sun stands in the south";
        }
        s.SetSunPosition2(0, 0.0, 15.0);
        // Even with a northern sun the afternoon azimuth lies between 0 and pi.
        EXPECT_GT(s.m_SunAzimuth, 0.0) << "afternoon sun toward the west";

        double set = 0, rise = 0;
        // The first output is sunset, the second sunrise; SunUpTime gives half the day length in
        // hours.
        s.CalcSunUpDown2(&set, &rise);
        const double half = TextbookHalfDay(p.lat, p.decl);
        EXPECT_NEAR(s.SunUpTime(), half, 1e-9);
        EXPECT_NEAR(set, 12.0 + half, 1e-9);
        EXPECT_NEAR(rise, 12.0 - half, 1e-9);
        EXPECT_GT(set, rise);
        // The sun stands on the horizon then.
        s.SetSunPosition2(0, 0.0, rise);
        EXPECT_NEAR(s.m_SinAltitude, 0.0, 1e-12);
        // CalcTAngfromH turns an altitude sine into the cosine of the hour angle; at sin h = 0
        // that is cos w0 = -tan(lat) tan(decl).
        EXPECT_NEAR(s.CalcTAngfromH(0.0), std::cos((rise - 12.0) * kPi / 12.0), 1e-12);
    }
    EXPECT_NEAR(Make(35.68, 0.0).SunUpTime(), 6.0, 1e-12) << "twelve hours of day at the equinox";
}

TEST(SunConst, InverseQuestionsFindTimeAndHeight)
{
    // Three plan rotations, one of them past 90 degrees, which the inverse calls must undo.
    for (const double north : {0.0, 25.0, -140.0}) {
        for (const Place& p : kDays) {
            const CSunConst s = Make(p.lat, p.decl, north);
            for (double t : DayTimes(p.lat, p.decl)) {
                SCOPED_TRACE(std::string(p.name) + " N=" + std::to_string(north) + " t=" + std::to_string(t));
                double x = 0, y = 0;
                // The tip of a 7.5 high pole's shadow at time t; the inverse calls must return t
                // and 7.5.
                ASSERT_TRUE(s.SSMJCalcParam2(0, t, 7.5, &x, &y));
                EXPECT_NEAR(s.CalcSunTime(x, y), t, 1e-7);
                EXPECT_NEAR(s.CalcSSHeight(0.0, 0.0, x, y), 7.5, 1e-6);
                // Moving the pole foot to (3, -4) and the tip with it gives the same height: only
                // the shadow vector counts.
                EXPECT_NEAR(s.CalcSSHeight(3.0, -4.0, 3.0 + x, -4.0 + y), 7.5, 1e-6);
            }
        }
    }
}

TEST(SunConst, SunAtOrBelowHorizon)
{
    CSunConst s = Make(35.68, 10.0);
    // sin h = 1e-8: a set sun, no endless shadow.
    const double w = std::acos((1e-8 - s.m_SinLatSinDecl) / s.m_CosLatCosDecl);
    s.SetSunPosition2(0, 0.3, 12.0 + w * 12.0 / kPi);
    EXPECT_NEAR(s.m_SinAltitude, 1e-8, 1e-14);
    // The shadow would be about 1e8 long there; the fields stay 0 instead.
    EXPECT_EQ(s.m_ShadowLength, 0.0);
    EXPECT_EQ(s.m_ShadowX, 0.0);
    EXPECT_EQ(s.m_ShadowY, 0.0);

    double a = 5, b = 6, c = 7;
    // At midnight GetSunAngle returns true and leaves its outputs alone; the cot pointer may be
    // null.
    EXPECT_TRUE(s.GetSunAngle(0.0, &a, &b, &c));
    EXPECT_TRUE(s.GetSunAngle(0.0, &a, &b, nullptr));
    EXPECT_FALSE(s.CalcSunTimePos(0.0, &a, &b));
    EXPECT_FALSE(s.SSMJCalcParam2(0, 0.0, 1.0, &a, &b));
    // A negative pole height is refused even at noon.
    EXPECT_FALSE(s.SSMJCalcParam2(0, 12.0, -1.0, &a, &b));
    EXPECT_EQ(a, 5);
    EXPECT_EQ(b, 6);
    EXPECT_EQ(c, 7);
    // Below the horizon tan h is negative.
    EXPECT_LT(s.CalcSunHeight(0.0), 0.0);
    // The clock time is turned into solar time first.
    s.SetSunConstant2(0, 1, Rad(35.68), Rad(150.0), Rad(10.0), 0.0, 0.0);
    // Longitude 150 gives an offset of (150 - 135) / 15 = 1 hour, so the clock time 12 + 0.9 half
    // - 1 becomes solar 12 + 0.9 half, before sunset. Read as solar time, 12 + 0.9 half + 1 lies
    // past sunset, since half is about 6.48 hours here and 0.1 half is below 1.
    EXPECT_TRUE(s.SSMJCalcParam2(1, 12.0 + 0.9 * s.SunUpTime() - 1.0, 1.0, &a, &b));
    EXPECT_FALSE(s.SSMJCalcParam2(0, 12.0 + 0.9 * s.SunUpTime() + 1.0, 1.0, &a, &b));
}

TEST(SunConst, AltitudeSineToHourAngle)
{
    const CSunConst s = Make(35.68, kSolstice);
    // Sines out of reach clamp: 2 gives 1, anything below the lowest gives -1.
    EXPECT_EQ(s.CalcTAngfromH(2.0), 1.0);
    for (double v : {-1.5, -3.0, -100.0}) EXPECT_EQ(s.CalcTAngfromH(v), -1.0) << v;
    // The inverse of sin h = sinLat sinDecl + cosLat cosDecl cos w returns cos w = 0.25.
    EXPECT_NEAR(s.CalcTAngfromH(s.m_SinLatSinDecl + s.m_CosLatCosDecl * 0.25), 0.25, 1e-15);
    // Without constants there is no product to divide by.
    const CSunConst none;
    // With zero constants only the sign of the sine decides, 1 or -1, and the day length is 0.
    EXPECT_EQ(none.CalcTAngfromH(0.5), 1.0);
    EXPECT_EQ(none.CalcTAngfromH(-0.5), -1.0);
    EXPECT_EQ(none.SunUpTime(), 0.0);
}

TEST(SunConst, SampleCount)
{
    const struct {
        double t0, t1, step;
        int count;
    } cases[] = {
        {8, 16, 0.5, 17}, {8, 18, 3, 4}, {8, 18.8, 3, 5}, {8, 8, 1, 1}, {8, 9.5, 1, 2}, {8, 9.7, 1, 3},
        {8, 16, 0, 1},  // a step that never moves: one sample
        {8, 16, NAN, 1}, {8, NAN, 1, 1},
        {8, 16, 1e-300, INT_MAX}, {16, 8, -1e-300, INT_MAX}, {8, 16, -1e-300, -INT_MAX + 2},
    };
    // From the cases: 16 steps give 17 samples, and a leftover of more than half a step adds one
    // more, so 1.7 steps give 3 but 1.5 give 2; a zero or NaN step or a NaN end gives 1, and huge
    // step counts end at the listed extremes.
    for (const auto& c : cases) {
        EXPECT_EQ(CSunConst::GetSunSLCnt(c.t0, c.t1, c.step), c.count) << c.t0 << " " << c.t1 << " " << c.step;
    }
}

TEST(SunConst, QuadraticRoots)
{
    // x^2 + 2*(-3) x + 8 = 0: 4 and 2.
    EXPECT_DOUBLE_EQ(CSunConst::CalcSub1(1, -3, 8), 4.0);
    // CalcSub1 and CalcSub2 give (-b + sqrt(b^2 - a c)) / a and (-b - sqrt(b^2 - a c)) / a, the
    // roots of a x^2 + 2 b x + c = 0; for 2, 1, -4 the discriminant is 1 + 8 = 9.
    EXPECT_DOUBLE_EQ(CSunConst::CalcSub2(1, -3, 8), 2.0);
    EXPECT_DOUBLE_EQ(CSunConst::CalcSub1(2, 1, -4), (-1 + std::sqrt(9.0)) / 2);
    EXPECT_DOUBLE_EQ(CSunConst::CalcSub2(2, 1, -4), (-1 - std::sqrt(9.0)) / 2);
}

// Places and directions where the plain formulas divide by zero or pick a
// root on the wrong side of the sky.
TEST(SunConst, PolesEquatorAndDueEastWest)
{
    // At the pole the sun circles at the height of the declination.
    for (const double lat : {90.0, -90.0}) {
        // The south pole takes the southern declination, so both poles see a sun 15 degrees up.
        const double decl = lat > 0 ? 15.0 : -15.0;
        SCOPED_TRACE(lat);
        CSunConst s = Make(lat, decl);
        // tan of 90 degrees is huge, so cos w0 falls past -1 and half the day is the full 12
        // hours.
        EXPECT_NEAR(s.SunUpTime(), 12.0, 1e-12) << "midnight sun";
        EXPECT_EQ(Make(lat, -decl).SunUpTime(), 0.0) << "polar night";
        for (double t : {1.0, 6.0, 12.0, 17.0, 23.5}) {
            double sinA = 0, cosA = 0, cot = 0, x = 0, y = 0;
            ASSERT_FALSE(s.GetSunAngle(t, &sinA, &cosA, &cot));
            // At the pole the azimuth still comes out as a unit direction.
            EXPECT_NEAR(sinA * sinA + cosA * cosA, 1.0, 1e-12);
            EXPECT_NEAR(cot, 1.0 / std::tan(Rad(15.0)), 1e-9);
            ASSERT_TRUE(s.SSMJCalcParam2(0, t, 2.0, &x, &y));
            // Shadow length 2 cot(15 degrees) at every hour.
            EXPECT_NEAR(std::hypot(x, y), 2.0 / std::tan(Rad(15.0)), 1e-9);
            EXPECT_NEAR(s.CalcSunTime(x, y), t, 1e-7);
            EXPECT_NEAR(s.CalcSSHeight(0, 0, x, y), 2.0, 1e-6);
        }
    }

    // Sun in the zenith: no shadow, no division by zero.
    CSunConst z = Make(kSolstice, kSolstice);
    double sinA = 0, cosA = 0, cot = 9, x = 9, y = 9;
    ASSERT_FALSE(z.GetSunAngle(12.0, &sinA, &cosA, &cot));
    // lat = decl puts the noon sun at the zenith: cot is 0 and the azimuth is taken as due south,
    // cosA = 1.
    EXPECT_EQ(cot, 0.0);
    EXPECT_EQ(cosA, 1.0);
    ASSERT_TRUE(z.SSMJCalcParam2(0, 12.0, 3.0, &x, &y));
    EXPECT_EQ(x, 0.0);
    // fabs because y may come out as -0.
    EXPECT_EQ(std::fabs(y), 0.0);
    EXPECT_GT(z.CalcSunHeight(12.0), 1e6);
    EXPECT_EQ(z.CalcSSHeight(1.0, 2.0, 1.0, 2.0), 0.0) << "a shadow that goes nowhere";
    // A zero shadow fixes no time.
    EXPECT_TRUE(std::isnan(z.CalcSunTime(0.0, 0.0)));

    // A shadow due west (+x with north 0) when the sun crosses the east:
    // cos w = tan(decl) / tan(lat).
    const CSunConst s = Make(35.68, kSolstice);
    // tan(23.44) / tan(35.68) is about 0.604, so w is about 52.8 degrees, 3.52 hours.
    const double w = std::acos(std::tan(Rad(kSolstice)) / std::tan(Rad(35.68)));
    // A double root there: its rounding leaves some 1e-8 of an hour.
    EXPECT_NEAR(s.CalcSunTime(1.0, 0.0), 12.0 - w * 12.0 / kPi, 1e-6);
    EXPECT_NEAR(s.CalcSunTime(-2.0, 0.0), 12.0 + w * 12.0 / kPi, 1e-6);
    // The altitude at that hour angle; a shadow 4 long gives a pole 4 tan h high.
    const double tan = std::tan(std::asin(s.m_SinLatSinDecl + s.m_CosLatCosDecl * std::cos(w)));
    EXPECT_NEAR(s.CalcSSHeight(0.0, 0.0, 4.0, 0.0), 4.0 * tan, 1e-6);
    // In winter no shadow falls due west, nor toward the sun's half.
    const CSunConst winter = Make(35.68, -kSolstice);
    EXPECT_TRUE(std::isnan(winter.CalcSunTime(1.0, 0.0)));
    // +y points to the sun's half, the south, where no shadow falls at decl -23.44.
    EXPECT_TRUE(std::isnan(winter.CalcSunTime(0.0, 1.0)));
    EXPECT_TRUE(std::isnan(winter.CalcSSHeight(0.0, 0.0, 0.0, 1.0)));
    // At noon the winter shadow points due north along -y.
    EXPECT_NEAR(winter.CalcSunTime(0.0, -1.0), 12.0, 1e-12);
}

} // namespace
