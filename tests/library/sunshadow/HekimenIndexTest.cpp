// The wall-side index: numbering the walls of a block collection, and the
// older wall list that drops walls the blocks no longer have.
#include "blocks/BlockFixtures.hpp"
#include "library/blocks/QelBlockCubeArray.hpp"
#include "library/core/QelAssert.hpp"
#include "library/sunshadow/HekimenIndex.hpp"

#include <gtest/gtest.h>

namespace {

// One block; walls set up with the given sort numbers.
CQelBlockCubeArray Numbered(std::vector<int> sortNos)
{
    CQelBlockCubeArray blocks;
    // Three sort numbers give a triangle and any other count gives a square, so every vertex has a
    // wall to number.
    if (sortNos.size() == 3)
        blocks.push_back(blockfix::Block({{0, 0, 1}, {2, 0, 1}, {0, 2, 1}}));
    else
        blocks.push_back(blockfix::Block({{0, 0, 1}, {2, 0, 1}, {2, 2, 1}, {0, 2, 1}}));
    // Must come before the wall setup: on a block set with SetHikage(true), SetWallDatParam
    // returns false and the EXPECT_TRUE below would fail.
    blocks[0].SetHikage(false);
    for (std::size_t v = 0; v < sortNos.size(); ++v) {
        CHikageWall& w = blocks[0].m_Coord[v].m_HikageWall;
        EXPECT_TRUE(w.SetWallDatParam(&blocks, 0, static_cast<int>(v)));
        // SetWallDatParam keeps whatever sort number the wall already has, so the wanted number is
        // written after it.
        w.m_Item.m_SortNo = sortNos[v];
    }
    return blocks;
}

// Sort numbers of block 0's vertex walls, in vertex order.
std::vector<int> SortNos(const CQelBlockCubeArray& blocks)
{
    std::vector<int> out;
    for (const CQelBlockCoord& v : blocks[0].m_Coord) out.push_back(v.m_HikageWall.m_Item.m_SortNo);
    return out;
}

// Walls are renumbered 0 to count-1 by their old sort numbers. For example, {5,-1,2,2} becomes
// -1→0, 2→1, 2→2, 5→3. Ties may come out in either vertex order: the equal 2s at vertices 2 and 3
// keep their order, while the equal 1s at vertices 0 and 1 swap.
TEST(HekimenIndexArray, SetHekimenIndexNumbersByTheExchangeSort)
{
    struct Case {
        std::vector<int> before, after;
    } cases[] = {{{5, -1, 2, 2}, {3, 0, 1, 2}}, {{1, 1, 0}, {2, 1, 0}}};
    for (const Case& c : cases) {
        CQelBlockCubeArray blocks = Numbered(c.before);
        CHekimenIndexArray index;
        index.SetHekimenIndex(&blocks);
        EXPECT_EQ(index.GetSize(), static_cast<int>(c.before.size()));
        EXPECT_EQ(SortNos(blocks), c.after);
        EXPECT_EQ(index.GetMasSortNo(), static_cast<int>(c.before.size()) - 1);
    }
}

// The zero-length wall at vertex 2 is not indexed and keeps its old number 2. The other walls are
// renumbered as -1→0, 2→1, 5→2, and vertex 1 therefore sits at position 0. Passing nullptr empties
// the index and the maximum sort number falls back to -1.
TEST(HekimenIndexArray, SkipsWallsWithoutLength)
{
    CQelBlockCubeArray blocks = Numbered({5, -1, 2, 2});
    blocks[0].m_Coord[2].m_HikageWall.m_Item.m_Length = 0;
    CHekimenIndexArray index;
    index.SetHekimenIndex(&blocks);
    EXPECT_EQ(index.GetSize(), 3);
    EXPECT_EQ(SortNos(blocks), (std::vector<int>{2, 0, 2, 1}));
    EXPECT_EQ(index.SearchIndex(0, 2), -1);
    EXPECT_EQ(index.SearchIndex(0, 1), 0);
    EXPECT_TRUE(index.IsAlreadyRegisted(0, 3));

    index.SetHekimenIndex(nullptr);
    EXPECT_EQ(index.GetSize(), 0);
    EXPECT_EQ(index.GetMasSortNo(), -1);
}

// Index equality compares block and vertex numbers only, so a differing status does not matter. A
// duplicate added twice is found at its first position. With throwing asserts, GetSize on a single
// index and Erase at position 2 of a two-element list both raise.
TEST(HekimenIndex, EqualByIndices)
{
    CHikageWall a, b;
    a.m_Item.m_IdxNo = b.m_Item.m_IdxNo = 2;
    a.m_Item.m_PntNo = b.m_Item.m_PntNo = 1;
    b.m_Item.m_Status = 9;
    EXPECT_TRUE(CHekimenIndex(&a) == CHekimenIndex(&b));
    b.m_Item.m_PntNo = 0;
    EXPECT_TRUE(CHekimenIndex(&a) != CHekimenIndex(&b));

    CHekimenIndexArray list;
    CHekimenIndex ref(&a);
    list.AddElement(&ref);
    list.AddElement(&ref);
    EXPECT_EQ(list.SearchIndex(2, 1), 0);
    qel::ScopedThrowingAsserts asserts;
    EXPECT_THROW(ref.GetSize(), qel::AssertionError);
    EXPECT_THROW(list.Erase(2), qel::AssertionError);
    EXPECT_FALSE(ref.IsClosed());
}

// InitSSHekimenParam leaves the old list empty. The walls of vertices 0 to 2 are copied in, and
// wall 1 is moved to x=50 so that it lies on no block edge. CheckWallCoord drops that wall, the
// others keep their order, and vertex 2's wall ends up at position 1.
TEST(SSHekimenParamOld, CheckWallCoordDropsWallsThatFitNothing)
{
    CQelBlockCubeArray blocks = Numbered({0, 1, 2, 3});
    CSSHekimenParamOld old;
    old.InitSSHekimenParam();
    EXPECT_EQ(old.GetSize(), 0);
    for (int v : {0, 1, 2}) old.push_back(blocks[0].m_Coord[static_cast<std::size_t>(v)].m_HikageWall);
    old[1].m_Item.m_Pnt1.x = 50; // fits no wall any more
    old.CheckWallCoord(blocks);
    ASSERT_EQ(old.GetSize(), 2);
    EXPECT_EQ(old[0].m_Item.m_PntNo, 0);
    EXPECT_EQ(old[1].m_Item.m_PntNo, 2);
    EXPECT_EQ(old.Search(0, 2), 1);
    EXPECT_FALSE(old.IsAlreadyRegisted(0, 1));
    old.FreeSSHekimenParam();
    EXPECT_TRUE(old.empty());
}

} // namespace
