// The sky factor with the eye by the joint of two blocks whose walls run on
// into each other: blocks sharing a wall with their fronts flush, and a
// gable built as two halves whose single-slope tops meet at the ridge over
// the joint. There is no corner there for the eye to be taken onto.
#include "sky/SkySanitized.hpp"
#include "sky/SkyScenes.hpp"

#include <gtest/gtest.h>

#include <string>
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
