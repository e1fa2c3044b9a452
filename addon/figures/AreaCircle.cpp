/*
 * Places, edits and reads back the circle figure. Create turns the outline's centre and rim point
 * into a radius, and CreateObject frames the element at the centre and writes the parameters
 * through SetParam. The parameterless ChangeParam rereads the position and "ArcRadius" and applies
 * them again. Area and formula use the radius rounded by GetRoundLength, passed as both radii to
 * the ellipse routines. CAreaCircleTrace gathers the two points and publishes itself in
 * pAreaCircle so the static rubber callback can reach it.
 */
#include "addon/figures/AreaCircle.hpp"

#include <cstring>

#include "addon/document/QuadratureParam.hpp"
#include "addon/document/QuadratureUserData.hpp"
#include "addon/figures/AreaEllipse.hpp"
#include "addon/figures/CurvedFigure.hpp"
#include "addon/figures/FigureTrace.hpp"
#include "library/geometry/QelCommon.hpp"

// Set by CAreaCircleTrace::Trace and not cleared here; the callback returns while it is null.
CAreaCircleTrace* pAreaCircle = nullptr;

CAreaCircle::CAreaCircle(CQuadratureParam* param, int code, CItemType1Table::ITEMTYPE mark,
                         CItemType2Table::ITEMTYPE numbering, int itemNo)
    : CAreaFigure(param, TYPE_CIRCLE, code, mark, numbering, itemNo, 7)
{
}

std::unique_ptr<CArea1Object> CAreaCircle::NewOfKind(CQuadratureParam* param, int code,
                                                     CItemType1Table::ITEMTYPE mark,
                                                     CItemType2Table::ITEMTYPE numbering, int itemNo) const
{
    return std::make_unique<CAreaCircle>(param, code, mark, numbering, itemNo);
}

bool CAreaCircle::GetCircleParameter(const CQelAreaCoord2D& outline, double& radius)
{
    // Fewer than two points give radius 0 but still true; (0,0) and (3,4) give 5.
    radius = outline.size() >= 2 ? length_2point(outline[0], outline[1]) : 0.0;
    return true;
}

long long CAreaCircle::CalcOrgArea(const CPaiTable* pai, long long radius)
{
    return CAreaEllipse::CalcOrgArea(pai, radius, radius);
}

int CAreaCircle::Create(CQuadratureParam* param, CQelAreaCoord2D outline, short floor)
{
    // Checked before outline[0] is read; GetCircleParameter alone would accept a short outline
    // with radius 0.
    if (outline.size() < 2)
        return APIERR_CANCEL;
    double radius = 0.0;
    GetCircleParameter(outline, radius);
    return CreateObject(param, floor, param->GetLayer(), outline[0], radius);
}

GSErrCode CAreaCircle::CreateObject(CQuadratureParam* param, short floor, short layer, const CQelCoord2D& centre,
                                    double radius)
{
    CFigureFrame frame{{centre.m_x, centre.m_y}, 0.0, 0.0, 0.0};
    // The frame turns by 0, and its size fields, left at 0, take quad::ObjectDefaultSizes.
    quad::ObjectDefaultSizes(frame.a, frame.b);
    // The circle writes its parameters before it takes the object defaults.
    return CreateFigureObject(
        param, floor, layer, frame, [&](bool keepStyles) { return SetParam(param, keepStyles, radius); }, true);
}

GSErrCode CAreaCircle::SetParam(CQuadratureParam* param, API_ParamOwnerType& owner, API_GetParamsType& params,
                                bool keepStyles, double radius)
{
    return EditParams(owner, params, keepStyles, [&](bool keep) { return SetParam(param, keep, radius); });
}

GSErrCode CAreaCircle::SetParam(CQuadratureParam* param, bool keepStyles, double radius)
{
    CAreaCircleAttr& style = param->m_EnvParam.m_CircleAttr;
    CObjectParamEdit out;
    if (!keepStyles) {
        // This writes into the environment style held by param, so the new half size stays there
        // after the call.
        style.m_SizeRY = HalfDimSize(param);
        out.Set("area_fan_disp", style.m_bFanDisp);
        out.Set("area_fan_line", static_cast<int>(style.m_FanLine));
        out.Set("area_symbol_x", style.m_SymbolX);
        out.Set("area_symbol_y", style.m_SymbolY);
        out.Set("size_r_x", style.m_SizeRX);
        out.Set("size_r_y", style.m_SizeRY);
        SetCommonStyles(param, out);
    }
    const short colour = GetColor(param);
    // Pens follow the colour even when styles are kept.
    out.Set("area_fan_pen", PenOf(colour, style.m_FanPen));
    SetCommonPens(param, out, colour);
    out.Set("ArcRadius", radius);
    SetMarkTexts(param, out);
    // The text uses the unrounded radius; CheckStringParameter recomputes it the same way to
    // detect stale text.
    out.Set("radius_S", DimText(param, radius));
    return out.m_Err;
}

GSErrCode CAreaCircle::ChangeParam(CQuadratureParam* param, bool keepStyles, const CQelCoord2D& centre,
                                   double radius)
{
    API_Element element;
    if (const GSErrCode err = ReadElement(element); err != NoError)
        return err;
    // The frame starts from the element, so its angle and other fields carry over; only the
    // position is replaced.
    CFigureFrame frame = FrameOf(element);
    frame.pos = {centre.m_x, centre.m_y};
    return ChangeFigureObject(param, keepStyles, frame, [&](bool keep) { return SetParam(param, keep, radius); });
}

int CAreaCircle::ChangeParam(CQuadratureParam* param, bool keepStyles)
{
    API_Element element;
    GSErrCode err = ReadElement(element);
    double radius = 0.0;
    if (err == NoError)
        err = GetParam(radius);
    if (err != NoError)
        return err;
    // The element's own position is passed back as the centre, so reapplying keeps the placement.
    return ChangeParam(param, keepStyles, CQelCoord2D(element.object.pos.x, element.object.pos.y), radius);
}

void CAreaCircle::Serialize(CQuadratureUserDataCore& stream)
{
    CArea1Object::Serialize(stream);
    SkipOldTail(stream, 1);
}

bool CAreaCircle::CheckStringParameter(CQuadratureParam* param)
{
    double radius = 0.0;
    // A failed read reports the texts as unchanged.
    if (GetParam(radius) != NoError)
        return false;
    return DimTextsDiffer(param, {{"radius_S", radius}});
}

GSErrCode CAreaCircle::GetParam(double& radius) const
{
    return quad::ReadElementParams(m_ElementGuid, {{"ArcRadius", &radius}});
}

long long CAreaCircle::GetRadius(CQuadratureParam* param) const
{
    double radius = 0.0;
    // The read's error is not checked; a failed read rounds 0.
    GetParam(radius);
    return param->GetRoundLength(radius);
}

GS::UniString CAreaCircle::GetEquation(CQuadratureParam* param, bool force, double width)
{
    const long long r = GetRadius(param);
    // r goes in as both radii: terms r, × r, × pi.
    return CArea1Object::GetEquation(param, force, CAreaEllipse::GetTerms(param, r, r), static_cast<int>(width));
}

long long CAreaCircle::GetOrgArea(CQuadratureParam* param)
{
    return CalcOrgArea(quad::CurrentPai(param), GetRadius(param));
}

GSErrCode CAreaCircleTrace::Trace()
{
    clear();
    // Two origin points on each call, so the callback's size check holds before the rim point is
    // moved.
    resize(2, CQelCoord2D(0.0, 0.0));
    // Must be set before the rubber input starts, since the static callback finds the trace only
    // through it.
    pAreaCircle = this;
    GSErrCode err = FigureGetPoint(u"円の中心点を指定してください", (*this)[0]);
    if (err != NoError)
        return err;
    CQelCoord2D answer;
    // The clicked point lands in answer, which is not kept; (*this)[1] is what the callback last
    // wrote from the cursor.
    return FigureGetPoint(u"円上の点を指定してください", answer, RubberCallBackCircle);
}

void CAreaCircleTrace::RubberCallBackCircle(const API_RubberLineInfo* info)
{
    if (pAreaCircle == nullptr || info == nullptr || pAreaCircle->size() < 2)
        return;
    CAreaCircleTrace& trace = *pAreaCircle;
    // The cursor becomes the rim point, and a full circle from 0 to 2π with ratio 1 is drawn
    // around trace[0] at the cursor's height.
    trace[1] = CQelCoord2D(info->actCoord.x, info->actCoord.y);
    API_RubberArcType arc;
    std::memset(&arc, 0, sizeof(arc));
    arc.drawMode = 2;
    arc.origC = {trace[0].m_x, trace[0].m_y, info->actCoord.z};
    arc.r = length_2point(trace[0], trace[1]);
    arc.ratio = 1.0;
    arc.begAng = 0.0;
    arc.endAng = 2.0 * 3.141592653589793;
    ACAPI_Input_DrawRubberArc(&arc);
}
