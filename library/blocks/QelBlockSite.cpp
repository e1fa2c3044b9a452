/*
 * Copies a site's points, in iteration order, into a new vector.
 */
#include "library/blocks/QelBlockSite.hpp"

#include "library/site/QelHsite.hpp"

std::vector<CQelCoord2D> QelSiteOutline(const CQelHSite& site)
{
    return std::vector<CQelCoord2D>(site.begin(), site.end());
}
