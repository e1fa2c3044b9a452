// The figure list palette's commands on listed figures: the cell edits, the
// sort by a header click and the reordering by drag and drop.
#include "tests/addon/palettes/FigureListFixture.hpp"

#include "addon/palettes/QuadratureFunc1Items.hpp"
#include "host/emulator/project/Teamwork.hpp"

namespace figurelist {
namespace {

using Item = CQuadratureFunc1::Item;

class FigureListCommands : public FigureListTest {
protected:
    // The figure's record as its element stores it.
    ListFigure Stored(const CArea1Object* figure)
    {
        // A blank figure that Load fills from the element's stored record. A non-zero Load result
        // fails the test.
        ListFigure stored(&doc(), 0, CItemType1Table::ITEMTYPE_NONE, CItemType2Table::ITEMTYPE_NONE, -1, 0);
        API_Elem_Head head = figure->GetHead();
        EXPECT_EQ(stored.Load(&doc(), &head), 0);
        return stored;
    }

    void ChooseValue(short item, long long value)
    {
        // Selects the pop-up row whose user data equals the value, as a user choice would.
        driver().selectPopUp(item, CDGDlgCore::PopUpSearchIndex(listId(), item, value));
    }

    std::vector<long long> RowAreas()
    {
        std::vector<long long> areas;
        for (short row = 1; row <= Rows(); ++row)
            areas.push_back(RowFigure(row)->GetOrgArea(&doc()));
        return areas;
    }

    std::vector<int> SortIndices(const std::vector<ListFigure*>& figures)
    {
        std::vector<int> indices;
        for (ListFigure* f : figures)
            indices.push_back(f->m_SortIndex);
        return indices;
    }

    std::size_t Alerts() { return h->dialogs().alerts().size(); }

    // Builds a drop of the list's own rows at the target row. relativePos picks insertion under
    // the row or onto it.
    void Drop(short row, short relativePos)
    {
        DG::DragDropEventArg drop;
        drop.subMessage = DG::DG_DRAG_DROP;
        drop.sourceItem = Item::ITEM_LIST;
        drop.targetRow = row;
        drop.relativePos = relativePos;
        driver().dragDrop(Item::ITEM_LIST, drop);
    }
};

// ---------------------------------------------------------------------------
// Cell edits

TEST_F(FigureListCommands, TheRoundingEditorSetsEverySelectedFigureAndWritesItsRecord)
{
    ListFigure* a = Place(100, 0);
    ListFigure* b = Place(200, 1);
    ListFigure* c = Place(300, 2);
    Open();
    // Rows 1 and 3 are a and c, so b in between keeps its default.
    driver().selectRows(Item::ITEM_LIST, {1, 3});
    ChooseValue(Item::ITEM_ROUNDTYPE, CRoundTypeTable::ROUNDTYPE_UP);
    EXPECT_EQ(a->m_RoundType, CRoundTypeTable::ROUNDTYPE_UP);
    EXPECT_EQ(b->m_RoundType, CRoundTypeTable::ROUNDTYPE_DEFAULT);
    EXPECT_EQ(c->m_RoundType, CRoundTypeTable::ROUNDTYPE_UP);
    // Stored shows the change reached the element's record and not only the figure in memory.
    EXPECT_EQ(Stored(c).m_RoundType, CRoundTypeTable::ROUNDTYPE_UP);
    EXPECT_EQ(Cell(1, 6), "切り上げ");
    EXPECT_EQ(Titles(), (std::vector<std::string>{"ソルカ[端数処理]"}));
    // The selection is restored after the rows are refilled.
    EXPECT_EQ(driver().selectedRows(Item::ITEM_LIST), (std::vector<short>{1, 3}));
}

TEST_F(FigureListCommands, TheLineBreakEditorSwitchesAutomaticBreaksOfTheSelection)
{
    ListFigure* a = Place(100, 0);
    ListFigure* b = Place(200, 1);
    Open();
    driver().selectRows(Item::ITEM_LIST, {2});
    // Value 0 on the line-break editor switches automatic breaks off, here only for b in row 2.
    ChooseValue(Item::ITEM_AUTOCR, 0);
    EXPECT_TRUE(a->m_bAutoCr);
    EXPECT_FALSE(b->m_bAutoCr);
    EXPECT_FALSE(Stored(b).m_bAutoCr);
    EXPECT_EQ(Titles(), (std::vector<std::string>{"ソルカ[改行]"}));
    EXPECT_EQ(Cell(2, 9), AutoCrName(&doc(), false).ToCStr(CC_UTF8).Get());
}

TEST_F(FigureListCommands, ChoosingUndefinedInAnEditorChangesNothing)
{
    ListFigure* a = Place(100, 0);
    Open();
    driver().selectRows(Item::ITEM_LIST, {1});
    // For these three editors, value 0 is undefined: none of a's values change and no command is
    // recorded.
    for (short item : {Item::ITEM_ROUNDTYPE, Item::ITEM_ITEMTYPE1, Item::ITEM_ITEMTYPE2}) {
        SCOPED_TRACE(item);
        ChooseValue(item, 0);
        EXPECT_EQ(a->m_RoundType, CRoundTypeTable::ROUNDTYPE_DEFAULT);
        EXPECT_EQ(a->m_ItemType1, CItemType1Table::ITEMTYPE_CIRCLE);
        EXPECT_EQ(a->m_ItemType2, CItemType2Table::ITEMTYPE_DECIMAL);
        // The editor goes back to the row's own value.
        EXPECT_EQ(CDGDlgCore::PopUpSelectedUserData(listId(), item),
                  item == Item::ITEM_ROUNDTYPE ? 4 : 1);
    }
    EXPECT_TRUE(Titles().empty());
}

TEST_F(FigureListCommands, AnUnreservableElementRefusesTheCellEditsWithTheHostsCode)
{
    // Teamwork is connected and b is reserved by another member with code 2.
    h->teamwork().connect(true);
    ListFigure* a = Place(100, 0);
    ListFigure* b = Place(200, 1);
    h->teamwork().reserveByOther(ElementOf(b), 2);
    Open();
    driver().selectRows(Item::ITEM_LIST, {1, 2});
    const std::size_t before = Alerts();
    // One unreservable figure blocks the whole edit. a stays at its default too, and a single
    // alert is raised.
    ChooseValue(Item::ITEM_ROUNDTYPE, CRoundTypeTable::ROUNDTYPE_DOWN);
    EXPECT_EQ(a->m_RoundType, CRoundTypeTable::ROUNDTYPE_DEFAULT);
    EXPECT_EQ(b->m_RoundType, CRoundTypeTable::ROUNDTYPE_DEFAULT);
    EXPECT_EQ(Alerts(), before + 1);
    // The line-break editor is refused the same way, and a keeps its automatic break.
    ChooseValue(Item::ITEM_AUTOCR, 0);
    EXPECT_TRUE(a->m_bAutoCr);
    EXPECT_EQ(Alerts(), before + 2);
}

// ---------------------------------------------------------------------------
// Sort by a header click

TEST_F(FigureListCommands, SortingByAreaTwiceGivesAscendingThenDescendingAndKeepsTheSelection)
{
    // a is 300, b is 100 and c is 200, in rows 1 to 3.
    ListFigure* a = Place(300, 0);
    ListFigure* b = Place(100, 1);
    ListFigure* c = Place(200, 2);
    Open();
    driver().selectRows(Item::ITEM_LIST, {1});
    // Ascending by area gives b, c, a, so the sort indices become a 2, b 0, c 1 and are written to
    // the records.
    driver().headerClick(Item::ITEM_LIST, CQuadratureFunc1::COLUMN_AREA);
    EXPECT_EQ(RowAreas(), (std::vector<long long>{100, 200, 300}));
    EXPECT_EQ(SortIndices({a, b, c}), (std::vector<int>{2, 0, 1}));
    EXPECT_EQ(Stored(a).m_SortIndex, 2);
    EXPECT_EQ(DGListGetHeaderItemArrowType(listId(), Item::ITEM_LIST, CQuadratureFunc1::COLUMN_AREA), 1);
    // a was selected in row 1 and now sits in row 3, because the selection follows the figure.
    EXPECT_EQ(driver().selectedRows(Item::ITEM_LIST), (std::vector<short>{3}));

    driver().headerClick(Item::ITEM_LIST, CQuadratureFunc1::COLUMN_AREA);
    EXPECT_EQ(RowAreas(), (std::vector<long long>{300, 200, 100}));
    EXPECT_EQ(DGListGetHeaderItemArrowType(listId(), Item::ITEM_LIST, CQuadratureFunc1::COLUMN_AREA), 2);
    EXPECT_EQ(driver().selectedRows(Item::ITEM_LIST), (std::vector<short>{1}));
    // Each sort records its own command.
    EXPECT_EQ(Titles(), (std::vector<std::string>{"ソルカ[求積図形リスト]", "ソルカ[求積図形リスト]"}));
}

TEST_F(FigureListCommands, EachColumnSortsByItsOwnKey)
{
    ListFigure* a = Place(300, 2, CItemType1Table::ITEMTYPE_SQUARE, CItemType2Table::ITEMTYPE_DECIMAL);
    ListFigure* b = Place(100, 0, CItemType1Table::ITEMTYPE_CIRCLE, CItemType2Table::ITEMTYPE_UPPER);
    ListFigure* c = Place(200, 1, CItemType1Table::ITEMTYPE_DIAMOND, CItemType2Table::ITEMTYPE_ROMAN);
    a->m_RoundType = CRoundTypeTable::ROUNDTYPE_UP;
    b->m_RoundType = CRoundTypeTable::ROUNDTYPE_HALFUP;
    c->m_RoundType = CRoundTypeTable::ROUNDTYPE_DOWN;
    a->m_Equation = u"c";
    b->m_Equation = u"a";
    c->m_Equation = u"b";
    b->m_bAutoCr = false;
    Open();
    struct Case {
        short column;
        std::vector<CArea1Object*> ascending;
    };
    // Each case gives the ascending order for its column. The arrow is reset to 0 first, so every
    // click sorts ascending.
    const Case cases[] = {
        {CQuadratureFunc1::COLUMN_ITEMTYPE1, {b, a, c}}, {CQuadratureFunc1::COLUMN_ITEMTYPE2, {a, b, c}},
        {CQuadratureFunc1::COLUMN_EQUATION, {b, c, a}},  {CQuadratureFunc1::COLUMN_AREA, {b, c, a}},
        {CQuadratureFunc1::COLUMN_ROUNDTYPE, {b, c, a}}, {CQuadratureFunc1::COLUMN_AUTOCR, {b, c, a}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.column);
        DGListSetHeaderItemArrowType(listId(), Item::ITEM_LIST, k.column, 0);
        driver().headerClick(Item::ITEM_LIST, k.column);
        ASSERT_EQ(Rows(), 3);
        EXPECT_EQ((std::vector<CArea1Object*>{RowFigure(1), RowFigure(2), RowFigure(3)}), k.ascending);
        // Only the clicked column shows arrow 1 across all ten checked columns.
        for (short other = 1; other <= 10; ++other) {
            const short expected = other == k.column ? 1 : 0;
            EXPECT_EQ(DGListGetHeaderItemArrowType(listId(), Item::ITEM_LIST, other), expected);
        }
    }
}

TEST_F(FigureListCommands, SortingByTheFillerColumnKeepsTheOrderButSetsTheArrow)
{
    ListFigure* a = Place(300, 0);
    ListFigure* b = Place(100, 1);
    Open();
    // The filler column has no sort key, so the rows keep their order.
    driver().headerClick(Item::ITEM_LIST, CQuadratureFunc1::COLUMN_FILLER);
    EXPECT_EQ(RowFigure(1), a);
    EXPECT_EQ(RowFigure(2), b);
    EXPECT_EQ(DGListGetHeaderItemArrowType(listId(), Item::ITEM_LIST, CQuadratureFunc1::COLUMN_FILLER), 1);
}

// ---------------------------------------------------------------------------
// Drag and drop

TEST_F(FigureListCommands, DroppingSelectedRowsBetweenRowsMovesThemAfterTheUnselectedOnesUpToTheRow)
{
    std::vector<ListFigure*> f;
    // Areas 100 to 600 sit in rows 1 to 6, with item numbers 0 to 5.
    for (int k = 0; k < 6; ++k)
        f.push_back(Place(100 * (k + 1), k));
    Open();
    driver().selectRows(Item::ITEM_LIST, {2, 5});
    // Rows 2 and 5 (200, 500) are dropped under row 3. Unselected rows up to row 3 (100, 300) come
    // first, then the selected rows in row order, then the rest (400, 600).
    Drop(3, DG::DG_DRAG_INSERT_UNDER);
    EXPECT_EQ(RowAreas(), (std::vector<long long>{100, 300, 200, 500, 400, 600}));
    // f[4] now sits in row 4 and gets sort index 3, written to its record.
    EXPECT_EQ(Stored(f[4]).m_SortIndex, 3);
    EXPECT_EQ(Titles(), (std::vector<std::string>{"ソルカ[求積図形リスト]"}));
    // Item numbers stay without the gapless option.
    EXPECT_EQ(f[4]->m_ItemNo, 4);
}

TEST_F(FigureListCommands, WithTheGaplessOptionADropRenumbersEveryGroupInTheNewOrder)
{
    doc().m_EnvParam.m_bItemNoFromFirst = true;
    ListFigure* a = Place(100, 0);
    ListFigure* b = Place(200, 1);
    // c has another mark type, so it forms its own numbering group.
    ListFigure* c = Place(300, 0, CItemType1Table::ITEMTYPE_SQUARE);
    ListFigure* d = Place(400, 2);
    Open();
    driver().selectRows(Item::ITEM_LIST, {4});
    // Moving d under a gives a, d, b, c. a, d and b share a mark type and are renumbered 0, 1, 2,
    // while c is 0 in its own group.
    Drop(1, DG::DG_DRAG_INSERT_UNDER);
    EXPECT_EQ(RowAreas(), (std::vector<long long>{100, 400, 200, 300}));
    EXPECT_EQ(a->m_ItemNo, 0);
    EXPECT_EQ(d->m_ItemNo, 1);
    EXPECT_EQ(b->m_ItemNo, 2);
    EXPECT_EQ(c->m_ItemNo, 0);
    // The cell shows d's mark with its number counted from one.
    EXPECT_EQ(Cell(2, 3), "○2");
}

TEST_F(FigureListCommands, DroppingOntoARowOnlyRefillsTheRows)
{
    Place(100, 0);
    Place(200, 1);
    Open();
    driver().selectRows(Item::ITEM_LIST, {2});
    // Dropping onto a row rather than between rows reorders nothing and records no command. The
    // rows are only refilled, which clears the selection.
    Drop(1, DG::DG_DRAG_INSERT_ON);
    EXPECT_EQ(RowAreas(), (std::vector<long long>{100, 200}));
    EXPECT_TRUE(Titles().empty());
    EXPECT_TRUE(driver().selectedRows(Item::ITEM_LIST).empty());
}

TEST_F(FigureListCommands, TheDragStagesAnswerTheHost)
{
    Place(100, 0);
    Open();
    // The log is cleared so that only the drag stages below are compared.
    h->clearDebugLog();
    DG::DragDropEventArg e;
    e.subMessage = DG::DG_DRAG_STARTING;
    EXPECT_EQ(driver().dragDrop(Item::ITEM_LIST, e), 1);
    e.subMessage = DG::DG_DRAG_START;
    driver().dragDrop(Item::ITEM_LIST, e);
    EXPECT_FALSE(e.delayedData);
    e.subMessage = DG::DG_DRAG_ENTER;
    driver().dragDrop(Item::ITEM_LIST, e);
    EXPECT_EQ(e.effect, 7);
    EXPECT_EQ(e.feedback, 256);
    // Feedback is reset so the over stage must set it again.
    e.feedback = 0;
    e.subMessage = DG::DG_DRAG_OVER;
    driver().dragDrop(Item::ITEM_LIST, e);
    EXPECT_EQ(e.feedback, 256);
    for (short stage : {DG::DG_DRAG_LEAVE, DG::DG_DRAG_END, DG::DG_DRAG_SETDELAYEDDATA}) {
        e.subMessage = stage;
        EXPECT_EQ(driver().dragDrop(Item::ITEM_LIST, e), 0);
    }
    // Every stage except over writes its name to the debug log.
    EXPECT_EQ(h->debugLog(),
              (std::vector<std::string>{"DG_DRAG_STARTING\n", "DG_DRAG_START\n", "DG_DRAG_ENTER\n", "DG_DRAG_LEAVE\n",
                                        "DG_DRAG_END\n", "DG_DRAG_SETDELAYEDDATA\n"}));
}

TEST_F(FigureListCommands, AnUnreservableElementRefusesTheDropAndKeepsTheOrder)
{
    h->teamwork().connect(true);
    ListFigure* a = Place(100, 0);
    ListFigure* b = Place(200, 1);
    // a is reserved elsewhere, so dropping it under row 2 must leave both sort indices unchanged
    // and raise one alert.
    h->teamwork().reserveByOther(ElementOf(a), 2);
    Open();
    driver().selectRows(Item::ITEM_LIST, {1});
    const std::size_t before = Alerts();
    Drop(2, DG::DG_DRAG_INSERT_UNDER);
    EXPECT_EQ(SortIndices({a, b}), (std::vector<int>{0, 1}));
    EXPECT_EQ(Alerts(), before + 1);
}

} // namespace
} // namespace figurelist
