#pragma once
// A figure of a fixed raw area, for tests of the document's lists.

#include "addon/document/QuadratureParam.hpp"

namespace testfigures {

class FixedFigure : public CArea1Object {
public:
    FixedFigure(CQuadratureParam* p, int code) :
        CArea1Object(p, TYPE_CIRCLE, code, CItemType1Table::ITEMTYPE_CIRCLE, CItemType2Table::ITEMTYPE_DECIMAL, 0) {}
    GS::UniString GetEquation(CQuadratureParam*, bool, double) override { return GS::UniString(); }
    long long GetOrgArea(CQuadratureParam*) override { return 100; }
};

} // namespace testfigures
