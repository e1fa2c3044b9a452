// The add-on's own work as its data grows: creating a figure in a story of N
// figures (the search of a free item number), saving and loading the
// document, and writing the CSV, from 10 to 10,000 figures.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "ACAPinc.h"
#include "addon/areas/AreaTree.hpp"
#include "addon/document/QuadratureParam.hpp"
#include "host/emulator/Host.hpp"
#include "host/emulator/project/Project.hpp"

namespace {

constexpr auto kCircle = CItemType1Table::ITEMTYPE_CIRCLE;
constexpr auto kDecimal = CItemType2Table::ITEMTYPE_DECIMAL;
constexpr auto kPlus = COperatorTable::OPERATOR_PLUS;

CQelAreaCoord2D Triangle(int i)
{
    const double x = 3.0 * (i % 100), y = 3.0 * (i / 100);
    CQelAreaCoord2D t;
    t.push_back({x, y});
    t.push_back({x + 2, y});
    t.push_back({x, y + 2});
    return t;
}

CRoundTypeItem Rule() { return CRoundTypeItem(CRoundTypeTable::ROUNDTYPE_DOWN, 2); }

// A running stand-in host with the add-on's parts, and a document with one
// pattern whose first story holds n triangle figures numbered 0 to n - 1.
class Project {
public:
    explicit Project(int n)
        : m_Root(std::filesystem::temp_directory_path() / "quadrature-bench" / std::to_string(n)),
          m_Host(Fresh(m_Root))
    {
        ACAPI_Register_BuiltInLibrary();
        std::filesystem::create_directories(m_Root / "projects");
        m_Host->project().projectPath() = (m_Root / "projects" / "Bench.pln").string();
        doc = std::make_unique<CQuadratureParam>();
        doc->m_FloorParamArray.emplace_back(0, u"1F");
        doc->m_AreaTree2.Insert(doc.get(), GS::UniString(u"Plan"), 1, 0, kTreeKindFolder, Rule(), Rule());
        doc->m_AreaTree2.Insert(doc.get(), GS::UniString(u"Top"), 2, 1, kTreeKindFolder, Rule(), Rule());
        doc->m_AreaObjectCode = 2;
        doc->m_CurrentTree = 1;
        // The pattern's figures go to layer 1.
        doc->m_AreaTree2.Search(1)->m_Layer = 1;
        for (int i = 0; i < n; ++i) {
            CQelAreaCoord2D t = Triangle(i);
            int start = i;
            if (doc->AddTriangle(t, kPlus, nullptr, start, kCircle, kDecimal, 0) != NoError)
                failed = true;
        }
    }

    CArea1ObjectArray& Story() { return doc->m_FloorParamArray.Search(0)->m_Area1ObjectArray; }

    std::unique_ptr<CQuadratureParam> doc;
    bool failed = false;

private:
    static std::unique_ptr<host::Host> Fresh(const std::filesystem::path& root)
    {
        std::filesystem::remove_all(root);
        return std::make_unique<host::Host>(root);
    }

    std::filesystem::path m_Root;
    std::unique_ptr<host::Host> m_Host;
};

void Create(benchmark::State& state)
{
    Project p(static_cast<int>(state.range(0)));
    if (p.failed) {
        state.SkipWithError("the figures could not be placed");
        return;
    }
    for (auto _ : state) {
        CQelAreaCoord2D t = Triangle(0);
        int start = 0;
        benchmark::DoNotOptimize(p.doc->AddTriangle(t, kPlus, nullptr, start, kCircle, kDecimal, 0));
        state.PauseTiming();
        CArea1ObjectPtrArray made;
        made.push_back(p.Story().back());
        p.doc->DoDeleteArea1(made);
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}

void Save(benchmark::State& state)
{
    Project p(static_cast<int>(state.range(0)));
    if (p.failed) {
        state.SkipWithError("the figures could not be placed");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(p.doc->SaveData());
    state.SetComplexityN(state.range(0));
}

void Load(benchmark::State& state)
{
    Project p(static_cast<int>(state.range(0)));
    if (p.failed) {
        state.SkipWithError("the figures could not be placed");
        return;
    }
    p.doc->SaveData();
    for (auto _ : state) {
        CQuadratureParam read;
        benchmark::DoNotOptimize(read.LoadData2(false));
    }
    state.SetComplexityN(state.range(0));
}

void Csv(benchmark::State& state)
{
    Project p(static_cast<int>(state.range(0)));
    if (p.failed) {
        state.SkipWithError("the figures could not be placed");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(p.doc->ToCsv());
    state.SetComplexityN(state.range(0));
}

void Sizes(benchmark::internal::Benchmark* b)
{
    b->RangeMultiplier(10)->Range(10, 10000)->Complexity()->Unit(benchmark::kMillisecond);
}

} // namespace

BENCHMARK(Create)->Apply(Sizes);
BENCHMARK(Save)->Apply(Sizes);
BENCHMARK(Load)->Apply(Sizes);
BENCHMARK(Csv)->Apply(Sizes);
