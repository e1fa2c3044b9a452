// Crossing repair of outline polygons and the crossing query.
#include "library/core/QelAssert.hpp"
#include "library/sky/SphereRatioBlock.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <utility>
#include <vector>

namespace {

CSphereCoordD2D V(double ad, double ae)
{
    CSphereCoordD2D p(0, 0, ad, ae, 0);
    p.ConvertCoordXY();
    return p;
}

CSphereRatioBlockParam Outline(std::initializer_list<std::pair<double, double>> angles)
{
    CSphereRatioBlockParam o;
    for (auto [ad, ae] : angles) o.m_pt.push_back(V(ad, ae));
    return o;
}

CSphereRatioBlockParam Chart(std::initializer_list<std::pair<double, double>> xy)
{
    CSphereRatioBlockParam o;
    for (auto [x, y] : xy) o.m_pt.push_back(CSphereCoordD2D(x, y, 0, 0, 0));
    return o;
}

CSphereCoordD2D At(double x, double y)
{
    return CSphereCoordD2D(x, y, 0, 0, 0);
}

void RepairEdge(CSphereRatioBlockParam& o, int ia, int ib)
{
    CSphereCoordD2D a = o.m_pt[static_cast<std::size_t>(ia)], b = o.m_pt[static_cast<std::size_t>(ib)];
    o.CheckCross(a, b, ia, ib);
}

// P = (0.9, 0.5) -> Q = (0.1, 0.5) falls; its chord cuts inside the arc of
// the angle-plane edge, so a tested edge above the edge can cross the chord.
TEST(SphereOutlineCross, FallingEdgeGetsBothEnds)
{
    qel::ScopedThrowingAsserts asserts;
    auto o = Outline({{0.3, 0.55}, {0.6, 0.7}, {0.9, 0.5}, {0.1, 0.5}});
    RepairEdge(o, 0, 1);
    ASSERT_EQ(o.m_pt.size(), 6u);
    EXPECT_EQ(o.m_pt[3].m_AD, 0.6);
    EXPECT_NEAR(o.m_pt[3].m_AE, 0.5, 1e-15);
    EXPECT_EQ(o.m_pt[4].m_AD, 0.3);
    EXPECT_NEAR(o.m_pt[4].m_XY.m_x, -std::cos(0.5) * std::cos(0.3), 1e-15) << "placed on the chart at once";

    // Sloped: the elevations follow the edge.
    auto sloped = Outline({{0.3, 0.5}, {0.6, 0.7}, {0.9, 0.6}, {0.1, 0.4}});
    RepairEdge(sloped, 0, 1);
    ASSERT_EQ(sloped.m_pt.size(), 6u);
    EXPECT_NEAR(sloped.m_pt[3].m_AE, 0.4 + 0.2 * 0.5 / 0.8, 1e-15);
    EXPECT_NEAR(sloped.m_pt[4].m_AE, 0.4 + 0.2 * 0.2 / 0.8, 1e-15);
}

TEST(SphereOutlineCross, NearlyEqualEndsGiveOneVertex)
{
    auto o = Outline({{0.45, 0.55}, {0.45 + 5e-7, 0.7}, {0.9, 0.5}, {0.1, 0.5}});
    RepairEdge(o, 0, 1);
    ASSERT_EQ(o.m_pt.size(), 5u);
    EXPECT_EQ(o.m_pt[3].m_AD, 0.45 + 5e-7);
}

TEST(SphereOutlineCross, EdgeAlongOneAzimuthGetsNothing)
{
    auto o = Outline({{0.3, 0.6}, {0.6, 0.6}, {0.45, 0.3}, {0.45, 0.9}});
    RepairEdge(o, 0, 1);
    EXPECT_EQ(o.m_pt.size(), 4u);
}

TEST(SphereOutlineCross, CrossingInsideTheEdge)
{
    // Neither end inside the crossed edge's range: the vertex goes where the
    // lines meet in the angle plane.
    auto o = Outline({{0.2, 0.5}, {0.8, 0.5}, {0.5, 1.2}, {0.55, 0.1}});
    RepairEdge(o, 0, 1);
    ASSERT_EQ(o.m_pt.size(), 5u);
    EXPECT_NEAR(o.m_pt[3].m_AD, 0.5 + 0.05 * 0.7 / 1.1, 1e-12);
    EXPECT_NEAR(o.m_pt[3].m_AE, 0.5, 1e-12);
}

TEST(SphereOutlineCross, UncrossedOutlinesStay)
{
    auto square = Outline({{0.1, 0.1}, {0.4, 0.1}, {0.4, 0.4}, {0.1, 0.4}});
    const auto before = square;
    square.CheckCross();
    EXPECT_EQ(square, before);
    for (std::size_t n = 0; n < 3; ++n) {
        CSphereRatioBlockParam small;
        for (std::size_t i = 0; i < n; ++i) small.m_pt.push_back(V(0.1 * static_cast<double>(i), 0.3));
        const auto copy = small;
        small.CheckCross();
        EXPECT_EQ(small, copy);
    }
}

// Random outlines, self-crossing ones too: the repair ends, within its bound,
// and only splits edges of the angle plane.
TEST(SphereOutlineCross, RepairIsBoundedAndKeepsTheShape)
{
    std::mt19937 random(107);
    std::uniform_real_distribution<double> azimuth(-3, 3), elevation(0, 1.5);
    for (int round = 0; round < 200; ++round) {
        CSphereRatioBlockParam o;
        const int n = 3 + round % 10;
        for (int i = 0; i < n; ++i) o.m_pt.push_back(V(azimuth(random), elevation(random)));
        const auto before = o;
        o.CheckCross();
        ASSERT_LE(o.m_pt.size(), before.m_pt.size() * (1 + CSphereRatioBlockParam::MaxCrossInsertsPerVertex));
        // The original vertices come in order, the rest lie on their edges.
        std::size_t k = 0;
        for (std::size_t i = 0; i < o.m_pt.size(); ++i) {
            const CSphereCoordD2D& p = o.m_pt[i];
            if (k < before.m_pt.size() && p == before.m_pt[k]) {
                ++k;
                continue;
            }
            ASSERT_GT(k, 0u);
            const CSphereCoordD2D& a = before.m_pt[k - 1];
            const CSphereCoordD2D& b = before.m_pt[k % before.m_pt.size()];
            const double cross = (b.m_AD - a.m_AD) * (p.m_AE - a.m_AE) - (b.m_AE - a.m_AE) * (p.m_AD - a.m_AD);
            EXPECT_NEAR(cross, 0, 1e-9) << round;
        }
        EXPECT_EQ(k, before.m_pt.size());
    }
}

TEST(SphereOutlineCross, ChordTest)
{
    // Touching at an end counts; a collinear edge past both ends does not.
    EXPECT_TRUE(IsLineCrossed(0, 0, 1, 0, 1, 0, 1, 1, nullptr, nullptr));
    EXPECT_TRUE(IsLineCrossed(0, 0, 1, 0, 0.5, -1, 0.5, 1, nullptr, nullptr));
    EXPECT_TRUE(IsLineCrossed(0, 0, 1, 0, 0.5, 0, 2, 0, nullptr, nullptr));
    EXPECT_FALSE(IsLineCrossed(0, 0, 1, 0, -1, 0, 2, 0, nullptr, nullptr));
    EXPECT_FALSE(IsLineCrossed(0, 0, 1, 0, 0.5, 0.1, 0.6, 1, nullptr, nullptr));
    EXPECT_FALSE(IsLineCrossed(0, 0, 0, 0, -1, 0, 1, 0, nullptr, nullptr)) << "a point crosses nothing";
    EXPECT_DOUBLE_EQ(ElevationAngle(V(0.9, 0.6), V(0.1, 0.4), 0.5), 0.5);
}

TEST(SphereOutlineCross, Query)
{
    const auto square = Chart({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    // Meets an edge only at the segment's end.
    EXPECT_EQ(square.CheckCross(At(0.5, 0.5), At(1, 0.5), -1), -1);
    // Crosses the edge (1, 2) strictly inside.
    EXPECT_EQ(square.CheckCross(At(0.5, 0.5), At(1.5, 0.5), -1), 1);
    // Skip 2 ignores the edges (1, 2) and (2, 3).
    EXPECT_EQ(square.CheckCross(At(0.5, 0.5), At(1.5, 0.5), 2), -1);
    // The edge (last, first) comes first.
    EXPECT_EQ(square.CheckCross(At(-0.5, 0.5), At(0.5, 0.5), -1), 3);
    EXPECT_EQ(square.CheckCross(At(-0.5, 0.5), At(1.5, 0.5), -1), 3);

    // Collinear edges: one covering the segment blocks it, one beyond its
    // end does not.
    const auto line = Chart({{0, 0}, {4, 0}, {4, 1}});
    EXPECT_EQ(line.CheckCross(At(1, 0), At(2, 0), -1), 0);
    EXPECT_EQ(line.CheckCross(At(-3, 0), At(-1, 0), -1), -1);
    EXPECT_EQ(line.CheckCross(At(-1, 0), At(0, 0), -1), -1);
    EXPECT_EQ(CSphereRatioBlockParam().CheckCross(At(0, 0), At(1, 1), -1), -1);
}

} // namespace
