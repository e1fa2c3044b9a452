#pragma once
// printf formatting into a std::string, shared by DBPrintf and
// UniString::Printf.

#include <cstdarg>
#include <string>

namespace host {

std::string VFormat(const char* format, va_list args);

} // namespace host
