/*
 * Reads, writes and compares a slant-line check record and its list of road distances. LoadData
 * resets the record, keeping only its list position, and LoadRecord then reads the stored fields
 * in the order their record version (1000 up to kRecordVersion) laid them out, turning older
 * layouts (outline lists, calculation codes, planned buildings, a single crossing-point line) into
 * the current members. SaveData always writes the current version in one fixed order, which
 * LoadRecord's newest path mirrors field by field. Serialize uses a different order and gates
 * fields on the archive's own version.
 */
#include "library/slantline/SyasenCheckBlockParam.hpp"

#include "library/geometry/QelArchive.hpp"
#include "library/geometry/QelRecord.hpp"

#include <exception>

namespace {

// A check point's record holds at least its packed point.
constexpr long long kMinPointBytes = SphereRatio::kBytes;
// A crossing-point record: x, y, z and the type.
constexpr long long kCrsPointBytes = 28;

// Outline lists of old records into a block list, with the marks given.
bool LoadOutlines(CQelFileIO& file, int* budget, CQelBlockCubeArray& blocks, bool syasen, bool hikage)
{
    // The outlines are read in full before any block is built, so a failed read adds no block to
    // the list.
    CSphereRatioParam::PolygonList polygons;
    return CSphereRatioParam::LoadBlockData(file, budget, polygons)
        && CSphereRatioParam::AddBlockSub(polygons, syasen, hikage, blocks);
}

bool SkipOutlines(CQelFileIO& file, int* budget)
{
    // Read only to move the file past the outlines; the polygons are then dropped.
    CSphereRatioParam::PolygonList dropped;
    return CSphereRatioParam::LoadBlockData(file, budget, dropped);
}

// Reads in the listed order and stops at the first failure, so the values before it hold their new
// contents and those after it keep theirs.
bool ReadDoubles(CQelFileIO& file, int* budget, std::initializer_list<double*> values)
{
    for (double* v : values)
        if (!QelRecordRead(file, budget, *v)) return false;
    return true;
}

// Writes in order and stops at the first failed write, which can leave only part of the run in the
// file.
bool WriteDoubles(CQelFileIO& file, std::initializer_list<double> values)
{
    for (double v : values)
        if (!QelRecordWrite(file, v)) return false;
    return true;
}

// An old planned building as a plan block; false for an outline without
// area, which no block can hold.
bool AddPlanBuilding(const CPlanBuilding& plan, CQelBlockCubeArray& blocks)
{
    // A building without points adds no block and still counts as a success.
    if (plan.m_PlanParam.empty()) return true;
    CQelBlockCube block;
    for (const CPlanBuildingParam& p : plan.m_PlanParam) {
        // Each point becomes a block vertex with its upper height from m_z and its lower height
        // from m_zL.
        CQelBlockCoord v(p.m_Point.m_x, p.m_Point.m_y);
        v.SetZH(p.m_Point.m_z, nullptr);
        v.SetZL(p.m_Point.m_zL, nullptr);
        block.Append(v);
    }
    block.SetType();
    block.SetPpNo(nullptr, 0, -1);
    block.SetMark(false);
    block.SetPlanBlock();
    // Both planes are computed before the test, so neither call is skipped by short-circuit
    // evaluation.
    const bool top = block.GetPlaneEquation(false);
    const bool bottom = block.GetPlaneEquation(true);
    // Only a block of three or more vertices must have both planes; one with fewer is added as it
    // is.
    if (block.GetSize() >= 3 && !(top && bottom)) return false;
    blocks.AddBlock(block);
    return true;
}

} // namespace

// ---- road distances

void CSyasenCheckRoadDistanceArray::Add(double value)
{
    // Values are compared exactly, so 1.0 and 1.0000001 are both kept; each add scans the whole
    // list.
    for (double v : *this)
        if (v == value) return;
    push_back(value);
}

bool CSyasenCheckRoadDistanceArray::Serialize(CQelArchive2& ar)
{
    ar.SerializeClassTag("CSyasenCheckRoadDistanceArray", 2);
    // The element callback always reports success; any failure stays in the archive's error state
    // for the caller to check.
    QelSerializeList(ar, static_cast<std::vector<double>&>(*this), sizeof(double), [&ar](double& v) {
        ar.Serialize(v);
        return true;
    });
    return true;
}

// ---- the record

bool CSyasenCheckBlockParam::operator==(const CSyasenCheckBlockParam& o) const
{
    // The road distances are compared as plain vectors of doubles, element by element and in
    // order.
    return m_No == o.m_No && m_EdgeNo == o.m_EdgeNo && m_SubNo == o.m_SubNo && m_ExtValue1 == o.m_ExtValue1
        && m_ExtValue2 == o.m_ExtValue2 && m_ExtRatio == o.m_ExtRatio && m_ExtNo == o.m_ExtNo
        && static_cast<const std::vector<double>&>(m_RoadDistance) == o.m_RoadDistance
        && m_GrdHeight == o.m_GrdHeight && m_AreaEdgeNo == o.m_AreaEdgeNo && m_Value1 == o.m_Value1
        && m_Value2 == o.m_Value2 && m_Value3 == o.m_Value3 && !(m_CalcKind != o.m_CalcKind)
        && !(m_Block != o.m_Block) && !(m_BasicCpnt != o.m_BasicCpnt) && !(m_RadialCpnt != o.m_RadialCpnt)
        && !(m_SrcBlock != o.m_SrcBlock) && !(m_SiteBlock != o.m_SiteBlock) && m_CpntLine == o.m_CpntLine
        && !(m_BaseEdgePoint != o.m_BaseEdgePoint) && !(m_PlanEdgePoint != o.m_PlanEdgePoint)
        && m_CpntDistance == o.m_CpntDistance && m_CpntPitch == o.m_CpntPitch && m_BegHeight == o.m_BegHeight
        && m_EndHeight == o.m_EndHeight && m_BegPoint == o.m_BegPoint && m_EndPoint == o.m_EndPoint
        && m_Length == o.m_Length && m_RangeBeg == o.m_RangeBeg && m_RangeEnd == o.m_RangeEnd
        && m_bMidPoint == o.m_bMidPoint && m_MidPoint == o.m_MidPoint && m_UsedPitch == o.m_UsedPitch
        && m_DataType == o.m_DataType && !(m_SectionLine != o.m_SectionLine);
}

std::string CSyasenCheckBlockParam::GetDataTypeName(DATATYPE type)
{
    switch (type) {
    // Any value outside these four cases, such as an integer cast from a stored record, falls
    // through to the fallback name.
    case DATA_AUTO: return "自動";
    case DATA_MANUAL: return "任意";
    case DATA_FUKUGOU_RINCHI: return "複合隣地";
    case DATA_SAICHIKU: return "再地区";
    }
    return "不明";
}

bool CSyasenCheckBlockParam::Serialize(CQelArchive2& ar)
{
    const int version = ar.GetVersion();
    ar.SerializeClassTag("CSyasenCheckBlockParam", 2);
    ar.Serialize(m_No);
    ar.Serialize(m_EdgeNo);
    ar.Serialize(m_SubNo);
    // Archives before version 16 hold a single road distance: saving writes the first one (0.0 for
    // an empty list), and loading replaces the list with that one value.
    if (version < 16) {
        double first = m_RoadDistance.empty() ? 0.0 : m_RoadDistance.front();
        ar.Serialize(first);
        if (ar.IsLoading()) {
            m_RoadDistance.clear();
            m_RoadDistance.push_back(first);
        }
    } else if (!m_RoadDistance.Serialize(ar)) {
        return false;
    }
    ar.Serialize(m_GrdHeight);
    ar.Serialize(m_AreaEdgeNo);
    // These ten doubles are read and written in this order; changing the order would misread
    // existing archives.
    for (double* v : {&m_Value1, &m_Value2, &m_Value3, &m_CpntDistance, &m_CpntPitch, &m_BegHeight, &m_EndHeight,
                      &m_Length, &m_RangeBeg, &m_RangeEnd})
        ar.Serialize(*v);
    ar.Serialize(m_bMidPoint);
    ar.Serialize(m_UsedPitch);
    // The type goes through a 32-bit integer so the archive layout does not depend on the enum's
    // width; a loaded value is cast without a range check.
    std::int32_t type = m_DataType;
    ar.Serialize(type);
    m_DataType = static_cast<DATATYPE>(type);
    // Archives older than version 26 (or 27 for m_ExtNo) leave these members with whatever they
    // held before the call.
    if (version >= 26)
        for (double* v : {&m_ExtValue1, &m_ExtValue2, &m_ExtRatio}) ar.Serialize(*v);
    if (version >= 27) ar.Serialize(m_ExtNo);
    // Scalar errors stop the read before the nested members are attempted.
    if (ar.GetError() != 0) return false;
    // Nested members follow in a fixed order, and short-circuit evaluation stops at the first one
    // that fails.
    if (!m_CalcKind.Serialize(ar) || !m_Block.Serialize2(ar) || !m_BasicCpnt.Serialize(ar)
        || !m_RadialCpnt.Serialize(ar) || !m_SrcBlock.Serialize2(ar) || !m_SiteBlock.Serialize2(ar)
        || !m_CpntLine.Serialize(ar) || !m_BaseEdgePoint.Serialize(ar) || !m_PlanEdgePoint.Serialize(ar)
        || !m_BegPoint.Serialize(ar) || !m_EndPoint.Serialize(ar) || !m_MidPoint.Serialize(ar))
        return false;
    // Section lines exist only in archives from version 14 on.
    if (version >= 14 && !m_SectionLine.Serialize(ar)) return false;
    return ar.GetError() == 0;
}

bool CSyasenCheckBlockParam::SaveData(CQelFileIO& file) const
{
    // A point list is stored as a 32-bit count followed by each point's own record.
    auto savePoints = [&file](const CSphereRatioParamArray& points) {
        if (!QelRecordWrite(file, static_cast<std::int32_t>(points.size()))) return false;
        for (const CSphereRatioParam& p : points)
            if (!p.SaveData(file)) return false;
        return true;
    };
    // The order matches LoadRecord's newest path. The empty block list fills the slot LoadRecord
    // drops from 1013 on, the second m_CpntDistance fills the double it skips from 1018 on, and
    // only the first road distance is stored. m_No and the extended values are not written.
    return QelRecordWrite(file, static_cast<std::int32_t>(kRecordVersion)) && QelRecordWrite(file, m_EdgeNo)
        && QelRecordWrite(file, m_SubNo) && WriteDoubles(file, {m_GrdHeight, m_Value1, m_Value2, m_Value3})
        && QelRecordWrite(file, m_AreaEdgeNo)
        && WriteDoubles(file, {m_CpntDistance, m_BegHeight, m_EndHeight, m_Length, m_RangeBeg, m_RangeEnd})
        && m_BegPoint.SaveData(file) && m_EndPoint.SaveData(file) && QelRecordWrite(file, m_bMidPoint)
        && m_MidPoint.SaveData(file) && m_CalcKind.SaveData(file) && m_Block.SaveData(file)
        && savePoints(m_RadialCpnt) && savePoints(m_BasicCpnt) && m_SrcBlock.SaveData(file)
        && CQelBlockCubeArray().SaveData(file) && m_CpntLine.SaveData(file) && QelRecordWrite(file, m_UsedPitch)
        && m_SiteBlock.SaveData(file) && m_BaseEdgePoint.SaveData(file) && m_PlanEdgePoint.SaveData(file)
        && QelRecordWrite(file, static_cast<std::int32_t>(m_DataType)) && WriteDoubles(file, {m_CpntDistance, m_CpntPitch})
        && m_SectionLine.SaveData(file)
        && QelRecordWrite(file, m_RoadDistance.empty() ? 0.0 : m_RoadDistance.front());
}

// Stored as a polygon count, then for each polygon its vertex count and vertices.
bool CSyasenCheckBlockParam::SaveBlockData(CQelFileIO& file, const PolygonList& polygons)
{
    if (!QelRecordWrite(file, static_cast<std::int32_t>(polygons.size()))) return false;
    for (const auto& polygon : polygons) {
        if (!QelRecordWrite(file, static_cast<std::int32_t>(polygon.size()))) return false;
        for (const CQelCoord3DEx& p : polygon)
            if (!p.SaveData(file)) return false;
    }
    return true;
}

bool CSyasenCheckBlockParam::LoadData(CQelFileIO& file, int* budget)
{
    // Every version reads into a fresh check: what a version does not store
    // takes its default, whatever the check held. The position in a list
    // is not stored; it stays the list's.
    const std::int32_t position = m_No;
    *this = CSyasenCheckBlockParam();
    m_No = position;
    // A list that cannot be given its stored size fails the read.
    try {
        // On failure the record keeps whatever was read before the failure, on top of fresh
        // defaults.
        return LoadRecord(file, budget);
    } catch (const std::exception&) {
        return false;
    }
}

// Calculation codes of old records as calculation kinds; false for a code
// these records never held.
bool CSyasenCheckBlockParam::SetOldCalcCode(int code)
{
    // Example: code 3 gives calculation type 0, cut types 1 and block types 2; code 0 gives cut
    // types 0 and block types 0.
    if (code < 0 || code > 3) return false;
    CSyasenCheckCalcKind& k = m_CalcKind;
    k.m_BegCpntLength = k.m_EndCpntLength = 0.0;
    k.m_CalcType = code == 1 ? 1 : 0;
    k.m_BegCpntType = k.m_EndCpntType = 0;
    k.m_BegCutType = k.m_EndCutType = code == 3 ? 1 : 0;
    k.m_BegBlockType = k.m_EndBlockType = code == 0 ? 0 : 2;
    k.m_BegBlockLength = k.m_EndBlockLength = 0.0;
    return true;
}

// A check point of versions up to 1003: its packed point, two results and
// its outline lists.
bool CSyasenCheckBlockParam::LoadOldCheckPoint(CQelFileIO& file, int* budget, int version, CSphereRatioParam& point)
{
    // Version 1000 holds only the packed point, 1001 adds the two result blocks, 1002 adds the
    // first outline list, and 1003 alone adds a second list with the other mark.
    if (!point.m_SphereRatio.LoadData(file, budget)) return false;
    if (version >= 1001 && (!point.m_BaseBlock0.LoadData(file, budget) || !point.m_PlanBlock0.LoadData(file, budget)))
        return false;
    if (version >= 1002 && !LoadOutlines(file, budget, point.m_Blocks, true, false)) return false;
    if (version == 1003 && !LoadOutlines(file, budget, point.m_Blocks, false, true)) return false;
    return true;
}

bool CSyasenCheckBlockParam::LoadRecord(CQelFileIO& file, int* budget)
{
    std::int32_t v = 0;
    if (!QelRecordRead(file, budget, v)) return false;
    // Newer or unknown versions are rejected before any field is read.
    if (v < 1000 || v > kRecordVersion) return false;
    if (!QelRecordRead(file, budget, m_EdgeNo)) return false;
    // The sub number and ground height exist from 1014 on.
    if (v >= 1014 && (!QelRecordRead(file, budget, m_SubNo) || !QelRecordRead(file, budget, m_GrdHeight))) return false;
    if (v >= 1015 && !ReadDoubles(file, budget, {&m_Value1, &m_Value2, &m_Value3})) return false;
    if (v >= 1008) {
        if (!QelRecordRead(file, budget, m_AreaEdgeNo)) return false;
        // Version 1008 stored an area edge number that is read to stay in step but replaced by -1.
        if (v == 1008) m_AreaEdgeNo = -1;
    }
    if (v >= 1007
        && (!ReadDoubles(file, budget, {&m_CpntDistance, &m_BegHeight, &m_EndHeight, &m_Length, &m_RangeBeg, &m_RangeEnd})
            || !m_BegPoint.LoadData(file, budget) || !m_EndPoint.LoadData(file, budget)))
        return false;
    if (v >= 1010 && (!QelRecordRead(file, budget, m_bMidPoint) || !m_MidPoint.LoadData(file, budget))) return false;
    // Versions up to 1004 hold two 32-bit values here, which are read and dropped.
    for (int i = 0; v <= 1004 && i < 2; ++i) {
        std::int32_t skipped = 0;
        if (!QelRecordRead(file, budget, skipped)) return false;
    }

    CSyasenCheckCalcKind& kind = m_CalcKind;
    if (v >= 1007) {
        if (!kind.LoadData(file, budget)) return false;
        // Before 1017, calculation type 1 implied block type 4 at both ends.
        if (v < 1017 && kind.m_CalcType == 1) kind.m_BegBlockType = kind.m_EndBlockType = 4;
    } else if (v >= 1002) {
        std::int32_t code = 0;
        if (!QelRecordRead(file, budget, code) || !SetOldCalcCode(code)) return false;
    }
    // Older records know the basic calculation only: the fresh kind's.

    if (v <= 1012 ? !LoadOutlines(file, budget, m_Block, true, false) : !m_Block.LoadData(file, budget)) return false;

    int count = 0;
    // kMinPointBytes is passed as the least size of one point record.
    if (!QelRecordReadCount(file, budget, count, kMinPointBytes)) return false;
    // Each radial point is read in its version's layout. Versions 1004 to 1006 need the
    // calculation kind, which is why the kind is loaded above.
    const bool radial = QelRecordReadGrowing(m_RadialCpnt, count, [&](CSphereRatioParam& point, int) {
        bool ok = false;
        if (v >= 1007)
            ok = point.LoadData(file, budget);
        else if (v >= 1004)
            ok = point.LoadOldData(file, budget, kind);
        else
            ok = LoadOldCheckPoint(file, budget, v, point);
        // A point without its own ends takes the record's begin and end points read earlier
        // (defaults before 1007) and is then marked as having them.
        if (ok && !point.m_bOwnEnds) {
            point.m_BegPoint = m_BegPoint;
            point.m_EndPoint = m_EndPoint;
            point.m_bOwnEnds = true;
        }
        return ok;
    });
    if (!radial) return false;
    if (v >= 1007) {
        if (!QelRecordReadCount(file, budget, count, kMinPointBytes)) return false;
        const auto read = [&file, budget](CSphereRatioParam& point, int) { return point.LoadData(file, budget); };
        if (!QelRecordReadGrowing(m_BasicCpnt, count, read)) return false;
    } else {
        // Before 1007 only one point list exists, so the basic list gets a copy of the radial one.
        m_BasicCpnt = m_RadialCpnt;
    }

    // Up to 1002 the planned buildings become plan blocks; from 1003 to 1012 the plan outlines are
    // read into m_Block with the marks false, true.
    if (v <= 1002) {
        if (!QelRecordReadCount(file, budget, count, CPlanBuilding::kMinRecordBytes)) return false;
        for (int i = 0; i < count; ++i) {
            CPlanBuilding plan;
            if (!plan.LoadData(file, budget) || !AddPlanBuilding(plan, m_Block)) return false;
        }
    } else if (v <= 1012 && !LoadOutlines(file, budget, m_Block, false, true)) {
        return false;
    }
    // Outline pairs of the old calculation codes 2 and 3.
    const auto takeCode = [&kind](int cut) {
        // These tests match SetOldCalcCode: code 2 gives cut 0 and block 2, and code 3 gives cut 1
        // and block 2. So pair 0 is kept for code 2 and pair 1 for code 3.
        return kind.m_CalcType == 0 && kind.m_BegCutType == cut && kind.m_BegBlockType == 2;
    };
    // Version 1006 stores two outline pairs and 1003 to 1005 store one; outside 1003 to 1006 the
    // loop does not run. Example: at v=1005 with code 3, takeCode(0) is false, so the pair is
    // skipped.
    for (int pair = 0; pair < (v == 1006 ? 2 : 1) && v >= 1003 && v <= 1006; ++pair) {
        if (takeCode(pair)) {
            if (!LoadOutlines(file, budget, m_Block, true, false) || !LoadOutlines(file, budget, m_Block, false, true))
                return false;
        } else if (!SkipOutlines(file, budget) || !SkipOutlines(file, budget)) {
            return false;
        }
    }

    // Source blocks are stored as outlines from 1007 to 1012 and as a block list from 1013 on.
    if (v >= 1007 && v <= 1012 && !LoadOutlines(file, budget, m_SrcBlock, false, false)) return false;
    if (v >= 1013 && !m_SrcBlock.LoadData(file, budget)) return false;
    // An extra outline list (1009 to 1012) or block list (1013 on) follows and is read only to be
    // dropped.
    if (v >= 1009 && v <= 1012 && !SkipOutlines(file, budget)) return false;
    if (v >= 1013) {
        CQelBlockCubeArray dropped;
        if (!dropped.LoadData(file, budget)) return false;
    }
    // Up to 1009, duplicate blocks are removed from every block list read.
    if (v <= 1009) {
        m_Block.EraseSameBlock();
        m_SrcBlock.EraseSameBlock();
        for (CSphereRatioParam& point : m_RadialCpnt) point.m_Blocks.EraseSameBlock();
    }

    if (v >= 1017) {
        if (!m_CpntLine.LoadData(file, budget)) return false;
    } else if (v >= 1011) {
        // Versions 1011 to 1016 stored one crossing-point line as a count followed by its points.
        std::int32_t n = 0;
        if (!QelRecordRead(file, budget, n)) return false;
        if (n > 0) {
            CQelCoord3DCrsPntArray line;
            // The count as a list record's: it must fit the rest.
            const long long bytes = static_cast<long long>(n) * kCrsPointBytes;
            // Example: n=1000 needs 28000 bytes, and it must fit both the budget and the bytes
            // left in the file before the list is resized.
            if (bytes > *budget || bytes > file.GetFileSize() - file.GetFilePosition()) return false;
            line.resize(static_cast<std::size_t>(n));
            for (CQelCoord3DCrsPnt& p : line)
                if (!p.LoadData(file, budget)) return false;
            m_CpntLine.assign(1, line);
        } else {
            m_CpntLine.clear();
        }
    }
    if (v >= 1012) {
        if (!QelRecordRead(file, budget, m_UsedPitch)) return false;
        // Only version 1012 stores the site block as outlines.
        if (v == 1012 ? !LoadOutlines(file, budget, m_SiteBlock, false, false) : !m_SiteBlock.LoadData(file, budget))
            return false;
    }
    // Edge point sets exist from 1016 on; their own LoadData places their points anew.
    if (v >= 1016 && (!m_BaseEdgePoint.LoadData(file, budget) || !m_PlanEdgePoint.LoadData(file, budget))) return false;
    if (v >= 1021) {
        std::int32_t type = 0;
        if (!QelRecordRead(file, budget, type)) return false;
        m_DataType = static_cast<DATATYPE>(type);
    } else if (v >= 1017) {
        std::uint8_t manual = 0;
        if (!QelRecordRead(file, budget, manual)) return false;
        m_DataType = manual != 0 ? DATA_MANUAL : DATA_AUTO;
    }
    double skipped = 0.0;
    // From 1018 on a double is stored here that is read and dropped.
    if (v >= 1018 && !QelRecordRead(file, budget, skipped)) return false;
    if (v >= 1019 && !QelRecordRead(file, budget, m_CpntPitch)) return false;
    if (v >= 1020 && !m_SectionLine.LoadData(file, budget)) return false;
    // Runs after every read, so equal end points always mark the edge number -1.
    if (m_EndPoint == m_BegPoint) m_EdgeNo = -1;
    if (v >= 1022) {
        double distance = 0.0;
        if (!QelRecordRead(file, budget, distance)) return false;
        // From 1022 on one road distance is stored; earlier versions leave the list empty.
        m_RoadDistance.assign(1, distance);
    }
    if (v <= 1022) {
        // The arc-centre types were stored the other way round.
        for (CQelCoord3DCrsPntArray& line : m_CpntLine)
            for (CQelCoord3DCrsPnt& p : line) {
                // Versions from 1023 on store the types the current way and are not swapped.
                if (p.m_CrsType == CQelCoord3DCrsPnt::CENTER_CCW)
                    p.m_CrsType = CQelCoord3DCrsPnt::CENTER_CW;
                else if (p.m_CrsType == CQelCoord3DCrsPnt::CENTER_CW)
                    p.m_CrsType = CQelCoord3DCrsPnt::CENTER_CCW;
            }
    }
    return true;
}
