/*
 * Holds one wall's check points as a list that also serves the object-list interface. The points
 * are read and written as a counted file block and as an archive list. The list answers questions
 * over them: the point most over its regulation time, the count per wall block and the points
 * marked for a sky calculation. DoRenumber compacts the list once points carry negative numbers.
 */
#include "library/sunshadow/QelCpntParam.hpp"

#include "library/core/QelAssert.hpp"
#include "library/core/QelFileIO.hpp"
#include "library/geometry/QelArchive.hpp"
#include "library/geometry/QelRecord.hpp"
#include "library/sunshadow/ObjectListAccess.hpp"
#include "library/sunshadow/QelBaseParam.hpp"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

CQelObject* CQelCpntParam::GetElement(int Index)
{
    return qel::objlist::Element(*this, Index);
}

void CQelCpntParam::AddElement(CQelObject* pObject)
{
    qel::objlist::Add<CQelCpntTable>(*this, pObject);
}

void CQelCpntParam::Erase(int Index)
{
    qel::objlist::Erase(*this, Index);
}

bool CQelCpntParam::operator==(const CQelCpntParam& other) const
{
    return QelListEqual(*this, other);
}

bool CQelCpntParam::IsNearlyEqual(const CQelCpntParam& other) const
{
    return QelListNearlyEqual(*this, other);
}

bool CQelCpntParam::SerializeItems(CQelArchive2& ar)
{
    // 60 bytes of fields, an empty result of 43 bytes and a point at least.
    return QelSerializeList(ar, *this, 60 + 43 + 24);
}

bool CQelCpntParam::Serialize2(CQelArchive2& ar)
{
    ar.SerializeClassTag("CQelCpntParam", 2);
    return SerializeItems(ar);
}

bool CQelCpntParam::Serialize(CQelArchive2& ar, int, void* list, void*)
{
    if (!list) return false;
    return static_cast<CQelCpntParam*>(list)->SerializeItems(ar);
}

int CQelCpntParam::ReadCPntData(CQelFileIO& file, int size, void* list)
{
    if (!list) return 0;
    auto& target = *static_cast<CQelCpntParam*>(list);
    // The target is emptied first and filled only from a fully read copy, so a failed point read
    // leaves it empty.
    target.clear();
    int budget = size;
    CQelCpntParam fresh;
    int count = 0;
    // A negative count, or one the block cannot hold, is a damaged block.
    if (!QelRecordReadCount(file, &budget, count, CQelCpntTable::RecordBytes)) return 0;
    fresh.resize(static_cast<std::size_t>(count));
    for (CQelCpntTable& point : fresh)
        if (!point.Load(file, budget)) return 0;
    // A zero count returns 1 without checking for bytes left in the budget.
    if (fresh.empty()) return 1;
    target = std::move(fresh);
    // The points read stay in the target in both cases; the result tells only whether the block's
    // bytes were all used.
    return budget == 0 ? -1 : 0;
}

bool CQelCpntParam::WriteCPntData(CQelFileIO& file, void* list)
{
    if (!list) return false;
    const auto& points = *static_cast<const CQelCpntParam*>(list);
    if (!QelRecordWrite(file, static_cast<int>(points.size()))) return false;
    for (const CQelCpntTable& point : points)
        if (!point.Save(file)) return false;
    return true;
}

namespace {

// Hours to milliseconds, truncated toward zero; false for a time no int32
// holds.
bool RegulationMilliseconds(double hours, long long& ms)
{
    // For example, 2.5 hours becomes 9000000 ms; NaN and anything beyond the int range fail the
    // range check.
    const double value = std::trunc(hours * 3600000.0);
    if (!(value >= INT_MIN && value <= INT_MAX)) return false;
    ms = static_cast<long long>(value);
    return true;
}

} // namespace

int CQelCpntParam::SearchMaxTimeCpnt(CQelBaseParam& settings) const
{
    const auto& zones = settings.m_RglArray.m_Items;
    const double band1 = settings.m_MSite.m_Line1.m_Distance;
    const double band2 = settings.m_MSite.m_Line2.m_Distance;
    // best starts at minus one day in milliseconds, so a point is taken only when its time minus
    // the limit exceeds that; a tie keeps the earlier point.
    long long best = -86400000LL;
    int result = -1;
    for (std::size_t i = 0; i < size(); ++i) {
        const CQelCpntTable& point = (*this)[i];
        const CQelCoord2D p(point.m_x, point.m_y);
        int regulated = 0;
        const int zone = settings.m_RglArray.check_regulate(settings.m_HSite, p, &regulated);
        // A zone number that names no zone governs nothing.
        if (regulated == 0 || zone < 0 || zone >= static_cast<int>(zones.size())) continue;
        const CRglTable& rgl = zones[static_cast<std::size_t>(zone)].m_Rgl;
        const double d = settings.m_MSite.CalcSiteDistance3(p);
        // The point's height must equal the zone's height exactly, and a point without a positive
        // time is skipped.
        if (point.m_z != rgl.m_Height) continue;
        if (point.m_Time <= 0) continue;
        long long limit = 0;
        // Within the first line's distance the zone's first time applies, up to the second line
        // the second time applies, and farther points are skipped; fcmp5 judges the distance
        // differences.
        if (fcmp5(d - band1) <= 0) {
            if (!RegulationMilliseconds(rgl.m_Time1.m_Value, limit)) continue;
        } else if (fcmp5(d - band2) <= 0) {
            if (!RegulationMilliseconds(rgl.m_Time2.m_Value, limit)) continue;
        } else {
            continue;
        }
        const long long excess = point.m_Time - limit;
        if (excess > best) {
            best = excess;
            result = static_cast<int>(i);
        }
    }
    return result;
}

int CQelCpntParam::DoRenumber(int index)
{
    int result = -1;
    std::size_t w = 0;
    for (std::size_t r = 0; r < size(); ++r) {
        // The compaction is stable and the size is unchanged: numbers 3, -1, 5 with index 2 give
        // 3, 5 and a reset slot, and the result is 1.
        if ((*this)[r].m_CpntNo < 0) continue;
        if (static_cast<int>(r) == index) result = static_cast<int>(w);
        if (w != r) (*this)[w] = (*this)[r];
        ++w;
    }
    for (; w < size(); ++w) (*this)[w].Init();
    return result;
}

int CQelCpntParam::GetCpntSize(int IdxNo) const
{
    // Counts the points on block IdxNo, whatever their wall vertex.
    return static_cast<int>(std::count_if(begin(), end(), [IdxNo](const CQelCpntTable& p) { return p.m_WallIdxNo == IdxNo; }));
}

CSelectList CQelCpntParam::GetCalcMarkSize() const
{
    CSelectList list;
    // The indices come in ascending order.
    for (std::size_t i = 0; i < size(); ++i)
        if ((*this)[i].IsCalcSphere()) list.m_Array.push_back(static_cast<int>(i));
    return list;
}
