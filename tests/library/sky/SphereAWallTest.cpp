// Walls and face edges on the sky chart: the plain samplers, the expanded
// samplers with their sector marks, and the expansion of one point.
#include "library/blocks/QelBlockCoord.hpp"
#include "library/core/QelAssert.hpp"
#include "library/sky/SphereA.hpp"
#include "library/sky/SphereRatioBlock.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

namespace {

const double kPi = std::atan2(0.0, -1.0);

double Rad(double deg)
{
    return deg * kPi / 180;
}

double Deg(double rad)
{
    return rad * 180 / kPi;
}

// Orthographic chart, eye at the origin with a frame angle of 0; step is the sampling interval in
// degrees, and it may be zero or negative.
CSphereA Projector(int step)
{
    CSphereA a;
    a.m_ProjType = CSphereA::PROJ_ORTHO;
    a.m_AngleStep = step;
    const CQelCoord3D eye(0, 0, 0);
    a.SetChkPnt(&eye, 0);
    return a;
}

// A wall end at an azimuth (degrees) and plan distance from the eye.
CQelBlockCoord End(double deg, double dist, double top, double bottom)
{
    // A corner at the given plan distance and azimuth, with top and bottom heights as
    // CQelBlockCoord takes them.
    return CQelBlockCoord(dist * std::cos(Rad(deg)), dist * std::sin(Rad(deg)), top, bottom);
}

CSphereCoordD2D Point(const CQelCoord3D& src, const CSphereA& a)
{
    CSphereCoordD2D p;
    p.m_SrcPt = src;
    a.SphereAPos(1, &p);
    return p;
}

bool AllFinite(const CSphereCoordD2DArray& out)
{
    // Checks the angles, the chart position and the source x and z of every point; the source y is
    // not checked.
    for (const CSphereCoordD2D& p : out)
        if (!std::isfinite(p.m_AD) || !std::isfinite(p.m_AE) || !std::isfinite(p.m_XY.m_x)
            || !std::isfinite(p.m_XY.m_y) || !std::isfinite(p.m_SrcPt.m_x) || !std::isfinite(p.m_SrcPt.m_z))
            return false;
    return true;
}

// The azimuths (degrees) of the first n points of an outline.
std::vector<double> Azimuths(const CSphereCoordD2DArray& out, std::size_t n)
{
    std::vector<double> r;
    // Stops at the shorter of n and the outline's length, so ExpectNear's size check catches a
    // short outline.
    for (std::size_t i = 0; i < n && i < out.size(); ++i) r.push_back(Deg(out[i].m_AD));
    return r;
}

void ExpectNear(const std::vector<double>& got, const std::vector<double>& want)
{
    // Gives up on a size mismatch before any element is compared.
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-9) << i;
}

TEST(SphereAWall, PlainSamplesAtTheStep)
{
    const CSphereA a = Projector(10);
    CSphereCoordD2DArray out;
    // The wall runs from 23.5 to 3.2 degrees at distance 10 and height 0 to 5. Mode 2 samples the
    // ends and each multiple of 10 between them: 23.5, 20, 10, 3.2 along the bottom, then the same
    // four back along the top, 8 in all. A return of 1 means success.
    ASSERT_EQ(a.CalcSide(End(23.5, 10, 5, 0), End(3.2, 10, 5, 0), 1, 2, false, out), 1);
    ASSERT_EQ(out.size(), 8u);
    ExpectNear(Azimuths(out, 4), {23.5, 20, 10, 3.2});
    for (const CSphereCoordD2D& p : out) EXPECT_EQ(p.m_Type, 1);
    EXPECT_EQ(out[0].m_AE, 0) << "the bottom lies on the horizon";
    EXPECT_GT(out[7].m_AE, 0);
    EXPECT_NEAR(Deg(out[7].m_AD), 23.5, 1e-9) << "the top runs back";

    // The expand flag changes nothing in mode 2.
    CSphereCoordD2DArray expanded;
    ASSERT_EQ(a.CalcSide(End(23.5, 10, 5, 0), End(3.2, 10, 5, 0), 1, 2, true, expanded), 1);
    EXPECT_EQ(expanded, out);

    CSphereCoordD2DArray rising;
    // From 0 to 90 degrees both ends fall on multiples of 10, so each edge has 10 samples and the
    // wall has 20.
    ASSERT_EQ(a.CalcSide(End(0, 10, 5, 0), End(90, 10, 5, 0), 1, 2, false, rising), 1);
    ExpectNear(Azimuths(rising, 10), {0, 10, 20, 30, 40, 50, 60, 70, 80, 90});
    EXPECT_EQ(rising.size(), 20u);
}

TEST(SphereAWall, PlainSamplesEveryDegree)
{
    const CSphereA a = Projector(1);
    CSphereCoordD2DArray out;
    // Step 1 in mode -1 gives 23.5, each whole degree from 23 down to 4, then 3.2: 22 per edge and
    // 44 in all.
    ASSERT_EQ(a.CalcSide(End(23.5, 10, 5, 0), End(3.2, 10, 5, 0), 1, -1, false, out), 1);
    std::vector<double> want{23.5};
    for (int k = 23; k >= 4; --k) want.push_back(k);
    want.push_back(3.2);
    ASSERT_EQ(out.size(), 2 * want.size());
    ExpectNear(Azimuths(out, want.size()), want);
    const std::size_t n = want.size();
    for (std::size_t i = 0; i < out.size(); ++i) {
        // Only the first and last sample of each edge keep type 1; the samples between get type 0.
        const bool edgeEnd = i == 0 || i == n - 1 || i == n || i == 2 * n - 1;
        EXPECT_EQ(out[i].m_Type, edgeEnd ? 1 : 0) << i;
    }
}

TEST(SphereAWall, PlainShapes)
{
    const CSphereA a = Projector(10);
    // Ends on one eye ray: two samples.
    CSphereCoordD2DArray ray;
    // Both ends lie on the ray at azimuth 0, so each edge is just its two ends.
    ASSERT_EQ(a.CalcSide(CQelBlockCoord(5, 0, 5, 0), CQelBlockCoord(10, 0, 5, 0), 1, 2, false, ray), 1);
    EXPECT_EQ(ray.size(), 4u);

    // Bottom below the eye, top above: the bottom runs along the rim.
    CSphereCoordD2DArray low;
    ASSERT_EQ(a.CalcSide(End(30, 10, 5, -3), End(5, 10, 2, -1), 1, 2, false, low), 1);
    for (std::size_t i = 0; i < low.size() / 2; ++i) EXPECT_EQ(low[i].m_AE, 0) << i;

    // Expanded bottoms or tops below the eye go up to the horizon.
    for (int mode : {0, 1}) {
        qel::ScopedThrowingAsserts asserts;
        CSphereCoordD2DArray expanded;
        ASSERT_EQ(a.CalcSide(End(30, 10, -1, -3), End(5, 10, 2, -1), 1, mode, false, expanded), 1);
        for (const CSphereCoordD2D& p : expanded) EXPECT_GE(p.m_AE, 0);
    }

    // Wholly below the eye: still an outline, on the rim.
    CSphereCoordD2DArray under;
    ASSERT_EQ(a.CalcSide(End(30, 10, -1, -3), End(5, 10, -2, -4), 1, 2, false, under), 1);
    for (const CSphereCoordD2D& p : under) EXPECT_EQ(p.m_AE, 0);

    // An end a hair off a step multiple: the near-duplicate is dropped.
    CSphereCoordD2DArray hair;
    // 20 + 1e-5 sits a hair off the multiple 20, so 20 is not sampled again and the next sample is
    // 10.
    ASSERT_EQ(a.CalcSide(End(20 + 1e-5, 10, 5, 0), End(3.2, 10, 5, 0), 1, 2, false, hair), 1);
    ExpectNear(Azimuths(hair, 3), {20 + 1e-5, 10, 3.2});

    // A wall from +2 to -2 about the eye gets a sample where its top meets
    // the horizon.
    CSphereCoordD2DArray cross;
    ASSERT_EQ(a.CalcSide(End(23.5, 10, 2, -3), End(3.2, 10, -2, -3), 1, 2, false, cross), 1);
    // Two more points than the eight the same ends give on a flat wall, since the top's crossing
    // of the horizon is sampled.
    EXPECT_EQ(cross.size(), 10u);

    // No eye, or an end at the eye.
    CSphereA blind = a;
    // Without an eye CalcSide returns 0. An end 1e-5 from the eye also returns 0, and
    // CalcSideExpand0 with such an end returns false and adds nothing.
    blind.SetChkPnt(nullptr, 0);
    CSphereCoordD2DArray none;
    EXPECT_EQ(blind.CalcSide(End(30, 10, 5, 0), End(5, 10, 5, 0), 1, 2, false, none), 0);
    EXPECT_EQ(a.CalcSide(CQelBlockCoord(1e-5, 0, 5, 0), End(5, 10, 5, 0), 1, 2, false, none), 0);
    EXPECT_FALSE(a.CalcSideExpand0(End(5, 10, 5, 0), CQelBlockCoord(0, -1e-5, 5, 0), 1, 0, none));
    EXPECT_TRUE(none.empty());
}

TEST(SphereAWall, FaceEdge)
{
    const CSphereA a = Projector(10);
    CSphereCoordD2DArray out;
    // A face edge from azimuth 0 to 90 sampled at the step: 10 points, all type 1.
    ASSERT_TRUE(a.CalcSideArea(CQelCoord3D(10, 0, 5), CQelCoord3D(0, 10, 5), 1, out));
    ExpectNear(Azimuths(out, out.size()), {0, 10, 20, 30, 40, 50, 60, 70, 80, 90});
    for (const CSphereCoordD2D& p : out) EXPECT_EQ(p.m_Type, 1);

    CSphereCoordD2DArray expanded;
    ASSERT_TRUE(a.CalcSideExpand0Area(CQelCoord3D(10, 0, 5), CQelCoord3D(0, 10, 5), 1, expanded));
    // The expanded edge has one sample per degree, 0 to 90, and nine of them are type 2, one for
    // each 10-degree sector.
    EXPECT_EQ(expanded.size(), 91u) << "every degree; the sector middles fall on whole degrees";
    int middles = 0;
    for (const CSphereCoordD2D& p : expanded) middles += p.m_Type == 2;
    EXPECT_EQ(middles, 9);
}

// A wall whose line runs through the eye is seen edge-on: it covers nothing
// and projects nothing undefined.
TEST(SphereAWall, EdgeOnWallThroughTheEye)
{
    for (int step : {1, 10}) {
        const CSphereA a = Projector(step);
        for (int side : {1, -1, 0}) {
            for (int mode : {-1, 0, 1, 2}) {
                for (bool expand : {false, true}) {
                    CSphereCoordD2DArray out;
                    // Both this line and (3,4)–(-6,-8) pass through the eye; the enclosed angular
                    // area is checked on this one, finiteness on both.
                    a.CalcSide(CQelBlockCoord(10, 0, 5, 0), CQelBlockCoord(-10, 0, 5, 0), side, mode, expand, out);
                    EXPECT_TRUE(AllFinite(out));
                    EXPECT_NEAR(CSphereRatioBlockParam::CalcAreaAngle(out), 0, 1e-12) << side << mode << expand;
                    out.clear();
                    a.CalcSide(CQelBlockCoord(3, 4, 5, 0), CQelBlockCoord(-6, -8, 5, 0), side, mode, expand, out);
                    EXPECT_TRUE(AllFinite(out));
                }
            }
            CSphereCoordD2DArray edge;
            // The face edge x = 0 also passes through the eye.
            a.CalcSideArea(CQelCoord3D(0, -7, 5), CQelCoord3D(0, 7, 5), side, edge);
            EXPECT_TRUE(AllFinite(edge));
            edge.clear();
            a.CalcSideExpand0Area(CQelCoord3D(0, -7, 5), CQelCoord3D(0, 7, 5), side, edge);
            EXPECT_TRUE(AllFinite(edge));
        }
    }
}

// Without a positive step nothing is sampled, and nothing loops.
TEST(SphereAWall, NoStepNoSamples)
{
    for (int step : {0, -1, -10}) {
        const CSphereA a = Projector(step);
        for (int mode : {-1, 0, 1, 2}) {
            for (bool expand : {false, true}) {
                CSphereCoordD2DArray out;
                // With a step of zero or less, every sampler returns 0, false or an empty list.
                EXPECT_EQ(a.CalcSide(End(23.5, 10, 5, 0), End(3.2, 10, 5, 0), 1, mode, expand, out), 0);
                EXPECT_TRUE(out.empty());
            }
        }
        CSphereCoordD2DArray out;
        EXPECT_FALSE(a.CalcSideArea(CQelCoord3D(10, 0, 5), CQelCoord3D(0, 10, 5), 1, out));
        EXPECT_FALSE(a.CalcSideExpand0Area(CQelCoord3D(10, 0, 5), CQelCoord3D(0, 10, 5), 1, out));
        EXPECT_TRUE(out.empty());
        CQelCoord3DEx pos(10, 0, 10, 0);
        // Expand fails and leaves the heights as they came.
        EXPECT_FALSE(a.Expand(pos, 0));
        EXPECT_EQ(pos.m_z, 10);
        const CSphereCoordD2D p1 = Point(CQelCoord3D(10, 1, 0), a), p2 = Point(CQelCoord3D(10, 5, 0), a);
        EXPECT_TRUE(a.InsertAnglePoint(0, p1, p2, 5.7, 26.6, step).empty());
        EXPECT_TRUE(a.InsertAnglePointExpand0(0, p1, p2, 5.7, 26.6, 2, step).empty());
    }
}

TEST(SphereAWall, ZeroPlanLengthTakesTheEndHeights)
{
    const CSphereA a = Projector(10);
    for (bool expand : {false, true}) {
        CSphereCoordD2DArray out;
        // Both ends share the point (10,0). The heights still come out in outline order: the first
        // end's bottom 0.5, the second's bottom 1, then the second's top 6 and the first's top 3.
        ASSERT_EQ(a.CalcSide(CQelBlockCoord(10, 0, 3, 0.5), CQelBlockCoord(10, 0, 6, 1), 1, expand ? 0 : 2, expand, out),
                  1);
        ASSERT_TRUE(AllFinite(out));
        ASSERT_EQ(out.size(), 4u);
        EXPECT_EQ(out[0].m_SrcPt.m_z, 0.5);
        EXPECT_EQ(out[1].m_SrcPt.m_z, 1);
        EXPECT_EQ(out[2].m_SrcPt.m_z, 6);
        EXPECT_EQ(out[3].m_SrcPt.m_z, 3);
    }
}

TEST(SphereAWall, ExpandOnePoint)
{
    const CSphereA a = Projector(10);
    const struct {
        CQelCoord3DEx pos;
        int which;
        double top, bottom;
    } cases[] = {
        {{10, 0, 10, 0}, 0, 9.9237480470445654, 0},
        {{10 * std::cos(Rad(5)), 10 * std::sin(Rad(5)), 10, 0}, 0, 10, 0},
        {{10, 0, 0.5, 0}, 0, 0, 0},
        {{10, 0, 0.5, 0.3}, 0, 0.5 * 0 + 0.3, 0.3},
        {{10, 0, 5, -1}, 1, 5, 0},
        {{10, 0, -2, -3}, 1, -2, -2},
        {{10, 0, -2, -3}, 0, 0, -3},
        {{10, 0, 10, 10}, 1, 10, 9.9237480470445654},
        {{10, 0, 10, 0}, 5, 10, 0},
    };
    for (const auto& c : cases) {
        CQelCoord3DEx pos = c.pos;
        EXPECT_TRUE(a.Expand(pos, c.which));
        EXPECT_NEAR(pos.m_z, c.top, 1e-9) << c.pos.m_z << " " << c.which;
        EXPECT_NEAR(pos.m_zL, c.bottom, 1e-9) << c.pos.m_z << " " << c.which;
        EXPECT_LE(pos.m_zL, pos.m_z);
    }
}

// Reduces a work list to azimuth and kind pairs, so it can be compared with a plain table.
std::vector<std::pair<double, int>> Samples(const std::vector<CSphereAWork>& list)
{
    std::vector<std::pair<double, int>> r;
    for (const CSphereAWork& w : list) r.emplace_back(w.m_AD, w.m_Kind);
    return r;
}

void ExpectSamples(const std::vector<CSphereAWork>& list, const std::vector<std::pair<double, int>>& want)
{
    const auto got = Samples(list);
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i].first, want[i].first, 1e-12) << i;
        EXPECT_EQ(got[i].second, want[i].second) << i << " at " << want[i].first;
    }
}

TEST(SphereAWall, ExpandedWorkList)
{
    const CSphereA a = Projector(10);
    const CSphereCoordD2D p1 = Point(CQelCoord3D(End(23.5, 10, 0, 0).m_x, End(23.5, 10, 0, 0).m_y, 5), a);
    const CSphereCoordD2D p2 = Point(CQelCoord3D(End(3.2, 10, 0, 0).m_x, End(3.2, 10, 0, 0).m_y, 5), a);

    // Mode 0 samples every whole degree, marks the step boundaries 20 and 10 as kind 1, and adds
    // one kind-2 middle per sector: (23.5+20)/2 = 21.75, (20+10)/2 = 15 and (10+3.2)/2 = 6.6. The
    // ends stay kind 0, which makes 24 samples.
    std::vector<std::pair<double, int>> want{{23.5, 0}, {23, 0}, {22, 0}, {21.75, 2}, {21, 0}, {20, 1}};
    for (int k = 19; k >= 16; --k) want.emplace_back(k, 0);
    want.emplace_back(15, 2);
    for (int k = 14; k >= 11; --k) want.emplace_back(k, 0);
    want.emplace_back(10, 1);
    for (int k = 9; k >= 7; --k) want.emplace_back(k, 0);
    want.emplace_back(6.6, 2);
    for (int k = 6; k >= 4; --k) want.emplace_back(k, 0);
    want.emplace_back(3.2, 0);
    const auto list = a.InsertAnglePointExpand0(0, p1, p2, 23.5, 3.2, 0, 10);
    ASSERT_EQ(list.size(), 24u);
    ExpectSamples(list, want);
    for (const CSphereAWork& w : list) {
        // Every sample lies on the wall's line, on its own ray.
        EXPECT_NEAR(std::atan2(w.m_Pos.m_y, w.m_Pos.m_x), Rad(w.m_AD), 1e-12);
        // Every work position has a z of 0, although p1 and p2 came from points at height 5.
        EXPECT_EQ(w.m_Pos.m_z, 0);
    }

    // Mode 2 keeps only the ends and the boundaries.
    ExpectSamples(a.InsertAnglePointExpand0(0, p1, p2, 23.5, 3.2, 2, 10), {{23.5, 0}, {20, 1}, {10, 1}, {3.2, 0}});
    // Starting on a boundary, the first sample is kind 1 and the partial sector above 20 adds no
    // middle, so 19 follows.
    const auto fromStep = a.InsertAnglePointExpand0(0, p1, p2, 20, 3.2, 0, 10);
    EXPECT_EQ(fromStep.front().m_AD, 20);
    EXPECT_EQ(fromStep.front().m_Kind, 1);
    EXPECT_EQ(fromStep[1].m_AD, 19);

    // Rising: the marks are inserted in rising order.
    const auto rising = a.InsertAnglePointExpand0(0, p2, p1, 3.2, 23.5, 0, 10);
    ASSERT_EQ(rising.size(), 24u);
    for (std::size_t i = 0; i < rising.size(); ++i) {
        EXPECT_NEAR(rising[i].m_AD, list[list.size() - 1 - i].m_AD, 1e-12);
        EXPECT_EQ(rising[i].m_Kind, list[list.size() - 1 - i].m_Kind);
    }

    // One eye ray: the two ends.
    const auto ray = a.InsertAnglePointExpand0(0, p1, p1, 23.5, 23.5, 0, 10);
    ASSERT_EQ(ray.size(), 2u);
    EXPECT_EQ(ray[0].m_Pos.m_x, p1.m_SrcPt.m_x);
}

TEST(SphereAWall, AddAngle)
{
    std::vector<CSphereAWork> falling{{CQelCoord3DEx(), 20, 1}, {CQelCoord3DEx(), 15, 0}, {CQelCoord3DEx(), 10, 1}};
    // 15.00005 falls within the tolerance of the existing 15, so that sample turns kind 2 and
    // nothing is inserted.
    CSphereA::AddAngle(falling, 15.00005, false);
    ASSERT_EQ(falling.size(), 3u);
    EXPECT_EQ(falling[1].m_Kind, 2);
    // 12.5 goes between 15 and 10, keeping the falling order; 5 goes after the last sample.
    CSphereA::AddAngle(falling, 12.5, false);
    ASSERT_EQ(falling.size(), 4u);
    EXPECT_EQ(falling[2].m_AD, 12.5);
    EXPECT_EQ(falling[2].m_Kind, 2);
    CSphereA::AddAngle(falling, 5, false);
    EXPECT_EQ(falling.back().m_AD, 5);

    std::vector<CSphereAWork> rising{{CQelCoord3DEx(), 10, 1}, {CQelCoord3DEx(), 20, 1}};
    // With rising set, insertion keeps ascending order, so 15 lands between 10 and 20 and 5 lands
    // in front.
    CSphereA::AddAngle(rising, 15, true);
    EXPECT_EQ(rising[1].m_AD, 15);
    CSphereA::AddAngle(rising, 5, true);
    EXPECT_EQ(rising[0].m_AD, 5);
}

TEST(SphereAWall, ExpandedOutline)
{
    const CSphereA a = Projector(10);
    for (int mode : {0, 1}) {
        CSphereCoordD2DArray out;
        ASSERT_EQ(a.CalcSide(End(23.5, 10, 5, 1), End(3.2, 10, 5, 1), 1, mode, true, out), 1);
        // The ends, the step's two boundaries and the three middles; the
        // middles on one edge only.
        ASSERT_EQ(out.size(), 4u + 7u);
        // Mode 0 puts the middles on the top, leaving 4 bottom samples. Mode 1 puts them on the
        // bottom, giving it 7, so the type-1 corners sit at indices 0, bottoms-1, bottoms and the
        // last index.
        const std::size_t bottoms = mode == 0 ? 4 : 7;
        for (std::size_t i = 0; i < out.size(); ++i) {
            if (out[i].m_Type == 2) {
                EXPECT_EQ(i >= bottoms, mode == 0) << i;
            }
        }
        EXPECT_EQ(out.front().m_Type, 1);
        EXPECT_EQ(out[bottoms - 1].m_Type, 1);
        EXPECT_EQ(out[bottoms].m_Type, 1);
        EXPECT_EQ(out.back().m_Type, 1);
        EXPECT_NEAR(Deg(out.back().m_AD), 23.5, 1e-9);
    }

    // A top from +2 to -2 gets one sample on the horizon; what lies below
    // is lifted onto it.
    CSphereCoordD2DArray cross;
    ASSERT_EQ(a.CalcSide(End(23.5, 10, 2, -3), End(3.2, 10, -2, -3), 1, 0, true, cross), 1);
    // Five points on one edge and eight on the other; every elevation is at least 0 once the
    // lifting is done.
    EXPECT_EQ(cross.size(), 5u + 8u);
    for (const CSphereCoordD2D& p : cross) EXPECT_GE(p.m_AE, 0);
}

} // namespace
