#pragma once
// What the slant-line check keeps about one check point on a boundary: the
// point, the sky factors of the conforming ("base") and the planned
// ("plan") building for the basic (type 0) and the radial (type 1)
// calculation, a working pair, the point's own blocks, the angle
// annotations of both sky charts, the edge points of both buildings and the
// point's section lines. A sky factor of -1 is not computed.

#include "library/blocks/QelBlockCubeArray.hpp"
#include "library/geometry/QelObject.hpp"
#include "library/sky/SphereRatioBlock.hpp"
#include "library/slantline/SyasenCheckBlockEdgePoint.hpp"
#include "library/slantline/SyasenCheckSectionLine.hpp"
#include "library/sunshadow/SphereAngleParam.hpp"

#include <cstdint>
#include <vector>

class CQelArchive2;
class CQelFileIO;
class CSyasenCheckCalcKind;

// The point and its type-0 sky factors, stored as a packed 64-byte record
// (little-endian, field by field): spare int32 at 0, the point's x, y, z at
// 4, base at 28, plan at 36, five spare int32 at 44. New ones are all zero,
// so both sky factors start at 0.0.
struct SphereRatio {
    std::int32_t m_nSpare = 0;
    double m_Point[3] = {0.0, 0.0, 0.0};
    double m_BaseValue = 0.0;
    double m_PlanValue = 0.0;
    std::int32_t m_nSpare2[5] = {0, 0, 0, 0, 0};

    static constexpr int kBytes = 64;

    bool operator==(const SphereRatio& other) const;
    bool operator!=(const SphereRatio& other) const { return !(*this == other); }

    void Encode(std::uint8_t (&bytes)[kBytes]) const;
    void Decode(const std::uint8_t (&bytes)[kBytes]);

    // The record against a budget; a failed read leaves the value.
    bool LoadData(CQelFileIO& file, int* budget);
    bool SaveData(CQelFileIO& file) const;
};

// The 64 bytes in the archive; a short read sets the archive's error and
// leaves the value as it was.
CQelArchive2& operator<<(CQelArchive2& ar, const SphereRatio& value);
CQelArchive2& operator>>(CQelArchive2& ar, SphereRatio& value);

class CSphereRatioParam : public CQelObject {
public:
    // Polygons of old records, each a list of points with two heights.
    using PolygonList = std::vector<std::vector<CQelCoord3DEx>>;

    SphereRatio m_SphereRatio;
    CQelCoord2D m_BegPoint;
    CQelCoord2D m_EndPoint;
    bool m_bOwnEnds = false; // the point's own boundary ends are set
    std::int32_t m_nBaseTag = -1;
    bool m_bKeepSide = true;
    CSphereRatioBlock m_PlanBlock0;
    CSphereRatioBlock m_BaseBlock0;
    CSphereRatioBlock m_PlanBlock1;
    CSphereRatioBlock m_BaseBlock1;
    CQelBlockCubeArray m_Blocks; // the point's own blocks of both buildings
    double m_BaseValue1 = -1.0;
    double m_PlanValue1 = -1.0;
    double m_WorkBaseValue = -1.0;
    double m_WorkPlanValue = -1.0;
    CSphereRatioBlock m_WorkPlanBlock;
    CSphereRatioBlock m_WorkBaseBlock;
    CSphereAngleParamArray m_BaseAngle;
    CSphereAngleParamArray m_PlanAngle;
    CSyasenCheckBlockEdgePointBase m_BaseEdgePoint;
    CSyasenCheckBlockEdgePointPlan m_PlanEdgePoint;
    CSyasenCheckSectionLineArray m_SectionLine;

    static constexpr int kRecordVersion = 1012;

    CSphereRatioParam() = default;
    CSphereRatioParam(const CSphereRatioParam&) = default;
    CSphereRatioParam& operator=(const CSphereRatioParam&) = default;
    ~CSphereRatioParam() override = default;

    bool operator==(const CSphereRatioParam& other) const;
    bool operator!=(const CSphereRatioParam& other) const { return !(*this == other); }

    CQelCoord3D GetPoint() const;
    void SetPoint(const CQelCoord3D& p);

    bool SaveData(CQelFileIO& file) const;
    // Versions 1006 to 1012.
    bool LoadData(CQelFileIO& file, int* budget);
    // Versions 1000 to 1005; the kind is not needed by their layouts.
    bool LoadOldData(CQelFileIO& file, int* budget, CSyasenCheckCalcKind& kind);
    bool Serialize(CQelArchive2& ar);

    // Rounded up (base) or down (plan) to a multiple of 1e-5; negative
    // values stay. Stored results rely on these exact formulas.
    static double GetBaseValue(double x);
    static double GetPlanValue(double x);

    bool GetCurrentSphereRatio(int type, double** base, double** plan);
    void DeleteSphereRatioBaseBlock1(int type);
    void DeleteSphereRatioPlanBlock1(int type);
    void DeleteSphereWorkRatioBaseBlock1();
    void DeleteSphereWorkRatioPlanBlock1();

    static bool LoadBlockData(CQelFileIO& file, int* budget, PolygonList& polygons);
    // False when a polygon of three or more points has no plane.
    static bool AddBlockSub(const PolygonList& polygons, bool syasen, bool hikage, CQelBlockCubeArray& blocks);

    // One point, the check point; nothing may change their number.
    void InsertPoint(int Index, CQelCoord3D point) override;
    void MovePoint(int Index, CQelCoord3D point) override;
    void SwapCoord(int Index1, int Index2) override;
    void Append(CQelCoord3D point) override;
    void DeletePoint(int Index) override;
    CQelCoord3D GetCoord3D(int Index) const override;
    int GetSize() const override { return 1; }
    bool IsClosed() const override { return false; }
    void Clear() override;
    void MoveBlock(CQelCoord2D to, CQelCoord3D from) override;

private:
    bool LoadResults(CQelFileIO& file, int* budget);
    bool LoadOldBlocks(CQelFileIO& file, int* budget);
};

class CSphereRatioParamArray : public std::vector<CSphereRatioParam>, public CQelObjectArray {
public:
    CSphereRatioParamArray() = default;
    CSphereRatioParamArray(const CSphereRatioParamArray&) = default;
    CSphereRatioParamArray& operator=(const CSphereRatioParamArray&) = default;
    ~CSphereRatioParamArray() override = default;

    int GetSize() const override { return static_cast<int>(size()); }
    CQelObject* GetElement(int Index) override;
    void AddElement(CQelObject* pObject) override;
    void Erase(int Index) override;

    // Null outside the list.
    CSphereRatioParam* GetSphereRatioParam(int i);
    // Whether a record lies within 1e-5 of r's point on every axis.
    bool IsExisted(const CSphereRatioParam& r) const;

    bool operator==(const CSphereRatioParamArray& other) const;
    bool operator!=(const CSphereRatioParamArray& other) const { return !(*this == other); }

    bool Serialize(CQelArchive2& ar);
};
