#pragma once
// What the block checks read of a site: its outline points in order (the
// polygon closes from the last point to the first). The site model owns the
// site record and provides this reading of it.

#include "library/geometry/QelCoord.hpp"

#include <vector>

class CQelHSite;

std::vector<CQelCoord2D> QelSiteOutline(const CQelHSite& site);
