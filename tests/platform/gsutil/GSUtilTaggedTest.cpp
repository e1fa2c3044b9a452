/*
 * Tests searching, deleting and untagging lines that carry the add-on's user data tag, on a
 * project fixture with layers, stories, teamwork and progress emulated. Lines are tagged through
 * tagged(); the searches are checked for the tag filter, floor, layer and selection arguments, and
 * the deletions for putting layer flags back, stopping on cancel, teamwork reservation and a
 * partly failing guid list.
 */
#include "platform/gsutil/GSUtil.hpp"

#include "library/geometry/SelectList.hpp"
#include "platform/progress/DlgProgress.hpp"
#include "platform/userdata/MyUserData.hpp"
#include "support/ProjectFixture.hpp"

namespace {

class GSUtilTagged : public platformtest::ProjectFixture {
protected:
    // Adds a line and writes a version 1 tag of type QUADRATURE onto it through its head.
    API_Guid tagged(short layerIndex, short story = 0)
    {
        API_Guid g = project().addLine(story, {0, 0}, {1, 1}, layerIndex);
        CMyUserData tag;
        tag.m_DataType = CMyUserDataCore::TYPE_QUADRATURE;
        tag.m_DataVersion = 1;
        API_Elem_Head head{};
        head.guid = g;
        EXPECT_EQ(tag.SetUserData(&head), NoError);
        return g;
    }
    void setFlags(short index, short flags) { project().attribute(API_LayerID, index)->attr.header.flags = flags; }
    GS::Array<API_Elem_Head> findTagged()
    {
        CMyUserData tag;
        GS::Array<API_Elem_Head> heads;
        // The tag object only asks for tag filtering; the wanted type is passed separately.
        EXPECT_EQ(CGSUtil::GSGetElement(API_LineID, &tag, 0, CMyUserDataCore::TYPE_QUADRATURE, nullptr, nullptr,
                                        nullptr, &heads),
                  NoError);
        return heads;
    }
};

TEST_F(GSUtilTagged, SearchWithAndWithoutTag)
{
    short l = layer("out");
    API_Guid a = tagged(l);
    // Untagged, so only a search without a tag finds it.
    project().addLine(0, {0, 0}, {2, 2}, l);
    API_Guid c = tagged(l, 0);
    project().addStory(1, 3.0, "2F");
    tagged(l, 1);
    // Two on story 0 and one on story 1.
    EXPECT_EQ(findTagged().GetSize(), 3u);

    GS::Array<API_Elem_Head> all;
    // Without a tag object every line counts, the untagged one too.
    ASSERT_EQ(CGSUtil::GSGetElement(API_LineID, nullptr, 0, 0, nullptr, nullptr, nullptr, &all), NoError);
    EXPECT_EQ(all.GetSize(), 4u);

    CMyUserData tag;
    GS::Array<API_Elem_Head> onFloor;
    ASSERT_EQ(CGSUtil::GSGetElementOnFloor(API_LineID, &tag, 0, 700, 0, &onFloor), NoError);
    ASSERT_EQ(onFloor.GetSize(), 2u);
    // Only the story 0 lines, in the order they were added.
    EXPECT_EQ(onFloor[0].guid, a);
    EXPECT_EQ(onFloor[1].guid, c);

    GS::Array<API_Guid> byLayer;
    ASSERT_EQ(CGSUtil::GSGetElement(API_LineID, &tag, 700, 0, byLayer), NoError);
    EXPECT_EQ(byLayer.GetSize(), 3u);
    GS::Array<API_Guid> otherLayer;
    // A last argument of 1 instead of 0 finds none of the tagged lines.
    ASSERT_EQ(CGSUtil::GSGetElement(API_LineID, &tag, 700, 1, otherLayer), NoError);
    EXPECT_TRUE(otherLayer.IsEmpty());

    CSelectList layers;
    // A select list holding 1 keeps every tagged line out.
    layers.AddSelect(1, false);
    GS::Array<API_Elem_Head> selected;
    ASSERT_EQ(CGSUtil::GSGetElement(API_LineID, &tag, 0, 700, &layers, nullptr, nullptr, &selected), NoError);
    EXPECT_TRUE(selected.IsEmpty());
}

TEST_F(GSUtilTagged, TwoElementsOnAHiddenLockedLayerAreDeletedAndTheLayerPutBack)
{
    short l = layer("out");
    short open = layer("open");
    tagged(l);
    tagged(l);
    API_Guid other = tagged(open);
    setFlags(l, APILay_Hidden | APILay_Locked);
    GS::Array<API_Elem_Head> heads = findTagged();
    // Drops the third head, the line on the open layer, in the order the search gave.
    heads.Delete(2);
    ASSERT_EQ(heads.GetSize(), 2u);
    ASSERT_EQ(CGSUtil::GSDeleteElement(&heads), NoError);
    EXPECT_EQ(project().elements(API_LineID), (std::vector<API_Guid>{other}));
    // The hidden and locked layer gets its flags back after the deletion; the open one keeps none.
    EXPECT_EQ(layerFlags(l), APILay_Hidden | APILay_Locked);
    EXPECT_EQ(layerFlags(open), 0);
}

TEST_F(GSUtilTagged, SearchAndDeleteStopsOnCancel)
{
    short l = layer("out");
    tagged(l);
    tagged(l);
    // The progress reports cancel from its second check, and the cancel comes back with no line
    // deleted.
    h.user().cancelProgressAfter(2);
    CDlgProgress progress;
    CMyUserData tag;
    EXPECT_EQ(CGSUtil::GSDeleteObject(API_LineID, &tag, 0, 700, nullptr, &progress, false), APIERR_CANCEL);
    progress.Close();
    EXPECT_EQ(project().elements(API_LineID).size(), 2u);
}

TEST_F(GSUtilTagged, TeamworkDeletionNeedsEveryElementReserved)
{
    short l = layer("out");
    API_Guid a = tagged(l);
    API_Guid b = tagged(l);
    setFlags(l, APILay_Locked);
    h.teamwork().connect(true, 1);
    h.teamwork().reserveByOther(b, 2);
    GS::Array<API_Elem_Head> heads = findTagged();
    // b is reserved by member 2, so the whole deletion fails and a is not deleted either.
    EXPECT_EQ(CGSUtil::GSDeleteElement3(heads), -2130312910);
    EXPECT_EQ(project().elements(API_LineID).size(), 2u);
    EXPECT_EQ(h.teamwork().owner(a), 0);  // reserved by the call, released again
    EXPECT_EQ(h.teamwork().owner(b), 2);
    EXPECT_EQ(layerFlags(l), APILay_Locked);

    h.teamwork().releaseByOther(b);
    // Once b is free the same heads delete both lines.
    EXPECT_EQ(CGSUtil::GSDeleteElement3(heads), NoError);
    EXPECT_TRUE(project().elements(API_LineID).empty());
}

TEST_F(GSUtilTagged, DeleteByGuidKeepsTheFirstFailureAndDeletesWhatWasPrepared)
{
    short l = layer("out");
    API_Guid a = tagged(l);
    API_Guid b = tagged(l);
    setFlags(l, APILay_Locked);
    std::vector<GS::Guid> guids{APIGuid2GSGuid(a), GS::Guid("00000000-0000-0000-0000-0000000000AB"),
                                APIGuid2GSGuid(b)};
    // The guid naming no element gives its error, yet a and b are still deleted and one alert is
    // shown.
    EXPECT_EQ(CGSUtil::GSDeleteObject(guids), APIERR_BADINDEX);
    EXPECT_TRUE(project().elements(API_LineID).empty());
    EXPECT_EQ(layerFlags(l), APILay_Locked);
    ASSERT_EQ(h.dialogs().alerts().size(), 1u);

    std::vector<GS::Guid> none;
    // An empty list succeeds and shows nothing.
    EXPECT_EQ(CGSUtil::GSDeleteObject(none), NoError);
    EXPECT_EQ(h.dialogs().alerts().size(), 1u);
}

TEST_F(GSUtilTagged, ClearUserDataRemovesTheTag)
{
    API_Guid a = tagged(1);
    GS::Array<API_Guid> list{a};
    EXPECT_EQ(CGSUtil::GSClearUserData(&list), NoError);
    // Clearing leaves the element with no user data at all.
    EXPECT_FALSE(project().element(a)->userData.has_value());
}

} // namespace
