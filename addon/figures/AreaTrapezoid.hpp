#pragma once
// The trapezoid figure ("VornaSoftwareAreaTrapezoid"): a base along the
// part's X axis, a height, and the offsets of the parallel side's ends; its
// input asks for four vertices, the fourth kept on the parallel line.

#include "addon/figures/AreaFigure.hpp"
#include "addon/figures/FigureTrace.hpp"

class CAreaTrapezoid : public CAreaFigureKind<CAreaTrapezoid> {
public:
    CAreaTrapezoid(CQuadratureParam* param, int code, CItemType1Table::ITEMTYPE mark,
                   CItemType2Table::ITEMTYPE numbering, int itemNo);

    const GS::UniChar* GetLibPartName() const override { return u"VornaSoftwareAreaTrapezoid"; }

    // Places the trapezoid of the outline's first four points as given.
    int Create(CQuadratureParam* param, CQelAreaCoord2D outline, short floor);
    GSErrCode CreateObject(CQuadratureParam* param, short floor, short layer, const CQelCoord2D& pos, double base,
                           double height, double dx, double dx2, double angle);
    GSErrCode SetParam(CQuadratureParam* param, API_ParamOwnerType& owner, API_GetParamsType& params,
                       bool keepStyles, double base, double height, double dx, double dx2);
    GSErrCode SetParam(CQuadratureParam* param, bool keepStyles, double base, double height, double dx, double dx2);
    GSErrCode ChangeParam(CQuadratureParam* param, bool keepStyles, const CQelCoord2D& pos, double base,
                          double height, double dx, double dx2, double angle);

    int ChangeParam(CQuadratureParam* param, bool keepStyles) override;
    void Serialize(CQuadratureUserDataCore& stream) override;
    using CArea1Object::Serialize;
    bool CheckStringParameter(CQuadratureParam* param) override;
    GS::UniString GetEquation(CQuadratureParam* param, bool force, double width) override;
    long long GetOrgArea(CQuadratureParam* param) override;

    // Base P1P2, height of P3, dx the offset of P4's foot and dx2 of P3's
    // along the base; always true.
    static bool GetTrapezoidParameter(const CQelAreaCoord2D& outline, double* base, double* height, double* dx,
                                      double* dx2, double* angle);
    GSErrCode GetParam(double* dx, double* dx2) const;
    // The four vertices of the placed element; empty when unreadable.
    CQelAreaCoord2D GetCoord() const;
    // Makes the parallel side the base (P3, P4, P1, P2).
    int Rotation(CQuadratureParam* param);
    // The parallel side dx2 - dx, rounded; 0 when unreadable.
    long long GetLength2(CQuadratureParam* param);
};

class CAreaTrapezoidTrace : public CQelAreaCoord2D {
public:
    GSErrCode Trace();
    // Draws the base while the host draws the line from P2.
    static void RubberCallBackButtomLine(const API_RubberLineInfo* info);
    // Puts P4 at the cursor's foot on the parallel line through P3 and
    // draws the trapezoid.
    static void RubberCallBackTrapezoid(const API_RubberLineInfo* info);
};

extern CAreaTrapezoidTrace* pAreaTrapezoid;
