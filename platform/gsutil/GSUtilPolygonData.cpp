// CGSUtil members that carry plan polygons between the host's polygon data,
// its element polygons and the library's outlines, blocks and boundary
// representation; the signed angle of an arc and the hotlink test.
#include <cmath>
#include <cstring>
#include <limits>

#include "APIErrors.h"
#include "library/blocks/QelBlockCube.hpp"
#include "library/brep/QelBrep.hpp"
#include "library/core/QelAssert.hpp"
#include "library/geometry/QelArea.hpp"
#include "library/geometry/QelAreaCoord3D.hpp"
#include "platform/gsutil/GSUtil.hpp"
#include "platform/gsutil/GSUtilHandles.hpp"

namespace {

using gsutil::AllocateTable;
using gsutil::Records;

// The memo read of every part of an element.
constexpr std::uint64_t kAllMemoParts = 0x3FFFFFFFBFFFFFFFULL;

// Builds straight-edged polygon data of the outlines; *next is the first
// vertex entry left unfilled.
GSErrCode FillFromOutlines(const std::vector<CQelAreaCoord2D>& areas, Geometry::Polygon2DData& data, Int32* next)
{
    Geometry::InitPolygon2DData(&data);
    *next = 1;

    // Every outline needs a first point to close it with; the counts must
    // fit the host's tables.
    std::uint64_t vertices = 0;
    for (const CQelAreaCoord2D& area : areas) {
        if (area.empty()) return APIERR_BADPARS;
        vertices += area.size() + 1;
    }
    const std::uint64_t limit = static_cast<std::uint64_t>(std::numeric_limits<Int32>::max()) - 1;
    if (vertices > limit || areas.size() > limit) return APIERR_BADPARS;

    data.nVertices = static_cast<Int32>(vertices);
    data.vertices = AllocateTable<Geometry::Coord>(data.nVertices + 1);
    data.nContours = static_cast<Int32>(areas.size());
    data.contourEnds = data.vertices ? AllocateTable<UInt32>(data.nContours + 1) : nullptr;
    if (data.contourEnds == nullptr) {
        Geometry::FreePolygon2DData(&data);
        return APIERR_MEMFULL;
    }

    Geometry::Coord* v = *data.vertices;
    UInt32* ends = *data.contourEnds;
    Int32 pos = 1;
    for (size_t k = 0; k < areas.size(); ++k) {
        const CQelAreaCoord2D& area = areas[k];
        for (const CQelCoord2D& p : area) v[pos++] = Geometry::Coord{p.m_x, p.m_y};
        v[pos++] = Geometry::Coord{area.front().m_x, area.front().m_y};
        ends[k + 1] = ends[k] + static_cast<UInt32>(area.size() + 1);
    }
    *next = pos;

    Geometry::GetPolygon2DDataBoundBox(data, &data.boundBox);
    data.status |= Geometry::Polygon2DData_BoundBoxValid;
    Geometry::ValidatePolygon2DData(&data);
    return NoError;
}

// Whether the tables hold at least what the counts say.
bool TablesHoldCounts(const Geometry::Polygon2DData& data)
{
    if (data.nVertices < 0 || data.nContours < 0 || data.nArcs < 0) return false;
    if (Records(data.vertices) < data.nVertices + 1) return false;
    if (Records(data.contourEnds) < data.nContours + 1) return false;
    return data.nArcs == 0 || Records(data.arcs) >= data.nArcs + 1;
}

} // namespace

GSErrCode CGSUtil::ConstructPoly2DDataFromQelArea(const CQelAreaCoord2D& area, Geometry::Polygon2DData& data)
{
    return ConstructPoly2DDataFromQelArea(std::vector<CQelAreaCoord2D>{area}, data);
}

GSErrCode CGSUtil::ConstructPoly2DDataFromQelArea(const std::vector<CQelAreaCoord2D>& areas,
                                                  Geometry::Polygon2DData& data)
{
    Int32 next = 0;
    return FillFromOutlines(areas, data, &next);
}

GSErrCode CGSUtil::GetPolygon(const CQelAreaCoord2DArray& areas, Geometry::Polygon2DData& data)
{
    Int32 next = 0;
    const GSErrCode err = FillFromOutlines(areas, data, &next);
    if (err == NoError) QEL_ASSERT(next == data.nVertices + 1);
    return err;
}

GSErrCode CGSUtil::GetPolygon(const CQelAreaCoord2D& area, Geometry::Polygon2DData& data)
{
    CQelAreaCoord2DArray areas;
    areas.push_back(area);
    return GetPolygon(areas, data);
}

GSErrCode CGSUtil::GetPolygon(const API_Guid& guid, Geometry::Polygon2DData& data)
{
    Geometry::InitPolygon2DData(&data);
    API_Element element;
    std::memset(&element, 0, sizeof element);
    element.header.guid = guid;
    GSErrCode err = ACAPI_Element_Get(&element);
    if (err != NoError) return err;

    API_ElementMemo memo;
    std::memset(&memo, 0, sizeof memo);
    err = ACAPI_Element_GetMemo(guid, &memo, kAllMemoParts);
    if (err == NoError) err = ConstructPoly2DDataFromElementMemo(memo, data);
    ACAPI_DisposeElemMemoHdls(&memo);
    return err;
}

GSErrCode CGSUtil::ConvertPoly2DDataToAPIPolygon(const Geometry::Polygon2DData& data, API_Polygon& poly,
                                                 API_ElementMemo& memo)
{
    std::memset(&memo, 0, sizeof memo);
    std::memset(&poly, 0, sizeof poly);
    // Arc counts without an arc table, or counts beyond the tables, would
    // send the host reading past the memo.
    if (!TablesHoldCounts(data)) return APIERR_BADPARS;

    poly.nCoords = data.nVertices;
    poly.nSubPolys = data.nContours;
    poly.nArcs = data.nArcs;

    memo.coords = AllocateTable<API_Coord>(poly.nCoords + 1);
    memo.pends = AllocateTable<Int32>(poly.nSubPolys + 1);
    if (memo.coords == nullptr || memo.pends == nullptr) return APIERR_MEMFULL;
    for (Int32 i = 0; i <= poly.nCoords; ++i)
        (*memo.coords)[i] = API_Coord{(*data.vertices)[i].x, (*data.vertices)[i].y};
    for (Int32 k = 0; k <= poly.nSubPolys; ++k) (*memo.pends)[k] = static_cast<Int32>((*data.contourEnds)[k]);

    // The data's arcs count from 1, the memo's from 0.
    if (data.arcs != nullptr && data.nArcs > 0) {
        memo.parcs = AllocateTable<API_PolyArc>(poly.nArcs);
        if (memo.parcs == nullptr) return APIERR_MEMFULL;
        for (Int32 a = 0; a < poly.nArcs; ++a) {
            const Geometry::PolyArcRec& r = (*data.arcs)[a + 1];
            (*memo.parcs)[a] = API_PolyArc{r.begIndex, r.endIndex, r.arcAngle};
        }
    }
    return NoError;
}

GSErrCode CGSUtil::ConvertPoly2DDataToQelBrep(const Geometry::Polygon2DData& data, double z, CQelBrep& brep)
{
    std::vector<CQelAreaCoord3D> contours;
    const Int32 vertexRecords = Records(data.vertices);
    const Int32 contourCount = std::min(data.nContours, Records(data.contourEnds) - 1);
    for (Int32 k = 1; k <= contourCount; ++k) {
        const Int64 from = static_cast<Int64>((*data.contourEnds)[k - 1]) + 1;
        Int64 to = (*data.contourEnds)[k];
        // Ends that leave the vertex table belong to damaged data.
        if (to >= vertexRecords || to < from) continue;
        const Geometry::Coord* v = *data.vertices;
        // The closing repeat would make an edge from the first vertex to itself.
        if (to > from && v[to].x == v[from].x && v[to].y == v[from].y) --to;
        CQelAreaCoord3D contour;
        for (Int64 i = from; i <= to; ++i) contour.push_back(CQelCoord3D(v[i].x, v[i].y, z));
        contour.SetMaxMin();
        contour.GetPlaneEquation();
        contours.push_back(std::move(contour));
    }
    std::vector<std::vector<CQelAreaCoord3D>> faces;
    if (!contours.empty()) faces.push_back(std::move(contours));
    brep.ToBrep(faces);
    return NoError;
}

CQelBlockCube CGSUtil::Poly2QelBlock(const API_Polygon& poly, API_ElementMemo memo)
{
    CQelBlockCube block;
    if (poly.nSubPolys >= 1 && Records(memo.pends) >= 2) {
        const Int64 from = static_cast<Int64>((*memo.pends)[0]) + 1;
        const Int64 to = (*memo.pends)[1];
        // A first contour that leaves the coordinate table gives no outline.
        if (from >= 1 && to <= Records(memo.coords)) {
            for (Int64 i = from; i < to; ++i)
                block.m_Coord.push_back(CQelBlockCoord((*memo.coords)[i].x, (*memo.coords)[i].y));
        }
    }
    block.EraseSamePoint();
    block.SetMinMax();
    return block;
}

double CGSUtil::GetArcAngle(const CQelCoord2D& start, const CQelCoord2D& end, const CQelCoord2D& centre)
{
    double ux = start.m_x - centre.m_x, uy = start.m_y - centre.m_y;
    // A start on the centre has no direction: the angle is 0, not NaN.
    const double len = std::sqrt(ux * ux + uy * uy);
    if (len > 0) {
        ux /= len;
        uy /= len;
    }
    const double vx = end.m_x - centre.m_x, vy = end.m_y - centre.m_y;
    return -std::atan2(ux * vy - uy * vx, ux * vx + uy * vy);
}

bool CGSUtil::IsHotlinkElement(const API_Guid& guid)
{
    API_Guid element = guid;
    API_Guid node = APINULLGuid;
    if (ACAPI_Goodies(APIAny_GetHotlinkNodeGuidID, &element, &node) != NoError) return false;
    return !(node == APINULLGuid);
}
