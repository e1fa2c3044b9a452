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

#include "library/geometry/QelArea.hpp"
#include "tests/addon/figures/FigureTestSupport.hpp"

namespace figtest {

// A running host for the curved kinds: figures are placed on story 0 and
// listed there; the element's parameters can be edited as a user would.
class CurvedFigureTest : public figuretest::FigureFixture {
protected:
    template <class Kind>
    Kind* New()
    {
        return static_cast<Kind*>(Doc().AddArea1(std::make_unique<Kind>(
            &Doc(), ++Doc().m_Area1Code, CItemType1Table::ITEMTYPE_CIRCLE, CItemType2Table::ITEMTYPE_DECIMAL, 0)));
    }
    // Creates the figure of the points, lists it on story 0 and re-places
    // it once with the styles kept, as the creators do.
    template <class Kind>
    Kind* Place(std::vector<CQelCoord2D> points, int* result = nullptr)
    {
        CQelAreaCoord2D outline;
        outline.assign(points.begin(), points.end());
        Kind* figure = New<Kind>();
        const int err = figure->Create(&Doc(), outline, 0);
        if (result != nullptr)
            *result = err;
        if (err == NoError) {
            Doc().m_FloorParamArray.Search(0)->m_Area1ObjectArray.push_back(figure);
            EXPECT_EQ(figure->ChangeParam(&Doc(), true), NoError);
        }
        return figure;
    }
    void SetReal(const CArea1Object& figure, const char* name, double value)
    {
        for (auto& p : h.project().element(GSGuid2APIGuid(figure.m_ElementGuid))->memo.params)
            if (p.name == name)
                p.real = value;
    }
    void Rules(CRoundTypeItem length, CRoundTypeItem angle, int paiCode)
    {
        pattern.Set().m_LengthRoundType = length;
        pattern.Set().m_AngleRoundType = angle;
        pattern.Set().m_PaiCode = paiCode;
    }
    std::string Equation(CArea1Object& figure) { return Utf8(figure.GetEquation(&Doc(), false, 1000)); }
    std::size_t ElementCount() { return h.project().elements(API_ObjectID).size(); }
    // A cancel after each number of answers ends the trace with the cancel.
    template <class Trace>
    void ExpectCancelAtEveryStep(int inputs)
    {
        for (int clicks = 0; clicks < inputs; ++clicks) {
            SCOPED_TRACE(clicks);
            h.input().clear();
            for (int i = 0; i < clicks; ++i)
                h.input().click(i + 1, i * i);
            h.input().cancel();
            Trace trace;
            EXPECT_EQ(trace.Trace(), APIERR_CANCEL);
            EXPECT_EQ(h.input().prompts().size(), static_cast<std::size_t>(clicks + 1));
        }
    }
};

inline void ExpectPoint(const CQelCoord2D& p, double x, double y)
{
    EXPECT_NEAR(p.m_x, x, 1e-9);
    EXPECT_NEAR(p.m_y, y, 1e-9);
}

} // namespace figtest
