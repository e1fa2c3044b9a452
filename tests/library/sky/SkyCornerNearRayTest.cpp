// The sky factor of blocks whose corner lies a hair beside a sector's ray
// close to the eye: the ray cuts a sliver off the corner, far under a square
// millimetre in plan, that covers a thousandth of a radian of the sky.
#include "sky/SkyScenes.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace skyscenes;

struct CornerCase {
    std::string name;
    Scene scene;
};

// A block whose corner lies `off` m beside the ray `degrees` from the view
// and `near` m from the eye, its walls there leaving it 30 and 60 degrees
// off the ray's normal; 8 x 5 m, its top rising from 6 m at the eaves by 3 m
// (half a gable roof).
Scene HalfGable(double near, double off, double degrees)
{
    Scene s;
    s.point = CQelCoord3D(3, 4, 1.5);
    s.view = 0.7;
    const double a = s.view + degrees * kPi / 180, rx = std::cos(a), ry = std::sin(a);
    const double cx = 3 + near * rx + off * ry, cy = 4 + near * ry - off * rx;
    const double across = std::atan2(rx, -ry) + 30 * kPi / 180;
    const double ux = std::cos(across), uy = std::sin(across), vx = uy, vy = -ux;
    s.blocks.push_back(Prism({{cx, cy}, {cx + 8 * ux, cy + 8 * uy}, {cx + 8 * ux + 5 * vx, cy + 8 * uy + 5 * vy},
                              {cx + 5 * vx, cy + 5 * vy}},
                             6, 0, 3));
    return s;
}

std::vector<CornerCase> Cases()
{
    Scene tower;
    tower.point = CQelCoord3D(-1.2519638328177569, -30.708686420339394, 1.5);
    tower.view = -0.25719540176584843;
    tower.blocks.push_back(Prism({{-0.84429115426993562, -30.517004284923232},
                                  {-9.4601588239189116, 29.356647799957013},
                                  {-23.942001873655951, 27.272698700739312},
                                  {-15.326134204006975, -32.600953384140936}},
                                 32.878916249597232));
    return {{"corner 0.45 m from the eye, 6.4e-4 m beside the ray at 40 degrees", tower},
            {"half gable, corner 0.09 m from the eye, 4e-4 m beside the ray at 30 degrees", HalfGable(0.09, 4e-4, 30)}};
}

// Plainly at 1 degree every form agrees with the integration, and expanding
// afterwards wall mode 1 adds cover to that figure: the per-sector forms
// lost the sliver's cover (0.549199 against 0.548973, +6.9e-4 on the gable)
// and mode 1 stood above the plain figure by as much.
TEST(SkyCornerNearRay, TheSliverCutOffTheCornerKeepsItsCover)
{
    for (const CornerCase& c : Cases()) {
        const double reference = Integrated(c.scene);
        const Computed plain = Compute(c.scene, Form::SinglePass, 1, {-1, false});
        ASSERT_EQ(plain.code, 0) << c.name;
        for (Form f : kForms) {
            const Computed got = Compute(c.scene, f, 1, {2, false});
            EXPECT_EQ(got.code, 0) << c.name << ", " << Name(f);
            EXPECT_NEAR(got.ratio, reference, 2e-4) << c.name << ", " << Name(f);
            if (kSanitized) continue;
            const Computed covered = Compute(c.scene, f, 1, {1, false});
            EXPECT_EQ(covered.code, 0) << c.name << ", " << Name(f) << ", wall mode 1";
            EXPECT_LE(covered.ratio, plain.ratio + 2e-5) << c.name << ", " << Name(f) << ", wall mode 1";
        }
    }
}

} // namespace
