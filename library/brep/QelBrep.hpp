#pragma once
// Boundary representation of solids: one table of shared vertices, one of
// edges between them, face groups made of closed loops of signed edge
// numbers, and solids gathered from the groups that share edges.
//
// An edge is named in a loop by +n (edge n-1 from its start to its end) or
// -n (the same edge backwards); 0 never occurs. Identity is found by scans
// from the start of each table: the first equal vertex and the first edge
// joining the two vertices win.

#include <vector>

#include "library/geometry/QelAreaCoord3D.hpp"
#include "library/geometry/QelCoord.hpp"

class CQelBrep;
class CQelBlockCubeArray;

class CBrepVertexArray : public std::vector<CQelCoord3D> {
public:
    // Index of the first stored vertex equal to p (2.5e-5 per axis), else
    // the index of p appended.
    int Add(const CQelCoord3D& p);
};

class CBrepEdge {
public:
    int m_Start = 0;
    int m_End = 0;
    // The face group of every use of the edge by a loop, in order of use.
    std::vector<int> m_Face;

    CBrepEdge() = default;
    CBrepEdge(int start, int end, int face) : m_Start(start), m_End(end), m_Face{face} {}
};

class CBrepEdgeArray : public std::vector<CBrepEdge> {
public:
    // Signed number of the edge start -> end, appended when no edge joins
    // the two vertices yet; face is recorded in the edge's face list.
    int Add(int start, int end, int face);
};

// One closed loop of signed edge numbers.
class CBrepFace : public std::vector<int> {
public:
    // Kept by copies; nothing reads it.
    bool m_Flag = false;

    void Add(int edge) { push_back(edge); }
    void clear()
    {
        std::vector<int>::clear();
        m_Flag = false;
    }
    bool IsEdge(int edge) const;
    bool IsEdge(const CBrepFace& other) const;
};

// One planar face: its outer loop first, then its holes.
class CBrepFaceArray2 : public std::vector<CBrepFace> {
public:
    // The block's work number or the polygon's tag carried through.
    int m_Id = 0;

    bool IsEdge(const CBrepFaceArray2& other) const;
    // Unit normal of the first loop; (0, 0, 0) without one.
    CQelVector3D GetVector(const CQelBrep& brep) const;
};

class CBrepFaceArrayArray : public std::vector<CBrepFaceArray2> {};

// One solid: the face groups that form it, in the order they joined.
class CBrepBlock : public std::vector<int> {};

class CBrepBlockArray : public std::vector<CBrepBlock> {
public:
    // Puts group n into the first solid holding a group that shares an edge
    // with it, else into a new solid. Solids never merge afterwards.
    void Add(const CBrepFaceArrayArray& groups, int n);
};

class CQelBrep {
public:
    CBrepBlockArray m_Block;
    CBrepVertexArray m_Vertex;
    CBrepEdgeArray m_Edge;
    CBrepFaceArrayArray m_Face;

    // One face per block top at (x, y, m_z), id = work number.
    void ToBrep(const CQelBlockCubeArray& blocks);
    // One face per polygon, id = tag; closing drops walls from every free
    // edge to height 0 and adds a bottom under every polygon.
    void ToBrep(const std::vector<CQelAreaCoord3D>& polygons, bool bClose);
    // One face per inner list, its contours as the face's loops, id 0.
    void ToBrep(const std::vector<std::vector<CQelAreaCoord3D>>& faces);

    // Upward faces as blocks standing on height 0.
    CQelBlockCubeArray ToQelBlock() const;
    // The faces of one solid, one inner list per group; empty for an index
    // outside the solid table.
    std::vector<std::vector<CQelAreaCoord3D>> ToQelArea(int solid) const;
    std::vector<std::vector<CQelAreaCoord3D>> ToQelArea() const;

    void Dump() const {}

    // The points of a loop: where each edge begins in the loop's direction.
    // Numbers naming no stored edge or vertex are skipped.
    std::vector<CQelCoord3D> LoopPoints(const CBrepFace& loop) const;

private:
    void ClearTables();
    void Gather();
    // Writes p[k-1] -> p[0], p[0] -> p[1], ... with face g into loop.
    void WriteLoop(const std::vector<CQelCoord3D>& points, int g, CBrepFace& loop);
    // Adds both points and the edge between them with face g to loop.
    void WriteEdge(const CQelCoord3D& from, const CQelCoord3D& to, int g, CBrepFace& loop);
    CQelAreaCoord3D LoopPolygon(const CBrepFace& loop, int tag) const;
};
