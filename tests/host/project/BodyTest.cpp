// The host's body builder, morphs made from its bodies and the level lines
// of a mesh.

#include "ProjectTestSupport.hpp"

#include "host/emulator/project/Body.hpp"

namespace {

using projecttest::HostFixture;

class Body : public HostFixture {
protected:
    // Disposes the builder only if a test left it alive. Tests that call `ACAPI_Body_Dispose`
    // themselves get `body` set back to null, so nothing is disposed twice.
    ~Body() override
    {
        if (body != nullptr) ACAPI_Body_Dispose(&body);
    }

    // A unit triangle: three vertices, three edges, one normal.
    void triangle()
    {
        ASSERT_EQ(ACAPI_Body_Create(nullptr, nullptr, &body), NoError);
        // `v` receives the index of each added vertex. It ends at 3 after three vertices, so
        // indices start at 1, and the edges below can name vertices 1 to 3.
        UInt32 v = 0;
        for (const API_Coord3D& p : {API_Coord3D{0, 0, 0}, API_Coord3D{1, 0, 0}, API_Coord3D{0, 1, 0}})
            ASSERT_EQ(ACAPI_Body_AddVertex(body, p, v), NoError);
        EXPECT_EQ(v, 3u);
        Int32 e = 0;
        // `k % 3 + 1` links 1 to 2, 2 to 3 and 3 to 1, which closes the loop. The returned edge
        // indices 1 to 3 are the ones `polygon()` lists.
        for (UInt32 k = 1; k <= 3; ++k) ASSERT_EQ(ACAPI_Body_AddEdge(body, k, k % 3 + 1, e), NoError);
        EXPECT_EQ(e, 3);
        // Stores the normal's index in the fixture, so tests can pass it as a polygon's normal
        // index.
        ASSERT_EQ(ACAPI_Body_AddPolyNormal(body, API_Vector3D{0, 0, 1}, normal), NoError);
    }

    // Copies the edge list into a `GS::Array` and adds one polygon with an overridden material of
    // attribute index 7, which is checked after saving. The new polygon's index is dropped and
    // only the error code is returned.
    GSErrCode polygon(std::vector<Int32> edges, Int32 normalIndex)
    {
        GS::Array<Int32> list;
        for (Int32 e : edges) list.Push(e);
        UInt32 index = 0;
        return ACAPI_Body_AddPolygon(body, list, normalIndex, API_OverriddenAttribute{true, 7}, index);
    }

    API_Element morphDefaults()
    {
        API_Element e{};
        e.header.typeID = API_MorphID;
        // A failure is only recorded here, and the zeroed-but-typed element is still returned.
        EXPECT_EQ(ACAPI_Element_GetDefaults(&e, nullptr), NoError);
        return e;
    }

    // The open builder is owned by the fixture until it is disposed.
    void* body = nullptr;
    Int32 normal = 0;
};

TEST_F(Body, BuilderChecksItsIndices)
{
    triangle();
    Int32 e = 0;
    // Only three vertices exist, so vertex 4 is out of range.
    EXPECT_EQ(ACAPI_Body_AddEdge(body, 1, 4, e), APIERR_BADINDEX);
    // Vertex indices start at 1, so 0 names no vertex.
    EXPECT_EQ(ACAPI_Body_AddEdge(body, 0, 1, e), APIERR_BADINDEX);
    struct Case {
        std::vector<Int32> edges;
        Int32 normal;
        GSErrCode expected;
    };
    // Negated edge indices are accepted, and so is a single 0 between two loops. A 0 at the start,
    // at the end or doubled is refused as bad parameters, as is an empty list. Naming normal 2,
    // which was never added, or edge 4, which doesn't exist, is a bad index.
    for (const Case& c : {Case{{1, 2, 3}, 1, NoError}, Case{{-3, -2, -1}, 1, NoError}, Case{{1, 2, 3}, 2, APIERR_BADINDEX},
                          Case{{1, 2, 4}, 1, APIERR_BADINDEX}, Case{{}, 1, APIERR_BADPARS},
                          Case{{0, 1, 2, 3}, 1, APIERR_BADPARS}, Case{{1, 2, 3, 0}, 1, APIERR_BADPARS},
                          Case{{1, 0, 0, 2}, 1, APIERR_BADPARS}, Case{{1, 2, 3, 0, -1, -2, -3}, 1, NoError}})
        EXPECT_EQ(polygon(c.edges, c.normal), c.expected) << ::testing::PrintToString(c.edges);
}

TEST_F(Body, FinishedBodyBecomesAMorphAndSurvivesSaving)
{
    triangle();
    ASSERT_EQ(polygon({1, 2, 3}, normal), NoError);
    API_ElementMemo memo{};
    // Finishing hands the built body and its material map over as the memo's handles, so the
    // builder can be disposed on the next line.
    ASSERT_EQ(ACAPI_Body_Finish(body, &memo.morphBody, &memo.morphMaterialMapTable), NoError);
    ASSERT_EQ(ACAPI_Body_Dispose(&body), NoError);
    EXPECT_EQ(body, nullptr);
    // The map holds one overridden attribute, one for each of the body's single polygon.
    ASSERT_EQ(BMGetHandleSize(reinterpret_cast<GSHandle>(memo.morphMaterialMapTable)),
              static_cast<GSSize>(sizeof(API_OverriddenAttribute)));

    API_Element e = morphDefaults();
    ASSERT_EQ(ACAPI_Element_Create(&e, &memo), NoError);
    ACAPI_DisposeElemMemoHdls(&memo);
    EXPECT_EQ(memo.morphBody, nullptr);

    API_ElementMemo back{};
    ASSERT_EQ(ACAPI_Element_GetMemo(e.header.guid, &back), NoError);
    ASSERT_NE(back.morphBody, nullptr);
    EXPECT_EQ(back.morphBody->body.polygons.size(), 1u);
    ACAPI_DisposeElemMemoHdls(&back);

    ASSERT_EQ(h.saveProject(h.rootFolder() / "m.qproj"), NoError);
    // Reopens the saved file into a separate folder, so the element checked below comes from the
    // file and not from the live project.
    auto opened = host::Host::openProject(h.rootFolder() / "m.qproj", h.rootFolder() / "second");
    ASSERT_NE(opened, nullptr);
    const host::StoredElement* m = opened->project().element(e.header.guid);
    ASSERT_NE(m, nullptr);
    ASSERT_TRUE(m->memo.body);
    EXPECT_EQ(m->memo.body->vertices.size(), 3u);
    EXPECT_EQ(m->memo.body->edges.size(), 3u);
    ASSERT_EQ(m->memo.body->polygons.size(), 1u);
    EXPECT_EQ(m->memo.body->polygons[0].edges, (std::vector<Int32>{1, 2, 3}));
    // Attribute index 7 is the one `polygon()` passes, so the material survives saving.
    EXPECT_EQ(m->memo.body->polygons[0].material.attributeIndex, 7);
}

TEST_F(Body, MorphNeedsABodyWithPolygons)
{
    API_Element e = morphDefaults();
    // A morph without any memo is refused.
    EXPECT_EQ(ACAPI_Element_Create(&e, nullptr), APIERR_BADPARS);
    triangle();
    API_ElementMemo memo{};
    ASSERT_EQ(ACAPI_Body_Finish(body, &memo.morphBody, &memo.morphMaterialMapTable), NoError);
    // A finished body that has vertices and edges but no polygon is refused as well.
    EXPECT_EQ(ACAPI_Element_Create(&e, &memo), APIERR_BADPARS);
    ACAPI_DisposeElemMemoHdls(&memo);
    // Neither refused attempt left a morph behind.
    EXPECT_TRUE(h.project().elements(API_MorphID).empty());
}

TEST_F(Body, NoMemoryNoBody)
{
    // Allocation failure is armed before creation, so `Create` reports `APIERR_MEMFULL` and leaves
    // `body` null for the destructor.
    h.failAllocation(0);
    EXPECT_EQ(ACAPI_Body_Create(nullptr, nullptr, &body), APIERR_MEMFULL);
    EXPECT_EQ(body, nullptr);
}

// A mesh takes as many level lines as its counts say; ends that do not
// climb to the point count are refused.
TEST_F(Body, MeshLevelLinesFollowTheCounts)
{
    struct Case {
        Int32 nCoords, nSubLines;
        std::vector<Int32> ends;
        GSErrCode expected;
    };
    // Worked cases. With 4 points, ends {2,4} climb to 4. With 2 points, only end 2 is read, which
    // matches. With zero counts, the 9 is never read. Refused cases: 5 points against a last end
    // of 4, falling ends {3,2}, one line ending at 2 instead of 4, and three lines when only two
    // ends are given.
    for (const Case& c : {Case{4, 2, {2, 4}, NoError}, Case{2, 1, {2, 4}, NoError}, Case{0, 0, {9}, NoError},
                          Case{5, 2, {2, 4}, APIERR_BADPARS}, Case{4, 2, {3, 2}, APIERR_BADPARS},
                          Case{4, 1, {2, 4}, APIERR_BADPARS}, Case{4, 3, {2, 4}, APIERR_BADPARS}}) {
        API_Element e{};
        e.header.typeID = API_MeshID;
        ASSERT_EQ(ACAPI_Element_GetDefaults(&e, nullptr), NoError);
        e.mesh.levelLines.nCoords = c.nCoords;
        e.mesh.levelLines.nSubLines = c.nSubLines;
        // The mesh outline follows the memo layout: entry 0 is unused and points 1 to 4 close back
        // on point 1, with `pends` {0,4} and five z values to match.
        const std::vector<API_Coord> coords{{0, 0}, {0, 0}, {1, 0}, {1, 1}, {0, 0}};
        const std::vector<API_Coord3D> levels{{0.2, 0, 1}, {0.2, 0.5, 1}, {0.5, 0, 2}, {0.5, 0.5, 2}};
        API_ElementMemo memo{};
        memo.coords = host::toHandle(coords);
        memo.pends = host::toHandle(std::vector<Int32>{0, 4});
        memo.meshPolyZ = host::toHandle(std::vector<double>(5, 1.0));
        memo.meshLevelCoords = host::toHandle(levels);
        memo.meshLevelEnds = host::toHandle(c.ends);
        EXPECT_EQ(ACAPI_Element_Create(&e, &memo), c.expected) << c.nCoords << "/" << c.nSubLines;
        ACAPI_DisposeElemMemoHdls(&memo);
        if (c.expected == NoError) {
            const host::StoredElement* m = h.project().element(e.header.guid);
            ASSERT_NE(m, nullptr);
            // Only the counted entries are kept. In the {2,1} case, 2 of the 4 level points and 1
            // of the 2 ends are stored.
            EXPECT_EQ(m->memo.meshLevelCoords.size(), static_cast<size_t>(c.nCoords));
            EXPECT_EQ(m->memo.meshLevelEnds.size(), static_cast<size_t>(c.nSubLines));
            if (c.nCoords > 0) {
                // Stored level points start at 0 without an unused entry: index 1 is the second
                // given point, whose z is 1.
                EXPECT_EQ(m->memo.meshLevelCoords[1].z, 1.0);
            }
        }
    }
}

} // namespace
