// Outlines drawn by hand or taken from a drawing often touch themselves
// without crossing: a vertex repeated (or nearly), a vertex on another
// edge, a slit walked there and back to reach a courtyard, corners that
// touch, a spike of no width. A block has no holes, and a division or a
// convex split needs an outline that never meets itself, so such an outline
// is taken apart into the simple outlines of the same region.
#include "library/blocks/QelBlockCubeArray.hpp"
#include "library/geometry/QelCommon.hpp"

#include <algorithm>
#include <map>
#include <utility>

namespace {

using Walk = std::vector<int>;

// The closed walk as positions in a list of distinct plan points: points
// within the outline tolerance of an earlier one are that one.
struct Walker {
    std::vector<CQelBlockCoord> points;
    Walk walk;

    explicit Walker(const CQelBlockCube& block)
    {
        for (const CQelBlockCoord& v : block.m_Coord) {
            const auto same = std::find_if(
                points.begin(), points.end(), [&v](const CQelBlockCoord& p) { return p.CQelCoord2D::operator==(v); });
            walk.push_back(static_cast<int>(same - points.begin()));
            if (same == points.end()) points.push_back(v);
        }
    }

    // Each edge passes through the points lying on it, in order.
    void SplitEdgesAtPoints()
    {
        const double T = 2.5e-5;
        Walk out;
        const std::size_t n = walk.size();
        for (std::size_t i = 0; i < n; ++i) {
            const int a = walk[i], b = walk[(i + 1) % n];
            out.push_back(a);
            double c = 1.0, s = 0.0, len = 0.0;
            CalcCosSin(points[static_cast<std::size_t>(a)], points[static_cast<std::size_t>(b)], &c, &s, &len);
            std::vector<std::pair<double, int>> on;
            for (std::size_t k = 0; k < points.size(); ++k) {
                const CQelBlockCoord& p = points[k];
                const CQelBlockCoord& from = points[static_cast<std::size_t>(a)];
                const double u = (p.m_x - from.m_x) * c + (p.m_y - from.m_y) * s;
                const double w = -(p.m_x - from.m_x) * s + (p.m_y - from.m_y) * c;
                if (____fcmp(w) == 0 && T < u && u < len - T) on.emplace_back(u, static_cast<int>(k));
            }
            std::sort(on.begin(), on.end());
            for (const auto& [u, k] : on) out.push_back(k);
        }
        walk.swap(out);
    }
};

// The count positions of the walk from first on, around its end.
Walk Slice(const Walk& walk, std::size_t first, std::size_t count)
{
    Walk part;
    for (std::size_t k = 0; k < count; ++k) part.push_back(walk[(first + k) % walk.size()]);
    return part;
}

// Splits the walk at an edge walked both ways (a slit, a spike) or else at
// a point it passes twice; false when it passes no point twice.
bool SplitOnce(Walk& walk, std::vector<Walk>& rest)
{
    // Points repeated one after the other are one.
    walk.erase(std::unique(walk.begin(), walk.end()), walk.end());
    while (walk.size() > 1 && walk.front() == walk.back()) walk.pop_back();
    const std::size_t n = walk.size();
    if (n < 3) {
        walk.clear();
        return true;
    }
    std::map<std::pair<int, int>, std::size_t> edges;
    for (std::size_t i = 0; i < n; ++i) edges.emplace(std::pair {walk[i], walk[(i + 1) % n]}, i);
    for (std::size_t i = 0; i < n; ++i) {
        const auto back = edges.find({walk[(i + 1) % n], walk[i]});
        if (back == edges.end()) continue;
        const std::size_t j = back->second;
        rest.push_back(Slice(walk, i + 1, (j + n - i - 1) % n));
        walk = Slice(walk, j + 1, (i + n - j - 1) % n);
        return true;
    }
    std::map<int, std::size_t> seen;
    for (std::size_t j = 0; j < n; ++j) {
        const auto [at, fresh] = seen.emplace(walk[j], j);
        if (fresh) continue;
        const std::size_t i = at->second;
        rest.push_back(Slice(walk, j, n - (j - i)));
        walk = Slice(walk, i, j - i);
        return true;
    }
    return false;
}

// Whether the region of inner lies in that of outer. The two outlines
// touch but never cross, so one point of inner off outer's outline tells:
// its vertices and the middles of its edges are tried (a loop in a bay
// may have every vertex on the bay's outline).
bool Within(const CQelBlockCube& inner, const CQelBlockCube& outer)
{
    const std::size_t n = inner.m_Coord.size();
    for (std::size_t i = 0; i < n; ++i) {
        const CQelBlockCoord& a = inner.m_Coord[i];
        const CQelBlockCoord& b = inner.m_Coord[(i + 1) % n];
        for (const CQelCoord2D& p : {CQelCoord2D(a.m_x, a.m_y), CQelCoord2D((a.m_x + b.m_x) / 2, (a.m_y + b.m_y) / 2)}) {
            const int in = outer.InArea(p);
            if (in != -1) return in == 1;
        }
    }
    // On the outline all round: the same region.
    return true;
}

} // namespace

bool CQelBlockCube::MeetsItself() const
{
    return Walker(*this).points.size() != m_Coord.size() || !CheckCross();
}

std::vector<CQelBlockCube> CQelBlockCube::SimpleOutlines() const
{
    Walker walker(*this);
    if (walker.points.size() == m_Coord.size() && CheckCross()) return {*this};
    walker.SplitEdgesAtPoints();

    std::vector<Walk> todo {walker.walk};
    std::vector<Walk> rings;
    while (!todo.empty()) {
        Walk walk = std::move(todo.back());
        todo.pop_back();
        while (SplitOnce(walk, todo))
            if (walk.empty()) break;
        if (!walk.empty()) rings.push_back(std::move(walk));
    }

    // Rings turning as the whole outline are parts; the others are
    // courtyards in them.
    const bool turnsLeft = CalcArea(m_Coord) >= 0;
    std::vector<CQelBlockCube> parts, holes;
    for (const Walk& ring : rings) {
        CQelBlockCube piece = *this;
        piece.m_Coord.clear();
        for (int k : ring) piece.m_Coord.push_back(walker.points[static_cast<std::size_t>(k)]);
        const double area = CalcArea(piece.m_Coord);
        if (fcmp9(area) == 0) continue;
        if (!piece.CheckCross()) return {};
        piece.SetMinMax();
        if (!piece.GetPlaneEquation(false) || !piece.GetPlaneEquation(true)) return {};
        ((area > 0) == turnsLeft ? parts : holes).push_back(std::move(piece));
    }
    // A part within another covers its region twice.
    for (std::size_t i = 0; i < parts.size(); ++i)
        for (std::size_t j = 0; j < parts.size(); ++j)
            if (i != j && parts[i].Menseki() <= parts[j].Menseki() && Within(parts[i], parts[j])) return {};

    std::vector<CQelBlockCubeArray> pieces(parts.size());
    for (std::size_t i = 0; i < parts.size(); ++i) pieces[i].push_back(parts[i]);
    for (const CQelBlockCube& hole : holes) {
        // The smallest part around the courtyard; a courtyard in none is a
        // loop turning against the outline, which crosses itself.
        std::size_t around = parts.size();
        for (std::size_t i = 0; i < parts.size(); ++i)
            if (Within(hole, parts[i]) && (around == parts.size() || parts[i].Menseki() < parts[around].Menseki()))
                around = i;
        std::vector<CQelBlockCube> convex;
        if (around == parts.size() || !hole.CutBlock(nullptr, convex, 0)) return {};
        pieces[around] = pieces[around].SubBlock(nullptr, hole, nullptr);
    }
    std::vector<CQelBlockCube> out;
    for (const CQelBlockCubeArray& list : pieces) out.insert(out.end(), list.begin(), list.end());
    return out;
}
