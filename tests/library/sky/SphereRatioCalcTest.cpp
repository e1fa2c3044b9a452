// The sky factor of a check point: sectors, the single pass, the per-sector
// form, expansion afterwards and the refused steps.
#include "SphereUnionTestUtil.hpp"
#include "blocks/BlockFixtures.hpp"
#include "library/blocks/QelBlockCubeArray.hpp"
#include "library/core/QelAssert.hpp"
#include "library/sky/SphereRatioBlock.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using blockfix::Block;

const double Pi = std::atan2(0.0, -1.0);

// A box of the plan rectangle from height bottom to top.
CQelBlockCube Box(double x0, double y0, double x1, double y1, double top, double bottom = 0)
{
    return Block({{x0, y0, top, bottom}, {x1, y0, top, bottom}, {x1, y1, top, bottom}, {x0, y1, top, bottom}});
}

CQelBlockCubeArray List(std::initializer_list<CQelBlockCube> blocks)
{
    CQelBlockCubeArray list;
    for (const CQelBlockCube& b : blocks) list.push_back(b);
    return list;
}

// Azimuth of (x, y) seen from p relative to angle, in degrees.
double Azimuth(const CQelCoord3D& p, double angle, double x, double y)
{
    return (std::atan2(y - p.m_y, x - p.m_x) - angle) * 180 / Pi;
}

bool Within(double az, double lo, double hi)
{
    for (double turn : {-360.0, 0.0, 360.0})
        if (az + turn >= lo - 1e-6 && az + turn <= hi + 1e-6) return true;
    return false;
}

TEST(SphereRatioCalc, DivideBlockSectors)
{
    CQelCoord3D p(1, 2, 0);
    const double angle = 0.4;
    CQelBlockCubeArray blocks = List({Box(-9, -8, 11, 12, 5)});
    const double whole = std::fabs(blocks[0].CalcArea());
    struct Case {
        int step, count;
    };
    for (const Case c : {Case{0, 2}, Case{-3, 2}, Case{10, 36}, Case{7, 52}, Case{180, 2}, Case{200, 2}}) {
        SCOPED_TRACE(c.step);
        const std::vector<CQelBlockCubeArray> sectors = CSphereRatioBlock::DivideBlock(blocks, &p, angle, c.step);
        ASSERT_EQ(static_cast<int>(sectors.size()), c.count);
        // Sector bounds: from the back round through the view direction.
        std::vector<double> bounds{-180};
        const int step = c.step < 1 ? 180 : c.step;
        for (int k = step; k < 180; k += step) bounds.push_back(-180 + k);
        bounds.push_back(0);
        for (int k = step; k < 180; k += step) bounds.push_back(k);
        bounds.push_back(180);
        ASSERT_EQ(bounds.size(), sectors.size() + 1);
        double sum = 0;
        for (std::size_t i = 0; i < sectors.size(); ++i) {
            EXPECT_FALSE(sectors[i].empty()) << i;
            for (const CQelBlockCube& piece : sectors[i]) {
                sum += std::fabs(piece.CalcArea());
                for (const CQelBlockCoord& v : piece.m_Coord) {
                    if (std::hypot(v.m_x - p.m_x, v.m_y - p.m_y) < 1e-9) continue;
                    EXPECT_TRUE(Within(Azimuth(p, angle, v.m_x, v.m_y), bounds[i], bounds[i + 1]))
                        << "sector " << i << " vertex " << v.m_x << "," << v.m_y;
                }
            }
        }
        EXPECT_NEAR(sum, whole, 1e-7);
    }
    EXPECT_TRUE(CSphereRatioBlock::DivideBlock(blocks, nullptr, angle, 10).empty());
    // The two 5-degree remainders of step 7 end at the view and the back.
    std::vector<double> bounds{-180};
    for (int k = 7; k < 180; k += 7) bounds.push_back(-180 + k);
    EXPECT_DOUBLE_EQ(bounds.back(), -5);
}

// The single pass and the per-sector form over no blocks.
TEST(SphereRatioCalc, NoBlocksLeaveTheWholeSky)
{
    CQelBlockCubeArray none;
    for (bool byTriangles : {false, true}) {
        SCOPED_TRACE(byTriangles);
        CSphereRatioBlock r;
        RecordingProgress progress;
        double ratio = 0;
        EXPECT_EQ(r.CalcSphereRatio(&progress, 0.3, false, none, CQelCoord3D(0, 0, 1.5), &ratio, byTriangles, nullptr),
                  0);
        EXPECT_DOUBLE_EQ(ratio, 1.0);
        EXPECT_DOUBLE_EQ(r.GetRatio(), 1.0);
        EXPECT_EQ(r.BlockSize(), 0);
        if (byTriangles) {
            ASSERT_FALSE(progress.calls.empty());
            EXPECT_EQ(progress.calls.front(), "SetRange 36");
            EXPECT_EQ(progress.pos, 36) << "every sector steps, also an empty one";
            ASSERT_FALSE(progress.texts.empty());
            EXPECT_EQ(progress.texts.back(), " 100.0% ");
        }
    }
}

// A step below 1 (an old record's -1) is refused before anything is
// projected, in every form.
TEST(SphereRatioCalc, StepBelowOne)
{
    struct Case {
        bool byTriangles;
        int wallMode;
        bool expand;
        int step;
        int code;
    };
    const Case cases[] = {
        {false, 0, false, 0, CSphereRatioBlock::CodeStepTooSmall},
        {false, 1, false, -1, CSphereRatioBlock::CodeStepTooSmall},
        {true, -1, false, -1, CSphereRatioBlock::CodeStepTooSmall},
        {true, 2, false, 0, CSphereRatioBlock::CodeStepTooSmall},
        {true, 0, true, 0, CSphereRatioBlock::CodeStepTooSmall},
        {false, -1, false, -1, CSphereRatioBlock::CodeStepTooSmall},
        {false, 2, false, 0, CSphereRatioBlock::CodeStepTooSmall},
        {false, 0, true, 0, CSphereRatioBlock::CodeStepTooSmall},
        {false, 2, false, 1, 0},
        {false, 0, false, 1, 0},
    };
    CQelBlockCubeArray blocks = List({Box(5, -5, 15, 5, 10)});
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.byTriangles << " mode " << c.wallMode << " step " << c.step);
        CSphereRatioBlock r;
        r.m_WallMode = c.wallMode;
        r.m_bExpand = c.expand;
        r.m_AngleStep = c.step;
        r.m_Block.resize(2);
        r.m_Ratio = 0.5;
        RecordingProgress progress;
        double ratio = 123;
        EXPECT_EQ(r.CalcSphereRatio(&progress, 0, false, blocks, CQelCoord3D(), &ratio, c.byTriangles, nullptr), c.code);
        if (c.code != 0) {
            EXPECT_EQ(ratio, -1);
            EXPECT_EQ(r.GetRatio(), -1);
            EXPECT_EQ(r.BlockSize(), 0);
            EXPECT_TRUE(progress.calls.empty());
        } else {
            EXPECT_GT(ratio, 0.5);
            EXPECT_LT(ratio, 1);
            EXPECT_EQ(ratio, r.GetRatio());
        }
    }
}

// The outline of a roof in the angle plane, counter-clockwise: its top
// vertices run towards decreasing azimuth.
CSphereRatioBlockParam Roof()
{
    CSphereRatioBlockParam b;
    for (auto [ad, ae] : {std::pair{0.0, 0.0}, {0.2, 0.0}, {0.2, 0.4}, {0.1, 0.5}, {0.0, 0.4}})
        b.m_pt.push_back(AnglePt(ad, ae));
    return b;
}

double Expanded(double ad, double ae, int step)
{
    const double phi = step * Pi / 180;
    double a = ad;
    while (a >= phi) a -= phi;
    return std::acos(std::cos(ae) / std::cos(a - phi / 2));
}

TEST(SphereRatioCalc, BlockExpand)
{
    CSphereRatioBlock r;
    r.m_AngleStep = 10;
    r.m_WallMode = 0;
    r.m_Block.push_back(Roof());
    CSphereRatioBlockParam hole = Roof();
    std::reverse(hole.m_pt.begin(), hole.m_pt.end());
    r.m_Block.push_back(hole);
    r.BlockExpand();

    const CSphereCoordD2DArray& pts = r.m_Block[0].m_pt;
    EXPECT_DOUBLE_EQ(pts[3].m_AE, std::acos(std::cos(0.5) / std::cos(0.1 - Pi / 36)));
    EXPECT_LT(pts[3].m_AE, 0.5);
    EXPECT_NEAR(pts[2].m_AE, Expanded(0.2, 0.4, 10), 1e-12);
    EXPECT_NEAR(pts[4].m_AE, Expanded(0.0, 0.4, 10), 1e-12);
    // The chart position follows the new elevation; the azimuth stays.
    EXPECT_NEAR(pts[3].m_XY.m_y, std::cos(pts[3].m_AE) * std::sin(0.1), 1e-12);
    EXPECT_EQ(pts[3].m_AD, 0.1);
    // The horizon vertices run towards increasing azimuth: left alone.
    EXPECT_EQ(pts[0].m_AE, 0.0);
    EXPECT_EQ(pts[1].m_AE, 0.0);
    EXPECT_EQ(r.m_Block[1].m_pt, hole.m_pt) << "holes are left alone";

    // Mode 1 takes the horizon vertices, which cannot rise above the horizon
    // side of their sector; without a step nothing is expanded.
    for (auto [mode, step] : {std::pair{1, 10}, {0, 0}}) {
        CSphereRatioBlock other;
        other.m_AngleStep = step;
        other.m_WallMode = mode;
        other.m_Block.push_back(Roof());
        other.BlockExpand();
        EXPECT_EQ(other.m_Block[0].m_pt, Roof().m_pt) << mode << " " << step;
    }
}

double SinglePass(CQelBlockCubeArray blocks, double angle, int wallMode = 2, int step = 10, bool mirror = false)
{
    CSphereRatioBlock r;
    r.m_WallMode = wallMode;
    r.m_AngleStep = step;
    double ratio = 0;
    EXPECT_EQ(r.CalcSphereRatio(nullptr, angle, mirror, blocks, CQelCoord3D(1, 1, 1.5), &ratio, false, nullptr), 0);
    return ratio;
}

// Turns the blocks about the point (1, 1).
CQelBlockCubeArray Turned(CQelBlockCubeArray blocks, double t)
{
    for (CQelBlockCube& b : blocks) {
        for (CQelBlockCoord& v : b.m_Coord) {
            const double x = v.m_x - 1, y = v.m_y - 1;
            v.m_x = 1 + x * std::cos(t) - y * std::sin(t);
            v.m_y = 1 + x * std::sin(t) + y * std::cos(t);
        }
        b.SetMinMax();
        b.GetPlaneEquation(false);
        b.GetPlaneEquation(true);
    }
    return blocks;
}

TEST(SphereRatioCalc, SinglePass)
{
    const CQelBlockCubeArray blocks =
        List({Box(6, -4, 16, 6, 12), Box(-8, 3, -3, 9, 20), Box(-2, -12, 4, -7, 6, 2)});
    const double plain = SinglePass(blocks, 0.2);
    EXPECT_GT(plain, 0.3);
    EXPECT_LT(plain, 1);
    EXPECT_NEAR(SinglePass(Turned(blocks, 0.7), 0.9), plain, 1e-9) << "blocks and view turned together";
    EXPECT_NEAR(SinglePass(blocks, 0.2, 2, 10, true), plain, 1e-12) << "a mirrored chart covers as much";
    // A block hidden behind another changes nothing.
    CQelBlockCubeArray hidden = blocks;
    hidden.push_back(Box(20, 0, 22, 2, 3));
    EXPECT_NEAR(SinglePass(hidden, 0.2), plain, 1e-9);
    // Expanding afterwards projects plainly at 1 degree, then wall mode 0
    // lowers the tops (more sky) and mode 1 the bottoms of the raised block.
    const double fine = SinglePass(blocks, 0.2, -1, 1);
    const double tops = SinglePass(blocks, 0.2, 0);
    EXPECT_GT(tops, fine + 1e-4);
    EXPECT_LT(tops, fine + 0.05);
    EXPECT_LT(SinglePass(blocks, 0.2, 1), fine);
}

TEST(SphereRatioCalc, SinglePassCancel)
{
    CQelBlockCubeArray blocks = List({Box(6, -4, 16, 6, 12)});
    CSphereRatioBlock r;
    RecordingProgress progress;
    progress.cancelAtCheck = 0;
    double ratio = 0;
    EXPECT_EQ(r.CalcSphereRatio(&progress, 0, false, blocks, CQelCoord3D(), &ratio, false, nullptr), 1);
    EXPECT_EQ(ratio, -1);
    EXPECT_EQ(r.GetRatio(), -1);
}

CQelBlockCubeArray Scene()
{
    return List({Box(6, -4, 16, 6, 12), Box(-8, 3, -3, 9, 20), Box(-2, -12, 4, -7, 6, 2)});
}

int PerSector(CSphereRatioBlock& r, CQelBlockCubeArray blocks, CQelProgressCore* progress, double* ratio)
{
    return r.CalcSphereRatio(progress, 0.2, false, blocks, CQelCoord3D(1, 1, 1.5), ratio, true, nullptr);
}

TEST(SphereRatioCalc, PerSectorForms)
{
    const double plain = SinglePass(Scene(), 0.2);
    for (bool fan : {false, true}) {
        SCOPED_TRACE(fan);
        CSphereRatioBlock r;
        r.m_bFunShape = fan;
        r.m_bOption = true; // not read: holes are bridged all the same
        double ratio = 0;
        ASSERT_EQ(PerSector(r, Scene(), nullptr, &ratio), 0) << "no progress object";
        EXPECT_EQ(ratio, r.GetRatio());
        EXPECT_NEAR(ratio, plain, 1e-6) << "the forms agree";
        EXPECT_EQ(r.GetFunShapeSize() > 0, fan);
        int triangles = 0;
        for (int i = 0; i < r.BlockSize(); ++i) triangles += r.GetTriangleSize(i);
        EXPECT_GT(triangles, 0);
    }
}

TEST(SphereRatioCalc, CancelInTheLastSector)
{
    CSphereRatioBlock whole;
    RecordingProgress steps;
    double ratio = 0;
    ASSERT_EQ(PerSector(whole, Scene(), &steps, &ratio), 0);
    ASSERT_GT(whole.BlockSize(), 3);

    CSphereRatioBlock cancelled;
    RecordingProgress progress;
    progress.cancelAtCheck = 35;
    EXPECT_EQ(PerSector(cancelled, Scene(), &progress, &ratio), 1);
    EXPECT_EQ(ratio, -1);
    EXPECT_EQ(cancelled.GetRatio(), -1);
    EXPECT_EQ(progress.pos, 36);
    // Every sector's outlines are kept (their areas were never summed).
    ASSERT_EQ(cancelled.BlockSize(), whole.BlockSize());
    for (int i = 0; i < whole.BlockSize(); ++i) {
        EXPECT_TRUE(cancelled.m_Block[i].m_pt == whole.m_Block[i].m_pt) << i;
        EXPECT_TRUE(cancelled.m_Block[i].m_Triangle == whole.m_Block[i].m_Triangle) << i;
    }
}

// A progress object whose check fails an invariant, as a failed assertion
// anywhere in the computation would.
class FailingProgress : public RecordingProgress {
public:
    bool CheckAbort() override
    {
        QEL_ASSERT(checks++ < 3);
        return false;
    }
};

int reportedToTheHandlerBefore = 0;

// A failed invariant during the computation is a refusal with its own code,
// in either form, never a stop: the object is as after any refusal, the
// handler in place before (here one that counts) is back and was never
// called, and the next computation is right.
TEST(SphereRatioCalc, AFailedInvariantIsARefusal)
{
    for (bool byTriangles : {false, true}) {
        SCOPED_TRACE(byTriangles);
        reportedToTheHandlerBefore = 0;
        const qel::AssertHandler before =
            qel::SetAssertHandler([](const qel::AssertionFailure&) { ++reportedToTheHandlerBefore; });
        CSphereRatioBlock r;
        FailingProgress progress;
        CQelBlockCubeArray blocks = Scene();
        double ratio = 0;
        const int code =
            r.CalcSphereRatio(&progress, 0.2, false, blocks, CQelCoord3D(1, 1, 1.5), &ratio, byTriangles, nullptr);
        const qel::AssertHandler after = qel::SetAssertHandler(before);
        EXPECT_EQ(code, CSphereRatioBlock::CodeInvariantFailed);
        EXPECT_EQ(ratio, -1);
        EXPECT_EQ(r.GetRatio(), -1);
        EXPECT_EQ(r.BlockSize(), 0);
        EXPECT_EQ(r.GetFunShapeSize(), 0);
        EXPECT_EQ(reportedToTheHandlerBefore, 0);
        after(qel::AssertionFailure{"", 0, ""});
        EXPECT_EQ(reportedToTheHandlerBefore, 1) << "the handler before is back";

        CSphereRatioBlock fresh;
        double want = 0;
        ASSERT_EQ(fresh.CalcSphereRatio(nullptr, 0.2, false, blocks, CQelCoord3D(1, 1, 1.5), &want, byTriangles,
                                        nullptr),
                  0);
        ASSERT_EQ(r.CalcSphereRatio(nullptr, 0.2, false, blocks, CQelCoord3D(1, 1, 1.5), &ratio, byTriangles,
                                    nullptr),
                  0);
        EXPECT_EQ(ratio, want);
    }
}

TEST(SphereRatioCalc, BlockWithinOneSector)
{
    // A tower from 3 to 7 degrees left of the view direction.
    auto at = [](double degrees, double d) {
        const double a = 0.2 + degrees * Pi / 180;
        return blockfix::P{1 + d * std::cos(a), 1 + d * std::sin(a), 15};
    };
    CQelBlockCubeArray tower = List({Block({at(3, 10), at(3, 14), at(7, 14), at(7, 10)})});
    CSphereRatioBlock r;
    RecordingProgress progress;
    double ratio = 0;
    ASSERT_EQ(PerSector(r, tower, &progress, &ratio), 0);
    EXPECT_LT(ratio, 1);
    EXPECT_EQ(progress.pos, 36) << "the empty sectors step too";
    ASSERT_GT(r.BlockSize(), 0);
    for (const CSphereRatioBlockParam& b : r.m_Block)
        for (const CSphereCoordD2D& p : b.m_pt) {
            EXPECT_GE(p.m_AD, -1e-9);
            EXPECT_LE(p.m_AD, 10 * Pi / 180 + 1e-9);
        }
}

} // namespace
