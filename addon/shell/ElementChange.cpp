#include "addon/shell/ElementChange.hpp"

#include "addon/document/QuadratureParam.hpp"
#include "addon/document/QuadratureUserData.hpp"
#include "platform/gsutil/GSUtil.hpp"

#include <algorithm>
#include <typeinfo>

namespace {

CFloorParam* FloorOf(CQuadratureParam* param, const API_Elem_Head& head)
{
    return param->m_FloorParamArray.Search(head.floorInd);
}

CArea1Object* FigureOf(CQuadratureParam* param, const API_Elem_Head& head)
{
    CFloorParam* floor = FloorOf(param, head);
    return floor != nullptr ? floor->m_Area1ObjectArray.Search(APIGuid2GSGuid(head.guid)) : nullptr;
}

CAutoAreaParam* AutoAreaOf(CQuadratureParam* param, const API_Elem_Head& head)
{
    CFloorParam* floor = FloorOf(param, head);
    return floor != nullptr ? floor->m_AutoAreaArray.Search(head.guid) : nullptr;
}

bool IsObject(const API_Elem_Head& head)
{
    return head.typeID == API_ObjectID;
}

// Notes the places in calculation elements that the figure of the element
// holds on the story, before it leaves them.
void KeepLeftEntries(CQuadratureParam* param, const GS::Guid& figure, short story, CLeftEntries& left)
{
    std::erase_if(left, [&](const CLeftEntry& e) { return e.m_Figure == figure; });
    for (CArea2Object& element : param->m_Area2ObjectArray) {
        for (CArea2ObjectFloor& record : element.m_FloorArray) {
            if (record.m_FloorIndex != story)
                continue;
            const CArea2ListArray& entries = record.m_Area2ListArray;
            for (std::size_t i = 0; i < entries.size(); ++i) {
                const CArea1Object* held = entries[i].m_pArea1;
                if (held == nullptr || held->m_ElementGuid != figure)
                    continue;
                CLeftEntry kept{figure, element.m_Code, story, i, entries[i]};
                kept.m_Entry.m_pArea1 = nullptr;
                left.push_back(kept);
                break;
            }
        }
    }
}

// A figure restored on a story.
struct CRestored {
    CArea1Object* m_pFigure;
    short m_Floor;
};

// Puts the figures restored together back in the places their elements'
// figures left. The places were taken before any of them left, so each list
// gets its figures from the lowest place up: every one lands where it was.
void RejoinElements(CQuadratureParam* param, const std::vector<CRestored>& restored, CLeftEntries& left)
{
    std::vector<std::pair<const CLeftEntry*, CArea1Object*>> back;
    for (const CLeftEntry& kept : left) {
        for (const CRestored& r : restored) {
            if (kept.m_Figure == r.m_pFigure->m_ElementGuid && kept.m_Floor == r.m_Floor)
                back.emplace_back(&kept, r.m_pFigure);
        }
    }
    std::stable_sort(back.begin(), back.end(),
                     [](const auto& a, const auto& b) { return a.first->m_Index < b.first->m_Index; });
    for (const auto& [kept, figure] : back) {
        CArea2Object* element = param->m_Area2ObjectArray.Search(kept->m_Element);
        CArea2ObjectFloor* record = element != nullptr ? element->m_FloorArray.SearchFloor(kept->m_Floor) : nullptr;
        if (record == nullptr || record->m_Area2ListArray.Search(figure) != nullptr)
            continue;
        CArea2ListArray& entries = record->m_Area2ListArray;
        CArea2List entry = kept->m_Entry;
        entry.m_pArea1 = figure;
        entries.insert(entries.begin() + static_cast<std::ptrdiff_t>(std::min(kept->m_Index, entries.size())), entry);
    }
    std::erase_if(left, [&](const CLeftEntry& e) {
        return std::any_of(restored.begin(), restored.end(),
                           [&](const CRestored& r) { return e.m_Figure == r.m_pFigure->m_ElementGuid; });
    });
}

// Renumbers a story's figures after some left or rejoined it.
void RenumberFloor(CQuadratureParam* param, CFloorParam& floor)
{
    floor.m_Area1ObjectArray.SetSortIndex();
    floor.m_Area1ObjectArray.CheckItemNo(param);
}

bool HoldsCode(CQuadratureParam* param, int code)
{
    return std::any_of(param->m_FloorParamArray.begin(), param->m_FloorParamArray.end(),
                       [code](CFloorParam& floor) { return floor.m_Area1ObjectArray.Search(code) != nullptr; });
}

void AddOnce(std::vector<CFloorParam*>& floors, CFloorParam* floor)
{
    if (std::find(floors.begin(), floors.end(), floor) == floors.end())
        floors.push_back(floor);
}

// A figure of the probe's kind for the element, its element read from the
// host; null for a type of no kind or an element that cannot be read.
std::unique_ptr<CArea1Object> FigureFor(CQuadratureParam* param, const CArea1ObjectCore& probe,
                                        const API_Elem_Head& head)
{
    if (probe.m_Type < CArea1Object::TYPE_TRIANGLE || probe.m_Type > CArea1Object::TYPE_ELLIPSE)
        return nullptr;
    std::unique_ptr<CArea1Object> figure = CArea1ObjectArray::Make(param, probe.m_Type);
    if (figure == nullptr)
        return nullptr;
    API_Element element{};
    element.header.guid = head.guid;
    if (ACAPI_Element_Get(&element) != NoError)
        return nullptr;
    figure->m_ElementGuid = APIGuid2GSGuid(head.guid);
    figure->m_FloorIndex = element.header.floorInd;
    figure->m_Layer = element.header.layer;
    return figure;
}

// Whether the element carries a record of the add-on, readable or not.
bool HasRecord(API_Elem_Head head)
{
    CQuadratureUserDataCore stream;
    stream.SetUserDataType(CMyUserDataCore::TYPE_QUADRATURE);
    stream.Open(CQuadratureUserDataCore::MODE_READ, &head);
    const bool has = stream.GetError() == NoError;
    stream.Close();
    return has;
}

// Reads the figure's record again; a record that cannot be read completely
// leaves the figure as it was, not half overwritten.
void Reload(CQuadratureParam* param, CArea1Object& figure, API_Elem_Head head)
{
    CArea1ObjectCore before(param);
    before.m_Type = figure.m_Type;
    before.m_Code = figure.m_Code;
    figure.Set(&before);
    // A copy made with the palette open has no record until an opening
    // writes one, and the host can undo that write too.
    const bool recorded = HasRecord(head);
    if (figure.Load(param, &head) == NoError) {
        // The host undid the command that wrote the figure's code (the
        // loading's own among them): the element's record is the one it was
        // copied with, or none. The figure stays as shown and writes itself
        // back.
        if (!recorded || figure.m_Code != before.m_Code) {
            figure.m_Type = before.m_Type;
            figure.m_Code = before.m_Code;
            before.Set(&figure);
            figure.Save();
            // The same undo took back the observer the opening gave it.
            if (!recorded && CArea1Object::IsFloorPlanCurrent())
                ACAPI_Element_AttachObserver(head.guid);
        }
        return;
    }
    figure.m_Type = before.m_Type;
    figure.m_Code = before.m_Code;
    before.Set(&figure);
}

// The deletion took the area's figures out of it in memory only: those whose
// records still name the area join it again.
void RejoinFigures(CQuadratureParam* param, CFloorParam& floor, const CAutoAreaParam& area)
{
    const GS::Guid guid = APIGuid2GSGuid(area.m_Head.guid);
    for (CArea1Object* figure : floor.m_Area1ObjectArray) {
        if (!figure->m_AutoArea.m_Guid.IsNull())
            continue;
        CArea1ObjectCore probe(param);
        API_Elem_Head head = figure->GetHead();
        if (probe.Load(param, &head) == NoError && probe.m_AutoArea.m_Guid == guid)
            figure->m_AutoArea = probe.m_AutoArea;
    }
}

} // namespace

bool CArea1ObjectCore::IsFigure(CQuadratureParam* param, API_Elem_Head head)
{
    m_Type = TYPE_NONE;
    if (Load(param, &head) != 0)
        return false;
    return m_Type >= TYPE_TRIANGLE && m_Type <= TYPE_ELLIPSE;
}

bool CElementChangeCore::TakeRecorded()
{
    const bool any = !m_Area1Heads.empty() || !m_AutoAreaHeads.empty();
    m_Area1Heads.clear();
    m_AutoAreaHeads.clear();
    return any;
}

// ---------------------------------------------------------------------------

void CElementChangeNew::Begin(CQuadratureParam*, const API_NotifyElementType* event)
{
    if (IsObject(event->elemHead))
        m_Area1Heads.push_back(event->elemHead);
}

bool CElementChangeNew::End(CQuadratureParam* param, const API_NotifyElementType*)
{
    // An object that carries a figure record (pasted from elsewhere) becomes
    // a new figure of its kind with the next code and number on its story.
    bool changed = false;
    for (const API_Elem_Head& head : m_Area1Heads) {
        CArea1ObjectCore probe(param);
        CFloorParam* floor = FloorOf(param, head);
        if (!probe.IsFigure(param, head) || floor == nullptr)
            continue;
        changed = true;
        const int itemNo = floor->m_Area1ObjectArray.GetMaxItemNo(param, probe.m_ItemType1, probe.m_ItemType2) + 1;
        const int code = ++param->m_Area1Code;
        std::unique_ptr<CArea1Object> figure = FigureFor(param, probe, head);
        if (figure == nullptr)
            continue;
        figure->m_Code = code;
        figure->m_ItemType1 = probe.m_ItemType1;
        figure->m_ItemType2 = probe.m_ItemType2;
        figure->m_ItemNo = itemNo;
        figure->m_SortIndex = -1;
        CArea1Object* added = param->AddArea1(std::move(figure));
        floor->m_Area1ObjectArray.push_back(added);
        // Renumbering saves the new figure's record with its own code.
        floor->m_Area1ObjectArray.SetSortIndex();
        // Without an observer its later edits and deletion would go unheard.
        if (CArea1Object::IsFloorPlanCurrent())
            ACAPI_Element_AttachObserver(head.guid);
        added->ChangeParam(param, true);
    }
    m_Area1Heads.clear();
    return changed;
}

// ---------------------------------------------------------------------------

void CElementChangeCopy::Begin(CQuadratureParam* param, const API_NotifyElementType* event)
{
    const API_Elem_Head& head = event->elemHead;
    if (AutoAreaOf(param, head) != nullptr)
        return;
    ACAPI_Element_DetachObserver(head.guid);
    ACAPI_Element_DeleteUserData(&head);
}

bool CElementChangeCopy::End(CQuadratureParam*, const API_NotifyElementType*)
{
    return false;
}

// ---------------------------------------------------------------------------

void CElementChangeEdit::Begin(CQuadratureParam* param, const API_NotifyElementType* event)
{
    const API_Elem_Head& head = event->elemHead;
    if (FigureOf(param, head) != nullptr)
        m_Area1Heads.push_back(head);
    else if (AutoAreaOf(param, head) != nullptr)
        m_AutoAreaHeads.push_back(head);
}

bool CElementChangeEdit::End(CQuadratureParam* param, const API_NotifyElementType*)
{
    for (const API_Elem_Head& head : m_Area1Heads)
        if (CArea1Object* figure = FigureOf(param, head))
            figure->ChangeParam(param, true);
    // An edited area is tested, not cut again, until the user updates it.
    for (const API_Elem_Head& head : m_AutoAreaHeads)
        if (CAutoAreaParam* area = AutoAreaOf(param, head))
            area->CheckAutoArea(param);
    return TakeRecorded();
}

// ---------------------------------------------------------------------------

void CElementChangeDeleted::Begin(CQuadratureParam* param, const API_NotifyElementType* event)
{
    const API_Elem_Head& head = event->elemHead;
    if (FigureOf(param, head) != nullptr)
        m_Area1Heads.push_back(head);
    if (AutoAreaOf(param, head) != nullptr)
        m_AutoAreaHeads.push_back(head);
}

bool CElementChangeDeleted::End(CQuadratureParam* param, const API_NotifyElementType*)
{
    for (const API_Elem_Head& head : m_AutoAreaHeads) {
        if (CFloorParam* floor = FloorOf(param, head))
            floor->m_AutoAreaArray.Remove(param, &head.guid);
    }
    // The places in the elements are those before any figure of the batch
    // left, so that an undo can put every one back where it was.
    if (m_pLeftEntries != nullptr) {
        for (const API_Elem_Head& head : m_Area1Heads) {
            if (FloorOf(param, head) != nullptr)
                KeepLeftEntries(param, APIGuid2GSGuid(head.guid), head.floorInd, *m_pLeftEntries);
        }
    }
    // Each figure leaves its own story's list, whichever story is current.
    std::vector<CFloorParam*> touched;
    for (const API_Elem_Head& head : m_Area1Heads) {
        CFloorParam* floor = FloorOf(param, head);
        if (floor == nullptr)
            continue;
        const GS::Guid guid = APIGuid2GSGuid(head.guid);
        if (const CArea1Object* figure = floor->m_Area1ObjectArray.Search(guid))
            param->NoteShownCode(*figure);
        floor->m_AutoAreaArray.Area1Deleted(floor->m_Area1ObjectArray.Search(guid));
        param->m_Area2ObjectArray.RemoveArea1(guid, head.floorInd);
        floor->m_Area1ObjectArray.Remove(guid);
        AddOnce(touched, floor);
    }
    for (CFloorParam* floor : touched) {
        RenumberFloor(param, *floor);
        for (CArea1Object* figure : floor->m_Area1ObjectArray)
            figure->ChangeParam(param, true);
    }
    // The tree's undo does not reach back over a deletion of figures.
    if (!m_Area1Heads.empty())
        param->ClearUndo2();
    return TakeRecorded();
}

// ---------------------------------------------------------------------------

void CElementChangeModified::Begin(CQuadratureParam* param, const API_NotifyElementType* event)
{
    const API_Elem_Head& head = event->elemHead;
    if (IsObject(head)) {
        if (FigureOf(param, head) != nullptr)
            m_Area1Heads.push_back(head);
    } else {
        m_AutoAreaHeads.push_back(head);
    }
}

bool CElementChangeModified::End(CQuadratureParam* param, const API_NotifyElementType*)
{
    for (API_Elem_Head head : m_Area1Heads) {
        CFloorParam* floor = FloorOf(param, head);
        if (floor == nullptr)
            continue;
        const GS::Guid guid = APIGuid2GSGuid(head.guid);
        for (CArea1Object* figure : floor->m_Area1ObjectArray)
            if (figure->m_ElementGuid == guid)
                Reload(param, *figure, head);
        if (std::find(m_Reloaded.begin(), m_Reloaded.end(), head.floorInd) == m_Reloaded.end())
            m_Reloaded.push_back(head.floorInd);
    }
    for (const API_Elem_Head& head : m_AutoAreaHeads) {
        CFloorParam* floor = FloorOf(param, head);
        if (floor == nullptr)
            continue;
        CAutoAreaParam* area = AutoAreaOf(param, head);
        if (area == nullptr) {
            // A redo that gives the element its record back makes it an
            // area again, as a model scan would; its figures may come back
            // later in the same batch, so it is not tested here.
            CAutoAreaParam back(&head);
            if (back.IsHaveData(param) && back.Load(param) == NoError)
                floor->m_AutoAreaArray.Add(back);
            continue;
        }
        if (area->IsHaveData(param)) {
            // A record that cannot be read leaves the area as it was.
            CAutoAreaParam read = *area;
            if (read.Load(param) != NoError)
                continue;
            *area = read;
            area->CheckAutoArea(param);
        } else {
            floor->m_AutoAreaArray.Remove(param, &head.guid);
        }
    }
    return TakeRecorded();
}

// The undo of a write that closed a gap in a story's order (the loading's,
// after a figure was deleted with the palette closed) brings the gap back,
// and the lists would hold rows without a figure. Closed once the whole
// batch is in: an undone deletion gives its figure back in the same batch,
// and the others' old places leave room for it.
void CElementChangeModified::Settle(CQuadratureParam* param)
{
    for (short story : m_Reloaded)
        if (CFloorParam* floor = param->m_FloorParamArray.Search(story))
            floor->m_Area1ObjectArray.CloseSortGaps();
    m_Reloaded.clear();
}

// ---------------------------------------------------------------------------

void CElementChangeUndoDeleted::Begin(CQuadratureParam* param, const API_NotifyElementType* event)
{
    const API_Elem_Head& head = event->elemHead;
    if (IsObject(head)) {
        m_Area1Heads.push_back(head);
        return;
    }
    // A restored automatic area reads its record at once.
    CAutoAreaParam area(&head);
    if (FloorOf(param, head) == nullptr || !area.IsHaveData(param))
        return;
    // A record that cannot be read brings no area back.
    if (area.Load(param) != NoError)
        return;
    m_AutoAreas.push_back(area);
    m_AutoAreaHeads.push_back(head);
}

bool CElementChangeUndoDeleted::End(CQuadratureParam* param, const API_NotifyElementType*)
{
    // Restored figures come back with their stored code and number.
    std::vector<CFloorParam*> restored;
    std::vector<CRestored> figures;
    for (const API_Elem_Head& head : m_Area1Heads) {
        CArea1ObjectCore probe(param);
        API_Elem_Head probed = head;
        const int err = probe.Load(param, &probed);
        if (err != NoError) {
            DBPrintf("(%d)%s", err, CGSUtil::ErrID_To_Name(err));
            continue;
        }
        CFloorParam* floor = FloorOf(param, head);
        if (floor == nullptr || floor->m_Area1ObjectArray.Search(APIGuid2GSGuid(head.guid)) != nullptr)
            continue;
        std::unique_ptr<CArea1Object> figure = FigureFor(param, probe, head);
        if (figure == nullptr)
            continue;
        figure->m_Code = probe.m_Code;
        figure->m_ItemType1 = probe.m_ItemType1;
        figure->m_ItemType2 = probe.m_ItemType2;
        figure->m_ItemNo = probe.m_ItemNo;
        API_Elem_Head own = figure->GetHead();
        figure->Load(param, &own);
        bool recoded = false;
        // A redo gives the element back the record it had then, whose code
        // the loading may have replaced since: the code last shown comes
        // back while no figure holds it.
        const int shown = param->ShownCode(figure->m_ElementGuid);
        if (shown > 0 && shown != figure->m_Code && !HoldsCode(param, shown)) {
            figure->m_Code = shown;
            recoded = true;
        }
        // A code handed out again since the deletion (after a reload) stays
        // with the figure that has it now, on whichever story.
        if (figure->m_Code <= 0 || HoldsCode(param, figure->m_Code)) {
            figure->m_Code = ++param->m_Area1Code;
            recoded = true;
        }
        param->m_Area1Code = std::max(param->m_Area1Code, figure->m_Code);
        CArea1Object* added = param->AddArea1(std::move(figure));
        floor->m_Area1ObjectArray.push_back(added);
        if (recoded)
            added->Save();
        figures.push_back({added, head.floorInd});
        AddOnce(restored, floor);
    }
    if (m_pLeftEntries != nullptr)
        RejoinElements(param, figures, *m_pLeftEntries);
    // Each story that got figures back, not only the current one.
    for (CFloorParam* floor : restored)
        RenumberFloor(param, *floor);
    const bool changed = !restored.empty() || !m_AutoAreaHeads.empty();
    m_Area1Heads.clear();
    for (const CAutoAreaParam& area : m_AutoAreas) {
        if (CFloorParam* floor = FloorOf(param, area.m_Head)) {
            floor->m_AutoAreaArray.Add(area);
            RejoinFigures(param, *floor, area);
        }
    }
    m_AutoAreas.clear();
    TakeRecorded();
    return changed;
}

// ---------------------------------------------------------------------------

namespace {

template <class T>
CElementChangeCore* FindOrAdd(CElementChangeCoreArray& list)
{
    for (auto& c : list) {
        CElementChangeCore& collector = *c;
        if (typeid(collector) == typeid(T))
            return c.get();
    }
    list.push_back(std::make_unique<T>());
    return list.back().get();
}

} // namespace

CElementChangeCore* CElementChangeCoreArray::Get(API_ElementDBEventID code)
{
    CElementChangeCore* collector = nullptr;
    switch (code) {
    case APINotifyElement_New:
        collector = FindOrAdd<CElementChangeNew>(*this);
        break;
    case APINotifyElement_Copy:
        collector = FindOrAdd<CElementChangeCopy>(*this);
        break;
    case APINotifyElement_Change:
        collector = FindOrAdd<CElementChangeEdit>(*this);
        break;
    case APINotifyElement_Delete:
    case APINotifyElement_Undo_Created:
    case APINotifyElement_Redo_Deleted:
        collector = FindOrAdd<CElementChangeDeleted>(*this);
        break;
    case APINotifyElement_Undo_Modified:
    case APINotifyElement_Redo_Modified:
        collector = FindOrAdd<CElementChangeModified>(*this);
        break;
    case APINotifyElement_Undo_Deleted:
    case APINotifyElement_Redo_Created:
        collector = FindOrAdd<CElementChangeUndoDeleted>(*this);
        break;
    default:
        break;
    }
    if (collector != nullptr)
        collector->m_pLeftEntries = &m_LeftEntries;
    return collector;
}

bool CElementChangeCoreArray::End(CQuadratureParam* param, const API_NotifyElementType* event)
{
    bool changed = false;
    for (auto& c : *this)
        changed = c->End(param, event) || changed;
    for (auto& c : *this)
        c->Settle(param);
    clear();
    return changed;
}
