/*
 * Tests CDGDlgTabCore, the page class of a tabbed dialog, together with the owner side that a
 * tabbed dialog must supply. At init the owner learns each page's id from the tab control. It then
 * routes change messages to the page whose id matches and asks every page to validate before it
 * closes. A page's own helpers act on the page's own dialog id. The last test deletes a page
 * through a base pointer.
 */
#include "platform/dialogs/DGDlgTabCore.hpp"
#include "platform/dialogs/DGDlgCore.hpp"

#include "host/emulator/DialogDriver.hpp"
#include "host/emulator/DialogManager.hpp"
#include "host/emulator/Host.hpp"

#include "dialogs/DialogTestSupport.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class TestPage : public CDGDlgTabCore {
public:
    explicit TestPage(short resId) : CDGDlgTabCore(resId) {}
    // Records which items changed on this page.
    void DoMsgChange(short item, long long) override { changes.push_back(item); }
    void SetEnableItem() override {}
    bool UpdateData(bool save) override { return save ? accept : true; }
    // Keeps the id the owner assigned, to show that it was set before init ran.
    void DoMsgInit() override { initialisedAs = m_DialogID; }
    void DoMsgClick(short, long long) override {}
    void DoMsgTrack(short, long long) override {}
    void DoMsgClose() override {}

    bool accept = true;
    short initialisedAs = 0;
    std::vector<short> changes;
};

// The owner's side of the contract, as a tabbed dialog of the add-on keeps it.
class TabbedDialog : public CDGDlgCore {
public:
    // The pages are held by value, and each starts with m_DialogID 0 until DoMsgInit.
    TabbedDialog() : CDGDlgCore(31600), pages{TestPage(31601), TestPage(31602)} {}
    void DoMsgInit(short dialId) override
    {
        // Tab indices start at 1, hence i - 1 for the vector; each page's id must be set before
        // that page's init runs.
        for (short i = 1; i <= static_cast<short>(pages.size()); ++i) {
            pages[i - 1].m_DialogID = DGTabControlGetTabPageId(dialId, 3, i);
            pages[i - 1].DoMsgInit();
        }
    }
    void DoMsgChange(short dialId, short item, long long data) override
    {
        // A message whose dialog id matches a page goes to that page only, and any other message
        // belongs to the dialog.
        for (TestPage& p : pages)
            if (p.m_DialogID == dialId) {
                p.DoMsgChange(item, data);
                return;
            }
        ownChanges.push_back(item);
    }
    bool UpdateData(short, bool save) override
    {
        // The first page that refuses stops the loop, so later pages are not asked and the dialog
        // stays open.
        for (TestPage& p : pages)
            if (!p.UpdateData(save))
                return false;
        return true;
    }
    short DoMsgClose(short, short item) override { return item; }

    std::vector<TestPage> pages;
    std::vector<short> ownChanges;
};

class DGDlgTabCoreTest : public ::testing::Test {
protected:
    DGDlgTabCoreTest() : h(platformtest::TestRoot("tabs"))
    {
        // Tab control item 3 holds pages 31601 and 31602, and check item 4 belongs to the dialog
        // itself.
        h.dialogs().layouts().addText("dialog 31600 400 300\nitem 1 button 0 0 10 10\nitem 2 button 20 0 30 10\n"
                                      "item 3 tabcontrol 0 20 400 280 pages=31601,31602\nitem 4 check 0 290 10 300\n");
        h.dialogs().layouts().addText("tabpage 31601 380 240\nitem 1 check 0 0 10 10\n");
        h.dialogs().layouts().addText("tabpage 31602 380 240\nitem 1 textedit 0 0 10 10\nitem 2 check 0 20 10 30\n");
    }

    host::Host h;
};

TEST_F(DGDlgTabCoreTest, PagesLearnTheirIdsAndGetTheirOwnMessages)
{
    TabbedDialog dlg;
    EXPECT_EQ(dlg.pages[0].m_DialogID, 0);
    EXPECT_EQ(dlg.pages[0].m_ResID, 31601);
    h.dialogs().onDialog(31600, [](host::DialogDriver& d) {
        // Edits item 1 on the second page of tab control 3, then checks the dialog's own item 4.
        d.page(3, 2).setText(1, "x");
        d.check(4, true);
        d.click(DG_OK);
    });
    EXPECT_EQ(dlg.DoModal(), DG_OK);
    // In the emulator a page's id equals its resource id.
    EXPECT_EQ(dlg.pages[0].initialisedAs, 31601);
    EXPECT_EQ(dlg.pages[1].initialisedAs, 31602);
    EXPECT_TRUE(dlg.pages[0].changes.empty());
    EXPECT_EQ(dlg.pages[1].changes, std::vector<short>{1});
    EXPECT_EQ(dlg.ownChanges, std::vector<short>{4}) << "a message of no page is the dialog's own";
}

TEST_F(DGDlgTabCoreTest, APageThatRefusesKeepsTheDialogOpen)
{
    TabbedDialog dlg;
    dlg.pages[1].accept = false;
    h.dialogs().onDialog(31600, [](host::DialogDriver& d) { d.click(DG_OK); });
    // The refused OK leaves the dialog open when the script ends, so the host closes it as
    // cancelled and DoModal returns DG_CANCEL.
    EXPECT_EQ(dlg.DoModal(), DG_CANCEL);
    EXPECT_EQ(h.dialogs().cancelledDialogs().size(), 1u);
}

TEST_F(DGDlgTabCoreTest, EnableItemActsOnThePagesOwnDialogAndHooksAnswerNothing)
{
    TabbedDialog dlg;
    h.dialogs().onDialog(31600, [&](host::DialogDriver&) {
        TestPage& page = dlg.pages[1];
        // EnableItem uses the page's m_DialogID, so only item 2 of 31602 changes, while item 1 of
        // 31601 stays enabled.
        page.EnableItem(2, false);
        EXPECT_FALSE(DGIsItemEnabled(31602, 2));
        EXPECT_TRUE(DGIsItemEnabled(31601, 1));
        page.EnableItem(2, true);
        EXPECT_TRUE(DGIsItemEnabled(31602, 2));
        // The default hooks, given no data, answer 0, false or NoError.
        EXPECT_EQ(page.DoMsgUser(0x3FFF, 1, 0), 0);
        EXPECT_FALSE(page.DoMsgListHeaderClick(1, nullptr));
        EXPECT_EQ(page.DoMsgDragDrop(1, nullptr), 0);
        EXPECT_EQ(page.DoMsgTopStatusChange(1, nullptr), 0);
        EXPECT_EQ(page.DoMsgListHeaderResize(1, nullptr), 0);
        EXPECT_EQ(page.ElementEventHandlerProc(nullptr), NoError);
        EXPECT_EQ(page.SelectionChangeHandler(nullptr), NoError);
    });
    dlg.DoModal();
}

TEST(CDGDlgTabCore, ADialogDeletesItsPagesThroughTheBase)
{
    // The string member gives the derived part memory of its own, which must be released when it
    // is destroyed.
    struct Page : TestPage {
        explicit Page(bool* gone) : TestPage(1), m_gone(gone), m_text(100, 'x') {}
        ~Page() override { *m_gone = true; }
        bool* m_gone;
        std::string m_text;
    };
    bool gone = false;
    CDGDlgTabCore* page = new Page(&gone);
    // Only a virtual destructor in CDGDlgTabCore lets this delete reach ~Page and set gone.
    delete page;
    EXPECT_TRUE(gone);
}

} // namespace
