#pragma once
// The calculation settings of one slant-line edge condition: the check's
// calculation kind and settings that are carried, compared and archived.

#include "library/slantline/SyasenCheckCalcKind.hpp"

#include <cstdint>

class CQelArchive2;

class CLineCondExCondition {
public:
    CSyasenCheckCalcKind m_CalcKind;
    int m_Index = -1;
    bool m_bFlag1 = false;
    bool m_bFlag2 = false;
    std::int8_t m_Mode1 = 0;
    std::int8_t m_Mode2 = 0;
    double m_Value1 = 0.0;
    double m_Value2 = 0.0;
    // Not part of the condition's own archive form: the site's legacy edge
    // record stores it for archive versions 20 to 29.
    int m_Mode3 = 1;
    bool m_bFlag3 = false;
    std::int8_t m_Mode4 = 0; // archived from version 20; not compared

    CLineCondExCondition() = default;

    bool operator==(const CLineCondExCondition& other) const;
    bool operator!=(const CLineCondExCondition& other) const { return !(*this == other); }

    // Nothing below archive version 12.
    bool Serialize(CQelArchive2& ar);
};
