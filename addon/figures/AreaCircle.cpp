#include "addon/figures/AreaCircle.hpp"

#include "addon/document/QuadratureParam.hpp"
#include "addon/figures/AreaEllipse.hpp"
#include "addon/figures/CurvedFigure.hpp"
#include "library/geometry/QelCommon.hpp"

CAreaCircle::CAreaCircle(CQuadratureParam* param, int code, CItemType1Table::ITEMTYPE mark,
                         CItemType2Table::ITEMTYPE numbering, int itemNo)
    : CArea1Object(param, TYPE_CIRCLE, code, mark, numbering, itemNo)
{
    m_Cr.resize(kCrSlots);
}

bool CAreaCircle::GetCircleParameter(const CQelAreaCoord2D& outline, double& radius)
{
    radius = outline.size() >= 2 ? length_2point(outline[0], outline[1]) : 0.0;
    return true;
}

long long CAreaCircle::CalcOrgArea(const CPaiTable* pai, long long radius)
{
    return CAreaEllipse::CalcOrgArea(pai, radius, radius);
}

GSErrCode CAreaCircle::GetParam(double& radius) const
{
    return quad::ReadElementParams(m_ElementGuid, {{"ArcRadius", &radius}});
}

long long CAreaCircle::GetRadius(CQuadratureParam* param) const
{
    double radius = 0.0;
    GetParam(radius);
    return param->GetRoundLength(radius);
}

GS::UniString CAreaCircle::GetEquation(CQuadratureParam* param, bool force, double width)
{
    const long long r = GetRadius(param);
    return CArea1Object::GetEquation(param, force, CAreaEllipse::GetTerms(param, r, r), static_cast<int>(width));
}

long long CAreaCircle::GetOrgArea(CQuadratureParam* param)
{
    return CalcOrgArea(quad::CurrentPai(param), GetRadius(param));
}
