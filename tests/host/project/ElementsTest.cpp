// The add-on API's elements, attributes, library parts and databases over
// the host's project.

#include "ProjectTestSupport.hpp"

#include <cmath>
#include <numbers>

namespace {

using projecttest::HostFixture;

class Elements : public HostFixture {
protected:
    // Reads an element by GUID. A failed read is only recorded, and the element is returned
    // anyway.
    API_Element get(const API_Guid& g)
    {
        API_Element e{};
        e.header.guid = g;
        EXPECT_EQ(ACAPI_Element_Get(&e), NoError);
        return e;
    }
    // Attaches 4 zeroed bytes as version 1. The test's handle is killed right after the call, yet
    // `UserDataAnswers` later reads back 4 bytes.
    GSErrCode setUserData(const API_Guid& g)
    {
        API_Elem_Head head{};
        head.guid = g;
        API_ElementUserData d{};
        d.dataVersion = 1;
        d.dataHdl = BMAllocateHandle(4, ALLOCATE_CLEAR, 0);
        GSErrCode err = ACAPI_Element_SetUserData(&head, &d);
        BMKillHandle(&d.dataHdl);
        return err;
    }
};

TEST_F(Elements, CreatedHatchHasTheMemoConventions)
{
    API_Element e{};
    e.header.typeID = API_HatchID;
    ASSERT_EQ(ACAPI_Element_GetDefaults(&e, nullptr), NoError);
    API_ElementMemo memo{};
    // The memo layout puts an unused entry at index 0. Points 1 to 4 form a closed ring, with
    // point 4 repeating point 1, and `pends` {0,4} ends that one ring at point 4.
    std::vector<API_Coord> coords{{0, 0}, {0, 0}, {2, 0}, {2, 2}, {0, 0}};
    std::vector<Int32> pends{0, 4};
    memo.coords = host::toHandle(coords);
    memo.pends = host::toHandle(pends);
    ASSERT_EQ(ACAPI_Element_Create(&e, &memo), NoError);
    ACAPI_DisposeElemMemoHdls(&memo);
    EXPECT_FALSE(e.header.guid == APINULLGuid);
    // `nCoords` counts the four ring points without the unused entry, and `pends` {0,4} gives one
    // sub-polygon.
    EXPECT_EQ(e.hatch.poly.nCoords, 4);
    EXPECT_EQ(e.hatch.poly.nSubPolys, 1);

    API_ElementMemo back{};
    ASSERT_EQ(ACAPI_Element_GetMemo(e.header.guid, &back), NoError);
    // The returned memo keeps all five entries, the unused one included.
    EXPECT_EQ(host::fromHandle(back.coords).size(), 5u);
    EXPECT_EQ(host::fromHandle(back.pends), pends);
    // With no arcs given, no arc handle is returned.
    EXPECT_EQ(back.parcs, nullptr);
    ACAPI_DisposeElemMemoHdls(&back);
    EXPECT_EQ(back.coords, nullptr);

    API_Element bad{};
    bad.header.typeID = API_HatchID;
    ACAPI_Element_GetDefaults(&bad, nullptr);
    // A hatch without a memo has no outline, so it is refused as a bad polygon.
    EXPECT_EQ(ACAPI_Element_Create(&bad, nullptr), APIERR_BADPOLY);
}

TEST_F(Elements, ChangeAndDeleteAreRefusedOnHiddenOrLockedLayersAndForOthersElements)
{
    struct Case {
        const char* what;
        short flags;
        short owner;
        GSErrCode expected;
    };
    const Case cases[] = {
        {"open layer", 0, 0, NoError},
        {"locked layer", APILay_Locked, 0, APIERR_LOCKEDLAY},
        {"hidden layer", APILay_Hidden, 0, APIERR_HIDDENLAY},
        {"held by another member", 0, 2, APIERR_NOTMINE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own host and root folder, so the layer flags and reservations of one
        // case can't reach the next.
        host::Host fresh(hosttest::TestRoot(c.what));
        short layer = static_cast<short>(fresh.project().addLayer("L"));
        API_Guid g = fresh.project().addLine(0, {0, 0}, {1, 0}, layer);
        // The flags are set after the line is placed, so only the checks in change, user data and
        // delete can stop these calls.
        fresh.project().attribute(API_LayerID, layer)->attr.header.flags = c.flags;
        if (c.owner != 0) {
            fresh.teamwork().connect(true, 1);
            // Teamwork is connected first so the reservation by member 2 makes the element another
            // member's.
            fresh.teamwork().reserveByOther(g, c.owner);
        }
        API_Element e = get(g);
        e.line.endC = {5, 5};
        API_Element mask{};
        ACAPI_ELEMENT_MASK_SET(mask, line, endC);
        // Change, user data and delete each give the same code for one case.
        EXPECT_EQ(ACAPI_Element_Change(&e, &mask, nullptr, 0, true), c.expected);
        EXPECT_EQ(setUserData(g), c.expected);
        EXPECT_EQ(ACAPI_Element_Delete({g}), c.expected);
        // The element is gone only when the deletion was allowed.
        EXPECT_EQ(fresh.project().element(g) == nullptr, c.expected == NoError);
    }
}

TEST_F(Elements, ChangeTakesOnlyTheMaskedFields)
{
    API_Guid g = h.project().addLine(0, {0, 0}, {1, 0});
    API_Element e = get(g);
    e.line.begC = {7, 7};
    e.line.endC = {5, 5};
    API_Element mask{};
    // The mask is cleared, then only `endC` is set, so the changed `begC` must be ignored.
    ACAPI_ELEMENT_MASK_CLEAR(mask);
    ACAPI_ELEMENT_MASK_SET(mask, line, endC);
    ASSERT_EQ(ACAPI_Element_Change(&e, &mask, nullptr, 0, true), NoError);
    API_Element after = get(g);
    // `begC.x` keeps its original 0 rather than the 7 written above.
    EXPECT_EQ(after.line.begC.x, 0.0);
    EXPECT_EQ(after.line.endC.x, 5.0);
}

TEST_F(Elements, UserDataAnswers)
{
    API_Guid g = h.project().addLine(0, {0, 0}, {1, 0});
    API_Elem_Head head{};
    head.guid = g;
    API_ElementUserData d{};
    // An element that never had user data answers `APIERR_NOUSERDATA`.
    EXPECT_EQ(ACAPI_Element_GetUserData(&head, &d), APIERR_NOUSERDATA);
    ASSERT_EQ(setUserData(g), NoError);
    ASSERT_EQ(ACAPI_Element_GetUserData(&head, &d), NoError);
    EXPECT_EQ(BMGetHandleSize(d.dataHdl), 4);
    BMKillHandle(&d.dataHdl);
    ASSERT_EQ(ACAPI_Element_Delete({g}), NoError);
    // After deletion the GUID answers `APIERR_DELETED`, not `APIERR_NOUSERDATA`.
    EXPECT_EQ(ACAPI_Element_GetUserData(&head, &d), APIERR_DELETED);
    // Frees whatever handle the refused call may have left in `d`.
    BMKillHandle(&d.dataHdl);
    head.guid = APINULLGuid;
    // The null GUID names no element at all, which is a bad index.
    EXPECT_EQ(ACAPI_Element_GetUserData(&head, &d), APIERR_BADINDEX);

    API_Guid hot = h.project().addLine(0, {0, 0}, {1, 0});
    // Giving the element a hotlink GUID, here its own, makes it refuse user data.
    h.project().element(hot)->elem.header.hotlinkGuid = hot;
    EXPECT_NE(setUserData(hot), NoError);
    API_Guid node{};
    // The hotlink node query returns the element's hotlink GUID.
    ASSERT_EQ(ACAPI_Goodies(APIAny_GetHotlinkNodeGuidID, &hot, &node), NoError);
    EXPECT_EQ(node, hot);
}

TEST_F(Elements, ListsFiltersAndQuantities)
{
    API_Guid a = h.project().addLine(0, {0, 0}, {1, 0});
    // The zone is not counted in the list of lines.
    h.project().addZone(0, {{0, 0}, {2, 0}, {2, 2}, {0, 2}}, "z");
    GS::Array<API_Guid> lines;
    ASSERT_EQ(ACAPI_Element_GetElemList(API_LineID, &lines), NoError);
    EXPECT_EQ(lines.GetSize(), 1u);
    EXPECT_TRUE(ACAPI_Element_Filter(a));
    EXPECT_FALSE(ACAPI_Element_Filter(APINULLGuid));

    // A half disc on a chord of 2: a square of 4 and a half circle of radius 1.
    API_Guid zone = h.project().addZone(0, {{0, 0}, {2, 0}, {2, 2}, {0, 2}}, "arc",
                                        {{3, 4, std::numbers::pi}});
    // Only the zone area is requested through the mask, so the other quantities stay untouched.
    API_ZoneAllQuantity q{};
    API_Quantities quantities{&q, nullptr};
    API_QuantitiesMask mask;
    ACAPI_ELEMENT_QUANTITY_MASK_CLEAR(mask);
    mask.zone = API_ZoneQuantity_Area;
    ASSERT_EQ(ACAPI_Element_GetQuantities(zone, nullptr, &quantities, &mask), NoError);
    // Area 4 plus half of π·1², about 5.5708.
    EXPECT_NEAR(q.area, 4.0 + std::numbers::pi / 2, 1e-9);

    // Elements of a worksheet are listed only while it is current.
    API_WindowInfo ws{};
    ws.typeID = APIWind_WorksheetID;
    ASSERT_EQ(ACAPI_Database(APIDb_NewDatabaseID, &ws), NoError);
    ASSERT_EQ(ACAPI_Database(APIDb_ChangeCurrentDatabaseID, &ws), NoError);
    GS::Array<API_Guid> none;
    // The line lies in the floor plan, so nothing is listed while the worksheet is current.
    ACAPI_Element_GetElemList(API_LineID, &none);
    EXPECT_TRUE(none.IsEmpty());
    API_DatabaseUnId* ids = nullptr;
    ASSERT_EQ(ACAPI_Database(APIDb_GetWorksheetDatabasesID, &ids), NoError);
    // The host returns a 16-byte pointer block, which the caller frees with `BMKillPtr`.
    EXPECT_EQ(BMGetPtrSize(reinterpret_cast<GSPtr>(ids)), 16);
    GSPtr p = reinterpret_cast<GSPtr>(ids);
    BMKillPtr(&p);
    API_WindowInfo plan{};
    plan.typeID = APIWind_FloorPlanID;
    // Switches back to the floor plan, which the worksheet replaced as current.
    ASSERT_EQ(ACAPI_Database(APIDb_ChangeCurrentDatabaseID, &plan), NoError);
}

TEST_F(Elements, DrawingOfAViewNamesAnExistingDatabase)
{
    API_WindowInfo ws{};
    ws.typeID = APIWind_WorksheetID;
    ASSERT_EQ(ACAPI_Database(APIDb_NewDatabaseID, &ws), NoError);

    API_Element drawing{};
    drawing.header.typeID = API_DrawingID;
    ASSERT_EQ(ACAPI_Element_GetDefaults(&drawing, nullptr), NoError);
    // Neither a view nor drawing data: nothing to show.
    EXPECT_EQ(ACAPI_Element_Create(&drawing, nullptr), APIERR_BADPARS);
    drawing.drawing.linkedDatabase = APIGuidFromString("F1000000-0000-4000-8000-0000000000FF");
    // A well-formed GUID that names no database is refused with `APIERR_BADDATABASE`, not with bad
    // parameters.
    EXPECT_EQ(ACAPI_Element_Create(&drawing, nullptr), APIERR_BADDATABASE);

    // The new worksheet's element set ID is what a drawing must name.
    drawing.drawing.linkedDatabase = ws.databaseUnId.elemSetId;
    ASSERT_EQ(ACAPI_Element_Create(&drawing, nullptr), NoError);
    const host::StoredElement* made = h.project().element(drawing.header.guid);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->elem.drawing.linkedDatabase, ws.databaseUnId.elemSetId);
    // A drawing linked to a view stores no drawing data in its memo.
    EXPECT_EQ(made->memo.drawing, nullptr);
}

TEST_F(Elements, AttributesByNameAndIndex)
{
    API_Attribute attr{};
    attr.header.typeID = API_LayerID;
    GS::UniString name("壁", CC_UTF8);
    attr.header.uniStringNamePtr = &name;
    ASSERT_EQ(ACAPI_Attribute_Create(&attr, nullptr), NoError);
    const Int32 made = attr.header.index;
    // Creating the same name again, even with the index reset to 0, gives `APIERR_ATTREXIST` and
    // writes the existing index back into the header.
    attr.header.index = 0;
    EXPECT_EQ(ACAPI_Attribute_Create(&attr, nullptr), APIERR_ATTREXIST);
    EXPECT_EQ(attr.header.index, made);

    API_Attr_Head head{};
    head.typeID = API_LayerID;
    head.uniStringNamePtr = &name;
    // Searching by the Unicode name fills in the index.
    ASSERT_EQ(ACAPI_Attribute_Search(&head), NoError);
    EXPECT_EQ(head.index, made);
    GS::UniString none("none");
    head.uniStringNamePtr = &none;
    head.index = 0;
    EXPECT_NE(ACAPI_Attribute_Search(&head), NoError);

    API_Attribute read{};
    read.header.typeID = API_LayerID;
    read.header.index = made;
    ASSERT_EQ(ACAPI_Attribute_Get(&read), NoError);
    // The fixed-size header name holds the same name in the default code page.
    EXPECT_EQ(GS::UniString(read.header.name, CC_Default), name);
    read.header.flags = APILay_Hidden;
    // `Modify` takes the flags as given, which is checked through the project's stored attribute.
    ASSERT_EQ(ACAPI_Attribute_Modify(&read, nullptr), NoError);
    EXPECT_EQ(h.project().attribute(API_LayerID, made)->attr.header.flags, APILay_Hidden);
    // No layer with index 99 exists.
    read.header.index = 99;
    EXPECT_EQ(ACAPI_Attribute_Get(&read), APIERR_BADINDEX);
}

TEST_F(Elements, ParameterEditingIsOneSessionAtATime)
{
    ASSERT_EQ(ACAPI_Register_BuiltInLibrary(), NoError);
    API_LibPart part{};
    part.typeID = APILib_ObjectID;
    const std::u16string name = u"VornaSoftwareAreaTriangle";
    std::copy(name.begin(), name.end(), part.docu_UName);
    ASSERT_EQ(ACAPI_LibPart_Search(&part, false), NoError);
    // Closing is refused while no session is open.
    EXPECT_EQ(ACAPI_Goodies(APIAny_CloseParametersID), APIERR_REFUSEDCMD);
    API_ParamOwnerType owner{};
    owner.libInd = part.index;
    ASSERT_EQ(ACAPI_Goodies(APIAny_OpenParametersID, &owner), NoError);
    // A second open is refused while one session is open.
    EXPECT_EQ(ACAPI_Goodies(APIAny_OpenParametersID, &owner), APIERR_REFUSEDCMD);
    API_GetParamsType params{};
    ASSERT_EQ(ACAPI_Goodies(APIAny_GetActParametersID, &params), NoError);
    // The triangle part's parameter handle has more than ten entries. It is freed with the
    // matching dispose call.
    EXPECT_GT(host::paramsFromHandle(params.params).size(), 10u);
    ACAPI_DisposeAddParHdl(&params.params);
    EXPECT_EQ(ACAPI_Goodies(APIAny_CloseParametersID), NoError);
}

TEST_F(Elements, StoriesAndProjectInformation)
{
    // Stories -1 and 1 are added around the existing story 0, which gives three entries.
    h.project().addStory(-1, -3.0, "B1");
    h.project().addStory(1, 3.0, "2F");
    API_StoryInfo info{};
    ASSERT_EQ(ACAPI_Environment(APIEnv_GetStorySettingsID, &info), NoError);
    EXPECT_EQ(info.firstStory, -1);
    EXPECT_EQ(info.lastStory, 1);
    // One `API_StoryType` for each story, from first to last, three in all.
    EXPECT_EQ(BMGetHandleSize(reinterpret_cast<GSHandle>(info.data)), 3 * static_cast<GSSize>(sizeof(API_StoryType)));
    // Entry 0 is the lowest story, B1 at -3.
    EXPECT_EQ((*info.data)[0].level, -3.0);
    GSHandle hdl = reinterpret_cast<GSHandle>(info.data);
    BMKillHandle(&hdl);

    API_ProjectInfo pi{};
    ASSERT_EQ(ACAPI_Environment(APIEnv_ProjectID, &pi), NoError);
    // A fresh host's project is untitled, not in teamwork, and has no location.
    EXPECT_TRUE(pi.untitled);
    EXPECT_FALSE(pi.teamwork);
    EXPECT_EQ(pi.location, nullptr);
}

} // namespace
