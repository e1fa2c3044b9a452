#pragma once
// Character-set conversion and 8-bit character helpers of the host's base
// library. Code 0 (CC_Default) and 32 are Shift-JIS (CP932), 99 is UTF-8.

#include "GSTypes.hpp"
#include "UniString.hpp"

// A conversion cache: starts as null, is filled by CHUnicode2ANSI and freed
// by CHFreeUnicode2ANSICache.
using CHUnicode2ANSICache = void*;

// Converts UTF-16 (srcLen code units, or up to the NUL when srcLen < 0) to
// the 8-bit set. With a null destination it measures: the result is the
// byte count the text needs with its terminating NUL. Otherwise it writes at
// most dstSize bytes, NUL included, never splitting a character, and
// returns the bytes written with the NUL. Characters the set cannot show
// become "?"; text that is not valid UTF-16, an unknown code or a failed
// allocation give 0 (and an empty destination).
Int32 CHUnicode2ANSI(const GS::UniChar* src, Int32 srcLen, GSCharCode code,
                     char* dst, Int32 dstSize, CHUnicode2ANSICache* cache = nullptr);
void CHFreeUnicode2ANSICache(CHUnicode2ANSICache* cache);

// The reverse: 8-bit text (srcLen bytes, or up to the NUL when srcLen < 0)
// to UTF-16, measured or written with the same rules, counted in code units.
// Bytes that are not valid text of the set give 0.
Int32 CHANSI2Unicode(const char* src, Int32 srcLen, GSCharCode code,
                     GS::UniChar* dst, Int32 dstSize);

// Compares two NUL-terminated texts byte by byte, ASCII letters folded with
// CS_CaseInsensitive: 0 when equal, negative or positive otherwise.
Int32 CHCompareASCII(const char* a, const char* b, GSCharCaseType caseType = CS_CaseSensitive);

// The first occurrence, from the left, of the character at charToFind (one
// whole character of the set) in the first textLen bytes of text (up to the
// NUL when textLen < 0); never matches inside a double-byte character.
// Null when absent.
const char* CHSearchCharLeft(const char* charToFind, const char* text,
                             GSCharCode code = CC_Default, Int32 textLen = -1);

// The byte length of the character starting at text (1 for a NUL or a
// broken sequence).
Int32 CHGetByteLength(const char* text, GSCharCode code = CC_Default);

// Copies src into dst (bufferSize bytes, NUL included), cut so that no
// character is split; returns the bytes copied without the NUL.
Int32 CHTruncate(const char* src, char* dst, Int32 bufferSize, GSCharCode code = CC_Default);
