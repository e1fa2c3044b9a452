/*
 * Tests the INI-style readers. GetProfileString looks up a key within a section and reports
 * whether it was found. GetPrivateProfileString and GetPrivateProfileInt fall back to a default
 * value. Each test writes settings.ini byte for byte into a test folder and then reads it back.
 */
#include "library/core/QelProfile.hpp"

#include "library/core/QelAssert.hpp"
#include "tests/host/HostTestSupport.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

class Profile : public testing::Test {
protected:
    std::filesystem::path folder = hosttest::TestRoot();
    std::string path = (folder / "settings.ini").string();

    // The folder must exist before Write can create the file.
    void SetUp() override { std::filesystem::create_directories(folder); }

    void Write(const std::string& text) const { std::ofstream(path, std::ios::binary) << text; }
};

TEST_F(Profile, KeysAndValuesAsTheLinesSplitThem)
{
    Write("[Other]\r\n"
          "a=wrong\r\n"
          "[Main]\r\n"
          "num=10\r\n"
          "a=b=c\r\n"
          "spaced =x\r\n"
          "lead=  kept\r\n"
          "note=v;comment\r\n"
          "empty=\r\n"
          "novalue\r\n"
          "lf=only\n"
          "CaSe=yes\r\n");
    struct Case {
        const char* key;
        bool found;
        const char* value;
    };
    // Section and key match without regard to case. A value ends at the next '=' or ';'. Spaces
    // before '=' belong to the key, while leading spaces in the value are kept. An empty value or
    // a line without '=' counts as not found, and a key in another section is ignored.
    const Case cases[] = {
        {"num", true, "10"},
        {"a", true, "b"},
        {"spaced", false, ""},
        {"spaced ", true, "x"},
        {"lead", true, "  kept"},
        {"note", true, "v"},
        {"empty", false, ""},
        {"novalue", false, ""},
        {"lf", true, "only"},
        {"case", true, "yes"},
        {"missing", false, ""},
    };
    for (const auto& c : cases) {
        std::string value;
        EXPECT_EQ(GetProfileString(path.c_str(), "main", c.key, value), c.found) << c.key;
        if (c.found) {
            EXPECT_EQ(value, c.value) << c.key;
        }
    }
}

TEST_F(Profile, SectionsEndAtTheNextHeader)
{
    // A key before any header belongs to no section, and a line starting with ';' is not a key. A
    // section that appears again is searched again, so k3 is found in A.
    Write("key=outside\n"
          "[A];x\n"
          "[A]\n"
          "k1=1\n"
          "[B]\n"
          "k2=2\n"
          "; k3=3\n"
          "[A]\n"
          "k3=3\n");
    std::string value;
    EXPECT_FALSE(GetProfileString(path.c_str(), "A", "key", value));
    EXPECT_TRUE(GetProfileString(path.c_str(), "A", "k1", value));
    EXPECT_FALSE(GetProfileString(path.c_str(), "A", "k2", value));
    EXPECT_TRUE(GetProfileString(path.c_str(), "B", "k2", value));
    EXPECT_FALSE(GetProfileString(path.c_str(), "B", "; k3", value));
    EXPECT_TRUE(GetProfileString(path.c_str(), "A", "k3", value));
    EXPECT_EQ(value, "3");
}

TEST_F(Profile, LongLinesAreReadWhole)
{
    // Read in 1023-byte pieces, the tails of these lines would pass for a
    // header and a key line of their own.
    std::string longValue(3000, 'v');
    Write("[S]\n" + std::string(1023, 'q') + "[T]\n" + "k=v\n" + "big=" + longValue + "\n" +
          std::string(1023, 'z') + "tail=bad\n");
    std::string value;
    // The whole 3000-character value is returned, not a first piece of it.
    EXPECT_TRUE(GetProfileString(path.c_str(), "S", "big", value));
    EXPECT_EQ(value, longValue);
    EXPECT_TRUE(GetProfileString(path.c_str(), "S", "k", value));
    // The "[T]" inside the long line is no header, so k stays in section S.
    EXPECT_FALSE(GetProfileString(path.c_str(), "T", "k", value));
    EXPECT_FALSE(GetProfileString(path.c_str(), "S", "tail", value));
}

TEST_F(Profile, PrivateReadersFallBackAndCutToFit)
{
    Write("[S]\nname=ソルカ設定\nlong=abcdefghij\nnum=42\nhuge=99999999999\nbad=x\n");
    char buffer[8];
    // At most size − 1 characters are copied, and the cut value still returns 0.
    EXPECT_EQ(GetPrivateProfileString("S", "long", "d", buffer, sizeof buffer, path.c_str()), 0u);
    EXPECT_STREQ(buffer, "abcdefg");
    GetPrivateProfileString("S", "missing", "dflt", buffer, sizeof buffer, path.c_str());
    EXPECT_STREQ(buffer, "dflt");
    // A missing file gives the default like a missing key.
    GetPrivateProfileString("S", "x", "dflt", buffer, sizeof buffer, (folder / "none.ini").string().c_str());
    EXPECT_STREQ(buffer, "dflt");

    EXPECT_EQ(GetPrivateProfileInt("S", "num", 7, path.c_str()), 42);
    EXPECT_EQ(GetPrivateProfileInt("S", "missing", 7, path.c_str()), 7);
    // A value that is not a number gives 0, not the default, and a number too large for 32 bits is
    // clamped to INT32_MAX.
    EXPECT_EQ(GetPrivateProfileInt("S", "bad", 7, path.c_str()), 0);
    EXPECT_EQ(GetPrivateProfileInt("S", "huge", 7, path.c_str()), INT32_MAX);
}

TEST_F(Profile, DefaultThatDoesNotFitIsAProgrammingError)
{
    Write("[S]\n");
    qel::ScopedThrowingAsserts asserts;
    char buffer[4];
    // A default longer than the buffer is an assertion failure rather than a cut.
    EXPECT_THROW(GetPrivateProfileString("S", "k", "toolong", buffer, sizeof buffer, path.c_str()),
                 qel::AssertionError);
}

} // namespace
