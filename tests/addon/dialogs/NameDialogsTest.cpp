/*
 * Covers three small dialogs: the name editor (CDlgEditName, dialog 32506), the pattern picker
 * (CDlgSelectTree, 32508) and the tree show-item switches (CDlgEditTreeShowItem, 32533). Each test
 * queues a handler with onDialog before DoModal, which returns the button the handler pressed: 1
 * accepts and 2 cancels. A refused press leaves the dialog open, so a handler may press again.
 * Alerts raised along the way are read back with AlertTexts.
 */
#include "addon/dialogs/DlgEditName.hpp"
#include "addon/dialogs/DlgEditTreeShowItem.hpp"
#include "addon/dialogs/DlgSelectTree.hpp"

#include "DialogFixture.hpp"

namespace {

using dialogtest::DialogTest;
using dialogtest::MakePattern;
using dialogtest::Uni;
using dialogtest::Utf8;

class EditName : public DialogTest {};

TEST_F(EditName, ShowsTheProposedNameAndReturnsTheTypedOne)
{
    // The preset m_Name is shown in field 5, and the typed text replaces it when 1 is pressed,
    // with no alert.
    CDlgEditName dlg;
    dlg.m_Name = Uni("標準設定");
    std::string shown;
    dialogs().onDialog(32506, [&](host::DialogDriver& d) {
        shown = d.text(5);
        d.setText(5, "新しい設定");
        d.click(1);
    });
    EXPECT_EQ(dlg.DoModal(), 1);
    EXPECT_EQ(shown, "標準設定");
    EXPECT_EQ(Utf8(dlg.m_Name), "新しい設定");
    EXPECT_TRUE(AlertTexts().empty());
}

TEST_F(EditName, RefusesEmptyAndUsedNamesUntilChanged)
{
    struct Case {
        const char* typed;
        const char* alert;
    };
    const Case cases[] = {
        {"", "名前を入力してください"},
        {"A", "この名前は既に使用されています。"},
    };
    // Each case types a refused text, which leaves the dialog open with one alert, and then types
    // C, which is accepted. The alerts are cleared first because they build up across cases.
    for (const Case& c : cases) {
        dialogs().clearAlerts();
        CDlgEditName dlg;
        dlg.m_NameArray = {Uni("A"), Uni("B")};
        bool stayedOpen = false;
        dialogs().onDialog(32506, [&](host::DialogDriver& d) {
            d.setText(5, c.typed);
            d.click(1);
            stayedOpen = d.isOpen();
            d.setText(5, "C");
            d.click(1);
        });
        EXPECT_EQ(dlg.DoModal(), 1) << c.typed;
        EXPECT_TRUE(stayedOpen) << c.typed;
        EXPECT_EQ(AlertTexts(), std::vector<std::string>{c.alert});
        ASSERT_FALSE(dialogs().alerts().empty());
        EXPECT_EQ(dialogs().alerts()[0].title, "ソルカ");
        EXPECT_EQ(dialogs().alerts()[0].buttons, std::vector<std::string>{"Ok"});
        EXPECT_EQ(Utf8(dlg.m_Name), "C");
    }
}

TEST_F(EditName, AProposedNameInUseIsRefusedAsItStands)
{
    // A preset name that is already in m_NameArray is refused even when it is not edited, and
    // cancel then returns 2.
    CDlgEditName dlg;
    dlg.m_Name = Uni("パターン");
    dlg.m_NameArray = {Uni("パターン")};
    dialogs().onDialog(32506, [](host::DialogDriver& d) {
        d.click(1);
        d.click(2);
    });
    EXPECT_EQ(dlg.DoModal(), 2);
    EXPECT_EQ(AlertTexts(), std::vector<std::string>{"この名前は既に使用されています。"});
}

TEST_F(EditName, BlanksAndNamesDifferingInCaseOrWidthAreAccepted)
{
    // The names are compared exactly, with no trimming and no folding of case or full width, so
    // blanks, "a" and "Ａ" all pass against "A".
    for (const char* typed : {"   ", "a", "Ａ"}) {
        CDlgEditName dlg;
        dlg.m_NameArray = {Uni("A")};
        dialogs().onDialog(32506, [&](host::DialogDriver& d) {
            d.setText(5, typed);
            d.click(1);
        });
        EXPECT_EQ(dlg.DoModal(), 1) << typed;
        EXPECT_EQ(Utf8(dlg.m_Name), typed);
    }
    EXPECT_TRUE(AlertTexts().empty());
}

class SelectTree : public DialogTest {
protected:
    void SetUp() override
    {
        // Adds two stored patterns, which fill pop-up 4 in the order they are added.
        doc.m_EnvParam.m_QuadratureParamArray.Add(MakePattern("建物"));
        doc.m_EnvParam.m_QuadratureParamArray.Add(MakePattern("住戸"));
    }
};

TEST_F(SelectTree, ListsTheStoredPatternsAndReturnsTheChoiceAndTheLayer)
{
    CDlgSelectTree dlg(&doc);
    dlg.m_Layer = 3;
    std::vector<std::string> texts;
    short selected = 0;
    std::int32_t shownLayer = 0;
    dialogs().onDialog(32508, [&](host::DialogDriver& d) {
        texts = d.popUpTexts(4);
        selected = d.popUpSelected(4);
        shownLayer = DGUserControlGetValue(d.dialogId(), 7);
        d.setUserControlValue(7, 5);
        // Entry 2 is stored as m_TreeIndex 1, because the index counts from 0. Control 7 shows the
        // preset layer 3 and takes 5.
        d.selectPopUp(4, 2);
        d.click(1);
    });
    EXPECT_EQ(dlg.DoModal(), 1);
    EXPECT_EQ(texts, (std::vector<std::string>{"建物", "住戸"}));
    EXPECT_EQ(selected, 1);
    EXPECT_EQ(shownLayer, 3);
    EXPECT_EQ(dlg.m_TreeIndex, 1);
    EXPECT_EQ(dlg.m_Layer, 5) << "the layer follows the change, also after the pop-up's";
}

TEST_F(SelectTree, OkWithoutChangesKeepsThePresets)
{
    CDlgSelectTree dlg(&doc);
    dlg.m_Layer = 4;
    // OK without a change returns m_TreeIndex 0 and the preset layer.
    dialogs().onDialog(32508, [](host::DialogDriver& d) { d.click(1); });
    EXPECT_EQ(dlg.DoModal(), 1);
    EXPECT_EQ(dlg.m_TreeIndex, 0);
    EXPECT_EQ(dlg.m_Layer, 4);
}

TEST_F(SelectTree, APatternWithoutItsFolderObjectIsAnAssertionButKeepsItsPlace)
{
    CQuadratureParam broken = MakePattern("壊れた");
    broken.m_Area4ObjectArray.clear();
    doc.m_EnvParam.m_QuadratureParamArray.Add(broken);
    doc.m_EnvParam.m_QuadratureParamArray.Add(MakePattern("最後"));
    // The counter is static so the handler, which captures nothing, can still count reports. It is
    // reset because a static keeps its value between runs.
    static int reported = 0;
    reported = 0;
    qel::AssertHandler previous = qel::SetAssertHandler([](const qel::AssertionFailure&) { ++reported; });
    CDlgSelectTree again(&doc);
    std::vector<std::string> texts;
    dialogs().onDialog(32508, [&](host::DialogDriver& d) {
        texts = d.popUpTexts(4);
        d.selectPopUp(4, 4);
        d.click(1);
    });
    const long long result = again.DoModal();
    // The previous handler is restored before the checks, so the replaced handler does not outlive
    // this test.
    qel::SetAssertHandler(previous);
    EXPECT_EQ(reported, 1);
    EXPECT_EQ(result, 1);
    // The broken pattern raises one assertion and shows an empty text but keeps its entry, so
    // entry 4 still maps to index 3.
    EXPECT_EQ(texts, (std::vector<std::string>{"建物", "住戸", "", "最後"}));
    EXPECT_EQ(again.m_TreeIndex, 3);
}

TEST(EditTreeShowItem, StartsWithEverySwitchOn)
{
    CDlgEditTreeShowItem dlg;
    EXPECT_TRUE(dlg.m_bFloorArea && dlg.m_bTotalArea && dlg.m_bMark);
}

class TreeShowItem : public DialogTest {};

TEST_F(TreeShowItem, ShowsAndReturnsTheThreeSwitches)
{
    CDlgEditTreeShowItem dlg;
    dlg.m_bTotalArea = false;
    std::vector<double> shown;
    dialogs().onDialog(32533, [&](host::DialogDriver& d) {
        // Items 4, 5 and 6 show the three switches as 1 or 0, so the preset false total shows 0.
        shown = {d.value(4), d.value(5), d.value(6)};
        d.check(4, false);
        d.check(6, false);
        d.click(1);
    });
    EXPECT_EQ(dlg.DoModal(), 1);
    EXPECT_EQ(shown, (std::vector<double>{1, 0, 1}));
    EXPECT_FALSE(dlg.m_bFloorArea || dlg.m_bTotalArea || dlg.m_bMark);
}

TEST_F(TreeShowItem, CancelKeepsThePresets)
{
    CDlgEditTreeShowItem dlg;
    // Unchecking item 4 and then cancelling leaves the members at their presets.
    dialogs().onDialog(32533, [](host::DialogDriver& d) {
        d.check(4, false);
        d.click(2);
    });
    EXPECT_EQ(dlg.DoModal(), 2);
    EXPECT_TRUE(dlg.m_bFloorArea);
}

} // namespace
