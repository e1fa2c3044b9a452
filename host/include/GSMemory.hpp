#pragma once
// Memory handles and pointer blocks of the host's base library. Every
// allocation may fail (null); the running host can make one fail on purpose.

#include "GSTypes.hpp"

// Allocation flags.
constexpr GSFlags ALLOCATE_CLEAR = 0x1;   // zero the new block
constexpr GSFlags REALLOC_CLEAR = 0x2;    // zero the grown part (always done here)

// A handle of size bytes (0 allowed); null when there is no memory or the
// size is negative.
GSHandle BMAllocateHandle(GSSize size, GSFlags flags, Int16 actionCode);
// Resizes to exactly newSize bytes, keeping the content; the handle stays
// the same. Null (and the handle unchanged) when it fails.
GSHandle BMReallocHandle(GSHandle handle, GSSize newSize, GSFlags flags, Int16 actionCode);
// The byte size; 0 for null.
GSSize BMGetHandleSize(GSConstHandle handle);
// Frees the handle (null allowed) and nulls the caller's variable.
GSErrCode BMKillHandle(GSHandle* handle);

GSPtr BMAllocatePtr(GSSize size, GSFlags flags, Int16 actionCode);
GSSize BMGetPtrSize(GSConstPtr ptr);
GSErrCode BMKillPtr(GSPtr* ptr);

// Byte copy (no overlap), move (overlap allowed) and fill; negative counts
// do nothing.
void BNCopyMemory(void* dst, const void* src, GSSize count);
void BNMoveMemory(void* dst, const void* src, GSSize count);
void BNFillMemory(void* dst, GSSize count, UChar value);
