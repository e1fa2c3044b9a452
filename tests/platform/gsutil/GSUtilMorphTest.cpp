// Morphs and meshes from library geometry: the body each form builds, the
// morph's settings, a block's mesh and the failures.

#include "platform/gsutil/GSUtil.hpp"

#include "host/emulator/project/Body.hpp"
#include "library/blocks/QelBlockCube.hpp"
#include "library/brep/QelBrep.hpp"
#include "library/geometry/QelAreaCoord3D.hpp"
#include "platform/userdata/MyUserData.hpp"
#include "support/ProjectFixture.hpp"

#include <cstdlib>
#include <vector>

namespace {

using platformtest::ProjectFixture;

// Copies the coordinates into a block cube. As the tests use them, each one is x, y, top height
// and bottom height.
CQelBlockCube Block(const std::vector<CQelBlockCoord>& coords)
{
    CQelBlockCube b;
    for (const CQelBlockCoord& c : coords) b.m_Coord.push_back(c);
    return b;
}

// 4 m by 3 m, from height 1 to 3.
const CQelBlockCube kBox = Block({{0, 0, 3, 1}, {4, 0, 3, 1}, {4, 3, 3, 1}, {0, 3, 3, 1}});

CQelAreaCoord3D Face(const std::vector<CQelCoord3D>& pts)
{
    CQelAreaCoord3D f;
    for (const CQelCoord3D& p : pts) f.push_back(p);
    // The plane equation is computed once all points are in, so it reflects the whole outline.
    f.CalcPlaneEquation();
    return f;
}

// The start vertex of a signed edge in its direction of use.
UInt32 StartOf(const host::StoredBody& b, Int32 e)
{
    // Edges are numbered from 1 and signed. A negative number runs the edge backwards, so its
    // start is vertex2.
    const host::StoredBodyEdge& edge = b.edges[static_cast<size_t>(std::abs(e)) - 1];
    return e > 0 ? edge.vertex1 : edge.vertex2;
}
// The end of an edge is the start of the same edge used the other way.
UInt32 EndOf(const host::StoredBody& b, Int32 e) { return StartOf(b, -e); }

// The loops of a polygon, each a list of signed edges.
std::vector<std::vector<Int32>> Loops(const host::StoredBodyPolygon& p)
{
    // Starts with one empty loop. Each 0 entry closes it and opens a hole, so {1,2,3,4,0,5,6,7}
    // gives two loops.
    std::vector<std::vector<Int32>> loops(1);
    for (Int32 e : p.edges) {
        if (e == 0)
            loops.emplace_back();
        else
            loops.back().push_back(e);
    }
    return loops;
}

// Every loop closes, edge to edge.
void ExpectClosedLoops(const host::StoredBody& b)
{
    for (const host::StoredBodyPolygon& p : b.polygons)
        for (const auto& loop : Loops(p))
            for (size_t k = 0; k < loop.size(); ++k)
                EXPECT_EQ(EndOf(b, loop[k]), StartOf(b, loop[(k + 1) % loop.size()]));
}

// The enclosed volume by the divergence theorem: positive when every
// polygon runs counter-clockwise seen from outside.
double Volume(const host::StoredBody& b)
{
    double sum = 0;
    for (const host::StoredBodyPolygon& p : b.polygons)
        for (const auto& loop : Loops(p)) {
            // Each loop is fanned into triangles from its first vertex. Vertex numbers are
            // 1-based, hence the - 1.
            const API_Coord3D& o = b.vertices[StartOf(b, loop[0]) - 1];
            for (size_t k = 1; k + 1 < loop.size(); ++k) {
                const API_Coord3D& q = b.vertices[StartOf(b, loop[k]) - 1];
                const API_Coord3D& r = b.vertices[StartOf(b, loop[k + 1]) - 1];
                // The triple product o·(q×r), which is six times the signed volume of the
                // tetrahedron with the origin. A triangle with a vertex at the origin adds 0.
                sum += o.x * (q.y * r.z - q.z * r.y) - o.y * (q.x * r.z - q.z * r.x) + o.z * (q.x * r.y - q.y * r.x);
            }
        }
    return sum / 6.0;
}

class GSUtilMorph : public ProjectFixture {
protected:
    const host::StoredElement* last(API_ElemTypeID type)
    {
        auto all = project().elements(type);
        // The most recently listed element of the type, or nullptr when there is none.
        return all.empty() ? nullptr : project().element(all.back());
    }
    const host::StoredBody& lastBody()
    {
        const host::StoredElement* m = last(API_MorphID);
        EXPECT_NE(m, nullptr);
        EXPECT_TRUE(m->memo.body);
        return *m->memo.body;
    }
};

TEST_F(GSUtilMorph, BlockBecomesAClosedMorphWithOutwardFaces)
{
    project().addStory(1, 3.0, "2F");
    const short lay = layer("Volumes");
    API_Elem_Head head{};
    // The arguments are material 5, second attribute 0, layer, story 1 and the header to fill.
    ASSERT_EQ(CGSUtil::QelBlockToMorph(kBox, 5, 0, lay, 1, &head), NoError);
    const host::StoredElement& m = *last(API_MorphID);
    EXPECT_EQ(head.guid, m.elem.header.guid);
    EXPECT_EQ(m.elem.header.layer, lay);
    EXPECT_EQ(m.elem.header.floorInd, 1);
    // The transform is expected to be the identity, as three rows of four.
    const double identity[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
    for (int k = 0; k < 12; ++k) EXPECT_EQ(m.elem.morph.tranmat[k], identity[k]);

    const host::StoredBody& b = *m.memo.body;
    // Each of the six faces gets its own four vertices and four edges, 6 × 4 = 24, with nothing
    // shared. The brep test below shares them and gets 8 and 12.
    EXPECT_EQ(b.vertices.size(), 24u);
    EXPECT_EQ(b.edges.size(), 24u);
    ASSERT_EQ(b.polygons.size(), 6u);
    ExpectClosedLoops(b);
    // 4 × 3 in plan over the height from 1 to 3 gives 24. A positive value means that every face
    // runs counter-clockwise seen from outside.
    EXPECT_NEAR(Volume(b), 4 * 3 * 2, 1e-9);
    // Top up, bottom down, then the side of the edge from the last vertex
    // to the first (x = 0, facing -x).
    EXPECT_DOUBLE_EQ(b.normals[static_cast<size_t>(b.polygons[0].normal) - 1].z, 1.0);
    EXPECT_DOUBLE_EQ(b.normals[static_cast<size_t>(b.polygons[1].normal) - 1].z, -1.0);
    EXPECT_DOUBLE_EQ(b.normals[static_cast<size_t>(b.polygons[2].normal) - 1].x, -1.0);
    for (const host::StoredBodyPolygon& p : b.polygons) {
        EXPECT_TRUE(p.material.overridden);
        // Every polygon overrides its material with the first attribute passed, 5.
        EXPECT_EQ(p.material.attributeIndex, 5);
    }
}

TEST_F(GSUtilMorph, SecondAttributeZeroKeepsTheDefault)
{
    API_Element defaults = project().defaults(API_MorphID);
    defaults.morph.buildingMaterial = 3;
    project().setDefaults(defaults);
    API_Elem_Head head{};
    for (short attribute : {0, 8}) {
        // A second attribute of 0 keeps the default building material, 3. A nonzero one, 8,
        // replaces it.
        ASSERT_EQ(CGSUtil::QelBlockToMorph(kBox, 1, attribute, 1, 0, &head), NoError);
        EXPECT_EQ(last(API_MorphID)->elem.morph.buildingMaterial, attribute == 0 ? 3 : attribute);
    }
}

TEST_F(GSUtilMorph, FaceOfThreePointsRunsFromItsLastPoint)
{
    CQelAreaCoord3DArray faces;
    faces.push_back(Face({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}));
    API_Elem_Head head{};
    ASSERT_EQ(CGSUtil::CreateMorph(faces, 2, 0, 1, 0, &head), NoError);
    const host::StoredBody& b = lastBody();
    ASSERT_EQ(b.edges.size(), 3u);
    // The first edge runs from the last point, 3, to point 1, and each edge after it carries on
    // forward.
    const std::pair<UInt32, UInt32> expected[] = {{3, 1}, {1, 2}, {2, 3}};
    for (size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(b.edges[k].vertex1, expected[k].first);
        EXPECT_EQ(b.edges[k].vertex2, expected[k].second);
    }
    ASSERT_EQ(b.polygons.size(), 1u);
    // The polygon uses all three edges forward.
    EXPECT_EQ(b.polygons[0].edges, (std::vector<Int32>{1, 2, 3}));
}

TEST_F(GSUtilMorph, BrepGroupWithHoleGivesOnePolygonWithSeparator)
{
    const CQelAreaCoord3D outer = Face({{0, 0, 2}, {4, 0, 2}, {4, 4, 2}, {0, 4, 2}});
    const CQelAreaCoord3D hole = Face({{1, 1, 2}, {2, 2, 2}, {3, 1, 2}});
    CQelBrep brep;
    brep.ToBrep(std::vector<std::vector<CQelAreaCoord3D>>{{outer, hole}});
    // The debug log is cleared so that the searches below find only this call's output.
    h.clearDebugLog();
    ASSERT_EQ(CGSUtil::CreateMorph(brep, 1, 0, 1, 0, nullptr), NoError);
    const host::StoredBody& b = lastBody();
    ASSERT_EQ(b.polygons.size(), 1u);
    const std::vector<Int32>& edges = b.polygons[0].edges;
    // Four outer edges, one separator and three hole edges make 8 entries. The separator sits at
    // position 4.
    ASSERT_EQ(edges.size(), 8u);
    EXPECT_EQ(edges[4], 0);
    ExpectClosedLoops(b);
    EXPECT_NE(h.debugText().find("Vertex 0 1 "), std::string::npos);
    EXPECT_NE(h.debugText().find("edge 1 "), std::string::npos);
    EXPECT_NE(h.debugText().find("Block[0] Face[1][0] "), std::string::npos);
}

TEST_F(GSUtilMorph, SharedEdgesOfABrepAreUsedReversed)
{
    // The six faces of the box, each a group of its own, share their edges.
    std::vector<std::vector<CQelAreaCoord3D>> groups;
    const CQelAreaCoord3D top = Face({{0, 0, 3}, {4, 0, 3}, {4, 3, 3}, {0, 3, 3}});
    const CQelAreaCoord3D bottom = Face({{0, 3, 1}, {4, 3, 1}, {4, 0, 1}, {0, 0, 1}});
    groups.push_back({top});
    groups.push_back({bottom});
    const CQelCoord3D ring[] = {{0, 0, 0}, {4, 0, 0}, {4, 3, 0}, {0, 3, 0}};
    for (int k = 0; k < 4; ++k) {
        // p is the corner before c around the ring. Each side runs from p to c at height 1 and
        // back down from height 3, so it faces outward like the top and bottom.
        const CQelCoord3D& p = ring[(k + 3) % 4];
        const CQelCoord3D& c = ring[k];
        groups.push_back({Face({{p.m_x, p.m_y, 1}, {c.m_x, c.m_y, 1}, {c.m_x, c.m_y, 3}, {p.m_x, p.m_y, 3}})});
    }
    CQelBrep brep;
    brep.ToBrep(groups);
    API_Elem_Head head{};
    ASSERT_EQ(CGSUtil::CreateMorph(brep, 1, 0, 1, 0, &head), NoError);
    const host::StoredBody& b = lastBody();
    EXPECT_EQ(b.vertices.size(), 8u);
    // The brep merges shared corners and edges: the box has 8 vertices and 12 edges.
    EXPECT_EQ(b.edges.size(), 12u);
    ASSERT_EQ(b.polygons.size(), 6u);
    ExpectClosedLoops(b);
    EXPECT_NEAR(Volume(b), 24.0, 1e-9);
    // Each edge is used once each way: the magnitudes of the negative
    // entries are host edges used forward elsewhere.
    int reversed = 0;
    for (const host::StoredBodyPolygon& p : b.polygons)
        for (Int32 e : p.edges) reversed += e < 0 ? 1 : 0;
    EXPECT_EQ(reversed, 12);
}

TEST_F(GSUtilMorph, OneOutlineMorphLiesOnStoryZero)
{
    project().addStory(1, 3.0, "2F");
    ASSERT_TRUE(project().setCurrentStory(1));
    const CQelAreaCoord3D roof = Face({{0, 0, 5}, {2, 0, 5}, {2, 2, 6}, {0, 2, 6}});
    API_Element out{};
    // The arguments are material 4 and 1, then the element to fill. The morph lands on story 0
    // even though story 1 is current.
    ASSERT_EQ(CGSUtil::CreateMorph(roof, 4, 1, &out), NoError);
    const host::StoredElement& m = *last(API_MorphID);
    EXPECT_EQ(m.elem.header.floorInd, 0);
    EXPECT_EQ(out.header.guid, m.elem.header.guid);
    ASSERT_EQ(m.memo.body->polygons.size(), 1u);
    EXPECT_EQ(m.memo.body->polygons[0].edges, (std::vector<Int32>{1, 2, 3, 4}));
    EXPECT_EQ(m.memo.body->polygons[0].material.attributeIndex, 4);

    API_ElementMemo memo{};
    // The memo gets a body and a material map whose first entry holds 4. Its handles belong to the
    // caller and are disposed below.
    ASSERT_EQ(CGSUtil::QelAreaToMemo(roof, 4, memo), NoError);
    EXPECT_NE(memo.morphBody, nullptr);
    ASSERT_NE(memo.morphMaterialMapTable, nullptr);
    EXPECT_EQ((*memo.morphMaterialMapTable)[0].attributeIndex, 4);
    ACAPI_DisposeElemMemoHdls(&memo);
}

TEST_F(GSUtilMorph, NoBodyCreatesNothingAndIsReported)
{
    API_Elem_Head head{};
    // The allocation failure is armed before each call. Each call then reports APIERR_MEMFULL, no
    // morph is created, and the memo's body stays null.
    h.failAllocation(0);
    EXPECT_EQ(CGSUtil::QelBlockToMorph(kBox, 1, 0, 1, 0, &head), APIERR_MEMFULL);
    h.failAllocation(0);
    API_ElementMemo memo{};
    EXPECT_EQ(CGSUtil::QelAreaToMemo(Face({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}), 1, memo), APIERR_MEMFULL);
    EXPECT_EQ(memo.morphBody, nullptr);
    EXPECT_EQ(last(API_MorphID), nullptr);
}

TEST_F(GSUtilMorph, DegenerateInputCreatesNothing)
{
    API_Elem_Head head{};
    const CQelBlockCube line = Block({{0, 0, 3, 1}, {4, 0, 3, 1}});
    // Two coordinates do not make an area, so both the morph and the mesh path return
    // APIERR_BADPARS.
    EXPECT_EQ(CGSUtil::QelBlockToMorph(line, 1, 0, 1, 0, &head), APIERR_BADPARS);
    bool differ = false;
    EXPECT_EQ(CGSUtil::QelBlockToMesh(line, 0, 0, 0, 0, &differ, nullptr), APIERR_BADPARS);
    // A body without polygons is no morph.
    EXPECT_NE(CGSUtil::CreateMorph(CQelAreaCoord3DArray(), 1, 0, 1, 0, &head), NoError);
    EXPECT_NE(CGSUtil::CreateMorph(CQelBrep(), 1, 0, 1, 0, nullptr), NoError);
    // A brep whose loops name edges it does not hold.
    CQelBrep broken;
    broken.m_Vertex.push_back(CQelCoord3D(0, 0, 0));
    // The only edge points at vertex 7, but just one vertex exists, and the loop also names edge
    // -5, which is not there.
    broken.m_Edge.push_back(CBrepEdge(0, 7, 0));
    broken.m_Face.emplace_back();
    broken.m_Face[0].emplace_back();
    broken.m_Face[0][0].Add(1);
    broken.m_Face[0][0].Add(-5);
    EXPECT_NE(CGSUtil::CreateMorph(broken, 1, 0, 1, 0, nullptr), NoError);
    EXPECT_EQ(last(API_MorphID), nullptr);
    EXPECT_EQ(last(API_MeshID), nullptr);
}

TEST_F(GSUtilMorph, BlockMeshAndItsBottomHeights)
{
    project().addStory(1, 3.0, "2F");
    CMyUserData tag;
    tag.m_DataType = CMyUserDataCore::TYPE_QUADRATURE;
    tag.m_DataVersion = 1;
    struct Case {
        double secondBottom;
        bool differ;
    };
    for (const Case& c : {Case{1.0, false}, Case{0.5, true}}) {
        // Three corners, where the second has top 4 and a bottom of either 1.0 or 0.5. A bottom
        // that differs from the others sets differ.
        const CQelBlockCube b = Block({{0, 0, 3, 1}, {4, 0, 4, c.secondBottom}, {4, 3, 3, 1}});
        bool differ = false;
        ASSERT_EQ(CGSUtil::QelBlockToMesh(b, 2, 6, 0, 1, &differ, &tag), NoError);
        EXPECT_EQ(differ, c.differ);
        const host::StoredElement& m = *last(API_MeshID);
        const double base = std::min(1.0, c.secondBottom);
        // The mesh level is the lowest bottom measured from story 1 at 3.0. With a bottom of 0.5
        // that gives 0.5 - 3 = -2.5.
        EXPECT_DOUBLE_EQ(m.elem.mesh.level, base - 3.0);
        ASSERT_EQ(m.memo.meshPolyZ.size(), 5u);
        // The second corner's height is its top above the base: 4 - 0.5 = 3.5 in the second case.
        EXPECT_DOUBLE_EQ(m.memo.meshPolyZ[2], 4 - base);
        EXPECT_TRUE(m.userData.has_value());
    }
    // Never set back to false; a null tag leaves the mesh untagged.
    bool differ = true;
    ASSERT_EQ(CGSUtil::QelBlockToMesh(kBox, 0, 0, 0, 0, &differ, nullptr), NoError);
    EXPECT_TRUE(differ);
    EXPECT_FALSE(last(API_MeshID)->userData.has_value());
}

} // namespace
