// The block list: container interface, passes, list heights, queries and
// its records.
#include "BlockFixtures.hpp"
#include "geometry/ArchiveFile.hpp"
#include "library/blocks/QelBlockCubeArray.hpp"
#include "library/core/QelAssert.hpp"
#include "library/core/QelFileIO.hpp"
#include "library/geometry/QelArchive.hpp"
#include "library/sunshadow/HikageWall.hpp"

#include <gtest/gtest.h>

#include <memory>

namespace {

using blockfix::Block;
using blockfix::Flat;
using blockfix::SamePlan;
using blockfix::UnitSquare;
using testfiles::Bytes;
using testfiles::PutValue;

// Builds a two-block list for several tests. The first block is a 2×2 square on the ground with
// its top at 3, so its area is 4. The second is a half-unit triangle with its top at 6 and its
// bottom at 1, so it is raised off the ground.
CQelBlockCubeArray TwoBlocks()
{
    CQelBlockCubeArray list;
    list.AddBlock(Block({{0, 0, 3}, {2, 0, 3}, {2, 2, 3}, {0, 2, 3}}));
    list.AddBlock(Block({{5, 0, 6, 1}, {6, 0, 6, 1}, {6, 1, 6, 1}}));
    return list;
}

TEST(BlockList, EmptyList)
{
    CQelBlockCubeArray list;
    EXPECT_EQ(list.GetZMax(), 0);
    EXPECT_EQ(list.GetMaxZ(), 0);
    EXPECT_EQ(list.GetArea(), 0);
    // The out-pointers start as a non-null value, so the checks below show that GetOldParam writes
    // null into them rather than leaving them as they were.
    BldIndexTag* index = reinterpret_cast<BldIndexTag*>(1);
    BldPntTag* points = reinterpret_cast<BldPntTag*>(1);
    EXPECT_EQ(list.GetOldParam(&index, &points), 0);
    EXPECT_EQ(index, nullptr);
    EXPECT_EQ(points, nullptr);
    EXPECT_TRUE(list.OldCompare(0, nullptr, nullptr, 0));
    EXPECT_FALSE(list.CheckError(nullptr, true));
}

// A block lying wholly below ground adds nothing to either height maximum, but its area still
// counts. Two half-unit triangles give an area of 1, while GetZMax rises to 5 only after the
// second triangle is added.
TEST(BlockList, BelowGroundHeightsGiveZero)
{
    CQelBlockCubeArray list;
    list.AddBlock(Block({{0, 0, -3, -6}, {1, 0, -3, -6}, {1, 1, -3, -6}}));
    EXPECT_EQ(list.GetZMax(), 0);
    EXPECT_EQ(list.GetMaxZ(), 0);
    list.AddBlock(Block({{0, 0, 4}, {1, 0, 5}, {1, 1, 4}}));
    EXPECT_DOUBLE_EQ(list.GetZMax(), 5);
    EXPECT_DOUBLE_EQ(list.GetArea(), 0.5 + 0.5);
}

// AddBlock reorders a clockwise square to run counter-clockwise from (1,0), recomputes its area to
// 1 and sets the slope flag because one top is 7. InsertBlock stores the same block as given, with
// its order unchanged and its area still 0.
TEST(BlockList, AddRecomputesInsertKeepsAsGiven)
{
    CQelBlockCube clockwise = Block({{0, 0, 5}, {0, 1, 5}, {1, 1, 7}, {1, 0, 5}}, false);
    // The planes are fitted on the copy first, because push_back asserts on a block without plane
    // equations, as the noPlanes case further down shows.
    clockwise.GetPlaneEquation(false);
    clockwise.GetPlaneEquation(true);
    CQelBlockCubeArray list;
    list.AddBlock(clockwise);
    EXPECT_TRUE(SamePlan(list[0], {{1, 0}, {1, 1}, {0, 1}, {0, 0}}));
    EXPECT_DOUBLE_EQ(list[0].Menseki(), 1);
    EXPECT_TRUE(list[0].IsTopSlope());

    list.InsertBlock(clockwise, list.Size());
    EXPECT_TRUE(SamePlan(list[1], {{0, 0}, {0, 1}, {1, 1}, {1, 0}}));
    EXPECT_EQ(list[1].Menseki(), 0);
    list.push_back(clockwise);
    EXPECT_EQ(list.Size(), 3);
    list.InsertBlock(UnitSquare(9), 0);
    EXPECT_DOUBLE_EQ(list[0].m_Coord[0].m_z, 9);

    // Within this scope, assertions throw instead of aborting. Size() is a valid insert position
    // that appends, but Size()+1 is not. Erase and GetElement reject indices outside the range
    // 0..Size()-1.
    qel::ScopedThrowingAsserts asserts;
    EXPECT_THROW(list.InsertBlock(clockwise, list.Size() + 1), qel::AssertionError);
    EXPECT_THROW(list.Erase(list.Size()), qel::AssertionError);
    EXPECT_THROW(list.GetElement(-1), qel::AssertionError);
    CQelBlockCube noPlanes = Block({{0, 0}, {1, 0}, {1, 1}}, false);
    EXPECT_THROW(list.push_back(noPlanes), qel::AssertionError);
    CHikageWall notABlock;
    EXPECT_THROW(list.AddElement(&notABlock), qel::AssertionError);
    // None of the failed calls above changed the list, which still holds the four blocks added
    // earlier.
    EXPECT_EQ(list.Size(), 4);
}

// Uses the list through its CQelObjectArray base. GetElement returns the block, and its GetSize is
// the vertex count. AddElement appends a copy, so after the first block is erased the remaining
// two compare equal.
TEST(BlockList, FigureInterface)
{
    CQelBlockCubeArray list = TwoBlocks();
    CQelObjectArray& figures = list;
    EXPECT_EQ(figures.GetSize(), 2);
    CQelObject* second = figures.GetElement(1);
    EXPECT_EQ(second->GetSize(), 3);
    figures.AddElement(second);
    EXPECT_EQ(list.Size(), 3);
    figures.Erase(0);
    EXPECT_EQ(list.Size(), 2);
    EXPECT_TRUE(list[0] == list[1]);

    std::vector<CQelBlockCube> more{UnitSquare(1), UnitSquare(2)};
    list.insert(list.cbegin() + 1, more.cbegin(), more.cend());
    EXPECT_DOUBLE_EQ(list[1].m_Coord[0].m_z, 1);
    EXPECT_DOUBLE_EQ(list[2].m_Coord[0].m_z, 2);
    // The source range lies inside the list itself. The squares at heights 1 and 2 (indices 1 and
    // 2) are copied to the front, so 4 blocks become 6 and the height-1 square comes first.
    list.insert(list.cbegin(), list.cbegin() + 1, list.cbegin() + 3); // a range of itself
    EXPECT_EQ(list.Size(), 6);
    EXPECT_DOUBLE_EQ(list[0].m_Coord[0].m_z, 1);
}

TEST(BlockList, CleaningPasses)
{
    CQelBlockCubeArray list;
    list.push_back(Block({{0, 0}, {1, 0}, {1, 0.00001}, {1, 1}}));
    list.push_back(Block({{0, 0}, {0, 0.00001}, {1, 1}}));
    list.push_back(Block({{0, 0}, {1, 0}, {2, 0}, {1, 1}}));
    CQelBlockCubeArray cleaned = list;
    // The vertex only 0.00001 from its neighbour is dropped, which leaves the first block with 3
    // vertices. The second block falls below three vertices and leaves the list.
    cleaned.CheckBuildData(); // the second block drops below three vertices
    ASSERT_EQ(cleaned.Size(), 2);
    EXPECT_EQ(cleaned[0].GetSize(), 3);

    CQelBlockCubeArray online;
    online.push_back(Block({{0, 0}, {1, 0}, {2, 0}, {1, 1}}));
    online.push_back(Block({{0, 0}, {1, 1}}, false)); // fewer than 3, but nothing removed
    online.push_back(Flat(Block({{0, 0}, {1, 0}, {2, 0}}, false)));
    // DeleteOnLine drops the middle point (1,0) of a straight edge. A block whose vertices all lie
    // on one line is removed. A two-vertex block is kept as it is.
    online.DeleteOnLine();
    ASSERT_EQ(online.Size(), 2);
    EXPECT_EQ(online[0].GetSize(), 3);
    EXPECT_EQ(online[1].GetSize(), 2);
}

// Three identical squares collapse to one. A copy with its hikage flag cleared and a copy with its
// vertices rotated by one both count as different blocks, so the list grows back to 3.
TEST(BlockList, EraseSameBlockKeepsTheFirst)
{
    CQelBlockCubeArray list;
    for (int i = 0; i < 3; ++i) list.push_back(UnitSquare(2));
    list.EraseSameBlock();
    EXPECT_EQ(list.Size(), 1);

    CQelBlockCube other = UnitSquare(2);
    other.SetHikage(false);
    list.push_back(other);
    CQelBlockCube rotated = UnitSquare(2);
    std::rotate(rotated.m_Coord.begin(), rotated.m_Coord.begin() + 1, rotated.m_Coord.end());
    list.push_back(rotated);
    list.EraseSameBlock();
    EXPECT_EQ(list.Size(), 3);
}

TEST(BlockList, ErrorPasses)
{
    CQelBlockCubeArray list = TwoBlocks();
    // The added block's outline (0,0),(1,1),(1,0),(0,1) crosses itself. CheckError flags only that
    // block, and ClearBuildErrorFlag resets the flag again.
    list.push_back(Flat(Block({{0, 0}, {1, 1}, {1, 0}, {0, 1}})));
    EXPECT_TRUE(list.CheckError(nullptr, false));
    EXPECT_FALSE(list[0].IsError());
    EXPECT_TRUE(list[2].IsError());
    list.ClearBuildErrorFlag();
    EXPECT_FALSE(list[2].IsError());
    // Raising one top of the level triangle from 6 to 9 makes CheckBuildSlopeMode mark that block
    // as sloped.
    list[1].m_Coord[0].m_z = 9;
    list.CheckBuildSlopeMode();
    EXPECT_TRUE(list[1].IsTopSlope());
}

TEST(BlockList, HeightsFromAndToFloors)
{
    // The test uses a one-profile table, and the blocks' profile number selects entry 0.
    // SetupBuildFlr turns each height into a floor plus an offset: top 6 becomes floor 2 with
    // offset 0, and bottom 1 becomes floor -1 with offset 1.
    CPrfPlanParam table(1);
    table[0].m_B = 1;
    table[0].m_F = 3;
    table[0].m_T = 4;
    table[0].SBCalcEx(0, 3);
    CQelBlockCubeArray list = TwoBlocks();
    list.SetupBuildFlr(&table);
    EXPECT_EQ(list[1].m_Coord[0].m_FlrH, 2);
    EXPECT_DOUBLE_EQ(list[1].m_Coord[0].m_OffH, 0);
    EXPECT_EQ(list[1].m_Coord[0].m_FlrL, -1);
    EXPECT_DOUBLE_EQ(list[1].m_Coord[0].m_OffL, 1);

    for (auto& b : list) b.m_pPrfPlanParam = &table;
    // The blocks must point at the table before SetupBuildZ2 runs. Once the storey height grows to
    // 4, floor 2 with offset 0 gives a top of 8, and the bottom stays at 1.
    table[0].SBCalcEx(0, 4); // storeys grow: the heights follow the floors
    list.SetupBuildZ2(&table, false);
    EXPECT_DOUBLE_EQ(list[1].m_Coord[0].m_z, 8);
    EXPECT_DOUBLE_EQ(list[1].m_Coord[0].m_zL, 1);
    {
        qel::ScopedThrowingAsserts asserts;
        // With true, SetupBuildZ2 checks the stored heights against the floors instead of setting
        // them. The heights it has just written pass, and a top moved by 1 trips the assertion.
        EXPECT_NO_THROW(list.SetupBuildZ2(&table, true));
        list[0].m_Coord[0].m_z += 1;
        EXPECT_THROW(list.SetupBuildZ2(&table, true), qel::AssertionError);
    }

    CQelBlockCubeArray noProfile = TwoBlocks();
    // With profile number -1 there is no table entry to use, so the heights come straight from the
    // stored offsets: 2.5 for the top and 0.5 for the bottom.
    noProfile[1].m_PpNo = -1;
    noProfile[1].m_Coord[0].m_OffH = 2.5;
    noProfile[1].m_Coord[0].m_OffL = 0.5;
    noProfile.SetupBuildZ2(&table, false);
    EXPECT_DOUBLE_EQ(noProfile[1].m_Coord[0].m_z, 2.5);
    EXPECT_DOUBLE_EQ(noProfile[1].m_Coord[0].m_zL, 0.5);
}

TEST(BlockList, OldRecords)
{
    CQelBlockCubeArray list = TwoBlocks();
    // The add and erase pairs leave the square followed by the new 3×3 triangle. The records
    // therefore hold 4 + 3 = 7 vertices, and the second block's points start at index 4.
    list.AddBlock(Block({{0, 0}, {3, 0}, {3, 3}, {0, 3}}));
    list.Erase(2);
    list.AddBlock(Block({{0, 0}, {3, 0}, {3, 3}}));
    list.Erase(1);
    BldIndexTag* index = nullptr;
    BldPntTag* points = nullptr;
    ASSERT_EQ(list.GetOldParam(&index, &points), 7);
    // The caller owns both returned arrays and frees them with array delete.
    std::unique_ptr<BldIndexTag[]> indexOwner(index);
    std::unique_ptr<BldPntTag[]> pointsOwner(points);
    EXPECT_EQ(index[0].PntIndex, 0);
    EXPECT_EQ(index[1].PntIndex, 4);
    EXPECT_TRUE(list.OldCompare(2, index, points, 7));
    EXPECT_FALSE(list.OldCompare(1, index, points, 7));
    // Each of these changes its own thing: a wrong block count, a vertex count one short, toggling
    // bit 0x8000 of Flag (which still compares equal), and changing PpNo (which breaks the match).
    EXPECT_FALSE(list.OldCompare(2, index, points, 6)); // vertex records missing
    index[1].Flag ^= 0x8000;
    EXPECT_TRUE(list.OldCompare(2, index, points, 7));
    index[1].PpNo = 4;
    EXPECT_FALSE(list.OldCompare(2, index, points, 7));
}

// Values 5e-5 apart compare equal, while a difference of 1e-4 or more already orders them, with -1
// when the first value is smaller.
TEST(BlockList, FloatComp4)
{
    EXPECT_EQ(floatcomp4(1.0f, 1.00005f), 0);
    EXPECT_EQ(floatcomp4(1.0f, 1.0002f), -1);
    EXPECT_EQ(floatcomp4(1.0002f, 1.0f), 1);
    EXPECT_EQ(floatcomp4(1.0f, 1.0001f), -1);
}

class BlockListRecord : public blockfix::RecordTest<CQelBlockCubeArray> {};

TEST_F(BlockListRecord, RoundTripAndEmptyList)
{
    // An empty list saves only the 8-byte header, an int version followed by an int count, as the
    // failure cases below build it. Loading the two-block record uses up the whole budget and
    // gives a list equal under both comparisons.
    EXPECT_EQ(Save(CQelBlockCubeArray()).size(), 8u);
    const CQelBlockCubeArray list = TwoBlocks();
    const Bytes bytes = Save(list);
    EXPECT_EQ(bytes.size(), 8u + 362 + 302);
    CQelBlockCubeArray back;
    int budget = static_cast<int>(bytes.size());
    ASSERT_TRUE(Load(bytes, back, budget));
    EXPECT_EQ(budget, 0);
    EXPECT_TRUE(back == list);
    EXPECT_TRUE(back.IsNearlyEqual(list));
}

// Each malformed header must make Load return false and leave the list equal to the original. The
// cases are a budget smaller than the 4-byte version, version 1001, a huge count even with a large
// budget, and a negative count.
TEST_F(BlockListRecord, FailuresLeaveTheListAsBeforeTheCount)
{
    const CQelBlockCubeArray original = TwoBlocks();
    Bytes wrongVersion;
    PutValue<int>(wrongVersion, 1001);
    PutValue<int>(wrongVersion, 0);
    Bytes hugeCount;
    PutValue<int>(hugeCount, 1000);
    PutValue<int>(hugeCount, 0x7fffffff);
    Bytes negativeCount;
    PutValue<int>(negativeCount, 1000);
    PutValue<int>(negativeCount, -3);
    struct Case {
        const char* name;
        Bytes bytes;
        int budget;
    } cases[] = {{"budget_below_4", Save(original), 3},
                 {"version_1001", wrongVersion, 8},
                 {"huge_count", hugeCount, 1 << 30},
                 {"negative_count", negativeCount, 8}};
    for (Case& c : cases) {
        CQelBlockCubeArray list = original;
        int budget = c.budget;
        EXPECT_FALSE(Load(c.bytes, list, budget)) << c.name;
        EXPECT_TRUE(list == original) << c.name;
    }
    // With a budget of 6 and the wrong version, Load takes only the 4 version bytes before
    // rejecting the record, so 2 remain.
    int budget = 6;
    CQelBlockCubeArray list = original;
    EXPECT_FALSE(Load(wrongVersion, list, budget));
    EXPECT_EQ(budget, 2); // only the version was taken
}

// The parameter is the archive version passed to CQelArchive2::Save.
class BlockListArchive : public ::testing::TestWithParam<int> {};

// Bottom heights are in the point's archive form from version 9 on; older
// archives carry ground blocks.
TEST_P(BlockListArchive, RoundTrip)
{
    auto path = testfiles::ScratchPath(".ar");
    CQelBlockCubeArray list = TwoBlocks();
    // For versions below 9 the raised second block is dropped, so the list compared after loading
    // holds only the ground square.
    if (GetParam() < 9) list.Erase(1);
    {
        CQelArchive2 ar(path.c_str());
        ASSERT_EQ(ar.Save(GetParam()), 0);
        EXPECT_TRUE(CQelBlockCubeArray::Serialize(ar, 0, &list, nullptr));
    }
    CQelBlockCubeArray back;
    CQelArchive2 ar(path.c_str());
    ASSERT_EQ(ar.Open(), 0);
    ASSERT_TRUE(back.Serialize2(ar));
    EXPECT_TRUE(back == list);
    const Bytes bytes = testfiles::ReadAll(path);
    const std::string name = "CQelBlockCubeArray";
    // The class name appears in the archive bytes only from version 2 on, which is what this
    // search checks.
    const bool tagged = std::search(bytes.begin(), bytes.end(), name.begin(), name.end()) != bytes.end();
    EXPECT_EQ(tagged, GetParam() >= 2);
}

INSTANTIATE_TEST_SUITE_P(Versions, BlockListArchive, ::testing::Values(1, 2, 9, 15));

} // namespace
