#pragma once
// The host's dialog manager in memory: open dialogs, palettes and tab pages
// with their items, the modal run from queued user actions, alerts, file
// dialogs and help locations. Texts are kept as UTF-8.

#include "DGBase.h"
#include "DialogLayout.hpp"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

struct API_UCCallbackType;

namespace host {

class DialogDriver;

// The add-on API's set-up of a user-control item as an attribute chooser
// (the 'SUCC' interface request); the item takes the chooser's kind.
GSErrCode SetUpUserControlItem(const API_UCCallbackType* info);

struct PopUpEntry {
    std::string text;
    std::int64_t userData = 0;
};

struct ListRow {
    std::map<short, std::string> cells;  // by tab field
    std::int64_t userData = 0;
    short style = 0;
    DG_RGBColor color;
    std::map<short, DG_RGBColor> background;
    int redraws = 0;
};

struct ListHeaderItem {
    std::string text;
    short sizeFlag = 0;
    bool buttonFlag = false;
    short font = 0;
    short arrow = 0;
};

struct ListState {
    std::vector<ListRow> rows;
    std::vector<short> selection;  // ascending
    std::vector<DGListTabData> tabs;
    std::map<short, short> dialItems;  // tab field -> dialog item
    bool headerFlags[3] = {false, false, false};
    std::vector<ListHeaderItem> header;
    bool hasHeader = false;
    short rowHeight = 18;
    bool multiSelect = false;
    int redraws = 0;
    std::set<short> updateTabs;  // tab fields drawn by the owner
};

struct TreeNode {
    std::int32_t parent = 0;
    std::vector<std::int32_t> children;
    std::string text;
    std::int64_t userData = 0;
    short iconNormal = 0;
    short iconExpanded = 0;
    bool expanded = false;
};

struct TreeState {
    std::map<std::int32_t, TreeNode> nodes;  // DG_TVI_ROOT is always there
    std::vector<std::int32_t> selection;      // in the order of selecting
    std::int32_t next = 1;
    bool multiSelect = false;
    TreeState() { nodes[DG_TVI_ROOT]; }
};

struct ItemState {
    short id = 0;
    short kind = DG_ITEM_NONE;
    LayoutRect rect;
    std::string text;
    double value = 0;
    std::optional<double> minValue;
    std::optional<double> maxValue;
    bool enabled = true;
    bool visible = true;
    short font = 0;
    short icon = 0;
    short group = 0;
    std::vector<PopUpEntry> popUp;
    short popUpSelected = 0;
    std::unique_ptr<ListState> list;
    std::unique_ptr<TreeState> tree;
    std::vector<short> pages;      // tab control: page dialog ids
    short selectedPage = 1;
    short userControlType = -1;    // set up by the add-on API
    std::int32_t userControlValue = 0;
};

struct DialogState {
    short id = 0;
    short resId = 0;
    DialogKind kind = DialogKind::Modal;
    bool modal = false;
    bool open = true;
    bool visible = false;
    DGDialCallBack* callback = nullptr;
    DGUserData userData = 0;
    short owner = 0;               // tab page: the dialog holding it
    std::string title;
    short width = 0;
    short height = 0;
    short minWidth = 0;
    short minHeight = 0;
    short origWidth = 0;
    short origHeight = 0;
    short growType = 0;
    short focus = 0;
    int moveGrowDepth = 0;
    short fixPoint = 0;
    short pageGrowType = 0;
    std::map<short, ItemState> items;
    std::set<std::pair<short, short>> disabledMessages;  // (item, message)
    bool ending = false;
    short result = 0;
    std::vector<short> pageIds;    // pages of its tab controls, in order
};

struct AlertRecord {
    short type = 0;
    std::string title;
    std::string largeText;
    std::string smallText;
    std::vector<std::string> buttons;  // the non-empty ones
    short answer = 0;
};

struct FileTypeRecord {
    std::string manager;
    std::int32_t group = 0;
    std::string description;
    std::string extension;
};

struct FileDialogRecord {
    int type = 0;
    std::string title;
    std::vector<std::pair<std::string, std::string>> filters;  // text, extension
    std::string folder;
    std::string preselected;
    std::optional<std::string> answer;                         // none: cancelled
};

class DialogManager {
public:
    using Script = std::function<void(DialogDriver&)>;

    DialogManager();
    ~DialogManager();
    DialogManager(const DialogManager&) = delete;
    DialogManager& operator=(const DialogManager&) = delete;

    DialogLayouts& layouts() { return m_layouts; }

    // --- what the user does (the driver side) -------------------------
    // Queues the actions for the next modal run of a dialog resource.
    void onDialog(short resId, Script script);
    std::size_t pendingScripts(short resId) const;
    // Modal dialogs that were cancelled because no actions were queued or
    // the actions left them open, by resource id, in order.
    const std::vector<short>& cancelledDialogs() const { return m_cancelled; }
    // Actions the user could not do (disabled or missing items, ...).
    const std::vector<std::string>& problems() const { return m_problems; }
    void problem(std::string text) { m_problems.push_back(std::move(text)); }
    void clearProblems() { m_problems.clear(); }

    // The driver of an open dialog or palette (by dialog id).
    DialogDriver driver(short dialId);
    // The dialog id of the first open dialog of a resource, 0 when none.
    short findOpen(short resId) const;

    // Alerts: the answer (button number) of the next alert; without one the
    // first button answers.
    void answerAlert(short button) { m_alertAnswers.push_back(button); }
    const std::vector<AlertRecord>& alerts() const { return m_alerts; }
    void clearAlerts() { m_alerts.clear(); }

    // File dialogs: the file the user picks in the next one, or a cancel.
    void chooseFile(std::string path) { m_fileAnswers.emplace_back(std::move(path)); }
    void cancelFileDialog() { m_fileAnswers.emplace_back(std::nullopt); }
    const std::vector<FileDialogRecord>& fileDialogs() const { return m_fileDialogs; }

    // File types by the managers' names; a type id is its index + 1.
    std::int32_t addFileType(FileTypeRecord type);
    std::int32_t findFileType(const std::string& manager, std::int32_t group, const std::string& extension) const;
    const FileTypeRecord* fileType(std::int32_t id) const;

    const std::map<std::pair<std::uint32_t, std::uint32_t>, std::string>& helpLocations() const
    {
        return m_help;
    }

    // Every dialog-manager call of the add-on, as "Name(arg,arg)".
    const std::vector<std::string>& calls() const { return m_calls; }
    void clearCalls() { m_calls.clear(); }
    void note(std::string call) { m_calls.push_back(std::move(call)); }

    // --- what the dialog manager does (the DG calls) -------------------
    short runModal(short resId, DGDialCallBack* callback, DGUserData userData);
    short openModeless(short resId, DGDialCallBack* callback, DGUserData userData);
    void closeModeless(short dialId);

    DialogState* dialog(short dialId);
    ItemState* item(short dialId, short item);
    ListState* list(short dialId, short item);
    TreeState* tree(short dialId, short item);

    // Sends one message to a dialog or tab page; 0 when it is not open or
    // the message is switched off.
    short send(short dialId, short message, short item, DGMessageData data);
    // A click as the dialog manager handles it: a non-zero answer ends a
    // modal dialog or closes a modeless one.
    short sendClick(short dialId, short item);

    void grow(short dialId, short hGrow, short vGrow);
    short alert(AlertRecord record);
    std::optional<std::string> fileDialog(FileDialogRecord record);
    void registerHelp(std::uint32_t dev, std::uint32_t local, std::string path) { m_help[{dev, local}] = std::move(path); }
    void unregisterHelp(std::uint32_t dev, std::uint32_t local) { m_help.erase({dev, local}); }

private:
    std::shared_ptr<DialogState> open(short resId, DGDialCallBack* callback, DGUserData userData);
    std::shared_ptr<DialogState> create(const DialogLayout& layout, DGDialCallBack* callback,
                                        DGUserData userData, short owner);
    short freeId(short wanted) const;
    // The first tab page whose layout reaches itself from a dialog. Layout
    // numbers may be 0 or negative, so none is no number rather than 0.
    std::optional<short> pageHoldingItself(short resId);
    void destroy(short dialId);

    DialogLayouts m_layouts;
    std::map<short, std::shared_ptr<DialogState>> m_dialogs;
    std::map<short, std::deque<Script>> m_scripts;
    std::vector<short> m_cancelled;
    std::vector<std::string> m_problems;
    std::deque<short> m_alertAnswers;
    std::vector<AlertRecord> m_alerts;
    std::deque<std::optional<std::string>> m_fileAnswers;
    std::vector<FileDialogRecord> m_fileDialogs;
    std::vector<FileTypeRecord> m_fileTypes;
    std::map<std::pair<std::uint32_t, std::uint32_t>, std::string> m_help;
    std::vector<std::string> m_calls;
};

} // namespace host
