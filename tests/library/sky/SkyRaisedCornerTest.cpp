// The sky factor with the eye a hair from the outline of a block raised on
// pilotis over it, whose plan is an L or a U: beside a corner, or on the
// line of an arm's end by its corner.
#include "blocks/BlockFixtures.hpp"
#include "library/blocks/QelBlockCubeArray.hpp"
#include "library/sky/SphereRatioBlock.hpp"
#include "sky/SkyReference.hpp"
#include "sky/SkySanitized.hpp"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

struct RaisedScene {
    const char* what;
    double bottom, top;
    std::vector<std::pair<double, double>> plan;
    double x, y, view; // the eye, 1.5 m up
};

CQelBlockCubeArray BlocksOf(const RaisedScene& s)
{
    std::vector<blockfix::P> points;
    for (const auto& [x, y] : s.plan) points.push_back({x, y, s.top, s.bottom});
    CQelBlockCubeArray blocks;
    blocks.push_back(blockfix::BlockOf(points));
    return blocks;
}

double Figure(const RaisedScene& s, int form, int step, int wallMode)
{
    CQelBlockCubeArray blocks = BlocksOf(s);
    CSphereRatioBlock result;
    result.m_AngleStep = step;
    result.m_WallMode = wallMode;
    result.m_bFunShape = form == 2;
    double ratio = -1;
    const int code =
        result.CalcSphereRatio(nullptr, s.view, false, blocks, CQelCoord3D(s.x, s.y, 1.5), &ratio, form != 0, nullptr);
    EXPECT_EQ(code, 0) << s.what << " form " << form << " step " << step << " wall mode " << wallMode;
    return ratio;
}

const char* const kForms[] = {"one pass", "by triangles", "boundary lines"};

// The eye 0.1 mm from the corner of a raised L, 3e-5 m outside its wall:
// a sector's piece of the block had its cut points on that wall within the
// outline tolerance of each other, and its convex split, taking it for an
// outline that meets itself, merged them. The per-sector forms gave
// 0.764592 and 0.774037 at 5 and 10 degrees, the one pass 0.759387 and
// 0.760124 (exact 0.759122).
TEST(SkyRaisedCorner, PerSectorFormsMeasureWhatTheOnePassDoesByARaisedCorner)
{
    const std::vector<RaisedScene> scenes{
        {"L, eye 0.1 mm off its corner", 4, 12, {{0, 0}, {20, 0}, {20, 6}, {8, 6}, {8, 14}, {0, 14}}, -3e-5, 13.9999,
         0.3},
        {"L, eye 0.1 mm off its corner, view 0", 4, 12, {{0, 0}, {20, 0}, {20, 6}, {8, 6}, {8, 14}, {0, 14}}, -3e-5,
         13.9999, 0},
    };
    for (const RaisedScene& s : scenes)
        for (const int wallMode : {2, -1})
            for (const int step : {5, 10}) {
                const double onePass = Figure(s, 0, step, wallMode);
                for (const int form : {1, 2})
                    EXPECT_NEAR(Figure(s, form, step, wallMode), onePass, 2e-4)
                        << s.what << ", " << kForms[form] << " step " << step << " wall mode " << wallMode;
            }
}

// The eye on the line of a raised arm's end 0.1 mm from its outer corner,
// or on a raised L's wall 1 mm from its outer corner: left beside the
// corner, every form at 1 degree stood 4.7e-4 (the U) and 1.8e-4 (the L)
// under the integration.
TEST(SkyRaisedCorner, PlainAtOneDegreeHoldsToTheIntegrationByARaisedOuterCorner)
{
    const std::vector<RaisedScene> scenes{
        {"U, eye on an arm's end", 4, 12,
         {{0, 0}, {20, 0}, {20, 14}, {15, 14}, {15, 6}, {5, 6}, {5, 14}, {0, 14}}, 15.0001, 14, 0},
        {"L, eye on its end wall", 5.75, 14.2, {{0, 0}, {12, 0}, {12, 5}, {4, 5}, {4, 10}, {0, 10}}, 3.999, 10, 0},
        {"L, eye on its end wall, view 1.5", 5.75, 14.2, {{0, 0}, {12, 0}, {12, 5}, {4, 5}, {4, 10}, {0, 10}}, 3.999,
         10, 1.5},
    };
    for (const RaisedScene& s : scenes) {
        const CQelBlockCubeArray blocks = BlocksOf(s);
        const double exact = 1 - skyref::IntegratedCovered({skyref::FromBlock(blocks.front())}, {s.x, s.y, 1.5});
        for (const int form : {0, 1, 2}) {
            if (kSanitized && form != 0) continue;
            EXPECT_NEAR(Figure(s, form, 1, 2), exact, 1e-4) << s.what << ", " << kForms[form];
        }
    }
}

// The eye off the walls of a block raised over it, 0.05 to 6 mm from a
// corner (outer or inner, outside the plan or under it), the corner's bottom
// 0.4 to 5 m above the eye; scenes of the battery of kinds (NearRaised 19,
// 38, 75 and 84) and of a sweep. A wall from that corner stays by the
// chart's centre until a hair before its far end, whose chord on the chart
// is right; but the outlines are united in the angle plane, where the
// straight line between two rays' samples met the wall behind degrees early,
// and every form gave 2.4e-4 to 4.8e-4 less sky than the integration.
struct NearCornerScene {
    const char* what;
    double view;
    // Bottom, top and plan of each block, the eye at (0, 0, 1.5).
    std::vector<std::tuple<double, double, std::vector<std::pair<double, double>>>> blocks;
};

TEST(SkyRaisedCorner, PlainAtOneDegreeHoldsToTheIntegrationOffTheWallsByARaisedCorner)
{
    const std::vector<NearCornerScene> scenes{
        {"under a raised U, 0.47 mm from its outer corner (0.655818 against 0.656067)", -0.1358,
         {{6.4982, 17.6249,
           {{12.4505462, -5.0712534}, {8.7082813, 7.7900959}, {-1.4103031, 4.8458929}, {-0.0001651, -0.0004443},
            {7.7333922, 2.2497877}, {8.6553811, -0.9188871}, {0.9218238, -3.1691192}, {2.3319618, -8.0154564}}}}},
        {"beside a raised U, 0.14 mm from its inner corner (0.223911 against 0.224171)", -1.5117,
         {{2.2534, 7.9277,
           {{4.2115401, -3.8456373}, {7.5924478, 8.6997317}, {-7.5533815, 12.7814492}, {-8.2343933, 10.2544521},
            {2.0187835, 7.4912775}, {-0.0001008, -0.0000974}, {-10.2532775, 2.7630772}, {-10.9342893, 0.2360801}}}}},
        {"under a raised U, 5.8 mm from its outer corner, a tower behind (0.744466 against 0.744911)", -2.8822,
         {{3.6889, 14.1226,
           {{-2.7613792, -13.8544272}, {13.2627462, -17.0481693}, {16.0229095, -3.1994610}, {12.3088819, -2.4592242},
            {10.5126267, -11.4716670}, {1.9165565, -9.7583984}, {3.7128116, -0.7459556}, {-0.0012160, -0.0057189}}},
          {0, 25.3679,
           {{-8.2956764, -25.9904911}, {1.9491288, -29.2173818}, {2.5585745, -27.2824998}, {-7.6862307, -24.0556091}}}}},
        {"under a raised L, 0.31 mm from its outer corner (0.751662 against 0.751903)", 2.5547,
         {{3.6645, 7.6167,
           {{-6.5527964, 19.5934318}, {-4.8400538, -0.4140935}, {0.0001790, 0.0002543}, {-0.8166231, 9.5417865},
            {4.2853291, 9.9785387}, {3.3893886, 20.4445317}}}}},
        {"under a raised U, 0.05 mm from its outer corner, 0.43 m below it (0.721572 against 0.722049)", -2.2763,
         {{1.9326, 5.0422,
           {{4.8360273, 14.0575080}, {-15.1626072, 13.8238047}, {-14.9990149, -0.1752395}, {-9.9993563, -0.1168137},
            {-10.0928376, 7.8826401}, {-0.0935203, 7.9994918}, {-0.0000390, 0.0000380}, {4.9996196, 0.0584638}}}}},
    };
    for (const NearCornerScene& scene : scenes) {
        CQelBlockCubeArray blocks;
        std::vector<skyref::Prism> prisms;
        for (const auto& [bottom, top, plan] : scene.blocks) {
            std::vector<blockfix::P> points;
            for (const auto& [x, y] : plan) points.push_back({x, y, top, bottom});
            blocks.push_back(blockfix::BlockOf(points));
            prisms.push_back(skyref::FromBlock(blocks.back()));
        }
        const double exact = 1 - skyref::IntegratedCovered(prisms, {0, 0, 1.5});
        for (const int form : {0, 1, 2}) {
            if (kSanitized && form != 0) continue;
            CQelBlockCubeArray given = blocks;
            CSphereRatioBlock result;
            result.m_AngleStep = 1;
            result.m_WallMode = 2;
            result.m_bFunShape = form == 2;
            double ratio = -1;
            ASSERT_EQ(result.CalcSphereRatio(nullptr, scene.view, false, given, CQelCoord3D(0, 0, 1.5), &ratio,
                                             form != 0, nullptr),
                      0)
                << scene.what << ", " << kForms[form];
            EXPECT_NEAR(ratio, exact, 1e-4) << scene.what << ", " << kForms[form];
        }
    }
}

} // namespace
