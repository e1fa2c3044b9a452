/*
 * Tests the renumbering and automatic area dialogs, whose number field drives a preview formatted
 * in a numbering style. CDlgRenumbering opens on a start number and the document's style. Filled
 * sets up CDlgAutoAreaCreate the way a caller would, starting after the highest item number found
 * on story 0 for the chosen mark and numbering. The dialog recomputes that start when either
 * pop-up changes. Each test scripts the controls through OnDialog before DoModal and then reads
 * the values the dialog returns; the last test opens two simpler dialogs with their defaults.
 */
#include "addon/dialogs/DlgAutoArea.hpp"
#include "addon/dialogs/DlgRenumbering.hpp"

#include "tests/addon/dialogs/EditDialogFixture.hpp"

#include <gmock/gmock.h>

namespace {

using ::testing::ElementsAre;
using editdialogtest::EditDialogTest;

class DlgRenumberingTest : public EditDialogTest {};

TEST_F(DlgRenumberingTest, PreviewFollowsTheEditInTheDocumentsStyle)
{
    struct Case {
        CItemType2Table::ITEMTYPE style;
        int number;
        std::string preview;
    };
    // Decimal 1 shows as ( 1 ), upper-case 27 as ( AA ), upper-case 703 with an empty number, and
    // Roman 4 as ( IV ). In each case the start number is taken as typed.
    const std::vector<Case> cases = {
        {CItemType2Table::ITEMTYPE_DECIMAL, 1, "( 1 )"},
        {CItemType2Table::ITEMTYPE_UPPER, 27, "( AA )"},
        {CItemType2Table::ITEMTYPE_UPPER, 703, "(  )"},
        {CItemType2Table::ITEMTYPE_ROMAN, 4, "( IV )"},
    };
    for (const Case& c : cases) {
        doc.m_ItemType2 = c.style;
        CDlgRenumbering dlg(&doc, 1);
        OnDialog(32538, [&](host::DialogDriver& d) {
            EXPECT_EQ(d.value(5), 1);
            d.setValue(5, c.number);
            EXPECT_EQ(d.text(6), c.preview) << c.number;
            d.click(DG_OK);
        });
        EXPECT_EQ(dlg.DoModal(), DG_OK);
        EXPECT_EQ(dlg.m_StartNo, c.number);
    }
}

TEST_F(DlgRenumberingTest, CancelKeepsTheStartAndNumbersBelowOneAreNotTaken)
{
    CDlgRenumbering dlg(&doc, 3);
    OnDialog(32538, [&](host::DialogDriver& d) {
        // -4 is raised to 1 and the preview follows. Cancel returns the opening start of 3.
        d.setValue(5, -4);
        EXPECT_EQ(d.value(5), 1);
        EXPECT_EQ(d.text(6), "( 1 )");
        d.click(DG_CANCEL);
    });
    EXPECT_EQ(dlg.DoModal(), DG_CANCEL);
    EXPECT_EQ(dlg.m_StartNo, 3);
}

class DlgAutoAreaCreateTest : public EditDialogTest {
protected:
    // Figures of a mark and numbering on story 0 numbered 1 to n.
    void Numbered(int n, CItemType1Table::ITEMTYPE mark, CItemType2Table::ITEMTYPE numbering)
    {
        for (int i = 0; i < n; ++i) {
            areatest::TestFigure* f = pd.AddFigure(0, 100, i);
            f->m_ItemType1 = mark;
            f->m_ItemType2 = numbering;
        }
    }

    std::unique_ptr<CDlgAutoAreaCreate> Filled(CItemType1Table::ITEMTYPE mark, CItemType2Table::ITEMTYPE numbering)
    {
        auto dlg = std::make_unique<CDlgAutoAreaCreate>(&doc);
        dlg->m_AutoCutType = doc.m_AutoCutType;
        dlg->m_ItemType1 = mark;
        dlg->m_ItemType2 = numbering;
        const CFloorParam* floor = doc.m_FloorParamArray.Search(0);
        // The start is one past the highest number in the mark and numbering group, computed from
        // story 0's objects.
        dlg->m_StartNo = floor->m_Area1ObjectArray.GetMaxItemNo(&doc, mark, numbering) + 1;
        return dlg;
    }
};

TEST_F(DlgAutoAreaCreateTest, StartsAfterTheHighestNumberOfItsGroup)
{
    Numbered(3, CItemType1Table::ITEMTYPE_SQUARE, CItemType2Table::ITEMTYPE_DECIMAL);
    Numbered(26, CItemType1Table::ITEMTYPE_SQUARE, CItemType2Table::ITEMTYPE_UPPER);
    auto dlg = Filled(CItemType1Table::ITEMTYPE_SQUARE, CItemType2Table::ITEMTYPE_DECIMAL);
    OnDialog(32504, [&](host::DialogDriver& d) {
        // Three decimal squares give a start of 4.
        EXPECT_EQ(d.value(15), 4);
        EXPECT_EQ(d.text(16), "( 4 )");
        EXPECT_THAT(d.popUpTexts(12), ElementsAre("○", "□", "◇", "◎", "■", "◆", "無"));
        EXPECT_EQ(d.popUpTexts(13).size(), 8u) << "every style but 未定義";
        // Entry 2 of pop-up 13 is upper case, and 26 upper-case squares give 27, shown as ( AA ).
        // Entry 1 of pop-up 12 is the circle mark, which has no figures, so the start drops to 1.
        d.selectPopUp(13, 2);  // A,B,C: its own group
        EXPECT_EQ(d.value(15), 27);
        EXPECT_EQ(d.text(16), "( AA )");
        d.selectPopUp(12, 1);  // ○ with A,B,C: no figure
        EXPECT_EQ(d.value(15), 1);
        EXPECT_EQ(d.text(16), "( A )");
        d.click(DG_OK);
    });
    EXPECT_EQ(dlg->DoModal(), DG_OK);
    EXPECT_EQ(dlg->m_ItemType1, CItemType1Table::ITEMTYPE_CIRCLE);
    EXPECT_EQ(dlg->m_ItemType2, CItemType2Table::ITEMTYPE_UPPER);
    // The shown start 1 comes back as m_StartNo 0, one less than shown; the next test returns 4
    // for a shown 5.
    EXPECT_EQ(dlg->m_StartNo, 0);
}

TEST_F(DlgAutoAreaCreateTest, DirectionOptionsWorkOnlyForTheMainDirectionCut)
{
    auto dlg = Filled(CItemType1Table::ITEMTYPE_CIRCLE, CItemType2Table::ITEMTYPE_DECIMAL);
    OnDialog(32504, [&](host::DialogDriver& d) {
        // With the opening cut type, items 8 to 10 are disabled. Item 7 enables them, and item 5
        // does not.
        EXPECT_EQ(d.value(4), 1);
        EXPECT_EQ(d.value(11), 1);
        EXPECT_EQ(d.value(8), 1);
        EXPECT_EQ(d.value(10), 1);
        for (short item : {8, 9, 10})
            EXPECT_FALSE(d.enabled(item)) << item;
        d.click(5);
        EXPECT_FALSE(d.enabled(9));
        d.click(7);
        for (short item : {8, 9, 10})
            EXPECT_TRUE(d.enabled(item)) << item;
        d.click(9);
        d.check(10, false);
        d.check(11, false);
        d.setValue(15, 5);
        EXPECT_EQ(d.text(16), "( 5 )");
        d.click(DG_OK);
    });
    EXPECT_EQ(dlg->DoModal(), DG_OK);
    // Item 7 picks the main-direction cut. After item 9 and the two cleared boxes, m_bCross stays
    // on while m_bMainDirection and m_bHole are off.
    EXPECT_EQ(dlg->m_AutoCutType.m_Type, CAutoCutType::AUTOCUTTYPE_MAINDIRECTION);
    EXPECT_TRUE(dlg->m_AutoCutType.m_bCross);
    EXPECT_FALSE(dlg->m_AutoCutType.m_bMainDirection);
    EXPECT_FALSE(dlg->m_AutoCutType.m_bHole);
    EXPECT_EQ(dlg->m_StartNo, 4);
}

TEST_F(DlgAutoAreaCreateTest, CancelReturnsTheFilledValues)
{
    auto dlg = Filled(CItemType1Table::ITEMTYPE_CIRCLE, CItemType2Table::ITEMTYPE_DECIMAL);
    // Changing the cut type with item 6 and then cancelling must hand back the filled cut type.
    const CAutoCutType before = dlg->m_AutoCutType;
    OnDialog(32504, [&](host::DialogDriver& d) {
        d.click(6);
        d.click(DG_CANCEL);
    });
    EXPECT_EQ(dlg->DoModal(), DG_CANCEL);
    EXPECT_EQ(dlg->m_AutoCutType, before);
}

TEST_F(EditDialogTest, ReleaseOpensWithItsBoxOnAndReturnsIt)
{
    CDlgAutoAreaRelease dlg;
    OnDialog(32529, [&](host::DialogDriver& d) {
        // The release dialog opens with box 5 on and returns its state as m_bDeleteArea1.
        EXPECT_EQ(d.value(5), 1);
        d.check(5, false);
        d.click(DG_OK);
    });
    EXPECT_EQ(dlg.DoModal(), DG_OK);
    EXPECT_FALSE(dlg.m_bDeleteArea1);

    // CDlgGetElement is only opened and closed with OK.
    CDlgGetElement plain;
    OnDialog(32527, [](host::DialogDriver& d) { d.click(DG_OK); });
    EXPECT_EQ(plain.DoModal(), DG_OK);
}

} // namespace
