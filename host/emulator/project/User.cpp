/*
 * Acts as the person at the host: each method changes the current project through ProjectSide,
 * sends the notifications the host would send, and ends with finish, which flushes the host's
 * notifications. Element edits run inside UndoHistory::run, so each one becomes a single undoable
 * step with its title. Copy and paste share insertElements, differing in the event kind and in
 * whether observers are kept. Project-wide actions such as a new project replace the project and
 * its undo history through ProjectSide.
 */
#include "User.hpp"

#include "../Host.hpp"
#include "ProjectSide.hpp"

namespace host {

namespace {

// Only the notification ID and the element's current header are set; every other field stays zero.
API_NotifyElementType event(API_ElementDBEventID id, const StoredElement& e)
{
    API_NotifyElementType ev{};
    ev.notifID = id;
    ev.elemHead = e.elem.header;
    return ev;
}

} // namespace

void User::finish()
{
    m_host.side().notifications.flush();
}

API_Guid User::createElement(API_Element elem, StoredMemo memo)
{
    ProjectSide& s = m_host.side();
    API_Guid guid{};
    // guid is captured by reference and set inside the action, so it is valid once run returns.
    s.undo.run(*s.project, "Create", [&] {
        guid = s.project->addElement(elem, std::move(memo));
        // A freshly drawn element is always reported as not observed.
        s.notifications.elementBatch({event(APINotifyElement_New, *s.project->findElement(guid))}, {false});
        return NoError;
    });
    finish();
    return guid;
}

std::vector<API_Guid> User::insertElements(const char* title, std::vector<StoredElement> elements,
                                           API_ElementDBEventID id)
{
    ProjectSide& s = m_host.side();
    std::vector<API_Guid> placed;
    s.undo.run(*s.project, title, [&] {
        std::vector<API_NotifyElementType> events;
        for (StoredElement& e : elements) {
            // Each placed element belongs to the current member: userId() gives 0 when not
            // connected, leaving the element free.
            e.elem.header.lockOwner = s.teamwork.userId();
            const API_Guid g = s.project->insertElement(std::move(e));
            placed.push_back(g);
            events.push_back(event(id, *s.project->findElement(g)));
        }
        // One batch for the whole insertion, every event marked as not observed.
        s.notifications.elementBatch(events, std::vector<bool>(events.size(), false));
        return NoError;
    });
    finish();
    return placed;
}

std::vector<API_Guid> User::copyElements(const std::vector<API_Guid>& guids)
{
    std::vector<StoredElement> copies;
    // Unknown guids are dropped; each copy keeps the source's user data and observed flag.
    for (const auto& g : guids)
        if (const StoredElement* source = m_host.side().project->findElement(g))
            copies.push_back(*source);
    return insertElements("Copy", std::move(copies), APINotifyElement_Copy);
}

std::vector<API_Guid> User::pasteElements(const std::vector<StoredElement>& elements)
{
    std::vector<StoredElement> pasted = elements;
    // Clearing observed makes the pasted elements arrive without observers.
    for (StoredElement& e : pasted)
        e.observed = false;
    return insertElements("Paste", std::move(pasted), APINotifyElement_New);
}

bool User::changeElement(const API_Guid& guid, const std::function<void(StoredElement&)>& edit)
{
    ProjectSide& s = m_host.side();
    // Checked before run, so an unknown guid returns false without recording a title or a step.
    if (s.project->findElement(guid) == nullptr)
        return false;
    s.undo.run(*s.project, "Edit", [&] {
        // Taken for writing inside the step, so that the step holds it.
        StoredElement* e = s.project->element(guid);
        edit(*e);
        // The header's guid is restored after the edit, so an edit cannot change the element's
        // identity.
        e->elem.header.guid = guid;
        s.project->touch(*e);
        s.notifications.elementBatch({event(APINotifyElement_Change, *e)}, {e->observed});
        return NoError;
    });
    finish();
    return true;
}

void User::deleteElements(const std::vector<API_Guid>& guids)
{
    ProjectSide& s = m_host.side();
    s.undo.run(*s.project, "Delete", [&] {
        std::vector<API_NotifyElementType> events;
        std::vector<bool> observed;
        // Each event is built before removal, while the header still exists; unknown guids are
        // skipped, and an empty list still records the title.
        for (const auto& g : guids) {
            const StoredElement* e = s.project->findElement(g);
            if (e == nullptr)
                continue;
            events.push_back(event(APINotifyElement_Delete, *e));
            observed.push_back(e->observed);
            s.project->removeElement(g);
        }
        s.notifications.elementBatch(events, observed);
        return NoError;
    });
    finish();
}

bool User::undo()
{
    ProjectSide& s = m_host.side();
    // finish runs even when there was nothing to undo.
    bool done = s.undo.undo(*s.project, s.notifications);
    finish();
    return done;
}

bool User::redo()
{
    ProjectSide& s = m_host.side();
    bool done = s.undo.redo(*s.project, s.notifications);
    finish();
    return done;
}

void User::select(const std::vector<API_Guid>& guids)
{
    ProjectSide& s = m_host.side();
    auto& sel = s.project->selection();
    // The selection is replaced; unknown guids are dropped, and neig names the first selected
    // element, or stays zero when none is left.
    sel.clear();
    for (const auto& g : guids)
        if (s.project->findElement(g) != nullptr)
            sel.push_back(g);
    API_Neig neig{};
    if (!sel.empty()) {
        const StoredElement* e = s.project->findElement(sel.front());
        neig.neigID = e->elem.header.typeID;
        neig.guid = sel.front();
    }
    s.notifications.selectionChanged(neig);
    finish();
}

bool User::changeStory(short index)
{
    ProjectSide& s = m_host.side();
    // An invalid story index returns false with no event and without finish.
    if (!s.project->setCurrentStory(index))
        return false;
    s.notifications.projectEvent(APINotify_ChangeFloor, index);
    finish();
    return true;
}

void User::showFloorPlan()
{
    Project& p = *m_host.side().project;
    const std::vector<StoredDatabase>& dbs = p.databases();
    // The first floor plan database is made current; without one nothing changes but finish still
    // runs.
    for (std::size_t i = 0; i < dbs.size(); ++i) {
        if (dbs[i].type == APIWind_FloorPlanID) {
            p.setCurrentDatabase(static_cast<Int32>(i));
            p.setCurrentWindowType(APIWind_FloorPlanID);
            break;
        }
    }
    finish();
}

void User::newProject()
{
    ProjectSide& s = m_host.side();
    // Close is sent while the old project is still in place, New after replaceProject has also
    // cleared the undo history.
    s.notifications.projectEvent(APINotify_Close);
    s.replaceProject(std::make_unique<Project>());
    s.teamwork.disconnect();
    s.notifications.projectEvent(APINotify_New);
    finish();
}

void User::closeProject()
{
    ProjectSide& s = m_host.side();
    // Only the event is sent; the project itself stays loaded.
    s.notifications.projectEvent(APINotify_Close);
    finish();
}

GSErrCode User::chooseMenu(short menuResId, Int32 itemIndex)
{
    ProjectSide& s = m_host.side();
    APIMenuCommandProc* proc = s.menus.handler(menuResId);
    // No handler for the menu gives APIERR_BADID without finish.
    if (proc == nullptr)
        return APIERR_BADID;
    API_MenuParams params{};
    params.menuItemRef.menuResID = menuResId;
    params.menuItemRef.itemIndex = itemIndex;
    GSErrCode err = proc(&params);
    finish();
    return err;
}

GSErrCode User::sendPaletteMessage(Int32 referenceID, API_PaletteMessageID message, Int64 param)
{
    ProjectSide& s = m_host.side();
    auto it = s.modelessWindows.find(referenceID);
    // An unknown window or one without a callback gives APIERR_BADID.
    if (it == s.modelessWindows.end() || it->second.proc == nullptr)
        return APIERR_BADID;
    GSErrCode err = it->second.proc(referenceID, message, param);
    finish();
    return err;
}

// These two only arm the progress window and send nothing, so no finish.
void User::cancelProgress() { m_host.side().progress.cancel(); }

void User::cancelProgressAfter(int queries) { m_host.side().progress.cancelAfter(queries); }

} // namespace host
