/*
 * Tests CQelAreaCoord3D, a 3D polygon that also stores a plane a·x + b·y + c·z + d = 0. The tests
 * compute that plane from the vertices, snap edited points onto it, merge two polygons along a
 * shared edge, split a polygon into triangles, build an affine frame that flattens the plane to z
 * = 0, and compare lists in CQelAreaCoord3DArray. Poly only pushes points: the plane is set only
 * by CalcPlaneEquation or GetPlaneEquation, and point editing reads it afterwards.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <initializer_list>

#include "library/core/QelAssert.hpp"
#include "library/geometry/Affine.hpp"
#include "library/geometry/QelAreaCoord3D.hpp"

namespace {

CQelAreaCoord3D Poly(std::initializer_list<CQelCoord3D> pts)
{
    CQelAreaCoord3D p;
    for (const CQelCoord3D& q : pts) p.push_back(q);
    return p;
}

void ExpectPlane(const CQelAreaCoord3D& p, double a, double b, double c, double d)
{
    EXPECT_NEAR(p.a, a, 1e-12);
    EXPECT_NEAR(p.b, b, 1e-12);
    EXPECT_NEAR(p.c, c, 1e-12);
    EXPECT_NEAR(p.d, d, 1e-12);
}

TEST(QelAreaCoord3D, PlaneByNewell)
{
    CQelAreaCoord3D sq = Poly({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    // The unit square listed anticlockwise in plan gives the unit normal (0,0,1); the reversed
    // order gives (0,0,-1).
    EXPECT_TRUE(sq.CalcPlaneEquation());
    ExpectPlane(sq, 0, 0, 1, 0);
    CQelAreaCoord3D rev = Poly({{0, 1, 0}, {1, 1, 0}, {1, 0, 0}, {0, 0, 0}});
    EXPECT_TRUE(rev.GetPlaneEquation());
    ExpectPlane(rev, 0, 0, -1, 0);
    CQelAreaCoord3D lifted = Poly({{0, 0, 3}, {1, 0, 3}, {1, 1, 3}, {0, 1, 3}});
    lifted.CalcPlaneEquation();
    // At height 3 the plane is z - 3 = 0, so d is -3, CalcZ returns 3 for any x and y, and (0,0,5)
    // lies 2 above it.
    ExpectPlane(lifted, 0, 0, 1, -3);
    EXPECT_DOUBLE_EQ(lifted.CalcZ({17, -4}), 3.0);
    EXPECT_DOUBLE_EQ(lifted.GetDistance({0, 0, 5}), 2.0);

    CQelAreaCoord3D two = Poly({{0, 0, 0}, {1, 0, 0}});
    // With two points the call reports success but leaves an all-zero plane; three collinear
    // points report failure, with the plane also zero.
    EXPECT_TRUE(two.CalcPlaneEquation());
    ExpectPlane(two, 0, 0, 0, 0);
    CQelAreaCoord3D line = Poly({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
    EXPECT_FALSE(line.CalcPlaneEquation());
    ExpectPlane(line, 0, 0, 0, 0);
}

TEST(QelAreaCoord3D, NewPointsTakeThePlaneHeight)
{
    CQelAreaCoord3D sq = Poly({{0, 0, 3}, {1, 0, 3}, {1, 1, 3}, {0, 1, 3}});
    sq.CalcPlaneEquation();
    // Index -1 inserts at the front and size-1 appends at the back. The given z of 99 is replaced
    // by the plane height 3, MovePoint snaps z the same way, and MoveZ sets z directly.
    sq.InsertPoint(-1, {5, 5, 99});
    EXPECT_EQ(sq.front().m_x, 5);
    EXPECT_DOUBLE_EQ(sq.front().m_z, 3);
    sq.InsertPoint(static_cast<int>(sq.size()) - 1, {6, 6, 99});
    EXPECT_EQ(sq.back().m_x, 6);
    sq.MovePoint(1, {7, 7, 99});
    EXPECT_DOUBLE_EQ(sq[1].m_z, 3);
    sq.MoveZ(1, 8);
    EXPECT_EQ(sq[1].m_z, 8);

    CQelAreaCoord3D wall = Poly({{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}});
    wall.CalcPlaneEquation();
    // The wall is vertical (c = 0), so no height can be solved and DBL_MAX is stored; the static
    // Check_CalcZ gives the same DBL_MAX for the arguments shown.
    wall.MovePoint(0, {0.5, 0, 0});
    EXPECT_EQ(wall[0].m_z, DBL_MAX);
    EXPECT_EQ(CQelAreaCoord3D::Check_CalcZ(1, 1, 1, 0, 0, 0), DBL_MAX);
}

TEST(QelAreaCoord3D, MergeAlongASharedEdge)
{
    CQelAreaCoord3D left = Poly({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    CQelAreaCoord3D right = Poly({{1, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}});
    left.CalcPlaneEquation();
    right.CalcPlaneEquation();
    // The squares share the edge (1,0)-(1,1). The merged outline starts at (1,1), runs round the
    // left square, then through the right square's outer points, and the shared edge disappears.
    ASSERT_TRUE(left.Merge(right));
    const double expected[][2] = {{1, 1}, {0, 1}, {0, 0}, {1, 0}, {2, 0}, {2, 1}};
    ASSERT_EQ(left.size(), 6u);
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(left[i].m_x, expected[i][0]);
        EXPECT_EQ(left[i].m_y, expected[i][1]);
    }

    CQelAreaCoord3D a = Poly({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    CQelAreaCoord3D corner = Poly({{1, 1, 0}, {2, 1, 0}, {2, 2, 0}, {1, 2, 0}});
    a.CalcPlaneEquation();
    corner.CalcPlaneEquation();
    // Touching only at the corner (1,1) is refused and a stays unchanged.
    EXPECT_FALSE(a.Merge(corner));
    EXPECT_EQ(a.size(), 4u);
}

TEST(QelAreaCoord3D, MergeOfCoincidentReversedPolygonsEnds)
{
    CQelAreaCoord3D a = Poly({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    CQelAreaCoord3D b = Poly({{0, 1, 0}, {1, 1, 0}, {1, 0, 0}, {0, 0, 0}});
    a.CalcPlaneEquation();
    b.CalcPlaneEquation();
    // The plane is copied so that only the vertex case is tested: two coincident, reversed
    // polygons share every edge, and the merge is still refused.
    b.a = a.a; // same plane by construction, opposite normals aside
    b.b = a.b;
    b.c = a.c;
    b.d = a.d;
    EXPECT_FALSE(a.Merge(b));
    EXPECT_EQ(a.size(), 4u);
}

TEST(QelAreaCoord3D, MergeNeedsTheSamePlane)
{
    CQelAreaCoord3D left = Poly({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    // right rises to z = 1 at x = 2, so its plane differs from left's and the merge is refused.
    CQelAreaCoord3D right = Poly({{1, 0, 0}, {2, 0, 1}, {2, 1, 1}, {1, 1, 0}});
    left.CalcPlaneEquation();
    right.CalcPlaneEquation();
    EXPECT_FALSE(left.Merge(right));
}

TEST(QelAreaCoord3D, TriangulateByApexInPlan)
{
    CQelAreaCoord3D sq = Poly({{0, 0, 1}, {1, 0, 2}, {1, 1, 3}, {0, 1, 4}});
    sq.CalcPlaneEquation();
    CQelAreaCoord3DArray out;
    // The pieces are cut in plan and keep each vertex's own z, even though these heights do not
    // lie on one flat plane. out[0] ends at (1,1,3), out[1] runs from (1,1) to (0,0), and the
    // pieces receive no plane (c stays 0).
    ASSERT_TRUE(sq.Triangulate(out));
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0][2].m_z, 3);
    EXPECT_EQ(out[1][0].m_x, 1);
    EXPECT_EQ(out[1][0].m_y, 1);
    EXPECT_EQ(out[1][2].m_x, 0);
    EXPECT_EQ(out[1][2].m_y, 0);
    EXPECT_EQ(out[0].c, 0.0); // pieces hold points only

    CQelAreaCoord3DArray none;
    // This clockwise order, with no plane computed, is refused and the output stays empty; an
    // anticlockwise triangle yields a single piece.
    EXPECT_FALSE(Poly({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}}).Triangulate(none));
    EXPECT_TRUE(none.empty());
    EXPECT_TRUE(Poly({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}).Triangulate(none));
    EXPECT_EQ(none.size(), 1u);
}

TEST(QelAreaCoord3D, FrameMapsThePlaneOntoXY)
{
    CQelAreaCoord3D tilted = Poly({{1, 0, 0}, {1, 1, 0}, {1, 1, 1}, {1, 0, 1}});
    tilted.CalcPlaneEquation();
    CAffine3D toLocal, toWorld;
    // The vertices lie on the vertical plane x = 1. toLocal must send each vertex to z ≈ 0, and
    // toWorld must bring it back within 1e-12.
    tilted.GetAffine(&toLocal, &toWorld);
    for (const CQelCoord3D& p : tilted) {
        const CQelCoord3D local = toLocal.Conv(p);
        EXPECT_NEAR(local.m_z, 0.0, 1e-12);
        const CQelCoord3D back = toWorld.Conv(local);
        EXPECT_NEAR(back.m_x, p.m_x, 1e-12);
        EXPECT_NEAR(back.m_y, p.m_y, 1e-12);
        EXPECT_NEAR(back.m_z, p.m_z, 1e-12);
    }
}

TEST(QelAreaCoord3D, ListsIgnorePlaneAndTag)
{
    qel::ScopedThrowingAsserts asserts;
    CQelAreaCoord3D p = Poly({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    p.SetArea();
    CQelAreaCoord3DArray a, b;
    a.AddElement(&p);
    p.tag = 5;
    p.CalcPlaneEquation();
    b.AddElement(&p);
    // The list stores a copy before the tag and plane were set and one after, and both comparisons
    // ignore them. GetArea sums the stored m_Area of 0.5.
    EXPECT_TRUE(a == b);
    EXPECT_TRUE(a.IsNearlyEqual(b));
    EXPECT_DOUBLE_EQ(a.GetArea(), 0.5);
    EXPECT_THROW(a.Erase(3), qel::AssertionError);
    std::vector<std::string> lines;
    // When the vertex counts differ, one line is written: the label, a fixed text, then 3 and 1.
    p.CompareData("F", Poly({{0, 0, 0}}), lines);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "F, 辺数, 3, 1");
}

} // namespace
