#pragma once
// A document whose current pattern uses one rounding set that the tests of
// the curved figures set rule by rule.

#include <string>

#include "addon/document/QuadratureParam.hpp"

namespace figtest {

inline std::string Utf8(const GS::UniString& s) { return s.ToCStr(CC_UTF8).Get(); }

inline CRoundTypeItem Rule(int type, int digit)
{
    return CRoundTypeItem(static_cast<CRoundTypeTable::ROUNDTYPE>(type), digit);
}

struct CurvedDoc {
    CurvedDoc()
    {
        doc.m_AreaTree2.Insert(&doc, GS::UniString(u"Plan"), 1, 0, 2, Rule(2, 2), Rule(2, 2));
        doc.m_CurrentTree = 1;
        doc.m_EnvParam.m_bOmitZeroLengthDigit = false;
        doc.m_EnvParam.m_bCommaArea = false;
        doc.m_EnvParam.m_bCommaDrawnLength = false;
        doc.m_EnvParam.m_LengthNoiseMode = 0;
        // Lengths to 0.1 mm and angles to whole degrees, half up; pi 3.14.
        Rules(Rule(1, 4), Rule(1, 0), 1);
    }
    void Rules(CRoundTypeItem length, CRoundTypeItem angle, int paiCode)
    {
        CRoundTypeParam& set = doc.m_EnvParam.m_RoundTypeParamArray.front();
        set.m_LengthRoundType = length;
        set.m_AngleRoundType = angle;
        set.m_PaiCode = paiCode;
    }
    CQuadratureParam doc;
};

} // namespace figtest
