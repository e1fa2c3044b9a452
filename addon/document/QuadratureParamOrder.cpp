// Orderings by mark and item number, and the repair of sort indices.

#include <vector>

#include "addon/document/QuadratureParam.hpp"

namespace {

// Three-way comparison giving -1, 0 or 1: mark strings first, then item numbers. Two objects with
// the same mark and number compare equal.
template <class T>
int CompareMarkAndNumber(const T* a, const T* b, CQuadratureParam* param)
{
    const GS::UniString markA = a->GetMarkStr(param);
    const GS::UniString markB = b->GetMarkStr(param);
    if (markA > markB)
        return 1;
    if (markA < markB)
        return -1;
    if (a->m_ItemNo > b->m_ItemNo)
        return 1;
    if (a->m_ItemNo < b->m_ItemNo)
        return -1;
    return 0;
}

} // namespace

int CQuadratureParam::CompareASCII(const CArea1Object* a, const CArea1Object* b)
{
    return CompareMarkAndNumber(a, b, this);
}

int CQuadratureParam::CompareASCII(const CAreaObject* a, const CAreaObject* b)
{
    return CompareMarkAndNumber(a, b, this);
}

// Sort indices are kept only when they form a permutation of 0..n-1. Otherwise every index is
// renumbered in the vector's current order. Example: n = 3 with indices {0, 2, 2} leaves slot 1
// unused, so they become 0, 1, 2.
void AreaObjectSetSortIndex(std::vector<CAreaObject*>& objects)
{
    const std::size_t n = objects.size();
    std::vector<bool> used(n, false);
    bool broken = false;
    for (const CAreaObject* object : objects) {
        if (object->m_SortIndex < 0 || static_cast<std::size_t>(object->m_SortIndex) >= n)
            broken = true;
        else
            used[static_cast<std::size_t>(object->m_SortIndex)] = true;
    }
    for (bool u : used)
        broken = broken || !u;
    if (!broken)
        return;
    for (std::size_t i = 0; i < n; ++i)
        objects[i]->m_SortIndex = static_cast<int>(i);
}
