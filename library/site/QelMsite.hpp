#pragma once
// The deemed site of the sun-shadow regulation: the site outline with every
// road edge moved outward into its road, and its 5 m and 10 m measurement
// lines. It keeps no reference to the site it was derived from.

#include "library/geometry/QelArea.hpp"
#include "library/site/QelClineData.hpp"
#include "library/site/QelHsite.hpp"

#include <string>
#include <vector>

class CXYtemp2;

class CQelMSite : public CQelAreaCoord2D {
public:
    // Least distances of the two lines.
    static constexpr double m_MinRegLine1 = 0.01;
    static constexpr double m_MinRegLine2 = 0.02;

    CClineData m_Line1{0, 5.0};
    CClineData m_Line2{1, 10.0};

    CQelMSite() = default;
    CQelMSite(const CQelMSite&) = default;
    CQelMSite& operator=(const CQelMSite&) = default;
    ~CQelMSite() override = default;

    // Derives the outline from the site's roads; the number of derived
    // points, or 0 (nothing changed) for a site without road strips.
    int SiteMAutoSet(CQelHSite site);
    bool default_minashi_data(const CQelHSite& site);
    void FromOldParam(const SITEAREA& area, const XY_FPAIR* points, double distance1, double distance2);
    void CreateCheckLine();

    // 0 inside or on the outline, else the distance from outside; 2500
    // when there is no outline.
    double CalcSiteDistance3(const CQelCoord2D& p) const;
    double CalcSiteDistance(const CQelCoord2D& p) const;

    // Work steps of the derivation.
    static int create_auto_line1(const CQelHSite& site, int i, CXYtemp2* line);
    static int cross_auto_lines(const CXYtemp2* line1, const CXYtemp2* line2, CQelCoord2D* q);
    static bool CheckCrossLine(const CQelAreaCoord2D& outline, const CQelCoord2D& a, const CQelCoord2D& b, int* k,
                               int* l, CQelCoord2D* q);
    static bool CheckCrossLine(CQelAreaCoord2D& outline);
    static void DeleteReveseArea(CQelAreaCoord2D& outline);

    static bool Serialize(CQelArchive2& ar, int, void* object, void*);
    bool Serialize2(CQelArchive2& ar);

    bool operator==(const CQelMSite& other) const;
    bool operator!=(const CQelMSite& other) const { return !(*this == other); }
    bool IsNearlyEqual(const CQelMSite& other) const;

private:
    // Distance by the outer sides of the edges, starting at edge first.
    double OuterDistance(const CQelCoord2D& p, bool closingEdgeFirst) const;
};

class CQelMSiteArray : public CQelObjectVector<CQelMSite> {
public:
    CQelMSiteArray() = default;
    CQelMSiteArray(const CQelMSiteArray&) = default;
    CQelMSiteArray& operator=(const CQelMSiteArray&) = default;
    ~CQelMSiteArray() override = default;

    bool operator==(const CQelMSiteArray& other) const { return QelListEqual(*this, other); }
    bool operator!=(const CQelMSiteArray& other) const { return !(*this == other); }
    bool IsNearlyEqual(const CQelMSiteArray& other) const { return QelListNearlyEqual(*this, other); }
};
