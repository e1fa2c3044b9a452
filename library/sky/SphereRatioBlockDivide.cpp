// Division of an outline polygon by a line of the angle plane. The work runs
// in the line's frame: a working point holds its position along the line in
// m_AD and its offset to the left of it in m_AE.
#include "library/core/QelShims.hpp"
#include "library/sky/SphereRatioBlock.hpp"

#include <cmath>

namespace {

int Side(const CSphereCoordD2D& p)
{
    return fcomp_sphereratio(p.m_AE);
}

// Whether the outline passes from one side of the line to the other at point
// i or on the edge that leaves it.
bool DividCheck(const CSphereCoordD2DArray& points, int i)
{
    const int n = static_cast<int>(points.size());
    const int j = i + 1 == n ? 0 : i + 1;
    if (Side(points[static_cast<std::size_t>(i)]) != 0 && Side(points[static_cast<std::size_t>(j)]) == 0)
        return false;
    int k = i;
    for (int steps = 0; steps < n && Side(points[static_cast<std::size_t>(k)]) == 0; ++steps) k = k == 0 ? n - 1 : k - 1;
    int m = j;
    for (int steps = 0; steps < n && Side(points[static_cast<std::size_t>(m)]) == 0; ++steps) m = m + 1 == n ? 0 : m + 1;
    const int sk = Side(points[static_cast<std::size_t>(k)]);
    const int sm = Side(points[static_cast<std::size_t>(m)]);
    return sk != 0 && sm != 0 && sk != sm;
}

// The points from a forward to b, both included, wrapping.
CSphereCoordD2DArray Run(const CSphereCoordD2DArray& points, int a, int b)
{
    const int n = static_cast<int>(points.size());
    CSphereCoordD2DArray run;
    for (int i = a;; i = i + 1 == n ? 0 : i + 1) {
        run.push_back(points[static_cast<std::size_t>(i)]);
        if (i == b) break;
    }
    return run;
}

} // namespace

bool CSphereRatioBlockParam::Divide(CQelCoord2D p1, CQelCoord2D p2, CSphereRatioBlockParamArray& result) const
{
    const double L = _hypot(p2.m_x - p1.m_x, p2.m_y - p1.m_y);
    if (!(L > 0)) return false;
    const double dx = (p2.m_x - p1.m_x) / L;
    const double dy = (p2.m_y - p1.m_y) / L;

    CSphereCoordD2DArray coord;
    for (const CSphereCoordD2D& v : m_pt) {
        CSphereCoordD2D w;
        w.m_AD = (v.m_AD - p1.m_x) * dx + (v.m_AE - p1.m_y) * dy;
        w.m_AE = -(v.m_AD - p1.m_x) * dy + (v.m_AE - p1.m_y) * dx;
        coord.push_back(w);
    }

    for (std::size_t i = 0; i < coord.size(); ++i) {
        const std::size_t j = i + 1 == coord.size() ? 0 : i + 1;
        if (Side(coord[i]) == Side(coord[j]) || !DividCheck(coord, static_cast<int>(i))) continue;
        const std::size_t i1 = i, i2 = j;
        // Ends that the sides tell apart but their offsets do not: too close
        // to the line to place a crossing.
        if (fcomp_sphereratio(coord[i2].m_AE - coord[i1].m_AE) == 0) return false;
        CSphereCoordD2D cross;
        cross.m_AD = coord[i].m_AD + (coord[j].m_AD - coord[i].m_AD) / (coord[j].m_AE - coord[i].m_AE) * (0 - coord[i].m_AE);
        cross.m_AE = 0.0;
        const bool atI = cross.m_AD == coord[i].m_AD && cross.m_AE == coord[i].m_AE;
        const bool atJ = cross.m_AD == coord[j].m_AD && cross.m_AE == coord[j].m_AE;
        if (!atI && !atJ) {
            coord.insert(coord.begin() + static_cast<std::ptrdiff_t>(i) + 1, cross);
            ++i;
        }
    }

    std::vector<double> xpos;
    for (const CSphereCoordD2D& w : coord)
        if (Side(w) == 0) DivideAddXpos(xpos, w.m_AD);
    if (xpos.size() < 2) return false;

    CSphereRatioBlockParamArray pieces;
    bool done = false;
    if (!DividSub(coord, xpos, pieces, &done) || !done) return false;
    for (CSphereRatioBlockParam& piece : pieces) {
        for (CSphereCoordD2D& w : piece.m_pt) {
            const double u = w.m_AD, v = w.m_AE;
            w.m_AD = u * dx - v * dy + p1.m_x;
            w.m_AE = u * dy + v * dx + p1.m_y;
        }
        result.push_back(piece);
    }
    return true;
}

bool CSphereRatioBlockParam::DividSub(CSphereCoordD2DArray& points, std::vector<double> xpos,
                                      CSphereRatioBlockParamArray& result, bool* done) const
{
    auto piece = [this](CSphereCoordD2DArray pts) {
        CSphereRatioBlockParam p(*this);
        p.m_pt = std::move(pts);
        return p;
    };
    bool left = false, right = false;
    for (const CSphereCoordD2D& w : points) {
        left = left || Side(w) > 0;
        right = right || Side(w) < 0;
    }
    if (left != right) {
        result.push_back(piece(points));
        *done = true;
        return true;
    }

    for (std::size_t i = 0; i < xpos.size();) {
        if (DividSearch(points, xpos[i]) < 0) xpos.erase(xpos.begin() + static_cast<std::ptrdiff_t>(i));
        else ++i;
    }
    if (xpos.size() < 2) return false;
    for (std::size_t ii = 1; ii < xpos.size(); ++ii)
        if (!(xpos[ii - 1] < xpos[ii])) return false;
    const int i1 = DividSearch(points, xpos[0]);
    const int i2 = DividSearch(points, xpos[1]);
    if (i1 < 0 || i2 < 0 || i1 == i2) return false; // positions the search cannot tell apart

    CSphereCoordD2DArray a = Run(points, i1, i2);
    CSphereCoordD2DArray b = Run(points, i2, i1);
    // A piece oriented like the outline is kept; a negative one shows the
    // chord running outside it; one of no area is dropped.
    const int signA = fcomp_sphereratio(CalcAreaAngle(a));
    const int signB = fcomp_sphereratio(CalcAreaAngle(b));
    xpos.erase(xpos.begin());

    if (signA < 0 || signB < 0) return DividSub(points, xpos, result, done);
    if (xpos.size() < 2) {
        if (signA > 0) {
            result.push_back(piece(a));
            *done = true;
        }
        if (signB > 0) {
            result.push_back(piece(b));
            *done = true;
        }
        return true;
    }
    if (signA > 0 && !DividSub(a, xpos, result, done)) return false;
    if (signB > 0 && !DividSub(b, xpos, result, done)) return false;
    return true;
}

int CSphereRatioBlockParam::DividSearch(const CSphereCoordD2DArray& points, double x)
{
    for (std::size_t i = 0; i < points.size(); ++i)
        if (fcomp_sphereratio(points[i].m_AD - x) == 0 && fcomp_sphereratio(points[i].m_AE) == 0)
            return static_cast<int>(i);
    return -1;
}

void CSphereRatioBlockParam::DivideAddXpos(std::vector<double>& list, double x)
{
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (*it == x) return;
        if (*it > x) {
            list.insert(it, x);
            return;
        }
    }
    list.push_back(x);
}
