/*
 * Implements the edge whose road width varies: its widths come from the two end values, and the
 * road's far boundary is the outer common tangent of circles of those widths drawn about the
 * edge's ends. Each surface builder returns either a start line or samples around the position
 * CalKanwaPosition2 finds, plus one point towards the site. CLineCondSlopeArea converts a whole
 * list to and from the base conditions.
 */
#include "library/slantline/LineCondSlope.hpp"

#include "library/core/QelAssert.hpp"
#include "library/geometry/QelCommon.hpp"

#include <cmath>

CLineCondSlope::CLineCondSlope(const CLineCondEx& cond)
    : CLineCondEx(cond), m_BegRoadWidth(cond.m_RoadWidth), m_EndRoadWidth(cond.m_RoadWidth)
{
}

double CLineCondSlope::GetBegRoadOnlyWidth() const
{
    // Tests the road bit alone rather than IsRoad, so a corner cut with that bit set still reports
    // its width.
    return (COND & COND_ROAD) != 0 ? m_BegRoadWidth : 0.0;
}

double CLineCondSlope::GetEndRoadOnlyWidth() const
{
    return (COND & COND_ROAD) != 0 ? m_EndRoadWidth : 0.0;
}

double CLineCondSlope::GetBegRoadWidth() const
{
    return (COND & COND_ROAD) != 0 ? m_BegRoadWidth + m_KanwaWidth1 : 0.0;
}

double CLineCondSlope::GetEndRoadWidth() const
{
    return (COND & COND_ROAD) != 0 ? m_EndRoadWidth + m_KanwaWidth1 : 0.0;
}

bool CLineCondSlope::CalcRoadLineParam(CQelCoord2D* pt, double* cos, double* sin, double* len, bool roadOnly) const
{
    QEL_ASSERT(IsRoad());
    const double wb = roadOnly ? GetBegRoadOnlyWidth() : GetBegRoadWidth();
    const double we = roadOnly ? GetEndRoadOnlyWidth() : GetEndRoadWidth();
    const double L = m_Length;
    // Equal widths give the parallel line wb to the right of the edge, starting across from the
    // edge's start, with the edge's own direction and length.
    if (wb == we) {
        if (pt) *pt = CQelCoord2D(m_StartPt.m_x + wb * m_Sin, m_StartPt.m_y - wb * m_Cos);
        if (cos) *cos = m_Cos;
        if (sin) *sin = m_Sin;
        if (len) *len = L;
        return true;
    }
    // The tangent of the two circles, in the edge's frame (u along it, v to
    // its left); it meets the edge's line at -x.
    double cA = 0.0, sA = 0.0;
    if (std::fabs(we) > std::fabs(wb)) {
        // x is the distance behind the start to where the line of centres meets the tangent, and R
        // is that point's distance from the end circle's centre. Example: wb 1, we 2 and L 10 give
        // x 10, R 20, cA 0.1 and sA about 0.995, so the tangent points are (-0.1, -0.995) and
        // (9.8, -1.99) in the edge frame.
        const double x = wb * L / (we - wb);
        const double R = x + L;
        // No such tangent exists when the larger circle's radius exceeds R: wb 0, we 12 and L 10
        // give R 10, which is less than 12, so the result is false.
        if (!(std::fabs(we) <= R)) return false;
        cA = we / R;
        sA = std::sqrt(R * R - we * we) / R;
    } else {
        // This is the mirror case: the meeting point lies x beyond the end, R is measured from the
        // start circle's centre, and cA changes sign.
        const double x = we * L / (wb - we);
        const double R = x + L;
        if (!(std::fabs(wb) <= R)) return false;
        cA = -wb / R;
        sA = std::sqrt(R * R - wb * wb) / R;
    }
    auto toPlan = [this](double u, double v) {
        return CQelCoord2D(m_StartPt.m_x + u * m_Cos - v * m_Sin, m_StartPt.m_y + u * m_Sin + v * m_Cos);
    };
    // Both tangent points use the same angle because the tangent meets each circle with parallel
    // radii. pt is therefore the start tangent point, not the point straight across from the
    // start.
    const CQelCoord2D t1 = toPlan(-wb * cA, -wb * sA);
    const CQelCoord2D t2 = toPlan(L - we * cA, -we * sA);
    double c = 1.0, s = 0.0, l = 0.0;
    CalcCosSin(t1, t2, &c, &s, &l);
    if (pt) *pt = t1;
    if (cos) *cos = c;
    if (sin) *sin = s;
    if (len) *len = l;
    return true;
}

namespace {

// A road surface: its start line from `start` along (c, s) at the road's
// height beside the edge's start, or, where the road falls 1 m or more
// below the site, the three points that pointAt gives at t, t + 1 and t - 1
// along the edge; then the point 1 m across towards the site, higher by g.
template <class PointAt>
std::vector<CQelCoord3D> RoadSurface(const CLineCondSlope& edge, double z, double base, double g, CQelCoord2D start,
                                     double c, double s, PointAt pointAt)
{
    std::vector<CQelCoord3D> points;
    double t = 0.0;
    if (!edge.CalKanwaPosition2(z, &t)) {
        const double h = edge.GetRoadHeight(z, edge.m_StartPt) + base;
        points.emplace_back(start.m_x, start.m_y, h);
        points.emplace_back(start.m_x + c, start.m_y + s, h);
    } else {
        for (double at : {t, t + 1.0, t - 1.0}) points.push_back(pointAt(at));
    }
    const CQelCoord3D p1 = points.front();
    points.emplace_back(p1.m_x - s, p1.m_y + c, p1.m_z + g);
    return points;
}

} // namespace

std::vector<CQelCoord3D> CLineCondSlope::GetRoadSlopeParamOnRoad(double z, double e, double g) const
{
    QEL_ASSERT(IsRoad());
    CQelCoord2D f;
    double cf = 1.0, sf = 0.0, lf = 0.0;
    // The assert alone does not guard release builds, so a non-road edge or a missing far boundary
    // returns an empty list.
    if (!IsRoad() || !CalcRoadLineParam(&f, &cf, &sf, &lf, false)) return {};
    // base = e * g is the rise over the horizontal distance e; for example, e 4 and g 1.25 lift
    // every point by 5.
    const double base = e * g;
    return RoadSurface(*this, z, base, g, f, cf, sf, [&](double at) {
        // Along the far boundary in proportion to the edge.
        const double k = at / m_Length * lf;
        // The height is read on the edge itself at distance at, while the point is placed
        // proportionally along the far boundary of length lf.
        const CQelCoord2D onEdge(m_StartPt.m_x + at * m_Cos, m_StartPt.m_y + at * m_Sin);
        return CQelCoord3D(f.m_x + k * cf, f.m_y + k * sf, base + GetRoadHeight(z, onEdge));
    });
}

std::vector<CQelCoord3D> CLineCondSlope::GetRoadSlopeParamOnSite2(double z, double e, double g) const
{
    QEL_ASSERT(IsRoad());
    if (!IsRoad()) return {};
    const double wb = GetBegRoadWidth();
    const double we = GetEndRoadWidth();
    // The narrower end width, relaxation included, sets a line parallel to the edge, and each
    // sample takes the road height at its own point on that line.
    const double w = wb < we ? wb : we;
    const CQelCoord2D q(m_StartPt.m_x + w * m_Sin, m_StartPt.m_y - w * m_Cos);
    const double base = e * g;
    return RoadSurface(*this, z, base, g, q, m_Cos, m_Sin, [&](double at) {
        const CQelCoord2D p(q.m_x + at * m_Cos, q.m_y + at * m_Sin);
        return CQelCoord3D(p.m_x, p.m_y, base + GetRoadHeight(z, p));
    });
}

std::vector<CQelCoord3D> CLineCondSlope::GetRinchiSlopeParam(double z, double e, double g, double h, double r) const
{
    QEL_ASSERT(IsRinchi());
    if (!IsRinchi()) return {};
    double H = z + r + e * g;
    // Example: z 10, h 13, r 0 and e 0 give H = 10 + (13 - 10 - 1) / 2 = 11; adjacent land less
    // than 1 m higher adds nothing.
    if (h - z >= 1.0) H += (h - z - 1.0) / 2.0;
    const CQelCoord2D& s = m_StartPt;
    return {CQelCoord3D(s.m_x, s.m_y, H), CQelCoord3D(s.m_x + m_Length * m_Cos, s.m_y + m_Length * m_Sin, H),
            CQelCoord3D(s.m_x - m_Sin, s.m_y + m_Cos, H + g)};
}

CLineCondSlopeArea::CLineCondSlopeArea(const CLineCondExArea& list)
{
    reserve(list.size());
    for (const CLineCondEx& e : list) emplace_back(e);
}

CLineCondExArea CLineCondSlopeArea::ToLineCondExArea() const
{
    CLineCondExArea list;
    list.reserve(size());
    // Slicing to the base class drops both end widths, so converting back sets both ends to
    // m_RoadWidth.
    for (const CLineCondSlope& e : *this) list.push_back(static_cast<const CLineCondEx&>(e));
    return list;
}
