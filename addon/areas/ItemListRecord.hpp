#pragma once
// Helpers shared by the lists of the area model: lookup by code and the
// list records of the document (a count, then each item's record).

#include "addon/document/Archive.hpp"

namespace areas {

// Whether `count` records of at least `minBytes` each can still follow in
// the archive; a negative count never can.
inline bool CanHold(CArchive& archive, long long count, long long minBytes)
{
    return count >= 0 && count <= archive.GetRemaining() / (minBytes > 0 ? minBytes : 1);
}

// The item of that code in a list of items held by value, or null.
template <class List>
auto SearchByCode(List& list, int code) -> decltype(&list.front())
{
    for (auto& item : list) {
        if (item.m_Code == code)
            return &item;
    }
    return nullptr;
}

// Writes the items' records, or reads `count` items made by `make` (each
// read with `read`) from version 1001 on. False when the archive failed.
template <class List, class Make, class Write, class Read>
bool SerializeList(CArchive& archive, List& list, long long minBytes, Make make, Write write, Read read)
{
    constexpr int kListVersion = 1001;
    try {
        if (!archive.m_bOpen) {
            archive << static_cast<int>(list.size());
            for (auto& item : list) {
                if (!write(item))
                    return false;
            }
            return true;
        }
        if (archive.GetVersion() < kListVersion)
            return true;
        int count = 0;
        archive >> count;
        if (!CanHold(archive, count, minBytes))
            return false;
        for (int i = 0; i < count; ++i) {
            auto item = make();
            if (!read(item))
                return false;
        }
    } catch (unsigned) {
        return false;
    }
    return true;
}

} // namespace areas
