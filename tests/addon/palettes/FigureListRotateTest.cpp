// Rotating the base of the selected triangles from the figure list.
#include "tests/addon/palettes/FigureListFixture.hpp"

#include "addon/figures/AreaTriangle.hpp"
#include "host/emulator/project/Teamwork.hpp"

namespace figurelist {
namespace {

using Item = CQuadratureFunc1::Item;

class FigureListRotate : public FigureListTest {
protected:
    // Adds the triangle to the document, builds it from the outline on story 0, and appends it to
    // that story's list with a sort index equal to its position, so it shows as the next row.
    CAreaTriangle* PlaceTriangle(std::initializer_list<CQelCoord2D> points)
    {
        CQelAreaCoord2D outline;
        outline.assign(points.begin(), points.end());
        auto* t = static_cast<CAreaTriangle*>(doc().AddArea1(std::make_unique<CAreaTriangle>(
            &doc(), ++doc().m_Area1Code, CItemType1Table::ITEMTYPE_CIRCLE, CItemType2Table::ITEMTYPE_DECIMAL, 0)));
        EXPECT_EQ(t->Create(&doc(), outline, 0), NoError);
        CArea1ObjectArray& list = doc().m_FloorParamArray.Search(0)->m_Area1ObjectArray;
        t->m_SortIndex = static_cast<int>(list.size());
        list.push_back(t);
        return t;
    }
};

TEST_F(FigureListRotate, SelectedTrianglesTurnToTheirNextSideAndStaySelectedInTheDrawing)
{
    CAreaTriangle* t = PlaceTriangle({{1, 1}, {5, 2}, {2, 4}});
    ListFigure* other = Place(100, 1);
    Open();
    driver().selectRows(Item::ITEM_LIST, {1, 2});
    // The plan selection is cleared first, which shows that the command itself selects the rotated
    // triangle.
    project().selection().clear();
    driver().click(Item::ITEM_ROTATE);
    const CQelAreaCoord2D p = t->GetCoord();
    ASSERT_EQ(p.size(), 3u);
    // The outline starts at its next vertex: (1,1), (5,2), (2,4) begins at (5,2) afterwards.
    EXPECT_NEAR(p[0].m_x, 5, 1e-9);
    EXPECT_NEAR(p[0].m_y, 2, 1e-9);
    // The non-triangle row was selected too, but it is never replaced.
    EXPECT_EQ(other->m_Replaced, 0);
    EXPECT_EQ(project().selection(), (std::vector<API_Guid>{ElementOf(t)}));
    EXPECT_EQ(Titles(), (std::vector<std::string>{"ソルカ[底辺回転]"}));
    EXPECT_TRUE(driver().selectedRows(Item::ITEM_LIST).empty());
}

TEST_F(FigureListRotate, AnUnreservableElementLeavesEveryTriangleAsItWas)
{
    h->teamwork().connect(true);
    CAreaTriangle* t = PlaceTriangle({{1, 1}, {5, 2}, {2, 4}});
    CAreaTriangle* u = PlaceTriangle({{10, 1}, {15, 2}, {12, 4}});
    // Because one triangle cannot be reserved, the rotation is refused for both, and a single
    // alert is shown.
    h->teamwork().reserveByOther(ElementOf(u), 2);
    Open();
    driver().selectRows(Item::ITEM_LIST, {1, 2});
    driver().click(Item::ITEM_ROTATE);
    EXPECT_NEAR(t->GetCoord()[0].m_x, 1, 1e-9);
    EXPECT_NEAR(u->GetCoord()[0].m_x, 10, 1e-9);
    EXPECT_EQ(h->dialogs().alerts().size(), 1u);
}

} // namespace
} // namespace figurelist
