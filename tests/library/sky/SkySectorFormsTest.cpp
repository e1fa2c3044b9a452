// The per-sector forms of the sky factor on scenes where two covered
// regions meet at a point or along a line of a sector, or a line ends next
// to a sector's corner: each computes, and agrees with the one pass and with
// an independent figure.
#include "blocks/BlockFixtures.hpp"
#include "library/blocks/QelBlockCubeArray.hpp"
#include "library/sky/DividTriangle.hpp"
#include "library/sky/SphereBlkDataNew.hpp"
#include "library/sky/SphereRatioBlock.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace {

const double kPi = std::acos(-1.0);

enum Form { OnePass, Triangles, BoundaryLines };

struct Outcome {
    int code = 0;
    double ratio = -1;
};

Outcome Compute(const CQelBlockCubeArray& scene, double view, Form form, int step, int wallMode = 2)
{
    CSphereRatioBlock result;
    result.m_AngleStep = step;
    result.m_WallMode = wallMode;
    result.m_bFunShape = form == BoundaryLines;
    CQelBlockCubeArray blocks = scene;
    Outcome out;
    out.code =
        result.CalcSphereRatio(nullptr, view, false, blocks, CQelCoord3D(0, 0, 1.5), &out.ratio, form != OnePass, nullptr);
    return out;
}

CQelBlockCube Box(double x0, double y0, double x1, double y1, double top, double bottom = 0)
{
    return blockfix::Block({{x0, y0, top, bottom}, {x1, y0, top, bottom}, {x1, y1, top, bottom}, {x0, y1, top, bottom}});
}

struct Case {
    std::string name;
    CQelBlockCubeArray blocks;
    double view;
    std::vector<int> steps;
    int wallMode = 2;
};

// Every form computes at every step, and the per-sector forms give the one
// pass's figure; with the outlines expanded afterwards (wall modes 0 and 1)
// the one pass expands other outlines, and only the per-sector forms agree.
void ExpectAllFormsAgree(const Case& c, double tolerance)
{
    const bool expanded = c.wallMode == 0 || c.wallMode == 1;
    for (int step : c.steps) {
        const Outcome one = Compute(c.blocks, c.view, OnePass, step, c.wallMode);
        ASSERT_EQ(one.code, 0) << c.name << " step " << step;
        const Outcome tri = Compute(c.blocks, c.view, Triangles, step, c.wallMode);
        const Outcome lines = Compute(c.blocks, c.view, BoundaryLines, step, c.wallMode);
        EXPECT_EQ(tri.code, 0) << c.name << ", by triangles, step " << step;
        EXPECT_EQ(lines.code, 0) << c.name << ", boundary lines, step " << step;
        EXPECT_NEAR(lines.ratio, tri.ratio, expanded ? 1e-6 : tolerance) << c.name << ", step " << step;
        if (!expanded) {
            EXPECT_NEAR(tri.ratio, one.ratio, tolerance) << c.name << ", step " << step;
        }
        EXPECT_GE(tri.ratio, 0) << c.name << ", step " << step;
        EXPECT_LE(tri.ratio, 1) << c.name << ", step " << step;
    }
}

// A line of the boundary-line form that ends 1.3e-5 rad from the corner of
// its sector (the back block's corner lies 7.6e-4 degrees past the
// view direction) once took the corner with it, and the sky above was lost.
TEST(SkySectorForms, ALineEndingNextToASectorCornerKeepsTheSkyAbove)
{
    CQelBlockCubeArray blocks;
    blocks.push_back(Box(17, -10, 22, 10, 13, 5.3));
    blocks.push_back(Box(30, -0.0004, 35, 8, 9));
    const double reference = 0.953813; // Monte Carlo, 2e6 directions
    for (int step : {1, 5, 10}) {
        const Outcome tri = Compute(blocks, 0, Triangles, step);
        const Outcome lines = Compute(blocks, 0, BoundaryLines, step);
        ASSERT_EQ(lines.code, 0) << "step " << step;
        EXPECT_NEAR(lines.ratio, tri.ratio, 1e-6) << "step " << step;
        EXPECT_NEAR(lines.ratio, reference, step == 1 ? 1e-5 : 1e-4) << "step " << step;
    }
}

// A ground block's top corner touches a raised block's bottom corner: in
// the sector from 130 to 135 degrees the union is a figure eight through
// that point, which the triangles once covered twice over; at 6 and 10
// degrees its chains, two ending and two starting at that point, were once
// taken for branches and refused.
// A block whose top stands millimetres over the eye: its outline has next to
// no area on the chart, but the circular segments of its horizon edges
// cover what the chords of its top cut off. The sectors' pieces were
// dropped for their outlines' area alone while the one pass, whose outline
// was a hair larger, kept it (2.8e-4 of the sky apart at 10 degrees).
TEST(SkySectorForms, ATopMillimetresOverTheEyeCoversAsMuchInEveryForm)
{
    for (double over : {0.001, 0.0054, 0.02}) {
        const double top = 1.5 + over;
        CQelBlockCubeArray blocks;
        blocks.push_back(blockfix::Block({{3.26264, 9.03163, top, 0},
                                          {4.50429, 12.36642, top, 0},
                                          {0.47907, 13.86513, top, 0},
                                          {-0.76258, 10.53034, top, 0}}));
        ExpectAllFormsAgree({"top " + std::to_string(over) + " over the eye", blocks, 0.0438, {5, 10}}, 1e-6);
    }
}

TEST(SkySectorForms, OutlinesTouchingAtACornerAreCutApartBeforeTriangles)
{
    CQelBlockCubeArray blocks;
    blocks.push_back(Box(-22, 1, -19, 6, 6));
    blocks.push_back(Box(-24, -9, -22, 1, 30, 6));
    const double reference = 0.957631; // Monte Carlo, 2e6 directions
    const Outcome fine = Compute(blocks, kPi / 4, Triangles, 1);
    ASSERT_EQ(fine.code, 0);
    EXPECT_NEAR(fine.ratio, reference, 1e-5);
    ExpectAllFormsAgree({"corner to corner", blocks, kPi / 4, {1, 5, 6, 10}}, 1e-6);
}

// Valid scenes once refused with code 5.
TEST(SkySectorForms, ScenesWhereCoveredRegionsMeetCompute)
{
    std::vector<Case> cases;
    {
        // The plans share a corner: the two covered outlines touch along
        // one azimuth, and the sky between them is one outline passing a
        // line twice.
        Case c{"plans sharing a corner", {}, -3 * kPi / 4, {1, 5, 10}};
        c.blocks.push_back(Box(-16, -15, -15, -9, 5));
        c.blocks.push_back(Box(-21, -9, -16, -6, 20, 4));
        cases.push_back(c);
    }
    {
        // The raised block's underside and the ground block's top meet on
        // a sector edge.
        Case c{"pinched on a sector edge", {}, 0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}};
        c.blocks.push_back(Box(-26, -6, -16, 6, 17, 6));
        c.blocks.push_back(Box(-8, -3, -2, -2, 3));
        cases.push_back(c);
    }
    {
        // A U whose sloped top crosses the eye's height: at 10 degrees a
        // long horizon chord cuts the low edge above it on the chart.
        Case c{"sloped U", {}, -1.9262, {1, 5, 10}};
        c.blocks.push_back(blockfix::Block({{19.5755, 8.0033, 1.8899},
                                            {16.2574, 13.3147, 0.3421},
                                            {11.3554, 10.2523, 1.2409},
                                            {12.1849, 8.9245, 1.6278},
                                            {15.8614, 11.2212, 0.9537},
                                            {17.5205, 8.5656, 1.7277},
                                            {13.8440, 6.2688, 2.4018},
                                            {14.6735, 4.9409, 2.7887}}));
        cases.push_back(c);
    }
    {
        // From a random grid of boxes on whole metres, looking back.
        Case c{"grid of boxes", {}, -kPi, {1, 5, 10}};
        c.blocks.push_back(Box(6, -25, 14, -15, 9));
        c.blocks.push_back(Box(6, -13, 14, -8, 33, 8));
        c.blocks.push_back(Box(-23, -41, -17, -39, 16));
        c.blocks.push_back(blockfix::Block({{-23, -13, 9}, {-18, -13, 9.8428178074166137}, {-18, -8, 9.8428178074166137}, {-23, -8, 9}}));
        c.blocks.push_back(Box(27, -2, 33, 2, 26));
        c.blocks.push_back(Box(36, 6, 44, 14, 14, 4));
        c.blocks.push_back(blockfix::Block({{29, -42, 20}, {31, -42, 23.636579143493559}, {31, -38, 23.636579143493559}, {29, -38, 20}}));
        c.blocks.push_back(Box(39, 38, 42, 42, 25));
        cases.push_back(c);
    }
    {
        // Low sloped roofs around the eye, some below its height, in wall
        // mode 0 (each top expanded).
        Case c{"low sloped roofs", {}, 1.4696582035440162, {1, 5, 10}, 0};
        auto roof = [](double x0, double y0, double x1, double y1, double low, double high) {
            return blockfix::Block({{x0, y0, low}, {x1, y0, high}, {x1, y1, high}, {x0, y1, low}});
        };
        c.blocks.push_back(roof(26.70116393256416, -34.157873784218005, 33.298836067435836, -25.842126215781999,
                                1.4046102740600452, 4.2819370517060449));
        c.blocks.push_back(roof(-43.178483322116804, -33.797568340595383, -36.821516677883196, -26.202431659404617,
                                2.3965550961656596, 4.8869020437840947));
        c.blocks.push_back(roof(5.8149722967210113, -34.211802007139269, 14.185027703278989, -25.788197992860731,
                                3.2705010343827743, 5.3350636582446329));
        c.blocks.push_back(roof(-43.675305995773613, -12.24080950242061, -36.324694004226387, -7.7591904975793895,
                                6.5371240494439782, 10.125164777846937));
        c.blocks.push_back(roof(15.965780660135245, -24.193107729208982, 24.034219339864755, -15.806892270791019,
                                8.1052579822457282, 10.087274309345617));
        c.blocks.push_back(roof(-13.045051059524276, -11.374777549723687, -6.9549489404757239, -8.6252224502763131,
                                2.4134506406847511, 3.6146936996408785));
        c.blocks.push_back(roof(38.893530528625917, 15.023419304175274, 41.106469471374083, 24.976580695824726,
                                6.0127990523034853, 9.4448057088211996));
        c.blocks.push_back(roof(-24.278216726463132, 16.462301954017384, -15.721783273536868, 23.537698045982616,
                                1.286016990536333, 3.0393101700321372));
        cases.push_back(c);
    }
    for (const Case& c : cases) ExpectAllFormsAgree(c, 3e-4);
}

// An outline given in the angle plane (azimuth, elevation).
CSphereRatioBlockParam AngleOutline(const std::vector<std::pair<double, double>>& angles)
{
    CSphereRatioBlockParam block;
    for (auto [azimuth, elevation] : angles) {
        CSphereCoordD2D p;
        p.m_AD = azimuth;
        p.m_AE = elevation;
        p.ConvertCoordXY();
        block.m_pt.push_back(p);
    }
    block.m_area = block.CalcArea();
    block.SetBowShape();
    return block;
}

// The sky factor one sector's outlines leave, by triangles (ratio[0]) and
// in the boundary-line form (ratio[1]); false where either refuses.
bool SectorRatios(const std::vector<CSphereRatioBlockParam>& sector, double ratio[2])
{
    for (bool boundaryLines : {false, true}) {
        CSphereRatioBlock result;
        result.m_bFunShape = boundaryLines;
        result.m_Block.assign(sector.begin(), sector.end());
        CSphereBlkDataArrayNew builder;
        if (builder.CalcSansya(-1, result.m_Block, 10, boundaryLines, false, result.m_FunShape) != 0) return false;
        result.CalcRatio(true, -1);
        ratio[boundaryLines] = result.GetRatio();
    }
    return true;
}

// One sector's two outlines, given in the angle plane: a low ground block's
// top across the whole sector, and a raised block's underside just above it
// in part of it. On the chart the top is a chord, which passes the
// underside's corner (0.1445 rad there against 0.1392): the two overlap.
// The boundary lines cut the sky piece between them in the angle plane and
// repair its crossing chords; by triangles gave the top a vertex on its
// chord at the corner's azimuth and counted the chart between the chord and
// the corner, and the overlap twice (9.1e-5 of the sky more). Both forms
// now bend the top at the corner's azimuth in the angle plane.
TEST(SkySectorForms, OutlinesOverlappingOnTheChartAreMeasuredAlike)
{
    const double a0 = 10 * kPi / 180, a1 = 20 * kPi / 180, corner = 0.292301379529202;
    const std::vector<CSphereRatioBlockParam> sector{
        AngleOutline({{a0, 0}, {a1, 0}, {a1, 0.117386593295972}, {a0, 0.123030749035096}}),
        AngleOutline({{corner, 0.588916640751508}, {corner, 0.139219393922875}, {a1, 0.13496167736558},
                 {a1, 0.637174998121467}})};
    double ratio[2] = {};
    ASSERT_TRUE(SectorRatios(sector, ratio));
    EXPECT_NEAR(ratio[0], ratio[1], 1e-12);

    // The top's vertex at the corner's azimuth lies on its edge in the
    // angle plane, under the corner (the horizon under it takes one too).
    CSphereRatioBlockParam top = sector[0], raised = sector[1];
    CSphereBlkDataArrayNew::InsertPoint1(top, raised, true);
    ASSERT_EQ(top.m_pt.size(), 6u);
    EXPECT_EQ(top.m_pt[4].m_AD, corner);
    EXPECT_NEAR(top.m_pt[4].m_AE, ElevationAngle(sector[0].m_pt[2], sector[0].m_pt[3], corner), 1e-15);
}

// A tiny outline a hair over the horizon at one end of a sector, under a
// raised block's underside: the tiny top's chord on the chart climbs past
// the underside's corner (0.0326 rad against 0.0321 at that azimuth), so
// the sky piece between them crosses itself there. The crossing repair bent
// the underside too, at the tiny top's far end, where its chord passes
// nothing (0.085 rad on the chord against 0.031 in the angle plane), and the
// boundary lines covered 7.1e-5 of the sky more than the two outlines do on
// the chart (0.0027353 against 0.0026642). An edge now bends only at an end
// its chord passes, and both forms measure the sector alike.
TEST(SkySectorForms, CrossingRepairBendsOnlyWhereTheChordPasses)
{
    const double a0 = 0, a1 = 10 * kPi / 180, corner = 0.15902126155104748, foot = 0.090692029112355257;
    const std::vector<CSphereRatioBlockParam> sector{
        AngleOutline({{foot, 0.00025012710737743919}, {foot, 0}, {a1, 0}, {a1, 0.011862841747781121}}),
        AngleOutline({{a0, 0.028499213890351208}, {corner, 0.032109973704920608}, {corner, 0.29718959695041614},
                 {a0, 0.36250893036969634}})};
    double ratio[2] = {};
    ASSERT_TRUE(SectorRatios(sector, ratio));
    EXPECT_NEAR(ratio[0], ratio[1], 1e-12);
    // The outlines' cover integrated on the chart apart from the forms: by
    // triangles bends the tiny top at the corner, 7.2e-6 under it.
    EXPECT_NEAR(1 - ratio[1], 0.0026642, 1e-5);

    // The underside's edge takes no vertex at the tiny top's far end.
    CSphereRatioBlockParam crossed;
    crossed.m_pt = {sector[0].m_pt[1], sector[0].m_pt[2], sector[0].m_pt[3], sector[1].m_pt[0], sector[1].m_pt[1]};
    crossed.CheckCross(true);
    for (const CSphereCoordD2D& p : crossed.m_pt) {
        if (p.m_AD == foot) {
            EXPECT_LT(p.m_AE, 0.01);
        }
    }
}

CSphereCoordD2D At(double x, double y)
{
    CSphereCoordD2D p;
    p.m_XY = CQelCoord2D(x, y);
    return p;
}

double TriangleSum(const CSphereTriangleDataArray& triangles)
{
    double sum = 0;
    for (const CSphereTriangleData& t : triangles) {
        double base = 0, height = 0, area = 0;
        t.GetTriangleData(-1, &base, &height, &area);
        sum += area;
    }
    return sum;
}

CSphereRatioBlockParam Outline(const std::vector<std::pair<double, double>>& points)
{
    CSphereRatioBlockParam block;
    for (auto [x, y] : points) block.m_pt.push_back(At(x, y));
    block.m_area = block.CalcArea();
    return block;
}

TEST(SkySectorForms, TheTrianglesOfEachOutlineSumToItsArea)
{
    // Two squares of the chart joined at one corner, given as one outline.
    std::vector<CSphereRatioBlockParam> blocks{
        Outline({{0.1, 0.1}, {0.3, 0.1}, {0.3, 0.3}, {0.5, 0.3}, {0.5, 0.5}, {0.3, 0.5}, {0.3, 0.3}, {0.1, 0.3}})};
    CSphereBlkDataArrayNew builder;
    ASSERT_EQ(builder.CreateSansya(-1, blocks), 0);
    EXPECT_NEAR(TriangleSum(blocks[0].m_Triangle), 0.08, 1e-12);

    // The triangulator counts every triangle it cuts, the sliver it drops
    // from the fan included.
    CSphereRatioBlockParam square = Outline({{0.3, 0.3}, {0.4, 0.3 - 1e-7}, {0.5, 0.3}, {0.5, 0.5}, {0.3, 0.5}});
    CDividTriangle divider;
    divider.m_pPt = &square.m_pt;
    ASSERT_TRUE(divider.Do(-1));
    EXPECT_NEAR(divider.m_CutArea, 0.04 + 1e-8, 1e-11);
    EXPECT_NEAR(TriangleSum(divider.m_Triangle), 0.04, 1e-11);
}

// An outline that crosses itself has no triangles that sum to its area: it
// is refused, never summed wrong.
TEST(SkySectorForms, AnOutlineThatCrossesItselfIsRefused)
{
    const CSphereRatioBlockParam block = Outline({{0.1, 0.1}, {0.5, 0.4}, {0.5, 0.1}, {0.1, 0.2}});
    std::vector<CSphereRatioBlockParam> blocks{block};
    CSphereBlkDataArrayNew builder;
    const int code = builder.CreateSansya(-1, blocks);
    EXPECT_NE(code, 0);
    EXPECT_TRUE(blocks[0].m_Triangle.empty());
}

} // namespace
