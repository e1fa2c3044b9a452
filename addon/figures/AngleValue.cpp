/*
 * Rounds an angle once into a whole count of 10^-digits degrees and formats that count, so the
 * display and the computation share one value.
 */
#include "addon/figures/AngleValue.hpp"

#include <cmath>

#include "addon/document/RoundTypeParam.hpp"
#include "addon/figures/CurvedFigure.hpp"

namespace {

constexpr long long kPowersOfTen[] = {1LL,      10LL,      100LL,      1000LL,      10000LL,
                                      100000LL, 1000000LL, 10000000LL, 100000000LL, 1000000000LL};

} // namespace

CAngleValue::CAngleValue(const CRoundTypeItem* rule, double degrees)
{
    int digits = rule != nullptr ? rule->m_Digit : 0;
    if (digits < 0)
        digits = 0;
    if (digits > 9)
        digits = 9;
    m_Digits = digits;
    m_Divisor = kPowersOfTen[digits];
    double x = static_cast<double>(m_Divisor) * degrees;
    // Example: 2 decimals, 30.456 degrees, ROUNDTYPE_DOWN: x is 3045.6, floored to 3045, shown as
    // "30.45". Any type not listed leaves x unrounded.
    switch (rule != nullptr ? rule->m_RoundType : 0) {
    case CRoundTypeTable::ROUNDTYPE_HALFUP:
        x += 0.5;
        break;
    case CRoundTypeTable::ROUNDTYPE_DOWN:
        x = std::floor(x);
        break;
    case CRoundTypeTable::ROUNDTYPE_UP:
        x = std::ceil(x);
        break;
    default:
        break;
    }
    m_Value = quad::TruncateWhole(x);
}

GS::UniString CAngleValue::GetStr() const
{
    if (m_Digits == 0)
        return GS::UniString::Printf("%lld", m_Value);
    const long long q = m_Value / m_Divisor;
    const long long m = m_Value % m_Divisor;
    // A negative angle keeps its sign once, in front of the whole part.
    const char* sign = (m_Value < 0 && q == 0) ? "-" : "";
    // Example: -305 over 100 gives q -3 and m -5, shown as "-3.05"; -5 gives q 0, so the sign is
    // added in front: "-0.05".
    return GS::UniString::Printf("%s%lld.%0*lld", sign, q, m_Digits, m < 0 ? -m : m);
}
