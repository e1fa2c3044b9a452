#pragma once
// Road strips: the piece of road in front of one road edge of a site, and
// the site's list of them with their old flat records.

#include "library/geometry/QelCoord.hpp"
#include "library/geometry/QelFlatPoint.hpp"

#include <cstdint>
#include <vector>

class CQelArchive2;

#pragma pack(push, 1)
struct RD_CELL {
    int16_t no;
    int16_t flag;
    int16_t cross1;
    int16_t cross2;
    XY_FPAIR corner[4];
};
#pragma pack(pop)
static_assert(sizeof(RD_CELL) == 40, "RD_CELL is 40 bytes");

class CSiteRoadTable {
public:
    // m_flag bits besides the shape (0x000F) and the locked shape (0x00F0).
    enum : short {
        FLAG_SHAPE = 0x000F,
        FLAG_LOCKED = 0x00F0,
        FLAG_NO_END_JOINT = 0x0100,
        FLAG_NO_BEG_JOINT = 0x0200,
        FLAG_NEXT_ADJOINS = 0x1000,
        FLAG_PREV_ADJOINS = 0x2000,
    };

    short m_no = -1;     // edge in front of which the strip lies
    short m_flag = 0;
    short m_cross1 = -1; // crossing at the start, -1 none
    short m_cross2 = -1; // crossing at the end, -1 none
    // Inner start, inner end, outer start, outer end; z is the road height.
    CQelCoord3D m_corner[4];

    CSiteRoadTable() = default;

    // Shape bit 0x1: the end stops at its vertex; 0x2: the start does.
    int GetShape() const { return m_flag & FLAG_SHAPE; }
    void SetRoadFlag(short flag) { m_flag = flag; }

    // Whether the strip may take the shape: a locked end keeps stopping, an
    // end inside a crossing must run on.
    bool CheckEnableRoadShape(int shape) const;
    // Whether p joins this strip's outer end with next's outer start.
    bool cross_check(const CSiteRoadTable& next, const CQelCoord3D* p) const;

    bool operator==(const CSiteRoadTable& other) const;
    bool operator!=(const CSiteRoadTable& other) const { return !(*this == other); }
    bool IsNearlyEqual(const CSiteRoadTable& other) const;

    bool Serialize(CQelArchive2& ar);
    RD_CELL GetOldParam() const;
};

class CSiteRoad : public std::vector<CSiteRoadTable> {
public:
    using std::vector<CSiteRoadTable>::vector;
    CSiteRoad() = default;
    CSiteRoad(const CSiteRoad&) = default;
    CSiteRoad& operator=(const CSiteRoad&) = default;
    virtual ~CSiteRoad() {}

    // A count that is negative or more than the rest of the file could hold
    // is refused (error 3) before the list is resized.
    bool Serialize(CQelArchive2& ar);

    bool operator==(const CSiteRoad& other) const;
    bool operator!=(const CSiteRoad& other) const { return !(*this == other); }
    bool IsNearlyEqual(const CSiteRoad& other) const;

    // A new array the caller releases with delete[]; null and 0 when empty.
    int GetOldParam(RD_CELL*& out) const;
    void FromOldParam(int n, const RD_CELL* cells);
};

// A new array of the list's old records, which the caller releases with
// delete[]; null and 0 for an empty list.
template <class List, class Record>
int SiteOldParamArray(const List& list, Record*& out)
{
    out = nullptr;
    if (list.empty()) return 0;
    out = new Record[list.size()];
    for (size_t i = 0; i < list.size(); ++i) out[i] = list[i].GetOldParam();
    return static_cast<int>(list.size());
}

// Old flat records hold plan points as floats.
inline XY_FPAIR SiteToFloatPair(const CQelCoord2D& p)
{
    return XY_FPAIR{static_cast<float>(p.m_x), static_cast<float>(p.m_y)};
}
