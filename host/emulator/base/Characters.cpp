/*
 * Implements the base library's CH character functions on top of host::charset: UTF-16/8-bit
 * conversion, ASCII comparison, character search and truncation that keeps multi-byte characters
 * whole. The conversions share one buffer pattern. A null dst asks for the size needed including
 * the terminator. Otherwise the result is cut to whole characters fitting dstSize - 1,
 * NUL-terminated, and the count returned includes that terminator. Each conversion also makes a
 * throwaway allocation of the result's size, so the current host's allocation-failure injection
 * can make it fail.
 */
#include "GSCharacters.hpp"

#include "CharSet.hpp"
#include "GSMemory.hpp"

#include <cstring>
#include <string>

namespace {

std::size_t U16Length(const GS::UniChar* text, Int32 len)
{
    // A negative length means the text is NUL-terminated.
    if (len >= 0)
        return static_cast<std::size_t>(len);
    std::size_t n = 0;
    while (text[n] != 0)
        ++n;
    return n;
}

// Longest prefix of at most limit bytes that ends on a character boundary.
std::size_t WholeCharsPrefix(const char* text, std::size_t length, std::size_t limit, GSCharCode code)
{
    std::size_t pos = 0;
    while (pos < length) {
        std::size_t n = host::charset::CharLength(text + pos, length - pos, code);
        // Stops before the first character that would cross the limit. Example: UTF-8 "aé" (61 C3
        // A9) with limit 2 gives 1, so é is not split.
        if (pos + n > limit)
            break;
        pos += n;
    }
    return pos;
}

// The running host's memory rules apply to the conversion buffer too.
bool ReserveScratch(std::size_t bytes)
{
    // The size is clamped to the largest 32-bit signed value before the cast.
    GSPtr p = BMAllocatePtr(static_cast<GSSize>(bytes > 0x7FFFFFFF ? 0x7FFFFFFF : bytes), 0, 0);
    if (p == nullptr)
        return false;
    BMKillPtr(&p);
    return true;
}

} // namespace

Int32 CHUnicode2ANSI(const GS::UniChar* src, Int32 srcLen, GSCharCode code, char* dst, Int32 dstSize,
                     CHUnicode2ANSICache* cache)
{
    // dst is emptied first, so every early return of 0 leaves an empty string.
    if (dst != nullptr && dstSize > 0)
        dst[0] = '\0';
    if (src == nullptr || !host::charset::IsKnownCode(code))
        return 0;
    std::size_t length = U16Length(src, srcLen);
    std::string bytes;
    bool ok;
    // The caller's cache owns a Converter. It is replaced when its set or direction differs, and
    // it stays in *cache until CHFreeUnicode2ANSICache deletes it.
    if (cache != nullptr) {
        auto* conv = static_cast<host::charset::Converter*>(*cache);
        if (conv != nullptr && (conv->GetCode() != code || conv->ToUnicode())) {
            delete conv;
            conv = nullptr;
        }
        if (conv == nullptr)
            conv = new host::charset::Converter(code, false);
        *cache = conv;
        ok = conv->Encode(src, length, bytes);
    } else {
        ok = host::charset::Encode(src, length, code, bytes);
    }
    // A refused scratch allocation returns 0, the same as a failed conversion.
    if (!ok || !ReserveScratch(bytes.size() + 1))
        return 0;
    // Anything after an embedded NUL is dropped, since the result is read as a NUL-terminated
    // string.
    if (auto nul = bytes.find('\0'); nul != std::string::npos)
        bytes.resize(nul);
    // Size query. Example: "abc" returns 4.
    if (dst == nullptr)
        return static_cast<Int32>(bytes.size() + 1);
    if (dstSize <= 0)
        return 0;
    // Example: UTF-8 "aé" with dstSize 3 copies only "a" and returns 2.
    std::size_t n = WholeCharsPrefix(bytes.data(), bytes.size(), static_cast<std::size_t>(dstSize) - 1, code);
    std::memcpy(dst, bytes.data(), n);
    dst[n] = '\0';
    return static_cast<Int32>(n + 1);
}

void CHFreeUnicode2ANSICache(CHUnicode2ANSICache* cache)
{
    if (cache == nullptr)
        return;
    delete static_cast<host::charset::Converter*>(*cache);
    *cache = nullptr;
}

Int32 CHANSI2Unicode(const char* src, Int32 srcLen, GSCharCode code, GS::UniChar* dst, Int32 dstSize)
{
    if (dst != nullptr && dstSize > 0)
        dst[0] = 0;
    if (src == nullptr || !host::charset::IsKnownCode(code))
        return 0;
    // A negative srcLen means src is NUL-terminated.
    std::size_t length = srcLen >= 0 ? static_cast<std::size_t>(srcLen) : std::strlen(src);
    std::u16string text;
    // Empty input skips Decode and produces an empty string.
    if (length > 0 && !host::charset::Decode(src, length, code, text))
        return 0;
    if (dst == nullptr)
        return static_cast<Int32>(text.size() + 1);
    if (dstSize <= 0)
        return 0;
    std::size_t n = text.size();
    // Example: 5 units into dstSize 4 keeps 3 units, or 2 if the third is a high surrogate.
    if (n > static_cast<std::size_t>(dstSize) - 1) {
        n = static_cast<std::size_t>(dstSize) - 1;
        if (n > 0 && text[n - 1] >= 0xD800 && text[n - 1] <= 0xDBFF)
            --n;   // never keep half a surrogate pair
    }
    std::memcpy(dst, text.data(), n * sizeof(GS::UniChar));
    dst[n] = 0;
    return static_cast<Int32>(n + 1);
}

Int32 CHCompareASCII(const char* a, const char* b, GSCharCaseType caseType)
{
    // Null sorts before non-null, and two nulls are equal. Example: a null and b non-null give 0 -
    // 1 = -1.
    if (a == nullptr || b == nullptr)
        return (a == nullptr ? 0 : 1) - (b == nullptr ? 0 : 1);
    for (;; ++a, ++b) {
        auto ca = static_cast<unsigned char>(*a);
        auto cb = static_cast<unsigned char>(*b);
        // Only ASCII A–Z are folded. Bytes from 0x80 upward compare by their unsigned value.
        if (caseType == CS_CaseInsensitive) {
            if (ca >= 'A' && ca <= 'Z')
                ca = static_cast<unsigned char>(ca - 'A' + 'a');
            if (cb >= 'A' && cb <= 'Z')
                cb = static_cast<unsigned char>(cb - 'A' + 'a');
        }
        if (ca != cb)
            return ca < cb ? -1 : 1;
        // Reached only when both bytes are equal, so a NUL here means both strings ended.
        if (ca == 0)
            return 0;
    }
}

const char* CHSearchCharLeft(const char* charToFind, const char* text, GSCharCode code, Int32 textLen)
{
    if (charToFind == nullptr || text == nullptr || charToFind[0] == '\0')
        return nullptr;
    std::size_t length = textLen >= 0 ? static_cast<std::size_t>(textLen) : std::strlen(text);
    // Only the first character of charToFind is searched for, and any bytes after it are ignored.
    std::size_t wanted = host::charset::CharLength(charToFind, std::strlen(charToFind), code);
    std::size_t pos = 0;
    while (pos < length) {
        // Steps by whole characters, so a CP932 trail byte that equals an ASCII byte is never
        // matched.
        std::size_t n = host::charset::CharLength(text + pos, length - pos, code);
        if (n == wanted && std::memcmp(text + pos, charToFind, n) == 0)
            return text + pos;
        pos += n;
    }
    return nullptr;
}

Int32 CHGetByteLength(const char* text, GSCharCode code)
{
    // A null or empty text counts as one byte.
    if (text == nullptr || text[0] == '\0')
        return 1;
    return static_cast<Int32>(host::charset::CharLength(text, std::strlen(text), code));
}

Int32 CHTruncate(const char* src, char* dst, Int32 bufferSize, GSCharCode code)
{
    if (dst == nullptr || bufferSize <= 0)
        return 0;
    if (src == nullptr) {
        dst[0] = '\0';
        return 0;
    }
    std::size_t length = std::strlen(src);
    // memmove allows src and dst to overlap. Unlike the conversions, the return value excludes the
    // terminator.
    std::size_t n = WholeCharsPrefix(src, length, static_cast<std::size_t>(bufferSize) - 1, code);
    std::memmove(dst, src, n);
    dst[n] = '\0';
    return static_cast<Int32>(n);
}
