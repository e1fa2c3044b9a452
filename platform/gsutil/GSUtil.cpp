/*
 * Resource reads and text conversion for CGSUtil, each passed straight to the host or the
 * library's converters; the CheckDontUseCode2 overloads leave text unchanged and IsControlShifted
 * always answers false.
 */
#include "platform/gsutil/GSUtil.hpp"

#include "library/core/QelTextConv.hpp"

// --- Resource strings ----------------------------------------------------

GS::UniString CGSUtil::GetStringFromResourceU(short resId, short index)
{
    GS::UniChar buffer[API_LocUStrBufferSize] = {};
    // A failed read gives an empty string instead of the zeroed buffer.
    if (!ACAPI_Resource_GetLocUStr(buffer, resId, index, ACAPI_GetOwnResModule()))
        return GS::UniString();
    return GS::UniString(buffer);
}

// --- Text conversion -----------------------------------------------------

std::string CGSUtil::Unicode2Sjis(GS::UniString text) { return ::Unicode2Sjis(text); }

std::string CGSUtil::Unicode2Utf8(GS::UniString text) { return ::Unicode2Utf8(text); }

void CGSUtil::CheckDontUseCode2(std::string& /*text*/) {}

void CGSUtil::CheckDontUseCode2(GS::UniString& /*text*/) {}

bool IsControlShifted() { return false; }
