#pragma once
// The schedule tree palette's detail and automatic-area lists: figures that
// stand on elements of the project and count how often they are placed
// again, automatic areas over zones of the project.

#include "tests/addon/palettes/TreePaletteFixture.hpp"

#include "platform/dialogs/DGDlgCore.hpp"

namespace palettetest {

// A figure whose re-placing is counted.
class PlacedFigure : public areatest::TestFigure {
public:
    using areatest::TestFigure::TestFigure;
    int ChangeParam(CQuadratureParam*, bool) override
    {
        ++m_Placed;
        return m_Fails;
    }
    int m_Placed = 0;
    // What re-placing answers.
    int m_Fails = NoError;
};

class TreeListsTest : public TreePaletteTest {
protected:
    using F2 = CQuadratureFunc2;

    // Every action of a test must have reached its item.
    void TearDown() override
    {
        EXPECT_EQ(h->dialogs().problems(), std::vector<std::string>());
        TreePaletteTest::TearDown();
    }

    // A figure on the story, drawn as an element of the project, numbered
    // from 0 in the order they are added.
    PlacedFigure* Figure(short floor, long long raw)
    {
        CFloorParam* story = doc().m_FloorParamArray.Search(floor);
        auto figure = std::make_unique<PlacedFigure>(&doc(), ++doc().m_Area1Code, raw,
                                                     static_cast<int>(story->m_Area1ObjectArray.size()));
        figure->m_FloorIndex = floor;
        figure->m_SortIndex = static_cast<int>(story->m_Area1ObjectArray.size());
        figure->m_Layer = doc().GetLayer();
        API_Element element{};
        element.header.typeID = API_ObjectID;
        element.header.floorInd = floor;
        figure->m_ElementGuid = APIGuid2GSGuid(h->project().addElement(element));
        auto* added = static_cast<PlacedFigure*>(doc().AddArea1(std::move(figure)));
        story->m_Area1ObjectArray.push_back(added);
        return added;
    }

    // An automatic area over a new zone of the story; the zone's GUID finds
    // it, as the story's list moves its records when it grows.
    API_Guid Area(short floor, const char16_t* name)
    {
        const std::vector<API_Coord> square{{0, 0}, {4, 0}, {4, 4}, {0, 4}};
        const API_Guid zone = h->project().addZone(floor, square, GS::UniString(name));
        API_Elem_Head head = h->project().element(zone)->elem.header;
        CFloorParam* story = doc().m_FloorParamArray.Search(floor);
        story->m_AutoAreaArray.Add(CAutoAreaParam(&head));
        return zone;
    }

    CAutoAreaParam* AreaOf(const API_Guid& zone, short floor = 0)
    {
        return doc().m_FloorParamArray.Search(floor)->m_AutoAreaArray.Search(zone);
    }

    // Makes the figure one of the area's with the operator.
    static void Member(CArea1Object* figure, const CAutoAreaParam* area,
                       COperatorTable::OPERATOR op = COperatorTable::OPERATOR_PLUS)
    {
        figure->m_AutoArea.m_Guid = APIGuid2GSGuid(area->m_Head.guid);
        figure->m_AutoArea.m_Operator = op;
    }

    CArea2Object* Element(int code) { return doc().m_Area2ObjectArray.Search(code); }
    CArea2ObjectFloor* Floor(int code, short floor = 0) { return Element(code)->m_FloorArray.SearchFloor(floor); }
    void SetMode(int code, CArea2ObjectFloor::MODE mode) { Floor(code)->m_Mode = mode; }

    std::vector<std::string> Headers(short list)
    {
        std::vector<std::string> texts;
        const short n = DGListGetHeaderItemCount(dialId(), list);
        for (short k = 1; k <= n; ++k)
            texts.push_back(Utf8(DGListGetHeaderItemText(dialId(), list, k)));
        return texts;
    }

    std::vector<std::string> Column(short list, short tab)
    {
        std::vector<std::string> texts;
        const short rows = DGListGetItemCount(dialId(), list);
        for (short row = 1; row <= rows; ++row)
            texts.push_back(d().cell(list, row, tab));
        return texts;
    }

    // Chooses the pop-up's entry with the user data.
    void Choose(short popUp, long long value)
    {
        d().selectPopUp(popUp, CDGDlgCore::PopUpSearchIndex(dialId(), popUp, value));
    }

    // The list's rows after the user went to another story.
    short RowsOnStory(short list, short story)
    {
        h->project().setCurrentStory(story);
        pal->OnUpdate(HINT_FLOOR);
        return DGListGetItemCount(dialId(), list);
    }

    // Drags the selected rows of the list onto the tree item of the node.
    void DropOn(short list, int code)
    {
        DG::DragDropEventArg start;
        start.subMessage = DG::DG_DRAG_START;
        d().dragDrop(list, start);
        DG::DragDropEventArg drop;
        drop.subMessage = DG::DG_DRAG_DROP;
        drop.targetRow = Tv(code);
        drop.relativePos = DG::DG_DRAG_INSERT_ON;
        d().dragDrop(F2::ITEM_TREE, drop);
    }

    short Laid(short list, short tab) { return DGListGetDialItemOnTabField(dialId(), list, tab); }

    std::vector<API_Guid>& PlanSelection() { return h->project().selection(); }
};

} // namespace palettetest
