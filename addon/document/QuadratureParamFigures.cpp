// Operations of the document on the figures of several stories and on
// the elements behind them.

#include <map>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "addon/document/ElementGuard.hpp"
#include "addon/document/QuadratureParam.hpp"
#include "platform/gsutil/GSUtil.hpp"
#include "platform/progress/DlgProgress.hpp"
#include "platform/report/GSWriteReport.hpp"

namespace {

std::vector<GS::Guid> ElementsOf(const CArea1ObjectPtrArray& figures)
{
    std::vector<GS::Guid> guids;
    for (const CArea1Object* figure : figures)
        guids.push_back(figure->m_ElementGuid);
    return guids;
}

// A figure of no kind, for reading the common part of a record.
class CArea1ObjectRecord : public CArea1Object {
public:
    explicit CArea1ObjectRecord(CQuadratureParam* param) :
        CArea1Object(param, TYPE_NONE, 0, static_cast<CItemType1Table::ITEMTYPE>(0),
                     static_cast<CItemType2Table::ITEMTYPE>(0), -1) {}
    GS::UniString GetEquation(CQuadratureParam*, bool, double) override { return GS::UniString(); }
    long long GetOrgArea(CQuadratureParam*) override { return 0; }
};

// The figure parts in the order of their kinds; the schedule part last.
constexpr const GS::UniChar* kFigureParts[] = {
    u"VornaSoftwareAreaTriangle", u"VornaSoftwareAreaRect",      u"VornaSoftwareAreaArc3Point",
    u"VornaSoftwareAreaArcOrigo", u"VornaSoftwareAreaTrapezoid", u"VornaSoftwareAreaArc",
    u"VornaSoftwareAreaCircle",   u"VornaSoftwareAreaEllipse",   u"VornaSoftwareAreaSchedule",
};
constexpr CArea1Object::TYPE kFigureKinds[] = {
    CArea1Object::TYPE_TRIANGLE,  CArea1Object::TYPE_RECTSLANT, CArea1Object::TYPE_ARC3POINT,
    CArea1Object::TYPE_ARCCENTER, CArea1Object::TYPE_TRAPEZOID, CArea1Object::TYPE_ARC,
    CArea1Object::TYPE_CIRCLE,    CArea1Object::TYPE_ELLIPSE,
};

} // namespace

int CQuadratureParam::ReplaceFigures(bool keepStyles, bool onlyOutdated)
{
    int status = NoError;
    CDlgProgress progress;
    progress.SetRange(static_cast<int>(m_FloorParamArray.size()), GS::UniString());
    for (CFloorParam& floor : m_FloorParamArray) {
        for (CArea1Object* figure : floor.m_Area1ObjectArray) {
            if (figure->m_ElementGuid.IsNull() || (onlyOutdated && !figure->CheckStringParameter(this)))
                continue;
            status = figure->ChangeParam(this, keepStyles);
        }
        progress.StepIt();
        // Half-placed texts would be worse than waiting: a cancel is ignored.
        progress.CheckAbort();
    }
    progress.Close();
    return status;
}

int CQuadratureParam::GetMaxCodeOfElements(const GS::Array<API_Guid>& elements)
{
    int maximum = 0;
    for (const API_Guid& guid : elements) {
        API_Elem_Head head{};
        head.guid = guid;
        if (ACAPI_Element_GetHeader(&head) != NoError)
            return maximum;
        CArea1ObjectRecord record(this);
        if (record.Load(this, &head) == NoError && record.m_Code > maximum)
            maximum = record.m_Code;
    }
    return maximum;
}

void CQuadratureParam::NoteShownCode(const CArea1Object& figure)
{
    if (!figure.m_ElementGuid.IsNull() && figure.m_Code > 0)
        m_ShownCodes[figure.m_ElementGuid] = figure.m_Code;
}

void CQuadratureParam::NoteShownCodes()
{
    for (const CFloorParam& floor : m_FloorParamArray)
        for (const CArea1Object* figure : floor.m_Area1ObjectArray)
            NoteShownCode(*figure);
}

int CQuadratureParam::ShownCode(const GS::Guid& element) const
{
    const auto known = m_ShownCodes.find(element);
    return known != m_ShownCodes.end() ? known->second : 0;
}

int CQuadratureParam::GetElement2()
{
    int parts[std::size(kFigureParts)] = {};
    for (std::size_t i = 0; i < std::size(kFigureParts); ++i) {
        const GSErrCode err = CGSUtil::GetLibPartInd(APILib_ObjectID, kFigureParts[i], &parts[i]);
        if (err != NoError) {
            GSWriteReport(err);
            return err;
        }
    }
    GS::Array<API_Guid> objects;
    int result = ACAPI_Element_GetElemList(API_ObjectID, &objects);
    if (result != NoError || objects.GetSize() == 0) {
        GSWriteReport(result);
        return result;
    }
    m_Area1Code = std::max(m_Area1Code, GetMaxCodeOfElements(objects));

    // The code each placed element shows: its figure's in the document kept
    // in memory, else the one last shown for it. The host's undo may have
    // taken that code back from the element's record, which then holds the
    // code of the figure it was copied from.
    std::unordered_map<GS::Guid, int> owned;
    std::unordered_map<int, GS::Guid> ownerOf;
    {
        std::unordered_set<GS::Guid> placed;
        for (const API_Guid& guid : objects)
            placed.insert(APIGuid2GSGuid(guid));
        auto own = [&](const GS::Guid& element, int code) {
            if (code <= 0 || !placed.contains(element) || owned.contains(element) || ownerOf.contains(code))
                return;
            owned.emplace(element, code);
            ownerOf.emplace(code, element);
            m_Area1Code = std::max(m_Area1Code, code);
        };
        for (const CFloorParam& floor : m_FloorParamArray)
            for (const CArea1Object* figure : floor.m_Area1ObjectArray)
                own(figure->m_ElementGuid, figure->m_Code);
        for (const API_Guid& guid : objects)
            own(APIGuid2GSGuid(guid), ShownCode(APIGuid2GSGuid(guid)));
        // Nor is a code shown for an element gone meanwhile handed out
        // again: the host may bring the element back.
        for (const auto& [element, code] : m_ShownCodes)
            m_Area1Code = std::max(m_Area1Code, code);
    }

    std::set<int> met;
    // The first figure of each code per story, kept as figures are added,
    // so that an element costs no search through its story's list.
    std::map<const CFloorParam*, std::unordered_map<int, CArea1Object*>> byCode;
    auto codesOf = [&](CFloorParam* floor) -> std::unordered_map<int, CArea1Object*>& {
        auto [it, fresh] = byCode.try_emplace(floor);
        if (fresh) {
            for (CArea1Object* f : floor->m_Area1ObjectArray)
                it->second.try_emplace(f->m_Code, f);
        }
        return it->second;
    };
    // A copy made while the palette was open lost its observer with its
    // record; listed again without one, its deletion and the host's undo
    // would go unheard.
    auto observe = [](const API_Guid& guid) {
        if (CArea1Object::IsFloorPlanCurrent())
            ACAPI_Element_AttachObserver(guid);
    };
    // One object: 0 or the host's error.
    auto takeBack = [&](const API_Guid& guid) -> int {
        API_Element element{};
        element.header.guid = guid;
        const GSErrCode got = ACAPI_Element_Get(&element);
        if (got != NoError)
            return got;
        CFloorParam* floor = m_FloorParamArray.Search(element.header.floorInd);
        if (floor == nullptr)
            return NoError;
        std::unique_ptr<CArea1Object> figure;
        for (std::size_t k = 0; k < std::size(kFigureKinds) && figure == nullptr; ++k) {
            if (element.object.libInd == parts[k])
                figure = CArea1ObjectArray::Make(this, kFigureKinds[k]);
        }
        if (figure == nullptr)
            return NoError;
        figure->m_Code = m_Area1Code + 1;
        figure->m_ItemType1 = static_cast<CItemType1Table::ITEMTYPE>(0);
        figure->m_ItemType2 = static_cast<CItemType2Table::ITEMTYPE>(0);
        figure->m_ItemNo = -1;
        figure->m_ElementGuid = APIGuid2GSGuid(guid);
        figure->m_FloorIndex = element.header.floorInd;
        figure->m_Layer = element.header.layer;
        figure->Load(this, &element.header);
        // A code shown but no longer in the element's record is written again.
        bool rewrite = false;
        if (const auto own = owned.find(figure->m_ElementGuid); own != owned.end()) {
            rewrite = figure->m_Code != own->second;
            figure->m_Code = own->second;
            met.insert(own->second);
        } else if (figure->m_Code != m_Area1Code + 1) {
            // A stored code met twice, or shown for another element: the
            // figure is a copy.
            if (!met.insert(figure->m_Code).second || ownerOf.contains(figure->m_Code))
                figure->m_Code = m_Area1Code + 1;
        }
        auto& codes = codesOf(floor);
        if (const auto known = codes.find(figure->m_Code); known != codes.end()) {
            if (known->second->m_Type != figure->m_Type)
                return NoError;
            // The number shown stays with the code shown.
            const int itemNo = known->second->m_ItemNo;
            figure->Set(known->second);
            observe(guid);
            if (!rewrite)
                return NoError;
            known->second->m_ItemNo = itemNo;
            CTeamworkControl reserved(guid);
            return known->second->Save();
        }
        if (figure->m_Code == m_Area1Code + 1) {
            ++m_Area1Code;
            rewrite = true;
        }
        int saved = NoError;
        if (rewrite) {
            CTeamworkControl reserved(guid);
            saved = figure->Save();
        }
        CArea1Object* added = AddArea1(std::move(figure));
        floor->m_Area1ObjectArray.push_back(added);
        codes.try_emplace(added->m_Code, added);
        observe(guid);
        return saved;
    };
    {
        CDlgProgress progress;
        progress.SetRange(static_cast<int>(objects.GetSize()), GS::UniString(u"オブジェクト"));
        for (const API_Guid& guid : objects) {
            result = takeBack(guid);
            progress.StepIt();
            if (result == NoError && progress.CheckAbort())
                result = APIERR_CANCEL;
            if (result != NoError)
                break;
        }
        progress.Close();
    }
    GSWriteReport(result);
    return result;
}

void CQuadratureParam::DeleteArea1(short floor)
{
    CFloorParam* record = m_FloorParamArray.Search(floor);
    if (record == nullptr)
        return;
    CArea1ObjectPtrArray figures;
    for (CArea1Object* figure : record->m_Area1ObjectArray)
        figures.push_back(figure);
    std::vector<GS::Guid> guids = ElementsOf(figures);
    CGSUtil::GSDeleteObject(guids);
    record->m_Area1ObjectArray.Remove(figures);
    m_Area2ObjectArray.Remove(figures);
    // The tree's undo does not reach back over a deletion of figures.
    ClearUndo2();
}

int CQuadratureParam::DoDeleteArea1(const CArea1ObjectPtrArray& figures)
{
    std::vector<GS::Guid> guids = ElementsOf(figures);
    GS::PagedArray<API_Guid, 8> elements;
    for (const GS::Guid& guid : guids)
        elements.Push(GSGuid2APIGuid(guid));
    const int reserved = DoTeamworkReceive(elements);
    if (reserved != NoError)
        return reserved;
    m_Area2ObjectArray.Remove(figures);
    ClearUndo2();
    const int err = CGSUtil::GSDeleteObject(guids);
    if (CFloorParam* record = m_FloorParamArray.Search(CGSUtil::GetActStory()))
        record->m_Area1ObjectArray.Remove(figures);
    return err;
}

// --- teamwork --------------------------------------------------------------------

bool CQuadratureParam::GetTeamworkStatus2(const GS::PagedArray<API_Guid, 8>& elements)
{
    for (API_Guid guid : elements) {
        if (!CGSUtil::TeamworkControl_GetLockableStatus(m_UserId, guid))
            return false;
    }
    return true;
}

int CQuadratureParam::DoTeamworkReceive(GS::PagedArray<API_Guid, 8> elements)
{
    if (!ACAPI_TeamworkControl_HasConnection() || !ACAPI_TeamworkControl_IsOnline())
        return NoError;
    const GSErrCode err = ACAPI_TeamworkControl_ReserveElements(elements, nullptr);
    if (!GetTeamworkStatus2(elements))
        return APIERR_NOTMINE;
    return err;
}
