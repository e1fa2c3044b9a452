/*
 * Story records are found by story index, and whether a story computes a pattern depends on the
 * list's mode: by the story's own flag, or by the pattern's code being absent from the story's
 * exclusion list.
 */
#include "addon/document/FloorParam.hpp"

#include "addon/document/QuadratureParam.hpp"

#include <algorithm>

bool CTreeCodeArray::IsExisted2(int code) const
{
    return std::find(begin(), end(), code) != end();
}

void CTreeCodeArray::Add(int code)
{
    // Skipping a code already present keeps a list filled through Add free of duplicates.
    if (!IsExisted2(code))
        push_back(code);
}

void CTreeCodeArray::Erase(int code)
{
    auto it = std::find(begin(), end(), code);
    if (it != end())
        erase(it);
}

bool CFloorParam::IsCalc(const CFloorParamArray* list, int treeCode) const
{
    // A null list, or one not in per-story mode, falls through to the exclusion test.
    if (list != nullptr && list->m_bCalcByFloor)
        return m_bCalc;
    return !m_NoCalcTree.IsExisted2(treeCode);
}

CFloorParam* CFloorParamArray::Search(short floor)
{
    for (CFloorParam& record : *this) {
        if (record.m_FloorIndex == floor)
            return &record;
    }
    return nullptr;
}

const CFloorParam* CFloorParamArray::Search(short floor) const
{
    return const_cast<CFloorParamArray*>(this)->Search(floor);
}

CFloorParam::CFloorParam(short floor, const GS::UniChar* name, bool calc, CTreeCodeArray noCalc,
                         CTreeCodeArray noOutput, CArea1ObjectArray figures, CAutoAreaParamArray autoAreas,
                         CHotLinkParamArray hotLinks) :
    m_FloorIndex(floor), m_NoCalcTree(std::move(noCalc)), m_NoOutputTree(std::move(noOutput)), m_bCalc(calc),
    m_FloorName(name), m_Area1ObjectArray(std::move(figures)), m_AutoAreaArray(std::move(autoAreas)),
    m_HotLinkArray(std::move(hotLinks))
{
}

int CFloorParamArray::GetTotalLines(CQuadratureParam* param, int treeCode) const
{
    // The mode comes from the document's list when one is given, but the records counted are this
    // list's.
    const CFloorParamArray* mode = param != nullptr ? &param->m_FloorParamArray : this;
    return static_cast<int>(
        std::count_if(begin(), end(), [&](const CFloorParam& floor) { return floor.IsCalc(mode, treeCode); }));
}
