// A block hidden behind another near the eye: a block added can only add
// cover, and with ground blocks alone the chords of a coarse step only add
// cover too; expanding while projecting, wall mode 0 keeps to the sky side
// of the plain figure at its step and wall mode 1 to the covered side.
#include "sky/SkyScenes.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace skyscenes;

// A podium with the eye 0.09 m from its wall; a tower behind it, which the
// wall hides from the eye.
Scene Podium(bool withTower)
{
    Scene s;
    s.point = CQelCoord3D(7.9, -0.09, 1.5);
    s.view = 1.04;
    s.blocks.push_back(Prism({{0, 0}, {27, 0}, {27, 26}, {0, 26}}, 9.9));
    if (withTower) s.blocks.push_back(Prism({{9, 1}, {17, 1}, {17, 26}, {9, 26}}, 83));
    return s;
}

// A tower standing on a podium, the eye a few metres off the podium.
Scene TowerOnPodium()
{
    Scene s;
    s.point = CQelCoord3D(-4.016018129350414, -11.704422596405038, 1.5);
    s.view = 2.6247508555912606;
    const double podium = 4.1913014430501461;
    s.blocks.push_back(Prism({{18.647194091379788, -4.878620331282036},
                              {2.7521249651545077, 21.96467895430351},
                              {-16.931360438858974, 10.309242794492093},
                              {-1.0362913126336935, -16.534056491093907}},
                             podium));
    s.blocks.push_back(Prism({{16.348662073156447, -2.9113290758109542},
                              {8.585298786805652, 10.199295514954883},
                              {-9.97606356311735, -0.7916834437073703},
                              {-2.2127002767665545, -13.902308034472298}},
                             40.482395935576093, podium));
    return s;
}

// The eye 0.05 m from a corner of a low block, whose wall's top drops from
// near the zenith to 0.3 rad within one 10-degree sector, and a block with a
// sloped top behind it.
Scene WallDroppingFromTheZenith()
{
    Scene s;
    s.point = CQelCoord3D(19.194175641647234, -8.3246169865086106, 1.5);
    s.view = 1.31677005910828;
    const double low = 5.3441362292557102, under = 0.36534389824048791;
    s.blocks.push_back(blockfix::BlockOf(std::vector<blockfix::P>{
        {18.509448619809639, -20.729671442621264, low, 0},
        {26.473962027773435, -21.184261368617591, low, 0},
        {27.184614335473789, -8.7334798853393742, low, 0},
        {19.220100927509993, -8.2788899593430472, low, 0}}));
    s.blocks.push_back(blockfix::BlockOf(std::vector<blockfix::P>{
        {25.738215027053524, -24.978817279634711, 9.4529696994704757, under},
        {24.77688219488871, -23.424838697738402, 13.764458822481002, under},
        {16.58078288952802, -28.49516556692312, 13.764458822481043, under},
        {17.542115721692834, -30.04914414881943, 9.4529696994705183, under}}));
    return s;
}

// The eye 0.017 m from the wall of a block with a single-slope top, and a
// block raised over the eye behind: widened while projecting, the wall's top
// chord met the raised block's top where that corner of the outline was a
// point put on the chord for the union, which the outline then dropped, and
// wall mode 0 covered the sky between them (6e-3 below the plain figure at
// 10 degrees).
Scene RaisedBehindASlope()
{
    Scene s;
    s.point = CQelCoord3D(-19.832525827922904, -36.317488788693055, 1.5);
    s.view = -0.79665349702575394;
    const double top = 15.055252349420462, bottom = 3.6414927364522924;
    s.blocks.push_back(blockfix::BlockOf(std::vector<blockfix::P>{{16.671843398143828, -41.5125950308935, top, bottom},
                                                                  {-6.9555059652233808, -27.835107943952959, top, bottom},
                                                                  {-12.260989238124303, -37.000132632590486, top, bottom},
                                                                  {11.366360125242906, -50.67761971953103, top, bottom}}));
    s.blocks.push_back(blockfix::BlockOf(std::vector<blockfix::P>{{-17.322353328942128, -36.678098658806839, 5.376628556941215, 0},
                                                                  {-15.626069703390757, -25.381757781977704, 5.376628556941213, 0},
                                                                  {-19.619441310184211, -24.782104235647495, 8.821020148158519, 0},
                                                                  {-21.315724935735584, -36.078445112476629, 8.821020148158519, 0}}));
    return s;
}

double Slack(Form f) { return f == Form::SinglePass ? 1e-6 : 2e-4; }

TEST(SkyHiddenBlock, AHiddenTowerAddsNoSkyAndCoarseChordsOnlyAddCover)
{
    const Scene alone = Podium(false), both = Podium(true);
    const double exact = Integrated(both);
    for (Form f : kForms)
        for (int step : {1, 5, 10}) {
            const std::string what = Name(f) + ", step " + std::to_string(step);
            const Computed a = Compute(alone, f, step), b = Compute(both, f, step);
            ASSERT_EQ(a.code, 0) << what;
            ASSERT_EQ(b.code, 0) << what;
            EXPECT_LE(b.ratio, a.ratio + Slack(f)) << what;
            EXPECT_LE(b.ratio, exact + Slack(f)) << what;
        }
}

// The chord of the near wall's top stands up to 0.8 rad over its straight
// edge in the angle plane, where the union met the block behind 1.9 degrees
// before the chord does: the plain figure at 10 degrees stood 3.3e-3 above
// the exact one, where the chords can only add cover.
TEST(SkyHiddenBlock, AWallTopDroppingFromTheZenithHidesWhatItsChordHides)
{
    const Scene s = WallDroppingFromTheZenith();
    const double exact = Integrated(s);
    for (Form f : kForms)
        for (int step : {5, 10}) {
            const Computed got = Compute(s, f, step);
            ASSERT_EQ(got.code, 0) << Name(f) << ", step " << step;
            EXPECT_LE(got.ratio, exact + Slack(f)) << Name(f) << ", step " << step;
        }
}

// Widening the step's chords, wall mode 0 only takes cover away and mode 1
// only adds it: the tower's walls, united at every degree, crossed the
// podium's on the walls themselves and not on the chords, and mode 1 stood
// 7.7e-4 above the plain figure.
TEST(SkyHiddenBlock, WhileProjectingTheWallModesKeepToTheirSidesOfThePlainFigure)
{
    for (const Scene& s : {TowerOnPodium(), Podium(true), WallDroppingFromTheZenith(), RaisedBehindASlope()})
        for (int step : {5, 10}) {
            const Computed plain = Compute(s, Form::SinglePass, step);
            ASSERT_EQ(plain.code, 0);
            for (Form f : kForms)
                for (int mode : {0, 1}) {
                    const std::string what = Name(f) + ", wall mode " + std::to_string(mode) + ", step "
                        + std::to_string(step);
                    const Computed got = Compute(s, f, step, {mode, true});
                    ASSERT_EQ(got.code, 0) << what;
                    if (mode == 0) EXPECT_GE(got.ratio, plain.ratio - Slack(f)) << what;
                    else EXPECT_LE(got.ratio, plain.ratio + Slack(f)) << what;
                }
        }
}

} // namespace
