/*
 * Runs one parameter-list edit session of the API. Open starts it, and each Set changes a value
 * while no error is held. Finish fetches the changed list and closes the session, but only if Open
 * succeeded.
 */
#include "addon/areas/ObjectParamEdit.hpp"

#include "platform/gsutil/GSUtil.hpp"

GSErrCode CObjectParamEdit::Open(API_ParamOwnerType& owner)
{
    m_Err = ACAPI_Goodies(APIAny_OpenParametersID, &owner);
    // Finish closes only a list that was actually opened.
    m_bOpen = m_Err == NoError;
    return m_Err;
}

GSErrCode CObjectParamEdit::Finish(API_GetParamsType& params)
{
    // Without a successful Open, Finish returns the held error, or NoError if Open was never
    // called, and leaves params untouched.
    if (!m_bOpen)
        return m_Err;
    if (m_Err == NoError)
        m_Err = ACAPI_Goodies(APIAny_GetActParametersID, &params);
    // The list is closed even when an edit or the fetch failed.
    ACAPI_Goodies(APIAny_CloseParametersID);
    m_bOpen = false;
    return m_Err;
}

void CObjectParamEdit::Set(const char* name, bool value, int ind1, int ind2)
{
    if (m_Err == NoError)
        m_Err = CGSUtil::ChangeObjectParameter(name, value, ind1, ind2);
}

void CObjectParamEdit::Set(const char* name, int value, int ind1, int ind2)
{
    if (m_Err == NoError)
        m_Err = CGSUtil::ChangeObjectParameter(name, value, ind1, ind2);
}

void CObjectParamEdit::Set(const char* name, double value, int ind1, int ind2)
{
    if (m_Err == NoError)
        m_Err = CGSUtil::ChangeObjectParameter(name, value, ind1, ind2);
}

void CObjectParamEdit::Set(const char* name, const GS::UniString& value, int ind1, int ind2)
{
    if (m_Err == NoError)
        m_Err = CGSUtil::ChangeObjectParameter(name, value, ind1, ind2);
}
