// The main palette's stories command.

#include "host/emulator/DialogDriver.hpp"
#include "shell/ShellFixture.hpp"

namespace {

// Same setup as PaletteDialogs, but no mark pair record is appended.
class PaletteStories : public shelltest::ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        LoadAddOn();
        ChooseMenu();
        sub = new shelltest::RecordingSubPalette(&QuadraturePalette);
        QuadraturePalette.m_pFunc2.reset(sub);
    }
    CQuadratureParam& doc() { return QuadraturePalette.m_Param; }

    shelltest::RecordingSubPalette* sub = nullptr;
};

// The fixture document has three stories listed as RF, 2F, 1F. Unchecking 4 with row 1 selected
// puts the current tree's code into m_FloorParamArray[2], so row 1 maps to index 2, and hint 10 is
// sent.
TEST_F(PaletteStories, OkPutsTheStoriesBackAndSendsHintTen)
{
    ASSERT_EQ(doc().m_FloorParamArray.size(), 3u);
    ASSERT_NE(doc().GetTree(), nullptr);
    const int code = doc().GetTree()->m_AreaCode;
    doc().m_FloorParamArray.m_bCalcByFloor = false;
    std::vector<std::string> names;
    h->user().onDialog(32525, [&](host::DialogDriver& d) {
        for (short r = 1; r <= d.rowCount(5); ++r)
            names.push_back(d.cell(5, r, 2));
        d.selectRows(5, {1});
        d.check(4, false);
        d.click(1);
    });
    h->user().click(dialId(), 1);
    EXPECT_EQ(names, (std::vector<std::string>{"RF", "2F", "1F"}));
    EXPECT_TRUE(doc().m_FloorParamArray[2].m_NoCalcTree.IsExisted2(code));
    EXPECT_FALSE(doc().m_FloorParamArray.m_bCalcByFloor);
    EXPECT_EQ(sub->hints, std::vector<int>{10});
}

// The snapshot is taken before the click, so Cancel must leave the calculation switch, story 1's
// settings and the hints untouched despite the edits in the dialog.
TEST_F(PaletteStories, CancelChangesNothing)
{
    h->user().onDialog(32525, [&](host::DialogDriver& d) {
        d.check(3, !d.value(3));
        d.selectRows(5, {2});
        d.check(4, false);
        d.click(2);
    });
    const CFloorParamArray before = doc().m_FloorParamArray;
    h->user().click(dialId(), 1);
    EXPECT_EQ(doc().m_FloorParamArray.m_bCalcByFloor, before.m_bCalcByFloor);
    EXPECT_EQ(doc().m_FloorParamArray[1].m_NoCalcTree, before[1].m_NoCalcTree);
    EXPECT_EQ(doc().m_FloorParamArray[1].m_bCalc, before[1].m_bCalc);
    EXPECT_TRUE(sub->hints.empty());
}

// The handler answers 2, yet hint 1 is still sent and no alert follows.
TEST_F(PaletteStories, ReferenceStoryCopySendsHintOneWhateverTheAnswer)
{
    bool shown = false;
    h->user().onDialog(32523, [&](host::DialogDriver& d) {
        shown = true;
        d.click(2);
    });
    h->user().click(dialId(), 2);
    EXPECT_TRUE(shown);
    EXPECT_EQ(sub->hints, std::vector<int>{1});
    EXPECT_TRUE(h->dialogs().alerts().empty());
}

} // namespace
