#pragma once
// The planned-building outlines of old check records: outline vertices with
// top and bottom heights, and their conversion to and from a block.

#include "library/blocks/QelBlockCube.hpp"
#include "library/geometry/QelCoord.hpp"

#include <cstdint>
#include <vector>

class CQelFileIO;

class CPlanBuildingParam {
public:
    CQelCoord3DEx m_Point; // plan position, top and bottom heights

    CPlanBuildingParam() = default;
    CPlanBuildingParam(const CPlanBuildingParam&) = default;
    CPlanBuildingParam& operator=(const CPlanBuildingParam&) = default;
    explicit CPlanBuildingParam(const CQelCoord3DEx& p) : m_Point(p) {}
    virtual ~CPlanBuildingParam() = default;

    bool operator==(const CPlanBuildingParam& other) const;
    bool operator!=(const CPlanBuildingParam& other) const { return !(*this == other); }

    // The heights at t between a and b; the plan position stays.
    void CutDiv(double t, const CPlanBuildingParam* a, const CPlanBuildingParam* b);

    bool LoadData(CQelFileIO& file, int* budget);
    bool SaveData(CQelFileIO& file) const;
};

class CPlanBuildingParamArray : public std::vector<CPlanBuildingParam> {
public:
    bool operator==(const CPlanBuildingParamArray& other) const;
    bool operator!=(const CPlanBuildingParamArray& other) const { return !(*this == other); }
};

class CPlanBuilding {
public:
    bool m_bPlanFlag = false;
    CPlanBuildingParamArray m_PlanParam;
    std::int32_t m_PlanNo = -1; // not stored

    static constexpr int kMinRecordBytes = 5;

    CPlanBuilding() = default;
    CPlanBuilding(const CPlanBuilding&) = default;
    CPlanBuilding& operator=(const CPlanBuilding&) = default;
    virtual ~CPlanBuilding() = default;

    bool operator==(const CPlanBuilding& other) const;
    bool operator!=(const CPlanBuilding& other) const { return !(*this == other); }

    void DoCut() {}

    // A negative vertex count fails.
    bool LoadData(CQelFileIO& file, int* budget);
    bool SaveData(CQelFileIO& file) const;

    static CPlanBuilding FromQelBlock(const CQelBlockCube* block);
    // A block without either mark; the caller marks it.
    CQelBlockCube ToQelBlock() const;
};

class CPlanBuildingArray : public std::vector<CPlanBuilding> {
public:
    bool operator==(const CPlanBuildingArray& other) const;
    bool operator!=(const CPlanBuildingArray& other) const { return !(*this == other); }
};
