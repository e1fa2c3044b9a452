#pragma once
// Free functions that stand apart from the crossings: division of a point
// list by a line, quadratic roots, a box placed against a circle, plane
// equations, the line where two planes meet, the stored cutting line, and a
// plan segment that can be stretched beyond its ends.

#include "library/geometry/QelCoord.hpp"

#include <vector>

// Splits the list by the line through o with unit direction (cos, sin). Only
// the first and the last point decide; inner points are dropped when the list
// is cut. False for an empty list (outputs untouched) or when both ends lie
// at the same distance from the line (outputs emptied).
bool DivideLine(std::vector<CQelCoord2D> pts, const CQelCoord2D& o, double cos, double sin,
                std::vector<CQelCoord2D>* left, std::vector<CQelCoord2D>* right);

// Roots (-b + sqrt(b^2 - 4ac)) / 2a and (-b - sqrt(...)) / 2a; the
// discriminant must not be negative.
double CalcSub1(double a, double b, double c);
double CalcSub2(double a, double b, double c);

// Centre of a box of half sizes A (x) and B (y), placed from the centre of a
// circle of radius r (the origin) in the direction (cos, sin) so that its
// outline meets the circle on the line of centres.
CQelCoord2D CalcCantactCoordRectAndCircle(double r, double cos, double sin, double A, double B);

// Plane a x + b y + c z + d = 0 through p[0], p[1], p[2] with a unit normal;
// false (all zero) when the points are collinear.
bool V3SetPlane(const CQelCoord3D* p, double* a, double* b, double* c, double* d);
// Two points, at most 100 apart along N1 x N2, of the line where two planes
// meet; false for parallel planes.
bool LineEquatinFromPlanes(double a1, double b1, double c1, double d1, double a2, double b2, double c2, double d2,
                           CQelCoord3D* begC, CQelCoord3D* endC);
// Solves a x + b y + e = 0, c x + d y + f = 0; false (outputs untouched) for a
// determinant within 2.5e-5 of zero.
bool CalcCrossCoord(double a, double b, double c, double d, double e, double f, double* x, double* y);

// The cutting line is one shared state: SetCPlane stores it, CPlane crosses
// the infinite line through a segment with it (1), or answers the first point
// for a parallel segment (0). Single-threaded use only.
void SetCPlane(double xa, double ya, double xb, double yb);
int CPlane(double x1, double y1, double x2, double y2, double* x, double* y);

// A plan segment that grows by 5 m at each end, used to build road lines.
class CXYtemp2 {
public:
    CQelCoord2D m_Beg;
    CQelCoord2D m_End;

    CXYtemp2() = default;
    CXYtemp2(CQelCoord2D beg, CQelCoord2D end) : m_Beg(beg), m_End(end) {}

    // Moves each end 5 m outwards along the segment's own direction.
    void point_of_line1();
    // Stretches beg->p; when its far end lies ahead of beg along beg->end,
    // end becomes that point at height 0.
    void SetEndPos(const CQelCoord3D& beg, CQelCoord3D& end, const CQelCoord2D& p);
    // Stretches p->end; when its near end lies before end along beg->end,
    // beg becomes that point at height 0.
    void SetBegPos(CQelCoord3D& beg, const CQelCoord3D& end, const CQelCoord2D& p);
};
