// Crossing repair of an outline polygon: edges straight in the angle plane
// become chords on the chart, and chords that cross get vertices of the
// angle-plane edge they cross. Also the crossing query of the block merge.
#include "library/core/QelAssert.hpp"
#include "library/core/QelShims.hpp"
#include "library/geometry/calcrspnt.hpp"
#include "library/sky/SphereRatioBlock.hpp"

#include <algorithm>
#include <cmath>

namespace {

// Three-way sign with a fixed tolerance: any value within 1e-12 of zero counts as 0, so the
// crossing tests below treat near-touching ends as touching.
int Compare12(double v)
{
    if (std::fabs(v) <= 1e-12) return 0;
    return v > 0 ? 1 : -1;
}

// Sets azimuth and elevation first and only then calls ConvertCoordXY, so m_XY, which the chart
// crossing tests read, is taken from both final angles.
CSphereCoordD2D NewVertex(double ad, double ae)
{
    CSphereCoordD2D v;
    v.m_AD = ad;
    v.m_AE = ae;
    v.ConvertCoordXY();
    return v;
}

} // namespace

// Moves P and Q into the frame of AB: c and e are their distances along AB from A, and s and t are
// their offsets to its left. Both ends of AB count as crossed. Example: A(0,0), B(2,0), P(1,1),
// Q(1,-1) gives length 2, c=e=1, s=1, t=-1, x0=1, which is in [0,2], so true.
bool IsLineCrossed(double ax, double ay, double bx, double by, double px, double py, double qx, double qy, double*,
                   double*)
{
    const double length = _hypot(bx - ax, by - ay);
    if (length == 0) return false; // a point crosses nothing
    const double ux = (bx - ax) / length;
    const double uy = (by - ay) / length;
    const double c = (px - ax) * ux + (py - ay) * uy;
    const double s = -(px - ax) * uy + (py - ay) * ux;
    const double e = (qx - ax) * ux + (qy - ay) * uy;
    const double t = -(qx - ax) * uy + (qy - ay) * ux;
    // PQ is parallel to AB. It counts only when it lies on AB's line and P or Q projects into [0,
    // length].
    if (Compare12(s - t) == 0) {
        if (Compare12(s) != 0 || Compare12(t) != 0) return false;
        return (Compare12(c) >= 0 && Compare12(c - length) <= 0) || (Compare12(e) >= 0 && Compare12(e - length) <= 0);
    }
    if ((Compare12(s) > 0 && Compare12(t) > 0) || (Compare12(s) < 0 && Compare12(t) < 0)) return false;
    // Where PQ meets AB's line: the along-distance interpolated at the point where the offset runs
    // from s to t and reaches zero.
    const double x0 = -s * (e - c) / (t - s) + c;
    return Compare12(x0) >= 0 && Compare12(x0 - length) <= 0;
}

// Elevation of the straight angle-plane edge pq at this azimuth, by linear interpolation. The
// azimuths of p and q must differ. Example: p(10,20), q(30,40) at azimuth 25 gives 20 + 1*15 = 35.
double ElevationAngle(const CSphereCoordD2D& p, const CSphereCoordD2D& q, double azimuth)
{
    return p.m_AE + (q.m_AE - p.m_AE) / (q.m_AD - p.m_AD) * (azimuth - p.m_AD);
}

// Intersects the ray from the chart origin along the azimuth with the line through the chord's
// chart points. Solving p1 + k*u = r*ray gives r = (p1 x u)/(ray x u). The result is acos(r), so a
// chart radius r stands for elevation acos(r). A parallel ray gives a non-finite r, which fails
// the range test. A chord whose ends both lie at zero elevation gives no result.
bool ChordElevation(const CSphereCoordD2D& p1, const CSphereCoordD2D& p2, double azimuth, double* elevation)
{
    if (fcomp_sphereratio(p1.m_AE) == 0 && fcomp_sphereratio(p2.m_AE) == 0) return false;
    const CQelCoord2D ray(-std::cos(azimuth), std::sin(azimuth));
    const CQelCoord2D u(p2.m_XY.m_x - p1.m_XY.m_x, p2.m_XY.m_y - p1.m_XY.m_y);
    const double r = (p1.m_XY.m_x * u.m_y - p1.m_XY.m_y * u.m_x) / (ray.m_x * u.m_y - ray.m_y * u.m_x);
    if (!(r > 0 && r <= 1)) return false;
    *elevation = std::acos(r);
    return true;
}

// True only when the elevation lies strictly between the straight edge and the chord at that
// azimuth, that is, inside the sliver that the chord cuts off.
bool ChordPassesElevation(const CSphereCoordD2D& p1, const CSphereCoordD2D& p2, double azimuth, double elevation)
{
    double chord = 0;
    if (!ChordElevation(p1, p2, azimuth, &chord)) return false;
    const double straight = ElevationAngle(p1, p2, azimuth);
    return elevation > std::min(straight, chord) && elevation < std::max(straight, chord);
}

// Same frame as IsLineCrossed, but with a precomputed unit direction, the fcomp_sphereratio
// tolerance and open ends: touching A or B is not a crossing. When the segments lie on one line,
// it is also a crossing if PQ covers all of AB.
bool CheckCross3(CSphereCoordD2D a, double ux, double uy, double length, CSphereCoordD2D p, CSphereCoordD2D q)
{
    const double c = (p.m_XY.m_x - a.m_XY.m_x) * ux + (p.m_XY.m_y - a.m_XY.m_y) * uy;
    const double s = -(p.m_XY.m_x - a.m_XY.m_x) * uy + (p.m_XY.m_y - a.m_XY.m_y) * ux;
    const double e = (q.m_XY.m_x - a.m_XY.m_x) * ux + (q.m_XY.m_y - a.m_XY.m_y) * uy;
    const double t = -(q.m_XY.m_x - a.m_XY.m_x) * uy + (q.m_XY.m_y - a.m_XY.m_y) * ux;
    if (fcomp_sphereratio(s - t) != 0) {
        if ((fcomp_sphereratio(s) > 0 && fcomp_sphereratio(t) > 0) || (fcomp_sphereratio(s) < 0 && fcomp_sphereratio(t) < 0))
            return false;
        const double x0 = -s * (e - c) / (t - s) + c;
        return fcomp_sphereratio(x0) > 0 && fcomp_sphereratio(x0 - length) < 0;
    }
    if (fcomp_sphereratio(s) != 0 || fcomp_sphereratio(t) != 0) return false;
    if ((fcomp_sphereratio(c) > 0 && fcomp_sphereratio(c - length) < 0)
        || (fcomp_sphereratio(e) > 0 && fcomp_sphereratio(e - length) < 0))
        return true;
    return fcomp_sphereratio(std::min(c, e)) < 0 && fcomp_sphereratio(std::max(c, e) - length) > 0;
}

// The budget caps the total number of inserted vertices over the whole pass. m_pt.size() is read
// on each iteration, so inserted edges are visited too, and a spent budget ends the loop.
void CSphereRatioBlockParam::CheckCross(bool passedEndsOnly)
{
    int budget = MaxCrossInsertsPerVertex * static_cast<int>(m_pt.size());
    for (std::size_t i = 0; i < m_pt.size() && budget > 0; ++i) {
        const std::size_t n = i + 1 == m_pt.size() ? 0 : i + 1;
        CheckCrossEdge(static_cast<int>(i), static_cast<int>(n), &budget, passedEndsOnly);
    }
}

// The two coordinates are unused. Only the edge ia to ib is repaired, with a fresh budget.
void CSphereRatioBlockParam::CheckCross(CSphereCoordD2D&, CSphereCoordD2D&, int ia, int ib)
{
    int budget = MaxCrossInsertsPerVertex * static_cast<int>(m_pt.size());
    CheckCrossEdge(ia, ib, &budget);
}

void CSphereRatioBlockParam::CheckCrossEdge(int ia, int ib, int* budget, bool passedEndsOnly)
{
    for (std::size_t j1 = 0; j1 < m_pt.size(); ++j1) {
        // Read anew on each pass, because an insertion lengthens the outline.
        const std::size_t count = m_pt.size();
        const std::size_t jn = j1 + 1 == count ? 0 : j1 + 1;
        // Skips the edge that ends at A and the edge that starts at B: they share a vertex with AB
        // and would always touch it.
        if (static_cast<int>(jn) == ia || static_cast<int>(j1) == ib) continue;
        // Copies: an insertion moves the vertices under any reference.
        const CSphereCoordD2D A = m_pt[static_cast<std::size_t>(ia)];
        const CSphereCoordD2D B = m_pt[static_cast<std::size_t>(ib)];
        const CSphereCoordD2D P = m_pt[j1];
        const CSphereCoordD2D Q = m_pt[jn];
        if (!IsLineCrossed(A.m_XY.m_x, A.m_XY.m_y, B.m_XY.m_x, B.m_XY.m_y, P.m_XY.m_x, P.m_XY.m_y, Q.m_XY.m_x,
                           Q.m_XY.m_y, nullptr, nullptr))
            continue;
        const int direction = fcomp_sphereratio(P.m_AD - Q.m_AD);
        if (direction == 0) continue; // an edge along one azimuth
        const bool falling = direction > 0;

        CSphereCoordD2DArray candidates;
        for (const CSphereCoordD2D* end : {&A, &B}) {
            const double a = end->m_AD;
            // An end of AB whose azimuth lies strictly inside PQ's azimuth span gives a new vertex
            // on PQ's angle-plane edge at that azimuth.
            if (!(falling ? (P.m_AD > a && a > Q.m_AD) : (P.m_AD < a && a < Q.m_AD))) continue;
            // An end the chord does not pass lies on the same side of both:
            // bending there moves the chord where nothing crosses it.
            double chord = 0;
            // If the chord has no elevation at this azimuth, the end is kept.
            if (passedEndsOnly && ChordElevation(P, Q, a, &chord) && !ChordPassesElevation(P, Q, a, end->m_AE))
                continue;
            candidates.push_back(NewVertex(a, ElevationAngle(P, Q, a)));
        }
        // Both ends at one azimuth would insert the same vertex twice.
        if (candidates.size() == 2 && fcomp_sphereratio(candidates[0].m_AD - candidates[1].m_AD) == 0)
            candidates.erase(candidates.begin());
        const bool fromEnds = !candidates.empty();
        if (!fromEnds) {
            // With no usable end, the crossing of the two straight edges in the angle plane is
            // inserted instead. It must project strictly inside PQ: t is its distance from P along
            // PQ.
            CQelCoord2D X;
            if (!CalCrossPoint10(CQelCoord2D(A.m_AD, A.m_AE), CQelCoord2D(B.m_AD, B.m_AE), CQelCoord2D(P.m_AD, P.m_AE),
                                 CQelCoord2D(Q.m_AD, Q.m_AE), &X))
                continue;
            const double dx = Q.m_AD - P.m_AD;
            const double dy = Q.m_AE - P.m_AE;
            const double L = _hypot(dx, dy);
            const double t = ((X.m_x - P.m_AD) * dx + (X.m_y - P.m_AE) * dy) / L;
            if (!(Compare12(t) > 0 && Compare12(t - L) < 0)) continue;
            candidates.push_back(NewVertex(X.m_x, X.m_y));
        } else if (candidates.size() == 2) {
            // Puts the two new vertices in P-to-Q order, so the azimuth stays monotone along the
            // edge.
            if (falling ? candidates[0].m_AD < candidates[1].m_AD : candidates[0].m_AD > candidates[1].m_AD)
                std::swap(candidates[0], candidates[1]);
        }
        // Past the bound the outline stays as repaired so far.
        if (*budget < static_cast<int>(candidates.size())) {
            *budget = 0;
            return;
        }
        *budget -= static_cast<int>(candidates.size());
        // New vertices go between P and Q. The next j1 is the first of them.
        m_pt.insert(m_pt.begin() + static_cast<std::ptrdiff_t>(j1) + 1, candidates.begin(), candidates.end());
        if (!fromEnds) continue;
        const std::size_t n = m_pt.size();
        // Modulo covers j1 being the last vertex. The checks confirm that azimuths stay strictly
        // monotone from P through the inserted vertices to Q.
        const std::size_t n1 = (j1 + 1) % n, n2 = (j1 + 2) % n, n3 = (j1 + 3) % n;
        if (falling) {
            QEL_ASSERT(m_pt[j1].m_AD > m_pt[n1].m_AD);
            QEL_ASSERT(m_pt[n1].m_AD > m_pt[n2].m_AD);
            if (candidates.size() == 2) QEL_ASSERT(m_pt[n2].m_AD > m_pt[n3].m_AD);
        } else {
            QEL_ASSERT(m_pt[j1].m_AD < m_pt[n1].m_AD);
            QEL_ASSERT(m_pt[n1].m_AD < m_pt[n2].m_AD);
            if (candidates.size() == 2) QEL_ASSERT(m_pt[n2].m_AD < m_pt[n3].m_AD);
        }
    }
}

// Returns the start index p of the first edge p to p+1 that CheckCross3 finds crossing ab. The
// first edge tested is n-1 to 0. Edges that touch vertex skip are ignored. Returns -1 if no edge
// crosses.
int CSphereRatioBlockParam::CheckCross(CSphereCoordD2D a, CSphereCoordD2D b, int skip) const
{
    const double length = _hypot(b.m_XY.m_x - a.m_XY.m_x, b.m_XY.m_y - a.m_XY.m_y);
    if (length == 0) return -1; // a point crosses nothing
    const double ux = (b.m_XY.m_x - a.m_XY.m_x) / length;
    const double uy = (b.m_XY.m_y - a.m_XY.m_y) / length;
    const int n = static_cast<int>(m_pt.size());
    for (int q = 0; q < n; ++q) {
        const int p = q == 0 ? n - 1 : q - 1;
        if (p == skip || q == skip) continue;
        if (CheckCross3(a, ux, uy, length, m_pt[static_cast<std::size_t>(p)], m_pt[static_cast<std::size_t>(q)]))
            return p;
    }
    return -1;
}
