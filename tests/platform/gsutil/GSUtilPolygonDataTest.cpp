/*
 * Exercises the conversions between library outlines, host element polygons, memos and the
 * geometry library's polygon data, on an emulated host. Polygon data tables are one-based: slot 0
 * of the vertex and arc tables is unused, contourEnds starts with 0, and each contour repeats its
 * first point at its end, so the helpers read vertices 1..nVertices and ends 0..nContours. Most
 * tests build data through one entry, compare it with another entry or convert it onward, and then
 * free the tables they got with FreePolygon2DData or ACAPI_DisposeElemMemoHdls. Allocation
 * failures are injected through the host to check what a failed call leaves behind.
 */
#include "platform/gsutil/GSUtil.hpp"

#include "library/blocks/QelBlockCube.hpp"
#include "library/brep/QelBrep.hpp"
#include "library/core/QelAssert.hpp"
#include "library/geometry/QelArea.hpp"
#include "tests/host/HostTestSupport.hpp"
#include "tests/platform/support/MemoPolygon.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

// π from atan2(0, -1), used for arc sweeps.
const double kPi = std::atan2(0.0, -1.0);

using platformtest::MemoPolygon;

// Copies the points in order into a library outline; the first point is not repeated at the end,
// so kSquare has four points and kTriangleHole three.
CQelAreaCoord2D Outline(const std::vector<CQelCoord2D>& pts)
{
    CQelAreaCoord2D o;
    for (const CQelCoord2D& p : pts) o.push_back(p);
    return o;
}

const CQelAreaCoord2D kSquare = Outline({{0, 0}, {4, 0}, {4, 4}, {0, 4}});
// Its points (1,1), (2,2), (3,1) run clockwise (shoelace sum -2), so it already has the
// orientation of a hole, and its area is 1.
const CQelAreaCoord2D kTriangleHole = Outline({{1, 1}, {2, 2}, {3, 1}});

std::vector<API_Coord> Vertices(const Geometry::Polygon2DData& d)
{
    std::vector<API_Coord> v;
    // Reads the one-based vertex table, skipping the unused slot 0.
    for (Int32 i = 1; i <= d.nVertices; ++i) v.push_back(API_Coord{(*d.vertices)[i].x, (*d.vertices)[i].y});
    return v;
}

std::vector<UInt32> Ends(const Geometry::Polygon2DData& d)
{
    // nContours + 1 entries: the leading 0, then the end index of each contour.
    return std::vector<UInt32>(*d.contourEnds, *d.contourEnds + d.nContours + 1);
}

// The memo's coordinate and contour tables as host handles.
API_ElementMemo MemoHandles(const MemoPolygon& p)
{
    API_ElementMemo memo;
    // Zeroing leaves every handle not allocated below null, the arc table included.
    std::memset(&memo, 0, sizeof memo);
    // Handle sizes follow the memo's vectors as they are, slot 0 included.
    memo.coords = reinterpret_cast<API_Coord**>(
        BMAllocateHandle(static_cast<GSSize>(p.coords.size() * sizeof(API_Coord)), ALLOCATE_CLEAR, 0));
    memo.pends = reinterpret_cast<Int32**>(
        BMAllocateHandle(static_cast<GSSize>(p.pends.size() * sizeof(Int32)), ALLOCATE_CLEAR, 0));
    std::memcpy(*memo.coords, p.coords.data(), p.coords.size() * sizeof(API_Coord));
    std::memcpy(*memo.pends, p.pends.data(), p.pends.size() * sizeof(Int32));
    return memo;
}

// What a failed conversion is checked to leave: no tables and zero counts.
void ExpectEmpty(const Geometry::Polygon2DData& d)
{
    EXPECT_EQ(d.vertices, nullptr);
    EXPECT_EQ(d.contourEnds, nullptr);
    EXPECT_EQ(d.arcs, nullptr);
    EXPECT_EQ(d.nVertices, 0);
    EXPECT_EQ(d.nContours, 0);
}

class CGSUtilPolygonData : public ::testing::Test {
protected:
    host::Host h{hosttest::TestRoot()};

    // The polygon data of a zone of that polygon, through the element.
    Geometry::Polygon2DData DataOf(const MemoPolygon& m)
    {
        Geometry::Polygon2DData d;
        // EXPECT rather than ASSERT, since a fatal assertion cannot leave a function that returns
        // a value; on failure d comes back as the call left it.
        EXPECT_EQ(CGSUtil::GetPolygon(platformtest::AddZone(h, m).header.guid, d), NoError);
        return d;
    }
};

TEST_F(CGSUtilPolygonData, OutlinesGiveOneClosedContourEach)
{
    struct Case {
        const char* name;
        std::vector<CQelAreaCoord2D> outlines;
        std::vector<UInt32> ends;
    };
    // Each outline adds its point count plus one closing point: the square ends at 4 + 1 = 5, the
    // triangle after it at 5 + 4 = 9, a single point at 1 + 1 = 2, and no outline leaves only {0}.
    const Case cases[] = {
        {"no outline", {}, {0}},
        {"square", {kSquare}, {0, 5}},
        {"square and triangle", {kSquare, kTriangleHole}, {0, 5, 9}},
        {"single point", {Outline({{1, 1}})}, {0, 2}},
    };
    for (const Case& c : cases) {
        CQelAreaCoord2DArray list;
        list.assign(c.outlines.begin(), c.outlines.end());
        Geometry::Polygon2DData a, b;
        // The vector entry and the CQelAreaCoord2DArray overload of GetPolygon are run on the same
        // outlines.
        ASSERT_EQ(CGSUtil::ConstructPoly2DDataFromQelArea(c.outlines, a), NoError) << c.name;
        ASSERT_EQ(CGSUtil::GetPolygon(list, b), NoError) << c.name;
        EXPECT_EQ(Ends(a), c.ends) << c.name;
        EXPECT_EQ(a.nVertices, static_cast<Int32>(c.ends.back())) << c.name;
        EXPECT_EQ(a.nArcs, 0) << c.name;
        // The vertex handle holds the last end plus one coordinates because of slot 0; for the
        // square that is 6.
        EXPECT_EQ(BMGetHandleSize(reinterpret_cast<GSConstHandle>(a.vertices)),
                  static_cast<GSSize>((c.ends.back() + 1) * sizeof(Geometry::Coord)))
            << c.name;
        EXPECT_TRUE(a.status & Geometry::Polygon2DData_BoundBoxValid) << c.name;
        EXPECT_TRUE(a.status & Geometry::Polygon2DData_Oriented) << c.name;
        // Both entries build the same data.
        EXPECT_EQ(Ends(b), Ends(a)) << c.name;
        ASSERT_EQ(b.nVertices, a.nVertices) << c.name;
        // Slot 0 is compared too, so both entries must leave it identical.
        EXPECT_EQ(std::memcmp(*a.vertices, *b.vertices, sizeof(Geometry::Coord) * (a.nVertices + 1)), 0) << c.name;
        Geometry::FreePolygon2DData(&a);
        Geometry::FreePolygon2DData(&b);
    }
}

TEST_F(CGSUtilPolygonData, PointsInOrderClosedByTheFirst)
{
    Geometry::Polygon2DData d;
    ASSERT_EQ(CGSUtil::ConstructPoly2DDataFromQelArea(std::vector<CQelAreaCoord2D>{kSquare, kTriangleHole}, d),
              NoError);
    const std::vector<API_Coord> v = Vertices(d);
    // Points keep their given order: the square is already counter-clockwise and the hole already
    // clockwise, so neither is turned.
    const double want[9][2] = {{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}, {1, 1}, {2, 2}, {3, 1}, {1, 1}};
    ASSERT_EQ(v.size(), 9u);
    for (size_t i = 0; i < 9; ++i) {
        EXPECT_EQ(v[i].x, want[i][0]) << i;
        EXPECT_EQ(v[i].y, want[i][1]) << i;
    }
    EXPECT_EQ(d.boundBox.xMax, 4);
    // 16 for the square less 1 for the triangle.
    EXPECT_NEAR(Geometry::GetPolygon2DDataArea(d), 15, 1e-12);
    Geometry::FreePolygon2DData(&d);
}

TEST_F(CGSUtilPolygonData, SingleOutlineFormsGiveOneContour)
{
    const CQelAreaCoord2D triangle = Outline({{0, 0}, {1, 0}, {0, 1}});
    Geometry::Polygon2DData a, b;
    ASSERT_EQ(CGSUtil::ConstructPoly2DDataFromQelArea(triangle, a), NoError);
    ASSERT_EQ(CGSUtil::GetPolygon(triangle, b), NoError);
    // Three points plus the closing one.
    EXPECT_EQ(Ends(a), (std::vector<UInt32>{0, 4}));
    EXPECT_EQ(Ends(b), Ends(a));
    Geometry::FreePolygon2DData(&a);
    Geometry::FreePolygon2DData(&b);
}

TEST_F(CGSUtilPolygonData, OutlinesThatCannotBeBuiltLeaveTheDataEmpty)
{
    Geometry::Polygon2DData d;
    // One empty outline fails the whole list rather than being skipped.
    EXPECT_EQ(CGSUtil::ConstructPoly2DDataFromQelArea(std::vector<CQelAreaCoord2D>{kSquare, CQelAreaCoord2D()}, d),
              APIERR_BADPARS);
    ExpectEmpty(d);
    EXPECT_EQ(CGSUtil::GetPolygon(CQelAreaCoord2D(), d), APIERR_BADPARS);
    ExpectEmpty(d);
    for (int skip : {0, 1}) { // the vertex table, then the contour table
        // skip 0 fails the first allocation, skip 1 lets one through and fails the next; either
        // way nothing allocated is left in d.
        h.failAllocation(skip);
        EXPECT_EQ(CGSUtil::GetPolygon(kSquare, d), APIERR_MEMFULL) << skip;
        ExpectEmpty(d);
    }
}

TEST_F(CGSUtilPolygonData, ElementPolygonAndItsErrors)
{
    MemoPolygon m;
    m.contour({{0, 0}, {0, 2}, {2, 2}, {2, 0}}); // clockwise: the data turns it
    Geometry::Polygon2DData d = DataOf(m);
    EXPECT_EQ(d.nVertices, 5);
    EXPECT_EQ(Ends(d), (std::vector<UInt32>{0, 5}));
    EXPECT_NEAR(Geometry::GetPolygon2DDataArea(d), 4, 1e-12);
    // Vertex 2 is (2,0), which follows (0,0) only once the contour runs counter-clockwise.
    EXPECT_EQ((*d.vertices)[2].x, 2); // counter-clockwise now
    Geometry::FreePolygon2DData(&d);

    API_Element missing;
    std::memset(&missing, 0, sizeof missing);
    // A guid naming no element; the host's own error for it is fetched first so the test can check
    // that GetPolygon passes the same code on.
    missing.header.guid.time_low = 0xDEADBEEF;
    const GSErrCode hostErr = ACAPI_Element_Get(&missing);
    ASSERT_NE(hostErr, NoError);
    EXPECT_EQ(CGSUtil::GetPolygon(missing.header.guid, d), hostErr);
    ExpectEmpty(d);
}

// Element polygon -> polygon data -> memo of a new element: every contour
// comes back with its points and arcs.
TEST_F(CGSUtilPolygonData, MemoRoundTripKeepsHolesAndArcs)
{
    MemoPolygon m;
    // Arcs are given per contour as begin index, end index and signed sweep, as in API_PolyArc.
    m.contour({{0, 0}, {6, 0}, {6, 6}, {0, 6}}, {{2, 3, kPi / 2}})
        .contour({{1, 1}, {1, 2}, {2, 2}, {2, 1}}, {{3, 4, -kPi}});
    const API_Element zone = platformtest::AddZone(h, m);
    Geometry::Polygon2DData d;
    ASSERT_EQ(CGSUtil::GetPolygon(zone.header.guid, d), NoError);
    ASSERT_EQ(d.nArcs, 2);

    API_Polygon poly;
    API_ElementMemo memo;
    ASSERT_EQ(CGSUtil::ConvertPoly2DDataToAPIPolygon(d, poly, memo), NoError);
    // Two contours of four points plus a closing point each: 10 coordinates.
    EXPECT_EQ(poly.nCoords, 10);
    EXPECT_EQ(poly.nSubPolys, 2);
    EXPECT_EQ(poly.nArcs, 2);
    ASSERT_NE(memo.parcs, nullptr);
    EXPECT_EQ(BMGetHandleSize(reinterpret_cast<GSConstHandle>(memo.parcs)),
              static_cast<GSSize>(2 * sizeof(API_PolyArc)));
    for (int a = 0; a < 2; ++a) {
        // The memo's arc table is zero-based while the data's starts at slot 1.
        EXPECT_EQ((*memo.parcs)[a].begIndex, (*d.arcs)[a + 1].begIndex);
        EXPECT_EQ((*memo.parcs)[a].endIndex, (*d.arcs)[a + 1].endIndex);
        EXPECT_EQ((*memo.parcs)[a].arcAngle, (*d.arcs)[a + 1].arcAngle);
    }
    // 11 is 10 coordinates plus slot 0: the memo coordinate table has the same layout as the
    // vertex table.
    EXPECT_EQ(std::memcmp(*memo.coords, *d.vertices, sizeof(API_Coord) * 11), 0);

    // The zone's own contours, read through the same library path, are what each memo contour must
    // reproduce point for point, centre points and their kinds included.
    const std::vector<CQelCoord3DCrsPntArray> original = CGSUtil::ZoneToQelArea2(zone, true);
    ASSERT_EQ(original.size(), 2u);
    for (int k = 0; k < 2; ++k) {
        const CQelCoord3DCrsPntArray back =
            CGSUtil::MemoToQelArea2(*memo.coords, *memo.pends, *memo.parcs, poly.nArcs, k);
        ASSERT_EQ(back.size(), original[k].size()) << k;
        for (size_t i = 0; i < back.size(); ++i) {
            EXPECT_NEAR(back[i].m_x, original[k][i].m_x, 1e-12) << k << ":" << i;
            EXPECT_NEAR(back[i].m_y, original[k][i].m_y, 1e-12) << k << ":" << i;
            EXPECT_EQ(back[i].m_CrsType, original[k][i].m_CrsType) << k << ":" << i;
        }
    }
    ACAPI_DisposeElemMemoHdls(&memo);
    Geometry::FreePolygon2DData(&d);
}

// Library outlines -> polygon data -> host polygon -> block and contours:
// the outer points and the hole come back.
TEST_F(CGSUtilPolygonData, OutlineRoundTripThroughTheHostPolygon)
{
    CQelAreaCoord2DArray list;
    list.push_back(kSquare);
    list.push_back(kTriangleHole);
    Geometry::Polygon2DData d;
    ASSERT_EQ(CGSUtil::GetPolygon(list, d), NoError);
    API_Polygon poly;
    API_ElementMemo memo;
    ASSERT_EQ(CGSUtil::ConvertPoly2DDataToAPIPolygon(d, poly, memo), NoError);
    // With no arcs no arc handle is made.
    EXPECT_EQ(memo.parcs, nullptr);
    EXPECT_EQ(poly.nArcs, 0);

    const CQelBlockCube block = CGSUtil::Poly2QelBlock(poly, memo);
    // Only the first contour becomes the block, and its closing repeat is dropped: four points.
    ASSERT_EQ(block.m_Coord.size(), kSquare.size());
    for (size_t i = 0; i < kSquare.size(); ++i) {
        EXPECT_EQ(block.m_Coord[i].m_x, kSquare[i].m_x);
        EXPECT_EQ(block.m_Coord[i].m_y, kSquare[i].m_y);
        EXPECT_EQ(block.m_Coord[i].m_z, 0);
    }
    // MemoToQelArea2 keeps the closing point, hence the extra one; the hole is already clockwise,
    // so its points come back in the given order.
    const CQelCoord3DCrsPntArray hole = CGSUtil::MemoToQelArea2(*memo.coords, *memo.pends, nullptr, 0, 1);
    ASSERT_EQ(hole.size(), kTriangleHole.size() + 1);
    for (size_t i = 0; i < kTriangleHole.size(); ++i) {
        EXPECT_EQ(hole[i].m_x, kTriangleHole[i].m_x);
        EXPECT_EQ(hole[i].m_y, kTriangleHole[i].m_y);
    }
    ACAPI_DisposeElemMemoHdls(&memo);
    Geometry::FreePolygon2DData(&d);
}

TEST_F(CGSUtilPolygonData, BrokenDataGivesNoHostPolygon)
{
    Geometry::Polygon2DData d;
    ASSERT_EQ(CGSUtil::GetPolygon(kSquare, d), NoError);
    API_Polygon poly;
    API_ElementMemo memo;

    d.nArcs = 2; // but no arc table
    EXPECT_EQ(CGSUtil::ConvertPoly2DDataToAPIPolygon(d, poly, memo), APIERR_BADPARS);
    // A rejected call still clears its outputs.
    EXPECT_EQ(memo.coords, nullptr);
    EXPECT_EQ(poly.nCoords, 0);
    d.nArcs = 0;
    // The vertex table holds 5 vertices, so 9 reads past it.
    d.nVertices = 9; // beyond the vertex table
    EXPECT_EQ(CGSUtil::ConvertPoly2DDataToAPIPolygon(d, poly, memo), APIERR_BADPARS);
    // Put back so the next call can fail only through allocation.
    d.nVertices = 5;

    // The coordinate table is had, the contour table not: the caller frees.
    h.failAllocation(1);
    EXPECT_EQ(CGSUtil::ConvertPoly2DDataToAPIPolygon(d, poly, memo), APIERR_MEMFULL);
    EXPECT_NE(memo.coords, nullptr);
    EXPECT_EQ(memo.pends, nullptr);
    ACAPI_DisposeElemMemoHdls(&memo);
    Geometry::FreePolygon2DData(&d);
}

TEST_F(CGSUtilPolygonData, BoundaryRepresentationOfOneFaceWithItsHole)
{
    Geometry::Polygon2DData d;
    ASSERT_EQ(CGSUtil::ConstructPoly2DDataFromQelArea(std::vector<CQelAreaCoord2D>{kSquare, kTriangleHole}, d),
              NoError);
    CQelBrep brep;
    // 3.5 is the height given to every vertex of the result.
    EXPECT_EQ(CGSUtil::ConvertPoly2DDataToQelBrep(d, 3.5, brep), NoError);
    ASSERT_EQ(brep.m_Face.size(), 1u);
    ASSERT_EQ(brep.m_Face[0].size(), 2u);
    EXPECT_EQ(brep.m_Face[0][0].size(), 4u); // the closing vertex adds no edge
    EXPECT_EQ(brep.m_Face[0][1].size(), 3u);
    // 4 + 3 distinct points: the closing repeats of both contours make no new vertex.
    EXPECT_EQ(brep.m_Vertex.size(), 7u);
    for (const CQelCoord3D& v : brep.m_Vertex) EXPECT_EQ(v.m_z, 3.5);
    for (const CBrepEdge& e : brep.m_Edge) EXPECT_NE(e.m_Start, e.m_End);
    EXPECT_EQ(brep.m_Block.size(), 1u);
    const std::vector<CQelCoord3D> outer = brep.LoopPoints(brep.m_Face[0][0]);
    ASSERT_EQ(outer.size(), 4u);
    // The first edge runs from the last point to the first.
    EXPECT_EQ(outer[0].m_y, 4);
    EXPECT_EQ(outer[1].m_y, 0);
    Geometry::FreePolygon2DData(&d);

    // No contours, and contour ends beyond the vertex table: nothing.
    Geometry::Polygon2DData empty;
    ASSERT_EQ(CGSUtil::ConstructPoly2DDataFromQelArea(std::vector<CQelAreaCoord2D>{}, empty), NoError);
    // brep still holds the previous result here; that it is empty afterwards shows the conversion
    // clears its output first.
    EXPECT_EQ(CGSUtil::ConvertPoly2DDataToQelBrep(empty, 0, brep), NoError);
    EXPECT_TRUE(brep.m_Face.empty());
    EXPECT_TRUE(brep.m_Vertex.empty());
    Geometry::FreePolygon2DData(&empty);

    ASSERT_EQ(CGSUtil::GetPolygon(kSquare, d), NoError);
    (*d.contourEnds)[1] = 40;
    EXPECT_EQ(CGSUtil::ConvertPoly2DDataToQelBrep(d, 0, brep), NoError);
    EXPECT_TRUE(brep.m_Face.empty());
    Geometry::FreePolygon2DData(&d);
}

TEST(CGSUtilBlock, FirstContourOnly)
{
    struct Case {
        const char* name;
        MemoPolygon polygon;
        Int32 contours; // as the API polygon counts them
        size_t points;
    };
    // The outer and hole case keeps the outer square's four points; the repeated (3,0) is dropped,
    // leaving three; a contour count with no contour table gives nothing.
    const Case cases[] = {
        {"no contour", MemoPolygon(), 0, 0},
        {"outer and hole", MemoPolygon().contour({{0, 0}, {3, 0}, {3, 3}, {0, 3}}).contour({{1, 1}, {1, 2}, {2, 2}}),
         2, 4},
        {"repeated point", MemoPolygon().contour({{0, 0}, {3, 0}, {3, 0}, {3, 3}}), 1, 3},
        {"count without a contour table", MemoPolygon(), 1, 0},
    };
    for (Case c : cases) {
        API_ElementMemo memo = MemoHandles(c.polygon);
        // nCoords is the vector size less one because the memo tables keep slot 0; nArcs is 0.
        API_Polygon poly{static_cast<Int32>(c.polygon.coords.size()) - 1, c.contours, 0};
        const CQelBlockCube block = CGSUtil::Poly2QelBlock(poly, memo);
        EXPECT_EQ(block.m_Coord.size(), c.points) << c.name;
        if (c.points > 0) {
            EXPECT_EQ(block.m_Coord.front().m_x, 0) << c.name;
            // The last point has y 3 in both non-empty cases: (0,3) and (3,3).
            EXPECT_EQ(block.m_Coord.back().m_y, 3) << c.name;
        }
        ACAPI_DisposeElemMemoHdls(&memo);
    }
}

TEST(CGSUtilBlock, ContourLeavingTheCoordinatesGivesNoOutline)
{
    MemoPolygon m;
    m.contour({{0, 0}, {3, 0}, {3, 3}});
    // The single contour's end now points past the four coordinate slots.
    m.pends[1] = 40;
    API_ElementMemo memo = MemoHandles(m);
    const CQelBlockCube block = CGSUtil::Poly2QelBlock(API_Polygon{4, 1, 0}, memo);
    // The block is checked after the memo is gone, so it holds its own copy of the points.
    ACAPI_DisposeElemMemoHdls(&memo);
    EXPECT_TRUE(block.m_Coord.empty());
}

TEST(CGSUtilArcAngle, SignedSweepPositiveClockwise)
{
    struct Case {
        CQelCoord2D start, end, centre;
        double angle;
    };
    // Counter-clockwise sweeps come out negative: (1,0) to (0,1) about the origin is a
    // counter-clockwise quarter turn, giving -π/2; a half turn gives -π, not +π; coincident ends
    // and a start on the centre both give 0.
    const Case cases[] = {
        {{1, 0}, {0, 1}, {0, 0}, -kPi / 2},
        {{1, 0}, {0, -1}, {0, 0}, kPi / 2},
        {{1, 0}, {-1, 0}, {0, 0}, -kPi},
        {{3, 0}, {2, 1}, {2, 0}, -kPi / 2},    // about another centre
        {{5, 0}, {0, 0.1}, {0, 0}, -kPi / 2},  // the lengths do not matter
        {{1, 1}, {1, 1}, {0, 0}, 0},
        {{0, 0}, {1, 0}, {0, 0}, 0},           // a start on the centre
    };
    for (const Case& c : cases) {
        const double a = CGSUtil::GetArcAngle(c.start, c.end, c.centre);
        EXPECT_NEAR(a, c.angle, 1e-12) << c.start.m_x << "," << c.start.m_y << " -> " << c.end.m_x << ","
                                       << c.end.m_y;
    }
}

TEST(CGSUtilHotlink, OnlyElementsOfAHotlinkedModule)
{
    host::Host h{hosttest::TestRoot()};
    const API_Guid plain = h.project().addLine(0, {0, 0}, {1, 0});
    const API_Guid linked = h.project().addLine(0, {0, 1}, {1, 1});
    // The linked line's hotlinkGuid is set to the plain line's guid, which is enough for it to
    // count.
    h.project().element(linked)->elem.header.hotlinkGuid = plain;
    EXPECT_FALSE(CGSUtil::IsHotlinkElement(plain));
    EXPECT_TRUE(CGSUtil::IsHotlinkElement(linked));
    API_Guid missing = plain;
    // Flipping bits gives a guid with no element, which reads as not hotlinked rather than
    // failing.
    missing.time_low ^= 0xFFFF;
    EXPECT_FALSE(CGSUtil::IsHotlinkElement(missing));
}

} // namespace
