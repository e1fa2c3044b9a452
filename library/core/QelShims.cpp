/*
 * Gives this host's versions of functions that callers know by another platform's names. The
 * add-on's folder comes from the host's own-location call, MulDiv widens to 64 bits, and the
 * memory calls forward to the host's block-memory routines. CharNext and IsDBCSLeadByte treat
 * every byte as a whole character. Some functions return a fixed result and do nothing else.
 */
#include "library/core/QelShims.hpp"

#include "ACAPI_Resources.h"
#include "GSCharacters.hpp"
#include "GSMemory.hpp"

#include <cmath>
#include <cstdio>

std::string GetExecFolder()
{
    // The host gives the add-on file itself; dropping its last name leaves the folder.
    IO::Location location;
    if (ACAPI_GetOwnLocation(&location) != NoError || location.DeleteLastLocalName() != NoError)
        return {};
    GS::UniString path;
    if (location.ToPath(&path) != NoError)
        return {};
    // UTF-8: the folder is joined with file names and opened as a POSIX path.
    std::string folder = path.ToCStr(CC_UTF8).Get();
    // The trailing slash lets callers append a file name directly; an empty path becomes "/".
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    return folder;
}

std::string GetQelIniFileFolder() { return GetExecFolder(); }

double _hypot(double a, double b) { return std::sqrt(a * a + b * b); }

std::int32_t MulDiv(std::int32_t a, std::int32_t b, std::int32_t c)
{
    if (c == 0)
        return -1;
    // Example: a = 100000, b = 3, c = 7 gives the product 300000, and 300000 / 7 = 42857 with the
    // remainder dropped.
    auto product = static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::int64_t>(a) * b));
    // In 64 bits, so that INT32_MIN / -1 wraps instead of overflowing.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::int64_t>(product) / c));
}

void CopyMemory(void* destination, const void* source, std::uint32_t count)
{
    BNCopyMemory(destination, source, static_cast<GSSize>(count));
}

void MoveMemory(void* destination, const void* source, std::uint32_t count)
{
    BNMoveMemory(destination, source, static_cast<GSSize>(count));
}

void ZeroMemory(void* destination, std::uint32_t count) { BNZeroMemory(destination, static_cast<std::int32_t>(count)); }

void BNZeroMemory(void* destination, std::int32_t count) { BNFillMemory(destination, count, 0); }

// BMKillPtr receives the address of this function's own copy, so the caller's variable still holds
// the old address and must not be used after the call.
void BMpFree(char* pointer) { BMKillPtr(&pointer); }

bool IsDBCSLeadByte(unsigned char /*byte*/) { return false; }

// Advances one byte, consistent with IsDBCSLeadByte, which never reports a lead byte.
char* CharNext(char* text) { return text + 1; }

const char* CharNext(const char* text) { return text + 1; }

const char* StrChr(const char* text, unsigned short character)
{
    if (text == nullptr)
        return nullptr;
    // Only the low byte is searched for, passed to the host search as a one-character string.
    const char wanted[2] = {static_cast<char>(character & 0xFF), '\0'};
    return CHSearchCharLeft(wanted, text, CC_Default, -1);
}

char* StrChr(char* text, unsigned short character)
{
    // Shares the const version; the result points into the caller's writable text.
    return const_cast<char*>(StrChr(static_cast<const char*>(text), character));
}

char* itoa(int value, char* buffer, int /*radix*/)
{
    // Room for any int with its sign and NUL.
    std::snprintf(buffer, 12, "%d", value);
    return buffer;
}

// Shows nothing and returns 0, whatever the flags.
int MessageBox(std::int32_t /*window*/, const char* /*text*/, const char* /*caption*/, std::uint32_t /*flags*/)
{
    return 0;
}

// Reports every point as outside.
bool PtInRect(const RECT* /*rectangle*/, POINT /*point*/) { return false; }

// Stores nothing and returns 0.
int WritePrivateProfileString(const char* /*section*/, const char* /*key*/, const char* /*value*/,
                              const char* /*file*/)
{
    return 0;
}
