/*
 * Builds the fixed table of pi values and prints a row as decimal text from its integer value and
 * power-of-ten divisor.
 */
#include "addon/document/PaiTable.hpp"

#include "library/core/QelAssert.hpp"

namespace {

// Number of zeros of a power of ten from 1 to 10^9; -1 for anything else.
int DecimalPlaces(long long divisor)
{
    long long power = 1;
    for (int places = 0; places <= 9; ++places, power *= 10)
        if (divisor == power)
            return places;
    return -1;
}

} // namespace

GS::UniString CPaiTable::GetStr() const
{
    const int places = DecimalPlaces(m_Divisor);
    if (places < 0) {
        QEL_ASSERT(false);
        return GS::UniString();
    }
    // The whole part comes from integer division and the zero-padded fraction from the remainder:
    // 3141 over 1000 prints 3.141, and 305 over 100 would print 3.05.
    return GS::UniString::Printf("%lld.%0*lld", m_Value / m_Divisor, places, m_Value % m_Divisor);
}

CPaiTableArray::CPaiTableArray()
{
    long long value = 314;
    long long divisor = 100;
    // Row 1 is 314 over 100, and each later row appends one digit and multiplies the divisor by
    // ten, so row 8 reaches 10^9, the largest divisor GetStr accepts.
    for (int code = 1; code <= 8; ++code) {
        emplace_back(value, divisor, code);
        static const int kNextDigits[] = {1, 5, 9, 2, 6, 5, 3};
        if (code < 8) {
            value = value * 10 + kNextDigits[code - 1];
            divisor *= 10;
        }
    }
}

const CPaiTable* CPaiTableArray::Search(int paiCode) const
{
    for (const CPaiTable& row : *this)
        if (row.m_PaiCode == paiCode)
            return &row;
    return nullptr;
}
