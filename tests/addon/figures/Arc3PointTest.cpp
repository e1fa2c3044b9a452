// Segments through three points placed in the host: the trace with its
// rubber chord and arc, the points kept in the figure's own frame, areas and
// formulas over and under a half circle, re-deriving after an edit of the
// third point, the refusal of points on one line and the old record's tail.

#include <gtest/gtest.h>

#include <cmath>

#include "CurvedFigureFixture.hpp"
#include "addon/document/QuadratureUserData.hpp"
#include "addon/figures/AreaArc3Point.hpp"
#include "host/emulator/DialogManager.hpp"

namespace {

using figtest::ExpectPoint;
using figtest::Rule;

class Arc3PointTest : public figtest::CurvedFigureTest {
protected:
    // Every test in this suite starts from these rules.
    Arc3PointTest() { Rules(Rule(1, 4), Rule(1, 2), 1); }
};

TEST_F(Arc3PointTest, TraceTakesTheLastCursorAndDrawsChordAndArc)
{
    h.input().click(0, 0);
    h.input().click(2, 0);
    // The cursor moves to (1,2) and then (1,-1), and the click is reported at (9,9). The trace
    // still takes (1,-1), the last cursor position, as its third point.
    h.input().moveAndClick({{1, 2}, {1, -1}}, 9, 9);
    CAreaArc3PointTrace trace;
    ASSERT_EQ(trace.Trace(), NoError);
    ExpectPoint(trace[0], 0, 0);
    ExpectPoint(trace[1], 2, 0);
    ExpectPoint(trace[2], 1, -1);
    EXPECT_EQ(h.input().prompts(),
              (std::vector<std::string>{"第1点目の頂点を指定してください", "第2点目の頂点を指定してください",
                                        "第3点目の頂点を指定してください"}));
    const auto lines = h.input().lastFrameLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_DOUBLE_EQ(lines[0].c2.x, 2);
    ASSERT_EQ(h.input().rubberArcs().size(), 2u);
    // Over the chord: clockwise from point 1; under it: counter-clockwise.
    const API_RubberArcType& above = h.input().rubberArcs()[0].arc;
    EXPECT_TRUE(above.byEnds);
    EXPECT_FALSE(above.sideFlag);
    // The circle through (0,0), (2,0) and (1,2) has its centre at x=1, where 1+y²=(2−y)² gives
    // y=0.75.
    EXPECT_NEAR(above.origC.x, 1, 1e-12);
    EXPECT_NEAR(above.origC.y, 0.75, 1e-12);
    const API_RubberArcType& below = h.input().rubberArcs()[1].arc;
    EXPECT_TRUE(below.sideFlag);
    // For (1,-1), 1+y²=(y+1)² gives a centre at y=0, so this arc is a half circle.
    EXPECT_NEAR(below.origC.y, 0, 1e-12);
    EXPECT_DOUBLE_EQ(below.begC.x, 0);
    EXPECT_DOUBLE_EQ(below.endC.x, 2);
}

TEST_F(Arc3PointTest, CursorOnTheChordDrawsNoArc)
{
    h.input().click(0, 0);
    h.input().click(2, 0);
    // A third point on the chord gives no circle, so only the chord line is drawn.
    h.input().moveAndClick({{1, 0}}, 1, 0);
    CAreaArc3PointTrace trace;
    ASSERT_EQ(trace.Trace(), NoError);
    EXPECT_TRUE(h.input().rubberArcs().empty());
    EXPECT_EQ(h.input().lastFrameLines().size(), 1u);
}

// Cancels at each of the three point requests in turn.
TEST_F(Arc3PointTest, CancelAtAnyStepEndsTheTrace) { ExpectCancelAtEveryStep<CAreaArc3PointTrace>(3); }

TEST_F(Arc3PointTest, ChordAlongYKeepsThePointsInTheFiguresFrame)
{
    // The figure's frame puts the first point at the origin with the chord along its x axis. The
    // element angle is π/2, and rotating by −π/2 maps (0,2) to (2,0) and (-1,1) to (1,1).
    CAreaArc3Point* a = Place<CAreaArc3Point>({{0, 0}, {0, 2}, {-1, 1}});
    const host::StoredElement* e = Element(*a);
    ASSERT_NE(e, nullptr);
    EXPECT_NEAR(e->elem.object.angle, M_PI / 2, 1e-15);
    EXPECT_NEAR(Real(*a, "x1"), 2, 1e-12);
    EXPECT_NEAR(Real(*a, "y1"), 0, 1e-12);
    EXPECT_NEAR(Real(*a, "x2"), 1, 1e-12);
    EXPECT_NEAR(Real(*a, "y2"), 1, 1e-12);
    EXPECT_EQ(Real(*a, "x3"), 0);
    EXPECT_EQ(Real(*a, "y3"), 0);
    // Radius 1 is stored as 10000 and the chord 2 as 20000. The area is 1×1×3.14×180÷360 = 1.57,
    // stored as 157000000.
    EXPECT_EQ(a->GetRadius(&Doc()), 10000);
    EXPECT_EQ(a->GetBaseLength(&Doc()), 20000);
    EXPECT_EQ(a->GetHeight(&Doc()), 0);
    EXPECT_EQ(a->GetAngle(&Doc()).GetStr(), GS::UniString(u"180.00"));
    EXPECT_EQ(a->GetOrgArea(&Doc()), 157000000);
    EXPECT_EQ(Equation(*a), "1.0000×1.0000×3.14×180.00÷360－2.0000×0.0000÷2");
    EXPECT_EQ(Text(*a, "base_S"), "2000.0");
    EXPECT_EQ(Text(*a, "radius_S"), "1000.0");
    EXPECT_EQ(Text(*a, "arcAngle_S"), "180.00");
    EXPECT_EQ(Text(*a, "height_S"), "0.0");
    // False right after placement, because the texts already match the values.
    EXPECT_FALSE(a->CheckStringParameter(&Doc()));
}

// The third point of a segment on the chord (0,0)-(2,0), its expected stored area and its formula.
struct SegmentCase {
    CQelCoord2D third;
    long long area;
    const char* formula;
};

class Arc3PointAreaTest : public Arc3PointTest, public ::testing::WithParamInterface<SegmentCase> {};

TEST_P(Arc3PointAreaTest, AreaAndFormulaUnderAndOverAHalfCircle)
{
    CAreaArc3Point* a = Place<CAreaArc3Point>({{0, 0}, {2, 0}, GetParam().third});
    EXPECT_EQ(a->GetOrgArea(&Doc()), GetParam().area);
    EXPECT_EQ(Equation(*a), GetParam().formula);
}

// For (1,0.5), 1+y²=(0.5−y)² puts the centre at y=−0.75 with radius 1.25. The arc spans
// 2×asin(1/1.25)=106.26°, so the area is 1.5625×3.14×106.26÷360−0.75 ≈ 0.69816. Above the half
// circle, at (1,2), the angle is 253.74° and the triangle is added instead. The point (1,-0.5)
// mirrors (1,0.5).
INSTANTIATE_TEST_SUITE_P(
    ThirdPoints, Arc3PointAreaTest,
    ::testing::Values(SegmentCase{{1, 0.5}, 69816145, "1.2500×1.2500×3.14×106.26÷360－2.0000×0.7500÷2"},
                      SegmentCase{{1, 2}, 420808854, "1.2500×1.2500×3.14×253.74÷360＋2.0000×0.7500÷2"},
                      SegmentCase{{1, -0.5}, 69816145, "1.2500×1.2500×3.14×106.26÷360－2.0000×0.7500÷2"}));

TEST_F(Arc3PointTest, ThirdPointEditedInTheDrawingIsFollowedWithoutMoving)
{
    CAreaArc3Point* a = Place<CAreaArc3Point>({{5, 5}, {7, 5}, {6, 6}});
    // y2=0.5 in the figure frame is the same shape as the (1,0.5) case. The texts become stale
    // until ChangeParam re-derives them, and the height text 750.0 is the centre's distance from
    // the chord.
    SetReal(*a, "y2", 0.5);
    EXPECT_TRUE(a->CheckStringParameter(&Doc()));
    ASSERT_EQ(a->ChangeParam(&Doc(), true), NoError);
    EXPECT_EQ(a->GetOrgArea(&Doc()), 69816145);
    EXPECT_EQ(Text(*a, "height_S"), "750.0");
    EXPECT_DOUBLE_EQ(Real(*a, "y2"), 0.5);
    // Re-deriving keeps the element at its first point, (5,5).
    EXPECT_DOUBLE_EQ(Element(*a)->elem.object.pos.x, 5);
    EXPECT_FALSE(a->CheckStringParameter(&Doc()));
}

TEST_F(Arc3PointTest, PointsOnOneLineAreRefusedAndAnEditedOneHasNoArea)
{
    const std::size_t before = ElementCount();
    int err = -1;
    // Collinear points and two equal points are both cancelled, and neither adds an element.
    Place<CAreaArc3Point>({{0, 0}, {2, 0}, {5, 0}}, &err);
    EXPECT_EQ(err, APIERR_CANCEL);
    Place<CAreaArc3Point>({{1, 1}, {1, 1}, {3, 3}}, &err);
    EXPECT_EQ(err, APIERR_CANCEL);
    EXPECT_EQ(ElementCount(), before);
    // The user flattens a placed figure: no NaN reaches the area.
    CAreaArc3Point* a = Place<CAreaArc3Point>({{0, 0}, {2, 0}, {1, 1}});
    // Setting y2 to 0 after placement puts all three points on one line, and the area and
    // ChangeParam must cope without a circle.
    SetReal(*a, "y2", 0.0);
    EXPECT_EQ(a->GetOrgArea(&Doc()), 0);
    EXPECT_EQ(a->ChangeParam(&Doc(), true), NoError);
}

TEST_F(Arc3PointTest, AFlatSegmentWhoseFormulaMisstatesItsAreaIsRefusedWithAReason)
{
    // Sagittas of 1 mm and of 0.0005 mm on a 2 m chord: the cut pi and angle
    // would give -20 m² and worse.
    for (double sagitta : {0.001, 5e-7}) {
        SCOPED_TRACE(sagitta);
        const std::size_t before = ElementCount();
        const std::size_t alerts = h.dialogs().alerts().size();
        int err = -1;
        // Each depth is refused with APIERR_CANCEL, adds no element and raises exactly one alert
        // whose text contains the given phrase.
        Place<CAreaArc3Point>({{0, 0}, {2, 0}, {1, -sagitta}}, &err);
        EXPECT_EQ(err, APIERR_CANCEL);
        EXPECT_EQ(ElementCount(), before);
        ASSERT_EQ(h.dialogs().alerts().size(), alerts + 1);
        EXPECT_NE(h.dialogs().alerts().back().largeText.find("端数処理"), std::string::npos);
    }
    // A segment of ordinary depth is placed as before.
    int err = -1;
    CAreaArc3Point* a = Place<CAreaArc3Point>({{0, 0}, {2, 0}, {1, 0.5}}, &err);
    ASSERT_EQ(err, NoError);
    EXPECT_EQ(a->GetOrgArea(&Doc()), 69816145);
}

// With DimSize 1.0, re-applying the styles sets the three offsets to 0.5, 0.5 and -0.5, each half
// the size in magnitude.
TEST_F(Arc3PointTest, ReapplyingTheStylesSetsThreeTextOffsets)
{
    CAreaArc3Point* a = Place<CAreaArc3Point>({{0, 0}, {2, 0}, {1, 1}});
    Doc().m_EnvParam.m_AttributeCommonParamArray.Search(1, 1)->m_DimSize = 1.0;
    ASSERT_EQ(a->ChangeParam(&Doc(), false), NoError);
    EXPECT_DOUBLE_EQ(Real(*a, "size_b_y"), 0.5);
    EXPECT_DOUBLE_EQ(Real(*a, "size_r_y"), 0.5);
    EXPECT_DOUBLE_EQ(Real(*a, "size_p_x"), -0.5);
}

// --- the record's tail ---------------------------------------------------------

class Arc3PointRecordTest : public Arc3PointTest {
protected:
    // Stores a version-2 record of the figure with the given tail.
    void WriteOld(CAreaArc3Point& a, int count, int values)
    {
        API_Elem_Head head = a.GetHead();
        CQuadratureUserDataCore out;
        out.SetUserDataType(CMyUserDataCore::TYPE_QUADRATURE);
        // The record opens for writing on the figure's own element head and is given version 2
        // before any value goes in.
        out.Open(CQuadratureUserDataCore::MODE_WRITE, &head);
        out.SetVersion(2);
        int code = a.m_Code, mark = 1, numbering = 1, rounding = 3, sort = 4, item = 6, marks = 0;
        // Code, mark, numbering, rounding 3, sort 4, item 6 and zero marks, then `count` and
        // `values` doubles of 1.5.
        out << code << mark << numbering << rounding << sort << item << marks << count;
        for (int i = 0; i < values; ++i)
            out << 1.5;
        out.Close();
    }
};

TEST_F(Arc3PointRecordTest, OldTailIsReadAndDropped)
{
    CAreaArc3Point* a = Place<CAreaArc3Point>({{0, 0}, {2, 0}, {1, 1}});
    // A count of 2 with 2×2+4 values, which this suite writes as the tail matching that count.
    WriteOld(*a, 2, 2 * 2 + 4);
    API_Elem_Head head = a->GetHead();
    CAreaArc3Point loaded(&Doc(), 0, CItemType1Table::ITEMTYPE_NONE, CItemType2Table::ITEMTYPE_NONE, -1);
    EXPECT_EQ(loaded.Load(&Doc(), &head), 0);
    EXPECT_EQ(loaded.m_Code, a->m_Code);
    // The stored rounding 3 comes back as ROUNDTYPE_UP.
    EXPECT_EQ(loaded.m_RoundType, CRoundTypeTable::ROUNDTYPE_UP);
    EXPECT_EQ(loaded.m_ItemNo, 6);
}

TEST_F(Arc3PointRecordTest, CountTheRecordCannotHoldFailsTheRead)
{
    CAreaArc3Point* a = Place<CAreaArc3Point>({{0, 0}, {2, 0}, {1, 1}});
    API_Elem_Head head = a->GetHead();
    // Each count is written over the same 8 values: −1 is negative, 1000000 is far beyond the
    // record, and 3 would call for 2×3+4 values. Every one of these loads must fail.
    for (int count : {-1, 1000000, 3}) {
        SCOPED_TRACE(count);
        WriteOld(*a, count, 2 * 2 + 4);
        CAreaArc3Point loaded(&Doc(), 0, CItemType1Table::ITEMTYPE_NONE, CItemType2Table::ITEMTYPE_NONE, -1);
        EXPECT_NE(loaded.Load(&Doc(), &head), 0);
    }
}

TEST_F(Arc3PointRecordTest, NewRecordHasNoTail)
{
    CAreaArc3Point* a = Place<CAreaArc3Point>({{0, 0}, {2, 0}, {1, 1}});
    a->m_RoundType = CRoundTypeTable::ROUNDTYPE_HALFUP;
    // A record saved now loads with the rounding set just before saving.
    ASSERT_EQ(a->Save(), 0);
    API_Elem_Head head = a->GetHead();
    CAreaArc3Point loaded(&Doc(), 0, CItemType1Table::ITEMTYPE_NONE, CItemType2Table::ITEMTYPE_NONE, -1);
    EXPECT_EQ(loaded.Load(&Doc(), &head), 0);
    EXPECT_EQ(loaded.m_RoundType, CRoundTypeTable::ROUNDTYPE_HALFUP);
    EXPECT_EQ(loaded.m_Cr.size(), 7u);
}

} // namespace
