#pragma once
// Conversions between the host's Unicode text and 8-bit byte strings in
// Shift-JIS (CP932) or UTF-8. Each gives the empty text when nothing
// converts.

#include "UniString.hpp"

#include <string>

std::string Unicode2Sjis(const GS::UniString& text);
std::string Unicode2Utf8(const GS::UniString& text);
// Shift-JIS bytes to UTF-8.
std::string ToUtf8(const char* sjis);
// UTF-8 bytes to Shift-JIS.
std::string ToSjis(const char* utf8);
