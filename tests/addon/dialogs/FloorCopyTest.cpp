/*
 * Tests the document's FloorCopy, which copies the figures of one story, with their element
 * entries, onto the stories ticked in dialog 32523. CopyingFigure overrides CopyObject so that a
 * copy only joins the document and the target floor's list, and it can be made to fail. SetUp
 * gives the document floors 2 and 3 and the host project stories 1–3, and it adds one element.
 * Tests place figures with AddFigure and queue the row choice with Tick before calling FloorCopy,
 * which opens the dialog.
 */
#include "addon/document/QuadratureParam.hpp"

#include "host/emulator/project/ProgressWindow.hpp"
#include "tests/addon/dialogs/EditDialogFixture.hpp"

#include <gmock/gmock.h>

namespace {

using editdialogtest::EditDialogTest;

// A figure whose copy joins the target story without placing an element.
class CopyingFigure : public areatest::TestFigure {
public:
    using TestFigure::TestFigure;

    // A failing figure returns APIERR_GENERAL before anything is made. Otherwise the copy takes
    // the next m_Area1Code and keeps the source's number, type, sort index and m_Cr. It is added
    // to the document, and the pointer AddArea1 returns is listed on the target floor.
    int CopyObject(CQuadratureParam* param, short floor) override
    {
        if (failing)
            return APIERR_GENERAL;
        auto copy = std::make_unique<CopyingFigure>(param, ++param->m_Area1Code, m_Raw, m_ItemNo, m_ItemType1);
        copy->m_FloorIndex = floor;
        copy->m_SortIndex = m_SortIndex;
        copy->m_Cr = m_Cr;
        param->m_FloorParamArray.Search(floor)->m_Area1ObjectArray.push_back(param->AddArea1(std::move(copy)));
        return NoError;
    }

    // Set on a single figure to make its copy fail.
    bool failing = false;
};

class FloorCopyTest : public EditDialogTest {
protected:
    void SetUp() override
    {
        // Adds document floors 2 and 3, named 3F and 4F by the i + 1 in the format.
        for (short i = 2; i < 4; ++i)
            doc.m_FloorParamArray.emplace_back(i, GS::UniString::Printf("%dF", i + 1).ToUStr());
        // Adds project stories 1 to 3 at 3.0 m per story index.
        for (short i = 1; i < 4; ++i)
            h.project().addStory(i, 3.0 * i, GS::UniString::Printf("%dF", i + 1));
        element = pd.Element(pd.AddItem(2, kTreeKindFormulaElement, u"E"));
    }

    CopyingFigure* AddFigure(short floor, int itemNo)
    {
        // Each figure takes the next m_Area1Code, so the codes stay distinct within the document.
        auto figure = std::make_unique<CopyingFigure>(&doc, ++doc.m_Area1Code, 100000000, itemNo);
        figure->m_FloorIndex = floor;
        auto* raw = static_cast<CopyingFigure*>(doc.AddArea1(std::move(figure)));
        doc.m_FloorParamArray.Search(floor)->m_Area1ObjectArray.push_back(raw);
        return raw;
    }

    // Ticks the listed rows (highest story first) and confirms.
    void Tick(std::vector<short> rows)
    {
        // Rows run from the highest story down and list only the stories other than floor 0. With
        // floors 3, 2 and 1, row 2 is floor 2.
        OnDialog(32523, [rows](host::DialogDriver& d) {
            d.selectRows(7, rows);
            d.check(6, true);
            d.click(DG_OK);
        });
    }

    CArea1ObjectArray& Figures(short floor) { return doc.m_FloorParamArray.Search(floor)->m_Area1ObjectArray; }

    CArea2Object* element = nullptr;
};

// Figure 2 belongs to no element but is still copied, and figure 5 on the target is removed first.
// a is listed twice. Both of its entries on the target point at the copy of a and take MINUS and
// the mark from a's first entry, not the PLUS of its second entry.
TEST_F(FloorCopyTest, CopiesTheFiguresAndTheirEntriesWithTheFirstEntrysOperator)
{
    CopyingFigure* a = AddFigure(0, 0);
    CopyingFigure* b = AddFigure(0, 1);
    AddFigure(0, 2);  // in no element
    AddFigure(2, 5);  // replaced on the target
    CArea2ObjectFloor* source = element->m_FloorArray.SearchFloor(0);
    source->m_Mode = CArea2ObjectFloor::MODE_LIST;
    source->m_Area2ListArray.emplace_back(a, COperatorTable::OPERATOR_MINUS);
    source->m_Area2ListArray.back().m_CrMark.m_bMark = true;
    source->m_Area2ListArray.emplace_back(b, COperatorTable::OPERATOR_PLUS);
    source->m_Area2ListArray.emplace_back(a, COperatorTable::OPERATOR_PLUS);  // listed twice
    Tick({2});  // rows: 4F, 3F, 2F
    EXPECT_EQ(doc.FloorCopy(), NoError);

    ASSERT_EQ(Figures(2).size(), 3u);
    std::vector<int> numbers;
    for (CArea1Object* f : Figures(2))
        numbers.push_back(f->m_ItemNo);
    EXPECT_EQ(numbers, (std::vector<int>{0, 1, 2}));
    const CArea2ObjectFloor* target = element->m_FloorArray.SearchFloor(2);
    ASSERT_EQ(target->m_Area2ListArray.size(), 3u);
    CArea1Object* copyOfA = *Figures(2).begin();
    EXPECT_EQ(target->m_Area2ListArray[0].m_pArea1, copyOfA);
    EXPECT_EQ(target->m_Area2ListArray[2].m_pArea1, copyOfA);
    for (std::size_t k : {0u, 2u}) {
        EXPECT_EQ(target->m_Area2ListArray[k].m_Operator, COperatorTable::OPERATOR_MINUS);
        EXPECT_TRUE(target->m_Area2ListArray[k].m_CrMark.m_bMark);
    }
    EXPECT_TRUE(Figures(1).empty()) << "an unticked story is left alone";
    EXPECT_EQ(Figures(0).size(), 3u);
}

// Floor 0 is empty, so both ticked targets lose their figures and the element's entries on floor
// 2.
TEST_F(FloorCopyTest, AnEmptyReferenceStoryEmptiesTheTargets)
{
    AddFigure(2, 0);
    AddFigure(3, 0);
    Tick({1, 2});
    EXPECT_EQ(doc.FloorCopy(), NoError);
    EXPECT_TRUE(Figures(2).empty());
    EXPECT_TRUE(Figures(3).empty());
    EXPECT_TRUE(element->m_FloorArray.SearchFloor(2)->m_Area2ListArray.empty());
}

TEST_F(FloorCopyTest, CancelOfTheDialogCopiesNothing)
{
    AddFigure(0, 0);
    AddFigure(2, 7);
    // Cancel leaves every floor as it was and still returns NoError.
    OnDialog(32523, [](host::DialogDriver& d) {
        d.selectRows(7, {2});
        d.check(6, true);
        d.click(DG_CANCEL);
    });
    EXPECT_EQ(doc.FloorCopy(), NoError);
    ASSERT_EQ(Figures(2).size(), 1u);
    EXPECT_EQ((*Figures(2).begin())->m_ItemNo, 7);
}

TEST_F(FloorCopyTest, ACancelInTheSecondStoryKeepsTheFirstCopied)
{
    AddFigure(0, 0);
    AddFigure(0, 1);
    AddFigure(3, 9);
    // Per story: two figures and one element, a query after each step.
    h.progress().cancelAfter(4);
    Tick({1, 2});  // 4F and 3F; 3F comes first in the story list
    EXPECT_EQ(doc.FloorCopy(), APIERR_CANCEL);
    EXPECT_EQ(Figures(2).size(), 2u);
    EXPECT_EQ(Figures(3).size(), 1u) << "deleted, then one copy placed";
    EXPECT_FALSE(h.progress().isOpen());
}

TEST_F(FloorCopyTest, AFailedCopyStopsWithItsCode)
{
    // The copy fails on the first target, floor 2, after that floor was emptied. FloorCopy returns
    // the copy's code, and floor 3 keeps its figure.
    AddFigure(0, 0)->failing = true;
    AddFigure(2, 3);
    AddFigure(3, 4);
    Tick({1, 2});
    EXPECT_EQ(doc.FloorCopy(), APIERR_GENERAL);
    EXPECT_TRUE(Figures(2).empty()) << "the first target is emptied before the failure";
    EXPECT_EQ(Figures(3).size(), 1u) << "the next target is not reached";
}

} // namespace
