/*
 * Holds the zoning data of use districts and derives site values from it. CUsgTable keeps one
 * district's codes and ratios and maps its usage code, by old or current list, to a category that
 * the height, slope and distance queries branch on, with CUsgDefaultTable supplying names and
 * defaults by list and code. CAreaUsg pairs a table with a polygon and its area. CAreaUsgArray
 * holds a site's districts, caps their floor-area ratios by the site's road width and writes
 * area-weighted ratios back into the site. The old-format converters move the same fields to and
 * from packed record arrays.
 */
#include "library/site/QelAreaUsg.hpp"

#include "library/site/QelAreaRgl.hpp"
#include "library/site/SiteText.hpp"

#include <cmath>
#include <stdexcept>

// ---- CUsgDefaultTable

const CUsgDefaultItem* CUsgDefaultTable::Find(int newList, int code) const
{
    // Only lists 0 and 1 exist; any other list index, like a negative or out-of-range code, yields
    // null rather than throwing.
    if (newList < 0 || newList > 1) return nullptr;
    const std::vector<CUsgDefaultItem>& list = m_Lists[newList];
    if (code < 0 || code >= static_cast<int>(list.size())) return nullptr;
    return &list[static_cast<size_t>(code)];
}

// ---- CUsgTable

namespace {

// Category of each current-list code 0..16, indexed by code; every reader checks the code range
// before indexing.
const int kCurrentCategory[17] = {5, 6, 5, 6, 4, 4, 3, 3, 3, 2, 2, 1, 1, 1, 0, 5, 6};

bool SameFloat(float a, float b)
{
    const float d = a - b;
    return -2.5e-5f < d && d < 2.5e-5f;
}

// A char-sized field through the archive's char transfer.
void SerializeInt8(CQelArchive2& ar, int8_t& value)
{
    // The int8_t goes through a char so that the archive's char overload serves both reading and
    // writing; the value read is copied back afterwards.
    char c = static_cast<char>(value);
    ar.Serialize(c);
    value = static_cast<int8_t>(c);
}

} // namespace

// Old-list codes map by range: 0 gives 5, 1 gives 6, 2 gives 4, 3 gives 3, 4..5 give 2, 6..8 give
// 1 and 9 and above give 0. Negative old codes take the first branch, where -1 % 2 is -1, so -1
// gives 6 and -2 gives 5.
int CUsgTable::GetUsageCode() const
{
    const int code = m_Usage;
    // Current-list codes outside 0..16 come back unchanged, so a category can fall outside 0..6.
    if (m_NewList != 0) return (0 <= code && code <= 16) ? kCurrentCategory[code] : code;
    if (code < 2) return (code % 2 != 0) ? 6 : 5;
    if (code == 2) return 4;
    if (code == 3) return 3;
    if (code <= 5) return 2;
    if (code <= 8) return 1;
    return 0;
}

int CUsgTable::CurrentCode() const
{
    // -1 marks old-list tables as well as out-of-range codes, and the queries below turn it into
    // 0.
    if (m_NewList == 0 || m_Usage < 0 || m_Usage > 16) return -1;
    return m_Usage;
}

void CUsgTable::calc_usage_capacity(double width)
{
    // Only a road width strictly between 0 and 12 caps the ratio: with width 6 and road factor 0.4
    // the limit is 2.4, so a capacity of 3.0 becomes 2.4 while 2.0 stays 2.0. Any other width, 0
    // included, keeps the stored capacity.
    if (0 < width && width < 12) {
        const double limit = width * m_RoadFactor;
        m_CalcCapacity = m_Capacity > limit ? static_cast<float>(limit) : m_Capacity;
    } else {
        m_CalcCapacity = m_Capacity;
    }
}

int CUsgTable::check_usage_data(double width)
{
    int bits = 0;
    if (m_Coverage < 0.01f) bits |= 1;
    // A missing floor-area ratio returns at once with bit 2 added, without recalculating.
    if (m_Capacity < 0.01f) return bits | 2;
    // A calculated capacity still at zero is derived here from the road width, so this check also
    // fills it in.
    if (m_CalcCapacity < 0.01f) calc_usage_capacity(width);
    return bits;
}

std::string CUsgTable::GetUsgName(const CUsgDefaultTable& table) const
{
    // Any nonzero m_NewList selects list 1; a code the table lacks gives an empty name.
    const CUsgDefaultItem* item = table.Find(m_NewList != 0 ? 1 : 0, m_Usage);
    return item ? item->m_Name : std::string();
}

int CUsgTable::GetZemCode(const CUsgDefaultTable& table) const
{
    // A code the table lacks gives 0.
    const CUsgDefaultItem* item = table.Find(m_NewList != 0 ? 1 : 0, m_Usage);
    return item ? item->m_ZemCode : 0;
}

double CUsgTable::GetAbsHeight() const
{
    const int category = GetUsageCode();
    if (category == 5) return 10.0;
    if (category == 6) return 12.0;
    return 0.0;
}

double CUsgTable::GetRoadSlope(int Flag) const
{
    // Flag 1 gives the code-based slope and 0 the stored one; any other value passes the assertion
    // only in release builds and returns 0.
    QEL_ASSERT(Flag == 0 || Flag == 1);
    if (Flag == 1) return GetRoadSlope2();
    return Flag == 0 ? GetRoadSlope1() : 0.0;
}

double CUsgTable::GetRoadSlope2() const
{
    const int code = CurrentCode();
    // Only current-list codes 4..8 get the 1.5 slope; old-list tables get 0.
    return (4 <= code && code <= 8) ? 1.5 : 0.0;
}

double CUsgTable::GetRinchiHeight() const
{
    // The stored height applies only to current-list codes; old-list tables report 0.
    return CurrentCode() >= 0 ? m_RinchiHeight : 0.0;
}

double CUsgTable::GetRinchiSlope() const
{
    return CurrentCode() >= 0 ? m_RinchiSlope : 0.0;
}

double CUsgTable::GetNorthHeight() const
{
    const int code = CurrentCode();
    if (code < 0) return 0.0;
    // Indexing is in range here because CurrentCode returned 0..16.
    const int category = kCurrentCategory[code];
    if (category == 5 || category == 6) return 5.0;
    if (category == 4) return 10.0;
    return 0.0;
}

double CUsgTable::GetNorthSlope(const CAreaRglArray& zones) const
{
    const int code = CurrentCode();
    if (code < 0) return 0.0;
    const int category = kCurrentCategory[code];
    if (category == 5 || category == 6) return 1.25;
    // For category 4 the slope drops to 0 once the regulation zones are set.
    if (category == 4) return zones.IsRglSet() ? 0.0 : 1.25;
    return 0.0;
}

bool CUsgTable::Get56_4Mode() const
{
    // Old-list tables never use this mode, whatever their category.
    if (m_NewList == 0) return false;
    const int category = GetUsageCode();
    return category == 3 || category == 4;
}

bool CUsgTable::Serialize(CQelArchive2& ar)
{
    // The field order below is the record layout for both reading and writing, so reordering it
    // breaks existing archives; the result reflects only the archive's error state.
    ar.SerializeClassTag("CUsgTable", 2);
    SerializeInt8(ar, m_Usage);
    SerializeInt8(ar, m_NewList);
    ar.Serialize(m_Capacity);
    ar.Serialize(m_CalcCapacity);
    ar.Serialize(m_Coverage);
    ar.Serialize(m_Extra1);
    ar.Serialize(m_Extra2);
    ar.Serialize(m_RoadFactor);
    ar.Serialize(m_RoadSlope);
    ar.Serialize(m_RinchiSlope);
    ar.Serialize(m_RinchiHeight);
    return ar.GetError() == 0;
}

namespace {

// Integer fields compare exactly and float fields through the supplied predicate, so exact and
// tolerant equality share one field list.
template <class Same>
bool SameUsg(const CUsgTable& a, const CUsgTable& b, Same same)
{
    return a.m_Usage == b.m_Usage && a.m_NewList == b.m_NewList && a.m_Extra1 == b.m_Extra1
           && a.m_Extra2 == b.m_Extra2 && same(a.m_Capacity, b.m_Capacity) && same(a.m_CalcCapacity, b.m_CalcCapacity)
           && same(a.m_Coverage, b.m_Coverage) && same(a.m_RoadFactor, b.m_RoadFactor)
           && same(a.m_RoadSlope, b.m_RoadSlope) && same(a.m_RinchiSlope, b.m_RinchiSlope)
           && same(a.m_RinchiHeight, b.m_RinchiHeight);
}

} // namespace

bool CUsgTable::operator==(const CUsgTable& other) const
{
    return SameUsg(*this, other, SameFloat);
}

bool CUsgTable::IsNearlyEqual(const CUsgTable& other) const
{
    // The tolerant form compares the difference as a double through fcmpNearly.
    return SameUsg(*this, other, [](float a, float b) { return fcmpNearly(static_cast<double>(a) - b) == 0; });
}

void CUsgTable::CompareData(const char* label, const CUsgTable& other, std::vector<std::string>& lines) const
{
    // Appends one line per differing field, with the label, this table's value and the other's;
    // every field uses the same caption text.
    auto whole = [&](int mine, int theirs) {
        if (mine != theirs) SiteAppend(lines, "%s, 高さ, %d, %d", label, mine, theirs);
    };
    auto real = [&](float mine, float theirs) {
        // Written as !(==) so that a NaN on either side is reported as a difference.
        if (!(mine == theirs)) SiteAppend(lines, "%s, 高さ, %f, %f", label, mine, theirs);
    };
    whole(m_Usage, other.m_Usage);
    whole(m_NewList, other.m_NewList);
    real(m_Capacity, other.m_Capacity);
    real(m_CalcCapacity, other.m_CalcCapacity);
    real(m_Coverage, other.m_Coverage);
    whole(m_Extra1, other.m_Extra1);
    whole(m_Extra2, other.m_Extra2);
    real(m_RoadFactor, other.m_RoadFactor);
    real(m_RoadSlope, other.m_RoadSlope);
    real(m_RinchiSlope, other.m_RinchiSlope);
    real(m_RinchiHeight, other.m_RinchiHeight);
}

// ---- CAreaUsg

CAreaUsg::CAreaUsg(const CQelHSite& site)
{
    // Copies the site's vertices together with its stored area and bounds instead of recomputing
    // them.
    for (const CQelSiteTable& row : site) push_back(CQelCoord2D(row.m_x, row.m_y));
    m_Area = site.m_Area;
    m_MinX = site.m_MinX;
    m_MaxX = site.m_MaxX;
    m_MinY = site.m_MinY;
    m_MaxY = site.m_MaxY;
}

bool CAreaUsg::Serialize(CQelArchive2& ar)
{
    ar.SerializeClassTag("CAreaUsg", 2);
    // The polygon is read or written first and its failure stops the table from being processed.
    if (!CQelArea<CQelCoord2D>::Serialize(ar)) return false;
    return m_Usg.Serialize(ar) && ar.GetError() == 0;
}

bool CAreaUsg::operator==(const CAreaUsg& other) const
{
    return CQelArea<CQelCoord2D>::operator==(other) && m_Usg == other.m_Usg;
}

bool CAreaUsg::IsNearlyEqual(const CAreaUsg& other) const
{
    return CQelArea<CQelCoord2D>::IsNearlyEqual(other) && m_Usg.IsNearlyEqual(other.m_Usg);
}

void CAreaUsg::CompareData(const char* label, const CAreaUsg& other, std::vector<std::string>& lines) const
{
    CQelArea<CQelCoord2D>::CompareData(label, other, lines);
    m_Usg.CompareData(label, other.m_Usg, lines);
}

SITEUSG CAreaUsg::GetOldUsg() const
{
    // These accessors split the table into the packed structs that GetOldParam fills.
    return SITEUSG{m_Usg.m_Usage, m_Usg.m_NewList};
}

float CAreaUsg::GetOldCap() const
{
    return m_Usg.m_Capacity;
}

SITECELL CAreaUsg::GetOldInf() const
{
    // The district area is narrowed to float for the old record.
    return SITECELL{m_Usg.m_CalcCapacity, m_Usg.m_Coverage, static_cast<float>(m_Area)};
}

SITEPARM CAreaUsg::GetOldParm() const
{
    return SITEPARM{m_Usg.m_Extra1, m_Usg.m_Extra2, m_Usg.m_RoadFactor, m_Usg.m_RoadSlope, m_Usg.m_RinchiSlope,
                    m_Usg.m_RinchiHeight};
}

// ---- CAreaUsgArray

bool CAreaUsgArray::default_usage_data(const CQelHSite& site, const CUsgDefaultTable& table)
{
    // The list is cleared first, so a false return leaves it empty.
    m_Items.clear();
    if (site.empty()) return false;
    // Current-list code 14 is the default entry; its defaults fill the table, while both
    // capacities and the coverage come from the site.
    const CUsgDefaultItem* item = table.Find(1, 14);
    if (!item) return false;
    CAreaUsg usg(site);
    usg.m_Usg.m_Capacity = site.m_far;
    usg.m_Usg.m_CalcCapacity = site.m_far;
    usg.m_Usg.m_Coverage = site.m_coverage;
    usg.m_Usg.m_Extra1 = item->m_Extra1;
    usg.m_Usg.m_RoadFactor = static_cast<float>(item->m_RoadFactor);
    usg.m_Usg.m_RoadSlope = static_cast<float>(item->m_RoadSlope);
    usg.m_Usg.m_RinchiSlope = static_cast<float>(item->m_RinchiSlope);
    usg.m_Usg.m_RinchiHeight = static_cast<float>(item->m_RinchiHeight);
    m_Items.push_back(usg);
    return true;
}

void CAreaUsgArray::UsageCapacity(const CQelHSite& site)
{
    // Every district is capped by the same site road width.
    for (CAreaUsg& usg : m_Items) usg.m_Usg.calc_usage_capacity(site.m_farRoadWidth);
}

int CAreaUsgArray::CheckUsageData(const CQelHSite& site, int index)
{
    if (m_Items.empty()) return 0;
    // A valid index checks that district alone; any other index, such as -1, ORs the bits of all
    // districts. An empty list reports 0.
    if (0 <= index && index < GetSize())
        return m_Items[static_cast<size_t>(index)].m_Usg.check_usage_data(site.m_farRoadWidth);
    int bits = 0;
    for (CAreaUsg& usg : m_Items) bits |= usg.m_Usg.check_usage_data(site.m_farRoadWidth);
    return bits;
}

void CAreaUsgArray::CalcSitedata(CQelHSite& site) const
{
    // Weights each district's calculated capacity and coverage by its area: districts of 100 and
    // 300 with ratios 2.0 and 4.0 give (200 + 1200) / 400 = 3.5.
    double s = 0, f = 0, c = 0;
    for (const CAreaUsg& usg : m_Items) {
        s += usg.m_Area;
        f += usg.m_Usg.m_CalcCapacity * usg.m_Area;
        c += usg.m_Usg.m_Coverage * usg.m_Area;
    }
    // A zero total area, an empty list included, leaves the site's ratios untouched instead of
    // dividing by zero.
    if (s == 0) return;
    site.m_coverage = static_cast<float>(c / s);
    site.m_far = static_cast<float>(f / s);
}

double CAreaUsgArray::CalKenpeiArea() const
{
    double sum = 0;
    // The area-weighted sum that CalcSitedata divides by the total area, here returned undivided.
    for (const CAreaUsg& usg : m_Items) sum += usg.m_Usg.m_CalcCapacity * usg.m_Area;
    return sum;
}

double CAreaUsgArray::CalKentikuArea() const
{
    double sum = 0;
    for (const CAreaUsg& usg : m_Items) sum += usg.m_Usg.m_Coverage * usg.m_Area;
    return sum;
}

void CAreaUsgArray::ResetSitearea(CQelHSite& site)
{
    if (site.empty()) return;
    // Areas are recomputed before the capacities and the weighted site values that depend on them;
    // a site without vertices does nothing.
    for (CAreaUsg& usg : m_Items) usg.SetArea();
    site.SetArea();
    UsageCapacity(site);
    CalcSitedata(site);
}

void CAreaUsgArray::Separate_site_data(CQelHSite& site)
{
    double sum = 0;
    for (const CAreaUsg& usg : m_Items) sum += usg.m_Area;
    // The site area becomes the sum of the district areas, not the site polygon's own area, before
    // capacities and ratios are recomputed.
    site.m_Area = sum;
    UsageCapacity(site);
    CalcSitedata(site);
}

int CAreaUsgArray::check_usage(const CQelHSite& site, const CQelCoord2D& p, int* category) const
{
    auto report = [category](int value) {
        if (category) *category = value;
    };
    // Without districts the site polygon decides: 0 when InArea is nonzero, else -1, and category
    // 0.
    if (m_Items.empty()) {
        report(0);
        return site.InArea(p, 1e-5, 1e-5) != 0 ? 0 : -1;
    }
    // A single district governs the whole site, so p is not tested.
    if (m_Items.size() == 1) {
        report(m_Items[0].m_Usg.GetUsageCode());
        return 0;
    }
    int best = -1, bestCategory = -1;
    for (int i = 0; i < GetSize(); ++i) {
        const CAreaUsg& usg = m_Items[static_cast<size_t>(i)];
        const int where = usg.InArea(p, 1e-5, 1e-5);
        // An InArea result of 1 ends the search at once; a result of -1 makes a candidate, and
        // among candidates the highest category wins, the earliest on a tie.
        if (where == 1) {
            report(usg.m_Usg.GetUsageCode());
            return i;
        }
        if (where == -1) {
            const int cat = usg.m_Usg.GetUsageCode();
            if (best == -1 || cat > bestCategory) {
                best = i;
                bestCategory = cat;
            }
        }
    }
    // Without any candidate the result is -1 with category 0.
    report(bestCategory < 0 ? 0 : bestCategory);
    return best;
}

bool CAreaUsgArray::IsOldUsg() const
{
    // True if any district uses the old list; an empty list gives false.
    for (const CAreaUsg& usg : m_Items)
        if (usg.m_Usg.m_NewList == 0) return true;
    return false;
}

double CAreaUsgArray::get_darealen(int index, double ratio) const
{
    if (index < 0 || index >= GetSize()) throw std::out_of_range("CAreaUsgArray::get_darealen");
    struct Bands {
        std::vector<double> bounds;
        std::vector<double> distances; // one more than bounds
    };
    // The first bound that the ratio does not exceed, within fcmp5 tolerance, picks the distance
    // at the same index, and a ratio above all bounds takes the last. For category 2 a ratio of 7
    // passes 4 and 6 and stops at 8, giving 30; a ratio of 13 gives 50.
    static const Bands kCategory2{{4, 6, 8, 10, 11, 12}, {20, 25, 30, 35, 40, 45, 50}};
    static const Bands kCategory0{{2, 3}, {20, 25, 30}};
    static const Bands kOther{{2, 3, 4}, {20, 25, 30, 35}};
    const int category = m_Items[static_cast<size_t>(index)].m_Usg.GetUsageCode();
    // Categories 0 and 2 have bands of their own; every other category shares the third.
    const Bands& bands = category == 2 ? kCategory2 : (category == 0 ? kCategory0 : kOther);
    for (size_t i = 0; i < bands.bounds.size(); ++i)
        if (fcmp5(ratio - bands.bounds[i]) <= 0) return bands.distances[i];
    return bands.distances.back();
}

bool CAreaUsgArray::Serialize2(CQelArchive2& ar)
{
    // A district is at least its vertex count, five doubles and its table.
    return SerializeItems(ar, "CAreaUsgArray", 4 + 40 + 30);
}

bool CAreaUsgArray::Serialize(CQelArchive2& ar, int, void* object, void*)
{
    // The object pointer must point at a CAreaUsgArray; the other arguments are ignored.
    return static_cast<CAreaUsgArray*>(object)->Serialize2(ar);
}

void CAreaUsgArray::CompareData(const CAreaUsgArray& other, std::vector<std::string>& lines) const
{
    CompareItems("用途地域", other, lines);
}

void CAreaUsgArray::FromOldParam(int count, const SITEUSG* usg, const float* cap, const SITECELL* cell,
                                 const SITESAREATag* area, const SITEPARM* parm, const XY_FPAIR* pool)
{
    m_Items.clear();
    // A non-positive count or any null array but the pool leaves the list empty; each array must
    // hold count entries.
    if (count <= 0 || !usg || !cap || !cell || !area || !parm) return;
    m_Items.resize(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        CAreaUsg& d = m_Items[static_cast<size_t>(i)];
        QelPoolRead(d, area[i], pool);
        // The stored area comes from the cell record, not from the polygon just read.
        d.m_Area = cell[i].area;
        CUsgTable& t = d.m_Usg;
        t.m_Usage = usg[i].usage;
        t.m_NewList = usg[i].newList;
        t.m_Capacity = cap[i];
        t.m_CalcCapacity = cell[i].far;
        t.m_Coverage = cell[i].coverage;
        t.m_Extra1 = parm[i].extra1;
        t.m_Extra2 = parm[i].extra2;
        t.m_RoadFactor = parm[i].roadFactor;
        t.m_RoadSlope = parm[i].roadSlope;
        t.m_RinchiSlope = parm[i].rinchiSlope;
        t.m_RinchiHeight = parm[i].rinchiHeight;
    }
}

void CAreaUsgArray::GetOldParam(SITEUSG*& usg, float*& cap, SITECELL*& cell, SITESAREATag*& area, SITEPARM*& parm,
                                XY_FPAIR*& pool) const
{
    // Every output is nulled first, so an empty list returns six null pointers.
    usg = nullptr;
    cap = nullptr;
    cell = nullptr;
    area = nullptr;
    parm = nullptr;
    pool = nullptr;
    if (m_Items.empty()) return;
    const size_t n = m_Items.size();
    usg = new SITEUSG[n];
    cap = new float[n];
    cell = new SITECELL[n];
    area = new SITESAREATag[n];
    parm = new SITEPARM[n];
    // The pool gets one entry more than the count that QelPoolSize reports.
    pool = new XY_FPAIR[static_cast<size_t>(QelPoolSize(m_Items)) + 1];
    for (size_t i = 0; i < n; ++i) {
        usg[i] = m_Items[i].GetOldUsg();
        cap[i] = m_Items[i].GetOldCap();
        cell[i] = m_Items[i].GetOldInf();
        parm[i] = m_Items[i].GetOldParm();
    }
    // The area records and the pool are filled together by QelPoolWrite.
    QelPoolWrite(m_Items, area, pool);
}

// ---- CUsgLineArray

bool CUsgLineArray::Serialize2(CQelArchive2& ar)
{
    ar.SerializeClassTag("CUsgLineArray", 2);
    // The class tag precedes the base lines.
    return CDivLineArray::Serialize(ar);
}

bool CUsgLineArray::Serialize(CQelArchive2& ar, int, void* object, void*)
{
    return static_cast<CUsgLineArray*>(object)->Serialize2(ar);
}
