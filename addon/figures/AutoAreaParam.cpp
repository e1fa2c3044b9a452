// Automatic areas: the record on the element (or in the story's hotlink
// list), the elements that qualify and their outlines, the scan that rebuilds
// the stories' lists, and the texts and colour the palettes show.

#include <algorithm>
#include <cstring>

#include "ACAPinc.h"
#include "Geometry.hpp"
#include "addon/document/QuadratureParam.hpp"
#include "addon/document/QuadratureUserData.hpp"
#include "platform/gsutil/GSUtil.hpp"
#include "platform/report/GSWriteReport.hpp"

namespace {

// The version written into every record. Serialize reads a record's fields according to the
// version stored in it, so a new version needs its own branch there.
constexpr short kUserDataVersion = 9;
// A record no larger than this many bytes counts as empty. IsHaveData then answers false, and Load
// skips Serialize.
constexpr int kTypeFieldBytes = 4;

// Gives the number of whole T records in a handle, or 0 for a null handle. The size is divided and
// truncated, so a 40-byte handle of 16-byte coordinates gives 2.
template <class T>
int Records(T** handle)
{
    return handle == nullptr ? 0
                             : static_cast<int>(BMGetHandleSize(reinterpret_cast<GSHandle>(handle)) / sizeof(T));
}

// Reads the element of the header's GUID; the header's other fields stay.
GSErrCode ReadElement(const API_Elem_Head& head, API_Element& element)
{
    // The whole element is zeroed so that only the GUID guides ACAPI_Element_Get, which fills in
    // everything else.
    std::memset(&element, 0, sizeof element);
    element.header.guid = head.guid;
    return ACAPI_Element_Get(&element);
}

// The element's ID text; false when the host cannot give it.
bool GetElementId(const API_Guid& guid, GS::UniString& id)
{
    // The GUID is copied because the database call takes a non-const pointer.
    API_Guid g = guid;
    return ACAPI_Database(APIDb_GetElementInfoStringID, &g, &id) == NoError;
}

// Reads the zone category at this index. The host writes its name through uniStringNamePtr, so
// `name` must still exist when the call returns. Any error gives false.
bool ReadZoneCategory(short index, API_Attribute& attr, GS::UniString& name)
{
    std::memset(&attr, 0, sizeof attr);
    attr.header.typeID = API_ZoneCatID;
    attr.header.index = index;
    attr.header.uniStringNamePtr = &name;
    return ACAPI_Attribute_Get(&attr) == NoError;
}

// Writes the element's record; without fields the empty record.
int WriteUserData(CAutoAreaParam& area, bool fields)
{
    // The version is set only after a successful open, and Close's error is the answer. Without
    // fields, only the record's header part is written, so IsHaveData later finds no data.
    CQuadratureUserDataCore stream;
    stream.SetUserDataType(CMyUserDataCore::TYPE_QUADRATURE);
    stream.Open(CQuadratureUserDataCore::MODE_WRITE, &area.m_Head);
    if (stream.GetError() != NoError)
        return stream.GetError();
    stream.SetVersion(kUserDataVersion);
    if (fields)
        area.Serialize(stream);
    stream.Close();
    return stream.GetError();
}

} // namespace

// --- the record ----------------------------------------------------------------

void CAutoAreaParam::Serialize(CQuadratureUserDataCore& stream)
{
    // The enums are copied to ints for streaming. When IsOpen is false, the six fields are written
    // in the order a version-9 record is read back.
    int cut = m_AutoCutType.m_Type;
    int mark = m_ItemType1;
    int numbering = m_ItemType2;
    if (!stream.IsOpen()) {
        stream << cut << m_AutoCutType.m_bHole << m_AutoCutType.m_bCross << m_AutoCutType.m_bMainDirection << mark
               << numbering;
        return;
    }
    const short version = stream.GetVersion();
    // The record layouts by version. Versions up to 6 start with the old code list, and versions
    // up to 3 hold nothing else. Version 4 adds the cut type, 5 adds the hole flag, 6 to 8 add
    // mark and numbering, and 9 puts cross and main direction between hole and mark. Fields a
    // version lacks keep their current values, except that version 4 clears the hole flag.
    if (version <= 6) {
        int count = 0;
        stream >> count;
        // Each code takes four bytes: a count the record cannot hold is damage.
        if (count < 0 || count > stream.GetDataSize() / 4)
            throw 2u;
        // The list is replaced, not appended to, so loading a record twice gives no duplicates.
        m_OldCodeList.clear();
        for (int i = 0; i < count; ++i) {
            int code = 0;
            stream >> code;
            m_OldCodeList.push_back(code);
        }
        if (version <= 3)
            return;
    }
    stream >> cut;
    m_AutoCutType.m_Type = static_cast<CAutoCutType::AUTOCUTTYPE>(cut);
    if (version == 4) {
        m_AutoCutType.m_bHole = false;
        return;
    }
    stream >> m_AutoCutType.m_bHole;
    if (version >= 9)
        stream >> m_AutoCutType.m_bCross >> m_AutoCutType.m_bMainDirection;
    if (version == 5)
        return;
    stream >> mark >> numbering;
    m_ItemType1 = static_cast<CItemType1Table::ITEMTYPE>(mark);
    m_ItemType2 = static_cast<CItemType2Table::ITEMTYPE>(numbering);
}

// A hotlinked element keeps its record in its story's hotlink list instead of on the element. The
// cut type is set first so that both the list copy and the written record carry it. A missing
// story gives APIERR_BADINDEX.
int CAutoAreaParam::Save(CQuadratureParam* param, CAutoCutType type)
{
    m_AutoCutType = type;
    if (CHotLinkParamArray::IsHotLink(m_Head.guid)) {
        CFloorParam* floor = param->m_FloorParamArray.Search(m_Head.floorInd);
        if (floor == nullptr)
            return APIERR_BADINDEX;
        floor->m_HotLinkArray.Add(*this);
        return NoError;
    }
    return WriteUserData(*this, true);
}

// A hotlinked entry whose story is missing is not an error. Otherwise a record without fields is
// written, which afterwards counts as no data.
int CAutoAreaParam::ClearData(CQuadratureParam* param)
{
    if (CHotLinkParamArray::IsHotLink(m_Head.guid)) {
        if (CFloorParam* floor = param->m_FloorParamArray.Search(m_Head.floorInd))
            floor->m_HotLinkArray.Remove(m_Head.guid);
        return NoError;
    }
    return WriteUserData(*this, false);
}

// For a hotlink, "has data" means the story lists the GUID. Otherwise the element must carry a
// record of the quadrature type that is longer than the type field.
bool CAutoAreaParam::IsHaveData(CQuadratureParam* param)
{
    if (CHotLinkParamArray::IsHotLink(m_Head.guid)) {
        CFloorParam* floor = param->m_FloorParamArray.Search(m_Head.floorInd);
        return floor != nullptr && floor->m_HotLinkArray.Search(m_Head.guid) != nullptr;
    }
    CQuadratureUserDataCore stream;
    stream.SetUserDataType(CMyUserDataCore::TYPE_QUADRATURE);
    stream.Open(CQuadratureUserDataCore::MODE_READ, &m_Head);
    const bool has = stream.GetError() == NoError && stream.GetUserDataType() == CMyUserDataCore::TYPE_QUADRATURE &&
                     stream.GetDataSize() > kTypeFieldBytes;
    stream.Close();
    return has;
}

// The story is checked before the hotlink test, so a missing story fails both kinds of element.
int CAutoAreaParam::Load(CQuadratureParam* param)
{
    CFloorParam* floor = param->m_FloorParamArray.Search(m_Head.floorInd);
    if (floor == nullptr)
        return APIERR_BADINDEX;
    if (CHotLinkParamArray::IsHotLink(m_Head.guid)) {
        // A hotlink with no stored entry keeps its current fields and still gets its item types
        // from SetItemType.
        if (const CAutoAreaParam* stored = floor->m_HotLinkArray.Search(m_Head.guid)) {
            m_AutoCutType = stored->m_AutoCutType;
            m_ItemType1 = stored->m_ItemType1;
            m_ItemType2 = stored->m_ItemType2;
        }
        return SetItemType(param);
    }
    CQuadratureUserDataCore stream;
    stream.SetUserDataType(CMyUserDataCore::TYPE_QUADRATURE);
    stream.Open(CQuadratureUserDataCore::MODE_READ, &m_Head);
    // An element without a record is no error. It returns before SetItemType, so its item types
    // stay as they were.
    if (stream.GetError() == APIERR_NOUSERDATA)
        return NoError;
    if (stream.GetError() != NoError)
        return stream.GetError();
    if (stream.GetDataSize() > kTypeFieldBytes) {
        try {
            Serialize(stream);
        } catch (unsigned code) {
            stream.Close();
            // A thrown 0 becomes APIERR_GENERAL, so a damaged record never reads as NoError. The 2
            // that Serialize throws is returned as it is.
            return code == 0 ? APIERR_GENERAL : static_cast<int>(code);
        }
    }
    stream.Close();
    return SetItemType(param);
}

// When either mark or numbering is 0, both come from the first of the area's figures that has both
// set, and the record is saved with them. If neither is found, the document's defaults fill in,
// but they are not saved. The result is Save's error, or NoError.
int CAutoAreaParam::SetItemType(CQuadratureParam* param)
{
    int result = NoError;
    if (m_ItemType1 == 0 || m_ItemType2 == 0) {
        for (CArea1Object* figure : GetAutoArea(param)) {
            if (figure->m_ItemType1 != 0 && figure->m_ItemType2 != 0) {
                m_ItemType1 = figure->m_ItemType1;
                m_ItemType2 = figure->m_ItemType2;
                result = Save(param, m_AutoCutType);
                break;
            }
        }
    }
    if (m_ItemType1 == 0 || m_ItemType2 == 0) {
        m_ItemType1 = param->m_ItemType1;
        m_ItemType2 = param->m_ItemType2;
    }
    return result;
}

// Returns the figures on the area's own story whose membership GUID is this element's, in the
// story list's order. The list is empty when the story is unknown.
CArea1ObjectPtrArray CAutoAreaParam::GetAutoArea(CQuadratureParam* param) const
{
    CArea1ObjectPtrArray figures;
    const CFloorParam* floor = param->m_FloorParamArray.Search(m_Head.floorInd);
    if (floor == nullptr)
        return figures;
    const GS::Guid guid = APIGuid2GSGuid(m_Head.guid);
    for (CArea1Object* figure : floor->m_Area1ObjectArray)
        if (figure->m_AutoArea.m_Guid == guid)
            figures.push_back(figure);
    return figures;
}

int CAutoAreaParam::GetElementArea(double* area) const
{
    // A zone's area comes from CGSUtil. Slabs, fills and polylines are measured from their memo
    // polygon. Any other type returns NoError and leaves *area untouched.
    if (m_Head.typeID == API_ZoneID) {
        API_Guid guid = m_Head.guid;
        return CGSUtil::GetZoneArea2(guid, area);
    }
    if (m_Head.typeID != API_SlabID && m_Head.typeID != API_HatchID && m_Head.typeID != API_PolyLineID)
        return NoError;
    *area = 0.0;
    API_ElementMemo memo;
    std::memset(&memo, 0, sizeof memo);
    GSErrCode err = ACAPI_Element_GetMemo(m_Head.guid, &memo);
    if (err == NoError) {
        Geometry::Polygon2DData data;
        err = CGSUtil::ConstructPoly2DDataFromElementMemo(memo, data);
        if (err == NoError)
            *area = Geometry::GetPolygon2DDataArea(data);
        Geometry::FreePolygon2DData(&data);
    }
    ACAPI_DisposeElemMemoHdls(&memo);
    return err;
}

// --- texts -----------------------------------------------------------------------

GS::UniString CAutoAreaParam::GetName() const
{
    API_Element element;
    if (ReadElement(m_Head, element) != NoError)
        return {};
    GS::UniString id;
    const bool hasId = GetElementId(m_Head.guid, id);
    GS::UniString name;
    // A slab, zone or fill whose ID cannot be read gets an empty name. A polyline gets its fixed
    // text without an ID, and any other type gets the fixed text for unknown types.
    switch (element.header.typeID) {
    case API_SlabID:
        if (hasId)
            name = id + GS::UniString(u"(ｽﾗﾌﾞ)");
        break;
    case API_ZoneID:
        if (hasId)
            name = id + GS::UniString(u"(") + GS::UniString(element.zone.roomName) + GS::UniString(u")");
        break;
    case API_HatchID:
        if (hasId)
            name = id + GS::UniString(u"(塗りつぶし)");
        break;
    case API_PolyLineID:
        name = GS::UniString(u"(ﾎﾟﾘﾗｲﾝ)");
        break;
    default:
        name = GS::UniString(u"未定義");
        break;
    }
    return name;
}

// A zone's own text, or the ID of a slab, fill or polyline.
static GS::UniString ZoneTextOrId(const API_Elem_Head& head, bool number)
{
    API_Element element;
    if (ReadElement(head, element) != NoError)
        return {};
    // `number` picks the room number or the room name. For the other kinds, the ID's result is not
    // checked, so a failed ID read gives an empty text.
    if (element.header.typeID == API_ZoneID)
        return GS::UniString(number ? element.zone.roomNoStr : element.zone.roomName);
    if (element.header.typeID != API_SlabID && element.header.typeID != API_HatchID &&
        element.header.typeID != API_PolyLineID)
        return GS::UniString(u"未定義");
    GS::UniString id;
    GetElementId(head.guid, id);
    return id;
}

GS::UniString CAutoAreaParam::GetRoomName() const
{
    return ZoneTextOrId(m_Head, false);
}

GS::UniString CAutoAreaParam::GetRoomNo() const
{
    return ZoneTextOrId(m_Head, true);
}

GS::UniString CAutoAreaParam::GetInfo() const
{
    API_Element element;
    if (ReadElement(m_Head, element) != NoError)
        return {};
    const API_ElemTypeID type = element.header.typeID;
    // Polylines and other types have no info text.
    if (type != API_SlabID && type != API_ZoneID && type != API_HatchID)
        return {};
    GS::UniString id;
    GetElementId(m_Head.guid, id);
    return id;
}

GS::UniString CAutoAreaParam::GetZoneCategory() const
{
    API_Element element;
    if (ReadElement(m_Head, element) != NoError || element.header.typeID != API_ZoneID)
        return {};
    API_Attribute attr;
    GS::UniString name;
    if (!ReadZoneCategory(element.zone.catInd, attr, name))
        return {};
    return name;
}

API_RGBColor CAutoAreaParam::GetColor() const
{
    // White is returned when the element is not a zone, when a read fails, or when the category
    // colour is exactly black. So (0,0,0) is shown as (1,1,1).
    const API_RGBColor white{1.0, 1.0, 1.0};
    API_Element element;
    if (ReadElement(m_Head, element) != NoError || element.header.typeID != API_ZoneID)
        return white;
    API_Attribute attr;
    GS::UniString name;
    if (!ReadZoneCategory(element.zone.catInd, attr, name))
        return white;
    const API_RGBColor& rgb = attr.zoneCat.rgb;
    if (rgb.f_red == 0.0 && rgb.f_green == 0.0 && rgb.f_blue == 0.0)
        return white;
    return rgb;
}

// --- the lists -----------------------------------------------------------------

CAutoAreaParam* CAutoAreaParamArray::SearchOld(int code)
{
    // Returns the first area whose old code list holds the code. Only records of version 6 or
    // lower fill these lists.
    for (CAutoAreaParam& area : *this)
        if (std::find(area.m_OldCodeList.begin(), area.m_OldCodeList.end(), code) != area.m_OldCodeList.end())
            return &area;
    return nullptr;
}

bool CHotLinkParamArray::IsHotLink(const API_Guid& guid)
{
    API_Guid element = guid;
    API_Guid node = APINULLGuid;
    // True only when the query succeeds and yields a non-null node GUID.
    return ACAPI_Goodies(APIAny_GetHotlinkNodeGuidID, &element, &node) == NoError && node != APINULLGuid;
}

// --- the document's side ---------------------------------------------------------

bool CQuadratureParam::IsAutoElement(API_Element& element)
{
    switch (element.header.typeID) {
    case API_SlabID:
    case API_ZoneID:
    case API_HatchID:
        return true;
    // A polyline qualifies only when its first contour is closed, tested by exact equality of that
    // contour's first and last points. Index 0 of the coordinates is never used. For example,
    // pends {0,4} with 5 coordinates compares coords[1] with coords[4].
    case API_PolyLineID: {
        API_ElementMemo memo;
        std::memset(&memo, 0, sizeof memo);
        bool closed = false;
        if (ACAPI_Element_GetMemo(element.header.guid, &memo) == NoError) {
            const int coords = Records(memo.coords);
            const int pends = Records(memo.pends);
            // Without contour ends the whole table is the one contour.
            const int first = pends >= 2 ? (*memo.pends)[0] + 1 : 1;
            const int last = pends >= 2 ? (*memo.pends)[1] : coords - 1;
            if (memo.coords != nullptr) {
                // An index out of the table's range leaves the polyline counted as open.
                if (first >= 1 && last > first && last < coords) {
                    const API_Coord& a = (*memo.coords)[first];
                    const API_Coord& b = (*memo.coords)[last];
                    closed = a.x == b.x && a.y == b.y;
                }
            }
        }
        ACAPI_DisposeElemMemoHdls(&memo);
        return closed;
    }
    default:
        return false;
    }
}

int CQuadratureParam::ElementToQelArea(API_Guid& guid, API_Polygon& polygon, bool holes,
                                       CQelCoord3DCrsPntArrayArray& outline)
{
    // The outline is cleared first, so a failure leaves it empty.
    outline.clear();
    API_ElementMemo memo;
    std::memset(&memo, 0, sizeof memo);
    const GSErrCode err = ACAPI_Element_GetMemo(guid, &memo);
    if (err != NoError) {
        ACAPI_DisposeElemMemoHdls(&memo);
        return err;
    }
    const int coords = Records(memo.coords);
    const int pends = Records(memo.pends);
    // Counts the tables cannot hold belong to a damaged memo.
    const int contours = std::min<int>(polygon.nSubPolys, pends - 1);
    const int arcs = std::max(0, std::min<int>(polygon.nArcs, Records(memo.parcs)));
    if (memo.coords != nullptr && memo.pends != nullptr) {
        // Only the outer contour is read unless `holes` is set. The loop stops at the first
        // contour whose ends fall outside the tables, and the contours already read are kept. The
        // result is NoError even when the tables are missing.
        for (int k = 0; k < contours && (k == 0 || holes); ++k) {
            const int from = (*memo.pends)[k];
            const int to = (*memo.pends)[k + 1];
            if (from < 0 || to <= from || to >= coords)
                break;
            outline.push_back(CGSUtil::MemoToQelArea2(*memo.coords, *memo.pends,
                                                      memo.parcs != nullptr ? *memo.parcs : nullptr, arcs, k));
        }
    }
    ACAPI_DisposeElemMemoHdls(&memo);
    return NoError;
}

int CQuadratureParam::GetAutoElement(API_Elem_Head& head, bool holes, CQelCoord3DCrsPntArrayArray& outline)
{
    outline.clear();
    API_Element element;
    const GSErrCode err = ReadElement(head, element);
    if (err != NoError)
        return err;
    switch (element.header.typeID) {
    case API_ZoneID:
        outline = CGSUtil::ZoneToQelArea2(element, holes);
        return NoError;
    case API_SlabID:
        return ElementToQelArea(element.header.guid, element.slab.poly, holes, outline);
    case API_HatchID:
        return ElementToQelArea(element.header.guid, element.hatch.poly, holes, outline);
    case API_PolyLineID:
        return ElementToQelArea(element.header.guid, element.polyLine.poly, holes, outline);
    // Unsupported types give an empty outline and NoError.
    default:
        return NoError;
    }
}

int CQuadratureParam::GetAutoElement2()
{
    // Every story's list is rebuilt from scratch. Areas whose scan fails are dropped rather than
    // kept from before.
    for (CFloorParam& floor : m_FloorParamArray)
        floor.m_AutoAreaArray.clear();
    // A type whose scan failed must not keep the other types' areas out.
    int first = NoError;
    for (API_ElemTypeID type : {API_ZoneID, API_SlabID, API_PolyLineID, API_HatchID}) {
        const int err = GetAutoElement2(type);
        // The first error is kept, and later types are still scanned.
        if (first == NoError)
            first = err;
    }
    return first;
}

int CQuadratureParam::GetAutoElement2(API_ElemTypeID type)
{
    GS::Array<API_Guid> guids;
    GSErrCode err = ACAPI_Element_GetElemList(type, &guids);
    if (err != NoError)
        return err;
    // An element or record that cannot be read is skipped: the other areas
    // stay, and the first such failure is the answer.
    GSErrCode skipped = NoError;
    for (UIndex i = 0; i < guids.GetSize(); ++i) {
        const API_Guid guid = guids[i];
        // Elements the filter rejects, and elements on stories the document does not know, are
        // skipped without counting as failures.
        if (!ACAPI_Element_Filter(guid))
            continue;
        API_Element element;
        std::memset(&element, 0, sizeof element);
        element.header.guid = guid;
        err = ACAPI_Element_Get(&element);
        if (err != NoError) {
            if (skipped == NoError)
                skipped = err;
            continue;
        }
        CFloorParam* floor = m_FloorParamArray.Search(element.header.floorInd);
        if (floor == nullptr)
            continue;
        CAutoAreaParam area(&element.header);
        // Only elements that carry a record, or have a hotlink entry, become areas.
        if (!area.IsHaveData(this))
            continue;
        err = area.Load(this);
        if (err != NoError) {
            if (skipped == NoError)
                skipped = err;
            continue;
        }
        floor->m_AutoAreaArray.Add(area);
        if (!CHotLinkParamArray::IsHotLink(guid)) {
            // The observer is detached before attaching, so every non-hotlinked area ends up
            // observed again. An attach failure is reported and ends the scan at once, and the
            // areas already added stay in their lists.
            ACAPI_Element_DetachObserver(guid);
            err = ACAPI_Element_AttachObserver(guid);
            if (err != NoError) {
                GSWriteReport(err);
                return err;
            }
        }
    }
    return skipped;
}
