// Section lines: fitting to the site, reversal, the blocks behind the cut
// and the road's section, stored forms and the list.
#include "SlantArchive.hpp"
#include "blocks/BlockFixtures.hpp"
#include "library/core/QelAssert.hpp"
#include "library/site/QelHsite.hpp"
#include "library/slantline/SyasenCheckSectionLine.hpp"
#include "library/sunshadow/QelBaseParam.hpp"
#include "site/SiteArchive.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

using blockfix::Block;
using slanttest::Bytes;
using testfiles::PutValue;

// The site 10 x 8 with a road of width 4 along its first edge, falling
// from 0 to -1.
CQelHSite Site()
{
    CQelHSite site({{0, 0}, {10, 0}, {10, 8}, {0, 8}});
    site[0].m_cond = 1;
    site[0].m_roadWidth = 4.0f;
    site[0].m_roadHeight1 = 0.0f;
    // The road falls along the edge from 0 at its start to -1 at its end, so at the edge's
    // midpoint, x = 5, its height is -0.5.
    site[0].m_roadHeight2 = -1.0f;
    return site;
}

CSyasenCheckSectionLine Fitted(CoordLine2D reference, const CQelCoord2D* point = nullptr,
                               CSyasenCheckSectionLine::SECTIONLINE_DIR dir = CSyasenCheckSectionLine::SECTIONLINE_ACROSS)
{
    CSyasenCheckSectionLine line;
    line.m_BaseLine = reference;
    line.SetLength(Site(), point, dir);
    return line;
}

void ExpectEnds(const CSyasenCheckSectionLine& line, CQelCoord2D beg, CQelCoord2D end)
{
    // Exact comparison; the coordinates are streamed on failure.
    EXPECT_EQ(line.m_Line.m_Beg, beg) << line.m_Line.m_Beg.m_x << "," << line.m_Line.m_Beg.m_y;
    EXPECT_EQ(line.m_Line.m_End, end) << line.m_Line.m_End.m_x << "," << line.m_Line.m_End.m_y;
}

// The site's first edge, which carries the road.
const CoordLine2D kReference(0, 0, 10, 0);

TEST(SyasenCheckSectionLine, FitsAcrossAndAlong)
{
    const CSyasenCheckSectionLine across = Fitted(kReference);
    // Across the midpoint x = 5 the site runs from y = 0 to 8: length 8, range 0..8 and offset -5.
    ExpectEnds(across, {5, 0}, {5, 8});
    EXPECT_NEAR(across.m_Line.m_Length, 8.0, 1e-12);
    EXPECT_EQ(across.m_Offset, -5.0);
    EXPECT_EQ(across.m_Min, 0.0);
    EXPECT_EQ(across.m_Max, 8.0);

    const CQelCoord2D point(3, 4);
    ExpectEnds(Fitted(kReference, &point), {3, 0}, {3, 8});

    const CSyasenCheckSectionLine along = Fitted(kReference, nullptr, CSyasenCheckSectionLine::SECTIONLINE_ALONG);
    // Along, the line lies on the edge itself, from (0, 0) to (10, 0), with offset 0.
    ExpectEnds(along, {0, 0}, {10, 0});
    EXPECT_EQ(along.m_Offset, 0.0);
    EXPECT_EQ(along.m_Dir, CSyasenCheckSectionLine::SECTIONLINE_ALONG);
}

TEST(SyasenCheckSectionLine, ASiteWithoutVerticesLeavesTheLine)
{
    CSyasenCheckSectionLine line = Fitted(kReference);
    const CSyasenCheckSectionLine before = line;
    // A site without vertices gives nothing to fit to, so the line keeps every member.
    line.SetLength(CQelHSite(), nullptr, CSyasenCheckSectionLine::SECTIONLINE_ALONG);
    EXPECT_EQ(line, before);
}

TEST(SyasenCheckSectionLine, Reversal)
{
    CSyasenCheckSectionLine line = Fitted(kReference);
    // Reversing swaps the ends and mirrors the range: 0..8 becomes -8..0, and the offset -5
    // becomes 5.
    line.DoReverse(1);
    ExpectEnds(line, {5, 8}, {5, 0});
    EXPECT_EQ(line.m_Min, -8.0);
    EXPECT_EQ(line.m_Max, 0.0);
    EXPECT_EQ(line.m_Offset, 5.0);
    EXPECT_TRUE(line.m_bReverse);
    const CSyasenCheckSectionLine reversed = line;
    // SetLine on a reversed line rebuilds the same reversed ends.
    line.SetLine();
    EXPECT_EQ(line, reversed);
    // DoReverse(0) restores the first direction and its ends.
    line.DoReverse(0);
    EXPECT_FALSE(line.m_bReverse);
    ExpectEnds(line, {5, 0}, {5, 8});
}

TEST(SyasenCheckSectionLine, RoadSection)
{
    CQelBaseParam settings;
    settings.m_HSite = Site();
    const CQelBlockCubeArray none;

    CSyasenCheckSectionLine line = Fitted(kReference);
    line.CutBlock(settings, none, none);
    ASSERT_EQ(line.m_Points.size(), 2u);
    // The road section starts at the edge at height -0.5 and runs the road width 4 away from the
    // site, to y = -4.
    EXPECT_EQ(line.m_Points[0], CQelCoord3D(5, 0, -0.5));
    EXPECT_EQ(line.m_Points[1], CQelCoord3D(5, -4, -0.5));

    // The reference run from (10, 0) to (0, 0) puts the line's start at (5, 8); the road points
    // then run to y = 4.
    CSyasenCheckSectionLine back = Fitted(CoordLine2D(10, 0, 0, 0));
    ExpectEnds(back, {5, 8}, {5, 0});
    back.CutBlock(settings, none, none);
    ASSERT_EQ(back.m_Points.size(), 2u);
    EXPECT_EQ(back.m_Points[0], CQelCoord3D(5, 0, -0.5));
    EXPECT_EQ(back.m_Points[1], CQelCoord3D(5, 4, -0.5));

    CSyasenCheckSectionLine along = Fitted(kReference, nullptr, CSyasenCheckSectionLine::SECTIONLINE_ALONG);
    along.CutBlock(settings, none, none);
    // A line along the edge makes no road section.
    EXPECT_TRUE(along.m_Points.empty());
    CSyasenCheckSectionLine inside = Fitted(CoordLine2D(0, 2, 10, 2));
    // For a reference inside the site rather than on the road's edge, CutBlock leaves no points
    // and clears the three put here.
    inside.m_Points.assign(3, CQelCoord3D(1, 1, 1));
    inside.CutBlock(settings, none, none);
    EXPECT_TRUE(inside.m_Points.empty());
}

TEST(SyasenCheckSectionLine, BlocksBehindTheCut)
{
    CQelBaseParam settings;
    settings.m_HSite = Site();
    // One height area lies wholly right of the cut at x = 5 and is dropped; the one left of it, at
    // height 2, is kept.
    settings.m_HeightArea.push_back({{{6, 1}, {9, 1}, {9, 3}, {6, 3}}, -1.5f}); // right of the line
    settings.m_HeightArea.push_back({{{1, 1}, {3, 1}, {3, 3}, {1, 3}}, 2.0f});
    CQelBlockCubeArray first, second;
    first.AddBlock(Block({{1, 1, 10}, {4, 1, 10}, {4, 4, 10}, {1, 4, 10}}));
    // The first block, 1..4, lies left of x = 5 and is kept whole; the second, 6..8, lies right of
    // it and is dropped.
    first.AddBlock(Block({{6, 1, 10}, {8, 1, 10}, {8, 4, 10}, {6, 4, 10}}));
    CQelBlockCube across = Block({{3, 5, 6}, {7, 5, 6}, {7, 7, 6}, {3, 7, 6}});
    // Marked as a plan block; the part kept left of the cut must still be one.
    across.SetPlanBlock();
    second.AddBlock(across);

    CSyasenCheckSectionLine line = Fitted(kReference);
    // A block already held, which does not survive CutBlock; the four blocks checked below replace
    // it.
    line.m_Blocks.AddBlock(Block({{0, 0, 1}, {1, 0, 1}, {1, 1, 1}}));
    line.CutBlock(settings, first, second);
    // The block left of x = 5, the left part of the one across it, the
    // left part of the site's slab and the height area left of the line.
    ASSERT_EQ(line.m_Blocks.size(), 4u);
    EXPECT_EQ(line.m_Blocks[0].XMax(), 4.0);
    EXPECT_NEAR(line.m_Blocks[1].XMin(), 3.0, 1e-9);
    EXPECT_NEAR(line.m_Blocks[1].XMax(), 5.0, 1e-9);
    EXPECT_TRUE(line.m_Blocks[1].IsPlanBlock());
    const CQelBlockCube& slab = line.m_Blocks[2];
    EXPECT_NEAR(slab.XMax(), 5.0, 1e-9);
    EXPECT_TRUE(slab.IsSyasen() && slab.IsHikage());
    // The site's slab reaches down to -0.01 and is flagged IsSyasen and IsHikage; the height area
    // is neither and stands from 0 up to its height 2.
    EXPECT_NEAR(slab.m_Coord[0].m_zL, -0.01, 1e-12);
    const CQelBlockCube& area = line.m_Blocks[3];
    EXPECT_FALSE(area.IsSyasen() || area.IsHikage());
    EXPECT_NEAR(area.m_Coord[0].m_z, 2.0, 1e-12);
    EXPECT_NEAR(area.m_Coord[0].m_zL, 0.0, 1e-12);
}

// Blocks across the cut that it cannot divide (a stored area of none, an
// outline crossing itself) are dropped like those right of the line.
TEST(SyasenCheckSectionLine, UndividableBlocksAcrossTheCutAreDropped)
{
    qel::ScopedThrowingAsserts asserts;
    CQelBaseParam settings;
    settings.m_HSite = Site();
    CQelBlockCube stale = Block({{4, 1, 10}, {6, 1, 10}, {6, 3, 10}, {4, 3, 10}});
    // A stored area of 0 on a block that really spans 2 x 2.
    stale.m_Menseki = 0;
    const CQelBlockCube crossing = Block({{4, 1, 10}, {4, 15, 10}, {-4, 15, 10}, {8, 8, 10}, {-4, 1, 10}});
    for (const CQelBlockCube& block : {stale, crossing}) {
        CQelBlockCubeArray first;
        // Added through the base vector's push_back rather than AddBlock, so the block goes in as
        // built here.
        first.CQelBlockCubeArray::Base::push_back(block);
        first.AddBlock(Block({{1, 1, 10}, {3, 1, 10}, {3, 3, 10}, {1, 3, 10}}));
        CSyasenCheckSectionLine line = Fitted(kReference);
        // Each of these blocks spans x = 5 and must be dropped, not divided, without an assertion.
        EXPECT_NO_THROW(line.CutBlock(settings, first, {}));
        // The block left of the line and the left part of the site's slab.
        ASSERT_EQ(line.m_Blocks.size(), 2u);
        EXPECT_EQ(line.m_Blocks[0].XMax(), 3.0);
        EXPECT_NEAR(line.m_Blocks[1].XMax(), 5.0, 1e-9);
    }
}

TEST(SyasenCheckSectionLine, TwoPointsAndNoEdits)
{
    qel::ScopedThrowingAsserts asserts;
    CSyasenCheckSectionLine line = Fitted(kReference);
    // A section line has just its two ends, at height 0, and is open.
    EXPECT_EQ(line.GetSize(), 2);
    EXPECT_FALSE(line.IsClosed());
    EXPECT_EQ(line.GetCoord3D(0), CQelCoord3D(5, 0, 0));
    EXPECT_EQ(line.GetCoord3D(1), CQelCoord3D(5, 8, 0));
    // Index 2 is past the ends, and the point list cannot be edited or moved; each of these
    // asserts.
    EXPECT_THROW(line.GetCoord3D(2), qel::AssertionError);
    EXPECT_THROW(line.Append({}), qel::AssertionError);
    EXPECT_THROW(line.Clear(), qel::AssertionError);
    EXPECT_THROW(line.MoveBlock({}, {}), qel::AssertionError);

    CSyasenCheckSectionLineArray list;
    // The list takes section lines as elements; any other object asserts.
    list.AddElement(&line);
    EXPECT_EQ(list.GetSize(), 1);
    EXPECT_EQ(list.GetElement(0), static_cast<CQelObject*>(&list[0]));
    EXPECT_THROW(list.GetElement(1), qel::AssertionError);
    CQelBlockCube other;
    EXPECT_THROW(list.AddElement(&other), qel::AssertionError);
    list.Erase(0);
    EXPECT_EQ(list.GetSize(), 0);
}

// A line with every stored member set.
CSyasenCheckSectionLine Sample()
{
    CSyasenCheckSectionLine line = Fitted(kReference);
    line.DoReverse(1);
    line.m_Blocks.AddBlock(Block({{1, 1, 3}, {2, 1, 3}, {2, 2, 3}, {1, 2, 3}}));
    line.m_Points = {{5, 0, -0.5}, {5, -4, -0.5}};
    // 7 is no named direction, so the record must store the direction as a plain integer.
    line.m_Dir = static_cast<CSyasenCheckSectionLine::SECTIONLINE_DIR>(7);
    return line;
}

class SectionLineRecord : public ::testing::Test {
protected:
    // A fresh scratch file for each test.
    std::filesystem::path path = testfiles::ScratchPath(".bin");
};

TEST_F(SectionLineRecord, RoundTripAndOlderVersions)
{
    const CSyasenCheckSectionLine line = Sample();
    const Bytes bytes = testfiles::SaveRecord(path, line);
    std::int32_t version = 0, dir = 0;
    // The record opens with the version, 1002, and then the direction, each a 4-byte integer.
    std::memcpy(&version, bytes.data(), 4);
    std::memcpy(&dir, bytes.data() + 4, 4);
    EXPECT_EQ(version, 1002);
    EXPECT_EQ(dir, 7);
    CSyasenCheckSectionLine back;
    // The budget holds the bytes the load may read and reaches 0 when the whole record is
    // consumed.
    int budget = static_cast<int>(bytes.size());
    EXPECT_TRUE(testfiles::LoadRecord(path, bytes, back, &budget));
    EXPECT_EQ(budget, 0);
    EXPECT_EQ(back, line);

    // 1001: the same without the points, which stay as they were.
    Bytes old(bytes.begin(), bytes.end() - 4 - 2 * 24);
    version = 1001;
    std::memcpy(old.data(), &version, 4);
    CSyasenCheckSectionLine kept;
    kept.m_Points = {{1, 2, 3}};
    budget = static_cast<int>(old.size());
    EXPECT_TRUE(testfiles::LoadRecord(path, old, kept, &budget));
    EXPECT_EQ(budget, 0);
    ASSERT_EQ(kept.m_Points.size(), 1u);
    EXPECT_EQ(kept.m_Points[0], CQelCoord3D(1, 2, 3));
    EXPECT_EQ(kept.m_Line, line.m_Line);

    // Versions on either side of 1001..1002 are refused.
    for (std::int32_t bad : {999, 1003}) {
        Bytes wrong = bytes;
        std::memcpy(wrong.data(), &bad, 4);
        CSyasenCheckSectionLine refused;
        budget = static_cast<int>(wrong.size());
        EXPECT_FALSE(testfiles::LoadRecord(path, wrong, refused, &budget)) << bad;
    }
    // A point count the record cannot hold.
    Bytes counted = bytes;
    const std::int32_t huge = 1 << 28;
    // The point count is overwritten with 2^28, far more points than the remaining bytes hold; the
    // load fails and reads no points.
    std::memcpy(counted.data() + counted.size() - 4 - 2 * 24, &huge, 4);
    CSyasenCheckSectionLine refused;
    budget = static_cast<int>(counted.size());
    EXPECT_FALSE(testfiles::LoadRecord(path, counted, refused, &budget));
    EXPECT_TRUE(refused.m_Points.empty());
}

TEST_F(SectionLineRecord, ListRecord)
{
    CSyasenCheckSectionLineArray list;
    list.push_back(Sample());
    list.push_back(Fitted(kReference));
    const Bytes bytes = testfiles::SaveRecord(path, list);
    CSyasenCheckSectionLineArray back;
    // Five prior elements, which the load must replace with the two stored ones.
    back.resize(5);
    int budget = static_cast<int>(bytes.size());
    EXPECT_TRUE(testfiles::LoadRecord(path, bytes, back, &budget));
    EXPECT_EQ(budget, 0);
    EXPECT_EQ(back, list);

    Bytes old = bytes;
    const std::int32_t v1001 = 1001;
    std::memcpy(old.data(), &v1001, 4);
    CSyasenCheckSectionLineArray refused;
    budget = static_cast<int>(old.size());
    EXPECT_FALSE(testfiles::LoadRecord(path, old, refused, &budget));
    // The list's version 1001 is refused after only its 4 bytes have been read.
    EXPECT_EQ(budget, static_cast<int>(old.size()) - 4);
}

class SectionLineArchive : public sitetest::SiteArchive {};

TEST_F(SectionLineArchive, RoundTripOfTheList)
{
    CSyasenCheckSectionLineArray list;
    list.push_back(Sample());
    list.push_back(Fitted(kReference));
    const Bytes bytes = Store(20, list);
    CSyasenCheckSectionLineArray back;
    // One prior element with nine points, to be replaced by the stored list.
    back.resize(1);
    back[0].m_Points.assign(9, CQelCoord3D());
    EXPECT_TRUE(Load(20, bytes, back));
    EXPECT_EQ(back, list);

    // Cutting off the last 5 bytes leaves the archive short, so the load fails and reports an
    // error.
    Bytes cut(bytes.begin(), bytes.end() - 5);
    CSyasenCheckSectionLineArray shortList;
    int error = 0;
    EXPECT_FALSE(Load(20, cut, shortList, &error));
    EXPECT_NE(error, 0);
}

} // namespace
