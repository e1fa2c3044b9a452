// The sky factor of a check point end to end, in its three forms (one pass
// by areas, by triangles per sector, by sectors in the boundary-line form):
// what must leave it unchanged on random block sets, and how it compares
// with references worked out in the test.
#include "sky/SkyScenes.hpp"
#include "sky/SphereUnionTestUtil.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace skyscenes;

// What a metamorphic relation leaves unchanged: rounding in one pass, the
// triangles' own sums per sector.
double Tolerance(Form f) { return f == Form::SinglePass ? 1e-9 : 1e-5; }

double SkyFactor(const Scene& s, Form form, int step = 10, Walls walls = {})
{
    RecordingProgress progress;
    const Computed c = Compute(s, form, step, walls, &progress);
    EXPECT_EQ(c.code, 0) << Name(form) << " step " << step << " " << Name(walls);
    return c.ratio;
}

CQelBlockCube Box(double x0, double y0, double x1, double y1, double top, double bottom = 0)
{
    return Prism({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, top, bottom);
}

// The block moved in plan by f, its heights kept.
CQelBlockCube Moved(const CQelBlockCube& b, const std::function<std::pair<double, double>(double, double)>& f)
{
    CQelBlockCube m = b;
    for (CQelBlockCoord& v : m.m_Coord) {
        const auto [x, y] = f(v.m_x, v.m_y);
        v.m_x = x;
        v.m_y = y;
    }
    if (m.CalcArea() < 0) std::reverse(m.m_Coord.begin(), m.m_Coord.end());
    m.SetMinMax();
    m.GetPlaneEquation(false);
    m.GetPlaneEquation(true);
    m.SetType();
    return m;
}

// A few turned rectangles of mixed heights around the point, apart in plan,
// every second raised above the eye, every third with a sloped top.
Scene RandomScene(unsigned seed, int count = 4, std::vector<Disc> taken = {})
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    Scene s;
    s.point = CQelCoord3D(40 * u(rng) - 20, 40 * u(rng) - 20, 1.5);
    s.view = 2 * kPi * u(rng) - kPi;
    taken.push_back({s.point.m_x, s.point.m_y, 2});
    for (int k = 0; static_cast<int>(s.blocks.size()) < count && k < 1000; ++k) {
        const double r = 3.5 + 30 * u(rng), a = 2 * kPi * u(rng), turn = kPi * u(rng);
        const double w = 2 + 6 * u(rng), d = 2 + 6 * u(rng);
        const Disc disc{s.point.m_x + r * std::cos(a), s.point.m_y + r * std::sin(a), std::hypot(w, d) / 2};
        if (!Free(taken, disc)) continue;
        taken.push_back(disc);
        std::vector<std::pair<double, double>> plan;
        for (auto [px, py] : {std::pair{-w, -d}, {w, -d}, {w, d}, {-w, d}})
            plan.emplace_back(disc.x + (px * std::cos(turn) - py * std::sin(turn)) / 2,
                              disc.y + (px * std::sin(turn) + py * std::cos(turn)) / 2);
        const bool sloped = s.blocks.size() % 3 == 2, raised = s.blocks.size() % 2 == 1;
        const double bottom = raised ? 2 + 4 * u(rng) : 0;
        s.blocks.push_back(Prism(plan, bottom + 3 + 27 * u(rng), bottom, sloped ? 1 + 4 * u(rng) : 0));
    }
    return s;
}

// About the point in plan.
std::pair<double, double> Turned(const Scene& s, double x, double y, double angle)
{
    const double dx = x - s.point.m_x, dy = y - s.point.m_y;
    return {s.point.m_x + dx * std::cos(angle) - dy * std::sin(angle),
            s.point.m_y + dx * std::sin(angle) + dy * std::cos(angle)};
}

const unsigned kSeeds[] = {1, 2, 3, 4};

// Every block of the scene moved in plan by f.
Scene MovedScene(const Scene& s, const std::function<std::pair<double, double>(double, double)>& f)
{
    Scene t = s;
    t.blocks.clear();
    for (const CQelBlockCube& b : s.blocks) t.blocks.push_back(Moved(b, f));
    return t;
}

void ExpectSameFactor(const Scene& changed, const Scene& s, unsigned seed)
{
    for (Form f : kForms)
        EXPECT_NEAR(SkyFactor(changed, f), SkyFactor(s, f), Tolerance(f)) << Name(f) << " seed " << seed;
}

TEST(SkyFactor, TurningBlocksAndViewTogetherChangesNothing)
{
    for (unsigned seed : kSeeds) {
        const Scene s = RandomScene(seed);
        const double angle = 0.7 + seed;
        Scene t = MovedScene(s, [&](double x, double y) { return Turned(s, x, y, angle); });
        t.view = s.view + angle;
        ExpectSameFactor(t, s, seed);
    }
}

TEST(SkyFactor, MirroringAboutTheViewLineChangesNothing)
{
    for (unsigned seed : kSeeds) {
        const Scene s = RandomScene(seed);
        const double c = std::cos(s.view), sn = std::sin(s.view);
        const Scene m = MovedScene(s, [&](double x, double y) {
            const double dx = x - s.point.m_x, dy = y - s.point.m_y;
            const double along = dx * c + dy * sn, across = -dx * sn + dy * c;
            return std::pair{s.point.m_x + along * c + across * sn, s.point.m_y + along * sn - across * c};
        });
        ExpectSameFactor(m, s, seed);
    }
}

TEST(SkyFactor, ABlockHiddenBehindAnotherChangesNothing)
{
    for (unsigned seed : kSeeds) {
        // A tall wide block 8 m away and a low narrow one behind it, both
        // turned to a random azimuth; the random blocks keep clear of them.
        std::mt19937 rng(seed + 100);
        const double a = std::uniform_real_distribution<double>(-kPi, kPi)(rng);
        Scene probe = RandomScene(seed, 0);
        auto place = [&](double along, double across) {
            return std::pair{probe.point.m_x + along * std::cos(a) - across * std::sin(a),
                             probe.point.m_y + along * std::sin(a) + across * std::cos(a)};
        };
        const auto fc = place(10, 0), hc = place(16, 0);
        Scene s = RandomScene(seed, 4, {{fc.first, fc.second, 6.5}, {hc.first, hc.second, 2.5}});
        auto front = Box(8, -5, 12, 5, 25);
        auto hidden = Box(15, -1.5, 17, 1.5, 8);
        s.blocks.push_back(Moved(front, [&](double x, double y) { return place(x, y); }));
        Scene h = s;
        h.blocks.push_back(Moved(hidden, [&](double x, double y) { return place(x, y); }));
        ExpectSameFactor(h, s, seed);
    }
}

TEST(SkyFactor, SplittingABlockAlongASectorBoundaryChangesNothing)
{
    for (unsigned seed : kSeeds) {
        const Scene s = RandomScene(seed);
        // The first block that a sector boundary (a multiple of 10 degrees
        // from the view) crosses well inside its azimuths.
        Scene split = s;
        split.blocks.clear();
        bool done = false;
        for (const CQelBlockCube& b : s.blocks) {
            double lo = 1e9, hi = -1e9;
            for (const CQelBlockCoord& v : b.m_Coord) {
                double az = std::atan2(v.m_y - s.point.m_y, v.m_x - s.point.m_x) - s.view;
                az = std::remainder(az, 2 * kPi) * 180 / kPi;
                lo = std::min(lo, az);
                hi = std::max(hi, az);
            }
            const double k = std::ceil((lo + 1) / 10) * 10;
            if (done || hi - lo > 180 || k > hi - 1) {
                split.blocks.push_back(b);
                continue;
            }
            const double cut = s.view + k * kPi / 180;
            CQelBlockCubeArray one, left, right;
            one.push_back(b);
            one.DivideBlock(nullptr, CQelCoord2D(s.point.m_x, s.point.m_y),
                            CQelCoord2D(s.point.m_x + std::cos(cut), s.point.m_y + std::sin(cut)), left, right);
            ASSERT_EQ(left.size(), 1u);
            ASSERT_EQ(right.size(), 1u);
            split.blocks.push_back(left[0]);
            split.blocks.push_back(right[0]);
            done = true;
        }
        ASSERT_TRUE(done) << "seed " << seed;
        ExpectSameFactor(split, s, seed);
    }
}

TEST(SkyFactor, RaisingABlockNeverIncreasesIt)
{
    for (unsigned seed : kSeeds) {
        const Scene s = RandomScene(seed);
        for (Form f : kForms) {
            const double before = SkyFactor(s, f);
            for (std::size_t i = 0; i < s.blocks.size(); ++i) {
                Scene r = s;
                for (CQelBlockCoord& v : r.blocks[i].m_Coord) v.m_z += 6;
                r.blocks[i].GetPlaneEquation(false);
                EXPECT_LE(SkyFactor(r, f), before + Tolerance(f)) << Name(f) << " seed " << seed << " block " << i;
            }
        }
    }
}

TEST(SkyFactor, FormsAgree)
{
    // A raised block cut by sector boundaries: the piece between the eye's
    // rays has a wall seen edge-on, a face of no area.
    Scene edgeOn;
    edgeOn.point = CQelCoord3D(14.377360495156992, 4.2936532271811956, 1.5);
    edgeOn.view = 2.469183030692955;
    edgeOn.blocks.push_back(Prism({{0.21847357594109429, 6.7031762519037938},
                                   {-0.54490341260535224, 14.625964648637767},
                                   {-6.2054134198856561, 14.080562844801133},
                                   {-5.4420364313392096, 6.1577744480671601}},
                                  25.238679981105701, 2.7212269849687196));
    for (Form f : {Form::Triangles, Form::BoundaryLines})
        EXPECT_NEAR(SkyFactor(edgeOn, f), SkyFactor(edgeOn, Form::SinglePass), 2e-4) << Name(f);

    for (unsigned seed : kSeeds) {
        const Scene s = RandomScene(seed, 5);
        const double one = SkyFactor(s, Form::SinglePass);
        EXPECT_GT(one, 0);
        EXPECT_LT(one, 1);
        EXPECT_NEAR(SkyFactor(s, Form::Triangles), one, 2e-4) << "seed " << seed;
        EXPECT_NEAR(SkyFactor(s, Form::BoundaryLines), one, 2e-4) << "seed " << seed;
    }
}

// Convex blocks apart on the chart: one across the view line, one raised,
// one with a sloped top and one across the back direction.
TEST(SkyFactor, AgainstTheClosedForm)
{
    Scene s;
    s.point = CQelCoord3D(3, -2, 1.5);
    s.view = 0.3;
    s.blocks.push_back(Box(13, -2, 19, 6, 18));
    s.blocks.push_back(Box(-1, 9, 7, 13, 14, 6));
    s.blocks.push_back(Prism({{6, -14}, {12, -16}, {14, -10}, {8, -8}}, 9, 0, 5));
    s.blocks.push_back(Box(-22, -12, -18, -5, 7));
    const double closed = skyref::ClosedFormCovered(Prisms(s), Eye(s));
    for (Form f : kForms) {
        const double coarse = std::fabs(1 - SkyFactor(s, f, 10) - closed);
        const double fine = std::fabs(1 - SkyFactor(s, f, 1) - closed);
        EXPECT_LT(fine, 1e-4) << Name(f);
        EXPECT_GE(coarse, 20 * fine) << Name(f) << ": step 10 off by " << coarse << ", step 1 by " << fine;
    }
}

// Sky enclosed by blocks: between two towers, under a bridge resting on
// them and over a low wall behind; and a raised U whose arms hide sky
// between them.
TEST(SkyFactor, HolesAndRaisedBlocksAgainstMonteCarlo)
{
    Scene bridge;
    bridge.point = CQelCoord3D(0, 0, 1.5);
    bridge.view = 0;
    bridge.blocks.push_back(Box(20, 6, 24, 10, 30));
    bridge.blocks.push_back(Box(20, -10, 24, -6, 30));
    bridge.blocks.push_back(Box(20, -6, 24, 6, 16, 12));
    bridge.blocks.push_back(Box(40, -20, 42, 20, 6));

    Scene raised;
    raised.point = CQelCoord3D(13, -20, 0);
    raised.view = 0.2;
    raised.blocks.push_back(Prism({{6, -6}, {20, -6}, {20, 10}, {6, 0}, {6, -2}, {18, 8}, {18, -4}, {6, -4}}, 8, 6));
    raised.blocks.push_back(Box(0, -26, 6, -22, 9, 4));

    for (const Scene* s : {&bridge, &raised}) {
        const skyref::Estimate mc = skyref::MonteCarloCovered(Prisms(*s), Eye(*s), 400000, 11);
        for (Form f : kForms) EXPECT_NEAR(1 - SkyFactor(*s, f, 1), mc.covered, 3 * mc.error) << Name(f);
    }
}


Scene OneBlock(CQelBlockCube block, double view = 0, CQelCoord3D eye = CQelCoord3D(0, 0, 1.5))
{
    Scene s;
    s.point = eye;
    s.view = view;
    s.blocks.push_back(std::move(block));
    return s;
}

// Plain projection without sectors to cut the walls (wall mode -1, and
// modes 0 and 1 expanded afterwards, in one pass): every wall keeps the
// elevations sampled along it, so all converge to the reference as the
// step shrinks instead of drawing each wall's top or bottom as one chord.
TEST(SkyFactor, WallsKeepTheirElevationsWithoutSectors)
{
    const Scene scenes[] = {
        OneBlock(Box(-1000, 10, 1000, 11, 10)), // 0.5063655 as a chord
        OneBlock(Box(3, -4, 9, 5, 14, 6)),
        OneBlock(Prism({{4, -6}, {14, -6}, {14, 8}, {10, 8}, {10, -2}, {4, -2}}, 16, 5), 0.4),
    };
    const Walls plain{-1}, lowered{0}, raised{1};
    for (std::size_t i = 0; i < std::size(scenes); ++i) {
        const Scene& s = scenes[i];
        const double reference = Integrated(s);
        const double atOneDegree = SkyFactor(s, Form::SinglePass, 1, plain);
        for (Form f : kForms)
            for (Walls w : {plain, lowered, raised}) {
                if (!kSanitized || f == Form::SinglePass) {
                    EXPECT_NEAR(SkyFactor(s, f, 1, w), reference, 2e-4) << "scene " << i << " " << Name(f) << " " << Name(w);
                }
                for (int step : {5, 10}) {
                    const double sky = SkyFactor(s, f, step, w);
                    if (w.mode == -1) {
                        EXPECT_NEAR(sky, reference, 3e-3) << "scene " << i << " " << Name(f) << " step " << step;
                    } else if (w.mode == 0) {
                        // Expanding lowers tops only.
                        EXPECT_GE(sky, atOneDegree - 5e-5) << "scene " << i << " " << Name(f) << " step " << step;
                    }
                }
            }
    }
}

// An eye on a face, at a corner, under a raised block or a canopy's edge,
// inside a block, or a hair from a face: what the block hides is the
// directions into it from its bottom's edge up to the zenith.
TEST(SkyFactor, EyeOnUnderOrInsideABlock)
{
    const Scene scenes[] = {
        OneBlock(Box(0, -5, 10, 5, 10)),              // on a face: 0.5
        OneBlock(Box(0, 0, 10, 10, 10), 0.3),         // at a corner: 0.75
        OneBlock(Box(-5, -5, 5, 5, 10, 3)),           // under: 0.0684
        OneBlock(Box(-1, -5, 9, 5, 12, 4)),           // under a canopy's edge: 0.3826
        OneBlock(Prism({{6, -6}, {20, -6}, {20, 10}, {6, 10}, {6, 6}, {16, 6}, {16, -2}, {6, -2}}, 9, 4), 0,
                 CQelCoord3D(10, -4, 1.5)),           // under one arm of a raised U
        OneBlock(Prism({{1.3461413557, 3.2307744352}, {-4.1923166431, 5.5384752383},
                        {-7.2692510472, -1.8461354267}, {-1.7307930485, -4.1538362298}},
                       15),
                 -2.5297),                            // a face 1e-5 m away
    };
    const double exact[] = {0.5, 0.75};
    for (std::size_t i = 0; i < std::size(scenes); ++i) {
        const double reference = i < std::size(exact) ? exact[i] : Integrated(scenes[i]);
        for (Form f : kForms)
            for (int step : {1, 5, 10}) {
                if (kSanitized && f != Form::SinglePass && step == 1) continue;
                const Computed c = Compute(scenes[i], f, step);
                EXPECT_EQ(c.code, 0) << "scene " << i << " " << Name(f) << " step " << step;
                EXPECT_NEAR(c.ratio, reference, step == 1 ? 2e-4 : 5e-3)
                    << "scene " << i << " " << Name(f) << " step " << step;
            }
    }
    for (Form f : kForms) EXPECT_EQ(SkyFactor(OneBlock(Box(-5, -5, 5, 5, 10)), f), 0.0) << Name(f);
}

// Input the projection and the cutting cannot use is refused before either
// sees it, in every form.
TEST(SkyFactor, UnusableInputIsRefused)
{
    const double nan = std::nan(""), inf = HUGE_VAL;
    const Scene good = OneBlock(Box(5, -5, 15, 5, 10));
    auto eye = [&](double x, double y, double z) {
        Scene s = good;
        s.point = CQelCoord3D(x, y, z);
        return s;
    };
    auto view = [&](double v) {
        Scene s = good;
        s.view = v;
        return s;
    };
    auto vertices = [&](std::size_t n, double poison = 0) {
        Scene s = good;
        s.blocks[0].m_Coord.resize(n);
        if (n > 0) s.blocks[0].m_Coord[0].m_zL += poison;
        return s;
    };
    const Scene bad[] = {view(nan),        view(inf),        view(-inf),       eye(nan, 0, 1.5), eye(0, nan, 1.5),
                         eye(0, 0, nan),   eye(0, 0, inf),   eye(inf, 0, 1.5), vertices(0),      vertices(1),
                         vertices(2),      vertices(4, nan), vertices(4, inf)};
    for (std::size_t i = 0; i < std::size(bad); ++i)
        for (Form f : kForms) {
            const Computed c = Compute(bad[i], f, 10);
            EXPECT_EQ(c.code, CSphereRatioBlock::CodeBadInput) << "case " << i << " " << Name(f);
            EXPECT_EQ(c.ratio, -1.0);
        }
}

// ---- the randomised battery

// A scene of 1 to 20 blocks apart in plan around an eye outside every one:
// boxes, raised boxes (some with their bottom below the eye), sloped tops
// (some starting below the eye) and U shapes, raised or not, turned at
// random.
Scene BatteryScene(unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    Scene s;
    s.point = CQelCoord3D(40 * u(rng) - 20, 40 * u(rng) - 20, 1.5);
    s.view = 2 * kPi * u(rng) - kPi;
    const int count = 1 + static_cast<int>(rng() % 20);
    std::vector<Disc> taken{{s.point.m_x, s.point.m_y, 0.5}};
    for (int k = 0; static_cast<int>(s.blocks.size()) < count && k < 2000; ++k) {
        const int kind = static_cast<int>(rng() % 4);
        const double r = 2 + 40 * u(rng), a = 2 * kPi * u(rng), turn = 2 * kPi * u(rng);
        const double w = 2 + 10 * u(rng), d = 2 + 10 * u(rng);
        const Disc disc{s.point.m_x + r * std::cos(a), s.point.m_y + r * std::sin(a), std::hypot(w, d) / 2};
        if (!Free(taken, disc)) continue;
        taken.push_back(disc);
        // Corners from the middle, the first edge along the whole width.
        std::vector<std::pair<double, double>> shape{{-w / 2, -d / 2}, {w / 2, -d / 2}, {w / 2, d / 2}, {-w / 2, d / 2}};
        if (kind == 3) {
            const double arm = w * (0.2 + 0.2 * u(rng)), depth = d * (0.3 + 0.5 * u(rng));
            shape = {{-w / 2, -d / 2}, {w / 2, -d / 2}, {w / 2, d / 2},           {w / 2 - arm, d / 2},
                     {w / 2 - arm, d / 2 - depth}, {-w / 2 + arm, d / 2 - depth}, {-w / 2 + arm, d / 2}, {-w / 2, d / 2}};
        }
        std::vector<std::pair<double, double>> plan;
        for (auto [px, py] : shape)
            plan.emplace_back(disc.x + px * std::cos(turn) - py * std::sin(turn),
                              disc.y + px * std::sin(turn) + py * std::cos(turn));
        double bottom = 0, top = 2 + 28 * u(rng), rise = 0;
        if (kind == 1 || (kind == 3 && u(rng) < 0.5)) {
            bottom = 0.5 + 8 * u(rng);
            top = bottom + 2 + 20 * u(rng);
        }
        if (kind == 2 || (kind == 3 && u(rng) < 0.5)) {
            top = bottom + 0.3 + 12 * u(rng);
            rise = 1 + 6 * u(rng);
        }
        s.blocks.push_back(Prism(plan, top, bottom, rise));
    }
    return s;
}

// Expansion afterwards moves the vertices of an outline one by one: in wall
// mode 1 an underside lowered past the top beneath it (45: a notch between
// two blocks closes; 241, 311: the moved edges touch along a line; 289), in
// wall mode 0 a top lowered past the bottom beneath it (103, 522), made the
// outline cross itself: the per-sector forms refused the scene, or the
// boundary-line form took it and gave too little sky (522 at 10 degrees:
// 0.5267 against 0.5518 plainly). In wall mode 1 an underside lowered past
// the top of another outline beneath it (154), or past a notch of its own
// outline on a sector boundary (136), made the boundary-line form lose that
// outline's cover (136 at 10 degrees: 0.7293 against 0.7212 plainly); so
// did one lowered into a top across a whole 1-degree sector, where no edges
// cross (651 at 1 degree: 0.5499 against 0.5462 plainly).
// Mode 1 only adds cover and mode 0 only takes it away, so each figure lies
// a little to one side of the plain projection's at 1 degree, whose samples
// it keeps.
TEST(SkyFactor, ExpansionAfterwardsCrossingItselfComputes)
{
    struct Case {
        unsigned seed;
        int mode;
        std::vector<Form> forms;
        std::vector<int> steps = {5, 10};
    };
    const Case cases[] = {{45, 1, {Form::Triangles, Form::BoundaryLines}},
                          {241, 1, {Form::Triangles, Form::BoundaryLines}},
                          {289, 1, {Form::Triangles, Form::BoundaryLines}},
                          {311, 1, {Form::Triangles, Form::BoundaryLines}},
                          {103, 0, {Form::Triangles, Form::BoundaryLines}},
                          {522, 0, {Form::Triangles, Form::BoundaryLines}},
                          {136, 1, {Form::BoundaryLines}},
                          {154, 1, {Form::BoundaryLines}},
                          {651, 1, {Form::BoundaryLines}, {1}}};
    for (const Case& k : cases) {
        const Scene s = BatteryScene(k.seed);
        const Computed plain = Compute(s, Form::SinglePass, 1, {-1, false});
        for (Form f : k.forms)
            for (int step : k.steps) {
                const std::string what =
                    "seed " + std::to_string(k.seed) + " " + Name(f) + " step " + std::to_string(step);
                const Computed c = Compute(s, f, step, {k.mode, false});
                ASSERT_EQ(plain.code, 0) << what;
                EXPECT_EQ(c.code, 0) << what;
                const double gain = k.mode == 0 ? c.ratio - plain.ratio : plain.ratio - c.ratio;
                EXPECT_GE(gain, -1e-9) << what << ": " << c.ratio << " against " << plain.ratio;
                EXPECT_LE(gain, 5e-3) << what << ": " << c.ratio << " against " << plain.ratio;
            }
    }
}

// Expanding while projecting in wall mode 0 only lowers tops, so no form gives
// less sky than its own plain figure at the step. A sliver triangle, its apex
// almost on a widened side, threw a corner far off the chart and covered sky
// by triangles (49 at 10 degrees: 0.8743 against 0.9199 plainly).
TEST(SkyFactor, WideningWhileProjectingNeverCoversSky)
{
    for (unsigned seed : {49u, 164u})
        for (int step : {5, 10}) {
            const Scene s = BatteryScene(seed);
            for (Form f : kForms) {
                const std::string what = "seed " + std::to_string(seed) + " " + Name(f) + " step " + std::to_string(step);
                const Computed plain = Compute(s, f, step, {-1, false});
                const Computed lowered = Compute(s, f, step, {0, true});
                ASSERT_EQ(plain.code, 0) << what;
                ASSERT_EQ(lowered.code, 0) << what;
                EXPECT_GE(lowered.ratio, plain.ratio - 5e-5) << what;
            }
        }
}

// Expanding while projecting, each sector's chord between two boundary
// points is moved out parallel through the middle point of the wall's part
// of the sector; both per-sector forms measure that outline, on the chart.
// The figures are its measure worked out apart from the engine (horizon
// edges as arcs, cover where the winding is positive). Widening triangles
// instead, by triangles widened almost none (its triangles walk the chord
// the other way round; 47 at 5 degrees: 0.63799), the boundary lines slid
// a sky triangle's corner off the chart (47: radius 1.0127) or left a sky
// sliver whole where the moved bottom passed the horizon (47, mode 1),
// vertices given each other's azimuths bent the chords of a sector's two
// outlines (12: 0.68546 by triangles), and a top moved past the bottom
// beneath it (103) kept cover there. A low top moved past the horizon at
// both ends still covers the arc under its middle (156). A low triangle over
// the horizon whose apex the widening put on the chord has no area on the
// chart but its circular segment: judged on the chart, the boundary lines
// took it for an outline crossing itself and dropped it (623: 0.6464567,
// 538: 0.9451158).
TEST(SkyFactor, WideningWhileProjectingMeasuresTheWidenedOutline)
{
    struct Case {
        unsigned seed;
        int mode;
        int step;
        double widened;
    };
    const Case cases[] = {{47, 0, 5, 0.6388581},   {47, 1, 10, 0.6361086}, {12, 0, 10, 0.6889709},
                          {103, 0, 10, 0.9136493}, {30, 1, 5, 0.7169032},  {156, 0, 10, 0.7930493},
                          {623, 0, 10, 0.6463221}, {538, 0, 10, 0.9449848}};
    for (const Case& k : cases) {
        const Scene s = BatteryScene(k.seed);
        const std::string what =
            "seed " + std::to_string(k.seed) + " mode " + std::to_string(k.mode) + " step " + std::to_string(k.step);
        double got[2] = {};
        for (Form f : {Form::Triangles, Form::BoundaryLines}) {
            CSphereRatioBlock result;
            result.m_AngleStep = k.step;
            result.m_WallMode = k.mode;
            result.m_bExpand = true;
            result.m_bFunShape = f == Form::BoundaryLines;
            CQelBlockCubeArray blocks = s.blocks;
            double& ratio = got[f == Form::BoundaryLines];
            ASSERT_EQ(result.CalcSphereRatio(nullptr, s.view, false, blocks, s.point, &ratio, true, nullptr), 0)
                << what << " " << Name(f);
            EXPECT_NEAR(ratio, k.widened, 1e-4) << what << " " << Name(f);
            for (const CSphereRatioBlockParam& b : result.m_Block)
                for (const CSphereTriangleData& t : b.m_Triangle)
                    for (const CQelCoord2D& c : t.m_Pnt)
                        EXPECT_LE(std::hypot(c.m_x, c.m_y), 1 + 1e-9) << what << " " << Name(f) << ": off the chart";
        }
        EXPECT_NEAR(got[0], got[1], 1e-5) << what;
    }
}

// With expansion afterwards both per-sector forms expand the outline the one
// pass expands, so all three agree, and each lies on its side of the plain
// figure at 1 degree. The sectors dropped the walls' samples between their
// edges, which the triangles' merge and the boundary lines then bent apart
// (12, 53, 331: 1.2e-3 apart, or more cover than the plain figure in mode
// 0); with the samples kept, lowered undersides that overlapped the outline
// beneath (196, 136) or crossed their own (479), a sample a hair beside a
// corner (599) and a merged hole's stale circular segments (487) showed.
TEST(SkyFactor, ExpandingAfterwardsTheFormsAgree)
{
    struct Case {
        unsigned seed;
        int mode;
        int step;
    };
    const Case cases[] = {{12, 0, 10}, {196, 1, 10}, {479, 1, 5}, {487, 0, 10},
                          {53, 1, 10}, {331, 0, 5}, {136, 1, 10}, {599, 0, 5}};
    // Under the sanitizers, at -O0, one scene of each path.
    const std::size_t rows = kSanitized ? 4 : std::size(cases);
    for (std::size_t i = 0; i < rows; ++i) {
        const Case& k = cases[i];
        const Scene s = BatteryScene(k.seed);
        const std::string what =
            "seed " + std::to_string(k.seed) + " mode " + std::to_string(k.mode) + " step " + std::to_string(k.step);
        const double plain = SkyFactor(s, Form::SinglePass, 1, {-1, false});
        const double once = SkyFactor(s, Form::SinglePass, k.step, {k.mode, false});
        for (Form f : {Form::Triangles, Form::BoundaryLines}) {
            const Computed c = Compute(s, f, k.step, {k.mode, false});
            EXPECT_EQ(c.code, 0) << what << " " << Name(f);
            EXPECT_NEAR(c.ratio, once, 2e-5) << what << " " << Name(f);
            const double gain = k.mode == 0 ? c.ratio - plain : plain - c.ratio;
            EXPECT_GE(gain, -5e-5) << what << " " << Name(f) << ": " << c.ratio << " against " << plain;
        }
    }
}

// A low top over a long horizon edge of a sector: on the chart the edge is a
// chord, which the top crossed, and the triangles were refused in every
// wall mode; the horizon takes vertices at the top's azimuths instead.
TEST(SkyFactor, LowTopOverTheHorizonSplits)
{
    const Scene s = BatteryScene(287);
    const Computed sky = Compute(s, Form::BoundaryLines, 10);
    const Computed triangles = Compute(s, Form::Triangles, 10);
    ASSERT_EQ(sky.code, 0);
    EXPECT_EQ(triangles.code, 0);
    EXPECT_NEAR(triangles.ratio, sky.ratio, 1e-5);
}

// Plainly (wall modes -1 and 2) both per-sector forms measure the outlines
// the one pass measures at the step, sector by sector, so all three agree.
// By triangles put the vertices each outline takes at the others' azimuths
// with the elevation linear in azimuth, off the chart chord, which bent
// long chords (269 in mode 2: 0.747075 against 0.750038). The boundary
// lines lost the circular segment under a sky piece a hair over the
// horizon, whose corners there met others on the chart and gave way to
// them (244 in mode -1: 0.654392 against 0.654595).
// Where a low top's chord passes the corner of an underside above it on the
// chart, the boundary lines and by triangles bend the top there in the
// angle plane, as the one pass repairs crossing chords within one outline;
// by triangles kept the chord and counted the overlap (730 in mode 2:
// 0.805981 against 0.806154). Where the one pass has the two as outlines
// of their own, it measures the overlap as it stands, and only the
// per-sector forms are held together (112, 931: 1.7e-4 and 1.5e-4 apart).
TEST(SkyFactor, PlainlyTheFormsMeasureTheSameOutlines)
{
    struct Case {
        unsigned seed;
        int mode;
        bool apartInOnePass = false;
    };
    const Case cases[] = {{269, 2},        {12, 2},         {52, 2},  {53, 2},  {244, -1}, {66, -1},
                          {165, -1},       {230, -1},       {289, -1}, {730, 2}, {730, -1},
                          {112, -1, true}, {931, 2, true}};
    // Under the sanitizers, at -O0, a scene of each fault.
    for (std::size_t i = 0; i < std::size(cases); i += kSanitized ? 4 : 1) {
        const Case& k = cases[i];
        const Scene s = BatteryScene(k.seed);
        const std::string what = "seed " + std::to_string(k.seed) + " mode " + std::to_string(k.mode);
        const double triangles = SkyFactor(s, Form::Triangles, 10, {k.mode, false});
        const double lines = SkyFactor(s, Form::BoundaryLines, 10, {k.mode, false});
        if (k.apartInOnePass) {
            EXPECT_NEAR(triangles, lines, 1e-6) << what;
            continue;
        }
        const double once = SkyFactor(s, Form::SinglePass, 10, {k.mode, false});
        EXPECT_NEAR(triangles, once, 2e-5) << what;
        EXPECT_NEAR(lines, once, 2e-5) << what;
    }
}

// Half of each batch in the normal build, all of it with SKY_BATTERY_FULL=1;
// under the sanitizers, at -O0, where a scene takes 10 to 25 s, one scene of
// each of the first five batches.
#ifdef SKY_SANITIZED
const int kBatteryScenesPerBatch = 1;
constexpr int kBatteryBatches = 5;
#else
const int kBatteryScenesPerBatch = BatteryFull() ? 50 : 25;
constexpr int kBatteryBatches = 20;
#endif

class SkyBattery : public testing::TestWithParam<int> {};

TEST_P(SkyBattery, RightOrInRange)
{
    const Walls walls[] = {{-1, false}, {0, false}, {1, false}, {0, true}, {1, true}, {2, false}};
    std::vector<unsigned> failed;
    for (int i = 0; i < kBatteryScenesPerBatch; ++i) {
        const unsigned seed = static_cast<unsigned>(GetParam() * 50 + i + 1);
        const Scene s = BatteryScene(seed);
        const double reference = Integrated(s);
        const int steps[] = {1, 5, 10};
        double got[std::size(kForms)][std::size(walls)][std::size(steps)] = {};
        bool ok = true;
        LogJudged(s);
        for (std::size_t f = 0; f < std::size(kForms); ++f)
            for (std::size_t w = 0; w < std::size(walls); ++w)
                for (std::size_t k = 0; k < std::size(steps); ++k) {
                    const int step = steps[k];
                    const Computed c = Compute(s, kForms[f], step, walls[w]);
                    got[f][w][k] = c.ratio;
                    const bool right = c.code == 0 && c.ratio >= 0 && c.ratio <= 1
                        && (walls[w].mode != 2 || step != 1 || std::fabs(c.ratio - reference) <= 2e-4);
                    if (!right && ok)
                        ADD_FAILURE() << "seed " << seed << " " << Name(kForms[f]) << " " << Name(walls[w])
                                      << " step " << step << ": code " << c.code << ", " << c.ratio << " against "
                                      << reference;
                    if (!right)
                        LogBroken(s, kForms[f], step, walls[w],
                                  "code " + std::to_string(c.code) + ", " + std::to_string(c.ratio) + " against "
                                      + std::to_string(reference) + " integrated");
                    ok = ok && right;
                }
        // Expanding afterwards (walls 1 and 2) every form expands the plain
        // projection at 1 degree: the per-sector forms agree with the one
        // pass, and mode 0 only takes cover away from the plain figure at 1
        // degree, mode 1 only adds it (exactly in one pass; the sectors cut
        // the outline at their own azimuths).
        // Held only where every figure computed in range (the checks above).
        const bool inRange = ok;
        for (std::size_t f = 0; f < std::size(kForms) && inRange; ++f)
            for (std::size_t w : {1, 2})
                for (std::size_t k = 0; k < std::size(steps); ++k) {
                    const double v = got[f][w][k], plain = got[f][0][0];
                    const double gain = walls[w].mode == 0 ? v - plain : plain - v;
                    const bool right = std::fabs(v - got[0][w][k]) <= 2e-4 && gain >= (f == 0 ? -1e-6 : -5e-5);
                    if (!right && ok)
                        ADD_FAILURE() << "seed " << seed << " " << Name(kForms[f]) << " " << Name(walls[w])
                                      << " step " << steps[k] << ": " << v << " against " << got[0][w][k]
                                      << " in one pass, " << plain << " plainly";
                    if (!right)
                        LogBroken(s, kForms[f], steps[k], walls[w],
                                  std::to_string(v) + " against " + std::to_string(got[0][w][k]) + " in one pass, "
                                      + std::to_string(plain) + " plainly");
                    ok = ok && right;
                }
        // Both per-sector forms measure the same outlines: expanding while
        // projecting (walls 3 and 4) the widened ones, plainly (walls 0 and
        // 5, at 5 and 10 degrees) those the one pass measures at the step.
        // At 10 degrees they still part by up to 5.4e-5 (seed 695, expanding
        // while projecting in mode 0), plainly by up to 1.1e-5 (seed 601).
        const bool agreeing = ok;
        for (std::size_t w : {3, 4, 0, 5})
            for (std::size_t k = walls[w].expand ? 0 : 1; k < std::size(steps) && agreeing; ++k) {
                const double triangles = got[1][w][k], lines = got[2][w][k];
                const bool right = std::fabs(triangles - lines) <= 1e-4;
                if (!right && ok)
                    ADD_FAILURE() << "seed " << seed << " " << Name(walls[w]) << " step " << steps[k] << ": by triangles "
                                  << triangles << ", boundary lines " << lines;
                if (!right)
                    LogBroken(s, Form::BoundaryLines, steps[k], walls[w],
                              "against " + std::to_string(triangles) + " by triangles");
                ok = ok && right;
            }
        if (!ok) failed.push_back(seed);
    }
    std::string list;
    for (unsigned seed : failed) list += " " + std::to_string(seed);
    EXPECT_TRUE(failed.empty()) << "failed seeds:" << list;
}

INSTANTIATE_TEST_SUITE_P(Scenes, SkyBattery, testing::Range(0, kBatteryBatches));

// Sky pieces the boundary lines cut the wrong way round, and sectors
// refused for it (code 11): at 47 a sample at the foot of a sector's edge,
// where the rounding ordered the edge's two azimuths, was dropped as lying
// between others, and the outline lost its corner on the horizon; at 601 the
// sky under an underside a hair above the eye measured below 0 on the chart.
// Every wall mode computes, the plain projections as one pass does. Under
// the sanitizers, where the reference alone takes seconds, the modes both
// seeds were refused in, at 10 degrees (refused there too).
TEST(SkyFactor, BoundaryLinesCutEverySkyPieceTheRightWayRound)
{
    std::vector<Walls> walls = {{-1, false}, {0, false}, {1, false}, {0, true}, {1, true}, {2, false}};
    std::vector<int> steps = {5, 10};
    if (kSanitized) {
        walls = {{-1, false}, {1, false}};
        steps = {10};
    }
    for (unsigned seed : {47u, 601u}) {
        const Scene scene = BatteryScene(seed);
        const double reference = kSanitized ? 0 : Integrated(scene);
        for (Walls w : walls)
            for (int step : steps) {
                const std::string what = "seed " + std::to_string(seed) + " " + Name(w) + " step " + std::to_string(step);
                const Computed got = Compute(scene, Form::BoundaryLines, step, w);
                ASSERT_EQ(got.code, 0) << what;
                if (!kSanitized) {
                    EXPECT_NEAR(got.ratio, reference, 5e-3) << what;
                }
                if (w.mode == -1 || w.mode == 2) {
                    EXPECT_NEAR(got.ratio, SkyFactor(scene, Form::SinglePass, step, w), 5e-5) << what;
                }
            }
    }
}

} // namespace
