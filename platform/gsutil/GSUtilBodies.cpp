// CGSUtil members that read the host's 3D model of an element into the
// library: its bodies as contour lists or boundary representations, the part
// of an element above a height (through a temporary slab subtracted from
// it) and a curtain wall's measures.

#include "library/brep/QelBrep.hpp"
#include "library/geometry/QelAreaCoord3D.hpp"
#include "platform/gsutil/GSUtil.hpp"
#include "platform/gsutil/GSUtilHandles.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace {

// Reads an element's 3D model from the host one component at a time. ReadComponent fetches a body,
// polygon, polygon edge, edge or vertex by kind and index. VertexTable holds a body's vertices
// moved into model coordinates by the body's matrix, and ReadPolygon turns each polygon's edges
// into contours through GetVertexIndex. ReadBody and ReadOneBlock serve GetAreaFromBlock and
// ToQelBrep, which walk the bodies named by the element's 3D info. CutZ builds a box slab with
// CreateSlab, subtracts it from the element through a solid link, reads the result as breps, then
// removes the link and deletes the slab.
GSErrCode ReadComponent(API_3DTypeID kind, Int32 index, API_Component3D& component)
{
    std::memset(&component, 0, sizeof component);
    component.header.typeID = kind;
    component.header.index = index;
    return ACAPI_3D_GetComponent(&component);
}

// The body's vertices in model coordinates, from entry 1; a host handle,
// null when it cannot be had.
class VertexTable {
public:
    // The table has count + 1 entries so that entries 1..count match the 1-based indices Fill
    // reads; entry 0 is never used. Example: 8 vertices give 9 entries. For a count at the Int32
    // maximum, count + 1 would overflow, so no table is made and Exists reports false.
    explicit VertexTable(Int32 count)
        : m_Count(count),
          m_Table(count < std::numeric_limits<Int32>::max() ? gsutil::AllocateTable<API_Coord3D>(count + 1) : nullptr)
    {
    }
    // The handle is released through the host; copying is deleted, so each table frees its handle
    // once.
    ~VertexTable()
    {
        GSHandle h = reinterpret_cast<GSHandle>(m_Table);
        BMKillHandle(&h);
    }
    VertexTable(const VertexTable&) = delete;
    VertexTable& operator=(const VertexTable&) = delete;

    bool Exists() const { return m_Table != nullptr; }
    // Only 1..count is valid. operator[] does no check of its own, so callers test Holds first.
    bool Holds(int index) const { return index >= 1 && index <= m_Count; }
    API_Coord3D& operator[](int index) { return (*m_Table)[index]; }

    // Reads and transforms every vertex; stops at the first error.
    GSErrCode Fill(const API_Body3D& body)
    {
        // tranmat is a 3x4 row-major matrix: entries 0..3 give x, 4..7 give y and 8..11 give z,
        // and the fourth entry of each row is the translation. Example: the identity with m[3] =
        // 10 moves (1,2,3) to (11,2,3).
        const double* m = body.tranmat;
        for (Int32 i = 1; i <= m_Count; ++i) {
            API_Component3D c;
            if (GSErrCode err = ReadComponent(API_3DVertex, i, c); err != NoError) return err;
            const API_Vertex3D& v = c.vertex;
            (*m_Table)[i] = API_Coord3D{m[0] * v.x + m[1] * v.y + m[2] * v.z + m[3],
                                        m[4] * v.x + m[5] * v.y + m[6] * v.z + m[7],
                                        m[8] * v.x + m[9] * v.y + m[10] * v.z + m[11]};
        }
        return NoError;
    }

private:
    // Number of vertices, the highest valid index.
    Int32 m_Count;
    // Host handle to the coordinates, or null when allocation was refused.
    API_Coord3D** m_Table;
};

// The contours of one polygon: the start vertex of each polygon edge, a
// separator closing a contour. An error ends it; what was read stays.
GSErrCode ReadPolygon(const API_Body3D& body, Int32 polygon, const API_Polygon3D& record, VertexTable& table,
                      CQelAreaCoord3DArray& contours)
{
    GSErrCode err = NoError;
    CQelAreaCoord3D contour;
    // A range outside the body's polygon edges is refused before reading.
    if (record.firstPolyEdge < 1 || record.lastPolyEdge > body.polyEdgeCount) err = APIERR_BADINDEX;
    for (Int32 e = record.firstPolyEdge; err == NoError && e <= record.lastPolyEdge; ++e) {
        // GetVertexIndex leaves -1 for a polygon edge that names no edge, and such an edge closes
        // the current contour.
        int vertex = -1;
        if ((err = CGSUtil::GetVertexIndex(e, &vertex)) != NoError) break;
        // Example: vertices A B C, a separator, then D E F give the contours {A,B,C} and {D,E,F};
        // the second is pushed after the loop.
        if (vertex == -1) {
            contours.push_back(contour);
            contour = CQelAreaCoord3D();
            continue;
        }
        if (!table.Holds(vertex)) {
            err = APIERR_BADINDEX;
            break;
        }
        const API_Coord3D& p = table[vertex];
        contour.push_back(CQelCoord3D(p.x, p.y, p.z));
        // Debug trace of each vertex: polygon of count, edge of last edge, then its coordinates.
        DBPrintf("%2d/%2d %2d/%2d (%10.3lf %10.3lf %10.3lf\n", static_cast<int>(polygon),
                 static_cast<int>(body.polygonCount), static_cast<int>(e), static_cast<int>(record.lastPolyEdge), p.x,
                 p.y, p.z);
    }
    // The last contour has no separator after it, so it is added here. After a refused range or an
    // error it is still added, empty or partial.
    contours.push_back(contour);
    return err;
}

// The contour lists of every polygon of the body just read, appended.
// *noTable tells that the vertex table could not be had (nothing read).
GSErrCode ReadBody(const API_Body3D& body, CQelAreaCoord3DArrayArray& polygons, bool* noTable)
{
    *noTable = false;
    // A negative count is refused before any table is allocated.
    if (body.vertexCount < 0) return APIERR_BADINDEX;
    VertexTable table(body.vertexCount);
    if (!table.Exists()) {
        *noTable = true;
        return APIERR_MEMFULL;
    }
    // A vertex error leaves err set, so the polygon loop does not run.
    GSErrCode err = table.Fill(body);
    for (Int32 k = 1; err == NoError && k <= body.polygonCount; ++k) {
        API_Component3D c;
        if ((err = ReadComponent(API_3DPolygon, k, c)) != NoError) break;
        CQelAreaCoord3DArray contours;
        err = ReadPolygon(body, k, c.polygon, table, contours);
        // The contours are appended even when ReadPolygon failed, so polygons keeps everything
        // read up to the error.
        polygons.push_back(contours);
    }
    return err;
}

// GetOneBlock with the one failure it reports: no vertex table.
GSErrCode ReadOneBlock(const API_Component3D& body, std::vector<CQelBrep>& breps)
{
    CQelAreaCoord3DArrayArray polygons;
    bool noTable = false;
    // Errors other than a missing table are ignored, and whatever was read before them still
    // becomes a brep.
    ReadBody(body.body, polygons, &noTable);
    if (noTable) return APIERR_MEMFULL;
    std::vector<std::vector<CQelAreaCoord3D>> faces;
    // Each polygon becomes one face, its contours copied into a plain vector for ToBrep.
    for (const CQelAreaCoord3DArray& contours : polygons) faces.emplace_back(contours.begin(), contours.end());
    CQelBrep brep;
    brep.ToBrep(faces);
    breps.push_back(std::move(brep));
    return NoError;
}

} // namespace

GSErrCode CGSUtil::GetVertexIndex(int polyEdge, int* vertex)
{
    if (vertex == nullptr) return APIERR_BADPARS;
    API_Component3D c;
    GSErrCode err = ReadComponent(API_3DPolyEdge, polyEdge, c);
    if (err != NoError) return err;
    *vertex = -1;
    // The edge number is signed. Positive means the edge is walked forward and its vertex1 starts
    // it; negative means it is walked backwards and its vertex2 starts it; zero is a contour
    // separator. Example: edge -7 reads edge 7 and gives its vertex2.
    const Int32 edge = c.polyEdge.edge;
    if (edge == 0) return NoError;
    err = ReadComponent(API_3DEdge, edge > 0 ? edge : -edge, c);
    if (err == NoError) *vertex = edge > 0 ? c.edge.vertex1 : c.edge.vertex2;
    return err;
}

GSErrCode CGSUtil::GetAreaFromBlock(const API_Elem_Head& head, CQelAreaCoord3DArrayArray& polygons)
{
    API_ElemInfo3D info;
    std::memset(&info, 0, sizeof info);
    // If the 3D info cannot be had, the body loop never starts and that error is returned.
    GSErrCode err = ACAPI_Element_Get3DInfo(head, &info);
    // Contours of every body are appended, one entry per polygon. The first error stops the loop,
    // and what was read stays in polygons.
    for (Int32 b = info.firstBody; err == NoError && b <= info.lastBody; ++b) {
        API_Component3D body;
        if ((err = ReadComponent(API_3DBody, b, body)) != NoError) break;
        bool noTable = false;
        err = ReadBody(body.body, polygons, &noTable);
    }
    return err;
}

void CGSUtil::GetOneBlock(const API_Component3D& body, std::vector<CQelBrep>& breps)
{
    // Every error is dropped; a missing vertex table just leaves breps without a new brep.
    ReadOneBlock(body, breps);
}

GSErrCode CGSUtil::ToQelBrep(const API_Elem_Head& head, std::vector<CQelBrep>& breps)
{
    API_ElemInfo3D info;
    std::memset(&info, 0, sizeof info);
    GSErrCode err = ACAPI_Element_Get3DInfo(head, &info);
    // One brep is appended per body. An error ends the loop, and breps keeps the breps made so
    // far.
    for (Int32 b = info.firstBody; err == NoError && b <= info.lastBody; ++b) {
        API_Component3D body;
        err = ReadComponent(API_3DBody, b, body);
        // A body without memory for its vertices stops the reading.
        if (err == NoError) err = ReadOneBlock(body, breps);
    }
    return err;
}

GSErrCode CGSUtil::CreateSlab(const API_Box3D& box, double top, double bottom, short attribute, API_Guid& guid)
{
    // The slab matches the box in plan. Example: x 0..4 and y 0..2 give centre (2,1), half sizes 2
    // and 1, and corners (0,0) (4,0) (4,2) (0,2) (0,0).
    const double cx = (box.xMin + box.xMax) / 2, cy = (box.yMin + box.yMax) / 2;
    const double halfWidth = (box.xMax - box.xMin) / 2, halfDepth = (box.yMax - box.yMin) / 2;

    API_Element slab;
    std::memset(&slab, 0, sizeof slab);
    slab.header.typeID = API_SlabID;
    GSErrCode err = ACAPI_Element_GetDefaults(&slab, nullptr);
    if (err != NoError) return err;

    API_ElementMemo memo;
    std::memset(&memo, 0, sizeof memo);
    // Coordinates are 1-based, so 6 entries hold the five corners in 1..5, and pends holds the
    // contour's start 0 and end 5.
    memo.coords = gsutil::AllocateTable<API_Coord>(6);
    memo.pends = gsutil::AllocateTable<Int32>(2);
    memo.meshPolyZ = gsutil::AllocateTable<double>(6);
    // Without its tables no slab is made: nothing to cut with.
    if (memo.coords == nullptr || memo.pends == nullptr || memo.meshPolyZ == nullptr) {
        ACAPI_DisposeElemMemoHdls(&memo);
        return APIERR_MEMFULL;
    }
    // Five coordinates, the first repeated at the end, close the rectangle.
    slab.slab.poly.nCoords = 5;
    slab.slab.poly.nSubPolys = 1;
    slab.slab.poly.nArcs = 0;
    (*memo.pends)[0] = 0;
    (*memo.pends)[1] = 5;
    const API_Coord corners[5] = {{cx - halfWidth, cy - halfDepth},
                                  {cx + halfWidth, cy - halfDepth},
                                  {cx + halfWidth, cy + halfDepth},
                                  {cx - halfWidth, cy + halfDepth},
                                  {cx - halfWidth, cy - halfDepth}};
    for (int i = 0; i < 5; ++i) (*memo.coords)[i + 1] = corners[i];

    slab.slab.thickness = top - bottom;
    // The level is relative to the slab's story, so the story's floor level is subtracted from the
    // absolute top.
    slab.slab.level = top - GetFlrLevel(slab.header.floorInd);
    slab.slab.buildingMaterial = attribute;
    slab.slab.offsetFromTop = 0;
    slab.slab.structure = 0;
    err = ACAPI_Element_Create(&slab, &memo);
    if (err == NoError) guid = slab.header.guid;
    // The memo handles are released whether or not creation succeeded.
    ACAPI_DisposeElemMemoHdls(&memo);
    return err;
}

GSErrCode CGSUtil::CutZ(const API_Guid& guid, double z, short attribute, std::vector<CQelBrep>& breps)
{
    API_Element element;
    std::memset(&element, 0, sizeof element);
    element.header.guid = guid;
    GSErrCode err = ACAPI_Element_Get(&element);
    if (err != NoError) return err;
    API_Box3D box;
    std::memset(&box, 0, sizeof box);
    if ((err = ACAPI_Database(APIDb_CalcBoundsID, &element.header.guid, &box)) != NoError) return err;

    // Growing the box by one unit on each side makes the slab overhang the element in plan.
    box.xMin -= 1;
    box.yMin -= 1;
    box.xMax += 1;
    box.yMax += 1;
    // The bottom lies one unit below the lower of z and the element's lowest point. Example: z 3
    // and zMin 0 give bottom -1 and thickness 4.
    const double bottom = std::min(z, box.zMin) - 1;
    API_Guid slab = APINULLGuid;
    if ((err = CreateSlab(box, z, bottom, attribute, slab)) != NoError) return err;

    err = ACAPI_Element_SolidLink_Create(element.header.guid, slab, APISolid_Subtract, 1);
    if (err == NoError) {
        // Its result is not checked; breps gets what the host models while the subtraction link
        // exists.
        ToQelBrep(element.header, breps);
        // The link is removed before the slab is deleted.
        err = ACAPI_Element_SolidLink_Remove(element.header.guid, slab);
    }
    // The slab goes in every case; a failure before it is what counts.
    std::vector<GS::Guid> list{APIGuid2GSGuid(slab)};
    const GSErrCode deleted = GSDeleteObject(list);
    return err != NoError ? err : deleted;
}

GSErrCode CGSUtil::GetCWallParameter(const API_Element& cwall, double* bottom, double* height, double* angle)
{
    if (bottom == nullptr || height == nullptr || angle == nullptr) return APIERR_BADPARS;
    const double level = GetFlrLevel(cwall.header.floorInd);
    API_Guid guid = cwall.header.guid;
    GSErrCode err = ACAPI_Goodies(APIAny_GetCurtainWallBottomID, &guid, bottom);
    *bottom += level;
    if (err != NoError) return err;

    API_QuantityPar params;
    std::memset(&params, 0, sizeof params);
    API_CurtainWallQuantity measures;
    std::memset(&measures, 0, sizeof measures);
    API_Quantities quantities;
    std::memset(&quantities, 0, sizeof quantities);
    quantities.cwall = &measures;
    API_QuantitiesMask mask;
    ACAPI_ELEMENT_QUANTITY_MASK_CLEAR(mask);
    // Only the height and the slant angle are requested.
    mask.cwall = API_CWallQuantity_Height | API_CWallQuantity_SlantAngle;
    err = ACAPI_Element_GetQuantities(guid, &params, &quantities, &mask);
    *height = measures.height * std::sin(measures.slantAngle);
    *angle = measures.slantAngle;
    return err;
}
