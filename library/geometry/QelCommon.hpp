#pragma once
// Free measures on plan points: tolerant signs, distances, directions, sides,
// feet of perpendiculars, nearest points and small moves of segments.
// Metres and radians. Angles run from the x axis unless a function says it
// counts from north (+y), counter-clockwise.

#include "library/geometry/QelCoord.hpp"

// Sign of x with a strict dead zone of tol; a NaN gives -1.
int SignOf(double x, double tol);
// Sign of a - b with a dead zone of 2e-4.
int check_value(double a, double b);
// Both axes differ by less than 0.001.
bool check_point(const CQelCoord2D& a, const CQelCoord2D& b);
// p lies in the box of a and b widened by tol (and check_value's 2e-4).
bool check_range(const CQelCoord2D& a, const CQelCoord2D& b, const CQelCoord2D& p, double tol);

double length_2point(CQelCoord2D a, CQelCoord2D b);
// Unit direction and length of a->b; each output is written when given.
// Coincident points give cos 1, sin 0, length 0.
void CalcCosSin(CQelCoord2D a, CQelCoord2D b, double* cos, double* sin, double* len);

// +1 when p lies right of a->b, -1 left, 0 within 1e-5 of the line.
// A line whose points coincide gives -1.
int HalfPlane(double px, double py, double ax, double ay, double bx, double by);
int HalfPlane(const CQelCoord2D& p, const CQelCoord2D& a, const CQelCoord2D& b);
// +1 when a, b, c turn counter-clockwise (c left of a->b), -1 clockwise, 0 flat.
int check_side(const CQelCoord2D& a, const CQelCoord2D& b, const CQelCoord2D& c);

// Foot of the perpendicular from p onto the line through a and b.
CQelCoord2D get_vtpoint(const CQelCoord2D& a, const CQelCoord2D& b, const CQelCoord2D& p);
// Nearest point of segment a-b to p: 0 the foot, -1 the end a, 1 the end b.
int check_3side(const CQelCoord2D& a, const CQelCoord2D& b, const CQelCoord2D& p, CQelCoord2D* out);
// Distance from p to segment a-b; out gets the nearest point unless the
// segment is shorter than about 0.00316 (then the distance is to a).
double linedist(CQelCoord2D a, CQelCoord2D b, CQelCoord2D p, CQelCoord2D* out);
// Distance from p to the counter-clockwise arc B->E about C of radius r
// (at most a half turn); 3.4e38 for points facing away from the arc.
double arcdist(double r, CQelCoord2D B, CQelCoord2D E, CQelCoord2D C, CQelCoord2D p, CQelCoord2D* out);

// Direction of a->b in (-pi, pi]: from the x axis when flag is non-zero,
// else from north.
double arc_radian(int flag, const CQelCoord2D& a, const CQelCoord2D& b);
// Counter-clockwise sweep about c from p1 to p2, in [0, 2pi).
double arc_radian1(CQelCoord2D p1, CQelCoord2D p2, CQelCoord2D c);
// Length of the arc about c from p1 clockwise to p2 (radius from p1).
double length_arc(const CQelCoord2D& p1, const CQelCoord2D& p2, const CQelCoord2D& c);
// a->b lies within a right angle of the direction angle (from north).
bool check_north(double angle, const CQelCoord2D& a, const CQelCoord2D& b);
// Pseudo-angle in (-2, 2], growing with the clockwise bearing from north.
double SSTCang(double x, double y);
double asqrt(double x);

// out = a moved by dist along the left normal of a->b; 1 (out = a) when
// a and b are closer than 1e-5, else 0.
int CalcVlinepos(const CQelCoord2D& a, const CQelCoord2D& b, CQelCoord2D* out, double dist);
// Moves segment a-b sideways so that its line passes through p.
void CalcMoveLine(CQelCoord2D& a, CQelCoord2D& b, const CQelCoord2D& p);
// Moves segment a-b sideways by dist, positive to the left.
void CalcMoveLine(CQelCoord2D& a, CQelCoord2D& b, double dist);
