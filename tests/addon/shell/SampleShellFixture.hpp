#pragma once
// The main job's project and calculation pattern with the add-on loaded,
// and the figure list reached from the main palette.

#include "addon/palettes/QuadratureFunc1.hpp"
#include "apps/SampleProject.hpp"
#include "host/emulator/DialogDriver.hpp"
#include "tests/addon/shell/ShellFixture.hpp"

namespace shelltest {

class SampleShellTest : public ShellTest {
protected:
    void SetUp() override
    {
        h = std::make_unique<host::Host>(hosttest::TestRoot());
        sample::BuildSampleProject(project());
        sample::WriteSamplePattern(CQuadratureParam::GetExecFolder());
        LoadAddOn();
    }

    CQuadratureParam& doc() { return QuadraturePalette.m_Param; }
    static short Id(const std::unique_ptr<CQuadratureSubPalette>& p) { return p ? p->m_PaletteID : 0; }
    host::DialogDriver Driver(short dial) { return h->dialogs().driver(dial); }

    host::DialogDriver OpenFigureList()
    {
        h->user().click(dialId(), CQuadraturePalette::ITEM_AREALIST);
        return Driver(Id(QuadraturePalette.m_pFunc1));
    }
};

} // namespace shelltest
