// CGSUtil members that turn host polygons into the library's outlines with
// arc centres, build the host's polygon data from an element memo, and
// switch the current database to the floor plan and back.
#include <cmath>
#include <cstring>

#include "APIErrors.h"
#include "GSMemory.hpp"
#include "platform/gsutil/GSUtil.hpp"
#include "platform/gsutil/GSUtilHandles.hpp"

namespace {

// Pi, computed as the angle of the negative x axis.
const double kPi = std::atan2(0.0, -1.0);

using gsutil::AllocateTable;
using gsutil::Records;

} // namespace

// Returns the first arc record joining vertex i and i + 1 in either direction, or null when there
// is no arc list or no such record.
API_PolyArc* CGSUtil::IsArc(API_PolyArc* arcs, int count, int i)
{
    if (arcs == nullptr) return nullptr;
    for (int k = 0; k < count; ++k) {
        API_PolyArc& a = arcs[k];
        if ((a.begIndex == i && a.endIndex == i + 1) || (a.begIndex == i + 1 && a.endIndex == i)) return &a;
    }
    return nullptr;
}

// An angle near 0 counts as a straight edge: there is no centre and the result is false. A half
// turn gives the chord midpoint. Otherwise the centre lies off the midpoint along the chord's
// perpendicular, scaled by 1 / tan(angle/2). Example: from (0,0) to (2,0) with angle π/2, t = 1,
// so the centre is (1,1) with radius √2.
bool CGSUtil::ArcGetOrigo(const API_Coord* begC, const API_Coord* endC, double angle, API_Coord* origo)
{
    if (std::fabs(angle) < 1e-5) {
        *origo = API_Coord{0, 0};
        return false;
    }
    if (std::fabs(std::fabs(angle) - kPi) < 1e-5) {
        *origo = API_Coord{(begC->x + endC->x) / 2, (begC->y + endC->y) / 2};
        return true;
    }
    const double t = std::tan(angle / 2);
    origo->x = (begC->x + endC->x - (endC->y - begC->y) / t) / 2;
    origo->y = (begC->y + endC->y + (endC->x - begC->x) / t) / 2;
    return true;
}

// Contour k runs from `pends[k] + 1` to `pends[k + 1]`, including the closing repeat of its first
// point. The turning sense is measured on the bare points before centres are inserted. The indices
// must be valid; `ZoneToQelArea2` checks them before calling.
CQelCoord3DCrsPntArray CGSUtil::MemoToQelArea2(API_Coord* coords, int* pends, API_PolyArc* parcs, int nArcs,
                                               int contour)
{
    const int first = pends[contour] + 1;
    const int last = pends[contour + 1];

    CQelCoord3DCrsPntArray probe;
    for (int i = first; i <= last; ++i) probe.Append(CQelCoord3D(coords[i].x, coords[i].y, 0));
    // A non-negative area is taken as counter-clockwise.
    const bool ccw = probe.GetArea() >= 0;

    CQelCoord3DCrsPntArray outline;
    for (int i = first; i <= last; ++i) {
        outline.Append(CQelCoord3D(coords[i].x, coords[i].y, 0));
        if (i == last) break; // the closing vertex starts no edge of this contour
        const API_PolyArc* arc = IsArc(parcs, nArcs, i);
        API_Coord centre;
        if (arc == nullptr || !ArcGetOrigo(&coords[arc->begIndex], &coords[arc->endIndex], arc->arcAngle, &centre))
            continue;
        // The kind is the arc's own sense from vertex i to vertex i + 1,
        // whichever way the record and the contour run.
        const double sense = arc->begIndex == i ? arc->arcAngle : -arc->arcAngle;
        // Each centre is placed right after the start vertex of its edge.
        outline.push_back(CQelCoord3DCrsPnt(CQelCoord3D(centre.x, centre.y, 0),
                                            sense > 0 ? CQelCoord3DCrsPnt::CENTER_CCW : CQelCoord3DCrsPnt::CENTER_CW));
    }
    // The result runs counter-clockwise for the outer contour 0 and clockwise for every hole.
    if ((contour == 0 && !ccw) || (contour > 0 && ccw)) outline.Reverse();
    return outline;
}

std::vector<CQelCoord3DCrsPntArray> CGSUtil::ZoneToQelArea2(const API_Element& zone, bool all)
{
    std::vector<CQelCoord3DCrsPntArray> result;
    API_ElementMemo memo;
    std::memset(&memo, 0, sizeof memo);
    if (ACAPI_Element_GetMemo(zone.header.guid, &memo, 0x3FFFFFFFBFFFFFFFULL) == NoError) {
        const API_ZoneType& z = zone.zone;
        // Manual zones, and zones without the reference-line flag, use the drawn polygon; all
        // others use the additional reference polygon.
        const bool drawn = z.manual || !z.refLineFlag;
        API_Coord** coords = drawn ? memo.coords : memo.additionalPolyCoords;
        Int32** pends = drawn ? memo.pends : memo.additionalPolyPends;
        API_PolyArc** parcs = drawn ? memo.parcs : memo.additionalPolyParcs;
        int nContours = drawn ? Records(pends) - 1 : z.refPoly.nSubPolys;
        int nArcs = drawn ? z.poly.nArcs : z.refPoly.nArcs;
        // Counts that the tables cannot hold belong to a damaged memo.
        nContours = std::min(nContours, Records(pends) - 1);
        nArcs = std::max(0, std::min(nArcs, Records(parcs)));
        const Int32 nCoords = Records(coords);
        if (coords != nullptr && pends != nullptr && nContours > 0) {
            // Only the first contour is taken unless `all` is set.
            for (int k = 0; k < nContours && (k == 0 || all); ++k) {
                const Int32 from = (*pends)[k], to = (*pends)[k + 1];
                // Stops at the first contour whose bounds are empty, negative or beyond the
                // coordinate table.
                if (from < 0 || to <= from || to >= nCoords) break;
                result.push_back(MemoToQelArea2(*coords, *pends, parcs ? *parcs : nullptr, nArcs, k));
            }
        }
    }
    ACAPI_DisposeElemMemoHdls(&memo);
    return result;
}

GSErrCode CGSUtil::ConstructPoly2DDataFromElementMemo(const API_ElementMemo& memo, Geometry::Polygon2DData& data)
{
    return ConstructPoly2DDataFromElementMemo(memo.coords, memo.pends, memo.parcs, data);
}

// Copies record 0 as well, so `nVertices` is records minus one; an empty coordinate table still
// gets one zeroed record and 0 vertices. Contour ends are handled the same way. Any failed
// allocation frees everything already made and returns APIERR_MEMFULL; otherwise the bounding box
// is computed and the data validated.
GSErrCode CGSUtil::ConstructPoly2DDataFromElementMemo(API_Coord** coords, int** pends, API_PolyArc** parcs,
                                                      Geometry::Polygon2DData& data)
{
    Geometry::InitPolygon2DData(&data);
    bool failed = false;

    // Vertices keep the memo's 1-based indexing and its closing repeats.
    const Int32 coordRecords = std::max<Int32>(Records(coords), 1);
    data.nVertices = coordRecords - 1;
    data.vertices = AllocateTable<Geometry::Coord>(coordRecords);
    if (data.vertices == nullptr)
        failed = true;
    else if (Records(coords) > 0)
        std::memcpy(*data.vertices, *coords, static_cast<size_t>(coordRecords) * sizeof(API_Coord));

    // The memo's arcs count from 0, the data's from 1.
    if (!failed && parcs != nullptr && Records(parcs) >= 1) {
        data.nArcs = Records(parcs);
        data.arcs = AllocateTable<Geometry::PolyArcRec>(data.nArcs + 1);
        if (data.arcs == nullptr) {
            failed = true;
        } else {
            // Arc `a` of the memo goes to data record `a + 1`, leaving record 0 zeroed.
            for (Int32 a = 0; a < data.nArcs; ++a)
                (*data.arcs)[a + 1] = Geometry::PolyArcRec{(*parcs)[a].begIndex, (*parcs)[a].endIndex,
                                                           (*parcs)[a].arcAngle};
        }
    }

    if (!failed) {
        const Int32 endRecords = std::max<Int32>(Records(pends), 1);
        data.nContours = endRecords - 1;
        data.contourEnds = AllocateTable<UInt32>(endRecords);
        if (data.contourEnds == nullptr)
            failed = true;
        else if (Records(pends) > 0)
            std::memcpy(*data.contourEnds, *pends, static_cast<size_t>(endRecords) * sizeof(Int32));
    }

    if (failed) {
        Geometry::FreePolygon2DData(&data);
        return APIERR_MEMFULL;
    }
    Geometry::GetPolygon2DDataBoundBox(data, &data.boundBox);
    data.status |= Geometry::Polygon2DData_BoundBoxValid;
    Geometry::ValidatePolygon2DData(&data);
    return NoError;
}

GSErrCode CGSUtil::ChangeDatabaseFloorPlan()
{
    API_WindowInfo info;
    std::memset(&info, 0, sizeof info);
    info.typeID = APIWind_FloorPlanID;
    return ACAPI_Database(APIDb_ChangeCurrentDatabaseID, &info);
}

// Switches back only when the saved window was not the floor plan, since in that case
// `ChangeDatabaseFloorPlan` left nothing to undo. The first and third parameters are unused.
void CGSUtil::RestoreDatabase(int, API_WindowInfo& saved, API_WindowInfo&)
{
    if (saved.typeID != APIWind_FloorPlanID) ACAPI_Database(APIDb_ChangeCurrentDatabaseID, &saved);
}
