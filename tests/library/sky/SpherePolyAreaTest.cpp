// Projected faces and outline chains.
#include "library/sky/SphereBlkDataNew.hpp"
#include "library/sky/SphereRatioBlock.hpp"
#include "SphereUnionTestUtil.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <utility>
#include <vector>

namespace {

// atan2(0, -1) gives pi; the degree-to-radian conversions below use it.
const double kPi = std::atan2(0.0, -1.0);

using Corners = std::vector<std::pair<double, double>>;

// Each corner goes through the pool's Add, so corners within the pool's merge distance share one
// index. The face keeps a pointer to the pool, so the pool must outlive the face. Start is called
// before any AddIdx so the box is seeded from the first corner.
CSpherePolyArea Face(CSpherePolyCoordArray& pool, const Corners& corners)
{
    CSpherePolyArea face;
    face.Start(&pool);
    for (auto [x, y] : corners) face.AddIdx(pool.Add(AnglePt(x, y)));
    return face;
}

// Reads the corners back by position, as angle pairs, so points that CalcCrossPoint inserts show
// up in ring order between the corners of their edge.
Corners CornersOf(const CSpherePolyArea& face)
{
    Corners r;
    for (std::size_t k = 0; k < face.size(); ++k) r.emplace_back(face.Point(static_cast<int>(k)).m_AD, face.Point(static_cast<int>(k)).m_AE);
    return r;
}

TEST(SpherePolyArea, IndicesAndBox)
{
    CSpherePolyCoordArray pool;
    for (int i = 0; i < 8; ++i) pool.push_back(AnglePt(i, 0.1 * i));
    CSpherePolyArea face;
    face.Start(&pool);
    // The second 5 repeats the last index and is not kept, leaving indices 5 and 7.
    face.AddIdx(5);
    face.AddIdx(5);
    face.AddIdx(7);
    ASSERT_EQ(face.size(), 2u);
    EXPECT_EQ(face[0].m_Idx, 5);
    EXPECT_EQ(face[1].m_Idx, 7);
    // The box spans only the face's own points 5 and 7, so after Start the minimum comes from the
    // first point, not from the origin.
    EXPECT_EQ(face.m_Min.m_x, 5);
    EXPECT_EQ(face.m_Max.m_x, 7);
    EXPECT_DOUBLE_EQ(face.m_Max.m_y, 0.7);

    CSpherePolyCoordArray pool2;
    pool2.push_back(AnglePt(1, 0.5));
    pool2.push_back(AnglePt(2, 0.6));
    // Only the pool pointer is set, with no Start, so the box stays at its default origin. Points
    // then only raise the maximum, here to (2, 0.6).
    CSpherePolyArea unset;
    unset.m_pPolyCoord = &pool2;
    unset.AddIdx(0);
    unset.AddIdx(1);
    EXPECT_EQ(unset.m_Min.m_x, 0) << "a box never set up keeps the origin";
    EXPECT_EQ(unset.m_Min.m_y, 0);
    EXPECT_EQ(unset.m_Max.m_x, 2);
    EXPECT_EQ(unset.m_Max.m_y, 0.6);
}

TEST(SpherePolyArea, SearchIdx)
{
    CSpherePolyCoordArray pool;
    for (int i = 0; i < 10; ++i) pool.push_back(AnglePt(i, 0));
    CSpherePolyArea face;
    face.Start(&pool);
    // Corner positions: 3 at 0, 4 at 1, 9 at 2. The last edge wraps from 9 back to 3.
    for (int i : {3, 4, 9}) face.AddIdx(i);
    // An edge search returns 1 plus the position of the edge's first corner, positive when the
    // face runs a to b and negative when it runs b to a, so 0 can mean no such edge. Here 3→4
    // starts at position 0, giving 1; the closing edge 9→3 starts at position 2, giving 3, and
    // asked as 3→9 it gives -3.
    EXPECT_EQ(face.SearchIdx(3, 4), 1);
    EXPECT_EQ(face.SearchIdx(4, 3), -1);
    EXPECT_EQ(face.SearchIdx(9, 3), 3);
    EXPECT_EQ(face.SearchIdx(3, 9), -3);
    EXPECT_EQ(face.SearchIdx(4, 9), 2);
    EXPECT_EQ(face.SearchIdx(4, 5), 0);
    // With one argument the search returns the index's position, 2 for index 9, or -1 when the
    // index is not in the face.
    EXPECT_EQ(face.SearchIdx(9), 2);
    EXPECT_EQ(face.SearchIdx(5), -1);
}

TEST(SpherePolyArea, OwnPointsOnEdges)
{
    CSpherePolyCoordArray pool;
    // The fourth corner (1,0) lies inside the first edge (0,0)-(2,0). Crossing the face with
    // itself inserts it there, giving five corners.
    CSpherePolyArea face = Face(pool, {{0, 0}, {2, 0}, {2, 2}, {1, 0}});
    EXPECT_EQ(face.CalcCrossPoint(nullptr), 0);
    EXPECT_EQ(CornersOf(face), (Corners{{0, 0}, {1, 0}, {2, 0}, {2, 2}, {1, 0}}));

    // A corner 1e-6 from the edge's end counts as that end, so nothing is inserted and the face
    // keeps its 4 corners.
    CSpherePolyArea nearEnd = Face(pool, {{0, 0}, {2, 0}, {2, 2}, {1e-6, 0}});
    nearEnd.CalcCrossPoint(nullptr);
    EXPECT_EQ(nearEnd.size(), 4u) << "within 1e-6 of an end";
}

TEST(SpherePolyArea, CrossingsOfTwoFaces)
{
    CSpherePolyCoordArray pool;
    CSpherePolyArea a = Face(pool, {{0, 0}, {2, 0}, {2, 2}, {0, 2}});
    CSpherePolyArea b = Face(pool, {{1, 1}, {3, 1}, {3, 3}, {1, 3}});
    // The 2 by 2 square gives area 4 here, in plain units, unlike the ratio block's areas.
    EXPECT_DOUBLE_EQ(a.GetArea(), 4);
    // The squares' edges cross at (2,1) and (1,2). Each crossing is inserted into a's right and
    // top edges, and returns 0 when no progress object cancels.
    EXPECT_EQ(a.CalcCrossPoint(nullptr, b), 0);
    EXPECT_EQ(CornersOf(a), (Corners{{0, 0}, {2, 0}, {2, 1}, {2, 2}, {1, 2}, {0, 2}}));
    // Crossing a against b changes only a; b still has its 4 corners until it is crossed in turn.
    EXPECT_EQ(b.size(), 4u);
    EXPECT_EQ(b.CalcCrossPoint(nullptr, a), 0);
    // In b the point (1,2) lands on the closing edge from (1,3) back to (1,1), so it comes last.
    EXPECT_EQ(CornersOf(b), (Corners{{1, 1}, {2, 1}, {3, 1}, {3, 3}, {1, 3}, {1, 2}}));

    // Shared edges, either way, insert nothing.
    CSpherePolyArea c = Face(pool, {{0, 0}, {2, 0}, {2, -2}});
    // c's bottom edge is matched against the same edge reversed, and d's against the same edge in
    // the same direction. Neither case adds a point, so both keep 3 corners.
    CSpherePolyArea d = Face(pool, {{0, 0}, {2, 0}, {1, 5}});
    c.CalcCrossPoint(nullptr, Face(pool, {{2, 0}, {0, 0}, {1, 3}}));
    d.CalcCrossPoint(nullptr, Face(pool, {{0, 0}, {2, 0}, {1, -3}}));
    EXPECT_EQ(c.size(), 3u);
    EXPECT_EQ(d.size(), 3u);

    RecordingProgress progress;
    // Cancelling at ask 0 stops the crossing at its very first ask.
    progress.cancelAtCheck = 0;
    CSpherePolyArea e = Face(pool, {{0, 0}, {2, 0}, {2, 2}, {0, 2}});
    // A return of 1 marks a cancelled crossing.
    EXPECT_EQ(e.CalcCrossPoint(&progress, b), 1);
    EXPECT_EQ(progress.checks, 1) << "after the first edge pair";
}

// With a progress object every pair of edges is asked about, measured or
// not, and each edge once more, the pieces put in as well; a cancel stops
// the crossing at the ask that reports it.
TEST(SpherePolyArea, CrossingAsksAfterEveryPair)
{
    CSpherePolyCoordArray pool;
    const CSpherePolyArea b = Face(pool, {{1, 1}, {3, 1}, {3, 3}, {1, 3}});
    const Corners square{{0, 0}, {2, 0}, {2, 2}, {0, 2}};
    RecordingProgress progress;
    CSpherePolyArea a = Face(pool, square);
    EXPECT_EQ(a.CalcCrossPoint(&progress, b), 0);
    ASSERT_EQ(a.size(), 6u);
    // The count is taken over a after its two insertions: 6 edges, each asked once per edge of b
    // and once more, giving 6 × 5 = 30 asks.
    EXPECT_EQ(progress.checks, 6 * (4 + 1));
    // Asks are numbered from 0, so cancel 29 is the last of the 30 asks and must still return 1.
    for (int cancel : {3, 4, 9, 29}) {
        RecordingProgress stop;
        stop.cancelAtCheck = cancel;
        CSpherePolyArea c = Face(pool, square);
        EXPECT_EQ(c.CalcCrossPoint(&stop, b), 1) << cancel;
        // checks counts every ask made, including the one that cancels, so it is one more than the
        // zero-based cancel index.
        EXPECT_EQ(stop.checks, cancel + 1) << cancel;
    }
}

TEST(SphereChains, Add)
{
    CSphereBlkDataLineArrayArray chains;
    // 0→1 starts a chain, and 1→2 and 2→3 extend its end. 3→0 matches no end-to-start join, so it
    // is put in front of the chain that starts at 0. The closed ring therefore repeats 3 at both
    // ends.
    for (auto [a, b] : {std::pair{0, 1}, {1, 2}, {2, 3}, {3, 0}}) chains.Add(nullptr, a, b);
    ASSERT_EQ(chains.size(), 1u);
    EXPECT_EQ(chains[0], (CSphereBlkDataLineArray{3, 0, 1, 2, 3}));

    // Builds a chain array from literal chains without going through Add, so each case starts from
    // exactly the chains listed.
    auto from = [](std::initializer_list<CSphereBlkDataLineArray> list) {
        CSphereBlkDataLineArrayArray c;
        for (const auto& l : list) c.push_back(l);
        return c;
    };
    const struct {
        CSphereBlkDataLineArrayArray before;
        int a, b;
        std::vector<CSphereBlkDataLineArray> after;
    } cases[] = {
        {from({{0, 1, 2, 3}}), 2, 1, {{0, 1}, {2, 3}}},
        {from({{0, 1}}), 1, 0, {}},
        {from({{0, 1, 2}}), 1, 0, {{1, 2}}},
        {from({{0, 1, 2}}), 1, 2, {{0, 1, 2}}},
        {from({{0, 1, 2, 3}}), 1, 5, {{0, 1}, {1, 2, 3}, {1, 5}}},
        {from({{0, 1, 2, 3}}), 5, 2, {{0, 1, 2}, {2, 3}, {5, 2}}},
        {from({{0, 1, 2, 3}}), 3, 5, {{0, 1, 2, 3, 5}}},
        {from({{0, 1, 2, 3}}), 5, 0, {{5, 0, 1, 2, 3}}},
        {from({{0, 1}}), 7, 8, {{0, 1}, {7, 8}}},
    };
    for (const auto& c : cases) {
        CSphereBlkDataLineArrayArray chains2 = c.before;
        chains2.Add(nullptr, c.a, c.b);
        // Chains are compared as an ordered list, so the order in which Add appends new chains
        // matters as much as their contents.
        EXPECT_EQ(std::vector<CSphereBlkDataLineArray>(chains2.begin(), chains2.end()), c.after) << c.a << "->" << c.b;
    }

    CSphereBlkDataLineArrayArray refused;
    // A refused line is matched by its two ends in either direction, so neither 1→2 nor 2→1 makes
    // a chain.
    refused.m_DeleteLine.push_back({1, 2});
    refused.Add(nullptr, 1, 2);
    refused.Add(nullptr, 2, 1);
    EXPECT_TRUE(refused.empty());
    // Copy construction starts with no refused lines, while assignment carries them over. Code
    // that copies chain arrays gets different refusals depending on which it uses.
    const CSphereBlkDataLineArrayArray copy = refused;
    EXPECT_TRUE(copy.m_DeleteLine.empty()) << "a copy starts without refused lines";
    CSphereBlkDataLineArrayArray assigned;
    assigned = refused;
    EXPECT_EQ(assigned.m_DeleteLine.size(), 1u);
}

// Edges added together keep what they find in the chains up to date between
// them: random edges over a few points (repeated, reversed, branching) give
// the chains that adding them one at a time gives.
TEST(SphereChains, AddManyAsOneAtATime)
{
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> point(0, 7), count(1, 80);
    for (int round = 0; round < 300; ++round) {
        // Between 1 and 80 edges over only 8 points, so repeats, reversals and branches are
        // frequent.
        std::vector<std::pair<int, int>> edges(static_cast<std::size_t>(count(rng)));
        for (auto& [a, b] : edges) {
            a = point(rng);
            do b = point(rng);
            while (b == a);
        }
        CSphereBlkDataLineArrayArray one, many;
        // Every fifth round refuses the first edge, so the refused list is met at least once.
        if (round % 5 == 0) {
            one.m_DeleteLine.push_back({edges[0].first, edges[0].second});
            many.m_DeleteLine = one.m_DeleteLine;
        }
        if (round % 3 == 0) {
            // Chains already there, one of a single point.
            for (auto* c : {&one, &many}) {
                c->push_back({1, 2, 3});
                c->push_back({5});
            }
        }
        for (auto [a, b] : edges) one.Add(nullptr, a, b);
        // The range overload takes the edge pairs as a pointer range, one past the end, and must
        // give the same ordered chains as adding them one at a time.
        many.Add(nullptr, edges.data(), edges.data() + edges.size());
        ASSERT_EQ(std::vector<CSphereBlkDataLineArray>(many.begin(), many.end()),
                  std::vector<CSphereBlkDataLineArray>(one.begin(), one.end()))
            << "round " << round;
    }
}

// The chains' add as a plain scan: each rule walks every chain in order.
void ScanAdd(std::vector<std::vector<int>>& chains, const std::vector<std::vector<int>>& refused, int a, int b)
{
    // Refusals are checked before any rule, so a refused edge neither cancels nor extends
    // anything.
    for (const auto& r : refused)
        if ((r.front() == a && r.back() == b) || (r.front() == b && r.back() == a)) return;
    // Keeps the first keep points of chain c, moves the points from index from onward into a new
    // chain, and adds the edge as a chain of its own. Because keep and from overlap by one point,
    // the branch point ends one chain and starts the next.
    auto cut = [&](std::size_t c, std::size_t keep, std::size_t from) {
        std::vector<int> rest(chains[c].begin() + static_cast<std::ptrdiff_t>(from), chains[c].end());
        chains[c].resize(keep);
        chains.push_back(rest);
        chains.push_back({a, b});
    };
    // Rule 1: the edge reversed, b directly before a, cancels it. The chain splits there, and
    // pieces of fewer than 2 points are dropped. For example, 1→0 on {0,1,2} leaves {1,2}.
    for (std::size_t c = 0; c < chains.size(); ++c)
        for (std::size_t p = 1; p < chains[c].size(); ++p) {
            if (chains[c][p - 1] != b || chains[c][p] != a) continue;
            std::vector<int> before(chains[c].begin(), chains[c].begin() + static_cast<std::ptrdiff_t>(p));
            std::vector<int> after(chains[c].begin() + static_cast<std::ptrdiff_t>(p), chains[c].end());
            if (before.size() < 2 && after.size() < 2) chains.erase(chains.begin() + static_cast<std::ptrdiff_t>(c));
            else if (before.size() < 2) chains[c] = after;
            else {
                chains[c] = before;
                if (after.size() >= 2) chains.push_back(after);
            }
            return;
        }
    // Rule 2: an edge already present changes nothing. Otherwise a at an interior point, or b at a
    // point with more after it, cuts the chain so a branch point ends one piece. For example, 5→2
    // on {0,1,2,3} gives {0,1,2}, {2,3} and {5,2}.
    for (std::size_t c = 0; c < chains.size(); ++c)
        for (std::size_t p = 1, n = chains[c].size(); p < n; ++p) {
            if (chains[c][p - 1] == a) {
                if (chains[c][p] == b) return;
                // A match at the chain's first point is no branch here, and the check on this
                // position's second point is skipped as well.
                if (p == 1) continue;
                return cut(c, p, p - 1);
            }
            if (chains[c][p] == b && p + 1 < n) return cut(c, p + 1, p);
        }
    // Rule 3 runs before rule 4, so an edge joining the end of one chain to the start of another
    // is put in front of the second chain. The two chains are not merged: with {0,1} and {2,3},
    // adding 1→2 gives {0,1} and {1,2,3}.
    for (auto& chain : chains)
        if (!chain.empty() && chain.front() == b) return void(chain.insert(chain.begin(), a));
    for (auto& chain : chains)
        if (!chain.empty() && chain.back() == a) return chain.push_back(b);
    // Rule 5: an edge touching no chain end starts a new two-point chain.
    chains.push_back({a, b});
}

// Random edge lists, dense in repeats, reversals and branchings or sparse
// enough for long chains, added together give the plain scan's chains.
TEST(SphereChains, AddAsThePlainScan)
{
    std::mt19937 rng(23);
    for (int round = 0; round < 400; ++round) {
        // The number of points runs from 3 to 42, so both crowded and sparse edge sets occur.
        const int points = 3 + round % 40;
        std::uniform_int_distribution<int> point(0, points - 1), count(1, 3 * points);
        std::vector<std::pair<int, int>> edges(static_cast<std::size_t>(count(rng)));
        for (auto& [a, b] : edges) {
            a = point(rng);
            // Mostly the next point, for long chains that later edges cut.
            b = round % 2 == 0 && rng() % 4 != 0 ? (a + 1) % points : point(rng);
            // b never equals a, since the rules assume an edge has two distinct points.
            if (b == a) b = (a + 1) % points;
        }
        CSphereBlkDataLineArrayArray chains;
        std::vector<std::vector<int>> expected;
        if (round % 4 == 0) {
            chains.m_DeleteLine.push_back({edges[0].first, edges[0].second});
            chains.push_back({1, 2, 3});
            // A one-point chain has no edge to match in rules 1 and 2, and can only be extended at
            // its end.
            chains.push_back({2});
            expected = {{1, 2, 3}, {2}};
        }
        // The scan uses the chain array's own refused list, so both sides refuse the same edge.
        for (auto [a, b] : edges) ScanAdd(expected, chains.m_DeleteLine, a, b);
        chains.Add(nullptr, edges.data(), edges.data() + edges.size());
        ASSERT_EQ(std::vector<std::vector<int>>(chains.begin(), chains.end()), expected) << "round " << round;
    }
}

TEST(SphereChains, IsDeletable)
{
    // Builds a point from degrees of azimuth, a raw second angle and a type.
    auto at = [](double deg, double ae, int type) { return AnglePt(deg * kPi / 180, ae, type); };
    // One rounding step off in azimuth.
    auto below = [](CSphereCoordD2D p) {
        // nextafter moves the azimuth by the smallest representable step, to test order by
        // rounding alone.
        p.m_AD = std::nextafter(p.m_AD, -10.0);
        return p;
    };
    auto above = [](CSphereCoordD2D p) {
        p.m_AD = std::nextafter(p.m_AD, 10.0);
        return p;
    };
    // A point put on the chord of two others at 25 degrees.
    auto onChord = [&](const CSphereCoordD2D& p, const CSphereCoordD2D& n) {
        double elevation = 0;
        // ChordElevation must succeed here, otherwise the case would rest on an elevation of 0.
        EXPECT_TRUE(ChordElevation(p, n, 25 * kPi / 180, &elevation));
        return at(25, elevation, 4);
    };
    const struct {
        CSphereCoordD2D p, c, n;
        int step;
        bool deletable;
        bool keepSamples = false;
    } cases[] = {
        {at(20, 0, 1), at(25, 0, 1), at(30, 0, 1), 10, true},
        {at(15, 0, 1), at(20, 0, 1), at(25, 0, 1), 10, false},
        {at(20, 0, 1), at(25, 0.1, 1), at(30, 0, 1), 10, false},
        {at(20, 0.2, 1), at(25, 0, 1), at(30, 0, 1), 10, false},
        {at(20, 0.3, 0), at(25, 0.5, 0), at(30, 0.2, 0), 10, true},
        {at(30, 0.3, 2), at(25, 0.5, 2), at(20, 0.2, 0), 10, true},
        {at(20, 0.3, 0), at(35, 0.5, 0), at(30, 0.2, 0), 10, false},
        {at(20, 0, 1), at(25, 0, 1), at(30, 0, 1), 0, false},
        {at(20, 0, 0), at(25, 0, 0), at(30, 0, 0), -1, false},
        {at(20, 0, 3), at(25, 0, 3), at(30, 0, 3), 10, false},
        // Kept samples go only where a boundary point would: on the horizon
        // between step multiples; expanded middles still go.
        {at(20, 0.3, 0), at(25, 0.5, 0), at(30, 0.2, 0), 10, false, true},
        {at(20, 0, 0), at(25, 0, 0), at(30, 0, 0), 10, true, true},
        {at(10, 0, 0), at(20, 0, 0), at(30, 0, 0), 10, false, true},
        {at(30, 0.3, 2), at(25, 0.5, 2), at(20, 0.2, 0), 10, true, true},
        // A point put on a chord for the union goes as an unkept sample does
        // where the outline runs on through it; where it turns there onto
        // another edge, it is a corner.
        {at(20, 0.3, 1), onChord(at(20, 0.3, 1), at(30, 0.2, 1)), at(30, 0.2, 1), 10, true, true},
        {at(20, 0.3, 1), at(25, 0.5, 4), at(30, 0.2, 1), 10, false, true},
        {at(20, 0.3, 1), at(25, 0.5, 4), at(25, 0.2, 1), 10, false, true},
        // A sample on the foot of an edge seen edge-on is the outline's
        // corner, however the rounding orders the edge's two azimuths.
        {below(at(-20, 0.112, 1)), at(-20, 0, 0), at(-16.7, 0, 1), 5, false},
        {above(at(-20, 0.112, 1)), at(-20, 0, 0), at(-23.3, 0, 1), 5, false},
    };
    int i = 0;
    for (const auto& c : cases)
        EXPECT_EQ(CSphereBlkDataLineArray::IsDeletable(c.p, c.c, c.n, c.step, c.keepSamples), c.deletable) << i++;
}

TEST(SphereChains, OutlinePolygonOfAClosedChain)
{
    CSpherePolyCoordArray pool;
    const double d = kPi / 180;
    // A horizon run with a boundary point at 25 degrees, which step 10 drops.
    for (auto [deg, ae] : {std::pair{20.0, 0.0}, {25.0, 0.0}, {30.0, 0.0}, {30.0, 0.4}, {20.0, 0.4}})
        pool.push_back(AnglePt(deg * d, ae));
    const CSphereBlkDataLineArray chain{0, 1, 2, 3, 4, 0};
    // With step 10 the 25-degree point on the horizon is dropped, leaving 4 corners that start at
    // 20 degrees. The closed chain's repeated first point is not kept as a corner.
    const CSphereRatioBlockParam block = chain.GetSphereRatioBlock(10, pool);
    ASSERT_EQ(block.m_pt.size(), 4u);
    EXPECT_EQ(block.m_pt[1].m_AD, 30 * d);
    // A tolerance of 0 demands that the stored area equal a fresh CalcArea exactly.
    EXPECT_NEAR(block.m_area, block.CalcArea(), 0);
    EXPECT_GT(block.m_area, 0);
    // With step 0 nothing is dropped: the five distinct points remain.
    EXPECT_EQ(chain.GetSphereRatioBlock(0, pool).m_pt.size(), 5u);
}

} // namespace
