// Outline chains: visible face edges strung into lists of pool indices, and
// a closed chain turned into an outline polygon of the result.
#include "library/core/QelAssert.hpp"
#include "library/sky/SphereBlkDataNew.hpp"

#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <utility>

namespace {

// Off the chord between its neighbours by more than this (chart units), a
// chord point is a corner of the outline.
constexpr double kChordOffLine = 1e-9;

std::uint64_t EdgeKey(int a, int b)
{
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(a)) << 32) | static_cast<std::uint32_t>(b);
}

template <class Map, class Key>
int CountOf(const Map& map, const Key& key)
{
    const auto at = map.find(key);
    return at == map.end() ? 0 : at->second;
}

template <class Map, class Key>
bool Holds(const Map& map, const Key& key)
{
    return CountOf(map, key) > 0;
}

} // namespace

// What the walks over the chains look for, counted: the edges, the points
// inside a chain, and the chains' ends. An edge whose points lie inside no
// chain and which repeats no edge either way meets nothing the walks act
// on, and goes onto an end without one. The edges that start or end a chain
// are counted apart as well, to tell a repeated edge that the cut walk
// would only find again.
struct CSphereBlkDataLineArrayArray::Index {
    std::unordered_map<std::uint64_t, int> edges, firstEdges, lastEdges;
    std::unordered_map<int, int> inner, fronts, backs;

    void Count(const CSphereBlkDataLineArray& chain, int by)
    {
        if (chain.empty()) return;
        fronts[chain.front()] += by;
        backs[chain.back()] += by;
        const std::size_t n = chain.size();
        if (n >= 2) {
            firstEdges[EdgeKey(chain[0], chain[1])] += by;
            lastEdges[EdgeKey(chain[n - 2], chain[n - 1])] += by;
        }
        for (std::size_t p = 1; p < n; ++p) {
            edges[EdgeKey(chain[p - 1], chain[p])] += by;
            if (p + 1 < n) inner[chain[p]] += by;
        }
    }

    // When a -> b is there and every a inside a chain goes on to b and every
    // b inside one comes from a, the cut walk can meet nothing before a copy
    // of the edge, and leaves the chains alone.
    bool OnlyRepeats(int a, int b) const
    {
        const std::uint64_t key = EdgeKey(a, b);
        const int all = CountOf(edges, key);
        return all > 0 && CountOf(inner, a) == all - CountOf(firstEdges, key)
            && CountOf(inner, b) == all - CountOf(lastEdges, key);
    }
};

void CSphereBlkDataLineArrayArray::Add(CSpherePolyCoordArray* pool, int a, int b)
{
    const std::pair<int, int> edge{a, b};
    Add(pool, &edge, &edge + 1);
}

void CSphereBlkDataLineArrayArray::Add(CSpherePolyCoordArray*, const std::pair<int, int>* first,
                                       const std::pair<int, int>* last)
{
    Index index;
    for (const CSphereBlkDataLineArray& chain : *this) index.Count(chain, 1);
    for (; first != last; ++first) Add(index, first->first, first->second);
}

void CSphereBlkDataLineArrayArray::Add(Index& index, int a, int b)
{
    for (std::size_t k = 0; k < m_DeleteLine.size(); ++k) {
        QEL_ASSERT(m_DeleteLine[k].size() == 2);
        if (m_DeleteLine[k].size() != 2) continue;
        const int first = m_DeleteLine[k].front(), last = m_DeleteLine[k].back();
        if ((first == a && last == b) || (first == b && last == a)) return;
    }

    // The same edge run the other way: the two cancel.
    const bool reversed = Holds(index.edges, EdgeKey(b, a));
    for (std::size_t c = 0; c < size() && reversed; ++c) {
        CSphereBlkDataLineArray& chain = (*this)[c];
        for (std::size_t p = 1; p < chain.size(); ++p) {
            if (chain[p - 1] != b || chain[p] != a) continue;
            index.Count(chain, -1);
            CSphereBlkDataLineArray before, after;
            before.assign(chain.begin(), chain.begin() + static_cast<std::ptrdiff_t>(p));
            after.assign(chain.begin() + static_cast<std::ptrdiff_t>(p), chain.end());
            const bool beforeHasEdge = before.size() >= 2, afterHasEdge = after.size() >= 2;
            if (!beforeHasEdge && !afterHasEdge) {
                erase(begin() + static_cast<std::ptrdiff_t>(c));
            } else if (!beforeHasEdge) {
                chain = after;
                index.Count(chain, 1);
            } else {
                chain = before;
                index.Count(chain, 1);
                if (afterHasEdge) {
                    push_back(after);
                    index.Count(back(), 1);
                }
            }
            return;
        }
    }

    // The edge already there, or an end of it inside a chain: cut the chain
    // there so that the branching point ends chains.
    if (index.OnlyRepeats(a, b)) return;
    const bool meets = Holds(index.inner, a) || Holds(index.inner, b) || Holds(index.edges, EdgeKey(a, b));
    // The chain keeps its first `keep` points, the rest (from the last of
    // them on) and the edge become chains of their own.
    auto cut = [&](CSphereBlkDataLineArray& chain, std::size_t keep) {
        index.Count(chain, -1);
        CSphereBlkDataLineArray rest;
        rest.assign(chain.begin() + static_cast<std::ptrdiff_t>(keep) - 1, chain.end());
        chain.resize(keep);
        index.Count(chain, 1);
        push_back(rest);
        index.Count(back(), 1);
        push_back(CSphereBlkDataLineArray{a, b});
        index.Count(back(), 1);
    };
    for (std::size_t c = 0; c < size() && meets; ++c) {
        const std::size_t n = (*this)[c].size();
        for (std::size_t p = 1; p < n; ++p) {
            CSphereBlkDataLineArray& chain = (*this)[c];
            if (chain[p - 1] == a) {
                if (chain[p] == b) return;
                if (p == 1) continue;
                cut(chain, p);
                return;
            }
            if (chain[p] == b && p + 1 < n) {
                cut(chain, p + 1);
                return;
            }
        }
    }

    // The edge goes on an end: only the end changes, and the point that was
    // the end goes inside unless the chain held it alone.
    if (Holds(index.fronts, b))
        for (CSphereBlkDataLineArray& chain : *this) {
            if (!chain.empty() && chain.front() == b) {
                chain.insert(chain.begin(), a);
                --index.fronts[b];
                ++index.fronts[a];
                ++index.edges[EdgeKey(a, b)];
                ++index.firstEdges[EdgeKey(a, b)];
                if (chain.size() > 2) {
                    ++index.inner[b];
                    --index.firstEdges[EdgeKey(b, chain[2])];
                } else {
                    ++index.lastEdges[EdgeKey(a, b)];
                }
                return;
            }
        }
    if (Holds(index.backs, a))
        for (CSphereBlkDataLineArray& chain : *this) {
            if (!chain.empty() && chain.back() == a) {
                chain.push_back(b);
                --index.backs[a];
                ++index.backs[b];
                ++index.edges[EdgeKey(a, b)];
                ++index.lastEdges[EdgeKey(a, b)];
                if (chain.size() > 2) {
                    ++index.inner[a];
                    --index.lastEdges[EdgeKey(chain[chain.size() - 3], a)];
                } else {
                    ++index.firstEdges[EdgeKey(a, b)];
                }
                return;
            }
        }
    push_back(CSphereBlkDataLineArray{a, b});
    index.Count(back(), 1);
}

int CSphereBlkDataLineArray::TypeBetween(const CSphereCoordD2D& prev, const CSphereCoordD2D& cur,
                                         const CSphereCoordD2D& next)
{
    if (cur.m_Type != kChordPoint) return cur.m_Type;
    // Run on through, the point lies on the chord between its neighbours.
    // Where the union turned there from one wall's chord onto the edge of a
    // block behind, it is that corner, and dropped, the chord from the wall's
    // sample to the far block's covered the sky between them (expanding
    // while projecting, 6e-3 of the sky at 10 degrees).
    const double ux = next.m_XY.m_x - prev.m_XY.m_x, uy = next.m_XY.m_y - prev.m_XY.m_y;
    const double vx = cur.m_XY.m_x - prev.m_XY.m_x, vy = cur.m_XY.m_y - prev.m_XY.m_y;
    const double len = std::hypot(ux, uy);
    return len > 0 && std::fabs(ux * vy - uy * vx) > kChordOffLine * len ? 1 : kChordPoint;
}

bool CSphereBlkDataLineArray::IsDeletable(const CSphereCoordD2D& prev, const CSphereCoordD2D& cur,
                                          const CSphereCoordD2D& next, int step, bool keepSamples)
{
    if (step <= 0) return false;
    // Within the tolerance an azimuth does not move: a point there turns a
    // corner (a sample that fell on the end of an edge seen edge-on), however
    // the rounding orders the two.
    const int before = fcomp_sphereratio(cur.m_AD - prev.m_AD), after = fcomp_sphereratio(next.m_AD - cur.m_AD);
    const bool oneWay = before != 0 && before == after;
    if (!oneWay) return false;
    const double m = std::fmod(std::fabs(cur.m_AD * 180 / SphereRatioPi()), static_cast<double>(step));
    const int type = TypeBetween(prev, cur, next);
    switch (keepSamples && type == 0 ? 1 : type) {
    case 0:
    case 2:
    case kChordPoint:
        return true;
    case 1:
        return prev.m_AE == 0 && cur.m_AE == 0 && next.m_AE == 0 && fcomp_sphereratio(m) != 0
            && fcomp_sphereratio(m - step) != 0 && fcomp_sphereratio(cur.m_AE) == 0;
    default:
        return false;
    }
}

CSphereRatioBlockParam CSphereBlkDataLineArray::GetSphereRatioBlock(int step, CSpherePolyCoordArray& pool,
                                                                    bool keepSamples) const
{
    CSphereRatioBlockParam block;
    if (empty()) return block;
    QEL_ASSERT(front() == back());
    if (front() != back()) return block;
    const std::size_t n = size() - 1;
    auto at = [&](std::size_t k) -> const CSphereCoordD2D& { return pool[static_cast<std::size_t>((*this)[k])]; };
    // A kept sample a hair's azimuth beside a neighbour adds nothing to the
    // wall's line but a point that later steps may take for that neighbour.
    auto beside = [&](std::size_t a, std::size_t b) {
        return std::fabs(at(a).m_AD - at(b).m_AD) < 1e-4 && std::fabs(at(a).m_AE - at(b).m_AE) < 1e-4;
    };
    auto crowded = [&](std::size_t prev, std::size_t k, std::size_t next) {
        return keepSamples && at(k).m_Type == 0 && (beside(prev, k) || beside(k, next));
    };
    for (std::size_t k = 0; k < n; ++k) {
        const std::size_t prev = k == 0 ? n - 1 : k - 1;
        const std::size_t next = k + 1 == n ? 0 : k + 1;
        if (!IsDeletable(at(prev), at(k), at(next), step, keepSamples) && !crowded(prev, k, next))
            block.m_pt.push_back(at(k));
    }
    block.DeleteVertPoint();
    block.ConvertCoordXY();
    block.CheckCross();
    block.m_area = block.CalcArea();
    return block;
}
