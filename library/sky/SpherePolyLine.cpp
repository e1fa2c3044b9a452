// The point pool, loose edges and the walk of their outer outline.
#include "library/core/QelAssert.hpp"
#include "library/geometry/QelCommon.hpp"
#include "library/sky/SphereBlkDataNew.hpp"

#include <cmath>
#include <cstdint>
#include <unordered_map>

namespace {

// Three-way comparison at a tolerance.
int Compare(double v, double tolerance)
{
    // A difference within the tolerance counts as zero, so near-equal values compare as equal
    // rather than by sign.
    if (std::fabs(v) <= tolerance) return 0;
    return v > 0 ? 1 : -1;
}

// Packs an ordered pair of point indices into one key, beg in the high 32 bits and end in the low
// 32, so (a, b) and (b, a) give different keys.
std::uint64_t EdgeKey(int beg, int end)
{
    return static_cast<std::uint64_t>(static_cast<std::uint32_t>(beg)) << 32 | static_cast<std::uint32_t>(end);
}

CSphereCoordD2D PoolPoint(double ad, double ae, int tag)
{
    CSphereCoordD2D p;
    p.m_AD = ad;
    p.m_AE = ae;
    p.m_Tag = tag;
    return p;
}

} // namespace

// ---- pool

namespace {

// Cells wider than the search distance: a point within it of another lies
// in the other's cell or in one of the eight around it.
constexpr double kCell = 1e-5;
// Coordinates at or beyond this size skip the grid and go to the far list, which keeps floor(x /
// kCell) well inside a 64-bit integer (1e6 / 1e-5 = 1e11).
constexpr double kFar = 1e6;
// Room at a cell's edge: a query closer than this to a border also searches the neighbour across
// it. It is three times the 1e-6 search distance.
constexpr double kBorder = 3e-6;

// The negated test also rejects NaN coordinates, which then go to the far list. Example: x =
// 2.5e-5 gives cx = floor(2.5) = 2.
bool CellOf(const CQelCoord2D& p, std::int64_t& cx, std::int64_t& cy)
{
    if (!(std::fabs(p.m_x) < kFar && std::fabs(p.m_y) < kFar)) return false;
    cx = static_cast<std::int64_t>(std::floor(p.m_x / kCell));
    cy = static_cast<std::int64_t>(std::floor(p.m_y / kCell));
    return true;
}

// Distinct cells may share a key: their points are only candidates.
std::uint64_t CellKey(std::int64_t cx, std::int64_t cy)
{
    return static_cast<std::uint64_t>(cx) * 0x9E3779B97F4A7C15ULL ^ static_cast<std::uint64_t>(cy);
}

} // namespace

// Indexes only the pool points added since the last call, tracked by m_Indexed. If the pool has
// shrunk below that count, the grid and far list are rebuilt from scratch. It is const because it
// only fills cache members.
void CSpherePolyCoordArray::Index() const
{
    if (m_Indexed > size()) {
        m_Cells.clear();
        m_Far.clear();
        m_Indexed = 0;
    }
    for (; m_Indexed < size(); ++m_Indexed) {
        std::int64_t cx = 0, cy = 0;
        const int i = static_cast<int>(m_Indexed);
        if (CellOf(SphereAnglePoint((*this)[m_Indexed]), cx, cy)) m_Cells[CellKey(cx, cy)].push_back(i);
        else m_Far.push_back(i);
    }
}

// Returns the lowest pool index within 1e-6 of p, or -1. A query that has no cell falls back to a
// linear scan of the whole pool.
int CSpherePolyCoordArray::Search(const CSphereCoordD2D& p) const
{
    const CQelCoord2D q = SphereAnglePoint(p);
    auto near = [&](std::size_t i) { return std::fabs(length_2point(SphereAnglePoint((*this)[i]), q)) <= 1e-6; };
    std::int64_t cx = 0, cy = 0;
    if (!CellOf(q, cx, cy)) {
        for (std::size_t i = 0; i < size(); ++i)
            if (near(i)) return static_cast<int>(i);
        return -1;
    }
    Index();
    // The first in pool order of those within reach, as a scan would find.
    int first = -1;
    auto offer = [&](int i) {
        if ((first < 0 || i < first) && near(static_cast<std::size_t>(i))) first = i;
    };
    // Far points have no cell, so every grid query checks all of them.
    for (int i : m_Far) offer(i);
    // A neighbouring cell can hold a point within reach only when the point
    // lies near their border (with room for the rounding of the cells).
    const double fx = q.m_x - static_cast<double>(cx) * kCell, fy = q.m_y - static_cast<double>(cy) * kCell;
    const std::int64_t x0 = fx < kBorder ? -1 : 0, x1 = fx > kCell - kBorder ? 1 : 0;
    const std::int64_t y0 = fy < kBorder ? -1 : 0, y1 = fy > kCell - kBorder ? 1 : 0;
    for (std::int64_t dx = x0; dx <= x1; ++dx)
        for (std::int64_t dy = y0; dy <= y1; ++dy) {
            const auto cell = m_Cells.find(CellKey(cx + dx, cy + dy));
            if (cell == m_Cells.end()) continue;
            for (int i : cell->second) offer(i);
        }
    return first;
}

// Reuses any existing point within reach, and that point keeps its own coordinates and tag. Only a
// new point is appended, at the end of the pool.
int CSpherePolyCoordArray::Add(const CSphereCoordD2D& p)
{
    const int found = Search(p);
    if (found >= 0) return found;
    push_back(p);
    return static_cast<int>(size()) - 1;
}

// ---- edges

void CSpherePolyLine::CalcAngle()
{
    const CSphereCoordD2D& b = begC();
    const CSphereCoordD2D& e = endC();
    const double dx = e.m_AD - b.m_AD;
    const double dy = e.m_AE - b.m_AE;
    // Headings are taken on the raw AD/AE values, not through SphereAnglePoint. m_endAngle is the
    // heading of the same edge walked backwards, pi away from m_begAngle.
    m_begAngle = std::atan2(dy, dx);
    m_endAngle = std::atan2(-dy, -dx);
}

CSpherePolyLineArray::CSpherePolyLineArray(const CSpherePolyLineArray& other)
    : std::vector<CSpherePolyLine>(other), m_Outline(other.m_Outline), m_PolyCoord(other.m_PolyCoord)
{
    // The key set is not copied. DropKeys makes AddLine rebuild it before it is used.
    DropKeys();
    // The copied edges still point at other's pool, so they are redirected to this object's own
    // copy.
    RepointEdges();
}

CSpherePolyLineArray& CSpherePolyLineArray::operator=(const CSpherePolyLineArray& other)
{
    if (this == &other) return *this;
    std::vector<CSpherePolyLine>::operator=(other);
    m_Outline = other.m_Outline;
    m_PolyCoord = other.m_PolyCoord;
    RepointEdges();
    DropKeys();
    return *this;
}

void CSpherePolyLineArray::RepointEdges()
{
    for (CSpherePolyLine& line : *this) line.m_pPolyCoord = &m_PolyCoord;
}

void CSpherePolyLineArray::AddLine(const CSphereCoordD2D& p, const CSphereCoordD2D& q)
{
    // Orders the ends so that beg has the smaller AE, or the smaller AD when AE ties. Because of
    // this, (p, q) and (q, p) yield the same directed edge and the same key.
    bool pFirst;
    if (q.m_AE > p.m_AE) pFirst = true;
    else if (p.m_AE > q.m_AE) pFirst = false;
    else pFirst = q.m_AD > p.m_AD;
    CSpherePolyLine line;
    line.m_pPolyCoord = &m_PolyCoord;
    line.m_beg = m_PolyCoord.Add(pFirst ? p : q);
    line.m_end = m_PolyCoord.Add(pFirst ? q : p);
    // Ends that the pool merges into one point make no edge.
    if (line.m_beg == line.m_end) return;
    line.CalcAngle();
    if (m_Keyed > size()) DropKeys();
    // Keys lazily cover edges that were added since the last key update, including those added
    // through Split and Insert after DropKeys.
    for (; m_Keyed < size(); ++m_Keyed) m_Keys.insert(EdgeKey((*this)[m_Keyed].m_beg, (*this)[m_Keyed].m_end));
    // A second edge with the same pool ends is dropped.
    if (!m_Keys.insert(EdgeKey(line.m_beg, line.m_end)).second) return;
    push_back(line);
    m_Keyed = size();
}

void CSpherePolyLineArray::Insert(int position, const CSpherePolyLine& line)
{
    // Inserting in the middle shifts positions, so the count of already-keyed edges no longer
    // describes a prefix.
    DropKeys();
    insert(begin() + position, line);
}

bool CSpherePolyLineArray::Split(int k, int x)
{
    // The reference dies when Insert reallocates the vector. That is why line.m_end is set before
    // the insert and why edge k is looked up again afterwards.
    CSpherePolyLine& line = (*this)[static_cast<std::size_t>(k)];
    if (x == line.m_beg || x == line.m_end) return false;
    DropKeys();
    CSpherePolyLine rest;
    rest.m_pPolyCoord = &m_PolyCoord;
    rest.m_beg = x;
    rest.m_end = line.m_end;
    rest.CalcAngle();
    line.m_end = x;
    line.m_pPolyCoord = &m_PolyCoord;
    Insert(k + 1, rest);
    (*this)[static_cast<std::size_t>(k)].CalcAngle();
    return true;
}

// For every ordered pair of edges, it splits each edge at the first pooled point where the other
// meets it. Pieces are inserted right after the edge they came from, so the loops reach them
// later. An index that lies past an insertion is bumped so it still names the same edge.
void CSpherePolyLineArray::CalcCrossPoint()
{
    for (int i = 0; i < static_cast<int>(size()); ++i) {
        for (int j = 0; j < static_cast<int>(size()) && i < static_cast<int>(size()); ++j) {
            QEL_ASSERT(0 <= i && i < static_cast<int>(size()));
            QEL_ASSERT(0 <= j && j < static_cast<int>(size()));
            if (i == j) continue;
            const CSpherePolyLine& li = (*this)[static_cast<std::size_t>(i)];
            const CSpherePolyLine& lj = (*this)[static_cast<std::size_t>(j)];
            const CQelCoord2D A = SphereAnglePoint(li.begC()), B = SphereAnglePoint(li.endC());
            const CQelCoord2D C = SphereAnglePoint(lj.begC()), D = SphereAnglePoint(lj.endC());
            // ri holds points on edge i, from a crossing or from the ends of edge j lying along i.
            // rj holds the same for edge j.
            const std::vector<int> ri = ::CalcCrossPoint(&m_PolyCoord, A, B, C, D);
            const std::vector<int> rj = ::CalcCrossPoint(&m_PolyCoord, C, D, A, B);
            if (ri.empty() && !rj.empty()) {
                // Split(j) inserts at j + 1, and when j < i that position is at or before i, so i
                // moves up by one.
                if (Split(j, rj.front()) && j < i) ++i;
            } else if (rj.empty() && !ri.empty()) {
                if (Split(i, ri.front()) && i < j) ++j;
            } else if (!ri.empty()) {
                // Splitting the higher index first keeps the lower index valid; the second split
                // then shifts the higher index by one.
                if (i < j) {
                    Split(j, rj.front());
                    if (Split(i, ri.front())) ++j;
                } else {
                    Split(i, ri.front());
                    if (Split(j, rj.front())) ++i;
                }
            }
        }
    }
}

// ref encodes a walked edge. ref = k + 1 means edge k walked from beg to end; -(k + 1) means it is
// walked backwards; 0 means no edge. Example: ref = -3 returns edge 2's m_endAngle.
double CSpherePolyLineArray::GetAngle(int ref) const
{
    if (ref > 0) return (*this)[static_cast<std::size_t>(ref - 1)].m_begAngle;
    return (*this)[static_cast<std::size_t>(-ref - 1)].m_endAngle;
}

namespace {

int StartOf(const CSpherePolyLineArray& lines, int ref)
{
    const CSpherePolyLine& l = lines[static_cast<std::size_t>(ref > 0 ? ref - 1 : -ref - 1)];
    return ref > 0 ? l.m_beg : l.m_end;
}

int ArrivalOf(const CSpherePolyLineArray& lines, int ref)
{
    const CSpherePolyLine& l = lines[static_cast<std::size_t>(ref > 0 ? ref - 1 : -ref - 1)];
    return ref > 0 ? l.m_end : l.m_beg;
}

} // namespace

// Picks the lowest AE among the begin points, then the largest AD among the ends at exactly that
// AE. Of the walks leaving that point, it returns the one with the smallest heading. It needs at
// least one edge, because candidates.front() is read.
int CSpherePolyLineArray::GetMinYIndex() const
{
    const double pi = SphereRatioPi();
    double y0 = 0.0;
    for (std::size_t k = 0; k < size(); ++k)
        if (k == 0 || (*this)[k].begC().m_AE < y0) y0 = (*this)[k].begC().m_AE;

    std::vector<int> candidates;
    double x0 = 0.0;
    auto offer = [&](int ref, const CSphereCoordD2D& start) {
        if (candidates.empty()) {
            candidates.push_back(ref);
            x0 = start.m_AD;
        } else if (start.m_AD > x0) {
            candidates.assign(1, ref);
            x0 = start.m_AD;
        } else if (start.m_AD == x0) {
            candidates.push_back(ref);
        }
    };
    for (std::size_t k = 0; k < size(); ++k) {
        const int ref = static_cast<int>(k) + 1;
        if ((*this)[k].begC().m_AE == y0) offer(ref, (*this)[k].begC());
        if ((*this)[k].endC().m_AE == y0) offer(-ref, (*this)[k].endC());
    }
    // Headings from the lowest point run from 0 to pi; one that the merging
    // of close points has turned a little below the axis is taken as the
    // nearest direction of that range.
    auto heading = [&](int ref) {
        const double a = GetAngle(ref);
        // Example: -0.01 stays and comes first, near heading 0; -3.1 becomes about 3.18, which
        // sorts after pi.
        return a < -pi / 2 ? a + 2 * pi : a;
    };
    int best = candidates.front();
    for (std::size_t i = 1; i < candidates.size(); ++i)
        if (heading(candidates[i]) < heading(best)) best = candidates[i];
    return best;
}

// Collects every walk leaving the arrival point of ref, except ref's own edge. A loop edge is
// listed once, as forward.
int CSpherePolyLineArray::Search(int ref) const
{
    const int to = ArrivalOf(*this, ref);
    const int own = ref > 0 ? ref - 1 : -ref - 1;
    std::vector<int> candidates;
    for (std::size_t k = 0; k < size(); ++k) {
        if (static_cast<int>(k) == own) continue;
        if ((*this)[k].m_beg == to) candidates.push_back(static_cast<int>(k) + 1);
        else if ((*this)[k].m_end == to) candidates.push_back(-(static_cast<int>(k) + 1));
    }
    return Turn(ref, candidates);
}

// Returns the candidate with the smallest signed turn from ref's heading, or 0 if there is none.
// Example: arriving heading east, headings pi/2 (t = pi/2) and -pi/2 (t = -pi/2) lead to -pi/2.
// Candidates that lead back to ref's start are skipped.
int CSpherePolyLineArray::Turn(int ref, const std::vector<int>& candidates) const
{
    const double pi = SphereRatioPi();
    const int from = StartOf(*this, ref);
    int best = 0;
    double bestTurn = 0.0;
    for (int c : candidates) {
        if (ArrivalOf(*this, c) == from) continue;
        // t is brought into roughly (-pi, pi]. A value of exactly pi drops to -pi in the first
        // loop and is raised back to pi in the second.
        double t = GetAngle(c) - GetAngle(ref);
        while (t >= pi - 2e-16) t -= 2 * pi;
        while (t <= -pi + 2e-16) t += 2 * pi;
        if (best == 0 || t < bestTurn) {
            best = c;
            bestTurn = t;
        }
    }
    return best;
}

// Returns 0 when the walk closes on its first point and 4 otherwise. Outline points are appended
// to m_Outline, which is not cleared here.
int CSpherePolyLineArray::Create2()
{
    DropKeys();
    // Of edges between the same points in the same direction the last
    // stays.
    {
        std::unordered_map<std::uint64_t, std::size_t> last;
        for (std::size_t i = 0; i < size(); ++i) last[EdgeKey((*this)[i].m_beg, (*this)[i].m_end)] = i;
        std::vector<CSpherePolyLine> kept;
        for (std::size_t i = 0; i < size(); ++i)
            if (last[EdgeKey((*this)[i].m_beg, (*this)[i].m_end)] == i) kept.push_back((*this)[i]);
        std::vector<CSpherePolyLine>::operator=(std::move(kept));
    }
    // In order, an edge goes when no other edge left ends at one of its
    // ends: the edges at each point are counted.
    {
        std::unordered_map<int, int> ends;
        for (const CSpherePolyLine& l : *this) {
            ++ends[l.m_beg];
            ++ends[l.m_end];
        }
        std::vector<CSpherePolyLine> kept;
        for (const CSpherePolyLine& l : *this) {
            // A loop edge adds two to the count of its one point.
            const int own = l.m_beg == l.m_end ? 2 : 1;
            // The pass is single: an edge kept earlier is not rechecked when later removals leave
            // its end bare. Example: with c-d then d-e, where e is bare, c-d is kept (d counts 2)
            // and then d-e goes.
            if (ends[l.m_beg] > own && ends[l.m_end] > own) {
                kept.push_back(l);
            } else {
                --ends[l.m_beg];
                --ends[l.m_end];
            }
        }
        std::vector<CSpherePolyLine>::operator=(std::move(kept));
    }
    // GetMinYIndex needs at least one edge.
    if (empty()) return 4;

    // The edges at each point, in order, for the walk.
    std::unordered_map<int, std::vector<int>> at;
    for (std::size_t k = 0; k < size(); ++k) {
        at[(*this)[k].m_beg].push_back(static_cast<int>(k));
        if ((*this)[k].m_end != (*this)[k].m_beg) at[(*this)[k].m_end].push_back(static_cast<int>(k));
    }
    std::vector<int> candidates;
    auto next = [&](int ref) {
        const int to = ArrivalOf(*this, ref);
        const int own = ref > 0 ? ref - 1 : -ref - 1;
        candidates.clear();
        for (int k : at[to]) {
            if (k == own) continue;
            candidates.push_back((*this)[static_cast<std::size_t>(k)].m_beg == to ? k + 1 : -(k + 1));
        }
        return Turn(ref, candidates);
    };

    int r = GetMinYIndex();
    m_Outline.push_back(StartOf(*this, r));
    m_Outline.push_back(ArrivalOf(*this, r));
    for (;;) {
        const int n = next(r);
        if (n == 0) return 4; // a dead end: no outline
        const int a = ArrivalOf(*this, n);
        r = n;
        if (a == m_Outline.front()) return 0;
        // A closed outline has at most as many points as there are edges, so a longer one means
        // the walk is circling without returning to its start.
        if (m_Outline.size() > size()) return 4;
        m_Outline.push_back(a);
    }
}

// Trapezoid (shoelace) sum over the closed outline; an empty outline gives 0. Example:
// (0,0),(1,0),(1,1),(0,1) gives 2 / 2 = 1, so counter-clockwise outlines come out positive.
double CSpherePolyLineArray::GetArea() const
{
    const std::size_t n = m_Outline.size();
    double sum = 0.0;
    for (std::size_t k = 0; k < n; ++k) {
        const CSphereCoordD2D& prev = m_PolyCoord[static_cast<std::size_t>(m_Outline[k == 0 ? n - 1 : k - 1])];
        const CSphereCoordD2D& cur = m_PolyCoord[static_cast<std::size_t>(m_Outline[k])];
        sum += (prev.m_AD - cur.m_AD) * (prev.m_AE + cur.m_AE);
    }
    return sum / 2;
}

// ---- segment crossing

int CalcCrossPoint(CSpherePolyCoordArray* pool, const CQelCoord2D& SrcLineBeg, const CQelCoord2D& SrcLineEnd,
                   const CQelCoord2D& OtherLineBeg, const CQelCoord2D& OtherLineEnd, int found[2])
{
    // Pools where the other segment meets the source segment, writing at most two pool indices
    // into found and returning how many.
    int count = 0;
    // A segment of no length has no direction to meet anything along.
    if (!(SrcLineBeg.m_x != SrcLineEnd.m_x || SrcLineBeg.m_y != SrcLineEnd.m_y)) return count;
    const CQelCoord2D& S = SrcLineBeg;
    const CQelCoord2D& P = OtherLineBeg;
    const CQelCoord2D& Q = OtherLineEnd;
    double c = 0, s = 0, L = 0;
    // c and s are used as the direction of the source segment and L as its length. aX is then the
    // distance of a point along the segment and hX its signed side distance, positive to the left.
    CalcCosSin(S, SrcLineEnd, &c, &s, &L);
    const double aP = (P.m_x - S.m_x) * c + (P.m_y - S.m_y) * s;
    const double hP = -(P.m_x - S.m_x) * s + (P.m_y - S.m_y) * c;
    const double aQ = (Q.m_x - S.m_x) * c + (Q.m_y - S.m_y) * s;
    const double hQ = -(Q.m_x - S.m_x) * s + (Q.m_y - S.m_y) * c;

    // Both ends are at nearly the same side distance, so the segments are treated as parallel. If
    // they lie on the line, each end of the other segment whose position falls within 0..L (±1e-6)
    // is pooled at its projection, in order along the line.
    if (std::fabs(hP - hQ) <= 5e-7) {
        if (Compare(hP, 1e-7) != 0) return count;
        const bool inOrder = aP <= aQ;
        const double along[2] = {inOrder ? aP : aQ, inOrder ? aQ : aP};
        for (int i = 0; i < 2; ++i) {
            const double a = along[i];
            if (Compare(a, 1e-6) < 0 || Compare(a - L, 1e-6) > 0) continue;
            // Tag 0 marks only P's projection when P comes first; every other point is tagged 1.
            const int tag = i == 0 && inOrder ? 0 : 1;
            found[count++] = pool->Add(PoolPoint(S.m_x + a * c, S.m_y + a * s, tag));
        }
        return count;
    }
    // Both ends on the same side, beyond 1e-6, means no crossing.
    if (hP < hQ) {
        if (Compare(hP, 1e-6) > 0 || Compare(hQ, 1e-6) < 0) return count;
    } else {
        if (Compare(hQ, 1e-6) > 0 || Compare(hP, 1e-6) < 0) return count;
    }
    // Interpolates the along-position at side distance 0. Example: aP = 1, hP = -1, aQ = 3, hQ = 1
    // gives t = 2.
    const double t = (aQ - aP) / (hQ - hP) * (0 - hP) + aP;
    const double X = S.m_x + t * c;
    const double Y = S.m_y + t * s;
    double c2 = 0, s2 = 0, L2 = 0;
    CalcCosSin(P, Q, &c2, &s2, &L2);
    const double t2 = (X - P.m_x) * c2 + (Y - P.m_y) * s2;
    // The crossing must lie within both segments, with a 1e-7 margin.
    if (Compare(t, 1e-7) >= 0 && Compare(t - L, 1e-7) <= 0 && Compare(t2, 1e-7) >= 0 && Compare(t2 - L2, 1e-7) <= 0)
        found[count++] = pool->Add(PoolPoint(X, Y, 1));
    return count;
}

// Wraps the array form as a vector of zero to two pool indices.
std::vector<int> CalcCrossPoint(CSpherePolyCoordArray* pool, const CQelCoord2D& SrcLineBeg,
                                const CQelCoord2D& SrcLineEnd, const CQelCoord2D& OtherLineBeg,
                                const CQelCoord2D& OtherLineEnd)
{
    int found[2];
    const int count = CalcCrossPoint(pool, SrcLineBeg, SrcLineEnd, OtherLineBeg, OtherLineEnd, found);
    return std::vector<int>(found, found + count);
}
