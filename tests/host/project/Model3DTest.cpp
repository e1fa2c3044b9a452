// The host's 3D model: element bodies read component by component, the box
// query, curtain-wall measures, and solid links with their subtraction.

#include "ProjectTestSupport.hpp"

#include "host/emulator/project/Model3D.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <numbers>

namespace {

using projecttest::HostFixture;

// A box from (x0, y0, z0) to (x1, y1, z1) as one closed body.
host::Model3D Box(double x0, double y0, double z0, double x1, double y1, double z1)
{
    // The slab's level is its top, and its thickness reaches down to z0. So Box(0.5, 0.5, 0.5, 2,
    // 2, 2) becomes a slab at level 2, thickness 1.5, over the square (0.5, 0.5)-(2, 2); the model
    // is returned by value from a local project.
    host::Project p;
    API_Element e = p.defaults(API_SlabID);
    e.slab.level = z1;
    e.slab.thickness = z1 - z0;
    API_Guid g = p.addElement(e, host::closedContours({{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}}));
    return host::ownModel(p, *p.element(g));
}

// Each helper checks the API's error code with EXPECT, so a wrong code is recorded and the test
// goes on with whatever the call left in the struct.
class Model3D : public HostFixture {
protected:
    // The first contour is the outline and any further ones are holes. top counts from the story's
    // level: on a story at 3.0, a top of 0.5 with thickness 0.5 spans z 3.0 to 3.5.
    API_Guid slab(const std::vector<std::vector<API_Coord>>& contours, double top, double thickness, short story = 0)
    {
        API_Element e = h.project().defaults(API_SlabID);
        e.header.floorInd = story;
        e.slab.level = top;
        e.slab.thickness = thickness;
        return h.project().addElement(e, host::closedContours(contours));
    }

    API_Component3D component(API_3DTypeID kind, Int32 index, GSErrCode expected = NoError)
    {
        // Components are addressed by type and a 1-based index. The value-initialised struct is
        // returned even when an error is expected, and callers then ignore it.
        API_Component3D c{};
        c.header.typeID = kind;
        c.header.index = index;
        EXPECT_EQ(ACAPI_3D_GetComponent(&c), expected);
        return c;
    }

    API_ElemInfo3D info(const API_Guid& g, GSErrCode expected = NoError)
    {
        // Only the GUID is set in the header. Elements without a model, such as a line, answer
        // APIERR_NO3D.
        API_Elem_Head head{};
        head.guid = g;
        API_ElemInfo3D i{};
        EXPECT_EQ(ACAPI_Element_Get3DInfo(head, &i), expected);
        return i;
    }

    // Every vertex of the element's bodies as the add-on reads them: body by
    // body, each vertex within the body read last.
    std::vector<API_Vertex3D> vertices(const API_Guid& g)
    {
        std::vector<API_Vertex3D> out;
        const API_ElemInfo3D i = info(g);
        // The b >= 1 test skips the loop when firstBody is 0, so an element without bodies gives
        // an empty list.
        for (Int32 b = i.firstBody; b >= 1 && b <= i.lastBody; ++b) {
            const API_Body3D body = component(API_3DBody, b).body;
            for (Int32 v = 1; v <= body.vertexCount; ++v) out.push_back(component(API_3DVertex, v).vertex);
        }
        return out;
    }

    static double zMax(const std::vector<API_Vertex3D>& vs)
    {
        // The start lies below any coordinate the tests use, so an empty list returns -1e9.
        double z = -1e9;
        for (const API_Vertex3D& v : vs) z = std::max(z, v.z);
        return z;
    }

    double linkedVolume(const API_Guid& g)
    {
        // linkedModel includes the element's solid links. If it fails, the EXPECT records it and
        // the volume of the empty model is returned.
        host::Model3D m;
        EXPECT_TRUE(host::linkedModel(h.project(), *h.project().element(g), m));
        return host::modelVolume(m);
    }
};

TEST_F(Model3D, SlabWithAHoleIsOnePrismBodyRead1Based)
{
    // Story 1 sits at 3.0, so the slab below, with top 0.5 and thickness 0.5, lies between z 3.0
    // and 3.5.
    h.project().addStory(1, 3.0, "2F");
    API_Guid plain = h.project().addLine(0, {0, 0}, {1, 0});
    API_Guid g = slab({{{0, 0}, {4, 0}, {4, 4}, {0, 4}}, {{1, 1}, {1, 2}, {2, 2}, {2, 1}}}, 0.5, 0.5, 1);
    info(plain, APIERR_NO3D);
    const API_ElemInfo3D i = info(g);
    ASSERT_EQ(i.firstBody, 1);
    ASSERT_EQ(i.lastBody, 1);

    const API_Body3D b = component(API_3DBody, 1).body;
    // Two caps, plus one side face per contour edge: 4 for the outline and 4 for the hole.
    EXPECT_EQ(b.polygonCount, 2 + 8);
    // Each of the 8 contour points appears once on the top and once on the bottom.
    EXPECT_EQ(b.vertexCount, 16);
    // 8 edges per cap times 2, plus 8 vertical edges, gives 24.
    EXPECT_EQ(b.edgeCount, 24);
    // An identity matrix with no x offset: the vertices below already carry their world positions.
    EXPECT_EQ(b.tranmat[0], 1.0);
    EXPECT_EQ(b.tranmat[3], 0.0);
    // The top: outer contour, separator, hole.
    const API_Polygon3D top = component(API_3DPolygon, 1).polygon;
    // The top's 9 edges are the 4 of the outline, one separator and the 4 of the hole.
    EXPECT_EQ(top.firstPolyEdge, 1);
    EXPECT_EQ(top.lastPolyEdge, 9);
    // The fifth poly-edge is the separator, which refers to no edge, hence 0.
    EXPECT_EQ(component(API_3DPolyEdge, 5).polyEdge.edge, 0);
    double zMin = 1e9, zMax = -1e9;
    for (Int32 v = 1; v <= b.vertexCount; ++v) {
        const API_Vertex3D p = component(API_3DVertex, v).vertex;
        zMin = std::min(zMin, p.z);
        zMax = std::max(zMax, p.z);
    }
    EXPECT_DOUBLE_EQ(zMin, 3.0);
    EXPECT_DOUBLE_EQ(zMax, 3.5);
    // 17 is one past the 16 vertices, polygon indices start at 1, and there is only body 1.
    component(API_3DVertex, 17, APIERR_BADINDEX);
    component(API_3DPolygon, 0, APIERR_BADINDEX);
    component(API_3DBody, 2, APIERR_BADINDEX);
    // The 4 × 4 outline less the 1 × 1 hole, times 0.5 thickness, gives 7.5.
    EXPECT_NEAR(linkedVolume(g), (16.0 - 1.0) * 0.5, 1e-9);

    API_Box3D box{};
    // CalcBounds takes a pointer to the GUID and fills the world-space box.
    ASSERT_EQ(ACAPI_Database(APIDb_CalcBoundsID, &g, &box), NoError);
    EXPECT_DOUBLE_EQ(box.zMin, 3.0);
    EXPECT_DOUBLE_EQ(box.zMax, 3.5);
    EXPECT_DOUBLE_EQ(box.xMax, 4.0);
}

bool SameVertices(const std::vector<API_Vertex3D>& a, const std::vector<API_Vertex3D>& b)
{
    // Coordinates are compared exactly and in order, so a reopened project must give the very same
    // doubles.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](const API_Vertex3D& p, const API_Vertex3D& q) {
               return p.x == q.x && p.y == q.y && p.z == q.z;
           });
}

TEST_F(Model3D, AProjectJustOpenedReadsTheBodiesItWasSavedWith)
{
    const API_Guid g = slab({{{0, 0}, {4, 0}, {4, 3}, {0, 3}}}, 1, 1);
    const std::vector<API_Vertex3D> saved = vertices(g);
    // A box-shaped slab: 4 corners on top and 4 on the bottom.
    ASSERT_EQ(saved.size(), 8u);
    const std::filesystem::path file = h.rootFolder() / "slab.qhproj";
    ASSERT_EQ(h.saveProject(file), NoError);

    // In a new host, and in this one in place of its project.
    std::string error;
    // openProject builds a second host with its own root folder. The reads below run while it
    // exists and must match what was saved; 6 polygons are the box's two caps and four sides.
    std::unique_ptr<host::Host> opened = host::Host::openProject(file, h.rootFolder() / "second", &error);
    ASSERT_NE(opened, nullptr) << error;
    EXPECT_EQ(component(API_3DBody, 1).body.polygonCount, 6);
    EXPECT_EQ(component(API_3DVertex, 1).vertex.z, saved.front().z);
    EXPECT_TRUE(SameVertices(vertices(g), saved));
    // The second host is released before h reopens the file into its own project.
    opened.reset();

    ASSERT_EQ(h.openProjectFile(file, &error), NoError) << error;
    EXPECT_TRUE(SameVertices(vertices(g), saved));
}

TEST_F(Model3D, AStorysNewLevelMovesTheBodiesOnIt)
{
    h.project().addStory(1, 3.0, "2F");
    API_Guid g = slab({{{0, 0}, {4, 0}, {4, 3}, {0, 3}}}, 1, 1, 1);
    // Story 1 at 3.0 plus the top of 1 gives 4.0.
    EXPECT_DOUBLE_EQ(zMax(vertices(g)), 4.0);
    // Adding story 1 again moves its level to 5.0. The slab itself is not touched, yet its top now
    // reads 6.0, and so does its bounding box.
    h.project().addStory(1, 5.0, "2F");
    EXPECT_DOUBLE_EQ(zMax(vertices(g)), 6.0);
    API_Box3D box{};
    ASSERT_EQ(ACAPI_Database(APIDb_CalcBoundsID, &g, &box), NoError);
    EXPECT_DOUBLE_EQ(box.zMax, 6.0);
}

TEST_F(Model3D, TheDriversModelAndAMorphsMatrixAreKept)
{
    API_Guid a = slab({{{0, 0}, {1, 0}, {1, 1}, {0, 1}}}, 1, 1);
    host::Model3D model = Box(0, 0, 0, 2, 2, 2);
    // A copy of the body, moved by 5 in x through tranmat[3], makes the model two bodies.
    model.push_back(model.front());
    model.back().tranmat[3] = 5.0;
    // setModel replaces the element's generated model; both bodies, and the second's offset, must
    // show through the API.
    h.project().setModel(a, std::make_shared<const host::Model3D>(model));
    const API_ElemInfo3D i = info(a);
    EXPECT_EQ(i.lastBody - i.firstBody, 1);
    EXPECT_EQ(component(API_3DBody, i.lastBody).body.tranmat[3], 5.0);

    API_Element m = h.project().defaults(API_MorphID);
    // The diagonal entries 0, 5 and 10 give an identity rotation, and entry 11 lifts the body by 7
    // in z, so the unit box reads z 7 to 8.
    m.morph.tranmat[0] = m.morph.tranmat[5] = m.morph.tranmat[10] = 1.0;
    m.morph.tranmat[11] = 7.0;
    host::StoredMemo memo;
    // The morph's shape is the stored body in its memo, here the unit box's.
    memo.body = std::make_shared<host::StoredBody>(Box(0, 0, 0, 1, 1, 1).front().body);
    API_Guid morph = h.project().addElement(m, memo);
    const API_ElemInfo3D mi = info(morph);
    EXPECT_EQ(component(API_3DBody, mi.firstBody).body.tranmat[11], 7.0);
    API_Box3D box{};
    ASSERT_EQ(ACAPI_Database(APIDb_CalcBoundsID, &morph, &box), NoError);
    EXPECT_DOUBLE_EQ(box.zMin, 7.0);
    EXPECT_DOUBLE_EQ(box.zMax, 8.0);
}

TEST_F(Model3D, MeshesStandOnTheirLevelAndWallsLeftOfTheirLine)
{
    struct Case {
        std::vector<double> heights;  // of the four corners
        double volume;
        std::size_t polygons;
    };
    // Corner heights count up from the level at 0.5 over a 2 × 2 square. All 1 gives 4. The plane
    // 1,1,2,2 averages 1.5, giving 6. For 1,2,1,2, the top splits into two triangles along the
    // diagonal joining the height-2 corners; each has area 2 and mean height 5/3, giving 20/3 and
    // a seventh polygon.
    for (const Case& c : {Case{{1, 1, 1, 1}, 4, 6}, Case{{1, 1, 2, 2}, 6, 6}, Case{{1, 2, 1, 2}, 20.0 / 3, 7}}) {
        API_Element e = h.project().defaults(API_MeshID);
        e.mesh.level = 0.5;
        host::StoredMemo m = host::closedContours({{{0, 0}, {2, 0}, {2, 2}, {0, 2}}});
        // Index 0 is unused and the last entry repeats the first corner, matching the 1-based
        // closed contour.
        m.meshPolyZ = {0, c.heights[0], c.heights[1], c.heights[2], c.heights[3], c.heights[0]};
        API_Guid mesh = h.project().addElement(e, m);
        host::Model3D model;
        ASSERT_TRUE(host::linkedModel(h.project(), *h.project().element(mesh), model));
        ASSERT_EQ(model.size(), 1u);
        EXPECT_TRUE(host::isClosedBody(model.front().body));
        EXPECT_EQ(model.front().body.polygons.size(), c.polygons);
        EXPECT_NEAR(host::modelVolume(model), c.volume, 1e-12);
        API_Box3D box{};
        ASSERT_TRUE(host::modelBounds(model, box));
        // The bottom stays on the level whatever the corner heights are.
        EXPECT_EQ(box.zMin, 0.5);
    }

    API_Element w = h.project().defaults(API_WallID);
    w.wall.begC = {0, 0};
    w.wall.endC = {4, 0};
    API_Guid wall = h.project().addElement(w);
    // With the defaults the wall is 0.3 thick and 3 high, so 4 × 0.3 × 3 = 3.6.
    EXPECT_NEAR(linkedVolume(wall), 4 * 0.3 * 3, 1e-12);
    API_Box3D box{};
    ASSERT_EQ(ACAPI_Database(APIDb_CalcBoundsID, &wall, &box), NoError);
    // Running along +x, the wall's thickness lies on the +y side of its line.
    EXPECT_DOUBLE_EQ(box.yMin, 0.0);
    EXPECT_DOUBLE_EQ(box.yMax, 0.3);
    EXPECT_DOUBLE_EQ(box.zMax, 3.0);
}

TEST_F(Model3D, LevelLinePointsOnTheOutlineSplitItsSidesAndTheBodyStaysClosed)
{
    // A level line across a 2 x 2 m mesh, from the middle of one side to the
    // middle of the other, 3 m high at the centre: its ends are not corners
    // of the outline.
    API_Element e = h.project().defaults(API_MeshID);
    host::StoredMemo m = host::closedContours({{{0, 0}, {2, 0}, {2, 2}, {0, 2}}});
    m.meshPolyZ = {0, 1, 1, 1, 1, 1};
    // Each level point is x, y, z, and the end table {3} closes one line after the third point.
    m.meshLevelCoords = {{1, 0, 1}, {1, 1, 3}, {1, 2, 1}};
    m.meshLevelEnds = {3};
    const API_Guid mesh = h.project().addElement(e, m);
    host::Model3D model;
    ASSERT_TRUE(host::linkedModel(h.project(), *h.project().element(mesh), model));
    ASSERT_EQ(model.size(), 1u);
    EXPECT_TRUE(host::isClosedBody(model.front().body));
    API_Box3D box{};
    ASSERT_TRUE(host::modelBounds(model, box));
    EXPECT_EQ(box.zMax, 3.0);
    // The 3 m ridge lifts the top above the outline's 1 m, so the volume exceeds 2 × 2 × 1.
    EXPECT_GT(host::modelVolume(model), 4.0);

    // A table of line ends that does not fit its points cannot be modelled.
    h.project().element(mesh)->memo.meshLevelEnds = {4};
    EXPECT_FALSE(host::linkedModel(h.project(), *h.project().element(mesh), model));
}

TEST_F(Model3D, CurtainWallBottomAndQuantities)
{
    API_Element e = h.project().defaults(API_CurtainWallID);
    // A new curtain wall defaults to upright, pi/2.
    EXPECT_DOUBLE_EQ(e.cw.angle, std::numbers::pi / 2);
    e.cw.bottom = 0.25;
    e.cw.height = 4.0;
    e.cw.angle = std::numbers::pi / 3;
    host::StoredMemo line5;
    // Coordinates are 1-based, with an unused first entry; pends {0, 2} ends the one contour at
    // point 2, a 5 m segment along x.
    line5.coords = {{0, 0}, {0, 0}, {5, 0}};
    line5.pends = {0, 2};
    API_Guid cw = h.project().addElement(e, line5);
    double bottom = 0;
    ASSERT_EQ(ACAPI_Goodies(APIAny_GetCurtainWallBottomID, &cw, &bottom), NoError);
    EXPECT_EQ(bottom, 0.25);
    API_Guid line = h.project().addLine(0, {0, 0}, {1, 0});
    // Asking a line for a curtain wall's bottom is refused.
    EXPECT_EQ(ACAPI_Goodies(APIAny_GetCurtainWallBottomID, &line, &bottom), APIERR_BADPARS);

    API_CurtainWallQuantity q{};
    API_Quantities quantities{nullptr, &q};
    API_QuantitiesMask mask;
    ACAPI_ELEMENT_QUANTITY_MASK_CLEAR(mask);
    // Only the slant angle is requested, so the height keeps the zero the struct started with.
    mask.cwall = API_CWallQuantity_SlantAngle;
    ASSERT_EQ(ACAPI_Element_GetQuantities(cw, nullptr, &quantities, &mask), NoError);
    EXPECT_EQ(q.height, 0.0);
    EXPECT_DOUBLE_EQ(q.slantAngle, std::numbers::pi / 3);
    // Its model: one leaning panel per segment, 4 m along the slant.
    const API_ElemInfo3D i = info(cw);
    EXPECT_EQ(i.firstBody, i.lastBody);
    API_Box3D box{};
    ASSERT_EQ(ACAPI_Database(APIDb_CalcBoundsID, &cw, &box), NoError);
    // A 4 m panel tilted at 60 degrees rises 4 sin 60 ≈ 3.46 and leans 4 cos 60 = 2 towards +y.
    EXPECT_NEAR(box.zMax - box.zMin, 4.0 * std::sin(std::numbers::pi / 3), 1e-12);
    EXPECT_NEAR(box.yMax, 2.0, 1e-12);
}

TEST_F(Model3D, SubtractionKeepsVolumeAndClosesEveryPiece)
{
    struct Case {
        const char* name;
        host::Model3D op;
        double volume;
        std::size_t pieces;
    };
    const host::Model3D unit = Box(0, 0, 0, 1, 1, 1);
    // Each operator is cut from the unit cube. The corner box removes 0.5³ = 0.125 and leaves 3
    // pieces. A box that is apart, or shares only a face, removes nothing. An enclosing box
    // removes all, leaving no body. The top cut keeps z 0 to 0.25. The tunnel removes a 0.5 × 0.5
    // bar across y, leaving 0.75 in 4 pieces.
    const Case cases[] = {
        {"corner", Box(0.5, 0.5, 0.5, 2, 2, 2), 1 - 0.125, 3},
        {"apart", Box(3, 3, 3, 4, 4, 4), 1, 1},
        {"touching", Box(1, 0, 0, 2, 1, 1), 1, 1},
        {"whole", Box(-1, -1, -1, 2, 2, 2), 0, 0},
        {"top", Box(-1, -1, 0.25, 2, 2, 2), 0.25, 1},
        {"tunnel", Box(0.25, -1, 0.25, 0.75, 2, 0.75), 0.75, 4},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case, since subtractModel changes its target.
        host::Model3D target = unit;
        std::string why;
        ASSERT_TRUE(host::subtractModel(target, c.op, &why)) << c.name << ": " << why;
        EXPECT_NEAR(host::modelVolume(target), c.volume, 1e-12) << c.name;
        EXPECT_EQ(target.size(), c.pieces) << c.name;
        for (const host::ModelBody& b : target) EXPECT_TRUE(host::isClosedBody(b.body)) << c.name;
    }
}

TEST_F(Model3D, CutAcrossAHoleAndAnLShapeGetsCapsWithHoles)
{
    // Both slabs have level 10 and thickness 10, so they span z 0 to 10. The cutting box reaches z
    // 4, keeping the upper 6 m, that is 60% of the volume, in one closed piece.
    API_Guid ring = slab({{{0, 0}, {4, 0}, {4, 4}, {0, 4}}, {{1, 1}, {1, 3}, {3, 3}, {3, 1}}}, 10, 10);
    API_Guid l = slab({{{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}}}, 10, 10);
    for (API_Guid g : {ring, l}) {
        host::Model3D target = host::ownModel(h.project(), *h.project().element(g));
        const double whole = host::modelVolume(target);
        std::string why;
        ASSERT_TRUE(host::subtractModel(target, Box(-1, -1, -1, 5, 5, 4), &why)) << why;
        ASSERT_EQ(target.size(), 1u);
        EXPECT_TRUE(host::isClosedBody(target.front().body));
        EXPECT_NEAR(host::modelVolume(target), whole * 0.6, 1e-9);
        API_Box3D box{};
        ASSERT_TRUE(host::modelBounds(target, box));
        EXPECT_DOUBLE_EQ(box.zMin, 4.0);
    }
}

TEST_F(Model3D, OperatorsTheStandInCannotModelAreRefused)
{
    // An L-shaped prism is not convex; an open panel encloses nothing.
    host::Project p;
    API_Element e = p.defaults(API_SlabID);
    e.slab.level = 1;
    e.slab.thickness = 1;
    const host::Model3D lShape = host::ownModel(
        p, *p.element(p.addElement(e, host::closedContours({{{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}}}))));
    host::Model3D open = Box(0, 0, 0, 1, 1, 1);
    // Dropping one face leaves the box open.
    open.front().body.polygons.pop_back();
    for (const host::Model3D& op : {lShape, open}) {
        host::Model3D target = Box(0, 0, 0, 2, 2, 2);
        const host::Model3D before = target;
        std::string why;
        // Each operator is refused with a reason, and the target keeps all its polygons.
        EXPECT_FALSE(host::subtractModel(target, op, &why));
        EXPECT_FALSE(why.empty());
        EXPECT_EQ(target.front().body.polygons.size(), before.front().body.polygons.size());
    }

    API_Guid target = slab({{{0, 0}, {2, 0}, {2, 2}, {0, 2}}}, 2, 2);
    API_Guid op = slab({{{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}}}, 1, 1);
    // The same rule holds for solid links: an L-shaped operator gives APIERR_NOTSUPPORTED and no
    // link is stored.
    EXPECT_EQ(ACAPI_Element_SolidLink_Create(target, op, APISolid_Subtract, 1), APIERR_NOTSUPPORTED);
    EXPECT_TRUE(h.project().solidLinks().empty());
}

TEST_F(Model3D, ALinkShowsInTheTargetsModelUntilRemoved)
{
    API_Guid target = slab({{{0, 0}, {4, 0}, {4, 3}, {0, 3}}}, 10, 10);
    // The target spans z 0 to 10. The operator, top 4 and thickness 5, spans -1 to 4 and overhangs
    // the target in x and y, so it removes the lowest 4 m.
    API_Guid op = slab({{{-1, -1}, {5, -1}, {5, 4}, {-1, 4}}}, 4, 5);
    API_Guid line = h.project().addLine(0, {0, 0}, {1, 0});
    const double whole = linkedVolume(target);
    const API_ElemInfo3D before = info(target);

    // An operation code outside the known ones is refused with APIERR_BADPARS.
    EXPECT_EQ(ACAPI_Element_SolidLink_Create(target, op, static_cast<API_SolidOperationID>(0x53414444), 1),
              APIERR_BADPARS);
    // An operator without a model gives APIERR_NO3D.
    EXPECT_EQ(ACAPI_Element_SolidLink_Create(target, line, APISolid_Subtract, 1), APIERR_NO3D);
    ASSERT_EQ(ACAPI_Element_SolidLink_Create(target, op, APISolid_Subtract, 1), NoError);
    // A second link between the same pair is refused.
    EXPECT_EQ(ACAPI_Element_SolidLink_Create(target, op, APISolid_Subtract, 1), APIERR_LINKEXIST);
    EXPECT_NEAR(linkedVolume(target), whole * 0.6, 1e-9);
    const API_ElemInfo3D i = info(target);
    const API_Body3D b = component(API_3DBody, i.firstBody).body;
    double zMin = 1e9;
    // Vertex indices refer to the body read just before.
    for (Int32 v = 1; v <= b.vertexCount; ++v) zMin = std::min(zMin, component(API_3DVertex, v).vertex.z);
    EXPECT_DOUBLE_EQ(zMin, 4.0);

    ASSERT_EQ(ACAPI_Element_SolidLink_Remove(target, op), NoError);
    EXPECT_EQ(ACAPI_Element_SolidLink_Remove(target, op), APIERR_LINKNOTEXIST);
    EXPECT_NEAR(linkedVolume(target), whole, 1e-9);
    // Removing the link restores both the volume and the number of bodies.
    EXPECT_EQ(info(target).lastBody - info(target).firstBody, before.lastBody - before.firstBody);
}

} // namespace
