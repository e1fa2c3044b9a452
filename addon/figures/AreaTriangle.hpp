#pragma once
// The triangle figure ("VornaSoftwareAreaTriangle"): a base along the part's
// X axis, a signed height and the apex offset along the base; its input
// asks for three vertices with a rubber triangle.

#include "addon/figures/AreaFigure.hpp"
#include "addon/figures/FigureTrace.hpp"

class CAreaTriangle : public CAreaFigureKind<CAreaTriangle> {
public:
    CAreaTriangle(CQuadratureParam* param, int code, CItemType1Table::ITEMTYPE mark,
                  CItemType2Table::ITEMTYPE numbering, int itemNo);

    const GS::UniChar* GetLibPartName() const override { return u"VornaSoftwareAreaTriangle"; }

    // Places the triangle of the outline's first three points on the floor;
    // with the style's rotate option the first vertex order whose apex lies
    // over the base, the user-cancel code when none does.
    int Create(CQuadratureParam* param, CQelAreaCoord2D outline, short floor);
    GSErrCode CreateObject(CQuadratureParam* param, short floor, short layer, const CQelCoord2D& pos, double base,
                           double height, double dx, double angle);
    GSErrCode SetParam(CQuadratureParam* param, API_ParamOwnerType& owner, API_GetParamsType& params,
                       bool keepStyles, double base, double height, double dx);
    GSErrCode SetParam(CQuadratureParam* param, bool keepStyles, double base, double height, double dx);
    GSErrCode ChangeParam(CQuadratureParam* param, bool keepStyles, const CQelCoord2D& pos, double base,
                          double height, double dx, double angle);

    int ChangeParam(CQuadratureParam* param, bool keepStyles) override;
    void Serialize(CQuadratureUserDataCore& stream) override;
    using CArea1Object::Serialize;
    bool CheckStringParameter(CQuadratureParam* param) override;
    GS::UniString GetEquation(CQuadratureParam* param, bool force, double width) override;
    long long GetOrgArea(CQuadratureParam* param) override;

    // The frame of the first three points; true when the apex's foot lies
    // strictly inside the base.
    static bool GetTriangleParameter(const CQelAreaCoord2D& outline, double* base, double* height, double* dx,
                                     double* angle);
    // P2, P3, P1.
    static CQelAreaCoord2D Rotation(const CQelAreaCoord2D& outline);
    // Turns the placed triangle so that its next vertex starts the base.
    int Rotation(CQuadratureParam* param);
    GSErrCode GetParam(double* dx) const;
    // The three vertices of the placed element; empty when unreadable.
    CQelAreaCoord2D GetCoord() const;
};

class CAreaTriangleTrace : public CQelAreaCoord2D {
public:
    // 0 when three vertices were given, else the host's code.
    GSErrCode Trace();
    static void RubberCallBackTriangle(const API_RubberLineInfo* info);
};

// The trace whose rubber triangle the host is drawing.
extern CAreaTriangleTrace* pAreaTriangle;
