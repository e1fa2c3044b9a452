#pragma once
// The object-list interface over a vector of one element type: bad indices
// and objects of another type stop on the list's assertions.

#include "library/core/QelAssert.hpp"
#include "library/geometry/QelObject.hpp"

#include <cstddef>

namespace qel::objlist {

template <class List>
bool ValidIndex(const List& list, int Index)
{
    if (0 <= Index && Index < static_cast<int>(list.size())) return true;
    qel::AssertFailed(__FILE__, __LINE__, "0 <= Index && Index < size()");
    return false;
}

template <class List>
CQelObject* Element(List& list, int Index)
{
    return ValidIndex(list, Index) ? &list[static_cast<std::size_t>(Index)] : nullptr;
}

template <class ElementType, class List>
void Add(List& list, CQelObject* pObject)
{
    auto* pItem = dynamic_cast<ElementType*>(pObject);
    if (!pItem) {
        QEL_ASSERT(pItem != NULL);
        return;
    }
    list.push_back(*pItem);
}

template <class List>
void Erase(List& list, int Index)
{
    if (ValidIndex(list, Index)) list.erase(list.begin() + Index);
}

} // namespace qel::objlist
