// The main palette over the project's document: loading, clearing, saving
// and the calculation-pattern commands.
#include "tests/addon/shell/ShellFixture.hpp"

#include "host/emulator/DialogDriver.hpp"
#include "host/emulator/project/ProjectSide.hpp"
#include "tests/addon/document/StoredBytes.hpp"

#include <utility>


namespace shelltest {
namespace {

// Counts the module records stored under the UTF-16 form of "QUADRATURE". A record counts as
// present whatever its bytes or version hold.
bool HasRecord(host::Host& h)
{
    return h.project().moduleRecords().count(GS::UniString("QUADRATURE").ToU16String()) != 0;
}

// The stored record's version is raised to 1048, and every later menu choice is refused. Each
// attempt returns NoError but leaves the palette closed, adds one alert and keeps the opening menu
// text. In the end no observer is left, and OpenPalette answers APIERR_CANCEL.
TEST_F(ShellTest, ARecordOfANewerVersionKeepsThePaletteClosedAtEveryAttempt)
{
    LoadAddOn();
    ChooseMenu();
    // Saving while the palette is open writes the record, as the pre-save test below shows. The
    // second menu choice then closes the palette, so the record exists before its version is
    // changed.
    ASSERT_EQ(h->saveProject(h->rootFolder() / "p.qhproj"), NoError);
    ChooseMenu();
    ASSERT_TRUE(HasRecord(*h));
    project().moduleRecords()[GS::UniString("QUADRATURE").ToU16String()].version = 1048;

    // The alert count is checked against attempt + 1: one after the first try, two after the
    // second. The refusal is told again on each attempt.
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        EXPECT_EQ(ChooseMenu(), NoError);
        EXPECT_FALSE(QuadraturePalette.IsToolPaletteOpened());
        ASSERT_EQ(h->dialogs().alerts().size(), static_cast<size_t>(attempt + 1));
        const host::AlertRecord& alert = h->dialogs().alerts().back();
        EXPECT_EQ(alert.title, "ソルカ");
        EXPECT_EQ(alert.largeText, "このソルカより新しいバージョンで保存されています。開くことができません");
        EXPECT_EQ(MenuText(), "ソルカ 求積パレットを開く");
    }
    // The refused openings register no notification observer, so later host events do not reach
    // the palette.
    EXPECT_FALSE(h->notifications().hasObserver());
    EXPECT_EQ(QuadraturePalette.OpenPalette(), APIERR_CANCEL);
}

TEST_F(ShellTest, ADamagedRecordIsToldAndStaysUntilTheUserStartsAnewAndChangesTheDocument)
{
    LoadAddOn();
    ChooseMenu();
    ASSERT_EQ(h->saveProject(h->rootFolder() / "p.qhproj"), NoError);
    ChooseMenu();
    auto& records = project().moduleRecords();
    const std::u16string name = GS::UniString("QUADRATURE").ToU16String();
    ASSERT_TRUE(HasRecord(*h));
    // Cutting the stored bytes to half their length, for example 200 bytes down to 100, leaves a
    // record that cannot be read back.
    records[name].bytes.resize(records[name].bytes.size() / 2);
    // A copy is kept, so that later saves can be checked for leaving the damaged record untouched.
    const auto damaged = records[name].bytes;

    // Not opening keeps the palette closed and the record as it is.
    EXPECT_EQ(ChooseMenu(), NoError);
    EXPECT_FALSE(QuadraturePalette.IsToolPaletteOpened());
    ASSERT_EQ(h->dialogs().alerts().size(), 1u);
    EXPECT_EQ(h->dialogs().alerts().back().largeText, "このプロジェクトのソルカのデータが壊れていて読み込めません");
    // The palette is closed here, so this save does not write the record, and the damaged bytes
    // survive.
    ASSERT_EQ(h->saveProject(h->rootFolder() / "p.qhproj"), NoError);
    EXPECT_EQ(records[name].bytes, damaged);

    // Starting anew opens the default document; the record is replaced only
    // when a change is saved.
    h->dialogs().answerAlert(2);
    // With the alert answered 2, the menu opens the palette on the default document instead of
    // refusing.
    EXPECT_EQ(ChooseMenu(), NoError);
    ASSERT_TRUE(QuadraturePalette.IsToolPaletteOpened());
    // Opening the default document alone is no change: saving now still leaves the damaged bytes
    // in place.
    ASSERT_EQ(h->saveProject(h->rootFolder() / "p.qhproj"), NoError);
    EXPECT_EQ(records[name].bytes, damaged);
    // Clicking item 6 copies a pattern, as PatternTest shows. This change makes the next save
    // replace the record.
    h->user().click(dialId(), 6);
    ASSERT_EQ(h->saveProject(h->rootFolder() / "p.qhproj"), NoError);
    EXPECT_NE(records[name].bytes, damaged);
}

// The first menu choice loads the document: one pattern, three floors, and a nonzero area layer
// that the output layer shares. Popup 8 then lists one entry and popup 9 at least one. The second
// menu choice empties the pattern tree and the floors.
TEST_F(ShellTest, OpeningLoadsTheDocumentAndTheMenuClearsIt)
{
    LoadAddOn();
    ChooseMenu();
    EXPECT_EQ(QuadraturePalette.m_Param.m_AreaTree2.m_Child.size(), 1u);
    EXPECT_EQ(QuadraturePalette.m_Param.m_FloorParamArray.size(), 3u);
    EXPECT_NE(QuadraturePalette.m_Param.m_EnvParam.m_AreaLayer, 0);
    EXPECT_EQ(QuadraturePalette.m_Param.m_EnvParam.m_OutputLayer, QuadraturePalette.m_Param.m_EnvParam.m_AreaLayer);
    EXPECT_EQ(DGPopUpGetItemCount(dialId(), 8), 1);
    EXPECT_GE(DGPopUpGetItemCount(dialId(), 9), 1);

    ChooseMenu();
    EXPECT_TRUE(QuadraturePalette.m_Param.m_AreaTree2.m_Child.empty());
    EXPECT_TRUE(QuadraturePalette.m_Param.m_FloorParamArray.empty());
}

// Closing through item -1 keeps the loaded document. The next opening does not add a second
// pattern: the count stays at one.
TEST_F(ShellTest, TheCloseBoxKeepsTheDocumentUntilTheNextOpening)
{
    LoadAddOn();
    ChooseMenu();
    h->user().click(dialId(), -1);
    EXPECT_EQ(QuadraturePalette.m_Param.m_AreaTree2.m_Child.size(), 1u);
    ChooseMenu();
    EXPECT_EQ(QuadraturePalette.m_Param.m_AreaTree2.m_Child.size(), 1u);
}

TEST_F(ShellTest, ProjectEventsClearTheDocumentAlsoWithThePaletteClosed)
{
    LoadAddOn();
    ChooseMenu();
    h->user().click(dialId(), -1);
    // Closing the project empties the document even though the palette was already closed.
    h->user().closeProject();
    EXPECT_TRUE(QuadraturePalette.m_Param.m_AreaTree2.m_Child.empty());
}

// With the palette never opened, saving writes no record. While it is open, the pre-save writes
// the record even after the records were cleared. Once it is closed again, clearing and saving
// leave none.
TEST_F(ShellTest, ThePreSaveEventSavesTheDocumentOnlyWhileThePaletteIsOpen)
{
    LoadAddOn();
    const std::filesystem::path file = h->rootFolder() / "p.qhproj";
    ASSERT_EQ(h->saveProject(file), NoError);
    EXPECT_FALSE(HasRecord(*h));

    ChooseMenu();
    project().moduleRecords().clear();
    ASSERT_EQ(h->saveProject(file), NoError);
    EXPECT_TRUE(HasRecord(*h));

    ChooseMenu();
    project().moduleRecords().clear();
    ASSERT_EQ(h->saveProject(file), NoError);
    EXPECT_FALSE(HasRecord(*h));
}

// The settings dialog's mark of settings that differ from the settings
// file's, as the main palette's settings command shows it; then cancelled.
std::string CustomMark(host::Host& h)
{
    // Stays "(no dialog)" if dialog 32500 never appears, so a missing dialog shows up in the
    // comparison.
    std::string mark = "(no dialog)";
    // The handler is registered before the click that opens the dialog. It reads item 6's text,
    // then clicks item 2 to close the dialog.
    h.user().onDialog(32500, [&mark](host::DialogDriver& d) {
        mark = d.text(6);
        d.click(2);
    });
    h.user().click(QuadraturePalette.m_PaletteID, CQuadraturePalette::ITEM_ENVIRONMENT);
    return mark;
}

// With or without a settings file in the add-on's folder.
class ReopenTest : public ShellTest, public testing::WithParamInterface<bool> {};

// Run once without and once with a settings file. Reopening a saved project, with or without the
// palette, must keep both the saved bytes and the settings mark the same.
TEST_P(ReopenTest, AReopenAloneChangesNeitherTheSavedBytesNorTheCustomMark)
{
    if (GetParam()) {
        // The file is written before LoadAddOn, into the exec folder under the document's prefs
        // file name, so the add-on can read it when loading.
        CEnvParam file;
        file.m_TuboRate = 0.5;
        ASSERT_TRUE(file.SaveData(GS::UniString(CQuadratureParam::GetExecFolder(), CC_UTF8) +
                                  CQuadratureParam().m_PrefsFileName));
    }
    LoadAddOn();
    const CQuadratureParam& doc = QuadraturePalette.m_Param;
    const std::filesystem::path a = h->rootFolder() / "a.qhproj";
    const std::filesystem::path b = h->rootFolder() / "b.qhproj";
    const std::filesystem::path c = h->rootFolder() / "c.qhproj";
    const std::filesystem::path d = h->rootFolder() / "d.qhproj";
    ChooseMenu();
    ASSERT_TRUE(QuadraturePalette.IsToolPaletteOpened());
    // m_PrefsPath is empty exactly when no settings file was written.
    ASSERT_EQ(doc.m_PrefsPath.IsEmpty(), !GetParam());
    // The fresh opening's comparison and mark are the baseline that every reopening must match.
    const bool freshEqual = doc.m_EnvParam == doc.m_EnvParamFile;
    const std::string freshMark = CustomMark(*h);
    ASSERT_EQ(h->saveProject(a), NoError);
    ChooseMenu();

    // Reopened without the palette, the record stays as it was.
    ASSERT_EQ(h->openProjectFile(a), NoError);
    // The project is opened without the palette and saved again, and the bytes come out the same.
    ASSERT_EQ(h->saveProject(b), NoError);
    EXPECT_TRUE(testbytes::ReadFile(b) == testbytes::ReadFile(a));

    // Read back by the palette, an unchanged document saves the same bytes.
    for (const auto& [from, to] : {std::pair{b, c}, std::pair{c, d}}) {
        // The loop chains b to c, then c to d. The second round trip checks that bytes the palette
        // has already read back and saved stay stable.
        SCOPED_TRACE(to.filename().string());
        ASSERT_EQ(h->openProjectFile(from), NoError);
        ChooseMenu();
        ASSERT_TRUE(QuadraturePalette.IsToolPaletteOpened());
        // The comparison behind the mark, and the mark itself.
        EXPECT_EQ(doc.m_EnvParam == doc.m_EnvParamFile, freshEqual);
        EXPECT_EQ(CustomMark(*h), freshMark);
        if (!GetParam()) {
            EXPECT_TRUE(doc.m_EnvParamFile == CEnvParam()) << "without a file the copy keeps the built-in defaults";
        }
        ASSERT_EQ(h->saveProject(to), NoError);
        const testbytes::Bytes saved = testbytes::ReadFile(to);
        const testbytes::Bytes before = testbytes::ReadFile(from);
        EXPECT_TRUE(saved == before) << saved.size() << " bytes against " << before.size();
        // The palette is closed, so the next pass opens it afresh from the file.
        ChooseMenu();
    }
}

// testing::Bool runs the test with false, then with true.
INSTANTIATE_TEST_SUITE_P(SettingsFile, ReopenTest, testing::Bool());

class PatternTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        LoadAddOn();
        ChooseMenu();
        // The sub-palette in m_pFunc2 is replaced by a recorder. sub keeps a pointer to it for
        // reading the hints it receives.
        sub = new RecordingSubPalette(&QuadraturePalette);
        QuadraturePalette.m_pFunc2.reset(sub);
    }
    CQuadratureParam& doc() { return QuadraturePalette.m_Param; }
    RecordingSubPalette* sub = nullptr;
};

TEST_F(PatternTest, WithOnePatternDeleteIsDisabledAndCopyEnablesIt)
{
    // With one pattern, item 7 (delete) is disabled and item 6 (copy) is enabled.
    EXPECT_FALSE(DGIsItemEnabled(dialId(), 7));
    EXPECT_TRUE(DGIsItemEnabled(dialId(), 6));
    const int first = doc().m_CurrentTree;

    h->user().click(dialId(), 6);
    ASSERT_EQ(doc().m_AreaTree2.m_Child.size(), 2u);
    // The copy is added both to m_AreaTree2 and to m_AreaTreeStore. It becomes current, is
    // selected as entry 2 of popup 8, and sends the single hint 14.
    EXPECT_EQ(doc().m_AreaTreeStore.m_Child.size(), 2u);
    EXPECT_NE(doc().m_CurrentTree, first);
    EXPECT_EQ(doc().m_CurrentTree, doc().m_AreaTree2.m_Child.back().m_AreaCode);
    EXPECT_EQ(DGPopUpGetItemCount(dialId(), 8), 2);
    EXPECT_EQ(DGPopUpGetSelected(dialId(), 8), 2);
    EXPECT_TRUE(DGIsItemEnabled(dialId(), 7));
    EXPECT_EQ(sub->hints, std::vector<int>{14});
    EXPECT_NE(DGPopUpGetItemText(dialId(), 8, 1), DGPopUpGetItemText(dialId(), 8, 2));
}

TEST_F(PatternTest, SwitchingThePatternSendsHints14Then10AndEmptiesTheUndoStack)
{
    h->user().click(dialId(), 6);
    // The copy's hint is cleared, and SetUndo2 fills the undo stack, so only the switch's effects
    // are counted.
    sub->hints.clear();
    doc().SetUndo2();
    ASSERT_FALSE(doc().m_UndoParam2.empty());

    DGPopUpSelectItem(dialId(), 8, 1);
    // Selecting the popup entry alone does not notify the palette, so its change handler is called
    // directly.
    QuadraturePalette.DoMsgChange(dialId(), 8, 0);
    EXPECT_EQ(doc().m_CurrentTree, doc().m_AreaTree2.m_Child.front().m_AreaCode);
    EXPECT_EQ(sub->hints, (std::vector<int>{14, 10}));
    EXPECT_TRUE(doc().m_UndoParam2.empty());
}

TEST_F(PatternTest, DeletingAsksFirstAndMakesTheFirstPatternCurrent)
{
    h->user().click(dialId(), 6);
    sub->hints.clear();

    // Answering 2 declines the deletion: both patterns stay, and no hint is sent.
    h->user().answerAlert(2);
    h->user().click(dialId(), 7);
    EXPECT_EQ(doc().m_AreaTree2.m_Child.size(), 2u);
    EXPECT_TRUE(sub->hints.empty());

    // Answering 1 confirms. One pattern is left in both lists, the first is current, hint 15 is
    // sent, and delete is disabled again.
    h->user().answerAlert(1);
    h->user().click(dialId(), 7);
    const host::AlertRecord& alert = h->dialogs().alerts().back();
    EXPECT_EQ(alert.largeText, "現在選択されている計算パターンを削除します。\nよろしいですか？");
    ASSERT_EQ(doc().m_AreaTree2.m_Child.size(), 1u);
    EXPECT_EQ(doc().m_AreaTreeStore.m_Child.size(), 1u);
    EXPECT_EQ(doc().m_CurrentTree, doc().m_AreaTree2.m_Child.front().m_AreaCode);
    EXPECT_EQ(sub->hints, std::vector<int>{15});
    EXPECT_FALSE(DGIsItemEnabled(dialId(), 7));
}

TEST_F(PatternTest, APatternDifferingFromItsStoredStateIsMarked)
{
    CAreaTree& pattern = doc().m_AreaTree2.m_Child.front();
    // Changing only the layer leaves the entry's first byte unchanged. Changing the operator
    // prefixes the entry with '*'. SetTreeItem refreshes the popup each time.
    pattern.m_Layer = 99;
    QuadraturePalette.SetTreeItem();
    EXPECT_EQ(DGPopUpGetItemText(dialId(), 8, 1).ToCStr(CC_UTF8).Get()[0], '\xE6') << "a layer alone is no change";

    pattern.m_Operator = pattern.m_Operator + 1;
    QuadraturePalette.SetTreeItem();
    EXPECT_EQ(DGPopUpGetItemText(dialId(), 8, 1).ToCStr(CC_UTF8).Get()[0], '*');
}

} // namespace
} // namespace shelltest
