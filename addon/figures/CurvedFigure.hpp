#pragma once
// Shared arithmetic of the curved figure kinds (circle, ellipse and the three
// arc kinds): every length and the angle are rounded before the area is
// formed in double precision and cut towards zero.

#include <initializer_list>
#include <utility>
#include <vector>

#include "ACAPinc.h"
#include "GSGuid.hpp"
#include "UniString.hpp"

class CAreaFigure;
class CPaiTable;
class CQuadratureParam;

namespace quad {

// A whole number (a raw area in 1e-8 m², an angle value) from a double, cut
// towards zero; a value that is not finite or that 64 bits cannot hold
// gives 0.
long long TruncateWhole(double value);

// The current rounding set's value of pi; a set whose code names no entry
// (only a damaged settings record holds one) gives null.
const CPaiTable* CurrentPai(CQuadratureParam* param);

// The text of pi for a formula; empty without an entry.
GS::UniString PaiText(const CPaiTable* pai);

// The formula-list text of a rounded length (0.1 mm) with a leading sign
// text: "×" and the length, "－" and the length, ...
GS::UniString LengthTerm(CQuadratureParam* param, const GS::UniChar* sign, long long length);

// The sizes A and B that the host gives a new object: the curved kinds
// other than the ellipse leave them so.
void ObjectDefaultSizes(double& a, double& b);

// Whether any of the placed figure's text parameters differs from the text
// given for it (or cannot be read), in the order given.
bool TextsDiffer(const CAreaFigure& figure, const std::vector<std::pair<const char*, GS::UniString>>& texts);

// Reads named numeric parameters of a placed element into the given
// doubles; a parameter the element does not have leaves its double as it
// was. The host's error of reading the list, 0 on success.
GSErrCode ReadElementParams(const GS::Guid& element, std::initializer_list<std::pair<const char*, double*>> params);

} // namespace quad
