// Triangulation of outline polygons of the sky chart.
#include "library/core/QelAssert.hpp"
#include "library/sky/DividTriangle.hpp"
#include "library/sky/SphereCoordD2D.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <utility>
#include <vector>

namespace {

// Pi as atan2(0, -1), the angle of the negative x axis.
const double kPi = std::atan2(0.0, -1.0);

using Points = std::vector<std::pair<double, double>>;

// Each (x, y) becomes a chart point with its three other arguments zero, kept in the order given.
CSphereCoordD2DArray Outline(const Points& xy)
{
    CSphereCoordD2DArray list;
    for (auto [x, y] : xy) list.push_back(CSphereCoordD2D(x, y, 0, 0, 0));
    return list;
}

Points Corners(const CSphereTriangleData& t)
{
    Points r;
    for (const CQelCoord2D& p : t.m_Pnt) r.emplace_back(p.m_x, p.m_y);
    return r;
}

// Half the cross product of the edges from corner 0, positive when the corners run
// counter-clockwise: (0,0), (4,0), (0,3) gives (4·3 − 0·0)/2 = 6.
double Signed(const CSphereTriangleData& t)
{
    const CQelCoord2D *a = &t.m_Pnt[0], *b = &t.m_Pnt[1], *c = &t.m_Pnt[2];
    return ((b->m_x - a->m_x) * (c->m_y - a->m_y) - (c->m_x - a->m_x) * (b->m_y - a->m_y)) / 2;
}

// Shoelace sum from the last point round to each next, positive for counter-clockwise outlines:
// for (0,0), (1,0), (1,1), (0,1) only the edge (1,1) to (0,1) adds (1 − 0)(1 + 1) = 2, so the area
// is 1.
double PolygonArea(const Points& p)
{
    double s = 0;
    for (std::size_t k = 0, m = p.size() - 1; k < p.size(); m = k++) s += (p[m].first - p[k].first) * (p[m].second + p[k].second);
    return s / 2;
}

// A convex pentagon comes back as a fan from vertex 0, while the square is cut along the diagonal
// from corner 2 to corner 0 with the triangle (2, 3, 0) first; a second Do on the same object
// keeps the earlier triangles and adds its own.
TEST(DividTriangle, ConvexFanAndFixedDiagonal)
{
    const Points pentagon{{0.3, 0.1}, {0.5, 0.15}, {0.6, 0.3}, {0.45, 0.45}, {0.25, 0.35}};
    CSphereCoordD2DArray pts = Outline(pentagon);
    CDividTriangle fan;
    fan.m_pPt = &pts;
    ASSERT_TRUE(fan.Do(-1));
    ASSERT_EQ(fan.GetSize(), 3);
    const int expected[3][3] = {{0, 1, 2}, {0, 2, 3}, {0, 3, 4}};
    for (int t = 0; t < 3; ++t)
        EXPECT_EQ(Corners(*fan.GetTriangle(t)), (Points{pentagon[expected[t][0]], pentagon[expected[t][1]], pentagon[expected[t][2]]}));

    const Points square{{0.2, 0.2}, {0.4, 0.2}, {0.4, 0.4}, {0.2, 0.4}};
    CSphereCoordD2DArray sq = Outline(square);
    CDividTriangle cut;
    cut.m_pPt = &sq;
    ASSERT_TRUE(cut.Do(-1));
    ASSERT_EQ(cut.GetSize(), 2);
    EXPECT_EQ(Corners(*cut.GetTriangle(0)), (Points{square[2], square[3], square[0]}));
    EXPECT_EQ(Corners(*cut.GetTriangle(1)), (Points{square[0], square[1], square[2]}));

    ASSERT_TRUE(cut.Do(-1));
    EXPECT_EQ(cut.GetSize(), 4) << "a second run appends";
}

// A clockwise outline still yields counter-clockwise triangles, so their areas sum to minus the
// outline's signed area; four collinear points yield no triangles while Do still returns true.
TEST(DividTriangle, ClockwiseAndDegenerateInput)
{
    Points cw{{0.2, 0.2}, {0.2, 0.4}, {0.35, 0.45}, {0.5, 0.3}, {0.4, 0.1}};
    CSphereCoordD2DArray pts = Outline(cw);
    CDividTriangle d;
    d.m_pPt = &pts;
    ASSERT_TRUE(d.Do(-1));
    double sum = 0;
    for (int i = 0; i < d.GetSize(); ++i) {
        EXPECT_GT(Signed(*d.GetTriangle(i)), 0);
        sum += Signed(*d.GetTriangle(i));
    }
    EXPECT_NEAR(sum, -PolygonArea(cw), 1e-12);

    CSphereCoordD2DArray line = Outline({{0.1, 0.1}, {0.2, 0.2}, {0.3, 0.3}, {0.4, 0.4}});
    CDividTriangle collinear;
    collinear.m_pPt = &line;
    EXPECT_TRUE(collinear.Do(-1));
    EXPECT_EQ(collinear.GetSize(), 0);
}

// The height 5e-6 is below 1e-5: mode -1 drops the sliver, while mode 0 keeps it and reports its
// height raised to 1e-5.
TEST(DividTriangle, SliversByMode)
{
    // A triangle 0.2 wide and 5e-6 high.
    CSphereCoordD2DArray thin = Outline({{0.2, 0.2}, {0.4, 0.2}, {0.3, 0.2 + 5e-6}});
    CDividTriangle exact;
    exact.m_pPt = &thin;
    EXPECT_TRUE(exact.Do(-1));
    EXPECT_EQ(exact.GetSize(), 0);
    CDividTriangle up;
    up.m_pPt = &thin;
    EXPECT_TRUE(up.Do(0));
    ASSERT_EQ(up.GetSize(), 1);
    double base = 0, height = 0, area = 0;
    up.GetTriangle(0)->GetTriangleData(0, &base, &height, &area);
    EXPECT_DOUBLE_EQ(height, 0.00001);
}

// An L, an outline through the chart centre (0,0) and one with its reflex vertex there: in each,
// the signed triangle areas add up to the outline's signed area within 1e-12.
TEST(DividTriangle, ReflexAndCentreVertices)
{
    // An L with one right turn; a vertex at the chart centre; a reflex
    // vertex there.
    for (const Points& p : {Points{{0.2, 0.1}, {0.6, 0.1}, {0.6, 0.3}, {0.4, 0.3}, {0.4, 0.6}, {0.2, 0.6}},
                            Points{{0, 0}, {0.5, -0.2}, {0.6, 0.3}, {0.1, 0.5}, {-0.3, 0.2}},
                            Points{{0, 0}, {0.5, -0.5}, {0.5, 0.5}, {-0.5, 0.5}, {-0.5, -0.5}}}) {
        CSphereCoordD2DArray c = Outline(p);
        CDividTriangle t;
        t.m_pPt = &c;
        ASSERT_TRUE(t.Do(-1));
        double total = 0;
        for (int i = 0; i < t.GetSize(); ++i) total += Signed(*t.GetTriangle(i));
        EXPECT_NEAR(total, PolygonArea(p), 1e-12);
    }
}

TEST(DividTriangle, DegenerateHelpersDoNotFail)
{
    // Failed asserts throw within this scope, so the EXPECT_NO_THROW checks below catch any assert
    // the helpers hit.
    qel::ScopedThrowingAsserts asserts;
    CSphereCoordD2DArray pts = Outline({{0.1, 0.1}, {0.1, 0.1}, {0.5, 0.1}, {0.5, 0.5}});
    CDividTriangle d;
    d.m_pPt = &pts;
    // A segment of no length crosses nothing.
    EXPECT_EQ(d.CheckCross({0, 1, 2, 3}, 0, 1), -1);
    // A self-crossing quadrilateral has no fixed diagonal.
    CSphereCoordD2DArray bow = Outline({{0.1, 0.1}, {0.5, 0.5}, {0.5, 0.1}, {0.1, 0.5}});
    CDividTriangle b;
    b.m_pPt = &bow;
    std::vector<int> p1, p2;
    EXPECT_NO_THROW(b.SearchIndex2({0, 1, 2, 3}, 0, p1, p2));
    EXPECT_NO_THROW(b.Do(-1));
    // One entry: no spike to remove.
    std::vector<int> one{2};
    d.EraseNeedleShape(one);
    EXPECT_EQ(one.size(), 1u);
    std::vector<int> two{2, 3};
    d.EraseNeedleShape(two);
    EXPECT_TRUE(two.empty());
    // The back-and-forth 2, 3, 2 collapses to a single 2, where above a two-entry list was emptied
    // and a one-entry list was kept.
    std::vector<int> spike{0, 2, 3, 2, 1};
    CSphereCoordD2DArray sp = Outline({{0.1, 0.1}, {0.3, 0.1}, {0.5, 0.1}, {0.5, 0.5}});
    d.m_pPt = &sp;
    d.EraseNeedleShape(spike);
    EXPECT_EQ(spike, (std::vector<int>{0, 2, 1}));
}

// Star-shaped random outlines: the triangles tile them.
TEST(DividTriangle, RandomOutlinesAreTiled)
{
    // Seed 111 fixes the outlines: n runs from 3 to 16, radii from 0.05 to 0.4 round one centre at
    // sorted angles keep each outline star-shaped, and every third is reversed so both windings
    // are tried.
    std::mt19937 random(111);
    std::uniform_real_distribution<double> unit(0, 1);
    int done = 0, slivers = 0;
    for (int round = 0; round < 300; ++round) {
        const int n = 3 + round % 14;
        std::vector<double> angle;
        for (int i = 0; i < n; ++i) angle.push_back(unit(random) * 2 * kPi);
        std::sort(angle.begin(), angle.end());
        const double cx = unit(random) - 0.5, cy = unit(random) - 0.5;
        Points p;
        for (double a : angle) {
            const double r = 0.05 + 0.35 * unit(random);
            p.emplace_back(cx + r * std::cos(a), cy + r * std::sin(a));
        }
        if (round % 3 == 0) std::reverse(p.begin(), p.end());
        CSphereCoordD2DArray pts = Outline(p);
        CDividTriangle d;
        d.m_pPt = &pts;
        // Outlines Do refuses are skipped; more than 270 of the 300 must be triangulated.
        if (!d.Do(-1)) continue;
        ++done;
        double sum = 0;
        for (int i = 0; i < d.GetSize(); ++i) {
            EXPECT_GE(Signed(*d.GetTriangle(i)), 0) << round;
            double base = 0, height = 0, area = 0;
            d.GetTriangle(i)->GetTriangleData(-1, &base, &height, &area);
            sum += area;
        }
        // Slivers (base or height within 1e-5) are dropped with their area.
        const double missing = std::fabs(PolygonArea(p)) - sum;
        // Triangles may lose area but never add it, each outline losing less than 1e-5 per vertex,
        // and at most five outlines may lose any.
        EXPECT_GT(missing, -1e-9) << round;
        if (missing > 1e-9) {
            ++slivers;
            EXPECT_LT(missing, n * 1e-5) << round;
        }
    }
    EXPECT_GT(done, 270);
    EXPECT_LE(slivers, 5);
}

} // namespace
