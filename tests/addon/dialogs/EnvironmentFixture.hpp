#pragma once
// Runs the settings dialog on the fixture's document the way the main
// palette fills it, with the user's actions as a script.

#include "addon/dialogs/DlgEnvironment.hpp"

#include "DialogFixture.hpp"

#include <functional>
#include <memory>

namespace dialogtest {

// Page numbers of the tab control.
enum Page : short {
    kRounding = 1,
    kGeneral = 2,
    kPatterns = 3,
    kMarks = 4,
    kSchedules = 5,
    kTotals = 6,
    kTriangles = 7,
    kArcs = 8
};

class EnvironmentTest : public DialogTest {
protected:
    using Script = std::function<void(host::DialogDriver& dialog)>;

    // The dialog as the caller fills it; DoModal's result in `result`.
    std::unique_ptr<CDlgEnvironment> Run(const Script& script)
    {
        auto dlg = std::make_unique<CDlgEnvironment>(&doc);
        dlg->m_EnvParam = doc.m_EnvParam;
        dlg->m_EnvParamFile = doc.m_EnvParamFile;
        dlg->m_PrefsPath = doc.m_PrefsPath;
        dlg->m_QuadratureParamArray = dlg->m_EnvParam.m_QuadratureParamArray;
        dialogs().onDialog(CDlgEnvironment::IDD, script);
        result = dlg->DoModal();
        return dlg;
    }

    // One page's script, then OK.
    std::unique_ptr<CDlgEnvironment> OnPage(short page, const Script& script)
    {
        return Run([&](host::DialogDriver& d) {
            host::DialogDriver p = d.page(CDlgEnvironment::ITEM_TAB, page);
            script(p);
            d.click(1);
        });
    }

    std::string SettingsFile(const char* name) const { return (h->rootFolder() / name).string(); }

    long long result = 0;
};

} // namespace dialogtest
