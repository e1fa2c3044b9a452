/*
 * Exercises polygon triangulation on CQelAreaCoord2D. Poly builds a polygon from a brace list, and
 * Triangulate appends triangles to a CQelAreaCoord2DArray and reports success. ExpectTriangles
 * then checks every vertex exactly and in order, so the cases fix both the triangles and the order
 * in which they come out; changing the cutting order breaks them. Further tests cover the helpers
 * seen on the L shape, refusal of degenerate or clockwise input, appending to a filled array, and
 * the segment-crossing and self-intersection checks.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "library/geometry/QelArea.hpp"

namespace {

using Tri = std::vector<CQelCoord2D>;

// Points are pushed in the given order and no closing point is added, so the first vertex is not
// repeated at the end.
CQelAreaCoord2D Poly(std::initializer_list<CQelCoord2D> pts)
{
    CQelAreaCoord2D p;
    for (const CQelCoord2D& q : pts) p.push_back(q);
    return p;
}

// Counts are asserted before indexing so that a wrong triangle count stops the check instead of
// reading past the end. EXPECT_EQ on doubles is exact, so even a rotation of the vertices inside
// one triangle fails.
void ExpectTriangles(const CQelAreaCoord2DArray& out, const std::vector<Tri>& expected)
{
    ASSERT_EQ(out.size(), expected.size());
    for (size_t t = 0; t < out.size(); ++t) {
        ASSERT_EQ(out[t].size(), 3u) << "triangle " << t;
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(out[t][i].m_x, expected[t][i].m_x) << "triangle " << t << " vertex " << i;
            EXPECT_EQ(out[t][i].m_y, expected[t][i].m_y) << "triangle " << t << " vertex " << i;
        }
    }
}

// Counter-clockwise L. Only at index 3, (1,1), does the boundary turn clockwise: the walk goes
// along -x into (1,1) and leaves along +y.
const std::initializer_list<CQelCoord2D> kLShape = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};

TEST(QelAreaTriangulate, KnownPolygons)
{
    struct Case {
        const char* name;
        std::initializer_list<CQelCoord2D> polygon;
        std::vector<Tri> triangles;
    };
    const Case cases[] = {
        {"square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {{{0, 0}, {1, 0}, {1, 1}}, {{1, 1}, {0, 1}, {0, 0}}}},
        {"L shape",
         kLShape,
         {{{1, 1}, {1, 2}, {0, 2}},
          {{0, 2}, {0, 0}, {1, 1}},
          {{0, 0}, {2, 0}, {2, 1}},
          {{2, 1}, {1, 1}, {0, 0}}}},
        {"notch",
         {{0, 0}, {2, 0}, {2, 2}, {1, 1}, {0, 2}},
         {{{1, 1}, {0, 2}, {0, 0}}, {{0, 0}, {2, 0}, {1, 1}}, {{2, 0}, {2, 2}, {1, 1}}}},
        {"pentagon",
         {{0, 0}, {2, 0}, {3, 1}, {1, 3}, {-1, 1}},
         {{{0, 0}, {2, 0}, {3, 1}}, {{3, 1}, {1, 3}, {-1, 1}}, {{-1, 1}, {0, 0}, {3, 1}}}},
        {"vertex on an edge",
         {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {0, 1}},
         {{{0, 0}, {1, 0}, {0, 1}}, {{1, 0}, {2, 0}, {2, 1}}, {{2, 1}, {0, 1}, {1, 0}}}},
        {"triangle", {{0, 0}, {1, 0}, {0, 1}}, {{{0, 0}, {1, 0}, {0, 1}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CQelAreaCoord2DArray out;
        // Every listed polygon is counter-clockwise. The triangle case comes back as itself, and
        // the collinear (1,0) in "vertex on an edge" still becomes a triangle corner.
        EXPECT_TRUE(Poly(c.polygon).Triangulate(out));
        ExpectTriangles(out, c.triangles);
    }
}

TEST(QelAreaTriangulate, LShapeHelpers)
{
    const CQelAreaCoord2D l = Poly(kLShape);
    // IsOukata returns only index 3, and CutBlockSearchNearistPoint(3) returns indices 0, 1 and 5
    // in ascending order.
    EXPECT_EQ(l.IsOukata(), std::vector<int>{3});
    EXPECT_EQ(l.CutBlockSearchNearistPoint(3), (std::vector<int>{0, 1, 5}));
    CQelAreaCoord2DArray out;
    ASSERT_TRUE(l.Triangulate(out));
    // Each triangle's area is set before the array total is read. The L is a 2 by 2 square minus a
    // 1 by 1 corner, so the total is 3.
    for (CQelAreaCoord2D& t : out) t.SetArea();
    EXPECT_DOUBLE_EQ(out.GetArea(), 3.0);
}

TEST(QelAreaTriangulate, RefusesWhatItCannotCut)
{
    // In order: two points, a clockwise square, a clockwise triangle, the clockwise L, and four
    // collinear points. All must be refused.
    const std::initializer_list<CQelCoord2D> failing[] = {
        {{0, 0}, {1, 0}},
        {{0, 0}, {0, 1}, {1, 1}, {1, 0}},
        {{0, 0}, {0, 1}, {1, 0}},
        {{0, 2}, {1, 2}, {1, 1}, {2, 1}, {2, 0}, {0, 0}}, // the L shape clockwise
        {{0, 0}, {1, 0}, {2, 0}, {3, 0}},
    };
    for (const auto& polygon : failing) {
        CQelAreaCoord2DArray out;
        EXPECT_FALSE(Poly(polygon).Triangulate(out));
        // A refused polygon leaves an empty output array empty.
        EXPECT_TRUE(out.empty());
    }
}

TEST(QelAreaTriangulate, AppendsAfterWhatIsThere)
{
    CQelAreaCoord2DArray out;
    // The triangle placed first must survive, and the square's two triangles land after it, giving
    // 3.
    out.push_back(Poly({{9, 9}, {10, 9}, {9, 10}}));
    ASSERT_TRUE(Poly({{0, 0}, {1, 0}, {1, 1}, {0, 1}}).Triangulate(out));
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0][0].m_x, 9);
}

TEST(QelAreaTriangulate, SegmentCrossings)
{
    struct Case {
        CQelCoord2D a, b, c, d;
        bool crossed;
    };
    // Argument order matters here. The fourth and fifth rows differ only in which collinear
    // segment comes first, and their answers differ. A segment that only touches the other at an
    // end point, as in rows two and six, counts as not crossed.
    const Case cases[] = {
        {{0, 0}, {1, 0}, {0.5, -3}, {0.5, 1}, true},
        {{0, 0}, {10, 0}, {1, -1}, {1, 0}, false},
        {{0, 0}, {2, 0}, {1, 0}, {3, 0}, true},
        {{0, 0}, {2, 0}, {-1, 0}, {3, 0}, false},
        {{-1, 0}, {3, 0}, {0, 0}, {2, 0}, true},
        {{0, 0}, {2, 0}, {2, -1}, {2, 1}, false},
        {{0, 0}, {2, 0}, {0, 1}, {2, 1}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(CQelAreaCoord2D::IsLineCrossed2(c.a, c.b, c.c, c.d), c.crossed);
}

TEST(QelAreaTriangulate, Simplicity)
{
    // A bow tie whose edges cross returns false.
    EXPECT_FALSE(Poly({{0, 0}, {1, 1}, {1, 0}, {0, 1}}).CheckCross2());
    // Two vertices only 5e-7 apart also make CheckCross2 return false.
    EXPECT_FALSE(Poly({{0, 0}, {1, 0}, {1, 1}, {1 + 5e-7, 1}, {0, 1}}).CheckCross2());
    EXPECT_TRUE(Poly(kLShape).CheckCross2());
}

} // namespace
