#pragma once
// Small blocks for the block-model tests.

#include "geometry/ArchiveFile.hpp"
#include "library/blocks/QelBlockCube.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <utility>
#include <vector>

namespace blockfix {

struct P {
    double x, y, z = 0.0, zL = 0.0;
};

// A block over the points as given, without profile; bounds and planes set
// unless asked not to.
template <class Points>
CQelBlockCube BlockOf(const Points& points, bool prepare = true)
{
    CQelBlockCube b;
    for (const P& p : points) {
        CQelBlockCoord v(p.x, p.y);
        v.SetZH(p.z, nullptr);
        v.SetZL(p.zL, nullptr);
        b.m_Coord.push_back(v);
    }
    if (prepare) {
        b.SetMinMax();
        b.GetPlaneEquation(false);
        b.GetPlaneEquation(true);
        b.SetType();
    }
    return b;
}

inline CQelBlockCube Block(std::initializer_list<P> points, bool prepare = true)
{
    return BlockOf(points, prepare);
}

// A block given flat planes at 0 whatever its outline.
inline CQelBlockCube Flat(CQelBlockCube b)
{
    b.SetTopPlaneParam(0, 0, 1, 0);
    b.SetBotPlaneParam(0, 0, 1, 0);
    return b;
}

inline CQelBlockCube UnitSquare(double top = 0.0)
{
    return Block({{0, 0, top}, {1, 0, top}, {1, 1, top}, {0, 1, top}});
}

inline std::vector<std::pair<double, double>> Plan(const CQelBlockCube& b)
{
    std::vector<std::pair<double, double>> out;
    for (const CQelBlockCoord& v : b.m_Coord) out.emplace_back(v.m_x, v.m_y);
    return out;
}

inline ::testing::AssertionResult SamePlan(const CQelBlockCube& b, std::vector<std::pair<double, double>> expected)
{
    auto got = Plan(b);
    bool same = got.size() == expected.size();
    for (std::size_t i = 0; same && i < got.size(); ++i)
        same = CQelCoord2D(got[i].first, got[i].second) == CQelCoord2D(expected[i].first, expected[i].second);
    if (same) return ::testing::AssertionSuccess();
    auto failure = ::testing::AssertionFailure() << "got";
    for (auto& [x, y] : got) failure << " (" << x << "," << y << ")";
    return failure;
}

// Plan outlines moved by a shift (survey coordinates) and drawn as blocks
// of one top height.
using Ring = std::vector<CQelCoord2D>;
using Rings = std::vector<Ring>;

struct Shift {
    double x, y;
};

inline CQelBlockCube FlatAt(const Ring& ring, Shift at, double top)
{
    std::vector<P> points;
    for (const CQelCoord2D& p : ring) points.push_back({p.m_x + at.x, p.m_y + at.y, top});
    return BlockOf(points);
}

// The outline in both directions, from every start vertex or as given.
inline std::vector<Ring> Variants(const Ring& ring, bool everyStart = true)
{
    std::vector<Ring> out;
    for (bool reversed : {false, true}) {
        Ring r = ring;
        if (reversed) std::reverse(r.begin(), r.end());
        for (std::size_t s = 0; s < (everyStart ? r.size() : 1); ++s) {
            out.push_back(r);
            std::rotate(r.begin(), r.begin() + 1, r.end());
        }
    }
    return out;
}

using testfiles::SaveRecord;

// A test over one class's binary record, through a scratch file.
template <class T>
class RecordTest : public ::testing::Test {
protected:
    std::filesystem::path path = testfiles::ScratchPath(".rec");

    testfiles::Bytes Save(const T& value) { return testfiles::SaveRecord(path, value); }
    bool Load(const testfiles::Bytes& bytes, T& value, int& budget)
    {
        return testfiles::LoadRecord(path, bytes, value, &budget);
    }
};

} // namespace blockfix
