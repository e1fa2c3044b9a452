/*
 * Reads and writes check-point records in three forms and edits their sky factors. SphereRatio is
 * packed into a fixed 64-byte block by Encode and Decode, which both the record files and the
 * archive operators use. SaveData writes version 1012 field by field. LoadData reads versions 1006
 * to 1012 in that same order, reading the later fields only for the versions that carry them.
 * LoadOldData maps versions 1000 to 1005 onto the same members and drops what they no longer hold.
 * Every record read is charged against the caller's budget. Serialize uses one order for loading
 * and saving, and that order differs from the record-file order.
 */
#include "library/slantline/SphereRatioParam.hpp"

#include "library/core/QelAssert.hpp"
#include "library/geometry/QelArchive.hpp"
#include "library/geometry/QelRecord.hpp"
#include "library/sunshadow/ObjectListAccess.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

namespace {

// Passed to QelSerializeList for the array; each element writes at least the 64-byte SphereRatio
// to the archive, so 64 bytes is a lower bound per element.
constexpr std::size_t kMinArchiveBytes = 64;
// A point of an old polygon: x, y, z and the second height.
constexpr long long kOldPointBytes = 32;

// Copies the value's bytes in host order; memcpy places a double at any offset, such as 4, without
// an alignment demand.
template <class T>
void Put(std::uint8_t* at, const T& value)
{
    std::memcpy(at, &value, sizeof value);
}

template <class T>
void Get(const std::uint8_t* at, T& value)
{
    std::memcpy(&value, at, sizeof value);
}

// Each dropped double is charged against the budget like a kept one, so the fields after it line
// up; the first failed read stops the loop with the file part-way through.
bool SkipDoubles(CQelFileIO& file, int* budget, int count)
{
    for (int i = 0; i < count; ++i) {
        double dropped = 0.0;
        if (!QelRecordRead(file, budget, dropped)) return false;
    }
    return true;
}

} // namespace

// ---- SphereRatio

bool SphereRatio::operator==(const SphereRatio& o) const
{
    // Every field is compared exactly, spares included; because doubles use ==, 0.0 equals -0.0
    // and a NaN makes two records unequal.
    return m_nSpare == o.m_nSpare && m_Point[0] == o.m_Point[0] && m_Point[1] == o.m_Point[1]
        && m_Point[2] == o.m_Point[2] && m_BaseValue == o.m_BaseValue && m_PlanValue == o.m_PlanValue
        && std::equal(std::begin(m_nSpare2), std::end(m_nSpare2), std::begin(o.m_nSpare2));
}

// The offsets fill exactly 64 bytes: int32 at 0 to 4, three doubles 4 to 28, base 28 to 36, plan
// 36 to 44, five int32 44 to 64. Decode must use the same offsets.
void SphereRatio::Encode(std::uint8_t (&bytes)[kBytes]) const
{
    Put(bytes + 0, m_nSpare);
    for (int i = 0; i < 3; ++i) Put(bytes + 4 + 8 * i, m_Point[i]);
    Put(bytes + 28, m_BaseValue);
    Put(bytes + 36, m_PlanValue);
    for (int i = 0; i < 5; ++i) Put(bytes + 44 + 4 * i, m_nSpare2[i]);
}

void SphereRatio::Decode(const std::uint8_t (&bytes)[kBytes])
{
    Get(bytes + 0, m_nSpare);
    for (int i = 0; i < 3; ++i) Get(bytes + 4 + 8 * i, m_Point[i]);
    Get(bytes + 28, m_BaseValue);
    Get(bytes + 36, m_PlanValue);
    for (int i = 0; i < 5; ++i) Get(bytes + 44 + 4 * i, m_nSpare2[i]);
}

// The budget is spent before reading, so a record that would exceed it reads no bytes; Decode runs
// only after a full read, so any failure leaves the members as they were.
bool SphereRatio::LoadData(CQelFileIO& file, int* budget)
{
    std::uint8_t bytes[kBytes];
    if (!QelRecordSpend(budget, kBytes) || !file.Read(bytes, kBytes)) return false;
    Decode(bytes);
    return true;
}

bool SphereRatio::SaveData(CQelFileIO& file) const
{
    std::uint8_t bytes[kBytes];
    Encode(bytes);
    return file.Write(bytes, kBytes);
}

// The result of Write is not checked here; Serialize checks ar.GetError after the pair is moved.
CQelArchive2& operator<<(CQelArchive2& ar, const SphereRatio& value)
{
    std::uint8_t bytes[SphereRatio::kBytes];
    value.Encode(bytes);
    ar.Write(bytes, SphereRatio::kBytes);
    return ar;
}

CQelArchive2& operator>>(CQelArchive2& ar, SphereRatio& value)
{
    std::uint8_t bytes[SphereRatio::kBytes];
    if (ar.Read(bytes, SphereRatio::kBytes)) value.Decode(bytes);
    return ar;
}

// ---- CSphereRatioParam

bool CSphereRatioParam::operator==(const CSphereRatioParam& o) const
{
    return m_SphereRatio == o.m_SphereRatio && m_BegPoint == o.m_BegPoint && m_EndPoint == o.m_EndPoint
        && m_bOwnEnds == o.m_bOwnEnds && m_bKeepSide == o.m_bKeepSide && m_PlanBlock0 == o.m_PlanBlock0
        && m_BaseBlock0 == o.m_BaseBlock0 && m_PlanBlock1 == o.m_PlanBlock1 && m_BaseBlock1 == o.m_BaseBlock1
        && m_Blocks == o.m_Blocks && m_BaseValue1 == o.m_BaseValue1 && m_PlanValue1 == o.m_PlanValue1
        && m_WorkBaseValue == o.m_WorkBaseValue && m_WorkPlanValue == o.m_WorkPlanValue
        && m_WorkPlanBlock == o.m_WorkPlanBlock && m_WorkBaseBlock == o.m_WorkBaseBlock
        && m_BaseAngle == o.m_BaseAngle && m_PlanAngle == o.m_PlanAngle && m_BaseEdgePoint == o.m_BaseEdgePoint
        && m_PlanEdgePoint == o.m_PlanEdgePoint && m_nBaseTag == o.m_nBaseTag && m_SectionLine == o.m_SectionLine;
}

CQelCoord3D CSphereRatioParam::GetPoint() const
{
    const double* p = m_SphereRatio.m_Point;
    return CQelCoord3D(p[0], p[1], p[2]);
}

void CSphereRatioParam::SetPoint(const CQelCoord3D& p)
{
    m_SphereRatio.m_Point[0] = p.m_x;
    m_SphereRatio.m_Point[1] = p.m_y;
    m_SphereRatio.m_Point[2] = p.m_z;
}

bool CSphereRatioParam::SaveData(CQelFileIO& file) const
{
    // The writes must follow the order LoadData reads: version, SphereRatio, the four doubles,
    // base0, plan0, base1, plan1, the block array, work base and work plan, angles, edge points,
    // ends, the three flags, then section lines. Chaining with && stops at the first failed write
    // and leaves a partial record.
    bool ok = QelRecordWrite(file, static_cast<std::int32_t>(kRecordVersion)) && m_SphereRatio.SaveData(file);
    for (double v : {m_BaseValue1, m_PlanValue1, m_WorkBaseValue, m_WorkPlanValue}) ok = ok && QelRecordWrite(file, v);
    for (const CSphereRatioBlock* b : {&m_BaseBlock0, &m_PlanBlock0, &m_BaseBlock1, &m_PlanBlock1})
        ok = ok && b->SaveData(file);
    ok = ok && m_Blocks.SaveData(file) && m_WorkBaseBlock.SaveData(file) && m_WorkPlanBlock.SaveData(file)
        && m_BaseAngle.SaveData(file) && m_PlanAngle.SaveData(file) && m_BaseEdgePoint.SaveData(file)
        && m_PlanEdgePoint.SaveData(file) && m_BegPoint.SaveData(file) && m_EndPoint.SaveData(file)
        && QelRecordWrite(file, m_bOwnEnds) && QelRecordWrite(file, m_bKeepSide) && QelRecordWrite(file, m_nBaseTag);
    return ok && m_SectionLine.SaveData(file);
}

// The four type results, base before plan.
bool CSphereRatioParam::LoadResults(CQelFileIO& file, int* budget)
{
    for (CSphereRatioBlock* b : {&m_BaseBlock0, &m_PlanBlock0, &m_BaseBlock1, &m_PlanBlock1})
        if (!b->LoadData(file, budget)) return false;
    return true;
}

// The base and the plan polygons of old records, made into blocks.
bool CSphereRatioParam::LoadOldBlocks(CQelFileIO& file, int* budget)
{
    // Both lists are read into locals first. Base outlines become blocks flagged syasen and plan
    // outlines blocks flagged hikage, and they are appended to m_Blocks without clearing it.
    PolygonList base, plan;
    if (!LoadBlockData(file, budget, base) || !LoadBlockData(file, budget, plan)) return false;
    return AddBlockSub(base, true, false, m_Blocks) && AddBlockSub(plan, false, true, m_Blocks);
}

bool CSphereRatioParam::LoadData(CQelFileIO& file, int* budget)
{
    // Fields added after 1006 are read only when the version carries them, so for an older record
    // they keep whatever this object held before. For example, a 1009 record reads the ends and
    // m_bOwnEnds but leaves m_bKeepSide, m_nBaseTag and m_SectionLine untouched.
    std::int32_t version = 0;
    if (!QelRecordRead(file, budget, version)) return false;
    if (version < 1006 || version > kRecordVersion) return false;
    if (!m_SphereRatio.LoadData(file, budget)) return false;
    for (double* v : {&m_BaseValue1, &m_PlanValue1, &m_WorkBaseValue, &m_WorkPlanValue})
        if (!QelRecordRead(file, budget, *v)) return false;
    if (!LoadResults(file, budget)) return false;
    // Only version 1006 stores the base and plan polygons in place of the block array.
    if (version == 1006 ? !LoadOldBlocks(file, budget) : !m_Blocks.LoadData(file, budget)) return false;
    if (!m_WorkBaseBlock.LoadData(file, budget) || !m_WorkPlanBlock.LoadData(file, budget)) return false;
    if (!m_BaseAngle.LoadData(file, budget) || !m_PlanAngle.LoadData(file, budget)) return false;
    if (version >= 1008 && (!m_BaseEdgePoint.LoadData(file, budget) || !m_PlanEdgePoint.LoadData(file, budget)))
        return false;
    if (version >= 1009
        && (!m_BegPoint.LoadData(file, budget) || !m_EndPoint.LoadData(file, budget)
            || !QelRecordRead(file, budget, m_bOwnEnds)))
        return false;
    if (version >= 1010 && !QelRecordRead(file, budget, m_bKeepSide)) return false;
    if (version >= 1011 && !QelRecordRead(file, budget, m_nBaseTag)) return false;
    if (version >= 1012 && !m_SectionLine.LoadData(file, budget)) return false;
    return true;
}

// After the type-1 pair these layouts hold two doubles (four from 1004), and after the four
// results two blocks (four from 1004); all of them are read and dropped.
bool CSphereRatioParam::LoadOldData(CQelFileIO& file, int* budget, CSyasenCheckCalcKind& /*kind*/)
{
    std::int32_t version = 0;
    if (!QelRecordRead(file, budget, version)) return false;
    if (version < 1000 || version > 1005) return false;
    const bool four = version >= 1004;
    if (!m_SphereRatio.LoadData(file, budget) || !QelRecordRead(file, budget, m_BaseValue1)
        || !QelRecordRead(file, budget, m_PlanValue1))
        return false;
    if (!SkipDoubles(file, budget, four ? 4 : 2)) return false;
    if (!QelRecordRead(file, budget, m_WorkBaseValue) || !QelRecordRead(file, budget, m_WorkPlanValue)) return false;
    if (!LoadResults(file, budget)) return false;
    for (int i = 0; i < (four ? 4 : 2); ++i) {
        CSphereRatioBlock dropped;
        if (!dropped.LoadData(file, budget)) return false;
    }
    if (!LoadOldBlocks(file, budget)) return false;
    if (!m_WorkBaseBlock.LoadData(file, budget) || !m_WorkPlanBlock.LoadData(file, budget)) return false;
    // Version 1005 stores both annotation arrays as the new layout does and ends there.
    if (version == 1005) return m_BaseAngle.LoadData(file, budget) && m_PlanAngle.LoadData(file, budget);
    // Versions 1000 and 1001 carry no annotations.
    if (version <= 1001) return true;
    // Version 1002 stores exactly three annotations with no count, while 1003 and 1004 store the
    // count first. Example: version 1003 with count 2 leaves both lists with two entries, and only
    // the base ones are read.
    int n = 3;
    if (version >= 1003 && !QelRecordReadCount(file, budget, n, CSphereAngleParam::MinRecordBytes)) return false;
    // The stored annotations go to the base chart; the plan list only
    // follows their number.
    m_BaseAngle.resize(static_cast<std::size_t>(n));
    m_PlanAngle.resize(static_cast<std::size_t>(n));
    for (CSphereAngleParam& a : m_BaseAngle)
        if (!a.LoadData(file, budget)) return false;
    return true;
}

// Loading and saving run through the same calls, so this order is the archive layout for both. It
// is flags, the four doubles, SphereRatio, ends, then plan before base in each block pair, unlike
// the record files. The error is checked after SphereRatio because a short read there only sets
// it.
bool CSphereRatioParam::Serialize(CQelArchive2& ar)
{
    ar.SerializeClassTag("CSphereRatioParam", 2);
    ar.Serialize(m_bOwnEnds);
    ar.Serialize(m_nBaseTag);
    ar.Serialize(m_bKeepSide);
    for (double* v : {&m_BaseValue1, &m_PlanValue1, &m_WorkBaseValue, &m_WorkPlanValue}) ar.Serialize(*v);
    if (ar.IsLoading())
        ar >> m_SphereRatio;
    else
        ar << m_SphereRatio;
    if (ar.GetError() != 0) return false;
    if (!m_BegPoint.Serialize(ar) || !m_EndPoint.Serialize(ar)) return false;
    for (CSphereRatioBlock* b : {&m_PlanBlock0, &m_BaseBlock0, &m_PlanBlock1, &m_BaseBlock1})
        if (!b->Serialize(ar)) return false;
    if (!m_Blocks.Serialize2(ar)) return false;
    if (!m_WorkPlanBlock.Serialize(ar) || !m_WorkBaseBlock.Serialize(ar)) return false;
    if (!m_BaseAngle.Serialize(ar) || !m_PlanAngle.Serialize(ar)) return false;
    if (!m_BaseEdgePoint.Serialize(ar) || !m_PlanEdgePoint.Serialize(ar)) return false;
    if (!m_SectionLine.Serialize(ar)) return false;
    return ar.GetError() == 0;
}

double CSphereRatioParam::GetBaseValue(double x)
{
    // Example: 0.123451 gives 12345.1, ceil gives 12346, so the result is 0.12346; GetPlanValue
    // floors to 0.12345. The -1 of a value not computed passes through unchanged.
    return x >= 0.0 ? std::ceil(100000.0 * x) / 100000.0 : x;
}

double CSphereRatioParam::GetPlanValue(double x)
{
    return x >= 0.0 ? std::floor(100000.0 * x) / 100000.0 : x;
}

// Type 0 points into SphereRatio and type 1 into the members; any other type asserts and returns
// false with both outputs untouched. Either output may be null when the caller wants only one.
bool CSphereRatioParam::GetCurrentSphereRatio(int type, double** base, double** plan)
{
    double* b = nullptr;
    double* p = nullptr;
    if (type == 0) {
        b = &m_SphereRatio.m_BaseValue;
        p = &m_SphereRatio.m_PlanValue;
    } else if (type == 1) {
        b = &m_BaseValue1;
        p = &m_PlanValue1;
    } else {
        QEL_ASSERT(false);
        return false;
    }
    if (base) *base = b;
    if (plan) *plan = p;
    return true;
}

// An invalid type changes nothing. Otherwise the base factor and base tag become -1 and the base
// annotations are cleared whatever the type, while only that type's base block is cleared.
void CSphereRatioParam::DeleteSphereRatioBaseBlock1(int type)
{
    double* base = nullptr;
    if (!GetCurrentSphereRatio(type, &base, nullptr)) return;
    *base = -1.0;
    m_nBaseTag = -1;
    m_BaseAngle.clear();
    (type == 0 ? m_BaseBlock0 : m_BaseBlock1).Clear();
}

// Works like the base version, but m_nBaseTag is left as it is.
void CSphereRatioParam::DeleteSphereRatioPlanBlock1(int type)
{
    double* plan = nullptr;
    if (!GetCurrentSphereRatio(type, nullptr, &plan)) return;
    *plan = -1.0;
    m_PlanAngle.clear();
    (type == 0 ? m_PlanBlock0 : m_PlanBlock1).Clear();
}

// Only the working pair is reset; the type-0 and type-1 results stay.
void CSphereRatioParam::DeleteSphereWorkRatioBaseBlock1()
{
    m_WorkBaseValue = -1.0;
    m_WorkBaseBlock.Clear();
}

void CSphereRatioParam::DeleteSphereWorkRatioPlanBlock1()
{
    m_WorkPlanValue = -1.0;
    m_WorkPlanBlock.Clear();
}

// Reads a polygon count, with each polygon claiming at least 4 bytes, sizes the list, then loads
// each polygon at 32 bytes a point. On failure the list is left partly filled.
bool CSphereRatioParam::LoadBlockData(CQelFileIO& file, int* budget, PolygonList& polygons)
{
    int count = 0;
    if (!QelRecordReadCount(file, budget, count, 4)) return false;
    polygons.resize(static_cast<std::size_t>(count));
    for (std::vector<CQelCoord3DEx>& polygon : polygons)
        if (!QelRecordLoadList(file, budget, polygon, kOldPointBytes)) return false;
    return true;
}

// Each point becomes a block vertex, with z as its upper and m_zL as its lower height. Empty
// polygons are skipped, and those of one or two points are added even without planes. A failure
// returns at once, but blocks from earlier polygons stay in the array.
bool CSphereRatioParam::AddBlockSub(const PolygonList& polygons, bool syasen, bool hikage,
                                    CQelBlockCubeArray& blocks)
{
    for (const std::vector<CQelCoord3DEx>& polygon : polygons) {
        if (polygon.empty()) continue;
        CQelBlockCube block;
        for (const CQelCoord3DEx& p : polygon) {
            CQelBlockCoord v(p.m_x, p.m_y);
            v.SetZH(p.m_z, nullptr);
            v.SetZL(p.m_zL, nullptr);
            block.Append(v);
        }
        block.SetType();
        block.SetPpNo(nullptr, 0, -1);
        block.SetMark(false);
        block.SetSyasen(syasen);
        block.SetHikage(hikage);
        const bool top = block.GetPlaneEquation(false);
        const bool bottom = block.GetPlaneEquation(true);
        // A stored outline without area gives a block without planes.
        if (polygon.size() >= 3 && !(top && bottom)) return false;
        blocks.AddBlock(block);
    }
    return true;
}

// The record has exactly one point, so each edit of the point list asserts and changes nothing.
void CSphereRatioParam::InsertPoint(int, CQelCoord3D)
{
    QEL_ASSERT(false);
}

void CSphereRatioParam::MovePoint(int, CQelCoord3D)
{
    QEL_ASSERT(false);
}

void CSphereRatioParam::SwapCoord(int, int)
{
    QEL_ASSERT(false);
}

void CSphereRatioParam::Append(CQelCoord3D)
{
    QEL_ASSERT(false);
}

void CSphereRatioParam::DeletePoint(int)
{
    QEL_ASSERT(false);
}

// Index 0 is the only coordinate, and it is the check point.
CQelCoord3D CSphereRatioParam::GetCoord3D(int Index) const
{
    QEL_ASSERT(Index == 0);
    return GetPoint();
}

void CSphereRatioParam::Clear()
{
    QEL_ASSERT(false);
}

void CSphereRatioParam::MoveBlock(CQelCoord2D, CQelCoord3D)
{
    QEL_ASSERT(false);
}

// ---- CSphereRatioParamArray

CQelObject* CSphereRatioParamArray::GetElement(int Index)
{
    return qel::objlist::Element(*this, Index);
}

void CSphereRatioParamArray::AddElement(CQelObject* pObject)
{
    qel::objlist::Add<CSphereRatioParam>(*this, pObject);
}

void CSphereRatioParamArray::Erase(int Index)
{
    qel::objlist::Erase(*this, Index);
}

// Negative or past-the-end indices give null instead of indexing the vector.
CSphereRatioParam* CSphereRatioParamArray::GetSphereRatioParam(int i)
{
    if (i < 0 || i >= static_cast<int>(size())) return nullptr;
    return &(*this)[static_cast<std::size_t>(i)];
}

// A linear scan that compares each axis difference through fcmp5. An element already in the list
// finds itself, so checking it returns true.
bool CSphereRatioParamArray::IsExisted(const CSphereRatioParam& r) const
{
    const double* q = r.m_SphereRatio.m_Point;
    for (const CSphereRatioParam& e : *this) {
        const double* p = e.m_SphereRatio.m_Point;
        if (fcmp5(p[0] - q[0]) == 0 && fcmp5(p[1] - q[1]) == 0 && fcmp5(p[2] - q[2]) == 0) return true;
    }
    return false;
}

bool CSphereRatioParamArray::operator==(const CSphereRatioParamArray& other) const
{
    return QelListEqual(*this, other);
}

bool CSphereRatioParamArray::Serialize(CQelArchive2& ar)
{
    ar.SerializeClassTag("CSphereRatioParamArray", 2);
    return QelSerializeList(ar, *this, kMinArchiveBytes);
}
