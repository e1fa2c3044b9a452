/*
 * Builds and edits the triangle figure. GetTriangleParameter turns three vertices into a frame
 * (origin P1, angle, base, height) plus the apex offset dx. CreateObject and the ChangeParam
 * overloads place or rewrite the library part through SetParam, which writes styles, pens, sizes
 * and texts. GetCoord rebuilds the vertices from the element's frame and its "dx" parameter, so
 * ChangeParam and Rotation read the placed triangle, recompute it and write it back. Trace
 * collects the vertices interactively and shares itself with the static rubber callback through
 * pAreaTriangle, which must be set before the third vertex is asked for.
 */
#include "addon/figures/AreaTriangle.hpp"

#include "addon/document/QuadratureParam.hpp"
#include "addon/document/QuadratureUserData.hpp"

// Set by Trace; the static rubber callback reaches the trace only through it and does nothing
// while it is null.
CAreaTriangleTrace* pAreaTriangle = nullptr;

CAreaTriangle::CAreaTriangle(CQuadratureParam* param, int code, CItemType1Table::ITEMTYPE mark,
                             CItemType2Table::ITEMTYPE numbering, int itemNo)
    : CAreaFigureKind(param, TYPE_TRIANGLE, code, mark, numbering, itemNo, 2)
{
}

bool CAreaTriangle::GetTriangleParameter(const CQelAreaCoord2D& outline, double* base, double* height, double* dx,
                                         double* angle)
{
    // Reads outline[0..2] without a check: every caller here passes at least three points.
    const CQelCoord2D& p1 = outline[0];
    const CQelCoord2D& p2 = outline[1];
    const CQelCoord2D& p3 = outline[2];
    double c = 1.0, s = 0.0;
    // base and dx are the projections of P2 and P3 onto the (c, s) direction, height the part
    // across it, positive to the left. With c 1, s 0 and P1 (0,0), P2 (4,0), P3 (5,2): base 4, dx
    // 5, height 2, and the check below fails because dx is not below base.
    FigureDirection(p1, p2, c, s, *angle);
    *base = (p2.m_x - p1.m_x) * c + (p2.m_y - p1.m_y) * s;
    *dx = (p3.m_x - p1.m_x) * c + (p3.m_y - p1.m_y) * s;
    *height = (p3.m_y - p1.m_y) * c - (p3.m_x - p1.m_x) * s;
    // Strict at both ends: an apex right above P1 or P2 (dx 0 or dx equal to base) counts as
    // outside.
    return *dx < *base && *dx > 0.0;
}

CQelAreaCoord2D CAreaTriangle::Rotation(const CQelAreaCoord2D& outline)
{
    // Only three points are pushed, so a longer outline shrinks to a triangle.
    CQelAreaCoord2D turned;
    turned.push_back(outline[1]);
    turned.push_back(outline[2]);
    turned.push_back(outline[0]);
    return turned;
}

int CAreaTriangle::Create(CQuadratureParam* param, CQelAreaCoord2D outline, short floor)
{
    // Fewer than three points make no triangle and end as a user cancel.
    if (outline.size() < 3)
        return APIERR_CANCEL;
    double base = 0.0, height = 0.0, dx = 0.0, angle = 0.0;
    bool inside = GetTriangleParameter(outline, &base, &height, &dx, &angle);
    // Without the rotate option the given order is placed even when the apex lies outside the
    // base; with it the two other cyclic orders are tried in turn, so each vertex gets a chance to
    // start the base.
    if (param->m_EnvParam.m_TriangleAttr.m_bRotate) {
        for (int turn = 0; turn < 2 && !inside; ++turn) {
            outline = Rotation(outline);
            inside = GetTriangleParameter(outline, &base, &height, &dx, &angle);
        }
        if (!inside)
            return APIERR_CANCEL;
    }
    // outline is a copy, so the order chosen here never reaches the caller; its first point is the
    // frame origin.
    return CreateObject(param, floor, param->GetLayer(), outline[0], base, height, dx, angle);
}

GSErrCode CAreaTriangle::CreateObject(CQuadratureParam* param, short floor, short layer, const CQelCoord2D& pos,
                                      double base, double height, double dx, double angle)
{
    CFigureFrame frame{{pos.m_x, pos.m_y}, angle, base, height};
    // The parameter writing is handed over as a callback that takes the keepStyles flag.
    return CreateFigureObject(param, floor, layer, frame,
                              [&](bool keepStyles) { return SetParam(param, keepStyles, base, height, dx); });
}

GSErrCode CAreaTriangle::SetParam(CQuadratureParam* param, API_ParamOwnerType& owner, API_GetParamsType& params,
                                  bool keepStyles, double base, double height, double dx)
{
    return EditParams(owner, params, keepStyles,
                      [&](bool keep) { return SetParam(param, keep, base, height, dx); });
}

GSErrCode CAreaTriangle::SetParam(CQuadratureParam* param, bool keepStyles, double base, double height, double dx)
{
    CAreaTriangleAttr& style = param->m_EnvParam.m_TriangleAttr;
    CObjectParamEdit out;
    // Only a full restyle resets the two half-size dimensions in the style held by param and
    // writes the style fields; pens, geometry and size texts below are written either way.
    if (!keepStyles) {
        style.m_SizeBY = HalfDimSize(param);
        style.m_SizePX = HalfDimSize(param);
        out.Set("area_in_type", style.m_AreaInType);
        out.Set("area_in_line", static_cast<int>(style.m_AreaInLine));
        out.Set("area_perline_form", style.m_PerlineForm);
        out.Set("area_perline_line", static_cast<int>(style.m_PerlineLine));
        out.Set("area_perline_Size", style.m_PerlineSize);
        out.Set("area_symbol_x", style.m_SymbolX);
        out.Set("area_symbol_y", style.m_SymbolY);
        out.Set("size_b_x", style.m_SizeBX);
        out.Set("size_b_y", style.m_SizeBY);
        out.Set("size_p_x", style.m_SizePX);
        out.Set("size_p_y", style.m_SizePY);
        SetCommonStyles(param, out);
    }
    // Pens follow the current colour even when styles are kept.
    const short colour = GetColor(param);
    out.Set("area_in_pen", PenOf(colour, style.m_AreaInPen));
    out.Set("area_perline_pen", PenOf(colour, style.m_PerlinePen));
    SetCommonPens(param, out, colour);
    out.Set("A", base);
    out.Set("B", height);
    out.Set("dx", dx);
    SetMarkTexts(param, out);
    out.Set("Base_S", DimText(param, base));
    out.Set("Height_S", DimText(param, height));
    return out.m_Err;
}

GSErrCode CAreaTriangle::ChangeParam(CQuadratureParam* param, bool keepStyles, const CQelCoord2D& pos, double base,
                                     double height, double dx, double angle)
{
    CFigureFrame frame{{pos.m_x, pos.m_y}, angle, base, height};
    return ChangeFigureObject(param, keepStyles, frame,
                              [&](bool keep) { return SetParam(param, keep, base, height, dx); });
}

int CAreaTriangle::ChangeParam(CQuadratureParam* param, bool keepStyles)
{
    CQelAreaCoord2D outline = GetCoord();
    // An unreadable element gives an empty outline and is left as it is with no error; the apex
    // check result is ignored, so parameters are rewritten from the geometry as it stands.
    if (outline.size() != 3)
        return NoError;
    double base = 0.0, height = 0.0, dx = 0.0, angle = 0.0;
    GetTriangleParameter(outline, &base, &height, &dx, &angle);
    return ChangeParam(param, keepStyles, outline[0], base, height, dx, angle);
}

int CAreaTriangle::Rotation(CQuadratureParam* param)
{
    CQelAreaCoord2D outline = GetCoord();
    if (outline.size() != 3)
        return NoError;
    // One step to P2, P3, P1; keepStyles is true, so only geometry, pens and texts change.
    outline = Rotation(outline);
    double base = 0.0, height = 0.0, dx = 0.0, angle = 0.0;
    GetTriangleParameter(outline, &base, &height, &dx, &angle);
    return ChangeParam(param, true, outline[0], base, height, dx, angle);
}

GSErrCode CAreaTriangle::GetParam(double* dx) const { return ReadParams({{"dx", dx}}); }

CQelAreaCoord2D CAreaTriangle::GetCoord() const
{
    CQelAreaCoord2D outline;
    API_Element element;
    double dx = 0.0;
    if (ReadElement(element) != NoError || GetParam(&dx) != NoError)
        return outline;
    // Vertices in frame units: P1 at the origin, P2 at (a, 0), P3 at (dx, b), the inverse of
    // GetTriangleParameter.
    const CFigureFrame frame = FrameOf(element);
    outline.push_back(FigurePoint(frame, 0.0, 0.0));
    outline.push_back(FigurePoint(frame, frame.a, 0.0));
    outline.push_back(FigurePoint(frame, dx, frame.b));
    return outline;
}

void CAreaTriangle::Serialize(CQuadratureUserDataCore& stream)
{
    CArea1Object::Serialize(stream);
    SkipOldTail(stream, 1);
}

bool CAreaTriangle::CheckStringParameter(CQuadratureParam* param)
{
    return SizeTextsDiffer(param, "Base_S", "Height_S");
}

GS::UniString CAreaTriangle::GetEquation(CQuadratureParam* param, bool force, double width)
{
    std::vector<GS::UniString> terms = SizeTerms(param);
    // The equation is the size terms followed by ÷2.
    terms.push_back(GS::UniString(u"÷2"));
    return CArea1Object::GetEquation(param, force, terms, static_cast<int>(width));
}

// Integer division truncates: height 3 and length 5 give 7.
long long CAreaTriangle::GetOrgArea(CQuadratureParam* param) { return GetHeight(param) * GetLength(param) / 2; }

GSErrCode CAreaTriangleTrace::Trace()
{
    // Three slots are needed before the callback runs, since it ignores a trace with fewer than
    // three points.
    clear();
    resize(3, CQelCoord2D(0.0, 0.0));
    pAreaTriangle = this;
    GSErrCode err = FigureGetPoint(u"第1点目の頂点を指定してください", (*this)[0]);
    // Each step runs only when the one before succeeded; a cancel returns the host's code and
    // skips SetArea.
    if (err == NoError)
        err = FigureGetLine(u"第2点目の頂点を指定してください", (*this)[0], (*this)[1]);
    CQelCoord2D answer;
    if (err == NoError)
        err = FigureGetPoint(u"第3点目の頂点を指定してください", answer, RubberCallBackTriangle);
    if (err != NoError)
        return err;
    SetArea();
    return NoError;
}

void CAreaTriangleTrace::RubberCallBackTriangle(const API_RubberLineInfo* info)
{
    if (pAreaTriangle == nullptr || info == nullptr || pAreaTriangle->size() < 3)
        return;
    (*pAreaTriangle)[2] = CQelCoord2D(info->actCoord.x, info->actCoord.y);
    // Draws the outline of the three points at the cursor's height.
    DrawRubberOutline(*pAreaTriangle, info->actCoord.z);
}
