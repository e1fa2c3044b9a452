/*
 * Builds the crossings where one road strip's end meets the next strip's start, and stores them.
 * CreateCross intersects each of a's two lines with each of b's through cross_line0Ex and keeps
 * the four points, SpecialCross fills a crossing for strips on one line, and CSiteCross serializes
 * the list behind a checked count and converts it to and from flat CRS_ROAD records.
 */
#include "library/site/QelSiteCross.hpp"

#include "library/geometry/QelArchive.hpp"
#include "library/geometry/QelCommon.hpp"
#include "library/geometry/Vctfile.hpp"
#include "library/geometry/calcrspnt.hpp"

#include <climits>
#include <cmath>

namespace {

// The smallest stored crossing: version 1, no class tags.
constexpr std::size_t kMinCrossBytes = 134;

CQelCoord2D Midpoint(const CQelCoord2D& a, const CQelCoord2D& b)
{
    return CQelCoord2D((a.m_x + b.m_x) / 2, (a.m_y + b.m_y) / 2);
}

} // namespace

std::vector<CQelCoord2D> cross_line0Ex(const CQelCoord2D& p1, const CQelCoord2D& p2, const CQelCoord2D& q1,
                                       const CQelCoord2D& q2)
{
    std::vector<CQelCoord2D> found = cross_line0(p1, p2, q1, q2);
    // Only the first crossing found is kept.
    if (!found.empty()) {
        found.resize(1);
        return found;
    }
    // With no crossing, q counts as lying on p's line when both its ends are within 0.001 of it; p
    // (0,0)-(10,0) with q (4,0.0005)-(20,0) gives u = 4 inside 0..10, so the answer is p2 (10,0).
    double c = 1, s = 0, length = 0;
    CalcCosSin(p1, p2, &c, &s, &length);
    const double u = (q1.m_x - p1.m_x) * c + (q1.m_y - p1.m_y) * s;
    const double e1 = -(q1.m_x - p1.m_x) * s + (q1.m_y - p1.m_y) * c;
    const double e2 = -(q2.m_x - p1.m_x) * s + (q2.m_y - p1.m_y) * c;
    if (std::fabs(e1) <= 0.001 && std::fabs(e2) <= 0.001 && 0 < u && u < length) return {p2};
    return {};
}

// ---- CoordRoadCross

bool CoordRoadCross::operator==(const CoordRoadCross& other) const
{
    return CQelCoord2D::operator==(other) && fcmp5(m_zRoad2 - other.m_zRoad2) == 0
        && fcmp5(m_zRoad1 - other.m_zRoad1) == 0;
}

bool CoordRoadCross::IsNearlyEqual(const CoordRoadCross& other) const
{
    return CQelCoord2D::IsNearlyEqual(other) && fcmpNearly(m_zRoad2 - other.m_zRoad2) == 0
        && fcmpNearly(m_zRoad1 - other.m_zRoad1) == 0;
}

bool CoordRoadCross::Serialize(CQelArchive2& ar)
{
    ar.SerializeClassTag("CoordRoadCross", 2);
    if (!CQelCoord2D::Serialize(ar)) return false;
    // Second road first: the stored order.
    ar.Serialize(m_zRoad2);
    ar.Serialize(m_zRoad1);
    return ar.GetError() == 0;
}

// ---- CSiteCrossTable

short CSiteCrossTable::ChangeCrossStatus(int shape)
{
    // Replaces the low four shape bits and keeps the others: 0x213 with shape 5 becomes 0x215;
    // shape must fit in 0..15, since higher bits are OR-ed into the flags.
    m_flag = static_cast<short>((m_flag & 0xFFF0) | shape);
    return m_flag;
}

bool CSiteCrossTable::CreateCross(CSiteRoadTable& a, CSiteRoadTable& b, int ia, int ib)
{
    const CQelCoord2D aIn0 = a.m_corner[0], aIn1 = a.m_corner[1], aOut0 = a.m_corner[2], aOut1 = a.m_corner[3];
    const CQelCoord2D bIn0 = b.m_corner[0], bIn1 = b.m_corner[1], bOut0 = b.m_corner[2], bOut1 = b.m_corner[3];
    const std::vector<CQelCoord2D> found[4] = {
        cross_line0Ex(aIn0, aIn1, bIn0, bIn1),
        cross_line0Ex(aIn0, aIn1, bOut0, bOut1),
        cross_line0Ex(aOut0, aOut1, bIn0, bIn1),
        cross_line0Ex(aOut0, aOut1, bOut0, bOut1),
    };
    for (const auto& f : found) {
        if (f.empty()) {
            // Lines that do not meet make no crossing; the strips show it as
            // joints that were not found.
            a.m_flag |= CSiteRoadTable::FLAG_NO_END_JOINT;
            b.m_flag |= CSiteRoadTable::FLAG_NO_BEG_JOINT;
            return false;
        }
    }
    // Clears any earlier flags and sets shape 1.
    m_flag = 1;
    m_road1 = static_cast<short>(ia);
    m_road2 = static_cast<short>(ib);
    for (int k = 0; k < 4; ++k) m_corner[k] = CoordRoadCross(found[k].front());

    CXYtemp2 line;
    line.SetEndPos(a.m_corner[0], a.m_corner[1], m_corner[1]);
    line.SetEndPos(a.m_corner[2], a.m_corner[3], m_corner[3]);
    line.SetBegPos(b.m_corner[0], b.m_corner[1], m_corner[2]);
    line.SetBegPos(b.m_corner[2], b.m_corner[3], m_corner[3]);
    return true;
}

// Flag 0x201 is FLAG_SPECIAL with shape 1; only corners 0 and 3 move, to the midpoints of a's
// corner 1 with b's corner 0 and of a's corner 3 with b's corner 2, while corners 1 and 2, road
// numbers and heights keep their values.
void CSiteCrossTable::SpecialCross(const CSiteRoadTable& a, const CSiteRoadTable& b)
{
    m_flag = 0x201;
    const CQelCoord2D inner = Midpoint(a.m_corner[1], b.m_corner[0]);
    const CQelCoord2D outer = Midpoint(a.m_corner[3], b.m_corner[2]);
    m_corner[0].m_x = inner.m_x;
    m_corner[0].m_y = inner.m_y;
    m_corner[3].m_x = outer.m_x;
    m_corner[3].m_y = outer.m_y;
}

bool CSiteCrossTable::operator==(const CSiteCrossTable& other) const
{
    if (m_flag != other.m_flag || m_road1 != other.m_road1 || m_road2 != other.m_road2) return false;
    for (int k = 0; k < 4; ++k)
        if (m_corner[k] != other.m_corner[k]) return false;
    return true;
}

bool CSiteCrossTable::IsNearlyEqual(const CSiteCrossTable& other) const
{
    if (m_flag != other.m_flag || m_road1 != other.m_road1 || m_road2 != other.m_road2) return false;
    for (int k = 0; k < 4; ++k)
        if (!m_corner[k].IsNearlyEqual(other.m_corner[k])) return false;
    return true;
}

bool CSiteCrossTable::Serialize(CQelArchive2& ar)
{
    ar.SerializeClassTag("CSiteCrossTable", 2);
    ar.Serialize(m_flag);
    ar.Serialize(m_road1);
    ar.Serialize(m_road2);
    for (CoordRoadCross& c : m_corner) c.Serialize(ar);
    return ar.GetError() == 0;
}

CRS_ROAD CSiteCrossTable::GetOldParam() const
{
    CRS_ROAD r;
    r.flag = m_flag;
    r.road1 = m_road1;
    r.road2 = m_road2;
    // CRS_ROAD has no heights; only plan positions are carried over.
    for (int k = 0; k < 4; ++k) r.corner[k] = SiteToFloatPair(m_corner[k]);
    return r;
}

// ---- CSiteCross

bool CSiteCross::Serialize(CQelArchive2& ar)
{
    ar.SerializeClassTag("CSiteCross", 2);
    // A failure among the records leaves the list at the stored size, the entries after it still
    // default.
    if (ar.IsLoading()) {
        unsigned int count = 0;
        ar >> count;
        if (ar.GetError() != 0) return false;
        // Beyond the int range no file could hold the crossings.
        const int n = count > static_cast<unsigned int>(INT_MAX) ? -1 : static_cast<int>(count);
        if (!ar.CheckCount(n, kMinCrossBytes)) return false;
        resize(count);
        for (CSiteCrossTable& c : *this) {
            if (ar.GetError() != 0) break;
            if (!c.Serialize(ar)) return false;
        }
    } else {
        ar << static_cast<unsigned int>(size());
        for (CSiteCrossTable& c : *this) c.Serialize(ar);
    }
    return ar.GetError() == 0;
}

bool CSiteCross::operator==(const CSiteCross& other) const
{
    return QelListEqual(*this, other);
}

bool CSiteCross::IsNearlyEqual(const CSiteCross& other) const
{
    return QelListNearlyEqual(*this, other);
}

int CSiteCross::GetOldParam(CRS_ROAD*& out) const
{
    return SiteOldParamArray(*this, out);
}

void CSiteCross::FromOldParam(int n, const CRS_ROAD* records)
{
    // Emptied first, so a count of 0 or below or a null array leaves an empty list; loaded corners
    // start with heights 0.
    clear();
    if (n <= 0 || records == nullptr) return;
    for (int i = 0; i < n; ++i) {
        CSiteCrossTable c;
        c.m_flag = records[i].flag;
        c.m_road1 = records[i].road1;
        c.m_road2 = records[i].road2;
        for (int k = 0; k < 4; ++k) c.m_corner[k] = CoordRoadCross(CQelCoord2D(records[i].corner[k].x, records[i].corner[k].y));
        push_back(c);
    }
}
