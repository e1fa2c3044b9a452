/*
 * Plan-geometry helpers on CQelCoord2D: tolerant sign and equality tests, distances to segments
 * and arcs, bearings, turning sides, perpendicular feet and sideways shifts of segments. The
 * functions keep no state. Each fixes its own tolerance (2e-4, 1e-5, 0.001), so two helpers can
 * disagree about a near-zero value.
 */
#include "library/geometry/QelCommon.hpp"

#include "library/core/QelShims.hpp"

#include <algorithm>
#include <cmath>

namespace {

const double kPi = std::atan2(0.0, -1.0);

double Cross(double ux, double uy, double vx, double vy)
{
    return ux * vy - uy * vx;
}

} // namespace

int SignOf(double x, double tol)
{
    if (std::fabs(x) < tol) return 0;
    return x > 0 ? 1 : -1;
}

int check_value(double a, double b)
{
    static const double eval = 2e-4;
    double d = a - b;
    if (d > eval) return 1;
    if (d < -eval) return -1;
    return 0;
}

bool check_point(const CQelCoord2D& a, const CQelCoord2D& b)
{
    return std::fabs(a.m_x - b.m_x) < 0.001 && std::fabs(a.m_y - b.m_y) < 0.001;
}

bool check_range(const CQelCoord2D& a, const CQelCoord2D& b, const CQelCoord2D& p, double tol)
{
    double xmin = std::min(a.m_x, b.m_x) - tol;
    double xmax = std::max(a.m_x, b.m_x) + tol;
    double ymin = std::min(a.m_y, b.m_y) - tol;
    double ymax = std::max(a.m_y, b.m_y) + tol;
    // Each bound goes through check_value, which adds 2e-4 to tol. With a = (0,0), b = (1,0) and
    // tol 1e-5, p = (1.0002, 0) still counts as inside.
    if (check_value(xmin, p.m_x) > 0) return false;
    if (check_value(xmax, p.m_x) < 0) return false;
    if (check_value(ymin, p.m_y) > 0) return false;
    if (check_value(ymax, p.m_y) < 0) return false;
    return true;
}

double length_2point(CQelCoord2D a, CQelCoord2D b)
{
    return a.GetLength(b);
}

void CalcCosSin(CQelCoord2D a, CQelCoord2D b, double* cos, double* sin, double* len)
{
    double dx = b.m_x - a.m_x;
    double dy = b.m_y - a.m_y;
    double l = _hypot(dx, dy);
    // Coincident points have no direction: answer the x axis rather than NaN.
    double c = l > 0.0 ? dx / l : 1.0;
    double s = l > 0.0 ? dy / l : 0.0;
    if (cos) *cos = c;
    if (sin) *sin = s;
    if (len) *len = l;
}

int HalfPlane(double px, double py, double ax, double ay, double bx, double by)
{
    double dx = bx - ax;
    double dy = by - ay;
    double l = _hypot(dx, dy);
    if (!(l > 0.0)) return -1; // no line: the left side, as callers have always seen it
    // Dividing by the length makes s a signed perpendicular distance, so the 1e-5 zone is a
    // distance. For a = (0,0), b = (1,0), p = (0,1), s = -1, which is left.
    double s = ((px - ax) * dy - dx * (py - ay)) / l;
    return SignOf(s, 1e-5);
}

int HalfPlane(const CQelCoord2D& p, const CQelCoord2D& a, const CQelCoord2D& b)
{
    return HalfPlane(p.m_x, p.m_y, a.m_x, a.m_y, b.m_x, b.m_y);
}

int check_side(const CQelCoord2D& a, const CQelCoord2D& b, const CQelCoord2D& c)
{
    // Shifted towards the origin so that large coordinates keep their digits.
    double ox = std::min({a.m_x, b.m_x, c.m_x});
    double oy = std::min({a.m_y, b.m_y, c.m_y});
    const CQelCoord2D chain[4] = {
        {c.m_x - ox, c.m_y - oy}, {a.m_x - ox, a.m_y - oy}, {b.m_x - ox, b.m_y - oy}, {c.m_x - ox, c.m_y - oy}};
    double sum = 0.0;
    // The sum is twice the signed area of triangle c, a, b. For a = (0,0), b = (1,0), c = (0,1),
    // only the last term adds, (1 - 0) * (0 + 1) = 1, giving +1. The 1e-5 zone applies to this
    // doubled area, not to a distance.
    for (int i = 1; i < 4; ++i)
        sum += (chain[i - 1].m_x - chain[i].m_x) * (chain[i - 1].m_y + chain[i].m_y);
    if (sum < -1e-5) return -1;
    if (sum > 1e-5) return 1;
    return 0;
}

CQelCoord2D get_vtpoint(const CQelCoord2D& a, const CQelCoord2D& b, const CQelCoord2D& p)
{
    double dx = b.m_x - a.m_x;
    double dy = b.m_y - a.m_y;
    if (std::fabs(dx) < 1e-5) return CQelCoord2D(a.m_x, p.m_y);
    if (std::fabs(dy) < 1e-5) return CQelCoord2D(p.m_x, a.m_y);
    // For a = (0,0), b = (2,2), p = (2,0): x = (4*2 + 0 + 0) / 8 = 1, then y = 0 - (1 - 2) * 2 / 2
    // = 1, so the foot is (1,1).
    double x = (dx * dx * p.m_x + dy * dy * a.m_x + dx * dy * (p.m_y - a.m_y)) / (dx * dx + dy * dy);
    double y = p.m_y - (x - p.m_x) * dx / dy;
    return CQelCoord2D(x, y);
}

int check_3side(const CQelCoord2D& a, const CQelCoord2D& b, const CQelCoord2D& p, CQelCoord2D* out)
{
    CQelCoord2D foot = get_vtpoint(a, b, p);
    if (check_range(a, b, foot, 1e-5)) {
        if (out) *out = foot;
        return 0;
    }
    double da = foot.GetLength(a);
    double db = foot.GetLength(b);
    if (db > da) {
        if (out) *out = a;
        return -1;
    }
    if (out) *out = b;
    return 1;
}

double linedist(CQelCoord2D a, CQelCoord2D b, CQelCoord2D p, CQelCoord2D* out)
{
    double dx = b.m_x - a.m_x;
    double dy = b.m_y - a.m_y;
    double l2 = dx * dx + dy * dy;
    double ex = a.m_x - p.m_x;
    double ey = a.m_y - p.m_y;
    if (l2 > 1e-5) {
        double t = -(ex * dx + ey * dy) / l2;
        // The foot's parameter along a->b is clamped to the segment. For a = (0,0), b = (4,0), p =
        // (5,3), t = 20 / 16 = 1.25 becomes 1, so out = (4,0) and the distance is sqrt(10).
        t = std::clamp(t, 0.0, 1.0);
        ex += dx * t;
        ey += dy * t;
        if (out) *out = CQelCoord2D(p.m_x + ex, p.m_y + ey);
    }
    return _hypot(ex, ey);
}

double arcdist(double r, CQelCoord2D B, CQelCoord2D E, CQelCoord2D C, CQelCoord2D p, CQelCoord2D* out)
{
    double s1 = Cross(C.m_x - B.m_x, C.m_y - B.m_y, p.m_x - B.m_x, p.m_y - B.m_y);
    double s2 = Cross(E.m_x - C.m_x, E.m_y - C.m_y, p.m_x - C.m_x, p.m_y - C.m_y);
    CQelCoord2D nearest;
    double dist;
    // For C = (0,0), r = 1, B = (1,0), E = (0,1): p = (1,1) gives s1 = s2 = -1 and the nearest
    // point (0.707, 0.707) at 0.414. p = (-1,2) has s2 > 0 and gets E, p = (2,-1) has s1 > 0 and
    // gets B, and p = (-1,-1) has both positive and gets 3.4e38.
    if (s1 < 0 && s2 < 0) {
        // s1 < 0 keeps p off the centre, so d > 0.
        double d = p.GetLength(C);
        nearest = CQelCoord2D(C.m_x + (p.m_x - C.m_x) * r / d, C.m_y + (p.m_y - C.m_y) * r / d);
        dist = std::fabs(d - r);
    } else if (s1 < 0) {
        nearest = E;
        dist = E.GetLength(p);
    } else if (s2 > 0) {
        nearest = B;
        dist = 3.4e38;
    } else {
        nearest = B;
        dist = B.GetLength(p);
    }
    if (out) *out = nearest;
    return dist;
}

double arc_radian(int flag, const CQelCoord2D& a, const CQelCoord2D& b)
{
    double X, Y;
    if (flag) {
        Y = b.m_y - a.m_y;
        X = b.m_x - a.m_x;
    } else {
        // Measured from north, the components are swapped so atan2 counts counter-clockwise from
        // +y: a = (0,0), b = (1,0) gives Y = -1, X = 0 and so -pi/2.
        Y = a.m_x - b.m_x;
        X = b.m_y - a.m_y;
    }
    bool xSmall = std::fabs(X) < 1e-5;
    bool ySmall = std::fabs(Y) < 1e-5;
    if (xSmall && ySmall) return 0.0;
    if (ySmall) return std::atan2(0.0, X);
    if (xSmall) return std::atan2(Y, 0.0);
    return std::atan2(Y, X);
}

double arc_radian1(CQelCoord2D p1, CQelCoord2D p2, CQelCoord2D c)
{
    double t = std::atan2(p2.m_y - c.m_y, p2.m_x - c.m_x) - std::atan2(p1.m_y - c.m_y, p1.m_x - c.m_x);
    while (t >= 2 * kPi) t -= 2 * kPi;
    while (t < 0) t += 2 * kPi;
    return t;
}

double length_arc(const CQelCoord2D& p1, const CQelCoord2D& p2, const CQelCoord2D& c)
{
    double a1 = std::atan2(p1.m_y - c.m_y, p1.m_x - c.m_x);
    double a2 = std::atan2(p2.m_y - c.m_y, p2.m_x - c.m_x);
    // Keeps a2 at or below a1 so the sweep runs clockwise in [0, 2pi); equal bearings give zero,
    // not a full circle.
    if (a2 > a1) a2 -= 2 * kPi;
    return p1.GetLength(c) * (a1 - a2);
}

bool check_north(double angle, const CQelCoord2D& a, const CQelCoord2D& b)
{
    double t = arc_radian(0, a, b) - angle;
    while (t > kPi) t -= 2 * kPi;
    while (t < -kPi) t += 2 * kPi;
    return -kPi / 2 < t && t < kPi / 2;
}

double SSTCang(double x, double y)
{
    if (x == 0.0 && y == 0.0) return 0.0;
    // (1,0) gives -1, (0,-1) gives 0, (-1,0) gives 1 and (0,1) gives 2, ordered like angles
    // without a trig call; (0,0) also gives 0.
    double t = -x / (std::fabs(x) + std::fabs(y));
    if (y > 0) t = x > 0 ? -2 - t : 2 - t;
    return t;
}

double asqrt(double x)
{
    return x > 0 ? std::sqrt(x) : 0.0;
}

int CalcVlinepos(const CQelCoord2D& a, const CQelCoord2D& b, CQelCoord2D* out, double dist)
{
    if (out) *out = a;
    double l = a.GetLength(b);
    if (SignOf(l, 1e-5) == 0) return 1;
    // The left normal (-dy, dx) is scaled to dist: a = (0,0), b = (2,0), dist 1 gives (0,1).
    if (out) *out = CQelCoord2D(a.m_x - dist * (b.m_y - a.m_y) / l, a.m_y + dist * (b.m_x - a.m_x) / l);
    return 0;
}

void CalcMoveLine(CQelCoord2D& a, CQelCoord2D& b, const CQelCoord2D& p)
{
    double cos, sin, len;
    CalcCosSin(a, b, &cos, &sin, &len);
    if (len == 0.0) return; // no direction to move across
    // d is p's signed distance from the line, left positive. For a = (0,0), b = (2,0), p = (5,3),
    // d = 3, which moves the segment to (0,3)-(2,3).
    double d = -(p.m_x - a.m_x) * sin + (p.m_y - a.m_y) * cos;
    CalcMoveLine(a, b, d);
}

void CalcMoveLine(CQelCoord2D& a, CQelCoord2D& b, double dist)
{
    double cos, sin, len;
    CalcCosSin(a, b, &cos, &sin, &len);
    if (len == 0.0) return;
    double mx = -dist * sin;
    double my = dist * cos;
    a.m_x += mx;
    a.m_y += my;
    b.m_x += mx;
    b.m_y += my;
}
