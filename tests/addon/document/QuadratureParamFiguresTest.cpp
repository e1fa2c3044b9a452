// The document's operations on figures and their elements, formula lines
// for the CSV output, and the teamwork reservation of elements.

#include <gtest/gtest.h>

#include <memory>

#include "RecordTestSupport.hpp"
#include "FixedFigure.hpp"
#include "addon/document/QuadratureParam.hpp"
#include "host/emulator/project/Project.hpp"
#include "host/emulator/project/Teamwork.hpp"

namespace {

using Figure = testfigures::FixedFigure;

// Gives each test a document with stories 0 and 1 and one area-2 object, and places figures that
// are linked wherever the document's delete operations must clean up.
class DocumentFigures : public testbytes::RecordTest {
protected:
    void SetUp() override
    {
        // Story 1 is added to the host, while the document lists stories 0 and 1 by name.
        m_Host.project().addStory(1, 3.0, GS::UniString(u"2F"));
        doc.m_FloorParamArray.emplace_back(0, u"1F");
        doc.m_FloorParamArray.emplace_back(1, u"2F");
        // The one area-2 object is named E, and Entries counts its list for a story.
        doc.m_Area2ObjectArray.push_back(CArea2Object::MakeNew(&doc, CAreaNameArray(u"E"), 1));
    }

    // Adds a fixed figure with a host element on the story and hands ownership to the document
    // through AddArea1. The returned pointer is then linked into the story's figure list and into
    // E's list with a plus operator.
    CArea1Object* Place(short floor, int code)
    {
        auto figure = std::make_unique<Figure>(&doc, code);
        figure->m_FloorIndex = floor;
        figure->m_ElementGuid = APIGuid2GSGuid(m_Host.project().addObject(floor, 0, API_Coord{1.0, 1.0}));
        CArea1Object* placed = doc.AddArea1(std::move(figure));
        doc.m_FloorParamArray.Search(floor)->m_Area1ObjectArray.push_back(placed);
        CArea2ObjectFloor* record = doc.m_Area2ObjectArray.front().m_FloorArray.SearchFloor(floor);
        record->m_Area2ListArray.push_back(CArea2List(placed, COperatorTable::OPERATOR_PLUS));
        return placed;
    }

    // Looks at the host element, not the document, to show whether a deletion reached the project.
    bool Exists(const CArea1Object* figure)
    {
        return m_Host.project().element(GSGuid2APIGuid(figure->m_ElementGuid)) != nullptr;
    }

    std::size_t Entries(short floor)
    {
        return doc.m_Area2ObjectArray.front().m_FloorArray.SearchFloor(floor)->m_Area2ListArray.size();
    }

    CQuadratureParam doc;
};

TEST_F(DocumentFigures, DeleteArea1RemovesTheStorysFiguresElementsAndEntries)
{
    CArea1Object* a = Place(1, 1);
    CArea1Object* b = Place(1, 2);
    CArea1Object* other = Place(0, 3);
    // Story 1 holds a and b, and story 0's figure must survive.
    doc.DeleteArea1(1);
    EXPECT_TRUE(doc.m_FloorParamArray.Search(1)->m_Area1ObjectArray.empty());
    EXPECT_FALSE(Exists(a));
    EXPECT_FALSE(Exists(b));
    EXPECT_EQ(Entries(1), 0u);
    EXPECT_TRUE(Exists(other));
    EXPECT_EQ(Entries(0), 1u);
    doc.DeleteArea1(7);   // no such story: nothing
}

TEST_F(DocumentFigures, DoDeleteArea1RemovesTheChosenFiguresOfTheCurrentStory)
{
    CArea1Object* a = Place(0, 1);
    CArea1Object* b = Place(0, 2);
    CArea1ObjectPtrArray chosen;
    chosen.push_back(a);
    // Only a is chosen, so b must keep its element, its list slot and its entry in E.
    EXPECT_EQ(doc.DoDeleteArea1(chosen), 0);
    EXPECT_FALSE(Exists(a));
    EXPECT_TRUE(Exists(b));
    ASSERT_EQ(doc.m_FloorParamArray[0].m_Area1ObjectArray.size(), 1u);
    EXPECT_EQ(doc.m_FloorParamArray[0].m_Area1ObjectArray.front(), b);
    EXPECT_EQ(Entries(0), 1u);
}

TEST_F(DocumentFigures, DoDeleteArea1ChangesNothingWhenTheReservationFails)
{
    m_Host.teamwork().connect(true, 1);
    doc.m_UserId = 1;
    CArea1Object* a = Place(0, 1);
    // Another user, 2, holds a's element, so reserving it for user 1 fails.
    m_Host.teamwork().reserveByOther(GSGuid2APIGuid(a->m_ElementGuid), 2);
    CArea1ObjectPtrArray chosen;
    chosen.push_back(a);
    // The host's APIERR_NOTMINE comes back, and the figure, its element and its entry all stay.
    EXPECT_EQ(doc.DoDeleteArea1(chosen), static_cast<int>(APIERR_NOTMINE));
    EXPECT_TRUE(Exists(a));
    EXPECT_EQ(doc.m_FloorParamArray[0].m_Area1ObjectArray.size(), 1u);
    EXPECT_EQ(Entries(0), 1u);
}

TEST_F(DocumentFigures, TeamworkReservation)
{
    GS::PagedArray<API_Guid, 8> none;
    // An empty list counts as fully reserved.
    EXPECT_TRUE(doc.GetTeamworkStatus2(none));
    GS::PagedArray<API_Guid, 8> elements;
    elements.Push(GSGuid2APIGuid(Place(0, 1)->m_ElementGuid));
    elements.Push(GSGuid2APIGuid(Place(0, 2)->m_ElementGuid));
    // Without a teamwork connection nothing is asked.
    EXPECT_EQ(doc.DoTeamworkReceive(elements), 0);

    m_Host.teamwork().connect(true, 3);
    doc.m_UserId = 3;
    // Connected as user 3 with nothing reserved yet, the check is false until DoTeamworkReceive
    // reserves both elements.
    EXPECT_FALSE(doc.GetTeamworkStatus2(elements));
    EXPECT_EQ(doc.DoTeamworkReceive(elements), 0);
    EXPECT_TRUE(doc.GetTeamworkStatus2(elements));
}

TEST(SeparateEquation, LinesForTheCsvOutput)
{
    struct Case {
        const char16_t* text;
        bool quote;
        std::vector<std::u16string> lines;
    };
    // A '#' separates lines, and with quote on, a line that starts with + or - gets a leading
    // apostrophe. An empty part before or between '#' is kept, a part after the last '#' is
    // dropped, and empty text gives no lines.
    const Case cases[] = {
        {u"+1#-2#3", true, {u"'+1", u"'-2", u"3"}},
        {u"+1#-2#3", false, {u"+1", u"-2", u"3"}},
        {u"# -1#", true, {u"", u" -1"}},
        {u"", true, {}},
        {u"a##b", true, {u"a", u"", u"b"}},
    };
    for (const Case& c : cases) {
        std::vector<std::u16string> got;
        for (const GS::UniString& line : SeparateEquation(GS::UniString(std::u16string(c.text)), c.quote))
            got.push_back(line.ToU16String());
        EXPECT_EQ(got, c.lines);
    }
}

} // namespace
