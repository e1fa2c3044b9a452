#pragma once
// The selectable values of pi for curved figures, as exact decimal fractions
// whose digits are cut, not rounded.

#include <vector>

#include "ACAPinc.h"

// The codes of the table's rows.
inline constexpr int kFirstPaiCode = 1;
inline constexpr int kLastPaiCode = 8;

class CPaiTable {
public:
    CPaiTable(long long value = 0, long long divisor = 1, int paiCode = 0)
        : m_Value(value), m_Divisor(divisor), m_PaiCode(paiCode)
    {
    }

    bool operator==(const CPaiTable& other) const
    {
        return m_Value == other.m_Value && m_Divisor == other.m_Divisor
            && m_PaiCode == other.m_PaiCode;
    }
    bool operator!=(const CPaiTable& other) const { return !(*this == other); }

    // The value with as many decimal places as the divisor has zeros.
    GS::UniString GetStr() const;

    long long m_Value;
    long long m_Divisor;   // a power of ten from 1 to 10^9
    int m_PaiCode;
};

class CPaiTableArray : public std::vector<CPaiTable> {
public:
    // The eight rows of codes 1 to 8: 3.14 up to 3.141592653.
    CPaiTableArray();

    // The row of that code, or null.
    const CPaiTable* Search(int paiCode) const;
};
