/*
 * Stand-alone plan and space geometry: splitting a point list by a line using only its end points,
 * quadratic roots, a rotated box placed against a circle, planes through three points and the line
 * where two planes meet. SetCPlane stores a cutting line in file-level variables that CPlane
 * reads, so SetCPlane must run first. CXYtemp2 stretches a segment 5 units at each end and uses
 * the stretched end to move one end of a 3D segment.
 */
#include "library/geometry/Vctfile.hpp"

#include "library/core/QelAssert.hpp"
#include "library/geometry/QelCommon.hpp"

#include <cmath>

namespace {

// The stored cutting line: x * CPDY - y * CPDX + CP1 = 0.
double CPXA = 0, CPYA = 0, CPXB = 0, CPYB = 0, CPDX = 0, CPDY = 0, CP1 = 0;

// Signed distance of p from the line through o with direction (cos, sin),
// positive to the left, and its place along that line.
struct LineFrame {
    // o is held by reference, so a frame must not outlive the point it was built from.
    const CQelCoord2D& o;
    double cos, sin;
    double Along(const CQelCoord2D& p) const { return (p.m_x - o.m_x) * cos + (p.m_y - o.m_y) * sin; }
    double Across(const CQelCoord2D& p) const { return -(p.m_x - o.m_x) * sin + (p.m_y - o.m_y) * cos; }
};

} // namespace

bool DivideLine(std::vector<CQelCoord2D> pts, const CQelCoord2D& o, double cos, double sin,
                std::vector<CQelCoord2D>* left, std::vector<CQelCoord2D>* right)
{
    // An empty list returns before the outputs are cleared, so they keep their old contents.
    if (pts.empty()) return false;
    if (left) left->clear();
    if (right) right->clear();
    const LineFrame frame{o, cos, sin};
    // The ends are copied because pts may be moved into an output below.
    const CQelCoord2D F = pts.front(), L = pts.back();
    const double wF = frame.Across(F), wL = frame.Across(L);
    const double uF = frame.Along(F), uL = frame.Along(L);
    if (wF == wL) return false;
    // A zero distance counts for either side and the left test runs first, so wF = 0, wL = 2 sends
    // the whole list left.
    if (wF >= 0 && wL >= 0) {
        if (left) *left = std::move(pts);
        return true;
    }
    if (wF <= 0 && wL <= 0) {
        if (right) *right = std::move(pts);
        return true;
    }
    // The along-line place where the distance is 0, by linear interpolation: wF = -1, wL = 3, uF =
    // 0, uL = 4 gives u = 0 + 4 / 4 * 1 = 1.
    const double u = uF + (uL - uF) / (wL - wF) * (0 - wF);
    const CQelCoord2D X(o.m_x + u * cos, o.m_y + u * sin);
    // The pieces go by the heights of the ends, not by their sides.
    std::vector<CQelCoord2D>* first = F.m_y > L.m_y ? left : right;
    std::vector<CQelCoord2D>* second = F.m_y > L.m_y ? right : left;
    if (first) *first = {F, X};
    if (second) *second = {X, L};
    return true;
}

double CalcSub1(double a, double b, double c)
{
    QEL_ASSERT(b * b >= 4.0 * a * c);
    // Example: a = 1, b = -3, c = 2 gives (3 + 1) / 2 = 2 here and 1 from CalcSub2.
    return (-b + std::sqrt(b * b - 4 * a * c)) / 2 / a;
}

double CalcSub2(double a, double b, double c)
{
    QEL_ASSERT(b * b >= 4.0 * a * c);
    return (-b - std::sqrt(b * b - 4 * a * c)) / 2 / a;
}

CQelCoord2D CalcCantactCoordRectAndCircle(double r, double cos, double sin, double A, double B)
{
    // Corners of the box about its centre, then rotated into a frame whose X runs along (cos, sin)
    // and whose Y runs across it.
    const double cx[4] = {-A, A, A, -A};
    const double cy[4] = {-B, -B, B, B};
    double X[4], Y[4];
    for (int i = 0; i < 4; ++i) {
        X[i] = cx[i] * cos + cy[i] * sin;
        Y[i] = -cx[i] * sin + cy[i] * cos;
    }
    bool found = false;
    double xmin = 0;
    for (int k = 0; k < 4; ++k) {
        const int j = (k + 3) % 4, i = k; // edges 3->0, 0->1, 1->2, 2->3
        // The edge j-i straddles Y = 0, the line of centres, with one end allowed to lie on it.
        const bool meets = (Y[j] <= 0 && 0 < Y[i]) || (Y[j] < 0 && 0 <= Y[i]) || (Y[i] < 0 && 0 <= Y[j]) ||
                           (Y[i] <= 0 && 0 < Y[j]);
        if (!meets) continue;
        const double xc = X[j] + (X[i] - X[j]) / (Y[i] - Y[j]) * (0 - Y[j]);
        // The centre goes to r - xmin, so the outline point facing the circle lands at distance r.
        // With cos = 1, sin = 0, A = 2, B = 1, the crossings are -2 and 2, so the centre is (r +
        // 2, 0).
        if (!found || xc < xmin) xmin = xc;
        found = true;
    }
    if (!found) return CQelCoord2D(0, 0);
    return CQelCoord2D((r - xmin) * cos, (r - xmin) * sin);
}

bool V3SetPlane(const CQelCoord3D* p, double* a, double* b, double* c, double* d)
{
    const double ux = p[1].m_x - p[0].m_x, uy = p[1].m_y - p[0].m_y, uz = p[1].m_z - p[0].m_z;
    const double vx = p[2].m_x - p[0].m_x, vy = p[2].m_y - p[0].m_y, vz = p[2].m_z - p[0].m_z;
    const double nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
    const double n2 = nx * nx + ny * ny + nz * nz;
    if (!(n2 > 0)) {
        *a = *b = *c = *d = 0;
        return false;
    }
    const double n = std::sqrt(n2);
    *a = nx / n;
    *b = ny / n;
    *c = nz / n;
    *d = -(p[1].m_x * nx + p[1].m_y * ny + p[1].m_z * nz) / n;
    return true;
}

bool CalcCrossCoord(double a, double b, double c, double d, double e, double f, double* x, double* y)
{
    const double det = d * a - b * c;
    if (____fcmp(det) == 0) return false;
    *x = (f * b - e * d) / det;
    *y = (e * c - f * a) / det;
    return true;
}

bool LineEquatinFromPlanes(double a1, double b1, double c1, double d1, double a2, double b2, double c2, double d2,
                           CQelCoord3D* begC, CQelCoord3D* endC)
{
    // Direction of the meeting line, the cross product of the two normals, scaled by 100 for the
    // second point.
    const double Dx = 100 * (b1 * c2 - b2 * c1);
    const double Dy = 100 * (c1 * a2 - c2 * a1);
    const double Dz = 100 * (a1 * b2 - a2 * b1);
    double s, t;
    // A point on the line is sought with z = 0, then x = 0, then y = 0, taking the first whose 2x2
    // system is solvable.
    if (CalcCrossCoord(a1, b1, a2, b2, d1, d2, &s, &t)) {
        *begC = CQelCoord3D(s, t, 0);
    } else if (CalcCrossCoord(b1, c1, b2, c2, d1, d2, &s, &t)) {
        *begC = CQelCoord3D(0, s, t);
    } else if (CalcCrossCoord(a1, c1, a2, c2, d1, d2, &s, &t)) {
        *begC = CQelCoord3D(s, 0, t);
    } else {
        return false; // parallel planes
    }
    *endC = CQelCoord3D(begC->m_x + Dx, begC->m_y + Dy, begC->m_z + Dz);
    QEL_ASSERT(____fcmp(a1 * begC ->m_x + b1 * begC ->m_y + c1 * begC ->m_z + d1) == 0);
    QEL_ASSERT(____fcmp(a2 * begC ->m_x + b2 * begC ->m_y + c2 * begC ->m_z + d2) == 0);
    QEL_ASSERT(____fcmp(a1 * endC ->m_x + b1 * endC ->m_y + c1 * endC ->m_z + d1) == 0);
    QEL_ASSERT(____fcmp(a2 * endC ->m_x + b2 * endC ->m_y + c2 * endC ->m_z + d2) == 0);
    return true;
}

void SetCPlane(double xa, double ya, double xb, double yb)
{
    CPXA = xa;
    CPYA = ya;
    CPXB = xb;
    CPYB = yb;
    CPDX = xb - xa;
    CPDY = yb - ya;
    // Chosen so that x * CPDY - y * CPDX + CP1 is 0 at both (xa, ya) and (xb, yb).
    CP1 = ya * xb - xa * yb;
}

int CPlane(double x1, double y1, double x2, double y2, double* x, double* y)
{
    const double dx = x2 - x1, dy = y2 - y1;
    const double e = dy * CPDX - dx * CPDY;
    if (std::fabs(e) < 1e-5) {
        *x = x1;
        *y = y1;
        return 0;
    }
    const double f = y1 * x2 - x1 * y2;
    *x = (dx * CP1 - CPDX * f) / e;
    *y = (dy * CP1 - CPDY * f) / e;
    return 1;
}

void CXYtemp2::point_of_line1()
{
    double cos, sin;
    CalcCosSin(m_Beg, m_End, &cos, &sin, nullptr);
    m_Beg.m_x -= 5 * cos;
    m_Beg.m_y -= 5 * sin;
    m_End.m_x += 5 * cos;
    m_End.m_y += 5 * sin;
}

void CXYtemp2::SetEndPos(const CQelCoord3D& beg, CQelCoord3D& end, const CQelCoord2D& p)
{
    m_Beg = CQelCoord2D(beg.m_x, beg.m_y);
    m_End = p;
    point_of_line1();
    double cos, sin;
    CalcCosSin(beg, end, &cos, &sin, nullptr);
    // A positive projection on beg->end means the stretched end lies ahead of beg.
    if ((m_End.m_x - beg.m_x) * cos + (m_End.m_y - beg.m_y) * sin > 0) end = CQelCoord3D(m_End.m_x, m_End.m_y, 0);
}

void CXYtemp2::SetBegPos(CQelCoord3D& beg, const CQelCoord3D& end, const CQelCoord2D& p)
{
    m_Beg = p;
    m_End = CQelCoord2D(end.m_x, end.m_y);
    point_of_line1();
    double cos, sin, len;
    CalcCosSin(beg, end, &cos, &sin, &len);
    if (len > (m_Beg.m_x - beg.m_x) * cos + (m_Beg.m_y - beg.m_y) * sin) beg = CQelCoord3D(m_Beg.m_x, m_Beg.m_y, 0);
}
