#pragma once
// The segment figure through three points (type 4,
// "VornaSoftwareAreaArc3Point"): the region between a chord and the arc from
// one of its ends to the other through a third point. The element keeps the
// three points in the figure's own frame (origin at the first point, X axis
// along the chord); centre, radius, angle, chord and height follow from them.

#include <vector>

#include "UniString.hpp"
#include "addon/areas/Area1Object.hpp"
#include "addon/figures/AreaArc.hpp"
#include "library/geometry/QelArea.hpp"

class CAreaArc3Point : public CArea1Object {
public:
    CAreaArc3Point(CQuadratureParam* param, int code, CItemType1Table::ITEMTYPE mark,
                   CItemType2Table::ITEMTYPE numbering, int itemNo);

    GS::UniString GetEquation(CQuadratureParam* param, bool force, double width) override;
    long long GetOrgArea(CQuadratureParam* param) override;

    // The first, second and third point in the figure's frame from "x3"/"y3",
    // "x1"/"y1" and "x2"/"y2"; missing parameters leave the origin.
    GSErrCode GetParam(CQelAreaCoord2D& outline) const;
    long long GetRadius(CQuadratureParam* param) const;
    long long GetBaseLength(CQuadratureParam* param) const;
    long long GetHeight(CQuadratureParam* param) const;
    CAngleValue GetAngle(CQuadratureParam* param) const;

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
    // Radius, angle, chord and height of the element's points, rounded.
    CAreaArc::SegmentValues GetSegmentValues(CQuadratureParam* param) const;

    static constexpr int kCrSlots = 7;
};
