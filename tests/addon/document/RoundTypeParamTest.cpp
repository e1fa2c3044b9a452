/*
 * Checks the stored rounding-settings sets and the pi table. It covers the defaults, lookup and
 * comparison of the set list, the pi text, and reading sets and lists from the settings file and
 * from the document stream at versions on both sides of each format gate. Bodies are built with
 * Writer, and the fixture's helpers prepend the version, read the bytes back and return the stream
 * error. Out-of-range pi codes and digits are expected to be clamped without any stream error. An
 * impossible list count is expected to fail the read and leave the list holding its one default
 * set.
 */
#include <gtest/gtest.h>

#include <limits>

#include "RecordTestSupport.hpp"
#include "addon/document/FileArchive.hpp"
#include "addon/document/PaiTable.hpp"
#include "addon/document/RoundTypeParam.hpp"
#include "host/emulator/Host.hpp"
#include "library/core/QelAssert.hpp"

namespace {

using testbytes::Writer;

using testbytes::PathText;

class RoundingSets : public testbytes::RecordTest {};

// The one set a new list holds: every rule rounds down, with digits 6, 2, 2 and 4 for figure area,
// list area, angle and length, pi code 1 and the next-digit option on.
void ExpectDefaultSet(const CRoundTypeParam& set)
{
    EXPECT_EQ(set.m_ID, 0);
    EXPECT_EQ(set.m_Name, GS::UniString(u"標準設定"));
    EXPECT_EQ(set.m_Area1RoundType, CRoundTypeItem(CRoundTypeTable::ROUNDTYPE_DOWN, 6));
    EXPECT_EQ(set.m_Area2ListRoundType, CRoundTypeItem(CRoundTypeTable::ROUNDTYPE_DOWN, 2));
    EXPECT_EQ(set.m_AngleRoundType, CRoundTypeItem(CRoundTypeTable::ROUNDTYPE_DOWN, 2));
    EXPECT_EQ(set.m_LengthRoundType, CRoundTypeItem(CRoundTypeTable::ROUNDTYPE_DOWN, 4));
    EXPECT_EQ(set.m_PaiCode, 1);
    EXPECT_TRUE(set.m_bNextDigitOnly);
}

TEST_F(RoundingSets, NewListHoldsTheOneDefaultSet)
{
    CRoundTypeParamArray sets;
    ASSERT_EQ(sets.size(), 1u);
    ExpectDefaultSet(sets[0]);
    // m_MaxID starts equal to the default set's id of 0.
    EXPECT_EQ(sets.m_MaxID, 0);
}

TEST_F(RoundingSets, SearchFindsTheFirstSetOfAnId)
{
    CRoundTypeParamArray sets;
    sets.emplace_back(3, u"A");
    sets.emplace_back(3, u"B");
    // With two sets sharing id 3, Search gives the one added first, and an id no set has gives
    // nullptr.
    ASSERT_NE(sets.Search(3), nullptr);
    EXPECT_EQ(sets.Search(3)->m_Name, GS::UniString(u"A"));
    EXPECT_EQ(sets.Search(9), nullptr);
}

TEST_F(RoundingSets, ComparisonIgnoresMaxIdButNotTheNextDigitOption)
{
    CRoundTypeParamArray a;
    CRoundTypeParamArray b;
    // The lists compare equal although m_MaxID differs, so round trips must check m_MaxID on its
    // own.
    b.m_MaxID = 7;
    EXPECT_TRUE(a == b);
    b[0].m_bNextDigitOnly = false;
    EXPECT_TRUE(a != b);
    CRoundTypeParamArray c;
    c.emplace_back(1, u"X");
    EXPECT_TRUE(a != c);
}

TEST_F(RoundingSets, PiTableHoldsTheCutDigits)
{
    const CPaiTableArray table;
    ASSERT_EQ(table.size(), 8u);
    // Row i has code i+1 and the value of pi cut after i+2 decimals, over divisor 10 to the power
    // i+2. The last value is above the int range, hence long long.
    const long long values[] = {314, 3141, 31415, 314159, 3141592, 31415926, 314159265, 3141592653LL};
    long long divisor = 100;
    for (int i = 0; i < 8; ++i, divisor *= 10) {
        EXPECT_EQ(table[i].m_PaiCode, i + 1);
        EXPECT_EQ(table[i].m_Value, values[i]);
        EXPECT_EQ(table[i].m_Divisor, divisor);
    }
    // Code 5 is 3141592 over 10^6: whole part 3, then the remainder 141592 written as six digits.
    EXPECT_EQ(table.Search(5)->GetStr(), GS::UniString(u"3.141592"));
    EXPECT_EQ(table.Search(1)->GetStr(), GS::UniString(u"3.14"));
    EXPECT_EQ(table.Search(8)->GetStr(), GS::UniString(u"3.141592653"));
    EXPECT_EQ(table.Search(9), nullptr);
    EXPECT_TRUE(table == CPaiTableArray());
}

TEST_F(RoundingSets, PiTextKeepsLeadingZerosOfTheFraction)
{
    // The remainder 5 is padded to the three digits the divisor 1000 spans, giving 005 rather than
    // 5.
    EXPECT_EQ(CPaiTable(3005, 1000, 0).GetStr(), GS::UniString(u"3.005"));
}

TEST_F(RoundingSets, PiDivisorThatIsNoPowerOfTenIsAnInvariantFailure)
{
    // The scoped object turns a failed assertion into a qel::AssertionError that EXPECT_THROW can
    // catch.
    qel::ScopedThrowingAsserts asserts;
    EXPECT_THROW(CPaiTable(314, 250, 0).GetStr(), qel::AssertionError);
}

// A settings-file set of the given version in its stored form: id 5, name
// "R" (Shift-JIS before 22), the rules, pi code 4 (from 5), the option off
// (from 23).
Writer FileSet(int version)
{
    // The body carries no version; ReadFileRecord writes it first.
    Writer w;
    w.i32(5).str("R");
    // From 19 the figure-area rule is a type and digit pair; earlier it is one value, which the
    // version 18 test reads as an up rule with digit 6.
    if (version >= 19)
        w.i32(1).i32(3);
    else
        w.i32(3);
    // Pairs for the list-area, angle and length rules; the version 18 test reads types 2, 3 and 1
    // as down, up and half-up.
    w.i32(2).i32(1).i32(3).i32(0).i32(1).i32(3);
    if (version >= 5)
        w.i32(4);
    if (version >= 23)
        w.b(false);
    return w;
}

TEST_F(RoundingSets, SettingsFileOfVersion18ReadsTheFigureRuleAsTypeWithDigit6)
{
    CRoundTypeParam set;
    EXPECT_EQ(ReadFileRecord(set, 18, FileSet(18)), 0);
    EXPECT_EQ(set.m_ID, 5);
    EXPECT_EQ(set.m_Name, GS::UniString(u"R"));
    EXPECT_EQ(set.m_Area1RoundType, CRoundTypeItem(CRoundTypeTable::ROUNDTYPE_UP, 6));
    EXPECT_EQ(set.m_Area2ListRoundType, CRoundTypeItem(CRoundTypeTable::ROUNDTYPE_DOWN, 1));
    EXPECT_EQ(set.m_AngleRoundType, CRoundTypeItem(CRoundTypeTable::ROUNDTYPE_UP, 0));
    EXPECT_EQ(set.m_LengthRoundType, CRoundTypeItem(CRoundTypeTable::ROUNDTYPE_HALFUP, 3));
    EXPECT_EQ(set.m_PaiCode, 4);
}

// Version 22 has the pair but no option; 23 adds the option; 4 lacks the pi code, so the default 1
// stays.
TEST_F(RoundingSets, SettingsFileVersionGatesOfTheSet)
{
    CRoundTypeParam v22;
    EXPECT_EQ(ReadFileRecord(v22, 22, FileSet(22)), 0);
    EXPECT_EQ(v22.m_Area1RoundType, CRoundTypeItem(CRoundTypeTable::ROUNDTYPE_HALFUP, 3));
    EXPECT_TRUE(v22.m_bNextDigitOnly);   // kept: the file has no such field

    CRoundTypeParam v23;
    EXPECT_EQ(ReadFileRecord(v23, 23, FileSet(23)), 0);
    EXPECT_FALSE(v23.m_bNextDigitOnly);

    CRoundTypeParam v4;
    EXPECT_EQ(ReadFileRecord(v4, 4, FileSet(4)), 0);
    EXPECT_EQ(v4.m_PaiCode, 1);
}

TEST_F(RoundingSets, SettingsFileListBeforeVersion7TakesMaxIdFromTheSets)
{
    Writer w;
    w.i32(2).append(FileSet(6).bytes());
    // A second set in the version 6 layout: one figure value of 2, three pairs of 2s, then pi code
    // 1. Its id of -3 is below the first set's id.
    w.i32(-3).str("S").i32(2).i32(2).i32(2).i32(2).i32(2).i32(2).i32(2).i32(1);
    CRoundTypeParamArray sets;
    sets.m_MaxID = 40;
    EXPECT_EQ(ReadFileRecord(sets, 6, w), 0);
    ASSERT_EQ(sets.size(), 2u);
    // The preset 40 is replaced by the largest id read, 5, so the negative id does not lower it.
    EXPECT_EQ(sets.m_MaxID, 5);
    EXPECT_EQ(sets[1].m_ID, -3);
    // The set the list added keeps the constructor's values where the file
    // says nothing.
    EXPECT_TRUE(sets[1].m_bNextDigitOnly);
}

TEST_F(RoundingSets, SettingsFileListWithABadCountIsRefusedAndKept)
{
    for (int count : {-1, 1000000}) {
        Writer w;
        w.i32(count);
        CRoundTypeParamArray sets;
        // Both a negative count and a million are refused with error 3, and the list is not
        // emptied.
        EXPECT_EQ(ReadFileRecord(sets, 24, w), 3) << count;
        EXPECT_EQ(sets.size(), 1u);
    }
}

TEST_F(RoundingSets, SettingsFileRoundTripAtTheCurrentVersion)
{
    CRoundTypeParamArray sets;
    sets.emplace_back(4, u"切り上げ用", CRoundTypeItem(CRoundTypeTable::ROUNDTYPE_UP, 1), CRoundTypeItem(CRoundTypeTable::ROUNDTYPE_HALFUP, 0), CRoundTypeItem(CRoundTypeTable::ROUNDTYPE_DOWN, 9),
                      CRoundTypeItem(CRoundTypeTable::ROUNDTYPE_UP, 3), 7);
    sets[1].m_bNextDigitOnly = false;
    // Set by hand and checked after the read, because list equality ignores m_MaxID.
    sets.m_MaxID = 4;
    const CRoundTypeParamArray read = FileRoundTrip(sets, 24);
    EXPECT_TRUE(read == sets);
    EXPECT_EQ(read.m_MaxID, 4);
}

// A document set of the given version: id 2, name "D" (Shift-JIS before
// 1043), the rules, pi code 3 (from 1008), the option on (from 1045).
Writer DocumentSet(int version)
{
    // The body carries no version; ReadDocumentRecord writes it first.
    Writer w;
    w.i32(2).str("D");
    // From 1038 the figure rule is a pair; the lone value 1 of older records is read as half-up
    // with digit 6.
    if (version >= 1038)
        w.i32(1).i32(4);
    else
        w.i32(1);
    w.i32(2).i32(2).i32(2).i32(2).i32(2).i32(4);
    if (version >= 1008)
        w.i32(3);
    if (version >= 1045)
        w.b(true);
    return w;
}

TEST_F(RoundingSets, DocumentRecordVersionGates)
{
    CRoundTypeParam v1037;
    EXPECT_EQ(ReadDocumentRecord(v1037, 1037, DocumentSet(1037)), 0);
    EXPECT_EQ(v1037.m_Area1RoundType, CRoundTypeItem(CRoundTypeTable::ROUNDTYPE_HALFUP, 6));
    EXPECT_EQ(v1037.m_PaiCode, 3);

    CRoundTypeParam v1044;
    EXPECT_EQ(ReadDocumentRecord(v1044, 1044, DocumentSet(1044)), 0);
    EXPECT_EQ(v1044.m_Area1RoundType, CRoundTypeItem(CRoundTypeTable::ROUNDTYPE_HALFUP, 4));
    // Unlike the settings file, a document record older than 1045 turns the option off instead of
    // keeping the constructor's value.
    EXPECT_FALSE(v1044.m_bNextDigitOnly);

    CRoundTypeParam v1047;
    // Starting from off shows that the stored true is what sets the option.
    v1047.m_bNextDigitOnly = false;
    EXPECT_EQ(ReadDocumentRecord(v1047, 1047, DocumentSet(1047)), 0);
    EXPECT_TRUE(v1047.m_bNextDigitOnly);
}

TEST_F(RoundingSets, PiCodeNamingNoRowIsTakenAtTheNearestRow)
{
    const struct {
        int stored, read;
    } cases[] = {{0, 1}, {-7, 1}, {9, 8}, {std::numeric_limits<int>::max(), 8}, {5, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        Writer file;
        // The version 24 settings layout with the case's pi code; the pi code is the
        // second-to-last field.
        file.i32(5).str("R").i32(1).i32(3).i32(2).i32(1).i32(3).i32(0).i32(1).i32(3).i32(c.stored).b(true);
        CRoundTypeParam fromFile;
        EXPECT_EQ(ReadFileRecord(fromFile, 24, file), 0);
        EXPECT_EQ(fromFile.m_PaiCode, c.read);

        Writer doc;
        // The version 1047 document layout with the case's pi code.
        doc.i32(2).str("D").i32(1).i32(4).i32(2).i32(2).i32(2).i32(2).i32(2).i32(4).i32(c.stored).b(true);
        CRoundTypeParam fromDocument;
        EXPECT_EQ(ReadDocumentRecord(fromDocument, 1047, doc), 0);
        EXPECT_EQ(fromDocument.m_PaiCode, c.read);
        // The clamped code must name a row, so that a later Search result can be dereferenced.
        ASSERT_NE(CPaiTableArray().Search(fromDocument.m_PaiCode), nullptr);
    }
}

TEST_F(RoundingSets, DocumentListOfVersion1009TakesMaxIdFromTheSets)
{
    Writer w;
    w.i32(1).append(DocumentSet(1009).bytes());
    CRoundTypeParamArray sets;
    sets.m_MaxID = 30;
    EXPECT_EQ(ReadDocumentRecord(sets, 1009, w), 0);
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_EQ(sets[0].m_PaiCode, 3);
    // The preset 30 is replaced by 2, the only id read.
    EXPECT_EQ(sets.m_MaxID, 2);
}

TEST_F(RoundingSets, DocumentListWithANegativeCountIsRefused)
{
    Writer w;
    w.i32(-5);
    CRoundTypeParamArray sets;
    // Only a nonzero error is required here, not a particular code.
    EXPECT_NE(ReadDocumentRecord(sets, 1047, w), 0);
    EXPECT_EQ(sets.size(), 1u);
}

} // namespace

// Digits outside their rule's range come only from damaged records; each is
// taken to the nearest valid one in both stored forms, as pi codes are.
TEST_F(RoundingSets, DigitOutsideItsRulesRangeIsTakenAtTheNearestValidOne)
{
    const struct {
        const char* rule;
        int area1, list, angle, length; // stored digits
        // Picks which rule of the read set the case checks, so that one table covers all four
        // rules. Valid digits run 3 to 4 for length, 0 to 6 for the figure area, up to 6 for the
        // list area, and 0 to 9 for the angle.
        CRoundTypeItem CRoundTypeParam::*item;
        int read;
    } cases[] = {
        {"length above", 2, 2, 2, 6, &CRoundTypeParam::m_LengthRoundType, 4},
        {"length below", 2, 2, 2, 0, &CRoundTypeParam::m_LengthRoundType, 3},
        {"length negative", 2, 2, 2, std::numeric_limits<int>::min(), &CRoundTypeParam::m_LengthRoundType, 3},
        {"length tenths kept", 2, 2, 2, 4, &CRoundTypeParam::m_LengthRoundType, 4},
        {"length millimetres kept", 2, 2, 2, 3, &CRoundTypeParam::m_LengthRoundType, 3},
        {"figure area above", 7, 2, 2, 4, &CRoundTypeParam::m_Area1RoundType, 6},
        {"figure area below", -1, 2, 2, 4, &CRoundTypeParam::m_Area1RoundType, 0},
        {"list area above", 2, std::numeric_limits<int>::max(), 2, 4, &CRoundTypeParam::m_Area2ListRoundType, 6},
        {"list area kept", 2, 5, 2, 4, &CRoundTypeParam::m_Area2ListRoundType, 5},
        {"angle above", 2, 2, 10, 4, &CRoundTypeParam::m_AngleRoundType, 9},
        {"angle below", 2, 2, -3, 4, &CRoundTypeParam::m_AngleRoundType, 0},
        {"angle kept", 2, 2, 9, 4, &CRoundTypeParam::m_AngleRoundType, 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        // The settings file of version 24 and the document record of 1047
        // store a set alike.
        Writer set;
        // Types 1, 2, 3 and 1 with the case's digits; only the checked rule's digit is out of
        // range.
        set.i32(5).str("R").i32(1).i32(c.area1).i32(2).i32(c.list).i32(3).i32(c.angle).i32(1).i32(c.length);
        // Pi code 1 and the option on, so the same bytes fit both readers.
        set.i32(1).b(true);
        CRoundTypeParam fromFile;
        EXPECT_EQ(ReadFileRecord(fromFile, 24, set), 0);
        EXPECT_EQ((fromFile.*c.item).m_Digit, c.read);

        CRoundTypeParam fromDocument;
        EXPECT_EQ(ReadDocumentRecord(fromDocument, 1047, set), 0);
        EXPECT_EQ((fromDocument.*c.item).m_Digit, c.read);
        // Clamping changes only the digit, so both forms must read the same type.
        EXPECT_EQ((fromDocument.*c.item).m_RoundType, (fromFile.*c.item).m_RoundType) << "the type stays";
    }
}
