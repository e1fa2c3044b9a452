// Blocks into the tables (one face per block top) and upward faces back into
// blocks standing on height 0.

#include "library/blocks/QelBlockCube.hpp"
#include "library/blocks/QelBlockCubeArray.hpp"
#include "library/brep/QelBrep.hpp"

// Each block becomes its own one-loop group, with its corners taken in stored order. Blocks whose
// top outlines share an edge end up in one solid.
void CQelBrep::ToBrep(const CQelBlockCubeArray& blocks)
{
    ClearTables();
    for (const CQelBlockCube& block : blocks) {
        std::vector<CQelCoord3D> points;
        points.reserve(block.m_Coord.size());
        for (const CQelBlockCoord& v : block.m_Coord) points.emplace_back(v.m_x, v.m_y, v.m_z);
        CBrepFaceArray2 group;
        group.m_Id = block.m_Work;
        group.emplace_back();
        // The group's index in m_Face is the size before push_back, and that index is the face
        // number stored on its edges.
        WriteLoop(points, static_cast<int>(m_Face.size()), group.back());
        m_Face.push_back(group);
    }
    Gather();
}

// The output follows solid order and join order, not the order of m_Face.
CQelBlockCubeArray CQelBrep::ToQelBlock() const
{
    CQelBlockCubeArray result;
    for (const CBrepBlock& solid : m_Block) {
        for (int g : solid) {
            if (g < 0 || static_cast<size_t>(g) >= m_Face.size()) continue;
            const CBrepFaceArray2& group = m_Face[static_cast<size_t>(g)];
            // A group without loops has no outline to stand on.
            if (group.empty()) continue;
            CQelBlockCube block;
            for (const CQelCoord3D& p : LoopPoints(group.front())) {
                CQelBlockCoord v;
                v.m_x = p.m_x;
                v.m_y = p.m_y;
                v.m_z = p.m_z;
                block.m_Coord.push_back(v);
            }
            block.SetWork(group.m_Id);
            block.GetPlaneEquation(false);
            block.GetPlaneEquation(true);
            // Faces whose PlaneC(false) is zero or negative are dropped. SetMinMax and SetType run
            // only on the faces that are kept.
            if (block.PlaneC(false) > 0) {
                block.SetMinMax();
                block.SetType();
                result.push_back(block);
            }
        }
    }
    return result;
}
