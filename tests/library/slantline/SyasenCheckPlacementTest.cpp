// The check-point line of a check: its range along the boundary, the
// corner arcs, the middle point and the ground heights.
#include "blocks/BlockFixtures.hpp"
#include "library/core/QelAssert.hpp"
#include "library/slantline/SyasenCheck.hpp"
#include "library/slantline/SyasenCheckBlockParam.hpp"

#include "SlantFixtures.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <vector>

namespace {

using blockfix::Block;

using slanttest::Outline;

// The boundary from (0, 0) to (20, 0) is edge 1; the edge before it comes
// from below it (outside the site), the one after it goes up.
CSyasenCheck Site(double prevY = -5)
{
    CSyasenCheck check;
    check.m_LineCondExArea = Outline({{0, prevY}, {0, 0}, {20, 0}, {20, 20}});
    return check;
}

CSyasenCheckBlockParam Boundary(int beg, int end)
{
    CSyasenCheckBlockParam c;
    c.m_EdgeNo = 1;
    c.m_BegPoint = {0, 0};
    c.m_EndPoint = {20, 0};
    c.m_Length = 20;
    c.m_CpntDistance = 16;
    c.m_CalcKind.m_BegCpntType = beg;
    c.m_CalcKind.m_EndCpntType = end;
    CQelBlockCube b = Block({{3, 2, 10}, {12, 2, 10}, {12, 8, 10}, {3, 8, 10}});
    b.SetBaseBlock();
    c.m_Block.AddBlock(b);
    return c;
}

const CQelCoord3DCrsPntArray& Lay(CSyasenCheckBlockParam& c, const CSyasenCheck& check)
{
    double xmin = 0, xmax = 0;
    c.CreateChkPntPos(check.m_LineCondExArea, &xmin, &xmax);
    c.CalcChkPntEx(&check, xmin, xmax);
    EXPECT_EQ(c.m_CpntLine.size(), 1u);
    return c.m_CpntLine.front();
}

void ExpectPoint(const CQelCoord3DCrsPnt& p, double x, double y, double z, int type = 0)
{
    EXPECT_NEAR(p.m_x, x, 1e-9);
    EXPECT_NEAR(p.m_y, y, 1e-9);
    EXPECT_NEAR(p.m_z, z, 1e-9);
    EXPECT_EQ(p.m_CrsType, type);
}

TEST(CheckPlacement, RangesByKind)
{
    const CSyasenCheck check = Site(5);
    CSyasenCheckBlockParam c = Boundary(1, 1);
    auto line = Lay(c, check);
    ASSERT_EQ(line.size(), 2u);
    ExpectPoint(line[0], 0, -16, 0);
    ExpectPoint(line[1], 20, -16, 0);

    c = Boundary(2, 2);
    c.m_CalcKind.m_BegCpntLength = c.m_CalcKind.m_EndCpntLength = 5;
    line = Lay(c, check);
    ASSERT_EQ(line.size(), 2u);
    ExpectPoint(line[0], -5, -16, 0);
    ExpectPoint(line[1], 25, -16, 0);

    c = Boundary(0, 0);
    line = Lay(c, check);
    ExpectPoint(line[0], 3, -16, 0);
    ExpectPoint(line[1], 12, -16, 0);

    // No boundary, or no block: no line.
    c.m_EdgeNo = -1;
    double xmin = 0, xmax = 0;
    c.CreateChkPntPos(check.m_LineCondExArea, &xmin, &xmax);
    EXPECT_EQ(xmin, 1e38);
    EXPECT_EQ(xmax, -1e38);
    c.CalcChkPntEx(&check, xmin, xmax);
    EXPECT_TRUE(c.m_CpntLine.empty());
    c = Boundary(1, 1);
    c.m_Block.clear();
    c.CreateChkPntPos(check.m_LineCondExArea, &xmin, &xmax);
    EXPECT_EQ(xmin, 1e38);
}

TEST(CheckPlacement, RadialKindMeasuresTheSourceBlocks)
{
    const CSyasenCheck check = Site(5);
    CSyasenCheckBlockParam c = Boundary(0, 0);
    c.m_CalcKind.m_CalcType = 1;
    c.m_SrcBlock.AddBlock(Block({{-2, 1, 3}, {7, 1, 3}, {7, 2, 3}, {-2, 2, 3}}));
    double xmin = 0, xmax = 0;
    c.SetMinMax(check.m_LineCondExArea, &xmin, &xmax);
    EXPECT_EQ(xmin, -2.0);
    EXPECT_EQ(xmax, 7.0);
}

TEST(CheckPlacement, GroundHeights)
{
    const CSyasenCheck check = Site(5);
    CSyasenCheckBlockParam c = Boundary(2, 2);
    c.m_EndHeight = 4;
    EXPECT_DOUBLE_EQ(c.GetHeight1(5, check.m_LineCondExArea), 1.0);
    EXPECT_DOUBLE_EQ(c.GetHeight1(25, check.m_LineCondExArea), 5.0);

    c = Boundary(1, 1);
    c.m_bMidPoint = true;
    c.m_MidPoint = {10, 0, 3};
    for (auto [x, z] : {std::pair{5.0, 1.5}, {10.0, 3.0}, {15.0, 1.5}}) EXPECT_DOUBLE_EQ(c.GetHeight1(x, check.m_LineCondExArea), z);
    const auto line = Lay(c, check);
    ASSERT_EQ(line.size(), 3u);
    ExpectPoint(line[1], 10, -16, 3);
    // At an end the middle point is no part of the line, and a middle point
    // at the boundary's end is no part of the profile.
    c.m_MidPoint = {20, 0, 3};
    EXPECT_EQ(Lay(c, check).size(), 2u);
    EXPECT_DOUBLE_EQ(c.GetHeight1(10, check.m_LineCondExArea), 0.0);
}

TEST(CheckPlacement, CornerArcs)
{
    const CSyasenCheck below = Site(-5);
    CSyasenCheckBlockParam c = Boundary(3, 1);
    auto line = Lay(c, below);
    ASSERT_EQ(line.size(), 4u);
    ExpectPoint(line[0], 16, 0, 0);
    ExpectPoint(line[1], 0, 0, 0, CQelCoord3DCrsPnt::CENTER_CW);
    ExpectPoint(line[2], 0, -16, 0);

    c = Boundary(4, 1);
    double start = 0.0, end = 0.0;
    EXPECT_TRUE(c.GetBegArcParam(below.m_LineCondExArea, true, &start, &end));
    EXPECT_NEAR(start, -std::numbers::pi / 4, 1e-12);
    EXPECT_NEAR(end, -std::numbers::pi / 2, 1e-12);
    line = Lay(c, below);
    ExpectPoint(line[0], 16 * std::sqrt(0.5), -16 * std::sqrt(0.5), 0);

    // A previous edge from the site's side, or a corner cut: no arc.
    EXPECT_EQ(Lay(c, Site(5)).size(), 2u);
    CSyasenCheck cut = Site(-5);
    cut.m_LineCondExArea[0].COND = 0x200;
    EXPECT_EQ(Lay(c, cut).size(), 2u);

    // The end: the next edge turning away from the site.
    CSyasenCheck down;
    down.m_LineCondExArea = Outline({{0, 5}, {0, 0}, {20, 0}, {20, -5}, {30, -5}});
    c = Boundary(1, 3);
    line = Lay(c, down);
    ASSERT_EQ(line.size(), 4u);
    ExpectPoint(line[2], 20, 0, 0, CQelCoord3DCrsPnt::CENTER_CW);
    ExpectPoint(line[3], 4, 0, 0);
}

// A road edge of the given width.
void MakeRoad(CSyasenCheck& site, int edge, float width)
{
    site.m_LineCondExArea[static_cast<std::size_t>(edge)].COND = 0x1;
    site.m_LineCondExArea[static_cast<std::size_t>(edge)].m_RoadWidth = width;
}

std::vector<CQelCoord3D> PointsOf(const CSphereRatioParamArray& points)
{
    std::vector<CQelCoord3D> out;
    for (const CSphereRatioParam& p : points) out.push_back(p.GetPoint());
    return out;
}

// Corner arcs meet the line they join: on a road whose check distance is
// not its width, with no distance at all, and after a range shortened the
// line. No arc turns back over the site.
TEST(CheckPlacement, CornerArcsMeetTheLine)
{
    const struct {
        const char* name;
        double distance;
        bool whole;
    } roads[] = {{"distance 0, whole line", 0, true}, {"distance 0, per piece", 0, false},
                 {"distance 16, whole line", 16, true}, {"distance 16, per piece", 16, false}};
    for (const auto& r : roads) {
        SCOPED_TRACE(r.name);
        CSyasenCheck site;
        site.m_LineCondExArea = Outline({{0, -5}, {0, 0}, {20, 0}, {20, -5}, {30, -5}, {30, 30}});
        MakeRoad(site, 1, 6);
        CSyasenCheckBlockParam c = Boundary(3, 3);
        c.m_SrcBlock = c.m_Block;
        c.m_CpntDistance = r.distance;
        c.m_CpntPitch = 4;
        c.m_CalcKind.m_bCpntDivide = r.whole;
        EXPECT_TRUE(c.CreateBlock1(&site, 0, true));
        const std::vector<CQelCoord3D> points = PointsOf(c.m_BasicCpnt);
        EXPECT_GE(points.size(), 7u);
        EXPECT_LE(c.m_UsedPitch, 4.0);
        for (const CQelCoord3D& p : points) {
            ASSERT_TRUE(std::isfinite(p.m_x) && std::isfinite(p.m_y));
            // Across the road, or on an arc of the road's width about an end.
            const bool across = std::fabs(p.m_y + 6) < 1e-9 && p.m_x > -1e-9 && p.m_x < 20 + 1e-9;
            const bool begArc = std::fabs(std::hypot(p.m_x, p.m_y) - 6) < 1e-9;
            const bool endArc = std::fabs(std::hypot(p.m_x - 20, p.m_y) - 6) < 1e-9;
            EXPECT_TRUE(across || begArc || endArc) << p.m_x << ", " << p.m_y;
            EXPECT_LE(p.m_y, 1e-9);
        }
    }

    // A radial range that ends before the boundary does: the end arc would
    // turn 339 degrees round the end and over the site, so none is made.
    CSyasenCheck site;
    site.m_LineCondExArea = Outline({{0, 10}, {0, 0}, {20, 0}, {40, -2}, {40, 10}});
    CSyasenCheckBlockParam c = Boundary(1, 3);
    c.m_SrcBlock = c.m_Block;
    c.m_CalcKind.m_CalcType = 1;
    c.m_CalcKind.m_BegBlockType = c.m_CalcKind.m_EndBlockType = 4;
    c.m_RangeEnd = 12;
    EXPECT_TRUE(c.CreateBlock2(&site, 0));
    ASSERT_EQ(c.m_CpntLine.size(), 1u);
    EXPECT_EQ(c.m_CpntLine[0].size(), 2u);
    ASSERT_FALSE(c.m_RadialCpnt.empty());
    for (const CQelCoord3D& p : PointsOf(c.m_RadialCpnt)) {
        EXPECT_NEAR(p.m_y, -16, 1e-9);
        EXPECT_LE(p.m_x, 12 + 1e-9);
    }
    // Over the whole boundary the arc is a quarter turn and more.
    c.m_RangeEnd = -1;
    EXPECT_TRUE(c.CreateBlock2(&site, 0));
    ASSERT_EQ(c.m_CpntLine[0].size(), 4u);
}

// A boundary that starts part-way along its edge: the line covers the
// boundary's own positions whatever the edge and the check-point kinds.
TEST(CheckPlacement, BoundaryPartWayAlongItsEdge)
{
    for (bool road : {false, true}) {
        for (int kind : {0, 1, 2}) {
            SCOPED_TRACE(testing::Message() << (road ? "road" : "neighbour") << ", kind " << kind);
            CSyasenCheck site;
            site.m_LineCondExArea = Outline({{0, 0}, {20, 0}, {20, 10}, {0, 10}});
            if (road) MakeRoad(site, 0, 6);
            CSyasenCheckBlockParam c;
            c.m_EdgeNo = 0;
            c.m_BegPoint = {5, 0};
            c.m_EndPoint = {15, 0};
            c.m_Length = 10;
            c.m_CpntDistance = 16;
            c.m_CalcKind.m_BegCpntType = c.m_CalcKind.m_EndCpntType = kind;
            c.m_CalcKind.m_BegBlockType = c.m_CalcKind.m_EndBlockType = 0;
            c.m_SrcBlock.AddBlock(Block({{5, 2, 10}, {15, 2, 10}, {15, 8, 10}, {5, 8, 10}}));
            c.CreateBlock1(&site, 0, true);
            ASSERT_EQ(c.m_CpntLine.size(), 1u);
            const CQelCoord3DCrsPntArray& line = c.m_CpntLine[0];
            ASSERT_EQ(line.size(), 2u);
            const double y = road ? -6 : -16;
            ExpectPoint(line[0], 5, y, 0);
            ExpectPoint(line[1], 15, y, 0);
        }
    }
}

// Strictly inside the outline: inside and clear of every edge.
bool StrictlyInside(const std::vector<CQelCoord2D>& outline, const CQelCoord3D& p)
{
    bool inside = false;
    const std::size_t n = outline.size();
    for (std::size_t i = 0; i < n; ++i) {
        const CQelCoord2D& a = outline[i];
        const CQelCoord2D& b = outline[(i + 1) % n];
        const double len = std::hypot(b.m_x - a.m_x, b.m_y - a.m_y);
        const double t = ((p.m_x - a.m_x) * (b.m_x - a.m_x) + (p.m_y - a.m_y) * (b.m_y - a.m_y)) / (len * len);
        const double tc = std::clamp(t, 0.0, 1.0);
        const double dist = std::hypot(a.m_x + tc * (b.m_x - a.m_x) - p.m_x, a.m_y + tc * (b.m_y - a.m_y) - p.m_y);
        if (dist < 1e-4) return false;
        if ((a.m_y > p.m_y) != (b.m_y > p.m_y)
            && p.m_x < a.m_x + (p.m_y - a.m_y) / (b.m_y - a.m_y) * (b.m_x - a.m_x))
            inside = !inside;
    }
    return inside;
}

// Over random star-shaped sites, boundaries on any edge (roads or not,
// whole or part-way), check-point kinds, ranges and arc kinds: no check
// point of either preparation lies inside the site.
TEST(CheckPlacement, NoCheckPointInsideTheSite)
{
    std::mt19937 random(20261213);
    auto uniform = [&random](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(random); };
    auto pick = [&random](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    int points = 0;
    for (int round = 0; round < 300; ++round) {
        const int n = pick(3, 7);
        std::vector<double> angles;
        for (int i = 0; i < n; ++i) angles.push_back(uniform(0, 2 * std::numbers::pi));
        std::sort(angles.begin(), angles.end());
        std::vector<CQelCoord2D> outline;
        for (double a : angles) {
            const double r = uniform(8, 40);
            outline.emplace_back(std::round(r * std::cos(a) * 100) / 100, std::round(r * std::sin(a) * 100) / 100);
        }
        CSyasenCheck site;
        site.m_LineCondExArea = Outline(outline);
        bool degenerate = false;
        for (const CLineCondEx& e : site.m_LineCondExArea) degenerate = degenerate || !(e.m_Length > 0.5);
        if (degenerate) continue;
        const int edge = pick(0, n - 1);
        if (pick(0, 1) == 1) MakeRoad(site, edge, static_cast<float>(pick(2, 12)));
        const CLineCondEx& e = site.m_LineCondExArea[static_cast<std::size_t>(edge)];
        const double from = pick(0, 1) == 1 ? uniform(0, e.m_Length / 2) : 0.0;
        const double to = pick(0, 1) == 1 ? uniform(e.m_Length / 2, e.m_Length) : e.m_Length;
        CSyasenCheckBlockParam c;
        c.m_EdgeNo = edge;
        c.m_BegPoint = {e.m_StartPt.m_x + from * e.m_Cos, e.m_StartPt.m_y + from * e.m_Sin};
        c.m_EndPoint = {e.m_StartPt.m_x + to * e.m_Cos, e.m_StartPt.m_y + to * e.m_Sin};
        c.m_Length = to - from;
        c.m_CpntDistance = uniform(0, 20);
        c.m_CpntPitch = uniform(1, 6);
        CSyasenCheckCalcKind& k = c.m_CalcKind;
        k.m_CalcType = pick(0, 1);
        k.m_BegCpntType = pick(0, 4);
        k.m_EndCpntType = pick(0, 4);
        k.m_BegCpntLength = uniform(0, 10);
        k.m_EndCpntLength = uniform(0, 10);
        k.m_BegBlockType = k.m_EndBlockType = 1;
        k.m_bCpntDivide = pick(0, 1) == 1;
        c.m_RangeBeg = uniform(-5, c.m_Length);
        c.m_RangeEnd = uniform(-5, c.m_Length + 5);
        std::vector<blockfix::P> corners;
        for (const CQelCoord2D& v : outline) corners.push_back({v.m_x, v.m_y, 10});
        c.m_SrcBlock.AddBlock(blockfix::BlockOf(corners));
        SCOPED_TRACE(testing::Message() << "round " << round);
        c.CreateBlock1(&site, 0, true);
        c.CreateBlock2(&site, 0);
        for (const CSphereRatioParamArray* list : {&c.m_BasicCpnt, &c.m_RadialCpnt})
            for (const CQelCoord3D& p : PointsOf(*list)) {
                ++points;
                EXPECT_FALSE(StrictlyInside(outline, p)) << p.m_x << ", " << p.m_y;
            }
    }
    EXPECT_GT(points, 1000);
}

// The double whose highest byte is replaced, as one damaged byte of a
// stored value gives it.
double WithHighByte(double v, std::uint8_t high)
{
    std::memcpy(reinterpret_cast<unsigned char*>(&v) + 7, &high, 1);
    return v;
}

// Coordinates no site has, or that are no numbers, make a check that
// cannot be computed: it answers false and keeps what it held. Far source
// blocks are left out, as when the building is cut from them.
TEST(CheckPlacement, FarOrHugeCoordinatesStopNothing)
{
    qel::ScopedThrowingAsserts asserts;
    const CSyasenCheck site = slanttest::RectSite();
    enum Answer { kFalse, kNoLine };
    const struct {
        const char* name;
        int beg, end;
        void (*damage)(CSyasenCheckBlockParam&);
        Answer answer;
    } cases[] = {
        {"source block at x -3e38..-2e38", 1, 0,
         [](CSyasenCheckBlockParam& c) {
             c.m_SrcBlock.clear();
             c.m_SrcBlock.AddBlock(Block({{-3e38, 2, 10}, {-2e38, 2, 10}, {-2e38, 8, 10}, {-3e38, 8, 10}}));
         },
         kNoLine},
        {"boundary start at 1e300", 0, 0, [](CSyasenCheckBlockParam& c) { c.m_BegPoint = {1e300, 0}; }, kFalse},
        {"boundary start x, high byte 0xFF", 0, 0,
         [](CSyasenCheckBlockParam& c) { c.m_BegPoint.m_x = WithHighByte(c.m_BegPoint.m_x, 0xFF); }, kFalse},
        {"boundary start x, high byte 0x7F", 1, 1,
         [](CSyasenCheckBlockParam& c) { c.m_BegPoint.m_x = WithHighByte(c.m_BegPoint.m_x, 0x7F); }, kFalse},
        {"boundary end y not a number", 1, 3,
         [](CSyasenCheckBlockParam& c) { c.m_EndPoint.m_y = std::nan(""); }, kFalse},
        {"boundary end beyond 1e7", 3, 1, [](CSyasenCheckBlockParam& c) { c.m_EndPoint = {2e7, 0}; }, kFalse},
        {"length -1e38", 0, 1, [](CSyasenCheckBlockParam& c) { c.m_Length = -1e38; }, kFalse},
        {"check-point length -1e38", 2, 0,
         [](CSyasenCheckBlockParam& c) { c.m_CalcKind.m_BegCpntLength = -1e38; }, kFalse},
        {"middle point at infinity", 1, 1,
         [](CSyasenCheckBlockParam& c) {
             c.m_bMidPoint = true;
             c.m_MidPoint = {10, HUGE_VAL, 1};
         },
         kFalse},
    };
    for (const auto& k : cases) {
        for (int type : {0, 1}) {
            SCOPED_TRACE(testing::Message() << k.name << ", calculation type " << type);
            CSyasenCheckBlockParam c = slanttest::FirstEdgeCheck();
            c.m_CalcKind.m_CalcType = type;
            c.m_CalcKind.m_BegCpntType = k.beg;
            c.m_CalcKind.m_EndCpntType = k.end;
            k.damage(c);
            const CSyasenCheckBlockParam before = c;
            bool answer = true;
            EXPECT_NO_THROW(answer = c.CreateBlock1(&site, -1, true));
            if (k.answer == kFalse) {
                EXPECT_FALSE(answer);
                EXPECT_TRUE(c == before);
            } else {
                EXPECT_TRUE(c.m_CpntLine.empty());
                EXPECT_TRUE(c.m_BasicCpnt.empty());
            }
            c = before;
            EXPECT_NO_THROW(answer = c.CreateBlock2(&site, -1));
            if (k.answer == kFalse) {
                EXPECT_FALSE(answer);
                EXPECT_TRUE(c == before);
            }
        }
    }
    // The range of radial check points too; the check keeps the points it
    // had (a range no number equals nothing, so the ranges are compared
    // apart).
    const auto sameBut = [](CSyasenCheckBlockParam a, CSyasenCheckBlockParam b) {
        a.m_RangeBeg = a.m_RangeEnd = b.m_RangeBeg = b.m_RangeEnd = 0;
        return a == b;
    };
    for (const double far : {std::nan(""), 1e300, -HUGE_VAL}) {
        SCOPED_TRACE(far);
        for (const bool end : {false, true}) {
            CSyasenCheckBlockParam c = slanttest::FirstEdgeCheck();
            ASSERT_TRUE(c.CreateBlock2(&site, -1));
            ASSERT_FALSE(c.m_RadialCpnt.empty());
            (end ? c.m_RangeEnd : c.m_RangeBeg) = far;
            const CSyasenCheckBlockParam before = c;
            bool answer = true;
            EXPECT_NO_THROW(answer = c.CreateBlock2(&site, -1));
            EXPECT_FALSE(answer);
            EXPECT_TRUE(sameBut(c, before));
        }
    }
}

// An L-shaped site whose boundary ends at the re-entrant corner (12, 10);
// the radial range stops half-way, 9 m before the corner. The line ends
// there: no arc is drawn about the corner it does not reach, and no check
// point lies off the laid range.
TEST(CheckPlacement, NoArcAboutAnEndTheRangeDoesNotReach)
{
    CSyasenCheck site;
    site.m_LineCondExArea = Outline({{0, 0}, {30, 0}, {30, 10}, {12, 10}, {12, 25}, {0, 25}});
    CSyasenCheckBlockParam c;
    c.m_EdgeNo = 2;
    c.m_BegPoint = {30, 10};
    c.m_EndPoint = {12, 10};
    c.m_Length = 18;
    c.m_CpntDistance = 0;
    c.m_CpntPitch = 1;
    c.m_RangeBeg = 0;
    c.m_RangeEnd = 9;
    c.m_CalcKind.m_CalcType = 1;
    c.m_CalcKind.m_BegCpntType = 1;
    c.m_CalcKind.m_EndCpntType = 3;
    c.m_CalcKind.m_BegBlockType = c.m_CalcKind.m_EndBlockType = 4;
    c.m_SrcBlock.AddBlock(Block({{2, 2, 10}, {28, 2, 10}, {28, 8, 10}, {2, 8, 10}}));
    ASSERT_TRUE(c.CreateBlock2(&site, -1));
    ASSERT_EQ(c.m_CpntLine.size(), 1u);
    EXPECT_EQ(c.m_CpntLine[0].size(), 2u);
    const std::vector<CQelCoord3D> points = PointsOf(c.m_RadialCpnt);
    EXPECT_EQ(points.size(), 10u);
    for (const CQelCoord3D& p : points) {
        EXPECT_NEAR(p.m_y, 10, 2.5e-5) << p.m_x << ", " << p.m_y;
        EXPECT_GE(p.m_x, 21 - 2.5e-5);
        EXPECT_LE(p.m_x, 30 + 2.5e-5);
    }
    // Over the whole boundary the line reaches the corner; at distance 0
    // its arc has no radius and is left out too.
    c.m_RangeEnd = -1;
    ASSERT_TRUE(c.CreateBlock2(&site, -1));
    EXPECT_EQ(c.m_CpntLine[0].size(), 2u);
    EXPECT_EQ(c.m_RadialCpnt.size(), 19u);
}

} // namespace
