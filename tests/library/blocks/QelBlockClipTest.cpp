/*
 * Tests clipping blocks by the height of a cutter block. SubBlock removes the parts of each listed
 * block that a lower cutter covers. SubBlock2 instead lowers those parts to the cutter's top,
 * taking its plane and work value. Both return whether anything changed. SolidSubBlock and
 * SolidSubBlock2 apply the same to one block or a list against an array of others, skipping the
 * block itself, and TopAt reads a clipped list back at a plan point.
 */
#include "BlockOpsFixtures.hpp"

#include "library/blocks/QelBlockCubeArray.hpp"

#include <gtest/gtest.h>

namespace {

using namespace blockfix;

// Built fresh on each call, so a clipped list can be compared with an untouched one.
CQelBlockCubeArray Square10()
{
    CQelBlockCubeArray list;
    list.push_back(UnitSquare(10));
    return list;
}

// Reads vertex 0 of the first block whose InArea gives 1 at the point, which is the top height
// only because these tops are flat; -1 when no block does.
double TopAt(const CQelBlockCubeArray& list, double x, double y)
{
    for (const CQelBlockCube& b : list)
        if (b.InArea(CQelCoord2D(x, y)) == 1) return b.m_Coord[0].m_z;
    return -1;
}

TEST(QelBlockHeightClip, CoveringCutter)
{
    const CQelBlockCube cutter = Rect(-1, -1, 2, 2, 5);
    // An empty block on which the clip methods are called; the work is done on the list and the
    // cutter.
    CQelBlockCube dummy;
    CQelBlockCubeArray removed = Square10();
    EXPECT_TRUE(dummy.SubBlock(removed, cutter));
    EXPECT_TRUE(removed.empty());

    CQelBlockCubeArray lowered = Square10();
    CQelBlockCube cutterWithWork = cutter;
    cutterWithWork.SetWork(42);
    EXPECT_TRUE(dummy.SubBlock2(lowered, cutterWithWork));
    ASSERT_EQ(lowered.size(), 1u);
    for (const CQelBlockCoord& v : lowered[0].m_Coord) EXPECT_DOUBLE_EQ(v.m_z, 5.0);
    // The lowered block takes the cutter's top plane as well as its height.
    EXPECT_DOUBLE_EQ(lowered[0].PlaneD(false), cutter.PlaneD(false));
    EXPECT_EQ(lowered[0].m_Work, 42);
}

TEST(QelBlockHeightClip, HigherCutterChangesNothing)
{
    const CQelBlockCube cutter = Rect(-1, -1, 2, 2, 12);
    CQelBlockCube dummy;
    CQelBlockCubeArray a = Square10(), b = Square10();
    EXPECT_FALSE(dummy.SubBlock(a, cutter));
    EXPECT_FALSE(dummy.SubBlock2(b, cutter));
    EXPECT_TRUE(a == Square10());
    EXPECT_TRUE(b == Square10());
}

TEST(QelBlockHeightClip, HalfCutter)
{
    // The cutter covers x from 0.5 up, so SubBlock leaves the left half at 10, while SubBlock2
    // splits the square into that half and a right half lowered to 5.
    const CQelBlockCube cutter = Rect(0.5, -1, 2, 2, 5);
    CQelBlockCube dummy;
    CQelBlockCubeArray a = Square10();
    EXPECT_TRUE(dummy.SubBlock(a, cutter));
    ASSERT_EQ(a.size(), 1u);
    EXPECT_NEAR(a[0].XMax(), 0.5, 1e-12);
    EXPECT_DOUBLE_EQ(a[0].m_Coord[0].m_z, 10.0);

    CQelBlockCubeArray b = Square10();
    EXPECT_TRUE(dummy.SubBlock2(b, cutter));
    ASSERT_EQ(b.size(), 2u);
    EXPECT_DOUBLE_EQ(TopAt(b, 0.25, 0.5), 10.0);
    EXPECT_DOUBLE_EQ(TopAt(b, 0.75, 0.5), 5.0);
}

TEST(QelBlockHeightClip, CutterAtGroundRemovesWhenLowering)
{
    CQelBlockCube dummy;
    CQelBlockCubeArray list = Square10();
    // Lowering to a cutter at ground height 0 leaves nothing, so the block goes.
    EXPECT_TRUE(dummy.SubBlock2(list, Rect(-1, -1, 2, 2, 0)));
    EXPECT_TRUE(list.empty());
}

TEST(QelBlockHeightClip, SolidAgainstOthers)
{
    const CQelBlockCube block = UnitSquare(10);
    CQelBlockCubeArray others;
    others.push_back(block);
    others.push_back(Rect(0.5, -1, 2, 2, 5));
    // The block itself is skipped; flat tops need no line cut.
    const CQelBlockCubeArray cut = others[0].SolidSubBlock(others);
    // Once the block itself is skipped only the half cutter remains, leaving area 0.5; lowering
    // keeps the full area 1.
    EXPECT_NEAR(cut.GetArea(), 0.5, 1e-12);
    const CQelBlockCubeArray lowered = others[0].SolidSubBlock2(others);
    EXPECT_NEAR(lowered.GetArea(), 1.0, 1e-12);
    EXPECT_DOUBLE_EQ(TopAt(lowered, 0.75, 0.5), 5.0);

    // With no other blocks the block comes back whole.
    const CQelBlockCubeArray alone = block.SolidSubBlock(CQelBlockCubeArray());
    ASSERT_EQ(alone.size(), 1u);
    EXPECT_NEAR(alone[0].Menseki(), 1.0, 1e-12);

    CQelBlockCubeArray list;
    list.push_back(block);
    EXPECT_NEAR(list.SolidSubBlock(others).GetArea(), 0.5, 1e-12);
    EXPECT_NEAR(list.SolidSubBlock2(others).GetArea(), 1.0, 1e-12);
}

TEST(QelBlockHeightClip, SlopedTopIsCutWhereTheTopsMeet)
{
    // A roof rising from 0 at x = 0 to 10 at x = 10 under a flat cutter at 5.
    const CQelBlockCube ramp = Block({{0, 0, 0}, {10, 0, 10}, {10, 2, 10}, {0, 2, 0}});
    CQelBlockCubeArray others;
    others.push_back(Rect(-1, -1, 11, 3, 5));
    // The top z = x passes 5 at x = 5, so cutting keeps 5 by 2, area 10, all of it under 5;
    // lowering keeps all 10 by 2, area 20, with the top capped at 5.
    const CQelBlockCubeArray cut = ramp.SolidSubBlock(others);
    EXPECT_NEAR(cut.GetArea(), 10.0, 1e-9);
    for (const CQelBlockCube& b : cut)
        for (const CQelBlockCoord& v : b.m_Coord) EXPECT_LE(v.m_z, 5.0 + 1e-9);
    const CQelBlockCubeArray lowered = ramp.SolidSubBlock2(others);
    EXPECT_NEAR(lowered.GetArea(), 20.0, 1e-9);
    EXPECT_NEAR(lowered.GetMaxZ(), 5.0, 1e-9);
}

} // namespace
