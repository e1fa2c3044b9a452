// The add-on API's element calls over the running host's project.

#include "ApiAccess.hpp"
#include "Handles.hpp"

#include <algorithm>
#include <cstring>

using namespace host;

namespace host {

GSErrCode checkEditable(ProjectSide& side, const StoredElement& element)
{
    // A layer index that names no attribute passes the layer checks. Locked is tested before
    // hidden, so a locked hidden layer reports APIERR_LOCKEDLAY.
    if (const StoredAttribute* layer = side.project->attribute(API_LayerID, element.elem.header.layer)) {
        if ((layer->attr.header.flags & APILay_Locked) != 0)
            return APIERR_LOCKEDLAY;
        if ((layer->attr.header.flags & APILay_Hidden) != 0)
            return APIERR_HIDDENLAY;
    }
    // Outside teamwork any owner passes. Inside it, the element's lockOwner must be this member's
    // id.
    if (side.teamwork.connected() && element.elem.header.lockOwner != side.teamwork.userId())
        return APIERR_NOTMINE;
    return NoError;
}

} // namespace host

namespace {

// For these types ACAPI_Element_Create demands at least two polygon coordinate entries in the
// memo.
bool memoHasPolygon(API_ElemTypeID type)
{
    switch (type) {
    case API_PolyLineID:
    case API_HatchID:
    case API_MeshID:
    case API_ZoneID:
    case API_SlabID:
    case API_RoofID:
    case API_CurtainWallID:
        return true;
    default:
        return false;
    }
}

// Fills the memo's handles from the stored memo; APIERR_MEMFULL when a
// handle cannot be had (the handles made so far are released).
GSErrCode fillMemo(const StoredElement& e, API_ElementMemo* memo, std::uint64_t mask)
{
    // Zeroed first so every part not filled stays null. give skips empty lists and stops making
    // handles after the first failure.
    std::memset(memo, 0, sizeof(*memo));
    const StoredMemo& m = e.memo;
    bool ok = true;
    auto give = [&ok](auto& field, const auto& items) {
        if (!ok || items.empty())
            return;
        field = toHandle(items);
        ok = field != nullptr;
    };
    // Any mask bit other than the window and door bits brings in all general parts together.
    const std::uint64_t general = mask & ~(APIMemoMask_WallWindows | APIMemoMask_WallDoors);
    if (general != 0) {
        give(memo->coords, m.coords);
        give(memo->pends, m.pends);
        give(memo->parcs, m.parcs);
        give(memo->meshPolyZ, m.meshPolyZ);
        give(memo->meshLevelCoords, m.meshLevelCoords);
        give(memo->meshLevelEnds, m.meshLevelEnds);
        give(memo->additionalPolyCoords, m.addCoords);
        give(memo->additionalPolyPends, m.addPends);
        give(memo->additionalPolyParcs, m.addParcs);
        if (ok && !m.text.empty()) {
            std::vector<char> text(m.text.begin(), m.text.end());
            // The text handle is NUL-terminated, which the stored string does not include.
            text.push_back('\0');
            memo->textContent = toHandle(text);
            ok = memo->textContent != nullptr;
        }
        if (ok && !m.params.empty()) {
            memo->params = paramsToHandle(m.params);
            ok = memo->params != nullptr;
        }
        if (ok && m.body) {
            memo->morphMaterialMapTable = toHandle(m.body->materials());
            ok = memo->morphMaterialMapTable != nullptr;
            // The morph body is copied only once its material table exists, so a failure leaves no
            // body to clean up apart from what the dispose below frees.
            if (ok)
                memo->morphBody = new API_MorphBody{*m.body};
        }
    }
    if ((mask & APIMemoMask_WallWindows) != 0)
        give(memo->wallWindows, m.windows);
    if ((mask & APIMemoMask_WallDoors) != 0)
        give(memo->wallDoors, m.doors);
    // Releases every handle made so far, so a failed call returns a memo with nothing to free.
    if (!ok) {
        ACAPI_DisposeElemMemoHdls(memo);
        return APIERR_MEMFULL;
    }
    return NoError;
}

// Takes what the memo's handles hold into the stored memo.
void takeMemo(StoredMemo& m, const API_ElementMemo* memo, std::uint64_t mask)
{
    // Only non-null handles replace stored data, so a caller can leave a part null to keep what is
    // stored. A null memo changes nothing.
    if (memo == nullptr)
        return;
    if ((mask & (APIMemoMask_Polygon | APIMemoMask_MeshPolyZ | APIMemoMask_MeshLevel | APIMemoMask_AdditionalPolygon)) != 0) {
        if (memo->coords != nullptr) m.coords = fromHandle(memo->coords);
        if (memo->pends != nullptr) m.pends = fromHandle(memo->pends);
        if (memo->parcs != nullptr) m.parcs = fromHandle(memo->parcs);
        if (memo->meshPolyZ != nullptr) m.meshPolyZ = fromHandle(memo->meshPolyZ);
        if (memo->meshLevelCoords != nullptr) m.meshLevelCoords = fromHandle(memo->meshLevelCoords);
        if (memo->meshLevelEnds != nullptr) m.meshLevelEnds = fromHandle(memo->meshLevelEnds);
        if (memo->additionalPolyCoords != nullptr) m.addCoords = fromHandle(memo->additionalPolyCoords);
        if (memo->additionalPolyPends != nullptr) m.addPends = fromHandle(memo->additionalPolyPends);
        if (memo->additionalPolyParcs != nullptr) m.addParcs = fromHandle(memo->additionalPolyParcs);
    }
    if ((mask & APIMemoMask_Polygon) != 0 && memo->morphBody != nullptr)
        m.body = std::make_shared<StoredBody>(memo->morphBody->body);
    if ((mask & APIMemoMask_AddPars) != 0 && memo->params != nullptr)
        m.params = paramsFromHandle(memo->params);
    if ((mask & APIMemoMask_TextContent) != 0 && memo->textContent != nullptr) {
        auto bytes = fromHandle(memo->textContent);
        // The text is cut at the first NUL, or at the end of the handle when there is none.
        m.text.assign(bytes.data(), strnlen(bytes.data(), bytes.size()));
    }
}

// The polygon counts of an element's record follow its memo.
void syncCounts(StoredElement& e)
{
    // Roofs and types without a polygon are left untouched, and so is a record whose memo has no
    // coordinates.
    API_Polygon* poly = nullptr;
    switch (e.elem.header.typeID) {
    case API_PolyLineID: poly = &e.elem.polyLine.poly; break;
    case API_HatchID: poly = &e.elem.hatch.poly; break;
    case API_MeshID: poly = &e.elem.mesh.poly; break;
    case API_ZoneID: poly = &e.elem.zone.poly; break;
    case API_SlabID: poly = &e.elem.slab.poly; break;
    case API_CurtainWallID: poly = &e.elem.cw.poly; break;
    default: return;
    }
    if (e.memo.coords.empty())
        return;
    // Coordinates and contour ends are 1-based with slot 0 unused, arcs are not. For example, 6
    // coordinate entries, 3 pend entries and 2 arcs give nCoords 5, nSubPolys 2 and nArcs 2.
    poly->nCoords = static_cast<Int32>(e.memo.coords.size()) - 1;
    poly->nSubPolys = std::max<Int32>(static_cast<Int32>(e.memo.pends.size()) - 1, 0);
    poly->nArcs = static_cast<Int32>(e.memo.parcs.size());
}

// A mesh's level lines as its counts give them: the memo must hold them,
// each line ending after the one before; what lies beyond is dropped.
bool takeMeshLevels(StoredElement& e)
{
    const API_MeshLevel& n = e.elem.mesh.levelLines;
    StoredMemo& m = e.memo;
    // Negative counts, or counts larger than the memo holds, are rejected.
    if (n.nCoords < 0 || n.nSubLines < 0 || static_cast<std::size_t>(n.nCoords) > m.meshLevelCoords.size() ||
        static_cast<std::size_t>(n.nSubLines) > m.meshLevelEnds.size())
        return false;
    m.meshLevelCoords.resize(static_cast<std::size_t>(n.nCoords));
    m.meshLevelEnds.resize(static_cast<std::size_t>(n.nSubLines));
    Int32 previous = 0;
    // Ends must rise strictly, and the last must equal nCoords. With nCoords 7, {3,7} passes,
    // {3,3} fails and {3,6} fails. Zero lines with zero coordinates passes.
    for (Int32 end : m.meshLevelEnds) {
        if (end <= previous || end > n.nCoords)
            return false;
        previous = end;
    }
    return previous == n.nCoords;
}

// A type of element that can stand in the project (not the zombie).
bool isElementType(API_ElemTypeID type)
{
    // Unlike ACAPI_Element_GetElemList, this excludes the zombie type.
    return type > API_ZombieElemID && type <= API_LastElemType;
}

} // namespace

GSErrCode ACAPI_Element_GetDefaults(API_Element* element, API_ElementMemo* memo)
{
    ProjectSide* s = currentSide();
    if (s == nullptr)
        return ErrNoHost;
    if (element == nullptr)
        return APIERR_BADPARS;
    // The type is read before the caller's record is overwritten with the defaults.
    API_ElemTypeID type = element->header.typeID;
    if (!isElementType(type))
        return APIERR_BADPARS;
    *element = s->project->defaults(type);
    if (memo != nullptr) {
        StoredElement e;
        e.elem = *element;
        e.memo = s->project->defaultMemo(type);
        // An object with a library part gets that part's parameters instead of the type's default
        // parameters.
        if (type == API_ObjectID && element->object.libInd > 0)
            if (const StoredLibPart* part = s->project->libPart(element->object.libInd))
                e.memo.params = part->params;
        return fillMemo(e, memo, APIMemoMask_All);
    }
    return NoError;
}

GSErrCode ACAPI_Element_Create(API_Element* element, API_ElementMemo* memo)
{
    ProjectSide* s = currentSide();
    if (s == nullptr)
        return ErrNoHost;
    if (element == nullptr)
        return APIERR_BADPARS;
    API_ElemTypeID type = element->header.typeID;
    if (!isElementType(type))
        return APIERR_BADPARS;
    // Checks run in this order: story, layer existing and not deleted, layer not locked, then the
    // library part for objects. A hidden layer is accepted here.
    if (s->project->story(element->header.floorInd) == nullptr)
        return APIERR_INVALFLOOR;
    const StoredAttribute* layer = s->project->attribute(API_LayerID, element->header.layer);
    if (layer == nullptr || layer->deleted)
        return APIERR_BADPARS;
    if ((layer->attr.header.flags & APILay_Locked) != 0)
        return APIERR_LOCKEDLAY;
    if (type == API_ObjectID && s->project->libPart(element->object.libInd) == nullptr)
        return APIERR_BADPARS;

    StoredElement e;
    e.elem = *element;
    // The new element is owned by the current teamwork member, so checkEditable passes for it
    // later.
    e.elem.header.lockOwner = s->teamwork.userId();
    e.database = s->project->currentDatabase();
    takeMemo(e.memo, memo, APIMemoMask_All);
    if (memoHasPolygon(type) && e.memo.coords.size() < 2)
        return APIERR_BADPOLY;
    if (type == API_MeshID && !takeMeshLevels(e))
        return APIERR_BADPARS;
    // A morph is its body.
    if (type == API_MorphID && (!e.memo.body || e.memo.body->polygons.empty()))
        return APIERR_BADPARS;
    // A drawing of a view shows its database as it stands.
    const bool viewDrawing = type == API_DrawingID && element->drawing.linkedDatabase != API_Guid{};
    // The linked database must exist before anything is taken over.
    if (viewDrawing && s->project->findDatabase(element->drawing.linkedDatabase) < 0)
        return APIERR_BADDATABASE;
    if (type == API_DrawingID && !viewDrawing) {
        // A drawing shows finished drawing data, which it takes over.
        Int32 key = 0;
        // The first Int32 of the drawing data pointer block is the key of a finished drawing. The
        // drawing is moved out and erased, so each key can be used only once.
        if (memo == nullptr || memo->drawingData == nullptr || BMGetPtrSize(memo->drawingData) < GSSize(sizeof key))
            return APIERR_BADPARS;
        std::memcpy(&key, memo->drawingData, sizeof key);
        auto found = s->finishedDrawings.find(key);
        if (found == s->finishedDrawings.end())
            return APIERR_BADPARS;
        e.memo.drawing = std::move(found->second);
        s->finishedDrawings.erase(found);
    }
    // The new element goes into the recording, not into the project, with a fresh guid; the caller
    // gets the recorded copy back.
    if (s->drawingRecording != nullptr) {
        // While drawing data is recorded, new elements go into it.
        GS::Guid guid;
        guid.Generate();
        e.elem.header.guid = GSGuid2APIGuid(guid);
        syncCounts(e);
        s->drawingRecording->elements.push_back(e);
        *element = e.elem;
        return NoError;
    }
    // An object created without parameters gets its library part's parameters.
    if (type == API_ObjectID && e.memo.params.empty())
        e.memo.params = s->project->libPart(element->object.libInd)->params;
    syncCounts(e);
    // The stored element is read back so the caller sees the guid and any fields the project set
    // on insertion.
    API_Guid guid = s->project->insertElement(std::move(e));
    *element = s->project->findElement(guid)->elem;
    return NoError;
}

GSErrCode ACAPI_Element_Get(API_Element* element, UInt32)
{
    ProjectSide* s = currentSide();
    if (s == nullptr)
        return ErrNoHost;
    if (element == nullptr)
        return APIERR_BADPARS;
    // Looks the element up by the guid in the caller's header; the second argument is ignored.
    const StoredElement* e = s->project->findElement(element->header.guid);
    if (e == nullptr)
        return APIERR_BADINDEX;
    *element = e->elem;
    return NoError;
}

GSErrCode ACAPI_Element_GetHeader(API_Elem_Head* elemHead, UInt32)
{
    ProjectSide* s = currentSide();
    if (s == nullptr)
        return ErrNoHost;
    if (elemHead == nullptr)
        return APIERR_BADPARS;
    const StoredElement* e = s->project->findElement(elemHead->guid);
    if (e == nullptr)
        return APIERR_BADINDEX;
    *elemHead = e->elem.header;
    return NoError;
}

GSErrCode ACAPI_Element_GetMemo(const API_Guid& guid, API_ElementMemo* memo, std::uint64_t mask)
{
    ProjectSide* s = currentSide();
    if (s == nullptr)
        return ErrNoHost;
    if (memo == nullptr)
        return APIERR_BADPARS;
    const StoredElement* e = s->project->findElement(guid);
    if (e == nullptr)
        return APIERR_BADINDEX;
    return fillMemo(*e, memo, mask);
}

GSErrCode ACAPI_Element_Change(API_Element* element, API_Element* mask, API_ElementMemo* memo,
                               std::uint64_t memoMask, bool)
{
    ProjectSide* s = currentSide();
    if (s == nullptr)
        return ErrNoHost;
    if (element == nullptr)
        return APIERR_BADPARS;
    StoredElement* e = s->project->element(element->header.guid);
    if (e == nullptr)
        return APIERR_BADINDEX;
    if (GSErrCode err = checkEditable(*s, *e); err != NoError)
        return err;

    const API_Elem_Head keep = e->elem.header;
    auto* dst = reinterpret_cast<unsigned char*>(&e->elem);
    const auto* src = reinterpret_cast<const unsigned char*>(element);
    // A non-null mask is read byte by byte over the whole record: wherever a mask byte is
    // non-zero, the byte at the same offset is taken from element. To change one field, the caller
    // zeroes the mask and sets that field's bytes to non-zero.
    if (mask == nullptr) {
        std::memcpy(dst, src, sizeof(API_Element));
    } else {
        const auto* m = reinterpret_cast<const unsigned char*>(mask);
        for (std::size_t i = 0; i < sizeof(API_Element); ++i)
            if (m[i] != 0)
                dst[i] = src[i];
    }
    // Identity and ownership are the host's.
    e->elem.header.guid = keep.guid;
    // A layer or story index that names nothing reverts to the old one rather than failing the
    // call. The trailing bool argument is ignored.
    e->elem.header.typeID = keep.typeID;
    e->elem.header.lockOwner = keep.lockOwner;
    if (s->project->attribute(API_LayerID, e->elem.header.layer) == nullptr)
        e->elem.header.layer = keep.layer;
    if (s->project->story(e->elem.header.floorInd) == nullptr)
        e->elem.header.floorInd = keep.floorInd;
    takeMemo(e->memo, memo, memoMask);
    syncCounts(*e);
    // touch follows the change so the project registers it; the caller gets the stored result
    // back.
    s->project->touch(*e);
    *element = e->elem;
    return NoError;
}

GSErrCode ACAPI_Element_Delete(const GS::Array<API_Guid>& guids)
{
    ProjectSide* s = currentSide();
    if (s == nullptr)
        return ErrNoHost;
    // All or nothing: every element must exist and be editable.
    for (const API_Guid& g : guids) {
        // Every guid is checked before any is removed, so one bad guid leaves all elements in
        // place. An empty list succeeds.
        const StoredElement* e = s->project->findElement(g);
        if (e == nullptr)
            return APIERR_BADINDEX;
        if (GSErrCode err = checkEditable(*s, *e); err != NoError)
            return err;
    }
    for (const API_Guid& g : guids)
        s->project->removeElement(g);
    return NoError;
}

bool ACAPI_Element_Filter(const API_Guid& guid, UInt32 filterBits)
{
    ProjectSide* s = currentSide();
    if (s == nullptr)
        return false;
    const StoredElement* e = s->project->findElement(guid);
    if (e == nullptr)
        return false;
    // Every requested bit must pass and unknown bits are ignored. An element whose layer index
    // names nothing counts as visible.
    if ((filterBits & APIFilt_IsEditable) != 0 && checkEditable(*s, *e) != NoError)
        return false;
    if ((filterBits & APIFilt_OnVisLayer) != 0) {
        const StoredAttribute* layer = s->project->attribute(API_LayerID, e->elem.header.layer);
        if (layer != nullptr && (layer->attr.header.flags & APILay_Hidden) != 0)
            return false;
    }
    if ((filterBits & APIFilt_OnActFloor) != 0 && e->elem.header.floorInd != s->project->currentStory())
        return false;
    if ((filterBits & APIFilt_InMyWorkspace) != 0 && e->database != s->project->currentDatabase())
        return false;
    return true;
}

GSErrCode ACAPI_Element_GetElemList(API_ElemTypeID typeID, GS::Array<API_Guid>* guids, UInt32 filterBits,
                                    API_ElemVariationID, Int32)
{
    ProjectSide* s = currentSide();
    if (s == nullptr)
        return ErrNoHost;
    // The zombie type is accepted here. Only the current database is listed, and guids are
    // appended without clearing the array; the variation and the last argument are ignored.
    if (guids == nullptr || typeID < API_ZombieElemID || typeID > API_LastElemType)
        return APIERR_BADPARS;
    for (const API_Guid& g : s->project->elementsInDatabase(typeID, s->project->currentDatabase()))
        if (filterBits == 0 || ACAPI_Element_Filter(g, filterBits))
            guids->Push(g);
    return NoError;
}

GSErrCode ACAPI_Element_Select(const GS::Array<API_Neig>& neigs, bool add)
{
    ProjectSide* s = currentSide();
    if (s == nullptr)
        return ErrNoHost;
    auto& sel = s->project->selection();
    GSErrCode err = NoError;
    for (const API_Neig& n : neigs) {
        // A missing guid does not stop the others: it is skipped and APIERR_BADINDEX is returned
        // after the rest are applied. Adding never duplicates an entry.
        if (s->project->findElement(n.guid) == nullptr) {
            err = APIERR_BADINDEX;
            continue;
        }
        auto it = std::find(sel.begin(), sel.end(), n.guid);
        if (add && it == sel.end())
            sel.push_back(n.guid);
        else if (!add && it != sel.end())
            sel.erase(it);
    }
    return err;
}

GSErrCode ACAPI_Element_DeselectAll()
{
    ProjectSide* s = currentSide();
    if (s == nullptr)
        return ErrNoHost;
    s->project->selection().clear();
    return NoError;
}

GSErrCode ACAPI_Selection_Get(API_SelectionInfo* info, GS::Array<API_Neig>* neigs, bool onlyEditable)
{
    ProjectSide* s = currentSide();
    if (s == nullptr)
        return ErrNoHost;
    API_SelectionInfo result{};
    // Selected guids that no longer exist are skipped. Counts include every existing element,
    // editable or not; onlyEditable only filters the returned list.
    for (const API_Guid& g : s->project->selection()) {
        const StoredElement* e = s->project->findElement(g);
        if (e == nullptr)
            continue;
        bool editable = checkEditable(*s, *e) == NoError;
        ++result.sel_nElem;
        if (editable)
            ++result.sel_nElemEdit;
        if (onlyEditable && !editable)
            continue;
        if (neigs != nullptr) {
            API_Neig n{};
            n.neigID = e->elem.header.typeID;
            n.guid = g;
            neigs->Push(n);
        }
    }
    result.typeID = result.sel_nElem > 0 ? API_SelElems : API_SelEmpty;
    if (info != nullptr)
        *info = result;
    // With nothing selected, info is still filled with API_SelEmpty before APIERR_NOSEL is
    // returned.
    return result.sel_nElem > 0 ? NoError : APIERR_NOSEL;
}

GSErrCode ACAPI_Element_Tool(const GS::Array<API_Guid>& guids, API_ToolCmdID cmd, void*)
{
    ProjectSide* s = currentSide();
    if (s == nullptr)
        return ErrNoHost;
    if (cmd != APITool_BringToFront && cmd != APITool_SendToBack)
        return APIERR_BADPARS;
    // Both bounds start at 0, so new indices lie beyond 0 as well as beyond all existing ones.
    // Each element gets its own step: with the highest index 4, three elements brought to front
    // get 5, 6 and 7 in list order.
    short lo = 0, hi = 0;
    for (const API_Guid& g : s->project->elements()) {
        short d = s->project->findElement(g)->elem.header.drwIndex;
        lo = std::min(lo, d);
        hi = std::max(hi, d);
    }
    // Every element is checked before any is changed, so a failure changes none.
    for (const API_Guid& g : guids) {
        const StoredElement* e = s->project->findElement(g);
        if (e == nullptr)
            return APIERR_BADINDEX;
        if (GSErrCode err = checkEditable(*s, *e); err != NoError)
            return err;
    }
    for (const API_Guid& g : guids) {
        StoredElement* e = s->project->element(g);
        e->elem.header.drwIndex = cmd == APITool_BringToFront ? ++hi : --lo;
        s->project->touch(*e);
    }
    return NoError;
}

GSErrCode ACAPI_Element_AttachObserver(const API_Guid& guid, UInt32)
{
    ProjectSide* s = currentSide();
    if (s == nullptr)
        return ErrNoHost;
    // Read first: handing the element out for writing notes it for the
    // running undo step, and an observer already on changes nothing.
    const StoredElement* found = s->project->findElement(guid);
    if (found == nullptr)
        return APIERR_BADINDEX;
    if (!found->observed) {
        StoredElement* e = s->project->element(guid);
        e->observed = true;
        s->project->touch(*e);
    }
    return NoError;
}

GSErrCode ACAPI_Element_DetachObserver(const API_Guid& guid)
{
    ProjectSide* s = currentSide();
    if (s == nullptr)
        return ErrNoHost;
    const StoredElement* found = s->project->findElement(guid);
    if (found == nullptr)
        return APIERR_BADINDEX;
    if (found->observed) {
        StoredElement* e = s->project->element(guid);
        e->observed = false;
        s->project->touch(*e);
    }
    return NoError;
}

GSErrCode ACAPI_Element_GetQuantities(const API_Guid& guid, const API_QuantityPar*, API_Quantities* quantities,
                                      API_QuantitiesMask* mask)
{
    ProjectSide* s = currentSide();
    if (s == nullptr)
        return ErrNoHost;
    if (quantities == nullptr || mask == nullptr)
        return APIERR_BADPARS;
    const StoredElement* e = s->project->findElement(guid);
    if (e == nullptr)
        return APIERR_BADINDEX;
    // Only zone area and curtain wall height and slant are answered; other types give
    // APIERR_BADPARS and the quantity parameters are ignored.
    switch (e->elem.header.typeID) {
    case API_ZoneID:
        if (quantities->zone == nullptr)
            return APIERR_BADPARS;
        if ((mask->zone & API_ZoneQuantity_Area) != 0)
            quantities->zone->area = Project::polygonArea(e->memo);
        return NoError;
    case API_CurtainWallID:
        if (quantities->cwall == nullptr)
            return APIERR_BADPARS;
        if ((mask->cwall & API_CWallQuantity_Height) != 0)
            quantities->cwall->height = e->elem.cw.height;
        if ((mask->cwall & API_CWallQuantity_SlantAngle) != 0)
            quantities->cwall->slantAngle = e->elem.cw.angle;
        return NoError;
    default:
        return APIERR_BADPARS;
    }
}

GSErrCode ACAPI_Element_GetUserData(const API_Elem_Head* elemHead, API_ElementUserData* userData, UInt32)
{
    ProjectSide* s = currentSide();
    if (s == nullptr)
        return ErrNoHost;
    if (elemHead == nullptr || userData == nullptr)
        return APIERR_BADPARS;
    GSErrCode answer = NoError;
    const StoredElement* e = s->project->findElement(elemHead->guid);
    if (e == nullptr) {
        // A deleted element still shows its data, with the deleted code.
        e = s->project->findDeleted(elemHead->guid);
        if (e == nullptr)
            return APIERR_BADINDEX;
        answer = APIERR_DELETED;
    }
    // Without user data, a live element answers APIERR_NOUSERDATA and a deleted one keeps
    // APIERR_DELETED.
    if (!e->userData)
        return answer == NoError ? APIERR_NOUSERDATA : answer;
    // The caller gets a new handle holding a copy of the bytes, while the element keeps its own.
    GSHandle h = reinterpret_cast<GSHandle>(toHandle(e->userData->bytes));
    if (h == nullptr)
        return APIERR_MEMFULL;
    userData->dataVersion = e->userData->version;
    userData->platformSign = e->userData->platformSign;
    userData->flags = e->userData->flags;
    userData->dataHdl = h;
    return answer;
}

GSErrCode ACAPI_Element_SetUserData(const API_Elem_Head* elemHead, const API_ElementUserData* userData)
{
    ProjectSide* s = currentSide();
    if (s == nullptr)
        return ErrNoHost;
    if (elemHead == nullptr || userData == nullptr)
        return APIERR_BADPARS;
    StoredElement* e = s->project->element(elemHead->guid);
    if (e == nullptr)
        return APIERR_BADINDEX;
    // Elements of hotlinked modules belong to their module file.
    if (!(e->elem.header.hotlinkGuid == APINULLGuid))
        return APIERR_NOACCESSRIGHT;
    if (GSErrCode err = checkEditable(*s, *e); err != NoError)
        return err;
    StoredUserData d;
    d.version = userData->dataVersion;
    d.platformSign = userData->platformSign;
    d.flags = userData->flags;
    d.bytes = fromHandle(userData->dataHdl);
    // Replaces any earlier user data as a whole, together with version, platform and flags.
    e->userData = std::move(d);
    s->project->touch(*e);
    return NoError;
}

GSErrCode ACAPI_Element_DeleteUserData(const API_Elem_Head* elemHead)
{
    ProjectSide* s = currentSide();
    if (s == nullptr)
        return ErrNoHost;
    if (elemHead == nullptr)
        return APIERR_BADPARS;
    StoredElement* e = s->project->element(elemHead->guid);
    if (e == nullptr)
        return APIERR_BADINDEX;
    if (GSErrCode err = checkEditable(*s, *e); err != NoError)
        return err;
    // touch runs only when there was data to remove, so deleting absent data records no change.
    if (e->userData) {
        e->userData.reset();
        s->project->touch(*e);
    }
    return NoError;
}

GSErrCode ACAPI_DisposeElemMemoHdls(API_ElementMemo* memo)
{
    if (memo == nullptr)
        return NoError;
    // The drawing data is a pointer block and is freed with BMKillPtr; the other parts are
    // handles. The morph body was allocated with new in fillMemo, so it is deleted and nulled
    // here.
    if (memo->drawingData != nullptr)
        BMKillPtr(&memo->drawingData);
    killHandle(memo->coords);
    killHandle(memo->pends);
    killHandle(memo->parcs);
    disposeParams(memo->params);
    killHandle(memo->textContent);
    killHandle(memo->meshPolyZ);
    killHandle(memo->meshLevelCoords);
    killHandle(memo->meshLevelEnds);
    killHandle(memo->wallWindows);
    killHandle(memo->wallDoors);
    killHandle(memo->additionalPolyCoords);
    killHandle(memo->additionalPolyPends);
    killHandle(memo->additionalPolyParcs);
    delete memo->morphBody;
    memo->morphBody = nullptr;
    killHandle(memo->morphMaterialMapTable);
    return NoError;
}

GSErrCode ACAPI_DisposeAddParHdl(API_AddParType*** params)
{
    if (params != nullptr)
        disposeParams(*params);
    return NoError;
}
