/*
 * Exercises the palette base class. CmdOpenPalette opens and closes the palette, and the host's
 * palette messages disable, hide, re-show and close it. A user's show and hide interact with those
 * messages through the static HiddenByUser and HiddenByAC flags. PaletteDlgCallBack sends each
 * dialog message to its handler. The fixture resets both static flags before and after every test
 * because they are shared by all palettes. TestPalette records change and close messages and
 * counts EnableItem(short) calls. MockPalette is used as a strict mock, so any handler a message
 * reaches without an expectation fails the test.
 */
#include "platform/dialogs/DGPaletteCore.hpp"

#include "library/core/QelAssert.hpp"

#include "host/emulator/DialogDriver.hpp"
#include "host/emulator/DialogManager.hpp"
#include "host/emulator/Host.hpp"
#include "host/emulator/project/User.hpp"

#include "dialogs/DialogTestSupport.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ::testing::_;
using ::testing::ElementsAre;
using ::testing::Return;
using ::testing::StrictMock;

class TestPalette : public CDGPaletteCore {
public:
    TestPalette() : CDGPaletteCore(31400) {}
    void DoMsgChange(short, short item, long long) override { changed.push_back(item); }
    // Each close item is recorded so tests can see whether a close ran and which item caused it.
    short DoMsgClose(short, short item) override
    {
        closedWith.push_back(item);
        return 0;
    }
    // Open and close go to the base's real init and close, so both the toggle command and the
    // host's close message follow the real paths.
    GSErrCode OpenPalette() override { return DoPaletteInit(); }
    void ClosePalette() override { DoPaletteClose(); }
    // The count shows whether the end of the host's hiding re-enabled the controls. The
    // using-declaration below keeps the base's other EnableItem overloads, such as EnableItem(3,
    // false), callable, because overriding one overload hides the rest.
    void EnableItem(short dialId) override
    {
        ++enables;
        CDGPaletteCore::EnableItem(dialId);
    }
    using CDGPaletteCore::EnableItem;

    std::vector<short> changed;
    std::vector<short> closedWith;
    int enables = 0;
};

// Every handler is mocked, so a StrictMock reports any message that reaches a handler it should
// not.
class MockPalette : public CDGPaletteCore {
public:
    MockPalette() : CDGPaletteCore(31400) {}
    MOCK_METHOD(bool, UpdateData, (short, bool), (override));
    MOCK_METHOD(short, DoMsgClick, (short, short, long long), (override));
    MOCK_METHOD(void, DoMsgDoubleClick, (short, short, long long), (override));
    MOCK_METHOD(void, DoMsgChange, (short, short, long long), (override));
    MOCK_METHOD(void, DoMsgTrack, (short, short, long long), (override));
    MOCK_METHOD(short, DoMsgClose, (short, short), (override));
    MOCK_METHOD(void, DoMsgUpdate, (short, short, long long), (override));
    MOCK_METHOD(void, DoMsgInit, (short), (override));
    MOCK_METHOD(short, DoMsgUser, (short, short, short, long long), (override));
    MOCK_METHOD(short, DoMsgTopStatusChange, (short, short, DG::PanelTopStatusChangeEventArg*), (override));
    MOCK_METHOD(void, DoMsgResize, (short, DG::ResizeEventArg*), (override));
    MOCK_METHOD(void, DoMsgGrow, (short, short, short), (override));
    MOCK_METHOD(short, DoMsgDragDrop, (short, short, DG::DragDropEventArg*), (override));
    MOCK_METHOD(bool, DoMsgListHeaderClick, (short, short, DG::ListBoxHeaderEventArg*), (override));
    MOCK_METHOD(void, DoMsgSplitterDrag, (short, short, DG::SplitterDragEventArg*), (override));
    MOCK_METHOD(short, DoMsgListHeaderDrag, (short, short, DG::ListBoxHeaderEventArg*), (override));
    MOCK_METHOD(short, DoMsgListHeaderResize, (short, short, DG::ListBoxHeaderEventArg*), (override));
    MOCK_METHOD(short, DoMsgBackgroundPaint, (short, short, DG::PanelBackgroundPaintEventArg*), (override));
    MOCK_METHOD(GSErrCode, OpenPalette, (), (override));
    MOCK_METHOD(void, ClosePalette, (), (override));

    // This calls the callback as the dialog manager would, with dialog id 9 and the palette itself
    // as user data.
    short Send(short message, short item, DGMessageData data)
    {
        return PaletteDlgCallBack(message, 9, item, reinterpret_cast<DGUserData>(this), data);
    }
};

class DGPaletteCoreTest : public ::testing::Test {
protected:
    DGPaletteCoreTest() : h(platformtest::TestRoot("palette"))
    {
        h.dialogs().layouts().addText("palette 31400 200 300\nitem 1 button 0 0 10 10\n"
                                      "item 2 popup 0 20 100 40\nitem 3 check 0 50 100 70\n");
        // The flags are static and shared, so a flag left set by one test would change how the
        // next test's palette shows.
        CDGPaletteCore::HiddenByUser() = false;
        CDGPaletteCore::HiddenByAC() = false;
    }
    ~DGPaletteCoreTest() override
    {
        CDGPaletteCore::HiddenByUser() = false;
        CDGPaletteCore::HiddenByAC() = false;
    }

    GSErrCode Host(Int32 dialId, API_PaletteMessageID message)
    {
        // The message goes through the emulated host, which passes it on only to palettes it has
        // registered.
        return h.user().sendPaletteMessage(dialId, message);
    }

    host::Host h;
};

TEST_F(DGPaletteCoreTest, OpensVisibleAndRegisteredThenTogglesClosed)
{
    TestPalette pal;
    EXPECT_FALSE(pal.IsOn());
    // The first toggle opens the palette visible, registered and with focus set to -1.
    pal.CmdOpenPalette();
    ASSERT_TRUE(pal.IsOn());
    EXPECT_EQ(DGIsModelessDialogVisible(pal.m_PaletteID), 1);
    EXPECT_THAT(h.dialogs().calls(), ::testing::Contains("DGSetFocus(31400,-1)"));
    // A second init on an open palette does nothing and reports no error.
    EXPECT_EQ(pal.DoPaletteInit(), NoError) << "already open: nothing more";
    // Toggling an open palette closes it through DoMsgClose exactly once and clears the id.
    pal.CmdOpenPalette();
    EXPECT_FALSE(pal.IsOn());
    EXPECT_EQ(pal.m_PaletteID, 0);
    EXPECT_EQ(pal.closedWith.size(), 1u);
}

TEST_F(DGPaletteCoreTest, ToggleClearsTheIdOfAWindowThatAlreadyWent)
{
    TestPalette pal;
    pal.CmdOpenPalette();
    short id = pal.m_PaletteID;
    // With the callback gone, the close is never reported, so the palette keeps a stale id.
    h.dialogs().dialog(id)->callback = nullptr;  // the window goes without telling the palette
    DGModelessClose(id);
    EXPECT_NE(pal.m_PaletteID, 0);
    // The toggle sees that the window is gone, clears the id and does not reopen it.
    pal.CmdOpenPalette();
    EXPECT_EQ(pal.m_PaletteID, 0);
    EXPECT_FALSE(pal.IsOn());
}

TEST_F(DGPaletteCoreTest, APaletteWithoutALayoutFailsToOpen)
{
    struct Missing : TestPalette {
        // No layout is loaded under this resource id, so init fails with APIERR_GENERAL and the id
        // stays 0.
        Missing() { m_ResID = 29998; }
    } pal;
    EXPECT_EQ(pal.DoPaletteInit(), APIERR_GENERAL);
    EXPECT_EQ(pal.m_PaletteID, 0);
}

TEST_F(DGPaletteCoreTest, TheCloseBoxClosesThroughTheDefaultClick)
{
    TestPalette pal;
    pal.OpenPalette();
    // A click on item 1 returns 0 and does not close; only the close box closes, and it passes -1
    // to DoMsgClose.
    EXPECT_EQ(pal.DoMsgClick(pal.m_PaletteID, 1, 0), 0);
    h.dialogs().driver(pal.m_PaletteID).closeBox();
    EXPECT_EQ(pal.m_PaletteID, 0);
    EXPECT_THAT(pal.closedWith, ElementsAre(-1));
}

TEST_F(DGPaletteCoreTest, TheHostClosesARegisteredPalette)
{
    TestPalette pal;
    pal.OpenPalette();
    short id = pal.m_PaletteID;
    EXPECT_EQ(Host(id, APIPalMsg_ClosePalette), NoError);
    EXPECT_EQ(pal.m_PaletteID, 0);
    EXPECT_EQ(DGIsDialogOpen(id), 0);
    // The close message also unregisters the palette, so a second close is refused.
    EXPECT_NE(Host(id, APIPalMsg_ClosePalette), NoError) << "unregistered by the close message";
}

TEST_F(DGPaletteCoreTest, HostHidingBringsBackOnlyWhatWasVisibleAndReEnablesIt)
{
    TestPalette pal;
    pal.OpenPalette();
    short id = pal.m_PaletteID;
    Host(id, APIPalMsg_DisableItems_Begin);
    EXPECT_FALSE(DGIsItemEnabled(id, 2));
    Host(id, APIPalMsg_HidePalette_Begin);
    EXPECT_EQ(DGIsModelessDialogVisible(id), 0);
    Host(id, APIPalMsg_HidePalette_End);
    EXPECT_EQ(DGIsModelessDialogVisible(id), 1);
    // The end of the host's hiding shows the palette again and re-enables the controls that
    // DisableItems_Begin turned off.
    EXPECT_TRUE(DGIsItemEnabled(id, 2)) << "controls come back enabled";

    // Once the palette has been hidden by its own call, the host's end of hiding leaves it hidden
    // but still re-enables it once.
    pal.HidePalette();
    int enables = pal.enables;
    Host(id, APIPalMsg_HidePalette_Begin);
    Host(id, APIPalMsg_HidePalette_End);
    EXPECT_EQ(DGIsModelessDialogVisible(id), 0) << "hidden before the host hid it: stays hidden";
    EXPECT_EQ(pal.enables, enables + 1);
}

TEST_F(DGPaletteCoreTest, APaletteTheUserHidStaysHiddenAndDisabledThroughTheHostsHiding)
{
    TestPalette pal;
    pal.OpenPalette();
    short id = pal.m_PaletteID;
    // This toggle hides the palette and sets HiddenByUser; the host's later hide and end must not
    // undo either.
    pal.Do_PaletteShowHide(id, true, false);
    EXPECT_EQ(DGIsModelessDialogVisible(id), 0);
    EXPECT_TRUE(CDGPaletteCore::HiddenByUser());
    Host(id, APIPalMsg_DisableItems_Begin);
    Host(id, APIPalMsg_HidePalette_Begin);
    Host(id, APIPalMsg_HidePalette_End);
    EXPECT_EQ(DGIsModelessDialogVisible(id), 0);
    EXPECT_FALSE(DGIsItemEnabled(id, 2)) << "not re-enabled at the end of the host's hiding";
    // EnableItem is never called, so item 2 stays disabled from DisableItems_Begin.
    EXPECT_EQ(pal.enables, 0);
    // The same toggle shows the palette again and clears the flag.
    pal.Do_PaletteShowHide(id, true, false);
    EXPECT_EQ(DGIsModelessDialogVisible(id), 1);
    EXPECT_FALSE(CDGPaletteCore::HiddenByUser());
}

TEST_F(DGPaletteCoreTest, TheUsersShowDoesNothingWhileTheHostHides)
{
    TestPalette pal;
    pal.OpenPalette();
    short id = pal.m_PaletteID;
    Host(id, APIPalMsg_HidePalette_Begin);
    // While the host hides the palette, the user's show is ignored.
    pal.Do_PaletteShowHide(id, true, false);
    EXPECT_EQ(DGIsModelessDialogVisible(id), 0);
    pal.Do_PaletteShowHide(0, true, false);
    // DoPaletteShowHide toggles visibility whether or not the host is hiding.
    pal.DoPaletteShowHide();
    EXPECT_EQ(DGIsModelessDialogVisible(id), 1) << "the palette's own command shows it regardless";
    pal.DoPaletteShowHide();
    EXPECT_EQ(DGIsModelessDialogVisible(id), 0);
}

TEST_F(DGPaletteCoreTest, ControlsAreDisabledAndEnabledByTheHostAndTheMembers)
{
    TestPalette pal;
    pal.OpenPalette();
    short id = pal.m_PaletteID;
    pal.DisablePaletteControls(0, true);
    EXPECT_FALSE(DGIsItemEnabled(id, 3));
    pal.DisablePaletteControls(0, false);
    EXPECT_TRUE(DGIsItemEnabled(id, 3));
    pal.EnableItem(3, false);
    EXPECT_FALSE(DGIsItemEnabled(id, 3));
    // Disabling a single item does not stop EnablePaletteControls(id, true) from enabling it
    // again; EnablePaletteControls(0, false) then leaves it enabled.
    pal.EnablePaletteControls(id, true);
    EXPECT_TRUE(DGIsItemEnabled(id, 3));
    pal.EnablePaletteControls(0, false);
    EXPECT_TRUE(DGIsItemEnabled(id, 3));
}

TEST_F(DGPaletteCoreTest, EnableItemOnAClosedPaletteIsAnError)
{
    // Failed asserts throw instead of stopping, so the assert that EnableItem raises without a
    // palette can be caught.
    qel::ScopedThrowingAsserts asserts;
    TestPalette pal;
    EXPECT_THROW(pal.EnableItem(3, true), qel::AssertionError);
}

TEST_F(DGPaletteCoreTest, PopupInsertReadsTheTextInTheHostsDefaultSet)
{
    TestPalette pal;
    pal.OpenPalette();
    pal.PopupInsert(pal.m_PaletteID, 2, "\x96\xca\x90\xcf", 5);  // "面積" in Shift-JIS
    EXPECT_EQ(DGPopUpGetItemText(pal.m_PaletteID, 2, 1), GS::UniString("面積", CC_UTF8));
    // The value 5 is stored as user data of popup entry 1, next to the converted text.
    EXPECT_EQ(DGPopUpGetItemUserData(pal.m_PaletteID, 2, 1), 5);
}

TEST(PaletteDlgCallBack, ResultsFollowTheTableAndUnhandledMessagesReachNoHandler)
{
    StrictMock<MockPalette> pal;
    DG::ListBoxHeaderEventArg header;
    DG::PanelTopStatusChangeEventArg top;
    EXPECT_CALL(pal, DoMsgClick(9, -1, 0)).WillOnce(Return(-1));
    EXPECT_CALL(pal, DoMsgDoubleClick(9, 1, 0));
    EXPECT_CALL(pal, DoMsgTopStatusChange(9, 2, &top)).WillOnce(Return(4));
    EXPECT_CALL(pal, DoMsgListHeaderClick(9, 3, &header)).WillOnce(Return(true));
    EXPECT_CALL(pal, DoMsgListHeaderDrag(9, 3, &header)).WillOnce(Return(6));
    EXPECT_CALL(pal, DoMsgGrow(9, 5, -1));
    // User messages go to DoMsgUser as message, dialog id, item and data, and its result comes
    // back as the callback's result.
    EXPECT_CALL(pal, DoMsgUser(0x3FFF, 9, 1, 2)).WillOnce(Return(3));
    EXPECT_EQ(pal.Send(DG_MSG_CLICK, -1, 0), -1);
    // DoMsgDoubleClick returns nothing, so the callback answers 0.
    EXPECT_EQ(pal.Send(DG_MSG_DOUBLECLICK, 1, 0), 0);
    EXPECT_EQ(pal.Send(DG_MSG_TOPSTATUSCHANGE, 2, reinterpret_cast<DGMessageData>(&top)), 4);
    // The bool true from the header-click handler comes back as 1.
    EXPECT_EQ(pal.Send(DG_MSG_LISTHEADERCLICK, 3, reinterpret_cast<DGMessageData>(&header)), 1);
    EXPECT_EQ(pal.Send(DG_MSG_LISTHEADERDRAG, 3, reinterpret_cast<DGMessageData>(&header)), 6);
    // The data is split into two shorts: low word 0x0005 gives 5 and high word 0xFFFF gives -1,
    // passed as DoMsgGrow(9, 5, -1). The answer is 0.
    EXPECT_EQ(pal.Send(DG_MSG_GROW, 0, 0xFFFF0005LL), 0);
    EXPECT_EQ(pal.Send(0x3FFF, 1, 2), 3);
    // These messages answer 0, and the strict mock proves that no handler was called.
    for (short message : {2, 8, 9, 10, 11, 14, 18, 19, 20, 21, 26, 0x3FFE})
        EXPECT_EQ(pal.Send(message, 1, 1), 0) << message;
}

} // namespace
