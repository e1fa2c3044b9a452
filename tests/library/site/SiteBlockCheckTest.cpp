// The block checks against a site: a block must lie in the site polygon.
#include "SiteFixtures.hpp"
#include "blocks/BlockFixtures.hpp"
#include "library/blocks/QelBlockSite.hpp"

#include <gtest/gtest.h>

namespace {

using blockfix::Block;

TEST(SiteBlockCheck, TheOutlineIsTheSiteRows)
{
    const CQelHSite site = sitetest::StreetCorner();
    const std::vector<CQelCoord2D> outline = QelSiteOutline(site);
    // The five rows include the corner-cut point (20,2) as point 2. An empty site gives an empty
    // outline.
    ASSERT_EQ(outline.size(), 5u);
    EXPECT_EQ(outline[2], CQelCoord2D(20, 2));
    EXPECT_TRUE(QelSiteOutline(CQelHSite()).empty());
}

TEST(SiteBlockCheck, ABlockLeavingTheSiteIsMarked)
{
    const CQelHSite site = sitetest::Rectangle();
    const struct {
        const char* name;
        CQelBlockCube block;
        bool inside;
    } cases[] = {
        {"inside", Block({{2, 2, 3}, {8, 2, 3}, {8, 6, 3}, {2, 6, 3}}), true},
        {"vertex on the boundary", Block({{0, 0, 3}, {8, 2, 3}, {8, 6, 3}, {2, 6, 3}}), true},
        {"the whole site", Block({{0, 0, 3}, {20, 0, 3}, {20, 10, 3}, {0, 10, 3}}), true},
        {"across the road edge", Block({{2, -1, 3}, {8, -1, 3}, {8, 6, 3}, {2, 6, 3}}), false},
        {"outside", Block({{30, 2, 3}, {38, 2, 3}, {38, 6, 3}, {30, 6, 3}}), false},
    };
    // Each case is copied, so SetSyasen below changes only that copy.
    for (auto c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.block.CheckInSite(&site), c.inside);
        EXPECT_EQ(c.block.CheckInSiteSyasenBlock(&site), c.inside);
        // CheckBlock3 answers true for a block outside the site and sets ERR_OUTSIDE_SITE. A
        // vertex on the boundary still counts as inside.
        EXPECT_EQ(c.block.CheckBlock3(&site, true), !c.inside);
        EXPECT_EQ(c.block.GetErrorBits(), c.inside ? 0 : CQelBlockCube::ERR_OUTSIDE_SITE);
        // With this turned off, the check always passes and CheckBlock3(false) reports nothing.
        c.block.SetSyasen(false);
        EXPECT_TRUE(c.block.CheckInSiteSyasenBlock(&site));
        EXPECT_FALSE(c.block.CheckBlock3(&site, false)); // not looked at
    }
}

TEST(SiteBlockCheck, ACornerCutSiteCutsTheCorner)
{
    const CQelHSite site = sitetest::StreetCorner();
    // The corner (19.5, 1) lies beyond the cut edge that ends at (20,2), so the block counts as
    // outside even though x stays below 20.
    CQelBlockCube block = Block({{10, 1, 3}, {19.5, 1, 3}, {19.5, 8, 3}, {10, 8, 3}});
    EXPECT_FALSE(block.CheckInSite(&site));
    EXPECT_TRUE(block.CheckBlock3(&site, true));
    EXPECT_EQ(block.GetErrorBits(), CQelBlockCube::ERR_OUTSIDE_SITE);
}

} // namespace
