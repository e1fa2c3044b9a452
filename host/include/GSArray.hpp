/*
 * A class template that wraps a std::vector behind the host's array interface. Sizes and indices
 * are 32-bit USize and UIndex, and element access asserts that the index is in range. Equality
 * lookups report a missing item as MaxUIndex. PagedArray inherits all the constructors and
 * operations unchanged and adds only a conversion from Array<T>.
 */
#pragma once
// The host's arrays, thin over std::vector. Indices are 0-based; an index
// out of range is a programming error.

#include "GSTypes.hpp"

#include <algorithm>
#include <cassert>
#include <initializer_list>
#include <utility>
#include <vector>

namespace GS {

template <class T>
class Array {
public:
    using value_type = T;
    using iterator = typename std::vector<T>::iterator;
    using const_iterator = typename std::vector<T>::const_iterator;

    Array() = default;
    // Copies the listed items in order, so Array<int>{3, 1} holds 3 at index 0 and 1 at index 1.
    Array(std::initializer_list<T> items) : m_items(items) {}
    explicit Array(std::vector<T> items) : m_items(std::move(items)) {}

    // The std::vector size is narrowed to the 32-bit USize.
    USize GetSize() const { return static_cast<USize>(m_items.size()); }
    bool IsEmpty() const { return m_items.empty(); }
    void Clear() { m_items.clear(); }
    // Growing value-initializes the new tail, which gives zeros for arithmetic T. Shrinking
    // destroys the items past the new size.
    void SetSize(USize size) { m_items.resize(size); }

    void Push(const T& item) { m_items.push_back(item); }
    void Push(T&& item) { m_items.push_back(std::move(item)); }
    T Pop()
    {
        assert(!m_items.empty());
        // The last item is moved out before pop_back destroys it, so the caller gets the item
        // itself and not a copy of a destroyed object.
        T last = std::move(m_items.back());
        m_items.pop_back();
        return last;
    }
    void Insert(UIndex index, const T& item)
    {
        // An index equal to the size is allowed and appends. Items from index onward shift one
        // place to the right.
        assert(index <= m_items.size());
        m_items.insert(m_items.begin() + index, item);
    }
    void Delete(UIndex index)
    {
        // Later items shift one place to the left, so any index the caller holds past this one now
        // names the following item.
        assert(index < m_items.size());
        m_items.erase(m_items.begin() + index);
    }
    // Unlike Pop, an empty array is not an error here: nothing happens.
    void DeleteLast() { if (!m_items.empty()) m_items.pop_back(); }
    // Removes every item equal to the given one.
    void DeleteAll(const T& item) { std::erase(m_items, item); }
    void Append(const Array& other) { m_items.insert(m_items.end(), other.m_items.begin(), other.m_items.end()); }

    T& operator[](UIndex i) { assert(i < m_items.size()); return m_items[i]; }
    const T& operator[](UIndex i) const { assert(i < m_items.size()); return m_items[i]; }
    T& Get(UIndex i) { return (*this)[i]; }
    const T& Get(UIndex i) const { return (*this)[i]; }
    T& GetFirst() { assert(!m_items.empty()); return m_items.front(); }
    const T& GetFirst() const { assert(!m_items.empty()); return m_items.front(); }
    T& GetLast() { assert(!m_items.empty()); return m_items.back(); }
    const T& GetLast() const { assert(!m_items.empty()); return m_items.back(); }

    // A linear scan using T's operator==.
    bool Contains(const T& item) const { return std::find(m_items.begin(), m_items.end(), item) != m_items.end(); }
    // Index of the first equal item, MaxUIndex when absent.
    UIndex FindFirst(const T& item) const
    {
        auto it = std::find(m_items.begin(), m_items.end(), item);
        // Finds the first match only: for {4, 7, 7}, FindFirst(7) gives 1.
        return it == m_items.end() ? MaxUIndex : static_cast<UIndex>(it - m_items.begin());
    }

    iterator begin() { return m_items.begin(); }
    iterator end() { return m_items.end(); }
    const_iterator begin() const { return m_items.begin(); }
    const_iterator end() const { return m_items.end(); }

    const std::vector<T>& AsVector() const { return m_items; }
    // Gives direct access to the storage; any change made through it is a change to the array.
    std::vector<T>& AsVector() { return m_items; }

    friend bool operator==(const Array& a, const Array& b) { return a.m_items == b.m_items; }

private:
    std::vector<T> m_items;
};

// An array the host allocates in pages; here it behaves as Array.
template <class T, USize PageSize = 8>
class PagedArray : public Array<T> {
public:
    using Array<T>::Array;
    PagedArray() = default;
    // Not explicit, so an Array<T> converts implicitly, copying its items.
    PagedArray(const Array<T>& items) : Array<T>(items) {}
};

} // namespace GS
