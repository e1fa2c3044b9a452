/*
 * Implements GS::UniString over a std::u16string of UTF-16 units. Constructors decode 8-bit text
 * through host::charset, ToCStr encodes it back, and the other methods edit and search the units
 * directly. Positions count UTF-16 units. Positions out of range are clamped or ignored rather
 * than thrown, and searches return MaxUIndex when nothing is found.
 */
#include "UniString.hpp"

#include "CharSet.hpp"
#include "Format.hpp"

#include <cstdarg>
#include <cstring>

namespace GS {

namespace {

std::u16string Decoded(const char* text, std::size_t length, GSCharCode code)
{
    std::u16string result;
    // Decode empties result on invalid bytes, so undecodable text becomes an empty string.
    if (text != nullptr && length > 0)
        host::charset::Decode(text, length, code, result);
    return result;
}

std::size_t U16Length(const UniChar* text)
{
    std::size_t n = 0;
    while (text[n] != 0)
        ++n;
    return n;
}

// The ideographic space U+3000 counts as blank alongside space and tab.
bool IsBlank(UniChar c) { return c == u' ' || c == u'\t' || c == u'\u3000'; }

} // namespace

UniString::UniString(const char* text, GSCharCode code)
    : m_text(text != nullptr ? Decoded(text, std::strlen(text), code) : std::u16string())
{
}

UniString::UniString(const char* text, USize byteCount, GSCharCode code) : m_text(Decoded(text, byteCount, code)) {}

UniString::UniString(const std::string& text, GSCharCode code) : m_text(Decoded(text.data(), text.size(), code)) {}

UniString::UniString(const UniChar* text)
{
    if (text != nullptr)
        m_text.assign(text, U16Length(text));
}

UniString::UniString(const UniChar* text, USize length)
{
    if (text != nullptr)
        m_text.assign(text, length);
}

UniString& UniString::operator=(const char* text)
{
    *this = UniString(text, CC_Default);
    return *this;
}

UniString::CStr UniString::ToCStr(GSCharCode code) const
{
    std::string bytes;
    // Invalid UTF-16 or an unknown code gives an empty CStr. Characters the set cannot show arrive
    // as "?".
    if (!host::charset::Encode(m_text.data(), m_text.size(), code, bytes))
        bytes.clear();
    // Text that holds a NUL ends there, as every 8-bit reader sees it.
    if (auto nul = bytes.find('\0'); nul != std::string::npos)
        bytes.resize(nul);
    return CStr(std::move(bytes));
}

void UniString::Insert(UIndex pos, const UniString& s)
{
    // A position past the end appends.
    if (pos > m_text.size())
        pos = static_cast<UIndex>(m_text.size());
    m_text.insert(pos, s.m_text);
}

void UniString::Delete(UIndex pos, USize count)
{
    // A count reaching past the end erases to the end. A pos at or past the end does nothing.
    if (pos < m_text.size())
        m_text.erase(pos, count);
}

UniString UniString::GetSubstring(UIndex pos, USize count) const
{
    if (pos >= m_text.size())
        return UniString();
    return UniString(m_text.substr(pos, count));
}

UIndex UniString::FindFirst(UniChar c, UIndex from) const
{
    auto i = m_text.find(c, from);
    return i == std::u16string::npos ? MaxUIndex : static_cast<UIndex>(i);
}

UIndex UniString::FindFirst(const UniString& s, UIndex from) const
{
    auto i = m_text.find(s.m_text, from);
    return i == std::u16string::npos ? MaxUIndex : static_cast<UIndex>(i);
}

UIndex UniString::FindLast(UniChar c) const
{
    auto i = m_text.rfind(c);
    return i == std::u16string::npos ? MaxUIndex : static_cast<UIndex>(i);
}

bool UniString::BeginsWith(const UniString& s) const { return m_text.starts_with(s.m_text); }

bool UniString::EndsWith(const UniString& s) const { return m_text.ends_with(s.m_text); }

USize UniString::ReplaceAll(const UniString& from, const UniString& to)
{
    if (from.IsEmpty())
        return 0;
    USize count = 0;
    std::size_t pos = 0;
    while ((pos = m_text.find(from.m_text, pos)) != std::u16string::npos) {
        // Skipping past the inserted text stops it from being searched again. Example: replacing
        // "a" with "aa" in "aa" gives "aaaa" and a count of 2.
        m_text.replace(pos, from.m_text.size(), to.m_text);
        pos += to.m_text.size();
        ++count;
    }
    return count;
}

void UniString::Trim()
{
    std::size_t b = 0;
    while (b < m_text.size() && IsBlank(m_text[b]))
        ++b;
    std::size_t e = m_text.size();
    // The e > b bound makes an all-blank string end up empty.
    while (e > b && IsBlank(m_text[e - 1]))
        --e;
    m_text = m_text.substr(b, e - b);
}

UniString UniString::Printf(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string bytes = host::VFormat(format, args);
    va_end(args);
    // The formatted bytes are read as UTF-8.
    return UniString(bytes, CC_UTF8);
}

} // namespace GS
