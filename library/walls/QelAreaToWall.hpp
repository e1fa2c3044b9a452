#pragma once
// Merges the edges and arcs of area outlines into wall stretches: a stretch
// that two outlines run along in opposite senses is kept once and marked
// shared, one given twice in the same sense is kept once unmarked, and every
// other part keeps the direction of the edge or arc it was cut from.

#include "library/walls/QelWall.hpp"

class CQelAreaToWall {
public:
    CQelWallLineArray m_Line;
    CQelWallArcArray m_Arc;
    // Tolerance of fcmp and IsEqual, for metres and radians alike.
    double m_Eval = 1e-5;

    CQelAreaToWall() = default;

    void SetEval(double eval) { m_Eval = eval; }
    int fcmp(double x) const;
    bool IsEqual(const CQelCoord2D& p, const CQelCoord2D& q) const;

    void AddLine(CQelCoord2D a, CQelCoord2D b);
    // Marks the first stored segment the edge covers as shared; the edge
    // itself is not stored.
    void AddLine2(CQelCoord2D a, CQelCoord2D b);
    // Splits the first segment that passes strictly through p.
    void AddPoint(CQelCoord2D p);
    // The first segment with these ends in either order; valid until the
    // list changes.
    CQelWallLine* Search(const CQelCoord2D& a, const CQelCoord2D& b);
    // Empties the segments only.
    void Clear() { m_Line.clear(); }

    void AddArc(CQelCoord2D b, CQelCoord2D e, const CQelCoord2D& c, bool ccw);
    void AddArc2(CQelCoord2D b, CQelCoord2D e, const CQelCoord2D& c, bool ccw);
    // Asserts that the arc does not pass the cut direction between its ends.
    void CheckAngle(const CQelWallArc* arc) const;
    bool IsEqualAngle(const CQelWallArc* arc) const;
    // Centre of the arc p1->p2 with the signed sweep t (counter-clockwise
    // positive); false, and (0, 0), for a sweep below 1e-5.
    bool ArcGetOrigo(const CQelCoord2D* p1, const CQelCoord2D* p2, double t, CQelCoord2D* o) const;

private:
    struct Overlap;
    // The first stored segment sharing length with a->b, or false.
    bool FindOverlap(const CQelCoord2D& a, double len, double c, double s, Overlap& found) const;
    void Piece(CQelWallLineArray& pieces, const CQelCoord2D& p, const CQelCoord2D& q) const;
    void CollapseLine(size_t index, CQelWallLineArray& pieces);

    struct ArcRange;
    void AddArcPiece(CQelCoord2D b, CQelCoord2D e, const CQelCoord2D& c, bool ccw, bool shared);
    // Splits an arc through the cut direction with add; true when it did.
    template <class AddFn>
    bool SplitAtCut(const CQelCoord2D& b, const CQelCoord2D& e, const CQelCoord2D& c, bool ccw, double r, AddFn add);
    bool FindArcOverlap(const CQelCoord2D& b, const CQelCoord2D& e, const CQelCoord2D& c, bool ccw, double r, ArcRange& found) const;
    void ArcPiece(CQelWallArcArray& pieces, const CQelCoord2D& p, const CQelCoord2D& q, const CQelCoord2D& c, bool ccw, bool shared) const;
    void CollapseArc(size_t index, CQelWallArcArray& pieces);
    void ReaddArcPieces(size_t index, bool kept, CQelWallArcArray& pieces);
};
