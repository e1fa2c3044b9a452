/*
 * Per-profile floor tables keep heights and cumulative levels in records indexed from the lowest,
 * and record 0 also carries the ground value in its height. SBCalcEx or SBCalcFL fill in the
 * levels. SetZ, SetFlr and SetOff then move a height, a floor number and an offset together, and
 * they rely on GetConvFlr and SetFlrLevel2 agreeing on which record a floor number measures from.
 * FromOldParam and GetOldParam convert to and from packed arrays, in which each profile's records
 * sit together starting at its m_Index.
 */
#include "library/blocks/QelPrfPlan.hpp"

#include "library/core/QelAssert.hpp"
#include "library/geometry/QelArchive.hpp"
#include "library/geometry/QelCoord.hpp"

#include <algorithm>
#include <cstdio>
#include <utility>

// ---- CPrfFloor

bool CPrfFloor::operator==(const CPrfFloor& other) const
{
    // Height and level must both agree within fcmp5; IsNearlyEqual below applies fcmpNearly
    // instead.
    return fcmp5(m_Height - other.m_Height) == 0 && fcmp5(m_Level - other.m_Level) == 0;
}

bool CPrfFloor::IsNearlyEqual(const CPrfFloor& other) const
{
    return fcmpNearly(m_Height - other.m_Height) == 0 && fcmpNearly(m_Level - other.m_Level) == 0;
}

// Height is read or written before level, and any archive error turns into false.
bool CPrfFloor::Serialize(CQelArchive2& ar)
{
    ar.SerializeClassTag("CPrfFloor", 2);
    ar.Serialize(m_Height);
    ar.Serialize(m_Level);
    return ar.GetError() == 0;
}

// ---- CPrfFloorArray

bool CPrfFloorArray::operator==(const CPrfFloorArray& other) const
{
    return QelListEqual(*this, other);
}

bool CPrfFloorArray::IsNearlyEqual(const CPrfFloorArray& other) const
{
    return QelListNearlyEqual(*this, other);
}

bool CPrfFloorArray::Serialize(CQelArchive2& ar)
{
    ar.SerializeClassTag("CPrfFloorArray", 2);
    return QelSerializeList(ar, *this, 2 * sizeof(double));
}

// ---- CPrfPlanItem

bool CPrfPlanItem::Level(int i, double& level) const
{
    // An index outside the records returns false and leaves level as it was.
    if (i < 0 || i >= static_cast<int>(m_Floor.size())) return false;
    level = m_Floor[static_cast<std::size_t>(i)].m_Level;
    return true;
}

// A non-zero direction turns a floor number into a record index, and zero turns an index back into
// a floor number. Example with m_B = 2, m_F = 3: floors -1 and -2 map to 2 and 1, floors 1..3 map
// to 3..5, and m_GMax + k maps to 5 + k while k <= m_P. Floors outside these ranges give -1000.
// Going back, index 1 gives -2, 2 gives -1, 3 gives 1 and 6 gives m_GMax + 1. Zero maps to 0 both
// ways.
int CPrfPlanItem::GetConvFlr(int direction, int a) const
{
    const int b = m_B;
    const int f = m_F;
    const int p = m_P;
    const int G = CPrfPlanParam::m_GMax;
    if (a == 0) return 0;
    if (direction != 0) {
        if (a < 0) {
            const int k = -a;
            return k > b ? -1000 : b - k + 1;
        }
        if (a < G) return a > f ? -1000 : b + a;
        const int k = a - G;
        return k > p ? -1000 : b + f + k;
    }
    if (a <= b) return a - b - 1;
    if (a <= b + f) return a - b;
    return a - b - f + G;
}

// Returns 0 only for index > 0 when records index - 1 and index both exist, and gives their levels
// as lower and upper. Otherwise it returns 1 with both values 0, except that index 0 on a
// non-empty table gives record 0's height for both.
int CPrfPlanItem::SBGetFlrL(int index, double* lower, double* upper) const
{
    double lo = 0.0;
    double up = 0.0;
    int result = 1;
    if (index > 0) {
        // A storey the level records do not reach counts as an invalid floor.
        if (Level(index - 1, lo) && Level(index, up))
            result = 0;
        else
            lo = up = 0.0;
    } else if (index == 0 && !m_Floor.empty()) {
        lo = up = m_Floor[0].m_Height;
    }
    if (lower) *lower = lo;
    if (upper) *upper = up;
    return result;
}

// Finds the floor and offset for an absolute height by the scheme GetConvFlr uses: floor n >= 1
// measures from record m_B + n, and floor n <= -1 from record m_B + n + 1. Example with m_B = 2,
// m_F = 3: a height in [L3, L4) gives floor 1 with offset height - L3, one in [L2, L3) gives floor
// -1 from L2, and one at or above L5 gives floor 3.
void CPrfPlanItem::SetFlrLevel2(double height, int* floor, double* offset) const
{
    const int b = m_B;
    const int f = m_F;
    double top = 0.0;
    // Without the top record nothing is written.
    if (!Level(b + f, top)) return;
    int fl = 0;
    double off = 0.0;
    double l1 = 0.0;
    if (height >= top) {
        fl = f;
        off = height - top;
    } else if (Level(1, l1) && height < l1) {
        if (b > 0) {
            fl = -b;
            off = height - l1;
        } else {
            fl = 0;
            off = height - m_Floor[0].m_Level;
        }
    } else {
        bool found = false;
        for (int i = -b; i <= f - 1; ++i) {
            double lo = 0.0;
            double hi = 0.0;
            if (!Level(i + b, lo) || !Level(i + b + 1, hi)) break;
            if (lo <= height && height < hi) {
                fl = i >= 1 ? i : i - 1;
                off = height - lo;
                found = true;
                break;
            }
        }
        // A height the scan cannot bracket, because levels are out of order or records are
        // missing, leaves both outputs untouched.
        if (!found) return;
    }
    if (floor) *floor = fl;
    if (offset) *offset = off;
}

// Builds m_T + 1 records of equal storeys: records 1..m_T take storeyHeight, record m_B sits at
// ground, and levels step down and up from it. Example with m_T = 4, m_B = 1, ground 0 and storey
// 3: levels -3, 0, 3, 6, 9. m_T itself is not recomputed here.
void CPrfPlanItem::SBCalcEx(double ground, double storeyHeight)
{
    const int t = m_T;
    // A profile that claims more basements than storeys keeps its ground
    // level on the last record.
    const int b = std::min<int>(m_B, t);
    m_Floor.resize(static_cast<std::size_t>(t) + 1);
    for (int i = 1; i <= t; ++i) m_Floor[static_cast<std::size_t>(i)].m_Height = storeyHeight;
    m_Floor[static_cast<std::size_t>(b)].m_Level = ground;
    // Record 0's height stores the ground value, which SBCalcFL reads back as its starting point.
    m_Floor[0].m_Height = ground;
    for (int i = b - 1; i >= 0; --i)
        m_Floor[static_cast<std::size_t>(i)].m_Level =
            m_Floor[static_cast<std::size_t>(i) + 1].m_Level - m_Floor[static_cast<std::size_t>(i) + 1].m_Height;
    for (int i = b + 1; i <= t; ++i)
        m_Floor[static_cast<std::size_t>(i)].m_Level =
            m_Floor[static_cast<std::size_t>(i) - 1].m_Level + m_Floor[static_cast<std::size_t>(i)].m_Height;
}

void CPrfPlanItem::FormatFloorName(char* buffer, std::size_t size, int i, bool contour) const
{
    const int b = m_B;
    // Records below m_B take labels prefixed with B that count down toward ground, record m_T
    // takes the R label, and the rest count up from 1; contour picks the suffixed forms. Example
    // with m_B = 2, m_T = 6: 0 gives B2, 1 gives B1, 2 gives 1, 5 gives 4 and 6 gives R.
    if (i < b)
        std::snprintf(buffer, size, contour ? "B%dF" : "B%d", b - i);
    else if (i == m_T)
        std::snprintf(buffer, size, "%s", contour ? "RF" : "R");
    else
        std::snprintf(buffer, size, contour ? "%d階" : "%d", i - b + 1);
}

PRFPLNTag CPrfPlanItem::GetOldParam() const
{
    return PRFPLNTag{m_T, m_B, m_F, m_P, 0};
}

// Returns 0 when all four counts match and each of the m_T + 1 records matches floors[j] within
// ____fcmp. It returns 1 otherwise, including for a null floors or a table short of records.
// floors[0] is compared with record 0, so floors must point at this profile's own first record.
int CPrfPlanItem::Compare(const PRFPLNTag& prf, const SFloorsTag* floors) const
{
    if (prf.m_T != m_T || prf.m_B != m_B || prf.m_F != m_F || prf.m_P != m_P) return 1;
    if (m_Floor.size() < static_cast<std::size_t>(m_T) + 1) return 1;
    if (!floors) return 1;
    for (int j = 0; j <= m_T; ++j) {
        const CPrfFloor& mine = m_Floor[static_cast<std::size_t>(j)];
        if (____fcmp(mine.m_Height - floors[j].m_Height) != 0) return 1;
        if (____fcmp(mine.m_Level - floors[j].m_Level) != 0) return 1;
    }
    return 0;
}

bool CPrfPlanItem::operator==(const CPrfPlanItem& other) const
{
    // Counts compare exactly; floors compare through CPrfFloorArray's own equality.
    return m_T == other.m_T && m_B == other.m_B && m_F == other.m_F && m_P == other.m_P && m_Floor == other.m_Floor;
}

bool CPrfPlanItem::IsNearlyEqual(const CPrfPlanItem& other) const
{
    return m_T == other.m_T && m_B == other.m_B && m_F == other.m_F && m_P == other.m_P
        && m_Floor.IsNearlyEqual(other.m_Floor);
}

bool CPrfPlanItem::Serialize(CQelArchive2& ar)
{
    ar.SerializeClassTag("CPrfPlanItem", 2);
    ar.Serialize(m_T);
    ar.Serialize(m_B);
    ar.Serialize(m_F);
    ar.Serialize(m_P);
    // A failed count read stops before the floor records are touched.
    if (ar.GetError() != 0) return false;
    return m_Floor.Serialize(ar);
}

// ---- CPrfPlanParam

CPrfPlanItem* CPrfPlanParam::GetCurProf(int PpNo)
{
    return const_cast<CPrfPlanItem*>(std::as_const(*this).GetCurProf(PpNo));
}

const CPrfPlanItem* CPrfPlanParam::GetCurProf(int PpNo) const
{
    // An empty table yields null without asserting; a number out of range asserts, and yields null
    // if execution goes on.
    if (empty()) return nullptr;
    const int n = static_cast<int>(size());
    QEL_ASSERT(n > 0 && 0 <= PpNo && PpNo < n);
    if (PpNo < 0 || PpNo >= n) return nullptr;
    return &(*this)[static_cast<std::size_t>(PpNo)];
}

void CPrfPlanParam::SBCalcFL()
{
    for (CPrfPlanItem& item : *this) {
        // m_T is rebuilt from the three counts before anything reads it.
        item.m_T = static_cast<std::uint16_t>(item.m_B + item.m_F + item.m_P);
        const std::size_t t = item.m_T;
        // Missing records are added rather than read past the end.
        if (item.m_Floor.size() < t + 1) item.m_Floor.resize(t + 1);
        // Record 0's height holds the ground level, and subtracting the heights of records 1..m_B
        // gives record 0's level. Example with m_B = 1, m_F = 2, ground 0 and heights 3: levels
        // -3, 0, 3, 6, the same as SBCalcEx.
        double level = item.m_Floor[0].m_Height;
        for (std::size_t i = 1; i <= item.m_B && i <= t; ++i) level -= item.m_Floor[i].m_Height;
        item.m_Floor[0].m_Level = level;
        for (std::size_t i = 1; i <= t; ++i) item.m_Floor[i].m_Level = item.m_Floor[i - 1].m_Level + item.m_Floor[i].m_Height;
    }
}

int CPrfPlanParam::FlrCnt() const
{
    std::size_t n = 0;
    // Sums the stored records rather than m_T + 1, so a profile short of records counts only what
    // it has.
    for (const CPrfPlanItem& item : *this) n += item.m_Floor.size();
    return static_cast<int>(n);
}

void CPrfPlanParam::SetZ(int PpNo, double* z, double* offset, int* floor, double height) const
{
    *z = height;
    // These defaults stand when the profile is missing or SetFlrLevel2 writes nothing: floor 0,
    // with the whole height as offset.
    int fl = 0;
    double off = height;
    if (const CPrfPlanItem* item = GetCurProf(PpNo)) item->SetFlrLevel2(height, &fl, &off);
    *floor = fl;
    *offset = off;
}

void CPrfPlanParam::SetFlr(int PpNo, double* z, double* offset, int* floor, int floorNo) const
{
    const CPrfPlanItem* item = GetCurProf(PpNo);
    QEL_ASSERT(item != nullptr);
    if (!item) return;
    // Clamping to -m_B..m_F keeps numbers in GetConvFlr's m_GMax range from reaching it; they
    // become m_F.
    floorNo = std::clamp(floorNo, -static_cast<int>(item->m_B), static_cast<int>(item->m_F));
    *floor = floorNo;
    double lower = 0.0;
    double upper = 0.0;
    // The offset is kept and z is rebuilt on the floor's reference level. Example with m_B = 2,
    // m_F = 3 and floor 1: index 3, upper = L3, so z = offset + L3. Floor 0 uses record 0's
    // height, and a missing record gives 0.
    item->SBGetFlrL(item->GetConvFlr(1, floorNo), &lower, &upper);
    *z = *offset + upper;
}

// Shifts z by the change in offset so that z - offset stays fixed: z 7 with offset 1 and new
// offset 2 gives z 8.
void CPrfPlanParam::SetOff(double* z, double* offset, double newOffset)
{
    *z = *z + (newOffset - *offset);
    *offset = newOffset;
}

// The table is built aside and moved in only on success, so any failure leaves *this unchanged;
// count 0 gives an empty table.
bool CPrfPlanParam::FromOldParam(int count, const PRFPLNTag* prf, int levelCount, const SFloorsTag* floors)
{
    if (count < 0 || (count > 0 && !prf)) return false;
    CPrfPlanParam table;
    table.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const PRFPLNTag& rec = prf[i];
        const long first = rec.m_Index;
        const long last = first + rec.m_T; // m_T + 1 records
        // A null floors array or any record range reaching levelCount fails the whole conversion.
        if (!floors || last >= levelCount) return false;
        CPrfPlanItem item;
        item.m_T = rec.m_T;
        item.m_B = rec.m_B;
        item.m_F = rec.m_F;
        item.m_P = rec.m_P;
        for (long j = first; j <= last; ++j) item.m_Floor.emplace_back(floors[j].m_Height, floors[j].m_Level);
        table.push_back(std::move(item));
    }
    *this = std::move(table);
    return true;
}

// Allocates both arrays with new[] for the caller, and leaves them null for an empty table. Each
// profile writes exactly m_T + 1 records, and its m_Index is where they start. Example with m_T of
// 2 and 3: m_Index 0 and 3, levelCount 7.
void CPrfPlanParam::GetOldParam(int& count, int& levelCount, PRFPLNTag*& prf, SFloorsTag*& floors) const
{
    prf = nullptr;
    floors = nullptr;
    levelCount = 0;
    count = static_cast<int>(size());
    if (count == 0) return;
    std::size_t levels = 0;
    for (const CPrfPlanItem& item : *this) {
        // A profile without storeys may hold its one ground record or none.
        QEL_ASSERT((item.m_T == 0 && item.m_Floor.size() <= 1) || (item.m_T > 0 && item.m_T + 1u == item.m_Floor.size()));
        levels += static_cast<std::size_t>(item.m_T) + 1;
    }
    // Start positions are stored in 16 bits; at most 0x10000 records keeps every start within that
    // range.
    QEL_ASSERT(levels <= 0xFFFFu + 1u);
    prf = new PRFPLNTag[static_cast<std::size_t>(count)];
    floors = new SFloorsTag[levels];
    levelCount = static_cast<int>(levels);
    std::size_t pos = 0;
    for (std::size_t i = 0; i < size(); ++i) {
        const CPrfPlanItem& item = (*this)[i];
        prf[i] = item.GetOldParam();
        prf[i].m_Index = static_cast<std::uint16_t>(pos);
        for (std::size_t j = 0; j <= item.m_T; ++j) {
            // Records a broken profile lacks are written as zeros.
            const CPrfFloor rec = j < item.m_Floor.size() ? item.m_Floor[j] : CPrfFloor();
            floors[pos++] = SFloorsTag{static_cast<float>(rec.m_Height), static_cast<float>(rec.m_Level)};
        }
    }
}

bool CPrfPlanParam::operator==(const CPrfPlanParam& other) const
{
    return QelListEqual(*this, other);
}

bool CPrfPlanParam::IsNearlyEqual(const CPrfPlanParam& other) const
{
    return QelListNearlyEqual(*this, other);
}

bool CPrfPlanParam::Serialize2(CQelArchive2& ar)
{
    ar.SerializeClassTag("CPrfPlanParam", 2);
    return QelSerializeList(ar, *this, 4 * sizeof(std::uint16_t) + sizeof(int));
}

// In this callback form the table arrives as void*; a null table fails, and the two unnamed
// arguments are ignored.
bool CPrfPlanParam::Serialize(CQelArchive2& ar, int, void* table, void*)
{
    if (!table) return false;
    return static_cast<CPrfPlanParam*>(table)->Serialize2(ar);
}
