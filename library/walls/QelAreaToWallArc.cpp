// The arc half of the wall merger: arcs are kept in normal form (never
// passing the cut direction between their ends) so that each is one angle
// range without a jump.

#include <cmath>
#include <utility>

#include "library/core/QelAssert.hpp"
#include "library/geometry/QelCommon.hpp"
#include "library/walls/QelAreaToWall.hpp"

namespace {
constexpr double kPi = 3.14159265358979323846;
}

// Filled by FindArcOverlap. An end lying on the cut direction is moved by 2*pi, so that each range
// has no jump.
struct CQelAreaToWall::ArcRange {
    size_t index = 0;
    // Ranges of the new arc and of the stored one, low <= high.
    double low = 0.0, high = 0.0;
    double a1 = 0.0, a2 = 0.0;
};

// An arc passes the cut when its angles run backwards for its sense. For example, a
// counter-clockwise arc from 3*pi/4 to -3*pi/4 has angE < angB, so it goes to add as b->cut and
// cut->e, where cut is the circle point at direction pi.
template <class AddFn>
bool CQelAreaToWall::SplitAtCut(const CQelCoord2D& b, const CQelCoord2D& e, const CQelCoord2D& c, bool ccw, double r,
                                AddFn add)
{
    double angB = QelWallDirection(c, b);
    double angE = QelWallDirection(c, e);
    bool passes;
    // A counter-clockwise begin exactly at pi counts as -pi (likewise a clockwise end), so an arc
    // that only starts or ends on the cut does not pass.
    if (ccw) {
        if (angB == kPi) angB = -kPi;
        passes = angE < angB;
    } else {
        if (angE == kPi) angE = -kPi;
        passes = angB < angE;
    }
    if (!passes) return false;
    const CQelCoord2D cut(c.m_x - r, c.m_y);
    // A half whose end sits on the cut within m_Eval would be empty and is skipped.
    if (fcmp(angB - kPi) != 0 && fcmp(angB + kPi) != 0) add(b, cut);
    if (fcmp(angE - kPi) != 0 && fcmp(angE + kPi) != 0) add(cut, e);
    return true;
}

// Example: a new counter-clockwise arc from 0 to pi/2 gives [0, 1.571]. A stored clockwise arc
// from pi to pi/4 swaps to [0.785, 3.142], so the two overlap.
bool CQelAreaToWall::FindArcOverlap(const CQelCoord2D& b, const CQelCoord2D& e, const CQelCoord2D& c, bool ccw,
                                    double r, ArcRange& found) const
{
    double angB = QelWallDirection(c, b);
    double angE = QelWallDirection(c, e);
    if (ccw) {
        if (fcmp(angB - kPi) == 0) angB -= 2 * kPi;
        if (fcmp(angE + kPi) == 0) angE += 2 * kPi;
        found.low = angB;
        found.high = angE;
    } else {
        if (fcmp(angB + kPi) == 0) angB += 2 * kPi;
        if (fcmp(angE - kPi) == 0) angE -= 2 * kPi;
        found.low = angE;
        found.high = angB;
    }
    for (size_t i = 0; i < m_Arc.size(); ++i) {
        const CQelWallArc& w = m_Arc[i];
        // Only arcs on the same circle are compared: centres matched by check_point and radii
        // within 1e-6.
        if (!check_point(w.m_Center, c) || std::fabs(r - w.GetRadius()) > 1e-6) continue;
        double a1 = w.GetBegAng(), a2 = w.GetEndAng();
        if (w.m_bCCW) {
            if (fcmp(a1 - kPi) == 0) a1 -= 2 * kPi;
            if (fcmp(a2 + kPi) == 0) a2 += 2 * kPi;
        } else {
            if (fcmp(a1 + kPi) == 0) a1 += 2 * kPi;
            if (fcmp(a2 - kPi) == 0) a2 -= 2 * kPi;
            std::swap(a1, a2);
        }
        QEL_ASSERT(a1 <= a2);
        // Arcs that only touch share nothing.
        if (!(fcmp(a2 - found.low) > 0 && fcmp(a1 - found.high) < 0)) continue;
        found.index = i;
        found.a1 = a1;
        found.a2 = a2;
        return true;
    }
    return false;
}

void CQelAreaToWall::ArcPiece(CQelWallArcArray& pieces, const CQelCoord2D& p, const CQelCoord2D& q,
                              const CQelCoord2D& c, bool ccw, bool shared) const
{
    // p and q are the low and high ends; the piece runs in its own sense.
    if (IsEqual(p, q)) return;
    if (ccw)
        pieces.Add(p, q, c, true, shared);
    else
        pieces.Add(q, p, c, false, shared);
}

// An arc trimmed to equal begin and end angles is replaced in place by the first piece, or erased
// when no piece is left.
void CQelAreaToWall::CollapseArc(size_t index, CQelWallArcArray& pieces)
{
    if (!IsEqualAngle(&m_Arc[index])) return;
    if (pieces.empty()) {
        m_Arc.erase(m_Arc.begin() + static_cast<std::ptrdiff_t>(index));
        return;
    }
    m_Arc[index] = pieces.front();
    pieces.erase(pieces.begin());
}

// kept is false when CollapseArc erased the stored arc, since index then no longer names it. Each
// piece is checked for normal form before it is merged recursively.
void CQelAreaToWall::ReaddArcPieces(size_t index, bool kept, CQelWallArcArray& pieces)
{
    if (kept) CheckAngle(&m_Arc[index]);
    for (const CQelWallArc& p : pieces) {
        CheckAngle(&p);
        AddArcPiece(p.m_Beg, p.m_End, p.m_Center, p.m_bCCW, p.m_bShared);
    }
}

namespace {
// The low and high end points of an arc, whatever its sense.
CQelCoord2D& LowEnd(CQelWallArc& w) { return w.m_bCCW ? w.m_Beg : w.m_End; }
CQelCoord2D& HighEnd(CQelWallArc& w) { return w.m_bCCW ? w.m_End : w.m_Beg; }
}

void CQelAreaToWall::AddArc(CQelCoord2D b, CQelCoord2D e, const CQelCoord2D& c, bool ccw)
{
    AddArcPiece(b, e, c, ccw, false);
}

// An arc through the cut is added as its two halves by recursion. Otherwise the stored arc it
// overlaps is trimmed, and the leftovers are re-added.
void CQelAreaToWall::AddArcPiece(CQelCoord2D b, CQelCoord2D e, const CQelCoord2D& c, bool ccw, bool shared)
{
    const CQelCoord2D centre = c;  // c may point into a list that changes below
    double r = centre.GetLength(b);
    if (r <= 1e-6) return;
    auto again = [&](const CQelCoord2D& p, const CQelCoord2D& q) { AddArcPiece(p, q, centre, ccw, shared); };
    if (SplitAtCut(b, e, centre, ccw, r, again)) return;
    ArcRange f;
    if (!FindArcOverlap(b, e, centre, ccw, r, f)) {
        m_Arc.Add(b, e, centre, ccw, shared);
        return;
    }
    CQelWallArc& w = m_Arc[f.index];
    // Ends are taken as low and high by angle, so both arcs are compared on one increasing range
    // whatever their sense.
    const CQelCoord2D nlo = ccw ? b : e, nhi = ccw ? e : b;
    const CQelCoord2D wlo = LowEnd(w), whi = HighEnd(w);
    const bool differ = ccw != w.m_bCCW;
    // These tell whether the stored arc's low and high ends lie within the new range, compared
    // without tolerance.
    const bool lowIn = f.low <= f.a1, highIn = f.a2 <= f.high;
    CQelWallArcArray pieces;
    if (lowIn && highIn) {          // 1: the stored arc lies within the new one
        ArcPiece(pieces, nlo, wlo, centre, ccw, false);
        ArcPiece(pieces, whi, nhi, centre, ccw, false);
        if (differ) w.m_bShared = true;
        ReaddArcPieces(f.index, true, pieces);
        return;
    }
    if (lowIn) {                    // 2: it runs past the high end
        ArcPiece(pieces, nlo, wlo, centre, ccw, false);
        ArcPiece(pieces, nhi, whi, centre, w.m_bCCW, w.m_bShared);
        HighEnd(w) = nhi;
        if (differ) w.m_bShared = true;
    } else if (highIn) {            // 3: it begins before the low end
        ArcPiece(pieces, wlo, nlo, centre, w.m_bCCW, false);
        ArcPiece(pieces, whi, nhi, centre, ccw, false);
        LowEnd(w) = nlo;
        if (differ) w.m_bShared = true;
    } else {                        // 4: it runs past both ends
        // Example: the stored arc runs counter-clockwise 0..pi and the new one clockwise from 2 to
        // 1 rad. Piece 1..2 goes in clockwise and shared, piece 2..pi keeps the stored sense and
        // flag, and the stored arc shrinks to 0..1.
        ArcPiece(pieces, nlo, nhi, centre, ccw, differ);
        ArcPiece(pieces, nhi, whi, centre, w.m_bCCW, w.m_bShared);
        HighEnd(w) = nlo;
    }
    // If CollapseArc leaves the size unchanged, the slot at f.index still holds an arc to check.
    size_t before = m_Arc.size();
    CollapseArc(f.index, pieces);
    ReaddArcPieces(f.index, m_Arc.size() == before, pieces);
}

// The new arc is never stored. The stored arc it overlaps is trimmed to the common range and
// marked shared, and its parts outside that range are re-added in the stored sense.
void CQelAreaToWall::AddArc2(CQelCoord2D b, CQelCoord2D e, const CQelCoord2D& c, bool ccw)
{
    const CQelCoord2D centre = c;
    double r = centre.GetLength(b);
    if (r <= 1e-6) return;
    // The same points run counter-clockwise.
    if (!ccw) std::swap(b, e);
    auto again = [&](const CQelCoord2D& p, const CQelCoord2D& q) { AddArc2(p, q, centre, true); };
    if (SplitAtCut(b, e, centre, true, r, again)) return;
    ArcRange f;
    if (!FindArcOverlap(b, e, centre, true, r, f)) return;
    CQelWallArc& w = m_Arc[f.index];
    const CQelCoord2D wlo = LowEnd(w), whi = HighEnd(w);
    const bool lowIn = f.low <= f.a1, highIn = f.a2 <= f.high;
    CQelWallArcArray pieces;
    if (lowIn && highIn) {
        w.m_bShared = true;
        return;
    }
    // The part below the new low end goes back unshared, and the part above the new high end keeps
    // the stored flag.
    if (!lowIn) ArcPiece(pieces, wlo, b, centre, w.m_bCCW, false);
    if (!highIn) ArcPiece(pieces, e, whi, centre, w.m_bCCW, w.m_bShared);
    if (!lowIn) LowEnd(w) = b;
    if (!highIn) HighEnd(w) = e;
    w.m_bShared = true;
    size_t before = m_Arc.size();
    CollapseArc(f.index, pieces);
    ReaddArcPieces(f.index, m_Arc.size() == before, pieces);
}

// An end exactly at pi or -pi is moved to the side its sense needs before the strict comparison.
void CQelAreaToWall::CheckAngle(const CQelWallArc* arc) const
{
    double s = arc->GetBegAng(), t = arc->GetEndAng();
    if (arc->m_bCCW) {
        if (s == kPi) s = -kPi;
        if (t == -kPi) t = kPi;
        QEL_ASSERT(s < t);
    } else {
        if (s == -kPi) s = kPi;
        if (t == kPi) t = -kPi;
        QEL_ASSERT(s > t);
    }
}

// The counter-clockwise begin -pi from GetBegAng is put back to pi (and a clockwise pi back to
// -pi), so an arc shrunk onto the cut compares equal.
bool CQelAreaToWall::IsEqualAngle(const CQelWallArc* arc) const
{
    double s = arc->GetBegAng(), t = arc->GetEndAng();
    if (arc->m_bCCW && s == -kPi) s = kPi;
    if (!arc->m_bCCW && s == kPi) s = -kPi;
    return fcmp(s - t) == 0;
}

bool CQelAreaToWall::ArcGetOrigo(const CQelCoord2D* p1, const CQelCoord2D* p2, double t, CQelCoord2D* o) const
{
    if (std::fabs(t) < 1e-5) {
        *o = CQelCoord2D(0.0, 0.0);
        return false;
    }
    if (std::fabs(std::fabs(t) - kPi) < 1e-5) {
        *o = CQelCoord2D((p1->m_x + p2->m_x) / 2, (p1->m_y + p2->m_y) / 2);
        return true;
    }
    // k is cot(t/2), and the centre is the chord midpoint moved by k/2 times the chord turned
    // left. Example: p1 (1, 0), p2 (0, 1) and t = pi/2 give k = 1 and centre (0, 0).
    double k = 1.0 / std::tan(t / 2);
    o->m_x = (p1->m_x + p2->m_x - k * (p2->m_y - p1->m_y)) / 2;
    o->m_y = (p1->m_y + p2->m_y + k * (p2->m_x - p1->m_x)) / 2;
    return true;
}
