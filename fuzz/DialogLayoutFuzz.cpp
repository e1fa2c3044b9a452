// The host's resource files on arbitrary bytes. An input is a dialog layout
// as text; one that starts with byte 1, 2 or 3 is instead the rest as a
// layout file of the resource folder, a string-list file or the built-in
// library list. Any bytes either read or are refused, and a layout that
// reads opens as a dialog whose items the driver can use.
#include "host/emulator/DialogDriver.hpp"
#include "host/emulator/DialogLayout.hpp"
#include "host/emulator/DialogManager.hpp"
#include "host/emulator/Host.hpp"
#include "host/emulator/project/BuiltInLibrary.hpp"
#include "host/emulator/project/Project.hpp"
#include "fuzz/FuzzScratch.hpp"

#include "ACAPI_Resources.h"
#include "DG.h"
#include "GSResources.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace {

namespace fs = std::filesystem;

constexpr short kFileLayout = 31000; // the layout file the input is
constexpr short kStringList = 32000; // the string list the input is

short Ignore(short, short, short, DGUserData, DGMessageData)
{
    return 0;
}

// The host keeps its resources in a scratch folder of the process: the
// input's string list lies there, the dialog layouts are the shipped ones.
const fs::path& Resources()
{
    static const fs::path folder = [] {
        fs::path f = FuzzScratchPath("resources");
        fs::create_directories(f / "strings");
        return f;
    }();
    return folder;
}

host::Host& HostWithResources()
{
    static host::Host* h = [] {
        auto* made = new host::Host(fs::temp_directory_path() / "quad-fuzz-dialog-layout");
        const fs::path shipped = made->resourceFolder() / "dialogs";
        std::error_code ec;
        fs::remove(Resources() / "dialogs", ec);
        fs::create_directory_symlink(shipped, Resources() / "dialogs", ec);
        made->setResourceFolder(Resources());
        return made;
    }();
    return *h;
}

// Opens the layout as a dialog and uses every item; pages may name the
// shipped layouts, which are read from their files once and stay, while
// the input's own layout is forgotten after it, so that no input depends
// on an earlier one.
void OpenAndUse(const host::DialogLayout& layout)
{
    host::DialogManager& dialogs = HostWithResources().dialogs();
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
}

void ReadLayoutText(std::string_view text)
{
    host::DialogLayout layout;
    try {
        layout = host::ParseDialogLayout(text);
    } catch (const std::runtime_error&) {
        return;
    }
    OpenAndUse(layout);
}

// The layout file of one resource id, read by the loader of the folder.
void ReadLayoutFile(const uint8_t* data, size_t size)
{
    const fs::path folder = Resources() / "layouts";
    static const bool made = fs::create_directories(folder) || fs::is_directory(folder);
    if (!made || !FuzzWriteFile((folder / (std::to_string(kFileLayout) + ".dlg")).string(), data, size))
        return;
    host::DialogLayouts files;
    files.setFolder(folder);
    const host::DialogLayout* layout = nullptr;
    try {
        layout = files.find(kFileLayout);
    } catch (const std::runtime_error&) {
        return;
    }
    if (layout != nullptr)
        OpenAndUse(*layout);
}

// The first strings, the last ones and one past the end, as text and into
// the fixed buffers (every call reads the file again, up to its string).
void ReadStringList(const uint8_t* data, size_t size)
{
    HostWithResources();
    if (!FuzzWriteFile((Resources() / "strings" / (std::to_string(kStringList) + ".txt")).string(), data, size))
        return;
    const auto lines = static_cast<Int32>(std::count(data, data + size, '\n'));
    const GSResModule own = ACAPI_GetOwnResModule();
    for (Int32 index : {0, 1, 2, lines - 1, lines, lines + 1, lines + 2}) {
        GS::UniString text;
        RSGetIndString(&text, kStringList, index, own);
        char narrow[API_LocStrBufferSize];
        GS::UniChar wide[API_LocUStrBufferSize];
        ACAPI_Resource_GetLocStr(narrow, kStringList, index, own);
        ACAPI_Resource_GetLocUStr(wide, kStringList, index, own);
    }
}

// The parts of the list, each found again by its kind and name.
void ReadLibraryList(const uint8_t* data, size_t size)
{
    const std::string path = FuzzScratchPath("library", "txt");
    if (!FuzzWriteFile(path, data, size))
        return;
    host::Project project;
    if (host::BuiltInLibrary::load(project, path) == NoError)
        for (const host::StoredLibPart& part : project.libParts())
            (void)project.findLibPart(part.type, part.name);
    std::remove(path.c_str());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    switch (size > 0 ? data[0] : 0) {
    case 1: ReadLayoutFile(data + 1, size - 1); break;
    case 2: ReadStringList(data + 1, size - 1); break;
    case 3: ReadLibraryList(data + 1, size - 1); break;
    default: ReadLayoutText(std::string_view(reinterpret_cast<const char*>(data), size)); break;
    }
    return 0;
}
