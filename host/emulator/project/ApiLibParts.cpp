// The add-on API's library parts and goodies: parameter editing of library
// parts, element type names, hotlinks.

#include "ApiAccess.hpp"
#include "BuiltInLibrary.hpp"
#include "Handles.hpp"

#include <cmath>
#include <cstring>
#include <numbers>

using namespace host;

// Serves library part lookups and the parameter-editing requests of ACAPI_Goodies over the current
// side's project. ACAPI_LibPart_Search resolves a part's type and name to a nonzero index,
// ACAPI_LibPart_Get reads a part back by that index, and ACAPI_LibPart_GetParams copies a part's
// a, b and parameters into a new handle. Parameter editing is a session kept in the side's params.
// OpenParameters copies the parameters of a placed object or of a library part into the session.
// ChangeAParameter and GetParamValues work on that copy, GetActParameters hands it out as a
// handle, and CloseParameters ends it; each call after open is refused while no session is open.
GSErrCode ACAPI_LibPart_Search(API_LibPart* ancestor, bool, bool)
{
    ProjectSide* s = currentSide();
    if (s == nullptr)
        return ErrNoHost;
    if (ancestor == nullptr)
        return APIERR_BADPARS;
    // The stand-in never creates a missing part.
    Int32 index = s->project->findLibPart(ancestor->typeID, fieldText(ancestor->docu_UName, 128));
    if (index == 0)
        return APIERR_BADNAME;
    ancestor->index = index;
    return NoError;
}

GSErrCode ACAPI_LibPart_Get(API_LibPart* libPart)
{
    ProjectSide* s = currentSide();
    if (s == nullptr)
        return ErrNoHost;
    if (libPart == nullptr)
        return APIERR_BADPARS;
    // The part is found by the index held in the record, as ACAPI_LibPart_Search fills it in.
    const StoredLibPart* part = s->project->libPart(libPart->index);
    if (part == nullptr)
        return APIERR_BADINDEX;
    libPart->typeID = part->type;
    setFieldText(libPart->docu_UName, 128, part->name);
    // The file name is the part name with .gsm appended, cut to the 128-character field like the
    // name.
    setFieldText(libPart->file_UName, 128, part->name + u".gsm");
    libPart->missingDef = false;
    return NoError;
}

GSErrCode ACAPI_LibPart_GetParams(Int32 libInd, double* a, double* b, Int32* addParNum, API_AddParType*** addPars)
{
    ProjectSide* s = currentSide();
    if (s == nullptr)
        return ErrNoHost;
    const StoredLibPart* part = s->project->libPart(libInd);
    if (part == nullptr)
        return APIERR_BADINDEX;
    if (a != nullptr)
        *a = part->a;
    if (b != nullptr)
        *b = part->b;
    if (addParNum != nullptr)
        *addParNum = static_cast<Int32>(part->params.size());
    // A new handle is made on each call; if allocation fails, *addPars stays null after a, b and
    // the count have already been written.
    if (addPars != nullptr) {
        *addPars = paramsToHandle(part->params);
        if (*addPars == nullptr)
            return APIERR_MEMFULL;
    }
    return NoError;
}

GSErrCode ACAPI_Register_BuiltInLibrary()
{
    ProjectSide* s = currentSide();
    if (s == nullptr)
        return ErrNoHost;
    // The flag is set only when the library file loads; a failed load leaves it as it was and
    // returns the loader's error.
    GSErrCode err = BuiltInLibrary::load(*s->project);
    if (err == NoError)
        s->builtInLibraryRegistered = true;
    return err;
}

namespace {

StoredParam* findParam(std::vector<StoredParam>& params, const char* name, std::size_t capacity)
{
    // The name field need not end in a zero, so at most capacity characters are read; the
    // comparison ignores ASCII case, and the first match wins.
    const std::string wanted(name, strnlen(name, capacity));
    for (auto& p : params)
        if (CHCompareASCII(p.name.c_str(), wanted.c_str(), CS_CaseInsensitive) == 0)
            return &p;
    return nullptr;
}

GSErrCode openParams(ProjectSide& s, const API_ParamOwnerType* owner)
{
    if (owner == nullptr)
        return APIERR_BADPARS;
    // Sessions do not nest: a second open while one is open is refused and leaves the first
    // untouched.
    if (s.params.open)
        return APIERR_REFUSEDCMD;
    // The new session is built aside and moved in only on success, so a failed open keeps the
    // previous session and its opened and closed counters as they were.
    ParamSession session;
    session.opened = s.params.opened;
    session.closed = s.params.closed;
    // A non-null GUID names a placed element, which must be an object, and its memo parameters and
    // a, b are used; a null GUID uses the library part at owner->libInd.
    if (!(owner->guid == APINULLGuid)) {
        const StoredElement* e = s.project->findElement(owner->guid);
        if (e == nullptr || e->elem.header.typeID != API_ObjectID)
            return APIERR_BADINDEX;
        // The session works on copies, so changes made through it do not touch the element's memo
        // or the library part.
        session.params = e->memo.params;
        session.a = e->elem.object.a;
        session.b = e->elem.object.b;
    } else {
        const StoredLibPart* part = s.project->libPart(owner->libInd);
        if (part == nullptr)
            return APIERR_BADINDEX;
        session.params = part->params;
        session.a = part->a;
        session.b = part->b;
    }
    session.open = true;
    session.owner = *owner;
    ++session.opened;
    s.params = std::move(session);
    return NoError;
}

GSErrCode changeParam(ProjectSide& s, const API_ChangeParamType* change)
{
    if (change == nullptr)
        return APIERR_BADPARS;
    if (!s.params.open)
        return APIERR_REFUSEDCMD;
    StoredParam* p = findParam(s.params.params, change->name, API_NameLen);
    if (p == nullptr)
        return APIERR_BADNAME;
    // With both indices 0 the call addresses the whole parameter. Any other pair addresses one
    // cell, counted from 1, and needs an array parameter with ind1 within dim1 and ind2 within
    // dim2.
    const bool cell = change->ind1 != 0 || change->ind2 != 0;
    if (cell && (!p->isArray() || change->ind1 < 1 || change->ind1 > p->dim1 || change->ind2 < 1 ||
                 change->ind2 > p->dim2))
        return APIERR_BADINDEX;
    if (p->isText()) {
        if (change->uStrValue == nullptr)
            return APIERR_BADPARS;
        std::u16string text(change->uStrValue);
        // Cells are stored row by row: with dim2 = 3, ind1 = 2 and ind2 = 1 land at (2 - 1) * 3 +
        // (1 - 1) = 3.
        if (cell)
            p->texts[static_cast<std::size_t>(change->ind1 - 1) * p->dim2 + (change->ind2 - 1)] = text;
        else
            p->text = text;
        return NoError;
    }
    // Angles are given in degrees and kept in radians.
    double value = change->realValue;
    if (p->type == APIParT_Angle)
        value = value * std::numbers::pi / 180.0;
    if (cell)
        p->reals[static_cast<std::size_t>(change->ind1 - 1) * p->dim2 + (change->ind2 - 1)] = value;
    else
        p->real = value;
    // A change to a parameter named exactly A or B also updates the session's a or b, which
    // GetActParameters reports.
    if (std::strcmp(p->name.c_str(), "A") == 0)
        s.params.a = value;
    else if (std::strcmp(p->name.c_str(), "B") == 0)
        s.params.b = value;
    return NoError;
}

GSErrCode paramValues(ProjectSide& s, API_GetParamValuesType* request)
{
    if (request == nullptr)
        return APIERR_BADPARS;
    if (!s.params.open)
        return APIERR_REFUSEDCMD;
    StoredParam* p = findParam(s.params.params, request->name, API_NameLen);
    if (p == nullptr)
        return APIERR_BADNAME;
    std::vector<GS::UniChar> texts;
    // The value texts are packed end to end, each followed by a zero: texts "ab" and "c" give a,
    // b, 0, c, 0.
    for (const auto& t : p->valueTexts) {
        texts.insert(texts.end(), t.begin(), t.end());
        texts.push_back(0);
    }
    // nVals counts the texts when there are any, and the numbers otherwise.
    request->nVals = static_cast<Int32>(p->valueTexts.empty() ? p->valueNums.size() : p->valueTexts.size());
    request->strValues = nullptr;
    request->realValues = nullptr;
    // A handle is made only for a non-empty list, so an empty list stays null; if the number
    // handle fails, the text handle already made is freed.
    if (!texts.empty() && (request->strValues = toHandle(texts)) == nullptr)
        return APIERR_MEMFULL;
    if (!p->valueNums.empty() && (request->realValues = toHandle(p->valueNums)) == nullptr) {
        killHandle(request->strValues);
        return APIERR_MEMFULL;
    }
    return NoError;
}

// Gives a fixed display name for each listed element type; any other type gives nullptr, which the
// caller reports as bad parameters.
const char16_t* typeName(API_ElemTypeID type)
{
    switch (type) {
    case API_WallID: return u"壁";
    case API_ColumnID: return u"柱";
    case API_BeamID: return u"梁";
    case API_WindowID: return u"窓";
    case API_DoorID: return u"ドア";
    case API_ObjectID: return u"オブジェクト";
    case API_LampID: return u"照明";
    case API_SlabID: return u"スラブ";
    case API_RoofID: return u"屋根";
    case API_MeshID: return u"メッシュ";
    case API_DimensionID: return u"寸法線";
    case API_RadialDimensionID: return u"半径寸法";
    case API_LevelDimensionID: return u"レベル寸法";
    case API_AngleDimensionID: return u"角度寸法";
    case API_TextID: return u"テキスト";
    case API_LabelID: return u"ラベル";
    case API_ZoneID: return u"ゾーン";
    case API_HatchID: return u"塗りつぶし";
    case API_LineID: return u"線";
    case API_PolyLineID: return u"ポリライン";
    case API_ArcID: return u"円弧";
    case API_CircleID: return u"円";
    case API_SplineID: return u"スプライン";
    case API_HotspotID: return u"ホットスポット";
    case API_CutPlaneID: return u"断面マーカー";
    case API_CameraID: return u"カメラ";
    case API_CamSetID: return u"カメラセット";
    case API_GroupID: return u"グループ";
    case API_SectElemID: return u"断面要素";
    case API_DrawingID: return u"図面";
    case API_PictureID: return u"ピクチャ";
    case API_DetailID: return u"詳細図マーカー";
    case API_ElevationID: return u"立面図マーカー";
    case API_WorksheetID: return u"ワークシートマーカー";
    case API_CurtainWallID: return u"カーテンウォール";
    case API_MorphID: return u"モルフ";
    default: return nullptr;
    }
}

} // namespace

GSErrCode ACAPI_Goodies(API_GoodiesID code, void* par1, void* par2, void*)
{
    ProjectSide* s = currentSide();
    if (s == nullptr)
        return ErrNoHost;
    switch (code) {
    case APIAny_OpenParametersID:
        return openParams(*s, static_cast<const API_ParamOwnerType*>(par1));
    case APIAny_ChangeAParameterID:
        return changeParam(*s, static_cast<const API_ChangeParamType*>(par1));
    case APIAny_GetActParametersID: {
        auto* out = static_cast<API_GetParamsType*>(par1);
        if (out == nullptr)
            return APIERR_BADPARS;
        if (!s->params.open)
            return APIERR_REFUSEDCMD;
        out->a = s->params.a;
        out->b = s->params.b;
        // A new handle is filled from the session's current copy on each call, so later changes to
        // the session do not reach it.
        out->params = paramsToHandle(s->params.params);
        return out->params != nullptr ? NoError : APIERR_MEMFULL;
    }
    case APIAny_CloseParametersID:
        if (!s->params.open)
            return APIERR_REFUSEDCMD;
        // Closing keeps the session's parameters in place; only the open flag drops and the closed
        // counter rises.
        s->params.open = false;
        ++s->params.closed;
        return NoError;
    case APIAny_GetParamValuesID:
        return paramValues(*s, static_cast<API_GetParamValuesType*>(par1));
    case APIAny_GetElemTypeNameID: {
        const auto* type = static_cast<const API_ElemTypeID*>(par1);
        auto* name = static_cast<GS::UniString*>(par2);
        if (type == nullptr || name == nullptr)
            return APIERR_BADPARS;
        const char16_t* text = typeName(*type);
        if (text == nullptr)
            return APIERR_BADPARS;
        *name = GS::UniString(text);
        return NoError;
    }
    case APIAny_GetHotlinkNodeGuidID: {
        const auto* elem = static_cast<const API_Guid*>(par1);
        auto* node = static_cast<API_Guid*>(par2);
        if (elem == nullptr || node == nullptr)
            return APIERR_BADPARS;
        // The hotlink node is read straight from the element's header, whatever the element's
        // type.
        const StoredElement* e = s->project->findElement(*elem);
        if (e == nullptr)
            return APIERR_BADINDEX;
        *node = e->elem.header.hotlinkGuid;
        return NoError;
    }
    case APIAny_GetCurtainWallBottomID: {
        const auto* elem = static_cast<const API_Guid*>(par1);
        auto* bottom = static_cast<double*>(par2);
        if (elem == nullptr || bottom == nullptr)
            return APIERR_BADPARS;
        const StoredElement* e = s->project->findElement(*elem);
        if (e == nullptr)
            return APIERR_BADINDEX;
        // The element must be a curtain wall; any other type is reported as bad parameters rather
        // than a bad index.
        if (e->elem.header.typeID != API_CurtainWallID)
            return APIERR_BADPARS;
        *bottom = e->elem.cw.bottom;
        return NoError;
    }
    }
    // Request codes not handled above are reported as bad parameters.
    return APIERR_BADPARS;
}
