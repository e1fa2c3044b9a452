/*
 * Implements GS::Guid's generation and text form, and the conversions between GS::Guid and
 * API_Guid. Generation takes the next counter GUID from the current host, so it fails with
 * ErrNoHost when there is none. The text form is the 16 bytes as uppercase hex in groups of
 * 8-4-4-4-12. Parsing accepts either case and optional surrounding braces. API_Guid splits the
 * same 16 bytes big-endian into its fields, so the two conversions undo each other exactly.
 */
#include "GSGuid.hpp"
#include "APIGuid.h"

#include "../Host.hpp"

#include <cstdio>
#include <cstring>
#include <tuple>

namespace GS {

const Guid NULLGuid;

namespace {

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

GSErrCode Guid::Generate()
{
    host::Host* h = host::Host::current();
    if (h == nullptr)
        return ErrNoHost;
    *this = h->nextGuid();
    return NoError;
}

bool Guid::IsNull() const { return *this == NULLGuid; }

GSErrCode Guid::ConvertToString(char* text) const
{
    if (text == nullptr)
        return ErrParam;
    static const char digits[] = "0123456789ABCDEF";
    char* out = text;
    for (int i = 0; i < 16; ++i) {
        // A dash goes before bytes 4, 6, 8 and 10. text needs room for the whole form and its
        // terminator, as the TextLength + 1 buffer in ToUniString gives.
        if (i == 4 || i == 6 || i == 8 || i == 10)
            *out++ = '-';
        *out++ = digits[m_bytes[static_cast<std::size_t>(i)] >> 4];
        *out++ = digits[m_bytes[static_cast<std::size_t>(i)] & 0xF];
    }
    *out = '\0';
    return NoError;
}

UniString Guid::ToUniString() const
{
    char text[TextLength + 1];
    ConvertToString(text);
    return UniString(text, CC_UTF8);
}

GSErrCode Guid::ConvertFromString(const char* text)
{
    if (text == nullptr)
        return ErrParam;
    std::size_t length = std::strlen(text);
    // The braced form is exactly two characters longer, starting with '{' and ending with '}'.
    // Both braces are stripped before the usual check.
    if (length == TextLength + 2 && text[0] == '{' && text[length - 1] == '}') {
        ++text;
        length -= 2;
    }
    if (length != TextLength)
        return Error;
    std::array<UInt8, 16> bytes{};
    std::size_t b = 0;
    for (std::size_t i = 0; i < TextLength;) {
        // The dashes must sit at positions 8, 13, 18 and 23. Every other pair of characters is one
        // byte. Example: "a7" gives 0xA7.
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (text[i] != '-')
                return Error;
            ++i;
            continue;
        }
        int hi = HexValue(text[i]);
        int lo = HexValue(text[i + 1]);
        if (hi < 0 || lo < 0)
            return Error;
        bytes[b++] = static_cast<UInt8>(hi << 4 | lo);
        i += 2;
    }
    // Bytes are stored only after the whole text has parsed, so a failed parse leaves the GUID
    // unchanged.
    m_bytes = bytes;
    return NoError;
}

GSErrCode Guid::ConvertFromString(const UniString& text)
{
    // Converts to UTF-8 first. Any non-ASCII character then fails the length or hex-digit check.
    return ConvertFromString(text.ToCStr(CC_UTF8).Get());
}

} // namespace GS

API_Guid GSGuid2APIGuid(const GS::Guid& guid)
{
    const auto& b = guid.GetBytes();
    API_Guid g{};
    // b[0] is the most significant byte. Example: bytes 12 34 56 78 give time_low 0x12345678.
    g.time_low = static_cast<UInt32>(b[0]) << 24 | static_cast<UInt32>(b[1]) << 16 | static_cast<UInt32>(b[2]) << 8 | b[3];
    g.time_mid = static_cast<UInt16>(b[4] << 8 | b[5]);
    g.time_hi_and_version = static_cast<UInt16>(b[6] << 8 | b[7]);
    g.clock_seq_hi_and_reserved = b[8];
    g.clock_seq_low = b[9];
    for (int i = 0; i < 6; ++i)
        g.node[i] = b[static_cast<std::size_t>(10 + i)];
    return g;
}

GS::Guid APIGuid2GSGuid(const API_Guid& g)
{
    std::array<UInt8, 16> b{};
    b[0] = static_cast<UInt8>(g.time_low >> 24);
    b[1] = static_cast<UInt8>(g.time_low >> 16);
    b[2] = static_cast<UInt8>(g.time_low >> 8);
    b[3] = static_cast<UInt8>(g.time_low);
    b[4] = static_cast<UInt8>(g.time_mid >> 8);
    b[5] = static_cast<UInt8>(g.time_mid);
    b[6] = static_cast<UInt8>(g.time_hi_and_version >> 8);
    b[7] = static_cast<UInt8>(g.time_hi_and_version);
    b[8] = g.clock_seq_hi_and_reserved;
    b[9] = g.clock_seq_low;
    for (int i = 0; i < 6; ++i)
        b[static_cast<std::size_t>(10 + i)] = g.node[i];
    return GS::Guid(b);
}

GS::UniString APIGuidToString(const API_Guid& guid) { return APIGuid2GSGuid(guid).ToUniString(); }

API_Guid APIGuidFromString(const char* text)
{
    GS::Guid g;
    // Unparsable text gives APINULLGuid instead of an error code.
    if (g.ConvertFromString(text) != NoError)
        return APINULLGuid;
    return GSGuid2APIGuid(g);
}

// The order of the text form, field by field: maps of elements compare
// GUIDs on every look-up, so no conversion here.
bool operator<(const API_Guid& a, const API_Guid& b)
{
    const auto head = [](const API_Guid& g) {
        return std::tuple(g.time_low, g.time_mid, g.time_hi_and_version, g.clock_seq_hi_and_reserved,
                          g.clock_seq_low);
    };
    if (head(a) != head(b))
        return head(a) < head(b);
    // memcmp on unsigned bytes orders node the same way its hex text sorts.
    return std::memcmp(a.node, b.node, sizeof a.node) < 0;
}
