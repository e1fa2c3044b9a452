#pragma once
// The add-on's own file, its resource module and its localised strings.

#include "GSResources.hpp"
#include "InputOutput.hpp"
#include "UniString.hpp"

// Buffer sizes of the string readers: a string is cut to fit, never
// splitting a character.
constexpr Int32 API_LocStrBufferSize = 256;    // bytes, NUL included
constexpr Int32 API_LocUStrBufferSize = 256;   // UTF-16 units, NUL included

// The location of the add-on's file; its folder holds the add-on's own
// files (settings, default patterns).
GSErrCode ACAPI_GetOwnLocation(IO::Location* ownFileLocation);
// InvalidResModule when no host runs.
GSResModule ACAPI_GetOwnResModule();

// A string of a string list in the host's default 8-bit set (code 0) into
// a buffer of API_LocStrBufferSize bytes; false when it does not exist (the
// buffer is then empty).
bool ACAPI_Resource_GetLocStr(char* str, GSResID resId, Int32 index, GSResModule resModule = ACAPI_GetOwnResModule());
// The same in UTF-16 into API_LocUStrBufferSize units.
bool ACAPI_Resource_GetLocUStr(GS::UniChar* str, GSResID resId, Int32 index,
                               GSResModule resModule = ACAPI_GetOwnResModule());
