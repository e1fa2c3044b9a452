/*
 * Checks resource string lookup with and without an emulated host, and the text conversions to
 * Shift-JIS and UTF-8.
 */
#include "platform/gsutil/GSUtil.hpp"

#include "host/emulator/Host.hpp"
#include "tests/host/HostTestSupport.hpp"

#include <gtest/gtest.h>

namespace {

TEST(CGSUtilResources, StringsOfTheAddOnsLists)
{
    host::Host h{hosttest::TestRoot()};
    EXPECT_EQ(CGSUtil::GetStringFromResourceU(32000, 1), GS::UniString(u"ソルカ"));
    // A missing index or resource gives an empty string, not an error.
    EXPECT_TRUE(CGSUtil::GetStringFromResourceU(32000, 99).IsEmpty());
    EXPECT_TRUE(CGSUtil::GetStringFromResourceU(31999, 1).IsEmpty());
}

TEST(CGSUtilResources, EmptyWithoutAHost)
{
    EXPECT_TRUE(CGSUtil::GetStringFromResourceU(32000, 1).IsEmpty());
}

TEST(CGSUtilText, ConversionsAndTheUnchangedCheck)
{
    GS::UniString text(u"ソルカ　設定ファイル");
    EXPECT_EQ(CGSUtil::Unicode2Sjis(text), "\x83\x5C\x83\x8B\x83\x4A\x81\x40\x90\xDD\x92\xE8\x83\x74\x83\x40\x83\x43\x83\x8B");
    EXPECT_EQ(CGSUtil::Unicode2Utf8(text), "ソルカ　設定ファイル");
    // Two characters of three UTF-8 bytes each.
    EXPECT_EQ(CGSUtil::Unicode2Utf8(GS::UniString(u"面積")).size(), 6u);
    EXPECT_EQ(CGSUtil::Unicode2Utf8(GS::UniString()), "");
    std::string bytes = "a,b";
    // CheckDontUseCode2 leaves both plain ASCII and this text as they were.
    CGSUtil::CheckDontUseCode2(bytes);
    EXPECT_EQ(bytes, "a,b");
    CGSUtil::CheckDontUseCode2(text);
    EXPECT_EQ(text, GS::UniString(u"ソルカ　設定ファイル"));
    EXPECT_FALSE(IsControlShifted());
}

} // namespace
