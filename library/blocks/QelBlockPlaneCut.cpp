// Cut of a block by a non-vertical plane: split in plan where the plane meets
// the top and the bottom surface, then keep, drop or flatten each piece.

#include "library/blocks/QelBlockCube.hpp"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

struct CutPlane {
    double a, b, c, d;

    double Height(const CQelCoord2D& p) const { return -(a * p.m_x + b * p.m_y + d) / c; }
};

// How the surface of a block lies against the plane: some vertex above it
// (the plane lower than the surface), some below.
struct Lie {
    bool above = false;
    bool below = false;
};

Lie LieOf(const CQelBlockCube& block, const CutPlane& plane, bool bottom)
{
    Lie lie;
    for (const CQelBlockCoord& v : block.m_Coord) {
        const int s = ____fcmp(plane.Height(v) - v.GetZ(bottom));
        if (s < 0) lie.above = true;
        if (s > 0) lie.below = true;
    }
    return lie;
}

void EraseAt(std::vector<CQelBlockCube>& list, size_t i) { list.erase(list.begin() + static_cast<std::ptrdiff_t>(i)); }

} // namespace

void CQelBlockCube::CutByPlane2(const CPrfPlanParam* prf, double a, double b, double c, double d, bool bTop,
                                std::vector<CQelBlockCube>& out) const
{
    // A vertical plane has no height over a plan point.
    if (c == 0.0) return;
    const CutPlane plane{a, b, c, d};
    const size_t n = m_Coord.size();
    std::vector<CQelCoord2D> crossings;
    for (size_t k = 0; k < n; ++k) {
        const CQelBlockCoord& p = m_Coord[k == 0 ? n - 1 : k - 1];
        const CQelBlockCoord& q = m_Coord[k];
        const double zpP = plane.Height(p);
        const double zpQ = plane.Height(q);
        const double zsP = p.GetZ(!bTop);
        const double zsQ = q.GetZ(!bTop);
        const int sP = ____fcmp(zpP - zsP);
        const int sQ = ____fcmp(zpQ - zsQ);
        if (sP == sQ && sP != 0) continue;
        double t = 0.0;
        // Plane and surface parallel along the edge, or a parameter off the
        // edge: the edge gives its end that lies on the plane.
        if (!CalCrossPoint(0, zpP, 1, zpQ, 0, zsP, 1, zsQ, &t, nullptr) || !std::isfinite(t))
            t = sP == 0 ? 0.0 : 1.0;
        t = std::clamp(t, 0.0, 1.0);
        crossings.emplace_back(p.m_x + t * (q.m_x - p.m_x), p.m_y + t * (q.m_y - p.m_y));
    }
    if (crossings.size() < 2) return;

    const CQelCoord2D& first = crossings.front();
    const CQelCoord2D* last = &crossings.back();
    // The plane through the last vertex, or touching at one point only, gives
    // a first and a last crossing that coincide: take the farthest other one.
    if (*last == first) {
        last = nullptr;
        double farthest = 0.0;
        for (const CQelCoord2D& x : crossings) {
            if (x == first) continue;
            const double dist = std::hypot(x.m_x - first.m_x, x.m_y - first.m_y);
            if (dist > farthest) {
                farthest = dist;
                last = &x;
            }
        }
        if (!last) return;
    }
    // Division leaves the block it works on as it was.
    CQelBlockCube block(*this);
    std::vector<CQelBlockCube> pieces;
    block.Divide(prf, first, *last, pieces, static_cast<DELETEMASK>(0));
    out.insert(out.end(), pieces.begin(), pieces.end());
}

void CQelBlockCube::CutByPlane1(const CPrfPlanParam* prf, double a, double b, double c, double d, bool bKeepBelow,
                                std::vector<CQelBlockCube>& out) const
{
    if (c == 0.0 || !std::isfinite(a) || !std::isfinite(b) || !std::isfinite(c) || !std::isfinite(d)) return;
    const CutPlane plane{a, b, c, d};
    const CPrfPlanItem* item = prf ? prf->GetCurProf(PpNo()) : nullptr;

    std::vector<CQelBlockCube> pieces;
    CutByPlane2(prf, a, b, c, d, true, pieces);
    if (pieces.empty())
        out.push_back(*this);
    else
        out.insert(out.end(), pieces.begin(), pieces.end());

    // Bottom split of everything in out; the pieces stand at i onward in the
    // reverse of the division's order.
    for (size_t i = 0; i < out.size();) {
        pieces.clear();
        out[i].CutByPlane2(prf, a, b, c, d, false, pieces);
        if (pieces.empty()) {
            ++i;
            continue;
        }
        EraseAt(out, i);
        for (const CQelBlockCube& piece : pieces) out.insert(out.begin() + static_cast<std::ptrdiff_t>(i), piece);
        i += pieces.size();
    }

    // Tops. A top lying in the plane counts as on or below it; a piece
    // still on both sides stays as it is.
    for (size_t i = 0; i < out.size();) {
        const Lie lie = LieOf(out[i], plane, false);
        if (lie.above && !lie.below) {
            if (bKeepBelow)
                for (CQelBlockCoord& v : out[i].m_Coord) v.SetZH(plane.Height(v), item);
        } else if (!lie.above && !bKeepBelow) {
            EraseAt(out, i);
            continue;
        }
        ++i;
    }

    // Bottoms. A bottom lying in the plane counts as on or above it.
    for (size_t i = 0; i < out.size();) {
        const Lie lie = LieOf(out[i], plane, true);
        if (lie.below && !lie.above) {
            if (!bKeepBelow)
                for (CQelBlockCoord& v : out[i].m_Coord) v.SetZL(plane.Height(v), item);
        } else if (!lie.below && bKeepBelow) {
            EraseAt(out, i);
            continue;
        }
        ++i;
    }
}
