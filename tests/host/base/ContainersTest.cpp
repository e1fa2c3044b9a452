/*
 * Checks the GS containers used by the host. It covers editing and searching a GS::Array,
 * converting a PagedArray to a plain Array, and the difference between Add and Put in
 * GS::HashTable. It also checks that GS::HashSet tells UniStrings apart by their content.
 */
#include "ACAPinc.h"

#include "../HostTestSupport.hpp"

#include <gtest/gtest.h>

namespace {

TEST(GSArray, PushInsertDeleteAndFind)
{
    GS::Array<int> a{1, 2, 3};
    a.Push(4);
    a.Insert(0, 0);
    // Insert(0, 0) places 0 at index 0, giving 0,1,2,3,4; Delete(2) then removes index 2, which
    // holds the value 2.
    a.Delete(2);
    EXPECT_EQ(a, (GS::Array<int>{0, 1, 3, 4}));
    EXPECT_EQ(a.GetSize(), 4u);
    EXPECT_EQ(a.FindFirst(3), 2u);
    // A missing value gives MaxUIndex rather than an error.
    EXPECT_EQ(a.FindFirst(9), MaxUIndex);
    EXPECT_TRUE(a.Contains(4));
    EXPECT_EQ(a.Pop(), 4);
    EXPECT_EQ(a.GetLast(), 3);
    int sum = 0;
    for (int v : a)
        sum += v;
    // After Pop removes the 4, the remaining 0, 1 and 3 sum to 4.
    EXPECT_EQ(sum, 4);
    a.Clear();
    EXPECT_TRUE(a.IsEmpty());
}

TEST(GSArray, PagedArrayBehavesAsArray)
{
    GS::PagedArray<API_Guid, 8> guids;
    API_Guid g = APIGuidFromString("0123ABCD-4567-89EF-0123-456789ABCDEF");
    guids.Push(g);
    guids.Push(APINULLGuid);
    EXPECT_EQ(guids.GetSize(), 2u);
    EXPECT_EQ(guids[0], g);
    // Converting to a plain Array keeps both elements, including the null GUID.
    GS::Array<API_Guid> plain = guids;
    EXPECT_EQ(plain.GetSize(), 2u);
}

TEST(GSHashTable, AddPutGetAndDelete)
{
    GS::HashTable<API_Guid, short> conflicts;
    API_Guid g = APIGuidFromString("0123ABCD-4567-89EF-0123-456789ABCDEF");
    EXPECT_TRUE(conflicts.Add(g, 3));
    // Add refuses a key that is already present and keeps the old value 3, while Put below
    // overwrites it.
    EXPECT_FALSE(conflicts.Add(g, 4));
    EXPECT_EQ(conflicts.Get(g), 3);
    conflicts.Put(g, 5);
    short v = 0;
    EXPECT_TRUE(conflicts.Get(g, &v));
    EXPECT_EQ(v, 5);
    // The pointer form of Get reports a missing key by returning false.
    EXPECT_FALSE(conflicts.Get(APINULLGuid, &v));
    EXPECT_TRUE(conflicts.ContainsKey(g));
    EXPECT_TRUE(conflicts.Delete(g));
    EXPECT_TRUE(conflicts.IsEmpty());
}

TEST(GSHashSet, AddContainsDelete)
{
    GS::HashSet<GS::UniString> names;
    EXPECT_TRUE(names.Add(GS::UniString(u"ソルカ")));
    // A second, separately built UniString with equal content counts as a duplicate.
    EXPECT_FALSE(names.Add(GS::UniString(u"ソルカ")));
    EXPECT_TRUE(names.Contains(GS::UniString(u"ソルカ")));
    EXPECT_EQ(names.GetSize(), 1u);
    EXPECT_TRUE(names.Delete(GS::UniString(u"ソルカ")));
    EXPECT_FALSE(names.Delete(GS::UniString(u"ソルカ")));
}

} // namespace
