#pragma once
// The slant-line conditions of all edges of one site, in the site's vertex
// order: element i is the edge from vertex i to vertex i + 1. Walks along
// the outline across corner cuts, corner angles and bisectors, the list's
// stored forms and the edges whose conditions changed.

#include "library/slantline/LineCondEx.hpp"

#include <vector>

class CQelArchive2;
class CQelFileIO;

class CLineCondExArea : public std::vector<CLineCondEx> {
public:
    static constexpr int kMarker = -1000;

    using std::vector<CLineCondEx>::vector;
    CLineCondExArea() = default;
    CLineCondExArea(const CLineCondExArea&) = default;
    CLineCondExArea& operator=(const CLineCondExArea&) = default;
    virtual ~CLineCondExArea() = default;

    bool operator==(const CLineCondExArea& other) const;
    bool operator!=(const CLineCondExArea& other) const { return !(*this == other); }

    // No setbacks are recomputed after an archive load.
    bool Serialize(CQelArchive2& ar);
    // The marked list of 1002 records, or the old count with headerless
    // elements; the setbacks in effect are recomputed after a whole read.
    bool LoadData(CQelFileIO& file, int* budget);
    bool SaveData(CQelFileIO& file) const;

    void SetBldBack();
    double GetRoadAdoptiveDistance(int a, int b, int withSetback) const;
    // The index wrapped into the list; an empty list leaves it as it is.
    int GetSiteNextNo(int i) const;

    // Element access below is bounds-tested (std::out_of_range).
    CQelCoord2D GetBegC(int i) const;
    CQelCoord2D GetEndC(int i) const;
    int GetBegEdgeType(int i) const;
    int GetEndEdgeType(int i) const;
    double GetAngle(int i) const;
    double GetPrevAngle(int i) const;
    double GetNextAngle(int i) const;
    // Bisector of the corner with the previous real edge, outside the site.
    void CalcBegHalfCutAngle(int i, double* x, double* y) const;
    // Bisector of the corner with the next real edge, inside the site.
    void CalcEndHalfCutAngle(CQelCoord2D p, int i, double* x, double* y) const;

    std::vector<bool> GetLineCondChangeFlag(const CLineCondExArea& other) const;

    // The next and previous edge that is not a corner cut, at most one
    // round away; on a list of corner cuts only, the walk ends where it
    // began after one round.
    int NextRealEdge(int i) const;
    int PrevRealEdge(int i) const;
};

// The corner rules over any list of edge conditions in site order.
namespace slantline {

template <class List>
int WrapIndex(const List& list, int i)
{
    const int n = static_cast<int>(list.size());
    if (n == 0) return i;
    const int r = i % n;
    return r < 0 ? r + n : r;
}

template <class List>
CQelCoord2D BegCorner(const List& list, int i)
{
    CQelCoord2D c = list.at(static_cast<std::size_t>(i)).m_StartPt;
    const CLineCondEx& prev = list.at(static_cast<std::size_t>(WrapIndex(list, i - 1)));
    if (prev.IsSumikiri()) {
        if (prev.m_CalcFlag.m_SumikiriKind == 1) c = prev.m_CornerPt;
        if (prev.m_CalcFlag.m_SumikiriKind == 2) c = prev.m_NextBegPt;
    }
    return c;
}

template <class List>
CQelCoord2D EndCorner(const List& list, int i)
{
    list.at(static_cast<std::size_t>(i));
    const CLineCondEx& next = list.at(static_cast<std::size_t>(WrapIndex(list, i + 1)));
    CQelCoord2D c = next.m_StartPt;
    if (next.IsSumikiri()) {
        if (next.m_CalcFlag.m_SumikiriKind == 1) c = next.m_CornerPt;
        if (next.m_CalcFlag.m_SumikiriKind == 2) c = next.m_PrevEndPt;
    }
    return c;
}

} // namespace slantline
