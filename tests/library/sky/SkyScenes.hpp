#pragma once
// Scenes of blocks around a check point and the sky factor computed of them
// in each form and wall mode, shared by the sky-factor tests and batteries.

#include "blocks/BlockFixtures.hpp"
#include "library/blocks/QelBlockCubeArray.hpp"
#include "library/sky/SphereRatioBlock.hpp"
#include "sky/SkyReference.hpp"
#include "sky/SkySanitized.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace skyscenes {

inline const double kPi = std::acos(-1.0);

// SKY_BATTERY_FULL=1 runs every scene of the batteries; by default they run
// a share of each batch, to keep the test run short.
inline bool BatteryFull()
{
    const char* full = std::getenv("SKY_BATTERY_FULL");
    return full != nullptr && std::string(full) == "1";
}

enum class Form { SinglePass, Triangles, BoundaryLines };
inline const Form kForms[] = {Form::SinglePass, Form::Triangles, Form::BoundaryLines};

inline std::string Name(Form f)
{
    return f == Form::SinglePass ? "one pass" : f == Form::Triangles ? "by triangles" : "boundary lines";
}

struct Scene {
    CQelBlockCubeArray blocks;
    CQelCoord3D point;
    double view = 0;
};

// How walls are projected: the wall mode, and whether modes 0 and 1 expand
// while projecting (else afterwards).
struct Walls {
    int mode = 2;
    bool expand = false;
};

inline std::string Name(Walls w)
{
    return "wall mode " + std::to_string(w.mode) + (w.expand ? " expanding" : "");
}

struct Computed {
    int code = 0;
    double ratio = -1;
};

// With SKY_FIGURES_DIR set, every figure computed is appended to a file of
// that folder, keyed by a digest of its scene and parameters, so that two
// builds' figures can be joined and compared one by one
// (compare_figures.py). The batteries add a verdict: each scene they judged
// ("= key test"), each figure of it they found broken ("! key form mode
// expand step test what it was held to") and each scene whose checks never
// came back ("# key test how").
inline const char* FiguresDir()
{
    static const char* dir = std::getenv("SKY_FIGURES_DIR");
    return dir;
}

inline std::size_t FigureKey(const Scene& s)
{
    std::size_t key = 0;
    auto mix = [&key](double v) { key = key * 1000003u ^ std::hash<double>{}(v); };
    for (const CQelBlockCube& b : s.blocks)
        for (const CQelBlockCoord& v : b.m_Coord) {
            mix(v.m_x);
            mix(v.m_y);
            mix(v.m_z);
            mix(v.m_zL);
        }
    for (double v : {s.point.m_x, s.point.m_y, s.point.m_z, s.view}) mix(v);
    return key;
}

inline void AppendFigureLine(const std::string& line)
{
    const std::string path = std::string(FiguresDir()) + "/" + std::to_string(getpid()) + ".txt";
    if (FILE* f = std::fopen(path.c_str(), "a")) {
        std::fputs(line.c_str(), f);
        std::fclose(f);
    }
}

inline std::string CurrentTestName()
{
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    return test ? std::string(test->test_suite_name()) + "." + test->name() : "-.-";
}

inline void LogFigure(const Scene& s, Form form, int step, Walls walls, int code, double ratio)
{
    if (FiguresDir() == nullptr) return;
    char buf[128];
    std::snprintf(buf, sizeof buf, "%016zx %d %d %d %d %d %.10f ", FigureKey(s), static_cast<int>(form), walls.mode,
                  walls.expand ? 1 : 0, step, code, ratio);
    AppendFigureLine(buf + CurrentTestName() + "\n");
}

// The scene's figures were held to a battery's checks: those not logged
// broken passed them.
inline void LogJudged(const Scene& s)
{
    if (FiguresDir() == nullptr) return;
    char buf[64];
    std::snprintf(buf, sizeof buf, "= %016zx ", FigureKey(s));
    AppendFigureLine(buf + CurrentTestName() + "\n");
}

// A judged scene's checks never came back (stopped past their time or
// memory, or crashed); `what` says how.
inline void LogStopped(const Scene& s, const std::string& what)
{
    if (FiguresDir() == nullptr) return;
    char buf[64];
    std::snprintf(buf, sizeof buf, "# %016zx ", FigureKey(s));
    AppendFigureLine(buf + CurrentTestName() + " " + what + "\n");
}

// A figure of a judged scene broke a check; `what` says what it was held to.
inline void LogBroken(const Scene& s, Form form, int step, Walls walls, const std::string& what)
{
    if (FiguresDir() == nullptr) return;
    char buf[128];
    std::snprintf(buf, sizeof buf, "! %016zx %d %d %d %d ", FigureKey(s), static_cast<int>(form), walls.mode,
                  walls.expand ? 1 : 0, step);
    std::string text = what;
    std::replace(text.begin(), text.end(), '\n', ' ');
    AppendFigureLine(buf + CurrentTestName() + " " + text + "\n");
}

inline Computed Compute(const Scene& s, Form form, int step, Walls walls = {}, CQelProgressCore* progress = nullptr)
{
    CSphereRatioBlock result;
    result.m_AngleStep = step;
    result.m_WallMode = walls.mode;
    result.m_bExpand = walls.expand;
    result.m_bFunShape = form == Form::BoundaryLines;
    CQelBlockCubeArray blocks = s.blocks;
    Computed c;
    c.code =
        result.CalcSphereRatio(progress, s.view, false, blocks, s.point, &c.ratio, form != Form::SinglePass, nullptr);
    EXPECT_EQ(c.ratio, c.code == 0 ? result.GetRatio() : -1.0);
    LogFigure(s, form, step, walls, c.code, c.ratio);
    return c;
}

// A block over the plan points (any turn) with its top rising by `rise`
// along the plan's first edge (which a flat top need not have).
inline CQelBlockCube Prism(std::vector<std::pair<double, double>> plan, double top, double bottom = 0, double rise = 0)
{
    double area2 = 0;
    for (std::size_t i = 0; i < plan.size(); ++i) {
        const auto [x0, y0] = plan[i];
        const auto [x1, y1] = plan[(i + 1) % plan.size()];
        area2 += x0 * y1 - x1 * y0;
    }
    if (area2 < 0) std::reverse(plan.begin(), plan.end());
    const auto [ox, oy] = plan[0];
    const double ex = plan[1].first - ox, ey = plan[1].second - oy, len = std::hypot(ex, ey);
    std::vector<blockfix::P> points;
    for (const auto& [x, y] : plan)
        points.push_back({x, y, rise == 0 ? top : top + rise * ((x - ox) * ex + (y - oy) * ey) / (len * len), bottom});
    return blockfix::BlockOf(points);
}

// The scene as lines a scratch program can read back: "eye x y z view",
// then "vblock" and each vertex's x, y, top and bottom.
inline std::string SceneText(const Scene& s)
{
    char buf[128];
    std::string out;
    std::snprintf(buf, sizeof buf, "eye %.17g %.17g %.17g %.17g\n", s.point.m_x, s.point.m_y, s.point.m_z, s.view);
    out += buf;
    for (const CQelBlockCube& b : s.blocks) {
        out += "vblock";
        for (const CQelBlockCoord& v : b.m_Coord) {
            std::snprintf(buf, sizeof buf, " %.17g %.17g %.17g %.17g", v.m_x, v.m_y, v.m_z, v.m_zL);
            out += buf;
        }
        out += "\n";
    }
    return out;
}

struct Disc {
    double x, y, r;
};

inline bool Free(const std::vector<Disc>& taken, Disc d)
{
    for (const Disc& t : taken)
        if (std::hypot(t.x - d.x, t.y - d.y) < t.r + d.r + 0.5) return false;
    return true;
}

inline std::vector<skyref::Prism> Prisms(const Scene& s)
{
    std::vector<skyref::Prism> out;
    for (const CQelBlockCube& b : s.blocks) out.push_back(skyref::FromBlock(b));
    return out;
}

// The scene moved as a whole by (dx, dy) in plan.
inline Scene Moved(Scene s, double dx, double dy)
{
    CQelBlockCubeArray blocks;
    for (const CQelBlockCube& b : s.blocks) {
        std::vector<blockfix::P> points;
        for (const CQelBlockCoord& v : b.m_Coord) points.push_back({v.m_x + dx, v.m_y + dy, v.m_z, v.m_zL});
        blocks.push_back(blockfix::BlockOf(points));
    }
    s.blocks = blocks;
    s.point = CQelCoord3D(s.point.m_x + dx, s.point.m_y + dy, s.point.m_z);
    return s;
}

inline skyref::V3 Eye(const Scene& s) { return {s.point.m_x, s.point.m_y, s.point.m_z}; }

inline double Integrated(const Scene& s) { return 1 - skyref::IntegratedCovered(Prisms(s), Eye(s)); }

// The integration where the engine moves an eye within 2.5e-5 m of a wall
// in plan: the nearest point of the wall, a hair outside (exactly on a
// turned wall it would lie a rounding inside or out). None where no wall is
// that near.
inline std::optional<double> IntegratedOnTheWall(const Scene& s)
{
    const double ex = s.point.m_x, ey = s.point.m_y;
    double nearest = 2.5e-5, fx = 0, fy = 0, nx = 0, ny = 0;
    bool found = false;
    for (const CQelBlockCube& b : s.blocks) {
        const skyref::Prism p = skyref::FromBlock(b);
        for (std::size_t i = 0; i < p.plan.size(); ++i) {
            const auto [x0, y0] = p.plan[i];
            const auto [x1, y1] = p.plan[(i + 1) % p.plan.size()];
            const double dx = x1 - x0, dy = y1 - y0, len2 = dx * dx + dy * dy;
            if (!(len2 > 0)) continue;
            const double t = std::clamp(((ex - x0) * dx + (ey - y0) * dy) / len2, 0.0, 1.0);
            const double d = std::hypot(ex - x0 - t * dx, ey - y0 - t * dy);
            if (d > nearest) continue;
            nearest = d;
            fx = x0 + t * dx;
            fy = y0 + t * dy;
            nx = dy / std::sqrt(len2); // outward for a counter-clockwise plan
            ny = -dx / std::sqrt(len2);
            found = true;
        }
    }
    if (!found) return std::nullopt;
    Scene moved = s;
    moved.point = CQelCoord3D(fx + 1e-9 * nx, fy + 1e-9 * ny, s.point.m_z);
    return Integrated(moved);
}

} // namespace skyscenes
