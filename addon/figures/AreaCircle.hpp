#pragma once
// The circle figure (type 8, "VornaSoftwareAreaCircle"): centre and radius.

#include <vector>

#include "UniString.hpp"
#include "addon/areas/Area1Object.hpp"
#include "library/geometry/QelArea.hpp"

class CPaiTable;

class CAreaCircle : public CArea1Object {
public:
    CAreaCircle(CQuadratureParam* param, int code, CItemType1Table::ITEMTYPE mark,
                CItemType2Table::ITEMTYPE numbering, int itemNo);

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

    static constexpr int kCrSlots = 7;
};
