// The sky factor of an eye a hair from a face: within the band where the
// eye is moved onto the face, just past it and farther, every form is right
// or refuses with a code.
#include "blocks/BlockFixtures.hpp"
#include "library/blocks/QelBlockCubeArray.hpp"
#include "library/core/QelAssert.hpp"
#include "library/sky/SphereA.hpp"
#include "library/sky/SphereRatioBlock.hpp"
#include "sky/SkyReference.hpp"
#include "sky/SkySanitized.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace {

const double kPi = std::acos(-1.0);

const CQelCoord3D kEye(0, 0, 1.5);
constexpr double kView = 0.4;

// A 10 x 6 m ground block 12 m high whose long face runs at `turn` degrees
// and passes `gap` m to the right of the eye, the eye's foot on it 5.8 m
// from the face's start.
CQelBlockCube NearBlock(double turn, double gap)
{
    const double a = turn * kPi / 180, ux = std::cos(a), uy = std::sin(a), nx = -uy, ny = ux;
    const double x = gap * nx - 5.8 * ux, y = gap * ny - 5.8 * uy;
    const std::vector<blockfix::P> plan{{x, y, 12, 0},
                                        {x + 10 * ux, y + 10 * uy, 12, 0},
                                        {x + 10 * ux + 6 * nx, y + 10 * uy + 6 * ny, 12, 0},
                                        {x + 6 * nx, y + 6 * ny, 12, 0}};
    return blockfix::BlockOf(plan);
}

enum Form { OnePass, Triangles, BoundaryLines };

struct Walls {
    int mode;
    bool expand;
};

struct Outcome {
    int code = 0;
    double ratio = -1;
};

Outcome ComputeAt(CQelBlockCubeArray blocks, const CQelCoord3D& eye, double view, Form form, int step, Walls walls)
{
    CSphereRatioBlock result;
    result.m_AngleStep = step;
    result.m_WallMode = walls.mode;
    result.m_bExpand = walls.expand;
    result.m_bFunShape = form == BoundaryLines;
    Outcome out;
    out.code = result.CalcSphereRatio(nullptr, view, false, blocks, eye, &out.ratio, form != OnePass, nullptr);
    return out;
}

Outcome Compute(const CQelBlockCube& block, Form form, int step, Walls walls)
{
    CQelBlockCubeArray blocks;
    blocks.push_back(block);
    return ComputeAt(blocks, kEye, kView, form, step, walls);
}

double Integrated(const CQelBlockCube& block)
{
    return 1 - skyref::IntegratedCovered({skyref::FromBlock(block)}, {kEye.m_x, kEye.m_y, kEye.m_z});
}

std::string Name(Form f, int step, Walls w)
{
    const char* form = f == OnePass ? "one pass" : f == Triangles ? "by triangles" : "boundary lines";
    return std::string(form) + " step " + std::to_string(step) + " wall mode " + std::to_string(w.mode)
        + (w.expand ? " expanding" : "");
}

// The face 2.52e-5 m from the eye, just past the band within which the eye
// is moved onto it: the near corners of the sectors' pieces on the rays by
// the face's foot lay within 2.5e-5 of the eye in x and in y, though not in
// distance, and their walls were dropped as ending at the eye. By triangles
// and the boundary lines lost those sectors' cover: 0.531459 / 0.541467 /
// 0.551745 at steps 1 / 5 / 10 against 0.5000017.
TEST(SkyNearFace, AFaceJustPastTheEyeBandCoversItsSectors)
{
    const CQelBlockCube block = NearBlock(-26.974642535872583, 2.52e-5);
    for (Form f : {Triangles, BoundaryLines})
        for (int step : {1, 5, 10}) {
            if (kSanitized && step == 1) continue;
            const Outcome got = Compute(block, f, step, {2, false});
            EXPECT_EQ(got.code, 0) << Name(f, step, {2, false});
            EXPECT_NEAR(got.ratio, 0.5000017, 2e-5) << Name(f, step, {2, false});
        }
}

// Every form and wall mode at the given steps, for an eye `gap` from a
// face: plainly at 1 degree every form agrees with the integration;
// otherwise the per-sector forms agree with the one pass in the same mode
// (widened while projecting, they widen the sectors' own chords and only
// agree with each other). A refusal, with its code, is sound only with the
// eye within 1e-4 of the face.
void ExpectRightOrRefused(const CQelBlockCube& block, double gap, const std::string& scene, const std::vector<int>& steps)
{
    const Walls walls[] = {{2, false}, {-1, false}, {0, false}, {1, false}, {0, true}, {1, true}};
    const double reference = Integrated(block);
    for (Walls w : walls)
        for (int step : steps) {
            const Outcome once = Compute(block, OnePass, step, w);
            Outcome sector[2];
            for (Form f : {Triangles, BoundaryLines}) {
                const Outcome got = Compute(block, f, step, w);
                sector[f - 1] = got;
                const std::string what = scene + Name(f, step, w);
                if (got.code != 0) {
                    EXPECT_LE(gap, 1e-4) << what << ": refused with " << got.code;
                    EXPECT_EQ(got.ratio, -1.0) << what;
                    continue;
                }
                const bool plain = w.mode == -1 || w.mode == 2;
                if (plain && step == 1) {
                    EXPECT_NEAR(got.ratio, reference, 2e-4) << what;
                }
                if (once.code == 0 && !w.expand) {
                    EXPECT_NEAR(got.ratio, once.ratio, 2e-4) << what;
                }
            }
            EXPECT_EQ(once.code, 0) << scene << Name(OnePass, step, w);
            if (w.mode == -1 || w.mode == 2) {
                EXPECT_NEAR(once.ratio, reference, step == 1 ? 2e-4 : 5e-3) << scene << Name(OnePass, step, w);
            }
            if (w.expand && sector[0].code == 0 && sector[1].code == 0) {
                EXPECT_NEAR(sector[0].ratio, sector[1].ratio, 1e-4) << scene << Name(Triangles, step, w);
            }
        }
}

// A sweep of the face's distance from the eye, inside the band, across it
// and beyond, at several turns of the block.
TEST(SkyNearFace, EveryFormRightOrRefusedAcrossTheDistance)
{
    std::vector<double> gaps{1e-6, 2.4e-5, 2.52e-5, 2.9e-5, 3.5e-5, 1e-4, 1e-3};
    std::vector<double> turns{-26.974642535872583, 37.5, 101.3, -135.2};
    std::vector<int> steps{1, 5, 10};
    if (kSanitized) {
        gaps = {2.4e-5, 2.6e-5};
        turns = {-26.974642535872583, 101.3};
        steps = {10};
    }
    for (double gap : gaps)
        for (double turn : turns)
            ExpectRightOrRefused(NearBlock(turn, gap), gap,
                                 "gap " + std::to_string(gap) + " turn " + std::to_string(turn) + ": ", steps);
}

// A raised L 27.7 m high turned by `turn` degrees, the eye `gap` m from its
// inner corner in the notch, `toward` degrees from one of the corner's walls
// (45: as far from both).
CQelBlockCube NearInnerCorner(double turn, double gap, double toward)
{
    const double a = turn * kPi / 180, c = std::cos(a), s = std::sin(a);
    const double ex = gap * std::cos(toward * kPi / 180), ey = gap * std::sin(toward * kPi / 180);
    std::vector<blockfix::P> plan;
    for (const auto& [x, y] : {std::pair{-6.0, -4.0}, {8.0, -4.0}, {8.0, 0.0}, {0.0, 0.0}, {0.0, 9.0}, {-6.0, 9.0}})
        plan.push_back({(x - ex) * c - (y - ey) * s, (x - ex) * s + (y - ey) * c, 27.715896190135535, 0.56357063582789424});
    return blockfix::BlockOf(plan);
}

// The same across an eye's distance from an inner corner. 3.2e-5 m off it
// on the bisector, 2.26e-5 m from both walls, the eye was taken onto one
// wall and left the corner 2.26e-5 m beside it: too far to count as the
// eye, so near that the raised walls' tops there fell on the chart's centre,
// and the one pass saw 2.0e-7 of sky (the sectors refused, 4) where a
// quarter is open.
TEST(SkyNearFace, EveryFormRightOrRefusedNearAnInnerCorner)
{
    std::vector<double> gaps{1e-6, 2.4e-5, 3.2e-5, 1e-3};
    std::vector<double> towards{45, 20, 80};
    std::vector<double> turns{-159.3, 21.7};
    std::vector<int> steps{1, 10};
    if (kSanitized) {
        gaps = {3.2e-5};
        towards = {45};
        turns = {21.7};
        steps = {10};
    }
    for (double gap : gaps)
        for (double toward : towards)
            for (double turn : turns)
                ExpectRightOrRefused(NearInnerCorner(turn, gap, toward), gap,
                                     "gap " + std::to_string(gap) + " toward " + std::to_string(toward) + " turn "
                                         + std::to_string(turn) + ": ",
                                     steps);
}

// An eye 1e-4 m off an outer corner of a 23.4 m high block whose underside
// is below it: the tops of the walls by the corner project within 4e-6 of
// the chart's centre, where the 1-degree sectors' points fall within the
// chart's tolerance of each other, and a sector's outline came out inside
// out: the per-sector forms covered three quarters of the sky (0.2500068
// against 0.750002). The eye is taken onto the corner, as on it.
struct TallCorner {
    int mode;
    bool expand;
    int step;
};

TEST(SkyNearFace, AnEyeOffATallCornerSeesItsQuarterCovered)
{
    const std::vector<blockfix::P> plan{{16.203009638949069, 3.4622479771858008, 24.892729845446361, 0.26383460262471076},
                                        {11.738448740445483, -11.777178653643647, 24.892729845446361, 0.26383460262471076},
                                        {25.749461249665941, -15.881861862037139, 24.892729845446361, 0.26383460262471076},
                                        {30.214022148169526, -0.64243523120769064, 24.892729845446361, 0.26383460262471076}};
    const CQelBlockCube block = blockfix::BlockOf(plan);
    const CQelCoord3D eye(16.202961660294058, 3.4623357157101999, 1.5);
    const double reference = 1 - skyref::IntegratedCovered({skyref::FromBlock(block)}, {eye.m_x, eye.m_y, eye.m_z});
    std::vector<TallCorner> cases{{2, false, 1}, {2, false, 5}, {-1, false, 1}, {0, false, 1}, {1, false, 5}};
    if (kSanitized) cases = {{2, false, 5}};
    for (const TallCorner& c : cases)
        for (bool boundaryLines : {false, true}) {
            CSphereRatioBlock result;
            result.m_AngleStep = c.step;
            result.m_WallMode = c.mode;
            result.m_bExpand = c.expand;
            result.m_bFunShape = boundaryLines;
            CQelBlockCubeArray blocks;
            blocks.push_back(block);
            double ratio = -1;
            const int code = result.CalcSphereRatio(nullptr, 3.0434052639305573, false, blocks, eye, &ratio, true, nullptr);
            const std::string what = Name(boundaryLines ? BoundaryLines : Triangles, c.step, {c.mode, c.expand});
            EXPECT_EQ(code, 0) << what;
            EXPECT_NEAR(ratio, reference, 2e-4) << what;
        }
}

// A 10 m square block 20 m high with a corner at the origin, the eye on its
// wall y = 0, or 1e-5 m off it (moved onto it), 0.5 to 2 mm from that outer
// corner: the wall hides half the sky. The eye on the wall within 1e-3 m of
// the corner was taken onto it, where only a quarter is hidden (0.75 in
// every form); from 1 mm on, the corner lay within the point tolerance of
// the rays a degree or two off the wall, their sectors' pieces collapsed onto
// the cuts, and the per-sector forms stopped at step 1 (a piece on a cut has
// no side) or gave 0.50225, 0.49948.
struct OnWall {
    double x, y, view;
};

TEST(SkyNearFace, AnEyeOnAWallNearAnOuterCornerHasHalfTheSkyHidden)
{
    const CQelBlockCube block =
        blockfix::BlockOf(std::vector<blockfix::P>{{-10, -10, 20, 0}, {0, -10, 20, 0}, {0, 0, 20, 0}, {-10, 0, 20, 0}});
    std::vector<OnWall> eyes{{-0.0005, 1e-5, 0.3},  {-0.0005, 0, 0.3},     {-0.0009, 0, 0.3}, {-0.0011, 0, 0.3},
                             {-0.0011, 0, 1.234},   {-0.0011, 0, 0},       {-0.0015, 0, 0.3}, {-0.0018, 0, 1.234},
                             {-0.002, 0, 0.3}};
    std::vector<Walls> walls{{2, false}, {-1, false}, {0, false}, {1, false}, {0, true}, {1, true}};
    std::vector<int> steps{1, 5, 10};
    if (kSanitized) {
        eyes = {{-0.0005, 1e-5, 0.3}, {-0.0011, 0, 0.3}};
        walls = {{2, false}};
        steps = {1};
    }
    for (const OnWall& e : eyes) {
        // The integration on the wall, where the eye is moved.
        const double reference = 1 - skyref::IntegratedCovered({skyref::FromBlock(block)}, {e.x, 0, 1.5});
        ASSERT_NEAR(reference, 0.5, 1e-6);
        CQelBlockCubeArray blocks;
        blocks.push_back(block);
        for (Walls w : walls)
            for (int step : steps)
                for (Form f : {OnePass, Triangles, BoundaryLines}) {
                    const std::string what = "eye (" + std::to_string(e.x) + ", " + std::to_string(e.y) + ") view "
                        + std::to_string(e.view) + ", " + Name(f, step, w);
                    const Outcome got = ComputeAt(blocks, CQelCoord3D(e.x, e.y, 1.5), e.view, f, step, w);
                    EXPECT_EQ(got.code, 0) << what;
                    EXPECT_NEAR(got.ratio, reference, 2e-4) << what;
                }
    }
}

// The eye on the front wall y = 0 of a ground block 12 m high near a corner,
// where another wall of the block, or a chord of its convex pieces, passes
// within the point tolerance of the eye without running through it: a V
// notch from the back whose tip comes within `tip` of the front wall (the
// chord from the tip to the front corner passes x * tip / 15 m from the
// eye), or a plate 1 mm thick whose slanted end passes 1e-6 m from it, or
// 1e-5 m from a vertex put at the eye. The wall hides half the sky. The
// per-sector forms stopped (a piece lying on both its cuts has no side) or
// gave 0.000000, 0.002254, 0.480031; the plate gave 0.999841 in one pass,
// its ends taken for the eye, and with the vertex at the eye 0.9999 in every
// form (its outline was taken apart there as touching itself).
struct ByACorner {
    std::vector<std::pair<double, double>> plan;
    double x, view;
};

std::vector<std::pair<double, double>> Notched(double tip)
{
    return {{0, 0}, {30, 0}, {30, 20}, {18, 20}, {15, tip}, {12, 20}, {0, 20}};
}

TEST(SkyNearFace, AnEyeOnAWallBesideAnotherWallWithinTheBandHasHalfTheSkyHidden)
{
    qel::ScopedThrowingAsserts asserts;
    std::vector<ByACorner> scenes{{Notched(0.01), 0.01, 0.3},      {Notched(0.01), 0.0005, kPi / 2},
                                  {Notched(0.01), 0.03, 0.3},      {Notched(0.05), 0.003, 0.3},
                                  {Notched(0.1), 0.003, -2.0},     {Notched(0.07), 0.001, kPi / 2},
                                  {{{0, 0}, {30, 0}, {31, 0.001}, {1, 0.001}}, 0.001, kPi / 2},
                                  {{{0, 0}, {0.004, 0}, {30, 0}, {30.4, 0.001}, {0.4, 0.001}}, 0.004, 0.3}};
    std::vector<Walls> walls{{2, false}, {0, false}, {1, false}, {1, true}};
    std::vector<int> steps{1, 10};
    if (kSanitized) {
        scenes = {scenes[0], scenes.back()};
        walls = {{2, false}};
        steps = {1};
    }
    for (std::size_t k = 0; k < scenes.size(); ++k) {
        const ByACorner& s = scenes[k];
        std::vector<blockfix::P> plan;
        for (const auto& [x, y] : s.plan) plan.push_back({x, y, 12, 0});
        CQelBlockCubeArray blocks;
        blocks.push_back(blockfix::BlockOf(plan));
        const CQelCoord3D eye(s.x, 0, 1.5);
        ASSERT_NEAR(1 - skyref::IntegratedCovered({skyref::FromBlock(blocks[0])}, {eye.m_x, 0, 1.5}), 0.5, 1e-6);
        for (Walls w : walls)
            for (int step : steps)
                for (Form f : {OnePass, Triangles, BoundaryLines}) {
                    const std::string what = "scene " + std::to_string(k) + ", " + Name(f, step, w);
                    const Outcome got = ComputeAt(blocks, eye, s.view, f, step, w);
                    EXPECT_EQ(got.code, 0) << what;
                    EXPECT_NEAR(got.ratio, 0.5, 2e-4) << what;
                }
    }
}

// A wall along a ray through the eye with its near end a hair from the eye
// and a rounding off that ray (the cut of a sector or a half by an eye
// beside a face): every sample lies on the wall. The crossings of the end
// rays, and of a whole degree's ray between them, with so near a line lay
// anywhere on it, 12 m ahead of the eye or 64 m behind.
struct AlongRay {
    double degrees, nearEnd, farEnd, nearOff, farOff; // ends' azimuths off the ray, degrees
};

TEST(SkyNearFace, AWallAlongARayIsSampledOnItself)
{
    const AlongRay walls[] = {{180, 1.01e-4, 20.19, -1.0076e-9, -5e-15},
                              {-174, 4.7e-5, 8.2, 1.3e-9, -2e-13},
                              {-174, 4.7e-5, 8.2, -2e-13, 1.3e-9},
                              {37, 3e-5, 15, 2.5e-9, 0}};
    for (const AlongRay& w : walls)
        for (int step : {1, 10}) {
            CSphereA projector;
            projector.m_AngleStep = step;
            projector.m_ProjType = CSphereA::PROJ_ORTHO;
            const CQelCoord3D eye(0, 0, 0);
            projector.SetChkPnt(&eye, 0);
            auto end = [](double r, double deg) {
                return CQelBlockCoord(r * std::cos(deg * kPi / 180), r * std::sin(deg * kPi / 180), 14, -1);
            };
            const CQelBlockCoord a = end(w.nearEnd, w.degrees + w.nearOff), b = end(w.farEnd, w.degrees + w.farOff);
            for (bool outward : {true, false}) {
                CSphereCoordD2DArray out;
                projector.CalcSide(outward ? a : b, outward ? b : a, 1, 2, false, out);
                const double dx = b.m_x - a.m_x, dy = b.m_y - a.m_y, len = std::hypot(dx, dy);
                for (const CSphereCoordD2D& p : out) {
                    const double px = p.m_SrcPt.m_x - a.m_x, py = p.m_SrcPt.m_y - a.m_y;
                    const double along = (px * dx + py * dy) / len;
                    EXPECT_NEAR(std::fabs(px * dy - py * dx) / len, 0, 1e-9) << w.degrees << " step " << step;
                    EXPECT_GE(along, -1e-9) << w.degrees << " step " << step << " at " << p.m_SrcPt.m_x;
                    EXPECT_LE(along, len + 1e-9) << w.degrees << " step " << step << " at " << p.m_SrcPt.m_x;
                }
            }
        }
}

// Scenes of the battery of kinds with the eye a hair from a face or a
// corner, each cut down to the blocks its fault needs, and the wall modes
// and steps at which it showed.
struct Setting {
    int mode;
    bool expand;
    int step;
};

struct KindScene {
    const char* what;
    CQelCoord3D eye;
    double view;
    std::vector<std::vector<blockfix::P>> blocks;
    std::vector<Setting> settings;
    double within = 2e-4;
};

std::vector<KindScene> KindScenes()
{
    return {
        // The cut along the view ray ends 1e-4 from the eye, a rounding off
        // that ray: sampled as the crossing of two near-parallel lines, its
        // far end landed 12 m ahead of the eye instead of 20 m behind, and
        // the half's outline ran through it. One pass 0.2971 (0.3097 with
        // this block alone), by triangles 0.0157 at 10 degrees, against 0.4875.
        {"an eye 1e-4 m from a face (EyeOnFace 57)",
         CQelCoord3D(-9.7694275761489013, -1.9497588817676217, 1.5),
         -1.8289414253893055,
         {{{-19.59937249316167, 2.19952785360476, 15.771482940348044, 0},
           {-2.8515166633691091, -4.8696712883606592, 15.771482940348044, 0},
           {4.9200138163966045, 13.542099187773918, 15.771482940348044, 0},
           {-11.827842013395955, 20.611298329739338, 15.771482940348044, 0}}},
         {{2, false, 1}, {2, false, 10}, {0, false, 10}, {1, false, 10}}},
        // The same cut's end 2.7e-5 from the eye, past the band within which
        // the eye is moved onto the face: by triangles 4.0e-6 and the boundary
        // lines 1.9e-6 against 0.5000019.
        {"an eye 2.7e-5 m from a face (EyeOnFace 45)",
         CQelCoord3D(-8.0300308402901255, 10.844969782004622, 1.5),
         1.3731640096092059,
         {{{-13.875481231914584, 15.752349162463984, 27.492455801078979, 0},
           {-5.5396943575626318, 8.7543298443166133, 27.492455801078979, 0},
           {-1.7453158425986885, 13.274055953008302, 27.492455801078979, 0},
           {-10.081102716950642, 20.272075271155675, 27.492455801078979, 0}}},
         {{2, false, 1}, {0, false, 1}, {1, false, 1}}},
        // A raised block 2.7e-5 m off the eye: a 1-degree sector's cut ends
        // 5e-5 from the eye on the ray of a whole degree, a rounding off it,
        // and that ray's crossing with the cut landed 64 m behind the eye
        // (code 9, or 0.4990 once the cut's ends were its own).
        {"an eye 2.7e-5 m from a raised block's face (EyeOnFace 54)",
         CQelCoord3D(-6.4902478051078702, -1.6642520657291584, 1.5),
         1.1509414060366234,
         {{{-3.1245283303368532, -13.463265018562154, 21.391783474594998, 0.68267699029298501},
           {-7.3955238287263665, 1.5091981360168454, 21.391783474594998, 0.68267699029298501},
           {-11.806831153764046, 0.25084314574347744, 21.391783474594998, 0.68267699029298501},
           {-7.535835655374532, -14.721620008835522, 21.391783474594998, 0.68267699029298501}}},
         {{2, false, 1}, {0, false, 1}, {1, false, 1}}},
        // An L raised 3.2e-5 over the eye, which stands under it: the piece
        // over the eye is raised to the zenith, and in each 1-degree sector
        // its walls' tops lie a hair from the chart's centre, a sliver apart.
        // The triangulator leaves such slivers out of its triangles: by
        // triangles 2.4e-4 of sky against 3.1e-9 integrated.
        {"an eye 3.2e-5 m under an underside (EyeOnFace 29)",
         CQelCoord3D(3.8247686259945226, 2.7822617412652235, 1.5),
         0.0024895026096452,
         {{{6.4867661367745271, 8.5716106538135204, 20.251423228243816, 1.500032},
           {-0.11563371126298883, -4.2342489216411625, 20.251423228243816, 1.500032},
           {3.711041740578815, -6.2071927348121072, 20.251423228243816, 1.500032},
           {8.8400118927977847, 3.7408372312217408, 20.251423228243816, 1.500032},
           {11.592072041695227, 2.321939780269064, 20.251423228243816, 1.500032},
           {13.065501737513774, 5.1797693896898984, 20.251423228243816, 1.500032}}},
         {{2, false, 1}, {1, false, 10}}},
        // A box raised 3.2e-5 m over the eye, which stands under it 0.2 m
        // from a wall: its underside's far edges lie below 2.5e-5 rad, where
        // the boundary lines' cut merged their ends with the sectors' feet
        // and the sky under them, the circular segments the chords leave,
        // was lost: half the sky at 5 and 10 degrees (0.0023 against 0.0041
        // on the scene this came from).
        {"an eye 3.2e-5 m under an underside, at 5 and 10 degrees",
         CQelCoord3D(0, 0, 1.5),
         0.3,
         {{{-5, -0.2, 20, 1.500032}, {10, -0.2, 20, 1.500032}, {10, 12, 20, 1.500032}, {-5, 12, 20, 1.500032}}},
         {{2, false, 5}, {2, false, 10}, {-1, false, 10}, {0, true, 5}, {0, true, 10}},
         1e-6},
        // The eye 7.07e-8 m off an L's inner corner, taken onto it: both
        // pieces are raised over it, and expanding afterwards at 10 degrees
        // the slivers of their walls' tops by the chart's centre were lost:
        // by triangles 0.2502071 (mode 0) and 0.2502077 (mode 1, past the
        // plain 0.2500003, which that mode only covers more of).
        {"an eye 7.07e-8 m off an inner corner (EyeOnCorner 61)",
         CQelCoord3D(-18.684779704874316, 13.65930593705842, 1.5),
         -2.5834027780972786,
         {{{-15.633664552977589, 21.700264407436723, 8.5232920796378977, 0},
           {-27.267041495421015, 10.534407635173142, 8.5232920796378977, 0},
           {-24.712959894825502, 7.8733853233614681, 8.5232920796378977, 0},
           {-18.684779702824152, 13.659306037037402, 8.5232920796378977, 0},
           {-8.9114079856056527, 3.4767182156131735, 8.5232920796378977, 0},
           {-3.3062112351635742, 8.856654274200821, 8.5232920796378977, 0}}},
         {{0, false, 10}, {1, false, 10}},
         2e-5},
    };
}

Outcome ComputeScene(const KindScene& scene, Form form, Setting s)
{
    CQelBlockCubeArray blocks;
    for (const auto& plan : scene.blocks) blocks.push_back(blockfix::BlockOf(plan));
    return ComputeAt(blocks, scene.eye, scene.view, form, s.step, {s.mode, s.expand});
}

// Each form computes: plainly at 1 degree within the scene's margin (2e-4
// unless it says less) of the integration, otherwise the per-sector forms
// within it of the one pass in the same mode and step.
TEST(SkyNearFace, BatteryScenesAHairFromAFace)
{
    for (const KindScene& scene : KindScenes()) {
        std::vector<skyref::Prism> prisms;
        for (const auto& plan : scene.blocks) prisms.push_back(skyref::FromBlock(blockfix::BlockOf(plan)));
        const double reference =
            1 - skyref::IntegratedCovered(prisms, {scene.eye.m_x, scene.eye.m_y, scene.eye.m_z});
        for (Setting s : scene.settings) {
            if (kSanitized && s.step == 1 && s.mode != 2) continue;
            const Walls w{s.mode, s.expand};
            const Outcome once = ComputeScene(scene, OnePass, s);
            const bool plain = (s.mode == 2 || s.mode == -1) && s.step == 1;
            ASSERT_EQ(once.code, 0) << scene.what << ": " << Name(OnePass, s.step, w);
            if (plain) {
                EXPECT_NEAR(once.ratio, reference, scene.within) << scene.what << ": " << Name(OnePass, s.step, w);
            }
            for (Form f : {Triangles, BoundaryLines}) {
                const Outcome got = ComputeScene(scene, f, s);
                const std::string what = std::string(scene.what) + ": " + Name(f, s.step, w);
                ASSERT_EQ(got.code, 0) << what;
                EXPECT_NEAR(got.ratio, plain ? reference : once.ratio, scene.within) << what;
            }
        }
    }
}

} // namespace
