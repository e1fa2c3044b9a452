/*
 * Formats printf-style text into a std::string by measuring first and then writing; the text is
 * either returned or appended to a line list.
 */
#include "library/site/SiteText.hpp"

#include <cstdarg>
#include <cstdio>

namespace {

std::string FormatList(const char* format, va_list args)
{
    va_list copy;
    // The measuring call consumes its list, so it works on a copy. An error or an empty result
    // gives an empty string.
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (n <= 0) return std::string();
    std::string text(static_cast<size_t>(n) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, args);
    text.resize(static_cast<size_t>(n));
    return text;
}

} // namespace

std::string SiteFormat(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string text = FormatList(format, args);
    va_end(args);
    return text;
}

void SiteAppend(std::vector<std::string>& out, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    out.push_back(FormatList(format, args));
    va_end(args);
}
