// The add-on API's teamwork control.

#include "ApiAccess.hpp"

using namespace host;

// Forwards teamwork queries and element reservations to the current side's teamwork state. With no
// current side, the two status queries answer false and reserve and release return ErrNoHost.
// Otherwise each result comes straight from the teamwork object.
bool ACAPI_TeamworkControl_HasConnection()
{
    ProjectSide* s = currentSide();
    return s != nullptr && s->teamwork.connected();
}

bool ACAPI_TeamworkControl_IsOnline()
{
    ProjectSide* s = currentSide();
    return s != nullptr && s->teamwork.online();
}

GSErrCode ACAPI_TeamworkControl_ReserveElements(const GS::Array<API_Guid>& guids,
                                                GS::HashTable<API_Guid, short>* conflicts)
{
    ProjectSide* s = currentSide();
    if (s == nullptr)
        return ErrNoHost;
    return s->teamwork.reserve(guids, conflicts);
}

GSErrCode ACAPI_TeamworkControl_ReleaseElements(const GS::Array<API_Guid>& guids)
{
    ProjectSide* s = currentSide();
    if (s == nullptr)
        return ErrNoHost;
    return s->teamwork.release(guids);
}
