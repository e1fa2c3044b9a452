#pragma once
// Rounding sets (端数処理): four rounding rules, the value of pi for curved
// figures and the next-digit-only option of rounding up, kept in the
// environment settings and stored in the document and in settings files.

#include <vector>

#include "ACAPinc.h"
#include "addon/areas/Table.hpp"

class CArchive;
class CFileArchive;

// One rounding rule: a CRoundTypeTable::ROUNDTYPE code, stored as an int,
// and the number of decimal places kept.
class CRoundTypeItem {
public:
    CRoundTypeItem(CRoundTypeTable::ROUNDTYPE type = CRoundTypeTable::ROUNDTYPE_NONE, int digit = 0)
        : m_RoundType(type), m_Digit(digit)
    {
    }

    bool operator==(const CRoundTypeItem& other) const
    {
        return m_RoundType == other.m_RoundType && m_Digit == other.m_Digit;
    }
    bool operator!=(const CRoundTypeItem& other) const { return !(*this == other); }

    void Serialize(CArchive& archive);
    void Write(CFileArchive& file) const;
    void Read(CFileArchive& file);

    int m_RoundType;
    int m_Digit;
};

// The digit indices a rule may hold: decimal places of square metres for
// the area rules, of degrees for angles, of metres for lengths (whole and
// tenth millimetres).
inline constexpr int kMaxAreaDigit = 6;
inline constexpr int kMaxAngleDigit = 9;
inline constexpr int kMinLengthDigit = 3;
inline constexpr int kMaxLengthDigit = 4;

class CRoundTypeParam {
public:
    explicit CRoundTypeParam(int id = 0, const GS::UniChar* name = u"",
                             CRoundTypeItem area1 = CRoundTypeItem(CRoundTypeTable::ROUNDTYPE_DOWN, 6),
                             CRoundTypeItem area2List = CRoundTypeItem(CRoundTypeTable::ROUNDTYPE_DOWN, 2),
                             CRoundTypeItem angle = CRoundTypeItem(CRoundTypeTable::ROUNDTYPE_DOWN, 2),
                             CRoundTypeItem length = CRoundTypeItem(CRoundTypeTable::ROUNDTYPE_DOWN, 4),
                             int paiCode = 1);

    bool operator==(const CRoundTypeParam& other) const;
    bool operator!=(const CRoundTypeParam& other) const { return !(*this == other); }

    void Serialize(CArchive& archive);
    void Write(CFileArchive& file) const;
    void Read(CFileArchive& file);
    // Takes what a damaged record may hold to the nearest valid value: a pi
    // code that names no row of the pi table, and digit indices outside
    // their rule's range (the length rounding stops on any other).
    void Repair();

    CRoundTypeItem m_Area1RoundType;
    CRoundTypeItem m_Area2ListRoundType;
    CRoundTypeItem m_AngleRoundType;
    CRoundTypeItem m_LengthRoundType;
    int m_ID;
    GS::UniString m_Name;
    int m_PaiCode;
    bool m_bNextDigitOnly;
};

class CRoundTypeParamArray : public std::vector<CRoundTypeParam> {
public:
    // The list with the one default set "標準設定".
    CRoundTypeParamArray();

    // The first set of that id, or null.
    CRoundTypeParam* Search(int id);
    const CRoundTypeParam* Search(int id) const;

    // The sets place by place; m_MaxID is not compared.
    bool operator==(const CRoundTypeParamArray& other) const;
    bool operator!=(const CRoundTypeParamArray& other) const { return !(*this == other); }

    void Serialize(CArchive& archive);
    void Write(CFileArchive& file) const;
    void Read(CFileArchive& file);

    // The highest id given so far.
    int m_MaxID;

private:
    void SetMaxIDFromSets();
};
