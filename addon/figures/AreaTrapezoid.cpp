/*
 * Trapezoid figure. The base P1→P2 lies along the frame's X axis, and the parallel side sits at
 * height B. Its ends lie at dx (P4) and dx2 (P3) along the base, measured from P1. A and B live in
 * the element's frame but dx and dx2 live in the part's parameters, so every shape read needs both
 * the element and its parameter list. Rotation turns the figure by making the parallel side the
 * new base. Serialize drops values of an old layout. The trace collects four corners and publishes
 * itself in pAreaTrapezoid for its rubber-line callbacks.
 */
#include "addon/figures/AreaTrapezoid.hpp"

#include <utility>

#include "addon/document/QuadratureParam.hpp"
#include "addon/document/QuadratureUserData.hpp"
#include "library/geometry/QelCommon.hpp"

// The rubber callbacks are plain functions that receive only the cursor info, so this global is
// how they reach the points being traced.
CAreaTrapezoidTrace* pAreaTrapezoid = nullptr;

CAreaTrapezoid::CAreaTrapezoid(CQuadratureParam* param, int code, CItemType1Table::ITEMTYPE mark,
                               CItemType2Table::ITEMTYPE numbering, int itemNo)
    : CAreaFigureKind(param, TYPE_TRAPEZOID, code, mark, numbering, itemNo, 3)
{
}

bool CAreaTrapezoid::GetTrapezoidParameter(const CQelAreaCoord2D& outline, double* base, double* height, double* dx,
                                           double* dx2, double* angle)
{
    const CQelCoord2D& p1 = outline[0];
    double c = 1.0, s = 0.0;
    FigureDirection(p1, outline[1], c, s, *angle);
    *base = length_2point(p1, outline[1]);
    // u projects a point onto the base direction. For P1 (0,0), P2 (4,0), P3 (3,2) and P4 (1,2):
    // base 4, dx 1, dx2 3, height 2.
    auto u = [&](const CQelCoord2D& p) { return (p.m_x - p1.m_x) * c + (p.m_y - p1.m_y) * s; };
    *dx = u(outline[3]);
    *dx2 = u(outline[2]);
    *height = (outline[2].m_y - p1.m_y) * c - (outline[2].m_x - p1.m_x) * s;
    return true;
}

int CAreaTrapezoid::Create(CQuadratureParam* param, CQelAreaCoord2D outline, short floor)
{
    if (outline.size() < 4)
        return APIERR_CANCEL;
    double base = 0.0, height = 0.0, dx = 0.0, dx2 = 0.0, angle = 0.0;
    GetTrapezoidParameter(outline, &base, &height, &dx, &dx2, &angle);
    return CreateObject(param, floor, param->GetLayer(), outline[0], base, height, dx, dx2, angle);
}

GSErrCode CAreaTrapezoid::CreateObject(CQuadratureParam* param, short floor, short layer, const CQelCoord2D& pos,
                                       double base, double height, double dx, double dx2, double angle)
{
    CFigureFrame frame{{pos.m_x, pos.m_y}, angle, base, height};
    return CreateFigureObject(param, floor, layer, frame,
                              [&](bool keepStyles) { return SetParam(param, keepStyles, base, height, dx, dx2); });
}

GSErrCode CAreaTrapezoid::SetParam(CQuadratureParam* param, API_ParamOwnerType& owner, API_GetParamsType& params,
                                   bool keepStyles, double base, double height, double dx, double dx2)
{
    return EditParams(owner, params, keepStyles,
                      [&](bool keep) { return SetParam(param, keep, base, height, dx, dx2); });
}

GSErrCode CAreaTrapezoid::SetParam(CQuadratureParam* param, bool keepStyles, double base, double height, double dx,
                                   double dx2)
{
    CAreaTrapezoidAttr& style = param->m_EnvParam.m_TrapezoidAttr;
    CObjectParamEdit out;
    if (!keepStyles) {
        // Writing styles also changes the shared environment record: TY becomes -h, while BY and
        // PX become +h.
        const double h = HalfDimSize(param);
        style.m_SizeTY = -h;
        style.m_SizeBY = h;
        style.m_SizePX = h;
        out.Set("area_in_type", style.m_AreaInType);
        out.Set("area_in_line", static_cast<int>(style.m_AreaInLine));
        out.Set("area_perline_form", style.m_PerlineForm);
        out.Set("area_perline_line", static_cast<int>(style.m_PerlineLine));
        out.Set("area_perline_type", static_cast<int>(style.m_PerlineType));
        out.Set("area_perline_Size", style.m_PerlineSize);
        out.Set("area_symbol_x", style.m_SymbolX);
        out.Set("area_symbol_y", style.m_SymbolY);
        const std::pair<const char*, double> offsets[] = {{"size_t_x", style.m_SizeTX}, {"size_t_y", style.m_SizeTY},
                                                          {"size_b_x", style.m_SizeBX}, {"size_b_y", style.m_SizeBY},
                                                          {"size_p_x", style.m_SizePX}, {"size_p_y", style.m_SizePY}};
        for (const auto& [name, value] : offsets)
            out.Set(name, value);
        SetCommonStyles(param, out);
    }
    const short colour = GetColor(param);
    out.Set("area_in_pen", PenOf(colour, style.m_AreaInPen));
    out.Set("area_perline_pen", PenOf(colour, style.m_PerlinePen));
    SetCommonPens(param, out, colour);
    out.Set("A", base);
    out.Set("B", height);
    out.Set("dx", dx);
    out.Set("dx2", dx2);
    SetMarkTexts(param, out);
    // The parallel side's length; it is 2 in the P1 (0,0) example.
    out.Set("t_S", DimText(param, dx2 - dx));
    out.Set("b_S", DimText(param, base));
    out.Set("y_S", DimText(param, height));
    return out.m_Err;
}

GSErrCode CAreaTrapezoid::ChangeParam(CQuadratureParam* param, bool keepStyles, const CQelCoord2D& pos, double base,
                                      double height, double dx, double dx2, double angle)
{
    CFigureFrame frame{{pos.m_x, pos.m_y}, angle, base, height};
    return ChangeFigureObject(param, keepStyles, frame,
                              [&](bool keep) { return SetParam(param, keep, base, height, dx, dx2); });
}

int CAreaTrapezoid::ChangeParam(CQuadratureParam* param, bool keepStyles)
{
    double dx = 0.0, dx2 = 0.0;
    // Both reads must succeed, and the first error is returned. Since the frame is the element's
    // own, only the parameters change.
    GSErrCode err = GetParam(&dx, &dx2);
    API_Element element;
    if (err == NoError)
        err = ReadElement(element);
    if (err != NoError)
        return err;
    const CFigureFrame f = FrameOf(element);
    return ChangeParam(param, keepStyles, CQelCoord2D(f.pos.x, f.pos.y), f.a, f.b, dx, dx2, f.angle);
}

GSErrCode CAreaTrapezoid::GetParam(double* dx, double* dx2) const { return ReadParams({{"dx", dx}, {"dx2", dx2}}); }

CQelAreaCoord2D CAreaTrapezoid::GetCoord() const
{
    CQelAreaCoord2D outline;
    API_Element element;
    double dx = 0.0, dx2 = 0.0;
    // Either failure gives an empty outline, which Rotation takes as nothing to turn.
    if (ReadElement(element) != NoError || GetParam(&dx, &dx2) != NoError)
        return outline;
    const CFigureFrame f = FrameOf(element);
    outline.push_back(FigurePoint(f, 0.0, 0.0));
    outline.push_back(FigurePoint(f, f.a, 0.0));
    // The corners run P1, P2, then P3 at (dx2, B) and P4 at (dx, B), so the outline goes round
    // without crossing.
    outline.push_back(FigurePoint(f, dx2, f.b));
    outline.push_back(FigurePoint(f, dx, f.b));
    return outline;
}

int CAreaTrapezoid::Rotation(CQuadratureParam* param)
{
    API_Element element;
    GSErrCode err = ReadElement(element);
    if (err != NoError)
        return err;
    CQelAreaCoord2D outline = GetCoord();
    // Reached only when the parameters cannot be read; nothing is changed and no error is
    // returned.
    if (outline.size() != 4)
        return NoError;
    CQelAreaCoord2D turned;
    // P3, P4, P1, P2 makes the parallel side the new base, run the other way. The example above
    // becomes angle π, base 2, dx -1, dx2 3, height 2: the top side is still 4 and the area is
    // unchanged.
    for (int i : {2, 3, 0, 1})
        turned.push_back(outline[static_cast<std::size_t>(i)]);
    double base = 0.0, height = 0.0, dx = 0.0, dx2 = 0.0, angle = 0.0;
    GetTrapezoidParameter(turned, &base, &height, &dx, &dx2, &angle);
    // The styles are kept, so only pens, sizes and texts are rewritten for the turned shape.
    return ChangeParam(param, true, turned[0], base, height, dx, dx2, angle);
}

long long CAreaTrapezoid::GetLength2(CQuadratureParam* param)
{
    double dx = 0.0, dx2 = 0.0;
    return GetParam(&dx, &dx2) == NoError ? FormulaLength(param->GetRoundLength(dx2 - dx)) : 0;
}

void CAreaTrapezoid::Serialize(CQuadratureUserDataCore& stream)
{
    CArea1Object::Serialize(stream);
    // Two doubles of the old layout follow the common part and are skipped.
    SkipOldTail(stream, 2);
}

bool CAreaTrapezoid::CheckStringParameter(CQuadratureParam* param)
{
    API_Element element;
    double dx = 0.0, dx2 = 0.0;
    if (ReadElement(element) != NoError || GetParam(&dx, &dx2) != NoError)
        return false;
    // All three texts are checked, and false is returned when either read fails. The values come
    // from the same sources SetParam wrote them from.
    return DimTextsDiffer(param, {{"t_S", dx2 - dx}, {"b_S", element.object.a}, {"y_S", element.object.b}});
}

GS::UniString CAreaTrapezoid::GetEquation(CQuadratureParam* param, bool force, double width)
{
    double a = 0.0, b = 0.0, dx = 0.0, dx2 = 0.0;
    // Results are ignored; a failed read gives zero terms.
    ReadSizes(a, b);
    GetParam(&dx, &dx2);
    // The formula reads (top + base) × height ÷ 2 with full-width signs, matching GetOrgArea.
    std::vector<GS::UniString> terms{GS::UniString(u"(") + ListText(param, dx2 - dx),
                                     GS::UniString(u"＋") + ListText(param, a) + GS::UniString(u")"),
                                     GS::UniString(u"×") + ListText(param, b), GS::UniString(u"÷2")};
    return CArea1Object::GetEquation(param, force, terms, static_cast<int>(width));
}

long long CAreaTrapezoid::GetOrgArea(CQuadratureParam* param)
{
    // Integer division truncates: height 3 and sides summing to 5 give 15 / 2 = 7.
    return GetHeight(param) * (GetLength2(param) + GetLength(param)) / 2;
}

GSErrCode CAreaTrapezoidTrace::Trace()
{
    clear();
    // Four slots exist before any input, so the callbacks can index p[0] to p[3] from the first
    // step on.
    resize(4, CQelCoord2D(0.0, 0.0));
    // Published before the inputs start, because the callbacks read the points during them.
    pAreaTrapezoid = this;
    CQelAreaCoord2D& p = *this;
    GSErrCode err = FigureGetPoint(u"第1点目の頂点を指定してください", p[0]);
    if (err == NoError)
        err = FigureGetLine(u"第2点目の頂点を指定してください", p[0], p[1]);
    if (err == NoError)
        err = FigureGetLine(u"第3点目の頂点を指定してください", p[1], p[2], RubberCallBackButtomLine);
    CQelCoord2D answer;
    // answer itself is never stored. The fourth corner is whatever the callback last put in p[3]
    // while the cursor moved.
    if (err == NoError)
        err = FigureGetPoint(u"第4点目の頂点を指定してください", answer, RubberCallBackTrapezoid);
    if (err != NoError)
        return err;
    // The parallel side runs against the base in X.
    const bool baseToPlusX = p[1].m_x - p[0].m_x > 0.0;
    // After this swap, P3 is the top corner that lies further along the base's X direction. The
    // outline then runs P1, P2, P3, P4 without crossing.
    if ((baseToPlusX && p[2].m_x < p[3].m_x) || (!baseToPlusX && p[2].m_x > p[3].m_x))
        std::swap(p[2], p[3]);
    SetArea();
    return NoError;
}

void CAreaTrapezoidTrace::RubberCallBackButtomLine(const API_RubberLineInfo* info)
{
    // Ignored until the trace has published itself with at least two points.
    if (pAreaTrapezoid == nullptr || info == nullptr || pAreaTrapezoid->size() < 2)
        return;
    DrawRubberLine((*pAreaTrapezoid)[0], (*pAreaTrapezoid)[1], info->actCoord.z);
}

void CAreaTrapezoidTrace::RubberCallBackTrapezoid(const API_RubberLineInfo* info)
{
    if (pAreaTrapezoid == nullptr || info == nullptr || pAreaTrapezoid->size() < 4)
        return;
    CQelAreaCoord2D& p = *pAreaTrapezoid;
    // through is p[2] shifted back by the base vector, so the line from p[2] to through runs
    // parallel to the base.
    const CQelCoord2D through(p[2].m_x - (p[1].m_x - p[0].m_x), p[2].m_y - (p[1].m_y - p[0].m_y));
    // p[3] is rewritten on every cursor move from that parallel line and the cursor position.
    p[3] = get_vtpoint(p[2], through, CQelCoord2D(info->actCoord.x, info->actCoord.y));
    DrawRubberOutline(p, info->actCoord.z);
}
