// Block edge points: placement along the edge lines, comparison, binary
// record and archive form.
#include "SlantArchive.hpp"
#include "library/core/QelFileIO.hpp"
#include "library/slantline/SyasenCheckBlockEdgePoint.hpp"
#include "site/SiteArchive.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

namespace {

using slanttest::Bytes;
using testfiles::PutString;
using testfiles::PutValue;

// Plan ends and 3D ends are set to the same points. SetCosSin runs after the plan ends are in
// place. The tests compare the first and last placed points against m_Beg3D and m_End3D, so those
// copies must match the ends given.
CoordLine3D Line(CQelCoord3D beg, CQelCoord3D end)
{
    CoordLine3D line;
    line.m_Beg = beg;
    line.m_End = end;
    line.SetCosSin();
    line.m_Beg3D = beg;
    line.m_End3D = end;
    return line;
}

// The set is taken by value, so CalcPoint fills only the copy. A caller can change one field of
// its own set and place again, as PointsByDivision does with m_nDivide.
std::vector<CQelCoord3D> PointsOf(CSyasenCheckBlockEdgePoint set)
{
    set.CalcPoint();
    return set.m_Points;
}

// Only the pitch and the lines are set; every other field keeps the Set type's default. A plan set
// made here therefore divides, while the base set places by pitch.
template <class Set = CSyasenCheckBlockEdgePointBase>
Set WithLines(std::initializer_list<CoordLine3D> lines, double pitch = 1.0)
{
    Set set;
    set.m_Pitch = pitch;
    for (const CoordLine3D& l : lines) set.m_Line.push_back(l);
    return set;
}

// The plan set starts with m_bDivide true and the base set with it false, and that is enough for
// the two to compare unequal.
TEST(SyasenCheckBlockEdgePoint, Defaults)
{
    const CSyasenCheckBlockEdgePointBase base;
    const CSyasenCheckBlockEdgePointPlan plan;
    EXPECT_EQ(base.m_Pitch, 1.0);
    EXPECT_EQ(base.m_nDivide, 2);
    EXPECT_FALSE(base.m_bDivide);
    EXPECT_TRUE(plan.m_bDivide);
    EXPECT_FALSE(CSyasenCheckBlockEdgePoint().m_bDivide);
    EXPECT_TRUE(base.m_Line.empty() && base.m_Points.empty());
    EXPECT_NE(base, plan);
}

// Each line is cut into equal parts, not into pitch-long steps with a short tail. For example, 10
// at pitch 3 is 3.33 parts, rounded up to 4, so the spacing is 2.5. A remainder of 2e-5 (10.00002)
// is dropped, while 3e-5 (2.00003) adds a third part of 0.66668. The rounding tolerance therefore
// lies between those two values.
TEST(SyasenCheckBlockEdgePoint, PointsByPitch)
{
    const struct {
        const char* name;
        double length, pitch;
        std::vector<double> xs;
    } cases[] = {
        {"pitch 1", 10.0, 1.0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {"pitch 3: four parts", 10.0, 3.0, {0, 2.5, 5, 7.5, 10}},
        {"a remainder below the tolerance adds no part", 10.00002, 1.0,
         {0, 1.000002, 2.000004, 3.000006, 4.000008, 5.00001, 6.000012, 7.000014, 8.000016, 9.000018, 10.00002}},
        {"a remainder above the tolerance adds one", 2.00003, 1.0, {0, 2.00003 / 3, 2 * 2.00003 / 3, 2.00003}},
        {"shorter than the pitch: the ends", 0.4, 1.0, {0, 0.4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto points = PointsOf(WithLines({Line({0, 0, 0}, {c.length, 0, 5})}, c.pitch));
        ASSERT_EQ(points.size(), c.xs.size());
        for (std::size_t i = 0; i < points.size(); ++i) {
            EXPECT_NEAR(points[i].m_x, c.xs[i], 1e-9);
            // Point i of n must sit at fraction i/(n-1) of the rise of 5. So the points are evenly
            // spaced in 3D as well, and both ends are included.
            EXPECT_NEAR(points[i].m_z, 5.0 * static_cast<double>(i) / static_cast<double>(points.size() - 1), 1e-9);
        }
    }
}

// 300 / 0.01 gives 30,000 parts and 30,001 points. Each gap may exceed the pitch only by 1e-9, so
// rounding the part count never lengthens a step.
TEST(SyasenCheckBlockEdgePoint, LongEdgeAtAFinePitchKeepsEveryPartWithinThePitch)
{
#ifdef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
    GTEST_SKIP() << "fuzzing builds lower the caps below a real edge";
#endif
    // 300 m at 1 cm: 30,000 parts, far below the guard against damaged pitches.
    const double pitch = 0.01;
    const auto points = PointsOf(WithLines({Line({0, 0, 0}, {300, 0, 0})}, pitch));
    ASSERT_EQ(points.size(), 30001u);
    for (std::size_t i = 1; i < points.size(); ++i)
        ASSERT_LE(points[i].m_x - points[i - 1].m_x, pitch + 1e-9) << i;
}

// In divide mode, m_nDivide counts the points per line, not the parts. A count of 2 gives just the
// ends; 4 gives three parts of 4/3 each. Where the end of one line is the start of the next, the
// shared point (4, 0, 0) is kept once: 4 + 4 - 1 = 7 points.
TEST(SyasenCheckBlockEdgePoint, PointsByDivision)
{
    auto plan = WithLines<CSyasenCheckBlockEdgePointPlan>({Line({0, 0, 0}, {4, 0, 0}), Line({4, 0, 0}, {4, 3, 3})});
    EXPECT_EQ(PointsOf(plan), (std::vector<CQelCoord3D>{{0, 0, 0}, {4, 0, 0}, {4, 3, 3}}));
    plan.m_nDivide = 4;
    EXPECT_EQ(PointsOf(plan),
              (std::vector<CQelCoord3D>{{0, 0, 0}, {4.0 / 3, 0, 0}, {8.0 / 3, 0, 0}, {4, 0, 0}, {4, 1, 1}, {4, 2, 2},
                                        {4, 3, 3}}));
    // A point lying on two lines that do not meet end to start appears once.
    auto crossing = WithLines<CSyasenCheckBlockEdgePointPlan>({Line({0, 0, 0}, {2, 0, 0}), Line({1, -1, 0}, {1, 1, 0})});
    crossing.m_nDivide = 3;
    // At three points per line, the crossing point (1, 0, 0) is the middle of both lines: 3 + 3 -
    // 1 = 5.
    EXPECT_EQ(PointsOf(crossing).size(), 5u);
}

// The upright line has no length in plan but rises 3. By pitch it gets only its two ends, while
// divided it gets four points, so pitch placement measures the plan length. A count below 2, or a
// NaN or negative pitch, also falls back to the two ends.
TEST(SyasenCheckBlockEdgePoint, LinesWithoutPointPositions)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const CoordLine3D upright = Line({1, 1, 0}, {1, 1, 3});
    const CoordLine3D flat = Line({0, 0, 0}, {2, 0, 0});
    // Long enough that the capped parts stay apart by more than the point
    // equality.
    const CoordLine3D longFlat = Line({0, 0, 0}, {1000, 0, 0});
    const struct {
        const char* name;
        CoordLine3D line;
        double pitch;
        bool divide;
        int nDivide;
        std::size_t count;
    } cases[] = {
        {"upright line, by pitch", upright, 1.0, false, 2, 2},
        {"upright line, divided", upright, 1.0, true, 4, 4},
        {"division count 1", flat, 1.0, true, 1, 2},
        {"division count below zero", flat, 1.0, true, std::numeric_limits<int>::min(), 2},
        {"NaN pitch", flat, nan, false, 2, 2},
        {"negative pitch", flat, -1.0, false, 2, 2},
        {"zero pitch is capped", longFlat, 0.0, false, 2, CSyasenCheckBlockEdgePoint::kMaxParts + 1},
        {"huge division count is capped", longFlat, 1.0, true, std::numeric_limits<int>::max(),
         CSyasenCheckBlockEdgePoint::kMaxParts + 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto set = WithLines({c.line}, c.pitch);
        set.m_bDivide = c.divide;
        set.m_nDivide = c.nDivide;
        const auto points = PointsOf(set);
        ASSERT_EQ(points.size(), c.count);
        // Whatever the case, the first point is the line's 3D start and the last is its 3D end.
        EXPECT_EQ(points.front(), c.line.m_Beg3D);
        EXPECT_EQ(points.back(), c.line.m_End3D);
    }
}

TEST(SyasenCheckBlockEdgePoint, DamagedLinesCostBoundedWork)
{
    // Lines with coordinates that are not finite or far beyond any site get
    // no points; the others keep theirs.
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Only the first line places points: 0, 1 and 2 at pitch 1. The line reaching 1e294, the
    // infinite y, the NaN z, and even the finite upright line to z = 2e7 add nothing.
    const auto points = PointsOf(WithLines({Line({0, 0, 0}, {2, 0, 0}), Line({1e260, 0, 0}, {-1e294, 5, 0}),
                                            Line({0, inf, 0}, {1, 1, 1}), Line({0, 0, nan}, {1, 1, 1}),
                                            Line({0, 0, 0}, {0, 0, 2e7})}));
    EXPECT_EQ(points, (std::vector<CQelCoord3D>{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}));

    // The cap holds for the whole set: many lines at the largest division
    // count stop at the line that would pass it.
    CSyasenCheckBlockEdgePointPlan many;
    many.m_nDivide = std::numeric_limits<int>::max();
    // The lines lie at distinct y, so no point is shared. Each line gives perLine points, and the
    // set keeps only whole lines that fit under kMaxPoints.
    for (int i = 0; i < 1000; ++i) many.m_Line.push_back(Line({0, double(i), 0}, {10, double(i), 0}));
    many.CalcPoint();
    const std::size_t perLine = CSyasenCheckBlockEdgePoint::kMaxParts + 1;
    EXPECT_EQ(many.m_Points.size(), CSyasenCheckBlockEdgePoint::kMaxPoints / perLine * perLine);
}

TEST(SyasenCheckBlockEdgePoint, AddPointKeepsOneOfEqualPoints)
{
    CSyasenCheckBlockEdgePoint set;
    // The second point differs by 2.4e-5 in both x and y, about 3.4e-5 in plan, yet it merges. A
    // point 3e-5 off in x alone stays separate. So equality is judged coordinate by coordinate,
    // not by distance.
    set.AddPoint({1, 2, 3});
    set.AddPoint({1 + 2.4e-5, 2 - 2.4e-5, 3});
    EXPECT_EQ(set.m_Points.size(), 1u);
    set.AddPoint({1 + 3e-5, 2, 3});
    EXPECT_EQ(set.m_Points.size(), 2u);
}

// The lines meet at (10, 0, 0), cross at (5, 0, 0), run 1e-5 apart, or are only 4.9e-5 long, and
// one has NaN coordinates. Whatever CalcPoint does to drop repeats must give the same points, in
// the same order, as feeding each line's points through AddPoint.
TEST(SyasenCheckBlockEdgePoint, PlacementMatchesAddPoint)
{
    // Lines that meet, cross and run close: the placed points are those that
    // AddPoint keeps, in the same order.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    auto set = WithLines({Line({0, 0, 0}, {10, 0, 0}), Line({10, 0, 0}, {10, 10, 2}), Line({5, -5, 0}, {5, 5, 0}),
                          Line({0, 1e-5, 0}, {10, 1e-5, 0}), Line({3, 3, 0}, {3 + 4.9e-5, 3, 0}),
                          Line({nan, 0, 0}, {nan, 0, 1})},
                         0.5);
    CSyasenCheckBlockEdgePoint linear;
    // Each line is placed on its own, then merged point by point. The first occurrence wins, as in
    // AddPoint.
    for (const CoordLine3D& l : set.m_Line) {
        auto one = WithLines({l}, 0.5);
        one.CalcPoint();
        for (const CQelCoord3D& p : one.m_Points) linear.AddPoint(p);
    }
    set.CalcPoint();
    ASSERT_EQ(set.m_Points.size(), linear.m_Points.size());
    for (std::size_t i = 0; i < set.m_Points.size(); ++i) EXPECT_EQ(set.m_Points[i], linear.m_Points[i]) << i;
}

TEST(SyasenCheckBlockEdgePoint, CopyAndComparison)
{
    auto a = WithLines({Line({0, 0, 0}, {3, 0, 0})});
    a.CalcPoint();
    CSyasenCheckBlockEdgePointPlan plan;
    // Assigning a base set to a plan set copies m_bDivide as well, so the plan set no longer
    // divides and compares equal to a.
    plan = a;
    EXPECT_FALSE(plan.m_bDivide);
    EXPECT_EQ(plan, a);
    CSyasenCheckBlockEdgePointBase& self = a;
    a = self;
    EXPECT_EQ(a.m_Points.size(), 4u);

    const struct {
        const char* name;
        void (*change)(CSyasenCheckBlockEdgePoint&);
    } changes[] = {
        {"pitch", [](CSyasenCheckBlockEdgePoint& s) { s.m_Pitch = 1.0 + 1e-12; }},
        {"division count", [](CSyasenCheckBlockEdgePoint& s) { s.m_nDivide = 3; }},
        {"dividing", [](CSyasenCheckBlockEdgePoint& s) { s.m_bDivide = true; }},
        {"a line", [](CSyasenCheckBlockEdgePoint& s) { s.m_Line[0].m_End3D.m_z = 1; }},
        {"a point", [](CSyasenCheckBlockEdgePoint& s) { s.m_Points[1].m_y = 1e-4; }},
        {"a point fewer", [](CSyasenCheckBlockEdgePoint& s) { s.m_Points.pop_back(); }},
    };
    // Each change is made to a fresh copy of a, so exactly one field differs per case.
    for (const auto& c : changes) {
        CSyasenCheckBlockEdgePointBase b = a;
        c.change(b);
        EXPECT_NE(a, b) << c.name;
    }
}

// The binary record: version, pitch, the line list, then from 1001 the
// division count and flag.
Bytes RecordBytes(const CSyasenCheckBlockEdgePoint& s, int version)
{
    Bytes b;
    PutValue<int>(b, version);
    PutValue(b, s.m_Pitch);
    PutValue<int>(b, static_cast<int>(s.m_Line.size()));
    // Ten doubles per line, 80 bytes: the plan x and y of both ends, then the 3D x, y and z of
    // both ends.
    for (const CoordLine3D& l : s.m_Line)
        for (double v : {l.m_Beg.m_x, l.m_Beg.m_y, l.m_End.m_x, l.m_End.m_y, l.m_Beg3D.m_x, l.m_Beg3D.m_y,
                         l.m_Beg3D.m_z, l.m_End3D.m_x, l.m_End3D.m_y, l.m_End3D.m_z})
            PutValue(b, v);
    // Version 1001 adds an int division count and a one-byte flag: 5 bytes.
    if (version >= 1001) {
        PutValue(b, s.m_nDivide);
        PutValue<unsigned char>(b, s.m_bDivide);
    }
    return b;
}

class EdgePointRecord : public ::testing::Test {
protected:
    std::filesystem::path path = testfiles::ScratchPath(".edge.bin");
    // Two lines at pitch 0.75, 4 and 2 long in plan. They share the end (4, 0, 1). With m_bDivide
    // false, placement is by pitch.
    CSyasenCheckBlockEdgePointPlan sample = Sample();

    static CSyasenCheckBlockEdgePointPlan Sample()
    {
        auto s = WithLines<CSyasenCheckBlockEdgePointPlan>({Line({0, 0, 0}, {4, 0, 1}), Line({4, 0, 1}, {4, 2, 1})}, 0.75);
        s.m_nDivide = 3;
        s.m_bDivide = false;
        return s;
    }
    // The budget holds how many bytes the read may use; the load lowers it by what it reads.
    bool LoadFrom(const Bytes& bytes, CSyasenCheckBlockEdgePoint& s, int* budget)
    {
        return testfiles::LoadRecord(path, bytes, s, budget);
    }
};

TEST_F(EdgePointRecord, WritesVersion1001Golden)
{
    const Bytes golden = RecordBytes(sample, 1001);
    // 4 (version) + 8 (pitch) + 4 (line count) + 2 × 80 (lines) + 5 = 181 bytes.
    EXPECT_EQ(golden.size(), 4 + 8 + 4 + 2 * 80 + 5u);
    EXPECT_EQ(testfiles::SaveRecord(path, sample), golden);
}

TEST_F(EdgePointRecord, ReadsBothVersionsAndPlacesThePoints)
{
    {
        CSyasenCheckBlockEdgePointBase back;
        const Bytes golden = RecordBytes(sample, 1001);
        int budget = static_cast<int>(golden.size());
        ASSERT_TRUE(LoadFrom(golden, back, &budget));
        EXPECT_EQ(budget, 0);
        auto want = sample;
        // The load places the points itself. By pitch, 4 / 0.75 = 5.33 rounds up to 6 parts and 7
        // points, and 2 / 0.75 = 2.67 rounds up to 3 parts and 4 points.
        want.CalcPoint();
        EXPECT_EQ(back, want);
        EXPECT_EQ(back.m_Points.size(), 10u); // 7 and 4 points, one shared
    }
    {
        CSyasenCheckBlockEdgePointPlan back;
        const Bytes old = RecordBytes(sample, 1000);
        // Version 1000 lacks the division fields, so the plan set keeps its defaults of 2 and
        // true. Each line then gets only its ends, which gives three points. The budget drops by
        // 176 bytes.
        int budget = 1000;
        ASSERT_TRUE(LoadFrom(old, back, &budget));
        EXPECT_EQ(budget, 1000 - static_cast<int>(old.size()));
        EXPECT_EQ(back.m_nDivide, 2);
        EXPECT_TRUE(back.m_bDivide);
        EXPECT_EQ(back.m_Points, (std::vector<CQelCoord3D>{{0, 0, 0}, {4, 0, 1}, {4, 2, 1}}));
    }
}

TEST_F(EdgePointRecord, DamagedRecordsFail)
{
    const Bytes good = RecordBytes(sample, 1001);
    // Overwrites an int at a byte offset: 0 is the version, and 12 is the line count after the
    // 4-byte version and the 8-byte pitch.
    auto withInt = [&](std::size_t at, int value) {
        Bytes b = good;
        std::memcpy(b.data() + at, &value, 4);
        return b;
    };
    const struct {
        const char* name;
        Bytes bytes;
        int budget;
    } cases[] = {
        {"version 999", withInt(0, 999), 1000},
        {"version 1002", withInt(0, 1002), 1000},
        {"negative line count", withInt(12, -1), 1000},
        {"line count beyond the file", withInt(12, 0x7FFFFFFF), 0x7FFFFFFF},
        {"budget one byte short", good, static_cast<int>(good.size()) - 1},
        {"file ends early", Bytes(good.begin(), good.end() - 3), 1000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CSyasenCheckBlockEdgePointBase back;
        // The preset point must survive every failed read, so points are placed only when a read
        // succeeds.
        back.m_Points.push_back({7, 7, 7});
        int budget = c.budget;
        EXPECT_FALSE(LoadFrom(c.bytes, back, &budget));
        EXPECT_EQ(back.m_Points.size(), 1u); // not placed anew
    }
}

// Store and Load here take an archive version, not the binary record version.
class EdgePointArchive : public sitetest::SiteArchive {};

TEST_F(EdgePointArchive, GoldenBytesAndPointsLeftAlone)
{
    const auto sample = WithLines({Line({0, 0, 0}, {2, 0, 0})}, 0.5);
    // From version 2 the class name comes first. Then follow the pitch, an int division count, a
    // byte flag and the line list in its own archive form.
    for (int version : {1, 2, 9, 30}) {
        SCOPED_TRACE(version);
        Bytes golden;
        if (version >= 2) PutString(golden, "CSyasenCheckBlockEdgePoint");
        PutValue(golden, 0.5);
        PutValue<int>(golden, 2);
        PutValue<unsigned char>(golden, 0);
        CoordLine3DArray lines = sample.m_Line;
        const Bytes lineBytes = Store(version, lines);
        golden.insert(golden.end(), lineBytes.begin(), lineBytes.end());
        EXPECT_EQ(Store(version, sample), golden);

        CSyasenCheckBlockEdgePointPlan back;
        back.m_Points.push_back({9, 9, 9});
        // Unlike the binary record, an archive load does not place points: m_Points still holds
        // {9, 9, 9}. The stored false flag replaces the plan set's default of true.
        EXPECT_TRUE(Load(version, golden, back));
        EXPECT_EQ(back.m_Pitch, 0.5);
        EXPECT_FALSE(back.m_bDivide);
        EXPECT_EQ(back.m_Line.size(), 1u);
        EXPECT_EQ(back.m_Points, (std::vector<CQelCoord3D>{{9, 9, 9}}));
    }
}

TEST_F(EdgePointArchive, DamagedLineListFails)
{
    Bytes b;
    PutString(b, "CSyasenCheckBlockEdgePoint");
    PutValue(b, 1.0);
    PutValue<int>(b, 2);
    PutValue<unsigned char>(b, 1);
    PutString(b, "CoordLine3DArray");
    // The line list claims 1 << 30 lines but carries none. Load must fail, set the error, and
    // leave m_Line empty.
    PutValue<int>(b, 1 << 30);
    CSyasenCheckBlockEdgePointBase back;
    int error = 0;
    EXPECT_FALSE(Load(20, b, back, &error));
    EXPECT_NE(error, 0);
    EXPECT_TRUE(back.m_Line.empty());
}

} // namespace
