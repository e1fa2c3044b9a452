// The undo history: what its steps hold, and that undo and redo bring back
// exactly the model before and after each command, with the same events to
// the observers, whatever the command changed.

#include "ProjectTestSupport.hpp"
#include "host/emulator/project/ProjectFile.hpp"
#include "host/emulator/project/Teamwork.hpp"

#include <functional>
#include <memory>

namespace {

using projecttest::addOnLine;
using projecttest::HostFixture;
using projecttest::setUserData;

// One observer notification as the test records it; equality compares both the event kind and the
// guid, so comparing two vectors of these checks the events and their order.
struct Seen {
    API_ElementDBEventID id;
    API_Guid guid;
    bool operator==(const Seen& o) const { return id == o.id && o.guid == guid; }
};
// The observer callback is a free function with no context, so it writes through this pointer; the
// fixture points it at its own vector in SetUp and nulls it in TearDown, and while it is null,
// events are dropped.
std::vector<Seen>* g_seen = nullptr;

// Records every element event except the begin and end markers that bracket a batch, so the
// expected lists built by eventsBetween need only hold per-element events; it always returns
// NoError.
GSErrCode onElement(const API_NotifyElementType* ev)
{
    if (g_seen != nullptr && ev->notifID != APINotifyElement_BeginEvents && ev->notifID != APINotifyElement_EndEvents)
        g_seen->push_back({ev->notifID, ev->elemHead.guid});
    return NoError;
}

// Reads the element by guid and shifts only its end point by dx; if the read fails, that error is
// returned and nothing is changed.
GSErrCode moveLine(const API_Guid& guid, double dx)
{
    API_Element e{};
    e.header.guid = guid;
    if (GSErrCode err = ACAPI_Element_Get(&e); err != NoError)
        return err;
    e.line.endC.x += dx;
    return ACAPI_Element_Change(&e, nullptr, nullptr, 0, true);
}

// The events the observers get when the model goes from one state to
// another: what left, what changed (a new revision), what came back.
std::vector<Seen> eventsBetween(const host::ModelState& from, const host::ModelState& to, bool isUndo)
{
    // Walking from.order first and to.order second fixes the expected order: departures and
    // modifications in the old state's order, then newcomers in the new state's order. For
    // example, undoing the Create case's command removes the new line, which is in `from` but not
    // in `to`, so it yields Undo_Created for that guid.
    std::vector<Seen> out;
    for (const API_Guid& g : from.order) {
        const host::StoredElement& old = from.elements.at(g);
        auto it = to.elements.find(g);
        if (it == to.elements.end()) {
            // Only an element with an observer is reported, and for a departure only the old state
            // is looked at.
            if (old.observed)
                out.push_back({isUndo ? APINotifyElement_Undo_Created : APINotifyElement_Redo_Deleted, g});
        } else if (it->second.revision != old.revision && (it->second.observed || old.observed)) {
            out.push_back({isUndo ? APINotifyElement_Undo_Modified : APINotifyElement_Redo_Modified, g});
        }
    }
    // Elements present only in the new state; the `to` state decides whether they are observed.
    for (const API_Guid& g : to.order)
        if (from.elements.count(g) == 0 && to.elements.at(g).observed)
            out.push_back({isUndo ? APINotifyElement_Undo_Deleted : APINotifyElement_Redo_Created, g});
    return out;
}

// Order must match exactly, and both the live and the deleted maps must have the same keys, with
// each element pair passing sameElement. An ASSERT failure here returns from this helper only, and
// the test goes on.
void expectSame(const host::ModelState& got, const host::ModelState& want, const std::string& where)
{
    EXPECT_EQ(got.order, want.order) << where;
    // Loops over pointers to the two maps of `got`, and the comparison picks the matching map of
    // `want`.
    for (const auto* pair : {&got.elements, &got.deleted}) {
        const auto& wanted = pair == &got.elements ? want.elements : want.deleted;
        ASSERT_EQ(pair->size(), wanted.size()) << where;
        for (const auto& [g, e] : *pair) {
            auto it = wanted.find(g);
            ASSERT_NE(it, wanted.end()) << where;
            EXPECT_TRUE(host::sameElement(e, it->second)) << where;
        }
    }
}

// Each test starts with three observed add-on lines, a, b and c, at x = 0, 10 and 20, each created
// by its own command.
class UndoHistory : public HostFixture {
protected:
    void SetUp() override
    {
        // Set before the observer is installed, so every callback lands in this fixture's vector.
        g_seen = &seen;
        ACAPI_Notify_InstallElementObserver(onElement);
        a = addOnLine(true, 0);
        b = addOnLine(true, 10);
        c = addOnLine(true, 20);
    }
    // Nulled so that callbacks after the fixture is gone don't write into a destroyed vector.
    void TearDown() override { g_seen = nullptr; }

    host::Project& p() { return h.project(); }

    // Undo or redo; the model must become `want` (the live elements keep
    // their reservations) and the observers hear what changed.
    void step(bool isUndo, const host::ModelState& want, const std::string& where)
    {
        // The state before the undo or redo is the `from` side of the expected events.
        host::ModelState left = p().state();
        host::ModelState expected = want;
        // Reservations are not part of what undo or redo brings back, so each element still alive
        // takes its current lockOwner into the expectation; elements not alive now keep the one in
        // `want`.
        for (auto& [g, e] : expected.elements)
            if (auto it = left.elements.find(g); it != left.elements.end())
                e.elem.header.lockOwner = it->second.elem.header.lockOwner;
        // Cleared so that only the events of this single undo or redo are compared.
        seen.clear();
        ASSERT_TRUE(isUndo ? h.user().undo() : h.user().redo()) << where;
        expectSame(p().state(), expected, where);
        EXPECT_EQ(seen, eventsBetween(left, expected, isUndo)) << where;
    }

    std::vector<Seen> seen;
    API_Guid a{}, b{}, c{};
};

// Attaching an observer that is on, or detaching one that is off, changes
// nothing, so the running command notes nothing for it and makes no step.
TEST_F(UndoHistory, AnObserverAlreadyOnOrOffNotesNothing)
{
    // A fourth line without an observer, to test detaching one that is already off.
    const API_Guid unobserved = addOnLine(false, 30);
    ASSERT_TRUE(p().findElement(a)->observed);
    ASSERT_FALSE(p().findElement(unobserved)->observed);
    const std::size_t steps = h.undoHistory().steps().size();
    // Starts at 1, so if the command body never ran, the check for 0 fails.
    std::size_t noted = 1;
    EXPECT_EQ(ACAPI_CallUndoableCommand("observe", [&]() -> GSErrCode {
                  GSErrCode err = ACAPI_Element_AttachObserver(a);
                  if (err == NoError)
                      err = ACAPI_Element_DetachObserver(unobserved);
                  // Measured inside the command, while its notes are still being collected.
                  noted = p().noted().size();
                  return err;
              }),
              NoError);
    EXPECT_EQ(noted, 0u);
    // A command that noted nothing must leave no step in the history.
    EXPECT_EQ(h.undoHistory().steps().size(), steps);
    EXPECT_TRUE(p().findElement(a)->observed);
    EXPECT_FALSE(p().findElement(unobserved)->observed);
}

// One kind of change: done before the command outside any command, by the
// command, and after it outside any command.
struct ChangeCase {
    // Used as the test name's suffix and in failure output.
    const char* name;
    // before and after run outside any command and may be empty; command runs inside one undoable
    // command. All three get the host and the guids of a, b and c.
    std::function<void(host::Host&, const API_Guid&, const API_Guid&, const API_Guid&)> before;
    std::function<GSErrCode(host::Host&, const API_Guid&, const API_Guid&, const API_Guid&)> command;
    std::function<void(host::Host&, const API_Guid&, const API_Guid&, const API_Guid&)> after;
};

// Lets gtest print a case by its name rather than as raw bytes.
void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }

class UndoHistoryKinds : public UndoHistory, public testing::WithParamInterface<ChangeCase> {};

// Undo must bring back beforeCommand even after `after` has changed the model outside commands,
// and redo must bring back afterCommand without those changes.
TEST_P(UndoHistoryKinds, UndoAndRedoGiveBackTheModelBeforeAndAfterExactly)
{
    const ChangeCase& k = GetParam();
    // The extra observed line at x = 30, in its own command, gives an earlier step, so undo and
    // redo are also checked across two steps.
    const host::ModelState beforeFirst = p().state();
    const API_Guid first = addOnLine(true, 30);
    const host::ModelState afterFirst = p().state();
    if (k.before)
        k.before(h, a, b, c);
    const host::ModelState beforeCommand = p().state();
    const std::size_t steps = h.undoHistory().steps().size();
    // However many calls or nested commands the case makes, the wrapping command must add exactly
    // one step.
    ASSERT_EQ(ACAPI_CallUndoableCommand("kind", [&] { return k.command(h, a, b, c); }), NoError);
    ASSERT_EQ(h.undoHistory().steps().size(), steps + 1);
    const host::ModelState afterCommand = p().state();
    if (k.after)
        k.after(h, a, b, c);
    ASSERT_NE(p().findElement(first), nullptr);

    step(true, beforeCommand, "undo");
    step(false, afterCommand, "redo");
    step(true, beforeCommand, "undo again");
    // Two undos reach beforeFirst, the state before the extra line and before `before`, so outside
    // changes between steps are discarded too.
    step(true, beforeFirst, "undo of the line before");
    step(false, afterFirst, "redo of the line before");
    step(false, afterCommand, "redo again");
    // A command after an undo drops the redo steps and starts from there.
    step(true, beforeCommand, "undo once more");
    addOnLine(true, 40);
    EXPECT_EQ(h.undoHistory().redoCount(), 0u);
    const host::ModelState afterNew = p().state();
    // Undoing the new command returns to beforeCommand, since the dropped redo step no longer sits
    // between them.
    step(true, beforeCommand, "undo of the new line");
    step(false, afterNew, "redo of the new line");
}

// A default line ending at (5, 5) with an observer; the host and guids are unused, so it fits the
// command signature.
GSErrCode createLine(host::Host&, const API_Guid&, const API_Guid&, const API_Guid&)
{
    API_Element e{};
    e.header.typeID = API_LineID;
    ACAPI_Element_GetDefaults(&e, nullptr);
    e.line.endC = {5, 5};
    GSErrCode err = ACAPI_Element_Create(&e, nullptr);
    return err != NoError ? err : ACAPI_Element_AttachObserver(e.header.guid);
}

// Each case runs the whole undo/redo sequence above, and the generator names each instance after
// the case's name.
INSTANTIATE_TEST_SUITE_P(
    Kinds, UndoHistoryKinds,
    testing::Values(
        ChangeCase{"Create", {}, createLine, {}},
        ChangeCase{"Change", {}, [](host::Host&, auto& a, auto&, auto&) { return moveLine(a, 2); }, {}},
        ChangeCase{"Delete", {},
                   [](host::Host&, auto&, auto& b, auto&) { return ACAPI_Element_Delete(GS::Array<API_Guid>{b}); },
                   {}},
        ChangeCase{"DeleteAgainADeletedOnesPlace",
                   [](host::Host& h, auto&, auto& b, auto&) { h.project().removeElement(b); },
                   [](host::Host& h, auto& a, auto&, auto&) {
                       // The delete's error is what the command returns, but the line added
                       // straight through the project is made in any case, inside the same
                       // command.
                       GSErrCode err = ACAPI_Element_Delete(GS::Array<API_Guid>{a});
                       h.project().addLine(0, {1, 1}, {2, 2});
                       return err;
                   },
                   {}},
        ChangeCase{"CreateAndDeleteInOneCommand", {},
                   [](host::Host& h, auto&, auto&, auto&) {
                       GSErrCode err = createLine(h, {}, {}, {});
                       // The line just made is taken as the last entry of the project's element
                       // list.
                       const API_Guid made = h.project().elements().back();
                       return err != NoError ? err : ACAPI_Element_Delete(GS::Array<API_Guid>{made});
                   },
                   {}},
        ChangeCase{"UserDataSetAndDeleted", {},
                   [](host::Host& h, auto& a, auto& b, auto&) {
                       // Three bytes of user data with version 7 on a, and b's user data deleted;
                       // b's header is copied out before the call.
                       GSErrCode err = setUserData(h.project().findElement(a)->elem.header, 3, 7);
                       const API_Elem_Head head = h.project().findElement(b)->elem.header;
                       return err != NoError ? err : ACAPI_Element_DeleteUserData(&head);
                   },
                   {}},
        ChangeCase{"ObserverDetached", {},
                   [](host::Host&, auto& a, auto&, auto&) { return ACAPI_Element_DetachObserver(a); }, {}},
        ChangeCase{"DrawingOrder", {},
                   [](host::Host&, auto& a, auto&, auto& c) {
                       // Changes only the drawing order of c and a, through the element tool.
                       return ACAPI_Element_Tool(GS::Array<API_Guid>{c, a}, APITool_BringToFront, nullptr);
                   },
                   {}},
        ChangeCase{"Group", {},
                   [](host::Host&, auto& a, auto& b, auto&) {
                       API_Guid group{};
                       // Groups a and b; the group's guid is not checked.
                       return ACAPI_ElementGroup_Create(GS::Array<API_Guid>{a, b}, &group);
                   },
                   {}},
        ChangeCase{"ModelMemoAndIdTextWithoutANewRevision", {},
                   [](host::Host& h, auto& a, auto& b, auto&) {
                       // These edits go straight to the stored elements and not through API calls.
                       h.project().setModel(a, std::make_shared<const host::Model3D>());
                       host::StoredElement* e = h.project().element(b);
                       e->infoString = u"B-1";
                       e->memo.text = "memo";
                       return NoError;
                   },
                   {}},
        ChangeCase{"NestedCommands", {},
                   [](host::Host&, auto& a, auto& b, auto&) {
                       GSErrCode err = moveLine(a, 1);
                       // The inner command runs inside the outer one, and the test still expects
                       // exactly one new step for both moves.
                       return err != NoError ? err : ACAPI_CallUndoableCommand("inner", [&] { return moveLine(b, 1); });
                   },
                   {}},
        ChangeCase{"ChangedOutsideAnyCommandBefore",
                   [](host::Host& h, auto& a, auto& b, auto&) {
                       // Edits, a removal and a new line made outside any command before the
                       // command runs.
                       h.project().element(a)->infoString = u"outside";
                       h.project().removeElement(b);
                       h.project().addLine(0, {7, 7}, {8, 8});
                   },
                   [](host::Host&, auto&, auto&, auto& c) { return moveLine(c, 3); }, {}},
        ChangeCase{"ChangedOutsideAnyCommandAfter", {},
                   [](host::Host&, auto& a, auto&, auto&) { return moveLine(a, 3); },
                   [](host::Host& h, auto& a, auto& b, auto& c) {
                       // Edits made directly after the command; undo and redo must still give back
                       // the snapshots taken around the command.
                       h.project().element(a)->elem.line.begC.y = 9;
                       h.project().touch(*h.project().element(c));
                       h.project().removeElement(b);
                       h.project().addLine(0, {7, 7}, {8, 8});
                   }},
        ChangeCase{"WholeModelPutBackOutsideBefore",
                   [](host::Host& h, auto& a, auto& b, auto&) {
                       // A whole state put back: a's info text changed, b taken out of both the
                       // elements and the order, and the first and last entries of the order
                       // swapped.
                       host::ModelState s = h.project().state();
                       s.elements.at(a).infoString = u"restored";
                       s.elements.erase(b);
                       std::erase(s.order, b);
                       std::swap(s.order.front(), s.order.back());
                       h.project().restore(s);
                   },
                   [](host::Host&, auto& a, auto&, auto&) { return moveLine(a, 1); }, {}},
        ChangeCase{"ReservedByOthersMeanwhile",
                   [](host::Host& h, auto& a, auto& b, auto&) {
                       // b is reserved by another user before the command and released during it,
                       // and c is reserved by another user after it; step() carries current
                       // reservations into its expectations.
                       h.teamwork().connect(true, 1);
                       h.teamwork().reserve(GS::Array<API_Guid>{a}, nullptr);
                       h.teamwork().reserveByOther(b, 2);
                   },
                   [](host::Host& h, auto& a, auto& b, auto&) {
                       h.teamwork().releaseByOther(b);
                       return moveLine(a, 1);
                   },
                   [](host::Host& h, auto&, auto&, auto& c) { h.teamwork().reserveByOther(c, 3); }},
        ChangeCase{"UserEdit", {},
                   [](host::Host& h, auto& a, auto&, auto&) {
                       // The user's own command, nested in the test's.
                       h.user().changeElement(a, [](host::StoredElement& e) { e.elem.line.endC.y = 4; });
                       // The user's edit happens inside the test's command, so it must fold into
                       // the one step.
                       return NoError;
                   },
                   {}}),
    [](const testing::TestParamInfo<ChangeCase>& info) { return std::string(info.param.name); });

// The figure list's series: each figure, one command, places an object
// with its parameters, user data and an observer, and renumbers the
// story's zone. Each step holds what its figure changed, so the history
// grows as the number of figures, and undoing and redoing everything gives
// back the project's bytes.
struct Series {
    // held is the history's record count after n figures; undoneAll and redoneAll tell whether
    // undoing everything and then redoing everything gave back the saved file bytes.
    std::size_t held = 0;
    bool undoneAll = false;
    bool redoneAll = false;
};

Series drawSeries(int n)
{
    // A root folder per n, so the two runs in one test don't share files.
    host::Host h(hosttest::TestRoot(std::to_string(n)));
    host::Project& p = h.project();
    p.addStory(1, 3.0, "2F");
    p.addZone(0, {{0, 0}, {12, 0}, {12, 8}, {0, 8}}, "1F");
    const API_Guid zone = p.addZone(1, {{0, 0}, {12, 0}, {12, 8}, {0, 8}}, "2F");
    host::StoredLibPart part;
    part.name = u"figure";
    part.params = {host::StoredParam::named("A"), host::StoredParam::named("B"),
                   host::StoredParam::named("pts", APIParT_RealNum, 4, 2)};
    const Int32 lib = p.addLibPart(part);
    // Written after the setup and before any figure, so undoing everything must reach exactly
    // this: the setup itself must leave no step.
    const std::string start = host::ProjectFile::write(p);
    for (int i = 0; i < n; ++i) {
        ACAPI_CallUndoableCommand("figure", [&]() -> GSErrCode {
            API_Element e{};
            e.header.typeID = API_ObjectID;
            ACAPI_Element_GetDefaults(&e, nullptr);
            // Placed on story 1, the same story as the zone the command renumbers.
            e.header.floorInd = 1;
            e.object.libInd = lib;
            e.object.pos = {2.0 * i, 0};
            GSErrCode err = ACAPI_Element_Create(&e, nullptr);
            if (err == NoError)
                err = setUserData(e.header, 64);
            if (err == NoError)
                err = ACAPI_Element_AttachObserver(e.header.guid);
            // The zone is read fresh in each command, and the first character of its room number
            // becomes the digit i % 10; for example, i = 13 gives '3'.
            API_Element z{};
            z.header.guid = zone;
            if (err == NoError)
                err = ACAPI_Element_Get(&z);
            z.zone.roomNoStr[0] = static_cast<GS::UniChar>(u'0' + i % 10);
            return err != NoError ? err : ACAPI_Element_Change(&z, nullptr, nullptr, 0, true);
        });
    }
    Series s;
    s.held = h.undoHistory().heldRecords();
    const std::string end = host::ProjectFile::write(p);
    // Undo and redo are repeated until they report there is nothing left.
    while (h.user().undo()) {
    }
    s.undoneAll = host::ProjectFile::write(p) == start;
    while (h.user().redo()) {
    }
    // Exactly n steps after the full redo: one per figure and none from the setup.
    s.redoneAll = host::ProjectFile::write(p) == end && h.undoHistory().steps().size() == static_cast<std::size_t>(n);
    return s;
}

TEST(UndoHistorySeries, HoldsWhatEachFigureChangedSoItGrowsAsTheFigures)
{
    const Series few = drawSeries(40);
    const Series twice = drawSeries(80);
    EXPECT_GT(few.held, 0u);
    // Twice the figures must give exactly twice the records, so each step's size does not depend
    // on how many came before.
    EXPECT_EQ(twice.held, 2 * few.held);
    // Each step: the new object (after) and the zone (before and after),
    // with the order's one entry.
    EXPECT_LE(few.held, 4u * 40u);
    EXPECT_TRUE(few.undoneAll && twice.undoneAll);
    EXPECT_TRUE(few.redoneAll && twice.redoneAll);
}

} // namespace
