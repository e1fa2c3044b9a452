#pragma once
// CGSUtil: static helpers of the platform layer over the host's interface.
// It holds no state. Members are grouped by what they serve; add a new
// group with its own heading.

#include "ACAPinc.h"

#include <string>

class CGSUtil {
public:
    CGSUtil() = delete;

    // --- Resource strings ----------------------------------------------
    // The string of the add-on's string list; empty when it cannot be read.
    static GS::UniString GetStringFromResourceU(short resId, short index);

    // --- Text conversion -----------------------------------------------
    // The text in Shift-JIS (CP932) or UTF-8; empty when nothing converts.
    static std::string Unicode2Sjis(GS::UniString text);
    static std::string Unicode2Utf8(GS::UniString text);
    // Texts written out pass through here; they are left unchanged.
    static void CheckDontUseCode2(std::string& text);
    static void CheckDontUseCode2(GS::UniString& text);
};

// Whether the user holds the modifier key: never, on this host.
bool IsControlShifted();
