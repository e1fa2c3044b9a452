// Automatic areas in the document's reading and in the element events of
// the main palette.
#include "tests/addon/shell/ShellFixture.hpp"

#include "addon/areas/Area1Object.hpp"

namespace shelltest {
namespace {

// A figure with a fixed area and an empty equation, so the tests need no geometry.
class AreaFigure : public CArea1Object {
public:
    AreaFigure(CQuadratureParam* param, int code)
        : CArea1Object(param, TYPE_TRIANGLE, code, CItemType1Table::ITEMTYPE_CIRCLE, CItemType2Table::ITEMTYPE_DECIMAL,
                       0)
    {
    }
    GS::UniString GetEquation(CQuadratureParam*, bool, double) override { return {}; }
    long long GetOrgArea(CQuadratureParam*) override { return 10'000'000'000; } // 100 m²
};

class AutoAreaEvents : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // The order matters: the add-on is loaded, a 10 by 10 zone is added, its auto-area record
        // is written onto the element, then the document is saved and the menu chosen again so
        // that reading finds the record.
        LoadAddOn();
        m_Zone = project().addZone(0, {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, GS::UniString(u"室"));
        // The record is on the element before the document is read.
        CQuadratureParam scratch;
        scratch.m_FloorParamArray.emplace_back(0, u"1F");
        API_Elem_Head head = project().element(m_Zone)->elem.header;
        // A scratch document with only story 0 serves to write the record, and Save returns 0 on
        // success.
        ASSERT_EQ(CAutoAreaParam(&head).Save(&scratch, CAutoCutType()), 0);
        // A stored document, read again at the next opening.
        ChooseMenu();
        ASSERT_EQ(QuadraturePalette.m_Param.SaveData(), 0);
        ChooseMenu();
        ChooseMenu();
        // reset takes ownership of the raw pointer, which stays usable as sub for reading the
        // hints sent to the sub palette.
        sub = new RecordingSubPalette(&QuadraturePalette);
        QuadraturePalette.m_pFunc1.reset(sub);
    }

    CQuadratureParam& doc() { return QuadraturePalette.m_Param; }
    CAutoAreaParamArray& areas() { return doc().m_FloorParamArray.Search(0)->m_AutoAreaArray; }

    // A figure of the zone's area covering the whole zone.
    CArea1Object* AddFigure()
    {
        // An object element watched through an observer, so its events reach the add-on.
        const API_Guid guid = project().addObject(0, 1, {1.0, 0.0});
        ACAPI_Element_AttachObserver(guid);
        CArea1Object* figure = doc().AddArea1(std::make_unique<AreaFigure>(&doc(), ++doc().m_Area1Code));
        figure->m_ElementGuid = APIGuid2GSGuid(guid);
        // Ties the figure to the zone's automatic area with the plus operator.
        figure->m_AutoArea.m_Guid = APIGuid2GSGuid(m_Zone);
        figure->m_AutoArea.m_Operator = COperatorTable::OPERATOR_PLUS;
        doc().m_FloorParamArray.Search(0)->m_Area1ObjectArray.push_back(figure);
        return figure;
    }

    API_Guid m_Zone{};
    RecordingSubPalette* sub = nullptr;
};

TEST_F(AutoAreaEvents, ReadingTheDocumentFindsTheAreaAndTestsIt)
{
    // Reading the document found exactly the zone's record on story 0 and attached an observer to
    // the zone element.
    ASSERT_EQ(areas().size(), 1u);
    EXPECT_EQ(areas().front().m_Head.guid, m_Zone);
    // No figures against 100 m².
    EXPECT_TRUE(areas().front().m_bChanged);
    EXPECT_TRUE(project().element(m_Zone)->observed);
}

TEST_F(AutoAreaEvents, MovingAVertexMarksTheAreaChangedAndKeepsItsFigures)
{
    AddFigure();
    // With one figure matching the zone, the check clears m_bChanged, so the flag seen next comes
    // from the edit.
    ASSERT_EQ(areas().front().CheckAutoArea(&doc()), 0);
    ASSERT_FALSE(areas().front().m_bChanged);
    // Moving the fourth vertex to x 12 changes the zone; the figure stays listed and the sub
    // palette gets hint 13 once.
    ASSERT_TRUE(h->user().changeElement(m_Zone, [](host::StoredElement& e) { e.memo.coords[3].x = 12.0; }));
    EXPECT_TRUE(areas().front().m_bChanged);
    EXPECT_EQ(doc().m_FloorParamArray.Search(0)->m_Area1ObjectArray.size(), 1u);
    EXPECT_EQ(sub->hints, std::vector<int>{13});
}

TEST_F(AutoAreaEvents, DeletingTheElementKeepsItsFiguresAsOrdinaryOnes)
{
    CArea1Object* figure = AddFigure();
    // Deleting the zone removes its area from story 0 and unties the figure, which stays on the
    // story.
    h->user().deleteElements({m_Zone});
    EXPECT_TRUE(areas().empty());
    ASSERT_EQ(doc().m_FloorParamArray.Search(0)->m_Area1ObjectArray.size(), 1u);
    EXPECT_TRUE(figure->m_AutoArea.m_Guid.IsNull());
    EXPECT_EQ(sub->hints, std::vector<int>{13});

    // Undoing the deletion brings the area back from its record.
    ASSERT_TRUE(h->user().undo());
    ASSERT_EQ(areas().size(), 1u);
    EXPECT_EQ(areas().front().m_Head.guid, m_Zone);
}

TEST_F(AutoAreaEvents, ADeletedFigureLeavesItsArea)
{
    CArea1Object* figure = AddFigure();
    // Deleting the figure's own element removes it from the story and resets its area link and
    // operator, while the zone's area stays.
    h->user().deleteElements({GSGuid2APIGuid(figure->m_ElementGuid)});
    EXPECT_TRUE(doc().m_FloorParamArray.Search(0)->m_Area1ObjectArray.empty());
    EXPECT_TRUE(figure->m_AutoArea.m_Guid.IsNull());
    EXPECT_EQ(figure->m_AutoArea.m_Operator, COperatorTable::OPERATOR_NONE);
    EXPECT_EQ(areas().size(), 1u);
}

TEST_F(AutoAreaEvents, UndoingTheRecordsReleaseDropsTheArea)
{
    // The release writes the empty record inside a command of the add-on.
    ASSERT_EQ(ACAPI_CallUndoableCommand(GS::UniString(u"解除"), [&]() -> GSErrCode {
                  return areas().front().ClearData(&doc());
              }),
              NoError);
    // After the release, a user edit and the undo of that edit leave no area on the story.
    ASSERT_TRUE(h->user().changeElement(m_Zone, [](host::StoredElement& e) { e.memo.coords[3].x = 12.0; }));
    ASSERT_TRUE(h->user().undo());
    EXPECT_TRUE(areas().empty());
}

// The zone's record names cut type 3 and ends after the hole option.
void DamageRecord(host::StoredElement& zone)
{
    // Requires at least 9 bytes, and afterwards the record is exactly 9 bytes long.
    std::vector<char>& bytes = zone.userData->bytes;
    ASSERT_GE(bytes.size(), 9u);
    bytes[4] = 3;
    bytes.resize(9);
}

TEST_F(AutoAreaEvents, UndoingAChangeOverADamagedRecordLeavesTheAreaAsItWas)
{
    // After the edit and its undo over the damaged record, the area remains with a default cut
    // type.
    DamageRecord(*project().element(m_Zone));
    ASSERT_TRUE(h->user().changeElement(m_Zone, [](host::StoredElement& e) { e.memo.coords[3].x = 12.0; }));
    ASSERT_TRUE(h->user().undo());
    ASSERT_EQ(areas().size(), 1u);
    EXPECT_EQ(areas().front().m_AutoCutType, CAutoCutType());
}

TEST_F(AutoAreaEvents, UndoingTheDeletionOfAnAreaWithADamagedRecordBringsNoAreaBack)
{
    DamageRecord(*project().element(m_Zone));
    // With the record damaged, undoing the deletion adds no area.
    h->user().deleteElements({m_Zone});
    ASSERT_TRUE(areas().empty());
    ASSERT_TRUE(h->user().undo());
    EXPECT_TRUE(areas().empty());
}

TEST_F(AutoAreaEvents, ACopiedAreaElementBecomesPlain)
{
    // The copy has no record, the original keeps its record, and no second area appears.
    const std::vector<API_Guid> copies = h->user().copyElements({m_Zone});
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_FALSE(project().element(copies[0])->userData.has_value());
    EXPECT_TRUE(project().element(m_Zone)->userData.has_value());
    EXPECT_EQ(areas().size(), 1u);
}

} // namespace
} // namespace shelltest
