// Holes bridged into the blocks that enclose them, and the split of every
// block into triangles widened along the expand lines.
#include "library/core/QelAssert.hpp"
#include "library/core/QelShims.hpp"
#include "library/geometry/QelCommon.hpp"
#include "library/sky/SphereBlkDataNew.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

namespace {

using Blocks = std::vector<CSphereRatioBlockParam>;

const CSphereCoordD2D& At(const CSphereCoordD2DArray& list, int i)
{
    return list[static_cast<std::size_t>(i)];
}

// q in the frame of the side from `origin` with direction (c, s): along,
// and across (positive to the left).
CQelCoord2D Local(const CQelCoord2D& origin, double c, double s, const CQelCoord2D& q)
{
    const double dx = q.m_x - origin.m_x;
    const double dy = q.m_y - origin.m_y;
    return CQelCoord2D(dx * c + dy * s, -dx * s + dy * c);
}

CQelCoord2D Global(const CQelCoord2D& origin, double c, double s, double u, double v)
{
    return CQelCoord2D(origin.m_x + u * c - v * s, origin.m_y + u * s + v * c);
}

// Whether r lies strictly to the left of p -> q, measured as Expand does.
bool LeftOf(const CQelCoord2D& p, const CQelCoord2D& q, const CQelCoord2D& r)
{
    double c = 0, s = 0, len = 0;
    CalcCosSin(p, q, &c, &s, &len);
    return len > 0 && Local(p, c, s, r).m_y > 0;
}

// Twice the signed area of the chart positions, counter-clockwise positive.
double Shoelace(const CSphereCoordD2DArray& pts)
{
    double sum = 0.0;
    for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++)
        sum += (pts[j].m_XY.m_x - pts[i].m_XY.m_x) * (pts[j].m_XY.m_y + pts[i].m_XY.m_y);
    return sum;
}

bool Coincide(const CQelCoord2D& a, const CQelCoord2D& b)
{
    return std::fabs(a.m_x - b.m_x) <= 2e-12 && std::fabs(a.m_y - b.m_y) <= 2e-12;
}

} // namespace

bool HorizonRunsForward(const CSphereCoordD2DArray& pts, bool* any)
{
    for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
        const CSphereCoordD2D &a = pts[j], &b = pts[i];
        if (fcomp_sphereratio(a.m_AE) != 0 || fcomp_sphereratio(b.m_AE) != 0) continue;
        if (!(a.m_AD <= b.m_AD)) return false;
        if (any && a.m_AD < b.m_AD) *any = true;
    }
    return true;
}

// A vertex that lies inside another edge (two covered regions that touch
// along a line of the sector) is put into that edge too, so that the
// outline passes it twice and can be cut there.
void InsertTouchingVertices(CSphereCoordD2DArray& pts, bool anglePlane)
{
    auto at = [&](std::size_t k) { return anglePlane ? CQelCoord2D(pts[k].m_AD, pts[k].m_AE) : pts[k].m_XY; };
    // Each vertex at most once more, whatever runs along one line.
    std::size_t budget = pts.size();
    std::size_t i = 0;
    while (i < pts.size() && budget > 0) {
        const std::size_t e = i + 1 == pts.size() ? 0 : i + 1;
        double c = 0, s = 0, L = 0;
        CalcCosSin(at(i), at(e), &c, &s, &L);
        bool inserted = false;
        for (std::size_t k = 0; k < pts.size() && L > 0 && !inserted; ++k) {
            if (k == i || k == e) continue;
            const double dx = at(k).m_x - at(i).m_x, dy = at(k).m_y - at(i).m_y;
            const double along = dx * c + dy * s, across = -dx * s + dy * c;
            if (std::fabs(across) > 1e-9 || along <= 1e-9 || along >= L - 1e-9) continue;
            if (Coincide(at(k), at(i)) || Coincide(at(k), at(e))) continue;
            const CSphereCoordD2D copy = pts[k];
            pts.insert(pts.begin() + static_cast<std::ptrdiff_t>(i) + 1, copy);
            --budget;
            inserted = true; // the shortened edge is looked at again
        }
        if (!inserted) ++i;
    }
}

namespace {

// An outline that passes one point twice, both loops turning its own way
// (two covered regions that touch at a corner or along a line), is cut
// there into its loops, and a loop of no area (a slit out and back) is
// dropped: the triangulation takes simple outlines only. A bridge to a hole
// also passes its ends twice, but its loops turn against each other and
// stay joined.
//
// A widened outline whose chord passed the horizon runs along it back over
// its own horizon edge (straight in the angle plane, where the touching
// point is found): it is cut at every point it passes twice, and every loop
// of some area stays, whichever way it turns, for the caller to judge.
std::vector<CSphereCoordD2DArray> SplitAtPinches(const CSphereCoordD2DArray& outline, bool widened = false)
{
    std::vector<CSphereCoordD2DArray> done, todo{outline};
    InsertTouchingVertices(todo.back(), widened);
    while (!todo.empty()) {
        CSphereCoordD2DArray pts = std::move(todo.back());
        todo.pop_back();
        // A widened loop may have no area on the chart (a chord through the
        // middle point between two points of the horizon covers its arc
        // alone); the angle plane, where the horizon is straight, tells.
        auto area = [&](const CSphereCoordD2DArray& loop) {
            if (loop.size() < 3) return 0.0;
            return widened ? CSphereRatioBlockParam::CalcAreaAngle(loop) : Shoelace(loop);
        };
        const double whole = area(pts);
        auto turn = [&](const CSphereCoordD2DArray& loop) {
            const double a = area(loop);
            if (std::fabs(a) <= 1e-12) return 0;
            return (a > 0) == (whole > 0) ? 1 : -1;
        };
        bool split = false;
        for (std::size_t i = 0; i < pts.size() && !split; ++i) {
            for (std::size_t j = i + 1; j < pts.size() && !split; ++j) {
                if (!Coincide(pts[i].m_XY, pts[j].m_XY)) continue;
                CSphereCoordD2DArray inner(pts.begin() + static_cast<std::ptrdiff_t>(i),
                                           pts.begin() + static_cast<std::ptrdiff_t>(j));
                CSphereCoordD2DArray outer(pts.begin() + static_cast<std::ptrdiff_t>(j), pts.end());
                outer.insert(outer.end(), pts.begin(), pts.begin() + static_cast<std::ptrdiff_t>(i));
                const int ti = turn(inner), to = turn(outer);
                if (!widened && (ti < 0 || to < 0 || (ti == 0 && to == 0))) continue;
                if (widened ? ti != 0 : ti > 0) todo.push_back(std::move(inner));
                if (widened ? to != 0 : to > 0) todo.push_back(std::move(outer));
                split = true;
            }
        }
        if (!split) done.push_back(std::move(pts));
    }
    return done;
}

// The point on the ray from the chart's centre through p at distance r
// from the centre, on the horizon from 1 on.
CSphereCoordD2D OnRay(const CSphereCoordD2D& p, double r)
{
    CSphereCoordD2D v = p;
    v.m_AE = r >= 1 ? 0.0 : std::acos(r);
    v.m_Type = 1;
    v.ConvertCoordXY();
    return v;
}

// The point of the horizon at chart position x, its azimuth measured from p's.
CSphereCoordD2D OnHorizonAt(const CSphereCoordD2D& p, const CQelCoord2D& x)
{
    CSphereCoordD2D v = p;
    // The chart turns clockwise as the azimuth grows.
    v.m_AD = p.m_AD - std::atan2(p.m_XY.m_x * x.m_y - p.m_XY.m_y * x.m_x, p.m_XY.m_x * x.m_x + p.m_XY.m_y * x.m_y);
    v.m_AE = 0.0;
    v.m_Type = 1;
    v.ConvertCoordXY();
    return v;
}

double Cross(const CQelCoord2D& a, const CQelCoord2D& b)
{
    return a.m_x * b.m_y - a.m_y * b.m_x;
}

// The chord p -> q of an outline moved parallel through m, its ends sliding
// along the rays from the centre through them (a sector's edge, or a wall's
// end seen edge-on): the points to put between p and q. What passes the
// horizon runs along it instead; horizon clipped, *clipped is set. Empty
// where the chord does not move.
CSphereCoordD2DArray MovedChord(const CSphereCoordD2D& p, const CSphereCoordD2D& q, const CQelCoord2D& m,
                                bool* clipped)
{
    const CQelCoord2D u(q.m_XY.m_x - p.m_XY.m_x, q.m_XY.m_y - p.m_XY.m_y);
    const double cp = Cross(p.m_XY, u), cq = Cross(q.m_XY, u), cm = Cross(m, u);
    if (cp == 0 || cq == 0 || cm == cp) return {};
    const double sp = cm / cp, sq = cm / cq;
    if (!(sp > 0 && sq > 0 && std::isfinite(sp) && std::isfinite(sq))) return {};
    const CQelCoord2D P(p.m_XY.m_x * sp, p.m_XY.m_y * sp), Q(q.m_XY.m_x * sq, q.m_XY.m_y * sq);
    const double rp = std::hypot(P.m_x, P.m_y), rq = std::hypot(Q.m_x, Q.m_y);
    CSphereCoordD2DArray path{OnRay(p, rp)};
    const double dx = Q.m_x - P.m_x, dy = Q.m_y - P.m_y;
    const double a = dx * dx + dy * dy, b = P.m_x * dx + P.m_y * dy, c = rp * rp - 1;
    const double d = b * b - a * c;
    if ((rp > 1 || rq > 1) && a > 0 && d > 0) {
        *clipped = true;
        auto at = [&](double t) { return CQelCoord2D(P.m_x + t * dx, P.m_y + t * dy); };
        // Where the moved chord meets the horizon: |P + t (Q - P)| = 1.
        const double t1 = (-b - std::sqrt(d)) / a, t2 = (-b + std::sqrt(d)) / a;
        if (rp > 1 && t1 > 0 && t1 < 1) path.push_back(OnHorizonAt(p, at(t1)));
        // The middle point, on the moved chord inside the chart, keeps the
        // chord between two points of the horizon from reading as an arc,
        // and its course near the horizon from straying in the angle plane,
        // where crossings and horizon runs are found.
        const double tm = ((m.m_x - P.m_x) * dx + (m.m_y - P.m_y) * dy) / a;
        if (tm > std::max(t1, 0.0) && tm < std::min(t2, 1.0)) {
            const double r = std::hypot(m.m_x, m.m_y);
            if (r > 0 && r < 1) path.push_back(OnRay(OnHorizonAt(p, m), r));
        }
        if (rq > 1 && t2 > 0 && t2 < 1) path.push_back(OnHorizonAt(p, at(t2)));
    } else if (rp > 1 || rq > 1) {
        *clipped = true;
    }
    path.push_back(OnRay(q, rq));
    return path;
}

// Whether the azimuth lies inside the edge p1 -> p2, either way, by more
// than the tolerance at both ends.
bool Inside(const CSphereCoordD2D& p1, const CSphereCoordD2D& p2, double azimuth)
{
    const int before = fcomp_sphereratio(p1.m_AD - azimuth);
    const int after = fcomp_sphereratio(azimuth - p2.m_AD);
    return (before < 0 && after < 0) || (before > 0 && after > 0);
}

enum class Passes { None, IntoCover, OutOfCover };

// Whether the chord of p1 -> p2 passes a vertex of the other outline on the
// azimuth: there the two outlines cross on the chart (IntoCover). A vertex
// the edge covers in the angle plane alone (OutOfCover) is one the union
// kept clear of the edge bent onto its chord there, which the outline has
// dropped again: taken in the angle plane, a raised block's underside by an
// eye under it dipped to a ground block's corner far below its chord, and
// the sectors at 10 degrees covered 3.4e-3 of the sky more than one pass.
// A hole's vertex is sky that its block surrounds in the angle plane: left
// outside the chord, the hole reaches out of its block on the chart, so any
// vertex of a hole the chord passes is a crossing. On the chord, the bottom
// of a block cut through the corner of a hole it held and ran through
// another's, which then found no block to be bridged into.
Passes ChordPasses(const CSphereCoordD2D& p1, const CSphereCoordD2D& p2, double azimuth,
                   const CSphereCoordD2DArray& other, bool otherIsHole)
{
    if (!Inside(p1, p2, azimuth)) return Passes::None;
    // The cover lies left of an edge in the angle plane (holes run clockwise).
    const bool coverAbove = p2.m_AD > p1.m_AD;
    const double straight = ElevationAngle(p1, p2, azimuth);
    Passes passes = Passes::None;
    for (const CSphereCoordD2D& q : other) {
        if (fcomp_sphereratio(q.m_AD - azimuth) != 0 || !ChordPassesElevation(p1, p2, azimuth, q.m_AE)) continue;
        if (otherIsHole || (q.m_AE > straight) != coverAbove) return Passes::IntoCover;
        passes = Passes::OutOfCover;
    }
    return passes;
}

} // namespace

void CSphereBlkDataArrayNew::WidenOutlines(Blocks& blocks, int mode) const
{
    if (m_ExpandLine.empty()) return;
    const Blocks original = blocks;
    std::vector<bool> clipped(blocks.size(), false), changed(blocks.size(), false);
    // The chord runs along the outline from the line's begin to its end;
    // where points of two outlines lie within the point tolerance (a low
    // top under an underside a hair above it), the nearest edge is the one.
    auto apart = [](const CQelCoord2D& a, const CQelCoord2D& b) {
        return std::max(std::fabs(a.m_x - b.m_x), std::fabs(a.m_y - b.m_y));
    };
    for (const CSphereExpandLine& line : m_ExpandLine) {
        std::size_t best = blocks.size(), at = 0;
        double nearest = 0;
        for (std::size_t b = 0; b < blocks.size(); ++b) {
            const CSphereCoordD2DArray& pts = blocks[b].m_pt;
            for (std::size_t i = 0; i < pts.size(); ++i) {
                const std::size_t j = i + 1 == pts.size() ? 0 : i + 1;
                if (!(pts[i].m_XY == line.m_begPt && pts[j].m_XY == line.m_endPt)) continue;
                const double d = std::max(apart(pts[i].m_XY, line.m_begPt), apart(pts[j].m_XY, line.m_endPt));
                if (best == blocks.size() || d < nearest) {
                    best = b;
                    at = i;
                    nearest = d;
                }
            }
        }
        if (best == blocks.size()) continue;
        CSphereCoordD2DArray& pts = blocks[best].m_pt;
        const std::size_t j = at + 1 == pts.size() ? 0 : at + 1;
        // The cover lies right of an outline's edges. A wall's top or
        // underside bulges out of the chart centre past its chord, so its
        // middle point lies in the cover beyond a top's chord and outside it
        // beyond an underside's. Where the union ended the chord on another
        // block, its middle point may lie the other way, and moving the
        // chord there added cover in mode 0 (an eye 0.05 m from a corner,
        // 1.9e-3 of the sky at 10 degrees).
        const double side =
            Cross(CQelCoord2D(pts[j].m_XY.m_x - pts[at].m_XY.m_x, pts[j].m_XY.m_y - pts[at].m_XY.m_y),
                  CQelCoord2D(line.m_midPt.m_x - pts[at].m_XY.m_x, line.m_midPt.m_y - pts[at].m_XY.m_y));
        if (mode == 0 ? !(side < 0) : !(side > 0)) continue;
        bool clip = false;
        const CSphereCoordD2DArray path = MovedChord(pts[at], pts[j], line.m_midPt, &clip);
        pts.insert(pts.begin() + static_cast<std::ptrdiff_t>(at) + 1, path.begin(), path.end());
        clipped[best] = clipped[best] || clip;
        changed[best] = changed[best] || !path.empty();
    }
    Blocks widened;
    for (std::size_t b = 0; b < blocks.size(); ++b) {
        CSphereRatioBlockParam& block = blocks[b];
        if (!changed[b]) {
            widened.push_back(block);
            continue;
        }
        // A chord moved along another, a corner between two moved chords:
        // points in a row on one ray add nothing.
        block.DeleteSamePoint(0);
        block.DeleteVertPoint();
        block.DeleteSamePoint(0);
        // A top moved past the bottom beneath it, or past the horizon over
        // its own horizon edge, turns that part inside out: only the loops
        // turning as the outline did stay.
        const int turn = CSphereRatioBlockParam::CalcAreaAngle(original[b].m_pt) > 0 ? 1 : -1;
        std::vector<CSphereCoordD2DArray> pieces{block.m_pt}, loops;
        if (clipped[b]) pieces = SplitAtPinches(block.m_pt, true);
        for (const CSphereCoordD2DArray& piece : pieces) {
            const std::vector<CSphereCoordD2DArray> kept = DropInvertedLoops(piece, turn);
            loops.insert(loops.end(), kept.begin(), kept.end());
        }
        // Circular segments need horizon edges that run forward; an outline
        // that would not have them stays as it was.
        auto forward = [](const CSphereCoordD2DArray& loop) { return loop.size() < 3 || HorizonRunsForward(loop); };
        if (!std::all_of(loops.begin(), loops.end(), forward)) {
            widened.push_back(original[b]);
            continue;
        }
        for (CSphereCoordD2DArray& loop : loops) {
            if (loop.size() < 3) continue;
            widened.push_back(block);
            CSphereRatioBlockParam& piece = widened.back();
            piece.m_pt = std::move(loop);
            piece.m_area = piece.CalcArea();
            piece.SetBowShape();
        }
    }
    blocks = std::move(widened);
}

void CSphereBlkDataArrayNew::Merge(Blocks& blocks, int step, bool bDropHoles)
{
    if (bDropHoles) {
        std::size_t i = 0;
        while (i < blocks.size()) {
            if (blocks[i].m_area < 0) {
                blocks.erase(blocks.begin() + static_cast<std::ptrdiff_t>(i));
            } else {
                blocks[i].DeleteHorzPoint(step);
                ++i;
            }
        }
        return;
    }
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        blocks[i].m_bMerged = false;
        for (std::size_t j = 0; j < blocks.size(); ++j)
            if (j != i) InsertPoint1(blocks[i], blocks[j], true);
    }
    MergeHoles(blocks);
    for (CSphereRatioBlockParam& block : blocks) {
        if (!block.m_bMerged) block.DeleteHorzPoint(step);
        // A block that took a hole in keeps the horizon vertices put in at
        // the other blocks' azimuths: its circular segments must follow
        // them, or the chart between the old chord and the new ones counts
        // twice.
        else if (HorizonRunsForward(block.m_pt)) block.SetBowShape();
    }
}

void CSphereBlkDataArrayNew::MergeHoles(Blocks& blocks)
{
    for (;;) {
        std::vector<SphereRatioBlockWorkParam> candidates;
        for (std::size_t i = 0; i < blocks.size(); ++i) {
            if (!(blocks[i].m_area < 0)) continue;
            SphereRatioBlockWorkParam work;
            if (!SearchMergeParam(blocks, blocks[i], &work)) continue;
            work.m_HoleNo = static_cast<std::int32_t>(i);
            candidates.push_back(work);
        }
        if (candidates.empty()) return;
        const SphereRatioBlockWorkParam* best = &candidates.front();
        for (const SphereRatioBlockWorkParam& w : candidates)
            if (w.m_Dist < best->m_Dist) best = &w;
        CSphereRatioBlockParam& outer = blocks[static_cast<std::size_t>(best->m_OuterNo)];
        outer.m_bMerged = true;
        MergeBlock(outer.m_pt, blocks[static_cast<std::size_t>(best->m_HoleNo)].m_pt, best->m_OuterPt,
                   best->m_HolePt);
        blocks.erase(blocks.begin() + best->m_HoleNo);
    }
}

bool CSphereBlkDataArrayNew::SearchMergeParam(Blocks& blocks, CSphereRatioBlockParam& hole,
                                              SphereRatioBlockWorkParam* work)
{
    work->m_OuterNo = -1;
    if (hole.m_pt.empty()) return false;
    for (std::size_t i = 0; i < blocks.size() && work->m_OuterNo < 0; ++i)
        if (blocks[i].m_area > 0 && blocks[i].InBlock(hole.m_pt.front())) work->m_OuterNo = static_cast<std::int32_t>(i);
    if (work->m_OuterNo < 0) return false;
    const CSphereRatioBlockParam& outer = blocks[static_cast<std::size_t>(work->m_OuterNo)];
    work->m_Dist = 1e38;
    work->m_OuterPt = work->m_HolePt = -1;
    const int n = static_cast<int>(outer.m_pt.size());
    const int m = static_cast<int>(hole.m_pt.size());
    for (int a = 0; a < n; ++a) {
        for (int b = 0; b < m; ++b) {
            const CSphereCoordD2D& A = At(outer.m_pt, a);
            const CSphereCoordD2D& B = At(hole.m_pt, b);
            if (hole.CheckCross(A, B, b) != -1 || outer.CheckCross(A, B, a) != -1) continue;
            // Nor may it pass another hole not yet taken in, or a block standing in one: the
            // outline would cross itself once that is bridged too.
            bool crosses = false;
            for (std::size_t k = 0; k < blocks.size() && !crosses; ++k)
                if (&blocks[k] != &hole && &blocks[k] != &outer) crosses = blocks[k].CheckCross(A, B, -1) != -1;
            if (crosses) continue;
            const double d = _hypot(B.m_XY.m_x - A.m_XY.m_x, B.m_XY.m_y - A.m_XY.m_y);
            if (d < work->m_Dist) {
                work->m_Dist = d;
                work->m_OuterPt = a;
                work->m_HolePt = b;
            }
        }
    }
    return work->m_OuterPt >= 0 && work->m_HolePt >= 0;
}

void CSphereBlkDataArrayNew::MergeBlock(CSphereCoordD2DArray& A, CSphereCoordD2DArray& B, int a, int b)
{
    const int n = static_cast<int>(A.size());
    const int m = static_cast<int>(B.size());
    if (a < 0 || a >= n || b < 0 || b >= m) return;
    CSphereCoordD2DArray merged;
    merged.reserve(static_cast<std::size_t>(n + m + 2));
    merged.insert(merged.end(), A.begin(), A.begin() + a + 1);
    for (int k = 0; k <= m; ++k) merged.push_back(At(B, (b + k) % m));
    merged.insert(merged.end(), A.begin() + a, A.end());
    A = std::move(merged);
}

void CSphereBlkDataArrayNew::InsertPoint1(CSphereRatioBlockParam& target, CSphereRatioBlockParam& source,
                                          bool onChord, bool passesOnly)
{
    // The points are read first, so that a block may be its own source.
    const CSphereCoordD2DArray points = source.m_pt;
    const bool hole = source.m_area < 0;
    const std::size_t before = target.m_pt.size();
    // An edge whose chord passes a vertex of the source crosses the source
    // on the chart, and the two would cover the sky between them twice: as
    // the crossing repair of one outline does, it first takes that azimuth
    // in the angle plane (on the chord where only the angle plane covers
    // the vertex); then the other azimuths go onto the chords.
    for (int round = onChord || passesOnly ? 0 : 1; round < (passesOnly ? 1 : 2); ++round) {
        for (std::size_t i = 0; i < target.m_pt.size(); ++i) {
            for (const CSphereCoordD2D& p : points) {
                const std::size_t next = i + 1 == target.m_pt.size() ? 0 : i + 1;
                const CSphereCoordD2D p1 = target.m_pt[i], p2 = target.m_pt[next];
                const Passes passes = round == 0 ? ChordPasses(p1, p2, p.m_AD, points, hole) : Passes::None;
                if (round == 0 && passes == Passes::None) continue;
                InsertPoint1Sub1(p1, p2, p.m_AD, target, static_cast<int>(i),
                                 (onChord && round == 1) || passes == Passes::OutOfCover);
            }
        }
    }
    // Horizon vertices go onto the rim, where the polygon gains the chart
    // between the old chord and the new ones: a low loop of no area on the
    // chart but its circular segment, which the split would pass over, takes
    // that area and is split.
    if (target.m_pt.size() != before && fcmpArea(target.m_area) == 0) target.m_area = target.CalcArea();
}

void CSphereBlkDataArrayNew::InsertPoint1Sub1(CSphereCoordD2D p1, CSphereCoordD2D p2, double azimuth,
                                              CSphereRatioBlockParam& target, int i, bool onChord)
{
    if (!Inside(p1, p2, azimuth)) return;
    if (i < 0 || static_cast<std::size_t>(i) >= target.m_pt.size()) return;
    CSphereCoordD2D v;
    v.m_AD = azimuth;
    v.m_AE = ElevationAngle(p1, p2, azimuth);
    // On the chart chord the vertex leaves the outline's area as it was;
    // a horizon edge is an arc, which the elevation 0 keeps.
    double chord = 0;
    if (onChord && ChordElevation(p1, p2, azimuth, &chord)) v.m_AE = chord;
    v.ConvertCoordXY();
    target.m_pt.insert(target.m_pt.begin() + i + 1, v);
}

int CSphereBlkDataArrayNew::CreateSansya(int mode, Blocks& blocks) const
{
    int code = 0;
    for (std::size_t i = 0; i < blocks.size() && code == 0; ++i) {
        CSphereRatioBlockParam& block = blocks[i];
        code = SplitBlock(mode, block);
        // Horizon points thinned out after the outline was repaired can
        // leave a long horizon chord that cuts a low edge on the chart: the
        // repair once more, with the circular segments of the new chords.
        if (code == 5) {
            block.CheckCross();
            block.SetBowShape();
            code = SplitBlock(mode, block);
        }
    }
    return code;
}

int CSphereBlkDataArrayNew::SplitBlock(int mode, CSphereRatioBlockParam& block) const
{
    block.m_Triangle.clear();
    if (fcmpArea(block.m_area) == 0) return 0;
    for (CSphereCoordD2DArray& loop : SplitAtPinches(block.m_pt)) {
        if (loop.size() < 3) continue;
        CDividTriangle divider;
        divider.m_pPt = &loop;
        int code = 0;
        if (!divider.Do(mode)) code = 5;
        // Triangles that overlap or leave gaps would count a wrong sky as
        // right: each lost fan of a part may miss up to 2e-9.
        else if (std::fabs(divider.m_CutArea - std::fabs(Shoelace(loop)) / 2) > 2e-9 * static_cast<double>(loop.size() + 1))
            code = CSphereRatioBlock::CodeTrianglesOffArea;
        if (code != 0) {
            block.m_Triangle.clear();
            return code;
        }
        // The slivers count too: the sky's figure is their sum, and the
        // walls of a block raised over the eye end a hair from the chart's
        // centre, leaving one sliver a sector (2.4e-4 of the sky in all).
        CSphereTriangleDataArray cut = divider.m_Triangle;
        cut.insert(cut.end(), divider.m_Sliver.begin(), divider.m_Sliver.end());
        for (CSphereTriangleData t : cut) {
            CQelCoord2D* c = t.m_Pnt;
            // Only a triangle that turns left at every side can be widened;
            // the triangulator gives no other, short of rounding.
            const bool widenable = LeftOf(c[0], c[1], c[2]) && LeftOf(c[1], c[2], c[0]) && LeftOf(c[2], c[0], c[1]);
            if (widenable
                && (Expand(&c[0], &c[1], &c[2]) || Expand(&c[1], &c[2], &c[0]) || Expand(&c[2], &c[0], &c[1])))
                t.SetTriangleParam();
            block.m_Triangle.push_back(t);
        }
    }
    return 0;
}

bool CSphereBlkDataArrayNew::Expand(CQelCoord2D* p0, CQelCoord2D* p1, CQelCoord2D* p2) const
{
    for (const CSphereExpandLine& line : m_ExpandLine) {
        if (!(*p0 == line.m_begPt && *p1 == line.m_endPt)) continue;
        double c = 0, s = 0, len = 0;
        CalcCosSin(*p0, *p1, &c, &s, &len);
        if (len == 0) continue;
        const double h = Local(*p0, c, s, line.m_midPt).m_y;
        if (h == 0) continue;
        const CQelCoord2D TempCp = Local(*p0, c, s, *p2);
        QEL_ASSERT(TempCp.m_y != 0);
        QEL_ASSERT(TempCp.m_y > 0);
        if (!(TempCp.m_y > 0)) continue;
        const double U = TempCp.m_x;
        const double V = TempCp.m_y;
        if (!(h < V)) continue;
        // A sliver's apex lies almost on the side, so its sides hardly
        // leave the line: sliding the ends along them would throw them far
        // off the chart. A true widening moves each end less than the side
        // is long.
        const double moved0 = std::fabs(h / V) * std::hypot(U, V);
        const double moved1 = std::fabs(h / V) * std::hypot(U - len, V);
        if (!(moved0 <= len && moved1 <= len)) continue;
        const CQelCoord2D origin = *p0;
        *p1 = Global(origin, c, s, (U - len) / V * h + len, h);
        *p0 = Global(origin, c, s, U / V * h, h);
        return true;
    }
    return false;
}
