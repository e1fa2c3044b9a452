#pragma once
// The cutting of an automatic area's contour into the pieces that become its
// figures: arcs as sectors and segments, the straight-edged polygon as
// triangles or bands. The geometry is pure; the document's creators turn the
// pieces into figures in the order they are listed here.

#include <vector>

#include "addon/areas/Table.hpp"
#include "addon/document/AutoCutType.hpp"
#include "library/geometry/QelArea.hpp"
#include "library/geometry/QelCoord3DCrsPnt.hpp"

class CArea1Object;
class CQelBlockCube;

// One figure made by a creator, with the operator it counts with.
class CArea1ObjectWork {
public:
    CArea1Object* m_pArea1Object = nullptr;
    COperatorTable::OPERATOR m_Operator = COperatorTable::OPERATOR_NONE;
};

// A histogram of edge directions folded into [0, pi/2), in the order the
// directions were first met.
class CAngleArray {
public:
    struct Item {
        double m_Angle;
        int m_Count;
    };

    void Add(double angle);
    // The most frequent direction; the earliest among equal counts. Null
    // when empty.
    const Item* SearchMaxItem() const;

    std::vector<Item> m_Items;
};

// One piece of a contour and the figure kind it becomes.
class CAutoAreaPiece {
public:
    enum KIND { KIND_TRIANGLE, KIND_RECT, KIND_TRAPEZOID, KIND_ARC, KIND_ARCCENTER };

    KIND m_Kind = KIND_TRIANGLE;
    // Corners; for arcs the centre, the start and the end, counter-clockwise.
    CQelAreaCoord2D m_Points;
    COperatorTable::OPERATOR m_Operator = COperatorTable::OPERATOR_PLUS;
    // Pieces of the straight-edged polygon stop at the first failure; arc
    // pieces are all made.
    bool m_bPolygon = true;

    // The area the piece covers, m², always positive.
    double GetArea() const;
};

using CAutoAreaPieceArray = std::vector<CAutoAreaPiece>;

// Appends the points of a from index first to index last, both included,
// going forward and wrapping from the end to the start.
void AddCoord(const CQelAreaCoord2D& a, CQelAreaCoord2D& out, int first, int last);

namespace autoarea {

// Bands along horizontal (cut type 2) or vertical (3) lines through the
// vertices; appends the pieces.
void ToRect1(const CQelAreaCoord2D& polygon, CAutoCutType::AUTOCUTTYPE type, CQelAreaCoord2DArray& pieces);
void Divide1(CQelBlockCube& block, bool horizontal, std::vector<CQelBlockCube>& pieces, int depth = 0);
// Bands along the main direction (cut type 4); the polygon is rotated in
// place.
void ToRect2(CQelAreaCoord2D& polygon, bool cross, bool mainDirection, CQelAreaCoord2DArray& pieces);
// The main direction of a polygon's edges, radians in [0, pi/2).
double GetMainDirection(const CQelAreaCoord2D& polygon);
// The cut by vertical rays from the vertices.
void Divide3(CQelAreaCoord2D polygon, CQelAreaCoord2DArray& pieces, int depth = 0);

// Triangles of a polygon; none when it cannot be triangulated.
void TrianglePieces(const CQelAreaCoord2D& polygon, COperatorTable::OPERATOR op, CAutoAreaPieceArray& out);
// A four-point piece as a rectangle, a trapezoid or triangles.
void QuadPieces(const CQelAreaCoord2D& quad, COperatorTable::OPERATOR op, CAutoAreaPieceArray& out);
// The polygon cut by cut type 2, 3 or 4.
void RectPieces(const CQelAreaCoord2D& polygon, const CAutoCutType& cut, COperatorTable::OPERATOR op,
                CAutoAreaPieceArray& out);
// Every piece of one contour in the order its figures are made; a hole's
// contour is reversed in place first.
void ContourPieces(CQelCoord3DCrsPntArray& contour, bool hole, const CAutoCutType& cut, CAutoAreaPieceArray& out);
// The arc pieces alone, as ContourPieces lists them first; the straight-edged
// polygon that remains goes to `polygon`.
void ArcPieces(CQelCoord3DCrsPntArray& contour, bool hole, CAutoAreaPieceArray& out, CQelAreaCoord2D& polygon);

} // namespace autoarea
