// Angle annotations of a sky chart: the toggle, records and archive forms.
#include "sky/SkyFiles.hpp"
#include "library/sunshadow/SphereAngleParam.hpp"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using skyfiles::Bytes;
using testfiles::PutValue;

// Angle builds an annotation with its elevation fixed at 0.25.
CSphereAngleParam Angle(double x, double y, double z, double dir = 0.5, bool valid = true)
{
    CSphereAngleParam a;
    a.m_Valid = valid;
    a.m_Point = CQelCoord3D(x, y, z);
    a.m_Direction = dir;
    a.m_Elevation = 0.25;
    return a;
}

TEST(SphereAngleParamArray, SetAngleParamToggles)
{
    CSphereAngleParamArray list;
    const CSphereAngleParam a = Angle(1, 2, 3);
    // SetAngleParam toggles: it adds an annotation when none is at that point and removes the one
    // that is. Points match within 2e-5 in y but not 3e-5, and the direction and validity are
    // ignored when matching.
    list.SetAngleParam(a);
    ASSERT_EQ(list.size(), 1u);
    list.SetAngleParam(a);
    EXPECT_TRUE(list.empty());

    list.SetAngleParam(a);
    list.SetAngleParam(Angle(1, 2 + 2e-5, 3, 9, false)); // same point: removes
    EXPECT_TRUE(list.empty());
    list.SetAngleParam(a);
    list.SetAngleParam(Angle(1, 2 + 3e-5, 3));
    EXPECT_EQ(list.size(), 2u);

    // Two at one point: only the first goes.
    CSphereAngleParamArray twice;
    twice.push_back(Angle(0, 0, 0, 1));
    twice.push_back(Angle(0, 0, 0, 2));
    // Only the first matching entry is removed, leaving the one with direction 2.
    twice.SetAngleParam(Angle(0, 0, 0));
    ASSERT_EQ(twice.size(), 1u);
    EXPECT_EQ(twice[0].m_Direction, 2);
}

TEST(SphereAngleParamArray, OrderMatters)
{
    CSphereAngleParamArray a, b;
    a.push_back(Angle(0, 0, 0));
    a.push_back(Angle(1, 0, 0));
    b.push_back(Angle(1, 0, 0));
    b.push_back(Angle(0, 0, 0));
    // Equality compares elements pairwise in list order.
    EXPECT_TRUE(a != b);
    EXPECT_TRUE(a == a);
}

Bytes Version1001(bool valid)
{
    // The old record is a 4-byte version, a 1-byte valid flag, three floats and two doubles: 4 + 1
    // + 12 + 16 = 33 bytes.
    Bytes b;
    PutValue<std::int32_t>(b, 1001);
    PutValue<std::uint8_t>(b, valid ? 1 : 0);
    for (float f : {1.5f, 2.5f, 3.5f}) PutValue(b, f);
    PutValue(b, 0.75);
    PutValue(b, 0.125);
    return b;
}

TEST(SphereAngleParam, Records)
{
    const CSphereAngleParam a = Angle(1, 2, 3);
    const Bytes bytes = skyfiles::Saved(a);
    ASSERT_EQ(bytes.size(), 45u);
    CSphereAngleParam back;
    int budget = 45;
    ASSERT_TRUE(skyfiles::Loaded(bytes, budget, back));
    EXPECT_TRUE(back == a);

    const Bytes old = Version1001(true);
    ASSERT_EQ(old.size(), 33u);
    CSphereAngleParam p;
    budget = 33;
    ASSERT_TRUE(skyfiles::Loaded(old, budget, p));
    EXPECT_EQ(p.m_Point.m_z, 3.5);
    EXPECT_EQ(p.m_Elevation, 0.125);

    CSphereAngleParam partial;
    // A budget one byte short fails while reading the last double. The budget ends at -1, and the
    // fields read before the failure stay set.
    budget = 32;
    EXPECT_FALSE(skyfiles::Loaded(old, budget, partial));
    EXPECT_EQ(budget, -1);
    EXPECT_EQ(partial.m_Direction, 0.75); // read before the failure
    EXPECT_TRUE(partial.m_Valid);
    CSphereAngleParam early;
    // With 16 bytes, the valid flag is read but the coordinates stay zero.
    budget = 16;
    EXPECT_FALSE(skyfiles::Loaded(old, budget, early));
    EXPECT_TRUE(early.m_Valid);
    EXPECT_EQ(early.m_Point.m_x, 0);

    // Versions 999 and 1003 are refused after only the version is consumed: the budget goes from
    // 45 to 41.
    for (int version : {999, 1003}) {
        Bytes b = bytes;
        std::memcpy(b.data(), &version, 4);
        CSphereAngleParam q;
        budget = 45;
        EXPECT_FALSE(skyfiles::Loaded(b, budget, q)) << version;
        EXPECT_EQ(budget, 41);
    }
}

TEST(SphereAngleParamArray, ListRecordSkipsUnusedAnnotations)
{
    Bytes b;
    // The list record is a count followed by records. A version 1000 record is four 4-byte values,
    // three floats and two doubles, 40 bytes in all.
    PutValue<std::int32_t>(b, 3);
    PutValue<std::int32_t>(b, 1000);
    PutValue<std::int32_t>(b, 0);
    PutValue<std::int32_t>(b, 0);
    for (float f : {1.0f, 1.0f, 1.0f}) PutValue(b, f);
    PutValue(b, 0.5);
    PutValue(b, 0.5);
    // Version 1000 holding 3 and -1: not in use, but its 40 bytes are consumed.
    PutValue<std::int32_t>(b, 1000);
    PutValue<std::int32_t>(b, 3);
    PutValue<std::int32_t>(b, -1);
    for (float f : {2.0f, 2.0f, 2.0f}) PutValue(b, f);
    PutValue(b, 0.5);
    PutValue(b, 0.5);
    const Bytes last = Version1001(true);
    b.insert(b.end(), last.begin(), last.end());
    ASSERT_EQ(b.size(), 4u + 40 + 40 + 33);

    CSphereAngleParamArray list;
    list.push_back(Angle(9, 9, 9));
    int budget = static_cast<int>(b.size());
    // The first record, holding 0 and 0, is added and the second is skipped. Loaded records are
    // appended after the point that was already in the list.
    ASSERT_TRUE(skyfiles::Loaded(b, budget, list));
    EXPECT_EQ(budget, 0);
    ASSERT_EQ(list.size(), 3u); // appended behind what it held
    EXPECT_EQ(list[1].m_Point.m_x, 1);
    EXPECT_EQ(list[2].m_Point.m_x, 1.5);

    // A count that the budget cannot hold fails where the bytes run out.
    Bytes huge;
    PutValue<std::int32_t>(huge, 0x7fffffff);
    CSphereAngleParamArray none;
    budget = 4;
    // A budget of 4 covers only the count, so reading the first record fails and the list stays
    // empty. A negative count reads as zero records and succeeds.
    EXPECT_FALSE(skyfiles::Loaded(huge, budget, none));
    EXPECT_TRUE(none.empty());
    Bytes negative;
    PutValue<std::int32_t>(negative, -2);
    budget = 4;
    EXPECT_TRUE(skyfiles::Loaded(negative, budget, none));
}

TEST(SphereAngleParamArray, ArchiveKeepsUnusedAnnotations)
{
    CSphereAngleParamArray list;
    list.push_back(Angle(1, 2, 3));
    list.push_back(Angle(4, 5, 6, 1, false));
    CSphereAngleParamArray back;
    // The archive keeps an annotation whose m_Valid is false and returns both entries in their
    // original order.
    ASSERT_TRUE(skyfiles::ArchiveRoundTrip(list, back, 32));
    EXPECT_TRUE(back == list);
}

} // namespace
