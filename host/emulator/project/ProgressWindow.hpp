#pragma once
// The host's process window: opened with a title and phases, each phase with
// a text and a maximum, a value, and a cancel the user can ask for.

#include "ACAPinc.h"

#include <string>
#include <vector>

namespace host {

class ProgressWindow {
public:
    struct Phase {
        GS::UniString text;
        Int32 maximum = 0;
    };

    // The add-on API.
    void open(const GS::UniString& title, Int32 phases);
    void nextPhase(const GS::UniString& text, Int32 maximum);
    void increment(Int32 by) { m_value += by; log("IPRV"); }
    void setValue(Int32 value) { m_value = value; log("SPRV"); }
    bool isCancelled();
    void close();

    // The user: cancel now, or once the add-on has asked `queries` more times.
    void cancel() { m_cancelled = true; }
    void cancelAfter(int queries) { m_cancelAfter = queries; }

    bool isOpen() const { return m_open; }
    const GS::UniString& title() const { return m_title; }
    Int32 phaseCount() const { return m_phaseCount; }
    const std::vector<Phase>& phases() const { return m_phases; }
    Int32 value() const { return m_value; }
    // The add-on's requests by code ("IPWD", "SPRP", ...), in order.
    const std::vector<std::string>& calls() const { return m_calls; }
    void clearCalls() { m_calls.clear(); }

private:
    void log(const char* code) { m_calls.emplace_back(code); }

    bool m_open = false;
    GS::UniString m_title;
    Int32 m_phaseCount = 0;
    std::vector<Phase> m_phases;
    Int32 m_value = 0;
    bool m_cancelled = false;
    int m_cancelAfter = -1;
    std::vector<std::string> m_calls;
};

} // namespace host
