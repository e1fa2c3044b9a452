/*
 * Implements the three-point circular segment: a chord from the first point to the second, and an
 * arc through a third. Create moves the points into a local frame whose origin is the first point
 * and whose x axis runs along the chord, and keeps that origin and angle as the element's
 * placement. The local points are stored as x1..y3. Later values come from those stored points
 * through GetSegmentValues, which rounds them into the sector file's segment values that the area,
 * equation and texts share. A global pointer lets the static rubber-band callback reach the trace
 * being answered.
 */
#include "addon/figures/AreaArc3Point.hpp"

#include <cmath>
#include <cstring>

#include "Geometry.hpp"
#include "addon/document/QuadratureParam.hpp"
#include "addon/document/QuadratureUserData.hpp"
#include "addon/figures/CurvedFigure.hpp"
#include "addon/figures/FigureTrace.hpp"
#include "library/geometry/QelCommon.hpp"
#include "platform/report/GSWriteReport.hpp"

// Trace sets this pointer; the rubber callback is static and reaches the points only through it.
CAreaArc3PointTrace* pAreaArc3Point = nullptr;

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kDegreesPerRadian = 57.29577951308232;

// Used to detect that GetCenterPoint found no circle.
bool IsFinite(const CQelCoord2D& p) { return std::isfinite(p.m_x) && std::isfinite(p.m_y); }

} // namespace

CAreaArc3Point::CAreaArc3Point(CQuadratureParam* param, int code, CItemType1Table::ITEMTYPE mark,
                               CItemType2Table::ITEMTYPE numbering, int itemNo)
    : CAreaFigure(param, TYPE_ARC3POINT, code, mark, numbering, itemNo, 7)
{
}

std::unique_ptr<CArea1Object> CAreaArc3Point::NewOfKind(CQuadratureParam* param, int code,
                                                        CItemType1Table::ITEMTYPE mark,
                                                        CItemType2Table::ITEMTYPE numbering, int itemNo) const
{
    return std::make_unique<CAreaArc3Point>(param, code, mark, numbering, itemNo);
}

// Moves outline[0] to the origin and turns every point by the negative of angle, so outline[1]
// lands on the positive x axis. Example: (1,1) and (1,3) give angle π/2, with cosine 0 and sine 1
// for that direction, and (1,3) maps to (2,0). Fewer than two points leave the outline untouched,
// with origin (0,0) and angle 0.
bool CAreaArc3Point::GetArc3PointParameter(CQelAreaCoord2D& outline, CQelCoord2D& origin, double& angle)
{
    origin = CQelCoord2D();
    angle = 0.0;
    if (outline.size() < 2)
        return true;
    double cos = 1.0, sin = 0.0, length = 0.0;
    CalcCosSin(outline[0], outline[1], &cos, &sin, &length);
    angle = std::atan2(sin, cos);
    origin = outline[0];
    for (CQelCoord2D& p : outline) {
        const double dx = p.m_x - origin.m_x;
        const double dy = p.m_y - origin.m_y;
        p = CQelCoord2D(dx * cos + dy * sin, dy * cos - dx * sin);
    }
    return true;
}

// Takes outline[1], outline[2] and outline[0] as a, b and c, and intersects the perpendicular
// bisectors of ab and bc, whose slopes are s1 and s2. In the local frame a and c share y = 0, so
// the pair ac is not used. Example: c (0,0), a (2,0), b (1,1) gives s1 = 1, s2 = -1 and centre
// (1,0).
CQelCoord2D CAreaArc3Point::GetCenterPoint(const CQelAreaCoord2D& outline)
{
    if (outline.size() < 3)
        return CQelCoord2D(std::nan(""), std::nan(""));
    const CQelCoord2D& a = outline[1];
    const CQelCoord2D& b = outline[2];
    const CQelCoord2D& c = outline[0];
    const CQelCoord2D m1((a.m_x + b.m_x) / 2.0, (a.m_y + b.m_y) / 2.0);
    const CQelCoord2D m2((b.m_x + c.m_x) / 2.0, (b.m_y + c.m_y) / 2.0);
    const double s1 = -(b.m_x - a.m_x) / (b.m_y - a.m_y);
    const double s2 = -(c.m_x - b.m_x) / (c.m_y - b.m_y);
    const double cx = (m2.m_y + ((m1.m_x * s1 - m2.m_x * s2) - m1.m_y)) / (s1 - s2);
    const double cy = (((m1.m_x - m2.m_x) * s2 * s1 - m1.m_y * s2) + m2.m_y * s1) / (s1 - s2);
    return CQelCoord2D(cx, cy);
}

// Any non-finite centre coordinate counts as no circle.
bool CAreaArc3Point::IsArc(const CQelAreaCoord2D& outline)
{
    return outline.size() >= 3 && IsFinite(GetCenterPoint(outline));
}

// Expects the local frame of GetArc3PointParameter, so the chord is outline[1].m_x and the height
// is the centre's distance from the x axis. With the third point below the chord, or less than
// 1e-6 above it, the sweep is the counter-clockwise turn from point 1 to point 2; above it, the
// turn from point 2 to point 1. Example: (0,0), (2,0), (1,1) gives radius 1 and 360 lowered to
// 180, with chord 2 and height 0.
void CAreaArc3Point::GetArcParameter(const CQelAreaCoord2D& outline, double& radius, double& angle, double& chord,
                                     double& height)
{
    radius = angle = chord = height = 0.0;
    // Points on one line have no circle: no segment rather than NaN.
    if (!IsArc(outline))
        return;
    const CQelCoord2D centre = GetCenterPoint(outline);
    const CQelCoord2D& p1 = outline[0];
    const CQelCoord2D& p2 = outline[1];
    radius = length_2point(p2, centre);
    const double a2 = std::atan2(p2.m_y - centre.m_y, p2.m_x - centre.m_x);
    const double a1 = std::atan2(p1.m_y - centre.m_y, p1.m_x - centre.m_x);
    if (outline[2].m_y > 1e-6) {
        angle = ((a1 + kPi) - a2) * kDegreesPerRadian;
        if (angle > 180.0)
            angle -= 180.0;
        else
            angle += 180.0;
    } else {
        angle = (a2 - a1) * kDegreesPerRadian;
        if (angle < 0.0)
            angle += 360.0;
    }
    chord = p2.m_x;
    height = std::fabs(centre.m_y);
}

// Rounds the exact values by the document's rules: lengths by GetRoundLength, the angle by the
// default angle rule. An outline that is no arc gives zeros before rounding.
CAreaArc::SegmentValues CAreaArc3Point::GetSegmentValues(CQuadratureParam* param, const CQelAreaCoord2D& outline)
{
    double radius = 0.0, angle = 0.0, chord = 0.0, height = 0.0;
    GetArcParameter(outline, radius, angle, chord, height);
    CAreaArc::SegmentValues values;
    values.radius = param->GetRoundLength(radius);
    values.angle = CAngleValue(param->GetAngleDefaultRoundType(), angle);
    values.chord = param->GetRoundLength(chord);
    values.height = param->GetRoundLength(height);
    return values;
}

// The read error is ignored; whatever points GetParam left are used.
CAreaArc::SegmentValues CAreaArc3Point::GetSegmentValues(CQuadratureParam* param) const
{
    CQelAreaCoord2D outline;
    GetParam(outline);
    return GetSegmentValues(param, outline);
}

// Each getter recomputes all segment values, so each call reads the element's parameters again.
long long CAreaArc3Point::GetRadius(CQuadratureParam* param) const { return GetSegmentValues(param).radius; }
long long CAreaArc3Point::GetBaseLength(CQuadratureParam* param) const { return GetSegmentValues(param).chord; }
long long CAreaArc3Point::GetHeight(CQuadratureParam* param) const { return GetSegmentValues(param).height; }
CAngleValue CAreaArc3Point::GetAngle(CQuadratureParam* param) const { return GetSegmentValues(param).angle; }

// outline is taken by value, cut to three points and moved into the local frame in place; origin
// and angle become the placement, and collinear points cancel without a message.
int CAreaArc3Point::Create(CQuadratureParam* param, CQelAreaCoord2D outline, short floor)
{
    if (outline.size() < 3)
        return APIERR_CANCEL;
    outline.resize(3);
    CQelCoord2D origin;
    double angle = 0.0;
    GetArc3PointParameter(outline, origin, angle);
    if (!IsArc(outline))
        return APIERR_CANCEL;
    // Points close to the chord give a formula of absurd area: refused, and
    // the user is told why.
    double radius = 0.0, sweep = 0.0, chord = 0.0, height = 0.0;
    GetArcParameter(outline, radius, sweep, chord, height);
    // The check uses overHalfAdds true, the same choice GetOrgArea and GetEquation make.
    if (!CAreaArc::IsSegmentSound(GetSegmentValues(param, outline), quad::CurrentPai(param), true,
                                  CAreaArc::ExactSegmentArea(radius, sweep))) {
        GSWriteReport(GS::UniString(u"円弧が平たく、円周率と角度の端数処理による誤差が弓形の面積に比べて大きいため、"
                                    u"計算式で面積を表せません。この弓形は作成できません"));
        return APIERR_CANCEL;
    }
    return CreateObject(param, floor, param->GetLayer(), outline, origin, angle);
}

// The frame stands at the first point, turned along the chord; the points given to the callback
// are already local.
GSErrCode CAreaArc3Point::CreateObject(CQuadratureParam* param, short floor, short layer,
                                       const CQelAreaCoord2D& outline, const CQelCoord2D& origin, double angle)
{
    CFigureFrame frame{{origin.m_x, origin.m_y}, angle, 0.0, 0.0};
    quad::ObjectDefaultSizes(frame.a, frame.b);
    return CreateFigureObject(param, floor, layer, frame,
                              [&](bool keepStyles) { return SetParam(param, keepStyles, outline); });
}

GSErrCode CAreaArc3Point::SetParam(CQuadratureParam* param, API_ParamOwnerType& owner, API_GetParamsType& params,
                                   bool keepStyles, const CQelAreaCoord2D& outline)
{
    return EditParams(owner, params, keepStyles, [&](bool keep) { return SetParam(param, keep, outline); });
}

// outline only sets x1..y3 and is ignored with fewer than three points; x3 and y3 hold outline[0],
// the local origin. Styles are written only for a fresh style set, through the shared
// SetSegmentStyles.
GSErrCode CAreaArc3Point::SetParam(CQuadratureParam* param, bool keepStyles, const CQelAreaCoord2D& outline)
{
    CObjectParamEdit out;
    if (!keepStyles) {
        CAreaArc::SetSegmentStyles(param, out, HalfDimSize(param));
        SetCommonStyles(param, out);
    }
    const short colour = GetColor(param);
    CAreaArc::SetSegmentPens(param, out, colour);
    SetCommonPens(param, out, colour);
    SetMarkTexts(param, out);
    // The texts follow the points the element holds; a new figure gets them
    // from the re-placing that follows its creation.
    for (const auto& [name, text] : CAreaArc::GetSegmentTexts(param, GetSegmentValues(param)))
        out.Set(name, text);
    if (outline.size() >= 3) {
        out.Set("x1", outline[1].m_x);
        out.Set("y1", outline[1].m_y);
        out.Set("x2", outline[2].m_x);
        out.Set("y2", outline[2].m_y);
        out.Set("x3", outline[0].m_x);
        out.Set("y3", outline[0].m_y);
    }
    return out.m_Err;
}

// Only the position and angle of the read frame are replaced; a failed read returns before
// anything changes.
GSErrCode CAreaArc3Point::ChangeParam(CQuadratureParam* param, bool keepStyles, const CQelAreaCoord2D& outline,
                                      const CQelCoord2D& position, double angle)
{
    API_Element element;
    if (const GSErrCode err = ReadElement(element); err != NoError)
        return err;
    CFigureFrame frame = FrameOf(element);
    frame.pos = {position.m_x, position.m_y};
    frame.angle = angle;
    return ChangeFigureObject(param, keepStyles, frame, [&](bool keep) { return SetParam(param, keep, outline); });
}

// Re-places the figure with its stored local points and its own position and angle, which
// refreshes the texts; the first failing read stops it.
int CAreaArc3Point::ChangeParam(CQuadratureParam* param, bool keepStyles)
{
    API_Element element;
    GSErrCode err = ReadElement(element);
    CQelAreaCoord2D outline;
    if (err == NoError)
        err = GetParam(outline);
    if (err != NoError)
        return err;
    return ChangeParam(param, keepStyles, outline, CQelCoord2D(element.object.pos.x, element.object.pos.y),
                       element.object.angle);
}

void CAreaArc3Point::Serialize(CQuadratureUserDataCore& stream)
{
    CArea1Object::Serialize(stream);
    const int version = stream.GetVersion();
    if (!stream.IsOpen() || !((version == 1 && stream.GetDataSize() >= 5) || version == 2))
        return;
    // Old records: a point count, that many points, four doubles, dropped.
    // A count the record cannot hold fails like a short record.
    int count = 0;
    stream >> count;
    // Example: a data size of 100 allows a count up to 6, after which 2 × 6 + 4 = 16 doubles are
    // read and dropped.
    if (count < 0 || count > stream.GetDataSize() / 16)
        throw 2u;
    double dropped = 0.0;
    for (int i = 0; i < 2 * count + 4; ++i)
        stream >> dropped;
}

// Returns false when the points cannot be read; otherwise the texts are rebuilt from the points
// just read, with the current rounding.
bool CAreaArc3Point::CheckStringParameter(CQuadratureParam* param)
{
    CQelAreaCoord2D outline;
    if (GetParam(outline) != NoError)
        return false;
    return quad::TextsDiffer(*this, CAreaArc::GetSegmentTexts(param, GetSegmentValues(param, outline)));
}

// The outline is reset to three zero points first; the names map x3/y3 to outline[0], x1/y1 to
// outline[1] and x2/y2 to outline[2], mirroring SetParam.
GSErrCode CAreaArc3Point::GetParam(CQelAreaCoord2D& outline) const
{
    outline.assign(3, CQelCoord2D());
    return quad::ReadElementParams(m_ElementGuid, {{"x3", &outline[0].m_x},
                                                   {"y3", &outline[0].m_y},
                                                   {"x1", &outline[1].m_x},
                                                   {"y1", &outline[1].m_y},
                                                   {"x2", &outline[2].m_x},
                                                   {"y2", &outline[2].m_y}});
}

// The terms share GetSegmentValues and overHalfAdds true with GetOrgArea, so the equation shows
// the same branch as the area.
GS::UniString CAreaArc3Point::GetEquation(CQuadratureParam* param, bool force, double width)
{
    return CArea1Object::GetEquation(param, force, CAreaArc::GetSegmentTerms(param, GetSegmentValues(param), true),
                                     static_cast<int>(width));
}

long long CAreaArc3Point::GetOrgArea(CQuadratureParam* param)
{
    return CAreaArc::GetSegmentArea(GetSegmentValues(param), quad::CurrentPai(param), true);
}

// Exact segment area in m² from the unrounded points, or 0.0 when they cannot be read; collinear
// points give radius and sweep 0, and so area 0.
double CAreaArc3Point::GetDrawnArea(CQuadratureParam*)
{
    CQelAreaCoord2D outline;
    if (GetParam(outline) != NoError)
        return 0.0;
    double radius = 0.0, sweep = 0.0, chord = 0.0, height = 0.0;
    GetArcParameter(outline, radius, sweep, chord, height);
    return CAreaArc::ExactSegmentArea(radius, sweep);
}

// Three slots exist from the start, which the rubber callback requires.
CAreaArc3PointTrace::CAreaArc3PointTrace() { assign(3, CQelCoord2D(0.0, 0.0)); }

// pAreaArc3Point is set before the prompts so the callback of the third input can reach this
// trace; the first two answers go straight into slots 0 and 1, and the line is anchored at point
// 1.
GSErrCode CAreaArc3PointTrace::Trace()
{
    if (size() != 3)
        assign(3, CQelCoord2D(0.0, 0.0));
    pAreaArc3Point = this;
    GSErrCode err = FigureGetPoint(u"第1点目の頂点を指定してください", (*this)[0]);
    if (err == NoError)
        err = FigureGetLine(u"第2点目の頂点を指定してください", (*this)[0], (*this)[1]);
    CQelCoord2D answer;
    if (err == NoError)
        err = FigureGetPoint(u"第3点目の頂点を指定してください", answer, RubberCallBackArc3Point);
    return err;
}

// Draws the chord, stores the cursor as the third point and draws the arc through all three; only
// the chord is drawn when Circle_3Pt fails.
void CAreaArc3PointTrace::RubberCallBackArc3Point(const API_RubberLineInfo* info)
{
    if (pAreaArc3Point == nullptr || info == nullptr || pAreaArc3Point->size() < 3)
        return;
    CAreaArc3PointTrace& trace = *pAreaArc3Point;
    const double z = info->actCoord.z;
    DrawRubberLine(trace[0], trace[1], z);
    trace[2] = CQelCoord2D(info->actCoord.x, info->actCoord.y);
    const Geometry::Coord points[3] = {{trace[0].m_x, trace[0].m_y},
                                       {trace[1].m_x, trace[1].m_y},
                                       {trace[2].m_x, trace[2].m_y}};
    Geometry::Circle2D circle{};
    if (!Geometry::Circle_3Pt(points, &circle))
        return;
    double cos = 1.0, sin = 0.0, length = 0.0;
    CalcCosSin(trace[0], trace[1], &cos, &sin, &length);
    API_RubberArcType arc;
    // Zeroing the struct leaves every field not set below at zero.
    std::memset(&arc, 0, sizeof(arc));
    arc.drawMode = 2;
    arc.byEnds = true;
    arc.origC = {circle.o.x, circle.o.y, z};
    arc.begC = {trace[0].m_x, trace[0].m_y, z};
    arc.endC = {trace[1].m_x, trace[1].m_y, z};
    arc.r = circle.r;
    arc.ratio = 1.0;
    // The arc that passes the cursor: counter-clockwise from point 1 to
    // point 2 when the cursor is on the right of the chord or on it.
    arc.sideFlag = cos * (trace[2].m_y - trace[0].m_y) - sin * (trace[2].m_x - trace[0].m_x) <= 0.0;
    ACAPI_Input_DrawRubberArc(&arc);
}
