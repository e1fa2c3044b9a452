/*
 * Keeps calculation elements that total figures' areas per story, reads and writes them in a
 * layout that depends on the archive version, and fills the schedule part's parameters.
 * CArea2ObjectArray::Serialize opens a ReadingScope, so stored figure codes resolve through a
 * per-thread index while each CArea2Object reads its story records, or an older flat entry list
 * plus ReadOldRecords. A BadRecord or an unsigned thrown inside CArea2Object::Serialize makes it
 * return false. Lookups go through SearchFloor, which appends a blank record for an unknown story,
 * so even reading methods can grow m_FloorArray.
 */
#include "addon/areas/Area2Object.hpp"

#include <algorithm>
#include <map>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "addon/areas/Area1Object.hpp"
#include "addon/areas/AreaSchedule.hpp"
#include "addon/areas/AreaTree.hpp"
#include "addon/areas/ItemListRecord.hpp"
#include "addon/document/Archive.hpp"
#include "addon/document/QuadratureParam.hpp"
#include "library/core/QelAssert.hpp"

namespace {

// Archive versions at which the stored layout changed, compared with archive.GetVersion() on
// reading. For example, a 1020 archive reads the flat entry list, a bool show-total, a list type,
// then both old manual and automatic records.
constexpr int kShowTotalBoolVersion = 1002;
constexpr int kListTypeVersion = 1003;
constexpr int kOldManualVersion = 1017;
constexpr int kOldAutoVersion = 1019;
// An archive of exactly this version is refused: Serialize returns false before reading anything.
constexpr int kUnsupportedVersion = 1025;
constexpr int kFloorRecordVersion = 1030;
constexpr int kShowTotalIntVersion = 1038;
constexpr int kCommonListTypeVersion = 1046;

// Smallest stored entry: four ints and a bool.
constexpr long long kMinEntryBytes = 17;
// Smallest floor record: mode, story, area, empty text, story, two counts.
constexpr long long kMinFloorBytes = 27;
// Per-element minimum given to areas::SerializeList with the element count.
constexpr long long kMinElementBytes = 20;

// A stored record that cannot be taken: the reader stops as at its end.
struct BadRecord {};

// While the element list is read, the figures by code: the first of each
// code over the stories in order, and the first per story number.
struct FigureIndex {
    // The document the index was built from; FindFigure uses the index only when asked about this
    // same param.
    CQuadratureParam* param = nullptr;
    // Code to figure; try_emplace keeps the first one met, in story order and then list order.
    std::unordered_map<int, CArea1Object*> any;
    // (story, code) to figure, also first-met-wins.
    std::map<std::pair<short, int>, CArea1Object*> perStory;
};
// Index of the innermost live ReadingScope on this thread, or null outside any read.
thread_local const FigureIndex* t_reading = nullptr;

// Builds the index once per list read, so each stored entry resolves by hash lookup instead of a
// scan over every story.
class ReadingScope {
public:
    // Remembers the enclosing scope's pointer so scopes can nest.
    explicit ReadingScope(CQuadratureParam* param) : m_Outer(t_reading)
    {
        m_Index.param = param;
        for (CFloorParam& record : param->m_FloorParamArray) {
            for (CArea1Object* figure : record.m_Area1ObjectArray) {
                m_Index.any.try_emplace(figure->m_Code, figure);
                m_Index.perStory.try_emplace({record.m_FloorIndex, figure->m_Code}, figure);
            }
        }
        // Published only after the index is complete.
        t_reading = &m_Index;
    }
    // Restores the outer index, or null, so no lookup sees this scope's index after it dies.
    ~ReadingScope() { t_reading = m_Outer; }
    // t_reading points at this object's own m_Index, and any copy's destructor would also reset
    // t_reading, so the scope stays unique.
    ReadingScope(const ReadingScope&) = delete;
    ReadingScope& operator=(const ReadingScope&) = delete;

private:
    FigureIndex m_Index;
    const FigureIndex* m_Outer;
};

// Resolves a stored figure code. With floor null it looks on any story, otherwise only on *floor,
// and gives null when nothing matches.
CArea1Object* FindFigure(CQuadratureParam* param, int code, const short* floor)
{
    // An index built for another document is ignored, because its pointers belong to that
    // document.
    if (t_reading != nullptr && t_reading->param == param) {
        if (floor == nullptr) {
            const auto it = t_reading->any.find(code);
            return it != t_reading->any.end() ? it->second : nullptr;
        }
        const auto it = t_reading->perStory.find({*floor, code});
        return it != t_reading->perStory.end() ? it->second : nullptr;
    }
    // Without a matching index, each story's figure list is searched in order.
    for (CFloorParam& record : param->m_FloorParamArray) {
        if (floor != nullptr && record.m_FloorIndex != *floor)
            continue;
        if (CArea1Object* figure = record.m_Area1ObjectArray.Search(code))
            return figure;
    }
    return nullptr;
}

// Reads the entries of one list; entries whose figure is unknown or listed
// already are dropped.
void ReadEntries(CArchive& archive, CQuadratureParam* param, const short* floor, CArea2ListArray& list)
{
    // The entry count comes first in the stored list.
    int count = 0;
    archive >> count;
    // A count that areas::CanHold rejects for entries of at least kMinEntryBytes stops the read as
    // a BadRecord.
    if (!areas::CanHold(archive, count, kMinEntryBytes))
        throw BadRecord();
    // Seeded with the list's current figures, so a read only appends figures that are not yet
    // present.
    std::unordered_set<const CArea1Object*> listed;
    for (const CArea2List& entry : list)
        listed.insert(entry.m_pArea1);
    for (int i = 0; i < count; ++i) {
        int roundType = 0, op = 0, reserved = 0, code = 0;
        bool mark = false;
        // The field order must match WriteEntries. The third field, written as -1, is read and
        // dropped.
        archive >> roundType >> op >> reserved >> mark >> code;
        CArea1Object* figure = FindFigure(param, code, floor);
        // insert(...).second is false when the figure was already listed.
        if (figure == nullptr || !listed.insert(figure).second)
            continue;
        CArea2List entry(figure, static_cast<COperatorTable::OPERATOR>(op));
        entry.m_RoundType = static_cast<CRoundTypeTable::ROUNDTYPE>(roundType);
        entry.m_CrMark.m_bMark = mark;
        list.push_back(entry);
    }
}

// Writes the count, then per entry: round type, operator, -1, mark and figure code. An entry
// without a figure is written with code 0.
void WriteEntries(CArchive& archive, const CArea2ListArray& list)
{
    archive << static_cast<int>(list.size());
    for (const CArea2List& entry : list) {
        archive << static_cast<int>(entry.m_RoundType) << static_cast<int>(entry.m_Operator) << -1
                << entry.m_CrMark.m_bMark << (entry.m_pArea1 != nullptr ? entry.m_pArea1->m_Code : 0);
    }
}

// Serves both directions. archive.Serialize writes or fills count, and when loading (m_bOpen set,
// as throughout this file) the vector is resized to count default GUIDs that the loop then fills.
void SerializeGuids(CArchive& archive, CArea2ObjectAutoAreaGuidArray& guids)
{
    int count = static_cast<int>(guids.size());
    archive.Serialize(count);
    if (archive.m_bOpen) {
        // Each GUID is checked at a minimum of 1 byte.
        if (!areas::CanHold(archive, count, 1))
            throw BadRecord();
        guids.assign(static_cast<std::size_t>(count), GS::Guid());
    }
    for (GS::Guid& guid : guids)
        archive.Serialize(guid);
}

} // namespace

// --- entries -------------------------------------------------------------------

GS::UniString CArea2List::GetOperatorStr(CQuadratureParam* param) const
{
    return param->m_OperatorTable.GetOperatorStr(m_Operator);
}

// The figure's own rounded area before any entry rounding. Without a figure it asserts and gives
// 0.
long long CArea2List::GetOrgArea(CQuadratureParam* param) const
{
    QEL_ASSERT(m_pArea1 != nullptr);
    return m_pArea1 != nullptr ? m_pArea1->GetRoundArea(param) : 0;
}

GS::UniString CArea2List::GetOrgAreaStr(CQuadratureParam* param) const
{
    // Formatted at the figures' default digit.
    return param->GetAreaStr(GetOrgArea(param), param->GetArea1DefaultRoundType()->m_Digit);
}

long long CArea2List::GetRoundArea(CQuadratureParam* param) const
{
    return param->GetRoundArea3(GetOrgArea(param), m_RoundType, param->GetArea2ListDefaultRoundType());
}

GS::UniString CArea2List::GetRoundAreaStr(CQuadratureParam* param) const
{
    // A "*" marks an entry whose rounding differs from the list default. An entry that is DEFAULT,
    // or equal to the list default's type, shows none.
    const GS::UniString star = IsDefaultRoundType(param) ? GS::UniString() : GS::UniString(u"*");
    return star + param->GetAreaStr(GetRoundArea(param), param->GetArea2ListDefaultRoundType()->m_Digit);
}

GS::UniString CArea2List::GetRoundTypeStr(CQuadratureParam* param) const
{
    return param->m_RoundTypeTable.GetRoundTypeStr(m_RoundType);
}

bool CArea2List::IsDefaultRoundType(CQuadratureParam* param) const
{
    // The explicit DEFAULT and a type equal to the list default both count as default.
    return m_RoundType == CRoundTypeTable::ROUNDTYPE_DEFAULT ||
           m_RoundType == param->GetArea2ListDefaultRoundType()->m_RoundType;
}

// Linear scan that gives the first entry pointing at exactly this figure.
CArea2List* CArea2ListArray::Search(const CArea1Object* figure)
{
    for (CArea2List& entry : *this) {
        if (entry.m_pArea1 == figure)
            return &entry;
    }
    return nullptr;
}

// Matches by code rather than pointer and skips entries without a figure.
CArea2List* CArea2ListArray::Search(int figureCode)
{
    for (CArea2List& entry : *this) {
        if (entry.m_pArea1 != nullptr && entry.m_pArea1->m_Code == figureCode)
            return &entry;
    }
    return nullptr;
}

// Position of the first entry holding this figure, or -1.
int CArea2ListArray::SearchIndex(const CArea1Object* figure) const
{
    for (std::size_t i = 0; i < size(); ++i) {
        if ((*this)[i].m_pArea1 == figure)
            return static_cast<int>(i);
    }
    return -1;
}

// Removes only the first entry whose figure belongs to this element GUID. It returns straight
// after erase, so the invalidated iterator is never used.
bool CArea2ListArray::RemoveArea1(const GS::Guid& element)
{
    for (auto it = begin(); it != end(); ++it) {
        if (it->m_pArea1 != nullptr && it->m_pArea1->m_ElementGuid == element) {
            erase(it);
            return true;
        }
    }
    return false;
}

// Each figure removes only its first entry. The index is looked up again per figure because
// earlier erases shift positions.
void CArea2ListArray::Remove(const CArea1ObjectPtrArray& figures, CArea1ObjectPtrArray* removed)
{
    for (CArea1Object* figure : figures) {
        const int index = SearchIndex(figure);
        if (index < 0)
            continue;
        erase(begin() + index);
        if (removed != nullptr)
            removed->push_back(figure);
    }
}

// An entry that already exists keeps its position, round type and mark, and only its operator is
// updated. Missing figures are appended at the end.
void CArea2ListArray::SetAutoArea(const CArea1ObjectPtrArray& figures)
{
    for (CArea1Object* figure : figures) {
        if (figure == nullptr)
            continue;
        if (CArea2List* entry = Search(figure))
            entry->m_Operator = figure->m_AutoArea.m_Operator;
        else
            push_back(CArea2List(figure, figure->m_AutoArea.m_Operator));
    }
}

// Linear find, so each Add costs the array's length.
void CGuidArray::Add(const GS::Guid& guid)
{
    if (std::find(begin(), end(), guid) == end())
        push_back(guid);
}

// Only the first occurrence of the GUID is removed.
void CArea2ObjectAutoAreaGuidArray::Remove(const GS::Guid& guid)
{
    auto it = std::find(begin(), end(), guid);
    if (it != end())
        erase(it);
}

// --- one story -------------------------------------------------------------------

long long CArea2ObjectFloor::GetOrgArea(CQuadratureParam* param) const
{
    // Manual mode gives the typed value and ignores any stored entries.
    if (m_Mode == MODE_MANUAL)
        return m_ManualArea;
    // Every other mode, automatic ones included, sums the stored entries with each entry's own
    // rounding. m_AutoAreaArray is not consulted here.
    long long sum = 0;
    for (const CArea2List& entry : m_Area2ListArray) {
        QEL_ASSERT(entry.m_pArea1 != nullptr);
        if (entry.m_pArea1 == nullptr)
            continue;
        // Operators other than plus and minus add nothing.
        if (entry.m_Operator == COperatorTable::OPERATOR_PLUS)
            sum = AddArea(sum, entry.GetRoundArea(param));
        else if (entry.m_Operator == COperatorTable::OPERATOR_MINUS)
            sum = SubtractArea(sum, entry.GetRoundArea(param));
    }
    return sum;
}

// Passes (operator, mark pointer) pairs in stored list order, not GetList's sort order, to
// CAreaObject::SetBreaksByWidth. The pointers reach into m_Area2ListArray, so the list must not
// change during the call.
void CArea2ObjectFloor::SetAutoCr(CQuadratureParam* param)
{
    std::vector<std::pair<int, CCrMark*>> terms;
    for (CArea2List& entry : m_Area2ListArray)
        terms.emplace_back(entry.m_Operator, &entry.m_CrMark);
    CAreaObject::SetBreaksByWidth(param, param->m_EnvParam.m_Area2ListAttr.m_ColWidth2, terms);
}

GS::UniString CArea2ObjectFloor::GetAreaTypeName(MODE mode)
{
    switch (mode) {
    case MODE_LIST: return GS::UniString(u"求積区画");
    case MODE_MANUAL: return GS::UniString(u"手動入力");
    case MODE_AUTO: return GS::UniString(u"自動分割区画");
    case MODE_AUTO_LIST: return GS::UniString(u"自動+求積");
    }
    // A value outside the four modes asserts and gives an empty name.
    QEL_ASSERT(false);
    return GS::UniString();
}

// Copies only the story and the mode. The manual value and text, the entries and the GUIDs are
// left as they were.
void CArea2ObjectFloor::Duplicate(const CArea2ObjectFloor& source)
{
    m_FloorIndex = source.m_FloorIndex;
    m_Mode = source.m_Mode;
}

// Write order: mode, story, manual area, text, the list's story, entries, GUIDs. Reading mirrors
// it exactly.
void CArea2ObjectFloor::Serialize(CArchive& archive, CQuadratureParam* param)
{
    if (!archive.m_bOpen) {
        archive << static_cast<int>(m_Mode) << m_FloorIndex << m_ManualArea;
        SerializeVersionedText(archive, m_ManualText);
        archive << m_Area2ListArray.m_FloorIndex;
        WriteEntries(archive, m_Area2ListArray);
        SerializeGuids(archive, m_AutoAreaArray);
        return;
    }
    int mode = 0;
    archive >> mode >> m_FloorIndex >> m_ManualArea;
    // A mode outside 1..4 ends the read with BadRecord, which CArea2Object::Serialize turns into
    // false.
    if (mode < MODE_LIST || mode > MODE_AUTO_LIST)
        throw BadRecord();
    m_Mode = static_cast<MODE>(mode);
    SerializeVersionedText(archive, m_ManualText);
    archive >> m_Area2ListArray.m_FloorIndex;
    // Cleared first, so ReadEntries' duplicate check sees only this record's entries.
    m_Area2ListArray.clear();
    // The story just read is passed, so codes resolve to figures on this record's own story.
    ReadEntries(archive, param, &m_FloorIndex, m_Area2ListArray);
    SerializeGuids(archive, m_AutoAreaArray);
}

// Both story indexes are set, so IsBlank compares equal for an untouched record whose mode stays
// the default MODE_AUTO.
CArea2ObjectFloor CArea2ObjectFloor::Blank(short floor)
{
    CArea2ObjectFloor record;
    record.m_FloorIndex = floor;
    record.m_Area2ListArray.m_FloorIndex = floor;
    return record;
}

// Never gives null: a missing story gets a blank record appended. This can reallocate the vector
// and leave earlier record pointers dangling.
CArea2ObjectFloor* CArea2ObjectFloorArray::SearchFloor(short floor)
{
    for (CArea2ObjectFloor& record : *this) {
        if (record.m_FloorIndex == floor)
            return &record;
    }
    push_back(CArea2ObjectFloor::Blank(floor));
    return &back();
}

// Rebuilds the same stories with their modes only, so the copies hold no entries, manual values or
// GUIDs.
void CArea2ObjectFloorArray::Duplicate(const CArea2ObjectFloorArray& source)
{
    clear();
    for (const CArea2ObjectFloor& record : source) {
        CArea2ObjectFloor copy;
        copy.Duplicate(record);
        // Set here because CArea2ObjectFloor::Duplicate does not copy the list's story.
        copy.m_Area2ListArray.m_FloorIndex = record.m_FloorIndex;
        push_back(copy);
    }
}

// --- element -----------------------------------------------------------------------

CArea2Object::CArea2Object(CQuadratureParam* param, const CAreaNameArray& names, int code,
                           CArea2ListTypeTable::LISTTYPE listType, SHOWTOTAL showTotal,
                           CItemType1Table::ITEMTYPE mark, CItemType2Table::ITEMTYPE numbering, int itemNo,
                           int sortIndex)
    : CAreaObject(param, names, code, listType, mark, numbering, itemNo, sortIndex), m_ShowTotal(showTotal)
{
}

// New elements start as a formula with a marked total, square mark and decimal numbering, and item
// number and sort index -1.
CArea2Object CArea2Object::MakeNew(CQuadratureParam* param, const CAreaNameArray& names, int code)
{
    return CArea2Object(param, names, code, CArea2ListTypeTable::LISTTYPE_FORMULA, SHOWTOTAL_MARK,
                        CItemType1Table::ITEMTYPE_SQUARE, CItemType2Table::ITEMTYPE_DECIMAL, -1, -1);
}

// May append a blank record for the story.
long long CArea2Object::GetOrgArea(CQuadratureParam* param, short floor)
{
    return m_FloorArray.SearchFloor(floor)->GetOrgArea(param);
}

long long CArea2Object::GetRoundArea(CQuadratureParam* param, CAreaTree* node, short floor)
{
    // The node must be this element's tree node, whose area code is the negative of its code:
    // element 5 pairs with m_AreaCode -5. In release builds a null node gives 0.
    QEL_ASSERT(node != nullptr && node->m_AreaCode == -m_Code);
    if (node == nullptr)
        return 0;
    return RoundByNode(param, node, GetOrgArea(param, floor));
}

// The mark character argument is unused. force is passed on to each break mark's GetStr.
GS::UniString CArea2Object::GetEquation(CQuadratureParam* param, short floor, bool force, char)
{
    CArea2ObjectFloor* record = m_FloorArray.SearchFloor(floor);
    // The manual check comes before the list-type check, so manual text is returned whatever the
    // list type.
    if (record->m_Mode == CArea2ObjectFloor::MODE_MANUAL)
        return record->m_ManualText;
    // Break marks are recomputed before the text is built, and only for formulas with m_bAutoCr
    // set.
    if (m_ListType == CArea2ListTypeTable::LISTTYPE_FORMULA && m_bAutoCr)
        record->SetAutoCr(param);
    // List types other than list and formula give empty text.
    if (m_ListType != CArea2ListTypeTable::LISTTYPE_LIST && m_ListType != CArea2ListTypeTable::LISTTYPE_FORMULA)
        return GS::UniString();
    GS::UniString text;
    const CArea2List* previous = nullptr;
    // Walks entries in sort order, not stored order.
    for (const CArea2List* entry : GetList(record)) {
        if (entry->m_pArea1 == nullptr)
            continue;
        // A break mark belongs to the entry before it and is written ahead of the next entry, so
        // the last entry's mark never appears.
        if (!text.IsEmpty() && previous != nullptr)
            text += previous->m_CrMark.GetStr(force);
        // List style separates entries by ", " and shows only minus signs. With marks A1, A2, A3
        // and operators +, -, + this gives "A1, -A2, A3".
        if (m_ListType == CArea2ListTypeTable::LISTTYPE_LIST) {
            if (!text.IsEmpty())
                text += GS::UniString(u", ");
            if (entry->m_Operator == COperatorTable::OPERATOR_MINUS)
                text += entry->GetOperatorStr(param);
        } else if (!(previous == nullptr && entry->m_Operator == COperatorTable::OPERATOR_PLUS)) {
            text += entry->GetOperatorStr(param);
        }
        text += entry->m_pArea1->GetMarkStr(param) + entry->m_pArea1->GetItemNoStr(param);
        previous = entry;
    }
    return text;
}

void CArea2Object::Duplicate(CAreaObject* source)
{
    // A source of another type asserts and leaves this element unchanged.
    auto* element = dynamic_cast<CArea2Object*>(source);
    QEL_ASSERT(element != nullptr);
    if (element == nullptr)
        return;
    // Base fields first, then the story structure without entries.
    CAreaObject::Duplicate(source);
    m_FloorArray.Duplicate(element->m_FloorArray);
}

// The pointers reach into the record's list and are invalid once that list changes.
std::vector<CArea2List*> CArea2Object::GetList(CArea2ObjectFloor* floor) const
{
    std::vector<CArea2List*> list;
    if (floor == nullptr)
        return list;
    for (CArea2List& entry : floor->m_Area2ListArray)
        list.push_back(&entry);
    // stable_sort keeps stored order among equal sort indexes. Entries without a figure sort as
    // index 0.
    std::stable_sort(list.begin(), list.end(), [](const CArea2List* a, const CArea2List* b) {
        const int ia = a->m_pArea1 != nullptr ? a->m_pArea1->m_SortIndex : 0;
        const int ib = b->m_pArea1 != nullptr ? b->m_pArea1->m_SortIndex : 0;
        return ia < ib;
    });
    return list;
}

// Lookup is by figure code on the story. A manual story never includes a figure.
bool CArea2Object::IsIncluded(const CArea1Object* figure, short floor)
{
    CArea2ObjectFloor* record = m_FloorArray.SearchFloor(floor);
    if (figure == nullptr || record->m_Mode == CArea2ObjectFloor::MODE_MANUAL)
        return false;
    return record->m_Area2ListArray.Search(figure->m_Code) != nullptr;
}

// Gives -1 for null arguments or an absent GUID.
int CArea2Object::SearchAutoAreaIndex(const GS::Guid* area, const CArea2ObjectAutoAreaGuidArray* list)
{
    if (area == nullptr || list == nullptr)
        return -1;
    auto it = std::find(list->begin(), list->end(), *area);
    return it == list->end() ? -1 : static_cast<int>(it - list->begin());
}

bool CArea2Object::operator==(const CArea2Object& other) const
{
    // Compares every field of every story record in order, so the same records in another order
    // are unequal.
    return CAreaObject::operator==(other) && m_FloorArray == other.m_FloorArray && m_ShowTotal == other.m_ShowTotal;
}

bool CArea2Object::Serialize(CArchive& archive, CQuadratureParam* param)
{
    // Writing stores the base, the record count, each record, then show-total.
    try {
        if (!archive.m_bOpen) {
            CAreaObject::Serialize(archive);
            archive << static_cast<int>(m_FloorArray.size());
            for (CArea2ObjectFloor& record : m_FloorArray)
                record.Serialize(archive, param);
            archive << static_cast<int>(m_ShowTotal);
            return true;
        }
        // The version only steers reading.
        const int version = archive.GetVersion();
        if (version == kUnsupportedVersion)
            return false;
        CAreaObject::Serialize(archive);
        m_FloorArray.clear();
        // Archives older than kFloorRecordVersion hold one list for all stories. Its codes resolve
        // against any story and are sorted into stories at the end.
        CArea2ListArray oldEntries;
        if (version >= kFloorRecordVersion) {
            int count = 0;
            archive >> count;
            // An unusable record count gives false without a throw.
            if (!areas::CanHold(archive, count, kMinFloorBytes))
                return false;
            for (int i = 0; i < count; ++i) {
                CArea2ObjectFloor record;
                record.Serialize(archive, param);
                // One record per story.
                if (std::none_of(m_FloorArray.begin(), m_FloorArray.end(),
                                 [&](const CArea2ObjectFloor& f) { return f.m_FloorIndex == record.m_FloorIndex; }))
                    m_FloorArray.push_back(record);
            }
        } else {
            ReadEntries(archive, param, nullptr, oldEntries);
        }
        // Show-total was stored as a bool before kShowTotalIntVersion: true gives SHOWTOTAL_MARK.
        if (version >= kShowTotalIntVersion) {
            int show = 0;
            archive >> show;
            m_ShowTotal = static_cast<SHOWTOTAL>(show);
        } else if (version >= kShowTotalBoolVersion) {
            bool show = false;
            archive >> show;
            m_ShowTotal = show ? SHOWTOTAL_MARK : SHOWTOTAL_NONE;
        }
        // Only archives from kListTypeVersion up to but not including kCommonListTypeVersion store
        // the list type at this point.
        if (version >= kListTypeVersion && version < kCommonListTypeVersion) {
            int listType = 0;
            archive >> listType;
            m_ListType = static_cast<CArea2ListTypeTable::LISTTYPE>(listType);
        }
        // Old manual and automatic records follow the fields above in older archives.
        if (version < kFloorRecordVersion)
            ReadOldRecords(archive, param);
        // Each old entry joins its figure's own story and sets it to MODE_LIST, overriding a
        // manual or automatic mode that ReadOldRecords gave that story. m_pArea1 is never null
        // here, as ReadEntries drops unresolved codes.
        for (const CArea2List& entry : oldEntries) {
            CArea2ObjectFloor* record = m_FloorArray.SearchFloor(entry.m_pArea1->m_FloorIndex);
            record->m_Mode = CArea2ObjectFloor::MODE_LIST;
            record->m_Area2ListArray.push_back(entry);
        }
    } catch (unsigned) {
        return false;
    } catch (BadRecord) {
        return false;
    }
    return true;
}

// Manual records are read first, then automatic ones, each only from its threshold version on.
void CArea2Object::ReadOldRecords(CArchive& archive, CQuadratureParam*)
{
    const int version = archive.GetVersion();
    std::vector<CArea2ObjectFloor> manual;
    if (version >= kOldManualVersion) {
        int count = 0;
        archive >> count;
        // Each manual record is story, area and text, checked at 13 bytes each. A later record for
        // the same story overwrites an earlier one.
        if (!areas::CanHold(archive, count, 13))
            throw BadRecord();
        for (int i = 0; i < count; ++i) {
            CArea2ObjectFloor record;
            archive >> record.m_FloorIndex >> record.m_ManualArea;
            SerializeVersionedText(archive, record.m_ManualText);
            CArea2ObjectFloor* target = m_FloorArray.SearchFloor(record.m_FloorIndex);
            target->m_Mode = CArea2ObjectFloor::MODE_MANUAL;
            target->m_ManualArea = record.m_ManualArea;
            target->m_ManualText = record.m_ManualText;
        }
    }
    // Automatic records come after manual ones, so a story in both ends in MODE_AUTO while keeping
    // its manual value and text.
    if (version >= kOldAutoVersion) {
        int count = 0;
        archive >> count;
        if (!areas::CanHold(archive, count, 6))
            throw BadRecord();
        for (int i = 0; i < count; ++i) {
            short floor = 0;
            archive >> floor;
            CArea2ObjectAutoAreaGuidArray guids;
            SerializeGuids(archive, guids);
            CArea2ObjectFloor* target = m_FloorArray.SearchFloor(floor);
            target->m_Mode = CArea2ObjectFloor::MODE_AUTO;
            target->m_AutoAreaArray = guids;
        }
    }
}

// --- lists ---------------------------------------------------------------------------

CArea2Object* CArea2ObjectPtrArray::Search(int code) const
{
    // First element with the code, skipping null pointers.
    for (CArea2Object* element : *this) {
        if (element != nullptr && element->m_Code == code)
            return element;
    }
    return nullptr;
}

CArea2Object* CArea2ObjectArray::Search(int code)
{
    return areas::SearchByCode(*this, code);
}

// For each figure, every element drops its first entry holding that exact pointer, but only in the
// record of the figure's own story.
void CArea2ObjectArray::Remove(const CArea1ObjectPtrArray& figures)
{
    for (CArea1Object* figure : figures) {
        if (figure == nullptr)
            continue;
        for (CArea2Object& element : *this) {
            for (CArea2ObjectFloor& record : element.m_FloorArray) {
                if (record.m_FloorIndex == figure->m_FloorIndex) {
                    CArea1ObjectPtrArray one;
                    one.push_back(figure);
                    record.m_Area2ListArray.Remove(one, nullptr);
                }
            }
        }
    }
}

// Removes entries by element GUID, only in records of the given story.
void CArea2ObjectArray::RemoveArea1(const GS::Guid& element, short floor)
{
    for (CArea2Object& item : *this) {
        for (CArea2ObjectFloor& record : item.m_FloorArray) {
            if (record.m_FloorIndex == floor)
                record.m_Area2ListArray.RemoveArea1(element);
        }
    }
}

void CArea2ObjectArray::Remove(const CArea2ObjectPtrArray& elements)
{
    for (const CArea2Object* element : elements) {
        if (element == nullptr)
            continue;
        // The code is copied first, because the pointer may name an element of this list that
        // remove_if destroys. remove_if drops every element with that code.
        const int code = element->m_Code;
        remove_if([code](const CArea2Object& e) { return e.m_Code == code; });
    }
}

// Removes the area's GUID only from records of the area's own story.
void CArea2ObjectArray::Remove(const CAutoAreaParam* area)
{
    if (area == nullptr)
        return;
    const GS::Guid guid = APIGuid2GSGuid(area->m_Head.guid);
    for (CArea2Object& element : *this) {
        for (CArea2ObjectFloor& record : element.m_FloorArray) {
            if (record.m_FloorIndex == area->m_Head.floorInd)
                record.m_AutoAreaArray.Remove(guid);
        }
    }
}

bool CArea2ObjectArray::Serialize(CArchive& archive, CQuadratureParam* param)
{
    // The index is built only when loading with a document. The optional keeps it alive until
    // every element is read.
    std::optional<ReadingScope> reading;
    if (archive.m_bOpen && param != nullptr)
        reading.emplace(param);
    // The last callback appends a copy of the element only when its Serialize succeeds.
    return areas::SerializeList(
        archive, *this, kMinElementBytes, [&] { return CArea2Object::MakeNew(param, CAreaNameArray(), 0); },
        [&](CArea2Object& element) { return element.Serialize(archive, param); },
        [&](CArea2Object& element) {
            if (!element.Serialize(archive, param))
                return false;
            push_back(element);
            return true;
        });
}

// Lists only the rows given in *entries, but the total row follows the record's own entry count.
GSErrCode CArea2Object::SetParam(CQuadratureParam* param, short floor, CAreaTree* node, int* start,
                                 std::vector<CArea2List*>* entries, int* lines, int rowsPerTable,
                                 API_ParamOwnerType& owner, API_GetParamsType& params)
{
    const CAreaListAttr& style = param->m_EnvParam.m_Area2ListAttr;
    CArea2ObjectFloor* record = m_FloorArray.SearchFloor(floor);
    const bool manual = record->m_Mode == CArea2ObjectFloor::MODE_MANUAL;
    // A manual story always uses the formula layout.
    const int kind = manual ? CArea2ListTypeTable::LISTTYPE_FORMULA : m_ListType;
    // MARK and NOMARK both show the total. Only MARK puts the mark and number on the total row.
    const bool showTotal = m_ShowTotal == SHOWTOTAL_MARK || m_ShowTotal == SHOWTOTAL_NOMARK;
    const GS::UniString mark = GetMarkStr(param);
    const GS::UniString number = GetItemNoStr(param);
    // The total row carries the mark only when the total display asks for it.
    const GS::UniString totalMark = m_ShowTotal == SHOWTOTAL_MARK ? mark : GS::UniString();
    const GS::UniString totalNumber = m_ShowTotal == SHOWTOTAL_MARK ? number : GS::UniString();

    CAreaScheduleParam out;
    if (out.Open(owner) != NoError)
        return out.m_Err;
    out.Set("matrix_title_b", style.m_bTitleShow);
    out.SetStyle(style, m_Color);
    out.Set("total_text", GS::UniString(u"合計"));
    out.Set("matrix_title", m_NameArray.GetName(floor));
    out.SetMarks(style, mark, number);

    // GetEquation runs before the breaks are counted, so marks that SetAutoCr recomputed are the
    // ones counted.
    if (kind == CArea2ListTypeTable::LISTTYPE_FORMULA) {
        out.Set("total_show", showTotal);
        out.Set("matrix_rowcnt", 1);
        out.Set("type", GS::UniString(u"求積表の合計"));
        out.SetRow(1, totalMark, totalNumber, GetEquation(param, floor, false, 0), GetOrgAreaStr(param, floor));
        // The single row is free input only for a manual story.
        out.Set("matrix_freeinput", manual, 1, 1);
        int breaks = 0;
        if (!manual) {
            for (const CArea2List& entry : record->m_Area2ListArray)
                breaks += entry.m_CrMark.m_bMark ? 1 : 0;
        }
        *lines = 4 + breaks;
    } else if (kind == CArea2ListTypeTable::LISTTYPE_LIST) {
        out.Set("type", GS::UniString(u"求積表"));
        // A null entries pointer counts as no entries.
        const int count = entries != nullptr ? static_cast<int>(entries->size()) : 0;
        // A start outside the entries writes no rows rather than reading past them.
        if (*start < 0 || *start > count)
            *start = count;
        int written = 0;
        // Writes up to rowsPerTable rows from *start, numbered from 1, and leaves *start after the
        // last one.
        for (; *start < count && written < rowsPerTable; ++*start) {
            const CArea2List* entry = (*entries)[static_cast<std::size_t>(*start)];
            ++written;
            CArea1Object* figure = entry->m_pArea1;
            QEL_ASSERT(figure != nullptr);
            // An entry without a figure uses a row slot and one line but writes no row.
            if (figure == nullptr) {
                *lines += 1;
                continue;
            }
            GS::UniString area = entry->GetRoundAreaStr(param);
            // Minus entries show a "-" before the rounded area.
            if (entry->m_Operator == COperatorTable::OPERATOR_MINUS)
                area = GS::UniString(u"-") + area;
            out.SetRow(written, figure->GetMarkStr(param), figure->GetItemNoStr(param),
                       figure->GetEquation(param, false, static_cast<double>(style.m_ColWidth2)), area);
            *lines += 1 + figure->GetEquationLines();
        }
        *lines += 2;
        // The total row comes only on the last page. With 5 entries and 3 rows per table, the
        // first call writes rows 1..3 without total; the second writes rows 1..2, then the total
        // at row 3 with a row count of 3.
        if (*start >= static_cast<int>(record->m_Area2ListArray.size())) {
            out.Set("matrix_rowcnt", written + 1);
            out.SetRow(written + 1, totalMark, totalNumber, GS::UniString(u"合計"), GetOrgAreaStr(param, floor));
            out.Set("total_show", showTotal);
            *lines += 1;
        } else {
            out.Set("matrix_rowcnt", written);
            out.Set("total_show", false);
        }
    }
    // The total value uses this element's rounding through the tree node.
    if (showTotal)
        out.Set("total_val_text", GetRoundAreaStr(param, node, floor));
    // List types other than formula and list get only the common title, style and mark settings.
    return out.Finish(params);
}
