// Clean-up of outline polygons: horizon, vertical, duplicate, straight and
// needle vertices, horizon vertices under raised ones, circular segments.
#include "library/core/QelAssert.hpp"
#include "library/sky/SphereRatioBlock.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

namespace {

// Pi as atan2(0, -1), so the file needs no platform constant.
const double kPi = std::atan2(0.0, -1.0);

// Builds a vertex from azimuth ad and elevation ae and places it on the chart as well, so both the
// angle-plane and the chart forms of the clean-up see it; for azimuth 0.5 on the horizon the chart
// x is -cos(0.5), as checked below.
CSphereCoordD2D V(double ad, double ae)
{
    CSphereCoordD2D p(0, 0, ad, ae, 0);
    p.ConvertCoordXY();
    return p;
}

// The vertices are taken in the given order with no repeated closing vertex; the edge from the
// last vertex to the first is implied, which the wrap-around cases below rely on.
CSphereRatioBlockParam Outline(std::initializer_list<std::pair<double, double>> angles)
{
    CSphereRatioBlockParam o;
    for (auto [ad, ae] : angles) o.m_pt.push_back(V(ad, ae));
    return o;
}

// Exact pairs are compared, since kept vertices are copied and never recomputed.
std::vector<std::pair<double, double>> Angles(const CSphereRatioBlockParam& o)
{
    std::vector<std::pair<double, double>> r;
    for (const CSphereCoordD2D& p : o.m_pt) r.emplace_back(p.m_AD, p.m_AE);
    return r;
}

using List = std::vector<std::pair<double, double>>;

double Rad(double deg)
{
    return deg * kPi / 180;
}

// The middle of three horizon vertices goes; the two ends stay because each has a raised
// neighbour.
TEST(SphereOutlineClean, HorizonVertices)
{
    auto o = Outline({{0.1, 0}, {0.2, 0}, {0.3, 0}, {0.2, 0.5}});
    o.DeleteHorzPoint();
    EXPECT_EQ(Angles(o), (List{{0.1, 0}, {0.3, 0}, {0.2, 0.5}}));

    // An outline lying wholly on the horizon covers no sky and is emptied.
    auto flat = Outline({{0.1, 0}, {0.2, 0}, {0.3, 0}});
    flat.DeleteHorzPoint();
    EXPECT_TRUE(flat.m_pt.empty());
}

// With a 10-degree step the horizon vertex at 25 degrees is neither on a sector boundary nor under
// a raised vertex, so it goes, and the horizon run from 20 to 30 degrees is recorded as one
// segment with zero area.
TEST(SphereOutlineClean, HorizonVerticesBySector)
{
    auto o = Outline({{Rad(20), 0}, {Rad(25), 0}, {Rad(30), 0}, {Rad(30), 0.3}, {Rad(20), 0.3}});
    o.DeleteHorzPoint(10);
    ASSERT_EQ(o.m_pt.size(), 4u);
    EXPECT_EQ(o.m_pt[0].m_AD, Rad(20));
    EXPECT_EQ(o.m_pt[1].m_AD, Rad(30));
    ASSERT_EQ(o.m_BowShape.size(), 1u);
    EXPECT_EQ(o.m_BowShape[0].m_begA, Rad(20));
    EXPECT_EQ(o.m_BowShape[0].m_endA, Rad(30));
    EXPECT_EQ(o.m_BowShape[0].m_area, 0);

    // Kept: on a sector boundary, under a raised vertex.
    auto kept = Outline({{Rad(10), 0}, {Rad(20), 0}, {Rad(25), 0}, {Rad(30), 0}, {Rad(30), 0.3}, {Rad(25), 0.4},
                         {Rad(10), 0.3}});
    // 20 lies on a boundary and 25 under the raised vertex at 25, so all seven stay and the
    // horizon edges 10-20, 20-25 and 25-30 give three segments.
    kept.DeleteHorzPoint(10);
    EXPECT_EQ(kept.m_pt.size(), 7u);
    EXPECT_EQ(kept.m_BowShape.size(), 3u);

    // Kept where the azimuth turns back (which the segments then refuse).
    auto back = Outline({{Rad(26), 0}, {Rad(25), 0}, {Rad(30), 0}, {Rad(30), 0.3}, {Rad(20), 0.3}});
    // For this scope a failed QEL_ASSERT throws qel::AssertionError, so the refusal can be caught
    // and the outline checked after it.
    qel::ScopedThrowingAsserts asserts;
    EXPECT_THROW(back.DeleteHorzPoint(10), qel::AssertionError);
    EXPECT_EQ(back.m_pt.size(), 5u);
}

TEST(SphereOutlineClean, VerticalVertices)
{
    // The vertex at elevation 0.2 lies between two of the same azimuth and goes.
    auto o = Outline({{0.5, 0}, {0.5, 0.2}, {0.5, 0.4}, {0.8, 0.4}, {0.8, 0}});
    o.DeleteVertPoint();
    EXPECT_EQ(Angles(o), (List{{0.5, 0}, {0.5, 0.4}, {0.8, 0.4}, {0.8, 0}}));

    // An outline along a single azimuth has no area and is emptied.
    auto line = Outline({{0.5, 0}, {0.5, 0.2}, {0.5, 0.4}});
    line.DeleteVertPoint();
    EXPECT_TRUE(line.m_pt.empty());
}

TEST(SphereOutlineClean, SamePoints)
{
    // a2 lies 5e-7 from a, close enough to count as the same point.
    const double a = 0.4, a2 = 0.4 + 5e-7;
    auto o = Outline({{a, 0.1}, {a, 0.1}, {0.7, 0.3}, {a2, 0.1}});
    // Mode 0 compares angles: the run a, a and, across the wrap, a2 collapses to its last member
    // a2.
    o.DeleteSamePoint(0);
    EXPECT_EQ(Angles(o), (List{{0.7, 0.3}, {a2, 0.1}}));

    // Two zenith vertices: one point of the chart, two of the angle plane.
    const double z = kPi / 2;
    auto byChart = Outline({{0.1, z}, {0.5, z}, {0.3, 0.2}});
    auto byAngle = byChart;
    // Mode 1 compares chart positions, where both zenith vertices are one point, so the first
    // goes; mode 0 sees two azimuths and keeps all three.
    byChart.DeleteSamePoint(1);
    byAngle.DeleteSamePoint(0);
    EXPECT_EQ(Angles(byChart), (List{{0.5, z}, {0.3, 0.2}}));
    EXPECT_EQ(byAngle.m_pt.size(), 3u);

    auto other = Outline({{0.1, 0.1}, {0.1, 0.1}});
    // Mode 2 is neither form, and even an exact duplicate stays.
    other.DeleteSamePoint(2);
    EXPECT_EQ(other.m_pt.size(), 2u);
}

TEST(SphereOutlineClean, StraightRuns)
{
    auto angle = Outline({{0, 0}, {0.5, 0}, {1, 0}, {1, 1}});
    // Mode 0 drops the middle of three collinear vertices in the angle plane.
    angle.DeleteParallelPoint(0);
    EXPECT_EQ(Angles(angle), (List{{0, 0}, {1, 0}, {1, 1}}));

    CSphereRatioBlockParam chart;
    // Chart-only vertices with zero angles, so mode 1 must work on m_XY: (0.2, 0.2) goes and (0.4,
    // 0.4) moves to index 1.
    for (auto [x, y] : {std::pair{0.0, 0.0}, {0.2, 0.2}, {0.4, 0.4}, {0.4, 0.0}}) chart.m_pt.push_back(CSphereCoordD2D(x, y, 0, 0, 0));
    chart.DeleteParallelPoint(1);
    EXPECT_EQ(chart.m_pt.size(), 3u);
    EXPECT_EQ(chart.m_pt[1].m_XY.m_x, 0.4);

    auto two = Outline({{0, 0}, {1, 0}});
    // Two vertices have no middle one to drop.
    two.DeleteParallelPoint(0);
    EXPECT_EQ(two.m_pt.size(), 2u);
}

TEST(SphereOutlineClean, Needles)
{
    const std::pair<double, double> A{0.2, 0.3}, B{0.6, 0.5}, C{0.4, 0.1};
    auto aba = Outline({A, B, A});
    // The spike out to B and back collapses, leaving A once.
    aba.DeleteNeedleShape();
    EXPECT_EQ(Angles(aba), (List{A}));

    auto abac = Outline({A, B, A, C});
    // Besides the spike, the leftover A and C go too: the outline is emptied.
    abac.DeleteNeedleShape();
    EXPECT_TRUE(abac.m_pt.empty());

    auto square = Outline({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    square.DeleteNeedleShape();
    square.DeleteNeedleShape2();
    EXPECT_EQ(square.m_pt.size(), 4u);

    // Last X, first Y, second X: the first two go.
    const std::pair<double, double> X{0.3, 0.4}, Y{0.9, 0.2}, P{0.1, 0.1}, Q{0.2, 0.05};
    auto wrap = Outline({Y, X, P, Q, X});
    wrap.DeleteNeedleShape();
    EXPECT_EQ(Angles(wrap), (List{P, Q, X}));

    // At the zenith: a needle on the chart, none in the angle plane.
    const double z = kPi / 2;
    // DeleteNeedleShape works on the chart, where both zenith vertices coincide and form a spike;
    // DeleteNeedleShape2 works on angles, where they do not.
    auto chart = Outline({{0.1, z}, {0.5, 0.3}, {0.7, z}, {0.3, 0.2}});
    auto angles = chart;
    chart.DeleteNeedleShape();
    angles.DeleteNeedleShape2();
    EXPECT_LT(chart.m_pt.size(), 4u);
    EXPECT_EQ(angles.m_pt.size(), 4u);
}

TEST(SphereOutlineClean, HorizonVerticesUnderRaisedOnes)
{
    auto o = Outline({{0, 0}, {1, 0}, {1, 0.3}, {0.5, 0.5}, {0.5 + 1e-7, 0.4}, {0, 0.3}});
    // The raised vertex at azimuth 0.5 lies over the horizon edge from 0 to 1, so a horizon vertex
    // is put into that edge at index 1; the one at 0.5 + 1e-7 adds no second, giving 6 + 1 = 7.
    o.InsertXCoord();
    ASSERT_EQ(o.m_pt.size(), 7u);
    EXPECT_EQ(o.m_pt[1].m_AD, 0.5);
    EXPECT_EQ(o.m_pt[1].m_AE, 0);
    EXPECT_EQ(o.m_pt[1].m_XY.m_x, 0) << "no chart position until converted";
    EXPECT_EQ(o.m_pt[1].m_XY.m_y, 0);
    o.ConvertCoordXY();
    EXPECT_NEAR(o.m_pt[1].m_XY.m_x, -std::cos(0.5), 1e-15);

    // The flag tells whether a vertex was inserted at that azimuth; 1.0 ends an edge and 2.0 lies
    // outside every edge.
    EXPECT_FALSE(o.InsertXCoord(1.0)) << "an end of the edge is not inside it";
    EXPECT_FALSE(o.InsertXCoord(2.0));
    EXPECT_TRUE(o.InsertXCoord(0.25));
    EXPECT_EQ(o.m_pt[1].m_AD, 0.25);

    // The edge (last, first) is tried first.
    auto wrap = Outline({{1, 0}, {1, 0.3}, {0, 0.3}, {0, 0}});
    // Inserted on the closing edge, so it lands at the end of the list.
    EXPECT_TRUE(wrap.InsertXCoord(0.5));
    EXPECT_EQ(wrap.m_pt.back().m_AD, 0.5);
}

TEST(SphereOutlineClean, SegmentsAndOrientation)
{
    auto o = Outline({{0.1, 0}, {0.4, 0}, {0.4, 0}, {0.3, 0.5}});
    // The duplicate 0.4 does not split the run: one segment from 0.1 to 0.4, and CheckAngle passes
    // because the horizon azimuth rises.
    o.SetBowShape();
    ASSERT_EQ(o.m_BowShape.size(), 1u);
    EXPECT_EQ(o.m_BowShape[0].m_begA, 0.1);
    EXPECT_EQ(o.m_BowShape[0].m_endA, 0.4);
    o.CheckAngle();

    // The horizon here runs towards decreasing azimuth, which both checks refuse with their own
    // assertion text.
    auto backwards = Outline({{0.4, 0}, {0.1, 0}, {0.3, 0.5}});
    qel::ScopedThrowingAsserts asserts;
    try {
        backwards.SetBowShape();
        ADD_FAILURE();
    } catch (const qel::AssertionError& e) {
        EXPECT_STREQ(e.failure().expression, "param.m_endA > param.m_begA");
    }
    try {
        backwards.CheckAngle();
        ADD_FAILURE();
    } catch (const qel::AssertionError& e) {
        EXPECT_STREQ(e.failure().expression, "false");
    }
}

TEST(SphereOutlineClean, Queries)
{
    auto o = Outline({{-0.5, 0}, {0.5, 0}, {0.0, 0.3}});
    // IsExist needs both angles to match.
    EXPECT_TRUE(o.IsExist(V(0.5, 0)));
    EXPECT_FALSE(o.IsExist(V(0.5, 0.1)));
    EXPECT_TRUE(o.IsExistSameADPoint(1e-7));
    EXPECT_FALSE(o.IsExistSameADPoint(0.5));

    // The chord between the horizon points at -0.5 and 0.5 lies cos(0.5)
    // from the centre along azimuth 0.
    o.m_pt[2].m_XY.m_y = 0.9;
    // 0.9 lies past the chord at cos(0.5), about 0.878, so vertex 2 is reported; 0.5 lies short of
    // it and gives -1.
    EXPECT_EQ(o.CheckNearPoint(0, 1), 2);
    EXPECT_TRUE(o.CheckNearPoint(0, 2, 1));
    o.m_pt[2].m_XY.m_y = 0.5;
    EXPECT_EQ(o.CheckNearPoint(0, 1), -1);
    o.m_pt[2].m_XY.m_y = 0.9;
    o.m_pt.push_back(V(0.1, 0.2));
    o.m_pt[3].m_XY.m_y = 0.95;
    EXPECT_FALSE(o.CheckNearPoint(0, 2, 1));
    o.CheckCoordXY();
}

} // namespace
