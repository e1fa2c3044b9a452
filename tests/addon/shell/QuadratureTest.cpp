// The entry points, the menu command and the project events.
#include "tests/addon/shell/ShellFixture.hpp"

namespace shelltest {
namespace {

// Converts to UTF-8 so the result can be compared byte for byte with the narrow literals in the
// expectations.
std::string Utf8(const GS::UniString& s)
{
    return s.ToCStr(CC_UTF8).Get();
}

// CheckEnvironment must return APIAddon_Normal and fill in the name and description of the record
// it is passed.
TEST_F(ShellTest, CheckEnvironmentReportsNameAndDescription)
{
    API_EnvirParams envir;
    EXPECT_EQ(CheckEnvironment(&envir), APIAddon_Normal);
    EXPECT_EQ(Utf8(envir.addOnInfo.name), "ソルカ");
    EXPECT_EQ(Utf8(envir.addOnInfo.description), "建物の求積図と求積表を作成します。");
}

// Registration must produce exactly one menu; its resource ids, position and flags are checked as
// they stand.
TEST_F(ShellTest, RegisterInterfaceRegistersTheMenu)
{
    ASSERT_EQ(RegisterInterface(), NoError);
    ASSERT_EQ(h->menus().registered().size(), 1u);
    const host::Menus::Registration& r = h->menus().registered()[0];
    EXPECT_EQ(r.menuStrResID, 32500);
    EXPECT_EQ(r.promptStrResID, 32520);
    EXPECT_EQ(r.position, 5);
    EXPECT_EQ(r.flags, 0);
}

// After loading there must be a menu handler, a project handler with the mask shown, and one help
// location. FreeData must remove the project handler and the help location, but the menu handler
// is not checked afterwards.
TEST_F(ShellTest, InitializeInstallsHandlersAndHelpAndFreeDataRemovesThem)
{
    LoadAddOn();
    EXPECT_NE(h->menus().handler(32500), nullptr);
    EXPECT_TRUE(h->notifications().hasProjectHandler());
    EXPECT_EQ(h->notifications().projectMask(), 0x180FFFu);
    EXPECT_EQ(h->dialogs().helpLocations().count({0x566F5664u, 0xB14D38EAu}), 1u);

    EXPECT_EQ(FreeData(), NoError);
    EXPECT_FALSE(h->notifications().hasProjectHandler());
    EXPECT_EQ(h->dialogs().helpLocations().count({0x566F5664u, 0xB14D38EAu}), 0u);
}

// Each menu choice flips the palette. The menu text and the four notification handlers follow that
// state: they are installed on opening and removed on closing.
TEST_F(ShellTest, MenuCommandTogglesThePaletteAndItsMenuText)
{
    LoadAddOn();
    EXPECT_EQ(ChooseMenu(), NoError);
    ASSERT_TRUE(QuadraturePalette.IsToolPaletteOpened());
    EXPECT_EQ(MenuText(), "ソルカ 求積パレットを閉じる");
    EXPECT_TRUE(h->notifications().hasNewElementHandler());
    EXPECT_TRUE(h->notifications().hasObserver());
    EXPECT_TRUE(h->notifications().hasSelectionHandler());
    EXPECT_TRUE(h->notifications().hasReservationHandler());

    EXPECT_EQ(ChooseMenu(), NoError);
    EXPECT_FALSE(QuadraturePalette.IsToolPaletteOpened());
    EXPECT_EQ(MenuText(), "ソルカ 求積パレットを開く");
    EXPECT_FALSE(h->notifications().hasNewElementHandler());
    EXPECT_FALSE(h->notifications().hasObserver());
    EXPECT_FALSE(h->notifications().hasSelectionHandler());
    EXPECT_FALSE(h->notifications().hasReservationHandler());
}

TEST_F(ShellTest, OpeningSelectsTheAddOnsLayer)
{
    LoadAddOn();
    ChooseMenu();
    // Opening must leave a layer attribute with the add-on's name; a search result of zero would
    // mean there is none.
    EXPECT_NE(CGSUtil::GSSearchAttribute(API_LayerID, u"ソルカ"), 0);
}

TEST_F(ShellTest, PaletteShowsTheCurrentStoryAndFollowsStoryChanges)
{
    LoadAddOn();
    ChooseMenu();
    // reset hands ownership to the palette, so the test keeps only a raw pointer for inspection;
    // TearDown destroys the object.
    auto* sub = new RecordingSubPalette(&QuadraturePalette);
    QuadraturePalette.m_pFunc2.reset(sub);
    EXPECT_EQ(ItemText(13), "1F");

    // Item 13 shows the current story's name; story 2 is the one ShellTest::SetUp names RF.
    ASSERT_TRUE(h->user().changeStory(2));
    EXPECT_EQ(ItemText(13), "RF");
    // The story change must reach the sub-palette as exactly one hint of value 1 and one
    // change-floor event, and it must leave the selection-ignore flag clear.
    EXPECT_EQ(sub->hints, std::vector<int>{1});
    EXPECT_FALSE(QuadraturePalette.m_bIgnoreSelection);
    EXPECT_EQ(sub->events, std::vector<int>{APINotify_ChangeFloor});
}

TEST_F(ShellTest, StoryChangeWithThePaletteClosedDoesNothing)
{
    LoadAddOn();
    // Neither the main palette nor this sub-palette is open, so the story change must reach it
    // with no hint and no event.
    auto* sub = new RecordingSubPalette(&QuadraturePalette, false);
    QuadraturePalette.m_pFunc1.reset(sub);
    ASSERT_TRUE(h->user().changeStory(1));
    EXPECT_TRUE(sub->hints.empty());
    EXPECT_TRUE(sub->events.empty());
}

TEST_F(ShellTest, ProjectEventsCloseThePaletteAndItsSubPalettes)
{
    struct Case {
        const char* name;
        void (*act)(host::Host&);
    };
    const Case cases[] = {
        {"new project", [](host::Host& host) { host.user().newProject(); }},
        {"close project", [](host::Host& host) { host.user().closeProject(); }},
        {"open project", [](host::Host& host) { host.notifications().projectEvent(APINotify_Open); }},
        {"new and reset", [](host::Host& host) { host.notifications().projectEvent(APINotify_NewAndReset); }},
    };
    LoadAddOn();
    // Each case opens the palette from the menu again, so the case before must have left it
    // closed.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChooseMenu();
        ASSERT_TRUE(QuadraturePalette.IsToolPaletteOpened());
        auto* sub = new RecordingSubPalette(&QuadraturePalette);
        QuadraturePalette.m_pFunc1.reset(sub);
        c.act(*h);
        EXPECT_FALSE(QuadraturePalette.IsToolPaletteOpened());
        // The event must close the sub-palette exactly once and must not pass the project event on
        // to it.
        EXPECT_EQ(sub->closed, 1);
        EXPECT_TRUE(sub->events.empty());
        EXPECT_EQ(MenuText(), "ソルカ 求積パレットを開く");
        // The new project's handlers are the add-on's again.
        if (!h->notifications().hasProjectHandler()) {
            // Initialize runs only when the event removed the add-on's project handler, so the
            // later cases still reach the add-on.
            ASSERT_EQ(Initialize(), NoError);
        }
    }
}

TEST_F(ShellTest, GetLibPartIndOfAMissingPartLeavesZero)
{
    // The index starts non-zero so the test can see the call overwrite it with 0 when the part is
    // not found.
    int index = 7;
    EXPECT_NE(GetLibPartInd(u"NoSuchPart", &index), NoError);
    EXPECT_EQ(index, 0);
}

} // namespace
} // namespace shelltest
