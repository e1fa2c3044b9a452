/*
 * Road strips are checked, compared and converted here. A CSiteRoadTable checks which shapes its
 * flag and crossings allow, and tests whether a point links its outer end to the next strip's
 * outer start. It also maps itself to a 40-byte RD_CELL. CSiteRoad is the vector of strips: it
 * hands its archive, comparison and RD_CELL array work to the shared list helpers, and reads
 * RD_CELL arrays back strip by strip.
 */
#include "library/site/QelSiteRoad.hpp"

#include "library/geometry/QelArchive.hpp"
#include "library/geometry/QelCommon.hpp"

namespace {

// The smallest stored strip: version 1, no class tags.
constexpr std::size_t kMinStripBytes = 104;

} // namespace

bool CSiteRoadTable::CheckEnableRoadShape(int shape) const
{
    // The locked shape sits in bits 4 to 7. With m_flag 0x0020 it is 2, so shape 1 is refused and
    // shape 3 passes unless m_cross1 is set.
    const int locked = (m_flag >> 4) & 0xF;
    if (locked == 1 && (shape & 1) == 0) return false;
    if (locked == 2 && shape < 2) return false;
    if (locked == 3 && shape != 3) return false;
    // A crossing at the start refuses every shape from 2 up, and a crossing at the end refuses
    // every odd shape. With both set, only shape 0 can pass.
    if (m_cross1 >= 0 && shape >= 2) return false;
    if (m_cross2 >= 0 && (shape & 1) != 0) return false;
    return true;
}

bool CSiteRoadTable::cross_check(const CSiteRoadTable& next, const CQelCoord3D* p) const
{
    // p is dereferenced, so it must not be null; its height is dropped here.
    const CQelCoord2D at = *p;
    if (check_range(m_corner[2], m_corner[3], at, 1e-5) && check_range(next.m_corner[2], next.m_corner[3], at, 1e-5))
        return true;
    // When the range test fails, p must lie nearer this strip's outer end than its outer start,
    // and nearer next's outer start than its outer end.
    return length_2point(m_corner[3], at) < length_2point(m_corner[2], at)
        && length_2point(next.m_corner[2], at) < length_2point(next.m_corner[3], at);
}

bool CSiteRoadTable::operator==(const CSiteRoadTable& other) const
{
    if (m_no != other.m_no || m_flag != other.m_flag || m_cross1 != other.m_cross1 || m_cross2 != other.m_cross2)
        return false;
    for (int k = 0; k < 4; ++k)
        if (!(static_cast<const CQelCoord2D&>(m_corner[k]) == other.m_corner[k])) return false;
    return true;
}

bool CSiteRoadTable::IsNearlyEqual(const CSiteRoadTable& other) const
{
    if (m_no != other.m_no || m_flag != other.m_flag || m_cross1 != other.m_cross1 || m_cross2 != other.m_cross2)
        return false;
    for (int k = 0; k < 4; ++k)
        if (!m_corner[k].IsNearlyEqual(other.m_corner[k])) return false;
    return true;
}

bool CSiteRoadTable::Serialize(CQelArchive2& ar)
{
    ar.SerializeClassTag("CSiteRoadTable", 2);
    ar.Serialize(m_no);
    ar.Serialize(m_flag);
    ar.Serialize(m_cross1);
    ar.Serialize(m_cross2);
    for (CQelCoord3D& c : m_corner) c.Serialize(ar);
    return ar.GetError() == 0;
}

RD_CELL CSiteRoadTable::GetOldParam() const
{
    RD_CELL cell;
    cell.no = m_no;
    cell.flag = m_flag;
    cell.cross1 = m_cross1;
    cell.cross2 = m_cross2;
    for (int k = 0; k < 4; ++k) cell.corner[k] = SiteToFloatPair(m_corner[k]);
    return cell;
}

bool CSiteRoad::Serialize(CQelArchive2& ar)
{
    ar.SerializeClassTag("CSiteRoad", 2);
    if (!QelSerializeList(ar, static_cast<std::vector<CSiteRoadTable>&>(*this), kMinStripBytes)) return false;
    return ar.GetError() == 0;
}

bool CSiteRoad::operator==(const CSiteRoad& other) const
{
    return QelListEqual(*this, other);
}

bool CSiteRoad::IsNearlyEqual(const CSiteRoad& other) const
{
    return QelListNearlyEqual(*this, other);
}

int CSiteRoad::GetOldParam(RD_CELL*& out) const
{
    return SiteOldParamArray(*this, out);
}

void CSiteRoad::FromOldParam(int n, const RD_CELL* cells)
{
    // The list is cleared first, so a null array or a count of 0 or less leaves it empty.
    clear();
    if (n <= 0 || cells == nullptr) return;
    for (int i = 0; i < n; ++i) {
        CSiteRoadTable strip;
        strip.m_no = cells[i].no;
        strip.m_flag = cells[i].flag;
        strip.m_cross1 = cells[i].cross1;
        strip.m_cross2 = cells[i].cross2;
        // Old records have no height, so every corner comes back with z 0.
        for (int k = 0; k < 4; ++k) strip.m_corner[k] = CQelCoord3D(cells[i].corner[k].x, cells[i].corner[k].y, 0.0);
        push_back(strip);
    }
}
