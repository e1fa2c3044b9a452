/*
 * Tests the output dialog CDlgOutputToWorksheet and DoOutputCommand, which opens it and applies
 * its result. The fixture gives one story and two patterns, and scripts registered through
 * OnDialog run while the dialog is shown, reading list cells and the check boxes built at run
 * time. The dialog edits copies of the story exclusions and total exclusions; the document changes
 * only when the command takes OK, which then writes the chosen output.
 */
#include "OutputTestSupport.hpp"

#include "addon/output/DlgOutputToWorksheet.hpp"
#include "addon/output/OutputCommand.hpp"
#include "host/emulator/DialogDriver.hpp"
#include "host/emulator/DialogManager.hpp"

namespace {

using Dlg = CDlgOutputToWorksheet;

// One story and two patterns, "Plan" (code 1) and "Second" (code 3); the
// run-time items: the check boxes 10 and 11, the list 12.
class OutputDialog : public outputtest::OutputHost {
protected:
    OutputDialog() : OutputHost("output-dialog")
    {
        CQuadratureParam& doc = d.doc;
        // Second gets code 3 under the root and Top2 code 4 under Second; m_AreaObjectCode is then
        // set to 4, the highest code inserted.
        doc.m_AreaTree2.Insert(&doc, GS::UniString(u"Second"), 3, 0, kTreeKindFolder, d.Rule(2, 2), d.Rule(2, 2));
        doc.m_AreaTree2.Insert(&doc, GS::UniString(u"Top2"), 4, 3, kTreeKindFolder, d.Rule(2, 2), d.Rule(2, 2));
        doc.m_AreaObjectCode = 4;
        // With CSV stored as the target, OK through the command writes a file instead of
        // worksheets.
        doc.m_OutputType = Dlg::TARGET_CSV;
    }

    static constexpr short kPlanCheck = 10;
    static constexpr short kSecondCheck = 11;
    static constexpr short kList = 12;

    void OnDialog(std::function<void(host::DialogDriver&)> script)
    {
        m_Host->dialogs().onDialog(Dlg::IDD, std::move(script));
    }
};

TEST_F(OutputDialog, ListsTheStoryAndTheBuildingAreaRowAgainstBothPatterns)
{
    Dlg dialog(&d.doc);
    std::size_t columns = 0;
    OnDialog([&](host::DialogDriver& drv) {
        // m_pListItemParamArray is read while the dialog is open; its four items are the columns
        // counted below.
        columns = dialog.m_pListItemParamArray->m_Items.size();
        // Row 1 is the story and row 2 the building area row; column 2 is Plan, column 3 Second,
        // and V marks a pattern that is output.
        EXPECT_EQ(drv.rowCount(kList), 2);
        EXPECT_EQ(drv.cell(kList, 1, 1), "1F");
        EXPECT_EQ(drv.cell(kList, 2, 1), "建物面積表");
        EXPECT_EQ(drv.cell(kList, 1, 2), "V");
        EXPECT_EQ(drv.cell(kList, 2, 3), "V");
        drv.click(Dlg::ITEM_CANCEL);
    });
    EXPECT_EQ(dialog.DoModal(), 2);
    EXPECT_EQ(columns, 4u);
}

TEST_F(OutputDialog, StoredExcelTargetOpensOnWorksheets)
{
    d.doc.m_OutputType = Dlg::TARGET_EXCEL;
    bool seen = false;
    OnDialog([&](host::DialogDriver& drv) {
        seen = true;
        // A stored Excel target opens with worksheets chosen and Excel disabled; cancelling still
        // lets DoOutputCommand return 0.
        EXPECT_EQ(drv.value(Dlg::ITEM_TARGET_WORKSHEET), 1);
        EXPECT_EQ(drv.value(Dlg::ITEM_TARGET_EXCEL), 0);
        EXPECT_FALSE(drv.enabled(Dlg::ITEM_TARGET_EXCEL));
        EXPECT_TRUE(drv.enabled(Dlg::ITEM_LAYOUT));
        drv.click(Dlg::ITEM_CANCEL);
    });
    EXPECT_EQ(DoOutputCommand(d.doc), 0);
    EXPECT_TRUE(seen);
}

TEST_F(OutputDialog, CsvTargetDisablesTheLayout)
{
    d.doc.m_OutputType = Dlg::TARGET_WORKSHEET;
    OnDialog([&](host::DialogDriver& drv) {
        drv.check(Dlg::ITEM_TARGET_CSV, true);
        EXPECT_FALSE(drv.enabled(Dlg::ITEM_LAYOUT));
        drv.check(Dlg::ITEM_TARGET_WORKSHEET, true);
        EXPECT_TRUE(drv.enabled(Dlg::ITEM_LAYOUT));
        drv.click(Dlg::ITEM_CANCEL);
    });
    Dlg dialog(&d.doc);
    EXPECT_EQ(dialog.DoModal(), 2);
}

TEST_F(OutputDialog, ClearingAPatternSwitchesEverySelectedRow)
{
    Dlg dialog(&d.doc);
    OnDialog([&](host::DialogDriver& drv) {
        // With both rows selected, clearing Second's box clears column 3 on both rows, while Plan
        // stays marked.
        drv.selectRows(kList, {1, 2});
        drv.check(kSecondCheck, false);
        EXPECT_EQ(drv.cell(kList, 1, 3), "");
        EXPECT_EQ(drv.cell(kList, 2, 3), "");
        EXPECT_EQ(drv.cell(kList, 1, 2), "V");
        drv.click(Dlg::ITEM_OK);
    });
    ASSERT_EQ(dialog.DoModal(), 1);
    // The story's exclusion lands in the dialog's copy of the stories and the building row's in
    // m_TotalExcludeTrees; the document's own list stays empty.
    EXPECT_EQ(dialog.m_FloorParamArray[0].m_NoOutputTree, CTreeCodeArray{{3}});
    EXPECT_EQ(dialog.m_TotalExcludeTrees, CTreeCodeArray{{3}});
    EXPECT_TRUE(d.doc.m_FloorParamArray[0].m_NoOutputTree.empty());
}

TEST_F(OutputDialog, StoryNotComputingAPatternHasNoEditor)
{
    // A story that does not compute Second shows an empty cell and offers no editor (0) in that
    // column, while Plan uses box 10; the building row still uses box 11 for Second.
    d.doc.m_FloorParamArray.m_bCalcByFloor = false;
    d.doc.m_FloorParamArray[0].m_NoCalcTree.Add(3);
    Dlg dialog(&d.doc);
    OnDialog([&](host::DialogDriver& drv) {
        EXPECT_EQ(drv.cell(kList, 1, 3), "");
        drv.selectRows(kList, {1});
        EXPECT_EQ(DGListGetDialItemOnTabField(Dlg::IDD, kList, 3), 0);
        EXPECT_EQ(DGListGetDialItemOnTabField(Dlg::IDD, kList, 2), kPlanCheck);
        drv.selectRows(kList, {2});
        EXPECT_EQ(DGListGetDialItemOnTabField(Dlg::IDD, kList, 3), kSecondCheck);
        drv.click(Dlg::ITEM_CANCEL);
    });
    EXPECT_EQ(dialog.DoModal(), 2);
}

TEST_F(OutputDialog, OkStoresTheChoicesAndCancelKeepsTheDocument)
{
    // The copy taken here is compared after Cancel to prove nothing was stored, m_bTubo included.
    const CQuadratureParam before = d.doc;
    OnDialog([&](host::DialogDriver& drv) {
        drv.selectRows(kList, {1});
        drv.check(kPlanCheck, false);
        drv.check(Dlg::ITEM_TUBO, true);
        drv.click(Dlg::ITEM_CANCEL);
    });
    EXPECT_EQ(DoOutputCommand(d.doc), 0);
    EXPECT_TRUE(d.doc == before);
    EXPECT_EQ(d.doc.m_bTubo, false);

    // A saved project path lets the CSV be written beside it without asking for a file.
    m_Host->project().projectPath() = (m_Host->rootFolder() / "X.pln").string();
    OnDialog([&](host::DialogDriver& drv) {
        drv.check(Dlg::ITEM_TUBO, true);
        drv.check(Dlg::ITEM_AUTO_AREA, false);
        drv.click(Dlg::ITEM_OK);
    });
    EXPECT_EQ(DoOutputCommand(d.doc), 0);
    EXPECT_TRUE(d.doc.m_bTubo);
    EXPECT_FALSE(d.doc.m_bOutputAutoArea);
    EXPECT_TRUE(std::filesystem::exists(m_Host->rootFolder() / "X　求積表.csv"));
}

} // namespace
