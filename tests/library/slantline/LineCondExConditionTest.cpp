// The calculation settings of a slant-line edge condition: comparison and
// archive form by version.
#include "SlantArchive.hpp"
#include "library/slantline/LineCondExCondition.hpp"
#include "site/SiteArchive.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace {

using slanttest::Bytes;
using testfiles::PutString;
using testfiles::PutValue;

// Every compared setting off its default, and m_Mode4 set to 6 to see which versions carry it.
CLineCondExCondition Sample()
{
    CLineCondExCondition c;
    c.m_CalcKind = slanttest::SampleKind();
    c.m_Index = 4;
    c.m_bFlag1 = true;
    c.m_Mode1 = 2;
    c.m_Mode2 = 3;
    c.m_Value1 = 1.25;
    c.m_Value2 = -2.5;
    c.m_Mode3 = 9;
    c.m_bFlag3 = true;
    c.m_Mode4 = 6;
    return c;
}

// Empty below version 12; from 12 the class name, the kind's bytes for that version, then index,
// flags as single bytes, modes and values, and from 20 m_Mode4 too; m_Mode3 is never written.
Bytes ArchiveBytes(const CLineCondExCondition& c, int version)
{
    Bytes b;
    if (version >= 12) {
        PutString(b, "CLineCondExCondition");
        const Bytes kind = slanttest::KindArchiveBytes(c.m_CalcKind, version);
        b.insert(b.end(), kind.begin(), kind.end());
        PutValue(b, c.m_Index);
        PutValue<unsigned char>(b, c.m_bFlag1);
        PutValue<unsigned char>(b, c.m_bFlag2);
        PutValue(b, c.m_Mode1);
        PutValue(b, c.m_Mode2);
        PutValue(b, c.m_Value1);
        PutValue(b, c.m_Value2);
        PutValue<unsigned char>(b, c.m_bFlag3);
    }
    if (version >= 20) PutValue(b, c.m_Mode4);
    return b;
}

// A fresh condition has index -1, m_Mode3 1 and every flag off.
TEST(LineCondExCondition, Defaults)
{
    const CLineCondExCondition c;
    EXPECT_EQ(c.m_CalcKind, CSyasenCheckCalcKind());
    EXPECT_EQ(c.m_Index, -1);
    EXPECT_FALSE(c.m_bFlag1 || c.m_bFlag2 || c.m_bFlag3);
    EXPECT_EQ(c.m_Mode3, 1);
    EXPECT_EQ(c.m_Mode4, 0);
    EXPECT_EQ(c.m_Value2, 0.0);
}

// Mode 4 and the kind's m_bCpntDivide are left out of the comparison; every other field counts,
// down to a 1e-12 difference.
TEST(LineCondExCondition, Comparison)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char* name;
        void (*change)(CLineCondExCondition&);
        bool equal;
    } cases[] = {
        {"mode 4 is not compared", [](CLineCondExCondition& c) { c.m_Mode4 = 5; }, true},
        {"spacing flag beside no arc", [](CLineCondExCondition& c) { c.m_CalcKind.m_bCpntDivide = false; }, true},
        {"mode 3", [](CLineCondExCondition& c) { c.m_Mode3 = 2; }, false},
        {"index", [](CLineCondExCondition& c) { c.m_Index = 0; }, false},
        {"kind", [](CLineCondExCondition& c) { c.m_CalcKind.m_EndCutType = 1; }, false},
        {"flag 1", [](CLineCondExCondition& c) { c.m_bFlag1 = true; }, false},
        {"flag 2", [](CLineCondExCondition& c) { c.m_bFlag2 = true; }, false},
        {"flag 3", [](CLineCondExCondition& c) { c.m_bFlag3 = true; }, false},
        {"mode 1", [](CLineCondExCondition& c) { c.m_Mode1 = 1; }, false},
        {"mode 2", [](CLineCondExCondition& c) { c.m_Mode2 = 1; }, false},
        {"value 1", [](CLineCondExCondition& c) { c.m_Value1 = 1e-12; }, false},
        {"value 2", [](CLineCondExCondition& c) { c.m_Value2 = -1e-12; }, false},
    };
    for (const auto& c : cases) {
        CLineCondExCondition changed;
        c.change(changed);
        EXPECT_EQ(changed == CLineCondExCondition(), c.equal) << c.name;
        EXPECT_EQ(changed != CLineCondExCondition(), !c.equal) << c.name;
    }
    CLineCondExCondition a;
    a.m_Value1 = nan;
    const CLineCondExCondition b = a;
    // A NaN value makes a copy compare unequal to its source.
    EXPECT_NE(a, b);
}

class ConditionArchive : public sitetest::SiteArchive {};

TEST_F(ConditionArchive, GoldenBytesByVersion)
{
    const struct {
        int version;
        std::size_t size;
    } cases[] = {{1, 0}, {11, 0}, {12, 23 + 85 + 25}, {19, 133}, {20, 134}, {30, 134}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        const Bytes golden = ArchiveBytes(Sample(), c.version);
        EXPECT_EQ(golden.size(), c.size);
        EXPECT_EQ(Store(c.version, Sample()), golden);
        CLineCondExCondition back;
        EXPECT_TRUE(Load(c.version, golden, back));
        // Below version 12 nothing is read and the defaults stay.
        CLineCondExCondition want = c.version >= 12 ? Sample() : CLineCondExCondition();
        want.m_Mode3 = 1; // carried by the site's edge record, not here
        EXPECT_EQ(back, want);
        EXPECT_EQ(back.m_Mode4, c.version >= 20 ? 6 : 0);
        // After a load m_bCpntDivide is set only below version 12.
        EXPECT_EQ(back.m_CalcKind.m_bCpntDivide, c.version < 12);
    }
}

TEST_F(ConditionArchive, DamagedKindLeavesTheSettings)
{
    Bytes b = ArchiveBytes(Sample(), 20);
    // Cut inside the kind's bytes: the load fails with an error, and the index and m_Mode4 that
    // follow the kind keep their defaults.
    b.resize(23 + 40); // inside the kind's archive form
    CLineCondExCondition back;
    int error = 0;
    EXPECT_FALSE(Load(20, b, back, &error));
    EXPECT_NE(error, 0);
    EXPECT_EQ(back.m_Index, -1);
    EXPECT_EQ(back.m_Mode4, 0);
}

TEST_F(ConditionArchive, ShortSettingsFail)
{
    Bytes b = ArchiveBytes(Sample(), 20);
    // Two bytes short at the end: the load fails, yet the kind read before the cut is kept.
    b.pop_back();
    b.pop_back();
    CLineCondExCondition back;
    EXPECT_FALSE(Load(20, b, back));
    EXPECT_EQ(back.m_CalcKind, slanttest::SampleKind());
}

} // namespace
