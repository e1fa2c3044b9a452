/*
 * Builds and queries the shared vertex, edge and face tables. WriteLoop walks a point list and
 * calls WriteEdge for each side. WriteEdge looks up both points in the vertex table and the pair
 * in the edge table, then records the signed edge number in the loop. Once every group is in
 * m_Face, Gather sorts the groups into solids by comparing those signed numbers. LoopPoints and
 * LoopPolygon turn a loop back into points by following the signs.
 */
#include "library/brep/QelBrep.hpp"

#include <cstdlib>

// A linear scan using CQelCoord3D's ==, so filling n vertices costs about n²/2 comparisons. The
// first match wins: a point close to two stored vertices maps to the earlier one.
int CBrepVertexArray::Add(const CQelCoord3D& p)
{
    for (size_t i = 0; i < size(); ++i)
        if ((*this)[i] == p) return static_cast<int>(i);
    push_back(p);
    return static_cast<int>(size()) - 1;
}

// Suppose edge 0 is (3, 7). Then Add(3, 7, g) returns +1 and Add(7, 3, g) returns -1. Either call
// appends g to that edge's m_Face, so the size of m_Face counts how many loops use the edge.
int CBrepEdgeArray::Add(int start, int end, int face)
{
    for (size_t i = 0; i < size(); ++i) {
        CBrepEdge& e = (*this)[i];
        // Numbers are one-based so that 0 never names an edge and +n and -n stay distinct.
        const int number = static_cast<int>(i) + 1;
        if (e.m_Start == start && e.m_End == end) {
            e.m_Face.push_back(face);
            return number;
        }
        if (e.m_Start == end && e.m_End == start) {
            e.m_Face.push_back(face);
            return -number;
        }
    }
    push_back(CBrepEdge(start, end, face));
    // After push_back the size equals the new edge's index plus one, which is its positive number.
    return static_cast<int>(size());
}

// Direction is ignored: 3 and -3 both match an edge stored as 3 or as -3.
bool CBrepFace::IsEdge(int edge) const
{
    for (int n : *this)
        if (n == edge || n == -edge) return true;
    return false;
}

bool CBrepFace::IsEdge(const CBrepFace& other) const
{
    for (int n : other)
        if (IsEdge(n)) return true;
    return false;
}

// Compares every loop of one group with every loop of the other, so the cost grows with the
// product of their edge counts.
bool CBrepFaceArray2::IsEdge(const CBrepFaceArray2& other) const
{
    for (const CBrepFace& mine : *this)
        for (const CBrepFace& theirs : other)
            if (mine.IsEdge(theirs)) return true;
    return false;
}

// Only the first (outer) loop feeds the plane, so holes never change the result.
CQelVector3D CBrepFaceArray2::GetVector(const CQelBrep& brep) const
{
    if (empty()) return CQelVector3D(0, 0, 0);
    CQelAreaCoord3D polygon;
    for (const CQelCoord3D& p : brep.LoopPoints(front())) polygon.push_back(p);
    polygon.CalcPlaneEquation();
    return polygon.GetVector();
}

// The result depends on the order of calls. Take groups 0 and 1 that share no edge, and group 2
// that touches both: 0 gives solid {0}, 1 gives {1}, and 2 joins {0, 2}. Solid {1} stays separate.
void CBrepBlockArray::Add(const CBrepFaceArrayArray& groups, int n)
{
    if (n < 0 || static_cast<size_t>(n) >= groups.size()) return;
    const CBrepFaceArray2& group = groups[static_cast<size_t>(n)];
    for (CBrepBlock& solid : *this) {
        for (int g : solid) {
            if (g < 0 || static_cast<size_t>(g) >= groups.size()) continue;
            if (groups[static_cast<size_t>(g)].IsEdge(group)) {
                solid.push_back(n);
                return;
            }
        }
    }
    CBrepBlock solid;
    solid.push_back(n);
    push_back(solid);
}

std::vector<CQelCoord3D> CQelBrep::LoopPoints(const CBrepFace& loop) const
{
    std::vector<CQelCoord3D> points;
    points.reserve(loop.size());
    for (int number : loop) {
        if (number == 0) continue;
        // The absolute value is taken in long long so INT_MIN cannot overflow. Example: -3 becomes
        // index 2, and its m_End is used as the point.
        const size_t e = static_cast<size_t>(std::abs(static_cast<long long>(number))) - 1;
        if (e >= m_Edge.size()) continue;
        const int v = number > 0 ? m_Edge[e].m_Start : m_Edge[e].m_End;
        if (v < 0 || static_cast<size_t>(v) >= m_Vertex.size()) continue;
        points.push_back(m_Vertex[static_cast<size_t>(v)]);
    }
    return points;
}

void CQelBrep::ClearTables()
{
    m_Block.clear();
    m_Vertex.clear();
    m_Edge.clear();
    m_Face.clear();
}

// Does not clear m_Block, so a second run appends solids. Callers clear it first.
void CQelBrep::Gather()
{
    for (size_t n = 0; n < m_Face.size(); ++n) m_Block.Add(m_Face, static_cast<int>(n));
}

void CQelBrep::WriteEdge(const CQelCoord3D& from, const CQelCoord3D& to, int g, CBrepFace& loop)
{
    const int a = m_Vertex.Add(from);
    const int b = m_Vertex.Add(to);
    loop.Add(m_Edge.Add(a, b, g));
}

// For k = 0 the value k - 1 wraps around but the loop body never runs, so the loop stays empty.
// For three points the edges are 2→0, 0→1, 1→2.
void CQelBrep::WriteLoop(const std::vector<CQelCoord3D>& points, int g, CBrepFace& loop)
{
    const size_t k = points.size();
    size_t prev = k - 1;
    for (size_t i = 0; i < k; ++i) {
        WriteEdge(points[prev], points[i], g, loop);
        prev = i;
    }
}

CQelAreaCoord3D CQelBrep::LoopPolygon(const CBrepFace& loop, int tag) const
{
    CQelAreaCoord3D polygon;
    for (const CQelCoord3D& p : LoopPoints(loop)) polygon.push_back(p);
    polygon.tag = tag;
    polygon.SetMaxMin();
    polygon.GetPlaneEquation();
    return polygon;
}
