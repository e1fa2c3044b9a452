/*
 * Implements a three-point circular arc as a plan-view figure: index 0 is the begin point, 1 the
 * centre and 2 the end, with m_bCCW giving the turning sense. Editing calls that would change the
 * point count assert, so only MovePoint and MoveBlock reshape it. Radius, angles, length and
 * distance work in plan from the begin point and centre, and only the centre's height reaches the
 * distance foot and the drawn arc. Distance and drawing hand the ends over counter-clockwise,
 * swapping begin and end for a clockwise arc.
 */
#include "library/geometry/QelArc.hpp"

#include <cmath>

#include "library/core/QelAssert.hpp"
#include "library/geometry/QelCommon.hpp"

namespace {

// π as atan2(0, -1), the angle of the negative x axis.
double Pi() { return std::atan2(0.0, -1.0); }

CQelCoord2D Plan(const CQelCoord3D& p) { return CQelCoord2D(p.m_x, p.m_y); }

} // namespace

// The arc always has exactly three points, so every call that would add, remove or reorder them is
// refused by assertion and changes nothing.
void CQelArc::InsertPoint(int, CQelCoord3D) { QEL_ASSERT(false); }
void CQelArc::SwapCoord(int, int) { QEL_ASSERT(false); }
void CQelArc::Append(CQelCoord3D) { QEL_ASSERT(false); }
void CQelArc::DeletePoint(int) { QEL_ASSERT(false); }
void CQelArc::Clear() { QEL_ASSERT(false); }
void CQelArc::AddCenter(CQelCoord3D) { QEL_ASSERT(false); }
void CQelArc::InsertCenter(int, CQelCoord3D) { QEL_ASSERT(false); }

// Index follows the GetCoord3D order: 0 begin, 1 centre, 2 end; any other index asserts and leaves
// the arc unchanged.
void CQelArc::MovePoint(int Index, CQelCoord3D pt)
{
    switch (Index) {
    case 0: m_Beg = pt; break;
    case 1: m_Center = pt; break;
    case 2: m_End = pt; break;
    default: QEL_ASSERT(false); break;
    }
}

CQelCoord3D CQelArc::GetCoord3D(int Index) const
{
    switch (Index) {
    case 0: return m_Beg;
    case 1: return m_Center;
    case 2: return m_End;
    default: QEL_ASSERT(false); return CQelCoord3D();
    }
}

int CQelArc::GetSize() const { return 3; }
bool CQelArc::IsClosed() const { return false; }
bool CQelArc::IsCenter(int Index) const { return Index == 1; }
bool CQelArc::IsCCW() const { return m_bCCW; }

void CQelArc::MoveBlock(CQelCoord2D to, CQelCoord3D from)
{
    const double dx = to.m_x - from.m_x;
    const double dy = to.m_y - from.m_y;
    for (CQelCoord3D* p : {&m_Beg, &m_Center, &m_End}) {
        p->m_x += dx;
        p->m_y += dy;
    }
}

// The radius is measured from the begin point alone, so an end point at another distance does not
// change it until SetRadius puts it back on the circle.
double CQelArc::GetRadius() const { return length_2point(Plan(m_Beg), Plan(m_Center)); }

double CQelArc::GetBegAng() const { return std::atan2(m_Beg.m_y - m_Center.m_y, m_Beg.m_x - m_Center.m_x); }

double CQelArc::GetEndAng() const { return std::atan2(m_End.m_y - m_Center.m_y, m_End.m_x - m_Center.m_x); }

// Shifts endAng by one turn so that travelling from begAng in the arc's sense reaches it: a
// counter-clockwise arc from 170° to -170° gets endAng 190°, a sweep of 20°. Equal angles are left
// alone.
void CQelArc::AngleNormalize(double& begAng, double& endAng) const
{
    const double pi = Pi();
    if (m_bCCW) {
        if (begAng > endAng) endAng += 2 * pi;
    } else {
        if (endAng > begAng) endAng -= 2 * pi;
    }
}

// The sweep in radians is never negative; coinciding begin and end directions give 0, not a full
// turn.
double CQelArc::GetAngleEx() const
{
    double begAng = GetBegAng();
    double endAng = GetEndAng();
    AngleNormalize(begAng, endAng);
    if (m_bCCW) {
        QEL_ASSERT(endAng >= begAng);
        return endAng - begAng;
    }
    QEL_ASSERT(begAng >= endAng);
    return begAng - endAng;
}

// Radius times sweep: r = 2 and a quarter turn give 2 · π/2 ≈ 3.14.
double CQelArc::GetArcLength() const { return GetRadius() * GetAngleEx(); }

void CQelArc::SetRadius(double r)
{
    // A point on the centre has no direction to move along: it stays.
    for (CQelCoord3D* p : {&m_Beg, &m_End}) {
        if (p->m_x == m_Center.m_x && p->m_y == m_Center.m_y) continue;
        double cs = 0, sn = 0;
        // The cosine and sine from the centre toward the point let it slide along its own ray to
        // distance r, keeping its angle.
        CalcCosSin(Plan(m_Center), Plan(*p), &cs, &sn, nullptr);
        p->m_x = m_Center.m_x + r * cs;
        p->m_y = m_Center.m_y + r * sn;
    }
}

double CQelArc::GetDistance(CQelCoord2D p, CQelCoord3D* foot) const
{
    const double r = GetRadius();
    // Passing the ends counter-clockwise means the same arc is measured alike whichever sense it
    // is stored with.
    const CQelCoord2D first = Plan(m_bCCW ? m_Beg : m_End);
    const CQelCoord2D second = Plan(m_bCCW ? m_End : m_Beg);
    CQelCoord2D nearest;
    const double dist = arcdist(r, first, second, Plan(m_Center), p, &nearest);
    // The foot takes the centre's height, since the distance is found in plan.
    if (foot) *foot = CQelCoord3D(nearest.m_x, nearest.m_y, m_Center.m_z);
    return dist;
}

bool CQelArc::operator==(const CQelArc& other) const
{
    // Exact comparison; IsNearlyEqual below compares each point with its own tolerance instead.
    return m_Beg == other.m_Beg && m_End == other.m_End && m_Center == other.m_Center && m_bCCW == other.m_bCCW;
}

bool CQelArc::IsNearlyEqual(const CQelArc& other) const
{
    return m_Beg.IsNearlyEqual(other.m_Beg) && m_End.IsNearlyEqual(other.m_End)
        && m_Center.IsNearlyEqual(other.m_Center) && m_bCCW == other.m_bCCW;
}

void CQelArc::Draw(CDrawCore* core, CWindowPort* port)
{
    const bool ccw = IsCCW();
    const CQelCoord3D& first = ccw ? m_Beg : m_End;
    const CQelCoord3D& second = ccw ? m_End : m_Beg;
    core->DrawArc(port, m_Center.m_x, m_Center.m_y, m_Center.m_z, GetRadius(), first.m_x, first.m_y, second.m_x,
                  second.m_y);
}
