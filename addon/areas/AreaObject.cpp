/*
 * Implements the storage and arithmetic shared by area items. Per-story names and typed formulas
 * are small vectors keyed by story index, where lookup finds the first entry for a story, setting
 * replaces that entry or appends one, and erasing removes it. The common record is written in the
 * newest layout and read back field by field, with version checks skipping fields that older
 * archives lack. Story areas are rounded by the item's type at the node's per-story rule, and
 * formula terms get break marks by width.
 */
#include "addon/areas/AreaObject.hpp"

#include <string>

#include "addon/areas/AreaTree.hpp"
#include "addon/areas/ItemListRecord.hpp"
#include "addon/document/Archive.hpp"
#include "addon/document/QuadratureParam.hpp"
#include "library/core/QelAssert.hpp"

namespace {

// These are the archive versions at which fields of the common record appeared; reading skips each
// field in archives older than its version.
constexpr int kUniStringVersion = 1043;
constexpr int kNamesVersion = 1017;
constexpr int kSortIndexVersion = 1016;
constexpr int kNoFifthFieldVersion = 1015;
constexpr int kAutoCrVersion = 1027;
constexpr int kColorVersion = 1046;

// Every stored entry holds at least a short and a text's length and NUL.
constexpr long long kMinNamedEntryBytes = 5;

// A count and the entries of a per-story list.
template <class Vector>
void SerializeEntries(CArchive& archive, Vector& entries)
{
    // Writing stores the current size; reading overwrites count with the stored value.
    int count = static_cast<int>(entries.size());
    archive.Serialize(count);
    if (archive.m_bOpen) {
        // Before anything is allocated, the count is checked against the archive at the minimum
        // entry size; a refused count leaves the old entries in place.
        if (!areas::CanHold(archive, count, kMinNamedEntryBytes)) {
            archive.RefuseRecord();
            return;
        }
        // Reading replaces all existing entries with default ones, then reads each in place.
        entries.assign(static_cast<std::size_t>(count), typename Vector::value_type());
    }
    for (auto& entry : entries)
        entry.Serialize(archive);
}

// Fields stored as int but held as enums are read through this.
int ReadInt(CArchive& archive)
{
    int value = 0;
    archive >> value;
    return value;
}

} // namespace

void SerializeVersionedText(CArchive& archive, GS::UniString& text)
{
    // Writing always uses the current text form, so only reading depends on the version.
    if (!archive.m_bOpen) {
        archive << text;
        return;
    }
    if (archive.GetVersion() >= kUniStringVersion) {
        archive >> text;
        return;
    }
    std::string bytes;
    archive >> bytes;
    text = GS::UniString(bytes, CC_Japanese);
}

void CAreaName::Serialize(CArchive& archive)
{
    archive.Serialize(m_FloorIndex);
    SerializeVersionedText(archive, m_Name);
}

GS::UniString CAreaNameArray::GetName(short floor) const
{
    // Only the first entry for the story counts; without one, the common name is returned.
    for (const CAreaName& name : *this) {
        if (name.m_FloorIndex == floor)
            return name.m_Name;
    }
    return m_CommonName;
}

void CAreaNameArray::SetName2(short floor, const GS::UniString& name)
{
    // Setting a story to the common name removes its override instead of storing a copy. With
    // common name A, SetName2(2, A) erases story 2's entry, so GetName(2) still gives A.
    if (name == m_CommonName) {
        Erase(floor);
        return;
    }
    for (CAreaName& entry : *this) {
        if (entry.m_FloorIndex == floor) {
            entry.m_Name = name;
            return;
        }
    }
    emplace_back(floor, name);
}

void CAreaNameArray::Erase(short floor)
{
    for (auto it = begin(); it != end(); ++it) {
        if (it->m_FloorIndex == floor) {
            erase(it);
            return;
        }
    }
}

void CAreaNameArray::Serialize(CArchive& archive)
{
    SerializeVersionedText(archive, m_CommonName);
    SerializeEntries(archive, static_cast<std::vector<CAreaName>&>(*this));
}

void CAreaObjectManualEquation::Serialize(CArchive& archive)
{
    archive.Serialize(m_FloorIndex);
    SerializeVersionedText(archive, m_Text);
}

const CAreaObjectManualEquation* CAreaObjectManualEquationArray::Search(short floor) const
{
    for (const CAreaObjectManualEquation& e : *this) {
        if (e.m_FloorIndex == floor)
            return &e;
    }
    return nullptr;
}

void CAreaObjectManualEquationArray::Add(short floor, const GS::UniString& text)
{
    // Replacing the first matching entry means repeated Adds for one story never create
    // duplicates.
    for (CAreaObjectManualEquation& e : *this) {
        if (e.m_FloorIndex == floor) {
            e.m_Text = text;
            return;
        }
    }
    emplace_back(floor, text);
}

void CAreaObjectManualEquationArray::Erase(short floor)
{
    for (auto it = begin(); it != end(); ++it) {
        if (it->m_FloorIndex == floor) {
            erase(it);
            return;
        }
    }
}

void CAreaObjectManualEquationArray::Serialize(CArchive& archive)
{
    SerializeEntries(archive, static_cast<std::vector<CAreaObjectManualEquation>&>(*this));
}

CAreaObject::CAreaObject(CQuadratureParam*, const CAreaNameArray& names, int code,
                         CArea2ListTypeTable::LISTTYPE listType, CItemType1Table::ITEMTYPE mark,
                         CItemType2Table::ITEMTYPE numbering, int itemNo, int sortIndex)
    : m_ItemType1(mark), m_ItemType2(numbering), m_NameArray(names), m_SortIndex(sortIndex),
      m_ItemNo(itemNo), m_Code(code), m_ListType(listType)
{
}

GS::UniString CAreaObject::GetMarkStr(CQuadratureParam* param) const
{
    return param->m_ItemType1Table.GetMarkStr(m_ItemType1);
}

void CAreaObject::Duplicate(CAreaObject* source)
{
    // m_Code is not copied, so the target is still found under its own tree node.
    m_ItemType1 = source->m_ItemType1;
    m_ItemType2 = source->m_ItemType2;
    m_NameArray = source->m_NameArray;
    m_RoundType = source->m_RoundType;
    m_SortIndex = source->m_SortIndex;
    m_ItemNo = source->m_ItemNo;
    m_bAutoCr = source->m_bAutoCr;
    m_ListType = source->m_ListType;
    m_Color = source->m_Color;
}

bool CAreaObject::operator==(const CAreaObject& other) const
{
    return m_ItemType1 == other.m_ItemType1 && m_ItemType2 == other.m_ItemType2 &&
           m_NameArray == other.m_NameArray &&
           m_RoundType == other.m_RoundType && m_SortIndex == other.m_SortIndex && m_ItemNo == other.m_ItemNo &&
           m_Code == other.m_Code && m_bAutoCr == other.m_bAutoCr && m_ListType == other.m_ListType &&
           m_Color == other.m_Color;
}

void CAreaObject::Serialize(CArchive& archive)
{
    // Writing emits every field in the newest layout, and the read below must follow the same
    // order.
    if (!archive.m_bOpen) {
        archive << static_cast<int>(m_ItemType1) << static_cast<int>(m_ItemType2);
        m_NameArray.Serialize(archive);
        archive << static_cast<int>(m_RoundType) << m_SortIndex << m_ItemNo << m_Code << m_bAutoCr << m_Color
                << static_cast<int>(m_ListType);
        return;
    }
    const int version = archive.GetVersion();
    m_ItemType1 = static_cast<CItemType1Table::ITEMTYPE>(ReadInt(archive));
    m_ItemType2 = static_cast<CItemType2Table::ITEMTYPE>(ReadInt(archive));
    // Archives before kNamesVersion hold one 8-bit name, which becomes the common name with no
    // per-story entries.
    if (version < kNamesVersion) {
        std::string old;
        archive >> old;
        m_NameArray.clear();
        m_NameArray.m_CommonName = GS::UniString(old, CC_Japanese);
    } else {
        m_NameArray.Serialize(archive);
    }
    m_RoundType = static_cast<CRoundTypeTable::ROUNDTYPE>(ReadInt(archive));
    // Version kNoFifthFieldVersion holds neither a sort index nor the extra int. Older versions
    // carry an int here that is read and dropped, and m_SortIndex keeps its current value in both
    // cases.
    if (version >= kSortIndexVersion)
        archive >> m_SortIndex;
    else if (version < kNoFifthFieldVersion)
        ReadInt(archive);
    int code = 0;
    archive >> m_ItemNo >> code;
    // An invalid stored code throws unsigned 2 before m_Code changes; CArea4Object::Serialize
    // catches it and reports failure.
    if (!CQuadratureParam::IsStoredCode(code))
        throw 2u;
    m_Code = code;
    // Fields missing from older archives keep their current values: m_bAutoCr, m_Color and
    // m_ListType as constructed or last set.
    if (version >= kAutoCrVersion)
        archive >> m_bAutoCr;
    if (version >= kColorVersion) {
        archive >> m_Color;
        m_ListType = static_cast<CArea2ListTypeTable::LISTTYPE>(ReadInt(archive));
    }
}

long long CAreaObject::RoundByNode(CQuadratureParam* param, CAreaTree* node, long long area) const
{
    // Types outside 1..4 leave the area as it is.
    if (m_RoundType < CRoundTypeTable::ROUNDTYPE_HALFUP || m_RoundType > CRoundTypeTable::ROUNDTYPE_DEFAULT)
        return area;
    // The node's per-story rule is passed with the item's type, so the same item can round
    // differently under different nodes.
    return param->GetRoundArea3(area, m_RoundType, &node->m_RoundTypeFloor);
}

GS::UniString CAreaObject::GetItemNoStr(CQuadratureParam*)
{
    return CItemType2TableArray::GetItemNoStr(m_ItemType2, m_ItemNo);
}

GS::UniString CAreaObject::GetOrgAreaStr(CQuadratureParam* param, short floor)
{
    // The digits come from the list area's default rule, not from the node.
    return param->GetAreaStr(GetOrgArea(param, floor), param->GetArea2ListDefaultRoundType()->m_Digit);
}

GS::UniString CAreaObject::GetRoundTypeStr(CQuadratureParam* param)
{
    return param->m_RoundTypeTable.GetRoundTypeStr(m_RoundType);
}

bool CAreaObject::IsDefaultRoundType(CQuadratureParam*, CAreaTree* node)
{
    QEL_ASSERT(node != nullptr);
    // A null node counts as default where the assertion is not checked.
    if (node == nullptr)
        return true;
    // The default type, or a type equal to the node's story rule, counts as default; any other
    // type gets the '*' prefix in GetRoundAreaStr.
    return m_RoundType == CRoundTypeTable::ROUNDTYPE_DEFAULT || m_RoundType == node->m_RoundTypeFloor.m_RoundType;
}

GS::UniString CAreaObject::GetRoundAreaStr(CQuadratureParam* param, CAreaTree* node, short floor)
{
    if (node == nullptr)
        return GS::UniString();
    GS::UniString text = IsDefaultRoundType(param, node) ? GS::UniString() : GS::UniString(u"*");
    return text + param->GetAreaStr(GetRoundArea(param, node, floor), node->m_RoundTypeFloor.m_Digit);
}

void CAreaObject::SetBreaksByWidth(CQuadratureParam* param, int width,
                                   const std::vector<std::pair<int, CCrMark*>>& terms)
{
    // running is the width used on the current line; after a break, the new line starts at 2.
    int running = 0;
    for (std::size_t i = 0; i < terms.size(); ++i) {
        const int op = terms[i].first;
        // A term's width is its operator text length plus 2. A leading plus is not printed and
        // counts 2.
        const int w = i == 0 && op == COperatorTable::OPERATOR_PLUS
                          ? 2
                          : static_cast<int>(
                                param->m_OperatorTable.GetOperatorStr(static_cast<COperatorTable::OPERATOR>(op))
                                    .GetLength()) + 2;
        // Only marks of terms followed by another term are set; the last term's mark keeps its
        // value.
        if (i > 0) {
            CCrMark& previous = *terms[i - 1].second;
            // Take width 10 and one-character operators, so the widths are 2, 3, 3, 3. Running
            // goes 2, 5, 8; then 8+3 exceeds 10, which sets the third term's mark and restarts at
            // 2, making running 5. The earlier marks are cleared.
            if (running + w > width) {
                previous.m_bMark = true;
                running = 2;
            } else {
                previous.m_bMark = false;
            }
        }
        running += w;
    }
}
