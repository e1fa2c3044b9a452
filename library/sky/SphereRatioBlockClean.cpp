// Clean-up of an outline polygon of the sky chart before it is measured.
#include "library/core/QelAssert.hpp"
#include "library/geometry/QelCommon.hpp"
#include "library/sky/SphereRatioBlock.hpp"

#include <algorithm>
#include <cmath>

namespace {

using Points = CSphereCoordD2DArray;

// A point is on the horizon when fcomp_sphereratio reports its elevation m_AE as zero, so a tiny
// nonzero elevation still counts.
bool OnHorizon(const CSphereCoordD2D& p)
{
    return fcomp_sphereratio(p.m_AE) == 0;
}

bool SameAngles(const CSphereCoordD2D& a, const CSphereCoordD2D& b)
{
    return fcomp_sphereratio(a.m_AD - b.m_AD) == 0 && fcomp_sphereratio(a.m_AE - b.m_AE) == 0;
}

// Compares the projected chart positions m_XY rather than the angles, so two points with different
// angles can still match here, as happens near the zenith.
bool SameOnChart(const CSphereCoordD2D& a, const CSphereCoordD2D& b)
{
    return fcomp_sphereratio(a.m_XY.m_x - b.m_XY.m_x) == 0 && fcomp_sphereratio(a.m_XY.m_y - b.m_XY.m_y) == 0;
}

// Prev and Next wrap the index around a ring of n vertices, so callers must pass a non-zero n.
std::size_t Prev(std::size_t i, std::size_t n)
{
    return i == 0 ? n - 1 : i - 1;
}

std::size_t Next(std::size_t i, std::size_t n)
{
    return i + 1 == n ? 0 : i + 1;
}

// Removes the vertices the rule names, testing a position again with its
// new neighbours after a removal; neighbours wrap against the current count.
template <class Rule>
void RemovalScan(Points& pt, Rule remove, std::size_t keep = 0)
{
    // Because i does not advance after an erase, the vertex that slides into position i is tested
    // against the new neighbours. Removal stops once the count reaches keep. With a single vertex,
    // Prev and Next both return 0, so that vertex is its own neighbour.
    std::size_t i = 0;
    while (i < pt.size() && pt.size() > keep) {
        const std::size_t n = pt.size();
        if (remove(pt[Prev(i, n)], pt[i], pt[Next(i, n)])) pt.erase(pt.begin() + static_cast<std::ptrdiff_t>(i));
        else ++i;
    }
}

// A needle is a spike that runs out to pt[j] and straight back, so pt[k] equals pt[i]. Erasing
// pt[i] and pt[j] together leaves pt[k] in their place. For example, A B A C becomes A C.
template <class Equal>
void RemoveNeedles(Points& pt, Equal equal)
{
    if (pt.size() < 3) return;
    for (std::size_t i = 0; i < pt.size(); ++i) {
        for (;;) {
            const std::size_t n = pt.size();
            const std::size_t j = Next(i, n);
            const std::size_t k = Next(j, n);
            if (!equal(pt[k], pt[i])) break;
            // When i is the last index, j is 0 and k is 1. Erasing the first two vertices drops j
            // and the copy at k, which keeps pt[i].
            if (k == 1) pt.erase(pt.begin(), pt.begin() + 2);
            else if (j == i) pt.erase(pt.begin() + static_cast<std::ptrdiff_t>(i));
            else pt.erase(pt.begin() + static_cast<std::ptrdiff_t>(i), pt.begin() + static_cast<std::ptrdiff_t>(i) + 2);
            // Stepping back lets the previous vertex be tested again, because removing one spike
            // can expose another behind it.
            if (i > 0) --i;
            if (i + 1 >= pt.size()) break;
        }
    }
}

// The first vertex other than a, m and b whose azimuth lies between those of
// a and b and which reaches the chord between the horizon points there.
int NearPoint(const Points& pt, int a, int m, int b)
{
    const double A = pt[static_cast<std::size_t>(a)].m_AD;
    const double B = pt[static_cast<std::size_t>(b)].m_AD;
    const double lo = std::min(A, B);
    const double hi = std::max(A, B);
    // h is the distance from the centre to the chord of a unit circle that joins azimuths A and B.
    // Dividing h by the cosine of p's offset from the mid-azimuth gives the chord's distance along
    // p's azimuth. For A=0 and B=π/2, h is about 0.7071, and at azimuth π/8 the value d is about
    // 0.7654.
    const double h = std::cos((B - A) / 2);
    for (std::size_t i = 0; i < pt.size(); ++i) {
        const int at = static_cast<int>(i);
        // Passing m=-1 excludes no third vertex, because no index equals -1.
        if (at == a || at == m || at == b) continue;
        const CSphereCoordD2D& p = pt[i];
        // The test is strict, so vertices lying exactly at azimuth A or B are skipped.
        if (!(fcomp_sphereratio(p.m_AD - lo) > 0 && fcomp_sphereratio(hi - p.m_AD) > 0)) continue;
        const double d = h / std::cos(p.m_AD - (A + B) / 2);
        if (fcomp_sphereratio(p.m_XY.m_y - d) >= 0) return at;
    }
    return -1;
}

} // namespace

void CSphereRatioBlockParam::DeleteHorzPoint()
{
    // Removes a horizon vertex only when both of its neighbours are also on the horizon, so a run
    // of horizon vertices shrinks to its two ends.
    RemovalScan(m_pt, [](const CSphereCoordD2D& p, const CSphereCoordD2D& c, const CSphereCoordD2D& n) {
        return OnHorizon(p) && OnHorizon(c) && OnHorizon(n);
    });
}

void CSphereRatioBlockParam::DeleteHorzPoint(int step)
{
    const double pi = SphereRatioPi();
    RemovalScan(m_pt, [&](const CSphereCoordD2D& p, const CSphereCoordD2D& c, const CSphereCoordD2D& n) {
        if (!(OnHorizon(p) && OnHorizon(c) && OnHorizon(n))) return false;
        // Only vertices in the middle of a run that rises in azimuth are candidates for removal.
        if (p.m_AD > c.m_AD || c.m_AD > n.m_AD) return false;
        // The remainder is taken on the azimuth in degrees. With step 30, a vertex at 90 degrees
        // gives r=0 and stays, while one at 100 degrees gives r=10 and may go. The r-step test
        // also keeps a value such as 29.9999999.
        const double r = std::fmod(c.m_AD * 180 / pi, static_cast<double>(step));
        if (fcomp_sphereratio(r) == 0 || fcomp_sphereratio(r - step) == 0) return false;
        return !IsExistSameADPoint(c.m_AD);
    });
    // The arcs are rebuilt from the thinned list, because SetBowShape reads the horizon edges.
    SetBowShape();
}

bool CSphereRatioBlockParam::IsExistSameADPoint(double a) const
{
    // Only vertices off the horizon count as sharing the azimuth.
    for (const CSphereCoordD2D& p : m_pt)
        if (!OnHorizon(p) && fcomp_sphereratio(p.m_AD - a) == 0) return true;
    return false;
}

void CSphereRatioBlockParam::DeleteVertPoint()
{
    // Drops the middle one of three consecutive vertices that share an azimuth, so a straight run
    // along one azimuth keeps only its ends.
    RemovalScan(m_pt, [](const CSphereCoordD2D& p, const CSphereCoordD2D& c, const CSphereCoordD2D& n) {
        return fcomp_sphereratio(p.m_AD - c.m_AD) == 0 && fcomp_sphereratio(c.m_AD - n.m_AD) == 0;
    });
}

void CSphereRatioBlockParam::DeleteSamePoint(int mode, bool keepEdges)
{
    // Any mode other than 0 (compare angles) or 1 (compare chart positions) leaves the list
    // unchanged.
    if (m_pt.size() < 2 || (mode != 0 && mode != 1)) return;
    auto equal = [mode](const CSphereCoordD2D& a, const CSphereCoordD2D& b) {
        return mode == 0 ? SameAngles(a, b) : SameOnChart(a, b);
    };
    double lo = m_pt[0].m_AD, hi = lo;
    for (const CSphereCoordD2D& p : m_pt) {
        lo = std::min(lo, p.m_AD);
        hi = std::max(hi, p.m_AD);
    }
    auto onEdge = [&](const CSphereCoordD2D& p) {
        return fcomp_sphereratio(p.m_AD - lo) == 0 || fcomp_sphereratio(p.m_AD - hi) == 0;
    };
    // Of two points one on the chart, the one on the horizon stays: it
    // bounds a circular segment, which the other would lose. With
    // keepEdges, so does one on the least or greatest azimuth (a sector's
    // edge): by the zenith a point a degree inside is the same on the
    // chart, and taken for the corner it slanted the sector's edge past a
    // corner 2e-8 inside it, whose piece then crossed itself (code 5).
    auto keepsFirst = [&](const CSphereCoordD2D& a, const CSphereCoordD2D& b) {
        // In mode 0 the earlier of the two equal points is always the one erased.
        if (mode != 1) return false;
        if (OnHorizon(a) != OnHorizon(b)) return OnHorizon(a);
        return keepEdges && onEdge(a) && !onEdge(b);
    };
    std::size_t i = 0;
    // After an erase, i stays where it is, so the survivor is compared with its next neighbour in
    // turn.
    while (i + 1 < m_pt.size()) {
        if (!equal(m_pt[i], m_pt[i + 1])) ++i;
        else if (keepsFirst(m_pt[i], m_pt[i + 1])) m_pt.erase(m_pt.begin() + static_cast<std::ptrdiff_t>(i + 1));
        else m_pt.erase(m_pt.begin() + static_cast<std::ptrdiff_t>(i));
    }
    // The polygon is closed, so the last and first vertices form one more adjacent pair that must
    // be checked.
    if (m_pt.size() >= 2 && equal(m_pt.front(), m_pt.back())) {
        if (keepsFirst(m_pt.front(), m_pt.back())) m_pt.pop_back();
        else m_pt.erase(m_pt.begin());
    }
}

void CSphereRatioBlockParam::DeleteParallelPoint(int mode)
{
    if (mode != 0 && mode != 1) return;
    auto flat = [mode](const CSphereCoordD2D& p) {
        return mode == 0 ? CQelCoord2D(p.m_AD, p.m_AE) : p.m_XY;
    };
    RemovalScan(
        m_pt,
        [&](const CSphereCoordD2D& p, const CSphereCoordD2D& c, const CSphereCoordD2D& n) {
            const CQelCoord2D P = flat(p), Q = flat(c), R = flat(n);
            double cs = 0, sn = 0, length = 0;
            CalcCosSin(P, R, &cs, &sn, &length);
            // u is Q's offset from P measured along the direction P→R, and v is its offset across
            // that direction. For P=(0,0) and R=(2,0), with cs=1, sn=0 and length=2, Q=(1,0) is
            // removed and Q=(3,0) is kept.
            const double u = (Q.m_x - P.m_x) * cs + (Q.m_y - P.m_y) * sn;
            const double v = -(Q.m_x - P.m_x) * sn + (Q.m_y - P.m_y) * cs;
            // Removing such a vertex leaves the outline unchanged, because Q lies on the segment
            // from P to R. The keep value of 2 stops the scan once two vertices remain.
            return fcomp_sphereratio(u) >= 0 && fcomp_sphereratio(u - length) <= 0 && fcomp_sphereratio(v) == 0;
        },
        2);
}

void CSphereRatioBlockParam::DeleteNeedleShape()
{
    RemoveNeedles(m_pt, SameOnChart);
}

void CSphereRatioBlockParam::DeleteNeedleShape2()
{
    RemoveNeedles(m_pt, SameAngles);
}

bool CSphereRatioBlockParam::InsertXCoord(double a)
{
    const std::size_t n = m_pt.size();
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t p = Prev(i, n);
        if (!OnHorizon(m_pt[p]) || !OnHorizon(m_pt[i])) continue;
        // Only an edge that rises in azimuth and strictly contains a can be split. The first such
        // edge gets the new horizon point, and the function returns at once, so the loop never
        // sees the shifted indices.
        if (fcomp_sphereratio(m_pt[p].m_AD - a) < 0 && fcomp_sphereratio(a - m_pt[i].m_AD) < 0) {
            CSphereCoordD2D v;
            v.m_AD = a;
            v.m_AE = 0.0;
            m_pt.insert(m_pt.begin() + static_cast<std::ptrdiff_t>(p) + 1, v);
            return true;
        }
    }
    return false;
}

void CSphereRatioBlockParam::InsertXCoord()
{
    // Each distinct azimuth of a vertex off the horizon splits the horizon edge beneath it. For
    // example, a vertex at azimuth 1.0 above the edge 0.5→1.5 adds a horizon point at 1.0.
    std::vector<double> azimuths;
    for (const CSphereCoordD2D& p : m_pt) {
        if (OnHorizon(p)) continue;
        bool known = false;
        for (double a : azimuths) known = known || fcomp_sphereratio(a - p.m_AD) == 0;
        if (!known) azimuths.push_back(p.m_AD);
    }
    for (double a : azimuths) InsertXCoord(a);
}

void CSphereRatioBlockParam::SetBowShape()
{
    m_BowShape.clear();
    const std::size_t n = m_pt.size();
    for (std::size_t i = 0; i < n; ++i) {
        const CSphereCoordD2D& a = m_pt[i];
        const CSphereCoordD2D& b = m_pt[Next(i, n)];
        // Each horizon edge between two different azimuths becomes one arc from a to b.
        if (!OnHorizon(a) || !OnHorizon(b) || a.m_AD == b.m_AD) continue;
        // Two horizon points a rounding apart are one point: no arc.
        if (b.m_AD < a.m_AD && fcomp_sphereratio(b.m_AD - a.m_AD) == 0) continue;
        CSphereBowShapeParam param;
        param.m_begA = a.m_AD;
        param.m_endA = b.m_AD;
        // A horizon edge that falls in azimuth by more than the tolerance fails this assertion.
        QEL_ASSERT(param.m_endA > param.m_begA);
        m_BowShape.push_back(param);
    }
}

void CSphereRatioBlockParam::CheckAngle() const
{
    const std::size_t n = m_pt.size();
    for (std::size_t i = 0; i < n; ++i) {
        const CSphereCoordD2D& a = m_pt[i];
        const CSphereCoordD2D& b = m_pt[Next(i, n)];
        if (!OnHorizon(a) || !OnHorizon(b) || a.m_AD == b.m_AD) continue;
        // This performs the same ordering check as SetBowShape without building arcs, and it
        // asserts even on a fall within tolerance.
        if (!(a.m_AD < b.m_AD)) QEL_ASSERT(false);
    }
}

void CSphereRatioBlockParam::ConvertCoordXY()
{
    // The chart comparisons in SameOnChart and mode 1 read m_XY, so it must be refreshed after the
    // angles change.
    for (CSphereCoordD2D& p : m_pt) p.ConvertCoordXY();
}

bool CSphereRatioBlockParam::IsExist(const CSphereCoordD2D& pt) const
{
    for (const CSphereCoordD2D& p : m_pt)
        if (SameOnChart(p, pt)) return true;
    return false;
}

int CSphereRatioBlockParam::CheckNearPoint(int a, int b) const
{
    // This returns the index of the first vertex reaching the chord between vertices a and b, or
    // -1 if there is none.
    return NearPoint(m_pt, a, -1, b);
}

bool CSphereRatioBlockParam::CheckNearPoint(int a, int m, int b) const
{
    // The result is true when no vertex other than a, m and b reaches the chord.
    return NearPoint(m_pt, a, m, b) < 0;
}
