#pragma once
// The library's binary records: raw little-endian values through the plain
// file, read against a signed budget of the bytes the enclosing record may
// still use. A read that would drive the budget negative fails at once,
// touching neither the file nor the value; the budget keeps its reduced
// value.

#include "library/core/QelFileIO.hpp"

#include <bit>
#include <climits>
#include <concepts>
#include <cstdint>
#include <type_traits>
#include <utility>

static_assert(std::endian::native == std::endian::little, "records hold the values as they lie in memory");

// Takes n bytes from the budget; false when it would go negative.
inline bool QelRecordSpend(int* budget, long long n)
{
    long long rest = static_cast<long long>(*budget) - n;
    *budget = rest < INT_MIN ? INT_MIN : static_cast<int>(rest);
    return rest >= 0;
}

template <class T>
bool QelRecordRead(CQelFileIO& file, int* budget, T& value)
{
    static_assert(std::is_trivially_copyable_v<T>);
    if (!QelRecordSpend(budget, static_cast<long long>(sizeof(T)))) return false;
    if constexpr (std::same_as<T, bool>) {
        // Any stored byte other than 0 is true; never load a bool from raw bytes.
        std::uint8_t byte = 0;
        if (!file.Read(&byte, 1)) return false;
        value = byte != 0;
    } else {
        T tmp;
        if (!file.Read(&tmp, sizeof(T))) return false;
        value = tmp;
    }
    return true;
}

template <class T>
bool QelRecordWrite(CQelFileIO& file, const T& value)
{
    static_assert(std::is_trivially_copyable_v<T>);
    if constexpr (std::same_as<T, bool>) {
        std::uint8_t byte = value ? 1 : 0;
        return file.Write(&byte, 1);
    } else {
        return file.Write(&value, sizeof(T));
    }
}

// Reads a 4-byte element count and checks it before anything is sized by
// it: not negative, and count elements of elementBytes each must fit both
// the budget left and the bytes left in the file (a budget handed down
// from a damaged outer record may claim more than the file holds).
inline bool QelRecordReadCount(CQelFileIO& file, int* budget, int& count, long long elementBytes)
{
    int n = 0;
    if (!QelRecordRead(file, budget, n)) return false;
    if (n < 0) return false;
    long long bytes = static_cast<long long>(n) * elementBytes;
    long long size = file.GetFileSize();
    long long pos = file.GetFilePosition();
    if (bytes > static_cast<long long>(*budget) || bytes > size - pos) return false;
    count = n;
    return true;
}

// Reads count elements, each into a fresh one that is then appended, so
// that the list takes memory only as its elements are read (a stored count
// claims far less than the elements take in memory) and keeps nothing of
// what it held before. The element whose read fails is kept as far as it
// was read. read is bool (element&, int index).
template <class List, class Read>
bool QelRecordReadGrowing(List& list, int count, Read read)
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

// A list record: the count, then each element by its own LoadData. A count
// the budget cannot hold is refused and leaves the list as it was.
template <class List>
bool QelRecordLoadList(CQelFileIO& file, int* budget, List& list, long long elementBytes)
{
    int n = 0;
    if (!QelRecordReadCount(file, budget, n, elementBytes)) return false;
    return QelRecordReadGrowing(list, n, [&](auto& element, int) { return element.LoadData(file, budget); });
}

template <class List>
bool QelRecordSaveList(CQelFileIO& file, const List& list)
{
    if (!QelRecordWrite(file, static_cast<int>(list.size()))) return false;
    for (const auto& element : list)
        if (!element.SaveData(file)) return false;
    return true;
}
