// Closing the main palette keeps what the user did in the palettes: the next
// save holds it and the next opening brings it back; a project the host
// switches to keeps the document it was saved with.
#include "tests/addon/shell/SampleShellFixture.hpp"

#include "addon/palettes/QuadratureFunc1.hpp"
#include "addon/palettes/QuadratureFunc2.hpp"
#include "apps/SampleProject.hpp"
#include "host/emulator/DialogDriver.hpp"
#include "host/emulator/project/Input.hpp"
#include "host/emulator/project/ProjectFile.hpp"
#include "host/emulator/project/ProjectSide.hpp"
#include "host/emulator/project/UndoHistory.hpp"
#include "platform/dialogs/DGDlgCore.hpp"
#include "tests/addon/document/StoredBytes.hpp"
#include "tests/addon/palettes/TreePaletteFixture.hpp"

#include <algorithm>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

namespace shelltest {
namespace {

using F1 = CQuadratureFunc1;
using F2 = CQuadratureFunc2;
using Cells = std::vector<std::vector<std::string>>;

const std::u16string kRecord = u"QUADRATURE";

// The main job's project and pattern, the add-on loaded, its palette open.
class ClosingTest : public SampleShellTest {
protected:
    void SetUp() override
    {
        SampleShellTest::SetUp();
        ChooseMenu();
        ASSERT_TRUE(QuadraturePalette.IsToolPaletteOpened());
    }

    // Rectangles i = from .. to - 1, by one press of the rectangle button.
    void DrawRectangles(host::DialogDriver& list, int from, int to)
    {
        for (int i = from; i < to; ++i) {
            h->input().click(3.0 * i, 0);
            h->input().click(3.0 * i + 1.5, 1.25);
        }
        list.click(F1::ITEM_RECT);
    }

    std::size_t FiguresOn1F() { return doc().m_FloorParamArray.Search(0)->m_Area1ObjectArray.size(); }
    std::size_t UndoSteps() { return h->undoHistory().steps().size(); }

    static Cells Rows(host::DialogDriver& d, short dial, short list)
    {
        Cells rows;
        for (short row = 1; row <= d.rowCount(list); ++row) {
            std::vector<std::string> cells;
            for (short tab = 1; tab <= DGListGetTabFieldCount(dial, list); ++tab)
                cells.push_back(d.cell(list, row, tab));
            rows.push_back(cells);
        }
        return rows;
    }

    // What the user sees: the figure list's rows, and the story's figures
    // with their operators in 事務所's detail list.
    std::pair<Cells, Cells> Lists()
    {
        host::DialogDriver list = OpenFigureList();
        const Cells figures = Rows(list, Id(QuadraturePalette.m_pFunc1), F1::ITEM_LIST);
        list.click(F1::ITEM_CLOSE);
        host::DialogDriver d = OpenTree();
        const short tree = Id(QuadraturePalette.m_pFunc2);
        d.check(F2::ITEM_RADIO_DETAIL, true);
        d.selectTreeItems(F2::ITEM_TREE, {palettetest::TreeItemOf(tree, kOfficeNode)});
        const Cells details = Rows(d, tree, F2::ITEM_DETAILLIST);
        d.click(F2::ITEM_CLOSE);
        return {figures, details};
    }

    // The document as the whole-document file holds it.
    testbytes::Bytes DocumentBytes(const char* name)
    {
        const std::filesystem::path file = h->rootFolder() / name;
        EXPECT_EQ(QuadraturePalette.Export(GS::UniString(file.string().c_str(), CC_UTF8)), NoError);
        return testbytes::ReadFile(file);
    }

};

// What the user did before closing: the figures drawn alone leave no
// record in the project; after the schedule tree has written one, the figure
// list still draws, marks and renumbers without writing.
struct WorkCase {
    const char* name;
    bool more;
};

struct CloseCase {
    const char* name;
    bool closeBox;       // else the menu, with the figure list open
    bool saveAndReopen;  // else the palette is opened again at once
};

class ClosingKeepsTheWork : public ClosingTest,
                            public testing::WithParamInterface<std::tuple<WorkCase, CloseCase>> {};

TEST_P(ClosingKeepsTheWork, WhatWasDoneInThePalettesComesBackWhole)
{
    const auto& [work, c] = GetParam();
    const std::size_t stepsBefore = UndoSteps();
    host::DialogDriver list = OpenFigureList();
    DrawRectangles(list, 0, 5);
    ASSERT_EQ(FiguresOn1F(), 5u);
    EXPECT_EQ(UndoSteps(), stepsBefore + 5);
    if (work.more) {
        list.click(F1::ITEM_CLOSE);
        PutFiguresIntoTheOffice();
        ASSERT_EQ(doc().m_Area2ObjectArray.Search(kOffice)->m_FloorArray.SearchFloor(0)->m_Area2ListArray.size(), 5u);
        list = OpenFigureList();
        DrawRectangles(list, 5, 7);
        const short listId = Id(QuadraturePalette.m_pFunc1);
        list.selectRows(F1::ITEM_LIST, {2});
        Choose(list, listId, F1::ITEM_ITEMTYPE1, CItemType1Table::ITEMTYPE_SQUARE);
        list.selectRows(F1::ITEM_LIST, {});
        h->user().answerAlert(1);
        list.click(F1::ITEM_RENUMBER);
        ASSERT_EQ(h->dialogs().alerts().size(), 1u) << "the renumbering's question alone";
    }
    list.click(F1::ITEM_CLOSE);
    const std::size_t figures = work.more ? 7 : 5;
    ASSERT_EQ(FiguresOn1F(), figures);

    // Looking at the lists opens the schedule tree, which writes the
    // record: it is put back, so that only the closing can write it.
    const auto records = project().moduleRecords();
    const auto lists = Lists();
    const testbytes::Bytes document = DocumentBytes("before.dat");
    project().moduleRecords() = records;
    ASSERT_EQ(lists.first.size(), figures);
    ASSERT_EQ(lists.second.size(), figures);
    const std::size_t alerts = h->dialogs().alerts().size();

    const std::size_t steps = UndoSteps();
    if (c.closeBox) {
        h->user().click(dialId(), DG_CLOSEBOX);
    } else {
        OpenFigureList();
        ChooseMenu();
    }
    ASSERT_FALSE(QuadraturePalette.IsToolPaletteOpened());
    EXPECT_EQ(UndoSteps(), steps) << "closing is no step of its own";
    if (c.saveAndReopen) {
        const std::filesystem::path file = h->rootFolder() / "p.qhproj";
        ASSERT_EQ(h->saveProject(file), NoError);
        ASSERT_EQ(h->openProjectFile(file), NoError);
    }
    ChooseMenu();
    ASSERT_TRUE(QuadraturePalette.IsToolPaletteOpened());

    EXPECT_EQ(FiguresOn1F(), figures);
    EXPECT_EQ(DocumentFigures(), PlacedObjects());
    EXPECT_TRUE(DocumentBytes("after.dat") == document);
    const auto after = Lists();
    EXPECT_EQ(after.first, lists.first);
    EXPECT_EQ(after.second, lists.second);
    EXPECT_EQ(h->dialogs().alerts().size(), alerts);
    EXPECT_EQ(h->dialogs().problems(), std::vector<std::string>());
}

INSTANTIATE_TEST_SUITE_P(
    Palette, ClosingKeepsTheWork,
    testing::Combine(testing::Values(WorkCase{"Drawn", false}, WorkCase{"InTheTreeThenMarkedAndRenumbered", true}),
                     testing::Values(CloseCase{"MenuThenSaveAndReopen", false, true},
                                     CloseCase{"CloseBoxThenSaveAndReopen", true, true},
                                     CloseCase{"MenuThenOpenAgain", false, false},
                                     CloseCase{"CloseBoxThenOpenAgain", true, false})),
    [](const testing::TestParamInfo<std::tuple<WorkCase, CloseCase>>& info) {
        return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
    });

// How the host goes over to another project while the palette is open.
struct SwitchCase {
    const char* name;
    std::function<void(host::Host&, const std::filesystem::path&)> go;
    bool opensTheFile;
};

class SwitchingProjects : public ClosingTest, public testing::WithParamInterface<SwitchCase> {};

TEST_P(SwitchingProjects, TheNextProjectKeepsItsOwnDocument)
{
    const SwitchCase& c = GetParam();
    host::DialogDriver list = OpenFigureList();
    DrawRectangles(list, 0, 2);
    const std::filesystem::path file = h->rootFolder() / "saved.qhproj";
    ASSERT_EQ(h->saveProject(file), NoError);
    const std::vector<char> saved = project().moduleRecords().at(kRecord).bytes;
    DrawRectangles(list, 2, 5);
    ASSERT_EQ(FiguresOn1F(), 5u);

    c.go(*h, file);
    EXPECT_FALSE(QuadraturePalette.IsToolPaletteOpened());
    const auto& records = project().moduleRecords();
    if (!c.opensTheFile) {
        EXPECT_EQ(records.count(kRecord), 0u);
        return;
    }
    ASSERT_EQ(records.count(kRecord), 1u);
    EXPECT_TRUE(records.at(kRecord).bytes == saved);
    ChooseMenu();
    EXPECT_EQ(FiguresOn1F(), 2u);
    EXPECT_EQ(DocumentFigures(), PlacedObjects());
}

INSTANTIATE_TEST_SUITE_P(
    Palette, SwitchingProjects,
    testing::Values(
        SwitchCase{"OpenProject",
                   [](host::Host& h, const std::filesystem::path& f) { ASSERT_EQ(h.openProjectFile(f), NoError); },
                   true},
        SwitchCase{"NewProject", [](host::Host& h, const std::filesystem::path&) { h.user().newProject(); }, false},
        // A host that tells of the opening only once it holds the project.
        SwitchCase{"OpenToldAfterTheSwitchAlone",
                   [](host::Host& h, const std::filesystem::path& f) {
                       auto opened = std::make_unique<host::Project>();
                       ASSERT_EQ(host::ProjectFile::open(*opened, f, nullptr), NoError);
                       h.side().replaceProject(std::move(opened));
                       h.notifications().projectEvent(APINotify_Open);
                   },
                   true}),
    [](const testing::TestParamInfo<SwitchCase>& info) { return info.param.name; });

} // namespace
} // namespace shelltest
