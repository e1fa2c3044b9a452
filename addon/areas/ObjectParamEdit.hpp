#pragma once
// One edit of a library part's parameter list: Open, the values, Finish.
// The first failing write is kept and stops the later ones; Finish always
// closes the list.

#include "ACAPinc.h"
#include "UniString.hpp"

class CObjectParamEdit {
public:
    GSErrCode Open(API_ParamOwnerType& owner);
    // Takes the changed list when all went well, closes it in every case.
    GSErrCode Finish(API_GetParamsType& params);

    void Set(const char* name, bool value, int ind1 = 0, int ind2 = 0);
    void Set(const char* name, int value, int ind1 = 0, int ind2 = 0);
    void Set(const char* name, double value, int ind1 = 0, int ind2 = 0);
    void Set(const char* name, const GS::UniString& value, int ind1 = 0, int ind2 = 0);

    GSErrCode m_Err = NoError;

private:
    bool m_bOpen = false;
};
