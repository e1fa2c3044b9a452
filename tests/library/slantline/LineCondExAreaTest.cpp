// The edge-condition list of a site: walks across corner cuts, corner
// angles and bisectors, stored forms and the edges whose conditions changed.
#include "SlantArchive.hpp"
#include "SlantFixtures.hpp"
#include "library/core/QelFileIO.hpp"
#include "library/slantline/LineCondExArea.hpp"
#include "site/SiteArchive.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <stdexcept>
#include <vector>

namespace {

using slanttest::Bytes;
using testfiles::PutValue;

using slanttest::Outline;

// The 10 by 10 square from the origin, counter-clockwise, so every corner is a right angle.
CLineCondExArea Square()
{
    return Outline({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
}

// The square with its corner at (10, 0) cut from (8, 0) to (10, 2).
CLineCondExArea WithCornerCut(int kind)
{
    // Edge 1 is the cut, marked with COND 0x201 and the given kind; its corner and the nearer
    // points (9, 0) and (10, 1) set where the neighbours end and begin, by kind as the cases below
    // show.
    CLineCondExArea list = Outline({{0, 0}, {8, 0}, {10, 2}, {10, 10}, {0, 10}});
    CLineCondEx& cut = list[1];
    cut.COND = 0x201;
    cut.m_CalcFlag.m_SumikiriKind = static_cast<std::int8_t>(kind);
    cut.m_CornerPt = {10, 0};
    cut.m_PrevEndPt = {9, 0};
    cut.m_NextBegPt = {10, 1};
    return list;
}

// The half-cut directions are unit vectors along the bisector: (-h, -h) at the start (0, 0) of
// edge 0 and (-h, h) at its end (10, 0), whatever point is passed for the end.
TEST(LineCondExArea, SquareCorners)
{
    const CLineCondExArea list = Square();
    const double h = std::sqrt(0.5);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(list.GetAngle(i), std::numbers::pi / 2, 1e-12);
        EXPECT_NEAR(list.GetPrevAngle(i), std::numbers::pi / 2, 1e-12);
        EXPECT_NEAR(list.GetNextAngle(i), std::numbers::pi / 2, 1e-12);
        EXPECT_EQ(list.GetBegEdgeType(i), 3);
        EXPECT_EQ(list.GetEndEdgeType(i), 3);
    }
    double x = 0.0, y = 0.0;
    list.CalcBegHalfCutAngle(0, &x, &y);
    EXPECT_NEAR(x, -h, 1e-12);
    EXPECT_NEAR(y, -h, 1e-12);
    for (CQelCoord2D p : {CQelCoord2D(0, 0), CQelCoord2D(40, -7)}) {
        list.CalcEndHalfCutAngle(p, 0, &x, &y);
        EXPECT_NEAR(x, -h, 1e-12);
        EXPECT_NEAR(y, h, 1e-12);
    }
}

// A straight run at (5, 0) gives angle 0 with a previous angle of π; edge 3 ends at the
// right-turning corner (5, 5) with type 1, not the 3 of right angles.
TEST(LineCondExArea, StraightRunAndReflexCorner)
{
    const CLineCondExArea list = Outline({{0, 0}, {5, 0}, {10, 0}, {10, 10}, {5, 5}, {0, 10}});
    EXPECT_NEAR(list.GetAngle(1), 0.0, 1e-12);
    EXPECT_NEAR(list.GetPrevAngle(1), std::numbers::pi, 1e-12);
    // At (5, 5) the outline turns right.
    EXPECT_LT(list.GetAngle(4), 0.0);
    EXPECT_EQ(list.GetEndEdgeType(3), 1);
}

// Indices wrap both ways on four edges, so 9 gives 1 and -9 gives 3; an empty list gives -1, while
// GetAngle and GetBegC throw instead of wrapping.
TEST(LineCondExArea, WrapsIndices)
{
    const CLineCondExArea list = Square();
    EXPECT_EQ(list.GetSiteNextNo(-1), 3);
    EXPECT_EQ(list.GetSiteNextNo(9), 1);
    EXPECT_EQ(list.GetSiteNextNo(-9), 3);
    EXPECT_EQ(CLineCondExArea().GetSiteNextNo(-1), -1);
    EXPECT_THROW(list.GetAngle(4), std::out_of_range);
    EXPECT_THROW(CLineCondExArea().GetBegC(0), std::out_of_range);
}

// Kind 1 runs the neighbours to the cut corner (10, 0), kind 2 to the points (9, 0) and (10, 1),
// kind 0 to the cut's own ends; the walks skip edge 1 in every case.
TEST(LineCondExArea, CornersAcrossACornerCut)
{
    const struct {
        int kind;
        CQelCoord2D end, beg;
    } cases[] = {{1, {10, 0}, {10, 0}}, {2, {9, 0}, {10, 1}}, {0, {8, 0}, {10, 2}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        const CLineCondExArea list = WithCornerCut(c.kind);
        EXPECT_EQ(list.GetEndC(0), c.end);
        EXPECT_EQ(list.GetBegC(2), c.beg);
        // The real edges beside the cut meet at a right angle.
        EXPECT_EQ(list.GetEndEdgeType(0), 3);
        EXPECT_EQ(list.GetBegEdgeType(2), 3);
        EXPECT_EQ(list.NextRealEdge(0), 2);
        EXPECT_EQ(list.PrevRealEdge(2), 0);
    }
    double x = 0.0, y = 0.0;
    // With kind 1 the end bisector of edge 0 matches the uncut square's.
    WithCornerCut(1).CalcEndHalfCutAngle({}, 0, &x, &y);
    EXPECT_NEAR(x, -std::sqrt(0.5), 1e-12);
    EXPECT_NEAR(y, std::sqrt(0.5), 1e-12);
}

// With every edge a corner cut the walks stop at the next and previous edge instead of looping,
// and nothing throws.
TEST(LineCondExArea, WalksEndOnAListOfCornerCutsOnly)
{
    CLineCondExArea list = Square();
    for (CLineCondEx& e : list) e.COND = 0x200;
    EXPECT_EQ(list.NextRealEdge(0), 1);
    EXPECT_EQ(list.PrevRealEdge(0), 3);
    EXPECT_NO_THROW(list.GetEndEdgeType(0));
    EXPECT_NO_THROW(list.GetBegEdgeType(0));
    double x = 0.0, y = 0.0;
    list.CalcBegHalfCutAngle(0, &x, &y);
    list.CalcEndHalfCutAngle({}, 0, &x, &y);
    CLineCondExArea other = list;
    other[2].m_CalcFlag.m_SumikiriKind = 1;
    // A kind change on such a list flags no edge.
    EXPECT_EQ(list.GetLineCondChangeFlag(other), std::vector<bool>(4, false));
}

// Edge 1 is a road 6 wide; a first argument beyond the list gives the same 6, and a third argument
// of 1 adds edge 0's m_BldBack1, 6 + 1.5 = 7.5, not m_BldBack2.
TEST(LineCondExArea, RoadAdoptiveDistance)
{
    CLineCondExArea list = Square();
    list[1].COND = 1;
    list[1].m_RoadWidth = 6.0f;
    list[0].m_BldBack1 = 1.5;
    list[0].m_BldBack2 = 9.0;
    EXPECT_EQ(list.GetRoadAdoptiveDistance(0, 1, 0), 6.0);
    EXPECT_EQ(list.GetRoadAdoptiveDistance(99, 1, 0), 6.0);
    EXPECT_EQ(list.GetRoadAdoptiveDistance(0, 1, 1), 7.5);
}

TEST(LineCondExArea, ChangeFlags)
{
    const CLineCondExArea list = Square();
    // A list of another length flags each of this list's four edges.
    EXPECT_EQ(list.GetLineCondChangeFlag(Outline({{0, 0}, {1, 0}, {2, 0}, {2, 2}, {0, 2}})),
              std::vector<bool>(4, true));
    EXPECT_EQ(list.GetLineCondChangeFlag(list), std::vector<bool>(4, false));

    const struct {
        const char* name;
        void (*change)(CLineCondEx&);
    } flagged[] = {
        {"flag 0", [](CLineCondEx& e) { e.m_CalcFlag.m_CalcFlag0 = 1; }},
        {"setback switch", [](CLineCondEx& e) { e.m_CalcFlag.m_BldBack = 1; }},
        {"pair A", [](CLineCondEx& e) { e.m_BldBackA2 = 1; }},
        {"setback in effect", [](CLineCondEx& e) { e.m_BldBack2 = 1; }},
        {"option", [](CLineCondEx& e) { e.m_bOption1 = true; }},
        {"option value", [](CLineCondEx& e) { e.m_OptionValue = 0; }},
    };
    // Each field changed on element 2 of a copy flags edge 2 alone.
    for (const auto& c : flagged) {
        SCOPED_TRACE(c.name);
        CLineCondExArea other = list;
        c.change(other[2]);
        EXPECT_EQ(list.GetLineCondChangeFlag(other), (std::vector<bool>{false, false, true, false}));
    }

    // Pair B counts only where the other list's element takes pair B.
    CLineCondExArea other = list;
    // With both kinds left at their default a change of B1 flags edge 1.
    other[1].m_BldBackB1 = 3.0;
    EXPECT_EQ(list.GetLineCondChangeFlag(other), (std::vector<bool>{false, true, false, false}));
    other[1].m_CalcFlag.m_BldBackKind = 1;
    CLineCondExArea mine = list;
    mine[1].m_CalcFlag.m_BldBackKind = 1;
    // With kind 1 on both sides the same B1 change flags nothing.
    EXPECT_EQ(mine.GetLineCondChangeFlag(other), std::vector<bool>(4, false));
}

TEST(LineCondExArea, CornerCutKindFlagsTheRealEdgesBesideIt)
{
    const CLineCondExArea list = WithCornerCut(1);
    CLineCondExArea other = list;
    other[1].m_CalcFlag.m_SumikiriKind = 2;
    // A changed kind on the cut flags the real edges 0 and 2 beside it, not the cut itself.
    EXPECT_EQ(list.GetLineCondChangeFlag(other), (std::vector<bool>{true, false, true, false, false}));
    // On an edge that is no corner cut both walks stop at the edge itself.
    other = list;
    other[3].m_CalcFlag.m_SumikiriKind = 2;
    EXPECT_EQ(list.GetLineCondChangeFlag(other), (std::vector<bool>{false, false, false, true, false}));
}

class LineCondExAreaRecord : public ::testing::Test {
protected:
    std::filesystem::path path = testfiles::ScratchPath(".bin");

    // Writes the test's bytes to a scratch file and reads them back through LoadRecord, which
    // lowers budget by the bytes it reads, as the budget checks show.
    bool Load(const Bytes& bytes, CLineCondExArea& list, int* budget)
    {
        return testfiles::LoadRecord(path, bytes, list, budget);
    }
};

// A headerless element: the shared part and 60 bytes after the length.
Bytes HeaderlessElement(const CLineCondEx& e)
{
    // 258 bytes in all: two int16, seven floats, seven doubles, six flag bytes, thirteen doubles,
    // an int32 and seven doubles, that is 4 + 28 + 56 + 6 + 104 + 4 + 56.
    Bytes b;
    PutValue<std::int16_t>(b, e.COND);
    PutValue<std::int16_t>(b, e.optno);
    for (float v : {e.m_RinchiHeight, e.m_RoadWidth, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f}) PutValue(b, v);
    for (double v : {e.m_BldBack1, e.m_BldBack2, e.m_BldBackA1, e.m_BldBackA2, e.m_BldBackB1, e.m_BldBackB2, 0.0})
        PutValue(b, v);
    const CSyasenCheckCalcFlag& f = e.m_CalcFlag;
    for (std::int8_t v : {f.m_CalcFlag0, f.m_CalcFlag1, f.m_CalcFlag2, f.m_BldBack, f.m_BldBackKind, f.m_SumikiriKind})
        PutValue(b, v);
    for (double v : {e.m_StartPt.m_x, e.m_StartPt.m_y, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, e.m_Cos, e.m_Sin,
                     e.m_Length})
        PutValue(b, v);
    PutValue<std::int32_t>(b, 0);
    for (int i = 0; i < 7; ++i) PutValue(b, 0.0);
    return b;
}

TEST_F(LineCondExAreaRecord, RoundTripRecomputesTheSetbacksInEffect)
{
    CLineCondExArea list = WithCornerCut(2);
    list[0].m_CalcFlag.m_BldBack = 1;
    list[0].m_CalcFlag.m_BldBackKind = 1;
    list[0].m_BldBackA1 = 2.0;
    list[0].m_BldBackA2 = 3.0;
    list[3].m_BldBack1 = 5.0; // no setback switched on: 0 after the read
    list[4].m_Condition.m_Index = 7;
    const Bytes bytes = testfiles::SaveRecord(path, list);
    // An 8-byte head and 268 bytes for each of the five elements.
    ASSERT_EQ(bytes.size(), 8u + 5 * 268);
    // Nine elements before the load, replaced by the five read.
    CLineCondExArea back(9);
    int budget = static_cast<int>(bytes.size());
    EXPECT_TRUE(Load(bytes, back, &budget));
    EXPECT_EQ(budget, 0);
    CLineCondExArea want = list;
    // The read recomputes the setbacks in effect and drops m_Condition, so the expected list gets
    // SetBldBack and a default condition.
    want.SetBldBack();
    want[4].m_Condition = CLineCondExCondition();
    EXPECT_EQ(back, want);
    // Element 0, switched on with kind 1, takes A1's 2.0.
    EXPECT_EQ(back[0].m_BldBack1, 2.0);
    EXPECT_EQ(back[3].m_BldBack1, 0.0);
}

TEST_F(LineCondExAreaRecord, OldListOfHeaderlessElements)
{
    const CLineCondExArea list = Square();
    Bytes bytes;
    // A non-negative first value is read as the count of an old list; its three elements use the
    // whole 4 + 3 × 258 bytes.
    PutValue<std::int32_t>(bytes, 3);
    for (int i = 0; i < 3; ++i) {
        const Bytes e = HeaderlessElement(list[static_cast<std::size_t>(i)]);
        ASSERT_EQ(e.size(), 258u);
        bytes.insert(bytes.end(), e.begin(), e.end());
    }
    CLineCondExArea back;
    int budget = static_cast<int>(bytes.size());
    EXPECT_TRUE(Load(bytes, back, &budget));
    EXPECT_EQ(budget, 0);
    ASSERT_EQ(back.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(back[i], list[i]) << i;
}

// The budget of 1000 exceeds the 600 bytes; a refused marker leaves 996 after 4 bytes read, a
// refused count after the marker 992, and the list keeps its square.
TEST_F(LineCondExAreaRecord, RefusesBadMarkersAndCounts)
{
    const struct {
        const char* name;
        std::int32_t first, count;
        int budgetLeft;
    } cases[] = {
        {"unknown marker", -999, 0, 996},
        {"negative count after the marker", -1000, -1, 992},
        {"count beyond the record", -1000, 3, 992},
        {"old count beyond the record", 4, 0, 996},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes bytes;
        PutValue(bytes, c.first);
        PutValue(bytes, c.count);
        bytes.resize(600);
        CLineCondExArea back = Square();
        int budget = 1000;
        EXPECT_FALSE(Load(bytes, back, &budget));
        EXPECT_EQ(budget, c.budgetLeft);
        EXPECT_EQ(back, Square());
    }
}

class LineCondExAreaArchive : public sitetest::SiteArchive {};

// A list read through the site archive keeps every field, even m_BldBack1 on an edge with no
// setback switched on.
TEST_F(LineCondExAreaArchive, RoundTripWithoutSetbackPass)
{
    CLineCondExArea list = WithCornerCut(1);
    list[2].m_BldBack1 = 4.0; // kept: no setbacks recomputed after an archive
    const Bytes bytes = Store(19, list);
    CLineCondExArea back(2);
    EXPECT_TRUE(Load(19, bytes, back));
    EXPECT_EQ(back, list);
}

TEST_F(LineCondExAreaArchive, NegativeCountFails)
{
    Bytes bytes;
    testfiles::PutString(bytes, "CLineCondExArea");
    PutValue<std::int32_t>(bytes, -2);
    CLineCondExArea back = Square();
    int error = 0;
    // A negative count after the class name fails with an error code and leaves the list
    // unchanged.
    EXPECT_FALSE(Load(20, bytes, back, &error));
    EXPECT_NE(error, 0);
    EXPECT_EQ(back, Square());
}

} // namespace
