#pragma once
// The host's Geometry library: polygon data with contours, arcs and a
// bounding box; the circle through three points; the view angle.

#include "GSTypes.hpp"

namespace Geometry {

struct Coord {
    double x;
    double y;
};

// An arc edge between two vertices, swept from begIndex to endIndex by
// arcAngle (positive counter-clockwise).
struct PolyArcRec {
    Int32 begIndex;
    Int32 endIndex;
    double arcAngle;
};

struct Box2DData {
    double xMin;
    double yMin;
    double xMax;
    double yMax;
};

struct Circle2D {
    Coord o;
    double r;
};

// Status flags of polygon data.
constexpr UInt32 Polygon2DData_BoundBoxValid = 1;
constexpr UInt32 Polygon2DData_Oriented = 2;

// Tables are 1-based: vertices holds nVertices + 1 entries, arcs nArcs + 1
// and contourEnds nContours + 1 (entry 0 is 0; entry k is the last vertex
// of contour k, which repeats the contour's first vertex). Contour 1 is the
// outer boundary, the others are holes.
struct Polygon2DData {
    UInt32 status;
    Int32 nVertices;
    Coord** vertices;
    Int32 nArcs;
    PolyArcRec** arcs;
    Int32 nContours;
    UInt32** contourEnds;
    Box2DData boundBox;
};

// Empty data: no tables, all counts 0.
void InitPolygon2DData(Polygon2DData* polygon);
// Frees the tables and leaves the data empty.
void FreePolygon2DData(Polygon2DData* polygon);
// The box of the vertices and of the arcs' bulges.
void GetPolygon2DDataBoundBox(const Polygon2DData& polygon, Box2DData* box);
// Checks the tables against the counts, fills a box not marked valid and
// orients the contours unless marked oriented. ErrParam for broken data.
GSErrCode ValidatePolygon2DData(Polygon2DData* polygon);
// Outer contour counter-clockwise, holes clockwise; marks the data oriented.
GSErrCode OrientPolygon2DData(Polygon2DData* polygon);
// The area enclosed: the outer contour less the holes, arcs included.
double GetPolygon2DDataArea(const Polygon2DData& polygon);

// The circle through three points; false when they lie on one line.
bool Circle_3Pt(const Coord* points, Circle2D* circle);

// The sweep about centre from the direction of a to that of b: in [0, 2pi)
// counter-clockwise for a positive sense, in (-2pi, 0] clockwise for a
// negative one. mode is reserved and must be 0.
double GetViewAngle(const Coord* centre, const Coord* a, const Coord* b, double sense, int mode);

} // namespace Geometry
