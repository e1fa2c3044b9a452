#pragma once
// Module data: named records of the add-on saved inside the project.

#include "APIProjectBase.h"

struct API_ModulData {
    Int32 dataVersion;
    unsigned short platformSign;
    GSHandle dataHdl;
};

// Version and platform sign of a record; APIERR_NOMODULEDATA when missing.
GSErrCode ACAPI_ModulData_GetInfo(API_ModulData* info, const GS::UniString& modulName);
// The record with a copy of its bytes in a new handle.
GSErrCode ACAPI_ModulData_Get(API_ModulData* data, const GS::UniString& modulName);
// Stores the record, replacing one of the same name.
GSErrCode ACAPI_ModulData_Store(const API_ModulData* data, const GS::UniString& modulName);
GSErrCode ACAPI_ModulData_Delete(const GS::UniString& modulName);
GSErrCode ACAPI_ModulData_GetList(GS::Array<GS::UniString>* modulNameList);
