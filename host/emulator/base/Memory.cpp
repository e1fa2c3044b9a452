/*
 * Implements the BM memory functions on malloc. Each allocation first asks the current host
 * whether it may succeed, and is always allowed when no host is current. A handle points at the
 * data pointer inside a HandleBlock that also records the size, so resizing can move the data
 * while the handle stays the same. Pointers carry their size in a header just before the address
 * returned. Each kind must be released with its own kill function, because their layouts differ.
 */
#include "GSMemory.hpp"

#include "../Host.hpp"

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

bool Allowed()
{
    host::Host* h = host::Host::current();
    return h == nullptr || h->allowAllocation();
}

// A handle points at the first member, so the block is found from it.
struct HandleBlock {
    char* data;
    GSSize size;
};

// Pointer blocks carry their size in a header kept at max alignment.
constexpr std::size_t PtrHeader = alignof(std::max_align_t);

HandleBlock* BlockOf(GSConstHandle handle)
{
    // This works because data is HandleBlock's first member, so its address is the block's
    // address.
    return reinterpret_cast<HandleBlock*>(const_cast<char**>(handle));
}

} // namespace

GSHandle BMAllocateHandle(GSSize size, GSFlags flags, Int16 /*actionCode*/)
{
    if (size < 0 || !Allowed())
        return nullptr;
    // Each handle takes two allocations: this block, then the data.
    auto* block = static_cast<HandleBlock*>(std::malloc(sizeof(HandleBlock)));
    if (block == nullptr)
        return nullptr;
    // One byte at least, so that an empty block still has an address.
    block->data = static_cast<char*>((flags & ALLOCATE_CLEAR) ? std::calloc(static_cast<std::size_t>(size) + 1, 1)
                                                              : std::malloc(static_cast<std::size_t>(size) + 1));
    if (block->data == nullptr) {
        std::free(block);
        return nullptr;
    }
    block->size = size;
    return &block->data;
}

GSHandle BMReallocHandle(GSHandle handle, GSSize newSize, GSFlags /*flags*/, Int16 /*actionCode*/)
{
    if (handle == nullptr || newSize < 0 || !Allowed())
        return nullptr;
    HandleBlock* block = BlockOf(handle);
    // The extra byte keeps an address for size 0. If realloc fails, the old data and the handle
    // stay valid and null is returned.
    auto* data = static_cast<char*>(std::realloc(block->data, static_cast<std::size_t>(newSize) + 1));
    if (data == nullptr)
        return nullptr;
    // Growth is zero-filled whatever the flags. Example: resizing from 4 to 10 clears bytes 4 to
    // 9.
    if (newSize > block->size)
        std::memset(data + block->size, 0, static_cast<std::size_t>(newSize - block->size));
    block->data = data;
    block->size = newSize;
    return handle;
}

GSSize BMGetHandleSize(GSConstHandle handle)
{
    return handle == nullptr ? 0 : BlockOf(handle)->size;
}

GSErrCode BMKillHandle(GSHandle* handle)
{
    if (handle == nullptr || *handle == nullptr)
        return NoError;
    HandleBlock* block = BlockOf(*handle);
    std::free(block->data);
    std::free(block);
    *handle = nullptr;
    return NoError;
}

GSPtr BMAllocatePtr(GSSize size, GSFlags flags, Int16 /*actionCode*/)
{
    if (size < 0 || !Allowed())
        return nullptr;
    // The caller gets the address PtrHeader bytes past the start, which keeps maximum alignment.
    // Size 0 allocates the header alone.
    std::size_t total = PtrHeader + static_cast<std::size_t>(size);
    auto* raw = static_cast<char*>((flags & ALLOCATE_CLEAR) ? std::calloc(total, 1) : std::malloc(total));
    if (raw == nullptr)
        return nullptr;
    // BMGetPtrSize reads this header back. memcpy sidesteps alignment and aliasing rules.
    std::memcpy(raw, &size, sizeof size);
    return raw + PtrHeader;
}

GSSize BMGetPtrSize(GSConstPtr ptr)
{
    if (ptr == nullptr)
        return 0;
    GSSize size;
    std::memcpy(&size, ptr - PtrHeader, sizeof size);
    return size;
}

GSErrCode BMKillPtr(GSPtr* ptr)
{
    if (ptr == nullptr || *ptr == nullptr)
        return NoError;
    // Frees from the start of the header, which is where malloc's block began.
    std::free(*ptr - PtrHeader);
    *ptr = nullptr;
    return NoError;
}

// A count of zero or less, or a null pointer, does nothing.
void BNCopyMemory(void* dst, const void* src, GSSize count)
{
    if (count > 0 && dst != nullptr && src != nullptr)
        std::memcpy(dst, src, static_cast<std::size_t>(count));
}

void BNMoveMemory(void* dst, const void* src, GSSize count)
{
    if (count > 0 && dst != nullptr && src != nullptr)
        std::memmove(dst, src, static_cast<std::size_t>(count));
}

void BNFillMemory(void* dst, GSSize count, UChar value)
{
    if (count > 0 && dst != nullptr)
        std::memset(dst, value, static_cast<std::size_t>(count));
}
