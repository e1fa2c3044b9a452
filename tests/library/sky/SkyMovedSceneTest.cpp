// The sky factor depends on nothing but where the blocks stand from the eye:
// a scene moved as a whole in plan, as survey coordinates put it tens to
// hundreds of kilometres from the origin, gives the same figure and code in
// every form, wall mode and step.
#include "sky/SkyScenes.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace skyscenes;

// A block raised over the eye's height, the eye `gap` m outside one of its
// long walls, near the origin.
Scene RaisedBlockBeside(double gap)
{
    const std::vector<std::pair<double, double>> plan{{3.55495125844, -5.509640746535},
                                                      {3.566122828883, 5.971766330715},
                                                      {-1.965659515612, 5.977148832679},
                                                      {-1.976831086053, -5.504258244571}};
    // The eye 0.106 m off the wall from the third vertex to the fourth,
    // moved out along the wall's normal to the gap asked for.
    const auto [x2, y2] = plan[2];
    const auto [x3, y3] = plan[3];
    const double len = std::hypot(x3 - x2, y3 - y2), nx = (y3 - y2) / len, ny = -(x3 - x2) / len;
    const double ex = -2.077106318451, ey = 0.362887701882;
    const double now = (ex - x2) * nx + (ey - y2) * ny;
    Scene s;
    s.blocks.push_back(Prism(plan, 6, 4.572401825342804));
    s.point = CQelCoord3D(ex + (gap - now) * nx, ey + (gap - now) * ny, 1.5);
    s.view = 2.878076511097497;
    return s;
}

const Walls kAllWalls[] = {{-1, false}, {0, false}, {1, false}, {0, true}, {1, true}, {2, false}};

TEST(SkyMovedScene, RaisedBlockBesideTheEyeGivesTheSameFigureAnywhere)
{
    const std::pair<double, double> offsets[] = {
        {10000, 10000}, {30000, -30000}, {100000, 50000}, {-300000, 300000}, {300000, 300000}};
    const int steps[] = {1, 5, 10};
    for (double gap : {0.106, 0.3, 1.0}) {
        const Scene here = RaisedBlockBeside(gap);
        for (Form form : kForms)
            for (Walls walls : kAllWalls)
                for (int step : steps) {
                    if (kSanitized && form != Form::SinglePass && step == 1) continue;
                    const Computed at = Compute(here, form, step, walls);
                    const std::string what = Name(form) + ", " + Name(walls) + ", step " + std::to_string(step)
                        + ", the eye " + std::to_string(gap) + " m off";
                    EXPECT_EQ(at.code, 0) << what;
                    for (const auto& [dx, dy] : offsets) {
                        const Computed moved = Compute(Moved(here, dx, dy), form, step, walls);
                        EXPECT_EQ(moved.code, at.code) << what << ", moved by " << dx << ", " << dy;
                        EXPECT_NEAR(moved.ratio, at.ratio, 1e-7) << what << ", moved by " << dx << ", " << dy;
                    }
                }
    }
}

} // namespace
