// The main palette's commands that run the settings dialogs.

#include "DialogFixture.hpp"
#include "shell/ShellFixture.hpp"

#include "host/emulator/project/UndoHistory.hpp"

namespace {

using dialogtest::MakePattern;
using dialogtest::NameOf;

// Fixture for the settings and tree-insert commands: each test registers a handler for a dialog ID
// before the palette click that opens it, and the handler plays the user inside the dialog.
class PaletteDialogs : public shelltest::ShellTest {
protected:
    // The add-on is loaded and the menu chosen before m_pFunc2 is reset. The recording sub palette
    // therefore replaces whatever m_pFunc2 held by then, and every hint a command sends ends up in
    // sub->hints.
    void SetUp() override
    {
        ShellTest::SetUp();
        LoadAddOn();
        ChooseMenu();
        sub = new shelltest::RecordingSubPalette(&QuadraturePalette);
        QuadraturePalette.m_pFunc2.reset(sub);
        // The settings dialog appends the record of its first mark pair
        // when the settings lack it, which counts as a change.
        doc().m_EnvParam.m_AttributeCommonParamArray.Search(1, 1);
    }
    CQuadratureParam& doc() { return QuadraturePalette.m_Param; }
    // The stored patterns of the settings; the insert button follows them.
    void Store(std::vector<CQuadratureParam> patterns)
    {
        CQuadratureParamArray& stored = doc().m_EnvParam.m_QuadratureParamArray;
        stored.Clear();
        for (const CQuadratureParam& p : patterns)
            stored.Add(p);
        // Called after the list is rebuilt so the insert item follows the new patterns; Store({})
        // leaves it disabled, which the empty-list test goes around by calling the command
        // directly.
        QuadraturePalette.EnableItem(dialId());
    }
    // Not owned here, since m_pFunc2 holds it after SetUp; tests only read its hints, one number
    // per hint sent, in order.
    shelltest::RecordingSubPalette* sub = nullptr;
};

TEST_F(PaletteDialogs, TreeInsertCopiesTheChosenStoredPatternOnTheChosenLayer)
{
    Store({MakePattern("建物"), MakePattern("住戸", {-3, 4})});
    const std::size_t before = doc().m_AreaTree2.m_Child.size();
    const short figureLayer = doc().m_EnvParam.m_AreaLayer;
    // One above the figure layer (3 gives 4), so the added node's m_Layer can only match if
    // control 7's value was taken.
    const short otherLayer = static_cast<short>(figureLayer + 1);
    std::vector<std::string> offered;
    // Popup 4's names are read before choosing, so offered lists every stored pattern; selectPopUp
    // counts from 1, so item 2 picks "住戸", the second pattern.
    h->user().onDialog(32508, [&](host::DialogDriver& d) {
        offered = d.popUpTexts(4);
        d.selectPopUp(4, 2);
        d.setUserControlValue(7, otherLayer);
        d.click(1);
    });
    h->user().click(dialId(), 5);

    EXPECT_EQ(offered, (std::vector<std::string>{"建物", "住戸"}));
    ASSERT_EQ(doc().m_AreaTree2.m_Child.size(), before + 1);
    CAreaTree& added = doc().m_AreaTree2.m_Child.back();
    EXPECT_EQ(doc().m_CurrentTree, added.m_AreaCode);
    EXPECT_EQ(NameOf(doc(), added.m_AreaCode), "住戸");
    // The pattern made with the codes {-3, 4} comes back as one child holding two nodes, so the
    // whole subtree is copied.
    ASSERT_EQ(added.m_Child.size(), 1u);
    EXPECT_EQ(added.m_Child[0].m_Child.size(), 2u);
    EXPECT_EQ(added.m_Layer, otherLayer);
    // The stored tree grows in step with m_AreaTree2, and exactly one hint, 14, reaches the sub
    // palette.
    EXPECT_EQ(doc().m_AreaTreeStore.m_Child.size(), before + 1);
    EXPECT_EQ(sub->hints, std::vector<int>{14});
}

TEST_F(PaletteDialogs, TreeInsertOfAPatternWhoseRoundingSetIsGoneSetsItAnewAndShowsIt)
{
    // The settings now hold the default set and set 4; the pattern points at 7, which neither has,
    // so the insert writes ID 0 into both trees, selects popup item 1 and alerts with the
    // pattern's name.
    doc().m_EnvParam.m_RoundTypeParamArray.emplace_back(4, u"切り上げ");
    CQuadratureParam pattern = MakePattern("住戸");
    pattern.m_AreaTree2.m_Child.front().m_RoundTypeParamID = 7;   // deleted since
    Store({pattern});
    h->user().onDialog(32508, [](host::DialogDriver& d) { d.click(1); });
    h->user().click(dialId(), 5);

    const CAreaTree& added = doc().m_AreaTree2.m_Child.back();
    EXPECT_EQ(added.m_RoundTypeParamID, 0) << "the first set, as loading gives it";
    EXPECT_EQ(doc().m_AreaTreeStore.m_Child.back().m_RoundTypeParamID, 0);
    EXPECT_EQ(DGPopUpGetSelected(dialId(), CQuadraturePalette::ITEM_ROUND_POPUP), 1);
    ASSERT_FALSE(h->dialogs().alerts().empty());
    EXPECT_NE(h->dialogs().alerts().back().largeText.find("住戸 の端数処理が見つかりません。"), std::string::npos);
}

TEST_F(PaletteDialogs, TreeInsertKeepsTheFigureLayerAsNoneAndCancelChangesNothing)
{
    Store({MakePattern("建物", {-3})});
    const std::size_t before = doc().m_AreaTree2.m_Child.size();

    // Cancel first, which must leave the count as before; then OK without touching control 7 adds
    // the node with layer 0.
    h->user().onDialog(32508, [](host::DialogDriver& d) { d.click(2); });
    h->user().click(dialId(), 5);
    EXPECT_EQ(doc().m_AreaTree2.m_Child.size(), before);

    h->user().onDialog(32508, [](host::DialogDriver& d) { d.click(1); });
    h->user().click(dialId(), 5);
    ASSERT_EQ(doc().m_AreaTree2.m_Child.size(), before + 1);
    EXPECT_EQ(doc().m_AreaTree2.m_Child.back().m_Layer, 0) << "the figure layer is kept as no own layer";
}

TEST_F(PaletteDialogs, TreeInsertWithoutStoredPatternsInsertsNothing)
{
    Store({});
    // The button is disabled then; the command itself also refuses the -1.
    const CAreaTree before = doc().m_AreaTree2;
    h->user().onDialog(32508, [](host::DialogDriver& d) { d.click(1); });
    EXPECT_EQ(QuadraturePalette.DoTreeInsert(dialId()), NoError);
    EXPECT_TRUE(doc().m_AreaTree2 == before);
    EXPECT_TRUE(h->dialogs().cancelledDialogs().empty());
}

// Undo history titles as UTF-8, in the order the history gives them; tests use the last one and
// the count.
std::vector<std::string> Titles(host::Host& h)
{
    std::vector<std::string> titles;
    for (const GS::UniString& t : h.undoHistory().commandTitles())
        titles.push_back(t.ToCStr(CC_UTF8).Get());
    return titles;
}

TEST_F(PaletteDialogs, SettingsTakenAfterTheQuestionReplaceTheFigures)
{
    h->user().onDialog(32500, [](host::DialogDriver& d) {
        d.page(7, 2).check(4, !d.page(7, 2).value(4));  // comma in drawn lengths
        d.click(1);
    });
    const bool before = doc().m_EnvParam.m_bCommaDrawnLength;
    sub->hints.clear();
    // The answer is queued before the click because the question comes up during the command;
    // answer 1 applies, giving hints 7 then 11 and one undo command titled "ソルカ[環境設定]".
    h->user().answerAlert(1);
    h->user().click(dialId(), 4);
    ASSERT_FALSE(h->dialogs().alerts().empty());
    EXPECT_EQ(h->dialogs().alerts().back().largeText, "更新を適用します。よろしいですか？");
    EXPECT_NE(doc().m_EnvParam.m_bCommaDrawnLength, before);
    EXPECT_EQ(sub->hints, (std::vector<int>{7, 11}));
    const std::vector<std::string> titles = Titles(*h);
    ASSERT_FALSE(titles.empty());
    EXPECT_EQ(titles.back(), "ソルカ[環境設定]");
}

TEST_F(PaletteDialogs, SettingsAreDroppedOnNoAndWithoutChangesNothingIsAsked)
{
    const CEnvParam before = doc().m_EnvParam;
    h->user().onDialog(32500, [](host::DialogDriver& d) {
        d.page(7, 2).setValue(15, 0.5);
        d.click(1);
    });
    // Answer 2 drops the change: one alert, and the settings still equal the copy taken before.
    h->user().answerAlert(2);
    h->user().click(dialId(), 4);
    EXPECT_EQ(h->dialogs().alerts().size(), 1u);
    EXPECT_TRUE(doc().m_EnvParam == before);

    // Cleared so the second run checks only its own alerts; an OK with nothing changed asks
    // nothing and changes nothing.
    h->dialogs().clearAlerts();
    h->user().onDialog(32500, [](host::DialogDriver& d) { d.click(1); });
    h->user().click(dialId(), 4);
    EXPECT_TRUE(h->dialogs().alerts().empty());
    EXPECT_TRUE(doc().m_EnvParam == before);
}

TEST_F(PaletteDialogs, ATsuboFactorAloneIsTakenWithoutReplacingFigures)
{
    h->user().onDialog(32500, [](host::DialogDriver& d) {
        d.page(7, 2).setValue(15, 0.5);
        d.click(1);
    });
    // Counted before the click: a tsubo-only change, answered with 1, sets m_TuboRate to 0.5 and
    // adds no undo command.
    const std::size_t commands = Titles(*h).size();
    h->user().answerAlert(1);
    h->user().click(dialId(), 4);
    EXPECT_EQ(doc().m_EnvParam.m_TuboRate, 0.5);
    EXPECT_EQ(Titles(*h).size(), commands);
}

TEST_F(PaletteDialogs, AnImportFollowedByCancelLeavesTheDocument)
{
    CEnvParam file;
    file.m_TuboRate = 0.7;
    // A settings file with tsubo factor 0.7 for the import to pick; chooseFile queues its path for
    // the file dialog.
    const std::string path = (h->rootFolder() / "cancelled.dat").string();
    ASSERT_TRUE(file.SaveData(GS::UniString(path.c_str(), CC_UTF8)));
    const CEnvParam before = doc().m_EnvParam;
    const CEnvParam loaded = doc().m_EnvParamFile;
    const GS::UniString prefsPath = doc().m_PrefsPath;
    h->dialogs().chooseFile(path);
    h->user().onDialog(32500, [](host::DialogDriver& d) {
        // 3 imports the chosen file into the dialog, then 2 cancels; the document's settings, its
        // loaded copy and its prefs path must all stay as they were.
        d.click(3);
        d.click(2);
    });
    h->user().click(dialId(), 4);
    EXPECT_TRUE(doc().m_EnvParam == before);
    EXPECT_TRUE(doc().m_EnvParamFile == loaded);
    EXPECT_TRUE(doc().m_PrefsPath == prefsPath);
}

} // namespace
