// Filling the tables from polygons and contour lists, and reading faces back
// as polygons.

#include "library/brep/QelBrep.hpp"

namespace {

// Copies the polygon's points in order, so WriteLoop can take them as a plain vector.
std::vector<CQelCoord3D> PointsOf(const CQelAreaCoord3D& polygon)
{
    return std::vector<CQelCoord3D>(polygon.begin(), polygon.end());
}

// Keeps x and y and sets z to 0. Walls and bottoms are built from these points.
CQelCoord3D Foot(const CQelCoord3D& p) { return CQelCoord3D(p.m_x, p.m_y, 0.0); }

} // namespace

void CQelBrep::ToBrep(const std::vector<CQelAreaCoord3D>& polygons, bool bClose)
{
    ClearTables();
    for (const CQelAreaCoord3D& polygon : polygons) {
        CBrepFaceArray2 group;
        group.m_Id = polygon.tag;
        group.emplace_back();
        // The group's index is m_Face.size() before push_back, which is the face number its edges
        // record.
        WriteLoop(PointsOf(polygon), static_cast<int>(m_Face.size()), group.back());
        m_Face.push_back(group);
    }
    Gather();

    if (bClose) {
        // Walls from every edge that one loop alone uses down to height 0;
        // the wall's top edge runs against the polygon's, so they share it.
        const size_t edgeCount = m_Edge.size();
        // edgeCount is read before the loop, so the wall edges added inside it never get walls of
        // their own.
        for (size_t i = 0; i < edgeCount; ++i) {
            // An edge used by two polygons has two entries, in either direction, so only free
            // boundary edges get a wall.
            if (m_Edge[i].m_Face.size() != 1) continue;
            const int s = m_Edge[i].m_Start;
            const int e = m_Edge[i].m_End;
            if (s < 0 || e < 0 || static_cast<size_t>(s) >= m_Vertex.size() ||
                static_cast<size_t>(e) >= m_Vertex.size())
                continue;
            const CQelCoord3D top1 = m_Vertex[static_cast<size_t>(s)];
            const CQelCoord3D top2 = m_Vertex[static_cast<size_t>(e)];
            // Edges lying wholly at or below height 0 get no wall.
            if (!(top1.m_z > 0 || top2.m_z > 0)) continue;
            const CQelCoord3D foot1 = Foot(top1);
            const CQelCoord3D foot2 = Foot(top2);
            const int g = static_cast<int>(m_Face.size());
            CBrepFaceArray2 wall;
            wall.emplace_back();
            CBrepFace& loop = wall.back();
            // Example: top1 has z = 3 and top2 has z = 0. The wall writes foot1→foot2, skips
            // foot2→top2 because they are equal, then writes top2→top1 and top1→foot1, giving a
            // triangle. top2→top1 runs against the polygon's edge, so it comes back negative and
            // that edge now lists two faces.
            WriteEdge(foot1, foot2, g, loop);
            if (!(foot2 == top2)) WriteEdge(foot2, top2, g, loop);
            WriteEdge(top2, top1, g, loop);
            if (!(foot1 == top1)) WriteEdge(top1, foot1, g, loop);
            m_Face.push_back(wall);
        }

        // A bottom at height 0 under every polygon, running backwards.
        for (const CQelAreaCoord3D& polygon : polygons) {
            const int g = static_cast<int>(m_Face.size());
            CBrepFaceArray2 bottom;
            bottom.emplace_back();
            CBrepFace& loop = bottom.back();
            const size_t k = polygon.size();
            if (k > 0) {
                // For k = 3 the bottom runs 0→2, 2→1, 1→0, the reverse of the top loop. Its edges
                // therefore meet the walls' foot edges in the opposite direction. For k = 1 the
                // inner loop does not run, because j starts at 0.
                WriteEdge(Foot(polygon[0]), Foot(polygon[k - 1]), g, loop);
                for (size_t j = k - 1; j >= 1; --j) WriteEdge(Foot(polygon[j]), Foot(polygon[j - 1]), g, loop);
            }
            m_Face.push_back(bottom);
        }

        // Walls and bottoms can join solids that were separate, so the solids are rebuilt from
        // scratch.
        m_Block.clear();
        Gather();
    }
    Dump();
}

void CQelBrep::ToBrep(const std::vector<std::vector<CQelAreaCoord3D>>& faces)
{
    ClearTables();
    for (const std::vector<CQelAreaCoord3D>& contours : faces) {
        // Every contour of the list becomes a loop of the same group g, and m_Id stays 0.
        const int g = static_cast<int>(m_Face.size());
        CBrepFaceArray2 group;
        for (const CQelAreaCoord3D& contour : contours) {
            group.emplace_back();
            WriteLoop(PointsOf(contour), g, group.back());
        }
        m_Face.push_back(group);
    }
    Gather();
    Dump();
}

std::vector<std::vector<CQelAreaCoord3D>> CQelBrep::ToQelArea(int solid) const
{
    std::vector<std::vector<CQelAreaCoord3D>> result;
    if (solid < 0 || static_cast<size_t>(solid) >= m_Block.size()) return result;
    for (int g : m_Block[static_cast<size_t>(solid)]) {
        if (g < 0 || static_cast<size_t>(g) >= m_Face.size()) continue;
        const CBrepFaceArray2& group = m_Face[static_cast<size_t>(g)];
        std::vector<CQelAreaCoord3D> polygons;
        // Each loop becomes one polygon carrying its group's m_Id.
        for (const CBrepFace& loop : group) polygons.push_back(LoopPolygon(loop, group.m_Id));
        result.push_back(std::move(polygons));
    }
    return result;
}

// Flattens the result, so the boundaries between solids are lost.
std::vector<std::vector<CQelAreaCoord3D>> CQelBrep::ToQelArea() const
{
    std::vector<std::vector<CQelAreaCoord3D>> result;
    for (size_t s = 0; s < m_Block.size(); ++s) {
        std::vector<std::vector<CQelAreaCoord3D>> part = ToQelArea(static_cast<int>(s));
        for (auto& polygons : part) result.push_back(std::move(polygons));
    }
    return result;
}
