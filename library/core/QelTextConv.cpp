#include "library/core/QelTextConv.hpp"

#include "GSCharacters.hpp"
#include "GSMemory.hpp"

namespace {

// Measure, then convert into a buffer of that size; empty when the size is
// not positive or memory cannot be had.
std::string Converted(const GS::UniString& text, GSCharCode code)
{
    CHUnicode2ANSICache cache = nullptr;
    Int32 size = CHUnicode2ANSI(text.ToUStr(), -1, code, nullptr, 0, &cache);
    if (size <= 0) {
        CHFreeUnicode2ANSICache(&cache);
        return {};
    }
    GSPtr buffer = BMAllocatePtr(size, ALLOCATE_CLEAR, 0);
    if (buffer == nullptr) {
        CHFreeUnicode2ANSICache(&cache);
        return {};
    }
    CHUnicode2ANSI(text.ToUStr(), -1, code, buffer, size, &cache);
    CHFreeUnicode2ANSICache(&cache);
    std::string result(buffer);
    BMKillPtr(&buffer);
    return result;
}

} // namespace

std::string Unicode2Sjis(const GS::UniString& text) { return Converted(text, CC_Japanese); }

std::string Unicode2Utf8(const GS::UniString& text) { return Converted(text, CC_UTF8); }

std::string ToUtf8(const char* sjis) { return Unicode2Utf8(GS::UniString(sjis, CC_Japanese)); }

std::string ToSjis(const char* utf8) { return GS::UniString(utf8, CC_UTF8).ToCStr(CC_Japanese).Get(); }
