#pragma once
// Copies between the project's own records and the host memory handles that
// the add-on API hands out and takes in.

#include "Project.hpp"

#include <cstring>
#include <vector>

namespace host {

// A new handle holding the items; null when there is no memory.
template <class T>
T** toHandle(const std::vector<T>& items)
{
    GSHandle h = BMAllocateHandle(static_cast<GSSize>(items.size() * sizeof(T)), ALLOCATE_CLEAR, 0);
    if (h == nullptr)
        return nullptr;
    if (!items.empty())
        std::memcpy(*h, items.data(), items.size() * sizeof(T));
    return reinterpret_cast<T**>(h);
}

// The whole items of a handle (a partial last item is dropped); none for null.
template <class T>
std::vector<T> fromHandle(T* const* handle)
{
    std::vector<T> items;
    if (handle == nullptr || *handle == nullptr)
        return items;
    GSSize size = BMGetHandleSize(reinterpret_cast<GSConstHandle>(handle));
    if (size <= 0)
        return items;
    items.resize(static_cast<std::size_t>(size) / sizeof(T));
    if (!items.empty())
        std::memcpy(items.data(), *handle, items.size() * sizeof(T));
    return items;
}

template <class T>
void killHandle(T**& handle)
{
    GSHandle h = reinterpret_cast<GSHandle>(handle);
    BMKillHandle(&h);
    handle = nullptr;
}

// Parameter lists with their array cells.
API_AddParType** paramsToHandle(const std::vector<StoredParam>& params);
std::vector<StoredParam> paramsFromHandle(API_AddParType* const* handle);
void disposeParams(API_AddParType**& handle);

// The UTF-16 text of a fixed field, up to its NUL or its end.
std::u16string fieldText(const GS::UniChar* field, std::size_t capacity);
// Copies the text into a fixed field, cut to leave room for the NUL.
void setFieldText(GS::UniChar* field, std::size_t capacity, const std::u16string& text);

} // namespace host
