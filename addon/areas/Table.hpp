#pragma once
// The fixed code tables of the area model (rounding types, operators, marks,
// numbering styles, line-break modes, slant-line forms, list types) and the
// item-number formatter. Built once in code, never edited, never stored.

#include <vector>

#include "UniString.hpp"

class CRoundTypeTable {
public:
    enum ROUNDTYPE : int {
        ROUNDTYPE_NONE = 0,      // 未定義
        ROUNDTYPE_HALFUP = 1,    // 四捨五入
        ROUNDTYPE_DOWN = 2,      // 切り捨て
        ROUNDTYPE_UP = 3,        // 切り上げ
        ROUNDTYPE_DEFAULT = 4    // デフォルト: the pattern's own rule
    };

    CRoundTypeTable(ROUNDTYPE code, const GS::UniString& name, const GS::UniString& shortName)
        : m_Name(name), m_ShortName(shortName), m_Code(code) {}

    bool operator==(const CRoundTypeTable&) const = default;

    GS::UniString m_Name;
    GS::UniString m_ShortName;
    int m_Code;
};

class CRoundTypeTableArray : public std::vector<CRoundTypeTable> {
public:
    CRoundTypeTableArray();
    const CRoundTypeTable* SearchFromCode(CRoundTypeTable::ROUNDTYPE code) const;
    GS::UniString GetRoundTypeStr(CRoundTypeTable::ROUNDTYPE code) const;
    GS::UniString GetRoundTypeShortStr(CRoundTypeTable::ROUNDTYPE code) const;
};

class COperatorTable {
public:
    enum OPERATOR : int { OPERATOR_NONE = 0, OPERATOR_PLUS = 1, OPERATOR_MINUS = 2 };

    COperatorTable(OPERATOR code, const GS::UniString& text) : m_Text(text), m_Code(code) {}
    bool operator==(const COperatorTable&) const = default;

    GS::UniString m_Text;
    int m_Code;
};

class COperatorTableArray : public std::vector<COperatorTable> {
public:
    COperatorTableArray();
    const COperatorTable* SearchFromCode(COperatorTable::OPERATOR code) const;
    GS::UniString GetOperatorStr(COperatorTable::OPERATOR code) const;
};

// Mark types of figures and area items.
class CItemType1Table {
public:
    enum ITEMTYPE : int {
        ITEMTYPE_NONE = 0,
        ITEMTYPE_CIRCLE = 1,
        ITEMTYPE_SQUARE = 2,
        ITEMTYPE_DIAMOND = 3,
        ITEMTYPE_BULLSEYE = 4,
        ITEMTYPE_BLACKSQUARE = 5,
        ITEMTYPE_BLACKDIAMOND = 6,
        ITEMTYPE_NOMARK = 7
    };

    CItemType1Table(ITEMTYPE code, const GS::UniString& text) : m_Text(text), m_Code(code) {}
    bool operator==(const CItemType1Table&) const = default;

    GS::UniString m_Text;
    int m_Code;
};

class CItemType1TableArray : public std::vector<CItemType1Table> {
public:
    CItemType1TableArray();
    const CItemType1Table* SearchFromCode(CItemType1Table::ITEMTYPE code) const;
    // Empty for a code not in the table.
    GS::UniString GetMarkStr(CItemType1Table::ITEMTYPE code) const;
    // The first code's text ("未定義" when unknown), "*" in front when the
    // two codes differ (a multiple selection of mixed marks).
    GS::UniString GetMarkStr(CItemType1Table::ITEMTYPE code, CItemType1Table::ITEMTYPE other) const;
    // By the text in the host's 8-bit set.
    const CItemType1Table* Search(const char* text) const;
};

// Numbering styles.
class CItemType2Table {
public:
    enum ITEMTYPE : int {
        ITEMTYPE_NONE = 0,
        ITEMTYPE_DECIMAL = 1,
        ITEMTYPE_UPPER = 2,
        ITEMTYPE_ROMAN = 3,
        ITEMTYPE_LOWER = 4,
        ITEMTYPE_KATAKANA1 = 5,
        ITEMTYPE_KATAKANA2 = 6,
        ITEMTYPE_HIRAGANA1 = 7,
        ITEMTYPE_HIRAGANA2 = 8
    };

    CItemType2Table(ITEMTYPE code, const GS::UniString& text) : m_Text(text), m_Code(code) {}
    bool operator==(const CItemType2Table&) const = default;

    GS::UniString m_Text;
    int m_Code;
};

class CItemType2TableArray : public std::vector<CItemType2Table> {
public:
    CItemType2TableArray();
    const CItemType2Table* SearchFromCode(CItemType2Table::ITEMTYPE code) const;
    GS::UniString GetItemType2Str(CItemType2Table::ITEMTYPE code, CItemType2Table::ITEMTYPE other) const;
    // The style in which item number n is written as the given 8-bit text,
    // 0 when none; the number matters since one text may belong to several
    // styles.
    int Search(const char* text, int n) const;
    // Item number n (0-based) in the style; empty outside the style's range.
    static GS::UniString GetItemNoStr(CItemType2Table::ITEMTYPE style, int n);
    // The Roman numeral of n + 1 for 0 <= n <= 99, else empty.
    static GS::UniString GetGreekNumStr(int n);
};

GS::UniString GetKatakana1(int i);
GS::UniString GetKatakana2(int i);
GS::UniString GetHirakana1(int i);
GS::UniString GetHirakana2(int i);

class CAutoCrTable {
public:
    CAutoCrTable(bool flag, const GS::UniString& text) : m_bFlag(flag), m_Text(text) {}

    bool m_bFlag;
    GS::UniString m_Text;
};

class CAutoCrTableArray : public std::vector<CAutoCrTable> {
public:
    CAutoCrTableArray();
    const CAutoCrTable* SearchFromCode(bool flag) const;
};

class CAreaSlantlineFormTable {
public:
    enum LINEFORM : int { LINEFORM_NONE = 0, LINEFORM_CROSS = 1, LINEFORM_SLASH = 2, LINEFORM_BACKSLASH = 3, LINEFORM_DEFAULT = 4 };

    CAreaSlantlineFormTable(LINEFORM code, const GS::UniString& text) : m_Text(text), m_Code(code) {}

    GS::UniString m_Text;
    int m_Code;
};

class CAreaSlantlineFormTableArray : public std::vector<CAreaSlantlineFormTable> {
public:
    CAreaSlantlineFormTableArray();
    const CAreaSlantlineFormTable* SearchFromCode(CAreaSlantlineFormTable::LINEFORM code) const;
    GS::UniString GetLineFormStr(CAreaSlantlineFormTable::LINEFORM code) const;
};

class CArea2ListTypeTable {
public:
    enum LISTTYPE : int { LISTTYPE_LIST = 0, LISTTYPE_FORMULA = 1 };

    CArea2ListTypeTable(LISTTYPE code, const GS::UniString& text) : m_Text(text), m_Code(code) {}
    bool operator==(const CArea2ListTypeTable&) const = default;

    GS::UniString m_Text;
    int m_Code;
};

class CArea2ListTypeTableArray : public std::vector<CArea2ListTypeTable> {
public:
    CArea2ListTypeTableArray();
    const CArea2ListTypeTable* SearchFromCode(CArea2ListTypeTable::LISTTYPE code) const;
    GS::UniString GetListTypeStr(CArea2ListTypeTable::LISTTYPE code) const;
};
