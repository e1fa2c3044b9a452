// A stored record this build cannot read stays in the project, however the
// palette is opened and closed, until the user changes the document; then
// the user's work is stored. The figures placed in the project are all
// taken into the document that starts anew, so none comes back later and
// no new figure takes the code of an old one. A document the palette kept
// in memory follows what the host did meanwhile, as a reading would.
#include "tests/addon/shell/StoredRecordFixture.hpp"

#include "host/emulator/project/Input.hpp"
#include "host/emulator/project/ProjectSide.hpp"
#include "tests/Sanitized.hpp"

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace shelltest {
namespace {

using F1 = CQuadratureFunc1;

// --- the table: kinds of unreadable record by ways to open and close ------------

class UnreadableRecordStays : public StoredRecordTest, public testing::WithParamInterface<DamageCase> {
protected:
    // The stories the current pattern is not computed on.
    std::vector<short> StoriesLeftOut()
    {
        std::vector<short> stories;
        const int pattern = doc().m_CurrentTree;
        for (const CFloorParam& floor : doc().m_FloorParamArray)
            if (!floor.IsCalc(&doc().m_FloorParamArray, pattern))
                stories.push_back(floor.m_FloorIndex);
        return stories;
    }

    // Two rounds of opening, looking and closing leave the record as it is;
    // then a change (a figure drawn, a pattern copied, a story left out of
    // the pattern) is stored and reads back.
    void Rounds(Damage kind, const Close (&ways)[2], const int (&masks)[2], int change)
    {
        const host::StoredModule damaged = Record();
        const bool opens = kind != Damage::VersionTooNew;
        std::size_t alerts = h->dialogs().alerts().size();
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(testing::Message() << "round " << round + 1);
            if (opens)
                h->user().answerAlert(2);
            ChooseMenu();
            const auto& told = h->dialogs().alerts();
            EXPECT_EQ(told.size(), alerts + 1) << "the user was not told";
            if (told.size() == alerts + 1) {
                EXPECT_EQ(told.back().largeText, opens ? kUnreadable : kNewer);
            }
            alerts = told.size();
            EXPECT_EQ(IsOpen(), opens);
            if (!IsOpen())
                continue;
            Look(masks[round]);
            if (round == 1) {
                EXPECT_EQ(h->saveProject(h->rootFolder() / "again.qhproj"), NoError);
            }
            CloseBy(ways[round]);
            EXPECT_EQ(Record().version, damaged.version);
            EXPECT_TRUE(Record().bytes == damaged.bytes) << "the unreadable record was replaced";
        }
        if (!opens)
            return;

        OpenAnew();
        ASSERT_TRUE(IsOpen());
        if (change == 0) {
            host::DialogDriver list = OpenFigureList();
            Draw(list, F1::ITEM_RECT, {{10, 5}, {11, 6}});
            list.click(F1::ITEM_CLOSE);
        } else if (change == 1) {
            h->user().click(dialId(), CQuadraturePalette::ITEM_TREE_COPY);
        } else {
            h->user().onDialog(32525, [](host::DialogDriver& d) {
                d.selectRows(5, {1});
                d.check(4, false);
                d.click(1);
            });
            h->user().click(dialId(), CQuadraturePalette::ITEM_FLOORSETTING);
            EXPECT_EQ(StoriesLeftOut(), std::vector<short>{2});
        }
        const std::vector<std::string> figures = DocumentFigures();
        const std::size_t patterns = doc().m_AreaTree2.m_Child.size();
        const std::vector<short> leftOut = StoriesLeftOut();
        CloseBy(ways[0]);
        EXPECT_EQ(Record().version, CQuadratureParam::kVersion);
        EXPECT_FALSE(Record().bytes == damaged.bytes) << "the change was not stored";

        alerts = h->dialogs().alerts().size();
        ChooseMenu();
        ASSERT_TRUE(IsOpen());
        EXPECT_EQ(h->dialogs().alerts().size(), alerts);
        EXPECT_EQ(DocumentFigures(), figures);
        EXPECT_EQ(DocumentFigures(), PlacedObjects());
        EXPECT_EQ(doc().m_AreaTree2.m_Child.size(), patterns);
        EXPECT_EQ(StoriesLeftOut(), leftOut);
        ChooseMenu();
    }
};

TEST_P(UnreadableRecordStays, UntilTheUserChangesTheDocumentThenTheWorkIsStored)
{
    const DamageCase& c = GetParam();
    const std::filesystem::path file = SavedProject(false, false);
    for (int pair = 0; pair < 16; ++pair) {
        const Close ways[2] = {kCloses[pair / 4], kCloses[pair % 4]};
        const int masks[2] = {pair % 8, (pair / 2 + 5) % 8};
        SCOPED_TRACE(testing::Message() << "closed by " << kCloseNames[pair / 4] << ", then by "
                                        << kCloseNames[pair % 4] << "; sub-palettes " << masks[0] << ", "
                                        << masks[1]);
        ASSERT_EQ(h->openProjectFile(file), NoError);
        DamageRecord(c.damage);
        Rounds(c.damage, ways, masks, pair % 3);
    }
    EXPECT_EQ(h->dialogs().problems(), std::vector<std::string>());
}

INSTANTIATE_TEST_SUITE_P(Palette, UnreadableRecordStays,
                         testing::Values(DamageCase{"Truncated", Damage::Truncated},
                                         DamageCase{"LengthByteChanged", Damage::LengthByte},
                                         DamageCase{"BytesLeftOver", Damage::BytesLeftOver},
                                         DamageCase{"VersionTooOld", Damage::VersionTooOld},
                                         DamageCase{"VersionZero", Damage::VersionZero},
                                         DamageCase{"VersionTooNew", Damage::VersionTooNew}),
                         [](const testing::TestParamInfo<DamageCase>& info) { return info.param.name; });

// --- placed figures the record no longer names --------------------------------

class PlacedFiguresAfterStartingAnew : public StoredRecordTest, public testing::WithParamInterface<bool> {};

TEST_P(PlacedFiguresAfterStartingAnew, AreAllTakenInAtOnceAndKeepTheirOwnCodes)
{
    const std::filesystem::path file = SavedProject(true, GetParam());
    ASSERT_EQ(h->openProjectFile(file), NoError);
    Record().bytes.resize(Record().bytes.size() / 2);
    const std::vector<std::string> placed = PlacedObjects();
    ASSERT_EQ(placed.size(), 4u);

    OpenAnew();
    ASSERT_TRUE(IsOpen());
    EXPECT_EQ(DocumentFigures(), placed) << "every placed figure is in the document that starts anew";
    ASSERT_TRUE(h->user().changeStory(1));
    host::DialogDriver list = OpenFigureList();
    Draw(list, F1::ITEM_ELLIPSE, {{2, 2}, {4, 2}, {2, 3}});
    list.click(F1::ITEM_CLOSE);
    const std::vector<std::string> figures = DocumentFigures();
    EXPECT_EQ(figures.size(), 5u);
    EXPECT_EQ(figures, PlacedObjects());
    EXPECT_EQ(SharedCodes(), std::vector<int>()) << "a new figure took an old one's code";

    // Nothing comes back later: neither at the next opening nor after a
    // save and reopening.
    ChooseMenu();
    ChooseMenu();
    EXPECT_EQ(DocumentFigures(), figures);
    EXPECT_EQ(SharedCodes(), std::vector<int>());
    ASSERT_EQ(h->saveProject(file), NoError);
    ASSERT_EQ(h->openProjectFile(file), NoError);
    ChooseMenu();
    EXPECT_EQ(DocumentFigures(), figures);
    EXPECT_EQ(SharedCodes(), std::vector<int>());
    EXPECT_EQ(h->dialogs().alerts().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Palette, PlacedFiguresAfterStartingAnew, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "DrawnOn2FFirst" : "DrawnOn1FFirst";
                         });

// --- what the host did while the palette was closed ---------------------------

enum class HostEdit { Delete, Copy, AddStory, Nothing };
constexpr HostEdit kHostEdits[] = {HostEdit::Delete, HostEdit::Copy, HostEdit::AddStory, HostEdit::Nothing};
const char* const kHostEditNames[] = {"the 1F rectangle deleted", "the 1F rectangle copied", "a story added",
                                      "nothing done"};

class DocumentFollowsTheHost : public StoredRecordTest, public testing::WithParamInterface<DamageCase> {
protected:
    void Edit(HostEdit edit, const API_Guid& rectangle)
    {
        switch (edit) {
        case HostEdit::Delete:
            h->user().deleteElements({rectangle});
            break;
        case HostEdit::Copy:
            EXPECT_EQ(h->user().copyElements({rectangle}).size(), 1u);
            break;
        case HostEdit::AddStory:
            project().addStory(3, 9.0, u"4F");
            break;
        case HostEdit::Nothing:
            break;
        }
    }
};

// Opened (starting anew over an unreadable record), closed one way, then the
// host changes the project; the next opening lists the placed figures under
// the codes shown before, the record stays until the user draws, and what
// the user drew reads back under the same codes.
TEST_P(DocumentFollowsTheHost, HoweverThePaletteWasClosed)
{
    const std::filesystem::path file = SavedFourFigures();
    const std::filesystem::path saved = h->rootFolder() / "after.qhproj";
    const bool unreadable = GetParam().damage != Damage::None;
    for (int pair = 0; pair < 16; ++pair) {
        const Close way = kCloses[pair / 4];
        const HostEdit edit = kHostEdits[pair % 4];
        SCOPED_TRACE(testing::Message() << "closed by " << kCloseNames[pair / 4] << ", "
                                        << kHostEditNames[pair % 4]);
        ASSERT_EQ(h->openProjectFile(file), NoError);
        ASSERT_EQ(Record().version, CQuadratureParam::kVersion);
        ASSERT_EQ(Record().bytes.size(), 3061u);
        DamageRecord(GetParam().damage);
        const host::StoredModule stored = Record();
        const auto recordStays = [&] {
            return !unreadable || (Record().version == stored.version && Record().bytes == stored.bytes);
        };

        Open(unreadable);
        ASSERT_TRUE(IsOpen());
        const std::map<std::string, int> shown = Codes();
        ASSERT_EQ(shown.size(), 4u);
        const API_Guid rectangle = ElementOf(1);
        ASSERT_EQ(project().findElement(rectangle)->elem.header.floorInd, 0);
        CloseBy(way);
        EXPECT_TRUE(recordStays()) << "replaced on closing";

        Edit(edit, rectangle);
        Open(unreadable);
        ASSERT_TRUE(IsOpen());
        EXPECT_EQ(DocumentFigures(), PlacedObjects());
        EXPECT_EQ(SharedCodes(), std::vector<int>());
        const std::map<std::string, int> again = Codes();
        for (const auto& [element, code] : again) {
            if (shown.contains(element)) {
                EXPECT_EQ(code, shown.at(element)) << "the code of a figure shown changed";
            }
        }
        ASSERT_EQ(h->saveProject(saved), NoError);
        EXPECT_TRUE(recordStays()) << "replaced with no change of the user's";

        ASSERT_TRUE(h->user().changeStory(1));
        host::DialogDriver list = OpenFigureList();
        Draw(list, F1::ITEM_RECT, {{6, 11}, {7, 12}});
        list.click(F1::ITEM_CLOSE);
        ASSERT_TRUE(h->user().changeStory(0));
        const std::map<std::string, int> drawn = Codes();
        EXPECT_EQ(drawn.size(), again.size() + 1);
        ChooseMenu();
        EXPECT_EQ(Record().version, CQuadratureParam::kVersion);
        EXPECT_FALSE(unreadable && Record().bytes == stored.bytes) << "the drawing was not stored";

        // Opened again, the palette reads the record the drawing wrote.
        Open(false);
        ASSERT_TRUE(IsOpen());
        EXPECT_EQ(DocumentFigures(), PlacedObjects());
        EXPECT_EQ(Codes(), drawn) << "a code changed across the reopening";
        ChooseMenu();
    }
    EXPECT_EQ(h->dialogs().problems(), std::vector<std::string>());
}

INSTANTIATE_TEST_SUITE_P(Palette, DocumentFollowsTheHost,
                         testing::Values(DamageCase{"Truncated", Damage::Truncated},
                                         DamageCase{"LengthByteChanged", Damage::LengthByte},
                                         DamageCase{"VersionZero", Damage::VersionZero},
                                         DamageCase{"VersionTooOld", Damage::VersionTooOld},
                                         DamageCase{"Readable", Damage::None}),
                         [](const testing::TestParamInfo<DamageCase>& info) { return info.param.name; });

// --- every byte of a saved record damaged in turn ---------------------------------

// Each byte has all its bits flipped in turn. Every record that the opening
// reads as damaged gives the same document, which saving leaves the record
// under; the first is also opened through the palette, with the figure
// list and the schedule tree shown and the project saved, and stays too.
// Reading each at the document's level keeps the sweep cheap; under the
// sanitizers, where a reading takes milliseconds, every 16th byte.
TEST_F(StoredRecordTest, EachDamagedByteThatIsToldLeavesTheRecordAsItIs)
{
    ASSERT_EQ(h->openProjectFile(SavedFourFigures()), NoError);
    const host::StoredModule saved = Record();
    std::unique_ptr<CQuadratureParam> first;
    std::size_t told = 0;
    const std::size_t step = kSanitized ? 16 : 1;
    for (std::size_t at = 0; at < saved.bytes.size(); at += step) {
        Record() = saved;
        Record().bytes[at] = static_cast<char>(~Record().bytes[at]);
        const std::vector<char> damaged = Record().bytes;
        CQuadratureParam read;
        read.LoadData2(false);
        if (!read.RecordUnreadable())
            continue;
        ++told;
        SCOPED_TRACE(testing::Message() << "byte " << at);
        EXPECT_EQ(read.SaveData(), NoError);
        EXPECT_TRUE(Record().bytes == damaged) << "replaced on saving";
        if (first != nullptr) {
            EXPECT_TRUE(read == *first);
            EXPECT_EQ(Codes(read), Codes(*first));
            continue;
        }
        first = std::make_unique<CQuadratureParam>(read);
        OpenAnew();
        ASSERT_TRUE(IsOpen());
        EXPECT_EQ(h->dialogs().alerts().back().largeText, kUnreadable);
        EXPECT_EQ(Codes(), Codes(read));
        Look(3);
        ASSERT_EQ(h->saveProject(h->rootFolder() / "damaged.qhproj"), NoError);
        ChooseMenu();
        EXPECT_TRUE(Record().bytes == damaged) << "replaced through the palettes";
    }
    EXPECT_GT(told, 0u);
    EXPECT_EQ(h->dialogs().problems(), std::vector<std::string>());
}

} // namespace
} // namespace shelltest
