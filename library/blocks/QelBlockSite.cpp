#include "library/blocks/QelBlockSite.hpp"

// Stands until the site model exists: a site whose outline cannot be read
// has no inside, so no block passes as lying in it.
std::vector<CQelCoord2D> QelSiteOutline(const CQelHSite&)
{
    return {};
}
