// The triangle figure: its trace over scripted input, its frame and
// parameters, the rotate option and command, re-placing with and without
// the styles, the text check, copies and the record's tail.

#include <cmath>

#include "addon/figures/AreaTriangle.hpp"
#include "tests/addon/figures/FigureTestSupport.hpp"

namespace {

using figuretest::ExpectPoint;
using figuretest::FigureFixture;

// Helpers for a new, unplaced triangle and a placed one, with an optional result for failures that
// are expected.
class TriangleTest : public FigureFixture {
protected:
    CAreaTriangle* NewTriangle() { return NewFigure<CAreaTriangle>(); }
    CAreaTriangle* Place(std::vector<CQelCoord2D> points, int* result = nullptr)
    {
        return PlaceFigure<CAreaTriangle>(std::move(points), result);
    }
};


TEST_F(TriangleTest, TraceTakesTheLastCursorAndPlacesTheTriangle)
{
    h.input().click(0, 0);
    h.input().click(4, 0);
    // The third vertex comes from the last cursor position (1,3), not from the click at (9,9).
    h.input().moveAndClick({{2, 2}, {1, 3}}, 9, 9);
    CAreaTriangleTrace trace;
    ASSERT_EQ(trace.Trace(), NoError);
    ASSERT_EQ(trace.size(), 3u);
    ExpectPoint(trace[2], 1, 3);
    EXPECT_EQ(h.input().prompts(),
              (std::vector<std::string>{"第1点目の頂点を指定してください", "第2点目の頂点を指定してください",
                                        "第3点目の頂点を指定してください"}));
    // The closed rubber triangle at the last cursor: P3 -> P1 first.
    auto lines = h.input().lastFrameLines();
    // The rubber frame is the closed triangle: its first line runs from P3 (1,3) back to P1, drawn
    // in mode 2.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_DOUBLE_EQ(lines[0].c1.x, 1);
    EXPECT_DOUBLE_EQ(lines[0].c1.y, 3);
    EXPECT_DOUBLE_EQ(lines[0].c2.x, 0);
    EXPECT_EQ(lines[0].drawMode, 2);

    CAreaTriangle* t = NewTriangle();
    ASSERT_EQ(t->Create(&Doc(), trace, 0), NoError);
    const host::StoredElement* e = Element(*t);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->elem.header.typeID, API_ObjectID);
    // The layer is 1, taken from the pattern node set in the fixture.
    EXPECT_EQ(e->elem.header.layer, 1);
    EXPECT_DOUBLE_EQ(e->elem.object.pos.x, 0);
    EXPECT_DOUBLE_EQ(e->elem.object.angle, 0);
    EXPECT_DOUBLE_EQ(e->elem.object.a, 4);
    EXPECT_DOUBLE_EQ(e->elem.object.b, 3);
    // dx is the apex offset along the base from P1: 1 for base (0,0)-(4,0) and apex (1,3).
    EXPECT_DOUBLE_EQ(Real(*t, "dx"), 1);
    EXPECT_EQ(Text(*t, "Base_S"), "4000");
    EXPECT_EQ(Text(*t, "Height_S"), "3000");
    EXPECT_EQ(Text(*t, "area_symbol_fig"), "○");
    EXPECT_EQ(Text(*t, "area_symbol_str"), "1");
    // The area is 40000 × 30000 / 2 = 600000000.
    EXPECT_EQ(t->GetOrgArea(&Doc()), 600000000);
    EXPECT_EQ(areatest::Utf8(t->GetEquation(&Doc(), false, 80)), "4.000×3.000÷2");
    // The placed element must be observed and must carry user data.
    EXPECT_TRUE(e->observed);
    EXPECT_TRUE(e->userData.has_value());
    EXPECT_FALSE(t->CheckStringParameter(&Doc()));
}

TEST_F(TriangleTest, ClockwiseClicksAreHandedOnReversed)
{
    // Clicks in clockwise order.
    h.input().click(0, 0);
    h.input().click(1, 3);
    h.input().click(4, 0);
    CAreaTriangleTrace trace;
    ASSERT_EQ(trace.Trace(), NoError);
    // They are handed on reversed, which makes the triangle counter-clockwise.
    ExpectPoint(trace[0], 4, 0);
    ExpectPoint(trace[1], 1, 3);
    ExpectPoint(trace[2], 0, 0);
}

TEST_F(TriangleTest, CancelAtAnyStepEndsTheTrace)
{
    for (int clicks = 0; clicks < 3; ++clicks) {
        SCOPED_TRACE(clicks);
        h.input().clear();
        for (int i = 0; i < clicks; ++i)
            h.input().click(i, i * i);
        h.input().cancel();
        CAreaTriangleTrace trace;
        EXPECT_EQ(trace.Trace(), APIERR_CANCEL);
        // A cancel after n clicks has been asked n + 1 times.
        EXPECT_EQ(h.input().prompts().size(), static_cast<std::size_t>(clicks + 1));
    }
}

TEST_F(TriangleTest, RotateOptionTurnsTheVerticesUntilTheApexIsOverTheBase)
{
    Doc().m_EnvParam.m_TriangleAttr.m_bRotate = true;
    // The apex (6,3) lies beyond the base end (4,0).
    CAreaTriangle* t = Place({{0, 0}, {4, 0}, {6, 3}});
    const host::StoredElement* e = Element(*t);
    ASSERT_NE(e, nullptr);
    // With the rotate option the vertices are turned so that (6,3) is the origin. Side a runs to
    // (0,0), which gives √45, and b is twice the area 6 over a, that is 12/√45.
    EXPECT_DOUBLE_EQ(e->elem.object.pos.x, 6);
    EXPECT_DOUBLE_EQ(e->elem.object.pos.y, 3);
    EXPECT_NEAR(e->elem.object.a, std::sqrt(45.0), 1e-12);
    EXPECT_NEAR(e->elem.object.b, 12 / std::sqrt(45.0), 1e-12);

    // Two equal points fit no order: nothing is placed, nothing is said.
    const std::size_t before = h.project().elements().size();
    int result = 0;
    // With two equal points no turn puts the apex over the base: the result is APIERR_CANCEL and
    // no element is added.
    Place({{0, 0}, {0, 0}, {1, 1}}, &result);
    EXPECT_EQ(result, APIERR_CANCEL);
    EXPECT_EQ(h.project().elements().size(), before);
}

TEST_F(TriangleTest, WithoutRotateTheApexMayLieBeyondTheBase)
{
    CAreaTriangle* t = Place({{0, 0}, {4, 0}, {6, 3}});
    // Without the option, dx 6 exceeds the base 4 and the origin stays at (0,0).
    EXPECT_DOUBLE_EQ(Real(*t, "dx"), 6);
    EXPECT_DOUBLE_EQ(Element(*t)->elem.object.pos.x, 0);
}

TEST_F(TriangleTest, FrameOfThreePoints)
{
    double base = 0, height = 0, dx = 0, angle = 0;
    // It is true for dx 1 inside base 4, and false when the apex is right over either end, with dx
    // 4 or dx 0.
    EXPECT_TRUE(CAreaTriangle::GetTriangleParameter(Outline(std::vector<CQelCoord2D>{{0, 0}, {4, 0}, {1, 3}}), &base, &height, &dx, &angle));
    EXPECT_FALSE(CAreaTriangle::GetTriangleParameter(Outline(std::vector<CQelCoord2D>{{0, 0}, {4, 0}, {4, 3}}), &base, &height, &dx, &angle));
    EXPECT_FALSE(CAreaTriangle::GetTriangleParameter(Outline(std::vector<CQelCoord2D>{{0, 0}, {4, 0}, {0, 3}}), &base, &height, &dx, &angle));
    // Clockwise: a negative height.
    CAreaTriangle::GetTriangleParameter(Outline(std::vector<CQelCoord2D>{{0, 0}, {0, 4}, {3, 1}}), &base, &height, &dx, &angle);
    EXPECT_NEAR(angle, M_PI / 2, 1e-12);
    EXPECT_NEAR(base, 4, 1e-12);
    EXPECT_NEAR(height, -3, 1e-12);
    EXPECT_NEAR(dx, 1, 1e-12);
    // Equal first points give no NaN: the direction falls back to +X.
    CAreaTriangle::GetTriangleParameter(Outline(std::vector<CQelCoord2D>{{1, 1}, {1, 1}, {3, 4}}), &base, &height, &dx, &angle);
    // A zero-length base gives base 0 and angle 0.
    EXPECT_EQ(base, 0);
    EXPECT_EQ(angle, 0);
}

TEST_F(TriangleTest, CoordinatesComeBackFromTheElementAndThreeRotationsRestore)
{
    // GetCoord reads the corners back from the element in the order they were given.
    CAreaTriangle* t = Place({{1, 1}, {5, 2}, {2, 4}});
    CQelAreaCoord2D p = t->GetCoord();
    ASSERT_EQ(p.size(), 3u);
    ExpectPoint(p[0], 1, 1);
    ExpectPoint(p[1], 5, 2);
    ExpectPoint(p[2], 2, 4);
    // Each rotation moves the start by one vertex, so three bring back the first order.
    ASSERT_EQ(t->Rotation(&Doc()), NoError);
    p = t->GetCoord();
    ExpectPoint(p[0], 5, 2);
    ASSERT_EQ(t->Rotation(&Doc()), NoError);
    ASSERT_EQ(t->Rotation(&Doc()), NoError);
    p = t->GetCoord();
    ExpectPoint(p[0], 1, 1);
    ExpectPoint(p[1], 5, 2);
    ExpectPoint(p[2], 2, 4);
}

TEST_F(TriangleTest, KeepStylesKeepsTheUsersLineTypeAndFalseResetsIt)
{
    CAreaTriangle* t = Place({{0, 0}, {4, 0}, {1, 3}});
    EXPECT_EQ(Text(*t, "area_in_type"), "なし");
    // SetText plays a user edit of the line type in the drawing.
    SetText(*t, "area_in_type", u"破線");
    // Re-placing with true keeps "破線", while false restores the style's "なし".
    ASSERT_EQ(t->ChangeParam(&Doc(), true), NoError);
    EXPECT_EQ(Text(*t, "area_in_type"), "破線");
    ASSERT_EQ(t->ChangeParam(&Doc(), false), NoError);
    EXPECT_EQ(Text(*t, "area_in_type"), "なし");
    // Re-placing never moves it.
    EXPECT_DOUBLE_EQ(Element(*t)->elem.object.a, 4);
    EXPECT_DOUBLE_EQ(Real(*t, "dx"), 1);
}

TEST_F(TriangleTest, StylesWriteHalfTheDimensionSizeIntoTheSettings)
{
    // Sets the dimension size to 0.6 in attribute entry (1,1).
    Doc().m_EnvParam.m_AttributeCommonParamArray.Search(1, 1)->m_DimSize = 0.6;
    CAreaTriangle* t = Place({{0, 0}, {4, 0}, {1, 3}});
    // The offsets written are half the dimension size, 0.3, while area_dim_size carries the full
    // 0.6.
    EXPECT_DOUBLE_EQ(Doc().m_EnvParam.m_TriangleAttr.m_SizeBY, 0.3);
    EXPECT_DOUBLE_EQ(Doc().m_EnvParam.m_TriangleAttr.m_SizePX, 0.3);
    EXPECT_DOUBLE_EQ(Real(*t, "size_b_y"), 0.3);
    EXPECT_DOUBLE_EQ(Real(*t, "area_dim_size"), 0.6);
}

TEST_F(TriangleTest, FillPenSwitchWritesZeroFillPens)
{
    CAttributeCommonParam* attr = Doc().m_EnvParam.m_AttributeCommonParamArray.Search(1, 1);
    attr->m_FillPen = 7;
    attr->m_FillBackPen = 8;
    attr->m_ContPen = 9;
    CAreaTriangle* t = Place({{0, 0}, {4, 0}, {1, 3}});
    // Fill, fill background and contour pens are copied from the attribute entry.
    EXPECT_DOUBLE_EQ(Real(*t, "area_fill_pen"), 7);
    EXPECT_DOUBLE_EQ(Real(*t, "area_fill_back_pen"), 8);
    EXPECT_DOUBLE_EQ(Real(*t, "area_cont_pen"), 9);
    EXPECT_DOUBLE_EQ(Real(*t, "area_perline_pen"), 20);
    // With m_bNoFillPen set, reapplying the styles writes 0 for both fill pens.
    Doc().m_EnvParam.m_bNoFillPen = true;
    ASSERT_EQ(t->ChangeParam(&Doc(), false), NoError);
    EXPECT_DOUBLE_EQ(Real(*t, "area_fill_pen"), 0);
    EXPECT_DOUBLE_EQ(Real(*t, "area_fill_back_pen"), 0);
}

TEST_F(TriangleTest, TextCheckFollowsTheLengthRule)
{
    CAreaTriangle* t = Place({{0, 0}, {4, 0}, {1, 3}});
    EXPECT_FALSE(t->CheckStringParameter(&Doc()));
    // Rule(1,4) asks for a 0.1 mm digit, so the check reports the texts stale until ChangeParam
    // rewrites them as "4000.0".
    pattern.Set().m_LengthRoundType = areatest::PatternDoc::Rule(1, 4);
    EXPECT_TRUE(t->CheckStringParameter(&Doc()));
    ASSERT_EQ(t->ChangeParam(&Doc(), true), NoError);
    EXPECT_FALSE(t->CheckStringParameter(&Doc()));
    EXPECT_EQ(Text(*t, "Base_S"), "4000.0");
}

TEST_F(TriangleTest, AreaFromRoundedLengths)
{
    // 1.0006 m half up to the millimetre: 10,010 units, "1.001".
    CAreaTriangle* t = Place({{0, 0}, {1.0006, 0}, {0.5, 2}});
    // 1.0006 m rounds half up to 1.001 m, which is 10010 units.
    EXPECT_EQ(t->GetLength(&Doc()), 10010);
    // The area is 10010 × 20000 / 2 = 100100000.
    EXPECT_EQ(t->GetOrgArea(&Doc()), 10010LL * 20000 / 2);
    EXPECT_EQ(areatest::Utf8(t->GetEquation(&Doc(), true, 80)), "1.001#×2.000#÷2");
    // An odd product loses its half unit under the 0.1 mm rule.
    pattern.Set().m_LengthRoundType = areatest::PatternDoc::Rule(1, 4);
    // Base and height are each 1 unit under Rule(1,4), and 1 × 1 / 2 falls to 0 in whole units.
    CAreaTriangle* tiny = Place({{0, 0}, {0.0001, 0}, {0.00005, 0.0001}});
    EXPECT_EQ(tiny->GetOrgArea(&Doc()), 0);
    // Collinear points: height and area 0.
    CAreaTriangle* flat = Place({{0, 0}, {4, 0}, {2, 0}});
    EXPECT_EQ(flat->GetOrgArea(&Doc()), 0);
}

TEST_F(TriangleTest, CopyTakesANewCodeOnTheOtherStory)
{
    // Story 1 is emptied so that the copy is the only figure listed there.
    Doc().m_FloorParamArray.Search(1)->m_Area1ObjectArray.clear();
    CAreaTriangle* t = Place({{0, 0}, {4, 0}, {1, 3}});
    const int counter = Doc().m_Area1Code;
    // The copy takes the next code from m_Area1Code and gets its own element on story 1, with the
    // same dx and area.
    ASSERT_EQ(t->CopyObject(&Doc(), 1), NoError);
    EXPECT_EQ(Doc().m_Area1Code, counter + 1);
    CArea1ObjectArray& second = Doc().m_FloorParamArray.Search(1)->m_Area1ObjectArray;
    ASSERT_EQ(second.size(), 1u);
    CArea1Object* copy = second.front();
    EXPECT_EQ(copy->m_Code, counter + 1);
    EXPECT_EQ(copy->m_Type, CArea1Object::TYPE_TRIANGLE);
    EXPECT_NE(copy->m_ElementGuid, t->m_ElementGuid);
    const host::StoredElement* e = Element(*copy);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->elem.header.floorInd, 1);
    EXPECT_DOUBLE_EQ(Real(*copy, "dx"), 1);
    EXPECT_EQ(copy->GetOrgArea(&Doc()), 600000000);

    // A story the host does not have: no element, nothing listed, the
    // counter moved all the same.
    Doc().m_FloorParamArray.emplace_back(7, u"7F");
    // Copying there fails with nothing listed, yet the code counter still moves on by one.
    EXPECT_NE(t->CopyObject(&Doc(), 7), NoError);
    EXPECT_EQ(Doc().m_Area1Code, counter + 2);
    EXPECT_TRUE(Doc().m_FloorParamArray.Search(7)->m_Area1ObjectArray.empty());
}

TEST_F(TriangleTest, APlacingOrCopyThatFailsLeavesNoPartBehind)
{
    // Every allocation of the placing and of the copy is made to fail in
    // turn; whatever step fails, no part stays without its figure.
    const std::size_t before = h.project().elements().size();
    bool placed = false;
    // Makes allocation number skip fail, from 0 upward, until the placing succeeds, with at most
    // 200 tries.
    for (int skip = 0; !placed && skip < 200; ++skip) {
        SCOPED_TRACE(skip);
        CAreaTriangle* t = NewFigure<CAreaTriangle>();
        h.failAllocation(skip);
        const int err = t->Create(&Doc(), Outline({{0, 0}, {4, 0}, {1, 3}}), 0);
        // Passing -1 turns the failure off again before the results are checked.
        h.failAllocation(-1);
        placed = err == NoError;
        if (!placed) {
            // After any failed step, the element count and the null guid show that nothing was
            // left behind.
            EXPECT_EQ(h.project().elements().size(), before);
            EXPECT_TRUE(t->m_ElementGuid.IsNull());
        }
    }
    ASSERT_TRUE(placed);
    CAreaTriangle* t = Place({{0, 0}, {4, 0}, {1, 3}});
    CArea1ObjectArray& second = Doc().m_FloorParamArray.Search(1)->m_Area1ObjectArray;
    second.clear();
    // The element count with the original in place is the baseline for every failed copy.
    const std::size_t withOriginal = h.project().elements().size();
    bool copied = false;
    for (int skip = 0; !copied && skip < 200; ++skip) {
        SCOPED_TRACE(skip);
        h.failAllocation(skip);
        const int err = t->CopyObject(&Doc(), 1);
        h.failAllocation(-1);
        copied = err == NoError;
        if (!copied) {
            EXPECT_EQ(h.project().elements().size(), withOriginal);
            // A failed copy leaves story 1's list empty.
            EXPECT_TRUE(second.empty());
        }
    }
    EXPECT_TRUE(copied);
}

TEST_F(TriangleTest, UnreadableElementChangesNothing)
{
    CAreaTriangle* t = Place({{0, 0}, {4, 0}, {1, 3}});
    // Unlike the trapezoid, once the element is deleted ChangeParam and Rotation still return
    // NoError. GetCoord is empty and the area is 0.
    h.user().deleteElements({GSGuid2APIGuid(t->m_ElementGuid)});
    EXPECT_EQ(t->ChangeParam(&Doc(), true), NoError);
    EXPECT_EQ(t->Rotation(&Doc()), NoError);
    EXPECT_TRUE(t->GetCoord().empty());
    EXPECT_EQ(t->GetOrgArea(&Doc()), 0);
}

} // namespace
