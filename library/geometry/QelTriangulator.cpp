// The triangulation engine. Every piece of the polygon is a cycle of vertex
// numbers threaded through next/prev links, so cutting a piece costs the
// links of its two ends; the pieces waiting for their turn sit on an explicit
// stack. A tried cut that fails is undone from a log of changed links.
//
// A piece already known to be simple only needs the new diagonal tested
// against its own edges, and a box tree over the vertex order finds the few
// edges near enough to matter. Each candidate that passes the box test gets
// the exact crossing test, so the answers are those of testing every pair.
#include "library/geometry/QelTriangulator.hpp"

#include <algorithm>
#include <cfloat>
#include <cstdint>
#include <utility>
#include <vector>

namespace qel_triangulate {
namespace {

struct Box {
    double x0 = DBL_MAX, y0 = DBL_MAX, x1 = -DBL_MAX, y1 = -DBL_MAX;
    void Add(const CQelCoord2D& p)
    {
        x0 = std::min(x0, p.m_x);
        y0 = std::min(y0, p.m_y);
        x1 = std::max(x1, p.m_x);
        y1 = std::max(y1, p.m_y);
    }
    void Add(const Box& b)
    {
        x0 = std::min(x0, b.x0);
        y0 = std::min(y0, b.y0);
        x1 = std::max(x1, b.x1);
        y1 = std::max(y1, b.y1);
    }
    void Grow(double m)
    {
        x0 -= m;
        y0 -= m;
        x1 += m;
        y1 += m;
    }
    bool Meets(const Box& b) const { return x0 <= b.x1 && b.x0 <= x1 && y0 <= b.y1 && b.y0 <= y1; }
    bool Holds(const CQelCoord2D& p) const { return x0 <= p.m_x && p.m_x <= x1 && y0 <= p.m_y && p.m_y <= y1; }
};

// A segment clipped against boxes (slab clipping), its steps' inverses
// worked out once: the boxes carry a margin far above their rounding.
class SegmentProbe {
public:
    SegmentProbe(const CQelCoord2D& a, const CQelCoord2D& b) : m_o{a.m_x, a.m_y}
    {
        const double d[2] = {b.m_x - a.m_x, b.m_y - a.m_y};
        for (int axis = 0; axis < 2; ++axis) {
            m_flat[axis] = d[axis] == 0;
            m_inv[axis] = m_flat[axis] ? 0 : 1 / d[axis];
        }
    }
    bool Meets(const Box& box) const
    {
        double t0 = 0, t1 = 1;
        const double lo[2] = {box.x0, box.y0};
        const double hi[2] = {box.x1, box.y1};
        for (int axis = 0; axis < 2; ++axis) {
            if (m_flat[axis]) {
                if (m_o[axis] < lo[axis] || m_o[axis] > hi[axis]) return false;
                continue;
            }
            double ta = (lo[axis] - m_o[axis]) * m_inv[axis];
            double tb = (hi[axis] - m_o[axis]) * m_inv[axis];
            if (ta > tb) std::swap(ta, tb);
            t0 = std::max(t0, ta);
            t1 = std::min(t1, tb);
            if (t0 > t1) return false;
        }
        return true;
    }

private:
    double m_o[2];
    double m_inv[2];
    bool m_flat[2];
};

Box SegmentBox(const CQelCoord2D& a, const CQelCoord2D& b)
{
    Box box;
    box.Add(a);
    box.Add(b);
    return box;
}

// Boxes over runs of consecutive vertices, grown by a margin beyond which no
// crossing test or vertex-distance test can answer true. Leaf i holds the
// edges that start at its vertices and the diagonals added since.
class VertexBoxTree {
public:
    static constexpr int kLeaf = 8;
    static constexpr int kFan = 8;

    VertexBoxTree(const CQelAreaCoord2D& poly, double margin) : m_poly(poly), m_margin(margin)
    {
        const int n = static_cast<int>(poly.size());
        const int leaves = (n + kLeaf - 1) / kLeaf;
        m_levels.emplace_back(static_cast<size_t>(leaves));
        for (int v = 0; v < n; ++v) {
            Box& b = m_levels[0][static_cast<size_t>(v / kLeaf)];
            b.Add(poly[static_cast<size_t>(v)]);
            b.Add(poly[static_cast<size_t>(v + 1 == n ? 0 : v + 1)]);
        }
        for (Box& b : m_levels[0]) b.Grow(margin);
        while (m_levels.back().size() > 1) {
            const std::vector<Box>& below = m_levels.back();
            std::vector<Box> above((below.size() + kFan - 1) / kFan);
            for (size_t i = 0; i < below.size(); ++i) above[i / kFan].Add(below[i]);
            m_levels.push_back(std::move(above));
        }
        m_extra.resize(static_cast<size_t>(leaves));
        m_stack.resize(m_levels.size() * kFan);
    }

    void AddSegment(int u, int w)
    {
        size_t i = static_cast<size_t>(u / kLeaf);
        m_extra[i].emplace_back(u, w);
        ++m_extraCount;
        Box grown = SegmentBox(m_poly[static_cast<size_t>(u)], m_poly[static_cast<size_t>(w)]);
        grown.Grow(m_margin);
        for (std::vector<Box>& level : m_levels) {
            level[i].Add(grown);
            i /= kFan;
        }
    }

    // Calls f(u, w) for the segments whose leaves the segment a-b passes;
    // stops and answers false as soon as f does.
    template <class F>
    bool VisitSegmentsNear(const CQelCoord2D& a, const CQelCoord2D& b, F&& f) const
    {
        const SegmentProbe probe(a, b);
        return Walk(
            [&](const Box& box) { return probe.Meets(box); },
            [&](size_t leaf) {
                const int n = static_cast<int>(m_poly.size());
                const int first = static_cast<int>(leaf) * kLeaf;
                const int last = std::min(n, first + kLeaf);
                for (int u = first; u < last; ++u)
                    if (!f(u, u + 1 == n ? 0 : u + 1)) return false;
                for (const auto& [u, w] : m_extra[leaf])
                    if (!f(u, w)) return false;
                return true;
            });
    }

    // Calls f(first, last) for the vertex runs of the leaves that the
    // segment a-b passes; stops and answers false as soon as f does.
    template <class F>
    bool VisitRunsNear(const CQelCoord2D& a, const CQelCoord2D& b, F&& f) const
    {
        const SegmentProbe probe(a, b);
        const int n = static_cast<int>(m_poly.size());
        return Walk([&](const Box& box) { return probe.Meets(box); },
                    [&](size_t leaf) {
                        const int first = static_cast<int>(leaf) * kLeaf;
                        return f(first, std::min(n, first + kLeaf));
                    });
    }
    bool HasExtra() const { return m_extraCount != 0; }

    // Calls f(v) for every vertex of the leaves that meet the box.
    template <class F>
    void VisitVerticesIn(const Box& query, F&& f) const
    {
        Walk([&](const Box& box) { return box.Meets(query); },
             [&](size_t leaf) {
                 const int n = static_cast<int>(m_poly.size());
                 const int first = static_cast<int>(leaf) * kLeaf;
                 const int last = std::min(n, first + kLeaf);
                 for (int v = first; v < last; ++v)
                     if (query.Holds(m_poly[static_cast<size_t>(v)])) f(v);
                 return true;
             });
    }

private:
    struct Node {
        size_t level, index;
    };

    template <class Enter, class Leaf>
    bool Walk(Enter&& enter, Leaf&& leaf) const
    {
        // A depth-first walk holds at most kFan nodes per level.
        Node* const stack = m_stack.data();
        size_t top = 0;
        stack[top++] = {m_levels.size() - 1, 0};
        while (top != 0) {
            const Node node = stack[--top];
            if (!enter(m_levels[node.level][node.index])) continue;
            if (node.level == 0) {
                if (!leaf(node.index)) return false;
                continue;
            }
            const size_t below = m_levels[node.level - 1].size();
            const size_t first = node.index * kFan;
            const size_t last = std::min(below, first + kFan);
            // Children pushed last-first are visited in vertex order.
            for (size_t c = last; c-- > first;) stack[top++] = {node.level - 1, c};
        }
        return true;
    }

    const CQelAreaCoord2D& m_poly;
    double m_margin;
    std::vector<std::vector<Box>> m_levels;
    std::vector<std::vector<std::pair<int, int>>> m_extra;
    mutable std::vector<Node> m_stack;
    size_t m_extraCount = 0;
};

// One cycle of vertices: its first vertex, vertex count, the number of its
// reflex vertices, whether it is known to be simple, and whether it was made
// by an apex step (then its three-vertex pieces carry no stored area).
struct Piece {
    int start = 0;
    int size = 0;
    int id = 0;
    int reflex = 0;
    int8_t simple = -1; // -1 not yet known
    bool fromApex = false;
};

enum class Step : uint8_t { Enter, Apex, Search, AfterFirst, AfterSecond, ApexAfterFirst, ApexAfterSecond };

struct Frame {
    Piece z;
    Step step = Step::Enter;
    // The cut being tried: reflex vertex k (its place in the cycle), the
    // candidate j, and what the second piece needs when its turn comes.
    int k = -1, kIndex = 0, j = -1, jIndex = 0;
    size_t outMark = 0, logMark = 0;
    Piece second;
    int secondInner = 0;
    int savedNextJ = -1, savedPrevK = -1;
    int coneK = -1;
    DiagonalCone cone;
};

class Engine {
    static constexpr int kNearEdges = 6;
    static constexpr int kScanEdges = 256;

public:
    Engine(const CQelAreaCoord2D& poly, CQelAreaCoord2DArray& out) : m_poly(poly), m_out(out)
    {
        m_n = static_cast<int>(poly.size());
        m_next.resize(static_cast<size_t>(m_n));
        m_prev.resize(static_cast<size_t>(m_n));
        m_label.assign(static_cast<size_t>(m_n), 0);
        double extent = 0;
        bool finite = true;
        for (int v = 0; v < m_n; ++v) {
            m_next[static_cast<size_t>(v)] = v + 1 == m_n ? 0 : v + 1;
            m_prev[static_cast<size_t>(v)] = v == 0 ? m_n - 1 : v - 1;
            const CQelCoord2D& p = poly[static_cast<size_t>(v)];
            finite = finite && std::isfinite(p.m_x) && std::isfinite(p.m_y);
            extent = std::max({extent, std::fabs(p.m_x), std::fabs(p.m_y)});
        }
        // Far beyond the 1e-6 of the tests and any rounding of coordinates
        // this large; huge or broken coordinates take the plain way.
        m_fast = finite && extent <= 1e100;
        m_margin = 1e-4 + 1e-8 * extent;
    }

    bool Run(bool apexFirst)
    {
        if (m_n < 3) return false;
        Piece top;
        top.size = m_n;
        top.id = NewId();
        for (int v = 0; v < m_n; ++v) top.reflex += Reflex(v) ? 1 : 0;
        Label(top);
        Frame f;
        f.z = top;
        f.step = apexFirst ? Step::Apex : Step::Enter;
        m_stack.push_back(f);
        while (!m_stack.empty()) {
            const size_t at = m_stack.size() - 1;
            Frame& fr = m_stack[at];
            switch (fr.step) {
            case Step::Enter:
                if (fr.z.reflex == 0) {
                    if (fr.z.size < 3) {
                        Return(false);
                    } else if (fr.z.size == 3) {
                        EmitPiece(fr.z);
                        Return(true);
                    } else {
                        StartApex(at);
                    }
                    break;
                }
                if (fr.z.simple < 0) fr.z.simple = IsSimple(fr.z) ? 1 : 0;
                fr.k = FirstReflexFrom(fr.z, fr.z.start, 0, &fr.kIndex);
                fr.j = -1;
                fr.step = Step::Search;
                break;
            case Step::Apex:
                StartApex(at);
                break;
            case Step::Search:
                if (!TryNextCut(at)) Return(false);
                break;
            case Step::AfterFirst:
            case Step::AfterSecond:
                if (!m_result) {
                    Rollback(fr);
                    fr.step = Step::Search;
                } else if (fr.step == Step::AfterFirst) {
                    StartSecond(at);
                } else {
                    Return(true);
                }
                break;
            case Step::ApexAfterFirst:
                if (!m_result)
                    Return(false);
                else
                    StartApexSecond(at);
                break;
            case Step::ApexAfterSecond:
                Return(m_result);
                break;
            }
        }
        return m_result;
    }

private:
    const CQelCoord2D& P(int v) const { return m_poly[static_cast<size_t>(v)]; }
    int& Next(int v) { return m_next[static_cast<size_t>(v)]; }
    int& Prev(int v) { return m_prev[static_cast<size_t>(v)]; }
    int NewId() { return ++m_lastId; }
    bool Reflex(int v) const
    {
        return TurnsRight(P(m_prev[static_cast<size_t>(v)]), P(v), P(m_next[static_cast<size_t>(v)]));
    }
    // Place of v in the order of the piece that starts at start.
    int Pos(const Piece& z, int v) const { return v >= z.start ? v - z.start : v - z.start + m_n; }
    bool InPiece(const Piece& z, int v) const { return m_label[static_cast<size_t>(v)] == z.id; }

    void SetLink(std::vector<int>& links, int v, int value)
    {
        int& slot = links[static_cast<size_t>(v)];
        m_log.push_back({&slot, slot});
        slot = value;
    }

    void Label(const Piece& z)
    {
        int v = z.start;
        for (int i = 0; i < z.size; ++i, v = Next(v)) m_label[static_cast<size_t>(v)] = z.id;
    }

    void Rollback(Frame& f)
    {
        if (m_out.size() > f.outMark) m_out.erase(m_out.begin() + static_cast<std::ptrdiff_t>(f.outMark), m_out.end());
        while (m_log.size() > f.logMark) {
            *m_log.back().first = m_log.back().second;
            m_log.pop_back();
        }
        Label(f.z);
    }

    // The first reflex vertex at or after from (at place index), or -1.
    int FirstReflexFrom(const Piece& z, int from, int index, int* at)
    {
        int v = from;
        for (int i = index; i < z.size; ++i, v = Next(v)) {
            if (Reflex(v)) {
                *at = i;
                return v;
            }
        }
        return -1;
    }

    void Emit(int a, int b, int c, const Piece* carrier)
    {
        CQelAreaCoord2D t;
        if (carrier && !carrier->fromApex) {
            // A piece cut from the polygon keeps its stored area and bounds.
            t.m_Area = m_poly.m_Area;
            t.m_MinX = m_poly.m_MinX;
            t.m_MaxX = m_poly.m_MaxX;
            t.m_MinY = m_poly.m_MinY;
            t.m_MaxY = m_poly.m_MaxY;
        }
        t.reserve(3);
        t.push_back(P(a));
        t.push_back(P(b));
        t.push_back(P(c));
        m_out.push_back(std::move(t));
    }
    void EmitPiece(const Piece& z) { Emit(z.start, Next(z.start), Next(Next(z.start)), &z); }

    VertexBoxTree& Tree()
    {
        if (!m_tree) {
            m_treeStore.emplace_back(m_poly, m_margin);
            m_tree = &m_treeStore.back();
            for (const auto& [u, w] : m_segments) m_tree->AddSegment(u, w);
        }
        return *m_tree;
    }
    void AddSegment(int u, int w)
    {
        if (m_tree)
            m_tree->AddSegment(u, w);
        else
            m_segments.emplace_back(u, w);
    }

    // The frame of segment s-e: the polygon's own edges keep theirs, and a
    // vertex keeps that of the last diagonal from it.
    const LineFrame& EdgeFrame(int s, int e)
    {
        if (m_edgeFrames.empty()) {
            m_edgeFrames.resize(static_cast<size_t>(m_n));
            for (int v = 0; v < m_n; ++v) m_edgeFrames[static_cast<size_t>(v)] = LineFrame(P(v), P(v + 1 == m_n ? 0 : v + 1));
            m_diagonalFrames.resize(static_cast<size_t>(m_n));
            m_diagonalEnds.assign(static_cast<size_t>(m_n), -1);
        }
        const size_t at = static_cast<size_t>(s);
        if (e == (s + 1 == m_n ? 0 : s + 1)) return m_edgeFrames[at];
        if (m_diagonalEnds[at] != e) {
            m_diagonalFrames[at] = LineFrame(P(s), P(e));
            m_diagonalEnds[at] = e;
        }
        return m_diagonalFrames[at];
    }

    // The edge u-w or w-u of piece z, as (start, end), or false.
    bool EdgeOf(const Piece& z, int u, int w, int* s, int* e)
    {
        if (InPiece(z, u) && Next(u) == w) {
            *s = u;
            *e = w;
            return true;
        }
        if (InPiece(z, w) && Next(w) == u) {
            *s = w;
            *e = u;
            return true;
        }
        return false;
    }

    // The vertex-distance test: two edges starting within 1e-6 of each
    // other. hypot is at least either difference, so most pairs skip it.
    static bool SameStart(const CQelCoord2D& p, const CQelCoord2D& q)
    {
        return std::fabs(p.m_x - q.m_x) <= 2e-6 && std::fabs(p.m_y - q.m_y) <= 2e-6 && length_2point(p, q) <= 1e-6;
    }

    // Every pair of edges of z passes the vertex-distance and crossing tests.
    bool IsSimple(const Piece& z)
    {
        if (!m_fast) return false;
        VertexBoxTree& tree = Tree();
        if (z.size == m_n && !tree.HasExtra()) return IsSimpleWhole(tree);
        int a = z.start;
        for (int i = 0; i < z.size; ++i, a = Next(a)) {
            const int a1 = Next(a);
            const CQelCoord2D& p1 = P(a);
            const CQelCoord2D& p2 = P(a1);
            Box near = SegmentBox(p1, p2);
            near.Grow(m_margin);
            const LineFrame frame(p1, p2);
            const bool ok = tree.VisitSegmentsNear(p1, p2, [&](int u, int w) {
                int s = 0, e = 0;
                if (!EdgeOf(z, u, w, &s, &e) || s == a) return true;
                const CQelCoord2D& ps = P(s);
                if (!near.Meets(SegmentBox(ps, P(e)))) return true;
                if (SameStart(p1, ps)) return false;
                return !frame.Crosses(ps, P(e));
            });
            if (!ok) return false;
        }
        return true;
    }

    // The same for the uncut polygon: a leaf's edges are its vertices in
    // order, so each vertex's distance from the line is worked out once.
    bool IsSimpleWhole(const VertexBoxTree& tree)
    {
        for (int a = 0; a < m_n; ++a) {
            const CQelCoord2D& p1 = P(a);
            const CQelCoord2D& p2 = P(a + 1 == m_n ? 0 : a + 1);
            const LineFrame frame(p1, p2);
            const bool ok = tree.VisitRunsNear(p1, p2, [&](int first, int last) {
                double ns = frame.Normal(P(first));
                for (int s = first; s < last; ++s) {
                    const int e = s + 1 == m_n ? 0 : s + 1;
                    const double ne = frame.Normal(P(e));
                    if (s != a) {
                        const CQelCoord2D& ps = P(s);
                        if (SameStart(p1, ps)) return false;
                        if (!LineFrame::OneSide(ns, ne) && frame.CrossesNear(ps, P(e), ns, ne)) return false;
                    }
                    ns = ne;
                }
                return true;
            });
            if (!ok) return false;
        }
        return true;
    }

    // Both pieces of the cut k-j of the simple piece z stay simple: only
    // pairs with the new diagonal can fail.
    bool DiagonalFits(const Piece& z, int k, int j)
    {
        const CQelCoord2D& vk = P(k);
        const CQelCoord2D& vj = P(j);
        const int pk = Pos(z, k);
        const int pj = Pos(z, j);
        Box near = SegmentBox(vk, vj);
        near.Grow(m_margin);
        const LineFrame jk(vj, vk), kj(vk, vj);
        const auto fits = [&](int s, int e) {
            const int ps = Pos(z, s);
            const bool inFirst = pk < pj ? (pk <= ps && ps < pj) : (ps >= pk || ps < pj);
            // The first piece closes with j-k, the second with k-j.
            const CQelCoord2D& d0 = inFirst ? vj : vk;
            const CQelCoord2D& d1 = inFirst ? vk : vj;
            return !(inFirst ? jk : kj).Crosses(P(s), P(e)) && !EdgeFrame(s, e).Crosses(d0, d1);
        };
        // A diagonal that fails mostly fails on an edge close to one of its
        // ends along the outline: those go first, before the box search.
        for (const int end : {k, j}) {
            int a = end, b = end;
            for (int step = 0; step < kNearEdges; ++step) {
                if (!fits(a, Next(a))) return false;
                b = Prev(b);
                if (!fits(b, Next(b))) return false;
                a = Next(a);
            }
        }
        if (z.size <= kScanEdges) {
            // A small piece's own edges are fewer than what the box walk
            // meets of the whole polygon.
            int s = z.start;
            for (int i = 0; i < z.size; ++i) {
                const int e = Next(s);
                if (near.Meets(SegmentBox(P(s), P(e))) && !fits(s, e)) return false;
                s = e;
            }
            return true;
        }
        return Tree().VisitSegmentsNear(vk, vj, [&](int u, int w) {
            int s = 0, e = 0;
            if (!EdgeOf(z, u, w, &s, &e)) return true;
            if (!near.Meets(SegmentBox(P(s), P(e)))) return true;
            return fits(s, e);
        });
    }

    // The plain test: both pieces built and checked pair by pair.
    bool PiecesSimple(int k, int firstLast, int j)
    {
        CQelAreaCoord2D a, b;
        for (int v = k;; v = Next(v)) {
            a.push_back(P(v));
            if (v == firstLast) break;
        }
        for (int v = j;; v = Next(v)) {
            b.push_back(P(v));
            if (v == k) break;
        }
        return a.CheckCross2() && b.CheckCross2();
    }

    // Walks on from the last tried cut of the piece on top of the stack to
    // the next one that leaves two simple pieces, and starts the first of
    // them; false when none is left.
    bool TryNextCut(size_t at)
    {
        for (;;) {
            Frame& f = m_stack[at];
            const Piece& z = f.z;
            if (f.k < 0) return false;
            if (f.j < 0) {
                f.j = z.start;
                f.jIndex = 0;
            } else {
                f.j = Next(f.j);
                ++f.jIndex;
            }
            if (f.jIndex >= z.size) {
                f.k = f.kIndex + 1 < z.size ? FirstReflexFrom(z, Next(f.k), f.kIndex + 1, &f.kIndex) : -1;
                f.j = -1;
                continue;
            }
            const int k = f.k, j = f.j;
            const int pk = Prev(k), nk = Next(k);
            if (j == pk || j == k || j == nk) continue;
            if (f.coneK != k) {
                f.cone = DiagonalCone(P(pk), P(k), P(nk));
                f.coneK = k;
            }
            if (!f.cone.Admits(P(j))) continue;
            // The first piece drops j when it repeats the piece's last or
            // first vertex.
            const int jp = Prev(j);
            const bool dropJ = P(j) == P(jp) || P(j) == P(k);
            const int firstLast = dropJ ? jp : j;
            const bool fits = (!dropJ && z.simple == 1 && m_fast) ? DiagonalFits(z, k, j)
                                                                  : PiecesSimple(k, firstLast, j);
            if (!fits) continue;
            StartCut(at, firstLast);
            return true;
        }
    }

    // Counts the vertices of the cycle from a to b and from c to d in turn,
    // stopping when the shorter is done: (which, its length).
    std::pair<int, int> Shorter(int a, int b, int c, int d)
    {
        int x = a, y = c, len = 1;
        for (;;) {
            if (x == b) return {0, len};
            if (y == d) return {1, len};
            x = Next(x);
            y = Next(y);
            ++len;
        }
    }

    int ReflexInner(int from, int to)
    {
        int count = 0;
        for (int v = Next(from); v != to; v = Next(v)) count += Reflex(v) ? 1 : 0;
        return count;
    }

    void RelabelRun(int from, int to, int id)
    {
        for (int v = from;; v = Next(v)) {
            m_label[static_cast<size_t>(v)] = id;
            if (v == to) break;
        }
    }

    void StartCut(size_t at, int firstLast)
    {
        Frame& f = m_stack[at];
        const int k = f.k, j = f.j;
        const Piece z = f.z;
        f.outMark = m_out.size();
        f.logMark = m_log.size();
        const bool dropJ = firstLast != j;
        // Reflex counts: the inner vertices keep theirs, the ends are new.
        const int zEnds = (Reflex(k) ? 1 : 0) + (Reflex(j) ? 1 : 0) + (dropJ && Reflex(firstLast) ? 1 : 0);
        const auto [which, len] = Shorter(k, firstLast, j, k);
        int firstInner = 0, secondInner = 0;
        if (which == 0)
            firstInner = ReflexInner(k, firstLast), secondInner = z.reflex - firstInner - zEnds;
        else
            secondInner = ReflexInner(j, k), firstInner = z.reflex - secondInner - zEnds;
        const int firstSize = which == 0 ? len : z.size - len + (dropJ ? 1 : 2);
        const int secondSize = which == 1 ? len : z.size - len + (dropJ ? 1 : 2);
        Piece first{k, firstSize, z.id, 0, 1, z.fromApex};
        Piece second{j, secondSize, z.id, 0, 1, z.fromApex};
        if (which == 0) {
            first.id = NewId();
            RelabelRun(k, firstLast, first.id);
        } else {
            second.id = NewId();
            RelabelRun(j, k, second.id);
            m_label[static_cast<size_t>(k)] = first.id;
            if (!dropJ) m_label[static_cast<size_t>(j)] = first.id;
        }
        f.savedNextJ = Next(j);
        f.savedPrevK = Prev(k);
        SetLink(m_next, firstLast, k);
        SetLink(m_prev, k, firstLast);
        AddSegment(firstLast, k);
        if (dropJ) AddSegment(k, j);
        first.reflex = firstInner + (Reflex(k) ? 1 : 0) + (Reflex(firstLast) ? 1 : 0);
        f.second = second;
        f.secondInner = secondInner;
        f.step = Step::AfterFirst;
        Push(first);
    }

    void StartSecond(size_t at)
    {
        Frame& f = m_stack[at];
        const int k = f.k, j = f.j;
        SetLink(m_next, k, j);
        SetLink(m_prev, j, k);
        SetLink(m_next, j, f.savedNextJ);
        SetLink(m_prev, k, f.savedPrevK);
        Piece second = f.second;
        m_label[static_cast<size_t>(k)] = second.id;
        m_label[static_cast<size_t>(j)] = second.id;
        second.reflex = f.secondInner + (Reflex(k) ? 1 : 0) + (Reflex(j) ? 1 : 0);
        f.step = Step::AfterSecond;
        Push(second);
    }

    void Return(bool result)
    {
        m_result = result;
        m_stack.pop_back();
    }

    void Push(const Piece& p)
    {
        Frame g;
        g.z = p;
        m_stack.push_back(g);
    }

    // The apex on the first edge: the vertex nearest to both of its ends,
    // as the sequential scan would keep it.
    int ApexVertex(const Piece& z)
    {
        const int v0 = z.start;
        const int v1 = Next(v0);
        const CQelCoord2D& p0 = P(v0);
        const CQelCoord2D& p1 = P(v1);
        double bestS = DBL_MAX, bestT = DBL_MAX;
        int best = -1;
        if (!m_fast) {
            int v = Next(v1);
            for (int m = 2; m < z.size; ++m, v = Next(v)) {
                const double s = length_2point(P(v), p0);
                const double t = length_2point(P(v), p1);
                if (s <= bestS && t <= bestT && TriangleArea(p0, p1, P(v)) > 0) {
                    bestS = s;
                    bestT = t;
                    best = v;
                }
            }
            return best;
        }
        // The first vertex with a positive triangle starts the chain; every
        // later step takes the earliest vertex no farther from either end.
        int v = Next(v1);
        for (int m = 2; m < z.size && best < 0; ++m, v = Next(v)) {
            if (TriangleArea(p0, p1, P(v)) > 0) {
                best = v;
                bestS = length_2point(P(v), p0);
                bestT = length_2point(P(v), p1);
            }
        }
        if (best < 0) return -1;
        for (;;) {
            Box q;
            q.x0 = std::max(p0.m_x - bestS, p1.m_x - bestT);
            q.x1 = std::min(p0.m_x + bestS, p1.m_x + bestT);
            q.y0 = std::max(p0.m_y - bestS, p1.m_y - bestT);
            q.y1 = std::min(p0.m_y + bestS, p1.m_y + bestT);
            q.Grow(1e-12 * (bestS + bestT + std::fabs(p0.m_x) + std::fabs(p0.m_y)) + 1e-300);
            const int after = Pos(z, best);
            int found = -1, foundPos = m_n;
            double foundS = 0, foundT = 0;
            Tree().VisitVerticesIn(q, [&](int c) {
                if (!InPiece(z, c)) return;
                const int pc = Pos(z, c);
                if (pc <= after || pc >= foundPos) return;
                const double s = length_2point(P(c), p0);
                const double t = length_2point(P(c), p1);
                if (s <= bestS && t <= bestT && TriangleArea(p0, p1, P(c)) > 0) {
                    found = c;
                    foundPos = pc;
                    foundS = s;
                    foundT = t;
                }
            });
            if (found < 0) return best;
            best = found;
            bestS = foundS;
            bestT = foundT;
        }
    }

    void StartApex(size_t at)
    {
        Frame& f = m_stack[at];
        const Piece z = f.z;
        const int v0 = z.start;
        const int v1 = Next(v0);
        const int best = ApexVertex(z);
        if (best < 0) {
            Return(false);
            return;
        }
        Emit(v0, v1, best, nullptr);
        // Remainders 1..best and best..last, 0; they share best.
        const auto [which, len] = Shorter(v1, best, best, v0);
        const int size1 = which == 0 ? len : z.size + 1 - len;
        const int size2 = z.size + 1 - size1;
        int inner1 = 0, inner2 = 0;
        if (z.reflex != 0) {
            const int ends = (Reflex(v0) ? 1 : 0) + (Reflex(v1) ? 1 : 0) + (Reflex(best) ? 1 : 0);
            if (which == 0)
                inner1 = ReflexInner(v1, best), inner2 = z.reflex - inner1 - ends;
            else
                inner2 = ReflexInner(best, v0), inner1 = z.reflex - inner2 - ends;
        }
        Piece r1{v1, size1, z.id, 0, -1, true};
        Piece r2{best, size2, z.id, 0, -1, true};
        // The shorter remainder takes a new label, even one made directly,
        // so that no vertex outside a piece carries the piece's label.
        if (which == 0) {
            r1.id = NewId();
            RelabelRun(v1, best, r1.id);
        } else {
            r2.id = NewId();
            RelabelRun(best, v0, r2.id);
            m_label[static_cast<size_t>(best)] = r1.id;
        }
        f.savedNextJ = Next(best);
        f.k = v0;
        f.j = best;
        f.second = r2;
        f.secondInner = inner2;
        f.step = Step::ApexAfterFirst;
        if (size1 == 3) Emit(v1, Next(v1), best, nullptr);
        if (size1 <= 3) {
            m_result = true;
            return;
        }
        SetLink(m_next, best, v1);
        SetLink(m_prev, v1, best);
        AddSegment(best, v1);
        r1.reflex = inner1 + (Reflex(v1) ? 1 : 0) + (Reflex(best) ? 1 : 0);
        Push(r1);
    }

    void StartApexSecond(size_t at)
    {
        Frame& f = m_stack[at];
        const int v0 = f.k, best = f.j;
        Piece r2 = f.second;
        f.step = Step::ApexAfterSecond;
        if (r2.size <= 3) {
            if (r2.size == 3) Emit(best, f.savedNextJ, v0, nullptr);
            m_result = true;
            return;
        }
        SetLink(m_next, best, f.savedNextJ);
        SetLink(m_next, v0, best);
        SetLink(m_prev, best, v0);
        AddSegment(v0, best);
        m_label[static_cast<size_t>(best)] = r2.id;
        m_label[static_cast<size_t>(v0)] = r2.id;
        r2.reflex = f.secondInner + (Reflex(v0) ? 1 : 0) + (Reflex(best) ? 1 : 0);
        Push(r2);
    }

    const CQelAreaCoord2D& m_poly;
    CQelAreaCoord2DArray& m_out;
    int m_n = 0;
    bool m_fast = false;
    double m_margin = 0;
    int m_lastId = 0;
    bool m_result = false;
    std::vector<int> m_next, m_prev, m_label;
    std::vector<std::pair<int*, int>> m_log;
    std::vector<Frame> m_stack;
    std::vector<std::pair<int, int>> m_segments;
    std::vector<LineFrame> m_edgeFrames, m_diagonalFrames;
    std::vector<int> m_diagonalEnds;
    std::vector<VertexBoxTree> m_treeStore;
    VertexBoxTree* m_tree = nullptr;
};

} // namespace

bool Triangulate(const CQelAreaCoord2D& poly, CQelAreaCoord2DArray& out, bool apexFirst)
{
    Engine engine(poly, out);
    return engine.Run(apexFirst);
}

} // namespace qel_triangulate
