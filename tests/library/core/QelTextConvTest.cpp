/*
 * Checks the Shift-JIS and UTF-8 conversion helpers in both directions against one fixed pair of
 * strings. It also checks that unconvertible input and failed allocations give an empty string
 * rather than partial text.
 */
#include "library/core/QelTextConv.hpp"

#include "host/emulator/Host.hpp"
#include "tests/host/HostTestSupport.hpp"

#include <gtest/gtest.h>

namespace {

// The Shift-JIS bytes that Unicode2Sjis and ToSjis are expected to produce for kUtf8.
const char* kSjis = "\x83\x5C\x83\x8B\x83\x4A\x81\x40\x90\xDD\x92\xE8\x83\x74\x83\x40\x83\x43\x83\x8B";
const char* kUtf8 = "ソルカ　設定ファイル";

TEST(TextConv, ShiftJisAndUtf8)
{
    GS::UniString text(kUtf8, CC_UTF8);
    EXPECT_EQ(Unicode2Sjis(text), kSjis);
    EXPECT_EQ(Unicode2Utf8(text), kUtf8);
    EXPECT_EQ(ToUtf8(kSjis), kUtf8);
    EXPECT_EQ(ToSjis(kUtf8), kSjis);
    // Each of the two characters takes three bytes in UTF-8, so six in all.
    EXPECT_EQ(Unicode2Utf8(GS::UniString(u"面積")).size(), 6u);
    EXPECT_EQ(Unicode2Utf8(GS::UniString()), "");
    EXPECT_EQ(Unicode2Sjis(GS::UniString()), "");
}

TEST(TextConv, UnconvertibleTextGivesEmpty)
{
    // Ends in an unpaired UTF-16 surrogate, which has no Shift-JIS form.
    const char16_t lone[] = {u'a', 0xDC00, 0};
    EXPECT_EQ(Unicode2Sjis(GS::UniString(lone)), "");
    EXPECT_EQ(ToUtf8("\x83"), "");
    EXPECT_EQ(ToSjis("\xFF"), "");
}

TEST(TextConv, EmptyWhenMemoryRunsOut)
{
    host::Host h{hosttest::TestRoot()};
    for (int skip = 0; skip < 3; ++skip) {
        // For skip 0 to 2 the host is set to fail an allocation, and each conversion under that
        // setting must come back empty; the call after the loop shows conversion works again.
        h.failAllocation(skip);
        EXPECT_EQ(Unicode2Utf8(GS::UniString(u"面積")), "") << skip;
    }
    EXPECT_EQ(Unicode2Utf8(GS::UniString(u"面積")), "面積");
}

} // namespace
