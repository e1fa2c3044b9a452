// CGSUtil: drawing elements of the host, optionally tagged and observed.

#include "platform/gsutil/GSUtil.hpp"

#include "Geometry.hpp"
#include "library/core/QelShims.hpp"
#include "platform/userdata/MyUserData.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace {

// Creates drawing elements in the host (lines, polylines, circles, arcs, hatches of several
// shapes, text, meshes and a library-part 3D line), reads a wall's window or door links and moves
// an element in the drawing order. Most Create methods start from the type's default record
// through defaults, override pen, line type and layer only where the given value is non-zero, and
// fill a 1-based coordinate memo prepared by contourMemo. They then end in create, which adds the
// guid to the list and copies the element out, then sets user data and attaches an observer only
// while no error has occurred. CreateMesh calls the host directly and only tags.
constexpr short KeepStory = 15000;
// atan2(0, -1) gives π.
const double Pi = std::atan2(0.0, -1.0);

// The default record of a type, with the common overrides applied.
GSErrCode defaults(API_ElemTypeID type, API_Element& e, short layer, short story)
{
    // The record is cleared so that only the type id reaches GetDefaults.
    std::memset(&e, 0, sizeof(e));
    e.header.typeID = type;
    GSErrCode err = ACAPI_Element_GetDefaults(&e, nullptr);
    if (err != NoError)
        return err;
    // A layer of zero keeps the default layer, and a story of KeepStory (15000) keeps the default
    // story.
    if (layer != 0)
        e.header.layer = layer;
    if (story != KeepStory)
        e.header.floorInd = story;
    return NoError;
}

void setPen(API_ExtendedPenType& pen, short index)
{
    // An index of zero keeps the default pen; any other index also clears the colour override pen.
    if (index != 0) {
        pen.penIndex = index;
        pen.colorOverridePenIndex = 0;
    }
}

// Creates the element and does what follows a creation: the guid list, the
// element out, the tag and the observer. The memo's handles are released.
GSErrCode create(API_Element& e, API_ElementMemo* memo, GS::Array<API_Guid>* guids, API_Element* elemOut,
                 CMyUserDataCore* tag, bool observe)
{
    // A failed creation skips every follow-up step, but the memo is still disposed.
    GSErrCode err = ACAPI_Element_Create(&e, memo);
    if (err == NoError) {
        if (guids != nullptr)
            guids->Push(e.header.guid);
        if (elemOut != nullptr)
            *elemOut = e;
        // The user data is set before the observer is attached. A tag error skips the observer and
        // is returned, although the element was created.
        if (tag != nullptr)
            err = tag->SetUserData(&e.header);
        if (err == NoError && observe)
            err = ACAPI_Element_AttachObserver(e.header.guid, 0);
    }
    if (memo != nullptr)
        ACAPI_DisposeElemMemoHdls(memo);
    return err;
}

// One closed or open contour of n coordinates (1-based) with room for arcs.
bool contourMemo(API_ElementMemo& memo, int nCoords, int nArcs)
{
    std::memset(&memo, 0, sizeof(memo));
    // n coordinates need n + 1 entries because index 0 is unused, and pends marks one contour from
    // 0 to n. Example: a closed square with 5 coordinates takes 6 entries.
    memo.coords = reinterpret_cast<API_Coord**>(CGSUtil::BMhAllClear((nCoords + 1) * static_cast<int>(sizeof(API_Coord))));
    memo.pends = reinterpret_cast<Int32**>(CGSUtil::BMhAllClear(2 * static_cast<int>(sizeof(Int32))));
    if (nArcs > 0)
        memo.parcs = reinterpret_cast<API_PolyArc**>(CGSUtil::BMhAllClear(nArcs * static_cast<int>(sizeof(API_PolyArc))));
    // If any allocation fails, every handle already allocated is released and false is returned.
    if (memo.coords == nullptr || memo.pends == nullptr || (nArcs > 0 && memo.parcs == nullptr)) {
        ACAPI_DisposeElemMemoHdls(&memo);
        return false;
    }
    (*memo.pends)[0] = 0;
    (*memo.pends)[1] = nCoords;
    return true;
}

void setPoly(API_Polygon& poly, int nCoords, int nArcs)
{
    poly.nCoords = nCoords;
    poly.nSubPolys = 1;
    poly.nArcs = nArcs;
}

// The hatch pens, line type and fill of the circle and slot hatches.
void hatchSettings(API_Element& e, short contPen, short ltype, short fillPen, short fillType, short extra)
{
    setPen(e.hatch.contPen, contPen);
    setPen(e.hatch.fillPen, fillPen);
    if (ltype != 0)
        e.hatch.ltypeInd = ltype;
    if (fillType != 0)
        e.hatch.fillInd = fillType;
    if (extra != 0)
        e.hatch.extraSetting = extra;
}

} // namespace

GSHandle CGSUtil::BMhAllClear(int size)
{
    // The handle is zero-filled; a null result is checked by every caller in this document.
    return BMAllocateHandle(size, ALLOCATE_CLEAR, 0);
}

void CGSUtil::CalcCosSin(API_Coord& a, API_Coord& b, double* cosine, double* sine, double* length)
{
    const double d = _hypot(b.x - a.x, b.y - a.y);
    // Two equal points have no direction: cosine 1 and sine 0 keep the
    // callers' shapes finite.
    const double c = d > 0.0 ? (b.x - a.x) / d : 1.0;
    const double s = d > 0.0 ? (b.y - a.y) / d : 0.0;
    if (cosine != nullptr)
        *cosine = c;
    if (sine != nullptr)
        *sine = s;
    if (length != nullptr)
        *length = d;
}

GSErrCode CGSUtil::CreateLine(double begX, double begY, double endX, double endY, short pen, short ltype, short layer,
                              short story, GS::Array<API_Guid>* guids, API_ArrowData* arrows, API_Element* elemOut,
                              CMyUserDataCore* tag, bool observe)
{
    // A zero-length line is not created but counts as success, and guids and elemOut are left
    // untouched.
    if (begX == endX && begY == endY)
        return NoError;
    API_Element e;
    if (GSErrCode err = defaults(API_LineID, e, layer, story); err != NoError)
        return err;
    setPen(e.line.linePen, pen);
    if (ltype != 0)
        e.line.ltypeInd = ltype;
    e.line.begC = {begX, begY};
    e.line.endC = {endX, endY};
    // Without arrow data both arrows are switched off, overriding the defaults.
    if (arrows != nullptr) {
        e.line.arrowData = *arrows;
    } else {
        e.line.arrowData.begArrow = false;
        e.line.arrowData.endArrow = false;
    }
    return create(e, nullptr, guids, elemOut, tag, observe);
}

GSErrCode CGSUtil::CreatePolyLine(std::vector<API_Coord>& points, short pen, short ltype, short layer, short story,
                                  GS::Array<API_Guid>* guids, API_ArrowData* arrows, API_Element* elemOut,
                                  CMyUserDataCore* tag, bool observe)
{
    API_Element e;
    if (GSErrCode err = defaults(API_PolyLineID, e, layer, story); err != NoError)
        return err;
    setPen(e.polyLine.linePen, pen);
    if (ltype != 0)
        e.polyLine.ltypeInd = ltype;
    if (arrows != nullptr)
        e.polyLine.arrowData = *arrows;
    const int n = static_cast<int>(points.size());
    API_ElementMemo memo;
    if (!contourMemo(memo, n, 0))
        return APIERR_MEMFULL;
    // The points go into entries 1..n as given; no closing point is added here, unlike the hatches
    // and the mesh.
    for (int i = 0; i < n; ++i)
        (*memo.coords)[i + 1] = points[static_cast<std::size_t>(i)];
    setPoly(e.polyLine.poly, n, 0);
    return create(e, &memo, guids, elemOut, tag, observe);
}

GSErrCode CGSUtil::CreateCircle(double x, double y, double r, short pen, short ltype, short layer, short story,
                                GS::Array<API_Guid>* guids, API_Element* elemOut, CMyUserDataCore* tag, bool observe)
{
    API_Element e;
    if (GSErrCode err = defaults(API_CircleID, e, layer, story); err != NoError)
        return err;
    setPen(e.circle.linePen, pen);
    if (ltype != 0)
        e.circle.ltypeInd = ltype;
    e.circle.origC = {x, y};
    e.circle.r = r;
    e.circle.mainAxisDir = 0.0;
    e.circle.ratio = 1.0;
    e.arc = e.circle;
    return create(e, nullptr, guids, elemOut, tag, observe);
}

GSErrCode CGSUtil::CreateArc(double x, double y, double r, double begAng, double endAng, short pen, short ltype,
                             short layer, short story, GS::Array<API_Guid>* guids, API_Element* elemOut,
                             CMyUserDataCore* tag, bool observe)
{
    API_Element e;
    if (GSErrCode err = defaults(API_ArcID, e, layer, story); err != NoError)
        return err;
    setPen(e.arc.linePen, pen);
    if (ltype != 0)
        e.arc.ltypeInd = ltype;
    e.arc.origC = {x, y};
    e.arc.r = r;
    e.arc.mainAxisDir = 0.0;
    e.arc.ratio = 1.0;
    e.arc.begAng = begAng;
    e.arc.endAng = endAng;
    return create(e, nullptr, guids, elemOut, tag, observe);
}

GSErrCode CGSUtil::CreateHatch(std::vector<API_Coord> points, short contPen, short ltype, short layer, short fillPen,
                               short bgPen, short fillType, short story, GS::Array<API_Guid>* guids,
                               API_Element* elemOut, CMyUserDataCore* tag, bool observe)
{
    API_Element e;
    if (GSErrCode err = defaults(API_HatchID, e, layer, story); err != NoError)
        return err;
    hatchSettings(e, contPen, ltype, fillPen, fillType, 0);
    e.hatch.fillBGPen = bgPen;
    const int n = static_cast<int>(points.size());
    API_ElementMemo memo;
    // One more coordinate is reserved so the first point can be repeated at n + 1, closing the
    // contour. Example: 3 points give 4 coordinates.
    if (!contourMemo(memo, n + 1, 0))
        return APIERR_MEMFULL;
    for (int i = 0; i < n; ++i)
        (*memo.coords)[i + 1] = points[static_cast<std::size_t>(i)];
    if (n > 0)
        (*memo.coords)[n + 1] = points.front();
    setPoly(e.hatch.poly, n + 1, 0);
    return create(e, &memo, guids, elemOut, tag, observe);
}

GSErrCode CGSUtil::CreateCircleHatch(API_Coord c, double r, short contPen, short ltype, short layer, short fillPen,
                                     short fillType, short story, GS::Array<API_Guid>* guids, short extra,
                                     API_Element* elemOut, CMyUserDataCore* tag, bool observe)
{
    API_Element e;
    if (GSErrCode err = defaults(API_HatchID, e, layer, story); err != NoError)
        return err;
    hatchSettings(e, contPen, ltype, fillPen, fillType, extra);
    API_ElementMemo memo;
    // The circle uses three coordinates (bottom, top, bottom again) joined by two arcs of angle
    // -π, one semicircle each way. Example: centre (0,0) and r 1 give (0,-1), (0,1), (0,-1).
    if (!contourMemo(memo, 3, 2))
        return APIERR_MEMFULL;
    (*memo.coords)[1] = {c.x, c.y - r};
    (*memo.coords)[2] = {c.x, c.y + r};
    (*memo.coords)[3] = {c.x, c.y - r};
    (*memo.parcs)[0] = {1, 2, -Pi};
    (*memo.parcs)[1] = {2, 3, -Pi};
    setPoly(e.hatch.poly, 3, 2);
    return create(e, &memo, guids, elemOut, tag, observe);
}

GSErrCode CGSUtil::CreateArcHatch(API_Coord a, API_Coord b, double w, short contPen, short ltype, short layer,
                                  short fillPen, short fillType, short story, GS::Array<API_Guid>* guids, short extra,
                                  API_Element* elemOut, CMyUserDataCore* tag, bool observe)
{
    API_Element e;
    if (GSErrCode err = defaults(API_HatchID, e, layer, story); err != NoError)
        return err;
    hatchSettings(e, contPen, ltype, fillPen, fillType, extra);
    double c = 0.0, s = 0.0;
    // (c, s) is the unit direction from a to b; (s, -c) is used as the side offset below.
    CalcCosSin(a, b, &c, &s, nullptr);
    API_ElementMemo memo;
    if (!contourMemo(memo, 5, 2))
        return APIERR_MEMFULL;
    // The slot has half-width w around segment a-b. Example: a (0,0), b (4,0) and w 1 give (0,-1),
    // (0,1), (4,1), (4,-1); arcs 1-2 and 3-4 are half-circle caps at a and at b.
    API_Coord* p = *memo.coords;
    p[1] = {a.x + w * s, a.y - w * c};
    p[2] = {a.x - w * s, a.y + w * c};
    p[3] = {b.x - w * s, b.y + w * c};
    p[4] = {b.x + w * s, b.y - w * c};
    p[5] = p[1];
    (*memo.parcs)[0] = {1, 2, -Pi};
    (*memo.parcs)[1] = {3, 4, -Pi};
    setPoly(e.hatch.poly, 5, 2);
    return create(e, &memo, guids, elemOut, tag, observe);
}

GSErrCode CGSUtil::CreateArcArcHatch(API_Coord a, API_Coord b, API_Coord centre, bool ccw, double w, short contPen,
                                     short ltype, short layer, short fillPen, short fillType, short story,
                                     GS::Array<API_Guid>* guids, short extra, API_Element* elemOut,
                                     CMyUserDataCore* tag, bool observe)
{
    API_Element e;
    if (GSErrCode err = defaults(API_HatchID, e, layer, story); err != NoError)
        return err;
    hatchSettings(e, contPen, ltype, fillPen, fillType, extra);
    double ca = 0.0, sa = 0.0, r = 0.0, cb = 0.0, sb = 0.0;
    // The radius is taken from a alone; b only gives a direction, so its end of the band lies at
    // the same radius.
    CalcCosSin(centre, a, &ca, &sa, &r);
    CalcCosSin(centre, b, &cb, &sb, nullptr);
    API_ElementMemo memo;
    if (!contourMemo(memo, 5, 4))
        return APIERR_MEMFULL;
    API_Coord* p = *memo.coords;
    // Points 1 and 4 lie at r - w and points 2 and 3 at r + w. Example: centre (0,0), a (2,0), b
    // (0,2) and w 0.5 give (1.5,0), (2.5,0), (0,2.5), (0,1.5).
    p[1] = {centre.x + (r - w) * ca, centre.y + (r - w) * sa};
    p[2] = {centre.x + (r + w) * ca, centre.y + (r + w) * sa};
    p[3] = {centre.x + (r + w) * cb, centre.y + (r + w) * sb};
    p[4] = {centre.x + (r - w) * cb, centre.y + (r - w) * sb};
    p[5] = p[1];
    const Geometry::Coord gc{centre.x, centre.y}, ga{a.x, a.y}, gb{b.x, b.y};
    // The caps' half turns take their sign from ccw. The outer arc (2 to 3) gets its angle from
    // GetViewAngle over centre, a and b. The inner arc (4 to 5) passes b before a with the
    // opposite sign, so it leads back to the start.
    const double cap = ccw ? Pi : -Pi;
    (*memo.parcs)[0] = {1, 2, cap};
    (*memo.parcs)[1] = {2, 3, Geometry::GetViewAngle(&gc, &ga, &gb, ccw ? 1.0 : -1.0, 0)};
    (*memo.parcs)[2] = {3, 4, cap};
    (*memo.parcs)[3] = {4, 5, Geometry::GetViewAngle(&gc, &gb, &ga, ccw ? -1.0 : 1.0, 0)};
    setPoly(e.hatch.poly, 5, 4);
    return create(e, &memo, guids, elemOut, tag, observe);
}

GSErrCode CGSUtil::CreateText(double x, double y, const char* text, double size, double angle, bool nonBreaking,
                              API_AnchorID anchor, API_JustID just, short font, short pen, short layer, short story,
                              GS::Array<API_Guid>* guids, API_Element* elemOut, CMyUserDataCore* tag, bool observe)
{
    // Angles above 90 degrees lose a half turn and those below -90 gain one: 120 becomes -60, and
    // -135 becomes 45.
    if (angle > 90.0)
        angle -= 180.0;
    else if (angle < -90.0)
        angle += 180.0;
    API_Element e;
    if (GSErrCode err = defaults(API_TextID, e, layer, story); err != NoError)
        return err;
    e.text.anchor = anchor;
    e.text.just = just;
    if (font != 0)
        e.text.font = font;
    if (pen != 0)
        e.text.pen = pen;
    if (size != 0.0)
        e.text.size = size;
    e.text.nonBreaking = nonBreaking;
    e.text.loc = {x, y};
    e.text.fixedContent = true;
    e.text.lineCount = 1;
    // Degrees are converted to the radians stored in the record.
    e.text.angle = angle * Pi / 180.0;
    // A null text is written as an empty string; the handle holds the text and its terminating
    // zero.
    const char* t = text != nullptr ? text : "";
    const int len = static_cast<int>(std::strlen(t));
    API_ElementMemo memo;
    std::memset(&memo, 0, sizeof(memo));
    memo.textContent = reinterpret_cast<char**>(BMhAllClear(len + 1));
    // No handle is held on this path, so there is nothing to release.
    if (memo.textContent == nullptr)
        return APIERR_MEMFULL;
    std::memcpy(*memo.textContent, t, static_cast<std::size_t>(len) + 1);
    return create(e, &memo, guids, elemOut, tag, observe);
}

GSErrCode CGSUtil::CreateMesh(std::vector<API_Height>& points, short pen, short material, short layer, short story,
                              CMyUserDataCore* tag)
{
    // base ends as the lowest bottom of the points; with no points it stays at 1e38.
    double base = 1e38;
    for (const auto& p : points)
        base = std::min(base, p.bottom);
    API_Element e;
    std::memset(&e, 0, sizeof(e));
    e.header.typeID = API_MeshID;
    API_ElementMemo memo;
    std::memset(&memo, 0, sizeof(memo));
    // The second call fills a memo only for the defaults; its handles are disposed at once, and
    // contourMemo clears the memo before rebuilding it.
    GSErrCode err = ACAPI_Element_GetDefaults(&e, nullptr);
    if (err == NoError)
        err = ACAPI_Element_GetDefaults(&e, &memo);
    ACAPI_DisposeElemMemoHdls(&memo);
    if (err != NoError)
        return err;
    if (layer != 0)
        e.header.layer = layer;
    e.header.floorInd = story;
    // The level is the lowest bottom relative to the story, and each point's height is its top
    // above that base. Example: bottoms 2 and 3, tops 5 and 6 and a story level of 0 give level 2
    // and heights 3 and 4.
    e.mesh.level = base - GetFlrLevel(story);
    e.mesh.skirtLevel = 0.0;
    e.mesh.topMat = {true, material};
    e.mesh.sideMat = {true, material};
    e.mesh.botMat = {true, material};
    if (pen != 0)
        e.mesh.pen = pen;
    const int n = static_cast<int>(points.size());
    if (!contourMemo(memo, n + 1, 0))
        return APIERR_MEMFULL;
    memo.meshPolyZ = reinterpret_cast<double**>(BMhAllClear((n + 2) * static_cast<int>(sizeof(double))));
    if (memo.meshPolyZ == nullptr) {
        ACAPI_DisposeElemMemoHdls(&memo);
        return APIERR_MEMFULL;
    }
    for (int i = 0; i < n; ++i) {
        const API_Height& p = points[static_cast<std::size_t>(i)];
        (*memo.coords)[i + 1] = {p.x, p.y};
        (*memo.meshPolyZ)[i + 1] = p.top - base;
    }
    // The contour is closed by repeating the first coordinate and its height at n + 1.
    if (n > 0) {
        (*memo.coords)[n + 1] = (*memo.coords)[1];
        (*memo.meshPolyZ)[n + 1] = (*memo.meshPolyZ)[1];
    }
    setPoly(e.mesh.poly, n + 1, 0);
    // Only the tag follows creation here: no guid list, element out or observer.
    err = ACAPI_Element_Create(&e, &memo);
    if (err == NoError && tag != nullptr)
        err = tag->SetUserData(&e.header);
    ACAPI_DisposeElemMemoHdls(&memo);
    return err;
}

GSErrCode CGSUtil::Create3DLine(int libInd, double begX, double begY, double begZ, double endX, double endY,
                                double endZ, bool show2D, short pen, short ltype, short layer, short story,
                                GS::Array<API_Guid>* guids, API_Element* elemOut, CMyUserDataCore* tag, bool observe)
{
    API_ParamOwnerType owner;
    std::memset(&owner, 0, sizeof(owner));
    owner.libInd = libInd;
    owner.typeID = API_ObjectID;
    API_GetParamsType params;
    std::memset(&params, 0, sizeof(params));
    // The part's parameters are opened, the end points and Show2D are written, and the active list
    // is read out. They are closed on every path, and the list handle is released on failure.
    GSErrCode err = ACAPI_Goodies(APIAny_OpenParametersID, &owner);
    if (err == NoError) {
        const std::pair<const char*, double> values[] = {{"begX", begX}, {"begY", begY}, {"begZ", begZ},
                                                         {"endX", endX}, {"endY", endY}, {"endZ", endZ}};
        for (const auto& [name, value] : values)
            if (err == NoError)
                err = ChangeObjectParameter(name, value, 0, 0);
        if (err == NoError)
            err = ChangeObjectParameter("Show2D", show2D ? 1 : 0, 0, 0);
        if (err == NoError)
            err = ACAPI_Goodies(APIAny_GetActParametersID, &params);
    }
    ACAPI_Goodies(APIAny_CloseParametersID);
    if (err != NoError) {
        ACAPI_DisposeAddParHdl(&params.params);
        return err;
    }

    API_Element e;
    std::memset(&e, 0, sizeof(e));
    e.header.typeID = API_ObjectID;
    err = ACAPI_Element_GetDefaults(&e, nullptr);
    if (err != NoError) {
        ACAPI_DisposeAddParHdl(&params.params);
        return err;
    }
    if (layer != 0)
        e.header.layer = layer;
    if (story != KeepStory)
        e.header.floorInd = story;
    else
        e.header.floorInd = static_cast<short>(e.header.floorInd - e.object.storyOffset);
    e.object.storyOffset = 0;
    e.object.reflected = false;
    e.object.lockedPos = false;
    e.object.fixedSize = true;
    e.object.useObjSectAttrs = true;
    if (pen != 0)
        e.object.pen = pen;
    if (ltype != 0)
        e.object.ltypeInd = ltype;
    e.object.libInd = libInd;
    e.object.pos = {0.0, 0.0};
    e.object.angle = 0.0;
    // The position and this level put the object's origin at plan (0, 0) and absolute height 0.
    e.object.level = -GetFlrLevel(e.header.floorInd);
    API_ElementMemo memo;
    std::memset(&memo, 0, sizeof(memo));
    // The parameter handle passes to the memo, so create disposes of it with the memo.
    memo.params = params.params;
    return create(e, &memo, guids, elemOut, tag, observe);
}

namespace {

GSErrCode wallLinks(const API_Guid& wall, std::uint64_t mask, API_Guid*** links, int* count)
{
    *count = 0;
    API_ElementMemo memo;
    std::memset(&memo, 0, sizeof(memo));
    GSErrCode err = ACAPI_Element_GetMemo(wall, &memo, mask);
    if (err == NoError) {
        // Any mask other than the windows mask reads the doors list.
        API_Guid** list = mask == APIMemoMask_WallWindows ? memo.wallWindows : memo.wallDoors;
        if (list != nullptr) {
            *count = BMGetHandleSize(reinterpret_cast<GSConstHandle>(list)) / static_cast<GSSize>(sizeof(API_Guid));
            // Never more than the caller's handle holds.
            if (links != nullptr && *links != nullptr && *count > 0) {
                const GSSize room = BMGetHandleSize(reinterpret_cast<GSConstHandle>(*links)) /
                                    static_cast<GSSize>(sizeof(API_Guid));
                std::memcpy(**links, *list, static_cast<std::size_t>(std::min(*count, room)) * sizeof(API_Guid));
            }
        }
    }
    ACAPI_DisposeElemMemoHdls(&memo);
    return err;
}

GSErrCode drawingOrder(API_Guid& guid, API_ToolCmdID cmd)
{
    GS::Array<API_Guid> list;
    list.Push(guid);
    // The tool works on a list, so the single guid is wrapped in one.
    return ACAPI_Element_Tool(list, cmd, nullptr);
}

} // namespace

GSErrCode CGSUtil::GetWindowLinks(API_Guid wall, API_Guid*** links, int* count)
{
    return wallLinks(wall, APIMemoMask_WallWindows, links, count);
}

GSErrCode CGSUtil::GetDoorLinks(API_Guid wall, API_Guid*** links, int* count)
{
    return wallLinks(wall, APIMemoMask_WallDoors, links, count);
}

GSErrCode CGSUtil::BringToFront(API_Guid& guid) { return drawingOrder(guid, APITool_BringToFront); }

GSErrCode CGSUtil::BringToBack(API_Guid& guid) { return drawingOrder(guid, APITool_SendToBack); }
