#pragma once
// A running host with the add-on's library parts and a document with one
// pattern whose figures go to layer 1, for the tests of the figure kinds.

#include <gtest/gtest.h>

#include <string>

#include "ACAPinc.h"
#include "addon/document/QuadratureParam.hpp"
#include "host/emulator/Host.hpp"
#include "host/emulator/project/Input.hpp"
#include "host/emulator/project/Project.hpp"
#include "host/emulator/project/User.hpp"
#include "tests/addon/areas/AreaTestSupport.hpp"

namespace figuretest {

class FigureFixture : public ::testing::Test {
protected:
    FigureFixture() : h(areatest::FreshRoot("figures"))
    {
        EXPECT_EQ(ACAPI_Register_BuiltInLibrary(), NoError);
        h.project().addStory(1, 3.0, GS::UniString(u"2F"));
        pattern.Node(1)->m_Layer = 1;
        // The millimetre rule, half up, for lengths.
        pattern.Set().m_LengthRoundType = areatest::PatternDoc::Rule(1, 3);
    }

    CQuadratureParam& Doc() { return pattern.doc; }

    const host::StoredElement* Element(const CArea1Object& figure)
    {
        return h.project().element(GSGuid2APIGuid(figure.m_ElementGuid));
    }
    const host::StoredParam* Param(const CArea1Object& figure, const char* name)
    {
        const host::StoredElement* e = Element(figure);
        if (e == nullptr)
            return nullptr;
        for (const auto& p : e->memo.params)
            if (p.name == name)
                return &p;
        return nullptr;
    }
    double Real(const CArea1Object& figure, const char* name)
    {
        const host::StoredParam* p = Param(figure, name);
        return p != nullptr ? p->real : -12345.0;
    }
    std::string Text(const CArea1Object& figure, const char* name)
    {
        const host::StoredParam* p = Param(figure, name);
        return p != nullptr ? areatest::Utf8(GS::UniString(p->text.c_str())) : std::string("<none>");
    }
    // Edits a parameter of the placed element as a user would.
    void SetText(const CArea1Object& figure, const char* name, const char16_t* value)
    {
        for (auto& p : h.project().element(GSGuid2APIGuid(figure.m_ElementGuid))->memo.params)
            if (p.name == name)
                p.text = value;
    }

    // A new figure of the kind owned by the document (code counter + 1).
    template <class Kind>
    Kind* NewFigure()
    {
        return static_cast<Kind*>(Doc().AddArea1(std::make_unique<Kind>(
            &Doc(), ++Doc().m_Area1Code, CItemType1Table::ITEMTYPE_CIRCLE, CItemType2Table::ITEMTYPE_DECIMAL, 0)));
    }
    // Places a figure of the kind from the points on story 0; listed there
    // when it was placed. The creation's result in *result.
    template <class Kind>
    Kind* PlaceFigure(std::vector<CQelCoord2D> points, int* result = nullptr)
    {
        Kind* figure = NewFigure<Kind>();
        const int err = figure->Create(&Doc(), Outline(points), 0);
        if (result != nullptr)
            *result = err;
        else
            EXPECT_EQ(err, NoError);
        if (err == NoError)
            Doc().m_FloorParamArray.Search(0)->m_Area1ObjectArray.push_back(figure);
        return figure;
    }
    static CQelAreaCoord2D Outline(const std::vector<CQelCoord2D>& points)
    {
        CQelAreaCoord2D o;
        o.assign(points.begin(), points.end());
        return o;
    }

    host::Host h;
    areatest::PatternDoc pattern;
};

inline void ExpectPoint(const CQelCoord2D& p, double x, double y)
{
    EXPECT_NEAR(p.m_x, x, 1e-9);
    EXPECT_NEAR(p.m_y, y, 1e-9);
}

} // namespace figuretest
