#pragma once
// The segment figure by centre (type 5, "VornaSoftwareAreaArcOrigo"): the
// region between an arc of at most a half circle and its chord, framed,
// placed, re-placed and read back like the sector.

#include <vector>

#include "UniString.hpp"
#include "addon/figures/AreaArc.hpp"
#include "library/geometry/QelArea.hpp"

class CAreaArcCenter : public CAreaArc {
public:
    CAreaArcCenter(CQuadratureParam* param, int code, CItemType1Table::ITEMTYPE mark,
                   CItemType2Table::ITEMTYPE numbering, int itemNo);

    const GS::UniChar* GetLibPartName() const override { return u"VornaSoftwareAreaArcOrigo"; }
    std::unique_ptr<CArea1Object> NewOfKind(CQuadratureParam* param, int code, CItemType1Table::ITEMTYPE mark,
                                            CItemType2Table::ITEMTYPE numbering, int itemNo) const override;

    using CAreaArc::SetParam;
    GSErrCode SetParam(CQuadratureParam* param, bool keepStyles, double radius, double sweep) override;
    bool CheckStringParameter(CQuadratureParam* param) override;
    GS::UniString GetEquation(CQuadratureParam* param, bool force, double width) override;
    long long GetOrgArea(CQuadratureParam* param) override;
    double GetDrawnArea(CQuadratureParam* param) override;

    // The rounded chord and height, 0.1 mm.
    long long GetBaseLength(CQuadratureParam* param) const;
    long long GetHeight(CQuadratureParam* param) const;
    // Every value of the formula, from the element's parameters.
    SegmentValues GetSegmentValues(CQuadratureParam* param) const;

    // The sector's frame; true only for a sweep of at most 180°.
    static bool GetArcCenterParameter(const CQelAreaCoord2D& outline, double& startAngle, double& radius,
                                      double& sweep);
    // Chord 2·(r·sin(θ/2)) and height r·cos(θ/2), each rounded by the current
    // length rule; r in metres, θ the unrounded sweep in degrees.
    static void GetChordHeight(CQuadratureParam* param, double radius, double sweep, long long& chord,
                               long long& height);
    // The rounded values of a radius and an unrounded sweep.
    static SegmentValues GetSegmentValues(CQuadratureParam* param, double radius, double sweep);
    // Whether the segment of that radius (m) and sweep (degrees), or of the
    // centre, start and end points, has a sound formula under the document's
    // rounding set.
    static bool IsSound(CQuadratureParam* param, double radius, double sweep);
    static bool IsSound(CQuadratureParam* param, const CQelAreaCoord2D& outline);

protected:
    bool IsPlaceable(double sweep) const override;
    bool IsExpressible(CQuadratureParam* param, double radius, double sweep) const override;
};

class CAreaArcCenterTrace : public CAreaArcTrace {
public:
    // The sector's input; the points are kept only when the arc is given.
    GSErrCode Trace();
};
