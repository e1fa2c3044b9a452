// Polygon triangulation side by side with GEOS's on the same outlines, and
// the polygon's area and point-inside test, from 10 to 10,000 vertices.
#include <benchmark/benchmark.h>
#include <geos_c.h>

#include <cmath>
#include <random>
#include <vector>

#include "library/geometry/QelArea.hpp"

namespace {

// Written out so that the angle step 2 * kPi * i / n stays in double precision for up to 10,000
// vertices.
constexpr double kPi = 3.14159265358979323846;

// A regular polygon, or a star: one vertex per equal angle step with a
// radius drawn between 30 and 100; both simple and counter-clockwise.
CQelAreaCoord2D Outline(int n, bool star)
{
    // Seeded with the vertex count, so each size gives the same star on every run, and both
    // triangulators see the same outline for a given n and shape.
    std::mt19937 rng(static_cast<unsigned>(n));
    std::uniform_real_distribution<double> radius(30.0, 100.0);
    CQelAreaCoord2D p;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * kPi * i / n;
        const double r = star ? radius(rng) : 100.0;
        p.push_back({r * std::cos(a), r * std::sin(a)});
    }
    p.SetMaxMin();
    return p;
}

void Triangulate(benchmark::State& state, bool star)
{
    // The outline is built before the timed loop, so only the triangulation is measured.
    const CQelAreaCoord2D p = Outline(static_cast<int>(state.range(0)), star);
    for (auto _ : state) {
        // A new output array is made in every iteration, so its filling and freeing are part of
        // the measured time, as they are for GEOS.
        CQelAreaCoord2DArray out;
        benchmark::DoNotOptimize(p.Triangulate(out));
        benchmark::DoNotOptimize(out.data());
    }
    // The vertex count is reported as N so that Complexity() can fit the measured times against
    // it.
    state.SetComplexityN(state.range(0));
}

void GeosTriangulate(benchmark::State& state, bool star)
{
    const CQelAreaCoord2D p = Outline(static_cast<int>(state.range(0)), star);
    GEOSContextHandle_t geos = GEOS_init_r();
    const unsigned n = static_cast<unsigned>(p.size());
    // GEOS needs a closed ring, so the sequence has n + 1 points and i % n repeats the first
    // vertex at the end; with n = 10, index 10 takes p[0] again.
    GEOSCoordSequence* seq = GEOSCoordSeq_create_r(geos, n + 1, 2);
    for (unsigned i = 0; i <= n; ++i)
        GEOSCoordSeq_setXY_r(geos, seq, i, p[i % n].m_x, p[i % n].m_y);
    // The ring takes the sequence and the polygon takes the ring, so destroying the polygon after
    // the loop frees all three.
    GEOSGeometry* polygon = GEOSGeom_createPolygon_r(geos, GEOSGeom_createLinearRing_r(geos, seq), nullptr, 0);
    for (auto _ : state) {
        // Each iteration triangulates and destroys its own result, so GEOS's allocation and
        // freeing are timed too.
        GEOSGeometry* triangles = GEOSConstrainedDelaunayTriangulation_r(geos, polygon);
        benchmark::DoNotOptimize(triangles);
        GEOSGeom_destroy_r(geos, triangles);
    }
    GEOSGeom_destroy_r(geos, polygon);
    // The context is finished only after the last geometry made with it has been destroyed.
    GEOS_finish_r(geos);
    state.SetComplexityN(state.range(0));
}

void Area(benchmark::State& state)
{
    const CQelAreaCoord2D p = Outline(static_cast<int>(state.range(0)), true);
    for (auto _ : state) benchmark::DoNotOptimize(p.Area());
    state.SetComplexityN(state.range(0));
}

void PointInside(benchmark::State& state)
{
    const CQelAreaCoord2D p = Outline(static_cast<int>(state.range(0)), true);
    // Every star radius is between 30 and 100, so (0, 0) and (20, 10), at a distance of about
    // 22.4, are always inside; (-45, 60) at 75 and (95, -5) at about 95.1 fall inside or outside
    // depending on the drawn radii.
    const CQelCoord2D probes[] = {{0, 0}, {20, 10}, {-45, 60}, {95, -5}};
    for (auto _ : state)
        for (const CQelCoord2D& q : probes) benchmark::DoNotOptimize(p.InArea(q, 0, 1e-6));
    state.SetComplexityN(state.range(0));
}

void Sizes(benchmark::internal::Benchmark* b)
{
    // A multiplier of 10 over 10 to 10,000 gives the sizes 10, 100, 1,000 and 10,000, reported in
    // microseconds.
    b->RangeMultiplier(10)->Range(10, 10000)->Complexity()->Unit(benchmark::kMicrosecond);
}

} // namespace

// Each shape is registered once for this triangulator and once for GEOS, so the two appear side by
// side for the same outlines.
BENCHMARK_CAPTURE(Triangulate, Regular, false)->Apply(Sizes);
BENCHMARK_CAPTURE(GeosTriangulate, Regular, false)->Apply(Sizes);
BENCHMARK_CAPTURE(Triangulate, Star, true)->Apply(Sizes);
BENCHMARK_CAPTURE(GeosTriangulate, Star, true)->Apply(Sizes);
BENCHMARK(Area)->Apply(Sizes);
BENCHMARK(PointInside)->Apply(Sizes);
