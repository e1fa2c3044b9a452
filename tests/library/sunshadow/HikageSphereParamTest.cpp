// Sky data of a check point and its list block.
#include "sky/SkyFiles.hpp"
#include "library/geometry/AdjFile.hpp"
#include "library/sunshadow/HikageSphereParam.hpp"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using skyfiles::Bytes;
using testfiles::PutValue;

// A sky record with every part filled: the id, ratio 0.5, one outline point and one valid angle,
// so that equality and each stored form cover all of them.
CHikageSphereParam Filled(int id)
{
    CHikageSphereParam p;
    p.m_Id = id;
    p.m_Result.m_Ratio = 0.5;
    p.m_Result.m_Block.resize(1);
    p.m_Result.m_Block[0].m_pt.push_back(CSphereCoordD2D(0.1, 0.2, 0.3, 0.4, 1));
    CSphereAngleParam a;
    a.m_Valid = true;
    a.m_Point = CQelCoord3D(1, 2, 3);
    p.m_Angle.push_back(a);
    return p;
}

// Defaults are id -1 and ratio -1, with no angle storage reserved. Clear takes a filled record
// back to a state equal to a fresh one.
TEST(HikageSphereParam, NewRecordsAllocateNothing)
{
    CHikageSphereParam p;
    EXPECT_EQ(p.m_Id, -1);
    EXPECT_TRUE(p.m_Angle.empty());
    EXPECT_EQ(p.m_Angle.capacity(), 0u);
    EXPECT_EQ(p.m_Result.GetRatio(), -1);
    EXPECT_TRUE(p == CHikageSphereParam());
    CHikageSphereParam f = Filled(4);
    f.Clear();
    EXPECT_TRUE(f == CHikageSphereParam());
}

// For this content the saved record has a fixed length, and loading it with that budget uses the
// budget up to exactly 0. Writing 2001 or 1000 into the first four bytes makes the load refuse the
// record. An angle with m_Valid false is not read back, so the reloaded record has no angles and
// differs from its source.
TEST(HikageSphereParam, RecordRoundTripAndVersions)
{
    const CHikageSphereParam p = Filled(7);
    const Bytes bytes = skyfiles::Saved(p);
    EXPECT_EQ(bytes.size(), 4u + 43 + 24 + 65 + 4 + 45 + 4);
    CHikageSphereParam back;
    int budget = static_cast<int>(bytes.size());
    ASSERT_TRUE(skyfiles::Loaded(bytes, budget, back));
    EXPECT_EQ(budget, 0);
    EXPECT_TRUE(back == p);

    for (int version : {2001, 1000}) {
        Bytes b = bytes;
        std::memcpy(b.data(), &version, 4);
        CHikageSphereParam q;
        budget = static_cast<int>(b.size());
        EXPECT_FALSE(skyfiles::Loaded(b, budget, q)) << version;
    }

    CHikageSphereParam unused = p;
    unused.m_Angle[0].m_Valid = false;
    CHikageSphereParam reread;
    budget = static_cast<int>(bytes.size());
    ASSERT_TRUE(skyfiles::Loaded(skyfiles::Saved(unused), budget, reread));
    EXPECT_TRUE(reread != unused);
    EXPECT_TRUE(reread.m_Angle.empty());
}

// Archive round trip at version 32 gives back an equal record.
TEST(HikageSphereParam, Archive)
{
    CHikageSphereParam p = Filled(3);
    CHikageSphereParam back;
    ASSERT_TRUE(skyfiles::ArchiveRoundTrip(p, back, 32));
    EXPECT_TRUE(back == p);
}

// Writes the bytes to a scratch file and reads them as one block whose length is the whole byte
// count. It returns ReadData's result, which the tests expect to be 1 on success and 0 on failure.
int ReadBlock(const Bytes& bytes, CHikageSphereParamArray& list)
{
    auto path = testfiles::ScratchPath(".blk");
    testfiles::WriteAll(path, bytes);
    CQelFileIO file;
    EXPECT_TRUE(file.Open(path.c_str()));
    const int result = CHikageSphereParamArray::ReadData(file, static_cast<int>(bytes.size()), &list, nullptr);
    file.Close();
    return result;
}

// Search returns the first position holding an id, so duplicates give 0, and an empty list gives
// -1. A block that is one byte longer than its content fails and leaves the target list empty even
// though it held data before. Counts of -1, 0x7fffffff or 3 in the first four bytes are refused
// and also leave the list empty.
TEST(HikageSphereParamArray, BlockReader)
{
    CHikageSphereParamArray list;
    list.push_back(Filled(1));
    list.push_back(Filled(1));
    EXPECT_EQ(list.Search(1), 0);
    EXPECT_EQ(list.Search(2), -1);
    EXPECT_EQ(CHikageSphereParamArray().Search(-1), -1);

    auto path = testfiles::ScratchPath(".out");
    CQelFileIO file;
    ASSERT_TRUE(file.Create(path.c_str()));
    ASSERT_TRUE(CHikageSphereParamArray::SaveData(file, &list, nullptr));
    file.Close();
    Bytes bytes = testfiles::ReadAll(path);

    CHikageSphereParamArray back;
    EXPECT_EQ(ReadBlock(bytes, back), 1);
    EXPECT_TRUE(back == list);

    bytes.push_back(0);
    EXPECT_EQ(ReadBlock(bytes, back), 0);
    EXPECT_TRUE(back.empty());

    for (std::int32_t count : {-1, 0x7fffffff, 3}) {
        Bytes damaged = bytes;
        std::memcpy(damaged.data(), &count, 4);
        CHikageSphereParamArray none;
        EXPECT_EQ(ReadBlock(damaged, none), 0) << count;
        EXPECT_TRUE(none.empty()) << count;
    }
}

// SaveData(path) fails until the file exists, then writes to it. LoadData2 replaces what the list
// held before. A missing file still returns true but leaves the list empty.
TEST(HikageSphereParamArray, BlockFile)
{
    auto path = testfiles::ScratchPath(".adj");
    CHikageSphereParamArray list;
    list.push_back(Filled(5));
    // The block file must exist before it is written.
    EXPECT_FALSE(list.SaveData(path.c_str()));
    testfiles::WriteAll(path, {});
    ASSERT_TRUE(list.SaveData(path.c_str()));
    CHikageSphereParamArray back;
    back.push_back(Filled(9));
    EXPECT_TRUE(back.LoadData2(path.c_str()));
    EXPECT_TRUE(back == list);

    CHikageSphereParamArray missing;
    missing.push_back(Filled(9));
    EXPECT_TRUE(missing.LoadData2((path.string() + ".none").c_str()));
    EXPECT_TRUE(missing.empty());
}

} // namespace
