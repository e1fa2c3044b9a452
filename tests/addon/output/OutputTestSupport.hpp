/*
 * Gives the worksheet output tests a shared fixture. Its constructor must run first: it registers
 * the built-in library, finds the two library parts by name, trims the document to one story and
 * sets the area layer and a new output layer. Figures are then placed through AddPlacedFigure. The
 * other helpers inspect the result: worksheets by name or position, their elements by type and
 * library part, the quadrature tag, and single cells of a schedule's matrix parameter. Sheet
 * returns positions in the host's database list, the same index Elements takes.
 */
#pragma once
// A running host with the built-in library and a one-pattern document whose
// figures are placed as objects on the figure layer, for the worksheet
// output tests; queries over the host's worksheets and their elements.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "addon/document/QuadratureParam.hpp"
#include "host/emulator/Host.hpp"
#include "host/emulator/project/Project.hpp"
#include "platform/gsutil/GSUtil.hpp"
#include "platform/userdata/MyUserData.hpp"
#include "tests/addon/areas/AreaTestSupport.hpp"

namespace outputtest {

class OutputHost : public ::testing::Test {
protected:
    explicit OutputHost(const char* folder)
    {
        m_Host = std::make_unique<host::Host>(areatest::FreshRoot(folder));
        EXPECT_EQ(ACAPI_Register_BuiltInLibrary(), NoError);
        m_Triangle = LibInd(u"VornaSoftwareAreaTriangle");
        m_Schedule = LibInd(u"VornaSoftwareAreaSchedule");
        CQuadratureParam& doc = d.doc;
        // Dropping the last story leaves one, matching the host's single story.
        doc.m_FloorParamArray.pop_back();  // the host has one story
        doc.m_EnvParam.m_AreaLayer = 1;
        doc.m_EnvParam.m_OutputLayer = static_cast<short>(m_Host->project().addLayer("Output"));
    }

    // Looks up a library part's index by name; a failed lookup records a test failure and returns
    // 0.
    static Int32 LibInd(const char16_t* name)
    {
        int index = 0;
        EXPECT_EQ(CGSUtil::GetLibPartInd(APILib_ObjectID, reinterpret_cast<const GS::UniChar*>(name), &index),
                  NoError);
        return index;
    }

    // A figure of the story, placed as a triangle object at x.
    areatest::TestFigure* AddPlacedFigure(long long raw, double x)
    {
        // The figure's number is the story's current figure count, so figures are numbered from 0
        // in the order added; its element is a triangle object at (x, 0) on layer 1.
        areatest::TestFigure* figure = d.AddFigure(0, raw, static_cast<int>(d.doc.m_FloorParamArray[0].m_Area1ObjectArray.size()));
        figure->m_Layer = 1;
        figure->m_ElementGuid = APIGuid2GSGuid(m_Host->project().addObject(0, m_Triangle, {x, 0.0}, 1));
        return figure;
    }

    // The worksheets' names, in the host's order.
    std::vector<std::string> SheetNames()
    {
        std::vector<std::string> names;
        for (const host::StoredDatabase& db : m_Host->project().databases())
            if (db.type == APIWind_WorksheetID)
                names.push_back(areatest::Utf8(GS::UniString(db.name.c_str())));
        return names;
    }

    // Returns the worksheet's position in the host's database list; an unknown name fails the test
    // and gives -1.
    Int32 Sheet(const std::string& name)
    {
        const std::vector<host::StoredDatabase>& dbs = m_Host->project().databases();
        for (std::size_t i = 0; i < dbs.size(); ++i)
            if (dbs[i].type == APIWind_WorksheetID && areatest::Utf8(GS::UniString(dbs[i].name.c_str())) == name)
                return static_cast<Int32>(i);
        ADD_FAILURE() << "no worksheet " << name;
        return -1;
    }

    // libInd 0 keeps every element of the type; any other value keeps only objects of that library
    // part.
    std::vector<host::StoredElement*> Elements(Int32 sheet, API_ElemTypeID type, Int32 libInd = 0)
    {
        std::vector<host::StoredElement*> found;
        for (const API_Guid& guid : m_Host->project().elementsInDatabase(type, sheet)) {
            host::StoredElement* e = m_Host->project().element(guid);
            if (libInd == 0 || e->elem.object.libInd == libInd)
                found.push_back(e);
        }
        return found;
    }

    // True only when the user data reads back without error and carries the quadrature type.
    static bool Tagged(const host::StoredElement& e)
    {
        CMyUserData tag;
        return tag.GetUserData(&e.elem.header) == NoError && tag.m_DataType == CMyUserDataCore::TYPE_QUADRATURE;
    }

    // Returns the first parameter with that name, or null when the element has none.
    static const host::StoredParam* Param(const host::StoredElement& e, const char* name)
    {
        for (const host::StoredParam& p : e.memo.params)
            if (p.name == name)
                return &p;
        return nullptr;
    }
    static std::string Cell(const host::StoredElement& e, int row, int col)
    {
        const host::StoredParam* p = Param(e, "matrix_area");
        if (p == nullptr)
            return "<none>";
        const std::size_t at = static_cast<std::size_t>((row - 1) * p->dim2 + col - 1);
        return at < p->texts.size() ? areatest::Utf8(GS::UniString(p->texts[at].c_str())) : "<out>";
    }

    std::unique_ptr<host::Host> m_Host;
    areatest::PatternDoc d;
    Int32 m_Triangle = 0;
    Int32 m_Schedule = 0;
};

} // namespace outputtest
