#pragma once
// The rectangle figure ("VornaSoftwareAreaRect"), upright or slanted: a
// width along the part's X axis and a depth along its Y axis, held wholly in
// the object record. Its inputs take a first corner, then the host's
// rectangle input.

#include "addon/figures/AreaFigure.hpp"
#include "addon/figures/FigureTrace.hpp"

class CAreaRectSlant : public CAreaFigureKind<CAreaRectSlant> {
public:
    CAreaRectSlant(CQuadratureParam* param, int code, CItemType1Table::ITEMTYPE mark,
                   CItemType2Table::ITEMTYPE numbering, int itemNo);

    const GS::UniChar* GetLibPartName() const override { return u"VornaSoftwareAreaRect"; }

    // Places the rectangle of the outline's corners P1, P2 and P4 as given.
    int Create(CQuadratureParam* param, CQelAreaCoord2D outline, short floor);
    GSErrCode CreateObject(CQuadratureParam* param, short floor, short layer, const CQelCoord2D& pos, double width,
                           double depth, double angle);
    GSErrCode SetParam(CQuadratureParam* param, API_ParamOwnerType& owner, API_GetParamsType& params,
                       bool keepStyles, double width, double depth);
    GSErrCode SetParam(CQuadratureParam* param, bool keepStyles, double width, double depth);
    GSErrCode ChangeParam(CQuadratureParam* param, bool keepStyles, const CQelCoord2D& pos, double width,
                          double depth, double angle);

    // Rewrites the parameters at the element's own frame; the host's error
    // when it cannot be read.
    int ChangeParam(CQuadratureParam* param, bool keepStyles) override;
    bool CheckStringParameter(CQuadratureParam* param) override;
    GS::UniString GetEquation(CQuadratureParam* param, bool force, double width) override;
    long long GetOrgArea(CQuadratureParam* param) override;

    // Width P1P2, depth P1P4, angle of P1->P2; always true.
    static bool GetRectSlantParameter(const CQelAreaCoord2D& outline, double* width, double* depth,
                                      double* angle);
    // The four corners from the object record; empty when unreadable.
    CQelAreaCoord2D GetCoord() const;
};

// An upright rectangle: a first corner, then the axis-parallel rectangle.
class CAreaRectTrace : public CQelAreaCoord2D {
public:
    GSErrCode Trace();
};

// A slanted rectangle: a first corner, then a first side and the depth.
class CAreaRectSlantTrace : public CQelAreaCoord2D {
public:
    GSErrCode Trace();
};

extern CAreaRectTrace* pAreaRect;
