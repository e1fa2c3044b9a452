#pragma once
// The sector figure (type 7, "VornaSoftwareAreaArc"): centre, start direction,
// radius and counter-clockwise sweep. The segment by centre is built on it;
// its formula head and sector area also serve the three-point segment.

#include <vector>

#include "UniString.hpp"
#include "addon/areas/Area1Object.hpp"
#include "addon/figures/AngleValue.hpp"
#include "library/geometry/QelArea.hpp"

class CPaiTable;

class CAreaArc : public CArea1Object {
public:
    CAreaArc(CQuadratureParam* param, int code, CItemType1Table::ITEMTYPE mark,
             CItemType2Table::ITEMTYPE numbering, int itemNo);

    GS::UniString GetEquation(CQuadratureParam* param, bool force, double width) override;
    long long GetOrgArea(CQuadratureParam* param) override;

    // Radius (metres) and sweep (degrees) of the placed element; a value
    // keeps what it came with when its parameter is missing.
    GSErrCode GetParam(double& radius, double& sweep) const;
    long long GetRadius(CQuadratureParam* param) const;
    CAngleValue GetAngle(CQuadratureParam* param) const;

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
    // The sector's five terms, then "－" (or over a half circle, when
    // overHalfAdds, "＋") chord, "×" height, "÷2".
    static std::vector<GS::UniString> GetSegmentTerms(CQuadratureParam* param, const SegmentValues& values,
                                                      bool overHalfAdds);

    static constexpr int kCrSlots = 4;

protected:
    // The segment by centre shares the sector's frame.
    CAreaArc(CQuadratureParam* param, TYPE type, int code, CItemType1Table::ITEMTYPE mark,
             CItemType2Table::ITEMTYPE numbering, int itemNo, int crSlots);
};
