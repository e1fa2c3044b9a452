#pragma once
// Wall segments and wall arcs: the boundary stretches left when area
// outlines are merged. Metres and radians.

#include <vector>

#include "library/geometry/QelCoord.hpp"

class CQelWallLine {
public:
    CQelCoord2D m_Beg;
    CQelCoord2D m_End;
    // The stretch lies on the outlines of two areas.
    bool m_bShared = false;

    CQelWallLine() = default;
    CQelWallLine(const CQelCoord2D& beg, const CQelCoord2D& end, bool shared)
        : m_Beg(beg), m_End(end), m_bShared(shared) {}
};

class CQelWallLineArray : public std::vector<CQelWallLine> {
public:
    using std::vector<CQelWallLine>::vector;

    // Nearly equal ends (5e-4 per axis) store nothing.
    void Add(const CQelCoord2D& beg, const CQelCoord2D& end, bool shared);
};

// Direction of p seen from c, in (-pi, pi]; +pi is the cut direction.
double QelWallDirection(const CQelCoord2D& c, const CQelCoord2D& p);

class CQelWallArc {
public:
    CQelCoord2D m_Beg;
    CQelCoord2D m_End;
    CQelCoord2D m_Center;
    bool m_bShared = false;
    bool m_bCCW = true;

    CQelWallArc() = default;
    // The sense comes before the shared flag here, unlike the fields.
    CQelWallArc(const CQelCoord2D& beg, const CQelCoord2D& end, const CQelCoord2D& center, bool ccw, bool shared)
        : m_Beg(beg), m_End(end), m_Center(center), m_bShared(shared), m_bCCW(ccw) {}

    // The begin and end directions, moved across the cut (within 1e-6) so
    // that an arc touching it at an end keeps its angles ordered by sense.
    double GetBegAng() const;
    double GetEndAng() const;
    double GetRadius() const { return m_Center.GetLength(m_Beg); }
};

class CQelWallArcArray : public std::vector<CQelWallArc> {
public:
    using std::vector<CQelWallArc>::vector;

    // Nearly equal ends (5e-4 per axis) store nothing, so a full circle is
    // never one arc.
    void Add(const CQelCoord2D& beg, const CQelCoord2D& end, const CQelCoord2D& center, bool ccw, bool shared);
    // Appends the arc split at the cut direction when it passes through it.
    void Add2(const CQelCoord2D& beg, const CQelCoord2D& end, const CQelCoord2D& center, bool ccw, bool shared);
};
