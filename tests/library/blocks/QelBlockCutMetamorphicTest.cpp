/*
 * Runs randomized metamorphic checks on block cutting. Random convex or L-shaped outlines are
 * snapped to a 1e-4 grid and raised into blocks with a flat or sloped top and a flat bottom, on
 * the ground or raised. Cutting at a random height must keep the volume, and an oblique plane
 * through an inside point must split it into pieces that add back up and lie on the correct sides.
 * Closing the top down to the ground must give one B-rep solid with V−E+F = 2 and every edge on
 * two faces. Fixed seeds make each run repeatable.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "blocks/BlockCutFixtures.hpp"
#include "library/brep/QelBrep.hpp"

namespace {

using cutfix::Volume;
using Blocks = std::vector<CQelBlockCube>;

// Rounds to the 1e-4 grid, so 1.23456 becomes 1.2346.
double Snap(double v) { return std::round(v / 1e-4) * 1e-4; }

struct Shape {
    std::vector<CQelCoord2D> outline;
    // The point (cx, cy) anchors both the slope of the top and the oblique cutting plane.
    double cx, cy; // a point inside
};

Shape Convex(std::mt19937& rng)
{
    std::uniform_real_distribution<double> unit(0, 1);
    // The loop makes 3 to 8 vertices, since unit() < 1 keeps unit()*6 below 6. Each angle falls
    // inside its own sector, between 0.1 and 0.9 of the way through it. The points therefore run
    // counter-clockwise on a circle and stay convex.
    const int n = 3 + static_cast<int>(unit(rng) * 6);
    const double r = 2 + 8 * unit(rng);
    const double cx = Snap(-20 + 40 * unit(rng));
    const double cy = Snap(-20 + 40 * unit(rng));
    std::vector<double> angles;
    for (int i = 0; i < n; ++i) angles.push_back(2 * std::numbers::pi * (i + 0.1 + 0.8 * unit(rng)) / n);
    Shape s{{}, cx, cy};
    for (double a : angles) s.outline.emplace_back(Snap(cx + r * std::cos(a)), Snap(cy + r * std::sin(a)));
    return s;
}

// Builds a w×h rectangle with a notch cut from its top right, w1 wide and h1 high, each 20% to 80%
// of the side. The outline runs counter-clockwise. The inside point is the centre of the
// lower-left w1×h1 part.
Shape LShape(std::mt19937& rng)
{
    std::uniform_real_distribution<double> unit(0, 1);
    const double x = Snap(-10 + 20 * unit(rng));
    const double y = Snap(-10 + 20 * unit(rng));
    const double w = Snap(3 + 10 * unit(rng));
    const double h = Snap(3 + 10 * unit(rng));
    const double w1 = Snap(w * (0.2 + 0.6 * unit(rng)));
    const double h1 = Snap(h * (0.2 + 0.6 * unit(rng)));
    return Shape{{{x, y}, {x + w, y}, {x + w, y + h1}, {x + w1, y + h1}, {x + w1, y + h}, {x, y + h}},
                 x + w1 / 2,
                 y + h1 / 2};
}

// A block over the shape with a flat or sloped top and a flat bottom on the
// ground or raised.
CQelBlockCube MakeBlock(const Shape& s, std::mt19937& rng, double* bottom, double* topMin, double* topMax)
{
    std::uniform_real_distribution<double> unit(0, 1);
    // Sixty percent of blocks get a sloped top with gradients in [-0.5, 0.5). Half of them stand
    // on the ground, and the rest get a bottom between 1 and 6. The top's base sits 15 to 25 above
    // the bottom.
    const bool sloped = unit(rng) < 0.6;
    const double gx = sloped ? -0.5 + unit(rng) : 0;
    const double gy = sloped ? -0.5 + unit(rng) : 0;
    *bottom = unit(rng) < 0.5 ? 0 : Snap(1 + 5 * unit(rng));
    const double base = *bottom + 15 + 10 * unit(rng);
    CQelBlockCube b;
    *topMin = 1e300;
    *topMax = -1e300;
    for (const CQelCoord2D& p : s.outline) {
        const double top = base + gx * (p.m_x - s.cx) + gy * (p.m_y - s.cy);
        *topMin = std::min(*topMin, top);
        *topMax = std::max(*topMax, top);
        CQelBlockCoord v(p.m_x, p.m_y);
        v.SetZH(top, nullptr);
        v.SetZL(*bottom, nullptr);
        b.m_Coord.push_back(v);
    }
    // SetMinMax settles the orientation and extent before the planes are fitted. SetType then
    // reads the vertex heights to set the slope and raised flags.
    b.SetMinMax();
    b.GetPlaneEquation(false);
    b.GetPlaneEquation(true);
    b.SetType();
    return b;
}

class CutMetamorphic : public ::testing::TestWithParam<bool> {};

TEST_P(CutMetamorphic, CutsKeepTheVolumeAndBrepSolidsAreClosed)
{
    std::mt19937 rng(GetParam() ? 20261212 : 4242);
    std::uniform_real_distribution<double> unit(0, 1);
    for (int round = 0; round < 150; ++round) {
        SCOPED_TRACE(round);
        const Shape shape = GetParam() ? LShape(rng) : Convex(rng);
        double bottom = 0, topMin = 0, topMax = 0;
        const CQelBlockCube block = MakeBlock(shape, rng, &bottom, &topMin, &topMax);
        const double volume = Volume(block);
        ASSERT_GT(volume, 0);

        // A height anywhere from under the bottom to over the highest top.
        const double z = bottom - 1 + (topMax - bottom + 2) * unit(rng);
        EXPECT_NEAR(Volume(block.CutBlock(nullptr, z, false, false)), volume, 1e-9 * volume) << "z " << z;
        EXPECT_NEAR(Volume(block.CutPlaneBlock(nullptr, z, 0, 0)), volume, 1e-9 * volume) << "z " << z;

        // A plane through a point inside, at a height between bottom and top.
        const double ga = -1 + 2 * unit(rng);
        const double gb = -1 + 2 * unit(rng);
        const double z0 = bottom + (topMin - bottom) * unit(rng);
        // The unit normal (-ga, -gb, 1)/n describes the plane z = z0 + ga(x-cx) + gb(y-cy). The
        // value d is chosen so that (cx, cy, z0) satisfies ax + by + cz + d = 0.
        const double n = std::sqrt(ga * ga + gb * gb + 1);
        const double a = -ga / n, b = -gb / n, c = 1 / n;
        const double d = -(a * shape.cx + b * shape.cy + c * z0);
        Blocks below, above;
        block.CutByPlane1(nullptr, a, b, c, d, true, below);
        block.CutByPlane1(nullptr, a, b, c, d, false, above);
        EXPECT_NEAR(Volume(below) + Volume(above), volume, 1e-9 * volume);
        // The plane height at (x, y) is -(ax + by + d)/c. Pieces below must have their tops under
        // it, and pieces above must have their bottoms over it, each within 1e-6.
        for (const CQelBlockCube& piece : below)
            for (const CQelBlockCoord& v : piece.m_Coord)
                EXPECT_LE(v.m_z, -(a * v.m_x + b * v.m_y + d) / c + 1e-6);
        for (const CQelBlockCube& piece : above)
            for (const CQelBlockCoord& v : piece.m_Coord)
                EXPECT_GE(v.m_zL, -(a * v.m_x + b * v.m_y + d) / c - 1e-6);

        // The top closed down to the ground is one solid without holes.
        CQelAreaCoord3D top;
        for (const CQelBlockCoord& v : block.m_Coord) top.push_back(CQelCoord3D(v.m_x, v.m_y, v.m_z));
        CQelBrep brep;
        brep.ToBrep(std::vector<CQelAreaCoord3D>{top}, true);
        // A closed solid without holes has Euler characteristic 2. One block, with each edge
        // shared by exactly two faces, confirms that the surface is closed.
        EXPECT_EQ(static_cast<int>(brep.m_Vertex.size()) - static_cast<int>(brep.m_Edge.size()) +
                      static_cast<int>(brep.m_Face.size()),
                  2);
        EXPECT_EQ(brep.m_Block.size(), 1u);
        for (const CBrepEdge& e : brep.m_Edge) EXPECT_EQ(e.m_Face.size(), 2u);
    }
}

// Names the two instances by their outline kind in place of false and true.
INSTANTIATE_TEST_SUITE_P(Shapes, CutMetamorphic, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "LShaped" : "Convex"; });

} // namespace
