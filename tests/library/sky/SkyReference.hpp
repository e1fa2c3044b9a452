#pragma once
// References for the sky factor of a check point, worked out here without
// the projector: the configuration factor of polygons seen from a horizontal
// element in closed form, a fine integration of the covered elevations over
// azimuth, and a seeded Monte Carlo estimate over the unit disc with a ray
// test of its own. All answer the covered share of the sky (1 less the sky
// factor).

#include "library/blocks/QelBlockCube.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace skyref {

struct V3 {
    double x = 0, y = 0, z = 0;
};

inline V3 operator-(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline double Dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline V3 Cross(V3 a, V3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
inline double Norm(V3 a) { return std::sqrt(Dot(a, a)); }

// z = a x + b y + c
struct Plane {
    double a = 0, b = 0, c = 0;
    double At(double x, double y) const { return a * x + b * y + c; }
};

// A vertical prism: its plan counter-clockwise, a plane top and bottom.
struct Prism {
    std::vector<std::array<double, 2>> plan;
    Plane top, bottom;
};

// The least-squares plane through the points' heights (exact for a plane).
// A level face is given its height as it is: the fit would leave it a
// rounding slope and an eye on it a hair inside or outside.
inline Plane FitPlane(const std::vector<V3>& pts)
{
    if (!pts.empty() && std::all_of(pts.begin(), pts.end(), [&](const V3& p) { return p.z == pts[0].z; }))
        return {0, 0, pts[0].z};
    double m[3][4] = {};
    for (const V3& p : pts) {
        const double row[3] = {p.x, p.y, 1.0};
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j) m[i][j] += row[i] * row[j];
            m[i][3] += row[i] * p.z;
        }
    }
    for (int c = 0; c < 3; ++c) {
        int pivot = c;
        for (int r = c + 1; r < 3; ++r)
            if (std::fabs(m[r][c]) > std::fabs(m[pivot][c])) pivot = r;
        for (int k = 0; k < 4; ++k) std::swap(m[c][k], m[pivot][k]);
        for (int r = 0; r < 3; ++r) {
            if (r == c || m[c][c] == 0) continue;
            const double f = m[r][c] / m[c][c];
            for (int k = 0; k < 4; ++k) m[r][k] -= f * m[c][k];
        }
    }
    return {m[0][3] / m[0][0], m[1][3] / m[1][1], m[2][3] / m[2][2]};
}

inline Prism FromBlock(const CQelBlockCube& block)
{
    Prism p;
    std::vector<V3> tops, bottoms;
    double area2 = 0;
    const std::size_t n = block.m_Coord.size();
    for (std::size_t i = 0; i < n; ++i) {
        const CQelBlockCoord& v = block.m_Coord[i];
        const CQelBlockCoord& w = block.m_Coord[(i + 1) % n];
        area2 += v.m_x * w.m_y - w.m_x * v.m_y;
        p.plan.push_back({v.m_x, v.m_y});
        tops.push_back({v.m_x, v.m_y, v.m_z});
        bottoms.push_back({v.m_x, v.m_y, v.m_zL});
    }
    if (area2 < 0) std::reverse(p.plan.begin(), p.plan.end());
    p.top = FitPlane(tops);
    p.bottom = FitPlane(bottoms);
    return p;
}

// The share of the unit disc that the polygon covers seen from a horizontal
// element at the eye: the part above the eye's plane, by the contour sum
// over its edges of the subtended angle times the vertical component of the
// edge plane's unit normal, over 2 pi.
inline double PolygonFactor(const std::vector<V3>& polygon, V3 eye)
{
    std::vector<V3> rel;
    const std::size_t n = polygon.size();
    for (std::size_t i = 0; i < n; ++i) {
        const V3 a = polygon[i] - eye, b = polygon[(i + 1) % n] - eye;
        if (a.z >= 0) rel.push_back(a);
        if ((a.z < 0) != (b.z < 0)) {
            const double t = a.z / (a.z - b.z);
            rel.push_back({a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), 0.0});
        }
    }
    double sum = 0;
    for (std::size_t i = 0; i < rel.size(); ++i) {
        const V3 a = rel[i], b = rel[(i + 1) % rel.size()];
        const V3 c = Cross(a, b);
        const double len = Norm(c);
        if (len < 1e-300) continue;
        sum += std::atan2(len, Dot(a, b)) * c.z / len;
    }
    return std::fabs(sum) / (2 * std::acos(-1.0));
}

// The faces of a convex prism: walls, then the top and the bottom, each
// with a point inside it and its outward normal.
inline double ConvexFactor(const Prism& p, V3 eye)
{
    double total = 0;
    const std::size_t n = p.plan.size();
    auto face = [&](const std::vector<V3>& poly, V3 normal) {
        if (Dot(normal, eye - poly[0]) > 1e-12) total += PolygonFactor(poly, eye);
    };
    std::vector<V3> top, bottom;
    for (std::size_t i = 0; i < n; ++i) {
        const auto [x0, y0] = p.plan[i];
        const auto [x1, y1] = p.plan[(i + 1) % n];
        face({{x0, y0, p.bottom.At(x0, y0)}, {x1, y1, p.bottom.At(x1, y1)}, {x1, y1, p.top.At(x1, y1)},
              {x0, y0, p.top.At(x0, y0)}},
             {y1 - y0, x0 - x1, 0});
        top.push_back({x0, y0, p.top.At(x0, y0)});
        bottom.push_back({x0, y0, p.bottom.At(x0, y0)});
    }
    face(top, {-p.top.a, -p.top.b, 1});
    face(bottom, {p.bottom.a, p.bottom.b, -1});
    return total;
}

// Convex prisms whose projections do not overlap.
inline double ClosedFormCovered(const std::vector<Prism>& prisms, V3 eye)
{
    double total = 0;
    for (const Prism& p : prisms) total += ConvexFactor(p, eye);
    return total;
}

inline bool InPlan(const Prism& p, double x, double y)
{
    bool in = false;
    const std::size_t n = p.plan.size();
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        const auto [xi, yi] = p.plan[i];
        const auto [xj, yj] = p.plan[j];
        if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) in = !in;
    }
    return in;
}

// The runs [t0, t1] of the plan ray eye + t d (t >= 0) inside the prism's
// plan, d the plan direction.
inline std::vector<std::array<double, 2>> PlanRuns(const Prism& p, V3 eye, double dx, double dy)
{
    std::vector<std::array<double, 2>> runs;
    const double h = std::hypot(dx, dy);
    if (h < 1e-12) return runs;
    // Ray parameters where the plan ray crosses an edge bound the runs.
    std::vector<double> ts{0.0};
    const std::size_t n = p.plan.size();
    double far = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const auto [x0, y0] = p.plan[i];
        const auto [x1, y1] = p.plan[(i + 1) % n];
        far = std::max(far, std::hypot(x0 - eye.x, y0 - eye.y));
        const double ex = x1 - x0, ey = y1 - y0;
        const double den = dx * ey - dy * ex;
        if (den == 0) continue;
        const double t = ((x0 - eye.x) * ey - (y0 - eye.y) * ex) / den;
        const double s = ((x0 - eye.x) * dy - (y0 - eye.y) * dx) / den;
        if (t > 0 && s >= 0 && s <= 1) ts.push_back(t);
    }
    ts.push_back(2 * far / h + 1);
    std::sort(ts.begin(), ts.end());
    for (std::size_t k = 0; k + 1 < ts.size(); ++k) {
        const double t0 = ts[k], t1 = ts[k + 1];
        if (t1 - t0 < 1e-12) continue;
        const double tm = (t0 + t1) / 2;
        if (!InPlan(p, eye.x + tm * dx, eye.y + tm * dy)) continue;
        if (!runs.empty() && runs.back()[1] == t0) runs.back()[1] = t1;
        else runs.push_back({t0, t1});
    }
    return runs;
}

// An eye this near a top or bottom plane in height is on it: far below the
// smallest gap the tests set (1e-9), far above the fit's rounding.
constexpr double kOnPlane = 1e-10;

// Whether the ray from the eye along d (d.z > 0) meets the prism: passes
// through it for some length (an eye on a top only touches it).
inline bool Hits(const Prism& p, V3 eye, V3 d)
{
    const double h = std::hypot(d.x, d.y);
    if (h < 1e-12) return InPlan(p, eye.x, eye.y) && p.bottom.At(eye.x, eye.y) >= eye.z;
    for (const auto& [t0, t1] : PlanRuns(p, eye, d.x, d.y)) {
        // Above the bottom and below the top, both linear in t.
        double lo = t0, hi = t1;
        const bool fromEye = t0 == 0;
        auto keep = [&](double f0, double slope) { // f0 + slope t >= 0
            if (fromEye && std::fabs(f0) <= kOnPlane) f0 = 0;
            if (slope == 0) {
                if (f0 < 0) hi = lo - 1;
                return;
            }
            const double root = -f0 / slope;
            if (slope > 0) lo = std::max(lo, root);
            else hi = std::min(hi, root);
        };
        keep(eye.z - p.bottom.At(eye.x, eye.y), d.z - p.bottom.a * d.x - p.bottom.b * d.y);
        keep(p.top.At(eye.x, eye.y) - eye.z, p.top.a * d.x + p.top.b * d.y - d.z);
        if (lo < hi) return true;
    }
    return false;
}

// The covered share of the disc at one azimuth, per unit of azimuth: the
// elevations e the prisms cover, weighted by cos e sin e. Along the plan ray
// a run inside a plan covers every elevation between its bottom's lowest and
// its top's highest, and both lie at the run's ends: tan e = (h0 - z) / t +
// slope is monotone in t.
inline double CoveredAtAzimuth(const std::vector<Prism>& prisms, V3 eye, double azimuth)
{
    const double dx = std::cos(azimuth), dy = std::sin(azimuth);
    const double half = std::acos(-1.0) / 2;
    std::vector<std::array<double, 2>> spans;
    for (const Prism& p : prisms)
        for (const auto& [t0, t1] : PlanRuns(p, eye, dx, dy)) {
            auto elevation = [&](const Plane& plane, double t) {
                const double rise = plane.At(eye.x + t * dx, eye.y + t * dy) - eye.z;
                // An eye on the plane sees it along its slope, as from a
                // hair outside; atan2 at t = 0 would give +-90 degrees.
                if (t == 0 && std::fabs(rise) <= kOnPlane) return std::atan(plane.a * dx + plane.b * dy);
                return std::atan2(rise, t);
            };
            const double lo = std::max(0.0, std::min(elevation(p.bottom, t0), elevation(p.bottom, t1)));
            const double hi = std::min(half, std::max(elevation(p.top, t0), elevation(p.top, t1)));
            if (hi > lo) spans.push_back({lo, hi});
        }
    std::sort(spans.begin(), spans.end());
    double sum = 0, lo = 0, hi = -1;
    auto flush = [&] {
        if (hi > lo) sum += (std::sin(hi) * std::sin(hi) - std::sin(lo) * std::sin(lo)) / 2;
    };
    for (const auto& [a, b] : spans) {
        if (a > hi) {
            flush();
            lo = a;
            hi = b;
        } else {
            hi = std::max(hi, b);
        }
    }
    flush();
    return sum;
}

// The covered share by integrating the covered elevations over azimuth:
// Gauss-Legendre on pieces of at most `width` radians between the vertices'
// azimuths, where the covered elevations jump.
inline double IntegratedCovered(const std::vector<Prism>& prisms, V3 eye, double width = 1e-3)
{
    const double pi = std::acos(-1.0);
    std::vector<double> breaks{-pi, pi};
    for (const Prism& p : prisms)
        for (const auto& [x, y] : p.plan)
            if (x != eye.x || y != eye.y) breaks.push_back(std::atan2(y - eye.y, x - eye.x));
    std::sort(breaks.begin(), breaks.end());
    static const double node[4] = {-0.8611363115940526, -0.3399810435848563, 0.3399810435848563, 0.8611363115940526};
    static const double weight[4] = {0.3478548451374538, 0.6521451548625461, 0.6521451548625461, 0.3478548451374538};
    double total = 0;
    for (std::size_t k = 0; k + 1 < breaks.size(); ++k) {
        const double a = breaks[k], b = breaks[k + 1];
        if (b - a <= 0) continue;
        const int pieces = static_cast<int>(std::ceil((b - a) / width));
        const double h = (b - a) / pieces;
        for (int i = 0; i < pieces; ++i) {
            const double mid = a + (i + 0.5) * h;
            for (int j = 0; j < 4; ++j)
                total += weight[j] * h / 2 * CoveredAtAzimuth(prisms, eye, mid + node[j] * h / 2);
        }
    }
    return total / pi;
}

struct Estimate {
    double covered = 0;
    double error = 0; // standard error
};

// Directions weighted by the cosine of the zenith angle are uniform points
// of the unit disc: the share of them that meet a prism.
inline Estimate MonteCarloCovered(const std::vector<Prism>& prisms, V3 eye, int samples, std::uint64_t seed)
{
    std::mt19937_64 rng(seed);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    int hits = 0;
    for (int i = 0; i < samples;) {
        const double x = u(rng), y = u(rng);
        const double r2 = x * x + y * y;
        if (r2 >= 1) continue;
        ++i;
        const V3 d{x, y, std::sqrt(1 - r2)};
        for (const Prism& p : prisms)
            if (Hits(p, eye, d)) {
                ++hits;
                break;
            }
    }
    Estimate e;
    e.covered = static_cast<double>(hits) / samples;
    e.error = std::sqrt(e.covered * (1 - e.covered) / samples);
    return e;
}

} // namespace skyref
