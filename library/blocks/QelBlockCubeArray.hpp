#pragma once
// The list of blocks: blocks held by value in order, the figure-list
// interface, passes that check or repair every block, the floor-relative
// heights of a whole list, and the list's records.

#include "library/blocks/QelBlockCube.hpp"
#include "library/geometry/QelObject.hpp"

#include <vector>

class CQelArchive2;
class CQelFileIO;
class CQelHSite;

class CQelBlockCubeArray : public std::vector<CQelBlockCube>, public CQelObjectArray {
public:
    using Base = std::vector<CQelBlockCube>;

    static constexpr int RecordVersion = 1000;

    CQelBlockCubeArray() = default;
    CQelBlockCubeArray(const CQelBlockCubeArray&) = default;
    CQelBlockCubeArray& operator=(const CQelBlockCubeArray&) = default;
    ~CQelBlockCubeArray() override = default;

    int Size() const { return static_cast<int>(size()); }

    int GetSize() const override { return Size(); }
    CQelObject* GetElement(int Index) override;
    // A copy of the block enters through AddBlock.
    void AddElement(CQelObject* pObject) override;
    void Erase(int BlkNo) override;
    // Blocks enter with their planes set.
    virtual void push_back(const CQelBlockCube& block);
    virtual iterator insert(const_iterator position, const_iterator first, const_iterator last);
    virtual iterator insert(const_iterator position, CQelBlockCube block);

    void Clear() { clear(); }

    // Bounds, counter-clockwise order and slope flags recomputed on the way in.
    void AddBlock(CQelBlockCube block);
    void AddBlock(CQelBlockCubeArray blocks);
    // As given, before index BlkNo (0..Size()).
    void InsertBlock(CQelBlockCube block, int BlkNo);
    void BuildOverWrite(int index, const std::vector<CQelBlockCoord>& outline);

    void CheckBuildData();
    void CheckBuildSlopeMode();
    void ClearBuildErrorFlag();
    bool CheckError(const CQelHSite* site, bool always);
    void CheckSamePoint() const;
    void DeleteOnLine();
    void EraseSameBlock();

    // Floors and offsets from the heights.
    void SetupBuildFlr(const CPrfPlanParam* table);
    // Heights from floors and offsets; with check, only verifies them.
    void SetupBuildZ2(const CPrfPlanParam* table, bool check);

    double GetZMax() const;
    double GetMaxZ() const;
    double GetArea() const;

    bool operator==(const CQelBlockCubeArray& other) const;
    bool operator!=(const CQelBlockCubeArray& other) const { return !(*this == other); }
    bool IsNearlyEqual(const CQelBlockCubeArray& other) const;

    bool SaveData(CQelFileIO& io) const;
    bool LoadData(CQelFileIO& io, int* budget);
    bool Serialize2(CQelArchive2& ar);
    static bool Serialize(CQelArchive2& ar, int unused, void* object, void* context);

    // Two new arrays (array delete by the caller); the total vertex count.
    int GetOldParam(BldIndexTag** index, BldPntTag** points) const;
    // Whether the list matches old records of count blocks; the vertex
    // records are the pointCount records at points.
    bool OldCompare(int count, const BldIndexTag* index, const BldPntTag* points, int pointCount) const;

    // ---- line cuts

    // Replaces the blocks by their pieces without the mask side; with a
    // second list that side moves there.
    void CutBlock(const CPrfPlanParam* prof, const CQelCoord2D& p1, const CQelCoord2D& p2,
                  CQelBlockCube::DELETEMASK mask, CQelBlockCubeArray* removed);
    // seenFromP1 as for CQelBlockCube::Divide.
    void DivideBlock(const CPrfPlanParam* prof, const CQelCoord2D& p1, const CQelCoord2D& p2,
                     CQelBlockCubeArray& left, CQelBlockCubeArray& right, bool seenFromP1 = false) const;
    // In place; ORs the bits of its side into each work value.
    void DivideBlock(const CPrfPlanParam* prof, const CQelCoord2D& p1, const CQelCoord2D& p2, int leftBits,
                     int rightBits);

    // ---- combining

    // Merges pairs on the same planes until none merges.
    void CombineBlock(const CPrfPlanParam* table);
    bool CombineBlock(const CPrfPlanParam* table, CQelBlockCube A, CQelBlockCube B, CQelBlockCube* out) const;
    void CombineBlock(const CPrfPlanParam* table, std::vector<CQelBlockCube>& blocks) const;
    void CombineBlockSub(const CPrfPlanParam* table, CQelBlockCube& A, const CQelBlockCube& B) const;
    void AddCombineWork(std::vector<std::vector<CQelBlockCube>>& groups, const CQelBlockCube& block) const;
    // The union by boundary edges; unchanged when they do not close.
    void CombineBlock2(const CPrfPlanParam* table);
    bool MergeBlock(const CQelBlockCube& block);

    // ---- plan set operations (new lists, merged)

    CQelBlockCubeArray SubBlock(const CPrfPlanParam* table, const CQelBlockCube& Area2,
                                CQelBlockCubeArray* inside) const;
    CQelBlockCubeArray SubBlock(const CPrfPlanParam* table, const CQelBlockCubeArray& others) const;
    CQelBlockCubeArray AddBlock(const CPrfPlanParam* table, const CQelBlockCubeArray& others) const;
    CQelBlockCubeArray AndBlock(const CPrfPlanParam* table, const CQelBlockCube& block) const;
    CQelBlockCubeArray AndBlock(const CPrfPlanParam* table, const CQelBlockCubeArray& others) const;
    CQelBlockCubeArray GetHikageBlock() const;
    bool IsInsideBlock(const CQelBlockCube& block) const;

    // ---- height clipping

    CQelBlockCubeArray SolidSubBlock(const CQelBlockCubeArray& others) const;
    CQelBlockCubeArray SolidSubBlock2(const CQelBlockCubeArray& others) const;
};

// Compares in float to four decimals: -1, 0 or 1.
int floatcomp4(float a, float b);
