/*
 * Tests the line-break dialogs for formula terms: CDlgEditCr1 over a term list and its marks,
 * CDlgEditCr2 over an area element's per-story list, and CDlgEditCr4 over a folder's children.
 * Each dialog works on its own copy of the marks. A callback registered with OnDialog ticks the
 * break column through the shared check box or switches between automatic and per-term breaks.
 * After DoModal the tests compare the copy with the caller's data, and GreedyBreaks serves as an
 * independent model of automatic wrapping for those checks. Other tests cover stored column
 * widths, the splitter's range and the refusal of a second opening.
 */
#include "addon/dialogs/DlgEditCr.hpp"

#include "library/core/QelAssert.hpp"
#include "tests/addon/dialogs/EditDialogFixture.hpp"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace {

using ::testing::ElementsAre;
using editdialogtest::EditDialogTest;
using editdialogtest::Utf8;

// Item ids of the break dialog: the term list, the box that edits the break column of the selected
// rows, and the preview text.
constexpr short kList = 7;
constexpr short kCheck = 5;
constexpr short kPreview = 6;

std::vector<GS::UniString> Terms(std::initializer_list<const char16_t*> texts)
{
    std::vector<GS::UniString> terms;
    for (const char16_t* t : texts)
        terms.emplace_back(t);
    return terms;
}

CCrMarkArray Marks(std::initializer_list<bool> flags)
{
    CCrMarkArray marks;
    for (bool f : flags)
        marks.emplace_back(f);
    return marks;
}

std::vector<bool> Flags(const CCrMarkArray& marks)
{
    std::vector<bool> flags;
    for (const CCrMark& m : marks)
        flags.push_back(m.m_bMark);
    return flags;
}

// An independent greedy wrap: a break before a term that would pass the width.
std::vector<bool> GreedyBreaks(const std::vector<std::u16string>& terms, unsigned width)
{
    std::vector<bool> breaks;
    // terms must be non-empty, and the result has one entry per gap between terms. With width 8,
    // the sizes 6, 4, 2, 4, 5, 4 give true, false, true, true, true: 6+4 = 10 breaks, 4+2 = 6
    // stays, and 6+4, 4+5 and 5+4 all pass 8.
    std::size_t run = terms[0].size();
    for (std::size_t i = 1; i < terms.size(); ++i) {
        const bool wrap = run + terms[i].size() > width;
        breaks.push_back(wrap);
        // After a break the run restarts with the term that opened the new line.
        run = wrap ? terms[i].size() : run + terms[i].size();
    }
    return breaks;
}

class DlgEditCr1Test : public EditDialogTest {};

TEST_F(DlgEditCr1Test, RowsFollowTheTermsAndOnlyTheLastRowNeverTakesABreak)
{
    CCrMarkArray marks = Marks({false, false});
    // Three terms carry two marks, one per gap. The last argument false leaves m_bAutoCr off; the
    // Cancel test shows that true opens in automatic mode.
    CDlgEditCr1 dlg(&doc, Terms({u"a", u"b", u"c"}), marks, false);
    OnDialog(32503, [&](host::DialogDriver& d) {
        EXPECT_THAT(Column(d, kList, 1), ElementsAre("a", "b", "c"));
        EXPECT_EQ(h.dialogs().list(d.dialogId(), kList)->header[1].text, "改行");
        // The last row has no box, because there is no gap after the final term to mark.
        d.selectRows(kList, {3});
        EXPECT_EQ(DGListGetDialItemOnTabField(d.dialogId(), kList, 2), 0) << "no box on the last row";
        d.selectRows(kList, {1, 2, 3});
        EXPECT_EQ(DGListGetDialItemOnTabField(d.dialogId(), kList, 2), kCheck);
        // Ticking all three rows marks only the two gaps with #, and the preview puts each marked
        // gap on a new line.
        d.check(kCheck, true);
        EXPECT_THAT(Column(d, kList, 2), ElementsAre("#", "#", ""));
        EXPECT_EQ(d.text(kPreview), "a\nb\nc");
        d.click(DG_OK);
    });
    EXPECT_EQ(dlg.DoModal(), DG_OK);
    EXPECT_THAT(Flags(dlg.m_CrMarkArray), ElementsAre(true, true));
    EXPECT_FALSE(dlg.m_bAutoCr);
    EXPECT_THAT(Flags(marks), ElementsAre(false, false)) << "the caller's marks are a copy";
    EXPECT_TRUE(Problems().empty());
}

TEST_F(DlgEditCr1Test, RowCountIsTheTermCountWhateverTheMarks)
{
    struct Case {
        std::vector<GS::UniString> terms;
        CCrMarkArray marks;
        std::vector<std::string> breakCells;
    };
    // With seven marks for three terms only the first two apply, and the last row stays empty. One
    // term gives a single row without a break, and no marks give no breaks.
    std::vector<Case> cases = {
        {Terms({u"x", u"y", u"z"}), Marks({true, false, true, true, false, true, true}), {"#", "", ""}},
        {Terms({u"only"}), Marks({true}), {""}},
        {Terms({u"p", u"q"}), Marks({}), {"", ""}},
    };
    for (Case& c : cases) {
        CDlgEditCr1 dlg(&doc, c.terms, c.marks, false);
        OnDialog(32503, [&](host::DialogDriver& d) {
            EXPECT_EQ(d.rowCount(kList), static_cast<short>(c.terms.size()));
            EXPECT_EQ(Column(d, kList, 2), c.breakCells);
            d.click(DG_OK);
        });
        EXPECT_EQ(dlg.DoModal(), DG_OK);
    }
}

TEST_F(DlgEditCr1Test, AutomaticBreaksFollowTheFigureScheduleWidthAndStayEditableAfterwards)
{
    doc.m_EnvParam.m_Area1ListAttr.m_ColWidth2 = 8;
    std::vector<std::u16string> texts = {u"12.345", u"×6.7", u"÷2", u"+1.5", u"×3.25", u"-0.5"};
    std::vector<GS::UniString> terms;
    for (const auto& t : texts)
        terms.emplace_back(t.c_str());
    CCrMarkArray marks = Marks({true, true, true, true, true});
    CDlgEditCr1 dlg(&doc, terms, marks, false);
    OnDialog(32503, [&](host::DialogDriver& d) {
        // Item 3 turns automatic breaks on, which locks the break column. Item 4 goes back to
        // per-term marks and keeps the automatic result as the editable starting point.
        d.click(3);
        d.selectRows(kList, {1});
        EXPECT_EQ(DGListGetDialItemOnTabField(d.dialogId(), kList, 2), 0) << "automatic marks are not edited";
        d.click(4);
        d.selectRows(kList, {2});
        EXPECT_EQ(DGListGetDialItemOnTabField(d.dialogId(), kList, 2), kCheck);
        d.click(DG_OK);
    });
    EXPECT_EQ(dlg.DoModal(), DG_OK);
    // Every mark started true, so matching GreedyBreaks at width 8 shows that the marks were
    // recomputed from ColWidth2.
    EXPECT_EQ(Flags(dlg.m_CrMarkArray), GreedyBreaks(texts, 8));
    EXPECT_FALSE(dlg.m_bAutoCr) << "per term chosen last";
}

TEST_F(DlgEditCr1Test, CancelKeepsTheCallerUntouchedButStoresTheWidths)
{
    CCrMarkArray marks = Marks({false});
    CDlgEditCr1 dlg(&doc, Terms({u"a", u"b"}), marks, true);
    OnDialog(32503, [&](host::DialogDriver& d) {
        EXPECT_EQ(d.value(3), 1);
        EXPECT_EQ(d.value(4), 0);
        // The dialog opened in automatic mode. The dragged width is stored in project module data
        // even though the dialog is cancelled, and the list info is released on closing.
        d.headerResize(kList, 1, DG::HeaderDragging, 40);
        d.click(DG_CANCEL);
    });
    EXPECT_EQ(dlg.DoModal(), DG_CANCEL);
    // The stored record's name pairs the dialog id with the list id 7.
    const host::StoredModule* record = h.project().moduleData(GS::UniString(" 32503-7", CC_UTF8));
    ASSERT_NE(record, nullptr) << "widths are kept after Cancel too";
    EXPECT_EQ(dlg.m_pListInfoParam, nullptr);
}

TEST_F(DlgEditCr1Test, ASecondOpeningOfTheSameObjectIsRefused)
{
    // A list info already set before initialisation counts as a second opening, and DoMsgInit
    // asserts.
    qel::ScopedThrowingAsserts asserts;
    CCrMarkArray marks;
    CDlgEditCr1 dlg(&doc, Terms({u"a"}), marks, false);
    dlg.m_pListInfoParam = new CDGListItemParamArray(0, kList);
    EXPECT_THROW(dlg.DoMsgInit(32503), qel::AssertionError);
}

TEST_F(DlgEditCr1Test, TheSplitterMovesOnlyInsideItsRange)
{
    CCrMarkArray marks = Marks({false});
    CDlgEditCr1 dlg(&doc, Terms({u"a", u"b"}), marks, false);
    OnDialog(32503, [&](host::DialogDriver& d) {
        const short id = d.dialogId();
        short l0, t0, r0, b0;
        DGGetItemRect(id, kList, &l0, &t0, &r0, &b0);
        // The drag starts at 105. 100 lies above the allowed range, so the list does not move, but
        // 100 becomes the last position seen.
        d.splitterDrag(8, DG::SplitterDragBegin, 105);
        d.splitterDrag(8, DG::SplitterDragging, 100);  // above the range: remembered only
        short l1, t1, r1, b1;
        DGGetItemRect(id, kList, &l1, &t1, &r1, &b1);
        EXPECT_EQ(t1, t0);
        d.splitterDrag(8, DG::SplitterDragging, 120);  // 20 below the last position seen
        DGGetItemRect(id, kList, &l1, &t1, &r1, &b1);
        // The top moves by 120 - 100 = 20 while the bottom stays where it was.
        EXPECT_EQ(t1, t0 + 20);
        EXPECT_EQ(b1, b0) << "the list shrinks by what it moved";
        d.splitterDrag(8, DG::SplitterDragEnd, 120);
        // On drag end the minimum height becomes the list's new top plus 90, and the minimum width
        // becomes 360.
        EXPECT_EQ(h.dialogs().dialog(id)->minHeight, t1 + 90);
        EXPECT_EQ(h.dialogs().dialog(id)->minWidth, 360);
        d.click(DG_OK);
    });
    EXPECT_EQ(dlg.DoModal(), DG_OK);
}

class DlgEditCr2Test : public EditDialogTest {
protected:
    void SetUp() override
    {
        // Builds a formula element on story 0 whose list-mode record holds two figures, passing 0
        // and 1 as AddFigure's third argument. Both are added as plus terms, with automatic breaks
        // off.
        code = pd.AddItem(2, kTreeKindFormulaElement, u"E");
        element = pd.Element(code);
        first = pd.AddFigure(0, 100000000, 0);
        second = pd.AddFigure(0, 100000000, 1);
        // Stored as second, first; the formula shows first, second.
        CArea2ObjectFloor* record = element->m_FloorArray.SearchFloor(0);
        record->m_Mode = CArea2ObjectFloor::MODE_LIST;
        record->m_Area2ListArray.emplace_back(second, COperatorTable::OPERATOR_PLUS);
        record->m_Area2ListArray.emplace_back(first, COperatorTable::OPERATOR_PLUS);
        element->m_bAutoCr = false;
    }

    int code = 0;
    CArea2Object* element = nullptr;
    areatest::TestFigure* first = nullptr;
    areatest::TestFigure* second = nullptr;
};

TEST_F(DlgEditCr2Test, EachRowCarriesTheMarkOfItsOwnEntry)
{
    CDlgEditCr2 dlg(&doc, element, nullptr);
    // The equation list follows figure order, so its first term reads ○1, and the list opens with
    // column 0 ending at 50.
    ASSERT_EQ(dlg.m_EquationList.size(), 2u);
    EXPECT_EQ(Utf8(dlg.m_EquationList[0]), "○1");
    OnDialog(32503, [&](host::DialogDriver& d) {
        EXPECT_EQ(h.dialogs().list(d.dialogId(), kList)->tabs[0].endPos, 50);
        d.selectRows(kList, {1});
        // Ticking row 1 breaks after the first figure's term, which gives the two-line preview.
        d.check(kCheck, true);
        EXPECT_EQ(d.text(kPreview), "○1\n+○2");
        d.click(DG_OK);
    });
    EXPECT_EQ(dlg.DoModal(), DG_OK);
    // Row 1 is the first figure, stored second.
    EXPECT_FALSE(dlg.m_FloorRecord.m_Area2ListArray[0].m_CrMark.m_bMark);
    EXPECT_TRUE(dlg.m_FloorRecord.m_Area2ListArray[1].m_CrMark.m_bMark);
    EXPECT_FALSE(element->m_FloorArray.SearchFloor(0)->m_Area2ListArray[1].m_CrMark.m_bMark)
        << "the element is the caller's to change";
}

TEST_F(DlgEditCr2Test, OpeningLeavesTheElementsAutomaticMarksAlone)
{
    // Constructing the dialog with automatic breaks on copies m_bAutoCr but leaves the element's
    // own mark as it was, even with a schedule width of 100.
    element->m_bAutoCr = true;
    element->m_FloorArray.SearchFloor(0)->m_Area2ListArray[0].m_CrMark.m_bMark = true;
    doc.m_EnvParam.m_Area2ListAttr.m_ColWidth2 = 100;
    CDlgEditCr2 dlg(&doc, element, nullptr);
    EXPECT_TRUE(element->m_FloorArray.SearchFloor(0)->m_Area2ListArray[0].m_CrMark.m_bMark);
    EXPECT_TRUE(dlg.m_bAutoCr);
}

class DlgEditCr4Test : public EditDialogTest {
protected:
    void SetUp() override
    {
        // Folder F holds children A, B as a minus term, and C, with automatic breaks off.
        folderCode = pd.AddItem(2, kTreeKindFolder, u"F");
        pd.AddItem(folderCode, kTreeKindElement, u"A");
        pd.AddItem(folderCode, kTreeKindElement, u"B", COperatorTable::OPERATOR_MINUS);
        pd.AddItem(folderCode, kTreeKindElement, u"C");
        folder = pd.Folder(folderCode);
        node = pd.Node(folderCode);
        folder->m_bAutoCr = false;
    }

    int folderCode = 0;
    CArea4Object* folder = nullptr;
    CAreaTree* node = nullptr;
};

TEST_F(DlgEditCr4Test, ATypedFormulaOpensWithTheTypedChoiceAndChoosingBreaksDropsIt)
{
    GS::UniString typed(u"A+B");
    // A typed formula for story 0 opens with choice 5 on, showing text field 6 and hiding list 9
    // and item 7. Clicking 4 swaps these, and OK clears m_bManual.
    folder->m_ManualEquationArray.emplace_back(0, typed);
    CDlgEditCr4 dlg(&doc, folder, node->m_Child);
    EXPECT_TRUE(dlg.m_bManual);
    OnDialog(32536, [&](host::DialogDriver& d) {
        EXPECT_EQ(d.value(5), 1);
        EXPECT_EQ(d.text(6), "A+B");
        EXPECT_TRUE(d.visible(6));
        EXPECT_FALSE(d.visible(9));
        EXPECT_FALSE(d.visible(7));
        d.click(4);
        EXPECT_FALSE(d.visible(6));
        EXPECT_TRUE(d.visible(9));
        d.click(DG_OK);
    });
    EXPECT_EQ(dlg.DoModal(), DG_OK);
    EXPECT_FALSE(dlg.m_bManual);
    EXPECT_FALSE(dlg.m_pArea4->m_bAutoCr);
}

TEST_F(DlgEditCr4Test, MarksSetByHandOpenWithChosenBreaksAndTypingKeepsTheText)
{
    // A hand-set mark on A opens with per-term breaks (item 4) and a # on row 1. Switching to
    // typed text keeps that mark in m_Children.
    node->m_Child[0].m_CrMark.m_bMark = true;
    CDlgEditCr4 dlg(&doc, folder, node->m_Child);
    ASSERT_EQ(dlg.m_EquationList.size(), 3u);
    OnDialog(32536, [&](host::DialogDriver& d) {
        EXPECT_EQ(d.value(4), 1);
        EXPECT_EQ(d.value(3), 0);
        EXPECT_THAT(Column(d, 9, 2), ElementsAre("#", "", ""));
        d.click(5);
        d.setText(6, "X-Y");
        d.click(DG_OK);
    });
    EXPECT_EQ(dlg.DoModal(), DG_OK);
    EXPECT_TRUE(dlg.m_bManual);
    EXPECT_EQ(Utf8(dlg.m_ManualEquation), "X-Y");
    EXPECT_TRUE(dlg.m_Children[0].m_CrMark.m_bMark);
}

TEST_F(DlgEditCr4Test, AutomaticBreaksComeFromTheFolderScheduleWidth)
{
    // Automatic breaks for folders use m_Area4ListAttr.m_ColWidth2. The dialog changes its copy
    // m_Children, not node->m_Child.
    doc.m_EnvParam.m_Area4ListAttr.m_ColWidth2 = 5;
    CDlgEditCr4 dlg(&doc, folder, node->m_Child);
    OnDialog(32536, [&](host::DialogDriver& d) {
        d.click(3);
        d.click(DG_OK);
    });
    EXPECT_EQ(dlg.DoModal(), DG_OK);
    EXPECT_TRUE(dlg.m_pArea4->m_bAutoCr);
    // Widths 2, 3 ("-" + 2), 3: the second term passes 5 after the first? 2+3 = 5 stays; the third wraps.
    EXPECT_FALSE(dlg.m_Children[0].m_CrMark.m_bMark);
    EXPECT_TRUE(dlg.m_Children[1].m_CrMark.m_bMark);
    EXPECT_FALSE(node->m_Child[1].m_CrMark.m_bMark) << "the tree is the caller's to change";
}

} // namespace
