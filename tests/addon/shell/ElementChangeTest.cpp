// The element-event collectors of the main palette.
#include "tests/addon/shell/ShellFixture.hpp"

#include "addon/areas/Area1Object.hpp"
#include "addon/areas/Area2Object.hpp"

namespace shelltest {
namespace {

// A figure with no geometry of its own: an empty equation and an area of 0. ChangeParam only
// records its calls, so a test can tell whether the palette placed this figure again and whether
// it asked to keep the styles.
class TestFigure : public CArea1Object {
public:
    TestFigure(CQuadratureParam* param, int code, int itemNo)
        : CArea1Object(param, TYPE_TRIANGLE, code, CItemType1Table::ITEMTYPE_CIRCLE, CItemType2Table::ITEMTYPE_DECIMAL,
                       itemNo)
    {
    }
    GS::UniString GetEquation(CQuadratureParam*, bool, double) override { return {}; }
    long long GetOrgArea(CQuadratureParam*) override { return 0; }
    // This is counted once per call. The deletion and change tests expect exactly one call for
    // each figure the palette re-placed on the affected story, and none for figures on other
    // stories.
    int ChangeParam(CQuadratureParam*, bool keepStyles) override
    {
        ++replaced;
        keptStyles = keepStyles;
        return NoError;
    }

    int replaced = 0;
    bool keptStyles = false;
};

// The module record name under which the document is saved. Stored() checks whether the record
// exists, and Stores() counts how many saves reached it.
const GS::UniString kRecord("QUADRATURE");

// Each test starts with the add-on loaded and the palette opened from the menu. The figure-list
// sub-palette is swapped for a recorder of the hints it is sent, and the document holds one
// calculation element that AddFigure lists every new figure in.
class ElementEvents : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        LoadAddOn();
        ChooseMenu();
        sub = new RecordingSubPalette(&QuadraturePalette);
        // m_pFunc1 takes ownership of the recorder. The raw pointer in sub stays usable only as
        // long as the palette keeps it.
        QuadraturePalette.m_pFunc1.reset(sub);
        CAreaNameArray names;
        names.m_CommonName = u"計算要素";
        // The element code is negative and comes from the pre-incremented counter. With the
        // counter at 0 this element gets -1. element() always means the last element pushed, so a
        // test that pushes another element after its figures changes what element() returns.
        doc().m_Area2ObjectArray.push_back(CArea2Object::MakeNew(&doc(), names, -(++doc().m_AreaObjectCode)));
    }

    CQuadratureParam& doc() { return QuadraturePalette.m_Param; }
    CArea2Object& element() { return doc().m_Area2ObjectArray.back(); }

    // A placed, observed figure on a story, listed by the calculation element.
    API_Guid AddFigure(short story)
    {
        // The object's x position is the code counter before it is bumped. This gives every figure
        // its own spot, for example x = 0, 1, 2 for the first three figures.
        API_Guid guid = project().addObject(story, 1, {1.0 * doc().m_Area1Code, 0.0});
        // Without an observer, the host's delete, change and undo events for this object never
        // reach the add-on.
        ACAPI_Element_AttachObserver(guid);
        // Codes are taken by pre-increment. In a fresh document the first three figures get codes
        // 1, 2 and 3, which the deletion and paste tests count on.
        const int code = ++doc().m_Area1Code;
        CFloorParam* floor = doc().m_FloorParamArray.Search(story);
        // The story must already be in the document, because the pointer is used below.
        EXPECT_NE(floor, nullptr);
        // Item numbers are 1-based and sort indexes are 0-based, both taken from the story's count
        // before the push. The second figure on a story gets item number 2 and sort index 1.
        const int itemNo = static_cast<int>(floor->m_Area1ObjectArray.size()) + 1;
        // The document takes the unique_ptr. The story list and the element's entry below keep
        // only the raw pointer it returns.
        CArea1Object* figure = doc().AddArea1(std::make_unique<TestFigure>(&doc(), code, itemNo));
        figure->m_ElementGuid = APIGuid2GSGuid(guid);
        figure->m_FloorIndex = story;
        figure->m_SortIndex = static_cast<int>(floor->m_Area1ObjectArray.size());
        floor->m_Area1ObjectArray.push_back(figure);
        // Find the element's record for this story. If several match, the last one wins. If none
        // matches, a list-mode record is made, so the first figure on a story creates it.
        CArea2ObjectFloor* record = nullptr;
        for (CArea2ObjectFloor& r : element().m_FloorArray)
            if (r.m_FloorIndex == story)
                record = &r;
        if (record == nullptr) {
            element().m_FloorArray.emplace_back();
            record = &element().m_FloorArray.back();
            record->m_FloorIndex = story;
            record->m_Mode = CArea2ObjectFloor::MODE_LIST;
        }
        // Entries are appended, so the element's list keeps the order in which figures were added.
        // ListOrder and the undo-order cases rely on this.
        record->m_Area2ListArray.push_back(CArea2List(figure));
        return guid;
    }

    // This sums the entries of every record of the element that belongs to the story. It returns 0
    // when the story has no record.
    size_t Listed(short story)
    {
        size_t n = 0;
        for (CArea2ObjectFloor& r : element().m_FloorArray)
            if (r.m_FloorIndex == story)
                n += r.m_Area2ListArray.size();
        return n;
    }

    // The tests clear moduleRecords before acting, so a record present afterwards means a save
    // happened since then.
    bool Stored() { return project().moduleRecords().count(kRecord.ToU16String()) != 0; }
    // This is a running count. Tests compare it before and after an action, so "exactly one save"
    // can be checked even when saves happened earlier.
    int Stores() { return project().moduleStoreCount(kRecord); }

    // A zeroed user-data record of the add-on's version and sign.
    GSErrCode PutUserData(const API_Guid& guid, GSSize bytes)
    {
        API_Elem_Head head{};
        head.guid = guid;
        API_ElementUserData data{};
        data.dataVersion = 9;
        data.platformSign = 0x5757;
        // The handle is zero-filled to the requested size. It is freed right after the call
        // whatever the call returns, so the host must not keep it.
        data.dataHdl = BMAllocateHandle(bytes, ALLOCATE_CLEAR, 0);
        const GSErrCode err = ACAPI_Element_SetUserData(&head, &data);
        BMKillHandle(&data.dataHdl);
        return err;
    }

    TestFigure* Figure(short story, const API_Guid& guid)
    {
        // The cast is valid only for figures made by AddFigure. Once a figure leaves the story,
        // Search returns null, and the undo test checks exactly that.
        return static_cast<TestFigure*>(
            doc().m_FloorParamArray.Search(story)->m_Area1ObjectArray.Search(APIGuid2GSGuid(guid)));
    }
    // The figure code in an element's user data; 0 without a record.
    int StoredCode(const API_Guid& guid)
    {
        // A one-element array makes the "maximum code" over the elements simply that element's own
        // stored code.
        GS::Array<API_Guid> one;
        one.Push(guid);
        return doc().GetMaxCodeOfElements(one);
    }

    RecordingSubPalette* sub = nullptr;
};

TEST_F(ElementEvents, DeletingTwoFiguresRemovesThemEverywhereRenumbersAndSavesOnce)
{
    // Three figures with codes 1, 2 and 3 go on story 0, and one with code 4 goes on story 1.
    // Deleting the first two must leave code 3 renumbered from sort index 2 to 0.
    const API_Guid a = AddFigure(0);
    const API_Guid b = AddFigure(0);
    const API_Guid rest = AddFigure(0);
    const API_Guid upstairs = AddFigure(1);
    // The records are cleared so that Stored() can only be true because of the deletion batch.
    project().moduleRecords().clear();
    const int storesBefore = project().moduleStoreCount(kRecord);

    h->user().deleteElements({a, b});

    const CArea1ObjectArray& figures = doc().m_FloorParamArray.Search(0)->m_Area1ObjectArray;
    ASSERT_EQ(figures.size(), 1u);
    EXPECT_EQ(figures.front()->m_Code, 3);
    EXPECT_EQ(figures.front()->m_SortIndex, 0);
    EXPECT_EQ(Figure(0, rest)->replaced, 1);
    EXPECT_TRUE(Figure(0, rest)->keptStyles);
    EXPECT_EQ(Figure(1, upstairs)->replaced, 0) << "another story is left alone";
    EXPECT_EQ(Listed(0), 1u);
    // There is one hint for the whole two-element batch, not one per element.
    EXPECT_EQ(sub->hints, std::vector<int>{13});
    EXPECT_FALSE(QuadraturePalette.m_bIgnoreSelection);
    EXPECT_TRUE(Stored());
    EXPECT_EQ(project().moduleStoreCount(kRecord) - storesBefore, 1) << "one batch, one save";
}

TEST_F(ElementEvents, ADeletedFigureLeavesItsOwnStoryNotTheCurrentOne)
{
    // The deleted figure is upstairs while the current story stays 0. The removal must follow the
    // figure's own story.
    AddFigure(0);
    const API_Guid upstairs = AddFigure(1);
    ASSERT_EQ(project().currentStory(), 0);

    h->user().deleteElements({upstairs});

    EXPECT_TRUE(doc().m_FloorParamArray.Search(1)->m_Area1ObjectArray.empty());
    EXPECT_EQ(doc().m_FloorParamArray.Search(0)->m_Area1ObjectArray.size(), 1u);
    EXPECT_EQ(Listed(1), 0u);
    EXPECT_EQ(Listed(0), 1u);
}

TEST_F(ElementEvents, ABatchOfPlainElementsSendsNoHintAndStoresNothing)
{
    // None of these elements carries a figure record. That covers a line that is changed, deleted
    // and then undone, a new object that is created, and an object without user data that is
    // pasted. None of them may reach the document.
    const API_Guid wall = project().addLine(0, {0, 0}, {5, 0});
    ACAPI_Element_AttachObserver(wall);
    project().moduleRecords().clear();
    const int storesBefore = project().moduleStoreCount(kRecord);

    h->user().changeElement(wall, [](host::StoredElement&) {});
    h->user().deleteElements({wall});
    ASSERT_TRUE(h->user().undo()) << "the wall comes back without automatic-area data";
    API_Element object{};
    object.header.typeID = API_ObjectID;
    object.object.libInd = 1;
    h->user().createElement(object);
    h->user().pasteElements({*project().element(project().addObject(0, 1, {3.0, 3.0}))});

    EXPECT_TRUE(sub->hints.empty());
    EXPECT_FALSE(Stored());
    EXPECT_EQ(project().moduleStoreCount(kRecord), storesBefore);
}

TEST_F(ElementEvents, APastedFigureBecomesANewFigureWithTheNextCodeAndNumberOfItsStory)
{
    const API_Guid source = AddFigure(0);
    AddFigure(0);
    AddFigure(1);
    // The record is saved with item number 7, then memory is set back to 1. A paste that read the
    // number from the record would give 8; the expected value is 3, one above the story's highest
    // number, which is 2.
    Figure(0, source)->m_ItemNo = 7;
    ASSERT_EQ(Figure(0, source)->Save(), NoError);
    Figure(0, source)->m_ItemNo = 1;
    // After three AddFigure calls this counter holds the highest code handed out. The pasted
    // figure must take the next one.
    const int codes = doc().m_Area1Code;
    const int storesBefore = Stores();

    host::StoredElement pasted = *project().element(source);
    // The copy is moved so it is a separate placement of the same record.
    pasted.elem.object.pos.x += 10.0;
    const std::vector<API_Guid> made = h->user().pasteElements({pasted});
    ASSERT_EQ(made.size(), 1u);

    const CArea1ObjectArray& figures = doc().m_FloorParamArray.Search(0)->m_Area1ObjectArray;
    ASSERT_EQ(figures.size(), 3u);
    const CArea1Object* figure = figures.Search(APIGuid2GSGuid(made[0]));
    ASSERT_NE(figure, nullptr);
    EXPECT_EQ(figure, figures.back());
    EXPECT_EQ(figure->m_Code, codes + 1);
    EXPECT_EQ(doc().m_Area1Code, codes + 1);
    EXPECT_EQ(figure->m_Type, CArea1Object::TYPE_TRIANGLE);
    EXPECT_EQ(figure->m_ItemType1, CItemType1Table::ITEMTYPE_CIRCLE);
    EXPECT_EQ(figure->m_ItemNo, 3) << "one above the story's highest, not the record's";
    EXPECT_EQ(figure->m_SortIndex, 2);
    EXPECT_EQ(figure->m_FloorIndex, 0);
    EXPECT_EQ(StoredCode(made[0]), codes + 1) << "its record carries its own code";
    EXPECT_EQ(StoredCode(source), Figure(0, source)->m_Code);
    EXPECT_TRUE(project().element(made[0])->observed);
    EXPECT_EQ(sub->hints, std::vector<int>{13});
    EXPECT_EQ(Stores() - storesBefore, 1);
    EXPECT_EQ(doc().m_FloorParamArray.Search(1)->m_Area1ObjectArray.size(), 1u);
}

TEST_F(ElementEvents, UndoingADeletionRestoresTheFigureWithItsCodeAndNumber)
{
    AddFigure(0);
    const API_Guid gone = AddFigure(0);
    // Every figure is saved first so its element's record holds what the undo reads back.
    for (CArea1Object* figure : doc().m_FloorParamArray.Search(0)->m_Area1ObjectArray)
        ASSERT_EQ(figure->Save(), NoError);
    const int code = Figure(0, gone)->m_Code;
    const int itemNo = Figure(0, gone)->m_ItemNo;
    h->user().deleteElements({gone});
    ASSERT_EQ(Figure(0, gone), nullptr);
    sub->hints.clear();
    const int storesBefore = Stores();

    ASSERT_TRUE(h->user().undo());

    // This reference is kept across undo and redo. The redo checks at the end look through this
    // same array object.
    const CArea1ObjectArray& figures = doc().m_FloorParamArray.Search(0)->m_Area1ObjectArray;
    ASSERT_EQ(figures.size(), 2u);
    const CArea1Object* back = figures.Search(APIGuid2GSGuid(gone));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back, figures.back());
    EXPECT_EQ(back->m_Code, code);
    EXPECT_EQ(back->m_ItemNo, itemNo);
    // The restored figure comes back at the end of the list, so its sort index is 1, not its old
    // place.
    EXPECT_EQ(back->m_SortIndex, 1);
    EXPECT_EQ(sub->hints, std::vector<int>{13});
    EXPECT_EQ(Stores() - storesBefore, 1);

    ASSERT_TRUE(h->user().redo());
    EXPECT_EQ(figures.size(), 1u);
    EXPECT_EQ(figures.Search(APIGuid2GSGuid(gone)), nullptr);
}

TEST_F(ElementEvents, AFigureWhoseDeletionIsUndoneRejoinsItsCalculationElements)
{
    const API_Guid kept = AddFigure(0);
    const API_Guid gone = AddFigure(0);
    for (CArea1Object* figure : doc().m_FloorParamArray.Search(0)->m_Area1ObjectArray)
        ASSERT_EQ(figure->Save(), NoError);
    // A second element with a fixed code of -1 is added after the figures. It is filled by hand,
    // so the figures are listed both in it and in the fixture's element.
    doc().m_Area2ObjectArray.push_back(CArea2Object::MakeNew(&doc(), CAreaNameArray(u"E"), -1));
    const int code = doc().m_Area2ObjectArray.back().m_Code;
    // This assumes MakeNew gave the element a record for story 0, because the result of
    // SearchFloor is dereferenced at once.
    CArea2ListArray* entries = &doc().m_Area2ObjectArray.Search(code)->m_FloorArray.SearchFloor(0)->m_Area2ListArray;
    // The entry for the figure to be deleted has a minus operator and rounds up. The undo must
    // bring back both settings, and put the entry back in front of the kept figure's entry.
    CArea2List minus(Figure(0, gone), COperatorTable::OPERATOR_MINUS);
    minus.m_RoundType = CRoundTypeTable::ROUNDTYPE_UP;
    entries->push_back(minus);
    entries->push_back(CArea2List(Figure(0, kept)));

    const CArea1Object* keptFigure = Figure(0, kept);
    h->user().deleteElements({gone});
    ASSERT_EQ(entries->size(), 1u);

    ASSERT_TRUE(h->user().undo());
    // The entries are looked up again rather than reusing the pointer taken before the undo.
    entries = &doc().m_Area2ObjectArray.Search(code)->m_FloorArray.SearchFloor(0)->m_Area2ListArray;
    ASSERT_EQ(entries->size(), 2u) << "the restored figure counts in the element again";
    const CArea2List& back = entries->front();
    // The restored figure is one of the real kinds, found by its element.
    EXPECT_EQ(back.m_pArea1, doc().m_FloorParamArray.Search(0)->m_Area1ObjectArray.Search(APIGuid2GSGuid(gone)));
    EXPECT_NE(back.m_pArea1, nullptr);
    EXPECT_EQ(back.m_Operator, COperatorTable::OPERATOR_MINUS);
    EXPECT_EQ(back.m_RoundType, CRoundTypeTable::ROUNDTYPE_UP);
    EXPECT_EQ((*entries)[1].m_pArea1, keptFigure);

    // Deleted again by a redo, and back by another undo.
    ASSERT_TRUE(h->user().redo());
    EXPECT_EQ(doc().m_Area2ObjectArray.Search(code)->m_FloorArray.SearchFloor(0)->m_Area2ListArray.size(), 1u);
    ASSERT_TRUE(h->user().undo());
    EXPECT_EQ(doc().m_Area2ObjectArray.Search(code)->m_FloorArray.SearchFloor(0)->m_Area2ListArray.size(), 2u);
}

// The calculation element's list on story 0 as "+1 -2 ..." by figure number.
std::string ListOrder(const CArea2Object& element, const std::vector<API_Guid>& figures)
{
    std::string order;
    for (const CArea2ObjectFloor& record : element.m_FloorArray) {
        if (record.m_FloorIndex != 0)
            continue;
        for (const CArea2List& entry : record.m_Area2ListArray) {
            std::size_t n = 0;
            while (n < figures.size() && (entry.m_pArea1 == nullptr ||
                                          entry.m_pArea1->m_ElementGuid != APIGuid2GSGuid(figures[n])))
                ++n;
            order += std::string(order.empty() ? "" : " ") +
                     (entry.m_Operator == COperatorTable::OPERATOR_MINUS ? "-" : "+") +
                     (n < figures.size() ? std::to_string(n + 1) : "?");
        }
    }
    return order;
}

TEST_F(ElementEvents, UndoingADeletionOfSeveralFiguresPutsEachBackWhereItWas)
{
    // In each case, the deleted numbers are 1-based indexes into the figures added in that case.
    // "left" is the list after the deletion, with operators alternating + and - by original
    // position. For five figures, +1 -2 +3 -4 +5 with 4, 1 and 3 deleted gives "-2 +5".
    const struct {
        const char* name;
        int figures;
        std::vector<int> deleted; // figure numbers, in the order of the deletion
        const char* left;
    } cases[] = {
        {"first and third of three", 3, {1, 3}, "-2"},
        {"the same named the other way round", 3, {3, 1}, "-2"},
        {"all four", 4, {1, 2, 3, 4}, ""},
        {"three of five, two of them together", 5, {4, 1, 3}, "-2 +5"},
        {"the last two", 4, {3, 4}, "+1 -2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh element and story each time.
        doc().m_Area2ObjectArray.clear();
        // The element array is cleared so element() and ListOrder see only this case's element.
        doc().m_Area2ObjectArray.push_back(CArea2Object::MakeNew(&doc(), CAreaNameArray(u"E"), -(++doc().m_AreaObjectCode)));
        std::vector<API_Guid> figures;
        for (int i = 0; i < c.figures; ++i)
            figures.push_back(AddFigure(0));
        CArea2ListArray& entries = element().m_FloorArray.SearchFloor(0)->m_Area2ListArray;
        // Even positions get plus and odd positions get minus. This lets the order string show
        // whether each entry came back at its old place.
        for (std::size_t i = 0; i < entries.size(); ++i)
            entries[i].m_Operator = i % 2 == 0 ? COperatorTable::OPERATOR_PLUS : COperatorTable::OPERATOR_MINUS;
        // The figures are saved so the undo can rebuild them from their records.
        for (CArea1Object* figure : doc().m_FloorParamArray.Search(0)->m_Area1ObjectArray)
            ASSERT_EQ(figure->Save(), NoError);
        const std::string whole = ListOrder(element(), figures);

        std::vector<API_Guid> gone;
        for (int n : c.deleted)
            gone.push_back(figures[static_cast<std::size_t>(n - 1)]);
        h->user().deleteElements(gone);
        EXPECT_EQ(ListOrder(element(), figures), c.left);

        ASSERT_TRUE(h->user().undo());
        EXPECT_EQ(ListOrder(element(), figures), whole) << "after the undo";
        ASSERT_TRUE(h->user().redo());
        EXPECT_EQ(ListOrder(element(), figures), c.left) << "after the redo";
        ASSERT_TRUE(h->user().undo());
        EXPECT_EQ(ListOrder(element(), figures), whole) << "after a second undo";

        // Nothing of this case is left to the next.
        h->user().deleteElements(figures);
        // The story array is emptied as well, so the next case's AddFigure numbers start again at
        // item 1 and sort index 0.
        doc().m_FloorParamArray.Search(0)->m_Area1ObjectArray.clear();
    }
}

TEST_F(ElementEvents, ARestoredFigureWhoseCodeWasGivenAgainTakesANewOne)
{
    // The figure that took the code on the restored one's story or on
    // another: codes are the document's, not a story's.
    for (const short story : {0, 1}) {
        SCOPED_TRACE(story);
        const API_Guid gone = AddFigure(0);
        ASSERT_EQ(Figure(0, gone)->Save(), NoError);
        const API_Guid other = AddFigure(story);
        const int code = Figure(0, gone)->m_Code;
        h->user().deleteElements({gone});
        // A reload since then handed the code to another figure.
        Figure(story, other)->m_Code = code;
        const int codes = doc().m_Area1Code;

        ASSERT_TRUE(h->user().undo());

        const CArea1Object* back =
            doc().m_FloorParamArray.Search(0)->m_Area1ObjectArray.Search(APIGuid2GSGuid(gone));
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->m_Code, codes + 1);
        EXPECT_EQ(StoredCode(gone), codes + 1);
        EXPECT_EQ(Figure(story, other)->m_Code, code);
        h->user().deleteElements({gone, other});
    }
}

TEST_F(ElementEvents, UndoingTheDeletionOfAnAutomaticAreasElementGivesItsFiguresBack)
{
    const API_Guid zone = project().addZone(0, {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, u"室");
    API_Elem_Head head = project().element(zone)->elem.header;
    // The zone's automatic-area parameters are saved into the document and listed on story 0. The
    // figure is linked to the zone with a minus operator and saved, so its record carries the
    // link.
    CAutoAreaParam area(&head);
    ASSERT_EQ(area.Save(&doc(), CAutoCutType()), NoError);
    ACAPI_Element_AttachObserver(zone);
    CFloorParam& floor = *doc().m_FloorParamArray.Search(0);
    floor.m_AutoAreaArray.Add(area);
    const API_Guid piece = AddFigure(0);
    CArea1Object* figure = Figure(0, piece);
    figure->m_AutoArea.m_Guid = APIGuid2GSGuid(zone);
    figure->m_AutoArea.m_Operator = COperatorTable::OPERATOR_MINUS;
    ASSERT_EQ(figure->Save(), NoError);

    h->user().deleteElements({zone});
    ASSERT_EQ(floor.m_AutoAreaArray.Search(zone), nullptr);
    // The deletion drops the automatic area from the story and clears the figure's link to it.
    ASSERT_TRUE(figure->m_AutoArea.m_Guid.IsNull());

    ASSERT_TRUE(h->user().undo());

    CAutoAreaParam* back = floor.m_AutoAreaArray.Search(zone);
    ASSERT_NE(back, nullptr);
    // Without them an update would cut the element again beside the old pieces.
    const CArea1ObjectPtrArray pieces = back->GetAutoArea(&doc());
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces.front(), figure);
    EXPECT_EQ(figure->m_AutoArea.m_Operator, COperatorTable::OPERATOR_MINUS);
}

TEST_F(ElementEvents, RedoingTheMakingOfAnAutomaticAreaListsItAgain)
{
    const API_Guid zone = project().addZone(0, {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, u"室");
    ACAPI_Element_AttachObserver(zone);
    API_Elem_Head head = project().element(zone)->elem.header;
    CFloorParam& floor = *doc().m_FloorParamArray.Search(0);
    // The automatic area is created inside one undoable command. The host's undo then removes it
    // from the list, and the redo must list it again and send hint 13.
    ASSERT_EQ(ACAPI_CallUndoableCommand(u"作成",
                                        [&]() -> GSErrCode {
                                            CAutoAreaParam area(&head);
                                            area.m_ItemType1 = CItemType1Table::ITEMTYPE_CIRCLE;
                                            area.m_ItemType2 = CItemType2Table::ITEMTYPE_DECIMAL;
                                            floor.m_AutoAreaArray.Add(area);
                                            return area.Save(&doc(), CAutoCutType());
                                        }),
              NoError);
    ASSERT_TRUE(h->user().undo());
    ASSERT_EQ(floor.m_AutoAreaArray.Search(zone), nullptr);
    sub->hints.clear();

    ASSERT_TRUE(h->user().redo());

    EXPECT_NE(floor.m_AutoAreaArray.Search(zone), nullptr);
    EXPECT_EQ(sub->hints, std::vector<int>{13});
}

TEST_F(ElementEvents, ADamagedRecordOnARestoredObjectIsSkipped)
{
    const API_Guid gone = AddFigure(0);
    ASSERT_EQ(Figure(0, gone)->Save(), NoError);
    // The record ends before its last field.
    std::vector<char>& bytes = project().element(gone)->userData->bytes;
    // Cutting 6 bytes leaves a record that ends before its last field.
    bytes.resize(bytes.size() - 6);
    h->user().deleteElements({gone});
    sub->hints.clear();
    h->clearDebugLog();

    ASSERT_TRUE(h->user().undo());

    EXPECT_TRUE(doc().m_FloorParamArray.Search(0)->m_Area1ObjectArray.empty());
    EXPECT_TRUE(sub->hints.empty());
    // rfind with position 0 is a starts-with test. The first debug line must begin with "(2)".
    EXPECT_EQ(h->debugText().rfind("(2)", 0), 0u) << "past the end, in the debug print";
}

TEST_F(ElementEvents, UndoingAChangeOfAnyOtherElementCountsAsAChange)
{
    const API_Guid wall = project().addLine(0, {0, 0}, {5, 0});
    ACAPI_Element_AttachObserver(wall);
    h->user().changeElement(wall, [](host::StoredElement& e) { e.elem.header.layer = 2; });
    // The change of a plain line sends no hint by itself. Only its undo counts as a change.
    ASSERT_TRUE(sub->hints.empty());
    const int storesBefore = Stores();

    ASSERT_TRUE(h->user().undo());

    EXPECT_EQ(sub->hints, std::vector<int>{13});
    EXPECT_EQ(Stores() - storesBefore, 1);
}

TEST_F(ElementEvents, ACopiedFigureBecomesAPlainObject)
{
    const API_Guid figure = AddFigure(0);
    // A 4-byte zeroed record of the add-on's version is attached, so the copy has user data that
    // the copy step must drop.
    ASSERT_EQ(PutUserData(figure, 4), NoError);

    const std::vector<API_Guid> copies = h->user().copyElements({figure});
    ASSERT_EQ(copies.size(), 1u);
    const host::StoredElement* copy = project().element(copies[0]);
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->userData.has_value());
    EXPECT_FALSE(copy->observed);
    const host::StoredElement* original = project().element(figure);
    EXPECT_TRUE(original->userData.has_value());
    EXPECT_TRUE(original->observed);
}

TEST_F(ElementEvents, UndoingAChangeReloadsTheFigureFromItsElement)
{
    const API_Guid guid = AddFigure(0);
    CArea1Object* figure = doc().m_FloorParamArray.Search(0)->m_Area1ObjectArray.front();
    figure->m_ItemNo = 5;
    ASSERT_EQ(figure->Save(), NoError);
    // Moving the figure in the host re-places it through ChangeParam and sends one hint.
    ASSERT_TRUE(h->user().changeElement(guid, [](host::StoredElement& e) { e.elem.object.pos.x += 1.0; }));
    EXPECT_EQ(sub->hints, std::vector<int>{13}) << "an edited figure is a change";
    EXPECT_EQ(static_cast<TestFigure*>(figure)->replaced, 1) << "and is placed again";

    // The in-memory item number is changed after the save. The undo must reload 5 from the record,
    // not keep 9.
    figure->m_ItemNo = 9;
    ASSERT_TRUE(h->user().undo());
    EXPECT_EQ(figure->m_ItemNo, 5);
    EXPECT_EQ(sub->hints, (std::vector<int>{13, 13}));
}

TEST_F(ElementEvents, UndoingAChangeOverADamagedRecordLeavesTheFigureAsItWas)
{
    const API_Guid guid = AddFigure(0);
    CArea1Object* figure = doc().m_FloorParamArray.Search(0)->m_Area1ObjectArray.front();
    const int code = figure->m_Code;
    figure->m_ItemNo = 5;
    // A record of another code and number that ends before its last field.
    figure->m_Code = 99;
    figure->m_ItemNo = 7;
    ASSERT_EQ(figure->Save(), NoError);
    figure->m_Code = code;
    figure->m_ItemNo = 5;
    std::vector<char>& bytes = project().element(guid)->userData->bytes;
    bytes.resize(bytes.size() - 6);
    ASSERT_TRUE(h->user().changeElement(guid, [](host::StoredElement& e) { e.elem.object.pos.x += 1.0; }));

    ASSERT_TRUE(h->user().undo());
    EXPECT_EQ(figure->m_Code, code);
    EXPECT_EQ(figure->m_ItemNo, 5);
    EXPECT_EQ(figure->m_ElementGuid, APIGuid2GSGuid(guid));
    // After the failed reload the figure is still found on its story by its original code.
    EXPECT_EQ(doc().m_FloorParamArray.Search(0)->m_Area1ObjectArray.Search(code), figure);
}

TEST_F(ElementEvents, TheStoryIsReservedWhenEveryFigureIsTheUsersAndTheButtonReservesAndReleases)
{
    const API_Guid a = AddFigure(0);
    const API_Guid b = AddFigure(0);
    // Teamwork is connected and the document's user is 1, while user 2 holds figure a. The story
    // is therefore not reserved, as the status text in item 15 shows.
    h->teamwork().connect(true, 1);
    doc().m_UserId = 1;
    h->teamwork().reserveByOther(a, 2);
    QuadraturePalette.ElementReservationChangeHandler();
    EXPECT_FALSE(QuadraturePalette.m_bTeamworkReserved);
    EXPECT_EQ(ItemText(15), "フロア未確保");

    h->teamwork().releaseByOther(a);
    // With a released, button 16 reserves every figure on the story for user 1. The result is seen
    // only after the host's notifications are flushed. A second click releases them again and the
    // button's label flips back.
    EXPECT_EQ(QuadraturePalette.DoTeamwork(16), NoError);
    h->notifications().flush();
    EXPECT_EQ(h->teamwork().owner(a), 1);
    EXPECT_EQ(h->teamwork().owner(b), 1);
    EXPECT_TRUE(QuadraturePalette.m_bTeamworkReserved);
    EXPECT_EQ(ItemText(15), "フロア編集可能");
    EXPECT_EQ(ItemText(16), "解放");

    EXPECT_EQ(QuadraturePalette.DoTeamwork(16), NoError);
    h->notifications().flush();
    EXPECT_EQ(h->teamwork().owner(a), 0);
    EXPECT_FALSE(QuadraturePalette.m_bTeamworkReserved);
    EXPECT_EQ(ItemText(16), "確保");
}

TEST_F(ElementEvents, EventsWithThePaletteClosedDoNotReachTheDocument)
{
    const API_Guid a = AddFigure(0);
    // The close box keeps the document in memory.
    h->user().click(dialId(), -1);
    ASSERT_FALSE(QuadraturePalette.IsToolPaletteOpened());
    h->user().deleteElements({a});
    EXPECT_EQ(doc().m_FloorParamArray.Search(0)->m_Area1ObjectArray.size(), 1u);
    EXPECT_EQ(Listed(0), 1u);
}

} // namespace
} // namespace shelltest
