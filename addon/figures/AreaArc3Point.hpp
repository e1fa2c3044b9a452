#pragma once
// The segment figure through three points (type 4,
// "VornaSoftwareAreaArc3Point"): the region between a chord and the arc from
// one of its ends to the other through a third point. The element stands at
// the first point, turned along the chord, and keeps the three points in
// that frame as "x3"/"y3", "x1"/"y1", "x2"/"y2"; centre, radius, angle,
// chord and height follow from them.

#include <vector>

#include "UniString.hpp"
#include "addon/figures/AreaArc.hpp"
#include "addon/figures/AreaFigure.hpp"
#include "library/geometry/QelArea.hpp"

class CAreaArc3Point : public CAreaFigure {
public:
    CAreaArc3Point(CQuadratureParam* param, int code, CItemType1Table::ITEMTYPE mark,
                   CItemType2Table::ITEMTYPE numbering, int itemNo);

    const GS::UniChar* GetLibPartName() const override { return u"VornaSoftwareAreaArc3Point"; }
    std::unique_ptr<CArea1Object> NewOfKind(CQuadratureParam* param, int code, CItemType1Table::ITEMTYPE mark,
                                            CItemType2Table::ITEMTYPE numbering, int itemNo) const override;

    // Places the segment of the first, second and third point (plan); three
    // points on one line have no circle and are refused with the
    // user-cancel code.
    int Create(CQuadratureParam* param, CQelAreaCoord2D outline, short floor);
    // The outline in the figure's frame.
    GSErrCode CreateObject(CQuadratureParam* param, short floor, short layer, const CQelAreaCoord2D& outline,
                           const CQelCoord2D& origin, double angle);
    GSErrCode SetParam(CQuadratureParam* param, API_ParamOwnerType& owner, API_GetParamsType& params,
                       bool keepStyles, const CQelAreaCoord2D& outline);
    GSErrCode SetParam(CQuadratureParam* param, bool keepStyles, const CQelAreaCoord2D& outline);
    // Only the angle and the position are compared with the element's.
    GSErrCode ChangeParam(CQuadratureParam* param, bool keepStyles, const CQelAreaCoord2D& outline,
                          const CQelCoord2D& position, double angle);

    int ChangeParam(CQuadratureParam* param, bool keepStyles) override;
    void Serialize(CQuadratureUserDataCore& stream) override;
    using CArea1Object::Serialize;
    bool CheckStringParameter(CQuadratureParam* param) override;
    GS::UniString GetEquation(CQuadratureParam* param, bool force, double width) override;
    long long GetOrgArea(CQuadratureParam* param) override;
    double GetDrawnArea(CQuadratureParam* param) override;

    // The first, second and third point in the figure's frame from "x3"/"y3",
    // "x1"/"y1" and "x2"/"y2"; missing parameters leave the origin.
    GSErrCode GetParam(CQelAreaCoord2D& outline) const;
    long long GetRadius(CQuadratureParam* param) const;
    long long GetBaseLength(CQuadratureParam* param) const;
    long long GetHeight(CQuadratureParam* param) const;
    CAngleValue GetAngle(CQuadratureParam* param) const;
    // Radius, angle, chord and height of the element's points, rounded.
    CAreaArc::SegmentValues GetSegmentValues(CQuadratureParam* param) const;

    // Turns plan points into the figure's frame in place; the origin is the
    // first point, the angle the chord's direction (radians). Always true.
    static bool GetArc3PointParameter(CQelAreaCoord2D& outline, CQelCoord2D& origin, double& angle);
    // The centre of the circle through the three points of the frame; not
    // finite when they lie on one line.
    static CQelCoord2D GetCenterPoint(const CQelAreaCoord2D& outline);
    // Radius, central angle of the arc through the third point (degrees),
    // chord and height, in the frame; all 0 when no circle passes the points.
    static void GetArcParameter(const CQelAreaCoord2D& outline, double& radius, double& angle, double& chord,
                                double& height);
    // Whether the points of the frame make a segment: a finite circle exists.
    static bool IsArc(const CQelAreaCoord2D& outline);
    // The rounded values of points of the frame.
    static CAreaArc::SegmentValues GetSegmentValues(CQuadratureParam* param, const CQelAreaCoord2D& outline);
};

class CAreaArc3PointTrace : public CQelAreaCoord2D {
public:
    // Three points at the origin.
    CAreaArc3PointTrace();
    // The chord's two ends, then the third point (where the rubber arc last
    // was).
    GSErrCode Trace();
    static void RubberCallBackArc3Point(const API_RubberLineInfo* info);
};

// The trace whose rubber arc the host is drawing.
extern CAreaArc3PointTrace* pAreaArc3Point;
