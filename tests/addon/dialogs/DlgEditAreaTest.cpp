/*
 * Tests typed-area parsing and the area editing dialogs. ReadTypedArea turns text into an area in
 * millionths held in a long long, and the table tests pin down its truncation, the forms it
 * accepts and what it refuses. The dialog tests follow the fixture's pattern: a callback
 * registered with OnDialog drives the controls, and DoModal then returns OK or Cancel, after which
 * the dialog's fields show what was kept. Rule builds rounding rules from a type number and a
 * digit, and the pop-ups are checked by position against those numbers. Alerts raised on OK are
 * collected by the fixture and compared in order.
 */
#include "addon/dialogs/DlgCreateTreeItem.hpp"
#include "addon/dialogs/DlgEditArea.hpp"

#include "library/core/QelAssert.hpp"
#include "tests/addon/dialogs/EditDialogFixture.hpp"

#include <gmock/gmock.h>

#include <climits>

namespace {

using ::testing::ElementsAre;
using editdialogtest::EditDialogTest;
using editdialogtest::Utf8;

// Builds a rounding rule from a raw type number and digit, so tests can use the numbers the
// pop-ups map to, including 0 and 4.
CRoundTypeItem Rule(int type, int digit)
{
    return CRoundTypeItem(static_cast<CRoundTypeTable::ROUNDTYPE>(type), digit);
}

TEST(ReadTypedArea, IsTheExactDecimalTruncatedAtTheSixthPlace)
{
    struct Case {
        const char* text;
        long long area;
    };
    // Areas are in millionths, so 12.5 gives 12500000. Digits past the sixth are dropped, not
    // rounded, for both 1.0000009 and -1.0000009. Commas, a leading sign or spaces and exponents
    // are read. 7m2 gives 7, and text with no number gives 0 yet still succeeds.
    // 9223372036854.775807 is exactly LLONG_MAX in millionths.
    const Case cases[] = {
        {"12.5", 12500000},
        {"1.005", 1005000},
        {"0.1", 100000},
        {"1.0000009", 1000000},
        {"-1.0000009", -1000000},
        {"  +3", 3000000},
        {"1,234.5", 1234500000},
        {"1,234.500000", 1234500000},
        {"2.5e2", 250000000},
        {"25E-1", 2500000},
        {"1e-7", 0},
        {"7m2", 7000000},
        {"abc", 0},
        {"", 0},
        {".5", 500000},
        {"9223372036854.775807", LLONG_MAX},
    };
    for (const Case& c : cases) {
        // The starting value -99 shows that every case writes the area.
        long long area = -99;
        EXPECT_TRUE(ReadTypedArea(GS::UniString(c.text, CC_UTF8), area)) << c.text;
        EXPECT_EQ(area, c.area) << c.text;
    }
}

TEST(ReadTypedArea, RefusesWhatNoAreaHoldsAndKeepsTheArea)
{
    // These texts return false: a whole part of 9223372036855, which is past the largest whole
    // part 9223372036854, plus infinities, NaN and an overflowing exponent.
    for (const char* text : {"9223372036855", "1e30", "inf", "-Infinity", "nan", "1e99999999999"}) {
        // The value 42 must survive each refusal.
        long long area = 42;
        EXPECT_FALSE(ReadTypedArea(GS::UniString(text, CC_UTF8), area)) << text;
        EXPECT_EQ(area, 42) << text;
    }
}

class DlgEditArea2Test : public EditDialogTest {
protected:
    std::unique_ptr<CDlgEditArea2> Dialog(bool top, CRoundTypeItem all, CRoundTypeItem floor)
    {
        // Builds an area element dialog on doc with element name E1, pattern Plan and the given
        // rules. top says whether the item is the pattern's top item; the tests show that only
        // then is the pattern name field editable.
        auto dlg = std::make_unique<CDlgEditArea2>(&doc, true, top);
        dlg->m_Name = CAreaNameArray(u"E1");
        dlg->m_PatternName = GS::UniString(u"Plan");
        dlg->m_AllFloorRoundType = all;
        dlg->m_FloorRoundType = floor;
        return dlg;
    }
};

TEST_F(DlgEditArea2Test, TypePopUpsOfferByTheStoredType)
{
    auto dlg = Dialog(false, Rule(1, 2), Rule(4, 3));
    OnDialog(32522, [&](host::DialogDriver& d) {
        // The all-stories type pop-up has three entries, while the per-story one adds a first
        // entry. The digit pop-up runs from the 0th place to the 6th.
        EXPECT_THAT(d.popUpTexts(10), ElementsAre("四捨五入", "切り捨て", "切り上げ"));
        EXPECT_THAT(d.popUpTexts(13), ElementsAre("デフォルト", "四捨五入", "切り捨て", "切り上げ"));
        EXPECT_EQ(d.popUpTexts(11).front(), "小数点第0位");
        EXPECT_EQ(d.popUpTexts(11).back(), "小数点第6位");
        // Stored type 4 shows as that first entry. Picking another entry and coming back to it
        // therefore returns Rule(4, 3) unchanged.
        EXPECT_EQ(d.popUpSelected(13), 1);
        d.selectPopUp(13, 3);  // 切り捨て
        d.selectPopUp(13, 1);  // デフォルト may be chosen where offered
        d.click(DG_OK);
    });
    EXPECT_EQ(dlg->DoModal(), DG_OK);
    EXPECT_EQ(dlg->m_AllFloorRoundType, Rule(1, 2));
    EXPECT_EQ(dlg->m_FloorRoundType, Rule(4, 3));
}

TEST_F(DlgEditArea2Test, UndefinedCanBeKeptButNeverChosen)
{
    auto dlg = Dialog(false, Rule(0, 9), Rule(2, 2));
    OnDialog(32522, [&](host::DialogDriver& d) {
        // An undefined stored type gives the pop-up five entries instead of three.
        EXPECT_EQ(d.popUpTexts(10).size(), 5u);
        // Entry 5 is type 3. Choosing the undefined entry afterwards is undone, and the digit 9,
        // which lies outside 0 to 6, comes back as 0.
        d.selectPopUp(10, 5);  // 切り上げ
        d.selectPopUp(10, 1);  // 未定義: back to 切り上げ
        EXPECT_EQ(d.popUpSelected(10), 5);
        d.click(DG_OK);
    });
    EXPECT_EQ(dlg->DoModal(), DG_OK);
    EXPECT_EQ(dlg->m_AllFloorRoundType, Rule(3, 0)) << "a digit no entry carries comes back as 0";
}

TEST_F(DlgEditArea2Test, TypedAreaIsReadWhenTypedAndShownInTheFigureAreaFormat)
{
    auto dlg = Dialog(false, Rule(2, 2), Rule(2, 2));
    dlg->m_Mode = CArea2ObjectFloor::MODE_MANUAL;
    dlg->m_ManualArea = 2000000;
    dlg->m_ManualEquation = GS::UniString(u"2×1");
    OnDialog(32522, [&](host::DialogDriver& d) {
        // The manual radio is on, and the area 2000000 shows as 2.000000, six decimals of
        // millionths.
        EXPECT_EQ(d.value(19), 1);
        EXPECT_EQ(d.text(23), "2.000000");
        // 12.5 is read and redrawn as 12.500000. ReadTypedArea refuses 1e40, so the last good text
        // returns.
        d.setText(23, "12.5");
        EXPECT_EQ(d.text(23), "12.500000");
        d.setText(23, "1e40");
        EXPECT_EQ(d.text(23), "12.500000") << "refused, the area stays";
        d.setText(21, "5×2.5");
        d.click(DG_OK);
    });
    EXPECT_EQ(dlg->DoModal(), DG_OK);
    EXPECT_EQ(dlg->m_ManualArea, 12500000);
    EXPECT_EQ(Utf8(dlg->m_ManualEquation), "5×2.5");
    EXPECT_EQ(dlg->m_Mode, CArea2ObjectFloor::MODE_MANUAL);
}

TEST_F(DlgEditArea2Test, TypedFieldsWorkOnlyForTheTypedAreaAndModesComeBack)
{
    auto dlg = Dialog(false, Rule(2, 2), Rule(2, 2));
    dlg->m_Mode = CArea2ObjectFloor::MODE_AUTO;
    dlg->m_ManualArea = 7;
    OnDialog(32522, [&](host::DialogDriver& d) {
        // In automatic mode the equation and area fields are disabled. Clicking item 18 picks
        // MODE_AUTO_LIST, and the untouched manual area 7 and the pattern name pass through.
        EXPECT_EQ(d.value(17), 1);
        EXPECT_FALSE(d.enabled(21));
        EXPECT_FALSE(d.enabled(23));
        EXPECT_FALSE(d.enabled(5)) << "not the pattern's top item";
        d.click(18);
        d.click(DG_OK);
    });
    EXPECT_EQ(dlg->DoModal(), DG_OK);
    EXPECT_EQ(dlg->m_Mode, CArea2ObjectFloor::MODE_AUTO_LIST);
    EXPECT_EQ(dlg->m_ManualArea, 7);
    EXPECT_EQ(Utf8(dlg->m_PatternName), "Plan");
}

TEST_F(DlgEditArea2Test, EmptyNamesAreRefusedAndCancelClosesAnyway)
{
    auto dlg = Dialog(true, Rule(2, 2), Rule(2, 2));
    OnDialog(32522, [&](host::DialogDriver& d) {
        EXPECT_EQ(d.text(5), "Plan");
        // An empty element name and then an empty pattern name each raise an alert and keep the
        // dialog open. Cancel closes it without any check.
        d.setText(7, "");
        d.click(DG_OK);
        EXPECT_TRUE(d.isOpen());
        d.setText(7, "E2");
        d.setText(5, "");
        d.click(DG_OK);
        EXPECT_TRUE(d.isOpen());
        d.click(DG_CANCEL);
    });
    EXPECT_EQ(dlg->DoModal(), DG_CANCEL);
    // Each refused OK raises one alert, in order, and each alert has the same title and a single
    // button.
    EXPECT_THAT(AlertTexts(), ElementsAre("要素名を入力してください", "パターン名を入力してください"));
    EXPECT_EQ(Alerts()[0].title, "ソルカ");
    EXPECT_THAT(Alerts()[0].buttons, ElementsAre("Ok"));
}

class DlgEditArea4Test : public EditDialogTest {};

TEST_F(DlgEditArea4Test, TheTopFolderShowsThePatternLayerAndRefusesAnEmptyPatternName)
{
    // Layer 7 on the pattern's top node shows in the disabled user control 15.
    pd.Node(1)->m_Layer = 7;
    CDlgEditArea4 dlg(&doc, true, true);
    dlg.m_Name = CAreaNameArray(u"Top");
    dlg.m_PatternName = GS::UniString(u"Plan");
    dlg.m_AllFloorRoundType = Rule(4, 2);
    dlg.m_FloorRoundType = Rule(0, 2);
    OnDialog(32532, [&](host::DialogDriver& d) {
        EXPECT_TRUE(d.visible(15));
        EXPECT_FALSE(d.enabled(15));
        EXPECT_EQ(DGUserControlGetValue(d.dialogId(), 15), 7);
        // For stored type 4 the pop-up has four entries. Entry 3 is type 2, and the first entry is
        // refused as a new choice, so entry 3 stays.
        EXPECT_EQ(d.popUpTexts(10).size(), 4u);
        d.selectPopUp(10, 3);  // 切り捨て
        d.selectPopUp(10, 1);  // デフォルト is not chosen anew
        EXPECT_EQ(d.popUpSelected(10), 3);
        // Selecting entry 2 does not take. The pop-up returns to entry 1, and the per-story rule
        // comes back as Rule(0, 2).
        d.selectPopUp(13, 2);  // デフォルト keeps 未定義
        EXPECT_EQ(d.popUpSelected(13), 1);
        // The empty pattern name raises one alert and blocks the first OK; the second OK, with a
        // name, closes the dialog.
        d.setText(5, "");
        d.click(DG_OK);
        d.setText(5, "New plan");
        d.click(DG_OK);
    });
    EXPECT_EQ(dlg.DoModal(), DG_OK);
    EXPECT_THAT(AlertTexts(), ElementsAre("パターン名を入力してください"));
    EXPECT_EQ(Utf8(dlg.m_PatternName), "New plan");
    EXPECT_EQ(dlg.m_AllFloorRoundType, Rule(2, 2));
    EXPECT_EQ(dlg.m_FloorRoundType, Rule(0, 2));
}

TEST_F(DlgEditArea4Test, SeveralItemsEditOnlyTheRules)
{
    CDlgEditArea4 dlg(&doc, false, false);
    dlg.m_AllFloorRoundType = Rule(1, 3);
    OnDialog(32532, [&](host::DialogDriver& d) {
        // With several items the name and pattern fields are disabled and the layer control is
        // hidden. No alert is raised, and the per-story rule keeps type 0.
        EXPECT_FALSE(d.enabled(5));
        EXPECT_FALSE(d.enabled(7));
        EXPECT_FALSE(d.visible(15));
        d.click(DG_OK);
    });
    EXPECT_EQ(dlg.DoModal(), DG_OK);
    EXPECT_TRUE(AlertTexts().empty());
    EXPECT_EQ(dlg.m_AllFloorRoundType, Rule(1, 3));
    EXPECT_EQ(dlg.m_FloorRoundType.m_RoundType, 0) << "未定義 changes no item's type";
}

TEST_F(DlgEditArea4Test, NamesPassThroughTheHostsEightBitSet)
{
    CDlgEditArea4 dlg(&doc, true, false);
    dlg.m_Name = CAreaNameArray(u"F");
    OnDialog(32532, [&](host::DialogDriver& d) {
        // The emoji cannot pass through the host's eight-bit set and comes back as ?, while the
        // other characters survive.
        d.setText(7, "小計😀");
        d.click(DG_OK);
    });
    EXPECT_EQ(dlg.DoModal(), DG_OK);
    EXPECT_EQ(Utf8(dlg.m_Name.m_CommonName), "小計?");
}

TEST_F(DlgEditArea4Test, ARoundingTableOfAnotherSizeIsAnAssertion)
{
    // Assertions throw within this scope, so a rounding table one entry short makes DoMsgInit
    // throw AssertionError.
    qel::ScopedThrowingAsserts asserts;
    doc.m_RoundTypeTable.pop_back();
    CDlgEditArea4 dlg(&doc, true, false);
    EXPECT_THROW(dlg.DoMsgInit(32532), qel::AssertionError);
}

class DlgCreateTreeItemTest : public EditDialogTest {};

TEST_F(DlgCreateTreeItemTest, ChecksKindRulesAndNameInThatOrder)
{
    CDlgCreateTreeItem dlg(&doc);
    OnDialog(32526, [&](host::DialogDriver& d) {
        EXPECT_EQ(d.text(8), "");
        EXPECT_THAT(d.popUpTexts(11), ElementsAre("未定義", "四捨五入", "切り捨て", "切り上げ"));
        EXPECT_EQ(d.popUpSelected(11), 1);
        EXPECT_EQ(d.popUpSelected(12), 1);
        // Each OK stops at the first failing check, in this order: no kind, the all-stories type
        // still at entry 1, the per-story type, then the name. A single space counts as a name.
        d.click(DG_OK);
        // Item 6 picks the folder kind.
        d.click(6);
        d.click(DG_OK);
        d.selectPopUp(11, 2);
        d.click(DG_OK);
        d.selectPopUp(14, 4);
        d.click(DG_OK);
        d.setText(8, " ");
        d.selectPopUp(15, 3);
        d.click(DG_OK);
    });
    EXPECT_EQ(dlg.DoModal(), DG_OK);
    EXPECT_THAT(AlertTexts(), ElementsAre("タイプを選択してください", "端数処理を選択してください",
                                          "端数処理を選択してください", "名前を入力してください"));
    EXPECT_EQ(dlg.m_Kind, CDlgCreateTreeItem::KIND_FOLDER);
    EXPECT_EQ(Utf8(dlg.m_Name), " ");
    // Entry i of a type pop-up gives type i-1, and entry i of a digit pop-up gives digit i-1. So
    // entry 2 gives type 1, entry 4 gives type 3, entry 3 gives digit 2, and the untouched entry 1
    // gives digit 0.
    EXPECT_EQ(dlg.m_AllFloorRoundType, Rule(1, 0));
    EXPECT_EQ(dlg.m_FloorRoundType, Rule(3, 2));
}

TEST_F(DlgCreateTreeItemTest, PresetValuesReappearAndCancelKeepsThem)
{
    CDlgCreateTreeItem dlg(&doc);
    dlg.m_Name = GS::UniString(u"Hall");
    dlg.m_Kind = CDlgCreateTreeItem::KIND_ELEMENT;
    dlg.m_AllFloorRoundType = Rule(2, 4);
    dlg.m_FloorRoundType = Rule(3, 1);
    OnDialog(32526, [&](host::DialogDriver& d) {
        EXPECT_EQ(d.text(8), "Hall");
        // Rule(2, 4) opens at type entry 3 and digit entry 5, and Cancel discards the edited name.
        EXPECT_EQ(d.popUpSelected(11), 3);
        EXPECT_EQ(d.popUpSelected(12), 5);
        d.setText(8, "Other");
        d.click(DG_CANCEL);
    });
    EXPECT_EQ(dlg.DoModal(), DG_CANCEL);
    EXPECT_EQ(Utf8(dlg.m_Name), "Hall");
    EXPECT_EQ(dlg.m_Kind, CDlgCreateTreeItem::KIND_ELEMENT);
}

} // namespace
