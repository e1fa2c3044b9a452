/*
 * Tests GS::UniString conversions between UTF-16 and 8-bit text in the Japanese set, the default
 * set and UTF-8. Invalid bytes or broken UTF-16 give an empty result instead of a partial one, and
 * characters the Japanese set cannot show become '?'. The file also covers comparisons, trimming,
 * searching, substrings, insertion, deletion, replacement, Printf, and texts with an embedded NUL.
 */
#include "GSRoot.hpp"

#include "../HostTestSupport.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

// "ソルカ　設定ファイル" in CP932: note the 0x5C trail byte of ソ.
const std::string kSjis = "\x83\x5C\x83\x8B\x83\x4A\x81\x40\x90\xDD\x92\xE8\x83\x74\x83\x40\x83\x43\x83\x8B";
// Ten characters, including the full-width space, which the length check below relies on.
const char* kUtf8 = "ソルカ　設定ファイル";

TEST(UniString, JapaneseTextSurvivesShiftJisAndUtf8RoundTrips)
{
    GS::UniString text(kUtf8, CC_UTF8);
    ASSERT_EQ(text.GetLength(), 10u);
    EXPECT_EQ(std::string(text.ToCStr(CC_Japanese).Get()), kSjis);
    // The default set gives the same bytes as CC_Japanese, including the 0x5C trail byte, which
    // must not be treated as a separator.
    EXPECT_EQ(std::string(text.ToCStr(CC_Default).Get()), kSjis);
    EXPECT_EQ(GS::UniString(kSjis, CC_Japanese), text);
    EXPECT_EQ(GS::UniString(text.ToCStr(CC_UTF8).Get(), CC_UTF8), text);
    EXPECT_STREQ(text.ToCStr(CC_UTF8).Get(), kUtf8);
}

TEST(UniString, Cp932SpecificCharactersKeepTheirBytes)
{
    // Full-width tilde, minus, the circled one and the NEC row: bytes that
    // differ between CP932 and plain Shift-JIS tables.
    GS::UniString text(u"\uFF5E\uFF0D\u2460\u2252");
    // These bytes must map both ways, so encoding and decoding use the same table.
    EXPECT_EQ(std::string(text.ToCStr(CC_Japanese).Get()), "\x81\x60\x81\x7C\x87\x40\x81\xE0");
    EXPECT_EQ(GS::UniString("\x81\x60\x81\x7C\x87\x40\x81\xE0", CC_Japanese), text);
}

TEST(UniString, InvalidBytesGiveTheEmptyText)
{
    struct Case {
        const char* bytes;
        GSCharCode code;
    };
    const Case cases[] = {
        {"\x83", CC_Japanese},          // lead byte without its trail byte
        {"ab\xA0\x83", CC_Default},
        {"\xC3", CC_UTF8},              // cut sequence
        {"\xED\xA0\x80", CC_UTF8},      // encoded surrogate
        {"abc", static_cast<GSCharCode>(7)},
    };
    // Each bad input gives an empty string, not the part converted before the error. A null
    // pointer does the same.
    for (const auto& c : cases)
        EXPECT_TRUE(GS::UniString(c.bytes, c.code).IsEmpty()) << c.bytes;
    EXPECT_TRUE(GS::UniString(static_cast<const char*>(nullptr)).IsEmpty());
}

TEST(UniString, UnshowableCharactersBecomeQuestionMarksAndBrokenUtf16GivesEmpty)
{
    GS::UniString emoji(u"a\U0001F600b\u00E9");
    // Each character the Japanese set cannot show becomes a single '?'. This includes the emoji,
    // which is a surrogate pair, so four characters give "a?b?". UTF-8 keeps them all.
    EXPECT_STREQ(emoji.ToCStr(CC_Japanese).Get(), "a?b?");
    EXPECT_STREQ(emoji.ToCStr(CC_UTF8).Get(), "a\xF0\x9F\x98\x80" "b\xC3\xA9");
    const char16_t lone[] = {u'a', 0xD800, u'b', 0};
    // A lone surrogate anywhere in the text, high or low, makes the whole 8-bit result empty in
    // either set.
    EXPECT_STREQ(GS::UniString(lone).ToCStr(CC_UTF8).Get(), "");
    EXPECT_STREQ(GS::UniString(lone).ToCStr(CC_Japanese).Get(), "");
    const char16_t lowOnly[] = {0xDC00, 0};
    EXPECT_STREQ(GS::UniString(lowOnly).ToCStr(CC_Japanese).Get(), "");
}

TEST(UniString, AssignmentFromBytesUsesTheDefaultSet)
{
    GS::UniString s;
    // Assigning from a char pointer decodes with the default set, so the Japanese bytes come out
    // as the UTF-8 text.
    s = kSjis.c_str();
    EXPECT_EQ(s, GS::UniString(kUtf8, CC_UTF8));
}

TEST(UniString, ComparisonsAndEditing)
{
    GS::UniString a(u"abc");
    GS::UniString b(u"abd");
    EXPECT_TRUE(a < b);
    EXPECT_TRUE(b > a);
    EXPECT_FALSE(a == b);
    EXPECT_EQ(a, GS::UniString("abc"));
    // An empty string sorts before any non-empty one.
    EXPECT_TRUE(GS::UniString() < a);

    GS::UniString s(u"  面積 計算 ");
    s.Trim();
    EXPECT_EQ(s, GS::UniString(u"面積 計算"));
    // Trim removed only the outer spaces, so the inner space is still at index 2.
    EXPECT_EQ(s.FindFirst(u' '), 2u);
    EXPECT_EQ(s.FindFirst(u'x'), MaxUIndex);
    // A length past the end is clamped to the two remaining characters. A start of 9, beyond the
    // length of 5, gives an empty string.
    EXPECT_EQ(s.GetSubstring(3, 10), GS::UniString(u"計算"));
    EXPECT_TRUE(s.GetSubstring(9, 1).IsEmpty());
    // Inserting beyond the end appends. Delete(2) then removes the single character at index 2,
    // the space.
    s.Insert(100, GS::UniString(u"!"));
    s.Delete(2);
    EXPECT_EQ(s, GS::UniString(u"面積計算!"));
    // ReplaceAll returns the number of replacements made.
    EXPECT_EQ(s.ReplaceAll(u"計算", u"#"), 1u);
    EXPECT_EQ(s, GS::UniString(u"面積#!"));
    EXPECT_EQ(GS::UniString::Printf("%s=%d", "面積", 12), GS::UniString(u"面積=12"));
}

TEST(UniString, TextWithANulEndsThereInEightBitForm)
{
    const char16_t withNul[] = {u'a', 0, u'b'};
    GS::UniString s(withNul, 3);
    // GetLength counts the embedded NUL, but the 8-bit C string ends at it.
    EXPECT_EQ(s.GetLength(), 3u);
    EXPECT_STREQ(s.ToCStr(CC_UTF8).Get(), "a");
}

} // namespace
