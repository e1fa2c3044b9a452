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

} // namespace
