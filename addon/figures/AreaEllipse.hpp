#pragma once
// The ellipse figure (type 9, "VornaSoftwareAreaEllipse"): the part stands at
// the centre, turned to the X semi-axis, and keeps the two radii as
// "ArcRadiusX" and "ArcRadiusY"; its input asks for the centre, the X vertex
// and a point whose distance from the X axis is the Y radius.

#include <vector>

#include "UniString.hpp"
#include "addon/figures/AreaFigure.hpp"
#include "library/geometry/QelArea.hpp"

class CPaiTable;

class CAreaEllipse : public CAreaFigure {
public:
    CAreaEllipse(CQuadratureParam* param, int code, CItemType1Table::ITEMTYPE mark,
                 CItemType2Table::ITEMTYPE numbering, int itemNo);

    const GS::UniChar* GetLibPartName() const override { return u"VornaSoftwareAreaEllipse"; }
    std::unique_ptr<CArea1Object> NewOfKind(CQuadratureParam* param, int code, CItemType1Table::ITEMTYPE mark,
                                            CItemType2Table::ITEMTYPE numbering, int itemNo) const override;

    int Create(CQuadratureParam* param, CQelAreaCoord2D outline, short floor);
    GSErrCode CreateObject(CQuadratureParam* param, short floor, short layer, const CQelCoord2D& centre,
                           double radiusX, double radiusY, double angle);
    GSErrCode SetParam(CQuadratureParam* param, API_ParamOwnerType& owner, API_GetParamsType& params,
                       bool keepStyles, double radiusX, double radiusY);
    GSErrCode SetParam(CQuadratureParam* param, bool keepStyles, double radiusX, double radiusY);
    // The angle and the position are compared with the element's.
    GSErrCode ChangeParam(CQuadratureParam* param, bool keepStyles, const CQelCoord2D& centre, double radiusX,
                          double radiusY, double angle);

    int ChangeParam(CQuadratureParam* param, bool keepStyles) override;
    void Serialize(CQuadratureUserDataCore& stream) override;
    using CArea1Object::Serialize;
    bool CheckStringParameter(CQuadratureParam* param) override;
    GS::UniString GetEquation(CQuadratureParam* param, bool force, double width) override;
    long long GetOrgArea(CQuadratureParam* param) override;

    // "ArcRadiusX" and "ArcRadiusY" of the placed element; a radius keeps its
    // value when its parameter is missing.
    GSErrCode GetParam(double& radiusX, double& radiusY) const;
    long long GetRadiusX(CQuadratureParam* param) const;
    long long GetRadiusY(CQuadratureParam* param) const;

    // Centre P1, X vertex P2, third point P3: the X radius |P1P2|, the Y
    // radius the distance of P3 from the X axis, the axis direction.
    static bool GetEllipseParameter(const CQelAreaCoord2D& outline, double& radiusX, double& radiusY,
                                    double& angle);
    // pi value × ry × rx / pi divisor, radii in 0.1 mm; 0 without pi.
    static long long CalcOrgArea(const CPaiTable* pai, long long radiusX, long long radiusY);
    // The three terms: rx, "×" ry, "×" pi.
    static std::vector<GS::UniString> GetTerms(CQuadratureParam* param, long long radiusX, long long radiusY);
};

class CAreaEllipseTrace : public CQelAreaCoord2D {
public:
    // Three points at the origin.
    CAreaEllipseTrace();
    // Centre, X vertex, then the third point (the click).
    GSErrCode Trace();
    static void RubberCallBackEllipse(const API_RubberLineInfo* info);
};

// The trace whose rubber axes the host is drawing.
extern CAreaEllipseTrace* pAreaEllipse;
