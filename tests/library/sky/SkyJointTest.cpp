// The sky factor with the eye by the joint of two blocks whose walls run on
// into each other: blocks sharing a wall with their fronts flush, and a
// gable built as two halves whose single-slope tops meet at the ridge over
// the joint. There is no corner there for the eye to be taken onto.
#include "sky/SkySanitized.hpp"
#include "sky/SkyScenes.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace skyscenes;

enum class Pair { Flush10And20, Flush20And10, Flush12And12, Gable };

// The front along y = 0, the joint's foot at (10, 0).
CQelBlockCubeArray Blocks(Pair pair)
{
    const std::vector<std::pair<double, double>> a{{0, 0}, {10, 0}, {10, 8}, {0, 8}};
    const std::vector<std::pair<double, double>> b{{20, 8}, {10, 8}, {10, 0}, {20, 0}};
    CQelBlockCubeArray blocks;
    switch (pair) {
    case Pair::Flush10And20: blocks.push_back(Prism(a, 10)); blocks.push_back(Prism(b, 20)); break;
    case Pair::Flush20And10: blocks.push_back(Prism(a, 20)); blocks.push_back(Prism(b, 10)); break;
    case Pair::Flush12And12: blocks.push_back(Prism(a, 12)); blocks.push_back(Prism(b, 12)); break;
    case Pair::Gable: // eaves at 6, the halves' first edges rising 4 m to the ridge
        blocks.push_back(Prism(a, 6, 0, 4));
        blocks.push_back(Prism(b, 6, 0, 4));
        break;
    }
    return blocks;
}

struct ByTheJoint {
    Pair pair;
    double along, off; // the eye at (10 + along, -off, 1.5)
};

// Taken onto the joint as onto a tall corner, the eye left the block it was
// beside as it stood, that block's wall seen edge-on through it: 0.643647
// against 0.500014 with the eye 3e-4 m off the front and 3e-4 m along it
// beside the lower block, 0.682918 against 0.500019 by the gable. Left
// where it is, a 1-degree ray within the point tolerance of the joint (the
// plan magnified until the front lay 1e-2 from the eye) cut the sliver by
// it off one block to one side and off the other to the other, and both
// sectors covered it (0.499743 by the per-sector forms against 0.500014).
TEST(SkyJoint, AnEyeByTheJointSeesTheWallRunOn)
{
    std::vector<ByTheJoint> cases{
        {Pair::Flush10And20, -3e-4, 3e-4}, {Pair::Gable, -3e-4, 3e-4},       {Pair::Flush10And20, -1e-5, 3e-4},
        {Pair::Flush10And20, 0, 3e-4},     {Pair::Flush10And20, 3e-4, 3e-4}, {Pair::Flush20And10, -3e-4, 3e-5},
        {Pair::Flush12And12, 2e-5, 1e-4},  {Pair::Flush12And12, -1e-9, 3e-4}, {Pair::Flush12And12, 1e-5, 1e-5},
        {Pair::Gable, 0, 1e-4},            {Pair::Gable, -1e-5, 3e-4},        {Pair::Gable, 1e-4, 1e-3},
        {Pair::Gable, -3e-4, 1e-9},
    };
    if (kSanitized) cases.resize(2);
    for (const ByTheJoint& c : cases) {
        Scene s;
        s.blocks = Blocks(c.pair);
        s.point = CQelCoord3D(10 + c.along, -c.off, 1.5);
        s.view = 0.3;
        const double exact = Integrated(s);
        const std::string what = "pair " + std::to_string(static_cast<int>(c.pair)) + ", along "
            + std::to_string(c.along) + ", off " + std::to_string(c.off);
        for (Form f : kForms) {
            const Computed plain = Compute(s, f, 1, {2, false});
            EXPECT_EQ(plain.code, 0) << what << ", " << Name(f);
            EXPECT_NEAR(plain.ratio, exact, 2e-4) << what << ", " << Name(f);
        }
        for (int step : {5, 10}) {
            const Computed once = Compute(s, Form::SinglePass, step, {2, false});
            for (Form f : {Form::Triangles, Form::BoundaryLines}) {
                const Computed got = Compute(s, f, step, {2, false});
                EXPECT_EQ(got.code, 0) << what << ", " << Name(f) << ", step " << step;
                EXPECT_NEAR(got.ratio, once.ratio, 2e-4) << what << ", " << Name(f) << ", step " << step;
            }
        }
    }
}

// A block on pilotis beside one standing on the ground (or two raised
// blocks), sharing a wall with their fronts flush, the eye by the joint.
struct RaisedBeside {
    const char* what;
    double bottomA, topA, bottomB, topB; // A west of the joint, B east
    double x, y;                         // the eye, 1.5 m up, the joint's foot at the origin
    double turn = 0;                     // the scene turned about the joint, moved off and given boxes around
    double seam = 0;                     // A's side wall this far east of B's (drawn a hair apart or over it)
};

Scene SceneOf(const RaisedBeside& r)
{
    const double c = std::cos(r.turn), sn = std::sin(r.turn), ox = r.turn == 0 ? 0 : 31.7, oy = r.turn == 0 ? 0 : -12.4;
    auto placed = [&](std::vector<std::pair<double, double>> plan) {
        for (auto& [x, y] : plan) {
            const double px = x * c - y * sn, py = x * sn + y * c;
            x = px + ox;
            y = py + oy;
        }
        return plan;
    };
    Scene s;
    // The higher bottom listed first, as the one passed over.
    s.blocks.push_back(Prism(placed({{-8, 0}, {r.seam, 0}, {r.seam, 10}, {-8, 10}}), r.topA, r.bottomA));
    s.blocks.push_back(Prism(placed({{0, 0}, {6, 0}, {6, 10}, {0, 10}}), r.topB, r.bottomB));
    if (r.bottomB > r.bottomA) std::swap(s.blocks[0], s.blocks[1]);
    if (r.turn != 0) {
        s.blocks.push_back(Prism(placed({{-9, -16}, {-3, -16}, {-3, -11}, {-9, -11}}), 12));
        s.blocks.push_back(Prism(placed({{4, -13}, {9, -13}, {9, -9}, {4, -9}}), 8, 2.5));
    }
    const auto eye = placed({{r.x, r.y}}).front();
    s.point = CQelCoord3D(eye.first, eye.second, 1.5);
    s.view = r.turn;
    return s;
}

// Plainly at 1 degree every form within 2e-4 of the integration at the eye;
// at 5 and 10 degrees the per-sector forms within 2e-4 of the one pass.
void HoldsToTheIntegration(const RaisedBeside& c)
{
    const Scene s = SceneOf(c);
    const double exact = Integrated(s);
    for (Form f : kForms) {
        const Computed plain = Compute(s, f, 1, {2, false});
        EXPECT_EQ(plain.code, 0) << c.what << ", " << Name(f);
        EXPECT_NEAR(plain.ratio, exact, 2e-4) << c.what << ", " << Name(f);
    }
    for (int step : {5, 10}) {
        const Computed once = Compute(s, Form::SinglePass, step, {2, false});
        for (Form f : {Form::Triangles, Form::BoundaryLines}) {
            const Computed got = Compute(s, f, step, {2, false});
            EXPECT_EQ(got.code, 0) << c.what << ", " << Name(f) << ", step " << step;
            EXPECT_NEAR(got.ratio, once.ratio, 2e-4) << c.what << ", " << Name(f) << ", step " << step;
        }
    }
}

// The eye went onto the ground block's corner (the outline of the blocks
// turns there under the raised one), and the raised block, passed over
// before the eye moved onto its outline, stood as it was: every form, wall
// mode and step gave 0.596149 against 0.508036 by the first scene.
TEST(SkyJoint, AnEyeByARaisedBlocksJointSeesBothBlocks)
{
    std::vector<RaisedBeside> cases{
        {"raised west, 0.5 mm off the front", 3.27, 15, 0, 9, 0, -5e-4},
        {"raised west, 0.034 mm off", 3.27, 15, 0, 9, 0, -3.4e-5},
        {"raised west, 0.159 mm off", 3.27, 15, 0, 9, 0, -1.59e-4},
        {"raised west on 1.7 m", 1.7, 15, 0, 9, 0, -5e-4},
        {"raised west on 6 m", 6, 15, 0, 9, 0, -5e-4},
        {"raised west, the eye 0.1 mm its way", 3.27, 15, 0, 9, -1e-4, -5e-4},
        {"raised west, the eye 0.3 mm the ground block's way", 3.27, 15, 0, 9, 3e-4, -2e-4},
        {"raised east, taller", 0, 9, 4.1, 22, 0, -5e-4},
        {"raised east, the eye 0.2 mm its way", 0, 12, 2.6, 11, 2e-4, -4e-4},
        {"both raised, the eye 0.1 mm to the higher's side", 3.27, 15, 2.2, 9, -1e-4, -5e-4},
        {"both raised, the eye 0.3 mm to the higher's side", 1.9, 9, 5, 15, 3e-4, -4e-5},
        {"both raised, at the joint's line", 3.27, 15, 2.2, 9, 0, -5e-4},
        {"raised west, turned, boxes around", 3.27, 15, 0, 9, 0, -5e-4, 0.83},
        {"raised east, turned, boxes around", 0, 10, 3.8, 18, -1e-4, -2.5e-4, -2.41},
        {"raised west, 1e-6 m short of the joint", 3.27, 15, 0, 9, 0, -5e-4, 0, -1e-6},
        {"raised west, 1e-5 m over the joint", 3.27, 15, 0, 9, 0, -5e-4, 0, 1e-5},
    };
    if (kSanitized) cases.resize(1);
    for (const RaisedBeside& c : cases) HoldsToTheIntegration(c);
}

// The eye within 2.5e-5 m of the joint, off it: a ground block beside a
// raised one hides from its front up to half the sky, from the joint a
// quarter, and the sky seen under the raised block between depends on the
// side the eye stands off the joint. Taken onto the joint, the eye on the
// ground block's front 4.8e-6 m from it saw 0.508016 where the wall hides
// half; 1e-5 m off both walls, 0.508016 against 0.504809.
TEST(SkyJoint, AnEyeWithinTheBandOfARaisedBlocksJointKeepsItsSide)
{
    std::vector<RaisedBeside> cases{
        {"on the ground block's front, 4.8e-6 m from the joint", 3.27, 15, 0, 9, 4.8e-6, 0},
        {"1e-9 m in front of it", 3.27, 15, 0, 9, 4.8e-6, -1e-9},
        {"1e-5 m off both walls", 3.27, 15, 0, 9, 1e-5, -1e-5},
        {"1.7e-7 m in front, 2 degrees the ground block's way", 3.27, 15, 0, 9, 5.9e-9, -1.7e-7},
        {"raised east, on the ground block's front", 0, 9, 4.1, 22, -6e-6, 0},
        {"raised east, 1e-5 m off both walls", 0, 12, 2.6, 11, -1e-5, -1e-5},
        {"both raised, 1e-5 m off both walls, the lower bottom's way", 3.27, 15, 2.2, 9, 1e-5, -1e-5},
        {"raised west, turned, boxes around", 3.27, 15, 0, 9, 7e-6, -6e-6, 0.83},
        {"raised east, turned, boxes around", 0, 10, 3.8, 18, -1e-5, -1.2e-5, -2.41},
    };
    if (kSanitized) cases.resize(1);
    for (const RaisedBeside& c : cases) HoldsToTheIntegration(c);
}

// A block whose top stands under the eye, or a raised one, beside a ground
// block (level or sloped) with the fronts flush, the eye 2e-5 m off their
// joint in front of the ground block. Taken onto the joint, the eye saw a
// quarter of the sky hidden there where the ground block's front hides
// about half (0.7500 against 0.5389 integrated at the eye and 0.5000 on the
// wall it lies in the band of). Every form plainly at 1 degree holds to the
// integration at the eye or on that wall.
TEST(SkyJoint, AnEyeInFrontOfAGroundBlockByItsJointGoesOntoItsWall)
{
    struct Beside {
        const char* what;
        double top, bottom; // the block east of the joint
        double rise;        // the ground block's top rising along its front (sloped)
        double degrees;     // the eye 2e-5 m off the joint that way
    };
    const Beside cases[] = {{"a low block", 0.46, 0, 0, 194},
                            {"a low block, the eye farther round", 1.1, 0, 0, 193},
                            {"a raised block beside a sloped one", 20.2, 5.9, 3.3, 246}};
    for (const Beside& c : cases) {
        Scene s;
        s.blocks.push_back(Prism({{0, 0}, {13, 0}, {13, 2.6}, {0, 2.6}}, c.top, c.bottom));
        s.blocks.push_back(Prism({{-5.8, 0}, {0, 0}, {0, 3.7}, {-5.8, 3.7}}, 6.8 - c.rise, 0, c.rise));
        const double a = c.degrees * kPi / 180;
        s.point = CQelCoord3D(2e-5 * std::cos(a), 2e-5 * std::sin(a), 1.5);
        s.view = 0.7;
        const double exact = Integrated(s);
        const std::optional<double> onWall = IntegratedOnTheWall(s);
        ASSERT_TRUE(onWall.has_value()) << c.what;
        for (Form f : kForms) {
            const Computed plain = Compute(s, f, 1, {2, false});
            EXPECT_EQ(plain.code, 0) << c.what << ", " << Name(f);
            EXPECT_LE(std::min(std::fabs(plain.ratio - exact), std::fabs(plain.ratio - *onWall)), 2e-4)
                << c.what << ", " << Name(f) << ": " << plain.ratio << " against " << exact << " at the eye, "
                << *onWall << " on the wall";
        }
    }
}

// A block alone, the eye on its front wall or a hair in front of it,
// 5e-6 to 1e-5 m from a corner: taken onto the corner, the eye by a block
// on the ground saw a quarter of the sky hidden where the wall hides half
// (0.7500 against 0.5000); by a raised block it sees past the corner either
// way.
TEST(SkyJoint, AnEyeOnAWallAHairFromACornerStaysOnTheWall)
{
    struct OnWall {
        double bottom, along, off;
    };
    const OnWall cases[] = {{0, 5e-6, 0}, {0, 5e-6, 1e-9}, {0, 1e-5, 1e-9}, {3, 5e-6, 0}, {3, 1e-5, 1e-6}};
    for (const OnWall& c : cases) {
        Scene s;
        s.blocks.push_back(Prism({{0, 0}, {10, 0}, {10, 8}, {0, 8}}, 10, c.bottom));
        s.point = CQelCoord3D(c.along, -c.off, 1.5);
        s.view = 0.3;
        const double exact = Integrated(s);
        const std::string what =
            "bottom " + std::to_string(c.bottom) + ", along " + std::to_string(c.along) + ", off " + std::to_string(c.off);
        for (Form f : kForms) {
            const Computed plain = Compute(s, f, 1, {2, false});
            EXPECT_EQ(plain.code, 0) << what << ", " << Name(f);
            EXPECT_NEAR(plain.ratio, exact, 2e-4) << what << ", " << Name(f);
        }
    }
}

// Two houses 7 m tall sharing a wall, fronts flush, the eye 1 cm in front
// of the joint and 1 mm to one side. The plan was magnified about the eye
// for the joint only while the front lay under 1e-2 m from it, and the
// rounding of the scene moved away chose: plainly at 1 degree by sectors
// 0.5009857 as drawn and moved by (3, 0), 0.5008300 moved by (0, -3)
// (exact 0.5009884).
TEST(SkyJoint, AnEyeACentimetreFromAJointGivesTheSameFigureAnywhere)
{
    const std::pair<double, double> joint{-30.268567621340225, -30.686982108238446},
        back{-20.740973368581628, -27.649722199241296};
    Scene s;
    s.blocks.push_back(
        Prism({{-32.64339698969262, -23.237369194252615}, joint, back, {-23.11580273693402, -20.200109285255465}}, 7));
    s.blocks.push_back(
        Prism({joint, {-28.483577565031194, -36.28632543455143}, {-18.9559833122726, -33.24906552555428}, back}, 7));
    s.point = CQelCoord3D(-30.277791489602084, -30.690972127572717, 1.5);
    s.view = -1.058785423385133;
    const double exact = Integrated(s);
    const std::pair<double, double> offsets[] = {{3, 0},      {-3e5, 0},      {1e5, 5e4},   {0, -3},
                                                 {250, -175}, {1000, 1000}, {-3e4, 3e4}};
    const Walls walls[] = {{2, false}, {-1, false}, {0, false}, {1, false}, {0, true}, {1, true}};
    for (Form f : {Form::Triangles, Form::BoundaryLines})
        for (Walls w : walls) {
            if (kSanitized && w.mode != 2) continue;
            const Computed drawn = Compute(s, f, 1, w);
            const std::string what = Name(f) + ", " + Name(w);
            ASSERT_EQ(drawn.code, 0) << what;
            if (w.mode == 2) {
                EXPECT_NEAR(drawn.ratio, exact, 2e-4) << what;
            }
            for (const auto& [dx, dy] : offsets) {
                const Computed moved = Compute(Moved(s, dx, dy), f, 1, w);
                EXPECT_EQ(moved.code, 0) << what << ", moved by " << dx << ", " << dy;
                EXPECT_NEAR(moved.ratio, drawn.ratio, 1e-7) << what << ", moved by " << dx << ", " << dy;
            }
        }
}

// The eye 1 cm in front of the joint of two blocks sharing a wall, 0 to
// 3 mm along the front either way, turned and moved far: the per-sector
// forms plainly at 1 degree hold to the integration (2 mm beside, the joint
// left unmagnified, they stood 3.4e-4 under it: 0.5006716 against
// 0.5010071). SKY_BATTERY_FULL=1 sweeps every offset and turn.
TEST(SkyJoint, AnEyeACentimetreFromAJointHoldsToTheIntegration)
{
    struct Layout {
        double wa, da, ta, wb, db, tb;
    };
    const Layout layouts[] = {{10, 7.8, 7, 10, 5.9, 7}, {6, 12, 15, 9, 12, 4.5}, {14, 4, 3.2, 3, 9, 21}};
    std::vector<double> besides{0, 2e-3, -2e-3, 3e-3};
    std::vector<double> turns{-1.058785423385133, 2.2};
    std::vector<std::pair<double, double>> places{{-30.27, -30.69}, {-3e4, 3e4}};
    if (BatteryFull()) {
        besides = {0, 2.5e-4, -2.5e-4, 5e-4, 1e-3, -1e-3, 1.5e-3, 2e-3, -2e-3, 2.5e-3, 3e-3, -3e-3};
        turns = {-1.058785423385133, 0, 0.3, 1.1, 2.2, 3.0, -2.6};
        places = {{-30.27, -30.69}, {3, 0}, {0, -3}, {250, -175}, {1e5, 5e4}, {-3e5, 0}};
    }
    if (kSanitized) {
        besides.resize(1);
        turns.resize(1);
        places.resize(1);
    }
    for (const Layout& l : layouts)
        for (double turn : turns)
            for (double beside : besides) {
                const double c = std::cos(turn), sn = std::sin(turn);
                auto placed = [&](std::vector<std::pair<double, double>> plan) {
                    for (auto& [x, y] : plan) {
                        const double px = x * c - y * sn, py = x * sn + y * c;
                        x = px;
                        y = py;
                    }
                    return plan;
                };
                Scene s;
                s.blocks.push_back(Prism(placed({{-l.wa, 0}, {0, 0}, {0, l.da}, {-l.wa, l.da}}), l.ta));
                s.blocks.push_back(Prism(placed({{0, 0}, {l.wb, 0}, {l.wb, l.db}, {0, l.db}}), l.tb));
                const auto [ex, ey] = placed({{beside, -1e-2}}).front();
                s.point = CQelCoord3D(ex, ey, 1.5);
                s.view = turn + 0.37;
                const double exact = Integrated(s);
                for (const auto& [dx, dy] : places) {
                    const Scene at = Moved(s, dx, dy);
                    for (Form f : {Form::Triangles, Form::BoundaryLines}) {
                        const Computed got = Compute(at, f, 1, {2, false});
                        const std::string what = Name(f) + ", turned " + std::to_string(turn) + ", "
                            + std::to_string(beside * 1e3) + " mm along, moved by " + std::to_string(dx) + ", "
                            + std::to_string(dy) + ", blocks " + std::to_string(l.wa);
                        EXPECT_EQ(got.code, 0) << what;
                        EXPECT_NEAR(got.ratio, exact, 2e-4) << what;
                    }
                }
            }
}

// A wall seen end-on whose line passes the eye by a rounding: the wall two
// turned blocks share, the eye 6.7e-5 m in front of their joint (a scene of
// the battery of kinds), and the side wall of a block too low for the eye
// to be taken onto its corner. Its ends lie 1e-9 degree apart seen from the
// eye, and widening while projecting sampled them where their rays cross
// the wall's line, 49 m out and 86 m behind the eye: wall mode 1 gave
// 0.001545 at 1 degree and 0.007251 at 5 where plainly half the sky is open,
// mode 0 0.493088 at 5 degrees. Widened, every per-sector form stays by its
// plain figure at the step (no underside above the eye to widen).
TEST(SkyJoint, WidenedWhileProjectingAWallSeenEndOnIsSampledAtItsEnds)
{
    const blockfix::P front{-15.812109119943827, 19.466808618603643, 0, 0};
    const std::vector<blockfix::P> a{{-12.164604877747625, 6.9799935597756084, 0, 0},
                                     front,
                                     {-25.468606962162305, 16.646063962875864, 0, 0},
                                     {-21.821102719966103, 4.1592489040478275, 0, 0}};
    const std::vector<blockfix::P> b{front,
                                     {-19.630428658790994, 32.538390377309497, 0, 0},
                                     {-29.286926501009471, 29.717645721581718, 0, 0},
                                     {-25.468606962162305, 16.646063962875864, 0, 0}};
    auto block = [](std::vector<blockfix::P> plan, double top) {
        for (blockfix::P& p : plan) p.z = top;
        return blockfix::BlockOf(plan);
    };
    struct Case {
        std::string what;
        double topA, topB; // no second block where 0
    };
    const Case cases[] = {{"by the joint", 23.287767907895923, 2.7408726221141673},
                          {"by a low block's corner", 1.55, 0}};
    for (const Case& c : cases) {
        Scene s;
        s.blocks.push_back(block(a, c.topA));
        if (c.topB > 0) s.blocks.push_back(block(b, c.topB));
        s.point = CQelCoord3D(-15.812044778958018, 19.466827413149538, 1.5);
        s.view = 0.15416719791095534;
        for (int step : kSanitized ? std::vector<int>{5} : std::vector<int>{1, 5, 10})
            for (Form f : {Form::Triangles, Form::BoundaryLines}) {
                const Computed plain = Compute(s, f, step, {2, false});
                ASSERT_EQ(plain.code, 0) << c.what << ", " << Name(f) << ", step " << step;
                for (int mode : {0, 1}) {
                    const Computed widened = Compute(s, f, step, {mode, true});
                    const std::string where = c.what + ", " + Name(f) + ", mode " + std::to_string(mode) + ", step "
                        + std::to_string(step);
                    EXPECT_EQ(widened.code, 0) << where;
                    EXPECT_NEAR(widened.ratio, plain.ratio, 2e-4) << where;
                }
            }
    }
}

} // namespace
