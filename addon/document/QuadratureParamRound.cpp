// The rounding engine and the number texts of the document. Integer
// arithmetic on 64-bit values; a negative value is rounded by its magnitude
// so that both signs give the same digits.

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "addon/document/QuadratureParam.hpp"
#include "library/core/QelAssert.hpp"

namespace {

// Index = decimals kept. kStep is that unit in 1e-6 m², and kRawDivisor is the same unit in raw
// values, 100 times finer. Example: 2 decimals give a step of 10000 and a divisor of 1000000.
constexpr long long kRawDivisor[7] = {100000000, 10000000, 1000000, 100000, 10000, 1000, 100};
constexpr long long kStep[7] = {1000000, 100000, 10000, 1000, 100, 10, 1};

// Stored rules may carry any digit: keep the tables' range.
int ClampDigit(int digit)
{
    // kMaxAreaDigit bounds the index into the two 7-entry tables above.
    return std::clamp(digit, 0, kMaxAreaDigit);
}

// |v| rounded to a multiple of `unit` by type 1, 2 or 3; nextDigitOnly makes
// rounding up look at the first dropped digit only. The sign is kept.
long long RoundMagnitude(long long v, long long unit, int type, bool nextDigitOnly)
{
    // Example: v = -250, unit 100, half up: m = 250, q = 2, r = 50 reaches 100 - 50, so q = 3 and
    // the result is -3. Halves therefore move away from zero for both signs.
    const bool negative = v < 0;
    // Real areas are far below this; a damaged record's value stops here so
    // that rounding up and scaling cannot overflow.
    constexpr unsigned long long kMaxMagnitude = 4'000'000'000'000'000'000ull;
    // Negation in unsigned arithmetic keeps LLONG_MIN from overflowing.
    unsigned long long m = negative ? 0ull - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
    if (m > kMaxMagnitude)
        m = kMaxMagnitude;
    const unsigned long long u = static_cast<unsigned long long>(unit);
    unsigned long long q = m / u;
    const unsigned long long r = m % u;
    switch (type) {
    case CRoundTypeTable::ROUNDTYPE_HALFUP:
        // u - u/2 puts the threshold at the upper half when the unit is odd: for u = 5 it is 3.
        if (r >= u - u / 2)
            ++q;
        break;
    case CRoundTypeTable::ROUNDTYPE_UP: {
        // Example of nextDigitOnly: u = 1000 and r = 50 give 50 / 100 = 0, so there is no step up;
        // r = 150 gives 1, so the value steps up.
        const unsigned long long left = nextDigitOnly ? (u >= 10 ? r / (u / 10) : 0) : r;
        if (left != 0)
            ++q;
        break;
    }
    // Down and any other type truncate the magnitude.
    default:
        break;
    }
    const long long result = static_cast<long long>(q);
    return negative ? -result : result;
}

// Type 4 takes the rule's own type.
int EffectiveType(CRoundTypeTable::ROUNDTYPE type, const CRoundTypeItem* rule)
{
    if (type != CRoundTypeTable::ROUNDTYPE_DEFAULT)
        return type;
    // With no rule, the default type means no rounding.
    return rule != nullptr ? rule->m_RoundType : CRoundTypeTable::ROUNDTYPE_NONE;
}

int DigitOf(const CRoundTypeItem* rule)
{
    // With no rule, all 6 decimals are kept.
    return ClampDigit(rule != nullptr ? rule->m_Digit : 6);
}

} // namespace

CRoundTypeParam& CQuadratureParam::GetRoundTypeParam()
{
    CRoundTypeParamArray& sets = m_EnvParam.m_RoundTypeParamArray;
    // A current tree of 0 means none. The current tree's set is used, otherwise the first set, and
    // with no sets the fallback member.
    const CAreaTree* pTree = m_CurrentTree != 0 ? m_AreaTree2.Search(m_CurrentTree) : nullptr;
    if (pTree != nullptr) {
        if (CRoundTypeParam* set = sets.Search(pTree->m_RoundTypeParamID))
            return *set;
    }
    if (!sets.empty())
        return sets.front();
    return m_FallbackRoundTypeParam;
}

long long CQuadratureParam::GetRoundArea1(long long raw, CRoundTypeTable::ROUNDTYPE type, const CRoundTypeItem* rule)
{
    const int d = DigitOf(rule);
    switch (EffectiveType(type, rule)) {
    case CRoundTypeTable::ROUNDTYPE_HALFUP:
    case CRoundTypeTable::ROUNDTYPE_DOWN:
    case CRoundTypeTable::ROUNDTYPE_UP:
        // Example: raw 123456789 with 2 decimals, half up: the divisor 1000000 gives q = 123 and r
        // = 456789, below 500000. The result is 123 * 10000 = 1230000, which is 1.23 m².
        return RoundMagnitude(raw, kRawDivisor[d], EffectiveType(type, rule), GetRoundTypeParam().m_bNextDigitOnly) *
               kStep[d];
    default:
        // No rounding, but the result is in 1e-6 m² like every other type.
        return raw / 100;
    }
}

long long CQuadratureParam::GetRoundArea3(long long area, CRoundTypeTable::ROUNDTYPE type, const CRoundTypeItem* rule)
{
    const int d = DigitOf(rule);
    switch (EffectiveType(type, rule)) {
    case CRoundTypeTable::ROUNDTYPE_HALFUP:
    case CRoundTypeTable::ROUNDTYPE_DOWN:
        // Here `area` is already in 1e-6 m², so the step serves both as divisor and as scale.
        // Example: 3 decimals, 1234567 half up gives 1235000.
        return RoundMagnitude(area, kStep[d], EffectiveType(type, rule), false) * kStep[d];
    case CRoundTypeTable::ROUNDTYPE_UP: {
        const bool nextDigitOnly = GetRoundTypeParam().m_bNextDigitOnly;
        // At 6 decimals, no digit is dropped, so the value is returned unchanged.
        if (nextDigitOnly && d == 6)
            return area;
        return RoundMagnitude(area, kStep[d], CRoundTypeTable::ROUNDTYPE_UP, nextDigitOnly) * kStep[d];
    }
    default:
        return area;
    }
}

long long CQuadratureParam::GetRoundLength2(long long micrometres, int noiseMode)
{
    long long step = 0;
    // Snaps values within a tenth of a step onto the multiple. Example with step 1000: 12950
    // becomes 13000, 12050 becomes 12000, and 12500 stays. Modes other than 1 to 3 return the
    // input.
    switch (noiseMode) {
    case 1: step = 100; break;
    case 2: step = 1000; break;
    case 3: step = 10000; break;
    default: return micrometres;
    }
    const bool negative = micrometres < 0;
    // The most negative value has no positive counterpart.
    const long long m = negative ? (micrometres == LLONG_MIN ? LLONG_MAX : -micrometres) : micrometres;
    const long long r = m % step;
    long long cleaned = m;
    if (r > step * 9 / 10)
        cleaned = m - r + step;
    else if (r < step / 10)
        cleaned = m - r;
    return negative ? -cleaned : cleaned;
}

long long CQuadratureParam::GetRoundLength2(long long micrometres)
{
    return GetRoundLength2(micrometres, m_EnvParam.m_LengthNoiseMode);
}

long long CQuadratureParam::GetRoundLength(double metres)
{
    const CRoundTypeItem* rule = GetLengthDefaultRoundType();
    // Lengths beyond a million kilometres (or not numbers) are no lengths of
    // a building: they stop at the range instead of overflowing.
    const double scaled = metres * 1000000.0;
    const double limited = std::isnan(scaled) ? 0.0 : std::clamp(scaled, -1e15, 1e15);
    const long long u = GetRoundLength2(static_cast<long long>(limited));
    const int type = rule->m_RoundType;
    // The result is always in 0.1 mm. Example: 1.23456 m is 1234560 µm. Digit 3, half up, gives
    // 1235 * 10 = 12350; digit 4 gives 12346.
    if (rule->m_Digit == 3)
        return RoundMagnitude(u, 1000, type, false) * 10;
    if (rule->m_Digit != 4)
        QEL_ASSERT(false);
    return RoundMagnitude(u, 100, type, false);
}

CRoundTypeItem* CQuadratureParam::GetArea1DefaultRoundType()
{
    return &GetRoundTypeParam().m_Area1RoundType;
}

CRoundTypeItem* CQuadratureParam::GetArea2ListDefaultRoundType()
{
    return &GetRoundTypeParam().m_Area2ListRoundType;
}

CRoundTypeItem* CQuadratureParam::GetAngleDefaultRoundType()
{
    return &GetRoundTypeParam().m_AngleRoundType;
}

CRoundTypeItem* CQuadratureParam::GetLengthDefaultRoundType()
{
    return &GetRoundTypeParam().m_LengthRoundType;
}

const CPaiTable* CQuadratureParam::GetPai()
{
    return m_PaiTable.Search(GetRoundTypeParam().m_PaiCode);
}

// ---------------------------------------------------------------------------

GS::UniString CQuadratureParam::GetAreaStr(long long area, int digit)
{
    // `area` is in 1e-6 m². Example: 1234567890 gives "1234" and "567890". With blanking and digit
    // 2, the decimals become "56" and four spaces, which keeps the column width.
    const bool negative = area < 0;
    const unsigned long long m =
        negative ? 0ull - static_cast<unsigned long long>(area) : static_cast<unsigned long long>(area);
    GS::UniString whole = GS::UniString::Printf("%llu", m / 1000000ull);
    GS::UniString decimals = GS::UniString::Printf("%06llu", m % 1000000ull);
    if (m_EnvParam.m_bBlankAreaDecimals && digit >= 0 && digit < 6) {
        for (UIndex i = static_cast<UIndex>(digit); i < 6; ++i)
            decimals[i] = u' ';
    }
    if (m_EnvParam.m_bCommaArea)
        whole = AddComma(whole);
    GS::UniString text = negative ? GS::UniString(u"-") : GS::UniString();
    return text + whole + GS::UniString(u".") + decimals;
}

GS::UniString CQuadratureParam::AddComma(const GS::UniString& digits)
{
    std::u16string result;
    const std::u16string& s = digits.ToU16String();
    int taken = 0;
    // Groups of three are counted from the right, so "1234567" becomes "1,234,567". `i > 1` keeps
    // a comma off the front.
    for (std::size_t i = s.size(); i > 0; --i) {
        result.insert(result.begin(), s[i - 1]);
        if (++taken % 3 == 0 && i > 1)
            result.insert(result.begin(), u',');
    }
    return GS::UniString(result);
}

GS::UniString CQuadratureParam::TrimRight(const GS::UniString& text)
{
    std::u16string s = text.ToU16String();
    // Drops the spaces left by blanked decimals, then a bare point: "12." followed by spaces
    // becomes "12". A lone "." is kept.
    while (!s.empty() && s.back() == u' ')
        s.pop_back();
    if (s.size() > 1 && s.back() == u'.')
        s.pop_back();
    return GS::UniString(s);
}

namespace {

struct SignedParts {
    GS::UniString sign;
    unsigned long long magnitude;
};

SignedParts Split(long long v)
{
    // Negating in unsigned arithmetic lets LLONG_MIN split without overflow.
    if (v < 0)
        return {GS::UniString(u"-"), 0ull - static_cast<unsigned long long>(v)};
    return {GS::UniString(), static_cast<unsigned long long>(v)};
}

} // namespace

GS::UniString CQuadratureParam::GetLengthStrCad(long long length)
{
    const SignedParts parts = Split(length);
    // `length` is in 0.1 mm. Example: 12346 gives "1234" and, for digit 4, ".6". A zero tenth can
    // be left off when m_bOmitZeroLengthDigit is set.
    GS::UniString whole = GS::UniString::Printf("%llu", parts.magnitude / 10);
    const bool tenths = GetLengthDefaultRoundType()->m_Digit == 4;
    const unsigned long long tenth = parts.magnitude % 10;
    if (m_EnvParam.m_bCommaDrawnLength)
        whole = AddComma(whole);
    GS::UniString text = parts.sign + whole;
    if (tenths && !(m_EnvParam.m_bOmitZeroLengthDigit && tenth == 0))
        text += GS::UniString::Printf(".%01llu", tenth);
    return text;
}

GS::UniString CQuadratureParam::GetLengthStrList(long long length)
{
    const SignedParts parts = Split(length);
    // Example: 12346 (0.1 mm) gives "1" + ".234" and, for digit 4, a fourth decimal "6".
    GS::UniString metres = GS::UniString::Printf("%llu", parts.magnitude / 10000);
    const unsigned long long r = parts.magnitude % 10000;
    const bool tenths = GetLengthDefaultRoundType()->m_Digit == 4;
    if (m_EnvParam.m_bCommaArea)
        metres = AddComma(metres);
    GS::UniString text = parts.sign + metres + GS::UniString::Printf(".%03llu", r / 10);
    if (tenths && !(m_EnvParam.m_bOmitZeroLengthDigit && r % 10 == 0))
        text += GS::UniString::Printf("%llu", r % 10);
    return text;
}

GS::UniString CQuadratureParam::GetDefaultShortStr(const CRoundTypeItem* rule)
{
    if (rule == nullptr)
        return GS::UniString();
    // Example: digit 2 yields "3", then the type's short text, then "2": the digit position acted
    // on, followed by the number of decimals kept.
    return GS::UniString::Printf("%d", rule->m_Digit + 1) +
           m_RoundTypeTable.GetRoundTypeShortStr(static_cast<CRoundTypeTable::ROUNDTYPE>(rule->m_RoundType)) +
           GS::UniString::Printf("%d", rule->m_Digit);
}

GS::UniString CQuadratureParam::GetDefaultStr2(const CRoundTypeItem& rule)
{
    return GS::UniString::Printf("第%d位", rule.m_Digit + 1) +
           m_RoundTypeTable.GetRoundTypeStr(static_cast<CRoundTypeTable::ROUNDTYPE>(rule.m_RoundType)) +
           GS::UniString::Printf("第%d位", rule.m_Digit);
}

GS::UniString CQuadratureParam::GetDefaultStr(const CRoundTypeItem& rule)
{
    return GS::UniString(u"端数処理デフォルト：") + GetDefaultStr2(rule);
}
