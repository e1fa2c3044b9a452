/*
 * Drives CDlgExcel, which holds a template workbook path, through the emulated dialog manager: a
 * script registered for its IDD reads items and presses buttons while DoModal runs, and the
 * recorded file dialogs show what browsing offered. The last test checks that ToExcel returns 0
 * and leaves the document's object code alone.
 */
#include "addon/output/DlgExcel.hpp"

#include "tests/addon/dialogs/DialogFixture.hpp"

namespace {

using dialogtest::DialogTest;
using dialogtest::Uni;
using dialogtest::Utf8;

class ExcelTemplate : public DialogTest {};

TEST_F(ExcelTemplate, ConfirmingWithoutBrowsingKeepsThePathGiven)
{
    CDlgExcel dlg(Uni("/templates/面積表.xls"));
    std::string shown;
    bool enabled = false;
    dialogs().onDialog(CDlgExcel::IDD, [&](host::DialogDriver& d) {
        shown = d.text(CDlgExcel::ITEM_PATH);
        enabled = d.enabled(CDlgExcel::ITEM_BROWSE);
        // Button 1 closes the dialog with result 1; without Browse no file dialog is ever opened.
        d.click(1);
    });
    EXPECT_EQ(dlg.DoModal(), 1);
    EXPECT_EQ(shown, "/templates/面積表.xls");
    EXPECT_TRUE(enabled);
    EXPECT_EQ(Utf8(dlg.m_Path), "/templates/面積表.xls");
    EXPECT_TRUE(dialogs().fileDialogs().empty());
}

TEST_F(ExcelTemplate, BrowsingOffersBothWorkbookKindsFromTheCurrentFile)
{
    dialogs().chooseFile("/other/new.xlsx");
    CDlgExcel dlg(Uni("/templates/old.xls"));
    std::string shown;
    dialogs().onDialog(CDlgExcel::IDD, [&](host::DialogDriver& d) {
        d.click(CDlgExcel::ITEM_BROWSE);
        shown = d.text(CDlgExcel::ITEM_PATH);
        d.click(2);
    });
    EXPECT_EQ(dlg.DoModal(), 2);
    EXPECT_EQ(shown, "/other/new.xlsx");
    EXPECT_EQ(Utf8(dlg.m_Path), "/other/new.xlsx") << "the pick is kept; the result tells the caller";
    ASSERT_EQ(dialogs().fileDialogs().size(), 1u);
    const host::FileDialogRecord& record = dialogs().fileDialogs()[0];
    using Filter = std::pair<std::string, std::string>;
    // Browsing offers both xls and xlsx, opens in the current path's folder and preselects that
    // file.
    EXPECT_EQ(record.filters, (std::vector<Filter>{{"Excelﾌｧｲﾙ (*.xls)", "xls"}, {"Excelﾌｧｲﾙ (*.xlsx)", "xlsx"}}));
    EXPECT_EQ(record.folder, "/templates");
    EXPECT_EQ(record.preselected, "/templates/old.xls");
}

TEST_F(ExcelTemplate, ACancelledFileChoiceChangesNothing)
{
    // The next file dialog is cancelled, so confirming keeps the path given to the constructor.
    dialogs().cancelFileDialog();
    CDlgExcel dlg(Uni("/templates/old.xls"));
    dialogs().onDialog(CDlgExcel::IDD, [&](host::DialogDriver& d) {
        d.click(CDlgExcel::ITEM_BROWSE);
        d.click(1);
    });
    EXPECT_EQ(dlg.DoModal(), 1);
    EXPECT_EQ(Utf8(dlg.m_Path), "/templates/old.xls");
}

TEST_F(ExcelTemplate, TheWorksheetProgramTargetDoesNothing)
{
    // The object code is read before the call so any change made by ToExcel would show.
    const int before = doc.m_AreaObjectCode;
    EXPECT_EQ(doc.ToExcel(), 0);
    EXPECT_EQ(doc.m_AreaObjectCode, before);
}

} // namespace
