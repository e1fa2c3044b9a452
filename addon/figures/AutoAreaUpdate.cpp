// Keeping automatic areas in step with their elements: deleting an area's
// figures, the change test, and an area leaving its story's list.

#include <algorithm>
#include <cmath>

#include "addon/document/QuadratureParam.hpp"
#include "addon/figures/AreaArc.hpp"
#include "addon/figures/AreaArcCenter.hpp"
#include "addon/figures/AutoAreaDivide.hpp"
#include "addon/figures/AreaRectSlant.hpp"
#include "addon/figures/AreaTrapezoid.hpp"
#include "addon/figures/AreaTriangle.hpp"
#include "library/geometry/SelectList.hpp"
#include "platform/gsutil/GSUtil.hpp"
#include "platform/progress/DlgProgress.hpp"
#include "platform/report/GSWriteReport.hpp"

namespace {

// Sums of figures and element may differ by this much, m², and still agree.
constexpr double kAreaTolerance = 0.02;

// The segments of the outline's arcs that the division cannot express under
// the document's rounding set: their signed area, m², as their figures would
// have counted, and how many there are.
double UnexpressedSegments(CQuadratureParam* param, const CQelCoord3DCrsPntArrayArray& outline, int& count)
{
    double area = 0.0;
    count = 0;
    for (std::size_t i = 0; i < outline.size(); ++i) {
        CQelCoord3DCrsPntArray contour = outline[i];
        CAutoAreaPieceArray pieces;
        CQelAreaCoord2D polygon;
        autoarea::ArcPieces(contour, i > 0, pieces, polygon);
        for (const CAutoAreaPiece& piece : pieces) {
            if (piece.m_Kind != CAutoAreaPiece::KIND_ARCCENTER || CAreaArcCenter::IsSound(param, piece.m_Points))
                continue;
            area += piece.m_Operator == COperatorTable::OPERATOR_MINUS ? -piece.GetArea() : piece.GetArea();
            ++count;
        }
    }
    return area;
}

// The element's record for a story, without making one.
CArea2ObjectFloor* FindFloor(CArea2Object& element, short floor)
{
    for (CArea2ObjectFloor& record : element.m_FloorArray)
        if (record.m_FloorIndex == floor)
            return &record;
    return nullptr;
}

bool ListsArea(const CArea2ObjectFloor* record, const GS::Guid& guid)
{
    return record != nullptr &&
           std::find(record->m_AutoAreaArray.begin(), record->m_AutoAreaArray.end(), guid) !=
               record->m_AutoAreaArray.end();
}

// The figure kinds an automatic area makes, whose areas the test sums.
bool IsCutKind(CArea1Object::TYPE type)
{
    switch (type) {
    case CArea1Object::TYPE_TRIANGLE:
    case CArea1Object::TYPE_RECT:
    case CArea1Object::TYPE_RECTSLANT:
    case CArea1Object::TYPE_TRAPEZOID:
    case CArea1Object::TYPE_ARCCENTER:
    case CArea1Object::TYPE_ARC:
        return true;
    default:
        return false;
    }
}

// Takes the membership off the figures and writes their records, so that a
// reload does not give them back to an element that is no area any more.
void Unlink(const CArea1ObjectPtrArray& figures, bool save)
{
    for (CArea1Object* figure : figures) {
        figure->m_AutoArea.m_Guid = GS::Guid();
        if (save)
            figure->Save();
    }
}


// One contour of an old area's element as the repair compares it.
struct OldContour {
    CQelAreaCoord2D polygon;
    CQelAreaCoord2DArray cwOver, cwUpTo, ccwOver, ccwUpTo;
};

bool SameArc(const CQelAreaCoord2D& piece, const CQelAreaCoord2D& arc)
{
    constexpr double kTolerance = 2.5e-5;
    if (piece.size() < 3 || arc.size() < 3)
        return false;
    for (std::size_t i = 0; i < 3; ++i) {
        if (std::fabs(piece[i].m_x - arc[i].m_x) > kTolerance || std::fabs(piece[i].m_y - arc[i].m_y) > kTolerance)
            return false;
    }
    return true;
}

bool HasArc(const CQelAreaCoord2DArray& pieces, const CQelAreaCoord2D& arc)
{
    return std::any_of(pieces.begin(), pieces.end(), [&](const CQelAreaCoord2D& p) { return SameArc(p, arc); });
}

// The corners of a straight-edged figure; empty for other kinds.
CQelAreaCoord2D CornersOf(CArea1Object* figure)
{
    if (auto* triangle = dynamic_cast<CAreaTriangle*>(figure))
        return triangle->GetCoord();
    if (auto* rect = dynamic_cast<CAreaRectSlant*>(figure))
        return rect->GetCoord();
    if (auto* trapezoid = dynamic_cast<CAreaTrapezoid*>(figure))
        return trapezoid->GetCoord();
    return {};
}

COperatorTable::OPERATOR OldPolygonOperator(CArea1Object* figure, const std::vector<OldContour>& contours)
{
    const CQelAreaCoord2D corners = CornersOf(figure);
    bool outer = false, other = false;
    for (std::size_t i = 0; i < contours.size(); ++i) {
        const bool touched = std::any_of(corners.begin(), corners.end(),
                                         [&](const CQelCoord2D& p) { return contours[i].polygon.IsOnline(p); });
        (i == 0 ? outer : other) |= touched;
    }
    return outer && !other ? COperatorTable::OPERATOR_PLUS : COperatorTable::OPERATOR_MINUS;
}

// The contours as the element gives them, holes clockwise: a clockwise arc
// bites into the area and subtracts, a counter-clockwise one adds, whichever
// contour holds it. A segment takes the last match, a sector the first;
// none subtracts.
COperatorTable::OPERATOR OldArcOperator(CArea1Object* figure, const std::vector<OldContour>& contours, bool sector)
{
    auto* arcFigure = dynamic_cast<CAreaArc*>(figure);
    const CQelAreaCoord2D arc = arcFigure != nullptr ? arcFigure->GetCoord() : CQelAreaCoord2D();
    COperatorTable::OPERATOR op = COperatorTable::OPERATOR_MINUS;
    for (bool clockwise : {true, false}) {
        for (const OldContour& c : contours) {
            const CQelAreaCoord2DArray& pieces =
                sector ? (clockwise ? c.cwOver : c.ccwOver) : (clockwise ? c.cwUpTo : c.ccwUpTo);
            if (!HasArc(pieces, arc))
                continue;
            op = clockwise ? COperatorTable::OPERATOR_MINUS : COperatorTable::OPERATOR_PLUS;
            if (sector)
                return op;
        }
    }
    return op;
}

} // namespace

int CAutoAreaParam::DoDeleteArea1(CQuadratureParam* param, CSelectList* reuse)
{
    const CArea1ObjectPtrArray figures = GetAutoArea(param);
    if (figures.empty())
        return NoError;
    if (reuse != nullptr) {
        const CArea1Object* first = figures.front();
        for (const CArea1Object* figure : figures)
            if (figure->m_ItemType1 == first->m_ItemType1 && figure->m_ItemType2 == first->m_ItemType2)
                reuse->m_Array.push_back(figure->m_ItemNo);
    }
    const int err = param->DoDeleteArea1(figures);
    // The document takes them off the current story; the area's own story
    // is the one that holds them.
    if (err == NoError) {
        if (CFloorParam* floor = param->m_FloorParamArray.Search(m_Head.floorInd))
            floor->m_Area1ObjectArray.Remove(figures);
    }
    return err;
}

int CAutoAreaParam::DoCreateArea1(CQuadratureParam* param, int& start)
{
    CQelCoord3DCrsPntArrayArray outline;
    int err = param->GetAutoElement(m_Head, m_AutoCutType.m_bHole, outline);
    if (err != NoError)
        return err;
    CSelectList reuse;
    if ((err = DoDeleteArea1(param, &reuse)) != NoError)
        return err;
    // Segments whose formula would misstate their area are not made; the
    // user learns which element lacks them.
    int unexpressed = 0;
    UnexpressedSegments(param, outline, unexpressed);
    if (unexpressed > 0)
        GSWriteReport(GetName() + GS::UniString(u" の円弧には、平たいため円周率と角度の端数処理では面積を表せない"
                                                u"弓形があります。その弓形の求積図形は作成しません"));
    const GS::Guid guid = APIGuid2GSGuid(m_Head.guid);
    for (std::size_t i = 0; i < outline.size(); ++i) {
        std::vector<CArea1ObjectWork> works;
        err = param->DivideContour(outline[i], i > 0, m_AutoCutType, &works, reuse, start, m_ItemType1, m_ItemType2,
                                   m_Head.floorInd);
        // Figures made before a failure still belong to the area.
        for (const CArea1ObjectWork& work : works) {
            CAutoAreaParamCodeList& membership = work.m_pArea1Object->m_AutoArea;
            if (membership.m_Guid == guid && membership.m_Operator == work.m_Operator)
                continue;
            membership.m_Guid = guid;
            membership.m_Operator = work.m_Operator;
            work.m_pArea1Object->Save();
        }
        if (err != NoError)
            return err;
    }
    if (!CHotLinkParamArray::IsHotLink(m_Head.guid)) {
        ACAPI_Element_DetachObserver(m_Head.guid);
        ACAPI_Element_AttachObserver(m_Head.guid, 0);
    }
    if ((err = Save(param, m_AutoCutType)) != NoError)
        return err;
    if (CFloorParam* floor = param->m_FloorParamArray.Search(m_Head.floorInd)) {
        floor->m_Area1ObjectArray.SetSortIndex();
        if (param->m_EnvParam.m_bItemNoFromFirst)
            floor->m_Area1ObjectArray.CheckItemNo(param);
    }
    return NoError;
}

int CAutoAreaParam::UpdateAutoArea(CQuadratureParam* param)
{
    if (!m_bChanged)
        return NoError;
    const GS::Guid guid = APIGuid2GSGuid(m_Head.guid);
    const short current = CGSUtil::GetActStory();
    const CArea1ObjectPtrArray old = GetAutoArea(param);

    // The elements' lists as they were, for a creation that deletes nothing.
    std::vector<std::pair<CArea2ObjectFloor*, CArea2ListArray2>> kept;
    for (CArea2Object& element : param->m_Area2ObjectArray) {
        const CArea2ObjectFloor* record = FindFloor(element, current);
        if (record == nullptr || record->m_Mode != CArea2ObjectFloor::MODE_AUTO || !ListsArea(record, guid))
            continue;
        CArea2ObjectFloor* home = FindFloor(element, m_Head.floorInd);
        if (home == nullptr)
            continue;
        kept.emplace_back(home, home->m_Area2ListArray);
        home->m_Area2ListArray.Remove(old, nullptr);
    }

    int start = 0;
    if (const CFloorParam* floor = param->m_FloorParamArray.Search(m_Head.floorInd)) {
        start = param->m_EnvParam.m_bItemNoFromFirst
                    ? floor->m_Area1ObjectArray.GetStartNo(param, m_ItemType1, m_ItemType2, 0)
                    : floor->m_Area1ObjectArray.GetMaxItemNo(param, m_ItemType1, m_ItemType2) + 1;
    }
    const int err = DoCreateArea1(param, start);
    if (err == NoError) {
        const CArea1ObjectPtrArray figures = GetAutoArea(param);
        for (CArea2Object& element : param->m_Area2ObjectArray) {
            const CArea2ObjectFloor* record = FindFloor(element, current);
            if (record == nullptr || !ListsArea(record, guid) ||
                (record->m_Mode != CArea2ObjectFloor::MODE_AUTO &&
                 record->m_Mode != CArea2ObjectFloor::MODE_AUTO_LIST))
                continue;
            element.m_FloorArray.SearchFloor(m_Head.floorInd)->m_Area2ListArray.SetAutoArea(figures);
        }
    } else if (GetAutoArea(param) == old) {
        // Nothing was deleted (a refused reservation, an unreadable
        // element): the elements keep their entries.
        for (auto& [record, list] : kept)
            record->m_Area2ListArray = list;
    }
    // Only an update that made the figures clears the mark: a failed one
    // leaves the area shown as changed.
    if (err == NoError)
        m_bChanged = false;
    return err;
}

int CAutoAreaParam::CheckAutoArea(CQuadratureParam* param)
{
    m_bChanged = false;
    const CArea1ObjectPtrArray figures = GetAutoArea(param);
    double sum = 0.0;
    for (CArea1Object* figure : figures) {
        if (figure == nullptr || !IsCutKind(figure->m_Type)) {
            m_bChanged = true;
            break;
        }
        // Figures count as drawn, as the element is measured: a formula's cut
        // pi is no change of the element.
        const double area = figure->GetDrawnArea(param);
        if (figure->m_AutoArea.m_Operator == COperatorTable::OPERATOR_PLUS)
            sum += area;
        else if (figure->m_AutoArea.m_Operator == COperatorTable::OPERATOR_MINUS)
            sum -= area;
    }
    double elementArea = 0.0;
    const int err = GetElementArea(&elementArea);
    if (err != NoError)
        elementArea = 0.0;
    // Segments the division cannot express have no figures: the element
    // counts without them.
    CQelCoord3DCrsPntArrayArray outline;
    if (err == NoError && param->GetAutoElement(m_Head, m_AutoCutType.m_bHole, outline) == NoError) {
        int unexpressed = 0;
        elementArea -= UnexpressedSegments(param, outline, unexpressed);
    }
    if (std::fabs(sum - elementArea) > kAreaTolerance)
        m_bChanged = true;
    if (m_bChanged)
        return err;

    const GS::Guid guid = APIGuid2GSGuid(m_Head.guid);
    std::vector<int> own;
    for (const CArea1Object* figure : figures)
        own.push_back(figure->m_Code);
    std::sort(own.begin(), own.end());
    for (const CFloorParam& story : param->m_FloorParamArray) {
        for (CArea2Object& element : param->m_Area2ObjectArray) {
            const CArea2ObjectFloor* record = FindFloor(element, story.m_FloorIndex);
            if (record == nullptr || record->m_Mode != CArea2ObjectFloor::MODE_AUTO || !ListsArea(record, guid))
                continue;
            std::vector<int> listed;
            if (const CArea2ObjectFloor* home = FindFloor(element, m_Head.floorInd)) {
                for (const CArea2List& entry : home->m_Area2ListArray) {
                    const CArea1Object* figure = entry.m_pArea1;
                    if (figure != nullptr && figure->m_FloorIndex == m_Head.floorInd &&
                        figure->m_AutoArea.m_Guid == guid)
                        listed.push_back(figure->m_Code);
                }
            }
            std::sort(listed.begin(), listed.end());
            if (listed != own) {
                m_bChanged = true;
                return err;
            }
        }
    }
    return err;
}

int CAutoAreaParam::CheckOldAutoArea(CQuadratureParam* param)
{
    CQelCoord3DCrsPntArrayArray outline;
    const int err = param->GetAutoElement(m_Head, m_AutoCutType.m_bHole, outline);
    if (err != NoError)
        return err;
    std::vector<OldContour> contours(outline.size());
    for (std::size_t i = 0; i < outline.size(); ++i) {
        OldContour& c = contours[i];
        outline[i].SeparateToPolygonAndArc(c.polygon, c.cwOver, c.cwUpTo, c.ccwOver, c.ccwUpTo);
    }
    // Old records list the area's figures by code; newer ones by membership.
    CArea1ObjectPtrArray figures;
    if (m_OldCodeList.empty()) {
        figures = GetAutoArea(param);
    } else {
        const CFloorParam* floor = param->m_FloorParamArray.Search(m_Head.floorInd);
        for (int code : m_OldCodeList)
            figures.push_back(floor != nullptr ? floor->m_Area1ObjectArray.Search(code) : nullptr);
    }
    for (CArea1Object* figure : figures) {
        if (figure == nullptr) {
            m_bChanged = true;
            break;
        }
        switch (figure->m_Type) {
        case CArea1Object::TYPE_TRIANGLE:
        case CArea1Object::TYPE_RECT:
        case CArea1Object::TYPE_RECTSLANT:
        case CArea1Object::TYPE_TRAPEZOID:
            figure->m_AutoArea.m_Operator = OldPolygonOperator(figure, contours);
            break;
        case CArea1Object::TYPE_ARCCENTER:
            figure->m_AutoArea.m_Operator = OldArcOperator(figure, contours, false);
            break;
        case CArea1Object::TYPE_ARC:
            figure->m_AutoArea.m_Operator = OldArcOperator(figure, contours, true);
            break;
        default:
            break;
        }
    }
    return NoError;
}

int CQuadratureParam::CheckAutoArea()
{
    int total = 0;
    for (const CFloorParam& floor : m_FloorParamArray)
        total += static_cast<int>(floor.m_AutoAreaArray.size());
    CDlgProgress progress;
    progress.SetRange(total, GS::UniString());
    for (CFloorParam& floor : m_FloorParamArray) {
        for (CAutoAreaParam& area : floor.m_AutoAreaArray) {
            const int err = area.CheckAutoArea(this);
            progress.StepIt();
            if (err != NoError) {
                progress.Close();
                return err;
            }
            if (progress.CheckAbort()) {
                progress.Close();
                return APIERR_CANCEL;
            }
        }
    }
    progress.Close();
    return NoError;
}

int CAutoAreaParamArray::ReleaseAutoArea(CQuadratureParam* param, CAutoAreaParam& area)
{
    // The record may live in this list: keep what is needed before it goes.
    CAutoAreaParam released = area;
    Unlink(released.GetAutoArea(param), true);
    const int err = released.ClearData(param);
    auto it = std::find_if(begin(), end(),
                           [&](const CAutoAreaParam& r) { return r.m_Head.guid == released.m_Head.guid; });
    if (it != end())
        erase(it);
    return err;
}

void CAutoAreaParamArray::Remove(CQuadratureParam* param, const API_Guid* guid)
{
    if (guid == nullptr)
        return;
    auto it = std::find_if(begin(), end(), [&](const CAutoAreaParam& r) { return r.m_Head.guid == *guid; });
    if (it == end())
        return;
    Unlink(it->GetAutoArea(param), false);
    erase(it);
}

void CAutoAreaParamArray::Area1Deleted(CArea1Object* figure)
{
    if (figure == nullptr || empty())
        return;
    figure->m_AutoArea = CAutoAreaParamCodeList();
}
