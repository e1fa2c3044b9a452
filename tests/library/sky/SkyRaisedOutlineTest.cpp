// The eye a hair off the outline of a block raised over it, in plan (outside
// it or under it), metres below its underside: no face is near, so wall
// mode 1 expanding while projecting gives a figure, on the covered side of
// the plain figure at its step.
#include "sky/SkyScenes.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using namespace skyscenes;

using Plan = std::vector<std::pair<double, double>>;

const Plan kBox = {{0, 0}, {20, 0}, {20, 12}, {0, 12}};
const Plan kL = {{0, 0}, {20, 0}, {20, 6}, {8, 6}, {8, 14}, {0, 14}};
const Plan kU = {{0, 0}, {20, 0}, {20, 14}, {15, 14}, {15, 6}, {5, 6}, {5, 14}, {0, 14}};
const Plan kT = {{0, 12}, {8.5, 12}, {8.5, 0}, {16.5, 0}, {16.5, 12}, {25, 12}, {25, 20}, {0, 20}};

struct Case {
    const Plan* plan;
    double bottom, x, y, view;
};

Scene Raised(const Case& c)
{
    Scene s;
    s.point = CQelCoord3D(c.x, c.y, 1.5);
    s.view = c.view;
    s.blocks.push_back(Prism(*c.plan, c.bottom + 8, c.bottom));
    return s;
}

// Per-sector forms, held to the plain figure of the same form and step.
constexpr double kSlack = 2e-4;

void ExpectOnTheCoveredSide(const Scene& s, int step, const std::string& what)
{
    for (Form f : {Form::Triangles, Form::BoundaryLines}) {
        const std::string where = what + ", " + Name(f) + ", step " + std::to_string(step);
        const Computed plain = Compute(s, f, step);
        const Computed got = Compute(s, f, step, {1, true});
        ASSERT_EQ(plain.code, 0) << where;
        EXPECT_EQ(got.code, 0) << where;
        if (got.code == 0) {
            EXPECT_LE(got.ratio, plain.ratio + kSlack) << where;
        }
    }
}

// The eye 0.83 mm outside the back wall of a raised T, 2.5 m under it: a
// wall of a convex piece from the inner corner metres off to the back wall
// by the eye stays near the zenith over most of its azimuths, its
// underside's middle stood above its top's straight edge in the angle plane,
// and the outline walk met a dead end (code 4 at 1 degree; 0.519431 before,
// plain 0.519469, exact 0.519445).
TEST(SkyRaisedOutline, AnEyeBelowARaisedTAHairBehindItsBackWall)
{
    const Scene s = Raised({&kT, 4, 12.5, 20.00083, 0});
    for (int step : {1, 5, 10}) ExpectOnTheCoveredSide(s, step, "T");
    const Computed got = Compute(s, Form::Triangles, 1, {1, true});
    ASSERT_EQ(got.code, 0);
    EXPECT_NEAR(got.ratio, Integrated(s), 2e-4);
}

// Eyes 0.1 to 3 mm off raised boxes, L, U and T plans, outside and under,
// which wall mode 1 expanding while projecting refused at 1 degree (codes 4
// and 6) or put above the plain figure (by up to 1.1e-3).
TEST(SkyRaisedOutline, ModeOneWhileProjectingAtOneDegreeNearARaisedOutline)
{
    const Case cases[] = {
        {&kL, 4, -3e-5, 13.9999, 0.3},                      // code 4
        {&kT, 5.5, 25.000676549, 19.980206287, 0},          // code 4
        {&kT, 5, 22.339061022, 20.000336164, 0.0787},       // code 4
        {&kL, 4, -0.000410430, 13.999869982, 0},            // code 6
        {&kL, 4.5, 19.992144214, -0.000340589, 0},          // 0.772872 against 0.771767
        {&kU, 4.25, 19.996645382, 14.000688781, 0},         // code 4
        {&kU, 5, 0.000365730, 14.000380316, 0},             // code 6
        {&kL, 3, 20.000206872, 0.000557425, -0.5674},       // code 4
        {&kBox, 3, 10, 12.0005, 0},
    };
    for (const Case& c : cases) {
        const std::string what = "eye (" + std::to_string(c.x) + ", " + std::to_string(c.y) + ")";
        ExpectOnTheCoveredSide(Raised(c), 1, what);
    }
}

// Eyes 0.1 to 1.4 mm off raised boxes, L and U plans by a corner, under or
// outside: the widened underside of the wall beside the eye ended at the far
// corner's azimuth, 5e-6 rad inside the sector's edge; the sky piece took
// the sector's corner for that end, the next line starting there met no
// piece, and the boundary lines refused wall mode 1 expanding while
// projecting (code 11) where by triangles gave 0.750879 at 1 degree
// (plain 0.750868, exact 0.750840, the box).
TEST(SkyRaisedOutline, BoundaryLinesWidenedByAWallEndingByTheSectorEdge)
{
    const Case cases[] = {
        {&kU, 2.25, 19.999729846, -0.000327899, 0},   // code 11 at 5 and 10 degrees
        {&kBox, 2.5, 19.999448674, 11.999899226, 0},  // code 11 at 1 degree
        {&kL, 2, -0.001284807, 0.000158819, 0},       // code 11 at every step
        {&kU, 2.5, 0.000147075, 13.998559789, 0},     // code 11 at 1 degree
    };
    for (const Case& c : cases) {
        const Scene s = Raised(c);
        for (int step : {1, 5, 10}) {
            const std::string what = "eye (" + std::to_string(c.x) + ", " + std::to_string(c.y) + "), step "
                                     + std::to_string(step);
            ExpectOnTheCoveredSide(s, step, what);
            const Computed lines = Compute(s, Form::BoundaryLines, step, {1, true});
            const Computed triangles = Compute(s, Form::Triangles, step, {1, true});
            ASSERT_EQ(lines.code, 0) << what;
            ASSERT_EQ(triangles.code, 0) << what;
            EXPECT_NEAR(lines.ratio, triangles.ratio, 1e-4) << what;
        }
    }
}

// The eye 0.1 mm outside the end of a raised T's bar, 2.2 mm past the
// corner over its stem: a sector's cut leaves a wall from the stem's corner
// 8.5 m off to the eye, whose bottom's chord rises off that corner past the
// stem's top within 1e-6 rad; in the angle plane the straight bottom met
// the top 0.022 rad on, and plainly the per-sector forms at 5 degrees came
// out 1.2e-3 under one pass (0.690726 against 0.691950, exact 0.691556).
TEST(SkyRaisedOutline, PerSectorFormsPlainlyByARaisedTsCornerMeasureWhatOnePassMeasures)
{
    const Case cases[] = {
        {&kT, 5, 25.000105871, 12.002159476, 2.4043},
    };
    for (const Case& c : cases) {
        const Scene s = Raised(c);
        for (int mode : {2, -1})
            for (int step : {5, 10}) {
                const std::string what = "eye (" + std::to_string(c.x) + ", " + std::to_string(c.y) + "), mode "
                                         + std::to_string(mode) + ", step " + std::to_string(step);
                const Computed one = Compute(s, Form::SinglePass, step, {mode, false});
                ASSERT_EQ(one.code, 0) << what;
                for (Form f : {Form::Triangles, Form::BoundaryLines}) {
                    const Computed got = Compute(s, f, step, {mode, false});
                    ASSERT_EQ(got.code, 0) << what << ", " << Name(f);
                    EXPECT_NEAR(got.ratio, one.ratio, 2e-4) << what << ", " << Name(f);
                }
            }
    }
}

// The eye 0.14 mm under a raised T by its inner corner, 3 m below it:
// expanding afterwards, a sky piece's edges crossed on the chart and the
// boundary lines refused wall modes 0 and 1 at 5 and 10 degrees (code 5)
// where one pass gave 0.311333 (mode 0) and 0.310860 (mode 1, 5 degrees).
TEST(SkyRaisedOutline, BoundaryLinesExpandedAfterwardsUnderARaisedTByItsInnerCorner)
{
    const Scene s = Raised({&kT, 4.5, 16.500222990530, 12.000140748323, 0});
    const Computed plain = Compute(s, Form::SinglePass, 1, {-1, false});
    ASSERT_EQ(plain.code, 0);
    for (int mode : {0, 1}) {
        for (int step : {1, 5, 10}) {
            const std::string what = "mode " + std::to_string(mode) + ", step " + std::to_string(step);
            const Computed one = Compute(s, Form::SinglePass, step, {mode, false});
            const Computed lines = Compute(s, Form::BoundaryLines, step, {mode, false});
            ASSERT_EQ(one.code, 0) << what;
            ASSERT_EQ(lines.code, 0) << what;
            EXPECT_NEAR(lines.ratio, one.ratio, 2e-4) << what;
            if (mode == 0) EXPECT_GE(lines.ratio, plain.ratio - 2e-4) << what;
            else EXPECT_LE(lines.ratio, plain.ratio + 2e-4) << what;
        }
    }
}

// A longer search, run by hand: raised boxes, L, U and T plans with bottoms
// 2 to 6 m, the eye 1e-4 to 5e-3 m off their outline, outside or under, by
// an edge's middle or a corner.
TEST(SkyRaisedOutline, DISABLED_Sweep)
{
    const Plan* plans[] = {&kBox, &kL, &kU, &kT};
    for (unsigned seed = 1; seed <= 400; ++seed) {
        std::mt19937 rng(seed);
        auto uniform = [&](double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng); };
        const Plan& p = *plans[rng() % 4];
        const double bottom = std::round((2 + 4 * uniform(0, 1)) * 4) / 4;
        const std::size_t e = rng() % p.size();
        const auto [x0, y0] = p[e];
        const auto [x1, y1] = p[(e + 1) % p.size()];
        const double len = std::hypot(x1 - x0, y1 - y0);
        double area2 = 0;
        for (std::size_t i = 0; i < p.size(); ++i)
            area2 += p[i].first * p[(i + 1) % p.size()].second - p[(i + 1) % p.size()].first * p[i].second;
        const double out = area2 > 0 ? 1 : -1, nx = out * (y1 - y0) / len, ny = -out * (x1 - x0) / len;
        const int where = static_cast<int>(rng() % 3);
        const double gap = std::pow(10.0, uniform(-4, -1.5));
        const double along = where == 0 ? uniform(0.1, 0.9) * len : where == 1 ? gap : len - gap;
        double off = std::pow(10.0, uniform(-4, -2.3));
        if (rng() % 2) off = -off;
        const double view = rng() % 2 ? 0 : uniform(-3, 3);
        const Case c{&p, bottom, x0 + (x1 - x0) / len * along + nx * off, y0 + (y1 - y0) / len * along + ny * off,
                     view};
        for (int step : {1, 5, 10}) ExpectOnTheCoveredSide(Raised(c), step, "seed " + std::to_string(seed));
    }
}

} // namespace
