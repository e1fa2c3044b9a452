#pragma once
// The sector figure (type 7, "VornaSoftwareAreaArc"): the part stands at the
// centre, turned to the start direction, and keeps the radius as
// "ArcRadius" and the counter-clockwise sweep as "ArcAngle" (degrees in,
// radians in the element's list). The segment by centre is built on it; its
// formula head, sector area and segment values also serve the three-point
// segment.

#include <vector>

#include "UniString.hpp"
#include "addon/figures/AngleValue.hpp"
#include "addon/figures/AreaFigure.hpp"
#include "library/geometry/QelArea.hpp"

class CPaiTable;

class CAreaArc : public CAreaFigure {
public:
    CAreaArc(CQuadratureParam* param, int code, CItemType1Table::ITEMTYPE mark,
             CItemType2Table::ITEMTYPE numbering, int itemNo);

    const GS::UniChar* GetLibPartName() const override { return u"VornaSoftwareAreaArc"; }
    std::unique_ptr<CArea1Object> NewOfKind(CQuadratureParam* param, int code, CItemType1Table::ITEMTYPE mark,
                                            CItemType2Table::ITEMTYPE numbering, int itemNo) const override;

    // Places the figure of the outline's centre, start point and end point.
    int Create(CQuadratureParam* param, CQelAreaCoord2D outline, short floor);
    GSErrCode CreateObject(CQuadratureParam* param, short floor, short layer, const CQelCoord2D& centre,
                           double startAngle, double radius, double sweep);
    GSErrCode SetParam(CQuadratureParam* param, API_ParamOwnerType& owner, API_GetParamsType& params,
                       bool keepStyles, double radius, double sweep);
    // Writes the kind's parameters into the open list; the dimension texts
    // follow the radius and sweep the element holds already.
    virtual GSErrCode SetParam(CQuadratureParam* param, bool keepStyles, double radius, double sweep);
    // Only the angle and the position are compared with the element's.
    GSErrCode ChangeParam(CQuadratureParam* param, bool keepStyles, const CQelCoord2D& centre, double startAngle,
                          double radius, double sweep);

    int ChangeParam(CQuadratureParam* param, bool keepStyles) override;
    void Serialize(CQuadratureUserDataCore& stream) override;
    using CArea1Object::Serialize;
    bool CheckStringParameter(CQuadratureParam* param) override;
    GS::UniString GetEquation(CQuadratureParam* param, bool force, double width) override;
    long long GetOrgArea(CQuadratureParam* param) override;
    double GetDrawnArea(CQuadratureParam* param) override;

    // Radius (metres) and sweep (degrees) of the placed element; a value
    // keeps what it came with when its parameter is missing.
    GSErrCode GetParam(double& radius, double& sweep) const;
    long long GetRadius(CQuadratureParam* param) const;
    CAngleValue GetAngle(CQuadratureParam* param) const;
    // Centre, start point and end point of the placed element; empty when
    // it cannot be read.
    CQelAreaCoord2D GetCoord() const;

    // Centre, start point, end point: the start direction (radians), the
    // radius and the counter-clockwise sweep in [0, 360) degrees. Always true.
    static bool GetArcCenterParameter(const CQelAreaCoord2D& outline, double& startAngle, double& radius,
                                      double& sweep);
    // The sector's area before it is cut to a whole number, 1e-8 m²:
    // r × r, × pi value ÷ pi divisor, × angle value ÷ angle divisor ÷ 360.
    static double GetSectorArea(long long radius, const CPaiTable* pai, const CAngleValue& angle);
    // The five terms r, ×r, ×pi, ×angle, ÷360.
    static std::vector<GS::UniString> GetSectorTerms(CQuadratureParam* param, long long radius,
                                                     const CAngleValue& angle);

    // The rounded values of a circular segment: radius, chord and height in
    // 0.1 mm, the central angle by the angle rule.
    struct SegmentValues {
        long long radius = 0;
        CAngleValue angle;
        long long chord = 0;
        long long height = 0;
        // Whether the arc is more than a half circle.
        bool IsOverHalf() const;
    };
    // The sector's area less the triangle of centre and chord, or plus it
    // over a half circle when overHalfAdds; cut towards zero.
    static long long GetSegmentArea(const SegmentValues& values, const CPaiTable* pai, bool overHalfAdds);
    // Whether the segment formula of the values expresses a segment of the
    // exact area trueArea (m²): its area must be positive and no further
    // from the exact one than half of it. A flat arc fails where the cut pi
    // and angle outweigh the small difference of sector and triangle.
    static bool IsSegmentSound(const SegmentValues& values, const CPaiTable* pai, bool overHalfAdds,
                               double trueArea);
    // The exact area of a segment of that radius (m) and sweep (degrees).
    static double ExactSegmentArea(double radius, double sweep);
    // The sector's five terms, then "－" (or over a half circle, when
    // overHalfAdds, "＋") chord, "×" height, "÷2".
    static std::vector<GS::UniString> GetSegmentTerms(CQuadratureParam* param, const SegmentValues& values,
                                                      bool overHalfAdds);
    // The segments' four dimension texts "base_S", "radius_S", "arcAngle_S",
    // "height_S" of the values, in that order.
    static std::vector<std::pair<const char*, GS::UniString>> GetSegmentTexts(CQuadratureParam* param,
                                                                             const SegmentValues& values);
    // The segments' style group: the text offsets across their dimension
    // lines are first set in the settings to half the dimension text size.
    static void SetSegmentStyles(CQuadratureParam* param, CObjectParamEdit& out, double halfDimSize);
    // The segments' fan, per-line and angle pens.
    static void SetSegmentPens(CQuadratureParam* param, CObjectParamEdit& out, short colour);

protected:
    // Whether a frame of that sweep (degrees) is placed: every sector is.
    virtual bool IsPlaceable(double sweep) const;
    // Whether the kind's formula can express a figure of that radius (m)
    // and sweep (degrees) under the document's rounding set: every sector
    // can.
    virtual bool IsExpressible(CQuadratureParam*, double, double) const { return true; }
    // The segment by centre shares the sector's frame.
    CAreaArc(CQuadratureParam* param, TYPE type, int code, CItemType1Table::ITEMTYPE mark,
             CItemType2Table::ITEMTYPE numbering, int itemNo, int crSlots);
};

class CAreaArcTrace : public CQelAreaCoord2D {
public:
    // Centre, start point (a line from the centre), end (an arc input).
    GSErrCode Trace();

protected:
    // keepAnswers: each point is stored as it is given; otherwise the three
    // are stored only when the arc is given.
    GSErrCode TraceArc(bool keepAnswers);
};
