#pragma once
// A host and an open document for the settings and name dialogs; stored
// calculation patterns are made the way the pattern tab makes them.

#include "addon/document/QuadratureParam.hpp"
#include "host/emulator/DialogDriver.hpp"
#include "host/emulator/DialogManager.hpp"
#include "host/emulator/Host.hpp"
#include "library/core/QelAssert.hpp"
#include "tests/host/HostTestSupport.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace dialogtest {

inline std::string Utf8(const GS::UniString& text)
{
    return text.ToCStr(CC_UTF8).Get();
}

inline GS::UniString Uni(const char* utf8)
{
    return GS::UniString(utf8, CC_UTF8);
}

// The default name of the item of a tree node.
inline std::string NameOf(CQuadratureParam& pattern, int code)
{
    CAreaObject* item = pattern.SearchAreaObject(code);
    return item != nullptr ? Utf8(item->m_NameArray.m_CommonName) : std::string("<none>");
}

// A stored pattern: root folder and top folder named `name`, then the given
// children of the top folder (positive: folders, negative: elements, named
// "F<code>" and "E<code>").
inline CQuadratureParam MakePattern(const char* name, const std::vector<int>& children = {})
{
    CQuadratureParam pattern;
    const CRoundTypeItem rule(CRoundTypeTable::ROUNDTYPE_DOWN, 2);
    for (int level = 0; level < 2; ++level) {
        const int code = ++pattern.m_AreaObjectCode;
        pattern.m_Area4ObjectArray.push_back(CArea4Object::MakeNew(&pattern, CAreaNameArray(Uni(name)), code));
        pattern.m_AreaTree2.Insert2(level == 0 ? 0 : 1, code, rule, rule);
    }
    for (int code : children) {
        const int c = code < 0 ? -code : code;
        pattern.m_AreaObjectCode = std::max(pattern.m_AreaObjectCode, c);
        const std::string itemName = (code < 0 ? "E" : "F") + std::to_string(c);
        const CAreaNameArray names(Uni(itemName.c_str()));
        if (code < 0)
            pattern.m_Area2ObjectArray.push_back(CArea2Object::MakeNew(&pattern, names, c));
        else
            pattern.m_Area4ObjectArray.push_back(CArea4Object::MakeNew(&pattern, names, c));
        pattern.m_AreaTree2.Insert2(2, code, rule, rule);
    }
    return pattern;
}

class DialogTest : public testing::Test {
protected:
    DialogTest() : h(std::make_unique<host::Host>(hosttest::TestRoot())) {}

    host::DialogManager& dialogs() { return h->dialogs(); }
    // The texts of the alerts shown so far.
    std::vector<std::string> AlertTexts() const
    {
        std::vector<std::string> texts;
        for (const host::AlertRecord& a : h->dialogs().alerts())
            texts.push_back(a.largeText);
        return texts;
    }

    std::unique_ptr<host::Host> h;
    CQuadratureParam doc;
};

} // namespace dialogtest
