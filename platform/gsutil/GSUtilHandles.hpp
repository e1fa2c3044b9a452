#pragma once
// Typed views of the host's memory handles for the polygon tables: how many
// records a handle holds, and a cleared table of a given record count.

#include "GSMemory.hpp"

#include <cstdint>
#include <limits>

namespace gsutil {

template <class T>
Int32 Records(T** handle)
{
    return handle ? static_cast<Int32>(BMGetHandleSize(reinterpret_cast<GSConstHandle>(handle)) / sizeof(T)) : 0;
}

// Null when the handle cannot be had, also for a count no handle can hold.
template <class T>
T** AllocateTable(Int32 records)
{
    if (records < 0 || static_cast<std::uint64_t>(records) > std::numeric_limits<GSSize>::max() / sizeof(T))
        return nullptr;
    return reinterpret_cast<T**>(
        BMAllocateHandle(static_cast<GSSize>(records) * static_cast<GSSize>(sizeof(T)), ALLOCATE_CLEAR, 0));
}

} // namespace gsutil
