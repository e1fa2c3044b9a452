/*
 * Holds the behaviour shared by every area figure and by a story's list of figures. A figure
 * formats its area, rounding and formula text, and places break marks in that formula. The list
 * keeps sort indices and item numbers consistent, writing back each figure it renumbers. A figure
 * is stored twice: as a short entry in the document archive, and as a user-data record on its
 * placed element, read through Load and written through Save. New figures come from the file-wide
 * factory that SetFactory installs, and reading the list depends on that factory being set. The
 * list also fills schedule parameters, and a figure can copy itself onto another story.
 */
#include "addon/areas/Area1Object.hpp"

#include <algorithm>
#include <cstring>
#include <limits>

#include "addon/areas/AreaObject.hpp"
#include "addon/areas/AreaSchedule.hpp"
#include "addon/areas/ItemListRecord.hpp"
#include "addon/areas/ObjectParamList.hpp"
#include "addon/document/Archive.hpp"
#include "addon/document/ElementGuard.hpp"
#include "addon/document/FloorParam.hpp"
#include "addon/document/QuadratureUserData.hpp"
#include "addon/document/QuadratureParam.hpp"
#include "library/core/QelAssert.hpp"
#include "platform/gsutil/GSUtil.hpp"

namespace {

// Archive version from which an entry carries its code, sort index and item number; older archives
// leave those members as constructed.
constexpr int kEntryVersion = 1002;
// Entries of version 1001 hold their type only.
constexpr long long kMinListEntryBytes = 4;

// Null until SetFactory runs. While it is null, Make returns null and reading the list drops every
// entry.
CArea1ObjectArray::Factory g_Factory = nullptr;

} // namespace

CArea1Object::CArea1Object(CQuadratureParam*, TYPE type, int code, CItemType1Table::ITEMTYPE mark,
                           CItemType2Table::ITEMTYPE numbering, int itemNo)
    : m_Code(code), m_ItemNo(itemNo), m_ItemType1(mark), m_ItemType2(numbering), m_Type(type)
{
}

GS::UniString CArea1Object::GetMarkStr(CQuadratureParam* param) const
{
    return param->m_ItemType1Table.GetMarkStr(m_ItemType1);
}

GS::UniString CArea1Object::GetItemNoStr(CQuadratureParam*) const
{
    return CItemType2TableArray::GetItemNoStr(m_ItemType2, m_ItemNo);
}

GS::UniString CArea1Object::GetRoundTypeStr(CQuadratureParam* param) const
{
    return param->m_RoundTypeTable.GetRoundTypeStr(m_RoundType);
}

GS::UniString CArea1Object::GetOrgAreaStr(CQuadratureParam* param)
{
    // The raw area is in units of 1e-8 m², so the last eight digits form the fraction. For
    // example, -123456789012 gives whole 1234 and fraction 56789012, and prints as
    // "-1234.56789012".
    const long long raw = GetOrgArea(param);
    const bool negative = raw < 0;
    // The magnitude is negated in unsigned arithmetic, so the smallest long long, whose magnitude
    // does not fit in a long long, still gives the right digits.
    const unsigned long long m =
        negative ? 0ull - static_cast<unsigned long long>(raw) : static_cast<unsigned long long>(raw);
    GS::UniString whole = GS::UniString::Printf("%llu", m / 100000000ull);
    if (param->m_EnvParam.m_bCommaArea)
        whole = CQuadratureParam::AddComma(whole);
    // The sign goes before the digits, which may be grouped with commas. The fraction is always
    // zero-padded to eight digits, so a raw value of 5 prints as "0.00000005".
    return (negative ? GS::UniString(u"-") : GS::UniString()) + whole +
           GS::UniString::Printf(".%08llu", m % 100000000ull);
}

long long CArea1Object::GetRoundArea(CQuadratureParam* param)
{
    // Passes both the figure's own rounding type and the figure-area default rule, and leaves it
    // to GetRoundArea1 to choose between them.
    return param->GetRoundArea1(GetOrgArea(param), m_RoundType, param->GetArea1DefaultRoundType());
}

GS::UniString CArea1Object::GetRoundAreaStr(CQuadratureParam* param)
{
    // A star flags a figure whose rounding differs from the default. The digit count still comes
    // from the default rule.
    const GS::UniString star = IsDefaultRoundType(param) ? GS::UniString() : GS::UniString(u"*");
    return star + param->GetAreaStr(GetRoundArea(param), param->GetArea1DefaultRoundType()->m_Digit);
}

bool CArea1Object::IsDefaultRoundType(CQuadratureParam* param) const
{
    // The figure counts as default either by holding ROUNDTYPE_DEFAULT or by naming the same type
    // as the default rule.
    return m_RoundType == CRoundTypeTable::ROUNDTYPE_DEFAULT ||
           m_RoundType == param->GetArea1DefaultRoundType()->m_RoundType;
}

GS::UniString CArea1Object::GetEquation(CQuadratureParam* param, bool force,
                                        const std::vector<GS::UniString>& terms, int width)
{
    // An empty term list yields empty text and leaves m_Cr unchanged.
    if (terms.empty())
        return GS::UniString();
    // A record may hold fewer marks than the kind has gaps: the others are
    // unset.
    if (m_Cr.size() + 1 < terms.size())
        m_Cr.resize(terms.size() - 1);
    // With automatic breaks, the stored marks are recomputed from the term lengths on every call,
    // replacing any marks set by hand.
    if (m_bAutoCr)
        SetAutoCr(param, terms, m_Cr, width);
    GS::UniString text = terms[0];
    for (std::size_t i = 1; i < terms.size(); ++i) {
        const bool mark = i - 1 < m_Cr.size() && m_Cr[i - 1].m_bMark;
        // Each gap takes the text of its stored flag. With force set, the header says every mark
        // is shown.
        text += CCrMark(mark).GetStr(force) + terms[i];
    }
    return text;
}

int CArea1Object::GetEquationLines() const
{
    // Each set mark adds one line below the formula's first line; SetParam adds 1 plus this count
    // for each row.
    return static_cast<int>(std::count_if(m_Cr.begin(), m_Cr.end(), [](const CCrMark& m) { return m.m_bMark; }));
}

void CArea1Object::SetAutoCr(CQuadratureParam*, const std::vector<GS::UniString>& terms, CCrMarkArray& marks,
                             int width)
{
    // Break marks are placed greedily. Terms are kept on the current line until adding the next
    // one would exceed width characters.
    if (terms.empty())
        return;
    if (marks.size() < terms.size() - 1)
        marks.resize(terms.size() - 1);
    // Example with width 10 and term lengths 4, 5, 3, 6: the run goes 4, then 9 with no mark, then
    // 12 > 10, so gap 1 is marked and the run restarts at 3; it then reaches 9 with no mark. The
    // result is false, true, false.
    unsigned run = terms[0].GetLength();
    for (std::size_t i = 1; i < terms.size(); ++i) {
        const unsigned length = terms[i].GetLength();
        // A single term longer than width still just starts a new line. A negative width converts
        // to a very large unsigned value, so no break is set.
        if (run + length > static_cast<unsigned>(width)) {
            marks[i - 1].m_bMark = true;
            run = length;
        } else {
            marks[i - 1].m_bMark = false;
            run += length;
        }
    }
}

short CArea1Object::GetColor(CQuadratureParam* param)
{
    // Without a tree there is no holder, so the pen is 0.
    CAreaTree* tree = param->GetTree();
    if (tree == nullptr)
        return 0;
    std::vector<CAreaTreeIndentArray> lists = tree->GetFlat();
    std::vector<const CArea2Object*> holders;
    for (CAreaTreeIndentArray& rows : lists) {
        for (CAreaTreeIndent& row : rows) {
            // Only rows with negative area codes refer to combined-area elements, and the negated
            // value is the element's code. All other rows are skipped.
            if (row.m_Tree.m_AreaCode >= 0)
                continue;
            CArea2Object* element = param->m_Area2ObjectArray.Search(-row.m_Tree.m_AreaCode);
            // An element that appears on several rows is counted once, so repeated rows do not
            // make the answer ambiguous.
            if (element == nullptr || std::find(holders.begin(), holders.end(), element) != holders.end())
                continue;
            CArea2ObjectFloor* floor = element->m_FloorArray.SearchFloor(m_FloorIndex);
            for (const CArea2List& entry : floor->m_Area2ListArray) {
                // A figure matches by pointer identity within the element's list for the figure's
                // own story.
                if (entry.m_pArea1 == this) {
                    holders.push_back(element);
                    break;
                }
            }
        }
    }
    // The colour is returned only when exactly one element holds the figure; none, or two or more,
    // give 0.
    return holders.size() == 1 ? holders.front()->m_Color : 0;
}

void CArea1Object::Set(CArea1Object* dest) const
{
    QEL_ASSERT(dest != nullptr && dest->m_Code == m_Code && dest->m_Type == m_Type);
    // Whatever the assertion does, this check returns without copying when the target is null or
    // differs in code or kind. The code and kind themselves are never copied.
    if (dest == nullptr || dest->m_Code != m_Code || dest->m_Type != m_Type)
        return;
    dest->m_ItemType1 = m_ItemType1;
    dest->m_ItemType2 = m_ItemType2;
    dest->m_RoundType = m_RoundType;
    dest->m_ElementGuid = m_ElementGuid;
    dest->m_FloorIndex = m_FloorIndex;
    dest->m_Layer = m_Layer;
    dest->m_Cr = m_Cr;
    dest->m_AutoArea = m_AutoArea;
    dest->m_bAutoCr = m_bAutoCr;
    dest->m_ItemNo = m_ItemNo;
    dest->m_SortIndex = m_SortIndex;
}

bool CArea1Object::SetData(CArea1ObjectArray* list) const
{
    // A null list, no figure with this code, or a figure of another kind all give false, and
    // nothing is copied.
    CArea1Object* entry = list != nullptr ? list->Search(m_Code) : nullptr;
    if (entry == nullptr || entry->m_Type != m_Type)
        return false;
    Set(entry);
    return true;
}

bool CArea1Object::Serialize(CArchive& archive)
{
    try {
        // A closed archive is written. All three ints are always written, whatever version the
        // archive reports.
        if (!archive.m_bOpen)
            archive << m_Code << m_SortIndex << m_ItemNo;
        else if (archive.GetVersion() >= kEntryVersion) {
            // A refused code is not kept: callers may use the figure after
            // a failed read, and the counter takes the largest code.
            int code = 0;
            // Reading an archive older than kEntryVersion reads nothing and still returns true.
            archive >> code;
            // The code is checked before it is stored. On refusal, the sort index and item number
            // are not read either.
            if (!CQuadratureParam::IsStoredCode(code))
                return false;
            m_Code = code;
            archive >> m_SortIndex >> m_ItemNo;
        }
    } catch (unsigned) {
        return false;
    }
    return true;
}

// --- lists -------------------------------------------------------------------------

void CArea1ObjectPtrArray::Add(CArea1Object* figure)
{
    // A linear search keeps each pointer at most once.
    if (std::find(begin(), end(), figure) == end())
        push_back(figure);
}

int CArea1ObjectPtrArray::SearchIndex(int code) const
{
    for (std::size_t i = 0; i < size(); ++i) {
        // Null entries are skipped. -1 means no entry has the code.
        if ((*this)[i] != nullptr && (*this)[i]->m_Code == code)
            return static_cast<int>(i);
    }
    return -1;
}

int CArea1ObjectPtrArray::GetMaxItemNo() const
{
    // An empty array gives -1, so "maximum plus one" starts numbering at 0.
    int maxNo = -1;
    for (const CArea1Object* figure : *this)
        maxNo = std::max(maxNo, figure->m_ItemNo);
    return maxNo;
}

CArea1Object* CArea1ObjectArray::Search(int code) const
{
    // Returns the first figure in list order with that code.
    for (CArea1Object* figure : *this) {
        if (figure->m_Code == code)
            return figure;
    }
    return nullptr;
}

CArea1Object* CArea1ObjectArray::Search(const GS::Guid& element) const
{
    for (CArea1Object* figure : *this) {
        if (figure->m_ElementGuid == element)
            return figure;
    }
    return nullptr;
}

bool CArea1ObjectArray::Remove(const GS::Guid& element)
{
    // Only the first figure with the GUID is erased. The list holds pointers only, so the figure
    // itself is not destroyed.
    for (auto it = begin(); it != end(); ++it) {
        if ((*it)->m_ElementGuid == element) {
            erase(it);
            return true;
        }
    }
    return false;
}

void CArea1ObjectArray::Remove(const CArea1ObjectPtrArray& figures)
{
    // Pointers that are not in the list are ignored, and each given pointer removes one entry.
    for (CArea1Object* figure : figures) {
        auto it = std::find(begin(), end(), figure);
        if (it != end())
            erase(it);
    }
}

int CArea1ObjectArray::GetSize(short layer) const
{
    // Counts the figures on one layer across the whole story list.
    return static_cast<int>(std::count_if(begin(), end(), [layer](const CArea1Object* f) { return f->m_Layer == layer; }));
}

namespace {

// Whether the values are exactly 0..n-1 in some order.
bool IsPermutation(const std::vector<int>& values)
{
    // For example, {2,0,1} passes. {0,0,2} fails on the repeated 0, and {1,2} fails because 2 is
    // not below the size. An empty list passes.
    std::vector<bool> seen(values.size(), false);
    for (int v : values) {
        if (v < 0 || static_cast<std::size_t>(v) >= values.size() || seen[static_cast<std::size_t>(v)])
            return false;
        seen[static_cast<std::size_t>(v)] = true;
    }
    return true;
}

} // namespace

namespace {

// Saves each figure; a failure does not stop the others.
int SaveAll(const CArea1ObjectPtrArray& figures)
{
    // Keeps the first non-zero error. For example, errors 0, 5, 7 return 5, and all three figures
    // are still saved.
    int first = 0;
    for (CArea1Object* figure : figures) {
        const int error = figure->Save();
        if (first == 0)
            first = error;
    }
    return first;
}

} // namespace

namespace {

bool SortIndicesInOrder(const CArea1ObjectArray& list)
{
    std::vector<int> indices;
    for (const CArea1Object* figure : list)
        indices.push_back(figure->m_SortIndex);
    // Passes when the indices are exactly 0..n-1 in any order, not necessarily in list order.
    return IsPermutation(indices);
}

// Gives the figures their positions in the order as sort indices and saves
// those whose index changed.
int NumberInOrder(const std::vector<CArea1Object*>& order)
{
    CArea1ObjectPtrArray changed;
    for (std::size_t position = 0; position < order.size(); ++position) {
        // Only figures whose position differs from their index are renumbered and saved. For
        // example, indices 0, 2, 3 become 0, 1, 2, and only the last two are saved.
        if (order[position]->m_SortIndex != static_cast<int>(position)) {
            order[position]->m_SortIndex = static_cast<int>(position);
            changed.push_back(order[position]);
        }
    }
    return SaveAll(changed);
}

} // namespace

int CArea1ObjectArray::SetSortIndex()
{
    if (SortIndicesInOrder(*this))
        return 0;
    // When the indices are not already 0..n-1, the old index order is discarded and list order is
    // used instead. For example, indices 5, -1, 5 become 0, 1, 2.
    return NumberInOrder(std::vector<CArea1Object*>(begin(), end()));
}

int CArea1ObjectArray::CloseSortGaps()
{
    if (SortIndicesInOrder(*this))
        return 0;
    std::vector<CArea1Object*> order(begin(), end());
    const auto key = [](const CArea1Object* f) {
        // Negative indices sort after every real index.
        return f->m_SortIndex < 0 ? std::numeric_limits<int>::max() : f->m_SortIndex;
    };
    // A stable sort keeps ties in list order. For example, indices 4, -1, 1, 4 order as the
    // figures holding 1, 4 (first), 4 (last) and -1, which are then numbered 0 to 3.
    std::stable_sort(order.begin(), order.end(),
                     [&](const CArea1Object* a, const CArea1Object* b) { return key(a) < key(b); });
    return NumberInOrder(order);
}

bool CArea1ObjectArray::IsExistNo(CQuadratureParam*, CItemType1Table::ITEMTYPE mark,
                                  CItemType2Table::ITEMTYPE numbering, int itemNo) const
{
    // A number counts as taken only when the mark type, the numbering style and the number all
    // match.
    return std::any_of(begin(), end(), [&](const CArea1Object* f) {
        return f->m_ItemType1 == mark && f->m_ItemType2 == numbering && f->m_ItemNo == itemNo;
    });
}

int CArea1ObjectArray::GetStartNo(CQuadratureParam* param, CItemType1Table::ITEMTYPE mark,
                                  CItemType2Table::ITEMTYPE numbering, int start) const
{
    // With numbering from the first option, the search starts at 0 and the given start is ignored.
    int candidate = param->m_EnvParam.m_bItemNoFromFirst ? 0 : start;
    // The first free number lies within size() of the candidate: mark the
    // numbers taken there in one pass instead of searching the list anew
    // for every number.
    std::vector<bool> taken(size() + 1, false);
    for (const CArea1Object* f : *this) {
        // Only numbers of the same group that fall inside the window are marked. Numbers below the
        // candidate do not matter.
        if (f->m_ItemType1 == mark && f->m_ItemType2 == numbering && f->m_ItemNo >= candidate &&
            static_cast<long long>(f->m_ItemNo) - candidate < static_cast<long long>(taken.size()))
            taken[static_cast<std::size_t>(f->m_ItemNo - candidate)] = true;
    }
    std::size_t free = 0;
    // n figures can fill at most n of the n+1 slots, so the loop always stops on a free slot. For
    // example, with candidate 3, group numbers 3, 4, 6 and a list of 3, the slots are true, true,
    // false, true, so the result is 5.
    while (free < taken.size() && taken[free])
        ++free;
    candidate += static_cast<int>(free);
    return candidate;
}

int CArea1ObjectArray::GetMaxItemNo(CQuadratureParam*, CItemType1Table::ITEMTYPE mark,
                                    CItemType2Table::ITEMTYPE numbering) const
{
    // A group with no figures gives -1, so its first number becomes 0.
    int maxNo = -1;
    for (const CArea1Object* f : *this) {
        if (f->m_ItemType1 == mark && f->m_ItemType2 == numbering)
            maxNo = std::max(maxNo, f->m_ItemNo);
    }
    return maxNo;
}

int CArea1ObjectArray::CheckItemNo(CQuadratureParam* param)
{
    CArea1ObjectPtrArray changed;
    CWorkSetItemArrayArray groups;
    // Groups follow the first appearance of each mark-and-numbering pair in list order.
    for (const CArea1Object* f : *this)
        groups.Add(f->m_ItemType1, f->m_ItemType2);
    const bool gapless = param->m_EnvParam.m_bItemNoFromFirst;
    for (const CWorkSetItemArray& group : groups) {
        std::vector<CArea1Object*> members;
        for (CArea1Object* f : *this) {
            if (f->m_ItemType1 == group.m_ItemType1 && f->m_ItemType2 == group.m_ItemType2)
                members.push_back(f);
        }
        if (!gapless) {
            // Without the option, only figures with a negative number get one. They take numbers
            // after the group's maximum, in list order; for example, with maximum 4 they get 5,
            // then 6. They are not added to changed, so they are not saved here.
            int next = GetMaxItemNo(param, group.m_ItemType1, group.m_ItemType2) + 1;
            for (CArea1Object* f : members) {
                if (f->m_ItemNo < 0)
                    f->m_ItemNo = next++;
            }
            continue;
        }
        std::vector<int> numbers;
        for (const CArea1Object* f : members)
            numbers.push_back(f->m_ItemNo);
        // A group whose numbers are already 0..k-1 in any order is left untouched.
        if (IsPermutation(numbers))
            continue;
        int next = 0;
        // Otherwise each member is numbered by its position in the group, whatever it held before.
        // For example, 0, 2, 2 becomes 0, 1, 2, and the last two figures are saved.
        for (CArea1Object* f : members) {
            if (f->m_ItemNo != next) {
                f->m_ItemNo = next;
                changed.push_back(f);
            }
            ++next;
        }
    }
    return SaveAll(changed);
}

int CWorkSetItemArrayArray::Add(CItemType1Table::ITEMTYPE mark, CItemType2Table::ITEMTYPE numbering)
{
    for (std::size_t i = 0; i < size(); ++i) {
        CWorkSetItemArray& group = (*this)[i];
        // An existing pair gains one bit. A new pair starts a group with one bit and m_bRepair
        // false.
        if (group.m_ItemType1 == mark && group.m_ItemType2 == numbering) {
            group.m_Bits.push_back(true);
            return static_cast<int>(i);
        }
    }
    push_back(CWorkSetItemArray{mark, numbering, {true}, false});
    return static_cast<int>(size()) - 1;
}

void CArea1ObjectArray::SetFactory(Factory factory)
{
    // Replaces the file-wide factory. Make and list reading both use whichever factory was
    // installed last.
    g_Factory = factory;
}

std::unique_ptr<CArea1Object> CArea1ObjectArray::Make(CQuadratureParam* param, CArea1Object::TYPE type)
{
    return g_Factory != nullptr ? g_Factory(param, type) : nullptr;
}

bool CArea1ObjectArray::Serialize(CArchive& archive, CQuadratureParam* param)
{
    return areas::SerializeList(
        archive, *this, kMinListEntryBytes, [&] { return 0; },
        [&](CArea1Object* figure) {
            // Each entry is written as its type as an int, followed by the figure's own entry.
            archive << static_cast<int>(figure->m_Type);
            return figure->Serialize(archive);
        },
        [&](int) {
            int type = 0;
            archive >> type;
            std::unique_ptr<CArea1Object> figure;
            // TYPE_NONE and any value outside TRIANGLE..ELLIPSE are refused, as is every type
            // while no factory is installed.
            if (type >= CArea1Object::TYPE_TRIANGLE && type <= CArea1Object::TYPE_ELLIPSE && g_Factory != nullptr) {
                // Rectangles of old documents are slanted rectangles.
                const auto kind = type == CArea1Object::TYPE_RECT ? CArea1Object::TYPE_RECTSLANT
                                                                  : static_cast<CArea1Object::TYPE>(type);
                figure = g_Factory(param, kind);
            }
            // A refused entry is dropped. Its three ints are read past, and reading goes on with
            // the next entry.
            if (figure == nullptr) {
                int skipped = 0;
                archive >> skipped >> skipped >> skipped;
                return true;
            }
            // A failed or refused entry read stops the whole list.
            if (!figure->Serialize(archive))
                return false;
            // AddArea1 takes ownership of the figure; the list keeps the pointer it returns.
            push_back(param->AddArea1(std::move(figure)));
            return true;
        });
}

// --- element user data ---------------------------------------------------------

namespace {

// The version Save writes. Reading accepts older versions and takes only the fields each version
// holds.
constexpr short kUserDataVersion = 9;
// The host's answer for an element without a record of the add-on.
constexpr int kNoUserData = static_cast<int>(0x810600DC);

void SerializeMarks(CQuadratureUserDataCore& stream, CCrMarkArray& marks)
{
    if (!stream.IsOpen()) {
        // The count is written first, then one bool per mark.
        stream << static_cast<int>(marks.size());
        for (CCrMark& mark : marks)
            stream << mark.m_bMark;
        return;
    }
    int count = 0;
    stream >> count;
    // One byte a mark: a count the record cannot hold is a damaged record.
    if (count < 0 || count > stream.GetDataSize())
        throw 2u;
    marks.resize(static_cast<std::size_t>(count));
    for (CCrMark& mark : marks)
        stream >> mark.m_bMark;
}

// Records of version 6 and older take their automatic area, and 1 as their
// operator, from the story's areas that list their code.
void CompleteOldRecord(CArea1Object& figure, CQuadratureParam* param, int version)
{
    // Only records of version 6 or older, read with a parameter set, are completed. The floor is
    // looked up by the figure's own story.
    if (param == nullptr || version > 6)
        return;
    CFloorParam* floor = param->m_FloorParamArray.Search(figure.m_FloorIndex);
    if (floor == nullptr)
        return;
    // Records before version 5 name no area: the area that listed the code.
    if (version <= 4) {
        // When no old area listed the code, the GUID becomes null, and the check below then
        // returns.
        const CAutoAreaParam* area = floor->m_AutoAreaArray.SearchOld(figure.m_Code);
        figure.m_AutoArea.m_Guid = area != nullptr ? APIGuid2GSGuid(area->m_Head.guid) : GS::Guid();
    }
    if (figure.m_AutoArea.m_Guid.IsNull())
        return;
    const CAutoAreaParam* area = floor->m_AutoAreaArray.Search(GSGuid2APIGuid(figure.m_AutoArea.m_Guid));
    // The area is kept, with OPERATOR_PLUS, only when it lists the figure's code among its old
    // codes. Otherwise the GUID stays as read, and the operator stays as it was, because these
    // versions do not store one.
    if (area != nullptr &&
        std::find(area->m_OldCodeList.begin(), area->m_OldCodeList.end(), figure.m_Code) != area->m_OldCodeList.end()) {
        figure.m_AutoArea.m_Guid = APIGuid2GSGuid(area->m_Head.guid);
        figure.m_AutoArea.m_Operator = COperatorTable::OPERATOR_PLUS;
    }
}

} // namespace

API_Elem_Head CArea1Object::GetHead() const
{
    // The head starts zeroed; only the type, GUID, story and layer are set.
    API_Elem_Head head{};
    head.typeID = API_ObjectID;
    head.guid = GSGuid2APIGuid(m_ElementGuid);
    head.floorInd = m_FloorIndex;
    head.layer = m_Layer;
    return head;
}

void CArea1Object::Serialize(CQuadratureUserDataCore& stream)
{
    if (!stream.IsOpen()) {
        // Writing always uses the full current layout, whatever version the stream reports. The
        // enums go out as ints.
        int op = m_AutoArea.m_Operator;
        int type = m_Type, mark = m_ItemType1, numbering = m_ItemType2, rounding = m_RoundType;
        stream << m_AutoArea.m_Guid << op << type << m_Code << mark << numbering << rounding << m_SortIndex
               << m_ItemNo;
        SerializeMarks(stream, m_Cr);
        stream << m_bAutoCr;
        return;
    }
    const int version = stream.GetVersion();
    // A record of version 1 or older holding at most 4 bytes is treated as empty, and nothing
    // changes.
    if (version <= 1 && stream.GetDataSize() <= 4)
        return;
    if (version >= 5) {
        stream >> m_AutoArea.m_Guid;
        if (version >= 7) {
            int op = 0;
            stream >> op;
            m_AutoArea.m_Operator = static_cast<COperatorTable::OPERATOR>(op);
        }
    }
    // type starts from the current kind, so records older than version 4 keep the kind the object
    // was made as.
    int type = m_Type, code = 0, mark = 0, numbering = 0, rounding = 0;
    if (version >= 4)
        stream >> type;
    stream >> code;
    // A refused code is not kept: element changes use the figure after a
    // failed read, and the counter takes the largest code.
    if (!CQuadratureParam::IsStoredCode(code))
        throw 2u;
    m_Code = code;
    stream >> mark >> numbering >> rounding;
    m_Type = static_cast<TYPE>(type);
    m_ItemType1 = static_cast<CItemType1Table::ITEMTYPE>(mark);
    m_ItemType2 = static_cast<CItemType2Table::ITEMTYPE>(numbering);
    m_RoundType = static_cast<CRoundTypeTable::ROUNDTYPE>(rounding);
    // The sort index and item number exist from version 2, and the automatic-break flag from
    // version 8.
    if (version >= 2)
        stream >> m_SortIndex >> m_ItemNo;
    SerializeMarks(stream, m_Cr);
    if (version >= 8)
        stream >> m_bAutoCr;
}

int CArea1Object::Save()
{
    API_Elem_Head head = GetHead();
    CQuadratureUserDataCore stream;
    stream.SetUserDataType(CMyUserDataCore::TYPE_QUADRATURE);
    // The record is written on the element named by GetHead, so the GUID, story and layer must be
    // set first.
    stream.Open(CQuadratureUserDataCore::MODE_WRITE, &head);
    if (stream.GetError() != 0)
        return stream.GetError();
    // The version is set after opening and before serializing, so the record is stamped with
    // kUserDataVersion.
    stream.SetVersion(kUserDataVersion);
    try {
        Serialize(stream);
    } catch (unsigned) {
        // An unsigned value thrown from the stream becomes Error.
        return Error;
    }
    stream.Close();
    return stream.GetError();
}

GS::UniString CArea1Object::GetInfo() const
{
    API_Guid guid = GSGuid2APIGuid(m_ElementGuid);
    GS::UniString info;
    // A failed query clears any partial text, so callers get empty text.
    if (ACAPI_Database(APIDb_GetElementInfoStringID, &guid, &info) != NoError)
        info.Clear();
    return info;
}

GS::UniString CArea1Object::GetLayerName() const
{
    GS::UniString name;
    if (CGSUtil::GetAttrName(API_LayerID, m_Layer, name) != NoError)
        name.Clear();
    return name;
}

void CArea1Object::LoadMark(CQuadratureParam* param, const API_Elem_Head& head)
{
    // The mark and number texts are read from the placed element's parameters.
    const CObjectParamList list(APIGuid2GSGuid(head.guid));
    GS::UniString mark, numbering;
    if (list.GetText("area_symbol_fig", mark) == NoError) {
        // An unknown mark text leaves m_ItemType1 as it was.
        if (const CItemType1Table* entry = param->m_ItemType1Table.Search(mark.ToCStr().Get()))
            m_ItemType1 = static_cast<CItemType1Table::ITEMTYPE>(entry->m_Code);
    }
    if (list.GetText("area_symbol_str", numbering) == NoError) {
        // A style of 0 means the text named no numbering style, and m_ItemType2 stays as it was.
        if (const int style = param->m_ItemType2Table.Search(numbering.ToCStr().Get(), m_ItemNo))
            m_ItemType2 = static_cast<CItemType2Table::ITEMTYPE>(style);
    }
}

int CArea1Object::Load(CQuadratureParam* param, API_Elem_Head* head)
{
    if (head == nullptr)
        return ErrParam;
    CQuadratureUserDataCore stream;
    stream.SetUserDataType(CMyUserDataCore::TYPE_QUADRATURE);
    stream.Open(CQuadratureUserDataCore::MODE_READ, head);
    const int error = stream.GetError();
    // An element without a record returns 0 and changes nothing, not even the GUID, story or
    // layer.
    if (error == kNoUserData)
        return 0;
    if (error != 0)
        return error;
    // The element's identity is taken before reading, so it stays even when the record turns out
    // to be damaged.
    m_ElementGuid = APIGuid2GSGuid(head->guid);
    m_FloorIndex = head->floorInd;
    m_Layer = head->layer;
    try {
        Serialize(stream);
    } catch (unsigned code) {
        stream.Close();
        // A thrown 0 becomes Error. Any other thrown value is returned as the error, for example 2
        // for a bad code or mark count.
        return code == 0 ? Error : static_cast<int>(code);
    }
    // The version is read before Close; CompleteOldRecord needs it.
    const int version = stream.GetVersion();
    stream.Close();
    CompleteOldRecord(*this, param, version);
    return 0;
}


GSErrCode CArea1ObjectArray::SetParam(CQuadratureParam* param, short, int* start, int rowsPerTable, int* lines,
                                      API_ParamOwnerType& owner, API_GetParamsType& params)
{
    const CAreaListAttr& style = param->m_EnvParam.m_Area1ListAttr;
    CAreaScheduleParam out;
    if (out.Open(owner) != NoError)
        return out.m_Err;
    out.Set("matrix_title_b", false);
    out.SetStyle(style, 0);
    out.SetUnchecked("show_mark", style.m_bMarkShow);
    out.Set("type", GS::UniString(u"求積表"));
    out.Set("total_show", false);
    out.Set("total_text", GS::UniString(u"合計"));
    out.Set("matrix_title", GS::UniString());

    // Only figures on the current pattern's layer become rows.
    const short layer = param->GetLayer();
    std::vector<CArea1Object*> rows;
    for (CArea1Object* figure : *this) {
        if (figure->m_Layer == layer)
            rows.push_back(figure);
    }
    // A stable sort keeps figures with equal sort indices in list order.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const CArea1Object* a, const CArea1Object* b) { return a->m_SortIndex < b->m_SortIndex; });
    const int count = static_cast<int>(rows.size());
    // A start outside the rows writes none rather than reading past them.
    if (*start < 0 || *start > count)
        *start = count;
    int written = 0;
    // *start advances with each row. For example, with 25 rows, start 20 and 10 rows per table,
    // rows 20 to 24 are written and *start ends at 25.
    for (; *start < count && written < rowsPerTable; ++*start) {
        CArea1Object* figure = rows[static_cast<std::size_t>(*start)];
        ++written;
        out.SetRow(written, figure->GetMarkStr(param), figure->GetItemNoStr(param),
                   figure->GetEquation(param, false, static_cast<double>(style.m_ColWidth2)),
                   figure->GetRoundAreaStr(param));
        *lines += 1 + figure->GetEquationLines();
    }
    out.Set("matrix_rowcnt", written);

    if (style.m_bTotalShow) {
        // Every figure of the story counts, whatever its layer.
        CRoundTypeItem* rule = param->GetArea2ListDefaultRoundType();
        long long sum = 0;
        // Each figure's rounded area is rounded again by the combined-list default rule before
        // being summed.
        for (CArea1Object* figure : *this)
            sum = AddArea(sum, param->GetRoundArea3(figure->GetRoundArea(param), CRoundTypeTable::ROUNDTYPE_DEFAULT,
                                                    rule));
        out.Set("total_val_text", param->GetAreaStr(sum, rule->m_Digit));
    }
    return out.Finish(params);
}

// The default for a figure without a part: nothing to change, so no error.
int CArea1Object::ChangeParam(CQuadratureParam*, bool) { return NoError; }

int CArea1Object::CopyObject(CQuadratureParam*, short) { return NoError; }

// Without dimension texts there is nothing that can differ.
bool CArea1Object::CheckStringParameter(CQuadratureParam*) { return false; }

namespace {

// The parameters of a placed element, fetched in the floor plan: the
// database is switched there when another one is current, and back.
GSErrCode FetchParams(const GS::Guid& element, API_ElementMemo& memo)
{
    // The memo is zeroed first, so the caller can dispose of it on every path.
    std::memset(&memo, 0, sizeof(memo));
    API_WindowInfo saved;
    std::memset(&saved, 0, sizeof(saved));
    GSErrCode err = ACAPI_Database(APIDb_GetCurrentDatabaseID, &saved);
    if (err != NoError)
        return err;
    // The database is switched only when the floor plan is not already current. If the switch
    // fails, nothing has changed, so nothing is restored.
    if (saved.typeID != APIWind_FloorPlanID && (err = CGSUtil::ChangeDatabaseFloorPlan()) != NoError)
        return err;
    err = ACAPI_Element_GetMemo(GSGuid2APIGuid(element), &memo, APIMemoMask_AddPars);
    API_WindowInfo now = saved;
    // Restoring runs after the memo fetch, whether or not the fetch succeeded.
    CGSUtil::RestoreDatabase(0, saved, now);
    return err;
}

} // namespace

bool CArea1Object::IsFloorPlanCurrent()
{
    API_WindowInfo info;
    std::memset(&info, 0, sizeof(info));
    // A failed query counts as not being in the floor plan.
    return ACAPI_Database(APIDb_GetCurrentDatabaseID, &info) == NoError && info.typeID == APIWind_FloorPlanID;
}

int CArea1Object::CopyObject(CQuadratureParam* param, short floor, CArea1Object* dest)
{
    CFloorParam* target = param->m_FloorParamArray.Search(floor);
    // Neither a null target figure nor an unknown story changes anything.
    if (dest == nullptr || target == nullptr)
        return APIERR_BADPARS;
    // Only the sort index, rounding and break marks are copied here; the code and kind stay as
    // dest was made.
    dest->m_SortIndex = m_SortIndex;
    dest->m_RoundType = m_RoundType;
    dest->m_Cr = m_Cr;

    API_Element element;
    std::memset(&element, 0, sizeof(element));
    element.header.guid = GSGuid2APIGuid(m_ElementGuid);
    GSErrCode err = ACAPI_Element_Get(&element);
    if (err != NoError)
        return err;
    // Clearing the GUID makes ACAPI_Element_Create place a new element instead of referring to the
    // source.
    element.header.guid = APINULLGuid;
    API_ElementMemo memo;
    if ((err = FetchParams(m_ElementGuid, memo)) != NoError) {
        ACAPI_DisposeElemMemoHdls(&memo);
        return err;
    }
    element.header.floorInd = floor;
    const short layer = param->GetLayer();
    // The current pattern's layer is shown and unlocked before the element is made.
    CGSUtil::SetLayerVisibleStatusNew(layer, true);
    CGSUtil::SetLayerLockStatus(layer, false);
    err = ACAPI_Element_Create(&element, &memo);
    ACAPI_DisposeElemMemoHdls(&memo);
    if (err != NoError)
        return err;
    // The new element's GUID, story and layer come from the header that creation filled in.
    dest->m_ElementGuid = APIGuid2GSGuid(element.header.guid);
    dest->m_FloorIndex = element.header.floorInd;
    dest->m_Layer = element.header.layer;
    // Listed only once its element exists: a failed copy leaves no figure
    // without an element behind.
    target->m_Area1ObjectArray.push_back(dest);
    // Outside the floor plan, the copy stays listed without a record or an observer.
    if (!IsFloorPlanCurrent())
        return NoError;
    CLayerControl guard(dest->m_Layer);
    // The save and the observer attachment run while the layer guard is held; the guard is reset
    // before any cleanup.
    err = dest->Save();
    if (err == NoError)
        err = ACAPI_Element_AttachObserver(element.header.guid, 0);
    guard.Reset();
    if (err != NoError) {
        // The copy cannot keep its record: neither its part nor its entry stays.
        std::vector<GS::Guid> placed{dest->m_ElementGuid};
        CGSUtil::GSDeleteObject(placed);
        dest->m_ElementGuid = GS::Guid();
        // Removing the entry takes dest out of the story list but does not destroy it.
        target->m_Area1ObjectArray.remove(dest);
    }
    return err;
}
