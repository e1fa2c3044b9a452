#include "addon/figures/AreaArc3Point.hpp"

#include <cmath>

#include "addon/document/QuadratureParam.hpp"
#include "addon/figures/AreaArc.hpp"
#include "addon/figures/CurvedFigure.hpp"
#include "library/geometry/QelCommon.hpp"

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kDegreesPerRadian = 57.29577951308232;

bool IsFinite(const CQelCoord2D& p) { return std::isfinite(p.m_x) && std::isfinite(p.m_y); }

} // namespace

CAreaArc3Point::CAreaArc3Point(CQuadratureParam* param, int code, CItemType1Table::ITEMTYPE mark,
                               CItemType2Table::ITEMTYPE numbering, int itemNo)
    : CArea1Object(param, TYPE_ARC3POINT, code, mark, numbering, itemNo)
{
    m_Cr.resize(kCrSlots);
}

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

bool CAreaArc3Point::IsArc(const CQelAreaCoord2D& outline)
{
    return outline.size() >= 3 && IsFinite(GetCenterPoint(outline));
}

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

CAreaArc::SegmentValues CAreaArc3Point::GetSegmentValues(CQuadratureParam* param) const
{
    CQelAreaCoord2D outline;
    GetParam(outline);
    double radius = 0.0, angle = 0.0, chord = 0.0, height = 0.0;
    GetArcParameter(outline, radius, angle, chord, height);
    CAreaArc::SegmentValues r;
    r.radius = param->GetRoundLength(radius);
    r.angle = CAngleValue(param->GetAngleDefaultRoundType(), angle);
    r.chord = param->GetRoundLength(chord);
    r.height = param->GetRoundLength(height);
    return r;
}

long long CAreaArc3Point::GetRadius(CQuadratureParam* param) const { return GetSegmentValues(param).radius; }
long long CAreaArc3Point::GetBaseLength(CQuadratureParam* param) const { return GetSegmentValues(param).chord; }
long long CAreaArc3Point::GetHeight(CQuadratureParam* param) const { return GetSegmentValues(param).height; }
CAngleValue CAreaArc3Point::GetAngle(CQuadratureParam* param) const { return GetSegmentValues(param).angle; }

GS::UniString CAreaArc3Point::GetEquation(CQuadratureParam* param, bool force, double width)
{
    return CArea1Object::GetEquation(param, force, CAreaArc::GetSegmentTerms(param, GetSegmentValues(param), true),
                                     static_cast<int>(width));
}

long long CAreaArc3Point::GetOrgArea(CQuadratureParam* param)
{
    return CAreaArc::GetSegmentArea(GetSegmentValues(param), quad::CurrentPai(param), true);
}
