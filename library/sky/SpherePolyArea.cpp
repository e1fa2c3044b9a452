// Projected faces: closed lists of pool indices with edge flags, their
// boxes, and the points where their own or other faces' edges meet them.
#include "library/core/QelProgressCore.hpp"
#include "library/geometry/QelCommon.hpp"
#include "library/sky/SphereBlkDataNew.hpp"

#include <cfloat>
#include <cmath>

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

int CSpherePolyArea::CalcCrossPoint(CQelProgressCore* progress, const CSpherePolyArea& other)
{
    int code = 0;
    const int m = static_cast<int>(other.size());
    for (int i = 0; i < static_cast<int>(size()) && code == 0; ++i) {
        for (int k = 0; k < m && code == 0; ++k) {
            const int e = i + 1 == static_cast<int>(size()) ? 0 : i + 1;
            const int f = k + 1 == m ? 0 : k + 1;
            const int idxI = (*this)[static_cast<std::size_t>(i)].m_Idx;
            const int idxE = (*this)[static_cast<std::size_t>(e)].m_Idx;
            const bool empty = idxI == idxE;
            const bool same = idxI == other[static_cast<std::size_t>(k)].m_Idx
                && idxE == other[static_cast<std::size_t>(f)].m_Idx;
            if (!empty && !same) {
                const std::vector<int> r = ::CalcCrossPoint(m_pPolyCoord, SphereAnglePoint(Point(i)), SphereAnglePoint(Point(e)),
                                                            SphereAnglePoint(other.Point(k)), SphereAnglePoint(other.Point(f)));
                for (auto it = r.rbegin(); it != r.rend(); ++it)
                    if (*it != idxI && *it != idxE) InsertIdx(i + 1, CSpherePolyAreaFlag(*it));
            }
            if (code == 0 && progress && progress->CheckAbort()) code = 1;
        }
        if (code == 0 && progress && progress->CheckAbort()) code = 1;
    }
    return code;
}
