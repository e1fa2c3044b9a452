// Projection of block walls and face edges onto the sky chart: the plain
// samplers at the azimuth steps and the expanded form with its sector marks.
#include "library/blocks/QelBlockCoord.hpp"
#include "library/core/QelAssert.hpp"
#include "library/core/QelShims.hpp"
#include "library/sky/SphereA.hpp"

#include <cmath>

namespace {

CQelCoord3DEx& PosOf(CQelCoord3DEx& p)
{
    return p;
}

CQelCoord3DEx& PosOf(CSphereAWork& w)
{
    return w.m_Pos;
}

double& HeightOf(CQelCoord3DEx& p, bool bottom)
{
    return bottom ? p.m_zL : p.m_z;
}

double Between(double a, double b, double t)
{
    return a + (b - a) * t;
}

CQelCoord3DEx Between(const CQelCoord3DEx& a, const CQelCoord3DEx& b, double t)
{
    return CQelCoord3DEx(Between(a.m_x, b.m_x, t), Between(a.m_y, b.m_y, t), Between(a.m_z, b.m_z, t),
                         Between(a.m_zL, b.m_zL, t));
}

CSphereAWork Between(const CSphereAWork& a, const CSphereAWork& b, double t)
{
    return CSphereAWork(Between(a.m_Pos, b.m_Pos, t), Between(a.m_AD, b.m_AD, t), CSphereAWork::KIND_NORMAL);
}

// The heights at t along the wall b1 -> b2 (0 at b1, 1 at b2).
void SetHeightsAt(CQelCoord3DEx& p, const CQelCoord3DEx& b1, const CQelCoord3DEx& b2, double t, bool bottoms)
{
    p.m_z = Between(b1.m_z, b2.m_z, t);
    if (bottoms) p.m_zL = Between(b1.m_zL, b2.m_zL, t);
}

// Heights of the samples of the wall b1 -> b2, linear in the plan distance
// from b1. A wall of no plan length gives its first sample b1's heights and
// its last b2's.
template <class T>
void SetSampleHeights(std::vector<T>& list, const CQelCoord3DEx& b1, const CQelCoord3DEx& b2, bool bottoms)
{
    const double length = _hypot(b2.m_x - b1.m_x, b2.m_y - b1.m_y);
    const std::size_t n = list.size();
    for (std::size_t i = 0; i < n; ++i) {
        CQelCoord3DEx& p = PosOf(list[i]);
        double t;
        if (length == 0) t = i > 0 && i + 1 == n ? 1.0 : 0.0;
        else t = _hypot(p.m_x - b1.m_x, p.m_y - b1.m_y) / length;
        SetHeightsAt(p, b1, b2, t, bottoms);
    }
}

// One sample where the top (or bottom) changes sign between two samples,
// with that height 0.
template <class T>
void InsertHorizonCrossings(std::vector<T>& list, bool bottom)
{
    for (std::size_t i = 0; i + 1 < list.size(); ++i) {
        const double ha = HeightOf(PosOf(list[i]), bottom);
        const double hb = HeightOf(PosOf(list[i + 1]), bottom);
        if ((ha > 0 && hb < 0) || (ha < 0 && hb > 0)) {
            T sample = Between(list[i], list[i + 1], -ha / (hb - ha));
            HeightOf(PosOf(sample), bottom) = 0.0;
            list.insert(list.begin() + static_cast<std::ptrdiff_t>(i) + 1, sample);
        }
    }
}

// Heights at or below the eye (plain form) or below it (expanded form) are
// taken up to the horizon: one a hair below would land under the horizon,
// and a top there would run the horizon backwards round the eye.
void Lift(double& h, bool atEye)
{
    if (atEye ? ____fcmp(h) <= 0 : h < 0) h = 0.0;
}

// Whether the wall's two ends lie on opposite rays of the eye: its line runs
// through the eye and it is seen edge-on.
bool ThroughEye(double a1, double a2)
{
    return fcmp9(std::fabs(a2 - a1) - 180) == 0;
}

double Degrees(double radians)
{
    return radians * 180 / SphereRatioPi();
}

// A plain sample; `added` marks one taken between two rays where the wall's
// chart image turns, which every form keeps.
struct PlainSample {
    CQelCoord3DEx m_Pos;
    bool m_Added = false;
};

CQelCoord3DEx& PosOf(PlainSample& s)
{
    return s.m_Pos;
}

PlainSample Between(const PlainSample& a, const PlainSample& b, double t)
{
    return {Between(a.m_Pos, b.m_Pos, t), false};
}

// The chart draws a wall's top or bottom as an arc of an ellipse about its
// centre, of half-axis d / sqrt(d^2 + h^2) across the wall (d the wall's
// plan distance, h the height over the eye): a wall a few centimetres from
// the eye draws a thin ellipse that turns within a few hundredths of a
// radian of azimuth near its ends, and the chord from an end to the next
// ray's sample cut that tip off (up to 5e-4 of the sky too much cover for a
// wall 70 m long, 2 m over the eye, 0.02 m away). Between two samples a
// sample goes on the ray halfway while the triangle it adds on the chart
// exceeds this area (a whole degree of the horizon adds 3.3e-7, the chart is
// pi), so each chord left leaves off under about 1e-6 of the sky.
constexpr double kTurnArea = 2e-6;
// Samples stay this far apart in azimuth (radians), well over the 1e-4 within
// which the outline takes a neighbour for the same point.
constexpr double kTurnSpan = 4e-4;

// Samples between the neighbours of the wall b1 -> b2 where its chart image
// (chart(position, bottom)) turns, with heights as the other samples take
// them. The sample on the ray halving the azimuth from a to b splits the
// plan segment a -> b in the ratio of their distances from the eye.
template <class Chart>
void SampleWhereTurning(std::vector<PlainSample>& list, const CQelCoord3DEx& b1, const CQelCoord3DEx& b2,
                        const Chart& chart)
{
    const double length = _hypot(b2.m_x - b1.m_x, b2.m_y - b1.m_y);
    if (length == 0 || list.size() < 2) return;
    std::vector<PlainSample> out;
    // A bottom at or below the eye lies on the horizon, whose chords the
    // figure measures with their circular segments.
    const bool bottoms = b1.m_zL > 0 || b2.m_zL > 0;
    auto turns = [&](const CQelCoord3DEx& a, const CQelCoord3DEx& m, const CQelCoord3DEx& b) {
        for (const bool bottom : {false, true}) {
            if (bottom && !bottoms) break;
            const CQelCoord2D ca = chart(a, bottom), cm = chart(m, bottom), cb = chart(b, bottom);
            const double twice = (cm.m_x - ca.m_x) * (cb.m_y - cm.m_y) - (cm.m_y - ca.m_y) * (cb.m_x - cm.m_x);
            if (std::fabs(twice) / 2 > kTurnArea) return true;
        }
        return false;
    };
    auto split = [&](auto&& self, const CQelCoord3DEx& a, const CQelCoord3DEx& b) -> void {
        const double span = std::atan2(std::fabs(a.m_x * b.m_y - a.m_y * b.m_x), a.m_x * b.m_x + a.m_y * b.m_y);
        if (!(span > 2 * kTurnSpan)) return;
        const double ra = _hypot(a.m_x, a.m_y), rb = _hypot(b.m_x, b.m_y);
        CQelCoord3DEx m = Between(a, b, ra / (ra + rb));
        SetHeightsAt(m, b1, b2, _hypot(m.m_x - b1.m_x, m.m_y - b1.m_y) / length, true);
        if (!turns(a, m, b)) return;
        self(self, a, m);
        out.push_back({m, true});
        self(self, m, b);
    };
    out.push_back(list[0]);
    for (std::size_t i = 1; i < list.size(); ++i) {
        split(split, list[i - 1].m_Pos, list[i].m_Pos);
        out.push_back(list[i]);
    }
    list = std::move(out);
}

} // namespace

bool CSphereA::CrossWithin(CQelCoord2D e1, CQelCoord2D e2, double angle, CQelCoord3DEx* out)
{
    if (!CrossEyeRay(e1, e2, angle, false, out)) return false;
    const double dx = e2.m_x - e1.m_x, dy = e2.m_y - e1.m_y;
    const double along = (out->m_x - e1.m_x) * dx + (out->m_y - e1.m_y) * dy;
    return along > 0 && along < dx * dx + dy * dy;
}

// ---- plain projection

std::vector<CQelCoord3DEx> CSphereA::InsertAnglePoint(int, CSphereCoordD2D p1, CSphereCoordD2D p2, double a1,
                                                      double a2, int s) const
{
    std::vector<CQelCoord3DEx> list;
    if (s <= 0) return list;
    const CQelCoord2D e1(p1.m_SrcPt.m_x, p1.m_SrcPt.m_y);
    const CQelCoord2D e2(p2.m_SrcPt.m_x, p2.m_SrcPt.m_y);
    // The ends are samples of their own, and a ray's crossing is one only
    // within the wall.
    auto add = [&](double angle) {
        CQelCoord3DEx c;
        if (CrossWithin(e1, e2, angle, &c)) list.push_back(c);
    };
    auto end = [&](const CQelCoord2D& e) { list.emplace_back(e.m_x, e.m_y, 0, 0); };
    const int direction = fcmp9(a2 - a1);
    if (direction == 0) {
        end(e1);
        end(e2);
        return list;
    }
    // Seen edge-on the wall covers nothing, and the rays along it cross it
    // nowhere in particular.
    if (ThroughEye(a1, a2)) return list;
    end(e1);
    if (direction < 0) {
        int k = static_cast<int>(std::floor(a1 / s)) * s;
        if (k == a1) k -= s;
        while (a2 < k) {
            add(k);
            k -= s;
        }
    } else {
        int k = static_cast<int>(std::ceil(a1 / s)) * s;
        if (k == a1) k += s;
        while (k < a2) {
            add(k);
            k += s;
        }
    }
    end(e2);
    return list;
}

int CSphereA::CalcSide(CQelBlockCoord b1, CQelBlockCoord b2, int side, int mode, bool expand,
                       CSphereCoordD2DArray& out) const
{
    if (expand && (mode == 0 || mode == 1)) return CalcSideExpand0(b1, b2, side, mode, out) ? 1 : 0;
    if (!CanProject(b1, b2) || m_AngleStep <= 0) return 0;

    const CSphereCoordD2D p1 = Project(side, b1.m_x, b1.m_y, b1.m_z, 1);
    const CSphereCoordD2D p2 = Project(side, b2.m_x, b2.m_y, b2.m_z, 1);
    const bool everyDegree = mode == 0 || mode == 1;
    std::vector<PlainSample> samples;
    for (const CQelCoord3DEx& c :
         InsertAnglePoint(side, p1, p2, Degrees(p1.m_AD), Degrees(p2.m_AD), everyDegree ? 1 : m_AngleStep))
        samples.push_back({c, false});
    if (samples.empty()) return 0;

    SetSampleHeights(samples, b1, b2, true);
    InsertHorizonCrossings(samples, false);
    InsertHorizonCrossings(samples, true);
    // Sampled plainly at every degree, the chords between the rays are what
    // the figure measures; at a coarser step the step's chords are.
    if (!everyDegree && m_AngleStep == 1) {
        auto chart = [&](const CQelCoord3DEx& p, bool bottom) {
            double h = bottom ? p.m_zL : p.m_z;
            Lift(h, true);
            return Project(side, p.m_x, p.m_y, h, 1).m_XY;
        };
        SampleWhereTurning(samples, b1, b2, chart);
    }
    for (PlainSample& s : samples) Expand(s.m_Pos, mode);
    for (PlainSample& s : samples) {
        Lift(s.m_Pos.m_z, true);
        Lift(s.m_Pos.m_zL, true);
    }

    // A sample that lands where its neighbour at an end does is dropped.
    auto same = [&](const PlainSample& a, const PlainSample& b) {
        const CSphereCoordD2D pa = Project(side, a.m_Pos.m_x, a.m_Pos.m_y, a.m_Pos.m_zL, 1);
        const CSphereCoordD2D pb = Project(side, b.m_Pos.m_x, b.m_Pos.m_y, b.m_Pos.m_zL, 1);
        return fcomp_sphereratio(pa.m_AD - pb.m_AD) == 0 && fcomp_sphereratio(pa.m_AE - pb.m_AE) == 0;
    };
    if (samples.size() > 2 && same(samples[0], samples[1])) samples.erase(samples.begin() + 1);
    if (samples.size() > 2 && same(samples.back(), samples[samples.size() - 2])) samples.erase(samples.end() - 2);

    const bool allBoundary = mode >= 2;
    const std::size_t n = samples.size();
    auto type = [&](std::size_t i) -> std::uint8_t {
        return allBoundary || i == 0 || i + 1 == n || samples[i].m_Added ? 1 : 0;
    };
    for (std::size_t i = 0; i < n; ++i)
        out.push_back(Project(side, samples[i].m_Pos.m_x, samples[i].m_Pos.m_y, samples[i].m_Pos.m_zL, type(i)));
    for (std::size_t i = n; i-- > 0;)
        out.push_back(Project(side, samples[i].m_Pos.m_x, samples[i].m_Pos.m_y, samples[i].m_Pos.m_z, type(i)));
    return out.size() >= 2 ? 1 : 0;
}

bool CSphereA::CalcSideArea(CQelCoord3D e1, CQelCoord3D e2, int side, CSphereCoordD2DArray& out) const
{
    if (!CanProject(e1, e2) || m_AngleStep <= 0) return false;
    const CSphereCoordD2D p1 = Project(side, e1.m_x, e1.m_y, e1.m_z, 1);
    const CSphereCoordD2D p2 = Project(side, e2.m_x, e2.m_y, e2.m_z, 1);
    std::vector<CQelCoord3DEx> samples =
        InsertAnglePoint(side, p1, p2, Degrees(p1.m_AD), Degrees(p2.m_AD), m_AngleStep);
    SetSampleHeights(samples, CQelCoord3DEx(e1.m_x, e1.m_y, e1.m_z, 0), CQelCoord3DEx(e2.m_x, e2.m_y, e2.m_z, 0),
                     false);
    InsertHorizonCrossings(samples, false);
    for (CQelCoord3DEx& s : samples) {
        Lift(s.m_z, true);
        out.push_back(Project(side, s.m_x, s.m_y, s.m_z, 1));
    }
    return out.size() >= 2;
}

// ---- expanded projection

bool CSphereA::Expand(CQelCoord3DEx& pos, int which) const
{
    if (m_AngleStep <= 0) return false;
    const double pi = SphereRatioPi();
    const double fAngleStep = m_AngleStep * pi / 180;
    double a = std::atan2(pos.m_y, pos.m_x);
    while (fcomp_sphereratio(a - fAngleStep) >= 0) a -= fAngleStep;
    while (fcomp_sphereratio(a) < 0) a += fAngleStep;
    const double Angle = a - fAngleStep / 2;
    QEL_ASSERT(fcomp_sphereratio(-fAngleStep / 2 - Angle) <= 0 && fcomp_sphereratio(Angle - fAngleStep / 2) <= 0);
    if (which != 0 && which != 1) return true;

    const double d = _hypot(pos.m_x, pos.m_y);
    const double h = std::atan2(which == 0 ? pos.m_z : pos.m_zL, d);
    double z = 0.0;
    if (!(h < 0 || std::cos(h) / std::cos(Angle) > 1)) z = d * std::tan(std::acos(std::cos(h) / std::cos(Angle)));
    // A height below the eye goes up to the horizon; any other only comes
    // down.
    const bool lowered = h >= 0;
    if (which == 0) {
        if (lowered) QEL_ASSERT(____fcmp(z - pos.m_z) <= 0);
        pos.m_z = z;
        if (pos.m_zL > pos.m_z) pos.m_z = pos.m_zL;
    } else {
        if (lowered) QEL_ASSERT(____fcmp(z - pos.m_zL) <= 0);
        pos.m_zL = z;
        if (pos.m_zL > pos.m_z) pos.m_zL = pos.m_z;
    }
    return true;
}

void CSphereA::AddAngle(std::vector<CSphereAWork>& list, double angle, bool rising)
{
    for (CSphereAWork& w : list) {
        if (std::fabs(w.m_AD - angle) <= 1e-4) {
            w.m_Kind = CSphereAWork::KIND_CENTER;
            return;
        }
    }
    auto at = list.begin();
    while (at != list.end() && !(rising ? at->m_AD > angle : at->m_AD < angle)) ++at;
    list.insert(at, CSphereAWork(CQelCoord3DEx(), angle, CSphereAWork::KIND_CENTER));
}

std::vector<CSphereAWork> CSphereA::InsertAnglePointExpand0(int, CSphereCoordD2D p1, CSphereCoordD2D p2,
                                                            double HouiAngle1, double HouiAngle2, int mode,
                                                            int step) const
{
    std::vector<CSphereAWork> HouiAngle;
    if (step <= 0) return HouiAngle;
    const CQelCoord2D e1(p1.m_SrcPt.m_x, p1.m_SrcPt.m_y);
    const CQelCoord2D e2(p2.m_SrcPt.m_x, p2.m_SrcPt.m_y);
    const int direction = fcmp9(HouiAngle2 - HouiAngle1);
    if (direction == 0) {
        HouiAngle.emplace_back();
        HouiAngle.back().m_Pos = CQelCoord3DEx(e1.m_x, e1.m_y, 0, 0);
        HouiAngle.emplace_back();
        HouiAngle.back().m_Pos = CQelCoord3DEx(e2.m_x, e2.m_y, 0, 0);
        return HouiAngle;
    }
    if (ThroughEye(HouiAngle1, HouiAngle2)) return HouiAngle;

    const bool rising = direction > 0;
    const bool marks = mode == 0 || mode == 1;
    const int s = marks ? 1 : step;
    // The multiples of `by` from the first end toward the second, the ends
    // added where they are no multiple.
    auto walk = [&](int by, auto&& visit) {
        int k = static_cast<int>(rising ? std::ceil(HouiAngle1 / by) : std::floor(HouiAngle1 / by)) * by;
        if (fcmp9(k - HouiAngle1) != 0) visit(HouiAngle1, false);
        while (rising ? fcmp9(k - HouiAngle2) < 0 : fcmp9(k - HouiAngle2) > 0) {
            visit(static_cast<double>(k), k % step == 0);
            k += rising ? by : -by;
        }
        visit(HouiAngle2, false);
    };
    walk(s, [&](double angle, bool onStep) {
        HouiAngle.emplace_back(CQelCoord3DEx(), angle, onStep ? CSphereAWork::KIND_STEP : CSphereAWork::KIND_NORMAL);
    });
    if (marks) {
        std::vector<double> bounds;
        walk(step, [&](double angle, bool) { bounds.push_back(angle); });
        for (std::size_t i = 0; i + 1 < bounds.size(); ++i)
            AddAngle(HouiAngle, (bounds[i] + bounds[i + 1]) / 2, rising);
    }

    // The ends are samples of their own, as in the plain projection: a wall
    // seen end-on whose line passes the eye by a rounding (the wall two
    // blocks share, the eye 6.7e-5 m in front of the joint) has its ends
    // 1e-9 degree apart, and their rays crossed its line 49 m out and 86 m
    // behind the eye (0.0015 of sky widened in wall mode 1, where plainly
    // half is open).
    for (std::size_t i = 0; i < HouiAngle.size();) {
        CQelCoord3DEx c;
        if (i == 0 || i + 1 == HouiAngle.size()) {
            c = i == 0 ? CQelCoord3DEx(e1.m_x, e1.m_y, 0, 0) : CQelCoord3DEx(e2.m_x, e2.m_y, 0, 0);
        } else if (!CrossWithin(e1, e2, HouiAngle[i].m_AD, &c)) {
            HouiAngle.erase(HouiAngle.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        HouiAngle[i].m_Pos = CQelCoord3DEx(c.m_x, c.m_y, 0, 0);
        ++i;
    }
    if (HouiAngle.empty()) return HouiAngle;
    for (std::size_t i = 1; i < HouiAngle.size(); ++i) {
        if (rising) QEL_ASSERT(HouiAngle[i - 1].m_AD < HouiAngle[i].m_AD);
        else QEL_ASSERT(HouiAngle[i - 1].m_AD > HouiAngle[i].m_AD);
    }
    QEL_ASSERT(fcmp6(HouiAngle1 - HouiAngle.front().m_AD) == 0);
    QEL_ASSERT(fcmp6(HouiAngle2 - HouiAngle.back ().m_AD) == 0);
    return HouiAngle;
}

bool CSphereA::CalcSideExpand0(CQelBlockCoord b1, CQelBlockCoord b2, int side, int mode,
                               CSphereCoordD2DArray& out) const
{
    if (!CanProject(b1, b2) || m_AngleStep <= 0) return false;
    const CSphereCoordD2D p1 = Project(side, b1.m_x, b1.m_y, b1.m_z, 1);
    const CSphereCoordD2D p2 = Project(side, b2.m_x, b2.m_y, b2.m_z, 1);
    std::vector<CSphereAWork> list =
        InsertAnglePointExpand0(side, p1, p2, Degrees(p1.m_AD), Degrees(p2.m_AD), mode, m_AngleStep);
    if (list.empty()) return false;
    // The widening moves the step's chords; united at every degree instead,
    // walls crossed on the walls themselves, not on the chords the plain
    // projection unites, and a wall widened only to take cover away covered
    // more than it plainly does (a tower behind a podium near the eye).
    // So the outline keeps the step's samples, the sector marks and the ends.
    for (std::size_t i = list.size() - 1; i-- > 1;)
        if (list[i].m_Kind == CSphereAWork::KIND_NORMAL) list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
    SetSampleHeights(list, b1, b2, true);
    InsertHorizonCrossings(list, false);
    InsertHorizonCrossings(list, true);
    for (CSphereAWork& w : list) {
        Lift(w.m_Pos.m_z, false);
        Lift(w.m_Pos.m_zL, false);
    }
    const std::size_t n = list.size();
    auto type = [&](std::size_t i) -> std::uint8_t {
        return i == 0 || i + 1 == n ? 1 : static_cast<std::uint8_t>(list[i].m_Kind);
    };
    const std::size_t base = out.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (mode == 0 && list[i].m_Kind == CSphereAWork::KIND_CENTER) continue;
        out.push_back(Project(side, list[i].m_Pos.m_x, list[i].m_Pos.m_y, list[i].m_Pos.m_zL, type(i)));
    }
    auto top = [&](std::size_t i, std::uint8_t t) {
        return Project(side, list[i].m_Pos.m_x, list[i].m_Pos.m_y, list[i].m_Pos.m_z, t);
    };
    auto middle = [&](std::size_t i) { return i != 0 && i + 1 != n && list[i].m_Kind == CSphereAWork::KIND_CENTER; };
    // The union works in the angle plane, where a raised wall from a corner
    // metres off to a point a millimetre beside the eye stays near the
    // zenith over most of its azimuths: the underside's middle stood above
    // the top's straight edge there, the face crossed itself and the
    // block's outline walk met a dead end (code 4 at 1 degree, the eye
    // 0.83 mm off a raised T, 2.5 m under it). Such a top takes the middle
    // as an ordinary sample, which the outline drops again.
    auto keepsUnder = [&](std::size_t i) {
        std::size_t a = i - 1, b = i + 1;
        while (a > 0 && middle(a)) --a;
        while (b + 1 < n && middle(b)) ++b;
        const CSphereCoordD2D under = out[base + i], ta = top(a, 1), tb = top(b, 1);
        if (!(ta.m_AD != tb.m_AD)) return false;
        const double edge = ta.m_AE + (tb.m_AE - ta.m_AE) * (under.m_AD - ta.m_AD) / (tb.m_AD - ta.m_AD);
        return fcomp_sphereratio(under.m_AE - edge) < 0;
    };
    for (std::size_t i = n; i-- > 0;) {
        if (mode == 1 && middle(i)) {
            if (!keepsUnder(i)) out.push_back(top(i, CSphereAWork::KIND_NORMAL));
            continue;
        }
        if (mode == 1 && list[i].m_Kind == CSphereAWork::KIND_CENTER) continue;
        out.push_back(top(i, type(i)));
    }
    return out.size() >= 2;
}

bool CSphereA::CalcSideExpand0Area(CQelCoord3D e1, CQelCoord3D e2, int side, CSphereCoordD2DArray& out) const
{
    if (!CanProject(e1, e2) || m_AngleStep <= 0) return false;
    const CSphereCoordD2D p1 = Project(side, e1.m_x, e1.m_y, e1.m_z, 1);
    const CSphereCoordD2D p2 = Project(side, e2.m_x, e2.m_y, e2.m_z, 1);
    std::vector<CSphereAWork> list =
        InsertAnglePointExpand0(side, p1, p2, Degrees(p1.m_AD), Degrees(p2.m_AD), 0, m_AngleStep);
    SetSampleHeights(list, CQelCoord3DEx(e1.m_x, e1.m_y, e1.m_z, 0), CQelCoord3DEx(e2.m_x, e2.m_y, e2.m_z, 0),
                     false);
    InsertHorizonCrossings(list, false);
    const std::size_t n = list.size();
    for (std::size_t i = 0; i < n; ++i) {
        CQelCoord3DEx& p = list[i].m_Pos;
        Lift(p.m_z, false);
        const std::uint8_t type = i == 0 || i + 1 == n ? 1 : static_cast<std::uint8_t>(list[i].m_Kind);
        out.push_back(Project(side, p.m_x, p.m_y, p.m_z, type));
    }
    return out.size() >= 2;
}
