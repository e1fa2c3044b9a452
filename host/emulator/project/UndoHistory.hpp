#pragma once
// The host's undo history: each finished command (of the add-on or of the
// user) is one step that the user can undo and redo.

#include "Project.hpp"

#include <functional>
#include <string>
#include <vector>

namespace host {

class Notifications;

class UndoHistory {
public:
    struct Step {
        GS::UniString title;
        ModelState before;
        ModelState after;
    };

    // Runs the action as one step; a nested call runs inside the open step.
    GSErrCode run(Project& project, const GS::UniString& title, const std::function<GSErrCode()>& action);
    bool inCommand() const { return m_depth > 0; }

    // Undo and redo of the last step; the host tells the observers which
    // elements came back, went away or changed. False when there is none.
    bool undo(Project& project, Notifications& notifications);
    bool redo(Project& project, Notifications& notifications);

    const std::vector<Step>& steps() const { return m_undo; }
    std::size_t redoCount() const { return m_redo.size(); }
    // Title of every undoable command the add-on called, in order.
    const std::vector<GS::UniString>& commandTitles() const { return m_titles; }
    // Forgets every step and title.
    void clear();

private:
    static void announce(const ModelState& from, const ModelState& to, bool isUndo, Notifications& notifications);

    std::vector<Step> m_undo;
    std::vector<Step> m_redo;
    std::vector<GS::UniString> m_titles;
    int m_depth = 0;
};

} // namespace host
