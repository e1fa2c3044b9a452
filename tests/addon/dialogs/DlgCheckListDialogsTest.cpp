/*
 * Drives the check-list dialogs through scripted sessions. Each test registers a callback with
 * OnDialog for a dialog id, and DoModal then runs the dialog. The callback uses the DialogDriver
 * to select rows, tick the shared check box and press a button. After DoModal returns, the tests
 * compare the dialog's own copies (m_WorkArray, m_AreaListItemArray, m_FloorParamArray,
 * m_TargetArray) with the caller's data, to show that edits land only in the copies. The fixture's
 * host h also records progress calls, stored list widths and problems, so the tests check what
 * each dialog leaves behind there.
 */
#include "addon/dialogs/DlgEditArea2Target.hpp"
#include "addon/dialogs/DlgSettingFloor.hpp"

#include "addon/areas/Area2Object.hpp"
#include "tests/addon/dialogs/EditDialogFixture.hpp"

#include "host/emulator/project/ProgressWindow.hpp"

#include <gmock/gmock.h>

#include <algorithm>

namespace {

using ::testing::ElementsAre;
using editdialogtest::EditDialogTest;
using editdialogtest::Utf8;

// Item ids in the area target dialog and the column dialog: the list, and the check box that edits
// the selected rows. The story dialogs below use their own literal ids.
constexpr short kList = 4;
constexpr short kCheck = 3;

class DlgEditArea2TargetTest : public EditDialogTest {
protected:
    void SetUp() override
    {
        // Adds three element items under parent item 2 and keeps their area objects in creation
        // order, so tests can build m_WorkArray rows from them.
        for (const char16_t* name : {u"Hall", u"Room", u"Store"})
            elements.push_back(pd.Element(pd.AddItem(2, kTreeKindElement, name)));
    }

    std::vector<CArea2Object*> elements;
};

TEST_F(DlgEditArea2TargetTest, TheBoxSetsEverySelectedRowAndClearingKeepsTheOriginalFlag)
{
    CDlgEditArea2Target dlg;
    // Only Hall starts ticked, with both of its flags set; the other two rows start with both
    // flags clear.
    dlg.m_WorkArray = {{elements[0], true, true}, {elements[1], false, false}, {elements[2], false, false}};
    OnDialog(32539, [&](host::DialogDriver& d) {
        EXPECT_THAT(Column(d, kList, 1), ElementsAre("Hall", "Room", "Store"));
        EXPECT_THAT(Column(d, kList, 2), ElementsAre("V", "", ""));
        // With no row selected, column 2 carries no box and the box item stays hidden.
        EXPECT_EQ(DGListGetDialItemOnTabField(d.dialogId(), kList, 2), 0) << "no row selected";
        EXPECT_FALSE(d.visible(kCheck));
        // Selecting all three rows shows the box with Hall's value 1. Clearing it and ticking it
        // again writes the value into every selected row.
        d.selectRows(kList, {1, 2, 3});
        EXPECT_EQ(d.value(kCheck), 1) << "the box shows the first selected row";
        d.check(kCheck, false);
        d.check(kCheck, true);
        EXPECT_THAT(Column(d, kList, 2), ElementsAre("V", "V", "V"));
        // Narrowing the selection to Hall and clearing it changes only m_bCheck. m_bOrgCheck keeps
        // the value the row was opened with.
        d.selectRows(kList, {1});
        d.check(kCheck, false);
        d.click(DG_OK);
    });
    EXPECT_EQ(dlg.DoModal(), DG_OK);
    EXPECT_FALSE(dlg.m_WorkArray[0].m_bCheck);
    EXPECT_TRUE(dlg.m_WorkArray[0].m_bOrgCheck);
    EXPECT_TRUE(dlg.m_WorkArray[1].m_bCheck);
    EXPECT_FALSE(dlg.m_WorkArray[1].m_bOrgCheck);
    EXPECT_TRUE(Problems().empty());
    const auto& calls = h.progress().calls();
    // Three rows are set by the clear, three by the tick and one by the last clear, which gives
    // seven progress steps. The window is closed again once the dialog ends.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "IPRV"), 7) << "a step for each row set";
    EXPECT_FALSE(h.progress().isOpen());
}

TEST_F(DlgEditArea2TargetTest, DraggedWidthsComeBackPerDialog)
{
    CDlgEditArea2Target first;
    first.m_WorkArray = {{elements[0], false, false}};
    OnDialog(32539, [&](host::DialogDriver& d) {
        // Column 0 of the list starts with its end at 100.
        EXPECT_EQ(h.dialogs().list(d.dialogId(), kList)->tabs[0].endPos, 100);
        EXPECT_EQ(h.dialogs().list(d.dialogId(), kList)->header[0].text, "名前");
        // A drag of 25 followed by its end stores 125 for this dialog, even though the dialog is
        // then cancelled.
        d.headerResize(kList, 1, DG::HeaderDragging, 25);
        d.headerResize(kList, 1, DG::HeaderDragEnded, 0);
        d.click(DG_CANCEL);
    });
    EXPECT_EQ(first.DoModal(), DG_CANCEL);

    CDlgEditArea2Target again;
    OnDialog(32539, [&](host::DialogDriver& d) {
        // A later instance of the same dialog reopens at the stored 125.
        EXPECT_EQ(h.dialogs().list(d.dialogId(), kList)->tabs[0].endPos, 125);
        d.click(DG_OK);
    });
    EXPECT_EQ(again.DoModal(), DG_OK);

    CAreaListItemArray columns;
    columns.Initialize();
    // The column dialog has a different dialog id, so it keeps its own default of 100.
    CDlgEditAreaListItem other(&columns);
    OnDialog(32537, [&](host::DialogDriver& d) {
        EXPECT_EQ(h.dialogs().list(d.dialogId(), kList)->tabs[0].endPos, 100) << "its own widths";
        d.click(DG_OK);
    });
    EXPECT_EQ(other.DoModal(), DG_OK);
}

TEST_F(EditDialogTest, ColumnListIsACopyInRecordOrder)
{
    CAreaListItemArray columns;
    columns.Initialize();
    // Initialize fills 18 column records. Two visibility flags are flipped so that the list must
    // show the flags as they stand.
    ASSERT_EQ(columns.size(), 18u);
    columns[1].m_bVisible = false;
    columns[2].m_bVisible = true;
    CDlgEditAreaListItem dlg(&columns);
    OnDialog(32537, [&](host::DialogDriver& d) {
        ASSERT_EQ(d.rowCount(kList), 18);
        // Row r shows the label of record r-1, so the list keeps record order.
        for (short r = 1; r <= 18; ++r)
            EXPECT_EQ(d.cell(kList, r, 1), Utf8(columns[static_cast<std::size_t>(r - 1)].m_Label));
        EXPECT_EQ(d.cell(kList, 2, 2), "");
        EXPECT_EQ(d.cell(kList, 3, 2), "V");
        // Ticking rows 2 and 3 makes both visible in the dialog's copy. The copy keeps the change
        // even after Cancel, while the caller's array stays untouched.
        d.selectRows(kList, {2, 3});
        d.check(kCheck, true);
        d.click(DG_CANCEL);
    });
    EXPECT_EQ(dlg.DoModal(), DG_CANCEL);
    EXPECT_FALSE(columns[1].m_bVisible) << "the caller keeps its own list";
    EXPECT_TRUE(dlg.m_AreaListItemArray[1].m_bVisible);
}

class DlgStoriesTest : public EditDialogTest {
protected:
    void SetUp() override
    {
        // Five stories with indices 0 to 4 are named 1F to 5F and calculated per pattern rather
        // than per story.
        doc.m_FloorParamArray.clear();
        for (short i = 0; i < 5; ++i)
            doc.m_FloorParamArray.emplace_back(i, GS::UniString::Printf("%dF", i + 1).ToUStr());
        doc.m_FloorParamArray.m_bCalcByFloor = false;
        // Another pattern's code stays wherever it is.
        doc.m_FloorParamArray[1].m_NoCalcTree.Add(77);
    }
};

TEST_F(DlgStoriesTest, HighestStoryFirstAndAClearedTickLeavesThePatternOutOnce)
{
    CDlgSettingFloor dlg(&doc);
    OnDialog(32525, [&](host::DialogDriver& d) {
        // Column 2 lists the stories highest first. Column 1 ticks every story because the only
        // exclusion is another pattern's code, 77.
        EXPECT_THAT(Column(d, 5, 2), ElementsAre("5F", "4F", "3F", "2F", "1F"));
        EXPECT_THAT(Column(d, 5, 1), ElementsAre("V", "V", "V", "V", "V"));
        EXPECT_EQ(d.value(3), 0);
        // Row 4 is 2F. Clearing, ticking and clearing again must add the current pattern's code to
        // its exclusion list once, not twice.
        d.selectRows(5, {4});  // 2F
        d.check(4, false);
        d.check(4, true);
        d.check(4, false);
        // With rows 2 and 4 selected together, 4F gains the code, and 2F, which already holds it,
        // is not given a second copy.
        d.selectRows(5, {2, 4});  // 4F, 2F
        d.check(4, true);
        d.check(4, false);
        EXPECT_THAT(Column(d, 5, 1), ElementsAre("V", "", "V", "", "V"));
        d.click(DG_OK);
    });
    EXPECT_EQ(dlg.DoModal(), DG_OK);
    // 2F keeps 77 and holds the current code 1 only once; 4F holds just 1.
    EXPECT_EQ(dlg.m_FloorParamArray[1].m_NoCalcTree, (CTreeCodeArray{{77, 1}}));
    EXPECT_EQ(dlg.m_FloorParamArray[3].m_NoCalcTree, (CTreeCodeArray{{1}}));
    EXPECT_TRUE(doc.m_FloorParamArray[3].m_NoCalcTree.empty()) << "the document is the caller's";
}

TEST_F(DlgStoriesTest, CalculateByStoryShowsTheStoriesOwnFlags)
{
    doc.m_FloorParamArray[0].m_bCalc = false;
    CDlgSettingFloor dlg(&doc);
    OnDialog(32525, [&](host::DialogDriver& d) {
        // Box 3 switches to per-story calculation, so column 1 shows each story's m_bCalc, and 1F,
        // the last row, is empty.
        d.check(3, true);
        EXPECT_THAT(Column(d, 5, 1), ElementsAre("V", "V", "V", "V", ""));
        // Row 1 is 5F, story index 4. Clearing it sets that story's m_bCalc in the copy, which
        // survives Cancel while doc stays as it was.
        d.selectRows(5, {1});
        d.check(4, false);
        d.click(DG_CANCEL);
    });
    EXPECT_EQ(dlg.DoModal(), DG_CANCEL);
    EXPECT_TRUE(dlg.m_FloorParamArray.m_bCalcByFloor);
    EXPECT_FALSE(dlg.m_FloorParamArray[4].m_bCalc);
    EXPECT_FALSE(doc.m_FloorParamArray.m_bCalcByFloor);
    EXPECT_TRUE(doc.m_FloorParamArray[4].m_bCalc);
}

TEST_F(DlgStoriesTest, WithoutACurrentPatternTicksChangeNothing)
{
    // With m_CurrentTree at 0 there is no pattern to exclude, so clearing the 5F tick leaves its
    // exclusion list empty.
    doc.m_CurrentTree = 0;
    CDlgSettingFloor dlg(&doc);
    OnDialog(32525, [&](host::DialogDriver& d) {
        d.selectRows(5, {1});
        d.check(4, false);
        d.click(DG_OK);
    });
    EXPECT_EQ(dlg.DoModal(), DG_OK);
    EXPECT_TRUE(dlg.m_FloorParamArray[4].m_NoCalcTree.empty());
}

TEST_F(DlgStoriesTest, CopyListsTheOtherCalculatedStoriesAndTicksByPosition)
{
    doc.m_FloorParamArray[2].m_NoCalcTree.Add(1);  // 3F does not compute the pattern
    // Project stories 1 to 4 are added with 2F as the current story, so the copy dialog takes
    // story 1 as its reference.
    h.project().addStory(1, 3.0, u"2F");
    h.project().addStory(2, 6.0, u"3F");
    h.project().addStory(3, 9.0, u"4F");
    h.project().addStory(4, 12.0, u"5F");
    ASSERT_TRUE(h.project().setCurrentStory(1));
    CDlgFloorCopy dlg(&doc);
    EXPECT_EQ(dlg.m_RefFloor, 1);
    OnDialog(32523, [&](host::DialogDriver& d) {
        // The pop-up lists the calculated stories lowest first, so 3F is missing. It shows the
        // reference 2F at position 2 and locks it.
        EXPECT_THAT(d.popUpTexts(4), ElementsAre("1F", "2F", "4F", "5F"));
        EXPECT_EQ(d.popUpSelected(4), 2);
        EXPECT_FALSE(d.enabled(4));
        // The target list holds the other calculated stories highest first: 5F, 4F, 1F.
        EXPECT_THAT(Column(d, 7, 2), ElementsAre("5F", "4F", "1F"));
        EXPECT_EQ(h.dialogs().list(d.dialogId(), 7)->tabs[1].endPos, 230);
        d.selectRows(7, {1, 2, 3});
        d.check(6, true);
        EXPECT_THAT(Column(d, 7, 1), ElementsAre("V", "V", "V"));
        d.click(DG_OK);
    });
    EXPECT_EQ(dlg.DoModal(), DG_OK);
    // m_TargetArray is indexed by story position 0 to 4. 1F, 4F and 5F are ticked, while the
    // reference 2F and the excluded 3F stay false.
    EXPECT_EQ(dlg.m_TargetArray, (std::vector<bool>{true, false, false, true, true}));
}

TEST_F(DlgStoriesTest, CopyCancelledTicksNothingTheCallerUses)
{
    // Ticking a row and then cancelling must still end the dialog with DG_CANCEL.
    CDlgFloorCopy dlg(&doc);
    OnDialog(32523, [&](host::DialogDriver& d) {
        d.selectRows(7, {1});
        d.check(6, true);
        d.click(DG_CANCEL);
    });
    EXPECT_EQ(dlg.DoModal(), DG_CANCEL);
}

} // namespace
