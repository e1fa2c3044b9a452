#pragma once
// The progress interface of the library: long computations report their
// progress and ask whether the user wants to stop through it, without
// knowing the host.

class CQelProgressCore {
public:
    CQelProgressCore();
    virtual ~CQelProgressCore() {}

    virtual void IncrementPhase() = 0;
    virtual void Close() = 0;
    virtual void DebugText(const char*) {}
    virtual void SetRange(int maximum, const char* text) = 0;
    virtual void StepIt() = 0;
    virtual void SetPos(int position) = 0;
    virtual void Cancel() = 0;
    virtual bool CheckAbort() = 0;
    virtual int GetPos() = 0;
    virtual int GetRange() = 0;
    virtual void SetPhase(int phaseCount, const char* title) = 0;
    virtual void SetText(const char* text) = 0;
    virtual int OpenProgress(const char* title, bool cancellable) = 0;

protected:
    CQelProgressCore(const CQelProgressCore&) = default;
    CQelProgressCore& operator=(const CQelProgressCore&) = default;

    const char* m_pText;
    bool m_bUsePhase;
    int m_Range;
    int m_Pos;
};
