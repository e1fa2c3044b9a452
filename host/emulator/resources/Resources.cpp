/*
 * Serves the add-on's localised strings from text files in the running host's resource folder.
 * ReadListString finds the requested line and unescapes it, RSGetIndString turns it from UTF-8
 * into a UniString, and the two ACAPI readers copy that into caller buffers, cutting it to size.
 * Only the host's own resource module is served; anything else reads as a missing string.
 */
#include "ACAPI_Resources.h"
#include "APIErrors.h"
#include "GSCharacters.hpp"
#include "GSResources.hpp"

#include "../Host.hpp"

#include <fstream>
#include <string>

namespace {

// A string list is resources/strings/<id>.txt, UTF-8, string n on line n;
// "\n", "\t" and "\\" stand for a line feed, a tab and a backslash.
std::string Unescaped(const std::string& line)
{
    std::string out;
    for (std::size_t i = 0; i < line.size(); ++i) {
        // A backslash followed by anything else, or ending the line, is kept as written: "a\tb"
        // becomes a, tab, b, while "a\x" stays four characters.
        if (line[i] == '\\' && i + 1 < line.size()) {
            char next = line[i + 1];
            if (next == 'n' || next == 't' || next == '\\') {
                out += next == 'n' ? '\n' : next == 't' ? '\t' : '\\';
                ++i;
                continue;
            }
        }
        out += line[i];
    }
    return out;
}

bool ReadListString(GSResID resId, Int32 index, GSResModule resModule, std::string* utf8)
{
    host::Host* h = host::Host::current();
    // Strings are numbered from 1; without a running host, for another module or for index 0 the
    // string does not exist.
    if (h == nullptr || resModule != host::Host::OwnResModule || index < 1)
        return false;
    std::ifstream in(h->resourceFolder() / "strings" / (std::to_string(resId) + ".txt"), std::ios::binary);
    if (!in)
        return false;
    std::string line;
    // A file with fewer lines than the index gives false.
    for (Int32 n = 1; std::getline(in, line); ++n) {
        if (n == index) {
            // A carriage return left by CRLF line ends is dropped.
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            *utf8 = Unescaped(line);
            return true;
        }
    }
    return false;
}

} // namespace

bool RSGetIndString(GS::UniString* text, GSResID resId, Int32 index, GSResModule resModule)
{
    if (text == nullptr)
        return false;
    // Cleared first, so a failed read leaves an empty string.
    text->Clear();
    std::string utf8;
    if (!ReadListString(resId, index, resModule, &utf8))
        return false;
    *text = GS::UniString(utf8, CC_UTF8);
    return true;
}

GSErrCode ACAPI_GetOwnLocation(IO::Location* ownFileLocation)
{
    if (ownFileLocation == nullptr)
        return APIERR_BADPARS;
    host::Host* h = host::Host::current();
    if (h == nullptr)
        return APIERR_GENERAL;
    *ownFileLocation = IO::Location(h->ownLocation().string().c_str());
    return NoError;
}

GSResModule ACAPI_GetOwnResModule()
{
    return host::Host::current() != nullptr ? host::Host::OwnResModule : InvalidResModule;
}

bool ACAPI_Resource_GetLocStr(char* str, GSResID resId, Int32 index, GSResModule resModule)
{
    if (str == nullptr)
        return false;
    str[0] = '\0';
    GS::UniString text;
    if (!RSGetIndString(&text, resId, index, resModule))
        return false;
    // Converted into the default 8-bit set and cut to API_LocStrBufferSize bytes, NUL included.
    CHTruncate(text.ToCStr(CC_Default).Get(), str, API_LocStrBufferSize, CC_Default);
    return true;
}

bool ACAPI_Resource_GetLocUStr(GS::UniChar* str, GSResID resId, Int32 index, GSResModule resModule)
{
    if (str == nullptr)
        return false;
    str[0] = 0;
    GS::UniString text;
    if (!RSGetIndString(&text, resId, index, resModule))
        return false;
    // A 300-unit string keeps 255 units, or 254 when the 255th is a high surrogate, and str[n]
    // then gets the NUL.
    USize n = text.GetLength();
    if (n > static_cast<USize>(API_LocUStrBufferSize - 1)) {
        n = API_LocUStrBufferSize - 1;
        if (text[n - 1] >= 0xD800 && text[n - 1] <= 0xDBFF)
            --n;   // never keep half a surrogate pair
    }
    for (USize i = 0; i < n; ++i)
        str[i] = text[i];
    str[n] = 0;
    return true;
}
