/*
 * Exercises the round trip between block cubes and the CQelBrep boundary model. ToBrep takes a
 * block list, and ToQelBlock or ToQelArea reads the model back. Square and List build the input,
 * and the resulting vertex, edge, face and solid counts are checked. Blocks read back are compared
 * by plan with SamePlan, and by heights, work number and area. Face groups follow input order, so
 * each face's m_Id can be matched to the work number given to its block.
 */
#include <gtest/gtest.h>

#include <vector>

#include "blocks/BlockFixtures.hpp"
#include "library/blocks/QelBlockCubeArray.hpp"
#include "library/brep/QelBrep.hpp"

namespace {

using blockfix::Block;
using blockfix::SamePlan;

// Unit square plan whose corners run counter-clockwise from (x, y), all at height top. The work
// number set here comes back as the face's m_Id (21 and 22 in the first test).
CQelBlockCube Square(double x, double y, double top, int work)
{
    CQelBlockCube b = Block({{x, y, top}, {x + 1, y, top}, {x + 1, y + 1, top}, {x, y + 1, top}});
    b.SetWork(work);
    return b;
}

// Copies the blocks in the given order, which fixes the face group index of each block.
CQelBlockCubeArray List(std::vector<CQelBlockCube> blocks)
{
    CQelBlockCubeArray list;
    for (const CQelBlockCube& b : blocks) list.push_back(b);
    return list;
}

TEST(BrepFromBlocks, NeighboursAtOneHeightFormOneSolid)
{
    CQelBrep brep;
    brep.ToBrep(List({Square(0, 0, 3, 21), Square(1, 0, 3, 22)}));
    // Two unit squares sharing the side at x = 1: 4 + 4 corners less 2 shared gives 6 vertices,
    // and 4 + 4 sides less 1 shared gives 7 edges.
    EXPECT_EQ(brep.m_Vertex.size(), 6u);
    EXPECT_EQ(brep.m_Edge.size(), 7u);
    ASSERT_EQ(brep.m_Face.size(), 2u);
    EXPECT_EQ(brep.m_Face[0].m_Id, 21);
    EXPECT_EQ(brep.m_Face[1].m_Id, 22);
    // The shared edge joins both faces into one solid.
    EXPECT_EQ(brep.m_Block.size(), 1u);
}

TEST(BrepFromBlocks, NeighboursAtTwoHeightsStayApart)
{
    CQelBrep brep;
    brep.ToBrep(List({Square(0, 0, 3, 1), Square(1, 0, 4, 2)}));
    // With tops 3 and 4 the corners at x = 1 no longer coincide, so nothing is shared: 8 vertices,
    // 8 edges, two solids.
    EXPECT_EQ(brep.m_Vertex.size(), 8u);
    EXPECT_EQ(brep.m_Edge.size(), 8u);
    EXPECT_EQ(brep.m_Face.size(), 2u);
    EXPECT_EQ(brep.m_Block.size(), 2u);
}

TEST(BrepToBlocks, CounterClockwiseTopsComeBackOnTheGround)
{
    struct Case {
        const char* name;
        double tops[4];
        bool sloped;
    };
    // The sloped case raises the x = 2 side to 6, so IsTopSlope must follow the heights.
    for (const Case& c : {Case{"flat", {5, 5, 5, 5}, false}, Case{"sloped", {5, 6, 6, 5}, true}}) {
        SCOPED_TRACE(c.name);
        CQelBlockCube raised = Block(
            {{0, 0, c.tops[0], 1}, {2, 0, c.tops[1], 1}, {2, 1, c.tops[2], 1}, {0, 1, c.tops[3], 1}});
        raised.SetWork(8);
        CQelBrep brep;
        brep.ToBrep(List({raised}));
        const CQelBlockCubeArray blocks = brep.ToQelBlock();
        ASSERT_EQ(blocks.size(), 1u);
        const CQelBlockCube& b = blocks[0];
        // The block read back starts at the input's last corner (0,1), so the tops come back
        // rotated by one place.
        EXPECT_TRUE(SamePlan(b, {{0, 1}, {0, 0}, {2, 0}, {2, 1}}));
        // For the sloped case, {5,6,6,5} is expected as {5,5,6,6}.
        const double expectedTops[4] = {c.tops[3], c.tops[0], c.tops[1], c.tops[2]};
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_DOUBLE_EQ(b.m_Coord[i].m_z, expectedTops[i]);
            EXPECT_EQ(b.m_Coord[i].m_zL, 0.0);
        }
        EXPECT_EQ(b.m_Work, 8);
        EXPECT_EQ(b.IsTopSlope(), c.sloped);
        EXPECT_FALSE(b.IsTyuku());
        // A 2 by 1 plan gives area 2.
        EXPECT_DOUBLE_EQ(b.Menseki(), 2.0);
        EXPECT_GT(b.PlaneC(false), 0.0);
    }
}

TEST(BrepToBlocks, ClockwiseVerticalAndShortLoopsGiveNoBlock)
{
    // The first square runs clockwise seen from above, the second stands upright in the plane y =
    // 0, and the third has only two points; none of them may become a block.
    std::vector<CQelAreaCoord3D> polygons(3);
    for (CQelCoord3D p : {CQelCoord3D(0, 0, 1), CQelCoord3D(0, 1, 1), CQelCoord3D(1, 1, 1), CQelCoord3D(1, 0, 1)})
        polygons[0].push_back(p);
    for (CQelCoord3D p : {CQelCoord3D(5, 0, 0), CQelCoord3D(6, 0, 0), CQelCoord3D(6, 0, 1), CQelCoord3D(5, 0, 1)})
        polygons[1].push_back(p);
    for (CQelCoord3D p : {CQelCoord3D(8, 0, 0), CQelCoord3D(9, 0, 0)}) polygons[2].push_back(p);
    CQelBrep brep;
    // False leaves the loops as given, with no walls or bottom added.
    brep.ToBrep(polygons, false);
    EXPECT_TRUE(brep.ToQelBlock().empty());
}

TEST(BrepToBlocks, HoleIsDroppedAndEmptyGroupSkipped)
{
    std::vector<CQelAreaCoord3D> face(2);
    for (CQelCoord3D p : {CQelCoord3D(0, 0, 2), CQelCoord3D(3, 0, 2), CQelCoord3D(3, 3, 2), CQelCoord3D(0, 3, 2)})
        face[0].push_back(p);
    for (CQelCoord3D p : {CQelCoord3D(1, 1, 2), CQelCoord3D(1, 2, 2), CQelCoord3D(2, 2, 2), CQelCoord3D(2, 1, 2)})
        face[1].push_back(p);
    CQelBrep brep;
    // The empty first group still becomes a face group, so there are two, but ToQelBlock yields a
    // block only for the second.
    brep.ToBrep(std::vector<std::vector<CQelAreaCoord3D>>{{}, face});
    ASSERT_EQ(brep.m_Face.size(), 2u);
    const CQelBlockCubeArray blocks = brep.ToQelBlock();
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_TRUE(SamePlan(blocks[0], {{0, 3}, {0, 0}, {3, 0}, {3, 3}}));
    // 9 is the whole 3 by 3 plan: the hole is not subtracted.
    EXPECT_DOUBLE_EQ(blocks[0].Menseki(), 9.0);
}

TEST(BrepFromBlocks, ClosedBoxSatisfiesEuler)
{
    // A raised top written as a polygon and closed down to the ground.
    CQelBrep brep;
    brep.ToBrep(List({Square(0, 0, 3, 0)}));
    // One solid gives one list of contours.
    const auto faces = brep.ToQelArea();
    ASSERT_EQ(faces.size(), 1u);
    CQelBrep closed;
    // Closing the top down to the ground gives 8 vertices, 12 edges and 6 faces, so V − E + F = 2.
    closed.ToBrep(faces[0], true);
    EXPECT_EQ(static_cast<int>(closed.m_Vertex.size()) - static_cast<int>(closed.m_Edge.size()) +
                  static_cast<int>(closed.m_Face.size()),
              2);
}

} // namespace
