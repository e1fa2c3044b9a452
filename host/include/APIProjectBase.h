#pragma once
// What the project side of the add-on API shares: the base types and the
// host's error codes of the add-on API.

#include "GSRoot.hpp"
#include "APIErrors.h"
#include "APIGuid.h"

// Further error codes of the add-on API.
constexpr GSErrCode APIERR_BADPOLY = static_cast<GSErrCode>(0x81060069);
constexpr GSErrCode APIERR_BADDATABASE = static_cast<GSErrCode>(0x8106006A);
constexpr GSErrCode APIERR_BADWINDOW = static_cast<GSErrCode>(0x8106006B);
constexpr GSErrCode APIERR_BADKEYCODE = static_cast<GSErrCode>(0x8106006C);
constexpr GSErrCode APIERR_BADPLATFORMSIGN = static_cast<GSErrCode>(0x8106006D);
constexpr GSErrCode APIERR_NOTSUPPORTED = static_cast<GSErrCode>(0x81060387);
constexpr GSErrCode APIERR_REFUSEDCMD = static_cast<GSErrCode>(0x81060388);
constexpr GSErrCode APIERR_NOSEL = static_cast<GSErrCode>(0x810600CE);
constexpr GSErrCode APIERR_NOTEAMWORKPROJECT = static_cast<GSErrCode>(0x810600D3);
constexpr GSErrCode APIERR_LOCKEDLAY = static_cast<GSErrCode>(0x8106012F);
constexpr GSErrCode APIERR_HIDDENLAY = static_cast<GSErrCode>(0x81060130);
constexpr GSErrCode APIERR_INVALFLOOR = static_cast<GSErrCode>(0x81060131);
constexpr GSErrCode APIERR_NOACCESSRIGHT = static_cast<GSErrCode>(0x81060133);
constexpr GSErrCode APIERR_NOLIB = static_cast<GSErrCode>(0x810600CC);
constexpr GSErrCode APIERR_SERVICEFAILED = static_cast<GSErrCode>(0x8106038B);
constexpr GSErrCode APIERR_NO3D = static_cast<GSErrCode>(0x810600C9);
constexpr GSErrCode APIERR_LINKEXIST = static_cast<GSErrCode>(0x810600DE);
constexpr GSErrCode APIERR_LINKNOTEXIST = static_cast<GSErrCode>(0x810600DF);

// Platform sign of data written on this platform.
constexpr unsigned short GS_ACTUAL_PLATFORM_SIGN = 22359;
