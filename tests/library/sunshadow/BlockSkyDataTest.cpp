// Blocks carry check points with their sky data in every vertex wall.
#include "blocks/BlockFixtures.hpp"
#include "geometry/ArchiveFile.hpp"
#include "library/blocks/QelBlockCubeArray.hpp"
#include "library/geometry/QelArchive.hpp"

#include <gtest/gtest.h>

namespace {

// Builds one square block at height 10 whose vertex 0 and vertex 1 walls each hold one check point
// with full sky data: ratio 0.8, one outline with two points and one bow segment, one fun-shape
// entry and one valid angle. The same point is reused, with m_x set to 4.005 before it goes to
// wall 1, so the two walls carry points that tell apart.
CQelBlockCubeArray BlocksWithSkyData()
{
    CQelBlockCubeArray list;
    list.push_back(blockfix::Block({{0, 0, 10}, {4, 0, 10}, {4, 4, 10}, {0, 4, 10}}));
    CQelCpntTable point;
    point.m_x = 2;
    point.m_y = -0.005;
    point.m_z = 1.5;
    point.m_CpntNo = 0;
    point.m_Sphere.m_Id = 1;
    CSphereRatioBlock& result = point.m_Sphere.m_Result;
    result.m_Ratio = 0.8;
    result.m_Block.resize(1);
    result.m_Block[0].m_pt.push_back(CSphereCoordD2D(-1, 0, 0, 0, 0));
    result.m_Block[0].m_pt.push_back(CSphereCoordD2D(0, 1, 1.5, 0, 0));
    CSphereBowShapeParam segment;
    segment.m_endA = 1.5;
    result.m_Block[0].m_BowShape.push_back(segment);
    result.m_FunShape.AddFunShape(0, 0.5);
    CSphereAngleParam angle;
    angle.m_Valid = true;
    angle.m_Point = CQelCoord3D(4, 0, 10);
    point.m_Sphere.m_Angle.push_back(angle);
    list[0].m_Coord[0].m_HikageWall.m_CpntParam.push_back(point);
    point.m_x = 4.005;
    list[0].m_Coord[1].m_HikageWall.m_CpntParam.push_back(point);
    return list;
}

// A block made without sky data has reserved nothing in any vertex wall: the check is on capacity
// 0, not only on size 0.
TEST(BlockSkyData, NewBlocksCarryEmptyWalls)
{
    const CQelBlockCube b = blockfix::UnitSquare();
    for (const CQelBlockCoord& v : b.m_Coord) EXPECT_EQ(v.m_HikageWall.m_CpntParam.capacity(), 0u);
}

// Written at archive version 32 through the static Serialize and read back through Serialize2.
// Whole-list equality covers everything, and the last two checks confirm that wall 1 still holds
// its single point with ratio 0.8.
TEST(BlockSkyData, ArchiveRoundTripKeepsTheCheckPoints)
{
    auto path = testfiles::ScratchPath(".ar");
    CQelBlockCubeArray list = BlocksWithSkyData();
    {
        CQelArchive2 ar(path.c_str());
        ASSERT_EQ(ar.Save(32), 0);
        ASSERT_TRUE(CQelBlockCubeArray::Serialize(ar, 0, &list, nullptr));
    }
    CQelBlockCubeArray back;
    CQelArchive2 ar(path.c_str());
    ASSERT_EQ(ar.Open(), 0);
    ASSERT_TRUE(back.Serialize2(ar));
    EXPECT_TRUE(back == list);
    ASSERT_EQ(back[0].m_Coord[1].m_HikageWall.m_CpntParam.size(), 1u);
    EXPECT_EQ(back[0].m_Coord[1].m_HikageWall.m_CpntParam[0].m_Sphere.m_Result.m_Ratio, 0.8);
}

// The fixed binary record of one block is 362 bytes even though two of its walls hold check
// points, so the sky data stays out of that record.
TEST(BlockSkyData, BinaryRecordLeavesTheWallsOut)
{
    auto path = testfiles::ScratchPath(".rec");
    const CQelBlockCubeArray list = BlocksWithSkyData();
    EXPECT_EQ(blockfix::SaveRecord(path, list[0]).size(), 362u);
}

// Block equality reaches down into the sky data: changing one bow segment's area inside a wall's
// check point is enough to make the copy unequal.
TEST(BlockSkyData, ChangedSkyDataMakesACopyUnequal)
{
    const CQelBlockCubeArray list = BlocksWithSkyData();
    CQelBlockCube copy = list[0];
    EXPECT_TRUE(copy == list[0]);
    copy.m_Coord[0].m_HikageWall.m_CpntParam[0].m_Sphere.m_Result.m_Block[0].m_BowShape[0].m_area = 0.1;
    EXPECT_TRUE(copy != list[0]);
}

} // namespace
