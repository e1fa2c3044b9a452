#pragma once
// The wall-side index of a block collection: references to the walls of
// positive length, which it numbers in the order of their sort numbers; and
// the wall records of the older wall settings, held by value.

#include "library/geometry/QelObject.hpp"
#include "library/sunshadow/HikageWall.hpp"

#include <vector>

class CQelBlockCubeArray;

// Points into a wall record of a block vertex; valid while the collection's
// vertices stay where they are.
class CHekimenIndex : public CQelObject {
public:
    CHikageWall* m_pWall = nullptr;

    explicit CHekimenIndex(CHikageWall* wall = nullptr) : m_pWall(wall) {}

    bool operator==(const CHekimenIndex& other) const;
    bool operator!=(const CHekimenIndex& other) const { return !(*this == other); }

    // Not a figure: only IsClosed, IsCenter and IsCCW answer.
    void InsertPoint(int Index, CQelCoord3D point) override;
    void MovePoint(int Index, CQelCoord3D point) override;
    void SwapCoord(int Index1, int Index2) override;
    void Append(CQelCoord3D point) override;
    void DeletePoint(int Index) override;
    CQelCoord3D GetCoord3D(int Index) const override;
    int GetSize() const override;
    bool IsClosed() const override { return false; }
    void Clear() override;
    void MoveBlock(CQelCoord2D to, CQelCoord3D from) override;
};

class CHekimenIndexArray : public std::vector<CHekimenIndex>, public CQelObjectArray {
public:
    int GetSize() const override { return static_cast<int>(size()); }
    CQelObject* GetElement(int Index) override;
    void AddElement(CQelObject* pObject) override;
    void Erase(int Index) override;

    bool operator==(const CHekimenIndexArray& other) const;
    bool operator!=(const CHekimenIndexArray& other) const { return !(*this == other); }

    // Rebuilds the references and renumbers the walls 0..count-1.
    void SetHekimenIndex(CQelBlockCubeArray* blocks);
    bool IsAlreadyRegisted(int IdxNo, int PntNo) const { return SearchIndex(IdxNo, PntNo) >= 0; }
    int SearchIndex(int IdxNo, int PntNo) const;
    int GetMasSortNo() const;
};

class CSSHekimenParamOld : public std::vector<CHikageWall>, public CQelObjectArray {
public:
    int GetSize() const override { return static_cast<int>(size()); }
    CQelObject* GetElement(int Index) override;
    void AddElement(CQelObject* pObject) override;
    void Erase(int Index) override;

    bool operator==(const CSSHekimenParamOld& other) const;
    bool operator!=(const CSSHekimenParamOld& other) const { return !(*this == other); }

    void InitSSHekimenParam() { clear(); }
    void FreeSSHekimenParam() { clear(); }
    int Search(int IdxNo, int PntNo) const;
    bool IsAlreadyRegisted(int IdxNo, int PntNo) const { return Search(IdxNo, PntNo) >= 0; }
    // Drops the records that fit no wall of the blocks any more.
    void CheckWallCoord(CQelBlockCubeArray& blocks);
};
