#pragma once
// The numbering that keeps the names of calculation patterns apart.

#include <vector>

#include "UniString.hpp"

// The name a new pattern takes beside patterns of the given names. Its base
// is the name cut before its first " (" when `cutNew`, else the whole name.
// When no name cuts to that base it keeps its name; otherwise it is the base
// and " (n)", n one above the count of such names and raised until no name
// equals it.
GS::UniString NumberedPatternName(const GS::UniString& name, const std::vector<GS::UniString>& names, bool cutNew);
