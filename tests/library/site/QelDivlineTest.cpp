// Division lines: point editing, search by point, old tables, records and
// comparison reports.
#include "SiteArchive.hpp"

#include "library/core/QelAssert.hpp"
#include "library/site/QelAreaRgl.hpp"
#include "library/site/QelAreaUsg.hpp"
#include "library/site/QelDivline.hpp"

#include <gtest/gtest.h>

namespace {

// Copies the points into a new division line.
CDivLine Line(const std::vector<CQelCoord2D>& points)
{
    CDivLine l;
    l.assign(points.begin(), points.end());
    return l;
}

// A three-point line and a two-point line: five points in all.
CDivLineArray TwoLines()
{
    CDivLineArray list;
    list.push_back(Line({{0, 0}, {10, 0}, {10, 10}}));
    list.push_back(Line({{20, 0}, {30, 5}}));
    return list;
}

TEST(DivLineEdit, InsertMoveAndGuards)
{
    // Bad indexes throw from here on, and InsertPoint places the point after the given index, so
    // -1 puts it in front and the last index appends; the z value is dropped.
    qel::ScopedThrowingAsserts asserts;
    CDivLine l = Line({{0, 0}, {1, 0}});
    l.InsertPoint(-1, {5, 5, 9});
    EXPECT_EQ(l.front(), CQelCoord2D(5, 5));
    l.InsertPoint(2, {7, 7, 0});
    EXPECT_EQ(l.back(), CQelCoord2D(7, 7));
    // With 4 points, index 4 is out of range for inserting and deleting alike; MovePoint's bad
    // index throws std::out_of_range instead.
    EXPECT_THROW(l.InsertPoint(4, {0, 0, 0}), qel::AssertionError);
    EXPECT_THROW(l.DeletePoint(4), qel::AssertionError);
    EXPECT_THROW(l.MovePoint(9, {0, 0, 0}), std::out_of_range);
    EXPECT_FALSE(l.IsClosed());
    EXPECT_EQ(l.GetBackCoord3D(), CQelCoord3D(7, 7, 0));
    // Front, back and indexed reads of empty lines assert.
    CDivLine empty;
    EXPECT_THROW(empty.GetFrontCoord3D(), qel::AssertionError);
    EXPECT_THROW(empty.GetCoord3D(0), qel::AssertionError);
    CDivLine3D empty3;
    EXPECT_THROW(empty3.GetBackCoord3D(), qel::AssertionError);

    // The 3D line keeps each point's z (3 and 4) through every move; MoveBlock shifts point 1 from
    // (10, -1) to (11, 0).
    CDivLine3D l3;
    l3.Append({0, 0, 3});
    l3.Append({10, 0, 4});
    l3.MoveLine(0, 2.0);
    EXPECT_EQ(l3[0], CQelCoord3D(0, 2, 3));
    l3.MoveLine(0, CQelCoord3D(0, -1, 0));
    EXPECT_EQ(l3[1], CQelCoord3D(10, -1, 4));
    l3.MoveBlock({1, 1}, {0, 0, 0});
    EXPECT_EQ(l3[1], CQelCoord3D(11, 0, 4));
}

TEST(DivLineSearch, VerticesAndSegments)
{
    CDivLineArray list = TwoLines();
    list.push_back(Line({{50, 50}}));
    list.push_back(Line({{60, 60}, {60, 60}, {70, 60}}));
    struct Case {
        CQelCoord2D p;
        bool onSegment;
        bool hit;
        int line, index;
    };
    // A vertex still matches 2e-5 away in both axes but not 3e-5 away in one, and the segment
    // tolerance lies between the same two offsets.
    const std::vector<Case> cases = {
        {{10.00002, 10.00002}, false, true, 0, 2},
        {{10.00003, 10}, false, false, -1, -1},
        {{10, 0}, true, true, 0, 0},            // shared vertex: the lower segment
        {{-0.00002, 0}, true, true, 0, 0},      // just before the start
        {{5, 0.00002}, true, true, 0, 0},
        {{5, 0.00003}, true, false, -1, -1},
        {{50, 50}, true, false, -1, -1},        // a one-point line has no segment
        {{60.00002, 60}, true, true, 3, 0},     // a zero-length segment is its point
        {{60, 65}, true, false, -1, -1},
        {{65, 60}, true, true, 3, 1},
    };
    for (const Case& c : cases) {
        int line = -1, index = -1;
        EXPECT_EQ(list.Search(c.p, c.onSegment, &line, &index), c.hit) << c.p.m_x << ", " << c.p.m_y;
        EXPECT_EQ(line, c.line);
        EXPECT_EQ(index, c.index);
    }
}

TEST(DivLineList, AddOnlyNewLines)
{
    CDivLineArray list = TwoLines();
    // A line within tolerance of an existing one is refused; the same points in reverse order
    // count as new.
    EXPECT_FALSE(list.AddDivLine(Line({{0, 0.00002}, {10, 0}, {10, 10}})));
    EXPECT_EQ(list.GetSize(), 2);
    EXPECT_TRUE(list.AddDivLine(Line({{10, 10}, {10, 0}, {0, 0}})));
    EXPECT_EQ(list.Search(Line({{20, 0}, {30, 5}})), 1);
    // Counts all points: 3 + 2 + 3.
    EXPECT_EQ(list.GetPntMax(), 8);
}

TEST(DivLineOld, TablesRoundTrip)
{
    // Offsets give each line's start in the flat float table plus the total, 0, 3, 5; point 4 is
    // (30, 5) of the second line.
    const CDivLineArray list = TwoLines();
    uint16_t* offsets = nullptr;
    XY_FPAIR* points = nullptr;
    list.GetOldParam(offsets, points);
    ASSERT_NE(offsets, nullptr);
    EXPECT_EQ(offsets[0], 0);
    EXPECT_EQ(offsets[1], 3);
    EXPECT_EQ(offsets[2], 5);
    EXPECT_EQ(points[4].x, 30.0f);
    CDivLineArray back;
    back.FromOldParam(2, offsets, points);
    delete[] offsets;
    delete[] points;
    EXPECT_EQ(back, list);

    CDivLineArray().GetOldParam(offsets, points);
    EXPECT_EQ(offsets, nullptr);
    EXPECT_EQ(points, nullptr);

    // More points than 16-bit offsets address: refused, not wrapped.
    CDivLineArray big;
    // 70000 points cannot be addressed by 16-bit offsets, so both tables stay null.
    big.push_back(CDivLine());
    big[0].resize(70000);
    big.GetOldParam(offsets, points);
    EXPECT_EQ(offsets, nullptr);
    EXPECT_EQ(points, nullptr);

    // A falling offset makes an empty line instead of a negative count, so no point is read and a
    // null point table is not touched.
    const uint16_t falling[] = {3, 1, 1};
    back.FromOldParam(2, falling, nullptr);
    EXPECT_EQ(back.size(), 2u);
    EXPECT_TRUE(back[0].empty());
}

TEST(DivLineCompare, ReportLines)
{
    std::vector<std::string> lines;
    const CDivLine three = Line({{0, 0}, {1, 0}, {2, 0}});
    // Differing point counts give one report line with both counts and no per-point lines.
    three.CompareData("境界", Line({{0, 0}, {1, 0}, {2, 0}, {3, 0}}), lines);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "境界, 辺数, 3, 4");
    lines.clear();
    const CDivLineArray a = TwoLines();
    CDivLineArray b = a;
    // A single changed coordinate gives one report line beginning with the label.
    b[1][1].m_y = 6;
    a.CompareData("線", b, lines);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("線, 2, 2", 0), 0u);
    EXPECT_NE(a, b);
    EXPECT_FALSE(a.IsNearlyEqual(b));
}

class DivLineRecord : public sitetest::SiteArchive {};

TEST_F(DivLineRecord, ListsAndTheirTags)
{
    CUsgLineArray usg;
    // The base-class reference assignment copies the two lines into the derived list.
    static_cast<CDivLineArray&>(usg) = TwoLines();
    for (int version : {1, 2}) {
        const testfiles::Bytes b = StoreWith(version, [&usg](CQelArchive2& ar) { return usg.Serialize2(ar); });
        // Point bytes per version, 16 or 30 each. Version 2 adds tags of 2 bytes, the name and 1
        // more byte, for names of 13 and 8 characters. Every version has 4 bytes for the list
        // count and 4 per line.
        const size_t points = 5 * (version >= 2 ? 30 : 16);
        const size_t tags = version >= 2 ? (2 + 13 + 1) + (2 + 13 + 1) + 2 * (2 + 8 + 1) : 0;
        EXPECT_EQ(b.size(), points + tags + 4 + 2 * 4);
        CUsgLineArray back;
        EXPECT_TRUE(LoadWith(version, b, [&back](CQelArchive2& ar) { return CUsgLineArray::Serialize(ar, 0, &back, nullptr); }));
        EXPECT_EQ(back, usg);
    }
    CRglLineArray rgl;
    static_cast<CDivLineArray&>(rgl) = TwoLines();
    const testfiles::Bytes b = StoreWith(2, [&rgl](CQelArchive2& ar) { return rgl.Serialize2(ar); });
    // Bytes 2 to 14 hold the 13-character list name.
    EXPECT_EQ(std::string(b.begin() + 2, b.begin() + 15), "CRglLineArray");

    testfiles::Bytes bad;
    // A negative line count is refused, and the list keeps its two lines.
    testfiles::PutValue<int>(bad, -4);
    CDivLineArray list = TwoLines();
    EXPECT_FALSE(Load(1, bad, list));
    EXPECT_EQ(list, TwoLines());
}

} // namespace
