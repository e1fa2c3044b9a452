/*
 * Checks two binary file streams, CFileArchive and CFileArchiveNew, against one shared layout. The
 * layout is a 4-byte version, written by Save and read by Open, followed by the values in write
 * order. Texts are stored as a 16-bit length, the characters and a terminator. Writing tests let
 * the stream leave its scope before the file is read back; reading tests put raw bytes with the
 * test helpers and read them through both streams. The streams differ only in their codes: past
 * the end the settings stream sets 3 and the document stream 2, while a missing file gives 1 for
 * both.
 */
#include <gtest/gtest.h>

#include "RecordTestSupport.hpp"
#include "addon/document/FileArchive.hpp"
#include "host/emulator/Host.hpp"

namespace {

using testbytes::Bytes;
using testbytes::Writer;

using testbytes::PathText;

// Both writing tests must produce exactly these bytes, and both reading tests use them as input,
// so changing how any of these types is stored means changing this table and all four tests
// together.
const Bytes kGolden = {0x18, 0x00, 0x00, 0x00, 0x01, 0x01, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00,
                       0x00, 0x00, 0x00, 0x00, 0xF0, 0x3F, 0x03, 0x00, 0x61, 0x62, 0x63, 0x00};

// Inherits m_Folder and Put from testbytes::RecordTest; every file a test makes goes under
// m_Folder.
class FileStreams : public testbytes::RecordTest {};

TEST_F(FileStreams, SettingsStreamWritesTheGoldenBytes)
{
    const auto path = m_Folder / "golden.dat";
    {
        // The settings stream takes its path when constructed, while CFileArchiveNew takes it in
        // Save or Open.
        CFileArchive file(PathText(path));
        ASSERT_EQ(file.Save(24), 0);
        // One value of each kind, in the order ExpectGoldenValues reads them back; the literal
        // goes in as text and comes back as a std::string.
        file << true << static_cast<short>(1) << 1 << 1.0 << "abc";
        EXPECT_EQ(file.GetError(), 0);
    }
    EXPECT_EQ(testbytes::ReadFile(path), kGolden);
}

TEST_F(FileStreams, DocumentFileStreamWritesTheSameBytes)
{
    const auto path = m_Folder / "golden-new.dat";
    {
        CFileArchiveNew file;
        ASSERT_EQ(file.Save(PathText(path), 24), 0);
        file << true << static_cast<short>(1) << 1 << 1.0 << "abc";
        EXPECT_EQ(file.GetError(), 0);
    }
    EXPECT_EQ(testbytes::ReadFile(path), kGolden);
}

// Reads the golden values back with either stream.
template <class Stream>
void ExpectGoldenValues(Stream& stream)
{
    EXPECT_EQ(stream.GetVersion(), 24);
    bool b = false;
    short s = 0;
    int i = 0;
    double d = 0;
    std::string text;
    // The reads must match the write order and types exactly, because a wrong size in one read
    // shifts every later value.
    stream >> b >> s >> i >> d >> text;
    EXPECT_TRUE(b);
    EXPECT_EQ(s, 1);
    EXPECT_EQ(i, 1);
    EXPECT_EQ(d, 1.0);
    EXPECT_EQ(text, "abc");
    // Zero means the five reads consumed the record without running past its end.
    EXPECT_EQ(stream.GetError(), 0);
}

TEST_F(FileStreams, SettingsStreamReadsBackAndFailsPastTheEndWithCode3)
{
    const auto path = m_Folder / "golden.dat";
    testbytes::WriteFile(path, kGolden);
    CFileArchive file(PathText(path));
    ASSERT_EQ(file.Open(), 0);
    ExpectGoldenValues(file);
    // All of kGolden has been consumed, so this bool read runs past the end.
    bool b = false;
    file >> b;
    EXPECT_EQ(file.GetError(), 3);
}

TEST_F(FileStreams, DocumentFileStreamFailsPastTheEndWithCode2AndKeepsTheTarget)
{
    const auto path = m_Folder / "golden.dat";
    testbytes::WriteFile(path, kGolden);
    CFileArchiveNew file;
    ASSERT_EQ(file.Open(PathText(path)), 0);
    ExpectGoldenValues(file);
    int more = 77;
    file >> more;
    EXPECT_EQ(file.GetError(), 2);
    // The document stream reports 2 instead and leaves the target with its earlier value.
    EXPECT_EQ(more, 77);
}

TEST_F(FileStreams, EmptyFileOpensWithAVersionError)
{
    const auto path = m_Folder / "empty.dat";
    testbytes::WriteFile(path, {});
    CFileArchive settings(PathText(path));
    // Open still succeeds on an empty file; the missing version shows only through GetError, as
    // each stream's past-the-end code.
    EXPECT_EQ(settings.Open(), 0);
    EXPECT_EQ(settings.GetError(), 3);
    CFileArchiveNew document;
    EXPECT_EQ(document.Open(PathText(path)), 0);
    EXPECT_EQ(document.GetError(), 2);
}

TEST_F(FileStreams, MissingFileOrFolderGivesCode1)
{
    CFileArchive missing(PathText(m_Folder / "none.dat"));
    EXPECT_EQ(missing.Open(), 1);
    EXPECT_EQ(missing.GetError(), 1);
    CFileArchive noFolder(PathText(m_Folder / "no" / "such" / "x.dat"));
    // Saving into a folder that does not exist fails with 1, and no folders are created on the
    // way.
    EXPECT_EQ(noFolder.Save(24), 1);
    EXPECT_EQ(noFolder.GetError(), 1);
    EXPECT_FALSE(std::filesystem::exists(m_Folder / "no"));
    CFileArchiveNew document;
    EXPECT_EQ(document.Open(PathText(m_Folder / "none.dat")), 1);
    EXPECT_EQ(document.GetError(), 1);
}

TEST_F(FileStreams, EmptyTextTakesThreeBytes)
{
    const auto path = m_Folder / "empty-text.dat";
    {
        CFileArchive file(PathText(path));
        ASSERT_EQ(file.Save(1), 0);
        file << GS::UniString();
    }
    // After the 4-byte version, the empty text still takes a 2-byte zero length and a terminator.
    EXPECT_EQ(testbytes::ReadFile(path), (Bytes{1, 0, 0, 0, 0, 0, 0}));
}

TEST_F(FileStreams, TextsAreStoredInTheDefaultCharacterSet)
{
    const auto path = m_Folder / "sjis.dat";
    {
        CFileArchive file(PathText(path));
        ASSERT_EQ(file.Save(24), 0);
        // "€" has no Shift-JIS form: it is stored as the set's substitute.
        file << GS::UniString(u"標準設定") << GS::UniString(u"a€");
    }
    Writer expected;
    // Version 24, then each text in its Shift-JIS form, with the substitute in place of the euro
    // sign.
    expected.i32(24).str(testbytes::kSjisStandard).str("a?");
    EXPECT_EQ(testbytes::ReadFile(path), expected.bytes());

    CFileArchive file(PathText(path));
    ASSERT_EQ(file.Open(), 0);
    GS::UniString first;
    GS::UniString second;
    file >> first >> second;
    EXPECT_EQ(first, GS::UniString(u"標準設定"));
    // Reading back gives the substitute, not the original character, so the loss is permanent.
    EXPECT_EQ(second, GS::UniString(u"a?"));
    EXPECT_EQ(file.GetError(), 0);
}

TEST_F(FileStreams, GuidRoundTripsAsItsText)
{
    const auto path = m_Folder / "guid.dat";
    GS::Guid guid;
    ASSERT_EQ(guid.Generate(), NoError);
    {
        CFileArchive file(PathText(path));
        ASSERT_EQ(file.Save(24), 0);
        file << guid;
    }
    const Bytes bytes = testbytes::ReadFile(path);
    // The count is 4 bytes of version, a 2-byte length, the 36 characters of the text form and a
    // terminator; bytes[4] is the first length byte.
    ASSERT_EQ(bytes.size(), 4u + 2 + 36 + 1);
    EXPECT_EQ(bytes[4], 36);
    CFileArchive file(PathText(path));
    ASSERT_EQ(file.Open(), 0);
    GS::Guid read;
    file >> read;
    EXPECT_EQ(read, guid);
    EXPECT_EQ(file.GetError(), 0);
}

// Damaged texts: a negative length, a length beyond the caller's buffer, a
// length beyond the file. None may write past a buffer or crash.
struct DamagedText {
    // Labels the case in test output, through PrintTo and the instantiation's name generator.
    const char* name;
    // The bytes that follow the version.
    Bytes body;
};

// Lets gtest print a case by its name rather than its raw bytes.
void PrintTo(const DamagedText& c, std::ostream* os)
{
    *os << c.name;
}

class DamagedTexts : public FileStreams, public ::testing::WithParamInterface<DamagedText> {};

TEST_P(DamagedTexts, AreRefusedWithoutOverrun)
{
    const auto path = m_Folder / "damaged.dat";
    Writer w;
    // Every case gets a valid version first, so Open succeeds and only the text read meets the
    // damage.
    w.i32(24).append(GetParam().body);
    testbytes::WriteFile(path, w.bytes());

    CFileArchive settings(PathText(path));
    ASSERT_EQ(settings.Open(), 0);
    char buffer[8] = "keep";
    settings >> buffer;
    EXPECT_EQ(settings.GetError(), 3);
    // The settings stream must fail with 3 and leave the buffer empty rather than still holding
    // "keep".
    EXPECT_STREQ(buffer, "");

    CFileArchiveNew document;
    ASSERT_EQ(document.Open(PathText(path)), 0);
    std::string text = "keep";
    document >> text;
    // For the document stream only a nonzero code is required; the text's contents after the
    // failure are not checked.
    EXPECT_NE(document.GetError(), 0);
}

// The cases are: a length of -1; a length of 40 with one byte behind it; and the largest 16-bit
// length with nothing behind it, which also exceeds the 8-byte buffer.
INSTANTIATE_TEST_SUITE_P(
    FileStreams, DamagedTexts,
    ::testing::Values(DamagedText{"negative", Writer().i16(-1).i8(0).bytes()},
                      DamagedText{"beyondFile", Writer().i16(40).i8('a').bytes()},
                      DamagedText{"beyondBufferAndFile", Writer().i16(32767).bytes()}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FileStreams, TextLongerThanTheBufferIsRefused)
{
    const auto path = m_Folder / "long.dat";
    testbytes::WriteFile(path, Writer().i32(24).str("0123456789").bytes());
    CFileArchive file(PathText(path));
    ASSERT_EQ(file.Open(), 0);
    // Ten characters and a terminator cannot fit in eight bytes even though the whole text is in
    // the file, so this refusal comes from the buffer size alone.
    char buffer[8] = "keep";
    file >> buffer;
    EXPECT_EQ(file.GetError(), 3);
    EXPECT_STREQ(buffer, "");
}

TEST_F(FileStreams, OverlongTextIsNotWritten)
{
    const auto path = m_Folder / "overlong.dat";
    CFileArchive file(PathText(path));
    ASSERT_EQ(file.Save(24), 0);
    // 40000 characters exceed 32767, the largest value a signed 16-bit length holds, so the write
    // is refused with 3.
    file << std::string(40000, 'x');
    EXPECT_EQ(file.GetError(), 3);
}

TEST_F(FileStreams, ByteOtherThan0Or1ReadsAsTrue)
{
    // Writes version 1047 and two 0xD0 bytes to bools.dat and gives back its path.
    const auto path = Put(Writer().i32(1047).i8(0xD0).i8(0xD0), "bools.dat");
    CFileArchiveNew document;
    ASSERT_EQ(document.Open(PathText(path)), 0);
    bool b = false;
    document >> b;
    EXPECT_TRUE(b);
    // Each stream opens the file itself, so both read the first 0xD0 byte.
    CFileArchive settings(PathText(path));
    ASSERT_EQ(settings.Open(), 0);
    settings >> b;
    EXPECT_TRUE(b);
    EXPECT_EQ(settings.GetError(), 0);
}

TEST_F(FileStreams, ErrorIsStickyAndLaterReadsStillRun)
{
    const auto path = m_Folder / "short.dat";
    testbytes::WriteFile(path, Writer().i32(24).i16(5).bytes());
    CFileArchive file(PathText(path));
    ASSERT_EQ(file.Open(), 0);
    int i = 0;
    file >> i;   // only two bytes left
    EXPECT_EQ(file.GetError(), 3);
    short s = 0;
    // The short read still runs after the failure, and the code stays 3 rather than being cleared
    // or replaced.
    file >> s;
    EXPECT_EQ(file.GetError(), 3);
}

} // namespace
