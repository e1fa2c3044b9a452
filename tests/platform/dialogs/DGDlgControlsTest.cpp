/*
 * Checks the chooser setters of CDGDlgCore and CDGPaletteCore against an emulated palette. Each
 * setter turns a user control into a chooser of one kind, and the font helpers fill a pop-up from
 * the project's font attributes. The font list is read once into the FontName cache and reused by
 * later pop-ups until the cache is cleared, so the fixture clears it before and after each test.
 */
#include "platform/dialogs/DGDlgCore.hpp"
#include "platform/dialogs/DGPaletteCore.hpp"

#include "host/emulator/DialogManager.hpp"
#include "host/emulator/Host.hpp"
#include "host/emulator/project/Project.hpp"

#include "dialogs/DialogTestSupport.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

using ::testing::ElementsAre;

class DGDlgControlsTest : public ::testing::Test {
protected:
    DGDlgControlsTest() : h(platformtest::TestRoot("controls"))
    {
        h.dialogs().layouts().addText("palette 31700 300 200\nitem 1 usercontrol 0 0 10 10\n"
                                      "item 2 popup 0 20 100 40\nitem 3 popup 0 50 100 70\n");
        // Opens palette 31700 modelessly; the returned id addresses its items in every test.
        id = DGModelessInit(0, 31700, 0, nullptr, 0, 0);
        // FontName keeps the font list between calls, so it is emptied here and in the destructor
        // to keep one test's fonts from reaching another test.
        FontName.clear();
    }
    ~DGDlgControlsTest() override { FontName.clear(); }

    host::Host h;
    short id = 0;
};

TEST_F(DGDlgControlsTest, ChoosersTellTheHostTheirKind)
{
    struct Case {
        void (*setUp)(short, short);
        short type;
    };
    // Pairs each setter with the kind number the host then reports for item 1; the pen setters of
    // both classes give 0.
    const Case cases[] = {
        {CDGDlgCore::SetUserControlPen, 0},          {CDGDlgCore::SetUserControlPenWithNull, 1},
        {CDGDlgCore::SetUserControlWallComposites, 8}, {CDGDlgCore::SetUserControlCompFill, 15},
        {CDGDlgCore::SetUserControlMaterial, 17},    {CDGDlgCore::SetUserControlLayer, 18},
        {CDGDlgCore::SetUserControlLineType, 21},    {CDGDlgCore::SetUserControlBuildingMaterial, 28},
        {CDGPaletteCore::SetUserControlPen, 0},      {CDGPaletteCore::SetUserControlFill, 5},
    };
    for (const Case& c : cases) {
        c.setUp(id, 1);
        EXPECT_EQ(DGGetUserControlType(id, 1), c.type);
    }
    // The fill chooser takes its kind as an argument, and the poly-fill kind gives 2.
    CDGDlgCore::SetUserControlFill(id, 1, APIUserControlType_PolyFill);
    EXPECT_EQ(DGGetUserControlType(id, 1), 2);
    CDGDlgCore::SetUserControlPen(id, 99);  // no such item: the host's answer is not reported
}

TEST_F(DGDlgControlsTest, FontPopUpsListTheProjectsFontsFromTheCacheOfTheFirstCall)
{
    h.project().addAttribute(API_FontID, GS::UniString("Arial"));
    h.project().addAttribute(API_FontID, GS::UniString("ＭＳ ゴシック", CC_UTF8));
    CDGDlgCore::SetUserControlFont(id, 2);
    EXPECT_EQ(DGPopUpGetItemCount(id, 2), 2);
    EXPECT_EQ(DGPopUpGetItemText(id, 2, 2), GS::UniString("ＭＳ ゴシック", CC_UTF8));
    // The user data is the font's attribute index, here 2 for the second font added.
    EXPECT_EQ(DGPopUpGetItemUserData(id, 2, 2), 2);

    h.project().addAttribute(API_FontID, GS::UniString("Later"));
    CDGDlgCore::SetUserControlFont(id, 3);
    EXPECT_EQ(DGPopUpGetItemCount(id, 3), 2) << "fonts added later wait for the next loading";

    CDGDlgCore::FontSelectItem(id, 3, GS::UniString("ＭＳ ゴシック", CC_UTF8));
    EXPECT_EQ(DGPopUpGetSelected(id, 3), 2);
    EXPECT_EQ(CDGDlgCore::FontGetSelectedName(id, 3), GS::UniString("ＭＳ ゴシック", CC_UTF8));
    CDGDlgCore::FontSelectItem(id, 3, GS::UniString("Missing"));
    EXPECT_EQ(DGPopUpGetSelected(id, 3), 0) << "a name no font has selects index 0";
}

TEST_F(DGDlgControlsTest, AFontTheHostCannotGiveIsLeftOutAndTheRestFollow)
{
    h.project().addAttribute(API_FontID, GS::UniString("A"));
    // B is deleted below, which leaves a gap at index 2 among the font attributes.
    Int32 gone = h.project().addAttribute(API_FontID, GS::UniString("B"));
    h.project().addAttribute(API_FontID, GS::UniString("C"));
    h.project().deleteAttribute(API_FontID, gone);
    CDGDlgCore::SetUserControlFont(id, 2);
    ASSERT_EQ(DGPopUpGetItemCount(id, 2), 2);
    EXPECT_EQ(DGPopUpGetItemText(id, 2, 1), GS::UniString("A"));
    EXPECT_EQ(DGPopUpGetItemText(id, 2, 2), GS::UniString("C"));
    // C keeps its attribute index 3 as user data even though it sits second in the pop-up.
    EXPECT_EQ(DGPopUpGetItemUserData(id, 2, 2), 3);
    CDGDlgCore::FontSelectItem(id, 2, GS::UniString("C"));
    EXPECT_EQ(DGPopUpGetSelected(id, 2), 2) << "a font after the gap can still be chosen";
}

} // namespace
