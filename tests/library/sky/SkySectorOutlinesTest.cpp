// Both per-sector forms measure the same outlines at 5 and 10 degrees, where
// the chords of one outline pass another's vertices on the chart, or a
// widened low loop has no area on the chart but its circular segment.
#include "library/sky/SphereRatioBlock.hpp"
#include "sky/SkyScenes.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace skyscenes;

struct Case {
    const char* what;
    Scene scene;
    Walls walls;
};

Scene TwoBlocks(CQelCoord3D eye, double view, CQelBlockCube a, CQelBlockCube b)
{
    Scene s;
    s.point = eye;
    s.view = view;
    s.blocks.push_back(a);
    s.blocks.push_back(b);
    return s;
}

std::vector<Case> Cases()
{
    return {
        // A low block near the eye whose top's chords pass the underside
        // corners of a raised block far behind it: by triangles bends the
        // top at those corners' azimuths, where the two overlap on the
        // chart; the boundary lines measured both whole, 1.05e-4 more cover.
        {"a low top's chords over a raised block's underside",
         TwoBlocks(CQelCoord3D(-1.2559144023070949, -10.394257188368039, 1.5), -2.2456402247292533,
                   Prism({{3.4261698468970088, -13.687473554169964},
                          {2.506564689893632, -12.899205698328112},
                          {0.93391709250136101, -14.7338800796225},
                          {1.8535222495047381, -15.522147935464352}},
                         2.3904330269593297),
                   Prism({{20.552113220095734, -45.000694413886627},
                          {22.969604284884404, -45.921627178939126},
                          {23.344027806990383, -44.938748131209387},
                          {20.926536742201712, -44.017815366156889}},
                         16.749380664035545, 9.7867203327068975)),
         {2, false}},
        // A ground block and a raised one over it: widened in wall mode 0,
        // a low loop's apex lands on its horizon chord, and the loop's
        // horizon then takes the other outline's azimuths on the rim. By
        // triangles kept its area from before (none) and split nothing:
        // 1.1e-4 of cover lost.
        {"a widened low loop whose horizon takes other azimuths",
         TwoBlocks(CQelCoord3D(-5.4862539338082641, 18.651141151434885, 1.5), -2.0386210584122328,
                   Prism({{-8.2866078133564702, 33.175252546845201},
                          {-0.20990898656454704, 32.112827585867223},
                          {1.1901647826638024, 42.75637850445591},
                          {-6.88653404412812, 43.818803465433888}},
                         2.4852484596148741),
                   Prism({{-7.6903768448754146, 33.847297854620479},
                          {-0.43908067108918325, 32.893447993471867},
                          {0.65151428099592867, 41.184298918042302},
                          {-6.5997818927903023, 42.138148779190914}},
                         37.898945889093582, 8.9202881000482179)),
         {0, true}},
    };
}

TEST(SkySectorOutlines, BothFormsMeasureTheSameOutlines)
{
    for (const Case& c : Cases())
        for (int step : {5, 10}) {
            const Computed triangles = Compute(c.scene, Form::Triangles, step, c.walls);
            const Computed lines = Compute(c.scene, Form::BoundaryLines, step, c.walls);
            const std::string what = std::string(c.what) + ", " + Name(c.walls) + ", step " + std::to_string(step);
            ASSERT_EQ(triangles.code, 0) << what;
            ASSERT_EQ(lines.code, 0) << what;
            EXPECT_NEAR(lines.ratio, triangles.ratio, 1e-6) << what;
        }
}

} // namespace
