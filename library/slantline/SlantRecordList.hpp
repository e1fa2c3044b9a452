#pragma once
// Lists of stored records read element by element.

#include <utility>

namespace slantline {

// Each element is read into a fresh one and then appended, so that the list
// takes memory only as its elements are read (a stored count claims far
// less than the elements take in memory) and keeps nothing of what it held
// before. The element whose read fails is kept as far as it was read.
template <class List, class Read>
bool ReadGrowing(List& list, int count, Read read)
{
    list.clear();
    for (int i = 0; i < count; ++i) {
        typename List::value_type element;
        const bool ok = read(element, i);
        list.push_back(std::move(element));
        if (!ok) return false;
    }
    return true;
}

} // namespace slantline
