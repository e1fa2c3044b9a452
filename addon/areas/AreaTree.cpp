/*
 * Keeps the calculation tree of area items: each node's code is resolved through SearchAreaObject
 * to a folder (positive code) or an element (negative code) of the document. Deletion takes two
 * steps: DeleteMask marks a node, Search, MoveTo and Remove skip marked subtrees, and Delete
 * erases one marked node per call. The copy functions make new items with fresh codes, SetItemNo
 * renumbers items in flat order, and the totals sum rounded per-floor areas. The text functions
 * build labels and fill host tree views whose items point at the nodes; the comparisons walk two
 * trees in parallel.
 */
#include "addon/areas/AreaTree.hpp"
#include "addon/areas/PatternName.hpp"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <map>

#include "DG.h"
#include "GSDebug.hpp"
#include "addon/areas/Area2Object.hpp"
#include "addon/areas/Area4Object.hpp"
#include "addon/document/QuadratureParam.hpp"
#include "library/core/QelAssert.hpp"
#include "library/core/QelProgressCore.hpp"
#include "platform/gsutil/GSUtil.hpp"

namespace {

// Cuts a pattern name before its first " (".
GS::UniString BaseName(const GS::UniString& name)
{
    // FindFirst gives MaxUIndex when the text is absent, so the whole name stays; "Plan (2)" gives
    // "Plan", while "Plan(2)" stays whole because the space is required.
    const UIndex pos = name.FindFirst(GS::UniString(u" ("));
    return pos == MaxUIndex ? name : name.GetSubstring(0, pos);
}

} // namespace

// With names {"Plan", "Plan (2)"} and name "Plan" the count is 2 and n starts at 3, giving "Plan
// (3)". With no base match the name comes back unchanged, even when cutNew cut it: "Plan (5)"
// alone stays "Plan (5)".
GS::UniString NumberedPatternName(const GS::UniString& name, const std::vector<GS::UniString>& names, bool cutNew)
{
    const GS::UniString base = cutNew ? BaseName(name) : name;
    const auto count = std::count_if(names.begin(), names.end(),
                                     [&](const GS::UniString& other) { return BaseName(other) == base; });
    if (count == 0)
        return name;
    // The count alone may name a pattern already there ("Plan (3)" beside
    // "Plan"): go on until the name is free.
    int n = static_cast<int>(count) + 1;
    GS::UniString numbered;
    do {
        numbered = base + GS::UniString::Printf(" (%d)", n++);
    } while (std::find(names.begin(), names.end(), numbered) != names.end());
    return numbered;
}

// --- structure ---------------------------------------------------------------

CAreaTree* CAreaTree::Search(int code)
{
    // A marked node hides itself and its whole subtree; the search is depth-first, so the first
    // match in preorder wins.
    if (m_bDeleteMask)
        return nullptr;
    if (m_AreaCode == code)
        return this;
    for (CAreaTree& child : m_Child) {
        if (CAreaTree* found = child.Search(code))
            return found;
    }
    return nullptr;
}

// Parents are matched by code, not by address, and this level's children are checked before any is
// descended into; marked nodes are not skipped here.
CAreaTree* CAreaTree::GetParent(CAreaTree* node)
{
    if (node == nullptr)
        return nullptr;
    for (CAreaTree& child : m_Child) {
        if (child.m_AreaCode == node->m_AreaCode)
            return this;
    }
    for (CAreaTree& child : m_Child) {
        if (CAreaTree* found = child.GetParent(node))
            return found;
    }
    return nullptr;
}

bool CAreaTree::Insert2(int parentCode, int code, CRoundTypeItem all, CRoundTypeItem floor)
{
    // Fails when the parent code is absent or hidden below a marked node; the new node is appended
    // as a copy.
    CAreaTree* parent = Search(parentCode);
    if (parent == nullptr)
        return false;
    CAreaTree node;
    node.m_AreaCode = code;
    node.m_RoundTypeAll = all;
    node.m_RoundTypeFloor = floor;
    parent->m_Child.push_back(node);
    return true;
}

bool CAreaTree::DeleteMask(int code)
{
    CAreaTree* node = Search(code);
    if (node == nullptr)
        return false;
    node->m_bDeleteMask = true;
    return true;
}

void CAreaTree::ClearDeleteMask()
{
    m_bDeleteMask = false;
    for (CAreaTree& child : m_Child)
        child.ClearDeleteMask();
}

// Erasing invalidates the iterator, so each call returns right after one erase; a marked child is
// erased with its whole subtree. A marked node cannot erase itself: it returns false.
bool CAreaTree::Delete()
{
    if (m_bDeleteMask)
        return false;
    for (auto it = m_Child.begin(); it != m_Child.end(); ++it) {
        if (it->m_bDeleteMask) {
            m_Child.erase(it);
            return true;
        }
        if (it->Delete())
            return true;
    }
    return false;
}

// Only inserts a copy of node next to or inside the unmarked child holding code; nothing here
// takes node away from its old place.
bool CAreaTree::MoveTo(int code, const CAreaTree& node, Place place)
{
    if (m_bDeleteMask)
        return false;
    for (std::size_t i = 0; i < m_Child.size(); ++i) {
        CAreaTree& child = m_Child[i];
        if (child.m_bDeleteMask)
            continue;
        if (child.m_AreaCode == code) {
            // Copy first: the insertion may move the node given.
            const CAreaTree copy = node;
            switch (place) {
            // Inserting into m_Child can move every child, so `child` is not used after this; the
            // return right after the switch keeps it so. Place::Child grows only the child's own
            // vector.
            case Place::Above: m_Child.insert(m_Child.begin() + static_cast<long>(i), copy); break;
            case Place::Under: m_Child.insert(m_Child.begin() + static_cast<long>(i) + 1, copy); break;
            case Place::Child: child.m_Child.push_back(copy); break;
            }
            return true;
        }
        if (child.MoveTo(code, node, place))
            return true;
    }
    return false;
}

bool CAreaTree::MoveAbove(int code, CAreaTree* node)
{
    return node != nullptr && MoveTo(code, *node, Place::Above);
}

bool CAreaTree::MoveUnder(int code, CAreaTree* node)
{
    return node != nullptr && MoveTo(code, *node, Place::Under);
}

bool CAreaTree::MoveChild(int code, CAreaTree* node)
{
    return node != nullptr && MoveTo(code, *node, Place::Child);
}

// Marked children are skipped whole; the first unmarked match found depth-first in child order is
// erased, with its subtree.
bool CAreaTree::Remove(int code)
{
    if (m_bDeleteMask)
        return false;
    for (auto it = m_Child.begin(); it != m_Child.end(); ++it) {
        if (it->m_bDeleteMask)
            continue;
        if (it->m_AreaCode == code) {
            m_Child.erase(it);
            return true;
        }
        if (it->Remove(code))
            return true;
    }
    return false;
}

void CAreaTree::Clear()
{
    m_Child.clear();
    m_AreaCode = 0;
}

// Post-order: the children's rows come before the node's, so a folder's row follows its contents.
// A top child A holding B yields [B at 1, A at 0].
void CAreaTree::GetFlat(CAreaTree& node, int level, CAreaTreeIndentArray& rows)
{
    for (CAreaTree& child : node.m_Child)
        GetFlat(child, level + 1, rows);
    rows.emplace_back(node, level);
}

// One list per top-level child; marked nodes are not skipped.
std::vector<CAreaTreeIndentArray> CAreaTree::GetFlat()
{
    std::vector<CAreaTreeIndentArray> lists;
    for (CAreaTree& child : m_Child) {
        lists.emplace_back();
        GetFlat(child, 0, lists.back());
    }
    return lists;
}

// --- copies, numbering, totals -------------------------------------------------

namespace {

// A fresh item of the source's kind in the document, with the next code.
int CopyItem(CQuadratureParam* param, CAreaObject* source, bool element)
{
    // The document's counter gives the new code, negated for elements to match the tree's sign
    // rule: with the counter at 10 an element copy gets -11.
    const int code = ++param->m_AreaObjectCode;
    if (element) {
        param->m_Area2ObjectArray.push_back(CArea2Object::MakeNew(param, source->m_NameArray, code));
        param->m_Area2ObjectArray.back().Duplicate(source);
    } else {
        param->m_Area4ObjectArray.push_back(CArea4Object::MakeNew(param, source->m_NameArray, code));
        param->m_Area4ObjectArray.back().Duplicate(source);
    }
    return element ? -code : code;
}

} // namespace

void CAreaTree::Duplicate(CQuadratureParam* param)
{
    // Rewrites this subtree's codes in place to fresh copies; a code that resolves to no item is
    // kept.
    CAreaObject* pAreaObject = param->SearchAreaObject(m_AreaCode);
    if (pAreaObject != nullptr)
        m_AreaCode = CopyItem(param, pAreaObject, m_AreaCode < 0);
    for (CAreaTree& child : m_Child)
        child.Duplicate(param);
}

void CAreaTree::CopyTree(CQuadratureParam* param, CQuadratureParam& source, CAreaTree& sourceNode)
{
    CAreaObject* pAreaObject = source.SearchAreaObject(sourceNode.m_AreaCode);
    // An unresolved source code becomes 0. m_Layer, m_bExpand and m_bDeleteMask are not copied and
    // keep this node's values; the children are first reset to defaults and then copied one by
    // one.
    m_AreaCode = pAreaObject != nullptr ? CopyItem(param, pAreaObject, sourceNode.m_AreaCode < 0) : 0;
    m_RoundTypeParamID = sourceNode.m_RoundTypeParamID;
    m_RoundTypeAll = sourceNode.m_RoundTypeAll;
    m_RoundTypeFloor = sourceNode.m_RoundTypeFloor;
    // A copy computes as the original: keep the sign and the break.
    m_Operator = sourceNode.m_Operator;
    m_CrMark = sourceNode.m_CrMark;
    m_Child.assign(sourceNode.m_Child.size(), CAreaTree());
    for (std::size_t i = 0; i < m_Child.size(); ++i)
        m_Child[i].CopyTree(param, source, sourceNode.m_Child[i]);
}

bool CAreaTree::InsertTree(CQuadratureParam* param, CQuadratureParam& source, CAreaTree& sourcePattern)
{
    // An empty pattern counts as success and adds nothing.
    if (sourcePattern.m_Child.empty())
        return true;
    CAreaTree node;
    node.CopyTree(param, source, sourcePattern);
    // The new pattern's name is numbered against the names of this node's existing patterns, with
    // the " (n)" suffix cut before counting: a new "Plan" beside "Plan" becomes "Plan (2)".
    CAreaObject* item = param->SearchAreaObject(node.m_AreaCode);
    if (item != nullptr) {
        std::vector<GS::UniString> names;
        for (CAreaTree& pattern : m_Child) {
            if (const CAreaObject* other = param->SearchAreaObject(pattern.m_AreaCode))
                names.push_back(other->m_NameArray.m_CommonName);
        }
        item->m_NameArray.m_CommonName = NumberedPatternName(item->m_NameArray.m_CommonName, names, true);
    }
    m_Child.push_back(node);
    Dump(param, 0);
    return true;
}

void CAreaTree::Insert(CQuadratureParam* param, const GS::UniString& name, int code, int parentCode, int kind,
                       CRoundTypeItem all, CRoundTypeItem floor)
{
    const CAreaNameArray names(name);
    // Elements enter the tree under the negated code and take kind (0 or 1) as their list type;
    // folders enter under the positive code; any other kind adds nothing.
    if (kind == kTreeKindElement || kind == kTreeKindFormulaElement) {
        CArea2Object element = CArea2Object::MakeNew(param, names, code);
        element.m_ListType = static_cast<CArea2ListTypeTable::LISTTYPE>(kind);
        param->m_Area2ObjectArray.push_back(element);
        Insert2(parentCode, -code, all, floor);
    } else if (kind == kTreeKindFolder) {
        param->m_Area4ObjectArray.push_back(CArea4Object::MakeNew(param, names, code));
        Insert2(parentCode, code, all, floor);
    }
}

void CAreaTree::SetItemNo(CQuadratureParam* param)
{
    // Only the first pattern counts; its rows come in post-order, and each item is taken once even
    // when several nodes name it.
    std::vector<CAreaTreeIndentArray> lists = GetFlat();
    if (lists.empty())
        return;
    std::vector<CAreaObject*> items;
    for (CAreaTreeIndent& row : lists.front()) {
        CAreaObject* item = param->SearchAreaObject(row.m_Tree.m_AreaCode);
        if (item != nullptr && std::find(items.begin(), items.end(), item) == items.end())
            items.push_back(item);
    }
    // Slots by the old sort index; the first holder of an index keeps it.
    // A map keeps the order without allocating up to a stored index.
    std::map<int, CAreaObject*> slots;
    for (CAreaObject* item : items) {
        if (item->m_SortIndex < 0)
            continue;
        // With items A(2), B(2), C(-1) and D(0), the slots are {0:D, 2:A}, B drops to -1, the
        // order becomes D, A, B, C and the new sort indices are 0 to 3.
        if (!slots.emplace(item->m_SortIndex, item).second)
            item->m_SortIndex = -1;
    }
    std::vector<CAreaObject*> order;
    for (const auto& slot : slots)
        order.push_back(slot.second);
    for (CAreaObject* item : items) {
        if (item->m_SortIndex < 0)
            order.push_back(item);
    }
    CWorkSetItemArrayArray groups;
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i]->m_SortIndex = static_cast<int>(i);
        groups.Add(order[i]->m_ItemType1, order[i]->m_ItemType2);
    }
    // Within each pair of item types, the items are numbered 0, 1, 2, … in the new sort order.
    for (const CWorkSetItemArray& group : groups) {
        int next = 0;
        for (CAreaObject* item : order) {
            if (item->m_ItemType1 == group.m_ItemType1 && item->m_ItemType2 == group.m_ItemType2)
                item->m_ItemNo = next++;
        }
    }
}

namespace {

// For callers that show no progress.
class CSilentProgress : public CQelProgressCore {
public:
    // Counts range and position but shows nothing and never reports an abort.
    void IncrementPhase() override {}
    void Close() override {}
    void SetRange(int maximum, const char*) override { m_Range = maximum; }
    void StepIt() override { ++m_Pos; }
    void SetPos(int position) override { m_Pos = position; }
    void Cancel() override {}
    bool CheckAbort() override { return false; }
    int GetPos() override { return m_Pos; }
    int GetRange() override { return m_Range; }
    void SetPhase(int, const char*) override {}
    void SetText(const char*) override {}
    int OpenProgress(const char*, bool) override { return 0; }
};

} // namespace

long long CAreaTree::GetAllFloorTotalArea(CQuadratureParam* param)
{
    CSilentProgress progress;
    return GetAllFloorTotalArea(param, progress);
}

long long CAreaTree::GetAllFloorTotalArea(CQuadratureParam* param, CQelProgressCore& progress)
{
    // The range is the floor count; the loop below steps once per floor, even when there is no
    // item.
    progress.SetRange(static_cast<int>(param->m_FloorParamArray.size()), "");
    CAreaObject* pAreaObject = nullptr;
    // The root's code 0 names no item, so its total is 0.
    if (m_AreaCode != 0) {
        pAreaObject = param->SearchAreaObject(m_AreaCode);
        QEL_ASSERT(pAreaObject != NULL);
    }
    long long sum = 0;
    // Steps once per floor and never stops early: a partial total is no total.
    for (const CFloorParam& floor : param->m_FloorParamArray) {
        // Only floors whose IsCalc holds contribute each floor's rounded area; the sum is then
        // rounded again by the item's round type and this node's all-floor rule.
        if (pAreaObject != nullptr && floor.IsCalc(&param->m_FloorParamArray, param->m_CurrentTree))
            sum = AddArea(sum, pAreaObject->GetRoundArea(param, this, floor.m_FloorIndex));
        progress.StepIt();
    }
    if (pAreaObject == nullptr)
        return 0;
    return param->GetRoundArea3(sum, pAreaObject->m_RoundType, &m_RoundTypeAll);
}

// --- texts ---------------------------------------------------------------------

GS::UniString CAreaTree::GetOperatorStr(CQuadratureParam* param) const
{
    return param->m_OperatorTable.GetOperatorStr(static_cast<COperatorTable::OPERATOR>(m_Operator));
}

GS::UniString CAreaTree::GetTextTotal(CQuadratureParam* param)
{
    CSilentProgress progress;
    return GetTextTotal(param, progress);
}

GS::UniString CAreaTree::GetTextTotal(CQuadratureParam* param, CQelProgressCore& progress)
{
    // The "▲" prefix appears only for the minus operator; the number uses the all-floor digit
    // count.
    const GS::UniString sign = m_Operator == COperatorTable::OPERATOR_MINUS ? GS::UniString(u"▲") : GS::UniString();
    return sign + param->GetAreaStr(GetAllFloorTotalArea(param, progress), m_RoundTypeAll.m_Digit);
}

GS::UniString CAreaTree::GetTextTotalTubo(CQuadratureParam* param)
{
    CSilentProgress progress;
    return GetTextTotalTubo(param, progress);
}

GS::UniString CAreaTree::GetTextTotalTubo(CQuadratureParam* param, CQelProgressCore& progress)
{
    const GS::UniString sign = m_Operator == COperatorTable::OPERATOR_MINUS ? GS::UniString(u"▲") : GS::UniString();
    // Truncated toward zero: a total of 1001 at a rate of 0.5 gives 500.5 and then 500.
    const double tubo =
        std::trunc(static_cast<double>(GetAllFloorTotalArea(param, progress)) * param->m_EnvParam.m_TuboRate);
    // A damaged factor from a document record must not reach the conversion:
    // a product no area unit count can hold shows nothing.
    if (!(std::fabs(tubo) < 9.2e18))
        return GS::UniString();
    // A NaN fails the comparison above too, so it also gives an empty text.
    return sign + param->GetAreaStr(static_cast<long long>(tubo), m_RoundTypeAll.m_Digit);
}

GS::UniString CAreaTree::GetText(CQuadratureParam* param, short currentFloor)
{
    CSilentProgress progress;
    return GetText(param, currentFloor, progress);
}

GS::UniString CAreaTree::GetText(CQuadratureParam* param, CQelProgressCore& progress)
{
    return GetText(param, CGSUtil::GetActStory(), progress);
}

GS::UniString CAreaTree::GetText(CQuadratureParam* param, short currentFloor, CQelProgressCore& progress)
{
    // An unresolved code gives an empty label.
    CAreaObject* pAreaObject = param->SearchAreaObject(m_AreaCode);
    QEL_ASSERT(pAreaObject != NULL);
    if (pAreaObject == nullptr)
        return GS::UniString();
    const CTreeShowItem& show = param->m_EnvParam.m_TreeShowItem;
    GS::UniString text;
    // With both areas on the label reads "[" floor "/" total "]", with either part alone when only
    // one is on; the mark and item number follow after a space.
    if (show.m_bFloorArea || show.m_bTotalArea) {
        text = m_Operator == COperatorTable::OPERATOR_MINUS ? GS::UniString(u"▲[") : GS::UniString(u"[");
        if (show.m_bFloorArea) {
            // The area on currentFloor, using the floor rule's digit count.
            const long long area = pAreaObject->GetRoundArea(param, this, currentFloor);
            text += CQuadratureParam::TrimRight(param->GetAreaStr(area, m_RoundTypeFloor.m_Digit));
        }
        if (show.m_bTotalArea) {
            if (show.m_bFloorArea)
                text += GS::UniString(u"/");
            text += CQuadratureParam::TrimRight(
                param->GetAreaStr(GetAllFloorTotalArea(param, progress), m_RoundTypeAll.m_Digit));
        }
        text += GS::UniString(u"]");
    }
    if (show.m_bMark) {
        if (!text.IsEmpty())
            text += GS::UniString(u" ");
        text += pAreaObject->GetMarkStr(param) + pAreaObject->GetItemNoStr(param);
    }
    return text;
}

GS::UniString CAreaTree::GetTextEnv(CQuadratureParam* param)
{
    // The floor rule, then the all-floor rule, in brackets after two spaces.
    return GS::UniString(u"  [") + param->GetDefaultShortStr(&m_RoundTypeFloor) + GS::UniString(u"/") +
           param->GetDefaultShortStr(&m_RoundTypeAll) + GS::UniString(u"]");
}

namespace {

constexpr short kIconFolder = 32422;
constexpr short kIconList = 32420;
constexpr short kIconManual = 32425;
constexpr short kIconAuto = 32426;
constexpr short kIconAutoList = 32424;

} // namespace

void CAreaTree::SetIcon(CAreaObject* object, short dialId, short item, int tvItem, short currentFloor)
{
    // Folders (code 0 or more) keep the folder icon; an element's icon follows its mode on the
    // current floor, and an unlisted mode also leaves the folder icon.
    short icon = kIconFolder;
    if (m_AreaCode < 0) {
        auto* element = dynamic_cast<CArea2Object*>(object);
        QEL_ASSERT(element != nullptr);
        if (element == nullptr)
            return;
        switch (element->m_FloorArray.SearchFloor(currentFloor)->m_Mode) {
        case CArea2ObjectFloor::MODE_LIST: icon = kIconList; break;
        case CArea2ObjectFloor::MODE_MANUAL: icon = kIconManual; break;
        case CArea2ObjectFloor::MODE_AUTO: icon = kIconAuto; break;
        case CArea2ObjectFloor::MODE_AUTO_LIST: icon = kIconAutoList; break;
        }
    }
    DGTreeViewSetItemIcon(dialId, item, tvItem, DG_TVIT_NORMAL, icon);
}

namespace {

// One tree item per unmarked node with an item, children below it.
template <class Label, class Icon>
void FillTree(CAreaTree& node, CQuadratureParam* param, short dialId, short item, int parent, Label label, Icon icon)
{
    // The root (code 0) and marked nodes add no item, and their children are not visited either,
    // so on the root the whole fill adds nothing.
    if (node.m_AreaCode == 0 || node.m_bDeleteMask)
        return;
    CAreaObject* pAreaObject = param->SearchAreaObject(node.m_AreaCode);
    QEL_ASSERT(pAreaObject != NULL);
    if (pAreaObject == nullptr)
        return;
    const int tvItem = DGTreeViewInsertItem(dialId, item, parent, DG_TVI_BOTTOM);
    DGTreeViewSetItemText(dialId, item, tvItem, pAreaObject->m_NameArray.m_CommonName + label(node));
    // The stored address stays valid only while no vector holding the node grows or shrinks, since
    // that moves its nodes.
    DGTreeViewSetItemUserData(dialId, item, tvItem, reinterpret_cast<DGUserData>(&node));
    icon(node, pAreaObject, tvItem);
    for (CAreaTree& child : node.m_Child)
        FillTree(child, param, dialId, item, tvItem, label, icon);
    // Expanding or collapsing comes after the children exist, following m_bExpand.
    if (node.m_bExpand)
        DGTreeViewExpandItem(dialId, item, tvItem);
    else
        DGTreeViewCollapseItem(dialId, item, tvItem);
}

} // namespace

void CAreaTree::UpdateTree(CQuadratureParam* param, short dialId, short item, int parent, short currentFloor)
{
    FillTree(
        *this, param, dialId, item, parent, [&](CAreaTree& n) { return n.GetText(param, currentFloor); },
        [&](CAreaTree& n, CAreaObject* o, int tv) { n.SetIcon(o, dialId, item, tv, currentFloor); });
}

void CAreaTree::UpdateTreeEnv(CQuadratureParam* param, short dialId, short item, int parent)
{
    FillTree(
        *this, param, dialId, item, parent, [&](CAreaTree& n) { return n.GetTextEnv(param); },
        [&](CAreaTree& n, CAreaObject*, int tv) {
            // The settings icons tell only an element from a folder.
            DGTreeViewSetItemIcon(dialId, item, tv, DG_TVIT_NORMAL, n.m_AreaCode < 0 ? kIconList : kIconFolder);
        });
}

void CAreaTree::Dump(CQuadratureParam* param, int depth)
{
    const CAreaObject* item = param->SearchAreaObject(m_AreaCode);
    const std::string name = item != nullptr ? std::string(item->m_NameArray.m_CommonName.ToCStr(CC_UTF8).Get())
                                             : std::string("NoName");
    // "%*s" with an empty string indents by depth spaces.
    DBPrintf("%*s %s\n", depth, "", name.c_str());
    for (CAreaTree& child : m_Child)
        child.Dump(param, depth + 1);
}

// --- comparisons -----------------------------------------------------------------

bool CAreaTree::ChangeCheck(const CAreaTree& other) const
{
    // Compares the structure, layer, operator and rounding rules; names, m_CrMark, m_bExpand and
    // marks are ignored.
    if (m_Child.size() != other.m_Child.size() || m_AreaCode != other.m_AreaCode || m_Layer != other.m_Layer ||
        m_Operator != other.m_Operator || m_RoundTypeParamID != other.m_RoundTypeParamID ||
        m_RoundTypeAll != other.m_RoundTypeAll || m_RoundTypeFloor != other.m_RoundTypeFloor)
        return true;
    for (std::size_t i = 0; i < m_Child.size(); ++i) {
        if (m_Child[i].ChangeCheck(other.m_Child[i]))
            return true;
    }
    return false;
}

bool CAreaTree::IsTreeChanged(CQuadratureParam* param, const CAreaTree& other, CQuadratureParam* otherParam) const
{
    // Unlike ChangeCheck, this ignores operator and layer but compares the item names across the
    // two documents, and only when both codes resolve.
    if (m_AreaCode != other.m_AreaCode || m_RoundTypeAll != other.m_RoundTypeAll ||
        m_RoundTypeFloor != other.m_RoundTypeFloor || m_RoundTypeParamID != other.m_RoundTypeParamID ||
        m_Child.size() != other.m_Child.size())
        return true;
    const CAreaObject* mine = param != nullptr ? param->SearchAreaObject(m_AreaCode) : nullptr;
    const CAreaObject* theirs = otherParam != nullptr ? otherParam->SearchAreaObject(other.m_AreaCode) : nullptr;
    if (mine != nullptr && theirs != nullptr && mine->m_NameArray != theirs->m_NameArray)
        return true;
    for (std::size_t i = 0; i < m_Child.size(); ++i) {
        if (m_Child[i].IsTreeChanged(param, other.m_Child[i], otherParam))
            return true;
    }
    return false;
}

bool CAreaTreeArray::IsTreeChanged(CQuadratureParam* param, const CAreaTreeArray& other,
                                   CQuadratureParam* otherParam) const
{
    // Trees are compared pairwise by position, so a reorder counts as a change.
    if (size() != other.size())
        return true;
    for (std::size_t i = 0; i < size(); ++i) {
        if ((*this)[i].IsTreeChanged(param, other[i], otherParam))
            return true;
    }
    return false;
}
