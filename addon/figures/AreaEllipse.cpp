#include "addon/figures/AreaEllipse.hpp"

#include <cmath>

#include "addon/document/QuadratureParam.hpp"
#include "addon/figures/CurvedFigure.hpp"
#include "library/geometry/QelCommon.hpp"

CAreaEllipse::CAreaEllipse(CQuadratureParam* param, int code, CItemType1Table::ITEMTYPE mark,
                           CItemType2Table::ITEMTYPE numbering, int itemNo)
    : CArea1Object(param, TYPE_ELLIPSE, code, mark, numbering, itemNo)
{
    m_Cr.resize(kCrSlots);
}

bool CAreaEllipse::GetEllipseParameter(const CQelAreaCoord2D& outline, double& radiusX, double& radiusY,
                                       double& angle)
{
    radiusX = radiusY = angle = 0.0;
    if (outline.size() < 3)
        return true;
    const CQelCoord2D& p1 = outline[0];
    const CQelCoord2D& p2 = outline[1];
    const CQelCoord2D& p3 = outline[2];
    double cos = 1.0, sin = 0.0, length = 0.0;
    CalcCosSin(p1, p2, &cos, &sin, &length);
    radiusX = length_2point(p1, p2);
    radiusY = std::fabs((p3.m_y - p1.m_y) * cos - (p3.m_x - p1.m_x) * sin);
    angle = std::atan2(p2.m_y - p1.m_y, p2.m_x - p1.m_x);
    return true;
}

long long CAreaEllipse::CalcOrgArea(const CPaiTable* pai, long long radiusX, long long radiusY)
{
    if (pai == nullptr || pai->m_Divisor == 0)
        return 0;
    return quad::TruncateWhole(static_cast<double>(pai->m_Value) * static_cast<double>(radiusY) *
                               static_cast<double>(radiusX) / static_cast<double>(pai->m_Divisor));
}

std::vector<GS::UniString> CAreaEllipse::GetTerms(CQuadratureParam* param, long long radiusX, long long radiusY)
{
    return {param->GetLengthStrList(radiusX), quad::LengthTerm(param, u"×", radiusY),
            GS::UniString(u"×") + quad::PaiText(quad::CurrentPai(param))};
}

GSErrCode CAreaEllipse::GetParam(double& radiusX, double& radiusY) const
{
    return quad::ReadElementParams(m_ElementGuid, {{"ArcRadiusX", &radiusX}, {"ArcRadiusY", &radiusY}});
}

long long CAreaEllipse::GetRadiusX(CQuadratureParam* param) const
{
    double rx = 0.0, ry = 0.0;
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
