// The add-on's own work as its data grows: creating a figure in a story of N
// figures (the search of a free item number), saving and loading the
// document, and writing the CSV, from 10 to 10,000 figures; the palette's
// first opening over N placed figures; and a series of N figures drawn
// through the figure list, each its own undoable command.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "ACAPinc.h"
#include "addon/areas/AreaTree.hpp"
#include "addon/document/QuadratureParam.hpp"
#include "addon/figures/FigureFactory.hpp"
#include "addon/palettes/QuadratureFunc1.hpp"
#include "addon/shell/Quadrature.hpp"
#include "addon/shell/QuadraturePalette.hpp"
#include "apps/SampleProject.hpp"
#include "library/core/QelShims.hpp"
#include "host/emulator/Host.hpp"
#include "host/emulator/project/Input.hpp"
#include "host/emulator/project/Project.hpp"
#include "host/emulator/project/UndoHistory.hpp"
#include "host/emulator/project/User.hpp"
#include "platform/gsutil/GSUtil.hpp"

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
        // As the add-on's start does: without it a reading makes no figure
        // of the placed ones.
        InstallFigureFactory();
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

// The process's peak resident memory in MB since the last reset, from the
// kernel's high-water mark (which writing 5 to clear_refs resets).
void ResetPeakMemory()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

double StatusMB(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string key(field);
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0)
            return std::stod(line.substr(key.size())) / 1024.0;
    return 0.0;
}

double PeakMemoryMB()
{
    return StatusMB("VmHWM:");
}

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
    // `peak_MB`: the peak of the readings over what the process held before.
    const double held = StatusMB("VmRSS:");
    ResetPeakMemory();
    for (auto _ : state) {
        CQuadratureParam read;
        benchmark::DoNotOptimize(read.LoadData2(false));
    }
    state.counters["peak_MB"] = PeakMemoryMB() - held;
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

// The main job's start: its project of three stories with zones, its
// default calculation pattern, the add-on loaded and its main palette open.
class MainJob {
public:
    explicit MainJob(const std::filesystem::path& root) : m_Host(Fresh(root))
    {
        sample::BuildSampleProject(m_Host->project());
        sample::WriteSamplePattern(GetExecFolder());
        API_EnvirParams envir;
        CheckEnvironment(&envir);
        ok = RegisterInterface() == NoError && Initialize() == NoError &&
             m_Host->user().chooseMenu(CQuadraturePalette::kMenuResId, 1) == NoError;
    }
    ~MainJob()
    {
        QuadraturePalette.ClosePalette();
        QuadraturePalette.m_pFunc1.reset();
        QuadraturePalette.m_pFunc2.reset();
        QuadraturePalette.m_pFunc3.reset();
        FreeData();
    }

    host::Host& h() { return *m_Host; }
    bool ok = false;

private:
    static std::unique_ptr<host::Host> Fresh(const std::filesystem::path& root)
    {
        std::filesystem::remove_all(root);
        return std::make_unique<host::Host>(root);
    }

    std::unique_ptr<host::Host> m_Host;
};

// A series of N rectangles drawn on 2F through the figure list: 2N clicks
// queued, then one press of the rectangle button; every figure is one
// undoable command. Timed: the press. `held` counts what the undo history
// keeps; `peak_MB` is the peak memory of the run, over what the process
// held before it.
void FigureSeries(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    double peak = 0.0;
    double held = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        ResetPeakMemory();
        auto job = std::make_unique<MainJob>(std::filesystem::temp_directory_path() / "quadrature-bench" /
                                             ("series-" + std::to_string(n)));
        host::Host& h = job->h();
        h.user().changeStory(1);
        h.user().click(QuadraturePalette.m_PaletteID, CQuadraturePalette::ITEM_AREALIST);
        const short list = QuadraturePalette.m_pFunc1 ? QuadraturePalette.m_pFunc1->m_PaletteID : 0;
        for (int i = 0; i < n; ++i) {
            h.input().click(2.0 * i, 0);
            h.input().click(2.0 * i + 1.5, 1.25);
        }
        state.ResumeTiming();
        h.user().click(list, CQuadratureFunc1::ITEM_RECT);
        state.PauseTiming();
        const bool drawn = job->ok && list != 0 && h.undoHistory().steps().size() == static_cast<std::size_t>(n);
        held = static_cast<double>(h.undoHistory().heldRecords());
        job.reset();
        peak = std::max(peak, PeakMemoryMB());
        state.ResumeTiming();
        if (!drawn) {
            state.SkipWithError("the series was not drawn");
            return;
        }
    }
    state.counters["peak_MB"] = peak;
    state.counters["held"] = held;
    state.SetComplexityN(state.range(0));
}

// The main palette opened over the main job's project once N triangles have
// been placed on 1F, the first opening after they were drawn: the reading
// takes every placed figure in and observes it. Timed: the menu command that
// opens it. `peak_MB` is the peak memory of the opening over what the
// process held before it.
void OpenPalette(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    double peak = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        auto job = std::make_unique<MainJob>(std::filesystem::temp_directory_path() / "quadrature-bench" /
                                             ("open-" + std::to_string(n)));
        host::Host& h = job->h();
        CQuadratureParam& doc = QuadraturePalette.m_Param;
        bool placed = job->ok;
        for (int i = 0; i < n && placed; ++i) {
            CQelAreaCoord2D t = Triangle(i);
            int start = i;
            placed = doc.AddTriangle(t, kPlus, nullptr, start, kCircle, kDecimal, 0) == NoError;
        }
        // Closed from the menu, which writes the record.
        placed = placed && h.user().chooseMenu(CQuadraturePalette::kMenuResId, 1) == NoError &&
                 !QuadraturePalette.IsToolPaletteOpened();
        const double held = StatusMB("VmRSS:");
        ResetPeakMemory();
        state.ResumeTiming();
        h.user().chooseMenu(CQuadraturePalette::kMenuResId, 1);
        state.PauseTiming();
        peak = std::max(peak, PeakMemoryMB() - held);
        const CFloorParam* first = QuadraturePalette.m_Param.m_FloorParamArray.Search(0);
        const bool opened = placed && QuadraturePalette.IsToolPaletteOpened() && first != nullptr &&
                 first->m_Area1ObjectArray.size() == static_cast<std::size_t>(n);
        job.reset();
        state.ResumeTiming();
        if (!opened) {
            state.SkipWithError("the palette did not open over the figures");
            return;
        }
    }
    state.counters["peak_MB"] = peak;
    state.SetComplexityN(state.range(0));
}

} // namespace

BENCHMARK(Create)->Apply(Sizes);
BENCHMARK(Save)->Apply(Sizes);
BENCHMARK(Load)->Apply(Sizes);
BENCHMARK(Csv)->Apply(Sizes);
BENCHMARK(OpenPalette)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(FigureSeries)
    ->Arg(100)->Arg(1000)->Arg(2000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
