/*
 * Tests resource strings read from text files in a folder given to the host, where line k of a
 * numbered file under "strings" is string k of that list, along with the add-on's own location,
 * folder and resource module. Lines are read one by one with escapes turned into characters, 8-bit
 * results are checked as fixed Shift-JIS bytes cut to the buffer, and Unicode results are cut to
 * their buffer as well. Failures must leave empty text, and without any host every call must fail.
 */
#include "ACAPinc.h"
#include "host/emulator/Host.hpp"

#include "../HostTestSupport.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// Each test gets its own host; SetUp writes two string files and then points the host at their
// folder.
class Resources : public testing::Test {
protected:
    host::Host h{hosttest::TestRoot()};

    void SetUp() override
    {
        fs::path folder = h.rootFolder() / "res";
        fs::create_directories(folder / "strings");
        // Five lines: one ending in CRLF, an empty one, one with escapes including an unknown \x,
        // a Japanese one, and 300 'a's.
        std::ofstream(folder / "strings" / "500.txt", std::ios::binary)
            << "first\r\n"
            << "\n"
            << "tab\\there\\nnext \\\\ \\x\n"
            << "面積\n"
            << std::string(300, 'a') << "\n";
        // 127 three-byte kana after "a": 382 bytes of UTF-8, 255 bytes of CP932.
        std::string kana;
        for (int i = 0; i < 127; ++i)
            kana += "ア";
        // The first line is 255 bytes in CP932 and the second is 256.
        std::ofstream(folder / "strings" / "501.txt", std::ios::binary) << "a" << kana << "\n" << "ab" << kana << "\n";
        h.setResourceFolder(folder);
    }
};

TEST_F(Resources, StringListsAreReadLineByLine)
{
    GS::UniString s;
    struct Case {
        Int32 index;
        const char16_t* expected;
    };
    const Case cases[] = {
        {1, u"first"},
        {2, u""},
        {3, u"tab\there\nnext \\ \\x"},
        {4, u"面積"},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(RSGetIndString(&s, 500, c.index, ACAPI_GetOwnResModule())) << c.index;
        EXPECT_EQ(s, GS::UniString(c.expected)) << c.index;
    }
}

TEST_F(Resources, MissingStringsFailAndLeaveEmptyText)
{
    // Starts non-empty to show that a failure clears the text; index 0 is out of range, as are
    // index 7 past the five lines, list 999 with no file, and an invalid module.
    GS::UniString s(u"old");
    EXPECT_FALSE(RSGetIndString(&s, 500, 0, ACAPI_GetOwnResModule()));
    EXPECT_TRUE(s.IsEmpty());
    EXPECT_FALSE(RSGetIndString(&s, 500, 7, ACAPI_GetOwnResModule()));
    EXPECT_FALSE(RSGetIndString(&s, 999, 1, ACAPI_GetOwnResModule()));
    EXPECT_FALSE(RSGetIndString(&s, 500, 1, InvalidResModule));
    char text[API_LocStrBufferSize] = "old";
    EXPECT_FALSE(ACAPI_Resource_GetLocStr(text, 999, 1));
    EXPECT_STREQ(text, "");
    GS::UniChar utext[API_LocUStrBufferSize] = {u'x', 0};
    EXPECT_FALSE(ACAPI_Resource_GetLocUStr(utext, 500, 9));
    EXPECT_EQ(utext[0], 0);
}

TEST_F(Resources, EightBitStringsAreShiftJisCutToTheBuffer)
{
    char text[API_LocStrBufferSize];
    ASSERT_TRUE(ACAPI_Resource_GetLocStr(text, 500, 4));
    EXPECT_STREQ(text, "\x96\xCA\x90\xCF");
    ASSERT_TRUE(ACAPI_Resource_GetLocStr(text, 500, 5));
    // The 300-character line comes back as its first 255 bytes.
    EXPECT_EQ(std::string(text), std::string(255, 'a'));
    // "a" + 127 two-byte characters is 255 bytes and fits; one byte more
    // and the last character goes whole.
    ASSERT_TRUE(ACAPI_Resource_GetLocStr(text, 501, 1));
    EXPECT_EQ(std::string(text).size(), 255u);
    ASSERT_TRUE(ACAPI_Resource_GetLocStr(text, 501, 2));
    // A two-byte character that would end past the limit is dropped whole, never split.
    EXPECT_EQ(std::string(text).size(), 254u);
}

TEST_F(Resources, UnicodeStringsAreCutToTheBuffer)
{
    GS::UniChar text[API_LocUStrBufferSize];
    ASSERT_TRUE(ACAPI_Resource_GetLocUStr(text, 500, 4));
    EXPECT_EQ(GS::UniString(text), GS::UniString(u"面積"));
    ASSERT_TRUE(ACAPI_Resource_GetLocUStr(text, 500, 5));
    // The Unicode read also stops at 255 characters of the 300.
    EXPECT_EQ(GS::UniString(text).GetLength(), 255u);
}

TEST_F(Resources, OwnLocationAndFolder)
{
    IO::Location own;
    ASSERT_EQ(ACAPI_GetOwnLocation(&own), NoError);
    EXPECT_EQ(fs::path(own.ToUtf8()), h.ownLocation());
    EXPECT_EQ(h.addOnFolder(), h.rootFolder() / "AddOns" / "Quadrature");
    EXPECT_TRUE(fs::is_directory(h.addOnFolder()));
    EXPECT_EQ(ACAPI_GetOwnResModule(), host::Host::OwnResModule);
}

TEST(ResourcesWithoutHost, EverythingFailsCleanly)
{
    // No host exists in this test, so every call must fail rather than reach a host.
    ASSERT_EQ(host::Host::current(), nullptr);
    IO::Location own;
    EXPECT_EQ(ACAPI_GetOwnLocation(&own), APIERR_GENERAL);
    EXPECT_EQ(ACAPI_GetOwnResModule(), InvalidResModule);
    GS::UniString s;
    EXPECT_FALSE(RSGetIndString(&s, 32000, 1, host::Host::OwnResModule));
}

TEST(ProjectResources, TheAddOnsNameAndMenuTextsExist)
{
    // Lists 32000 and 128 are read with no resource folder set.
    host::Host h{hosttest::TestRoot()};
    GS::UniString s;
    ASSERT_TRUE(RSGetIndString(&s, 32000, 1, ACAPI_GetOwnResModule()));
    EXPECT_EQ(s, GS::UniString(u"ソルカ"));
    EXPECT_TRUE(RSGetIndString(&s, 32000, 2, ACAPI_GetOwnResModule()));
    EXPECT_TRUE(RSGetIndString(&s, 128, 1, ACAPI_GetOwnResModule()));
    EXPECT_TRUE(RSGetIndString(&s, 128, 2, ACAPI_GetOwnResModule()));
}

TEST(AddOnFolder, ReceivesTheShippedFiles)
{
    fs::path root = hosttest::TestRoot();
    // The resource folder sits beside the test root and is rebuilt each run; setting it must put
    // its "addon-folder" files into the add-on folder.
    fs::path res = root.parent_path() / (root.filename().string() + ".res");
    fs::remove_all(res);
    fs::create_directories(res / "addon-folder");
    std::ofstream(res / "addon-folder" / "defaults.txt") << "x";
    host::Host h{root};
    h.setResourceFolder(res);
    EXPECT_TRUE(fs::exists(h.addOnFolder() / "defaults.txt"));
}

} // namespace
