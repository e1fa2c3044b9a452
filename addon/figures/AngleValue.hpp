#pragma once
// An angle in degrees rounded by an angle rule to its number of decimals:
// a whole value over a power of ten, so that the text shown in a formula
// and the value an area is computed from are the same number.

#include "UniString.hpp"

class CRoundTypeItem;

class CAngleValue {
public:
    CAngleValue() = default;
    // Rounds by the rule's type at its digit index (0 to 9 decimals). A rule
    // out of that range, which only a damaged settings record can hold, is
    // taken at the nearest valid digit index.
    CAngleValue(const CRoundTypeItem* rule, double degrees);

    bool operator==(const CAngleValue&) const = default;

    // "%lld" for 0 decimals, else "%lld.%0*lld"; no degree sign.
    GS::UniString GetStr() const;
    // The value in degrees.
    double GetDegrees() const { return static_cast<double>(m_Value) / static_cast<double>(m_Divisor); }

    long long m_Value = 0;     // degrees times m_Divisor
    long long m_Divisor = 1;   // 10 to the power of m_Digits
    int m_Digits = 0;
};
