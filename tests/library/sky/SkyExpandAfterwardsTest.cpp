// Expanding afterwards (wall modes 0 and 1 without expanding while
// projecting): every form expands the plain projection at 1 degree, so each
// agrees with the one pass in the same mode and lies on its side of the
// plain figure: mode 1 only adds cover, mode 0 only takes it away.
#include "blocks/BlockFixtures.hpp"
#include "library/blocks/QelBlockCubeArray.hpp"
#include "library/sky/SphereBlkDataNew.hpp"
#include "library/sky/SphereRatioBlock.hpp"

#include "sky/SkyReference.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

enum Form { OnePass, Triangles, BoundaryLines };

const char* Name(Form f) { return f == OnePass ? "one pass" : f == Triangles ? "by triangles" : "boundary lines"; }

struct Outcome {
    int code = 0;
    double ratio = -1;
};

struct Scene {
    CQelCoord3D eye;
    double view = 0;
    CQelBlockCubeArray blocks;
};

Outcome Compute(const Scene& s, Form form, int step, int wallMode)
{
    CSphereRatioBlock result;
    result.m_AngleStep = step;
    result.m_WallMode = wallMode;
    result.m_bExpand = false;
    result.m_bFunShape = form == BoundaryLines;
    CQelBlockCubeArray blocks = s.blocks;
    Outcome out;
    out.code = result.CalcSphereRatio(nullptr, s.view, false, blocks, s.eye, &out.ratio, form != OnePass, nullptr);
    return out;
}

// A block over the plan with the top z = a x + b y + c and a flat bottom.
CQelBlockCube Block(std::vector<std::pair<double, double>> plan, double bottom, double a, double b, double c)
{
    std::vector<blockfix::P> points;
    for (const auto& [x, y] : plan) points.push_back({x, y, a * x + b * y + c, bottom});
    CQelBlockCube block = blockfix::BlockOf(points);
    if (block.CalcArea() < 0) {
        std::reverse(points.begin(), points.end());
        block = blockfix::BlockOf(points);
    }
    return block;
}

CQelBlockCube Flat(std::vector<std::pair<double, double>> plan, double bottom, double top)
{
    return Block(std::move(plan), bottom, 0, 0, top);
}

Scene FiveBlocks()
{
    Scene s{CQelCoord3D(0.291, 0.627, 1.5), -0.529, {}};
    s.blocks.push_back(Flat({{0.837, 9.326}, {1.838, 8.908}, {2.740, 11.069}, {1.739, 11.487}}, 8.605, 14.811));
    s.blocks.push_back(Flat({{-2.309, 4.724}, {0.305, 4.176}, {0.830, 6.681}, {-1.783, 7.230}}, 0, 8.964));
    s.blocks.push_back(Block({{9.576, 51.860}, {5.777, 51.573}, {5.891, 50.068}, {9.689, 50.354}}, 0, -0.558, -0.268, 35.429));
    s.blocks.push_back(Flat({{2.238, 18.126}, {4.025, 17.331}, {5.256, 20.098}, {3.469, 20.894}}, 7.714, 20.699));
    s.blocks.push_back(Flat({{4.992, 12.952}, {5.138, 14.912}, {1.464, 15.185}, {1.318, 13.225}}, 0, 2.752));
    return s;
}

Scene TwoBlocks()
{
    Scene s{CQelCoord3D(3.516, -3.063, 1.5), -1.988, {}};
    s.blocks.push_back(Flat({{-28.711, -74.621}, {-26.637, -73.815}, {-27.075, -72.688}, {-29.149, -73.493}}, 2.985, 8.196));
    s.blocks.push_back(Flat({{-15.282, -37.609}, {-15.090, -38.984}, {-12.249, -38.587}, {-12.441, -37.213}}, 0, 9.232));
    return s;
}

Scene RaisedThinWall()
{
    Scene s{CQelCoord3D(-1.363, -5.492, 1.5), 0.291, {}};
    s.blocks.push_back(Flat({{-98.512, -25.630}, {-50.695, 53.515}, {-50.882, 53.628}, {-98.698, -25.517}}, 5.345, 8.723));
    return s;
}

// A block of the given corners (x, y, top, bottom), as listed.
CQelBlockCube Corners(std::vector<blockfix::P> points)
{
    return blockfix::BlockOf(points);
}

// A block on pilotis whose plan is a cross, the eye under it a hair off
// the line between two inner corners, and a box seen past its underside:
// where the box's top meets the underside on the chart, the point that ends
// both was lowered in mode 0 and drew the underside down with it (one pass
// 1.1e-6 under the plain figure at 10 degrees).
Scene BoxPastARaisedCross()
{
    Scene s{CQelCoord3D(15.90877629613496, 0.26987814537841359, 1.5), 1.2071914462170943, {}};
    s.blocks.push_back(Corners({{23.365070574277155, 2.678012491743428, 14.159984946500945, 2.4820440599097795},
                                {20.28683314179964, 5.8144320807439325, 14.159984946500945, 2.4820440599097795},
                                {17.647079063398444, 3.2236467645295166, 14.159984946500945, 2.4820440599097795},
                                {14.920535938409314, 6.0017246272848315, 14.159984946500945, 2.4820440599097795},
                                {12.558486401817476, 3.6834922943397892, 14.159984946500945, 2.4820440599097795},
                                {15.285029526806603, 0.90541443158447454, 14.159984946500945, 2.4820440599097795},
                                {13.630571967449512, -0.71835211021337875, 14.159984946500945, 2.4820440599097795},
                                {16.708809399927027, -3.8547716992138827, 14.159984946500945, 2.4820440599097795},
                                {18.363266959284118, -2.2310051574160292, 14.159984946500945, 2.4820440599097795},
                                {20.066724506307175, -3.9666599718056226, 14.159984946500945, 2.4820440599097795},
                                {22.428774042899015, -1.6484276388605803, 14.159984946500945, 2.4820440599097795},
                                {20.725316495875958, 0.087227175529012602, 14.159984946500945, 2.4820440599097795}}));
    s.blocks.push_back(Corners({{61.331111669325622, -25.0805552067539, 7.5066944959579986, 0},
                                {62.572735804827389, -22.929580845288307, 7.5066944959579986, 0},
                                {50.223701876680693, -15.80124921567745, 7.5066944959579986, 0},
                                {48.982077741178927, -17.952223577143045, 7.5066944959579986, 0}}));
    return s;
}

// The plain figure at 1 degree, which expansion afterwards starts from: mode
// 1 only adds cover to it and mode 0 only takes cover away, so no form may
// pass it on the wrong side (the per-sector forms by their sectors' own cut
// of the outline at most), and each per-sector form expands the outline the
// one pass expands.
void ExpectExpandedRight(const Scene& s, int mode, int step, const std::string& what)
{
    const Outcome plain = Compute(s, OnePass, 1, -1);
    const Outcome once = Compute(s, OnePass, step, mode);
    ASSERT_EQ(plain.code, 0) << what;
    ASSERT_EQ(once.code, 0) << what;
    for (Form f : {OnePass, Triangles, BoundaryLines}) {
        const Outcome got = Compute(s, f, step, mode);
        const std::string where = what + ", " + Name(f);
        ASSERT_EQ(got.code, 0) << where;
        EXPECT_NEAR(got.ratio, once.ratio, 2e-4) << where;
        const double gain = mode == 0 ? got.ratio - plain.ratio : plain.ratio - got.ratio;
        EXPECT_GE(gain, f == OnePass ? -1e-6 : -2e-4) << where << ": " << got.ratio << " against " << plain.ratio;
    }
}

// The same in modes 0 and 1 at 5 and 10 degrees.
void ExpectExpandedRightInBothModes(const Scene& s, const std::string& name)
{
    for (int mode : {0, 1})
        for (int step : {5, 10})
            ExpectExpandedRight(s, mode, step, name + " mode " + std::to_string(mode) + " step " + std::to_string(step));
}

// Scenes whose sectors, expanded afterwards at 10 degrees, measured wrongly
// or were refused. Five blocks (mode 1): an underside at a sector's edge,
// lowered past the top beneath it, folded a notch of sky back along the
// edge in a sector that also holds a hole; the hole kept the outline from
// being united again, and the boundary lines cut the folded outline the
// wrong way round (0.924364 against 0.904271 plainly). Two blocks (mode 0):
// the far block's top, lowered below its bottom, ran back along the near
// block's wall without crossing an edge; by triangles refused it (5) and
// the boundary lines lost the line bounding the cover (0.987086 against
// 0.999483). A raised thin wall (mode 0): its ends, cut where the lowered
// top crossed the bottom, are the sector's corners, which the sky piece
// under the wall shares with the cover above; the top's line cut the sky
// piece inside out (11).
TEST(SkyExpandAfterwards, EveryFormComputesOnItsSideOfThePlainFigure)
{
    struct Case {
        const char* name;
        Scene scene;
        int mode;
    };
    const Case cases[] = {{"five blocks", FiveBlocks(), 1},
                          {"five blocks", FiveBlocks(), 0},
                          {"two blocks", TwoBlocks(), 0},
                          {"two blocks", TwoBlocks(), 1},
                          {"raised thin wall", RaisedThinWall(), 0},
                          {"raised thin wall", RaisedThinWall(), 1},
                          {"box past a raised cross", BoxPastARaisedCross(), 0},
                          {"box past a raised cross", BoxPastARaisedCross(), 1}};
    for (const Case& c : cases)
        for (int step : {5, 10})
            ExpectExpandedRight(c.scene, c.mode, step,
                                std::string(c.name) + " mode " + std::to_string(c.mode) + " step " + std::to_string(step));
}

// A box whose underside stands a hair over the eye (2.4e-4 rad and less
// above the horizon where it is seen), beside a block whose sloped top
// crosses eye height. The sky under the underside is a sliver on the
// chart's rim, whose horizon chord ran under the underside's last edge:
// the triangles could not split it and the boundary lines refused (5).
Scene UndersideOverEye()
{
    Scene s{CQelCoord3D(1.598920668, 0.8818361404, 1.5), -0.837371054, {}};
    s.blocks.push_back(Corners({{3.194611661, 9.019787693, 10.05286969, 1.509449738},
                                {3.665577898, -4.175986095, 10.05286969, 1.509449738},
                                {15.53770048, -3.75226188, 10.05286969, 1.509449738},
                                {15.06673424, 9.443511909, 10.05286969, 1.509449738}}));
    s.blocks.push_back(Corners({{27.99877024, 33.72783416, 0.1767692226, 0},
                                {32.36093814, 23.37171243, 5.291008359, 0},
                                {33.12778496, 23.69472085, 5.291008359, 0},
                                {29.8960486, 31.36711126, 1.50209584, 0},
                                {32.04014015, 32.2702377, 1.50209584, 0},
                                {30.90970861, 34.95396902, 0.1767692226, 0}}));
    return s;
}

Scene FarUndersideOverEye()
{
    Scene s{CQelCoord3D(3.42269032, -19.94251463, 1.5), -2.803092496, {}};
    s.blocks.push_back(Corners({{7.207249821, -29.10296396, 10.60961119, 1.504788573},
                                {-1.397445143, -36.82519319, 10.60961119, 1.504788573},
                                {3.98984524, -42.82812176, 10.60961119, 1.504788573},
                                {12.5945402, -35.10589253, 10.60961119, 1.504788573}}));
    s.blocks.push_back(Corners({{7.29311311, -46.5581266, 0.1932483942, 0},
                                {9.001645903, -54.99037663, 5.188734638, 0},
                                {11.82438408, -54.41843667, 5.188734638, 0},
                                {10.11585129, -45.98618664, 0.1932483942, 0}}));
    return s;
}

TEST(SkyExpandAfterwards, ASkySliverUnderAnUndersideOverTheEyeIsMeasured)
{
    for (const auto& [name, scene] : {std::pair{"underside over the eye", UndersideOverEye()},
                                      std::pair{"far underside over the eye", FarUndersideOverEye()}})
        ExpectExpandedRightInBothModes(scene, name);
}

// A raised thin wall 130 m long whose sloped top runs from 31 m down below
// its 8.5 m underside at the far end: the last 6 m hold nothing. Upside
// down there, its walls turned the outline inside out: the one pass lost
// the whole wall (0.99918 against 0.95193 integrated), and the sectors
// measured it in pieces by triangles or refused (5, 11).
TEST(SkyExpandAfterwards, ATopDippingBelowItsBottomHidesOnlyWhereTheBlockHasHeight)
{
    Scene s{CQelCoord3D(3.878498228, -5.364007871, 1.5), -1.799830151, {}};
    s.blocks.push_back(Corners({{-119.721710509, 67.875424782, 7.329854740, 8.473358178},
                                {-13.831485580, -11.284086538, 31.225697500, 8.473358178},
                                {-13.728042757, -11.145712974, 31.219293352, 8.473358178},
                                {-119.618267687, 68.013798346, 7.323450592, 8.473358178}}));
    std::vector<skyref::Prism> prisms;
    for (const CQelBlockCube& b : s.blocks) prisms.push_back(skyref::FromBlock(b));
    const double integrated = 1 - skyref::IntegratedCovered(prisms, {s.eye.m_x, s.eye.m_y, s.eye.m_z});
    for (Form f : {OnePass, Triangles, BoundaryLines}) {
        const Outcome got = Compute(s, f, 1, 2);
        ASSERT_EQ(got.code, 0) << Name(f);
        EXPECT_NEAR(got.ratio, integrated, 2e-4) << Name(f);
    }
    for (int mode : {0, 1})
        for (int step : {5, 10})
            ExpectExpandedRight(s, mode, step, "mode " + std::to_string(mode) + " step " + std::to_string(step));
}

// A thin covered outline alone in its sector, pointed at both ends (a wall
// whose lowered top crossed its bottom near the sector's edges): its ends
// are the least and greatest azimuth, so the sky piece under it and the
// cover above share both corners. The top's line runs through the cover;
// cut out of the sky piece under the outline instead, it turned that piece
// inside out and the sector was refused (11).
TEST(SkyExpandAfterwards, BoundaryLinesCutAThinOutlineBetweenTheSectorCorners)
{
    const double pi = std::acos(-1.0), degree = pi / 180;
    const std::pair<double, double> corners[] = {{120.4, 2.953}, {122, 2.969}, {125, 2.993}, {128, 3.009}, {129.7, 3.014},
                                                 {128, 4.797},   {125, 5.627}, {122, 4.710}};
    CSphereRatioBlockParam outline;
    for (const auto& [ad, ae] : corners) {
        CSphereCoordD2D v;
        v.m_AD = ad * degree;
        v.m_AE = ae * degree;
        v.ConvertCoordXY();
        outline.m_pt.push_back(v);
    }
    outline.m_area = outline.CalcArea();
    ASSERT_GT(outline.m_area, 0);
    CSphereFunShapeParamArray sector;
    int refusal = -1;
    const std::vector<CSphereRatioBlockParam> sky =
        CSphereBlkDataArrayNew::Side2_CreateBoundaryLine({outline}, sector, &refusal);
    ASSERT_EQ(refusal, 0);
    CSphereRatioBlock measured;
    measured.m_Block.assign(sky.begin(), sky.end());
    measured.CalcBlockArea();
    const double open = measured.GetBlockArea() + measured.GetBowShapeArea(-1) / pi;
    EXPECT_NEAR(sector.GetArea(-1) / pi - open, outline.m_area, 1e-12);
}

// Two sectors of crowds of small blocks, mode 1 at 10 degrees. Under a
// raised block's underside a notch of sky opens onto the sector's edge;
// lowered, the underside passes the top beneath it there and closes the
// notch off, and the union of the moved outline filled it (5.5e-4 of sky
// lost: 0.978838 against 0.979391 in one pass). In the other, a raised
// block seen through a hole in the cover lies inside the outer outline
// without covering any of it, was taken for an overlap, and the union
// swallowed it (0.983876 against 0.981047).
Scene ClosedNotch()
{
    Scene s{CQelCoord3D(-2.4631611186737032, 1.4560951030764535, 1.5), 2.2777397986428234, {}};
    s.blocks.push_back(Corners({{-6.1800745710457701, -1.7189961276652914, 17.23542043980277, 0},
                                {-6.0587041659567893, -2.0106642697512909, 17.23542043980277, 0},
                                {-5.6826070608093504, -1.8541608625636861, 17.23542043980277, 0},
                                {-5.854561265139318, -1.4409335748733381, 17.23542043980277, 0}}));
    s.blocks.push_back(Corners({{-16.555578660304715, -14.978152120878704, 0.92185174122597857, 0.75709795585690109},
                                {-17.570404817191243, -13.477671432957642, 5.2039670219552825, 0.75709795585690109},
                                {-18.690596475375198, -14.235295176203692, 5.2039670219553926, 0.75709795585690109},
                                {-17.67577031848867, -15.735775864124754, 0.92185174122608871, 0.75709795585690109}}));
    s.blocks.push_back(Corners({{-5.9874144007557302, -2.8199075562289719, 7.9881611795893264, 3.617639367635896},
                                {-6.6440521276002977, -2.1153387086681157, 7.9881611795893264, 3.617639367635896},
                                {-8.4349925993140129, -3.6452100547145898, 7.9881611795893264, 3.617639367635896},
                                {-7.4970753371385399, -4.6515903729670462, 7.9881611795893264, 3.617639367635896}}));
    s.blocks.push_back(Corners({{-4.4367926086112623, -0.9385266292402048, 2.2964194986325808, 0},
                                {-4.4678496344111851, -0.94857945139655886, 2.2964194986325808, 0},
                                {-4.4614283282180534, -0.96841733065151425, 2.2964194986325808, 0}}));
    s.blocks.push_back(Corners({{-26.498121399268342, -27.705700559750397, 10.799491498324215, 0},
                                {-26.781136167596543, -27.073277689619086, 10.799491498324983, 0},
                                {-28.652837431504345, -27.91088038332698, 2.8949192543483377, 0},
                                {-27.954106983840223, -29.472258673831718, 2.8949192543464335, 0}}));
    return s;
}

Scene SeenThroughAHole()
{
    Scene s{CQelCoord3D(16.88980811098051, 18.660418086809209, 1.5), 3.0201936584285782, {}};
    s.blocks.push_back(Corners({{17.966436832884916, -1.5830562010836893, 3.8880110683675859, 0},
                                {18.899537771000553, -2.3038653003452296, 5.0749886465719332, 0},
                                {20.252388137493135, -0.55257505248686556, 5.0749886465720007, 0},
                                {18.288777365200808, 0.96429033073161463, 2.5771217344044803, 0},
                                {17.86044824582703, 0.40981022841411985, 2.5771217344044626, 0}}));
    s.blocks.push_back(Corners({{17.435063133888796, 16.306971777804428, 13.088049859488439, 4.2528389962777053},
                                {17.073895446569349, 15.75971150874239, 13.088049859488439, 4.2528389962777053},
                                {17.649930770356804, 15.379553551974954, 13.088049859488439, 4.2528389962777053}}));
    s.blocks.push_back(Corners({{27.621782886766255, -31.517201289410842, 4.1362944095155427, 0.58172233102154447},
                                {26.255386465112664, -29.765347009748613, 8.7010199555875545, 0.58172233102154447},
                                {24.290912556779361, -31.297580683485453, 8.7010199555874408, 0.58172233102154447},
                                {25.657308978432951, -33.049434963147682, 4.136294409515429, 0.58172233102154447}}));
    s.blocks.push_back(Corners({{17.557577129588765, 6.1045901737880399, 19.079186155836528, 0},
                                {17.679389933057855, 6.2731398379904526, 19.079186155836528, 0},
                                {17.543385423125773, 6.3714318797910909, 19.079186155836528, 0}}));
    s.blocks.push_back(Corners({{25.460413831048236, -18.332290921616419, 8.2381769312170192, 0},
                                {24.815188899613247, -18.08339375821037, 8.2381769312170192, 0},
                                {24.526944736032071, -18.830619311680387, 8.2381769312170192, 0},
                                {25.678813859394833, -19.27495576467885, 8.2381769312170192, 0}}));
    s.blocks.push_back(Corners({{18.045532093390921, 13.672047092765945, 8.8855613751808775, 0.69788801286999891},
                                {17.97045834347777, 13.643577566412397, 8.8855613751809486, 0.69788801286999891},
                                {18.180377270335256, 13.090024239910679, 12.208666133088769, 0.69788801286999891}}));
    s.blocks.push_back(Corners({{20.360827960739581, 0.095007383005627, 13.90184662705132, 8.3979160355744842},
                                {20.621710250565261, 0.57788860549395504, 13.90184662705132, 8.3979160355744842},
                                {19.221794061158096, 1.3342098788178687, 13.90184662705132, 8.3979160355744842},
                                {18.960911771332416, 0.8513286563295408, 13.90184662705132, 8.3979160355744842}}));
    return s;
}

TEST(SkyExpandAfterwards, LoweredUndersidesKeepTheSkyTheyEncloseOrLeaveUncovered)
{
    for (const auto& [name, scene] :
         {std::pair{"closed notch", ClosedNotch()}, std::pair{"seen through a hole", SeenThroughAHole()}})
        ExpectExpandedRightInBothModes(scene, name);
}

// Crowds of small blocks cut down to the blocks that show it, mode 0 at
// 10 degrees by triangles, refused (5). Three raised blocks: a top lowered
// near the bottom beneath it (1.39 against 1.31 degrees up) falls below
// that bottom's chord on the chart, a degree long, and the outline crosses
// itself there. Six blocks: holes in the cover joined to it by slits along
// one ray, the first reflex vertex of the outline that the split tried saw
// only slit ends, which take no diagonal.
Scene LoweredTopOverItsChord()
{
    Scene s{CQelCoord3D(-8.1638356246924637, -12.179618312755444, 1.5), 2.7969354072205119, {}};
    s.blocks.push_back(Flat({{-12.760629605515955, -16.627435753927305},
                             {-14.759769763342007, -16.393074299021915},
                             {-14.912033801474692, -17.691910548979006},
                             {-12.912893643648641, -17.926272003884396}},
                            5.2562745929094064, 11.20982439174073));
    s.blocks.push_back(Flat({{-29.031079139217006, -48.428194851243262},
                             {-29.737717815851319, -46.381606907790243},
                             {-30.93202254008812, -46.79397223640099},
                             {-30.225383863453807, -48.840560179854009}},
                            2.4630030281953794, 3.5240160271089822));
    s.blocks.push_back(Flat({{-10.242598042283884, -14.2566871968691},
                             {-10.580872883559522, -15.48977528784407},
                             {-9.464603335029711, -15.79600312923956},
                             {-9.1263284937540732, -14.56291503826459}},
                            4.6459561714599031, 15.411626631294503));
    return s;
}

Scene HolesJoinedAlongARay()
{
    Scene s{CQelCoord3D(-0.19116267733438264, -12.878161295613832, 1.5), -2.9124739252204743, {}};
    s.blocks.push_back(Flat({{2.2940730218776189, -13.743738616843382},
                             {0.91367616728883938, -12.781269683464116},
                             {0.73232881271002093, -13.041362564560727},
                             {2.1127256672988004, -14.003831497939993}},
                            4.722797317037962, 15.734246033416794));
    s.blocks.push_back(Flat({{3.9231258256368329, -14.697350655337036},
                             {5.9582513393930361, -12.781507406115626},
                             {5.1494109716082415, -11.922307850147909},
                             {3.1142854578520391, -13.83815109936932}},
                            4.1996086896716402, 7.0833694405719285));
    s.blocks.push_back(Flat({{17.743622735703376, -13.233887515723854},
                             {17.042626989170095, -16.027062035980471},
                             {18.236868432097758, -16.326777705644083},
                             {18.937864178631038, -13.53360318538747}},
                            0, 17.946632511103545));
    s.blocks.push_back(Corners({{23.128041793343122, -18.251922190871163, 5.5116455279044585, 0},
                                {25.647509021015928, -18.623672377206873, 9.129780904618487, 0},
                                {25.784961840256543, -17.692111651329455, 9.1297809046184888, 0},
                                {23.265494612583737, -17.320361464993745, 5.5116455279044603, 0}}));
    s.blocks.push_back(Flat({{8.1056268962131064, -14.283605491280657},
                             {10.765682221665074, -13.817042486980295},
                             {10.375277995542234, -11.591197678872767},
                             {7.7152226700902675, -12.057760683173129}},
                            2.5844474012624827, 19.87524917049193));
    s.blocks.push_back(Flat({{16.305033056085563, -17.49652704567287},
                             {16.580390464141111, -16.153943353287815},
                             {16.25931487364906, -16.088092305871371},
                             {15.983957465593512, -17.430675998256426}},
                            0, 18.01121422345215));
    return s;
}

TEST(SkyExpandAfterwards, CrowdsLoweredNearTheirChordsOrHoledAreMeasured)
{
    for (const auto& [name, scene] : {std::pair{"lowered top over its chord", LoweredTopOverItsChord()},
                                      std::pair{"holes joined along a ray", HolesJoinedAlongARay()}})
        ExpectExpandedRightInBothModes(scene, name);
}

// Scenes of the kinds that showed these faults, for a longer search by hand
// (SKY_SWEEP_SEEDS scenes from SKY_SWEEP_FIRST): thin walls up to 150 m
// long, many small blocks, turned boxes, some raised, some sloped.
Scene SweepScene(unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    const double pi = std::acos(-1.0);
    Scene s{CQelCoord3D(20 * u(rng) - 10, 20 * u(rng) - 10, 1.5), 2 * pi * u(rng) - pi, {}};
    const int kind = static_cast<int>(seed % 3);
    const int count = kind == 0 ? 1 + static_cast<int>(rng() % 3) : kind == 1 ? 20 + static_cast<int>(rng() % 40) : 2 + static_cast<int>(rng() % 6);
    for (int k = 0; k < count; ++k) {
        double length = 2 + 8 * u(rng), width = 2 + 8 * u(rng);
        if (kind == 0) {
            length = 5 + 145 * u(rng);
            width = 0.005 + 0.3 * u(rng);
        } else if (kind == 1) {
            length = 0.3 + 2 * u(rng);
            width = 0.3 + 2 * u(rng);
        }
        const double r = 3 + 60 * u(rng) + length / 2, a = 2 * pi * u(rng), turn = 2 * pi * u(rng);
        const double cx = s.eye.m_x + r * std::cos(a), cy = s.eye.m_y + r * std::sin(a);
        std::vector<std::pair<double, double>> plan;
        for (auto [px, py] : {std::pair{-length, -width}, {length, -width}, {length, width}, {-length, width}})
            plan.emplace_back(cx + (px * std::cos(turn) - py * std::sin(turn)) / 2,
                              cy + (px * std::sin(turn) + py * std::cos(turn)) / 2);
        const double bottom = u(rng) < 0.4 ? 0.5 + 8 * u(rng) : 0;
        const double top = bottom + 1 + 20 * u(rng);
        if (u(rng) < 0.2)
            s.blocks.push_back(Block(plan, bottom, 0.3 * u(rng) - 0.15, 0.3 * u(rng) - 0.15, top + 0.15 * (std::fabs(cx) + std::fabs(cy))));
        else
            s.blocks.push_back(Flat(plan, bottom, top));
    }
    // Blocks that overlap in plan are not separate: keep the first of each.
    CQelBlockCubeArray kept;
    for (const CQelBlockCube& b : s.blocks) {
        bool apart = true;
        for (const CQelBlockCube& k : kept)
            apart = apart && (b.XMin() > k.XMax() + 0.01 || k.XMin() > b.XMax() + 0.01
                              || b.YMin() > k.YMax() + 0.01 || k.YMin() > b.YMax() + 0.01);
        if (apart) kept.push_back(b);
    }
    s.blocks = kept;
    return s;
}

TEST(SkyExpandAfterwards, DISABLED_Sweep)
{
    const char* count = std::getenv("SKY_SWEEP_SEEDS");
    const char* from = std::getenv("SKY_SWEEP_FIRST");
    const unsigned first = from != nullptr ? static_cast<unsigned>(std::atoi(from)) : 1;
    const unsigned n = count != nullptr ? static_cast<unsigned>(std::atoi(count)) : 100;
    for (unsigned seed = first; seed < first + n; ++seed) {
        const Scene s = SweepScene(seed);
        const Outcome plain = Compute(s, OnePass, 1, -1);
        if (plain.code != 0) continue;
        for (int mode : {0, 1})
            for (int step : {5, 10}) {
                const Outcome once = Compute(s, OnePass, step, mode);
                for (Form f : {Triangles, BoundaryLines}) {
                    const Outcome got = Compute(s, f, step, mode);
                    const double gain = mode == 0 ? got.ratio - plain.ratio : plain.ratio - got.ratio;
                    if (got.code != 0 || std::fabs(got.ratio - once.ratio) > 2e-4 || gain < -2e-4)
                        std::printf("seed %u mode %d step %d %s: code %d %.7f, one pass %.7f, plain %.7f\n", seed, mode,
                                    step, Name(f), got.code, got.ratio, once.ratio, plain.ratio);
                }
            }
    }
}

} // namespace
