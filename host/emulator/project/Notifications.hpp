#pragma once
// The add-on's installed notification handlers, and the host raising events
// to them. Events come from what the user does through the driver; what the
// add-on does itself is never reported as a user event.

#include "ACAPinc.h"

#include <functional>
#include <map>
#include <vector>

namespace host {

class Project;

class Notifications {
public:
    // --- Installation (the add-on API) ---------------------------------
    void catchProjectEvents(GSFlags mask, APIProjectEventHandlerProc* handler);
    void catchNewElement(API_ElemTypeID type, APIElementEventHandlerProc* handler);
    void installObserver(APIElementEventHandlerProc* handler) { m_observer = handler; }
    void catchSelectionChange(APISelectionChangeHandlerProc* handler) { m_selection = handler; }
    void catchReservationChange(APIReservationChangeHandlerProc* handler) { m_reservation = handler; }

    bool hasProjectHandler() const { return m_projectHandler != nullptr; }
    GSFlags projectMask() const { return m_projectMask; }
    bool hasNewElementHandler() const { return !m_newElement.empty(); }
    bool hasObserver() const { return m_observer != nullptr; }
    bool hasSelectionHandler() const { return m_selection != nullptr; }
    bool hasReservationHandler() const { return m_reservation != nullptr; }

    // --- Raising (the host) ---------------------------------------------
    void projectEvent(API_NotifyEventID id, Int32 param = 0);
    // One batch: -1, the events that have a receiver, -2. Creations and
    // copies go to the new-element catch of their type; the other events
    // to the observer when the element is observed (observedBefore covers
    // elements that an undo or redo brings back or takes away).
    void elementBatch(const std::vector<API_NotifyElementType>& events, const std::vector<bool>& observed);
    void selectionChanged(const API_Neig& neig);
    void reservationChanged(const GS::HashTable<API_Guid, short>& reserved,
                            const GS::HashSet<API_Guid>& released, const GS::HashSet<API_Guid>& deleted);

    // Notifications that the host sends once the add-on's call has returned.
    void post(std::function<void()> action) { m_pending.push_back(std::move(action)); }
    void flush();

    // Every event raised, for tests: project events as their id, element
    // events as their code.
    const std::vector<Int32>& raised() const { return m_raised; }

private:
    APIElementEventHandlerProc* newElementHandler(API_ElemTypeID type) const;

    GSFlags m_projectMask = 0;
    APIProjectEventHandlerProc* m_projectHandler = nullptr;
    std::map<Int32, APIElementEventHandlerProc*> m_newElement;  // type 0: every type
    APIElementEventHandlerProc* m_observer = nullptr;
    APISelectionChangeHandlerProc* m_selection = nullptr;
    APIReservationChangeHandlerProc* m_reservation = nullptr;
    std::vector<std::function<void()>> m_pending;
    std::vector<Int32> m_raised;
};

} // namespace host
