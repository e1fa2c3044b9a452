// A long wall a few centimetres from the eye: on the chart its top is a thin
// ellipse that turns sharply near the wall's ends, where the chords between
// whole-degree rays cut its tips off. At one degree every form still holds to
// the integration.
#include "sky/SkyScenes.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <random>
#include <string>

namespace {

using namespace skyscenes;

struct NearWall {
    const char* name;
    double off;     // the eye's distance from the long wall
    double along;   // the eye from the wall's middle, along it
    double view;
    double bottom;  // of the block; the eye stands 1.5 m up
};

// A box 70 m by 10 m, its top 2 m over the eye.
Scene Box(const NearWall& c)
{
    Scene s;
    s.point = CQelCoord3D(c.along, -c.off, 1.5);
    s.view = c.view;
    s.blocks.push_back(Prism({{-35, 0}, {35, 0}, {35, 10}, {-35, 10}}, 3.5, c.bottom));
    return s;
}

// The azimuth of the wall's far end from an eye 0.02 m off its middle.
const double kEndAzimuth = std::atan2(0.02, 35.0);

const NearWall kNearWalls[] = {
    {"0.02 m off the middle", 0.02, 0, 0, 0},
    {"0.02 m off, 2 m from an end", 0.02, 33, 0.3, 0},
    {"0.005 m off the middle", 0.005, 0, 0.3, 0},
    {"0.05 m off the middle", 0.05, 0, 0.3, 0},
    {"0.02 m off the wall's line, 0.05 m past its end", 0.02, 35.05, 0.3, 0},
    {"the far end 1e-8 rad to one side of a ray", 0.02, 0, kEndAzimuth + 1e-8, 0},
    {"the far end 1e-8 rad to the other side of a ray", 0.02, 0, kEndAzimuth - 1e-8, 0},
    {"raised 0.1 m over the eye", 0.02, 0, 0.3, 1.6},
};

// Under the sanitizers, where the sectors at one degree take seconds a
// scene, the first row only.
const std::size_t kRows = kSanitized ? 1 : std::size(kNearWalls);

TEST(SkyNearWall, EveryFormAtOneDegreeHoldsToTheIntegration)
{
    for (std::size_t row = 0; row < kRows; ++row) {
        const NearWall& c = kNearWalls[row];
        const Scene s = Box(c);
        const double exact = Integrated(s);
        for (Form f : kForms)
            for (int mode : {2, -1}) {
                const Computed got = Compute(s, f, 1, {mode, false});
                const std::string what = std::string(c.name) + ", " + Name(f) + ", wall mode " + std::to_string(mode);
                ASSERT_EQ(got.code, 0) << what;
                EXPECT_NEAR(got.ratio, exact, 2e-4) << what;
            }
    }
}

// Expanding afterwards projects plainly at one degree: mode 0 only takes
// cover away, mode 1 only adds it; and at coarser steps the ground block's
// chords still only add cover.
TEST(SkyNearWall, ExpandingAfterwardsAndCoarseStepsKeepTheirSides)
{
    for (std::size_t row = 0; row < kRows; ++row) {
        const NearWall& c = kNearWalls[row];
        const Scene s = Box(c);
        const Computed plain = Compute(s, Form::SinglePass, 1, {-1, false});
        ASSERT_EQ(plain.code, 0) << c.name;
        const double exact = Integrated(s);
        for (Form f : kForms) {
            const double slack = f == Form::SinglePass ? 1e-6 : 2e-4;
            for (int step : {1, 5, 10}) {
                const std::string what = std::string(c.name) + ", " + Name(f) + ", step " + std::to_string(step);
                const Computed lowered = Compute(s, f, step, {0, false}), raised = Compute(s, f, step, {1, false});
                ASSERT_EQ(lowered.code, 0) << what;
                ASSERT_EQ(raised.code, 0) << what;
                EXPECT_GE(lowered.ratio, plain.ratio - slack) << what;
                EXPECT_LE(raised.ratio, plain.ratio + slack) << what;
                if (step > 1 && c.bottom == 0) {
                    const Computed coarse = Compute(s, f, step);
                    ASSERT_EQ(coarse.code, 0) << what;
                    EXPECT_LE(coarse.ratio, exact + slack) << what;
                }
            }
        }
    }
}

// Boxes of any length and depth, turned, some raised or with a sloped top,
// the eye 2 mm to 5 cm from a long wall anywhere along it or past its end.
Scene RandomLongWall(unsigned seed)
{
    std::mt19937 rng(seed);
    auto u = [&rng](double lo, double hi) { return lo + (hi - lo) * std::uniform_real_distribution<double>(0, 1)(rng); };
    auto logU = [&u](double lo, double hi) { return std::exp(u(std::log(lo), std::log(hi))); };
    const double length = logU(10, 150), depth = logU(0.2, 20), off = logU(0.002, 0.05);
    const double along = u(-length / 2 - 1, length / 2 + 1), turn = u(0, 2 * kPi);
    const double top = 1.5 + logU(0.3, 30), bottom = u(0, 1) < 0.25 ? u(1.6, top - 0.1) : 0;
    const double rise = u(0, 1) < 0.25 ? u(-0.5, 0.5) * (top - std::max(bottom, 1.5)) : 0;
    std::vector<std::pair<double, double>> plan;
    for (const auto& [x, y] : {std::pair{-length / 2, 0.0}, {length / 2, 0.0}, {length / 2, depth}, {-length / 2, depth}})
        plan.push_back({(x - along) * std::cos(turn) - (y + off) * std::sin(turn),
                        (x - along) * std::sin(turn) + (y + off) * std::cos(turn)});
    Scene s;
    s.point = CQelCoord3D(0, 0, 1.5);
    s.view = u(-kPi, kPi);
    s.blocks.push_back(Prism(plan, top, bottom, rise));
    return s;
}

TEST(SkyNearWall, RandomLongWallsAtOneDegreeHoldToTheIntegration)
{
    const unsigned scenes = BatteryFull() ? 400 : kSanitized ? 0 : 6;
    for (unsigned seed = 1; seed <= scenes; ++seed) {
        const Scene s = RandomLongWall(seed);
        const double exact = Integrated(s);
        for (Form f : kForms) {
            const Computed got = Compute(s, f, 1);
            ASSERT_EQ(got.code, 0) << "seed " << seed << ", " << Name(f);
            EXPECT_NEAR(got.ratio, exact, 2e-4) << "seed " << seed << ", " << Name(f);
        }
    }
}

} // namespace
