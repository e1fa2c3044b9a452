// Frames, rounded values, raw areas and formula terms of the curved figure
// kinds, computed from their inputs without a placed element.

#include <gtest/gtest.h>

#include <cmath>

#include "CurvedFigureFixture.hpp"
#include "addon/figures/AngleValue.hpp"
#include "addon/figures/AreaArc.hpp"
#include "addon/figures/AreaArc3Point.hpp"
#include "addon/figures/AreaArcCenter.hpp"
#include "addon/figures/AreaCircle.hpp"
#include "addon/figures/AreaEllipse.hpp"

namespace {

using figtest::Rule;
using figtest::Utf8;

// Builds an outline from the listed points in order, so each test can write its points inline. The
// outline keeps every point it is given, including duplicates and points on one line.
CQelAreaCoord2D Outline(std::initializer_list<CQelCoord2D> points)
{
    CQelAreaCoord2D outline;
    outline.assign(points.begin(), points.end());
    return outline;
}

// Joins terms as a figure does with no break marks set.
std::string Joined(CQuadratureParam* doc, CArea1Object& figure, const std::vector<GS::UniString>& terms)
{
    // The qualified call skips any override in the figure's kind. The given terms are joined, not
    // terms the figure would build from its own state, so one figure object can format any term
    // list.
    return Utf8(figure.CArea1Object::GetEquation(doc, false, terms, 1000));
}

// --- CAngleValue -------------------------------------------------------------

struct AngleCase {
    // One rounding case has these parts: the angle in degrees, the rule as type and digit, the
    // expected scaled value (the rounded angle times 10^digit) and the expected text with exactly
    // digit decimals.
    double degrees;
    int type;
    int digit;
    long long value;
    const char* text;
};

class AngleValueTest : public ::testing::TestWithParam<AngleCase> {};

TEST_P(AngleValueTest, RoundsAtTheRuleDigit)
{
    const AngleCase& c = GetParam();
    const CRoundTypeItem rule = Rule(c.type, c.digit);
    const CAngleValue angle(&rule, c.degrees);
    EXPECT_EQ(angle.m_Value, c.value);
    // The divisor is 10^digit, so for digit 1 the value 333 with divisor 10 reads as 33.3.
    EXPECT_EQ(angle.m_Divisor, static_cast<long long>(std::pow(10, c.digit)));
    EXPECT_EQ(angle.m_Digits, c.digit);
    EXPECT_EQ(Utf8(angle.GetStr()), c.text);
}

// At 33.34 and one digit, type 3 gives 334 while types 1 and 2 give 333, so only type 3 raised the
// dropped 0.04. Type 1 at digit 0 turns 89.6 into 90. Digit 9 still fits: 1.5 × 10^9 = 1500000000.
INSTANTIATE_TEST_SUITE_P(Rules, AngleValueTest,
                         ::testing::Values(AngleCase{33.34, 1, 1, 333, "33.3"}, AngleCase{33.34, 3, 1, 334, "33.4"},
                                           AngleCase{33.34, 2, 1, 333, "33.3"}, AngleCase{45.5, 1, 2, 4550, "45.50"},
                                           AngleCase{45.5, 2, 2, 4550, "45.50"}, AngleCase{45.5, 3, 2, 4550, "45.50"},
                                           AngleCase{89.6, 1, 0, 90, "90"}, AngleCase{106.26, 1, 2, 10626, "106.26"},
                                           AngleCase{0.05, 2, 2, 5, "0.05"},
                                           AngleCase{12.5, 0, 3, 12500, "12.500"},
                                           AngleCase{1.5, 1, 9, 1500000000, "1.500000000"}));

// A digit of 12 is taken as 9 and a digit of −1 as 0, so the divisor is 10^0 = 1. With type 2,
// 12.7 then prints as "12": the fraction is dropped.
TEST(AngleValue, DigitOutsideTheRangeIsTakenAtTheNearestValidOne)
{
    const CRoundTypeItem tooMany = Rule(2, 12);
    EXPECT_EQ(CAngleValue(&tooMany, 1.25).m_Digits, 9);
    const CRoundTypeItem negative = Rule(2, -1);
    const CAngleValue angle(&negative, 12.7);
    EXPECT_EQ(angle.m_Divisor, 1);
    EXPECT_EQ(Utf8(angle.GetStr()), "12");
}

// NaN and 1e300 both give a value of 0, so the scaled integer never holds an overflowed or
// undefined result.
TEST(AngleValue, NonFiniteAngleGivesZero)
{
    const CRoundTypeItem rule = Rule(1, 2);
    EXPECT_EQ(CAngleValue(&rule, std::nan("")).m_Value, 0);
    EXPECT_EQ(CAngleValue(&rule, 1e300).m_Value, 0);
}

// --- circle and ellipse --------------------------------------------------------

TEST(CircleArea, UsesThePiOfTheRoundingSet)
{
    // A length of 10000 is 1.0, so the area is in units of 1e-8. Set 1 gives 10000² × 3.14 =
    // 314000000 and set 8 gives 314159265. A null pi entry gives 0. For the ellipse with set 4,
    // 20000 × 10000 × 3.14159 = 628318000.
    CPaiTableArray pai;
    EXPECT_EQ(CAreaCircle::CalcOrgArea(pai.Search(1), 10000), 314000000);
    EXPECT_EQ(CAreaCircle::CalcOrgArea(pai.Search(8), 10000), 314159265);
    EXPECT_EQ(CAreaCircle::CalcOrgArea(nullptr, 10000), 0);
    EXPECT_EQ(CAreaEllipse::CalcOrgArea(pai.Search(4), 20000, 10000), 628318000);
}

TEST(CircleFrame, RadiusIsTheDistanceFromTheCentre)
{
    // The first point is the centre. From (1, 1) to (4, 5) the offsets are 3 and 4, so r = √(9 +
    // 16) = 5.
    double r = -1;
    EXPECT_TRUE(CAreaCircle::GetCircleParameter(Outline({{1, 1}, {4, 5}}), r));
    EXPECT_DOUBLE_EQ(r, 5.0);
}

TEST(EllipseFrame, OnlyTheDistanceOfTheThirdPointFromTheAxisCounts)
{
    double rx = 0, ry = 0, angle = 0;
    // X axis along (1, 1) from (1, 1); the third point 2 off it on either side.
    const double s = std::sqrt(2.0);
    // The first two points fix the centre and the X axis, so rx = |(2, 2)| = 2√2. The angle of (1,
    // 1) is π/4. The third point lies 2 off the axis on either side, and both sides give ry = 2.
    for (double side : {1.0, -1.0}) {
        const CQelCoord2D p3(1 + 5 / s - side * 2 / s, 1 + 5 / s + side * 2 / s);
        EXPECT_TRUE(CAreaEllipse::GetEllipseParameter(Outline({{1, 1}, {3, 3}, p3}), rx, ry, angle));
        EXPECT_NEAR(rx, 2 * s, 1e-12);
        EXPECT_NEAR(ry, 2.0, 1e-12);
        EXPECT_NEAR(angle, M_PI / 4, 1e-12);
    }
    // A third point on the axis line gives ry = 0. That still counts as success, and the area is
    // then 0.
    EXPECT_TRUE(CAreaEllipse::GetEllipseParameter(Outline({{0, 0}, {2, 0}, {7, 0}}), rx, ry, angle));
    EXPECT_EQ(ry, 0.0);
    CPaiTableArray pai;
    EXPECT_EQ(CAreaEllipse::CalcOrgArea(pai.Search(1), 20000, 0), 0);
}

TEST(CircleTerms, RadiusRadiusAndPi)
{
    figtest::CurvedDoc d;
    // The length rule has type 2 and three digits, so 20000 prints as "2.000". Pi set 1 prints
    // "3.14" and set 2 prints "3.141". The same ellipse terms serve the circle, with both radii
    // equal.
    d.Rules(Rule(2, 3), Rule(1, 0), 1);
    CAreaCircle circle(&d.doc, 1, CItemType1Table::ITEMTYPE_CIRCLE, CItemType2Table::ITEMTYPE_DECIMAL, 0);
    EXPECT_EQ(Joined(&d.doc, circle, CAreaEllipse::GetTerms(&d.doc, 20000, 20000)), "2.000×2.000×3.14");
    d.Rules(Rule(2, 3), Rule(1, 0), 2);
    EXPECT_EQ(Joined(&d.doc, circle, CAreaEllipse::GetTerms(&d.doc, 20000, 10000)), "2.000×1.000×3.141");
    EXPECT_EQ(circle.m_Cr.size(), 7u);
    EXPECT_EQ(circle.m_Type, CArea1Object::TYPE_CIRCLE);
}

// --- sector ------------------------------------------------------------------

TEST(SectorFrame, SweepRunsCounterClockwiseFromTheStart)
{
    // The second point sets the start angle and the radius. The third point gives only a
    // direction, so (0, 5) and (0, 0.1) both end at 90°, and (0, −5) turns counterclockwise on to
    // 270°.
    double start = 1, r = 0, sweep = 0;
    CAreaArc::GetArcCenterParameter(Outline({{0, 0}, {2, 0}, {0, 5}}), start, r, sweep);
    EXPECT_EQ(start, 0.0);
    EXPECT_EQ(r, 2.0);
    EXPECT_DOUBLE_EQ(sweep, 90.0);
    CAreaArc::GetArcCenterParameter(Outline({{0, 0}, {2, 0}, {0, -5}}), start, r, sweep);
    EXPECT_DOUBLE_EQ(sweep, 270.0);
    double sweepNear = 0;
    CAreaArc::GetArcCenterParameter(Outline({{0, 0}, {2, 0}, {0, 0.1}}), start, r, sweepNear);
    EXPECT_DOUBLE_EQ(sweepNear, 90.0);
    // Start behind the negative X axis, end just past it.
    CAreaArc::GetArcCenterParameter(Outline({{1, 1}, {0, 1.001}, {0, 0.999}}), start, r, sweep);
    EXPECT_NEAR(sweep, 0.1146, 1e-3);
}

TEST(SectorFrame, DegenerateInputsGiveZeroNotNaN)
{
    double start = 1, r = 1, sweep = 1;
    // With all three points coincident, atan2 has no direction. The result is r = 0 and sweep = 0
    // rather than NaN.
    CAreaArc::GetArcCenterParameter(Outline({{3, 3}, {3, 3}, {3, 3}}), start, r, sweep);
    EXPECT_EQ(r, 0.0);
    EXPECT_EQ(sweep, 0.0);
    // An end point in the start direction, farther out, gives a sweep of 0, not 360.
    CAreaArc::GetArcCenterParameter(Outline({{0, 0}, {2, 0}, {4, 0}}), start, r, sweep);
    EXPECT_EQ(sweep, 0.0);
}

TEST(SectorArea, QuarterOfAUnitCircle)
{
    figtest::CurvedDoc d;
    d.Rules(Rule(2, 3), Rule(1, 0), 1);
    const CAngleValue angle(d.doc.GetAngleDefaultRoundType(), 90.0);
    // GetRoundLength scales 1.0 to 10000, that is, four decimals.
    const long long r = d.doc.GetRoundLength(1.0);
    EXPECT_EQ(r, 10000);
    // 10000² × 3.14 × 90 / 360 = 78500000.
    EXPECT_EQ(static_cast<long long>(CAreaArc::GetSectorArea(r, d.doc.GetPai(), angle)), 78500000);
    CAreaArc arc(&d.doc, 1, CItemType1Table::ITEMTYPE_CIRCLE, CItemType2Table::ITEMTYPE_DECIMAL, 0);
    EXPECT_EQ(arc.m_Cr.size(), 4u);
    EXPECT_EQ(Joined(&d.doc, arc, CAreaArc::GetSectorTerms(&d.doc, r, angle)), "1.000×1.000×3.14×90÷360");
}

// --- segment by centre -----------------------------------------------------------

TEST(SegmentByCentreFrame, AtMostAHalfCircleIsPlaced)
{
    double start = 0, r = 0, sweep = 0;
    // Sweeps up to and including 180° succeed. A sweep of 270° returns false, but the sweep is
    // still written out, so callers can see it.
    EXPECT_TRUE(CAreaArcCenter::GetArcCenterParameter(Outline({{0, 0}, {1, 0}, {0, 1}}), start, r, sweep));
    EXPECT_FALSE(CAreaArcCenter::GetArcCenterParameter(Outline({{0, 0}, {1, 0}, {0, -1}}), start, r, sweep));
    EXPECT_DOUBLE_EQ(sweep, 270.0);
    EXPECT_TRUE(CAreaArcCenter::GetArcCenterParameter(Outline({{0, 0}, {1, 0}, {-1, 0}}), start, r, sweep));
    EXPECT_EQ(sweep, 180.0);
}

struct SegmentCase {
    // One sweep case has these parts: the sweep, the omit-zero flag, the expected chord and height
    // in 1e-4 units, the expected raw area and the formula text.
    double sweep;
    bool omitZero;
    long long chord;
    long long height;
    long long area;
    const char* formula;
};

class SegmentByCentreTest : public ::testing::TestWithParam<SegmentCase> {};

TEST_P(SegmentByCentreTest, ChordHeightAreaAndFormula)
{
    const SegmentCase& c = GetParam();
    figtest::CurvedDoc d;   // 0.1 mm and whole degrees, half up; pi 3.14
    d.doc.m_EnvParam.m_bOmitZeroLengthDigit = c.omitZero;
    long long chord = 0, height = 0;
    // At r = 1, the chord is 2·sin(sweep/2) and the height is the distance from the centre to the
    // chord, cos(sweep/2). For 90° that gives 14142 and 7071, and for 0° it gives 0 and 10000.
    CAreaArcCenter::GetChordHeight(&d.doc, 1.0, c.sweep, chord, height);
    EXPECT_EQ(chord, c.chord);
    EXPECT_EQ(height, c.height);
    const CAreaArc::SegmentValues values{d.doc.GetRoundLength(1.0),
                                         CAngleValue(d.doc.GetAngleDefaultRoundType(), c.sweep), chord, height};
    // The area is the sector minus half of chord × height. For 90°: 78500000 − 14142 × 7071 / 2 =
    // 78500000 − 49999041 = 28500959. For 180° the triangle is 0, leaving 157000000.
    EXPECT_EQ(CAreaArc::GetSegmentArea(values, d.doc.GetPai(), false), c.area);
    CAreaArcCenter segment(&d.doc, 1, CItemType1Table::ITEMTYPE_CIRCLE, CItemType2Table::ITEMTYPE_DECIMAL, 0);
    EXPECT_EQ(Joined(&d.doc, segment, CAreaArc::GetSegmentTerms(&d.doc, values, false)), c.formula);
}

INSTANTIATE_TEST_SUITE_P(
    Sweeps, SegmentByCentreTest,
    ::testing::Values(SegmentCase{90.0, false, 14142, 7071, 28500959, "1.0000×1.0000×3.14×90÷360－1.4142×0.7071÷2"},
                      SegmentCase{90.0, true, 14142, 7071, 28500959, "1.000×1.000×3.14×90÷360－1.4142×0.7071÷2"},
                      SegmentCase{180.0, false, 20000, 0, 157000000,
                                  "1.0000×1.0000×3.14×180÷360－2.0000×0.0000÷2"},
                      SegmentCase{0.0, false, 0, 10000, 0, "1.0000×1.0000×3.14×0÷360－0.0000×1.0000÷2"}));

// --- segment through three points --------------------------------------------------

TEST(ThreePointFrame, ChordAlongYIsTurnedOntoTheXAxis)
{
    CQelAreaCoord2D outline = Outline({{0, 0}, {0, 2}, {-1, 1}});
    CQelCoord2D origin(9, 9);
    double angle = 0;
    // The chord from (0, 0) to (0, 2) is moved to start at the origin and turned by −π/2 onto +X.
    // The points are rewritten in place: (0, 2) becomes (2, 0) and (−1, 1) becomes (1, 1).
    EXPECT_TRUE(CAreaArc3Point::GetArc3PointParameter(outline, origin, angle));
    EXPECT_EQ(origin, CQelCoord2D(0, 0));
    EXPECT_NEAR(angle, M_PI / 2, 1e-15);
    EXPECT_NEAR(outline[1].m_x, 2, 1e-12);
    EXPECT_NEAR(outline[1].m_y, 0, 1e-12);
    EXPECT_NEAR(outline[2].m_x, 1, 1e-12);
    EXPECT_NEAR(outline[2].m_y, 1, 1e-12);
    EXPECT_EQ(outline[0], CQelCoord2D(0, 0));
    double r = 0, a = 0, c = 0, h = 0;
    CAreaArc3Point::GetArcParameter(outline, r, a, c, h);
    EXPECT_NEAR(r, 1, 1e-12);
    EXPECT_NEAR(a, 180, 1e-9);
}

TEST(ThreePointFrame, CentreRadiusAngleChordHeight)
{
    struct Case {
        CQelCoord2D third;
        CQelCoord2D centre;
        double radius, angle, height;
    };
    // All chords run from (0, 0) to (2, 0). For the third point (1, 0.5), the centre is (1, −0.75)
    // and r = √(1 + 0.5625) = 1.25. The half angle is atan(1 / 0.75) = 53.13°, which gives
    // 106.26°. At (1, 2) the arc wraps around the far side: 360 − 106.26 = 253.74. The height is
    // the distance from the centre to the chord in every case.
    for (const Case& c : {Case{{1, 1}, {1, 0}, 1, 180, 0}, Case{{1, 0.5}, {1, -0.75}, 1.25, 106.2602, 0.75},
                          Case{{1, 2}, {1, 0.75}, 1.25, 253.7398, 0.75},
                          Case{{1, -0.5}, {1, 0.75}, 1.25, 106.2602, 0.75}}) {
        const CQelAreaCoord2D outline = Outline({{0, 0}, {2, 0}, c.third});
        const CQelCoord2D centre = CAreaArc3Point::GetCenterPoint(outline);
        EXPECT_NEAR(centre.m_x, c.centre.m_x, 1e-12);
        EXPECT_NEAR(centre.m_y, c.centre.m_y, 1e-12);
        double r = 0, a = 0, chord = 0, h = 0;
        CAreaArc3Point::GetArcParameter(outline, r, a, chord, h);
        EXPECT_NEAR(r, c.radius, 1e-12);
        EXPECT_NEAR(a, c.angle, 1e-4);
        EXPECT_EQ(chord, 2.0);
        EXPECT_NEAR(h, c.height, 1e-12);
    }
}

TEST(ThreePointFrame, PointsOnOneLineHaveNoSegment)
{
    // A third point on the chord, beyond it, or on the first point gives no arc. All four outputs
    // are then set to 0, even though they start at 1.
    for (const CQelCoord2D third : {CQelCoord2D(1, 0), CQelCoord2D(5, 0), CQelCoord2D(0, 0)}) {
        const CQelAreaCoord2D outline = Outline({{0, 0}, {2, 0}, third});
        EXPECT_FALSE(CAreaArc3Point::IsArc(outline));
        double r = 1, a = 1, c = 1, h = 1;
        CAreaArc3Point::GetArcParameter(outline, r, a, c, h);
        EXPECT_EQ(r, 0.0);
        EXPECT_EQ(a, 0.0);
        EXPECT_EQ(c, 0.0);
        EXPECT_EQ(h, 0.0);
    }
    // A chord of zero length has no circle either.
    EXPECT_FALSE(CAreaArc3Point::IsArc(Outline({{0, 0}, {0, 0}, {1, 1}})));
}

struct ThreePointCase {
    CQelCoord2D third;
    long long area;
    const char* formula;
};

class ThreePointTest : public ::testing::TestWithParam<ThreePointCase> {};

TEST_P(ThreePointTest, AreaAndFormula)
{
    const ThreePointCase& c = GetParam();
    figtest::CurvedDoc d;
    // The angle rule keeps two decimals, so 106.2602 becomes 106.26, and lengths are in 1e-4
    // units.
    d.Rules(Rule(1, 4), Rule(1, 2), 1);
    double radius = 0, angle = 0, chord = 0, height = 0;
    CAreaArc3Point::GetArcParameter(Outline({{0, 0}, {2, 0}, c.third}), radius, angle, chord, height);
    const CAreaArc::SegmentValues values{d.doc.GetRoundLength(radius),
                                         CAngleValue(d.doc.GetAngleDefaultRoundType(), angle),
                                         d.doc.GetRoundLength(chord), d.doc.GetRoundLength(height)};
    // With the last argument true, a sweep above 180° adds the triangle. For 253.74: 12500² × 3.14
    // × 253.74 / 360 = 345808854, plus 20000 × 7500 / 2 = 420808854. For 106.26 the same terms
    // give 144816145 − 75000000 = 69816145.
    EXPECT_EQ(CAreaArc::GetSegmentArea(values, d.doc.GetPai(), true), c.area);
    CAreaArc3Point figure(&d.doc, 1, CItemType1Table::ITEMTYPE_CIRCLE, CItemType2Table::ITEMTYPE_DECIMAL, 0);
    EXPECT_EQ(figure.m_Cr.size(), 7u);
    EXPECT_EQ(Joined(&d.doc, figure, CAreaArc::GetSegmentTerms(&d.doc, values, true)), c.formula);
}

INSTANTIATE_TEST_SUITE_P(
    Points, ThreePointTest,
    ::testing::Values(ThreePointCase{{1, 0.5}, 69816145, "1.2500×1.2500×3.14×106.26÷360－2.0000×0.7500÷2"},
                      ThreePointCase{{1, 2}, 420808854, "1.2500×1.2500×3.14×253.74÷360＋2.0000×0.7500÷2"},
                      ThreePointCase{{1, 1}, 157000000, "1.0000×1.0000×3.14×180.00÷360－2.0000×0.0000÷2"}));

} // namespace
