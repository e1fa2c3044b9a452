#include "addon/document/FloorParam.hpp"

#include <algorithm>

bool CTreeCodeArray::IsExisted2(int code) const
{
    return std::find(begin(), end(), code) != end();
}

void CTreeCodeArray::Add(int code)
{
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
