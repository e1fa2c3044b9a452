// Random rectilinear block sets on a 0.1 mm grid: the plan set operations
// keep area, and every result block is a simple counter-clockwise outline.

#include "BlockFixtures.hpp"

#include "library/blocks/QelBlockCubeArray.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

using namespace blockfix;

// Plan rectangle; Overlaps uses strict comparisons, so boxes that only share an edge or a corner
// count as apart.
struct Box {
    double x0, y0, x1, y1;
    bool Overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

class RandomSets {
public:
    // A fixed seed makes every round reproducible.
    explicit RandomSets(unsigned seed) : m_rng(seed) {}

    // Snapped to 0.1 mm.
    double Snap(double lo, double hi)
    {
        std::uniform_real_distribution<double> d(lo, hi);
        // Rounds to four decimals, for example 3.14159 to 3.1416, so coordinates sit on the grid.
        return std::round(d(m_rng) * 1e4) / 1e4;
    }

    // Disjoint blocks, each flat at 3 or 6: rectangles, or with withL also
    // L shapes (the top right corner taken out).
    CQelBlockCubeArray Set(int count, bool withL)
    {
        CQelBlockCubeArray list;
        std::vector<Box> boxes;
        // Overlapping candidates are dropped and the loop gives up after 100 tries, so a set can
        // hold fewer than count blocks.
        for (int tries = 0; static_cast<int>(boxes.size()) < count && tries < 100; ++tries) {
            const double x0 = Snap(0, 8), y0 = Snap(0, 8);
            Box box{x0, y0, x0 + Snap(0.2, 3), y0 + Snap(0.2, 3)};
            bool free = true;
            for (const Box& b : boxes) free = free && !box.Overlaps(b);
            if (!free) continue;
            boxes.push_back(box);
            const double top = std::bernoulli_distribution(0.5)(m_rng) ? 3.0 : 6.0;
            if (!withL || std::bernoulli_distribution(0.5)(m_rng)) {
                list.push_back(Block({{box.x0, box.y0, top}, {box.x1, box.y0, top}, {box.x1, box.y1, top},
                                      {box.x0, box.y1, top}}));
                continue;
            }
            // The notch corner stays about 0.05 inside the box on each side, so both legs of the L
            // keep some width.
            const double mx = Snap(box.x0 + 0.05, box.x1 - 0.05), my = Snap(box.y0 + 0.05, box.y1 - 0.05);
            // Counter-clockwise outline of six vertices, running from the box's lower left round
            // to the notch at (mx, my) and back down the left side.
            list.push_back(Block({{box.x0, box.y0, top},
                                  {box.x1, box.y0, top},
                                  {box.x1, my, top},
                                  {mx, my, top},
                                  {mx, box.y1, top},
                                  {box.x0, box.y1, top}}));
        }
        return list;
    }

private:
    std::mt19937 m_rng;
};

double Area(const CQelBlockCubeArray& list)
{
    double sum = 0;
    for (const CQelBlockCube& b : list) sum += b.CalcArea();
    return sum;
}

double Perimeter(const CQelBlockCubeArray& list)
{
    double sum = 0;
    for (const CQelBlockCube& b : list)
        for (int i = 0; i < b.GetSize(); ++i) sum += b.m_Coord[static_cast<size_t>(i)].GetLength(b.m_Coord[static_cast<size_t>(b.NextPos(i))]);
    return sum;
}

::testing::AssertionResult WellFormed(const CQelBlockCubeArray& list)
{
    for (const CQelBlockCube& b : list) {
        // !(area > 0) also rejects a NaN area; CheckCross and CheckSameCoord must both report
        // true.
        if (b.GetSize() < 3 || !(b.CalcArea() > 0) || !b.CheckCross() || !b.CheckSameCoord())
            return ::testing::AssertionFailure() << "broken block of " << b.GetSize() << " vertices";
    }
    return ::testing::AssertionSuccess();
}

// Union, intersection and difference of two random sets; tol bounds the
// area the operations may move.
void CheckSetOperations(RandomSets& random, bool withL, int rounds)
{
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE(round);
        const CQelBlockCubeArray A = random.Set(3, withL), B = random.Set(3, withL);
        // Cuts along diagonal chords move grid points lying within the point
        // tolerance (2.5e-5) of the line onto it.
        const double tol = withL ? 2.5e-5 * (Perimeter(A) + Perimeter(B)) : 1e-9;
        const CQelBlockCubeArray U = A.AddBlock(nullptr, B);
        const CQelBlockCubeArray I = A.AndBlock(nullptr, B);
        const CQelBlockCubeArray D = A.SubBlock(nullptr, B);
        // Inclusion–exclusion: the union plus the intersection counts each set's area once.
        EXPECT_NEAR(Area(U) + Area(I), Area(A) + Area(B), tol);
        // The difference and the intersection together split A.
        EXPECT_NEAR(Area(D) + Area(I), Area(A), tol);
        EXPECT_NEAR(Area(I), Area(B.AndBlock(nullptr, A)), tol);
        EXPECT_TRUE(WellFormed(U));
        EXPECT_TRUE(WellFormed(I));
        EXPECT_TRUE(WellFormed(D));
        // Stops at the first failing round so that one fault is not reported in every later round.
        if (::testing::Test::HasFailure()) break;
    }
}

TEST(QelBlockSetOpProperty, RectangleSetsKeepAreaExactly)
{
    RandomSets random(20261212);
    CheckSetOperations(random, false, 300);
}

TEST(QelBlockSetOpProperty, SetsWithLShapesKeepAreaWithinThePointTolerance)
{
    RandomSets random(5);
    CheckSetOperations(random, true, 150);
}

TEST(QelBlockSetOpProperty, ClippingSplitsIntoInsideAndOutside)
{
    RandomSets random(7);
    for (int round = 0; round < 150; ++round) {
        SCOPED_TRACE(round);
        const CQelBlockCubeArray A = random.Set(4, false);
        const CQelBlockCubeArray cutters = random.Set(1, false);
        if (cutters.empty()) continue;
        CQelBlockCubeArray inside;
        // The third argument collects the parts of A inside the cutter, which must equal the
        // intersection in area.
        const CQelBlockCubeArray outside = A.SubBlock(nullptr, cutters[0], &inside);
        EXPECT_NEAR(Area(outside) + Area(inside), Area(A), 1e-9);
        EXPECT_NEAR(Area(inside), Area(A.AndBlock(nullptr, cutters[0])), 1e-9);
        EXPECT_TRUE(WellFormed(outside));
        if (HasFailure()) break;
    }
}

TEST(QelBlockSetOpProperty, CombiningCellsKeepsTheirArea)
{
    RandomSets random(99);
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        const double x0 = random.Snap(0, 5), y0 = random.Snap(0, 5), w = random.Snap(0.1, 2), h = random.Snap(0.1, 2);
        CQelBlockCubeArray cells;
        double expected = 0;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) {
                // About 30% of the cells are left out, but the centre cell is always kept.
                if (random.Snap(0, 1) < 0.3 && !(i == 1 && j == 1)) continue;
                const double a = x0 + i * w, b = y0 + j * h;
                cells.push_back(Block({{a, b, 3}, {a + w, b, 3}, {a + w, b + h, 3}, {a, b + h, 3}}));
                expected += cells.back().CalcArea();
            }
        // CombineBlock and CombineBlock2 each run on their own copy of the cells; only the first
        // result is also checked for well-formed outlines.
        CQelBlockCubeArray merged = cells;
        merged.CombineBlock(nullptr);
        EXPECT_NEAR(Area(merged), expected, 1e-9);
        EXPECT_TRUE(WellFormed(merged));
        CQelBlockCubeArray byEdges = cells;
        byEdges.CombineBlock2(nullptr);
        EXPECT_NEAR(Area(byEdges), expected, 1e-9);
        if (HasFailure()) break;
    }
}

// A ring of four blocks around a hole cannot become one outline.
TEST(QelBlockSetOpProperty, RingAroundAHoleKeepsTheHole)
{
    // Bottom bar, right post, top bar and left post around the hole 1..2 × 1..2, giving 9 - 1 = 8.
    CQelBlockCubeArray ring;
    ring.push_back(Block({{0, 0}, {3, 0}, {3, 1}, {0, 1}}));
    ring.push_back(Block({{2, 1}, {3, 1}, {3, 2}, {2, 2}}));
    ring.push_back(Block({{0, 2}, {3, 2}, {3, 3}, {0, 3}}));
    ring.push_back(Block({{0, 1}, {1, 1}, {1, 2}, {0, 2}}));
    ring.CombineBlock(nullptr);
    EXPECT_NEAR(Area(ring), 8.0, 1e-12);
    // No single outline can keep the hole, so at least two blocks remain.
    EXPECT_GE(ring.size(), 2u);

    CQelBlockCubeArray square;
    square.push_back(Block({{0, 0}, {3, 0}, {3, 3}, {0, 3}}));
    // Taking the centre out of the square must also leave area 8 in well-formed blocks.
    const CQelBlockCubeArray holed = square.SubBlock(nullptr, Block({{1, 1}, {2, 1}, {2, 2}, {1, 2}}), nullptr);
    EXPECT_NEAR(Area(holed), 8.0, 1e-12);
    EXPECT_TRUE(WellFormed(holed));
}

} // namespace
