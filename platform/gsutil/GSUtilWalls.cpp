// CGSUtil members that turn outlines with arc centres, and a zone's outer
// contour, into wall segments and wall arcs.
#include "library/walls/QelWall.hpp"
#include "platform/gsutil/GSUtil.hpp"

namespace {

CQelCoord2D Plan(const CQelCoord3D& p) { return CQelCoord2D(p.m_x, p.m_y); }

} // namespace

void CGSUtil::AreaToLineArc(const CQelCoord3DCrsPntArray* outline, CQelWallLineArray& lines,
                            CQelWallArcArray& arcs)
{
    if (outline == nullptr) return;
    const CQelCoord3DCrsPntArray& p = *outline;
    const size_t n = p.size();
    for (size_t i = 1; i < n; ++i) {
        switch (p[i].m_CrsType) {
        case CQelCoord3DCrsPnt::VERTEX:
            lines.Add(Plan(p[i - 1]), Plan(p[i]), false);
            break;
        case CQelCoord3DCrsPnt::CENTER_CCW:
        case CQelCoord3DCrsPnt::CENTER_CW: {
            // A centre at the very end has no end vertex: nothing to draw.
            if (i + 1 >= n) return;
            // Clockwise arcs carry the shared flag; readers of the list tell
            // the two senses apart by it.
            const bool ccw = p[i].m_CrsType == CQelCoord3DCrsPnt::CENTER_CCW;
            arcs.Add(Plan(p[i - 1]), Plan(p[i + 1]), Plan(p[i]), ccw, !ccw);
            ++i;
            break;
        }
        default:
            break;
        }
    }
}

void CGSUtil::AreaToLineArc(const std::vector<CQelCoord3DCrsPntArray>& outlines, CQelWallLineArray& lines,
                            CQelWallArcArray& arcs)
{
    for (const CQelCoord3DCrsPntArray& outline : outlines) AreaToLineArc(&outline, lines, arcs);
}

int CGSUtil::ZoneToLineArc(const API_Element& zone, CQelWallLineArray& lines, CQelWallArcArray& arcs)
{
    AreaToLineArc(ZoneToQelArea2(zone, false), lines, arcs);
    return 0;
}
