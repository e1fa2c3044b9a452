// Element models of the stand-in and the subtraction of solid links.

#include "Model3D.hpp"

#include "Project.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <numbers>

namespace host {

namespace {

using P3 = API_Coord3D;
using Contour = std::vector<P3>;

// A face: the outer contour, then the holes, each point once.
struct Face {
    // The first contour is the outer loop and any later ones are holes; the first point is not
    // repeated at the end, since users wrap from the last point to the first.
    std::vector<Contour> contours;
};
using Faces = std::vector<Face>;

// Used by clipContour, where and the untouched-body test in subtractModel to sort points into
// kept, removed or on a cut plane.
constexpr double kOnPlane = 1e-9;  // metres off a plane that still count as on it
// Per-axis tolerance for same and samePlan; PointPool merges points within it into one vertex.
constexpr double kSamePoint = 1e-9;

P3 sub(const P3& a, const P3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
P3 add(const P3& a, const P3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
P3 mul(const P3& a, double k) { return {a.x * k, a.y * k, a.z * k}; }
double dot(const P3& a, const P3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
double length(const P3& a) { return std::sqrt(dot(a, a)); }

bool same(const P3& a, const P3& b)
{
    return std::fabs(a.x - b.x) <= kSamePoint && std::fabs(a.y - b.y) <= kSamePoint &&
           std::fabs(a.z - b.z) <= kSamePoint;
}

// Exact comparison, used to order an edge's two ends so that crossing gives the same point
// whichever way the edge runs.
bool lexLess(const P3& a, const P3& b)
{
    if (a.x != b.x) return a.x < b.x;
    if (a.y != b.y) return a.y < b.y;
    return a.z < b.z;
}

// Newell's normal: its length is twice the contour's area.
P3 newell(const Contour& c)
{
    // Every edge counts, including the wrap from last to first. E.g. the square (0,0,0), (1,0,0),
    // (1,1,0), (0,1,0) gives (0,0,2): +z for a loop counter-clockwise from above, length 2 for
    // area 1.
    P3 n{0, 0, 0};
    for (std::size_t i = 0; i < c.size(); ++i) {
        const P3& p = c[i];
        const P3& q = c[(i + 1) % c.size()];
        n.x += (p.y - q.y) * (p.z + q.z);
        n.y += (p.z - q.z) * (p.x + q.x);
        n.z += (p.x - q.x) * (p.y + q.y);
    }
    return n;
}

// Drops repeated points, also the last against the first.
Contour cleaned(const Contour& c)
{
    // Consecutive duplicates go first, then trailing points equal to the first, so a loop written
    // closed loses its repeat; a loop of one repeated point shrinks to a single point.
    Contour out;
    for (const P3& p : c)
        if (out.empty() || !same(out.back(), p)) out.push_back(p);
    while (out.size() > 1 && same(out.front(), out.back())) out.pop_back();
    return out;
}

// A contour under three points, or with a Newell normal shorter than 1e-12 (area about zero),
// counts as flat.
bool isFlat(const Contour& c) { return c.size() < 3 || length(newell(c)) < 1e-12; }

// ---- Bodies and faces ------------------------------------------------------

// The loops of each polygon as points in model coordinates; false when a
// polygon names an edge or a vertex the body lacks.
bool facesOf(const ModelBody& mb, Faces& faces)
{
    const StoredBody& b = mb.body;
    for (const StoredBodyPolygon& polygon : b.polygons) {
        Face face;
        face.contours.emplace_back();
        // Each signed edge adds only its starting vertex (vertex1 run forward, vertex2 run
        // backward), since the next edge supplies its end; a 0 closes the current loop and starts
        // a hole.
        for (Int32 e : polygon.edges) {
            if (e == 0) {
                face.contours.emplace_back();
                continue;
            }
            // Edge and vertex numbers are 1-based; the magnitude is taken in long long so negating
            // the smallest Int32 cannot overflow.
            const std::size_t k = static_cast<std::size_t>(e < 0 ? -static_cast<long long>(e) : e);
            if (k > b.edges.size()) return false;
            const UInt32 v = e > 0 ? b.edges[k - 1].vertex1 : b.edges[k - 1].vertex2;
            if (v == 0 || v > b.vertices.size()) return false;
            face.contours.back().push_back(toModel(mb, b.vertices[v - 1]));
        }
        faces.push_back(std::move(face));
    }
    return true;
}

// Whether every edge is used once each way: a closed, oriented surface.
bool isClosed(const StoredBody& b)
{
    // Counters are indexed by edge number, so slot 0 is never checked; each edge must be used
    // exactly once forward and once backward over all polygons.
    std::vector<int> forward(b.edges.size() + 1, 0), backward(b.edges.size() + 1, 0);
    for (const StoredBodyPolygon& polygon : b.polygons)
        for (Int32 e : polygon.edges) {
            const std::size_t k = static_cast<std::size_t>(e < 0 ? -static_cast<long long>(e) : e);
            if (k == 0) continue;
            if (k > b.edges.size()) return false;
            ++(e > 0 ? forward : backward)[k];
        }
    for (std::size_t k = 1; k <= b.edges.size(); ++k)
        if (forward[k] != 1 || backward[k] != 1) return false;
    // A body with no polygons is not closed, even with no edges.
    return !b.polygons.empty();
}

class PointPool {
public:
    // Linear search for a point within kSamePoint, so building a body is quadratic in its points;
    // the first point seen is the one stored, and indices start at 1.
    UInt32 index(const P3& p)
    {
        for (std::size_t i = 0; i < points.size(); ++i)
            if (same(points[i], p)) return static_cast<UInt32>(i + 1);
        points.push_back(p);
        return static_cast<UInt32>(points.size());
    }
    std::vector<P3> points;
};

// A body over shared vertices and edges, in model coordinates.
ModelBody bodyOf(const Faces& faces)
{
    // The body's tranmat is left as ModelBody sets it, so the points must already be in model
    // coordinates.
    ModelBody mb;
    StoredBody& b = mb.body;
    PointPool pool;
    std::map<std::pair<UInt32, UInt32>, Int32> edgeOf;
    for (const Face& face : faces) {
        StoredBodyPolygon polygon;
        for (std::size_t k = 0; k < face.contours.size(); ++k) {
            const Contour& c = face.contours[k];
            if (k > 0) polygon.edges.push_back(0);
            for (std::size_t i = 0; i < c.size(); ++i) {
                const UInt32 a = pool.index(c[i]);
                const UInt32 z = pool.index(c[(i + 1) % c.size()]);
                // A directed edge a -> z reuses a stored a -> z, or a stored z -> a with a
                // negative sign, else a new edge is added; two faces sharing an edge in opposite
                // directions thus share one stored edge, used once each way as isClosed wants.
                if (auto it = edgeOf.find({a, z}); it != edgeOf.end()) {
                    polygon.edges.push_back(it->second);
                } else if (auto back = edgeOf.find({z, a}); back != edgeOf.end()) {
                    polygon.edges.push_back(-back->second);
                } else {
                    b.edges.push_back(StoredBodyEdge{a, z});
                    const Int32 e = static_cast<Int32>(b.edges.size());
                    edgeOf[{a, z}] = e;
                    polygon.edges.push_back(e);
                }
            }
        }
        // The normal comes from the outer contour only and is made unit length; a zero normal
        // stays zero.
        P3 n = newell(face.contours.front());
        const double len = length(n);
        if (len > 0) n = mul(n, 1.0 / len);
        b.normals.push_back(API_Vector3D{n.x, n.y, n.z});
        polygon.normal = static_cast<Int32>(b.normals.size());
        b.polygons.push_back(std::move(polygon));
    }
    b.vertices = pool.points;
    return mb;
}

// The enclosed volume; positive when the faces run counter-clockwise seen
// from outside.
double volume(const Faces& faces)
{
    // Divergence theorem: each loop adds p0 . N / 6 with N its Newell normal, so holes, running
    // the other way, subtract. E.g. for a unit cube at the origin the three faces through it add 0
    // and the three others 1 * 2 / 6 each, total 1.
    double v = 0;
    for (const Face& f : faces)
        for (const Contour& c : f.contours)
            if (!c.empty()) v += dot(c.front(), newell(c)) / 6.0;
    return v;
}

// ---- Element types ---------------------------------------------------------

double storyLevel(const Project& p, short story)
{
    // A missing story counts as level 0.
    const StoredStory* s = p.story(story);
    return s != nullptr ? s->level : 0.0;
}

// Shoelace sum over plan x and y, positive for a counter-clockwise contour.
double signedPlanArea(const Contour& c)
{
    double a = 0;
    for (std::size_t i = 0; i < c.size(); ++i) {
        const P3& p = c[i];
        const P3& q = c[(i + 1) % c.size()];
        a += p.x * q.y - q.x * p.y;
    }
    return a / 2;
}

// The plan contours of a memo polygon: the first counter-clockwise, the
// holes clockwise, arcs as chords of at most 15 degrees. Each point's z is
// its height of meshPolyZ when asked (along an arc between its ends), else
// 0. Empty when the memo's tables disagree.
std::vector<Contour> planContours(const StoredMemo& m, bool heights)
{
    std::vector<Contour> contours;
    // Tables are 1-based: pends starts with 0 and holds each contour's last index. Only from..to-1
    // become points, coords[to] serving only as the far end of the last edge, e.g. a triangle uses
    // coords[1..4] with pends {0, 4}.
    const Int32 n = static_cast<Int32>(m.coords.size()) - 1;
    if (n < 4 || m.pends.size() < 2 || m.pends.front() != 0) return {};
    // meshPolyZ shares the coordinate index; a missing entry gives 0.
    auto height = [&](Int32 i) {
        return heights && static_cast<std::size_t>(i) < m.meshPolyZ.size() ? m.meshPolyZ[static_cast<std::size_t>(i)]
                                                                             : 0.0;
    };
    for (std::size_t k = 1; k < m.pends.size(); ++k) {
        const Int32 from = m.pends[k - 1] + 1;
        const Int32 to = m.pends[k];
        // A contour under three points, or an end beyond the table, rejects the whole memo.
        if (to - from < 3 || to > n) return {};
        Contour c;
        for (Int32 i = from; i < to; ++i) {
            const API_Coord& a = m.coords[static_cast<std::size_t>(i)];
            const API_Coord& b = m.coords[static_cast<std::size_t>(i + 1)];
            c.push_back(P3{a.x, a.y, height(i)});
            // An arc applies only when recorded for exactly the edge i -> i+1; a zero, non-finite
            // or full-turn angle leaves the edge straight.
            auto arc = std::find_if(m.parcs.begin(), m.parcs.end(),
                                    [i](const API_PolyArc& r) { return r.begIndex == i && r.endIndex == i + 1; });
            if (arc == m.parcs.end() || std::fabs(arc->arcAngle) < 1e-9 || !std::isfinite(arc->arcAngle)) continue;
            const double angle = arc->arcAngle;
            const double dx = b.x - a.x, dy = b.y - a.y;
            const double chord = std::hypot(dx, dy);
            if (chord <= 0 || std::fabs(angle) >= 2 * std::numbers::pi) continue;
            // The centre lies left of a -> b for a counter-clockwise arc below a half turn.
            const double off = chord / 2 / std::tan(angle / 2);
            const double cx = (a.x + b.x) / 2 - dy / chord * off;
            const double cy = (a.y + b.y) / 2 + dx / chord * off;
            // At most 15 degrees (π/12) a piece: e.g. a 100-degree arc gives 7 pieces and adds 6
            // inner points, the ends coming from the table.
            const int pieces = std::max(1, static_cast<int>(std::ceil(std::fabs(angle) / (std::numbers::pi / 12))));
            for (int s = 1; s < pieces; ++s) {
                const double t = angle * s / pieces;
                const double rx = a.x - cx, ry = a.y - cy;
                // The height runs linearly in the step count between the edge's two end heights.
                const double h = height(i) + (height(i + 1) - height(i)) * s / pieces;
                // Rotates the start point about the centre by t, the sign of the angle setting the
                // turn.
                c.push_back(P3{cx + rx * std::cos(t) - ry * std::sin(t), cy + rx * std::sin(t) + ry * std::cos(t), h});
            }
        }
        c = cleaned(c);
        if (c.size() < 3) return {};
        const double area = signedPlanArea(c);
        // The outer contour (k == 1) is made counter-clockwise and holes clockwise; a zero-area
        // contour is always reversed.
        if (area == 0 || (k == 1) != (area > 0)) std::reverse(c.begin(), c.end());
        contours.push_back(std::move(c));
    }
    return contours;
}

bool inTriangle(const P3& p, const P3& a, const P3& b, const P3& c)
{
    // Points on an edge count as inside; the three >= 0 tests hold inside a counter-clockwise
    // triangle.
    auto side = [](const P3& u, const P3& v, const P3& w) { return (v.x - u.x) * (w.y - u.y) - (v.y - u.y) * (w.x - u.x); };
    return side(a, b, p) >= 0 && side(b, c, p) >= 0 && side(c, a, p) >= 0;
}

// Triangles of a counter-clockwise plan contour by ear clipping; false when
// no ear is left (a contour that crosses itself).
bool triangulate(const Contour& c, std::vector<std::array<std::size_t, 3>>& triangles)
{
    // left holds the corners not yet cut off. Each pass cuts the first convex corner whose
    // triangle holds no other remaining corner; the triangles index into c.
    std::vector<std::size_t> left(c.size());
    for (std::size_t i = 0; i < c.size(); ++i) left[i] = i;
    while (left.size() > 3) {
        bool cut = false;
        for (std::size_t k = 0; k < left.size() && !cut; ++k) {
            const std::size_t ia = left[(k + left.size() - 1) % left.size()], ib = left[k],
                              ic = left[(k + 1) % left.size()];
            const P3 &a = c[ia], &b = c[ib], &cc = c[ic];
            // Reflex and nearly straight corners (cross product up to 1e-12) are never ears.
            if ((b.x - a.x) * (cc.y - a.y) - (b.y - a.y) * (cc.x - a.x) <= 1e-12) continue;
            bool empty = true;
            for (std::size_t j : left)
                if (j != ia && j != ib && j != ic && inTriangle(c[j], a, b, cc)) empty = false;
            if (!empty) continue;
            triangles.push_back({ia, ib, ic});
            left.erase(left.begin() + static_cast<std::ptrdiff_t>(k));
            cut = true;
        }
        if (!cut) return false;
    }
    triangles.push_back({left[0], left[1], left[2]});
    return true;
}

Contour at(const Contour& c, double base, bool addZ)
{
    Contour out;
    for (const P3& p : c) out.push_back(P3{p.x, p.y, base + (addZ ? p.z : 0.0)});
    return out;
}

double cross2(const P3& a, const P3& b, const P3& c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); }

// Plan-only match, so an inner point over an existing corner is skipped whatever its height.
bool samePlan(const P3& a, const P3& b) { return std::fabs(a.x - b.x) <= kSamePoint && std::fabs(a.y - b.y) <= kSamePoint; }

// Puts the point into the triangles of the plan as a corner of its own:
// the triangle holding it is split in three, a shared edge under it splits
// both its triangles, an edge of the ring splits the ring too. A point on a
// corner or off every triangle changes nothing.
void insertPoint(std::vector<P3>& points, std::vector<std::array<std::size_t, 3>>& triangles,
                 std::vector<std::size_t>& ring, const P3& p)
{
    for (const P3& q : points)
        if (samePlan(q, p)) return;
    constexpr double onEdge = 1e-9;
    for (std::size_t t = 0; t < triangles.size(); ++t) {
        const auto tri = triangles[t];
        double s[3];
        // Each s[k] is twice the signed area of p against one edge; all at least -tol means p lies
        // in or on the triangle. The tolerance grows with the square root of the area, so with the
        // triangle's size.
        for (int k = 0; k < 3; ++k) s[k] = cross2(points[tri[k]], points[tri[(k + 1) % 3]], p);
        const double area = cross2(points[tri[0]], points[tri[1]], points[tri[2]]);
        // Clockwise or degenerate triangles are passed over.
        if (area <= 0) continue;
        const double tol = onEdge * std::sqrt(area);
        if (s[0] < -tol || s[1] < -tol || s[2] < -tol) continue;
        const std::size_t np = points.size();
        points.push_back(p);
        int edge = -1;
        for (int k = 0; k < 3; ++k)
            if (std::fabs(s[k]) <= tol) edge = k;
        if (edge < 0) {
            // Inside: three triangles around the new point, each keeping the counter-clockwise
            // order.
            triangles[t] = {tri[0], tri[1], np};
            triangles.push_back({tri[1], tri[2], np});
            triangles.push_back({tri[2], tri[0], np});
            return;
        }
        // On the edge a -> b: the corner opposite keeps both halves.
        const std::size_t a = tri[edge], b = tri[(edge + 1) % 3], c = tri[(edge + 2) % 3];
        triangles[t] = {a, np, c};
        triangles.push_back({np, b, c});
        // Looks for the neighbour that runs b -> a, the same edge the other way, and splits it
        // too; then the ring is left as it is, because a shared edge lies inside the outline.
        for (std::size_t u = 0; u < triangles.size(); ++u) {
            auto& o = triangles[u];
            for (int k = 0; k < 3; ++k)
                if (o[k] == b && o[(k + 1) % 3] == a) {
                    const std::size_t d = o[(k + 2) % 3];
                    o = {b, np, d};
                    triangles.push_back({np, a, d});
                    return;
                }
        }
        // With no neighbour, a -> b is on the outline, so the new point joins the ring between a
        // and b and the side walls follow the split edge.
        for (std::size_t i = 0; i < ring.size(); ++i)
            if (ring[i] == a && ring[(i + 1) % ring.size()] == b) {
                ring.insert(ring.begin() + static_cast<std::ptrdiff_t>(i + 1), np);
                return;
            }
        return;
    }
}

// A solid over plan contours from the base up to each point's top (base + z
// when tops vary): the top, a side per edge, the bottom. Points inside the
// outline (a mesh's level lines, z above the base when tops vary) become
// corners of the top when it is not one plane. Empty when there is no solid;
// empty with `cannot` set when the top is not one plane and the stand-in
// cannot split it into triangles (a hole, an outline that crosses itself).
Faces prism(const std::vector<Contour>& plan, double base, bool tops, const std::vector<P3>& inner = {},
            bool* cannot = nullptr)
{
    Faces faces;
    std::vector<Contour> top;
    for (const Contour& c : plan) top.push_back(at(c, base, tops));
    // The top: one polygon when it lies in one plane, else triangles.
    P3 n = newell(top.front());
    const double len = length(n);
    if (len <= 0) return {};
    n = mul(n, 1.0 / len);
    const Contour raised = at(inner, base, tops);
    // Planarity is tested against the first top point with an absolute 1e-9 tolerance; inner
    // points must lie in that plane too, or the top is split into triangles.
    auto inPlane = [&](const P3& p) { return std::fabs(dot(n, sub(p, top.front().front()))) < 1e-9; };
    bool planar = std::all_of(raised.begin(), raised.end(), inPlane);
    for (const Contour& c : top) planar = planar && std::all_of(c.begin(), c.end(), inPlane);
    if (planar) {
        faces.push_back(Face{top});
    } else {
        std::vector<std::array<std::size_t, 3>> triangles;
        // Only a single outline is triangulated; with holes a top that is not one plane cannot be
        // built.
        if (top.size() > 1 || !triangulate(top.front(), triangles)) {
            if (cannot != nullptr) *cannot = true;
            return {};
        }
        std::vector<P3> points = top.front();
        std::vector<std::size_t> ring(points.size());
        for (std::size_t i = 0; i < ring.size(); ++i) ring[i] = i;
        for (const P3& p : raised) insertPoint(points, triangles, ring, p);
        for (const auto& t : triangles) faces.push_back(Face{{{points[t[0]], points[t[1]], points[t[2]]}}});
        top.front().clear();
        // The outline is rebuilt from the ring, so the side walls meet every corner the triangles
        // use.
        for (std::size_t i : ring) top.front().push_back(points[i]);
    }
    std::vector<Contour> bottom;
    for (const Contour& c : top) {
        // The bottom is each top contour at base height, reversed to face down.
        Contour b = at(c, base, false);
        std::reverse(b.begin(), b.end());
        bottom.push_back(b);
    }
    for (const Contour& t : top) {
        for (std::size_t i = 0; i < t.size(); ++i) {
            const std::size_t j = (i + 1) % t.size();
            const P3 pb{t[i].x, t[i].y, base}, qb{t[j].x, t[j].y, base};
            // Base to base, then up to the top; cleaned merges corners whose top is at the base,
            // so such a side becomes a triangle, and a side with no height is skipped.
            Contour side{pb, qb, t[j], t[i]};
            side = cleaned(side);
            if (side.size() >= 3 && !isFlat(side)) faces.push_back(Face{{side}});
        }
    }
    faces.push_back(Face{bottom});
    return faces;
}

Model3D slabModel(const Project& p, const StoredElement& e)
{
    const API_SlabType& s = e.elem.slab;
    if (!(s.thickness > 0)) return {};
    const std::vector<Contour> plan = planContours(e.memo, false);
    if (plan.empty()) return {};
    // The outline is raised by the thickness and the base set one thickness below the top: e.g.
    // story level 3, slab level 0.5 and thickness 0.2 give a bottom at 3.3 and a top at 3.5.
    const double top = storyLevel(p, e.elem.header.floorInd) + s.level;
    std::vector<Contour> raised;
    for (const Contour& c : plan) raised.push_back(at(c, s.thickness, false));
    const Faces faces = prism(raised, top - s.thickness, true);
    return faces.empty() ? Model3D{} : Model3D{bodyOf(faces)};
}

// The points of the mesh's level lines; false when their table of ends
// does not fit their points.
bool levelPoints(const StoredMemo& m, std::vector<P3>& points)
{
    // The ends must not decrease, none may pass the table, and the last must equal its size, e.g.
    // ends {3, 5} over 5 points; the points are appended to `points` without clearing it.
    Int32 last = 0;
    for (Int32 end : m.meshLevelEnds) {
        if (end < last || static_cast<std::size_t>(end) > m.meshLevelCoords.size()) return false;
        last = end;
    }
    if (static_cast<std::size_t>(last) != m.meshLevelCoords.size()) return false;
    for (const API_Coord3D& c : m.meshLevelCoords) {
        if (!std::isfinite(c.x) || !std::isfinite(c.y) || !std::isfinite(c.z)) return false;
        points.push_back(c);
    }
    return true;
}

// The mesh's surface passes through its outline's heights and the points of
// its level lines.
Model3D meshModel(const Project& p, const StoredElement& e, bool* cannot)
{
    // The outline's meshPolyZ heights become offsets above the mesh's level.
    const std::vector<Contour> plan = planContours(e.memo, true);
    if (plan.empty()) return {};
    std::vector<P3> inner;
    if (!levelPoints(e.memo, inner)) {
        *cannot = true;
        return {};
    }
    // Level-line z values are also added to this base by prism, so they are heights above the
    // mesh's level.
    const Faces faces = prism(plan, storyLevel(p, e.elem.header.floorInd) + e.elem.mesh.level, true, inner, cannot);
    return faces.empty() ? Model3D{} : Model3D{bodyOf(faces)};
}

Model3D wallModel(const Project& p, const StoredElement& e)
{
    const API_WallType& w = e.elem.wall;
    const double dx = w.endC.x - w.begC.x, dy = w.endC.y - w.begC.y;
    const double len = std::hypot(dx, dy);
    if (!(len > 0) || !(w.thickness > 0) || !(w.height > 0)) return {};
    // The thickness lies left of the reference line.
    const double lx = -dy / len * w.thickness, ly = dx / len * w.thickness;
    const Contour c{{w.begC.x, w.begC.y, w.height}, {w.endC.x, w.endC.y, w.height},
                    {w.endC.x + lx, w.endC.y + ly, w.height}, {w.begC.x + lx, w.begC.y + ly, w.height}};
    // Every top point carries the wall's height and the base is the story level, so the wall
    // stands from the story level up by its height.
    const Faces faces = prism({c}, storyLevel(p, e.elem.header.floorInd), true);
    return faces.empty() ? Model3D{} : Model3D{bodyOf(faces)};
}

// One panel per segment of the curtain wall's polyline, leaning left of it.
Model3D curtainWallModel(const Project& p, const StoredElement& e)
{
    const API_CurtainWallType& cw = e.elem.cw;
    if (!(cw.height > 0) || e.memo.coords.size() < 3) return {};
    const double base = storyLevel(p, e.elem.header.floorInd) + cw.bottom;
    // lean is the panel's horizontal reach and rise its vertical one: an angle of π/2 gives a
    // vertical panel of full height.
    const double lean = cw.height * std::cos(cw.angle), rise = cw.height * std::sin(cw.angle);
    Model3D model;
    // Coordinate index 0 is skipped; each segment i -> i+1 gives one single-face panel, an open
    // body of its own.
    for (std::size_t i = 1; i + 1 < e.memo.coords.size(); ++i) {
        const API_Coord& a = e.memo.coords[i];
        const API_Coord& b = e.memo.coords[i + 1];
        const double len = std::hypot(b.x - a.x, b.y - a.y);
        if (!(len > 0)) continue;
        const double lx = -(b.y - a.y) / len * lean, ly = (b.x - a.x) / len * lean;
        const Contour panel{{a.x, a.y, base}, {b.x, b.y, base}, {b.x + lx, b.y + ly, base + rise},
                            {a.x + lx, a.y + ly, base + rise}};
        if (!isFlat(panel)) model.push_back(bodyOf({Face{{panel}}}));
    }
    return model;
}

Model3D morphModel(const StoredElement& e)
{
    if (!e.memo.body) return {};
    ModelBody mb;
    // The matrix is copied only when any of its 12 entries is nonzero; otherwise the body keeps
    // ModelBody's own tranmat.
    mb.body = *e.memo.body;
    const double* m = e.elem.morph.tranmat;
    // A morph placed without a matrix stands where its body says.
    if (std::any_of(m, m + 12, [](double v) { return v != 0.0; })) std::copy(m, m + 12, mb.tranmat);
    return {mb};
}

// ---- Subtraction -----------------------------------------------------------

struct Plane {
    P3 n;      // unit normal, out of the operator
    double d;  // n . x + d = 0
};

// Positive on the outside of the operator, zero on the face's plane.
double side(const Plane& pl, const P3& p) { return dot(pl.n, p) + pl.d; }

bool fail(std::string* why, const char* text)
{
    if (why != nullptr) *why = text;
    return false;
}

// The face planes of a closed convex body, each once.
bool convexPlanes(const ModelBody& mb, std::vector<Plane>& planes, std::string* why)
{
    // Positive volume means the faces point outward, which the planes' direction relies on; holes
    // are refused because only outer contours give the planes.
    Faces faces;
    if (!facesOf(mb, faces) || !isClosed(mb.body)) return fail(why, "the operator is not a closed solid");
    if (!(volume(faces) > 1e-12)) return fail(why, "the operator encloses no volume");
    std::vector<P3> points;
    for (const Face& f : faces) {
        if (f.contours.size() != 1) return fail(why, "the operator has a face with a hole");
        for (const P3& p : f.contours.front()) points.push_back(p);
    }
    for (const Face& f : faces) {
        P3 n = newell(f.contours.front());
        const double len = length(n);
        if (len < 1e-12) continue;
        n = mul(n, 1.0 / len);
        const Plane pl{n, -dot(n, f.contours.front().front())};
        for (const P3& p : points)
            if (side(pl, p) > 1e-7) return fail(why, "the operator is not convex");
        // Coplanar faces give one plane, so a side split into several polygons is cut only once.
        const bool known = std::any_of(planes.begin(), planes.end(), [&](const Plane& q) {
            return length(sub(q.n, pl.n)) < 1e-9 && std::fabs(q.d - pl.d) < 1e-9;
        });
        if (!known) planes.push_back(pl);
    }
    return true;
}

// Where the edge crosses the plane, the same point whichever way it runs.
P3 crossing(const Plane& pl, double sign, P3 a, P3 b)
{
    if (lexLess(b, a)) std::swap(a, b);
    const double sa = sign * side(pl, a), sb = sign * side(pl, b);
    // Called only where the ends lie strictly on opposite sides, so the divisor is never zero;
    // e.g. sa 1 and sb -3 give t = 0.25.
    const double t = sa / (sa - sb);
    return add(a, mul(sub(b, a), t));
}

// The contour's part on the kept side (sign * side >= 0). False when the
// kept part is not one piece bounded by one cut.
bool clipContour(const Contour& c, const Plane& pl, double sign, Contour& out)
{
    const std::size_t n = c.size();
    std::vector<int> cls(n);
    // The walk starts at a kept point, so a removed run that wraps past the end counts once.
    std::size_t start = n;
    for (std::size_t i = 0; i < n; ++i) {
        const double s = sign * side(pl, c[i]);
        cls[i] = s > kOnPlane ? 1 : (s < -kOnPlane ? -1 : 0);
        if (cls[i] > 0 && start == n) start = i;
    }
    int runs = 0;
    bool removed = false;
    // runs counts the separate removed runs; two or more mean the kept part falls into pieces.
    // On-plane points stay, and a crossing point is added between two strictly opposite points.
    for (std::size_t step = 0; step < n; ++step) {
        const std::size_t i = (start + step) % n, j = (i + 1) % n;
        if (cls[i] >= 0) {
            out.push_back(c[i]);
            removed = false;
        } else if (!removed) {
            removed = true;
            ++runs;
        }
        if (cls[i] * cls[j] < 0) out.push_back(crossing(pl, sign, c[i], c[j]));
    }
    out = cleaned(out);
    return runs <= 1;
}

// -1 every point removed, 1 every point kept (on the plane counts as kept),
// 0 both.
int where(const Contour& c, const Plane& pl, double sign, bool* allOn = nullptr)
{
    bool kept = false, gone = false, off = false;
    for (const P3& p : c) {
        const double s = sign * side(pl, p);
        kept = kept || s > kOnPlane;
        gone = gone || s < -kOnPlane;
        off = off || std::fabs(s) > kOnPlane;
    }
    if (allOn != nullptr) *allOn = !off;
    // A contour wholly within kOnPlane of the plane returns 1, with allOn set.
    return gone && kept ? 0 : (gone ? -1 : 1);
}

// The 2D point of p seen along the normal's largest axis.
std::pair<double, double> flat(const P3& p, const P3& normal)
{
    // Drops the normal's largest axis, so a face leaning mostly along z is seen as (x, y).
    const double ax = std::fabs(normal.x), ay = std::fabs(normal.y), az = std::fabs(normal.z);
    if (az >= ax && az >= ay) return {p.x, p.y};
    if (ay >= ax) return {p.z, p.x};
    return {p.y, p.z};
}

bool insideLoop(const P3& p, const Contour& loop, const P3& normal)
{
    const auto [x, y] = flat(p, normal);
    bool in = false;
    for (std::size_t i = 0, j = loop.size() - 1; i < loop.size(); j = i++) {
        const auto [xi, yi] = flat(loop[i], normal);
        const auto [xj, yj] = flat(loop[j], normal);
        // Even-odd ray test in the projected plane.
        if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) in = !in;
    }
    return in;
}

// The caps that close a cut solid: the free edges, all on the plane, run
// backwards into loops; outer loops face out of the kept side.
bool capFaces(const Faces& faces, const Plane& pl, double sign, Faces& caps, std::string* why)
{
    PointPool pool;
    // Each undirected pair counts +1 run low to high and -1 the other way, so an edge shared by
    // two faces cancels to 0 and only the open rim is left.
    std::map<std::pair<UInt32, UInt32>, int> net;
    for (const Face& f : faces)
        for (const Contour& c : f.contours)
            for (std::size_t i = 0; i < c.size(); ++i) {
                const UInt32 a = pool.index(c[i]), b = pool.index(c[(i + 1) % c.size()]);
                if (a == b) continue;
                if (a < b)
                    ++net[{a, b}];
                else
                    --net[{b, a}];
            }
    std::map<UInt32, UInt32> next;  // cap edges: from -> to
    for (const auto& [edge, count] : net) {
        if (count == 0) continue;
        if (count != 1 && count != -1) return fail(why, "the cut leaves an edge used more than twice");
        // A cap edge runs against the face edge it closes: a count of +1 (used first -> second)
        // gives a cap edge second -> first.
        const UInt32 from = count > 0 ? edge.second : edge.first;
        const UInt32 to = count > 0 ? edge.first : edge.second;
        if (std::fabs(side(pl, pool.points[from - 1])) > 1e-7 || std::fabs(side(pl, pool.points[to - 1])) > 1e-7)
            return fail(why, "the cut solid is open off the cut");
        if (!next.emplace(from, to).second) return fail(why, "the cut touches itself");
    }
    // The kept side is where sign * side >= 0, so a cap faces toward the removed side, along -sign
    // times the normal.
    const P3 outward = mul(pl.n, -sign);
    std::vector<Contour> outers, holes;
    while (!next.empty()) {
        Contour loop;
        UInt32 v = next.begin()->first;
        // Follows cap edges from the start vertex, erasing each, until none leaves the current
        // vertex.
        while (true) {
            auto it = next.find(v);
            if (it == next.end()) break;
            loop.push_back(pool.points[v - 1]);
            v = it->second;
            next.erase(it);
        }
        loop = cleaned(loop);
        if (loop.size() < 3) return fail(why, "the cut leaves a loop without area");
        // Loops facing outward are outer caps; loops facing the other way are holes.
        const double facing = dot(newell(loop), outward);
        if (std::fabs(facing) < 1e-12) return fail(why, "the cut leaves a loop without area");
        (facing > 0 ? outers : holes).push_back(std::move(loop));
    }
    std::vector<Face> made;
    for (const Contour& o : outers) made.push_back(Face{{o}});
    for (const Contour& h : holes) {
        Face* home = nullptr;
        double best = 0;
        // A hole goes into the smallest outer cap that holds its first point.
        for (std::size_t k = 0; k < outers.size(); ++k) {
            if (!insideLoop(h.front(), outers[k], outward)) continue;
            const double area = length(newell(outers[k]));
            if (home == nullptr || area < best) {
                home = &made[k];
                best = area;
            }
        }
        if (home == nullptr) return fail(why, "the cut leaves a hole outside every cap");
        home->contours.push_back(h);
    }
    caps.insert(caps.end(), made.begin(), made.end());
    return true;
}

// Keeps the part of the faces where sign * side >= 0, closing a closed solid
// with its caps.
bool clip(Faces& faces, const Plane& pl, double sign, bool closed, std::string* why)
{
    Faces kept;
    for (const Face& f : faces) {
        bool allOn = false;
        // A face is placed by its outer contour only; holes are checked below.
        const int w = where(f.contours.front(), pl, sign, &allOn);
        if (allOn) {
            // A face in the plane stays when the solid lies on the kept side.
            if (dot(newell(f.contours.front()), pl.n) * sign < 0) kept.push_back(f);
            continue;
        }
        if (w < 0) continue;
        if (w > 0) {
            kept.push_back(f);
            continue;
        }
        Face cut;
        cut.contours.emplace_back();
        if (!clipContour(f.contours.front(), pl, sign, cut.contours.front()))
            return fail(why, "the cut splits a face in several parts");
        // A cut face with no area left is dropped.
        if (cut.contours.front().size() < 3 || isFlat(cut.contours.front())) continue;
        // Holes stay whole when wholly kept, go when wholly removed, and a hole the plane crosses
        // fails the cut.
        for (std::size_t k = 1; k < f.contours.size(); ++k) {
            const int h = where(f.contours[k], pl, sign);
            if (h == 0) return fail(why, "the cut crosses a hole of a face");
            if (h > 0) cut.contours.push_back(f.contours[k]);
        }
        kept.push_back(std::move(cut));
    }
    // Only a closed body gets caps; they are appended to the kept faces.
    if (closed && !kept.empty() && !capFaces(kept, pl, sign, kept, why)) return false;
    faces = std::move(kept);
    return true;
}

} // namespace

API_Coord3D toModel(const ModelBody& body, const API_Coord3D& p)
{
    const double* m = body.tranmat;
    // tranmat is a 3 x 4 matrix row by row: e.g. the identity with m[3] = 5 moves a point 5 along
    // x.
    return API_Coord3D{m[0] * p.x + m[1] * p.y + m[2] * p.z + m[3], m[4] * p.x + m[5] * p.y + m[6] * p.z + m[7],
                       m[8] * p.x + m[9] * p.y + m[10] * p.z + m[11]};
}

// A stored model wins over the type's own; unknown types give an empty model. cannot is reset to
// false, and only the mesh can set it.
Model3D ownModel(const Project& project, const StoredElement& element, bool* cannot)
{
    bool unused = false;
    if (cannot == nullptr) cannot = &unused;
    *cannot = false;
    if (element.model) return *element.model;
    switch (element.elem.header.typeID) {
    case API_SlabID: return slabModel(project, element);
    case API_MeshID: return meshModel(project, element, cannot);
    case API_MorphID: return morphModel(element);
    case API_WallID: return wallModel(project, element);
    case API_CurtainWallID: return curtainWallModel(project, element);
    default: return {};
    }
}

bool linkedModel(const Project& project, const StoredElement& element, Model3D& model)
{
    bool cannot = false;
    model = ownModel(project, element, &cannot);
    if (cannot) return false;
    // Operators add their own models only, so their own links do not apply here; a link to a
    // missing element is skipped, and any failed subtraction empties the model.
    for (const SolidLink& link : project.solidLinks()) {
        if (!(link.target == element.elem.header.guid)) continue;
        const StoredElement* op = project.findElement(link.op);
        if (op == nullptr) continue;
        if (!subtractModel(model, ownModel(project, *op))) {
            model.clear();
            return false;
        }
    }
    return true;
}

// Works on a copy, so target is unchanged when it returns false. Each operator body must be a
// convex solid; target bodies beyond it are taken over as they are.
bool subtractModel(Model3D& target, const Model3D& op, std::string* why)
{
    Model3D result = target;
    for (const ModelBody& opBody : op) {
        std::vector<Plane> planes;
        if (!convexPlanes(opBody, planes, why)) return false;
        Model3D next;
        for (const ModelBody& body : result) {
            Faces faces;
            if (!facesOf(body, faces)) return fail(why, "a target body names missing edges or vertices");
            std::vector<P3> points;
            for (const Face& f : faces)
                for (const Contour& c : f.contours) points.insert(points.end(), c.begin(), c.end());
            // A body wholly outside one face plane is not touched.
            const bool apart = std::any_of(planes.begin(), planes.end(), [&](const Plane& pl) {
                return std::all_of(points.begin(), points.end(), [&](const P3& p) { return side(pl, p) >= -kOnPlane; });
            });
            if (apart) {
                next.push_back(body);
                continue;
            }
            const bool closed = isClosed(body.body);
            // The parts outside plane i and inside the planes before it.
            for (std::size_t i = 0; i < planes.size(); ++i) {
                Faces piece = faces;
                if (!clip(piece, planes[i], 1.0, closed, why)) return false;
                for (std::size_t j = 0; j < i && !piece.empty(); ++j)
                    if (!clip(piece, planes[j], -1.0, closed, why)) return false;
                // Pieces of a closed body that enclose no volume are dropped.
                if (piece.empty() || (closed && !(volume(piece) > 1e-12))) continue;
                next.push_back(bodyOf(piece));
            }
        }
        result = std::move(next);
    }
    target = std::move(result);
    return true;
}

double modelVolume(const Model3D& model)
{
    double v = 0;
    for (const ModelBody& b : model) {
        Faces faces;
        // A body naming missing edges or vertices adds nothing.
        if (facesOf(b, faces)) v += volume(faces);
    }
    return v;
}

bool isClosedBody(const StoredBody& body) { return isClosed(body); }

bool modelBounds(const Model3D& model, API_Box3D& box)
{
    // Returns false and leaves the box as it was when no body has a vertex.
    bool any = false;
    for (const ModelBody& b : model)
        for (const API_Coord3D& v : b.body.vertices) {
            const API_Coord3D p = toModel(b, v);
            if (!any) {
                box = API_Box3D{p.x, p.y, p.z, p.x, p.y, p.z};
                any = true;
                continue;
            }
            box.xMin = std::min(box.xMin, p.x);
            box.yMin = std::min(box.yMin, p.y);
            box.zMin = std::min(box.zMin, p.z);
            box.xMax = std::max(box.xMax, p.x);
            box.yMax = std::max(box.yMax, p.y);
            box.zMax = std::max(box.zMax, p.z);
        }
    return any;
}

} // namespace host

namespace host {

void Model3DView::update(const Project& p)
{
    // Rebuilds only when the project's serial or revision has changed since the last build.
    if (project == p.serial() && revision == p.revision()) return;
    project = p.serial();
    revision = p.revision();
    bodies.clear();
    ranges.clear();
    current = 0;
    unmodelled.clear();
    for (const API_Guid& guid : p.elements()) {
        Model3D model;
        // An element that fails goes into unmodelled; its model is then empty, so it gets no
        // bodies and no range.
        if (!linkedModel(p, *p.findElement(guid), model)) unmodelled.insert(guid);
        if (model.empty()) continue;
        // Bodies are numbered from 1 over all elements, and ranges maps each element to its first
        // and last body, both inclusive.
        const Int32 first = static_cast<Int32>(bodies.size()) + 1;
        for (ModelBody& mb : model) {
            Body b;
            for (const StoredBodyPolygon& polygon : mb.body.polygons) {
                const Int32 from = static_cast<Int32>(b.polyEdges.size()) + 1;
                b.polyEdges.insert(b.polyEdges.end(), polygon.edges.begin(), polygon.edges.end());
                // Polygons hold 1-based inclusive ranges into polyEdges: e.g. polygons of 4 and 3
                // edges give (1, 4) and (5, 7).
                b.polygons.emplace_back(from, static_cast<Int32>(b.polyEdges.size()));
            }
            b.body = std::move(mb);
            bodies.push_back(std::move(b));
        }
        ranges[guid] = {first, static_cast<Int32>(bodies.size())};
    }
}

} // namespace host
