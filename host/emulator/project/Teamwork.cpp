/*
 * Keeps each element's reservation in its header's lockOwner field, 0 meaning free and any other
 * value a member's teamwork id. Moves by other members change the owner and notify the add-on at
 * once. The add-on's reserve and release first log the request, then fail unless connected and
 * online, and post their notification so it arrives later. m_project is a reference to the pointer
 * ProjectSide holds, so after replaceProject every call reaches the new project.
 */
#include "Teamwork.hpp"

#include "Notifications.hpp"
#include "Project.hpp"

namespace host {

void Teamwork::connect(bool online, short myUserId)
{
    m_connected = true;
    m_online = online;
    // An id of 0 or below becomes 1, because 0 is the lockOwner value of a free element:
    // connect(true, -3) gives userId 1.
    m_userId = myUserId > 0 ? myUserId : 1;
}

void Teamwork::reserveByOther(const API_Guid& guid, short otherUserId)
{
    StoredElement* e = m_project->element(guid);
    if (e == nullptr)
        return;
    // No connection or online check here, so another member's move lands even while this host is
    // offline.
    e->elem.header.lockOwner = otherUserId;
    GS::HashTable<API_Guid, short> reserved;
    reserved.Put(guid, otherUserId);
    m_notifications.reservationChanged(reserved, {}, {});
}

void Teamwork::releaseByOther(const API_Guid& guid)
{
    StoredElement* e = m_project->element(guid);
    if (e == nullptr)
        return;
    e->elem.header.lockOwner = 0;
    GS::HashSet<API_Guid> released;
    released.Add(guid);
    m_notifications.reservationChanged({}, released, {});
}

short Teamwork::owner(const API_Guid& guid) const
{
    const StoredElement* e = m_project->findElement(guid);
    return e != nullptr ? e->elem.header.lockOwner : 0;
}

GSErrCode Teamwork::reserve(const GS::Array<API_Guid>& guids, GS::HashTable<API_Guid, short>* conflicts)
{
    // Logged before the checks, so failed requests appear in requests() too: reserving three guids
    // adds +3 whatever the outcome.
    m_requests.push_back(static_cast<int>(guids.GetSize()));
    if (!m_connected)
        return APIERR_NOTEAMWORKPROJECT;
    if (!m_online)
        return APIERR_SERVICEFAILED;
    GS::HashTable<API_Guid, short> reserved;
    for (const API_Guid& g : guids) {
        StoredElement* e = m_project->element(g);
        // Unknown guids are skipped without an error.
        if (e == nullptr)
            continue;
        short& owner = e->elem.header.lockOwner;
        // An element this member already holds counts as reserved again and is included in the
        // notification.
        if (owner == 0 || owner == m_userId) {
            owner = m_userId;
            reserved.Put(g, m_userId);
        } else if (conflicts != nullptr) {
            conflicts->Put(g, owner);
        }
    }
    if (!reserved.IsEmpty())
        m_notifications.post([this, reserved] { m_notifications.reservationChanged(reserved, {}, {}); });
    return NoError;
}

GSErrCode Teamwork::release(const GS::Array<API_Guid>& guids)
{
    m_requests.push_back(-static_cast<int>(guids.GetSize()));
    if (!m_connected)
        return APIERR_NOTEAMWORKPROJECT;
    if (!m_online)
        return APIERR_SERVICEFAILED;
    GS::HashSet<API_Guid> released;
    for (const API_Guid& g : guids) {
        StoredElement* e = m_project->element(g);
        // Only elements this member holds are freed; free elements and other members' elements are
        // passed over silently.
        if (e != nullptr && e->elem.header.lockOwner == m_userId) {
            e->elem.header.lockOwner = 0;
            released.Add(g);
        }
    }
    if (!released.IsEmpty())
        m_notifications.post([this, released] { m_notifications.reservationChanged({}, released, {}); });
    return NoError;
}

} // namespace host
