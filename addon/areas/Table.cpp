/*
 * Fixed tables of codes and display texts for rounding types, operators, mark styles, numbering
 * styles, automatic flags, slant line forms and list types. Each constructor fills its array in a
 * fixed order. SearchFromCode returns the first entry with a code, and the text getters fall back
 * to a fixed text for an unknown code. Item numbers are also formatted here in the numbering
 * styles, and Search turns a number's text back into its style.
 */
#include "addon/areas/Table.hpp"

#include <array>
#include <string_view>

namespace {

// A linear search by m_Code, with the code cast to int; returns null when no entry has it.
template <class Array, class Code>
auto FindCode(const Array& table, Code code) -> decltype(&table.front())
{
    for (const auto& entry : table) {
        if (entry.m_Code == static_cast<int>(code))
            return &entry;
    }
    return nullptr;
}

// The text of a code's entry, or the table's fallback.
template <class Array, class Code>
GS::UniString TextOf(const Array& table, Code code, const char16_t* fallback)
{
    const auto* entry = FindCode(table, code);
    return entry != nullptr ? entry->m_Text : GS::UniString(fallback);
}

// One character of a 46-entry kana table, as UTF-16.
GS::UniString KanaAt(std::u16string_view table, int i)
{
    // An index outside the table gives an empty string.
    if (i < 0 || i >= static_cast<int>(table.size()))
        return GS::UniString();
    return GS::UniString(std::u16string(1, table[static_cast<std::size_t>(i)]));
}

constexpr std::u16string_view kKatakana1 =
    u"ｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄﾅﾆﾇﾈﾉﾊﾋﾌﾍﾎﾏﾐﾑﾒﾓﾔﾕﾖﾗﾘﾙﾚﾛﾜｦﾝ";
constexpr std::u16string_view kKatakana2 =
    u"ｲﾛﾊﾆﾎﾍﾄﾁﾘﾇﾙｦﾜｶﾖﾀﾚｿﾂﾈﾅﾗﾑｳﾉｵｸﾔﾏｹﾌｺｴﾃｱｻｷﾕﾒﾐｼﾋﾓｾｽﾝ";
constexpr std::u16string_view kHiragana1 =
    u"あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめもやゆよらりるれろわをん";
constexpr std::u16string_view kHiragana2 =
    u"いろはにほへとちりぬるをわかよたれそつねならむうのおくやまけふこえてあさきゆめみしひもせすん";

// KanaNumber's arithmetic relies on each table having exactly 46 entries.
static_assert(kKatakana1.size() == 46 && kKatakana2.size() == 46 && kHiragana1.size() == 46 &&
              kHiragana2.size() == 46);

} // namespace

// Each of these takes an index 0..45 into its table.
GS::UniString GetKatakana1(int i) { return KanaAt(kKatakana1, i); }
GS::UniString GetKatakana2(int i) { return KanaAt(kKatakana2, i); }
GS::UniString GetHirakana1(int i) { return KanaAt(kHiragana1, i); }
GS::UniString GetHirakana2(int i) { return KanaAt(kHiragana2, i); }

// ---------------------------------------------------------------------------

CRoundTypeTableArray::CRoundTypeTableArray()
{
    // The edit dialogs fill their pop-ups by position: keep this order.
    emplace_back(CRoundTypeTable::ROUNDTYPE_NONE, u"未定義", u"未");
    emplace_back(CRoundTypeTable::ROUNDTYPE_DEFAULT, u"デフォルト", u"デ");
    emplace_back(CRoundTypeTable::ROUNDTYPE_HALFUP, u"四捨五入", u"入");
    emplace_back(CRoundTypeTable::ROUNDTYPE_DOWN, u"切り捨て", u"捨");
    emplace_back(CRoundTypeTable::ROUNDTYPE_UP, u"切り上げ", u"上");
}

const CRoundTypeTable* CRoundTypeTableArray::SearchFromCode(CRoundTypeTable::ROUNDTYPE code) const
{
    return FindCode(*this, code);
}

GS::UniString CRoundTypeTableArray::GetRoundTypeStr(CRoundTypeTable::ROUNDTYPE code) const
{
    const CRoundTypeTable* entry = SearchFromCode(code);
    // An unknown code gives the same texts as the ROUNDTYPE_NONE entry.
    return entry != nullptr ? entry->m_Name : GS::UniString(u"未定義");
}

GS::UniString CRoundTypeTableArray::GetRoundTypeShortStr(CRoundTypeTable::ROUNDTYPE code) const
{
    const CRoundTypeTable* entry = SearchFromCode(code);
    return entry != nullptr ? entry->m_ShortName : GS::UniString(u"未");
}

COperatorTableArray::COperatorTableArray()
{
    emplace_back(COperatorTable::OPERATOR_NONE, u"未定義");
    emplace_back(COperatorTable::OPERATOR_PLUS, u"+");
    emplace_back(COperatorTable::OPERATOR_MINUS, u"-");
}

const COperatorTable* COperatorTableArray::SearchFromCode(COperatorTable::OPERATOR code) const
{
    return FindCode(*this, code);
}

GS::UniString COperatorTableArray::GetOperatorStr(COperatorTable::OPERATOR code) const
{
    return TextOf(*this, code, u"未定義");
}

CItemType1TableArray::CItemType1TableArray()
{
    emplace_back(CItemType1Table::ITEMTYPE_NONE, u"未定義");
    emplace_back(CItemType1Table::ITEMTYPE_CIRCLE, u"○");
    emplace_back(CItemType1Table::ITEMTYPE_SQUARE, u"□");
    emplace_back(CItemType1Table::ITEMTYPE_DIAMOND, u"◇");
    emplace_back(CItemType1Table::ITEMTYPE_BULLSEYE, u"◎");
    emplace_back(CItemType1Table::ITEMTYPE_BLACKSQUARE, u"■");
    emplace_back(CItemType1Table::ITEMTYPE_BLACKDIAMOND, u"◆");
    emplace_back(CItemType1Table::ITEMTYPE_NOMARK, u"無");
}

const CItemType1Table* CItemType1TableArray::SearchFromCode(CItemType1Table::ITEMTYPE code) const
{
    return FindCode(*this, code);
}

GS::UniString CItemType1TableArray::GetMarkStr(CItemType1Table::ITEMTYPE code) const
{
    // This form falls back to an empty string, while the two-code form falls back to the
    // ITEMTYPE_NONE text.
    return TextOf(*this, code, u"");
}

GS::UniString CItemType1TableArray::GetMarkStr(CItemType1Table::ITEMTYPE code,
                                               CItemType1Table::ITEMTYPE other) const
{
    const GS::UniString text = TextOf(*this, code, u"未定義");
    // The text is prefixed with "*" when the two codes differ.
    return code != other ? GS::UniString(u"*") + text : text;
}

const CItemType1Table* CItemType1TableArray::Search(const char* text) const
{
    if (text == nullptr)
        return nullptr;
    // Looks for an exact match against the entry texts after the char string is converted.
    const GS::UniString wanted(text);
    for (const auto& entry : *this) {
        if (entry.m_Text == wanted)
            return &entry;
    }
    return nullptr;
}

CItemType2TableArray::CItemType2TableArray()
{
    emplace_back(CItemType2Table::ITEMTYPE_NONE, u"未定義");
    emplace_back(CItemType2Table::ITEMTYPE_DECIMAL, u"1,2,3");
    emplace_back(CItemType2Table::ITEMTYPE_UPPER, u"A,B,C");
    emplace_back(CItemType2Table::ITEMTYPE_LOWER, u"a,b,c");
    emplace_back(CItemType2Table::ITEMTYPE_KATAKANA1, u"ｱ,ｲ,ｳ");
    emplace_back(CItemType2Table::ITEMTYPE_KATAKANA2, u"ｲ,ﾛ,ﾊ");
    emplace_back(CItemType2Table::ITEMTYPE_HIRAGANA1, u"あいう");
    emplace_back(CItemType2Table::ITEMTYPE_HIRAGANA2, u"いろは");
    emplace_back(CItemType2Table::ITEMTYPE_ROMAN, u"I,II,III");
}

const CItemType2Table* CItemType2TableArray::SearchFromCode(CItemType2Table::ITEMTYPE code) const
{
    return FindCode(*this, code);
}

GS::UniString CItemType2TableArray::GetItemType2Str(CItemType2Table::ITEMTYPE code,
                                                    CItemType2Table::ITEMTYPE other) const
{
    const GS::UniString text = TextOf(*this, code, u"未定義");
    return code != other ? GS::UniString(u"*") + text : text;
}

// Formats n in each style of kOrder, with Roman last, and returns the first style whose text
// matches, or 0 when none does. For example, with n = 8 the text "I" is the letter of index 8 and
// gives ITEMTYPE_UPPER, since Roman gives "IX" for 8.
int CItemType2TableArray::Search(const char* text, int n) const
{
    if (text == nullptr)
        return 0;
    const GS::UniString wanted(text);
    static constexpr std::array<CItemType2Table::ITEMTYPE, 7> kOrder = {
        CItemType2Table::ITEMTYPE_DECIMAL,   CItemType2Table::ITEMTYPE_UPPER,
        CItemType2Table::ITEMTYPE_LOWER,     CItemType2Table::ITEMTYPE_KATAKANA1,
        CItemType2Table::ITEMTYPE_KATAKANA2, CItemType2Table::ITEMTYPE_HIRAGANA1,
        CItemType2Table::ITEMTYPE_HIRAGANA2};
    for (CItemType2Table::ITEMTYPE style : kOrder) {
        if (GetItemNoStr(style, n) == wanted)
            return style;
    }
    if (GetGreekNumStr(n) == wanted)
        return CItemType2Table::ITEMTYPE_ROMAN;
    return 0;
}

namespace {

// A..Z then AA..ZZ from the given first letter; empty outside 0..701.
GS::UniString LetterNumber(int n, char16_t first)
{
    // For 26..701 the first letter is n / 26 - 1 and the second is n % 26, so 27 gives "AB" and
    // 701 gives "ZZ".
    if (n < 0 || n > 701)
        return GS::UniString();
    std::u16string text;
    if (n <= 25) {
        text += static_cast<char16_t>(first + n);
    } else {
        text += static_cast<char16_t>(first + (n / 26 - 1));
        text += static_cast<char16_t>(first + n % 26);
    }
    return GS::UniString(text);
}

// One kana, then pairs; empty outside 0..2161.
GS::UniString KanaNumber(int n, GS::UniString (*kana)(int))
{
    // 2161 is 46 * 47 - 1, the last n whose first index n / 46 - 1 stays within 45. For example,
    // 46 gives kana 0 twice.
    if (n < 0 || n > 2161)
        return GS::UniString();
    if (n <= 45)
        return kana(n);
    return kana(n / 46 - 1) + kana(n % 46);
}

} // namespace

GS::UniString CItemType2TableArray::GetItemNoStr(CItemType2Table::ITEMTYPE style, int n)
{
    switch (style) {
    case CItemType2Table::ITEMTYPE_NONE:
        return GS::UniString(u"未定義");
    case CItemType2Table::ITEMTYPE_DECIMAL:
        // Numbers are 1-based, so n = 0 gives "1". The addition is done in long long so that
        // INT_MAX does not overflow.
        return GS::UniString::Printf("%lld", static_cast<long long>(n) + 1);
    case CItemType2Table::ITEMTYPE_UPPER:
        return LetterNumber(n, u'A');
    case CItemType2Table::ITEMTYPE_LOWER:
        return LetterNumber(n, u'a');
    case CItemType2Table::ITEMTYPE_ROMAN:
        return GetGreekNumStr(n);
    case CItemType2Table::ITEMTYPE_KATAKANA1:
        return KanaNumber(n, &GetKatakana1);
    case CItemType2Table::ITEMTYPE_KATAKANA2:
        return KanaNumber(n, &GetKatakana2);
    case CItemType2Table::ITEMTYPE_HIRAGANA1:
        return KanaNumber(n, &GetHirakana1);
    case CItemType2Table::ITEMTYPE_HIRAGANA2:
        return KanaNumber(n, &GetHirakana2);
    }
    // A style outside the switch gives an empty string.
    return GS::UniString();
}

GS::UniString CItemType2TableArray::GetGreekNumStr(int n)
{
    // n in 0..99 stands for 1..100. For example, n = 13 gives 14, that is "X" and "IV", so "XIV".
    if (n < 0 || n > 99)
        return GS::UniString();
    const int value = n + 1;
    // 100 is the only value with a hundreds digit, so it is handled separately.
    if (value == 100)
        return GS::UniString(u"C");
    static const char16_t* const kTens[] = {u"", u"X", u"XX", u"XXX", u"XL", u"L", u"LX", u"LXX", u"LXXX", u"XC"};
    static const char16_t* const kUnits[] = {u"", u"I", u"II", u"III", u"IV", u"V", u"VI", u"VII", u"VIII", u"IX"};
    return GS::UniString(kTens[value / 10]) + GS::UniString(kUnits[value % 10]);
}

CAutoCrTableArray::CAutoCrTableArray()
{
    emplace_back(true, u"自動");
    emplace_back(false, u"手動");
}

// Returns the first entry whose flag matches.
const CAutoCrTable* CAutoCrTableArray::SearchFromCode(bool flag) const
{
    for (const auto& entry : *this) {
        if (entry.m_bFlag == flag)
            return &entry;
    }
    return nullptr;
}

CAreaSlantlineFormTableArray::CAreaSlantlineFormTableArray()
{
    emplace_back(CAreaSlantlineFormTable::LINEFORM_DEFAULT, u"デフォルト");
    emplace_back(CAreaSlantlineFormTable::LINEFORM_CROSS, u"×");
    emplace_back(CAreaSlantlineFormTable::LINEFORM_SLASH, u"／");
    emplace_back(CAreaSlantlineFormTable::LINEFORM_BACKSLASH, u"＼");
    emplace_back(CAreaSlantlineFormTable::LINEFORM_NONE, u"なし");
}

const CAreaSlantlineFormTable* CAreaSlantlineFormTableArray::SearchFromCode(
    CAreaSlantlineFormTable::LINEFORM code) const
{
    return FindCode(*this, code);
}

GS::UniString CAreaSlantlineFormTableArray::GetLineFormStr(CAreaSlantlineFormTable::LINEFORM code) const
{
    // An unknown form gives the text of the LINEFORM_NONE entry.
    return TextOf(*this, code, u"なし");
}

CArea2ListTypeTableArray::CArea2ListTypeTableArray()
{
    emplace_back(CArea2ListTypeTable::LISTTYPE_FORMULA, u"計算式集計");
    emplace_back(CArea2ListTypeTable::LISTTYPE_LIST, u"一覧表集計");
}

const CArea2ListTypeTable* CArea2ListTypeTableArray::SearchFromCode(CArea2ListTypeTable::LISTTYPE code) const
{
    return FindCode(*this, code);
}

GS::UniString CArea2ListTypeTableArray::GetListTypeStr(CArea2ListTypeTable::LISTTYPE code) const
{
    return TextOf(*this, code, u"未定義");
}
