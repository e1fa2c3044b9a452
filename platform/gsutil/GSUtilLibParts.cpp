// CGSUtil: library-part parameters and libraries.

#include "platform/gsutil/GSUtil.hpp"

#include <algorithm>
#include <cstring>

namespace {

// Truncates to `API_NameLen - 1` characters and always terminates the field; a null name gives an
// empty field.
void copyName(char* field, const char* name)
{
    std::strncpy(field, name != nullptr ? name : "", API_NameLen - 1);
    field[API_NameLen - 1] = '\0';
}

// Sends one change request for the element chosen by `ind1`/`ind2`. Numeric callers pass no text
// and text callers pass 0.0, so only one of the two values carries meaning. The text only has to
// live until the call returns.
GSErrCode changeParam(const char* name, double real, const GS::UniChar* text, int ind1, int ind2)
{
    API_ChangeParamType chg;
    std::memset(&chg, 0, sizeof(chg));
    copyName(chg.name, name);
    chg.ind1 = ind1;
    chg.ind2 = ind2;
    chg.realValue = real;
    chg.uStrValue = const_cast<GS::UniChar*>(text);
    return ACAPI_Goodies(APIAny_ChangeAParameterID, &chg);
}

// Opens the parameter editing of the part, asks for a value list and closes
// the editing again in every case; the handles are the caller's to copy.
GSErrCode valueList(API_ElemTypeID type, int libInd, const char* name, API_GetParamValuesType& values)
{
    API_ParamOwnerType owner;
    std::memset(&owner, 0, sizeof(owner));
    owner.libInd = libInd;
    owner.typeID = type;
    // The result of opening is not checked; only the value-list request decides the return value.
    ACAPI_Goodies(APIAny_OpenParametersID, &owner);
    // Cleared before the request so that both handles are null when the host fills neither, which
    // keeps `releaseValueList` harmless after a failure.
    std::memset(&values, 0, sizeof(values));
    copyName(values.name, name);
    GSErrCode err = ACAPI_Goodies(APIAny_GetParamValuesID, &values);
    ACAPI_Goodies(APIAny_CloseParametersID);
    return err;
}

// Called after every `valueList`, also when it failed; it frees both handles and nulls the fields
// so no stale handle stays in the record.
void releaseValueList(API_GetParamValuesType& values)
{
    GSHandle texts = reinterpret_cast<GSHandle>(values.strValues);
    GSHandle reals = reinterpret_cast<GSHandle>(values.realValues);
    BMKillHandle(&texts);
    BMKillHandle(&reals);
    values.strValues = nullptr;
    values.realValues = nullptr;
}

} // namespace

GSErrCode CGSUtil::ChangeObjectParameter(const char* name, bool value, int ind1, int ind2)
{
    // `true` becomes 1.0 and `false` 0.0 through the double overload.
    return ChangeObjectParameter(name, value ? 1.0 : 0.0, ind1, ind2);
}

GSErrCode CGSUtil::ChangeObjectParameter(const char* name, double value, int ind1, int ind2)
{
    return changeParam(name, value, nullptr, ind1, ind2);
}

GSErrCode CGSUtil::ChangeObjectParameter(const char* name, int value, int ind1, int ind2)
{
    return ChangeObjectParameter(name, static_cast<double>(value), ind1, ind2);
}

GSErrCode CGSUtil::ChangeObjectParameter(const char* name, const char* value, int ind1, int ind2)
{
    // The narrow text is converted with the default code page; `text` lives until `changeParam`
    // returns, so the pointer handed on stays valid for the call.
    GS::UniString text(value != nullptr ? value : "", CC_Default);
    return changeParam(name, 0.0, text.ToUStr(), ind1, ind2);
}

GSErrCode CGSUtil::ChangeObjectParameter(const char* name, const GS::UniChar* value, int ind1, int ind2)
{
    return changeParam(name, 0.0, value, ind1, ind2);
}

GSErrCode CGSUtil::ChangeObjectParameter(const char* name, GS::UniString value, int ind1, int ind2)
{
    // `value` is a copy owned by this call, so its buffer lasts through the change request.
    return changeParam(name, 0.0, value.ToUStr(), ind1, ind2);
}

// Fetches the element's memo and scans its parameter records for `name` without regard to case;
// the first match wins. When nothing matches, `*value` is unchanged and NoError can still be
// returned, because `err` reflects only the memo fetch.
GSErrCode CGSUtil::GetObjectParameter(API_Guid& guid, const char* name, double* value)
{
    API_ElementMemo memo;
    std::memset(&memo, 0, sizeof(memo));
    GSErrCode err = ACAPI_Element_GetMemo(guid, &memo, 0x3FFFFFFFBFFFFFFFULL);
    if (err == NoError && memo.params != nullptr) {
        const GSSize n = BMGetHandleSize(reinterpret_cast<GSConstHandle>(memo.params)) /
                         static_cast<GSSize>(sizeof(API_AddParType));
        for (GSSize i = 0; i < n; ++i) {
            const API_AddParType& p = (*memo.params)[i];
            // One byte longer than the name field, so a name filling the whole field still ends in
            // a NUL for the comparison.
            char pname[API_NameLen + 1] = {};
            std::memcpy(pname, p.name, API_NameLen);
            if (CHCompareASCII(pname, name, CS_CaseInsensitive) == 0) {
                *value = p.value.real;
                break;
            }
        }
    }
    ACAPI_DisposeElemMemoHdls(&memo);
    return err;
}

// The string handle holds `nVals` texts back to back, each ending in a NUL. For example, the units
// "ab\0c\0" with `nVals` 2 give "ab" and "c". Results are appended; `values` is not cleared first.
GSErrCode CGSUtil::GetObjectParameterList(API_ElemTypeID type, int libInd, const char* name,
                                          std::vector<GS::UniString>& values)
{
    API_GetParamValuesType list;
    GSErrCode err = valueList(type, libInd, name, list);
    if (err == NoError && list.strValues != nullptr) {
        const GS::UniChar* text = *list.strValues;
        const GSSize units = BMGetHandleSize(reinterpret_cast<GSConstHandle>(list.strValues)) /
                             static_cast<GSSize>(sizeof(GS::UniChar));
        GSSize pos = 0;
        // Each text ends at its NUL; never past the block.
        for (short i = 0; i < list.nVals && pos < units; ++i) {
            GSSize end = pos;
            // A last text without a NUL ends at the end of the block instead of running past it.
            while (end < units && text[end] != 0)
                ++end;
            values.push_back(GS::UniString(text + pos, static_cast<USize>(end - pos)));
            pos = end + 1;
        }
    }
    releaseValueList(list);
    return err;
}

GSErrCode CGSUtil::GetObjectParameterList(API_ElemTypeID type, int libInd, const char* name,
                                          std::vector<API_VLNumType>& values)
{
    API_GetParamValuesType list;
    GSErrCode err = valueList(type, libInd, name, list);
    if (err == NoError && list.realValues != nullptr) {
        const GSSize n = BMGetHandleSize(reinterpret_cast<GSConstHandle>(list.realValues)) /
                         static_cast<GSSize>(sizeof(API_VLNumType));
        // Takes at most `nVals` numbers and never more than the handle holds.
        for (short i = 0; i < list.nVals && i < n; ++i)
            values.push_back((*list.realValues)[i]);
    }
    releaseValueList(list);
    return err;
}

GSErrCode CGSUtil::GetLibPartInd(API_LibTypeID type, const GS::UniChar* name, int* index)
{
    *index = 0;
    API_LibPart part;
    std::memset(&part, 0, sizeof(part));
    part.typeID = type;
    const std::u16string text = name != nullptr ? std::u16string(name) : std::u16string();
    // Keeps one slot free; the memset leaves it zero, so a long name is cut but stays terminated.
    const std::size_t n = std::min<std::size_t>(text.size(), std::size(part.docu_UName) - 1);
    std::copy_n(text.begin(), n, part.docu_UName);
    GSErrCode err = ACAPI_LibPart_Search(&part, false, false);
    if (err == NoError)
        *index = part.index;
    return err;
}

GSErrCode CGSUtil::GetLibInd(const GS::UniChar* name, int* index)
{
    // Runs the same search as `GetLibPartInd` with library type value 4.
    return GetLibPartInd(static_cast<API_LibTypeID>(4), name, index);
}

GSErrCode CGSUtil::ReloadLibrary()
{
    GS::Array<API_LibraryInfo> libraries;
    // Reads the host's library list and sets it again unchanged.
    GSErrCode err = ACAPI_Environment(APIEnv_GetLibrariesID, &libraries);
    if (err == NoError)
        err = ACAPI_Environment(APIEnv_SetLibrariesID, &libraries);
    return err;
}

// The folder is taken as a sibling of the add-on's own file: its location minus the last name,
// plus `folderName`. When a library with that location is already listed, NoError is returned and
// nothing is added.
GSErrCode CGSUtil::AddLibrary(char* folderName)
{
    GS::Array<API_LibraryInfo> libraries;
    GSErrCode err = ACAPI_Environment(APIEnv_GetLibrariesID, &libraries);
    if (err != NoError)
        return err;
    IO::Location folder;
    ACAPI_GetOwnLocation(&folder);
    folder.DeleteLastLocalName();
    folder.AppendToLocal(IO::Name(GS::UniString(folderName != nullptr ? folderName : "", CC_Default)));
    for (const auto& lib : libraries)
        if (lib.location == folder)
            return NoError;
    return ACAPI_Environment(APIEnv_AddLibrariesID, &folder);
}
