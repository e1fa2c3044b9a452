/*
 * Computes a subtotal folder's story area by walking its node's children in the calculation tree
 * and adding or subtracting each child's rounded area. It builds the formula text and the list
 * rows from those same children. GetEquation and SetAutoCr share the children's break marks: while
 * automatic breaks are on, each formula request rewrites the marks from the folder list's column
 * width. SetParam turns GetList's rows, or the formula, into schedule parameters one page per
 * call, moving the caller's start index forward. Serialize reads the folder's own fields after the
 * common record, picking them by archive version.
 */
#include "addon/areas/Area4Object.hpp"

#include "addon/areas/Area1Object.hpp"
#include "addon/areas/Area2Object.hpp"
#include "addon/areas/AreaSchedule.hpp"
#include "addon/areas/AreaTree.hpp"
#include "addon/areas/ItemListRecord.hpp"
#include "addon/document/Archive.hpp"
#include "addon/document/QuadratureParam.hpp"
#include "library/core/QelAssert.hpp"

namespace {

// These are the archive versions from which the folder record holds typed formulas, and the range
// in which it carries its own list type. From kCommonListTypeVersion on, the common record reads
// the list type itself; its colour version has the same value.
constexpr int kManualEquationVersion = 1024;
constexpr int kOwnListTypeVersion = 1036;
constexpr int kCommonListTypeVersion = 1046;
constexpr long long kMinFolderBytes = 20;

} // namespace

CArea4Object::CArea4Object(CQuadratureParam* param, const CAreaNameArray& names, int code,
                           CArea2ListTypeTable::LISTTYPE listType, CItemType1Table::ITEMTYPE mark,
                           CItemType2Table::ITEMTYPE numbering, int itemNo, int sortIndex)
    : CAreaObject(param, names, code, listType, mark, numbering, itemNo, sortIndex)
{
}

CArea4Object CArea4Object::MakeNew(CQuadratureParam* param, const CAreaNameArray& names, int code)
{
    return CArea4Object(param, names, code, CArea2ListTypeTable::LISTTYPE_FORMULA, CItemType1Table::ITEMTYPE_NOMARK,
                        CItemType2Table::ITEMTYPE_ROMAN, -1, -1);
}

long long CArea4Object::GetOrgArea(CQuadratureParam* param, short floor)
{
    CAreaTree* tree = param->GetTree();
    CAreaTree* node = tree != nullptr ? tree->Search(m_Code) : nullptr;
    if (node == nullptr)
        return 0;
    long long sum = 0;
    for (CAreaTree& child : node->m_Child) {
        CAreaObject* item = param->SearchAreaObject(child.m_AreaCode);
        // A child without item or with an operator other than + and - does
        // not count.
        if (item == nullptr)
            continue;
        // The sums saturate: children +120 and -20 give 100, while a sum already at LLONG_MAX plus
        // any positive area stays at LLONG_MAX.
        if (child.m_Operator == COperatorTable::OPERATOR_PLUS)
            sum = AddArea(sum, item->GetRoundArea(param, &child, floor));
        else if (child.m_Operator == COperatorTable::OPERATOR_MINUS)
            sum = SubtractArea(sum, item->GetRoundArea(param, &child, floor));
    }
    return sum;
}

long long CArea4Object::GetRoundArea(CQuadratureParam* param, CAreaTree* node, short floor)
{
    // A null node still gives 0 where the assertion is not checked.
    QEL_ASSERT(node != nullptr && node->m_AreaCode == m_Code);
    if (node == nullptr)
        return 0;
    // The folder's own rule rounds the whole signed sum once, after each child has already been
    // rounded by its own rule.
    return RoundByNode(param, node, GetOrgArea(param, floor));
}

GS::UniString CArea4Object::GetEquation(CQuadratureParam* param, short floor, bool force, char after)
{
    CAreaTree* tree = param->GetTree();
    CAreaTree* node = tree != nullptr ? tree->Search(m_Code) : nullptr;
    if (node == nullptr)
        return GS::UniString();
    // A typed formula for the story replaces the generated text entirely, and the break marks are
    // then left as they are.
    if (const CAreaObjectManualEquation* typed = m_ManualEquationArray.Search(floor))
        return typed->m_Text;
    // While automatic breaks are on, the children's marks are recomputed before use, so this call
    // changes the marks stored in the tree.
    if (m_bAutoCr)
        SetAutoCr(param, node->m_Child, false);
    GS::UniString text;
    const CAreaTree* previous = nullptr;
    for (CAreaTree& child : node->m_Child) {
        CAreaObject* item = param->SearchAreaObject(child.m_AreaCode);
        if (item == nullptr)
            continue;
        // A break mark goes between terms and belongs to the previous written term; skipped
        // children neither write a mark nor become previous.
        if (!text.IsEmpty() && previous != nullptr)
            text += previous->m_CrMark.GetStr(force);
        // Only a leading plus is dropped. If the operator texts are + and -, then children +A, -B,
        // +C give A-B+C, while a leading minus keeps its sign, as in -A+B.
        if (!(text.IsEmpty() && child.m_Operator == COperatorTable::OPERATOR_PLUS))
            text += child.GetOperatorStr(param);
        text += item->GetMarkStr(param) + item->GetItemNoStr(param);
        // A positive after follows every term, for example '#' from SetParam; 0 adds nothing.
        if (after > 0)
            text += GS::UniChar(after);
        previous = &child;
    }
    return text;
}

void CArea4Object::Duplicate(CAreaObject* source)
{
    CAreaObject::Duplicate(source);
}

void CArea4Object::SetAutoCr(CQuadratureParam* param, std::vector<CAreaTree>& children, bool)
{
    // Each term holds a pointer to the child's own break mark, so SetBreaksByWidth writes straight
    // into the tree; the pointers hold only while children is not resized.
    std::vector<std::pair<int, CCrMark*>> terms;
    for (CAreaTree& child : children)
        terms.emplace_back(child.m_Operator, &child.m_CrMark);
    SetBreaksByWidth(param, param->m_EnvParam.m_Area4ListAttr.m_ColWidth2, terms);
}

std::vector<std::vector<GS::UniString>> CArea4Object::GetList(CQuadratureParam* param, CAreaTree* node, short floor)
{
    std::vector<std::vector<GS::UniString>> rows;
    if (node == nullptr)
        return rows;
    // When the folder has a typed formula for the story, each element gives one row with that text
    // and the element's manual area instead of its figure rows.
    const CAreaObjectManualEquation* typed = m_ManualEquationArray.Search(floor);
    const int width = param->m_EnvParam.m_Area2ListAttr.m_ColWidth2;
    const int areaDigit = param->GetArea1DefaultRoundType()->m_Digit;
    // The figure rows of an element on the story, or the typed-formula row.
    auto elementRows = [&](CArea2Object* element, bool minusSign) {
        CArea2ObjectFloor* record = element->m_FloorArray.SearchFloor(floor);
        if (typed != nullptr) {
            rows.push_back({GS::UniString(), GS::UniString(), typed->m_Text,
                            param->GetAreaStr(record->m_ManualArea, areaDigit)});
            return;
        }
        for (CArea2List& entry : record->m_Area2ListArray) {
            if (entry.m_pArea1 == nullptr)
                continue;
            GS::UniString area = entry.m_pArea1->GetRoundAreaStr(param);
            // The minus sign is added only for elements directly under the folder; elements one
            // level deeper show bare areas.
            if (minusSign && entry.m_Operator == COperatorTable::OPERATOR_MINUS)
                area = GS::UniString(u"-") + area;
            rows.push_back({entry.m_pArea1->GetMarkStr(param), entry.m_pArea1->GetItemNoStr(param),
                            entry.m_pArea1->GetEquation(param, false, width), area});
        }
    };
    auto itemRow = [&](CAreaObject* item, CAreaTree* itemNode) {
        rows.push_back({item->GetMarkStr(param), item->GetItemNoStr(param), item->m_NameArray.GetName(floor),
                        item->GetRoundAreaStr(param, itemNode, floor)});
    };
    for (CAreaTree& child : node->m_Child) {
        CAreaObject* item = param->SearchAreaObject(child.m_AreaCode);
        if (item == nullptr)
            continue;
        // Negative codes are taken as calculation elements and cast to that type. Other children
        // are folders, whose own children are listed one level down before the folder's total row.
        if (child.m_AreaCode < 0) {
            elementRows(static_cast<CArea2Object*>(item), true);
        } else {
            for (CAreaTree& grandchild : child.m_Child) {
                CAreaObject* inner = param->SearchAreaObject(grandchild.m_AreaCode);
                if (inner == nullptr)
                    continue;
                if (grandchild.m_AreaCode < 0) {
                    elementRows(static_cast<CArea2Object*>(inner), false);
                    // With a typed formula, an element under a nested folder gets only its typed
                    // row. Otherwise each nested element and folder also gets an item row with its
                    // name and rounded area.
                    if (typed != nullptr)
                        continue;
                }
                itemRow(inner, &grandchild);
            }
        }
        itemRow(item, &child);
    }
    return rows;
}

bool CArea4Object::Serialize(CArchive& archive)
{
    try {
        CAreaObject::Serialize(archive);
        // Writing always stores the typed formulas; the version checks below apply only when
        // reading.
        if (!archive.m_bOpen) {
            m_ManualEquationArray.Serialize(archive);
            return true;
        }
        const int version = archive.GetVersion();
        if (version >= kManualEquationVersion)
            m_ManualEquationArray.Serialize(archive);
        // Between these versions the list type follows the formulas in the folder record.
        if (version >= kOwnListTypeVersion && version < kCommonListTypeVersion) {
            int listType = 0;
            archive >> listType;
            m_ListType = static_cast<CArea2ListTypeTable::LISTTYPE>(listType);
        }
    } catch (unsigned) {
        return false;
    }
    return true;
}

CArea4Object* CArea4ObjectArray::Search(int code)
{
    return areas::SearchByCode(*this, code);
}

bool CArea4ObjectArray::operator==(const CArea4ObjectArray& other) const
{
    if (size() != other.size())
        return false;
    auto it = other.begin();
    for (const CArea4Object& folder : *this) {
        if (!(static_cast<const CAreaObject&>(folder) == static_cast<const CAreaObject&>(*it)))
            return false;
        ++it;
    }
    return true;
}

bool CArea4ObjectArray::Serialize(CArchive& archive, CQuadratureParam* param)
{
    // The writer stores each folder, and the reader appends a folder only after its record reads
    // successfully.
    return areas::SerializeList(
        archive, *this, kMinFolderBytes, [&] { return CArea4Object::MakeNew(param, CAreaNameArray(), 0); },
        [&](CArea4Object& folder) { return folder.Serialize(archive); },
        [&](CArea4Object& folder) {
            if (!folder.Serialize(archive))
                return false;
            push_back(folder);
            return true;
        });
}

GSErrCode CArea4Object::SetParam(CQuadratureParam* param, CAreaTree* node, short floor,
                                 std::vector<std::vector<GS::UniString>>* rows, int* start, int rowsPerTable,
                                 int* lines, API_ParamOwnerType& owner, API_GetParamsType& params)
{
    const CAreaListAttr& style = param->m_EnvParam.m_Area4ListAttr;
    const GS::UniString mark = GetMarkStr(param);
    const GS::UniString number = GetItemNoStr(param);
    CAreaScheduleParam out;
    if (out.Open(owner) != NoError)
        return out.m_Err;
    out.Set("matrix_title_b", style.m_bTitleShow);
    out.SetMarks(style, mark, number);
    out.SetStyle(style, m_Color);

    if (m_ListType == CArea2ListTypeTable::LISTTYPE_LIST) {
        out.Set("type", GS::UniString(u"求積表"));
        const int count = rows != nullptr ? static_cast<int>(rows->size()) : 0;
        // A start outside the rows writes none rather than reading past them.
        if (*start < 0 || *start > count)
            *start = count;
        int written = 0;
        for (; *start < count && written < rowsPerTable; ++*start) {
            const std::vector<GS::UniString>& row = (*rows)[static_cast<std::size_t>(*start)];
            QEL_ASSERT(row.size() >= 4);
            ++written;
            for (std::size_t col = 0; col < 4 && col < row.size(); ++col)
                out.Set("matrix_area", row[col], written, static_cast<int>(col) + 1);
            *lines += 1;
        }
        // An incomplete page adds 2 lines and hides the total. The last page adds 4 lines and
        // counts the folder's own row, which sits right after the written rows, in matrix_rowcnt;
        // in the example above that gives 3.
        const bool complete = *start >= count;
        *lines += complete ? 4 : 2;
        out.Set("matrix_rowcnt", written + (complete ? 1 : 0));
        // The folder's row holds its formula: the typed text if there is one, else the generated
        // terms each followed by '#', next to the unrounded sum.
        out.SetRow(written + 1, mark, number, GetEquation(param, floor, false, '#'), GetOrgAreaStr(param, floor));
        out.Set("matrix_freeinput", true, written + 1, 1);
        out.Set("total_show", complete);
        out.Set("total_text", GS::UniString(u"合計"));
        out.Set("matrix_title", m_NameArray.GetName(floor));
        if (node != nullptr)
            out.Set("total_val_text", GetRoundAreaStr(param, node, floor));
    } else if (m_ListType == CArea2ListTypeTable::LISTTYPE_FORMULA) {
        const bool typed = m_ManualEquationArray.Search(floor) != nullptr;
        out.Set("type", GS::UniString(u"求積表の合計"));
        out.Set("total_show", style.m_bTotalShow);
        out.Set("total_text", GS::UniString(u"合計"));
        out.Set("matrix_rowcnt", 1);
        out.Set("matrix_title", m_NameArray.GetName(floor));
        out.SetRow(1, mark, number, GetEquation(param, floor, false, 0), GetOrgAreaStr(param, floor));
        if (node != nullptr)
            out.Set("total_val_text", GetRoundAreaStr(param, node, floor));
        // The line count is 4 plus one per set break mark among the children; a typed formula
        // counts no breaks, since the marks are not used for it.
        int breaks = 0;
        if (!typed && node != nullptr) {
            for (const CAreaTree& child : node->m_Child)
                breaks += child.m_CrMark.m_bMark ? 1 : 0;
        }
        *lines = 4 + breaks;
        out.Set("matrix_freeinput", typed, 1, 1);
    }
    return out.Finish(params);
}
