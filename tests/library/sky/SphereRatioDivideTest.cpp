// Division of an outline polygon by a line of the angle plane.
#include "library/sky/SphereRatioBlock.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <utility>
#include <vector>

namespace {

const double kPi = std::atan2(0.0, -1.0);

// The chart position is filled in too, yet Divide hands back pieces with angles only.
CSphereRatioBlockParam Outline(const std::vector<std::pair<double, double>>& angles)
{
    CSphereRatioBlockParam o;
    for (auto [ad, ae] : angles) {
        CSphereCoordD2D p(0, 0, ad, ae, 0);
        p.ConvertCoordXY();
        o.m_pt.push_back(p);
    }
    return o;
}

// CalcAreaAngle works on angles and scales by 1/pi: the unit square has area 1/pi, split below as
// 0.3/pi and 0.7/pi.
double Area(const CSphereRatioBlockParam& o)
{
    return CSphereRatioBlockParam::CalcAreaAngle(o.m_pt);
}

double SumOfAreas(const CSphereRatioBlockParamArray& pieces)
{
    double sum = 0;
    for (const auto& p : pieces) sum += Area(p);
    return sum;
}

// The unit square of the angle plane, counter-clockwise.
const std::vector<std::pair<double, double>> kSquare{{0, 0}, {1, 0}, {1, 1}, {0, 1}};

// In each case Divide returns false and adds nothing to the result.
TEST(SphereOutlineDivide, LinesThatDoNotDivide)
{
    const auto square = Outline(kSquare);
    CSphereRatioBlockParamArray result;
    EXPECT_FALSE(square.Divide({0, 2}, {1, 2}, result)) << "apart";
    EXPECT_FALSE(square.Divide({-1, 3}, {3, -1}, result)) << "touching one corner";
    EXPECT_FALSE(square.Divide({0, 0}, {0, 0}, result)) << "no line";
    EXPECT_TRUE(result.empty());
}

TEST(SphereOutlineDivide, TouchingAtTwoPointsComesBackWhole)
{
    auto square = Outline(kSquare);
    square.m_area = 0.25;
    square.m_BowShape.resize(1);
    const auto before = square;
    CSphereRatioBlockParamArray result;
    // A line along the bottom edge touches at two points: true with the whole outline as the only
    // piece, its area and segments carried over and the source unchanged.
    ASSERT_TRUE(square.Divide({-1, 0}, {2, 0}, result));
    ASSERT_EQ(result.size(), 1u);
    ASSERT_EQ(result[0].m_pt.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(result[0].m_pt[i].m_AD, kSquare[i].first, 1e-12);
        EXPECT_NEAR(result[0].m_pt[i].m_AE, kSquare[i].second, 1e-12);
        EXPECT_EQ(result[0].m_pt[i].m_XY.m_x, 0) << "angles only";
    }
    EXPECT_EQ(result[0].m_area, 0.25);
    EXPECT_EQ(result[0].m_BowShape.size(), 1u);
    EXPECT_EQ(square, before);
}

TEST(SphereOutlineDivide, CutThroughTheMiddle)
{
    const auto square = Outline(kSquare);
    CSphereRatioBlockParamArray result;
    // The line x = 0.3 cuts two four-vertex pieces of widths 0.3 and 0.7.
    ASSERT_TRUE(square.Divide({0.3, -1}, {0.3, 2}, result));
    ASSERT_EQ(result.size(), 2u);
    std::vector<double> areas{Area(result[0]), Area(result[1])};
    std::sort(areas.begin(), areas.end());
    EXPECT_NEAR(areas[0], 0.3 / kPi, 1e-12);
    EXPECT_NEAR(areas[1], 0.7 / kPi, 1e-12);
    for (const auto& piece : result) EXPECT_EQ(piece.m_pt.size(), 4u);

    // Through a corner and across the far edge: the corner gets no copy.
    result.clear();
    ASSERT_TRUE(square.Divide({0, 0}, {1, 0.5}, result));
    ASSERT_EQ(result.size(), 2u);
    // The line leaves the right edge at (1, 0.5): a triangle (0,0), (1,0), (1,0.5) and a
    // quadrilateral (0,0), (1,0.5), (1,1), (0,1), so 3 + 4 = 7.
    EXPECT_EQ(result[0].m_pt.size() + result[1].m_pt.size(), 7u);
    EXPECT_NEAR(SumOfAreas(result), Area(square), 1e-12);
}

TEST(SphereOutlineDivide, ConcaveOutlineInThreePieces)
{
    // A U open upward, cut across both arms.
    const auto u = Outline({{0, 0}, {3, 0}, {3, 2}, {2, 2}, {2, 1}, {1, 1}, {1, 2}, {0, 2}});
    CSphereRatioBlockParamArray result;
    // y = 1.5 crosses both arms above the notch's floor at 1: two arm tops and the base give three
    // pieces.
    ASSERT_TRUE(u.Divide({-1, 1.5}, {4, 1.5}, result));
    EXPECT_EQ(result.size(), 3u);
    EXPECT_NEAR(SumOfAreas(result), Area(u), 1e-12);
    for (const auto& piece : result) EXPECT_GT(Area(piece), 0);
}

TEST(SphereOutlineDivide, RandomConvexOutlines)
{
    std::mt19937 random(108);
    std::uniform_real_distribution<double> unit(0, 1);
    int divided = 0;
    for (int round = 0; round < 300; ++round) {
        // A convex outline: points on an ellipse at rising angles.
        const int n = 3 + round % 12;
        std::vector<double> t;
        for (int i = 0; i < n; ++i) t.push_back(unit(random) * 2 * kPi);
        std::sort(t.begin(), t.end());
        const double cx = unit(random) * 2 - 1, cy = unit(random), rx = 0.1 + unit(random), ry = 0.1 + unit(random);
        std::vector<std::pair<double, double>> pts;
        for (double a : t) pts.emplace_back(cx + rx * std::cos(a), cy + ry * std::sin(a));
        const auto outline = Outline(pts);
        // Near-degenerate outlines are skipped, leaving the area check meaningful.
        if (Area(outline) < 1e-3) continue;
        // A line through the vertices' centroid, clear of every vertex.
        CQelCoord2D inner;
        for (auto [x, y] : pts) inner = CQelCoord2D(inner.m_x + x / n, inner.m_y + y / n);
        const double dir = unit(random) * kPi;
        const CQelCoord2D p1 = inner, p2(inner.m_x + std::cos(dir), inner.m_y + std::sin(dir));
        bool clear = true;
        // Each vertex's distance from the line, taken along its normal (-sin dir, cos dir), must
        // exceed 1e-3, so no vertex lies on the line.
        for (auto [x, y] : pts) clear = clear && std::fabs(-(x - p1.m_x) * std::sin(dir) + (y - p1.m_y) * std::cos(dir)) > 1e-3;
        if (!clear) continue;
        ++divided;
        CSphereRatioBlockParamArray result;
        ASSERT_TRUE(outline.Divide(p1, p2, result)) << round;
        EXPECT_EQ(result.size(), 2u) << round;
        EXPECT_NEAR(SumOfAreas(result), Area(outline), 1e-9) << round;
        for (const auto& piece : result) EXPECT_GT(Area(piece), 0) << round;
    }
    // Most rounds must really divide, so skipping cannot let the test pass empty.
    EXPECT_GT(divided, 200);
}

TEST(SphereOutlineDivide, NearTheLineGivesFalse)
{
    // An edge whose ends the sides tell apart but whose offsets differ by
    // less than the tolerance.
    const auto o = Outline({{0, -1}, {1, -1}, {1, 0.9e-6}, {0.5, 1.8e-6}, {0, 1.8e-6}});
    CSphereRatioBlockParamArray result;
    EXPECT_FALSE(o.Divide({-1, 0}, {2, 0}, result));
    EXPECT_TRUE(result.empty());
}

TEST(SphereOutlineDivide, Positions)
{
    std::vector<double> xpos;
    // The list stays sorted and without repeats: the second 0.5 is dropped, while 0.5 + 1e-7 is
    // kept as its own position.
    for (double x : {0.5, 0.2, 0.5, 0.9, 0.5 + 1e-7}) CSphereRatioBlockParam::DivideAddXpos(xpos, x);
    EXPECT_EQ(xpos, (std::vector<double>{0.2, 0.5, 0.5 + 1e-7, 0.9}));

    CSphereCoordD2DArray points;
    for (auto [u, v] : {std::pair{0.0, 1.0}, {0.5, 5e-7}, {0.8, 0.0}}) points.push_back(CSphereCoordD2D(0, 0, u, v, 0));
    // Index 1 matches: its u lies 1e-7 from x and its v of 5e-7 counts as on the line; vertex 0
    // has u 0 but v 1, so 0.0 finds nothing, and no u lies near 0.7.
    EXPECT_EQ(CSphereRatioBlockParam::DividSearch(points, 0.5 + 1e-7), 1);
    EXPECT_EQ(CSphereRatioBlockParam::DividSearch(points, 0.0), -1);
    EXPECT_EQ(CSphereRatioBlockParam::DividSearch(points, 0.7), -1);
}

} // namespace
