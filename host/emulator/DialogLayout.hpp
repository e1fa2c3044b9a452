#pragma once
// Layouts of dialogs, palettes and tab pages, read from UTF-8 text files
// (one per resource id; the format is described in docs/ARCHITECTURE.md).

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host {

struct LayoutRect {
    short left = 0;
    short top = 0;
    short right = 0;
    short bottom = 0;
};

struct ItemLayout {
    short id = 0;
    short kind = 0;                 // DG_ITEM_...
    LayoutRect rect;
    std::string text;               // UTF-8
    double value = 0;
    short icon = 0;
    short group = 0;                // radio buttons switch off each other within a group
    bool header = false;            // list box with a header
    bool multiSelect = false;       // list box or tree view
    short rowHeight = 18;           // list box
    std::vector<short> pages;       // tab control: page resource ids
};

enum class DialogKind { Modal, Palette, TabPage };

struct DialogLayout {
    short resId = 0;
    DialogKind kind = DialogKind::Modal;
    std::string title;
    short width = 0;
    short height = 0;
    short minWidth = 0;
    short minHeight = 0;
    short growType = 0;
    std::vector<ItemLayout> items;  // in item order
};

// Parses one layout; throws std::runtime_error with the line number on a
// malformed line.
DialogLayout ParseDialogLayout(std::string_view text);

// The layouts known to the host, read on first use from a folder.
class DialogLayouts {
public:
    void setFolder(std::filesystem::path folder) { m_folder = std::move(folder); }
    // Adds or replaces a layout (tests add their own).
    void add(DialogLayout layout);
    void addText(std::string_view text) { add(ParseDialogLayout(text)); }
    // Forgets a layout; a resource file of the same id is read again.
    void remove(short resId) { m_layouts.erase(resId); }
    // Null when the resource id has no layout.
    const DialogLayout* find(short resId);

private:
    std::filesystem::path m_folder;
    std::map<short, DialogLayout> m_layouts;
    std::map<short, bool> m_missing;
};

} // namespace host
