// The host's undo of the add-on's loading command: opening the palette
// writes a code of its own into a copy made in the host, inside that one
// undoable command, and the host can take the write back. The document
// goes on listing every placed figure once, under the code it showed.
#include "tests/addon/shell/StoredRecordFixture.hpp"

#include "addon/shell/ElementChange.hpp"
#include "host/emulator/project/UndoHistory.hpp"
#include "library/core/QelAssert.hpp"

#include "tests/Sanitized.hpp"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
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

// --- random sequences of user steps -------------------------------------------

// Sequences of what a user does with the sample project: opening the
// palette (starting anew over an unreadable record), closing it one of three
// ways, copying and deleting figures in the host, drawing one, changing
// the story, saving, and with the host's undo and redo anywhere in between.
// After every step the open document lists each placed figure object once
// under a code of its own, an element keeps the code once shown for it, and
// an unreadable record stays until the user changes the document.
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
    enum Step { OpenIt, CloseIt, Copy, Delete, Draw, Story, Save, Undo, Redo };

    void Run(unsigned seed, int steps)
    {
        const SequenceCase& c = GetParam();
        std::mt19937 random(seed);
        const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
        ASSERT_EQ(h->openProjectFile(m_file), NoError);
        DamageRecord(c.damage);
        const host::StoredModule damaged = Record();
        bool changed = false;
        std::map<std::string, int> seen;
        // The elements shown before that have been gone from the project
        // since they were last listed.
        std::set<std::string> away;
        // The steps so far, one letter each, for the failure's message.
        std::string done;
        for (int n = 0; n < steps; ++n) {
            const bool open = IsOpen();
            std::vector<Step> choices{open ? CloseIt : OpenIt, Delete, Story, Save};
            if (open)
                choices.insert(choices.end(), {Draw, CloseIt});
            else
                choices.insert(choices.end(), {Copy, Copy, OpenIt});
            if (c.hostUndo)
                choices.insert(choices.end(), {Undo, Undo, Redo});
            const Step step = choices[static_cast<std::size_t>(pick(static_cast<int>(choices.size())))];
            const std::vector<std::string> before = open ? DocumentFigures() : std::vector<std::string>();
            const std::vector<API_Guid> placed = project().elements(API_ObjectID);
            done += "OCcdwsSUR"[step];
            SCOPED_TRACE(testing::Message() << "seed " << seed << ", steps " << done);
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
            case Save:
                ASSERT_EQ(h->saveProject(h->rootFolder() / "sequence.qhproj"), NoError);
                Log(seed, n, "saved");
                break;
            case Undo:
                h->user().undo();
                break;
            case Redo:
                h->user().redo();
                break;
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
            EXPECT_EQ(DocumentFigures(), PlacedObjects());
            EXPECT_EQ(SharedCodes(), std::vector<int>());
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
               << what << ' ';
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

    void RunAll()
    {
        const qel::ScopedThrowingAsserts asserts;
        m_file = SavedFourFigures();
        if (const char* log = std::getenv("QUAD_RECORD_LOG"))
            m_log = std::make_unique<std::ofstream>(log, std::ios::app);
        // By default a few sequences; SKY_BATTERY_FULL=1 runs many more.
        const bool full = std::getenv("SKY_BATTERY_FULL") != nullptr;
        const unsigned sequences = full ? 400u : kSanitized ? 2u : 4u;
        // Every sequence runs to its first failure.
        unsigned failed = 0;
        for (unsigned seed = 1; seed <= sequences; ++seed) {
            m_failuresBefore = Failures();
            Run(seed, 30);
            if (Failures() > m_failuresBefore)
                ++failed;
        }
        EXPECT_EQ(failed, 0u) << "sequences failed of " << sequences;
        EXPECT_EQ(h->dialogs().problems(), std::vector<std::string>());
    }

    static int Failures()
    {
        return testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count();
    }

    std::filesystem::path m_file;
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
