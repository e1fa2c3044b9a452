/*
 * Checks the code tables behind figure numbering, marks, rounding, line forms, operators, list
 * types and automatic line breaks. It prints numbers in letter, Roman, kana and decimal styles
 * over their whole ranges and compares them against converters written here. It also covers
 * recognising a style from a number text, the fallback texts for unknown codes, and entry-by-entry
 * array comparison. Outside a style's range the text is empty. The decimal style always prints n +
 * 1, and ITEMTYPE_NONE always gives 未定義.
 */
#include "addon/areas/Table.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

std::string Utf8(const GS::UniString& s) { return s.ToCStr(CC_UTF8).Get(); }

using Style = CItemType2Table::ITEMTYPE;

// Spreadsheet column names, built independently: n -> column n + 1.
std::string ColumnName(int n, char first)
{
    std::string name;
    for (int v = n + 1; v > 0; v = (v - 1) / 26)
        name.insert(name.begin(), static_cast<char>(first + (v - 1) % 26));
    return name;
}

// Greedy subtraction through the table, which covers 1 to 100; 49 becomes XL + IX.
std::string Roman(int value)
{
    static const std::pair<int, const char*> kParts[] = {
        {100, "C"}, {90, "XC"}, {50, "L"}, {40, "XL"}, {10, "X"}, {9, "IX"}, {5, "V"}, {4, "IV"}, {1, "I"}};
    std::string text;
    for (auto [v, s] : kParts) {
        while (value >= v) {
            text += s;
            value -= v;
        }
    }
    return text;
}

struct ItemNoCase {
    Style style;
    int n;
    const char* text;
};

// Readable case names instead of the bytes of the case.
void PrintTo(const ItemNoCase& c, std::ostream* os)
{
    *os << "style " << static_cast<int>(c.style) << " n " << c.n;
}

class ItemNoStrTest : public testing::TestWithParam<ItemNoCase> {};

TEST_P(ItemNoStrTest, WritesTheNumberInItsStyle)
{
    const ItemNoCase& c = GetParam();
    EXPECT_EQ(Utf8(CItemType2TableArray::GetItemNoStr(c.style, c.n)), c.text)
        << "style " << c.style << " n " << c.n;
}

INSTANTIATE_TEST_SUITE_P(Styles, ItemNoStrTest, testing::Values(
    ItemNoCase{Style::ITEMTYPE_UPPER, 0, "A"}, ItemNoCase{Style::ITEMTYPE_UPPER, 25, "Z"},
    ItemNoCase{Style::ITEMTYPE_UPPER, 26, "AA"}, ItemNoCase{Style::ITEMTYPE_UPPER, 51, "AZ"},
    ItemNoCase{Style::ITEMTYPE_UPPER, 52, "BA"}, ItemNoCase{Style::ITEMTYPE_UPPER, 701, "ZZ"},
    ItemNoCase{Style::ITEMTYPE_UPPER, 702, ""}, ItemNoCase{Style::ITEMTYPE_UPPER, -1, ""},
    ItemNoCase{Style::ITEMTYPE_LOWER, 27, "ab"}, ItemNoCase{Style::ITEMTYPE_LOWER, -1, ""},
    ItemNoCase{Style::ITEMTYPE_ROMAN, 0, "I"}, ItemNoCase{Style::ITEMTYPE_ROMAN, 3, "IV"},
    ItemNoCase{Style::ITEMTYPE_ROMAN, 48, "XLIX"}, ItemNoCase{Style::ITEMTYPE_ROMAN, 98, "XCIX"},
    ItemNoCase{Style::ITEMTYPE_ROMAN, 99, "C"}, ItemNoCase{Style::ITEMTYPE_ROMAN, 100, ""},
    ItemNoCase{Style::ITEMTYPE_ROMAN, -1, ""},
    ItemNoCase{Style::ITEMTYPE_KATAKANA1, 0, "ｱ"}, ItemNoCase{Style::ITEMTYPE_KATAKANA1, 45, "ﾝ"},
    ItemNoCase{Style::ITEMTYPE_KATAKANA1, 46, "ｱｱ"}, ItemNoCase{Style::ITEMTYPE_KATAKANA1, 47, "ｱｲ"},
    ItemNoCase{Style::ITEMTYPE_KATAKANA1, 92, "ｲｱ"}, ItemNoCase{Style::ITEMTYPE_KATAKANA1, 2161, "ﾝﾝ"},
    ItemNoCase{Style::ITEMTYPE_KATAKANA1, 2162, ""}, ItemNoCase{Style::ITEMTYPE_KATAKANA1, -1, ""},
    ItemNoCase{Style::ITEMTYPE_KATAKANA2, 0, "ｲ"}, ItemNoCase{Style::ITEMTYPE_KATAKANA2, 2162, ""},
    ItemNoCase{Style::ITEMTYPE_HIRAGANA1, 45, "ん"}, ItemNoCase{Style::ITEMTYPE_HIRAGANA1, -1, ""},
    ItemNoCase{Style::ITEMTYPE_HIRAGANA2, 0, "い"}, ItemNoCase{Style::ITEMTYPE_HIRAGANA2, 47, "いろ"},
    ItemNoCase{Style::ITEMTYPE_DECIMAL, 0, "1"}, ItemNoCase{Style::ITEMTYPE_DECIMAL, -1, "0"},
    ItemNoCase{Style::ITEMTYPE_DECIMAL, 2147483647, "2147483648"},
    ItemNoCase{Style::ITEMTYPE_NONE, 5, "未定義"}, ItemNoCase{Style::ITEMTYPE_NONE, -1, "未定義"}));

TEST(ItemNoStr, LetterStylesMatchColumnNamesOverTheWholeRange)
{
    // 0 to 701 covers every one- and two-letter name, so a mismatch anywhere stops the loop at
    // that number.
    for (int n = 0; n <= 701; ++n) {
        ASSERT_EQ(Utf8(CItemType2TableArray::GetItemNoStr(Style::ITEMTYPE_UPPER, n)), ColumnName(n, 'A')) << n;
        ASSERT_EQ(Utf8(CItemType2TableArray::GetItemNoStr(Style::ITEMTYPE_LOWER, n)), ColumnName(n, 'a')) << n;
    }
}

TEST(ItemNoStr, RomanNumeralsMatchAnIndependentConverter)
{
    // The number passed in starts at 0, but the numeral counts from 1, so n is compared with
    // Roman(n + 1).
    for (int n = 0; n <= 99; ++n)
        ASSERT_EQ(Utf8(CItemType2TableArray::GetGreekNumStr(n)), Roman(n + 1)) << n;
}

TEST(ItemNoStr, KanaStylesRunThroughSinglesThenPairs)
{
    // Each kana function maps an index from 0 to 45 to one character and returns empty text
    // outside that range.
    const struct {
        Style style;
        GS::UniString (*kana)(int);
    } kStyles[] = {{Style::ITEMTYPE_KATAKANA1, &GetKatakana1},
                   {Style::ITEMTYPE_KATAKANA2, &GetKatakana2},
                   {Style::ITEMTYPE_HIRAGANA1, &GetHirakana1},
                   {Style::ITEMTYPE_HIRAGANA2, &GetHirakana2}};
    for (const auto& s : kStyles) {
        for (int i = 0; i < 46; ++i) {
            EXPECT_EQ(s.kana(i).GetLength(), 1u);
            EXPECT_EQ(CItemType2TableArray::GetItemNoStr(s.style, i), s.kana(i));
        }
        EXPECT_TRUE(s.kana(-1).IsEmpty());
        EXPECT_TRUE(s.kana(46).IsEmpty());
        // From 46 the first character is kana(n / 46 - 1) and the second is kana(n % 46): 47 gives
        // indices 0 and 1, and 92 gives 1 and 0.
        for (int n = 46; n <= 2161; ++n)
            ASSERT_EQ(CItemType2TableArray::GetItemNoStr(s.style, n), s.kana(n / 46 - 1) + s.kana(n % 46));
    }
    // The iroha orders carry no obsolete kana and end with ん / ﾝ.
    EXPECT_EQ(Utf8(GetHirakana2(45)), "ん");
    EXPECT_EQ(Utf8(GetKatakana2(45)), "ﾝ");
    EXPECT_EQ(Utf8(GetHirakana2(12)), "わ");
    EXPECT_EQ(Utf8(GetHirakana2(13)), "か");
}

TEST(ItemNoStr, SearchRecognisesTheStyleOfANumberText)
{
    const CItemType2TableArray table;
    EXPECT_EQ(table.Search("I", 0), Style::ITEMTYPE_ROMAN);
    EXPECT_EQ(table.Search("I", 8), Style::ITEMTYPE_UPPER);
    const std::string i = GS::UniString(u"ｲ").ToCStr().Get();
    EXPECT_EQ(table.Search(i.c_str(), 0), Style::ITEMTYPE_KATAKANA2);
    EXPECT_EQ(table.Search(i.c_str(), 1), Style::ITEMTYPE_KATAKANA1);
    EXPECT_EQ(table.Search("3", 2), Style::ITEMTYPE_DECIMAL);
    // Text that no style produces, and a null text, both give 0.
    EXPECT_EQ(table.Search("??", 0), 0);
    EXPECT_EQ(table.Search(nullptr, 0), 0);
}

TEST(CodeTables, LookupsFallBackForUnknownCodes)
{
    const CItemType1TableArray marks;
    // With one argument an unknown mark gives empty text. With two arguments it gives 未定義.
    EXPECT_EQ(Utf8(marks.GetMarkStr(static_cast<CItemType1Table::ITEMTYPE>(9))), "");
    EXPECT_EQ(Utf8(marks.GetMarkStr(static_cast<CItemType1Table::ITEMTYPE>(9),
                                    static_cast<CItemType1Table::ITEMTYPE>(9))), "未定義");
    // A star appears in both two-argument lookups, here and in GetItemType2Str, whenever the two
    // codes differ, and is absent when they match.
    EXPECT_EQ(Utf8(marks.GetMarkStr(CItemType1Table::ITEMTYPE_CIRCLE, CItemType1Table::ITEMTYPE_SQUARE)), "*○");
    EXPECT_EQ(Utf8(marks.GetMarkStr(CItemType1Table::ITEMTYPE_NOMARK)), "無");
    const std::string square = GS::UniString(u"□").ToCStr().Get();
    ASSERT_NE(marks.Search(square.c_str()), nullptr);
    EXPECT_EQ(marks.Search(square.c_str())->m_Code, CItemType1Table::ITEMTYPE_SQUARE);
    EXPECT_EQ(marks.Search("x"), nullptr);

    const CItemType2TableArray styles;
    EXPECT_EQ(Utf8(styles.GetItemType2Str(Style::ITEMTYPE_ROMAN, Style::ITEMTYPE_ROMAN)), "I,II,III");
    EXPECT_EQ(Utf8(styles.GetItemType2Str(Style::ITEMTYPE_UPPER, Style::ITEMTYPE_DECIMAL)), "*A,B,C");
    EXPECT_EQ(styles.back().m_Code, Style::ITEMTYPE_ROMAN);

    const CRoundTypeTableArray rounding;
    const auto seven = static_cast<CRoundTypeTable::ROUNDTYPE>(7);
    EXPECT_EQ(Utf8(rounding.GetRoundTypeStr(seven)), "未定義");
    EXPECT_EQ(Utf8(rounding.GetRoundTypeShortStr(seven)), "未");
    EXPECT_EQ(Utf8(rounding.GetRoundTypeShortStr(CRoundTypeTable::ROUNDTYPE_DOWN)), "捨");
    // The rounding table has five entries, and the default sits at index 1.
    ASSERT_EQ(rounding.size(), 5u);
    EXPECT_EQ(rounding[1].m_Code, CRoundTypeTable::ROUNDTYPE_DEFAULT);
    EXPECT_EQ(Utf8(rounding[1].m_Name), "デフォルト");

    const CAreaSlantlineFormTableArray forms;
    // An unknown line form gives なし rather than 未定義.
    EXPECT_EQ(Utf8(forms.GetLineFormStr(static_cast<CAreaSlantlineFormTable::LINEFORM>(9))), "なし");
    EXPECT_EQ(Utf8(forms.GetLineFormStr(CAreaSlantlineFormTable::LINEFORM_SLASH)), "／");

    const COperatorTableArray operators;
    EXPECT_EQ(Utf8(operators.GetOperatorStr(COperatorTable::OPERATOR_MINUS)), "-");
    EXPECT_EQ(Utf8(operators.GetOperatorStr(static_cast<COperatorTable::OPERATOR>(5))), "未定義");

    const CArea2ListTypeTableArray lists;
    EXPECT_EQ(lists.front().m_Code, CArea2ListTypeTable::LISTTYPE_FORMULA);
    EXPECT_EQ(Utf8(lists.GetListTypeStr(static_cast<CArea2ListTypeTable::LISTTYPE>(3))), "未定義");

    const CAutoCrTableArray cr;
    // The table is searched by the boolean itself; false yields the entry whose text is 手動.
    ASSERT_NE(cr.SearchFromCode(false), nullptr);
    EXPECT_EQ(Utf8(cr.SearchFromCode(false)->m_Text), "手動");
}

TEST(CodeTables, ArraysCompareByEntries)
{
    // Default-built arrays are equal. Changing one entry's text or dropping one entry makes them
    // unequal.
    CItemType1TableArray a, b;
    EXPECT_TRUE(a == b);
    b[3].m_Text = u"x";
    EXPECT_TRUE(a != b);
    b.pop_back();
    EXPECT_FALSE(a == b);
    EXPECT_TRUE(CRoundTypeTableArray() == CRoundTypeTableArray());
}

} // namespace
