#pragma once
// A host and a document with one calculation pattern for the edit dialogs;
// the user's actions are queued per dialog resource before DoModal runs.

#include "host/emulator/DialogDriver.hpp"
#include "host/emulator/DialogManager.hpp"
#include "host/emulator/Host.hpp"
#include "host/emulator/project/Project.hpp"
#include "tests/addon/areas/AreaTestSupport.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace editdialogtest {

using areatest::Utf8;

class EditDialogTest : public ::testing::Test {
protected:
    EditDialogTest() : h(areatest::FreshRoot("dialogs")) {}

    // Queues the user's actions for the next run of the resource.
    void OnDialog(short resId, std::function<void(host::DialogDriver&)> script)
    {
        h.dialogs().onDialog(resId, std::move(script));
    }

    const std::vector<host::AlertRecord>& Alerts() { return h.dialogs().alerts(); }
    std::vector<std::string> AlertTexts()
    {
        std::vector<std::string> texts;
        for (const auto& a : Alerts())
            texts.push_back(a.largeText);
        return texts;
    }
    const std::vector<std::string>& Problems() { return h.dialogs().problems(); }

    // The cells of one tab field, row by row.
    static std::vector<std::string> Column(host::DialogDriver& d, short list, short field)
    {
        std::vector<std::string> cells;
        for (short r = 1; r <= d.rowCount(list); ++r)
            cells.push_back(d.cell(list, r, field));
        return cells;
    }

    host::Host h;
    areatest::PatternDoc pd;
    CQuadratureParam& doc = pd.doc;
};

} // namespace editdialogtest
