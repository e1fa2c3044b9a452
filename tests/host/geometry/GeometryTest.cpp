/*
 * Tests the host's Polygon2DData operations on tables held in memory handles. Data() builds the
 * 1-based layout: entry 0 of each table is a dummy, and each contour is closed by repeating its
 * first vertex. Freed releases the tables at scope end. Validation reverses contours so the outer
 * one runs counter-clockwise and holes clockwise, sets the bounding box and status flags, and
 * refuses counts larger than the tables. Area and box include arc bulges.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "GSMemory.hpp"
#include "Geometry.hpp"

namespace {

// atan2(0, -1) yields pi.
const double kPi = std::atan2(0.0, -1.0);

using Geometry::Coord;
using Geometry::PolyArcRec;
using Geometry::Polygon2DData;

template <class T>
T** Table(const std::vector<T>& entries)
{
    // A zero-cleared handle sized for the entries; the caller owns it until FreePolygon2DData.
    GSHandle h = BMAllocateHandle(static_cast<GSSize>(entries.size() * sizeof(T)), ALLOCATE_CLEAR, 0);
    T** t = reinterpret_cast<T**>(h);
    for (size_t i = 0; i < entries.size(); ++i) (*t)[i] = entries[i];
    return t;
}

// Polygon data from contours given without the closing repeat.
Polygon2DData Data(const std::vector<std::vector<Coord>>& contours, const std::vector<PolyArcRec>& arcs = {})
{
    Polygon2DData p;
    Geometry::InitPolygon2DData(&p);
    // Entry 0 is a dummy, so vertices count from 1, and contour k spans ends[k-1]+1 to ends[k].
    // For example, the square alone fills vertices 1..5, with 5 repeating 1, and ends is {0,5}.
    // Adding the hole puts it at 6..10, with ends {0,5,10}.
    std::vector<Coord> v{{0, 0}};
    std::vector<UInt32> ends{0};
    for (const auto& c : contours) {
        v.insert(v.end(), c.begin(), c.end());
        v.push_back(c.front());
        ends.push_back(static_cast<UInt32>(v.size() - 1));
    }
    // The arc table also starts with a dummy, and nArcs counts only the arcs passed in.
    std::vector<PolyArcRec> a{{0, 0, 0}};
    a.insert(a.end(), arcs.begin(), arcs.end());
    // nVertices leaves out the dummy: 5 for the square alone.
    p.nVertices = static_cast<Int32>(v.size() - 1);
    p.vertices = Table(v);
    p.nContours = static_cast<Int32>(ends.size() - 1);
    p.contourEnds = Table(ends);
    p.nArcs = static_cast<Int32>(arcs.size());
    p.arcs = Table(a);
    return p;
}

// Frees the tables in its destructor, so a failed ASSERT that returns early still releases them.
struct Freed {
    Polygon2DData& p;
    ~Freed() { Geometry::FreePolygon2DData(&p); }
};

// The square runs up, right, then down, which is clockwise. The hole runs counter-clockwise.
const std::vector<Coord> kSquareCW = {{0, 0}, {0, 2}, {2, 2}, {2, 0}};
const std::vector<Coord> kHoleCCW = {{0.5, 0.5}, {1, 0.5}, {1, 1}, {0.5, 1}};

TEST(HostGeometry, InitAndFree)
{
    Polygon2DData p = Data({kSquareCW});
    Geometry::FreePolygon2DData(&p);
    // Freeing nulls the table pointers and zeroes the counts.
    EXPECT_EQ(p.vertices, nullptr);
    EXPECT_EQ(p.nVertices, 0);
    // A second free on emptied data is allowed.
    Geometry::FreePolygon2DData(&p); // empty data frees nothing
}

TEST(HostGeometry, ValidateOrientsAndBoxes)
{
    Polygon2DData p = Data({kSquareCW, kHoleCCW});
    Freed f{p};
    ASSERT_EQ(Geometry::ValidatePolygon2DData(&p), NoError);
    EXPECT_TRUE(p.status & Geometry::Polygon2DData_BoundBoxValid);
    EXPECT_TRUE(p.status & Geometry::Polygon2DData_Oriented);
    EXPECT_EQ(p.boundBox.xMax, 2);
    EXPECT_EQ(p.boundBox.yMin, 0);
    // Outer now counter-clockwise: (0,0), (2,0), (2,2), (0,2).
    EXPECT_EQ((*p.vertices)[2].x, 2);
    EXPECT_EQ((*p.vertices)[2].y, 0);
    // The hole runs clockwise.
    EXPECT_EQ((*p.vertices)[7].x, 0.5);
    EXPECT_EQ((*p.vertices)[7].y, 1);
    // The hole's area is subtracted: 4 - 0.25.
    EXPECT_DOUBLE_EQ(Geometry::GetPolygon2DDataArea(p), 4 - 0.25);
}

TEST(HostGeometry, ValidateRefusesBrokenTables)
{
    Polygon2DData p = Data({kSquareCW});
    Freed f{p};
    // The vertex table holds a dummy plus five entries, so 9 overflows it.
    p.nVertices = 9; // more than the table holds
    EXPECT_EQ(Geometry::ValidatePolygon2DData(&p), ErrParam);
    p.nVertices = 5;
    (*p.arcs)[0] = PolyArcRec{0, 0, 0};
    // The arc table holds only the dummy, so one arc points past its end.
    p.nArcs = 1;
    EXPECT_EQ(Geometry::ValidatePolygon2DData(&p), ErrParam); // arc record 1 is missing
}

TEST(HostGeometry, ArcsCountInAreaBoxAndOrientation)
{
    // A quarter disc of radius 2 given clockwise: (0,0), (0,2), arc to (2,0).
    Polygon2DData p = Data({{{0, 0}, {0, 2}, {2, 0}}}, {{2, 3, -kPi / 2}});
    Freed f{p};
    // The area is the quarter disc, pi times 2 squared divided by 4, which is pi.
    EXPECT_NEAR(Geometry::GetPolygon2DDataArea(p), kPi, 1e-12);
    ASSERT_EQ(Geometry::ValidatePolygon2DData(&p), NoError);
    EXPECT_NEAR(p.boundBox.xMax, 2, 1e-12);
    EXPECT_NEAR(p.boundBox.yMax, 2, 1e-12);
    // Reversed: (0,0), (2,0), (0,2), (0,0) with the arc from 2 to 3, now counter-clockwise.
    EXPECT_EQ((*p.vertices)[2].x, 2);
    // Reversal re-indexes the arc to the reversed edge from (2,0) to (0,2), at positions 2..3, and
    // flips the sign of its angle.
    EXPECT_EQ((*p.arcs)[1].begIndex, 2);
    EXPECT_EQ((*p.arcs)[1].endIndex, 3);
    EXPECT_NEAR((*p.arcs)[1].arcAngle, kPi / 2, 1e-12);
    EXPECT_NEAR(Geometry::GetPolygon2DDataArea(p), kPi, 1e-12);

    // A half disc bulging below its chord reaches y = -1 in its box.
    Polygon2DData h = Data({{{-1, 0}, {1, 0}}}, {{1, 2, kPi}});
    Freed g{h};
    Geometry::Box2DData box;
    Geometry::GetPolygon2DDataBoundBox(h, &box);
    EXPECT_NEAR(box.yMin, -1, 1e-12);
    EXPECT_NEAR(box.yMax, 0, 1e-12);
    EXPECT_NEAR(Geometry::GetPolygon2DDataArea(h), kPi / 2, 1e-12);
}

TEST(HostGeometry, CircleThroughThreePoints)
{
    const Coord pts[3] = {{1, 0}, {0, 1}, {-1, 0}};
    Geometry::Circle2D c;
    // These three points lie on the unit circle around the origin.
    ASSERT_TRUE(Geometry::Circle_3Pt(pts, &c));
    EXPECT_NEAR(c.o.x, 0, 1e-12);
    EXPECT_NEAR(c.o.y, 0, 1e-12);
    EXPECT_NEAR(c.r, 1, 1e-12);
    const Coord line[3] = {{0, 0}, {1, 1}, {2, 2}};
    // Collinear or coincident points define no circle, so the call returns false.
    EXPECT_FALSE(Geometry::Circle_3Pt(line, &c));
    const Coord same[3] = {{1, 1}, {1, 1}, {1, 1}};
    EXPECT_FALSE(Geometry::Circle_3Pt(same, &c));
}

TEST(HostGeometry, ViewAngle)
{
    const Coord o{0, 0}, a{1, 0}, b{0, 1};
    // With direction 1, a to b is a quarter turn counter-clockwise, pi/2. With -1 the angle goes
    // clockwise the long way, -3pi/2.
    EXPECT_NEAR(Geometry::GetViewAngle(&o, &a, &b, 1, 0), kPi / 2, 1e-12);
    EXPECT_NEAR(Geometry::GetViewAngle(&o, &a, &b, -1, 0), -3 * kPi / 2, 1e-12);
    // With a and b swapped, the clockwise angle is the short -pi/2.
    EXPECT_NEAR(Geometry::GetViewAngle(&o, &b, &a, -1, 0), -kPi / 2, 1e-12);
    // Identical end points give 0.
    EXPECT_EQ(Geometry::GetViewAngle(&o, &a, &a, 1, 0), 0.0);
}

} // namespace
