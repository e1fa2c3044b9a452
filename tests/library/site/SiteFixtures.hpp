#pragma once
// Small sites for the site-model tests.

#include "library/site/QelHsite.hpp"

#include <vector>

namespace sitetest {

// A site over the points with bounds and area computed.
inline CQelHSite MakeSite(const std::vector<CQelCoord2D>& points)
{
    CQelHSite site(points);
    site.SetMaxMin();
    site.SetArea();
    return site;
}

inline CQelHSite Rectangle()
{
    return MakeSite({{0, 0}, {20, 0}, {20, 10}, {0, 10}});
}

inline void SetRoad(CQelHSite& site, int edge, float width, float h1 = 0, float h2 = 0)
{
    CQelSiteTable& row = site[static_cast<size_t>(edge)];
    row.m_roadWidth = width;
    row.m_roadHeight1 = h1;
    row.m_roadHeight2 = h2;
    row.SetFlag(CQelSiteTable::TYPE_ROAD, site.m_specLimit, false);
}

inline void SetCut(CQelHSite& site, int edge)
{
    site[static_cast<size_t>(edge)].SetFlag(CQelSiteTable::TYPE_SUMIKIRI, site.m_specLimit, false);
}

// Roads on edges 0 and 2 of a street corner, the corner cut (edge 1)
// between them.
inline CQelHSite StreetCorner()
{
    CQelHSite site = MakeSite({{0, 0}, {18, 0}, {20, 2}, {20, 10}, {0, 10}});
    SetRoad(site, 0, 4);
    SetCut(site, 1);
    SetRoad(site, 2, 4);
    return site;
}

// Roads on edges 0 and 2 along one line, a corner cut (edge 1) between them.
inline CQelHSite CollinearRoads()
{
    CQelHSite site = MakeSite({{0, 0}, {8, 0}, {12, 0}, {20, 0}, {20, 10}, {0, 10}});
    SetRoad(site, 0, 4);
    SetCut(site, 1);
    SetRoad(site, 2, 4);
    return site;
}

inline CSiteRoadTable StripOnEdge(short edge)
{
    CSiteRoadTable s;
    s.m_no = edge;
    return s;
}

} // namespace sitetest
