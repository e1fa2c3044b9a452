/*
 * Stores wall segments and arcs, dropping any with nearly equal ends. Arc ends are measured from
 * the centre with QelWallDirection, and ends on the cut are shifted so that each arc's angles
 * follow its sense.
 */
#include "library/walls/QelWall.hpp"

#include <cmath>

namespace {
constexpr double kPi = 3.14159265358979323846;
}

void CQelWallLineArray::Add(const CQelCoord2D& beg, const CQelCoord2D& end, bool shared)
{
    if (beg.IsNearlyEqual(end)) return;
    emplace_back(beg, end, shared);
}

double QelWallDirection(const CQelCoord2D& c, const CQelCoord2D& p)
{
    // Adding +0 turns a negative zero into +0, keeping -pi out of the range.
    return std::atan2((p.m_y - c.m_y) + 0.0, (p.m_x - c.m_x) + 0.0);
}

// Example: a counter-clockwise arc from (-1, 0) to (0, -1) about the origin begins at pi, which is
// returned as -pi, so its angles run from -pi to -pi/2.
double CQelWallArc::GetBegAng() const
{
    double a = QelWallDirection(m_Center, m_Beg);
    if (m_bCCW && std::fabs(a - kPi) <= 1e-6) return a - 2 * kPi;
    if (!m_bCCW && std::fabs(a + kPi) <= 1e-6) return a + 2 * kPi;
    return a;
}

double CQelWallArc::GetEndAng() const
{
    double a = QelWallDirection(m_Center, m_End);
    if (m_bCCW && std::fabs(a + kPi) <= 1e-6) return a + 2 * kPi;
    if (!m_bCCW && std::fabs(a - kPi) <= 1e-6) return a - 2 * kPi;
    return a;
}

void CQelWallArcArray::Add(const CQelCoord2D& beg, const CQelCoord2D& end, const CQelCoord2D& center, bool ccw, bool shared)
{
    if (beg.IsNearlyEqual(end)) return;
    emplace_back(beg, end, center, ccw, shared);
}

void CQelWallArcArray::Add2(const CQelCoord2D& beg, const CQelCoord2D& end, const CQelCoord2D& center, bool ccw, bool shared)
{
    double r = center.GetLength(beg);
    double angB = QelWallDirection(center, beg);
    double angE = QelWallDirection(center, end);
    // Compared without tolerance: a counter-clockwise arc from 3*pi/4 to -3*pi/4 passes the cut
    // and is stored as two arcs meeting at the cut point.
    bool passes = ccw ? angE < angB : angE > angB;
    if (!passes) {
        Add(beg, end, center, ccw, shared);
        return;
    }
    CQelCoord2D cut(center.m_x - r, center.m_y);
    Add(beg, cut, center, ccw, shared);
    Add(cut, end, center, ccw, shared);
}
