/*
 * Converts between UTF-16LE and the two 8-bit sets it knows (CP932 for the default and Japanese
 * codes, UTF-8) with iconv, and measures characters in those sets without iconv. A Converter owns
 * one iconv descriptor for one direction. The free Encode and Decode borrow a per-thread cached
 * Converter from Shared, so repeated short conversions skip iconv_open. Every conversion resets
 * the descriptor's shift state first. CharLength lets callers cut byte strings on character
 * boundaries.
 */
#include "CharSet.hpp"

#include <bit>
#include <cerrno>
#include <iconv.h>
#include <memory>

// The UTF-16LE bytes iconv produces are read directly as char16_t, which is only correct on a
// little-endian machine.
static_assert(std::endian::native == std::endian::little, "UTF-16 is converted as UTF-16LE");

namespace host::charset {

namespace {

const char* IconvName(GSCharCode code)
{
    // CC_Default shares the CP932 set with CC_Japanese. Any other code gives null, which
    // IsKnownCode and the Converter constructor treat as unsupported.
    switch (code) {
    case CC_Default:
    case CC_Japanese:
        return "CP932";
    case CC_UTF8:
        return "UTF-8";
    }
    return nullptr;
}

iconv_t AsIconv(void* cd) { return static_cast<iconv_t>(cd); }

bool IsHighSurrogate(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool IsLowSurrogate(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

} // namespace

bool IsKnownCode(GSCharCode code) { return IconvName(code) != nullptr; }

Converter::Converter(GSCharCode code, bool toUnicode) : m_code(code), m_toUnicode(toUnicode)
{
    const char* name = IconvName(code);
    if (name == nullptr)
        return;
    // A failed open leaves m_cd null, so IsValid is false and both Encode and Decode return false.
    iconv_t cd = toUnicode ? iconv_open("UTF-16LE", name) : iconv_open(name, "UTF-16LE");
    if (cd != reinterpret_cast<iconv_t>(-1))
        m_cd = cd;
}

Converter::~Converter()
{
    if (m_cd != nullptr)
        iconv_close(AsIconv(m_cd));
}

bool Converter::Encode(const char16_t* src, std::size_t length, std::string& out)
{
    out.clear();
    if (m_cd == nullptr || m_toUnicode)
        return false;
    // Clears any shift state left by a previous text on this descriptor.
    iconv(AsIconv(m_cd), nullptr, nullptr, nullptr, nullptr);
    std::size_t pos = 0;
    char buffer[256];
    // Converts through a 256-byte buffer. Each pass appends what was produced and recomputes pos
    // from the bytes iconv left, so E2BIG simply loops for another buffer.
    while (pos < length) {
        char* in = reinterpret_cast<char*>(const_cast<char16_t*>(src + pos));
        std::size_t inLeft = (length - pos) * sizeof(char16_t);
        char* outPtr = buffer;
        std::size_t outLeft = sizeof buffer;
        std::size_t r = iconv(AsIconv(m_cd), &in, &inLeft, &outPtr, &outLeft);
        int err = errno;
        out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
        // Example: with length 10, if iconv stops with 6 input bytes left, pos becomes 10 - 3 = 7.
        pos = length - inLeft / sizeof(char16_t);
        if (r != static_cast<std::size_t>(-1))
            continue;
        if (err == E2BIG)
            continue;
        if (err != EILSEQ)
            return false;   // EINVAL: a high surrogate at the very end
        // A character the set cannot show, or broken UTF-16 at pos.
        char16_t u = src[pos];
        // A lone low surrogate is not valid UTF-16, so the whole text fails. A full surrogate pair
        // the set cannot show is skipped as two units and becomes a single "?".
        if (IsLowSurrogate(u))
            return false;
        if (IsHighSurrogate(u)) {
            if (pos + 1 >= length || !IsLowSurrogate(src[pos + 1]))
                return false;
            pos += 2;
        } else {
            pos += 1;
        }
        out += '?';
        // Resumes after the skipped character from the initial shift state.
        iconv(AsIconv(m_cd), nullptr, nullptr, nullptr, nullptr);
    }
    // Flush a shift state, if the set has one.
    char* outPtr = buffer;
    std::size_t outLeft = sizeof buffer;
    iconv(AsIconv(m_cd), nullptr, nullptr, &outPtr, &outLeft);
    out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
    return true;
}

bool Converter::Decode(const char* src, std::size_t length, std::u16string& out)
{
    out.clear();
    if (m_cd == nullptr || !m_toUnicode)
        return false;
    iconv(AsIconv(m_cd), nullptr, nullptr, nullptr, nullptr);
    char* in = const_cast<char*>(src);
    std::size_t inLeft = length;
    char16_t buffer[256];
    // Unlike Encode, Decode has no replacement. Invalid or incomplete bytes clear the output and
    // fail the whole text.
    while (inLeft > 0) {
        char* outPtr = reinterpret_cast<char*>(buffer);
        std::size_t outLeft = sizeof buffer;
        std::size_t r = iconv(AsIconv(m_cd), &in, &inLeft, &outPtr, &outLeft);
        int err = errno;
        // Bytes produced divided by two give the count of UTF-16 units.
        out.append(buffer, static_cast<std::size_t>(outPtr - reinterpret_cast<char*>(buffer)) / sizeof(char16_t));
        if (r == static_cast<std::size_t>(-1) && err != E2BIG) {
            out.clear();
            return false;
        }
    }
    return true;
}

namespace {

// Opening a converter costs far more than a short text's conversion: each
// thread keeps one per set and direction. Encode and Decode reset its shift
// state before every text, so no call sees what the last one left.
Converter* Shared(GSCharCode code, bool toUnicode)
{
    const char* name = IconvName(code);
    if (name == nullptr)
        return nullptr;
    // Slot 0 serves both CP932 codes, since they open the same set. Slot 1 serves UTF-8.
    const int set = code == CC_UTF8 ? 1 : 0;
    // Each thread has its own converters, so no locking is needed. They are destroyed when the
    // thread exits.
    thread_local std::unique_ptr<Converter> open[2][2];
    std::unique_ptr<Converter>& slot = open[set][toUnicode ? 1 : 0];
    if (slot == nullptr)
        slot = std::make_unique<Converter>(code, toUnicode);
    // A converter that failed to open is dropped rather than cached, so the next call tries
    // iconv_open again.
    if (!slot->IsValid()) {
        slot.reset();
        return nullptr;
    }
    return slot.get();
}

} // namespace

bool Encode(const char16_t* src, std::size_t length, GSCharCode code, std::string& out)
{
    Converter* c = Shared(code, false);
    if (c == nullptr) {
        out.clear();
        return false;
    }
    return c->Encode(src, length, out);
}

bool Decode(const char* src, std::size_t length, GSCharCode code, std::u16string& out)
{
    Converter* c = Shared(code, true);
    if (c == nullptr) {
        out.clear();
        return false;
    }
    return c->Decode(src, length, out);
}

// In UTF-8, lead bytes C2–DF give 2, E0–EF give 3 and F0–F4 give 4. Every other byte counts as 1,
// and so does a sequence cut short by available or with a byte that is not 10xxxxxx. Example: E3
// 81 82 gives 3, but E3 41 gives 1.
std::size_t CharLength(const char* text, std::size_t available, GSCharCode code)
{
    if (available == 0)
        return 0;
    auto b = static_cast<unsigned char>(text[0]);
    std::size_t n = 1;
    if (code == CC_UTF8) {
        if (b >= 0xF0 && b <= 0xF4)
            n = 4;
        else if (b >= 0xE0)
            n = b <= 0xEF ? 3 : 1;
        else if (b >= 0xC2)
            n = 2;
        if (n > available)
            return 1;
        for (std::size_t i = 1; i < n; ++i)
            if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80)
                return 1;
        return n;
    }
    // CP932: lead bytes 0x81-0x9F and 0xE0-0xFC, trail bytes 0x40-0xFC but 0x7F.
    if ((b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC)) {
        // A lead byte that is the last available byte counts as one byte.
        if (available < 2)
            return 1;
        auto t = static_cast<unsigned char>(text[1]);
        if (t >= 0x40 && t <= 0xFC && t != 0x7F)
            return 2;
    }
    // A single-byte character, or a lead byte followed by an invalid trail byte, counts as 1.
    return n;
}

} // namespace host::charset
