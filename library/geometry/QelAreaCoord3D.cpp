/*
 * Keeps a closed outline of 3D points together with the plane a*x + b*y + c*z + d = 0 it lies in,
 * and edits, merges, triangulates and maps that outline. CalcPlaneEquation derives the
 * coefficients from the points. The methods that place points from x and y, measure against the
 * plane, compare planes, merge or build transforms read the stored coefficients, so it has to run
 * again after the points change. Triangulate splits the outline into apex triangles and keeps the
 * parts still to split on an explicit stack. The array type sums cached areas and compares lists
 * of outlines.
 */
#include "library/geometry/QelAreaCoord3D.hpp"

#include <cfloat>
#include <cstdio>
#include <utility>
#include <vector>

#include "library/core/QelAssert.hpp"
#include "library/geometry/Affine.hpp"
#include "library/geometry/QelTriangulator.hpp"

int CQelAreaCoord3D::GetSize() const { return static_cast<int>(size()); }

bool CQelAreaCoord3D::IsClosed() const { return true; }

CQelCoord3D CQelAreaCoord3D::GetCoord3D(int Index) const
{
    QEL_ASSERT(size() > 0);
    return at(static_cast<size_t>(GetNextNo(Index)));
}

CQelCoord3D CQelAreaCoord3D::GetFrontCoord3D() const
{
    QEL_ASSERT(size() > 0);
    return at(0);
}

CQelCoord3D CQelAreaCoord3D::GetBackCoord3D() const
{
    QEL_ASSERT(size() > 0);
    return at(size() - 1);
}

void CQelAreaCoord3D::Append(CQelCoord3D pt) { push_back(pt); }

void CQelAreaCoord3D::Clear() { clear(); }

void CQelAreaCoord3D::InsertPoint(int Index, CQelCoord3D pt)
{
    // The point goes after Index: the slot is Index + 1 clamped to [0, size], so -1 puts it first
    // and any Index at or past the end appends it. The given z is replaced by the plane's height
    // at (x, y). That height is DBL_MAX while c is zero, including a plane that was never
    // computed.
    const int pos = std::clamp(Index + 1, 0, static_cast<int>(size()));
    insert(begin() + pos, CQelCoord3D(pt.m_x, pt.m_y, Check_CalcZ(pt.m_x, pt.m_y, a, b, c, d)));
}

void CQelAreaCoord3D::MovePoint(int Index, CQelCoord3D pt)
{
    CQelCoord3D& v = at(static_cast<size_t>(Index));
    v = CQelCoord3D(pt.m_x, pt.m_y, Check_CalcZ(pt.m_x, pt.m_y, a, b, c, d));
}

// Sets z alone and leaves a, b, c, d as they are, so the point can sit off the stored plane until
// CalcPlaneEquation runs again.
void CQelAreaCoord3D::MoveZ(int Index, double z) { at(static_cast<size_t>(Index)).m_z = z; }

void CQelAreaCoord3D::MoveBlock(CQelCoord2D to, CQelCoord3D from) { QelMoveBlock(*this, to, from); }

void CQelAreaCoord3D::DeletePoint(int Index)
{
    // An index outside the outline is ignored rather than rejected.
    if (Index < 0 || Index >= static_cast<int>(size())) return;
    erase(begin() + Index);
}

void CQelAreaCoord3D::SwapCoord(int Index1, int Index2)
{
    std::swap(at(static_cast<size_t>(Index1)), at(static_cast<size_t>(Index2)));
}

bool CQelAreaCoord3D::CalcPlaneEquation()
{
    a = b = c = d = 0.0;
    // Fewer than three points leave the plane all zero yet report success.
    if (size() < 3) return true;
    // Newell's method: each edge prev->cur adds to the normal, starting with the closing edge from
    // the last point to the first. For the square (0,0),(1,0),(1,1),(0,1) at z 0, only the edge
    // (1,1)->(0,1) adds, (1 - 0) * (1 + 1) = 2, so c = 2 and, after scaling, +1 for a
    // counter-clockwise plan outline.
    const CQelCoord3D* prev = &back();
    for (const CQelCoord3D& cur : *this) {
        a += (prev->m_y - cur.m_y) * (prev->m_z + cur.m_z);
        b += (prev->m_z - cur.m_z) * (prev->m_x + cur.m_x);
        c += (prev->m_x - cur.m_x) * (prev->m_y + cur.m_y);
        prev = &cur;
    }
    const double len = std::sqrt(a * a + b * b + c * c);
    // A zero normal means the outline encloses no net area, for example collinear points; the
    // plane is zeroed and the call fails.
    if (len == 0.0) {
        a = b = c = d = 0.0;
        return false;
    }
    a /= len;
    b /= len;
    c /= len;
    const CQelCoord3D& last = back();
    d = -(a * last.m_x + b * last.m_y + c * last.m_z);
    return true;
}

bool CQelAreaCoord3D::GetPlaneEquation() { return CalcPlaneEquation(); }

CQelVector3D CQelAreaCoord3D::GetVector() const { return CQelVector3D(a, b, c); }

double CQelAreaCoord3D::GetDistance(const CQelCoord3D& p) const { return a * p.m_x + b * p.m_y + c * p.m_z + d; }

double CQelAreaCoord3D::CalcZ(const CQelCoord2D& p) const { return Check_CalcZ(p.m_x, p.m_y, a, b, c, d); }

double CQelAreaCoord3D::Check_CalcZ(double x, double y, double a, double b, double c, double d)
{
    // A vertical plane has no single height at (x, y), so DBL_MAX serves as the marker.
    if (c == 0.0) return DBL_MAX;
    return (-d - a * x - b * y) / c;
}

bool CQelAreaCoord3D::IsSamePlane(const CQelAreaCoord3D& o) const
{
    // Absolute tolerance of 1e-6 per coefficient. An outline in the opposite order has a reversed
    // normal and does not match.
    return std::fabs(a - o.a) <= 1e-6 && std::fabs(b - o.b) <= 1e-6 && std::fabs(c - o.c) <= 1e-6
        && std::fabs(d - o.d) <= 1e-6;
}

void CQelAreaCoord3D::MoveLine(int i, CQelCoord3D p)
{
    CQelCoord3D& p1 = at(static_cast<size_t>(i));
    CQelCoord3D& p2 = at(static_cast<size_t>(GetNextNo(i + 1)));
    CQelCoord2D q1 = Plan(p1), q2 = Plan(p2), through = Plan(p);
    CalcMoveLine(q1, q2, through);
    p1 = CQelCoord3D(q1.m_x, q1.m_y, CalcZ(q1));
    p2 = CQelCoord3D(q2.m_x, q2.m_y, CalcZ(q2));
}

bool CQelAreaCoord3D::Merge(const CQelAreaCoord3D& other)
{
    // Joins other onto this outline along a chain of shared points, walked forward here and
    // backward in other, the way two neighbouring outlines with the same turning direction meet.
    if (!IsSamePlane(other)) return false;
    const int n = static_cast<int>(size());
    const int m = static_cast<int>(other.size());
    // A shared chain runs at most over every point once; polygons that
    // coincide completely would otherwise walk forever.
    const int bound = std::min(n, m);
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < m; ++j) {
            int k = i, mm = j, count = 0;
            while (count < bound && (*this)[k] == other[mm]) {
                k = (k + 1) % n;
                mm = (mm - 1 + m) % m;
                ++count;
            }
            if (count >= bound && bound > 0) return false;
            if (count < 2) continue;
            // k and mm stopped one past the last match; stepping back makes this[k] == other[mm]
            // the far end of the chain.
            k = (k - 1 + n) % n;
            mm = (mm + 1) % m;
            // This runs from the far end round to just before i, then other from j round to just
            // before mm, so the chain's inner points drop out and its ends stay once. For
            // (0,0),(1,0),(1,1),(0,1) and (1,0),(2,0),(2,1),(1,1), the match at i 1, j 0 gives
            // count 2, k 2 and mm 3, so the result is (1,1),(0,1),(0,0),(1,0),(2,0),(2,1).
            std::vector<CQelCoord3D> result;
            for (int t = k; t != i; t = (t + 1) % n) result.push_back((*this)[t]);
            for (int t = j; t != mm; t = (t + 1) % m) result.push_back(other[t]);
            assign(result.begin(), result.end());
            m_Area = m_MinX = m_MaxX = m_MinY = m_MaxY = 0.0;
            return true;
        }
    }
    return false;
}

namespace {

CQelCoord2D PlanOf(const CQelCoord3D& v) { return CQelCoord2D(v.m_x, v.m_y); }

} // namespace

// The apex step, its remainders cut the same way; they wait on a stack (the
// first remainder on top) instead of in a recursion as deep as the outline.
bool CQelAreaCoord3D::Triangulate(CQelAreaCoord3DArray& out) const
{
    struct Part {
        std::vector<int> at;
        bool cut;
    };
    std::vector<Part> pending(1);
    for (int i = 0; i < static_cast<int>(size()); ++i) pending[0].at.push_back(i);
    pending[0].cut = true;
    while (!pending.empty()) {
        const Part part = std::move(pending.back());
        pending.pop_back();
        const std::vector<int>& at = part.at;
        const int n = static_cast<int>(at.size());
        const auto vertex = [&](int i) -> const CQelCoord3D& { return (*this)[static_cast<size_t>(at[static_cast<size_t>(i)])]; };
        if (!part.cut) {
            // A three-point remainder is appended as it stands.
            CQelAreaCoord3D piece;
            for (int i = 0; i < n; ++i) piece.push_back(vertex(i));
            out.push_back(piece);
            continue;
        }
        if (n < 3) return false;
        double bestS = DBL_MAX, bestT = DBL_MAX;
        int best = -1;
        // Vertex 0 -> vertex 1 is the base. A later apex replaces the current one only if it is no
        // farther in plan from both base ends and TriangleArea is positive for it, so a candidate
        // nearer one end but farther from the other is passed over.
        for (int m = 2; m < n; ++m) {
            const double s = length_2point(PlanOf(vertex(m)), PlanOf(vertex(0)));
            const double t = length_2point(PlanOf(vertex(m)), PlanOf(vertex(1)));
            if (s <= bestS && t <= bestT && qel_triangulate::TriangleArea(vertex(0), vertex(1), vertex(m)) > 0) {
                bestS = s;
                bestT = t;
                best = m;
            }
        }
        // With no apex of positive area the call fails, and triangles already appended stay in
        // out.
        if (best < 0) return false;
        CQelAreaCoord3D apex;
        apex.push_back(vertex(0));
        apex.push_back(vertex(1));
        apex.push_back(vertex(best));
        out.push_back(apex);
        Part r1, r2;
        // Split at the apex: r1 runs from vertex 1 to the apex, r2 from the apex round to vertex
        // 0. With six points and apex 3, r1 is 1,2,3 (kept as it is) and r2 is 3,4,5,0 (cut
        // again). An apex at 2 or at n-1 leaves a two-index remainder, which is dropped.
        r1.at.assign(at.begin() + 1, at.begin() + best + 1);
        r2.at.assign(at.begin() + best, at.end());
        r2.at.push_back(at[0]);
        r1.cut = r1.at.size() > 3;
        r2.cut = r2.at.size() > 3;
        if (r2.at.size() >= 3) pending.push_back(std::move(r2));
        if (r1.at.size() >= 3) pending.push_back(std::move(r1));
    }
    return true;
}

void CQelAreaCoord3D::GetAffine(CAffine3D* toLocal, CAffine3D* toWorld) const
{
    toLocal->Init();
    toWorld->Init();
    if (size() < 3) return;
    // theta is the plan bearing of the stored normal and phi its tilt from +z; with the plane
    // never computed they are 0 and pi/2.
    const double theta = (a != 0.0 || b != 0.0) ? std::atan2(b, a) : 0.0;
    const double phi = std::acos(c);
    const CQelCoord3D& p0 = front();
    // toLocal moves the first point to the origin and then turns and tilts; toWorld applies the
    // opposite tilt, turn and shift in reverse order.
    toLocal->Trans(-p0.m_x, -p0.m_y, -p0.m_z);
    toLocal->RotateZ(-theta);
    toLocal->RotateY2(-phi);
    toWorld->RotateY2(phi);
    toWorld->RotateZ(theta);
    toWorld->Trans(p0.m_x, p0.m_y, p0.m_z);
}

double CQelAreaCoord3DArray::GetArea() const
{
    double sum = 0.0;
    // Only cached m_Area values are summed, so an outline whose cache is zero, as after Merge,
    // adds nothing.
    for (const CQelAreaCoord3D& p : *this) sum += p.m_Area;
    return sum;
}

bool CQelAreaCoord3DArray::operator==(const CQelAreaCoord3DArray& other) const
{
    // Planes and tags take no part.
    return QelSameElements(*this, other, [](const CQelAreaCoord3D& a, const CQelAreaCoord3D& b) { return a == b; });
}

bool CQelAreaCoord3DArray::IsNearlyEqual(const CQelAreaCoord3DArray& other) const
{
    return QelSameElements(*this, other,
                           [](const CQelAreaCoord3D& a, const CQelAreaCoord3D& b) { return a.IsNearlyEqual(b); });
}
