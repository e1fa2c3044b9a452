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

namespace {

// The box of a segment of the angle plane, widened by far more than the
// distances at which two segments are taken to meet: segments whose boxes
// are apart have no point in common.
struct SegmentBox {
    double x0, y0, x1, y1;
    SegmentBox(const CQelCoord2D& a, const CQelCoord2D& b)
        : x0(std::min(a.m_x, b.m_x) - 1e-5), y0(std::min(a.m_y, b.m_y) - 1e-5), x1(std::max(a.m_x, b.m_x) + 1e-5),
          y1(std::max(a.m_y, b.m_y) + 1e-5)
    {
    }
    bool Meets(const SegmentBox& o) const { return x0 <= o.x1 && o.x0 <= x1 && y0 <= o.y1 && o.y0 <= y1; }
};

} // namespace

int CSpherePolyArea::CalcCrossPoint(CQelProgressCore* progress, const CSpherePolyArea& other)
{
    int code = 0;
    const int m = static_cast<int>(other.size());
    // The other face stays as it is: its edges' boxes are worked out once
    // and filed by azimuth, and only the edges whose boxes meet are measured,
    // in their own order.
    std::vector<SegmentBox> boxes;
    boxes.reserve(static_cast<std::size_t>(m));
    for (int k = 0; k < m; ++k)
        boxes.emplace_back(SphereAnglePoint(other.Point(k)), SphereAnglePoint(other.Point(k + 1 == m ? 0 : k + 1)));
    double lo = 0, hi = 0, bottom = 0, top = 0;
    for (std::size_t k = 0; k < boxes.size(); ++k) {
        lo = k == 0 ? boxes[k].x0 : std::min(lo, boxes[k].x0);
        hi = k == 0 ? boxes[k].x1 : std::max(hi, boxes[k].x1);
        bottom = k == 0 ? boxes[k].y0 : std::min(bottom, boxes[k].y0);
        top = k == 0 ? boxes[k].y1 : std::max(top, boxes[k].y1);
    }
    const int buckets = std::max(1, m);
    const double width = (hi - lo) / buckets;
    auto bucketOf = [&](double x) {
        if (!(width > 0)) return 0;
        const double b = std::floor((x - lo) / width);
        return b < 0 ? 0 : b >= buckets ? buckets - 1 : static_cast<int>(b);
    };
    // The edges of each bucket, one list after another.
    std::vector<int> start(static_cast<std::size_t>(buckets) + 1, 0), filed;
    for (const SegmentBox& box : boxes)
        for (int b = bucketOf(box.x0); b <= bucketOf(box.x1); ++b) ++start[static_cast<std::size_t>(b) + 1];
    for (std::size_t b = 0; b < static_cast<std::size_t>(buckets); ++b) start[b + 1] += start[b];
    filed.resize(static_cast<std::size_t>(start.back()));
    {
        std::vector<int> fill(start.begin(), start.end() - 1);
        for (int k = 0; k < m; ++k)
            for (int b = bucketOf(boxes[static_cast<std::size_t>(k)].x0); b <= bucketOf(boxes[static_cast<std::size_t>(k)].x1); ++b)
                filed[static_cast<std::size_t>(fill[static_cast<std::size_t>(b)]++)] = k;
    }
    std::vector<int> near;
    for (int i = 0; i < static_cast<int>(size()) && code == 0; ++i) {
        near.clear();
        {
            const int e = i + 1 == static_cast<int>(size()) ? 0 : i + 1;
            const SegmentBox edge(SphereAnglePoint(Point(i)), SphereAnglePoint(Point(e)));
            if (m > 0 && edge.x0 <= hi && lo <= edge.x1 && edge.y0 <= top && bottom <= edge.y1)
                for (int b = bucketOf(edge.x0); b <= bucketOf(edge.x1); ++b)
                    for (int at = start[static_cast<std::size_t>(b)]; at < start[static_cast<std::size_t>(b) + 1]; ++at) {
                        const int k = filed[static_cast<std::size_t>(at)];
                        if (edge.Meets(boxes[static_cast<std::size_t>(k)])) near.push_back(k);
                    }
            std::sort(near.begin(), near.end());
            near.erase(std::unique(near.begin(), near.end()), near.end());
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
                const bool apart = !SegmentBox(SphereAnglePoint(Point(i)), SphereAnglePoint(Point(e)))
                                        .Meets(boxes[static_cast<std::size_t>(k)]);
                if (!empty && !same && !apart) {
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
