// The conforming building of a boundary: trims at its ends checked against
// an independent half-plane clip, the vertical cuts' asymmetry, radial
// limits and the edge search.
#include "blocks/BlockFixtures.hpp"
#include "library/slantline/LineCondExArea.hpp"
#include "library/slantline/SyasenCheckBlockParam.hpp"

#include "SlantFixtures.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using blockfix::Block;
using Poly = std::vector<CQelCoord2D>;

using slanttest::Outline;

// Keeps the part of a convex polygon left of a -> b (Sutherland-Hodgman).
Poly ClipLeft(const Poly& poly, CQelCoord2D a, CQelCoord2D b)
{
    auto side = [&](const CQelCoord2D& p) { return (b.m_x - a.m_x) * (p.m_y - a.m_y) - (b.m_y - a.m_y) * (p.m_x - a.m_x); };
    Poly out;
    for (std::size_t i = 0; i < poly.size(); ++i) {
        const CQelCoord2D& p = poly[i];
        const CQelCoord2D& q = poly[(i + 1) % poly.size()];
        const double sp = side(p), sq = side(q);
        if (sp >= 0) out.push_back(p);
        if ((sp > 0 && sq < 0) || (sp < 0 && sq > 0)) {
            const double t = sp / (sp - sq);
            out.emplace_back(p.m_x + t * (q.m_x - p.m_x), p.m_y + t * (q.m_y - p.m_y));
        }
    }
    return out;
}

double Area(const Poly& poly)
{
    double sum = 0;
    for (std::size_t i = 0; i < poly.size(); ++i) {
        const CQelCoord2D& p = poly[i];
        const CQelCoord2D& q = poly[(i + 1) % poly.size()];
        sum += p.m_x * q.m_y - q.m_x * p.m_y;
    }
    return sum / 2;
}

double Area(const CQelBlockCubeArray& blocks)
{
    double sum = 0;
    for (const CQelBlockCube& b : blocks) {
        Poly poly;
        for (const CQelBlockCoord& v : b.m_Coord) poly.emplace_back(v.m_x, v.m_y);
        sum += Area(poly);
    }
    return sum;
}

// Every vertex of the blocks lies in the clipped polygon's box and on the
// kept side, and the areas agree.
void ExpectClipped(const CQelBlockCubeArray& blocks, const Poly& want)
{
    EXPECT_NEAR(Area(blocks), Area(want), 1e-6);
    double xmin = 1e9, xmax = -1e9, ymin = 1e9, ymax = -1e9;
    for (const CQelCoord2D& p : want) {
        xmin = std::min(xmin, p.m_x);
        xmax = std::max(xmax, p.m_x);
        ymin = std::min(ymin, p.m_y);
        ymax = std::max(ymax, p.m_y);
    }
    for (const CQelBlockCube& b : blocks)
        for (const CQelBlockCoord& v : b.m_Coord) {
            EXPECT_GE(v.m_x, xmin - 2.5e-5);
            EXPECT_LE(v.m_x, xmax + 2.5e-5);
            EXPECT_GE(v.m_y, ymin - 2.5e-5);
            EXPECT_LE(v.m_y, ymax + 2.5e-5);
        }
}

const Poly kWide = {{-5, 2}, {25, 2}, {25, 8}, {-5, 8}};

CQelBlockCubeArray Source()
{
    CQelBlockCubeArray blocks;
    blocks.AddBlock(Block({{-5, 2, 10}, {25, 2, 10}, {25, 8, 10}, {-5, 8, 10}}));
    return blocks;
}

// The boundary (0, 0) -> (20, 0) is edge 1 of a site; the edges beside it
// run on straight.
CSyasenCheckBlockParam Check(int begBlock, int endBlock)
{
    CSyasenCheckBlockParam c;
    c.m_EdgeNo = 1;
    c.m_BegPoint = {0, 0};
    c.m_EndPoint = {20, 0};
    c.m_Length = 20;
    c.m_CalcKind.m_BegBlockType = begBlock;
    c.m_CalcKind.m_EndBlockType = endBlock;
    return c;
}

const CLineCondExArea kStraight = Outline({{-10, 0}, {0, 0}, {20, 0}, {30, 0}, {30, 20}, {-10, 20}});

TEST(ConformingBuilding, UntrimmedShapesAreMarked)
{
    for (bool plan : {false, true}) {
        const CQelBlockCubeArray result = Check(1, 1).CreateBaseBlock(kStraight, Source(), plan, nullptr);
        ASSERT_EQ(result.size(), 1u);
        EXPECT_EQ(result[0].IsPlanBlock(), plan);
        ExpectClipped(result, kWide);
    }
    CQelBlockCubeArray empty;
    empty.resize(2);
    EXPECT_TRUE(Check(0, 0).CreateBaseBlock(kStraight, empty, false, nullptr).empty());
    EXPECT_TRUE(Check(0, 0).CreateBaseBlock(kStraight, CQelBlockCubeArray(), false, nullptr).empty());
}

TEST(ConformingBuilding, LimitsAtTheEnds)
{
    const Poly boundary = ClipLeft(ClipLeft(kWide, {0, 0}, {0, -1}), {20, 0}, {20, 1});
    ExpectClipped(Check(0, 0).CreateBaseBlock(kStraight, Source(), false, nullptr), boundary);
    // A given distance of 0 is the boundary itself; 2 keeps 2 m more.
    CSyasenCheckBlockParam at = Check(3, 3);
    ExpectClipped(at.CreateBaseBlock(kStraight, Source(), false, nullptr), boundary);
    at.m_CalcKind.m_BegBlockLength = at.m_CalcKind.m_EndBlockLength = 2;
    ExpectClipped(at.CreateBaseBlock(kStraight, Source(), false, nullptr),
                  ClipLeft(ClipLeft(kWide, {-2, 0}, {-2, -1}), {22, 0}, {22, 1}));
}

TEST(ConformingBuilding, VerticalCutsOnAStraightRun)
{
    CSyasenCheckBlockParam c = Check(1, 1);
    c.m_CalcKind.m_BegCutType = 2;
    ExpectClipped(c.CreateBaseBlock(kStraight, Source(), false, nullptr), ClipLeft(kWide, {0, 0}, {0, -1}));
    c = Check(1, 1);
    c.m_CalcKind.m_EndCutType = 2;
    ExpectClipped(c.CreateBaseBlock(kStraight, Source(), false, nullptr), kWide);
}

TEST(ConformingBuilding, HalfAndExtensionCuts)
{
    // A square corner at P: the bisector out of the site keeps x >= y.
    const CLineCondExArea square = Outline({{0, 20}, {0, 0}, {20, 0}, {20, 20}});
    CSyasenCheckBlockParam c = Check(1, 1);
    c.m_CalcKind.m_BegCutType = 1;
    ExpectClipped(c.CreateBaseBlock(square, Source(), false, nullptr), ClipLeft(kWide, {1, 1}, {0, 0}));
    c = Check(1, 1);
    c.m_CalcKind.m_BegCutType = c.m_CalcKind.m_EndCutType = 3;
    CQelBlockCubeArray below;
    below.AddBlock(Block({{2, -3, 5}, {6, -3, 5}, {6, 3, 5}, {2, 3, 5}}));
    ExpectClipped(c.CreateBaseBlock(square, below, false, nullptr), {{2, 0}, {6, 0}, {6, 3}, {2, 3}});
}

TEST(ConformingBuilding, RadialLimit)
{
    CSyasenCheckBlockParam c = Check(4, 1);
    CSphereRatioParam point;
    point.SetPoint({10, -16, 0});
    point.m_bKeepSide = false;
    ExpectClipped(c.CreateBaseBlock(kStraight, Source(), false, &point), ClipLeft(kWide, {0, 0}, {10, -16}));
    // Without a check point, or with one at the ray's origin, the step is
    // left out.
    ExpectClipped(c.CreateBaseBlock(kStraight, Source(), false, nullptr), kWide);
    point.SetPoint({0, 0, 0});
    ExpectClipped(c.CreateBaseBlock(kStraight, Source(), false, &point), kWide);
    // The end ray: the part left of it goes.
    c = Check(1, 4);
    point.SetPoint({10, -16, 0});
    ExpectClipped(c.CreateBaseBlock(kStraight, Source(), false, &point), ClipLeft(kWide, {10, -16}, {20, 0}));
}

TEST(ConformingBuilding, VerticalCutsEndOnCornerCutsOnly)
{
    // No real edge to find: the walks end after one round and the cuts
    // still run.
    CLineCondExArea cuts = kStraight;
    for (CLineCondEx& e : cuts) e.COND = 0x200;
    CSyasenCheckBlockParam c = Check(1, 1);
    c.m_CalcKind.m_BegCutType = c.m_CalcKind.m_EndCutType = 2;
    const CQelBlockCubeArray result = c.CreateBaseBlock(cuts, Source(), false, nullptr);
    EXPECT_LE(Area(result), Area(kWide) + 1e-6);
}

TEST(ConformingBuilding, NoBoundaryEdgeTrimsNothing)
{
    CSyasenCheckBlockParam c = Check(0, 0);
    c.m_EdgeNo = -1;
    ExpectClipped(c.CreateBaseBlock(kStraight, Source(), false, nullptr), kWide);
    c.m_EdgeNo = 6;
    ExpectClipped(c.CreateBaseBlock(kStraight, Source(), true, nullptr), kWide);
}

TEST(ConformingBuilding, SearchSiteNo)
{
    const CSyasenCheckBlockParam c;
    int index = -7;
    EXPECT_TRUE(c.SearchSiteNo(kStraight, {20, 2e-5}, &index));
    EXPECT_EQ(index, 2);
    index = -7;
    EXPECT_FALSE(c.SearchSiteNo(kStraight, {20, 2.5e-5}, &index));
    EXPECT_EQ(index, -7);
}

} // namespace
