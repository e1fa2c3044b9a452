// The check driver: the whole-boundary preparation with its check points,
// the radial one with a conforming building per point, retaining walls
// and the pitch.
#include "blocks/BlockFixtures.hpp"
#include "library/core/QelAssert.hpp"
#include "library/slantline/SyasenCheck.hpp"
#include "library/slantline/SyasenCheckBlockParam.hpp"

#include "SlantFixtures.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using blockfix::Block;


const auto Site = slanttest::RectSite;
const auto Check = slanttest::FirstEdgeCheck;

TEST(CheckDriver, WholeBoundary)
{
    const CSyasenCheck site = Site();
    CSyasenCheckBlockParam c = Check();
    c.m_UsedPitch = 3;
    c.CreateBlock1(&site, 0, false);
    ASSERT_EQ(c.m_Block.size(), 1u);
    EXPECT_TRUE(c.m_Block[0].IsBaseBlock());
    EXPECT_TRUE(c.m_BasicCpnt.empty());
    EXPECT_TRUE(c.m_CpntLine.empty());
    EXPECT_EQ(c.m_UsedPitch, 3);

    // Kinds 0 and 0: the line spans the conforming building; pitch 8.
    c.CreateBlock1(&site, 0, true);
    EXPECT_EQ(c.m_CpntPitch, 8);
    ASSERT_EQ(c.m_CpntLine.size(), 1u);
    ASSERT_EQ(c.m_CpntLine[0].size(), 2u);
    EXPECT_EQ(c.m_CpntLine[0][0], CQelCoord3DCrsPnt({3, -16, 0}, 0));
    EXPECT_EQ(c.m_CpntLine[0][1], CQelCoord3DCrsPnt({12, -16, 0}, 0));
    ASSERT_EQ(c.m_BasicCpnt.size(), 3u);
    EXPECT_EQ(c.m_BasicCpnt[1].GetPoint(), CQelCoord3D(7.5, -16, 0));
    EXPECT_DOUBLE_EQ(c.m_UsedPitch, 4.5);

    // A pitch of its own is used as it is.
    CSyasenCheckBlockParam own = Check();
    own.m_CpntPitch = 3;
    EXPECT_EQ(own.GetCpntPitch(), 3);
    own.m_CpntPitch = 0;
    own.m_CpntDistance = 12.4;
    EXPECT_DOUBLE_EQ(own.GetCpntPitch(), 6.2);
    EXPECT_DOUBLE_EQ(own.m_CpntPitch, 6.2);

    // Without a check object only empty lists are rebuilt.
    CSyasenCheckBlockParam none;
    none.m_Block.AddBlock(Block({{0, 0, 1}, {1, 0, 1}, {1, 1, 1}}));
    none.CreateBlock1(nullptr, 0, false);
    EXPECT_TRUE(none.m_Block.empty());
}

TEST(CheckDriver, RetainingWalls)
{
    CSyasenCheckBlockParam c = Check();
    c.m_SiteBlock.AddBlock(Block({{0, 0, 0}, {20, 0, 0}, {20, 10, 0}, {0, 10, 0}}));
    c.m_SiteBlock.AddBlock(Block({{0, 0, 5, 0.1}, {5, 0, 5, 0.1}, {5, 5, 5, 0.1}}));
    c.m_SiteBlock.resize(3); // one without vertices
    c.m_GrdHeight = 1.5;
    c.m_BegHeight = 1.5;
    c.m_EndHeight = 2;
    EXPECT_TRUE(c.CreateYouhekiBlock(5).empty());
    c.m_GrdHeight = 2;
    c.m_BegHeight = 0;
    const CQelBlockCubeArray walls = c.CreateYouhekiBlock(0);
    ASSERT_EQ(walls.size(), 1u);
    for (const CQelBlockCoord& v : walls[0].m_Coord) {
        EXPECT_EQ(v.m_z, 2.0);
        EXPECT_EQ(v.m_zL, 0.0);
    }
    EXPECT_EQ(walls[0].GetSize(), 4);

    // The walls join the conforming building.
    const CSyasenCheck site = Site();
    c.CreateBlock1(&site, 0, false);
    EXPECT_EQ(c.m_Block.size(), 2u);
}

// Retaining walls reach down to the bottom: a bottom at or above the ground,
// no number or one beyond any site leaves them nothing to span. The check answers false and
// keeps what it held.
TEST(CheckDriver, BottomNotBelowTheGroundAnswersFalse)
{
    qel::ScopedThrowingAsserts asserts;
    const CSyasenCheck site = Site();
    for (const double bottom : {1.0, 1.5, std::nan(""), -1e300, -HUGE_VAL}) {
        SCOPED_TRACE(bottom);
        CSyasenCheckBlockParam c = Check();
        c.m_GrdHeight = 1;
        c.m_SiteBlock.AddBlock(Block({{0, 0, 0}, {20, 0, 0}, {20, 10, 0}, {0, 10, 0}}));
        const CSyasenCheckBlockParam before = c;
        bool answer = true;
        EXPECT_NO_THROW(answer = c.CreateBlock1(&site, bottom, true));
        EXPECT_FALSE(answer);
        EXPECT_TRUE(c == before);
        EXPECT_NO_THROW(answer = c.CreateBlock1(&site, bottom, false));
        EXPECT_FALSE(answer);
        EXPECT_NO_THROW(answer = c.CreateBlock2(&site, bottom));
        EXPECT_FALSE(answer);
        EXPECT_TRUE(c == before);
        EXPECT_NO_THROW(EXPECT_TRUE(c.CreateYouhekiBlock(bottom).empty()));
        // Below the ground the walls are made.
        EXPECT_TRUE(c.CreateBlock1(&site, 0.5, true));
        EXPECT_EQ(c.m_Block.size(), 2u);
    }
}

TEST(CheckDriver, RadialPoints)
{
    const CSyasenCheck site = Site();
    const struct {
        double beg, end, from, to;
    } ranges[] = {{-3, 50, 0, 20}, {5, 12, 5, 12}, {0, -1, 0, 20}, {25, 30, 0, 20}};
    for (const auto& r : ranges) {
        SCOPED_TRACE(testing::Message() << r.beg << ".." << r.end);
        CSyasenCheckBlockParam c = Check();
        c.m_RangeBeg = r.beg;
        c.m_RangeEnd = r.end;
        c.CreateBlock2(&site, 0);
        ASSERT_EQ(c.m_CpntLine.size(), 1u);
        EXPECT_EQ(c.m_CpntLine[0].front().m_x, r.from);
        EXPECT_EQ(c.m_CpntLine[0].back().m_x, r.to);
    }
    CSyasenCheckBlockParam c = Check();
    c.m_SrcBlock.clear();
    c.m_SrcBlock.AddBlock(Block({{-10, 2, 10}, {12, 2, 10}, {12, 8, 10}, {-10, 8, 10}}));
    c.m_CalcKind.m_CalcType = 1;
    c.m_CalcKind.m_BegBlockType = 4;
    c.m_CpntPitch = 10;
    c.m_RangeEnd = -1; // the whole boundary
    c.CreateBlock2(&site, 0);
    ASSERT_EQ(c.m_RadialCpnt.size(), 3u);
    for (const CSphereRatioParam& p : c.m_RadialCpnt) {
        EXPECT_TRUE(p.m_bOwnEnds);
        EXPECT_EQ(p.m_EndPoint, CQelCoord2D(20, 0));
        ASSERT_FALSE(p.m_Blocks.empty());
        EXPECT_TRUE(p.m_Blocks[0].IsBaseBlock());
    }
    // The ray from the boundary's start towards each point limits its
    // building: straight down for the first, slanting for the last.
    EXPECT_NEAR(c.m_RadialCpnt[0].m_Blocks[0].XMin(), 0.0, 1e-9);
    EXPECT_LT(c.m_RadialCpnt[2].m_Blocks[0].XMin(), -1.0);
}

} // namespace
