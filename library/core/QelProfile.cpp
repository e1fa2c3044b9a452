/*
 * Reads key=value settings from bracketed sections of a text file. GetProfileString opens the
 * file, looks for the section header line ignoring case, then checks key lines until the next
 * header. The first key that matches, ignoring case, wins. GetPrivateProfileString and
 * GetPrivateProfileInt wrap it with a default, a truncating copy and a clamped number. The file is
 * opened anew on every call and closed on every return path by the unique_ptr.
 */
#include "library/core/QelProfile.hpp"

#include "library/core/QelAssert.hpp"

#include "GSCharacters.hpp"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string.h>

namespace {

struct FileCloser {
    void operator()(FILE* f) const { std::fclose(f); }
};

// One whole line, without its line end; false at the end of the file.
bool ReadLine(FILE* f, std::string& line)
{
    line.clear();
    char buffer[1024];
    bool any = false;
    // Joins 1024-byte pieces until one ends in a line feed, so long lines come back whole. A last
    // line with no line feed still counts.
    while (std::fgets(buffer, sizeof buffer, f) != nullptr) {
        any = true;
        line += buffer;
        if (!line.empty() && line.back() == '\n')
            break;
    }
    // Cuts at the first CR or LF, so CRLF files read correctly. A stray CR cuts the line short.
    if (std::size_t end = line.find_first_of("\r\n"); end != std::string::npos)
        line.resize(end);
    return any;
}

bool IsHeaderOf(const std::string& line, const std::string& header)
{
    // Compares the whole line, so a header line followed by spaces or a comment does not match.
    return CHCompareASCII(line.c_str(), header.c_str(), CS_CaseInsensitive) == 0;
}

// key=value as strtok splits it: the first token is the key, the second
// (up to a further "=") the value.
bool SplitKeyValue(std::string line, std::string& key, std::string& value)
{
    char* state = nullptr;
    // strtok_r skips runs of "=". So "a==b" gives key a and value b, "a=b=c" gives value b, and
    // "a=" or "=b" yields no pair. Spaces are kept, so "k = v" has the key "k " and does not match
    // "k".
    char* k = strtok_r(line.data(), "=", &state);
    if (k == nullptr)
        return false;
    char* v = strtok_r(nullptr, "=", &state);
    if (v == nullptr)
        return false;
    key = k;
    value = v;
    return true;
}

void CopyCut(const char* text, char* buffer, std::uint32_t nSize)
{
    if (buffer == nullptr || nSize == 0)
        return;
    // Clamped because CHTruncate takes an Int32 size.
    Int32 size = nSize > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<Int32>(nSize);
    CHTruncate(text, buffer, size, CC_Default);
}

} // namespace

bool GetProfileString(const char* file, const char* section, const char* key, std::string& value)
{
    if (file == nullptr || section == nullptr || key == nullptr)
        return false;
    std::unique_ptr<FILE, FileCloser> f(std::fopen(file, "rt"));
    if (!f)
        return false;
    const std::string header = "[" + std::string(section) + "]";
    bool inSection = false;
    std::string line;
    while (ReadLine(f.get(), line)) {
        if (!inSection) {
            // Every line before the matching header, key lines included, is skipped.
            if (!line.empty() && line[0] == '[' && IsHeaderOf(line, header))
                inSection = true;
            continue;
        }
        // Comments are cut only inside the section; a ";" anywhere ends the line, so values cannot
        // contain one.
        if (std::size_t comment = line.find(';'); comment != std::string::npos)
            line.resize(comment);
        if (!line.empty() && line[0] == '[') {
            inSection = false;   // the search for the header goes on from the next line
            continue;
        }
        std::string k;
        std::string v;
        if (SplitKeyValue(line, k, v) && CHCompareASCII(k.c_str(), key, CS_CaseInsensitive) == 0) {
            value = v;
            return true;
        }
    }
    return false;
}

std::uint32_t GetPrivateProfileString(const char* section, const char* key, const char* lpDefault, char* buffer,
                                      std::uint32_t nSize, const char* file)
{
    if (lpDefault == nullptr)
        lpDefault = "";
    // Requires the default to fit in the buffer. The result is 0 whether or not a value was found.
    QEL_ASSERT(strlen(lpDefault) + 1 <= nSize);
    std::string value;
    if (GetProfileString(file, section, key, value))
        CopyCut(value.c_str(), buffer, nSize);
    else
        CopyCut(lpDefault, buffer, nSize);
    return 0;
}

std::int32_t GetPrivateProfileInt(const char* section, const char* key, std::int32_t nDefault, const char* file)
{
    std::string value;
    if (!GetProfileString(file, section, key, value))
        return nDefault;
    // atoi's reading, clamped instead of undefined when out of range.
    long long n = std::strtoll(value.c_str(), nullptr, 10);
    // Example: "99999999999" returns INT32_MAX. "abc" returns 0, not nDefault, because the key was
    // found.
    if (n > INT32_MAX)
        return INT32_MAX;
    if (n < INT32_MIN)
        return INT32_MIN;
    return static_cast<std::int32_t>(n);
}
