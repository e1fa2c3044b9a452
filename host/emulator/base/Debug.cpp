/*
 * Formats a printf-style message and appends it as one entry to the current host's debug log, or
 * writes it to stderr when no host is current.
 */
#include "GSDebug.hpp"

#include "../Host.hpp"
#include "Format.hpp"

#include <cstdarg>
#include <cstdio>
#include <string>

void DBPrintf(const char* format, ...)
{
    if (format == nullptr)
        return;
    va_list args;
    va_start(args, format);
    std::string text = host::VFormat(format, args);
    va_end(args);
    if (host::Host* h = host::Host::current())
        h->addDebugText(std::move(text));
    else
        std::fputs(text.c_str(), stderr);
}
