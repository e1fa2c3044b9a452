// Triangulation of an outline polygon of the sky chart: diagonals through
// the vertex at the chart centre, then from reflex vertices, then fans.
#include "library/core/QelAssert.hpp"
#include "library/geometry/QelArea.hpp"
#include "library/geometry/QelCommon.hpp"
#include "library/sky/DividTriangle.hpp"
#include "library/sky/SphereCoordD2D.hpp"

#include <algorithm>
#include <cmath>

namespace {

// Returns 0 when |v| is within tolerance, inclusive, so Sign(1e-12, 2e-12) is 0. Every geometric
// test below goes through it, mostly with 2e-12.
int Sign(double v, double tolerance)
{
    if (std::fabs(v) <= tolerance) return 0;
    return v > 0 ? 1 : -1;
}

// Two points match when each coordinate differs by at most 2e-12. A point the outline passes twice
// is found this way, not by comparing indices.
bool SamePoint(const CQelCoord2D& a, const CQelCoord2D& b)
{
    return Sign(a.m_x - b.m_x, 2e-12) == 0 && Sign(a.m_y - b.m_y, 2e-12) == 0;
}

// The added n keeps negative k in range, so Cyclic(-1, 4) = ((-1 % 4) + 4) % 4 = 3.
int Cyclic(int k, int n)
{
    return ((k % n) + n) % n;
}

// Offset of r from the line through p and q, measured from `from`.
double Turn(const CQelCoord2D& p, const CQelCoord2D& q, const CQelCoord2D& r, const CQelCoord2D& from)
{
    double c = 0, s = 0, l = 0;
    CalcCosSin(p, q, &c, &s, &l);
    // Callers use only the sign of this offset. With the points oriented as Do leaves them, Divid
    // and SearchIndex2 treat -1 as a reflex turn.
    return -(r.m_x - from.m_x) * s + (r.m_y - from.m_y) * c;
}

// The entries from position a forward to b, both included.
std::vector<int> Run(const std::vector<int>& list, int a, int b)
{
    // Walks forward with wrap-around. For a list of 5, Run(list, 3, 1) yields positions 3, 4, 0,
    // 1, and a == b yields one entry.
    std::vector<int> run;
    const int n = static_cast<int>(list.size());
    for (int k = a;; k = Cyclic(k + 1, n)) {
        run.push_back(list[static_cast<std::size_t>(k)]);
        if (k == b) break;
    }
    return run;
}

bool Before(const _DividTriangleWork& a, const _DividTriangleWork& b)
{
    // Orders by angle first, with angles within 2e-12 counted equal, then by the shorter length.
    return Sign(a.Angle - b.Angle, 2e-12) < 0 || (Sign(a.Angle - b.Angle, 2e-12) == 0 && a.Length < b.Length);
}

} // namespace

const CQelCoord2D& CDividTriangle::P(const std::vector<int>& list, int k) const
{
    // Maps a position in the index list to its chart point in m_pPt.
    return (*m_pPt)[static_cast<std::size_t>(list[static_cast<std::size_t>(k)])].m_XY;
}

double CDividTriangle::CalcArea(const std::vector<int>& list) const
{
    const int n = static_cast<int>(list.size());
    double sum = 0.0;
    for (int k = 0; k < n; ++k) {
        const CQelCoord2D& prev = P(list, k == 0 ? n - 1 : k - 1);
        const CQelCoord2D& cur = P(list, k);
        // This is the shoelace sum, positive for a counter-clockwise outline. For the unit square
        // (0,0),(1,0),(1,1),(0,1) only the step from (1,1) to (0,1) adds (1-0)*(1+1) = 2, so the
        // area is 1.
        sum += (prev.m_x - cur.m_x) * (prev.m_y + cur.m_y);
    }
    return sum / 2;
}

bool CDividTriangle::Do(int mode)
{
    std::vector<int> list;
    for (std::size_t i = 0; i < m_pPt->size(); ++i) list.push_back(static_cast<int>(i));
    // Later steps reject negative areas (CheckIndex, CreateTriangle), so a clockwise outline is
    // reversed before any split.
    if (CalcArea(list) < 0) std::reverse(list.begin(), list.end());
    return Divid(mode, list, 0);
}

bool CDividTriangle::Divid(int mode, std::vector<int>& list, int depth)
{
    const int n = static_cast<int>(list.size());
    if (n < 3) {
        QEL_ASSERT(false);
        return false;
    }
    // Three indices form a single triangle; larger lists are split at a diagonal and each side is
    // divided again.
    if (n == 3) return CreateTriangle(mode, list);
    std::vector<int> part1, part2;
    auto both = [&]() {
        // Parts under 3 entries, including those CheckIndex cleared for zero area, need no
        // triangles and are skipped.
        if (part1.size() >= 3 && !Divid(mode, part1, depth + 1)) return false;
        if (part2.size() >= 3) return Divid(mode, part2, depth + 1);
        return true;
    };
    // The first pass tries diagonals through the vertex at the origin, one for each start i.
    for (int i = 0; i < n; ++i)
        if (SearchIndex2(list, i, part1, part2)) return both();
    // A reflex vertex may see only points the outline passes twice (the
    // ends of the slits that join holes), which take no diagonal: the next
    // reflex vertex is tried.
    bool reflex = false;
    for (int j = 0; j < n; ++j) {
        const int j1 = Cyclic(j + 1, n), j2 = Cyclic(j + 2, n);
        if (CheckInnerLine(list, j1) == 1) continue;
        // Only vertices with a right turn at j1 are tried as reflex vertices.
        if (Sign(Turn(P(list, j), P(list, j1), P(list, j2), P(list, j)), 2e-12) != -1) continue;
        reflex = true;
        if (SearchIndex(list, j, j1, j2, part1, part2) < 0) continue;
        return both();
    }
    // A fan is built only when no reflex vertex turned up. Once one exists and none of them
    // splits, the whole division fails.
    if (reflex) return false;
    return CreateTriangle(mode, list);
}

bool CDividTriangle::SearchIndex2(std::vector<int> list, int i, std::vector<int>& part1,
                                  std::vector<int>& part2) const
{
    const int n = static_cast<int>(list.size());
    // c == n means no vertex of the list sits at the origin.
    int c = n;
    for (int k = 0; k < n && c == n; ++k)
        if (SamePoint(P(list, k), CQelCoord2D(0, 0))) c = k;
    if (c == i) return false;
    // A quadrilateral ignores i and chooses its diagonal by its turns. If all turns are left, it
    // uses c (0 when there is no centre) and the opposite vertex, so c = 1 gives i = 3. With one
    // right turn at r, it uses r and r + 2, the only diagonal that stays inside.
    if (n == 4) {
        std::vector<int> rights;
        for (int j = 0; j < 4; ++j) {
            const CQelCoord2D& q = P(list, j);
            if (Sign(Turn(P(list, Cyclic(j - 1, 4)), q, P(list, Cyclic(j + 1, 4)), q), 2e-12) == -1) rights.push_back(j);
        }
        if (rights.empty()) {
            if (c == n) c = 0;
            i = Cyclic(c + 2, 4);
        } else if (rights.size() == 1) {
            i = rights[0];
            c = Cyclic(rights[0] + 2, 4);
        } else {
            return false; // a self-crossing quadrilateral: left to the right-turn rule
        }
    }
    if (c == n) return false;
    // Any crossing edge makes the diagonal unusable.
    if (CheckCross(list, i, c) >= 0) return false;
    return CheckIndex(list, i, c, part1, part2);
}

int CDividTriangle::SearchIndex(std::vector<int> list, int a, int b, int c, std::vector<int>& part1,
                                std::vector<int>& part2) const
{
    const int n = static_cast<int>(list.size());
    CQelAreaCoord2D polygon;
    for (int k = 0; k < n; ++k) polygon.push_back(P(list, k));
    polygon.SetMaxMin();
    polygon.SetArea();
    const CQelCoord2D R = P(list, b);
    const double rl = std::sqrt(R.m_x * R.m_x + R.m_y * R.m_y);
    // A turning vertex at the centre has no direction: candidates keep the
    // order of the list.
    const bool centre = rl == 0;
    // At the centre a placeholder direction is used; angle and length are then forced to 0.
    const double rx = centre ? 1.0 : R.m_x / rl, ry = centre ? 0.0 : R.m_y / rl;
    std::vector<_DividTriangleWork> newIndexArray;
    for (int k = 0; k < n; ++k) {
        // The reflex vertex and its two neighbours cannot end a diagonal from b.
        if (k == a || k == b || k == c) continue;
        const CQelCoord2D& Pk = P(list, k);
        // u and v are the candidate's coordinates in a frame turned so that x points from the
        // origin toward b. The angle is its bearing off that direction, and the length
        // (rotation-preserving) its distance from the origin.
        const double u = Pk.m_x * rx + Pk.m_y * ry;
        const double v = -Pk.m_x * ry + Pk.m_y * rx;
        if (CheckCross(list, k, b) >= 0 || CheckPoint2(list, k)) continue;
        const CQelCoord2D mid((Pk.m_x + R.m_x) / 2, (Pk.m_y + R.m_y) / 2);
        // A diagonal whose midpoint InArea reports as 0 is rejected, since it runs outside the
        // outline.
        if (polygon.InArea(mid, 1e-5, 1e-5) == 0) continue;
        _DividTriangleWork w;
        w.Index = k;
        w.Angle = centre ? 0.0 : std::fabs(std::atan2(v, u));
        w.Length = centre ? 0.0 : std::sqrt(u * u + v * v);
        auto at = newIndexArray.begin();
        while (at != newIndexArray.end() && !Before(w, *at)) ++at;
        newIndexArray.insert(at, w);
    }
    // Near-equal angles can leave the insertion out of order; then the
    // candidates are sorted by their keys, keeping the list order on ties.
    bool ordered = true;
    for (std::size_t i = 0; i < newIndexArray.size() && ordered; ++i)
        for (std::size_t j = i + 1; j < newIndexArray.size() && ordered; ++j)
            ordered = !Before(newIndexArray[j], newIndexArray[i]);
    if (!ordered)
        std::stable_sort(newIndexArray.begin(), newIndexArray.end(), [](const auto& x, const auto& y) {
            return x.Angle < y.Angle || (x.Angle == y.Angle && x.Length < y.Length);
        });
    // The first candidate whose split CheckIndex accepts wins; its position is returned.
    for (const _DividTriangleWork& w : newIndexArray)
        if (CheckIndex(list, w.Index, b, part1, part2)) return w.Index;
    return -1;
}

int CDividTriangle::CheckCross(const std::vector<int>& list, int a, int b) const
{
    const int n = static_cast<int>(list.size());
    const CQelCoord2D& p = P(list, a);
    double cs = 0, sn = 0, L = 0;
    CalcCosSin(p, P(list, b), &cs, &sn, &L);
    if (L == 0) return -1; // a segment of no length crosses nothing
    // Coordinates of a point along and across the direction from a to b, as given by cs and sn.
    auto along = [&](const CQelCoord2D& e) { return (e.m_x - p.m_x) * cs + (e.m_y - p.m_y) * sn; };
    auto across = [&](const CQelCoord2D& e) { return -(e.m_x - p.m_x) * sn + (e.m_y - p.m_y) * cs; };
    for (int k = 0; k < n; ++k) {
        const int start = Cyclic(k - 1, n);
        // Edges touching a or b are skipped, since they meet the diagonal at its ends.
        if (start == a || start == b || k == a) continue;
        const CQelCoord2D& e1 = P(list, start);
        const CQelCoord2D& e2 = P(list, k);
        const double s1 = along(e1), h1 = across(e1), s2 = along(e2), h2 = across(e2);
        bool crossed;
        if (h1 != h2) {
            // Interpolating to h = 0 gives where the edge meets the diagonal's line. For h1 = -1,
            // h2 = 1, s1 = 2 and s2 = 4, m = 3.
            const double m = s1 + (0 - h1) * (s2 - s1) / (h2 - h1);
            double c2 = 0, sn2 = 0, L2 = 0;
            CalcCosSin(e1, e2, &c2, &sn2, &L2);
            const CQelCoord2D X(p.m_x + m * cs, p.m_y + m * sn);
            const double t = (X.m_x - e1.m_x) * c2 + (X.m_y - e1.m_y) * sn2;
            const double w = -(X.m_x - e1.m_x) * sn2 + (X.m_y - e1.m_y) * c2;
            // It counts only strictly inside the diagonal, within the edge's ends inclusive, and
            // within 3e-6 of the edge's line.
            crossed = std::fabs(w) <= 3e-6 && Sign(m, 2e-12) == 1 && Sign(m - L, 2e-12) == -1 && Sign(t, 2e-12) != -1
                && Sign(t - L2, 2e-12) != 1;
        } else {
            auto inside = [&](double s) { return Sign(s, 2e-12) == 1 && Sign(s - L, 2e-12) == -1; };
            // A parallel edge crosses only when collinear and overlapping the diagonal's interior,
            // either with an end inside it or spanning past both ends.
            const bool covers = s2 <= s1 ? Sign(s2, 2e-12) == -1 && Sign(s1 - L, 2e-12) == 1
                                         : Sign(s1, 2e-12) == -1 && Sign(s2 - L, 2e-12) == 1;
            crossed = Sign(h1, 2e-12) == 0 && Sign(h2, 2e-12) == 0 && (inside(s1) || inside(s2) || covers);
        }
        if (crossed) return start;
    }
    return -1;
}

bool CDividTriangle::CheckIndex(std::vector<int> list, int a, int b, std::vector<int>& part1,
                                std::vector<int>& part2) const
{
    // Both parts share the ends. For n = 6, a = 1 and b = 4, they are positions 1,2,3,4 and
    // 4,5,0,1.
    part1 = Run(list, a, b);
    part2 = Run(list, b, a);
    if (part1.size() < 3 || part2.size() < 3) return false;
    for (const std::vector<int>* part : {&part1, &part2}) {
        const int n = static_cast<int>(part->size());
        for (int k = 0; k < n; ++k)
            if (CheckCross(*part, Cyclic(k - 1, n), k) >= 0) return false;
    }
    EraseNeedleShape(part1);
    EraseNeedleShape(part2);
    for (std::vector<int>* part : {&part1, &part2}) {
        std::vector<bool> seen(m_pPt->size(), false);
        for (int idx : *part) {
            // After spikes are removed, a part may hold each vertex index only once.
            if (seen[static_cast<std::size_t>(idx)]) return false;
            seen[static_cast<std::size_t>(idx)] = true;
        }
    }
    for (std::vector<int>* part : {&part1, &part2}) {
        const int sign = Sign(CalcArea(*part), 2e-12);
        if (sign == -1) return false;
        // A zero-area part is emptied, and Divid then skips it.
        if (sign == 0) part->clear();
    }
    return true;
}

int CDividTriangle::CheckInnerLine(const std::vector<int>& list, int k) const
{
    for (int j = 0; j < static_cast<int>(list.size()); ++j)
        if (j != k && SamePoint(P(list, j), P(list, k))) return 1;
    return 0;
}

bool CDividTriangle::CheckPoint2(const std::vector<int>& list, int k) const
{
    return CheckInnerLine(list, k) == 1;
}

void CDividTriangle::EraseNeedleShape(std::vector<int>& list) const
{
    int i = 0;
    while (i < static_cast<int>(list.size())) {
        const int n = static_cast<int>(list.size());
        if (n < 2) break; // a single entry has no spike to remove
        const int j2 = Cyclic(i + 2, n);
        // A point equal to the one two steps on marks a spike out and back. Its first two entries
        // are removed.
        if (SamePoint(P(list, i), P(list, j2))) {
            if (j2 == 1) list.erase(list.begin(), list.begin() + 2);
            else list.erase(list.begin() + i, list.begin() + i + 2);
            // Stepping back catches spikes exposed by the removal. A,B,C,B,A first becomes A,B,A
            // and then just A.
            if (i > 0) --i;
        } else {
            ++i;
        }
    }
}

void CDividTriangle::Keep(int mode, CSphereTriangleData& triangle)
{
    double base = 0, height = 0, area = 0;
    triangle.GetTriangleData(mode, &base, &height, &area);
    // A negative mode demands base and height above 1e-5; any other mode only needs them positive.
    const bool keep = mode < 0 ? Sign(base, 1e-5) == 1 && Sign(height, 1e-5) == 1 : base > 0 && height > 0;
    (keep ? m_Triangle : m_Sliver).push_back(triangle);
}

bool CDividTriangle::CreateTriangle(int mode, std::vector<int>& list)
{
    const double A = CalcArea(list);
    // A part of negligible area yields nothing but still counts as success.
    if (std::fabs(A) <= 2e-9) return true;
    if (A < 0) return false;
    // Fans from entry 0 and consumes the list. With 5 entries it cuts (0,1,2), (0,2,3) and
    // (0,3,4), leaving 2 entries.
    while (list.size() >= 3) {
        CSphereTriangleData triangle;
        triangle.m_Pnt[0] = P(list, 0);
        triangle.m_Pnt[1] = P(list, 1);
        triangle.m_Pnt[2] = P(list, 2);
        const double a = triangle.SetTriangleParam();
        QEL_ASSERT(a >= -1e-10);
        // Only a positive result from SetTriangleParam adds its square root to m_CutArea and
        // reaches Keep.
        if (a > 0) {
            m_CutArea += std::sqrt(a);
            Keep(mode, triangle);
        }
        list.erase(list.begin() + 1);
    }
    return true;
}

bool CDividTriangle::CreateTriangle2(int mode, std::vector<int>& list)
{
    const int n = static_cast<int>(list.size());
    if (n == 3) {
        CSphereTriangleData triangle;
        triangle.m_Pnt[0] = P(list, 0);
        triangle.m_Pnt[1] = P(list, 1);
        triangle.m_Pnt[2] = P(list, 2);
        triangle.SetTriangleParam();
        Keep(mode, triangle);
        return true;
    }
    for (int i = 0; i < n; ++i) {
        std::vector<int> part1, part2;
        // Every vertex is tried as a turning point, with no reflex test; the first split found is
        // divided recursively. It fails when no vertex gives a split.
        if (SearchIndex(list, i, Cyclic(i + 1, n), Cyclic(i + 2, n), part1, part2) < 0) continue;
        bool ok = CreateTriangle2(mode, part1);
        if (ok) ok = CreateTriangle2(mode, part2);
        return ok;
    }
    return false;
}
