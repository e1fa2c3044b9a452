// The check-point line of a check: from where to where along the boundary
// it runs, the straight part outside the boundary (or across the road),
// the corner arcs at its ends and the ground heights along it.
#include "library/slantline/SyasenCheckBlockParam.hpp"

#include "library/core/QelAssert.hpp"
#include "library/core/QelShims.hpp"
#include "library/slantline/SyasenCheck.hpp"

#include <cmath>
#include <numbers>

namespace {

constexpr double kUnsetMin = 1e38;
constexpr double kUnsetMax = -1e38;

const CLineCondEx& Edge(const CLineCondExArea& area, int i)
{
    return area.at(static_cast<std::size_t>(i));
}

// The plan direction of angle phi in the frame of direction (dx, dy).
CQelCoord2D Towards(const CQelCoord2D& from, double dist, double phi, double dx, double dy)
{
    const double c = std::cos(phi), s = std::sin(phi);
    return CQelCoord2D(from.m_x + dist * (c * dx - s * dy), from.m_y + dist * (c * dy + s * dx));
}

// Where a corner arc's far side starts: across the road at its full width,
// or the check line's start.
CQelCoord2D ArcBase(const CLineCondEx& edge, double distance)
{
    if (edge.IsRoad()) return edge.CalcRoadLineParam(false);
    return CQelCoord2D(edge.m_StartPt.m_x + distance * edge.m_Sin, edge.m_StartPt.m_y - distance * edge.m_Cos);
}

CQelCoord3DCrsPnt LinePoint(const CQelCoord2D& p, double z, int type)
{
    return CQelCoord3DCrsPnt(CQelCoord3D(p.m_x, p.m_y, z), type);
}

} // namespace

void CSyasenCheckBlockParam::SetMinMax(const CLineCondExArea& area, double* min, double* max) const
{
    *min = kUnsetMin;
    *max = kUnsetMax;
    if (!HasEdge(area)) return;
    const CLineCondEx& edge = Edge(area, m_EdgeNo);
    const double dx = edge.m_Cos, dy = edge.m_Sin;
    const CQelCoord2D o = edge.IsRoad() ? edge.CalcRoadLineParam(true) : m_BegPoint;
    const CQelBlockCubeArray* blocks = nullptr;
    if (m_CalcKind.m_CalcType == 0)
        blocks = &m_Block;
    else if (m_CalcKind.m_CalcType == 1)
        blocks = &m_SrcBlock;
    QEL_ASSERT(blocks != nullptr);
    if (!blocks) return;
    for (const CQelBlockCube& block : *blocks) {
        // A block no site holds has no place along the boundary.
        if (!IsNear(block)) continue;
        for (const CQelBlockCoord& v : block.m_Coord) {
            const double t = (v.m_x - o.m_x) * dx + (v.m_y - o.m_y) * dy;
            if (t < *min) *min = t;
            if (t > *max) *max = t;
        }
    }
    if (*min == kUnsetMin) return;
    // From the origin across to the boundary's start.
    const double shift = (o.m_x - m_BegPoint.m_x) * dx + (o.m_y - m_BegPoint.m_y) * dy;
    *min += shift;
    *max += shift;
}

void CSyasenCheckBlockParam::CreateChkPntPos(const CLineCondExArea& area, double* xmin, double* xmax) const
{
    *xmin = kUnsetMin;
    *xmax = kUnsetMax;
    if (!HasEdge(area)) return;
    SetMinMax(area, xmin, xmax);
    if (*xmin == kUnsetMin) return;
    switch (m_CalcKind.m_BegCpntType) {
    case 0: break;
    case 1:
    case 3:
    case 4: *xmin = 0.0; break;
    case 2: *xmin = -m_CalcKind.m_BegCpntLength; break;
    default: QEL_ASSERT(false); break;
    }
    switch (m_CalcKind.m_EndCpntType) {
    case 0: break;
    case 1:
    case 3:
    case 4: *xmax = m_Length; break;
    case 2: *xmax = m_Length + m_CalcKind.m_EndCpntLength; break;
    default: QEL_ASSERT(false); break;
    }
}

double CSyasenCheckBlockParam::GetHeight1(double x, const CLineCondExArea& /*area*/) const
{
    const double h0 = m_BegHeight, h1 = m_EndHeight, L = m_Length;
    if (m_bMidPoint) {
        const double g = _hypot(m_MidPoint.m_x - m_BegPoint.m_x, m_MidPoint.m_y - m_BegPoint.m_y);
        // A middle point not strictly inside the boundary has no profile.
        if (fcmp6(g) > 0 && fcmp6(g - L) < 0) {
            if (fcmp6(g - x) > 0) return h0 + (m_MidPoint.m_z - h0) * x / g;
            return h1 + (m_MidPoint.m_z - h1) * (x - L) / (g - L);
        }
    }
    return L != 0.0 ? h0 + x / L * (h1 - h0) : h0;
}

bool CSyasenCheckBlockParam::GetBegArcParam(const CLineCondExArea& area, bool half, double* start, double* end) const
{
    if (!HasEdge(area)) return false;
    const CLineCondEx& edge = Edge(area, m_EdgeNo);
    const CLineCondEx& prev = Edge(area, area.GetSiteNextNo(m_EdgeNo - 1));
    if (prev.IsSumikiri()) return false;
    const double dx = edge.m_Cos, dy = edge.m_Sin;
    const CQelCoord2D& p = m_BegPoint;
    const CQelCoord2D& s = prev.m_StartPt;
    if (fcmp6(-(s.m_x - p.m_x) * dy + (s.m_y - p.m_y) * dx) >= 0) return false;
    const CQelCoord2D c = ArcBase(edge, m_CpntDistance);
    const double cx = c.m_x - p.m_x, cy = c.m_y - p.m_y;
    if (end) *end = std::atan2(-cx * dy + cy * dx, cx * dx + cy * dy);
    const double X = -(prev.m_Cos * dx + prev.m_Sin * dy);
    const double Y = prev.m_Cos * dy - prev.m_Sin * dx;
    if (start) *start = half ? std::atan2(Y, X) / 2.0 : std::atan2(Y, X) + std::numbers::pi / 2.0;
    return true;
}

bool CSyasenCheckBlockParam::GetEndArcParam(const CLineCondExArea& area, bool half, double* start, double* end) const
{
    if (!HasEdge(area)) return false;
    const CLineCondEx& edge = Edge(area, m_EdgeNo);
    const int n = area.GetSiteNextNo(m_EdgeNo + 1);
    const CLineCondEx& next = Edge(area, n);
    if (next.IsSumikiri()) return false;
    const CLineCondEx& after = Edge(area, area.GetSiteNextNo(n + 1));
    const double dx = edge.m_Cos, dy = edge.m_Sin;
    const CQelCoord2D& e = m_EndPoint;
    const CQelCoord2D& s = after.m_StartPt;
    if (fcmp6(-(s.m_x - e.m_x) * dy + (s.m_y - e.m_y) * dx) >= 0) return false;
    const CQelCoord2D c = ArcBase(edge, m_CpntDistance);
    const double cx = c.m_x + edge.m_Length * dx - e.m_x, cy = c.m_y + edge.m_Length * dy - e.m_y;
    if (start) *start = std::atan2(-cx * dy + cy * dx, cx * dx + cy * dy);
    const double X = next.m_Cos * dx + next.m_Sin * dy;
    const double Y = -next.m_Cos * dy + next.m_Sin * dx;
    if (end) *end = half ? (std::atan2(Y, X) - std::numbers::pi) / 2.0 : std::atan2(Y, X) - std::numbers::pi / 2.0;
    return true;
}

void CSyasenCheckBlockParam::CalcChkPntEx(const CSyasenCheck* check, double xmin, double xmax)
{
    m_CpntLine.clear();
    // The unset marks lie out of reach, and so may positions made from
    // stored lengths: neither gives a line.
    if (!IsNear(xmin) || !IsNear(xmax)) return;
    QEL_ASSERT(check != nullptr);
    if (!check) return;
    const CLineCondExArea& area = check->m_LineCondExArea;
    // Without a boundary edge there is no line to lay.
    if (!HasEdge(area)) return;
    const CLineCondEx& edge = Edge(area, m_EdgeNo);
    const double dx = edge.m_Cos, dy = edge.m_Sin;
    const CQelCoord2D& start = edge.m_StartPt;
    CQelCoord2D base(start.m_x + m_CpntDistance * dy, start.m_y - m_CpntDistance * dx);
    if (edge.IsRoad()) {
        base = edge.CalcRoadLineParam(true);
        // A check saved before its site's edge moved has its boundary off
        // the road: there is no line across the road to lay for it.
        const double y = -(m_BegPoint.m_x - start.m_x) * dy + (m_BegPoint.m_y - start.m_y) * dx;
        if (____fcmp(y) != 0) return;
    }
    // Positions count from the boundary's start, which need not be the
    // edge's start, whatever the edge's kind.
    const double shift = (m_BegPoint.m_x - start.m_x) * dx + (m_BegPoint.m_y - start.m_y) * dy;
    auto onLine = [&](double x) { return CQelCoord2D(base.m_x + (x + shift) * dx, base.m_y + (x + shift) * dy); };
    const double zBeg = GetHeight1(xmin, area);
    const double zEnd = GetHeight1(xmax, area);
    const CQelCoord2D lineBeg = onLine(xmin);
    const CQelCoord2D lineEnd = onLine(xmax);
    // The angle of a point about a centre in the boundary's frame.
    auto angleOf = [dx, dy](const CQelCoord2D& centre, const CQelCoord2D& p) {
        const double x = p.m_x - centre.m_x, y = p.m_y - centre.m_y;
        return std::atan2(-x * dy + y * dx, x * dx + y * dy);
    };
    // A corner arc runs clockwise about the boundary's end at the distance
    // of the line's end from it, so that it meets the line. One of no
    // radius or no sweep adds nothing, and one that would turn more than
    // half a turn sweeps back over the site.
    auto keepArc = [](double radius, double from, double to) {
        double sweep = std::fmod(from - to, 2.0 * std::numbers::pi);
        if (sweep < 0) sweep += 2.0 * std::numbers::pi;
        return fcmp6(radius) > 0 && fcmp6(sweep) > 0 && sweep <= std::numbers::pi;
    };
    // An arc turns about an end of the boundary only where the line reaches
    // that end; a range that stops short of it has no corner there.
    const bool reachesBeg = ____fcmp(xmin) <= 0;
    const bool reachesEnd = ____fcmp(xmax - m_Length) >= 0;

    CQelCoord3DCrsPntArray line;
    const int begKind = m_CalcKind.m_BegCpntType;
    double angle = 0.0;
    const double begRadius = _hypot(lineBeg.m_x - m_BegPoint.m_x, lineBeg.m_y - m_BegPoint.m_y);
    if ((begKind == 3 || begKind == 4) && reachesBeg && GetBegArcParam(area, begKind == 4, &angle, nullptr)
        && keepArc(begRadius, angle, angleOf(m_BegPoint, lineBeg))) {
        line.push_back(LinePoint(Towards(m_BegPoint, begRadius, angle, dx, dy), zBeg, CQelCoord3DCrsPnt::VERTEX));
        line.push_back(LinePoint(m_BegPoint, zBeg, CQelCoord3DCrsPnt::CENTER_CW));
    }
    line.push_back(LinePoint(lineBeg, zBeg, CQelCoord3DCrsPnt::VERTEX));
    if (m_bMidPoint) {
        const double t = (m_MidPoint.m_x - m_BegPoint.m_x) * dx + (m_MidPoint.m_y - m_BegPoint.m_y) * dy;
        if (____fcmp(t - xmin) > 0 && ____fcmp(t - xmax) < 0) {
            const double w = (m_MidPoint.m_x - start.m_x) * dx + (m_MidPoint.m_y - start.m_y) * dy;
            line.push_back(LinePoint(CQelCoord2D(base.m_x + w * dx, base.m_y + w * dy), m_MidPoint.m_z,
                                     CQelCoord3DCrsPnt::VERTEX));
        }
    }
    line.push_back(LinePoint(lineEnd, zEnd, CQelCoord3DCrsPnt::VERTEX));
    const int endKind = m_CalcKind.m_EndCpntType;
    const double endRadius = _hypot(lineEnd.m_x - m_EndPoint.m_x, lineEnd.m_y - m_EndPoint.m_y);
    if ((endKind == 3 || endKind == 4) && reachesEnd && GetEndArcParam(area, endKind == 4, nullptr, &angle)
        && keepArc(endRadius, angleOf(m_EndPoint, lineEnd), angle)) {
        line.push_back(LinePoint(m_EndPoint, zEnd, CQelCoord3DCrsPnt::CENTER_CW));
        line.push_back(LinePoint(Towards(m_EndPoint, endRadius, angle, dx, dy), zEnd, CQelCoord3DCrsPnt::VERTEX));
    }
    m_CpntLine.push_back(line);
}
