// The deemed site: its outline derived from the road edges, its distance
// queries, its measurement lines and records.
#include "MeasureLineFixtures.hpp"
#include "SiteArchive.hpp"
#include "SiteFixtures.hpp"

#include "library/core/QelAssert.hpp"
#include "library/site/QelMsite.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

using sitetest::BruteDistance;
using sitetest::MakeSite;
using sitetest::Rectangle;
using sitetest::SetCut;
using sitetest::SetRoad;

// Derivation needs only that the site has strips.
CQelHSite WithStrips(CQelHSite site)
{
    // Pushes onto the by-value copy, so the caller's site keeps no strips.
    // WithoutStripsNothingChanges relies on a bare Rectangle() having none.
    site.m_Road.push_back(sitetest::StripOnEdge(0));
    return site;
}

// Copies the outline into a vector, so a whole outline compares in one EXPECT_EQ and prints on
// failure.
std::vector<CQelCoord2D> Points(const CQelMSite& m)
{
    return std::vector<CQelCoord2D>(m.begin(), m.end());
}

TEST(MsiteAutoSet, RoadEdgeMovesHalfItsWidth)
{
    CQelHSite site = Rectangle();
    SetRoad(site, 0, 6);
    CQelMSite m;
    // Edge 0 runs from (0,0) to (20,0). A width of 6 moves it down by 3, and its moved ends (0,-3)
    // and (20,-3) join the kept corners, so there are six points.
    EXPECT_EQ(m.SiteMAutoSet(WithStrips(site)), 6);
    const std::vector<CQelCoord2D> expected = {{0, 0}, {0, -3}, {20, -3}, {20, 0}, {20, 10}, {0, 10}};
    EXPECT_EQ(Points(m), expected);
    // 260 is the 20×10 site plus the 20×3 band added below edge 0.
    EXPECT_DOUBLE_EQ(m.m_Area, 260);
    EXPECT_DOUBLE_EQ(m.m_MinY, -3);
}

TEST(MsiteAutoSet, MoveDistanceByWidth)
{
    struct Case {
        float width;
        double moved;
    };
    // Widths 4 and 10 move by half the width (2 and 5). Widths 12 and 20 move by width less 5 (7
    // and 15). Each case takes the larger of the two.
    for (const Case& c : {Case{10, 5}, Case{12, 7}, Case{4, 2}, Case{20, 15}}) {
        CQelHSite site = Rectangle();
        SetRoad(site, 0, c.width);
        CQelMSite m;
        m.SiteMAutoSet(WithStrips(site));
        // Stops the case before m[1] is indexed when the outline has the wrong length.
        ASSERT_EQ(m.size(), 6u) << c.width;
        EXPECT_EQ(m[1], CQelCoord2D(0, -c.moved)) << c.width;
    }
}

TEST(MsiteAutoSet, CornerCutBetweenRoadsDisappears)
{
    const CQelHSite first = sitetest::StreetCorner();
    // Edges 0 and 3 are the right side and the bottom, both roads of width 4, and edge 4 is the
    // cut from (18,0) to (20,2). Moving the two roads by 2 makes them meet at (22,-2), so the
    // cut's ends drop out and the 22×12 box gives 264.
    CQelHSite last = MakeSite({{20, 2}, {20, 10}, {0, 10}, {0, 0}, {18, 0}});
    SetRoad(last, 0, 4);
    SetRoad(last, 3, 4);
    SetCut(last, 4);
    for (const CQelHSite* site : std::vector<const CQelHSite*>{&first, &last}) {
        CQelMSite m;
        EXPECT_EQ(m.SiteMAutoSet(WithStrips(*site)), 6);
        EXPECT_DOUBLE_EQ(m.m_Area, 264);
        int corner = 0;
        for (const CQelCoord2D& p : m) {
            // The meeting corner must appear exactly once, with no duplicate point left where the
            // two moved lines join.
            corner += p == CQelCoord2D(22, -2) ? 1 : 0;
            EXPECT_FALSE(p == CQelCoord2D(18, 0) || p == CQelCoord2D(20, 2));
        }
        EXPECT_EQ(corner, 1);
    }
}

TEST(MsiteAutoSet, RoadCornerMeetsAtTheMovedLines)
{
    CQelHSite site = Rectangle();
    SetRoad(site, 0, 6);
    SetRoad(site, 1, 4);
    CQelMSite m;
    m.SiteMAutoSet(WithStrips(site));
    // The bottom moves to y=-3 and the right side moves to x=22. Their moved lines meet at
    // (22,-3), which replaces both corners at (20,-3) and (22,0). The top end keeps both (22,10)
    // and the original (20,10).
    const std::vector<CQelCoord2D> expected = {{0, 0}, {0, -3}, {22, -3}, {22, 10}, {20, 10}, {0, 10}};
    EXPECT_EQ(Points(m), expected);
}

TEST(MsiteAutoSet, WithoutStripsNothingChanges)
{
    CQelMSite m;
    m.push_back({1, 1});
    // With no strips the call answers 0 and leaves the existing point in place.
    EXPECT_EQ(m.SiteMAutoSet(Rectangle()), 0);
    EXPECT_EQ(m.size(), 1u);
    CQelMSite tiny;
    // A two-point site answers 2 and leaves the outline empty.
    EXPECT_EQ(tiny.SiteMAutoSet(WithStrips(MakeSite({{0, 0}, {10, 0}}))), 2);
    EXPECT_TRUE(tiny.empty());
}

TEST(MsiteAutoSet, SelfCrossingKeepsThePositiveLoop)
{
    CQelAreaCoord2D bow;
    for (CQelCoord2D p : {CQelCoord2D{0, 0}, {10, 10}, {10, 0}, {0, 10}}) bow.push_back(p);
    // Each of the two crossing edges gets the crossing point (5,5) inserted, taking four points to
    // six.
    EXPECT_TRUE(CQelMSite::CheckCrossLine(bow));
    EXPECT_EQ(bow.size(), 6u);
    // The two triangles that meet at (5,5) wind in opposite directions. Only one of them has
    // positive area, and that one is kept.
    CQelMSite::DeleteReveseArea(bow);
    EXPECT_EQ(bow.size(), 3u);
    EXPECT_GT(bow.Area(), 0);
}

// ---- distances

CQelMSite Deemed(const std::vector<CQelCoord2D>& points)
{
    CQelMSite m;
    // Builds the outline straight from the site rows, with no strips needed.
    m.default_minashi_data(MakeSite(points));
    return m;
}

TEST(MsiteDistance, PointsOnInsideAndOutside)
{
    CQelHSite site = Rectangle();
    SetRoad(site, 0, 6);
    CQelMSite m;
    m.SiteMAutoSet(WithStrips(site));
    struct Case {
        CQelCoord2D p;
        double d;
    };
    // (20.0000005, 5) lies 5e-7 outside the right edge yet answers 0, so points that near count as
    // on the outline. (25,-8) measures to the moved corner (20,-3), 5 across and 5 down.
    for (const Case& c : {Case{{10, -3}, 0}, Case{{10, 5}, 0}, Case{{10, -6}, 3}, Case{{25, -8}, std::hypot(5, 5)},
                          Case{{20.0000005, 5}, 0}}) {
        EXPECT_NEAR(m.CalcSiteDistance3(c.p), c.d, 1e-12) << c.p.m_x << ", " << c.p.m_y;
    }
    // An empty outline answers the fixed 2500 rather than a measured distance.
    EXPECT_EQ(CQelMSite().CalcSiteDistance3({1, 2}), 2500);
    EXPECT_NEAR(m.CalcSiteDistance({10, -6}), 3, 1e-12);
}

TEST(MsiteDistance, RandomOutsidePointsGetTheExactDistance)
{
    // The outlines are an L shape, a slot cut up from the bottom edge, and a square with a
    // repeated vertex that makes an edge of zero length.
    const std::vector<std::vector<CQelCoord2D>> outlines = {
        {{0, 0}, {20, 0}, {20, 10}, {10, 10}, {10, 20}, {0, 20}},
        {{0, 0}, {9, 0}, {9, 8}, {11, 8}, {11, 0}, {20, 0}, {20, 10}, {0, 10}},
        {{0, 0}, {10, 0}, {10, 0}, {10, 10}, {0, 10}},
    };
    // A fixed seed makes any failing point repeat on every run.
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> u(-30, 50);
    for (const auto& points : outlines) {
        const CQelMSite m = Deemed(points);
        CQelArea<CQelCoord2D> poly;
        poly.assign(m.begin(), m.end());
        for (int k = 0; k < 400; ++k) {
            const CQelCoord2D p(u(rng), u(rng));
            // Points inside or within 1e-5 of the outline are skipped, because BruteDistance
            // measures only to the boundary.
            if (m.InArea(p, 1e-5, 1e-5) != 0) continue;
            EXPECT_NEAR(m.CalcSiteDistance3(p), BruteDistance(poly, p), 1e-9) << p.m_x << ", " << p.m_y;
        }
    }
}

// ---- outlines and lines

TEST(MsiteLines, CheckLinesStartAtTheTopAndKeepTheirLeastDistance)
{
    CQelMSite m = Deemed({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    m.CreateCheckLine();
    ASSERT_FALSE(m.m_Line1.empty());
    // For a 10×10 square the two lines start at (15,0,1) and (20,0,1) and are numbered 0 and 1.
    EXPECT_EQ(m.m_Line1[0], CCrspnt(15, 0, 1));
    EXPECT_EQ(m.m_Line2[0], CCrspnt(20, 0, 1));
    EXPECT_EQ(m.m_Line1.m_LineNo, 0);
    EXPECT_EQ(m.m_Line2.m_LineNo, 1);
    m.m_Line1.m_Distance = 0;
    m.m_Line2.m_Distance = -1;
    // Stored distances of 0 and -1 are raised to 0.01 and 0.02 when the lines are rebuilt.
    m.CreateCheckLine();
    EXPECT_EQ(m.m_Line1.m_Distance, 0.01);
    EXPECT_EQ(m.m_Line2.m_Distance, 0.02);
    CQelMSite empty;
    empty.m_Line1.push_back(CCrspnt(1, 1, 1));
    // Without an outline, existing line points are cleared rather than kept.
    empty.CreateCheckLine();
    EXPECT_TRUE(empty.m_Line1.empty());
}

TEST(MsiteLines, OutlineFromSiteAndOldRecord)
{
    CQelMSite m = Deemed({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    m.CreateCheckLine();
    // An empty site answers false, empties the outline and Line1, and resets Line1's distance to
    // 5.0.
    EXPECT_FALSE(m.default_minashi_data(CQelHSite()));
    EXPECT_TRUE(m.empty());
    EXPECT_TRUE(m.m_Line1.empty());
    EXPECT_EQ(m.m_Line1.m_Distance, 5.0);

    // The points run clockwise, yet Area() is positive after loading, so FromOldParam reverses
    // them.
    const XY_FPAIR pts[] = {{0, 10}, {10, 10}, {10, 0}, {0, 0}};
    SITEAREA head{};
    head.count = 4;
    // head.count sets how many points are read; 6 and 11 become the two line distances.
    m.FromOldParam(head, pts, 6, 11);
    EXPECT_EQ(m.size(), 4u);
    EXPECT_DOUBLE_EQ(m.m_Area, 100);
    EXPECT_GT(m.Area(), 0);
    EXPECT_EQ(m.m_Line1.m_Distance, 6);
    EXPECT_EQ(m.m_Line2.m_Distance, 11);
}

class MsiteRecord : public sitetest::SiteArchive {};

TEST_F(MsiteRecord, RoundTripAndFailure)
{
    CQelMSite m = Deemed({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    m.CreateCheckLine();
    for (int version : {1, 2}) {
        // Every record test in this file works on this square, whose CreateCheckLine result gives
        // Line2 at least three points.
        const testfiles::Bytes b = StoreWith(version, [&m](CQelArchive2& ar) { return m.Serialize2(ar); });
        CQelMSite back;
        EXPECT_TRUE(LoadWith(version, b, [&back](CQelArchive2& ar) { return CQelMSite::Serialize(ar, 0, &back, nullptr); }));
        EXPECT_EQ(back, m);
        EXPECT_TRUE(back.IsNearlyEqual(m));
        testfiles::Bytes cut(b.begin(), b.end() - 3);
        CQelMSite partial;
        // Cutting three bytes off the tail fails the read. The four outline points already read
        // stay in partial.
        EXPECT_FALSE(LoadWith(version, cut, [&partial](CQelArchive2& ar) { return partial.Serialize2(ar); }));
        EXPECT_EQ(partial.size(), 4u);
    }
    CQelMSite other = m;
    // Equality covers the kinds of the line points, not only their positions.
    other.m_Line2[2].m_Kind = 2;
    EXPECT_NE(other, m);
}

TEST(MsiteArray, ListRefusesOtherFigures)
{
    // Turns assertion failures into exceptions so EXPECT_THROW can see them.
    qel::ScopedThrowingAsserts asserts;
    CQelMSiteArray list;
    CQelMSite m = Deemed({{0, 0}, {10, 0}, {10, 10}});
    list.AddElement(&m);
    EXPECT_EQ(list.GetSize(), 1);
    CClineData line;
    // Only CQelMSite figures are accepted. Index 1 is out of range with one element, and -1 is
    // never valid.
    EXPECT_THROW(list.AddElement(&line), qel::AssertionError);
    EXPECT_THROW(list.GetElement(1), qel::AssertionError);
    EXPECT_THROW(list.Erase(-1), qel::AssertionError);
    CQelMSiteArray copy = list;
    EXPECT_EQ(copy, list);
    // Erasing from list leaves copy with its element, so the copy holds its own list.
    list.Erase(0);
    EXPECT_NE(copy, list);
}

} // namespace
