#pragma once
// An edge condition whose road width runs from one value at the edge's
// start to another at its end, with the slant-line surfaces of the edge as
// short point lists: the surface rising from the far side of the road, the
// same one started at the narrower width, and the one over adjacent land.
// A surface is its start line at the base height, then a point 1 m towards
// the site, higher by the gradient.

#include "library/slantline/LineCondExArea.hpp"

#include <vector>

class CLineCondSlope : public CLineCondEx {
public:
    double m_BegRoadWidth = 0.0;
    double m_EndRoadWidth = 0.0;

    CLineCondSlope() = default;
    // Both widths the condition's road width.
    explicit CLineCondSlope(const CLineCondEx& cond);
    CLineCondSlope(const CLineCondSlope&) = default;
    CLineCondSlope& operator=(const CLineCondSlope&) = default;
    ~CLineCondSlope() override = default;

    // The widths of a road edge, without or with the relaxation; 0 else.
    double GetBegRoadOnlyWidth() const;
    double GetEndRoadOnlyWidth() const;
    double GetBegRoadWidth() const;
    double GetEndRoadWidth() const;

    using CLineCondEx::CalcRoadLineParam;
    // The far boundary of the road: the common tangent, right of the edge,
    // of the circles of the two widths about the edge's ends. False, with
    // nothing written, when there is none.
    bool CalcRoadLineParam(CQelCoord2D* pt, double* cos, double* sin, double* len, bool roadOnly) const;

    // z the site's ground height, e a horizontal distance, g the gradient.
    // Empty when the road's far boundary cannot be built.
    std::vector<CQelCoord3D> GetRoadSlopeParamOnRoad(double z, double e, double g) const;
    std::vector<CQelCoord3D> GetRoadSlopeParamOnSite2(double z, double e, double g) const;
    // h the adjacent land's height, r a rise.
    std::vector<CQelCoord3D> GetRinchiSlopeParam(double z, double e, double g, double h, double r) const;
};

class CLineCondSlopeArea : public std::vector<CLineCondSlope> {
public:
    CLineCondSlopeArea() = default;
    explicit CLineCondSlopeArea(const CLineCondExArea& list);

    CQelCoord2D GetBegC(int i) const { return slantline::BegCorner(*this, i); }
    CQelCoord2D GetEndC(int i) const { return slantline::EndCorner(*this, i); }

    CLineCondExArea ToLineCondExArea() const;
};
