#include "UndoHistory.hpp"

#include "Notifications.hpp"

namespace host {

GSErrCode UndoHistory::run(Project& project, const GS::UniString& title, const std::function<GSErrCode()>& action)
{
    if (m_depth > 0)
        return action ? action() : NoError;
    m_titles.push_back(title);
    ModelState before = project.state();
    const auto revision = project.revision();
    ++m_depth;
    GSErrCode err = NoError;
    try {
        err = action ? action() : NoError;
    } catch (...) {
        --m_depth;
        throw;
    }
    --m_depth;
    if (project.revision() != revision) {
        m_undo.push_back(Step{title, std::move(before), project.state()});
        m_redo.clear();
    }
    return err;
}

void UndoHistory::announce(const ModelState& from, const ModelState& to, bool isUndo,
                           Notifications& notifications)
{
    // from: the state that is left; to: the state that comes back.
    std::vector<API_NotifyElementType> events;
    std::vector<bool> observed;
    auto add = std::function<void(API_ElementDBEventID, const StoredElement&, bool)>(
        [&](API_ElementDBEventID id, const StoredElement& e, bool obs) {
            API_NotifyElementType ev{};
            ev.notifID = id;
            ev.elemHead = e.elem.header;
            events.push_back(ev);
            observed.push_back(obs);
        });
    for (const auto& g : from.order) {
        const StoredElement& old = from.elements.at(g);
        auto it = to.elements.find(g);
        if (it == to.elements.end())
            add(isUndo ? APINotifyElement_Undo_Created : APINotifyElement_Redo_Deleted, old, old.observed);
        else if (it->second.revision != old.revision)
            add(isUndo ? APINotifyElement_Undo_Modified : APINotifyElement_Redo_Modified, it->second,
                it->second.observed || old.observed);
    }
    for (const auto& g : to.order) {
        if (from.elements.count(g) != 0)
            continue;
        const StoredElement& back = to.elements.at(g);
        add(isUndo ? APINotifyElement_Undo_Deleted : APINotifyElement_Redo_Created, back, back.observed);
    }
    notifications.elementBatch(events, observed);
}

bool UndoHistory::undo(Project& project, Notifications& notifications)
{
    if (m_undo.empty())
        return false;
    Step step = std::move(m_undo.back());
    m_undo.pop_back();
    ModelState left = project.state();
    project.restore(step.before);
    ++m_depth;
    announce(left, step.before, true, notifications);
    --m_depth;
    m_redo.push_back(std::move(step));
    return true;
}

bool UndoHistory::redo(Project& project, Notifications& notifications)
{
    if (m_redo.empty())
        return false;
    Step step = std::move(m_redo.back());
    m_redo.pop_back();
    ModelState left = project.state();
    project.restore(step.after);
    ++m_depth;
    announce(left, step.after, false, notifications);
    --m_depth;
    m_undo.push_back(std::move(step));
    return true;
}

void UndoHistory::clear()
{
    m_undo.clear();
    m_redo.clear();
    m_titles.clear();
}

} // namespace host
