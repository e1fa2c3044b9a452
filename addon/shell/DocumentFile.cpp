/*
 * Reads and writes the add-on's document file through one CArchive, whose m_bOpen flag selects the
 * direction. SerializeDocumentFile drives three sections in order: section 1 (stories, area tree,
 * item arrays, codes and settings), then zone records that end at a null guid, then figure records
 * that end at kind 0. When reading, zones and figures wait in PendingZones and PendingFigures and
 * are placed only after every section has read without a thrown 2u, the code used to signal
 * damage. ImportDocument reads the file twice inside one undoable command: a first pass collects
 * the items the tree needs, and a second pass reads the whole file into a copy that replaces param
 * only when every check passes.
 */
#include "addon/shell/DocumentFile.hpp"

#include "addon/document/FileArchive.hpp"
#include "addon/document/QuadratureParam.hpp"
#include "addon/figures/AreaArc.hpp"
#include "addon/figures/AreaArc3Point.hpp"
#include "addon/figures/AreaArcCenter.hpp"
#include "addon/figures/AreaCircle.hpp"
#include "addon/figures/AreaEllipse.hpp"
#include "addon/figures/AreaRectSlant.hpp"
#include "addon/figures/AreaTrapezoid.hpp"
#include "addon/figures/AreaTriangle.hpp"
#include "platform/report/GSWriteReport.hpp"

#include <cmath>
#include <cstring>
#include <vector>

namespace {

constexpr double kPi = 3.141592653589793;

// The first section up to its items: the stories, the tree and the items.
void Section1Items(CQuadratureParam& p, CArchive& ar)
{
    // Reading and writing make the same calls in the same order, so one function serves both
    // directions and both import passes.
    p.m_FloorParamArray.Serialize(ar, &p);
    p.m_AreaTree2.Serialize(ar, &p);
    if (ar.m_bOpen) {
        // The tree came before its items: they were put in place beforehand
        // only so that its nodes were kept, and are read again now.
        p.m_Area2ObjectArray.clear();
        p.m_Area4ObjectArray.clear();
    }
    // A failing item array throws 2u, which Sections and ImportDocument's first pass both catch.
    if (!p.m_Area2ObjectArray.Serialize(ar, &p))
        throw 2u;
    if (!p.m_Area4ObjectArray.Serialize(ar, &p))
        throw 2u;
}

// Completes section 1 after the items: the two item types and two codes, then the environment, the
// auto-cut settings and the current tree.
void Section1(CQuadratureParam& p, CArchive& ar)
{
    Section1Items(p, ar);
    // The enum fields go through int locals so that the same stream operators serve both
    // directions.
    int type1 = p.m_ItemType1, type2 = p.m_ItemType2;
    if (ar.m_bOpen) {
        ar >> type1 >> type2 >> p.m_Area1Code >> p.m_AreaObjectCode;
        // A code rejected by IsStoredCode throws 2u before the item types are assigned.
        if (!CQuadratureParam::IsStoredCode(p.m_Area1Code) || !CQuadratureParam::IsStoredCode(p.m_AreaObjectCode))
            throw 2u;
        p.m_ItemType1 = static_cast<CItemType1Table::ITEMTYPE>(type1);
        p.m_ItemType2 = static_cast<CItemType2Table::ITEMTYPE>(type2);
    } else {
        ar << type1 << type2 << p.m_Area1Code << p.m_AreaObjectCode;
    }
    p.m_EnvParam.Serialize(ar);
    p.m_AutoCutType.Serialize(ar);
    if (ar.m_bOpen)
        ar >> p.m_CurrentTree;
    else
        ar << p.m_CurrentTree;
}

// True when h holds at least count whole T entries; a negative count or a null handle gives false.
// Example: a count of 5 API_Coord needs 80 bytes.
template <class T>
bool HandleHolds(GSHandle h, long long count)
{
    return count >= 0 && h != nullptr && BMGetHandleSize(h) >= static_cast<GSSize>(count * sizeof(T));
}

// Writes one record per project zone, each led by its guid. The first zone that cannot be read, or
// whose memo is short, ends the list early; the null-guid end mark is written either way.
void WriteZones(CArchive& ar)
{
    GS::Array<API_Guid> zones;
    // When the list query fails, only the end mark is written.
    if (ACAPI_Element_GetElemList(API_ZoneID, &zones) != NoError)
        zones.Clear();
    for (const API_Guid& guid : zones) {
        API_Element elem{};
        elem.header.guid = guid;
        if (ACAPI_Element_Get(&elem) != NoError)
            break;
        API_ElementMemo memo{};
        if (ACAPI_Element_GetMemo(guid, &memo, APIMemoMask_Polygon) != NoError)
            break;
        const API_Polygon& poly = elem.zone.poly;
        // The one-based coords and pends tables need nCoords+1 and nSubPolys+1 entries, and parcs
        // is checked only when arcs exist. The sums are made in long long so that a large count
        // cannot overflow Int32.
        const bool whole = HandleHolds<API_Coord>(reinterpret_cast<GSHandle>(memo.coords), poly.nCoords + 1LL) &&
                           HandleHolds<Int32>(reinterpret_cast<GSHandle>(memo.pends), poly.nSubPolys + 1LL) &&
                           (poly.nArcs == 0 ||
                            HandleHolds<API_PolyArc>(reinterpret_cast<GSHandle>(memo.parcs), poly.nArcs));
        if (!whole) {
            ACAPI_DisposeElemMemoHdls(&memo);
            break;
        }
        // This field order is what ReadZone reads after the guid: story, layer, the three counts,
        // two positions and the room name.
        ar << APIGuid2GSGuid(guid) << elem.header.floorInd << static_cast<int>(elem.header.layer) << poly.nCoords
           << poly.nArcs << poly.nSubPolys << elem.zone.pos.x << elem.zone.pos.y << elem.zone.refPos.x
           << elem.zone.refPos.y << GS::UniString(elem.zone.roomName);
        // Every entry from slot 0 is written, so the reader fills its tables one to one.
        for (Int32 i = 0; i <= poly.nCoords; ++i)
            ar << (*memo.coords)[i].x << (*memo.coords)[i].y;
        for (Int32 i = 0; i <= poly.nSubPolys; ++i)
            ar << static_cast<int>((*memo.pends)[i]);
        for (Int32 i = 0; i < poly.nArcs; ++i)
            ar << static_cast<int>((*memo.parcs)[i].begIndex) << static_cast<int>((*memo.parcs)[i].endIndex)
               << (*memo.parcs)[i].arcAngle;
        ACAPI_DisposeElemMemoHdls(&memo);
    }
    // Sections stops reading zones at this null guid.
    ar << GS::Guid();
}

// Zones read from the file, created only once the whole file has been read:
// a damaged file adds nothing to the drawing.
class PendingZones {
public:
    PendingZones() = default;
    // Copying is deleted because two copies would both dispose the same memo handles.
    PendingZones(const PendingZones&) = delete;
    PendingZones& operator=(const PendingZones&) = delete;
    // Every held memo is disposed when the object goes out of scope, after CreateAll as well.
    ~PendingZones()
    {
        for (Zone& zone : m_Zones)
            ACAPI_DisposeElemMemoHdls(&zone.memo);
    }
    // Takes over the memo's handles.
    void Add(const API_Element& elem, API_ElementMemo& memo)
    {
        try {
            // If push_back throws, the memo is disposed here so its handles are not lost, and the
            // exception passes on.
            m_Zones.push_back(Zone{elem, memo});
        } catch (...) {
            ACAPI_DisposeElemMemoHdls(&memo);
            throw;
        }
    }
    // Each zone is created with its own memo, and the return codes are not checked.
    void CreateAll()
    {
        for (Zone& zone : m_Zones)
            ACAPI_Element_Create(&zone.elem, &zone.memo);
    }

private:
    // elem and memo are held by value, and the memo's handles belong to the PendingZones.
    struct Zone {
        API_Element elem;
        API_ElementMemo memo;
    };
    std::vector<Zone> m_Zones;
};

// Every count is checked against the bytes left before anything is sized.
bool ReadZone(CArchive& ar, PendingZones& zones)
{
    short story = 0;
    int layer = 0, n = 0, a = 0, s = 0;
    API_Coord first{}, second{};
    GS::UniString name;
    ar >> story >> layer >> n >> a >> s >> first.x >> first.y >> second.x >> second.y >> name;
    // need is the least number of bytes the tables take: 16 per coordinate pair, 4 per pend and 16
    // per arc, counting slot 0 for coords and pends. Example: n 4, s 1 and a 0 need 5*16 + 2*4 =
    // 88 bytes.
    const long long need = (n + 1LL) * 16 + (s + 1LL) * 4 + a * 16LL;
    // Negative counts, or a need beyond the archive's remaining bytes, throw 2u before any handle
    // is allocated.
    if (n < 0 || a < 0 || s < 0 || need > ar.GetRemaining())
        throw 2u;

    API_Element elem{};
    elem.header.typeID = API_ZoneID;
    API_ElementMemo memo{};
    // The defaults fill the rest of the zone; the lines below override them with a manual zone
    // that has refLineFlag and useStampPos off.
    ACAPI_Element_GetDefaults(&elem, nullptr);
    elem.zone.manual = true;
    elem.zone.refLineFlag = false;
    elem.zone.useStampPos = false;
    elem.zone.refPos = second;
    std::u16string text = name.ToU16String();
    // The name is cut to the array length less one, then the array is cleared, so the copy always
    // ends in a terminator.
    text.resize(std::min<std::size_t>(text.size(), std::size(elem.zone.roomName) - 1));
    std::fill(std::begin(elem.zone.roomName), std::end(elem.zone.roomName), 0);
    std::copy(text.begin(), text.end(), elem.zone.roomName);
    elem.zone.poly.nCoords = n;
    elem.zone.poly.nSubPolys = s;
    elem.zone.poly.nArcs = a;

    // Sized as WriteZones checks them: coords and pends are one-based with slot 0, and parcs is
    // zero-based.
    memo.coords = reinterpret_cast<API_Coord**>(BMAllocateHandle((n + 1) * sizeof(API_Coord), ALLOCATE_CLEAR, 0));
    memo.pends = reinterpret_cast<Int32**>(BMAllocateHandle((s + 1) * sizeof(Int32), ALLOCATE_CLEAR, 0));
    memo.parcs = reinterpret_cast<API_PolyArc**>(BMAllocateHandle(a * sizeof(API_PolyArc), ALLOCATE_CLEAR, 0));
    // Five bytes hold "test" and its terminator.
    memo.textContent = reinterpret_cast<char**>(BMAllocateHandle(5, ALLOCATE_CLEAR, 0));
    // Any failed allocation disposes what was made and throws 2u, the same signal as damage.
    if (memo.coords == nullptr || memo.pends == nullptr || memo.parcs == nullptr || memo.textContent == nullptr) {
        ACAPI_DisposeElemMemoHdls(&memo);
        throw 2u;
    }
    std::memcpy(*memo.textContent, "test", 5);
    // A read that throws disposes the handles here before the exception passes on.
    try {
        for (int i = 0; i <= n; ++i)
            ar >> (*memo.coords)[i].x >> (*memo.coords)[i].y;
        for (int i = 0; i <= s; ++i) {
            int end = 0;
            ar >> end;
            (*memo.pends)[i] = end;
        }
        for (int i = 0; i < a; ++i) {
            int beg = 0, end = 0;
            ar >> beg >> end >> (*memo.parcs)[i].arcAngle;
            (*memo.parcs)[i].begIndex = beg;
            (*memo.parcs)[i].endIndex = end;
        }
    } catch (...) {
        ACAPI_DisposeElemMemoHdls(&memo);
        throw;
    }
    // From here on, PendingZones owns the handles.
    zones.Add(elem, memo);
    return true;
}

// Counts the entries from the handle's size and returns the real value of the first parameter
// whose name matches within the name field's length; a null params or no match gives 0.
double ParamValue(const API_ElementMemo& memo, const char* name)
{
    if (memo.params == nullptr)
        return 0.0;
    const GSSize count = BMGetHandleSize(reinterpret_cast<GSHandle>(memo.params)) / sizeof(API_AddParType);
    for (GSSize i = 0; i < count; ++i) {
        const API_AddParType& par = (*memo.params)[i];
        if (std::strncmp(par.name, name, sizeof par.name) == 0)
            return par.value.real;
    }
    return 0.0;
}

// The values of a kind, by the names of its library part's parameters.
std::vector<const char*> KindValues(int kind)
{
    // The list sets both how many doubles a figure record carries and their order; kinds 2 and 3
    // and unknown kinds carry none. Example: kind 4 carries six doubles, three points given as x
    // then y.
    switch (kind) {
    case 1: return {"dx"};
    case 4: return {"x1", "y1", "x2", "y2", "x3", "y3"};
    case 5:
    case 7: return {"ArcRadius", "ArcAngle"};
    case 6: return {"dx", "dx2"};
    case 8: return {"ArcRadius"};
    case 9: return {"ArcRadiusX", "ArcRadiusY"};
    default: return {};
    }
}

// One function for both directions keeps the field order the same: sort index, item number, mark,
// numbering, rounding, the cr marks, then operator, guid and the auto-cr flag.
void SerializeFigureFields(CArchive& ar, int& sortIndex, int& itemNo, int& mark, int& numbering, int& rounding,
                           CCrMarkArray& cr, CAutoAreaParamCodeList& autoArea, bool& autoCr)
{
    // The operator enum travels as an int; when reading, it is cast back after the stream fills
    // op.
    int op = autoArea.m_Operator;
    if (ar.m_bOpen) {
        ar >> sortIndex >> itemNo >> mark >> numbering >> rounding;
        cr.Serialize(ar);
        ar >> op >> autoArea.m_Guid >> autoCr;
        autoArea.m_Operator = static_cast<COperatorTable::OPERATOR>(op);
    } else {
        ar << sortIndex << itemNo << mark << numbering << rounding;
        cr.Serialize(ar);
        ar << op << autoArea.m_Guid << autoCr;
    }
}

// Writes one record per figure on every story, each with its kind first, then a closing 0 at which
// ReadFigures stops.
void WriteFigures(CQuadratureParam& p, CArchive& ar)
{
    for (CFloorParam& floor : p.m_FloorParamArray) {
        for (CArea1Object* figure : floor.m_Area1ObjectArray) {
            API_Element elem{};
            elem.header.guid = GSGuid2APIGuid(figure->m_ElementGuid);
            ACAPI_Element_Get(&elem);
            API_ElementMemo memo{};
            // Without parameters the memo is reset, so ParamValue sees a null params and 0 is
            // written for each value.
            if (ACAPI_Element_GetMemo(elem.header.guid, &memo, APIMemoMask_AddPars) != NoError)
                memo = API_ElementMemo{};
            const int kind = figure->m_Type;
            // The field order matches ReadFigures: kind, layer, story, a, b, x, y, angle, code.
            ar << kind << static_cast<int>(elem.header.layer) << elem.header.floorInd << elem.object.a
               << elem.object.b << elem.object.pos.x << elem.object.pos.y << elem.object.angle << figure->m_Code;
            int mark = figure->m_ItemType1, numbering = figure->m_ItemType2, rounding = figure->m_RoundType;
            SerializeFigureFields(ar, figure->m_SortIndex, figure->m_ItemNo, mark, numbering, rounding, figure->m_Cr,
                                  figure->m_AutoArea, figure->m_bAutoCr);
            for (const char* name : KindValues(kind)) {
                double v = ParamValue(memo, name);
                if (std::strcmp(name, "ArcAngle") == 0)
                    v = v * 180 / kPi;
                ar << v;
            }
            ACAPI_DisposeElemMemoHdls(&memo);
        }
    }
    ar << 0;
}

// A figure of the file whose library part is placed once the whole file
// has been read, as the zones are.
struct PendingFigure {
    // Points into the floor lists of the CQuadratureParam being read, and is not owned here.
    CArea1Object* figure;
    int kind;
    short story;
    short layer;
    CQelCoord2D pos;
    double a, b, angle;
    // The kind's parameter values, in KindValues order.
    std::vector<double> values;
};
using PendingFigures = std::vector<PendingFigure>;

// A new part with the kind's frame; a figure of another class gets none.
GSErrCode PlaceFigure(CQuadratureParam& p, const PendingFigure& f)
{
    // ReadFigures sized v by KindValues(kind), so each case indexes only within its own kind's
    // list.
    const std::vector<double>& v = f.values;
    switch (f.kind) {
    case 1:
        if (auto* triangle = dynamic_cast<CAreaTriangle*>(f.figure))
            return triangle->CreateObject(&p, f.story, f.layer, f.pos, f.a, f.b, v[0], f.angle);
        break;
    case 2:
    case 3:
        if (auto* rect = dynamic_cast<CAreaRectSlant*>(f.figure))
            return rect->CreateObject(&p, f.story, f.layer, f.pos, f.a, f.b, f.angle);
        break;
    case 4:
        if (auto* segment = dynamic_cast<CAreaArc3Point*>(f.figure)) {
            CQelAreaCoord2D outline;
            // The outline is built from the third point, then the first, then the second.
            outline.push_back(CQelCoord2D(v[4], v[5]));
            outline.push_back(CQelCoord2D(v[0], v[1]));
            outline.push_back(CQelCoord2D(v[2], v[3]));
            return segment->CreateObject(&p, f.story, f.layer, outline, f.pos, f.angle);
        }
        break;
    case 5:
        if (auto* segment = dynamic_cast<CAreaArcCenter*>(f.figure))
            return segment->CreateObject(&p, f.story, f.layer, f.pos, f.angle, v[0], v[1]);
        break;
    case 7:
        // A segment by centre is a sector too: only a sector itself.
        if (auto* sector = dynamic_cast<CAreaArc*>(f.figure);
            sector != nullptr && dynamic_cast<CAreaArcCenter*>(f.figure) == nullptr)
            return sector->CreateObject(&p, f.story, f.layer, f.pos, f.angle, v[0], v[1]);
        break;
    case 6:
        if (auto* trapezoid = dynamic_cast<CAreaTrapezoid*>(f.figure))
            return trapezoid->CreateObject(&p, f.story, f.layer, f.pos, f.a, f.b, v[0], v[1], f.angle);
        break;
    case 8:
        if (auto* circle = dynamic_cast<CAreaCircle*>(f.figure))
            return circle->CreateObject(&p, f.story, f.layer, f.pos, v[0]);
        break;
    case 9:
        if (auto* ellipse = dynamic_cast<CAreaEllipse*>(f.figure))
            return ellipse->CreateObject(&p, f.story, f.layer, f.pos, v[0], v[1], f.angle);
        break;
    default:
        break;
    }
    // A kind with no case, or a figure whose class does not match, gives APIERR_BADPARS.
    return APIERR_BADPARS;
}

// A placement that fails is not reported: the figure keeps the file's
// values and its record is written again all the same.
void PlaceFigures(CQuadratureParam& p, const PendingFigures& figures)
{
    // Figures are placed in file order, and only a figure that has an element guid afterwards is
    // saved.
    for (const PendingFigure& f : figures) {
        PlaceFigure(p, f);
        if (!f.figure->m_ElementGuid.IsNull())
            f.figure->Save();
    }
}

// Reads figure records until kind 0. Each record is checked against the floor lists and copied
// into its figure, and the placing waits in pending.
void ReadFigures(CQuadratureParam& p, CArchive& ar, PendingFigures& pending)
{
    for (;;) {
        int kind = 0;
        ar >> kind;
        if (kind == 0)
            return;
        int layer = 0, code = 0;
        short story = 0;
        double a = 0, b = 0, x = 0, y = 0, angle = 0;
        ar >> layer >> story >> a >> b >> x >> y >> angle >> code;
        int sortIndex = 0, itemNo = 0, mark = 0, numbering = 0, rounding = 0;
        CCrMarkArray cr;
        CAutoAreaParamCodeList autoArea;
        bool autoCr = true;
        SerializeFigureFields(ar, sortIndex, itemNo, mark, numbering, rounding, cr, autoArea, autoCr);
        // The number of doubles follows the record's own kind, as WriteFigures wrote them.
        std::vector<double> values(KindValues(kind).size());
        for (double& v : values)
            ar >> v;
        // The file was written from its own floor list: a record of another
        // kind, of no figure there, or of one met before is damage.
        CFloorParam* floor = p.m_FloorParamArray.Search(story);
        CArea1Object* figure = floor != nullptr ? floor->m_Area1ObjectArray.Search(code) : nullptr;
        // Kinds 2 and 3 count as the same, so either record fits either figure type, while other
        // kinds must match exactly. Example: a kind 3 record for a figure of type 2 passes.
        const auto sameKind = [](int a, int b) { return a == b || (a >= 2 && a <= 3 && b >= 2 && b <= 3); };
        if (figure == nullptr || !sameKind(kind, figure->m_Type))
            throw 2u;
        // A figure met twice throws; together with ReadWhole's count this makes the records
        // exactly one per figure.
        for (const PendingFigure& met : pending)
            if (met.figure == figure)
                throw 2u;
        // The file's settings are stored on the figure now, while the position and parameter
        // values wait for placing.
        figure->m_ItemType1 = static_cast<CItemType1Table::ITEMTYPE>(mark);
        figure->m_ItemType2 = static_cast<CItemType2Table::ITEMTYPE>(numbering);
        figure->m_ItemNo = itemNo;
        figure->m_SortIndex = sortIndex;
        figure->m_RoundType = static_cast<CRoundTypeTable::ROUNDTYPE>(rounding);
        figure->m_Cr = cr;
        figure->m_AutoArea = autoArea;
        figure->m_bAutoCr = autoCr;
        pending.push_back(PendingFigure{figure, kind, story, static_cast<short>(layer), CQelCoord2D(x, y), a, b,
                                        angle, std::move(values)});
    }
}

// The three sections; zones and figures read wait to be placed. False when
// reading failed.
bool Sections(CQuadratureParam& param, CArchive& archive, PendingZones& zones, PendingFigures& figures)
{
    // Any 2u thrown by a section ends the whole read with false; other exception types are not
    // caught here.
    try {
        Section1(param, archive);
        if (archive.m_bOpen) {
            for (;;) {
                GS::Guid guid;
                archive >> guid;
                // The guid read here is dropped, and ReadZone builds a new zone from the record's
                // fields.
                if (guid == GS::Guid())
                    break;
                ReadZone(archive, zones);
            }
            ReadFigures(param, archive, figures);
        } else {
            WriteZones(archive);
            WriteFigures(param, archive);
        }
    } catch (unsigned) {
        return false;
    }
    return true;
}

} // namespace

// Placing happens only when all three sections have read without a thrown 2u. When writing, the
// pending lists stay empty, so the last two calls do nothing.
bool SerializeDocumentFile(CQuadratureParam& param, CArchive& archive)
{
    PendingZones zones;
    PendingFigures figures;
    if (!Sections(param, archive, zones, figures))
        return false;
    zones.CreateAll();
    PlaceFigures(param, figures);
    return true;
}

int ExportDocument(CQuadratureParam& param, const GS::UniString& path)
{
    CFileArchiveNew file;
    // A file that cannot be created is reported with its path and gives APIERR_GENERAL; nothing is
    // written.
    if (file.Save(path, kDocumentFileVersion) != 0) {
        GSWriteReport(path + GS::UniString(u"が保存できません"));
        return APIERR_GENERAL;
    }
    SerializeDocumentFile(param, file);
    // The archive's own error flag decides the result, and SerializeDocumentFile's return value is
    // not used.
    return file.GetError() == 0 ? NoError : APIERR_GENERAL;
}

namespace {

// Every figure of the file's floor lists has its record, and nothing
// follows the last section.
bool ReadWhole(const CQuadratureParam& read, CArchive& file, const PendingFigures& figures)
{
    // Example: two stories holding 3 and 2 figures need exactly five figure records and zero bytes
    // left.
    std::size_t count = 0;
    for (const CFloorParam& floor : read.m_FloorParamArray)
        count += floor.m_Area1ObjectArray.size();
    return count == figures.size() && file.GetRemaining() == 0;
}

int RefuseImport(const GS::UniString& path, const GS::UniChar* why)
{
    // Reports the path followed by the message and returns APIERR_GENERAL.
    GSWriteReport(path + GS::UniString(why));
    return APIERR_GENERAL;
}

constexpr const GS::UniChar* kDamagedFile = u"は壊れているため読み込めません";

} // namespace

int ImportDocument(CQuadratureParam& param, const GS::UniString& path)
{
    // A file that cannot be opened returns APIERR_GENERAL without a report.
    CFileArchiveNew file;
    if (file.Open(path) != 0)
        return APIERR_GENERAL;
    // A newer file would be misread field by field: refuse it whole.
    if (file.GetVersion() > kDocumentFileVersion)
        return RefuseImport(path, u"は新しいバージョンのソルカで保存されているため読み込めません");
    // A file is taken only when all of it reads consistently; otherwise
    // nothing changes.
    bool damaged = false;
    const int err = ACAPI_CallUndoableCommand(u"ソルカ[インポート]", [&]() -> GSErrCode {
        // Read into a copy: a damaged file leaves the document as it was.
        CQuadratureParam read = param;
        // Clear and then LoadDefault give the copy default settings before the file fills it.
        read.Clear();
        read.LoadDefault();
        // The tree keeps only nodes whose items exist, and the file holds
        // the items after the tree: a first pass reads the items. The rest
        // of the file is checked by the second.
        CQuadratureParam items = read;
        CFileArchiveNew first;
        // A separate archive on the same path, so the main archive's position is left untouched.
        if (first.Open(path) != 0)
            return APIERR_GENERAL;
        // damaged is raised before the first pass, so every early return below counts as a damaged
        // file and is reported once the command ends.
        damaged = true;
        try {
            Section1Items(items, first);
        } catch (unsigned) {
            return APIERR_GENERAL;
        }
        if (first.GetError() != 0)
            return APIERR_GENERAL;
        // Only the item arrays cross over from the first pass; the rest of read keeps its defaults
        // until the second pass.
        read.m_Area2ObjectArray = items.m_Area2ObjectArray;
        read.m_Area4ObjectArray = items.m_Area4ObjectArray;
        PendingZones zones;
        PendingFigures figures;
        // The full read, the archive's error flag and ReadWhole must all pass; otherwise the
        // command returns before anything is created, and param is not changed.
        if (!Sections(read, file, zones, figures) || file.GetError() != 0 || !ReadWhole(read, file, figures))
            return APIERR_GENERAL;
        damaged = false;
        // The same repairs as a document read from the project gets.
        read.RepairPatterns();
        // Zones and then figures are placed only now, inside the same undoable command.
        zones.CreateAll();
        PlaceFigures(read, figures);
        // param takes the read copy only after placing is done.
        param = read;
        return NoError;
    });
    // For a damaged file, the report replaces the command's code and APIERR_GENERAL is returned.
    if (damaged)
        return RefuseImport(path, kDamagedFile);
    return err;
}
