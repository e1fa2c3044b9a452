// The sky factor of one check point over block models of 1 to 512 blocks of
// mixed heights around it, every third with a sloped top: in one pass by
// areas and sector by sector by triangles, both at a step of 10 degrees; and
// over one star-shaped block of 16 to 512 vertices in the three forms.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <utility>
#include <vector>

#include "library/blocks/QelBlockCubeArray.hpp"
#include "library/core/QelProgressCore.hpp"
#include "library/sky/SphereRatioBlock.hpp"

namespace {

// Cells of a 14 m grid around the check point, nearest first, the point's
// own cell left free.
std::vector<std::pair<int, int>> Cells(int n)
{
    std::vector<std::pair<int, int>> cells;
    for (int r = 1; static_cast<int>(cells.size()) < n; ++r)
        for (int i = -r; i <= r; ++i)
            for (int j = -r; j <= r; ++j)
                if (std::max(std::abs(i), std::abs(j)) == r) cells.emplace_back(i, j);
    cells.resize(static_cast<std::size_t>(n));
    return cells;
}

// A ground block through the plan points with the tops given by top(x).
template <class Points, class Top>
CQelBlockCube Ground(const Points& points, Top top)
{
    CQelBlockCube b;
    for (auto [x, y] : points) {
        CQelBlockCoord v(x, y);
        v.SetZH(top(x), nullptr);
        v.SetZL(0.0, nullptr);
        b.m_Coord.push_back(v);
    }
    b.SetMinMax();
    b.GetPlaneEquation(false);
    b.GetPlaneEquation(true);
    b.SetType();
    return b;
}

CQelBlockCubeArray Model(int n)
{
    std::mt19937 rng(static_cast<unsigned>(n));
    std::uniform_real_distribution<double> size(5.0, 10.0), height(4.0, 40.0), rise(1.0, 8.0);
    CQelBlockCubeArray blocks;
    int k = 0;
    for (auto [i, j] : Cells(n)) {
        const double cx = i * 14.0, cy = j * 14.0, w = size(rng) / 2, d = size(rng) / 2, h = height(rng);
        const double slope = k++ % 3 == 2 ? rise(rng) : 0.0;
        const std::pair<double, double> plan[] = {{cx - w, cy - d}, {cx + w, cy - d}, {cx + w, cy + d}, {cx - w, cy + d}};
        blocks.push_back(Ground(plan, [&](double x) { return h + (x > cx ? slope : 0.0); }));
    }
    return blocks;
}

class SilentProgress : public CQelProgressCore {
public:
    void IncrementPhase() override {}
    void Close() override {}
    void SetRange(int, const char*) override {}
    void StepIt() override {}
    void SetPos(int) override {}
    void Cancel() override {}
    bool CheckAbort() override { return false; }
    int GetPos() override { return 0; }
    int GetRange() override { return 0; }
    void SetPhase(int, const char*) override {}
    void SetText(const char*) override {}
    int OpenProgress(const char*, bool) override { return 0; }
};

// One ground block 12 m high whose n vertices lie at equal angle steps
// around (15, 0), each 3 to 8 m from it (a fixed seed): its walls meet the
// eye's sectors at every angle.
CQelBlockCubeArray Star(int n)
{
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> radius(3.0, 8.0);
    const double pi = std::acos(-1.0);
    std::vector<std::pair<double, double>> plan;
    for (int k = 0; k < n; ++k) {
        const double a = 2 * pi * k / n, r = radius(rng);
        plan.emplace_back(15 + r * std::cos(a), r * std::sin(a));
    }
    CQelBlockCubeArray blocks;
    blocks.push_back(Ground(plan, [](double) { return 12.0; }));
    return blocks;
}

enum class Form { SinglePass, Triangles, BoundaryLines };

void Run(benchmark::State& state, const CQelBlockCubeArray& model, Form form)
{
    SilentProgress progress;
    for (auto _ : state) {
        CQelBlockCubeArray blocks = model;
        CSphereRatioBlock result;
        result.m_bFunShape = form == Form::BoundaryLines;
        const bool byTriangles = form != Form::SinglePass;
        double ratio = -1;
        const int code = result.CalcSphereRatio(&progress, 0.3, false, blocks, CQelCoord3D(0, 0, 1.5), &ratio,
                                                byTriangles, nullptr);
        if (code != 0) {
            state.SkipWithError("the calculation failed");
            break;
        }
        benchmark::DoNotOptimize(ratio);
    }
    state.SetComplexityN(state.range(0));
}

void SkyFactor(benchmark::State& state, bool byTriangles)
{
    Run(state, Model(static_cast<int>(state.range(0))), byTriangles ? Form::Triangles : Form::SinglePass);
}

void SkyFactorStar(benchmark::State& state, Form form)
{
    Run(state, Star(static_cast<int>(state.range(0))), form);
}

void Sizes(benchmark::internal::Benchmark* b)
{
    b->Arg(1)->Arg(4)->Arg(16)->Arg(64)->Arg(256)->Arg(512)->Complexity()->Unit(benchmark::kMillisecond);
}

void StarSizes(benchmark::internal::Benchmark* b)
{
    b->RangeMultiplier(2)->Range(16, 512)->Complexity()->Unit(benchmark::kMillisecond);
}

} // namespace

BENCHMARK_CAPTURE(SkyFactor, SinglePass, false)->Apply(Sizes);
BENCHMARK_CAPTURE(SkyFactor, PerSector, true)->Apply(Sizes);
BENCHMARK_CAPTURE(SkyFactorStar, SinglePass, Form::SinglePass)->Apply(StarSizes);
BENCHMARK_CAPTURE(SkyFactorStar, PerSector, Form::Triangles)->Apply(StarSizes);
BENCHMARK_CAPTURE(SkyFactorStar, BoundaryLines, Form::BoundaryLines)->Apply(StarSizes);
