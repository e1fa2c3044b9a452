/*
 * Tests CDGDlgCore, the base of the dialogs, and the DlgCallBack through which the host reaches
 * them. DlgCallBack takes the dialog object from the user data and calls the DoMsg handler that
 * matches the message. For some handlers it passes the result back to the host, and for the rest
 * it answers 0. PlainDialog runs whole modal sessions scripted through the emulated dialog
 * manager, and MockDialog checks the message routing one call at a time. The helper tests drive
 * the static pop-up, text, enabling and sizing helpers on a modeless copy of the same layout.
 */
#include "platform/dialogs/DGDlgCore.hpp"

#include "host/emulator/DialogDriver.hpp"
#include "host/emulator/DialogManager.hpp"
#include "host/emulator/Host.hpp"

#include "dialogs/DialogTestSupport.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using ::testing::_;
using ::testing::Return;
using ::testing::StrictMock;

// A dialog that overrides only what every dialog must.
class PlainDialog : public CDGDlgCore {
public:
    // Resource 31200 is the layout that the fixture registers.
    PlainDialog() : CDGDlgCore(31200) {}
    void DoMsgChange(short, short item, long long) override { changed.push_back(item); }
    short DoMsgClose(short, short item) override
    {
        closedWith = item;
        return item;
    }
    // With save, it counts the call and answers with accept; without save, it records the id it
    // got and still runs the base version, which fills the controls.
    bool UpdateData(short dialId, bool save) override
    {
        if (save)
            ++validations;
        else
            initialised = dialId;
        return save ? accept : CDGDlgCore::UpdateData(dialId, save);
    }

    bool accept = true;
    int validations = 0;
    short initialised = 0;
    short closedWith = 0;
    std::vector<short> changed;
};

// Every handler mocked, to see which one a message reaches.
class MockDialog : public CDGDlgCore {
public:
    MockDialog() : CDGDlgCore(31200) {}
    MOCK_METHOD(bool, UpdateData, (short, bool), (override));
    MOCK_METHOD(short, DoMsgClick, (short, short, long long), (override));
    MOCK_METHOD(short, DoMsgDoubleClick, (short, short, long long), (override));
    MOCK_METHOD(void, DoMsgChange, (short, short, long long), (override));
    MOCK_METHOD(void, DoMsgTrack, (short, short, long long), (override));
    MOCK_METHOD(void, DoMsgInit, (short), (override));
    MOCK_METHOD(short, DoMsgClose, (short, short), (override));
    MOCK_METHOD(short, DoMsgHotKey, (short, short), (override));
    MOCK_METHOD(short, DoMsgUser, (short, short, short, long long), (override));
    MOCK_METHOD(void, DoMsgTopStatusChange, (short, DG::PanelTopStatusChangeEventArg*), (override));
    MOCK_METHOD(void, DoMsgActivate, (short, long long), (override));
    MOCK_METHOD(void, DoMsgResize, (short, DG::ResizeEventArg*), (override));
    MOCK_METHOD(void, DoMsgGrow, (short, short, short), (override));
    MOCK_METHOD(void, DoMsgUpdate, (short, short, long long), (override));
    MOCK_METHOD(short, DoMsgDragDrop, (short, short, DG::DragDropEventArg*), (override));
    MOCK_METHOD(bool, DoMsgListHeaderClick, (short, short, DG::ListBoxHeaderEventArg*), (override));
    MOCK_METHOD(void, DoMsgSplitterDrag, (short, short, DG::SplitterDragEventArg*), (override));
    MOCK_METHOD(short, DoMsgBackgroundPaint, (short, short, DG::PanelBackgroundPaintEventArg*), (override));
    MOCK_METHOD(short, DoMsgListHeaderResize, (short, short, DG::ListBoxHeaderEventArg*), (override));

    // Calls DlgCallBack as the host would, with 7 as the dialog id and this object as the user
    // data, so every expectation below also checks that id 7 reaches the handler.
    short Send(short message, short item, DGMessageData data)
    {
        return DlgCallBack(message, 7, item, reinterpret_cast<DGUserData>(this), data);
    }
};

class DGDlgCoreTest : public ::testing::Test {
protected:
    DGDlgCoreTest() : h(platformtest::TestRoot("dlgcore"))
    {
        // Item 1 is the OK button and item 2 the Cancel button, which the clicks on DG_OK and
        // DG_CANCEL rely on; minsize and grow 1 matter to the sizing test.
        h.dialogs().layouts().addText("dialog 31200 300 200\nminsize 100 100\ngrow 1\n"
                                      "item 1 button 0 0 10 10 \"OK\"\nitem 2 button 20 0 30 10\n"
                                      "item 3 textedit 0 20 100 40\nitem 4 popup 0 50 100 70\n");
    }

    host::Host h;
};

TEST_F(DGDlgCoreTest, PlainDialogClosesWithOneOnOkAndTwoOnCancel)
{
    for (short item : {DG_OK, DG_CANCEL}) {
        PlainDialog dlg;
        // The script runs while the modal dialog is open: editing item 3 sends one change message,
        // and then the click closes the dialog.
        h.dialogs().onDialog(31200, [item](host::DialogDriver& d) {
            d.setText(3, "x");
            d.click(item);
        });
        EXPECT_EQ(dlg.DoModal(), item);
        EXPECT_EQ(dlg.initialised, 31200) << "the default init fills the controls";
        EXPECT_EQ(dlg.closedWith, item);
        // UpdateData with save is asked for only on OK; Cancel closes without validating.
        EXPECT_EQ(dlg.validations, item == DG_OK ? 1 : 0);
        EXPECT_EQ(dlg.changed, std::vector<short>{3});
        EXPECT_EQ(dlg.m_DialogID, 0) << "a modal dialog learns its id from the handlers only";
    }
    // No dialog was left open for the host to cancel.
    EXPECT_TRUE(h.dialogs().cancelledDialogs().empty());
}

TEST_F(DGDlgCoreTest, RefusedValidationKeepsTheDialogOpen)
{
    PlainDialog dlg;
    dlg.accept = false;
    bool openAfterOk = false;
    h.dialogs().onDialog(31200, [&](host::DialogDriver& d) {
        // With accept false the OK click is refused, so the dialog stays open and only the Cancel
        // click ends it.
        d.click(DG_OK);
        openAfterOk = d.isOpen();
        d.click(DG_CANCEL);
    });
    EXPECT_EQ(dlg.DoModal(), DG_CANCEL);
    EXPECT_TRUE(openAfterOk);
    EXPECT_EQ(dlg.validations, 1);
}

TEST_F(DGDlgCoreTest, OtherClicksDoNotCloseAndFocusGoesToTheFirstItem)
{
    PlainDialog dlg;
    // Called outside a session: clicks and double-clicks on an ordinary item answer 0, and that
    // does not close the dialog.
    EXPECT_EQ(dlg.DoMsgClick(1, 3, 0), 0);
    EXPECT_EQ(dlg.DoMsgDoubleClick(1, 3, 0), 0);
    h.dialogs().onDialog(31200, [&](host::DialogDriver& d) { d.click(DG_OK); });
    dlg.DoModal();
    // The init path sets the focus, and the call log shows it as dialog 31200 with item -1.
    EXPECT_THAT(h.dialogs().calls(), ::testing::Contains("DGSetFocus(31200,-1)"));
}

TEST(DlgCallBack, GrowSplitsTheDataIntoTwoSignedHalves)
{
    StrictMock<MockDialog> dlg;
    // 0xFFFF0005 splits into the low half 5 and the high half 0xFFFF, which is read as -1; the
    // item argument is not passed on.
    EXPECT_CALL(dlg, DoMsgGrow(7, 5, -1));
    EXPECT_EQ(dlg.Send(DG_MSG_GROW, 0, 0xFFFF0005LL), 0);
}

TEST(DlgCallBack, UnhandledMessagesReachNoHandlerAndAnswerZero)
{
    StrictMock<MockDialog> dlg;
    // StrictMock fails on any handler call, so each of these ids must reach no handler and answer
    // 0. This includes 0x3FFE, just below the first id that goes to DoMsgUser.
    for (short message : {0, -5, 2, 8, 9, 10, 18, 19, 20, 21, 24, 26, 28, 100, 0x3FFE})
        EXPECT_EQ(dlg.Send(message, 1, 1), 0) << message;
}

TEST(DlgCallBack, UserMessagesGetTheirNumber)
{
    StrictMock<MockDialog> dlg;
    // A user message passes its own number first, then the dialog id, the item and the data.
    EXPECT_CALL(dlg, DoMsgUser(0x3FFF, 7, 2, 9)).WillOnce(Return(11));
    EXPECT_CALL(dlg, DoMsgUser(0x4000, 7, 2, 9)).WillOnce(Return(12));
    EXPECT_EQ(dlg.Send(0x3FFF, 2, 9), 11);
    EXPECT_EQ(dlg.Send(0x4000, 2, 9), 12);
}

TEST(DlgCallBack, ResultsOfClickCloseHotKeyDragAndHeaderGoBack)
{
    StrictMock<MockDialog> dlg;
    DG::ListBoxHeaderEventArg header;
    DG::DragDropEventArg drag;
    EXPECT_CALL(dlg, DoMsgClick(7, 4, 3)).WillOnce(Return(4));
    EXPECT_CALL(dlg, DoMsgClose(7, 2)).WillOnce(Return(2));
    EXPECT_CALL(dlg, DoMsgHotKey(7, 5)).WillOnce(Return(6));
    EXPECT_CALL(dlg, DoMsgDragDrop(7, 6, &drag)).WillOnce(Return(1));
    // A true from the header-click handler comes back as 1.
    EXPECT_CALL(dlg, DoMsgListHeaderClick(7, 8, &header)).WillOnce(Return(true));
    EXPECT_CALL(dlg, DoMsgListHeaderResize(7, 8, &header)).WillOnce(Return(3));
    // The background-paint argument is matched loosely because the data sent is 0.
    EXPECT_CALL(dlg, DoMsgBackgroundPaint(7, 9, _)).WillOnce(Return(5));
    EXPECT_EQ(dlg.Send(DG_MSG_CLICK, 4, 3), 4);
    EXPECT_EQ(dlg.Send(DG_MSG_CLOSE, 2, 0), 2);
    EXPECT_EQ(dlg.Send(DG_MSG_HOTKEY, 5, 0), 6);
    EXPECT_EQ(dlg.Send(DG_MSG_DRAGDROP, 6, reinterpret_cast<DGMessageData>(&drag)), 1);
    EXPECT_EQ(dlg.Send(DG_MSG_LISTHEADERCLICK, 8, reinterpret_cast<DGMessageData>(&header)), 1);
    EXPECT_EQ(dlg.Send(DG_MSG_LISTHEADERRESIZE, 8, reinterpret_cast<DGMessageData>(&header)), 3);
    EXPECT_EQ(dlg.Send(DG_MSG_BACKGROUNDPAINT, 9, 0), 5);
}

TEST(DlgCallBack, OtherHandlersAnswerZeroWhateverTheyDo)
{
    StrictMock<MockDialog> dlg;
    DG::ResizeEventArg resize;
    DG::SplitterDragEventArg splitter;
    DG::PanelTopStatusChangeEventArg top;
    // This handler's 9 is dropped, because the callback answers 0 for double-clicks.
    EXPECT_CALL(dlg, DoMsgDoubleClick(7, 1, 2)).WillOnce(Return(9));
    EXPECT_CALL(dlg, DoMsgChange(7, 1, 2));
    EXPECT_CALL(dlg, DoMsgTrack(7, 1, 2));
    EXPECT_CALL(dlg, DoMsgResize(7, &resize));
    EXPECT_CALL(dlg, DoMsgActivate(7, 2));
    EXPECT_CALL(dlg, DoMsgTopStatusChange(7, &top));
    EXPECT_CALL(dlg, DoMsgUpdate(7, 1, 2));
    EXPECT_CALL(dlg, DoMsgSplitterDrag(7, 1, &splitter));
    // With data 0 the header argument is matched loosely, and a false answer gives 0.
    EXPECT_CALL(dlg, DoMsgListHeaderClick(7, 1, _)).WillOnce(Return(false));
    EXPECT_EQ(dlg.Send(DG_MSG_DOUBLECLICK, 1, 2), 0);
    EXPECT_EQ(dlg.Send(DG_MSG_CHANGE, 1, 2), 0);
    EXPECT_EQ(dlg.Send(DG_MSG_TRACK, 1, 2), 0);
    EXPECT_EQ(dlg.Send(DG_MSG_RESIZE, 1, reinterpret_cast<DGMessageData>(&resize)), 0);
    EXPECT_EQ(dlg.Send(DG_MSG_ACTIVATE, 1, 2), 0);
    EXPECT_EQ(dlg.Send(DG_MSG_TOPSTATUSCHANGE, 1, reinterpret_cast<DGMessageData>(&top)), 0);
    EXPECT_EQ(dlg.Send(DG_MSG_UPDATE, 1, 2), 0);
    EXPECT_EQ(dlg.Send(DG_MSG_SPLITTERDRAG, 1, reinterpret_cast<DGMessageData>(&splitter)), 0);
    EXPECT_EQ(dlg.Send(DG_MSG_LISTHEADERCLICK, 1, 0), 0);
}

TEST_F(DGDlgCoreTest, InitMessageCallsTheHandlerThenSetsTheFocus)
{
    // Uses the fixture's host for the focus call that follows the handler; the strict mock shows
    // that no other handler runs.
    StrictMock<MockDialog> dlg;
    EXPECT_CALL(dlg, DoMsgInit(7));
    EXPECT_EQ(dlg.Send(DG_MSG_INIT, 0, 0), 0);
}

// --- Control helpers --------------------------------------------------------

class DGDlgHelpersTest : public DGDlgCoreTest {
protected:
    // Opens the 31200 layout modelessly so the static helpers have a live dialog id without a
    // modal session.
    DGDlgHelpersTest() { id = DGModelessInit(0, 31200, 0, nullptr, 0, 0); }
    short id = 0;
};

TEST_F(DGDlgHelpersTest, PopUpSearchOnAnEmptyPopUpFindsNothingAndSelectsNothing)
{
    // Item 4 is a pop-up with no items: the search answers 0, and selecting leaves the selection
    // at 0.
    EXPECT_EQ(CDGDlgCore::PopUpSearchIndex(id, 4, 5), 0);
    CDGDlgCore::PopUpSelectItemUserData(id, 4, 5);
    EXPECT_EQ(DGPopUpGetSelected(id, 4), 0);
    EXPECT_EQ(CDGDlgCore::PopUpSelectedUserData(id, 4), 0);
}

TEST_F(DGDlgHelpersTest, PopUpValuesAreSearchedFromTheTop)
{
    CDGDlgCore::PopUpInsert(id, 4, GS::UniString("a"), 7);
    // A value beyond 32 bits, which is kept whole through insert, search and read-back.
    CDGDlgCore::PopUpInsert(id, 4, GS::UniString("b"), 0x123456789LL);
    CDGDlgCore::PopUpInsert(id, 4, GS::UniString("c"), 7);
    CDGDlgCore::PopUpInsert(id, 4, GS::UniString("d"), 0);
    EXPECT_EQ(DGPopUpGetItemText(id, 4, 2), GS::UniString("b"));
    EXPECT_EQ(CDGDlgCore::PopUpSearchIndex(id, 4, 7), 1) << "two items with one value: the lower";
    CDGDlgCore::PopUpSelectItemUserData(id, 4, 0x123456789LL);
    EXPECT_EQ(DGPopUpGetSelected(id, 4), 2);
    EXPECT_EQ(CDGDlgCore::PopUpSelectedUserData(id, 4), 0x123456789LL);
    // The two select forms differ on a missing value. Data2 falls back to the item whose value is
    // 0, which is item 4, while the plain form ends with the selection at 0.
    CDGDlgCore::PopUpSelectItemUserData2(id, 4, 99);
    EXPECT_EQ(DGPopUpGetSelected(id, 4), 4) << "a missing value selects the item of value 0";
    CDGDlgCore::PopUpSelectItemUserData(id, 4, 99);
    EXPECT_EQ(DGPopUpGetSelected(id, 4), 0);
}

TEST_F(DGDlgHelpersTest, PopUpSelectNewFallsBackToTheFirstItemAndTellsItsValue)
{
    CDGDlgCore::PopUpInsert(id, 4, GS::UniString("a"), 30);
    CDGDlgCore::PopUpInsert(id, 4, GS::UniString("b"), 40);
    std::int32_t value = 40;
    // Takes the value by pointer. A value that is found selects its item and stays as it is; a
    // missing one selects item 1 and is overwritten with item 1's value, 30.
    CDGDlgCore::PopUpSelectItemUserDataNew(id, 4, &value);
    EXPECT_EQ(DGPopUpGetSelected(id, 4), 2);
    EXPECT_EQ(value, 40);
    value = 99;
    CDGDlgCore::PopUpSelectItemUserDataNew(id, 4, &value);
    EXPECT_EQ(DGPopUpGetSelected(id, 4), 1);
    EXPECT_EQ(value, 30);
}

TEST_F(DGDlgHelpersTest, ItemTextAndEnabling)
{
    // Non-ASCII text round-trips through the item.
    CDGDlgCore::SetItemText(id, 3, GS::UniString("求積", CC_UTF8));
    EXPECT_EQ(CDGDlgCore::GetItemText(id, 3), GS::UniString("求積", CC_UTF8));
    CDGDlgCore::EnableItem(id, 3, false);
    EXPECT_FALSE(DGIsItemEnabled(id, 3));
    CDGDlgCore::EnableItem(id, 3, true);
    EXPECT_TRUE(DGIsItemEnabled(id, 3));
}

TEST_F(DGDlgHelpersTest, DialogSizeGrowsToTheLayoutPlusTheExtraAndRestoresTheGrowType)
{
    PlainDialog dlg;
    h.dialogs().clearCalls();
    // At the layout size nothing is set, so the log holds only the two size queries.
    dlg.SetDialogSize(id, 0, 0);
    EXPECT_TRUE(h.dialogs().calls().size() == 2u) << "sizes agree: only the two size queries";
    // The 300x200 layout plus 10 and 28 gives 310x228, and the layout's grow type 1 is back
    // afterwards.
    dlg.SetDialogSize(id, 10, 28);
    EXPECT_EQ(DGGetClientWidth(id), 310);
    EXPECT_EQ(DGGetClientHeight(id), 228);
    EXPECT_EQ(DGGetDialogGrowType(id), 1);
    // The extras are relative to the layout, not to the current size: -50 gives a height of 150,
    // below the layout and above the minimum of 100.
    dlg.SetDialogSize(id, 0, -50);
    EXPECT_EQ(DGGetClientWidth(id), 300) << "shrinks back as well";
    EXPECT_EQ(DGGetClientHeight(id), 150);
}

} // namespace
