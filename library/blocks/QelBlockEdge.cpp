/*
 * Keeps one edge per pair of point numbers, marking an edge offered again in reverse, and finds
 * edges by their start point.
 */
#include "library/blocks/QelBlockEdge.hpp"

void CQelBlockEdgeArray::Add(int start, int end)
{
    for (CQelBlockEdge& e : *this) {
        if (e.m_Start == start && e.m_End == end) return;
        if (e.m_Start == end && e.m_End == start) {
            e.m_bFlag = true;
            return;
        }
    }
    // Only a pair never seen either way is appended.
    emplace_back(start, end, false);
}

int CQelBlockEdgeArray::Search(int point) const
{
    // A point starting several edges gives the lowest index.
    for (std::size_t i = 0; i < size(); ++i)
        if ((*this)[i].m_Start == point) return static_cast<int>(i);
    return -1;
}
