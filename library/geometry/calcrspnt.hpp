#pragma once
// Crossings of lines, segments, rays, circles and arcs in plan, and the edge
// step of the crossing-number test. Crossing functions answer a fresh vector
// of 0 to 2 points. An arc is (begin, end, centre) and runs counter-clockwise
// from begin to end. Angles of lines given as a point and an angle count from
// north (+y), counter-clockwise.

#include "library/geometry/QelCoord.hpp"
#include "library/geometry/QelFlatPoint.hpp"

#include <vector>

// Infinite lines a-b and c-d. The flag, when given, is 0 on return unless the
// lines are parallel (1).
std::vector<CQelCoord2D> cross_line0(const CQelCoord2D& a, const CQelCoord2D& b, const CQelCoord2D& c,
                                     const CQelCoord2D& d, int* parallel = nullptr);
// Segments a-b and c-d.
std::vector<CQelCoord2D> cross_line(const CQelCoord2D& a, const CQelCoord2D& b, const CQelCoord2D& c,
                                    const CQelCoord2D& d, int* parallel = nullptr);
// Infinite line a-b with the infinite line through p at angle alpha.
std::vector<CQelCoord2D> angle_line0(const CQelCoord2D& a, const CQelCoord2D& b, const CQelCoord2D& p, double alpha);
// Segment a-b with the ray from p at angle alpha (its side judged by y).
std::vector<CQelCoord2D> angle_line(const CQelCoord2D& a, const CQelCoord2D& b, const CQelCoord2D& p, double alpha);

// Circle of radius r about C with the infinite line l1-l2; the point with the
// larger x (for a vertical line the upper one) first.
std::vector<CQelCoord2D> cross_circleline(double r, const CQelCoord2D& C, const CQelCoord2D& l1,
                                          const CQelCoord2D& l2);
// The same for the circle about C through P.
std::vector<CQelCoord2D> cross_circleline(const CQelCoord2D& P, const CQelCoord2D& C, const CQelCoord2D& l1,
                                          const CQelCoord2D& l2);
// Circle about C1 through P1 with the circle about C2 through P2.
std::vector<CQelCoord2D> cross_circle(const CQelCoord2D& P1, const CQelCoord2D& C1, const CQelCoord2D& P2,
                                      const CQelCoord2D& C2);

// Box of the shorter arc between B and E about C; true when that arc runs
// counter-clockwise from B to E.
bool get_ArcRange(const CQelCoord2D& B, const CQelCoord2D& E, const CQelCoord2D& C, CQelCoord2D* lo,
                  CQelCoord2D* hi);

// Arc with the infinite line through p at angle alpha.
std::vector<CQelCoord2D> arc_line(const CQelCoord2D& B, const CQelCoord2D& E, const CQelCoord2D& C,
                                  const CQelCoord2D& p, double alpha);
// Arc with the segment l1-l2.
std::vector<CQelCoord2D> cross_arcline(const CQelCoord2D& B, const CQelCoord2D& E, const CQelCoord2D& C,
                                       const CQelCoord2D& l1, const CQelCoord2D& l2);
// Arc with arc.
std::vector<CQelCoord2D> cross_arc(const CQelCoord2D& B1, const CQelCoord2D& E1, const CQelCoord2D& C1,
                                   const CQelCoord2D& B2, const CQelCoord2D& E2, const CQelCoord2D& C2);

// First crossing of two curve elements: a type of 10 or less is a segment
// (first two points), 11 or more an arc (begin, end, centre).
bool calc_cross_cline(int t1, const CQelCoord2D& p1, const CQelCoord2D& p2, const CQelCoord2D& p3, int t2,
                      const CQelCoord2D& q1, const CQelCoord2D& q2, const CQelCoord2D& q3, CQelCoord2D* out);

// One edge a->b of the crossing-number test against the horizontal line
// through p. side gets the edge's vertical sense. 1: the edge crosses;
// -1: p is level with a; -2: p is level with b; 0: no crossing.
int XCross3(const CQelCoord2D& p, const CQelCoord2D& a, const CQelCoord2D& b, int& side, double tol);

// Crossing of the infinite line p1-p2 with the segment p3-p4: 0 parallel or
// outside, 1 strictly inside, 2 at p3, 4 at p4.
int CalCrossPoint(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                  double* x, double* y);
// Crossing of two infinite lines in float: 1, or 0 when parallel.
int CalCrossPoint2(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4, float* x,
                   float* y);
// Crossing of two segments, ends included: the outputs hold the line crossing
// even when the result says it lies outside.
int CalCrossPoint4(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4, float* x,
                   float* y);
bool CalCrossPoint4(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                    double* x, double* y);
// Crossing of two segments, ends excluded.
int CalCrossPoint5(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4, float* x,
                   float* y);
// Crossing of two infinite lines.
int CalCrossPoint10(const XY_FPAIR* p1, const XY_FPAIR* p2, const XY_FPAIR* p3, const XY_FPAIR* p4, XY_FPAIR* out);
bool CalCrossPoint10(CQelCoord2D p1, CQelCoord2D p2, CQelCoord2D p3, CQelCoord2D p4, CQelCoord2D* out);
