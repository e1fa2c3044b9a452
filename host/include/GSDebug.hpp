#pragma once
// The host's debug print. The running host keeps every text so that tests
// can read them back; without a host the text goes to stderr.

void DBPrintf(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;
