#pragma once
// Resource modules and their string lists. A module is a folder of
// resources the host knows; a string list is addressed by its id and a
// 1-based index.

#include "GSTypes.hpp"
#include "UniString.hpp"

using GSResModule = Int32;
constexpr GSResModule InvalidResModule = 0;

// The string; false (and the text left empty) when the module, list or
// index does not exist.
bool RSGetIndString(GS::UniString* text, GSResID resId, Int32 index, GSResModule resModule);
