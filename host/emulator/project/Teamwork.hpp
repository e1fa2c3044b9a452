#pragma once
// Teamwork state of the running host: the connection to the shared project,
// this member's id, and the reservations of the other members.

#include "ACAPinc.h"

#include <vector>

namespace host {

class Project;
class Notifications;

class Teamwork {
public:
    Teamwork(Project*& project, Notifications& notifications)
        : m_project(project), m_notifications(notifications) {}

    // Connects the project to a teamwork server (online or not).
    void connect(bool online, short myUserId = 1);
    void disconnect() { m_connected = m_online = false; }
    void setOnline(bool online) { m_online = online; }

    bool connected() const { return m_connected; }
    bool online() const { return m_connected && m_online; }
    short userId() const { return m_connected ? m_userId : 0; }

    // Another member reserves or releases an element; the add-on hears of it.
    void reserveByOther(const API_Guid& guid, short otherUserId);
    void releaseByOther(const API_Guid& guid);
    // The teamwork id of the element's holder, 0 when free.
    short owner(const API_Guid& guid) const;

    // The add-on API: reserve (partly) and release; the add-on hears of the
    // change once its call has returned.
    GSErrCode reserve(const GS::Array<API_Guid>& guids, GS::HashTable<API_Guid, short>* conflicts);
    GSErrCode release(const GS::Array<API_Guid>& guids);
    // Every request the add-on made, reserve as +n, release as -n guids.
    const std::vector<int>& requests() const { return m_requests; }

private:
    Project*& m_project;
    Notifications& m_notifications;
    bool m_connected = false;
    bool m_online = false;
    short m_userId = 1;
    std::vector<int> m_requests;
};

} // namespace host
