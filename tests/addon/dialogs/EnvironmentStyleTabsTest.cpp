/*
 * Checks the style pages of the environment dialog (general, figures, arcs, marks, schedules and
 * totals) by driving their controls and reading the CEnvParam the dialog returns. SetUp calls
 * Search(1, 1) on the attribute-record array before each test, so the mark test counts new records
 * from that (1,1) record. Tests that need a reload through an empty import, or several fresh
 * dialogs, open the dialog with Run, pick the page and press button 1 themselves; the others use
 * OnPage.
 */
#include "EnvironmentFixture.hpp"

#include "addon/dialogs/DlgEnvironmentTab2.hpp"
#include "addon/dialogs/DlgEnvironmentTab3.hpp"
#include "addon/dialogs/DlgEnvironmentTab8.hpp"
#include "addon/dialogs/DlgEnvironmentTab9.hpp"

namespace {

using dialogtest::EnvironmentTest;
using dialogtest::Uni;
using dialogtest::Utf8;

class StyleTabs : public EnvironmentTest {
protected:
    // Search(1, 1) puts the (1,1) attribute record in place before each test, so the mark test
    // starts from one record.
    void SetUp() override { doc.m_EnvParam.m_AttributeCommonParamArray.Search(1, 1); }
};

TEST_F(StyleTabs, GeneralTabShowsAndTakesEveryOption)
{
    using Tab = CDlgEnvironmentTab2;
    // Noise mode 3 is shown as entry 4, because entries count from 1 and modes from 0. The output
    // layer 4 is shown unchanged.
    doc.m_EnvParam.m_LengthNoiseMode = 3;
    doc.m_EnvParam.m_OutputLayer = 4;
    std::vector<std::string> noise;
    short noiseShown = 0;
    double outputShown = 0, first = 1;
    bool figureLayerEnabled = true;
    // The shown values are read first, before any control is changed.
    auto dlg = OnPage(dialogtest::kGeneral, [&](host::DialogDriver& p) {
        noise = p.popUpTexts(Tab::ITEM_NOISE);
        noiseShown = p.popUpSelected(Tab::ITEM_NOISE);
        outputShown = DGUserControlGetValue(p.dialogId(), Tab::ITEM_OUTPUT_LAYER);
        first = p.value(Tab::ITEM_NUMBER_FIRST);
        figureLayerEnabled = p.enabled(Tab::ITEM_FIGURE_LAYER);
        p.check(Tab::ITEM_NUMBER_FIRST, true);
        p.check(Tab::ITEM_COMMA_CAD, true);
        p.check(Tab::ITEM_BLANK_DIGITS, false);
        p.setUserControlValue(Tab::ITEM_OUTPUT_LAYER, 7);
        p.setValue(Tab::ITEM_TUBO, -2.5);
        // Entry 1 ("処理しない") is stored as noise mode 0.
        p.selectPopUp(Tab::ITEM_NOISE, 1);
    });
    EXPECT_EQ(noise, (std::vector<std::string>{"処理しない", "0.01mm未満を0とする", "0.1mm未満を0とする",
                                               "1mm未満を0とする"}));
    EXPECT_EQ(noiseShown, 4);
    EXPECT_EQ(outputShown, 4);
    EXPECT_EQ(first, 0);
    EXPECT_FALSE(figureLayerEnabled) << "the figure layer is shown only";
    const CEnvParam& env = dlg->m_EnvParam;
    EXPECT_TRUE(env.m_bItemNoFromFirst && env.m_bCommaDrawnLength);
    EXPECT_FALSE(env.m_bBlankAreaDecimals);
    EXPECT_EQ(env.m_OutputLayer, 7);
    // A negative factor is taken here, so the limit checked in the next test is not a sign check.
    EXPECT_EQ(env.m_TuboRate, -2.5) << "the page sets no bounds";
    EXPECT_EQ(env.m_LengthNoiseMode, 0);
}

// Each refused value is set after 0.5 was accepted. The field falls back to 0.5 each time and
// m_TuboRate keeps it. The refused values are infinity, NaN, 1e300 and ten times kMaxTuboRate
// below zero.
TEST_F(StyleTabs, GeneralTabRefusesATsuboFactorNoAreaTextCanHold)
{
    using Tab = CDlgEnvironmentTab2;
    std::vector<double> shown;
    auto dlg = OnPage(dialogtest::kGeneral, [&](host::DialogDriver& p) {
        p.setValue(Tab::ITEM_TUBO, 0.5);
        for (double refused : {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN(),
                               1e300, -CEnvParam::kMaxTuboRate * 10}) {
            p.setValue(Tab::ITEM_TUBO, refused);
            shown.push_back(p.value(Tab::ITEM_TUBO));
        }
    });
    EXPECT_EQ(dlg->m_EnvParam.m_TuboRate, 0.5);
    EXPECT_EQ(shown, std::vector<double>(4, 0.5)) << "a refused factor gives way to the one kept";
}

TEST_F(StyleTabs, FigureTabStoresTheChosenTextAndShowsItAgain)
{
    using Tab = CDlgEnvironmentTab3;
    // 手製 matches no pop-up entry, so the rectangle control shows 0 and the text is kept as it is.
    doc.m_EnvParam.m_RectAttr.m_AreaInType = Uni("手製");
    short shownAfter = 0, rectShown = 0;
    auto dlg = Run([&](host::DialogDriver& d) {
        host::DialogDriver p = d.page(7, dialogtest::kTriangles);
        rectShown = p.popUpSelected(Tab::ITEM_RECT_AREA_IN);
        p.selectPopUp(Tab::ITEM_TRI_AREA_IN, 4);       // なし
        p.selectPopUp(Tab::ITEM_TRAP_PERLINE_TYPE, 3);  // 右
        // A reload through an import of nothing shows the stored texts.
        dialogs().cancelFileDialog();
        d.click(3);
        // After the reload the triangle pop-up again shows entry 4, read back from the stored
        // text.
        shownAfter = p.popUpSelected(Tab::ITEM_TRI_AREA_IN);
        d.click(1);
    });
    EXPECT_EQ(Utf8(dlg->m_EnvParam.m_TriangleAttr.m_AreaInType), "なし");
    EXPECT_EQ(shownAfter, 4);
    EXPECT_EQ(rectShown, 0) << "a text of no entry selects nothing";
    EXPECT_EQ(Utf8(dlg->m_EnvParam.m_RectAttr.m_AreaInType), "手製");
    // The trapezoid's area text keeps "×", while its per-line type stores the entry number 3 as
    // given.
    EXPECT_EQ(Utf8(dlg->m_EnvParam.m_TrapezoidAttr.m_AreaInType), "×") << "only the triangle changed";
    EXPECT_EQ(dlg->m_EnvParam.m_TrapezoidAttr.m_PerlineType, 3);
}

TEST_F(StyleTabs, PenEditsAndPenControlsFollowEachOther)
{
    struct Case {
        short page, edit, control;
        std::function<short(const CEnvParam&)> field;
    };
    // Each case names a page and the edit and pen control that mirror each other, and gives the
    // field the pair writes to.
    const Case cases[] = {
        {dialogtest::kTriangles, 5, 6, [](const CEnvParam& e) { return e.m_TriangleAttr.m_AreaInPen; }},
        {dialogtest::kTriangles, 46, 47, [](const CEnvParam& e) { return e.m_TrapezoidAttr.m_PerlinePen; }},
        {dialogtest::kArcs, 32, 33, [](const CEnvParam& e) { return e.m_CircleAttr.m_FanPen; }},
        {dialogtest::kMarks, 23, 24,
         [](const CEnvParam& e) { return e.m_AttributeCommonParamArray.front().m_FillPen; }},
        {dialogtest::kSchedules, 23, 24, [](const CEnvParam& e) { return e.m_Area1ListAttr.m_FramePen; }},
        {dialogtest::kTotals, 18, 19, [](const CEnvParam& e) { return e.m_TotalAreaParam.m_TextPen; }},
    };
    // Each case opens a dialog of its own through Run, so no pen value carries over from one case
    // to the next.
    for (const Case& c : cases) {
        double controlAfterTyping = 0, editAfterTrack = 0;
        auto dlg = Run([&](host::DialogDriver& d) {
            host::DialogDriver p = d.page(7, c.page);
            // Typing 5 in the edit moves the control to 5.
            p.setValue(c.edit, 5);
            controlAfterTyping = DGUserControlGetValue(p.dialogId(), c.control);
            // Setting the control to 7 and tracking it copies 7 back into the edit and into the
            // field.
            p.setUserControlValue(c.control, 7);
            p.track(c.control);
            editAfterTrack = p.value(c.edit);
            d.click(1);
        });
        EXPECT_EQ(controlAfterTyping, 5) << c.page << "/" << c.edit;
        EXPECT_EQ(editAfterTrack, 7) << c.page << "/" << c.edit;
        EXPECT_EQ(c.field(dlg->m_EnvParam), 7) << c.page << "/" << c.edit;
    }
}

TEST_F(StyleTabs, ArcTabEditsTheCircleWithoutPerLineMarks)
{
    // The four controls end up in the circle and arc records. The ellipse's fan flag is checked
    // only to show that it stays on.
    auto dlg = OnPage(dialogtest::kArcs, [&](host::DialogDriver& p) {
        p.check(30, false);
        p.setUserControlValue(35, 9);
        p.setValue(39, 1.25);
        p.check(10, false);
    });
    const CEnvParam& env = dlg->m_EnvParam;
    EXPECT_FALSE(env.m_CircleAttr.m_bFanDisp);
    EXPECT_EQ(env.m_CircleAttr.m_FanLine, 9);
    EXPECT_EQ(env.m_CircleAttr.m_SymbolY, 1.25);
    EXPECT_FALSE(env.m_ArcAttr.m_bPerlineDisp);
    EXPECT_TRUE(env.m_EllipseAttr.m_bFanDisp);
}

// Choosing mark 2 and then a numbering style passes through the pairs (2,1) and (2,3). Each pair
// not found adds a record, so the array grows from one record to three.
TEST_F(StyleTabs, MarkTabAppendsTheRecordOfANewPairAndKeepsTheChoice)
{
    using Tab = CDlgEnvironmentTab8;
    short numbering = 0;
    std::vector<std::string> styles;
    short fillType = 0, nullPenType = 0;
    auto dlg = Run([&](host::DialogDriver& d) {
        host::DialogDriver p = d.page(7, dialogtest::kMarks);
        styles = p.popUpTexts(Tab::ITEM_NUMBERING);
        fillType = DGGetUserControlType(p.dialogId(), 18);
        nullPenType = DGGetUserControlType(p.dialogId(), 27);
        p.selectPopUp(Tab::ITEM_MARK, 2);                                    // □
        // Pop-up entries count from 1, so the list size selects the last style, I,II,III.
        p.selectPopUp(Tab::ITEM_NUMBERING, static_cast<short>(styles.size()));  // I,II,III
        p.setValue(12, 0.8);
        p.check(28, true);
        dialogs().cancelFileDialog();
        // The import of nothing reloads the page. The numbering choice survives, and item 6 of the
        // dialog shows "カスタム".
        d.click(3);
        numbering = p.popUpSelected(Tab::ITEM_NUMBERING);
        EXPECT_EQ(d.text(6), "カスタム");
        d.click(1);
    });
    ASSERT_FALSE(styles.empty());
    EXPECT_EQ(styles.back(), "I,II,III");
    EXPECT_EQ(numbering, static_cast<short>(styles.size()));
    // Control 18 is a fill control and control 27 a pen control that allows no pen.
    EXPECT_EQ(fillType, APIUserControlType_PolyFill);
    EXPECT_EQ(nullPenType, APIUserControlType_PenWithNull);
    const CAttributeCommonParamArray& records = dlg->m_EnvParam.m_AttributeCommonParamArray;
    ASSERT_EQ(records.size(), 3u) << "(1,1), then (2,1) and (2,3) on the way";
    EXPECT_EQ(records.back().m_ItemType1, 2);
    EXPECT_EQ(records.back().m_ItemType2, 3);
    EXPECT_EQ(records.back().m_SymbolSize, 0.8);
    EXPECT_TRUE(dlg->m_EnvParam.m_bNoFillPen);
    // Checking 28 sets the document-wide m_bNoFillPen and leaves the record's fill pen at its
    // default.
    EXPECT_EQ(records.back().m_FillPen, CAttributeCommonParam().m_FillPen) << "the records keep their fill pens";
}

// Style entries 1, 2 and 4 edit m_Area1ListAttr, m_Area2ListAttr and m_AutoAreaListAttr
// separately. A width of 12.7 is cut to 12, not rounded. The auto style hides ITEM_ROWS. Rows are
// clamped: 0 becomes 1, and 200 becomes kMaxRowsPerSchedule.
TEST_F(StyleTabs, ScheduleTabKeepsEachStyleApartAndCutsWidthsToWholeNumbers)
{
    using Tab = CDlgEnvironmentTab9;
    bool rowsShownForAuto = true, rowsShownForFigures = false;
    double shownAgain = 0;
    auto dlg = OnPage(dialogtest::kSchedules, [&](host::DialogDriver& p) {
        p.setValue(5, 12.7);
        p.selectPopUp(Tab::ITEM_STYLE, 4);
        rowsShownForAuto = p.visible(Tab::ITEM_ROWS);
        p.setValue(5, 20);
        p.setValue(18, 4);
        p.selectPopUp(Tab::ITEM_STYLE, 1);
        rowsShownForFigures = p.visible(Tab::ITEM_ROWS);
        // Going back to style 1 shows its own cut width of 12, not the 20 set for style 4.
        shownAgain = p.value(5);
        p.setValue(Tab::ITEM_ROWS, 0);
        p.selectPopUp(Tab::ITEM_STYLE, 2);
        p.setValue(Tab::ITEM_ROWS, 200);
    });
    const CEnvParam& env = dlg->m_EnvParam;
    EXPECT_EQ(env.m_Area1ListAttr.m_ColWidth2, 12);
    EXPECT_EQ(shownAgain, 12);
    EXPECT_EQ(env.m_AutoAreaListAttr.m_ColWidth2, 20);
    EXPECT_EQ(env.m_AutoAreaListAttr.m_RowGap, 4);
    // Style 2's width is never typed, so it keeps the default of a fresh CEnvParam.
    EXPECT_EQ(env.m_Area2ListAttr.m_ColWidth2, CEnvParam().m_Area2ListAttr.m_ColWidth2);
    EXPECT_FALSE(rowsShownForAuto);
    EXPECT_TRUE(rowsShownForFigures);
    EXPECT_EQ(env.m_Area1ListAttr.m_RowsPerSchedule, 1) << "a schedule holds at least one row";
    EXPECT_EQ(env.m_Area2ListAttr.m_RowsPerSchedule, CAreaListAttr::kMaxRowsPerSchedule)
        << "and no more than the schedule part can hold";
}

TEST_F(StyleTabs, TotalTabStoresItsFields)
{
    // Each edit stores straight into m_TotalAreaParam, with no cutting or clamping of these
    // values.
    auto dlg = OnPage(dialogtest::kTotals, [&](host::DialogDriver& p) {
        p.setValue(2, 20);
        p.setValue(6, 3);
        p.setValue(8, 5);
        p.setValue(13, 3.5);
    });
    const CAttributeTotalAreaParam& total = dlg->m_EnvParam.m_TotalAreaParam;
    EXPECT_EQ(total.m_ColWidth, 20);
    EXPECT_EQ(total.m_GapX, 3);
    EXPECT_EQ(total.m_RowGap, 5);
    EXPECT_EQ(total.m_TextSize, 3.5);
}

} // namespace
