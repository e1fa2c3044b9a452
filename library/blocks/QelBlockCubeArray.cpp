/*
 * Implements the block list: container overrides admit only blocks that pass CheckPlaneParameter,
 * and AddBlock recomputes bounds, order and slope flags before a block enters. Repair passes walk
 * the vector in place, erasing blocks by index. Floor-based heights are converted through the
 * profile table. The list is written as records (version, count, then each block), as an archive,
 * or as old index and point arrays that OldCompare checks against the list.
 */
#include "library/blocks/QelBlockCubeArray.hpp"

#include "library/core/QelAssert.hpp"
#include "library/core/QelFileIO.hpp"
#include "library/geometry/QelArchive.hpp"
#include "library/geometry/QelRecord.hpp"

#include <algorithm>

namespace {

// The smallest block record: version 1000 without vertices.
constexpr std::size_t MinBlockRecord = 58;
// The smallest archive form of a block: work value, 13 doubles, profile
// number, 8 flags and an empty outline.
constexpr std::size_t MinBlockArchive = 4 + 13 * 8 + 2 + 8 + 4;

// Vertex count and the two attribute flags are tested before the full vertex comparison; profile
// number, planes and bounds are not compared.
bool SameBlock(const CQelBlockCube& a, const CQelBlockCube& b)
{
    return a.m_Coord.size() == b.m_Coord.size() && a.IsSyasen() == b.IsSyasen() && a.IsHikage() == b.IsHikage()
        && QelListEqual(a.m_Coord, b.m_Coord);
}

} // namespace

int floatcomp4(float a, float b)
{
    const float d = a - b;
    if (d < -1e-4) return -1;
    if (d > 1e-4) return 1;
    return 0;
}

// ---- container

CQelObject* CQelBlockCubeArray::GetElement(int Index)
{
    QEL_ASSERT(0 <= Index && Index < Size());
    // The assert covers debug builds; in release an out-of-range index still returns null.
    if (Index < 0 || Index >= Size()) return nullptr;
    return &(*this)[static_cast<std::size_t>(Index)];
}

void CQelBlockCubeArray::AddElement(CQelObject* pObject)
{
    // An object that is not a block is asserted on and ignored.
    const CQelBlockCube* pBlock = dynamic_cast<const CQelBlockCube*>(pObject);
    QEL_ASSERT(pBlock != NULL);
    if (pBlock) AddBlock(*pBlock);
}

void CQelBlockCubeArray::Erase(int BlkNo)
{
    QEL_ASSERT(0 <= BlkNo && BlkNo < Size());
    if (0 <= BlkNo && BlkNo < Size()) erase(begin() + BlkNo);
}

void CQelBlockCubeArray::push_back(const CQelBlockCube& block)
{
    // A block without its planes is dropped silently, and the size stays as it was.
    if (block.CheckPlaneParameter()) Base::push_back(block);
}

CQelBlockCubeArray::iterator CQelBlockCubeArray::insert(const_iterator position, const_iterator first,
                                                        const_iterator last)
{
    // All or nothing: one block without planes in the range means none is inserted, and the
    // iterator returned points at position.
    if (!std::all_of(first, last, [](const CQelBlockCube& b) { return b.CheckPlaneParameter(); }))
        return begin() + (position - cbegin());
    // The range may lie in this list: copy it before the vector moves.
    const std::vector<CQelBlockCube> copies(first, last);
    return Base::insert(position, copies.begin(), copies.end());
}

CQelBlockCubeArray::iterator CQelBlockCubeArray::insert(const_iterator position, CQelBlockCube block)
{
    // On rejection the returned iterator points where the block would have gone.
    if (!block.CheckPlaneParameter()) return begin() + (position - cbegin());
    return Base::insert(position, std::move(block));
}

// ---- adding and replacing

void CQelBlockCubeArray::AddBlock(CQelBlockCube block)
{
    // The result is not used here; the call checks its assertion before the bounds are recomputed,
    // and push_back tests the planes again.
    block.CheckPlaneParameter();
    block.SetMinMax();
    block.CheckSlope();
    push_back(block);
}

void CQelBlockCubeArray::AddBlock(CQelBlockCubeArray blocks)
{
    // Each block goes through AddBlock on its own, so only the blocks without planes are dropped.
    for (const CQelBlockCube& block : blocks) AddBlock(block);
}

void CQelBlockCubeArray::InsertBlock(CQelBlockCube block, int BlkNo)
{
    QEL_ASSERT(0 <= BlkNo && BlkNo <= Size());
    if (BlkNo < 0 || BlkNo > Size()) return;
    // Unlike AddBlock, bounds, area and slope flags are not recomputed.
    insert(cbegin() + BlkNo, std::move(block));
}

void CQelBlockCubeArray::BuildOverWrite(int index, const std::vector<CQelBlockCoord>& outline)
{
    QEL_ASSERT(0 <= index && index < Size());
    if (index < 0 || index >= Size()) return;
    CQelBlockCube& block = (*this)[static_cast<std::size_t>(index)];
    block.Replace(outline);
    // Bounds and area are brought up to date with the new outline; the planes are not recomputed
    // here.
    block.SetMinMax();
}

// ---- passes

void CQelBlockCubeArray::CheckBuildData()
{
    std::size_t i = 0;
    // The index advances only when the block is kept, because erasing shifts the next block into
    // position i.
    while (i < size()) {
        (*this)[i].EraseSamePoint();
        if ((*this)[i].m_Coord.size() >= 3)
            ++i;
        else
            erase(begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void CQelBlockCubeArray::CheckBuildSlopeMode()
{
    for (CQelBlockCube& block : *this) block.CheckSlope();
}

void CQelBlockCubeArray::ClearBuildErrorFlag()
{
    for (CQelBlockCube& block : *this) block.SetError(false);
}

bool CQelBlockCubeArray::CheckError(const CQelHSite* site, bool always)
{
    bool any = false;
    for (CQelBlockCube& block : *this)
        if (block.CheckBlock3(site, always)) any = true;
    return any;
}

void CQelBlockCubeArray::CheckSamePoint() const
{
    for (const CQelBlockCube& block : *this) block.CheckSamePoint();
}

void CQelBlockCubeArray::DeleteOnLine()
{
    int i = 0;
    while (i < Size()) {
        CQelBlockCube& block = (*this)[static_cast<std::size_t>(i)];
        // A block is removed only when DeleteOnLine reports a change and leaves fewer than three
        // vertices.
        if (block.DeleteOnLine() && block.m_Coord.size() < 3)
            Erase(i);
        else
            ++i;
    }
}

void CQelBlockCubeArray::EraseSameBlock()
{
    // The first of any set of equal blocks is kept; j does not advance after an erase, so the
    // block shifted into j is compared too.
    for (int i = 0; i < Size(); ++i) {
        int j = i + 1;
        while (j < Size()) {
            if (SameBlock((*this)[static_cast<std::size_t>(i)], (*this)[static_cast<std::size_t>(j)]))
                Erase(j);
            else
                ++j;
        }
    }
}

// ---- heights of a whole list

void CQelBlockCubeArray::SetupBuildFlr(const CPrfPlanParam* table)
{
    for (CQelBlockCube& block : *this) {
        // With no table, a null profile is passed to the vertex setters.
        const CPrfPlanItem* item = table ? table->GetCurProf(block.PpNo()) : nullptr;
        for (CQelBlockCoord& v : block.m_Coord) {
            v.SetZH(v.m_z, item);
            // Bottoms are converted only for blocks with IsTyuku; the others keep their bottom
            // fields as they are.
            if (block.IsTyuku()) v.SetZL(v.m_zL, item);
        }
    }
}

void CQelBlockCubeArray::SetupBuildZ2(const CPrfPlanParam* table, bool check)
{
    // Without a table no level is known: nothing is set up.
    QEL_ASSERT(table != NULL);
    if (!table) return;
    for (CQelBlockCube& block : *this) {
        // Every block is expected to carry its profile table only in check mode.
        if (check) QEL_ASSERT(block.m_pPrfPlanParam != NULL);
        const bool raised = block.IsTyuku();
        const int number = block.PpNo();
        const bool hasProfile = number >= 0 && number < static_cast<int>(table->size());
        const CPrfPlanItem* item = hasProfile ? &(*table)[static_cast<std::size_t>(number)] : nullptr;
        // Height of a vertex: its offset plus the second value SBGetFlrL writes for the converted
        // floor; for example, offset 0.5 on a floor where that value is 3.0 gives 3.5. A profile
        // number outside the table gives the offset alone.
        const auto height = [item](int floor, double offset) {
            if (!item) return offset;
            double lower = 0.0, upper = 0.0;
            item->SBGetFlrL(item->GetConvFlr(1, floor), &lower, &upper);
            return offset + upper;
        };
        for (CQelBlockCoord& v : block.m_Coord) {
            const double z = height(v.m_FlrH, v.m_OffH);
            // In check mode nothing is written; a stored height off by more than fcmp5's tolerance
            // only triggers the assertion.
            if (check)
                QEL_ASSERT(fcmp5(v.m_z - z) == 0);
            else
                v.SetZH2(z);
            if (!raised) continue;
            const double zL = height(v.m_FlrL, v.m_OffL);
            if (check)
                QEL_ASSERT(fcmp5(v.m_zL - zL) == 0);
            else
                v.SetZL2(zL);
        }
    }
}

// ---- queries and comparisons

double CQelBlockCubeArray::GetZMax() const
{
    // Starting from zero means an empty list, or one lying wholly below zero, gives 0.
    double z = 0.0;
    for (const CQelBlockCube& block : *this) z = std::max(z, block.ZMax());
    return z;
}

double CQelBlockCubeArray::GetMaxZ() const
{
    double z = 0.0;
    // Reads the stored vertex tops directly rather than asking each block for ZMax.
    for (const CQelBlockCube& block : *this)
        for (const CQelBlockCoord& v : block.m_Coord) z = std::max(z, v.m_z);
    return z;
}

double CQelBlockCubeArray::GetArea() const
{
    double area = 0.0;
    // Sums the stored areas, which are current only if SetMinMax has run since the last outline
    // change.
    for (const CQelBlockCube& block : *this) area += block.Menseki();
    return area;
}

bool CQelBlockCubeArray::operator==(const CQelBlockCubeArray& other) const
{
    return QelListEqual(*this, other);
}

bool CQelBlockCubeArray::IsNearlyEqual(const CQelBlockCubeArray& other) const
{
    return QelListNearlyEqual(*this, other);
}

// ---- records

bool CQelBlockCubeArray::SaveData(CQelFileIO& io) const
{
    // Writing stops at the first failing block, so the output may hold only part of the list.
    if (!QelRecordWrite(io, RecordVersion) || !QelRecordWrite(io, Size())) return false;
    for (const CQelBlockCube& block : *this)
        if (!block.SaveData(io)) return false;
    return true;
}

bool CQelBlockCubeArray::LoadData(CQelFileIO& io, int* budget)
{
    int version = 0;
    // Only this exact version is accepted.
    if (!QelRecordRead(io, budget, version) || version != RecordVersion) return false;
    int count = 0;
    // A count the remaining bytes cannot hold fails before the list is sized.
    if (!QelRecordReadCount(io, budget, count, MinBlockRecord)) return false;
    // Default blocks fill the list and are overwritten in order; on a failing block, the list
    // keeps its new size with the blocks read so far.
    resize(static_cast<std::size_t>(count));
    for (CQelBlockCube& block : *this)
        if (!block.LoadData(io, budget)) return false;
    return true;
}

bool CQelBlockCubeArray::Serialize2(CQelArchive2& ar)
{
    // The class tag comes first; MinBlockArchive is passed to the list reader with the list
    // itself.
    ar.SerializeClassTag("CQelBlockCubeArray", 2);
    return QelSerializeList(static_cast<CQelArchive2&>(ar), static_cast<Base&>(*this), MinBlockArchive);
}

bool CQelBlockCubeArray::Serialize(CQelArchive2& ar, int, void* object, void*)
{
    if (!object) return false;
    // Success needs both the list to serialize and the archive to report no error.
    return static_cast<CQelBlockCubeArray*>(object)->Serialize2(ar) && ar.GetError() == 0;
}

int CQelBlockCubeArray::GetOldParam(BldIndexTag** index, BldPntTag** points) const
{
    *index = nullptr;
    *points = nullptr;
    // An empty list allocates nothing and leaves both pointers null.
    if (empty()) return 0;
    std::size_t total = 0;
    for (const CQelBlockCube& block : *this) total += block.m_Coord.size();
    *points = new BldPntTag[total];
    *index = new BldIndexTag[size()];
    std::size_t k = 0;
    for (std::size_t i = 0; i < size(); ++i) {
        const CQelBlockCube& block = (*this)[i];
        (*index)[i] = block.OldIndex();
        // Each block's points follow the previous block's: with counts of 4 and 5, a first block
        // at 0 places the second at 4, and a third would start at 9.
        if (i > 0) (*index)[i].PntIndex = static_cast<std::uint16_t>((*index)[i - 1].PntIndex + (*index)[i - 1].PntCount);
        for (const CQelBlockCoord& v : block.m_Coord) (*points)[k++] = v.OldCoord();
    }
    QEL_ASSERT(k == total);
    return static_cast<int>(total);
}

bool CQelBlockCubeArray::OldCompare(int count, const BldIndexTag* index, const BldPntTag* points,
                                    int pointCount) const
{
    // The block counts must agree before any record is read.
    if (count != Size()) return false;
    for (std::size_t i = 0; i < size(); ++i) {
        const CQelBlockCube& block = (*this)[i];
        const BldIndexTag& rec = index[i];
        if (rec.PntCount != block.m_Coord.size()) return false;
        if (rec.PpNo != block.PpNo()) return false;
        // Kind is 2 for a block with IsTyuku and 1 otherwise; the low flag bits hold 1 for the
        // slant-line flag and 2 for the shade flag, as in AttrType.
        if (rec.Kind != (block.IsTyuku() ? 2 : 1)) return false;
        if ((rec.Flag & 3) != (block.IsSyasen() ? 1 : 0) + (block.IsHikage() ? 2 : 0)) return false;
        // Bounds and area are compared in float within 1e-4.
        if (floatcomp4(rec.XMax, static_cast<float>(block.XMax())) != 0
            || floatcomp4(rec.XMin, static_cast<float>(block.XMin())) != 0
            || floatcomp4(rec.YMax, static_cast<float>(block.YMax())) != 0
            || floatcomp4(rec.YMin, static_cast<float>(block.YMin())) != 0
            || floatcomp4(rec.Menseki, static_cast<float>(block.Menseki())) != 0)
            return false;
        for (std::size_t j = 0; j < block.m_Coord.size(); ++j) {
            // A vertex record is located through the block's own PntIndex, not through its
            // position in the list.
            const std::size_t k = rec.PntIndex + j;
            // Vertex records the caller does not have cannot match.
            if (!points || k >= static_cast<std::size_t>(std::max(pointCount, 0))) return false;
            const CQelBlockCoord& v = block.m_Coord[j];
            const BldPntTag& p = points[k];
            if (floatcomp4(static_cast<float>(v.m_x), p.x) != 0 || floatcomp4(static_cast<float>(v.m_y), p.y) != 0
                || floatcomp4(static_cast<float>(v.m_z), p.z) != 0 || floatcomp4(static_cast<float>(v.m_zL), p.zL) != 0)
                return false;
        }
    }
    return true;
}
