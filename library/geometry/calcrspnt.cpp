/*
 * Computes crossings among plan lines, segments, circles and arcs. The infinite solvers
 * cross_line0, cross_circleline and cross_circle return 0, 1 or 2 points in a vector. The bounded
 * versions take those points and drop any that check_range puts off a segment or that ArcSpan puts
 * off an arc. calc_cross_cline chooses among them by the elements' type codes, and the
 * CalCrossPoint family answers with an int or bool code and output pointers. Most tests use an
 * absolute tolerance of 1e-5.
 */
#include "library/geometry/calcrspnt.hpp"

#include "library/geometry/QelCommon.hpp"
#include "library/geometry/chkonline.hpp"

#include <algorithm>
#include <cmath>

namespace {

const double kPi = std::atan2(0.0, -1.0);

bool Small(double v)
{
    return std::fabs(v) < 1e-5;
}

// The second point of the line through p at angle alpha from north.
CQelCoord2D AlongAngle(const CQelCoord2D& p, double alpha)
{
    // Angles turn counter-clockwise from +y: alpha = 0 gives p + (0, 10), and alpha = pi / 2 gives
    // p + (-10, 0).
    return CQelCoord2D(p.m_x - 10 * std::sin(alpha), p.m_y + 10 * std::cos(alpha));
}

template <class Keep>
void KeepOnly(std::vector<CQelCoord2D>& pts, Keep keep)
{
    std::erase_if(pts, [&](const CQelCoord2D& p) { return !keep(p); });
}

// Membership of a point found on the circle of the counter-clockwise arc
// B->E about C: near an end, or inside the box of the shorter arc when that
// arc is this one, else outside it.
class ArcSpan {
public:
    ArcSpan(const CQelCoord2D& B, const CQelCoord2D& E, const CQelCoord2D& C) : m_B(B), m_E(E)
    {
        // m_ccw is true when the counter-clockwise arc B->E is the shorter one; m_lo and m_hi box
        // that shorter arc.
        m_ccw = get_ArcRange(B, E, C, &m_lo, &m_hi);
    }
    bool Holds(const CQelCoord2D& p) const
    {
        if (check_point(m_B, p) || check_point(m_E, p)) return true;
        return check_range(m_lo, m_hi, p, 1e-5) == m_ccw;
    }

private:
    CQelCoord2D m_B, m_E, m_lo, m_hi;
    bool m_ccw;
};

void AddCirclePoints(std::vector<CQelCoord2D>& out, const CQelCoord2D& first, const CQelCoord2D& second, double s)
{
    out.push_back(first);
    // s is the square root of the discriminant; below 1e-5 the two roots are treated as one.
    if (s >= 1e-5) out.push_back(second); // a tangent gives one point
}

// Crossing of the infinite lines p1-p2 and p3-p4, in the precision of T.
template <class T>
struct LineCrossing {
    T x1, y1, x2, y2, x3, y3, x4, y4;

    T Den() const { return (x4 - x3) * (y2 - y1) - (x2 - x1) * (y4 - y3); }
    void Solve(T den, T* x, T* y) const
    {
        *x = ((x4 - x3) * (y2 * x1 - y1 * x2) + (x2 - x1) * (y3 * x4 - y4 * x3)) / den;
        *y = ((y4 - y3) * (x2 * y1 - x1 * y2) + (y2 - y1) * (x3 * y4 - x4 * y3)) / (-den);
    }
};

// p lies on the line through p1 and p2 (distinct), within 1e-5 on the axis
// across the line's dominant direction.
bool OnLineThrough(double x1, double y1, double x2, double y2, double px, double py)
{
    // The divisor is the larger coordinate difference: for p1 = (0, 0), p2 = (1, 10), x is found
    // at py and compared with px.
    if (std::fabs(x2 - x1) < std::fabs(y2 - y1)) return fcmp5(x1 + (x2 - x1) / (y2 - y1) * (py - y1) - px) == 0;
    return fcmp5(y1 + (y2 - y1) / (x2 - x1) * (px - x1) - py) == 0;
}

} // namespace

std::vector<CQelCoord2D> cross_line0(const CQelCoord2D& a, const CQelCoord2D& b, const CQelCoord2D& c,
                                     const CQelCoord2D& d, int* parallel)
{
    if (parallel) *parallel = 0;
    std::vector<CQelCoord2D> out;
    const double abx = b.m_x - a.m_x, aby = b.m_y - a.m_y;
    const double acx = c.m_x - a.m_x, acy = c.m_y - a.m_y;
    const double cdx = d.m_x - c.m_x, cdy = d.m_y - c.m_y;
    auto markParallel = [&] {
        if (parallel) *parallel = 1;
        return out;
    };

    if (Small(cdx) && Small(cdy)) {
        // The second line is the point c.
        bool on;
        // A vertical a-b compares x, a horizontal one compares y, and otherwise the line's y at
        // c.x is compared with c.y.
        if (Small(abx))
            on = std::fabs(acx) <= 1e-5;
        else if (Small(aby))
            on = std::fabs(acy) <= 1e-5;
        else
            on = std::fabs(a.m_y + aby / abx * acx - c.m_y) <= 1e-5;
        if (on) out.push_back(c);
        return out;
    }
    if (Small(cdx)) {
        // Both lines vertical count as parallel, even when they coincide. Otherwise x is c.x and y
        // comes from a-b, so a = (0, 0), b = (2, 2), c = (1, 5) gives (1, 1).
        if (Small(abx)) return markParallel();
        out.emplace_back(c.m_x, Small(aby) ? a.m_y : a.m_y + aby / abx * acx);
        return out;
    }
    if (Small(cdy)) {
        if (Small(aby)) return markParallel();
        out.emplace_back(Small(abx) ? a.m_x : a.m_x + abx / aby * acy, c.m_y);
        return out;
    }
    if (Small(abx)) {
        // a-b is vertical: the point is a.x with c-d's y there, written with acx = c.x - a.x.
        out.emplace_back(a.m_x, c.m_y - cdy / cdx * acx);
        return out;
    }
    if (Small(aby)) {
        out.emplace_back(c.m_x - cdx / cdy * acy, a.m_y);
        return out;
    }
    // General case with both slopes finite; slopes closer than 1e-5 are treated as parallel.
    const double m2 = cdy / cdx, m1 = aby / abx;
    if (std::fabs(m2 - m1) < 1e-5) return markParallel();
    // Equates y = m1 (x - a.x) + a.y with y = m2 (x - c.x) + c.y.
    const double x = (c.m_y - m2 * c.m_x + m1 * a.m_x - a.m_y) / (m1 - m2);
    out.emplace_back(x, m1 * (x - a.m_x) + a.m_y);
    return out;
}

std::vector<CQelCoord2D> cross_line(const CQelCoord2D& a, const CQelCoord2D& b, const CQelCoord2D& c,
                                    const CQelCoord2D& d, int* parallel)
{
    auto out = cross_line0(a, b, c, d, parallel);
    // Keeps the point only when check_range puts it within both segments; the parallel flag stays
    // as cross_line0 set it.
    if (!out.empty() && !(check_range(a, b, out[0], 1e-5) && check_range(c, d, out[0], 1e-5))) out.clear();
    return out;
}

std::vector<CQelCoord2D> angle_line0(const CQelCoord2D& a, const CQelCoord2D& b, const CQelCoord2D& p, double alpha)
{
    return cross_line0(a, b, p, AlongAngle(p, alpha));
}

std::vector<CQelCoord2D> angle_line(const CQelCoord2D& a, const CQelCoord2D& b, const CQelCoord2D& p, double alpha)
{
    auto out = cross_line0(a, b, p, AlongAngle(p, alpha));
    if (out.empty()) return out;
    while (alpha < -kPi) alpha += 2 * kPi;
    while (alpha > kPi) alpha -= 2 * kPi;
    const CQelCoord2D& x = out[0];
    // The crossing must lie on the ray, judged by y alone: with alpha = 0 the ray points to +y,
    // and a crossing below p is dropped.
    bool behind = std::fabs(alpha) <= kPi / 2 ? x.m_y < p.m_y : x.m_y > p.m_y;
    if (behind || !check_range(a, b, x, 1e-5)) out.clear();
    return out;
}

std::vector<CQelCoord2D> cross_circleline(double r, const CQelCoord2D& C, const CQelCoord2D& l1,
                                          const CQelCoord2D& l2)
{
    std::vector<CQelCoord2D> out;
    const double ex = l1.m_x - C.m_x, ey = l1.m_y - C.m_y;
    const double dx = l2.m_x - l1.m_x, dy = l2.m_y - l1.m_y;
    // A near-vertical line is taken as x = l1.x, so the half chord is sqrt(r^2 - ex^2).
    if (Small(dx)) {
        double D = r * r - ex * ex;
        if (D < 0) return out;
        double s = std::sqrt(D);
        AddCirclePoints(out, CQelCoord2D(l1.m_x, C.m_y + s), CQelCoord2D(l2.m_x, C.m_y - s), s);
    } else if (Small(dy)) {
        double D = r * r - ey * ey;
        if (D < 0) return out;
        double s = std::sqrt(D);
        AddCirclePoints(out, CQelCoord2D(C.m_x + s, l1.m_y), CQelCoord2D(C.m_x - s, l2.m_y), s);
    } else {
        // Putting y = l1.y + m (x - l1.x) into the circle gives A x^2 - 2 B x + K = 0. For C = (0,
        // 0), r = 5 and the line through (0, 0) and (1, 1): A = 2, B = 0, K = -25, D = 50, so x =
        // ±3.54.
        const double m = dy / dx;
        const double k = m * l1.m_x - ey;
        const double A = 1 + m * m;
        const double B = C.m_x + m * m * l1.m_x - m * ey;
        const double K = k * k + C.m_x * C.m_x - r * r;
        double D = B * B - A * K;
        if (D < 0) return out;
        double s = std::sqrt(D);
        double xa = (B + s) / A, xb = (B - s) / A;
        AddCirclePoints(out, CQelCoord2D(xa, l1.m_y + m * (xa - l1.m_x)), CQelCoord2D(xb, l1.m_y + m * (xb - l1.m_x)),
                        s);
    }
    return out;
}

std::vector<CQelCoord2D> cross_circleline(const CQelCoord2D& P, const CQelCoord2D& C, const CQelCoord2D& l1,
                                          const CQelCoord2D& l2)
{
    return cross_circleline(length_2point(P, C), C, l1, l2);
}

std::vector<CQelCoord2D> cross_circle(const CQelCoord2D& P1, const CQelCoord2D& C1, const CQelCoord2D& P2,
                                      const CQelCoord2D& C2)
{
    std::vector<CQelCoord2D> out;
    const double r1 = length_2point(P1, C1), r2 = length_2point(P2, C2);
    const double Dx = C2.m_x - C1.m_x, Dy = C2.m_y - C1.m_y;
    const double Hx = (C1.m_x + C2.m_x) / 2, Hy = (C1.m_y + C2.m_y) / 2;
    const double g = r1 * r1 - r2 * r2;
    // Subtracting the circle equations gives the radical line, which is put into circle 1 to give
    // the same halved quadratic. For C1 = (0, 0), C2 = (0, 6), both r = 5: l = 0, a = 0, u = 3, K
    // = -16, B = 0, D = 16, giving (4, 3) and (-4, 3).
    if (std::fabs(Dy) >= 1e-5) {
        // Along the radical line y = l (Hx - x) + a' + Hy.
        const double l = Dx / Dy;
        const double a = g / Dy / 2;
        const double u = a + l * Hx + Dy / 2;
        const double K = u * u + C1.m_x * C1.m_x - r1 * r1;
        const double B = C1.m_x + l * (a + l * Hx) + Dx / 2;
        const double A = l * l + 1;
        double D = B * B - A * K;
        if (D < 0) return out;
        double s = std::sqrt(D);
        double xa = (B + s) / A, xb = (B - s) / A;
        AddCirclePoints(out, CQelCoord2D(xa, l * (Hx - xa) + a + Hy), CQelCoord2D(xb, l * (Hx - xb) + a + Hy), s);
    } else if (std::fabs(Dx) >= 1e-5) {
        // The centres are level, so the radical line is x = x0. C1 = (0, 0), C2 = (6, 0), both r =
        // 5, give x0 = 3 and the points (3, ±4).
        const double x0 = (g / Dx + C1.m_x + C2.m_x) / 2;
        double D = r1 * r1 - (x0 - C1.m_x) * (x0 - C1.m_x);
        if (D < 0) return out;
        double s = std::sqrt(D);
        AddCirclePoints(out, CQelCoord2D(x0, C1.m_y + s), CQelCoord2D(x0, C1.m_y - s), s);
    }
    // Concentric within 1e-5: no crossing.
    return out;
}

bool get_ArcRange(const CQelCoord2D& B, const CQelCoord2D& E, const CQelCoord2D& C, CQelCoord2D* lo,
                  CQelCoord2D* hi)
{
    // The radius comes from B; E is taken to be on the same circle.
    const double r = length_2point(B, C);
    auto angleOf = [&](const CQelCoord2D& p) {
        double t = std::atan2(p.m_y - C.m_y, p.m_x - C.m_x);
        return t < 0 ? t + 2 * kPi : t;
    };
    const double a1 = angleOf(B), a2 = angleOf(E);
    double xmin = std::min(B.m_x, E.m_x), xmax = std::max(B.m_x, E.m_x);
    double ymin = std::min(B.m_y, E.m_y), ymax = std::max(B.m_y, E.m_y);
    // g is the counter-clockwise sweep from B to E, in [0, 2pi).
    double g = a2 - a1;
    if (g < 0) g += 2 * kPi;
    // The shorter arc runs counter-clockwise from h to l.
    const double h = g > kPi ? a2 : a1;
    const double l = g > kPi ? a1 : a2;
    // wraps means the shorter arc crosses angle 0 (the +x axis), which sets xmax; passes tells
    // whether an angle lies strictly inside that arc.
    const bool wraps = l < h;
    auto passes = [&](double q) { return (h < q && (l > q || wraps)) || (h > q && l > q && wraps); };
    if (passes(kPi / 2)) ymax = C.m_y + r;
    if (passes(3 * kPi / 2)) ymin = C.m_y - r;
    if (wraps) xmax = C.m_x + r;
    if (passes(kPi)) xmin = C.m_x - r;
    if (lo) *lo = CQelCoord2D(xmin, ymin);
    if (hi) *hi = CQelCoord2D(xmax, ymax);
    // For C = (0, 0), B = (1, 0), E = (0, 1): g = pi / 2, no axis angle lies inside, the box is
    // (0, 0)-(1, 1), and the result is true.
    return g <= kPi;
}

std::vector<CQelCoord2D> arc_line(const CQelCoord2D& B, const CQelCoord2D& E, const CQelCoord2D& C,
                                  const CQelCoord2D& p, double alpha)
{
    // Unlike angle_line, points on either side of p are kept; only the arc decides.
    auto out = cross_circleline(B, C, p, AlongAngle(p, alpha));
    ArcSpan arc(B, E, C);
    KeepOnly(out, [&](const CQelCoord2D& x) { return arc.Holds(x); });
    return out;
}

std::vector<CQelCoord2D> cross_arcline(const CQelCoord2D& B, const CQelCoord2D& E, const CQelCoord2D& C,
                                       const CQelCoord2D& l1, const CQelCoord2D& l2)
{
    auto out = cross_circleline(B, C, l1, l2);
    ArcSpan arc(B, E, C);
    // Each point must lie on the segment l1-l2 as well as on the arc.
    KeepOnly(out, [&](const CQelCoord2D& x) { return check_range(l1, l2, x, 1e-5) && arc.Holds(x); });
    return out;
}

std::vector<CQelCoord2D> cross_arc(const CQelCoord2D& B1, const CQelCoord2D& E1, const CQelCoord2D& C1,
                                   const CQelCoord2D& B2, const CQelCoord2D& E2, const CQelCoord2D& C2)
{
    auto out = cross_circle(B1, C1, B2, C2);
    ArcSpan first(B1, E1, C1), second(B2, E2, C2);
    KeepOnly(out, [&](const CQelCoord2D& x) { return first.Holds(x) && second.Holds(x); });
    return out;
}

bool calc_cross_cline(int t1, const CQelCoord2D& p1, const CQelCoord2D& p2, const CQelCoord2D& p3, int t2,
                      const CQelCoord2D& q1, const CQelCoord2D& q2, const CQelCoord2D& q3, CQelCoord2D* out)
{
    // Type codes of 11 and above are passed on as arcs given by start, end and centre; smaller
    // codes are treated as segments.
    const bool arc1 = t1 >= 11, arc2 = t2 >= 11;
    std::vector<CQelCoord2D> v;
    if (arc1 && arc2) {
        v = cross_arc(p1, p2, p3, q1, q2, q3);
        if (v.size() == 2) v.clear(); // two crossing arcs report none
    } else if (arc1) {
        v = cross_arcline(p1, p2, p3, q1, q2);
        // Only the first crossing is tested: when arc_radian1 from p1 to it about p3 exceeds pi,
        // none is reported.
        if (!v.empty() && arc_radian1(p1, v[0], p3) > kPi) v.clear();
    } else if (arc2) {
        v = cross_arcline(q1, q2, q3, p1, p2);
        if (!v.empty() && arc_radian1(q1, v[0], q3) > kPi) v.clear();
    } else {
        v = cross_line(p1, p2, q1, q2);
    }
    // This runs after every branch: when the second element is an arc whose arc_radian1 from q1 to
    // q2 exceeds pi, nothing is reported.
    if (!v.empty() && arc2 && arc_radian1(q1, q2, q3) > kPi) v.clear();
    if (!v.empty() && out) *out = v[0];
    return !v.empty();
}

int XCross3(const CQelCoord2D& p, const CQelCoord2D& a, const CQelCoord2D& b, int& side, double tol)
{
    // Uses y alone. It returns 0 for an edge level within tol. Otherwise it returns -1 when p is
    // level with a, 1 when p lies strictly between a and b, -2 when p is level with b, and 0 in
    // any other case. With a.y = 0, b.y = 4: p.y = 2 gives 1, p.y = 4 gives -2, and p.y = 5 gives
    // 0.
    side = SignOf(b.m_y - a.m_y, tol);
    if (side == 0) return 0;
    const int s = SignOf(p.m_y - a.m_y, tol);
    if (s == 0) return -1;
    if (s != side) return 0;
    int t = SignOf(p.m_y - b.m_y, tol);
    if (s < 0) t = -t;
    if (t < 0) return 1;
    if (t == 0) return -2;
    return 0;
}

int CalCrossPoint(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                  double* x, double* y)
{
    const LineCrossing<double> lc{x1, y1, x2, y2, x3, y3, x4, y4};
    const double den = lc.Den();
    // Exactly parallel or degenerate input zeroes the outputs.
    if (den == 0) {
        *x = 0;
        *y = 0;
        return 0;
    }
    // A non-zero den keeps p1 and p2 apart, so OnLineThrough never divides by 0.
    if (OnLineThrough(x1, y1, x2, y2, x3, y3)) {
        *x = x3;
        *y = y3;
        // An end of p3-p4 lying on line p1-p2 is answered as itself, p3 (2) tested before p4 (4).
        return 2;
    }
    if (OnLineThrough(x1, y1, x2, y2, x4, y4)) {
        *x = x4;
        *y = y4;
        return 4;
    }
    lc.Solve(den, x, y);
    // Only the extent of p3-p4 is checked, on its dominant axis: 1 strictly inside, 2 or 4 at an
    // end, 0 outside. For p3 = (0, 0), p4 = (4, 0), a crossing at x = 2 gives 1.
    const bool alongY = std::fabs(x3 - x4) < std::fabs(y3 - y4);
    const double c = alongY ? *y : *x;
    const double c3 = alongY ? y3 : x3;
    const double c4 = alongY ? y4 : x4;
    if ((fcmp5(c - c3) > 0 && fcmp5(c4 - c) > 0) || (fcmp5(c3 - c) > 0 && fcmp5(c - c4) > 0)) return 1;
    if (fcmp5(c - c3) == 0) return 2;
    if (fcmp5(c - c4) == 0) return 4;
    return 0;
}

int CalCrossPoint2(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4, float* x,
                   float* y)
{
    const LineCrossing<float> lc{x1, y1, x2, y2, x3, y3, x4, y4};
    const float den = lc.Den();
    // Float crossing of the infinite lines, with no tolerance and no range check.
    if (den == 0) return 0;
    lc.Solve(den, x, y);
    return 1;
}

int CalCrossPoint4(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4, float* x,
                   float* y)
{
    if (!CalCrossPoint2(x1, y1, x2, y2, x3, y3, x4, y4, x, y)) return 0;
    const double px = *x, py = *y;
    return CheckOnLine(double(x1), double(y1), double(x2), double(y2), px, py) &&
                   CheckOnLine(double(x3), double(y3), double(x4), double(y4), px, py)
               ? 1
               : 0;
}

bool CalCrossPoint4(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                    double* x, double* y)
{
    const LineCrossing<double> lc{x1, y1, x2, y2, x3, y3, x4, y4};
    const double den = lc.Den();
    if (den == 0) return false;
    lc.Solve(den, x, y);
    // True only when CheckOnLine puts the crossing on both segments; the outputs are written
    // either way.
    return CheckOnLine(x1, y1, x2, y2, *x, *y) && CheckOnLine(x3, y3, x4, y4, *x, *y);
}

int CalCrossPoint5(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4, float* x,
                   float* y)
{
    if (!CalCrossPoint2(x1, y1, x2, y2, x3, y3, x4, y4, x, y)) return 0;
    return CheckOnLine2(x1, y1, x2, y2, *x, *y) && CheckOnLine2(x3, y3, x4, y4, *x, *y) ? 1 : 0;
}

int CalCrossPoint10(const XY_FPAIR* p1, const XY_FPAIR* p2, const XY_FPAIR* p3, const XY_FPAIR* p4, XY_FPAIR* out)
{
    return CalCrossPoint2(p1->x, p1->y, p2->x, p2->y, p3->x, p3->y, p4->x, p4->y, &out->x, &out->y);
}

bool CalCrossPoint10(CQelCoord2D p1, CQelCoord2D p2, CQelCoord2D p3, CQelCoord2D p4, CQelCoord2D* out)
{
    const LineCrossing<double> lc{p1.m_x, p1.m_y, p2.m_x, p2.m_y, p3.m_x, p3.m_y, p4.m_x, p4.m_y};
    const double den = lc.Den();
    // Unlike the float version, a den within ____fcmp's tolerance of zero is refused; out may be
    // null.
    if (____fcmp(den) == 0) return false;
    double x, y;
    lc.Solve(den, &x, &y);
    if (out) *out = CQelCoord2D(x, y);
    return true;
}
