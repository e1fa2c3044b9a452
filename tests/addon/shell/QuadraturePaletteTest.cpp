// The main palette's layout, sizes, teamwork rows and forwarding.
#include "tests/addon/shell/ShellFixture.hpp"

namespace shelltest {
namespace {

// The palette's client size without teamwork. Teamwork adds 28 to the height and leaves the width
// as it is.
constexpr short kWidth = 260;
constexpr short kHeight = 186;

TEST_F(ShellTest, WithoutTeamworkThePaletteHasTheLayoutSizeAndHidesTheTeamworkRows)
{
    LoadAddOn();
    ChooseMenu();
    EXPECT_EQ(DGGetClientWidth(dialId()), kWidth);
    EXPECT_EQ(DGGetClientHeight(dialId()), kHeight);
    // Items 14 to 17 are the teamwork rows. Without teamwork each one is hidden and disabled.
    for (short item = 14; item <= 17; ++item) {
        SCOPED_TRACE(item);
        EXPECT_FALSE(DGIsItemVisible(dialId(), item));
        EXPECT_FALSE(DGIsItemEnabled(dialId(), item));
    }
}

TEST_F(ShellTest, WithTeamworkThePaletteIsTallerAndShowsTheTeamworkRows)
{
    // Teamwork is connected before the add-on loads, so the palette is built with its teamwork
    // rows.
    h->teamwork().connect(true);
    LoadAddOn();
    ChooseMenu();
    EXPECT_EQ(DGGetClientWidth(dialId()), kWidth);
    EXPECT_EQ(DGGetClientHeight(dialId()), kHeight + 28);
    for (short item = 14; item <= 17; ++item) {
        SCOPED_TRACE(item);
        EXPECT_TRUE(DGIsItemVisible(dialId(), item));
        EXPECT_TRUE(DGIsItemEnabled(dialId(), item));
    }
    // A story without figures is the user's to edit.
    EXPECT_TRUE(QuadraturePalette.m_bTeamworkReserved);
    EXPECT_EQ(ItemText(15), "フロア編集可能");
    EXPECT_EQ(ItemText(16), "解放");
    EXPECT_EQ(DGGetItemIcon(dialId(), 14), 2702);
}

TEST_F(ShellTest, OfflineTeamworkShowsTheStoryNotReserved)
{
    // An offline connection leaves the story not reserved, which changes the texts of items 15 and
    // 16 and sets icon 2701.
    h->teamwork().connect(false);
    LoadAddOn();
    ChooseMenu();
    EXPECT_FALSE(QuadraturePalette.m_bTeamworkReserved);
    EXPECT_EQ(ItemText(15), "フロア未確保");
    EXPECT_EQ(ItemText(16), "確保");
    EXPECT_EQ(DGGetItemIcon(dialId(), 14), 2701);
}

TEST_F(ShellTest, WideningThePaletteSharesTheGrowthBetweenThePopUps)
{
    LoadAddOn();
    ChooseMenu();
    short l8, t8, r8, b8, l9, t9, r9, b9, l13, t13, r13, b13;
    DGGetItemRect(dialId(), 8, &l8, &t8, &r8, &b8);
    DGGetItemRect(dialId(), 13, &l13, &t13, &r13, &b13);
    DGSetDialogGrowType(dialId(), DG_GROW_HV);
    // Growing the palette by 20 widens popup 8 by 10. Popup 9 then starts 5 right of popup 8 and
    // ends at 260 + 20 - 5 = 275, with its height unchanged. Item 13 takes the whole 20.
    DGGrowDialog(dialId(), 20, 0);

    short nl8, nt8, nr8, nb8;
    DGGetItemRect(dialId(), 8, &nl8, &nt8, &nr8, &nb8);
    EXPECT_EQ(nl8, l8);
    EXPECT_EQ(nr8 - nl8, r8 - l8 + 10);
    DGGetItemRect(dialId(), 9, &l9, &t9, &r9, &b9);
    EXPECT_EQ(l9, nr8 + 5);
    EXPECT_EQ(r9, kWidth + 20 - 5);
    EXPECT_EQ(b9 - t9, b8 - t8);
    short nl13, nt13, nr13, nb13;
    DGGetItemRect(dialId(), 13, &nl13, &nt13, &nr13, &nb13);
    EXPECT_EQ(nr13 - nl13, r13 - l13 + 20);
}

TEST_F(ShellTest, SubPaletteButtonHidesTheMainPaletteAndOpensTheSubPalette)
{
    LoadAddOn();
    ChooseMenu();
    // Clicking item 11 opens this recorder once and hides the main palette.
    auto* sub = new RecordingSubPalette(&QuadraturePalette, false);
    QuadraturePalette.m_pFunc1.reset(sub);
    h->user().click(dialId(), 11);
    EXPECT_EQ(sub->opened, 1);
    EXPECT_FALSE(DGIsModelessDialogVisible(dialId()));
    // Hidden still counts as open.
    EXPECT_TRUE(QuadraturePalette.IsToolPaletteOpened());
}

TEST_F(ShellTest, SelectionChangesReachOpenSubPalettesUnlessIgnored)
{
    LoadAddOn();
    ChooseMenu();
    auto* open = new RecordingSubPalette(&QuadraturePalette);
    auto* closed = new RecordingSubPalette(&QuadraturePalette, false);
    QuadraturePalette.m_pFunc1.reset(open);
    QuadraturePalette.m_pFunc3.reset(closed);
    API_Neig neig{};
    // Only the recorder built without the false argument receives the selection change; the other
    // records none.
    h->notifications().selectionChanged(neig);
    EXPECT_EQ(open->selections, 1);
    EXPECT_EQ(closed->selections, 0);

    // While m_bIgnoreSelection is set, no sub-palette is told. The flag is cleared again
    // afterwards.
    QuadraturePalette.m_bIgnoreSelection = true;
    h->notifications().selectionChanged(neig);
    QuadraturePalette.m_bIgnoreSelection = false;
    EXPECT_EQ(open->selections, 1);
}

TEST_F(ShellTest, CloseBoxClosesThePaletteAndRestoresTheMenuText)
{
    LoadAddOn();
    ChooseMenu();
    // Item -1 closes the palette, restores the menu's opening text and removes the notification
    // observer.
    h->user().click(dialId(), -1);
    EXPECT_FALSE(QuadraturePalette.IsToolPaletteOpened());
    EXPECT_EQ(MenuText(), "ソルカ 求積パレットを開く");
    EXPECT_FALSE(h->notifications().hasObserver());
}

} // namespace
} // namespace shelltest
