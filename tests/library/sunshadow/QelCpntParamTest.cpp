// Check-point lists: object-list access, compaction, counts, the file block
// and the archive form.
#include "sky/SkyFiles.hpp"
#include "library/core/QelAssert.hpp"
#include "library/sunshadow/HikageWall.hpp"
#include "library/sunshadow/QelCpntParam.hpp"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using skyfiles::Bytes;

// Point sets only the number, wall index and x of a default check point. The int arguments are
// narrowed to 16 bits, so callers keep them within short range. The default wall of -1 matches the
// wall index that a default point carries.
CQelCpntTable Point(int no, int wall = -1, double x = 0)
{
    CQelCpntTable p;
    p.m_CpntNo = static_cast<std::int16_t>(no);
    p.m_WallIdxNo = static_cast<std::int16_t>(wall);
    p.m_x = x;
    return p;
}

TEST(QelCpntParam, NewListAllocatesNothing)
{
    CQelCpntParam list;
    EXPECT_EQ(list.GetSize(), 0);
    EXPECT_EQ(list.capacity(), 0u);
    EXPECT_TRUE(list == CQelCpntParam());
}

TEST(QelCpntParam, ObjectListInterface)
{
    CQelCpntParam list;
    CQelCpntTable p = Point(3);
    // The object-list interface passes generic pointers, so GetElement's result has to be cast
    // back to CQelCpntTable before its fields can be read.
    list.AddElement(&p);
    ASSERT_EQ(list.GetSize(), 1);
    EXPECT_EQ(static_cast<CQelCpntTable*>(list.GetElement(0))->m_CpntNo, 3);
    // While the guard is in scope, failed assertions throw AssertionError. An index past the end,
    // a negative erase and an object that is not a check point therefore become exceptions, and
    // the size check afterwards shows that the wall was not added.
    qel::ScopedThrowingAsserts asserts;
    EXPECT_THROW(list.GetElement(1), qel::AssertionError);
    EXPECT_THROW(list.Erase(-1), qel::AssertionError);
    CHikageWall wall;
    EXPECT_THROW(list.AddElement(&wall), qel::AssertionError);
    EXPECT_EQ(list.GetSize(), 1);
}

TEST(QelCpntParam, DoRenumber)
{
    CQelCpntParam list;
    list.push_back(Point(0));
    list.push_back(Point(-1));
    list.push_back(Point(5));
    // Trace: the numbers are 0, -1 and 5. The call returns 1, moves the point numbered 5 up into
    // slot 1 and leaves a default point at the end, so the size stays 3. A repeated call with 2
    // returns -1, and so does a call with 9.
    EXPECT_EQ(list.DoRenumber(2), 1);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].m_CpntNo, 0);
    EXPECT_EQ(list[1].m_CpntNo, 5);
    EXPECT_TRUE(list[2] == CQelCpntTable());
    EXPECT_EQ(list.DoRenumber(2), -1);
    EXPECT_EQ(list.DoRenumber(9), -1);
}

TEST(QelCpntParam, CountsAndMarks)
{
    CQelCpntParam list;
    list.push_back(Point(0, 1));
    list.push_back(Point(1, -1));
    list.push_back(Point(2, 1));
    list[2].SetCalcSphere(true);
    list[0].SetCalcSphere(true);
    // GetCpntSize counts the points whose wall index equals its argument: two on wall 1 and one on
    // -1. GetCalcMarkSize lists the marked indices in list order, 0 then 2, although they were
    // marked as 2 then 0.
    EXPECT_EQ(list.GetCpntSize(1), 2);
    EXPECT_EQ(list.GetCpntSize(-1), 1);
    EXPECT_EQ(list.GetCalcMarkSize().m_Array, (std::vector<int>{0, 2}));
}

// ReadBlock runs ReadCPntData through the library's file reader and returns its result. The size
// argument is the byte budget handed to the reader, and it may differ from the buffer length.
int ReadBlock(const Bytes& bytes, CQelCpntParam& list, int size)
{
    int unused = 0;
    int result = 0;
    skyfiles::LoadWith(bytes, unused, list, [&](CQelFileIO& f, int&, CQelCpntParam& l) {
        result = CQelCpntParam::ReadCPntData(f, size, &l);
        return true;
    });
    return result;
}

Bytes WriteBlock(CQelCpntParam& list)
{
    auto path = testfiles::ScratchPath(".blk");
    CQelFileIO file;
    EXPECT_TRUE(file.Create(path.c_str()));
    EXPECT_TRUE(CQelCpntParam::WriteCPntData(file, &list));
    file.Close();
    return testfiles::ReadAll(path);
}

TEST(QelCpntParam, FileBlock)
{
    CQelCpntParam list;
    list.push_back(Point(1, 0, 0.5));
    list.push_back(Point(2, 1, 2.0));
    const Bytes bytes = WriteBlock(list);
    // A block is a 4-byte count followed by one 58-byte record per point: 4 + 2 × 58 = 120.
    ASSERT_EQ(bytes.size(), 4u + 2 * 58);

    CQelCpntParam back;
    // When the budget is used up exactly, the result is -1 and the points read back equal the
    // originals.
    EXPECT_EQ(ReadBlock(bytes, back, static_cast<int>(bytes.size())), -1);
    EXPECT_TRUE(back == list);

    // Bytes left over: the points stay, the result is 0.
    Bytes longer = bytes;
    longer.push_back(0);
    EXPECT_EQ(ReadBlock(longer, back, static_cast<int>(longer.size())), 0);
    EXPECT_EQ(back.size(), 2u);

    CQelCpntParam empty;
    // An empty list writes only its count, and a budget of 4 then gives result 1 and an empty
    // list.
    EXPECT_EQ(ReadBlock(WriteBlock(empty), back, 4), 1);
    EXPECT_TRUE(back.empty());

    // A negative count, one beyond the block, a short budget: failures that
    // leave the list empty.
    for (std::int32_t count : {-1, 3, 0x7fffffff}) {
        Bytes damaged = bytes;
        // The count is the block's first four bytes. Overwriting it with -1, with 3 (one more than
        // the two records present) or with the int maximum makes the read fail. The list, which
        // starts as a copy of the two points, is emptied.
        std::memcpy(damaged.data(), &count, 4);
        CQelCpntParam target = list;
        EXPECT_EQ(ReadBlock(damaged, target, static_cast<int>(damaged.size())), 0) << count;
        EXPECT_TRUE(target.empty());
    }
    CQelCpntParam target = list;
    // A budget of 3 cannot hold even the count, and the read fails the same way.
    EXPECT_EQ(ReadBlock(bytes, target, 3), 0);
    EXPECT_TRUE(target.empty());
}

TEST(QelCpntParam, Archive)
{
    CQelCpntParam list;
    list.push_back(Point(1, 0, 0.5));
    list.push_back(Point(2, 1, 2.0));
    // The sphere id is set because the 58-byte record does not carry it, while the archive form
    // must.
    list[1].m_Sphere.m_Id = 6;
    CQelCpntParam back;
    // back starts with three placeholder points, so the equality check afterwards shows that
    // loading replaces the contents rather than appending to them.
    back.push_back(Point(9));
    back.push_back(Point(9));
    back.push_back(Point(9));
    ASSERT_TRUE(skyfiles::ArchiveRoundTripWith(list, back, 32,
                                               [](CQelCpntParam& l, CQelArchive2& ar) { return l.Serialize2(ar); }));
    EXPECT_TRUE(back == list);
}

} // namespace
