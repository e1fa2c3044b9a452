// The check-point line of a check: its range along the boundary, the
// corner arcs, the middle point and the ground heights.
#include "blocks/BlockFixtures.hpp"
#include "library/slantline/SyasenCheck.hpp"
#include "library/slantline/SyasenCheckBlockParam.hpp"

#include "SlantFixtures.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

using blockfix::Block;

using slanttest::Outline;

// The boundary from (0, 0) to (20, 0) is edge 1; the edge before it comes
// from below it (outside the site), the one after it goes up.
CSyasenCheck Site(double prevY = -5)
{
    CSyasenCheck check;
    check.m_LineCondExArea = Outline({{0, prevY}, {0, 0}, {20, 0}, {20, 20}});
    return check;
}

CSyasenCheckBlockParam Boundary(int beg, int end)
{
    CSyasenCheckBlockParam c;
    c.m_EdgeNo = 1;
    c.m_BegPoint = {0, 0};
    c.m_EndPoint = {20, 0};
    c.m_Length = 20;
    c.m_CpntDistance = 16;
    c.m_CalcKind.m_BegCpntType = beg;
    c.m_CalcKind.m_EndCpntType = end;
    CQelBlockCube b = Block({{3, 2, 10}, {12, 2, 10}, {12, 8, 10}, {3, 8, 10}});
    b.SetBaseBlock();
    c.m_Block.AddBlock(b);
    return c;
}

const CQelCoord3DCrsPntArray& Lay(CSyasenCheckBlockParam& c, const CSyasenCheck& check)
{
    double xmin = 0, xmax = 0;
    c.CreateChkPntPos(check.m_LineCondExArea, &xmin, &xmax);
    c.CalcChkPntEx(&check, xmin, xmax);
    EXPECT_EQ(c.m_CpntLine.size(), 1u);
    return c.m_CpntLine.front();
}

void ExpectPoint(const CQelCoord3DCrsPnt& p, double x, double y, double z, int type = 0)
{
    EXPECT_NEAR(p.m_x, x, 1e-9);
    EXPECT_NEAR(p.m_y, y, 1e-9);
    EXPECT_NEAR(p.m_z, z, 1e-9);
    EXPECT_EQ(p.m_CrsType, type);
}

TEST(CheckPlacement, RangesByKind)
{
    const CSyasenCheck check = Site(5);
    CSyasenCheckBlockParam c = Boundary(1, 1);
    auto line = Lay(c, check);
    ASSERT_EQ(line.size(), 2u);
    ExpectPoint(line[0], 0, -16, 0);
    ExpectPoint(line[1], 20, -16, 0);

    c = Boundary(2, 2);
    c.m_CalcKind.m_BegCpntLength = c.m_CalcKind.m_EndCpntLength = 5;
    line = Lay(c, check);
    ASSERT_EQ(line.size(), 2u);
    ExpectPoint(line[0], -5, -16, 0);
    ExpectPoint(line[1], 25, -16, 0);

    c = Boundary(0, 0);
    line = Lay(c, check);
    ExpectPoint(line[0], 3, -16, 0);
    ExpectPoint(line[1], 12, -16, 0);

    // No boundary, or no block: no line.
    c.m_EdgeNo = -1;
    double xmin = 0, xmax = 0;
    c.CreateChkPntPos(check.m_LineCondExArea, &xmin, &xmax);
    EXPECT_EQ(xmin, 1e38);
    EXPECT_EQ(xmax, -1e38);
    c.CalcChkPntEx(&check, xmin, xmax);
    EXPECT_TRUE(c.m_CpntLine.empty());
    c = Boundary(1, 1);
    c.m_Block.clear();
    c.CreateChkPntPos(check.m_LineCondExArea, &xmin, &xmax);
    EXPECT_EQ(xmin, 1e38);
}

TEST(CheckPlacement, RadialKindMeasuresTheSourceBlocks)
{
    const CSyasenCheck check = Site(5);
    CSyasenCheckBlockParam c = Boundary(0, 0);
    c.m_CalcKind.m_CalcType = 1;
    c.m_SrcBlock.AddBlock(Block({{-2, 1, 3}, {7, 1, 3}, {7, 2, 3}, {-2, 2, 3}}));
    double xmin = 0, xmax = 0;
    c.SetMinMax(check.m_LineCondExArea, &xmin, &xmax);
    EXPECT_EQ(xmin, -2.0);
    EXPECT_EQ(xmax, 7.0);
}

TEST(CheckPlacement, GroundHeights)
{
    const CSyasenCheck check = Site(5);
    CSyasenCheckBlockParam c = Boundary(2, 2);
    c.m_EndHeight = 4;
    EXPECT_DOUBLE_EQ(c.GetHeight1(5, check.m_LineCondExArea), 1.0);
    EXPECT_DOUBLE_EQ(c.GetHeight1(25, check.m_LineCondExArea), 5.0);

    c = Boundary(1, 1);
    c.m_bMidPoint = true;
    c.m_MidPoint = {10, 0, 3};
    for (auto [x, z] : {std::pair{5.0, 1.5}, {10.0, 3.0}, {15.0, 1.5}}) EXPECT_DOUBLE_EQ(c.GetHeight1(x, check.m_LineCondExArea), z);
    const auto line = Lay(c, check);
    ASSERT_EQ(line.size(), 3u);
    ExpectPoint(line[1], 10, -16, 3);
    // At an end the middle point is no part of the line, and a middle point
    // at the boundary's end is no part of the profile.
    c.m_MidPoint = {20, 0, 3};
    EXPECT_EQ(Lay(c, check).size(), 2u);
    EXPECT_DOUBLE_EQ(c.GetHeight1(10, check.m_LineCondExArea), 0.0);
}

TEST(CheckPlacement, CornerArcs)
{
    const CSyasenCheck below = Site(-5);
    CSyasenCheckBlockParam c = Boundary(3, 1);
    auto line = Lay(c, below);
    ASSERT_EQ(line.size(), 4u);
    ExpectPoint(line[0], 16, 0, 0);
    ExpectPoint(line[1], 0, 0, 0, CQelCoord3DCrsPnt::CENTER_CW);
    ExpectPoint(line[2], 0, -16, 0);

    c = Boundary(4, 1);
    double start = 0.0, end = 0.0;
    EXPECT_TRUE(c.GetBegArcParam(below.m_LineCondExArea, true, &start, &end));
    EXPECT_NEAR(start, -std::numbers::pi / 4, 1e-12);
    EXPECT_NEAR(end, -std::numbers::pi / 2, 1e-12);
    line = Lay(c, below);
    ExpectPoint(line[0], 16 * std::sqrt(0.5), -16 * std::sqrt(0.5), 0);

    // A previous edge from the site's side, or a corner cut: no arc.
    EXPECT_EQ(Lay(c, Site(5)).size(), 2u);
    CSyasenCheck cut = Site(-5);
    cut.m_LineCondExArea[0].COND = 0x200;
    EXPECT_EQ(Lay(c, cut).size(), 2u);

    // The end: the next edge turning away from the site.
    CSyasenCheck down;
    down.m_LineCondExArea = Outline({{0, 5}, {0, 0}, {20, 0}, {20, -5}, {30, -5}});
    c = Boundary(1, 3);
    line = Lay(c, down);
    ASSERT_EQ(line.size(), 4u);
    ExpectPoint(line[2], 20, 0, 0, CQelCoord3DCrsPnt::CENTER_CW);
    ExpectPoint(line[3], 4, 0, 0);
}

} // namespace
