// Outlines that touch themselves without crossing (a courtyard joined by a
// slit, repeated or nearly repeated vertices, a vertex on another edge,
// corners that touch, spikes of no width), as drawn by hand: a check gives
// the same conforming building, check points and planned building as with
// the same region drawn as simple outlines.
#include "blocks/BlockFixtures.hpp"
#include "library/core/QelAssert.hpp"
#include "library/slantline/SyasenCheck.hpp"
#include "library/slantline/SyasenCheckBlockParam.hpp"

#include "SlantFixtures.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using blockfix::Ring;
using blockfix::Rings;
using blockfix::Shift;
using blockfix::Variants;

CQelBlockCubeArray Blocks(const Rings& rings, Shift at, double top)
{
    CQelBlockCubeArray list;
    for (const Ring& r : rings) list.push_back(blockfix::FlatAt(r, at, top));
    return list;
}

double AreaOf(const CQelBlockCubeArray& list, bool plan)
{
    double sum = 0.0;
    for (const CQelBlockCube& b : list)
        if (plan ? b.IsPlanBlock() : !b.IsPlanBlock()) sum += b.CalcArea();
    return sum;
}

struct Result {
    double base = 0.0, plan = 0.0, site = 0.0;
    std::vector<CQelCoord3D> points;
};

enum Kinds { kRunOn, kHalfCut, kVerticalCut };

// The check of the first edge of the site 60 x 40, its line 16 away at a
// pitch of 4, the shape the design and the check's source blocks; a site
// block of that shape in the setback check (height 0).
Result Compute(const Rings& rings, Shift at, Kinds kinds, bool asSite)
{
    CSyasenCheck site;
    site.m_LineCondExArea
        = slanttest::Outline({{at.x, at.y}, {60 + at.x, at.y}, {60 + at.x, 40 + at.y}, {at.x, 40 + at.y}});
    CSyasenCheckBlockParam c;
    c.m_EdgeNo = 0;
    c.m_BegPoint = {at.x, at.y};
    c.m_EndPoint = {60 + at.x, at.y};
    c.m_Length = 60;
    c.m_CpntDistance = 16;
    c.m_CpntPitch = 4;
    c.m_RangeEnd = -1;
    CSyasenCheckCalcKind& k = c.m_CalcKind;
    k.m_BegBlockType = k.m_EndBlockType = kinds == kRunOn ? 1 : 0;
    k.m_BegCpntType = k.m_EndCpntType = kinds == kRunOn ? 0 : 1;
    k.m_BegCutType = k.m_EndCutType = kinds == kRunOn ? 0 : kinds == kHalfCut ? 1 : 2;
    CQelBlockCubeArray design = Blocks(rings, at, 12);
    Result r;
    if (asSite) {
        // The design over the site blocks does not count.
        site.m_LineCondExArea[0].m_OptionValue = 0;
        c.m_SrcBlock = Blocks({{{5, 2}, {55, 2}, {55, 30}, {5, 30}}}, at, 12);
        c.m_SiteBlock = Blocks(rings, at, 0);
        design = Blocks({{{0, 0}, {60, 0}, {60, 40}, {0, 40}}}, at, 12);
    } else {
        c.m_SrcBlock = design;
    }
    EXPECT_TRUE(c.CreateBlock1(&site, 0, true));
    r.base = AreaOf(c.m_Block, false);
    for (const CSphereRatioParam& p : c.m_BasicCpnt) r.points.push_back(p.GetPoint());
    c.CreatePlanBlock(site.m_LineCondExArea, design, 1, 0.0, {});
    r.plan = AreaOf(c.m_Block, true);
    return r;
}

void ExpectSame(const Result& got, const Result& want)
{
    EXPECT_NEAR(got.base, want.base, 1e-6);
    EXPECT_NEAR(got.plan, want.plan, 1e-6);
    ASSERT_EQ(got.points.size(), want.points.size());
    for (std::size_t i = 0; i < got.points.size(); ++i) {
        EXPECT_NEAR(got.points[i].m_x, want.points[i].m_x, 1e-6);
        EXPECT_NEAR(got.points[i].m_y, want.points[i].m_y, 1e-6);
    }
}

const Ring kRect = {{10, 5}, {30, 5}, {30, 20}, {10, 20}};
// The courtyard 15..25 x 9..16 in the rectangle 10..30 x 5..20 as four bars.
const Rings kBars = {{{10, 5}, {30, 5}, {30, 9}, {10, 9}}, {{10, 16}, {30, 16}, {30, 20}, {10, 20}},
    {{10, 9}, {15, 9}, {15, 16}, {10, 16}}, {{25, 9}, {30, 9}, {30, 16}, {25, 16}}};
const Ring kL = {{10, 5}, {30, 5}, {30, 10}, {20, 10}, {20, 20}, {10, 20}};
// A U with a triangle in its bay touching the bay's three sides, walked
// as one outline, and the two drawn apart.
const Ring kBayTriangle = {{20, 10}, {15, 10}, {20, 14}, {10, 12}, {15, 10}, {10, 10}, {10, 20}, {0, 20}, {0, 0},
    {30, 0}, {30, 20}, {20, 20}};
const Rings kUAndTriangle = {
    {{0, 0}, {30, 0}, {30, 20}, {20, 20}, {20, 10}, {10, 10}, {10, 20}, {0, 20}}, {{15, 10}, {20, 14}, {10, 12}}};

TEST(TouchingOutline, TakenAsTheSameRegionDrawnSimply)
{
    qel::ScopedThrowingAsserts asserts;
    const struct {
        const char* name;
        Ring touching;
        Rings simple;
        Kinds kinds;
        double area; // of the conforming building
    } cases[] = {
        {"courtyard, slit from the boundary side",
            {{10, 5}, {20, 5}, {20, 9}, {15, 9}, {15, 16}, {25, 16}, {25, 9}, {20, 9}, {20, 5}, {30, 5}, {30, 20},
                {10, 20}},
            kBars, kRunOn, 230},
        {"courtyard, slit parallel to the boundary",
            {{10, 5}, {30, 5}, {30, 20}, {10, 20}, {10, 12}, {15, 12}, {15, 16}, {25, 16}, {25, 9}, {15, 9}, {15, 12},
                {10, 12}},
            kBars, kRunOn, 230},
        {"courtyard, slit from the far side",
            {{10, 5}, {30, 5}, {30, 20}, {20, 20}, {20, 16}, {25, 16}, {25, 9}, {15, 9}, {15, 16}, {20, 16}, {20, 20},
                {10, 20}},
            kBars, kRunOn, 230},
        {"vertex on another edge",
            {{10, 5}, {30, 5}, {30, 14}, {26, 14}, {26, 9}, {14, 9}, {14, 14}, {30, 14}, {30, 20}, {10, 20}},
            {{{10, 5}, {30, 5}, {30, 14}, {26, 14}, {26, 9}, {14, 9}, {14, 14}, {10, 14}},
                {{10, 14}, {14, 14}, {26, 14}, {30, 14}, {30, 20}, {10, 20}}},
            kRunOn, 240},
        {"repeated vertex", {{10, 5}, {30, 5}, {30, 20}, {30, 20}, {10, 20}}, {kRect}, kRunOn, 300},
        {"repeated reflex vertex", {{10, 5}, {30, 5}, {30, 10}, {20, 10}, {20, 10}, {20, 20}, {10, 20}}, {kL}, kRunOn,
            200},
        {"nearly repeated vertex", {{10, 5}, {30, 5}, {30, 10}, {20, 10}, {20, 10 + 1e-7}, {20, 20}, {10, 20}}, {kL},
            kRunOn, 200},
        {"corners that touch", {{10, 5}, {20, 5}, {20, 12}, {30, 12}, {30, 20}, {20, 20}, {20, 12}, {10, 12}},
            {{{10, 5}, {20, 5}, {20, 12}, {10, 12}}, {{20, 12}, {30, 12}, {30, 20}, {20, 20}}}, kRunOn, 150},
        {"spike outwards", {{10, 5}, {30, 5}, {30, 20}, {20, 20}, {20, 25}, {20, 20}, {10, 20}}, {kRect}, kRunOn, 300},
        {"spike inwards, half cuts", {{10, 5}, {30, 5}, {30, 20}, {20, 20}, {20, 12}, {20, 20}, {10, 20}}, {kRect},
            kHalfCut, 250},
        {"courtyard, half cuts",
            {{10, 5}, {30, 5}, {30, 20}, {20, 20}, {20, 15}, {25, 15}, {25, 10}, {15, 10}, {15, 15}, {20, 15}, {20, 20},
                {10, 20}},
            {{{10, 5}, {20, 5}, {20, 10}, {15, 10}, {15, 15}, {20, 15}, {20, 20}, {10, 20}},
                {{20, 5}, {30, 5}, {30, 20}, {20, 20}, {20, 15}, {25, 15}, {25, 10}, {20, 10}}},
            kHalfCut, 200},
        {"triangle touching a bay at three points", kBayTriangle, kUAndTriangle, kRunOn, 515},
        {"triangle touching a bay at three points, half cuts", kBayTriangle, kUAndTriangle, kHalfCut, 5095.0 / 14},
        {"triangle touching a bay at three points, vertical cuts", kBayTriangle, kUAndTriangle, kVerticalCut, 515},
    };
    for (const Shift at : {Shift {0, 0}, Shift {2e5, 1e5}}) {
        for (const auto& c : cases) {
            for (bool asSite : {false, true}) {
                const Result want = Compute(c.simple, at, c.kinds, asSite);
                if (!asSite) {
                    EXPECT_NEAR(want.base, c.area, 1e-6) << c.name;
                }
                // Where the outline starts matters to a division; far away
                // and as site blocks, its two directions are enough.
                const bool all = at.x == 0 && !asSite;
                const std::vector<Ring> variants = Variants(c.touching, all);
                for (std::size_t v = 0; v < variants.size(); ++v) {
                    SCOPED_TRACE(testing::Message() << c.name << (asSite ? ", site block" : "") << ", variant " << v
                                                    << ", at " << at.x << "," << at.y);
                    Result got;
                    EXPECT_NO_THROW(got = Compute({variants[v]}, at, c.kinds, asSite));
                    ExpectSame(got, want);
                }
            }
        }
    }
}

} // namespace
