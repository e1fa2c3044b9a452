/*
 * Drives the rounding page of the environment dialog and checks what it shows and what it writes
 * into the dialog's rounding sets in m_EnvParam. Each test opens the page with OnPage, works its
 * controls inside the callback, then inspects the returned dialog. A new set needs a name first,
 * so NameNext must queue its reply before the click on ITEM_NEW that opens the name dialog. Pop-up
 * entries count from 1, and a selection of 0 means nothing is selected.
 */
#include "EnvironmentFixture.hpp"

#include "addon/dialogs/DlgEnvironmentTab1.hpp"

namespace {

using dialogtest::EnvironmentTest;
using dialogtest::Uni;
using dialogtest::Utf8;
using Tab = CDlgEnvironmentTab1;

class RoundingTab : public EnvironmentTest {
protected:
    // Names a new set through the name dialog.
    void NameNext(const char* name)
    {
        // Queues a reply for the next name dialog. It types the name into field 5 and presses
        // button 1, which accepts the name in the same way that a DoModal result of 1 does in the
        // name dialog tests.
        dialogs().onDialog(32506, [name](host::DialogDriver& d) {
            d.setText(5, name);
            d.click(1);
        });
    }
    // Lists the m_ID of each set in array order, so a test can compare ids, including the gaps
    // left by deleted sets, against a plain vector.
    static std::vector<int> Ids(const CRoundTypeParamArray& sets)
    {
        std::vector<int> ids;
        for (const CRoundTypeParam& s : sets)
            ids.push_back(s.m_ID);
        return ids;
    }
};

TEST_F(RoundingTab, ShowsTheStandardSetAndItsFixedChoices)
{
    std::vector<std::string> types, digits, lengths, pis;
    short fixed = 0, set = 0;
    bool fixedEnabled = true;
    OnPage(dialogtest::kRounding, [&](host::DialogDriver& p) {
        types = p.popUpTexts(Tab::ITEM_AREA1_TYPE);
        digits = p.popUpTexts(Tab::ITEM_ANGLE_DIGIT);
        lengths = p.popUpTexts(Tab::ITEM_LENGTH_DIGIT);
        pis = p.popUpTexts(Tab::ITEM_PAI);
        fixed = p.popUpSelected(Tab::ITEM_FIXED_TYPE);
        fixedEnabled = p.enabled(Tab::ITEM_FIXED_TYPE);
        set = p.popUpSelected(Tab::ITEM_SETS);
    });
    // The order matters: selecting entry 1 of this list stores ROUNDTYPE_HALFUP.
    EXPECT_EQ(types, (std::vector<std::string>{"四捨五入", "切り捨て", "切り上げ"}));
    EXPECT_EQ(digits.size(), 7u);
    EXPECT_EQ(digits.front(), "小数点第0位");
    EXPECT_EQ(digits.back(), "小数点第6位");
    EXPECT_EQ(lengths, (std::vector<std::string>{"0.1mm単位", "1mm単位"}));
    ASSERT_EQ(pis.size(), 8u);
    EXPECT_EQ(pis.front(), "3.14");
    EXPECT_EQ(pis.back(), "3.141592653");
    // The fixed type shows entry 2 and cannot be changed, because the control is disabled.
    EXPECT_EQ(fixed, 2) << "切り捨て";
    EXPECT_FALSE(fixedEnabled);
    EXPECT_EQ(set, 1);
}

TEST_F(RoundingTab, EditsGoIntoTheSelectedSetAtOnce)
{
    auto dlg = OnPage(dialogtest::kRounding, [&](host::DialogDriver& p) {
        p.selectPopUp(Tab::ITEM_AREA1_TYPE, 1);   // 四捨五入
        // The digit entries start at 第0位, so entry 4 is 第3位 and is stored as digit 3.
        p.selectPopUp(Tab::ITEM_AREA1_DIGIT, 4);  // 3
        // Entry 2 ("1mm単位") is stored as m_Digit 3.
        p.selectPopUp(Tab::ITEM_LENGTH_DIGIT, 2); // 1 mm
        p.selectPopUp(Tab::ITEM_PAI, 3);          // code 3
        p.check(Tab::ITEM_NEXT_DIGIT, false);
    });
    const CRoundTypeParam& set = dlg->m_EnvParam.m_RoundTypeParamArray.front();
    EXPECT_EQ(set.m_Area1RoundType, CRoundTypeItem(CRoundTypeTable::ROUNDTYPE_HALFUP, 3));
    EXPECT_EQ(set.m_LengthRoundType.m_Digit, 3);
    EXPECT_EQ(set.m_PaiCode, 3);
    EXPECT_FALSE(set.m_bNextDigitOnly);
}

// m_MaxID only grows. After A takes id 1 and is deleted, B gets id 2, so the ids are {0, 2}. A new
// set starts from the standard values: area digit entry 7 (第6位, stored as DOWN with 6), length
// DOWN with 4, pi code 1 and next-digit-only on.
TEST_F(RoundingTab, NewSetsGetNewIdsAndTheStandardValues)
{
    auto dlg = OnPage(dialogtest::kRounding, [&](host::DialogDriver& p) {
        NameNext("A");
        p.click(Tab::ITEM_NEW);
        EXPECT_EQ(p.popUpSelected(Tab::ITEM_SETS), 2);
        p.click(Tab::ITEM_DELETE);
        NameNext("B");
        p.click(Tab::ITEM_NEW);
        EXPECT_EQ(p.popUpTexts(Tab::ITEM_SETS), (std::vector<std::string>{"標準設定", "B"}));
        EXPECT_EQ(p.popUpSelected(Tab::ITEM_SETS), 2);
        EXPECT_EQ(p.popUpSelected(Tab::ITEM_AREA1_DIGIT), 7);
    });
    const CRoundTypeParamArray& sets = dlg->m_EnvParam.m_RoundTypeParamArray;
    EXPECT_EQ(Ids(sets), (std::vector<int>{0, 2}));
    EXPECT_EQ(sets.m_MaxID, 2);
    const CRoundTypeParam& b = sets.back();
    EXPECT_EQ(Utf8(b.m_Name), "B");
    EXPECT_TRUE(b.m_Area1RoundType == CRoundTypeItem(CRoundTypeTable::ROUNDTYPE_DOWN, 6));
    EXPECT_TRUE(b.m_LengthRoundType == CRoundTypeItem(CRoundTypeTable::ROUNDTYPE_DOWN, 4));
    EXPECT_EQ(b.m_PaiCode, 1);
    EXPECT_TRUE(b.m_bNextDigitOnly);
}

TEST_F(RoundingTab, ACancelledNameAddsNothingAndKeepsTheCounter)
{
    auto dlg = OnPage(dialogtest::kRounding, [&](host::DialogDriver& p) {
        // Button 2 cancels the name dialog, so no set is added and the id counter is not advanced.
        dialogs().onDialog(32506, [](host::DialogDriver& d) { d.click(2); });
        p.click(Tab::ITEM_NEW);
    });
    EXPECT_EQ(dlg->m_EnvParam.m_RoundTypeParamArray.size(), 1u);
    EXPECT_EQ(dlg->m_EnvParam.m_RoundTypeParamArray.m_MaxID, 0);
}

// The list is 標準設定, A, B, C at entries 1–4 with ids 0–3. Deleting entry 2 (A) selects the
// following set B, which is now at entry 2. Deleting the last entry (C) selects the new last set
// B, again at entry 2. Only ids 0 and 2 remain.
TEST_F(RoundingTab, DeletingSelectsTheFollowingSetOrTheNewLast)
{
    auto dlg = OnPage(dialogtest::kRounding, [&](host::DialogDriver& p) {
        for (const char* name : {"A", "B", "C"}) {
            NameNext(name);
            p.click(Tab::ITEM_NEW);
        }
        p.selectPopUp(Tab::ITEM_SETS, 2);
        p.click(Tab::ITEM_DELETE);
        EXPECT_EQ(p.popUpTexts(Tab::ITEM_SETS), (std::vector<std::string>{"標準設定", "B", "C"}));
        EXPECT_EQ(p.popUpSelected(Tab::ITEM_SETS), 2);
        p.selectPopUp(Tab::ITEM_SETS, 3);
        p.click(Tab::ITEM_DELETE);
        EXPECT_EQ(p.popUpSelected(Tab::ITEM_SETS), 2);
    });
    EXPECT_EQ(Ids(dlg->m_EnvParam.m_RoundTypeParamArray), (std::vector<int>{0, 2}));
}

// The open document's tree uses id 0, so deleting the standard set is refused with one alert. A
// stored pattern uses id 1, but that does not block the deletion of the new set A.
TEST_F(RoundingTab, ASetInUseByAnOpenPatternIsKeptAndOnlyStoredUsesDoNotCount)
{
    CAreaTree pattern;
    pattern.m_AreaCode = 1;
    pattern.m_RoundTypeParamID = 0;
    doc.m_AreaTree2.m_Child.push_back(pattern);
    CQuadratureParam stored = dialogtest::MakePattern("保存");
    stored.m_AreaTree2.m_Child.front().m_RoundTypeParamID = 1;
    doc.m_EnvParam.m_QuadratureParamArray.Add(stored);
    auto dlg = OnPage(dialogtest::kRounding, [&](host::DialogDriver& p) {
        p.click(Tab::ITEM_DELETE);
        NameNext("A");
        p.click(Tab::ITEM_NEW);
        p.click(Tab::ITEM_DELETE);
    });
    EXPECT_EQ(AlertTexts(), std::vector<std::string>{"選択した端数処理テーブルは使用中です\n削除することができません"});
    EXPECT_EQ(Ids(dlg->m_EnvParam.m_RoundTypeParamArray), std::vector<int>{0});
}

TEST_F(RoundingTab, TheStandardSetCanGoWhenUnusedAndThenNothingIsSelectedByReload)
{
    // Run opens the whole dialog, so this test picks the page itself and confirms with button 1.
    // With no pattern using it, the standard set is deleted and A moves up to entry 1.
    auto dlg = Run([&](host::DialogDriver& d) {
        host::DialogDriver p = d.page(7, dialogtest::kRounding);
        NameNext("A");
        p.click(Tab::ITEM_NEW);
        p.selectPopUp(Tab::ITEM_SETS, 1);
        p.click(Tab::ITEM_DELETE);
        EXPECT_EQ(p.popUpSelected(Tab::ITEM_SETS), 1);
        d.click(1);
    });
    EXPECT_EQ(Ids(dlg->m_EnvParam.m_RoundTypeParamArray), std::vector<int>{1});
}

TEST_F(RoundingTab, RenamingRefusesTheOtherNamesButKeepsItsOwn)
{
    auto dlg = OnPage(dialogtest::kRounding, [&](host::DialogDriver& p) {
        NameNext("A");
        p.click(Tab::ITEM_NEW);
        std::string proposed;
        // The reply presses OK twice. 標準設定 belongs to another set and is refused while the dialog
        // stays open. A is the set's own name and is accepted.
        dialogs().onDialog(32506, [&](host::DialogDriver& d) {
            proposed = d.text(5);
            d.setText(5, "標準設定");
            d.click(1);
            d.setText(5, "A");
            d.click(1);
        });
        p.click(Tab::ITEM_RENAME);
        EXPECT_EQ(proposed, "A");
        EXPECT_EQ(p.popUpSelected(Tab::ITEM_SETS), 2);
    });
    EXPECT_EQ(AlertTexts(), std::vector<std::string>{"この名前は既に使用されています。"});
    EXPECT_EQ(Utf8(dlg->m_EnvParam.m_RoundTypeParamArray.back().m_Name), "A");
}

} // namespace
