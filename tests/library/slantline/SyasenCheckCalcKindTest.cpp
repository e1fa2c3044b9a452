// The calculation kind of a slant-line check: texts, comparison, archive
// form and binary record.
#include "SlantArchive.hpp"
#include "library/core/QelFileIO.hpp"
#include "library/slantline/SyasenCheckCalcKind.hpp"
#include "site/SiteArchive.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

namespace {

using slanttest::Bytes;
using slanttest::SampleKind;

// Tests CSyasenCheckCalcKind: its defaults and description texts, which fields count in equality,
// its archive form through the SiteArchive fixture, and its binary record through a scratch file.
// Kind builds a kind from the calc type and the begin and end block and cut types, and leaves
// every other field at its default. Golden bytes come from slanttest::KindArchiveBytes and
// KindRecordBytes for a given version. Each format test compares written output with those bytes
// or reads them back and checks the fields.
CSyasenCheckCalcKind Kind(int calc, int begBlock, int begCut, int endBlock, int endCut)
{
    CSyasenCheckCalcKind k;
    k.m_CalcType = calc;
    k.m_BegBlockType = begBlock;
    k.m_BegCutType = begCut;
    k.m_EndBlockType = endBlock;
    k.m_EndCutType = endCut;
    return k;
}

TEST(SyasenCheckCalcKind, Defaults)
{
    const CSyasenCheckCalcKind k;
    EXPECT_EQ(k.m_CalcType, 0);
    EXPECT_EQ(k.m_BegCpntLength, 0.0);
    EXPECT_EQ(k.m_EndBlockType, 0);
    EXPECT_TRUE(k.m_bCpntDivide);
    EXPECT_TRUE(k.m_bOption);
    // With every type at 0, each text takes the first entry of its table.
    EXPECT_EQ(k.GetCalcTypeInfo(), "基本");
    EXPECT_EQ(k.GetBaseBlockInfo(), "[境界線ー境界線]");
    EXPECT_EQ(k.GetCpntInfo(), "[適合ー適合]");
}

TEST(SyasenCheckCalcKind, BaseBlockTexts)
{
    // Block types 2 and 4, and types out of range such as -1, 5, 7 or -2, add no text and leave
    // only the brackets and separator. Cut type 0 adds nothing either. With calc type 1 only the
    // cut types appear. Calc types 2 and -1 give an empty text.
    const struct {
        CSyasenCheckCalcKind kind;
        const char* text;
    } cases[] = {
        {Kind(0, 0, 1, 1, 0), "[境界線+1/2ｶｯﾄー延長]"},
        {Kind(0, 3, 2, 0, 3), "[任意+垂直ｶｯﾄー境界線+延長ｶｯﾄ]"},
        {Kind(0, 2, 0, 2, 0), "[ー]"},
        {Kind(0, 4, 3, 4, 3), "[+延長ｶｯﾄー+延長ｶｯﾄ]"},
        {Kind(0, -1, 7, 5, -2), "[ー]"},
        {Kind(1, 0, 2, 3, 0), "[垂直ｶｯﾄー]"},
        {Kind(1, 1, 1, 1, 3), "[1/2ｶｯﾄー延長ｶｯﾄ]"},
        {Kind(2, 0, 1, 0, 1), ""},
        {Kind(-1, 0, 0, 0, 0), ""},
    };
    // The expected text is streamed on failure, so the failing case is named.
    for (const auto& c : cases) EXPECT_EQ(c.kind.GetBaseBlockInfo(), c.text) << c.text;
    EXPECT_EQ(Kind(1, 0, 0, 0, 0).GetCalcTypeInfo(), "放射");
    EXPECT_EQ(Kind(2, 0, 0, 0, 0).GetCalcTypeInfo(), "");
}

TEST(SyasenCheckCalcKind, CpntTexts)
{
    const struct {
        int beg, end;
        const char* text;
    } cases[] = {
        {0, 1, "[適合ー境界線]"}, {2, 2, "[任意ー任意]"}, {3, 4, "[円弧ー半円弧]"}, {5, -1, "[ー]"},
    };
    for (const auto& c : cases) {
        CSyasenCheckCalcKind k;
        k.m_BegCpntType = c.beg;
        k.m_EndCpntType = c.end;
        EXPECT_EQ(k.GetCpntInfo(), c.text);
    }
}

TEST(SyasenCheckCalcKind, EveryFieldButTheSpacingFlagCounts)
{
    const CSyasenCheckCalcKind base;
    EXPECT_EQ(base, CSyasenCheckCalcKind());
    // m_bCpntDivide is missing from this list because whether it counts depends on the check-point
    // kinds, as the next test shows.
    for (int CSyasenCheckCalcKind::*field :
         {&CSyasenCheckCalcKind::m_CalcType, &CSyasenCheckCalcKind::m_BegCpntType,
          &CSyasenCheckCalcKind::m_EndCpntType, &CSyasenCheckCalcKind::m_BegCutType,
          &CSyasenCheckCalcKind::m_EndCutType, &CSyasenCheckCalcKind::m_BegBlockType,
          &CSyasenCheckCalcKind::m_EndBlockType}) {
        CSyasenCheckCalcKind k;
        k.*field = 1;
        EXPECT_NE(base, k);
    }
    for (double CSyasenCheckCalcKind::*field :
         {&CSyasenCheckCalcKind::m_BegCpntLength, &CSyasenCheckCalcKind::m_EndCpntLength,
          &CSyasenCheckCalcKind::m_BegBlockLength, &CSyasenCheckCalcKind::m_EndBlockLength}) {
        CSyasenCheckCalcKind k;
        // A difference of 1e-9 must already make the kinds differ, so the lengths are compared
        // exactly, with no tolerance.
        k.*field = 1e-9;
        EXPECT_NE(base, k);
        CSyasenCheckCalcKind nan;
        nan.*field = std::numeric_limits<double>::quiet_NaN();
        // A NaN length makes a kind unequal even to itself, as plain double comparison does.
        EXPECT_NE(nan, nan);
    }
    CSyasenCheckCalcKind option;
    option.m_bOption = false;
    EXPECT_NE(base, option);
}

TEST(SyasenCheckCalcKind, SpacingFlagCountsOnlyBesideAnArcOfTheLeftKind)
{
    const struct {
        int leftBeg, leftEnd, rightBeg, rightEnd;
        bool equal;
    } cases[] = {
        {0, 0, 0, 0, true}, {2, 1, 2, 1, true}, {3, 0, 3, 0, false},
        {0, 4, 0, 4, false}, {0, 0, 3, 0, true}, // one-sided: the left kind decides
    };
    for (const auto& c : cases) {
        CSyasenCheckCalcKind left, right;
        left.m_BegCpntType = c.leftBeg;
        left.m_EndCpntType = c.leftEnd;
        right.m_BegCpntType = c.rightBeg;
        right.m_EndCpntType = c.rightEnd;
        // Only the right kind has the spacing flag cleared. In these cases it breaks equality only
        // when the left begin kind is 3 or the left end kind is 4.
        right.m_bCpntDivide = false;
        // Kinds that differ in their check-point kinds are unequal anyway.
        if (c.leftBeg == c.rightBeg && c.leftEnd == c.rightEnd)
            EXPECT_EQ(left == right, c.equal) << c.leftBeg << " " << c.leftEnd;
        else
            EXPECT_NE(left, right);
    }
}

class CalcKindArchive : public sitetest::SiteArchive {};

TEST_F(CalcKindArchive, GoldenBytesAndRoundTrip)
{
    for (int version : {1, 2, 30}) {
        SCOPED_TRACE(version);
        const Bytes golden = slanttest::KindArchiveBytes(SampleKind(), version);
        // From version 2 on, the archive record is 23 bytes longer than in version 1. Version 30
        // writes the same 85 bytes as version 2.
        EXPECT_EQ(golden.size(), version >= 2 ? 85u : 62u);
        EXPECT_EQ(Store(version, SampleKind()), golden);
        CSyasenCheckCalcKind back;
        EXPECT_TRUE(Load(version, golden, back));
        EXPECT_EQ(back, SampleKind());
        // SampleKind has m_bCpntDivide false, while a default kind starts true, so this shows the
        // flag is read from the archive.
        EXPECT_FALSE(back.m_bCpntDivide);
    }
}

TEST_F(CalcKindArchive, ShortRecordFails)
{
    Bytes b = slanttest::KindArchiveBytes(SampleKind(), 2);
    // Cutting the last three bytes must make the load fail and report a nonzero error.
    b.resize(b.size() - 3);
    CSyasenCheckCalcKind back;
    int error = 0;
    EXPECT_FALSE(Load(2, b, back, &error));
    EXPECT_NE(error, 0);
}

class CalcKindRecord : public ::testing::Test {
protected:
    std::filesystem::path path = testfiles::ScratchPath(".kind.bin");

    // The bytes are written to the scratch path first. The file position after the load tells how
    // many bytes the load consumed.
    bool LoadFrom(const Bytes& bytes, CSyasenCheckCalcKind& k, int* budget, unsigned* position = nullptr)
    {
        testfiles::WriteAll(path, bytes);
        CQelFileIO file;
        EXPECT_TRUE(file.Open(path.c_str()));
        const bool ok = k.LoadData(file, budget);
        if (position) *position = file.GetFilePosition();
        file.Close();
        return ok;
    }
};

TEST_F(CalcKindRecord, WritesVersion1001Golden)
{
    const Bytes golden = slanttest::KindRecordBytes(SampleKind(), 1001);
    // SaveData writes the version 1001 layout of 66 bytes.
    ASSERT_EQ(golden.size(), 66u);
    CQelFileIO file;
    ASSERT_TRUE(file.Create(path.c_str()));
    EXPECT_TRUE(SampleKind().SaveData(file));
    file.Close();
    EXPECT_EQ(testfiles::ReadAll(path), golden);
}

TEST_F(CalcKindRecord, ReadsEveryVersion)
{
    const struct {
        int version;
        unsigned size;
        bool divideRead, optionRead;
    } cases[] = {{1001, 66, true, true}, {1000, 65, true, false}, {0, 60, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        Bytes bytes = slanttest::KindRecordBytes(SampleKind(), c.version);
        ASSERT_EQ(bytes.size(), c.size);
        // The load must stop at the record's end, which the budget and the file position both
        // show.
        bytes.push_back(0x5A); // the next record's byte stays unread
        CSyasenCheckCalcKind back;
        int budget = 100;
        unsigned position = 0;
        EXPECT_TRUE(LoadFrom(bytes, back, &budget, &position));
        EXPECT_EQ(budget, 100 - static_cast<int>(c.size));
        EXPECT_EQ(position, c.size);
        EXPECT_EQ(back.m_CalcType, 1); // the oldest layout starts with it
        EXPECT_EQ(back.m_EndBlockLength, 5.75);
        EXPECT_EQ(back.m_BegCutType, 1);
        EXPECT_EQ(back.m_EndBlockType, 4);
        EXPECT_EQ(back.m_bCpntDivide, !c.divideRead);
        EXPECT_EQ(back.m_bOption, !c.optionRead);
    }
}

TEST_F(CalcKindRecord, DamagedRecordsFail)
{
    const Bytes full = slanttest::KindRecordBytes(SampleKind(), 1001);
    {
        SCOPED_TRACE("budget one byte short");
        CSyasenCheckCalcKind back;
        // A budget one byte short of 66 fails and goes to -1. The divide flag is already read as
        // false, and the option flag keeps its default.
        int budget = 65;
        EXPECT_FALSE(LoadFrom(full, back, &budget));
        EXPECT_EQ(budget, -1);
        EXPECT_FALSE(back.m_bCpntDivide); // read before the failure
        EXPECT_TRUE(back.m_bOption);
    }
    for (int version : {1002, std::numeric_limits<int>::max()}) {
        SCOPED_TRACE(version);
        Bytes bytes = full;
        // Unknown versions fail right after the 4-byte version is read: the budget drops to 96 and
        // the kind stays at its defaults.
        std::memcpy(bytes.data(), &version, 4);
        CSyasenCheckCalcKind back;
        int budget = 100;
        EXPECT_FALSE(LoadFrom(bytes, back, &budget));
        EXPECT_EQ(budget, 96);
        EXPECT_EQ(back, CSyasenCheckCalcKind());
    }
    {
        SCOPED_TRACE("file ends early");
        Bytes bytes(full.begin(), full.begin() + 30);
        CSyasenCheckCalcKind back;
        int budget = 100;
        EXPECT_FALSE(LoadFrom(bytes, back, &budget));
    }
    {
        SCOPED_TRACE("no version, negative first value, budget short");
        // In the unversioned layout the first value is the calc type, so -7 is read into
        // m_CalcType. A budget of 59, one byte short of 60, then makes the load fail.
        Bytes bytes = slanttest::KindRecordBytes(SampleKind(), 0);
        const int minus = -7;
        std::memcpy(bytes.data(), &minus, 4);
        CSyasenCheckCalcKind back;
        int budget = 59;
        EXPECT_FALSE(LoadFrom(bytes, back, &budget));
        EXPECT_EQ(back.m_CalcType, -7);
        EXPECT_LT(budget, 0);
    }
}

} // namespace
