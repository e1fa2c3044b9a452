#pragma once
// The progress window of the platform layer over the host's process window.
// Plain use: OpenProgress, then per stage SetRange and StepIt / CheckAbort,
// Close. Phased use: SetPhase, then one SetRange per phase, Close.

#include "ACAPinc.h"
#include "library/core/QelProgressCore.hpp"

class CDlgProgress : public CQelProgressCore {
public:
    CDlgProgress();
    ~CDlgProgress() override;

    void IncrementPhase() override;
    void Close() override;
    void SetRange(int maximum, const char* text) override;
    void StepIt() override;
    void SetPos(int position) override;
    void Cancel() override {}
    bool CheckAbort() override;
    int GetPos() override { return m_Pos; }
    int GetRange() override { return m_Range; }
    void SetPhase(int phaseCount, const char* title) override;
    void SetText(const char*) override {}
    int OpenProgress(const char* title, bool cancellable) override;
    void DebugText(const char*) override {}

    virtual void SetPhase(int phaseCount, const GS::UniString& title);
    void SetRange(int maximum, const GS::UniString& text);
    int OpenProgress(const GS::UniString& title, bool cancellable);

    // In phase mode the number of phases and a space, else empty.
    GS::UniString GetCurPhase() const;
    void SetRange2(int maximum, const GS::UniString& text);

private:
    bool m_bFirst;
    bool m_bOpen;
    GS::UniString m_Title;
    int m_PhaseCount;
};
