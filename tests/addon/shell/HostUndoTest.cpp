// The host's undo of the add-on's loading command: opening the palette
// writes a code of its own into a copy made in the host, inside that one
// undoable command, and the host can take the write back. The document
// goes on listing every placed figure once, under the code it showed.
#include "tests/addon/shell/StoredRecordFixture.hpp"

#include "addon/palettes/QuadratureFunc3.hpp"
#include "addon/shell/ElementChange.hpp"
#include "host/emulator/project/UndoHistory.hpp"
#include "library/core/QelAssert.hpp"

#include "tests/Sanitized.hpp"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace shelltest {
namespace {

struct UndoCase {
    const char* name;
    Damage damage;
    Close way;
    // The palette opened again before the host's undo, else after it.
    bool openAtUndo;
};
void PrintTo(const UndoCase& c, std::ostream* out) { *out << c.name; }

class HostUndoTest : public StoredRecordTest {
protected:
    // The code the element's own record holds.
    int StoredCode(const API_Guid& guid)
    {
        API_Elem_Head head{};
        head.guid = guid;
        if (ACAPI_Element_GetHeader(&head) != NoError)
            return 0;
        CArea1ObjectCore probe(&doc());
        return probe.Load(&doc(), &head) == NoError ? probe.m_Code : 0;
    }

    API_Guid PlacedWithCode(int code)
    {
        for (const API_Guid& guid : project().elements(API_ObjectID))
            if (StoredCode(guid) == code)
                return guid;
        return APINULLGuid;
    }

    static std::string Key(const API_Guid& guid) { return APIGuidToString(guid).ToCStr(CC_UTF8).Get(); }

    // Each placed figure once, under the code shown before.
    void ExpectShown(const std::map<std::string, int>& shown)
    {
        EXPECT_EQ(DocumentFigures(), PlacedObjects());
        EXPECT_EQ(SharedCodes(), std::vector<int>());
        EXPECT_EQ(Codes(), shown);
    }

    // Each story's sort order as the lists show it: 0 to n-1, no gap.
    std::vector<std::string> SortOrderGaps()
    {
        std::vector<std::string> gaps;
        for (const CFloorParam& floor : doc().m_FloorParamArray) {
            std::vector<int> order;
            for (const CArea1Object* figure : floor.m_Area1ObjectArray)
                order.push_back(figure->m_SortIndex);
            std::sort(order.begin(), order.end());
            for (std::size_t k = 0; k < order.size(); ++k)
                if (order[k] != static_cast<int>(k)) {
                    gaps.push_back("story " + std::to_string(floor.m_FloorIndex));
                    break;
                }
        }
        return gaps;
    }

    // The elements' places whose figure no story lists.
    std::vector<int> ElementsListingGoneFigures()
    {
        std::set<const CArea1Object*> listed;
        for (const CFloorParam& floor : doc().m_FloorParamArray)
            listed.insert(floor.m_Area1ObjectArray.begin(), floor.m_Area1ObjectArray.end());
        std::vector<int> elements;
        for (const CArea2Object& element : doc().m_Area2ObjectArray)
            for (const CArea2ObjectFloor& record : element.m_FloorArray)
                for (const CArea2List& entry : record.m_Area2ListArray)
                    if (!listed.contains(entry.m_pArea1) &&
                        std::find(elements.begin(), elements.end(), element.m_Code) == elements.end())
                        elements.push_back(element.m_Code);
        return elements;
    }

    // The first and the last row of a list selected alone, then every row,
    // then none; each row of a list of figures must hold one.
    void SelectEachRow(host::DialogDriver& d, short list, bool ofFigures)
    {
        const short rows = d.rowCount(list);
        std::vector<short> all;
        for (short row = 1; row <= rows; ++row) {
            if (ofFigures) {
                EXPECT_NE(DGListGetItemUserData(d.dialogId(), list, row), 0) << "row " << row << " holds no figure";
            }
            all.push_back(row);
        }
        if (all.empty())
            return;
        d.selectRows(list, {all.front()});
        d.selectRows(list, {all.back()});
        d.selectRows(list, all);
        d.selectRows(list, {});
    }

    // The sub-palette open: 1 the figure list, 2 the schedule tree, 4 the
    // automatic areas; 0 none.
    int OpenSub() const
    {
        if (QuadraturePalette.m_pFunc1 && QuadraturePalette.m_pFunc1->IsToolPaletteOpened())
            return 1;
        if (QuadraturePalette.m_pFunc2 && QuadraturePalette.m_pFunc2->IsToolPaletteOpened())
            return 2;
        if (QuadraturePalette.m_pFunc3 && QuadraturePalette.m_pFunc3->IsToolPaletteOpened())
            return 4;
        return 0;
    }

    void CloseSub()
    {
        if (const int sub = OpenSub())
            Driver(SubId(sub)).click(1);
    }

    static short SubId(int sub)
    {
        return sub == 1 ? Id(QuadraturePalette.m_pFunc1) : sub == 2 ? Id(QuadraturePalette.m_pFunc2)
                                                                    : Id(QuadraturePalette.m_pFunc3);
    }

    // The user selects rows in every list of the open sub-palette where it
    // stands: the figure list; the schedule tree's area, detail (事務所
    // chosen in the tree, or the pattern's first node where the current
    // pattern is another) and automatic-area lists; the automatic-area
    // palette's list.
    void SelectInOpenSub(int sub)
    {
        using F2 = CQuadratureFunc2;
        host::DialogDriver d = Driver(SubId(sub));
        if (sub == 1) {
            SelectEachRow(d, CQuadratureFunc1::ITEM_LIST, true);
        } else if (sub == 2) {
            const short tree = SubId(2);
            std::int32_t office = palettetest::TreeItemOf(tree, kOfficeNode);
            if (office == 0)
                office = DGTreeViewGetItem(tree, F2::ITEM_TREE, DG_TVI_ROOT, DG_TVG_FIRSTCHILD);
            if (office != 0)
                d.selectTreeItems(F2::ITEM_TREE, {office});
            for (const auto& [radio, list, figures] : {std::tuple{F2::ITEM_RADIO_AREA, F2::ITEM_AREALIST, false},
                                                       std::tuple{F2::ITEM_RADIO_DETAIL, F2::ITEM_DETAILLIST, true},
                                                       std::tuple{F2::ITEM_RADIO_AUTOAREA, F2::ITEM_AUTOAREALIST, false}}) {
                d.check(radio, true);
                SelectEachRow(d, list, figures);
            }
        } else {
            SelectEachRow(d, CQuadratureFunc3::ITEM_LIST, false);
        }
    }

    // The same in every sub-palette, each opened for it and closed again.
    void SelectInEveryList()
    {
        const struct {
            int sub;
            short button;
        } subs[] = {{1, CQuadraturePalette::ITEM_AREALIST},
                    {2, CQuadraturePalette::ITEM_AREATREE},
                    {4, CQuadraturePalette::ITEM_AUTOAREA}};
        for (const auto& [sub, button] : subs) {
            h->user().click(dialId(), button);
            ASSERT_EQ(OpenSub(), sub);
            SelectInOpenSub(sub);
            CloseSub();
        }
    }

    // The sample project opened; the 1F triangle copied in the host with
    // the palette open, which gives the copy no figure record; the palette
    // closed and opened again, which takes the copy in as 5.
    void CopyTakenIn(API_Guid& copy)
    {
        ASSERT_EQ(h->openProjectFile(SavedFourFigures()), NoError);
        Open(false);
        const std::vector<API_Guid> copies = h->user().copyElements({PlacedWithCode(2)});
        ASSERT_EQ(copies.size(), 1u);
        copy = copies[0];
        EXPECT_EQ(StoredCode(copy), 0);
        ChooseMenu();
        Open(false);
        ASSERT_EQ(Codes().size(), 5u);
        EXPECT_EQ(Codes().at(Key(copy)), 5);
    }

    // The figures 事務所's detail list sums on 1F.
    std::size_t OfficeEntriesOn1F()
    {
        CArea2Object* office = doc().m_Area2ObjectArray.Search(kOffice);
        CArea2ObjectFloor* floor = office != nullptr ? office->m_FloorArray.SearchFloor(0) : nullptr;
        return floor != nullptr ? floor->m_Area2ListArray.size() : 0;
    }
};

class LoadingUndoneByTheHost : public HostUndoTest, public testing::WithParamInterface<UndoCase> {};

// The 1F triangle copied in the host, the palette opened (the copy shown as
// 5) and closed one way, the loading undone by the host with the palette
// open again or closed, then redone and undone: the copy stays 5, is
// listed once and counted once in 事務所 (the detail list's selection
// stopped on an assertion where two figures shared a code), and an
// unreadable record stays until the user puts the figures into 事務所.
TEST_P(LoadingUndoneByTheHost, KeepsEveryFigureOnceUnderItsCode)
{
    const qel::ScopedThrowingAsserts asserts;
    const UndoCase& c = GetParam();
    const bool unreadable = c.damage != Damage::None;
    ASSERT_EQ(h->openProjectFile(SavedFourFigures()), NoError);
    DamageRecord(c.damage);
    const host::StoredModule stored = Record();
    const auto recordStays = [&] {
        return !unreadable || (Record().version == stored.version && Record().bytes == stored.bytes);
    };
    const API_Guid triangle = PlacedWithCode(2);
    const std::vector<API_Guid> copies = h->user().copyElements({triangle});
    ASSERT_EQ(copies.size(), 1u);

    Open(unreadable);
    ASSERT_TRUE(IsOpen());
    const std::map<std::string, int> shown = Codes();
    ASSERT_EQ(shown.size(), 5u);
    EXPECT_EQ(shown.at(Key(copies[0])), 5);
    CloseBy(c.way);
    if (c.openAtUndo)
        Open(unreadable);
    ASSERT_FALSE(h->undoHistory().steps().empty());
    EXPECT_EQ(h->undoHistory().steps().back().title, GS::UniString(u"求積読込"));
    ASSERT_TRUE(h->user().undo());
    if (!c.openAtUndo) {
        EXPECT_EQ(StoredCode(copies[0]), 2) << "the undo took back the copy's code";
        Open(unreadable);
    }
    ASSERT_TRUE(IsOpen());
    ExpectShown(shown);
    // Redone where the opening after the undo left it a step to redo, and
    // undone once more.
    EXPECT_EQ(h->user().redo(), c.openAtUndo);
    ExpectShown(shown);
    ASSERT_TRUE(h->user().undo());
    ExpectShown(shown);
    // The figures put into 事務所 there, where the record can take the change.
    if (!unreadable) {
        PutFiguresIntoTheOffice();
        EXPECT_EQ(OfficeEntriesOn1F(), 3u);
    }
    ChooseMenu();
    EXPECT_TRUE(recordStays()) << "replaced with no change of the user's";
    EXPECT_EQ(StoredCode(copies[0]), 5);

    Open(unreadable);
    ASSERT_TRUE(IsOpen());
    ExpectShown(shown);
    if (unreadable)
        PutFiguresIntoTheOffice();
    EXPECT_EQ(OfficeEntriesOn1F(), 3u);
    ChooseMenu();
    EXPECT_FALSE(unreadable && recordStays()) << "the change was not stored";
    Open(false);
    ASSERT_TRUE(IsOpen());
    ExpectShown(shown);
    EXPECT_EQ(OfficeEntriesOn1F(), 3u);
    ChooseMenu();
    EXPECT_EQ(h->dialogs().problems(), std::vector<std::string>());
}

INSTANTIATE_TEST_SUITE_P(
    Palette, LoadingUndoneByTheHost,
    testing::Values(UndoCase{"UnreadableClosedByTheCloseBox", Damage::Truncated, Close::CloseBox, false},
                    UndoCase{"UnreadableClosedByTheHostsMessage", Damage::Truncated, Close::HostMessage, false},
                    UndoCase{"UnreadableClosedFromTheMenu", Damage::Truncated, Close::Menu, false},
                    UndoCase{"UnreadableOpenAgainAtTheUndo", Damage::Truncated, Close::CloseBox, true},
                    UndoCase{"ReadableClosedByTheCloseBox", Damage::None, Close::CloseBox, false},
                    UndoCase{"ReadableClosedFromTheMenu", Damage::None, Close::Menu, false},
                    UndoCase{"ReadableOpenAgainAtTheUndo", Damage::None, Close::CloseBox, true},
                    UndoCase{"ReadableOpenAgainFromTheMenuAtTheUndo", Damage::None, Close::Menu, true}),
    [](const testing::TestParamInfo<UndoCase>& info) { return info.param.name; });

// With the palette closed the 1F rectangle is deleted in the host; the
// opening closes the gap it left in 1F's sort order (the triangle goes
// from 1 to 0) inside the loading command, and the host undoes that write
// with the palette open or closed. The triangle keeps its place: the
// detail list's one row held no figure, and selecting it stopped on an
// assertion.
class SortOrderUndoneByTheHost : public HostUndoTest, public testing::WithParamInterface<bool> {};

TEST_P(SortOrderUndoneByTheHost, LeavesEveryRowItsFigure)
{
    const qel::ScopedThrowingAsserts asserts;
    const bool openAtUndo = GetParam();
    ASSERT_EQ(h->openProjectFile(SavedFourFigures()), NoError);
    const API_Guid triangle = PlacedWithCode(2);
    h->user().deleteElements({PlacedWithCode(1)});
    Open(false);
    ASSERT_TRUE(IsOpen());
    const std::map<std::string, int> shown = Codes();
    ASSERT_EQ(shown.size(), 3u);
    const CArea1Object* figure = doc().m_FloorParamArray.Search(0)->m_Area1ObjectArray.Search(2);
    ASSERT_NE(figure, nullptr);
    EXPECT_EQ(figure->m_SortIndex, 0);
    if (!openAtUndo)
        ChooseMenu();
    ASSERT_EQ(h->undoHistory().steps().back().title, GS::UniString(u"求積読込"));
    ASSERT_TRUE(h->user().undo());
    if (!openAtUndo)
        Open(false);
    ASSERT_TRUE(IsOpen());
    ExpectShown(shown);
    EXPECT_EQ(SortOrderGaps(), std::vector<std::string>());
    SelectInEveryList();
    // The element's record holds the place shown again.
    API_Elem_Head head{};
    head.guid = triangle;
    ASSERT_EQ(ACAPI_Element_GetHeader(&head), NoError);
    CArea1ObjectCore probe(&doc());
    ASSERT_EQ(probe.Load(&doc(), &head), NoError);
    EXPECT_EQ(probe.m_SortIndex, 0);
    ChooseMenu();
    Open(false);
    ExpectShown(shown);
    EXPECT_EQ(SortOrderGaps(), std::vector<std::string>());
    SelectInEveryList();
    ChooseMenu();
    EXPECT_EQ(h->dialogs().problems(), std::vector<std::string>());
}

INSTANTIATE_TEST_SUITE_P(Palette, SortOrderUndoneByTheHost, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "OpenAtTheUndo" : "ClosedAtTheUndo";
                         });

// A copy made in the host with the palette open has no figure record; the
// next opening takes it in as 5 and writes that, and the host's undo with
// the palette open takes the write back. The copy stays 5, also in the
// project file saved then and opened again (it came back as 6).
TEST_F(HostUndoTest, ACopysCodeTheHostTookBackStaysAfterSaving)
{
    const qel::ScopedThrowingAsserts asserts;
    API_Guid copy{};
    ASSERT_NO_FATAL_FAILURE(CopyTakenIn(copy));
    const std::map<std::string, int> shown = Codes();
    ASSERT_TRUE(h->user().undo());
    ExpectShown(shown);
    EXPECT_EQ(StoredCode(copy), 5);
    const std::filesystem::path file = h->rootFolder() / "copy.qhproj";
    ASSERT_EQ(h->saveProject(file), NoError);
    ChooseMenu();
    ASSERT_EQ(h->openProjectFile(file), NoError);
    Open(false);
    ExpectShown(shown);
    SelectInEveryList();
    // Its deletion is heard: the undo gave back its record and observer.
    h->user().deleteElements({copy});
    EXPECT_EQ(DocumentFigures(), PlacedObjects());
    ChooseMenu();
    EXPECT_EQ(h->dialogs().problems(), std::vector<std::string>());
}

// A copy made with the palette open loses its record and observer; the next
// opening takes it in and observes it, so that its deletion and the host's
// undo of that reach the lists (the figure stayed listed without its
// element).
TEST_F(HostUndoTest, ACopyTakenInByAnOpeningIsHeard)
{
    const qel::ScopedThrowingAsserts asserts;
    API_Guid copy{};
    ASSERT_NO_FATAL_FAILURE(CopyTakenIn(copy));
    const std::map<std::string, int> shown = Codes();
    h->user().deleteElements({copy});
    EXPECT_EQ(DocumentFigures(), PlacedObjects());
    SelectInEveryList();
    ASSERT_TRUE(h->user().undo());
    ExpectShown(shown);
    EXPECT_EQ(SortOrderGaps(), std::vector<std::string>());
    SelectInEveryList();
    ChooseMenu();
}

// The schedule tree's own undo lays back the tree, not the figure lists:
// figures the host's undo brought back, or drawn, since its snapshot stay
// listed with the places they hold in the elements (they dropped out of
// every list while their element stayed placed, and a row of the figure
// list held no figure).
class TreeUndoTest : public HostUndoTest {
protected:
    using F2 = CQuadratureFunc2;

    // The tree item of the node deleted in the schedule tree, answered yes.
    void DeleteTreeItem(host::DialogDriver& tree, int node)
    {
        tree.selectTreeItems(F2::ITEM_TREE, {palettetest::TreeItemOf(Id(QuadraturePalette.m_pFunc2), node)});
        h->dialogs().answerAlert(1);
        tree.click(F2::ITEM_DELETE);
        ASSERT_EQ(doc().m_AreaTree2.Search(node), nullptr);
    }

    void ExpectEveryFigureListed()
    {
        EXPECT_EQ(DocumentFigures(), PlacedObjects());
        EXPECT_EQ(SortOrderGaps(), std::vector<std::string>());
        EXPECT_EQ(SharedCodes(), std::vector<int>());
        EXPECT_EQ(ElementsListingGoneFigures(), std::vector<int>());
    }
};

// The 1F rectangle deleted in the figure list, 倉庫 in the tree, the host's
// undo (the figure list's deletion), then the tree's undo.
TEST_F(TreeUndoTest, KeepsAFigureTheHostsUndoBroughtBack)
{
    const qel::ScopedThrowingAsserts asserts;
    ASSERT_EQ(h->openProjectFile(SavedFourFigures()), NoError);
    Open(false);
    PutFiguresIntoTheOffice();
    ASSERT_EQ(OfficeEntriesOn1F(), 2u);
    const std::map<std::string, int> shown = Codes();
    host::DialogDriver list = OpenFigureList();
    list.selectRows(CQuadratureFunc1::ITEM_LIST, {1});
    list.click(CQuadratureFunc1::ITEM_DELETE);
    ASSERT_EQ(Codes().size(), 3u);
    EXPECT_EQ(OfficeEntriesOn1F(), 1u);
    list.click(CQuadratureFunc1::ITEM_CLOSE);
    host::DialogDriver tree = OpenTree();
    ASSERT_NO_FATAL_FAILURE(DeleteTreeItem(tree, -4));
    ASSERT_TRUE(h->user().undo());
    ASSERT_EQ(Codes(), shown);
    const std::size_t places = OfficeEntriesOn1F();

    ASSERT_TRUE(tree.enabled(F2::ITEM_UNDO));
    tree.click(F2::ITEM_UNDO);
    EXPECT_NE(doc().m_AreaTree2.Search(-4), nullptr);
    EXPECT_FALSE(tree.enabled(F2::ITEM_UNDO));
    EXPECT_EQ(Codes(), shown);
    ExpectEveryFigureListed();
    EXPECT_EQ(OfficeEntriesOn1F(), places) << "事務所 keeps the figures it held";
    SelectInOpenSub(2);
    CloseSub();
    SelectInEveryList();
    ChooseMenu();
    Open(false);
    EXPECT_EQ(Codes(), shown);
    EXPECT_EQ(OfficeEntriesOn1F(), places);
    ChooseMenu();
    EXPECT_EQ(h->dialogs().problems(), std::vector<std::string>());
}

// 会議室 deleted in the tree, a triangle drawn on 2F, then the tree's undo.
TEST_F(TreeUndoTest, KeepsAFigureDrawnSince)
{
    const qel::ScopedThrowingAsserts asserts;
    ASSERT_EQ(h->openProjectFile(SavedFourFigures()), NoError);
    Open(false);
    host::DialogDriver tree = OpenTree();
    ASSERT_NO_FATAL_FAILURE(DeleteTreeItem(tree, -5));
    CloseSub();
    ASSERT_TRUE(h->user().changeStory(1));
    host::DialogDriver list = OpenFigureList();
    Draw(list, CQuadratureFunc1::ITEM_TRIANGLE, {{1, 1}, {5, 1}, {1, 4}});
    list.click(CQuadratureFunc1::ITEM_CLOSE);
    const std::map<std::string, int> shown = Codes();
    ASSERT_EQ(shown.size(), 5u);

    tree = OpenTree();
    tree.click(F2::ITEM_UNDO);
    EXPECT_NE(doc().m_AreaTree2.Search(-5), nullptr);
    EXPECT_EQ(Codes(), shown);
    ExpectEveryFigureListed();
    SelectInOpenSub(2);
    CloseSub();
    SelectInEveryList();
    EXPECT_EQ(h->dialogs().problems(), std::vector<std::string>());
}

// --- random sequences of user steps -------------------------------------------

// Sequences of what a user does with the sample project: opening the
// palette (starting anew over an unreadable record), closing it one of three
// ways, copying and deleting figures in the host (also before an opening,
// so that the loading closes the gaps in the sort order), drawing one,
// deleting one in the figure list, putting figures into an element, the
// schedule tree's commands and its own undo (most often right after the
// host's undo or a change of the figures), copying a pattern, leaving a
// sub-palette open, changing the story, saving, opening the saved project
// file or the first one again, and with the host's undo and redo anywhere
// in between. After every step
// the open document lists each placed figure object once under a code of
// its own, which the element's record holds, in a sort order without a
// gap; an element keeps the code once shown for it, also in the file saved
// and opened again; no calculation element lists a figure no story lists;
// an unreadable record stays until the user changes the document; and the
// user selects every row of every list (of the sub-palette left open, or
// of each opened in turn), none without its figure.
//
// QUAD_RECORD_LOG names a file that gets the stored record's bytes after
// every save and closing, one line each, to be compared with another build.
struct SequenceCase {
    const char* name;
    Damage damage;
    bool hostUndo;
};
void PrintTo(const SequenceCase& c, std::ostream* out) { *out << c.name; }

class UserStepSequences : public HostUndoTest, public testing::WithParamInterface<SequenceCase> {
protected:
    enum Step {
        OpenIt, CloseIt, Copy, Delete, Draw, Story, Save, Undo, Redo, Show, Pattern, Reopen, Areas,
        TreeEdit, TreeUndo, Erase, Assign
    };

    // What a project file gives back when it is opened again: the codes
    // shown for its elements by then, and whether the user had changed an
    // unreadable record.
    struct Saved {
        std::map<std::string, int> seen;
        bool changed = false;
    };

    // The placed objects that hold a figure record but are missing from
    // the document; a copy made with the palette open holds none until the
    // next opening takes it in.
    std::vector<std::string> Unlisted()
    {
        const std::vector<std::string> listed = DocumentFigures();
        std::vector<std::string> unlisted;
        for (const API_Guid& guid : project().elements(API_ObjectID)) {
            const std::string key = Key(guid);
            if (std::binary_search(listed.begin(), listed.end(), key))
                continue;
            API_Elem_Head head{};
            head.guid = guid;
            CArea1ObjectCore probe(&doc());
            if (ACAPI_Element_GetHeader(&head) == NoError && probe.IsFigure(&doc(), head))
                unlisted.push_back(key);
        }
        return unlisted;
    }

    // The listed figures that no longer have their element.
    std::vector<std::string> Gone()
    {
        const std::vector<std::string> placed = PlacedObjects();
        std::vector<std::string> gone;
        for (const std::string& key : DocumentFigures())
            if (!std::binary_search(placed.begin(), placed.end(), key))
                gone.push_back(key);
        return gone;
    }

    // The figures whose element's record holds another code than the one
    // shown: saved and opened again, the project would show that.
    std::map<std::string, int> CodesNotStored()
    {
        std::map<std::string, int> wrong;
        for (const CFloorParam& floor : doc().m_FloorParamArray)
            for (const CArea1Object* figure : floor.m_Area1ObjectArray)
                if (StoredCode(GSGuid2APIGuid(figure->m_ElementGuid)) != figure->m_Code)
                    wrong[Key(GSGuid2APIGuid(figure->m_ElementGuid))] = figure->m_Code;
        return wrong;
    }

    // The items of the schedule tree palette, depth first.
    static void TreeItems(short tree, std::int32_t from, std::vector<std::int32_t>& items)
    {
        for (std::int32_t tv = DGTreeViewGetItem(tree, CQuadratureFunc2::ITEM_TREE, from, DG_TVG_FIRSTCHILD); tv != 0;
             tv = DGTreeViewGetItem(tree, CQuadratureFunc2::ITEM_TREE, tv, DG_TVG_NEXT)) {
            items.push_back(tv);
            TreeItems(tree, tv, items);
        }
    }

    // One of the schedule tree's commands on an item the user picks:
    // deleting it (answered yes), inserting an element or a folder under it,
    // copying it, editing it, or dragging it onto, above or below another.
    // A command whose button is off is not clicked.
    void EditTree(const std::function<int(int)>& pick, std::string& done)
    {
        using F2 = CQuadratureFunc2;
        host::DialogDriver tree = OpenTree();
        const short id = Id(QuadraturePalette.m_pFunc2);
        std::vector<std::int32_t> items;
        TreeItems(id, DG_TVI_ROOT, items);
        if (items.empty())
            return;
        const auto any = [&] { return items[static_cast<std::size_t>(pick(static_cast<int>(items.size())))]; };
        const std::int32_t item = any();
        tree.selectTreeItems(F2::ITEM_TREE, {item});
        const int what = pick(5);
        done += "dicem"[what];
        switch (what) {
        case 0:
            if (tree.enabled(F2::ITEM_DELETE)) {
                h->dialogs().answerAlert(1);
                tree.click(F2::ITEM_DELETE);
            }
            break;
        case 1:
            if (tree.enabled(F2::ITEM_INSERT)) {
                const short kind = static_cast<short>(5 + pick(2));
                h->dialogs().onDialog(32526, [kind](host::DialogDriver& d) {
                    d.check(kind, true);
                    d.setText(8, kind == 5 ? "新要素" : "新小計");
                    d.selectPopUp(11, 2);
                    d.selectPopUp(12, 4);
                    d.selectPopUp(14, 4);
                    d.selectPopUp(15, 1);
                    d.click(DG_OK);
                });
                tree.click(F2::ITEM_INSERT);
            }
            break;
        case 2:
            if (tree.enabled(F2::ITEM_COPY))
                tree.click(F2::ITEM_COPY);
            break;
        case 3:
            if (tree.enabled(F2::ITEM_EDIT)) {
                const auto* node =
                    reinterpret_cast<const CAreaTree*>(DGTreeViewGetItemUserData(id, F2::ITEM_TREE, item));
                const short dialog = node != nullptr && node->m_AreaCode < 0 ? 32522 : 32532;
                h->dialogs().onDialog(dialog, [](host::DialogDriver& d) { d.click(DG_OK); });
                tree.click(F2::ITEM_EDIT);
                // Every item the tree shows has the parent and area items
                // the dialog needs; a script left over would also answer a
                // later edit's dialog.
                if (h->dialogs().pendingScripts(dialog) != 0)
                    ADD_FAILURE() << "the edit opened no dialog";
            }
            break;
        default: {
            DG::DragDropEventArg start;
            start.subMessage = DG::DG_DRAG_START;
            tree.dragDrop(F2::ITEM_TREE, start);
            DG::DragDropEventArg drop;
            drop.subMessage = DG::DG_DRAG_DROP;
            drop.targetRow = any();
            drop.relativePos = std::array{DG::DG_DRAG_INSERT_ON, DG::DG_DRAG_INSERT_ABOVE,
                                          DG::DG_DRAG_INSERT_UNDER}[static_cast<std::size_t>(pick(3))];
            tree.dragDrop(F2::ITEM_TREE, drop);
            break;
        }
        }
        tree.click(F2::ITEM_CLOSE);
    }

    // The schedule tree's own undo, where its button is on.
    void UndoTree()
    {
        host::DialogDriver tree = OpenTree();
        if (tree.enabled(CQuadratureFunc2::ITEM_UNDO))
            tree.click(CQuadratureFunc2::ITEM_UNDO);
        tree.click(CQuadratureFunc2::ITEM_CLOSE);
    }

    // A row of the current story's figure list deleted there.
    void EraseFigure(const std::function<int(int)>& pick)
    {
        host::DialogDriver list = OpenFigureList();
        const short rows = list.rowCount(CQuadratureFunc1::ITEM_LIST);
        if (rows > 0) {
            list.selectRows(CQuadratureFunc1::ITEM_LIST, {static_cast<short>(1 + pick(rows))});
            if (list.enabled(CQuadratureFunc1::ITEM_DELETE))
                list.click(CQuadratureFunc1::ITEM_DELETE);
        }
        list.click(CQuadratureFunc1::ITEM_CLOSE);
    }

    // Some of the current story's figures put into an element the user
    // picks in the tree, with + or −.
    void AssignFigures(const std::function<int(int)>& pick)
    {
        using F2 = CQuadratureFunc2;
        OpenTree();
        const short id = Id(QuadraturePalette.m_pFunc2);
        std::vector<std::int32_t> items;
        TreeItems(id, DG_TVI_ROOT, items);
        std::vector<int> elements;
        for (std::int32_t tv : items)
            if (const auto* node = reinterpret_cast<const CAreaTree*>(DGTreeViewGetItemUserData(id, F2::ITEM_TREE, tv));
                node != nullptr && node->m_AreaCode < 0)
                elements.push_back(node->m_AreaCode);
        if (elements.empty()) {
            CloseSub();
            return;
        }
        PutFiguresInto(
            elements[static_cast<std::size_t>(pick(static_cast<int>(elements.size())))],
            [&](short) { return pick(2) == 0; },
            [&] { return pick(3) == 0 ? COperatorTable::OPERATOR_MINUS : COperatorTable::OPERATOR_PLUS; });
    }

    void Run(unsigned seed, int steps)
    {
        const SequenceCase& c = GetParam();
        std::mt19937 random(seed);
        const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
        const std::filesystem::path savedFile = h->rootFolder() / "sequence.qhproj";
        std::filesystem::remove(savedFile);
        ASSERT_EQ(h->openProjectFile(m_file), NoError);
        Fresh();
        DamageRecord(c.damage);
        const host::StoredModule damaged = Record();
        bool changed = false;
        std::map<std::string, int> seen;
        std::optional<Saved> saved;
        // The elements shown before that have been gone from the project
        // since they were last listed.
        std::set<std::string> away;
        // The steps so far, one letter each, for the failure's message.
        std::string& done = m_done;
        Step last = OpenIt;
        for (int n = 0; n < steps; ++n) {
            const bool open = IsOpen();
            std::vector<Step> choices{open ? CloseIt : OpenIt, Copy, Delete, Story, Save, Reopen};
            if (open)
                choices.insert(choices.end(), {Draw, CloseIt, Show, Pattern, Areas, TreeEdit, TreeEdit, TreeUndo,
                                               Erase, Assign});
            else
                choices.insert(choices.end(), {Copy, OpenIt, Delete});
            if (c.hostUndo)
                choices.insert(choices.end(), {Undo, Undo, Redo});
            // The tree's undo is most often met after what changes the
            // figures behind the tree's snapshots: the host's undo and redo,
            // a deletion in the host, figures drawn, cut or deleted in the
            // palettes.
            if (open && (last == Undo || last == Redo || last == Delete || last == Draw || last == Erase ||
                         last == Areas))
                choices.insert(choices.end(), {TreeUndo, TreeUndo, TreeUndo, TreeUndo});
            const Step step = choices[static_cast<std::size_t>(pick(static_cast<int>(choices.size())))];
            const std::vector<std::string> before = open ? DocumentFigures() : std::vector<std::string>();
            const std::vector<API_Guid> placed = project().elements(API_ObjectID);
            last = step;
            done += "OCcdwsSURLPFATZXG"[step];
            SCOPED_TRACE(testing::Message() << "seed " << seed << ", steps " << done);
            // Only the host's own steps are taken with a sub-palette open.
            if (step != Copy && step != Delete && step != Story && step != Save && step != Undo && step != Redo)
                CloseSub();
            switch (step) {
            case OpenIt:
                Open(Record().bytes == damaged.bytes && Record().version == damaged.version && c.damage != Damage::None);
                ASSERT_TRUE(IsOpen());
                break;
            case CloseIt: {
                const int way = pick(3);
                done += "mbh"[way];
                CloseBy(kCloses[way]);
                Log(seed, n, "closed");
                break;
            }
            case Copy:
            case Delete:
                if (placed.empty())
                    break;
                if (step == Copy)
                    h->user().copyElements({placed[static_cast<std::size_t>(pick(static_cast<int>(placed.size())))]});
                else
                    h->user().deleteElements({placed[static_cast<std::size_t>(pick(static_cast<int>(placed.size())))]});
                break;
            case Draw: {
                host::DialogDriver list = OpenFigureList();
                const double x = 20 + pick(20);
                const double y = 20 + pick(20);
                StoredRecordTest::Draw(list, CQuadratureFunc1::ITEM_RECT, {{x, y}, {x + 1, y + 2}});
                list.click(CQuadratureFunc1::ITEM_CLOSE);
                changed = true;
                break;
            }
            case Story:
                EXPECT_TRUE(h->user().changeStory(static_cast<short>(pick(3))));
                break;
            case Save: {
                ASSERT_EQ(h->saveProject(savedFile), NoError);
                saved = Saved{{}, changed};
                const std::vector<std::string> now = PlacedObjects();
                // The file keeps the codes its elements hold. With the
                // palette closed, the host's undo of the loading takes back
                // the code an opening gave a copy, and the add-on hears
                // nothing of it: the file gives such a copy a code anew.
                for (const auto& [element, code] : seen)
                    if (std::binary_search(now.begin(), now.end(), element) &&
                        StoredCode(APIGuidFromString(element.c_str())) == code)
                        saved->seen.emplace(element, code);
                Log(seed, n, "saved");
                break;
            }
            case Undo:
                h->user().undo();
                break;
            case Redo:
                h->user().redo();
                break;
            case Show: {
                const int sub = 1 << pick(3);
                done += "123"[sub / 2];
                h->user().click(dialId(), sub == 1   ? CQuadraturePalette::ITEM_AREALIST
                                          : sub == 2 ? CQuadraturePalette::ITEM_AREATREE
                                                     : CQuadraturePalette::ITEM_AUTOAREA);
                ASSERT_EQ(OpenSub(), sub);
                break;
            }
            case Pattern:
                h->user().click(dialId(), CQuadraturePalette::ITEM_TREE_COPY);
                changed = true;
                break;
            case Areas: {
                // The story's zones cut into rectangles along the horizontal
                // from the automatic-area palette.
                h->user().click(dialId(), CQuadraturePalette::ITEM_AUTOAREA);
                const short areas = Id(QuadraturePalette.m_pFunc3);
                std::vector<API_Guid> zones;
                for (const API_Guid& guid : project().elements(API_ZoneID))
                    if (project().element(guid)->elem.header.floorInd == CGSUtil::GetActStory())
                        zones.push_back(guid);
                h->user().select(zones);
                h->dialogs().onDialog(32504, [](host::DialogDriver& d) {
                    d.check(5, true);
                    d.click(1);
                });
                Driver(areas).click(CQuadratureFunc3::ITEM_CREATE);
                Driver(areas).click(CQuadratureFunc3::ITEM_CLOSE);
                changed = true;
                break;
            }
            case TreeEdit:
                EditTree(pick, done);
                changed = true;
                break;
            case TreeUndo:
                UndoTree();
                changed = true;
                break;
            case Erase:
                EraseFigure(pick);
                changed = true;
                break;
            case Assign:
                AssignFigures(pick);
                changed = true;
                break;
            case Reopen: {
                // The file saved last, or the first one as the sequence began.
                const bool first = !saved || pick(2) == 0;
                done += first ? "1" : "2";
                ASSERT_EQ(h->openProjectFile(first ? m_file : savedFile), NoError);
                if (first) {
                    DamageRecord(c.damage);
                    seen.clear();
                    changed = false;
                } else {
                    seen = saved->seen;
                    changed = saved->changed;
                }
                away.clear();
                break;
            }
            }
            const std::vector<std::string> now = PlacedObjects();
            for (const auto& [element, code] : seen)
                if (!std::binary_search(now.begin(), now.end(), element))
                    away.insert(element);
            if (!IsOpen())
                continue;
            // What the user did with the palette open that the document
            // follows is a change of the user's: a deletion, and the host's
            // undo and redo, which also bring back item numbers the loading
            // had written.
            if (open && (step == Undo || step == Redo || DocumentFigures() != before))
                changed = true;
            EXPECT_EQ(Gone(), std::vector<std::string>());
            EXPECT_EQ(Unlisted(), std::vector<std::string>());
            EXPECT_EQ(SharedCodes(), std::vector<int>());
            EXPECT_EQ(SortOrderGaps(), std::vector<std::string>());
            EXPECT_EQ(CodesNotStored(), (std::map<std::string, int>()));
            EXPECT_EQ(ElementsListingGoneFigures(), std::vector<int>());
            // An element that comes back while a copy taken in meanwhile
            // holds its code (the copy was the only one left with it) gets a
            // new one; every other keeps the code it was shown with.
            const std::map<std::string, int> codes = Codes();
            std::map<int, std::string> holders;
            for (const auto& [element, code] : codes)
                holders[code] = element;
            for (const auto& [element, code] : codes) {
                const auto [at, fresh] = seen.try_emplace(element, code);
                const auto holder = holders.find(at->second);
                const bool yielded = away.contains(element) && holder != holders.end() && holder->second != element;
                EXPECT_TRUE(fresh || at->second == code || yielded)
                    << "the code " << at->second << " shown before is now " << code;
                at->second = code;
            }
            for (const auto& [element, code] : codes)
                away.erase(element);
            if (c.damage != Damage::None && !changed) {
                EXPECT_TRUE(Record().bytes == damaged.bytes && Record().version == damaged.version)
                    << "the unreadable record was replaced with no change of the user's";
            }
            // Selected also where a check failed: a row without its figure
            // stops the program there.
            if (const int sub = OpenSub())
                SelectInOpenSub(sub);
            else
                SelectInEveryList();
            if (Failures() > m_failuresBefore)
                return;
        }
    }

    void Log(unsigned seed, int step, const char* what)
    {
        if (m_log == nullptr)
            return;
        const auto& records = project().moduleRecords();
        const auto record = records.find(kRecordName);
        *m_log << GetParam().name << ' ' << seed << ' ' << step << ' '
               << what << ' ' << m_done << ' ';
        if (record == records.end()) {
            *m_log << "none\n";
            return;
        }
        *m_log << record->second.version << ' ' << record->second.bytes.size() << ' ';
        static const char* const digits = "0123456789abcdef";
        for (char b : record->second.bytes)
            *m_log << digits[(static_cast<unsigned char>(b) >> 4) & 15] << digits[static_cast<unsigned char>(b) & 15];
        *m_log << '\n';
    }

    // Each sequence as a freshly loaded add-on meets it: a document kept in
    // memory, or palettes as a stop left them, would carry what an earlier
    // sequence did.
    static void Fresh()
    {
        QuadraturePalette.ClosePalette();
        QuadraturePalette.m_pFunc1.reset();
        QuadraturePalette.m_pFunc2.reset();
        QuadraturePalette.m_pFunc3.reset();
        QuadraturePalette.m_Param = CQuadratureParam();
        QuadraturePalette.m_bIgnoreSelection = false;
    }

    void RunAll()
    {
        const qel::ScopedThrowingAsserts asserts;
        Fresh();
        m_file = SavedFourFigures();
        if (const char* log = std::getenv("QUAD_RECORD_LOG"))
            m_log = std::make_unique<std::ofstream>(log, std::ios::app);
        // By default a few sequences; SKY_BATTERY_FULL=1 runs many more,
        // and QUAD_SEQUENCE=n sequence n alone.
        const char* one = std::getenv("QUAD_SEQUENCE");
        const bool full = std::getenv("SKY_BATTERY_FULL") != nullptr || one != nullptr;
        const unsigned sequences = full ? 400u : kSanitized ? 2u : 4u;
        // Every sequence runs to its first failure, or to an assertion,
        // which would stop the program: both are counted.
        unsigned failed = 0;
        unsigned stopped = 0;
        for (unsigned seed = 1; seed <= sequences; ++seed) {
            if (one != nullptr && std::to_string(seed) != one)
                continue;
            m_failuresBefore = Failures();
            m_done.clear();
            try {
                Run(seed, 30);
            } catch (const std::exception& e) {
                ++stopped;
                ADD_FAILURE() << "seed " << seed << ", steps " << m_done << ": stopped on " << e.what();
            }
            if (Failures() > m_failuresBefore)
                ++failed;
        }
        EXPECT_EQ(failed, 0u) << "sequences failed of " << sequences;
        EXPECT_EQ(stopped, 0u) << "sequences stopped of " << sequences;
        EXPECT_EQ(h->dialogs().problems(), std::vector<std::string>());
    }

    static int Failures()
    {
        return testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count();
    }

    std::filesystem::path m_file;
    std::string m_done;
    std::unique_ptr<std::ofstream> m_log;
    int m_failuresBefore = 0;
};

TEST_P(UserStepSequences, KeepEveryPlacedFigureOnceUnderTheCodeShown)
{
    RunAll();
}

INSTANTIATE_TEST_SUITE_P(Palette, UserStepSequences,
                         testing::Values(SequenceCase{"Readable", Damage::None, false},
                                         SequenceCase{"Unreadable", Damage::Truncated, false},
                                         SequenceCase{"ReadableWithTheHostsUndo", Damage::None, true},
                                         SequenceCase{"UnreadableWithTheHostsUndo", Damage::Truncated, true}),
                         [](const testing::TestParamInfo<SequenceCase>& info) { return info.param.name; });

} // namespace
} // namespace shelltest
