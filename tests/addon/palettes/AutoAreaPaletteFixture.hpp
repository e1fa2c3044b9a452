/*
 * Sets up the add-on with its main palette open and builds the data the automatic-area palette
 * reads: zones saved with an automatic-area record and copied into the first story's list, figures
 * linked to those zones, and calculation elements that take them. The accessors reach the document
 * and the sub-palette through the global palette, so pal() and palId() only give the sub-palette
 * after Open(). Open() also records how many undo titles exist, so Titles() returns just the
 * commands a test makes afterwards.
 */
#pragma once
// The add-on loaded with its main palette open; zones on the first story
// that are automatic areas of the document, with figures of their own.

#include "addon/palettes/QuadratureFunc3.hpp"
#include "host/emulator/DialogDriver.hpp"
#include "host/emulator/project/ProgressWindow.hpp"
#include "host/emulator/project/UndoHistory.hpp"
#include "tests/addon/shell/ShellFixture.hpp"

#include <string>
#include <vector>

namespace autoareapalette {

// A figure of a fixed area that needs no library part.
class AreaFigure : public CArea1Object {
public:
    // Uses circle and decimal item types, the same as the areas AddArea makes; the area is
    // returned exactly as given, with no calculation.
    AreaFigure(CQuadratureParam* p, int code, int itemNo, long long area) :
        CArea1Object(p, TYPE_TRIANGLE, code, CItemType1Table::ITEMTYPE_CIRCLE, CItemType2Table::ITEMTYPE_DECIMAL,
                     itemNo),
        m_Area(area) {}
    GS::UniString GetEquation(CQuadratureParam*, bool, double) override { return GS::UniString(u"10.000×10.000"); }
    long long GetOrgArea(CQuadratureParam*) override { return m_Area; }
    int ChangeParam(CQuadratureParam*, bool) override { return 0; }

    long long m_Area;
};

class AutoAreaPaletteTest : public shelltest::ShellTest {
protected:
    using Item = CQuadratureFunc3::Item;

    void SetUp() override
    {
        ShellTest::SetUp();
        LoadAddOn();
        ChooseMenu();
        // Every test starts with gapless item numbering off.
        doc().m_EnvParam.m_bItemNoFromFirst = false;
    }

    CQuadratureParam& doc() { return QuadraturePalette.m_Param; }
    CQuadratureFunc3* pal() { return static_cast<CQuadratureFunc3*>(QuadraturePalette.m_pFunc3.get()); }
    short palId() { return pal() != nullptr ? pal()->m_PaletteID : 0; }
    host::DialogDriver driver() { return h->dialogs().driver(palId()); }
    // Dereferences story 0's record without a check, so the document must hold that story.
    CFloorParam& story() { return *doc().m_FloorParamArray.Search(0); }
    CAutoAreaParamArray& areas() { return story().m_AutoAreaArray; }

    void Open()
    {
        // The undo count is taken after the click, so commands made while opening never appear in
        // Titles().
        h->user().click(dialId(), CQuadraturePalette::ITEM_AUTOAREA);
        m_TitlesBefore = h->undoHistory().commandTitles().size();
    }

    // A square zone of the side (100 m² by default) with its ID, carrying
    // the record of an automatic area, listed on the first story.
    API_Guid AddArea(const char16_t* id, const char16_t* room = u"室", double side = 10.0)
    {
        // The corners run counterclockwise from the origin, so the default side of 10 gives a 100
        // m² square.
        const API_Guid zone = project().addZone(0, {{0, 0}, {side, 0}, {side, side}, {0, side}}, room);
        project().element(zone)->infoString = id;
        API_Elem_Head head = project().element(zone)->elem.header;
        CAutoAreaParam area(&head);
        area.m_ItemType1 = CItemType1Table::ITEMTYPE_CIRCLE;
        area.m_ItemType2 = CItemType2Table::ITEMTYPE_DECIMAL;
        // A non-zero result from writing the record onto the zone's element fails the test, but
        // the area is still listed.
        EXPECT_EQ(area.Save(&doc(), CAutoCutType()), 0);
        ACAPI_Element_AttachObserver(zone);
        areas().Add(area);
        return zone;
    }

    // A placed figure of the zone's area, counted with +.
    AreaFigure* AddFigure(const API_Guid& zone, long long area, int itemNo)
    {
        // Pre-incrementing the document's counter gives each figure a new code.
        auto figure = std::make_unique<AreaFigure>(&doc(), ++doc().m_Area1Code, itemNo, area);
        figure->m_FloorIndex = 0;
        figure->m_Layer = doc().GetLayer();
        figure->m_ElementGuid = APIGuid2GSGuid(project().addObject(0, 0, {1.0, 1.0}, doc().GetLayer()));
        figure->m_AutoArea.m_Guid = APIGuid2GSGuid(zone);
        figure->m_AutoArea.m_Operator = COperatorTable::OPERATOR_PLUS;
        CArea1ObjectArray& list = story().m_Area1ObjectArray;
        // The current list size as sort index puts the figure after those already listed. For
        // example, the third figure gets 2.
        figure->m_SortIndex = static_cast<int>(list.size());
        // AddArea1 takes the unique_ptr and returns the figure it keeps. That pointer is also
        // appended to the story's list, which the palette reads.
        auto* placed = static_cast<AreaFigure*>(doc().AddArea1(std::move(figure)));
        list.push_back(placed);
        return placed;
    }

    // A calculation element that takes the zone on the first story.
    CArea2Object& AddElementTaking(const API_Guid& zone)
    {
        doc().m_Area2ObjectArray.push_back(CArea2Object::MakeNew(&doc(), CAreaNameArray(), -1));
        CArea2Object& element = doc().m_Area2ObjectArray.back();
        element.m_FloorArray.SearchFloor(0)->m_AutoAreaArray.push_back(APIGuid2GSGuid(zone));
        return element;
    }

    std::string Cell(short row, short column) { return driver().cell(Item::ITEM_LIST, row, column); }
    short Rows() { return driver().rowCount(Item::ITEM_LIST); }
    CAutoAreaParam* RowArea(short row)
    {
        // Each row's user data holds the address of the area it shows, so tests compare it with
        // elements of areas().
        return reinterpret_cast<CAutoAreaParam*>(DGListGetItemUserData(palId(), Item::ITEM_LIST, row));
    }
    std::vector<std::string> Names()
    {
        std::vector<std::string> names;
        for (short row = 1; row <= Rows(); ++row)
            names.push_back(Cell(row, CQuadratureFunc3::COLUMN_NAME));
        return names;
    }
    std::vector<std::string> Titles()
    {
        std::vector<std::string> titles;
        const auto& all = h->undoHistory().commandTitles();
        // Starts at the count taken in Open(). With 3 titles before and 4 now, only the newest is
        // returned.
        for (std::size_t k = m_TitlesBefore; k < all.size(); ++k)
            titles.push_back(all[k].ToCStr(CC_UTF8).Get());
        return titles;
    }
    bool HasRecord(const API_Guid& zone)
    {
        API_Elem_Head head = project().element(zone)->elem.header;
        // Reads the header again so the check sees the element's current record rather than the
        // entry in areas().
        return CAutoAreaParam(&head).IsHaveData(&doc());
    }

    std::size_t m_TitlesBefore = 0;
};

} // namespace autoareapalette
