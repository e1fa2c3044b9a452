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

    host::Host h;
    areatest::PatternDoc pattern;
};

} // namespace figuretest
