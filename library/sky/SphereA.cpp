#include "library/sky/SphereA.hpp"

#include "library/core/QelAssert.hpp"
#include "library/core/QelShims.hpp"
#include "library/sunshadow/QelBaseParam.hpp"
#include "library/sunshadow/SunConst.hpp"

#include <cmath>

namespace {

// Named so that a failed check reports the text the callers look for.
constexpr bool FALSE = false;

void SetChart(CSphereCoordD2D* p, double x, double y)
{
    p->m_XY = CQelCoord2D(x, y);
}

} // namespace

void CSphereA::SetChkPnt(const CQelCoord3D* point, double angle)
{
    if (!point) {
        m_bChkPnt = false;
        return;
    }
    m_Affine.Init();
    m_Affine.Trans(-point->m_x, -point->m_y);
    m_Affine.Rotate(-angle);
    m_AffineInv.Init();
    m_AffineInv.Rotate(angle);
    m_AffineInv.Trans(point->m_x, point->m_y);
    m_bChkPnt = true;
    m_ChkPnt = CQelCoord3D(point->m_x, point->m_y, point->m_z);
}

double CSphereA::asqrt(double v)
{
    return v > 0 ? std::sqrt(v) : 0.0;
}

double CSphereA::CalcRadius(double h) const
{
    const double pi = SphereRatioPi();
    switch (m_ProjType) {
    case PROJ_STEREO:
        return std::cos(h) / (std::sin(h) + 1);
    case PROJ_ORTHO:
        return std::sin(pi / 2 - h);
    case PROJ_EQUIDISTANT:
        return (pi / 2 - h) / pi * 2;
    case PROJ_EQUALAREA:
        return std::sin((pi / 2 - h) / 2) / std::sin(pi / 4);
    default:
        QEL_ASSERT(FALSE);
        return 0.0;
    }
}

void CSphereA::SphereGetAngle(int side, CSphereCoordD2D* p) const
{
    const double x = p->m_SrcPt.m_x;
    const double y = p->m_SrcPt.m_y;
    const double z = p->m_SrcPt.m_z;
    const double pi = SphereRatioPi();
    p->m_AD = std::atan2(y, x);
    if (x < 0) {
        if (side == -1 && fcomp_sphereratio(p->m_AD) > 0) p->m_AD -= 2 * pi;
        else if (side == 1 && fcomp_sphereratio(p->m_AD) < 0) p->m_AD += 2 * pi;
    }
    p->m_AE = std::atan2(z, _hypot(x, y));
}

void CSphereA::SphereAPos(int side, CSphereCoordD2D* p) const
{
    SphereGetAngle(side, p);
    const double x = p->m_SrcPt.m_x;
    const double y = p->m_SrcPt.m_y;
    const double z = p->m_SrcPt.m_z;
    switch (m_ProjType) {
    case PROJ_STEREO: {
        const double d = std::sqrt(x * x + y * y + z * z) + z;
        if (d == 0) { // the eye, or straight below it
            SetChart(p, 0, 0);
            return;
        }
        SetChart(p, -x / d, y / d);
        break;
    }
    case PROJ_ORTHO: {
        const double d = std::sqrt(x * x + y * y + z * z);
        if (d == 0) { // the eye itself has no direction
            SetChart(p, 0, 0);
            return;
        }
        SetChart(p, -x / d, y / d);
        break;
    }
    case PROJ_EQUIDISTANT:
    case PROJ_EQUALAREA: {
        const double l = _hypot(x, y);
        if (l == 0) { // straight above or below the eye: the chart centre
            SetChart(p, 0, 0);
            return;
        }
        const double r = CalcRadius(std::atan2(z, l));
        SetChart(p, r * -x / l, r * y / l);
        break;
    }
    case 4:
        QEL_ASSERT(false);
        return;
    default:
        QEL_ASSERT(FALSE);
        return;
    }
    if (m_bMirror) p->m_XY.m_x = -p->m_XY.m_x;
}

CQelCoord3DEx CSphereA::CalcSphereCoord(int, CQelCoord2D a, CQelCoord2D b, double angle, bool* defined) const
{
    CQelCoord3DEx out;
    const bool found = CrossEyeRay(a, b, angle, true, &out);
    if (defined) *defined = found;
    return out;
}

bool CSphereA::CrossEyeRay(CQelCoord2D a, CQelCoord2D b, double angle, bool check, CQelCoord3DEx* out)
{
    const double pi = SphereRatioPi();
    const double c = std::cos(angle * pi / 180);
    const double s = std::sin(angle * pi / 180);
    // Both points in the ray's frame: x along the ray, y across it.
    const CQelCoord2D p1(a.m_x * c + a.m_y * s, -a.m_x * s + a.m_y * c);
    const CQelCoord2D p2(b.m_x * c + b.m_y * s, -b.m_x * s + b.m_y * c);
    *out = CQelCoord3DEx();
    if (p1.m_y == p2.m_y) { // the line runs along the ray
        if (!((p1.m_x < 0) ^ (p1.m_x > 0))) {
            if (check) QEL_ASSERT((p1.m_x < 0) ^ (p1.m_x > 0));
            return false;
        }
        if (angle == 0 || angle == -180) {
            const bool ahead = angle == 0;
            if (ahead ? p1.m_x > 0 : p1.m_x < 0) {
                *out = CQelCoord3DEx(a.m_x, a.m_y, 0, 0);
                return true;
            }
            if (ahead ? p2.m_x > 0 : p2.m_x < 0) {
                *out = CQelCoord3DEx(b.m_x, b.m_y, 0, 0);
                return true;
            }
            if (check) QEL_ASSERT(false);
            return false;
        }
        return false; // no single crossing: the caller skips it
    }
    const double t = (p2.m_x - p1.m_x) / (p2.m_y - p1.m_y) * (0 - p1.m_y) + p1.m_x;
    if (!std::isfinite(t)) return false;
    *out = CQelCoord3DEx(t * c, t * s, 0, 0);
    return true;
}

bool CSphereA::CalcSunPosition(const CQelBaseParam& param, const CSunConst& sun, double time, CQelCoord2D* pos) const
{
    const double pi = SphereRatioPi();
    const double t = sun.CalcSCTime(param.m_bLocalTime, 0, time);
    const double omega = (t - 12) * 15 * (pi / 180);
    const double s = sun.m_SinLatSinDecl + sun.m_CosLatCosDecl * std::cos(omega);
    if (s <= 0) return false;
    // At a pole every direction is north or south: the sun has no azimuth.
    if (fcomp_sphereratio(sun.m_CosLat) == 0) return false;
    const double c = asqrt(1 - s * s);
    double a = 0.0; // at the zenith the sun sits at the centre whatever its azimuth
    double b = 0.0;
    if (c > 0) {
        a = sun.m_CosDecl * std::sin(omega) / c;
        b = (s * sun.m_SinLat - sun.m_SinDecl) / (c * sun.m_CosLat);
    }
    CQelCoord2D p = *pos;
    bool known = true;
    double r = 0.0;
    switch (m_ProjType) {
    case PROJ_STEREO:
        r = c / (1 + s);
        break;
    case PROJ_ORTHO:
        r = c;
        break;
    case PROJ_EQUIDISTANT:
        r = (pi / 2 - std::atan2(1, c / s)) / pi * 2;
        break;
    case PROJ_EQUALAREA:
        r = std::sin((pi / 2 - std::atan2(1, c / s)) / 2) / std::sin(pi / 4);
        break;
    default:
        known = false;
        break;
    }
    if (known) p = CQelCoord2D(r * a, -r * b);
    if (m_bMirror) p.m_x = -p.m_x;
    if (!std::isfinite(p.m_x) || !std::isfinite(p.m_y)) return false;
    *pos = p;
    return true;
}

bool CSphereA::CanProject(const CQelCoord2D& e1, const CQelCoord2D& e2) const
{
    // An end this near the eye in plan is the eye itself, whose azimuth is
    // undefined. It is a distance, not a box of that half-width (a corner
    // up to 3.5e-5 away along a diagonal counted as the eye, and the walls
    // of a face a hair farther than 2.5e-5 dropped out), and it stays inside
    // the band within which the driver moves the eye onto an outline, so
    // every outline the eye was not moved onto projects whole.
    constexpr double kAtEye = 2e-5;
    if (!m_bChkPnt) return false;
    if (_hypot(e1.m_x, e1.m_y) < kAtEye || _hypot(e2.m_x, e2.m_y) < kAtEye) return false;
    return true;
}

CSphereCoordD2D CSphereA::Project(int side, double x, double y, double z, std::uint8_t type) const
{
    CSphereCoordD2D p;
    p.m_SrcPt = CQelCoord3D(x, y, z);
    p.m_Type = type;
    SphereAPos(side, &p);
    return p;
}
