/*
 * Point-on-segment tests for float, double and the coordinate types. The span tests choose the
 * segment's dominant axis with DominantAxis and then compare only that coordinate, closed through
 * WithinClosed or open in CheckOnLine2, some of them within 1e-5. CheckOnLine4 and CheckOnLine10
 * also measure how far the point lies from the line, and CheckOnLine5 compares the point with the
 * two ends only.
 */
#include "library/geometry/chkonline.hpp"

#include <cmath>

namespace {

// The coordinates a span test compares: the point's and the two ends' on the
// segment's dominant axis. The differences stay in the form's own precision.
template <class T>
struct AxisSpan {
    // c is the point's coordinate and e1, e2 are the first and second end's coordinates, all on
    // the same axis; onX records which axis that is.
    T c, e1, e2;
    bool onX;
};

template <class T>
AxisSpan<T> DominantAxis(T x1, T y1, T x2, T y2, T px, T py)
{
    T dx = x2 - x1;
    T dy = y2 - y1;
    // Ties go to x, so a point segment is judged on x with e1 equal to e2. For (0,0)-(3,4), |dx| 3
    // is below |dy| 4, so y is compared and c is py.
    if (std::fabs(static_cast<double>(dx)) >= std::fabs(static_cast<double>(dy))) return {px, x1, x2, true};
    return {py, y1, y2, false};
}

template <class T>
bool WithinClosed(const AxisSpan<T>& s)
{
    // Accepts the ends in either order.
    return (s.e2 <= s.c && s.c <= s.e1) || (s.e1 <= s.c && s.c <= s.e2);
}

bool NearPoint(const PNT3D* a, const PNT3D* p)
{
    float dx = a->x - p->x;
    float dy = a->y - p->y;
    // The test is a square box, not a circle: each axis may differ by up to 0.001.
    return dx >= -0.001 && dx <= 0.001 && dy >= -0.001 && dy <= 0.001;
}

} // namespace

bool CheckOnLine(double x1, double y1, double x2, double y2, double px, double py)
{
    return WithinClosed(DominantAxis(x1, y1, x2, y2, px, py));
}

int CheckOnLine(float x1, float y1, float x2, float y2, float px, float py)
{
    return WithinClosed(DominantAxis(x1, y1, x2, y2, px, py)) ? 1 : 0;
}

int CheckOnLine2(float x1, float y1, float x2, float y2, float px, float py)
{
    auto s = DominantAxis(x1, y1, x2, y2, px, py);
    return ((s.e2 < s.c && s.c < s.e1) || (s.e1 < s.c && s.c < s.e2)) ? 1 : 0;
}

int CheckOnLine3(float v, float a, float b)
{
    return ((a <= v && v <= b) || (b <= v && v <= a)) ? 1 : 0;
}

int CheckOnLine4(float x1, float y1, float x2, float y2, float px, float py)
{
    float dx = x2 - x1;
    float dy = y2 - y1;
    float len = static_cast<float>(std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy));
    // The ends are checked first, each axis within 1e-5, so a point segment still passes at its
    // own end.
    if ((fcmp5(x1 - px) == 0 && fcmp5(y1 - py) == 0) || (fcmp5(x2 - px) == 0 && fcmp5(y2 - py) == 0)) return 1;
    if (len == 0.0f) return 0; // a point segment holds only its end
    // t is the distance from (x1,y1) along the segment and h the signed distance across it. For
    // (0,0)-(4,0), p (5,0) gives t 5 above len 4 and is rejected; p (2,3) gives h 3 and is
    // rejected.
    float t = ((px - x1) * dx + (py - y1) * dy) / len;
    float h = (-(px - x1) * dy + (py - y1) * dx) / len;
    if (fcmp5(h) != 0) return 0;
    if (fcmp5(t) < 0) return 0;
    if (fcmp5(t - len) > 0) return 0;
    return 1;
}

int CheckOnLine5(const PNT3D* A, const PNT3D* B, const PNT3D* P)
{
    if (NearPoint(A, P)) return 1;
    // A is tested first, so a P near both ends returns 1.
    if (NearPoint(B, P)) return 2;
    return 0;
}

bool CheckOnLine6(const CQelCoord2D& a, const CQelCoord2D& b, const CQelCoord2D& p)
{
    auto s = DominantAxis(a.m_x, a.m_y, b.m_x, b.m_y, p.m_x, p.m_y);
    // A point up to 1e-5 beyond either end still passes.
    return (fcmp5(s.e1 - s.c) <= 0 && fcmp5(s.c - s.e2) <= 0) || (fcmp5(s.e2 - s.c) <= 0 && fcmp5(s.c - s.e1) <= 0);
}

bool CheckOnLine7(const CQelCoord3D& a, const CQelCoord3D& b, CQelCoord3D& p)
{
    auto s = DominantAxis(a.m_x, a.m_y, b.m_x, b.m_y, p.m_x, p.m_y);
    // Ends that coincide in plan give no slope: the point takes a's height.
    p.m_z = s.e2 == s.e1 ? a.m_z : a.m_z + (b.m_z - a.m_z) * (s.c - s.e1) / (s.e2 - s.e1);
    return (fcmp5(s.e1 - s.c) < 0 && fcmp5(s.c - s.e2) < 0) || (fcmp5(s.e2 - s.c) < 0 && fcmp5(s.c - s.e1) < 0);
}

int CheckOnLine10(const PNT3D* A, const PNT3D* B, const PNT3D* P)
{
    auto s = DominantAxis(A->x, A->y, B->x, B->y, P->x, P->y);
    if (!WithinClosed(s)) return 0;
    if (s.e2 == s.e1) return 0; // ends coincide: no line to measure from
    // g is the gap on the minor axis between the line at P's major coordinate and P itself. For A
    // (0,0), B (4,2) and P (2,1.001), g is 2/4·2 − 1.001 = −0.001, which lies within the
    // tolerance.
    float g = s.onX ? (P->x - A->x) / (B->x - A->x) * (B->y - A->y) + A->y - P->y
                    : (P->y - A->y) / (B->y - A->y) * (B->x - A->x) + A->x - P->x;
    double gd = g;
    return (gd >= -0.0015 && gd <= 0.0015) ? 1 : 0;
}
