// The eye under a block on pilotis whose plan is a T, an H or a cross, on or
// a hair off the line that joins two of its inner corners, metres from any
// face. That line is a chord of the block's convex pieces, no wall: every
// form, wall mode and step gives a figure.
#include "sky/SkySanitized.hpp"
#include "sky/SkyScenes.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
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
                if (c.code == 0 && kWalls[w].mode == 2 && kSteps[k] == 1) {
                    EXPECT_NEAR(c.ratio, exact, 2e-4) << what << ", " << Where(f, w, k);
                }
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
                if (f > 0 && got[f][w][k].code == 0 && got[0][w][k].code == 0) {
                    EXPECT_NEAR(got[f][w][k].ratio, got[0][w][k].ratio, 2e-4) << what << ", " << Where(f, w, k);
                }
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
// 0.229139). The split's pieces leave no chord there; the arm's wall from
// (6, 0) to (6, 6) is seen end-on from 1e-6 m off its line, and its
// crossing with the raised piece's edges put two points 1e-6 rad apart into
// each other's edge by turns.
TEST(SkyRaisedInnerLine, ACallUnderARaisedCrossByTheLineOfItsInnerCornersReturns)
{
    ExpectEveryFigure(Raised({&kCross, 3.5, 15, 5.999999, 7}), "cross");
}

// A raised T, H or cross of random sizes, turned and placed anywhere, with
// bottom 1.7 to 8 m, its lines between two inner corners that run under the
// block, and boxes around (some raised).
struct Drawn {
    Plan plan;
    std::vector<std::pair<std::pair<double, double>, std::pair<double, double>>> lines;
};

Drawn DrawnPlan(int shape, const std::function<double(double, double)>& u)
{
    Drawn d;
    if (shape == 0) {
        const double W = u(8, 30), D = u(4, 12), w = u(2, W - 2), L = u(4, 15), x0 = (W - w) / 2, x1 = (W + w) / 2;
        d.plan = {{0, L}, {x0, L}, {x0, 0}, {x1, 0}, {x1, L}, {W, L}, {W, L + D}, {0, L + D}};
        d.lines = {{{x0, L}, {x1, L}}};
    } else if (shape == 1) {
        const double a = u(3, 10), h = u(10, 30), b = u(4, 15), c = u(2, h - 6), e = u(2, h - c - 2);
        d.plan = {{0, 0},         {a, 0},     {a, c},     {a + b, c}, {a + b, 0}, {2 * a + b, 0},
                  {2 * a + b, h}, {a + b, h}, {a + b, c + e}, {a, c + e}, {a, h}, {0, h}};
        d.lines = {{{a, c}, {a, c + e}}, {{a + b, c + e}, {a + b, c}}};
    } else {
        const double w = u(2, 10), l1 = u(2, 12), l2 = u(2, 12), l3 = u(2, 12), l4 = u(2, 12);
        d.plan = {{0, -l1}, {w, -l1}, {w, 0},      {w + l2, 0}, {w + l2, w}, {w, w},
                  {w, w + l3}, {0, w + l3}, {0, w}, {-l4, w},    {-l4, 0},    {0, 0}};
        d.lines = {{{0, 0}, {w, 0}}, {{w, 0}, {w, w}}, {{w, w}, {0, w}}, {{0, w}, {0, 0}}};
    }
    return d;
}

Scene InnerLineScene(unsigned seed)
{
    std::mt19937 rng(seed);
    auto u = [&](double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng); };
    auto logU = [&](double a, double b) { return std::exp(u(std::log(a), std::log(b))); };
    const Drawn d = DrawnPlan(static_cast<int>(seed % 3), u);
    const auto [p, q] = d.lines[rng() % d.lines.size()];
    const double len = std::hypot(q.first - p.first, q.second - p.second);
    const double ux = (q.first - p.first) / len, uy = (q.second - p.second) / len;
    // Anywhere between the corners, or 1e-5 to 1e-2 m from one of them.
    const double along = rng() % 10 < 7 ? u(0, len) : rng() % 2 ? logU(1e-5, 1e-2) : len - logU(1e-5, 1e-2);
    const double off = rng() % 4 == 0 ? 0.0 : (rng() % 2 ? 1 : -1) * logU(1e-9, 1e-5);
    const double lx = p.first + along * ux - off * uy, ly = p.second + along * uy + off * ux;
    // Turned about the eye and moved, so that the eye lands at (ex, ey).
    const double turn = u(0, 2 * kPi), ex = u(-50, 50), ey = u(-50, 50), c = std::cos(turn), sn = std::sin(turn);
    auto place = [&](double x, double y) {
        return std::pair{ex + (x - lx) * c - (y - ly) * sn, ey + (x - lx) * sn + (y - ly) * c};
    };
    Plan placed;
    double reach = 0;
    for (const auto& [x, y] : d.plan) {
        placed.push_back(place(x, y));
        reach = std::max(reach, std::hypot(x - lx, y - ly));
    }
    Scene s;
    s.point = CQelCoord3D(ex, ey, 1.5);
    s.view = rng() % 2 ? 0.0 : u(-3, 3);
    const double bottom = u(1.7, 8);
    s.blocks.push_back(Prism(placed, bottom + u(3, 20), bottom));
    for (int k = static_cast<int>(rng() % 4); k > 0; --k) {
        const double a = u(0, 2 * kPi), half = u(1.5, 6), r = reach + half * 1.5 + u(1, 20), t = u(0, kPi);
        const double bx = ex + r * std::cos(a), by = ey + r * std::sin(a), bc = std::cos(t), bs = std::sin(t);
        Plan box;
        for (const auto& [x, y] : Plan{{-half, -half}, {half, -half}, {half, half}, {-half, half}})
            box.emplace_back(bx + x * bc - y * bs, by + x * bs + y * bc);
        const double under = rng() % 3 == 0 ? u(1.7, 5) : 0.0;
        s.blocks.push_back(Prism(box, under + u(3, 25), under));
    }
    return s;
}

// A longer search, run by hand (each batch a few minutes; under `timeout`,
// as a call that never returns shows only so):
//
//     for i in 0 1 2 3; do timeout 3000 build/default/tests/library_tests --gtest_also_run_disabled_tests
//       --gtest_filter="Batches/SkyRaisedInnerLineSweep.DISABLED_EveryFigureHolds/$i" > inner-$i.log & done
class SkyRaisedInnerLineSweep : public testing::TestWithParam<int> {};

TEST_P(SkyRaisedInnerLineSweep, DISABLED_EveryFigureHolds)
{
    for (unsigned seed = 1 + 50 * static_cast<unsigned>(GetParam()), end = seed + 50; seed < end; ++seed) {
        const Scene s = InnerLineScene(seed);
        std::fprintf(stderr, "seed %u\n", seed);
        ExpectEveryFigure(s, "seed " + std::to_string(seed));
        if (HasFailure()) std::fprintf(stderr, "%s", SceneText(s).c_str());
    }
}

INSTANTIATE_TEST_SUITE_P(Batches, SkyRaisedInnerLineSweep, testing::Range(0, 4));

} // namespace
