/*
 * Gives names to the non-zero results that the host's calls return as GSErrCode, so callers
 * compare a result with a named constant; every code shown here shares the high half 0x8106.
 */
#pragma once
// Error codes of the host's add-on interface (0 is success).

#include "GSTypes.hpp"

constexpr GSErrCode APIERR_GENERAL = static_cast<GSErrCode>(0x81060001);
constexpr GSErrCode APIERR_MEMFULL = static_cast<GSErrCode>(0x81060002);
// The interactive input calls end with this code when the user cancels.
constexpr GSErrCode APIERR_CANCEL = static_cast<GSErrCode>(0x81060003);
constexpr GSErrCode APIERR_BADID = static_cast<GSErrCode>(0x81060065);
constexpr GSErrCode APIERR_BADINDEX = static_cast<GSErrCode>(0x81060066);
constexpr GSErrCode APIERR_BADNAME = static_cast<GSErrCode>(0x81060067);
constexpr GSErrCode APIERR_BADPARS = static_cast<GSErrCode>(0x81060068);
constexpr GSErrCode APIERR_NOUSERDATA = static_cast<GSErrCode>(0x810600DC);
constexpr GSErrCode APIERR_ATTREXIST = static_cast<GSErrCode>(0x8106012D);
constexpr GSErrCode APIERR_DELETED = static_cast<GSErrCode>(0x8106012E);
constexpr GSErrCode APIERR_NOTMINE = static_cast<GSErrCode>(0x81060132);
constexpr GSErrCode APIERR_NOMODULEDATA = static_cast<GSErrCode>(0x81060195);
