#pragma once
// The circle figure (type 8, "VornaSoftwareAreaCircle"): the part stands at
// the centre and keeps the radius as "ArcRadius"; its input asks for the
// centre and a point on the circle with a rubber circle.

#include <vector>

#include "UniString.hpp"
#include "addon/figures/AreaFigure.hpp"
#include "library/geometry/QelArea.hpp"

class CPaiTable;

class CAreaCircle : public CAreaFigure {
public:
    CAreaCircle(CQuadratureParam* param, int code, CItemType1Table::ITEMTYPE mark,
                CItemType2Table::ITEMTYPE numbering, int itemNo);

    const GS::UniChar* GetLibPartName() const override { return u"VornaSoftwareAreaCircle"; }
    std::unique_ptr<CArea1Object> NewOfKind(CQuadratureParam* param, int code, CItemType1Table::ITEMTYPE mark,
                                            CItemType2Table::ITEMTYPE numbering, int itemNo) const override;

    // Places the circle of the outline's centre and point on it.
    int Create(CQuadratureParam* param, CQelAreaCoord2D outline, short floor);
    GSErrCode CreateObject(CQuadratureParam* param, short floor, short layer, const CQelCoord2D& centre,
                           double radius);
    GSErrCode SetParam(CQuadratureParam* param, API_ParamOwnerType& owner, API_GetParamsType& params,
                       bool keepStyles, double radius);
    GSErrCode SetParam(CQuadratureParam* param, bool keepStyles, double radius);
    // Only the position is compared with the element's.
    GSErrCode ChangeParam(CQuadratureParam* param, bool keepStyles, const CQelCoord2D& centre, double radius);

    int ChangeParam(CQuadratureParam* param, bool keepStyles) override;
    void Serialize(CQuadratureUserDataCore& stream) override;
    using CArea1Object::Serialize;
    bool CheckStringParameter(CQuadratureParam* param) override;
    GS::UniString GetEquation(CQuadratureParam* param, bool force, double width) override;
    long long GetOrgArea(CQuadratureParam* param) override;

    // "ArcRadius" of the placed element; the radius keeps its value when the
    // parameter is missing.
    GSErrCode GetParam(double& radius) const;
    // The radius rounded by the current length rule, 0.1 mm.
    long long GetRadius(CQuadratureParam* param) const;

    // The radius: the distance from the outline's first point (the centre)
    // to its second.
    static bool GetCircleParameter(const CQelAreaCoord2D& outline, double& radius);
    // pi value × r × r / pi divisor, r in 0.1 mm; 0 without pi.
    static long long CalcOrgArea(const CPaiTable* pai, long long radius);
};

class CAreaCircleTrace : public CQelAreaCoord2D {
public:
    // Centre, then a point on the circle (where the rubber circle last was).
    GSErrCode Trace();
    static void RubberCallBackCircle(const API_RubberLineInfo* info);
};

// The trace whose rubber circle the host is drawing.
extern CAreaCircleTrace* pAreaCircle;
