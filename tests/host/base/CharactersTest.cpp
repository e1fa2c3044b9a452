/*
 * Tests the character-set helpers. CHUnicode2ANSI and CHANSI2Unicode are called once with a null
 * buffer to measure the size and again to convert. The tests cover small buffers that must not
 * split a character, broken or unknown input that gives 0, and converter state that must not leak
 * between calls. They also cover case handling in CHCompareASCII, double-byte-aware searching in
 * CHSearchCharLeft and boundary-safe cutting in CHTruncate. Only the out-of-memory test starts a
 * Host; the others run without one.
 */
#include "GSRoot.hpp"
#include "host/emulator/Host.hpp"

#include "../HostTestSupport.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(CHUnicode2ANSI, MeasureThenConvert)
{
    const GS::UniChar* text = u"面積";
    struct Case {
        GSCharCode code;
        const char* expected;
    };
    // CC_Default is expected to give the same bytes as CC_Japanese, so the default set acts as the
    // Japanese one here.
    const Case cases[] = {
        {CC_UTF8, "\xE9\x9D\xA2\xE7\xA9\x8D"},
        {CC_Japanese, "\x96\xCA\x90\xCF"},
        {CC_Default, "\x96\xCA\x90\xCF"},
    };
    for (const auto& c : cases) {
        CHUnicode2ANSICache cache = nullptr;
        // A null buffer with size 0 only measures the text; the same cache is passed to the
        // converting call and is freed afterwards.
        Int32 size = CHUnicode2ANSI(text, -1, c.code, nullptr, 0, &cache);
        // The measured size counts the terminating NUL, so six UTF-8 bytes give 7.
        ASSERT_EQ(size, static_cast<Int32>(std::string(c.expected).size() + 1));
        std::string buffer(static_cast<std::size_t>(size), 'x');
        EXPECT_EQ(CHUnicode2ANSI(text, -1, c.code, buffer.data(), size, &cache), size);
        EXPECT_STREQ(buffer.c_str(), c.expected);
        CHFreeUnicode2ANSICache(&cache);
        EXPECT_EQ(cache, nullptr);
    }
}

TEST(CHUnicode2ANSI, SmallBufferNeverSplitsACharacter)
{
    char buffer[5] = "xxxx";
    // Two 3-byte characters into 5 bytes: only the first fits with the NUL.
    EXPECT_EQ(CHUnicode2ANSI(u"面積", -1, CC_UTF8, buffer, 5), 4);
    EXPECT_STREQ(buffer, "\xE9\x9D\xA2");
    // A length of 1 converts only the first UniChar, so the result is 3: two bytes plus the NUL.
    EXPECT_EQ(CHUnicode2ANSI(u"面積", 1, CC_Japanese, buffer, 5), 3);
    EXPECT_STREQ(buffer, "\x96\xCA");
}

TEST(CHUnicode2ANSI, EmptyBrokenOrUnknownGivesZeroOrOnlyTheNul)
{
    char buffer[8] = "xxxxxxx";
    // An empty text still measures 1, for the NUL. A lone high surrogate fails the whole text with
    // 0, and the buffer is left empty. Code 5, like a null text, also gives 0.
    EXPECT_EQ(CHUnicode2ANSI(u"", -1, CC_UTF8, nullptr, 0), 1);
    const char16_t lone[] = {0xD834, u'a', 0};
    EXPECT_EQ(CHUnicode2ANSI(lone, -1, CC_UTF8, nullptr, 0), 0);
    EXPECT_EQ(CHUnicode2ANSI(lone, -1, CC_UTF8, buffer, 8), 0);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(CHUnicode2ANSI(u"a", -1, static_cast<GSCharCode>(5), nullptr, 0), 0);
    EXPECT_EQ(CHUnicode2ANSI(nullptr, -1, CC_UTF8, nullptr, 0), 0);
}

TEST(CHUnicode2ANSI, FailsCleanlyWhenMemoryRunsOut)
{
    host::Host h{hosttest::TestRoot("chmem")};
    // The injected failure hits only one call: the same conversion repeated right after it
    // measures 4, which is three bytes plus the NUL.
    h.failAllocation();
    EXPECT_EQ(CHUnicode2ANSI(u"abc", -1, CC_UTF8, nullptr, 0), 0);
    EXPECT_EQ(CHUnicode2ANSI(u"abc", -1, CC_UTF8, nullptr, 0), 4);
}

TEST(CHANSI2Unicode, MeasuresAndConverts)
{
    GS::UniChar buffer[4] = {};
    // The result counts UniChars including the terminator, so two characters measure 3. A buffer
    // of 2 takes one character and the terminator. A lone lead byte gives 0 and an empty buffer.
    EXPECT_EQ(CHANSI2Unicode("\x96\xCA\x90\xCF", -1, CC_Japanese, nullptr, 0), 3);
    EXPECT_EQ(CHANSI2Unicode("\x96\xCA\x90\xCF", -1, CC_Japanese, buffer, 2), 2);
    EXPECT_EQ(std::u16string(buffer), u"面");
    EXPECT_EQ(CHANSI2Unicode("\x96", -1, CC_Japanese, buffer, 4), 0);
    EXPECT_EQ(buffer[0], 0);
}

TEST(CHANSI2Unicode, ABrokenTextLeavesNothingForTheNextOne)
{
    // The converters stay open between calls: a cut-off character or a bad
    // byte must not reach into the text converted after it.
    GS::UniChar buffer[8] = {};
    const struct {
        const char* text;
        GSCharCode code;
        std::u16string want;
    } runs[] = {
        {"\x96", CC_Japanese, u""},        {"\x96\xCA", CC_Japanese, u"面"}, {"\xE9\x9D", CC_UTF8, u""},
        {"\xE9\x9D\xA2", CC_UTF8, u"面"}, {"\x80\x96\xCA", CC_Default, u""}, {"A\x96\xCA", CC_Default, u"A面"},
        {"\xFF", CC_UTF8, u""},            {"ab", CC_UTF8, u"ab"},
    };
    // The buffer is reset before each run, and each expected text depends only on its own input,
    // so state left over from a broken run would show up in the next one.
    for (const auto& run : runs) {
        buffer[0] = 0;
        CHANSI2Unicode(run.text, -1, run.code, buffer, 8);
        EXPECT_EQ(std::u16string(buffer), run.want) << run.text;
    }
    char bytes[8] = {};
    // The same check in the other direction: a lone surrogate must not affect the conversion that
    // follows it.
    EXPECT_EQ(CHUnicode2ANSI(u"\xD800", -1, CC_UTF8, bytes, 8), 0);
    EXPECT_EQ(CHUnicode2ANSI(u"面", -1, CC_UTF8, bytes, 8), 4);
    EXPECT_EQ(std::string(bytes), "\xE9\x9D\xA2");
}

TEST(CHCompareASCII, CaseTypes)
{
    // Only CS_CaseInsensitive makes case differences equal. A trailing space still counts as a
    // difference, and a longer string sorts after its prefix.
    EXPECT_EQ(CHCompareASCII("[Section]", "[section]", CS_CaseInsensitive), 0);
    EXPECT_NE(CHCompareASCII("[Section]", "[section]", CS_CaseSensitive), 0);
    EXPECT_LT(CHCompareASCII("abc", "abd", CS_CaseInsensitive), 0);
    EXPECT_GT(CHCompareASCII("abcd", "abc", CS_CaseInsensitive), 0);
    EXPECT_NE(CHCompareASCII("key ", "key", CS_CaseInsensitive), 0);
}

TEST(CHSearchCharLeft, SkipsTrailBytesOfDoubleByteCharacters)
{
    // ソ is 83 5C: its trail byte is a backslash that must not match.
    const char* text = "\x83\x5C" "a\\b";
    // The search steps over whole characters, so the trail byte at offset 1 is skipped and the
    // first real backslash is found at offset 3. A two-byte needle matches at offset 0.
    EXPECT_EQ(CHSearchCharLeft("\\", text, CC_Default), text + 3);
    EXPECT_EQ(CHSearchCharLeft("a", text, CC_Default), text + 2);
    EXPECT_EQ(CHSearchCharLeft("\x83\x5C", text, CC_Default), text);
    EXPECT_EQ(CHSearchCharLeft("z", text, CC_Default), nullptr);
    // With a limit of 4, the 'b' at offset 4 lies outside the searched range.
    EXPECT_EQ(CHSearchCharLeft("b", text, CC_Default, 4), nullptr);
}

TEST(CHTruncate, CutsOnCharacterBoundaries)
{
    char buffer[8];
    // A size of 6 leaves 5 bytes after the NUL. A third two-byte character would need 6, so it is
    // dropped and 4 is returned, a count that excludes the NUL. In UTF-8, the second three-byte
    // character does not fit, so 3 is returned. A size of 1 leaves room only for the NUL.
    EXPECT_EQ(CHTruncate("\x96\xCA\x90\xCF\x96\xCA", buffer, 6, CC_Default), 4);
    EXPECT_STREQ(buffer, "\x96\xCA\x90\xCF");
    EXPECT_EQ(CHTruncate("\xE9\x9D\xA2\xE7\xA9\x8D", buffer, 6, CC_UTF8), 3);
    EXPECT_STREQ(buffer, "\xE9\x9D\xA2");
    EXPECT_EQ(CHTruncate("abc", buffer, 8, CC_Default), 3);
    EXPECT_STREQ(buffer, "abc");
    EXPECT_EQ(CHTruncate("abc", buffer, 1, CC_Default), 0);
    EXPECT_STREQ(buffer, "");
}

} // namespace
