// Check-point lines: spreading check points along straight pieces and
// arcs, per piece or over the whole line, and the stored forms.
#include "SlantArchive.hpp"
#include "library/core/QelAssert.hpp"
#include "library/slantline/SyasenCheckCpntline.hpp"
#include "site/SiteArchive.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <vector>

namespace {

using slanttest::Bytes;
using testfiles::PutValue;

CQelCoord3DCrsPntArray Line(std::initializer_list<CQelCoord3DCrsPnt> points)
{
    CQelCoord3DCrsPntArray line;
    for (const CQelCoord3DCrsPnt& p : points) line.push_back(p);
    return line;
}

CQelCoord3DCrsPnt V(double x, double y, double z = 0.0)
{
    return CQelCoord3DCrsPnt(CQelCoord3D(x, y, z), CQelCoord3DCrsPnt::VERTEX);
}

CQelCoord3DCrsPnt Centre(double x, double y, int type, double z = 0.0)
{
    return CQelCoord3DCrsPnt(CQelCoord3D(x, y, z), type);
}

std::vector<CQelCoord3D> Spread(const CSyasenCheckCpntlineArray& lines, bool whole, double* pitch)
{
    CSphereRatioParamArray points;
    points.resize(3); // emptied first
    lines.CreateCheckPoint(whole, pitch, points);
    std::vector<CQelCoord3D> out;
    for (const CSphereRatioParam& p : points) out.push_back(p.GetPoint());
    return out;
}

void ExpectXs(const std::vector<CQelCoord3D>& points, std::vector<double> xs)
{
    ASSERT_EQ(points.size(), xs.size());
    for (std::size_t i = 0; i < xs.size(); ++i) EXPECT_NEAR(points[i].m_x, xs[i], 1e-9) << i;
}

TEST(SyasenCheckCpntline, StraightPieces)
{
    CSyasenCheckCpntlineArray lines;
    lines.push_back(Line({V(0, 0), V(10, 0)}));
    double pitch = 3.0;
    ExpectXs(Spread(lines, false, &pitch), {0, 2.5, 5, 7.5, 10});
    EXPECT_DOUBLE_EQ(pitch, 2.5);

    lines[0][1] = V(9, 0);
    pitch = 3.0;
    ExpectXs(Spread(lines, false, &pitch), {0, 3, 6, 9});
    EXPECT_DOUBLE_EQ(pitch, 3.0);

    lines[0] = Line({V(0, 0), V(4, 0), V(10, 0)});
    pitch = 3.0;
    ExpectXs(Spread(lines, false, &pitch), {0, 2, 4, 7, 10});
    EXPECT_DOUBLE_EQ(pitch, 3.0);
    pitch = 3.0;
    ExpectXs(Spread(lines, true, &pitch), {0, 2.5, 5, 7.5, 10});
    EXPECT_DOUBLE_EQ(pitch, 2.5);
    // The same again: the output is emptied first.
    pitch = 3.0;
    ExpectXs(Spread(lines, true, &pitch), {0, 2.5, 5, 7.5, 10});
}

TEST(SyasenCheckCpntline, HeightsAndClosedLines)
{
    CSyasenCheckCpntlineArray lines;
    lines.push_back(Line({V(0, 0, 0), V(4, 0, 2)}));
    double pitch = 2.0;
    const auto points = Spread(lines, false, &pitch);
    ASSERT_EQ(points.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(points[static_cast<std::size_t>(i)].m_z, i, 1e-12);

    lines[0] = Line({V(0, 0), V(4, 0), V(4, 4), V(0, 4), V(0, 0)});
    pitch = 4.0;
    EXPECT_EQ(Spread(lines, false, &pitch).size(), 4u);
}

TEST(SyasenCheckCpntline, Arcs)
{
    // A quarter circle of radius 4 about the origin, counter-clockwise from
    // (4, 0) to (0, 4), the centre at height 3.
    CSyasenCheckCpntlineArray lines;
    lines.push_back(Line({V(4, 0), Centre(0, 0, CQelCoord3DCrsPnt::CENTER_CCW, 3), V(0, 4)}));
    const double quarter = std::numbers::pi * 2;
    double pitch = quarter / 2;
    auto points = Spread(lines, false, &pitch);
    ASSERT_EQ(points.size(), 3u);
    EXPECT_NEAR(points[1].m_x, 4 * std::sqrt(0.5), 1e-9);
    EXPECT_NEAR(points[1].m_y, 4 * std::sqrt(0.5), 1e-9);
    for (const CQelCoord3D& p : points) EXPECT_EQ(p.m_z, 3.0);
    EXPECT_NEAR(pitch, quarter / 2, 1e-12);

    // Clockwise from (0, 4) to (4, 0).
    lines[0] = Line({V(0, 4), Centre(0, 0, CQelCoord3DCrsPnt::CENTER_CW), V(4, 0)});
    pitch = quarter / 2;
    points = Spread(lines, true, &pitch);
    ASSERT_EQ(points.size(), 3u);
    EXPECT_NEAR(points[2].m_x, 4, 1e-9);
    EXPECT_NEAR(points[2].m_y, 0, 1e-9);
}

TEST(SyasenCheckCpntline, ShortPiecesAndPitches)
{
    CSyasenCheckCpntlineArray lines;
    double pitch = 0.0;
    EXPECT_TRUE(Spread(lines, false, &pitch).empty());
    lines.push_back(Line({V(0, 0), V(10, 0)}));
    pitch = -1.0;
    EXPECT_TRUE(Spread(lines, false, &pitch).empty());
    EXPECT_EQ(pitch, -1.0);

    // A whole line shorter than the tolerance gets one spacing.
    lines[0] = Line({V(0, 0), V(1e-5, 0)});
    pitch = 1.0;
    EXPECT_EQ(Spread(lines, true, &pitch).size(), 1u);
    EXPECT_TRUE(std::isfinite(pitch));
    // A piece shorter than the tolerance, per piece: its ends.
    lines[0] = Line({V(0, 0), V(2e-6, 0)});
    pitch = 1.0;
    EXPECT_EQ(Spread(lines, false, &pitch).size(), 1u);
    // A line of one point only.
    lines[0] = Line({V(0, 0), V(0, 0)});
    pitch = 1.0;
    EXPECT_EQ(Spread(lines, true, &pitch).size(), 1u);
    // Absurd pitches end, with a bounded number of points.
    lines[0] = Line({V(0, 0), V(1e9, 0)});
    pitch = 1e-9;
    const auto many = Spread(lines, false, &pitch);
    EXPECT_LE(many.size(), static_cast<std::size_t>(CSyasenCheckCpntlineArray::kMaxParts + 1));
    lines[0] = Line({V(0, 0), V(std::numeric_limits<double>::quiet_NaN(), 0)});
    pitch = 1.0;
    EXPECT_LE(Spread(lines, false, &pitch).size(), 1u);
}

// An arc whose begin or end lies on its centre has no length: it adds no
// point and no NaN, its end point closes a straight piece, and the
// straight pieces keep their points.
TEST(SyasenCheckCpntline, ArcsWithoutLength)
{
    const int cw = CQelCoord3DCrsPnt::CENTER_CW;
    const struct {
        const char* name;
        CQelCoord3DCrsPntArray line;
        bool whole;
        std::size_t count;
        double pitch;
    } cases[] = {
        {"begin on the centre, whole line", Line({V(0, 0), Centre(0, 0, cw), V(0, -6), V(20, -6)}), true, 8, 26.0 / 7},
        {"begin on the centre, per piece", Line({V(0, 0), Centre(0, 0, cw), V(0, -6), V(20, -6)}), false, 8, 4},
        {"end on the centre, whole line", Line({V(0, -6), V(20, -6), Centre(20, 0, cw), V(20, 0)}), true, 8, 26.0 / 7},
        {"end on the centre, per piece", Line({V(0, -6), V(20, -6), Centre(20, 0, cw), V(20, 0)}), false, 8, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CSyasenCheckCpntlineArray lines;
        lines.push_back(c.line);
        double pitch = 4;
        const std::vector<CQelCoord3D> points = Spread(lines, c.whole, &pitch);
        EXPECT_EQ(points.size(), c.count);
        EXPECT_NEAR(pitch, c.pitch, 1e-12);
        for (const CQelCoord3D& p : points) {
            EXPECT_TRUE(std::isfinite(p.m_x) && std::isfinite(p.m_y));
            EXPECT_LE(p.m_y, 2.5e-5); // never round into the site above
        }
    }
}

// An arc that ends where it begins turns through no angle: it adds no
// points, whichever way it runs and however the line is spread. Its end a
// rounding error off its begin (as a corner arc of no sweep gets it) must
// not make it a whole turn.
TEST(SyasenCheckCpntline, ArcsOfNoSweep)
{
    for (const int type : {CQelCoord3DCrsPnt::CENTER_CW, CQelCoord3DCrsPnt::CENTER_CCW}) {
        for (const bool whole : {true, false}) {
            SCOPED_TRACE(testing::Message() << "type " << type << (whole ? ", whole line" : ", per piece"));
            CSyasenCheckCpntlineArray lines;
            lines.push_back(Line({V(30, 10), V(21, 10), Centre(12, 10, type), V(21, 10 + 1e-14)}));
            double pitch = 1;
            const std::vector<CQelCoord3D> points = Spread(lines, whole, &pitch);
            EXPECT_EQ(points.size(), 10u);
            for (const CQelCoord3D& p : points) EXPECT_NEAR(p.m_y, 10, 1e-9) << p.m_x;
            EXPECT_NEAR(pitch, 1, 1e-12);
        }
    }
}

// Once the cap is reached the walk ends: the pieces behind it neither
// place points nor count towards the spacing handed back.
TEST(SyasenCheckCpntline, SpreadingEndsAtTheCap)
{
    const int cap = CSyasenCheckCpntlineArray::kMaxPoints;
    CQelCoord3DCrsPntArray line;
    double x = 0;
    line.push_back(V(x, 0));
    // Pieces of 1.5 at a pitch of 1 place two points each at 0.75 apart
    // and reach the cap; the pieces of 1 behind them would use 1.
    for (int i = 0; i < cap / 2 + 10; ++i) line.push_back(V(x += 1.5, 0));
    for (int i = 0; i < 1000; ++i) line.push_back(V(x += 1, 0));
    CSyasenCheckCpntlineArray lines;
    lines.push_back(line);
    lines.push_back(Line({V(0, 5), V(10, 5)}));
    CSphereRatioParamArray points;
    double pitch = 1;
    lines.CreateCheckPoint(false, &pitch, points);
    EXPECT_EQ(static_cast<int>(points.size()), cap);
    EXPECT_DOUBLE_EQ(pitch, 0.75);
    EXPECT_EQ(points.back().GetPoint().m_y, 0.0);
}

TEST(SyasenCheckCpntline, ListInterface)
{
    qel::ScopedThrowingAsserts asserts;
    CSyasenCheckCpntlineArray lines;
    CQelCoord3DCrsPntArray line = Line({V(0, 0), V(1, 0)});
    lines.AddElement(&line);
    EXPECT_EQ(lines.GetSize(), 1);
    EXPECT_EQ(lines.GetElement(0), static_cast<CQelObject*>(&lines[0]));
    EXPECT_THROW(lines.GetElement(1), qel::AssertionError);
    CQelArc arc;
    EXPECT_THROW(lines.AddElement(&arc), qel::AssertionError);
    lines.Erase(0);
    EXPECT_EQ(lines.GetSize(), 0);
}

TEST(SyasenCheckCpntline, BinaryRecord)
{
    CSyasenCheckCpntlineArray lines;
    lines.push_back(Line({V(0, 0, 1), Centre(5, 0, 1, 1), V(10, 0, 1)}));
    lines.push_back(Line({}));
    const auto path = testfiles::ScratchPath(".bin");
    const Bytes bytes = testfiles::SaveRecord(path, lines);
    Bytes want;
    PutValue<std::int32_t>(want, 2);
    PutValue<std::int32_t>(want, 3);
    for (const CQelCoord3DCrsPnt& p : lines[0]) {
        for (double v : {p.m_x, p.m_y, p.m_z}) PutValue(want, v);
        PutValue<std::int32_t>(want, p.m_CrsType);
    }
    PutValue<std::int32_t>(want, 0);
    EXPECT_EQ(bytes, want);
    CSyasenCheckCpntlineArray back;
    int budget = static_cast<int>(bytes.size());
    EXPECT_TRUE(testfiles::LoadRecord(path, bytes, back, &budget));
    EXPECT_EQ(budget, 0);
    EXPECT_EQ(back, lines);

    Bytes negative;
    PutValue<std::int32_t>(negative, -1);
    CSyasenCheckCpntlineArray refused = lines;
    budget = 4;
    EXPECT_FALSE(testfiles::LoadRecord(path, negative, refused, &budget));
    EXPECT_EQ(refused, lines);
}

class CpntlineArchive : public sitetest::SiteArchive {};

TEST_F(CpntlineArchive, RoundTripAndNegativeCount)
{
    CSyasenCheckCpntlineArray lines;
    lines.push_back(Line({V(0, 0, 1), Centre(5, 0, 2, 1), V(10, 0, 1)}));
    CSyasenCheckCpntlineArray back;
    EXPECT_TRUE(Load(20, Store(20, lines), back));
    EXPECT_EQ(back, lines);

    Bytes bytes;
    testfiles::PutString(bytes, "CSyasenCheckCpntlineArray");
    PutValue<std::int32_t>(bytes, -3);
    int error = 0;
    EXPECT_FALSE(Load(20, bytes, back, &error));
    EXPECT_NE(error, 0);
}

} // namespace

TEST(SyasenCheckCpntline, ALineOfCoordinatesThatAreNoNumbersPlacesNoPoints)
{
    // As a damaged record can hold them: an arc whose centre is no number has
    // no angles; the sound line beside it still gets its points.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    CSyasenCheckCpntlineArray lines;
    lines.push_back(Line({V(0, 5), Centre(nan, 0, CQelCoord3DCrsPnt::CENTER_CCW), V(0, -5)}));
    lines.push_back(Line({V(0, 0), V(10, 0)}));
    for (bool whole : {false, true}) {
        double pitch = 5.0;
        ExpectXs(Spread(lines, whole, &pitch), {0, 5, 10});
    }
}
