/*
 * Keeps the window's state and logs each add-on call by its four-letter code.
 */
#include "ProgressWindow.hpp"

namespace host {

void ProgressWindow::open(const GS::UniString& title, Int32 phases)
{
    log("IPWD");
    m_open = true;
    m_title = title;
    m_phaseCount = phases;
    m_phases.clear();
    m_value = 0;
}

void ProgressWindow::nextPhase(const GS::UniString& text, Int32 maximum)
{
    log("SPRP");
    m_phases.push_back({text, maximum});
    m_value = 0;
}

bool ProgressWindow::isCancelled()
{
    log("CANC");
    // With cancelAfter(2), the first query leaves one to go and the second sets the cancel; -1
    // disarms the countdown.
    if (m_cancelAfter > 0 && --m_cancelAfter == 0) {
        m_cancelled = true;
        m_cancelAfter = -1;
    }
    return m_cancelled;
}

void ProgressWindow::close()
{
    log("CPWD");
    m_open = false;
    m_cancelled = false;
}

} // namespace host
