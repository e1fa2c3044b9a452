#pragma once
// Free functions that the library and the add-on call by the names of
// another desktop platform's interface, on this host: the add-on's folder,
// arithmetic and memory helpers, character helpers and functions that only
// keep callers compiling.

#include <cstdint>
#include <string>

// The folder that holds the add-on, a UTF-8 POSIX path ending in "/";
// empty when the host cannot give the add-on's location.
std::string GetExecFolder();
std::string GetQelIniFileFolder();

// sqrt(a*a + b*b), computed directly (no scaling).
double _hypot(double a, double b);
// a*b in 64 bits wrapped to 32, divided by c toward zero; -1 when c is 0.
std::int32_t MulDiv(std::int32_t a, std::int32_t b, std::int32_t c);

void CopyMemory(void* destination, const void* source, std::uint32_t count);
void MoveMemory(void* destination, const void* source, std::uint32_t count);
void ZeroMemory(void* destination, std::uint32_t count);
void BNZeroMemory(void* destination, std::int32_t count);
void BMpFree(char* pointer);

bool IsDBCSLeadByte(unsigned char byte);
char* CharNext(char* text);
const char* CharNext(const char* text);
// The first occurrence of the one-byte character of the argument's low
// byte, never inside a double-byte character; null when absent.
char* StrChr(char* text, unsigned short character);
const char* StrChr(const char* text, unsigned short character);
// Always decimal, whatever the radix.
char* itoa(int value, char* buffer, int radix);

struct RECT {
    std::int32_t left;
    std::int32_t top;
    std::int32_t right;
    std::int32_t bottom;
};
struct POINT {
    std::int32_t x;
    std::int32_t y;
};

int MessageBox(std::int32_t window, const char* text, const char* caption, std::uint32_t flags);
bool PtInRect(const RECT* rectangle, POINT point);
int WritePrivateProfileString(const char* section, const char* key, const char* value, const char* file);
