// CGSUtil members that turn the library's 3D geometry into host elements:
// blocks, face lists and boundary representations into morphs built through
// the host's body builder, one outline into a one-polygon morph body, and a
// block into a mesh.

#include "library/blocks/QelBlockCube.hpp"
#include "library/brep/QelBrep.hpp"
#include "library/geometry/QelAreaCoord3D.hpp"
#include "platform/gsutil/GSUtil.hpp"

#include <cstring>
#include <vector>

namespace {

// The morph record from the defaults with its placement; identity
// transformation, so the body is in model coordinates.
GSErrCode MorphSettings(API_Element& elem, short attribute, short layer, short story)
{
    // Cleared before the defaults are fetched, so the fields the host does not fill stay zero.
    std::memset(&elem, 0, sizeof elem);
    elem.header.typeID = API_MorphID;
    const GSErrCode err = ACAPI_Element_GetDefaults(&elem, nullptr);
    if (err != NoError) return err;
    elem.header.layer = layer;
    elem.header.floorInd = story;
    // An attribute of 0 keeps the default building material.
    if (attribute != 0) elem.morph.buildingMaterial = attribute;
    std::memset(elem.morph.tranmat, 0, sizeof elem.morph.tranmat);
    // Entries 0, 5 and 10 form the diagonal of the 3 by 4 matrix; with the translation left zero
    // the body stays in model coordinates.
    elem.morph.tranmat[0] = elem.morph.tranmat[5] = elem.morph.tranmat[10] = 1.0;
    return NoError;
}

// A body handle, or the reason there is none.
GSErrCode StartBody(void** body)
{
    *body = nullptr;
    const GSErrCode err = ACAPI_Body_Create(nullptr, nullptr, body);
    if (*body != nullptr) return NoError;
    // No body is a failure, not a cancel by the user.
    return err != NoError ? err : APIERR_MEMFULL;
}

// Finishes the body into a memo of its own, creates the element and copies
// its header when asked. The body handle is released.
GSErrCode FinishAndCreate(void*& body, API_Element& elem, API_Elem_Head* head)
{
    API_ElementMemo memo;
    std::memset(&memo, 0, sizeof memo);
    GSErrCode err = ACAPI_Body_Finish(body, &memo.morphBody, &memo.morphMaterialMapTable);
    // Disposed right after finishing, whether the finish worked or not; the caller's pointer is
    // left released.
    ACAPI_Body_Dispose(&body);
    if (err == NoError) err = ACAPI_Element_Create(&elem, &memo);
    if (err == NoError && head != nullptr) *head = elem.header;
    // The memo handles are freed on every path, so the caller owns nothing afterwards.
    ACAPI_DisposeElemMemoHdls(&memo);
    return err;
}

// Each polygon made with this overrides its surface with `material`.
API_OverriddenAttribute Surface(short material)
{
    API_OverriddenAttribute a;
    a.overridden = true;
    a.attributeIndex = material;
    return a;
}

UInt32 AddVertex(void* body, const CQelCoord3D& p)
{
    // Starts at 0; the host's result is not passed on, so a refused vertex gives only whatever
    // index the host leaves.
    UInt32 index = 0;
    ACAPI_Body_AddVertex(body, API_Coord3D{p.m_x, p.m_y, p.m_z}, index);
    return index;
}

Int32 AddEdge(void* body, UInt32 from, UInt32 to)
{
    Int32 index = 0;
    ACAPI_Body_AddEdge(body, from, to, index);
    return index;
}

// The normal's index; 0 when the host refused it.
Int32 AddNormal(void* body, const CQelVector3D& v, GSErrCode* err = nullptr)
{
    Int32 index = 0;
    const GSErrCode e = ACAPI_Body_AddPolyNormal(body, API_Vector3D{v.x, v.y, v.z}, index);
    if (err != nullptr) *err = e;
    return e == NoError ? index : 0;
}

// The host edges of an outline, each from the previous point to the point,
// the first from the last point.
std::vector<Int32> OutlineEdges(void* body, const std::vector<UInt32>& vertices)
{
    std::vector<Int32> edges;
    const size_t n = vertices.size();
    // For points a, b, c the edges are c→a, a→b and b→c; an empty outline gives no edges.
    for (size_t k = 0; k < n; ++k) edges.push_back(AddEdge(body, vertices[k == 0 ? n - 1 : k - 1], vertices[k]));
    return edges;
}

GS::Array<Int32> ToArray(const std::vector<Int32>& edges)
{
    GS::Array<Int32> list;
    for (Int32 e : edges) list.Push(e);
    return list;
}

} // namespace

// Builds n + 2 faces from n block points: a top face at `m_z` in point order, a bottom face at
// `m_zL` in reverse order so it faces the other way, and one quad per side. The plane equations
// are computed before `CreateMorph` reads each face's vector. Fewer than 3 points give
// APIERR_BADPARS.
GSErrCode CGSUtil::QelBlockToMorph(const CQelBlockCube& block, short material, short attribute, short layer,
                                   short story, API_Elem_Head* head)
{
    const CQelBlockCoordArray& v = block.m_Coord;
    const size_t n = v.size();
    if (n < 3) return APIERR_BADPARS;
    CQelAreaCoord3DArray faces;
    CQelAreaCoord3D top, bottom;
    for (size_t k = 0; k < n; ++k) top.push_back(CQelCoord3D(v[k].m_x, v[k].m_y, v[k].m_z));
    // Counts down from n - 1 to 0 without the unsigned index wrapping.
    for (size_t k = n; k-- > 0;) bottom.push_back(CQelCoord3D(v[k].m_x, v[k].m_y, v[k].m_zL));
    faces.push_back(top);
    faces.push_back(bottom);
    for (size_t k = 0; k < n; ++k) {
        const CQelBlockCoord& p = v[k == 0 ? n - 1 : k - 1];
        const CQelBlockCoord& c = v[k];
        CQelAreaCoord3D side;
        // Each side runs previous bottom, current bottom, current top, previous top, joining the
        // edge from the previous point to the current one.
        side.push_back(CQelCoord3D(p.m_x, p.m_y, p.m_zL));
        side.push_back(CQelCoord3D(c.m_x, c.m_y, c.m_zL));
        side.push_back(CQelCoord3D(c.m_x, c.m_y, c.m_z));
        side.push_back(CQelCoord3D(p.m_x, p.m_y, p.m_z));
        faces.push_back(side);
    }
    for (CQelAreaCoord3D& f : faces) f.CalcPlaneEquation();
    return CreateMorph(faces, material, attribute, layer, story, head);
}

GSErrCode CGSUtil::CreateMorph(const CQelAreaCoord3DArray& faces, short material, short attribute, short layer,
                               short story, API_Elem_Head* head)
{
    API_Element elem;
    GSErrCode err = MorphSettings(elem, attribute, layer, story);
    if (err != NoError) return err;
    void* body = nullptr;
    if ((err = StartBody(&body)) != NoError) return err;

    // Faces share no vertex: each point is a vertex of its own.
    std::vector<std::vector<UInt32>> vertices(faces.size());
    for (size_t f = 0; f < faces.size(); ++f)
        for (const CQelCoord3D& p : faces[f]) vertices[f].push_back(AddVertex(body, p));
    std::vector<std::vector<Int32>> edges;
    for (size_t f = 0; f < faces.size(); ++f) edges.push_back(OutlineEdges(body, vertices[f]));
    for (size_t f = 0; f < faces.size(); ++f) {
        const Int32 normal = AddNormal(body, faces[f].GetVector());
        UInt32 polygon = 0;
        // The result of adding the polygon is not checked; a refused face is left out without
        // stopping the build.
        ACAPI_Body_AddPolygon(body, ToArray(edges[f]), normal, Surface(material), polygon);
    }
    return FinishAndCreate(body, elem, head);
}

// Host vertices follow the brep's vertex order, and brep edges name vertices by position. A 0 in
// `hostEdge` marks an edge that could not be made. Each face group becomes one host polygon. The
// result is NoError even when some groups were skipped.
GSErrCode CGSUtil::CreateMorph(const CQelBrep& brep, short material, short attribute, short layer, short story,
                               API_Elem_Head* head)
{
    API_Element elem;
    GSErrCode err = MorphSettings(elem, attribute, layer, story);
    if (err != NoError) return err;
    void* body = nullptr;
    if ((err = StartBody(&body)) != NoError) return err;

    std::vector<UInt32> hostVertex;
    for (size_t k = 0; k < brep.m_Vertex.size(); ++k) {
        const CQelCoord3D& p = brep.m_Vertex[k];
        hostVertex.push_back(AddVertex(body, p));
        DBPrintf("Vertex %d %d %10.3lf %10.3lf %10.3lf\n", static_cast<int>(k), static_cast<int>(hostVertex.back()),
                 p.m_x, p.m_y, p.m_z);
    }
    // An edge naming no stored vertex gets no host edge (0).
    auto vertexOf = [&](int position) {
        return position >= 0 && static_cast<size_t>(position) < hostVertex.size() ? hostVertex[position] : 0u;
    };
    std::vector<Int32> hostEdge;
    for (const CBrepEdge& e : brep.m_Edge) {
        const UInt32 from = vertexOf(e.m_Start), to = vertexOf(e.m_End);
        const Int32 index = from != 0 && to != 0 ? AddEdge(body, from, to) : 0;
        hostEdge.push_back(index);
        DBPrintf("edge %d %d %d %d %d %d\n", static_cast<int>(index), e.m_Start, e.m_End, static_cast<int>(from),
                 static_cast<int>(to), static_cast<int>(index));
    }

    for (size_t g = 0; g < brep.m_Face.size(); ++g) {
        const CBrepFaceArray2& group = brep.m_Face[g];
        std::vector<Int32> edges;
        for (size_t f = 0; f < group.size(); ++f) {
            // A 0 entry separates each contour after the first from the one before it in the
            // polygon's edge list.
            if (f > 0) edges.push_back(0);
            for (size_t k = 0; k < group[f].size(); ++k) {
                const int number = group[f][k];
                // The negation is done in `long long` so that the most negative int does not
                // overflow.
                const size_t entry = static_cast<size_t>(number < 0 ? -static_cast<long long>(number) : number);
                // Numbers naming no edge of the table are left out.
                if (entry == 0 || entry > hostEdge.size() || hostEdge[entry - 1] == 0) continue;
                // Edge numbers count from 1 and the sign gives the direction: -3 becomes the
                // negated host index of table entry 3.
                const Int32 index = number > 0 ? hostEdge[entry - 1] : -hostEdge[entry - 1];
                edges.push_back(index);
                DBPrintf("Block[%d] Face[%d][%d] %d %d\n", static_cast<int>(g), static_cast<int>(f),
                         static_cast<int>(k), number, static_cast<int>(index));
            }
        }
        GSErrCode normalErr = NoError;
        const Int32 normal = AddNormal(body, group.GetVector(brep), &normalErr);
        // A group whose normal the host refuses is skipped entirely.
        if (normalErr != NoError) continue;
        UInt32 polygon = 0;
        ACAPI_Body_AddPolygon(body, ToArray(edges), normal, Surface(material), polygon);
    }
    return FinishAndCreate(body, elem, head);
}

// Fills only the memo's morph body and material table from one outline. The caller owns those
// handles and must dispose of them. The body is released on every path after it was started. An
// error from adding the polygon is reported before one from finishing.
GSErrCode CGSUtil::QelAreaToMemo(const CQelAreaCoord3D& area, short material, API_ElementMemo& memo)
{
    void* body = nullptr;
    if (GSErrCode err = StartBody(&body); err != NoError) return err;
    std::vector<UInt32> vertices;
    for (size_t k = 0; k < area.size(); ++k) {
        const CQelCoord3D& p = area[k];
        vertices.push_back(AddVertex(body, p));
        DBPrintf("Vertex %d %d %10.3lf %10.3lf %10.3lf\n", static_cast<int>(k), static_cast<int>(vertices.back()),
                 p.m_x, p.m_y, p.m_z);
    }
    std::vector<Int32> edges;
    const size_t n = vertices.size();
    for (size_t k = 0; k < n; ++k) {
        const size_t prev = k == 0 ? n - 1 : k - 1;
        edges.push_back(AddEdge(body, vertices[prev], vertices[k]));
        DBPrintf("edge %d %d %d %d %d %d\n", static_cast<int>(edges.back()), static_cast<int>(prev),
                 static_cast<int>(k), static_cast<int>(vertices[prev]), static_cast<int>(vertices[k]),
                 static_cast<int>(edges.back()));
    }
    const Int32 normal = AddNormal(body, area.GetVector());
    UInt32 polygon = 0;
    GSErrCode err = ACAPI_Body_AddPolygon(body, ToArray(edges), normal, Surface(material), polygon);
    const GSErrCode finish = ACAPI_Body_Finish(body, &memo.morphBody, &memo.morphMaterialMapTable);
    ACAPI_Body_Dispose(&body);
    return err != NoError ? err : finish;
}

// Builds the memo first and takes the morph settings with no attribute and story 0. The element is
// copied out only when creation succeeds, and the memo is disposed on every path.
GSErrCode CGSUtil::CreateMorph(const CQelAreaCoord3D& area, short material, short layer, API_Element* element)
{
    API_ElementMemo memo;
    std::memset(&memo, 0, sizeof memo);
    GSErrCode err = QelAreaToMemo(area, material, memo);
    API_Element elem;
    if (err == NoError) err = MorphSettings(elem, 0, layer, 0);
    if (err == NoError) err = ACAPI_Element_Create(&elem, &memo);
    if (err == NoError && element != nullptr) *element = elem;
    ACAPI_DisposeElemMemoHdls(&memo);
    return err;
}

GSErrCode CGSUtil::QelBlockToMesh(const CQelBlockCube& block, short pen, short material, short layer, short story,
                                  bool* bottomsDiffer, CMyUserDataCore* tag)
{
    const CQelBlockCoordArray& v = block.m_Coord;
    if (v.size() < 3) return APIERR_BADPARS;
    std::vector<API_Height> points;
    bool differ = false;
    for (const CQelBlockCoord& c : v) {
        points.push_back(API_Height{c.m_x, c.m_y, c.m_zL, c.m_z});
        // True as soon as any bottom height differs from the first point's bottom height.
        differ = differ || c.m_zL != v.front().m_zL;
    }
    const GSErrCode err = CreateMesh(points, pen, material, layer, story, tag);
    // Only ever sets true, and does so even when creating the mesh failed; the caller must start
    // `*bottomsDiffer` as false.
    if (differ && bottomsDiffer != nullptr) *bottomsDiffer = true;
    return err;
}
