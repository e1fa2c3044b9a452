#include "addon/shell/ElementChange.hpp"

#include "addon/document/QuadratureParam.hpp"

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

// Renumbers a story's figures after some left it.
void RenumberFloor(CQuadratureParam* param, CFloorParam& floor)
{
    floor.m_Area1ObjectArray.SetSortIndex();
    floor.m_Area1ObjectArray.CheckItemNo(param);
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
    // The figure of the record is made by the figure kinds; here the pass
    // learns whether an object carries one.
    bool changed = false;
    for (const API_Elem_Head& head : m_Area1Heads) {
        CArea1ObjectCore probe(param);
        if (probe.IsFigure(param, head) && FloorOf(param, head) != nullptr)
            changed = true;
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
    // Each figure leaves its own story's list, whichever story is current.
    std::vector<CFloorParam*> touched;
    for (const API_Elem_Head& head : m_Area1Heads) {
        CFloorParam* floor = FloorOf(param, head);
        if (floor == nullptr)
            continue;
        const GS::Guid guid = APIGuid2GSGuid(head.guid);
        floor->m_AutoAreaArray.Area1Deleted(floor->m_Area1ObjectArray.Search(guid));
        param->m_Area2ObjectArray.RemoveArea1(guid, head.floorInd);
        floor->m_Area1ObjectArray.Remove(guid);
        if (std::find(touched.begin(), touched.end(), floor) == touched.end())
            touched.push_back(floor);
    }
    for (CFloorParam* floor : touched)
        RenumberFloor(param, *floor);
    // Snapshots would bring the deleted figures back into the lists.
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
                figure->Load(param, &head);
    }
    for (const API_Elem_Head& head : m_AutoAreaHeads) {
        CFloorParam* floor = FloorOf(param, head);
        CAutoAreaParam* area = AutoAreaOf(param, head);
        if (floor == nullptr || area == nullptr)
            continue;
        if (area->IsHaveData(param)) {
            area->Load(param);
            area->CheckAutoArea(param);
        } else {
            floor->m_AutoAreaArray.Remove(param, &head.guid);
        }
    }
    return TakeRecorded();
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
    area.Load(param);
    m_AutoAreas.push_back(area);
    m_AutoAreaHeads.push_back(head);
}

bool CElementChangeUndoDeleted::End(CQuadratureParam* param, const API_NotifyElementType*)
{
    // Restored figures come back through the figure kinds' record reader.
    m_Area1Heads.clear();
    for (const CAutoAreaParam& area : m_AutoAreas)
        if (CFloorParam* floor = FloorOf(param, area.m_Head))
            floor->m_AutoAreaArray.Add(area);
    m_AutoAreas.clear();
    return TakeRecorded();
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
    switch (code) {
    case APINotifyElement_New:
        return FindOrAdd<CElementChangeNew>(*this);
    case APINotifyElement_Copy:
        return FindOrAdd<CElementChangeCopy>(*this);
    case APINotifyElement_Change:
        return FindOrAdd<CElementChangeEdit>(*this);
    case APINotifyElement_Delete:
    case APINotifyElement_Undo_Created:
    case APINotifyElement_Redo_Deleted:
        return FindOrAdd<CElementChangeDeleted>(*this);
    case APINotifyElement_Undo_Modified:
    case APINotifyElement_Redo_Modified:
        return FindOrAdd<CElementChangeModified>(*this);
    case APINotifyElement_Undo_Deleted:
    case APINotifyElement_Redo_Created:
        return FindOrAdd<CElementChangeUndoDeleted>(*this);
    default:
        return nullptr;
    }
}

bool CElementChangeCoreArray::End(CQuadratureParam* param, const API_NotifyElementType* event)
{
    bool changed = false;
    for (auto& c : *this)
        changed = c->End(param, event) || changed;
    clear();
    return changed;
}
