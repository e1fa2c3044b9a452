/*
 * Holds the conditions of one edge of a site: road widths and heights, set-back distances,
 * calculation flags, its corner points, and its direction and length. Serialize reads and writes
 * the archive format, with fields gated by archive version. LoadData and SaveData handle a flat
 * record format: SaveData always writes the kRecordVersion layout, placeholders included, and
 * LoadData skips those placeholders again. The queries snap widths to a 2.5e-5 grid, cap reaches
 * at 35, and find where along the edge the road comes to 1 below a given height.
 */
#include "library/slantline/LineCondEx.hpp"

#include "library/core/QelAssert.hpp"
#include "library/geometry/QelArchive.hpp"
#include "library/geometry/QelRecord.hpp"
#include "library/site/QelAreaUsg.hpp"
#include "library/site/QelHsite.hpp"

#include <cmath>
#include <stdexcept>

namespace {

// Reads and drops count values of T.
template <class T>
bool Skip(CQelFileIO& file, int* budget, int count = 1)
{
    // Stops at the first failed read; values read before it stay consumed.
    for (int i = 0; i < count; ++i) {
        T dropped{};
        if (!QelRecordRead(file, budget, dropped)) return false;
    }
    return true;
}

// Rounds half up to the nearest multiple of 2.5e-5, after widening to double. Example: 4.00001 /
// 2.5e-5 = 160000.4, which floors at 160000 and gives 4.0.
double OnGrid(float width)
{
    const double w = width;
    return std::floor(w / 2.5e-5 + 0.5) * 2.5e-5;
}

// factor*w from a width of 4 on, 10 - w/2 below it, never above 35. Examples: w=6 with factor 2
// gives 12, w=20 gives 35, w=2 gives 9.
double Reach(double w, double factor)
{
    const double v = w >= 4.0 ? factor * w : 10.0 - w / 2.0;
    return v >= 35.0 ? 35.0 : v;
}

// Halfway between low and ground - 1 once ground is at least 1 above low, otherwise low. Example:
// ground 5 and low 2 give 3.
double Relieved(double ground, double low)
{
    return ground - low >= 1.0 ? (ground - low - 1.0) / 2.0 + low : low;
}

} // namespace

// Exact comparison of every field, float and double values included.
bool CLineCondEx::operator==(const CLineCondEx& o) const
{
    return COND == o.COND && optno == o.optno && m_RinchiHeight == o.m_RinchiHeight && m_RoadWidth == o.m_RoadWidth
        && m_RoadHeight1 == o.m_RoadHeight1 && m_RoadHeight2 == o.m_RoadHeight2
        && m_TokuteiDistance == o.m_TokuteiDistance && m_KanwaWidth1 == o.m_KanwaWidth1
        && m_KanwaWidth2 == o.m_KanwaWidth2 && m_BldBack1 == o.m_BldBack1 && m_BldBack2 == o.m_BldBack2
        && m_BldBackA1 == o.m_BldBackA1 && m_BldBackA2 == o.m_BldBackA2 && m_BldBackB1 == o.m_BldBackB1
        && m_BldBackB2 == o.m_BldBackB2 && m_CalcFlag == o.m_CalcFlag && m_StartPt == o.m_StartPt
        && m_CornerPt == o.m_CornerPt && m_NextBegPt == o.m_NextBegPt && m_PrevEndPt == o.m_PrevEndPt
        && m_Cos == o.m_Cos && m_Sin == o.m_Sin && m_Length == o.m_Length && m_bOption1 == o.m_bOption1
        && m_bOption2 == o.m_bOption2 && m_OptionValue == o.m_OptionValue && m_Condition == o.m_Condition;
}

bool CLineCondEx::Serialize(CQelArchive2& ar)
{
    const int version = ar.GetVersion();
    // Fields read and written only for archive versions below 20 keep their current values in
    // later versions.
    ar.SerializeClassTag("CLineCondEx", 2);
    for (double* v : {&m_BldBack1, &m_BldBack2, &m_BldBackA1, &m_BldBackA2}) ar.Serialize(*v);
    if (version < 20) {
        ar.Serialize(m_BldBackB1);
        ar.Serialize(m_BldBackB2);
    }
    for (double* v : {&m_Cos, &m_Sin, &m_Length}) ar.Serialize(*v);
    if (version < 20) {
        if (version >= 7) {
            ar.Serialize(m_bOption1);
            ar.Serialize(m_bOption2);
        } else {
            // Old archives keep one int for both options.
            int k = m_bOption1 && m_bOption2 ? 1 : 0;
            ar.Serialize(k);
            // The loaded int sets both options: true only when it is 1.
            if (ar.IsLoading()) m_bOption1 = m_bOption2 = k == 1;
        }
    }
    ar.Serialize(m_OptionValue);
    ar.Serialize(COND);
    ar.Serialize(optno);
    for (float* v : {&m_RinchiHeight, &m_RoadWidth, &m_RoadHeight1, &m_RoadHeight2, &m_TokuteiDistance,
                     &m_KanwaWidth1, &m_KanwaWidth2})
        ar.Serialize(*v);
    // The first failing member stops the rest. Otherwise the archive's error state decides.
    if (!m_CalcFlag.Serialize(ar, nullptr)) return false;
    for (CQelCoord2D* p : {&m_StartPt, &m_CornerPt, &m_NextBegPt, &m_PrevEndPt})
        if (!p->Serialize(ar)) return false;
    if (version >= 12 && !m_Condition.Serialize(ar)) return false;
    return ar.GetError() == 0;
}

bool CLineCondEx::LoadData(CQelFileIO& file, int* budget, bool headerless)
{
    int version = 0;
    if (!headerless) {
        if (!QelRecordRead(file, budget, version)) return false;
        // Headerless data leaves version at 0, which the calc flag also receives.
        if (version < 1000 || version > kRecordVersion) return false;
    }
    if (!QelRecordRead(file, budget, COND) || !QelRecordRead(file, budget, optno)) return false;
    for (float* v : {&m_RinchiHeight, &m_RoadWidth, &m_RoadHeight1, &m_RoadHeight2, &m_TokuteiDistance,
                     &m_KanwaWidth1, &m_KanwaWidth2})
        if (!QelRecordRead(file, budget, *v)) return false;
    for (double* v : {&m_BldBack1, &m_BldBack2, &m_BldBackA1, &m_BldBackA2, &m_BldBackB1, &m_BldBackB2})
        if (!QelRecordRead(file, budget, *v)) return false;
    // The seventh double that SaveData writes as 0.0.
    if (!Skip<double>(file, budget)) return false;
    if (!m_CalcFlag.LoadData(file, budget, version)) return false;
    for (CQelCoord2D* p : {&m_StartPt, &m_CornerPt, &m_NextBegPt, &m_PrevEndPt})
        if (!p->LoadData(file, budget)) return false;
    // The two width copies written by SaveData.
    if (!Skip<double>(file, budget, 2)) return false;
    for (double* v : {&m_Cos, &m_Sin, &m_Length})
        if (!QelRecordRead(file, budget, *v)) return false;

    // Version 1001 and headerless data skip one int32 here as well. kRecordVersion data has none
    // at this point.
    if (version != 1001 && version != kRecordVersion && !Skip<std::int32_t>(file, budget)) return false;
    // Two points and the direction again.
    if (!Skip<double>(file, budget, 4 + 3)) return false;
    // Headerless data ends here.
    if (version < 1000) return true;
    if (version == kRecordVersion) {
        // Each option is kept as soon as it is read: a failed read leaves
        // what it read.
        std::uint8_t option = 0;
        if (!QelRecordRead(file, budget, m_OptionValue) || !Skip<std::int32_t>(file, budget)
            || !QelRecordRead(file, budget, option))
            return false;
        m_bOption1 = option != 0;
        if (!QelRecordRead(file, budget, option)) return false;
        m_bOption2 = option != 0;
        return true;
    }
    std::int32_t k = 0;
    if (!QelRecordRead(file, budget, k)) return false;
    m_bOption1 = m_bOption2 = k == 1;
    if (!QelRecordRead(file, budget, m_OptionValue)) return false;
    // Version 1001 carries one more int32 after the option value.
    return version != 1001 || Skip<std::int32_t>(file, budget);
}

bool CLineCondEx::SaveData(CQelFileIO& file) const
{
    // Chained with &&, so nothing more is written after the first failed write.
    bool ok = QelRecordWrite(file, static_cast<std::int32_t>(kRecordVersion)) && QelRecordWrite(file, COND)
        && QelRecordWrite(file, optno);
    for (float v : {m_RinchiHeight, m_RoadWidth, m_RoadHeight1, m_RoadHeight2, m_TokuteiDistance, m_KanwaWidth1,
                    m_KanwaWidth2})
        ok = ok && QelRecordWrite(file, v);
    for (double v : {m_BldBack1, m_BldBack2, m_BldBackA1, m_BldBackA2, m_BldBackB1, m_BldBackB2, 0.0})
        ok = ok && QelRecordWrite(file, v);
    ok = ok && m_CalcFlag.SaveData(file, kRecordVersion);
    for (const CQelCoord2D* p : {&m_StartPt, &m_CornerPt, &m_NextBegPt, &m_PrevEndPt})
        ok = ok && p->SaveData(file);
    const double width = m_RoadWidth;
    // Twelve doubles, matched in LoadData by skipping 2, reading 3 and skipping 7.
    for (double v : {width, width, m_Cos, m_Sin, m_Length, 0.0, 0.0, 0.0, 0.0, m_Sin, m_Cos, m_Length})
        ok = ok && QelRecordWrite(file, v);
    return ok && QelRecordWrite(file, m_OptionValue) && QelRecordWrite(file, std::int32_t{1})
        && QelRecordWrite(file, m_bOption1) && QelRecordWrite(file, m_bOption2);
}

void CLineCondEx::SetBldBack()
{
    // m_BldBack equal to 1 selects the A pair when m_BldBackKind is nonzero and the B pair
    // otherwise. Any other value clears both distances.
    if (m_CalcFlag.m_BldBack == 1) {
        const bool pairA = m_CalcFlag.m_BldBackKind != 0;
        m_BldBack1 = pairA ? m_BldBackA1 : m_BldBackB1;
        m_BldBack2 = pairA ? m_BldBackA2 : m_BldBackB2;
    } else {
        m_BldBack1 = m_BldBack2 = 0.0;
    }
}

double CLineCondEx::GetRoadWidth() const
{
    // Zero for an edge without the COND_ROAD bit. Example: widths 4.0 and 0.5 give 4.5.
    if ((COND & COND_ROAD) == 0) return 0.0;
    // The sum in single precision, as the site's values are kept.
    const float w = m_RoadWidth + m_KanwaWidth1;
    return OnGrid(w);
}

double CLineCondEx::GetRoadOnlyWidth() const
{
    if ((COND & COND_ROAD) == 0) return 0.0;
    return OnGrid(m_RoadWidth);
}

double CLineCondEx::_2A_and_35() const
{
    // Example: a road width of 12 gives 24 here and 36, capped to 35, in _3A_and_35.
    return Reach(GetRoadWidth(), 2.0);
}

double CLineCondEx::_3A_and_35() const
{
    return Reach(GetRoadWidth(), 3.0);
}

double CLineCondEx::GetBldDistance(const CAreaUsg& area) const
{
    // Usage codes below 3 take m_BldBack2.
    return area.m_Usg.GetUsageCode() < 3 ? m_BldBack2 : m_BldBack1;
}

double CLineCondEx::GetRinchiAdoptiveDistance(const CAreaUsg& area) const
{
    const double d = GetBldDistance(area);
    // A distance under 2.5e-5 in size counts as none and gives half the width. Example: width 4
    // gives 2, and a distance of 3 gives 7.
    if (-2.5e-5 < d && d < 2.5e-5) return m_KanwaWidth1 / 2.0;
    return d + m_KanwaWidth1;
}

double CLineCondEx::GetRinchiHeight(double z) const
{
    const double h = m_RinchiHeight;
    // Same rule as Relieved with the height as ground. Example: 10 at z=3 gives 6.
    return h - z >= 1.0 ? (h - z - 1.0) / 2.0 + z : z;
}

double CLineCondEx::GetRoadHeight(double z, CQelCoord2D p) const
{
    const float rise = m_RoadHeight2 - m_RoadHeight1;
    // Distance of p along the edge from m_StartPt. The road height runs linearly from
    // m_RoadHeight1 there to m_RoadHeight2 at m_Length, which must not be zero. Example: heights 0
    // and 4, length 10, along 5 give 2, and with z=5 the result is 3.
    const double along = (p.m_x - m_StartPt.m_x) * m_Cos + (p.m_y - m_StartPt.m_y) * m_Sin;
    const double r = along / m_Length * static_cast<double>(rise) + m_RoadHeight1;
    return Relieved(z, r);
}

bool CLineCondEx::CalKanwaPosition2(double z, double* t) const
{
    const double a1 = z - m_RoadHeight1;
    const double a2 = z - m_RoadHeight2;
    if (std::fabs(a2 - a1) <= 1e-6) return false;
    // Solves where z minus the road height reaches 1. Example: z=5, heights 0 and 8, length 10
    // give t=5. A nearly level road has no answer. t may fall outside [0, m_Length].
    if (t) *t = (1.0 - a1) / (a2 - a1) * m_Length;
    return true;
}

bool CLineCondEx::CalKanwaPosition(double z, int* flags, CQelCoord3D* p) const
{
    const double a1 = z - m_RoadHeight1;
    const double a2 = z - m_RoadHeight2;
    // Bit 1 when the start is at least 1 below z, bit 2 for the end. The flags are set even when
    // no position is found.
    if (flags) *flags = (a1 >= 1.0 ? 1 : 0) | (a2 >= 1.0 ? 2 : 0);
    double t = 0.0;
    if (!CalKanwaPosition2(z, &t)) return false;
    const CQelCoord2D at(m_StartPt.m_x + t * m_Cos, m_StartPt.m_y + t * m_Sin);
    if (p) *p = CQelCoord3D(at.m_x, at.m_y, GetRoadHeight(z, at));
    // The point is written even when t lies outside the edge. True only strictly inside.
    return fcmp6(t) > 0 && fcmp6(t - m_Length) < 0;
}

int CLineCondEx::GetRoadShape(const CQelHSite& site) const
{
    // A negative optno throws, and at() throws for one past the strip table.
    if (optno < 0) throw std::out_of_range("no road strip for the edge");
    const CSiteRoadTable& strip = site.m_Road.at(static_cast<std::size_t>(optno));
    const int shape = strip.GetShape();
    auto crossing = [&site](short number) -> const CSiteCrossTable* {
        if (number < 0 || number >= static_cast<int>(site.m_Cross.size())) return nullptr;
        return &site.m_Cross[static_cast<std::size_t>(number)];
    };
    // Bit 2 comes from the strip unless a valid first crossing overrides it. Bit 1 comes likewise
    // from the second crossing. The result is 0 to 3.
    int start = shape & 2;
    if (const CSiteCrossTable* c = crossing(strip.m_cross1)) {
        const int s = c->GetShape();
        start = s == 2 || s == 4 ? 0 : 2;
    }
    int end = shape & 1;
    if (const CSiteCrossTable* c = crossing(strip.m_cross2)) end = c->GetShape() <= 2 ? 1 : 0;
    return start + end;
}

CQelCoord2D CLineCondEx::CalcRoadLineParam(bool roadOnly) const
{
    QEL_ASSERT(IsRoad());
    const double w = roadOnly ? GetRoadOnlyWidth() : GetRoadWidth();
    // Offset from m_StartPt by the width along (sin, -cos), which is perpendicular to the edge
    // direction, on its right.
    return CQelCoord2D(m_StartPt.m_x + w * m_Sin, m_StartPt.m_y - w * m_Cos);
}
