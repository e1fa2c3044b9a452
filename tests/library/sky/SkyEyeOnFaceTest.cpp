// An eye on the top of a low block (its top a hair below the eye) or a hair
// off a tall block's corner, expanding while projecting: the sky factor is
// a share of the sky near the plain figure, or a refusal with a code, and
// never stops the program. An eye exactly on a top at its height sees what
// an eye a hair above it sees, in every form and in the references.
#include "sky/SkyScenes.hpp"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace skyscenes;

struct EyeCase {
    const char* name;
    double x, y, view;
    std::vector<std::vector<blockfix::P>> blocks; // x, y, top, bottom
    Form form;
    Walls walls;
    int step;
};

// Eyes at 1.5 m.
const EyeCase kCases[] = {
    {"top 1e-5 below the eye, by triangles",
     1.2885827246024562,
     16.001254623945556,
     -2.8363800795275567,
     {{{5.7973790973629979, 11.625974295439761, 1.4999899999999999, 0},
       {-4.9995394238806927, 22.663014371407023, 1.4999899999999999, 0},
       {-9.404038040346494, 18.354339911443699, 1.4999899999999999, 0},
       {-3.9394740055513164, 12.768244940822733, 1.4999899999999999, 0},
       {-9.1213186038295451, 7.6991364178609158, 1.4999899999999999, 0},
       {-3.788964117381032, 2.2481913125146198, 1.4999899999999999, 0}},
      {{-11.581598201554403, 31.410406878498204, 12.6411924959882, 0},
       {-7.5994300336499849, 31.704615098539247, 12.6411924959882, 0},
       {-7.9654873873978422, 36.659275921811719, 12.6411924959882, 0},
       {-11.947655555302262, 36.365067701770677, 12.6411924959882, 0}},
      {{-23.099046380120576, 5.9866823767170887, 17.319234823964717, 1.118900176337116},
       {-25.13186952188115, 3.8857124873306832, 17.319234823964717, 1.118900176337116},
       {-23.065793053864645, 1.8866509691013527, 17.319234823964717, 1.118900176337116},
       {-21.032969912104072, 3.9876208584877579, 17.319234823964717, 1.118900176337116}},
      {{14.119634362598745, 8.2970906855577518, 4.0749552006713063, 0},
       {24.727757324116741, 16.041994577205397, 4.0749552006713063, 0},
       {20.673931935529207, 21.594481578759595, 4.0749552006713063, 0},
       {10.065808974011208, 13.84957768711195, 4.0749552006713063, 0}},
      {{18.379946272855499, -15.285537403090476, 2.8488953734814295, 0},
       {28.838146929283234, -21.804422735833757, 2.8488953734814295, 0},
       {30.796170647062517, -18.663179427299735, 2.8488953734814295, 0},
       {20.337969990634782, -12.144294094556454, 2.8488953734814295, 0}},
      {{26.197451318892153, 6.6027622360067086, 4.5775047791216741, 0},
       {35.900363207427759, -2.2098349617235407, 7.0563399481961877, 0},
       {43.150921001497053, 5.7732285824390122, 7.0563399481961877, 0},
       {33.448009112961444, 14.585825780169262, 4.5775047791216741, 0}}},
     Form::Triangles,
     {0, true},
     5},
    {"top 2e-5 below the eye, in one pass",
     -11.189333059871611,
     -2.9854777265132881,
     -1.8198950394253079,
     {{{-7.3476862113890373, 9.3531871556146218, 1.4999800000000001, 0},
       {-12.285005589501647, -5.3526708418031461, 1.4999800000000001, 0},
       {-8.783569492621158, -6.5282369526269139, 1.4999800000000001, 0},
       {-3.8462501145085493, 8.1776210447908522, 1.4999800000000001, 0}},
      {{3.8096915123231883, -9.2930701068045654, 5.2461785604644362, 0},
       {6.8603046645871544, -7.1209128216404132, 5.2461785604644362, 0},
       {5.2958865542377644, -4.9238184879715092, 5.2461785604644362, 0},
       {2.2452734019737974, -7.0959757731356614, 5.2461785604644362, 0}},
      {{-7.029645544178452, -15.599047450361681, 22.88085880417805, 0},
       {-4.0344763253455165, -17.625194971895493, 22.88085880417805, 0},
       {1.3922548854529795, -9.6030849780687682, 22.88085880417805, 0},
       {-1.6029143333799554, -7.5769374565349557, 22.88085880417805, 0}},
      {{-43.74325958890423, -5.9955675777802258, 1.1498156632909247, 0},
       {-42.130616902129795, -13.893807278056345, 1.1498156632909247, 0},
       {-32.423489874449395, -11.911830533259392, 1.1498156632909247, 0},
       {-34.03613256122383, -4.013590832983275, 1.1498156632909247, 0}}},
     Form::SinglePass,
     {0, true},
     1},
    {"corner 2e-5 off the eye, by triangles",
     -7.3913054875404782,
     -18.01369284244144,
     1.3950590224587218,
     {{{-7.3914038398377331, -18.013710920760627, 14.354030346135277, 0},
       {-22.683082746702031, -7.4707460655327038, 14.354030346135277, 0},
       {-32.294024526766506, -21.410604322808059, 14.354030346135277, 0},
       {-17.002345619902211, -31.953569178035981, 14.354030346135277, 0}},
      {{8.9152788993705645, 1.867151596802433, 1.5711557293963987, 0},
       {12.468011197178781, 2.4431955528841449, 5.7661765303019434, 0},
       {11.092700974245963, 10.925376464484838, 5.7661765303019452, 0},
       {7.5399686764377467, 10.349332508403126, 1.5711557293964005, 0}},
      {{8.2390071078836158, -24.692017338205158, 23.248104571546719, 0},
       {7.1083326610162549, -28.755206836508005, 23.248104571546719, 0},
       {12.14953975628675, -30.158036816839857, 23.248104571546719, 0},
       {13.280214203154109, -26.09484731853701, 23.248104571546719, 0}},
      {{-2.9654905293809026, -20.696538533459613, 11.43418194068536, 7.1181705829673749},
       {-4.0479911122075638, -29.588217381273342, 11.43418194068536, 7.1181705829673749},
       {0.86520427835240254, -30.186365038746391, 11.43418194068536, 7.1181705829673749},
       {1.9477048611790642, -21.294686190932662, 11.43418194068536, 7.1181705829673749}}},
     Form::Triangles,
     {1, true},
     1},
};

class SkyEyeOnFace : public testing::TestWithParam<EyeCase> {};

TEST_P(SkyEyeOnFace, ShareNearPlainOrRefused)
{
    const EyeCase& c = GetParam();
    Scene s;
    for (const std::vector<blockfix::P>& points : c.blocks) s.blocks.push_back(blockfix::BlockOf(points));
    s.point = CQelCoord3D(c.x, c.y, 1.5);
    s.view = c.view;
    const Computed got = Compute(s, c.form, c.step, c.walls);
    if (got.code != 0) {
        EXPECT_GE(got.code, CSphereRatioBlock::CodeStepTooSmall);
        EXPECT_LE(got.code, CSphereRatioBlock::CodeMovedIntoHole);
        return;
    }
    EXPECT_GE(got.ratio, 0.0);
    EXPECT_LE(got.ratio, 1.0);
    // Expanding moves the outlines by less than a step: the figure stays
    // near the plain one.
    const Computed plain = Compute(s, Form::SinglePass, 1, {-1, false});
    ASSERT_EQ(plain.code, 0);
    EXPECT_NEAR(got.ratio, plain.ratio, 5e-3);
}

// A case's name as a test name: its letters and digits.
struct CaseName {
    template <class Case>
    std::string operator()(const testing::TestParamInfo<Case>& info) const
    {
        std::string name;
        for (const char* p = info.param.name; *p; ++p)
            if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
        return name;
    }
};

INSTANTIATE_TEST_SUITE_P(Scenes, SkyEyeOnFace, testing::ValuesIn(kCases), CaseName());

// The eye inside the plan of a block whose top passes exactly through it,
// level or sloped, with a box beside: the top covers no sky (a level one)
// or the directions up its slope, as seen from a hair above.
struct OnTopCase {
    const char* name;
    double turn, slope;
    bool ell;
};

const OnTopCase kOnTop[] = {
    {"level", 0, 0, false},
    {"level turned", 1.234567, 0, false},
    {"level L turned", 2.5, 0, true},
    {"rising turned", 0.3, 0.2, false},
    {"falling turned", 2.5, -0.3, true},
};

class SkyEyeOnTop : public testing::TestWithParam<OnTopCase> {};

Scene OnTopScene(const OnTopCase& c, double above)
{
    const double ex = 3.1, ey = -2.7, cs = std::cos(c.turn), sn = std::sin(c.turn);
    auto at = [&](double x, double y) { return std::pair{ex + x * cs - y * sn, ey + x * sn + y * cs}; };
    std::vector<std::pair<double, double>> plan{at(-4, -0.3), at(3, -0.3), at(3, 6), at(-4, 6)};
    if (c.ell) plan = {at(-4, -0.3), at(3, -0.3), at(3, 2), at(-1, 2), at(-1, 6), at(-4, 6)};
    Scene s;
    s.point = CQelCoord3D(ex, ey, 1.5 + above);
    s.view = 0.4;
    // The top rises along the first edge, through 1.5 at the eye.
    s.blocks.push_back(Prism(plan, 1.5 - 4 * c.slope, 0, 7 * c.slope));
    s.blocks.push_back(Prism({at(-8, -9), at(-5, -9), at(-5, -6), at(-8, -6)}, 7));
    return s;
}

TEST_P(SkyEyeOnTop, SeesWhatAHairAboveSees)
{
    const Scene on = OnTopScene(GetParam(), 0), above = OnTopScene(GetParam(), 1e-9);
    const double reference = Integrated(on);
    EXPECT_NEAR(reference, Integrated(above), 1e-9);
    const skyref::Estimate mc = skyref::MonteCarloCovered(Prisms(on), Eye(on), 20000, 3);
    EXPECT_NEAR(1 - mc.covered, reference, 4 * mc.error + 1e-9);
    for (Form form : kForms) {
        const Computed got = Compute(on, form, 1);
        ASSERT_EQ(got.code, 0) << Name(form);
        EXPECT_NEAR(got.ratio, reference, 2e-4) << Name(form);
    }
}

INSTANTIATE_TEST_SUITE_P(Scenes, SkyEyeOnTop, testing::ValuesIn(kOnTop), CaseName());

} // namespace
