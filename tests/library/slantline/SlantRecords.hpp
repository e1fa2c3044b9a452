/*
 * Builds the expected bytes of a CSphereRatioParam record for a given version: its own fields are
 * written with PutValue in the reader's order, and each nested record is inserted as its own
 * library writer saves it. SphereRatioRecordBytes sets the layout: a version header, the sphere
 * ratio, the values and the blocks, then fields that appear, disappear or change form at fixed
 * versions; each helper above it appends one piece. Polygon lists and angle counts that the newest
 * layout lacks are passed in as arguments.
 */
#pragma once
// An independent writer of the slant-line check's binary records, laid out
// field by field for every version the readers take; nested records of
// other classes come from their own writers.

#include "SlantArchive.hpp"
#include "library/slantline/SphereRatioParam.hpp"

#include <cstdint>

namespace slanttest {

using testfiles::PutValue;
using Polygons = CSphereRatioParam::PolygonList;

inline void Append(Bytes& b, const Bytes& more)
{
    b.insert(b.end(), more.begin(), more.end());
}

// Another record's bytes through its own writer.
template <class T>
Bytes RecordOf(const T& value)
{
    // Each nested record goes through a scratch file, and the bytes returned are what that
    // record's own writer produced.
    const auto path = testfiles::ScratchPath(".part");
    return testfiles::SaveRecord(path, value);
}

inline void PutSphereRatio(Bytes& b, const SphereRatio& s)
{
    PutValue<std::int32_t>(b, s.m_nSpare);
    for (double v : s.m_Point) PutValue(b, v);
    PutValue(b, s.m_BaseValue);
    PutValue(b, s.m_PlanValue);
    for (std::int32_t v : s.m_nSpare2) PutValue(b, v);
}

inline void PutPolygons(Bytes& b, const Polygons& polygons)
{
    // An int32 polygon count, then for each polygon its point count and four doubles per point,
    // with m_zL last.
    PutValue<std::int32_t>(b, static_cast<std::int32_t>(polygons.size()));
    for (const auto& polygon : polygons) {
        PutValue<std::int32_t>(b, static_cast<std::int32_t>(polygon.size()));
        for (const CQelCoord3DEx& p : polygon)
            for (double v : {p.m_x, p.m_y, p.m_z, p.m_zL}) PutValue(b, v);
    }
}

inline void PutAngle(Bytes& b, const CSphereAngleParam& a)
{
    // Every angle written here carries the fixed inner version 1002.
    PutValue<std::int32_t>(b, 1002);
    PutValue<std::uint8_t>(b, a.m_Valid);
    for (double v : {a.m_Point.m_x, a.m_Point.m_y, a.m_Point.m_z, a.m_Direction, a.m_Elevation}) PutValue(b, v);
}

// A check point's record of any version. Older versions take the polygon
// lists for the blocks and, below 1005, the base annotations.
inline Bytes SphereRatioRecordBytes(int version, const CSphereRatioParam& r, const Polygons& base = {},
                                    const Polygons& plan = {}, int angleCount = -1)
{
    Bytes b;
    PutValue<std::int32_t>(b, version);
    PutSphereRatio(b, r.m_SphereRatio);
    PutValue(b, r.m_BaseValue1);
    PutValue(b, r.m_PlanValue1);
    // Versions up to 1003 carry two obsolete doubles and two obsolete blocks, 1004 and 1005 carry
    // four of each, and later versions carry none.
    const int obsolete = version <= 1003 ? 2 : 4;
    if (version <= 1005)
        for (int i = 0; i < obsolete; ++i) PutValue(b, 0.25);
    PutValue(b, r.m_WorkBaseValue);
    PutValue(b, r.m_WorkPlanValue);
    for (const CSphereRatioBlock* x : {&r.m_BaseBlock0, &r.m_PlanBlock0, &r.m_BaseBlock1, &r.m_PlanBlock1})
        Append(b, RecordOf(*x));
    if (version <= 1005) {
        CSphereRatioBlock dropped;
        // Each dropped block gets ratio 0.75 so that it differs from a default block.
        dropped.m_Ratio = 0.75;
        for (int i = 0; i < obsolete; ++i) Append(b, RecordOf(dropped));
    }
    // Up to 1006 the blocks are stored as two raw polygon lists; later versions store the m_Blocks
    // record instead.
    if (version <= 1006) {
        PutPolygons(b, base);
        PutPolygons(b, plan);
    } else {
        Append(b, RecordOf(r.m_Blocks));
    }
    Append(b, RecordOf(r.m_WorkBaseBlock));
    Append(b, RecordOf(r.m_WorkPlanBlock));
    if (version >= 1005) {
        Append(b, RecordOf(r.m_BaseAngle));
        Append(b, RecordOf(r.m_PlanAngle));
    } else if (version >= 1002) {
        // Version 1002 writes three angles with no count; 1003 and 1004 write angleCount first,
        // and with its default of -1 the count holds -1 and no angle follows. Only base angles
        // appear before 1005, and never more than m_BaseAngle holds.
        const int n = version == 1002 ? 3 : angleCount;
        if (version >= 1003) PutValue<std::int32_t>(b, n);
        for (int i = 0; i < n && i < static_cast<int>(r.m_BaseAngle.size()); ++i) PutAngle(b, r.m_BaseAngle[i]);
    }
    if (version >= 1008) {
        Append(b, RecordOf(r.m_BaseEdgePoint));
        Append(b, RecordOf(r.m_PlanEdgePoint));
    }
    if (version >= 1009) {
        // From 1009 on come the ends as four doubles and the m_bOwnEnds byte, and each later
        // version appends one more field.
        for (double v : {r.m_BegPoint.m_x, r.m_BegPoint.m_y, r.m_EndPoint.m_x, r.m_EndPoint.m_y}) PutValue(b, v);
        PutValue<std::uint8_t>(b, r.m_bOwnEnds);
    }
    if (version >= 1010) PutValue<std::uint8_t>(b, r.m_bKeepSide);
    if (version >= 1011) PutValue<std::int32_t>(b, r.m_nBaseTag);
    if (version >= 1012) Append(b, RecordOf(r.m_SectionLine));
    return b;
}

} // namespace slanttest
