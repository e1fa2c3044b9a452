#pragma once
// A block vertex: the plan point of a corner with the block's top and bottom
// heights there, the same heights as floor number plus offset of the block's
// floor profile, and the sun-shadow record of the wall starting at it.

#include "library/blocks/QelBlockRecord.hpp"
#include "library/blocks/QelBlockSlope.hpp"
#include "library/blocks/QelPrfPlan.hpp"
#include "library/geometry/QelCoord.hpp"
#include "library/sunshadow/HikageWall.hpp"

#include <vector>

class CQelArchive2;
class CQelFileIO;

class CQelBlockCoord : public CQelCoord3DEx {
public:
    CHikageWall m_HikageWall;
    double m_OffL = 0.0; // m_zL minus the level of the bottom floor
    double m_OffH = 0.0; // m_z minus the level of the top floor
    int m_FlrL = 0;
    int m_FlrH = 0;

    static constexpr int RecordVersion = 1000;
    static constexpr int RecordSize = 60;

    CQelBlockCoord() = default;
    CQelBlockCoord(double x, double y, double z = 0.0, double zL = 0.0) : CQelCoord3DEx(x, y, z, zL) {}
    CQelBlockCoord(const CQelBlockCoord&) = default;
    CQelBlockCoord& operator=(const CQelBlockCoord&) = default;
    virtual ~CQelBlockCoord() = default;

    // Heights with floor and offset derived from the profile (floor 0 and
    // offset = height without one).
    void SetZH(double z, const CPrfPlanItem* profile);
    void SetZL(double z, const CPrfPlanItem* profile);
    // The height alone.
    void SetZH2(double z) { m_z = z; }
    void SetZL2(double z) { m_zL = z; }
    // The floor, limited to the profile's basements and floors; the height
    // follows, the offset stays. Needs a profile.
    void SetFlrH(int floor, const CPrfPlanItem* profile);
    void SetFlrL(int floor, const CPrfPlanItem* profile);
    // The offset; the height moves by its change.
    void SetOffH(double offset);
    void SetOffL(double offset);
    // Puts the heights named by the record's mask on its planes.
    void CutSlope(const CQelBlockSlopeItem* slope);

    bool IsSameCoord2(const CPrfPlanParam* table, const CQelBlockCoord& other) const;

    // Point, heights, floors, offsets and wall record.
    bool operator==(const CQelBlockCoord& other) const;
    bool operator!=(const CQelBlockCoord& other) const { return !(*this == other); }
    // Within 5e-4, without the wall record.
    bool IsNearlyEqual(const CQelBlockCoord& other) const;

    bool Serialize(CQelArchive2& ar);
    // The 60-byte binary record (no wall record), read against *budget.
    bool LoadData(CQelFileIO& io, int* budget);
    bool SaveData(CQelFileIO& io) const;

    BldPntTag OldCoord() const;
    // Heights, floors and offsets from an old record; the wall record stays.
    CQelBlockCoord& operator=(const BldPntTag& rec);
};

class CQelBlockCoordArray : public std::vector<CQelBlockCoord> {
public:
    using std::vector<CQelBlockCoord>::vector;

    // The index of the first vertex equal in point and both heights, else
    // of the appended copy.
    int Add(const CQelBlockCoord& v);

    bool Serialize(CQelArchive2& ar);
};
