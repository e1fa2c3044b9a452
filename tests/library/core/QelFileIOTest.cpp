/*
 * Exercises CQelFileIO, a file wrapper covering text or binary creation, line writing and reading,
 * positioning, block reads, open failures, name helpers, existence checks, moving, deleting and
 * temporary names. The fixture keeps a host::Host rooted in a test folder. Files are placed under
 * that root, and the host's debug log and folders are read back. Put and Contents write and read
 * raw bytes with the standard streams, so expectations do not depend on the class under test.
 * Misuse is checked with ScopedThrowingAsserts turning assertions into exceptions.
 */
#include "library/core/QelFileIO.hpp"

#include "library/core/QelAssert.hpp"
#include "host/emulator/Host.hpp"
#include "tests/host/HostTestSupport.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

class QelFileIOTest : public testing::Test {
protected:
    // A Host exists for each fixture test; tests outside the fixture have none, and then no
    // temporary name is made.
    host::Host h{hosttest::TestRoot("qelfileio")};

    std::string PathOf(const std::string& name) const { return (h.rootFolder() / name).string(); }

    std::string Contents(const std::string& name) const
    {
        std::ifstream in(PathOf(name), std::ios::binary);
        // Reads the whole file in binary so that line endings are compared exactly.
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    void Put(const std::string& name, const std::string& bytes) const
    {
        std::ofstream(PathOf(name), std::ios::binary) << bytes;
    }
};

TEST_F(QelFileIOTest, WriteOneLineEndsLinesByMode)
{
    struct Case {
        bool text;
        const char* line;
        std::string expected;
    };
    // Text files end lines with "\n", binary ones with "\r\n", and an empty line still gets its
    // ending.
    const Case cases[] = {
        {true, "abc", "abc\n"},
        {false, "abc", "abc\r\n"},
        {true, "", "\n"},
        {false, "", "\r\n"},
    };
    for (const auto& c : cases) {
        CQelFileIO f;
        ASSERT_TRUE(c.text ? f.CreateText(PathOf("lines").c_str()) : f.Create(PathOf("lines").c_str()));
        EXPECT_EQ(f.m_bText, c.text);
        EXPECT_TRUE(f.WriteOneLine(c.line));
        f.Close();
        EXPECT_EQ(Contents("lines"), c.expected) << c.line << " text " << c.text;
    }
}

TEST_F(QelFileIOTest, NullLineRewinds)
{
    CQelFileIO f;
    ASSERT_TRUE(f.Create(PathOf("rewind").c_str()));
    f.WriteOneLine("first");
    // A null line moves back to position 0 without shortening the file. Writing "1" then
    // overwrites three bytes of "first\r\n", leaving "1\r\nst\r\n".
    EXPECT_TRUE(f.WriteOneLine(nullptr));
    EXPECT_EQ(f.GetFilePosition(), 0u);
    f.WriteOneLine("1");
    f.Close();
    EXPECT_EQ(Contents("rewind"), "1\r\nst\r\n");

    ASSERT_TRUE(f.OpenText(PathOf("rewind").c_str()));
    char buffer[16];
    EXPECT_TRUE(f.ReadOneLine2(buffer, sizeof buffer));
    // A null buffer rewinds the reader in the same way.
    EXPECT_TRUE(f.ReadOneLine2(nullptr, sizeof buffer));
    EXPECT_EQ(f.GetFilePosition(), 0u);
    f.Close();
}

TEST_F(QelFileIOTest, ReadOneLine2KeepsLineFeedsAndSplitsLongLines)
{
    Put("read", "ab\nlonger line\nlast");
    CQelFileIO f;
    ASSERT_TRUE(f.OpenText(PathOf("read").c_str()));
    char buffer[8];
    // An 8-byte buffer holds 7 characters plus the terminator, so "longer line\n" arrives as
    // "longer " and "line\n". Line feeds are kept, and a last line without one is still returned.
    const char* expected[] = {"ab\n", "longer ", "line\n", "last"};
    for (const char* e : expected) {
        ASSERT_TRUE(f.ReadOneLine2(buffer, sizeof buffer));
        EXPECT_STREQ(buffer, e);
    }
    // At the end the read fails and leaves an empty string.
    EXPECT_FALSE(f.ReadOneLine2(buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "");
    // Buffers with no room for a byte never report a line.
    EXPECT_FALSE(f.ReadOneLine2(buffer, 1));
    EXPECT_FALSE(f.ReadOneLine2(buffer, 0));
    f.Close();
}

TEST_F(QelFileIOTest, PositionsSizesAndBlocks)
{
    CQelFileIO f;
    ASSERT_TRUE(f.Create(PathOf("blocks").c_str()));
    const char data[] = "0123456789AB";
    EXPECT_TRUE(f.Write(data, 12));
    EXPECT_FALSE(f.Write(data, 0));
    f.Close();

    ASSERT_TRUE(f.Open(PathOf("blocks").c_str()));
    EXPECT_EQ(f.GetFileSize(), 12u);
    EXPECT_EQ(f.GetFilePosition(), 0u);
    char buffer[16] = {};
    EXPECT_TRUE(f.Read(buffer, 12));
    // Origin 1 counts from the current place: -4 from 12 gives 8. The call returns the position it
    // had before moving.
    EXPECT_EQ(f.SetFilePosition(-4, 1), 12u);
    EXPECT_EQ(f.GetFilePosition(), 8u);
    EXPECT_EQ(f.SetFilePosition(10, 3), 8u);   // unknown origin: no move
    EXPECT_EQ(f.GetFilePosition(), 8u);
    EXPECT_EQ(f.GetFileSize(), 12u);
    EXPECT_EQ(f.GetFilePosition(), 8u);
    // Only bytes 8 to 11 remain, so a 5-byte read fails.
    EXPECT_FALSE(f.Read(buffer, 5));              // only 4 left
    EXPECT_FALSE(f.Read(buffer, 0));
    // Origin 2 counts from the end: 12 − 2 = 10, where "AB" lies.
    EXPECT_EQ(f.SetFilePosition(-2, 2), 12u);
    EXPECT_TRUE(f.Read(buffer, 2));
    EXPECT_EQ(std::string(buffer, 2), "AB");
    f.Close();

    // Save opens the existing file without emptying it, so writing at offset 2 changes only two
    // bytes.
    ASSERT_TRUE(f.Save(PathOf("blocks").c_str()));
    f.SetFilePosition(2, 0);
    EXPECT_TRUE(f.Write("xy", 2));
    f.Close();
    EXPECT_EQ(Contents("blocks"), "01xy456789AB");
}

TEST_F(QelFileIOTest, OpenFailuresAndMisuse)
{
    CQelFileIO f;
    EXPECT_FALSE(f.Open(PathOf("missing").c_str()));
    EXPECT_EQ(f.m_pStream, nullptr);
    std::string tooLong = PathOf(std::string(300, 'n'));
    // A 300-character name cannot be made; neither Create nor Fopen leaves any file behind, not
    // even under a shortened name.
    EXPECT_FALSE(f.Create(tooLong.c_str()));
    EXPECT_EQ(CQelFileIO::Fopen(tooLong.c_str(), "wb"), nullptr);
    EXPECT_FALSE(fs::exists(tooLong.substr(0, 200)));

    qel::ScopedThrowingAsserts asserts;
    // Closing with nothing open is an assertion failure, and so is opening while a file is already
    // open.
    EXPECT_THROW(f.Close(), qel::AssertionError);
    Put("one", "1");
    Put("two", "2");
    ASSERT_TRUE(f.Open(PathOf("one").c_str()));
    EXPECT_THROW(f.Open(PathOf("two").c_str()), qel::AssertionError);
    f.Close();
    // Close, then Open again on the same object reads the new file.
    ASSERT_TRUE(f.Open(PathOf("two").c_str()));
    char c = 0;
    EXPECT_TRUE(f.Read(&c, 1));
    EXPECT_EQ(c, '2');
    f.Close();
}

TEST_F(QelFileIOTest, JapaneseFileNames)
{
    // The name holds UTF-8 characters and an ideographic space; both creation and the existence
    // check must accept them.
    std::string path = PathOf("ソルカ　設定ファイル Pava.dat");
    CQelFileIO f;
    ASSERT_TRUE(f.Create(path.c_str()));
    f.Close();
    EXPECT_TRUE(fs::exists(fs::path(path)));
    EXPECT_TRUE(CQelFileIO::PathFileExistsA(path.c_str()));
}

TEST(QelFileIOPaths, ExtensionHelpers)
{
    EXPECT_EQ(CQelFileIO::GetExtension("/a/b/pattern.txt"), "txt");
    // The extension is returned with its dot; when only a folder name has a dot, just "." is
    // expected.
    EXPECT_EQ(CQelFileIO::PathFindExtension("/a/b/pattern.txt"), ".txt");
    EXPECT_EQ(CQelFileIO::PathFindExtension("/a/b.d/pattern"), ".");
    EXPECT_EQ(CQelFileIO::ChangeExtension("tree.txt", "dattree"), "tree.dattree");
    EXPECT_EQ(CQelFileIO::ChangeExtension("tree", "csv"), "tree.csv");
    EXPECT_EQ(CQelFileIO::PathRemoveExtension("tree.dattree"), "tree");
    // The file name comes back without its folder or its extension.
    EXPECT_EQ(CQelFileIO::PathFindFileName("/x/y/ソルカ　計算パターン.txt"), "ソルカ　計算パターン");
    EXPECT_EQ(CQelFileIO::PathFindFileName(""), "");
}

TEST_F(QelFileIOTest, ExistsReportsWhyNot)
{
    Put("here", "x");
    EXPECT_TRUE(CQelFileIO::PathFileExistsA(PathOf("here").c_str()));
    EXPECT_TRUE(h.debugLog().empty());
    EXPECT_FALSE(CQelFileIO::PathFileExistsA(PathOf("gone").c_str()));
    EXPECT_FALSE(CQelFileIO::PathFileExistsA(h.rootFolder().string().c_str()));
    // Each failed check adds one reason line to the host's debug log: a missing file and a folder
    // give different reasons, and a success logs nothing.
    EXPECT_EQ(h.debugText(), "FileNotFound\nNotAFile\n");
}

TEST_F(QelFileIOTest, DeleteAndMove)
{
    Put("from", "new");
    Put("to", "old");
    EXPECT_TRUE(CQelFileIO::MoveFile(PathOf("from").c_str(), PathOf("to").c_str()));
    EXPECT_EQ(Contents("to"), "new");
    EXPECT_FALSE(fs::exists(PathOf("from")));
    EXPECT_TRUE(CQelFileIO::MoveFile(PathOf("to").c_str(), PathOf("fresh").c_str()));
    EXPECT_EQ(Contents("fresh"), "new");
    // A failed move leaves the target as it was.
    EXPECT_FALSE(CQelFileIO::MoveFile(PathOf("to").c_str(), PathOf("fresh").c_str()));
    EXPECT_EQ(Contents("fresh"), "new");

    EXPECT_TRUE(CQelFileIO::DeleteFileA(PathOf("fresh").c_str()));
    EXPECT_FALSE(CQelFileIO::DeleteFileA(PathOf("fresh").c_str()));
    // Deleting in a folder that does not exist fails as well.
    EXPECT_FALSE(CQelFileIO::DeleteFileA(PathOf("nofolder/x").c_str()));
}

TEST_F(QelFileIOTest, TemporaryNamesLieInTheHostTemporaryFolder)
{
    std::string a = CQelFileIO::GetTempFileNameA("qel", 0);
    std::string b = CQelFileIO::GetTempFileNameA("qel", 0);
    ASSERT_FALSE(a.empty());
    EXPECT_NE(a, b);
    EXPECT_TRUE(fs::exists(a));
    // The names differ between calls, start with the prefix, and name files that already exist.
    EXPECT_EQ(fs::path(a).parent_path(), h.specialFolder(12));
    EXPECT_EQ(fs::path(a).filename().string().rfind("qel", 0), 0u);
    // A name the system cannot make (no such folder in the prefix).
    EXPECT_EQ(CQelFileIO::GetTempFileNameA("no/such/", 0), "");
}

TEST(QelFileIOTemp, NoNameWithoutAHost)
{
    // With no Host alive, no temporary name is made.
    EXPECT_EQ(CQelFileIO::GetTempFileNameA("qel", 0), "");
}

} // namespace
