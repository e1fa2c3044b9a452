#include "library/sunshadow/SunConst.hpp"

#include "library/core/QelAssert.hpp"
#include "library/core/QelShims.hpp"
#include "library/geometry/QelCommon.hpp"
#include "library/geometry/Vctfile.hpp"

#include <cmath>
#include <limits>
#include <utility>

namespace {

const double kPi = std::atan2(0.0, -1.0);
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// Hour angle of a solar time; (t - 12) / 12 * pi is the same angle.
double HourAngle(double t) { return (t - 12.0) * 15.0 * kPi / 180.0; }

// p / q clamped to [-1, 1]; a zero q gives the end that p's sign points to.
double ClampedRatio(double p, double q)
{
    if (q == 0.0) return p >= 0.0 ? 1.0 : -1.0;
    const double c = p / q;
    if (c >= 1.0) return 1.0;
    if (c < -1.0) return -1.0;
    return c;
}

} // namespace

void CSunConst::SetSunConstant2(int mode, int local, double latitude, double longitude, double declination,
                                double extraHours, double north)
{
    // A call outside the bracket changes nothing, should the handler return.
    if (mode == 1) {
        if (m_ReferenceCount != 0) {
            qel::AssertFailed(__FILE__, __LINE__, "m_ReferenceCount ++ == 0");
            return;
        }
        m_ReferenceCount = 1;
    } else if (mode == -1) {
        if (m_ReferenceCount != 1) {
            qel::AssertFailed(__FILE__, __LINE__, "m_ReferenceCount -- == 1");
            return;
        }
        m_ReferenceCount = 0;
    } else if (m_ReferenceCount != 0) {
        qel::AssertFailed(__FILE__, __LINE__, "m_ReferenceCount == 0");
        return;
    }

    m_DeclSign = SignOf(declination, 1e-5);
    m_SinLat = std::sin(latitude);
    m_CosLat = std::cos(latitude);
    m_SinDecl = std::sin(declination);
    m_CosDecl = std::cos(declination);
    m_SinLatSinDecl = m_SinLat * m_SinDecl;
    m_CosLatCosDecl = m_CosLat * m_CosDecl;
    m_CosLatTanDecl = m_CosLat * m_SinDecl / m_CosDecl;
    m_SinNorth = std::sin(north);
    m_CosNorth = std::cos(north);
    // Clock time is kept on the 135 degree meridian.
    m_TimeOffset = local != 0 ? (longitude * 180.0 / kPi - 135.0) / 15.0 + extraHours : 0.0;
}

double CSunConst::CalcSCTime(int local, int back, double t) const
{
    if (local == 0) return t;
    return back != 0 ? t - m_TimeOffset : t + m_TimeOffset;
}

double CSunConst::SinAltitude(double omega) const
{
    return m_SinLatSinDecl + m_CosLatCosDecl * std::cos(omega);
}

void CSunConst::SunHorizontal(double omega, double* west, double* south) const
{
    // cos h sin A and cos h cos A without dividing by cos h or cos(latitude),
    // so the zenith and the poles stay finite.
    *west = m_CosDecl * std::sin(omega);
    *south = m_SinLat * m_CosDecl * std::cos(omega) - m_CosLat * m_SinDecl;
}

void CSunConst::SetSunPosition2(int local, double b, double t)
{
    const double omega = HourAngle(CalcSCTime(local, 0, t));
    const double s = SinAltitude(omega);
    m_SinAltitude = s;
    m_CosAltitude = asqrt(1.0 - s * s);
    m_SunAzimuth = std::atan2(std::sin(omega), m_SinLat * std::cos(omega) - m_CosLatTanDecl);
    m_RelAzimuth = b - m_SunAzimuth;
    m_SinRelAzimuth = std::sin(m_RelAzimuth);
    m_CosRelAzimuth = std::cos(m_RelAzimuth);
    // Below 2^-23 the sun counts as set: no shadow rather than an endless one.
    m_ShadowLength = s <= std::ldexp(1.0, -23) ? 0.0 : m_CosAltitude / s;
    m_ShadowX = -m_ShadowLength * m_SinRelAzimuth;
    m_ShadowY = m_ShadowLength * m_CosRelAzimuth;
}

bool CSunConst::GetSunAngle(double t, double* sinAzimuth, double* cosAzimuth, double* cotAltitude) const
{
    const double omega = HourAngle(t);
    const double s = SinAltitude(omega);
    if (s <= 0.0) return true;
    double west, south;
    SunHorizontal(omega, &west, &south);
    const double c = _hypot(west, south);
    if (c > 0.0) {
        *sinAzimuth = west / c;
        *cosAzimuth = south / c;
    } else {
        *sinAzimuth = 0.0;
        *cosAzimuth = 1.0;
    }
    if (cotAltitude) *cotAltitude = c / s;
    return false;
}

bool CSunConst::Shadow(double omega, double H, double* x, double* y) const
{
    const double s = SinAltitude(omega);
    if (!(s > 0.0)) return false;
    double west, south;
    SunHorizontal(omega, &west, &south);
    // H cot h times the azimuth's sine and cosine.
    *x = -H * west / s;
    *y = -H * south / s;
    return true;
}

bool CSunConst::CalcSunTimePos(double t, double* x, double* y) const { return Shadow(HourAngle(t), 1.0, x, y); }

bool CSunConst::SSMJCalcParam2(int local, double t, double H, double* x, double* y) const
{
    if (H < 0.0) return false;
    double vx, vy;
    if (!Shadow(HourAngle(CalcSCTime(local, 0, t)), H, &vx, &vy)) return false;
    SSMJConv2D(&vx, &vy);
    *x = vx;
    *y = vy;
    return true;
}

void CSunConst::SSMJConv2D(double* x, double* y) const
{
    const double vx = *x;
    const double vy = *y;
    *x = vx * m_CosNorth - vy * m_SinNorth;
    *y = vx * m_SinNorth + vy * m_CosNorth;
}

double CSunConst::CalcSunHeight(double t) const
{
    const double s = SinAltitude(HourAngle(t));
    const double c = asqrt(1.0 - s * s);
    if (c == 0.0) return s > 0.0 ? kInf : -kInf;
    return s / c;
}

double CSunConst::CalcTAngfromH(double s) const { return ClampedRatio(s - m_SinLatSinDecl, m_CosLatCosDecl); }

double CSunConst::SunUpTime() const
{
    // Beyond [-1, 1] the sun never rises (0 hours) or never sets (12 hours).
    return std::acos(ClampedRatio(-m_SinLatSinDecl, m_CosLatCosDecl)) / (15.0 * kPi / 180.0);
}

void CSunConst::CalcSunUpDown2(double* sunset, double* sunrise) const
{
    const double half = SunUpTime();
    *sunset = 12.0 + half;
    *sunrise = 12.0 - half;
}

bool CSunConst::HourCosine(double u, double v, double* cosOmega) const
{
    // The shadow's direction fixes tan^2 A = u^2 / v^2. With the sun's
    // horizontal components W = P' sqrt(1 - c^2), S = Q' c + R' (c = cos w),
    // u^2 S^2 = v^2 W^2 is a quadratic in c. It is written multiplied by v^2
    // and divided by cos^2(latitude) so that a shadow due east or west and
    // the poles keep their roots.
    const double P = m_CosDecl * m_CosDecl;
    const double Q = m_SinLat * m_CosDecl;
    const double R = -m_CosLat * m_SinDecl;
    const double uu = u * u;
    const double vv = v * v;
    const double a = uu * Q * Q + vv * P;
    const double e = uu * Q * R;
    const double d = uu * R * R - vv * P;
    if (!(a > 0.0)) return false;
    double disc = e * e - a * d;
    if (!(disc >= 0.0)) {
        if (!(disc >= -1e-12 * (e * e + std::fabs(a * d)))) return false;
        disc = 0.0;
    }
    double first, second;
    if (disc == 0.0) {
        first = second = -e / a;
    } else {
        first = CalcSub1(a, e, d);
        second = CalcSub2(a, e, d);
    }
    // The larger root when the shadow points to -v. That holds north of the
    // tropics; elsewhere the other root is taken when only it has the sun up
    // on the side opposite the shadow. A root with the sun down, or on the
    // shadow's side, casts no such shadow.
    if (v > 0.0) std::swap(first, second);
    const auto fits = [&](double c) {
        const double south = Q * c + R;
        return m_SinLatSinDecl + m_CosLatCosDecl * c > 0.0 && !(south * v > 0.0 && std::fabs(south) > 1e-9);
    };
    double c;
    if (fits(first)) {
        c = first;
    } else if (fits(second)) {
        c = second;
    } else {
        return false;
    }
    *cosOmega = std::fmax(-1.0, std::fmin(1.0, c));
    return true;
}

void CSunConst::UnturnNorth(double x, double y, double* u, double* v) const
{
    *u = m_CosNorth * x + m_SinNorth * y;
    *v = -m_SinNorth * x + m_CosNorth * y;
}

double CSunConst::CalcSunTime(double x, double y) const
{
    double u, v, c;
    UnturnNorth(x, y, &u, &v);
    if (!HourCosine(u, v, &c)) return kNaN;
    const double hours = std::acos(c) * 12.0 / kPi;
    return u >= 0.0 ? 12.0 - hours : 12.0 + hours;
}

double CSunConst::CalcSSHeight(double x0, double y0, double x1, double y1) const
{
    double u, v;
    UnturnNorth(x1 - x0, y1 - y0, &u, &v);
    const double dist = _hypot(u, v);
    if (dist == 0.0) return 0.0;
    double c;
    if (!HourCosine(u, v, &c)) return kNaN;
    const double s = m_SinLatSinDecl + m_CosLatCosDecl * c;
    const double ch = asqrt(1.0 - s * s);
    if (ch == 0.0) return s > 0.0 ? kInf : -kInf;
    return dist * s / ch;
}

double CSunConst::CalcSub1(double a, double b, double c) { return ::CalcSub1(a, 2.0 * b, c); }

double CSunConst::CalcSub2(double a, double b, double c) { return ::CalcSub2(a, 2.0 * b, c); }

int CSunConst::GetSunSLCnt(double t0, double t1, double step)
{
    if (step == 0.0) return 1;
    const double q = (t1 - t0) / step + 0.4;
    if (std::isnan(q)) return 1;
    // Keep the truncation inside int.
    const double limit = static_cast<double>(std::numeric_limits<int>::max() - 1);
    return static_cast<int>(std::fmax(-limit, std::fmin(limit, q))) + 1;
}
