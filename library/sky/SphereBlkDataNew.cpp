// The outline builder: unites the projected faces of one check point into
// outline chains and registers the closed ones as outline polygons.
#include "library/sky/SphereBlkDataNew.hpp"

#include "library/core/QelAssert.hpp"
#include "library/core/QelProgressCore.hpp"
#include "library/geometry/QelCommon.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <unordered_map>

namespace {

bool BoxesOverlap(const CSpherePolyArea& a, const CSpherePolyArea& b)
{
    return a.m_Min.m_x <= b.m_Max.m_x && a.m_Min.m_y <= b.m_Max.m_y && b.m_Min.m_x <= a.m_Max.m_x
        && b.m_Min.m_y <= a.m_Max.m_y;
}

std::size_t NextOf(std::size_t k, std::size_t n)
{
    return k + 1 == n ? 0 : k + 1;
}

// The edges of a face in the order (last, first), (first, second), ...:
// visit(p, q) with the positions of the entries that start and end it.
template <class Visit>
void ForEachEdge(std::size_t n, Visit visit)
{
    for (std::size_t k = 0; k < n; ++k) visit(k == 0 ? n - 1 : k - 1, k);
}

// A face's edges filed for the point test: a point is tested only against
// the edges that can touch it or cross the ray from it. A sloped edge counts
// when it reaches the point's height, filed by height; a level one (its ends
// closer in height than the test's own tolerance) only when it touches the
// point, filed by azimuth. Faces far out or not finite are tested whole.
class EdgesForPointTest {
public:
    explicit EdgesForPointTest(const CQelAreaCoord2D& area)
    {
        const int n = static_cast<int>(area.size());
        if (n < 3) return;
        for (const CQelCoord2D& v : area)
            if (!(std::fabs(v.m_x) < kFar && std::fabs(v.m_y) < kFar)) return;
        m_Y = CSphereGrid(area.m_MinY - kReach, area.m_MaxY + kReach, n);
        m_X = CSphereGrid(area.m_MinX - kReach, area.m_MaxX + kReach, n);
        if (!(m_Y.width > 0 && m_X.width > 0)) return;
        m_Sloped.resize(static_cast<std::size_t>(n));
        m_Level.resize(static_cast<std::size_t>(n));
        for (int k = 0; k < n; ++k) {
            const CQelCoord2D& a = area[static_cast<std::size_t>(k == 0 ? n - 1 : k - 1)];
            const CQelCoord2D& b = area[static_cast<std::size_t>(k)];
            if (std::fabs(b.m_y - a.m_y) < 0.1 * kTol) {
                for (int c = m_X.Of(std::min(a.m_x, b.m_x) - kReach); c <= m_X.Of(std::max(a.m_x, b.m_x) + kReach); ++c)
                    m_Level[static_cast<std::size_t>(c)].push_back(k);
            } else {
                for (int c = m_Y.Of(std::min(a.m_y, b.m_y) - kReach); c <= m_Y.Of(std::max(a.m_y, b.m_y) + kReach); ++c)
                    m_Sloped[static_cast<std::size_t>(c)].push_back(k);
            }
        }
        m_Filed = true;
    }

    // Whether points beyond the azimuths [Left, Right] are outside for sure.
    bool Filed() const { return m_Filed; }
    double Left() const { return m_X.lo; }
    double Right() const { return m_X.lo + m_X.width * m_X.cells; }

    // As the face's InArea at the tolerances 1e-9.
    int InArea(const CQelAreaCoord2D& area, const CQelCoord2D& p) const
    {
        if (!m_Filed || !(std::fabs(p.m_x) < kFar && std::fabs(p.m_y) < kFar)) return area.InArea(p, kTol, kTol);
        if (!m_Y.Holds(p.m_y) || !m_X.Holds(p.m_x)) return 0; // beyond the box as well
        const std::vector<int>& sloped = m_Sloped[static_cast<std::size_t>(m_Y.Of(p.m_y))];
        const std::vector<int>& level = m_Level[static_cast<std::size_t>(m_X.Of(p.m_x))];
        // A point within 5e-11 of a level edge is on it, far within the
        // test's distance: answered without measuring (most points of the
        // horizon).
        for (int k : level) {
            const CQelCoord2D& a = area[static_cast<std::size_t>(k == 0 ? area.size() - 1 : k - 1)];
            const CQelCoord2D& b = area[static_cast<std::size_t>(k)];
            if (std::fabs(p.m_y - a.m_y) <= kNear && std::fabs(p.m_y - b.m_y) <= kNear
                && std::min(a.m_x, b.m_x) - kNear <= p.m_x && p.m_x <= std::max(a.m_x, b.m_x) + kNear
                && !(a.m_x == b.m_x && a.m_y == b.m_y))
                return -1;
        }
        // A point on an edge is on the outline whatever the others count:
        // the level edges, which answer that at once for a point on the
        // horizon, go first, before the sloped ones walk back along it.
        return area.InAreaAmong(p, kTol, [&](auto test) {
            for (int k : level) {
                const double y = area[static_cast<std::size_t>(k)].m_y;
                if (y - kReach <= p.m_y && p.m_y <= y + kReach && test(k)) return;
            }
            // An edge that ends clearly below or above the point neither
            // touches it nor crosses its ray; nor does one clearly on the
            // side away from the ray (toward smaller azimuths it counts),
            // the point well off its line as well.
            for (int k : sloped) {
                const CQelCoord2D& a = area[static_cast<std::size_t>(k == 0 ? area.size() - 1 : k - 1)];
                const CQelCoord2D& b = area[static_cast<std::size_t>(k)];
                if (p.m_y < std::min(a.m_y, b.m_y) - kClear || p.m_y > std::max(a.m_y, b.m_y) + kClear) continue;
                const double gap = std::min(a.m_x, b.m_x) - p.m_x, dx = std::fabs(b.m_x - a.m_x), dy = std::fabs(b.m_y - a.m_y);
                if (gap > kClear && gap * dy > 2 * kClear * (dx + dy)) continue;
                if (test(k)) return;
            }
        });
    }

    static constexpr double kFar = 1e3;

    // For a point of the horizon or of the cut at azimuth 0, some faces'
    // tests never answer "inside", whichever of their edges they take. An
    // edge that is not level counts a crossing of the ray from the point
    // (toward smaller azimuths) only when its ends lie kLevel or more above
    // and below the point and the point lies right of its line or less than
    // kLevel left of it; or when it rises from an end within kLevel of the
    // point's height and kLevel or more left of it, after a run of level
    // edges entered by a rising one. An edge within the test's distance of
    // the point makes it "on" instead.
    static constexpr double kLevel = 1e-10; // the test's height tolerance
    static constexpr double kOn = CSphereSideLines::kOn; // the cut's points lie this near 0

    // The horizon: a face whose points lie on it exactly or at least the
    // test's distance above. No end lies below the point, and a run of level
    // edges from an end on the horizon stays on it: the edge entering the
    // run comes down.
    static bool ClearOfHorizon(const CQelAreaCoord2D& area)
    {
        for (const CQelCoord2D& v : area)
            if (!(v.m_y == 0 || (kTol <= v.m_y && v.m_y < kFar))) return false;
        return true;
    }

    // The cut: a face whose points lie at azimuths from -kOn on, else
    // nothing. No end lies kLevel left of the point, and a counted edge's
    // line passes at most 2 kOn left of it or less than (kLevel + rounding)
    // / s right of it, s the sine of the edge's slope. From s = 0.2 on that
    // is within the test's distance; below, the edge comes within 2 kLevel
    // / s of the cut, and the point lies less than 1.03 kLevel and rounding
    // from the edge's end nearer the cut in height, yet kLevel or more. The
    // heights of those ends: the face is asked for a point near one.
    static std::optional<std::vector<double>> NearCut(const CQelAreaCoord2D& area)
    {
        std::vector<double> heights;
        for (const CQelCoord2D& v : area)
            if (!(-kOn <= v.m_x && v.m_x < kFar && std::fabs(v.m_y) < kFar)) return std::nullopt;
        ForEachEdge(area.size(), [&](std::size_t p, std::size_t q) {
            const CQelCoord2D &a = area[p], &b = area[q], &nearer = a.m_x <= b.m_x ? a : b;
            const double rise = std::fabs(b.m_y - a.m_y);
            if (rise < kLevel) return;
            const double s = rise / std::hypot(b.m_x - a.m_x, rise);
            if (s < 0.2 && nearer.m_x * s < 2 * kLevel) heights.push_back(nearer.m_y);
        });
        return heights;
    }
    static bool NearEnd(double y, double end) { return !(std::fabs(y - end) < kLevel) && std::fabs(y - end) < 2 * kLevel; }

private:
    static constexpr double kTol = 1e-9;
    // Far more than the test's tolerances and its rounding.
    static constexpr double kReach = 1e-8;
    // More than the test's distance and twice its height tolerance.
    static constexpr double kClear = 2e-9;
    // Half the test's height tolerance: a point this near a level edge's
    // ends in height, and within its azimuths, lies within 1.5e-10 of it.
    static constexpr double kNear = 5e-11;
    bool m_Filed = false;
    CSphereGrid m_Y, m_X;
    std::vector<std::vector<int>> m_Sloped, m_Level;
};

// The faces by azimuth for the point test: the faces that may hold a point,
// without asking every face. Faces not filed for the test are asked always.
class FacesByAzimuth {
public:
    // Of the faces not left out.
    FacesByAzimuth(const std::vector<EdgesForPointTest>& tests, const std::vector<bool>& leftOut)
    {
        double lo = 0, hi = 0;
        bool any = false;
        for (std::size_t j = 0; j < tests.size(); ++j) {
            if (leftOut[j]) continue;
            m_Asked.push_back(static_cast<int>(j));
            if (!tests[j].Filed()) {
                m_Always.push_back(static_cast<int>(j));
                continue;
            }
            lo = any ? std::min(lo, tests[j].Left()) : tests[j].Left();
            hi = any ? std::max(hi, tests[j].Right()) : tests[j].Right();
            any = true;
        }
        m_Lo = lo;
        m_Hi = hi;
        m_X = CSphereGrid(lo, hi, std::clamp(static_cast<int>(m_Asked.size()), 1, 256));
        m_Cells.resize(static_cast<std::size_t>(m_X.cells));
        for (std::size_t j = 0; any && j < tests.size(); ++j)
            if (!leftOut[j] && tests[j].Filed())
                for (int c = m_X.Of(tests[j].Left()); c <= m_X.Of(tests[j].Right()); ++c)
                    m_Cells[static_cast<std::size_t>(c)].push_back(static_cast<int>(j));
    }

    // visit(j) for the faces whose test may not answer "outside" for the
    // point, until it returns true. A point far out or not finite, which
    // the tests take whole, goes to every face.
    template <class Visit>
    void Near(const CQelCoord2D& p, Visit visit) const
    {
        if (!(std::fabs(p.m_x) < EdgesForPointTest::kFar && std::fabs(p.m_y) < EdgesForPointTest::kFar)) {
            for (int j : m_Asked)
                if (visit(j)) return;
            return;
        }
        for (int j : m_Always)
            if (visit(j)) return;
        if (!(m_Lo <= p.m_x && p.m_x <= m_Hi)) return;
        for (int j : m_Cells[static_cast<std::size_t>(m_X.Of(p.m_x))])
            if (visit(j)) return;
    }

private:
    std::vector<int> m_Asked;
    double m_Lo = 0, m_Hi = 0;
    CSphereGrid m_X;
    std::vector<std::vector<int>> m_Cells;
    std::vector<int> m_Always;
};

// The same key for the edge a-b and b-a.
std::uint64_t EndsKey(int a, int b)
{
    const auto lo = static_cast<std::uint32_t>(std::min(a, b)), hi = static_cast<std::uint32_t>(std::max(a, b));
    return static_cast<std::uint64_t>(lo) << 32 | hi;
}

} // namespace

CSphereBlkDataArrayNew::CSphereBlkDataArrayNew(const CSphereBlkDataArrayNew& other)
{
    *this = other;
}

CSphereBlkDataArrayNew& CSphereBlkDataArrayNew::operator=(const CSphereBlkDataArrayNew& other)
{
    if (this == &other) return *this;
    m_PolyCoord = other.m_PolyCoord;
    m_PolyArea = other.m_PolyArea;
    RepointFaces();
    m_LineArray = other.m_LineArray;
    m_ExpandLine = other.m_ExpandLine;
    m_bKeepSamples = other.m_bKeepSamples;
    return *this;
}

void CSphereBlkDataArrayNew::RepointFaces()
{
    for (CSpherePolyArea& face : m_PolyArea) face.m_pPolyCoord = &m_PolyCoord;
}

CQelCoord2D CSphereBlkDataArrayNew::AnglePoint(int n) const
{
    return SphereAnglePoint(m_PolyCoord[static_cast<std::size_t>(n)]);
}

void CSphereBlkDataArrayNew::AddPolyLine(const CSpherePolyLineArray& lines)
{
    CSpherePolyArea face;
    face.Start(&m_PolyCoord);
    for (int idx : lines.m_Outline) face.AddIdx(m_PolyCoord.Add(lines.m_PolyCoord[static_cast<std::size_t>(idx)]));
    m_PolyArea.push_back(face);
}

void CSphereBlkDataArrayNew::ShowStepText(CQelProgressCore* progress)
{
    const long long range = progress->GetRange();
    const long long permille = range > 0 ? static_cast<long long>(progress->GetPos()) * 1000 / range : 0;
    char text[10];
    // Bounded: a position far beyond the range shows a cut text.
    const int n = std::snprintf(text, sizeof text, " %3d.%d%% ", static_cast<int>(permille / 10),
                                static_cast<int>(permille % 10));
    if (n < 0) text[0] = '\0';
    progress->SetText(text);
}

bool CSphereBlkDataArrayNew::Step(CQelProgressCore* progress)
{
    if (!progress) return false;
    progress->StepIt();
    ShowStepText(progress);
    return progress->CheckAbort();
}

void CSphereBlkDataArrayNew::ReverseClockwise()
{
    for (CSpherePolyArea& face : m_PolyArea) {
        // Reversing negates the area; summed afresh in the new order, a face
        // of no area (a wall seen edge-on) could come out a rounding below 0.
        double Area = face.GetArea();
        if (Area < 0) {
            std::reverse(face.begin(), face.end());
            Area = -Area;
        }
        QEL_ASSERT(Area >= 0);
    }
}

int CSphereBlkDataArrayNew::CrossFaces(CQelProgressCore* progress, const CSphereSideLines* lines)
{
    int code = 0;
    // A face changes only while points go into its own edges: the boxes of
    // the others' edges are worked out once before and once after that.
    std::vector<std::optional<CSphereEdgeBoxes>> boxes(m_PolyArea.size());
    // So are the runs of each face: its edges before and after its crossing.
    using Runs = std::vector<CSphereEdgeRuns::Run>;
    std::vector<std::optional<Runs>> kept(m_PolyArea.size());
    auto keep = [&](std::size_t f, Runs runs) {
        if (!CSphereEdgeRuns::Keep(m_PolyArea[f], runs)) runs.clear();
        kept[f] = std::move(runs);
    };
    CSphereEdgeRuns runs;
    for (std::size_t i = 0; i < m_PolyArea.size() && code == 0; ++i) {
        boxes[i].reset();
        // The points put in later lie within the face's edges as they are.
        runs.Start(m_PolyArea[i], lines);
        for (std::size_t j = 0; j < m_PolyArea.size() && code == 0; ++j) {
            if (i == j || !BoxesOverlap(m_PolyArea[i], m_PolyArea[j])) continue;
            if (!boxes[j]) boxes[j].emplace(m_PolyArea[j]);
            if (!kept[j]) keep(j, CSphereEdgeRuns(m_PolyArea[j], lines).runs);
            runs.other = kept[j]->empty() ? nullptr : &*kept[j];
            code = m_PolyArea[i].CalcCrossPoint(progress, m_PolyArea[j], *boxes[j], lines, &runs);
        }
        keep(i, runs.runs);
        if (code == 0 && Step(progress)) code = 1;
    }
    return code;
}

int CSphereBlkDataArrayNew::CalcCrossPoint(CQelProgressCore* progress)
{
    ReverseClockwise();
    return CrossFaces(progress, nullptr);
}

// Take a line that each face keeps to one side of. A point of it within an
// edge along it lies on an edge of each face that holds it, and every such
// face overlaps the edge's face: the pairs of edges along the line give
// each such edge exactly the points of the line within it, and nothing
// else. An edge that leaves the line steeply meets one along it only at its
// own foot, which is an end already; edges off the line stay clear of it.
// So the pairs along the line can wait for one split at the end, provided
// no edge comes near the line but at a foot of its own.
bool CSphereBlkDataArrayNew::CalcCrossPointBeside(CQelProgressCore* progress, int* code)
{
    const std::size_t points = m_PolyCoord.size();
    const CSphereSideLines lines = SideLines();
    if (lines.lines.empty()) return false;
    const CSpherePolyAreaArray faces = m_PolyArea;
    const int from = progress ? progress->GetPos() : 0;
    ReverseClockwise();
    const int crossed = CrossFaces(progress, &lines);
    if (code) *code = crossed;
    if (crossed != 0) return true; // cancelled: the faces are not asked for again
    // A crossing on or close to a line, or one that leaves an edge's piece
    // at a slant near its foot, is left to the whole crossing, which steps
    // the progress over the same range again.
    for (const CSphereSideLines::Line& line : lines.lines)
        if (!Clear(line, points)) {
            m_PolyArea = faces;
            m_PolyCoord.Truncate(points);
            if (progress) progress->SetPos(from);
            return false;
        }
    SplitAlong(lines);
    return true;
}

CSphereSideLines CSphereBlkDataArrayNew::SideLines() const
{
    CSphereSideLines lines;
    // One face has no pairs to leave out.
    if (m_PolyArea.size() < 2 || m_PolyCoord.empty()) return lines;
    double least = m_PolyCoord[0].m_AD, most = least;
    for (const CSphereCoordD2D& p : m_PolyCoord) {
        if (!std::isfinite(p.m_AD) || !std::isfinite(p.m_AE)) return lines;
        least = std::min(least, p.m_AD);
        most = std::max(most, p.m_AD);
    }
    // The one pass cuts the blocks along the view direction, azimuth 0:
    // the pieces on either side each run along it up to their tops.
    const CSphereSideLines::Line candidates[] = {
        {true, 0.0, 1}, {false, least, 1}, {false, most, -1}, {false, 0.0, 0}};
    for (const CSphereSideLines::Line& line : candidates) {
        bool known = false;
        for (const CSphereSideLines::Line& l : lines.lines)
            known = known || (!line.level && !l.level && std::fabs(l.at - line.at) < 1e-5);
        if (known) continue; // every point on one azimuth, or a cut at the end: one line
        // A few edges along it at least, or there are hardly any pairs to
        // leave out.
        int along = 0;
        for (const CSpherePolyArea& face : m_PolyArea)
            for (std::size_t k = 0; k < face.size(); ++k)
                along += face[k].m_Idx != face[NextOf(k, face.size())].m_Idx
                    && CSphereSideLines::On(line, face.Point(static_cast<int>(k)))
                    && CSphereSideLines::On(line, face.Point(static_cast<int>(NextOf(k, face.size()))));
        if (along >= 3 && Clear(line, m_PolyCoord.size())) lines.lines.push_back(line);
    }
    return lines;
}

bool CSphereBlkDataArrayNew::Clear(const CSphereSideLines::Line& line, std::size_t given) const
{
    // Far more than the distances at which two segments are taken to meet.
    constexpr double kClear = 1e-5;
    for (std::size_t k = 0; k < m_PolyCoord.size(); ++k) {
        const double off = CSphereSideLines::Off(line, m_PolyCoord[k]);
        const bool on = CSphereSideLines::On(line, m_PolyCoord[k]) && k < given;
        if (!(on || (line.side == 0 ? std::fabs(off) : off) >= kClear) || !std::isfinite(m_PolyCoord[k].m_AD)
            || !std::isfinite(m_PolyCoord[k].m_AE))
            return false;
    }
    // A face across the line would meet the edges along it away from their
    // ends.
    if (line.side == 0)
        for (const CSpherePolyArea& face : m_PolyArea) {
            bool below = false, above = false;
            for (const CSpherePolyAreaFlag& e : face) {
                const double off = CSphereSideLines::Off(line, m_PolyCoord[static_cast<std::size_t>(e.m_Idx)]);
                below = below || off < -CSphereSideLines::kOn;
                above = above || off > CSphereSideLines::kOn;
            }
            if (below && above) return false;
        }
    std::vector<double> along;
    for (const CSphereCoordD2D& p : m_PolyCoord)
        if (CSphereSideLines::On(line, p)) along.push_back(CSphereSideLines::Along(line, p));
    std::sort(along.begin(), along.end());
    // An edge leaving the line at a small angle comes within the distance
    // of running along it near its foot: no other point of the line may lie
    // there (points of the pool lie more than 1e-6 apart, so a steep edge
    // is always clear).
    for (const CSpherePolyArea& face : m_PolyArea)
        for (std::size_t k = 0; k < face.size(); ++k) {
            const CSphereCoordD2D *a = &face.Point(static_cast<int>(k)), *b = &face.Point(static_cast<int>(NextOf(k, face.size())));
            if (CSphereSideLines::On(line, *a) == CSphereSideLines::On(line, *b)) continue;
            if (CSphereSideLines::On(line, *b)) std::swap(a, b);
            const double off = std::fabs(CSphereSideLines::Off(line, *b) - CSphereSideLines::Off(line, *a));
            const double run = std::fabs(CSphereSideLines::Along(line, *b) - CSphereSideLines::Along(line, *a));
            const double reach = 2e-7 * std::hypot(off, run) / off, foot = CSphereSideLines::Along(line, *a);
            if (!(std::upper_bound(along.begin(), along.end(), foot + reach)
                      - std::lower_bound(along.begin(), along.end(), foot - reach)
                  <= 1))
                return false;
        }
    return true;
}

void CSphereBlkDataArrayNew::SplitAlong(const CSphereSideLines& lines)
{
    // The points of each line in order along it.
    std::vector<std::vector<int>> on(lines.lines.size());
    for (std::size_t l = 0; l < lines.lines.size(); ++l) {
        const CSphereSideLines::Line& line = lines.lines[l];
        for (std::size_t k = 0; k < m_PolyCoord.size(); ++k)
            if (CSphereSideLines::On(line, m_PolyCoord[k])) on[l].push_back(static_cast<int>(k));
        std::sort(on[l].begin(), on[l].end(), [&](int a, int b) {
            return CSphereSideLines::Along(line, m_PolyCoord[static_cast<std::size_t>(a)])
                < CSphereSideLines::Along(line, m_PolyCoord[static_cast<std::size_t>(b)]);
        });
    }
    // The faces that hold each point: a point goes into the faces that
    // overlap one of them, as a crossing would put it.
    std::unordered_map<int, std::vector<std::size_t>> holders;
    for (std::size_t f = 0; f < m_PolyArea.size(); ++f)
        for (const CSpherePolyAreaFlag& e : m_PolyArea[f]) {
            std::vector<std::size_t>& list = holders[e.m_Idx];
            if (list.empty() || list.back() != f) list.push_back(f);
        }
    for (std::size_t f = 0; f < m_PolyArea.size(); ++f) {
        CSpherePolyArea& face = m_PolyArea[f];
        auto reaches = [&](int idx) {
            for (std::size_t other : holders[idx])
                if (other != f && BoxesOverlap(face, m_PolyArea[other])) return true;
            return false;
        };
        std::vector<CSpherePolyAreaFlag> split;
        for (std::size_t k = 0; k < face.size(); ++k) {
            split.push_back(face[k]);
            const CSphereSideLines::Line* line = face.Along(lines, static_cast<int>(k));
            if (!line) continue;
            const std::vector<int>& points = on[static_cast<std::size_t>(line - lines.lines.data())];
            auto along = [&](int idx) { return CSphereSideLines::Along(*line, m_PolyCoord[static_cast<std::size_t>(idx)]); };
            const double from = along(face[k].m_Idx), to = along(face[NextOf(k, face.size())].m_Idx);
            const auto first = std::upper_bound(points.begin(), points.end(), std::min(from, to),
                                                [&](double x, int idx) { return x < along(idx); });
            const auto last = std::lower_bound(points.begin(), points.end(), std::max(from, to),
                                               [&](int idx, double x) { return along(idx) < x; });
            if (from < to) {
                for (auto at = first; at < last; ++at)
                    if (reaches(*at)) split.emplace_back(*at);
            } else {
                for (auto at = last; at > first; --at)
                    if (reaches(*(at - 1))) split.emplace_back(*(at - 1));
            }
        }
        // The points lie within the face's box already.
        face.assign(split.begin(), split.end());
    }
}

int CSphereBlkDataArrayNew::DeletePointInArea(CQelProgressCore* progress)
{
    int code = 0;
    for (std::size_t i = 0; i < m_PolyArea.size() && code == 0; ++i) {
        CSpherePolyArea& face = m_PolyArea[i];
        for (const CSpherePolyAreaFlag& e : face) face.m_Area.push_back(AnglePoint(e.m_Idx));
        face.m_Area.SetMaxMin();
        face.m_Area.SetArea();
        if (Step(progress)) code = 1;
    }

    // The faces' edges by their ends, each face's first in the order of
    // SearchIdx (by face, then): the faces that run along an edge, without
    // asking each. An edge is shared when another face runs along it the
    // other way, and then so are the others' edges along it: the counts of
    // the two ways answer the first, and what is marked already spares the
    // walk over the faces for the second (many faces run along the cut).
    struct Along {
        std::vector<CSearchIdxWork> edges;
        int from = -1, fromFirst = 0; // the edges starting at `from`
        enum { kNone = -2, kAll = -1 };
        int markedBut = kNone; // all but the face given, once marked
    };
    std::unordered_map<std::uint64_t, Along> along;
    if (code == 0)
        for (std::size_t j = 0; j < m_PolyArea.size(); ++j) {
            const CSpherePolyArea& face = m_PolyArea[j];
            ForEachEdge(face.size(), [&](std::size_t p, std::size_t) {
                const int a = face[p].m_Idx, b = face[NextOf(p, face.size())].m_Idx;
                Along& list = along[EndsKey(a, b)];
                if (!list.edges.empty() && list.edges.back().m_AreaIdx == static_cast<int>(j)) return;
                list.edges.emplace_back(static_cast<int>(j), static_cast<int>(p));
                if (list.from < 0) list.from = a;
                list.fromFirst += a == list.from;
            });
        }
    for (std::size_t i = 0; i < m_PolyArea.size() && code == 0; ++i) {
        CSpherePolyArea& face = m_PolyArea[i];
        ForEachEdge(face.size(), [&](std::size_t p, std::size_t q) {
            if (face[p].m_Flag != 0) return;
            const int a = face[p].m_Idx, b = face[q].m_Idx;
            if (a == b) return;
            Along& list = along.at(EndsKey(a, b));
            auto start = [&](const CSearchIdxWork& w) {
                return m_PolyArea[static_cast<std::size_t>(w.m_AreaIdx)][static_cast<std::size_t>(w.m_SearchIdx)].m_Idx;
            };
            // This face's own edge along it is left out.
            // A face's edge along it, by a search of the list in face order.
            auto ofFace = [&](int f) {
                return std::lower_bound(list.edges.begin(), list.edges.end(), f,
                                        [](const CSearchIdxWork& w, int g) { return w.m_AreaIdx < g; });
            };
            const auto own = ofFace(static_cast<int>(i));
            const bool ownFromB = own != list.edges.end() && own->m_AreaIdx == static_cast<int>(i) && start(*own) == b;
            const int fromB = b == list.from ? list.fromFirst : static_cast<int>(list.edges.size()) - list.fromFirst;
            if (fromB - ownFromB == 0) return;
            face[p].m_Flag = CSpherePolyAreaFlag::SHARED;
            auto mark = [&](const CSearchIdxWork& w) {
                m_PolyArea[static_cast<std::size_t>(w.m_AreaIdx)][static_cast<std::size_t>(w.m_SearchIdx)].m_Flag = CSpherePolyAreaFlag::SHARED;
            };
            if (list.markedBut == Along::kNone) {
                for (const CSearchIdxWork& w : list.edges)
                    if (w.m_AreaIdx != static_cast<int>(i)) mark(w);
                list.markedBut = static_cast<int>(i);
            } else if (list.markedBut != Along::kAll && list.markedBut != static_cast<int>(i)) {
                mark(*ofFace(list.markedBut));
                list.markedBut = Along::kAll;
            }
        });
        if (Step(progress)) code = 1;
    }

    std::vector<EdgesForPointTest> heights;
    // Per face, whether it is never "inside" at a point of the horizon,
    // and at a point of the cut save near the heights given.
    std::vector<bool> clearOfHorizon, beyondCut;
    std::vector<std::pair<double, int>> nearCut; // by height
    if (code == 0)
        for (const CSpherePolyArea& face : m_PolyArea) {
            heights.emplace_back(face.m_Area);
            clearOfHorizon.push_back(EdgesForPointTest::ClearOfHorizon(face.m_Area));
            const std::optional<std::vector<double>> near = EdgesForPointTest::NearCut(face.m_Area);
            beyondCut.push_back(near.has_value());
            for (double h : near.value_or(std::vector<double>())) nearCut.emplace_back(h, static_cast<int>(beyondCut.size() - 1));
        }
    std::sort(nearCut.begin(), nearCut.end());
    // An edge is hidden when any other face hides it, whichever that is and
    // whichever is asked first: only the faces that may hold its middle are
    // asked. A face hides an edge only when its test puts the edge's middle
    // or an end inside, so for an edge along the horizon or the cut the
    // faces whose tests never do there are left out (the one pass's pieces
    // hold many such edges, each other's points on those lines); the flags
    // stay as asking every face leaves them.
    const std::vector<bool> none(m_PolyArea.size(), false);
    std::vector<int> near;
    const FacesByAzimuth faces(heights, none), onHorizon(heights, clearOfHorizon), onCut(heights, beyondCut);
    for (std::size_t i = 0; i < m_PolyArea.size() && code == 0; ++i) {
        CSpherePolyArea& face = m_PolyArea[i];
        // The face that hid the last edge most often hides the next one too:
        // it is asked first.
        int hider = -1;
        ForEachEdge(face.m_Area.size(), [&](std::size_t p, std::size_t q) {
            const CQelCoord2D& a = face.m_Area[p];
            const CQelCoord2D& b = face.m_Area[q];
            const CQelCoord2D mid((a.m_x + b.m_x) / 2, (a.m_y + b.m_y) / 2);
            auto hides = [&](int j) {
                if (static_cast<std::size_t>(j) == i) return false;
                const CQelAreaCoord2D& other = m_PolyArea[static_cast<std::size_t>(j)].m_Area;
                auto inArea = [&](const CQelCoord2D& x) { return heights[static_cast<std::size_t>(j)].InArea(other, x); };
                const int where = inArea(mid);
                if (where == 1 || (where == -1 && (inArea(a) == 1 || inArea(b) == 1))) {
                    face[p].m_Flag = CSpherePolyAreaFlag::HIDDEN;
                    hider = j;
                    return true;
                }
                return false;
            };
            const bool level = a.m_y == 0 && b.m_y == 0;
            const bool cut = !level && std::fabs(a.m_x) <= EdgesForPointTest::kOn && std::fabs(b.m_x) <= EdgesForPointTest::kOn;
            const std::vector<bool>& leftOut = level ? clearOfHorizon : cut ? beyondCut : none;
            const int last = hider;
            const bool lastAsked = last >= 0 && !leftOut[static_cast<std::size_t>(last)];
            if (lastAsked && hides(last)) return;
            bool hidden = false;
            (level ? onHorizon : cut ? onCut : faces).Near(mid, [&](int j) {
                return hidden = !(lastAsked && j == last) && hides(j);
            });
            if (hidden || !cut) return;
            near.clear();
            for (const double y : {mid.m_y, a.m_y, b.m_y})
                for (auto h = std::lower_bound(nearCut.begin(), nearCut.end(), std::make_pair(y - 2 * EdgesForPointTest::kLevel, -1));
                     h != nearCut.end() && h->first <= y + 2 * EdgesForPointTest::kLevel; ++h)
                    if (EdgesForPointTest::NearEnd(y, h->first)) near.push_back(h->second);
            std::sort(near.begin(), near.end());
            near.erase(std::unique(near.begin(), near.end()), near.end());
            for (int j : near)
                if (hides(j)) return;
        });
        if (Step(progress)) code = 1;
    }
    return code;
}

int CSphereBlkDataArrayNew::AddLineArray(CQelProgressCore* progress)
{
    int code = 0;
    std::vector<std::pair<int, int>> edges;
    for (std::size_t i = 0; i < m_PolyArea.size() && code == 0; ++i) {
        const CSpherePolyArea& face = m_PolyArea[i];
        ForEachEdge(face.size(), [&](std::size_t p, std::size_t q) {
            if (face[p].m_Flag >= 0) edges.emplace_back(face[p].m_Idx, face[q].m_Idx);
        });
        if (Step(progress)) code = 1;
    }
    // A cancel leaves the edges of the faces stepped over in.
    m_LineArray.Add(&m_PolyCoord, edges.data(), edges.data() + edges.size());
    return code;
}

bool CSphereBlkDataArrayNew::CheckDupLine() const
{
    const CSphereBlkDataLineArrayArray& c = m_LineArray;
    for (std::size_t i = 0; i < c.size(); ++i) {
        for (std::size_t j = i + 1; j < c.size(); ++j) {
            if (c[i].back() == c[j].front()) {
                for (std::size_t m = j + 1; m < c.size(); ++m)
                    if (c[m].front() == c[i].back()) return true;
            } else if (c[i].front() == c[j].back()) {
                for (std::size_t m = j + 1; m < c.size(); ++m)
                    if (c[m].back() == c[i].front()) return true;
            }
        }
    }
    return false;
}

bool CSphereBlkDataArrayNew::PinchesOnly() const
{
    // Per point, the open chains that end there less those that start there.
    std::unordered_map<int, int> balance;
    for (const CSphereBlkDataLineArray& chain : m_LineArray) {
        if (chain.empty() || chain.IsClosed()) continue;
        ++balance[chain.back()];
        --balance[chain.front()];
    }
    for (const auto& [point, count] : balance)
        if (count != 0) return false;
    return true;
}

int CSphereBlkDataArrayNew::MergeLine()
{
    CSphereBlkDataLineArrayArray& c = m_LineArray;
    std::size_t i = 0;
    while (i < c.size()) {
        bool joined = false;
        for (std::size_t j = i + 1; j < c.size() && !joined; ++j) {
            if (c[i].back() == c[j].front()) {
                c[i].insert(c[i].end(), c[j].begin() + 1, c[j].end());
                joined = true;
            } else if (c[i].front() == c[j].back()) {
                c[i].insert(c[i].begin(), c[j].begin(), c[j].end() - 1);
                joined = true;
            }
            if (joined) c.erase(c.begin() + static_cast<std::ptrdiff_t>(j));
        }
        if (!joined) ++i;
    }
    return 0;
}

void CSphereBlkDataArrayNew::CheckPoint(int n)
{
    const CQelCoord2D p = AnglePoint(n);
    for (CSpherePolyArea& face : m_PolyArea) {
        for (std::size_t k = 0; k < face.size(); ++k) {
            const std::size_t e = NextOf(k, face.size());
            if (face[k].m_Idx == n || face[e].m_Idx == n) continue;
            const CQelCoord2D a = AnglePoint(face[k].m_Idx);
            const CQelCoord2D b = AnglePoint(face[e].m_Idx);
            double c = 0, s = 0, L = 0;
            CalcCosSin(a, b, &c, &s, &L);
            const double along = (p.m_x - a.m_x) * c + (p.m_y - a.m_y) * s;
            const double across = -(p.m_x - a.m_x) * s + (p.m_y - a.m_y) * c;
            if (std::fabs(across) <= 1e-6 && 0 < along && along < L) {
                face.InsertIdx(static_cast<int>(k) + 1, CSpherePolyAreaFlag(n));
                ++k;
            }
        }
    }
}

void CSphereBlkDataArrayNew::ResetUnion()
{
    m_LineArray.clear();
    for (CSpherePolyArea& face : m_PolyArea) {
        face.m_Area.clear();
        for (CSpherePolyAreaFlag& e : face) e.m_Flag = CSpherePolyAreaFlag::VISIBLE;
    }
}

int CSphereBlkDataArrayNew::CalcRatio(CQelProgressCore* progress, int step, std::vector<CSphereRatioBlockParam>& blocks)
{
    m_LineArray.clear();
    int start = 0;
    if (progress) {
        progress->SetRange(5 * static_cast<int>(m_PolyArea.size()), "");
        start = progress->GetPos();
    }
    auto unite = [&](bool cross) {
        int code = 0;
        if (cross && !CalcCrossPointBeside(progress, &code)) code = CalcCrossPoint(progress);
        if (code == 0) code = DeletePointInArea(progress);
        if (code == 0) code = AddLineArray(progress);
        return code;
    };
    int code = unite(true);
    if (code == 0 && CheckDupLine()) {
        if (progress) progress->SetPos(start);
        m_LineArray.m_DeleteLine.clear();
        ResetUnion();
        code = unite(true);
        if (CheckDupLine() && !PinchesOnly()) code = 4;
    }
    if (code == 0) code = MergeLine();
    if (code == 0) {
        const CSphereBlkDataLineArrayArray chains = m_LineArray;
        for (const CSphereBlkDataLineArray& chain : chains) {
            if (chain.IsClosed()) continue;
            code = 4;
            for (int idx : chain) CheckPoint(idx);
        }
        if (code == 4) {
            code = 0;
            if (progress) progress->SetPos(start);
            ResetUnion();
            code = unite(false);
            if (CheckDupLine() && !PinchesOnly()) code = 4;
            if (code == 0) code = MergeLine();
        }
    }
    if (code == 0) code = RegistBlock(step, blocks);
    return code;
}

int CSphereBlkDataArrayNew::RegistBlock(int step, std::vector<CSphereRatioBlockParam>& blocks)
{
    int code = 0;
    for (const CSphereBlkDataLineArray& chain : m_LineArray) {
        for (int idx : chain) m_PolyCoord[static_cast<std::size_t>(idx)].ConvertCoordXY();
        if (!chain.IsClosed()) {
            code = 6;
            break;
        }
        CSphereRatioBlockParam block = chain.GetSphereRatioBlock(step, m_PolyCoord, m_bKeepSamples);
        if (block.m_pt.size() < 3) continue;
        // A top a hair over the horizon leaves its outline next to no area,
        // but the circular segments along its horizon edges cover what its
        // chords cut off the chart: the block stays when they do.
        double covered = std::fabs(block.CalcArea());
        if (!(covered > 1e-8) && step > 0) {
            CSphereRatioBlockParam bowed = block;
            bowed.SetBowShape();
            for (const CSphereBowShapeParam& bow : bowed.m_BowShape)
                if (bow.m_endA > bow.m_begA)
                    covered += CSphereRatioBlock::CalcBowShapeArea(bow.m_endA - bow.m_begA) / SphereRatioPi();
        }
        if (covered > 1e-8) blocks.push_back(block);
    }
    if (code == 0) {
        if (step > 0)
            for (CSphereRatioBlockParam& block : blocks) block.SetBowShape();
        m_ExpandLine = CreateExpandLine();
    }
    return code;
}

CSphereExpandLineArray CSphereBlkDataArrayNew::CreateExpandLine() const
{
    CSphereExpandLineArray lines;
    for (const CSphereBlkDataLineArray& chain : m_LineArray) {
        if (!chain.IsClosed()) continue;
        const std::size_t n = chain.size() - 1;
        // A vertex bent onto the chord lies on the line it widens.
        auto at = [&](std::size_t k) -> const CSphereCoordD2D& { return m_PolyCoord[static_cast<std::size_t>(chain[k])]; };
        auto type = [&](std::size_t k) {
            const int t = CSphereBlkDataLineArray::TypeBetween(at(k == 0 ? n - 1 : k - 1), at(k), at(NextOf(k, n)));
            return t == CSphereBlkDataLineArray::kChordPoint ? 0 : t;
        };
        auto disc = [&](std::size_t k) { return m_PolyCoord[static_cast<std::size_t>(chain[k])].m_XY; };
        for (std::size_t k = 0; k < n; ++k) {
            if (type(k) != 2) continue;
            std::size_t b = k == 0 ? n - 1 : k - 1;
            while (type(b) == 0 && b != k) b = b == 0 ? n - 1 : b - 1;
            if (type(b) != 1) continue;
            std::size_t e = NextOf(k, n);
            while (type(e) == 0 && e != k) e = NextOf(e, n);
            if (type(e) != 1) continue;
            lines.emplace_back(disc(b), disc(k), disc(e));
        }
    }
    return lines;
}
