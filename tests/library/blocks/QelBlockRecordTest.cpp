// The block's binary record, archive form and old fixed record.
#include "BlockFixtures.hpp"
#include "geometry/ArchiveFile.hpp"
#include "library/blocks/QelBlockCube.hpp"
#include "library/core/QelFileIO.hpp"
#include "library/geometry/QelArchive.hpp"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using blockfix::Block;
using testfiles::Bytes;
using testfiles::PutValue;

// RecordTest provides Save and Load; Record writes a record byte by byte so tests can feed
// versions, plane values and counts that Save would not produce.
class BlockRecord : public blockfix::RecordTest<CQelBlockCube> {
protected:
    // A record of the given version over a ramp square (tops 0 to 10 in x),
    // with the given planes when the version stores them.
    static Bytes Record(int version, const double (&planes)[8], int count = 4)
    {
        const double pts[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        Bytes b;
        PutValue<int>(b, version);
        for (double d : {1.0, 0.0, 1.0, 0.0, 1.0}) PutValue(b, d);
        PutValue<short>(b, 0);
        for (bool f : {false, false, true, false, true, false, true, true}) PutValue<std::uint8_t>(b, f);
        // Only versions from 1001 store the eight plane values, so a version 1000 header with its
        // count is 58 bytes.
        if (version >= 1001)
            for (double d : planes) PutValue(b, d);
        PutValue<int>(b, count);
        // At most four vertex records are written whatever count claims; each takes 60 bytes,
        // three ints and six doubles.
        for (int i = 0; i < 4 && i < count; ++i) {
            PutValue<int>(b, 1000);
            PutValue(b, 0.0);
            PutValue(b, pts[i][0] * 10);
            PutValue<int>(b, 0);
            PutValue<int>(b, 0);
            PutValue(b, pts[i][0]);
            PutValue(b, pts[i][1]);
            PutValue(b, pts[i][0] * 10);
            PutValue(b, 0.0);
        }
        return b;
    }
};

Bytes Truncated(Bytes b, std::size_t n)
{
    // Drops the last n bytes; n must not exceed the size.
    b.resize(b.size() - n);
    return b;
}

// Plane values unrelated to the ramp, so a test can tell stored planes from ones recomputed from
// the outline.
const double WrongPlanes[8] = {1, 2, 3, 4, 5, 6, 7, 8};

TEST_F(BlockRecord, FourVerticesTake362BytesAndTheirBudget)
{
    CQelBlockCube b = Block({{0, 0, 3}, {2, 0, 3}, {2, 2, 3}, {0, 2, 3}});
    b.SetMark(true);
    b.m_PpNo = 2;
    const Bytes bytes = Save(b);
    // 122 bytes of header with planes and count, plus four vertex records of 60.
    ASSERT_EQ(bytes.size(), 362u);
    EXPECT_EQ(bytes[46], 1); // the mark, first of the flag bytes

    CQelBlockCube back;
    // Load takes the byte budget by reference: one byte short fails, while the exact size succeeds
    // and uses it all.
    int budget = 361;
    EXPECT_FALSE(Load(bytes, back, budget));
    budget = 362;
    ASSERT_TRUE(Load(bytes, back, budget));
    EXPECT_EQ(budget, 0);
    EXPECT_TRUE(back.IsNearlyEqual(b));
    EXPECT_TRUE(back == b);
}

TEST_F(BlockRecord, OlderVersionsGetTheirPlanesFromTheOutline)
{
    CQelBlockCube expected = Block({{0, 0, 0}, {1, 0, 10}, {1, 1, 10}, {0, 1, 0}});
    struct Case {
        int version;
        bool recomputed;
    } cases[] = {{1000, true}, {1001, true}, {1002, false}};
    for (const Case& c : cases) {
        // Records of 1000 and 1001 get planes rebuilt from the outline, even though 1001 stores
        // them; 1002 keeps the stored ones.
        const Bytes bytes = Record(c.version, WrongPlanes);
        CQelBlockCube back;
        // m_Work is not in the record, so the value set before loading must survive it.
        back.SetWork(77);
        int budget = static_cast<int>(bytes.size());
        ASSERT_TRUE(Load(bytes, back, budget)) << c.version;
        EXPECT_EQ(budget, 0);
        EXPECT_EQ(back.m_Work, 77);
        for (int k = 0; k < 4; ++k) {
            const double want = c.recomputed ? expected.m_TopPlane[k] : WrongPlanes[k];
            EXPECT_NEAR(back.m_TopPlane[k], want, 1e-12) << c.version << " plane " << k;
        }
    }
    // 58 header bytes without planes, plus four 60-byte vertices.
    EXPECT_EQ(Record(1000, WrongPlanes).size(), 58u + 4 * 60);
}

TEST_F(BlockRecord, BadRecordsFailCleanly)
{
    // Versions outside 1000..1002, a negative count, a count far beyond what the bytes can hold,
    // and a record 7 bytes short of its end.
    struct Case {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"version_999", Record(999, WrongPlanes)},
        {"version_1003", Record(1003, WrongPlanes)},
        {"negative_count", Record(1002, WrongPlanes, -1)},
        {"count_beyond_budget", Record(1002, WrongPlanes, 1000000)},
        {"truncated", Truncated(Record(1002, WrongPlanes), 7)},
    };
    for (Case& c : cases) {
        CQelBlockCube back = Block({{5, 5}, {6, 5}, {6, 6}});
        int budget = static_cast<int>(c.bytes.size());
        EXPECT_FALSE(Load(c.bytes, back, budget)) << c.name;
        // back starts with three vertices; even a claimed count of 1000000 must leave no more than
        // the four the record holds.
        EXPECT_LE(back.GetSize(), 4) << c.name;
    }
    // A newer version is refused before anything is taken.
    CQelBlockCube untouched = Block({{5, 5}, {6, 5}, {6, 6}});
    const CQelBlockCube copy = untouched;
    int budget = 1000;
    EXPECT_FALSE(Load(Record(1003, WrongPlanes), untouched, budget));
    EXPECT_TRUE(untouched == copy);
    EXPECT_DOUBLE_EQ(untouched.XMax(), copy.XMax());
}

TEST_F(BlockRecord, CurrentRecordWithoutUsablePlanesIsRepairedOrRefused)
{
    const double zero[8] = {};
    Bytes bytes = Record(1002, zero);
    CQelBlockCube back;
    int budget = static_cast<int>(bytes.size());
    ASSERT_TRUE(Load(bytes, back, budget));
    // All-zero planes in a 1002 record are not kept: the load succeeds and leaves planes that pass
    // CheckPlaneParameter.
    EXPECT_TRUE(back.CheckPlaneParameter());

    // Three points on one line have no plane at all.
    Bytes line;
    // Same layout as Record for version 1000; every vertex has x = i and y = 0, so the three
    // points are collinear.
    PutValue<int>(line, 1000);
    for (int i = 0; i < 5; ++i) PutValue(line, 1.0);
    PutValue<short>(line, 0);
    for (int i = 0; i < 8; ++i) PutValue<std::uint8_t>(line, 0);
    PutValue<int>(line, 3);
    for (int i = 0; i < 3; ++i) {
        PutValue<int>(line, 1000);
        for (int k = 0; k < 2; ++k) PutValue(line, 0.0);
        for (int k = 0; k < 2; ++k) PutValue<int>(line, 0);
        for (double d : {double(i), 0.0, 0.0, 0.0}) PutValue(line, d);
    }
    budget = static_cast<int>(line.size());
    // With no plane to rebuild, the record is refused.
    EXPECT_FALSE(Load(line, back, budget));
}

// The parameter is the archive version passed to Save.
class BlockArchive : public ::testing::TestWithParam<int> {};

TEST_P(BlockArchive, RoundTripWithWallRecords)
{
    auto path = testfiles::ScratchPath(".ar");
    // Bottom heights are in the point's archive form from version 9 on.
    const double bottom = GetParam() < 9 ? 0 : 1;
    CQelBlockCube b = Block({{0, 0, 3, bottom}, {2, 0, 4, bottom}, {2, 2, 4, bottom}, {0, 2, 3, bottom}});
    b.SetWork(5);
    b.m_Coord[2].m_HikageWall.m_Item.m_PntNo = 2;
    b.m_ErrBits = 8;
    CPrfPlanParam table;
    b.m_pPrfPlanParam = &table;
    {
        CQelArchive2 ar(path.c_str());
        ASSERT_EQ(ar.Save(GetParam()), 0);
        EXPECT_TRUE(b.Serialize(ar));
    }
    CQelBlockCube back;
    CQelArchive2 ar(path.c_str());
    ASSERT_EQ(ar.Open(), 0);
    ASSERT_TRUE(back.Serialize(ar));
    // The profile table pointer and the error bits are not restored, while m_Work is.
    EXPECT_EQ(back.m_pPrfPlanParam, nullptr);
    EXPECT_EQ(back.m_ErrBits, 0);
    EXPECT_EQ(back.m_Work, 5);
    // Error bits are put back so == can compare the rest, including the wall item's point number.
    back.m_ErrBits = 8;
    EXPECT_TRUE(back == b);
    EXPECT_TRUE(back.IsNearlyEqual(b));
}

INSTANTIATE_TEST_SUITE_P(Versions, BlockArchive, ::testing::Values(1, 2, 9, 15));

TEST(BlockArchiveDamage, StoredBoundsThatDisagreeAreRecomputed)
{
    auto path = testfiles::ScratchPath(".ar");
    CQelBlockCube b = Block({{0, 0}, {2, 0}, {2, 2}, {0, 2}});
    // A cached bound and area that contradict the outline of the 0..2 square.
    b.m_XMax = 99;
    b.m_Menseki = -5;
    {
        CQelArchive2 ar(path.c_str());
        ASSERT_EQ(ar.Save(2), 0);
        EXPECT_TRUE(b.Serialize(ar));
    }
    CQelBlockCube back;
    CQelArchive2 ar(path.c_str());
    ASSERT_EQ(ar.Open(), 0);
    EXPECT_TRUE(back.Serialize(ar));
    EXPECT_DOUBLE_EQ(back.XMax(), 2);
    // Loading recomputes both from the outline: x up to 2 and area 2 × 2.
    EXPECT_DOUBLE_EQ(back.Menseki(), 4);
}

TEST(BlockOldRecord, IndexOfAShownRaisedPlanBlock)
{
    CQelBlockCube b = Block({{0, 0, 3, 1}, {2, 0, 3, 1}, {2, 2, 3, 1}});
    b.SetPlanBlock();
    b.m_PpNo = 3;
    const BldIndexTag rec = b.OldIndex();
    EXPECT_EQ(rec.Flag, 0x8000 | 2);
    EXPECT_EQ(rec.Kind, 2);
    EXPECT_EQ(rec.PntCount, 3);
    EXPECT_EQ(rec.PntIndex, 0);
    EXPECT_EQ(rec.PpNo, 3);
    // The triangle with legs 2 has area 2, stored as a float.
    EXPECT_FLOAT_EQ(rec.Menseki, 2.0f);
}

} // namespace
