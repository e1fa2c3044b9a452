// The sun-shadow wall record as the block model holds it: empty form,
// copies, comparison and its stored forms.
#include "geometry/ArchiveFile.hpp"
#include "library/core/QelAssert.hpp"
#include "library/core/QelFileIO.hpp"
#include "library/geometry/QelArchive.hpp"
#include "library/sunshadow/HikageWall.hpp"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// The 16-bit code plus two floats copied into operand bytes 0 to 3 and 4 to 7. The remaining
// operand bytes stay zero from the brace initialisation.
GFCMD Cmd(std::int16_t code, float a, float b)
{
    GFCMD cmd{code, {}};
    std::memcpy(cmd.m_Param, &a, 4);
    std::memcpy(cmd.m_Param + 4, &b, 4);
    return cmd;
}

// Every table field is set to a distinct value, and there are two command lists and one mesh-time
// command, so that the stored forms and equality can be checked field by field.
CHikageWall FilledWall()
{
    CHikageWall w;
    CHikageWallTable& t = w.m_Item;
    t.m_IdxNo = 3;
    t.m_PntNo = 2;
    t.m_SortNo = 9;
    t.m_Pnt1 = BldPntTag{1, 2, 0, 10, 0, 1, -1, 3, 0};
    t.m_Pnt2 = BldPntTag{4, 6, 0.5f, 11, 0.5f, 2, 0, 3, 0};
    t.m_Cos = 0.6f;
    t.m_Sin = 0.8f;
    t.m_Length = 5;
    t.m_YMin = 0;
    t.m_YMax = 11;
    t.m_Param1 = 7;
    t.m_Param2 = -7;
    t.m_Param3 = 1.5f;
    t.m_Param4 = -2.5f;
    t.m_Data[0] = 11;
    t.m_Data[1] = 22;
    t.m_Data[2] = 33;
    t.m_Data[3] = 44;
    t.m_GfCmd[0] = {Cmd(1, 1, 2), Cmd(-3, 4, 0)};
    t.m_GfCmd[1] = {Cmd(5, 0, 0)};
    t.m_Status = 6;
    w.m_MeshTime.m_Cmd = {Cmd(2, 9, 9)};
    return w;
}

// A default wall has sort number -1, zero indices and points, and no commands. As a figure it
// always has two points and is open.
TEST(HikageWall, EmptyRecord)
{
    CHikageWall w;
    EXPECT_EQ(w.m_Item.m_SortNo, -1);
    EXPECT_EQ(w.m_Item.m_IdxNo, 0);
    EXPECT_EQ(w.m_Item.m_Pnt1.x, 0.0f);
    EXPECT_TRUE(w.m_Item.m_GfCmd[0].empty());
    EXPECT_EQ(w.m_CpntParam.GetSize(), 0);
    EXPECT_TRUE(w == CHikageWall());
    EXPECT_EQ(w.GetSize(), 2);
    EXPECT_FALSE(w.IsClosed());
}

// Equality ignores the sort number, point coordinates, length and mesh-time commands. Changing the
// second float of the code-1 command, or the status, makes the walls unequal. For code 5, operand
// byte 0 is not compared.
TEST(HikageWall, EqualityLooksAtIndicesStatusAndCommandsOnly)
{
    const CHikageWall a = FilledWall();
    CHikageWall b = a;
    EXPECT_TRUE(a == b);
    b.m_MeshTime.m_Cmd.clear();
    b.m_Item.m_SortNo = 1;
    b.m_Item.m_Pnt2.x = 99;
    b.m_Item.m_Length = 1;
    EXPECT_TRUE(a == b);

    CHikageWall c = a;
    float changed = 3;
    std::memcpy(c.m_Item.m_GfCmd[0][0].m_Param + 4, &changed, 4);
    EXPECT_TRUE(a != c);

    CHikageWall d = a;
    d.m_Item.m_GfCmd[1][0].m_Param[0] = 1; // code 5: operands not compared
    EXPECT_TRUE(a == d);
    d.m_Item.m_Status = 0;
    EXPECT_TRUE(a != d);
}

// Which operand bytes count depends on the code. For codes 1 and 3 the changed bytes (0, 4, 7)
// matter. For -1, byte 2 matters and byte 4 does not. For -2, byte 1 matters and byte 2 does not.
// For -3, byte 3 matters and byte 4 does not. For -4, byte 7 matters. For code 0, byte 0 does not.
TEST(HikageWall, CommandEqualityByCode)
{
    struct Case {
        std::int16_t code;
        int byte; // operand byte changed
        bool equal;
    } cases[] = {{1, 0, false}, {1, 4, false}, {3, 7, false}, {-1, 2, false}, {-1, 4, true}, {-2, 1, false},
                 {-2, 2, true}, {-3, 3, false}, {-3, 4, true}, {-4, 7, false}, {0, 0, true}};
    for (const Case& c : cases) {
        GFCMD a{c.code, {}};
        GFCMD b = a;
        b.m_Param[c.byte] = 0x40;
        EXPECT_EQ(a == b, c.equal) << c.code << " byte " << c.byte;
    }
}

// The two figure points come from the table: vertex 1's y is 6, from m_Pnt2, and vertex 0's z is
// 10, from m_Pnt1's fourth field. With throwing asserts, index 2, Clear and Append all raise, so
// the figure cannot be changed through them.
TEST(HikageWall, ReadOnlyFigure)
{
    CHikageWall w = FilledWall();
    EXPECT_DOUBLE_EQ(w.GetCoord3D(1).m_y, 6);
    EXPECT_DOUBLE_EQ(w.GetCoord3D(0).m_z, 10);
    qel::ScopedThrowingAsserts asserts;
    EXPECT_THROW(w.GetCoord3D(2), qel::AssertionError);
    EXPECT_THROW(w.Clear(), qel::AssertionError);
    EXPECT_THROW(w.Append(CQelCoord3D()), qel::AssertionError);
}

class HikageWallArchive : public ::testing::TestWithParam<int> {};

// The target is preset with sort number 42, so the test shows whether the archive restored it.
// Only versions above 14 restore the saved 9. The point bytes and m_Param4 are restored, while
// m_Data and the mesh-time commands are not in the archive form and come back zero or empty.
TEST_P(HikageWallArchive, RoundTripKeepsTheSortNumberFromVersion15)
{
    const int version = GetParam();
    auto path = testfiles::ScratchPath(".ar");
    CHikageWall w = FilledWall();
    {
        CQelArchive2 ar(path.c_str());
        ASSERT_EQ(ar.Save(version), 0);
        EXPECT_TRUE(w.Serialize(ar));
    }
    CHikageWall back;
    back.m_Item.m_SortNo = 42;
    CQelArchive2 ar(path.c_str());
    ASSERT_EQ(ar.Open(), 0);
    ASSERT_TRUE(back.Serialize(ar));
    EXPECT_TRUE(back == w);
    EXPECT_EQ(back.m_Item.m_SortNo, version > 14 ? 9 : 42);
    EXPECT_EQ(std::memcmp(&back.m_Item.m_Pnt2, &w.m_Item.m_Pnt2, sizeof(BldPntTag)), 0);
    EXPECT_EQ(back.m_Item.m_Param4, -2.5f);
    EXPECT_EQ(back.m_Item.m_Data[1], 0); // not in the archive form
    EXPECT_TRUE(back.m_MeshTime.m_Cmd.empty());
}

// 14 and 15 sit on either side of the sort-number boundary, and 1 is the oldest form.
INSTANTIATE_TEST_SUITE_P(Versions, HikageWallArchive, ::testing::Values(1, 14, 15));

// A default wall saved at version 1. Setting the low byte of the final int claims one check point
// while none follows, and the read fails.
TEST(HikageWallArchiveDamage, CountsBeyondTheFileAreRefused)
{
    auto path = testfiles::ScratchPath(".ar");
    CHikageWall w;
    {
        CQelArchive2 ar(path.c_str());
        ASSERT_EQ(ar.Save(1), 0);
        EXPECT_TRUE(w.Serialize(ar));
    }
    testfiles::Bytes bytes = testfiles::ReadAll(path);
    ASSERT_GE(bytes.size(), 4u);
    // The last int is the check-point count; no point follows it.
    bytes[bytes.size() - 4] = 1;
    testfiles::WriteAll(path, bytes);
    {
        CQelArchive2 ar(path.c_str());
        ASSERT_EQ(ar.Open(), 0);
        CHikageWall back;
        EXPECT_FALSE(back.Serialize(ar));
    }
    // A command count far beyond the file.
    bytes[bytes.size() - 4] = 0;
    bytes[bytes.size() - 8 + 3] = 0x7f;
    testfiles::WriteAll(path, bytes);
    CQelArchive2 ar(path.c_str());
    ASSERT_EQ(ar.Open(), 0);
    CHikageWall back;
    EXPECT_FALSE(back.Serialize(ar));
    EXPECT_TRUE(back.m_Item.m_GfCmd[1].empty());
}

// After the 4-byte version header, a command is written as its 10 raw bytes and a mesh height as
// its 6 raw bytes, for 20 bytes in all. Reading them back gives identical bytes with no error.
TEST(HikageWallArchiveRecords, CommandAndMeshHeightAreTheirRawBytes)
{
    auto path = testfiles::ScratchPath(".ar");
    const GFCMD cmd = Cmd(-4, 1.5f, -2.0f);
    const MESH_HGT hgt{{1, 2, 3, 4, 5, 6}};
    {
        CQelArchive2 ar(path.c_str());
        ASSERT_EQ(ar.Save(20), 0);
        ar << cmd << hgt;
        EXPECT_EQ(ar.GetError(), 0);
    }
    const testfiles::Bytes bytes = testfiles::ReadAll(path);
    ASSERT_EQ(bytes.size(), 4u + 10u + 6u);
    EXPECT_EQ(std::memcmp(bytes.data() + 4, &cmd, 10), 0);
    EXPECT_EQ(std::memcmp(bytes.data() + 14, &hgt, 6), 0);

    CQelArchive2 ar(path.c_str());
    ASSERT_EQ(ar.Open(), 0);
    GFCMD cmdBack{};
    MESH_HGT hgtBack{};
    ar >> cmdBack >> hgtBack;
    EXPECT_EQ(ar.GetError(), 0);
    EXPECT_EQ(std::memcmp(&cmdBack, &cmd, 10), 0);
    EXPECT_EQ(std::memcmp(&hgtBack, &hgt, 6), 0);
}

// The 9 bytes after the header are one short of a 10-byte command, so the read reports ERR_SHORT
// and leaves the target as it was.
TEST(HikageWallArchiveRecords, ATruncatedRecordFailsAndLeavesTheTarget)
{
    auto path = testfiles::ScratchPath(".ar");
    testfiles::Bytes bytes = {20, 0, 0, 0};
    for (std::uint8_t b = 1; b <= 9; ++b) bytes.push_back(b);
    testfiles::WriteAll(path, bytes);
    const GFCMD cmd = Cmd(1, 7, 8);
    {
        CQelArchive2 ar(path.c_str());
        ASSERT_EQ(ar.Open(), 0);
        GFCMD back = cmd;
        ar >> back;
        EXPECT_EQ(ar.GetError(), CQelArchive2::ERR_SHORT);
        EXPECT_EQ(std::memcmp(&back, &cmd, 10), 0);
    }
    // Only 5 bytes after the header, one short of a 6-byte mesh height: same result.
    bytes.resize(4 + 5);
    testfiles::WriteAll(path, bytes);
    CQelArchive2 ar(path.c_str());
    ASSERT_EQ(ar.Open(), 0);
    const MESH_HGT hgt{{9, 9, 9, 9, 9, 9}};
    MESH_HGT back = hgt;
    ar >> back;
    EXPECT_EQ(ar.GetError(), CQelArchive2::ERR_SHORT);
    EXPECT_EQ(std::memcmp(&back, &hgt, 6), 0);
}

// The table's file record is 156 bytes, with m_Data[2] at offset 108 and byte 124 zero. A load
// with budget 156 uses exactly that. Sort number and commands are not in the record, so they stay
// -1 and empty, while data, status and m_Pnt1 are restored. A budget of 155 is refused.
TEST(HikageWallFile, RecordOf156BytesWithItsDataOrder)
{
    auto path = testfiles::ScratchPath(".rec");
    const CHikageWall w = FilledWall();
    {
        CQelFileIO file;
        ASSERT_TRUE(file.Create(path.c_str()));
        EXPECT_TRUE(w.m_Item.SaveData(file));
        file.Close();
    }
    testfiles::Bytes bytes = testfiles::ReadAll(path);
    ASSERT_EQ(bytes.size(), 156u);
    std::int32_t third = 0;
    std::memcpy(&third, bytes.data() + 108, 4);
    EXPECT_EQ(third, 33);
    EXPECT_EQ(bytes[124], 0);

    CHikageWallTable back;
    CQelFileIO file;
    ASSERT_TRUE(file.Open(path.c_str()));
    int budget = 156;
    ASSERT_TRUE(back.LoadData(file, budget));
    EXPECT_EQ(budget, 0);
    EXPECT_EQ(back.m_SortNo, -1);
    EXPECT_TRUE(back.m_GfCmd[0].empty());
    EXPECT_EQ(back.m_Data[2], 33);
    EXPECT_EQ(back.m_Status, 6);
    EXPECT_EQ(std::memcmp(&back.m_Pnt1, &w.m_Item.m_Pnt1, sizeof(BldPntTag)), 0);
    file.SetFilePosition(0, CQelFileIO::ORIGIN_BEGIN);
    budget = 155;
    EXPECT_FALSE(back.LoadData(file, budget));
    file.Close();
}

} // namespace
