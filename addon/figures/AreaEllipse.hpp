#pragma once
// The ellipse figure (type 9, "VornaSoftwareAreaEllipse"): centre, the
// direction of the X semi-axis and the two radii.

#include <vector>

#include "UniString.hpp"
#include "addon/areas/Area1Object.hpp"
#include "library/geometry/QelArea.hpp"

class CPaiTable;

class CAreaEllipse : public CArea1Object {
public:
    CAreaEllipse(CQuadratureParam* param, int code, CItemType1Table::ITEMTYPE mark,
                 CItemType2Table::ITEMTYPE numbering, int itemNo);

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

    static constexpr int kCrSlots = 7;
};
