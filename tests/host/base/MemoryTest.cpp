/*
 * Tests the BM memory routines. It covers handles and pointers that are allocated, resized with or
 * without clearing, and killed. It checks that negative sizes are refused and that failures
 * injected by the Host leave existing blocks untouched. It also checks the BN byte helpers,
 * including overlapping moves and negative lengths.
 */
#include "GSRoot.hpp"
#include "host/emulator/Host.hpp"

#include "../HostTestSupport.hpp"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(MemoryHandles, AllocateReallocateAndKill)
{
    GSHandle h = BMAllocateHandle(4, ALLOCATE_CLEAR, 0);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(BMGetHandleSize(h), 4);
    EXPECT_EQ(std::memcmp(*h, "\0\0\0\0", 4), 0);
    std::memcpy(*h, "abcd", 4);
    // Growing with REALLOC_CLEAR keeps "abcd" and zeroes the new tail. The handle itself stays the
    // same, and shrinking keeps the leading bytes.
    EXPECT_EQ(BMReallocHandle(h, 8, REALLOC_CLEAR, 0), h);
    EXPECT_EQ(BMGetHandleSize(h), 8);
    EXPECT_EQ(std::memcmp(*h, "abcd\0\0\0\0", 8), 0);
    EXPECT_EQ(BMReallocHandle(h, 2, 0, 0), h);
    EXPECT_EQ(BMGetHandleSize(h), 2);
    EXPECT_EQ(std::memcmp(*h, "ab", 2), 0);
    // Killing nulls the caller's handle, and killing a null handle again still returns NoError.
    EXPECT_EQ(BMKillHandle(&h), NoError);
    EXPECT_EQ(h, nullptr);
    EXPECT_EQ(BMKillHandle(&h), NoError);
    EXPECT_EQ(BMGetHandleSize(nullptr), 0);
}

TEST(MemoryHandles, EmptyAndNegativeSizes)
{
    GSHandle h = BMAllocateHandle(0, 0, 0);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(BMGetHandleSize(h), 0);
    // A negative size returns nullptr and leaves the existing handle at its old size of 0.
    EXPECT_EQ(BMReallocHandle(h, -1, 0, 0), nullptr);
    EXPECT_EQ(BMGetHandleSize(h), 0);
    BMKillHandle(&h);
    EXPECT_EQ(BMAllocateHandle(-1, 0, 0), nullptr);
    EXPECT_EQ(BMAllocatePtr(-1, 0, 0), nullptr);
}

TEST(MemoryHandles, TheHostCanFailAChosenAllocation)
{
    host::Host host{hosttest::TestRoot("memfail")};
    // With argument 1, the first allocation succeeds and the second fails; later ones succeed
    // again.
    host.failAllocation(1);
    GSHandle first = BMAllocateHandle(8, 0, 0);
    EXPECT_NE(first, nullptr);
    EXPECT_EQ(BMAllocateHandle(8, 0, 0), nullptr);
    GSHandle third = BMAllocateHandle(8, 0, 0);
    EXPECT_NE(third, nullptr);

    // Without an argument, only the next allocation fails, so it is armed again before the pointer
    // allocation.
    host.failAllocation();
    EXPECT_EQ(BMReallocHandle(first, 100, 0, 0), nullptr);
    EXPECT_EQ(BMGetHandleSize(first), 8);   // left as it was
    host.failAllocation();
    EXPECT_EQ(BMAllocatePtr(1, 0, 0), nullptr);
    BMKillHandle(&first);
    BMKillHandle(&third);
}

TEST(MemoryPointers, SizeAndByteHelpers)
{
    GSPtr p = BMAllocatePtr(16, ALLOCATE_CLEAR, 0);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(BMGetPtrSize(p), 16);
    BNFillMemory(p, 16, 'x');
    BNCopyMemory(p, "abcdef", 6);
    EXPECT_EQ(std::memcmp(p, "abcdefxx", 8), 0);
    // The move behaves like memmove: shifting six bytes forward by 2 gives "ababcdef", while a
    // plain forward byte copy would give "abababab".
    BNMoveMemory(p + 2, p, 6);   // overlapping
    EXPECT_EQ(std::memcmp(p, "ababcdef", 8), 0);
    BNFillMemory(p, -1, 0);      // nothing happens
    EXPECT_EQ(p[0], 'a');
    // As with handles, killing a pointer sets it to nullptr.
    EXPECT_EQ(BMKillPtr(&p), NoError);
    EXPECT_EQ(p, nullptr);
    EXPECT_EQ(BMGetPtrSize(nullptr), 0);
}

} // namespace
