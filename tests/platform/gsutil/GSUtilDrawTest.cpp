// Drawing elements and library-part parameters through CGSUtil.

#include "platform/gsutil/GSUtil.hpp"

#include "platform/userdata/MyUserData.hpp"
#include "support/ProjectFixture.hpp"

#include <cmath>
#include <cstring>
#include <numbers>

namespace {

using platformtest::ProjectFixture;
constexpr double Pi = std::numbers::pi;

class GSUtilDraw : public ProjectFixture {
protected:
    // Returns the element at the end of the project's list, which the tests take as the one just
    // created.
    const host::StoredElement& last()
    {
        auto all = project().elements();
        return *project().element(all.back());
    }
};

TEST_F(GSUtilDraw, TextAngleIsFoldedTowardsUprightAndStoredInRadians)
{
    struct Case {
        double degrees;
        double stored;
    };
    // Angles beyond ±90 degrees are turned by 180 towards upright: 120 becomes −60 and −135
    // becomes 45, while 90, −90 and 30 stay. The stored angle is in radians.
    for (const Case& c : {Case{120, -60}, Case{-135, 45}, Case{90, 90}, Case{-90, -90}, Case{30, 30}}) {
        API_Element out{};
        ASSERT_EQ(CGSUtil::CreateText(1, 2, "面積", 0, c.degrees, true, APIAnc_LB, APIJust_Left, 0, 0, 0, 15000,
                                      nullptr, &out, nullptr, false),
                  NoError);
        EXPECT_NEAR(out.text.angle, c.stored * Pi / 180.0, 1e-12) << c.degrees;
    }
    const host::StoredElement& t = last();
    EXPECT_EQ(t.elem.text.size, 2.5);  // size 0 keeps the default
    EXPECT_EQ(t.elem.text.font, 1);
    EXPECT_TRUE(t.elem.text.nonBreaking);
    EXPECT_EQ(t.memo.text, "面積");  // the 8-bit text as given
}

TEST_F(GSUtilDraw, LineKeepsDefaultsAndDropsArrows)
{
    // The default asks for a begin arrow, which the created line must not inherit.
    API_Element defaults = project().defaults(API_LineID);
    defaults.line.arrowData.begArrow = true;
    project().setDefaults(defaults);
    GS::Array<API_Guid> guids;
    // A zero-length line from (0, 0) to (0, 0) is not created, yet the call still returns no
    // error.
    EXPECT_EQ(CGSUtil::CreateLine(0, 0, 0, 0, 3, 0, 0, 15000, &guids, nullptr, nullptr, nullptr, false), NoError);
    EXPECT_TRUE(guids.IsEmpty());
    ASSERT_EQ(CGSUtil::CreateLine(0, 0, 2, 0, 3, 0, 0, 15000, &guids, nullptr, nullptr, nullptr, true), NoError);
    ASSERT_EQ(guids.GetSize(), 1u);
    const host::StoredElement& l = *project().element(guids[0]);
    EXPECT_EQ(l.elem.header.layer, 1);
    EXPECT_EQ(l.elem.header.floorInd, 0);
    EXPECT_EQ(l.elem.line.linePen.penIndex, 3);
    EXPECT_FALSE(l.elem.line.arrowData.begArrow);
    // The final true asks for the element to be observed.
    EXPECT_TRUE(l.observed);
}

TEST_F(GSUtilDraw, PolylineIsOpenAndHatchClosed)
{
    std::vector<API_Coord> pts{{0, 0}, {1, 0}, {1, 1}};
    ASSERT_EQ(CGSUtil::CreatePolyLine(pts, 0, 0, 0, 15000, nullptr, nullptr, nullptr, nullptr, false), NoError);
    // Slot 0 plus the three points, left open, so the last index is 3.
    EXPECT_EQ(last().memo.coords.size(), 4u);
    EXPECT_EQ(last().memo.pends, (std::vector<Int32>{0, 3}));
    ASSERT_EQ(CGSUtil::CreateHatch(pts, 0, 0, 0, 0, 0, 0, 15000, nullptr, nullptr, nullptr, false), NoError);
    const host::StoredElement& hatch = last();
    // The hatch closes by repeating the first point (0, 0) at index 4, and nCoords counts four
    // points including that repeat.
    ASSERT_EQ(hatch.memo.coords.size(), 5u);
    EXPECT_EQ(hatch.memo.coords[4].x, 0.0);
    EXPECT_EQ(hatch.memo.pends, (std::vector<Int32>{0, 4}));
    EXPECT_EQ(hatch.elem.hatch.poly.nCoords, 4);
}

TEST_F(GSUtilDraw, CircleAndSlotHatches)
{
    // A disc of radius 1 about the origin.
    ASSERT_EQ(CGSUtil::CreateCircleHatch({0, 0}, 1, 0, 0, 0, 0, 0, 15000, nullptr, 0, nullptr, nullptr, false),
              NoError);
    const auto& c = last().memo;
    // Slot 0, the points (0, −1) and (0, 1), and the closing repeat. Two arcs of −π, each half a
    // turn, join them.
    ASSERT_EQ(c.coords.size(), 4u);
    EXPECT_EQ(c.coords[1].y, -1.0);
    EXPECT_EQ(c.coords[2].y, 1.0);
    ASSERT_EQ(c.parcs.size(), 2u);
    EXPECT_EQ(c.parcs[0].arcAngle, -Pi);
    double area = host::Project::polygonArea(c);
    // The area π·1² confirms that the two arcs make a full circle.
    EXPECT_NEAR(area, Pi, 1e-9);

    // A straight slot from (0, 0) to (2, 0) with half width 0.5, closed at each end by an arc.
    ASSERT_EQ(CGSUtil::CreateArcHatch({0, 0}, {2, 0}, 0.5, 0, 0, 0, 0, 0, 15000, nullptr, 0, nullptr, nullptr, false),
              NoError);
    const auto& s = last().memo;
    // The points run (0, −0.5), (0, 0.5), then the x = 2 end, and the closing repeat. The second
    // arc begins at index 3, at the x = 2 end.
    ASSERT_EQ(s.coords.size(), 6u);
    EXPECT_EQ(s.coords[1].x, 0.0);
    EXPECT_EQ(s.coords[1].y, -0.5);
    EXPECT_EQ(s.coords[2].y, 0.5);
    EXPECT_EQ(s.coords[3].x, 2.0);
    EXPECT_EQ(s.coords[4].y, -0.5);
    EXPECT_EQ(s.parcs[1].begIndex, 3);
}

TEST_F(GSUtilDraw, MeshStandsOnItsLowestBottom)
{
    project().addStory(1, 1.0, "2F");
    std::vector<API_Height> pts{{0, 0, 3.0, 4.0}, {1, 0, 2.5, 3.0}, {1, 1, 3.0, 3.5}};
    // The smallest of the third values, 2.5, less the story's 1.0 gives the level 1.5. The 7
    // becomes the top material.
    ASSERT_EQ(CGSUtil::CreateMesh(pts, 0, 7, 0, 1, nullptr), NoError);
    const host::StoredElement& m = last();
    EXPECT_DOUBLE_EQ(m.elem.mesh.level, 1.5);
    EXPECT_EQ(m.elem.mesh.topMat.attributeIndex, 7);
    // Slot 0, the three points and the closing repeat, which is why entry 4 equals entry 1.
    ASSERT_EQ(m.memo.meshPolyZ.size(), 5u);
    EXPECT_DOUBLE_EQ(m.memo.meshPolyZ[1], 1.5);
    EXPECT_DOUBLE_EQ(m.memo.meshPolyZ[4], 1.5);
}

TEST_F(GSUtilDraw, FailingTagLeavesTheElementWithoutObserver)
{
    CMyUserData tag;  // version 0 cannot be written
    GS::Array<API_Guid> guids;
    // The line is still created but has no observer, and the error from writing the tag is what
    // comes back.
    EXPECT_EQ(CGSUtil::CreateLine(0, 0, 1, 0, 0, 0, 0, 15000, &guids, nullptr, nullptr, &tag, true), APIERR_BADPARS);
    ASSERT_EQ(guids.GetSize(), 1u);
    EXPECT_FALSE(project().element(guids[0])->observed);
    // A type with version 1 can be written, so the arc gets its user data.
    tag.m_DataType = CMyUserDataCore::TYPE_QUADRATURE;
    tag.m_DataVersion = 1;
    EXPECT_EQ(CGSUtil::CreateArc(0, 0, 1, 0, Pi, 0, 0, 0, 15000, &guids, nullptr, &tag, true), NoError);
    // guids is appended to, so the arc is its second entry.
    EXPECT_TRUE(project().element(guids[1])->userData.has_value());
}

TEST_F(GSUtilDraw, DrawingOrderAndWallLinks)
{
    API_Guid a = project().addLine(0, {0, 0}, {1, 0});
    API_Guid b = project().addLine(0, {0, 0}, {2, 0});
    // Moving a to the front puts its drawing index above b's; moving it to the back puts it below.
    ASSERT_EQ(CGSUtil::BringToFront(a), NoError);
    EXPECT_GT(project().element(a)->elem.header.drwIndex, project().element(b)->elem.header.drwIndex);
    ASSERT_EQ(CGSUtil::BringToBack(a), NoError);
    EXPECT_LT(project().element(a)->elem.header.drwIndex, project().element(b)->elem.header.drwIndex);

    API_Element wall = project().defaults(API_WallID);
    host::StoredMemo memo;
    memo.windows = {a, b};
    API_Guid w = project().addElement(wall, memo);
    int count = -1;
    // With no handle, only the count is returned: the wall's memo lists two windows.
    ASSERT_EQ(CGSUtil::GetWindowLinks(w, nullptr, &count), NoError);
    EXPECT_EQ(count, 2);
    // The caller allocates the handle, with room for one guid, and frees it below.
    API_Guid** links = reinterpret_cast<API_Guid**>(BMAllocateHandle(sizeof(API_Guid), ALLOCATE_CLEAR, 0));
    ASSERT_EQ(CGSUtil::GetWindowLinks(w, &links, &count), NoError);
    EXPECT_EQ((*links)[0], a);  // only what the handle holds
    GSHandle hdl = reinterpret_cast<GSHandle>(links);
    BMKillHandle(&hdl);
    ASSERT_EQ(CGSUtil::GetDoorLinks(w, nullptr, &count), NoError);
    // Doors are counted apart from windows, and this wall has none.
    EXPECT_EQ(count, 0);
}

class GSUtilParams : public ProjectFixture {
protected:
    // Registers one object part with six length parameters, a boolean, an angle, and a text whose
    // value list has three entries with an empty middle one. It also has a 3 × 4 text array and a
    // number with one value in its list.
    void SetUp() override
    {
        host::StoredLibPart part;
        part.type = APILib_ObjectID;
        part.name = u"Line3D";
        for (const char* n : {"begX", "begY", "begZ", "endX", "endY", "endZ"})
            part.params.push_back(host::StoredParam::named(n, APIParT_Length));
        part.params.push_back(host::StoredParam::named("Show2D", APIParT_Boolean));
        host::StoredParam angle = host::StoredParam::named("rot", APIParT_Angle);
        part.params.push_back(angle);
        host::StoredParam text = host::StoredParam::named("label", APIParT_CString);
        text.valueTexts = {u"一", u"", u"三"};
        part.params.push_back(text);
        host::StoredParam matrix = host::StoredParam::named("matrix_area", APIParT_CString, 3, 4);
        matrix.texts.resize(12);
        part.params.push_back(matrix);
        host::StoredParam sizes = host::StoredParam::named("size", APIParT_RealNum);
        API_VLNumType v{};
        v.isValue = true;
        v.value = 2.5;
        sizes.valueNums = {v};
        part.params.push_back(sizes);
        libInd = project().addLibPart(part);
    }
    // Opens parameter editing on that part as an object, which ChangeObjectParameter needs before
    // it writes.
    GSErrCode open()
    {
        API_ParamOwnerType owner{};
        owner.libInd = libInd;
        owner.typeID = API_ObjectID;
        return ACAPI_Goodies(APIAny_OpenParametersID, &owner);
    }
    // Reads the host's side of the open parameters and throws for an unknown name, so the test
    // fails at once.
    const host::StoredParam& param(const char* name)
    {
        for (const auto& p : side().params.params)
            if (p.name == name)
                return p;
        throw std::runtime_error(name);
    }
    Int32 libInd = 0;
};

TEST_F(GSUtilParams, ValuesReachTheHostInTheirForms)
{
    ASSERT_EQ(open(), NoError);
    EXPECT_EQ(CGSUtil::ChangeObjectParameter("Show2D", true, 0, 0), NoError);
    // A boolean is stored as 1.0 or 0.0.
    EXPECT_EQ(param("Show2D").real, 1.0);
    EXPECT_EQ(CGSUtil::ChangeObjectParameter("Show2D", false, 0, 0), NoError);
    EXPECT_EQ(param("Show2D").real, 0.0);
    EXPECT_EQ(CGSUtil::ChangeObjectParameter("begX", 3, 0, 0), NoError);
    EXPECT_EQ(param("begX").real, 3.0);
    // Angles are given in degrees and stored in radians, so 90 becomes π/2.
    EXPECT_EQ(CGSUtil::ChangeObjectParameter("rot", 90.0, 0, 0), NoError);
    EXPECT_DOUBLE_EQ(param("rot").real, Pi / 2);
    EXPECT_EQ(CGSUtil::ChangeObjectParameter("label", GS::UniString("求積表", CC_UTF8), 0, 0), NoError);
    EXPECT_EQ(param("label").text, u"求積表");
    EXPECT_EQ(CGSUtil::ChangeObjectParameter("label", "abc", 0, 0), NoError);
    EXPECT_EQ(param("label").text, u"abc");
    // Indices are a 1-based row and column over 4 columns: row 2, column 3 lands at (2 − 1) × 4 +
    // (3 − 1) = 6.
    EXPECT_EQ(CGSUtil::ChangeObjectParameter("matrix_area", GS::UniString("x"), 2, 3), NoError);
    EXPECT_EQ(param("matrix_area").texts[1 * 4 + 2], u"x");
    // Row 4 is past the 3 rows.
    EXPECT_EQ(CGSUtil::ChangeObjectParameter("matrix_area", GS::UniString("x"), 4, 1), APIERR_BADINDEX);
    EXPECT_EQ(CGSUtil::ChangeObjectParameter("nothing", 1.0, 0, 0), APIERR_BADNAME);
    EXPECT_EQ(ACAPI_Goodies(APIAny_CloseParametersID), NoError);
}

TEST_F(GSUtilParams, ValueListsAreAppendedAndEditingIsClosed)
{
    std::vector<GS::UniString> texts{GS::UniString("before")};
    // The values are appended after "before": the three of them follow at 1 to 3, with the empty
    // one kept.
    ASSERT_EQ(CGSUtil::GetObjectParameterList(API_ObjectID, libInd, "label", texts), NoError);
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[1], GS::UniString("一", CC_UTF8));
    EXPECT_TRUE(texts[2].IsEmpty());
    EXPECT_EQ(texts[3], GS::UniString("三", CC_UTF8));
    std::vector<API_VLNumType> nums;
    ASSERT_EQ(CGSUtil::GetObjectParameterList(API_ObjectID, libInd, "size", nums), NoError);
    ASSERT_EQ(nums.size(), 1u);
    EXPECT_EQ(nums[0].value, 2.5);
    // An unknown name leaves the list as it was.
    EXPECT_EQ(CGSUtil::GetObjectParameterList(API_ObjectID, libInd, "none", texts), APIERR_BADNAME);
    EXPECT_EQ(texts.size(), 4u);
    // The call opens and closes editing itself and leaves none open.
    EXPECT_FALSE(side().params.open);
    EXPECT_EQ(side().params.opened, side().params.closed);
}

TEST_F(GSUtilParams, ThreeDLineClosesTheEditingEvenWhenAParameterFails)
{
    // Editing is opened and closed exactly once for the line placed.
    ASSERT_EQ(CGSUtil::Create3DLine(libInd, 0, 0, 1, 1, 1, 2, true, 0, 0, 0, 15000, nullptr, nullptr, nullptr, false),
              NoError);
    EXPECT_EQ(side().params.opened, 1);
    EXPECT_EQ(side().params.closed, 1);
    API_Guid placed = project().elements(API_ObjectID).back();
    double z = 0;
    // "ENDZ" finds the parameter named "endZ", so names match regardless of case.
    ASSERT_EQ(CGSUtil::GetObjectParameter(placed, "ENDZ", &z), NoError);
    EXPECT_EQ(z, 2.0);
    double untouched = -1;
    // An unknown name is no error here, and the output stays as preset.
    EXPECT_EQ(CGSUtil::GetObjectParameter(placed, "none", &untouched), NoError);
    EXPECT_EQ(untouched, -1);

    host::StoredLibPart bare;
    bare.name = u"Bare";
    Int32 bareInd = project().addLibPart(bare);
    const std::size_t before = project().elements().size();
    // A part without the coordinate parameters is refused and nothing is placed, yet editing is
    // still closed, as the equal counts show.
    EXPECT_EQ(CGSUtil::Create3DLine(bareInd, 0, 0, 0, 1, 1, 1, true, 0, 0, 0, 15000, nullptr, nullptr, nullptr, false),
              APIERR_BADNAME);
    EXPECT_EQ(project().elements().size(), before);
    EXPECT_EQ(side().params.opened, 2);
    EXPECT_EQ(side().params.closed, 2);
}

TEST_F(GSUtilParams, LibraryPartsAndLibraries)
{
    int index = -1;
    EXPECT_EQ(CGSUtil::GetLibPartInd(APILib_ObjectID, reinterpret_cast<const GS::UniChar*>(u"Line3D"), &index),
              NoError);
    EXPECT_EQ(index, libInd);
    EXPECT_NE(CGSUtil::GetLibPartInd(APILib_ObjectID, reinterpret_cast<const GS::UniChar*>(u"None"), &index),
              NoError);
    // A name that is not found resets the index to 0.
    EXPECT_EQ(index, 0);

    ASSERT_EQ(ACAPI_Register_BuiltInLibrary(), NoError);
    EXPECT_EQ(CGSUtil::GetLibPartInd(static_cast<API_LibTypeID>(12),
                                     reinterpret_cast<const GS::UniChar*>(u"VornaSoftwareAreaSchedule"), &index),
              NoError);
    EXPECT_GT(index, 0);

    char folder[] = "Library";
    ASSERT_EQ(CGSUtil::AddLibrary(folder), NoError);
    ASSERT_EQ(project().libraries().size(), 1u);
    // Adding the same folder again does not list it twice.
    ASSERT_EQ(CGSUtil::AddLibrary(folder), NoError);
    EXPECT_EQ(project().libraries().size(), 1u);
    const int loads = side().libraryLoads;
    // Each reload adds one library load.
    EXPECT_EQ(CGSUtil::ReloadLibrary(), NoError);
    EXPECT_EQ(side().libraryLoads, loads + 1);
}

} // namespace

namespace {

TEST_F(GSUtilDraw, BentSlotFollowsItsArc)
{
    // A quarter turn about the origin from (2, 0) to (0, 2), half width 0.5.
    ASSERT_EQ(CGSUtil::CreateArcArcHatch({2, 0}, {0, 5}, {0, 0}, true, 0.5, 0, 0, 0, 0, 0, 15000, nullptr, 0, nullptr,
                                         nullptr, false),
              NoError);
    const auto& m = last().memo;
    // Radius 2 with half width 0.5 gives an inner arc of 1.5 and an outer one of 2.5. The points
    // go from (1.5, 0) and (2.5, 0) to (0, 2.5) and (0, 1.5).
    ASSERT_EQ(m.coords.size(), 6u);
    EXPECT_DOUBLE_EQ(m.coords[1].x, 1.5);
    EXPECT_DOUBLE_EQ(m.coords[2].x, 2.5);
    EXPECT_NEAR(m.coords[3].y, 2.5, 1e-12);  // b gives only the direction
    EXPECT_NEAR(m.coords[4].y, 1.5, 1e-12);
    // parcs 0 is the first end cap, π; parcs 1 is the outer quarter, π/2; parcs 3 is the inner
    // quarter going back, −π/2.
    ASSERT_EQ(m.parcs.size(), 4u);
    EXPECT_EQ(m.parcs[0].arcAngle, Pi);
    EXPECT_NEAR(m.parcs[1].arcAngle, Pi / 2, 1e-12);
    EXPECT_NEAR(m.parcs[3].arcAngle, -Pi / 2, 1e-12);
    // A quarter annulus, π/4 × (6.25 − 2.25) = π, plus two half-disc caps of radius 0.5, together
    // π × 0.25, gives 5π/4.
    EXPECT_NEAR(host::Project::polygonArea(m), Pi / 4 * (2.5 * 2.5 - 1.5 * 1.5) + Pi * 0.25, 1e-9);
}

} // namespace
