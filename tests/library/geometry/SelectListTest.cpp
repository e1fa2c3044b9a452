/*
 * Exercises CSelectList through its m_Array of ints: replacing or toggling a selection,
 * membership, the first-entry query, deletion, sorting, the label text and equality. Make fills
 * m_Array directly, so each case starts from a known order, duplicates included.
 */
#include "library/geometry/SelectList.hpp"

#include <gtest/gtest.h>

namespace {

CSelectList Make(std::vector<int> v)
{
    CSelectList s;
    s.m_Array = std::move(v);
    return s;
}

TEST(SelectList, SelectionRules)
{
    CSelectList s = Make({1, 2, 3});
    // Without the toggle flag, the list is replaced by the new value alone.
    s.AddSelect(5, false);
    EXPECT_EQ(s.m_Array, (std::vector<int>{5}));

    s = Make({1, 2, 3});
    s.AddSelect(2, true);
    EXPECT_EQ(s.m_Array, (std::vector<int>{1, 3}));
    // Toggling a value that is absent inserts it at the front.
    s.AddSelect(7, true);
    EXPECT_EQ(s.m_Array, (std::vector<int>{7, 1, 3}));

    // Toggle removes only the first occurrence.
    s = Make({4, 2, 4});
    s.AddSelect(4, true);
    EXPECT_EQ(s.m_Array, (std::vector<int>{2, 4}));
}

TEST(SelectList, QueriesAndDelete)
{
    CSelectList s = Make({4, 2});
    EXPECT_TRUE(s.IsSelected(2));
    EXPECT_FALSE(s.IsSelected(3));
    // GetSingleSel returns the first entry, or -1 when the list is empty.
    EXPECT_EQ(s.GetSingleSel(), 4);
    EXPECT_EQ(CSelectList().GetSingleSel(), -1);

    // Deleting an absent value returns false and changes nothing.
    EXPECT_FALSE(s.Delete(9));
    EXPECT_EQ(s.m_Array, (std::vector<int>{4, 2}));
    EXPECT_TRUE(s.Delete(4));
    EXPECT_EQ(s.m_Array, (std::vector<int>{2}));

    s = Make({3, 1, 2, 1});
    s.Sort();
    EXPECT_EQ(s.m_Array, (std::vector<int>{1, 1, 2, 3}));
}

TEST(SelectList, Label)
{
    EXPECT_EQ(CSelectList().GetCurSelName2(), "");
    EXPECT_EQ(Make({0}).GetCurSelName2(), "1");
    EXPECT_EQ(Make({41}).GetCurSelName2(), "42");
    EXPECT_EQ(Make({0, 1}).GetCurSelName2(), "**");
    // The label shows the entry plus one, and "**" for two or more entries. For 2147483647 the
    // label reads 2147483648, so the addition is not done in int.
    EXPECT_EQ(Make({2147483647}).GetCurSelName2(), "2147483648");
}

TEST(SelectList, EqualityIsOrderSensitive)
{
    EXPECT_TRUE(Make({1, 2}) == Make({1, 2}));
    EXPECT_TRUE(Make({1, 2}) != Make({2, 1}));
    EXPECT_TRUE(Make({1}) != Make({1, 1}));
    CSelectList copy(Make({5, 6}));
    EXPECT_EQ(copy.m_Array, (std::vector<int>{5, 6}));
}

} // namespace
