// Properties that must survive any polygon: random star-shaped polygons on
// the 0.1 mm grid, cut into triangles, turned and mirrored.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <vector>

#include "library/geometry/QelArea.hpp"

namespace {

// Rounds to the nearest multiple of 1e-4, so for example 1.23456 becomes 1.2346.
double Snap(double v) { return std::round(v * 1e4) / 1e4; }

CQelAreaCoord2D RandomPolygon(std::mt19937& rng)
{
    std::uniform_int_distribution<int> count(3, 16);
    std::uniform_real_distribution<double> jitter(0.1, 0.9);
    std::uniform_real_distribution<double> radius(0.5, 20.0);
    std::uniform_real_distribution<double> offset(-50.0, 50.0);
    // Each vertex sits at a jittered angle inside its own 2pi/n sector and at a random radius
    // around (cx, cy). The ring is therefore star-shaped and runs anticlockwise before SetArea.
    const int n = count(rng);
    const double cx = offset(rng), cy = offset(rng);
    const double step = 2 * std::atan2(0.0, -1.0) / n;
    CQelAreaCoord2D p;
    for (int i = 0; i < n; ++i) {
        const double a = (i + jitter(rng)) * step;
        const double r = radius(rng);
        p.push_back(CQelCoord2D(Snap(cx + r * std::cos(a)), Snap(cy + r * std::sin(a))));
    }
    // DeleteOnLine may drop near-collinear vertices, possibly leaving fewer than three, and the
    // tests skip such polygons.
    p.DeleteOnLine();
    p.SetArea();
    p.SetMaxMin();
    return p;
}

std::vector<CQelCoord2D> SamplePoints(const CQelAreaCoord2D& p, std::mt19937& rng)
{
    std::uniform_real_distribution<double> u(0.0, 1.0);
    std::vector<CQelCoord2D> pts;
    // The points are drawn from the bounding box grown by 1 on every side, so some fall outside
    // the polygon.
    for (int i = 0; i < 40; ++i)
        pts.push_back(CQelCoord2D(Snap(p.m_MinX - 1 + u(rng) * (p.m_MaxX - p.m_MinX + 2)),
                                  Snap(p.m_MinY - 1 + u(rng) * (p.m_MaxY - p.m_MinY + 2))));
    pts.insert(pts.end(), p.begin(), p.end()); // the vertices are on the outline
    return pts;
}

CQelAreaCoord2D Mapped(const CQelAreaCoord2D& p, const std::function<CQelCoord2D(const CQelCoord2D&)>& f)
{
    CQelAreaCoord2D q;
    for (const CQelCoord2D& v : p) q.push_back(f(v));
    q.SetArea(); // a mirror image runs the other way round
    q.SetMaxMin();
    return q;
}

class QelAreaMetamorphic : public ::testing::Test {
protected:
    // A fixed seed makes every run draw the same polygons.
    std::mt19937 rng{20261212};
    static constexpr int kPolygons = 300;
};

TEST_F(QelAreaMetamorphic, TrianglesSumToThePolygon)
{
    int tested = 0;
    for (int k = 0; k < kPolygons; ++k) {
        const CQelAreaCoord2D p = RandomPolygon(rng);
        // Polygons that come out too small, or for which CheckCross2 returns false, are skipped.
        if (p.size() < 3 || !p.CheckCross2()) continue;
        ++tested;
        CQelAreaCoord2DArray triangles;
        ASSERT_TRUE(p.Triangulate(triangles)) << "polygon " << k;
        double sum = 0;
        for (const CQelAreaCoord2D& t : triangles) {
            ASSERT_EQ(t.size(), 3u);
            EXPECT_GE(t.Area(), -1e-12);
            sum += t.Area();
        }
        // A simple polygon with n vertices splits into n - 2 triangles; with 7 vertices that is 5.
        EXPECT_EQ(triangles.size(), p.size() - 2);
        EXPECT_NEAR(sum, p.m_Area, 1e-9 * std::max(1.0, p.m_Area)) << "polygon " << k;
    }
    // Ensures the filter did not skip most of the polygons, which would leave the property barely
    // tested.
    EXPECT_GT(tested, kPolygons / 2);
}

TEST_F(QelAreaMetamorphic, TurningAndMirroringKeepAreaAndInside)
{
    // The maps are a quarter turn anticlockwise, a half turn, a quarter turn clockwise, a mirror
    // in the y axis and a mirror in the line y = x. All five swap or negate coordinates, so grid
    // points stay exact.
    const std::function<CQelCoord2D(const CQelCoord2D&)> maps[] = {
        [](const CQelCoord2D& v) { return CQelCoord2D(-v.m_y, v.m_x); },
        [](const CQelCoord2D& v) { return CQelCoord2D(-v.m_x, -v.m_y); },
        [](const CQelCoord2D& v) { return CQelCoord2D(v.m_y, -v.m_x); },
        [](const CQelCoord2D& v) { return CQelCoord2D(-v.m_x, v.m_y); },
        [](const CQelCoord2D& v) { return CQelCoord2D(v.m_y, v.m_x); },
    };
    for (int k = 0; k < kPolygons; ++k) {
        const CQelAreaCoord2D p = RandomPolygon(rng);
        if (p.size() < 3) continue;
        const std::vector<CQelCoord2D> pts = SamplePoints(p, rng);
        for (size_t m = 0; m < std::size(maps); ++m) {
            const CQelAreaCoord2D q = Mapped(p, maps[m]);
            EXPECT_NEAR(q.m_Area, p.m_Area, 1e-9 * std::max(1.0, p.m_Area)) << "polygon " << k << " map " << m;
            for (const CQelCoord2D& s : pts)
                EXPECT_EQ(q.InArea(maps[m](s), 1e-5, 1e-5), p.InArea(s, 1e-5, 1e-5))
                    << "polygon " << k << " map " << m << " point (" << s.m_x << ", " << s.m_y << ")";
        }
    }
}

TEST_F(QelAreaMetamorphic, AnyTurnKeepsTheArea)
{
    // The range is slightly wider than ±pi, so every turn angle can occur.
    std::uniform_real_distribution<double> angle(-3.2, 3.2);
    for (int k = 0; k < kPolygons; ++k) {
        const CQelAreaCoord2D p = RandomPolygon(rng);
        const double t = angle(rng);
        const double c = std::cos(t), s = std::sin(t);
        const CQelAreaCoord2D q =
            Mapped(p, [&](const CQelCoord2D& v) { return CQelCoord2D(v.m_x * c - v.m_y * s, v.m_x * s + v.m_y * c); });
        // The tolerance is looser than in the exact maps, because cos and sin rounding moves every
        // vertex a little.
        EXPECT_NEAR(q.m_Area, p.m_Area, 1e-8 * std::max(1.0, p.m_Area));
    }
}

} // namespace
