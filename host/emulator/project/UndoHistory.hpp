#pragma once
// The host's undo history: each finished command (of the add-on or of the
// user) is one step that the user can undo and redo. A step keeps only what
// its command changed, and what changed between the step before and the
// command's start; so the history grows with the changes, not with the
// model times the steps.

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
        // From the state after the step below to the command's start (what
        // was changed outside any command meanwhile).
        ModelDelta lead;
        // What the command changed.
        ModelDelta change;
    };

    // Runs the action as one step; a nested call runs inside the open step.
    GSErrCode run(Project& project, const GS::UniString& title, const std::function<GSErrCode()>& action);
    bool inCommand() const { return m_depth > 0; }

    // Undo and redo of the last step: the model becomes exactly what it
    // was before or after the step's command (the live elements keep their
    // reservations); the host tells the observers which elements came back,
    // went away or changed. False when there is none.
    bool undo(Project& project, Notifications& notifications);
    bool redo(Project& project, Notifications& notifications);

    const std::vector<Step>& steps() const { return m_undo; }
    std::size_t redoCount() const { return m_redo.size(); }
    // Element records and order entries the undo and redo steps hold.
    std::size_t heldRecords() const;
    // Title of every undoable command the add-on called, in order.
    const std::vector<GS::UniString>& commandTitles() const { return m_titles; }
    // Forgets every step and title.
    void clear();

private:
    // Brings the project through the moves and tells the observers.
    void move(Project& project, const std::vector<Project::Move>& moves, ModelDelta pending, bool isUndo,
              Notifications& notifications);

    std::vector<Step> m_undo;
    std::vector<Step> m_redo;
    std::vector<GS::UniString> m_titles;
    int m_depth = 0;
};

} // namespace host
