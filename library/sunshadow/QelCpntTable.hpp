#pragma once
// One check point of the sun-shadow check: its location, its sky data, its
// shadow times, the block wall it stands on and its display flags.

#include "library/geometry/QelCoord.hpp"
#include "library/geometry/QelObject.hpp"
#include "library/sunshadow/HikageSphereParam.hpp"

#include <cstdint>

class CQelArchive2;
class CQelBaseParam;
class CQelBlockCubeArray;
class CQelFileIO;

#pragma pack(push, 1)
// The 58-byte file record of a check point.
struct _CPntItem {
    float x;
    float y;
    float z;
    std::int32_t m_Time;
    std::int32_t m_Attr;
    std::int16_t m_CpntNo;
    std::int16_t m_WallIdxNo;
    std::int16_t m_WallPntNo;
    std::int32_t m_Time0;
    std::int32_t m_Time1;
    std::int32_t m_Time2;
    double m_Value1;
    double m_Value2;
    std::int32_t m_Flag;
};

// The older record, read only.
struct ChekPointDataTag {
    float x;
    float y;
    float z;
    std::int32_t m_Time;
    std::int32_t m_Attr;
    std::int16_t m_CpntNo;
};
#pragma pack(pop)
static_assert(sizeof(_CPntItem) == 58);

class CQelCpntTable : public CQelCoord3D, public CQelObject {
public:
    CHikageSphereParam m_Sphere;
    std::int32_t m_Time = -1;
    std::int32_t m_Attr = 0;
    std::int16_t m_CpntNo = -1;
    std::int16_t m_WallIdxNo = -1;
    std::int16_t m_WallPntNo = -1;
    std::int32_t m_Time0 = 0;
    std::int32_t m_Time1 = 0;
    std::int32_t m_Time2 = 0;
    double m_Value1 = 0.0;
    double m_Value2 = 0.0;
    std::int32_t m_Flag = 3;
    double m_WallDist = 0.01;

    static constexpr int RecordBytes = static_cast<int>(sizeof(_CPntItem));

    CQelCpntTable() = default;
    CQelCpntTable(const CQelCpntTable&) = default;
    CQelCpntTable& operator=(const CQelCpntTable&) = default;
    ~CQelCpntTable() override = default;

    void Init();

    // The location, the fields and the sky data; not m_WallDist.
    bool operator==(const CQelCpntTable& other) const;
    bool operator!=(const CQelCpntTable& other) const { return !(*this == other); }
    bool IsNearlyEqual(const CQelCpntTable& other) const;

    _CPntItem GetOldParam() const;
    void SetOldParam(const _CPntItem& item);
    void SetOldParam(const ChekPointDataTag& item);

    bool Load(CQelFileIO& file, int& budget);
    bool Save(CQelFileIO& file) const;
    bool Serialize(CQelArchive2& ar);

    // Whether the point stands on the wall of block IdxNo from its vertex
    // PntNo; records that wall when it does.
    bool CheckWallNo(CQelBlockCubeArray& blocks, int IdxNo, int PntNo);
    bool SSCPntSearchWallNo(CQelBlockCubeArray& blocks);
    // Times the point by the settings' calculation object; true on a change.
    bool SSChkpntTime(CQelBaseParam& settings);

    bool IsPrint() const { return (m_Flag & 0x01) != 0; }
    bool IsSphere() const { return (m_Flag & 0x02) != 0; }
    bool IsSelect() const { return (m_Flag & 0x10) != 0; }
    bool IsCalcSphere() const { return (m_Flag & 0x80) != 0; }
    void SetCalcSphere(bool on) { m_Flag = on ? (m_Flag | 0x80) : (m_Flag & ~0x80); }
    int GetTextLoc() const { return m_Flag & 3; }
    int GetTextHekimenLoc() const { return (m_Flag >> 5) & 3; }

    // A one-point object.
    void InsertPoint(int Index, CQelCoord3D point) override;
    void MovePoint(int Index, CQelCoord3D point) override;
    void SwapCoord(int Index1, int Index2) override;
    void Append(CQelCoord3D point) override;
    void DeletePoint(int Index) override;
    CQelCoord3D GetCoord3D(int Index) const override;
    int GetSize() const override { return 1; }
    bool IsClosed() const override { return false; }
    void Clear() override { Init(); }
    void MoveBlock(CQelCoord2D to, CQelCoord3D from) override;
    void MoveLine(int Index, CQelCoord3D point);

private:
    // The integer fields, compared alike by both comparisons.
    bool SameCounts(const CQelCpntTable& other) const;
};
