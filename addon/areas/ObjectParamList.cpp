/*
 * Reads an element's additional parameters once, in the constructor, and the destructor releases
 * the memo handles. Lookups go by name; any error from the read makes Find return null and GetText
 * return that error.
 */
#include "addon/areas/ObjectParamList.hpp"

#include <cstring>
#include <string>

CObjectParamList::CObjectParamList(const GS::Guid& element)
{
    // Zeroed so that every handle starts null before the read.
    std::memset(&m_Memo, 0, sizeof(m_Memo));
    m_Err = ACAPI_Element_GetMemo(GSGuid2APIGuid(element), &m_Memo, APIMemoMask_AddPars);
    // A read that yields no parameter handle counts as failed, so Find never walks a null handle.
    if (m_Err == NoError && m_Memo.params == nullptr)
        m_Err = APIERR_BADPARS;
}

CObjectParamList::~CObjectParamList() { ACAPI_DisposeElemMemoHdls(&m_Memo); }

const API_AddParType* CObjectParamList::Find(const char* name) const
{
    if (m_Err != NoError)
        return nullptr;
    // The number of parameters comes from the handle's size divided by the record size.
    const GSSize n = BMGetHandleSize(reinterpret_cast<GSConstHandle>(m_Memo.params)) /
                     static_cast<GSSize>(sizeof(API_AddParType));
    for (GSSize i = 0; i < n; ++i) {
        const API_AddParType& p = (*m_Memo.params)[i];
        // A name may fill API_NameLen without a terminator; strnlen keeps the copy within it.
        const std::string own(p.name, strnlen(p.name, API_NameLen));
        if (CHCompareASCII(own.c_str(), name, CS_CaseInsensitive) == 0)
            return &p;
    }
    return nullptr;
}

GSErrCode CObjectParamList::GetText(const char* name, GS::UniString& text) const
{
    if (m_Err != NoError)
        return m_Err;
    const API_AddParType* p = Find(name);
    if (p == nullptr)
        return APIERR_BADNAME;
    text = GS::UniString(p->value.uStr, static_cast<USize>(std::char_traits<GS::UniChar>::length(p->value.uStr)));
    return NoError;
}
