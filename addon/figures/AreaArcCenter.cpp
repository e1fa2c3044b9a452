#include "addon/figures/AreaArcCenter.hpp"

#include <cmath>

#include "addon/document/QuadratureParam.hpp"
#include "addon/figures/AreaArc.hpp"
#include "addon/figures/CurvedFigure.hpp"

namespace {

constexpr double kPi = 3.141592653589793;

} // namespace

CAreaArcCenter::CAreaArcCenter(CQuadratureParam* param, int code, CItemType1Table::ITEMTYPE mark,
                               CItemType2Table::ITEMTYPE numbering, int itemNo)
    : CAreaArc(param, TYPE_ARCCENTER, code, mark, numbering, itemNo, kCrSlots)
{
}

bool CAreaArcCenter::GetArcCenterParameter(const CQelAreaCoord2D& outline, double& startAngle, double& radius,
                                           double& sweep)
{
    CAreaArc::GetArcCenterParameter(outline, startAngle, radius, sweep);
    return sweep <= 180.0;
}

void CAreaArcCenter::GetChordHeight(CQuadratureParam* param, double radius, double sweep, long long& chord,
                                    long long& height)
{
    const double half = sweep * kPi / 180.0 * 0.5;
    chord = param->GetRoundLength(2.0 * (radius * std::sin(half)));
    height = param->GetRoundLength(radius * std::cos(half));
}

CAreaArc::SegmentValues CAreaArcCenter::GetSegmentValues(CQuadratureParam* param) const
{
    double radius = 0.0, sweep = 0.0;
    GetParam(radius, sweep);
    SegmentValues r;
    r.radius = param->GetRoundLength(radius);
    r.angle = CAngleValue(param->GetAngleDefaultRoundType(), sweep);
    GetChordHeight(param, radius, sweep, r.chord, r.height);
    return r;
}

long long CAreaArcCenter::GetBaseLength(CQuadratureParam* param) const { return GetSegmentValues(param).chord; }
long long CAreaArcCenter::GetHeight(CQuadratureParam* param) const { return GetSegmentValues(param).height; }

GS::UniString CAreaArcCenter::GetEquation(CQuadratureParam* param, bool force, double width)
{
    return CArea1Object::GetEquation(param, force, GetSegmentTerms(param, GetSegmentValues(param), false),
                                     static_cast<int>(width));
}

long long CAreaArcCenter::GetOrgArea(CQuadratureParam* param)
{
    return GetSegmentArea(GetSegmentValues(param), quad::CurrentPai(param), false);
}
