// Block vertices and slope records: height forms, slopes, list operations
// and the vertex records.
#include "BlockFixtures.hpp"
#include "geometry/ArchiveFile.hpp"
#include "library/blocks/QelBlockCoord.hpp"
#include "library/blocks/QelBlockSlope.hpp"
#include "library/core/QelAssert.hpp"
#include "library/core/QelFileIO.hpp"
#include "library/geometry/QelArchive.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace {

// One basement and three floors of 3 m over ground level 0, so floor 2 starts at 6 and floor 3 at
// 9, as the height tests below bear out.
CPrfPlanItem Profile()
{
    CPrfPlanItem p;
    p.m_B = 1;
    p.m_F = 3;
    p.m_T = 4;
    p.SBCalcEx(0, 3);
    return p;
}

// A vertex with top 5 over bottom 1 and a wall record holding an index and one command, used to
// see which operations keep that record.
CQelBlockCoord WithWall(double x, double y, int idx)
{
    CQelBlockCoord v(x, y, 5, 1);
    v.m_HikageWall.m_Item.m_IdxNo = idx;
    v.m_HikageWall.m_Item.m_GfCmd[0].push_back(GFCMD{1, {1, 2, 3, 4, 5, 6, 7, 8}});
    return v;
}

TEST(BlockCoord, HeightsWithoutProfile)
{
    CQelBlockCoord v;
    // Without a profile there are no floors, so the whole height goes to the offset.
    v.SetZH(12.5, nullptr);
    EXPECT_EQ(v.m_FlrH, 0);
    EXPECT_DOUBLE_EQ(v.m_OffH, 12.5);
    EXPECT_DOUBLE_EQ(v.m_z, 12.5);
}

TEST(BlockCoord, HeightsFloorsAndOffsetsFollowTheProfile)
{
    const CPrfPlanItem p = Profile();
    CQelBlockCoord v;
    // The height 7 lies 1 above floor 2's level 6. SetFlrH(3) keeps that offset, giving 9 + 1 =
    // 10, and SetOffH(0.5) then gives 9.5.
    v.SetZH(7, &p);
    EXPECT_EQ(v.m_FlrH, 2);
    EXPECT_DOUBLE_EQ(v.m_OffH, 1);
    v.SetFlrH(3, &p);
    EXPECT_DOUBLE_EQ(v.m_z, 10);
    v.SetOffH(0.5);
    EXPECT_DOUBLE_EQ(v.m_z, 9.5);
    // Floor numbers are held to the profile's range: 7 becomes the top floor 3 and -4 becomes the
    // basement -1.
    v.SetFlrH(7, &p);
    EXPECT_EQ(v.m_FlrH, 3);
    v.SetFlrH(-4, &p);
    EXPECT_EQ(v.m_FlrH, -1);
    v.SetFlrH(100, &p); // rooftop numbers come down to the top floor
    EXPECT_EQ(v.m_FlrH, 3);

    v.SetZL(-1, &p);
    EXPECT_EQ(v.m_FlrL, -1);
    EXPECT_DOUBLE_EQ(v.m_OffL, -1);
    // SetFlrL keeps the bottom offset -1, so floor 1 at 3 gives 2; SetZL2 then sets the height
    // alone and leaves the floor number.
    v.SetFlrL(1, &p);
    EXPECT_DOUBLE_EQ(v.m_zL, 2);
    v.SetZL2(4);
    EXPECT_DOUBLE_EQ(v.m_zL, 4);
    EXPECT_EQ(v.m_FlrL, 1);

    qel::ScopedThrowingAsserts asserts;
    // Setting a floor needs a profile; without one the assertion throws under the scoped guard.
    EXPECT_THROW(v.SetFlrH(1, nullptr), qel::AssertionError);
}

TEST(BlockCoord, CutSlopePutsHeightsOnThePlanes)
{
    CQelBlockSlopeItem slope;
    slope.m_Mask = CQelBlockSlopeItem::MASK_TOP;
    slope.m_Top[0] = CCoordBldSurf(0, 0, 10);
    slope.m_Top[1] = CCoordBldSurf(10, 0, 10);
    slope.m_Top[2] = CCoordBldSurf(0, 10, 20);
    CQelBlockCoord v(5, 5, 1, 2);
    // The top plane through the three points is z = 10 + y, so at (5,5) the top is 15, and the
    // floor is reset to 0.
    v.CutSlope(&slope);
    EXPECT_DOUBLE_EQ(v.m_z, 15);
    EXPECT_DOUBLE_EQ(v.m_zL, 2); // no bottom bit
    EXPECT_EQ(v.m_FlrH, 0);

    slope.m_Mask = CQelBlockSlopeItem::MASK_TOP | CQelBlockSlopeItem::MASK_BOT;
    slope.m_Top[2] = CCoordBldSurf(20, 0, 30); // one plan line
    slope.m_Bot[0] = CCoordBldSurf(0, 0, 1);
    slope.m_Bot[1] = CCoordBldSurf(1, 0, 1);
    slope.m_Bot[2] = CCoordBldSurf(0, 1, 2);
    // The bottom plane z = 1 + y gives 6 at y = 5; the top points now lie on one plan line, and
    // the test expects 10 there.
    v.CutSlope(&slope);
    EXPECT_DOUBLE_EQ(v.m_z, 10);
    EXPECT_DOUBLE_EQ(v.m_zL, 6);
}

TEST(BlockCoord, AddFindsEqualVerticesByPointAndHeights)
{
    CQelBlockCoordArray list;
    EXPECT_EQ(list.Add(CQelBlockCoord(0, 0)), 0);
    EXPECT_EQ(list.Add(CQelBlockCoord(1, 0)), 1);
    EXPECT_EQ(list.Add(CQelBlockCoord(1, 1, 3)), 2);
    CQelBlockCoord near(1.00001, 1, 3.00001);
    near.m_FlrH = 9;
    // A vertex within 1e-5 in x and z matches the existing one at index 2 despite its different
    // floor, so Add returns that index without adding; height 4 is new.
    EXPECT_EQ(list.Add(near), 2);
    EXPECT_EQ(list.size(), 3u);
    EXPECT_EQ(list.Add(CQelBlockCoord(1, 1, 4)), 3);
}

TEST(BlockCoord, EqualityIncludesTheWallRecordNearlyEqualDoesNot)
{
    CQelBlockCoord a = WithWall(1, 2, 3);
    CQelBlockCoord copy(a);
    EXPECT_TRUE(copy == a);
    CQelBlockCoord assigned;
    assigned = a;
    EXPECT_TRUE(assigned == a);

    CQelBlockCoord b = a;
    b.m_HikageWall.m_Item.m_IdxNo = 4;
    // The == operator compares the wall record, and IsNearlyEqual does not.
    EXPECT_FALSE(a == b);
    EXPECT_TRUE(a.IsNearlyEqual(b));

    CQelBlockCoord c = a;
    c.m_OffH += 2e-5; // beyond 1e-5, within 5e-4
    // The 2e-5 offset change makes the vertices unequal but still nearly equal; a different floor
    // breaks IsNearlyEqual, while IsSameCoord2 still matches.
    EXPECT_TRUE(a != c);
    EXPECT_TRUE(a.IsNearlyEqual(c));
    c.m_FlrH = 1;
    EXPECT_FALSE(a.IsNearlyEqual(c));
    EXPECT_TRUE(a.IsSameCoord2(nullptr, c));
}

TEST(BlockCoord, OldRecordKeepsTheWallRecord)
{
    CQelBlockCoord v = WithWall(1.25, 2.5, 7);
    v.m_FlrL = -1;
    v.m_FlrH = 2;
    v.m_OffL = 0.125;
    v.m_OffH = 0.3;
    // The old record keeps the reserved field at 0. Assigning it back keeps the target's own wall
    // record, and the offset passes through a float, so only float equality holds.
    const BldPntTag rec = v.OldCoord();
    EXPECT_EQ(rec.reserved, 0);
    CQelBlockCoord back = WithWall(0, 0, 7);
    back = rec;
    EXPECT_TRUE(back.IsNearlyEqual(v));
    EXPECT_FLOAT_EQ(static_cast<float>(back.m_OffH), 0.3f);
    EXPECT_EQ(back.m_HikageWall.m_Item.m_IdxNo, 7);
    EXPECT_EQ(back.m_HikageWall.m_Item.m_GfCmd[0].size(), 1u);
}

class BlockCoordRecord : public blockfix::RecordTest<CQelBlockCoord> {};

TEST_F(BlockCoordRecord, SixtyBytesInTheirLayout)
{
    CQelBlockCoord v(1.5, -2.5, 9, 3);
    v.m_OffL = 0.25;
    v.m_OffH = 0.75;
    v.m_FlrL = -1;
    v.m_FlrH = 2;
    // Expected layout: int 1000, the two offsets as doubles, the two floors as ints, then x, y, z
    // and zL as doubles, for 4 + 16 + 8 + 32 = 60 bytes.
    testfiles::Bytes expected;
    testfiles::PutValue<int>(expected, 1000);
    for (double d : {0.25, 0.75}) testfiles::PutValue(expected, d);
    testfiles::PutValue<int>(expected, -1);
    testfiles::PutValue<int>(expected, 2);
    for (double d : {1.5, -2.5, 9.0, 3.0}) testfiles::PutValue(expected, d);
    EXPECT_EQ(Save(v), expected);

    CQelBlockCoord back = WithWall(0, 0, 5);
    // Loading uses up the budget exactly; one byte short, the load fails.
    int budget = 60;
    ASSERT_TRUE(Load(expected, back, budget));
    EXPECT_EQ(budget, 0);
    EXPECT_TRUE(back.IsNearlyEqual(v));
    EXPECT_EQ(back.m_HikageWall.m_Item.m_IdxNo, 5); // the wall record stays
    budget = 59;
    EXPECT_FALSE(Load(expected, back, budget));
}

TEST_F(BlockCoordRecord, OtherVersionsAreRefused)
{
    testfiles::Bytes b = Save(CQelBlockCoord(1, 2));
    // The load is refused and leaves the target untouched.
    b[0] = 0xE9; // 1001
    b[1] = 0x03;
    CQelBlockCoord v(7, 7);
    int budget = 60;
    EXPECT_FALSE(Load(b, v, budget));
    EXPECT_DOUBLE_EQ(v.m_x, 7);
}

TEST(BlockCoordArchive, CarriesTheWallRecord)
{
    auto path = testfiles::ScratchPath(".ar");
    CQelBlockCoordArray list;
    list.push_back(WithWall(1, 2, 3));
    list.push_back(WithWall(4, 5, 6));
    {
        CQelArchive2 ar(path.c_str());
        // Saved with archive version 15, then read back after the scope has closed the archive.
        ASSERT_EQ(ar.Save(15), 0);
        EXPECT_TRUE(list.Serialize(ar));
    }
    CQelBlockCoordArray back;
    CQelArchive2 ar(path.c_str());
    ASSERT_EQ(ar.Open(), 0);
    ASSERT_TRUE(back.Serialize(ar));
    ASSERT_EQ(back.size(), 2u);
    // Since == includes the wall record, these checks show it survives the archive.
    EXPECT_TRUE(back[0] == list[0]);
    EXPECT_TRUE(back[1] == list[1]);
}

// ---- slope records

CQelBlockSlopeParam Numbered(std::initializer_list<int> numbers)
{
    // Each item is added with mask 1 under the given number.
    CQelBlockSlopeParam list;
    for (int n : numbers) {
        CQelBlockSlopeItem item;
        list.AddSlope(item, n, 1);
    }
    return list;
}

std::vector<int> Numbers(const CQelBlockSlopeParam& list)
{
    std::vector<int> out;
    for (const auto& s : list) out.push_back(s.m_No);
    return out;
}

TEST(BlockSlope, NumberingOperations)
{
    CQelBlockSlopeParam list = Numbered({1, 2, 2, 3});
    // DeleteSlope removes every item with the number, both 2s here; an unknown number changes
    // nothing.
    list.DeleteSlope(2);
    EXPECT_EQ(Numbers(list), (std::vector<int>{1, 3}));
    list.DeleteSlope(9);
    EXPECT_EQ(list.size(), 2u);

    list = Numbered({1, 2, 3});
    // With 1, numbers from 2 up rise by one, {1,2,3} to {1,3,4}; with 0 they drop by one, back to
    // {1,2,3}.
    list.MoveSlopeNo(2, 1);
    EXPECT_EQ(Numbers(list), (std::vector<int>{1, 3, 4}));
    list.MoveSlopeNo(2, 0);
    EXPECT_EQ(Numbers(list), (std::vector<int>{1, 2, 3}));
    // ChangeSlopeNo renames the item numbered 2, so SearchSlopeNo then finds 7 at index 1 and
    // finds no 2.
    list.ChangeSlopeNo(2, 7);
    EXPECT_EQ(Numbers(list), (std::vector<int>{1, 7, 3}));
    EXPECT_EQ(list.SearchSlopeNo(7), 1);
    EXPECT_EQ(list.SearchSlopeNo(2), -1);
}

TEST(BlockSlope, AddWritesIntoTheCallersItemChangeChecksTheIndex)
{
    CQelBlockSlopeParam list;
    CQelBlockSlopeItem item;
    // The number 5 and mask 3 are written into the caller's item as well.
    list.AddSlope(item, 5, 3);
    EXPECT_EQ(item.m_No, 5);
    EXPECT_EQ(item.m_Mask, 3);

    CQelBlockSlopeItem other;
    other.m_Mask = 2;
    // ChangeSlope replaces the item at index 0 with other, numbered 8; indices 1 and -1 throw
    // out_of_range and leave the list as it was.
    list.ChangeSlope(other, 8, 0);
    EXPECT_EQ(list[0].m_No, 8);
    EXPECT_EQ(list[0].m_Mask, 2);
    EXPECT_THROW(list.ChangeSlope(other, 1, 1), std::out_of_range);
    EXPECT_THROW(list.ChangeSlope(other, 1, -1), std::out_of_range);
    EXPECT_EQ(list[0].m_No, 8);
}

TEST(BlockSlope, ComparisonsAndOldRecords)
{
    CQelBlockSlopeItem a;
    a.m_No = 2;
    a.m_Mask = 1;
    a.m_Top[1] = CCoordBldSurf(1, 2, 3);
    a.m_Top[1].m_Flr = 2;
    a.m_Top[1].m_Off = 0.5;
    CQelBlockSlopeItem b = a;
    // A 1e-4 change of an offset makes the items unequal but stays within IsNearlyEqual.
    b.m_Top[1].m_Off += 1e-4;
    EXPECT_TRUE(a != b);
    EXPECT_TRUE(a.IsNearlyEqual(b));

    // The old record copies the number, floor, height and offset, the last two as floats.
    const BldSlope rec = a.GetOldParam();
    EXPECT_EQ(rec.No, 2);
    EXPECT_EQ(rec.Top[1].flr, 2);
    EXPECT_FLOAT_EQ(rec.Top[1].z, 3.0f);
    EXPECT_FLOAT_EQ(rec.Top[1].off, 0.5f);

    CQelBlockSlopeParam list;
    // A non-null start value shows that an empty list sets the pointer to null.
    BldSlope* out = reinterpret_cast<BldSlope*>(1);
    list.GetOldParam(out);
    EXPECT_EQ(out, nullptr);
    list.push_back(a);
    list.push_back(b);
    list.GetOldParam(out);
    // For a non-empty list the array is handed to the caller, and here unique_ptr frees it with
    // delete[].
    std::unique_ptr<BldSlope[]> owner(out);
    EXPECT_EQ(out[1].Mask, 1);
}

TEST(BlockSlope, ListArchiveRoundTrips)
{
    auto path = testfiles::ScratchPath(".ar");
    CQelBlockSlopeParam list = Numbered({4, 6});
    list[1].m_Bot[2] = CCoordBldSurf(3, 4, 5);
    {
        CQelArchive2 ar(path.c_str());
        // Saved with archive version 2; the same static Serialize call both writes and reads, and
        // the loaded list compares equal.
        ASSERT_EQ(ar.Save(2), 0);
        EXPECT_TRUE(CQelBlockSlopeParam::Serialize(ar, 0, &list, nullptr));
    }
    CQelBlockSlopeParam back;
    CQelArchive2 ar(path.c_str());
    ASSERT_EQ(ar.Open(), 0);
    EXPECT_TRUE(CQelBlockSlopeParam::Serialize(ar, 0, &back, nullptr));
    EXPECT_TRUE(back == list);
}

} // namespace
