/*
 * Merges straight edges into m_Line by cutting each new edge against the first stored segment it
 * shares length with. FindOverlap measures the stored segments in a frame along the edge. AddLine
 * or AddLine2 then rewrites that segment to the common stretch, and Piece gathers the leftovers.
 * CollapseLine drops or refills a segment that shrank to a point. The leftovers go back through
 * AddLine, so they are merged against the rest of the list.
 */
#include "library/walls/QelAreaToWall.hpp"

#include <algorithm>
#include <cmath>

#include "library/geometry/QelCommon.hpp"

// Result of FindOverlap, measured along the new edge a->b, where u runs from a (u = 0) to b (u =
// len).
struct CQelAreaToWall::Overlap {
    size_t index = 0;
    // The stored segment runs against the edge.
    bool opposite = false;
    // Its low end lies at or after a, its high end at or before b.
    bool loInside = false;
    bool hiInside = false;
};

int CQelAreaToWall::fcmp(double x) const
{
    if (std::fabs(x) <= m_Eval) return 0;
    return x > 0 ? 1 : -1;
}

bool CQelAreaToWall::IsEqual(const CQelCoord2D& p, const CQelCoord2D& q) const
{
    return fcmp(p.m_x - q.m_x) == 0 && fcmp(p.m_y - q.m_y) == 0;
}

// c and s are used as the cosine and sine of the edge direction, so frame gives u along the edge
// and v across it. A stored segment counts only when both its ends lie on the edge's line within
// m_Eval.
bool CQelAreaToWall::FindOverlap(const CQelCoord2D& a, double len, double c, double s,
                                 Overlap& found) const
{
    for (size_t i = 0; i < m_Line.size(); ++i) {
        const CQelWallLine& w = m_Line[i];
        auto frame = [&](const CQelCoord2D& p, double& u, double& v) {
            double dx = p.m_x - a.m_x, dy = p.m_y - a.m_y;
            u = dx * c + dy * s;
            v = -dx * s + dy * c;
        };
        double uB, vB, uE, vE;
        frame(w.m_Beg, uB, vB);
        frame(w.m_End, uE, vE);
        if (fcmp(vB) != 0 || fcmp(vE) != 0) continue;
        double lo = std::min(uB, uE), hi = std::max(uB, uE);
        // Touching end to end shares no length.
        if (!(fcmp(hi) > 0 && fcmp(lo - len) < 0)) continue;
        found.index = i;
        found.opposite = uE < uB;
        found.loInside = fcmp(lo) >= 0;
        found.hiInside = fcmp(hi - len) <= 0;
        return true;
    }
    return false;
}

void CQelAreaToWall::Piece(CQelWallLineArray& pieces, const CQelCoord2D& p, const CQelCoord2D& q) const
{
    if (!IsEqual(p, q)) pieces.Add(p, q, false);
}

// A trimmed segment whose ends now match within tolerance is replaced in place by the first
// leftover, which then skips the re-adding loop, or it is erased when there are no leftovers.
void CQelAreaToWall::CollapseLine(size_t index, CQelWallLineArray& pieces)
{
    CQelWallLine& w = m_Line[index];
    if (!IsEqual(w.m_Beg, w.m_End)) return;
    if (pieces.empty()) {
        m_Line.erase(m_Line.begin() + static_cast<std::ptrdiff_t>(index));
        return;
    }
    w = pieces.front();
    pieces.erase(pieces.begin());
}

void CQelAreaToWall::AddLine(CQelCoord2D a, CQelCoord2D b)
{
    double c, s, len;
    CalcCosSin(a, b, &c, &s, &len);
    if (len <= 1e-6) return;
    Overlap o;
    if (!FindOverlap(a, len, c, s, o)) {
        m_Line.Add(a, b, false);
        return;
    }
    CQelWallLine& w = m_Line[o.index];
    const CQelCoord2D wb = w.m_Beg, we = w.m_End;
    CQelWallLineArray pieces;
    const bool caseB = o.loInside && o.hiInside;
    // In the opposite sense wb lies at the high end along the edge and we at the low end. The
    // leftovers are bounded by a and we, and by wb and b. The stored segment keeps only the common
    // stretch and is marked shared.
    if (o.opposite) {
        if (o.loInside && !o.hiInside) {          // A
            Piece(pieces, a, we);
            Piece(pieces, wb, b);
            w.m_Beg = b;
        } else if (caseB) {
            Piece(pieces, a, we);
            Piece(pieces, wb, b);
        } else if (!o.loInside && !o.hiInside) {  // C: the common stretch takes the edge's way
            Piece(pieces, wb, b);
            Piece(pieces, a, we);
            w.m_Beg = a;
            w.m_End = b;
        } else {                                  // D
            Piece(pieces, a, we);
            Piece(pieces, wb, b);
            w.m_End = a;
        }
        w.m_bShared = true;
    } else {
        // In the same sense the stored segment keeps the common stretch unmarked. Case C is the
        // exception: there the segment is cut to wb->a and a->b is re-added as a piece.
        if (o.loInside && !o.hiInside) {          // A
            Piece(pieces, a, wb);
            Piece(pieces, b, we);
            w.m_End = b;
        } else if (caseB) {
            Piece(pieces, a, wb);
            Piece(pieces, we, b);
        } else if (!o.loInside && !o.hiInside) {  // C
            Piece(pieces, a, b);
            Piece(pieces, b, we);
            w.m_End = a;
        } else {                                  // D
            Piece(pieces, wb, a);
            Piece(pieces, we, b);
            w.m_Beg = a;
        }
    }
    // Case B leaves the stored segment untouched.
    if (!caseB) CollapseLine(o.index, pieces);
    // Each leftover is merged recursively. w is not used past this point, since adding can
    // reallocate m_Line.
    for (const CQelWallLine& p : pieces) AddLine(p.m_Beg, p.m_End);
}

// Cases follow AddLine. When the stored segment lies wholly inside the edge, no branch applies and
// it is only marked shared. Parts of the edge outside the segment are dropped.
void CQelAreaToWall::AddLine2(CQelCoord2D a, CQelCoord2D b)
{
    double c, s, len;
    CalcCosSin(a, b, &c, &s, &len);
    if (len <= 1e-6) return;
    Overlap o;
    if (!FindOverlap(a, len, c, s, o)) return;
    CQelWallLine& w = m_Line[o.index];
    const CQelCoord2D wb = w.m_Beg, we = w.m_End;
    CQelWallLineArray pieces;
    if (o.loInside && !o.hiInside) {              // A
        if (o.opposite) {
            Piece(pieces, wb, b);
            w.m_Beg = b;
        } else {
            Piece(pieces, b, we);
            w.m_End = b;
        }
    } else if (!o.loInside && !o.hiInside) {      // C
        if (o.opposite) {
            Piece(pieces, wb, b);
            Piece(pieces, a, we);
        } else {
            Piece(pieces, wb, a);
            Piece(pieces, b, we);
        }
        w.m_Beg = a;
        w.m_End = b;
    } else if (!o.loInside) {                     // D
        if (o.opposite) {
            Piece(pieces, a, we);
            w.m_End = a;
        } else {
            Piece(pieces, wb, a);
            w.m_Beg = a;
        }
    }
    w.m_bShared = true;
    CollapseLine(o.index, pieces);
    for (const CQelWallLine& p : pieces) AddLine(p.m_Beg, p.m_End);
}

void CQelAreaToWall::AddPoint(CQelCoord2D p)
{
    for (size_t i = 0; i < m_Line.size(); ++i) {
        // A copy, because the insert below can reallocate m_Line.
        const CQelWallLine w = m_Line[i];
        double c, s, len;
        CalcCosSin(w.m_Beg, w.m_End, &c, &s, &len);
        double dx = p.m_x - w.m_Beg.m_x, dy = p.m_y - w.m_Beg.m_y;
        double u = dx * c + dy * s;
        double v = -dx * s + dy * c;
        // p must lie on the segment's line and more than m_Eval from both ends, so a point at an
        // end splits nothing.
        if (fcmp(v) != 0 || fcmp(u) <= 0 || fcmp(u - len) >= 0) continue;
        m_Line[i].m_End = p;
        m_Line.insert(m_Line.begin() + static_cast<std::ptrdiff_t>(i) + 1, CQelWallLine(p, w.m_End, w.m_bShared));
        return;
    }
}

CQelWallLine* CQelAreaToWall::Search(const CQelCoord2D& a, const CQelCoord2D& b)
{
    for (CQelWallLine& w : m_Line) {
        if ((IsEqual(w.m_Beg, a) && IsEqual(w.m_End, b)) || (IsEqual(w.m_Beg, b) && IsEqual(w.m_End, a)))
            return &w;
    }
    return nullptr;
}
