// The shared figure creators: code and item number of a new figure, its
// story list and the made-figures list, nil areas, failures, the vertex order
// of rectangles, and the making of pieces with the numbers to reuse.

#include <cmath>

#include "addon/figures/AreaArc.hpp"
#include "addon/figures/AreaArcCenter.hpp"
#include "addon/figures/AreaRectSlant.hpp"
#include "addon/figures/AreaTrapezoid.hpp"
#include "addon/figures/AreaTriangle.hpp"
#include "library/geometry/SelectList.hpp"
#include "tests/addon/figures/FigureTestSupport.hpp"

namespace {

using figuretest::FigureFixture;

// The item group, number style and operators shared by most calls below.
constexpr auto kCircle = CItemType1Table::ITEMTYPE_CIRCLE;
constexpr auto kDecimal = CItemType2Table::ITEMTYPE_DECIMAL;
constexpr auto kPlus = COperatorTable::OPERATOR_PLUS;
constexpr auto kMinus = COperatorTable::OPERATOR_MINUS;

class FigureCreatorsTest : public FigureFixture {
protected:
    // The figure list kept on the story record of the given floor index.
    CArea1ObjectArray& List(short floor = 0) { return Doc().m_FloorParamArray.Search(floor)->m_Area1ObjectArray; }
    // Counts the object elements placed in the host project, so tests can check that a part was
    // removed again.
    std::size_t ElementCount() { return h.project().elements(API_ObjectID).size(); }
    // The kind's part can no longer be found by its name.
    void StoredLibPartRename(const char16_t* name)
    {
        // Renames the stored library part so that a lookup by its usual name finds nothing, which
        // makes placing that kind fail.
        h.project().libPart(h.project().findLibPart(APILib_ObjectID, name))->name = u"missing";
    }

    // A listed figure of the group with the number, placed as a triangle.
    void Occupy(int itemNo)
    {
        int start = itemNo;
        CQelAreaCoord2D t = Outline({{0, 0}, {1, 0}, {0, 1}});
        // Starting the search at itemNo and checking the result makes sure the number was free and
        // is now taken in the circle group.
        ASSERT_EQ(Doc().AddTriangle(t, kPlus, nullptr, start, kCircle, kDecimal, 0), NoError);
        ASSERT_EQ(List().back()->m_ItemNo, itemNo);
    }

    static CAutoAreaPiece Piece(CAutoAreaPiece::KIND kind, std::vector<CQelCoord2D> points,
                                COperatorTable::OPERATOR op = kPlus)
    {
        CAutoAreaPiece piece;
        piece.m_Kind = kind;
        piece.m_Points = Outline(points);
        piece.m_Operator = op;
        // Only the arc and arc-centre kinds are marked as non-polygon pieces.
        piece.m_bPolygon = kind != CAutoAreaPiece::KIND_ARC && kind != CAutoAreaPiece::KIND_ARCCENTER;
        return piece;
    }

    // The item numbers of the story 0 list, in list order.
    std::vector<int> Numbers()
    {
        std::vector<int> numbers;
        for (const CArea1Object* f : List())
            numbers.push_back(f->m_ItemNo);
        return numbers;
    }
};

TEST_F(FigureCreatorsTest, TriangleTakesTheNextCodeAndJoinsItsStory)
{
    Doc().m_Area1Code = 41;
    std::vector<CArea1ObjectWork> works;
    int start = 3;
    CQelAreaCoord2D points = Outline({{0, 0}, {4, 0}, {1, 3}});
    ASSERT_EQ(Doc().AddTriangle(points, kMinus, &works, start, kCircle, kDecimal, 1), NoError);

    // The start number passed in is left unchanged. The code counter moves from 41 to 42, and the
    // new figure takes 42.
    EXPECT_EQ(start, 3);
    EXPECT_EQ(Doc().m_Area1Code, 42);
    ASSERT_EQ(List(1).size(), 1u);
    EXPECT_TRUE(List(0).empty());
    CArea1Object* made = List(1).front();
    EXPECT_EQ(made->m_Code, 42);
    EXPECT_EQ(made->m_Type, CArea1Object::TYPE_TRIANGLE);
    EXPECT_EQ(made->m_ItemNo, 3);
    EXPECT_EQ(made->m_SortIndex, 0);
    EXPECT_EQ(made->m_FloorIndex, 1);
    // The triangle (0,0), (4,0), (1,3) has base 4 and height 3, so its area is 6. In 1e-8 units
    // that is 600000000.
    EXPECT_EQ(made->GetOrgArea(&Doc()), 600000000);
    ASSERT_EQ(works.size(), 1u);
    EXPECT_EQ(works[0].m_pArea1Object, made);
    EXPECT_EQ(works[0].m_Operator, kMinus);
    const host::StoredElement* e = Element(*made);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->elem.header.floorInd, 1);
    EXPECT_EQ(e->elem.header.layer, 1);
}

TEST_F(FigureCreatorsTest, ItemNumberIsTheFirstFreeFromTheStartOrFromZeroWhenGapless)
{
    Occupy(0);
    Occupy(1);
    Occupy(5);
    struct Case {
        bool gapless;
        int start;
        int expected;
    };
    // Numbers 0, 1 and 5 are taken. From 0 the first free number is 2. From 5 it is 6, and 3 is
    // used as it is. In gapless mode the search restarts at zero, giving 2. Unused numbers 100 and
    // −1 are also taken as they are.
    for (const Case& c : {Case{false, 0, 2}, Case{false, 5, 6}, Case{false, 3, 3}, Case{true, 5, 2}, Case{false, 100, 100},
                          Case{false, -1, -1}}) {
        SCOPED_TRACE(c.start);
        Doc().m_EnvParam.m_bItemNoFromFirst = c.gapless;
        int start = c.start;
        CQelAreaCoord2D points = Outline({{0, 0}, {2, 0}, {0, 2}});
        ASSERT_EQ(Doc().AddTriangle(points, kPlus, nullptr, start, kCircle, kDecimal, 0), NoError);
        EXPECT_EQ(List().back()->m_ItemNo, c.expected);
        // Removing the figure from the list frees its number again for the next case.
        List().pop_back();
    }
    // Another group numbers on its own.
    int start = 0;
    CQelAreaCoord2D points = Outline({{0, 0}, {2, 0}, {0, 2}});
    Doc().m_EnvParam.m_bItemNoFromFirst = false;
    // The square group has its own numbering, so 0 is free there even though the circle group uses
    // 0.
    ASSERT_EQ(Doc().AddTriangle(points, kPlus, nullptr, start, CItemType1Table::ITEMTYPE_SQUARE, kDecimal, 0),
              NoError);
    EXPECT_EQ(List().back()->m_ItemNo, 0);
}

TEST_F(FigureCreatorsTest, NilAreaRemovesThePlacedPartAndKeepsTheCounter)
{
    Doc().m_Area1Code = 7;
    std::vector<CArea1ObjectWork> works;
    int start = 0;
    // Collinear: placed, then found without area.
    CQelAreaCoord2D flat = Outline({{0, 0}, {4, 0}, {8, 0}});
    // A collinear triangle still returns NoError. Its placed element is removed, the code stays 7,
    // and nothing is listed or added to works.
    EXPECT_EQ(Doc().AddTriangle(flat, kPlus, &works, start, kCircle, kDecimal, 0), NoError);
    EXPECT_EQ(Doc().m_Area1Code, 7);
    EXPECT_TRUE(List().empty());
    EXPECT_TRUE(works.empty());
    EXPECT_EQ(ElementCount(), 0u);
}

TEST_F(FigureCreatorsTest, FailedPlacingReturnsTheErrorAndLeavesNothing)
{
    // The sector's part is missing from the library.
    StoredLibPartRename(u"VornaSoftwareAreaArc");
    std::vector<CArea1ObjectWork> works;
    int start = 0;
    CQelAreaCoord2D piece = Outline({{0, 0}, {2, 0}, {-2, 0}});
    // The failure is a real error, not a cancel. The code counter stays at 0, and no element or
    // list entry is left behind.
    const int err = Doc().AddArc(piece, kPlus, &works, start, kCircle, kDecimal, 0);
    EXPECT_NE(err, NoError);
    EXPECT_NE(err, APIERR_CANCEL);
    EXPECT_EQ(Doc().m_Area1Code, 0);
    EXPECT_TRUE(List().empty());
    EXPECT_TRUE(works.empty());
    EXPECT_EQ(ElementCount(), 0u);
    // A story without a record.
    CQelAreaCoord2D t = Outline({{0, 0}, {4, 0}, {1, 3}});
    // There is no record for story 5, so the call returns APIERR_BADINDEX before anything is
    // placed.
    EXPECT_EQ(Doc().AddTriangle(t, kPlus, &works, start, kCircle, kDecimal, 5), APIERR_BADINDEX);
    EXPECT_EQ(ElementCount(), 0u);
}

TEST_F(FigureCreatorsTest, RectangleStartsWithASideTowardIncreasingX)
{
    // One rectangle 4 by 2 at (1, 1), handed over from each corner and in
    // both directions of the vertical first side.
    const std::vector<std::vector<CQelCoord2D>> orders{
        {{1, 1}, {5, 1}, {5, 3}, {1, 3}}, // stays
        {{5, 3}, {1, 3}, {1, 1}, {5, 1}}, // leftward: P2, P3, P0, P1
        {{1, 3}, {1, 1}, {5, 1}, {5, 3}}, // downward: P1, P2, P3, P0
        {{5, 1}, {5, 3}, {1, 3}, {1, 1}}, // upward: P3, P0, P1, P2
    };
    for (const auto& order : orders) {
        // The trace label is 10x + y of the first point, for example 11, 53, 13 or 51.
        SCOPED_TRACE(order[0].m_x * 10 + order[0].m_y);
        int start = 0;
        CQelAreaCoord2D points = Outline(order);
        ASSERT_EQ(Doc().AddRect(points, kPlus, nullptr, start, kCircle, kDecimal, 0), NoError);
        CArea1Object* made = List().back();
        EXPECT_EQ(made->m_Type, CArea1Object::TYPE_RECTSLANT);
        const host::StoredElement* e = Element(*made);
        ASSERT_NE(e, nullptr);
        // Whichever order the corners come in, the element is placed at (1, 1) with angle 0, a = 4
        // and b = 2, so the corners are rotated until the first side runs toward increasing X. The
        // area is 4 × 2 = 8, giving 800000000.
        EXPECT_NEAR(e->elem.object.pos.x, 1, 1e-12);
        EXPECT_NEAR(e->elem.object.pos.y, 1, 1e-12);
        EXPECT_NEAR(e->elem.object.angle, 0, 1e-12);
        EXPECT_NEAR(e->elem.object.a, 4, 1e-12);
        EXPECT_NEAR(e->elem.object.b, 2, 1e-12);
        EXPECT_EQ(made->GetOrgArea(&Doc()), 800000000);
    }
    // A first side without length makes nothing.
    int start = 0;
    CQelAreaCoord2D points = Outline({{1, 1}, {1, 1}, {5, 3}, {1, 3}});
    const std::size_t before = List().size();
    // A first side of zero length returns NoError but adds no figure.
    EXPECT_EQ(Doc().AddRect(points, kPlus, nullptr, start, kCircle, kDecimal, 0), NoError);
    EXPECT_EQ(List().size(), before);
}

TEST_F(FigureCreatorsTest, EachCreatorMakesItsKind)
{
    int start = 0;
    std::vector<CArea1ObjectWork> works;
    CQelCoord2D a(0, 0), b(6, 0), c(4, 2), d(1, 2);
    ASSERT_EQ(Doc().AddTrapezoid(a, b, c, d, kPlus, &works, start, kCircle, kDecimal, 0), NoError);
    CQelAreaCoord2D sector = Outline({{0, 0}, {2, 0}, {0, -2}}); // 270 degrees
    ASSERT_EQ(Doc().AddArc(sector, kPlus, &works, start, kCircle, kDecimal, 0), NoError);
    CQelAreaCoord2D segment = Outline({{0, 0}, {2, 0}, {0, 2}}); // 90 degrees
    ASSERT_EQ(Doc().AddArcCenter(segment, kMinus, &works, start, kCircle, kDecimal, 0), NoError);
    ASSERT_EQ(works.size(), 3u);
    EXPECT_EQ(works[0].m_pArea1Object->m_Type, CArea1Object::TYPE_TRAPEZOID);
    // The parallel sides are 6 and 3 and the height is 2, so the area is (6 + 3) / 2 × 2 = 9,
    // giving 900000000.
    EXPECT_EQ(works[0].m_pArea1Object->GetOrgArea(&Doc()), 900000000);
    EXPECT_EQ(works[1].m_pArea1Object->m_Type, CArea1Object::TYPE_ARC);
    EXPECT_EQ(works[2].m_pArea1Object->m_Type, CArea1Object::TYPE_ARCCENTER);
    EXPECT_EQ(works[2].m_Operator, kMinus);
    // The start stays 0, and each figure takes the first free number from it, so the numbers run
    // 0, 1, 2. Three figures move the code counter to 3.
    EXPECT_EQ(Numbers(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(Doc().m_Area1Code, 3);
}

TEST_F(FigureCreatorsTest, PiecesTakeTheReuseListFirstThenTheStartNumber)
{
    Occupy(0);
    const CAutoAreaPieceArray pieces{
        Piece(CAutoAreaPiece::KIND_TRIANGLE, {{0, 0}, {2, 0}, {0, 2}}),
        Piece(CAutoAreaPiece::KIND_RECT, {{0, 0}, {2, 0}, {2, 1}, {0, 1}}),
        Piece(CAutoAreaPiece::KIND_TRIANGLE, {{0, 0}, {2, 0}, {0, 2}}),
        Piece(CAutoAreaPiece::KIND_TRIANGLE, {{0, 0}, {2, 0}, {0, 2}}),
    };
    CSelectList reuse;
    reuse.m_Array = {6, 4};
    int start = 0;
    std::vector<CArea1ObjectWork> works;
    ASSERT_EQ(Doc().AddPieces(pieces, &works, reuse, start, kCircle, kDecimal, 0), NoError);
    EXPECT_TRUE(reuse.m_Array.empty());
    EXPECT_EQ(start, 0);
    // Numbers from the reuse list are used first and in list order (6, then 4), and the list is
    // emptied. After that, the search from 0 skips the taken 0 and gives 1 and 2.
    EXPECT_EQ(Numbers(), (std::vector<int>{0, 6, 4, 1, 2}));
    EXPECT_EQ(works.size(), 4u);
}

TEST_F(FigureCreatorsTest, ArcErrorsDoNotStopThePiecesAndAreNotHidden)
{
    StoredLibPartRename(u"VornaSoftwareAreaArcOrigo");
    const CAutoAreaPieceArray pieces{
        Piece(CAutoAreaPiece::KIND_ARCCENTER, {{0, 0}, {2, 0}, {0, 2}}),
        Piece(CAutoAreaPiece::KIND_ARC, {{0, 0}, {2, 0}, {0, -2}}),
        Piece(CAutoAreaPiece::KIND_TRIANGLE, {{0, 0}, {2, 0}, {0, 2}}),
    };
    CSelectList reuse;
    int start = 0;
    std::vector<CArea1ObjectWork> works;
    // With the arc-centre part missing, that piece fails. The sector and the triangle are still
    // made, and the failure is still returned.
    const int err = Doc().AddPieces(pieces, &works, reuse, start, kCircle, kDecimal, 0);
    EXPECT_NE(err, NoError);
    ASSERT_EQ(works.size(), 2u);
    EXPECT_EQ(works[0].m_pArea1Object->m_Type, CArea1Object::TYPE_ARC);
    EXPECT_EQ(works[1].m_pArea1Object->m_Type, CArea1Object::TYPE_TRIANGLE);
}

TEST_F(FigureCreatorsTest, AnArcThatCannotBePlacedIsNoError)
{
    // A segment piece of more than a half circle is refused as a cancel.
    const CAutoAreaPieceArray pieces{
        Piece(CAutoAreaPiece::KIND_ARCCENTER, {{0, 0}, {2, 0}, {0, -2}}),
        Piece(CAutoAreaPiece::KIND_TRIANGLE, {{0, 0}, {2, 0}, {0, 2}}),
    };
    CSelectList reuse;
    int start = 0;
    // A 270° segment piece is refused without an error, and the triangle after it is still listed.
    EXPECT_EQ(Doc().AddPieces(pieces, nullptr, reuse, start, kCircle, kDecimal, 0), NoError);
    EXPECT_EQ(List().size(), 1u);
}

TEST_F(FigureCreatorsTest, PolygonPiecesStopAtTheirFirstFailure)
{
    StoredLibPartRename(u"VornaSoftwareAreaRect");
    const CAutoAreaPieceArray pieces{
        Piece(CAutoAreaPiece::KIND_TRIANGLE, {{0, 0}, {2, 0}, {0, 2}}),
        Piece(CAutoAreaPiece::KIND_RECT, {{0, 0}, {2, 0}, {2, 1}, {0, 1}}),
        Piece(CAutoAreaPiece::KIND_TRIANGLE, {{0, 0}, {2, 0}, {0, 2}}),
    };
    CSelectList reuse;
    int start = 0;
    // With the rectangle part missing, the first triangle is listed, the rectangle fails, and the
    // last triangle is never made.
    EXPECT_NE(Doc().AddPieces(pieces, nullptr, reuse, start, kCircle, kDecimal, 0), NoError);
    EXPECT_EQ(List().size(), 1u);
}

} // namespace
