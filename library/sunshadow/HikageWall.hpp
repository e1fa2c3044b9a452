#pragma once
// The sun-shadow record of one block wall, carried by every block vertex for
// the wall from that vertex to the next: the wall table, the mesh of shadow
// times and the check points on the wall.

#include "library/blocks/QelBlockRecord.hpp"
#include "library/geometry/QelObject.hpp"
#include "library/sunshadow/QelCpntParam.hpp"

#include <cstdint>
#include <vector>

class CQelArchive2;
class CQelBlockCubeArray;
class CQelFileIO;

#pragma pack(push, 1)
// A drawing command: a code and 8 bytes of operands laid out by the code.
struct GFCMD {
    std::int16_t m_Code;
    std::uint8_t m_Param[8];

    bool operator==(const GFCMD& other) const;
    bool operator!=(const GFCMD& other) const { return !(*this == other); }
};

// A mesh-height record of the shadow-time mesh: six bytes that the archive
// carries as they lie.
struct MESH_HGT {
    std::uint8_t m_Data[6];
};
#pragma pack(pop)
static_assert(sizeof(GFCMD) == 10);
static_assert(sizeof(MESH_HGT) == 6);

// The archive forms: the raw bytes. A read that comes short sets the
// archive's error and leaves the record as it was.
CQelArchive2& operator<<(CQelArchive2& ar, const GFCMD& cmd);
CQelArchive2& operator>>(CQelArchive2& ar, GFCMD& cmd);
CQelArchive2& operator<<(CQelArchive2& ar, const MESH_HGT& hgt);
CQelArchive2& operator>>(CQelArchive2& ar, MESH_HGT& hgt);

using GFCMDList = std::vector<GFCMD>;

class CHikageWallTable {
public:
    std::int32_t m_IdxNo = 0;
    std::int32_t m_PntNo = 0;
    std::int32_t m_SortNo = -1;
    BldPntTag m_Pnt1{};
    BldPntTag m_Pnt2{};
    float m_Cos = 0.0f;
    float m_Sin = 0.0f;
    float m_Length = 0.0f;
    float m_YMin = 0.0f;
    float m_YMax = 0.0f;
    std::int32_t m_Param1 = 0;
    std::int32_t m_Param2 = 0;
    float m_Param3 = 0.0f;
    float m_Param4 = 0.0f;
    std::int32_t m_Data[4] = {};
    GFCMDList m_GfCmd[2];
    std::int32_t m_Status = 0;

    static constexpr int RecordSize = 156;

    // Compares the indices, the status and the drawing commands only.
    bool operator==(const CHikageWallTable& other) const;
    bool operator!=(const CHikageWallTable& other) const { return !(*this == other); }

    bool Serialize(CQelArchive2& ar);
    // The 156-byte file record, read against the remaining-byte budget.
    bool LoadData(CQelFileIO& io, int& budget);
    bool SaveData(CQelFileIO& io) const;
};

// Shadow times drawn on the wall; held and copied, never compared or stored.
class CMeshTimeTable {
public:
    GFCMDList m_Cmd;
    std::vector<GFCMDList> m_CmdList;
    std::uint64_t m_Value = 0;
};

class CHikageWall : public CQelObject {
public:
    CHikageWallTable m_Item;
    CMeshTimeTable m_MeshTime;
    CQelCpntParam m_CpntParam;

    CHikageWall() = default;
    CHikageWall(const CHikageWall&) = default;
    CHikageWall& operator=(const CHikageWall&) = default;
    ~CHikageWall() override = default;

    // The wall tables and the check points; not the mesh.
    bool operator==(const CHikageWall& other) const;
    bool operator!=(const CHikageWall& other) const { return !(*this == other); }

    bool Serialize(CQelArchive2& ar);

    // Sets the wall up from block IdxNo's wall that starts at vertex PntNo1;
    // false on a block with its shadow flag set.
    bool SetWallDatParam(CQelBlockCubeArray* pBlock, int IdxNo, int PntNo1);
    // Whether the wall's own vertices still hold exactly its stored ends.
    bool CompareWallParam(CQelBlockCubeArray& blocks) const;
    // Finds the wall's ends again anywhere in the blocks and moves to them.
    bool SearchSameParam(CQelBlockCubeArray& blocks);

    // The wall frame: along the wall, height, across it (left positive).
    CQelCoord3D ChangeABStoWall(const CQelCoord3D& p) const;
    CQelCoord3D ChangeWallToABS(const CQelCoord3D& q) const;
    // q is (along the wall, height).
    bool IsInWall(const CQelCoord2D& q) const;

    double XMin() const { return 0.0; }
    double XMax() const { return m_Item.m_Length; }
    double YMin1() const { return m_Item.m_Pnt1.zL; }
    double YMax1() const { return m_Item.m_Pnt1.z; }
    double YMin2() const { return m_Item.m_Pnt2.zL; }
    double YMax2() const { return m_Item.m_Pnt2.z; }
    double YMin() const { return m_Item.m_YMin; }
    double YMax() const { return m_Item.m_YMax; }

    // A read-only open line of the wall's two ends.
    void InsertPoint(int Index, CQelCoord3D point) override;
    void MovePoint(int Index, CQelCoord3D point) override;
    void SwapCoord(int Index1, int Index2) override;
    void Append(CQelCoord3D point) override;
    void DeletePoint(int Index) override;
    CQelCoord3D GetCoord3D(int Index) const override;
    int GetSize() const override { return 2; }
    bool IsClosed() const override { return false; }
    void Clear() override;
    void MoveBlock(CQelCoord2D to, CQelCoord3D from) override;
};

// Wall records by value. Unlike the other lists it throws std::out_of_range
// for a bad index instead of asserting.
class CHikageWallArray : public std::vector<CHikageWall>, public CQelObjectArray {
public:
    int GetSize() const override { return static_cast<int>(size()); }
    CQelObject* GetElement(int Index) override;
    void AddElement(CQelObject* pObject) override;
    void Erase(int Index) override;
};
