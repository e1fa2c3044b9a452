// Area edge lines of a slant-line check: distance segments from the
// conforming building to the check points, arc radii, the corners on the
// rays towards the boundary's ends, and the signed area.
#include "blocks/BlockFixtures.hpp"
#include "library/slantline/SyasenCheckBlockParam.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <numbers>
#include <vector>

namespace {

using blockfix::Block;

CQelBlockCube Base(CQelBlockCube b)
{
    b.SetBaseBlock();
    return b;
}

CQelBlockCube Plan(CQelBlockCube b)
{
    b.SetPlanBlock();
    return b;
}

// The reference line is the x axis, the site above it.
CSyasenCheckBlockParam Check()
{
    CSyasenCheckBlockParam c;
    c.m_Block.AddBlock(Base(Block({{2, 3, 10}, {6, 3, 10}, {6, 6, 10}, {2, 6, 10}})));
    c.m_Block.AddBlock(Base(Block({{4, 1, 10}, {8, 1, 10}, {8, 2, 10}, {4, 2, 10}})));
    c.m_Block.AddBlock(Plan(Block({{0, 0.5, 10}, {9, 0.5, 10}, {9, 0.8, 10}, {0, 0.8, 10}})));
    return c;
}

std::vector<CoordLine3D> Distance(const CSyasenCheckBlockParam& c, CQelCoord3D p)
{
    std::vector<CoordLine3D> list;
    c.CreateAreaEdgeLineDistance({0, 0}, 1, 0, p, list);
    return list;
}

TEST(AreaEdgeLine, DistanceToTheNearestFace)
{
    const CSyasenCheckBlockParam c = Check();
    const struct {
        double x;
        double y; // where the segment starts
    } cases[] = {
        {3, 3},   // only the first block in front
        {5, 1},   // both: the nearer face
        {7, 1},   // only the second
        {10, 0},  // none: the foot on the reference line
        {2, 3},   // at a corner
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.x);
        const auto list = Distance(c, {k.x, -16, 1.5});
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ(list[0].m_Beg3D, CQelCoord3D(k.x, k.y, 1.5));
        EXPECT_EQ(list[0].m_End3D, CQelCoord3D(k.x, -16, 1.5));
    }
    // Edges reaching right of the line do not count; the others still do.
    CSyasenCheckBlockParam across = c;
    across.m_Block.AddBlock(Base(Block({{9, -1, 10}, {12, -1, 10}, {12, 4, 10}, {9, 4, 10}})));
    const auto list = Distance(across, {10, -16, 0});
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].m_Beg3D, CQelCoord3D(10, 4, 0));
    // The same point twice in a row gives one segment.
    std::vector<CoordLine3D> twice;
    c.CreateAreaEdgeLineDistance({0, 0}, 1, 0, {3, -16, 0}, twice);
    c.CreateAreaEdgeLineDistance({0, 0}, 1, 0, {3, -16, 0}, twice);
    EXPECT_EQ(twice.size(), 1u);
}

TEST(AreaEdgeLine, NorthSide)
{
    const CSyasenCheckBlockParam c = Check();
    std::vector<CoordLine3D> list;
    // Looking along -y from above: the corner (6, 6) lies behind (6, 9).
    c.CreateAreaEdgeLineDistanceNorthside({0, 0}, 1, 0, {6, 9, 2}, list);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].m_Beg3D, CQelCoord3D(6, 6, 2));
    c.CreateAreaEdgeLineDistanceNorthside({0, 0}, 1, 0, {6.5, 9, 2}, list);
    EXPECT_EQ(list.size(), 1u);
}

TEST(AreaEdgeLine, CheckPointLines)
{
    CSyasenCheckBlockParam c = Check();
    CQelCoord3DCrsPntArray line;
    line.push_back(CQelCoord3DCrsPnt({0, -4, 0}, 0));
    line.push_back(CQelCoord3DCrsPnt({0, 0, 0}, 1));
    line.push_back(CQelCoord3DCrsPnt({3, -3, 0}, 0));
    line.push_back(CQelCoord3DCrsPnt({5, -3, 0}, 0));
    c.m_CpntLine.push_back(line);
    std::vector<CoordLine3D> list;
    c.CreateAreaEdgeLine3({0, 0}, 1, 0, list, nullptr);
    EXPECT_TRUE(list.empty()); // no basic check points
    c.m_BasicCpnt.resize(1);
    c.m_AreaEdgeNo = 0;
    c.CreateAreaEdgeLine3({0, 0}, 1, 0, list, nullptr);
    EXPECT_TRUE(list.empty());
    c.m_AreaEdgeNo = -1;
    c.CreateAreaEdgeLine3({0, 0}, 1, 0, list, nullptr);
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0].m_Beg3D, CQelCoord3D(0, -4, 0));
    EXPECT_EQ(list[0].m_End3D, CQelCoord3D(0, 0, 0));
    EXPECT_EQ(list[1].m_End3D, CQelCoord3D(3, -3, 0));
    EXPECT_EQ(list[2].m_Beg3D, CQelCoord3D(3, 3, 0));
    EXPECT_EQ(list[2].m_End3D, CQelCoord3D(3, -3, 0));
    EXPECT_EQ(list[3].m_Beg3D, CQelCoord3D(5, 1, 0));

    // A line without points: the first and the last basic check point.
    CSyasenCheckBlockParam ends = Check();
    ends.m_CpntLine.resize(1);
    ends.m_BasicCpnt.resize(2);
    ends.m_BasicCpnt[0].SetPoint({3, -2, 0});
    ends.m_BasicCpnt[1].SetPoint({7, -2, 0});
    std::vector<CoordLine3D> two;
    ends.CreateAreaEdgeLine3({0, 0}, 1, 0, two, nullptr);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[1].m_Beg3D, CQelCoord3D(7, 1, 0));
    const double angle = std::numbers::pi;
    std::vector<CoordLine3D> none;
    ends.CreateAreaEdgeLine3({0, 0}, 1, 0, none, &angle);
    EXPECT_TRUE(none.empty());
}

TEST(AreaEdgeLine, CornersOnTheRaysToTheEnds)
{
    CSyasenCheckBlockParam c;
    c.m_BegPoint = {0, 0};
    c.m_EndPoint = {10, 0};
    CSphereRatioParam r;
    r.SetPoint({5, -5, 0});
    r.m_Blocks.AddBlock(Base(Block({{2, -2, 5}, {3, -2, 5}, {3, -1, 5}, {2, -1, 5}})));
    CQelCoord2D f1, f2;
    c.CreateAreaEdgeLine2(r, f1, f2);
    EXPECT_EQ(f1, CQelCoord2D(2, -2));
    EXPECT_EQ(f2, CQelCoord2D(10, 0));
    r.m_bOwnEnds = true;
    r.m_BegPoint = {5, -5};
    r.m_EndPoint = {5, 5};
    c.CreateAreaEdgeLine2(r, f1, f2);
    EXPECT_EQ(f1, CQelCoord2D(5, -5)); // an end at the point
    EXPECT_EQ(f2, CQelCoord2D(5, 5));
}

TEST(AreaEdgeLine, SignedArea)
{
    std::vector<CQelCoord3DEx> square = {{0, 0, 0, 0}, {1, 0, 0, 0}, {1, 1, 0, 0}, {0, 1, 0, 0}};
    EXPECT_DOUBLE_EQ(CSyasenCheckBlockParam::CalcArea(square), 1.0);
    std::reverse(square.begin(), square.end());
    EXPECT_DOUBLE_EQ(CSyasenCheckBlockParam::CalcArea(square), -1.0);
    EXPECT_EQ(CSyasenCheckBlockParam::CalcArea({}), 0.0);
}

} // namespace
