#pragma once
// Tests whether a point, already found on a segment's line, lies on the
// segment or within its span. The span tests look only at the segment's
// dominant axis (x when |dx| >= |dy|): a point off the line but inside the
// span passes them.

#include "library/geometry/QelCoord.hpp"
#include "library/geometry/QelFlatPoint.hpp"

// Span on the dominant axis, ends included.
bool CheckOnLine(double x1, double y1, double x2, double y2, double px, double py);
int CheckOnLine(float x1, float y1, float x2, float y2, float px, float py);
// Span on the dominant axis, ends excluded.
int CheckOnLine2(float x1, float y1, float x2, float y2, float px, float py);
// 1 when v lies between a and b (either order, bounds included).
int CheckOnLine3(float v, float a, float b);
// On the segment within 1e-5, ends included.
int CheckOnLine4(float x1, float y1, float x2, float y2, float px, float py);
// 1 when P lies within 0.001 of A, else 2 when within 0.001 of B, else 0.
int CheckOnLine5(const PNT3D* A, const PNT3D* B, const PNT3D* P);
// Span on the dominant axis within 1e-5, ends included.
bool CheckOnLine6(const CQelCoord2D& a, const CQelCoord2D& b, const CQelCoord2D& p);
// Gives p the segment's height at its place, then the span test of
// CheckOnLine6 with the ends (within 1e-5) excluded.
bool CheckOnLine7(const CQelCoord3D& a, const CQelCoord3D& b, CQelCoord3D& p);
// Span on the dominant axis and within 0.0015 of the line.
int CheckOnLine10(const PNT3D* A, const PNT3D* B, const PNT3D* P);
