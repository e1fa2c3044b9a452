/*
 * Places, edits and reads back the ellipse figure. Create turns the centre, the X vertex and a
 * third point into two radii and an axis angle with GetEllipseParameter. CreateObject then places
 * the element at the centre, turned by that angle, and SetParam writes styles, pens, radii and
 * their texts. The parameterless ChangeParam reapplies the element's own position, angle and
 * radii. Area and formula use each radius rounded by GetRoundLength. CAreaEllipseTrace collects
 * the three points in order and publishes itself in pAreaEllipse for the static rubber callback.
 */
#include "addon/figures/AreaEllipse.hpp"

#include <cmath>

#include "addon/document/QuadratureParam.hpp"
#include "addon/document/QuadratureUserData.hpp"
#include "addon/figures/CurvedFigure.hpp"
#include "addon/figures/FigureTrace.hpp"
#include "library/geometry/QelCommon.hpp"

// Set by Trace and not cleared here; the callback returns while it is null.
CAreaEllipseTrace* pAreaEllipse = nullptr;

CAreaEllipse::CAreaEllipse(CQuadratureParam* param, int code, CItemType1Table::ITEMTYPE mark,
                           CItemType2Table::ITEMTYPE numbering, int itemNo)
    : CAreaFigure(param, TYPE_ELLIPSE, code, mark, numbering, itemNo, 7)
{
}

std::unique_ptr<CArea1Object> CAreaEllipse::NewOfKind(CQuadratureParam* param, int code,
                                                      CItemType1Table::ITEMTYPE mark,
                                                      CItemType2Table::ITEMTYPE numbering, int itemNo) const
{
    return std::make_unique<CAreaEllipse>(param, code, mark, numbering, itemNo);
}

bool CAreaEllipse::GetEllipseParameter(const CQelAreaCoord2D& outline, double& radiusX, double& radiusY,
                                       double& angle)
{
    // All outputs start at 0, so with fewer than three points the result is three zeros with true.
    radiusX = radiusY = angle = 0.0;
    if (outline.size() < 3)
        return true;
    const CQelCoord2D& p1 = outline[0];
    const CQelCoord2D& p2 = outline[1];
    const CQelCoord2D& p3 = outline[2];
    double cos = 1.0, sin = 0.0, length = 0.0;
    CalcCosSin(p1, p2, &cos, &sin, &length);
    radiusX = length_2point(p1, p2);
    // cos and sin give the direction of P1→P2, and this cross product is P3's distance from that
    // line. For P1 (0,0), P2 (4,0), P3 (1,3): radiusX 4, radiusY |3·1 − 1·0| = 3, angle 0. For P2
    // (0,4) and P3 (2,1): cos 0, sin 1, radiusY |1·0 − 2·1| = 2, angle π/2.
    radiusY = std::fabs((p3.m_y - p1.m_y) * cos - (p3.m_x - p1.m_x) * sin);
    angle = std::atan2(p2.m_y - p1.m_y, p2.m_x - p1.m_x);
    return true;
}

long long CAreaEllipse::CalcOrgArea(const CPaiTable* pai, long long radiusX, long long radiusY)
{
    // A missing pi or a zero divisor gives 0 rather than a division by zero.
    if (pai == nullptr || pai->m_Divisor == 0)
        return 0;
    // The product is taken in double and then cut to a whole number by quad::TruncateWhole.
    return quad::TruncateWhole(static_cast<double>(pai->m_Value) * static_cast<double>(radiusY) *
                               static_cast<double>(radiusX) / static_cast<double>(pai->m_Divisor));
}

std::vector<GS::UniString> CAreaEllipse::GetTerms(CQuadratureParam* param, long long radiusX, long long radiusY)
{
    return {param->GetLengthStrList(radiusX), quad::LengthTerm(param, u"×", radiusY),
            GS::UniString(u"×") + quad::PaiText(quad::CurrentPai(param))};
}

int CAreaEllipse::Create(CQuadratureParam* param, CQelAreaCoord2D outline, short floor)
{
    // Checked before outline[0] is read; GetEllipseParameter alone would give zeros with true.
    if (outline.size() < 3)
        return APIERR_CANCEL;
    double rx = 0.0, ry = 0.0, angle = 0.0;
    GetEllipseParameter(outline, rx, ry, angle);
    return CreateObject(param, floor, param->GetLayer(), outline[0], rx, ry, angle);
}

GSErrCode CAreaEllipse::CreateObject(CQuadratureParam* param, short floor, short layer, const CQelCoord2D& centre,
                                     double radiusX, double radiusY, double angle)
{
    // Unlike the circle, the frame carries the axis angle, and CreateFigureObject gets no trailing
    // true.
    const CFigureFrame frame{{centre.m_x, centre.m_y}, angle, 1.0, 1.0};
    return CreateFigureObject(param, floor, layer, frame,
                              [&](bool keepStyles) { return SetParam(param, keepStyles, radiusX, radiusY); });
}

GSErrCode CAreaEllipse::SetParam(CQuadratureParam* param, API_ParamOwnerType& owner, API_GetParamsType& params,
                                 bool keepStyles, double radiusX, double radiusY)
{
    return EditParams(owner, params, keepStyles,
                      [&](bool keep) { return SetParam(param, keep, radiusX, radiusY); });
}

GSErrCode CAreaEllipse::SetParam(CQuadratureParam* param, bool keepStyles, double radiusX, double radiusY)
{
    CAreaEllipseAttr& style = param->m_EnvParam.m_EllipseAttr;
    CObjectParamEdit out;
    if (!keepStyles) {
        const double half = HalfDimSize(param);
        // These go into the environment style held by param before being written, so they stay
        // there after the call; the two cross sizes get opposite signs.
        style.m_SizeRxY = half;
        style.m_SizeRyX = -half;
        out.Set("area_fan_disp", style.m_bFanDisp);
        out.Set("area_fan_line", static_cast<int>(style.m_FanLine));
        out.Set("area_symbol_x", style.m_SymbolX);
        out.Set("area_symbol_y", style.m_SymbolY);
        out.Set("size_rx_x", style.m_SizeRxX);
        out.Set("size_rx_y", style.m_SizeRxY);
        out.Set("size_ry_x", style.m_SizeRyX);
        out.Set("size_ry_y", style.m_SizeRyY);
        SetCommonStyles(param, out);
    }
    const short colour = GetColor(param);
    // Pens follow the colour even when styles are kept.
    out.Set("area_fan_pen", PenOf(colour, style.m_FanPen));
    SetCommonPens(param, out, colour);
    out.Set("ArcRadiusX", radiusX);
    out.Set("ArcRadiusY", radiusY);
    SetMarkTexts(param, out);
    // The texts come from the unrounded radii, as CheckStringParameter recomputes them.
    out.Set("radiusX_S", DimText(param, radiusX));
    out.Set("radiusY_S", DimText(param, radiusY));
    return out.m_Err;
}

GSErrCode CAreaEllipse::ChangeParam(CQuadratureParam* param, bool keepStyles, const CQelCoord2D& centre,
                                    double radiusX, double radiusY, double angle)
{
    API_Element element;
    if (const GSErrCode err = ReadElement(element); err != NoError)
        return err;
    CFigureFrame frame = FrameOf(element);
    frame.pos = {centre.m_x, centre.m_y};
    // Unlike the circle, the angle is replaced as well as the position.
    frame.angle = angle;
    return ChangeFigureObject(param, keepStyles, frame,
                              [&](bool keep) { return SetParam(param, keep, radiusX, radiusY); });
}

int CAreaEllipse::ChangeParam(CQuadratureParam* param, bool keepStyles)
{
    API_Element element;
    GSErrCode err = ReadElement(element);
    double rx = 0.0, ry = 0.0;
    if (err == NoError)
        err = GetParam(rx, ry);
    if (err != NoError)
        return err;
    // The element's own position and angle go back in, so reapplying keeps the placement and the
    // turn.
    return ChangeParam(param, keepStyles, CQelCoord2D(element.object.pos.x, element.object.pos.y), rx, ry,
                       element.object.angle);
}

void CAreaEllipse::Serialize(CQuadratureUserDataCore& stream)
{
    CArea1Object::Serialize(stream);
    SkipOldTail(stream, 2);
}

bool CAreaEllipse::CheckStringParameter(CQuadratureParam* param)
{
    double rx = 0.0, ry = 0.0;
    if (GetParam(rx, ry) != NoError)
        return false;
    // A failed read reports the texts as unchanged.
    return DimTextsDiffer(param, {{"radiusX_S", rx}, {"radiusY_S", ry}});
}

GSErrCode CAreaEllipse::GetParam(double& radiusX, double& radiusY) const
{
    return quad::ReadElementParams(m_ElementGuid, {{"ArcRadiusX", &radiusX}, {"ArcRadiusY", &radiusY}});
}

long long CAreaEllipse::GetRadiusX(CQuadratureParam* param) const
{
    double rx = 0.0, ry = 0.0;
    // Both radii are read for one; an unchecked failure rounds 0.
    GetParam(rx, ry);
    return param->GetRoundLength(rx);
}

long long CAreaEllipse::GetRadiusY(CQuadratureParam* param) const
{
    double rx = 0.0, ry = 0.0;
    GetParam(rx, ry);
    return param->GetRoundLength(ry);
}

GS::UniString CAreaEllipse::GetEquation(CQuadratureParam* param, bool force, double width)
{
    return CArea1Object::GetEquation(param, force, GetTerms(param, GetRadiusX(param), GetRadiusY(param)),
                                     static_cast<int>(width));
}

long long CAreaEllipse::GetOrgArea(CQuadratureParam* param)
{
    return CalcOrgArea(quad::CurrentPai(param), GetRadiusX(param), GetRadiusY(param));
}

CAreaEllipseTrace::CAreaEllipseTrace() { assign(3, CQelCoord2D(0.0, 0.0)); }

GSErrCode CAreaEllipseTrace::Trace()
{
    // The points are reset only when the count is wrong; otherwise earlier points stay until each
    // prompt overwrites them.
    if (size() != 3)
        assign(3, CQelCoord2D(0.0, 0.0));
    // Set before any input so the rubber callback can find the points.
    pAreaEllipse = this;
    GSErrCode err = FigureGetPoint(u"楕円の中心点を指定してください", (*this)[0]);
    // Each step runs only after the one before it succeeded, and the first error is returned. The
    // X vertex is read by FigureGetLine with the centre as its first point; the third point is
    // read with the rubber axes.
    if (err == NoError)
        err = FigureGetLine(u"楕円のX軸上頂点を指定してください", (*this)[0], (*this)[1]);
    if (err == NoError)
        err = FigureGetPoint(u"楕円のY軸上頂点を指定してください", (*this)[2], RubberCallBackEllipse);
    return err;
}

void CAreaEllipseTrace::RubberCallBackEllipse(const API_RubberLineInfo* info)
{
    if (pAreaEllipse == nullptr || info == nullptr || pAreaEllipse->size() < 3)
        return;
    const CQelCoord2D& p1 = (*pAreaEllipse)[0];
    const CQelCoord2D& p2 = (*pAreaEllipse)[1];
    double cos = 1.0, sin = 0.0, length = 0.0;
    CalcCosSin(p1, p2, &cos, &sin, &length);
    // The full X axis, r each way from the centre along P1→P2.
    const double r = length_2point(p1, p2);
    DrawRubberLine(CQelCoord2D(p1.m_x - r * cos, p1.m_y - r * sin), CQelCoord2D(p1.m_x + r * cos, p1.m_y + r * sin),
                   0.0);
    // The Y axis through the centre, as long as twice the cursor's distance
    // from the X axis; none while the cursor is on that axis.
    const double d = (info->actCoord.y - p1.m_y) * cos - (info->actCoord.x - p1.m_x) * sin;
    // With cos 1, sin 0, the centre at the origin and the cursor at (1,3): d = 3, and the Y axis
    // runs from (0,3) to (0,−3).
    if (d != 0.0)
        DrawRubberLine(CQelCoord2D(p1.m_x - d * sin, p1.m_y + d * cos), CQelCoord2D(p1.m_x + d * sin, p1.m_y - d * cos),
                       0.0);
}
