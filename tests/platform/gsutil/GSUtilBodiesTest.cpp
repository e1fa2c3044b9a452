// The host's 3D bodies read into contour lists and boundary
// representations, the temporary slab, the cut above a height and the
// curtain-wall measures.

#include "platform/gsutil/GSUtil.hpp"

#include "host/emulator/project/Model3D.hpp"
#include "library/brep/QelBrep.hpp"
#include "library/geometry/QelAreaCoord3D.hpp"
#include "support/ProjectFixture.hpp"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

namespace {

using platformtest::ProjectFixture;

// One triangle (0,0,0), (1,0,0), (0,1,0) whose second edge runs from the
// third vertex to the second and is used reversed.
host::ModelBody Triangle()
{
    host::ModelBody b;
    b.body.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    // Edges hold 1-based vertex numbers as start and end pairs.
    b.body.edges = {{1, 2}, {3, 2}, {3, 1}};
    host::StoredBodyPolygon p;
    // A negative entry uses that edge reversed: the loop goes 1→2 on edge 1, 2→3 on edge 2 read
    // backwards because it is stored 3→2, and 3→1 on edge 3. The points therefore come out as
    // (0,0,0), (1,0,0), (0,1,0).
    p.edges = {1, -2, 3};
    b.body.polygons = {p};
    return b;
}

// Sums signed tetrahedron volumes from the origin, p0·(pk×pk+1)/6, over a fan of triangles from
// each loop's first point. For a closed surface whose loops all face outward, this is the enclosed
// volume; the 4 × 3 × 10 box gives 120. Each loop of each face group counts with its own
// orientation.
double Volume(const CQelBrep& brep)
{
    double v = 0;
    for (const CBrepFaceArray2& group : brep.m_Face)
        for (const CBrepFace& loop : group) {
            const std::vector<CQelCoord3D> p = brep.LoopPoints(loop);
            // Loops with fewer than three points add nothing, since k + 1 < size never holds.
            for (std::size_t k = 1; k + 1 < p.size(); ++k)
                v += (p[0].m_x * (p[k].m_y * p[k + 1].m_z - p[k].m_z * p[k + 1].m_y) -
                      p[0].m_y * (p[k].m_x * p[k + 1].m_z - p[k].m_z * p[k + 1].m_x) +
                      p[0].m_z * (p[k].m_x * p[k + 1].m_y - p[k].m_y * p[k + 1].m_x)) /
                     6.0;
        }
    return v;
}

// Calls the brep closed when each edge borders exactly two faces.
bool Closed(const CQelBrep& brep)
{
    for (const CBrepEdge& e : brep.m_Edge)
        if (e.m_Face.size() != 2) return false;
    // An empty edge list counts as not closed, so a cut that produced nothing cannot pass a
    // closedness check.
    return !brep.m_Edge.empty();
}

class GSUtilBodies : public ProjectFixture {
protected:
    // top becomes the slab's level and the body runs thickness below it, so top 10 with thickness
    // 10 spans z 0 to 10, as the box member shows. The first contour is the outline and any
    // further ones are holes, as the ring test uses them.
    API_Guid slab(const std::vector<std::vector<API_Coord>>& contours, double top, double thickness, short layer = 1)
    {
        API_Element e = project().defaults(API_SlabID);
        e.header.layer = layer;
        e.slab.level = top;
        e.slab.thickness = thickness;
        return project().addElement(e, host::closedContours(contours));
    }

    // The small slab only supplies an element. Its 3D model is then replaced, so the readers see
    // exactly the given bodies and none of the slab's own faces.
    API_Guid modelled(const host::Model3D& model)
    {
        API_Guid g = slab({{{0, 0}, {1, 0}, {1, 1}}}, 1, 1);
        project().setModel(g, std::make_shared<const host::Model3D>(model));
        return g;
    }

    // Only the guid is set, and the readers under test need nothing else from the header.
    static API_Elem_Head head(const API_Guid& g)
    {
        API_Elem_Head hd{};
        hd.guid = g;
        return hd;
    }

    std::size_t slabCount() { return project().elements(API_SlabID).size(); }

    // Reads a body, making it the one the other components count within.
    static API_Component3D readBody(Int32 index)
    {
        API_Component3D body{};
        body.header.typeID = API_3DBody;
        body.header.index = index;
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a helper that
        // returns a value.
        EXPECT_EQ(ACAPI_3D_GetComponent(&body), NoError);
        return body;
    }

    static API_ElemInfo3D info(const API_Guid& g)
    {
        API_ElemInfo3D i{};
        EXPECT_EQ(ACAPI_Element_Get3DInfo(head(g), &i), NoError);
        return i;
    }

    // Built for each test along with the fixture, so every test starts with this one slab and
    // slabCount() counts from 1.
    API_Guid box = slab({{{0, 0}, {4, 0}, {4, 3}, {0, 3}}}, 10, 10);  // 4 x 3 x 10 m from 0 to 10
};

TEST_F(GSUtilBodies, AHoleGivesASecondContourAndEveryPolygonIsListed)
{
    // A 4 × 4 outline at top 1 with thickness 1 and a 1 × 1 hole; the outline and the hole each
    // give four sides.
    API_Guid ring = slab({{{0, 0}, {4, 0}, {4, 4}, {0, 4}}, {{1, 1}, {1, 2}, {2, 2}, {2, 1}}}, 1, 1);
    CQelAreaCoord3DArrayArray polygons;
    ASSERT_EQ(CGSUtil::GetAreaFromBlock(head(ring), polygons), NoError);
    ASSERT_EQ(polygons.size(), 10u);  // top, 4 outer and 4 inner sides, bottom
    // The top (index 0) and the bottom (index 9) are the faces with two contours, the outline and
    // the hole, of four points each.
    for (std::size_t k : {0u, 9u}) {
        ASSERT_EQ(polygons[k].size(), 2u);
        EXPECT_EQ(polygons[k][0].size(), 4u);
        EXPECT_EQ(polygons[k][1].size(), 4u);
    }
    // The hole's first point sits at the slab's top, z = 1.
    EXPECT_TRUE(polygons[0][1][0] == CQelCoord3D(1, 1, 1));
    // A side face has one contour of four points.
    EXPECT_EQ(polygons[8].size(), 1u);
    EXPECT_EQ(polygons[8][0].size(), 4u);
    // Only the points are filled.
    EXPECT_EQ(polygons[0][0].a, 0.0);
    EXPECT_EQ(polygons[0][0].c, 0.0);
}

TEST_F(GSUtilBodies, AReversedEdgeStartsAtItsSecondVertexAndTheMatrixIsApplied)
{
    host::ModelBody moved = Triangle();
    // Entries 3, 7 and 11 carry the translation and move the second triangle by (1, 2, 3). The
    // expected points below add b times that offset.
    moved.tranmat[3] = 1;
    moved.tranmat[7] = 2;
    moved.tranmat[11] = 3;
    API_Guid g = modelled({Triangle(), moved});

    CQelAreaCoord3DArrayArray polygons;
    // Cleared so that only this read's log entries are counted.
    h.clearDebugLog();
    ASSERT_EQ(CGSUtil::GetAreaFromBlock(head(g), polygons), NoError);
    ASSERT_EQ(polygons.size(), 2u);
    const CQelCoord3D expected[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    for (std::size_t b = 0; b < 2; ++b) {
        ASSERT_EQ(polygons[b].size(), 1u);
        ASSERT_EQ(polygons[b][0].size(), 3u);
        for (std::size_t k = 0; k < 3; ++k) {
            const CQelCoord3D want(expected[k].m_x + b, expected[k].m_y + 2.0 * b, expected[k].m_z + 3.0 * b);
            EXPECT_TRUE(polygons[b][0][k] == want) << b << " " << k;
        }
    }
    // Three entries per body. Entry 5 carries (1, 3, 3), which is the third triangle point (0, 1,
    // 0) moved by (1, 2, 3), so the log holds transformed points.
    ASSERT_EQ(h.debugLog().size(), 6u);
    EXPECT_EQ(h.debugLog()[1], " 1/ 1  2/ 3 (     1.000      0.000      0.000\n");
    EXPECT_EQ(h.debugLog()[5], " 1/ 1  3/ 3 (     1.000      3.000      3.000\n");

    // The start vertex of each polygon edge of the body read last.
    readBody(info(g).firstBody);
    // Edge 2 starts at vertex 2 although it is stored 3→2, because the polygon uses it reversed.
    for (const auto& [edge, vertex] : {std::pair{1, 1}, std::pair{2, 2}, std::pair{3, 3}}) {
        int v = 0;
        EXPECT_EQ(CGSUtil::GetVertexIndex(edge, &v), NoError);
        EXPECT_EQ(v, vertex) << edge;
    }
    // The preset 7 shows that an edge number past the triangle's three leaves the output
    // untouched.
    int v = 7;
    EXPECT_EQ(CGSUtil::GetVertexIndex(4, &v), APIERR_BADINDEX);
    EXPECT_EQ(v, 7);
}

TEST_F(GSUtilBodies, TwoBodiesGiveTwoBoundaryRepresentations)
{
    host::ModelBody second = Triangle();
    second.tranmat[11] = 5;
    API_Guid g = modelled({Triangle(), second});
    // Starts with one element to show that ToQelBrep appends: one brep per body gives 3 in all.
    std::vector<CQelBrep> breps(1);
    ASSERT_EQ(CGSUtil::ToQelBrep(head(g), breps), NoError);
    ASSERT_EQ(breps.size(), 3u);
    ASSERT_EQ(breps[2].m_Vertex.size(), 3u);
    // The second body's z translation of 5 reaches its vertices.
    EXPECT_EQ(breps[2].m_Vertex[0].m_z, 5.0);
    EXPECT_EQ(breps[2].m_Face.size(), 1u);

    std::vector<CQelBrep> one;
    // GetOneBlock converts only the body passed to it, here the last one.
    CGSUtil::GetOneBlock(readBody(info(g).lastBody), one);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].m_Vertex.size(), 3u);

    std::vector<CQelBrep> none;
    API_Guid line = project().addLine(0, {0, 0}, {1, 0});
    // A line has no 3D, so the error comes back and nothing is appended.
    EXPECT_EQ(CGSUtil::ToQelBrep(head(line), none), APIERR_NO3D);
    EXPECT_TRUE(none.empty());
}

TEST_F(GSUtilBodies, IndicesOutsideTheBodyAreErrorsOfTheReading)
{
    struct Case {
        const char* name;
        host::StoredBodyEdge edge;  // the triangle's third edge
        Int32 polyEdge;             // its use in the polygon
    };
    // Each case breaks one index: vertex 9 past the triangle's three, vertex 0 below the 1-based
    // range, and polygon edge 7 past the three edges.
    for (const Case& c : {Case{"vertex", {3, 9}, -3}, Case{"vertex 0", {0, 1}, 3}, Case{"edge", {3, 1}, 7}}) {
        host::ModelBody b = Triangle();
        b.body.edges[2] = c.edge;
        b.body.polygons[0].edges[2] = c.polyEdge;
        API_Guid g = modelled({b, Triangle()});
        CQelAreaCoord3DArrayArray polygons;
        // The bad index is met on the third polygon edge, after two points have been read.
        EXPECT_EQ(CGSUtil::GetAreaFromBlock(head(g), polygons), APIERR_BADINDEX) << c.name;
        // The polygon read so far is kept; the second body is not read.
        ASSERT_EQ(polygons.size(), 1u) << c.name;
        ASSERT_EQ(polygons[0].size(), 1u) << c.name;
        EXPECT_EQ(polygons[0][0].size(), 2u) << c.name;
        std::vector<CQelBrep> breps;
        // ToQelBrep reports no error on the same bodies and still yields one brep for each.
        EXPECT_EQ(CGSUtil::ToQelBrep(head(g), breps), NoError) << c.name;
        EXPECT_EQ(breps.size(), 2u) << c.name;
    }
}

TEST_F(GSUtilBodies, AVertexTableWithoutMemoryStopsTheReading)
{
    CQelAreaCoord3DArrayArray polygons;
    // failAllocation(n) lets n allocations succeed and fails the next one; 0 fails the very first.
    h.failAllocation(0);
    EXPECT_EQ(CGSUtil::GetAreaFromBlock(head(box), polygons), APIERR_MEMFULL);
    EXPECT_TRUE(polygons.empty());

    std::vector<CQelBrep> breps;
    h.failAllocation(0);
    EXPECT_EQ(CGSUtil::ToQelBrep(head(box), breps), APIERR_MEMFULL);
    EXPECT_TRUE(breps.empty());

    const API_Component3D body = readBody(info(box).firstBody);
    h.failAllocation(0);
    CGSUtil::GetOneBlock(body, breps);
    // GetOneBlock returns nothing, so the failure shows only as no brep being added.
    EXPECT_TRUE(breps.empty());
    // The second call succeeds with no reset in between, so the first call used up the armed
    // failure.
    CGSUtil::GetOneBlock(body, breps);
    EXPECT_EQ(breps.size(), 1u);
}

TEST_F(GSUtilBodies, CreateSlabStandsOnItsStoryWithItsTopAtTheHeight)
{
    project().addStory(1, 2.5, GS::UniString("2F"));
    ASSERT_TRUE(project().setCurrentStory(1));

    API_Guid guid{};
    // The box gives x and y; the top is 3 and the bottom 2, whatever the box's z of 7 to 9. The
    // level is kept relative to story 1 at 2.5, so 3 − 2.5 = 0.5, and the thickness is 3 − 2 = 1.
    // The 5 becomes the building material.
    ASSERT_EQ(CGSUtil::CreateSlab(API_Box3D{0, 0, 7, 4, 3, 9}, 3, 2, 5, guid), NoError);
    const host::StoredElement* s = project().element(guid);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->elem.header.floorInd, 1);
    EXPECT_DOUBLE_EQ(s->elem.slab.thickness, 1.0);
    EXPECT_DOUBLE_EQ(s->elem.slab.level, 0.5);
    EXPECT_EQ(s->elem.slab.buildingMaterial, 5);
    // Slot 0 is unused, and the four corners are followed by a repeat of the first, so pends ends
    // at 5.
    ASSERT_EQ(s->memo.coords.size(), 6u);
    EXPECT_EQ(s->memo.pends, (std::vector<Int32>{0, 5}));
    API_Box3D bounds{};
    ASSERT_EQ(ACAPI_Database(APIDb_CalcBoundsID, &guid, &bounds), NoError);
    EXPECT_DOUBLE_EQ(bounds.xMin, 0.0);
    EXPECT_DOUBLE_EQ(bounds.yMin, 0.0);
    EXPECT_DOUBLE_EQ(bounds.xMax, 4.0);
    EXPECT_DOUBLE_EQ(bounds.yMax, 3.0);
    // Bounds are absolute: the story's 2.5 plus 0.5 gives the top 3, and the thickness of 1 below
    // it gives 2.
    EXPECT_DOUBLE_EQ(bounds.zMin, 2.0);
    EXPECT_DOUBLE_EQ(bounds.zMax, 3.0);
}

TEST_F(GSUtilBodies, CreateSlabWithoutMemoryMakesNothing)
{
    // Fails the first, second and third allocation in turn. Each must leave no slab and the passed
    // guid unchanged.
    for (int skip = 0; skip < 3; ++skip) {
        const std::size_t before = slabCount();
        API_Guid guid = APIGuidFromString("12345678-0000-4000-8000-000000000009");
        const API_Guid kept = guid;
        h.failAllocation(skip);
        EXPECT_EQ(CGSUtil::CreateSlab(API_Box3D{0, 0, 0, 1, 1, 1}, 1, 0, 1, guid), APIERR_MEMFULL) << skip;
        // Turns the failure off before checking, so the checks themselves allocate freely.
        h.failAllocation(-1);
        EXPECT_TRUE(guid == kept) << skip;
        EXPECT_EQ(slabCount(), before) << skip;
    }
}

TEST_F(GSUtilBodies, CutZKeepsThePartAboveTheHeight)
{
    struct Case {
        double z;
        double volume;
        double zMin;
    };
    // Cutting the 4 × 3 × 10 box at 4 keeps 4 to 10, so 4 × 3 × 6 = 72. At or below its bottom of
    // 0, the whole 120 is kept.
    for (const Case& c : {Case{4, 72, 4}, Case{-5, 120, 0}, Case{0, 120, 0}}) {
        std::vector<CQelBrep> breps;
        ASSERT_EQ(CGSUtil::CutZ(box, c.z, 1, breps), NoError) << c.z;
        ASSERT_EQ(breps.size(), 1u) << c.z;
        EXPECT_EQ(breps[0].m_Block.size(), 1u) << c.z;
        EXPECT_TRUE(Closed(breps[0])) << c.z;
        EXPECT_NEAR(Volume(breps[0]), c.volume, 1e-9) << c.z;
        double zMin = 1e9, zMax = -1e9;
        for (const CQelCoord3D& p : breps[0].m_Vertex) {
            zMin = std::min(zMin, p.m_z);
            zMax = std::max(zMax, p.m_z);
        }
        EXPECT_DOUBLE_EQ(zMin, c.zMin) << c.z;
        EXPECT_DOUBLE_EQ(zMax, 10.0) << c.z;
        // Only the box remains and no solid link is left, so the cut removes what it created.
        EXPECT_EQ(slabCount(), 1u) << c.z;
        EXPECT_TRUE(project().solidLinks().empty()) << c.z;
    }
    // At or above the top of 10 nothing is left. Breps may still be returned, but they have no
    // faces.
    for (double z : {10.0, 12.0}) {
        std::vector<CQelBrep> breps;
        EXPECT_EQ(CGSUtil::CutZ(box, z, 1, breps), NoError);
        std::size_t faces = 0;
        for (const CQelBrep& b : breps) faces += b.m_Face.size();
        EXPECT_EQ(faces, 0u) << z;
        EXPECT_EQ(slabCount(), 1u) << z;
    }
}

TEST_F(GSUtilBodies, CutZReturnsItsFirstErrorAndNeverLeavesItsSlab)
{
    // A target the member cannot change: the link fails, the slab goes.
    const short locked = layer("locked", APILay_Locked);
    API_Guid target = slab({{{0, 0}, {1, 0}, {1, 1}, {0, 1}}}, 1, 1, locked);
    std::vector<CQelBrep> breps;
    EXPECT_EQ(CGSUtil::CutZ(target, 0.5, 1, breps), APIERR_LOCKEDLAY);
    EXPECT_TRUE(breps.empty());
    // The box and the target remain; the cut's own slab is gone.
    EXPECT_EQ(slabCount(), 2u);

    // No slab: that error, nothing read.
    h.failAllocation(0);
    EXPECT_EQ(CGSUtil::CutZ(box, 4, 1, breps), APIERR_MEMFULL);
    h.failAllocation(-1);
    EXPECT_TRUE(breps.empty());
    EXPECT_EQ(slabCount(), 2u);

    // A guid that names no element gives a bad index and creates nothing.
    EXPECT_EQ(CGSUtil::CutZ(APIGuidFromString("12345678-0000-4000-8000-000000000009"), 4, 1, breps),
              APIERR_BADINDEX);
    EXPECT_EQ(slabCount(), 2u);
}

TEST_F(GSUtilBodies, ElementsTheStandInCannotModelOrWithout3DAreRefusedNeverCutToNothing)
{
    // A mesh with a hole whose top is not flat.
    API_Element e = project().defaults(API_MeshID);
    host::StoredMemo m = host::closedContours({{{0, 0}, {4, 0}, {4, 4}, {0, 4}}, {{1, 1}, {1, 3}, {3, 3}, {3, 1}}});
    // Heights for the memo points. They are not all equal, which gives the mesh an uneven top.
    m.meshPolyZ = {0, 1, 1, 2, 2, 1, 1, 1, 1, 1, 1, 1};
    const API_Guid holed = project().addElement(e, m);
    const API_Guid line = project().addLine(0, {0, 0}, {1, 0});
    const API_Guid zone = project().addZone(0, {{0, 0}, {2, 0}, {2, 2}, {0, 2}}, "Z");
    struct Case {
        const char* name;
        API_Guid guid;
        GSErrCode info;   // of Get3DInfo
        GSErrCode bounds; // of the 3D box
        GSErrCode cut;    // of the cut and of a link with the element as target
    };
    const Case cases[] = {
        {"holed mesh", holed, APIERR_NOTSUPPORTED, APIERR_NOTSUPPORTED, APIERR_NOTSUPPORTED},
        {"line", line, APIERR_NO3D, NoError, APIERR_NO3D},
        {"zone", zone, APIERR_NO3D, NoError, APIERR_NO3D},
    };
    for (const Case& c : cases) {
        API_ElemInfo3D i{};
        EXPECT_EQ(ACAPI_Element_Get3DInfo(head(c.guid), &i), c.info) << c.name;
        API_Box3D b{};
        API_Guid g = c.guid;
        EXPECT_EQ(ACAPI_Database(APIDb_CalcBoundsID, &g, &b), c.bounds) << c.name;
        std::vector<CQelBrep> breps;
        EXPECT_EQ(CGSUtil::CutZ(c.guid, 0.5, 1, breps), c.cut) << c.name;
        EXPECT_TRUE(breps.empty()) << c.name;
        // Creating a link fails with the same code as the cut, and neither leaves a link or an
        // extra slab behind.
        EXPECT_EQ(ACAPI_Element_SolidLink_Create(c.guid, box, APISolid_Subtract, 1), c.cut) << c.name;
        EXPECT_TRUE(project().solidLinks().empty()) << c.name;
        EXPECT_EQ(slabCount(), 1u) << c.name;
    }
    // Nor can it be an operator.
    EXPECT_EQ(ACAPI_Element_SolidLink_Create(box, holed, APISolid_Subtract, 1), APIERR_NOTSUPPORTED);
}

// Every vertex of the element's boundary representations, as the bridge
// reads them.
std::vector<CQelCoord3D> BrepVertices(const API_Guid& g)
{
    API_Elem_Head hd{};
    hd.guid = g;
    std::vector<CQelBrep> breps;
    EXPECT_EQ(CGSUtil::ToQelBrep(hd, breps), NoError);
    std::vector<CQelCoord3D> out;
    for (const CQelBrep& b : breps) out.insert(out.end(), b.m_Vertex.begin(), b.m_Vertex.end());
    return out;
}

bool SameRaisedBy(const std::vector<CQelCoord3D>& a, const std::vector<CQelCoord3D>& b, double dz)
{
    // Compares the points in order: x and y exactly, and z after adding dz, within 1e-12.
    // Different sizes or an empty list give false, so a read that returned nothing cannot pass.
    if (a.size() != b.size() || a.empty()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].m_x != b[i].m_x || a[i].m_y != b[i].m_y || std::fabs(a[i].m_z + dz - b[i].m_z) > 1e-12) return false;
    return true;
}

TEST_F(GSUtilBodies, ASavedSlabAndLevelLineMeshReadTheSame3DWhenOpenedAndAfterTheirStoryMoves)
{
    project().addStory(1, 3.0, GS::UniString("2F"));
    const API_Guid top = slab({{{0, 0}, {4, 0}, {4, 3}, {0, 3}}}, 1, 1);
    // Placed on story 1 by editing the stored header directly.
    project().element(top)->elem.header.floorInd = 1;
    // A 2 x 2 m mesh on 2F, 1 m high at its border and 5 m at its centre,
    // where its two level lines cross.
    API_Element e = project().defaults(API_MeshID);
    e.header.floorInd = 1;
    host::StoredMemo m = host::closedContours({{{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}, {1, 2}, {0, 2}, {0, 1}}});
    // Slot 0, then the eight border points and the closing repeat, all at height 1.
    m.meshPolyZ = {0, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    m.meshLevelCoords = {{1, 0, 1}, {1, 1, 5}, {1, 2, 1}, {0, 1, 1}, {1, 1, 5}, {2, 1, 1}};
    // The ends split the six level points into two lines of three, one along x = 1 and one along y
    // = 1. They cross at (1, 1) at height 5.
    m.meshLevelEnds = {3, 6};
    const API_Guid mesh = project().addElement(e, m);

    const std::vector<CQelCoord3D> slabBefore = BrepVertices(top), meshBefore = BrepVertices(mesh);
    API_Box3D box{};
    API_Guid g = mesh;
    ASSERT_EQ(ACAPI_Database(APIDb_CalcBoundsID, &g, &box), NoError);
    // Story 1 at 3 plus the peak of 5 gives 8.
    EXPECT_DOUBLE_EQ(box.zMax, 3.0 + 5.0);
    const std::filesystem::path file = h.rootFolder() / "saved.qhproj";
    std::filesystem::create_directories(h.rootFolder());
    ASSERT_EQ(h.saveProject(file), NoError);

    std::string error;
    ASSERT_EQ(h.openProjectFile(file, &error), NoError) << error;
    EXPECT_TRUE(SameRaisedBy(slabBefore, BrepVertices(top), 0));
    EXPECT_TRUE(SameRaisedBy(meshBefore, BrepVertices(mesh), 0));

    // Moving story 1 from 3 to 5 must raise both elements by 2 and change nothing else.
    project().addStory(1, 5.0, GS::UniString("2F"));
    EXPECT_TRUE(SameRaisedBy(slabBefore, BrepVertices(top), 2));
    EXPECT_TRUE(SameRaisedBy(meshBefore, BrepVertices(mesh), 2));
    ASSERT_EQ(ACAPI_Database(APIDb_CalcBoundsID, &g, &box), NoError);
    // The peak of 5 above the new story height of 5.
    EXPECT_DOUBLE_EQ(box.zMax, 5.0 + 5.0);
    ASSERT_EQ(h.saveProject(file), NoError);
    ASSERT_EQ(h.openProjectFile(file, &error), NoError) << error;
    // The raise survives a second save and reopen.
    EXPECT_TRUE(SameRaisedBy(slabBefore, BrepVertices(top), 2));
    EXPECT_TRUE(SameRaisedBy(meshBefore, BrepVertices(mesh), 2));
}

TEST_F(GSUtilBodies, CurtainWallMeasures)
{
    project().addStory(2, 6.0, GS::UniString("3F"));
    struct Case {
        double angle;
        double height;
    };
    // The returned height is the vertical one, 3.5 × sin(angle): 3.5 when upright, and 3.5 × √3/2
    // ≈ 3.031 at 60 degrees.
    for (const Case& c : {Case{std::numbers::pi / 2, 3.5}, Case{std::numbers::pi / 3, 3.5 * std::sqrt(3.0) / 2}}) {
        API_Element e = project().defaults(API_CurtainWallID);
        e.header.floorInd = 2;
        e.cw.bottom = 0.5;
        e.cw.height = 3.5;
        e.cw.angle = c.angle;
        host::StoredMemo m;
        // Slot 0 and one segment from (0, 0) to (5, 0).
        m.coords = {{0, 0}, {0, 0}, {5, 0}};
        m.pends = {0, 2};
        API_Element cw{};
        // Only the header is copied, so GetCWallParameter has to find the wall from it.
        cw.header = project().element(project().addElement(e, m))->elem.header;
        double bottom = 0, height = 0, angle = 0;
        ASSERT_EQ(CGSUtil::GetCWallParameter(cw, &bottom, &height, &angle), NoError);
        // The story's 6 plus the wall's bottom of 0.5.
        EXPECT_DOUBLE_EQ(bottom, 6.5);
        EXPECT_NEAR(height, c.height, 1e-12);
        EXPECT_DOUBLE_EQ(angle, c.angle);
    }
    API_Element notWall{};
    notWall.header = project().element(box)->elem.header;
    double bottom = 0, height = 0, angle = 0;
    // A slab is not a curtain wall, and bottom keeps its starting 0.
    EXPECT_EQ(CGSUtil::GetCWallParameter(notWall, &bottom, &height, &angle), APIERR_BADPARS);
    EXPECT_EQ(bottom, 0.0);
}

} // namespace
