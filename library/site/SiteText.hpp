#pragma once
// printf-style lines of the site model's comparison dumps.

#include <string>
#include <vector>

#if defined(__GNUC__)
#define QEL_SITE_PRINTF(f, a) __attribute__((format(printf, f, a)))
#else
#define QEL_SITE_PRINTF(f, a)
#endif

std::string SiteFormat(const char* format, ...) QEL_SITE_PRINTF(1, 2);
void SiteAppend(std::vector<std::string>& out, const char* format, ...) QEL_SITE_PRINTF(2, 3);
