/*
 * Shared code for the figure kinds. A kind's frame (position, angle, A, B) and a ParamWriter
 * callback are turned into a placed library-part element, or into a masked change of an element
 * that is already placed. After that the kind reads its sizes, parameters and texts back through
 * m_ElementGuid. Creation runs in a fixed order: part index, parameters and defaults in the order
 * paramsFirst picks, the element, and then, in the floor plan only, the record save and the
 * observer. If either of those last two fails, the element is deleted again. The length helpers
 * round metres by the QuadratureParam's rule and then clamp or format them.
 */
#include "addon/figures/AreaFigure.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "addon/areas/ObjectParamList.hpp"
#include "addon/document/ElementGuard.hpp"
#include "addon/document/QuadratureParam.hpp"
#include "addon/document/QuadratureUserData.hpp"
#include "library/geometry/QelCommon.hpp"
#include "platform/gsutil/GSUtil.hpp"

namespace {

// Exact comparison, so any change at all sets the field's mask bit; a NaN is unequal to itself and
// so always counts as differing.
bool Differs(double a, double b) { return !(a == b); }

} // namespace

void FigureDirection(const CQelCoord2D& a, const CQelCoord2D& b, double& cosine, double& sine, double& angle)
{
    double length = 0.0;
    CalcCosSin(a, b, &cosine, &sine, &length);
    // atan2 gives a value in (-π, π]; for a = (0,0) and b = (0,2), cosine 0 and sine 1 give π/2.
    angle = std::atan2(sine, cosine);
}

CQelCoord2D FigurePoint(const CFigureFrame& frame, double x, double y)
{
    const double c = std::cos(frame.angle), s = std::sin(frame.angle);
    // Rotation about the frame origin, then a shift to pos. With angle π/2, pos (1,1) and point
    // (2,0), the result is (1,3), apart from rounding of cos.
    return CQelCoord2D(x * c - y * s + frame.pos.x, x * s + y * c + frame.pos.y);
}

CAreaFigure::CAreaFigure(CQuadratureParam* param, TYPE type, int code, CItemType1Table::ITEMTYPE mark,
                         CItemType2Table::ITEMTYPE numbering, int itemNo, int crSlots)
    : CArea1Object(param, type, code, mark, numbering, itemNo)
{
    // The kind sets how many slots m_Cr has: the rectangle passes 1 and the trapezoid 3.
    m_Cr.resize(static_cast<std::size_t>(crSlots));
}

int CAreaFigure::CopyObject(CQuadratureParam* param, short floor)
{
    // The code is taken before the copy exists, so the new figure gets a code no earlier figure
    // had; AddArea1 receives the new object and the base CopyObject fills it.
    ++param->m_Area1Code;
    CArea1Object* copy = param->AddArea1(NewOfKind(param, param->m_Area1Code, m_ItemType1, m_ItemType2, m_ItemNo));
    return CArea1Object::CopyObject(param, floor, copy);
}

GSErrCode CAreaFigure::EditParams(API_ParamOwnerType& owner, API_GetParamsType& params, bool keepStyles,
                                  const ParamWriter& write)
{
    CObjectParamEdit edit;
    // If opening fails, the edit's own recorded error is returned and the writer is never called.
    if (edit.Open(owner) != NoError)
        return edit.m_Err;
    // The writer's result is stored in the edit before Finish is called; Finish is what fills
    // params.
    edit.m_Err = write(keepStyles);
    return edit.Finish(params);
}

GSErrCode CAreaFigure::CreateFigureObject(CQuadratureParam*, short floor, short layer,
                                          const CFigureFrame& frame, const ParamWriter& write, bool paramsFirst)
{
    int libInd = 0;
    // Nothing has been allocated yet, so a missing part needs no cleanup.
    GSErrCode err = CGSUtil::GetLibPartInd(APILib_ObjectID, GetLibPartName(), &libInd);
    if (err != NoError)
        return err;
    API_ParamOwnerType owner;
    std::memset(&owner, 0, sizeof(owner));
    owner.libInd = libInd;
    owner.typeID = API_ObjectID;
    API_GetParamsType params;
    std::memset(&params, 0, sizeof(params));
    // The lambda captures owner and params by reference, so the list it fills is the same one
    // handed to the memo further down.
    auto writeParams = [&] { return EditParams(owner, params, false, write); };
    if (paramsFirst && (err = writeParams()) != NoError)
        return err;

    API_Element element;
    std::memset(&element, 0, sizeof(element));
    element.header.typeID = API_ObjectID;
    element.object.libInd = libInd;
    // A and B are set after the defaults call so that the defaults cannot replace them. They are
    // set even if that call failed, but are then never used.
    err = ACAPI_Element_GetDefaults(&element, nullptr);
    element.object.a = frame.a;
    element.object.b = frame.b;
    if (err == NoError && !paramsFirst)
        err = writeParams();
    // The parameter handle written so far is released before the error is returned.
    if (err != NoError) {
        ACAPI_DisposeAddParHdl(&params.params);
        return err;
    }
    // Set again because the defaults call fills the whole element record.
    element.header.typeID = API_ObjectID;
    element.header.floorInd = floor;
    element.header.layer = layer;
    element.object.libInd = libInd;
    element.object.angle = frame.angle;
    element.object.pos = frame.pos;
    // The part follows its own parameters and stands at its story's base.
    element.object.storyOffset = 1;
    element.object.fixedSize = true;
    element.object.useObjSectAttrs = true;
    element.object.reflected = false;
    element.object.level = 0.0;
    element.object.lockedPos = false;

    CGSUtil::SetLayerVisibleStatusNew(layer, true);
    CGSUtil::SetLayerLockStatus(layer, false);
    API_ElementMemo memo;
    std::memset(&memo, 0, sizeof(memo));
    // The memo only borrows the handle; it is disposed right after creation, whatever the result.
    memo.params = params.params;
    err = ACAPI_Element_Create(&element, &memo);
    ACAPI_DisposeAddParHdl(&params.params);
    if (err != NoError)
        return err;
    // The identity is taken from the element as the host created it.
    m_ElementGuid = APIGuid2GSGuid(element.header.guid);
    m_FloorIndex = element.header.floorInd;
    m_Layer = element.header.layer;
    // Outside the floor plan, the guid is kept but no record is saved and no observer is attached.
    if (!IsFloorPlanCurrent())
        return NoError;
    if ((err = Save()) == NoError)
        err = ACAPI_Element_AttachObserver(element.header.guid, 0);
    if (err != NoError) {
        // A part whose figure record could not be kept would stay in the
        // drawing as an object nobody knows: it goes again.
        std::vector<GS::Guid> placed{m_ElementGuid};
        CGSUtil::GSDeleteObject(placed);
        // Cleared so that later reads fail instead of finding a deleted element.
        m_ElementGuid = GS::Guid();
    }
    return err;
}

GSErrCode CAreaFigure::ChangeFigureObject(CQuadratureParam*, bool keepStyles, const CFigureFrame& frame,
                                          const ParamWriter& write)
{
    API_Element element;
    GSErrCode err = ReadElement(element);
    if (err != NoError)
        return err;
    API_ParamOwnerType owner;
    std::memset(&owner, 0, sizeof(owner));
    owner.guid = element.header.guid;
    owner.typeID = API_ObjectID;
    CObjectParamEdit edit;
    if ((err = edit.Open(owner)) != NoError)
        return err;

    API_Element mask;
    ACAPI_ELEMENT_MASK_CLEAR(mask);
    // Only the frame fields that changed go into the mask. When the frame equals the element's own
    // frame, the mask stays empty and only the parameters change.
    if (Differs(element.object.a, frame.a)) {
        element.object.a = frame.a;
        ACAPI_ELEMENT_MASK_SET(mask, object, a);
    }
    if (Differs(element.object.b, frame.b)) {
        element.object.b = frame.b;
        ACAPI_ELEMENT_MASK_SET(mask, object, b);
    }
    if (Differs(element.object.angle, frame.angle)) {
        element.object.angle = frame.angle;
        ACAPI_ELEMENT_MASK_SET(mask, object, angle);
    }
    if (Differs(element.object.pos.x, frame.pos.x)) {
        element.object.pos.x = frame.pos.x;
        ACAPI_ELEMENT_MASK_SET(mask, object, pos.x);
    }
    if (Differs(element.object.pos.y, frame.pos.y)) {
        element.object.pos.y = frame.pos.y;
        ACAPI_ELEMENT_MASK_SET(mask, object, pos.y);
    }
    // Parts that lack a parameter must still follow their frame: the
    // parameters written up to a failing one are kept.
    const GSErrCode written = write(keepStyles);
    if (written != NoError)
        DBPrintf("figure %d: parameter write failed (%d)\n", m_Code, static_cast<int>(written));
    // The error is cleared so that Finish still hands back the list, whether or not the write
    // failed.
    edit.m_Err = NoError;
    API_GetParamsType params;
    std::memset(&params, 0, sizeof(params));
    if ((err = edit.Finish(params)) != NoError)
        return err;

    CLayerControl layer(element.header.layer);
    API_ElementMemo memo;
    std::memset(&memo, 0, sizeof(memo));
    memo.params = params.params;
    // APIMemoMask_AddPars makes the memo's parameter list the only memo part that is applied.
    err = ACAPI_Element_Change(&element, &mask, &memo, APIMemoMask_AddPars, true);
    layer.Reset();
    ACAPI_DisposeAddParHdl(&params.params);
    return err;
}

GSErrCode CAreaFigure::ReadElement(API_Element& element) const
{
    // The record is zeroed and only the guid is set; the host fills everything else.
    std::memset(&element, 0, sizeof(element));
    element.header.guid = GSGuid2APIGuid(m_ElementGuid);
    return ACAPI_Element_Get(&element);
}

bool CAreaFigure::ReadSizes(double& a, double& b) const
{
    API_Element element;
    const bool read = ReadElement(element) == NoError;
    // Both outputs are set to zero when the read fails, so callers that ignore the result see zero
    // sizes.
    a = read ? element.object.a : 0.0;
    b = read ? element.object.b : 0.0;
    return read;
}

long long CAreaFigure::FormulaLength(long long length)
{
    // 1e9 × 1e9 = 1e18 stays under LLONG_MAX (about 9.2e18). The trapezoid's 1e9 × (2e9) = 2e18
    // does too.
    constexpr long long kMax = 1'000'000'000;  // 0.1 mm units
    return std::clamp(length, -kMax, kMax);
}

long long CAreaFigure::GetLength(CQuadratureParam* param)
{
    double a = 0.0, b = 0.0;
    return ReadSizes(a, b) ? FormulaLength(param->GetRoundLength(a)) : 0;
}

long long CAreaFigure::GetHeight(CQuadratureParam* param)
{
    double a = 0.0, b = 0.0;
    return ReadSizes(a, b) ? FormulaLength(param->GetRoundLength(b)) : 0;
}

CFigureFrame CAreaFigure::FrameOf(const API_Element& element)
{
    CFigureFrame frame;
    frame.pos = element.object.pos;
    frame.angle = element.object.angle;
    frame.a = element.object.a;
    frame.b = element.object.b;
    return frame;
}

// One list serves every name. Values written before a missing name stay written. An empty list
// returns only the list's own error.
GSErrCode CAreaFigure::ReadParams(std::initializer_list<std::pair<const char*, double*>> values) const
{
    const CObjectParamList list(m_ElementGuid);
    for (const auto& [name, value] : values) {
        if (list.m_Err != NoError)
            return list.m_Err;
        const API_AddParType* p = list.Find(name);
        if (p == nullptr)
            return APIERR_BADNAME;
        *value = p->value.real;
    }
    return list.m_Err;
}

GSErrCode CAreaFigure::ReadParamText(const char* name, GS::UniString& text) const
{
    // A fresh list is built on each call, so DimTextsDiffer reads the list once per name.
    return CObjectParamList(m_ElementGuid).GetText(name, text);
}

bool CAreaFigure::DimTextsDiffer(CQuadratureParam* param,
                                 std::initializer_list<std::pair<const char*, double>> texts) const
{
    for (const auto& [name, value] : texts) {
        GS::UniString stored;
        // A text that cannot be read counts as differing. The first mismatch ends the loop, and an
        // empty list gives false.
        if (ReadParamText(name, stored) != NoError || stored != DimText(param, value))
            return true;
    }
    return false;
}

bool CAreaFigure::SizeTextsDiffer(CQuadratureParam* param, const char* aText, const char* bText) const
{
    double a = 0.0, b = 0.0;
    // Short-circuit: an unreadable element gives false without any text being compared.
    return ReadSizes(a, b) && DimTextsDiffer(param, {{aText, a}, {bText, b}});
}

std::vector<GS::UniString> CAreaFigure::SizeTerms(CQuadratureParam* param) const
{
    double a = 0.0, b = 0.0;
    // The result is ignored, so an unreadable element gives terms for zero lengths.
    ReadSizes(a, b);
    return {ListText(param, a), GS::UniString(u"×") + ListText(param, b)};
}

CAttributeCommonParam& CAreaFigure::GetAttr(CQuadratureParam* param) const
{
    return *param->m_EnvParam.m_AttributeCommonParamArray.Search(m_ItemType1, m_ItemType2);
}

double CAreaFigure::HalfDimSize(CQuadratureParam* param) const { return GetAttr(param).m_DimSize / 2.0; }

void CAreaFigure::SetCommonStyles(CQuadratureParam* param, CObjectParamEdit& out) const
{
    const CAttributeCommonParam attr = GetAttr(param);
    // This switch overrides both fill pens with 0 whatever the record holds.
    const bool noFillPen = param->m_EnvParam.m_bNoFillPen;
    out.Set("area_symbol_font", attr.m_SymbolFont);
    out.Set("area_symbol_size", attr.m_SymbolSize);
    out.Set("area_size_f", attr.m_bSizeShow);
    out.Set("area_dim_size", attr.m_DimSize);
    out.Set("area_fill", static_cast<int>(attr.m_Fill));
    out.Set("area_fill_pen", noFillPen ? 0 : static_cast<int>(attr.m_FillPen));
    out.Set("area_fill_back_pen", noFillPen ? 0 : static_cast<int>(attr.m_FillBackPen));
}

void CAreaFigure::SetCommonPens(CQuadratureParam* param, CObjectParamEdit& out, short colour) const
{
    const CAttributeCommonParam& attr = GetAttr(param);
    // For example, colour 5 gives pen 5, while colour 0 or a negative colour gives the style's
    // pen.
    const int symbolPen = PenOf(colour, attr.m_SymbolPen);
    const int contPen = PenOf(colour, attr.m_ContPen);
    out.Set("area_symbol_pen", symbolPen);
    out.Set("area_cont_pen", contPen);
}

void CAreaFigure::SetMarkTexts(CQuadratureParam* param, CObjectParamEdit& out) const
{
    out.Set("area_symbol_fig", GetMarkStr(param));
    out.Set("area_symbol_str", GetItemNoStr(param));
}

GS::UniString CAreaFigure::DimText(CQuadratureParam* param, double metres)
{
    return param->GetLengthStrCad(param->GetRoundLength(metres));
}

GS::UniString CAreaFigure::ListText(CQuadratureParam* param, double metres)
{
    return param->GetLengthStrList(param->GetRoundLength(metres));
}

void CAreaFigure::SkipOldTail(CQuadratureUserDataCore& stream, int doubles)
{
    // A stream that is closed, or of any other version, is left where it is. A version 1 record
    // needs at least 5 bytes of data before anything is skipped.
    const int version = stream.GetVersion();
    if (!stream.IsOpen() || !((version == 1 && stream.GetDataSize() >= 5) || version == 2))
        return;
    for (int i = 0; i < doubles; ++i) {
        double dropped = 0.0;
        // Each read only moves the stream on; the value is discarded. The trapezoid passes 2, so
        // two doubles are consumed.
        stream >> dropped;
    }
}
