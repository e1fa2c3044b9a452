#pragma once
// Memo polygon tables as a host element holds them, built contour by
// contour, and zone elements made of them in a running host.

#include "ACAPinc.h"
#include "host/emulator/Host.hpp"
#include "host/emulator/project/Project.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace platformtest {

// 1-based coordinates with closing repeats.
struct MemoPolygon {
    std::vector<API_Coord> coords{{0, 0}};
    std::vector<Int32> pends{0};
    std::vector<API_PolyArc> arcs;

    // Adds a contour given without its closing repeat; arcs index its
    // vertices from 1 within the contour.
    MemoPolygon& contour(const std::vector<API_Coord>& pts, std::vector<API_PolyArc> contourArcs = {})
    {
        const Int32 base = static_cast<Int32>(coords.size()) - 1;
        coords.insert(coords.end(), pts.begin(), pts.end());
        coords.push_back(pts.front());
        pends.push_back(static_cast<Int32>(coords.size()) - 1);
        for (API_PolyArc a : contourArcs) {
            a.begIndex += base;
            a.endIndex += base;
            arcs.push_back(a);
        }
        return *this;
    }
};

// A zone of that polygon (and reference polygon), read back from the host.
inline API_Element AddZone(host::Host& h, const MemoPolygon& m, bool manual = true, bool refLine = false,
                           const MemoPolygon* ref = nullptr)
{
    API_Element e = h.project().defaults(API_ZoneID);
    e.zone.manual = manual;
    e.zone.refLineFlag = refLine;
    host::StoredMemo memo;
    memo.coords = m.coords;
    memo.pends = m.pends;
    memo.parcs = m.arcs;
    e.zone.poly.nCoords = static_cast<Int32>(m.coords.size()) - 1;
    e.zone.poly.nSubPolys = static_cast<Int32>(m.pends.size()) - 1;
    e.zone.poly.nArcs = static_cast<Int32>(m.arcs.size());
    if (ref) {
        memo.addCoords = ref->coords;
        memo.addPends = ref->pends;
        memo.addParcs = ref->arcs;
        e.zone.refPoly.nCoords = static_cast<Int32>(ref->coords.size()) - 1;
        e.zone.refPoly.nSubPolys = static_cast<Int32>(ref->pends.size()) - 1;
        e.zone.refPoly.nArcs = static_cast<Int32>(ref->arcs.size());
    }
    const API_Guid guid = h.project().addElement(e, memo);
    API_Element read;
    std::memset(&read, 0, sizeof read);
    read.header.guid = guid;
    EXPECT_EQ(ACAPI_Element_Get(&read), NoError);
    return read;
}

} // namespace platformtest
