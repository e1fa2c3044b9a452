/*
 * Implements the sector figure and the circular-segment arithmetic that other figure kinds reuse.
 * A traced centre, start point and end point go through GetArcCenterParameter into a placement
 * frame at the centre, turned to the start direction. SetParam then writes the radius and sweep,
 * with the styles, pens and texts, into the element's parameter list. Later reads of radius and
 * sweep go back through GetParam, and the areas, the equation, the text check and the outline
 * rebuild all depend on it. Both SetSegmentStyles and SetParam write arc style fields of the
 * document's settings, and those writes stay there for later figures.
 */
#include "addon/figures/AreaArc.hpp"

#include <cmath>

#include "addon/document/QuadratureParam.hpp"
#include "addon/document/QuadratureUserData.hpp"
#include "addon/figures/CurvedFigure.hpp"
#include "addon/figures/FigureTrace.hpp"
#include "library/geometry/QelCommon.hpp"

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kDegreesPerRadian = 57.29577951308232;
constexpr double kRadiansPerDegree = 0.017453292519943295;

} // namespace

// Public constructor for the sector itself; it delegates to the protected one with TYPE_ARC and 4
// for crSlots, values the segment by centre can replace through that constructor.
CAreaArc::CAreaArc(CQuadratureParam* param, int code, CItemType1Table::ITEMTYPE mark,
                   CItemType2Table::ITEMTYPE numbering, int itemNo)
    : CAreaArc(param, TYPE_ARC, code, mark, numbering, itemNo, 4)
{
}

CAreaArc::CAreaArc(CQuadratureParam* param, TYPE type, int code, CItemType1Table::ITEMTYPE mark,
                   CItemType2Table::ITEMTYPE numbering, int itemNo, int crSlots)
    : CAreaFigure(param, type, code, mark, numbering, itemNo, crSlots)
{
}

// Virtual factory that builds a fresh sector with the given identity, so code holding a base
// pointer can make another object of the same kind.
std::unique_ptr<CArea1Object> CAreaArc::NewOfKind(CQuadratureParam* param, int code, CItemType1Table::ITEMTYPE mark,
                                                  CItemType2Table::ITEMTYPE numbering, int itemNo) const
{
    return std::make_unique<CAreaArc>(param, code, mark, numbering, itemNo);
}

// outline[0] is the centre, outline[1] the start and outline[2] the end; only the start point
// fixes the radius, so an end at another distance gives just a direction. Example: centre (0,0),
// start (1,0), end (0,-1) gives start 0, end -π/2 raised by 2π to 3π/2, radius 1 and sweep 270. An
// end in the start direction gives a sweep of 0.
bool CAreaArc::GetArcCenterParameter(const CQelAreaCoord2D& outline, double& startAngle, double& radius,
                                     double& sweep)
{
    startAngle = radius = sweep = 0.0;
    // Fewer than three points leave all three outputs at zero and still report success; Create
    // checks the count before calling.
    if (outline.size() < 3)
        return true;
    double cos = 1.0, sin = 0.0, length = 0.0;
    CalcCosSin(outline[0], outline[1], &cos, &sin, &length);
    startAngle = std::atan2(sin, cos);
    radius = length;
    CalcCosSin(outline[0], outline[2], &cos, &sin, &length);
    double end = std::atan2(sin, cos);
    // Lifting the end by a full turn when it lies clockwise of the start keeps the sweep
    // counter-clockwise and non-negative.
    if (end < startAngle)
        end += 2.0 * kPi;
    sweep = (end - startAngle) * kDegreesPerRadian;
    return true;
}

// The guards return 0.0 for a missing pi table or a zero divisor instead of dividing by zero.
// Example: radius 10000, pi 314/100, angle 90/1 gives 1e8 × 3.14 × 90 ÷ 360 = 7.85e7. The result
// stays unrounded so the segment formula can add or remove the triangle before cutting.
double CAreaArc::GetSectorArea(long long radius, const CPaiTable* pai, const CAngleValue& angle)
{
    if (pai == nullptr || pai->m_Divisor == 0 || angle.m_Divisor == 0)
        return 0.0;
    double x = static_cast<double>(radius) * static_cast<double>(radius);
    x = static_cast<double>(pai->m_Value) * x / static_cast<double>(pai->m_Divisor);
    return static_cast<double>(angle.m_Value) * x / static_cast<double>(angle.m_Divisor) / 360.0;
}

// The terms follow the order in which GetSectorArea multiplies, so the written formula and the
// computed area agree; param is dereferenced and must not be null.
std::vector<GS::UniString> CAreaArc::GetSectorTerms(CQuadratureParam* param, long long radius,
                                                    const CAngleValue& angle)
{
    return {param->GetLengthStrList(radius), quad::LengthTerm(param, u"×", radius),
            GS::UniString(u"×") + quad::PaiText(quad::CurrentPai(param)), GS::UniString(u"×") + angle.GetStr(),
            GS::UniString(u"÷360")};
}

// Compares the value with 180 × divisor instead of dividing, so 181/1 is over half and exactly
// 180/1 is not.
bool CAreaArc::SegmentValues::IsOverHalf() const
{
    return static_cast<double>(angle.m_Divisor) * 180.0 < static_cast<double>(angle.m_Value);
}

// t is the triangle of centre and chord, with the height being the centre's distance from the
// chord. Example: radius 10000, pi 314/100, angle 90/1, chord 14142, height 7071 gives s = 7.85e7,
// t ≈ 5.0e7 and area ≈ 2.85e7. Over a half circle the centre lies inside the segment, which is why
// that case adds.
long long CAreaArc::GetSegmentArea(const SegmentValues& values, const CPaiTable* pai, bool overHalfAdds)
{
    const double s = GetSectorArea(values.radius, pai, values.angle);
    const double t = static_cast<double>(values.height) * static_cast<double>(values.chord) * 0.5;
    return quad::TruncateWhole(overHalfAdds && values.IsOverHalf() ? s + t : s - t);
}

// Both sides are in 1e-8 m², with trueArea scaled by 1e8 to match. Example: trueArea 0.001 m²
// gives exact 1e5, so a formula area from 5e4 to 1.5e5 passes, and zero or a negative one fails.
bool CAreaArc::IsSegmentSound(const SegmentValues& values, const CPaiTable* pai, bool overHalfAdds,
                              double trueArea)
{
    const double formula = static_cast<double>(GetSegmentArea(values, pai, overHalfAdds));
    const double exact = trueArea * 1e8;
    return formula > 0.0 && std::fabs(formula - exact) <= exact / 2.0;
}

// θ − sin θ covers both cases at once, because past 180° sin θ is negative and the triangle is
// added. Example: radius 1, sweep 180 gives (π − 0)/2 ≈ 1.571 m².
double CAreaArc::ExactSegmentArea(double radius, double sweep)
{
    const double theta = sweep * kRadiansPerDegree;
    return radius * radius * (theta - std::sin(theta)) / 2.0;
}

// The sign term uses the same test as GetSegmentArea, so the written formula and the computed area
// take the same branch.
std::vector<GS::UniString> CAreaArc::GetSegmentTerms(CQuadratureParam* param, const SegmentValues& values,
                                                     bool overHalfAdds)
{
    std::vector<GS::UniString> terms = GetSectorTerms(param, values.radius, values.angle);
    terms.push_back(quad::LengthTerm(param, overHalfAdds && values.IsOverHalf() ? u"＋" : u"－", values.chord));
    terms.push_back(quad::LengthTerm(param, u"×", values.height));
    terms.push_back(GS::UniString(u"÷2"));
    return terms;
}

// The names are the element's text parameters; the three-point segment writes this list in
// SetParam and compares it in CheckStringParameter.
std::vector<std::pair<const char*, GS::UniString>> CAreaArc::GetSegmentTexts(CQuadratureParam* param,
                                                                            const SegmentValues& values)
{
    return {{"base_S", param->GetLengthStrCad(values.chord)},
            {"radius_S", param->GetLengthStrCad(values.radius)},
            {"arcAngle_S", values.angle.GetStr()},
            {"height_S", param->GetLengthStrCad(values.height)}};
}

// The three offsets are written into the document's settings before being copied out, so the
// change stays in m_ArcAttr for later figures; m_SizePX gets the negative half size. Every other
// field is copied as stored.
void CAreaArc::SetSegmentStyles(CQuadratureParam* param, CObjectParamEdit& out, double halfDimSize)
{
    CAreaArcAttr& style = param->m_EnvParam.m_ArcAttr;
    style.m_SizeBY = halfDimSize;
    style.m_SizeRY = halfDimSize;
    style.m_SizePX = -halfDimSize;
    out.Set("area_fan_disp", style.m_bFanDisp);
    out.Set("area_fan_line", static_cast<int>(style.m_FanLine));
    out.Set("area_perline_disp", style.m_bPerlineDisp);
    out.Set("area_perline_line", static_cast<int>(style.m_PerlineLine));
    out.Set("area_angle_disp", style.m_bAngleDisp);
    out.Set("area_angle_line", static_cast<int>(style.m_AngleLine));
    out.Set("area_symbol_x", style.m_SymbolX);
    out.Set("area_symbol_y", style.m_SymbolY);
    out.Set("size_b_x", style.m_SizeBX);
    out.Set("size_b_y", style.m_SizeBY);
    out.Set("size_r_x", style.m_SizeRX);
    out.Set("size_r_y", style.m_SizeRY);
    out.Set("size_a_x", style.m_SizeAX);
    out.Set("size_a_y", style.m_SizeAY);
    out.Set("size_p_x", style.m_SizePX);
    out.Set("size_p_y", style.m_SizePY);
}

// Each pen comes from PenOf with the figure's colour and the stored pen of that line; the styles
// are only read here.
void CAreaArc::SetSegmentPens(CQuadratureParam* param, CObjectParamEdit& out, short colour)
{
    const CAreaArcAttr& style = param->m_EnvParam.m_ArcAttr;
    out.Set("area_fan_pen", PenOf(colour, style.m_FanPen));
    out.Set("area_perline_pen", PenOf(colour, style.m_PerlinePen));
    out.Set("area_angle_pen", PenOf(colour, style.m_AnglePen));
}

// outline is taken by value; outline[0] becomes the centre, and the derived kinds decide through
// the virtual IsPlaceable and IsExpressible before anything is placed.
int CAreaArc::Create(CQuadratureParam* param, CQelAreaCoord2D outline, short floor)
{
    if (outline.size() < 3)
        return APIERR_CANCEL;
    double start = 0.0, radius = 0.0, sweep = 0.0;
    // A refused frame places nothing and shows no message.
    if (!GetArcCenterParameter(outline, start, radius, sweep) || !IsPlaceable(sweep) ||
        !IsExpressible(param, radius, sweep))
        return APIERR_CANCEL;
    return CreateObject(param, floor, param->GetLayer(), outline[0], start, radius, sweep);
}

// The base sector accepts any sweep, including 0.
bool CAreaArc::IsPlaceable(double) const { return true; }

// The frame stands at the centre, turned to the start direction, with default sizes; the callback
// handed on writes the parameters with whatever keepStyles CreateFigureObject passes.
GSErrCode CAreaArc::CreateObject(CQuadratureParam* param, short floor, short layer, const CQelCoord2D& centre,
                                 double startAngle, double radius, double sweep)
{
    CFigureFrame frame{{centre.m_x, centre.m_y}, startAngle, 0.0, 0.0};
    quad::ObjectDefaultSizes(frame.a, frame.b);
    return CreateFigureObject(param, floor, layer, frame,
                              [&](bool keepStyles) { return SetParam(param, keepStyles, radius, sweep); });
}

// Adapter for a parameter list that is already open: EditParams runs the same writing SetParam
// inside it.
GSErrCode CAreaArc::SetParam(CQuadratureParam* param, API_ParamOwnerType& owner, API_GetParamsType& params,
                             bool keepStyles, double radius, double sweep)
{
    return EditParams(owner, params, keepStyles, [&](bool keep) { return SetParam(param, keep, radius, sweep); });
}

// Style fields are written only for a fresh style set, while pens, radius, sweep and texts are
// written every time. m_SizeRY is set in the shared settings before it is copied out. Each Set
// failure is gathered in out.m_Err, which is returned at the end.
GSErrCode CAreaArc::SetParam(CQuadratureParam* param, bool keepStyles, double radius, double sweep)
{
    CAreaArcAttr& style = param->m_EnvParam.m_ArcAttr;
    CObjectParamEdit out;
    if (!keepStyles) {
        style.m_SizeRY = HalfDimSize(param);
        out.Set("area_fan_disp", style.m_bFanDisp);
        out.Set("area_angle_disp", style.m_bAngleDisp);
        out.Set("area_angle_line", static_cast<int>(style.m_AngleLine));
        out.Set("area_symbol_x", style.m_SymbolX);
        out.Set("area_symbol_y", style.m_SymbolY);
        out.Set("size_r_x", style.m_SizeRX);
        out.Set("size_r_y", style.m_SizeRY);
        out.Set("size_a_x", style.m_SizeAX);
        out.Set("size_a_y", style.m_SizeAY);
        SetCommonStyles(param, out);
    }
    const short colour = GetColor(param);
    out.Set("area_angle_pen", PenOf(colour, style.m_AnglePen));
    SetCommonPens(param, out, colour);
    out.Set("ArcRadius", radius);
    // The sweep goes in as degrees; GetParam converts the value it reads back from radians.
    out.Set("ArcAngle", sweep);
    SetMarkTexts(param, out);
    // The texts follow what the element holds: a new figure gets them from
    // the re-placing that follows its creation.
    out.Set("radius_S", param->GetLengthStrCad(GetRadius(param)));
    out.Set("arcAngle_S", GetAngle(param).GetStr());
    return out.m_Err;
}

// Only the position and angle of the read frame are replaced, and its other fields stay as the
// element had them. A failed read returns before anything changes.
GSErrCode CAreaArc::ChangeParam(CQuadratureParam* param, bool keepStyles, const CQelCoord2D& centre,
                                double startAngle, double radius, double sweep)
{
    API_Element element;
    if (const GSErrCode err = ReadElement(element); err != NoError)
        return err;
    CFigureFrame frame = FrameOf(element);
    frame.pos = {centre.m_x, centre.m_y};
    frame.angle = startAngle;
    return ChangeFigureObject(param, keepStyles, frame,
                              [&](bool keep) { return SetParam(param, keep, radius, sweep); });
}

// Re-places the figure with its own position, angle, radius and sweep, which refreshes the
// dimension texts. The first failing read stops it and its code is returned.
int CAreaArc::ChangeParam(CQuadratureParam* param, bool keepStyles)
{
    API_Element element;
    GSErrCode err = ReadElement(element);
    double radius = 0.0, sweep = 0.0;
    if (err == NoError)
        err = GetParam(radius, sweep);
    if (err != NoError)
        return err;
    return ChangeParam(param, keepStyles, CQelCoord2D(element.object.pos.x, element.object.pos.y),
                       element.object.angle, radius, sweep);
}

// The base record is handled first; SkipOldTail then deals with this kind's tail after it.
void CAreaArc::Serialize(CQuadratureUserDataCore& stream)
{
    CArea1Object::Serialize(stream);
    SkipOldTail(stream, 2);
}

// Returns false when the parameters cannot be read; otherwise the radius and angle texts are
// rebuilt with the current rounding and compared with the element's.
bool CAreaArc::CheckStringParameter(CQuadratureParam* param)
{
    double radius = 0.0, sweep = 0.0;
    if (GetParam(radius, sweep) != NoError)
        return false;
    return quad::TextsDiffer(*this, {{"radius_S", DimText(param, radius)},
                                     {"arcAngle_S", CAngleValue(param->GetAngleDefaultRoundType(), sweep).GetStr()}});
}

GSErrCode CAreaArc::GetParam(double& radius, double& sweep) const
{
    // The list holds the angle in radians; a missing one leaves the sweep.
    double radians = std::nan("");
    const GSErrCode err = quad::ReadElementParams(m_ElementGuid, {{"ArcRadius", &radius}, {"ArcAngle", &radians}});
    // Example: a stored π/2 gives a sweep of 90.
    if (!std::isnan(radians))
        sweep = radians * 180.0 / kPi;
    return err;
}

// The read error is ignored, so a failed read leaves the radius at 0 before rounding.
long long CAreaArc::GetRadius(CQuadratureParam* param) const
{
    double radius = 0.0, sweep = 0.0;
    GetParam(radius, sweep);
    return param->GetRoundLength(radius);
}

// As in GetRadius, a failed read leaves the sweep at 0 before the angle rule rounds it.
CAngleValue CAreaArc::GetAngle(CQuadratureParam* param) const
{
    double radius = 0.0, sweep = 0.0;
    GetParam(radius, sweep);
    return CAngleValue(param->GetAngleDefaultRoundType(), sweep);
}

// Inverse of GetArcCenterParameter: the start point lies radius away along the element's angle,
// and the end point lies sweep further counter-clockwise. Example: centre (0,0), angle 0, radius
// 2, sweep 90 gives (0,0), (2,0) and about (0,2).
CQelAreaCoord2D CAreaArc::GetCoord() const
{
    CQelAreaCoord2D outline;
    API_Element element;
    double radius = 0.0, sweep = 0.0;
    if (ReadElement(element) != NoError || GetParam(radius, sweep) != NoError)
        return outline;
    const CQelCoord2D c(element.object.pos.x, element.object.pos.y);
    const double a = element.object.angle;
    const double s = sweep * kRadiansPerDegree;
    outline.push_back(c);
    outline.emplace_back(c.m_x + radius * std::cos(a), c.m_y + radius * std::sin(a));
    outline.emplace_back(c.m_x + radius * std::cos(a + s), c.m_y + radius * std::sin(a + s));
    return outline;
}

// The terms come from the rounded radius and angle, the same values GetOrgArea uses; width is cut
// to an int.
GS::UniString CAreaArc::GetEquation(CQuadratureParam* param, bool force, double width)
{
    return CArea1Object::GetEquation(param, force, GetSectorTerms(param, GetRadius(param), GetAngle(param)),
                                     static_cast<int>(width));
}

long long CAreaArc::GetOrgArea(CQuadratureParam* param)
{
    return quad::TruncateWhole(GetSectorArea(GetRadius(param), quad::CurrentPai(param), GetAngle(param)));
}

// Exact, unrounded r²θ/2 in m². Example: radius 2, sweep 90 gives 4 × π/2 ÷ 2 = π. A failed read
// gives 0.
double CAreaArc::GetDrawnArea(CQuadratureParam*)
{
    double radius = 0.0, sweep = 0.0;
    GetParam(radius, sweep);
    return radius * radius * sweep * kRadiansPerDegree / 2.0;
}

GSErrCode CAreaArcTrace::Trace() { return TraceArc(true); }

// The three slots are reset first. After a failed step, the earlier answers stay in their slots
// when keepAnswers is set, and otherwise all three stay zero. Each prompt runs only if the
// previous one succeeded, and both the start line and the end arc are anchored at the centre.
GSErrCode CAreaArcTrace::TraceArc(bool keepAnswers)
{
    assign(3, CQelCoord2D(0.0, 0.0));
    CQelCoord2D centre, start, end;
    GSErrCode err = FigureGetPoint(u"円弧の中心点を指定してください", centre);
    if (err == NoError && keepAnswers)
        (*this)[0] = centre;
    if (err == NoError)
        err = FigureGetLine(u"円弧の開始点を指定してください", centre, start);
    if (err == NoError && keepAnswers)
        (*this)[1] = start;
    if (err == NoError)
        err = FigureGetArc(u"円弧の終点を指定してください", centre, start, end);
    if (err != NoError)
        return err;
    assign({centre, start, end});
    return NoError;
}
