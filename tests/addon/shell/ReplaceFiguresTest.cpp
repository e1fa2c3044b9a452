// Re-placing the placed figures: after a change of the rounding set, and
// while loading for figures whose dimension texts are out of date.
#include "tests/addon/shell/ShellFixture.hpp"

#include "addon/figures/AreaTriangle.hpp"
#include "host/emulator/DialogDriver.hpp"
#include "host/emulator/project/ProgressWindow.hpp"
#include "host/emulator/project/UndoHistory.hpp"

#include <string>

namespace shelltest {
namespace {

// Every test starts with the add-on loaded and the palette open, so figures can be placed and the
// rounding pop-up used.
class ReplaceFigures : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        LoadAddOn();
        ChooseMenu();
        ASSERT_TRUE(QuadraturePalette.IsToolPaletteOpened());
    }

    // The palette's document; the tests read and change it directly rather than through the
    // dialogs.
    CQuadratureParam& doc() { return QuadraturePalette.m_Param; }

    // A triangle of base a and height b placed on the story and listed.
    CAreaTriangle* Place(short story, double a, double b)
    {
        // AddArea1 gets the next code by pre-incrementing m_Area1Code, and a number one past the
        // story's current figure count, so the second triangle on a story gets number 2. The story
        // must already be in m_FloorParamArray.
        auto* t = static_cast<CAreaTriangle*>(doc().AddArea1(std::make_unique<CAreaTriangle>(
            &doc(), ++doc().m_Area1Code, CItemType1Table::ITEMTYPE_CIRCLE, CItemType2Table::ITEMTYPE_DECIMAL,
            static_cast<int>(doc().m_FloorParamArray.Search(story)->m_Area1ObjectArray.size()) + 1)));
        CQelAreaCoord2D outline;
        outline.push_back(CQelCoord2D(0.0, 0.0));
        outline.push_back(CQelCoord2D(a, 0.0));
        // The third vertex at x = a/3 keeps the base a on the x axis and puts the apex at height
        // b.
        outline.push_back(CQelCoord2D(a / 3.0, b));
        EXPECT_EQ(t->Create(&doc(), outline, story), NoError);
        // The figure is listed even if Create fails, because EXPECT_EQ does not stop the test.
        doc().m_FloorParamArray.Search(story)->m_Area1ObjectArray.push_back(t);
        return t;
    }

    host::StoredParam* Param(const GS::Guid& element, const char* name)
    {
        host::StoredElement* e = project().element(GSGuid2APIGuid(element));
        if (e == nullptr)
            return nullptr;
        // Returns the first parameter with that name. The pointer refers into the stored element,
        // so writing through it changes what the project holds.
        for (host::StoredParam& p : e->memo.params)
            if (p.name == name)
                return &p;
        return nullptr;
    }
    std::string Text(const GS::Guid& element, const char* name)
    {
        const host::StoredParam* p = Param(element, name);
        return p != nullptr ? GS::UniString(p->text.c_str()).ToCStr(CC_UTF8).Get() : "<none>";
    }
    std::string Expected(double metres)
    {
        // Gives the text the add-on writes for this length under the document's current rounding
        // set, so the expectations follow whichever set is chosen.
        return CAreaFigure::DimText(&doc(), metres).ToCStr(CC_UTF8).Get();
    }
    std::vector<std::string> Titles()
    {
        std::vector<std::string> titles;
        // The tests count these titles to see how many commands were added and read the last
        // title.
        for (const GS::UniString& t : h->undoHistory().commandTitles())
            titles.push_back(t.ToCStr(CC_UTF8).Get());
        return titles;
    }

    // Adds a rounding set like the current one but for the length rule and
    // chooses it in pop-up 9.
    void ChooseSet(int id, CRoundTypeItem length, CRoundTypeItem area)
    {
        // The copy starts from the first set in the array, so every rule except length and area
        // comes from that set.
        CRoundTypeParamArray& sets = doc().m_EnvParam.m_RoundTypeParamArray;
        CRoundTypeParam set = sets.front();
        set.m_ID = id;
        // For example, id 41 gives the name 別41.
        set.m_Name = GS::UniString(u"別") + GS::UniString(std::to_string(id).c_str());
        set.m_LengthRoundType = length;
        set.m_Area1RoundType = area;
        sets.push_back(set);
        // Refills the pop-up so it lists the new set. The loop then selects the entry whose user
        // data equals id; if no entry matches, nothing is selected.
        QuadraturePalette.SetRoundTypeItem(dialId());
        const short count = DGPopUpGetItemCount(dialId(), CQuadraturePalette::ITEM_ROUND_POPUP);
        for (short i = 1; i <= count; ++i)
            if (DGPopUpGetItemUserData(dialId(), CQuadraturePalette::ITEM_ROUND_POPUP, i) == id)
                DGPopUpSelectItem(dialId(), CQuadraturePalette::ITEM_ROUND_POPUP, i);
        // Selecting an entry alone sends no message, so the change message is passed to the
        // palette as the dialog would pass it.
        QuadraturePalette.DoMsgChange(dialId(), CQuadraturePalette::ITEM_ROUND_POPUP, 0);
    }
};

TEST_F(ReplaceFigures, AnotherLengthRuleReplacesTheFiguresOfEveryStoryInOneCommand)
{
    // Figures on two stories show that the re-placing covers every story, not only the current
    // one.
    const CAreaTriangle* down = Place(0, 1.23456, 2.0);
    const CAreaTriangle* up = Place(1, 3.45678, 1.0);
    const std::string before = Text(down->m_ElementGuid, "Base_S");
    const std::size_t commands = Titles().size();
    // The first story's cancel does not stop the second.
    h->user().cancelProgressAfter(1);

    // A length rule different from the first set's, with the current area rule, so only the
    // lengths should change.
    ChooseSet(41, CRoundTypeItem(CRoundTypeTable::ROUNDTYPE_UP, 4), *doc().GetArea1DefaultRoundType());

    EXPECT_EQ(doc().GetTree()->m_RoundTypeParamID, 41);
    EXPECT_NE(Text(down->m_ElementGuid, "Base_S"), before);
    EXPECT_EQ(Text(down->m_ElementGuid, "Base_S"), Expected(1.23456));
    EXPECT_EQ(Text(up->m_ElementGuid, "Base_S"), Expected(3.45678));
    // Re-placing the figures of both stories must add exactly one undo command.
    ASSERT_EQ(Titles().size(), commands + 1);
    EXPECT_EQ(Titles().back(), "求積図形更新");
    // The progress window must be closed even though a cancel was requested during the run.
    EXPECT_FALSE(h->progress().isOpen());
}

TEST_F(ReplaceFigures, ASetDifferingOnlyInItsAreaRulesReplacesNothing)
{
    const CAreaTriangle* t = Place(0, 1.23456, 2.0);
    // A stale text that any re-placing would overwrite; it stays only if nothing is re-placed.
    Param(t->m_ElementGuid, "Base_S")->text = u"stale";
    const std::size_t commands = Titles().size();

    // Only the area rule differs from the current set, so neither the texts nor the undo history
    // may change.
    ChooseSet(42, *doc().GetLengthDefaultRoundType(), CRoundTypeItem(CRoundTypeTable::ROUNDTYPE_UP, 0));

    EXPECT_EQ(doc().GetTree()->m_RoundTypeParamID, 42);
    EXPECT_EQ(Text(t->m_ElementGuid, "Base_S"), "stale");
    EXPECT_EQ(Titles().size(), commands);
}

// The settings command: a style change places the figures with the new
// styles, a number-text change keeps the styles of their elements.
TEST_F(ReplaceFigures, SettingsReplaceEveryFigureWithNewStylesOnlyWhenAStyleChanged)
{
    // Each case names the settings page and item that is toggled, and whether the elements' styles
    // must survive the re-placing.
    struct Case {
        const char* what;
        short page;
        short item;
        bool stylesKept;
    };
    const Case cases[] = {
        {"comma in drawn lengths", 2, 4, true},
        {"no fill pen", 4, 28, false},
    };
    // The dialog adds the record of its first mark pair; not a change.
    doc().m_EnvParam.m_AttributeCommonParamArray.Search(1, 1);
    const CAreaTriangle* down = Place(0, 1234.5, 2.0);
    const CAreaTriangle* up = Place(1, 2.0, 1.0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const CAreaTriangle* t : {down, up})
            Param(t->m_ElementGuid, "area_symbol_x")->real = 77.0;
        Param(down->m_ElementGuid, "Base_S")->text = u"stale";
        h->user().onDialog(32500, [&c](host::DialogDriver& d) {
            // Flipping the item's current value makes a change in every case, whatever its
            // starting state; item 1 then closes the dialog.
            d.page(7, c.page).check(c.item, !d.page(7, c.page).value(c.item));
            d.click(1);
        });
        // The answer is queued before the click that opens the settings dialog, for the alert that
        // follows it.
        h->user().answerAlert(1);
        h->user().click(dialId(), CQuadraturePalette::ITEM_ENVIRONMENT);

        EXPECT_EQ(Titles().back(), "ソルカ[環境設定]");
        // The Base_S text was made stale in both cases, so each settings change must rewrite it.
        EXPECT_EQ(Text(down->m_ElementGuid, "Base_S"), Expected(1234.5));
        for (const CAreaTriangle* t : {down, up}) {
            const double x = Param(t->m_ElementGuid, "area_symbol_x")->real;
            // Streaming x makes a failure show the value found.
            EXPECT_EQ(x == 77.0, c.stylesKept) << x;
        }
        EXPECT_FALSE(h->progress().isOpen());
    }
}

TEST_F(ReplaceFigures, LoadingReplacesOnlyFiguresWhoseDimensionTextsAreOutOfDate)
{
    const CAreaTriangle* stale = Place(0, 1.23456, 2.0);
    const CAreaTriangle* current = Place(0, 2.5, 1.5);
    const CAreaTriangle* upstairs = Place(1, 3.0, 1.0);
    // The guids are copied because the figures are looked up again by guid after the reopening,
    // rather than through these pointers.
    const GS::Guid staleGuid = stale->m_ElementGuid, currentGuid = current->m_ElementGuid,
                   upstairsGuid = upstairs->m_ElementGuid;
    // The record is saved while the texts are still right, so only the placed elements' texts are
    // out of date when it is read back.
    ASSERT_EQ(doc().SaveData(), NoError);
    Param(staleGuid, "Base_S")->text = u"999";
    Param(upstairsGuid, "Height_S")->text = u"1";
    // A text the dimension check does not look at: kept unless re-placed.
    Param(currentGuid, "area_symbol_str")->text = u"user";
    Param(staleGuid, "area_symbol_str")->text = u"user";

    // Closing and reopening from the menu makes the palette read the saved record again.
    ChooseMenu();
    ASSERT_FALSE(QuadraturePalette.IsToolPaletteOpened());
    ChooseMenu();
    ASSERT_TRUE(QuadraturePalette.IsToolPaletteOpened());

    // Story 0 must still hold exactly two figures, so re-placing creates no duplicates.
    EXPECT_EQ(doc().m_FloorParamArray.Search(0)->m_Area1ObjectArray.size(), 2u);
    EXPECT_EQ(Text(staleGuid, "Base_S"), Expected(1.23456));
    const CArea1Object* reread = doc().m_FloorParamArray.Search(0)->m_Area1ObjectArray.Search(staleGuid);
    ASSERT_NE(reread, nullptr);
    // The re-placed figure's symbol text is set from its item number, so the user's text is
    // overwritten.
    EXPECT_EQ(Text(staleGuid, "area_symbol_str"), std::string(reread->GetItemNoStr(&doc()).ToCStr(CC_UTF8).Get()))
        << "re-placed with its number";
    EXPECT_EQ(Text(upstairsGuid, "Height_S"), Expected(1.0));
    EXPECT_EQ(Text(currentGuid, "area_symbol_str"), "user") << "an up-to-date figure is left alone";
    EXPECT_FALSE(h->progress().isOpen());
    // Loading must raise no alert.
    EXPECT_TRUE(h->dialogs().alerts().empty());
    // The re-placing is recorded under the load command's title.
    EXPECT_EQ(Titles().back(), "求積読込");
}

} // namespace
} // namespace shelltest
