// The eye under a block on pilotis whose plan is a T, an H or a cross, on or
// a hair off the line that joins two of its inner corners, metres from any
// face. That line is a chord of the block's convex pieces, no wall: every
// form, wall mode and step gives a figure.
#include "sky/SkySanitized.hpp"
#include "sky/SkyScenes.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace skyscenes;

using Plan = std::vector<std::pair<double, double>>;

const Plan kT = {{0, 12}, {8.5, 12}, {8.5, 0}, {16.5, 0}, {16.5, 12}, {25, 12}, {25, 20}, {0, 20}};
const Plan kH = {{0, 0}, {6, 0}, {6, 8}, {14, 8}, {14, 0}, {20, 0}, {20, 20}, {14, 20}, {14, 12}, {6, 12}, {6, 20}, {0, 20}};
const Plan kCross = {{6, 0}, {10, 0}, {10, 6}, {16, 6}, {16, 10}, {10, 10}, {10, 16}, {6, 16}, {6, 10}, {0, 10}, {0, 6}, {6, 6}};

const Walls kWalls[] = {{-1, false}, {0, false}, {1, false}, {0, true}, {1, true}, {2, false}};
const int kSteps[] = {1, 5, 10};

struct Figures {
    Computed at[std::size(kForms)][std::size(kWalls)][std::size(kSteps)];
};

std::string Where(std::size_t f, std::size_t w, std::size_t k)
{
    return Name(kForms[f]) + ", " + Name(kWalls[w]) + ", step " + std::to_string(kSteps[k]);
}

// Every figure of a scene with the eye metres from any face: code 0; plainly
// at 1 degree within 2e-4 of the integration; expanding afterwards within
// 2e-4 of the one pass and on its mode's side of the plain figure at 1
// degree; plainly at 5 and 10 degrees the per-sector forms within 2e-4 of
// the one pass; widened while projecting on its mode's side of the plain
// figure at its step.
void ExpectEveryFigure(const Scene& s, const std::string& what)
{
    const double exact = Integrated(s);
    Figures all;
    for (std::size_t f = 0; f < std::size(kForms); ++f)
        for (std::size_t w = 0; w < std::size(kWalls); ++w)
            for (std::size_t k = 0; k < std::size(kSteps); ++k) {
                const Computed c = all.at[f][w][k] = Compute(s, kForms[f], kSteps[k], kWalls[w]);
                EXPECT_EQ(c.code, 0) << what << ", " << Where(f, w, k);
                if (c.code == 0 && kWalls[w].mode == 2 && kSteps[k] == 1)
                    EXPECT_NEAR(c.ratio, exact, 2e-4) << what << ", " << Where(f, w, k);
            }
    const auto& got = all.at;
    const Computed& plain = got[0][0][0];
    auto slack = [](std::size_t f) { return f == 0 ? 1e-6 : 2e-4; };
    for (std::size_t f = 0; f < std::size(kForms); ++f)
        for (std::size_t k = 0; k < std::size(kSteps); ++k) {
            for (std::size_t w : {1, 2}) {
                const Computed &c = got[f][w][k], &once = got[0][w][k];
                if (c.code != 0 || once.code != 0 || plain.code != 0) continue;
                EXPECT_NEAR(c.ratio, once.ratio, 2e-4) << what << ", " << Where(f, w, k);
                const double gain = kWalls[w].mode == 0 ? c.ratio - plain.ratio : plain.ratio - c.ratio;
                EXPECT_GE(gain, -slack(f)) << what << ", " << Where(f, w, k) << " against " << plain.ratio;
            }
            if (k == 0) continue;
            for (std::size_t w : {0, 5})
                if (f > 0 && got[f][w][k].code == 0 && got[0][w][k].code == 0)
                    EXPECT_NEAR(got[f][w][k].ratio, got[0][w][k].ratio, 2e-4) << what << ", " << Where(f, w, k);
            for (std::size_t w : {3, 4}) {
                const Computed &c = got[f][w][k], &plainly = got[f][5][k];
                if (c.code != 0 || plainly.code != 0) continue;
                const double gain = kWalls[w].mode == 0 ? c.ratio - plainly.ratio : plainly.ratio - c.ratio;
                EXPECT_GE(gain, -slack(f)) << what << ", " << Where(f, w, k) << " against " << plainly.ratio;
            }
        }
}

struct OnTheLine {
    const Plan* plan;
    double bottom, top, x, y;
};

Scene Raised(const OnTheLine& c)
{
    Scene s;
    s.point = CQelCoord3D(c.x, c.y, 1.5);
    s.blocks.push_back(Prism(*c.plan, c.top, c.bottom));
    return s;
}

// Under a raised T 1e-9 m off the line of its inner corners (8.5, 12) and
// (16.5, 12), 2.5 m under its underside: the convex split's chord there
// passed the eye within the blocks' point tolerance, the piece holding it
// was scaled about the eye by 1e7 to put that chord 1e-2 away, and one pass
// (every wall mode and step) and the per-sector forms expanding afterwards
// at 5 and 10 degrees refused with code 4 (plain at 1 degree 0.106130 before,
// exact 0.106087). So did eyes up to 2e-6 m off it anywhere between the
// corners, and under an H and a cross.
TEST(SkyRaisedInnerLine, EveryFigureUnderARaisedPlanOnTheLineOfItsInnerCorners)
{
    std::vector<OnTheLine> cases{
        {&kT, 4, 12, 12.5, 12.000000001},
        {&kT, 4, 12, 9.3, 11.999999},
        {&kT, 4, 12, 16.1, 12.000002},
        {&kT, 4, 12, 12.5, 12},
        {&kH, 3, 10, 6.00000001, 10},
        {&kH, 3, 10, 5.9999995, 9.2},
        {&kCross, 3.5, 15, 6.000001, 8.3},
        {&kCross, 3.5, 15, 9.3, 9.99999999},
    };
    if (kSanitized) cases.resize(1);
    for (const OnTheLine& c : cases)
        ExpectEveryFigure(Raised(c), "eye (" + std::to_string(c.x) + ", " + std::to_string(c.y) + ")");
}

// Under a raised cross 1e-6 m off the line of its inner corners (6, 6) and
// (6, 10), a metre from the nearest wall: the one pass, plainly at 1 and 5
// degrees, never returned (by triangles at 1 degree 0.229182, exact
// 0.229139).
TEST(SkyRaisedInnerLine, ACallUnderARaisedCrossByTheLineOfItsInnerCornersReturns)
{
    const Scene s = Raised({&kCross, 3.5, 15, 5.999999, 7});
    const double exact = Integrated(s);
    for (int step : {1, 5}) {
        const Computed got = Compute(s, Form::SinglePass, step, {2, false});
        ASSERT_EQ(got.code, 0) << "step " << step;
        if (step == 1) EXPECT_NEAR(got.ratio, exact, 2e-4);
    }
}

} // namespace
