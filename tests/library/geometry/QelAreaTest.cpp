/*
 * Tests CQelAreaCoord2D and its list CQelAreaCoord2DArray. The tests cover signed area and
 * SetArea's reversal into anticlockwise order, bounds, InArea's three-way answer, index wrapping
 * and vertex classification, and equality with tolerances. They also cover collinear-vertex
 * removal, point and edge editing, and the arc-area helpers. Poly only pushes vertices; Measured
 * also fills the bounds that InArea's box check reads.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <initializer_list>

#include "library/core/QelAssert.hpp"
#include "library/geometry/QelArc.hpp"
#include "library/geometry/QelArea.hpp"

namespace {

const double kPi = std::atan2(0.0, -1.0);

CQelAreaCoord2D Poly(std::initializer_list<CQelCoord2D> pts)
{
    CQelAreaCoord2D p;
    for (const CQelCoord2D& q : pts) p.push_back(q);
    return p;
}

CQelAreaCoord2D Measured(std::initializer_list<CQelCoord2D> pts)
{
    CQelAreaCoord2D p = Poly(pts);
    p.SetMaxMin();
    return p;
}

void ExpectVertices(const CQelAreaCoord2D& p, std::initializer_list<CQelCoord2D> pts)
{
    ASSERT_EQ(p.size(), pts.size());
    size_t i = 0;
    for (const CQelCoord2D& q : pts) {
        EXPECT_NEAR(p[i].m_x, q.m_x, 1e-12) << "vertex " << i;
        EXPECT_NEAR(p[i].m_y, q.m_y, 1e-12) << "vertex " << i;
        ++i;
    }
}

TEST(QelAreaTemplate, SignedAreaAndNormalisation)
{
    // Shoelace area: anticlockwise order gives a positive value, clockwise a negative one.
    EXPECT_DOUBLE_EQ(Poly({{0, 0}, {1, 0}, {1, 1}, {0, 1}}).Area(), 1.0);
    CQelAreaCoord2D cw = Poly({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    EXPECT_DOUBLE_EQ(cw.Area(), -1.0);
    // SetArea returns the absolute area, stores it in m_Area and reverses a clockwise list, so the
    // last vertex (1,0) comes first.
    EXPECT_DOUBLE_EQ(cw.SetArea(), 1.0);
    EXPECT_DOUBLE_EQ(cw.m_Area, 1.0);
    ExpectVertices(cw, {{1, 0}, {1, 1}, {0, 1}, {0, 0}});
    // An empty or two-point polygon has area 0.
    EXPECT_EQ(Poly({}).Area(), 0.0);
    EXPECT_EQ(Poly({{0, 0}, {3, 4}}).Area(), 0.0);
}

TEST(QelAreaTemplate, BoundsOfAnEmptyPolygonStayInverted)
{
    CQelAreaCoord2D p;
    // With no points, min stays DBL_MAX and max stays -DBL_MAX, so min > max marks the empty case.
    p.SetMaxMin();
    EXPECT_EQ(p.m_MinX, DBL_MAX);
    EXPECT_EQ(p.m_MaxX, -DBL_MAX);
    CQelAreaCoord2D q = Poly({{1, 2}, {-3, 5}, {4, -1}});
    q.SetMaxMin();
    EXPECT_EQ(q.m_MinX, -3);
    EXPECT_EQ(q.m_MaxX, 4);
    EXPECT_EQ(q.m_MinY, -1);
    EXPECT_EQ(q.m_MaxY, 5);
}

struct InAreaCase {
    CQelCoord2D p;
    int expected;
};

void ExpectInArea(const CQelAreaCoord2D& poly, double tol, std::initializer_list<InAreaCase> cases)
{
    for (const InAreaCase& c : cases)
        EXPECT_EQ(poly.InArea(c.p, tol, tol), c.expected) << "(" << c.p.m_x << ", " << c.p.m_y << ")";
}

TEST(QelAreaTemplate, InAreaOnTheUnitSquare)
{
    // InArea gives 1 inside, -1 within tol of the outline, and 0 outside. 1.0000005 is within the
    // 1e-6 box margin, but 1.000005 is beyond it even though it lies within tol of the edge, so
    // the box check rejects it.
    ExpectInArea(Measured({{0, 0}, {1, 0}, {1, 1}, {0, 1}}), 1e-5,
                 {{{0.5, 0.5}, 1},
                  {{1.0, 0.5}, -1},
                  {{0.5, 1.0}, -1},
                  {{1.0000005, 0.5}, -1},
                  {{1.000005, 0.5}, 0}, // the box margin is only 0.1 tol and comes first
                  {{1.5, 0.5}, 0},
                  {{0, 0}, -1}});
}

TEST(QelAreaTemplate, InAreaOnAConcavePolygon)
{
    // (1.0, 1.5) lies in the notch above the reflex vertex (1,1), so it is outside. (1.5, 1.5)
    // lies on the edge y = x, so it is on the outline. (0.5, 1.0) and (1.5, 1.0) lie at the reflex
    // vertex's height and must still count as inside.
    ExpectInArea(Measured({{0, 0}, {2, 0}, {2, 2}, {1, 1}, {0, 2}}), 1e-5,
                 {{{1.5, 1.2}, 1},
                  {{0.5, 1.2}, 1},
                  {{1.0, 1.5}, 0},
                  {{1.5, 1.5}, -1},
                  {{0.5, 1.0}, 1},
                  {{1.5, 1.0}, 1},
                  {{1.0, 0.5}, 1}});
}

TEST(QelAreaTemplate, InAreaWithALevelEdge)
{
    // (1.5, 1.0) lies on the level edge (2,1)-(1,1); the points at the same height on either side
    // are inside.
    ExpectInArea(Measured({{0, 0}, {3, 0}, {3, 2}, {2, 2}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}), 1e-5,
                 {{{0.5, 1.0}, 1}, {{2.5, 1.0}, 1}, {{1.5, 1.0}, -1}, {{1.5, 1.5}, 0}});
}

TEST(QelAreaTemplate, InAreaSkipsZeroLengthEdges)
{
    // A repeated vertex must not turn the test into NaN arithmetic.
    const CQelAreaCoord2D p = Measured({{0, 0}, {2, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}});
    // (2,0) repeats, and (0,0) also closes the ring as a duplicate vertex.
    ExpectInArea(p, 1e-5, {{{1, 1}, 1}, {{3, 1}, 0}, {{2, 1}, -1}, {{2, 0}, -1}, {{1, 0}, -1}, {{1, 3}, 0}});
}

TEST(QelAreaTemplate, InAreaNeedsThreeVertices)
{
    // With fewer than three vertices the answer is always 0, even at a vertex.
    ExpectInArea(Measured({{0, 0}, {1, 1}}), 1e-5, {{{0.5, 0.5}, 0}, {{0, 0}, 0}});
}

TEST(QelAreaTemplate, IndexWrapAndAngles)
{
    const CQelAreaCoord2D sq = Poly({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    // Out-of-range indices wrap, -1 to 3 and 4 to 0; an index in range comes back unchanged.
    EXPECT_EQ(sq.GetNextNo(-1), 3);
    EXPECT_EQ(sq.GetNextNo(4), 0);
    EXPECT_EQ(sq.GetNextNo(3), 3);
    for (int i = 0; i < 4; ++i) {
        // Each corner of the square is pi/2 and classifies as -1.
        EXPECT_NEAR(sq.get_pointangle2(i), kPi / 2, 1e-12);
        EXPECT_EQ(sq.check_pointtype2(i), -1);
    }
    const CQelAreaCoord2D concave = Poly({{0, 0}, {2, 0}, {2, 2}, {1, 1}, {0, 2}});
    // The reflex vertex is 3pi/2 and classifies as 3; a straight vertex gives 1, and the 45°
    // corner of this triangle gives -2.
    EXPECT_NEAR(concave.get_pointangle2(3), 3 * kPi / 2, 1e-12);
    EXPECT_EQ(concave.check_pointtype2(3), 3);
    EXPECT_EQ(Poly({{0, 0}, {1, 0}, {2, 0}, {1, 1}}).check_pointtype2(1), 1);
    EXPECT_EQ(Poly({{0, 0}, {1, 0}, {0, 1}}).check_pointtype2(1), -2);
    // The angle lookup does not wrap index 4; it throws std::out_of_range.
    EXPECT_THROW(sq.get_pointangle2(4), std::out_of_range);
}

TEST(QelAreaTemplate, EqualityComparesVerticesThenStoredValues)
{
    CQelAreaCoord2D a = Poly({{0, 0}, {1, 0}, {1, 1}});
    CQelAreaCoord2D b = Poly({{0, 0}, {1.0001, 0}, {1, 1}});
    // A vertex off by 1e-4 fails both comparisons.
    EXPECT_FALSE(a == b);
    EXPECT_FALSE(a.IsNearlyEqual(b));
    b = a;
    // A stored-area gap of 1e-4 fails == but passes IsNearlyEqual; a gap of 1e-5 passes both.
    b.m_Area = 1e-4;
    EXPECT_FALSE(a == b);
    EXPECT_TRUE(a.IsNearlyEqual(b));
    b.m_Area = 1e-5;
    EXPECT_TRUE(a == b);
    EXPECT_TRUE(a != Poly({{0, 0}, {1, 0}}));
}

TEST(QelAreaTemplate, OldFlatRecord)
{
    CQelAreaCoord2D p = Measured({{0, 0}, {2, 0}, {2, 3}});
    SITESAREATag tag{};
    tag.first = 17;
    // The bounds are copied as floats along with the vertex count, and first keeps the caller's
    // 17.
    p.GetOldDef(tag);
    EXPECT_EQ(tag.maxx, 2.0f);
    EXPECT_EQ(tag.minx, 0.0f);
    EXPECT_EQ(tag.maxy, 3.0f);
    EXPECT_EQ(tag.miny, 0.0f);
    EXPECT_EQ(tag.count, 3);
    EXPECT_EQ(tag.first, 17);
}

TEST(QelAreaCoord2D, DeleteOnLine)
{
    struct Case {
        std::initializer_list<CQelCoord2D> in;
        bool removed;
        size_t left;
    };
    // The cases cover a collinear middle vertex, a collinear first vertex and no collinear vertex.
    // An offset of 2.4e-5 over a span of 4 counts as on the line, but 2.5e-5 does not. An
    // all-collinear or two-point polygon is emptied, and the call reports true.
    const Case cases[] = {
        {{{0, 0}, {1, 0}, {2, 0}, {2, 1}, {0, 1}}, true, 4},
        {{{1, 0}, {2, 0}, {2, 1}, {0, 1}, {0, 0}}, true, 4},
        {{{0, 0}, {2, 0}, {2, 1}, {0, 1}}, false, 4},
        {{{0, 0}, {2, 2.4e-5}, {4, 0}, {4, 1}, {0, 1}}, true, 4},
        {{{0, 0}, {2, 2.5e-5}, {4, 0}, {4, 1}, {0, 1}}, false, 5},
        {{{0, 0}, {1, 0}, {2, 0}}, true, 0},
        {{{0, 0}, {1, 5}}, true, 0},
    };
    for (const Case& c : cases) {
        CQelAreaCoord2D p = Poly(c.in);
        EXPECT_EQ(p.DeleteOnLine(), c.removed);
        EXPECT_EQ(p.size(), c.left);
    }
    CQelAreaCoord2D p = Poly({{1, 0}, {2, 0}, {2, 1}, {0, 1}, {0, 0}});
    p.DeleteOnLine();
    // Dropping (1,0) from the front leaves the order starting at (2,0).
    ExpectVertices(p, {{2, 0}, {2, 1}, {0, 1}, {0, 0}});
}

TEST(QelAreaCoord2D, IsOnline)
{
    const CQelAreaCoord2D sq = Poly({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    // Points 9e-6 off the outline count as on it, and so does the vertex (1,1); a point 2e-5 off
    // does not.
    for (CQelCoord2D p : {CQelCoord2D(0.5, 0), CQelCoord2D(1, 1), CQelCoord2D(0.5, 0.000009),
                          CQelCoord2D(1.000009, 0.5)})
        EXPECT_TRUE(sq.IsOnline(p));
    for (CQelCoord2D p : {CQelCoord2D(0.5, 0.00002), CQelCoord2D(0.5, 0.5)}) EXPECT_FALSE(sq.IsOnline(p));
    EXPECT_FALSE(Poly({}).IsOnline({0, 0}));
}

TEST(QelAreaCoord2D, ArcAreas)
{
    struct Case {
        std::initializer_list<CQelCoord2D> piece;
        double sector, segment;
    };
    // Each piece lists the centre first, then the start and end points. The quarter turn gives
    // pi/4 for GetArcArea and pi/4 - 0.5 for GetArcCenterArea, which is the triangle of area 0.5
    // taken away. The other cases give 0 from GetArcCenterArea.
    const Case cases[] = {
        {{{0, 0}, {1, 0}, {0, 1}}, kPi / 4, kPi / 4 - 0.5},
        {{{0, 0}, {0, 1}, {1, 0}}, 3 * kPi / 4, 0.0},
        {{{0, 0}, {1, 0}, {-1, 0}}, kPi / 2, 0.0},
        {{{0, 0}, {1, 0}, {2, 0}}, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        const CQelAreaCoord2D p = Poly(c.piece);
        EXPECT_NEAR(p.GetArcArea(), c.sector, 1e-12);
        EXPECT_NEAR(p.GetArcCenterArea(), c.segment, 1e-12);
    }
    // Fewer than three points makes GetArcArea throw std::out_of_range.
    EXPECT_THROW(Poly({{0, 0}, {1, 0}}).GetArcArea(), std::out_of_range);
}

TEST(QelAreaCoord2D, PointEditing)
{
    qel::ScopedThrowingAsserts asserts;
    CQelAreaCoord2D p = Poly({{0, 0}, {1, 0}, {1, 1}});
    // InsertPoint puts the new point after the given index, and -1 puts it at the front. The z of
    // 5 is not kept, so GetCoord3D reports z 0.
    p.InsertPoint(-1, {9, 9, 5});
    p.InsertPoint(3, {8, 8, 0});
    p.InsertPoint(0, {7, 7, 0});
    ExpectVertices(p, {{9, 9}, {7, 7}, {0, 0}, {1, 0}, {1, 1}, {8, 8}});
    // Index -1 wraps to the last vertex, (8,8).
    EXPECT_EQ(p.GetCoord3D(-1).m_x, 8);
    EXPECT_EQ(p.GetCoord3D(0).m_z, 0);
    // The shift is (5-2, 5-1) = (3, 4), so (9,9) becomes (12,13) and (7,7) becomes (10,11).
    p.MoveBlock({5, 5}, {2, 1, 7});
    EXPECT_EQ(p[0].m_x, 12);
    EXPECT_EQ(p[0].m_y, 13);
    p.SwapCoord(0, 1);
    EXPECT_EQ(p[0].m_x, 10);
    // With six vertices, index 6 throws std::out_of_range here rather than asserting.
    EXPECT_THROW(p.MovePoint(6, {0, 0, 0}), std::out_of_range);
    EXPECT_EQ(p.GetBackCoord3D().m_x, 11);
    EXPECT_TRUE(p.IsClosed());
    EXPECT_TRUE(p.IsCCW());
    EXPECT_FALSE(p.IsCenter(0));
    // After Clear, reading the front point and MoveZ both fail assertions.
    p.Clear();
    EXPECT_THROW(p.GetFrontCoord3D(), qel::AssertionError);
    EXPECT_THROW(p.MoveZ(0, 1), qel::AssertionError);
}

TEST(QelAreaCoord2D, MoveLine)
{
    CQelAreaCoord2D sq = Poly({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    // A distance moves edge 0, (0,0)-(1,0), perpendicular to itself by 1, here onto y = 1; a point
    // moves edge 3 so that its line passes through x = -1.
    sq.MoveLine(0, 1.0);
    ExpectVertices(sq, {{0, 1}, {1, 1}, {1, 1}, {0, 1}});
    sq = Poly({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    sq.MoveLine(3, CQelCoord3D(-1, 0.5, 0));
    ExpectVertices(sq, {{-1, 0}, {1, 0}, {1, 1}, {-1, 1}});
}

TEST(QelAreaCoord2D, CompareData)
{
    std::vector<std::string> lines;
    const CQelAreaCoord2D tri = Poly({{0, 0}, {1, 0}, {1, 1}});
    // Different vertex counts give one line: the label, a fixed text, then 3 and 4.
    tri.CompareData("L", Poly({{0, 0}, {1, 0}, {1, 1}, {0, 1}}), lines);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "L, 辺数, 3, 4");
    lines.clear();
    // With equal counts, a differing vertex gives a line that starts with the label and 2.
    tri.CompareData("L", Poly({{0, 0}, {2, 0}, {1, 1}}), lines);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("L, 2, ", 0), 0u) << lines[0];
}

TEST(QelAreaCoord2DArray, ListOperations)
{
    qel::ScopedThrowingAsserts asserts;
    CQelAreaCoord2DArray list;
    CQelAreaCoord2D a = Poly({{0, 0}, {1, 0}, {1, 1}});
    a.SetArea();
    CQelAreaCoord2D b = Poly({{5, 5}, {7, 5}, {7, 7}, {5, 7}});
    b.SetArea();
    list.AddElement(&a);
    list.AddElement(&b);
    // The list holds its own copy, so this change does not reach it.
    a.m_Area = 100; // the list holds its own copy
    EXPECT_EQ(list.GetSize(), 2);
    // The stored areas add up to 0.5 + 4 = 4.5.
    EXPECT_DOUBLE_EQ(list.GetArea(), 4.5);
    // (6,5) lies on the bottom edge of b, while (6,6) lies inside it.
    EXPECT_TRUE(list.IsOnline({6, 5}));
    EXPECT_FALSE(list.IsOnline({6, 6}));
    EXPECT_EQ(list.GetElement(1)->GetSize(), 4);
    EXPECT_THROW(list.GetElement(2), qel::AssertionError);
    CQelAreaCoord2DArray copy = list;
    EXPECT_TRUE(copy == list);
    // An area gap of 1e-4 breaks == but not IsNearlyEqual, as for single polygons.
    copy[0].m_Area += 1e-4;
    EXPECT_FALSE(copy == list);
    EXPECT_TRUE(copy.IsNearlyEqual(list));
    copy.Erase(0);
    EXPECT_TRUE(copy != list);
    CQelArc notAPolygon;
    // An arc is not a polygon, so adding it to the list fails an assertion.
    EXPECT_THROW(list.AddElement(&notAPolygon), qel::AssertionError);
}

} // namespace
