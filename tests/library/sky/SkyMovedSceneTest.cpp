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

// A block raised over the eye's height in survey coordinates, the eye
// `gap` m outside one of its long walls (0.106 m as drawn).
Scene RaisedBlockBeside(double gap)
{
    const std::vector<std::pair<double, double>> plan{{10003.55495125844, 9994.490359253465},
                                                      {10003.566122828883, 10005.971766330715},
                                                      {9998.034340484388, 10005.977148832679},
                                                      {9998.023168913947, 9994.495741755429}};
    const double ex = 9997.922893681549, ey = 10000.362887701882;
    // Out along the normal of the wall from the third vertex to the fourth.
    const auto [x2, y2] = plan[2];
    const auto [x3, y3] = plan[3];
    const double len = std::hypot(x3 - x2, y3 - y2), nx = (y3 - y2) / len, ny = -(x3 - x2) / len;
    const double out = gap == 0.106 ? 0 : gap - ((ex - x2) * nx + (ey - y2) * ny);
    Scene s;
    s.blocks.push_back(Prism(plan, 6, 4.572401825342804));
    s.point = CQelCoord3D(ex + out * nx, ey + out * ny, 1.5);
    s.view = 2.878076511097497;
    return s;
}

TEST(SkyMovedScene, RaisedBlockBesideTheEyeGivesTheSameFigureAnywhere)
{
    const std::pair<double, double> offsets[] = {{0, 0}, {30000, -30000}, {100000, 50000}, {-300000, 300000}};
    const Walls walls[] = {{0, true}, {1, true}, {2, false}};
    for (double gap : {0.106, 0.3, 1.0}) {
        const Scene drawn = RaisedBlockBeside(gap);
        const Scene home = Moved(drawn, -10000, -10000);
        for (Form form : kForms)
            for (Walls w : walls)
                for (int step : {1, 5, 10}) {
                    if (kSanitized && form != Form::SinglePass && step == 1) continue;
                    const Computed at = Compute(home, form, step, w);
                    const std::string what = Name(form) + ", " + Name(w) + ", step " + std::to_string(step)
                        + ", the eye " + std::to_string(gap) + " m off";
                    EXPECT_EQ(at.code, 0) << what;
                    for (const auto& [dx, dy] : offsets) {
                        const Computed moved = Compute(Moved(drawn, dx, dy), form, step, w);
                        EXPECT_EQ(moved.code, at.code) << what << ", moved by " << dx << ", " << dy;
                        EXPECT_NEAR(moved.ratio, at.ratio, 1e-7) << what << ", moved by " << dx << ", " << dy;
                    }
                }
    }
}

// A raised L-like block beside a ground block: their walls run along one
// chord seen from the eye, walked each way, and the rounding between the
// two, whose sign flips with where the scene sits, was taken for crossings
// that bent the chords (widened while projecting, 0.61028168 in place,
// 0.61033684 moved by (250, -175)).
TEST(SkyMovedScene, WallsAlongOneChordGiveTheSameFigureAnywhere)
{
    Scene s;
    s.blocks.push_back(
        Prism({{-1.35, -9.25}, {9.02, -5.66}, {12.52, 3.14}, {1.42, -1.95}, {-1.05, 5.17}, {-5.27, 2.09}}, 7.3, 3.8));
    s.blocks.push_back(Prism({{-0.04, 1.71}, {5.8, 3.1}, {4.41, 8.94}, {-1.43, 7.55}}, 13.8));
    s.point = CQelCoord3D(9.941, -4.347, 1.5);
    s.view = -2.21;
    struct Case {
        Walls walls;
        int step;
        double dx, dy;
    };
    const Case cases[] = {{{0, true}, 10, 250, -175}, {{0, true}, 5, 40, -28}, {{1, true}, 10, 130, -91}};
    for (const Case& c : cases) {
        const std::string what = Name(c.walls) + ", step " + std::to_string(c.step);
        const Computed at = Compute(s, Form::Triangles, c.step, c.walls);
        const Computed moved = Compute(Moved(s, c.dx, c.dy), Form::Triangles, c.step, c.walls);
        ASSERT_EQ(at.code, 0) << what;
        EXPECT_EQ(moved.code, 0) << what;
        EXPECT_NEAR(moved.ratio, at.ratio, 1e-7) << what << ", moved by " << c.dx << ", " << c.dy;
    }
}

} // namespace
