#pragma once
// The add-on loaded with its main palette open and the figure list palette
// opened by its button; figures of a fixed area and formula are placed on
// the first story.

#include "addon/palettes/QuadratureFunc1.hpp"
#include "host/emulator/DialogDriver.hpp"
#include "platform/dialogs/DGDlgCore.hpp"
#include "host/emulator/project/UndoHistory.hpp"
#include "tests/addon/shell/ShellFixture.hpp"

#include <string>

namespace figurelist {

class ListFigure : public CArea1Object {
public:
    ListFigure(CQuadratureParam* p, int code, CItemType1Table::ITEMTYPE mark, CItemType2Table::ITEMTYPE numbering,
               int itemNo, long long area) :
        CArea1Object(p, TYPE_TRIANGLE, code, mark, numbering, itemNo), m_Area(area) {}
    GS::UniString GetEquation(CQuadratureParam*, bool, double) override
    {
        ++m_Equations;
        return m_Equation;
    }
    long long GetOrgArea(CQuadratureParam*) override { return m_Area; }
    // Counts the re-placements; fails with the error set.
    int ChangeParam(CQuadratureParam*, bool) override
    {
        ++m_Replaced;
        return m_ReplaceError;
    }

    long long m_Area;
    int m_Replaced = 0;
    // How often its formula was asked for (each time its row is drawn).
    int m_Equations = 0;
    int m_ReplaceError = 0;
    GS::UniString m_Equation{u"1.000×1.000"};
};

class FigureListTest : public shelltest::ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        LoadAddOn();
        ChooseMenu();
        // Gaps in the numbering stay unless a test asks otherwise.
        doc().m_EnvParam.m_bItemNoFromFirst = false;
    }

    CQuadratureParam& doc() { return QuadraturePalette.m_Param; }
    CQuadratureFunc1* pal() { return static_cast<CQuadratureFunc1*>(QuadraturePalette.m_pFunc1.get()); }
    short listId() { return pal() != nullptr ? pal()->m_PaletteID : 0; }
    host::DialogDriver driver() { return h->dialogs().driver(listId()); }

    void Open()
    {
        h->user().click(dialId(), CQuadraturePalette::ITEM_AREALIST);
        m_TitlesBefore = h->undoHistory().commandTitles().size();
    }

    // A figure on the first story, placed on the given layer (the current
    // pattern's when 0), at the end of the story's sort order.
    ListFigure* Place(long long area, int itemNo = -1,
                      CItemType1Table::ITEMTYPE mark = CItemType1Table::ITEMTYPE_CIRCLE,
                      CItemType2Table::ITEMTYPE numbering = CItemType2Table::ITEMTYPE_DECIMAL, short layer = 0)
    {
        if (layer == 0)
            layer = doc().GetLayer();
        auto figure = std::make_unique<ListFigure>(&doc(), ++doc().m_Area1Code, mark, numbering, itemNo, area);
        figure->m_FloorIndex = 0;
        figure->m_Layer = layer;
        figure->m_ElementGuid =
            APIGuid2GSGuid(project().addObject(0, 0, API_Coord{static_cast<double>(area), 1.0}, layer));
        CArea1ObjectArray& list = doc().m_FloorParamArray.Search(0)->m_Area1ObjectArray;
        figure->m_SortIndex = static_cast<int>(list.size());
        auto* placed = static_cast<ListFigure*>(doc().AddArea1(std::move(figure)));
        list.push_back(placed);
        return placed;
    }

    API_Guid ElementOf(const CArea1Object* figure) { return GSGuid2APIGuid(figure->m_ElementGuid); }

    std::string Cell(short row, short column) { return driver().cell(CQuadratureFunc1::ITEM_LIST, row, column); }
    short Rows() { return driver().rowCount(CQuadratureFunc1::ITEM_LIST); }
    CArea1Object* RowFigure(short row)
    {
        return reinterpret_cast<CArea1Object*>(DGListGetItemUserData(listId(), CQuadratureFunc1::ITEM_LIST, row));
    }
    std::string Text(short item) { return DGGetItemText(listId(), item).ToCStr(CC_UTF8).Get(); }
    std::vector<std::string> Titles()
    {
        std::vector<std::string> titles;
        const auto& all = h->undoHistory().commandTitles();
        for (std::size_t k = m_TitlesBefore; k < all.size(); ++k)
            titles.push_back(all[k].ToCStr(CC_UTF8).Get());
        return titles;
    }
    void Refill() { pal()->OnUpdate(HINT_ELEMENTS); }

    // The commands the add-on ran since the list opened.
    std::size_t m_TitlesBefore = 0;
};

} // namespace figurelist
