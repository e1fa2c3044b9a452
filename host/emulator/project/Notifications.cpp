/*
 * Keeps the add-on's installed handlers and delivers the host's events to them. Project events go
 * to one handler, but only when the id's bit is in the mask. Element events go out in batches:
 * each receiver gets a begin mark, then its events in input order, then an end mark. Every raised
 * id is appended to m_raised, for tests. Posted actions wait until flush runs them.
 */
#include "Notifications.hpp"

#include <algorithm>

namespace host {

void Notifications::catchProjectEvents(GSFlags mask, APIProjectEventHandlerProc* handler)
{
    m_projectHandler = handler;
    // Removing the handler also zeroes the mask, so projectMask() reads 0 afterwards.
    m_projectMask = handler != nullptr ? mask : 0;
}

void Notifications::catchNewElement(API_ElemTypeID type, APIElementEventHandlerProc* handler)
{
    if (handler == nullptr) {
        // A null handler uninstalls. For API_ZombieElemID, the catch-all type, it drops every
        // type's handler; for any other type it drops only that type's.
        if (type == API_ZombieElemID)
            m_newElement.clear();
        else
            m_newElement.erase(type);
        return;
    }
    m_newElement[type] = handler;
}

APIElementEventHandlerProc* Notifications::newElementHandler(API_ElemTypeID type) const
{
    auto it = m_newElement.find(type);
    if (it != m_newElement.end())
        return it->second;
    // When the type has no handler of its own, the catch-all installed under API_ZombieElemID
    // answers, if there is one.
    it = m_newElement.find(API_ZombieElemID);
    return it != m_newElement.end() ? it->second : nullptr;
}

void Notifications::projectEvent(API_NotifyEventID id, Int32 param)
{
    // Recorded even when no handler catches it.
    m_raised.push_back(id);
    if (m_projectHandler != nullptr && (m_projectMask & static_cast<GSFlags>(id)) != 0)
        m_projectHandler(id, param);
}

void Notifications::elementBatch(const std::vector<API_NotifyElementType>& events,
                                 const std::vector<bool>& observed)
{
    std::vector<std::pair<APIElementEventHandlerProc*, const API_NotifyElementType*>> routed;
    for (std::size_t i = 0; i < events.size(); ++i) {
        const API_NotifyElementType& ev = events[i];
        APIElementEventHandlerProc* proc = nullptr;
        if (ev.notifID == APINotifyElement_New || ev.notifID == APINotifyElement_Copy)
            proc = newElementHandler(ev.elemHead.typeID);
        else if (i < observed.size() && observed[i])
            proc = m_observer;
        if (proc != nullptr)
            routed.emplace_back(proc, &ev);
    }
    // With no receiver at all, no begin or end mark is raised.
    if (routed.empty())
        return;
    // Each distinct handler, in order of first use, so each gets exactly one begin and one end
    // mark however many events it receives.
    std::vector<APIElementEventHandlerProc*> receivers;
    for (const auto& r : routed)
        if (std::find(receivers.begin(), receivers.end(), r.first) == receivers.end())
            receivers.push_back(r.first);

    API_NotifyElementType mark{};
    mark.notifID = APINotifyElement_BeginEvents;
    m_raised.push_back(mark.notifID);
    for (auto* proc : receivers)
        proc(&mark);
    for (const auto& r : routed) {
        m_raised.push_back(r.second->notifID);
        r.first(r.second);
    }
    mark.notifID = APINotifyElement_EndEvents;
    m_raised.push_back(mark.notifID);
    for (auto* proc : receivers)
        proc(&mark);
}

void Notifications::selectionChanged(const API_Neig& neig)
{
    if (m_selection != nullptr)
        m_selection(&neig);
}

void Notifications::reservationChanged(const GS::HashTable<API_Guid, short>& reserved,
                                       const GS::HashSet<API_Guid>& released,
                                       const GS::HashSet<API_Guid>& deleted)
{
    if (m_reservation != nullptr)
        m_reservation(reserved, released, deleted);
}

void Notifications::flush()
{
    while (!m_pending.empty()) {
        // The list is moved out first, so actions posted while running wait for the next pass; the
        // loop ends when a pass posts none.
        auto pending = std::move(m_pending);
        m_pending.clear();
        for (auto& action : pending)
            action();
    }
}

} // namespace host
