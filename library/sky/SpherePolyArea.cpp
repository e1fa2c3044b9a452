// Projected faces: closed lists of pool indices with edge flags, their
// boxes, and the points where their own or other faces' edges meet them.
#include "library/core/QelProgressCore.hpp"
#include "library/geometry/QelCommon.hpp"
#include "library/sky/SphereBlkDataNew.hpp"

#include <algorithm>
#include <cfloat>
#include <cmath>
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

CSphereEdgeBoxes::Box CSphereEdgeBoxes::Of(const CQelCoord2D& a, const CQelCoord2D& b)
{
    return {std::min(a.m_x, b.m_x) - 1e-5, std::min(a.m_y, b.m_y) - 1e-5, std::max(a.m_x, b.m_x) + 1e-5,
            std::max(a.m_y, b.m_y) + 1e-5};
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

int CSphereGrid::Of(double v) const
{
    if (!(width > 0)) return 0;
    const double c = std::floor((v - lo) / width);
    return c < 0 ? 0 : c >= cells ? cells - 1 : static_cast<int>(c);
}

void CSphereEdgeBoxes::Near(const Box& box, std::vector<int>& out) const
{
    out.clear();
    if (m_Boxes.empty() || !box.Meets(m_All)) return;
    const int first = m_X.Of(box.x0), last = m_X.Of(box.x1);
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
    const int low = m_Y.Of(box.y0), high = m_Y.Of(box.y1);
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

int CSpherePolyArea::CalcCrossPoint(CQelProgressCore* progress, const CSpherePolyArea& other,
                                    const CSphereEdgeBoxes& boxes, const CSphereSideLines* lines)
{
    int code = 0;
    const int m = static_cast<int>(other.size());
    // Only the other face's edges whose boxes meet are measured, in their
    // own order.
    std::vector<int> near;
    for (int i = 0; i < static_cast<int>(size()) && code == 0; ++i) {
        {
            const int e = i + 1 == static_cast<int>(size()) ? 0 : i + 1;
            const CSphereEdgeBoxes::Box edge = CSphereEdgeBoxes::Of(SphereAnglePoint(Point(i)), SphereAnglePoint(Point(e)));
            // Most pieces of a long outline lie clear of the other face:
            // without a progress object to ask, they are passed at once.
            if (!progress && !edge.Meets(boxes.All())) continue;
            if (lines && Along(*lines, i)) continue;
            boxes.Near(edge, near);
        }
        // The edge from i only shortens while points go into it: an edge
        // apart from it stays apart. A progress object is asked after every
        // pair, measured or not.
        std::size_t c = 0;
        for (int k = progress ? 0 : near.empty() ? m : near[0]; k < m && code == 0;) {
            if (c < near.size() && near[c] == k) {
                ++c;
                const int e = i + 1 == static_cast<int>(size()) ? 0 : i + 1;
                const int f = k + 1 == m ? 0 : k + 1;
                const int idxI = (*this)[static_cast<std::size_t>(i)].m_Idx;
                const int idxE = (*this)[static_cast<std::size_t>(e)].m_Idx;
                const bool empty = idxI == idxE;
                const bool same = idxI == other[static_cast<std::size_t>(k)].m_Idx
                    && idxE == other[static_cast<std::size_t>(f)].m_Idx;
                const bool apart =
                    !CSphereEdgeBoxes::Of(SphereAnglePoint(Point(i)), SphereAnglePoint(Point(e))).Meets(boxes[k]);
                if (!empty && !same && !apart && !(lines && other.Along(*lines, k))) {
                    const std::vector<int> r =
                        ::CalcCrossPoint(m_pPolyCoord, SphereAnglePoint(Point(i)), SphereAnglePoint(Point(e)),
                                         SphereAnglePoint(other.Point(k)), SphereAnglePoint(other.Point(f)));
                    for (auto it = r.rbegin(); it != r.rend(); ++it)
                        if (*it != idxI && *it != idxE) InsertIdx(i + 1, CSpherePolyAreaFlag(*it));
                }
            }
            if (code == 0 && progress && progress->CheckAbort()) code = 1;
            k = progress ? k + 1 : c < near.size() ? near[c] : m;
        }
        if (code == 0 && progress && progress->CheckAbort()) code = 1;
    }
    return code;
}
