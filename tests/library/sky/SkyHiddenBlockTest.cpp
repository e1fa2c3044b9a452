// A block hidden behind another near the eye: a block added can only add
// cover, and with ground blocks alone the chords of a coarse step only add
// cover too; expanding while projecting, wall mode 0 keeps to the sky side
// of the plain figure at its step and wall mode 1 to the covered side.
#include "sky/SkySanitized.hpp"
#include "sky/SkyScenes.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

// The eye a hair in front of a long wall and a tall block farther off seen
// past that wall's line: the wall drawn as one block, and scenes of the
// battery of kinds by a joint (seeds 25, 89 and 95), cut down to the half
// whose front passes the eye and the block seen past it, and seed 95 whole.
struct PastTheWallsLine {
    const char* name;
    Scene scene;
};

Scene FromPoints(const CQelCoord3D& eye, double view, const std::vector<std::vector<blockfix::P>>& blocks)
{
    Scene s;
    s.point = eye;
    s.view = view;
    for (const std::vector<blockfix::P>& b : blocks) s.blocks.push_back(blockfix::BlockOf(b));
    return s;
}

std::vector<PastTheWallsLine> SeenPastTheWallsLine()
{
    Scene wall;
    wall.point = CQelCoord3D(11, -3e-4, 1.5);
    wall.view = -1.66;
    wall.blocks.push_back(Prism({{0, 0}, {22, 0}, {22, 7}, {0, 7}}, 8.74));
    wall.blocks.push_back(Prism({{33, -6}, {47, -6}, {47, 2}, {33, 2}}, 29.8));
    const std::vector<blockfix::P> half95{{-9.1611075828150561, -4.1166978092272757, 9.4757186323171716, 0},
                                          {-19.984233306929688, 0.22470982498613745, 6.0023871331453131, 0},
                                          {-21.719317717627646, -4.1008542088869007, 6.0023871331453131, 0},
                                          {-10.896191993513018, -8.4422618431003134, 9.4757186323171716, 0}};
    const std::vector<blockfix::P> tall95{{-47.094406122297478, 15.747098808079762, 27.300088350283172, 0},
                                          {-55.280797660922779, 7.7958576808701832, 27.300088350283172, 0},
                                          {-45.145233886720909, -2.6394557743315263, 27.300088350283172, 0},
                                          {-36.958842348095608, 5.3117853528780516, 27.300088350283172, 0}};
    const CQelCoord3D eye95(-9.1610908707328242, -4.1166560360725022, 1.5);
    const double view95 = 2.5088864951736252;
    return {
        {"one wall, 3e-4 m off", wall},
        {"joint 25 cut down",
         FromPoints(CQelCoord3D(0.63037711426651555, 8.7748742697537807, 1.5), -1.4392932260512605,
                    {{{-9.3269694054328554, 10.670055457949253, 5.0202494041490358, 0},
                      {0.63042425821209125, 8.7751212796891025, 8.0892231973283444, 0},
                      {2.3421797838089646, 17.769958050186947, 8.0892231973283444, 0},
                      {-7.6152138798359816, 19.664892228447098, 5.0202494041490358, 0}},
                     {{-23.859904081437779, 13.761887382606663, 6.2718459567862626, 0.24360057466859511},
                      {-19.971349569689107, 2.6389566427606601, 12.633102205943667, 0.24360057466859511},
                      {-10.352419728684655, 6.0017154251595572, 12.633102205943668, 0.24360057466859511},
                      {-14.240974240433328, 17.124646165005558, 6.2718459567862634, 0.24360057466859511}}})},
        {"joint 89 cut down",
         FromPoints(CQelCoord3D(-3.2850135579845414, 6.7189419234092824, 1.5), 1.451242517770484,
                    {{{3.2369151357179664, 13.475358345809621, 5.798409482022274, 0},
                      {-3.2845340222865183, 6.7184790733195872, 6.9240753839994644, 0},
                      {-0.078359599395764201, 3.6240174665087381, 6.9240753839994644, 0},
                      {6.4430895586087207, 10.380896738998771, 5.798409482022274, 0}},
                     {{6.9204025014945572, 21.065717939211499, 19.167399009360437, 6.3124528149641517},
                      {10.10789734157358, 16.010397314162791, 19.167399009360437, 6.3124528149641517},
                      {17.43725835688133, 20.631726434537764, 19.167399009360437, 6.3124528149641517},
                      {14.249763516802307, 25.687047059586472, 19.167399009360437, 6.3124528149641517}}})},
        {"joint 95 cut down", FromPoints(eye95, view95, {half95, tall95})},
        {"joint 95",
         FromPoints(eye95, view95,
                    {{{2.2253195566537278, -8.6840587518766181, 6.0023871331453131, 0},
                      {-9.1611075828150561, -4.1166978092272757, 9.4757186323171716, 0},
                      {-10.896191993513018, -8.4422618431003134, 9.4757186323171716, 0},
                      {0.49023514595576723, -13.009622785749658, 6.0023871331453131, 0}},
                     half95,
                     {{2.7842399331647636, 44.504141610012475, 26.487142079411534, 0},
                      {-3.5037086471335561, 31.110568944097651, 26.487142079411534, 0},
                      {8.6837754934837577, 25.388848869032934, 26.487142079411534, 0},
                      {14.971724073782077, 38.782421534947751, 26.487142079411534, 0}},
                     {{0.15432229140188458, 7.8687156154305651, 9.7123758155468209, 0.33688522876769389},
                      {11.217412351708079, 6.1486596149651138, 12.423792908423643, 0.33688522876769389},
                      {12.228126609196535, 12.649391482302297, 12.423792908423643, 0.33688522876769389},
                      {1.1650365488903418, 14.369447482767749, 9.7123758155468209, 0.33688522876769389}},
                     {{-24.096945171811353, -37.730789571939653, 12.125785907449274, 0},
                      {-26.438217091464669, -44.950020860675849, 12.125785907449274, 0},
                      {-23.685315573774158, -45.842815503645113, 12.125785907449274, 0},
                      {-21.344043654120842, -38.623584214908917, 12.125785907449274, 0}},
                     tall95})},
    };
}

// The samples between the rays follow the chart, where a wall a fraction of
// a millimetre from the eye draws a line to the centre; in the angle plane
// the edge from its end to the next ray ran far under that line, the union
// met the block seen past the wall's line on it (5e-3 rad past the end with
// the wall 3e-4 m off) and every form stood 2.4e-4 to 3.7e-4 over the
// integration. Seed 95's eye, 4.5e-5 m off the front by the joint, was taken
// onto the joint before (0.455354, the figure there) and met this once it
// stayed.
TEST(SkyHiddenBlock, ABlockSeenPastANearWallsLineHoldsToTheIntegrationAtOneDegree)
{
    std::vector<PastTheWallsLine> cases = SeenPastTheWallsLine();
    if (kSanitized) cases.resize(2);
    for (const PastTheWallsLine& c : cases) {
        const double exact = Integrated(c.scene);
        for (Form f : kForms) {
            const Computed got = Compute(c.scene, f, 1, {2, false});
            ASSERT_EQ(got.code, 0) << c.name << ", " << Name(f);
            EXPECT_NEAR(got.ratio, exact, 3e-5) << c.name << ", " << Name(f);
        }
    }
}

} // namespace
