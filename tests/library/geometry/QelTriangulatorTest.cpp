// The fast triangulation against a plain one that copies every piece and tests
// every pair of edges: the same answer, the same triangles in the same order.
#include <gtest/gtest.h>

#include <cmath>
#include <cfloat>
#include <random>
#include <vector>

#include "library/geometry/QelArea.hpp"

namespace {

bool PlainTriangulate(const CQelAreaCoord2D& poly, CQelAreaCoord2DArray& out);

bool PlainApex(const CQelAreaCoord2D& poly, CQelAreaCoord2DArray& out)
{
    const int n = static_cast<int>(poly.size());
    if (n < 3) return false;
    double bestS = DBL_MAX, bestT = DBL_MAX;
    int best = -1;
    for (int m = 2; m < n; ++m) {
        const double s = length_2point(poly[m], poly[0]);
        const double t = length_2point(poly[m], poly[1]);
        CQelAreaCoord2D tri;
        tri.push_back(poly[0]);
        tri.push_back(poly[1]);
        tri.push_back(poly[m]);
        if (s <= bestS && t <= bestT && tri.Area() > 0) {
            bestS = s;
            bestT = t;
            best = m;
        }
    }
    if (best < 0) return false;
    CQelAreaCoord2D apex;
    apex.push_back(poly[0]);
    apex.push_back(poly[1]);
    apex.push_back(poly[best]);
    out.push_back(apex);
    CQelAreaCoord2D r1, r2;
    for (int i = 1; i <= best; ++i) r1.push_back(poly[i]);
    for (int i = best; i < n; ++i) r2.push_back(poly[i]);
    r2.push_back(poly[0]);
    for (const CQelAreaCoord2D* r : {&r1, &r2}) {
        if (r->size() > 3 && !PlainTriangulate(*r, out)) return false;
        if (r->size() == 3) out.push_back(*r);
    }
    return true;
}

bool PlainTriangulate(const CQelAreaCoord2D& poly, CQelAreaCoord2DArray& out)
{
    const std::vector<int> reflex = poly.IsOukata();
    const int n = static_cast<int>(poly.size());
    if (reflex.empty()) {
        if (n < 3) return false;
        if (n == 3) {
            out.push_back(poly);
            return true;
        }
        return PlainApex(poly, out);
    }
    for (int k : reflex) {
        for (int j : poly.CutBlockSearchNearistPoint(k)) {
            CQelAreaCoord2D a(poly), b(poly);
            a.clear();
            b.clear();
            for (int i = k; i != j; i = (i + 1) % n) a.push_back(poly[i]);
            if (!(poly[j] == a.back()) && !(poly[j] == a.front())) a.push_back(poly[j]);
            for (int i = j;; i = (i + 1) % n) {
                b.push_back(poly[i]);
                if (i == k) break;
            }
            if (!a.CheckCross2() || !b.CheckCross2()) continue;
            CQelAreaCoord2DArray pieces;
            if (PlainTriangulate(a, pieces) && PlainTriangulate(b, pieces)) {
                out.insert(out.end(), pieces.begin(), pieces.end());
                return true;
            }
        }
    }
    return false;
}

void ExpectSame(const CQelAreaCoord2DArray& got, const CQelAreaCoord2DArray& want)
{
    ASSERT_EQ(got.size(), want.size());
    for (size_t t = 0; t < got.size(); ++t) {
        ASSERT_EQ(got[t].size(), want[t].size()) << "triangle " << t;
        for (size_t i = 0; i < got[t].size(); ++i) {
            EXPECT_EQ(got[t][i].m_x, want[t][i].m_x) << "triangle " << t << " vertex " << i;
            EXPECT_EQ(got[t][i].m_y, want[t][i].m_y) << "triangle " << t << " vertex " << i;
        }
        EXPECT_EQ(got[t].m_Area, want[t].m_Area) << "triangle " << t;
        EXPECT_EQ(got[t].m_MinX, want[t].m_MinX) << "triangle " << t;
        EXPECT_EQ(got[t].m_MaxY, want[t].m_MaxY) << "triangle " << t;
    }
}

void Compare(const CQelAreaCoord2D& poly)
{
    CQelAreaCoord2DArray got, want;
    const bool gotOk = poly.Triangulate(got);
    const bool wantOk = PlainTriangulate(poly, want);
    ASSERT_EQ(gotOk, wantOk);
    ExpectSame(got, want);
    if (poly.IsOukata().empty()) {
        CQelAreaCoord2DArray gotOld, wantOld;
        ASSERT_EQ(poly.TriangulateOld(gotOld), PlainApex(poly, wantOld));
        ExpectSame(gotOld, wantOld);
    }
}

// A star around the origin: one vertex per angle step, radius drawn at random,
// optionally snapped to a grid so that collinear and touching cases arise.
CQelAreaCoord2D Star(std::mt19937& rng, int n, double grid)
{
    std::uniform_real_distribution<double> radius(0.2, 1.0);
    std::uniform_real_distribution<double> jitter(-0.3, 0.3);
    CQelAreaCoord2D p;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * M_PI * (i + jitter(rng)) / n;
        const double r = 50 * radius(rng);
        double x = r * std::cos(a), y = r * std::sin(a);
        if (grid > 0) x = std::round(x / grid) * grid, y = std::round(y / grid) * grid;
        p.push_back({x, y});
    }
    p.SetArea();
    p.SetMaxMin();
    return p;
}

TEST(QelTriangulator, StarsMatchThePlainCut)
{
    std::mt19937 rng(31);
    for (int round = 0; round < 304; ++round) {
        // Mostly small stars, and a few large enough for the box search.
        const int n = round < 300 ? 4 + round % 40 : 150 + 50 * (round - 300);
        const double grid = round % 3 == 0 ? 1.0 : (round % 3 == 1 ? 0.25 : 0.0);
        const CQelAreaCoord2D p = Star(rng, n, grid);
        // Snapping may tangle a star; tangled outlines make the plain cut
        // search without end, and the small ones are compared below.
        if (!p.CheckCross2()) continue;
        SCOPED_TRACE(testing::Message() << "round " << round << " n " << n);
        Compare(p);
    }
}

TEST(QelTriangulator, ConvexOutlinesWithCollinearPointsMatch)
{
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> per(0, 3);
    for (int round = 0; round < 100; ++round) {
        // A rectangle or a regular polygon with extra points on its edges.
        const int corners = 3 + round % 6;
        CQelAreaCoord2D p;
        for (int c = 0; c < corners; ++c) {
            const double a0 = 2 * M_PI * c / corners, a1 = 2 * M_PI * (c + 1) / corners;
            const CQelCoord2D p0(10 * std::cos(a0), 10 * std::sin(a0)), p1(10 * std::cos(a1), 10 * std::sin(a1));
            const int extra = per(rng);
            for (int e = 0; e <= extra; ++e) {
                const double t = static_cast<double>(e) / (extra + 1);
                p.push_back({p0.m_x + t * (p1.m_x - p0.m_x), p0.m_y + t * (p1.m_y - p0.m_y)});
            }
        }
        SCOPED_TRACE(testing::Message() << "round " << round);
        Compare(p);
    }
}

TEST(QelTriangulator, TangledAndNearlyRepeatedOutlinesMatch)
{
    std::mt19937 rng(3);
    std::uniform_int_distribution<int> coord(0, 4);
    std::uniform_real_distribution<double> tiny(-2e-5, 2e-5);
    for (int round = 0; round < 400; ++round) {
        // Any order of grid points: crossing, touching and repeated vertices.
        const int n = 3 + round % 6;
        CQelAreaCoord2D p;
        for (int i = 0; i < n; ++i) p.push_back({static_cast<double>(coord(rng)), static_cast<double>(coord(rng))});
        if (round % 2) {
            // A vertex a hair beside another: equal as points, apart for the
            // distance test.
            const size_t i = static_cast<size_t>(round) % p.size();
            p.insert(p.begin() + static_cast<std::ptrdiff_t>(i) + 1, {p[i].m_x + tiny(rng), p[i].m_y + 2e-6});
        }
        SCOPED_TRACE(testing::Message() << "round " << round);
        Compare(p);
    }
}

TEST(QelTriangulator, RingsWhoseEndsNearlyMeetMatch)
{
    // An open ring: the outer arc out, the inner arc back, started at the
    // outer arc's last vertex or the inner arc's second last. Its two ends
    // lie far apart in the vertex order; closed to a hair the outline
    // touches itself and must not pass for simple, opened it must.
    for (const int m : {12, 40}) {
        for (const double gap : {4e-7, 1e-3, 0.5}) {
            const double g = std::asin(gap / 20);
            std::vector<CQelCoord2D> ring;
            for (int i = 0; i < 2 * m; ++i) {
                const int step = i < m ? i : 2 * m - 1 - i;
                const double a = g + (2 * M_PI - 2 * g) * step / (m - 1);
                const double r = i < m ? 10 : 6;
                ring.push_back({r * std::cos(a), r * std::sin(a)});
            }
            for (const int first : {m - 1, 2 * m - 2}) {
                CQelAreaCoord2D p;
                for (size_t i = 0; i < ring.size(); ++i)
                    p.push_back(ring[(i + static_cast<size_t>(first)) % ring.size()]);
                p.SetArea();
                p.SetMaxMin();
                SCOPED_TRACE(testing::Message() << "m " << m << " gap " << gap << " first " << first);
                EXPECT_EQ(p.CheckCross2(), gap > 1e-6);
                Compare(p);
            }
        }
    }
}

TEST(QelTriangulator, AppendsAfterWhatTheListHeld)
{
    // Convex with points on one edge; the list's first entry stays first.
    const CQelAreaCoord2D p = [] {
        CQelAreaCoord2D q;
        for (CQelCoord2D v : {CQelCoord2D(0, 0), CQelCoord2D(1, 0), CQelCoord2D(1, 1), CQelCoord2D(1, 2),
                              CQelCoord2D(1, 3), CQelCoord2D(0, 3)})
            q.push_back(v);
        return q;
    }();
    CQelAreaCoord2DArray got, want;
    got.push_back(p);
    want.push_back(p);
    EXPECT_EQ(p.Triangulate(got), PlainTriangulate(p, want));
    ExpectSame(got, want);
}

TEST(QelTriangulator, LargeOutlinesNeedNoDeepStack)
{
    // A regular polygon cuts into n - 2 triangles; a hundred thousand
    // vertices would overflow the stack of a recursive cut.
    const int n = 100000;
    CQelAreaCoord2D p;
    for (int i = 0; i < n; ++i) p.push_back({std::cos(2 * M_PI * i / n), std::sin(2 * M_PI * i / n)});
    CQelAreaCoord2DArray out;
    ASSERT_TRUE(p.Triangulate(out));
    EXPECT_EQ(out.size(), static_cast<size_t>(n - 2));
    double area = 0;
    for (const CQelAreaCoord2D& t : out) area += t.Area();
    EXPECT_NEAR(area, p.Area(), 1e-9);
}

} // namespace
