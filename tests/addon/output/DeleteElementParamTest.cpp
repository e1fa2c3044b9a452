/*
 * Tests the document's removal of the elements it tagged: DeleteObject over the whole plan, and
 * the CGSDeleteElementParamArray searches behind it. The DeleteTagged fixture creates lines and
 * texts on the host's floor plan, tagged through Mark with the quadrature data type or left
 * untagged. Each test then checks which elements still exist, which window and database are
 * current afterwards, and how Teamwork reservations decide the result. The last test drives the
 * searches directly: Add, then SetList to gather guids, then Delete.
 */
#include "OutputTestSupport.hpp"

#include "addon/output/DeleteElementParam.hpp"
#include "host/emulator/DialogManager.hpp"
#include "host/emulator/project/Teamwork.hpp"

namespace {

// Tagged and untagged lines and texts of the floor plan, removed by the
// document's whole-plan removal.
class DeleteTagged : public outputtest::OutputHost {
protected:
    DeleteTagged() : OutputHost("output-delete") {}

    host::Project& Project() { return m_Host->project(); }

    API_Guid Line(bool tagged, short layer = 1)
    {
        return Mark(Project().addLine(0, {0, 0}, {1, 0}, layer), tagged);
    }

    API_Guid Text(bool tagged)
    {
        API_Element text{};
        text.header.typeID = API_TextID;
        text.header.layer = 1;
        return Mark(Project().addElement(text), tagged);
    }

    // Writes a quadrature tag of data version 1 onto the element's header; when tagged is false
    // the element is returned untouched.
    API_Guid Mark(const API_Guid& guid, bool tagged)
    {
        if (tagged) {
            CMyUserData tag;
            tag.m_DataType = CMyUserDataCore::TYPE_QUADRATURE;
            tag.m_DataVersion = 1;
            EXPECT_EQ(tag.SetUserData(&Project().element(guid)->elem.header), NoError);
        }
        return guid;
    }

    bool Exists(const API_Guid& guid) { return Project().element(guid) != nullptr; }

    // Creates a worksheet database without switching to it; the returned info carries the database
    // id used to move elements there.
    API_WindowInfo NewSheet()
    {
        API_WindowInfo sheet{};
        sheet.typeID = APIWind_WorksheetID;
        EXPECT_EQ(ACAPI_Database(APIDb_NewDatabaseID, &sheet), NoError);
        return sheet;
    }
};

TEST_F(DeleteTagged, FloorPlanLosesOnlyItsTaggedTextsAndLines)
{
    const Int32 closed = Project().addLayer("Closed");
    const API_Guid line = Line(true);
    const API_Guid text = Text(true);
    const API_Guid onClosedLayer = Line(true, static_cast<short>(closed));
    // The layer is locked and hidden only after the line is placed on it; the removal must still
    // reach that line and leave both flags as they were.
    Project().attribute(API_LayerID, closed)->attr.header.flags = APILay_Locked | APILay_Hidden;
    const API_Guid userLine = Line(false);
    const API_Guid userText = Text(false);
    // A tagged library object and a tagged line moved into a worksheet both lie outside what the
    // removal takes.
    const API_Guid object = Mark(Project().addObject(0, m_Triangle, {0, 0}, 1), true);
    const API_Guid onSheet = Line(true);
    Project().element(onSheet)->database = Project().findDatabase(NewSheet().databaseUnId.elemSetId);

    EXPECT_EQ(d.doc.DeleteObject(), NoError);
    EXPECT_FALSE(Exists(line));
    EXPECT_FALSE(Exists(text));
    EXPECT_FALSE(Exists(onClosedLayer));
    EXPECT_EQ(Project().attribute(API_LayerID, closed)->attr.header.flags, APILay_Locked | APILay_Hidden);
    EXPECT_TRUE(Exists(userLine));
    EXPECT_TRUE(Exists(userText));
    EXPECT_TRUE(Exists(object));
    EXPECT_TRUE(Exists(onSheet));
}

TEST_F(DeleteTagged, From3DWindowThroughTheFloorPlanAndBack)
{
    const API_Guid line = Line(true);
    API_WindowInfo sheet = NewSheet();
    // The worksheet is made the current database, then the 3D window is brought up; after the
    // removal both must be as they were.
    ASSERT_EQ(ACAPI_Database(APIDb_ChangeCurrentDatabaseID, &sheet), NoError);
    const Int32 sheetIndex = Project().currentDatabase();
    API_WindowInfo view{};
    view.typeID = APIWind_3DModelID;
    ASSERT_EQ(ACAPI_Automate(APIDo_ChangeWindowID, &view), NoError);

    EXPECT_EQ(d.doc.DeleteObject(), NoError);
    EXPECT_FALSE(Exists(line));
    EXPECT_EQ(Project().currentDatabase(), sheetIndex);
    EXPECT_EQ(Project().currentWindowType(), APIWind_3DModelID);
}

TEST_F(DeleteTagged, OtherWindowsAreRefusedQuietly)
{
    const API_Guid line = Line(true);
    API_WindowInfo sheet = NewSheet();
    // With a worksheet window in front, the removal returns APIERR_CANCEL, removes nothing, shows
    // no alert and keeps the current database.
    ASSERT_EQ(ACAPI_Automate(APIDo_ChangeWindowID, &sheet), NoError);
    const Int32 sheetIndex = Project().currentDatabase();

    EXPECT_EQ(d.doc.DeleteObject(), APIERR_CANCEL);
    EXPECT_TRUE(Exists(line));
    EXPECT_EQ(Project().currentDatabase(), sheetIndex);
    EXPECT_TRUE(m_Host->dialogs().alerts().empty());
}

TEST_F(DeleteTagged, TeamworkRemovesOnlyWhenEveryElementCanBeReserved)
{
    const API_Guid mine = Line(true);
    const API_Guid held = Line(true);
    // Connected as user 1, with the document's user also 1; held is reserved by user 2, so the
    // whole removal fails with APIERR_NOTMINE and mine is kept as well.
    m_Host->teamwork().connect(true, 1);
    d.doc.m_UserId = 1;
    m_Host->teamwork().reserveByOther(held, 2);

    EXPECT_EQ(d.doc.DeleteObject(), APIERR_NOTMINE);
    EXPECT_TRUE(Exists(mine));
    EXPECT_TRUE(Exists(held));

    // Once the reservation is released, both elements go.
    m_Host->teamwork().releaseByOther(held);
    EXPECT_EQ(d.doc.DeleteObject(), NoError);
    EXPECT_FALSE(Exists(mine));
    EXPECT_FALSE(Exists(held));
}

TEST_F(DeleteTagged, SearchesListEachElementOnceInOrder)
{
    const API_Guid text = Text(true);
    const API_Guid line = Line(true);
    Line(false);
    // The second line search repeats the first, and the search by data type 699 finds none of
    // these elements; the result holds two guids, lines before the text although the text was made
    // first, and no untagged line.
    CGSDeleteElementParamArray searches;
    searches.Add(API_LineID, CMyUserDataCore::TYPE_QUADRATURE, 0);
    searches.Add(API_TextID, CMyUserDataCore::TYPE_QUADRATURE, 0);
    searches.Add(API_LineID, CMyUserDataCore::TYPE_QUADRATURE, 0);
    searches.Add(API_LineID, 699, 0);
    CMyUserData tag;
    ASSERT_EQ(searches.SetList(&tag, nullptr, nullptr, nullptr), NoError);
    const GS::PagedArray<API_Guid, 8> guids = searches.GetPagedGuids();
    ASSERT_EQ(guids.GetSize(), 2u);
    EXPECT_EQ(guids[0], line);
    EXPECT_EQ(guids[1], text);

    ASSERT_EQ(searches.Delete(), NoError);
    EXPECT_FALSE(Exists(line));
    EXPECT_FALSE(Exists(text));
}

} // namespace
