#pragma once
// Conversions between UTF-16 and the host's 8-bit sets through iconv; shared
// by UniString and the CH functions.

#include "GSTypes.hpp"

#include <string>

namespace host::charset {

// An open converter; reusable for several texts.
class Converter {
public:
    Converter(GSCharCode code, bool toUnicode);
    ~Converter();
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool IsValid() const { return m_cd != nullptr; }
    GSCharCode GetCode() const { return m_code; }
    bool ToUnicode() const { return m_toUnicode; }

    // UTF-16 to 8-bit: characters the set cannot show become "?"; false for
    // text that is not valid UTF-16.
    bool Encode(const char16_t* src, std::size_t length, std::string& out);
    // 8-bit to UTF-16: false for bytes that are not valid text of the set.
    bool Decode(const char* src, std::size_t length, std::u16string& out);

private:
    GSCharCode m_code;
    bool m_toUnicode;
    void* m_cd = nullptr;
};

bool IsKnownCode(GSCharCode code);
bool Encode(const char16_t* src, std::size_t length, GSCharCode code, std::string& out);
bool Decode(const char* src, std::size_t length, GSCharCode code, std::u16string& out);

// Byte length of the character at text in the set (1 for a broken one).
std::size_t CharLength(const char* text, std::size_t available, GSCharCode code);

} // namespace host::charset
