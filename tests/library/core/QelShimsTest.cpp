#include "library/core/QelShims.hpp"

#include "GSMemory.hpp"
#include "host/emulator/Host.hpp"
#include "tests/host/HostTestSupport.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>

namespace {

TEST(MulDiv, WrapsTheProductAndTruncates)
{
    struct Case {
        std::int32_t a, b, c, expected;
    };
    // The product is taken with 32-bit wrap-around and then divided, truncating toward zero, and a
    // zero divisor gives -1. For example, 7·3/2 = 10.5 gives 10, and 10^10 wraps to 1410065408,
    // which divided by 100000 gives 14100.
    const Case cases[] = {
        {7, 3, 2, 10},
        {-7, 3, 2, -10},
        {7, -3, -2, 10},
        {1, 1, 3, 0},
        {5, 5, 0, -1},
        {0, 0, 0, -1},
        {65536, 65536, 1, 0},                      // 2^32 wraps to 0
        {INT_MAX, 2, 1, -2},                       // wraps, no overflow
        {INT_MIN, 1, -1, INT_MIN},                 // INT_MIN / -1 wraps too
        {100000, 100000, 100000, 14100},           // 10^10 wraps to 1410065408
    };
    for (const auto& c : cases)
        EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.expected) << c.a << "*" << c.b << "/" << c.c;
}

TEST(Hypot, ComputedDirectly)
{
    EXPECT_DOUBLE_EQ(_hypot(3.0, 4.0), 5.0);
    // Large inputs overflow to infinity.
    EXPECT_EQ(_hypot(1e200, 1e200), HUGE_VAL);   // no scaling against overflow
    EXPECT_EQ(_hypot(0.0, 0.0), 0.0);
}

TEST(MemoryShims, CopyMoveAndZero)
{
    char buffer[8] = "abcdefg";
    CopyMemory(buffer, "XY", 2);
    EXPECT_STREQ(buffer, "XYcdefg");
    // Overlapping ranges are moved correctly: "XYc" shifted one place right gives "XXYcefg".
    MoveMemory(buffer + 1, buffer, 3);
    EXPECT_STREQ(buffer, "XXYcefg");
    ZeroMemory(buffer + 3, 4);
    EXPECT_EQ(std::memcmp(buffer, "XXY\0\0\0\0", 8), 0);
    // A negative size writes nothing.
    BNZeroMemory(buffer, -3);
    EXPECT_EQ(buffer[0], 'X');
    BNZeroMemory(buffer, 1);
    EXPECT_EQ(buffer[0], '\0');
    GSPtr p = BMAllocatePtr(4, 0, 0);
    BMpFree(p);
    // Freeing a null pointer is accepted.
    BMpFree(nullptr);
}

TEST(CharacterShims, SingleByteRules)
{
    // 0x83 is not taken as a lead byte, and CharNext steps a single byte.
    EXPECT_FALSE(IsDBCSLeadByte(0x83));
    const char* text = "\x83\x5C" "a\\b";
    EXPECT_EQ(CharNext(text), text + 1);
    // The backslash inside ソ (83 5C) is not a backslash.
    EXPECT_EQ(StrChr(text, '\\'), text + 3);
    EXPECT_EQ(StrChr(text, 0x0162), text + 4);   // low byte 'b'
    EXPECT_EQ(StrChr(text, 'z'), nullptr);
    char editable[] = "key=value";
    // StrChr on a writable string gives a writable pointer into it.
    char* eq = StrChr(editable, '=');
    ASSERT_NE(eq, nullptr);
    *eq = '\0';
    EXPECT_STREQ(editable, "key");

    char buffer[16];
    EXPECT_STREQ(itoa(255, buffer, 16), "255");
    // INT_MIN is written in full, with no overflow on negation.
    EXPECT_STREQ(itoa(INT_MIN, buffer, 10), "-2147483648");
}

TEST(DoNothingShims, KeepTheirResults)
{
    EXPECT_EQ(MessageBox(0, "text", "caption", 0), 0);
    RECT r{0, 0, 10, 10};
    // These calls return fixed results: PtInRect is false even for a point inside the rectangle.
    EXPECT_FALSE(PtInRect(&r, POINT{5, 5}));
    EXPECT_EQ(WritePrivateProfileString("s", "k", "v", "/nonexistent/file.ini"), 0);
}

TEST(ExecFolder, IsTheAddOnsFolderWithOneSlash)
{
    host::Host h{hosttest::TestRoot()};
    // The exec folder is the host's add-on folder with one trailing slash, and the ini folder is
    // the same.
    EXPECT_EQ(GetExecFolder(), h.addOnFolder().string() + "/");
    EXPECT_EQ(GetQelIniFileFolder(), GetExecFolder());

    struct Case {
        const char* ownFile;
        const char* folder;
    };
    const Case cases[] = {
        {"/a/Quadrature.apx", "/a/"},
        {"/Quadrature.apx", "/"},
        {"/a/ソルカ/Quadrature.apx", "/a/ソルカ/"},
    };
    for (const auto& c : cases) {
        h.setOwnLocation(c.ownFile);
        // The folder of the host's own file is returned with its trailing slash, even at the root.
        EXPECT_EQ(GetExecFolder(), c.folder) << c.ownFile;
    }
}

TEST(ExecFolder, EmptyWithoutAHost)
{
    // With no Host alive the folder is empty.
    EXPECT_EQ(GetExecFolder(), "");
}

} // namespace
