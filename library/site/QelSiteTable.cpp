/*
 * Edge regulation data is kept at each site vertex, and the COND word classes the edge. SetFlag
 * validates the values for a kind and rebuilds that word. The values copy to and from the 32-byte
 * LCONDITION record without the point. Serialize writes the values and then the inherited point;
 * the comparisons and CompareData go field by field.
 */
#include "library/site/QelSiteTable.hpp"

#include "library/core/QelAssert.hpp"
#include "library/geometry/QelArchive.hpp"
#include "library/site/SiteText.hpp"

#include <cmath>

namespace {

// A height counts as given, and a relaxation width as present, above this.
constexpr double kPresent = 9e-4;

// Strictly inside the point band; a NaN is never in it.
bool InBand(double d) { return -2.5e-5 < d && d < 2.5e-5; }

} // namespace

CQelSiteTable::TYPE CQelSiteTable::GetType() const
{
    // The road bit wins over the corner-cut bit when both are set; with neither, the edge counts
    // as adjacent land.
    if (IsRoad()) return TYPE_ROAD;
    if (IsSumikiri()) return TYPE_SUMIKIRI;
    return TYPE_RINCHI;
}

// This only adds bits, so callers reset m_cond first. A width of 9e-4 or less, negatives included,
// is zeroed: 0.0005 becomes 0 with no COND_RELAX1.
void CQelSiteTable::SetRelaxFlags()
{
    if (static_cast<double>(m_relax1) > kPresent)
        m_cond |= COND_RELAX1;
    else
        m_relax1 = 0.0f;
    if (static_cast<double>(m_relax2) > kPresent)
        m_cond |= COND_RELAX2;
    else
        m_relax2 = 0.0f;
}

int CQelSiteTable::SetFlag(TYPE type, double limit, bool bCheckOnly)
{
    switch (type) {
    case TYPE_ROAD: {
        const double width = m_roadWidth;
        const double dist = m_specDist;
        // Width is checked before distance, so width 0 with distance -1 returns 1.
        if (width <= 0) return 1;
        if (dist < 0) return 3;
        // The increment applies to an unset distance or one other than limit. With limit 70: width
        // 8 and distance 0 stores 70 and sets COND_SPECIFIED; width 4 and distance 0 returns 2;
        // width 4 and distance 70 passes without COND_SPECIFIED.
        const bool increment = dist == 0 || dist != limit;
        if (increment && !(6 <= width && width < 12)) return 2;
        if (bCheckOnly) return 0;
        // Every other COND bit, COND_FRONTAGE included, is dropped here.
        m_cond = COND_ROAD;
        if (increment) {
            if (dist == 0) m_specDist = static_cast<float>(limit);
            m_cond |= COND_SPECIFIED;
        }
        // Heights may be negative, so the test is on magnitude: -0.5 sets COND_HEIGHT1, while
        // 0.0005 is zeroed.
        if (std::fabs(static_cast<double>(m_roadHeight1)) > kPresent)
            m_cond |= COND_HEIGHT1;
        else
            m_roadHeight1 = 0.0f;
        if (std::fabs(static_cast<double>(m_roadHeight2)) > kPresent)
            m_cond |= COND_HEIGHT2;
        else
            m_roadHeight2 = 0.0f;
        SetRelaxFlags();
        return 0;
    }
    case TYPE_RINCHI:
        if (bCheckOnly) return 0;
        // Adjacent land drops the option number, the road bits and any earlier distance, and takes
        // limit as its distance.
        m_optno = -1;
        m_specDist = static_cast<float>(limit);
        m_cond = 0;
        SetRelaxFlags();
        return 0;
    case TYPE_SUMIKIRI:
        // A corner cut only sets its bit; the stored values stay as they were.
        if (!bCheckOnly) m_cond = COND_SUMIKIRI;
        return 0;
    }
    // Reached only for a value outside the three kinds; nothing changes.
    QEL_ASSERT(false);
    return 0;
}

double CQelSiteTable::GetAdoptRoadWidth(bool bRoadOnly) const
{
    if (bRoadOnly) return m_roadWidth;
    // Adds the first relaxation width: width 6 with relax1 2 gives 8.
    return static_cast<double>(m_roadWidth) + static_cast<double>(m_relax1);
}

LCONDITION CQelSiteTable::GetOldLineCond() const
{
    LCONDITION c;
    c.cond = m_cond;
    c.optno = m_optno;
    c.adjHeight = m_adjHeight;
    c.roadWidth = m_roadWidth;
    c.roadHeight1 = m_roadHeight1;
    c.roadHeight2 = m_roadHeight2;
    c.specDist = m_specDist;
    c.relax1 = m_relax1;
    c.relax2 = m_relax2;
    return c;
}

void CQelSiteTable::FromOldLineCond(const LCONDITION& c)
{
    m_cond = c.cond;
    m_optno = c.optno;
    m_adjHeight = c.adjHeight;
    m_roadWidth = c.roadWidth;
    m_roadHeight1 = c.roadHeight1;
    m_roadHeight2 = c.roadHeight2;
    m_specDist = c.specDist;
    m_relax1 = c.relax1;
    m_relax2 = c.relax2;
}

// The field order is the stored layout and is the same for loading and saving; the point follows
// the values.
bool CQelSiteTable::Serialize(CQelArchive2& ar)
{
    ar.SerializeClassTag("CQelSiteTable", 2);
    ar.Serialize(m_cond);
    ar.Serialize(m_optno);
    ar.Serialize(m_adjHeight);
    ar.Serialize(m_roadWidth);
    ar.Serialize(m_roadHeight1);
    ar.Serialize(m_roadHeight2);
    ar.Serialize(m_specDist);
    ar.Serialize(m_relax1);
    ar.Serialize(m_relax2);
    if (!CQelCoord2D::Serialize(ar)) return false;
    return ar.GetError() == 0;
}

void CQelSiteTable::CompareData(const char* prefix, const CQelSiteTable& other, std::vector<std::string>& out) const
{
    // Exact comparisons: a NaN always differs.
    auto value = [&](const char* name, double mine, double theirs) {
        if (!(mine == theirs)) SiteAppend(out, "%s, %s, %lf, %lf", prefix, name, mine, theirs);
    };
    value("X", m_x, other.m_x);
    value("Y", m_y, other.m_y);
    if (m_optno != other.m_optno) SiteAppend(out, "%s, optno, %d, %d", prefix, m_optno, other.m_optno);
    value("隣地高さ", m_adjHeight, other.m_adjHeight);
    value("道路幅員", m_roadWidth, other.m_roadWidth);
    value("道路高さ1", m_roadHeight1, other.m_roadHeight1);
    value("道路高さ2", m_roadHeight2, other.m_roadHeight2);
    value("特定道路距離", m_specDist, other.m_specDist);
    value("緩和幅1", m_relax1, other.m_relax1);
    value("緩和幅2", m_relax2, other.m_relax2);
    // COND prints as its 16-bit pattern in hex, so -1 shows as ffff, and 0x21 against 0x1 gives
    // "21, 1".
    if (m_cond != other.m_cond)
        SiteAppend(out, "%s, COND, %x, %x", prefix, static_cast<unsigned>(static_cast<unsigned short>(m_cond)),
                   static_cast<unsigned>(static_cast<unsigned short>(other.m_cond)));
}

bool CQelSiteTable::operator==(const CQelSiteTable& other) const
{
    // The point must match exactly, and each value may differ by less than 2.5e-5. Widths 6 and
    // 6.00002 are equal, and a NaN in either makes them unequal.
    return CQelCoord2D::operator==(other) && m_cond == other.m_cond && m_optno == other.m_optno
        && InBand(static_cast<double>(m_adjHeight) - other.m_adjHeight)
        && InBand(static_cast<double>(m_roadWidth) - other.m_roadWidth)
        && InBand(static_cast<double>(m_roadHeight1) - other.m_roadHeight1)
        && InBand(static_cast<double>(m_roadHeight2) - other.m_roadHeight2)
        && InBand(static_cast<double>(m_specDist) - other.m_specDist)
        && InBand(static_cast<double>(m_relax1) - other.m_relax1)
        && InBand(static_cast<double>(m_relax2) - other.m_relax2);
}

bool CQelSiteTable::IsNearlyEqual(const CQelSiteTable& other) const
{
    // Each value difference must pass fcmpNearly, while the point is compared by its own
    // IsNearlyEqual.
    auto near = [](double d) { return fcmpNearly(d) == 0; };
    return CQelCoord2D::IsNearlyEqual(other) && m_cond == other.m_cond && m_optno == other.m_optno
        && near(static_cast<double>(m_adjHeight) - other.m_adjHeight)
        && near(static_cast<double>(m_roadWidth) - other.m_roadWidth)
        && near(static_cast<double>(m_roadHeight1) - other.m_roadHeight1)
        && near(static_cast<double>(m_roadHeight2) - other.m_roadHeight2)
        && near(static_cast<double>(m_specDist) - other.m_specDist)
        && near(static_cast<double>(m_relax1) - other.m_relax1)
        && near(static_cast<double>(m_relax2) - other.m_relax2);
}
