#pragma once
// Crossings where two road strips of a site meet, the site's list of them
// with their old flat records, and the line crossing they are built with.

#include "library/site/QelSiteRoad.hpp"

#include <cstdint>
#include <vector>

#pragma pack(push, 1)
struct CRS_ROAD {
    int16_t flag;
    int16_t road1;
    int16_t road2;
    XY_FPAIR corner[4];
};
#pragma pack(pop)
static_assert(sizeof(CRS_ROAD) == 38, "CRS_ROAD is 38 bytes");

// A crossing corner with the road height along each of the two strips.
class CoordRoadCross : public CQelCoord2D {
public:
    double m_zRoad2 = 0.0; // along the second strip's edge
    double m_zRoad1 = 0.0; // along the first strip's edge

    CoordRoadCross() = default;
    explicit CoordRoadCross(const CQelCoord2D& p) : CQelCoord2D(p) {}

    bool operator==(const CoordRoadCross& other) const;
    bool operator!=(const CoordRoadCross& other) const { return !(*this == other); }
    bool IsNearlyEqual(const CoordRoadCross& other) const;

    bool Serialize(CQelArchive2& ar);
};

class CSiteCrossTable {
public:
    enum : short {
        FLAG_SHAPE = 0x000F,
        FLAG_SUMIKIRI = 0x0010, // spans a corner-cut edge
        FLAG_CREATED_CUT = 0x0100,
        FLAG_SPECIAL = 0x0200, // both strips on one line
    };

    short m_flag = 0;
    short m_road1 = 0; // strip whose end lies in the crossing
    short m_road2 = 0; // strip whose start lies in the crossing
    CoordRoadCross m_corner[4];

    CSiteCrossTable() = default;

    short ChangeCrossStatus(int shape);
    int GetShape() const { return m_flag & FLAG_SHAPE; }

    // The crossing of strip a's end with strip b's start (indices ia, ib);
    // carries both strips through it. False, with nothing made and a marked
    // 0x100 and b 0x200, when a pair of their lines does not meet.
    bool CreateCross(CSiteRoadTable& a, CSiteRoadTable& b, int ia, int ib);
    // Two strips on one line across a corner cut.
    void SpecialCross(const CSiteRoadTable& a, const CSiteRoadTable& b);

    bool operator==(const CSiteCrossTable& other) const;
    bool operator!=(const CSiteCrossTable& other) const { return !(*this == other); }
    bool IsNearlyEqual(const CSiteCrossTable& other) const;

    bool Serialize(CQelArchive2& ar);
    CRS_ROAD GetOldParam() const;
};

class CSiteCross : public std::vector<CSiteCrossTable> {
public:
    using std::vector<CSiteCrossTable>::vector;
    CSiteCross() = default;
    CSiteCross(const CSiteCross&) = default;
    CSiteCross& operator=(const CSiteCross&) = default;
    virtual ~CSiteCross() {}

    // The count is stored unsigned; one that the rest of the file cannot
    // hold is refused (error 3) before the list is resized.
    bool Serialize(CQelArchive2& ar);

    bool operator==(const CSiteCross& other) const;
    bool operator!=(const CSiteCross& other) const { return !(*this == other); }
    bool IsNearlyEqual(const CSiteCross& other) const;

    // A new array the caller releases with delete[]; null and 0 when empty.
    int GetOldParam(CRS_ROAD*& out) const;
    void FromOldParam(int n, const CRS_ROAD* records);
};

// The crossing of the lines p1-p2 and q1-q2; for parallel lines, p2 when
// q1-q2 lies on p's line with q1 strictly inside p1-p2, else none.
std::vector<CQelCoord2D> cross_line0Ex(const CQelCoord2D& p1, const CQelCoord2D& p2, const CQelCoord2D& q1,
                                       const CQelCoord2D& q2);
