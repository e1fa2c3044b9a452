#pragma once
// The person at the host: tests and the main job act through this driver.
// What it does reaches the add-on as the host's notifications.

#include "Project.hpp"

#include <functional>
#include <vector>

namespace host {

class DialogDriver;
class Host;

class User {
public:
    explicit User(Host& host) : m_host(host) {}

    // --- Drawing --------------------------------------------------------
    // Draws an element; the add-on hears of it as a new element.
    API_Guid createElement(API_Element elem, StoredMemo memo = {});
    // Copies elements with their user data and observers (a copy event each).
    std::vector<API_Guid> copyElements(const std::vector<API_Guid>& guids);
    // Pastes elements with their user data but without observers, as from
    // another project: a new-element event each.
    std::vector<API_Guid> pasteElements(const std::vector<StoredElement>& elements);
    // Edits an element; observers hear of it.
    bool changeElement(const API_Guid& guid, const std::function<void(StoredElement&)>& edit);
    // Deletes elements; observers hear of it.
    void deleteElements(const std::vector<API_Guid>& guids);
    bool undo();
    bool redo();
    void select(const std::vector<API_Guid>& guids);

    // --- Project --------------------------------------------------------
    bool changeStory(short index);
    // Brings the floor plan's window to the front (after a worksheet or a
    // layout was shown).
    void showFloorPlan();
    void newProject();
    void closeProject();

    // --- Add-on interface -------------------------------------------------
    GSErrCode chooseMenu(short menuResId, Int32 itemIndex);
    GSErrCode sendPaletteMessage(Int32 referenceID, API_PaletteMessageID message, Int64 param = 0);
    void cancelProgress();
    void cancelProgressAfter(int queries);

    // --- Dialogs, palettes, alerts and file dialogs (h.dialogs()) ---------
    // What the user does in the next modal run of a dialog resource.
    void onDialog(short resId, std::function<void(DialogDriver&)> actions);
    // Clicks an item of an open dialog or palette (-1: its close box).
    void click(short dialId, short item);
    // The button that answers the next alert (from 1).
    void answerAlert(short button);
    // The file picked in the next file dialog, or a cancel.
    void chooseFile(const std::string& path);
    void cancelFileDialog();

private:
    // Places the elements as the user's, one undoable step, with one event
    // of the kind each.
    std::vector<API_Guid> insertElements(const char* title, std::vector<StoredElement> elements,
                                         API_ElementDBEventID id);
    void finish();

    Host& m_host;
};

} // namespace host
