/*
 * Formats into a std::string by measuring the output with vsnprintf first, then writing it.
 */
#include "Format.hpp"

#include <cstdio>
#include <vector>

namespace host {

std::string VFormat(const char* format, va_list args)
{
    va_list copy;
    // The measuring call consumes its va_list, so it gets a copy and args stays usable for the
    // real write.
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (n <= 0)
        return {};
    std::vector<char> buffer(static_cast<std::size_t>(n) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), format, args);
    return std::string(buffer.data(), static_cast<std::size_t>(n));
}

} // namespace host
