/*
 * Exercises the pattern page of the settings dialog. This covers the pattern pop-up with its new,
 * copy, delete, import and export buttons, and the tree view whose items are inserted, copied,
 * deleted, edited and dragged. SetUp stores one pattern whose tree holds a folder with one
 * element, followed by a second element. Every test opens the page through OnTree, which runs the
 * page script, clicks OK and keeps the edited patterns for the checks. Items are found and listed
 * by the name before their rule label. The scripts for the name and item dialogs (resources 32506,
 * 32526 and 32532) are queued before the click that opens them.
 */
#include "EnvironmentFixture.hpp"

#include "addon/dialogs/DlgEnvironmentTabTree.hpp"

#include <filesystem>
#include <fstream>
#include <functional>

namespace {

using dialogtest::EnvironmentTest;
using dialogtest::MakePattern;
using dialogtest::NameOf;
using dialogtest::Uni;
using dialogtest::Utf8;
using Tab = CDlgEnvironmentTabTree;

// The tree view's items by the name at the start of their label.
std::int32_t FindItem(short dialId, const std::string& name, std::int32_t parent = DG_TVI_ROOT)
{
    // Depth-first search from parent's first child. An item matches when its label starts with the
    // name followed by two blanks and '[', so "E4" never matches a label starting "E45". It
    // returns 0 when nothing matches, and 0 also ends the sibling loop.
    for (std::int32_t tv = DGTreeViewGetItem(dialId, Tab::ITEM_TREE, parent, DG_TVG_FIRSTCHILD); tv != 0;
         tv = DGTreeViewGetItem(dialId, Tab::ITEM_TREE, tv, DG_TVG_NEXT)) {
        if (Utf8(DGTreeViewGetItemText(dialId, Tab::ITEM_TREE, tv)).rfind(name + "  [", 0) == 0)
            return tv;
        // A match inside a subtree is returned before the next sibling is tried.
        if (std::int32_t found = FindItem(dialId, name, tv))
            return found;
    }
    return 0;
}

// The labels of the view, depth first, indented by two blanks a level.
void Labels(short dialId, std::int32_t parent, int depth, std::vector<std::string>& out)
{
    for (std::int32_t tv = DGTreeViewGetItem(dialId, Tab::ITEM_TREE, parent, DG_TVG_FIRSTCHILD); tv != 0;
         tv = DGTreeViewGetItem(dialId, Tab::ITEM_TREE, tv, DG_TVG_NEXT)) {
        const std::string text = Utf8(DGTreeViewGetItemText(dialId, Tab::ITEM_TREE, tv));
        // Cuts the rule label at two blanks and '['; a label without it stays whole, since find
        // then gives npos and substr takes the rest.
        out.push_back(std::string(2 * depth, ' ') + text.substr(0, text.find("  [")));
        Labels(dialId, tv, depth + 1, out);
    }
}

class PatternTab : public EnvironmentTest {
protected:
    void SetUp() override
    {
        doc.m_EnvParam.m_AttributeCommonParamArray.Search(1, 1);
        // 建物: top folder 2 holds folder 3 (with element 4) and element 5.
        CQuadratureParam building = MakePattern("建物", {3, -5});
        const CRoundTypeItem rule(CRoundTypeTable::ROUNDTYPE_DOWN, 2);
        // Element 4's object is added by hand and then placed under folder 3 with round-down-to-2
        // rules for both floors and the whole.
        building.m_Area2ObjectArray.push_back(CArea2Object::MakeNew(&building, CAreaNameArray(Uni("E4")), 4));
        building.m_AreaTree2.Insert2(3, -4, rule, rule);
        // The code counter is set to the largest code in use, so the tests expect new items to
        // continue from 6.
        building.m_AreaObjectCode = 5;
        doc.m_EnvParam.m_QuadratureParamArray.Add(building);
    }

    // The patterns stored in the document, which Run copies into the dialog.
    CQuadratureParamArray& Stored() { return doc.m_EnvParam.m_QuadratureParamArray; }

    // The pattern page's script, then OK; the edited patterns in `patterns`.
    void OnTree(const std::function<void(host::DialogDriver& p)>& script)
    {
        auto dlg = OnPage(dialogtest::kPatterns, script);
        // Read from the dialog's working copy after OK, so the checks see every edit made on the
        // page.
        patterns = dlg->m_EnvParam.m_QuadratureParamArray;
    }

    // The whole tree view as indented labels, starting at the root.
    std::vector<std::string> View(host::DialogDriver& p)
    {
        std::vector<std::string> out;
        Labels(p.dialogId(), DG_TVI_ROOT, 0, out);
        return out;
    }

    // Looks up each name with FindItem and hands all of them to the tree as one selection; an
    // empty list selects nothing.
    void Select(host::DialogDriver& p, std::vector<std::string> names)
    {
        std::vector<std::int32_t> items;
        for (const std::string& n : names)
            items.push_back(FindItem(p.dialogId(), n));
        p.selectTreeItems(Tab::ITEM_TREE, items);
    }

    // Selects the moved item, then sends one drop event carrying the target row and the relative
    // position, and returns the tree's answer.
    short Drop(host::DialogDriver& p, const std::string& moved, const std::string& target, short where)
    {
        Select(p, {moved});
        DG::DragDropEventArg drop;
        drop.subMessage = DG::DG_DRAG_DROP;
        drop.sourceItem = Tab::ITEM_TREE;
        drop.targetRow = FindItem(p.dialogId(), target);
        drop.relativePos = where;
        return p.dragDrop(Tab::ITEM_TREE, drop);
    }

    // Queues the name dialog's answer; the emulator plays it on the dialog's next run, which the
    // following click triggers.
    void NameNext(const char* name)
    {
        dialogs().onDialog(32506, [name](host::DialogDriver& d) {
            d.setText(5, name);
            d.click(1);
        });
    }

    CQuadratureParamArray patterns;
};

TEST_F(PatternTab, ShowsTheSelectedPatternFromItsTopFolderWithTheRuleLabels)
{
    std::vector<std::string> view, entries;
    std::string label;
    short icon = 0;
    OnTree([&](host::DialogDriver& p) {
        view = View(p);
        entries = p.popUpTexts(Tab::ITEM_PATTERNS);
        // E5's full label, with its rule label included.
        label = Utf8(DGTreeViewGetItemText(p.dialogId(), Tab::ITEM_TREE, FindItem(p.dialogId(), "E5")));
        icon = DGTreeViewGetItemIcon(p.dialogId(), Tab::ITEM_TREE, FindItem(p.dialogId(), "F3"), DG_TVIT_NORMAL);
    });
    EXPECT_EQ(entries, std::vector<std::string>{"建物"});
    // Indentation shows nesting: F3 and E5 sit under the pattern's top folder, and E4 sits under
    // F3.
    EXPECT_EQ(view, (std::vector<std::string>{"建物", "  F3", "    E4", "  E5"}));
    EXPECT_EQ(label, "E5  [3捨2/3捨2]");
    EXPECT_EQ(icon, 32422);
}

TEST_F(PatternTab, ANewPatternHasTwoFoldersOfItsNameAndIsSelected)
{
    std::vector<std::string> view;
    short selected = 0;
    OnTree([&](host::DialogDriver& p) {
        // The name is queued before the click on new, because that click opens the name dialog at
        // once.
        NameNext("X");
        p.click(Tab::ITEM_NEW);
        view = View(p);
        selected = p.popUpSelected(Tab::ITEM_PATTERNS);
    });
    ASSERT_EQ(patterns.GetSize(), 2);
    CQuadratureParam& x = patterns[1];
    ASSERT_EQ(x.m_AreaTree2.m_Child.size(), 1u);
    const CAreaTree& root = x.m_AreaTree2.m_Child[0];
    ASSERT_EQ(root.m_Child.size(), 1u);
    EXPECT_EQ(NameOf(x, root.m_AreaCode), "X");
    EXPECT_EQ(NameOf(x, root.m_Child[0].m_AreaCode), "X");
    for (const CAreaTree* node : {&root, &root.m_Child[0]}) {
        EXPECT_TRUE(node->m_RoundTypeAll == CRoundTypeItem(CRoundTypeTable::ROUNDTYPE_DOWN, 2));
        EXPECT_TRUE(node->m_RoundTypeFloor == CRoundTypeItem(CRoundTypeTable::ROUNDTYPE_DOWN, 2));
        const CAreaObject* folder = x.SearchAreaObject(node->m_AreaCode);
        EXPECT_EQ(folder->m_ItemType1, CItemType1Table::ITEMTYPE_NOMARK);
        EXPECT_EQ(folder->m_ItemType2, CItemType2Table::ITEMTYPE_ROMAN);
    }
    // The view starts at the inner of the two folders, so the new pattern shows as a single line.
    EXPECT_EQ(view, std::vector<std::string>{"X"});
    // The new pattern is second in the pop-up and becomes the selection.
    EXPECT_EQ(selected, 2);
}

TEST_F(PatternTab, ACopyNeedsANewNameAndHoldsWhatThePatternFileHolds)
{
    std::string proposed;
    std::vector<std::string> view;
    OnTree([&](host::DialogDriver& p) {
        // The first OK keeps the proposed name, which is already taken, so the script sets another
        // name and clicks OK again.
        dialogs().onDialog(32506, [&](host::DialogDriver& d) {
            proposed = d.text(5);
            d.click(1);
            d.setText(5, "コピー");
            d.click(1);
        });
        p.click(Tab::ITEM_COPY);
        view = View(p);
    });
    EXPECT_EQ(proposed, "建物");
    // The refusal of the taken name is the only alert recorded.
    EXPECT_EQ(AlertTexts(), std::vector<std::string>{"この名前は既に使用されています。"});
    ASSERT_EQ(patterns.GetSize(), 2);
    EXPECT_EQ(NameOf(patterns[1], patterns[1].m_AreaTree2.m_Child[0].m_AreaCode), "コピー");
    EXPECT_EQ(view, (std::vector<std::string>{"建物", "  F3", "    E4", "  E5"}));
    // A temptree file remains in the app data folder after the copy.
    EXPECT_TRUE(std::filesystem::exists(CQuadratureParam::GetAppDataPath() + "temptree"));
}

TEST_F(PatternTab, DeletingAsksAndNeedsTwoPatterns)
{
    Stored().Add(MakePattern("二"));
    Stored().Add(MakePattern("三"));
    bool enabledWithOne = true;
    OnTree([&](host::DialogDriver& p) {
        // The third pattern is selected. The first confirmation is answered with 2 and the second
        // with 1, so only the second click deletes.
        p.selectPopUp(Tab::ITEM_PATTERNS, 3);
        dialogs().answerAlert(2);
        p.click(Tab::ITEM_DELETE);
        dialogs().answerAlert(1);
        p.click(Tab::ITEM_DELETE);
        EXPECT_EQ(p.popUpTexts(Tab::ITEM_PATTERNS), (std::vector<std::string>{"建物", "二"}));
        EXPECT_EQ(p.popUpSelected(Tab::ITEM_PATTERNS), 1) << "the last went: the first is selected";
        p.selectPopUp(Tab::ITEM_PATTERNS, 1);
        dialogs().answerAlert(1);
        // Deleting the first of two leaves one pattern, and with one left the delete button is
        // disabled.
        p.click(Tab::ITEM_DELETE);
        EXPECT_EQ(p.popUpTexts(Tab::ITEM_PATTERNS), std::vector<std::string>{"二"});
        EXPECT_EQ(View(p), std::vector<std::string>{"二"});
        enabledWithOne = p.enabled(Tab::ITEM_DELETE);
    });
    EXPECT_FALSE(enabledWithOne);
    // The first alert recorded is the confirmation text.
    EXPECT_EQ(AlertTexts().front(), "現在選択されている計算パターンを削除します。\nよろしいですか？");
    EXPECT_EQ(patterns.GetSize(), 1);
}

TEST_F(PatternTab, ImportNumbersANameAlreadyStoredAndSelectsTheFirstPattern)
{
    struct Case {
        std::vector<const char*> stored;
        const char* expected;
    };
    // The imported file holds pattern A, and the stored names decide the number. With only A (2)
    // stored the import still becomes A (3), not A; with A and A (3) stored it becomes A (4).
    const Case cases[] = {
        {{}, "A"},
        {{"A", "A (2)"}, "A (3)"},
        {{"A (2)"}, "A (3)"},
        {{"A", "A (3)"}, "A (4)"},
    };
    std::filesystem::create_directories(h->rootFolder());
    const std::string file = (h->rootFolder() / "a.dattree").string();
    // One pattern file, written once from its top folder with Save3, is imported in every case.
    CQuadratureParam a = MakePattern("A", {-3});
    ASSERT_TRUE(a.m_AreaTree2.m_Child[0].Save3(&a, Uni(file.c_str())));
    for (const Case& c : cases) {
        // Each case rebuilds the stored list from 建物 plus the case's names.
        doc.m_EnvParam.m_QuadratureParamArray.Clear();
        Stored().Add(MakePattern("建物"));
        for (const char* name : c.stored)
            Stored().Add(MakePattern(name));
        short selected = 0;
        OnTree([&](host::DialogDriver& p) {
            // Selects the second entry when there is one, so the final check that the first is
            // selected shows that the import moved the selection.
            p.selectPopUp(Tab::ITEM_PATTERNS, 2 <= p.popUpTexts(Tab::ITEM_PATTERNS).size() ? 2 : 1);
            dialogs().chooseFile(file);
            p.click(Tab::ITEM_IMPORT);
            selected = p.popUpSelected(Tab::ITEM_PATTERNS);
        });
        // The imported pattern is appended last.
        CQuadratureParam& imported = patterns[patterns.GetSize() - 1];
        EXPECT_EQ(NameOf(imported, imported.m_AreaTree2.m_Child[0].m_AreaCode), c.expected);
        EXPECT_EQ(selected, 1);
    }
    const host::FileDialogRecord& browse = dialogs().fileDialogs().back();
    EXPECT_EQ(browse.filters.at(0).first, "ソルカ 計算パターン ﾌｧｲﾙ (*.dattree)");
}

TEST_F(PatternTab, AnImportThatCannotBeReadIsSaidAndAddsNothing)
{
    std::filesystem::create_directories(h->rootFolder());
    const std::string damaged = (h->rootFolder() / "damaged.dattree").string();
    // A one-line file whose fields do not read as a pattern.
    std::ofstream(damaged) << "A\t1\tx\n";
    const std::string missing = (h->rootFolder() / "missing.dattree").string();
    // A missing file and a damaged one end the same way: one alert naming the file, and no pattern
    // added.
    for (const std::string& file : {missing, damaged}) {
        SCOPED_TRACE(file);
        const int before = Stored().GetSize();
        const std::size_t alerts = AlertTexts().size();
        OnTree([&](host::DialogDriver& p) {
            dialogs().chooseFile(file);
            p.click(Tab::ITEM_IMPORT);
        });
        ASSERT_EQ(AlertTexts().size(), alerts + 1);
        EXPECT_EQ(AlertTexts().back(), file + "が読み込めません");
        EXPECT_EQ(patterns.GetSize(), before);
    }
}

TEST_F(PatternTab, ExportWritesThePatternUnderTheChosenName)
{
    std::filesystem::create_directories(h->rootFolder());
    const std::string file = (h->rootFolder() / "out.dattree").string();
    OnTree([&](host::DialogDriver& p) {
        dialogs().chooseFile(file);
        p.click(Tab::ITEM_EXPORT);
    });
    // The save dialog offers a preselected name that contains the pattern's name.
    EXPECT_EQ(dialogs().fileDialogs().back().preselected.find("建物") != std::string::npos, true);
    CQuadratureParam back;
    // The test treats -1 from Load3 as a failed read.
    ASSERT_NE(back.m_AreaTree2.Load3(&back, Uni(file.c_str())), -1);
    EXPECT_EQ(NameOf(back, back.m_AreaTree2.m_Child[0].m_AreaCode), "建物");
}

TEST_F(PatternTab, AnExportThatCannotBeWrittenIsSaid)
{
    // The folder named missing is never created, so writing into it fails.
    const std::string file = (h->rootFolder() / "missing" / "out.dattree").string();
    OnTree([&](host::DialogDriver& p) {
        dialogs().chooseFile(file);
        p.click(Tab::ITEM_EXPORT);
    });
    EXPECT_EQ(AlertTexts(), std::vector<std::string>{file + "が保存できません"});
}

TEST_F(PatternTab, AnImportedSettingsFileBringsItsPatternsIntoThePopUp)
{
    CEnvParam file;
    file.m_AttributeCommonParamArray.Search(1, 1);
    file.m_QuadratureParamArray.Add(MakePattern("甲", {-3}));
    file.m_QuadratureParamArray.Add(MakePattern("乙"));
    const std::string path = (h->rootFolder() / "patterns.dat").string();
    std::filesystem::create_directories(h->rootFolder());
    ASSERT_TRUE(file.SaveData(Uni(path.c_str())));
    std::vector<std::string> entries, view;
    // Button 3 on the main dialog imports the settings file; the pattern page then lists the
    // file's patterns in stored order.
    Run([&](host::DialogDriver& d) {
        dialogs().chooseFile(path);
        d.click(3);
        host::DialogDriver p = d.page(7, dialogtest::kPatterns);
        entries = p.popUpTexts(Tab::ITEM_PATTERNS);
        view = View(p);
        d.click(1);
    });
    EXPECT_EQ(entries, (std::vector<std::string>{"甲", "乙"}));
    // Only the first pattern's tree shows, since the first entry is selected after the import.
    EXPECT_EQ(view, (std::vector<std::string>{"甲", "  E3"}));
}

TEST_F(PatternTab, TheItemButtonsFollowTheSelection)
{
    struct Case {
        std::vector<std::string> selected;
        bool insert, copy, remove, edit;
    };
    // A folder allows every item button. The top folder cannot be copied or deleted, and an
    // element takes no insert or copy. Several items allow only edit, and an empty selection
    // disables all four.
    const Case cases[] = {
        {{"建物"}, true, false, false, true},
        {{"F3"}, true, true, true, true},
        {{"E5"}, false, false, true, true},
        {{"F3", "E5"}, false, false, false, true},
        {{}, false, false, false, false},
    };
    // A single dialog run checks all the cases in turn.
    OnTree([&](host::DialogDriver& p) {
        for (const Case& c : cases) {
            Select(p, c.selected);
            EXPECT_EQ(p.enabled(Tab::ITEM_ITEM_INSERT), c.insert) << c.selected.size();
            EXPECT_EQ(p.enabled(Tab::ITEM_ITEM_COPY), c.copy);
            EXPECT_EQ(p.enabled(Tab::ITEM_ITEM_DELETE), c.remove);
            EXPECT_EQ(p.enabled(Tab::ITEM_ITEM_EDIT), c.edit);
        }
    });
}

TEST_F(PatternTab, DeletingAFolderTakesItsSubtreeButKeepsItsObjects)
{
    std::vector<std::string> view;
    OnTree([&](host::DialogDriver& p) {
        Select(p, {"F3"});
        dialogs().answerAlert(1);
        p.click(Tab::ITEM_ITEM_DELETE);
        view = View(p);
    });
    // The confirmation text names the item being deleted.
    EXPECT_EQ(AlertTexts(), std::vector<std::string>{"F3　を削除します。\nよろしいですか？"});
    EXPECT_EQ(view, (std::vector<std::string>{"建物", "  E5"}));
    // The objects of F3 and E4 stay in the pattern although their nodes are gone, and the code
    // counter stays at 5.
    EXPECT_NE(patterns[0].SearchAreaObject(3), nullptr);
    EXPECT_NE(patterns[0].SearchAreaObject(-4), nullptr);
    EXPECT_EQ(patterns[0].m_AreaObjectCode, 5);
}

TEST_F(PatternTab, CopyingAFolderPutsACopyWithNewCodesRightAfterIt)
{
    std::vector<std::string> view;
    OnTree([&](host::DialogDriver& p) {
        Select(p, {"F3"});
        p.click(Tab::ITEM_ITEM_COPY);
        view = View(p);
    });
    // The copy, with its child, lands right after F3. Its new codes continue from the counter:
    // folder 6 and element -7.
    EXPECT_EQ(view, (std::vector<std::string>{"建物", "  F3", "    E4", "  F3", "    E4", "  E5"}));
    const CAreaTree& top = patterns[0].m_AreaTree2.m_Child[0].m_Child[0];
    ASSERT_EQ(top.m_Child.size(), 3u);
    EXPECT_EQ(top.m_Child[1].m_AreaCode, 6);
    EXPECT_EQ(top.m_Child[1].m_Child.at(0).m_AreaCode, -7);
}

TEST_F(PatternTab, DropsMoveNodesAndRefuseWhatCannotHold)
{
    struct Case {
        const char* moved;
        const char* target;
        short where;
        std::vector<std::string> view;
        const char* alert;
    };
    const std::vector<std::string> unchanged{"建物", "  F3", "    E4", "  E5"};
    // Above or under a sibling places the node beside it, and on a folder nests it as the last
    // child. Dropping a node where it already is changes nothing. A folder cannot go into its own
    // subtree or onto an element, and nothing may go onto or under the top folder.
    const Case cases[] = {
        {"E5", "E4", DG::DG_DRAG_INSERT_ABOVE, {"建物", "  F3", "    E5", "    E4"}, nullptr},
        {"E5", "F3", DG::DG_DRAG_INSERT_ON, {"建物", "  F3", "    E4", "    E5"}, nullptr},
        {"E4", "E5", DG::DG_DRAG_INSERT_UNDER, {"建物", "  F3", "  E5", "  E4"}, nullptr},
        {"E4", "F3", DG::DG_DRAG_INSERT_ON, {"建物", "  F3", "    E4", "  E5"}, nullptr},
        {"E5", "E5", DG::DG_DRAG_INSERT_ON, unchanged, nullptr},
        {"F3", "E4", DG::DG_DRAG_INSERT_ABOVE, unchanged, "この項目に移動することはできません"},
        {"F3", "E5", DG::DG_DRAG_INSERT_ON, unchanged, "この項目に移動することはできません"},
        {"E5", "建物", DG::DG_DRAG_INSERT_ON, unchanged, "小計項目以外の項目に移動することはできません"},
        {"E4", "建物", DG::DG_DRAG_INSERT_UNDER, unchanged, "小計項目以外の項目に移動することはできません"},
    };
    for (const Case& c : cases) {
        // Alerts are cleared for each case, so the comparison sees only that case's alert.
        dialogs().clearAlerts();
        std::vector<std::string> view;
        short answer = -1;
        OnTree([&](host::DialogDriver& p) {
            answer = Drop(p, c.moved, c.target, c.where);
            view = View(p);
        });
        const std::string what = std::string(c.moved) + " -> " + c.target;
        // Every drop answers 0, whether it is refused or not.
        EXPECT_EQ(answer, 0) << what;
        EXPECT_EQ(view, c.view) << what;
        EXPECT_EQ(AlertTexts(), c.alert ? std::vector<std::string>{c.alert} : std::vector<std::string>{}) << what;
        // Recursive check that no node in the tree keeps m_bDeleteMask set after the drop.
        const std::function<bool(const CAreaTree&)> unmarked = [&](const CAreaTree& n) {
            for (const CAreaTree& child : n.m_Child)
                if (child.m_bDeleteMask || !unmarked(child))
                    return false;
            return true;
        };
        EXPECT_TRUE(unmarked(patterns[0].m_AreaTree2)) << what;
    }
}

TEST_F(PatternTab, TheDragProtocolAnswers)
{
    OnTree([&](host::DialogDriver& p) {
        DG::DragDropEventArg e;
        e.subMessage = DG::DG_DRAG_STARTING;
        // The expected answers: 1 to starting, no delayed data on start, effect 7 on enter, and 0
        // to over with the feedback reset from 5 to 0.
        EXPECT_EQ(p.dragDrop(Tab::ITEM_TREE, e), 1);
        e.subMessage = DG::DG_DRAG_START;
        p.dragDrop(Tab::ITEM_TREE, e);
        EXPECT_FALSE(e.delayedData);
        e.subMessage = DG::DG_DRAG_ENTER;
        p.dragDrop(Tab::ITEM_TREE, e);
        EXPECT_EQ(e.effect, 7);
        e.feedback = 5;
        e.subMessage = DG::DG_DRAG_OVER;
        EXPECT_EQ(p.dragDrop(Tab::ITEM_TREE, e), 0);
        EXPECT_EQ(e.feedback, 0);
    });
}

TEST_F(PatternTab, InsertedItemsTakeTheNextCodeAndTheDialogsRules)
{
    std::vector<std::string> view;
    OnTree([&](host::DialogDriver& p) {
        // Kind 5 makes an element and kind 6 a folder. Both are inserted under the selected F3,
        // after E4.
        for (short kind : {5, 6}) {
            Select(p, {"F3"});
            dialogs().onDialog(32526, [kind](host::DialogDriver& d) {
                d.check(kind, true);
                d.setText(8, kind == 5 ? "新要素" : "新小計");
                d.selectPopUp(11, 2);  // 四捨五入
                d.selectPopUp(12, 4);  // 3
                d.selectPopUp(14, 4);  // 切り上げ
                d.selectPopUp(15, 1);  // 0
                d.click(1);
            });
            p.click(Tab::ITEM_ITEM_INSERT);
        }
        view = View(p);
    });
    EXPECT_EQ(view, (std::vector<std::string>{"建物", "  F3", "    E4", "    新要素", "    新小計", "  E5"}));
    CQuadratureParam& work = patterns[0];
    const CAreaTree& folder = work.m_AreaTree2.m_Child[0].m_Child[0].m_Child[0];
    ASSERT_EQ(folder.m_Child.size(), 3u);
    const CAreaTree& element = folder.m_Child[1];
    // One counter serves both kinds, with the sign marking the kind: the element takes -6 and the
    // folder after it takes 7.
    EXPECT_EQ(element.m_AreaCode, -6);
    EXPECT_TRUE(element.m_RoundTypeAll == CRoundTypeItem(CRoundTypeTable::ROUNDTYPE_HALFUP, 3));
    EXPECT_TRUE(element.m_RoundTypeFloor == CRoundTypeItem(CRoundTypeTable::ROUNDTYPE_UP, 0));
    const CAreaObject* e = work.SearchAreaObject(-6);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->m_ItemType1, CItemType1Table::ITEMTYPE_SQUARE);
    EXPECT_EQ(e->m_ItemType2, CItemType2Table::ITEMTYPE_DECIMAL);
    EXPECT_EQ(folder.m_Child[2].m_AreaCode, 7);
    EXPECT_EQ(work.SearchAreaObject(7)->m_ItemType1, CItemType1Table::ITEMTYPE_NOMARK);
}

TEST_F(PatternTab, AnInsertAfterADeletionGetsACodeAboveAllOfThem)
{
    // The deletion leaves the counter at 5, so the new folder still gets 6, which is above every
    // code used before.
    OnTree([&](host::DialogDriver& p) {
        Select(p, {"F3"});
        dialogs().answerAlert(1);
        p.click(Tab::ITEM_ITEM_DELETE);
        Select(p, {"建物"});
        dialogs().onDialog(32526, [](host::DialogDriver& d) {
            d.check(6, true);
            d.setText(8, "後");
            d.selectPopUp(11, 3);
            d.selectPopUp(14, 3);
            d.click(1);
        });
        p.click(Tab::ITEM_ITEM_INSERT);
    });
    const CAreaTree& top = patterns[0].m_AreaTree2.m_Child[0].m_Child[0];
    EXPECT_EQ(top.m_Child.back().m_AreaCode, 6);
}

TEST_F(PatternTab, EditingTheTopFolderAlsoRenamesThePattern)
{
    Stored().Add(MakePattern("二"));
    std::vector<std::string> entries;
    short selected = 0;
    bool patternNameEditable = false;
    OnTree([&](host::DialogDriver& p) {
        Select(p, {"建物"});
        // Only the top folder's edit dialog is expected to enable the pattern-name field 5; field
        // 7 renames the folder shown at the top of the view.
        dialogs().onDialog(32532, [&](host::DialogDriver& d) {
            patternNameEditable = d.enabled(5);
            d.setText(5, "本館");
            d.setText(7, "本館全体");
            d.selectPopUp(10, 1);  // 四捨五入: a set type offers the three types
            d.click(1);
        });
        p.click(Tab::ITEM_ITEM_EDIT);
        entries = p.popUpTexts(Tab::ITEM_PATTERNS);
        selected = p.popUpSelected(Tab::ITEM_PATTERNS);
    });
    EXPECT_TRUE(patternNameEditable);
    // The pop-up shows the new name and keeps it selected.
    EXPECT_EQ(entries, (std::vector<std::string>{"本館", "二"}));
    EXPECT_EQ(selected, 1);
    const CAreaTree& root = patterns[0].m_AreaTree2.m_Child[0];
    EXPECT_EQ(NameOf(patterns[0], root.m_AreaCode), "本館");
    EXPECT_EQ(NameOf(patterns[0], root.m_Child[0].m_AreaCode), "本館全体");
    // Popup 10 sets the rule type for the whole, stored in m_RoundTypeAll.
    EXPECT_EQ(root.m_Child[0].m_RoundTypeAll.m_RoundType, CRoundTypeTable::ROUNDTYPE_HALFUP);
}

TEST_F(PatternTab, EditingSeveralItemsChangesOnlyWhatTheDialogReturns)
{
    CQuadratureParam& building = Stored()[0];
    CAreaTree* f3 = building.m_AreaTree2.Search(3);
    CAreaTree* e5 = building.m_AreaTree2.Search(-5);
    // F3 and E5 start with different rule types and digits, so the check can tell a shared value
    // from a kept one.
    f3->m_RoundTypeAll = CRoundTypeItem(CRoundTypeTable::ROUNDTYPE_NONE, 1);
    e5->m_RoundTypeAll = CRoundTypeItem(CRoundTypeTable::ROUNDTYPE_UP, 5);
    OnTree([&](host::DialogDriver& p) {
        Select(p, {"F3", "E5"});
        dialogs().onDialog(32532, [&](host::DialogDriver& d) {
            d.selectPopUp(11, 5);  // all-floor digit 4
            d.click(1);
        });
        p.click(Tab::ITEM_ITEM_EDIT);
    });
    CQuadratureParam& work = patterns[0];
    // Both take the chosen digit 4, each keeps its own type, and E5 keeps its name.
    EXPECT_TRUE(work.m_AreaTree2.Search(3)->m_RoundTypeAll == CRoundTypeItem(CRoundTypeTable::ROUNDTYPE_NONE, 4));
    EXPECT_TRUE(work.m_AreaTree2.Search(-5)->m_RoundTypeAll == CRoundTypeItem(CRoundTypeTable::ROUNDTYPE_UP, 4))
        << "未定義 keeps each node's type";
    EXPECT_EQ(NameOf(work, -5), "E5");
}

} // namespace
