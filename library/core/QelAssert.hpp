#pragma once
// The one assertion facility of the library, the platform layer and the
// add-on: an invariant that fails reports its source file, line and
// expression. By default the program stops; tests install a handler that
// throws so that a failed invariant is observable.

#include <stdexcept>
#include <string>

namespace qel {

struct AssertionFailure {
    const char* file;
    int line;
    const char* expression;
};

class AssertionError : public std::logic_error {
public:
    explicit AssertionError(const AssertionFailure& f);
    const AssertionFailure& failure() const { return m_failure; }

private:
    AssertionFailure m_failure;
};

using AssertHandler = void (*)(const AssertionFailure&);

// Installs a handler and returns the one it replaces; null restores the
// default (report on stderr, then abort).
AssertHandler SetAssertHandler(AssertHandler handler);

// Called by QEL_ASSERT; returns only when the handler returns.
void AssertFailed(const char* file, int line, const char* expression);

// Handler that throws AssertionError.
void ThrowingAssertHandler(const AssertionFailure& f);

// Installs the throwing handler for its lifetime.
class ScopedThrowingAsserts {
public:
    ScopedThrowingAsserts() : m_previous(SetAssertHandler(&ThrowingAssertHandler)) {}
    ~ScopedThrowingAsserts() { SetAssertHandler(m_previous); }
    ScopedThrowingAsserts(const ScopedThrowingAsserts&) = delete;
    ScopedThrowingAsserts& operator=(const ScopedThrowingAsserts&) = delete;

private:
    AssertHandler m_previous;
};

} // namespace qel

#define QEL_ASSERT(expr) ((expr) ? static_cast<void>(0) : ::qel::AssertFailed(__FILE__, __LINE__, #expr))
