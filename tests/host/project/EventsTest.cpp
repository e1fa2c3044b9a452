// Undoable commands, the host's undo and redo, and the notifications the
// user's actions raise.

#include "ProjectTestSupport.hpp"

namespace {

using projecttest::addOnLine;
using projecttest::HostFixture;

// One record for each element notification: its event code and the element's GUID.
struct Seen {
    API_ElementDBEventID id;
    API_Guid guid;
};
// Handlers are plain functions, so they reach the fixture through this pointer. It is only set
// between `SetUp` and `TearDown`, and while it is null `onElement` records nothing.
std::vector<Seen>* g_events = nullptr;
// Incremented by the captureless handlers and reset in `SetUp`.
int g_selections = 0;
int g_reservations = 0;

GSErrCode onElement(const API_NotifyElementType* ev)
{
    if (g_events != nullptr)
        g_events->push_back({ev->notifID, ev->elemHead.guid});
    return NoError;
}

class Events : public HostFixture {
protected:
    void SetUp() override
    {
        g_events = &events;
        g_selections = 0;
        g_reservations = 0;
        // With a null type the new-element handler catches every type. Installing the same
        // function as observer sends new-element events and observed-element events into one list.
        ACAPI_Notify_CatchNewElement(nullptr, onElement);
        ACAPI_Notify_InstallElementObserver(onElement);
        ACAPI_Notify_CatchSelectionChange([](const API_Neig*) -> GSErrCode { ++g_selections; return NoError; });
        ACAPI_Notify_CatchElementReservationChange(
            [](const GS::HashTable<API_Guid, short>&, const GS::HashSet<API_Guid>&,
               const GS::HashSet<API_Guid>&) -> GSErrCode { ++g_reservations; return NoError; });
    }
    // Clears the pointer so notifications after the test can't write into the destroyed `events`.
    void TearDown() override { g_events = nullptr; }

    // Keeps only the event codes, for comparing whole sequences.
    std::vector<API_ElementDBEventID> codes() const
    {
        std::vector<API_ElementDBEventID> c;
        for (const auto& e : events)
            c.push_back(e.id);
        return c;
    }

    std::vector<Seen> events;
};

using Codes = std::vector<API_ElementDBEventID>;

TEST_F(Events, WhatTheAddOnDoesItselfIsNotReported)
{
    API_Guid g = addOnLine(true);
    // The add-on's own creation raises no notification, yet it leaves one undo step.
    EXPECT_TRUE(events.empty());
    ASSERT_EQ(h.undoHistory().commandTitles().size(), 1u);
    EXPECT_EQ(h.undoHistory().commandTitles()[0], GS::UniString("求積図形作成", CC_UTF8));
    EXPECT_EQ(h.undoHistory().steps().size(), 1u);
    EXPECT_TRUE(h.project().element(g)->observed);
}

TEST_F(Events, UserDrawingCopyingEditingAndDeletingComeInBatches)
{
    API_Guid observed = addOnLine(true);
    API_Element e = h.project().defaults(API_LineID);
    API_Guid drawn = h.user().createElement(e);
    // One user action is wrapped in begin and end events, so the new element is `events[1]`.
    EXPECT_EQ(codes(), (Codes{APINotifyElement_BeginEvents, APINotifyElement_New, APINotifyElement_EndEvents}));
    EXPECT_EQ(events[1].guid, drawn);

    events.clear();
    // Copying the observed line is reported as one `Copy` inside a batch.
    auto copies = h.user().copyElements({observed});
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(codes(), (Codes{APINotifyElement_BeginEvents, APINotifyElement_Copy, APINotifyElement_EndEvents}));
    // A copy carries the user data and the observer.
    EXPECT_TRUE(h.project().element(copies[0])->userData.has_value());
    EXPECT_TRUE(h.project().element(copies[0])->observed);

    events.clear();
    h.user().changeElement(drawn, [](host::StoredElement& s) { s.elem.line.endC = {9, 9}; });
    EXPECT_TRUE(events.empty());  // not observed
    h.user().changeElement(observed, [](host::StoredElement& s) { s.elem.line.endC = {9, 9}; });
    EXPECT_EQ(codes(), (Codes{APINotifyElement_BeginEvents, APINotifyElement_Change, APINotifyElement_EndEvents}));

    events.clear();
    // Two elements are deleted but only one `Delete` is reported between begin and end. The
    // user-drawn line is not observed, as its change above raised nothing.
    h.user().deleteElements({observed, drawn});
    EXPECT_EQ(codes(), (Codes{APINotifyElement_BeginEvents, APINotifyElement_Delete, APINotifyElement_EndEvents}));
    EXPECT_EQ(h.project().element(observed), nullptr);
}

TEST_F(Events, UndoAndRedoRestoreElementsUserDataAndObservers)
{
    API_Guid g = addOnLine(true);
    h.user().deleteElements({g});
    events.clear();
    // Undoing the user's deletion brings the element back with its user data and its observer. It
    // is reported as `Undo_Deleted`.
    ASSERT_TRUE(h.user().undo());
    ASSERT_NE(h.project().element(g), nullptr);
    EXPECT_TRUE(h.project().element(g)->userData.has_value());
    EXPECT_TRUE(h.project().element(g)->observed);
    EXPECT_EQ(codes(), (Codes{APINotifyElement_BeginEvents, APINotifyElement_Undo_Deleted,
                              APINotifyElement_EndEvents}));
    events.clear();
    ASSERT_TRUE(h.user().redo());
    EXPECT_EQ(h.project().element(g), nullptr);
    EXPECT_EQ(codes(), (Codes{APINotifyElement_BeginEvents, APINotifyElement_Redo_Deleted,
                              APINotifyElement_EndEvents}));

    events.clear();
    ASSERT_TRUE(h.user().undo());  // the deletion
    // Two undos pass the deletion and then the add-on's creation, so the element is gone again.
    ASSERT_TRUE(h.user().undo());  // the creation
    EXPECT_EQ(h.project().element(g), nullptr);
    EXPECT_EQ(codes().back(), APINotifyElement_EndEvents);
    EXPECT_EQ(codes()[codes().size() - 2], APINotifyElement_Undo_Created);
    events.clear();
    ASSERT_TRUE(h.user().redo());
    EXPECT_EQ(codes()[1], APINotifyElement_Redo_Created);
    EXPECT_TRUE(h.user().redo());
    // Redo of the creation and then of the deletion succeed, and after that nothing is left to
    // redo.
    EXPECT_FALSE(h.user().redo());
}

TEST_F(Events, UndoOfAChangeIsReportedAsSuch)
{
    API_Guid g = addOnLine(true);
    ACAPI_CallUndoableCommand("Test", [&]() -> GSErrCode {
        API_Element e{};
        e.header.guid = g;
        ACAPI_Element_Get(&e);
        e.line.endC = {3, 3};
        return ACAPI_Element_Change(&e, nullptr, nullptr, 0, true);
    });
    events.clear();
    ASSERT_TRUE(h.user().undo());
    EXPECT_EQ(codes()[1], APINotifyElement_Undo_Modified);
    // Undo restores the end x of 1 that `addOnLine` created.
    EXPECT_EQ(h.project().element(g)->elem.line.endC.x, 1.0);
    events.clear();
    ASSERT_TRUE(h.user().redo());
    EXPECT_EQ(codes()[1], APINotifyElement_Redo_Modified);
    EXPECT_EQ(h.project().element(g)->elem.line.endC.x, 3.0);
}

TEST_F(Events, CommandsThatChangeNothingLeaveNoStep)
{
    // A command that returns an error other than `NoError` changes nothing and records no step, so
    // there is nothing to undo.
    EXPECT_EQ(ACAPI_CallUndoableCommand("", []() -> GSErrCode { return APIERR_CANCEL; }), APIERR_CANCEL);
    EXPECT_TRUE(h.undoHistory().steps().empty());
    EXPECT_FALSE(h.user().undo());
}

TEST_F(Events, StorySelectionAndReservationEvents)
{
    // Static because a captureless lambda, which converts to the handler's function pointer, can
    // only reach statics.
    static std::vector<Int32> project;
    project.clear();
    ACAPI_Notify_CatchProjectEvent(0x180FFF, [](API_NotifyEventID id, Int32) -> GSErrCode {
        project.push_back(id);
        return NoError;
    });
    h.project().addStory(1, 3.0, "2F");
    EXPECT_TRUE(h.user().changeStory(1));
    // Story 5 doesn't exist: the change fails and raises no event, so only the one `ChangeFloor`
    // is recorded.
    EXPECT_FALSE(h.user().changeStory(5));
    EXPECT_EQ(project, (std::vector<Int32>{APINotify_ChangeFloor}));
    EXPECT_EQ(h.project().currentStory(), 1);

    API_Guid g = h.project().addLine(1, {0, 0}, {1, 0});
    h.user().select({g});
    // A selection by the user is reported.
    EXPECT_EQ(g_selections, 1);
    API_SelectionInfo info{};
    GS::Array<API_Neig> neigs;
    ASSERT_EQ(ACAPI_Selection_Get(&info, &neigs, false), NoError);
    ASSERT_EQ(neigs.GetSize(), 1u);
    EXPECT_EQ(neigs[0].guid, g);
    ACAPI_Element_DeselectAll();
    EXPECT_EQ(ACAPI_Selection_Get(&info, &neigs, false), APIERR_NOSEL);
    // `DeselectAll` made the selection empty, yet the count did not change.
    EXPECT_EQ(g_selections, 1);  // the add-on's own selection is not reported

    h.teamwork().connect(true, 1);
    h.teamwork().reserveByOther(g, 2);
    // Each reservation or release by another member is reported right away.
    EXPECT_EQ(g_reservations, 1);
    h.teamwork().releaseByOther(g);
    EXPECT_EQ(g_reservations, 2);
    // The add-on's reservation is reported once its call has returned.
    EXPECT_EQ(h.user().chooseMenu(32500, 1), APIERR_BADID);
    GS::Array<API_Guid> list{g};
    ASSERT_EQ(ACAPI_TeamworkControl_ReserveElements(list, nullptr), NoError);
    // The add-on's own reservation is held back until the notifications are flushed.
    EXPECT_EQ(g_reservations, 2);
    h.notifications().flush();
    EXPECT_EQ(g_reservations, 3);

    // Removing the handlers stops the events.
    ACAPI_Notify_CatchProjectEvent(0x180FFF, nullptr);
    // With the handler removed, this story change adds nothing to `project`.
    h.user().changeStory(0);
    EXPECT_EQ(project.size(), 1u);
}

TEST_F(Events, TheUserReturnsToTheFloorPlan)
{
    h.project().setCurrentWindowType(APIWind_WorksheetID);
    // Leaves a worksheet window current. `showFloorPlan` must reset both the window type and the
    // current database.
    h.project().setCurrentDatabase(-1);
    h.user().showFloorPlan();
    API_WindowInfo info{};
    ASSERT_EQ(ACAPI_Database(APIDb_GetCurrentDatabaseID, &info), NoError);
    EXPECT_EQ(info.typeID, APIWind_FloorPlanID);
    EXPECT_EQ(h.project().currentWindowType(), APIWind_FloorPlanID);
}

TEST_F(Events, MenusAndModelessWindowsReachTheAddOn)
{
    // Statics are reached from captureless lambdas and reset here, because they outlive each test.
    static int chosen = 0;
    static std::vector<Int32> messages;
    chosen = 0;
    messages.clear();
    // Registers menu 32500 with prompt string 32520. Choosing item 1 below calls the handler with
    // item index 1.
    ASSERT_EQ(ACAPI_Register_Menu(32500, 32520, 5, 0), NoError);
    ASSERT_EQ(ACAPI_Install_MenuHandler(32500, [](const API_MenuParams* p) -> GSErrCode {
                  chosen = p->menuItemRef.itemIndex;
                  return NoError;
              }),
              NoError);
    EXPECT_EQ(h.user().chooseMenu(32500, 1), NoError);
    EXPECT_EQ(chosen, 1);
    ASSERT_EQ(h.menus().registered().size(), 1u);
    EXPECT_EQ(h.menus().registered()[0].promptStrResID, 32520);

    ASSERT_EQ(ACAPI_RegisterModelessWindow(32400, [](Int32, API_PaletteMessageID m, Int64) -> GSErrCode {
                  messages.push_back(m);
                  return NoError;
              }, API_PalEnabled_FloorPlan),
              NoError);
    EXPECT_EQ(h.user().sendPaletteMessage(32400, APIPalMsg_HidePalette_Begin), NoError);
    EXPECT_EQ(h.user().sendPaletteMessage(32400, APIPalMsg_ClosePalette), NoError);
    EXPECT_EQ(messages, (std::vector<Int32>{APIPalMsg_HidePalette_Begin, APIPalMsg_ClosePalette}));
    // After unregistering, palette messages to 32400 are refused with `APIERR_BADID`.
    ASSERT_EQ(ACAPI_UnregisterModelessWindow(32400), NoError);
    EXPECT_EQ(h.user().sendPaletteMessage(32400, APIPalMsg_ClosePalette), APIERR_BADID);
}

} // namespace
