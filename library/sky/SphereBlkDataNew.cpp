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

    // As the face's InArea at the tolerances 1e-9.
    int InArea(const CQelAreaCoord2D& area, const CQelCoord2D& p) const
    {
        if (!m_Filed || !(std::fabs(p.m_x) < kFar && std::fabs(p.m_y) < kFar)) return area.InArea(p, kTol, kTol);
        if (!m_Y.Holds(p.m_y) || !m_X.Holds(p.m_x)) return 0; // beyond the box as well
        const std::vector<int>& sloped = m_Sloped[static_cast<std::size_t>(m_Y.Of(p.m_y))];
        const std::vector<int>& level = m_Level[static_cast<std::size_t>(m_X.Of(p.m_x))];
        return area.InAreaAmong(p, kTol, [&](auto test) {
            for (int k : sloped)
                if (test(k)) return;
            for (int k : level) {
                const double y = area[static_cast<std::size_t>(k)].m_y;
                if (y - kReach <= p.m_y && p.m_y <= y + kReach && test(k)) return;
            }
        });
    }

private:
    static constexpr double kTol = 1e-9;
    // Far more than the test's tolerances and its rounding.
    static constexpr double kReach = 1e-8;
    static constexpr double kFar = 1e3;
    bool m_Filed = false;
    CSphereGrid m_Y, m_X;
    std::vector<std::vector<int>> m_Sloped, m_Level;
};

// The same key for the edge a-b and b-a.
std::uint64_t EndsKey(int a, int b)
{
    const auto lo = static_cast<std::uint32_t>(std::min(a, b)), hi = static_cast<std::uint32_t>(std::max(a, b));
    return static_cast<std::uint64_t>(lo) << 32 | hi;
}

// The edges of a face in the order (last, first), (first, second), ...:
// visit(p, q) with the positions of the entries that start and end it.
template <class Visit>
void ForEachEdge(std::size_t n, Visit visit)
{
    for (std::size_t k = 0; k < n; ++k) visit(k == 0 ? n - 1 : k - 1, k);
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

int CSphereBlkDataArrayNew::CalcCrossPoint(CQelProgressCore* progress)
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
    int code = 0;
    // A face changes only while points go into its own edges: the boxes of
    // the others' edges are worked out once before and once after that.
    std::vector<std::optional<CSphereEdgeBoxes>> boxes(m_PolyArea.size());
    for (std::size_t i = 0; i < m_PolyArea.size() && code == 0; ++i) {
        boxes[i].reset();
        for (std::size_t j = 0; j < m_PolyArea.size() && code == 0; ++j) {
            if (i == j || !BoxesOverlap(m_PolyArea[i], m_PolyArea[j])) continue;
            if (!boxes[j]) boxes[j].emplace(m_PolyArea[j]);
            code = m_PolyArea[i].CalcCrossPoint(progress, m_PolyArea[j], *boxes[j]);
        }
        if (code == 0 && Step(progress)) code = 1;
    }
    return code;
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
    // SearchIdx: the faces that run along an edge, without asking each.
    std::unordered_map<std::uint64_t, std::vector<CSearchIdxWork>> along;
    if (code == 0)
        for (std::size_t j = 0; j < m_PolyArea.size(); ++j) {
            const CSpherePolyArea& face = m_PolyArea[j];
            ForEachEdge(face.size(), [&](std::size_t p, std::size_t) {
                const int a = face[p].m_Idx, b = face[NextOf(p, face.size())].m_Idx;
                std::vector<CSearchIdxWork>& list = along[EndsKey(a, b)];
                if (list.empty() || list.back().m_AreaIdx != static_cast<int>(j))
                    list.emplace_back(static_cast<int>(j), static_cast<int>(p));
            });
        }
    for (std::size_t i = 0; i < m_PolyArea.size() && code == 0; ++i) {
        CSpherePolyArea& face = m_PolyArea[i];
        ForEachEdge(face.size(), [&](std::size_t p, std::size_t q) {
            if (face[p].m_Flag != 0) return;
            std::vector<CSearchIdxWork> found;
            const int a = face[p].m_Idx, b = face[q].m_Idx;
            const auto edges = along.find(EndsKey(a, b));
            if (edges != along.end())
                for (const CSearchIdxWork& w : edges->second) {
                    if (w.m_AreaIdx == static_cast<int>(i)) continue;
                    // As SearchIdx: +(c + 1) for a then b, -(c + 1) for b then a.
                    const int c = w.m_SearchIdx;
                    found.emplace_back(w.m_AreaIdx, m_PolyArea[static_cast<std::size_t>(w.m_AreaIdx)][static_cast<std::size_t>(c)].m_Idx == a ? c + 1 : -(c + 1));
                }
            bool reverse = false;
            for (const CSearchIdxWork& w : found) reverse = reverse || w.m_SearchIdx < 0;
            if (!reverse) return;
            face[p].m_Flag = CSpherePolyAreaFlag::SHARED;
            for (const CSearchIdxWork& w : found) {
                CSpherePolyArea& other = m_PolyArea[static_cast<std::size_t>(w.m_AreaIdx)];
                other[static_cast<std::size_t>(std::abs(w.m_SearchIdx) - 1)].m_Flag = CSpherePolyAreaFlag::SHARED;
            }
        });
        if (Step(progress)) code = 1;
    }

    std::vector<EdgesForPointTest> heights;
    if (code == 0)
        for (const CSpherePolyArea& face : m_PolyArea) heights.emplace_back(face.m_Area);
    for (std::size_t i = 0; i < m_PolyArea.size() && code == 0; ++i) {
        CSpherePolyArea& face = m_PolyArea[i];
        ForEachEdge(face.m_Area.size(), [&](std::size_t p, std::size_t q) {
            const CQelCoord2D& a = face.m_Area[p];
            const CQelCoord2D& b = face.m_Area[q];
            const CQelCoord2D mid((a.m_x + b.m_x) / 2, (a.m_y + b.m_y) / 2);
            for (std::size_t j = 0; j < m_PolyArea.size(); ++j) {
                if (j == i) continue;
                const CQelAreaCoord2D& other = m_PolyArea[j].m_Area;
                auto inArea = [&](const CQelCoord2D& x) { return heights[j].InArea(other, x); };
                const int where = inArea(mid);
                if (where == 1 || (where == -1 && (inArea(a) == 1 || inArea(b) == 1))) {
                    face[p].m_Flag = CSpherePolyAreaFlag::HIDDEN;
                    return;
                }
            }
        });
        if (Step(progress)) code = 1;
    }
    return code;
}

int CSphereBlkDataArrayNew::AddLineArray(CQelProgressCore* progress)
{
    int code = 0;
    for (std::size_t i = 0; i < m_PolyArea.size() && code == 0; ++i) {
        const CSpherePolyArea& face = m_PolyArea[i];
        ForEachEdge(face.size(), [&](std::size_t p, std::size_t q) {
            if (face[p].m_Flag >= 0) m_LineArray.Add(&m_PolyCoord, face[p].m_Idx, face[q].m_Idx);
        });
        if (Step(progress)) code = 1;
    }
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
        int code = cross ? CalcCrossPoint(progress) : 0;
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
        if (block.m_pt.size() >= 3 && std::fabs(block.CalcArea()) > 1e-8) blocks.push_back(block);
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
        auto type = [&](std::size_t k) { return m_PolyCoord[static_cast<std::size_t>(chain[k])].m_Type; };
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
