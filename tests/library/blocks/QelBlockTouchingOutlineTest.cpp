// Outlines that touch themselves without crossing (a courtyard joined by a
// slit, corners that touch, a stem on a bar's edge, spikes, a triangle
// touching a bay at three points, a repeated vertex) give the block
// operations the same result as the same region drawn as simple blocks,
// from every start vertex, in both directions, near the origin and at
// survey coordinates. Outlines that cross themselves are never half kept.
#include "BlockFixtures.hpp"
#include "library/blocks/QelBlockCube.hpp"
#include "library/blocks/QelBlockCubeArray.hpp"
#include "library/core/QelAssert.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using blockfix::Ring;
using blockfix::Rings;
using blockfix::Shift;
using blockfix::Variants;

// A flat block from the ring moved by at, with the given top.
CQelBlockCube BlockAt(const Ring& ring, Shift at, double top) { return blockfix::FlatAt(ring, at, top); }

// Each ring is added to the list as its own block.
CQelBlockCubeArray ListAt(const Rings& rings, Shift at, double top)
{
    CQelBlockCubeArray list;
    for (const Ring& r : rings) list.AddBlock(BlockAt(r, at, top));
    return list;
}

// Sums CalcArea, which is worked out from the outline rather than read from the stored area.
double AreaOf(const CQelBlockCubeArray& list)
{
    double sum = 0.0;
    for (const CQelBlockCube& b : list) sum += b.CalcArea();
    return sum;
}

double AreaOf(const std::vector<CQelBlockCube>& blocks)
{
    double sum = 0.0;
    for (const CQelBlockCube& b : blocks) sum += b.CalcArea();
    return sum;
}

Ring Box(double x0, double y0, double x1, double y1)
{
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

// An outline that touches itself, the same region drawn as simple rings, and that region's area.
struct Shape {
    const char* name;
    Ring touching;
    Rings simple;
    double area;
};

const std::vector<Shape>& Shapes()
{
    // Worked areas: the courtyard is 300 - 70 = 230, the touching corners 70 + 80 = 150, the stem
    // 240 + 140 = 380, the spikes just the 20 by 15 box, the bay 600 - 100 plus a triangle of 15 =
    // 515, and the repeated vertex 100 + 100 = 200.
    static const std::vector<Shape> shapes = {
        {"courtyard joined by a slit",
            {{10, 5}, {20, 5}, {20, 9}, {15, 9}, {15, 16}, {25, 16}, {25, 9}, {20, 9}, {20, 5}, {30, 5}, {30, 20},
                {10, 20}},
            {Box(10, 5, 20, 9), Box(20, 5, 30, 9), Box(10, 16, 30, 20), Box(10, 9, 15, 16), Box(25, 9, 30, 16)}, 230},
        {"courtyard, slit parallel to a side",
            {{10, 5}, {30, 5}, {30, 20}, {10, 20}, {10, 12}, {15, 12}, {15, 16}, {25, 16}, {25, 9}, {15, 9}, {15, 12},
                {10, 12}},
            {Box(10, 5, 30, 9), Box(10, 16, 30, 20), Box(10, 9, 15, 16), Box(25, 9, 30, 16)}, 230},
        {"corners that touch", {{10, 5}, {20, 5}, {20, 12}, {30, 12}, {30, 20}, {20, 20}, {20, 12}, {10, 12}},
            {Box(10, 5, 20, 12), Box(20, 12, 30, 20)}, 150},
        {"stem corner on the bar's edge",
            {{20, 20}, {30, 20}, {30, 6}, {40, 6}, {40, 20}, {30, 20}, {50, 20}, {50, 28}, {20, 28}},
            {Box(20, 20, 50, 28), Box(30, 6, 40, 20)}, 380},
        {"spike outwards", {{10, 5}, {30, 5}, {30, 20}, {20, 20}, {20, 25}, {20, 20}, {10, 20}}, {Box(10, 5, 30, 20)},
            300},
        {"spike inwards", {{10, 5}, {30, 5}, {30, 20}, {20, 20}, {20, 12}, {20, 20}, {10, 20}}, {Box(10, 5, 30, 20)},
            300},
        {"triangle touching a bay at three points",
            {{20, 10}, {15, 10}, {20, 14}, {10, 12}, {15, 10}, {10, 10}, {10, 20}, {0, 20}, {0, 0}, {30, 0}, {30, 20},
                {20, 20}},
            {{{0, 0}, {30, 0}, {30, 20}, {20, 20}, {20, 10}, {10, 10}, {10, 20}, {0, 20}}, {{15, 10}, {20, 14}, {10, 12}}},
            515},
        {"repeated vertex", {{10, 5}, {30, 5}, {30, 10}, {20, 10}, {20, 10}, {20, 20}, {10, 20}},
            {{{10, 5}, {30, 5}, {30, 10}, {20, 10}, {20, 20}, {10, 20}}}, 200},
    };
    // Built once on first call and shared by every test.
    return shapes;
}

// Survey coordinates move every shape by up to 3e5 m.
const Shift kShifts[] = {{0, 0}, {3e5, -2e5}};

// Lines through the shapes: along the touching corners and the slit, on
// the courtyard's sides, across the bay and slanting.
struct Line {
    CQelCoord2D p1, p2;
};
// Each line is given by two points moved by at; their order sets which side counts as left.
std::vector<Line> LinesAt(Shift at)
{
    std::vector<Line> lines;
    for (const auto& [a, b] : std::vector<std::pair<CQelCoord2D, CQelCoord2D>> {{{0, 12}, {1, 12}},
             {{0, 9}, {1, 9}}, {{20, 0}, {20, 1}}, {{17.5, 0}, {17.5, 1}}, {{0, 20}, {1, 20}}, {{2, 1}, {42, 31}},
             {{30, 30}, {20, 4}}})
        lines.push_back({CQelCoord2D(a.m_x + at.x, a.m_y + at.y), CQelCoord2D(b.m_x + at.x, b.m_y + at.y)});
    return lines;
}

TEST(TouchingOutlineBlocks, ConvexSplitCoversTheRegion)
{
    qel::ScopedThrowingAsserts asserts;
    for (const Shift at : kShifts) {
        for (const Shape& s : Shapes()) {
            for (const Ring& ring : Variants(s.touching)) {
                // The label adds "either way" when the variant's second vertex has a different x
                // from the original's.
                SCOPED_TRACE(testing::Message() << s.name << ", from (" << ring[0].m_x << "," << ring[0].m_y << ")"
                                                << (ring[1].m_x == s.touching[1].m_x ? "" : " either way") << ", at "
                                                << at.x);
                const CQelBlockCube block = BlockAt(ring, at, 12);
                std::vector<CQelBlockCube> pieces;
                // CutBlock splits the outline into pieces and returns true; the pieces must cover
                // exactly the shape's area.
                ASSERT_TRUE(block.CutBlock(nullptr, pieces, 0));
                EXPECT_NEAR(AreaOf(pieces), s.area, 1e-6);
                for (const CQelBlockCube& piece : pieces) {
                    EXPECT_TRUE(piece.IsOukata().empty());
                    EXPECT_TRUE(piece.CheckCross());
                    EXPECT_GT(piece.CalcArea(), 0);
                }
            }
        }
    }
}

TEST(TouchingOutlineBlocks, SetOperationsAsForTheSimpleRegion)
{
    qel::ScopedThrowingAsserts asserts;
    for (const Shift at : kShifts) {
        // The block taken away, a slanting one, and a box round all.
        const std::vector<CQelBlockCube> others = {BlockAt(Box(10, 5, 30, 12), at, 20),
            BlockAt({{12, 3}, {38, 14}, {28, 30}, {6, 18}}, at, 20), BlockAt(Box(-5, -5, 55, 35), at, 20)};
        for (const Shape& s : Shapes()) {
            const CQelBlockCubeArray simple = ListAt(s.simple, at, 12);
            // The simple rings are checked against the expected area first, so a later mismatch
            // points at the touching outline.
            ASSERT_NEAR(AreaOf(simple), s.area, 1e-6) << s.name;
            for (const Ring& ring : Variants(s.touching)) {
                SCOPED_TRACE(testing::Message() << s.name << ", from (" << ring[0].m_x << "," << ring[0].m_y
                                                << "), second (" << ring[1].m_x << "," << ring[1].m_y << "), at "
                                                << at.x);
                const CQelBlockCube block = BlockAt(ring, at, 12);
                CQelBlockCubeArray touching;
                touching.AddBlock(block);
                for (std::size_t k = 0; k < others.size(); ++k) {
                    SCOPED_TRACE(testing::Message() << "other block " << k);
                    const CQelBlockCube& other = others[k];
                    CQelBlockCubeArray insideGot, insideWant;
                    // Subtraction and its inside part, then intersection, must match the simple
                    // drawing of the region.
                    EXPECT_NEAR(AreaOf(touching.SubBlock(nullptr, other, &insideGot)),
                                AreaOf(simple.SubBlock(nullptr, other, &insideWant)), 1e-6);
                    EXPECT_NEAR(AreaOf(insideGot), AreaOf(insideWant), 1e-6);
                    EXPECT_NEAR(AreaOf(touching.AndBlock(nullptr, other)), AreaOf(simple.AndBlock(nullptr, other)),
                                1e-6);
                    // The outline that touches itself as the block taken away.
                    CQelBlockCubeArray list;
                    list.AddBlock(other);
                    // The roles swap: the touching block is now the cutter, compared with cutting
                    // by the simple list.
                    EXPECT_NEAR(AreaOf(list.SubBlock(nullptr, block, nullptr)), AreaOf(list.SubBlock(nullptr, simple)),
                                1e-6);
                    EXPECT_NEAR(AreaOf(list.AndBlock(nullptr, block)), AreaOf(list.AndBlock(nullptr, simple)), 1e-6);
                }
            }
        }
    }
}

TEST(TouchingOutlineBlocks, LineCutsKeepTheRegionOnEachSide)
{
    qel::ScopedThrowingAsserts asserts;
    using Mask = CQelBlockCube::DELETEMASK;
    for (const Shift at : kShifts) {
        for (const Shape& s : Shapes()) {
            const CQelBlockCubeArray simple = ListAt(s.simple, at, 12);
            for (const Ring& ring : Variants(s.touching)) {
                CQelBlockCubeArray touching;
                touching.AddBlock(BlockAt(ring, at, 12));
                for (const Line& line : LinesAt(at)) {
                    SCOPED_TRACE(testing::Message() << s.name << ", from (" << ring[0].m_x << "," << ring[0].m_y
                                                    << "), second (" << ring[1].m_x << "," << ring[1].m_y
                                                    << "), line (" << line.p1.m_x - at.x << "," << line.p1.m_y - at.y
                                                    << ")-(" << line.p2.m_x - at.x << "," << line.p2.m_y - at.y
                                                    << "), at " << at.x);
                    CQelBlockCubeArray leftGot, rightGot, leftWant, rightWant;
                    // Splits the list into blocks left and right of the line.
                    touching.DivideBlock(nullptr, line.p1, line.p2, leftGot, rightGot);
                    simple.DivideBlock(nullptr, line.p1, line.p2, leftWant, rightWant);
                    EXPECT_NEAR(AreaOf(leftGot), AreaOf(leftWant), 1e-6);
                    EXPECT_NEAR(AreaOf(rightGot), AreaOf(rightWant), 1e-6);

                    CQelBlockCubeArray marked = touching;
                    // This overload keeps every block in the list and tags it in m_Work, 1 on the
                    // left and 2 on the right.
                    marked.DivideBlock(nullptr, line.p1, line.p2, 1, 2);
                    double left = 0, right = 0;
                    for (const CQelBlockCube& b : marked) {
                        EXPECT_TRUE(b.m_Work == 1 || b.m_Work == 2) << b.m_Work;
                        (b.m_Work == 1 ? left : right) += b.CalcArea();
                    }
                    EXPECT_NEAR(left, AreaOf(leftWant), 1e-6);
                    EXPECT_NEAR(right, AreaOf(rightWant), 1e-6);

                    for (const Mask mask : {CQelBlockCube::DEL_TOP, CQelBlockCube::DEL_BOT}) {
                        CQelBlockCubeArray kept = touching, removed;
                        kept.CutBlock(nullptr, line.p1, line.p2, mask, &removed);
                        // DEL_TOP removes the left side and DEL_BOT the right, judged by where the
                        // lost area matches.
                        const double gone = mask == CQelBlockCube::DEL_TOP ? AreaOf(leftWant) : AreaOf(rightWant);
                        EXPECT_NEAR(AreaOf(kept), s.area - gone, 1e-6);
                        EXPECT_NEAR(AreaOf(removed), gone, 1e-6);
                        CQelBlockCubeArray alone = touching;
                        // With a null removed list the deleted pieces are just discarded; the kept
                        // area is the same.
                        alone.CutBlock(nullptr, line.p1, line.p2, mask, nullptr);
                        EXPECT_NEAR(AreaOf(alone), s.area - gone, 1e-6);
                    }
                }
            }
        }
    }
}

// What the rules leave out is refused whole: a loop that crosses itself,
// a figure-eight, a loop inside another (a region covered twice).
TEST(TouchingOutlineBlocks, OutlinesCrossingThemselvesAreNeverHalfKept)
{
    qel::ScopedThrowingAsserts asserts;
    const Ring cases[] = {
        {{0, 0}, {10, 0}, {2, 10}, {8, 10}},
        {{0, 0}, {10, -5}, {10, 5}, {0, 0}, {-6, -3}, {-6, 3}},
        {{0, 0}, {20, 0}, {20, 20}, {0, 20}, {0, 0}, {5, 5}, {15, 5}, {15, 15}, {5, 15}, {5, 5}},
    };
    for (const Ring& shape : cases) {
        for (const Ring& ring : Variants(shape)) {
            SCOPED_TRACE(testing::Message() << "from (" << ring[0].m_x << "," << ring[0].m_y << "), second ("
                                            << ring[1].m_x << "," << ring[1].m_y << ")");
            const CQelBlockCube block = BlockAt(ring, {0, 0}, 12);
            // No simple outlines are found for these shapes, and CutBlock fails without leaving
            // partial pieces.
            EXPECT_TRUE(block.SimpleOutlines().empty());
            std::vector<CQelBlockCube> pieces;
            EXPECT_FALSE(block.CutBlock(nullptr, pieces, 0));
            EXPECT_TRUE(pieces.empty());
        }
    }
}

// Outlines that touch nothing are taken as they are.
TEST(TouchingOutlineBlocks, SimpleOutlinesAreTheBlockItself)
{
    const Ring cases[] = {Box(0, 0, 10, 5), {{10, 5}, {30, 5}, {30, 10}, {20, 10}, {20, 20}, {10, 20}},
        {{0, 0}, {30, 0}, {30, 20}, {20, 20}, {20, 10}, {10, 10}, {10, 20}, {0, 20}}};
    for (const Ring& ring : cases) {
        // At survey coordinates, to check that the large offsets do not make an outline seem to
        // touch itself.
        const CQelBlockCube block = BlockAt(ring, {3e5, -2e5}, 12);
        EXPECT_FALSE(block.MeetsItself());
        const std::vector<CQelBlockCube> parts = block.SimpleOutlines();
        ASSERT_EQ(parts.size(), 1u);
        // The single part has the same plan as the block.
        EXPECT_TRUE(blockfix::SamePlan(parts[0], blockfix::Plan(block)));
    }
}

} // namespace
