/*
 * Manages the list of calculation patterns and the tree of the selected one. The pattern pop-up
 * lists only patterns that have a root folder, and each entry's user data is the pattern's array
 * index, which GetWork maps back to a pattern. The tree view shows the top folder (the root
 * folder's first child) at its root. Each tree item's user data is the address of its CAreaTree
 * node, so after any change to a tree the view is rebuilt with SetTreeItem. Deleting and moving
 * nodes is done in two steps: nodes are first marked with DeleteMask, then removed with Delete.
 * SetEnableItem runs after every change or click.
 */
#include "addon/dialogs/DlgEnvironmentTabTree.hpp"

#include "GSDebug.hpp"
#include "addon/areas/PatternName.hpp"
#include "addon/dialogs/DlgCreateTreeItem.hpp"
#include "addon/dialogs/DlgEditArea.hpp"
#include "addon/dialogs/DlgEditName.hpp"
#include "addon/dialogs/DlgFileBrowse.hpp"
#include "addon/dialogs/DlgQuestion.hpp"
#include "addon/document/QuadratureParam.hpp"
#include "library/core/QelAssert.hpp"
#include "platform/dialogs/DGDlgCore.hpp"
#include "platform/report/GSWriteReport.hpp"

namespace {

GS::UniString Utf8(const char* text)
{
    return GS::UniString(text, CC_UTF8);
}

// The object of a pattern's root folder; null when the pattern has none.
CAreaObject* RootFolderObject(CQuadratureParam& pattern)
{
    // The root folder is the first child of m_AreaTree2, and its m_AreaCode identifies its object.
    if (pattern.m_AreaTree2.m_Child.empty())
        return nullptr;
    CAreaObject* pAreaObject = pattern.SearchAreaObject(pattern.m_AreaTree2.m_Child.front().m_AreaCode);
    // Every root folder is expected to have a matching object.
    QEL_ASSERT(pAreaObject != NULL);
    return pAreaObject;
}

// A pattern's name: its root folder's default name.
GS::UniString PatternName(CQuadratureParam& pattern)
{
    CAreaObject* folder = RootFolderObject(pattern);
    // A pattern without a root folder gets an empty name.
    return folder != nullptr ? folder->m_NameArray.m_CommonName : GS::UniString();
}

// Both folders of a new pattern are given this rule for both their all-floor and per-floor
// rounding.
const CRoundTypeItem kNewRule(CRoundTypeTable::ROUNDTYPE_DOWN, 2);

} // namespace

CDlgEnvironmentTabTree::CDlgEnvironmentTabTree(CQuadratureParam* param, CQuadratureParamArray* patterns)
    : CDGDlgTabCore(IDD), m_pQuadratureParamArray(patterns), m_pParam(param)
{
}

CQuadratureParam* CDlgEnvironmentTabTree::GetWork()
{
    // The entry's own index: patterns without a root folder have no entry.
    if (DGPopUpGetSelected(m_DialogID, ITEM_PATTERNS) < 1)
        return nullptr;
    // Example: if patterns 0 and 2 have root folders and pattern 1 has none, positions 1 and 2
    // hold user data 0 and 2, so selecting position 2 gives pattern 2.
    const long long index = CDGDlgCore::PopUpSelectedUserData(m_DialogID, ITEM_PATTERNS);
    if (index < 0 || index >= m_pQuadratureParamArray->GetSize())
        return nullptr;
    return &(*m_pQuadratureParamArray)[static_cast<int>(index)];
}

void CDlgEnvironmentTabTree::SetTreeList()
{
    // Rebuilds the list from scratch in array order, skipping patterns without a root folder. It
    // then selects position 1, so a caller that wants a different entry has to select it again
    // afterwards.
    DGPopUpDeleteItem(m_DialogID, ITEM_PATTERNS, DG_ALL_ITEMS);
    for (int i = 0; i < m_pQuadratureParamArray->GetSize(); ++i) {
        CQuadratureParam& pattern = (*m_pQuadratureParamArray)[i];
        if (!pattern.m_AreaTree2.m_Child.empty())
            CDGDlgCore::PopUpInsert(m_DialogID, ITEM_PATTERNS, PatternName(pattern), i);
    }
    DGPopUpSelectItem(m_DialogID, ITEM_PATTERNS, 1);
}

void CDlgEnvironmentTabTree::SetTreeItem()
{
    // Clearing first ensures that no item keeps a node address from an earlier tree or another
    // pattern.
    DGTreeViewDeleteItem(m_DialogID, ITEM_TREE, DG_ALL_ITEMS);
    CQuadratureParam* work = GetWork();
    if (work == nullptr || work->m_AreaTree2.m_Child.empty())
        return;
    CAreaTree& rootFolder = work->m_AreaTree2.m_Child.front();
    if (rootFolder.m_Child.empty())
        return;
    // The root folder itself never appears in the view. This is why IsTopFolder treats an item
    // with no parent as the top folder.
    rootFolder.m_Child.front().UpdateTreeEnv(work, m_DialogID, ITEM_TREE, DG_TVI_ROOT);
}

std::vector<std::int32_t> CDlgEnvironmentTabTree::GetSelTree()
{
    std::vector<std::int32_t> items;
    // Each call returns the next selected item after tv, starting from DG_TVI_ROOT, until
    // DG_TVI_NONE ends the list.
    for (std::int32_t tv = DGTreeViewGetSelected(m_DialogID, ITEM_TREE, DG_TVI_ROOT); tv != DG_TVI_NONE;
         tv = DGTreeViewGetSelected(m_DialogID, ITEM_TREE, tv))
        items.push_back(tv);
    return items;
}

CAreaTree* CDlgEnvironmentTabTree::NodeOf(std::int32_t tvItem)
{
    // The pseudo-items have no node behind them.
    if (tvItem == DG_TVI_NONE || tvItem == DG_TVI_ROOT)
        return nullptr;
    // The stored address is valid only until the tree changes. Every edit therefore ends with
    // SetTreeItem.
    return reinterpret_cast<CAreaTree*>(DGTreeViewGetItemUserData(m_DialogID, ITEM_TREE, tvItem));
}

bool CDlgEnvironmentTabTree::IsTopFolder(std::int32_t tvItem)
{
    const std::int32_t parent = DGTreeViewGetItem(m_DialogID, ITEM_TREE, tvItem, DG_TVG_PARENT);
    return parent == DG_TVI_NONE || parent == DG_TVI_ROOT;
}

std::int32_t CDlgEnvironmentTabTree::SingleSelection()
{
    const std::vector<std::int32_t> selected = GetSelTree();
    // Returns DG_TVI_NONE for both no selection and multiple selection, which disables every
    // action that needs a single item.
    return selected.size() == 1 ? selected.front() : DG_TVI_NONE;
}

bool CDlgEnvironmentTabTree::IsListCurrent()
{
    // Compares the pop-up, position by position, with what SetTreeList would build: entry count,
    // index in the user data, and pattern name.
    short pos = 0;
    for (int i = 0; i < m_pQuadratureParamArray->GetSize(); ++i) {
        CQuadratureParam& pattern = (*m_pQuadratureParamArray)[i];
        if (pattern.m_AreaTree2.m_Child.empty())
            continue;
        ++pos;
        // An extra pattern pushes pos past the item count and fails here. A missing pattern leaves
        // pos short and fails at the final comparison instead.
        if (pos > DGPopUpGetItemCount(m_DialogID, ITEM_PATTERNS) ||
            DGPopUpGetItemUserData(m_DialogID, ITEM_PATTERNS, pos) != i ||
            DGPopUpGetItemText(m_DialogID, ITEM_PATTERNS, pos) != PatternName(pattern))
            return false;
    }
    return pos == DGPopUpGetItemCount(m_DialogID, ITEM_PATTERNS);
}

bool CDlgEnvironmentTabTree::UpdateData(bool save)
{
    // There is nothing to save, because every edit has already been written directly into the
    // patterns.
    if (save)
        return true;
    // An imported settings file brings other patterns: the pop-up follows
    // them, on the same place when it is still there.
    if (!IsListCurrent()) {
        const short pos = DGPopUpGetSelected(m_DialogID, ITEM_PATTERNS);
        SetTreeList();
        // The old position is kept only if it is still valid. For example, position 3 in a new
        // two-entry list stays at 1, where SetTreeList put it.
        if (pos >= 1 && pos <= DGPopUpGetItemCount(m_DialogID, ITEM_PATTERNS))
            DGPopUpSelectItem(m_DialogID, ITEM_PATTERNS, pos);
    }
    SetEnableItem();
    if (GetWork() != nullptr)
        SetTreeItem();
    return true;
}

void CDlgEnvironmentTabTree::SetEnableItem()
{
    const short dialId = m_DialogID;
    const int count = m_pQuadratureParamArray->GetSize();
    for (short item : {ITEM_NEW, ITEM_IMPORT, ITEM_PATTERNS, ITEM_TREE})
        DGEnableItem(dialId, item);
    // Copy and export need at least one pattern, and delete requires that one pattern always
    // remains.
    CDGDlgCore::EnableItem(dialId, ITEM_COPY, count > 0);
    CDGDlgCore::EnableItem(dialId, ITEM_EXPORT, count > 0);
    CDGDlgCore::EnableItem(dialId, ITEM_DELETE, count >= 2);
    const std::int32_t single = SingleSelection();
    const CAreaTree* node = NodeOf(single);
    // Folders have positive codes and elements negative ones, as DoItemInsert gives them, so only
    // a folder can receive new items.
    const bool folder = node != nullptr && node->m_AreaCode > 0;
    const bool top = single != DG_TVI_NONE && IsTopFolder(single);
    CDGDlgCore::EnableItem(dialId, ITEM_ITEM_INSERT, folder);
    // The top folder can have items added to it but cannot be copied or deleted.
    CDGDlgCore::EnableItem(dialId, ITEM_ITEM_COPY, folder && !top);
    CDGDlgCore::EnableItem(dialId, ITEM_ITEM_DELETE, single != DG_TVI_NONE && !top);
    // Editing works on any number of selected items: a single item gets the full dialog, and
    // several get only the rounding rules.
    CDGDlgCore::EnableItem(dialId, ITEM_ITEM_EDIT, !GetSelTree().empty());
}

void CDlgEnvironmentTabTree::DoMsgInit()
{
    SetTreeList();
    UpdateData(false);
    SetEnableItem();
    DGEnableMessage(m_DialogID, 0, DG_MSG_DRAGDROP, false);
}

void CDlgEnvironmentTabTree::DoMsgChange(short item, long long)
{
    // Any other change, such as a new tree selection, only refreshes which buttons are enabled.
    if (item == ITEM_PATTERNS && GetWork() != nullptr)
        SetTreeItem();
    SetEnableItem();
}

void CDlgEnvironmentTabTree::DoMsgClick(short item, long long)
{
    switch (item) {
    case ITEM_NEW: DoTreeAdd(); break;
    case ITEM_COPY: DoTreeCopy(); break;
    case ITEM_DELETE: DoTreeDelete(); break;
    case ITEM_EXPORT: DoSave(); break;
    case ITEM_IMPORT: DoLoad(); break;
    case ITEM_ITEM_INSERT: DoItemInsert(); break;
    case ITEM_ITEM_COPY: DoItemCopy(); break;
    case ITEM_ITEM_DELETE: {
        const std::int32_t single = SingleSelection();
        CQuadratureParam* work = GetWork();
        CAreaTree* node = NodeOf(single);
        // With several items selected, SingleSelection returns none, so no object is found,
        // nothing is asked and nothing is deleted.
        CAreaObject* object = work != nullptr && node != nullptr ? work->SearchAreaObject(node->m_AreaCode) : nullptr;
        if (object != nullptr && DlgAskYes(object->m_NameArray.m_CommonName + Utf8("　を削除します。\nよろしいですか？")))
            DoItemDelete();
        break;
    }
    case ITEM_ITEM_EDIT: DoItemEdit(); break;
    default: break;
    }
    // Every action may change the selection or the number of patterns, so the enable states are
    // recomputed afterwards.
    SetEnableItem();
}

void CDlgEnvironmentTabTree::DoMsgTrack(short, long long) {}

void CDlgEnvironmentTabTree::DoMsgClose() {}

void CDlgEnvironmentTabTree::DoMsgResize(DG::ResizeEventArg* arg)
{
    // Only the tree view grows with the dialog, and only while a resize is in progress.
    if (arg == nullptr || arg->subMessage != DG::Resizing)
        return;
    DGBeginMoveGrowItems(m_DialogID);
    DGGrowItem(m_DialogID, ITEM_TREE, arg->hGrow, arg->vGrow);
    DGEndMoveGrowItems(m_DialogID);
}

// --- patterns -------------------------------------------------------------------

void CDlgEnvironmentTabTree::DoTreeAdd()
{
    // The names of the existing patterns are passed to the name dialog.
    CDlgEditName dlg;
    for (int i = 0; i < m_pQuadratureParamArray->GetSize(); ++i)
        dlg.m_NameArray.push_back(PatternName((*m_pQuadratureParamArray)[i]));
    if (dlg.DoModal() != DG_OK)
        return;
    CQuadratureParam pattern;
    // The root folder names the pattern; the top folder under it holds the
    // items.
    const int root = ++pattern.m_AreaObjectCode;
    pattern.m_Area4ObjectArray.push_back(CArea4Object::MakeNew(&pattern, CAreaNameArray(dlg.m_Name), root));
    pattern.m_AreaTree2.Insert2(0, root, kNewRule, kNewRule);
    const int top = ++pattern.m_AreaObjectCode;
    pattern.m_Area4ObjectArray.push_back(CArea4Object::MakeNew(&pattern, CAreaNameArray(dlg.m_Name), top));
    pattern.m_AreaTree2.Insert2(root, top, kNewRule, kNewRule);
    m_pQuadratureParamArray->Add(pattern);
    SetTreeList();
    // The new pattern is last in the array and has a root folder, so it is the last pop-up entry.
    DGPopUpSelectItem(m_DialogID, ITEM_PATTERNS, DGPopUpGetItemCount(m_DialogID, ITEM_PATTERNS));
    SetTreeItem();
    UpdateData(false);
}

void CDlgEnvironmentTabTree::DoTreeCopy()
{
    CQuadratureParam* work = GetWork();
    if (work == nullptr || work->m_AreaTree2.m_Child.empty())
        return;
    CDlgEditName dlg;
    dlg.m_Name = PatternName(*work);
    for (int i = 0; i < m_pQuadratureParamArray->GetSize(); ++i)
        dlg.m_NameArray.push_back(PatternName((*m_pQuadratureParamArray)[i]));
    if (dlg.DoModal() != DG_OK)
        return;
    // The copy goes through a pattern file: it holds what such a file holds.
    const GS::UniString path(CQuadratureParam::GetAppDataPath() + "temptree", CC_UTF8);
    work->m_AreaTree2.m_Child.front().Save3(work, path);
    CQuadratureParam copy;
    // If Load3 returns -1, no pattern is added.
    if (copy.m_AreaTree2.Load3(&copy, path) == -1)
        return;
    // Only the root folder takes the new name; the top folder keeps its copied name.
    if (CAreaObject* folder = RootFolderObject(copy))
        folder->m_NameArray.m_CommonName = dlg.m_Name;
    m_pQuadratureParamArray->Add(copy);
    SetTreeList();
    DGPopUpSelectItem(m_DialogID, ITEM_PATTERNS, DGPopUpGetItemCount(m_DialogID, ITEM_PATTERNS));
    SetTreeItem();
    UpdateData(false);
}

void CDlgEnvironmentTabTree::DoTreeDelete()
{
    // The last remaining pattern cannot be deleted, matching the delete button's enable state.
    if (m_pQuadratureParamArray->GetSize() < 2)
        return;
    if (!DlgAskYes(Utf8("現在選択されている計算パターンを削除します。\nよろしいですか？")))
        return;
    const short pos = DGPopUpGetSelected(m_DialogID, ITEM_PATTERNS);
    const long long index = CDGDlgCore::PopUpSelectedUserData(m_DialogID, ITEM_PATTERNS);
    // The position and index are read only after the user confirms.
    if (pos < 1 || index < 0 || index >= m_pQuadratureParamArray->GetSize())
        return;
    m_pQuadratureParamArray->Erase(static_cast<int>(index));
    SetTreeList();
    // The selection stays at the same position, which now shows the next pattern. If the last
    // entry was deleted, the position 1 chosen by SetTreeList stands.
    if (pos <= DGPopUpGetItemCount(m_DialogID, ITEM_PATTERNS))
        DGPopUpSelectItem(m_DialogID, ITEM_PATTERNS, pos);
    UpdateData(false);
}

void CDlgEnvironmentTabTree::DoSave()
{
    CQuadratureParam* work = GetWork();
    if (work == nullptr || work->m_AreaTree2.m_Child.empty())
        return;
    // The suggested file name is the pattern's name.
    GS::UniString path = PatternName(*work);
    if (!DoBrowse(false, path))
        return;
    // A file that cannot be written is said, as the settings export does.
    if (!work->m_AreaTree2.m_Child.front().Save3(work, path))
        GSWriteReport(path + Utf8("が保存できません"));
}

void CDlgEnvironmentTabTree::DoLoad()
{
    GS::UniString path;
    if (!DoBrowse(true, path))
        return;
    CQuadratureParam pattern;
    // A file that cannot be opened or read whole is said and adds nothing
    // (the reader's stand-in pattern is no pattern of the file).
    if (pattern.m_AreaTree2.Load3(&pattern, path) != 1) {
        GSWriteReport(path + Utf8("が読み込めません"));
        return;
    }
    pattern.m_AreaTree2.Dump(&pattern, 0);
    for (int i = 0; i < m_pQuadratureParamArray->GetSize(); ++i) {
        CQuadratureParam& stored = (*m_pQuadratureParamArray)[i];
        stored.m_AreaTree2.Dump(&stored, 0);
    }
    if (CAreaObject* folder = RootFolderObject(pattern)) {
        // The imported name is taken whole; a stored "A (2)" does not make
        // an import of "A (2)" its twin.
        std::vector<GS::UniString> names;
        // Only patterns with a root folder contribute names, because only those have one.
        for (int i = 0; i < m_pQuadratureParamArray->GetSize(); ++i) {
            CQuadratureParam& stored = (*m_pQuadratureParamArray)[i];
            if (!stored.m_AreaTree2.m_Child.empty())
                names.push_back(PatternName(stored));
        }
        folder->m_NameArray.m_CommonName = NumberedPatternName(folder->m_NameArray.m_CommonName, names, false);
    }
    // The new pattern is not selected. SetTreeList leaves position 1 selected, and the list then
    // matches, so UpdateData keeps that selection.
    m_pQuadratureParamArray->Add(pattern);
    SetTreeList();
    UpdateData(false);
}

bool CDlgEnvironmentTabTree::DoBrowse(bool open, GS::UniString& path)
{
    static const CDlgFileKind kind{"ソルカ 計算パターン ｲﾝﾎﾟｰﾄ", "ソルカ 計算パターン ｴｸｽﾎﾟｰﾄ", "datTree",
                                   "ソルカ 計算パターン ﾌｧｲﾙ (*.dattree)"};
    return DlgBrowseFile(open, path, kind);
}

// --- tree items -----------------------------------------------------------------

void CDlgEnvironmentTabTree::DoItemInsert()
{
    CQuadratureParam* work = GetWork();
    CAreaTree* folder = NodeOf(SingleSelection());
    // Only a single selected folder can take new items.
    if (work == nullptr || folder == nullptr || folder->m_AreaCode <= 0)
        return;
    CDlgCreateTreeItem dlg(work);
    if (dlg.DoModal() != DG_OK)
        return;
    const int parent = folder->m_AreaCode;
    const int code = ++work->m_AreaObjectCode;
    const CAreaNameArray names(dlg.m_Name);
    // The kind is encoded in the sign of the node's code. For example, with the counter at 7, an
    // element becomes object 8 under node code -8, while a folder becomes object 8 under node code
    // 8.
    if (dlg.m_Kind == CDlgCreateTreeItem::KIND_ELEMENT) {
        work->m_Area2ObjectArray.push_back(CArea2Object::MakeNew(work, names, code));
        work->m_AreaTree2.Insert2(parent, -code, dlg.m_AllFloorRoundType, dlg.m_FloorRoundType);
    } else {
        work->m_Area4ObjectArray.push_back(CArea4Object::MakeNew(work, names, code));
        work->m_AreaTree2.Insert2(parent, code, dlg.m_AllFloorRoundType, dlg.m_FloorRoundType);
    }
    SetTreeItem();
}

void CDlgEnvironmentTabTree::DoItemCopy()
{
    CQuadratureParam* work = GetWork();
    CAreaTree* node = NodeOf(SingleSelection());
    // Only a folder can be copied, and the enable state also rules out the top folder.
    if (work == nullptr || node == nullptr || node->m_AreaCode <= 0)
        return;
    // The subtree is copied before Duplicate and MoveUnder run, because node points into the tree
    // that MoveUnder changes.
    CAreaTree copy = *node;
    copy.Duplicate(work);
    work->m_AreaTree2.MoveUnder(node->m_AreaCode, &copy);
    SetTreeItem();
}

void CDlgEnvironmentTabTree::DoItemDelete()
{
    CQuadratureParam* work = GetWork();
    if (work == nullptr)
        return;
    // Every selected node is marked first and removed afterwards, so removing one node cannot
    // invalidate the addresses of the others.
    for (std::int32_t tv : GetSelTree())
        if (CAreaTree* node = NodeOf(tv))
            work->m_AreaTree2.DeleteMask(node->m_AreaCode);
    // Every mark goes with its node: none may hide a node afterwards.
    while (work->m_AreaTree2.Delete()) {
    }
    SetTreeItem();
}

void CDlgEnvironmentTabTree::DoItemEdit()
{
    CQuadratureParam* work = GetWork();
    const std::vector<std::int32_t> selected = GetSelTree();
    if (work == nullptr || selected.empty())
        return;
    if (selected.size() == 1) {
        CAreaTree* node = NodeOf(selected.front());
        CAreaTree* parent = node != nullptr ? work->m_AreaTree2.GetParent(node) : nullptr;
        CAreaObject* parentObject = parent != nullptr ? work->SearchAreaObject(parent->m_AreaCode) : nullptr;
        CAreaObject* object = node != nullptr ? work->SearchAreaObject(node->m_AreaCode) : nullptr;
        // A node needs a parent object, so a top folder edits through the root folder above it.
        if (parentObject == nullptr || object == nullptr)
            return;
        // The top folder's parent is the root folder, which names the
        // pattern.
        const bool top = IsTopFolder(selected.front());
        CDlgEditArea4 dlg(work, true, top);
        dlg.m_Name = object->m_NameArray;
        dlg.m_PatternName = parentObject->m_NameArray.m_CommonName;
        dlg.m_AllFloorRoundType = node->m_RoundTypeAll;
        dlg.m_FloorRoundType = node->m_RoundTypeFloor;
        if (dlg.DoModal() != DG_OK)
            return;
        object->m_NameArray = dlg.m_Name;
        // Only the top folder can rename the pattern. The pop-up is then rebuilt to show the new
        // name, and the old position is selected again because SetTreeList resets to position 1.
        if (top) {
            parentObject->m_NameArray.m_CommonName = dlg.m_PatternName;
            const short pos = DGPopUpGetSelected(m_DialogID, ITEM_PATTERNS);
            SetTreeList();
            DGPopUpSelectItem(m_DialogID, ITEM_PATTERNS, pos);
        }
        node->m_RoundTypeAll = dlg.m_AllFloorRoundType;
        node->m_RoundTypeFloor = dlg.m_FloorRoundType;
        // The view is rebuilt so that the new names show.
        SetTreeItem();
        return;
    }
    // With several items selected, names are left alone. The dialog starts from the first node's
    // rules and changes only the rounding of each node.
    std::vector<CAreaTree*> nodes;
    for (std::int32_t tv : selected)
        if (CAreaTree* node = NodeOf(tv))
            nodes.push_back(node);
    if (nodes.empty())
        return;
    CDlgEditArea4 dlg(work, false, false);
    dlg.m_AllFloorRoundType = nodes.front()->m_RoundTypeAll;
    dlg.m_FloorRoundType = nodes.front()->m_RoundTypeFloor;
    if (dlg.DoModal() != DG_OK)
        return;
    // 未定義 keeps each node's type; a digit below 0 keeps its digit.
    auto apply = [](CRoundTypeItem& rule, const CRoundTypeItem& chosen) {
        if (chosen.m_RoundType != CRoundTypeTable::ROUNDTYPE_NONE)
            rule.m_RoundType = chosen.m_RoundType;
        if (chosen.m_Digit >= 0)
            rule.m_Digit = chosen.m_Digit;
    };
    for (CAreaTree* node : nodes) {
        apply(node->m_RoundTypeAll, dlg.m_AllFloorRoundType);
        apply(node->m_RoundTypeFloor, dlg.m_FloorRoundType);
    }
    SetTreeItem();
}

bool CDlgEnvironmentTabTree::CheckDelete(std::int32_t tvItem)
{
    // Walks up the ancestors of tvItem to the view's root. It returns true if any of them carries
    // a delete mask, which reveals a drop target inside the subtree being moved.
    for (std::int32_t tv = DGTreeViewGetItem(m_DialogID, ITEM_TREE, tvItem, DG_TVG_PARENT);
         tv != DG_TVI_NONE && tv != DG_TVI_ROOT; tv = DGTreeViewGetItem(m_DialogID, ITEM_TREE, tv, DG_TVG_PARENT)) {
        const CAreaTree* node = NodeOf(tv);
        if (node != nullptr && node->m_bDeleteMask)
            return true;
    }
    return false;
}

// --- drag and drop ----------------------------------------------------------------

short CDlgEnvironmentTabTree::DoMsgDragDrop(short item, DG::DragDropEventArg* arg)
{
    // Drag messages from any item other than the tree are ignored.
    if (item != ITEM_TREE || arg == nullptr)
        return 0;
    switch (arg->subMessage) {
    case DG::DG_DRAG_STARTING:
        DBPrintf("DG::DG_DRAG_STARTING\n");
        return 1;
    case DG::DG_DRAG_START:
        DBPrintf("DG::DG_DRAG_START\n");
        // The dragged data is supplied at the start of the drag rather than on demand.
        arg->delayedData = false;
        return 0;
    case DG::DG_DRAG_END: DBPrintf("DG::DG_DRAG_END\n"); return 0;
    case DG::DG_DRAG_SETDELAYEDDATA: DBPrintf("DG::DG_DRAG_SETDELAYEDDATA\n"); return 0;
    case DG::DG_DRAG_ENTER:
        DBPrintf("DG::DG_DRAG_ENTER\n");
        // Copy, move and link drops are all accepted on entry. DoDrop then decides what actually
        // happens.
        arg->effect = DG::DG_DRAG_ACCEPT_COPY | DG::DG_DRAG_ACCEPT_MOVE | DG::DG_DRAG_ACCEPT_LINK;
        return 0;
    case DG::DG_DRAG_OVER:
        DBPrintf("DG::DG_DRAG_OVER\n");
        arg->feedback = 0;
        return 0;
    case DG::DG_DRAG_LEAVE: DBPrintf("DG::DG_DRAG_LEAVE\n"); return 0;
    case DG::DG_DRAG_DROP:
        DBPrintf("DG::DG_DRAG_DROP\n");
        DoDrop(*arg);
        return 0;
    default: return 0;
    }
}

void CDlgEnvironmentTabTree::DoDrop(const DG::DragDropEventArg& arg)
{
    CQuadratureParam* work = GetWork();
    const std::vector<std::int32_t> selected = GetSelTree();
    if (work == nullptr || selected.empty())
        return;
    // Only the first selected item is moved, and dropping it onto itself does nothing.
    const std::int32_t movedItem = selected.front();
    const std::int32_t target = arg.targetRow;
    CAreaTree* moved = NodeOf(movedItem);
    CAreaTree* targetNode = NodeOf(target);
    DBPrintf("drop %d %s\n", static_cast<int>(target),
             DGTreeViewGetItemText(m_DialogID, ITEM_TREE, target).ToCStr(CC_UTF8).Get());
    if (moved == nullptr || targetNode == nullptr || target == movedItem)
        return;
    const CAreaTree* parent = NodeOf(DGTreeViewGetItem(m_DialogID, ITEM_TREE, target, DG_TVG_PARENT));
    // The target's parent must be a folder. A target at the view's root has no parent node, so
    // nothing can be dropped beside the top folder.
    if (parent == nullptr || parent->m_AreaCode <= 0) {
        GSWriteReport(Utf8("小計項目以外の項目に移動することはできません"));
        return;
    }
    // A copy is taken first, because moved points into the tree that the placement calls change.
    const CAreaTree copy = *moved;
    const int targetCode = targetNode->m_AreaCode;
    CAreaTree& root = work->m_AreaTree2;
    // The original is marked before checking. For example, dropping folder A onto its own child B
    // finds A masked among B's ancestors, so the drop is refused.
    root.DeleteMask(copy.m_AreaCode);
    // Dropping onto an element is also refused, since elements, with their negative codes, hold no
    // children.
    if (CheckDelete(target) || (arg.relativePos == DG::DG_DRAG_INSERT_ON && targetCode < 0)) {
        root.ClearDeleteMask();
        GSWriteReport(Utf8("この項目に移動することはできません"));
        return;
    }
    CAreaTree node = copy;
    bool placed = false;
    switch (arg.relativePos) {
    case DG::DG_DRAG_INSERT_ON: placed = root.MoveChild(targetCode, &node); break;
    case DG::DG_DRAG_INSERT_UNDER: placed = root.MoveUnder(targetCode, &node); break;
    case DG::DG_DRAG_INSERT_ABOVE: placed = root.MoveAbove(targetCode, &node); break;
    default: break;
    }
    // A copy that found no place must not cost the original.
    if (!placed) {
        root.ClearDeleteMask();
        SetTreeItem();
        return;
    }
    // The copy is now placed, so only the masked original is removed.
    root.Delete();
    SetTreeItem();
}
