/*
 * Rectangle figure: corner P1 is the frame position, P1→P2 gives the width and the angle, and
 * P1→P4 gives the depth. P3 is never read, and the depth is not checked against the width's
 * direction. SetParam writes styles, pens, A and B, and the dimension texts into one open
 * parameter edit. The ChangeParam overloads re-place the element and rewrite its parameters, and
 * GetCoord rebuilds the corners from the element's frame. Both trace classes collect corners
 * through TraceRectangle; only the upright trace publishes itself in pAreaRect.
 */
#include "addon/figures/AreaRectSlant.hpp"

#include "addon/document/QuadratureParam.hpp"
#include "library/geometry/QelCommon.hpp"

// Set by CAreaRectTrace::Trace and never cleared, so it keeps pointing at the last upright trace.
CAreaRectTrace* pAreaRect = nullptr;

CAreaRectSlant::CAreaRectSlant(CQuadratureParam* param, int code, CItemType1Table::ITEMTYPE mark,
                               CItemType2Table::ITEMTYPE numbering, int itemNo)
    : CAreaFigureKind(param, TYPE_RECTSLANT, code, mark, numbering, itemNo, 1)
{
}

bool CAreaRectSlant::GetRectSlantParameter(const CQelAreaCoord2D& outline, double* width, double* depth,
                                           double* angle)
{
    double c = 1.0, s = 0.0;
    // For P1 (0,0), P2 (3,4) and P4 (-4,3): width 5, depth 5, angle atan2(0.8, 0.6) ≈ 0.927 rad.
    FigureDirection(outline[0], outline[1], c, s, *angle);
    *width = length_2point(outline[0], outline[1]);
    *depth = length_2point(outline[0], outline[3]);
    return true;
}

int CAreaRectSlant::Create(CQuadratureParam* param, CQelAreaCoord2D outline, short floor)
{
    // Too few corners cancel before any part lookup or element read.
    if (outline.size() < 4)
        return APIERR_CANCEL;
    double width = 0.0, depth = 0.0, angle = 0.0;
    GetRectSlantParameter(outline, &width, &depth, &angle);
    return CreateObject(param, floor, param->GetLayer(), outline[0], width, depth, angle);
}

GSErrCode CAreaRectSlant::CreateObject(CQuadratureParam* param, short floor, short layer, const CQelCoord2D& pos,
                                       double width, double depth, double angle)
{
    CFigureFrame frame{{pos.m_x, pos.m_y}, angle, width, depth};
    // The lambda captures width and depth by reference; it only runs inside CreateFigureObject,
    // while they are still alive.
    return CreateFigureObject(param, floor, layer, frame,
                              [&](bool keepStyles) { return SetParam(param, keepStyles, width, depth); });
}

GSErrCode CAreaRectSlant::SetParam(CQuadratureParam* param, API_ParamOwnerType& owner, API_GetParamsType& params,
                                   bool keepStyles, double width, double depth)
{
    return EditParams(owner, params, keepStyles, [&](bool keep) { return SetParam(param, keep, width, depth); });
}

GSErrCode CAreaRectSlant::SetParam(CQuadratureParam* param, bool keepStyles, double width, double depth)
{
    CAreaRectAttr& style = param->m_EnvParam.m_RectAttr;
    CObjectParamEdit out;
    if (!keepStyles) {
        // Writing styles also overwrites the offsets in the shared environment record. With a
        // dimension size of 0.3, BY and LX become 0.15 and TY and RX become -0.15.
        const double h = HalfDimSize(param);
        style.m_SizeBY = h;
        style.m_SizeLX = h;
        style.m_SizeTY = -h;
        style.m_SizeRX = -h;
        out.Set("area_in_type", style.m_AreaInType);
        out.Set("area_in_line", static_cast<int>(style.m_AreaInLine));
        out.Set("area_size_f_t", style.m_bSizeTop);
        out.Set("area_size_f_b", style.m_bSizeBottom);
        out.Set("area_size_f_l", style.m_bSizeLeft);
        out.Set("area_size_f_r", style.m_bSizeRight);
        const std::pair<const char*, double> offsets[] = {
            {"size_t_x", style.m_SizeTX}, {"size_t_y", style.m_SizeTY}, {"size_b_x", style.m_SizeBX},
            {"size_b_y", style.m_SizeBY}, {"size_l_x", style.m_SizeLX}, {"size_l_y", style.m_SizeLY},
            {"size_r_x", style.m_SizeRX}, {"size_r_y", style.m_SizeRY}};
        for (const auto& [name, value] : offsets)
            out.Set(name, value);
        out.Set("area_symbol_x", style.m_SymbolX);
        out.Set("area_symbol_y", style.m_SymbolY);
        SetCommonStyles(param, out);
    }
    // Pens, sizes and texts are written even when keepStyles leaves out the style group.
    const short colour = GetColor(param);
    out.Set("area_in_pen", PenOf(colour, style.m_AreaInPen));
    SetCommonPens(param, out, colour);
    out.Set("A", width);
    out.Set("B", depth);
    SetMarkTexts(param, out);
    // These texts are what CheckStringParameter compares against the element's current A and B.
    out.Set("x_S", DimText(param, width));
    out.Set("y_S", DimText(param, depth));
    return out.m_Err;
}

GSErrCode CAreaRectSlant::ChangeParam(CQuadratureParam* param, bool keepStyles, const CQelCoord2D& pos,
                                      double width, double depth, double angle)
{
    CFigureFrame frame{{pos.m_x, pos.m_y}, angle, width, depth};
    return ChangeFigureObject(param, keepStyles, frame,
                              [&](bool keep) { return SetParam(param, keep, width, depth); });
}

int CAreaRectSlant::ChangeParam(CQuadratureParam* param, bool keepStyles)
{
    API_Element element;
    GSErrCode err = ReadElement(element);
    if (err != NoError)
        return err;
    // The frame comes from the element itself, so the change mask stays empty and only the
    // parameters are rewritten.
    const CFigureFrame f = FrameOf(element);
    return ChangeParam(param, keepStyles, CQelCoord2D(f.pos.x, f.pos.y), f.a, f.b, f.angle);
}

CQelAreaCoord2D CAreaRectSlant::GetCoord() const
{
    CQelAreaCoord2D outline;
    API_Element element;
    if (ReadElement(element) != NoError)
        return outline;
    const CFigureFrame f = FrameOf(element);
    // In frame coordinates the corners run (0,0), (A,0), (A,B), (0,B), turning from the width side
    // to the depth side.
    outline.push_back(FigurePoint(f, 0.0, 0.0));
    outline.push_back(FigurePoint(f, f.a, 0.0));
    outline.push_back(FigurePoint(f, f.a, f.b));
    outline.push_back(FigurePoint(f, 0.0, f.b));
    return outline;
}

bool CAreaRectSlant::CheckStringParameter(CQuadratureParam* param)
{
    return SizeTextsDiffer(param, "x_S", "y_S");
}

GS::UniString CAreaRectSlant::GetEquation(CQuadratureParam* param, bool force, double width)
{
    // The width is cut to an int before it is passed on.
    return CArea1Object::GetEquation(param, force, SizeTerms(param), static_cast<int>(width));
}

// Both factors are clamped to 1e9, so the product cannot overflow.
long long CAreaRectSlant::GetOrgArea(CQuadratureParam* param) { return GetLength(param) * GetHeight(param); }

namespace {

// A first corner, then the host's rectangle from it. An input that gives
// other than the four corners and the closing point ends as a cancel: the
// creators need a whole rectangle.
GSErrCode TraceRectangle(CQelAreaCoord2D& outline, API_PolyInputMethod method)
{
    outline.clear();
    // Four zero corners are in place before any input, so an early failure leaves four entries
    // rather than none.
    outline.resize(4, CQelCoord2D(0.0, 0.0));
    CQelCoord2D first;
    GSErrCode err = FigureGetPoint(u"第1点目の頂点を指定してください", first);
    if (err != NoError)
        return err;
    if (method == APIPolyGetMethod_Rect)
        outline[0] = first;
    std::vector<CQelCoord2D> points;
    err = FigureGetPoly(u"第2点目の頂点を指定してください", first, method, points);
    if (err != NoError)
        return err;
    // A whole rectangle arrives as its four corners plus the closing point; the closing point is
    // dropped.
    if (points.size() != 5)
        return APIERR_CANCEL;
    outline.assign(points.begin(), points.begin() + 4);
    outline.SetArea();
    return NoError;
}

} // namespace

GSErrCode CAreaRectTrace::Trace()
{
    // Only the upright trace is published here; the slanted trace leaves pAreaRect as it was.
    pAreaRect = this;
    return TraceRectangle(*this, APIPolyGetMethod_Rect);
}

GSErrCode CAreaRectSlantTrace::Trace() { return TraceRectangle(*this, APIPolyGetMethod_RotRect); }
