// Setting a wall up from the block model, matching it again, its frame and
// its face; the wall list.
#include "blocks/BlockFixtures.hpp"
#include "library/blocks/QelBlockCubeArray.hpp"
#include "library/core/QelAssert.hpp"
#include "library/sunshadow/HikageWall.hpp"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// One four-vertex block with vertex 0 at x = x0 and vertex 1 at height 12. The shadow flag is
// passed on to SetHikage.
CQelBlockCubeArray Blocks(double x0 = 0.5, bool shadow = false)
{
    CQelBlockCubeArray blocks;
    CQelBlockCube b = blockfix::Block({{x0, 0, 10, 1}, {4, 0, 12, 0}, {4, 4, 10}, {0, 4, 10}});
    b.SetHikage(shadow);
    blocks.push_back(b);
    return blocks;
}

// Wall 0 runs from vertex 0 (0.5,0) to vertex 1 (4,0), giving length 3.5 and cos 1, with height
// range 0 to 12. The preset sort number 4 survives.
TEST(HikageWallSetup, SetWallDatParam)
{
    CQelBlockCubeArray blocks = Blocks();
    CHikageWall w;
    w.m_Item.m_SortNo = 4;
    ASSERT_TRUE(w.SetWallDatParam(&blocks, 0, 0));
    EXPECT_EQ(w.m_Item.m_IdxNo, 0);
    EXPECT_EQ(w.m_Item.m_PntNo, 0);
    EXPECT_EQ(w.m_Item.m_SortNo, 4);
    EXPECT_EQ(static_cast<float>(w.m_Item.m_Pnt2.x), 4.0f);
    EXPECT_EQ(w.m_Item.m_YMin, 0.0f);
    EXPECT_EQ(w.m_Item.m_YMax, 12.0f);
    EXPECT_EQ(w.m_Item.m_Cos, 1.0f);
    EXPECT_EQ(w.m_Item.m_Length, 3.5f);
    EXPECT_EQ(w.YMin1(), 1);
    EXPECT_EQ(w.YMax2(), 12);

    // The last vertex ends at vertex 0.
    ASSERT_TRUE(w.SetWallDatParam(&blocks, 0, 3));
    EXPECT_EQ(static_cast<float>(w.m_Item.m_Pnt2.x), 0.5f);

    // On a block set with SetHikage(true) the setup fails and leaves the wall equal to a default
    // one, and such a wall matches nothing in that block.
    CQelBlockCubeArray shadowed = Blocks(0.5, true);
    CHikageWall untouched;
    EXPECT_FALSE(untouched.SetWallDatParam(&shadowed, 0, 0));
    EXPECT_TRUE(untouched == CHikageWall());
    EXPECT_FALSE(untouched.CompareWallParam(shadowed));
    EXPECT_FALSE(untouched.SearchSameParam(shadowed));

    // Block 1 does not exist in a one-block list, and vertex 4 is beyond vertices 0 to 3, so both
    // are asserted.
    qel::ScopedThrowingAsserts asserts;
    EXPECT_THROW(w.SetWallDatParam(&blocks, 1, 0), qel::AssertionError);
    EXPECT_THROW(w.SetWallDatParam(&blocks, 0, 4), qel::AssertionError);
}

// CompareWallParam needs an exact match at the stored block and vertex numbers. After a shift of
// 1e-7 that comparison fails, but SearchSameParam still finds the wall and writes back block 0,
// vertex 1.
TEST(HikageWallSetup, CompareAndSearch)
{
    CQelBlockCubeArray blocks = Blocks();
    CHikageWall w;
    ASSERT_TRUE(w.SetWallDatParam(&blocks, 0, 1));
    EXPECT_TRUE(w.CompareWallParam(blocks));

    CQelBlockCubeArray moved = blocks;
    moved[0].m_Coord[1].m_x += 1e-7;
    EXPECT_FALSE(w.CompareWallParam(moved));
    EXPECT_TRUE(w.SearchSameParam(moved));
    EXPECT_EQ(w.m_Item.m_IdxNo, 0);
    EXPECT_EQ(w.m_Item.m_PntNo, 1);

    // 0.1 has no exact single-precision form: compared exactly it differs.
    CQelBlockCubeArray tenth = Blocks(0.1);
    CHikageWall t;
    ASSERT_TRUE(t.SetWallDatParam(&tenth, 0, 3));
    EXPECT_FALSE(t.CompareWallParam(tenth));
    EXPECT_TRUE(t.SearchSameParam(tenth));
    EXPECT_EQ(t.m_Item.m_PntNo, 3);

    // Another block holding the wall: found there.
    CQelBlockCubeArray two;
    // A triangle is put first, so SearchSameParam finds the copied wall in block 1 and rewrites
    // the wall's block number to 1.
    two.push_back(blockfix::Block({{20, 20, 1}, {21, 20, 1}, {21, 21, 1}}));
    two[0].SetHikage(false);
    two.push_back(blocks[0]);
    CHikageWall s = w;
    EXPECT_TRUE(s.SearchSameParam(two));
    EXPECT_EQ(s.m_Item.m_IdxNo, 1);
    EXPECT_EQ(s.m_Item.m_PntNo, 1);

    // Stored indices that designate nothing match nothing.
    for (int idx : {-1, 5}) {
        CHikageWall bad = w;
        bad.m_Item.m_IdxNo = idx;
        EXPECT_FALSE(bad.CompareWallParam(blocks)) << idx;
    }
    // A negative vertex number also matches nothing.
    CHikageWall badPnt = w;
    badPnt.m_Item.m_PntNo = -3;
    EXPECT_FALSE(badPnt.CompareWallParam(blocks));
}

// Wall 0 runs from (1,1) to (4,5): dx 3, dy 4, length 5, cos 0.6, sin 0.8. The point (3,2,7) is
// offset by (2,1) from the wall start, so its position along the wall is 2*0.6+1*0.8 = 2. Its
// height 7 becomes the wall y, and the inverse conversion restores the original point.
TEST(HikageWallSetup, FrameAndFace)
{
    CQelBlockCubeArray blocks;
    blocks.push_back(blockfix::Block({{1, 1, 10, 0}, {4, 5, 12, 2}, {0, 5, 10}}));
    blocks[0].SetHikage(false);
    CHikageWall w;
    ASSERT_TRUE(w.SetWallDatParam(&blocks, 0, 0));
    const CQelCoord3D p(3, 2, 7);
    const CQelCoord3D q = w.ChangeABStoWall(p);
    EXPECT_NEAR(q.m_x, 2 * 0.6 + 1 * 0.8, 1e-6);
    EXPECT_EQ(q.m_y, 7);
    const CQelCoord3D back = w.ChangeWallToABS(q);
    EXPECT_NEAR(back.m_x, 3, 1e-6);
    EXPECT_NEAR(back.m_y, 2, 1e-6);
    EXPECT_EQ(back.m_z, 7);

    // The face is bounded by 0 and the length 5 along the wall and by the outline in height. At
    // x=2.5 the heights 0.99 and 11.01 fall outside, while 0 and 12 at the ends are inside. NaN is
    // rejected, and a default wall has no length and so holds no point.
    EXPECT_TRUE(w.IsInWall(CQelCoord2D(0, 0)));
    EXPECT_TRUE(w.IsInWall(CQelCoord2D(5, 12)));
    EXPECT_TRUE(w.IsInWall(CQelCoord2D(2.5, 6)));
    EXPECT_FALSE(w.IsInWall(CQelCoord2D(-1e-9, 1)));
    EXPECT_FALSE(w.IsInWall(CQelCoord2D(5 + 1e-6, 5)));
    EXPECT_FALSE(w.IsInWall(CQelCoord2D(2.5, 11.01)));
    EXPECT_FALSE(w.IsInWall(CQelCoord2D(2.5, 0.99)));
    EXPECT_FALSE(w.IsInWall(CQelCoord2D(std::nan(""), 5)));
    EXPECT_FALSE(CHikageWall().IsInWall(CQelCoord2D(0, 0))); // no length, no face
}

// Indices beyond the size raise std::out_of_range even without the throwing-assert scope.
TEST(HikageWallArray, ThrowsInsteadOfAsserting)
{
    CHikageWallArray list;
    CHikageWall w;
    list.AddElement(&w);
    EXPECT_EQ(list.GetSize(), 1);
    EXPECT_THROW(list.GetElement(1), std::out_of_range);
    EXPECT_THROW(list.Erase(1), std::out_of_range);
    list.Erase(0);
    EXPECT_EQ(list.GetSize(), 0);
}

} // namespace
