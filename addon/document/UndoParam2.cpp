#include "addon/document/UndoParam2.hpp"

#include "addon/document/FloorParam.hpp"
#include "addon/document/QuadratureParam.hpp"

CUndoParam2::CUndoParam2(CAreaTree& tree, CFloorParamArray& floors, CArea2ObjectArray& elements,
                         CArea4ObjectArray& folders, int area1Code, int areaObjectCode) :
    m_AreaTree(tree), m_Area2ObjectArray(elements), m_Area4ObjectArray(folders), m_Area1Code(area1Code),
    m_AreaObjectCode(areaObjectCode)
{
    m_Area1Array.reserve(floors.size());
    for (const CFloorParam& floor : floors)
        m_Area1Array.push_back(floor.m_Area1ObjectArray);
}

void CUndoParam2::clear()
{
    m_AreaTree.Clear();
    m_Area1Array.clear();
    m_Area2ObjectArray.clear();
    m_Area4ObjectArray.clear();
}

bool CUndoParam2::operator==(const CUndoParam2& other) const
{
    return m_AreaTree == other.m_AreaTree && m_Area1Array == other.m_Area1Array &&
           m_Area2ObjectArray == other.m_Area2ObjectArray && m_Area4ObjectArray == other.m_Area4ObjectArray &&
           m_Area1Code == other.m_Area1Code && m_AreaObjectCode == other.m_AreaObjectCode;
}

bool CUndoParam2Array::operator==(const CUndoParam2Array& other) const
{
    return static_cast<const std::vector<CUndoParam2>&>(*this) == other;
}

void CQuadratureParam::SetUndo2()
{
    m_UndoParam2.emplace_back(m_AreaTree2, m_FloorParamArray, m_Area2ObjectArray, m_Area4ObjectArray, m_Area1Code,
                              m_AreaObjectCode);
}

void CQuadratureParam::DoUndo2()
{
    if (m_UndoParam2.empty())
        return;
    CUndoParam2& top = m_UndoParam2.back();
    // Snapshots taken under another list of stories cannot be laid over
    // this one: they are dropped rather than half restored.
    if (top.m_Area1Array.size() != m_FloorParamArray.size()) {
        ClearUndo2();
        return;
    }
    m_AreaTree2.Clear();
    m_Area2ObjectArray.clear();
    m_Area4ObjectArray.clear();
    m_AreaTree2 = top.m_AreaTree;
    for (std::size_t i = 0; i < m_FloorParamArray.size(); ++i)
        m_FloorParamArray[i].m_Area1ObjectArray = top.m_Area1Array[i];
    m_Area2ObjectArray = top.m_Area2ObjectArray;
    m_Area4ObjectArray = top.m_Area4ObjectArray;
    // Figure codes handed out since stay used.
    m_AreaObjectCode = top.m_AreaObjectCode;
    m_UndoParam2.pop_back();
}

void CQuadratureParam::ClearUndo2()
{
    m_UndoParam2.clear();
}
