/*
 * Stores m_DataType as a 4-byte Int32 in an element's user data and reads it back. GetUserData
 * first calls Clear, so on any failure the object reads TYPE_NONE and version 0.
 */
#include "platform/userdata/MyUserData.hpp"

#include <cstring>

GSErrCode CMyUserData::SetUserData(const API_Elem_Head* head)
{
    API_ElementUserData rec{};
    rec.dataVersion = m_DataVersion;
    rec.platformSign = GS_ACTUAL_PLATFORM_SIGN;
    // This check comes before the allocation, so a wrong version returns without a handle to free.
    if (m_DataVersion != 1)
        return APIERR_BADPARS;
    rec.dataHdl = BMAllocateHandle(sizeof(Int32), ALLOCATE_CLEAR, 0);
    if (rec.dataHdl == nullptr)
        return APIERR_MEMFULL;
    const Int32 value = m_DataType;
    std::memcpy(*rec.dataHdl, &value, sizeof(value));
    rec.flags = 0;
    GSErrCode err = ACAPI_Element_SetUserData(head, &rec);
    // The handle is freed whatever the host returned.
    BMKillHandle(&rec.dataHdl);
    return err;
}

GSErrCode CMyUserData::GetUserData(const API_Elem_Head* head)
{
    Clear();
    API_ElementUserData rec{};
    GSErrCode err = ACAPI_Element_GetUserData(head, &rec, 0);
    // A record read with APIERR_DELETED is still loaded. That code is passed back so the caller
    // can tell the two cases apart.
    if (err == NoError || err == APIERR_DELETED) {
        // A record of fewer than 4 bytes is no tag of the add-on.
        if (rec.dataHdl != nullptr && BMGetHandleSize(rec.dataHdl) >= static_cast<GSSize>(sizeof(Int32))) {
            Int32 value = 0;
            std::memcpy(&value, *rec.dataHdl, sizeof(value));
            m_DataVersion = rec.dataVersion;
            // The stored integer is cast without a range check, so values other than the enum's
            // are kept as they are.
            m_DataType = static_cast<TYPE>(value);
        }
        BMKillHandle(&rec.dataHdl);
    }
    return err;
}
