// Keeping automatic areas in step: the change test against the element's
// area and the calculation elements, deleting an area's figures with the
// numbers to reuse, releasing and dropping areas.

#include <gtest/gtest.h>

#include <memory>

#include "AutoAreaTestSupport.hpp"
#include "host/emulator/project/ProgressWindow.hpp"
#include "library/geometry/SelectList.hpp"

namespace {

using testauto::kSquare;

// A figure whose original area is the fixed raw value, with circle mark and decimal numbering, so
// a test sets an area's pieces directly.
class PieceFigure : public CArea1Object {
public:
    PieceFigure(CQuadratureParam* p, TYPE type, int code, long long raw) :
        CArea1Object(p, type, code, CItemType1Table::ITEMTYPE_CIRCLE, CItemType2Table::ITEMTYPE_DECIMAL, 0),
        m_Raw(raw) {}
    GS::UniString GetEquation(CQuadratureParam*, bool, double) override { return {}; }
    long long GetOrgArea(CQuadratureParam*) override { return m_Raw; }
    long long m_Raw;
};

class AutoAreaUpkeep : public testauto::AutoAreaTest {
protected:
    void SetUp() override
    {
        AutoAreaTest::SetUp();
        // Each test starts with one slab on story 0 and its area record as the first entry of
        // story 0's list, the entry area() returns.
        m_Element = AddPolygonElement(API_SlabID, {m_Outline});
        API_Elem_Head head = Head(m_Element);
        floor().m_AutoAreaArray.push_back(CAutoAreaParam(&head));
    }

    CFloorParam& floor() { return *m_Doc.m_FloorParamArray.Search(0); }
    CAutoAreaParam& area() { return floor().m_AutoAreaArray.front(); }

    // A figure of the area with its own placed element.
    CArea1Object* AddPiece(long long raw, COperatorTable::OPERATOR op = COperatorTable::OPERATOR_PLUS,
                           CArea1Object::TYPE type = CArea1Object::TYPE_TRIANGLE, int itemNo = 0)
    {
        // Each piece takes the next document code and its own placed object at (1, 1) on story 0,
        // so deleting its area has real elements to remove.
        auto figure = std::make_unique<PieceFigure>(&m_Doc, type, ++m_Doc.m_Area1Code, raw);
        figure->m_AutoArea.m_Guid = APIGuid2GSGuid(m_Element);
        figure->m_AutoArea.m_Operator = op;
        figure->m_ItemNo = itemNo;
        figure->m_ElementGuid = APIGuid2GSGuid(Project().addObject(0, 0, API_Coord{1.0, 1.0}));
        CArea1Object* placed = m_Doc.AddArea1(std::move(figure));
        floor().m_Area1ObjectArray.push_back(placed);
        return placed;
    }

    CArea2ObjectFloor& ElementRecord(CArea2ObjectFloor::MODE mode)
    {
        // Adds a calculation element named E whose story-0 record, in the given mode, lists the
        // slab's area.
        m_Doc.m_Area2ObjectArray.push_back(CArea2Object::MakeNew(&m_Doc, CAreaNameArray(u"E"), -1));
        CArea2ObjectFloor* record = m_Doc.m_Area2ObjectArray.back().m_FloorArray.SearchFloor(0);
        record->m_Mode = mode;
        record->m_AutoAreaArray.push_back(APIGuid2GSGuid(m_Element));
        return *record;
    }

    // 3 m by 4.12 m: 12.36 m².
    testauto::Contour m_Outline{{0, 0}, {3, 0}, {3, 4.12}, {0, 4.12}};
    API_Guid m_Element{};
};

TEST_F(AutoAreaUpkeep, TheAreasMayDifferByTwoHundredthsOfASquareMetre)
{
    struct Case {
        std::vector<long long> pieces;
        bool changed;
    };
    // Raw areas in 1e-8 m² against the element's 12.36 m².
    const std::vector<Case> cases{
        {{1'234'500'000}, false},              // 0.015 under
        {{1'000'000'000, 234'500'000}, false}, // the same in two pieces
        {{1'233'900'000}, true},               // 0.021 under
        {{1'238'500'000}, true},               // 0.025 over
        {{}, true},
    };
    // Each row clears only story 0's list; pieces from earlier rows stay in the document yet do
    // not count, or the second row would exceed the limit. 12.36 m² is 1'236'000'000 raw:
    // 1'234'500'000 is 1'500'000 under and passes, 1'233'900'000 is 2'100'000 under and fails, and
    // no pieces means changed.
    for (const Case& c : cases) {
        floor().m_Area1ObjectArray.clear();
        for (long long raw : c.pieces)
            AddPiece(raw);
        EXPECT_EQ(area().CheckAutoArea(&m_Doc), 0);
        EXPECT_EQ(area().m_bChanged, c.changed) << c.pieces.size();
    }
}

TEST_F(AutoAreaUpkeep, HolesSubtractAndOtherKindsMarkTheAreaChanged)
{
    // 1'300'000'000 less the 64'000'000 hole equals the element's 1'236'000'000 exactly.
    AddPiece(1'300'000'000);
    AddPiece(64'000'000, COperatorTable::OPERATOR_MINUS);
    ASSERT_EQ(area().CheckAutoArea(&m_Doc), 0);
    EXPECT_FALSE(area().m_bChanged);
    // A figure of an old document without an operator is left out.
    AddPiece(500'000'000, COperatorTable::OPERATOR_NONE);
    ASSERT_EQ(area().CheckAutoArea(&m_Doc), 0);
    EXPECT_FALSE(area().m_bChanged);
    // A circle piece marks the area changed even with a raw area of 0, so its kind alone decides
    // here.
    AddPiece(0, COperatorTable::OPERATOR_PLUS, CArea1Object::TYPE_CIRCLE);
    ASSERT_EQ(area().CheckAutoArea(&m_Doc), 0);
    EXPECT_TRUE(area().m_bChanged);
}

TEST_F(AutoAreaUpkeep, AnElementMissingOneOfTheFiguresMarksTheAreaChanged)
{
    CArea1Object* a = AddPiece(1'000'000'000);
    CArea1Object* b = AddPiece(236'000'000);
    // The auto-mode element listing both pieces agrees with the area; dropping one makes the area
    // changed although the pieces on the story still sum to the element's area.
    CArea2ObjectFloor& record = ElementRecord(CArea2ObjectFloor::MODE_AUTO);
    record.m_Area2ListArray.push_back(CArea2List(a));
    record.m_Area2ListArray.push_back(CArea2List(b));
    ASSERT_EQ(area().CheckAutoArea(&m_Doc), 0);
    EXPECT_FALSE(area().m_bChanged);
    record.m_Area2ListArray.pop_back();
    ASSERT_EQ(area().CheckAutoArea(&m_Doc), 0);
    EXPECT_TRUE(area().m_bChanged);
    // Elements that also take figures of their own are not compared.
    record.m_Mode = CArea2ObjectFloor::MODE_AUTO_LIST;
    ASSERT_EQ(area().CheckAutoArea(&m_Doc), 0);
    EXPECT_FALSE(area().m_bChanged);
}

TEST_F(AutoAreaUpkeep, AFailedUpdateKeepsTheAreaMarkedChanged)
{
    area().m_bChanged = true;
    // The element went without the add-on hearing of it.
    ASSERT_TRUE(Project().removeElement(m_Element));
    // The update fails and does not clear the flag.
    EXPECT_NE(area().UpdateAutoArea(&m_Doc), 0);
    EXPECT_TRUE(area().m_bChanged);
}

TEST_F(AutoAreaUpkeep, TheDocumentTestStopsWhenTheUserCancels)
{
    const API_Guid second = AddPolygonElement(API_SlabID, {kSquare});
    API_Elem_Head head = Head(second);
    floor().m_AutoAreaArray.push_back(CAutoAreaParam(&head));
    // The cancel comes after the first area: it is checked and marked changed, having no pieces,
    // while the second is never reached and keeps false; the progress window is closed on the way
    // out.
    m_Host.progress().cancelAfter(1);
    EXPECT_EQ(m_Doc.CheckAutoArea(), APIERR_CANCEL);
    EXPECT_TRUE(area().m_bChanged);
    EXPECT_FALSE(floor().m_AutoAreaArray.back().m_bChanged);
    EXPECT_FALSE(m_Host.progress().isOpen());
}

TEST_F(AutoAreaUpkeep, DeletingTheFiguresOffersTheNumbersOfTheFirstFiguresGroup)
{
    CArea1Object* a = AddPiece(100, COperatorTable::OPERATOR_PLUS, CArea1Object::TYPE_TRIANGLE, 4);
    CArea1Object* b = AddPiece(100, COperatorTable::OPERATOR_PLUS, CArea1Object::TYPE_TRIANGLE, 6);
    CArea1Object* other = AddPiece(100, COperatorTable::OPERATOR_PLUS, CArea1Object::TYPE_TRIANGLE, 5);
    // This piece gets a square mark while a and b keep the circle mark.
    other->m_ItemType1 = CItemType1Table::ITEMTYPE_SQUARE;
    // Put on another story than the current one, the figures still leave
    // their own story's list.
    area().m_Head.floorInd = 0;
    Project().setCurrentStory(1);
    CSelectList reuse;
    // All three pieces leave the list and the elements of a and b are removed, but only 4 and 6,
    // the numbers of pieces with the first piece's circle mark, are offered for reuse; 5 is not.
    ASSERT_EQ(area().DoDeleteArea1(&m_Doc, &reuse), 0);
    EXPECT_EQ(reuse.m_Array, (std::vector<int>{4, 6}));
    EXPECT_TRUE(floor().m_Area1ObjectArray.empty());
    EXPECT_EQ(Project().element(GSGuid2APIGuid(a->m_ElementGuid)), nullptr);
    EXPECT_EQ(Project().element(GSGuid2APIGuid(b->m_ElementGuid)), nullptr);
}

TEST_F(AutoAreaUpkeep, ReleasingKeepsTheFiguresWithoutTheirArea)
{
    CArea1Object* a = AddPiece(1'236'000'000);
    API_Elem_Head head = Head(m_Element);
    ASSERT_EQ(CAutoAreaParam(&head).Save(&m_Doc, CAutoCutType()), 0);
    // Releasing, after the element's record was saved, drops the area from the list, clears the
    // piece's area guid but keeps its plus operator, and clears the element's record.
    ASSERT_EQ(floor().m_AutoAreaArray.ReleaseAutoArea(&m_Doc, area()), 0);
    EXPECT_TRUE(floor().m_AutoAreaArray.empty());
    EXPECT_EQ(floor().m_Area1ObjectArray.size(), 1u);
    EXPECT_TRUE(a->m_AutoArea.m_Guid.IsNull());
    EXPECT_EQ(a->m_AutoArea.m_Operator, COperatorTable::OPERATOR_PLUS);
    EXPECT_FALSE(CAutoAreaParam(&head).IsHaveData(&m_Doc));
    // The figure's own record no longer names the area.
    auto reread = std::make_unique<PieceFigure>(&m_Doc, CArea1Object::TYPE_TRIANGLE, 0, 0);
    API_Elem_Head figureHead = Head(GSGuid2APIGuid(a->m_ElementGuid));
    ASSERT_EQ(reread->Load(&m_Doc, &figureHead), 0);
    EXPECT_TRUE(reread->m_AutoArea.m_Guid.IsNull());
}

TEST_F(AutoAreaUpkeep, DroppingAGoneElementAndDeletedFigures)
{
    CArea1Object* a = AddPiece(1'236'000'000);
    const API_Guid other{5, 5, 5, 5, 5, {}};
    // A guid matching no area leaves the list alone; the slab's guid removes the area and detaches
    // piece a.
    floor().m_AutoAreaArray.Remove(&m_Doc, &other);
    EXPECT_EQ(floor().m_AutoAreaArray.size(), 1u);
    floor().m_AutoAreaArray.Remove(&m_Doc, &m_Element);
    EXPECT_TRUE(floor().m_AutoAreaArray.empty());
    EXPECT_TRUE(a->m_AutoArea.m_Guid.IsNull());

    CArea1Object* b = AddPiece(100);
    // With no area listed, Area1Deleted leaves b untouched; once the slab's area is back it clears
    // b's guid and resets its operator to NONE, unlike releasing, which kept the operator.
    floor().m_AutoAreaArray.Area1Deleted(b);
    EXPECT_FALSE(b->m_AutoArea.m_Guid.IsNull());
    API_Elem_Head head = Head(m_Element);
    floor().m_AutoAreaArray.push_back(CAutoAreaParam(&head));
    floor().m_AutoAreaArray.Area1Deleted(b);
    EXPECT_TRUE(b->m_AutoArea.m_Guid.IsNull());
    EXPECT_EQ(b->m_AutoArea.m_Operator, COperatorTable::OPERATOR_NONE);
}

} // namespace
