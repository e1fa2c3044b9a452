/*
 * Records each finished command as a Step that pairs what the command changed with its lead, the
 * changes made outside commands since the step below, both taken from the project's change
 * tracking. run opens a step only at depth 0 and records it only when the project's revision
 * moved. undo and redo pop a step from one stack, replay it through Project::replay, report the
 * differences to the observers and push it onto the other stack. m_depth also stays raised while
 * those reports go out.
 */
#include "UndoHistory.hpp"

#include "Notifications.hpp"

#include <set>

namespace host {

GSErrCode UndoHistory::run(Project& project, const GS::UniString& title, const std::function<GSErrCode()>& action)
{
    // Nested calls only run the action; their changes fall into the outer step and no title is
    // recorded.
    if (m_depth > 0)
        return action ? action() : NoError;
    // The title is kept even when the action changes nothing or throws.
    m_titles.push_back(title);
    project.track(true);
    // Switching tracking on and taking the changes noted so far yields this step's lead.
    ModelDelta lead = project.takeChanges();
    // No step: what changed outside any command stays noted as before.
    auto keepLead = [&] {
        // With both stacks empty there is no step to return to, so tracking is switched off
        // instead of keeping the lead.
        if (m_undo.empty() && m_redo.empty())
            project.track(false);
        else
            project.notePrior(std::move(lead));
    };
    // Whether a step is recorded depends on the revision, not on the returned error: an action
    // that fails after changing something still becomes a step.
    const auto revision = project.revision();
    ++m_depth;
    GSErrCode err = NoError;
    try {
        err = action ? action() : NoError;
    } catch (...) {
        // Depth is restored and the lead kept before rethrowing, so no step is recorded for a
        // throwing action.
        --m_depth;
        keepLead();
        throw;
    }
    --m_depth;
    if (project.revision() != revision) {
        // The first step has nothing below it to go back to.
        if (m_undo.empty())
            lead = {};
        m_undo.push_back(Step{title, std::move(lead), project.takeChanges()});
        // A new step starts a fresh branch, so every step that could be redone is dropped.
        m_redo.clear();
    } else {
        keepLead();
    }
    return err;
}

void UndoHistory::move(Project& project, const std::vector<Project::Move>& moves, ModelDelta pending,
                       bool isUndo, Notifications& notifications)
{
    // Only the elements noted or held by the moves can differ between the
    // state left and the state reached.
    std::set<API_Guid> changed;
    for (const API_Guid& g : project.noted())
        changed.insert(g);
    for (const Project::Move& m : moves)
        for (const ModelDelta::Element& e : m.delta->elements)
            changed.insert(e.guid);
    // The state of each candidate before the replay, compared afterwards to tell which elements
    // went away or changed.
    struct Left {
        API_Elem_Head head;
        std::uint64_t revision;
        bool observed;
    };
    std::map<API_Guid, Left> left;
    for (const API_Guid& g : changed)
        if (const StoredElement* e = project.findElement(g))
            left.emplace(g, Left{e->elem.header, e->revision, e->observed});
    // Copied before the replay so elements that disappear are still reported in their former
    // order.
    const std::vector<API_Guid> leftOrder = project.order();

    project.replay(moves, std::move(pending));

    std::vector<API_NotifyElementType> events;
    std::vector<bool> observed;
    auto add = [&](API_ElementDBEventID id, const API_Elem_Head& head, bool obs) {
        API_NotifyElementType ev{};
        ev.notifID = id;
        ev.elemHead = head;
        events.push_back(ev);
        observed.push_back(obs);
    };
    // First pass, old order: an element gone after the replay is reported with its old header, one
    // with another revision with its new header, observed if either state was.
    for (const API_Guid& g : leftOrder) {
        auto old = left.find(g);
        if (old == left.end())
            continue;
        const StoredElement* now = project.findElement(g);
        if (now == nullptr)
            add(isUndo ? APINotifyElement_Undo_Created : APINotifyElement_Redo_Deleted, old->second.head,
                old->second.observed);
        else if (now->revision != old->second.revision)
            add(isUndo ? APINotifyElement_Undo_Modified : APINotifyElement_Redo_Modified, now->elem.header,
                now->observed || old->second.observed);
    }
    // Second pass, new order: elements among the candidates that did not exist before came back,
    // reported as Undo_Deleted or Redo_Created.
    for (const API_Guid& g : project.order()) {
        if (changed.count(g) == 0 || left.count(g) != 0)
            continue;
        const StoredElement* back = project.findElement(g);
        add(isUndo ? APINotifyElement_Undo_Deleted : APINotifyElement_Redo_Created, back->elem.header,
            back->observed);
    }
    // While observers are told, any run call they make executes inline and records no step.
    ++m_depth;
    notifications.elementBatch(events, observed);
    --m_depth;
}

bool UndoHistory::undo(Project& project, Notifications& notifications)
{
    if (m_undo.empty())
        return false;
    // Taken off the undo stack before the replay; the model goes back to the state before the
    // command.
    Step step = std::move(m_undo.back());
    m_undo.pop_back();
    // The state before the command is the one after the step below with
    // the step's lead on top: the lead stands as noted again.
    move(project, {{&step.change, false}}, step.lead, true, notifications);
    m_redo.push_back(std::move(step));
    return true;
}

bool UndoHistory::redo(Project& project, Notifications& notifications)
{
    if (m_redo.empty())
        return false;
    Step step = std::move(m_redo.back());
    m_redo.pop_back();
    // Redo replays forward the lead, then the change, with nothing pending.
    move(project, {{&step.lead, true}, {&step.change, true}}, {}, false, notifications);
    m_undo.push_back(std::move(step));
    return true;
}

std::size_t UndoHistory::heldRecords() const
{
    std::size_t n = 0;
    // Counts both deltas of every step on both stacks.
    for (const auto* stack : {&m_undo, &m_redo})
        for (const Step& s : *stack)
            n += s.lead.records() + s.change.records();
    return n;
}

void UndoHistory::clear()
{
    // m_depth is left as it is, so clearing inside a command keeps it open.
    m_undo.clear();
    m_redo.clear();
    m_titles.clear();
}

} // namespace host
