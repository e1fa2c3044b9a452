/*
 * Tests joining blocks. CombineBlock on an array merges blocks that share an edge and have the
 * same heights and profile. Its pair, vector and sub forms expose the steps: matching runs of
 * vertices, inserting one block's points into another's edges, and grouping blocks by plane.
 * CombineBlock2 joins by boundary edges even across different tops, and MergeBlock stacks a block
 * onto one whose top its bottom meets. SamePlan compares outlines vertex by vertex, so expected
 * outlines also fix the result's start vertex and direction.
 */
#include "BlockOpsFixtures.hpp"

#include "library/blocks/QelBlockCombine.hpp"
#include "library/blocks/QelBlockCubeArray.hpp"
#include "library/blocks/QelBlockEdge.hpp"

#include <gtest/gtest.h>

namespace {

using namespace blockfix;

// A U 3 wide and 2 high, with a 1 by 1 notch cut down from its top between x = 1 and x = 2.
const CQelBlockCube kU = Block({{0, 0}, {3, 0}, {3, 2}, {2, 2}, {2, 1}, {1, 1}, {1, 2}, {0, 2}});

struct CombineCase {
    const char* name;
    std::vector<CQelBlockCube> blocks;
    std::vector<std::vector<std::pair<double, double>>> expected;
};

TEST(QelBlockCombine, ListMergesNeighbours)
{
    // The two squares come out starting at (2,0). The notch given from (1,2) leaves (1,2) and
    // (2,2) as vertices, while the same square given from (1,1) gives a plain rectangle. Different
    // tops or a shared corner alone keep blocks apart. In the row, the middle square added last
    // still joins all three.
    const std::vector<CombineCase> cases = {
        {"two squares", {Rect(0, 0, 1, 1), Rect(1, 0, 2, 1)}, {{{2, 0}, {2, 1}, {0, 1}, {0, 0}}}},
        {"corner inserted first",
         {Rect(0, 0, 2, 1), Rect(2, 0, 3, 2)},
         {{{3, 0}, {3, 2}, {2, 2}, {2, 1}, {0, 1}, {0, 0}}}},
        {"notch walked whole",
         {kU, Block({{1, 2}, {1, 1}, {2, 1}, {2, 2}})},
         {{{1, 2}, {0, 2}, {0, 0}, {3, 0}, {3, 2}, {2, 2}}}},
        {"notch from its corner", {kU, Rect(1, 1, 2, 2)}, {{{0, 2}, {0, 0}, {3, 0}, {3, 2}}}},
        {"different heights", {Rect(0, 0, 1, 1, 3), Rect(1, 0, 2, 1, 4)},
         {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {{1, 0}, {2, 0}, {2, 1}, {1, 1}}}},
        {"corner contact", {Rect(0, 0, 1, 1), Rect(1, 1, 2, 2)},
         {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {{1, 1}, {2, 1}, {2, 2}, {1, 2}}}},
        {"three in a row", {Rect(0, 0, 1, 1), Rect(2, 0, 3, 1), Rect(1, 0, 2, 1)},
         {{{3, 0}, {3, 1}, {0, 1}, {0, 0}}}},
    };
    for (const CombineCase& c : cases) {
        SCOPED_TRACE(c.name);
        CQelBlockCubeArray list;
        for (const CQelBlockCube& b : c.blocks) list.push_back(b);
        list.CombineBlock(nullptr);
        ASSERT_EQ(list.size(), c.expected.size());
        for (size_t i = 0; i < list.size(); ++i) EXPECT_TRUE(SamePlan(list[i], c.expected[i]));
    }
}

TEST(QelBlockCombine, DifferentProfilesStayApart)
{
    CQelBlockCube second = Rect(1, 0, 2, 1);
    // A different profile number keeps the blocks apart although they share an edge.
    second.SetPpNo(nullptr, 1, -1);
    CQelBlockCubeArray list = List({Rect(0, 0, 1, 1), second});
    list.CombineBlock(nullptr);
    EXPECT_EQ(list.size(), 2u);
}

TEST(QelBlockCombine, PairResultTakesFreshVertexData)
{
    CQelBlockCube a = Rect(0, 0, 1, 1, 6), b = Rect(1, 0, 2, 1, 6);
    for (CQelBlockCoord& v : a.m_Coord) v.m_FlrH = 3;
    a.SetMark(true);
    CQelBlockCube out;
    // The merged block is built fresh: a's mark and floor numbers are not carried over, and
    // without a profile the whole height 6 is kept as offset.
    ASSERT_TRUE(CQelBlockCubeArray().CombineBlock(nullptr, b, a, &out));
    EXPECT_FALSE(out.IsMark());
    EXPECT_EQ(out.PpNo(), 0);
    for (const CQelBlockCoord& v : out.m_Coord) {
        EXPECT_EQ(v.m_FlrH, 0);
        EXPECT_DOUBLE_EQ(v.m_OffH, 6.0);
    }
}

TEST(QelBlockCombine, InsertsPointsStrictlyInsideEdges)
{
    CQelBlockCube a = Rect(0, 0, 4, 1, 2);
    const CQelBlockCube b = Block({{3, 0}, {1, 0}, {1e-5, 1e-5}, {2, -1}});
    // Points of b on a's bottom edge are inserted in order along it, (1,0) before (3,0), taking
    // the edge's height 2; (1e-5,1e-5) is already at the corner and (2,-1) is off every edge.
    CQelBlockCubeArray().CombineBlockSub(nullptr, a, b);
    // (3,0) and (1,0) in order along the edge; (1e-5,1e-5) is at its end.
    EXPECT_TRUE(SamePlan(a, {{0, 0}, {1, 0}, {3, 0}, {4, 0}, {4, 1}, {0, 1}}));
    EXPECT_DOUBLE_EQ(a.m_Coord[1].m_z, 2.0);

    CQelBlockCube c = Rect(0, 0, 4, 1);
    // The point (2, 2e-5) lies 2e-5 off the edge y = 0 yet is still inserted, giving five
    // vertices.
    CQelBlockCubeArray().CombineBlockSub(nullptr, c, Block({{2, 2e-5}, {9, 9}, {8, 9}}));
    EXPECT_EQ(c.GetSize(), 5);
}

TEST(QelBlockCombine, RunMatchingSkipsUpToTwoVertices)
{
    const CQelBlockCube A = Rect(0, 0, 1, 1), B = Rect(0, 0, 1, 1);
    int a = 0, b = 0;
    // When the vertices at the given indices already match, both indices are left as they are.
    EXPECT_TRUE(CheckCombineBlock(A, a, B, b));
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 0);
    // B backwards by two: B[2] is (1,1).
    a = 2;
    b = 0;
    // A starts at its vertex 2, (1,1), so b moves on to B's vertex 2, the same point.
    EXPECT_TRUE(CheckCombineBlock(A, a, B, b));
    EXPECT_EQ(b, 2);
    const CQelBlockCube far = Rect(5, 5, 6, 6);
    a = 0;
    b = 0;
    // With no match found, both indices are left unchanged.
    EXPECT_FALSE(CheckCombineBlock(A, a, far, b));
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 0);

    // Differences of 0.001 in x, y and z still count as the same point; 0.0011 in the fourth value
    // does not.
    EXPECT_TRUE(CheckCombineSameCoord(CQelCoord3DEx(0, 0, 1, 0), CQelCoord3DEx(0.001, -0.001, 1.001, 0)));
    EXPECT_FALSE(CheckCombineSameCoord(CQelCoord3DEx(0, 0, 1, 0), CQelCoord3DEx(0, 0, 1, 0.0011)));
}

TEST(QelBlockCombine, VectorFormIsOnePass)
{
    std::vector<CQelBlockCube> blocks = {Rect(0, 0, 1, 1), Rect(1, 0, 2, 1), Rect(5, 5, 6, 6)};
    // The two adjacent squares become one of area 2 and the far square stays, leaving two blocks.
    CQelBlockCubeArray().CombineBlock(nullptr, blocks);
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_NEAR(blocks[0].Menseki(), 2.0, 1e-12);
}

TEST(QelBlockCombine, WorkGroupsByPlanes)
{
    std::vector<std::vector<CQelBlockCube>> groups;
    const CQelBlockCubeArray list;
    // Blocks are grouped by their planes, not by position: both tops at 3 share group 0 though
    // they are far apart.
    list.AddCombineWork(groups, Rect(0, 0, 1, 1, 3));
    list.AddCombineWork(groups, Rect(5, 5, 6, 6, 4));
    list.AddCombineWork(groups, Rect(7, 7, 8, 8, 3));
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].size(), 2u);
    EXPECT_EQ(groups[1].size(), 1u);
}

TEST(QelBlockEdgeArray, AddAndSearch)
{
    CQelBlockEdgeArray edges;
    // A repeated pair is not added again, and the reversed pair sets the flag on the existing edge
    // instead of adding one. Search finds an edge by its first value only, so 2 is not found.
    edges.Add(1, 2);
    edges.Add(1, 2);
    ASSERT_EQ(edges.size(), 1u);
    EXPECT_FALSE(edges[0].m_bFlag);
    edges.Add(2, 1);
    ASSERT_EQ(edges.size(), 1u);
    EXPECT_TRUE(edges[0].m_bFlag);
    EXPECT_EQ(edges.Search(2), -1);
    EXPECT_EQ(edges.Search(1), 0);
    EXPECT_EQ(CQelBlockEdgeArray().Search(0), -1);
}

TEST(QelBlockCombine, UnionByBoundaryEdges)
{
    CQelBlockCubeArray list = List({Rect(0, 0, 1, 1, 3), Rect(1, 0, 2, 1, 5)});
    // Unlike CombineBlock, tops 3 and 5 are joined; the shared edge's ends (1,0) and (1,1) stay as
    // vertices, giving six.
    list.CombineBlock2(nullptr);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].GetSize(), 6);
    EXPECT_NEAR(list[0].Menseki(), 2.0, 1e-12);
    // The first block's planes give every height.
    for (const CQelBlockCoord& v : list[0].m_Coord) EXPECT_NEAR(v.m_z, 3.0, 1e-12);
    bool midBottom = false, midTop = false;
    for (const CQelBlockCoord& v : list[0].m_Coord) {
        midBottom |= v == CQelCoord2D(1, 0);
        midTop |= v == CQelCoord2D(1, 1);
    }
    EXPECT_TRUE(midBottom && midTop);

    // A chain that does not close leaves the list alone.
    CQelBlockCubeArray open = List({Rect(0, 0, 1, 1), Flat(Block({{0, 0}, {0, 0.5}, {0, 2}}, false))});
    const CQelBlockCubeArray before = open;
    open.CombineBlock2(nullptr);
    EXPECT_TRUE(open == before);
}

TEST(QelBlockCombine, StackedBlocks)
{
    CQelBlockCube lower = Rect(0, 0, 1, 1, 3);
    CQelBlockCube upper = Block({{0, 0, 6, 3}, {1, 0, 6, 3}, {1, 1, 6, 3}, {0, 1, 6, 3}});
    CQelBlockCube shifted = Block({{1, 0, 6, 3}, {1, 1, 6, 3}, {0, 1, 6, 3}, {0, 0, 6, 3}});
    CQelBlockCubeArray list = List({Rect(5, 5, 6, 6), lower});
    // Upper's bottom 3 meets lower's top 3 on the same outline; the same outline from another
    // start vertex is not merged. On a merge lower's top rises to 6 and the other block is
    // untouched.
    EXPECT_FALSE(list.MergeBlock(shifted));
    EXPECT_TRUE(list.MergeBlock(upper));
    for (const CQelBlockCoord& v : list[1].m_Coord) EXPECT_DOUBLE_EQ(v.m_z, 6.0);
    EXPECT_DOUBLE_EQ(list[0].m_Coord[0].m_z, 0.0);
}

} // namespace
