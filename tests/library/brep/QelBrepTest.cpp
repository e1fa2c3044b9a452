#include <gtest/gtest.h>

#include <vector>

#include "library/brep/QelBrep.hpp"

namespace {

using Contours = std::vector<CQelAreaCoord3D>;

CQelAreaCoord3D Polygon(std::vector<CQelCoord3D> points, int tag = 0)
{
    CQelAreaCoord3D polygon;
    for (const CQelCoord3D& p : points) polygon.push_back(p);
    polygon.tag = tag;
    return polygon;
}

// Counter-clockwise square from (x, y) with side s at height z.
CQelAreaCoord3D Square(double x, double y, double s, double z, int tag = 0)
{
    return Polygon({{x, y, z}, {x + s, y, z}, {x + s, y + s, z}, {x, y + s, z}}, tag);
}

CQelAreaCoord3D Reversed(CQelAreaCoord3D polygon)
{
    std::reverse(polygon.begin(), polygon.end());
    return polygon;
}

void ExpectPoint(const CQelCoord3D& p, double x, double y, double z)
{
    EXPECT_DOUBLE_EQ(p.m_x, x);
    EXPECT_DOUBLE_EQ(p.m_y, y);
    EXPECT_DOUBLE_EQ(p.m_z, z);
}

// Vertices, edges and faces of the model counted for Euler's formula.
int EulerCharacteristic(const CQelBrep& brep)
{
    return static_cast<int>(brep.m_Vertex.size()) - static_cast<int>(brep.m_Edge.size()) +
           static_cast<int>(brep.m_Face.size());
}

TEST(BrepVertexTable, FirstEqualVertexWins)
{
    CBrepVertexArray vertices;
    EXPECT_EQ(vertices.Add({1, 2, 3}), 0);
    EXPECT_EQ(vertices.Add({5, 5, 5}), 1);
    EXPECT_EQ(vertices.Add({1, 2, 3}), 0);
    EXPECT_EQ(vertices.Add({1 + 2.4e-5, 2 - 2.4e-5, 3 + 2.4e-5}), 0);
    EXPECT_EQ(vertices.Add({1, 2, 3 + 3e-5}), 2);
    ASSERT_EQ(vertices.size(), 3u);
    // The first point stored for a place stays.
    ExpectPoint(vertices[0], 1, 2, 3);
    // Within tolerance of both 0 and 2: the lower index.
    EXPECT_EQ(vertices.Add({1, 2, 3 + 1.5e-5}), 0);
}

TEST(BrepEdgeTable, DirectionAndFaceList)
{
    CBrepEdgeArray edges;
    EXPECT_EQ(edges.Add(3, 5, 0), 1);
    EXPECT_EQ(edges.Add(5, 3, 1), -1);
    ASSERT_EQ(edges.size(), 1u);
    EXPECT_EQ(edges[0].m_Face, (std::vector<int>{0, 1}));
    EXPECT_EQ(edges.Add(3, 5, 2), 1);
    EXPECT_EQ(edges[0].m_Face, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(edges.Add(5, 6, 2), 2);
    EXPECT_EQ(edges.Add(4, 4, 0), 3);
    EXPECT_EQ(edges.Add(4, 4, 1), 3);
    EXPECT_EQ(edges[0].m_Start, 3);
    EXPECT_EQ(edges[0].m_End, 5);
}

TEST(BrepFace, EdgeMembershipInEitherSign)
{
    CBrepFace a;
    a.Add(1);
    a.Add(-2);
    CBrepFace b;
    b.Add(2);
    CBrepFace c;
    c.Add(3);
    EXPECT_TRUE(a.IsEdge(-1));
    EXPECT_TRUE(a.IsEdge(2));
    EXPECT_FALSE(a.IsEdge(3));
    EXPECT_TRUE(a.IsEdge(b));
    EXPECT_FALSE(a.IsEdge(c));

    a.m_Flag = true;
    CBrepFace copy = a;
    EXPECT_TRUE(copy.m_Flag);
    copy.clear();
    EXPECT_TRUE(copy.empty());
    EXPECT_FALSE(copy.m_Flag);
}

TEST(BrepLoop, SquareReadsBackFromItsLastPoint)
{
    CQelBrep brep;
    brep.ToBrep(std::vector<CQelAreaCoord3D>{Square(0, 0, 1, 2)}, false);
    ASSERT_EQ(brep.m_Face.size(), 1u);
    ASSERT_EQ(brep.m_Face[0].size(), 1u);
    const CBrepFace& loop = brep.m_Face[0][0];
    EXPECT_EQ(loop, (std::vector<int>{1, 2, 3, 4}));
    // Edge 1 runs p3 -> p0.
    ExpectPoint(brep.m_Vertex[static_cast<size_t>(brep.m_Edge[0].m_Start)], 0, 1, 2);
    ExpectPoint(brep.m_Vertex[static_cast<size_t>(brep.m_Edge[0].m_End)], 0, 0, 2);
    const std::vector<CQelCoord3D> points = brep.LoopPoints(loop);
    ASSERT_EQ(points.size(), 4u);
    ExpectPoint(points[0], 0, 1, 2);
    ExpectPoint(points[1], 0, 0, 2);
    ExpectPoint(points[2], 1, 0, 2);
    ExpectPoint(points[3], 1, 1, 2);
}

TEST(BrepLoop, DegeneratePolygons)
{
    CQelBrep brep;
    // One point: an edge from the vertex to itself, numbered positively.
    // A repeated closing point: a zero-length edge at that vertex.
    // No point: an empty loop in a group of its own.
    brep.ToBrep(std::vector<CQelAreaCoord3D>{Polygon({{4, 4, 1}}, 7),
                                             Polygon({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 0}}), Polygon({})},
                false);
    ASSERT_EQ(brep.m_Face.size(), 3u);
    EXPECT_EQ(brep.m_Face[0][0], (std::vector<int>{1}));
    EXPECT_EQ(brep.m_Edge[0].m_Start, brep.m_Edge[0].m_End);
    EXPECT_EQ(brep.m_Face[0].m_Id, 7);
    EXPECT_EQ(brep.m_Face[1][0].size(), 4u);
    EXPECT_EQ(brep.m_Face[1][0][0], 2); // last -> first: the self-edge
    EXPECT_EQ(brep.m_Edge[1].m_Start, brep.m_Edge[1].m_End);
    ASSERT_EQ(brep.m_Face[2].size(), 1u);
    EXPECT_TRUE(brep.m_Face[2][0].empty());
    EXPECT_EQ(brep.m_Block.size(), 3u);
}

TEST(BrepSolids, SharedEdgesJoinTheFirstSolidTouched)
{
    // A and B apart, C touching both: C joins A's solid, B stays alone.
    const std::vector<CQelAreaCoord3D> polygons{Square(0, 0, 1, 0, 1), Square(2, 0, 1, 0, 2),
                                                Polygon({{1, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}}, 3)};
    CQelBrep brep;
    brep.ToBrep(polygons, false);
    ASSERT_EQ(brep.m_Block.size(), 2u);
    EXPECT_EQ(brep.m_Block[0], (std::vector<int>{0, 2}));
    EXPECT_EQ(brep.m_Block[1], (std::vector<int>{1}));
}

TEST(BrepSolids, NeighbouringSquaresShareOneReversedEdge)
{
    CQelBrep brep;
    brep.ToBrep(std::vector<CQelAreaCoord3D>{Square(0, 0, 1, 0), Square(1, 0, 1, 0)}, false);
    EXPECT_EQ(brep.m_Vertex.size(), 6u);
    EXPECT_EQ(brep.m_Edge.size(), 7u);
    ASSERT_EQ(brep.m_Block.size(), 1u);
    // The shared edge (1,0) -> (1,1) is written forwards by the first
    // square; the second runs it backwards.
    int negative = 0;
    for (int n : brep.m_Face[1][0])
        if (n < 0) ++negative;
    EXPECT_EQ(negative, 1);
    for (const CBrepEdge& e : brep.m_Edge) EXPECT_LE(e.m_Face.size(), 2u);
}

TEST(BrepClosing, SquareAboveGroundBecomesABox)
{
    CQelBrep brep;
    brep.ToBrep(std::vector<CQelAreaCoord3D>{Square(0, 0, 2, 3, 9)}, true);
    EXPECT_EQ(brep.m_Vertex.size(), 8u);
    EXPECT_EQ(brep.m_Edge.size(), 12u);
    ASSERT_EQ(brep.m_Face.size(), 6u);
    EXPECT_EQ(brep.m_Block.size(), 1u);
    for (const CBrepEdge& e : brep.m_Edge) EXPECT_EQ(e.m_Face.size(), 2u);
    EXPECT_EQ(brep.m_Face[0].m_Id, 9);
    for (size_t g = 1; g < 6; ++g) EXPECT_EQ(brep.m_Face[g].m_Id, 0);
    EXPECT_EQ(EulerCharacteristic(brep), 2);
    // Walls face outwards, the bottom downwards.
    const CQelVector3D bottom = brep.m_Face[5].GetVector(brep);
    EXPECT_NEAR(bottom.z, -1.0, 1e-12);
    const CQelVector3D top = brep.m_Face[0].GetVector(brep);
    EXPECT_NEAR(top.z, 1.0, 1e-12);
    for (size_t g = 1; g < 5; ++g) EXPECT_NEAR(brep.m_Face[g].GetVector(brep).z, 0.0, 1e-12);
}

TEST(BrepClosing, SquareOnTheGroundGetsNoWalls)
{
    CQelBrep brep;
    brep.ToBrep(std::vector<CQelAreaCoord3D>{Square(0, 0, 2, 0)}, true);
    EXPECT_EQ(brep.m_Vertex.size(), 4u);
    EXPECT_EQ(brep.m_Edge.size(), 4u);
    EXPECT_EQ(brep.m_Face.size(), 2u);
    EXPECT_EQ(brep.m_Block.size(), 1u);
}

TEST(BrepClosing, WallOfAnEdgeWithOneEndOnTheGround)
{
    // A sloped triangle: its edge from (0,0,2) to (1,0,0) gets A->B, B'->A',
    // A'->A (B equals B').
    CQelBrep brep;
    brep.ToBrep(std::vector<CQelAreaCoord3D>{Polygon({{1, 0, 0}, {0, 1, 0}, {0, 0, 2}})}, true);
    // Loop edges: (0,0,2)->(1,0,0), (1,0,0)->(0,1,0), (0,1,0)->(0,0,2).
    ASSERT_GE(brep.m_Face.size(), 2u);
    const CBrepFace& wall = brep.m_Face[1][0];
    ASSERT_EQ(wall.size(), 3u);
    const std::vector<CQelCoord3D> points = brep.LoopPoints(wall);
    ASSERT_EQ(points.size(), 3u);
    ExpectPoint(points[0], 0, 0, 0); // A
    ExpectPoint(points[1], 1, 0, 0); // B = B'
    ExpectPoint(points[2], 0, 0, 2); // A'
    // The edge between the two ground points gets no wall: two walls and a
    // bottom.
    EXPECT_EQ(brep.m_Face.size(), 4u);
    EXPECT_EQ(brep.m_Block.size(), 1u);
    EXPECT_EQ(EulerCharacteristic(brep), 2);
}

TEST(BrepClosing, EdgeJustAboveTheGroundGetsItselfAsWall)
{
    // Both ends within 2.5e-5 of height 0, one above 0: the foot points are
    // the edge's own vertices.
    CQelBrep brep;
    brep.ToBrep(std::vector<CQelAreaCoord3D>{Polygon({{0, 0, 1e-5}, {1, 0, 0}, {0, 1, 0}})}, true);
    ASSERT_GE(brep.m_Face.size(), 2u);
    const CBrepFace& wall = brep.m_Face[1][0];
    ASSERT_EQ(wall.size(), 2u);
    EXPECT_EQ(wall[0], -wall[1]);
}

TEST(BrepContours, OuterSquareWithAHole)
{
    for (bool holeClockwise : {true, false}) {
        SCOPED_TRACE(holeClockwise);
        CQelAreaCoord3D hole = Square(1, 1, 1, 0);
        if (holeClockwise) hole = Reversed(hole);
        CQelBrep brep;
        brep.ToBrep(std::vector<Contours>{{Square(0, 0, 3, 0), hole}});
        ASSERT_EQ(brep.m_Face.size(), 1u);
        EXPECT_EQ(brep.m_Face[0].size(), 2u);
        EXPECT_EQ(brep.m_Face[0].m_Id, 0);
        EXPECT_EQ(brep.m_Block.size(), 1u);
        const CQelVector3D n = brep.m_Face[0].GetVector(brep);
        EXPECT_NEAR(n.x, 0.0, 1e-12);
        EXPECT_NEAR(n.y, 0.0, 1e-12);
        EXPECT_NEAR(n.z, 1.0, 1e-12);
    }
}

TEST(BrepContours, SharedContourEdgeRecordsTheGroupTwice)
{
    CQelBrep brep;
    brep.ToBrep(std::vector<Contours>{{Square(0, 0, 1, 0), Square(1, 0, 1, 0)}});
    ASSERT_EQ(brep.m_Edge.size(), 7u);
    int twice = 0;
    for (const CBrepEdge& e : brep.m_Edge)
        if (e.m_Face == std::vector<int>{0, 0}) ++twice;
    EXPECT_EQ(twice, 1);
}

TEST(BrepReaders, GroupWithoutLoopsOrWithTwoEdges)
{
    CQelBrep brep;
    brep.ToBrep(std::vector<Contours>{{}, {Polygon({{0, 0, 0}, {1, 0, 0}})}});
    ASSERT_EQ(brep.m_Face.size(), 2u);
    EXPECT_TRUE(brep.m_Face[0].empty());
    for (const CBrepFaceArray2& group : brep.m_Face) {
        const CQelVector3D n = group.GetVector(brep);
        EXPECT_EQ(n.x, 0.0);
        EXPECT_EQ(n.y, 0.0);
        EXPECT_EQ(n.z, 0.0);
    }
    // The empty group touches nothing: a solid of its own.
    EXPECT_EQ(brep.m_Block.size(), 2u);
}

TEST(BrepReaders, ToQelAreaSolidAfterSolid)
{
    CQelBrep brep;
    brep.ToBrep(std::vector<CQelAreaCoord3D>{Square(0, 0, 1, 0, 11), Square(5, 0, 1, 0, 12), Square(1, 0, 1, 0, 13)},
                false);
    ASSERT_EQ(brep.m_Block.size(), 2u);
    const auto all = brep.ToQelArea();
    ASSERT_EQ(all.size(), 3u);
    // Solid 0 holds groups 0 and 2, solid 1 group 1.
    EXPECT_EQ(all[0][0].tag, 11);
    EXPECT_EQ(all[1][0].tag, 13);
    EXPECT_EQ(all[2][0].tag, 12);
    const CQelAreaCoord3D& p = all[2][0];
    ASSERT_EQ(p.size(), 4u);
    ExpectPoint(p[0], 5, 1, 0);
    EXPECT_DOUBLE_EQ(p.m_MinX, 5);
    EXPECT_DOUBLE_EQ(p.m_MaxX, 6);
    EXPECT_NEAR(p.c, 1.0, 1e-12);
    EXPECT_NEAR(p.d, 0.0, 1e-12);

    EXPECT_EQ(brep.ToQelArea(1).size(), 1u);
    EXPECT_TRUE(brep.ToQelArea(2).empty());
    EXPECT_TRUE(brep.ToQelArea(-1).empty());
}

TEST(BrepReaders, IndicesOutsideTheTablesAreSkipped)
{
    CQelBrep brep;
    brep.ToBrep(std::vector<CQelAreaCoord3D>{Square(0, 0, 1, 0, 4)}, false);
    // An edge naming a vertex that does not exist, loop numbers beyond the
    // edge table, and a solid naming a group that does not exist.
    brep.m_Edge.push_back(CBrepEdge(2, 99, 0));
    brep.m_Face[0][0].Add(-5);
    brep.m_Face[0][0].Add(-40);
    brep.m_Face[0][0].Add(0);
    brep.m_Block[0].push_back(17);
    brep.m_Block[0].push_back(-3);
    EXPECT_EQ(brep.LoopPoints(brep.m_Face[0][0]).size(), 4u);
    const auto areas = brep.ToQelArea();
    ASSERT_EQ(areas.size(), 1u);
    EXPECT_EQ(areas[0][0].size(), 4u);
    EXPECT_NEAR(brep.m_Face[0].GetVector(brep).z, 1.0, 1e-12);

    // Gathering skips a group number outside the table.
    CBrepBlockArray solids;
    solids.Add(brep.m_Face, 3);
    EXPECT_TRUE(solids.empty());
}

TEST(BrepLifecycle, CopiesAreDeepAndMovesEmptyTheSource)
{
    CQelBrep brep;
    brep.ToBrep(std::vector<CQelAreaCoord3D>{Square(0, 0, 1, 2)}, true);
    CQelBrep copy(brep);
    copy.m_Vertex.Add({9, 9, 9});
    EXPECT_EQ(copy.m_Vertex.size(), brep.m_Vertex.size() + 1);
    CQelBrep moved(std::move(copy));
    EXPECT_TRUE(copy.m_Vertex.empty()); // NOLINT(bugprone-use-after-move)
    EXPECT_EQ(moved.m_Face.size(), brep.m_Face.size());
    // A new conversion replaces the whole model.
    moved.ToBrep(std::vector<Contours>{});
    EXPECT_TRUE(moved.m_Vertex.empty());
    EXPECT_TRUE(moved.m_Edge.empty());
    EXPECT_TRUE(moved.m_Face.empty());
    EXPECT_TRUE(moved.m_Block.empty());
}

} // namespace
