#pragma once
// Outline edges between numbered points, for chaining boundary edges into
// loops.

#include <cstddef>
#include <vector>

class CQelBlockEdge {
public:
    int m_Start = 0;
    int m_End = 0;
    // The same edge was offered again the other way round.
    bool m_bFlag = false;

    CQelBlockEdge() = default;
    CQelBlockEdge(int start, int end, bool flag) : m_Start(start), m_End(end), m_bFlag(flag) {}
};

class CQelBlockEdgeArray : public std::vector<CQelBlockEdge> {
public:
    using std::vector<CQelBlockEdge>::vector;

    // Keeps one edge per pair of points: a repeat changes nothing, the
    // reverse sets the flag of the edge present.
    void Add(int start, int end);
    // The first edge starting at point; -1 when none.
    int Search(int point) const;
};
