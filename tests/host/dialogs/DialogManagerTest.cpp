/*
 * Tests the emulated dialog manager by opening the text layout each fixture registers through the
 * DG calls, while a Recorder callback captures every message so its sequence can be compared.
 * Actions queued with onDialog, or sent through a driver fetched for an open dialog id, play into
 * the dialogs. A modal dialog ends when a click is answered with a nonzero value. One that is left
 * open, or has nothing queued, ends as cancelled and is recorded. Problems, cancelled ids, alerts,
 * help locations and file-dialog answers are read back from the manager to check side effects.
 */
#include "DG.h"
#include "host/emulator/DialogDriver.hpp"
#include "host/emulator/DialogManager.hpp"
#include "host/emulator/Host.hpp"
#include "host/emulator/project/User.hpp"

#include "HostTestSupport.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using ::testing::ElementsAre;

// The format used here: a dialog line gives the resource id, width, height and title, then minsize
// and grow. Each item line gives a number, a kind, four coordinates, options and optional quoted
// text. Parsed items are stored zero-based, so item 7 is items[6].
constexpr const char* kLayout = R"(# a small dialog
dialog 31000 300 200 "テスト"
minsize 200 100
grow 3
item 1 button 200 170 280 190 "OK"
item 2 button 110 170 190 190 "キャンセル"
item 3 check 10 10 100 30 "check"
item 4 radio 10 40 100 60 group=1 "a"
item 5 radio 10 70 100 90 group=1 value=1 "b"
item 6 popup 120 10 280 30
item 7 listbox 10 100 290 160 header multi rowheight=20
item 8 textedit 120 40 280 60 "初期値"
item 9 intedit 120 70 280 90 value=5
item 10 treeview 10 100 290 160 multi
)";

// Records every message the dialog manager sends; a click answers what the
// test set for it.
struct Recorder {
    // One captured callback call. The data is kept raw so a test can cast it to the event argument
    // of that message.
    struct Message {
        short message;
        short dialId;
        short item;
        DGMessageData data;
    };
    std::vector<Message> messages;
    // Maps an item number to the value returned for its DG_MSG_CLICK. Items missing from the map
    // answer 0, which leaves a modal dialog open.
    std::map<short, short> clickAnswers;
    // Runs while DG_MSG_INIT is handled, with the id the dialog actually got, so a test can query
    // the open dialog or open another from inside it.
    std::function<void(short dialId)> onInit;

    // A static function whose address serves as the DG callback. The Recorder comes back through
    // userData, as made by self(). Each call is appended before onInit runs.
    static short CallBack(short message, short dialId, short item, DGUserData userData, DGMessageData data)
    {
        auto* self = reinterpret_cast<Recorder*>(userData);
        self->messages.push_back({message, dialId, item, data});
        if (message == DG_MSG_INIT && self->onInit)
            self->onInit(dialId);
        // Only clicks return a value the test chose; every other message answers 0.
        if (message == DG_MSG_CLICK) {
            auto it = self->clickAnswers.find(item);
            return it == self->clickAnswers.end() ? short(0) : it->second;
        }
        return 0;
    }

    // Message codes alone, in arrival order, for comparison with ElementsAre.
    std::vector<short> numbers() const
    {
        std::vector<short> out;
        for (const auto& m : messages)
            out.push_back(m.message);
        return out;
    }

    // The callback dereferences this pointer, so the Recorder must stay alive for as long as a
    // dialog that holds it is open.
    DGUserData self() { return reinterpret_cast<DGUserData>(this); }
};

// Every test builds a Host with its own root and adds kLayout, so resource 31000 can be opened at
// once.
class DialogManagerTest : public ::testing::Test {
protected:
    // The root name joins "dialogs-" with the running test's name, giving each test a different
    // root.
    DialogManagerTest() : h(hosttest::TestRoot(std::string("dialogs-") + ::testing::UnitTest::GetInstance()->current_test_info()->name())) { h.dialogs().layouts().addText(kLayout); }

    host::Host h;
    Recorder rec;
};

// Parses without a Host. With zero-based items, items[1] is item 2, items[6] is the listbox with
// header, multi and rowheight=20, and items[4] is item 5 with group=1 value=1. A layout started by
// "dialog" parses as Modal.
TEST(DialogLayout, ParsesDialogItemsAndOptions)
{
    host::DialogLayout l = host::ParseDialogLayout(kLayout);
    EXPECT_EQ(l.resId, 31000);
    EXPECT_EQ(l.kind, host::DialogKind::Modal);
    EXPECT_EQ(l.title, "テスト");
    EXPECT_EQ(l.width, 300);
    EXPECT_EQ(l.minHeight, 100);
    EXPECT_EQ(l.growType, 3);
    ASSERT_EQ(l.items.size(), 10u);
    EXPECT_EQ(l.items[1].text, "キャンセル");
    EXPECT_EQ(l.items[6].kind, DG_ITEM_LISTBOX);
    EXPECT_TRUE(l.items[6].header);
    EXPECT_TRUE(l.items[6].multiSelect);
    EXPECT_EQ(l.items[6].rowHeight, 20);
    EXPECT_EQ(l.items[4].group, 1);
    EXPECT_EQ(l.items[4].value, 1);
}

TEST(DialogLayout, RefusesMalformedLines)
{
    // Each text breaks one rule: too few numbers on the dialog line, the unknown kind "knob",
    // three coordinates, a non-numeric coordinate, item number 0, a repeated item number, an item
    // before any dialog line, the unknown option "colour", and a resource id larger than a short
    // holds. The text is streamed into the failure message.
    for (const char* bad : {"dialog 1 2\n", "dialog 1 10 10\nitem 1 knob 0 0 1 1\n",
                            "dialog 1 10 10\nitem 1 button 0 0 1\n", "dialog 1 10 10\nitem 1 button 0 0 1 x\n",
                            "dialog 1 10 10\nitem 0 button 0 0 1 1\n",
                            "dialog 1 10 10\nitem 1 button 0 0 1 1\nitem 1 check 0 0 1 1\n",
                            "item 1 button 0 0 1 1\n", "dialog 1 10 10\nitem 1 listbox 0 0 1 1 colour=2\n",
                            "dialog 99999 10 10\n"})
        EXPECT_THROW(host::ParseDialogLayout(bad), std::runtime_error) << bad;
}

TEST_F(DialogManagerTest, ModalDialogPlaysQueuedActionsUntilAClickEndsIt)
{
    // Item 1 answers 1, so its click ends the dialog with result 1.
    rec.clickAnswers[1] = 1;
    h.dialogs().onDialog(31000, [](host::DialogDriver& d) {
        d.setText(8, "abc");
        d.click(3);
        d.click(1);
        d.click(2);  // the dialog is closing: not done
    });
    short result = DGModalDialog(0, 31000, 0, Recorder::CallBack, rec.self());
    EXPECT_EQ(result, 1);
    // setText(8) and the checkbox click on 3 each give DG_MSG_CHANGE, not CLICK. The button click
    // on 1 gives CLICK, and its answer 1 leads to CLOSE.
    EXPECT_THAT(rec.numbers(), ElementsAre(DG_MSG_INIT, DG_MSG_CHANGE, DG_MSG_CHANGE, DG_MSG_CLICK, DG_MSG_CLOSE));
    EXPECT_EQ(rec.messages.back().item, 1);
    EXPECT_EQ(rec.messages.front().dialId, 31000) << "a dialog takes its resource id while it is free";
    EXPECT_TRUE(h.dialogs().cancelledDialogs().empty());
    // The single problem is the queued click on item 2, which arrives after the dialog has closed.
    EXPECT_EQ(h.dialogs().problems().size(), 1u);
    EXPECT_EQ(DGIsDialogOpen(31000), 0);
}

// With no queued actions, the dialog gets only INIT and CLOSE. The result and the CLOSE item are
// DG_CANCEL, and the id lands in cancelledDialogs.
TEST_F(DialogManagerTest, ModalDialogWithNothingQueuedIsCancelledAndRecorded)
{
    short result = DGModalDialog(0, 31000, 0, Recorder::CallBack, rec.self());
    EXPECT_EQ(result, DG_CANCEL);
    EXPECT_THAT(rec.numbers(), ElementsAre(DG_MSG_INIT, DG_MSG_CLOSE));
    EXPECT_EQ(rec.messages.back().item, DG_CANCEL);
    EXPECT_THAT(h.dialogs().cancelledDialogs(), ElementsAre(31000));
}

TEST_F(DialogManagerTest, ModalDialogLeftOpenByItsActionsIsCancelled)
{
    // No clickAnswers entry exists here, so the click returns 0 and the queue runs out with the
    // dialog still open.
    h.dialogs().onDialog(31000, [](host::DialogDriver& d) { d.click(1); });  // click answers 0
    EXPECT_EQ(DGModalDialog(0, 31000, 0, Recorder::CallBack, rec.self()), DG_CANCEL);
    EXPECT_THAT(h.dialogs().cancelledDialogs(), ElementsAre(31000));
}

TEST_F(DialogManagerTest, UnknownLayoutOpensNothing)
{
    // 29999 has no layout. Both calls return 0 and the callback is never called, not even for
    // INIT.
    EXPECT_EQ(DGModalDialog(0, 29999, 0, Recorder::CallBack, rec.self()), 0);
    EXPECT_EQ(DGModelessInit(0, 29999, 0, Recorder::CallBack, rec.self(), 0), 0);
    EXPECT_TRUE(rec.messages.empty());
}

TEST_F(DialogManagerTest, NestedModalDialogsTakeFreeIds)
{
    short innerId = 0;
    // Opening 31000 again while the outer 31000 is in INIT forces a different id. The inner
    // Recorder lives in the lambda's scope, which covers the whole nested modal call. Nothing is
    // queued for the inner dialog, so it is cancelled before the outer one continues.
    rec.onInit = [&](short dialId) {
        if (dialId == 31000) {
            Recorder inner;
            inner.onInit = [&](short id) { innerId = id; };
            DGModalDialog(0, 31000, 0, Recorder::CallBack, inner.self());
        }
    };
    DGModalDialog(0, 31000, 0, Recorder::CallBack, rec.self());
    EXPECT_NE(innerId, 0);
    EXPECT_NE(innerId, 31000);
}

TEST_F(DialogManagerTest, ModelessDialogOpensHiddenShowsHidesAndCloses)
{
    // A modeless dialog returns its resource id here, because that id is free.
    short id = DGModelessInit(0, 31000, 0, Recorder::CallBack, rec.self(), 0);
    ASSERT_EQ(id, 31000);
    EXPECT_EQ(DGIsDialogOpen(id), 1);
    // It opens hidden; only DGShowModelessDialog makes it visible.
    EXPECT_EQ(DGIsModelessDialogVisible(id), 0);
    DGShowModelessDialog(id, DG_TOP_MODAL);
    EXPECT_EQ(DGIsModelessDialogVisible(id), 1);
    DGHideModelessDialog(id);
    EXPECT_EQ(DGIsModelessDialogVisible(id), 0);
    EXPECT_EQ(DGIsDialogOpen(id), 1) << "hidden is still open";
    EXPECT_EQ(DGGetDialogUserData(id), rec.self());
    DGModelessClose(id);
    EXPECT_EQ(DGIsDialogOpen(id), 0);
    // Showing and hiding send no messages, so only INIT and CLOSE are recorded.
    EXPECT_THAT(rec.numbers(), ElementsAre(DG_MSG_INIT, DG_MSG_CLOSE));
}

TEST_F(DialogManagerTest, NonZeroClickClosesAModelessDialog)
{
    // The close box comes in as a click on DG_CLOSEBOX. Its nonzero answer -1 closes a modeless
    // dialog, and the CLOSE message carries that answer as its item.
    rec.clickAnswers[DG_CLOSEBOX] = -1;
    short id = DGModelessInit(0, 31000, 0, Recorder::CallBack, rec.self(), 0);
    h.dialogs().driver(id).closeBox();
    EXPECT_EQ(DGIsDialogOpen(id), 0);
    ASSERT_EQ(rec.messages.back().message, DG_MSG_CLOSE);
    EXPECT_EQ(rec.messages.back().item, -1);
}

TEST_F(DialogManagerTest, ClosingFromInsideItsOwnHandlerIsSafe)
{
    struct Closer {
        // Closes its own dialog while the CLICK that triggered it is still being handled. userData
        // is 0 because this callback keeps no state.
        static short CallBack(short message, short dialId, short, DGUserData, DGMessageData)
        {
            if (message == DG_MSG_CLICK)
                DGModelessClose(dialId);
            return 0;
        }
    };
    short id = DGModelessInit(0, 31000, 0, Closer::CallBack, 0, 0);
    h.dialogs().driver(id).click(1);
    EXPECT_EQ(DGIsDialogOpen(id), 0);
}

// A tabcontrol's pages= option names tabpage layouts, and each page opens as a dialog with its own
// id. Page indices passed to DGTabControlGetTabPageId are 1-based.
TEST_F(DialogManagerTest, TabPagesAreDialogsOfTheirOwnReportingThroughTheOwner)
{
    h.dialogs().layouts().addText("dialog 31100 400 300\nitem 1 button 0 0 10 10\n"
                                  "item 3 tabcontrol 0 20 400 280 pages=31101,31102\n");
    h.dialogs().layouts().addText("tabpage 31101 380 240\nitem 1 check 0 0 10 10\n");
    h.dialogs().layouts().addText("tabpage 31102 380 240\nitem 1 textedit 0 0 10 10\n");
    std::vector<short> pageIds;
    rec.onInit = [&](short dialId) {
        for (short i = 1; i <= DGTabControlGetTabPageCount(dialId, 3); ++i)
            pageIds.push_back(DGTabControlGetTabPageId(dialId, 3, i));
    };
    rec.clickAnswers[1] = 1;
    h.dialogs().onDialog(31100, [](host::DialogDriver& d) {
        // Drives the second page of item 3. Its CHANGE goes to the owner's callback.
        d.page(3, 2).setText(1, "x");
        d.click(1);
    });
    EXPECT_EQ(DGModalDialog(0, 31100, 0, Recorder::CallBack, rec.self()), 1);
    ASSERT_EQ(pageIds.size(), 2u);
    EXPECT_EQ(pageIds[0], 31101);
    EXPECT_EQ(pageIds[1], 31102);
    // Only the owner's INIT, the page's CHANGE, the CLICK and the CLOSE arrive; no INIT is
    // recorded for the pages.
    ASSERT_EQ(rec.messages.size(), 4u);
    EXPECT_EQ(rec.messages[1].message, DG_MSG_CHANGE);
    EXPECT_EQ(rec.messages[1].dialId, 31102) << "a page's message names the page";
    EXPECT_EQ(DGIsDialogOpen(31101), 0) << "pages close with their dialog";
}

TEST_F(DialogManagerTest, ALayoutWhosePagesReachItselfIsRefused)
{
    // Itself as its own page, and a cycle through two pages further down.
    h.dialogs().layouts().addText("dialog 31200 300 200\nitem 4 tabcontrol 0 0 9 9 pages=31200\n");
    // 31201 is not in its own cycle; the loop runs 31202, then 31204, then back to 31202.
    h.dialogs().layouts().addText("dialog 31201 300 200\nitem 1 tabcontrol 0 0 9 9 pages=31202\n");
    h.dialogs().layouts().addText("tabpage 31202 300 200\nitem 1 tabcontrol 0 0 9 9 pages=31203,31204\n");
    h.dialogs().layouts().addText("tabpage 31203 300 200\nitem 1 check 0 0 9 9\n");
    h.dialogs().layouts().addText("tabpage 31204 300 200\nitem 1 tabcontrol 0 0 9 9 pages=31202\n");
    // Layout 0 is a number like any other, not "none".
    h.dialogs().layouts().addText("dialog 0 300 200\nitem 3 tabcontrol 0 0 9 9 pages=0\n");
    // Problems are cleared first, so each case must add exactly one problem naming the
    // self-reaching layout, and the open must return 0.
    for (short resId : {31200, 31201, 0}) {
        h.dialogs().clearProblems();
        EXPECT_EQ(DGModelessInit(0, resId, 0, Recorder::CallBack, rec.self(), 0), 0) << resId;
        ASSERT_EQ(h.dialogs().problems().size(), 1u) << resId;
        EXPECT_NE(h.dialogs().problems()[0].find("holds its own layout"), std::string::npos);
    }
    // A page used twice without a cycle still opens.
    h.dialogs().layouts().addText("dialog 31205 300 200\nitem 1 tabcontrol 0 0 9 9 pages=31203\n"
                                  "item 2 tabcontrol 0 0 9 9 pages=31203\n");
    // Two items share page 31203 with no cycle, so only a layout that reaches back into its own
    // chain is refused, not one that appears twice.
    const short id = DGModelessInit(0, 31205, 0, Recorder::CallBack, rec.self(), 0);
    EXPECT_NE(id, 0);
    DGModelessClose(id);
}

TEST_F(DialogManagerTest, EnableAndShowApplyToOneItemOrAllForItemZero)
{
    short id = DGModelessInit(0, 31000, 0, Recorder::CallBack, rec.self(), 0);
    // Item 0 stands for every item in DGDisableItem and DGEnableItem; the loop checks all ten
    // layout items.
    DGDisableItem(id, 0);
    for (short item = 1; item <= 10; ++item)
        EXPECT_FALSE(DGIsItemEnabled(id, item)) << item;
    DGEnableItem(id, 3);
    EXPECT_TRUE(DGIsItemEnabled(id, 3));
    EXPECT_FALSE(DGIsItemEnabled(id, 4));
    DGEnableItem(id, 0);
    DGHideItem(id, 8);
    EXPECT_FALSE(DGIsItemVisible(id, 8));
    EXPECT_TRUE(DGIsItemVisible(id, 9));
    // A click on hidden item 8 sends no message and records a problem instead.
    h.dialogs().driver(id).click(8);
    EXPECT_EQ(h.dialogs().problems().size(), 1u) << "a hidden item cannot be used";
}

TEST_F(DialogManagerTest, DriverChangesItemsAndSendsChangeMessages)
{
    short id = DGModelessInit(0, 31000, 0, Recorder::CallBack, rec.self(), 0);
    host::DialogDriver d = h.dialogs().driver(id);
    EXPECT_EQ(DGGetItemText(id, 8), GS::UniString("初期値", CC_UTF8));
    d.setText(8, "新しい");
    EXPECT_EQ(DGGetItemText(id, 8), GS::UniString("新しい", CC_UTF8));
    // The intedit takes the text "12" as the number 12.
    d.setText(9, "12");
    EXPECT_EQ(DGGetItemValLong(id, 9), 12);
    d.click(3);
    EXPECT_EQ(DGGetItemValLong(id, 3), 1);
    d.click(3);
    EXPECT_EQ(DGGetItemValLong(id, 3), 0);
    // Item 5 starts at 1 from value=1 in the layout. Clicking item 4 in the same group=1 clears
    // it.
    EXPECT_EQ(DGGetItemValLong(id, 5), 1);
    d.click(4);
    EXPECT_EQ(DGGetItemValLong(id, 4), 1);
    EXPECT_EQ(DGGetItemValLong(id, 5), 0) << "radio buttons of a group exclude each other";
    // Five driver actions give five CHANGE messages after INIT: two setText calls, two clicks on 3
    // and one on 4.
    EXPECT_THAT(rec.numbers(), ElementsAre(DG_MSG_INIT, DG_MSG_CHANGE, DG_MSG_CHANGE, DG_MSG_CHANGE, DG_MSG_CHANGE,
                                           DG_MSG_CHANGE));
}

TEST_F(DialogManagerTest, PopUpEntriesCarryTextsAndUserData)
{
    short id = DGModelessInit(0, 31000, 0, Recorder::CallBack, rec.self(), 0);
    // An empty popup reports selection 0.
    EXPECT_EQ(DGPopUpGetSelected(id, 6), 0);
    for (int i = 1; i <= 3; ++i) {
        // DG_POPUP_BOTTOM appends the entry and, in the next two calls, names the last entry, so
        // each text and value lands on the new one.
        DGPopUpInsertItem(id, 6, DG_POPUP_BOTTOM);
        DGPopUpSetItemText(id, 6, DG_POPUP_BOTTOM, GS::UniString(std::to_string(i * 10)));
        // The user data is 64-bit. 0x100000000 times i does not fit in 32 bits, and the third
        // entry reads back as 0x300000000.
        DGPopUpSetItemUserData(id, 6, DG_POPUP_BOTTOM, 0x100000000LL * i);
    }
    EXPECT_EQ(DGPopUpGetItemCount(id, 6), 3);
    EXPECT_EQ(DGPopUpGetItemUserData(id, 6, 3), 0x300000000LL);
    DGPopUpSelectItem(id, 6, 2);
    EXPECT_EQ(DGGetItemText(id, 6), GS::UniString("20"));
    DGPopUpSelectItem(id, 6, 7);
    EXPECT_EQ(DGPopUpGetSelected(id, 6), 2) << "an entry that is not there changes nothing";
    // Deleting entry 1 shifts the others down, so the selected entry, formerly 2, becomes 1.
    DGPopUpDeleteItem(id, 6, 1);
    EXPECT_EQ(DGPopUpGetSelected(id, 6), 1);
    h.dialogs().driver(id).selectPopUp(6, 2);
    // After the delete the entries are "20" and "30", so driver selection 2 picks "30".
    EXPECT_EQ(DGPopUpGetItemText(id, 6, DGPopUpGetSelected(id, 6)), GS::UniString("30"));
    DGPopUpDeleteItem(id, 6, DG_ALL_ITEMS);
    EXPECT_EQ(DGPopUpGetItemCount(id, 6), 0);
    EXPECT_EQ(DGPopUpGetSelected(id, 6), 0);
}

TEST_F(DialogManagerTest, ListRowsSelectionTabFieldsAndHeader)
{
    short id = DGModelessInit(0, 31000, 0, Recorder::CallBack, rec.self(), 0);
    // Appends four empty rows, numbered 1 to 4.
    for (int i = 0; i < 4; ++i)
        DGListInsertItem(id, 7, DG_LIST_BOTTOM);
    DGListSetItemText(id, 7, 2, 1, GS::UniString("b"));
    DGListSetItemUserData(id, 7, 2, 42);
    h.dialogs().driver(id).selectRows(7, {4, 2});
    // DGListGetSelected searches for the next selected row from the given row. From 1 it finds 2,
    // from 3 it finds 4, and from 5 nothing, giving 0.
    EXPECT_EQ(DGListGetSelected(id, 7, 1), 2);
    EXPECT_EQ(DGListGetSelected(id, 7, 3), 4);
    EXPECT_EQ(DGListGetSelected(id, 7, 5), 0);
    // Deleting row 1 moves old row 2 up to row 1 with its selection, text and user data.
    DGListDeleteItem(id, 7, 1);
    EXPECT_EQ(DGListGetSelected(id, 7, 1), 1) << "selection follows the rows";
    EXPECT_EQ(DGListGetItemUserData(id, 7, 1), 42);
    EXPECT_EQ(DGListGetItemText(id, 7, 1, 1), GS::UniString("b"));

    DGListTabData tabs[2] = {{0, 50, 0, 0, false, false}, {50, 80, 512, 0, false, false}};
    // Sets both fields of the list; field 2 then reads back 50..80 with justification 512
    // unchanged.
    DGListSetTabData(id, 7, 2, tabs);
    short beg = 0, end = 0, just = 0, trunc = 0;
    DGListGetTabFieldData(id, 7, 2, &beg, &end, &just, &trunc);
    EXPECT_EQ(beg, 50);
    EXPECT_EQ(end, 80);
    EXPECT_EQ(just, 512);

    short l, t, r, b;
    // Row rectangles are within the list. A 20-high header plus row 1 at 20 gives row 2 the range
    // 40..60.
    DGListGetItemRect(id, 7, 2, &l, &t, &r, &b);
    EXPECT_EQ(t, 40) << "below a header of one row height";
    EXPECT_EQ(b, 60);

    // A header drag moves the edge and the fields after it.
    h.dialogs().driver(id).headerResize(7, 1, DG::HeaderDragging, 10);
    // nullptr is accepted for outputs that are not wanted.
    DGListGetTabFieldData(id, 7, 1, &beg, &end, nullptr, nullptr);
    EXPECT_EQ(end, 60);
    DGListGetTabFieldData(id, 7, 2, &beg, &end, nullptr, nullptr);
    EXPECT_EQ(beg, 60);
    EXPECT_EQ(end, 90);
    auto* arg = reinterpret_cast<DG::ListBoxHeaderEventArg*>(rec.messages.back().data);
    EXPECT_EQ(rec.messages.back().message, DG_MSG_LISTHEADERRESIZE);
    (void)arg;  // lives only during the message
}

TEST_F(DialogManagerTest, TreeViewKeepsOrderParentsAndSelection)
{
    short id = DGModelessInit(0, 31000, 0, Recorder::CallBack, rec.self(), 0);
    // DG_TVI_ROOT as the parent inserts top-level items. Inserting a1 at the bottom and then a0 at
    // the top of a gives children in the order a0, a1.
    std::int32_t a = DGTreeViewInsertItem(id, 10, DG_TVI_ROOT, DG_TVI_BOTTOM);
    std::int32_t b = DGTreeViewInsertItem(id, 10, DG_TVI_ROOT, DG_TVI_BOTTOM);
    std::int32_t a1 = DGTreeViewInsertItem(id, 10, a, DG_TVI_BOTTOM);
    std::int32_t a0 = DGTreeViewInsertItem(id, 10, a, DG_TVI_TOP);
    EXPECT_EQ(DGTreeViewGetItem(id, 10, DG_TVI_ROOT, DG_TVG_FIRSTCHILD), a);
    EXPECT_EQ(DGTreeViewGetItem(id, 10, a, DG_TVG_NEXT), b);
    EXPECT_EQ(DGTreeViewGetItem(id, 10, a, DG_TVG_FIRSTCHILD), a0);
    EXPECT_EQ(DGTreeViewGetItem(id, 10, a0, DG_TVG_NEXT), a1);
    EXPECT_EQ(DGTreeViewGetItem(id, 10, a1, DG_TVG_PARENT), a);
    // The last sibling has no next item, so 0 is returned.
    EXPECT_EQ(DGTreeViewGetItem(id, 10, b, DG_TVG_NEXT), 0);
    h.dialogs().driver(id).selectTreeItems(10, {b, a1});
    // The selection is walked by passing the previous result, starting from DG_TVI_NONE and ending
    // with 0.
    EXPECT_EQ(DGTreeViewGetSelected(id, 10, DG_TVI_NONE), b);
    EXPECT_EQ(DGTreeViewGetSelected(id, 10, b), a1);
    EXPECT_EQ(DGTreeViewGetSelected(id, 10, a1), 0);
    // Deleting a also removes a0 and a1, which leaves only b and drops a1 from the selection.
    DGTreeViewDeleteItem(id, 10, a);
    EXPECT_EQ(DGTreeViewGetItemCount(id, 10), 1);
    EXPECT_EQ(DGTreeViewGetSelectedCount(id, 10), 1);
    DGTreeViewDeleteItem(id, 10, DG_ALL_ITEMS);
    EXPECT_EQ(DGTreeViewGetItemCount(id, 10), 0);
}

TEST_F(DialogManagerTest, GrowingFollowsTheGrowTypeAndTheMinimumAndSendsResize)
{
    short id = DGModelessInit(0, 31000, 0, Recorder::CallBack, rec.self(), 0);
    // The layout's grow 3 allows both directions: 300+10 and 200+20.
    DGGrowDialog(id, 10, 20);
    EXPECT_EQ(DGGetClientWidth(id), 310);
    EXPECT_EQ(DGGetClientHeight(id), 220);
    ASSERT_EQ(rec.messages.back().message, DG_MSG_RESIZE);
    DGSetDialogGrowType(id, DG_GROW_V);
    // DG_GROW_V ignores the width change. The height 220-500 is held at minsize 100.
    DGGrowDialog(id, 10, -500);
    EXPECT_EQ(DGGetClientWidth(id), 310) << "not allowed horizontally";
    EXPECT_EQ(DGGetClientHeight(id), 100) << "not below the minimum";
    short w = 0, hgt = 0;
    DGGetDialogClientSize(0, id, DG_CLIENT_CURRENT, &w, &hgt);
    EXPECT_EQ(hgt, 100);
    // DG_CLIENT_ORIGINAL keeps reporting the layout height 200 after resizing.
    DGGetDialogClientSize(0, id, DG_CLIENT_ORIGINAL, &w, &hgt);
    EXPECT_EQ(hgt, 200);
    std::size_t before = rec.messages.size();
    DGGrowDialog(id, 0, 0);
    EXPECT_EQ(rec.messages.size(), before) << "no growth, no message";
}

TEST_F(DialogManagerTest, SwitchedOffMessagesAreNotSent)
{
    short id = DGModelessInit(0, 31000, 0, Recorder::CallBack, rec.self(), 0);
    // Switches off DG_MSG_DRAGDROP for item 7 only. The drop that follows sends nothing, so INIT
    // stays the last message.
    DGEnableMessage(id, 7, DG_MSG_DRAGDROP, false);
    DG::DragDropEventArg ev;
    h.dialogs().driver(id).dragDrop(7, ev);
    EXPECT_EQ(rec.messages.back().message, DG_MSG_INIT);
    DGEnableMessage(id, 7, DG_MSG_DRAGDROP, true);
    h.dialogs().driver(id).dragDrop(7, ev);
    EXPECT_EQ(rec.messages.back().message, DG_MSG_DRAGDROP);
}

TEST_F(DialogManagerTest, AlertsAreRecordedAndAnsweredFromTheQueue)
{
    GS::UniString title("ソルカ", CC_UTF8);
    // Nothing is queued, so the alert returns 1, its first button.
    EXPECT_EQ(DGAlert(DG_ERROR, title, GS::UniString("text"), GS::UniString(), GS::UniString("Ok")), 1);
    h.dialogs().answerAlert(2);
    EXPECT_EQ(DGAlert(DG_ERROR, title, GS::UniString("q"), GS::UniString(), GS::UniString("はい", CC_UTF8),
                      GS::UniString("いいえ", CC_UTF8)),
              2);
    h.dialogs().answerAlert(3);
    // The queued answer 3 exceeds this alert's single button, so 1 is returned.
    EXPECT_EQ(DGAlert(DG_ERROR, title, GS::UniString("r"), GS::UniString(), GS::UniString("Ok")), 1)
        << "an answer the alert has no button for falls back to the first";
    ASSERT_EQ(h.dialogs().alerts().size(), 3u);
    EXPECT_EQ(h.dialogs().alerts()[0].title, "ソルカ");
    // Button texts are recorded as UTF-8 strings in their given order, with the answer each alert
    // got.
    EXPECT_THAT(h.dialogs().alerts()[1].buttons, ElementsAre("はい", "いいえ"));
    EXPECT_EQ(h.dialogs().alerts()[1].answer, 2);
    EXPECT_EQ(h.dialogs().problems().size(), 1u);
}

TEST_F(DialogManagerTest, HelpLocationsAreRegisteredAndRemovedByTheirIdentifierPair)
{
    IO::Location loc("/addons/quadrature");
    // A location is registered under a pair of numbers; the map's value is the location's path as
    // text.
    EXPECT_EQ(DGRegisterAdditionalHelpLocation(0x566F5664, 0xB14D38EA, &loc), NoError);
    ASSERT_EQ(h.dialogs().helpLocations().size(), 1u);
    EXPECT_EQ(h.dialogs().helpLocations().begin()->second, "/addons/quadrature");
    // A null location is refused.
    EXPECT_NE(DGRegisterAdditionalHelpLocation(1, 2, nullptr), NoError);
    // Removing by the same pair empties the registry.
    DGUnregisterAdditionalHelpLocation(0x566F5664, 0xB14D38EA);
    EXPECT_TRUE(h.dialogs().helpLocations().empty());
}

TEST_F(DialogManagerTest, TheUserDriverActsOnTheHostsDialogs)
{
    rec.clickAnswers[1] = 1;
    // h.user() reaches the same dialog manager, so its onDialog queue answers this modal dialog.
    h.user().onDialog(31000, [](host::DialogDriver& d) { d.click(1); });
    EXPECT_EQ(DGModalDialog(0, 31000, 0, Recorder::CallBack, rec.self()), 1);

    short id = DGModelessInit(0, 31000, 0, Recorder::CallBack, rec.self(), 0);
    rec.messages.clear();
    // Item 2 answers 0, so the click gives one CLICK message and the modeless dialog stays open.
    h.user().click(id, 2);
    ASSERT_EQ(rec.messages.size(), 1u);
    EXPECT_EQ(rec.messages[0].item, 2);

    h.user().answerAlert(2);
    EXPECT_EQ(DGAlert(DG_WARNING, GS::UniString("t"), GS::UniString("q"), GS::UniString(), GS::UniString("a"),
                      GS::UniString("b")),
              2);
    // The choice and the cancel are queued in order. The first fileDialog call returns the path
    // and the second returns nullopt.
    h.user().chooseFile("/x/y.dat");
    h.user().cancelFileDialog();
    EXPECT_EQ(h.dialogs().fileDialog({}), std::optional<std::string>("/x/y.dat"));
    EXPECT_EQ(h.dialogs().fileDialog({}), std::nullopt);
}

} // namespace
