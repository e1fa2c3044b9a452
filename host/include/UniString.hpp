#pragma once
// The host's text: UTF-16 code units inside, converted from and to 8-bit
// text with a character code (GSCharCode).

#include "GSTypes.hpp"

#include <string>
#include <string_view>

namespace GS {

using UniChar = char16_t;

class UniString {
public:
    // The 8-bit form of a text, kept alive for the full expression.
    class CStr {
    public:
        explicit CStr(std::string bytes) : m_bytes(std::move(bytes)) {}
        const char* Get() const { return m_bytes.c_str(); }
        operator const char*() const { return m_bytes.c_str(); }
        // Byte count without the terminating NUL.
        USize GetLength() const { return static_cast<USize>(m_bytes.size()); }

    private:
        std::string m_bytes;
    };

    UniString() = default;
    // 8-bit text in the given character set; bytes that are not valid text
    // of that set give the empty text.
    UniString(const char* text, GSCharCode code = CC_Default);
    UniString(const char* text, USize byteCount, GSCharCode code);
    UniString(const std::string& text, GSCharCode code = CC_Default);
    // UTF-16 up to its NUL; null gives the empty text.
    UniString(const UniChar* text);
    UniString(const UniChar* text, USize length);
    UniString(std::u16string text) : m_text(std::move(text)) {}

    UniString& operator=(const char* text);   // character code 0

    // The text in the given 8-bit set; characters the set cannot show
    // become "?"; a text that is not valid UTF-16 gives the empty result.
    CStr ToCStr(GSCharCode code = CC_Default) const;
    // The UTF-16 text with its NUL, valid until the text changes.
    const UniChar* ToUStr() const { return m_text.c_str(); }
    const std::u16string& ToU16String() const { return m_text; }

    USize GetLength() const { return static_cast<USize>(m_text.size()); }
    bool IsEmpty() const { return m_text.empty(); }
    void Clear() { m_text.clear(); }
    void SetLength(USize length) { m_text.resize(length, u' '); }

    UniChar operator[](UIndex i) const { return m_text[i]; }
    UniChar& operator[](UIndex i) { return m_text[i]; }
    UniChar GetLast() const { return m_text.empty() ? 0 : m_text.back(); }

    UniString& Append(const UniString& s) { m_text += s.m_text; return *this; }
    UniString& Append(UniChar c) { m_text += c; return *this; }
    UniString& operator+=(const UniString& s) { return Append(s); }
    UniString& operator+=(UniChar c) { return Append(c); }
    friend UniString operator+(UniString a, const UniString& b) { return a.Append(b); }

    void Insert(UIndex pos, const UniString& s);
    void Delete(UIndex pos, USize count = 1);
    void DeleteLast() { if (!m_text.empty()) m_text.pop_back(); }
    UniString GetSubstring(UIndex pos, USize count) const;
    // Index of the first occurrence, MaxUIndex when absent.
    UIndex FindFirst(UniChar c, UIndex from = 0) const;
    UIndex FindFirst(const UniString& s, UIndex from = 0) const;
    UIndex FindLast(UniChar c) const;
    bool Contains(const UniString& s) const { return FindFirst(s) != MaxUIndex; }
    bool Contains(UniChar c) const { return FindFirst(c) != MaxUIndex; }
    bool BeginsWith(const UniString& s) const;
    bool EndsWith(const UniString& s) const;
    // Replaces every occurrence; returns the count.
    USize ReplaceAll(const UniString& from, const UniString& to);
    // Drops blanks (space, tab, ideographic space) at both ends.
    void Trim();

    bool IsEqual(const UniString& s) const { return m_text == s.m_text; }

    // printf formatting; the format and %s arguments are UTF-8.
    static UniString Printf(const char* format, ...)
#if defined(__GNUC__)
        __attribute__((format(printf, 1, 2)))
#endif
        ;

    // Ordering by UTF-16 code units.
    friend bool operator==(const UniString& a, const UniString& b) { return a.m_text == b.m_text; }
    friend auto operator<=>(const UniString& a, const UniString& b) { return a.m_text <=> b.m_text; }

private:
    std::u16string m_text;
};

} // namespace GS

template <>
struct std::hash<GS::UniString> {
    std::size_t operator()(const GS::UniString& s) const noexcept
    {
        return std::hash<std::u16string>{}(s.ToU16String());
    }
};
