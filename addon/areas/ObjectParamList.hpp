#pragma once
// A placed object's library-part parameters, read once from its memo and
// released with the reader.

#include "ACAPinc.h"
#include "GSGuid.hpp"
#include "UniString.hpp"

class CObjectParamList {
public:
    explicit CObjectParamList(const GS::Guid& element);
    ~CObjectParamList();
    CObjectParamList(const CObjectParamList&) = delete;
    CObjectParamList& operator=(const CObjectParamList&) = delete;

    // The parameter of the name, letter case aside; null when missing or
    // when the list could not be read.
    const API_AddParType* Find(const char* name) const;
    // The text value of a parameter; APIERR_BADNAME when it is missing.
    GSErrCode GetText(const char* name, GS::UniString& text) const;

    GSErrCode m_Err = NoError;

private:
    API_ElementMemo m_Memo;
};
