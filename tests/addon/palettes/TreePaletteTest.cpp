// The schedule tree palette: opening, the tree, the enabled state, list
// types, selection, layout and the colour cells.
#include "tests/addon/palettes/TreePaletteFixture.hpp"

#include "host/emulator/Graphix.hpp"
#include "DGGraphix.h"

namespace palettetest {
namespace {

using F2 = CQuadratureFunc2;

// rfind(x, 0) == 0 below tests that a text begins with x and allows anything after it. The detail
// list type is the one shown on opening, so only the detail list and the rounding label are
// visible.
TEST_F(TreePaletteTest, OpensWithTheTopFolderAsTheOnlyTopLevelItemAndTheDetailList)
{
    Open();
    const std::int32_t top = DGTreeViewGetItem(dialId(), F2::ITEM_TREE, DG_TVI_ROOT, DG_TVG_FIRSTCHILD);
    ASSERT_NE(top, 0);
    EXPECT_EQ(DGTreeViewGetItem(dialId(), F2::ITEM_TREE, top, DG_TVG_NEXT), 0);
    EXPECT_EQ(top, Tv(2));
    EXPECT_EQ(Utf8(DGTreeViewGetItemText(dialId(), F2::ITEM_TREE, Tv(-3))).rfind("A", 0), 0u);
    EXPECT_NE(Tv(-5), 0);
    EXPECT_EQ(d().value(F2::ITEM_RADIO_DETAIL), 1);
    EXPECT_TRUE(d().visible(F2::ITEM_DETAILLIST));
    EXPECT_TRUE(d().visible(F2::ITEM_DEFAULTROUND));
    EXPECT_FALSE(d().visible(F2::ITEM_AREALIST));
    EXPECT_FALSE(d().visible(F2::ITEM_AUTOAREALIST));
    EXPECT_FALSE(d().visible(F2::ITEM_LISTITEM));
    EXPECT_EQ(d().text(F2::ITEM_DEFAULTROUND).rfind("端数処理デフォルト：", 0), 0u);
}

// Choosing the area list writes list type 2 into the document. Reopening the same palette object
// brings that choice back from the document.
TEST_F(TreePaletteTest, TheListTypeIsTheDocumentsAndOutlivesTheOpening)
{
    Open();
    d().check(F2::ITEM_RADIO_AREA, true);
    EXPECT_EQ(doc().m_ListType, 2);
    EXPECT_TRUE(d().visible(F2::ITEM_AREALIST));
    EXPECT_TRUE(d().visible(F2::ITEM_LISTITEM));
    EXPECT_FALSE(d().visible(F2::ITEM_DETAILLIST));
    pal->ClosePalette();
    ASSERT_EQ(pal->OpenPalette(), NoError);
    EXPECT_EQ(d().value(F2::ITEM_RADIO_AREA), 1);
    EXPECT_TRUE(d().visible(F2::ITEM_AREALIST));
    d().check(F2::ITEM_RADIO_AUTOAREA, true);
    EXPECT_TRUE(d().visible(F2::ITEM_AUTOAREALIST));
    EXPECT_FALSE(d().visible(F2::ITEM_AREALIST));
}

TEST_F(TreePaletteTest, EnabledButtonsFollowTheTreeSelection)
{
    // The expected states of the five buttons that depend on the selection. Undo, close and tree
    // edit are checked against the same fixed values in every case.
    struct Case {
        const char* name;
        std::vector<int> selected;
        bool insert, copy, del, edit, cr;
    };
    // Codes are the fixture's: 2 is the top folder, 4 the inner folder, -3 an element.
    const Case cases[] = {
        {"nothing", {}, false, false, false, false, false},
        {"top folder", {2}, true, false, false, true, true},
        {"inner folder", {4}, true, true, true, true, true},
        {"formula element", {-3}, false, false, true, true, true},
        {"two items", {-3, 4}, false, false, false, true, false},
    };
    Open();
    for (const Case& c : cases) {
        // SCOPED_TRACE tags failures with the case name, and each case replaces the previous
        // selection.
        SCOPED_TRACE(c.name);
        SelectTree(c.selected);
        EXPECT_EQ(d().enabled(F2::ITEM_INSERT), c.insert);
        EXPECT_EQ(d().enabled(F2::ITEM_COPY), c.copy);
        EXPECT_EQ(d().enabled(F2::ITEM_DELETE), c.del);
        EXPECT_EQ(d().enabled(F2::ITEM_EDIT), c.edit);
        EXPECT_EQ(d().enabled(F2::ITEM_EDITCR), c.cr);
        EXPECT_FALSE(d().enabled(F2::ITEM_UNDO));
        EXPECT_TRUE(d().enabled(F2::ITEM_CLOSE));
        EXPECT_TRUE(d().enabled(F2::ITEM_TREEEDIT));
    }
}

TEST_F(TreePaletteTest, AListTypeElementHasNoLineBreakButton)
{
    // Only the element's list type differs from the formula-element case above, where the
    // line-break button is enabled.
    doc().m_Area2ObjectArray.Search(3)->m_ListType = CArea2ListTypeTable::LISTTYPE_LIST;
    Open();
    SelectTree({-3});
    EXPECT_FALSE(d().enabled(F2::ITEM_EDITCR));
}

TEST_F(TreePaletteTest, SelectingATreeItemSelectsItsFiguresInThePlanAndItsAreaRow)
{
    // Three figures on story 0, each tied to its own host object element so the plan selection can
    // be compared by GUID.
    CArea1Object* f1 = AddFigure(0, 100000000);
    CArea1Object* f2 = AddFigure(0, 200000000);
    CArea1Object* f3 = AddFigure(0, 300000000);
    for (CArea1Object* f : {f1, f2, f3}) {
        API_Element elem{};
        elem.header.typeID = API_ObjectID;
        f->m_ElementGuid = APIGuid2GSGuid(h->project().addElement(elem));
    }
    // Figure 1 is listed under element 3, and figures 2 and 3 under element 5 inside folder 4.
    doc().m_Area2ObjectArray.Search(3)->m_FloorArray.SearchFloor(0)->m_Area2ListArray.push_back(CArea2List(f1));
    auto& c = doc().m_Area2ObjectArray.Search(5)->m_FloorArray.SearchFloor(0)->m_Area2ListArray;
    c.push_back(CArea2List(f2));
    c.push_back(CArea2List(f3));
    Open();

    auto selection = [&] {
        std::vector<GS::Guid> guids;
        for (const API_Guid& g : h->project().selection())
            guids.push_back(APIGuid2GSGuid(g));
        return guids;
    };
    SelectTree({-3});
    EXPECT_EQ(selection(), (std::vector<GS::Guid>{f1->m_ElementGuid}));
    // The selected area-list row is the element's sort index plus one, because list rows are
    // 1-based.
    EXPECT_EQ(pal->GetSelAreaList(dialId()).m_Array, (std::vector<int>{doc().m_Area2ObjectArray.Search(3)->m_SortIndex + 1}));
    // Selecting folder 4 selects the figures of element 5 beneath it.
    SelectTree({4});
    EXPECT_EQ(selection(), (std::vector<GS::Guid>{f2->m_ElementGuid, f3->m_ElementGuid}));
    // Two tree items select nothing in the plan, and the main palette's ignore flag is clear
    // afterwards.
    SelectTree({-3, 4});
    EXPECT_TRUE(selection().empty());
    EXPECT_FALSE(main.m_bIgnoreSelection);
}

TEST_F(TreePaletteTest, ExpandingAndCollapsingIsKeptInTheNode)
{
    Open();
    // The driver's expand and collapse events are written into the node's m_bExpand.
    d().expandTreeItem(F2::ITEM_TREE, Tv(4), false);
    EXPECT_FALSE(doc().m_AreaTree2.Search(4)->m_bExpand);
    d().expandTreeItem(F2::ITEM_TREE, Tv(4), true);
    EXPECT_TRUE(doc().m_AreaTree2.Search(4)->m_bExpand);
}

TEST_F(TreePaletteTest, TheCloseBoxShowsTheMainPaletteAndFreesTheColumns)
{
    Open();
    // Closing by the close box frees all three list info objects and clears the column pointer of
    // every column record in the document.
    ASSERT_NE(pal->m_pListInfoParam, nullptr);
    ASSERT_NE(doc().m_AreaListItemArray.Search(1), nullptr);
    EXPECT_NE(doc().m_AreaListItemArray.Search(1)->m_pColumn, nullptr);
    d().closeBox();
    EXPECT_FALSE(pal->IsOn());
    EXPECT_EQ(pal->m_pListInfoParam, nullptr);
    EXPECT_EQ(pal->m_pDetailListInfoParam, nullptr);
    EXPECT_EQ(pal->m_pAutoAreaListInfoParam, nullptr);
    for (const CAreaListItem& record : doc().m_AreaListItemArray)
        EXPECT_EQ(record.m_pColumn, nullptr) << record.m_Id;
}

TEST_F(TreePaletteTest, TheMainPalettesTreeButtonMakesThePaletteOnce)
{
    // m_pFunc2 is made by the first press; a later press after closing reuses the same object, as
    // the pointer check below shows.
    EXPECT_EQ(main.m_pFunc2, nullptr);
    // Closed main palette: the button press itself.
    main.DoMsgClick(0, CQuadraturePalette::ITEM_AREATREE, 0);
    ASSERT_NE(main.m_pFunc2, nullptr);
    CQuadratureSubPalette* made = main.m_pFunc2.get();
    EXPECT_NE(dynamic_cast<CQuadratureFunc2*>(made), nullptr);
    made->ClosePalette();
    main.DoMsgClick(0, CQuadraturePalette::ITEM_AREATREE, 0);
    EXPECT_EQ(main.m_pFunc2.get(), made);
    made->ClosePalette();
}

TEST_F(TreePaletteTest, TheSplitterMovesTheListsOnlyFromItsMinimumOn)
{
    Open();
    auto rect = [&](short item) {
        short l, t, r, b;
        DGGetItemRect(dialId(), item, &l, &t, &r, &b);
        return std::vector<short>{l, t, r, b};
    };
    const auto tree = rect(F2::ITEM_TREE);
    const auto list = rect(F2::ITEM_AREALIST);
    // The drag begins at 272. Moving left to 250 changes nothing. Moving right to 290 widens the
    // tree's right edge by 40 and moves the area list's left edge by 40 while its right edge
    // stays.
    d().splitterDrag(F2::ITEM_SPLITTER, DG::SplitterDragBegin, 272);
    d().splitterDrag(F2::ITEM_SPLITTER, DG::SplitterDragging, 250);
    EXPECT_EQ(rect(F2::ITEM_TREE), tree);
    EXPECT_EQ(rect(F2::ITEM_AREALIST), list);
    d().splitterDrag(F2::ITEM_SPLITTER, DG::SplitterDragging, 290);
    EXPECT_EQ(rect(F2::ITEM_TREE)[2], tree[2] + 40);
    EXPECT_EQ(rect(F2::ITEM_AREALIST)[0], list[0] + 40);
    EXPECT_EQ(rect(F2::ITEM_AREALIST)[2], list[2]);
}

TEST_F(TreePaletteTest, AColouredItemsCellIsFramedLinedAndFilledInItsPensColour)
{
    // Adds a pure red pen to the host and gives it to element 3. An rgb component of 1.0 shows up
    // as 65535 in the frame colour checked below.
    const Int32 pen = h->project().addAttribute(API_PenID, u"red");
    h->project().attribute(API_PenID, pen)->attr.pen.rgb = {1.0, 0.0, 0.0};
    doc().m_Area2ObjectArray.Search(3)->m_Color = static_cast<short>(pen);
    Open();
    d().check(F2::ITEM_RADIO_AREA, true);
    const short row = static_cast<short>(doc().m_Area2ObjectArray.Search(3)->m_SortIndex + 1);

    host::DrawingRecorder drawing;
    // Update data for element 3's row in the area list; later lines change its width and height
    // fields to draw a smaller cell.
    DGListUpdateData data{&drawing, F2::ITEM_AREALIST, row, 18, 50, 18};
    d().update(F2::ITEM_AREALIST, reinterpret_cast<DGMessageData>(&data));
    // The order matters: frame first, then a vertical line at x 7, then the fill from x 15 to 44.
    ASSERT_EQ(drawing.primitives.size(), 3u);
    const auto& frame = drawing.primitives[0];
    EXPECT_EQ(frame.kind, host::DrawnPrimitive::Frame);
    EXPECT_EQ((std::vector<short>{frame.x1, frame.y1, frame.x2, frame.y2}), (std::vector<short>{1, 2, 47, 16}));
    EXPECT_EQ(frame.color.red, 65535);
    EXPECT_EQ(frame.color.green, 0);
    const auto& line = drawing.primitives[1];
    EXPECT_EQ((std::vector<short>{line.x1, line.y1, line.x2, line.y2}), (std::vector<short>{7, 5, 7, 13}));
    const auto& fill = drawing.primitives[2];
    EXPECT_EQ((std::vector<short>{fill.x1, fill.y1, fill.x2, fill.y2}), (std::vector<short>{15, 5, 44, 13}));

    // A cell too small for the fill keeps its corners in order; no colour
    // draws nothing.
    drawing.primitives.clear();
    data.width = 10;
    data.height = 6;
    d().update(F2::ITEM_AREALIST, reinterpret_cast<DGMessageData>(&data));
    ASSERT_EQ(drawing.primitives.size(), 3u);
    const auto& small = drawing.primitives[2];
    // In the 10 by 6 cell the fill runs from 4,1 to 15,5.
    EXPECT_EQ((std::vector<short>{small.x1, small.y1, small.x2, small.y2}), (std::vector<short>{4, 1, 15, 5}));
    drawing.primitives.clear();
    // Colour 0 counts as no colour, so the update draws no primitive at all.
    doc().m_Area2ObjectArray.Search(3)->m_Color = 0;
    d().update(F2::ITEM_AREALIST, reinterpret_cast<DGMessageData>(&data));
    EXPECT_TRUE(drawing.primitives.empty());
}

TEST_F(TreePaletteTest, HintsRebuildTheTreeFromTheDocument)
{
    Open();
    d().check(F2::ITEM_RADIO_AREA, true);
    // The name is changed directly in the document, so the tree shows it only after the hint.
    doc().m_Area4ObjectArray.Search(4)->m_NameArray.m_CommonName = GS::UniString(u"Renamed");
    pal->OnUpdate(HINT_TREE_CHANGED);
    EXPECT_EQ(Utf8(DGTreeViewGetItemText(dialId(), F2::ITEM_TREE, Tv(4))).rfind("Renamed", 0), 0u);
    // The area list has four rows after the rebuild, and an unknown hint value leaves that count
    // as it was.
    EXPECT_EQ(DGListGetItemCount(dialId(), F2::ITEM_AREALIST), 4);
    pal->OnUpdate(static_cast<HINT>(99));
    EXPECT_EQ(DGListGetItemCount(dialId(), F2::ITEM_AREALIST), 4);
}

} // namespace
} // namespace palettetest
