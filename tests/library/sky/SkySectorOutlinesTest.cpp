// Both per-sector forms measure the same outlines at 5 and 10 degrees, where
// the chords of one outline pass another's vertices on the chart, or a
// widened low loop has no area on the chart but its circular segment; and
// plainly those one pass measures.
#include "blocks/BlockFixtures.hpp"
#include "library/sky/SphereRatioBlock.hpp"
#include "sky/SkyScenes.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace skyscenes;

struct Case {
    const char* what;
    Scene scene;
    Walls walls;
};

Scene TwoBlocks(CQelCoord3D eye, double view, CQelBlockCube a, CQelBlockCube b)
{
    Scene s;
    s.point = eye;
    s.view = view;
    s.blocks.push_back(a);
    s.blocks.push_back(b);
    return s;
}

std::vector<Case> Cases()
{
    return {
        // A low block near the eye whose top's chords pass the underside
        // corners of a raised block far behind it: by triangles bends the
        // top at those corners' azimuths, where the two overlap on the
        // chart; the boundary lines measured both whole, 1.05e-4 more cover.
        {"a low top's chords over a raised block's underside",
         TwoBlocks(CQelCoord3D(-1.2559144023070949, -10.394257188368039, 1.5), -2.2456402247292533,
                   Prism({{3.4261698468970088, -13.687473554169964},
                          {2.506564689893632, -12.899205698328112},
                          {0.93391709250136101, -14.7338800796225},
                          {1.8535222495047381, -15.522147935464352}},
                         2.3904330269593297),
                   Prism({{20.552113220095734, -45.000694413886627},
                          {22.969604284884404, -45.921627178939126},
                          {23.344027806990383, -44.938748131209387},
                          {20.926536742201712, -44.017815366156889}},
                         16.749380664035545, 9.7867203327068975)),
         {2, false}},
        // A ground block and a raised one over it: widened in wall mode 0,
        // a low loop's apex lands on its horizon chord, and the loop's
        // horizon then takes the other outline's azimuths on the rim. By
        // triangles kept its area from before (none) and split nothing:
        // 1.1e-4 of cover lost.
        {"a widened low loop whose horizon takes other azimuths",
         TwoBlocks(CQelCoord3D(-5.4862539338082641, 18.651141151434885, 1.5), -2.0386210584122328,
                   Prism({{-8.2866078133564702, 33.175252546845201},
                          {-0.20990898656454704, 32.112827585867223},
                          {1.1901647826638024, 42.75637850445591},
                          {-6.88653404412812, 43.818803465433888}},
                         2.4852484596148741),
                   Prism({{-7.6903768448754146, 33.847297854620479},
                          {-0.43908067108918325, 32.893447993471867},
                          {0.65151428099592867, 41.184298918042302},
                          {-6.5997818927903023, 42.138148779190914}},
                         37.898945889093582, 8.9202881000482179)),
         {0, true}},
    };
}

TEST(SkySectorOutlines, BothFormsMeasureTheSameOutlines)
{
    for (const Case& c : Cases())
        for (int step : {5, 10}) {
            const Computed triangles = Compute(c.scene, Form::Triangles, step, c.walls);
            const Computed lines = Compute(c.scene, Form::BoundaryLines, step, c.walls);
            const std::string what = std::string(c.what) + ", " + Name(c.walls) + ", step " + std::to_string(step);
            ASSERT_EQ(triangles.code, 0) << what;
            ASSERT_EQ(lines.code, 0) << what;
            EXPECT_NEAR(lines.ratio, triangles.ratio, 1e-6) << what;
        }
}

// The scenes of the battery of kinds where the per-sector forms plainly at
// 10 degrees did not measure the outlines of one pass, cut down to the
// blocks that show it (each vertex x, y, top, bottom).
std::vector<Case> OnePassCases()
{
    auto scene = [](CQelCoord3D eye, double view, std::vector<std::vector<blockfix::P>> blocks) {
        Scene s;
        s.point = eye;
        s.view = view;
        for (const auto& points : blocks) s.blocks.push_back(blockfix::BlockOf(points));
        return s;
    };
    return {
        // The eye 1.3 mm under a raised block, 2.5 cm from its corner, a
        // ground block 20 m off: the underside's chord passes the ground
        // block's corner, which it covers in the angle plane alone. The
        // sectors' split took that azimuth in the angle plane: 3.4e-3 more
        // cover by triangles than one pass (NearRaised 36).
        {"an underside over the eye whose chord passes a ground block's corner",
         scene(CQelCoord3D(-12.166594129427498, 12.796561830843814, 1.5), 3.0660548092436901,
               {{{-12.189351079935481, 12.80768459781353, 22.013007372081351, 4.1240874344586116},
                 {-19.798829484173456, -4.3667890928367008, 22.013007372081351, 4.1240874344586116},
                 {-16.004367960064357, -6.0479977018166089, 22.013007372081351, 4.1240874344586116},
                 {-12.293033159528242, 2.3284268706617142, 22.013007372081351, 4.1240874344586116},
                 {-5.1710885217707032, -0.82708664860832659, 22.013007372081351, 4.1240874344586116},
                 {-1.272944918068843, 7.970962469563581, 22.013007372081351, 4.1240874344586116}},
                {{27.902638682840692, 9.7771635395605774, 20.7248277745534, 0},
                 {20.209015927862009, 3.5040724703091439, 20.7248277745534, 0},
                 {25.324233430036845, -2.7694780547741318, 20.7248277745534, 0},
                 {33.017856185015532, 3.5036130144773021, 20.7248277745534, 0}}}),
         {2, false}},
        // A raised block's underside 2.9 mm over the eye 30 m off, beside a
        // sloped top crossing the eye's height: bent onto its chord, the
        // underside rose past its own top, one pass could not walk it and
        // measured the walls unbent, 2.1e-4 under the sectors (AtEyeHeight
        // 63).
        {"an underside a hair over the horizon bent past its own top",
         scene(CQelCoord3D(-16.143207067690824, -17.589417686436985, 1.5), 2.1817988164988442,
               {{{-23.405803124553898, -17.930686330975686, 16.348202763801368, 1.5000009999999999},
                 {-25.021129114021718, -29.23273634509945, 16.348202763801368, 1.5000009999999999},
                 {-22.63682579656156, -29.573508781131384, 16.348202763801368, 1.5000009999999999},
                 {-21.562975428277735, -22.060034318909956, 16.348202763801368, 1.5000009999999999},
                 {-14.50422878254972, -23.068893498940511, 16.348202763801368, 1.5000009999999999},
                 {-13.962753161365725, -19.280317947038174, 16.348202763801368, 1.5000009999999999}},
                {{4.2117877659280936, -16.865347213994852, 0.71691898985980496, 0},
                 {-2.7702600205131174, -8.9797344874509974, 2.180045292285997, 0},
                 {-8.5666601481975562, -14.111959982699787, 2.1800452922859965, 0},
                 {-1.5846123617563448, -21.997572709243641, 0.71691898985980484, 0}},
                {{12.937211883603734, 8.1441711886512849, 3.1012062798690367, 1.5028977471346174},
                 {3.9097002477381317, 2.5491725555758076, 3.1012062798690367, 1.5028977471346174},
                 {10.737794003609299, -8.4679339487068148, 3.1012062798690367, 1.5028977471346174},
                 {19.765305639474899, -2.8729353156313375, 3.1012062798690367, 1.5028977471346174}}}),
         {2, false}},
    };
}

// Plainly at 5 and 10 degrees both per-sector forms measure the outlines one
// pass measures; widened while projecting, wall mode 0 takes no cover added.
TEST(SkySectorOutlines, PerSectorFormsMeasureTheOutlinesOfOnePass)
{
    for (const Case& c : OnePassCases())
        for (int step : {5, 10}) {
            const std::string what = std::string(c.what) + ", step " + std::to_string(step);
            for (const Walls walls : {Walls{2, false}, Walls{-1, false}}) {
                const Computed one = Compute(c.scene, Form::SinglePass, step, walls);
                ASSERT_EQ(one.code, 0) << what;
                for (const Form form : {Form::Triangles, Form::BoundaryLines}) {
                    const Computed sectors = Compute(c.scene, form, step, walls);
                    ASSERT_EQ(sectors.code, 0) << what << ", " << Name(walls);
                    EXPECT_NEAR(sectors.ratio, one.ratio, 1e-4) << what << ", " << Name(walls);
                }
            }
            const double plain = Compute(c.scene, Form::SinglePass, step, Walls{2, false}).ratio;
            for (const Form form : {Form::Triangles, Form::BoundaryLines}) {
                const Computed widened = Compute(c.scene, form, step, Walls{0, true});
                ASSERT_EQ(widened.code, 0) << what;
                EXPECT_GE(widened.ratio, plain - 2e-4) << what << ", wall mode 0 widened";
            }
        }
}

} // namespace
