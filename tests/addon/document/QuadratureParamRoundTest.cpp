/*
 * Checks the document's rounding and number-text functions against worked examples, and against an
 * independent decimal model fed random inputs. RoundDoc gives a document with one current pattern
 * that uses the first rounding set, with every text option switched off, so each test turns on
 * only what it checks. ModelRound rounds on the decimal digit string of the magnitude and
 * reapplies the sign, so it shares no integer-division logic with the code it checks. The text
 * tests cover area and length strings with commas, blanked decimals and omitted zero digits, and
 * the labels that describe a rounding rule.
 */
#include "addon/document/QuadratureParam.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <random>
#include <string>

namespace {

using RT = CRoundTypeTable::ROUNDTYPE;

// Converts to UTF-8 so mismatches print readably in the test output.
std::string Utf8(const GS::UniString& s) { return s.ToCStr(CC_UTF8).Get(); }

// Takes a plain int type so cases can use the numbers the model switches on: 1 half up, 2 down, 3
// up, anything else no rounding.
CRoundTypeItem Rule(int type, int digit) { return CRoundTypeItem(static_cast<RT>(type), digit); }

// A document whose current pattern uses the first rounding set.
struct RoundDoc {
    RoundDoc()
    {
        // Top-level pattern code 1 under parent 0; its rounding-set id is left unset, which makes
        // Set() the rules in force.
        doc.m_AreaTree2.Insert(&doc, GS::UniString(u"Plan"), 1, 0, 2, Rule(2, 2), Rule(2, 2));
        doc.m_CurrentTree = 1;
        // Up-rounding then looks at every dropped digit, not only the next one; tests switch this
        // per case.
        Set().m_bNextDigitOnly = false;
        // Texts with every decimal and no separators, lengths uncleaned.
        doc.m_EnvParam.m_bBlankAreaDecimals = false;
        doc.m_EnvParam.m_bOmitZeroLengthDigit = false;
        doc.m_EnvParam.m_bCommaArea = false;
        doc.m_EnvParam.m_bCommaDrawnLength = false;
        doc.m_EnvParam.m_LengthNoiseMode = 0;
    }
    // The rounding set the current pattern uses; tests change its fields in place.
    CRoundTypeParam& Set() { return doc.m_EnvParam.m_RoundTypeParamArray.front(); }
    CQuadratureParam doc;
};

// --- an independent decimal model of the rounding rules -----------------------
// Works on the decimal digits of the magnitude, never on integer division.

std::string Increment(std::string digits)
{
    // Adds one with carry from the right: "129" becomes "130", and all nines grow by a digit, so
    // "99" becomes "100".
    for (std::size_t i = digits.size(); i > 0; --i) {
        if (digits[i - 1] != '9') {
            ++digits[i - 1];
            return digits;
        }
        digits[i - 1] = '0';
    }
    return "1" + digits;
}

// v carries `scale` decimals of m²; the result carries 6, kept to `digit`.
long long ModelRound(long long v, int scale, int type, int digit, bool nextDigitOnly)
{
    // Works on the magnitude, so rounding is symmetric: half up to 2 digits turns -1.235 into
    // -1.24, like the positive value.
    const bool negative = v < 0;
    std::string s = std::to_string(negative ? -v : v);
    // Pads with zeros until there is at least one whole digit. With scale 8, the value 5 becomes
    // "000000005", giving whole "0" and fraction "00000005".
    while (static_cast<int>(s.size()) <= scale)
        s.insert(s.begin(), '0');
    const std::string whole = s.substr(0, s.size() - static_cast<std::size_t>(scale));
    const std::string fraction = s.substr(s.size() - static_cast<std::size_t>(scale));
    // Other types only change the unit, truncating to 6 decimals: 123456789 at scale 8 gives "1" +
    // "234567" = 1234567.
    if (type != 1 && type != 2 && type != 3) {
        // No rounding: only the unit changes.
        std::string kept = whole + fraction.substr(0, 6);
        const long long m = std::stoll(kept);
        return negative ? -m : m;
    }
    // Example with v 123456789, scale 8 and digit 2: kept is "123" and dropped is "456789". Half
    // up looks at '4' and stays at 123, while up bumps to 124. Padding then gives 1230000 or
    // 1240000.
    std::string kept = whole + fraction.substr(0, static_cast<std::size_t>(digit));
    const std::string dropped = fraction.substr(static_cast<std::size_t>(digit));
    bool bump = false;
    // Half up decides on the first dropped digit alone. Up with next-digit-only ignores everything
    // after that digit, so 1.230567 to 2 digits stays 1.23. Plain up bumps on any non-zero dropped
    // digit. Down, type 2, never bumps.
    if (type == 1)
        bump = !dropped.empty() && dropped[0] >= '5';
    else if (type == 3 && nextDigitOnly)
        bump = !dropped.empty() && dropped[0] != '0';
    else if (type == 3)
        bump = dropped.find_first_not_of('0') != std::string::npos;
    if (bump)
        kept = Increment(kept);
    // Pads back to 6 decimals so every result has the same unit; digit is at most 6 here.
    kept += std::string(static_cast<std::size_t>(6 - digit), '0');
    const long long m = std::stoll(kept);
    return negative ? -m : m;
}

// Random values (a quarter of them small, half negative), digits, types,
// rule types and next-digit-only settings against the model.
template <class Round>
void CheckAgainstModel(unsigned seed, long long maxMagnitude, int scale, Round round)
{
    RoundDoc d;
    std::mt19937_64 rng(seed);
    std::uniform_int_distribution<long long> magnitude(0, maxMagnitude);
    std::uniform_int_distribution<int> digits(0, 6), types(0, 4), small(0, 3);
    // 12000 cases per call. About a quarter of the values are cut below 100000 to exercise zero
    // padding, and about half are negated.
    for (int i = 0; i < 12000; ++i) {
        long long v = magnitude(rng);
        if (small(rng) == 0)
            v %= 100000;
        if (small(rng) < 2)
            v = -v;
        const int digit = digits(rng);
        const int type = types(rng);
        // Rule types only from 1 to 3, so type 4 always resolves to a real rounding.
        const int ruleType = 1 + small(rng) % 3;
        const bool next = small(rng) % 2 == 0;
        d.Set().m_bNextDigitOnly = next;
        const CRoundTypeItem rule = Rule(ruleType, digit);
        // Type 4 asks for the rule's own type, so the model is given ruleType; type 0 reaches the
        // model as 0 and only converts.
        const int effective = type == 4 ? ruleType : type;
        ASSERT_EQ(round(d.doc, v, static_cast<RT>(type), rule), ModelRound(v, scale, effective, digit, next))
            << "v " << v << " type " << type << " digit " << digit << " next " << next;
    }
}

TEST(RoundingEngine, GetRoundArea1MatchesTheDecimalModel)
{
    // Area1 input carries 8 decimals of m²; the fixed seed makes any failure reproducible.
    CheckAgainstModel(20261212, 9'999'999'999'999LL, 8, [](CQuadratureParam& doc, long long v, RT t, CRoundTypeItem r) {
        return doc.GetRoundArea1(v, t, &r);
    });
}

TEST(RoundingEngine, GetRoundArea3MatchesTheDecimalModel)
{
    // Area3 input already carries 6 decimals, so only the rounding remains.
    CheckAgainstModel(77, 99'999'999'999LL, 6, [](CQuadratureParam& doc, long long v, RT t, CRoundTypeItem r) {
        return doc.GetRoundArea3(v, t, &r);
    });
}

// Noise cleaning against a model on the decimal digits of the remainder.
TEST(RoundingEngine, GetRoundLength2MatchesTheDecimalModel)
{
    // GetRoundLength2 cleans noise in the last 2, 3 or 4 digits for modes 1, 2 and 3, and leaves
    // other modes alone. A remainder starting with 9 goes up to the next step, unless it is
    // exactly 90 % of the step. A remainder starting with 0 is dropped.
    std::mt19937_64 rng(5);
    std::uniform_int_distribution<long long> um(0, 99'999'999);
    std::uniform_int_distribution<int> modes(0, 4);
    for (int i = 0; i < 10000; ++i) {
        const long long u = um(rng);
        const int mode = modes(rng);
        long long expected = u;
        if (mode >= 1 && mode <= 3) {
            const std::string s = std::to_string(u + 100000000);   // fixed width
            const std::size_t width = static_cast<std::size_t>(mode + 1);   // 100, 1000, 10000
            // With the padding, u 5 in mode 1 gives rest "05" and is cut to 0.
            const std::string rest = s.substr(s.size() - width);
            const long long step = std::stoll("1" + std::string(width, '0'));
            const long long r = std::stoll(rest);
            // Above 90 % of the step up, below 10 % dropped.
            if (rest[0] == '9' && r != step * 9 / 10)
                expected = u - r + step;
            else if (rest[0] == '0')
                expected = u - r;
        }
        ASSERT_EQ(CQuadratureParam::GetRoundLength2(u, mode), expected) << u << " mode " << mode;
        // Negative lengths are cleaned symmetrically and give the negated result.
        ASSERT_EQ(CQuadratureParam::GetRoundLength2(-u, mode), -expected) << -u << " mode " << mode;
    }
}

// GetRoundArea1 takes 8 decimals and GetRoundArea3 takes 6; both return 6.
TEST(RoundingEngine, AreaExamples)
{
    RoundDoc d;
    const CRoundTypeItem d2 = Rule(2, 2);
    EXPECT_EQ(d.doc.GetRoundArea1(123456789, RT::ROUNDTYPE_HALFUP, &d2), 1230000);
    EXPECT_EQ(d.doc.GetRoundArea1(123456789, RT::ROUNDTYPE_DOWN, &d2), 1230000);
    EXPECT_EQ(d.doc.GetRoundArea1(123456789, RT::ROUNDTYPE_UP, &d2), 1240000);
    // For 1.23056789 rounded up to 2 digits, plain up sees non-zero digits after the 0 and gives
    // 1.24. With next-digit-only, as checked next, it sees only the 0 and keeps 1.23.
    EXPECT_EQ(d.doc.GetRoundArea1(123056789, RT::ROUNDTYPE_UP, &d2), 1240000);
    d.Set().m_bNextDigitOnly = true;
    EXPECT_EQ(d.doc.GetRoundArea1(123056789, RT::ROUNDTYPE_UP, &d2), 1230000);
    EXPECT_EQ(d.doc.GetRoundArea1(123456789, RT::ROUNDTYPE_UP, &d2), 1240000);
    const CRoundTypeItem d6 = Rule(1, 6);
    // At 6 digits only "89" is dropped, so half up and up both give 1234568.
    EXPECT_EQ(d.doc.GetRoundArea1(123456789, RT::ROUNDTYPE_HALFUP, &d6), 1234568);
    EXPECT_EQ(d.doc.GetRoundArea1(123456789, RT::ROUNDTYPE_UP, &d6), 1234568);
    // Type 0 gives 1e-6 m² like every other type.
    EXPECT_EQ(d.doc.GetRoundArea1(123456789, RT::ROUNDTYPE_NONE, &d2), 1234567);
    const CRoundTypeItem default4 = Rule(4, 2);
    // The default type with a rule of type 4 finds no rounding to use and only converts.
    EXPECT_EQ(d.doc.GetRoundArea1(123456789, RT::ROUNDTYPE_DEFAULT, &default4), 1234567);

    d.Set().m_bNextDigitOnly = false;
    EXPECT_EQ(d.doc.GetRoundArea3(1235000, RT::ROUNDTYPE_HALFUP, &d2), 1240000);
    EXPECT_EQ(d.doc.GetRoundArea3(1235000, RT::ROUNDTYPE_DOWN, &d2), 1230000);
    EXPECT_EQ(d.doc.GetRoundArea3(1235000, RT::ROUNDTYPE_UP, &d2), 1240000);
    EXPECT_EQ(d.doc.GetRoundArea3(1230567, RT::ROUNDTYPE_UP, &d2), 1240000);
    d.Set().m_bNextDigitOnly = true;
    EXPECT_EQ(d.doc.GetRoundArea3(1230567, RT::ROUNDTYPE_UP, &d2), 1230000);
    // At digit 6 Area3 drops nothing, so up leaves 1234567 as it is.
    EXPECT_EQ(d.doc.GetRoundArea3(1234567, RT::ROUNDTYPE_UP, &d6), 1234567);
    EXPECT_EQ(d.doc.GetRoundArea3(1234567, RT::ROUNDTYPE_NONE, &d2), 1234567);
    EXPECT_EQ(d.doc.GetRoundArea3(1234567, RT::ROUNDTYPE_DEFAULT, &default4), 1234567);
    // Rules read from storage with a digit out of range do not crash.
    const CRoundTypeItem bad = Rule(2, 40);
    // A digit of 40 is beyond the 6 stored decimals, and the value comes back unchanged.
    EXPECT_EQ(d.doc.GetRoundArea3(1234567, RT::ROUNDTYPE_DOWN, &bad), 1234567);
}

TEST(RoundingEngine, LengthExamples)
{
    RoundDoc d;
    struct Case {
        double metres;
        int type, digit, noise;
        long long expected;
    } cases[] = {
        {1.2345, 1, 3, 0, 12350}, {1.2345, 2, 3, 0, 12340}, {1.2345, 1, 4, 0, 12345}, {1.2345, 3, 4, 0, 12345},
        {2.0004, 3, 3, 0, 20010}, {0.09999999, 2, 4, 0, 999}, {0.09999999, 2, 4, 1, 1000},
    };
    // GetRoundLength takes metres and returns units of 1e-4 m. 1.2345 half up at 3 digits is
    // 1.235, that is 12350, and down gives 12340. 2.0004 up at 3 digits is 20010. 0.09999999 down
    // at 4 digits is 999, but with noise mode 1 the result is 1000.
    for (const Case& c : cases) {
        d.Set().m_LengthRoundType = Rule(c.type, c.digit);
        d.doc.m_EnvParam.m_LengthNoiseMode = static_cast<short>(c.noise);
        EXPECT_EQ(d.doc.GetRoundLength(c.metres), c.expected) << c.metres << " " << c.type << " " << c.digit;
    }
    // In mode 1, 99999 and 100091 lift their last two digits to the next hundred, 100009 drops 09,
    // and 100090, exactly 90, is kept. Mode 2 works on three digits: 12050 becomes 12000 and 12950
    // becomes 13000. Mode 3 works on four digits.
    EXPECT_EQ(CQuadratureParam::GetRoundLength2(99999, 1), 100000);
    EXPECT_EQ(CQuadratureParam::GetRoundLength2(100009, 1), 100000);
    EXPECT_EQ(CQuadratureParam::GetRoundLength2(100091, 1), 100100);
    EXPECT_EQ(CQuadratureParam::GetRoundLength2(100090, 1), 100090);
    EXPECT_EQ(CQuadratureParam::GetRoundLength2(12050, 2), 12000);
    EXPECT_EQ(CQuadratureParam::GetRoundLength2(12950, 2), 13000);
    EXPECT_EQ(CQuadratureParam::GetRoundLength2(12345, 2), 12345);
    EXPECT_EQ(CQuadratureParam::GetRoundLength2(100091, 3), 100000);
    // Values no figure has do not overflow.
    d.doc.m_EnvParam.m_LengthNoiseMode = 3;
    // LLONG_MIN has no positive counterpart, and the result comes back as -LLONG_MAX.
    EXPECT_EQ(CQuadratureParam::GetRoundLength2(LLONG_MIN, 3), -LLONG_MAX);
    // NaN metres give 0, and 1e300 still gives a positive number.
    EXPECT_EQ(d.doc.GetRoundLength(std::nan("")), 0);
    EXPECT_GT(d.doc.GetRoundLength(1e300), 0);
    const CRoundTypeItem up0 = Rule(3, 0);
    // Rounding at digit 0 near the limits keeps the sign of the input.
    EXPECT_GT(d.doc.GetRoundArea3(LLONG_MAX, RT::ROUNDTYPE_UP, &up0), 0);
    EXPECT_LT(d.doc.GetRoundArea3(LLONG_MIN, RT::ROUNDTYPE_HALFUP, &up0), 0);
}

// The current pattern's m_RoundTypeParamID picks a set by id: set 7 supplies the figure default
// Rule(1,3), the list default Rule(3,1) and the pi entry, whose value is pi scaled by 1e9. Without
// the id, the first set applies, and its figure default is Rule(2,6).
TEST(RoundingEngine, CurrentSetDecidesRulesAndPi)
{
    RoundDoc d;
    CRoundTypeParam second(7, u"B", Rule(1, 3), Rule(3, 1));
    second.m_PaiCode = 8;
    d.doc.m_EnvParam.m_RoundTypeParamArray.push_back(second);
    EXPECT_EQ(*d.doc.GetArea1DefaultRoundType(), Rule(2, 6));
    d.doc.GetTree()->m_RoundTypeParamID = 7;
    EXPECT_EQ(*d.doc.GetArea1DefaultRoundType(), Rule(1, 3));
    EXPECT_EQ(*d.doc.GetArea2ListDefaultRoundType(), Rule(3, 1));
    ASSERT_NE(d.doc.GetPai(), nullptr);
    EXPECT_EQ(d.doc.GetPai()->m_Value, 3141592653LL);
    // A set id that names nothing falls back to the first set.
    d.doc.GetTree()->m_RoundTypeParamID = 99;
    EXPECT_EQ(*d.doc.GetArea1DefaultRoundType(), Rule(2, 6));
}

// GetAreaStr takes 1e-6 m² and a digit count, and without blanking prints all six decimals. With
// blanking, the decimals past the digit become spaces, which keeps the text width: 1.23 is
// followed by four spaces. A negative digit prints all six decimals.
TEST(NumberTexts, AreaTexts)
{
    RoundDoc d;
    EXPECT_EQ(Utf8(d.doc.GetAreaStr(1234567, 2)), "1.234567");
    EXPECT_EQ(Utf8(d.doc.GetAreaStr(0, 2)), "0.000000");
    d.doc.m_EnvParam.m_bBlankAreaDecimals = true;
    EXPECT_EQ(Utf8(d.doc.GetAreaStr(1234567, 2)), "1.23    ");
    EXPECT_EQ(Utf8(CQuadratureParam::TrimRight(d.doc.GetAreaStr(1234567, 2))), "1.23");
    // The sign survives when the whole part is zero.
    EXPECT_EQ(Utf8(d.doc.GetAreaStr(-500000, 1)), "-0.5     ");
    EXPECT_EQ(Utf8(CQuadratureParam::TrimRight(d.doc.GetAreaStr(12000000, 0))), "12");
    EXPECT_EQ(Utf8(d.doc.GetAreaStr(1234567, -1)), "1.234567");
    d.doc.m_EnvParam.m_bBlankAreaDecimals = false;
    d.doc.m_EnvParam.m_bCommaArea = true;
    EXPECT_EQ(Utf8(d.doc.GetAreaStr(1234567890000, 6)), "1,234,567.890000");
    EXPECT_EQ(Utf8(CQuadratureParam::AddComma(GS::UniString(u"1000"))), "1,000");
    EXPECT_EQ(Utf8(CQuadratureParam::AddComma(GS::UniString(u"999"))), "999");
    EXPECT_EQ(Utf8(CQuadratureParam::AddComma(GS::UniString())), "");
    EXPECT_EQ(Utf8(CQuadratureParam::TrimRight(GS::UniString(u"12.34  "))), "12.34");
    EXPECT_EQ(Utf8(CQuadratureParam::TrimRight(GS::UniString(u"   "))), "");
    // TrimRight strips spaces only, so a lone point stays.
    EXPECT_EQ(Utf8(CQuadratureParam::TrimRight(GS::UniString(u"."))), ".");
}

// Lengths are in 1e-4 m. GetLengthStrCad prints millimetres with one decimal fewer than the rule's
// digit, so 12345 at digit 4 is 1234.5. GetLengthStrList prints metres with as many decimals as
// the digit, so 1.2345.
TEST(NumberTexts, LengthTexts)
{
    RoundDoc d;
    d.Set().m_LengthRoundType = Rule(2, 4);
    EXPECT_EQ(Utf8(d.doc.GetLengthStrCad(12345)), "1234.5");
    EXPECT_EQ(Utf8(d.doc.GetLengthStrCad(12340)), "1234.0");
    EXPECT_EQ(Utf8(d.doc.GetLengthStrList(12345)), "1.2345");
    EXPECT_EQ(Utf8(d.doc.GetLengthStrList(10000)), "1.0000");
    EXPECT_EQ(Utf8(d.doc.GetLengthStrList(50)), "0.0050");
    // A negative length shows its sign once.
    EXPECT_EQ(Utf8(d.doc.GetLengthStrCad(-12345)), "-1234.5");
    EXPECT_EQ(Utf8(d.doc.GetLengthStrList(-12345)), "-1.2345");
    // Exactly one trailing zero goes: 1234.0 becomes 1234, and 1.0000 becomes 1.000.
    d.doc.m_EnvParam.m_bOmitZeroLengthDigit = true;
    EXPECT_EQ(Utf8(d.doc.GetLengthStrCad(12340)), "1234");
    EXPECT_EQ(Utf8(d.doc.GetLengthStrList(10000)), "1.000");
    d.doc.m_EnvParam.m_bOmitZeroLengthDigit = false;
    // The millimetre text takes its thousands separators from m_bCommaDrawnLength; the list text
    // gets them once m_bCommaArea is set.
    d.doc.m_EnvParam.m_bCommaDrawnLength = true;
    EXPECT_EQ(Utf8(d.doc.GetLengthStrCad(12345670)), "1,234,567.0");
    d.Set().m_LengthRoundType = Rule(2, 3);
    EXPECT_EQ(Utf8(d.doc.GetLengthStrCad(12345)), "1,234");
    EXPECT_EQ(Utf8(d.doc.GetLengthStrList(12345)), "1.234");
    d.doc.m_EnvParam.m_bCommaArea = true;
    EXPECT_EQ(Utf8(d.doc.GetLengthStrList(123456789)), "12,345.678");
}

// GetDefaultShortStr names the first dropped place, digit + 1, and the kept digit around a mark
// for the type: down at 2 gives 3…2, and half up at 6 gives 7…6. An unknown type 9 still gets a
// label. GetDefaultStr2 spells this out, and GetDefaultStr adds a prefix.
TEST(NumberTexts, RuleLabels)
{
    RoundDoc d;
    const CRoundTypeItem down2 = Rule(2, 2);
    EXPECT_EQ(Utf8(d.doc.GetDefaultShortStr(&down2)), "3捨2");
    const CRoundTypeItem half6 = Rule(1, 6);
    EXPECT_EQ(Utf8(d.doc.GetDefaultShortStr(&half6)), "7入6");
    const CRoundTypeItem odd = Rule(9, 1);
    EXPECT_EQ(Utf8(d.doc.GetDefaultShortStr(&odd)), "2未1");
    EXPECT_EQ(Utf8(d.doc.GetDefaultStr2(down2)), "第3位切り捨て第2位");
    EXPECT_EQ(Utf8(d.doc.GetDefaultStr2(Rule(1, 0))), "第1位四捨五入第0位");
    EXPECT_EQ(Utf8(d.doc.GetDefaultStr(down2)), "端数処理デフォルト：第3位切り捨て第2位");
}

} // namespace
