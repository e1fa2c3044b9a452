// How far the check points lie from the conforming building: segments at a
// check point's height from the nearest face or corner of the base blocks
// to the point, the radii of the check-point lines' arcs, and where the
// rays towards the boundary's ends first meet a corner.
#include "library/slantline/SyasenCheckBlockParam.hpp"

#include "library/core/QelShims.hpp"
#include "library/geometry/QelCommon.hpp"

#include <cfloat>
#include <cmath>

namespace {

// Sentinel for no hit: larger than any coordinate kept here, yet finite, so it still compares and
// can serve as a coordinate.
constexpr double kNone = 1e38;

// The frame of an origin and a direction (c, s), its normal to the left.
struct Frame {
    CQelCoord2D o;
    double c, s;

    // U is the distance from o along (c, s) and V the distance to its left; At maps back. Example:
    // with c = 0 and s = 1, a point one unit east of o has U = 0 and V = -1.
    double U(const CQelCoord2D& q) const { return (q.m_x - o.m_x) * c + (q.m_y - o.m_y) * s; }
    double V(const CQelCoord2D& q) const { return -(q.m_x - o.m_x) * s + (q.m_y - o.m_y) * c; }
    CQelCoord3D At(double u, double v, double z) const
    {
        return CQelCoord3D(o.m_x + u * c - v * s, o.m_y + u * s + v * c, z);
    }
};

// a <= b within 1e-6.
bool NotAbove(double a, double b)
{
    return fcmp6(a - b) <= 0;
}

// A segment equal to the last one is skipped, so repeated calls for the same point add it once;
// equal segments further back are kept.
void AddSegment(std::vector<CoordLine3D>& list, const CQelCoord3D& from, const CQelCoord3D& to)
{
    CoordLine3D line;
    line.m_Beg3D = from;
    line.m_End3D = to;
    if (list.empty() || !(list.back() == line)) list.push_back(line);
}

} // namespace

// Along the line U = U(point), finds the base-block edge lying wholly left of the reference line
// that is closest to it, and joins that hit, at the point's height, to the point. Example: an edge
// from (u 0, v 2) to (u 4, v 6) with the point at u 1 hits at v 3. With no hit the segment starts
// on the reference line itself.
void CSyasenCheckBlockParam::CreateAreaEdgeLineDistance(CQelCoord2D origin, double c, double s, CQelCoord3D point,
                                                        std::vector<CoordLine3D>& list) const
{
    const Frame f{origin, c, s};
    const double up = f.U(point);
    double best = kNone;
    for (const CQelBlockCube& block : m_Block) {
        if (!IsBaseMark(block)) continue;
        const std::size_t n = block.m_Coord.size();
        for (std::size_t i = 0; i < n; ++i) {
            const CQelBlockCoord& a = block.m_Coord[i == 0 ? n - 1 : i - 1];
            const CQelBlockCoord& b = block.m_Coord[i];
            const double ua = f.U(a), va = f.V(a), ub = f.U(b), vb = f.V(b);
            // Edges reaching right of the reference line do not face it.
            if (fcmp6(va) < 0 || fcmp6(vb) < 0) continue;
            // An edge square to the reference line counts only when it lies on U = up, and then by
            // its end a.
            if (fcmp6(ua - ub) != 0) {
                if ((NotAbove(ua, up) && NotAbove(up, ub)) || (NotAbove(ub, up) && NotAbove(up, ua))) {
                    const double v = va + (up - ua) / (ub - ua) * (vb - va);
                    if (v < best) best = v;
                }
            } else if (fcmp6(ua - up) == 0 && va < best) {
                best = va;
            }
        }
    }
    AddSegment(list, f.At(up, best < kNone ? best : 0.0, point.m_z), point);
}

// Takes the highest base-block corner straight below the point along -V within 1e-6; when none
// lies there, no segment is added. CreateAreaEdgeLine3 sets the origin at the point, so up and vp
// are zero there.
void CSyasenCheckBlockParam::CreateAreaEdgeLineDistanceNorthside(const CQelCoord2D& origin, double c, double s,
                                                                 const CQelCoord3D& point,
                                                                 std::vector<CoordLine3D>& list) const
{
    const Frame f{origin, c, s};
    const double up = f.U(point);
    const double vp = f.V(point);
    double best = -DBL_MAX;
    bool found = false;
    for (const CQelBlockCube& block : m_Block) {
        if (!IsBaseMark(block)) continue;
        for (const CQelBlockCoord& q : block.m_Coord) {
            const double v = f.V(q);
            if (fcmp6(f.U(q) - up) == 0 && fcmp6(v - vp) < 0 && v > best) {
                best = v;
                found = true;
            }
        }
    }
    if (found) AddSegment(list, f.At(up, best, point.m_z), point);
}

// Does nothing without basic check points or when m_AreaEdgeNo is zero or more. Given an angle,
// each distance uses that direction in the point's own frame; otherwise it uses the reference
// frame.
void CSyasenCheckBlockParam::CreateAreaEdgeLine3(CQelCoord2D origin, double c, double s, std::vector<CoordLine3D>& list,
                                                 const double* angle) const
{
    if (m_BasicCpnt.empty() || m_AreaEdgeNo >= 0) return;
    if (angle) {
        c = std::cos(*angle);
        s = std::sin(*angle);
    }
    auto distance = [&](const CQelCoord3D& p) {
        if (angle)
            CreateAreaEdgeLineDistanceNorthside(CQelCoord2D(p.m_x, p.m_y), c, s, p, list);
        else
            CreateAreaEdgeLineDistance(origin, c, s, p, list);
    };
    for (const CQelCoord3DCrsPntArray& line : m_CpntLine) {
        const std::size_t k = line.size();
        // A line without points measures the first and last basic check points, and only in the
        // reference frame.
        if (k == 0) {
            if (!angle) {
                CreateAreaEdgeLineDistance(origin, c, s, m_BasicCpnt.front().GetPoint(), list);
                CreateAreaEdgeLineDistance(origin, c, s, m_BasicCpnt.back().GetPoint(), list);
            }
            continue;
        }
        // line[0] is never tested. Each later point is either a centre, which adds both radii and
        // skips its far end, or a vertex, which measures both ends of the step. Example: for
        // points 0 to 3, with 1 a vertex and 2 a centre, points 0 and 1 are measured, then radii
        // 1-2 and 2-3 are added.
        std::size_t g = 1;
        while (g < k) {
            if (line[g].m_CrsType != CQelCoord3DCrsPnt::VERTEX) {
                AddSegment(list, line[g - 1], line[g]);
                // A centre that ends the line has no second radius.
                if (g + 1 >= k) break;
                AddSegment(list, line[g], line[g + 1]);
                g += 2;
            } else {
                distance(line[g - 1]);
                distance(line[g]);
                g += 1;
            }
        }
    }
}

// Along each ray from the check point to an end (the record's own ends when m_bOwnEnds is set),
// finds the nearest base corner of the record's blocks lying on the ray within 1e-6. When no such
// corner exists, the end itself is returned.
void CSyasenCheckBlockParam::CreateAreaEdgeLine2(const CSphereRatioParam& record, CQelCoord2D& first,
                                                 CQelCoord2D& second) const
{
    first = second = CQelCoord2D(kNone, kNone);
    const CQelCoord2D ends[2] = {record.m_bOwnEnds ? record.m_BegPoint : m_BegPoint,
                                 record.m_bOwnEnds ? record.m_EndPoint : m_EndPoint};
    const CQelCoord3D p3 = record.GetPoint();
    const CQelCoord2D p(p3.m_x, p3.m_y);
    CQelCoord2D t[2];
    double best[2] = {kNone, kNone};
    for (int k = 0; k < 2; ++k) {
        const double len = _hypot(ends[k].m_x - p.m_x, ends[k].m_y - p.m_y);
        // An end at the point has no direction: no corner can lie on it.
        t[k] = CQelCoord2D((ends[k].m_x - p.m_x) / len, (ends[k].m_y - p.m_y) / len);
    }
    for (const CQelBlockCube& block : record.m_Blocks) {
        if (!IsBaseMark(block)) continue;
        const std::size_t n = block.m_Coord.size();
        for (std::size_t i = 0; i < n; ++i) {
            const CQelBlockCoord& q = block.m_Coord[i == 0 ? n - 1 : i - 1];
            const double wx = q.m_x - p.m_x;
            const double wy = q.m_y - p.m_y;
            for (int k = 0; k < 2; ++k) {
                const double a = wx * t[k].m_x + wy * t[k].m_y;
                const double side = -wx * t[k].m_y + wy * t[k].m_x;
                if (fcmp6(a) >= 0 && fcmp6(side) == 0 && a < best[k]) best[k] = a;
            }
        }
    }
    CQelCoord2D* out[2] = {&first, &second};
    for (int k = 0; k < 2; ++k)
        *out[k] = best[k] < kNone ? CQelCoord2D(p.m_x + best[k] * t[k].m_x, p.m_y + best[k] * t[k].m_y) : ends[k];
}

// Signed area by the trapezoid sum, positive for counter-clockwise order. Example: (0,0), (1,0),
// (1,1), (0,1) gives a single nonzero term of 2, so the area is 1; an empty list gives 0.
double CSyasenCheckBlockParam::CalcArea(const std::vector<CQelCoord3DEx>& vertices)
{
    const std::size_t m = vertices.size();
    double sum = 0.0;
    for (std::size_t i = 0; i < m; ++i) {
        const CQelCoord3DEx& prev = vertices[i == 0 ? m - 1 : i - 1];
        const CQelCoord3DEx& cur = vertices[i];
        sum += (prev.m_x - cur.m_x) * (cur.m_y + prev.m_y);
    }
    return sum / 2.0;
}
