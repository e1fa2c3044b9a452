// Layers, attributes, stories, teamwork state, project settings, menus and
// element types through CGSUtil.

#include "platform/gsutil/GSUtil.hpp"

#include "platform/gsutil/LayeyStatusParam.hpp"
#include "support/ProjectFixture.hpp"

#include <cmath>
#include <cstring>
#include <numbers>

namespace {

using platformtest::ProjectFixture;

class GSUtilLayers : public ProjectFixture {};

TEST_F(GSUtilLayers, FlagsAreReadAndWrittenBitByBit)
{
    // The fixture's layer helper creates a layer holding exactly the given flags. APILay_Hidden is
    // not among them, so the visible status read below must be true.
    short l = layer("L", APILay_Locked | APILay_ForceToWire);
    bool locked = false, visible = false, wire = false;
    ASSERT_EQ(CGSUtil::GetLayerLockStatus(l, &locked), NoError);
    ASSERT_EQ(CGSUtil::GetLayerVisibleStatus(l, &visible), NoError);
    ASSERT_EQ(CGSUtil::GetLayerForceToWire(l, &wire), NoError);
    EXPECT_TRUE(locked);
    EXPECT_TRUE(visible);
    EXPECT_TRUE(wire);

    // Hiding ORs APILay_Hidden into the existing flags. The lock and wire bits stay set, as the
    // next check shows.
    EXPECT_EQ(CGSUtil::SetLayerVisibleStatusNew(l, false), NoError);
    EXPECT_EQ(layerFlags(l), APILay_Hidden | APILay_Locked | APILay_ForceToWire);
    // Locking a layer that is already locked and then unlocking it must clear only that bit. After
    // the wire bit is cleared as well, only APILay_Hidden is left.
    EXPECT_EQ(CGSUtil::SetLayerLockStatus(l, true), NoError);
    EXPECT_EQ(CGSUtil::SetLayerLockStatus(l, false), NoError);
    EXPECT_EQ(CGSUtil::SetLayerForceToWire(l, false), NoError);
    EXPECT_EQ(layerFlags(l), APILay_Hidden);
    // The Old variant of the visibility setter clears the same Hidden bit as the New one, so the
    // flags fall to zero.
    EXPECT_EQ(CGSUtil::SetLayerVisibleStatusOld(l, true), NoError);
    EXPECT_EQ(layerFlags(l), 0);

    // The flag starts true so that a write of false would show. An index with no layer returns
    // APIERR_BADINDEX and leaves the out parameter alone.
    bool untouched = true;
    EXPECT_EQ(CGSUtil::GetLayerLockStatus(99, &untouched), APIERR_BADINDEX);
    EXPECT_TRUE(untouched);
}

TEST_F(GSUtilLayers, HidingFromThe3DWindowGoesThroughTheFloorPlan)
{
    short l = layer("L");
    // With the 3D window current, hiding a layer is expected to switch the current window to the
    // floor plan as well as set the flag.
    project().setCurrentWindowType(APIWind_3DModelID);
    EXPECT_EQ(CGSUtil::SetLayerVisibleStatusOld(l, false), NoError);
    EXPECT_EQ(layerFlags(l), APILay_Hidden);
    EXPECT_EQ(project().currentWindowType(), APIWind_FloorPlanID);
}

TEST_F(GSUtilLayers, SelectLayerFindsOrCreates)
{
    const std::u16string name = u"ソルカ";
    short made = CGSUtil::GSSelectLayer(reinterpret_cast<const GS::UniChar*>(name.c_str()), 0);
    // A name with no layer creates one, and its returned index must be greater than 1.
    ASSERT_GT(made, 1);
    Int32 count = 0;
    // The layer count is taken after the first call. The second call with the same name must
    // return the same index and leave the count unchanged, so a layer is never created twice.
    ACAPI_Attribute_GetNum(API_LayerID, &count);
    EXPECT_EQ(CGSUtil::GSSelectLayer(reinterpret_cast<const GS::UniChar*>(name.c_str()), 0), made);
    Int32 again = 0;
    ACAPI_Attribute_GetNum(API_LayerID, &again);
    EXPECT_EQ(again, count);
    GS::UniString back;
    // The UTF-16 name must read back unchanged through GetAttrName.
    ASSERT_EQ(CGSUtil::GetAttrName(API_LayerID, made, back), NoError);
    EXPECT_EQ(back, GS::UniString(name));
}

TEST_F(GSUtilLayers, SeparateLayerName)
{
    struct Case {
        const char* name;
        const char* first;
        const char* second;
    };
    // The name splits at its first dot. The part before it is appended to first and the rest, with
    // any later dots dropped, to second. The outputs start as "x" and "y" to show that they are
    // appended to, not replaced: "A.B.C" gives "xA" and "yBC", a name with no dot goes wholly to
    // first, and a leading dot leaves first with nothing added.
    for (const Case& c : {Case{"A.B.C", "xA", "yBC"}, Case{"ABC", "xABC", "y"}, Case{".X", "x", "yX"}}) {
        std::string first = "x", second = "y";
        CGSUtil::SeparateLayerName(c.name, first, second);
        EXPECT_EQ(first, c.first) << c.name;
        EXPECT_EQ(second, c.second) << c.name;
    }
}

TEST_F(GSUtilLayers, SaveLayerCombSkipsDeletedLayers)
{
    layer("two", APILay_Hidden);
    short three = layer("three");
    layer("four", APILay_Locked);
    // Deleting the middle layer leaves a gap at index 3 in the layer list that SaveLayerComb
    // walks.
    project().deleteAttribute(API_LayerID, three);
    ASSERT_EQ(CGSUtil::SaveLayerComb("state"), NoError);
    Int32 comb = project().findAttribute(API_LayerCombID, u"state");
    ASSERT_NE(comb, 0);
    const auto& stats = project().attribute(API_LayerCombID, comb)->layerStats;
    // Three entries come back, not four, because the deleted layer is skipped. The entries stay in
    // index order, so entry 1 is layer 2 and entry 2 is layer 4, each keeping its own flags.
    ASSERT_EQ(stats.size(), 3u);
    EXPECT_EQ(stats[1].lInd, 2);
    EXPECT_EQ(stats[1].lFlags, APILay_Hidden);
    EXPECT_EQ(stats[2].lInd, 4);
    EXPECT_EQ(stats[2].lFlags, APILay_Locked);
}

TEST(LayeyStatusParamArray, FirstStateOfALayerWins)
{
    // Search returns the position of a layer index in the list, or -1 when it is absent.
    CLayeyStatusParamArray list;
    EXPECT_EQ(list.Search(5), -1);
    CLayeyStatusParam first(5, false, true), second(5, true, false);
    list.Add(first);
    // Add ignores a second entry for a layer index already listed. The values from the first entry
    // stay: not visible and locked.
    list.Add(second);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list.Search(5), 0);
    EXPECT_FALSE(list[0].m_bVisible);
    EXPECT_TRUE(list[0].m_bLock);
}

class GSUtilAttributes : public ProjectFixture {
protected:
    // Lets the tests pass UTF-16 literals where CGSUtil takes GS::UniChar pointers.
    static const GS::UniChar* u(const char16_t* s) { return reinterpret_cast<const GS::UniChar*>(s); }
};

TEST_F(GSUtilAttributes, SearchByName)
{
    project().addAttribute(API_FontID, GS::UniString("Arial"));
    short gothic = static_cast<short>(project().addAttribute(API_FontID, GS::UniString("ＭＳ ゴシック", CC_UTF8)));
    EXPECT_EQ(CGSUtil::GSSearchFont(u(u"ＭＳ ゴシック")), gothic);
    // A name with no match returns 0. Searching fill types for a font's name also returns 0, so
    // each search looks only at its own attribute type.
    EXPECT_EQ(CGSUtil::GSSearchFont(u(u"none")), 0);
    EXPECT_EQ(CGSUtil::GSSearchFilltype(u(u"Arial")), 0);
}

TEST_F(GSUtilAttributes, MaterialsAreMadeOnce)
{
    short a = CGSUtil::GSGetSolidMaterial(u(u"red"), 1.0, 0.0, 0.0);
    short b = CGSUtil::GSGetSolidMaterial(u(u"red"), 0.0, 1.0, 0.0);
    ASSERT_NE(a, 0);
    EXPECT_EQ(a, b);
    EXPECT_EQ(project().attributeCount(API_MaterialID), 1);
    short glass = CGSUtil::GSGetTransparentMaterial(u(u"glass"), 0.5, 0.5, 0.5);
    // The transparent material gets these fixed settings from GSGetTransparentMaterial:
    // transparency 60, ambient 50, shine 10000 and this specular red.
    const API_MaterialType& m = project().attribute(API_MaterialID, glass)->attr.material;
    EXPECT_EQ(m.transpPc, 60);
    EXPECT_EQ(m.ambientPc, 50);
    EXPECT_EQ(m.shine, 10000);
    EXPECT_EQ(m.specularRGB.f_red, 0.9901960784313726);
    EXPECT_EQ(project().attribute(API_MaterialID, a)->attr.material.surfaceRGB.f_red, 1.0);
}

TEST_F(GSUtilAttributes, ZoneCategories)
{
    short index = 0;
    ASSERT_EQ(CGSUtil::SetZoneCategory(u(u"R1"), u(u""), "room", {0.1, 0.2, 0.3}, &index), NoError);
    ASSERT_NE(index, 0);
    EXPECT_TRUE(project().attribute(API_ZoneCatID, index)->zoneParams.empty());
    short again = 0;
    // A second call with the same code "room" but another name and colour returns the first index.
    // Its colour stays the first one, with blue 0.3. An index with no category reads back as a
    // zero colour.
    EXPECT_EQ(CGSUtil::SetZoneCategory(u(u"R2"), u(u""), "room", {0, 0, 0}, &again), NoError);
    EXPECT_EQ(again, index);
    EXPECT_EQ(CGSUtil::GetZoneCatColor(index).f_blue, 0.3);
    EXPECT_EQ(CGSUtil::GetZoneCatColor(77).f_red, 0.0);

    host::StoredLibPart stamp;
    stamp.type = APILib_RoomID;
    stamp.name = u"Stamp";
    stamp.params.push_back(host::StoredParam::named("ROOM_NAME"));
    project().addLibPart(stamp);
    short withStamp = 0;
    ASSERT_EQ(CGSUtil::SetZoneCategory(u(u"R3"), u(u"Stamp"), "office", {0, 0, 0}, &withStamp), NoError);
    EXPECT_EQ(project().attribute(API_ZoneCatID, withStamp)->zoneParams.size(), 1u);
    short missing = 0;
    // An unknown stamp name fails with APIERR_BADNAME and leaves the out index at 0.
    EXPECT_EQ(CGSUtil::SetZoneCategory(u(u"R4"), u(u"NoStamp"), "x", {0, 0, 0}, &missing), APIERR_BADNAME);
    EXPECT_EQ(missing, 0);
}

TEST_F(GSUtilAttributes, BuildingMaterialOfTheHighestPriority)
{
    // With no building materials the result is 0.
    EXPECT_EQ(CGSUtil::GetMaxPriorityBuildingMaterial(), 0);
    const int priorities[] = {5, 9, 9};
    for (int i = 0; i < 3; ++i) {
        Int32 index = project().addAttribute(API_BuildingMaterialID, GS::UniString::Printf("m%d", i));
        project().attribute(API_BuildingMaterialID, index)->attr.buildingMaterial.connPriority = priorities[i];
    }
    // The materials are added at indices 1, 2 and 3 with priorities 5, 9 and 9. The expected 2 is
    // the first to hold the top priority, so a tie keeps the lower index.
    EXPECT_EQ(CGSUtil::GetMaxPriorityBuildingMaterial(), 2);
}

TEST_F(GSUtilAttributes, NameOfADeletedAttributeIsLeftAlone)
{
    Int32 index = project().addAttribute(API_LinetypeID, GS::UniString("dash"));
    project().deleteAttribute(API_LinetypeID, index);
    GS::UniString name("kept");
    // A deleted attribute returns APIERR_DELETED and leaves the caller's name untouched.
    EXPECT_EQ(CGSUtil::GetAttrName(API_LinetypeID, static_cast<short>(index), name), APIERR_DELETED);
    EXPECT_EQ(name, GS::UniString("kept"));
}

class GSUtilStories : public ProjectFixture {
protected:
    void SetUp() override
    {
        // Adds five stories, -1 to 3, at levels -3, 0, 3, 6 and 9, named by index.
        for (short i = -1; i <= 3; ++i)
            project().addStory(i, 3.0 * i, GS::UniString::Printf("%dF", i));
    }
};

TEST_F(GSUtilStories, IndicesAreClampedToTheStories)
{
    // Out-of-range indices clamp: 7 reads the top story's level, 9, and -5 reads the bottom
    // story's, -3.
    EXPECT_EQ(CGSUtil::GetFlrLevel(7), 9.0);
    EXPECT_EQ(CGSUtil::GetFlrLevel(-5), -3.0);
    EXPECT_EQ(CGSUtil::GetFlrName(2), GS::UniString("2F"));
    // A story's height is the gap to the next level up, here 6 - 3. The top story and any index
    // clamped to it give 0.
    EXPECT_EQ(CGSUtil::GetFlrHeight(1), 3.0);
    EXPECT_EQ(CGSUtil::GetFlrHeight(3), 0.0);
    EXPECT_EQ(CGSUtil::GetFlrHeight(10), 0.0);
    std::vector<double> levels{42.0};
    // The vector's previous content, 42, is discarded. It is refilled with every story level from
    // lowest to highest.
    ASSERT_EQ(CGSUtil::GetLayerHeight(levels), NoError);
    EXPECT_EQ(levels, (std::vector<double>{-3.0, 0.0, 3.0, 6.0, 9.0}));
}

TEST_F(GSUtilStories, CurrentStoryChanges)
{
    EXPECT_EQ(CGSUtil::GetActStory(), 0);
    EXPECT_EQ(CGSUtil::ChangeFloor(2), NoError);
    EXPECT_EQ(CGSUtil::GetActStory(), 2);
    EXPECT_EQ(CGSUtil::SetActStory(-1), NoError);
    EXPECT_EQ(CGSUtil::GetActStory(), -1);
    // Index 8 lies outside the stories -1 to 3, so the call fails.
    EXPECT_NE(CGSUtil::SetActStory(8), NoError);
}

TEST_F(GSUtilStories, JapaneseNamePassesThroughTheDefaultSet)
{
    project().addStory(1, 3.0, GS::UniString("２階", CC_UTF8));
    EXPECT_EQ(CGSUtil::GetFlrName(1), GS::UniString("２階", CC_UTF8));
}

class GSUtilProject : public ProjectFixture {};

TEST_F(GSUtilProject, NorthIsKeptInOneTurn)
{
    const double pi = std::numbers::pi;
    struct Case {
        double in;
        double out;
    };
    // The angle is brought into one turn, [0, 2π): -π/2 becomes 3π/2, 5π becomes π, 2π becomes 0,
    // and 0.5 is left as it is.
    for (const Case& c : {Case{-pi / 2, 3 * pi / 2}, Case{5 * pi, pi}, Case{2 * pi, 0.0}, Case{0.5, 0.5}}) {
        ASSERT_EQ(CGSUtil::SetNorth(c.in), NoError);
        double north = -1;
        ASSERT_EQ(CGSUtil::GetNorth(north), NoError);
        EXPECT_NEAR(north, c.out, 1e-12) << c.in;
    }
    // NaN is rejected with APIERR_BADPARS.
    EXPECT_EQ(CGSUtil::SetNorth(NAN), APIERR_BADPARS);
    project().place().latitude = 35.6;
    project().place().longitude = 139.7;
    double lat = 0, lon = 0;
    // GetCityInfo2 returns latitude first, then longitude.
    ASSERT_EQ(CGSUtil::GetCityInfo2(lat, lon), NoError);
    EXPECT_EQ(lat, 35.6);
    EXPECT_EQ(lon, 139.7);
}

TEST_F(GSUtilProject, ThePlaceRecordIsWrittenBackWhole)
{
    // The host's 88-byte record: longitude, latitude and north at bytes 16,
    // 24 and 40; the other bytes belong to the host and come back unchanged.
    unsigned char bytes[88];
    // Every byte gets a distinct value, so any byte that SetNorth changed besides the north field
    // would break the final memcmp.
    for (std::size_t i = 0; i < sizeof bytes; ++i)
        bytes[i] = static_cast<unsigned char>(i + 1);
    const auto put = [&bytes](std::size_t at, double v) { std::memcpy(bytes + at, &v, sizeof v); };
    put(16, 139.7);
    put(24, 35.6);
    put(40, 0.0);
    // Guards the offsets used above. If the struct's size differs from 88 bytes, the test stops
    // here.
    ASSERT_EQ(sizeof(API_PlaceInfo), sizeof bytes);
    std::memcpy(&project().place(), bytes, sizeof bytes);

    double lat = 0, lon = 0;
    ASSERT_EQ(CGSUtil::GetCityInfo2(lat, lon), NoError);
    EXPECT_EQ(lat, 35.6);
    EXPECT_EQ(lon, 139.7);
    ASSERT_EQ(CGSUtil::SetNorth(0.75), NoError);
    // Only the north field is updated in the expected bytes, so the whole record must match after
    // SetNorth.
    put(40, 0.75);
    EXPECT_EQ(std::memcmp(&project().place(), bytes, sizeof bytes), 0);
}

TEST_F(GSUtilProject, ProjectPathIsEmptyForUntitledAndTeamworkProjects)
{
    EXPECT_TRUE(CGSUtil::GetProjectPathName().IsEmpty());
    EXPECT_TRUE(CGSUtil::GetProjectPathName2().empty());
    project().projectPath() = "/projects/求積.pln";
    EXPECT_EQ(CGSUtil::GetProjectPathName().ToUtf8(), "/projects/求積.pln");
    // The second form returns the same path converted to the default character set.
    EXPECT_EQ(CGSUtil::GetProjectPathName2(), GS::UniString("/projects/求積.pln", CC_UTF8).ToCStr(CC_Default).Get());
    // Once a teamwork connection is made, both path getters return empty even though a path is
    // set.
    h.teamwork().connect(true, 3);
    EXPECT_TRUE(CGSUtil::GetProjectPathName().IsEmpty());
    EXPECT_TRUE(CGSUtil::GetProjectPathName2().empty());
}

TEST_F(GSUtilProject, TeamworkStateAndHolder)
{
    API_Guid g = project().addLine(0, {0, 0}, {1, 0});
    short id = 9;
    // The id starts at 9 to show that it is overwritten with 0 for a project that is not teamwork.
    EXPECT_FALSE(CGSUtil::IsTeamworkProject(&id));
    EXPECT_EQ(id, 0);
    h.teamwork().connect(true, 4);
    EXPECT_TRUE(CGSUtil::IsTeamworkProject(&id));
    EXPECT_EQ(id, 4);
    // An element that no one has reserved is not reported as lockable.
    EXPECT_FALSE(CGSUtil::TeamworkControl_GetLockableStatus(4, g));
    GS::Array<API_Guid> list{g};
    ASSERT_EQ(ACAPI_TeamworkControl_ReserveElements(list, nullptr), NoError);
    // After the current user reserves the element it is lockable. Once another user reserves it,
    // it is not.
    EXPECT_TRUE(CGSUtil::TeamworkControl_GetLockableStatus(4, g));
    h.teamwork().reserveByOther(g, 5);
    EXPECT_FALSE(CGSUtil::TeamworkControl_GetLockableStatus(4, g));
    project().removeElement(g);
    // A removed element is not lockable for any user, including the one who last reserved it.
    EXPECT_FALSE(CGSUtil::TeamworkControl_GetLockableStatus(5, g));
}

TEST_F(GSUtilProject, ZoneAreaFromTheHost)
{
    API_Guid zone = project().addZone(0, {{0, 0}, {4, 0}, {4, 3}, {0, 3}}, "room");
    double area = -1;
    ASSERT_EQ(CGSUtil::GetZoneArea2(zone, &area), NoError);
    // The 4 by 3 zone gives 12.
    EXPECT_DOUBLE_EQ(area, 12.0);
    API_Guid line = project().addLine(0, {0, 0}, {1, 0});
    area = -1;
    // A line is not a zone, so the call fails and the area stays at its starting value.
    EXPECT_NE(CGSUtil::GetZoneArea2(line, &area), NoError);
    EXPECT_EQ(area, -1);
}

TEST_F(GSUtilProject, NewLayoutOnAMasterLayout)
{
    API_WindowInfo master;
    ASSERT_EQ(CGSUtil::GetMasterLayoutDataBaseInfo(0, master), NoError);
    EXPECT_EQ(master.typeID, APIWind_MasterLayoutID);
    API_WindowInfo none;
    // Index 3 names no master layout and fails.
    EXPECT_NE(CGSUtil::GetMasterLayoutDataBaseInfo(3, none), NoError);
    API_WindowInfo layout;
    const std::u16string name = u"TestForm";
    ASSERT_EQ(CGSUtil::CreateNewDatabase(master, reinterpret_cast<const GS::UniChar*>(name.c_str()), layout),
              NoError);
    EXPECT_EQ(layout.typeID, APIWind_LayoutID);
    // The new layout refers to the master by the master's element set id. It is appended to the
    // project's databases under the given name.
    EXPECT_EQ(layout.masterLayoutUnId.elemSetId, master.databaseUnId.elemSetId);
    EXPECT_EQ(project().databases().back().name, name);
}

class GSUtilMenus : public ProjectFixture {};

TEST_F(GSUtilMenus, CheckMarksAndTexts)
{
    // InvertMenuItemMark returns the state after the flip, so two calls in a row give true and
    // then false.
    EXPECT_TRUE(CGSUtil::InvertMenuItemMark(32500, 1));
    EXPECT_FALSE(CGSUtil::InvertMenuItemMark(32500, 1));
    // SetMenuItemMark returns the state it set, and the item's flags hold only API_MenuItemChecked
    // or 0.
    EXPECT_TRUE(CGSUtil::SetMenuItemMark(32500, 1, true));
    EXPECT_EQ(h.menus().findItem(32500, 1)->flags, API_MenuItemChecked);
    EXPECT_FALSE(CGSUtil::SetMenuItemMark(32500, 1, false));
    EXPECT_EQ(h.menus().findItem(32500, 1)->flags, 0u);

    EXPECT_EQ(CGSUtil::SetPaletteMenuTexts(32500, 1, 128, 1), NoError);
    char expected[API_LocStrBufferSize] = {};
    ACAPI_Resource_GetLocStr(expected, 128, 1);
    EXPECT_EQ(h.menus().findItem(32500, 1)->text, expected);
    // A string id with no resource still returns NoError and leaves the item's text empty.
    EXPECT_EQ(CGSUtil::SetPaletteMenuTexts(32500, 1, 31999, 9), NoError);
    EXPECT_EQ(h.menus().findItem(32500, 1)->text, "");
}

TEST_F(GSUtilMenus, ElementTypes)
{
    EXPECT_EQ(CGSUtil::Elem_To_NeigID(API_WallID), 1);
    EXPECT_EQ(CGSUtil::Elem_To_NeigID(API_ObjectID), 13);
    EXPECT_EQ(CGSUtil::Elem_To_NeigID(API_DetailID), 58);
    // Each of these type values maps to 0.
    for (int t : {0, 28, 30, 33, 45})
        EXPECT_EQ(CGSUtil::Elem_To_NeigID(static_cast<API_ElemTypeID>(t)), 0) << t;

    char buffer[256] = "unchanged";
    EXPECT_TRUE(CGSUtil::GetElementTypeString(API_ZoneID, buffer));
    EXPECT_EQ(GS::UniString(buffer, CC_Default), GS::UniString("ゾーン", CC_UTF8));
    char kept[256] = "unchanged";
    // An unknown type returns false and leaves the buffer as it was.
    EXPECT_FALSE(CGSUtil::GetElementTypeString(static_cast<API_ElemTypeID>(99), kept));
    EXPECT_STREQ(kept, "unchanged");
}

} // namespace
