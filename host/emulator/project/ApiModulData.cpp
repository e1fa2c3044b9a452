// The add-on API's module data over the running host's project.

#include "ApiAccess.hpp"
#include "Handles.hpp"

using namespace host;

// Keeps add-on module data as named records in the project, each holding a version, a platform
// sign and a byte block. GetInfo reads only a record's header, while Get also puts its bytes into
// a new handle for the caller. Store replaces a record whole and counts the store, Delete removes
// one, and GetList reports every name.
GSErrCode ACAPI_ModulData_GetInfo(API_ModulData* info, const GS::UniString& modulName)
{
    ProjectSide* s = currentSide();
    if (s == nullptr)
        return ErrNoHost;
    if (info == nullptr)
        return APIERR_BADPARS;
    const StoredModule* m = s->project->moduleData(modulName);
    if (m == nullptr)
        return APIERR_NOMODULEDATA;
    info->dataVersion = m->version;
    info->platformSign = m->platformSign;
    return NoError;
}

GSErrCode ACAPI_ModulData_Get(API_ModulData* data, const GS::UniString& modulName)
{
    ProjectSide* s = currentSide();
    if (s == nullptr)
        return ErrNoHost;
    if (data == nullptr)
        return APIERR_BADPARS;
    const StoredModule* m = s->project->moduleData(modulName);
    if (m == nullptr)
        return APIERR_NOMODULEDATA;
    // The handle is made before any output field is set, so a failure leaves data untouched.
    GSHandle h = reinterpret_cast<GSHandle>(toHandle(m->bytes));
    if (h == nullptr)
        return APIERR_MEMFULL;
    data->dataVersion = m->version;
    data->platformSign = m->platformSign;
    data->dataHdl = h;
    return NoError;
}

GSErrCode ACAPI_ModulData_Store(const API_ModulData* data, const GS::UniString& modulName)
{
    ProjectSide* s = currentSide();
    if (s == nullptr)
        return ErrNoHost;
    if (data == nullptr || modulName.IsEmpty())
        return APIERR_BADPARS;
    StoredModule m;
    m.version = data->dataVersion;
    m.platformSign = data->platformSign;
    m.bytes = fromHandle(data->dataHdl);
    // Storing under an existing name overwrites the whole record, and the store is counted either
    // way.
    s->project->moduleRecords()[modulName.ToU16String()] = std::move(m);
    s->project->countModuleStore(modulName.ToU16String());
    return NoError;
}

GSErrCode ACAPI_ModulData_Delete(const GS::UniString& modulName)
{
    ProjectSide* s = currentSide();
    if (s == nullptr)
        return ErrNoHost;
    // Deleting a name with no record gives APIERR_NOMODULEDATA.
    return s->project->moduleRecords().erase(modulName.ToU16String()) > 0 ? NoError : APIERR_NOMODULEDATA;
}

GSErrCode ACAPI_ModulData_GetList(GS::Array<GS::UniString>* modulNameList)
{
    ProjectSide* s = currentSide();
    if (s == nullptr)
        return ErrNoHost;
    if (modulNameList == nullptr)
        return APIERR_BADPARS;
    // Names are appended to whatever the list already holds, in the order moduleRecords() gives
    // them.
    for (const auto& [name, m] : s->project->moduleRecords())
        modulNameList->Push(GS::UniString(name));
    return NoError;
}
