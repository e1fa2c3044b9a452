// Projected faces: closed lists of pool indices with edge flags, their
// boxes, and the points where their own or other faces' edges meet them.
#include "library/core/QelProgressCore.hpp"
#include "library/geometry/QelCommon.hpp"
#include "library/sky/SphereBlkDataNew.hpp"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <optional>
#include <vector>

void CSpherePolyArea::Start(CSpherePolyCoordArray* pool)
{
    clear();
    m_pPolyCoord = pool;
    m_Min = CQelCoord2D(DBL_MAX, DBL_MAX);
    m_Max = CQelCoord2D(-DBL_MAX, -DBL_MAX);
}

const CSphereCoordD2D& CSpherePolyArea::Point(int position) const
{
    return (*m_pPolyCoord)[static_cast<std::size_t>((*this)[static_cast<std::size_t>(position)].m_Idx)];
}

void CSpherePolyArea::SetMaxMin(int n)
{
    const CSphereCoordD2D& p = (*m_pPolyCoord)[static_cast<std::size_t>(n)];
    if (p.m_AD < m_Min.m_x) m_Min.m_x = p.m_AD;
    if (p.m_AE < m_Min.m_y) m_Min.m_y = p.m_AE;
    if (p.m_AD > m_Max.m_x) m_Max.m_x = p.m_AD;
    if (p.m_AE > m_Max.m_y) m_Max.m_y = p.m_AE;
}

void CSpherePolyArea::AddIdx(int n)
{
    if (!empty() && back().m_Idx == n) return;
    push_back(CSpherePolyAreaFlag(n));
    SetMaxMin(n);
}

bool CSpherePolyArea::InsertIdx(int position, const CSpherePolyAreaFlag& entry)
{
    insert(begin() + position, entry);
    SetMaxMin(entry.m_Idx);
    return true;
}

int CSpherePolyArea::SearchIdx(int a, int b) const
{
    if (empty()) return 0;
    int c = static_cast<int>(size()) - 1;
    for (int k = 0; k < static_cast<int>(size()); ++k) {
        const int ic = (*this)[static_cast<std::size_t>(c)].m_Idx;
        const int ik = (*this)[static_cast<std::size_t>(k)].m_Idx;
        if (ic == a && ik == b) return c + 1;
        if (ic == b && ik == a) return -(c + 1);
        c = k;
    }
    return 0;
}

int CSpherePolyArea::SearchIdx(int a) const
{
    for (std::size_t k = 0; k < size(); ++k)
        if ((*this)[k].m_Idx == a) return static_cast<int>(k);
    return -1;
}

double CSpherePolyArea::GetArea() const
{
    const int n = static_cast<int>(size());
    double sum = 0.0;
    int c = n - 1;
    for (int k = 0; k < n; ++k) {
        const CSphereCoordD2D& pc = Point(c);
        const CSphereCoordD2D& pk = Point(k);
        sum += (pc.m_AD - pk.m_AD) * (pc.m_AE + pk.m_AE);
        c = k;
    }
    return sum / 2;
}

int CSpherePolyArea::CalcCrossPoint(CQelProgressCore*)
{
    for (int i = 0; i < static_cast<int>(size()); ++i) {
        int e = i + 1 == static_cast<int>(size()) ? 0 : i + 1;
        for (int j = 0; j < static_cast<int>(size()); ++j) {
            if (j == i || j == e) continue;
            const CQelCoord2D A = SphereAnglePoint(Point(i)), B = SphereAnglePoint(Point(e)), P = SphereAnglePoint(Point(j));
            double c = 0, s = 0, L = 0;
            CalcCosSin(A, B, &c, &s, &L);
            const double along = (P.m_x - A.m_x) * c + (P.m_y - A.m_y) * s;
            const double across = -(P.m_x - A.m_x) * s + (P.m_y - A.m_y) * c;
            if (along > 1e-6 && along - L < -1e-6 && std::fabs(across) <= 1e-6) {
                const CSpherePolyAreaFlag copy = (*this)[static_cast<std::size_t>(j)];
                insert(begin() + i + 1, copy);
                if (i < j) ++j;
                e = i + 1;
            }
        }
    }
    return 0;
}

template <class Cells>
void CSphereEdgeBoxes::Filing::File(int cells, int edges, Cells cellsOf)
{
    start.assign(static_cast<std::size_t>(cells) + 1, 0);
    for (int k = 0; k < edges; ++k) cellsOf(k, [&](int c) { ++start[static_cast<std::size_t>(c) + 1]; });
    for (std::size_t c = 0; c < static_cast<std::size_t>(cells); ++c) start[c + 1] += start[c];
    filed.resize(static_cast<std::size_t>(start.back()));
    std::vector<int> fill(start.begin(), start.end() - 1);
    for (int k = 0; k < edges; ++k)
        cellsOf(k, [&](int c) { filed[static_cast<std::size_t>(fill[static_cast<std::size_t>(c)]++)] = k; });
}

CSphereEdgeBoxes::CSphereEdgeBoxes(const CSpherePolyArea& face)
{
    const int m = static_cast<int>(face.size());
    m_Boxes.reserve(static_cast<std::size_t>(m));
    for (int k = 0; k < m; ++k)
        m_Boxes.push_back(Of(SphereAnglePoint(face.Point(k)), SphereAnglePoint(face.Point(k + 1 == m ? 0 : k + 1))));
    for (std::size_t k = 0; k < m_Boxes.size(); ++k) {
        const Box& b = m_Boxes[k];
        m_All = k == 0 ? b
                       : Box{std::min(m_All.x0, b.x0), std::min(m_All.y0, b.y0), std::max(m_All.x1, b.x1),
                             std::max(m_All.y1, b.y1)};
    }
    m_X = CSphereGrid(m_All.x0, m_All.x1, std::max(1, m));
    m_Y = CSphereGrid(m_All.y0, m_All.y1, std::min(16, m_X.cells));
    // Level edges by azimuth, lowest first in each bucket: a search skips
    // those below its box. The others in cells of azimuth and height.
    m_Level.File(m_X.cells, m, [&](int k, auto file) {
        const Box& box = m_Boxes[static_cast<std::size_t>(k)];
        if (Level(box))
            for (int b = m_X.Of(box.x0); b <= m_X.Of(box.x1); ++b) file(b);
    });
    for (int b = 0; b < m_X.cells; ++b)
        std::sort(m_Level.Begin(b), m_Level.End(b), [&](int p, int q) {
            return m_Boxes[static_cast<std::size_t>(p)].y0 < m_Boxes[static_cast<std::size_t>(q)].y0;
        });
    m_Sloped.File(m_X.cells * m_Y.cells, m, [&](int k, auto file) {
        const Box& box = m_Boxes[static_cast<std::size_t>(k)];
        if (!Level(box))
            for (int b = m_X.Of(box.x0); b <= m_X.Of(box.x1); ++b)
                for (int r = m_Y.Of(box.y0); r <= m_Y.Of(box.y1); ++r) file(b * m_Y.cells + r);
    });
    m_Seen.assign(static_cast<std::size_t>(m), 0);
}

void CSphereEdgeBoxes::Near(const Box& box, std::vector<int>& out) const
{
    out.clear();
    if (m_Boxes.empty() || !box.Meets(m_All)) return;
    const int first = m_X.Of(box.x0), last = m_X.Of(box.x1);
    const int low = m_Y.Of(box.y0), high = m_Y.Of(box.y1);
    // A box over as many cells as there are edges: every edge tested once,
    // in order, costs less.
    if (static_cast<std::size_t>(last - first + 1) * static_cast<std::size_t>(high - low + 2) >= m_Boxes.size()) {
        for (std::size_t k = 0; k < m_Boxes.size(); ++k)
            if (box.Meets(m_Boxes[k])) out.push_back(static_cast<int>(k));
        return;
    }
    if (++m_Stamp == 0) {
        std::fill(m_Seen.begin(), m_Seen.end(), 0);
        m_Stamp = 1;
    }
    auto offer = [&](int k) {
        unsigned& seen = m_Seen[static_cast<std::size_t>(k)];
        if (seen == m_Stamp) return;
        seen = m_Stamp;
        if (box.Meets(m_Boxes[static_cast<std::size_t>(k)])) out.push_back(k);
    };
    for (int b = first; b <= last; ++b) {
        // A level box reaches at most kLevel above its foot (and a rounding).
        auto at = std::lower_bound(m_Level.Begin(b), m_Level.End(b), box.y0 - 2 * kLevel,
                                   [&](int k, double y) { return m_Boxes[static_cast<std::size_t>(k)].y0 < y; });
        for (; at != m_Level.End(b) && m_Boxes[static_cast<std::size_t>(*at)].y0 <= box.y1; ++at) offer(*at);
        for (int r = low; r <= high; ++r)
            for (auto k = m_Sloped.Begin(b * m_Y.cells + r); k != m_Sloped.End(b * m_Y.cells + r); ++k) offer(*k);
    }
    std::sort(out.begin(), out.end());
}

int CSpherePolyArea::CalcCrossPoint(CQelProgressCore* progress, const CSpherePolyArea& other)
{
    return CalcCrossPoint(progress, other, CSphereEdgeBoxes(other));
}

const CSphereSideLines::Line* CSpherePolyArea::Along(const CSphereSideLines& lines, int position) const
{
    const int next = position + 1 == static_cast<int>(size()) ? 0 : position + 1;
    if ((*this)[static_cast<std::size_t>(position)].m_Idx == (*this)[static_cast<std::size_t>(next)].m_Idx) return nullptr;
    return lines.Holding(Point(position), Point(next));
}

void CSphereEdgeRuns::Start(const CSpherePolyArea& face, const CSphereSideLines* lines)
{
    const int n = static_cast<int>(face.size());
    runs.clear();
    runs.reserve(static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k) {
        const CSphereCoordD2D &a = face.Point(k), &b = face.Point(k + 1 == n ? 0 : k + 1);
        const bool alongX = std::fabs(b.m_AD - a.m_AD) >= std::fabs(b.m_AE - a.m_AE);
        const double run = alongX ? b.m_AD - a.m_AD : b.m_AE - a.m_AE;
        const int dir = run > 0 ? 1 : run < 0 ? -1 : 0;
        Run r{1,
              {std::min(a.m_AD, b.m_AD), std::min(a.m_AE, b.m_AE), std::max(a.m_AD, b.m_AD), std::max(a.m_AE, b.m_AE)},
              alongX,
              dir,
              dir != 0,
              lines ? lines->Holding(a, b) : nullptr,
              lines ? (lines->Holding(a, a) != nullptr) + (lines->Holding(b, b) != nullptr) : 0,
              0,
              0,
              0,
              0,
              k,
              false};
        r.c0 = r.Along(a);
        r.h0 = r.Across(a);
        r.slope = dir != 0 ? (r.Across(b) - r.h0) / (r.Along(b) - r.c0) : 0;
        runs.push_back(r);
    }
}

// Far above the rounding of a height on the line, far below the widening.
static constexpr double kRound = 1e-9;

CSphereEdgeBoxes::Box CSphereEdgeRuns::Run::Band(double from, double to) const
{
    const double lo = std::min(from, to), hi = std::max(from, to);
    const double ha = Chord(lo), hb = Chord(hi);
    const double down = std::min(ha, hb) - dev - kRound, up = std::max(ha, hb) + dev + kRound;
    // Within the box of all its points too.
    return alongX ? CSphereEdgeBoxes::Box{std::max(lo, box.x0), std::max(down, box.y0), std::min(hi, box.x1),
                                          std::min(up, box.y1)}
                  : CSphereEdgeBoxes::Box{std::max(down, box.x0), std::max(lo, box.y0), std::min(up, box.x1),
                                          std::min(hi, box.y1)};
}

bool CSphereEdgeRuns::Keep(const CSpherePolyArea& face, std::vector<Run>& runs)
{
    if (runs.size() > kKept) return false;
    const int n = static_cast<int>(face.size());
    int at = 0;
    for (Run& run : runs) {
        run.at = at;
        run.repeats = false;
        for (int p = at; p < at + run.pieces; ++p) {
            const CSphereCoordD2D& q = face.Point(p);
            if (!std::isfinite(q.m_AD) || !std::isfinite(q.m_AE)) return false;
            run.repeats = run.repeats || face[static_cast<std::size_t>(p)].m_Idx
                                             == face[static_cast<std::size_t>(p + 1 == n ? 0 : p + 1)].m_Idx;
        }
        at += run.pieces;
    }
    return at == n;
}

using Box = CSphereEdgeBoxes::Box;

// Of n positions from at, the first not past (those past come first).
template <class Past>
static int skip(int at, int n, Past past)
{
    while (n > 0) {
        const int half = n / 2;
        if (past(at + half)) {
            at += half + 1;
            n -= half + 1;
        } else {
            n = half;
        }
    }
    return at;
}

void CSphereEdgeRuns::Beside::Look(const CSphereEdgeBoxes& boxes, const Box& asked, int cells)
{
    m_Asked = asked;
    boxes.Near(asked, m_Held);
    m_AlongX = asked.x1 - asked.x0 >= asked.y1 - asked.y0;
    // A few edges are as quickly tested all.
    const int count = m_Held.size() <= kFew ? 1 : std::clamp(std::min(cells, static_cast<int>(m_Held.size())), 1, 1024);
    m_Cells = m_AlongX ? CSphereGrid(asked.x0, asked.x1, count) : CSphereGrid(asked.y0, asked.y1, count);
    if (count == 1) return;
    m_Start.assign(static_cast<std::size_t>(m_Cells.cells) + 1, 0);
    for (std::size_t h = 0; h < m_Held.size(); ++h)
        for (int c = First(boxes[m_Held[h]]); c <= Last(boxes[m_Held[h]]); ++c) ++m_Start[static_cast<std::size_t>(c) + 1];
    for (std::size_t c = 0; c + 1 < m_Start.size(); ++c) m_Start[c + 1] += m_Start[c];
    m_Filed.resize(static_cast<std::size_t>(m_Start.back()));
    m_Fill.assign(m_Start.begin(), m_Start.end() - 1);
    for (std::size_t h = 0; h < m_Held.size(); ++h)
        for (int c = First(boxes[m_Held[h]]); c <= Last(boxes[m_Held[h]]); ++c)
            m_Filed[static_cast<std::size_t>(m_Fill[static_cast<std::size_t>(c)]++)] = static_cast<int>(h);
    m_Seen.assign(m_Held.size(), 0);
    m_Stamp = 0;
}

void CSphereEdgeRuns::Beside::Near(const CSphereEdgeBoxes& boxes, const Box& edge, std::vector<int>& out)
{
    out.clear();
    if (m_Cells.cells == 1) {
        for (int k : m_Held)
            if (edge.Meets(boxes[k])) out.push_back(k);
        return;
    }
    if (++m_Stamp == 0) {
        std::fill(m_Seen.begin(), m_Seen.end(), 0);
        m_Stamp = 1;
    }
    for (int c = First(edge); c <= Last(edge); ++c)
        for (int f = m_Start[static_cast<std::size_t>(c)]; f < m_Start[static_cast<std::size_t>(c) + 1]; ++f) {
            const int h = m_Filed[static_cast<std::size_t>(f)];
            unsigned& seen = m_Seen[static_cast<std::size_t>(h)];
            if (seen == m_Stamp) continue;
            seen = m_Stamp;
            if (edge.Meets(boxes[m_Held[static_cast<std::size_t>(h)]])) out.push_back(h);
        }
    // The looked-up edges are in order already.
    std::sort(out.begin(), out.end());
    for (int& h : out) h = m_Held[static_cast<std::size_t>(h)];
}

int CSpherePolyArea::CalcCrossPoint(CQelProgressCore* progress, const CSpherePolyArea& other,
                                    const CSphereEdgeBoxes& boxes, const CSphereSideLines* lines,
                                    CSphereEdgeRuns* runs)
{
    using Run = CSphereEdgeRuns::Run;
    int code = 0;
    const int m = static_cast<int>(other.size());
    std::optional<CSphereEdgeRuns> own;
    if (!runs) runs = &own.emplace(*this, lines);
    // Only the other face's edges whose boxes meet are measured, in their
    // own order. The pieces of an edge lie within the box of its points:
    // the other face's edges near it are looked up once for them all (a
    // piece poking out, at the crossing's tolerance, looks for itself).
    constexpr double kSlack = 1e-5;
    std::vector<int>& near = runs->near;
    CSphereEdgeRuns::Beside& beside = runs->beside;
    const std::vector<Run>* known = runs->other;
    // A run out of order of more pieces is left to the boxes' lookup.
    constexpr int kWalked = 32;
    // Far beyond the crossing's reach, and a rounding on top.
    constexpr double kWide = 1e-5 + kRound;
    auto widen = [](const Box& b) { return Box{b.x0 - kWide, b.y0 - kWide, b.x1 + kWide, b.y1 + kWide}; };
    // A piece passed as one that finds nothing is asked about as the walk
    // over it would ask: once for each edge of the other face and once more,
    // not at all when it runs along a line.
    auto pass = [&](const Run& run, int from, int to) {
        for (int p = from; progress && p < to && code == 0; ++p) {
            if (lines && run.onLines >= 2 && Along(*lines, p)) continue;
            for (int k = 0; k <= m; ++k)
                if (progress->CheckAbort()) {
                    code = 1;
                    break;
                }
        }
    };
    // The box of the piece from position p.
    auto piece = [&](int p) {
        return CSphereEdgeBoxes::Of(SphereAnglePoint(Point(p)),
                                    SphereAnglePoint(Point(p + 1 == static_cast<int>(size()) ? 0 : p + 1)));
    };
    // Each edge of the other face meets an edge of this one at two points
    // at most, so no more go in; past that the pieces no longer shorten,
    // and the crossing stops with no outline rather than run on.
    const long long budget = 2LL * (m + 1) * (static_cast<long long>(size()) + 1);
    long long inserted = 0;
    int pos = 0;
    for (Run& run : runs->runs) {
        if (code != 0) break;
        const int from = pos;
        int to = from + run.pieces;
        const Box around{run.box.x0 - 1e-5, run.box.y0 - 1e-5, run.box.x1 + 1e-5, run.box.y1 + 1e-5};
        // Most edges of a long outline lie clear of the other face: they
        // are passed at once, as is an edge whose pieces all run along a
        // line; of an edge whose pieces follow each other, the pieces before
        // and after the other face's box.
        if (!around.Meets(boxes.All()) || run.on) {
            pass(run, from, to);
            pos = to;
            continue;
        }
        if (run.ordered && run.pieces > 1) {
            const Box& all = boxes.All();
            auto lo = [&](const Box& b) { return run.alongX ? b.x0 : b.y0; };
            auto hi = [&](const Box& b) { return run.alongX ? b.x1 : b.y1; };
            auto before = [&](int p) {
                const Box b = piece(p);
                return run.dir > 0 ? hi(b) < lo(all) : lo(b) > hi(all);
            };
            auto after = [&](int p) {
                const Box b = piece(p);
                return run.dir > 0 ? lo(b) > hi(all) : hi(b) < lo(all);
            };
            // The first piece not before, and the first after from there.
            const int first = skip(from, to - from, before);
            const int last = skip(first, to - first, [&](int p) { return !after(p); });
            pass(run, from, first);
            pos = first;
            to = last;
        }
        const int tail = from + run.pieces - to;
        bool looked = false;
        // As boxes.Near, from the other face's runs where they are known:
        // those along a line left out (their pieces are never measured),
        // of one in order only the pieces over the box's span.
        auto nearOf = [&](const Box& edge) {
            bool walk = !known;
            for (std::size_t r = 0; known && r < known->size() && !walk; ++r) {
                const Run& o = (*known)[r];
                walk = !o.ordered && o.pieces > kWalked && widen(o.box).Meets(edge);
            }
            if (walk) {
                boxes.Near(edge, near);
                return;
            }
            near.clear();
            for (const Run& o : *known) {
                if ((o.on && !o.repeats) || !widen(o.box).Meets(edge)) continue;
                int first = 0, last = o.pieces;
                if (o.ordered) {
                    const double lo = (o.alongX ? edge.x0 : edge.y0) - kWide, hi = (o.alongX ? edge.x1 : edge.y1) + kWide;
                    const double keyLo = o.dir > 0 ? lo : -hi, keyHi = o.dir > 0 ? hi : -lo;
                    auto key = [&](int q) {
                        const int at = o.at + q;
                        return o.dir * o.Along(other.Point(at >= m ? at - m : at));
                    };
                    // From the piece that reaches the span's start to the
                    // one that starts by its end.
                    first = std::max(skip(0, o.pieces + 1, [&](int q) { return key(q) < keyLo; }) - 1, 0);
                    last = std::min(skip(first, o.pieces + 1 - first, [&](int q) { return key(q) <= keyHi; }), o.pieces);
                }
                for (int q = first; q < last; ++q)
                    if (edge.Meets(boxes[o.at + q])) near.push_back(o.at + q);
            }
        };
        // Two segments yield a point only where they come within the
        // crossing's tolerance (2e-6) of each other. Whether an edge of the
        // other face comes into a box: its runs along a line are never
        // measured; of one in order, the stretch over the box's span lies
        // within its band, any other within the box of its points.
        auto comesInto = [&](const Box& b) {
            for (const Run& o : *known) {
                if (o.on && !o.repeats) continue;
                Box ob = o.box;
                if (o.ordered) {
                    const double lo = std::max(o.alongX ? b.x0 : b.y0, o.alongX ? o.box.x0 : o.box.y0);
                    const double hi = std::min(o.alongX ? b.x1 : b.y1, o.alongX ? o.box.x1 : o.box.y1);
                    if (lo > hi) continue;
                    ob = o.Band(lo, hi);
                }
                if (ob.Meets(b)) return true;
            }
            return false;
        };
        // The first piece from s on, before e, that an edge of the other
        // face comes within 1e-5 of, by halves (the left first); e when
        // none. A piece passed would measure only edges too far to yield a
        // point, which puts nothing in, not even into the pool.
        auto firstNear = [&](auto& self, int s, int e) -> int {
            const int n = static_cast<int>(size());
            const Box b = widen(run.Band(run.Along(Point(s)), run.Along(Point(e >= n ? e - n : e))));
            const bool finite = std::isfinite(b.x0) && std::isfinite(b.y0) && std::isfinite(b.x1) && std::isfinite(b.y1);
            if (finite && !comesInto(b)) return e;
            if (e - s == 1) return s;
            const int mid = s + (e - s) / 2;
            const int at = self(self, s, mid);
            return at < mid ? at : self(self, mid, e);
        };
        for (int i = pos; i < from + run.pieces - tail && code == 0; ++i) {
            // The pieces of a run in order that nothing comes near are
            // passed; the pieces a split puts after one are looked at in turn.
            if (known && run.ordered) {
                const int at = firstNear(firstNear, i, from + run.pieces - tail);
                pass(run, i, at);
                i = at;
                if (i == from + run.pieces - tail || code != 0) break;
            }
            int e = i + 1 == static_cast<int>(size()) ? 0 : i + 1;
            Box edge = piece(i);
            if (!edge.Meets(boxes.All())) {
                pass(run, i, i + 1);
                continue;
            }
            if (lines && run.onLines >= 2 && Along(*lines, i)) continue;
            if (known) {
                nearOf(edge);
            } else {
                if (!looked) {
                    // Around the pieces left to look at.
                    Box rest = edge;
                    for (int q = i + 1; q < from + run.pieces - tail; ++q) {
                        const CSphereCoordD2D& p = Point(q + 1 == static_cast<int>(size()) ? 0 : q + 1);
                        rest = {std::min(rest.x0, p.m_AD - 1e-5), std::min(rest.y0, p.m_AE - 1e-5),
                                std::max(rest.x1, p.m_AD + 1e-5), std::max(rest.y1, p.m_AE + 1e-5)};
                    }
                    beside.Look(boxes, {rest.x0 - kSlack, rest.y0 - kSlack, rest.x1 + kSlack, rest.y1 + kSlack},
                                from + run.pieces - tail - i);
                    looked = true;
                }
                if (beside.Holds(edge))
                    beside.Near(boxes, edge, near);
                else
                    boxes.Near(edge, near);
            }
            // The edge from i only shortens while points go into it: an edge
            // apart from it stays apart. A progress object is asked after
            // every pair, measured or not.
            auto measure = [&](int k) {
                const int f = k + 1 == m ? 0 : k + 1;
                const int idxI = (*this)[static_cast<std::size_t>(i)].m_Idx;
                const int idxE = (*this)[static_cast<std::size_t>(e)].m_Idx;
                const bool empty = idxI == idxE;
                const bool same =
                    idxI == other[static_cast<std::size_t>(k)].m_Idx && idxE == other[static_cast<std::size_t>(f)].m_Idx;
                const bool apart = !edge.Meets(boxes[k]);
                if (empty || same || apart || (lines && other.Along(*lines, k))) return;
                int r[2];
                const int found = ::CalcCrossPoint(m_pPolyCoord, SphereAnglePoint(Point(i)), SphereAnglePoint(Point(e)),
                                                   SphereAnglePoint(other.Point(k)), SphereAnglePoint(other.Point(f)), r);
                // Only a point strictly between the piece's ends shortens it:
                // the crossing's tolerance also answers a point up to 1e-6
                // behind its start, and two pool points 1e-6 apart there
                // (a wall seen end-on from 1e-6 m off its line) were put in
                // by turns without end.
                const CQelCoord2D a = SphereAnglePoint(Point(i)), b = SphereAnglePoint(Point(e));
                const double ex = b.m_x - a.m_x, ey = b.m_y - a.m_y;
                auto between = [&](int idx) {
                    const CQelCoord2D q = SphereAnglePoint((*m_pPolyCoord)[static_cast<std::size_t>(idx)]);
                    const double along = (q.m_x - a.m_x) * ex + (q.m_y - a.m_y) * ey;
                    return along > 0 && along < ex * ex + ey * ey;
                };
                bool split = false;
                for (int t = found - 1; t >= 0; --t)
                    if (r[t] != idxI && r[t] != idxE && between(r[t])) {
                        if (++inserted > budget) {
                            code = 4;
                            return;
                        }
                        InsertIdx(i + 1, CSpherePolyAreaFlag(r[t]));
                        const CSphereCoordD2D& p = Point(i + 1);
                        run.box = {std::min(run.box.x0, p.m_AD), std::min(run.box.y0, p.m_AE),
                                   std::max(run.box.x1, p.m_AD), std::max(run.box.y1, p.m_AE)};
                        ++run.pieces;
                        split = true;
                        if (run.on && !CSphereSideLines::On(*run.on, p)) run.on = nullptr;
                        if (lines && lines->Holding(p, p)) ++run.onLines;
                        // Still in order between the piece's ends, and how far
                        // off the edge's line?
                        const CSphereCoordD2D& a = Point(i);
                        const int beyond = i + 2 >= static_cast<int>(size()) ? i + 2 - static_cast<int>(size()) : i + 2;
                        const CSphereCoordD2D& b = Point(beyond);
                        if (!(run.dir * (run.Along(p) - run.Along(a)) >= 0 && run.dir * (run.Along(b) - run.Along(p)) >= 0))
                            run.ordered = false;
                        const double off = std::fabs(run.Across(p) - run.Chord(run.Along(p)));
                        if (!(off <= DBL_MAX)) run.ordered = false;
                        else run.dev = std::max(run.dev, off);
                    }
                if (split) {
                    e = i + 1;
                    edge = piece(i);
                }
            };
            if (!progress) {
                for (int k : near)
                    if (code == 0) measure(k);
                continue;
            }
            for (int k = 0, c = 0; k < m && code == 0; ++k) {
                for (const int next = c < static_cast<int>(near.size()) ? near[static_cast<std::size_t>(c)] : m;
                     k < next; ++k)
                    if (progress->CheckAbort()) {
                        code = 1;
                        break;
                    }
                if (code != 0 || k == m) break;
                ++c;
                measure(k);
                if (progress->CheckAbort()) code = 1;
            }
            if (code == 0 && progress && progress->CheckAbort()) code = 1;
        }
        pass(run, from + run.pieces - tail, from + run.pieces);
        pos = from + run.pieces;
    }
    return code;
}
