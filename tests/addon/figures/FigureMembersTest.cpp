// What a placed figure tells of its element: the ID text, the layer's name,
// and the mark and numbering that its part's texts name.

#include "addon/figures/AreaTriangle.hpp"
#include "tests/addon/figures/FigureTestSupport.hpp"

namespace {

class FigureMembers : public figuretest::FigureFixture {
protected:
    CAreaTriangle* Triangle() { return PlaceFigure<CAreaTriangle>({{0, 0}, {4, 0}, {1, 3}}); }
};

TEST_F(FigureMembers, TheElementsIdTextAndLayerName)
{
    pattern.Node(1)->m_Layer = static_cast<short>(h.project().addLayer(GS::UniString(u"求積")));
    CAreaTriangle* t = Triangle();
    h.project().element(GSGuid2APIGuid(t->m_ElementGuid))->infoString = u"F-01";
    EXPECT_EQ(areatest::Utf8(t->GetInfo()), "F-01");
    EXPECT_EQ(areatest::Utf8(t->GetLayerName()), "求積");
    // An element that is gone gives empty texts.
    t->m_ElementGuid = GS::Guid();
    t->m_Layer = 999;
    EXPECT_TRUE(t->GetInfo().IsEmpty());
    EXPECT_TRUE(t->GetLayerName().IsEmpty());
}

TEST_F(FigureMembers, LoadMarkTakesWhatThePartsTextsName)
{
    CAreaTriangle* t = Triangle();
    t->m_ItemType1 = CItemType1Table::ITEMTYPE_SQUARE;
    t->m_ItemType2 = CItemType2Table::ITEMTYPE_UPPER;
    t->m_ItemNo = 2;
    ASSERT_EQ(t->ChangeParam(&Doc(), true), NoError);
    EXPECT_EQ(Text(*t, "area_symbol_fig"), "□");
    EXPECT_EQ(Text(*t, "area_symbol_str"), "C");

    t->m_ItemType1 = CItemType1Table::ITEMTYPE_CIRCLE;
    t->m_ItemType2 = CItemType2Table::ITEMTYPE_DECIMAL;
    const API_Elem_Head head = t->GetHead();
    t->LoadMark(&Doc(), head);
    EXPECT_EQ(t->m_ItemType1, CItemType1Table::ITEMTYPE_SQUARE);
    EXPECT_EQ(t->m_ItemType2, CItemType2Table::ITEMTYPE_UPPER);

    // Texts that name nothing leave both as they are.
    SetText(*t, "area_symbol_fig", u"?");
    SetText(*t, "area_symbol_str", u"??");
    t->m_ItemType1 = CItemType1Table::ITEMTYPE_DIAMOND;
    t->m_ItemType2 = CItemType2Table::ITEMTYPE_LOWER;
    t->LoadMark(&Doc(), head);
    EXPECT_EQ(t->m_ItemType1, CItemType1Table::ITEMTYPE_DIAMOND);
    EXPECT_EQ(t->m_ItemType2, CItemType2Table::ITEMTYPE_LOWER);
}

} // namespace
