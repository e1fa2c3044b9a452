// The sky factor on seeded scenes of the kinds that break projections: turned
// blocks of any aspect, concave plans, thin long walls, crowds of small
// blocks, tops and undersides at eye height, an eye on a face, at a corner
// or on a wall's line, blocks overlapping, nested or sharing a wall,
// vertices on sector rays or a hair apart, corners a hair beside a sector
// ray near the eye, outlines that touch themselves, notched blocks and
// thin plates with the eye on a wall by a corner, and blocks sharing a wall
// or a gable's two halves with the eye by their joint. Every form and
// wall mode must give a share of the sky or, with the eye within 1e-4 of a
// face, may refuse; wall mode 2 at 1 degree agrees with the integration of the reference;
// expanding afterwards, each form agrees with the one pass and keeps to the
// side of the plain figure at 1 degree that its mode moves it to.
#include "sky/SkyScenes.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <functional>
#include <iterator>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace skyscenes;

using Plan = std::vector<std::pair<double, double>>;

enum class Kind {
    Turned,
    Concave,
    ThinWalls,
    ManySmall,
    AtEyeHeight,
    EyeOnFace,
    EyeOnCorner,
    EyeOnWallLine,
    Touching,
    OddVertices,
    CornerNearRay,
    NearWall,
    NearCorner,
    NearSlope,
    TouchesItself,
    NotchOrPlate,
    Joint,
    NearRaised,
    RaisedJoint,
    InnerLine,
    Threshold,
};

const Kind kKinds[] = {Kind::Turned,     Kind::Concave,     Kind::ThinWalls,     Kind::ManySmall, Kind::AtEyeHeight,
                       Kind::EyeOnFace,  Kind::EyeOnCorner, Kind::EyeOnWallLine, Kind::Touching,  Kind::OddVertices,
                       Kind::CornerNearRay, Kind::NearWall, Kind::NearCorner, Kind::NearSlope,
                       Kind::TouchesItself, Kind::NotchOrPlate, Kind::Joint, Kind::NearRaised,
                       Kind::RaisedJoint, Kind::InnerLine, Kind::Threshold};

std::string Name(Kind k)
{
    switch (k) {
    case Kind::Turned: return "Turned";
    case Kind::Concave: return "Concave";
    case Kind::ThinWalls: return "ThinWalls";
    case Kind::ManySmall: return "ManySmall";
    case Kind::AtEyeHeight: return "AtEyeHeight";
    case Kind::EyeOnFace: return "EyeOnFace";
    case Kind::EyeOnCorner: return "EyeOnCorner";
    case Kind::EyeOnWallLine: return "EyeOnWallLine";
    case Kind::Touching: return "Touching";
    case Kind::OddVertices: return "OddVertices";
    case Kind::CornerNearRay: return "CornerNearRay";
    case Kind::NearWall: return "NearWall";
    case Kind::NearCorner: return "NearCorner";
    case Kind::NearSlope: return "NearSlope";
    case Kind::TouchesItself: return "TouchesItself";
    case Kind::NotchOrPlate: return "NotchOrPlate";
    case Kind::Joint: return "Joint";
    case Kind::NearRaised: return "NearRaised";
    case Kind::RaisedJoint: return "RaisedJoint";
    case Kind::InnerLine: return "InnerLine";
    case Kind::Threshold: return "Threshold";
    }
    return "?";
}

// A turned rectangle in plan that holds a block: its centre, half sizes and
// turn. Blocks are kept apart by these.
struct Footprint {
    double x, y, hw, hd, turn;
};

bool Overlap(const Footprint& a, const Footprint& b, double gap)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    for (double turn : {a.turn, a.turn + kPi / 2, b.turn, b.turn + kPi / 2}) {
        const double nx = std::cos(turn), ny = std::sin(turn);
        auto reach = [&](const Footprint& f) {
            return f.hw * std::fabs(std::cos(f.turn) * nx + std::sin(f.turn) * ny)
                + f.hd * std::fabs(-std::sin(f.turn) * nx + std::cos(f.turn) * ny);
        };
        if (std::fabs(dx * nx + dy * ny) > reach(a) + reach(b) + gap) return false;
    }
    return true;
}

struct Heights {
    double top, bottom = 0, rise = 0;
};

class SceneMaker {
public:
    SceneMaker(Kind kind, unsigned seed) : rng_(seed * 16u + static_cast<unsigned>(kind)) {}

    double U(double lo, double hi) { return lo + (hi - lo) * std::uniform_real_distribution<double>(0, 1)(rng_); }
    double LogU(double lo, double hi) { return std::exp(U(std::log(lo), std::log(hi))); }
    int Pick(int n) { return static_cast<int>(rng_() % static_cast<unsigned>(n)); }
    bool Chance(double p) { return U(0, 1) < p; }
    std::pair<double, double> Sizes(double lo, double hi)
    {
        const double w = U(lo, hi);
        return {w, U(lo, hi)};
    }

    // An eye at a random place and view, kept clear of the blocks placed
    // after (unless the first one is to touch it).
    void SetEye(bool keepClear = true)
    {
        s.point = CQelCoord3D(U(-20, 20), U(-20, 20), 1.5);
        s.view = U(-kPi, kPi);
        if (keepClear) KeepEyeClear();
    }

    void KeepEyeClear() { taken_.push_back({s.point.m_x, s.point.m_y, 0.2, 0.2, 0}); }

    bool Take(const Footprint& f, double gap = 0.3)
    {
        for (const Footprint& t : taken_)
            if (Overlap(t, f, gap)) return false;
        taken_.push_back(f);
        return true;
    }

    // A footprint of the given half sizes at a distance from the eye, apart
    // from those taken; false when none was found.
    bool Around(double hw, double hd, double near, double far, Footprint& f)
    {
        for (int k = 0; k < 200; ++k) {
            const double r = U(near, far) + std::max(hw, hd), a = U(0, 2 * kPi);
            f = {s.point.m_x + r * std::cos(a), s.point.m_y + r * std::sin(a), hw, hd, U(0, 2 * kPi)};
            if (Take(f)) return true;
        }
        return false;
    }

    // Up to n blocks of the sizes `size` gives, `near` to `far` from the
    // eye and apart; `make` adds the block on each footprint found.
    template <class Size, class Make>
    void Spread(int n, double near, double far, Size size, Make make)
    {
        for (int i = 0; i < n; ++i) {
            const auto [w, d] = size();
            Footprint f;
            if (Around(w / 2, d / 2, near, far, f)) make(f, w, d);
        }
    }

    static Plan Placed(const Footprint& f, const Plan& local)
    {
        Plan plan;
        const double c = std::cos(f.turn), sn = std::sin(f.turn);
        for (const auto& [x, y] : local) plan.emplace_back(f.x + x * c - y * sn, f.y + x * sn + y * c);
        return plan;
    }

    void Add(const Plan& plan, Heights h) { s.blocks.push_back(Prism(plan, h.top, h.bottom, h.rise)); }

    // On the ground, raised (its underside below or above the eye) or with a
    // sloped top.
    Heights AnyHeights(double tallest = 30)
    {
        switch (Pick(4)) {
        case 0:
        case 1: return {U(0.5, tallest)};
        case 2: {
            const double bottom = U(0.2, 10);
            return {bottom + U(1, tallest), bottom};
        }
        default: return {U(0.3, tallest / 2), Chance(0.3) ? U(0.2, 1) : 0.0, U(1, 8)};
        }
    }

    static Plan Rect(double w, double d) { return {{-w / 2, -d / 2}, {w / 2, -d / 2}, {w / 2, d / 2}, {-w / 2, d / 2}}; }

    Plan Ell(double w, double d)
    {
        const double a = w * U(0.2, 0.6), b = d * U(0.2, 0.6);
        return {{-w / 2, -d / 2},         {w / 2, -d / 2}, {w / 2, -d / 2 + b}, {-w / 2 + a, -d / 2 + b},
                {-w / 2 + a, d / 2}, {-w / 2, d / 2}};
    }

    Plan Tee(double w, double d)
    {
        const double a = w * U(0.2, 0.6), b = d * U(0.2, 0.6);
        return {{-a / 2, -d / 2}, {a / 2, -d / 2},      {a / 2, d / 2 - b}, {w / 2, d / 2 - b},
                {w / 2, d / 2},   {-w / 2, d / 2},      {-w / 2, d / 2 - b}, {-a / 2, d / 2 - b}};
    }

    // Teeth standing on a bar along the bottom edge.
    Plan Comb(double w, double d)
    {
        const int teeth = 2 + Pick(7);
        const double tooth = w / (2 * teeth - 1), bar = -d / 2 + d * U(0.15, 0.5);
        Plan plan{{-w / 2, -d / 2}, {w / 2, -d / 2}};
        for (int k = teeth - 1; k >= 0; --k) {
            const double right = -w / 2 + (2 * k + 1) * tooth, left = -w / 2 + 2 * k * tooth;
            plan.insert(plan.end(), {{right, d / 2}, {left, d / 2}});
            if (k > 0) plan.insert(plan.end(), {{left, bar}, {left - tooth, bar}});
        }
        return plan;
    }

    // 3 to 50 spikes: 6 to 100 vertices.
    Plan Star(double radius)
    {
        const int spikes = 3 + Pick(48);
        const double inner = radius * U(0.2, 0.8);
        Plan plan;
        for (int i = 0; i < 2 * spikes; ++i) {
            const double a = i * kPi / spikes, r = i % 2 == 0 ? radius : inner;
            plan.emplace_back(r * std::cos(a), r * std::sin(a));
        }
        return plan;
    }

    // A U open at the top edge: arms of a fifth to two fifths of the width.
    Plan You(double w, double d)
    {
        const double a = w * U(0.2, 0.4), b = d * U(0.2, 0.6);
        return {{-w / 2, -d / 2},    {w / 2, -d / 2},         {w / 2, d / 2},     {w / 2 - a, d / 2},
                {w / 2 - a, -d / 2 + b}, {-w / 2 + a, -d / 2 + b}, {-w / 2 + a, d / 2}, {-w / 2, d / 2}};
    }

    Plan AnyConcave(double w, double d)
    {
        switch (Pick(4)) {
        case 0: return Ell(w, d);
        case 1: return Tee(w, d);
        case 2: return Comb(w, d);
        default: return Star(std::min(w, d) / 2);
        }
    }

    // A few plain boxes around, apart from what stands.
    void Others(int most)
    {
        Spread(Pick(most + 1), 1, 40, [&] { return Sizes(1, 15); },
               [&](const Footprint& f, double w, double d) { Add(Placed(f, Rect(w, d)), AnyHeights()); });
    }

    Scene s;

private:
    std::mt19937 rng_;
    std::vector<Footprint> taken_;
};

// A distance off a face: on it, or a little out, up to 1e-4 (where moving
// the eye onto the face begins and ends) and once past it.
double OffFace(SceneMaker& m)
{
    const double offs[] = {0, 0, 0, 1e-9, 1e-7, 1e-6, 1e-5, 2e-5, 2.7e-5, 3.2e-5, 5e-5, 1e-4, 1e-3};
    return offs[m.Pick(static_cast<int>(std::size(offs)))];
}

// Blocks with a corner 0.05 to 1 m from the eye and 1e-6 to 1e-3 m beside
// a ray of the 1-, 5- or 10-degree sectors, poking across it: the ray cuts
// a sliver off the corner that spans up to a hundredth of a radian. Boxes
// around.
void CornersNearRays(SceneMaker& m)
{
    m.SetEye(false);
    const int n = 1 + m.Pick(2);
    for (int i = 0; i < n; ++i) {
        const int steps[] = {1, 5, 10};
        const int step = steps[m.Pick(3)];
        const double ray = m.s.view + m.Pick(360 / step) * step * kPi / 180;
        const double rx = std::cos(ray), ry = std::sin(ray), side = m.Chance(0.5) ? 1 : -1;
        const double d = m.LogU(0.05, 1), off = m.LogU(1e-6, 1e-3);
        const double cx = m.s.point.m_x + d * rx - side * off * ry, cy = m.s.point.m_y + d * ry + side * off * rx;
        // The block lies across the ray from the corner, its walls there
        // leaving it 10 to 80 degrees off the ray's normal (the eye behind).
        const double across = std::atan2(-side * rx, side * ry), turn = m.U(10, 80) * kPi / 180;
        const double ax = std::cos(across + turn), ay = std::sin(across + turn);
        const double bx = std::cos(across + turn - kPi / 2), by = std::sin(across + turn - kPi / 2);
        const double w = m.U(1, 15), depth = m.U(1, 15);
        const Footprint f{cx + (w * ax + depth * bx) / 2, cy + (w * ay + depth * by) / 2, w / 2, depth / 2,
                          across + turn};
        if (!m.Take(f, 0.05)) continue;
        m.Add({{cx, cy}, {cx + w * ax, cy + w * ay}, {cx + w * ax + depth * bx, cy + w * ay + depth * by},
               {cx + depth * bx, cy + depth * by}},
              m.AnyHeights());
    }
    m.KeepEyeClear();
    m.Others(3);
}

// A region of w x d about the origin drawn as one outline that touches
// itself, or as the simple outlines of the same region.
std::vector<Plan> TouchingRegion(SceneMaker& m, double w, double d, bool drawnSimply)
{
    const double x0 = -w / 2, x1 = w / 2, y0 = -d / 2, y1 = d / 2;
    auto box = [](double a, double b, double c, double e) { return Plan {{a, b}, {c, b}, {c, e}, {a, e}}; };
    // Inner lines at least a fifth of the size from the sides and apart.
    const double xa = x0 + w * m.U(0.2, 0.4), xb = x1 - w * m.U(0.2, 0.4);
    const double ya = y0 + d * m.U(0.2, 0.4), yb = y1 - d * m.U(0.2, 0.4);
    const double xm = m.U(xa + 0.1 * w, xb - 0.1 * w), ym = m.U(ya + 0.1 * d, yb - 0.1 * d);
    Plan touching;
    std::vector<Plan> simple;
    switch (m.Pick(8)) {
    case 0: // a courtyard joined to a side by a slit
        touching = {{x0, y0}, {xm, y0}, {xm, ya}, {xa, ya}, {xa, yb}, {xb, yb}, {xb, ya}, {xm, ya}, {xm, y0}, {x1, y0},
                    {x1, y1}, {x0, y1}};
        simple = {box(x0, y0, x1, ya), box(x0, yb, x1, y1), box(x0, ya, xa, yb), box(xb, ya, x1, yb)};
        break;
    case 1: // a courtyard joined by a slit along its side's line
        touching = {{x0, y0}, {x1, y0}, {x1, yb}, {xb, yb}, {xb, ya}, {xa, ya}, {xa, yb}, {x1, yb}, {x1, y1}, {x0, y1}};
        simple = {box(x0, y0, x1, ya), box(x0, yb, x1, y1), box(x0, ya, xa, yb), box(xb, ya, x1, yb)};
        break;
    case 2: // corners that touch
        touching = {{x0, y0}, {xm, y0}, {xm, ym}, {x1, ym}, {x1, y1}, {xm, y1}, {xm, ym}, {x0, ym}};
        simple = {box(x0, y0, xm, ym), box(xm, ym, x1, y1)};
        break;
    case 3: // a stem whose corner lies on the bar's edge
        touching = {{x0, ym}, {xa, ym}, {xa, y0}, {xb, y0}, {xb, ym}, {xa, ym}, {x1, ym}, {x1, y1}, {x0, y1}};
        simple = {box(x0, ym, x1, y1), box(xa, y0, xb, ym)};
        break;
    case 4: // a spike outwards
        touching = {{x0, y0}, {x1, y0}, {x1, ym}, {xm, ym}, {xm, y1}, {xm, ym}, {x0, ym}};
        simple = {box(x0, y0, x1, ym)};
        break;
    case 5: // a spike inwards
        touching = {{x0, y0}, {x1, y0}, {x1, y1}, {xm, y1}, {xm, ym}, {xm, y1}, {x0, y1}};
        simple = {box(x0, y0, x1, y1)};
        break;
    case 6: { // a triangle in a bay touching its three sides
        const double tm = m.U(xa + 0.05 * w, xb - 0.05 * w), t1 = m.U(ya + 0.05 * d, y1 - 0.05 * d),
                     t2 = m.U(ya + 0.05 * d, y1 - 0.05 * d);
        touching = {{xb, ya}, {tm, ya}, {xb, t1}, {xa, t2}, {tm, ya}, {xa, ya}, {xa, y1}, {x0, y1}, {x0, y0}, {x1, y0},
                    {x1, y1}, {xb, y1}};
        simple = {{{x0, y0}, {x1, y0}, {x1, y1}, {xb, y1}, {xb, ya}, {xa, ya}, {xa, y1}, {x0, y1}},
                  {{tm, ya}, {xb, t1}, {xa, t2}}};
        break;
    }
    default: // a vertex repeated
        touching = {{x0, y0}, {x1, y0}, {x1, ym}, {xm, ym}, {xm, ym}, {xm, y1}, {x0, y1}};
        simple = {{{x0, y0}, {x1, y0}, {x1, ym}, {xm, ym}, {xm, y1}, {x0, y1}}};
        break;
    }
    // From any vertex, either way.
    std::rotate(touching.begin(), touching.begin() + m.Pick(static_cast<int>(touching.size())), touching.end());
    if (m.Chance(0.5)) std::reverse(touching.begin(), touching.end());
    return drawnSimply ? simple : std::vector<Plan> {touching};
}

// One to three regions whose outlines touch themselves, flat-topped, with
// boxes around; drawn simply, the same regions as simple outlines.
Scene TouchesItselfScene(unsigned seed, bool drawnSimply)
{
    SceneMaker m(Kind::TouchesItself, seed);
    m.SetEye();
    const int n = 1 + m.Pick(3);
    for (int i = 0; i < n; ++i) {
        const double w = m.U(4, 30), d = m.U(4, 30);
        Footprint f;
        if (!m.Around(w / 2, d / 2, 1, 40, f)) continue;
        Heights h = m.AnyHeights();
        h.rise = 0;
        for (const Plan& plan : TouchingRegion(m, w, d, drawnSimply)) m.Add(SceneMaker::Placed(f, plan), h);
    }
    m.Others(2);
    return m.s;
}

// A block with a V notch from the back whose tip comes 1e-3 to 0.1 m from
// the front wall, or a plate 1e-4 to 1e-2 m thick with square or slanted
// ends; the eye on one of its walls, or a hair off it, 5e-5 to 0.1 m from a
// corner (a front corner or the notch's tip): another wall, or a chord of
// the block's convex pieces, passes the eye within the blocks' point
// tolerance. Boxes around.
void NotchOrPlate(SceneMaker& m)
{
    m.SetEye(false);
    Plan local;
    std::size_t wall = 0; // the eye's wall, from vertex `wall` to the next
    bool fromEnd = m.Chance(0.5);
    if (m.Chance(0.5)) {
        const double w = m.U(8, 40), d = m.U(6, 30), tip = m.LogU(1e-3, 0.1), xt = w * m.U(0.3, 0.7);
        const double half = m.U(0.5, std::min(xt, w - xt) - 0.2);
        local = {{0, 0}, {w, 0}, {w, d}, {xt + half, d}, {xt, tip}, {xt - half, d}, {0, d}};
        // The front wall by a front corner, or a wall of the notch by its tip.
        if (m.Chance(0.3)) wall = fromEnd ? 3 : 4;
    } else {
        const double length = m.U(5, 40), thick = m.LogU(1e-4, 1e-2);
        const double start = m.Chance(0.5) ? 0 : m.U(-2, 2), end = m.Chance(0.5) ? 0 : m.U(-2, 2);
        local = {{0, 0}, {length, 0}, {length + end, thick}, {start, thick}};
        wall = static_cast<std::size_t>(m.Pick(4));
    }
    const std::size_t n = local.size(), to = (wall + 1) % n;
    const auto [ax, ay] = local[fromEnd ? to : wall];
    const auto [bx, by] = local[fromEnd ? wall : to];
    const double len = std::hypot(bx - ax, by - ay), ux = (bx - ax) / len, uy = (by - ay) / len;
    const double along = m.LogU(5e-5, std::max(5e-5, std::min(0.1, len / 2)));
    const double offs[] = {0, 0, 0, 1e-9, 1e-7, 1e-5};
    const double off = offs[m.Pick(static_cast<int>(std::size(offs)))];
    // Outward: the plans run counter-clockwise.
    const double nx = fromEnd ? -uy : uy, ny = fromEnd ? ux : -ux;
    double ex = ax + along * ux + off * nx, ey = ay + along * uy + off * ny;
    // About the middle of the plan's box, which the footprint holds.
    double x0 = HUGE_VAL, x1 = -HUGE_VAL, y0 = HUGE_VAL, y1 = -HUGE_VAL;
    for (const auto& [x, y] : local) {
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
    }
    for (auto& [x, y] : local) {
        x -= (x0 + x1) / 2;
        y -= (y0 + y1) / 2;
    }
    ex -= (x0 + x1) / 2;
    ey -= (y0 + y1) / 2;
    const double turn = m.U(0, 2 * kPi);
    const Footprint f{m.s.point.m_x - (ex * std::cos(turn) - ey * std::sin(turn)),
                      m.s.point.m_y - (ex * std::sin(turn) + ey * std::cos(turn)), (x1 - x0) / 2, (y1 - y0) / 2,
                      turn};
    m.Take(f, 0);
    m.KeepEyeClear();
    Plan plan = SceneMaker::Placed(f, local);
    const double bottom = m.Chance(0.3) ? m.U(0.2, 1.4) : 0;
    // Exactly on the wall: a vertex at the eye, half the time (then level,
    // as a slope runs along the plan's first edge).
    if (off == 0 && m.Chance(0.5)) {
        plan.insert(plan.begin() + static_cast<std::ptrdiff_t>(wall + 1), {m.s.point.m_x, m.s.point.m_y});
        m.Add(plan, {bottom + m.U(2, 30), bottom});
    } else {
        m.Add(plan, {bottom + m.U(2, 30), bottom, m.Chance(0.3) ? m.U(1, 8) : 0.0});
    }
    m.Others(5);
}

// Two blocks side by side in a frame whose origin is the foot of their
// joint, the front along y = 0 (A to the left, B to the right, both behind
// it), turned and placed so that the eye stands at (along, -off) of it.
struct JointPair {
    double wa, wb, da, db, along, off, turn;
    Heights a, b; // a gable's halves rise by `rise` to the ridge over the joint
};

void PlaceJoint(SceneMaker& m, const JointPair& j)
{
    const double deep = std::max(j.da, j.db), cx = (j.wb - j.wa) / 2, cy = deep / 2;
    const double ex = j.along - cx, ey = -j.off - cy;
    const Footprint f{m.s.point.m_x - (ex * std::cos(j.turn) - ey * std::sin(j.turn)),
                      m.s.point.m_y - (ex * std::sin(j.turn) + ey * std::cos(j.turn)), (j.wa + j.wb) / 2, deep / 2,
                      j.turn};
    m.Take(f, 0);
    m.KeepEyeClear();
    auto block = [&](const Plan& local, double width, Heights h) {
        std::vector<blockfix::P> points;
        for (const auto& [x, y] : local) {
            const auto [px, py] = SceneMaker::Placed(f, {{x - cx, y - cy}})[0];
            const bool eye = x == j.along && y == -j.off && j.off == 0;
            points.push_back({eye ? m.s.point.m_x : px, eye ? m.s.point.m_y : py,
                              h.top + h.rise * (1 - std::fabs(x) / width), h.bottom});
        }
        m.s.blocks.push_back(blockfix::BlockOf(points));
    };
    // Exactly on the front: a vertex at the eye (at the joint, both blocks').
    Plan a{{-j.wa, 0}, {0, 0}, {0, j.da}, {-j.wa, j.da}}, b{{0, 0}, {j.wb, 0}, {j.wb, j.db}, {0, j.db}};
    if (j.off == 0 && j.along < 0) a.insert(a.begin() + 1, {j.along, 0});
    if (j.off == 0 && j.along > 0) b.insert(b.begin() + 1, {j.along, 0});
    block(a, j.wa, j.a);
    block(b, j.wb, j.b);
}

// Two blocks sharing a wall, their fronts flush (of equal or other heights
// and depths), or a gable built as two halves whose single-slope tops meet
// at the ridge over the joint; the eye by the joint, up to 1e-3 m along
// the front on either side or at it, 3e-5 to 1e-3 m off the front or on
// it; turned, with boxes around.
void JointScene(SceneMaker& m)
{
    m.SetEye(false);
    const double wa = m.U(2, 15), wb = m.U(2, 15), da = m.U(3, 15), turn = m.U(0, 2 * kPi);
    const bool gable = m.Chance(0.4);
    const double db = gable || m.Chance(0.5) ? da : m.U(3, 15);
    const double side = m.Chance(0.5) ? 1 : -1;
    const double along = m.Chance(0.2) ? 0 : side * m.LogU(1e-9, 1e-3);
    const double off = m.Chance(0.2) ? 0 : m.LogU(3e-5, 1e-3);
    const double ta = gable ? m.U(2, 10) : m.U(2, 30), tb = gable || m.Chance(0.3) ? ta : m.U(2, 30);
    const double rise = gable ? m.U(1, 8) : 0;
    PlaceJoint(m, {wa, wb, da, db, along, off, turn, {ta, 0, rise}, {tb, 0, rise}});
    m.Others(4);
}

// A block raised over the eye (its bottom 1.7 to 8 m up) beside a block on
// the ground, sharing a wall with their fronts flush, or two raised blocks
// so; of equal or other sizes and heights, the raised one on either side;
// the eye by the joint, at it or up to 1e-3 m along the front either way,
// on the front or up to 1e-3 m in front of it; turned, with boxes around.
void RaisedJointScene(SceneMaker& m)
{
    m.SetEye(false);
    const double wa = m.U(2, 15), wb = m.Chance(0.3) ? wa : m.U(2, 15), da = m.U(3, 15), turn = m.U(0, 2 * kPi);
    const double db = m.Chance(0.5) ? da : m.U(3, 15);
    const int raised = m.Pick(5); // A, B or (4) both
    const double side = m.Chance(0.5) ? 1 : -1;
    const double along = m.Chance(0.25) ? 0 : side * m.LogU(1e-9, 1e-3);
    const double off = m.Chance(0.2) ? 0 : m.LogU(1e-7, 1e-3);
    auto heights = [&](bool up) {
        const double bottom = up ? m.U(1.7, 8) : 0;
        return Heights{bottom + m.U(up ? 3 : 2, up ? 20 : 30), bottom};
    };
    const Heights a = heights(raised < 2 || raised == 4);
    const Heights b = heights(raised >= 2);
    PlaceJoint(m, {wa, wb, da, db, along, off, turn, a, b});
    m.Others(4);
}

// A block raised over the eye (bottom 1.7 to 8 m) whose plan is a T, an H
// or a cross, and two of its inner corners whose joining line runs under
// the block (the chords its convex pieces are cut along); the eye anywhere
// between them, on that line or 1e-9 to 1e-5 m off it either way; turned,
// with boxes around.
void InnerLineScene(SceneMaker& m)
{
    m.SetEye(false);
    // Now and then square to the axes and the view, as drawings give it.
    const bool square = m.Chance(0.4);
    const double w = m.U(8, 30), d = m.U(8, 30), turn = square ? m.Pick(4) * kPi / 2 : m.U(0, 2 * kPi);
    if (square) m.s.view = 0;
    Plan local;
    std::vector<std::pair<std::size_t, std::size_t>> lines;
    switch (m.Pick(3)) {
    case 0:
        local = m.Tee(w, d);
        lines = {{2, 7}};
        break;
    case 1: { // an H: two bars and the bar between them
        const double a = w * m.U(0.15, 0.35), c0 = d * m.U(-0.3, 0), c1 = c0 + d * m.U(0.1, 0.4);
        local = {{-w / 2, -d / 2},    {-w / 2 + a, -d / 2}, {-w / 2 + a, c0}, {w / 2 - a, c0},
                 {w / 2 - a, -d / 2}, {w / 2, -d / 2},      {w / 2, d / 2},   {w / 2 - a, d / 2},
                 {w / 2 - a, c1},     {-w / 2 + a, c1},     {-w / 2 + a, d / 2}, {-w / 2, d / 2}};
        lines = {{2, 9}, {3, 8}};
        break;
    }
    default: { // a cross of four arms about a middle square, the square's diagonals too
        const double x0 = -w / 2 + w * m.U(0.2, 0.4), x1 = w / 2 - w * m.U(0.2, 0.4);
        const double y0 = -d / 2 + d * m.U(0.2, 0.4), y1 = d / 2 - d * m.U(0.2, 0.4);
        local = {{x0, -d / 2}, {x1, -d / 2}, {x1, y0},    {w / 2, y0},  {w / 2, y1},  {x1, y1},
                 {x1, d / 2},  {x0, d / 2},  {x0, y1},    {-w / 2, y1}, {-w / 2, y0}, {x0, y0}};
        lines = {{2, 5}, {5, 8}, {8, 11}, {11, 2}, {2, 8}, {5, 11}};
        break;
    }
    }
    // Square to the axes on whole metres, where the plan stays so.
    if (square) {
        Plan whole;
        for (const auto& [x, y] : local) whole.emplace_back(std::round(x), std::round(y));
        bool kept = true;
        for (std::size_t k = 0; k < whole.size(); ++k)
            kept = kept && whole[k] != whole[(k + 1) % whole.size()];
        if (kept) local = whole;
    }
    const auto [i, j] = lines[static_cast<std::size_t>(m.Pick(static_cast<int>(lines.size())))];
    const auto [ax, ay] = local[i];
    const auto [bx, by] = local[j];
    // Anywhere between the corners, now and then a hair from one of them.
    const double t = m.Chance(0.3) ? (m.Chance(0.5) ? 1 - m.LogU(1e-6, 0.05) : m.LogU(1e-6, 0.05)) : m.U(0.02, 0.98);
    const double off = m.Chance(0.25) ? 0 : (m.Chance(0.5) ? 1 : -1) * m.LogU(1e-9, 1e-5);
    const double len = std::hypot(bx - ax, by - ay);
    const double ex = ax + t * (bx - ax) - off * (by - ay) / len, ey = ay + t * (by - ay) + off * (bx - ax) / len;
    Footprint f{m.s.point.m_x - (ex * std::cos(turn) - ey * std::sin(turn)),
                m.s.point.m_y - (ex * std::sin(turn) + ey * std::cos(turn)), w / 2, d / 2, turn};
    Plan plan = SceneMaker::Placed(f, local);
    if (square) {
        // Turned by quarters exactly, the plan's origin on a whole metre.
        const int q = static_cast<int>(std::lround(turn / (kPi / 2))) % 4;
        auto quarter = [q](double x, double y) {
            return q == 0 ? std::pair{x, y} : q == 1 ? std::pair{-y, x} : q == 2 ? std::pair{-x, -y} : std::pair{y, -x};
        };
        f.x = std::round(f.x);
        f.y = std::round(f.y);
        plan.clear();
        for (const auto& [x, y] : local) {
            const auto [qx, qy] = quarter(x, y);
            plan.emplace_back(f.x + qx, f.y + qy);
        }
        const auto [qx, qy] = quarter(ex, ey);
        m.s.point = CQelCoord3D(f.x + qx, f.y + qy, 1.5);
    }
    m.Take(f, 0);
    m.KeepEyeClear();
    const double bottom = m.U(1.7, 8);
    m.Add(plan, {bottom + m.U(3, 20), bottom});
    m.Others(3);
}

// The rules that act on the eye's distance to a wall, a corner, a joint or
// a line (docs/SKY.md's table), each with its threshold.
enum class Rule {
    OntoWall,        // the eye within 2.5e-5 m of an outline goes onto it
    AtEye,           // a wall's end within 2e-5 m of the eye is the eye
    TallCorner,      // up to 1e-3 m off an outer corner over 1000 times as tall, onto it
    CornerAlongWall, // on a wall up to 1e-3 m from an inner corner, or a raised outer one, onto it
    Magnified,       // an outline within 1e-2 m magnifies the plan (per-sector forms)
    CornerReach,     // a corner within 0.1 m of an outline through the eye
    JointReach,      // a joint within ten times the eye's distance to the blocks
    WallBeside,      // a raised piece's wall within 2.5e-5 m beside the eye scales the piece
    ThroughEye,      // ... and within 1e-9 m it runs through the eye
    DropVertex,      // a vertex within 2.5e-5 m of the eye and of its neighbours' line goes
    AcrossEyeHeight, // a neighbour continues an outline where it stands across the eye's height
    ViewLine,        // a piece within 2.5e-5 m of the view line leans to a side
};
constexpr int kRules = 12;

std::string Name(Rule r)
{
    const char* names[] = {"OntoWall",   "AtEye",      "TallCorner", "CornerAlongWall", "Magnified",       "CornerReach",
                           "JointReach", "WallBeside", "ThroughEye", "DropVertex",      "AcrossEyeHeight", "ViewLine"};
    return names[static_cast<int>(r)];
}

enum class Stand { None, Ground, Raised, Sloped, Low };

// Heights of each kind of block: on the ground, raised over the eye, with a
// sloped top (along the plan's first edge), or with its top under the eye.
Heights Of(SceneMaker& m, Stand stand)
{
    switch (stand) {
    case Stand::Raised: {
        const double bottom = m.U(1.7, 8);
        return {bottom + m.U(3, 20), bottom};
    }
    case Stand::Sloped: return {m.U(2, 15), 0, m.U(1, 8)};
    case Stand::Low: return {m.U(0.3, 1.4)};
    default: return {m.U(2, 30)};
    }
}

// For each rule of the table, the eye on either side of its threshold (a
// thousandth inside or outside it, or farther: half, twice, a tenth, ten
// times) by its feature, a block of any kind (on the ground, raised,
// sloped) holding the feature and any kind of neighbour, or none, on either
// side of it: beside the block with their fronts flush (the feature's
// corner then a joint) and across the eye from it. Turned, boxes around.
const double kFactors[] = {1 - 1e-3, 1 + 1e-3, 1 - 1e-3, 1 + 1e-3, 0.5, 2, 0.1, 10};

// A Threshold scene's rule and the factor of its threshold it puts the eye at.
std::pair<Rule, double> RuleAndFactor(SceneMaker& m)
{
    const Rule rule = static_cast<Rule>(m.Pick(kRules));
    return {rule, kFactors[m.Pick(static_cast<int>(std::size(kFactors)))]};
}

void ThresholdScene(SceneMaker& m)
{
    m.SetEye(false);
    const auto [rule, f] = RuleAndFactor(m);
    const double* factors = kFactors;
    const double w = m.U(2, 15), d = m.U(3, 15), turn = m.U(0, 2 * kPi);
    auto anyStand = [&] { return static_cast<Stand>(m.Pick(4)); };
    auto blockStand = [&] { return static_cast<Stand>(1 + m.Pick(3)); };
    // The feature block's plan (a box from the origin, its front along
    // y = 0), its heights, and the neighbours: beside it to the left, and
    // across the eye.
    Plan feature = {{0, 0}, {w, 0}, {w, d}, {0, d}};
    Stand stand = blockStand();
    Stand beside = anyStand(), across = anyStand();
    double ex = 0, ey = 0, view = m.U(-kPi, kPi);
    std::optional<double> top, bottom; // held at a threshold
    bool vertexAtEye = false, inserted = false;
    double armEnd = 0; // how far an L's arm reaches in front
    auto diagonal = [&](double r) {
        const double a = m.U(195, 255) * kPi / 180;
        ex = r * std::cos(a);
        ey = r * std::sin(a);
    };
    auto onWall = [&]() { return m.Chance(0.4) ? 0.0 : m.LogU(1e-9, 2e-5); };
    switch (rule) {
    case Rule::OntoWall:
    case Rule::Magnified:
        ex = m.Chance(0.5) ? m.U(0.2, w / 2) : m.LogU(1e-4, 0.1);
        ey = -(rule == Rule::OntoWall ? 2.5e-5 : 1e-2) * f;
        break;
    case Rule::AtEye:
        if (m.Chance(0.6)) stand = Stand::Low;
        diagonal(2e-5 * f);
        break;
    case Rule::TallCorner:
        if (m.Chance(0.5)) {
            diagonal(1e-3 * f);
        } else {
            const double r = m.LogU(1e-5, 9e-4);
            diagonal(r);
            stand = Stand::Ground;
            top = 1.5 + 1000 * r * f;
        }
        break;
    case Rule::CornerAlongWall: {
        const bool inner = m.Chance(0.5);
        const bool height = m.Chance(0.5);
        const double g = height ? m.LogU(1e-5, 9e-4) : 1e-3 * f;
        ex = g;
        ey = -onWall();
        if (inner) {
            // An L whose inner corner is the origin, its arm to the left.
            const double a = m.U(1, 8), b = m.U(1, 8);
            feature = {{0, 0}, {w, 0}, {w, d}, {-a, d}, {-a, -b}, {0, -b}};
            armEnd = -b;
            beside = Stand::None;
            if (height) top = 1.5 + 1000 * g * f;
            // A top held that low stands on the ground: over a raised
            // block's bottom it left the block upside down, which the
            // integration counts as cover by the eye and the engine as none.
            if (height && stand == Stand::Raised) stand = Stand::Ground;
        } else {
            stand = Stand::Raised;
            if (height) bottom = 1.5 + 1000 * g * f;
        }
        vertexAtEye = ey == 0 && m.Chance(0.5);
        break;
    }
    case Rule::CornerReach:
        ex = 0.1 * f;
        ey = -onWall();
        vertexAtEye = ey == 0 && m.Chance(0.5);
        break;
    case Rule::JointReach: {
        if (beside == Stand::None && m.Chance(0.75)) beside = blockStand();
        const double off = m.LogU(3e-5, 8e-3);
        ex = (m.Chance(0.5) ? 1 : -1) * 10 * off * f;
        ey = -off;
        break;
    }
    case Rule::WallBeside:
    case Rule::ThroughEye: {
        // Under a raised T, by the line between its inner corners.
        stand = Stand::Raised;
        feature = m.Tee(w + 6, d + 6);
        const auto [ax, ay] = feature[7];
        const auto [bx, by] = feature[2];
        const double t = m.U(0.05, 0.95), off = (m.Chance(0.5) ? 1 : -1) * (rule == Rule::WallBeside ? 2.5e-5 : 1e-9) * f;
        ex = ax + t * (bx - ax);
        ey = ay + off;
        (void)by;
        break;
    }
    case Rule::DropVertex: {
        const double g = m.U(0.2, w / 2), t = 2.5e-5 * f;
        if (m.Chance(0.5)) {
            // A vertex on the front wall that far from the eye.
            ex = g;
            ey = -onWall();
            feature.insert(feature.begin() + 1, {g + (m.Chance(0.5) ? t : -t), 0});
            inserted = true;
        } else {
            // The eye at a vertex that far out of its neighbours' line.
            ex = g;
            ey = -t;
            vertexAtEye = true;
        }
        break;
    }
    case Rule::AcrossEyeHeight: {
        // By the joint, the neighbour's bottom or top at the eye's height.
        const double r = m.LogU(1e-5, 9e-4), a = m.U(200, 340) * kPi / 180;
        ex = r * std::cos(a);
        ey = r * std::sin(a);
        beside = m.Chance(0.5) ? Stand::Raised : Stand::Ground;
        break;
    }
    case Rule::ViewLine: {
        // A corner 0.05 to 1 m off, that far beside the view line.
        const double r = m.LogU(0.05, 1), u = m.U(20, 70) * kPi / 180;
        ex = -r * std::cos(u);
        ey = -r * std::sin(u);
        view = u + (m.Chance(0.5) ? 1 : -1) * std::asin(2.5e-5 * f / r) + (m.Chance(0.5) ? kPi : 0);
        break;
    }
    }
    if (vertexAtEye) feature.insert(feature.begin() + 1, {ex, ey});
    // A sloped top rises along the plan's first edge: not along the hair
    // between a vertex put on the front and the corner.
    if (vertexAtEye || inserted) std::rotate(feature.begin(), feature.begin() + 2, feature.end());
    Heights h = Of(m, stand);
    if (top) h.top = *top;
    if (bottom) {
        h.top += *bottom - h.bottom;
        h.bottom = *bottom;
    }
    std::vector<std::pair<Plan, Heights>> blocks{{feature, h}};
    if (beside != Stand::None && rule != Rule::WallBeside && rule != Rule::ThroughEye) {
        const double wl = m.U(2, 15), dl = m.Chance(0.5) ? d : m.U(3, 15);
        Heights hl = Of(m, beside);
        if (rule == Rule::AcrossEyeHeight) {
            const double level = 1.5 * factors[m.Pick(static_cast<int>(std::size(kFactors)))];
            if (beside == Stand::Raised) {
                hl.top += level - hl.bottom;
                hl.bottom = level;
            } else {
                hl.top = level;
            }
        }
        blocks.push_back({{{-wl, 0}, {0, 0}, {0, dl}, {-wl, dl}}, hl});
    }
    // Across the eye: facing the feature 5 cm to 3 m from the eye, or by a
    // raised T's line, on either side of it under the block.
    if (rule == Rule::WallBeside || rule == Rule::ThroughEye) {
        for (const auto& [s, side] : {std::pair{beside, 1.0}, std::pair{across, -1.0}}) {
            if (s == Stand::None) continue;
            const double gap = m.U(0.3, 2), bw = m.U(0.5, 2), bd = m.U(0.5, 2);
            const double y0 = side > 0 ? ey + gap : ey - gap - bd;
            blocks.push_back({{{ex - bw / 2, y0}, {ex + bw / 2, y0}, {ex + bw / 2, y0 + bd}, {ex - bw / 2, y0 + bd}},
                              Of(m, s)});
        }
    } else if (across != Stand::None) {
        const double gap = m.U(0.05, 3), bd = m.U(2, 10), l = m.U(1, 8), r = m.U(1, 8);
        const double y1 = std::min(ey, armEnd) - gap;
        blocks.push_back({{{ex - l, y1 - bd}, {ex + r, y1 - bd}, {ex + r, y1}, {ex - l, y1}}, Of(m, across)});
    }
    // Placed so that the eye stands where it is to; every block in the
    // footprint taken.
    double x0 = HUGE_VAL, x1 = -HUGE_VAL, y0 = HUGE_VAL, y1 = -HUGE_VAL;
    for (const auto& [plan, heights] : blocks)
        for (const auto& [x, y] : plan) {
            x0 = std::min(x0, x);
            x1 = std::max(x1, x);
            y0 = std::min(y0, y);
            y1 = std::max(y1, y);
        }
    const double c = std::cos(turn), sn = std::sin(turn);
    auto place = [&](double x, double y) {
        if (x == ex && y == ey) return std::pair{m.s.point.m_x, m.s.point.m_y};
        return std::pair{m.s.point.m_x + (x - ex) * c - (y - ey) * sn, m.s.point.m_y + (x - ex) * sn + (y - ey) * c};
    };
    const auto [fx, fy] = place((x0 + x1) / 2, (y0 + y1) / 2);
    m.Take({fx, fy, (x1 - x0) / 2, (y1 - y0) / 2, turn}, 0);
    m.KeepEyeClear();
    m.s.view = view + turn;
    for (const auto& [plan, heights] : blocks) {
        Plan placed;
        for (const auto& [x, y] : plan) placed.push_back(place(x, y));
        m.Add(placed, heights);
    }
    m.Others(3);
}

Scene KindScene(Kind kind, unsigned seed)
{
    SceneMaker m(kind, seed);
    switch (kind) {
    case Kind::Turned: {
        m.SetEye();
        m.Spread(
            1 + m.Pick(12), 0.5, 60,
            [&] {
                const double w = m.LogU(0.3, 30);
                return std::pair{w, m.LogU(0.3, 30)};
            },
            [&](const Footprint& f, double w, double d) {
                m.Add(SceneMaker::Placed(f, SceneMaker::Rect(w, d)), m.AnyHeights(40));
            });
        break;
    }
    case Kind::Concave: {
        m.SetEye();
        m.Spread(1 + m.Pick(6), 0.5, 50, [&] { return m.Sizes(3, 25); },
                 [&](const Footprint& f, double w, double d) {
                     m.Add(SceneMaker::Placed(f, m.AnyConcave(w, d)), m.AnyHeights());
                 });
        break;
    }
    case Kind::ThinWalls: {
        m.SetEye();
        m.Spread(
            1 + m.Pick(8), 0.3, 100,
            [&] {
                const double thick = m.LogU(0.005, 0.3);
                return std::pair{m.LogU(1, 150), thick};
            },
            [&](const Footprint& f, double length, double thick) {
                const double bottom = m.Chance(0.5) ? m.U(0.2, 8) : 0;
                m.Add(SceneMaker::Placed(f, SceneMaker::Rect(length, thick)), {bottom + m.U(1, 30), bottom});
            });
        break;
    }
    case Kind::ManySmall: {
        m.SetEye();
        m.Spread(50 + m.Pick(151), 0.3, 50, [&] { return m.Sizes(0.3, 3); },
                 [&](const Footprint& f, double w, double d) {
                     m.Add(SceneMaker::Placed(f, SceneMaker::Rect(w, d)), m.AnyHeights(20));
                 });
        break;
    }
    case Kind::AtEyeHeight: {
        // Tops and undersides within 1e-2 of the eye, some exactly at it, and
        // sloped tops that cross it.
        m.SetEye();
        const double near[] = {0, 1e-9, -1e-9, 1e-6, -1e-6};
        m.Spread(1 + m.Pick(8), 0.5, 40, [&] { return m.Sizes(1, 15); }, [&](const Footprint& f, double w, double d) {
            const Plan plan = SceneMaker::Placed(f, m.Chance(0.7) ? SceneMaker::Rect(w, d) : m.Ell(w, d));
            const double off = m.Chance(0.3) ? near[m.Pick(5)] : m.U(-1e-2, 1e-2);
            switch (m.Pick(3)) {
            case 0: m.Add(plan, {1.5 + off}); break;
            case 1: m.Add(plan, {1.5 + off + m.U(1, 20), 1.5 + off}); break;
            default: {
                const double low = m.U(0.01, 1.4);
                m.Add(plan, {1.5 - low, 0, low + m.U(0.01, 5)});
            }
            }
        });
        break;
    }
    case Kind::EyeOnFace:
    case Kind::EyeOnCorner: {
        // One block with the eye on (or a hair off) a wall, a corner, its top
        // or its underside; boxes around.
        m.SetEye(false);
        const double w = m.U(2, 20), d = m.U(2, 20), off = OffFace(m), turn = m.U(0, 2 * kPi);
        const bool ell = m.Chance(0.4);
        const Plan local = ell ? m.Ell(w, d) : SceneMaker::Rect(w, d);
        double ex = 0, ey = 0; // the eye in the block's frame
        std::size_t corner = 0;  // the plan vertex at the eye, or before it on a wall
        bool onWall = false;
        double bottom = m.Chance(0.3) ? m.U(0.2, 1.4) : 0, top = bottom + m.U(2, 30);
        if (kind == Kind::EyeOnCorner) {
            // An outer corner, or an L's inner one.
            const bool inner = ell && m.Chance(0.5);
            corner = inner ? 3 : 0;
            const auto [cx, cy] = local[corner];
            const double out = inner ? 1 : -1;
            ex = cx + out * off / std::sqrt(2.0);
            ey = cy + out * off / std::sqrt(2.0);
        } else {
            ex = m.U(-w / 2 + 0.1, w / 2 - 0.1);
            ey = -d / 2 - off;
            onWall = true;
            switch (m.Pick(4)) {
            case 0: // on the top, or under the underside
                ey = m.U(-d / 2 + 0.1, -d / 2 + 0.35);
                top = 1.5 - off;
                bottom = 0;
                onWall = false;
                break;
            case 1:
                ey = m.U(-d / 2 + 0.1, -d / 2 + 0.35);
                bottom = 1.5 + off;
                top = bottom + m.U(1, 20);
                onWall = false;
                break;
            default: break;
            }
        }
        const Footprint f{m.s.point.m_x - (ex * std::cos(turn) - ey * std::sin(turn)),
                          m.s.point.m_y - (ex * std::sin(turn) + ey * std::cos(turn)), w / 2, d / 2, turn};
        m.Take(f, 0);
        m.KeepEyeClear();
        Plan plan = SceneMaker::Placed(f, local);
        // Exactly on it: a vertex at the eye (turned plans put it a rounding
        // off the wall, maybe inside, where the references see it inside).
        const std::pair eye{m.s.point.m_x, m.s.point.m_y};
        if (off == 0 && onWall) plan.insert(plan.begin() + 1, eye);
        else if (off == 0 && kind == Kind::EyeOnCorner) plan[corner] = eye;
        m.Add(plan, {top, bottom});
        m.Others(5);
        break;
    }
    case Kind::EyeOnWallLine: {
        // Blocks with a wall whose line runs through the eye, some thin.
        m.SetEye();
        const int n = 1 + m.Pick(4);
        for (int i = 0; i < n; ++i) {
            const double a = m.U(0, 2 * kPi), r = m.U(0.5, 30), length = m.LogU(0.5, 40);
            const double w = m.Chance(0.4) ? m.LogU(0.005, 0.3) : m.U(0.5, 10);
            const double side = m.Chance(0.5) ? 1 : -1;
            // The wall along the ray from r to r + length, the block to one side.
            const Footprint f{m.s.point.m_x + (r + length / 2) * std::cos(a) - side * w / 2 * std::sin(a),
                              m.s.point.m_y + (r + length / 2) * std::sin(a) + side * w / 2 * std::cos(a), length / 2,
                              w / 2, a};
            if (!m.Take(f, 0.05)) continue;
            Plan plan = SceneMaker::Placed(f, SceneMaker::Rect(length, w));
            // The two corners on the ray exactly on it.
            const int first = side > 0 ? 0 : 3, second = side > 0 ? 1 : 2;
            plan[first] = {m.s.point.m_x + r * std::cos(a), m.s.point.m_y + r * std::sin(a)};
            plan[second] = {m.s.point.m_x + (r + length) * std::cos(a), m.s.point.m_y + (r + length) * std::sin(a)};
            m.Add(plan, m.AnyHeights());
        }
        m.Others(4);
        break;
    }
    case Kind::Touching: {
        // Pairs overlapping in plan, one inside the other, or sharing all or
        // part of a wall, at other heights.
        m.SetEye();
        const int n = 1 + m.Pick(4);
        for (int i = 0; i < n; ++i) {
            const double w = m.U(2, 15), d = m.U(2, 15);
            Footprint f;
            if (!m.Around(w, d, 1, 40, f)) continue;
            Footprint a = f, b = f;
            a.hw = w / 2;
            a.hd = d / 2;
            const double c = std::cos(f.turn), sn = std::sin(f.turn);
            auto shift = [&](Footprint& g, double along, double across) {
                g.x += along * c - across * sn;
                g.y += along * sn + across * c;
            };
            const int how = m.Pick(3);
            if (how == 0) { // overlapping
                b.hw = m.U(1, w) / 2;
                b.hd = m.U(1, d) / 2;
                shift(a, -w / 4, 0);
                shift(b, w / 4, m.U(-d / 4, d / 4));
            } else if (how == 1) { // nested
                b.hw = w * m.U(0.1, 0.45);
                b.hd = d * m.U(0.1, 0.45);
                shift(b, m.U(-0.5, 0.5) * (a.hw - b.hw), m.U(-0.5, 0.5) * (a.hd - b.hd));
            } else { // sharing a wall (all of it, or part)
                b.hw = m.Chance(0.5) ? a.hw : m.U(0.5, w) / 2;
                b.hd = m.U(1, d) / 2;
                shift(a, 0, -a.hd);
                shift(b, m.Chance(0.5) ? 0 : m.U(-0.5, 0.5) * w, b.hd);
            }
            m.Add(SceneMaker::Placed(a, SceneMaker::Rect(2 * a.hw, 2 * a.hd)), m.AnyHeights());
            m.Add(SceneMaker::Placed(b, SceneMaker::Rect(2 * b.hw, 2 * b.hd)), m.AnyHeights());
        }
        break;
    }
    case Kind::OddVertices: {
        // Corners on sector rays, collinear vertices, edges of 1e-9 m, tall,
        // far and near blocks.
        m.SetEye();
        const int n = 1 + m.Pick(8);
        for (int i = 0; i < n; ++i) {
            const int how = m.Pick(5);
            const double w = how == 3 ? m.U(10, 60) : m.U(1, 15), d = how == 3 ? m.U(10, 60) : m.U(1, 15);
            const double near = how == 4 ? 0.1 : 1, far = how == 3 ? 800 : how == 4 ? 1.5 : 40;
            Footprint f;
            Plan plan;
            if (how == 0) {
                // A corner on a ray a multiple of 5 degrees from the view.
                const double a = m.s.view + m.Pick(72) * 5 * kPi / 180, r = m.U(1, 40), turn = m.U(0, 2 * kPi);
                const double cx = m.s.point.m_x + r * std::cos(a), cy = m.s.point.m_y + r * std::sin(a);
                f = {cx + (w * std::cos(turn) - d * std::sin(turn)) / 2, cy + (w * std::sin(turn) + d * std::cos(turn)) / 2,
                     w / 2, d / 2, turn};
                if (!m.Take(f)) continue;
                plan = SceneMaker::Placed(f, SceneMaker::Rect(w, d));
                plan[0] = {cx, cy};
            } else {
                if (!m.Around(w / 2, d / 2, how == 3 ? 200 : near, far, f)) continue;
                plan = SceneMaker::Placed(f, SceneMaker::Rect(w, d));
            }
            const Heights h = how == 2 ? Heights{m.U(100, 300)} : m.AnyHeights();
            if (how == 1) {
                // A vertex in the middle of an edge, and one 1e-9 m from a corner.
                const auto [x0, y0] = plan[0];
                const auto [x1, y1] = plan[1];
                const auto [x2, y2] = plan[2];
                const double len = std::hypot(x2 - x1, y2 - y1);
                plan.insert(plan.begin() + 2, {x1 + (x2 - x1) * 1e-9 / len, y1 + (y2 - y1) * 1e-9 / len});
                plan.insert(plan.begin() + 1, {(x0 + x1) / 2, (y0 + y1) / 2});
            }
            m.Add(plan, h);
        }
        break;
    }
    case Kind::CornerNearRay: CornersNearRays(m); break;
    case Kind::TouchesItself: return TouchesItselfScene(seed, false);
    case Kind::NearWall: {
        // The eye a few centimetres from the wall of a low block, with a
        // taller one behind the wall: on the ground or standing on the low
        // block's top, reaching to its back or not.
        m.SetEye(false);
        const double w = m.U(6, 40), d = m.U(6, 40), off = m.LogU(0.05, 0.2), turn = m.U(0, 2 * kPi);
        const double ex = m.U(-w / 2 + 0.5, w / 2 - 0.5), ey = -d / 2 - off, low = m.U(2, 15);
        const Footprint f{m.s.point.m_x - (ex * std::cos(turn) - ey * std::sin(turn)),
                          m.s.point.m_y - (ex * std::sin(turn) + ey * std::cos(turn)), w / 2, d / 2, turn};
        m.Take(f, 0);
        m.KeepEyeClear();
        m.Add(SceneMaker::Placed(f, SceneMaker::Rect(w, d)), {low});
        const double tw = w * m.U(0.2, 0.8), front = m.U(0.3, d / 2), back = m.Chance(0.5) ? d : m.U(front + 2, d);
        const double left = m.U(-w / 2, w / 2 - tw);
        const Plan tower{{left, -d / 2 + front}, {left + tw, -d / 2 + front}, {left + tw, -d / 2 + back},
                         {left, -d / 2 + back}};
        const double tall = low + m.U(3, 80);
        m.Add(SceneMaker::Placed(f, tower), m.Chance(0.5) ? Heights{tall, low} : Heights{tall});
        m.Others(3);
        break;
    }
    case Kind::NearCorner: {
        // The eye on a wall of a turned box or L, or a hair off it (moved
        // onto it, or just past that band), 0.05 to 2 mm from an outer
        // corner or from the L's inner one; boxes around.
        m.SetEye(false);
        const double w = m.U(2, 20), d = m.U(2, 20), turn = m.U(0, 2 * kPi), along = m.LogU(5e-5, 2e-3);
        const double offs[] = {0, 0, 1e-9, 1e-7, 1e-6, 1e-5, 2e-5, 3e-5, 1e-4};
        const double off = offs[m.Pick(static_cast<int>(std::size(offs)))];
        const bool ell = m.Chance(0.5), inner = ell && m.Chance(0.6), other = m.Chance(0.5);
        const Plan local = ell ? m.Ell(w, d) : SceneMaker::Rect(w, d);
        // The corner, the wall the eye is on (toward the next or the
        // previous vertex) and that wall's outward normal; the plans run
        // counter-clockwise.
        const std::size_t corner = inner ? 3 : 0, n = local.size();
        const std::size_t to = other ? (corner + n - 1) % n : (corner + 1) % n;
        const auto [cx, cy] = local[corner];
        const double len = std::hypot(local[to].first - cx, local[to].second - cy);
        const double ux = (local[to].first - cx) / len, uy = (local[to].second - cy) / len;
        const double nx = other ? -uy : uy, ny = other ? ux : -ux;
        const double ex = cx + along * ux + off * nx, ey = cy + along * uy + off * ny;
        const Footprint f{m.s.point.m_x - (ex * std::cos(turn) - ey * std::sin(turn)),
                          m.s.point.m_y - (ex * std::sin(turn) + ey * std::cos(turn)), w / 2, d / 2, turn};
        m.Take(f, 0);
        m.KeepEyeClear();
        Plan plan = SceneMaker::Placed(f, local);
        // Exactly on the wall: a vertex at the eye, half the time.
        if (off == 0 && m.Chance(0.5)) {
            const std::pair eye{m.s.point.m_x, m.s.point.m_y};
            plan.insert(plan.begin() + static_cast<std::ptrdiff_t>(other ? corner : corner + 1), eye);
        }
        const double bottom = m.Chance(0.3) ? m.U(0.2, 1.4) : 0;
        m.Add(plan, {bottom + m.U(2, 30), bottom, m.Chance(0.3) ? m.U(1, 8) : 0.0});
        m.Others(5);
        break;
    }
    case Kind::NearRaised: {
        // A block on pilotis over the eye whose plan is an L, U or T, the
        // eye 0.05 mm to 3 cm from a corner of it: along a wall from the
        // corner or on that wall's line past it, on the line, outside the
        // plan or under the block; boxes around.
        m.SetEye(false);
        const double w = m.U(6, 25), d = m.U(6, 25), turn = m.U(0, 2 * kPi);
        const int shape = m.Pick(3);
        const Plan local = shape == 0 ? m.Ell(w, d) : shape == 1 ? m.You(w, d) : m.Tee(w, d);
        const std::size_t n = local.size(), corner = static_cast<std::size_t>(m.Pick(static_cast<int>(n)));
        const bool other = m.Chance(0.5);
        const std::size_t to = other ? (corner + n - 1) % n : (corner + 1) % n;
        const auto [cx, cy] = local[corner];
        const double len = std::hypot(local[to].first - cx, local[to].second - cy);
        const double ux = (local[to].first - cx) / len, uy = (local[to].second - cy) / len;
        // Outward: the plans run counter-clockwise.
        const double nx = other ? -uy : uy, ny = other ? ux : -ux;
        const double along = (m.Chance(0.75) ? 1 : -1) * m.LogU(5e-5, 3e-2);
        const int side = m.Pick(3); // on the line, outside, under
        const double off = side == 0 ? 0.0 : (side == 1 ? 1 : -1) * m.LogU(5e-5, 3e-2);
        const double ex = cx + along * ux + off * nx, ey = cy + along * uy + off * ny;
        const Footprint f{m.s.point.m_x - (ex * std::cos(turn) - ey * std::sin(turn)),
                          m.s.point.m_y - (ex * std::sin(turn) + ey * std::cos(turn)), w / 2, d / 2, turn};
        m.Take(f, 0);
        m.KeepEyeClear();
        const double bottom = m.U(1.7, 8);
        m.Add(SceneMaker::Placed(f, local), {bottom + m.U(3, 20), bottom});
        m.Others(3);
        break;
    }
    case Kind::NearSlope: {
        // The eye 0.01 to 0.2 m from the wall of a block with a single-slope
        // top, and a block raised over the eye behind it or beside it.
        m.SetEye(false);
        const double w = m.U(2, 15), d = m.U(4, 15), off = m.LogU(0.01, 0.2), turn = m.U(0, 2 * kPi);
        // 0.3 to 3 m from an end of the wall.
        const double ex = (m.Chance(0.5) ? 1 : -1) * (w / 2 - std::min(m.U(0.3, 3), w / 2 - 0.3)), ey = -d / 2 - off;
        const Footprint f{m.s.point.m_x - (ex * std::cos(turn) - ey * std::sin(turn)),
                          m.s.point.m_y - (ex * std::sin(turn) + ey * std::cos(turn)), w / 2, d / 2, turn};
        m.Take(f, 0);
        m.KeepEyeClear();
        Plan plan = SceneMaker::Placed(f, SceneMaker::Rect(w, d));
        const std::pair<double, double> ends[] = {plan[0], plan[1]}; // of the wall by the eye
        // The slope along the wall by the eye, or across it.
        if (m.Chance(0.5)) std::rotate(plan.begin(), plan.begin() + 1, plan.end());
        const double low = m.U(2, 10);
        m.Add(plan, {low, 0, m.U(-low / 2, 8)});
        // Raised blocks seen past an end of the wall by the eye, where the
        // wall's top chord meets theirs.
        const int raised = 1 + m.Pick(2);
        for (int i = 0, tries = 0; i < raised && tries < 200; ++tries) {
            const auto [cx, cy] = ends[m.Pick(2)];
            const double a = std::atan2(cy - m.s.point.m_y, cx - m.s.point.m_x) + m.U(-0.5, 0.5);
            const double bw = m.U(4, 30), bd = m.U(4, 30), r = m.U(3, 30) + std::max(bw, bd) / 2;
            const Footprint g{m.s.point.m_x + r * std::cos(a), m.s.point.m_y + r * std::sin(a), bw / 2, bd / 2,
                              m.U(0, 2 * kPi)};
            if (!m.Take(g)) continue;
            const double under = m.U(1.7, 6);
            m.Add(SceneMaker::Placed(g, SceneMaker::Rect(bw, bd)), {under + m.U(2, 20), under});
            ++i;
        }
        m.Others(2);
        break;
    }
    case Kind::NotchOrPlate: NotchOrPlate(m); break;
    case Kind::Joint: JointScene(m); break;
    case Kind::RaisedJoint: RaisedJointScene(m); break;
    case Kind::InnerLine: InnerLineScene(m); break;
    case Kind::Threshold: ThresholdScene(m); break;
    }
    return m.s;
}

// How far (ex, ey) lies from a prism's outline in plan.
double PlanDistance(const skyref::Prism& p, double ex, double ey)
{
    double plan = HUGE_VAL;
    for (std::size_t i = 0; i < p.plan.size(); ++i) {
        const auto [x0, y0] = p.plan[i];
        const auto [x1, y1] = p.plan[(i + 1) % p.plan.size()];
        const double dx = x1 - x0, dy = y1 - y0, len2 = dx * dx + dy * dy;
        const double t = len2 > 0 ? std::clamp(((ex - x0) * dx + (ey - y0) * dy) / len2, 0.0, 1.0) : 0;
        plan = std::min(plan, std::hypot(ex - x0 - t * dx, ey - y0 - t * dy));
    }
    return plan;
}

// How far the eye lies from the nearest face of a block: a wall, a top or
// an underside.
double FaceDistance(const Scene& s)
{
    const double ex = s.point.m_x, ey = s.point.m_y, ez = s.point.m_z;
    double nearest = HUGE_VAL;
    for (const CQelBlockCube& b : s.blocks) {
        const skyref::Prism p = skyref::FromBlock(b);
        const double plan = PlanDistance(p, ex, ey);
        const double top = p.top.At(ex, ey), bottom = p.bottom.At(ex, ey);
        const double inside = skyref::InPlan(p, ex, ey) ? 0 : plan;
        nearest = std::min({nearest, std::hypot(plan, std::max({0.0, bottom - ez, ez - top})),
                            std::hypot(inside, top - ez), std::hypot(inside, bottom - ez)});
    }
    return nearest;
}

bool NearAFace(const Scene& s, double tol) { return FaceDistance(s) <= tol; }

// Some block is thinner than `tol` somewhere: a corner lies that near a wall
// it does not end.
bool ThinSomewhere(const Scene& s, double tol)
{
    for (const CQelBlockCube& b : s.blocks) {
        const std::size_t n = b.m_Coord.size();
        for (std::size_t i = 0; i < n; ++i) {
            const CQelBlockCoord &p = b.m_Coord[i], &q = b.m_Coord[(i + 1) % n];
            const double dx = q.m_x - p.m_x, dy = q.m_y - p.m_y, len2 = dx * dx + dy * dy;
            for (std::size_t j = 0; j < n; ++j) {
                if (j == i || j == (i + 1) % n || !(len2 > 0)) continue;
                const CQelBlockCoord& v = b.m_Coord[j];
                const double t = std::clamp(((v.m_x - p.m_x) * dx + (v.m_y - p.m_y) * dy) / len2, 0.0, 1.0);
                if (std::hypot(v.m_x - p.m_x - t * dx, v.m_y - p.m_y - t * dy) <= tol) return true;
            }
        }
    }
    return false;
}

// Two blocks meet at a plan vertex within 2e-3 m of the eye.
bool ByAJoint(const Scene& s)
{
    for (std::size_t i = 0; i < s.blocks.size(); ++i)
        for (std::size_t j = i + 1; j < s.blocks.size(); ++j)
            for (const CQelBlockCoord& v : s.blocks[i].m_Coord)
                for (const CQelBlockCoord& w : s.blocks[j].m_Coord)
                    if (v.m_x == w.m_x && v.m_y == w.m_y
                        && std::hypot(v.m_x - s.point.m_x, v.m_y - s.point.m_y) <= 2e-3)
                        return true;
    return false;
}

// How far (x, y) lies from the nearest line between two inner corners of
// the block.
double InnerLineDistance(const CQelBlockCube& b, double x, double y)
{
    const std::size_t n = b.m_Coord.size();
    double area2 = 0;
    for (std::size_t i = 0; i < n; ++i)
        area2 += b.m_Coord[i].m_x * b.m_Coord[(i + 1) % n].m_y - b.m_Coord[(i + 1) % n].m_x * b.m_Coord[i].m_y;
    std::vector<std::pair<double, double>> inner;
    for (std::size_t i = 0; i < n; ++i) {
        const CQelBlockCoord &a = b.m_Coord[(i + n - 1) % n], &v = b.m_Coord[i], &c = b.m_Coord[(i + 1) % n];
        const double turn = (v.m_x - a.m_x) * (c.m_y - v.m_y) - (v.m_y - a.m_y) * (c.m_x - v.m_x);
        if (turn * area2 < 0) inner.emplace_back(v.m_x, v.m_y);
    }
    double nearest = HUGE_VAL;
    for (std::size_t i = 0; i < inner.size(); ++i)
        for (std::size_t j = i + 1; j < inner.size(); ++j) {
            const auto [x0, y0] = inner[i];
            const auto [x1, y1] = inner[j];
            const double dx = x1 - x0, dy = y1 - y0, len2 = dx * dx + dy * dy;
            const double t = std::clamp(((x - x0) * dx + (y - y0) * dy) / len2, 0.0, 1.0);
            nearest = std::min(nearest, std::hypot(x - x0 - t * dx, y - y0 - t * dy));
        }
    return nearest;
}

// Some plan corner 0.05 to 1 m from the eye lies within 1e-3 m of a ray of
// the 1-degree sectors.
bool CornerNearARay(const Scene& s)
{
    for (const CQelBlockCube& b : s.blocks)
        for (const CQelBlockCoord& v : b.m_Coord) {
            const double dx = v.m_x - s.point.m_x, dy = v.m_y - s.point.m_y, d = std::hypot(dx, dy);
            const double degrees = (std::atan2(dy, dx) - s.view) * 180 / kPi;
            const double beside = d * std::fabs(std::sin((degrees - std::round(degrees)) * kPi / 180));
            if (d >= 0.05 && d <= 1 && beside <= 1e-3) return true;
        }
    return false;
}

// The integrations at each plan vertex within 2.5e-5 m of the eye (but one
// at it), a hair outside every plan: the eye moved onto a wall goes on to a
// tall corner that near, and a vertex that near the eye may be dropped (an
// eye on a wall 1.5e-5 m from an L's inner corner sees the arm's low wall
// from the corner).
std::vector<double> IntegratedAtVertices(const Scene& s)
{
    const double ex = s.point.m_x, ey = s.point.m_y;
    const std::vector<skyref::Prism> prisms = Prisms(s);
    std::vector<std::pair<double, double>> done;
    std::vector<double> out;
    for (const CQelBlockCube& b : s.blocks)
        for (const CQelBlockCoord& v : b.m_Coord) {
            const double d = std::hypot(v.m_x - ex, v.m_y - ey);
            if (d == 0 || d > 2.5e-5 || std::find(done.begin(), done.end(), std::pair{v.m_x, v.m_y}) != done.end())
                continue;
            done.emplace_back(v.m_x, v.m_y);
            for (int k = 0; k < 16; ++k) {
                const double a = (k + 0.5) * kPi / 8, x = v.m_x + 1e-9 * std::cos(a), y = v.m_y + 1e-9 * std::sin(a);
                if (std::any_of(prisms.begin(), prisms.end(), [&](const skyref::Prism& p) { return skyref::InPlan(p, x, y); }))
                    continue;
                Scene moved = s;
                moved.point = CQelCoord3D(x, y, s.point.m_z);
                out.push_back(Integrated(moved));
                break;
            }
        }
    return out;
}

const Walls kWalls[] = {{-1, false}, {0, false}, {1, false}, {0, true}, {1, true}, {2, false}};
const int kSteps[] = {1, 5, 10};

std::string Figure(double v)
{
    std::ostringstream out;
    out.precision(7);
    out << v;
    return out.str();
}

// Every figure of a scene, by form, wall mode and step.
struct Figures {
    Computed at[std::size(kForms)][std::size(kWalls)][std::size(kSteps)];
};

Figures AllFigures(const Scene& s)
{
    Figures all;
    for (std::size_t f = 0; f < std::size(kForms); ++f)
        for (std::size_t w = 0; w < std::size(kWalls); ++w)
            for (std::size_t k = 0; k < std::size(kSteps); ++k)
                all.at[f][w][k] = Compute(s, kForms[f], kSteps[k], kWalls[w]);
    return all;
}

std::string Said(const Computed& c) { return c.code != 0 ? "code " + std::to_string(c.code) : Figure(c.ratio); }

std::string Where(std::size_t f, std::size_t w, std::size_t k)
{
    return Name(kForms[f]) + ", " + Name(kWalls[w]) + ", step " + std::to_string(kSteps[k]);
}

// How far a per-sector form may pass a figure of the one pass that it is held
// to the side of: its sectors cut the outlines at their own azimuths.
double SideSlack(std::size_t f) { return f == 0 ? 1e-6 : 2e-4; }

// A block added can only add cover: no figure of the scene stands above the
// same figure with one block left out.
std::vector<std::string> BrokenByABlockAdded(const Scene& s, const Figures& got, unsigned seed)
{
    Scene fewer = s;
    const std::size_t out = seed % s.blocks.size();
    fewer.blocks.erase(fewer.blocks.begin() + static_cast<std::ptrdiff_t>(out));
    const Figures before = AllFigures(fewer);
    std::vector<std::string> broken;
    for (std::size_t f = 0; f < std::size(kForms); ++f)
        for (std::size_t w = 0; w < std::size(kWalls); ++w)
            for (std::size_t k = 0; k < std::size(kSteps); ++k) {
                const Computed& c = got.at[f][w][k];
                const Computed& b = before.at[f][w][k];
                if (c.code == 0 && b.code == 0 && c.ratio > b.ratio + SideSlack(f)) {
                    broken.push_back(Where(f, w, k) + ": " + Said(c) + " above " + Figure(b.ratio) + " without block "
                                     + std::to_string(out));
                    LogBroken(s, kForms[f], kSteps[k], kWalls[w], broken.back());
                }
            }
    return broken;
}

// Every form, wall mode and step of the scene; a line for each figure that
// breaks a promise. The figures go to `figures` when given.
std::vector<std::string> Broken(const Scene& s, Figures* figures = nullptr)
{
    const double reference = Integrated(s);
    // The figure at the eye moved onto a wall may stand off the one at the
    // eye by the sky seen past a corner beside it (3.2e-3 at 1e-5 m off a
    // wall 0.5 mm from its end).
    const std::optional<double> onWall = IntegratedOnTheWall(s);
    const std::vector<double> atVertices = IntegratedAtVertices(s);
    auto offBoth = [&](double v) {
        return std::fabs(v - reference) > 2e-4 && (!onWall || std::fabs(v - *onWall) > 2e-4)
            && std::none_of(atVertices.begin(), atVertices.end(), [&](double a) { return std::fabs(v - a) <= 2e-4; });
    };
    const bool nearFace = NearAFace(s, 1e-4);
    const Figures all = AllFigures(s);
    const auto& got = all.at;
    std::vector<std::string> broken;
    LogJudged(s);
    auto say = [&](std::size_t f, std::size_t w, std::size_t k, const std::string& what) {
        broken.push_back(Where(f, w, k) + ": " + Said(got[f][w][k]) + " " + what);
        LogBroken(s, kForms[f], kSteps[k], kWalls[w], broken.back());
    };
    for (std::size_t f = 0; f < std::size(kForms); ++f)
        for (std::size_t w = 0; w < std::size(kWalls); ++w)
            for (std::size_t k = 0; k < std::size(kSteps); ++k) {
                const Computed& c = got[f][w][k];
                if (c.code != 0) {
                    if (!nearFace) say(f, w, k, "refused, against " + Figure(reference));
                } else if (c.ratio < 0 || c.ratio > 1) {
                    say(f, w, k, "outside [0, 1]");
                } else if (kWalls[w].mode == 2 && kSteps[k] == 1 && offBoth(c.ratio)) {
                    say(f, w, k, "against " + Figure(reference) + " integrated"
                                     + (onWall ? " (" + Figure(*onWall) + " on the wall)" : std::string())
                                     + (atVertices.empty() ? std::string()
                                                           : " (" + Figure(atVertices.front()) + " at a vertex by the eye)"));
                }
            }
    // Expanding afterwards (walls 1 and 2) every form expands the plain
    // projection at 1 degree: mode 0 only takes cover away, mode 1 only adds
    // it (exactly in one pass; the sectors cut the outline at their own
    // azimuths and an eye on a face is moved onto it).
    const Computed& plain = got[0][0][0];
    for (std::size_t f = 0; f < std::size(kForms); ++f)
        for (std::size_t w : {1, 2})
            for (std::size_t k = 0; k < std::size(kSteps); ++k) {
                const Computed& c = got[f][w][k];
                const Computed& once = got[0][w][k];
                if (c.code != 0) continue;
                if (once.code == 0 && std::fabs(c.ratio - once.ratio) > 2e-4)
                    say(f, w, k, "against " + Figure(once.ratio) + " in one pass");
                const double gain = kWalls[w].mode == 0 ? c.ratio - plain.ratio : plain.ratio - c.ratio;
                if (plain.code == 0 && gain < (f == 0 ? -1e-6 : -2e-4))
                    say(f, w, k, "past " + Figure(plain.ratio) + " plainly at 1 degree");
            }
    // Plainly at 5 and 10 degrees (walls 0 and 5) the per-sector forms
    // measure the outlines the one pass measures at the step: by a raised
    // corner a sector's piece split as an outline meeting itself put them
    // 1.4e-2 above it.
    for (std::size_t f = 1; f < std::size(kForms); ++f)
        for (std::size_t w : {0, 5})
            for (std::size_t k = 1; k < std::size(kSteps); ++k) {
                const Computed& c = got[f][w][k];
                const Computed& once = got[0][w][k];
                if (c.code == 0 && once.code == 0 && std::fabs(c.ratio - once.ratio) > 2e-4)
                    say(f, w, k, "against " + Figure(once.ratio) + " in one pass");
            }
    // Expanding while projecting widens the chords of the step outward: in
    // wall mode 0 the tops, which only takes cover away, in mode 1 the
    // undersides, which only adds it. Held to the plain figure of the same
    // form at the same step (walls 5). With no bottom above the eye, mode 1
    // has no underside to widen (they lie on the horizon) and adds nothing:
    // a wall seen end-on by a joint, sampled off its ends, left 0.0072 of
    // sky where half is open.
    const bool noUnderside = std::all_of(s.blocks.begin(), s.blocks.end(), [&s](const CQelBlockCube& b) {
        return std::all_of(b.m_Coord.begin(), b.m_Coord.end(),
                           [&s](const CQelBlockCoord& v) { return v.m_zL <= s.point.m_z; });
    });
    for (std::size_t f = 0; f < std::size(kForms); ++f)
        for (std::size_t w : {3, 4})
            for (std::size_t k = 1; k < std::size(kSteps); ++k) {
                const Computed& c = got[f][w][k];
                const Computed& plainly = got[f][5][k];
                if (c.code != 0 || plainly.code != 0) continue;
                const double gain = kWalls[w].mode == 0 ? c.ratio - plainly.ratio : plainly.ratio - c.ratio;
                if (gain < -SideSlack(f))
                    say(f, w, k, "past " + Figure(plainly.ratio) + " plainly at the same step");
                else if (kWalls[w].mode == 1 && noUnderside && gain > SideSlack(f))
                    say(f, w, k, "under " + Figure(plainly.ratio) + " plainly at the same step, with no underside");
            }
    // Both per-sector forms measure the same outlines: expanding while
    // projecting (walls 3 and 4) the widened ones, plainly (walls 0 and 5,
    // at 5 and 10 degrees) those the one pass measures at the step.
    for (std::size_t w : {3, 4, 0, 5})
        for (std::size_t k = kWalls[w].expand ? 0 : 1; k < std::size(kSteps); ++k) {
            const Computed& triangles = got[1][w][k];
            const Computed& lines = got[2][w][k];
            if (triangles.code != 0 || lines.code != 0) continue;
            if (std::fabs(triangles.ratio - lines.ratio) > 1e-4)
                say(2, w, k, "against " + Figure(triangles.ratio) + " by triangles");
        }
    if (figures != nullptr) *figures = all;
    return broken;
}

// Outlines that touch themselves give the figures of the same regions
// drawn as simple outlines at 1 degree, in every form and wall mode: the
// same code and within 2e-4. At 5 and 10 degrees the chords of a wall run
// between its vertices, which the two drawings place differently (a slit
// leaves one on the wall it starts from): 3.4e-3 apart with the eye 3 m off.
std::vector<std::string> BrokenAgainstDrawnSimply(const Scene& s, const Figures& got, unsigned seed)
{
    const Scene simple = TouchesItselfScene(seed, true);
    const std::size_t k = 0; // 1 degree
    std::vector<std::string> broken;
    for (std::size_t f = 0; f < std::size(kForms); ++f)
        for (std::size_t w = 0; w < std::size(kWalls); ++w) {
            const Computed& c = got.at[f][w][k];
            const Computed want = Compute(simple, kForms[f], kSteps[k], kWalls[w]);
            if (c.code != want.code || (c.code == 0 && std::fabs(c.ratio - want.ratio) > 2e-4)) {
                broken.push_back(Where(f, w, k) + ": " + Said(c) + " against " + Said(want) + " drawn simply");
                LogBroken(s, kForms[f], kSteps[k], kWalls[w], broken.back());
            }
        }
    return broken;
}

// ---- The scene moved far away in plan.
// Survey coordinates put a site metres to hundreds of kilometres from the
// origin: moved as a whole by up to 3e5 m in any direction (the seed picks
// how far, from 3 m, and which way), a scene gives the same code and,
// within 1e-7, the same figure in every form, wall mode and step. The moved
// coordinates round the scene by up to 3e-11 m, and a scene built on one of
// the figure's steps (the eye exactly 1e-3 m off a corner) may change with
// that: where a figure differs, it is held to the scene as the moved
// coordinates hold it, moved back.
std::pair<double, double> FarOffset(Kind kind, unsigned seed)
{
    std::mt19937 rng(seed * 7919u + static_cast<unsigned>(kind));
    std::uniform_real_distribution<double> unit(0, 1);
    const double far = 3 * std::pow(1e5, unit(rng)), way = 2 * kPi * unit(rng);
    return {far * std::cos(way), far * std::sin(way)};
}

std::vector<std::string> BrokenWhenMoved(const Scene& s, const Figures& here, std::pair<double, double> offset)
{
    const auto [dx, dy] = offset;
    const Scene moved = Moved(s, dx, dy), rounded = Moved(moved, -dx, -dy);
    const std::string by = " moved by (" + Figure(dx) + ", " + Figure(dy) + ")";
    auto said = [](const Computed& c) { return c.code != 0 ? "code " + std::to_string(c.code) : Figure(c.ratio); };
    std::vector<std::string> broken;
    LogJudged(moved);
    for (std::size_t f = 0; f < std::size(kForms); ++f)
        for (std::size_t w = 0; w < std::size(kWalls); ++w)
            for (std::size_t k = 0; k < std::size(kSteps); ++k) {
                const Computed c = Compute(moved, kForms[f], kSteps[k], kWalls[w]);
                auto same = [&c](const Computed& at) {
                    return c.code == at.code && (c.code != 0 || std::fabs(c.ratio - at.ratio) <= 1e-7);
                };
                const Computed& at = here.at[f][w][k];
                if (same(at) || same(Compute(rounded, kForms[f], kSteps[k], kWalls[w]))) continue;
                broken.push_back(Name(kForms[f]) + ", " + Name(kWalls[w]) + ", step " + std::to_string(kSteps[k])
                                 + ": " + said(c) + by + ", " + said(at) + " where it was");
                LogBroken(moved, kForms[f], kSteps[k], kWalls[w], broken.back());
            }
    return broken;
}

// A scene drawn as drawings give it: plan points and the eye on a
// centimetre grid, so that blocks share vertices and run on along each
// other's edges. Tops and bottoms stay the planes they were: heights kept
// at the moved points left a sloped top out of its plane, which the forms
// read apart.
Scene OnCentimetres(Scene s)
{
    auto cm = [](double v) { return std::round(v * 100) / 100; };
    auto at = [](const double* plane, double x, double y, double kept) {
        return plane[2] != 0 ? -(plane[0] * x + plane[1] * y + plane[3]) / plane[2] : kept;
    };
    CQelBlockCubeArray blocks;
    for (const CQelBlockCube& b : s.blocks) {
        std::vector<blockfix::P> points;
        for (const CQelBlockCoord& v : b.m_Coord) {
            const double x = cm(v.m_x), y = cm(v.m_y);
            points.push_back({x, y, at(b.m_TopPlane, x, y, v.m_z), at(b.m_BotPlane, x, y, v.m_zL)});
        }
        blocks.push_back(blockfix::BlockOf(points));
    }
    s.blocks = blocks;
    s.point = CQelCoord3D(cm(s.point.m_x), cm(s.point.m_y), s.point.m_z);
    return s;
}

// The scenes are what their kinds say: blocks to see, a crowd of them for
// ManySmall, a corner a hair beside a ray near the eye for CornerNearRay,
// an outline that touches itself for TouchesItself, the eye on or a hair (at most 1e-3) off a face where it is to be, and
// well clear of every face elsewhere (5e-3 with corners near rays).
TEST(SkyBatteryKinds, ScenesAreOfTheirKinds)
{
    for (Kind kind : kKinds)
        for (unsigned seed = 1; seed <= 25; ++seed) {
            const Scene s = KindScene(kind, seed);
            const std::string what = Name(kind) + " seed " + std::to_string(seed);
            EXPECT_GE(s.blocks.size(), kind == Kind::ManySmall ? 50u : 1u) << what;
            if (kind == Kind::EyeOnFace || kind == Kind::EyeOnCorner) {
                EXPECT_TRUE(NearAFace(s, 1.001e-3)) << what;
            } else if (kind == Kind::CornerNearRay) {
                EXPECT_TRUE(CornerNearARay(s)) << what;
                EXPECT_FALSE(NearAFace(s, 5e-3)) << what;
            } else if (kind == Kind::NearWall) {
                EXPECT_TRUE(NearAFace(s, 0.2) && !NearAFace(s, 0.049)) << what;
            } else if (kind == Kind::NearCorner) {
                EXPECT_TRUE(NearAFace(s, 1.001e-4)) << what;
            } else if (kind == Kind::NotchOrPlate) {
                EXPECT_TRUE(NearAFace(s, 1.001e-5)) << what;
                EXPECT_TRUE(ThinSomewhere(s, 0.1)) << what;
            } else if (kind == Kind::NearSlope) {
                EXPECT_TRUE(NearAFace(s, 0.2) && !NearAFace(s, 0.0099)) << what;
            } else if (kind == Kind::Joint) {
                EXPECT_TRUE(NearAFace(s, 1.001e-3) && ByAJoint(s)) << what;
            } else if (kind == Kind::NearRaised) {
                // The first block raised over the eye, its outline within
                // 3 cm of the eye in plan.
                const skyref::Prism p = skyref::FromBlock(s.blocks.front());
                EXPECT_LE(PlanDistance(p, s.point.m_x, s.point.m_y), 3.01e-2) << what;
                EXPECT_GT(p.bottom.At(s.point.m_x, s.point.m_y), s.point.m_z + 0.1) << what;
                EXPECT_GE(p.plan.size(), 6u) << what;
            } else if (kind == Kind::RaisedJoint) {
                // By the joint, one of the pair raised over the eye.
                EXPECT_TRUE(ByAJoint(s)) << what;
                EXPECT_TRUE(skyref::FromBlock(s.blocks[0]).bottom.At(s.point.m_x, s.point.m_y) > 1.6
                            || skyref::FromBlock(s.blocks[1]).bottom.At(s.point.m_x, s.point.m_y) > 1.6)
                    << what;
            } else if (kind == Kind::InnerLine) {
                // Under the raised block, within 1e-5 m of the line between
                // two of its inner corners.
                const skyref::Prism p = skyref::FromBlock(s.blocks.front());
                EXPECT_TRUE(skyref::InPlan(p, s.point.m_x, s.point.m_y)) << what;
                EXPECT_GT(p.bottom.At(s.point.m_x, s.point.m_y), s.point.m_z + 0.1) << what;
                EXPECT_LE(InnerLineDistance(s.blocks.front(), s.point.m_x, s.point.m_y), 1.001e-5) << what;
            } else if (kind == Kind::Threshold) {
                // A feature of the first block within 1.2 m of the eye.
                EXPECT_LE(PlanDistance(skyref::FromBlock(s.blocks.front()), s.point.m_x, s.point.m_y), 1.2) << what;
            } else if (kind == Kind::TouchesItself) {
                EXPECT_TRUE(std::any_of(s.blocks.begin(), s.blocks.end(),
                                        [](const CQelBlockCube& b) { return b.MeetsItself(); }))
                    << what;
                EXPECT_FALSE(NearAFace(s, 0.05)) << what;
            } else {
                EXPECT_FALSE(NearAFace(s, 0.05)) << what;
            }
        }
}

// Each kind in batches of seeds; SKY_BATTERY_FULL=1 runs every seed of a
// batch and moves each scene far away too, the default run about half
// (ManySmall, the slowest, a sixth; CornerNearRay one; NearWall one in three
// batches; TouchesItself, computed twice, NotchOrPlate, Joint and NearRaised
// two in the first batch) and moves only the first scene of each batch, for
// which it runs one scene fewer, so that with the other battery's half the
// two cost less than that one did whole.
// Under the sanitizers, at -O0, a scene takes 10 to 25 s: none.
constexpr int kBatches = 4;
constexpr int kScenesPerBatch = 25;

// By default NearWall runs the seeds on which the plain figure at 1 degree,
// the eye a few centimetres from a wall, stood off the integration: one in
// each of the first three batches.
constexpr unsigned kNearWallFound[] = {3, 45, 52};

// By default NearCorner runs two seeds of each batch on which the eye on a
// wall by an outer corner was taken onto the corner (11, 43, 60, 88), the
// per-sector forms stopped on a piece lying on a cut (16, 44, 86) or, with
// the plan magnified by 1e-2 only, took a sliver to the wrong sector or
// counted it twice (43, 56); NearSlope one, the first seed of each batch
// but in the first the seed on which wall mode 0, widened while projecting,
// fell 2.1e-3 below the plain figure at 10 degrees (21).
constexpr unsigned kNearCornerFound[kBatches][2] = {{11, 16}, {43, 44}, {56, 60}, {86, 88}};
constexpr unsigned kNearSlopeFound[kBatches] = {21, 26, 51, 76};

// By default NotchOrPlate runs, in its first batch, a notch on which the
// per-sector forms gave 0.7306 at 1 degree where the wall hides half the sky
// (5), and a plate with a vertex at the eye, whose outline was taken apart
// there, 0.9996 in every form (20).
constexpr unsigned kNotchOrPlateFound[] = {5, 20};
// By default Joint runs, in its first batch, a seed of each make on which
// the eye by the joint was taken onto a corner and the block beside it left
// as it stood: two blocks sharing a wall (11: 0.50125 against 0.486201)
// and a gable of two halves (12: 0.6427297 against 0.4554444); and the eye
// in front of the joint on the shared wall's line, which widening while
// projecting sampled off its ends (45: wall mode 1 0.007251 at 5 degrees
// against 0.500010 plainly).
constexpr unsigned kJointFound[] = {11, 12, 45};
// By default NearRaised runs, in its first batch, the seeds on which a
// sector's piece of the raised block, its cut points on a wall by the eye
// taken for one point, put the per-sector forms widened while projecting
// in wall mode 0 4.6e-3 below the plain figure at 5 degrees (9), and on
// which the eye left on a raised wall beside its outer corner stood 4.1e-4
// under the integration at 1 degree (83).
constexpr unsigned kNearRaisedFound[] = {9, 83};

// By default RaisedJoint runs, in its first batch, seeds on which the eye
// by the joint was taken onto the corner of the block on the ground (or
// of one raised block) as if the raised block beside it were none: the eye
// 3e-4 m in front of the joint (1: 0.4504 against 0.3971) and two raised
// blocks (22: 0.6068 against 0.5377); InnerLine seeds on which the one
// pass refused (code 4) under a raised H or cross (3) and T (17); and
// Threshold the joint of a raised block and one whose bottom stands 0.75 m
// under the eye, the eye 2.9e-5 m in front (42: 0.3111 against 0.2846),
// and an eye 1.001e-9 m off a raised T's inner line (46: code 4).
constexpr unsigned kRaisedJointFound[] = {1, 22};
constexpr unsigned kInnerLineFound[] = {3, 17};
constexpr unsigned kThresholdFound[] = {42, 46};

int ScenesPerBatch(Kind kind, int batch)
{
    if (kSanitized) return 0;
    if (BatteryFull()) return kScenesPerBatch;
    if (kind == Kind::CornerNearRay) return 1;
    if (kind == Kind::NearWall) return batch < static_cast<int>(std::size(kNearWallFound)) ? 1 : 0;
    if (kind == Kind::NearCorner) return 2;
    if (kind == Kind::NearSlope) return 1;
    if (kind == Kind::NearRaised) return batch == 0 ? static_cast<int>(std::size(kNearRaisedFound)) : 0;
    // Each scene is computed twice, drawn simply too.
    if (kind == Kind::TouchesItself) return batch == 0 ? 2 : 0;
    if (kind == Kind::NotchOrPlate) return batch == 0 ? static_cast<int>(std::size(kNotchOrPlateFound)) : 0;
    if (kind == Kind::Joint) return batch == 0 ? static_cast<int>(std::size(kJointFound)) : 0;
    if (kind == Kind::RaisedJoint) return batch == 0 ? static_cast<int>(std::size(kRaisedJointFound)) : 0;
    if (kind == Kind::InnerLine) return batch == 0 ? static_cast<int>(std::size(kInnerLineFound)) : 0;
    if (kind == Kind::Threshold) return batch == 0 ? static_cast<int>(std::size(kThresholdFound)) : 0;
    return kind == Kind::ManySmall ? 3 : 11;
}

// By default the first scene of each batch is moved far away too, and every
// Joint and RaisedJoint scene, whose figures hung on rounding at survey
// coordinates.
bool MovedToo(Kind kind, int i) { return BatteryFull() || i == 0 || kind == Kind::Joint || kind == Kind::RaisedJoint; }

// Kinds whose scenes stay of their kind on a centimetre grid (no hair's
// offsets, no walls thinner than a centimetre) are drawn so now and then:
// with SKY_BATTERY_FULL=1 every third scene, by default the moved scene of
// the second and fourth batches.
bool OnCentimetresToo(Kind kind, int batch, int i)
{
    const bool drawable = kind == Kind::Turned || kind == Kind::Concave || kind == Kind::ManySmall
        || kind == Kind::Touching || kind == Kind::OddVertices;
    if (!drawable) return false;
    if (BatteryFull()) return i % 3 == 1;
    return i == 0 && batch % 2 == 1;
}

// The i-th seed a batch runs: its first ones, but by default for
// CornerNearRay the one of each batch that found a sliver's cover lost
// near the eye.
unsigned Seed(Kind kind, int batch, int i)
{
    const unsigned found[kBatches] = {25, 31, 70, 83};
    if (kind == Kind::CornerNearRay && !BatteryFull()) return found[batch];
    if (kind == Kind::NearWall && !BatteryFull()) return kNearWallFound[batch];
    if (kind == Kind::NearCorner && !BatteryFull()) return kNearCornerFound[batch][i];
    if (kind == Kind::NearSlope && !BatteryFull()) return kNearSlopeFound[batch];
    if (kind == Kind::NotchOrPlate && !BatteryFull()) return kNotchOrPlateFound[i];
    if (kind == Kind::Joint && !BatteryFull()) return kJointFound[i];
    if (kind == Kind::NearRaised && !BatteryFull()) return kNearRaisedFound[i];
    if (kind == Kind::RaisedJoint && !BatteryFull()) return kRaisedJointFound[i];
    if (kind == Kind::InnerLine && !BatteryFull()) return kInnerLineFound[i];
    if (kind == Kind::Threshold && !BatteryFull()) return kThresholdFound[i];
    return static_cast<unsigned>(batch * kScenesPerBatch + i + 1);
}

// The check of a block added computes the scene once more: by default it
// runs on the first scene of each kind's first batch (not the crowds of
// ManySmall), with SKY_BATTERY_FULL=1 on every fourth scene.
bool ChecksABlockAdded(Kind kind, int batch, int i)
{
    if (BatteryFull()) return i % 4 == 0;
    return kind != Kind::ManySmall && batch == 0 && i == 0;
}

// How many checks of the running test have failed so far.
int FailedParts()
{
    const testing::TestResult* result = testing::UnitTest::GetInstance()->current_test_info()->result();
    int failed = 0;
    for (int k = 0; k < result->total_part_count(); ++k) failed += result->GetTestPartResult(k).failed() ? 1 : 0;
    return failed;
}

// A scene's checks run in a child process held to `cpuSeconds` of CPU and
// 2 GB of memory, which sends back the lines of what broke: a call that
// never returns, or takes memory without end (an eye 1e-6 m off the line
// between a raised cross's inner corners), fails its scene instead of
// stopping the run. Without a child to be had, they run here.
std::vector<std::string> Guarded(const Scene& scene, const std::function<std::vector<std::string>()>& check,
                                 int cpuSeconds)
{
    int fds[2];
    if (pipe(fds) != 0) return check();
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0) {
        close(fds[0]);
        close(fds[1]);
        return check();
    }
    if (child == 0) {
        close(fds[0]);
        const rlimit cpu{static_cast<rlim_t>(cpuSeconds), static_cast<rlim_t>(cpuSeconds + 5)};
        const rlimit memory{rlim_t{2} << 30, rlim_t{2} << 30};
        const rlimit core{0, 0};
        setrlimit(RLIMIT_CPU, &cpu);
        setrlimit(RLIMIT_AS, &memory);
        setrlimit(RLIMIT_CORE, &core);
        const int before = FailedParts();
        std::vector<std::string> lines = check();
        if (FailedParts() > before) lines.push_back("a check within the computation failed (above)");
        std::string out;
        for (const std::string& line : lines) {
            std::string one = line;
            std::replace(one.begin(), one.end(), '\n', ' ');
            out += one + "\n";
        }
        for (std::size_t sent = 0; sent < out.size();) {
            const ssize_t n = write(fds[1], out.data() + sent, out.size() - sent);
            if (n <= 0 && errno != EINTR) break;
            if (n > 0) sent += static_cast<std::size_t>(n);
        }
        std::fflush(nullptr);
        _exit(0);
    }
    close(fds[1]);
    std::string in;
    char buf[4096];
    for (;;) {
        const ssize_t n = read(fds[0], buf, sizeof buf);
        if (n > 0) in.append(buf, static_cast<std::size_t>(n));
        else if (n == 0 || errno != EINTR) break;
    }
    close(fds[0]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    std::vector<std::string> lines;
    std::istringstream text(in);
    for (std::string line; std::getline(text, line);) lines.push_back(line);
    if (WIFSIGNALED(status)) {
        const int sig = WTERMSIG(status);
        lines.push_back(sig == SIGXCPU || sig == SIGKILL
                            ? "no answer within " + std::to_string(cpuSeconds) + " s of CPU: stopped"
                            : "stopped by signal " + std::to_string(sig) + " (memory past 2 GB, or a crash)");
        LogStopped(scene, lines.back());
    } else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        lines.push_back("ended with status " + std::to_string(WEXITSTATUS(status)));
        LogStopped(scene, lines.back());
    }
    return lines;
}

// A scene's checks take a few seconds of CPU (ManySmall's crowds up to a
// minute): far past that, the computation runs on without end.
int CpuBudget(Kind kind) { return kind == Kind::ManySmall ? 600 : 60; }

// A child per scene costs its pages copied (by default some 20 s of system
// time over the battery): by default only the kinds that found calls that
// never return run guarded, with SKY_BATTERY_FULL=1 every kind.
bool RunsGuarded(Kind kind)
{
    return BatteryFull() || kind == Kind::RaisedJoint || kind == Kind::InnerLine || kind == Kind::Threshold;
}

class SkyBatteryKinds : public testing::TestWithParam<std::tuple<Kind, int>> {};

TEST_P(SkyBatteryKinds, RightRefusedNearAFaceOrOnItsSide)
{
    const Kind kind = std::get<0>(GetParam());
    const int batch = std::get<1>(GetParam());
    std::vector<unsigned> failed;
    for (int i = 0; i < ScenesPerBatch(kind, batch); ++i) {
        const unsigned seed = Seed(kind, batch, i);
        const Scene scene = OnCentimetresToo(kind, batch, i) ? OnCentimetres(KindScene(kind, seed)) : KindScene(kind, seed);
        const auto check = [&] {
            Figures figures;
            std::vector<std::string> lines = Broken(scene, &figures);
            if (ChecksABlockAdded(kind, batch, i)) {
                const std::vector<std::string> added = BrokenByABlockAdded(scene, figures, seed);
                lines.insert(lines.end(), added.begin(), added.end());
            }
            if (kind == Kind::TouchesItself) {
                const std::vector<std::string> simply = BrokenAgainstDrawnSimply(scene, figures, seed);
                lines.insert(lines.end(), simply.begin(), simply.end());
            }
            if (MovedToo(kind, i)) {
                const std::vector<std::string> moved = BrokenWhenMoved(scene, figures, FarOffset(kind, seed));
                lines.insert(lines.end(), moved.begin(), moved.end());
            }
            return lines;
        };
        const std::vector<std::string> broken = RunsGuarded(kind) ? Guarded(scene, check, CpuBudget(kind)) : check();
        if (broken.empty()) continue;
        failed.push_back(seed);
        std::string lines;
        for (const std::string& b : broken) lines += "\n  " + b;
        std::string which;
        if (kind == Kind::Threshold) {
            SceneMaker m(kind, seed);
            m.SetEye(false);
            const auto [rule, f] = RuleAndFactor(m);
            which = " (" + Name(rule) + " at " + Figure(f) + " of its threshold)";
        }
        ADD_FAILURE() << Name(kind) << " seed " << seed << which << " (the eye " << Figure(FaceDistance(scene))
                      << " from a face):" << lines << "\n" << SceneText(scene);
    }
    std::string list;
    for (unsigned seed : failed) list += " " + std::to_string(seed);
    EXPECT_TRUE(failed.empty()) << Name(kind) << " failed seeds:" << list;
}

INSTANTIATE_TEST_SUITE_P(Scenes, SkyBatteryKinds, testing::Combine(testing::ValuesIn(kKinds), testing::Range(0, kBatches)),
                         [](const testing::TestParamInfo<std::tuple<Kind, int>>& info) {
                             return Name(std::get<0>(info.param)) + "_" + std::to_string(std::get<1>(info.param));
                         });


// Crowds of small blocks expanded afterwards at 5 and 10 degrees, where
// the per-sector forms parted from the one pass: an underside lowered past
// the top beneath it closed a notch of sky off, and a block seen through a
// hole was taken for an overlap; or where by triangles refused a top
// lowered across the chord beneath it, or holes joined to the cover along
// one ray. Only the figures checked are computed.
std::vector<std::string> ExpandedAfterwardsBroken(unsigned seed)
{
    const Scene s = KindScene(Kind::ManySmall, seed);
    const Computed plain = Compute(s, Form::SinglePass, 1, {-1, false});
    std::vector<std::string> broken;
    LogJudged(s);
    for (int mode : {0, 1})
        for (int step : {5, 10}) {
            const Computed once = Compute(s, Form::SinglePass, step, {mode, false});
            for (Form f : {Form::Triangles, Form::BoundaryLines}) {
                const Computed got = Compute(s, f, step, {mode, false});
                const double gain = mode == 0 ? got.ratio - plain.ratio : plain.ratio - got.ratio;
                if (got.code != 0 || once.code != 0 || std::fabs(got.ratio - once.ratio) > 2e-4 || gain < -2e-4) {
                    broken.push_back("seed " + std::to_string(seed) + ", mode " + std::to_string(mode) + ", step "
                                     + std::to_string(step) + ", " + Name(f) + ": code " + std::to_string(got.code)
                                     + " " + Figure(got.ratio) + ", one pass " + Figure(once.ratio) + " (code "
                                     + std::to_string(once.code) + "), plainly at 1 degree " + Figure(plain.ratio));
                    LogBroken(s, f, step, {mode, false}, broken.back());
                }
            }
        }
    return broken;
}

// The seeds that showed it, under SKY_BATTERY_FULL=1 (the scenes cut down
// to the blocks that show it run by default in SkyExpandAfterwards).
TEST(SkyBatteryKinds, ManySmallExpandedAfterwardsOnFoundSeeds)
{
    if (!BatteryFull() || kSanitized) GTEST_SKIP() << "runs with SKY_BATTERY_FULL=1";
    for (unsigned seed : {185u, 322u, 676u, 788u, 890u, 893u, 1160u, 1252u, 1390u, 1406u, 1611u, 1692u, 1696u, 2084u,
                          2548u, 3786u})
        for (const std::string& b : ExpandedAfterwardsBroken(seed)) ADD_FAILURE() << b;
}

// A longer search, for runs by hand: 40 batches of 100 seeds, sharded as
// gtest shards (--gtest_also_run_disabled_tests).
// Outlines bent onto their chords at 10 degrees that a sector's split could
// not take (code 5 by boundary lines, code 4 in both forms); the sector is
// split as its walls stand, as one pass is united.
TEST(SkyBatteryKinds, SectorsBentOntoChordsTheSplitCannotTakeOnFoundSeeds)
{
    const std::pair<Kind, unsigned> found[] = {{Kind::ThinWalls, 14}, {Kind::AtEyeHeight, 63}};
    for (const auto& [kind, seed] : found) {
        const Scene s = KindScene(kind, seed);
        for (const Walls walls : {Walls{-1, false}, Walls{2, false}}) {
            const std::string what = Name(kind) + " " + std::to_string(seed) + ", " + Name(walls);
            const Computed triangles = Compute(s, Form::Triangles, 10, walls);
            const Computed lines = Compute(s, Form::BoundaryLines, 10, walls);
            ASSERT_EQ(triangles.code, 0) << what;
            ASSERT_EQ(lines.code, 0) << what;
            EXPECT_NEAR(lines.ratio, triangles.ratio, 1e-4) << what;
        }
    }
}

class SkyManySmallSweep : public testing::TestWithParam<int> {};

TEST_P(SkyManySmallSweep, DISABLED_ExpandedAfterwards)
{
    for (int i = 0; i < 100; ++i)
        for (const std::string& b : ExpandedAfterwardsBroken(static_cast<unsigned>(GetParam() * 100 + i + 1)))
            ADD_FAILURE() << b;
}

INSTANTIATE_TEST_SUITE_P(Seeds, SkyManySmallSweep, testing::Range(0, 40));

} // namespace
