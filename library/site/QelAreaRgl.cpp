/*
 * Shadow-regulation zones and their tables: how a table decides whether it regulates, compares,
 * serialises, and converts to and from flat arrays. CAreaRglArray picks the zone that governs a
 * point: the first containing zone, or else among touching zones the one with the shortest first
 * time and then the lowest height. The tables come before the polygons in the archive, and the
 * flat arrays are rebuilt from and written to pooled point lists.
 */
#include "library/site/QelAreaRgl.hpp"

#include "library/site/SiteText.hpp"

#include <cmath>

// ---- CRglTable

CRglTable::CRglTable()
{
    // Both times get a first field of 24 before SetValue; with the default height of 300 this is
    // the table that nothing regulates.
    m_Time1.m_Field1 = 24;
    m_Time1.SetValue();
    m_Time2.m_Field1 = 24;
    m_Time2.SetValue();
}

bool CRglTable::GetFlag() const
{
    auto limits = [](const CVcellTime2& t) { return t.m_Field1 != 24 || t.m_Field2 != 0; };
    // Regulated when either time differs from 24:00, or when the height lies below 300.
    return limits(m_Time1) || limits(m_Time2) || m_Height < 300;
}

bool CRglTable::Serialize(CQelArchive2& ar)
{
    ar.SerializeClassTag("CRglTable", 2);
    ar.Serialize(m_Height);
    ar.Serialize(m_GroundHeight);
    if (!m_Time1.Serialize(ar)) return false;
    if (!m_Time2.Serialize(ar)) return false;
    // A height exactly 300 above the ground, within 0.001, is stored as 300 and 0. For example,
    // 310 over a ground of 10 becomes 300 over 0. This runs after reading and after writing alike.
    if (std::fabs(m_Height - m_GroundHeight - 300) <= 0.001) {
        m_Height = 300;
        m_GroundHeight = 0;
    }
    return ar.GetError() == 0;
}

bool CRglTable::operator==(const CRglTable& other) const
{
    // Heights match within 2.5e-5, while CompareData below compares them exactly.
    return !(m_Time1 != other.m_Time1) && !(m_Time2 != other.m_Time2) && std::fabs(m_Height - other.m_Height) < 2.5e-5
           && std::fabs(m_GroundHeight - other.m_GroundHeight) < 2.5e-5;
}

bool CRglTable::IsNearlyEqual(const CRglTable& other) const
{
    return m_Time1.IsNearlyEqual(other.m_Time1) && m_Time2.IsNearlyEqual(other.m_Time2)
           && fcmpNearly(m_Height - other.m_Height) == 0 && fcmpNearly(m_GroundHeight - other.m_GroundHeight) == 0;
}

void CRglTable::CompareData(const char* label, const CRglTable& other, std::vector<std::string>& lines) const
{
    m_Time1.CompareData(SiteFormat("%s, 規制時間1", label).c_str(), other.m_Time1, lines);
    m_Time2.CompareData(SiteFormat("%s, 規制時間2", label).c_str(), other.m_Time2, lines);
    // One line is added per differing field, giving the label, the field and both values.
    if (!(m_Height == other.m_Height)) SiteAppend(lines, "%s, 高さ, %f, %f", label, m_Height, other.m_Height);
    if (!(m_GroundHeight == other.m_GroundHeight))
        SiteAppend(lines, "%s, 平均地盤高さ, %f, %f", label, m_GroundHeight, other.m_GroundHeight);
}

// ---- CAreaRgl

void CAreaRgl::copy_carea_data(const CRglCalcArea& area)
{
    // The bounds are set directly, and the polygon is replaced by the four corners from
    // bottom-left, counter-clockwise when right > left and top > bottom.
    m_MinX = area.m_Left;
    m_MaxX = area.m_Right;
    m_MinY = area.m_Bottom;
    m_MaxY = area.m_Top;
    clear();
    push_back(CQelCoord2D(area.m_Left, area.m_Bottom));
    push_back(CQelCoord2D(area.m_Right, area.m_Bottom));
    push_back(CQelCoord2D(area.m_Right, area.m_Top));
    push_back(CQelCoord2D(area.m_Left, area.m_Top));
}

bool CAreaRgl::Serialize(CQelArchive2& ar)
{
    // The table precedes the polygon in the archive; swapping the two would break every stored
    // file.
    ar.SerializeClassTag("CAreaRgl", 2);
    if (!m_Rgl.Serialize(ar)) return false;
    return CQelArea<CQelCoord2D>::Serialize(ar) && ar.GetError() == 0;
}

bool CAreaRgl::operator==(const CAreaRgl& other) const
{
    return CQelArea<CQelCoord2D>::operator==(other) && m_Rgl == other.m_Rgl;
}

bool CAreaRgl::IsNearlyEqual(const CAreaRgl& other) const
{
    return CQelArea<CQelCoord2D>::IsNearlyEqual(other) && m_Rgl.IsNearlyEqual(other.m_Rgl);
}

void CAreaRgl::CompareData(const char* label, const CAreaRgl& other, std::vector<std::string>& lines) const
{
    CQelArea<CQelCoord2D>::CompareData(label, other, lines);
    m_Rgl.CompareData(label, other.m_Rgl, lines);
}

RGL_ARY CAreaRgl::GetOldTbl() const
{
    // The height is narrowed to float for the flat record.
    return RGL_ARY{m_Rgl.m_Time1.GetOldParam(), m_Rgl.m_Time2.GetOldParam(), static_cast<float>(m_Rgl.m_Height)};
}

// ---- CAreaRglArray

bool CAreaRglArray::default_regulate_data(const CQelHSite& site, const CRglCalcArea& area)
{
    // The list is emptied first, so an empty site leaves no zones and returns false.
    m_Items.clear();
    if (site.empty()) return false;
    // The single zone keeps the default table, so it regulates nothing.
    CAreaRgl zone;
    zone.copy_carea_data(area);
    m_Items.push_back(zone);
    return true;
}

bool CAreaRglArray::IsRglSet() const
{
    for (const CAreaRgl& zone : m_Items)
        if (zone.m_Rgl.GetFlag()) return true;
    return false;
}

int CAreaRglArray::GetRegArea2(const CQelCoord2D& p) const
{
    for (int i = 0; i < GetSize(); ++i)
        if (m_Items[static_cast<size_t>(i)].InArea(p, 1e-5, 1e-5) != 0) return i;
    return -1;
}

double CAreaRglArray::GetRegHeight2(const CQelCoord2D& p) const
{
    const int i = GetRegArea2(p);
    // Outside every zone the default 300 applies.
    return i < 0 ? 300.0 : m_Items[static_cast<size_t>(i)].m_Rgl.m_Height;
}

int CAreaRglArray::check_regulate(const CQelHSite& site, const CQelCoord2D& p, int* flag) const
{
    auto report = [flag](int value) {
        if (flag) *flag = value;
    };
    if (m_Items.empty()) {
        report(0);
        // With no zones, p counts only if the site holds it: 0 when it does, −1 otherwise.
        return site.InArea(p, 1e-5, 1e-5) != 0 ? 0 : -1;
    }
    if (m_Items.size() == 1) {
        // A single zone governs every point, inside or not.
        report(m_Items[0].m_Rgl.GetFlag() ? 1 : 0);
        return 0;
    }
    int regulated = 0, best = -1;
    double shortest = 24.0, lowest = 300.0;
    for (int i = 0; i < GetSize(); ++i) {
        const CAreaRgl& zone = m_Items[static_cast<size_t>(i)];
        const int where = zone.InArea(p, 1e-5, 1e-5);
        const bool zoneFlag = zone.m_Rgl.GetFlag();
        const double time1 = zone.m_Rgl.m_Time1.m_Value;
        // An InArea result of 1 ends the search at once; a −1 makes the zone a candidate, and any
        // other value skips it.
        if (where == 1) {
            report(zoneFlag ? 1 : 0);
            return i;
        }
        if (where != -1) continue;
        // The first candidate is kept even when unregulated, but it only sets the bound when its
        // first time lies more than 0.001 under 24.
        if (best == -1) {
            best = i;
            regulated = zoneFlag ? 1 : 0;
            if (zoneFlag && shortest - time1 > 0.001) {
                shortest = time1;
                lowest = zone.m_Rgl.m_Height;
            }
        } else if (zoneFlag) {
            const double d = shortest - time1;
            // A later regulated candidate wins when its first time is no longer than the best
            // within 0.001, and either shorter by more than 0.001 or equal with a lower height.
            // For example, after time 5 at height 4, a zone with time 5 at height 1.5 takes over.
            if (d >= -0.001 && (d > 0.001 || lowest > zone.m_Rgl.m_Height)) {
                best = i;
                regulated = 1;
                shortest = time1;
                lowest = zone.m_Rgl.m_Height;
            }
        }
    }
    report(regulated);
    return best;
}

bool CAreaRglArray::Serialize2(CQelArchive2& ar)
{
    // A zone is at least its two heights, two cells and an empty polygon.
    return SerializeItems(ar, "CAreaRglArray", 16 + 28 + 44);
}

bool CAreaRglArray::Serialize(CQelArchive2& ar, int, void* object, void*)
{
    // A callback form: object must point to a CAreaRglArray, and the int and second pointer are
    // ignored.
    return static_cast<CAreaRglArray*>(object)->Serialize2(ar);
}

void CAreaRglArray::CompareData(const CAreaRglArray& other, std::vector<std::string>& lines) const
{
    CompareItems("日影規制", other, lines);
}

void CAreaRglArray::FromOldParam(int count, const RGL_ARY* tbl, const unsigned short*, const SITESAREATag* area,
                                 const XY_FPAIR* pool)
{
    m_Items.clear();
    // Null tables or areas, or a count of zero or less, leave the list empty.
    if (count <= 0 || !tbl || !area) return;
    // Resized zones start from the default table, so each ground height stays 0 and only the times
    // and height are read from tbl.
    m_Items.resize(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        CAreaRgl& zone = m_Items[static_cast<size_t>(i)];
        zone.m_Rgl.m_Time1 = CVcellTime2(tbl[i].time1);
        zone.m_Rgl.m_Time2 = CVcellTime2(tbl[i].time2);
        zone.m_Rgl.m_Height = tbl[i].height;
        QelPoolRead(zone, area[i], pool);
    }
}

void CAreaRglArray::GetOldParam(RGL_ARY*& tbl, unsigned short*& flags, SITESAREATag*& area, XY_FPAIR*& pool) const
{
    // The outputs are nulled first, so an empty list returns four nulls.
    tbl = nullptr;
    flags = nullptr;
    area = nullptr;
    pool = nullptr;
    if (m_Items.empty()) return;
    const size_t n = m_Items.size();
    tbl = new RGL_ARY[n];
    flags = new unsigned short[n];
    area = new SITESAREATag[n];
    // The pool gets one slot more than QelPoolSize reports for all the zones.
    pool = new XY_FPAIR[static_cast<size_t>(QelPoolSize(m_Items)) + 1];
    for (size_t i = 0; i < n; ++i) {
        tbl[i] = m_Items[i].GetOldTbl();
        flags[i] = m_Items[i].GetOldFlg();
    }
    QelPoolWrite(m_Items, area, pool);
}

// ---- CRglLineArray

bool CRglLineArray::Serialize2(CQelArchive2& ar)
{
    // Writes its own tag and then the division lines of the base.
    ar.SerializeClassTag("CRglLineArray", 2);
    return CDivLineArray::Serialize(ar);
}

bool CRglLineArray::Serialize(CQelArchive2& ar, int, void* object, void*)
{
    return static_cast<CRglLineArray*>(object)->Serialize2(ar);
}
