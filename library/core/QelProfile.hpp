#pragma once
// Readers of profile files: "[section]" headers and "key=value" lines.
// Keys and section names compare without regard to ASCII case; spaces
// belong to keys and values; ";" starts a comment inside the wanted
// section. Lines are read whole, whatever their length, and end at their
// first carriage return or line feed.

#include <cstdint>
#include <string>

// The value of the key in the section; false when the file or key is
// missing.
bool GetProfileString(const char* file, const char* section, const char* key, std::string& value);
// Copies the value, or the default when the key is missing, into the
// buffer, cut to fit (never splitting a character); returns 0.
std::uint32_t GetPrivateProfileString(const char* section, const char* key, const char* lpDefault, char* buffer,
                                      std::uint32_t nSize, const char* file);
// atoi of the value, or the default.
std::int32_t GetPrivateProfileInt(const char* section, const char* key, std::int32_t nDefault, const char* file);
