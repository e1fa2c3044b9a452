// The host's Geometry library, in memory.
#include "Geometry.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "GSMemory.hpp"

namespace Geometry {

namespace {

// atan2(0, -1) is the angle of the negative x axis, so this is π to double precision.
const double kPi = std::atan2(0.0, -1.0);

// Frees the block behind a typed handle and nulls the caller's pointer, so the polygon no longer
// refers to the freed memory.
template <class T>
void Kill(T**& handle)
{
    GSHandle h = reinterpret_cast<GSHandle>(handle);
    BMKillHandle(&h);
    handle = nullptr;
}

// Counts whole T elements from the handle's byte size; a null handle counts as 0. For example, an
// 80-byte block of 16-byte Coords gives 5.
template <class T>
Int32 Entries(T** handle)
{
    return handle ? static_cast<Int32>(BMGetHandleSize(reinterpret_cast<GSConstHandle>(handle)) / sizeof(T)) : 0;
}

// Whether the tables hold what the counts promise and the contours are
// closed runs of vertices.
bool TablesFit(const Polygon2DData& p)
{
    // The tables are 1-based and slot 0 is unused, so a table for n items needs at least n + 1
    // entries.
    if (p.nVertices < 0 || p.nContours < 0 || p.nArcs < 0) return false;
    if (p.nVertices > 0 && Entries(p.vertices) < p.nVertices + 1) return false;
    if (p.nContours > 0 && Entries(p.contourEnds) < p.nContours + 1) return false;
    if (p.nArcs > 0 && Entries(p.arcs) < p.nArcs + 1) return false;
    // A polygon with no contours must also have no vertices and no arcs.
    if (p.nContours == 0) return p.nVertices == 0 && p.nArcs == 0;
    const UInt32* ends = *p.contourEnds;
    // Contour k holds vertices ends[k-1]+1 through ends[k], and each contour needs at least two of
    // them. For example, ends {0, 5, 9} gives contour 1 vertices 1..5 and contour 2 vertices 6..9.
    if (ends[0] != 0) return false;
    for (Int32 k = 1; k <= p.nContours; ++k)
        if (ends[k] < ends[k - 1] + 2) return false;
    // The last contour has to end exactly at the last vertex, so no vertex lies outside a contour.
    if (ends[p.nContours] != static_cast<UInt32>(p.nVertices)) return false;
    for (Int32 a = 1; a <= p.nArcs; ++a) {
        const PolyArcRec& r = (*p.arcs)[a];
        // Both ends of every arc must name a vertex in 1..nVertices, because ArcOfEdge and
        // ReverseContour index the vertex table with them.
        if (r.begIndex < 1 || r.begIndex > p.nVertices || r.endIndex < 1 || r.endIndex > p.nVertices) return false;
    }
    return true;
}

// An arc given as two end points and an angle, turned into circle form: centre, radius, the polar
// angle of the begin point seen from the centre, and the arc angle as given.
struct ArcGeometry {
    Coord centre;
    double r;
    double begAngle;
    double sweep; // signed
};

// Returns false when the angle is near zero (a straight edge) or the end points coincide, leaving
// out unset. Example: b=(0,0), e=(2,0), angle π gives chord 2, half π/2 and toCentre ≈ 0. The
// centre is then (1,0), r = 1 and begAngle = atan2(0, -1) = π.
bool ArcOf(const Coord& b, const Coord& e, double angle, ArcGeometry& out)
{
    if (std::fabs(angle) < 1e-9) return false;
    const double dx = e.x - b.x, dy = e.y - b.y;
    const double chord = std::sqrt(dx * dx + dy * dy);
    if (chord == 0) return false;
    // Both toCentre and r are worked out from the right triangle formed by the centre, the chord
    // midpoint and b, whose angle at the centre is half the arc angle.
    const double half = angle / 2;
    // The centre lies to the left of b->e for a positive angle.
    const double toCentre = chord / 2 / std::tan(half);
    // Moves from the chord midpoint along the left normal (-dy, dx)/chord. A negative angle makes
    // tan negative, so toCentre turns negative and the centre falls to the right.
    out.centre = Coord{(b.x + e.x) / 2 - dy / chord * toCentre, (b.y + e.y) / 2 + dx / chord * toCentre};
    out.r = chord / 2 / std::fabs(std::sin(half));
    out.begAngle = std::atan2(b.y - out.centre.y, b.x - out.centre.x);
    out.sweep = angle;
    return true;
}

// Linear search for the first arc that joins vertex i to vertex i+1, in either stored direction.
// This costs O(nArcs) for every edge asked about.
const PolyArcRec* ArcOfEdge(const Polygon2DData& p, Int32 i)
{
    for (Int32 a = 1; a <= p.nArcs; ++a) {
        const PolyArcRec& r = (*p.arcs)[a];
        if ((r.begIndex == i && r.endIndex == i + 1) || (r.begIndex == i + 1 && r.endIndex == i)) return &r;
    }
    return nullptr;
}

// Signed area of contour k (1-based), arcs included.
double ContourArea(const Polygon2DData& p, Int32 k)
{
    // Shoelace sum over the edges i→i+1 inside the contour, with no closing edge added, so the
    // contour's last vertex is taken to repeat its first.
    const UInt32* ends = *p.contourEnds;
    const Coord* v = *p.vertices;
    double sum = 0;
    for (Int32 i = static_cast<Int32>(ends[k - 1]) + 1; i < static_cast<Int32>(ends[k]); ++i) {
        sum += v[i].x * v[i + 1].y - v[i + 1].x * v[i].y;
        if (const PolyArcRec* arc = ArcOfEdge(p, i)) {
            ArcGeometry g;
            // When the arc is stored from i+1 to i, its angle is negated so that it reads along
            // the direction of travel.
            const double angle = arc->begIndex == i ? arc->arcAngle : -arc->arcAngle;
            // Adds the circular segment r²(θ − sin θ), doubled to match the shoelace sum halved
            // below. A semicircle on (0,0)-(2,0) with θ = π and r = 1 adds π, which gives π/2 of
            // area.
            if (ArcOf(v[i], v[i + 1], angle, g)) sum += g.r * g.r * (angle - std::sin(angle));
        }
    }
    return sum / 2;
}

// Reverses the run of vertices s..e in place. Each arc inside the contour is then renumbered to
// mirrored indices and negated, so it still describes the same curve.
void ReverseContour(Polygon2DData& p, Int32 k)
{
    const UInt32* ends = *p.contourEnds;
    const Int32 s = static_cast<Int32>(ends[k - 1]) + 1;
    const Int32 e = static_cast<Int32>(ends[k]);
    std::reverse(*p.vertices + s, *p.vertices + e + 1);
    for (Int32 a = 1; a <= p.nArcs; ++a) {
        PolyArcRec& r = (*p.arcs)[a];
        // Index j maps to s + e − j, and begin and end swap so the arc still runs forward. With s
        // = 1 and e = 5, an arc 2→3 becomes 3→4 and its angle flips sign.
        if (r.begIndex < s || r.begIndex > e) continue;
        // The same arc, now met from its other end.
        const Int32 b = s + e - r.endIndex;
        const Int32 f = s + e - r.begIndex;
        r.begIndex = b;
        r.endIndex = f;
        r.arcAngle = -r.arcAngle;
    }
}

// Tests whether a polar direction lies on the arc. It measures the turn from begAngle to direction
// in the sweep's sense, wraps it into [0, 2π) and compares it with |sweep|. With begAngle π and
// sweep π, direction 3π/2 gives d = π/2, so true; direction 0 gives d = π, so true at the end
// point.
bool Passes(double begAngle, double sweep, double direction)
{
    double d = sweep >= 0 ? direction - begAngle : begAngle - direction;
    while (d < 0) d += 2 * kPi;
    while (d >= 2 * kPi) d -= 2 * kPi;
    return d <= std::fabs(sweep);
}

} // namespace

// Value-initialises the struct: zero counts, null handles and cleared status.
void InitPolygon2DData(Polygon2DData* polygon) { *polygon = Polygon2DData{}; }

// After the handles are released the struct is reset, so its counts and status bits no longer
// describe data that is gone.
void FreePolygon2DData(Polygon2DData* polygon)
{
    Kill(polygon->vertices);
    Kill(polygon->arcs);
    Kill(polygon->contourEnds);
    InitPolygon2DData(polygon);
}

// The box starts from the vertices. An arc can bulge past its end points, so for each arc the axis
// extremes it passes through (directions 0, π/2, π, 3π/2) are added as well.
void GetPolygon2DDataBoundBox(const Polygon2DData& p, Box2DData* box)
{
    *box = Box2DData{0, 0, 0, 0};
    // With no vertices, or a vertex table too short, the box stays all zeros.
    if (p.nVertices <= 0 || Entries(p.vertices) < p.nVertices + 1) return;
    const Coord* v = *p.vertices;
    *box = Box2DData{v[1].x, v[1].y, v[1].x, v[1].y};
    auto add = [box](double x, double y) {
        box->xMin = std::min(box->xMin, x);
        box->yMin = std::min(box->yMin, y);
        box->xMax = std::max(box->xMax, x);
        box->yMax = std::max(box->yMax, y);
    };
    for (Int32 i = 2; i <= p.nVertices; ++i) add(v[i].x, v[i].y);
    // A short arc table skips every arc, and an arc with an out-of-range index is skipped on its
    // own; the box then holds the vertices only.
    if (Entries(p.arcs) < p.nArcs + 1) return;
    for (Int32 a = 1; a <= p.nArcs; ++a) {
        const PolyArcRec& r = (*p.arcs)[a];
        if (r.begIndex < 1 || r.begIndex > p.nVertices || r.endIndex < 1 || r.endIndex > p.nVertices) continue;
        ArcGeometry g;
        if (!ArcOf(v[r.begIndex], v[r.endIndex], r.arcAngle, g)) continue;
        // For a semicircle centred at (1,0) with radius 1 running from π through 3π/2 to 2π, only
        // q = 3 and q = 0 pass. This adds (1,-1) and (2,0).
        for (int q = 0; q < 4; ++q) {
            const double dir = q * kPi / 2;
            if (Passes(g.begAngle, g.sweep, dir) || Passes(g.begAngle, g.sweep, dir - 2 * kPi))
                add(g.centre.x + g.r * std::cos(dir), g.centre.y + g.r * std::sin(dir));
        }
    }
}

// Returns ErrParam without changing anything when the tables do not fit.
GSErrCode OrientPolygon2DData(Polygon2DData* polygon)
{
    if (!TablesFit(*polygon)) return ErrParam;
    for (Int32 k = 1; k <= polygon->nContours; ++k) {
        const double area = ContourArea(*polygon, k);
        // The first contour is made counterclockwise (positive area) and every later contour
        // clockwise (negative area).
        if ((k == 1 && area < 0) || (k > 1 && area > 0)) ReverseContour(*polygon, k);
    }
    polygon->status |= Polygon2DData_Oriented;
    return NoError;
}

// Each step runs only when its status bit is clear, so a second call does no work. Reversing
// contours cannot move the box, so computing the box before orienting is fine.
GSErrCode ValidatePolygon2DData(Polygon2DData* polygon)
{
    if (!TablesFit(*polygon)) return ErrParam;
    if (!(polygon->status & Polygon2DData_BoundBoxValid)) {
        GetPolygon2DDataBoundBox(*polygon, &polygon->boundBox);
        polygon->status |= Polygon2DData_BoundBoxValid;
    }
    if (!(polygon->status & Polygon2DData_Oriented)) return OrientPolygon2DData(polygon);
    return NoError;
}

// Absolute values make the result independent of orientation: an outer area of 100 with a hole of
// 20 gives 80. Unfit tables give 0.
double GetPolygon2DDataArea(const Polygon2DData& polygon)
{
    if (!TablesFit(polygon) || polygon.nContours == 0) return 0.0;
    double area = std::fabs(ContourArea(polygon, 1));
    for (Int32 k = 2; k <= polygon.nContours; ++k) area -= std::fabs(ContourArea(polygon, k));
    return area;
}

// Circumcentre by the determinant formula, where d is twice the signed area of the triangle abc.
// Example: (0,0), (2,0), (0,2) give d = 8, centre (1,1) and r = √2.
bool Circle_3Pt(const Coord* points, Circle2D* circle)
{
    const Coord& a = points[0];
    const Coord& b = points[1];
    const Coord& c = points[2];
    const double d = 2 * (a.x * (b.y - c.y) + b.x * (c.y - a.y) + c.x * (a.y - b.y));
    const double scale = std::max({std::fabs(b.x - a.x), std::fabs(b.y - a.y), std::fabs(c.x - a.x),
                                   std::fabs(c.y - a.y)});
    // Collinear or coincident points return false and leave circle untouched. The tolerance scales
    // with the squared extent of the points, so it does not depend on the units.
    if (scale == 0 || std::fabs(d) <= 1e-12 * scale * scale) return false;
    const double a2 = a.x * a.x + a.y * a.y, b2 = b.x * b.x + b.y * b.y, c2 = c.x * c.x + c.y * c.y;
    circle->o.x = (a2 * (b.y - c.y) + b2 * (c.y - a.y) + c2 * (a.y - b.y)) / d;
    circle->o.y = (a2 * (c.x - b.x) + b2 * (a.x - c.x) + c2 * (b.x - a.x)) / d;
    circle->r = std::hypot(a.x - circle->o.x, a.y - circle->o.y);
    return true;
}

// Angle from a to b around the centre in the given sense, wrapped into [0, 2π) and then signed by
// that sense; the last argument is ignored. Equal directions give 0, never a full turn. With a at
// angle 0, b at π/2 and sense −1, the sweep is 3π/2 and the result is −3π/2.
double GetViewAngle(const Coord* centre, const Coord* a, const Coord* b, double sense, int)
{
    const double from = std::atan2(a->y - centre->y, a->x - centre->x);
    const double to = std::atan2(b->y - centre->y, b->x - centre->x);
    double sweep = sense >= 0 ? to - from : from - to;
    while (sweep < 0) sweep += 2 * kPi;
    while (sweep >= 2 * kPi) sweep -= 2 * kPi;
    return sense >= 0 ? sweep : -sweep;
}

} // namespace Geometry
