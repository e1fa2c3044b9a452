/*
 * Checks how an array of list columns drives a list box: column widths become side-by-side tab
 * fields, titles become header buttons, edit items are hidden and attached to their fields, and
 * rows are filled through each column's Func. The fixture loads a palette with list 5, popup 6 and
 * text edit 7, opens it modeless and sets the list font. The array holds raw column pointers, so
 * the fixture owns the columns it makes. RecordingColumn logs each Func call before passing it on,
 * which lets tests check which row and column were filled and whether text was written.
 */
#include "platform/dialogs/DGListItemParam.hpp"

#include "host/emulator/DialogManager.hpp"
#include "host/emulator/Host.hpp"

#include "dialogs/DialogTestSupport.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace {

using ::testing::ElementsAre;

// A column that records how it was asked to fill a row.
class RecordingColumn : public CDGListItemParamCore {
public:
    // Every recording column sits on list item 5 with the title "col"; a non-zero editItem makes
    // it a column with an edit control.
    RecordingColumn(short dialId, short width, short editItem, std::vector<std::tuple<short, short, bool>>* log)
        : CDGListItemParamCore(dialId, 5, width, u"col", 0, editItem, 0), m_log(log)
    {
    }
    void Func(short row, short column, bool writeText) override
    {
        // The call is logged before the base runs, so the log order is the call order even if the
        // base fills further cells.
        m_log->emplace_back(row, column, writeText);
        CDGListItemParamCore::Func(row, column, writeText);
    }

private:
    // Not owned: the test's vector must outlive the column.
    std::vector<std::tuple<short, short, bool>>* m_log;
};

class DGListItemParamTest : public ::testing::Test {
protected:
    DGListItemParamTest() : h(platformtest::TestRoot("list"))
    {
        // The list's header and 20-pixel row height are what the rectangle arithmetic in
        // SetItemSizeFitsTheEditItemOnePixelInsideTheCell relies on; items 6 and 7 start at the
        // origin until a column moves them.
        h.dialogs().layouts().addText("palette 31300 400 300\n"
                                      "item 5 listbox 10 10 390 290 header multi rowheight=20\n"
                                      "item 6 popup 0 0 50 18\nitem 7 textedit 0 0 60 16\n");
        id = DGModelessInit(0, 31300, 0, nullptr, 0, 0);
        // Of these bits the header keeps only 0x0C, and an edit item gets 0x0C joined with its
        // row's style bits.
        DGSetItemFont(id, 5, 0x0C | 0x10 | 0x01);
    }

    // The unique_ptr in owned keeps the column alive for the whole test, because m_Items only
    // stores the returned raw pointer.
    CDGListItemParamCore* Column(short width, const char16_t* title, short just = 0, short edit = 0)
    {
        owned.push_back(std::make_unique<CDGListItemParamCore>(id, 5, width, title, just, edit, 0));
        return owned.back().get();
    }

    host::Host h;
    short id = 0;
    std::vector<std::unique_ptr<CDGListItemParamCore>> owned;
};

TEST_F(DGListItemParamTest, WidthsLayTheTabFieldsSideBySide)
{
    // Widths add up left to right: 100 gives field 0–100, 30 gives 100–130, and 0 gives the empty
    // field 130–130.
    CDGListItemParamArray cols(id, 5);
    cols.m_Items = {Column(100, u"名称"), Column(30, u"面積", 512), Column(0, u"")};
    cols.InitializeList(true);
    host::ListState* list = h.dialogs().list(id, 5);
    ASSERT_EQ(list->tabs.size(), 3u);
    std::vector<std::pair<short, short>> fields;
    for (const auto& t : list->tabs)
        fields.emplace_back(t.begPos, t.endPos);
    EXPECT_THAT(fields, ElementsAre(std::pair<short, short>{0, 100}, std::pair<short, short>{100, 130},
                                    std::pair<short, short>{130, 130}));
    // The justification passed to Column reaches the tab field unchanged.
    EXPECT_EQ(list->tabs[1].justFlag, 512);
    ASSERT_EQ(list->header.size(), 3u);
    EXPECT_EQ(list->header[0].text, "名称");
    EXPECT_TRUE(list->header[0].buttonFlag);
    EXPECT_EQ(list->header[0].font, 0x0C) << "only the size and style bits of the list's font";
    EXPECT_EQ(DGGetTabPageFixPoint(id), 1);
    EXPECT_EQ(DGGetTabPageGrowType(id), 3);
}

TEST_F(DGListItemParamTest, WithoutTheFullHeaderTheLastColumnHasNoTitle)
{
    CDGListItemParamArray cols(id, 5);
    cols.m_Items = {Column(40, u"a"), Column(40, u"b"), Column(40, u"c")};
    // With false, the last header entry gets neither a title nor a button, while the other entries
    // keep theirs.
    cols.InitializeList(false);
    host::ListState* list = h.dialogs().list(id, 5);
    ASSERT_EQ(list->header.size(), 3u);
    EXPECT_EQ(list->header[0].text, "a");
    EXPECT_EQ(list->header[1].text, "b");
    EXPECT_EQ(list->header[2].text, "");
    EXPECT_FALSE(list->header[2].buttonFlag);
}

TEST_F(DGListItemParamTest, EditItemsAreHiddenAndLaidOnTheirTabFields)
{
    CDGListItemParamArray cols(id, 5);
    cols.m_Items = {Column(40, u"a"), Column(40, u"b", 0, 6)};
    cols.InitializeList(true);
    EXPECT_FALSE(DGIsItemVisible(id, 6));
    // Tab fields count from 1: the second column's edit item 6 sits on field 2, and field 1 has
    // none.
    EXPECT_EQ(DGListGetDialItemOnTabField(id, 5, 2), 6);
    EXPECT_EQ(DGListGetDialItemOnTabField(id, 5, 1), 0);
    cols.HideItem();
    // After HideItem, no edit item is attached to field 2 any longer.
    EXPECT_EQ(DGListGetDialItemOnTabField(id, 5, 2), 0);
}

TEST_F(DGListItemParamTest, SetListFillsEveryColumnEvenWithNoRowSelected)
{
    std::vector<std::tuple<short, short, bool>> log;
    RecordingColumn a(id, 40, 0, &log), b(id, 40, 7, &log);
    CDGListItemParamArray cols(id, 5);
    cols.m_Items = {&a, &b};
    cols.InitializeList(true);
    for (int i = 0; i < 3; ++i)
        DGListInsertItem(id, 5, DG_LIST_BOTTOM);
    DGDisableItem(id, 7);
    // With no row selected, each column is filled for row 0 with writeText false, and the disabled
    // edit item 7 comes back enabled.
    cols.SetList(true);
    EXPECT_THAT(log, ElementsAre(std::make_tuple(0, 1, false), std::make_tuple(0, 2, false)));
    EXPECT_TRUE(DGIsItemEnabled(id, 7));

    log.clear();
    DGListSelectItem(id, 5, 3);
    // The second selection replaces the first, so only row 2 is filled.
    DGListSelectItem(id, 5, 2);
    cols.SetList(false);
    EXPECT_THAT(log, ElementsAre(std::make_tuple(2, 1, false), std::make_tuple(2, 2, false)));
    for (short r = 1; r <= 3; ++r)
        EXPECT_EQ(h.dialogs().list(id, 5)->rows[r - 1].redraws, 1) << "every row redrawn without edits";

    log.clear();
    // Only column 2 has an edit item, so it is the only column called, and with writeText true.
    cols.UpdateEditItem(0, 2);
    EXPECT_THAT(log, ElementsAre(std::make_tuple(2, 2, true))) << "only columns with an edit item";
}

TEST_F(DGListItemParamTest, HeaderDragGrowsTheEditItemAndItsEndRefreshes)
{
    std::vector<std::tuple<short, short, bool>> log;
    RecordingColumn a(id, 40, 7, &log);
    CDGListItemParamArray cols(id, 5);
    cols.m_Items = {&a};
    cols.InitializeList(true);
    // The calls from InitializeList are cleared, so only the drag's calls are compared.
    h.dialogs().clearCalls();
    DG::ListBoxHeaderEventArg drag;
    drag.subMessage = DG::HeaderDragging;
    drag.headerItem = 1;
    drag.sizeChange = 12;
    // A 12-pixel drag of header 1 grows edit item 7 by 12 in one begin/end bracket and returns 0.
    EXPECT_EQ(cols.DoMsgListHeaderResize(&drag), 0);
    EXPECT_THAT(h.dialogs().calls(), ElementsAre("DGBeginMoveGrowItems(31300)", "DGMoveGrowItem(31300,7,0,0,12,0)",
                                                 "DGEndMoveGrowItems(31300)"));
    drag.subMessage = DG::HeaderDragEnded;
    // The end of the drag refills the column once; the unknown sub-message 7 changes nothing.
    cols.DoMsgListHeaderResize(&drag);
    EXPECT_EQ(log.size(), 1u);
    drag.subMessage = 7;
    cols.DoMsgListHeaderResize(&drag);
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(DGListItemParamTest, SetItemSizeFitsTheEditItemOnePixelInsideTheCell)
{
    CDGListItemParamArray cols(id, 5);
    cols.m_Items = {Column(50, u"a"), Column(70, u"b", 0, 6)};
    cols.InitializeList(true);
    for (int i = 0; i < 2; ++i)
        DGListInsertItem(id, 5, DG_LIST_BOTTOM);
    DGListSetItemStyle(id, 5, 2, 0x04);
    // Row 2's style 0x04 is put together with the list's size bits to give the edit item's font
    // 0x0C | 0x04.
    cols.m_Items[1]->SetItemSize(2, 2);
    short l, t, r, b;
    DGGetItemRect(id, 6, &l, &t, &r, &b);
    // Row 2 lies from 40 to 60 below a 20-pixel header; field 2 from 50 to 120.
    EXPECT_EQ(l, 51);
    EXPECT_EQ(r, 119);
    EXPECT_EQ(t, 41);
    EXPECT_EQ(b, 59);
    EXPECT_EQ(DGGetItemFont(id, 6), 0x0C | 0x04);
}

TEST(ListColumnRecordName, ResourceIdRightAlignedInSixCharacters)
{
    // The id is padded to six characters before the dash: "32409" takes one space, "5" takes five.
    EXPECT_EQ(ListColumnRecordName(32409, 35), " 32409-35");
    EXPECT_EQ(ListColumnRecordName(5, 6), "     5-6");
}

TEST(CDGListItemParamCore, ADialogDeletesItsColumnsThroughTheBase)
{
    struct EditorColumn : CDGListItemParamCore {
        EditorColumn(bool* gone) : CDGListItemParamCore(1, 5, 40, u"x", 0, 6, 0), m_gone(gone), m_text(100, 'x') {}
        ~EditorColumn() override { *m_gone = true; }
        bool* m_gone;
        std::string m_text;
    };
    bool gone = false;
    CDGListItemParamCore* column = new EditorColumn(&gone);
    // The derived destructor only runs, setting gone and freeing m_text, because the base
    // destructor is virtual.
    delete column;
    EXPECT_TRUE(gone);
}

} // namespace
