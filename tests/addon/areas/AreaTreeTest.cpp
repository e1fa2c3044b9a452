/*
 * Tests CAreaTree as a calculation tree. The tests cover post-order flattening, search, delete
 * masks and the copy-mask-move-delete protocol, item numbering, all-story totals with progress
 * reporting, label texts, pattern copies, comparisons, and filling a dialog tree view through the
 * host emulator. TreeDoc extends PatternDoc with element A and folder B under the top folder, and
 * element C inside B. Nodes are found by code: the root has 0, folders their positive code and
 * elements the negated code. The progress mocks require SetRange once and then one StepIt per
 * story.
 */
#include "AreaTestSupport.hpp"

#include <functional>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "addon/areas/AreaTree.hpp"
#include "library/core/QelProgressCore.hpp"

namespace {

using areatest::PatternDoc;
using areatest::Utf8;

// Packs each row as code × 10 + level, so element A (code 3) at level 1 becomes -29.
std::vector<int> Codes(const CAreaTreeIndentArray& rows)
{
    std::vector<int> codes;
    for (const CAreaTreeIndent& row : rows)
        codes.push_back(row.m_Tree.m_AreaCode * 10 + row.m_Level);
    return codes;
}

// Top folder T (2) with element A and folder B, B holding element C.
struct TreeDoc : PatternDoc {
    // The codes come from PatternDoc's counter: A is 3, B is 4 and C is 5.
    TreeDoc()
    {
        a = AddItem(2, kTreeKindElement, u"A");
        b = AddItem(2, kTreeKindFolder, u"B");
        c = AddItem(b, kTreeKindElement, u"C");
    }
    int a, b, c;
};

TEST(CalculationTree, FlattensInPostOrder)
{
    TreeDoc d;
    // Flattening the pattern node gives one list, with levels counted from its top folder at 0.
    const auto lists = d.Node(1)->GetFlat();
    ASSERT_EQ(lists.size(), 1u);
    // (A,1) (C,2) (B,1) (T,0)
    EXPECT_EQ(Codes(lists[0]), (std::vector<int>{-d.a * 10 + 1, -d.c * 10 + 2, d.b * 10 + 1, 2 * 10 + 0}));
}

TEST(CalculationTree, SearchInsertAndMarks)
{
    TreeDoc d;
    // Code 0 finds the root itself.
    EXPECT_EQ(d.doc.m_AreaTree2.Search(0), &d.doc.m_AreaTree2);
    EXPECT_EQ(d.doc.m_AreaTree2.GetParent(d.Node(-d.c)), d.Node(d.b));
    // Masking B also hides everything below it: C can no longer be found, nothing can be inserted
    // under B, and C cannot be masked again.
    ASSERT_TRUE(d.doc.m_AreaTree2.DeleteMask(d.b));
    EXPECT_EQ(d.doc.m_AreaTree2.Search(-d.c), nullptr);
    EXPECT_FALSE(d.doc.m_AreaTree2.Insert2(d.b, 50, CRoundTypeItem(), CRoundTypeItem()));
    EXPECT_FALSE(d.doc.m_AreaTree2.DeleteMask(-d.c));
    d.doc.m_AreaTree2.ClearDeleteMask();
    EXPECT_NE(d.doc.m_AreaTree2.Search(-d.c), nullptr);

    CAreaTree* node = d.Node(d.b);
    node->m_Operator = 2;
    // Clear resets the code and the children but leaves the operator as it was.
    node->Clear();
    EXPECT_EQ(node->m_AreaCode, 0);
    EXPECT_TRUE(node->m_Child.empty());
    EXPECT_EQ(node->m_Operator, 2);
}

TEST(CalculationTree, MoveProtocolLeavesOneNode)
{
    TreeDoc d;
    CAreaTree& root = d.doc.m_AreaTree2;
    // Move A into B.
    CAreaTree copy = *d.Node(-d.a);
    ASSERT_TRUE(root.DeleteMask(-d.a));
    ASSERT_TRUE(root.MoveChild(d.b, &copy));
    ASSERT_TRUE(root.Delete());
    root.ClearDeleteMask();
    int count = 0;
    const auto lists = root.GetFlat();
    for (const CAreaTreeIndent& row : lists[0])
        count += row.m_Tree.m_AreaCode == -d.a;
    EXPECT_EQ(count, 1);
    // MoveChild appends the moved node as the last child of the target.
    EXPECT_EQ(d.Node(d.b)->m_Child.back().m_AreaCode, -d.a);

    // A folder cannot be moved into itself: the target is not found.
    CAreaTree folder = *d.Node(d.b);
    ASSERT_TRUE(root.DeleteMask(d.b));
    // C lies inside the masked B, so neither move can find its target.
    EXPECT_FALSE(root.MoveChild(-d.c, &folder));
    EXPECT_FALSE(root.MoveAbove(-d.c, &folder));
    root.ClearDeleteMask();

    CAreaTree moved = *d.Node(-d.c);
    // After the earlier move T holds only B, so a node placed above B becomes T's first child.
    ASSERT_TRUE(root.MoveAbove(d.b, &moved));
    EXPECT_EQ(d.Node(2)->m_Child[0].m_AreaCode, -d.c);
    ASSERT_TRUE(root.Remove(-d.c));
    ASSERT_TRUE(root.MoveUnder(d.b, &moved));
    EXPECT_EQ(d.Node(2)->m_Child.back().m_AreaCode, -d.c);
}

TEST(CalculationTree, SetItemNoKeepsOldOrderAndNumbersPerGroup)
{
    TreeDoc d;
    const int e = d.AddItem(2, kTreeKindElement, u"E");
    // Flattened order: A, C, B, E, T. Sort indices 0, 0, 2, -1 for A, C, B, E.
    d.Element(d.a)->m_SortIndex = 0;
    d.Element(d.c)->m_SortIndex = 0;
    d.Folder(d.b)->m_SortIndex = 2;
    d.Element(e)->m_SortIndex = -1;
    d.Folder(2)->m_SortIndex = 9;
    d.Node(1)->SetItemNo(&d.doc);
    // These come out as A 0, B 1, T 2, C 3, E 4: E, which had -1, goes last, and C's duplicate 0
    // moves it after T.
    EXPECT_EQ(d.Element(d.a)->m_SortIndex, 0);
    EXPECT_EQ(d.Folder(d.b)->m_SortIndex, 1);
    EXPECT_EQ(d.Folder(2)->m_SortIndex, 2);
    EXPECT_EQ(d.Element(d.c)->m_SortIndex, 3);
    EXPECT_EQ(d.Element(e)->m_SortIndex, 4);
    // □ elements A, C, E and 無 folders B, T: numbered per group in that order.
    EXPECT_EQ(d.Element(d.a)->m_ItemNo, 0);
    EXPECT_EQ(d.Element(d.c)->m_ItemNo, 1);
    EXPECT_EQ(d.Element(e)->m_ItemNo, 2);
    EXPECT_EQ(d.Folder(d.b)->m_ItemNo, 0);
    EXPECT_EQ(d.Folder(2)->m_ItemNo, 1);

    // A stored index far beyond the count keeps its place at the end.
    d.Element(d.a)->m_SortIndex = 2000000000;
    d.Node(1)->SetItemNo(&d.doc);
    // A is placed last, and its index is renumbered to 4, the last position among five items.
    EXPECT_EQ(d.Element(d.a)->m_SortIndex, 4);
}

TEST(CalculationTree, AllFloorTotalSkipsStoriesOutsideThePattern)
{
    TreeDoc d;
    for (short floor : {0, 1}) {
        CArea2ObjectFloor* record = d.Element(d.a)->m_FloorArray.SearchFloor(floor);
        // A manual area on both stories makes the expected totals independent of any figures.
        record->m_Mode = CArea2ObjectFloor::MODE_MANUAL;
        record->m_ManualArea = 1005000;
    }
    CAreaTree* top = d.Node(2);
    // Each story's 1005000 counts as 1000000, so two stories give 2000000.
    EXPECT_EQ(top->GetAllFloorTotalArea(&d.doc), 2000000);
    d.doc.m_FloorParamArray[1].m_bCalc = false;
    // Turning off the calculation of story 1 drops it from the total.
    EXPECT_EQ(top->GetAllFloorTotalArea(&d.doc), 1000000);
    d.doc.m_FloorParamArray.m_bCalcByFloor = false;
    // With calculation not done per story, story 1's exclusion list naming pattern 1 drops it
    // instead.
    d.doc.m_FloorParamArray[1].m_NoCalcTree.Add(1);
    EXPECT_EQ(d.Node(-d.a)->GetAllFloorTotalArea(&d.doc), 1000000);
    d.doc.m_FloorParamArray[1].m_NoCalcTree.Erase(1);
    // Once the entry is erased, both stories count again, even though m_bCalc of story 1 is still
    // false.
    EXPECT_EQ(d.Node(-d.a)->GetAllFloorTotalArea(&d.doc), 2000000);
    // The root totals to 0.
    EXPECT_EQ(d.doc.m_AreaTree2.GetAllFloorTotalArea(&d.doc), 0);

    d.Node(-d.a)->m_Operator = 2;
    EXPECT_EQ(Utf8(d.Node(-d.a)->GetTextTotal(&d.doc)), "▲2.000000");
    // The subtracted node gets the ▲ prefix; 2.000000 times 0.3025 gives 0.605000 tsubo.
    EXPECT_EQ(Utf8(d.Node(-d.a)->GetTextTotalTubo(&d.doc)), "▲0.605000");
}

// Every virtual of the progress interface is mocked so a test can require or forbid each call.
class MockProgress : public CQelProgressCore {
public:
    MOCK_METHOD(void, IncrementPhase, (), (override));
    MOCK_METHOD(void, Close, (), (override));
    MOCK_METHOD(void, SetRange, (int, const char*), (override));
    MOCK_METHOD(void, StepIt, (), (override));
    MOCK_METHOD(void, SetPos, (int), (override));
    MOCK_METHOD(void, Cancel, (), (override));
    MOCK_METHOD(bool, CheckAbort, (), (override));
    MOCK_METHOD(int, GetPos, (), (override));
    MOCK_METHOD(int, GetRange, (), (override));
    MOCK_METHOD(void, SetPhase, (int, const char*), (override));
    MOCK_METHOD(void, SetText, (const char*), (override));
    MOCK_METHOD(int, OpenProgress, (const char*, bool), (override));
};

// One step per floor, counted or not, and a cancel request does not cut the
// total short.
TEST(CalculationTree, AllFloorTotalStepsOncePerFloor)
{
    using ::testing::StrEq;
    TreeDoc d;
    for (short floor : {0, 1}) {
        CArea2ObjectFloor* record = d.Element(d.a)->m_FloorArray.SearchFloor(floor);
        record->m_Mode = CArea2ObjectFloor::MODE_MANUAL;
        record->m_ManualArea = 1005000;
    }
    d.doc.m_FloorParamArray[1].m_bCalc = false;
    const int floors = static_cast<int>(d.doc.m_FloorParamArray.size());
    ASSERT_GE(floors, 2);

    struct Case {
        const char* name;
        int code;
        long long total;
    };
    const Case cases[] = {{"element", -d.a, 1000000}, {"top folder", 2, 1000000}, {"root", 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ::testing::NiceMock<MockProgress> progress;
        // CheckAbort always asks to stop, but the total must still cover every counted story.
        ON_CALL(progress, CheckAbort()).WillByDefault(::testing::Return(true));
        ::testing::InSequence order;
        EXPECT_CALL(progress, SetRange(floors, StrEq("")));
        // Story 1 is not counted, yet it still takes a step.
        EXPECT_CALL(progress, StepIt()).Times(floors);
        CAreaTree* node = c.code == 0 ? &d.doc.m_AreaTree2 : d.Node(c.code);
        EXPECT_EQ(node->GetAllFloorTotalArea(&d.doc, progress), c.total);
        // The overload without progress must return the same total.
        EXPECT_EQ(node->GetAllFloorTotalArea(&d.doc), c.total);
    }
}

// The texts that show the all-floor total pass the caller's progress on: one
// range over the floors and one step per floor; a label without the total
// leaves the progress untouched.
TEST(CalculationTree, TotalTextsStepTheCallersProgress)
{
    using ::testing::_;
    using ::testing::StrEq;
    TreeDoc d;
    d.Node(1)->SetItemNo(&d.doc);
    for (short floor : {0, 1}) {
        CArea2ObjectFloor* record = d.Element(d.a)->m_FloorArray.SearchFloor(floor);
        record->m_Mode = CArea2ObjectFloor::MODE_MANUAL;
        record->m_ManualArea = 1000000;
    }
    const int floors = static_cast<int>(d.doc.m_FloorParamArray.size());
    ASSERT_GE(floors, 2);
    CAreaTree* node = d.Node(-d.a);
    node->m_Operator = 2;

    struct Case {
        const char* name;
        bool floorArea;
        bool totalArea;
        std::function<GS::UniString(CQelProgressCore&)> withProgress;
        std::function<GS::UniString()> silent;
        int steps;
    };
    const Case cases[] = {
        {"total", true, true, [&](CQelProgressCore& p) { return node->GetTextTotal(&d.doc, p); },
         [&] { return node->GetTextTotal(&d.doc); }, floors},
        {"tsubo", true, true, [&](CQelProgressCore& p) { return node->GetTextTotalTubo(&d.doc, p); },
         [&] { return node->GetTextTotalTubo(&d.doc); }, floors},
        {"label on a story", true, true, [&](CQelProgressCore& p) { return node->GetText(&d.doc, 1, p); },
         [&] { return node->GetText(&d.doc, 1); }, floors},
        {"label without total", true, false, [&](CQelProgressCore& p) { return node->GetText(&d.doc, 1, p); },
         [&] { return node->GetText(&d.doc, 1); }, 0},
        {"label on the current story", true, true, [&](CQelProgressCore& p) { return node->GetText(&d.doc, p); },
         [&] { return node->GetText(&d.doc, 0); }, floors},
    };
    for (const Case& c : cases) {
        // StrictMock turns any call outside SetRange and StepIt into a failure, so the case with
        // no total must touch the progress object not at all.
        SCOPED_TRACE(c.name);
        d.doc.m_EnvParam.m_TreeShowItem.m_bFloorArea = c.floorArea;
        d.doc.m_EnvParam.m_TreeShowItem.m_bTotalArea = c.totalArea;
        ::testing::StrictMock<MockProgress> progress;
        {
            ::testing::InSequence order;
            if (c.steps > 0)
                EXPECT_CALL(progress, SetRange(floors, StrEq("")));
            EXPECT_CALL(progress, StepIt()).Times(c.steps);
        }
        const std::string text = Utf8(c.withProgress(progress));
        EXPECT_EQ(text, Utf8(c.silent()));
        // Every text starts with ▲, because A is subtracted.
        EXPECT_EQ(text.rfind("▲", 0), 0u);
    }
}

TEST(CalculationTree, LabelTexts)
{
    TreeDoc d;
    d.Node(1)->SetItemNo(&d.doc);
    CArea2ObjectFloor* record = d.Element(d.a)->m_FloorArray.SearchFloor(0);
    record->m_Mode = CArea2ObjectFloor::MODE_MANUAL;
    record->m_ManualArea = 1500000;
    CAreaTree* node = d.Node(-d.a);
    // Brackets hold the story area and then the total; A's item number 0 shows as □1.
    EXPECT_EQ(Utf8(node->GetText(&d.doc, 0)), "[1.500000/1.500000] □1");
    d.doc.m_EnvParam.m_bBlankAreaDecimals = true;
    // With blank decimals on, 1.500000 shrinks to 1.50.
    EXPECT_EQ(Utf8(node->GetText(&d.doc, 0)), "[1.50/1.50] □1");
    d.doc.m_EnvParam.m_TreeShowItem.m_bFloorArea = false;
    d.doc.m_EnvParam.m_TreeShowItem.m_bTotalArea = false;
    EXPECT_EQ(Utf8(node->GetText(&d.doc, 0)), "□1");
    d.doc.m_EnvParam.m_TreeShowItem.m_bFloorArea = true;
    node->m_Operator = 2;
    // With only the story area shown, the bracket holds a single value, prefixed by ▲ for
    // subtraction.
    EXPECT_EQ(Utf8(node->GetText(&d.doc, 0)), "▲[1.50] □1");
    EXPECT_EQ(Utf8(node->GetTextEnv(&d.doc)), "  [3捨2/3捨2]");
}

TEST(CalculationTree, InsertTreeCopiesOperatorsAndBreaksWithAUniqueName)
{
    TreeDoc d;
    d.Node(-d.a)->m_Operator = 2;
    d.Node(-d.a)->m_CrMark.m_bMark = true;
    CQuadratureParam& doc = d.doc;
    CAreaTree source = *d.Node(1);
    // Plan, then Plan (2), then Plan (3) — also beside a "Plan (3)" made by hand.
    ASSERT_TRUE(doc.m_AreaTree2.InsertTree(&doc, doc, source));
    ASSERT_EQ(doc.m_AreaTree2.m_Child.size(), 2u);
    CAreaObject* copy = doc.GetAreaObject(doc.m_AreaTree2.m_Child[1].m_AreaCode);
    EXPECT_EQ(Utf8(copy->m_NameArray.m_CommonName), "Plan (2)");
    copy->m_NameArray.m_CommonName = u"Plan (3)";
    ASSERT_TRUE(doc.m_AreaTree2.InsertTree(&doc, doc, source));
    CAreaObject* third = doc.GetAreaObject(doc.m_AreaTree2.m_Child[2].m_AreaCode);
    EXPECT_EQ(Utf8(third->m_NameArray.m_CommonName), "Plan (4)");

    // The copy sums as the original: A is still subtracted, with its break.
    const CAreaTree& copied = doc.m_AreaTree2.m_Child[1].m_Child[0];
    ASSERT_EQ(copied.m_Child.size(), 2u);
    EXPECT_EQ(copied.m_Child[0].m_Operator, 2);
    EXPECT_TRUE(copied.m_Child[0].m_CrMark.m_bMark);
    EXPECT_NE(copied.m_Child[0].m_AreaCode, -d.a);
    // The copy refers to a new element, still under a negative code, with layer 0.
    EXPECT_LT(copied.m_Child[0].m_AreaCode, 0);
    EXPECT_EQ(copied.m_Child[0].m_Layer, 0);

    // A pattern without children is not inserted.
    CAreaTree empty;
    empty.m_AreaCode = 1;
    // A pattern without children returns true but adds nothing.
    EXPECT_TRUE(doc.m_AreaTree2.InsertTree(&doc, doc, empty));
    EXPECT_EQ(doc.m_AreaTree2.m_Child.size(), 3u);
}

TEST(CalculationTree, InsertTreeKeepsANameWithoutItsBase)
{
    TreeDoc src;
    src.Folder(1)->m_NameArray.m_CommonName = u"Plan (3)";
    PatternDoc target;
    target.Folder(1)->m_NameArray.m_CommonName = u"Other";
    CAreaTree pattern = *src.Node(1);
    ASSERT_TRUE(target.doc.m_AreaTree2.InsertTree(&target.doc, src.doc, pattern));
    CAreaObject* item = target.doc.GetAreaObject(target.doc.m_AreaTree2.m_Child[1].m_AreaCode);
    // The target has no pattern named "Plan", so the copied name "Plan (3)" is kept unchanged.
    EXPECT_EQ(Utf8(item->m_NameArray.m_CommonName), "Plan (3)");
    // New items come from the target's counter.
    EXPECT_GT(target.doc.m_AreaObjectCode, 2);
}

TEST(CalculationTree, DuplicateGivesFreshItems)
{
    TreeDoc d;
    CAreaTree copy = *d.Node(d.b);
    const int before = d.doc.m_AreaObjectCode;
    copy.Duplicate(&d.doc);
    // The codes are taken from the counter in order: the folder copy gets before + 1, and its
    // element C gets before + 2, stored negated.
    EXPECT_EQ(copy.m_AreaCode, before + 1);
    EXPECT_EQ(copy.m_Child[0].m_AreaCode, -(before + 2));
    EXPECT_EQ(Utf8(d.doc.GetAreaObject(copy.m_Child[0].m_AreaCode)->m_NameArray.m_CommonName), "C");
}

TEST(CalculationTree, ComparisonsAndChangeChecks)
{
    TreeDoc d;
    CAreaTree copy = d.doc.m_AreaTree2;
    EXPECT_TRUE(copy == d.doc.m_AreaTree2);
    copy.Search(-d.a)->m_bExpand = false;
    copy.Search(-d.a)->m_CrMark.m_bMark = true;
    // Equality compares expand state and breaks.
    EXPECT_FALSE(copy == d.doc.m_AreaTree2);
    // ChangeCheck ignores expand state and breaks; it reports a change only once the operator
    // differs.
    EXPECT_FALSE(copy.ChangeCheck(d.doc.m_AreaTree2));
    copy.Search(-d.a)->m_Operator = 2;
    EXPECT_TRUE(copy.ChangeCheck(d.doc.m_AreaTree2));

    CQuadratureParam other = d.doc;
    EXPECT_FALSE(d.doc.m_AreaTree2.IsTreeChanged(&d.doc, other.m_AreaTree2, &other));
    other.GetAreaObject(-d.a)->m_NameArray.m_CommonName = u"Renamed";
    // IsTreeChanged also compares item names across the two documents.
    EXPECT_TRUE(d.doc.m_AreaTree2.IsTreeChanged(&d.doc, other.m_AreaTree2, &other));
}

} // namespace

#include <filesystem>

#include "DG.h"
#include "host/emulator/DialogManager.hpp"
#include "host/emulator/Host.hpp"

namespace {

// The handler answers 0 to every dialog message.
short NoMessages(short, short, short, DGUserData, DGMessageData)
{
    return 0;
}

TEST(CalculationTreeView, FillsLabelsIconsAndUserData)
{
    const char* tmp = std::getenv("QUAD_TEST_TMP");
    const std::filesystem::path root = std::filesystem::path(tmp ? tmp : "/tmp/quadrature-tests") / "areas-treeview";
    std::filesystem::remove_all(root);
    host::Host h(root);
    // The layout defines dialog 31500 with tree view item 1, which UpdateTree fills.
    h.dialogs().layouts().addText("dialog 31500 300 200 \"tree\"\nitem 1 treeview 0 0 300 200\n");
    const short id = DGModelessInit(0, 31500, 0, &NoMessages, 0, 0);

    TreeDoc d;
    d.doc.m_EnvParam.m_TreeShowItem.m_bFloorArea = false;
    d.doc.m_EnvParam.m_TreeShowItem.m_bTotalArea = false;
    d.doc.m_EnvParam.m_TreeShowItem.m_bMark = false;
    // C gets a manual story-0 record and A does not, and their icons differ.
    d.Element(d.c)->m_FloorArray.SearchFloor(0)->m_Mode = CArea2ObjectFloor::MODE_MANUAL;
    d.Node(d.b)->m_bExpand = false;
    d.Node(1)->UpdateTree(&d.doc, id, 1, DG_TVI_ROOT, 0);

    const std::int32_t plan = DGTreeViewGetItem(id, 1, DG_TVI_ROOT, DG_TVG_FIRSTCHILD);
    EXPECT_EQ(Utf8(DGTreeViewGetItemText(id, 1, plan)), "Plan");
    // Each tree item carries a pointer to its CAreaTree node as user data.
    EXPECT_EQ(DGTreeViewGetItemUserData(id, 1, plan), reinterpret_cast<DGUserData>(d.Node(1)));
    const std::int32_t top = DGTreeViewGetItem(id, 1, plan, DG_TVG_FIRSTCHILD);
    const std::int32_t a = DGTreeViewGetItem(id, 1, top, DG_TVG_FIRSTCHILD);
    const std::int32_t b = DGTreeViewGetItem(id, 1, a, DG_TVG_NEXT);
    const std::int32_t c = DGTreeViewGetItem(id, 1, b, DG_TVG_FIRSTCHILD);
    EXPECT_EQ(DGTreeViewGetItemIcon(id, 1, top, DG_TVIT_NORMAL), 32422);
    EXPECT_EQ(DGTreeViewGetItemIcon(id, 1, a, DG_TVIT_NORMAL), 32426);
    EXPECT_EQ(DGTreeViewGetItemIcon(id, 1, c, DG_TVIT_NORMAL), 32425);
    EXPECT_TRUE(DGTreeViewIsItemExpanded(id, 1, top));
    // B's collapsed state carries over to its tree item.
    EXPECT_FALSE(DGTreeViewIsItemExpanded(id, 1, b));

    DGTreeViewDeleteItem(id, 1, DG_ALL_ITEMS);
    d.doc.m_AreaTree2.DeleteMask(d.b);
    // Called on the root with B masked, this adds no items.
    d.doc.m_AreaTree2.UpdateTreeEnv(&d.doc, id, 1, DG_TVI_ROOT);
    EXPECT_EQ(DGTreeViewGetItemCount(id, 1), 0);
    d.Node(1)->UpdateTreeEnv(&d.doc, id, 1, DG_TVI_ROOT);
    const std::int32_t envPlan = DGTreeViewGetItem(id, 1, DG_TVI_ROOT, DG_TVG_FIRSTCHILD);
    // The environment view appends the pattern's rounding rules to its name.
    EXPECT_EQ(Utf8(DGTreeViewGetItemText(id, 1, envPlan)), "Plan  [3捨2/3捨2]");
    const std::int32_t envTop = DGTreeViewGetItem(id, 1, envPlan, DG_TVG_FIRSTCHILD);
    const std::int32_t envA = DGTreeViewGetItem(id, 1, envTop, DG_TVG_FIRSTCHILD);
    EXPECT_EQ(DGTreeViewGetItemIcon(id, 1, envA, DG_TVIT_NORMAL), 32420);
    // The marked folder and its element are left out.
    EXPECT_EQ(DGTreeViewGetItem(id, 1, envA, DG_TVG_NEXT), 0);
    DGModelessClose(id);
}

} // namespace
