/*
 * Drives the host's process window from three flags. m_bOpen tracks whether the host window
 * exists. m_bFirst lets the first SetRange in plain mode open a one-phase window. m_bUsePhase
 * sends every SetRange to the host's next phase. Close clears m_bFirst and m_bUsePhase, so the
 * next use can pick either mode again. Position and range are also kept locally, so GetPos and
 * GetRange never query the host.
 */
#include "platform/progress/DlgProgress.hpp"

#include "library/core/QelAssert.hpp"

CDlgProgress::CDlgProgress() : m_bFirst(true), m_bOpen(false), m_PhaseCount(0) {}

CDlgProgress::~CDlgProgress()
{
    // Closing is the owner's duty: an open window here is a programming
    // error, reported; the host's window is closed all the same. A throwing
    // assertion handler must not escape a destructor.
    if (m_bOpen) {
        try {
            QEL_ASSERT(false);
        } catch (...) {
        }
        ACAPI_Interface(APIIo_CloseProcessWindowID);
    }
}

void CDlgProgress::IncrementPhase()
{
    QEL_ASSERT(m_bUsePhase);
}

void CDlgProgress::Close()
{
    if (m_bOpen) {
        ACAPI_Interface(APIIo_CloseProcessWindowID);
        m_bOpen = false;
    }
    // Without this reset, a plain-mode SetRange after Close would never reopen the window.
    m_bFirst = true;
    m_bUsePhase = false;
}

void CDlgProgress::SetRange(int maximum, const char* text)
{
    // A null text is shown as an empty label.
    SetRange(maximum, GS::UniString(text != nullptr ? text : "", CC_UTF8));
}

void CDlgProgress::SetRange(int maximum, const GS::UniString& text)
{
    Int32 max = maximum;
    bool one = true;
    GS::UniString phaseText = text;
    // In plain mode, only the first SetRange after construction or Close touches the host. Later
    // calls only reset m_Pos and m_Range, so a second stage shares the first phase's bar.
    if (m_bUsePhase) {
        ACAPI_Interface(APIIo_SetNextProcessPhaseID, &phaseText, &max, &one);
    } else if (m_bFirst) {
        QEL_ASSERT(!m_bOpen);
        Int32 phases = 1;
        ACAPI_Interface(APIIo_InitProcessWindowID, &m_Title, &phases);
        m_bOpen = true;
        ACAPI_Interface(APIIo_SetNextProcessPhaseID, &phaseText, &max, &one);
        m_bFirst = false;
    }
    // Reset on every call, even when the host is not called.
    m_Pos = 0;
    m_Range = maximum;
}

void CDlgProgress::StepIt()
{
    Int32 one = 1;
    ACAPI_Interface(APIIo_IncProcessValueID, &one);
    // Counted locally without a bound, so m_Pos can pass m_Range.
    ++m_Pos;
}

void CDlgProgress::SetPos(int position)
{
    Int32 pos = position;
    ACAPI_Interface(APIIo_SetProcessValueID, &pos);
    m_Pos = position;
}

bool CDlgProgress::CheckAbort()
{
    return ACAPI_Interface(APIIo_IsProcessCanceledID) != 0;
}

void CDlgProgress::SetPhase(int phaseCount, const char* title)
{
    SetPhase(phaseCount, GS::UniString(title != nullptr ? title : "", CC_UTF8));
}

void CDlgProgress::SetPhase(int phaseCount, const GS::UniString& title)
{
    m_bUsePhase = true;
    // A phased run must start with no window open. m_Range stays 0 until the first SetRange.
    QEL_ASSERT(!m_bOpen);
    m_Title = title;
    Int32 phases = phaseCount;
    ACAPI_Interface(APIIo_InitProcessWindowID, &m_Title, &phases);
    m_bOpen = true;
    m_Pos = 0;
    m_Range = 0;
    m_PhaseCount = phaseCount;
}

int CDlgProgress::OpenProgress(const char* title, bool cancellable)
{
    return OpenProgress(GS::UniString(title != nullptr ? title : "", CC_UTF8), cancellable);
}

// The cancellable flag is ignored and the result is always 0. The window only appears at the first
// SetRange.
int CDlgProgress::OpenProgress(const GS::UniString& title, bool)
{
    m_Title = title;
    return 0;
}

GS::UniString CDlgProgress::GetCurPhase() const
{
    if (!m_bUsePhase)
        return GS::UniString();
    // Prints the total phase count, not the current phase. For example, SetPhase(3, ...) gives "3
    // " for every phase.
    return GS::UniString::Printf("%d ", m_PhaseCount);
}

void CDlgProgress::SetRange2(int maximum, const GS::UniString& text)
{
    SetRange(maximum, GetCurPhase() + text);
}
