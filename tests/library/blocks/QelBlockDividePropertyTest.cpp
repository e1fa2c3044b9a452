// Plan division over many outlines: whatever the line, the kept pieces tile
// the block, each lies on one side of the line, and the repeated division
// of the automatic areas comes to an end.
#include "BlockFixtures.hpp"
#include "library/blocks/QelBlockCube.hpp"
#include "library/blocks/QelBlockCubeArray.hpp"
#include "library/core/QelAssert.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <vector>

namespace {

using Mask = CQelBlockCube::DELETEMASK;

// A star-shaped outline: simple and counter-clockwise; radii on a coarse
// grid so that vertices often share a line.
CQelBlockCube Star(std::mt19937& rng, int n)
{
    std::uniform_int_distribution<int> radius(2, 8);
    CQelBlockCube b;
    const double pi = std::acos(-1.0);
    for (int i = 0; i < n; ++i) {
        const double a = 2 * pi * i / n;
        const double r = radius(rng);
        b.m_Coord.push_back(CQelBlockCoord(std::round(r * std::cos(a) * 2) / 2, std::round(r * std::sin(a) * 2) / 2));
    }
    b.EraseSamePoint();
    b.SetMinMax();
    b.GetPlaneEquation(false);
    b.GetPlaneEquation(true);
    return b;
}

void ExpectTiles(const CQelBlockCube& block, const std::vector<CQelBlockCube>& pieces, CQelCoord2D p1, CQelCoord2D p2)
{
    double area = 0;
    for (const CQelBlockCube& piece : pieces) {
        ASSERT_GE(piece.GetSize(), 3);
        EXPECT_GT(piece.Menseki(), 0);
        EXPECT_NEAR(piece.CalcArea(), piece.Menseki(), 1e-9); // counter-clockwise
        area += piece.Menseki();
        piece.WhitchSide(p1, p2); // asserts when a piece lies on both sides
    }
    EXPECT_NEAR(area, block.Menseki(), 1e-7 * std::max(1.0, block.Menseki()));
}

TEST(BlockDivideProperty, PiecesTileTheBlockOnEitherSide)
{
    qel::ScopedThrowingAsserts asserts;
    std::mt19937 rng(20261212);
    std::uniform_real_distribution<double> coord(-9, 9);
    int divided = 0;
    for (int round = 0; round < 300; ++round) {
        CQelBlockCube block = Star(rng, 5 + round % 11);
        if (block.GetSize() < 3 || !block.IsPlaneEuqationSet(false)) continue;
        // Lines through vertices, along the grid, and anywhere.
        const CQelBlockCoord& v = block.m_Coord[static_cast<std::size_t>(round) % block.m_Coord.size()];
        const CQelCoord2D lines[][2] = {
            {{v.m_x - 1, v.m_y}, {v.m_x + 1, v.m_y}},
            {{v.m_x, v.m_y + 1}, {v.m_x, v.m_y - 1}},
            {{coord(rng), coord(rng)}, {coord(rng), coord(rng)}},
            {{0, 0.5 * (round % 7)}, {1, 0.5 * (round % 7)}},
        };
        for (const auto& line : lines) {
            std::vector<CQelBlockCube> pieces;
            SCOPED_TRACE(testing::Message() << "round " << round << " line " << line[0].m_x << "," << line[0].m_y
                                            << " -> " << line[1].m_x << "," << line[1].m_y);
            if (block.Divide(nullptr, line[0], line[1], pieces, static_cast<Mask>(0))) {
                ++divided;
                ExpectTiles(block, pieces, line[0], line[1]);
                std::vector<CQelBlockCube> lower;
                ASSERT_TRUE(block.Divide(nullptr, line[0], line[1], lower, CQelBlockCube::DEL_TOP));
                std::vector<CQelBlockCube> upper;
                ASSERT_TRUE(block.Divide(nullptr, line[0], line[1], upper, CQelBlockCube::DEL_BOT));
                double area = 0;
                for (const auto& p : lower) area += p.Menseki();
                for (const auto& p : upper) area += p.Menseki();
                EXPECT_NEAR(area, block.Menseki(), 1e-7 * block.Menseki());
            } else {
                EXPECT_TRUE(pieces.empty());
                // A line with vertices well off it on both sides does cut.
                const double dx = line[1].m_x - line[0].m_x, dy = line[1].m_y - line[0].m_y;
                const double len = std::sqrt(dx * dx + dy * dy);
                bool left = false, right = false;
                for (const auto& w : block.m_Coord) {
                    const double off = (-(w.m_x - line[0].m_x) * dy + (w.m_y - line[0].m_y) * dx) / len;
                    left = left || off > 1e-3;
                    right = right || off < -1e-3;
                }
                EXPECT_FALSE(left && right);
            }
        }
    }
    EXPECT_GT(divided, 600);
}

// Outlines that pass a point twice (a courtyard joined by a slit, corners
// that touch, a spike of no width), from every start vertex: a division by
// any line through two of their vertices, or along the axes through one,
// either fails or hands back pieces that each lie on one side and together
// tile the block; the list cuts then never meet a piece across the line.
TEST(BlockDivideProperty, OutlinesTouchingThemselvesGiveNoPieceAcross)
{
    qel::ScopedThrowingAsserts asserts;
    const CQelBlockCube outlines[] = {
        blockfix::Block({{10, 5}, {20, 5}, {20, 9}, {15, 9}, {15, 16}, {25, 16}, {25, 9}, {20, 9}, {20, 5}, {30, 5},
                         {30, 20}, {10, 20}}),
        blockfix::Block({{10, 5}, {30, 5}, {30, 20}, {20, 20}, {20, 15}, {25, 15}, {25, 10}, {15, 10}, {15, 15},
                         {20, 15}, {20, 20}, {10, 20}}),
        blockfix::Block({{10, 5}, {20, 5}, {20, 12}, {30, 12}, {30, 20}, {20, 20}, {20, 12}, {10, 12}}),
        blockfix::Block({{10, 5}, {30, 5}, {30, 20}, {20, 20}, {20, 12}, {20, 20}, {10, 20}}),
    };
    for (const CQelBlockCube& outline : outlines) {
        const std::size_t n = outline.m_Coord.size();
        for (std::size_t start = 0; start < n; ++start) {
            CQelBlockCube block = outline;
            std::rotate(block.m_Coord.begin(), block.m_Coord.begin() + static_cast<std::ptrdiff_t>(start),
                        block.m_Coord.end());
            std::vector<std::array<CQelCoord2D, 2>> lines;
            for (const CQelBlockCoord& a : block.m_Coord) {
                lines.push_back({CQelCoord2D(a.m_x, a.m_y), CQelCoord2D(a.m_x + 1, a.m_y)});
                lines.push_back({CQelCoord2D(a.m_x, a.m_y), CQelCoord2D(a.m_x, a.m_y + 1)});
                for (const CQelBlockCoord& b : block.m_Coord)
                    if (&a < &b && !(CQelCoord2D(a) == CQelCoord2D(b)))
                        lines.push_back({CQelCoord2D(a), CQelCoord2D(b)});
            }
            for (const auto& [p1, p2] : lines) {
                SCOPED_TRACE(testing::Message() << "start " << start << " line " << p1.m_x << "," << p1.m_y << " -> "
                                                << p2.m_x << "," << p2.m_y);
                std::vector<CQelBlockCube> pieces;
                if (block.Divide(nullptr, p1, p2, pieces, static_cast<Mask>(0))) {
                    for (const CQelBlockCube& piece : pieces)
                        EXPECT_NE(piece.SidesOfLine(p1, p2), CQelBlockCube::DEL_TOP | CQelBlockCube::DEL_BOT);
                    ExpectTiles(block, pieces, p1, p2);
                }
                if (start != 0) continue;
                CQelBlockCubeArray list;
                list.push_back(block);
                for (int mask : {0, 1, 2}) {
                    const auto m = static_cast<Mask>(mask);
                    CQelBlockCubeArray cut = list, kept = list, removed;
                    EXPECT_NO_THROW(cut.CutBlock(nullptr, p1, p2, m, nullptr));
                    EXPECT_NO_THROW(kept.CutBlock(nullptr, p1, p2, m, &removed));
                }
                CQelBlockCubeArray left, right, marked = list;
                EXPECT_NO_THROW(list.DivideBlock(nullptr, p1, p2, left, right));
                EXPECT_NO_THROW(marked.DivideBlock(nullptr, p1, p2, 1, 2));
            }
        }
    }
}

// The automatic areas divide each piece by the horizontal and vertical
// lines through its vertices until no line splits a piece in two.
TEST(BlockDivideProperty, RepeatedDivisionEnds)
{
    qel::ScopedThrowingAsserts asserts;
    std::mt19937 rng(7);
    for (int round = 0; round < 40; ++round) {
        const CQelBlockCube block = Star(rng, 6 + round % 9);
        if (block.GetSize() < 3 || !block.IsPlaneEuqationSet(false)) continue;
        std::vector<CQelBlockCube> work{block};
        std::vector<CQelBlockCube> done;
        int steps = 0;
        while (!work.empty()) {
            ASSERT_LT(++steps, 10000) << "round " << round;
            CQelBlockCube piece = work.back();
            work.pop_back();
            bool split = false;
            for (std::size_t i = 0; i < piece.m_Coord.size() && !split; ++i) {
                const CQelBlockCoord v = piece.m_Coord[i];
                for (int axis = 0; axis < 2 && !split; ++axis) {
                    const CQelCoord2D p1(v.m_x, v.m_y);
                    const CQelCoord2D p2 = axis == 0 ? CQelCoord2D(v.m_x + 1, v.m_y) : CQelCoord2D(v.m_x, v.m_y + 1);
                    std::vector<CQelBlockCube> pieces;
                    if (piece.Divide(nullptr, p1, p2, pieces, static_cast<Mask>(0)) && pieces.size() >= 2) {
                        for (CQelBlockCube& p : pieces) {
                            p.DeleteOnLine();
                            p.SetMinMax();
                            p.GetPlaneEquation(false);
                            p.GetPlaneEquation(true);
                            work.push_back(p);
                        }
                        split = true;
                    }
                }
            }
            if (!split) done.push_back(piece);
        }
        double area = 0;
        for (const auto& p : done) area += p.Menseki();
        EXPECT_NEAR(area, block.Menseki(), 1e-7 * block.Menseki()) << "round " << round;
    }
}

} // namespace
