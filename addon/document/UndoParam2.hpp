#pragma once
// Snapshots of the calculation trees, figure lists, elements, folders and
// code counters, for edits the host's undo does not see.

#include <vector>

#include "addon/areas/Area1Object.hpp"
#include "addon/areas/Area2Object.hpp"
#include "addon/areas/Area4Object.hpp"
#include "addon/areas/AreaTree.hpp"

class CFloorParamArray;

class CUndoParam2 {
public:
    CUndoParam2() = default;
    CUndoParam2(CAreaTree& tree, CFloorParamArray& floors, CArea2ObjectArray& elements, CArea4ObjectArray& folders,
                int area1Code, int areaObjectCode);

    void clear();
    // Figure lists compare by the figures' identity.
    bool operator==(const CUndoParam2& other) const;
    bool operator!=(const CUndoParam2& other) const { return !(*this == other); }

    CAreaTree m_AreaTree;
    std::vector<CArea1ObjectArray> m_Area1Array;
    CArea2ObjectArray m_Area2ObjectArray;
    CArea4ObjectArray m_Area4ObjectArray;
    int m_Area1Code = 0;
    int m_AreaObjectCode = 0;
};

class CUndoParam2Array : public std::vector<CUndoParam2> {
public:
    bool operator==(const CUndoParam2Array& other) const;
    bool operator!=(const CUndoParam2Array& other) const { return !(*this == other); }
};
