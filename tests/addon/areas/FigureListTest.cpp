/*
 * Tests the per-story figure list: item-number repair with and without the gapless option,
 * numbering groups, closing sort-index gaps, removal by GUID and by pointer set, reading a list
 * record through a swappable figure factory, and copying loaded data into the matching entry. Each
 * test builds a ListDoc, drives the list's methods, and checks the numbers or sort indices read
 * back in list order. Where a repair tries to save and no host is running, the call reports
 * nonzero, but the in-memory change still happens.
 */
#include "AreaTestSupport.hpp"

#include <gtest/gtest.h>

#include "library/core/QelAssert.hpp"

namespace {

using areatest::MemArchive;
using areatest::PatternDoc;
using areatest::TestFigure;

// Item numbers in list order, so an expectation can be compared as one vector.
std::vector<int> Numbers(const CArea1ObjectArray& list)
{
    std::vector<int> numbers;
    for (const CArea1Object* f : list)
        numbers.push_back(f->m_ItemNo);
    return numbers;
}

// Story 0 starts with three figures numbered 0, 1 and 3, which leaves a gap at 2 for the numbering
// tests.
struct ListDoc : PatternDoc {
    ListDoc()
    {
        for (int n : {0, 1, 3})
            AddFigure(0, 100000000, n);
    }
    // Assumes story 0 exists, which the constructor's figures ensure; the list is returned by
    // reference so tests change it in place.
    CArea1ObjectArray& List() { return doc.m_FloorParamArray.Search(0)->m_Area1ObjectArray; }
};

TEST(FigureList, NumbersWithAndWithoutTheGaplessOption)
{
    ListDoc d;
    const auto mark = CItemType1Table::ITEMTYPE_CIRCLE;
    const auto numbering = CItemType2Table::ITEMTYPE_DECIMAL;
    // Starting from 0 gives 2, the free number in the gap. Starting from 3 gives 4, because 3 is
    // taken.
    EXPECT_EQ(d.List().GetStartNo(&d.doc, mark, numbering, 0), 2);
    EXPECT_EQ(d.List().GetStartNo(&d.doc, mark, numbering, 3), 4);
    EXPECT_EQ(d.List().GetMaxItemNo(&d.doc, mark, numbering), 3);
    // A mark that no figure uses has no maximum, so the result is -1.
    EXPECT_EQ(d.List().GetMaxItemNo(&d.doc, CItemType1Table::ITEMTYPE_SQUARE, numbering), -1);
    // A figure numbered -1 has no number yet. Without the option, CheckItemNo gives it 4, one past
    // the maximum, and leaves the gap at 2 open.
    d.AddFigure(0, 1, -1);
    EXPECT_EQ(d.List().CheckItemNo(&d.doc), 0);
    EXPECT_EQ(Numbers(d.List()), (std::vector<int>{0, 1, 3, 4}));

    d.doc.m_EnvParam.m_bItemNoFromFirst = true;
    // Saving fails here (no host), and the numbers are repaired all the same.
    EXPECT_NE(d.List().CheckItemNo(&d.doc), 0);
    // With the option, the numbers are packed from 0, so 3 becomes 2 and the new figure becomes 3.
    EXPECT_EQ(Numbers(d.List()), (std::vector<int>{0, 1, 2, 3}));
    // Once the numbers are gapless, the start is one past the last number in use (4), whatever
    // start is asked for.
    EXPECT_EQ(d.List().GetStartNo(&d.doc, mark, numbering, 9), 4);
}

TEST(FigureList, GroupsArePerMarkAndNumbering)
{
    ListDoc d;
    d.doc.m_EnvParam.m_bItemNoFromFirst = true;
    // This figure's numbering style is changed below, so it forms its own group; its 0 does not
    // clash with the decimal 0.
    TestFigure* other = d.AddFigure(0, 1, 0);
    other->m_ItemType2 = CItemType2Table::ITEMTYPE_UPPER;
    // A permutation stays, whatever its order.
    d.List().front()->m_ItemNo = 2;
    (*std::next(d.List().begin(), 2))->m_ItemNo = 0;
    EXPECT_EQ(d.List().CheckItemNo(&d.doc), 0);
    // The decimal group is already a permutation of 0, 1, 2, so CheckItemNo keeps it and changes
    // nothing.
    EXPECT_EQ(Numbers(d.List()), (std::vector<int>{2, 1, 0, 0}));
}

TEST(FigureList, SortIndicesAndRemoval)
{
    ListDoc d;
    // On a fresh list the indices already follow list order, so nothing changes and the result is
    // 0.
    EXPECT_EQ(d.List().SetSortIndex(), 0);
    d.List().front()->m_SortIndex = 2;
    // SetSortIndex reassigns indices from list position and discards the 2 written above.
    d.List().SetSortIndex();
    EXPECT_EQ(d.List().front()->m_SortIndex, 0);

    CArea1Object* first = d.List().front();
    first->m_ElementGuid = GS::Guid("11111111-2222-3333-4444-555555555555");
    first->m_Layer = 3;
    // Only the figure moved to layer 3 is counted.
    EXPECT_EQ(d.List().GetSize(3), 1);
    EXPECT_EQ(d.List().Search(first->m_ElementGuid), first);
    EXPECT_TRUE(d.List().Remove(first->m_ElementGuid));
    EXPECT_EQ(d.List().size(), 2u);
    // The pointer set drops the second Add of the same figure, so Remove(set) takes out exactly
    // one entry.
    CArea1ObjectPtrArray set;
    set.Add(d.List().front());
    set.Add(d.List().front());
    EXPECT_EQ(set.size(), 1u);
    d.List().Remove(set);
    EXPECT_EQ(d.List().size(), 1u);
    // The figures outlive the list: the document owns them.
    EXPECT_EQ(first->m_ItemNo, 0);
}

std::vector<int> SortIndices(const CArea1ObjectArray& list)
{
    std::vector<int> indices;
    for (const CArea1Object* f : list)
        indices.push_back(f->m_SortIndex);
    return indices;
}

// Indices read back from a story of other figures close their gaps in the
// order they give; where SetSortIndex would take the list's order.
TEST(FigureList, SortGapsCloseInTheOrderTheIndicesGive)
{
    // Each read vector is ranked ascending, and ties keep list order. For example {-1, 5, 0} ranks
    // 0 first and 5 second, and the -1 (none) goes last, giving {2, 1, 0}.
    const struct {
        std::vector<int> read, closed;
    } cases[] = {
        {{2, 0, 1}, {2, 0, 1}}, // a permutation stays
        {{3, 1, 2}, {2, 0, 1}},
        {{4, 0, 2}, {2, 0, 1}},
        {{1, 1, 0}, {1, 2, 0}}, // a repeat in list order
        {{-1, 5, 0}, {2, 1, 0}}, // none goes last
    };
    for (const auto& c : cases) {
        ListDoc d;
        std::size_t k = 0;
        for (CArea1Object* f : d.List())
            f->m_SortIndex = c.read[k++];
        // Saving fails here (no host) unless nothing changed.
        EXPECT_EQ(d.List().CloseSortGaps() == 0, c.read == c.closed);
        EXPECT_EQ(SortIndices(d.List()), c.closed);
    }
}

// The factory the list calls for each record it reads: a TestFigure of the requested type, with no
// mark and no numbering, for the record's fields to fill in.
std::unique_ptr<CArea1Object> MakeTestFigure(CQuadratureParam* param, CArea1Object::TYPE type)
{
    auto figure = std::make_unique<TestFigure>(param, 0, 0);
    figure->m_Type = type;
    figure->m_ItemType1 = CItemType1Table::ITEMTYPE_NONE;
    figure->m_ItemType2 = CItemType2Table::ITEMTYPE_NONE;
    return figure;
}

TEST(FigureList, DocumentRecordMakesFiguresOfTheirKinds)
{
    ListDoc d;
    CArea1ObjectArray::SetFactory(&MakeTestFigure);
    MemArchive out(1047);
    // The record is a count followed by four ints per figure: kind, code, sort index, item number.
    out << 3;
    out << 2 << 7 << 1 << 4;      // old rectangle: code 7, sort 1, number 4
    out << 12 << 8 << 0 << 0;     // unknown kind: skipped
    out << 1 << 9 << 0 << 5;
    MemArchive in(1047, out.m_Bytes);
    CArea1ObjectArray list;
    ASSERT_TRUE(list.Serialize(in, &d.doc));
    // The factory is reset right after reading, so later tests go back to the default
    // construction.
    CArea1ObjectArray::SetFactory(nullptr);
    // The unknown kind is skipped, so only two of the three counted figures remain; the first
    // one's kind 2 comes back as TYPE_RECTSLANT.
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list.front()->m_Type, CArea1Object::TYPE_RECTSLANT);
    EXPECT_EQ(list.front()->m_Code, 7);
    EXPECT_EQ(list.front()->m_ItemNo, 4);
    EXPECT_EQ(list.back()->m_Code, 9);

    MemArchive again(1047);
    ASSERT_TRUE(list.Serialize(again, &d.doc));
    MemArchive huge(1047);
    // A count of 2000000000 with no figure data behind it makes Serialize fail instead of reading
    // past the record.
    huge << 2000000000;
    MemArchive hugeIn(1047, huge.m_Bytes);
    CArea1ObjectArray none;
    EXPECT_FALSE(none.Serialize(hugeIn, &d.doc));
}

TEST(FigureList, SetDataCopiesIntoTheEntryOfTheSameCode)
{
    ListDoc d;
    // The copy carries the first entry's code together with item number 7 and the square mark.
    TestFigure loaded(&d.doc, d.List().front()->m_Code, 0, 7, CItemType1Table::ITEMTYPE_SQUARE);
    loaded.m_Cr[1].m_bMark = true;
    // SetData finds the entry with the same m_Code and copies the number, the mark and the
    // line-break marks into it.
    EXPECT_TRUE(loaded.SetData(&d.List()));
    EXPECT_EQ(d.List().front()->m_ItemNo, 7);
    EXPECT_EQ(d.List().front()->m_ItemType1, CItemType1Table::ITEMTYPE_SQUARE);
    EXPECT_TRUE(d.List().front()->m_Cr[1].m_bMark);
    TestFigure stranger(&d.doc, 999, 0);
    // No entry has code 999, so SetData reports false and changes nothing.
    EXPECT_FALSE(stranger.SetData(&d.List()));
}

} // namespace
