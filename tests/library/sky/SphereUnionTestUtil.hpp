#pragma once
// Small helpers of the outline union tests: points of the angle plane and a
// progress object that records its calls and cancels on cue.

#include "library/core/QelProgressCore.hpp"
#include "library/sky/SphereCoordD2D.hpp"

#include <string>
#include <vector>

inline CSphereCoordD2D AnglePt(double ad, double ae, int type = 1)
{
    CSphereCoordD2D p(0, 0, ad, ae, 0);
    p.m_Type = static_cast<std::uint8_t>(type);
    p.ConvertCoordXY();
    return p;
}

class RecordingProgress : public CQelProgressCore {
public:
    std::vector<std::string> calls;
    std::vector<std::string> texts;
    int cancelAtCheck = -1; // the CheckAbort call (from 0) that reports a cancel
    int checks = 0;
    int range = 0;
    int pos = 0;

    void IncrementPhase() override {}
    void Close() override {}
    void SetRange(int maximum, const char*) override
    {
        range = maximum;
        pos = 0;
        calls.push_back("SetRange " + std::to_string(maximum));
    }
    void StepIt() override { ++pos; }
    void SetPos(int position) override
    {
        pos = position;
        calls.push_back("SetPos " + std::to_string(position));
    }
    void Cancel() override {}
    bool CheckAbort() override { return checks++ == cancelAtCheck; }
    int GetPos() override { return pos; }
    int GetRange() override { return range; }
    void SetPhase(int, const char*) override {}
    void SetText(const char* text) override { texts.push_back(text); }
    int OpenProgress(const char*, bool) override { return 0; }
};
