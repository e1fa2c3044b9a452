/*
 * Holds the process-wide handler that AssertFailed calls. The default prints file, line and
 * expression to stderr and then aborts. The throwing handler raises AssertionError with the
 * message "file:line: expression".
 */
#include "library/core/QelAssert.hpp"

#include <cstdio>
#include <cstdlib>

namespace qel {

namespace {

void DefaultHandler(const AssertionFailure& f)
{
    std::fprintf(stderr, "assertion failed: %s:%d: %s\n", f.file, f.line, f.expression);
    std::abort();
}

// Never null, because SetAssertHandler maps null to the default. No lock guards it.
AssertHandler g_handler = &DefaultHandler;

std::string Describe(const AssertionFailure& f)
{
    return std::string(f.file) + ":" + std::to_string(f.line) + ": " + f.expression;
}

} // namespace

AssertionError::AssertionError(const AssertionFailure& f) : std::logic_error(Describe(f)), m_failure(f) {}

AssertHandler SetAssertHandler(AssertHandler handler)
{
    AssertHandler previous = g_handler;
    g_handler = handler ? handler : &DefaultHandler;
    return previous;
}

void AssertFailed(const char* file, int line, const char* expression)
{
    g_handler(AssertionFailure{file, line, expression});
}

void ThrowingAssertHandler(const AssertionFailure& f) { throw AssertionError(f); }

} // namespace qel
