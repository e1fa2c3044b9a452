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

} // namespace
