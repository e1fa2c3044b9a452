// The figure list's create commands: a series of figures of one kind, each
// its own undoable command, until the input is cancelled.
#include "tests/addon/palettes/FigureListFixture.hpp"

#include "addon/figures/AreaTrapezoid.hpp"
#include "host/emulator/DialogManager.hpp"
#include "platform/gsutil/GSUtil.hpp"
#include "host/emulator/project/Input.hpp"

namespace figurelist {
namespace {

using Item = CQuadratureFunc1::Item;
// The undo command title that every create command records. Titles() compares against it, both for
// placed figures and for the command that ends the series.
const std::string kTitle = "ソルカ[求積図形作成]";

// Adds helpers that script the host's emulated input and read back story 0's figure array, the
// same array Place appends to.
class FigureListCreate : public FigureListTest {
protected:
    host::Input& input() { return h->input(); }
    CArea1ObjectArray& figures() { return doc().m_FloorParamArray.Search(0)->m_Area1ObjectArray; }
    // The start number field is one-based: a value of 1 asks for item number 0, so after number n
    // is made it usually reads n + 2.
    long long StartField() { return static_cast<long long>(driver().value(Item::ITEM_STARTNO)); }
    std::vector<int> ItemNos()
    {
        std::vector<int> numbers;
        for (const CArea1Object* figure : figures())
            numbers.push_back(figure->m_ItemNo);
        return numbers;
    }
    // Clicks (x,0), (x+4,0), (x,3): a right triangle with legs 4 and 3, area 6. Series calls
    // offset x by 10 so the figures stay apart. The last point goes through moveAndClick, so the
    // input also carries a cursor track.
    void Triangle(double x)
    {
        input().click(x, 0);
        input().click(x + 4, 0);
        input().moveAndClick({{x, 3}}, x, 3);
    }
    // Base from (x,0) to (x+5,0) and top from (x+4,2) back to (x+1,2): parallel sides 5 and 3,
    // height 2, area 8.
    void Trapezoid(double x)
    {
        input().click(x, 0);
        input().click(x + 5, 0);
        input().moveAndClick({{x + 4, 2}}, x + 4, 2);
        input().moveAndClick({{x + 1, 2}}, x + 1, 2);
    }
};

// One figure kind. The name becomes the test suffix, the button starts its command, the type is
// what the made object must report, and the clicks are queued before the button is pressed.
struct KindCase {
    const char* name;
    short button;
    CArea1Object::TYPE type;
    std::vector<API_Coord> clicks;
};

class FigureListCreateKinds : public FigureListCreate, public testing::WithParamInterface<KindCase> {};

// The queued points are consumed by the first command; the next one finds no more input and ends
// the series, so exactly one figure exists.
TEST_P(FigureListCreateKinds, EachButtonPlacesItsKindAndListsIt)
{
    const KindCase& c = GetParam();
    Open();
    for (const API_Coord& p : c.clicks)
        input().moveAndClick({p}, p.x, p.y);
    driver().click(c.button);

    ASSERT_EQ(figures().size(), 1u);
    CArea1Object* figure = figures().front();
    EXPECT_EQ(figure->m_Type, c.type);
    EXPECT_FALSE(figure->m_ElementGuid.IsNull());
    EXPECT_NE(project().element(ElementOf(figure)), nullptr);
    // Item number 0 is what the initial field value 1 asks for.
    EXPECT_EQ(figure->m_ItemNo, 0);
    EXPECT_EQ(figure->m_ItemType1, doc().m_ItemType1);
    EXPECT_EQ(figure->m_ItemType2, doc().m_ItemType2);
    // The figure takes the document's code counter, which therefore ends equal to its code.
    EXPECT_EQ(figure->m_Code, doc().m_Area1Code);
    EXPECT_GT(figure->GetOrgArea(&doc()), 0);
    EXPECT_EQ(Rows(), 1);
    EXPECT_EQ(RowFigure(1), figure);
    EXPECT_EQ(StartField(), 2);
    // The figure's command, then the cancelled one.
    EXPECT_EQ(Titles(), (std::vector<std::string>{kTitle, kTitle}));
    // Two titles yet one undo step: the cancelled command records its title but leaves no step.
    EXPECT_EQ(h->undoHistory().steps().size(), 1u);
    EXPECT_TRUE(h->dialogs().alerts().empty());
    // The selection guard must be cleared again once the series ends, or selection stops being
    // exchanged with the host.
    EXPECT_FALSE(QuadraturePalette.m_bIgnoreSelection);
}

// Rect gives a TYPE_RECTSLANT from two corners. RectSlant's sides (3,4) and (-1.6,1.2) are
// perpendicular (3·-1.6 + 4·1.2 = 0), with lengths 5 and 2, so the area is 10.
INSTANTIATE_TEST_SUITE_P(
    Kinds, FigureListCreateKinds,
    testing::Values(
        KindCase{"Triangle", Item::ITEM_TRIANGLE, CArea1Object::TYPE_TRIANGLE, {{0, 0}, {4, 0}, {0, 3}}},
        KindCase{"Rect", Item::ITEM_RECT, CArea1Object::TYPE_RECTSLANT, {{0, 0}, {4, 3}}},
        KindCase{"RectSlant", Item::ITEM_RECTSLANT, CArea1Object::TYPE_RECTSLANT, {{0, 0}, {3, 4}, {-1.6, 1.2}}},
        KindCase{"Trapezoid", Item::ITEM_TRAPEZOID, CArea1Object::TYPE_TRAPEZOID, {{0, 0}, {5, 0}, {4, 2}, {1, 2}}},
        KindCase{"Circle", Item::ITEM_CIRCLE, CArea1Object::TYPE_CIRCLE, {{1, 1}, {3, 1}}},
        KindCase{"Ellipse", Item::ITEM_ELLIPSE, CArea1Object::TYPE_ELLIPSE, {{0, 0}, {3, 0}, {0, 2}}},
        KindCase{"Sector", Item::ITEM_ARC, CArea1Object::TYPE_ARC, {{1, 1}, {3, 1}, {1, 3}}},
        KindCase{"Arc3Point", Item::ITEM_ARC3POINT, CArea1Object::TYPE_ARC3POINT, {{0, 0}, {2, 0}, {1, 1}}},
        KindCase{"ArcCenter", Item::ITEM_ARCCENTER, CArea1Object::TYPE_ARCCENTER, {{1, 1}, {3, 1}, {1, 3}}}),
    [](const testing::TestParamInfo<KindCase>& info) { return std::string(info.param.name); });

// Three triangles give numbers 0, 1, 2, the field 4 and four titles: three figures plus the
// cancelled command. Each figure is a separate undo step.
TEST_F(FigureListCreate, ASeriesGoesOnUntilTheInputIsCancelledEachFigureItsOwnStep)
{
    Open();
    Triangle(0);
    Triangle(10);
    Triangle(20);
    driver().click(Item::ITEM_TRIANGLE);

    EXPECT_EQ(ItemNos(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(Rows(), 3);
    EXPECT_EQ(StartField(), 4);
    EXPECT_EQ(Text(Item::ITEM_STARTNO_PREVIEW), "( 4 )");
    EXPECT_EQ(Titles().size(), 4u);
    EXPECT_EQ(h->undoHistory().steps().size(), 3u);

    // Undo takes back the last figure's element only.
    const API_Guid second = ElementOf(*std::next(figures().begin(), 1));
    const API_Guid third = ElementOf(*std::next(figures().begin(), 2));
    ASSERT_TRUE(h->user().undo());
    EXPECT_EQ(project().element(third), nullptr);
    EXPECT_NE(project().element(second), nullptr);
}

// Circles hold numbers 0 and 2 and a square holds 0. Starting from number 0, the series skips 0 to
// make 1, then skips 2 to make 3. The field ends at 5, which is number 4 shown one-based.
TEST_F(FigureListCreate, TheStartNumberSkipsNumbersInUseAndFollowsTheDefaultMark)
{
    Place(100, 0);
    Place(100, 2);
    Place(100, 0, CItemType1Table::ITEMTYPE_SQUARE);
    Open();
    DGSetItemValLong(listId(), Item::ITEM_STARTNO, 1);
    Triangle(0);
    Triangle(10);
    driver().click(Item::ITEM_TRIANGLE);
    // Numbers 0 and 2 are taken in the default group.
    std::vector<int> made;
    // The first three entries are the placed figures; the series appends after them.
    for (auto it = std::next(figures().begin(), 3); it != figures().end(); ++it)
        made.push_back((*it)->m_ItemNo);
    EXPECT_EQ(made, (std::vector<int>{1, 3}));
    EXPECT_EQ(StartField(), 5);
}

// (0,0), (1,0), (2,0) are collinear, so the triangle has zero area and is discarded. The field
// still advances from 1 to 2.
TEST_F(FigureListCreate, ACollinearTriangleIsDroppedYetTheStartNumberMovesOn)
{
    Open();
    input().click(0, 0);
    input().click(1, 0);
    input().moveAndClick({{2, 0}}, 2, 0);
    driver().click(Item::ITEM_TRIANGLE);
    EXPECT_TRUE(figures().empty());
    EXPECT_EQ(Rows(), 0);
    EXPECT_EQ(StartField(), 2);
    // The dropped figure consumes no code.
    EXPECT_EQ(doc().m_Area1Code, 0);
    // No part was left behind.
    EXPECT_TRUE(project().elements(API_ObjectID).empty());
}

// Three collinear corners still make a slanted rectangle, kept with area 0, unlike the zero-area
// triangle.
TEST_F(FigureListCreate, ASlantedRectangleOfZeroAreaIsPlaced)
{
    Open();
    input().click(0, 0);
    input().click(3, 0);
    input().click(6, 0);
    driver().click(Item::ITEM_RECTSLANT);
    ASSERT_EQ(figures().size(), 1u);
    EXPECT_EQ(figures().front()->GetOrgArea(&doc()), 0);
    EXPECT_EQ(StartField(), 2);
}

TEST_F(FigureListCreate, ATrapezoidSeriesTakesFreeNumbersWhileTheFieldStaysPut)
{
    Open();
    // Field 5 asks for number 4.
    DGSetItemValLong(listId(), Item::ITEM_STARTNO, 5);
    Trapezoid(0);
    Trapezoid(10);
    driver().click(Item::ITEM_TRAPEZOID);
    EXPECT_EQ(ItemNos(), (std::vector<int>{4, 5}));
    EXPECT_EQ(StartField(), 6);
    EXPECT_EQ(Text(Item::ITEM_STARTNO_PREVIEW), "( 6 )");
}

// m_Equations counts how often each placed figure's row is drawn. Five figures in a series must
// draw each existing row only once more.
TEST_F(FigureListCreate, ASeriesDrawsTheRowsAlreadyListedOnceNotOncePerFigure)
{
    std::vector<ListFigure*> placed;
    for (int k = 0; k < 4; ++k)
        placed.push_back(Place(100 + k, k));
    Open();
    std::vector<int> before;
    for (const ListFigure* figure : placed)
        before.push_back(figure->m_Equations);
    for (int k = 0; k < 5; ++k)
        Triangle(10.0 * k);
    driver().click(Item::ITEM_TRIANGLE);

    ASSERT_EQ(figures().size(), 9u);
    EXPECT_EQ(Rows(), 9);
    // The first figure's command fills the whole list; the others add
    // their own row only.
    for (std::size_t k = 0; k < placed.size(); ++k)
        EXPECT_EQ(placed[k]->m_Equations, before[k] + 1) << k;
}

// The rows a series leaves are those a whole refill draws, cell by cell,
// whatever order the figures already listed keep.
struct ShownCase {
    const char* name;
    // One placed figure per entry, given that m_SortIndex; the cases include gaps and repeated
    // values.
    std::vector<int> sortIndices;
    short button;
};

class FigureListCreateShown : public FigureListCreate, public testing::WithParamInterface<ShownCase> {
protected:
    // Flattens every row (user data, style, colour, cells), then the selection and the default
    // rounding text, into strings so a mismatch prints readably.
    std::vector<std::string> Shown()
    {
        std::vector<std::string> shown;
        const host::ListState* list = h->dialogs().list(listId(), Item::ITEM_LIST);
        // Without list state the snapshot is empty, which makes both sides equal only if the list
        // is missing after refill too.
        if (list == nullptr)
            return shown;
        for (const host::ListRow& row : list->rows) {
            std::string line = std::to_string(row.userData) + "|" + std::to_string(row.style) + "|" +
                               std::to_string(row.color.red) + "," + std::to_string(row.color.green) + "," +
                               std::to_string(row.color.blue);
            for (const auto& [column, text] : row.cells)
                line += "|" + std::to_string(column) + "=" + text;
            shown.push_back(line);
        }
        std::string selected = "selected";
        for (short row : list->selection)
            selected += " " + std::to_string(row);
        shown.push_back(selected);
        shown.push_back(Text(Item::ITEM_DEFAULT_ROUNDTYPE));
        return shown;
    }
};

TEST_P(FigureListCreateShown, TheListAfterASeriesIsTheWholeRefill)
{
    const ShownCase& c = GetParam();
    const short other = CGSUtil::GSSelectLayer(u"other", 0);
    std::vector<ListFigure*> placed;
    for (std::size_t k = 0; k < c.sortIndices.size(); ++k) {
        // The second figure goes on another layer, so the snapshot includes a grey row.
        const short layer = k == 1 ? other : 0;
        // Item numbers 0, 2, 4 leave gaps for the series to fill.
        placed.push_back(Place(100 + static_cast<long long>(k), static_cast<int>(k) * 2,
                               CItemType1Table::ITEMTYPE_CIRCLE, CItemType2Table::ITEMTYPE_DECIMAL, layer));
        placed.back()->m_SortIndex = c.sortIndices[k];
    }
    Open();
    for (int k = 0; k < 4; ++k) {
        const double x = 10.0 * k;
        // A rectangle needs only two opposite corners.
        if (c.button == Item::ITEM_RECT) {
            input().click(x, 0);
            input().click(x + 1.5, 1.25);
        } else if (c.button == Item::ITEM_TRAPEZOID) {
            Trapezoid(x);
        } else {
            Triangle(x);
        }
    }
    driver().click(c.button);
    ASSERT_EQ(figures().size(), c.sortIndices.size() + 4);

    const std::vector<std::string> afterSeries = Shown();
    // Refill redraws everything from the document, which is the reference the series result must
    // match.
    Refill();
    EXPECT_EQ(afterSeries, Shown());
    EXPECT_EQ(Rows(), static_cast<short>(figures().size()));
}

INSTANTIATE_TEST_SUITE_P(
    Orders, FigureListCreateShown,
    testing::Values(ShownCase{"Empty", {}, Item::ITEM_TRIANGLE},
                    ShownCase{"InOrder", {0, 1, 2}, Item::ITEM_RECT},
                    ShownCase{"Permuted", {2, 0, 1}, Item::ITEM_TRIANGLE},
                    ShownCase{"WithAGap", {0, 5, 1}, Item::ITEM_TRAPEZOID},
                    ShownCase{"Repeated", {1, 1, 0}, Item::ITEM_RECT}),
    [](const testing::TestParamInfo<ShownCase>& info) { return std::string(info.param.name); });

// A cancel is queued before each button from ITEM_TRIANGLE through ITEM_ARCCENTER, so every
// command ends at once. Nothing is made, the field stays 1, no alert is shown and no undo step is
// left.
TEST_F(FigureListCreate, ACancelRightAwayMakesNothingAndShowsNothing)
{
    Open();
    for (short button = Item::ITEM_TRIANGLE; button <= Item::ITEM_ARCCENTER; ++button) {
        SCOPED_TRACE(button);
        input().cancel();
        driver().click(button);
    }
    EXPECT_TRUE(figures().empty());
    EXPECT_EQ(StartField(), 1);
    EXPECT_TRUE(h->dialogs().alerts().empty());
    EXPECT_TRUE(h->undoHistory().steps().empty());
}

TEST_F(FigureListCreate, RotatingATrapezoidTurnsItToItsNextSide)
{
    Open();
    Trapezoid(0);
    driver().click(Item::ITEM_TRAPEZOID);
    ASSERT_EQ(figures().size(), 1u);
    auto* trapezoid = dynamic_cast<CAreaTrapezoid*>(figures().front());
    ASSERT_NE(trapezoid, nullptr);
    const API_Guid element = ElementOf(trapezoid);
    const double before = project().element(element)->elem.object.angle;
    // Cleared so the final selection can only have come from the row selected below.
    project().selection().clear();
    driver().selectRows(Item::ITEM_LIST, {1});
    driver().click(Item::ITEM_ROTATE);
    EXPECT_NE(project().element(element)->elem.object.angle, before);
    EXPECT_EQ(project().selection(), std::vector<API_Guid>{element});
    EXPECT_TRUE(h->dialogs().alerts().empty());
}

} // namespace
} // namespace figurelist
