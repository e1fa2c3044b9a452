// First byte: the character code (0, 32 or 99) and the cut size; the rest
// is 8-bit text, UTF-16 and a profile file at once.
#include "FuzzScratch.hpp"
#include "library/core/QelProfile.hpp"

#include "GSCharacters.hpp"
#include "UniString.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const GSCharCode codes[] = {CC_Default, CC_Japanese, CC_UTF8};
    GSCharCode code = codes[data[0] % 3];
    // The same byte also gives the cut size, from 0 to 85: for a first byte of 100, 100 % 3 = 1
    // picks CC_Japanese and the cut is 33.
    auto cut = static_cast<Int32>(data[0] / 3);
    std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);

    GS::UniString text(bytes, code);
    for (GSCharCode out : codes)
        (void)text.ToCStr(out);

    // The buffer holds cut bytes plus one for the terminator.
    std::vector<char> buffer(static_cast<std::size_t>(cut) + 1);
    CHTruncate(bytes.c_str(), buffer.data(), cut, code);
    if (!bytes.empty())
        (void)CHSearchCharLeft(bytes.c_str() + bytes.size() / 2, bytes.c_str(), code);

    // An odd last byte is dropped: 7 bytes of text give 3 UTF-16 units.
    std::u16string units((size - 1) / 2, u'\0');
    std::memcpy(units.data(), data + 1, units.size() * 2);
    // The first call, with no output buffer, returns the size needed; the second writes at most
    // the smaller of cut and that size.
    Int32 need = CHUnicode2ANSI(units.c_str(), static_cast<Int32>(units.size()), code, nullptr, 0);
    if (need > 0) {
        std::vector<char> converted(static_cast<std::size_t>(need));
        CHUnicode2ANSI(units.c_str(), static_cast<Int32>(units.size()), code, converted.data(), cut > need ? need : cut);
    }

    const std::string path = FuzzScratchPath("profile");
    if (FuzzWriteFile(path, data + 1, size - 1)) {
        char value[16];
        GetPrivateProfileString("S", "k", "", value, sizeof value, path.c_str());
        (void)GetPrivateProfileInt("s", "K", 0, path.c_str());
    }
    // The profile file is removed even when writing it failed.
    std::remove(path.c_str());
    return 0;
}
