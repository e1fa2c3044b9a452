/*
 * Drives the settings dialog through OK, cancel, import (button 3) and export (button 4). It
 * checks what the path field (5) and the mark field (6) show and which copies the dialog hands
 * back. It also checks which file filter the browse offers and where items sit after a resize.
 * Each test prepares the document and queues file-dialog answers on the emulator. Run then copies
 * the document's settings into a fresh dialog, plays the script and keeps DoModal's result.
 */
#include "EnvironmentFixture.hpp"

#include "addon/dialogs/DlgEnvironmentTab2.hpp"
#include "addon/dialogs/DlgEnvironmentTab9.hpp"

#include <filesystem>

namespace {

using dialogtest::EnvironmentTest;
using dialogtest::Uni;
using dialogtest::Utf8;
namespace page = dialogtest;

class SettingsDialog : public EnvironmentTest {
protected:
    // The mark page appends the record of its first pair when missing;
    // settings that have it stay unchanged by the opening.
    void SetUp() override
    {
        // Copying to the file settings after the record exists keeps the working and file copies
        // equal, which is what leaves the mark field empty in the plain OK test.
        doc.m_EnvParam.m_AttributeCommonParamArray.Search(1, 1);
        doc.m_EnvParamFile = doc.m_EnvParam;
    }

    // A settings file whose values differ from the document's.
    std::string WriteFile(const char* name)
    {
        // The tubo rate, a schedule column width and the comma flag are set away from the
        // document's values so that an import visibly changes the general and schedule pages.
        CEnvParam file;
        file.m_TuboRate = 0.5;
        file.m_Area1ListAttr.m_ColWidth2 = 33;
        file.m_bCommaArea = true;
        // Gives the file the same first-pair record the document has, so the record alone cannot
        // make the two differ.
        file.m_AttributeCommonParamArray.Search(1, 1);
        const std::string path = SettingsFile(name);
        EXPECT_TRUE(file.SaveData(Uni(path.c_str())));
        return path;
    }
};

TEST_F(SettingsDialog, OkWithoutChangesHandsBackEqualCopies)
{
    doc.m_PrefsPath = Uni("/settings/a.dat");
    std::string path, mark;
    auto dlg = Run([&](host::DialogDriver& d) {
        path = d.text(5);
        mark = d.text(6);
        d.click(1);
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(path, "/settings/a.dat");
    EXPECT_EQ(mark, "");
    // With no edits, each copy the caller reads back must equal what Run put in.
    EXPECT_TRUE(dlg->m_EnvParam == doc.m_EnvParam);
    EXPECT_TRUE(dlg->m_EnvParamFile == doc.m_EnvParamFile);
    EXPECT_TRUE(dlg->m_QuadratureParamArray == doc.m_EnvParam.m_QuadratureParamArray);
    ASSERT_EQ(dlg->m_TabArray.size(), 8u);
    // The eight tab pages in order, by resource id.
    const short resources[] = {32501, 32502, 32505, 32517, 32518, 32524, 32512, 32514};
    for (std::size_t i = 0; i < 8; ++i)
        EXPECT_EQ(dlg->m_TabArray[i]->m_ResID, resources[i]);
}

TEST_F(SettingsDialog, TheCustomMarkShowsFromTheStartWhenTheSettingsDifferFromTheFile)
{
    struct Case {
        const char* what;
        std::function<void(CQuadratureParam&)> change;
    };
    // Two ways for the settings to differ from the file. In the second case the file copy is made
    // equal after clearing, so only the record added on opening can make them differ.
    const Case cases[] = {
        {"a value", [](CQuadratureParam& d) { d.m_EnvParam.m_TuboRate = 0.4; }},
        {"no record of the first mark pair",
         [](CQuadratureParam& d) {
             d.m_EnvParam.m_AttributeCommonParamArray.clear();
             d.m_EnvParamFile = d.m_EnvParam;
         }},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh document, so the record added in SetUp is gone and the
        // second case really lacks it.
        doc = CQuadratureParam();
        c.change(doc);
        std::string mark;
        Run([&](host::DialogDriver& d) {
            mark = d.text(6);
            d.click(2);
        });
        EXPECT_EQ(result, 2);
        EXPECT_EQ(mark, "カスタム") << c.what;
    }
}

TEST_F(SettingsDialog, AnImportShowsItsPathAndValuesAndClearsTheMarkUntilAPageChangesSomething)
{
    const std::string file = WriteFile("import.dat");
    // The working rate 0.4 differs from the file's 0.5, so the import's effect on the pages is
    // visible.
    doc.m_EnvParam.m_TuboRate = 0.4;
    dialogs().chooseFile(file);
    std::string path, markAfterImport, markAfterChange, tubo;
    double column = 0;
    auto dlg = Run([&](host::DialogDriver& d) {
        d.click(3);
        path = d.text(5);
        markAfterImport = d.text(6);
        // Kept as std::to_string text so the comparison with 0.5 uses the same formatting.
        tubo = std::to_string(d.page(7, page::kGeneral).value(CDlgEnvironmentTab2::ITEM_TUBO));
        column = d.page(7, page::kSchedules).value(5);
        // Unchecking the omit-zero box counts as a page change; the mark reads the custom text
        // again after it.
        d.page(7, page::kGeneral).check(CDlgEnvironmentTab2::ITEM_OMIT_ZERO, false);
        markAfterChange = d.text(6);
        d.click(1);
    });
    EXPECT_EQ(path, file);
    EXPECT_EQ(markAfterImport, "");
    EXPECT_EQ(tubo, std::to_string(0.5)) << "every page shows the imported values";
    EXPECT_EQ(column, 33);
    EXPECT_EQ(markAfterChange, "カスタム");
    // OK hands back the imported path and file copy, while the working copy also holds the change
    // made after the import.
    EXPECT_EQ(Utf8(dlg->m_PrefsPath), file);
    EXPECT_EQ(dlg->m_EnvParamFile.m_TuboRate, 0.5);
    EXPECT_FALSE(dlg->m_EnvParam.m_bOmitZeroLengthDigit);
    ASSERT_EQ(dialogs().fileDialogs().size(), 1u);
    const host::FileDialogRecord& browse = dialogs().fileDialogs()[0];
    ASSERT_EQ(browse.filters.size(), 1u);
    EXPECT_EQ(browse.filters[0].first, "ソルカ設定ﾌｧｲﾙ (*.dat)");
    EXPECT_EQ(browse.filters[0].second, "dat");
}

TEST_F(SettingsDialog, AFailedImportEmptiesThePathAndResetsTheLoadedCopy)
{
    const std::string broken = SettingsFile("broken.dat");
    std::filesystem::create_directories(h->rootFolder());
    { std::FILE* f = std::fopen(broken.c_str(), "wb"); std::fputs("x", f); std::fclose(f); }
    doc.m_PrefsPath = Uni("/old.dat");
    doc.m_EnvParam.m_TuboRate = 0.4;
    dialogs().chooseFile(broken);
    std::string path, mark;
    auto dlg = Run([&](host::DialogDriver& d) {
        d.click(3);
        path = d.text(5);
        mark = d.text(6);
        d.click(1);
    });
    EXPECT_EQ(path, "");
    EXPECT_EQ(mark, "カスタム") << "the working copy differs from the defaults";
    // The loaded copy falls back to a default CEnvParam, while the working copy keeps its 0.4.
    EXPECT_TRUE(dlg->m_EnvParamFile == CEnvParam());
    EXPECT_EQ(dlg->m_EnvParam.m_TuboRate, 0.4) << "a file not read completely changes nothing";
}

TEST_F(SettingsDialog, ACancelledBrowseChangesNothing)
{
    doc.m_PrefsPath = Uni("/old.dat");
    // The emulator's file dialog is told to cancel, so button 3 gets no file.
    dialogs().cancelFileDialog();
    auto dlg = Run([&](host::DialogDriver& d) {
        d.click(3);
        d.click(1);
    });
    EXPECT_EQ(Utf8(dlg->m_PrefsPath), "/old.dat");
}

TEST_F(SettingsDialog, AnExportWritesTheWorkingCopyAndKeepsPathAndMark)
{
    const std::string file = SettingsFile("export.dat");
    std::filesystem::create_directories(h->rootFolder());
    doc.m_PrefsPath = Uni("/old.dat");
    doc.m_EnvParam.m_TuboRate = 0.4;
    dialogs().chooseFile(file);
    std::string path, mark;
    Run([&](host::DialogDriver& d) {
        d.click(4);
        path = d.text(5);
        mark = d.text(6);
        d.click(1);
    });
    // Export leaves the path and the mark as they were, and the file receives the working copy's
    // 0.4.
    EXPECT_EQ(path, "/old.dat");
    EXPECT_EQ(mark, "カスタム");
    CEnvParam written;
    ASSERT_TRUE(written.LoadData(Uni(file.c_str())));
    EXPECT_EQ(written.m_TuboRate, 0.4);
}

TEST_F(SettingsDialog, GrowingMovesTheButtonsAndGrowsTheTabs)
{
    // Absolute positions after growing the dialog 20 wide and 30 high: OK's rectangle, the tab
    // control's right and bottom, the path field's top and right, and the import button's top.
    short left = 0, top = 0, right = 0, bottom = 0;
    short tabRight = 0, tabBottom = 0, pathRight = 0, pathTop = 0, importTop = 0;
    Run([&](host::DialogDriver& d) {
        d.resize(20, 30);
        const short id = d.dialogId();
        DGGetItemRect(id, 1, &left, &top, &right, &bottom);
        short l, t;
        DGGetItemRect(id, 7, &l, &t, &tabRight, &tabBottom);
        short r, b;
        DGGetItemRect(id, 5, &l, &pathTop, &pathRight, &b);
        DGGetItemRect(id, 3, &l, &importTop, &r, &b);
        d.click(2);
    });
    EXPECT_EQ(left, 490);
    EXPECT_EQ(top, 496);
    EXPECT_EQ(tabRight, 655);
    EXPECT_EQ(tabBottom, 460);
    EXPECT_EQ(pathRight, 540);
    EXPECT_EQ(pathTop, 470);
    // OK and the import button share the top 496, so both sit on one row after the move.
    EXPECT_EQ(importTop, 496);
}

} // namespace
