#pragma once
// The main job's project and calculation pattern with the add-on loaded,
// the figure list reached from the main palette, and the main job's project
// with four figures drawn, saved with its document record.

#include "addon/palettes/QuadratureFunc1.hpp"
#include "addon/palettes/QuadratureFunc2.hpp"
#include "platform/dialogs/DGDlgCore.hpp"
#include "tests/addon/palettes/TreePaletteFixture.hpp"
#include "apps/SampleProject.hpp"
#include "host/emulator/DialogDriver.hpp"
#include "host/emulator/project/Input.hpp"
#include "tests/addon/shell/ShellFixture.hpp"

#include <filesystem>
#include <functional>
#include <utility>
#include <vector>

namespace shelltest {

// 事務所 of the sample pattern: its tree node's code, and its element's.
constexpr int kOfficeNode = -3;
constexpr int kOffice = 3;

class SampleShellTest : public ShellTest {
protected:
    void SetUp() override
    {
        h = std::make_unique<host::Host>(hosttest::TestRoot());
        sample::BuildSampleProject(project());
        sample::WriteSamplePattern(CQuadratureParam::GetExecFolder());
        // The palette object outlives a test, and the settings of its last
        // document with it; a freshly loaded add-on has none.
        QuadraturePalette.m_Param = CQuadratureParam();
        LoadAddOn();
    }

    CQuadratureParam& doc() { return QuadraturePalette.m_Param; }
    static short Id(const std::unique_ptr<CQuadratureSubPalette>& p) { return p ? p->m_PaletteID : 0; }
    host::DialogDriver Driver(short dial) { return h->dialogs().driver(dial); }

    host::DialogDriver OpenFigureList()
    {
        h->user().click(dialId(), CQuadraturePalette::ITEM_AREALIST);
        return Driver(Id(QuadraturePalette.m_pFunc1));
    }

    host::DialogDriver OpenTree()
    {
        h->user().click(dialId(), CQuadraturePalette::ITEM_AREATREE);
        return Driver(Id(QuadraturePalette.m_pFunc2));
    }

    static void Choose(host::DialogDriver& d, short dial, short popUp, long long value)
    {
        d.selectPopUp(popUp, CDGDlgCore::PopUpSearchIndex(dial, popUp, value));
    }

    // 事務所 becomes a figure sum on 1F and takes every figure of the story
    // through the detail list, as the user does in the schedule tree.
    void PutFiguresIntoTheOffice() { PutFiguresInto(kOfficeNode); }

    // The element of the tree node becomes a figure sum on the current story
    // (in the schedule tree, opened unless it is open already) and takes the
    // figures of the detail list's rows that `takes` picks (by default every
    // one) with the operator `op` gives, asked once rows are picked.
    void PutFiguresInto(
        int node, const std::function<bool(short)>& takes = [](short) { return true; },
        const std::function<COperatorTable::OPERATOR()>& op = [] { return COperatorTable::OPERATOR_PLUS; })
    {
        using F2 = CQuadratureFunc2;
        const bool open = QuadraturePalette.m_pFunc2 && QuadraturePalette.m_pFunc2->IsToolPaletteOpened();
        host::DialogDriver d = open ? Driver(Id(QuadraturePalette.m_pFunc2)) : OpenTree();
        const short tree = Id(QuadraturePalette.m_pFunc2);
        d.check(F2::ITEM_RADIO_AREA, true);
        for (short row = 1; row <= d.rowCount(F2::ITEM_AREALIST); ++row) {
            auto* item = reinterpret_cast<CAreaTree*>(DGListGetItemUserData(tree, F2::ITEM_AREALIST, row));
            if (item != nullptr && item->m_AreaCode == node) {
                d.selectRows(F2::ITEM_AREALIST, {row});
                Choose(d, tree, F2::ITEM_AREA_AREATYPE, CArea2ObjectFloor::MODE_LIST);
                break;
            }
        }
        d.check(F2::ITEM_RADIO_DETAIL, true);
        // The area type's change builds the tree anew.
        d.selectTreeItems(F2::ITEM_TREE, {palettetest::TreeItemOf(tree, node)});
        std::vector<short> rows;
        for (short row = 1; row <= d.rowCount(F2::ITEM_DETAILLIST); ++row)
            if (takes(row))
                rows.push_back(row);
        CArea2Object* element = doc().m_Area2ObjectArray.Search(-node);
        const bool summed = element != nullptr && element->m_FloorArray.SearchFloor(CGSUtil::GetActStory())->m_Mode ==
                                                      CArea2ObjectFloor::MODE_LIST;
        if (!rows.empty() && summed) {
            d.selectRows(F2::ITEM_DETAILLIST, rows);
            Choose(d, tree, F2::ITEM_DETAIL_OPERATOR, op());
        }
        d.click(F2::ITEM_CLOSE);
    }

    // Clicks the points, then the kind's button: one figure per set of
    // points until the clicks run out.
    void Draw(host::DialogDriver& list, short button, const std::vector<std::pair<double, double>>& points)
    {
        for (const auto& [x, y] : points)
            h->input().click(x, y);
        list.click(button);
    }

    // Through the figure list: on 1F a rectangle (12,6)-(15,9) and a
    // triangle (4,7) (8,7) (4,10), on 2F a circle centred (9,5) through
    // (10,5), on 3F a rectangle (3,7)-(5,8), codes 1 to 4 in that order;
    // the palette closed from the menu and the project saved.
    std::filesystem::path SavedFourFigures()
    {
        ChooseMenu();
        host::DialogDriver list = OpenFigureList();
        Draw(list, CQuadratureFunc1::ITEM_RECT, {{12, 6}, {15, 9}});
        Draw(list, CQuadratureFunc1::ITEM_TRIANGLE, {{4, 7}, {8, 7}, {4, 10}});
        EXPECT_TRUE(h->user().changeStory(1));
        Draw(list, CQuadratureFunc1::ITEM_CIRCLE, {{9, 5}, {10, 5}});
        EXPECT_TRUE(h->user().changeStory(2));
        Draw(list, CQuadratureFunc1::ITEM_RECT, {{3, 7}, {5, 8}});
        EXPECT_TRUE(h->user().changeStory(0));
        list.click(CQuadratureFunc1::ITEM_CLOSE);
        ChooseMenu();
        const std::filesystem::path file = h->rootFolder() / "four.qhproj";
        EXPECT_EQ(h->saveProject(file), NoError);
        return file;
    }
};

} // namespace shelltest
