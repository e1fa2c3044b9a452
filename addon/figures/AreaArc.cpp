#include "addon/figures/AreaArc.hpp"

#include <cmath>

#include "addon/document/QuadratureParam.hpp"
#include "addon/figures/CurvedFigure.hpp"
#include "library/geometry/QelCommon.hpp"

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kDegreesPerRadian = 57.29577951308232;

} // namespace

CAreaArc::CAreaArc(CQuadratureParam* param, int code, CItemType1Table::ITEMTYPE mark,
                   CItemType2Table::ITEMTYPE numbering, int itemNo)
    : CAreaArc(param, TYPE_ARC, code, mark, numbering, itemNo, kCrSlots)
{
}

CAreaArc::CAreaArc(CQuadratureParam* param, TYPE type, int code, CItemType1Table::ITEMTYPE mark,
                   CItemType2Table::ITEMTYPE numbering, int itemNo, int crSlots)
    : CArea1Object(param, type, code, mark, numbering, itemNo)
{
    m_Cr.resize(crSlots);
}

bool CAreaArc::GetArcCenterParameter(const CQelAreaCoord2D& outline, double& startAngle, double& radius,
                                     double& sweep)
{
    startAngle = radius = sweep = 0.0;
    if (outline.size() < 3)
        return true;
    double cos = 1.0, sin = 0.0, length = 0.0;
    CalcCosSin(outline[0], outline[1], &cos, &sin, &length);
    startAngle = std::atan2(sin, cos);
    radius = length;
    CalcCosSin(outline[0], outline[2], &cos, &sin, &length);
    double end = std::atan2(sin, cos);
    if (end < startAngle)
        end += 2.0 * kPi;
    sweep = (end - startAngle) * kDegreesPerRadian;
    return true;
}

double CAreaArc::GetSectorArea(long long radius, const CPaiTable* pai, const CAngleValue& angle)
{
    if (pai == nullptr || pai->m_Divisor == 0 || angle.m_Divisor == 0)
        return 0.0;
    double x = static_cast<double>(radius) * static_cast<double>(radius);
    x = static_cast<double>(pai->m_Value) * x / static_cast<double>(pai->m_Divisor);
    return static_cast<double>(angle.m_Value) * x / static_cast<double>(angle.m_Divisor) / 360.0;
}

std::vector<GS::UniString> CAreaArc::GetSectorTerms(CQuadratureParam* param, long long radius,
                                                    const CAngleValue& angle)
{
    return {param->GetLengthStrList(radius), quad::LengthTerm(param, u"×", radius),
            GS::UniString(u"×") + quad::PaiText(quad::CurrentPai(param)), GS::UniString(u"×") + angle.GetStr(),
            GS::UniString(u"÷360")};
}

bool CAreaArc::SegmentValues::IsOverHalf() const
{
    return static_cast<double>(angle.m_Divisor) * 180.0 < static_cast<double>(angle.m_Value);
}

long long CAreaArc::GetSegmentArea(const SegmentValues& values, const CPaiTable* pai, bool overHalfAdds)
{
    const double s = GetSectorArea(values.radius, pai, values.angle);
    const double t = static_cast<double>(values.height) * static_cast<double>(values.chord) * 0.5;
    return quad::TruncateWhole(overHalfAdds && values.IsOverHalf() ? s + t : s - t);
}

std::vector<GS::UniString> CAreaArc::GetSegmentTerms(CQuadratureParam* param, const SegmentValues& values,
                                                     bool overHalfAdds)
{
    std::vector<GS::UniString> terms = GetSectorTerms(param, values.radius, values.angle);
    terms.push_back(quad::LengthTerm(param, overHalfAdds && values.IsOverHalf() ? u"＋" : u"－", values.chord));
    terms.push_back(quad::LengthTerm(param, u"×", values.height));
    terms.push_back(GS::UniString(u"÷2"));
    return terms;
}

GSErrCode CAreaArc::GetParam(double& radius, double& sweep) const
{
    // The list holds the angle in radians; a missing one leaves the sweep.
    double radians = std::nan("");
    const GSErrCode err = quad::ReadElementParams(m_ElementGuid, {{"ArcRadius", &radius}, {"ArcAngle", &radians}});
    if (!std::isnan(radians))
        sweep = radians * 180.0 / kPi;
    return err;
}

long long CAreaArc::GetRadius(CQuadratureParam* param) const
{
    double radius = 0.0, sweep = 0.0;
    GetParam(radius, sweep);
    return param->GetRoundLength(radius);
}

CAngleValue CAreaArc::GetAngle(CQuadratureParam* param) const
{
    double radius = 0.0, sweep = 0.0;
    GetParam(radius, sweep);
    return CAngleValue(param->GetAngleDefaultRoundType(), sweep);
}

GS::UniString CAreaArc::GetEquation(CQuadratureParam* param, bool force, double width)
{
    return CArea1Object::GetEquation(param, force, GetSectorTerms(param, GetRadius(param), GetAngle(param)),
                                     static_cast<int>(width));
}

long long CAreaArc::GetOrgArea(CQuadratureParam* param)
{
    return quad::TruncateWhole(GetSectorArea(GetRadius(param), quad::CurrentPai(param), GetAngle(param)));
}
