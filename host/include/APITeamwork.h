#pragma once
// Teamwork: the connection to the shared project and element reservation.

#include "APIProjectBase.h"

bool ACAPI_TeamworkControl_HasConnection();
bool ACAPI_TeamworkControl_IsOnline();
// Reserves the elements; those held by other members stay unreserved and
// appear in conflicts with the holder's teamwork id (partial success).
GSErrCode ACAPI_TeamworkControl_ReserveElements(const GS::Array<API_Guid>& guids,
                                                GS::HashTable<API_Guid, short>* conflicts);
GSErrCode ACAPI_TeamworkControl_ReleaseElements(const GS::Array<API_Guid>& guids);
