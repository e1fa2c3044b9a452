// Dialog layouts as the host reads them from the resource folder: any bytes
// either parse into a layout or are refused with a message, and a parsed
// layout opens as a dialog whose items the driver can use.
#include "host/emulator/DialogDriver.hpp"
#include "host/emulator/DialogLayout.hpp"
#include "host/emulator/DialogManager.hpp"
#include "host/emulator/Host.hpp"

#include "DG.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string_view>

namespace {

short Ignore(short, short, short, DGUserData, DGMessageData)
{
    return 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string_view text(reinterpret_cast<const char*>(data), size);
    host::DialogLayout layout;
    try {
        layout = host::ParseDialogLayout(text);
    } catch (const std::runtime_error&) {
        return 0;
    }
    // Pages may name the shipped layouts, which are read from their files
    // once and stay; the input's own layout is forgotten after it, so that
    // no input depends on an earlier one.
    static host::Host h{std::filesystem::temp_directory_path() / "quad-fuzz-dialog-layout"};
    host::DialogManager& dialogs = h.dialogs();
    dialogs.layouts().add(layout);
    const short id = DGModelessInit(0, layout.resId, 0, Ignore, 0, 0);
    if (id != 0) {
        host::DialogDriver d = dialogs.driver(id);
        for (const host::ItemLayout& item : layout.items) {
            d.click(item.id);
            d.setText(item.id, "1");
            d.selectRows(item.id, {1});
        }
        DGModelessClose(id);
    }
    dialogs.layouts().remove(layout.resId);
    dialogs.clearProblems();
    dialogs.clearCalls();
    dialogs.clearAlerts();
    return 0;
}
