/*
 * Checks CQelArchive2, a file-backed binary archive. Save(version) writes a 4-byte version header
 * and Open() reads it back, while <<, >> and Serialize move scalars, strings, XY_FPAIR and
 * CSelectList records in a fixed little-endian layout. Each fixture test gets a scratch path: Give
 * writes raw bytes to it and Written reads the file back, so tests can pin exact layouts or feed
 * damaged input. GetError reports 1 when no file can be opened or made, 3 for short reads and bad
 * lengths, 4 for a read past a block guard, and 5 after SetDifferentVersion. A later good read
 * does not clear the error.
 */
#include "library/geometry/QelArchive.hpp"

#include "ArchiveFile.hpp"
#include "library/core/QelAssert.hpp"
#include "library/geometry/SelectList.hpp"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using testfiles::Bytes;
using testfiles::PutString;
using testfiles::PutValue;

class QelArchive : public ::testing::Test {
protected:
    // Each test gets its own scratch file ending in ".arc".
    std::filesystem::path path = testfiles::ScratchPath(".arc");

    Bytes Written() const { return testfiles::ReadAll(path); }
    void Give(const Bytes& bytes) const { testfiles::WriteAll(path, bytes); }
};

TEST_F(QelArchive, VersionOneStringLayout)
{
    {
        // The inner block destroys the writer before Written() runs, so the bytes are on disk when
        // they are checked.
        CQelArchive2 ar(path.c_str());
        ASSERT_EQ(ar.Save(1), 0);
        ar << "abc";
        EXPECT_EQ(ar.GetError(), 0);
    }
    // Layout: version 1 as a 4-byte int, the length 3 as a 2-byte value, the three characters,
    // then a zero terminator that the length does not count.
    EXPECT_EQ(Written(), (Bytes{0x01, 0, 0, 0, 0x03, 0, 'a', 'b', 'c', 0}));

    CQelArchive2 in(path.c_str());
    ASSERT_EQ(in.Open(), 0);
    EXPECT_EQ(in.GetVersion(), 1);
    std::string s;
    in >> s;
    EXPECT_EQ(s, "abc");
    EXPECT_EQ(in.GetError(), 0);
}

TEST_F(QelArchive, SelectListRecordCarriesItsTagFromVersionTwo)
{
    CSelectList set;
    set.m_Array = {7};
    {
        CQelArchive2 ar(path.c_str());
        ASSERT_EQ(ar.Save(2), 0);
        EXPECT_TRUE(set.Serialize(ar));
    }
    // From version 2 the record opens with its class name as a length-prefixed, zero-terminated
    // string of 11 characters, followed by the count 1 and the element 7 as 4-byte ints.
    Bytes expected{2, 0, 0, 0, 0x0B, 0x00};
    for (char c : std::string("CSelectList")) expected.push_back(static_cast<std::uint8_t>(c));
    expected.insert(expected.end(), {0x00, 0x01, 0, 0, 0, 0x07, 0, 0, 0});
    EXPECT_EQ(Written(), expected);

    CSelectList back;
    // back starts with other content to show that reading replaces the array instead of appending
    // to it.
    back.m_Array = {1, 2, 3};
    CQelArchive2 in(path.c_str());
    ASSERT_EQ(in.Open(), 0);
    EXPECT_TRUE(back.Serialize(in));
    EXPECT_TRUE(back == set);
}

TEST_F(QelArchive, SelectListRecordWithoutTagInVersionOne)
{
    CSelectList set;
    set.m_Array = {3, -1};
    {
        CQelArchive2 ar(path.c_str());
        ASSERT_EQ(ar.Save(1), 0);
        EXPECT_TRUE(set.Serialize(ar));
    }
    // Version 1 records have no name: the version, the count 2, then 3 and -1.
    Bytes expected;
    PutValue<int>(expected, 1);
    PutValue<int>(expected, 2);
    PutValue<int>(expected, 3);
    PutValue<int>(expected, -1);
    EXPECT_EQ(Written(), expected);
}

TEST_F(QelArchive, TagIsSkippedNotCompared)
{
    Bytes b;
    PutValue<int>(b, 2);
    // The stored name differs from the class name, yet the read succeeds because the reader steps
    // over the name without checking it.
    PutString(b, "SomethingElse");
    PutValue<int>(b, 2);
    PutValue<int>(b, 4);
    PutValue<int>(b, 5);
    Give(b);
    CQelArchive2 in(path.c_str());
    ASSERT_EQ(in.Open(), 0);
    CSelectList set;
    EXPECT_TRUE(set.Serialize(in));
    EXPECT_EQ(set.m_Array, (std::vector<int>{4, 5}));
}

TEST_F(QelArchive, DamagedSelectListCountsAreRefused)
{
    // -1 is negative, 3 is more than the two ints present, and 0x7fffffff would need far more
    // bytes than the file holds. Each must fail with error 3 and leave the old array {1}
    // untouched.
    for (int count : {-1, 3, 0x7fffffff}) {
        Bytes b;
        PutValue<int>(b, 1);
        PutValue<int>(b, count);
        PutValue<int>(b, 8);
        PutValue<int>(b, 9);
        Give(b);
        CQelArchive2 in(path.c_str());
        ASSERT_EQ(in.Open(), 0);
        CSelectList set;
        set.m_Array = {1};
        EXPECT_FALSE(set.Serialize(in)) << count;
        EXPECT_EQ(in.GetError(), 3) << count;
        EXPECT_EQ(set.m_Array, (std::vector<int>{1})) << count;
    }
}

TEST_F(QelArchive, ScalarForms)
{
    {
        CQelArchive2 ar(path.c_str());
        ASSERT_EQ(ar.Save(7), 0);
        bool t = true, f = false;
        ar << t << f << 'x' << static_cast<unsigned char>(200) << static_cast<short>(-2)
           << static_cast<unsigned short>(65535) << -5 << 4000000000u << 1.5f << 2.25 << XY_FPAIR{1.0f, -2.0f};
        XY_FPAIR pair{3.0f, 4.0f};
        ar.Serialize(pair);
        EXPECT_EQ(ar.GetError(), 0);
    }
    Bytes w = Written();
    // 4 header bytes; one byte each for the two bools, the char and the unsigned char; two each
    // for the shorts; four each for the int, unsigned int and float; eight for the double; and
    // eight for each XY_FPAIR of two floats.
    ASSERT_EQ(w.size(), 4u + 1 + 1 + 1 + 1 + 2 + 2 + 4 + 4 + 4 + 8 + 8 + 8);
    // Bools are stored as single bytes, 1 and 0.
    EXPECT_EQ(w[4], 1);
    EXPECT_EQ(w[5], 0);

    CQelArchive2 in(path.c_str());
    ASSERT_EQ(in.Open(), 0);
    EXPECT_EQ(in.GetVersion(), 7);
    bool t = false, f = true;
    char c = 0;
    unsigned char uc = 0;
    short s = 0;
    unsigned short us = 0;
    int i = 0;
    unsigned int ui = 0;
    float fl = 0;
    double d = 0;
    XY_FPAIR p1{}, p2{};
    in >> t >> f >> c >> uc >> s >> us >> i >> ui >> fl >> d >> p1;
    in.Serialize(p2);
    EXPECT_TRUE(t);
    EXPECT_FALSE(f);
    EXPECT_EQ(c, 'x');
    EXPECT_EQ(uc, 200);
    EXPECT_EQ(s, -2);
    EXPECT_EQ(us, 65535);
    EXPECT_EQ(i, -5);
    EXPECT_EQ(ui, 4000000000u);
    EXPECT_EQ(fl, 1.5f);
    EXPECT_EQ(d, 2.25);
    EXPECT_EQ(p1.y, -2.0f);
    EXPECT_EQ(p2.x, 3.0f);
    EXPECT_EQ(in.GetError(), 0);
}

TEST_F(QelArchive, ABoolByteOtherThanZeroOrOneReadsAsTrue)
{
    Give(Bytes{1, 0, 0, 0, 0x7f});
    CQelArchive2 in(path.c_str());
    ASSERT_EQ(in.Open(), 0);
    bool b = false;
    in >> b;
    EXPECT_TRUE(b);
}

TEST_F(QelArchive, ErrorsAreSticky)
{
    // Opening a file that does not exist returns 1 and records it as the error.
    CQelArchive2 missing((path.string() + ".none").c_str());
    EXPECT_EQ(missing.Open(), 1);
    EXPECT_EQ(missing.GetError(), 1);

    Give(Bytes{1, 0, 0, 0, 5, 0, 0, 0});
    CQelArchive2 in(path.c_str());
    ASSERT_EQ(in.Open(), 0);
    int v = 0, w = 42;
    in >> v;
    EXPECT_EQ(in.GetError(), 0);
    in >> w; // past the end
    EXPECT_EQ(in.GetError(), 3);
    EXPECT_EQ(w, 42); // a short read leaves the value
    // A later error overwrites the earlier one: 3 becomes 5.
    in.SetDifferentVersion();
    EXPECT_EQ(in.GetError(), 5);
    in.MoveBegin();
    in >> v;
    EXPECT_EQ(in.GetError(), 5); // a good read never clears it
}

TEST_F(QelArchive, BlockGuard)
{
    Bytes b;
    // The first int doubles as the version header, so the readable values are 1, 2 and 3.
    for (int i = 0; i < 4; ++i) PutValue<int>(b, i);
    Give(b);
    CQelArchive2 in(path.c_str());
    ASSERT_EQ(in.Open(), 0);
    // The guard is set at position 4, so it ends at 4 + 8 = 12. The third int spans bytes 12 to
    // 16, crosses the guard and sets error 4, yet it is still read.
    in.SetBlockSize(8);
    EXPECT_EQ(in.GetBlockEnd(), 12u);
    int v = 0;
    in >> v >> v;
    EXPECT_EQ(in.GetError(), 0);
    in >> v;
    EXPECT_EQ(in.GetError(), 4);
    EXPECT_EQ(v, 3); // the guard only reports
    // A size of 0 switches the guard off.
    in.SetBlockSize(0);
    EXPECT_EQ(in.GetBlockEnd(), 0u);
}

TEST_F(QelArchive, SaveRewritesInPlaceWithoutTruncating)
{
    // Save overwrites from the start without truncating. The header 3, int 1 and short 2 fill
    // bytes 0 to 9, byte 10 onward keeps 0xAA, and MoveEnd then 'z' grows the file to 101 bytes.
    Give(Bytes(100, 0xAA));
    {
        CQelArchive2 ar(path.c_str());
        ASSERT_EQ(ar.Save(3), 0);
        ar << 1 << static_cast<short>(2);
        ar.MoveEnd();
        EXPECT_EQ(ar.GetFilePointer(), 100u);
        ar << 'z';
    }
    Bytes w = Written();
    ASSERT_EQ(w.size(), 101u);
    EXPECT_EQ(w[0], 3);
    EXPECT_EQ(w[4], 1);
    EXPECT_EQ(w[8], 2);
    EXPECT_EQ(w[10], 0xAA);
    EXPECT_EQ(w[100], 'z');
}

TEST_F(QelArchive, SaveFailsWhereNoFileCanBeMade)
{
    // The folder chain below the scratch path does not exist, so Save returns 1.
    CQelArchive2 ar((path.string() + "/no/such/folder/x.arc").c_str());
    EXPECT_EQ(ar.Save(2), 1);
    EXPECT_EQ(ar.GetError(), 1);
}

TEST_F(QelArchive, Positioning)
{
    Bytes b;
    // The file holds 10 to 14, and 10 serves as the version. Move(12) is absolute, so the next int
    // is 13.
    for (int i = 0; i < 5; ++i) PutValue<int>(b, 10 + i);
    Give(b);
    CQelArchive2 in(path.c_str());
    ASSERT_EQ(in.Open(), 0);
    int v = 0;
    in.Move(12);
    in >> v;
    EXPECT_EQ(v, 13);
    EXPECT_EQ(in.GetFileSize(), 20u);
    in >> v; // the size query kept the position
    EXPECT_EQ(v, 14);
    // MoveBegin lands after the header at byte 4, not 0. MoveOffset(4) is relative, so the read
    // starts at byte 8, yields 12 and leaves the pointer at 12.
    in.MoveBegin();
    in.MoveOffset(4);
    in >> v;
    EXPECT_EQ(v, 12);
    EXPECT_EQ(in.GetFilePointer(), 12u);
}

TEST_F(QelArchive, DirectionIsAPrecondition)
{
    // Writing to an archive opened with Open, or reading one made by Save, fails an assertion;
    // SetIgnoreCheck(true) lifts the read check.
    qel::ScopedThrowingAsserts guard;
    Give(Bytes{1, 0, 0, 0, 1, 0, 0, 0});
    CQelArchive2 in(path.c_str());
    ASSERT_EQ(in.Open(), 0);
    EXPECT_THROW(in << 1, qel::AssertionError);

    CQelArchive2 out((path.string() + ".out").c_str());
    ASSERT_EQ(out.Save(1), 0);
    int v = 0;
    EXPECT_THROW(out >> v, qel::AssertionError);
    out.SetIgnoreCheck(true);
    out.MoveBegin();
    EXPECT_NO_THROW(out >> v);
}

TEST_F(QelArchive, DamagedStringLengths)
{
    // One length is negative; the other claims 30000 bytes with only two behind it. Both the
    // std::string and char-buffer forms must yield an empty string and error 3.
    Bytes negative{1, 0, 0, 0};
    PutValue<short>(negative, -3);
    negative.insert(negative.end(), {'a', 'b', 'c', 0});
    Bytes pastTheEnd{1, 0, 0, 0};
    PutValue<short>(pastTheEnd, 30000);
    pastTheEnd.insert(pastTheEnd.end(), {'a', 'b'});

    for (const Bytes* file : {&negative, &pastTheEnd}) {
        Give(*file);
        // Two archives on the same file let each string form read from the same start.
        CQelArchive2 a(path.c_str()), b(path.c_str());
        ASSERT_EQ(a.Open(), 0);
        ASSERT_EQ(b.Open(), 0);
        std::string s = "old";
        char buf[8] = "old";
        a >> s;
        b >> buf;
        EXPECT_EQ(s, "");
        EXPECT_STREQ(buf, "");
        EXPECT_EQ(a.GetError(), 3);
        EXPECT_EQ(b.GetError(), 3);
    }
}

TEST_F(QelArchive, StringIntoACallersBuffer)
{
    Bytes b{1, 0, 0, 0};
    PutString(b, "abcdefgh");
    PutString(b, "abc");
    Give(b);
    CQelArchive2 in(path.c_str());
    ASSERT_EQ(in.Open(), 0);
    // "abcdefgh" needs 8 characters plus a terminator, 9 bytes, so the 8-byte buffer is emptied
    // and error 3 is set. The stored bytes are still skipped, which is why the next read finds
    // "abc".
    char small[8] = "old"; // needs 9 bytes
    in.Serialize(small);
    EXPECT_STREQ(small, "");
    EXPECT_EQ(in.GetError(), 3);
    char fits[4] = "";
    in.Serialize(fits); // the reader stayed in step
    EXPECT_STREQ(fits, "abc");
}

TEST_F(QelArchive, StringWithAnInnerZeroReadsUpToIt)
{
    Bytes b{1, 0, 0, 0};
    PutValue<short>(b, 3);
    // The stored length 3 includes an inner zero. The string ends at that zero ("a"), but all
    // stored bytes are consumed, so the int after them reads as 9.
    b.insert(b.end(), {'a', 0, 'c', 0});
    PutValue<int>(b, 9);
    Give(b);
    CQelArchive2 in(path.c_str());
    ASSERT_EQ(in.Open(), 0);
    std::string s;
    int v = 0;
    in >> s >> v;
    EXPECT_EQ(s, "a");
    EXPECT_EQ(v, 9);
}

TEST_F(QelArchive, OverlongStringIsNotWritten)
{
    CQelArchive2 ar(path.c_str());
    ASSERT_EQ(ar.Save(1), 0);
    // 40000 is beyond the range of the short length prefix. Nothing is written, the pointer stays
    // at 4 and error 3 is set; "ok" still writes 2 + 2 + 1 = 5 bytes, reaching 9.
    ar << std::string(40000, 'x');
    EXPECT_EQ(ar.GetError(), 3);
    EXPECT_EQ(ar.GetFilePointer(), 4u);
    std::string fine = "ok";
    ar.Serialize(fine);
    EXPECT_EQ(ar.GetFilePointer(), 9u);
}

} // namespace
