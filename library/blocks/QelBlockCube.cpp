/*
 * A block is a plan outline of vertices that each carry a top height and, for a raised block
 * (m_bTyuku), a bottom height. Cached top and bottom plane equations, plan bounds and area sit
 * beside the outline. Edits that add or move a vertex put it on the stored planes through
 * PlaceOnPlanes, so a block of three or more vertices must keep both planes non-zero
 * (CheckPlaneParameter); edits to the whole body recompute the planes from the vertices. Divide
 * cuts the outline along a line. It works in a frame whose x runs along the line and whose y is
 * the distance from it, inserts crossing vertices, splits recursively along chords in DividRun,
 * and maps the pieces back. CheckBlock3 gathers validity faults into m_ErrBits.
 */
#include "library/blocks/QelBlockCube.hpp"

#include "library/blocks/QelBlockSite.hpp"
#include "library/core/QelAssert.hpp"
#include "library/core/QelFileIO.hpp"
#include "library/geometry/QelArchive.hpp"
#include "library/geometry/QelArea.hpp"
#include "library/geometry/QelAreaCoord3D.hpp"
#include "library/geometry/QelCommon.hpp"
#include "library/geometry/QelRecord.hpp"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <utility>

namespace {

// Seen from a point, a part of no area is one whose area is within this
// share of its nearest distance squared (a corner cut off so spans about
// 1e-6 rad of the view), and never more than 1e-6 m2.
constexpr double kNoAreaSeen = 1e-12;

// All four coefficients exactly zero is the "no plane" marker that the invariant checks test for.
bool PlaneIsZero(const double* plane)
{
    return plane[0] == 0.0 && plane[1] == 0.0 && plane[2] == 0.0 && plane[3] == 0.0;
}

// Height of a plane at a plan point; 0 when the plane is vertical.
double PlaneHeightOrZero(const double (&plane)[4], double x, double y)
{
    // Solves a·x + b·y + c·z + d = 0 for z. A zero plane also gives 0, so vertices appended before
    // any plane exists get zero heights.
    if (plane[2] == 0.0) return 0.0;
    return (-plane[3] - plane[0] * x - plane[1] * y) / plane[2];
}

bool SamePlan(const CQelCoord2D& a, const CQelCoord2D& b)
{
    // Compares plan position only, through ____fcmp of each difference; heights are ignored.
    return ____fcmp(a.m_x - b.m_x) == 0 && ____fcmp(a.m_y - b.m_y) == 0;
}

// Side of a vertex in the line frame: +1 left, -1 right, 0 on the line.
int Side(const CQelBlockCoord& v)
{
    // In the frame Divide builds, y is the signed distance from the line, and Divide has already
    // snapped near-zero y to exactly 0.
    return ____fcmp(v.m_y);
}

// Signed plan area of the n vertices at(0) .. at(n - 1), in order.
template <class At>
double AreaOf(std::size_t n, At at)
{
    // Shoelace sum over edges from prev to cur, halved; counter-clockwise order is positive. For
    // the unit square (0,0),(1,0),(1,1),(0,1), only the edge from (1,1) to (0,1) contributes
    // (1+1)·(1−0) = 2, giving area 1. The accessor lets it run over index lists without copying
    // vertices.
    if (n == 0) return 0.0;
    double sum = 0.0;
    const CQelBlockCoord* prev = &at(n - 1);
    for (std::size_t k = 0; k < n; ++k) {
        const CQelBlockCoord& cur = at(k);
        sum += (cur.m_y + prev->m_y) * (prev->m_x - cur.m_x);
        prev = &cur;
    }
    return sum / 2;
}

// The first of the n vertices lying on the line at x, else -1.
template <class At>
int SearchOf(std::size_t n, At at, double x)
{
    // Exact equality is enough here, because Divide snaps on-line y to 0.0 and the chord ends in
    // xpos are copies of these same x values.
    for (std::size_t i = 0; i < n; ++i)
        if (at(i).m_x == x && at(i).m_y == 0.0) return static_cast<int>(i);
    return -1;
}

} // namespace

// ---- derived values

double CQelBlockCube::CalcArea(const std::vector<CQelBlockCoord>& outline)
{
    return AreaOf(outline.size(), [&](std::size_t k) -> const CQelBlockCoord& { return outline[k]; });
}

double CQelBlockCube::CalcArea() const
{
    return CalcArea(m_Coord);
}

void CQelBlockCube::SetMinMax()
{
    // An empty outline gets zero area and zero bounds.
    if (m_Coord.empty()) {
        m_Menseki = m_XMax = m_XMin = m_YMax = m_YMin = 0.0;
        return;
    }
    m_Menseki = CalcArea();
    // A clockwise outline is reversed so the stored order is counter-clockwise and the area is not
    // negative. This renumbers the vertices, so indices held from before the call no longer name
    // the same vertex.
    if (m_Menseki < 0) {
        std::reverse(m_Coord.begin(), m_Coord.end());
        m_Menseki = -m_Menseki;
    }
    m_XMax = m_XMin = m_Coord.front().m_x;
    m_YMax = m_YMin = m_Coord.front().m_y;
    for (const CQelBlockCoord& v : m_Coord) {
        if (v.m_x > m_XMax) m_XMax = v.m_x;
        if (v.m_x < m_XMin) m_XMin = v.m_x;
        if (v.m_y > m_YMax) m_YMax = v.m_y;
        if (v.m_y < m_YMin) m_YMin = v.m_y;
    }
}

bool CQelBlockCube::GetPlaneEquation(bool bottom)
{
    CQelAreaCoord3D polygon;
    // The polygon carries the chosen face's heights. The coefficients are copied even when no
    // plane was found, and a block of fewer than three vertices is not required to have a non-zero
    // plane.
    for (const CQelBlockCoord& v : m_Coord) polygon.push_back(CQelCoord3D(v.m_x, v.m_y, v.GetZ(bottom)));
    const bool found = polygon.CalcPlaneEquation();
    double* plane = Plane(bottom);
    plane[0] = polygon.a;
    plane[1] = polygon.b;
    plane[2] = polygon.c;
    plane[3] = polygon.d;
    // Heights so large that the normal's length overflows leave a zero plane.
    return found && (m_Coord.size() < 3 || !PlaneIsZero(plane));
}

bool CQelBlockCube::CheckPlaneParameter() const
{
    // Many editors call this only for its assertion and ignore the result; Divide and DividRun act
    // on it.
    if (m_Coord.size() < 3) return true;
    const bool planes = !PlaneIsZero(m_TopPlane) && !PlaneIsZero(m_BotPlane);
    QEL_ASSERT(planes);
    return planes;
}

void CQelBlockCube::SetType()
{
    // A block counts as raised when any bottom is non-zero within ____fcmp. Otherwise
    // SetType(false) zeroes every bottom height, floor and offset exactly. A face counts as sloped
    // when any vertex differs from the first.
    m_bTyuku = m_bBotSlope = m_bTopSlope = false;
    if (m_Coord.empty()) return;
    m_bTyuku = std::any_of(m_Coord.begin(), m_Coord.end(), [](const CQelBlockCoord& v) { return ____fcmp(v.m_zL) != 0; });
    const CQelBlockCoord& first = m_Coord.front();
    if (m_bTyuku)
        m_bBotSlope = std::any_of(m_Coord.begin(), m_Coord.end(),
                                  [&first](const CQelBlockCoord& v) { return ____fcmp(v.m_zL - first.m_zL) != 0; });
    else
        SetType(false);
    m_bTopSlope = std::any_of(m_Coord.begin(), m_Coord.end(),
                              [&first](const CQelBlockCoord& v) { return ____fcmp(v.m_z - first.m_z) != 0; });
}

void CQelBlockCube::SetType(bool raised)
{
    m_bTyuku = raised;
    // Setting the flag leaves the bottoms and m_bBotSlope alone; clearing it puts the bottom on
    // the ground and drops its slope.
    if (raised) return;
    for (CQelBlockCoord& v : m_Coord) {
        v.m_zL = 0.0;
        v.m_FlrL = 0;
        v.m_OffL = 0.0;
    }
    m_bBotSlope = false;
}

void CQelBlockCube::CheckSlope()
{
    m_bTopSlope = m_bBotSlope = false;
    if (m_Coord.empty()) return;
    // Unlike SetType, m_bTyuku is taken as given. A block that is not raised has only its bottom
    // heights zeroed, not its floors or offsets.
    const CQelBlockCoord first = m_Coord.front();
    m_bTopSlope = std::any_of(m_Coord.begin(), m_Coord.end(),
                              [&first](const CQelBlockCoord& v) { return ____fcmp(v.m_z - first.m_z) != 0; });
    if (m_bTyuku) {
        m_bBotSlope = std::any_of(m_Coord.begin(), m_Coord.end(),
                                  [&first](const CQelBlockCoord& v) { return ____fcmp(v.m_zL - first.m_zL) != 0; });
    } else {
        for (CQelBlockCoord& v : m_Coord) v.m_zL = 0.0;
    }
}

void CQelBlockCube::SetTopSlope(bool on)
{
    m_bTopSlope = on;
    if (on || m_Coord.empty()) return;
    // Flattens a sloped top at its highest vertex, copying that vertex's floor and offset too;
    // tops 3, 5, 4 become 5, 5, 5. The copy is needed because the loop overwrites the element that
    // top points to.
    auto top = std::max_element(m_Coord.begin(), m_Coord.end(),
                                [](const CQelBlockCoord& a, const CQelBlockCoord& b) { return a.m_z < b.m_z; });
    const CQelBlockCoord level = *top;
    for (CQelBlockCoord& v : m_Coord) {
        v.m_z = level.m_z;
        v.m_FlrH = level.m_FlrH;
        v.m_OffH = level.m_OffH;
    }
}

void CQelBlockCube::SetBotSlope(bool on)
{
    m_bBotSlope = on;
    // A sloped bottom implies a raised block. Clearing the slope flattens the bottom at its lowest
    // vertex.
    if (on) {
        m_bTyuku = true;
        return;
    }
    if (m_Coord.empty()) return;
    auto low = std::min_element(m_Coord.begin(), m_Coord.end(),
                                [](const CQelBlockCoord& a, const CQelBlockCoord& b) { return a.m_zL < b.m_zL; });
    const CQelBlockCoord level = *low;
    for (CQelBlockCoord& v : m_Coord) {
        v.m_zL = level.m_zL;
        v.m_FlrL = level.m_FlrL;
        v.m_OffL = level.m_OffL;
    }
}

double CQelBlockCube::ZMax() const
{
    if (m_Coord.empty()) return 0.0;
    // With a flat top, the first vertex's height stands for every vertex.
    if (!m_bTopSlope) return m_Coord.front().m_z;
    double z = m_Coord.front().m_z;
    for (const CQelBlockCoord& v : m_Coord) z = std::max(z, v.m_z);
    return z;
}

bool CQelBlockCube::IsBaseBlock() const
{
    // Exactly one of the two flags is expected to be set; the result is still computed when both
    // or neither are.
    QEL_ASSERT(m_bSyasen ^ m_bHikage);
    return m_bSyasen && !m_bHikage;
}

bool CQelBlockCube::IsPlanBlock() const
{
    QEL_ASSERT(m_bSyasen ^ m_bHikage);
    return m_bHikage && !m_bSyasen;
}

// ---- outline housekeeping

void CQelBlockCube::Erase(int PntNo)
{
    QEL_ASSERT(0 <= PntNo && PntNo < static_cast<int>(m_Coord.size()));
    if (PntNo < 0 || PntNo >= static_cast<int>(m_Coord.size())) return;
    m_Coord.erase(m_Coord.begin() + PntNo);
}

int CQelBlockCube::NextPos(int i) const
{
    const int n = GetSize();
    // Wraps once, so the last index maps to 0.
    return i + 1 >= n ? i + 1 - n : i + 1;
}

int CQelBlockCube::GetNextNo(int i) const
{
    const int n = GetSize();
    // Wraps by at most one length either way. With n = 4, −1 gives 3 and 4 gives 0, but 9 gives 5,
    // which is still out of range.
    if (i < 0) i += n;
    if (i >= n) i -= n;
    return i;
}

int CQelBlockCube::PrevPos(int i) const
{
    return i - 1 < 0 ? i - 1 + GetSize() : i - 1;
}

// ---- the figure interface

const CPrfPlanItem* CQelBlockCube::CurrentProfile() const
{
    // Null when the block has no table; the vertex setters then fall back to floor 0 with the
    // height as the offset.
    return m_pPrfPlanParam ? m_pPrfPlanParam->GetCurProf(m_PpNo) : nullptr;
}

void CQelBlockCube::PlaceOnPlanes(CQelBlockCoord& v) const
{
    const CPrfPlanItem* profile = CurrentProfile();
    // Both faces are set from their planes even for a block that is not raised; a vertical or zero
    // plane gives height 0.
    v.SetZH(PlaneHeightOrZero(m_TopPlane, v.m_x, v.m_y), profile);
    v.SetZL(PlaneHeightOrZero(m_BotPlane, v.m_x, v.m_y), profile);
}

void CQelBlockCube::InsertPoint(int Index, CQelCoord3D point)
{
    CheckPlaneParameter();
    QEL_ASSERT(0 <= Index && Index < GetSize());
    if (Index < 0 || Index >= GetSize()) return;
    CQelBlockCoord v(point.m_x, point.m_y);
    PlaceOnPlanes(v);
    // The new vertex goes after Index, so Index names the start of the side. Its heights come from
    // the planes, whereas InsertCoord interpolates along the side.
    m_Coord.insert(m_Coord.begin() + Index + 1, v);
}

void CQelBlockCube::MovePoint(int Index, CQelCoord3D point)
{
    CheckPlaneParameter();
    QEL_ASSERT(0 <= Index && Index < GetSize());
    if (Index < 0 || Index >= GetSize()) return;
    CQelBlockCoord& v = m_Coord[static_cast<std::size_t>(Index)];
    v.m_x = point.m_x;
    v.m_y = point.m_y;
    PlaceOnPlanes(v);
}

void CQelBlockCube::SwapCoord(int Index1, int Index2)
{
    const int n = GetSize();
    QEL_ASSERT(0 <= Index1 && Index1 < n && 0 <= Index2 && Index2 < n);
    if (Index1 < 0 || Index1 >= n || Index2 < 0 || Index2 >= n) return;
    std::swap(m_Coord[static_cast<std::size_t>(Index1)], m_Coord[static_cast<std::size_t>(Index2)]);
}

void CQelBlockCube::Append(CQelCoord3D point)
{
    // A block is built by appending before its planes exist.
    if (m_TopPlane[2] != 0.0 || m_BotPlane[2] != 0.0) CheckPlaneParameter();
    CQelBlockCoord v(point.m_x, point.m_y);
    PlaceOnPlanes(v);
    m_Coord.push_back(v);
}

void CQelBlockCube::DeletePoint(int Index)
{
    Erase(Index);
}

CQelCoord3D CQelBlockCube::GetCoord3D(int Index) const
{
    QEL_ASSERT(0 < m_Coord.size());
    // The index is wrapped once first, so −1 names the last vertex. Only the top height is
    // returned.
    const int i = GetNextNo(Index);
    if (i < 0 || i >= GetSize()) {
        QEL_ASSERT(0 <= i && i < GetSize());
        return CQelCoord3D();
    }
    const CQelBlockCoord& v = m_Coord[static_cast<std::size_t>(i)];
    return CQelCoord3D(v.m_x, v.m_y, v.m_z);
}

CQelCoord3D CQelBlockCube::GetFrontCoord3D() const
{
    QEL_ASSERT(0 < m_Coord.size());
    if (m_Coord.empty()) return CQelCoord3D();
    const CQelBlockCoord& v = m_Coord.front();
    return CQelCoord3D(v.m_x, v.m_y, v.m_z);
}

CQelCoord3D CQelBlockCube::GetBackCoord3D() const
{
    QEL_ASSERT(0 < m_Coord.size());
    if (m_Coord.empty()) return CQelCoord3D();
    const CQelBlockCoord& v = m_Coord.back();
    return CQelCoord3D(v.m_x, v.m_y, v.m_z);
}

void CQelBlockCube::Clear()
{
    // Bounds, area and flags are left as they were.
    std::fill(std::begin(m_TopPlane), std::end(m_TopPlane), 0.0);
    std::fill(std::begin(m_BotPlane), std::end(m_BotPlane), 0.0);
    m_Coord.clear();
}

void CQelBlockCube::MoveBlock(CQelCoord2D to, CQelCoord3D from)
{
    // Only the plan offset from 'from' to 'to' is used; from's height is ignored. Heights do not
    // change, but moved planes need new coefficients, so both are recomputed.
    const double dx = to.m_x - from.m_x;
    const double dy = to.m_y - from.m_y;
    for (CQelBlockCoord& v : m_Coord) {
        v.m_x += dx;
        v.m_y += dy;
    }
    GetPlaneEquation(false);
    GetPlaneEquation(true);
}

// ---- outline and height edits

void CQelBlockCube::MoveLine(int i, CQelCoord3D p)
{
    CheckPlaneParameter();
    if (i < 0 || i >= GetSize()) {
        QEL_ASSERT(0 <= i && i < GetSize());
        return;
    }
    // Side i runs from vertex i to the next, and GetNextNo wraps the last side's end to vertex 0.
    // Both ends are put back on the planes after CalcMoveLine moves them.
    const int j = GetNextNo(i + 1);
    CQelBlockCoord& a = m_Coord[static_cast<std::size_t>(i)];
    CQelBlockCoord& b = m_Coord[static_cast<std::size_t>(j)];
    CalcMoveLine(a, b, CQelCoord2D(p.m_x, p.m_y));
    PlaceOnPlanes(a);
    PlaceOnPlanes(b);
}

void CQelBlockCube::MoveLine(int i, double distance)
{
    CheckPlaneParameter();
    if (i < 0 || i >= GetSize()) {
        QEL_ASSERT(0 <= i && i < GetSize());
        return;
    }
    const int j = GetNextNo(i + 1);
    CQelBlockCoord& a = m_Coord[static_cast<std::size_t>(i)];
    CQelBlockCoord& b = m_Coord[static_cast<std::size_t>(j)];
    CalcMoveLine(a, b, distance);
    PlaceOnPlanes(a);
    PlaceOnPlanes(b);
}

void CQelBlockCube::MoveFaceZ(double dz)
{
    const CPrfPlanItem* profile = CurrentProfile();
    // Each top is shifted and its floor and offset are re-derived from the profile; only the top
    // plane is then recomputed.
    for (CQelBlockCoord& v : m_Coord) v.SetZH(v.m_z + dz, profile);
    GetPlaneEquation(false);
}

void CQelBlockCube::MoveFaceZL(double dz)
{
    const CPrfPlanItem* profile = CurrentProfile();
    // After the bottom plane is recomputed, SetType re-derives the type, so lifting the bottom off
    // zero makes the block raised.
    for (CQelBlockCoord& v : m_Coord) v.SetZL(v.m_zL + dz, profile);
    GetPlaneEquation(true);
    SetType();
}

void CQelBlockCube::InsertCoord(const CPrfPlanItem* profile, int i, CQelBlockCoord v)
{
    CheckPlaneParameter();
    if (i < 0 || i >= GetSize()) {
        QEL_ASSERT(0 <= i && i < GetSize());
        return;
    }
    const CQelBlockCoord& a = m_Coord[static_cast<std::size_t>(i)];
    const CQelBlockCoord& b = m_Coord[static_cast<std::size_t>(NextPos(i))];
    // Heights are interpolated by v's plan distance from a as a share of the side, which takes v
    // to lie on the side. With a at height 3, b at 7 and v a quarter of the way along, the top
    // becomes 4. The bottom is interpolated only for a raised block; otherwise v keeps its own.
    const double s = length_2point(a, b);
    // A side without length gives its start's heights.
    const double t = s > 0.0 ? length_2point(a, v) / s : 0.0;
    v.SetZH(a.m_z + (b.m_z - a.m_z) * t, profile);
    if (m_bTyuku) v.SetZL(a.m_zL + (b.m_zL - a.m_zL) * t, profile);
    m_Coord.insert(m_Coord.begin() + i + 1, std::move(v));
}

void CQelBlockCube::SetCoord(int i, const CQelBlockCoord& v)
{
    QEL_ASSERT(0 <= i && i < static_cast<int>(m_Coord.size()));
    // Neither planes nor bounds are updated.
    if (i >= 0 && i < GetSize()) m_Coord[static_cast<std::size_t>(i)] = v;
}

void CQelBlockCube::SetX(int i, double x)
{
    QEL_ASSERT(0 <= i && i < static_cast<int>(m_Coord.size()));
    if (i >= 0 && i < GetSize()) m_Coord[static_cast<std::size_t>(i)].m_x = x;
}

void CQelBlockCube::SetY(int i, double y)
{
    QEL_ASSERT(0 <= i && i < static_cast<int>(m_Coord.size()));
    if (i >= 0 && i < GetSize()) m_Coord[static_cast<std::size_t>(i)].m_y = y;
}

double CQelBlockCube::Check_CalcZH(const CQelCoord2D& p) const
{
    CheckPlaneParameter();
    // A vertical top plane gives DBL_MAX here, whereas GetSlopeZH gives 0.
    return Check_CalcZ(p, m_TopPlane[0], m_TopPlane[1], m_TopPlane[2], m_TopPlane[3]);
}

double CQelBlockCube::Check_CalcZL(const CQelCoord2D& p) const
{
    CheckPlaneParameter();
    return Check_CalcZ(p, m_BotPlane[0], m_BotPlane[1], m_BotPlane[2], m_BotPlane[3]);
}

double CQelBlockCube::GetSlopeZH(CQelCoord2D p) const
{
    CheckPlaneParameter();
    return PlaneHeightOrZero(m_TopPlane, p.m_x, p.m_y);
}

// The whole-block heights: a sloped face has no one height to set or read.
bool CQelBlockCube::FlatFace(bool bottom) const
{
    const bool sloped = bottom ? m_bBotSlope : m_bTopSlope;
    QEL_ASSERT(!sloped);
    return !sloped;
}

template <class T>
T CQelBlockCube::FaceValue(bool bottom, T CQelBlockCoord::*member) const
{
    FlatFace(bottom);
    // On a flat face the first vertex stands for all; an empty outline gives T(). FlatFace only
    // asserts here, so a sloped face still returns the first vertex's value.
    return m_Coord.empty() ? T() : m_Coord.front().*member;
}

void CQelBlockCube::SetFaceZ(bool bottom, const CPrfPlanParam* table, double z)
{
    if (!FlatFace(bottom)) return;
    const CPrfPlanItem* profile = table ? table->GetCurProf(m_PpNo) : nullptr;
    // Each vertex derives its floor and offset from the profile; with no table, floor 0 and offset
    // = z.
    for (CQelBlockCoord& v : m_Coord) bottom ? v.SetZL(z, profile) : v.SetZH(z, profile);
}

void CQelBlockCube::SetFaceFlr(bool bottom, const CPrfPlanParam* table, int floor)
{
    QEL_ASSERT(table != nullptr);
    if (!FlatFace(bottom) || !table) return;
    const CPrfPlanItem* profile = table->GetCurProf(m_PpNo);
    // Each vertex's floor is limited to the profile, and its height follows while its offset
    // stays.
    for (CQelBlockCoord& v : m_Coord) bottom ? v.SetFlrL(floor, profile) : v.SetFlrH(floor, profile);
}

void CQelBlockCube::SetFaceOff(bool bottom, double offset)
{
    if (!FlatFace(bottom)) return;
    // Every height moves by its own change of offset.
    for (CQelBlockCoord& v : m_Coord) bottom ? v.SetOffL(offset) : v.SetOffH(offset);
}

void CQelBlockCube::SetZH(const CPrfPlanParam* table, double z)
{
    SetFaceZ(false, table, z);
}

double CQelBlockCube::ZH() const
{
    return FaceValue<double>(false, &CQelBlockCoord::m_z);
}

void CQelBlockCube::SetFlrH(const CPrfPlanParam* table, int floor)
{
    SetFaceFlr(false, table, floor);
}

int CQelBlockCube::FlrH() const
{
    return FaceValue<int>(false, &CQelBlockCoord::m_FlrH);
}

void CQelBlockCube::SetOffH(double offset)
{
    SetFaceOff(false, offset);
}

double CQelBlockCube::OffH() const
{
    return FaceValue<double>(false, &CQelBlockCoord::m_OffH);
}

void CQelBlockCube::SetZL(const CPrfPlanParam* table, double z)
{
    SetFaceZ(true, table, z);
}

double CQelBlockCube::ZL() const
{
    return FaceValue<double>(true, &CQelBlockCoord::m_zL);
}

void CQelBlockCube::SetFlrL(const CPrfPlanParam* table, int floor)
{
    SetFaceFlr(true, table, floor);
}

int CQelBlockCube::FlrL() const
{
    return FaceValue<int>(true, &CQelBlockCoord::m_FlrL);
}

void CQelBlockCube::SetOffL(double offset)
{
    SetFaceOff(true, offset);
}

double CQelBlockCube::OffL() const
{
    return FaceValue<double>(true, &CQelBlockCoord::m_OffL);
}

void CQelBlockCube::SetPpNo(const CPrfPlanParam* table, int number, int mode)
{
    // The number is stored whatever the mode. Mode 0 keeps the heights and re-derives floors and
    // offsets in the new profile. Mode 1 keeps floors and offsets and recomputes the heights. Any
    // other mode only changes the number. The bottom is touched only when the block is raised.
    m_PpNo = static_cast<short>(number);
    if (mode != 0 && mode != 1) return;
    QEL_ASSERT(table != nullptr);
    if (!table) return;
    const CPrfPlanItem* profile = table->GetCurProf(number);
    for (CQelBlockCoord& v : m_Coord) {
        if (mode == 0) {
            v.SetZH(v.m_z, profile);
            if (m_bTyuku) v.SetZL(v.m_zL, profile);
        } else {
            v.SetFlrH(v.m_FlrH, profile);
            if (m_bTyuku) v.SetFlrL(v.m_FlrL, profile);
        }
    }
}

// ---- records

bool CQelBlockCube::Serialize(CQelArchive2& ar)
{
    ar.SerializeClassTag("CQelBlockCube", 2);
    if (ar.IsLoading()) {
        // The profile pointer and error bits are not in the archive, so a loaded block starts
        // without them.
        m_pPrfPlanParam = nullptr;
        m_ErrBits = 0;
    }
    // The same field order serves both directions and is the stored layout.
    ar.Serialize(m_Work);
    for (double& v : m_TopPlane) ar.Serialize(v);
    for (double& v : m_BotPlane) ar.Serialize(v);
    ar.Serialize(m_XMax);
    ar.Serialize(m_XMin);
    ar.Serialize(m_YMax);
    ar.Serialize(m_YMin);
    ar.Serialize(m_Menseki);
    ar.Serialize(m_PpNo);
    for (bool* flag : {&m_bMark, &m_bTyuku, &m_bTopSlope, &m_bBotSlope, &m_bShow, &m_bError, &m_bHikage, &m_bSyasen})
        ar.Serialize(*flag);
    if (ar.GetError() != 0) return false;
    if (!m_Coord.Serialize(ar)) return false;
    // Stored bounds and area that disagree with the outline are file content,
    // not a broken invariant: the recomputed values are the ones kept.
    if (ar.IsLoading()) {
        // SetMinMax can reverse the outline. SetStoredPlanes(false) keeps the stored planes unless
        // a block of three or more vertices lacks one.
        SetMinMax();
        if (!SetStoredPlanes(false)) return false;
    }
    return ar.GetError() == 0;
}

bool CQelBlockCube::LoadData(CQelFileIO& io, int* budget)
{
    int version = 0;
    if (!QelRecordRead(io, budget, version)) return false;
    // Versions 1000 up to RecordVersion are accepted; only 1001 and later carry the planes.
    if (version < 1000 || version > RecordVersion) return false;
    // Bounds and area are kept as read, whereas Serialize recomputes them from the outline.
    if (!QelRecordRead(io, budget, m_XMax) || !QelRecordRead(io, budget, m_XMin) || !QelRecordRead(io, budget, m_YMax)
        || !QelRecordRead(io, budget, m_YMin) || !QelRecordRead(io, budget, m_Menseki) || !QelRecordRead(io, budget, m_PpNo))
        return false;
    for (bool* flag : {&m_bMark, &m_bTyuku, &m_bTopSlope, &m_bBotSlope, &m_bShow, &m_bError, &m_bHikage, &m_bSyasen})
        if (!QelRecordRead(io, budget, *flag)) return false;
    if (version >= 1001) {
        for (double& v : m_TopPlane)
            if (!QelRecordRead(io, budget, v)) return false;
        for (double& v : m_BotPlane)
            if (!QelRecordRead(io, budget, v)) return false;
    }
    int count = 0;
    // The count is read together with the per-vertex record size, so it can be weighed against
    // *budget before the resize.
    if (!QelRecordReadCount(io, budget, count, CQelBlockCoord::RecordSize)) return false;
    m_Coord.resize(static_cast<std::size_t>(count));
    for (CQelBlockCoord& v : m_Coord)
        if (!v.LoadData(io, budget)) return false;
    // Records older than RecordVersion always get their planes recomputed from the outline.
    return SetStoredPlanes(version < RecordVersion);
}

bool CQelBlockCube::SetStoredPlanes(bool recompute)
{
    // Returns at once when recomputing is not forced and the stored planes already satisfy the
    // invariant.
    if (!recompute && (m_Coord.size() < 3 || (!PlaneIsZero(m_TopPlane) && !PlaneIsZero(m_BotPlane)))) return true;
    // A record without usable planes gets them from its outline; one whose
    // outline has none is refused, so that no stored block breaks the
    // plane invariant later.
    // Values so large that the normal overflows give a zero plane although a
    // plane was found: the planes themselves decide.
    GetPlaneEquation(false);
    GetPlaneEquation(true);
    return m_Coord.size() < 3 || (!PlaneIsZero(m_TopPlane) && !PlaneIsZero(m_BotPlane));
}

bool CQelBlockCube::SaveData(CQelFileIO& io) const
{
    // Always writes the current version with planes, matching LoadData's branch for 1001 and
    // later. m_Work is not in this record.
    if (!QelRecordWrite(io, RecordVersion) || !QelRecordWrite(io, m_XMax) || !QelRecordWrite(io, m_XMin) || !QelRecordWrite(io, m_YMax)
        || !QelRecordWrite(io, m_YMin) || !QelRecordWrite(io, m_Menseki) || !QelRecordWrite(io, m_PpNo))
        return false;
    for (bool flag : {m_bMark, m_bTyuku, m_bTopSlope, m_bBotSlope, m_bShow, m_bError, m_bHikage, m_bSyasen})
        if (!QelRecordWrite(io, flag)) return false;
    for (double v : m_TopPlane)
        if (!QelRecordWrite(io, v)) return false;
    for (double v : m_BotPlane)
        if (!QelRecordWrite(io, v)) return false;
    if (!QelRecordWrite(io, static_cast<int>(m_Coord.size()))) return false;
    for (const CQelBlockCoord& v : m_Coord)
        if (!v.SaveData(io)) return false;
    return true;
}

BldIndexTag CQelBlockCube::OldIndex() const
{
    BldIndexTag rec{};
    rec.XMax = static_cast<float>(m_XMax);
    rec.XMin = static_cast<float>(m_XMin);
    rec.YMax = static_cast<float>(m_YMax);
    rec.YMin = static_cast<float>(m_YMin);
    rec.Menseki = static_cast<float>(m_Menseki);
    rec.PntCount = static_cast<std::uint16_t>(m_Coord.size());
    rec.PntIndex = 0;
    rec.PpNo = m_PpNo;
    // Bit 1 holds m_bSyasen, bit 2 m_bHikage, and 0x8000 m_bShow. Kind is 2 for a raised block and
    // 1 otherwise, and PntIndex is written as 0.
    rec.Flag = static_cast<std::uint16_t>((m_bSyasen ? 1 : 0) | (m_bHikage ? 2 : 0) | (m_bShow ? 0x8000 : 0));
    rec.Kind = m_bTyuku ? 2 : 1;
    return rec;
}

// ---- comparisons, display selection, polygons

bool CQelBlockCube::operator==(const CQelBlockCube& other) const
{
    // Planes, bounds, area and m_Work are not compared, and vertices compare exactly, including
    // wall records. IsNearlyEqual also compares planes, bounds and area within fcmpNearly.
    return m_PpNo == other.m_PpNo && m_bMark == other.m_bMark && m_bTyuku == other.m_bTyuku
        && m_bTopSlope == other.m_bTopSlope && m_bBotSlope == other.m_bBotSlope && m_bShow == other.m_bShow
        && m_bHikage == other.m_bHikage && m_bSyasen == other.m_bSyasen && m_ErrBits == other.m_ErrBits
        && m_bError == other.m_bError && QelListEqual(m_Coord, other.m_Coord);
}

bool CQelBlockCube::IsNearlyEqual(const CQelBlockCube& other) const
{
    if (!(m_PpNo == other.m_PpNo && m_bMark == other.m_bMark && m_bTyuku == other.m_bTyuku
          && m_bTopSlope == other.m_bTopSlope && m_bBotSlope == other.m_bBotSlope && m_bShow == other.m_bShow
          && m_bHikage == other.m_bHikage && m_bSyasen == other.m_bSyasen && m_ErrBits == other.m_ErrBits
          && m_bError == other.m_bError))
        return false;
    for (int k = 0; k < 4; ++k)
        if (fcmpNearly(m_TopPlane[k] - other.m_TopPlane[k]) != 0 || fcmpNearly(m_BotPlane[k] - other.m_BotPlane[k]) != 0)
            return false;
    if (fcmpNearly(m_XMax - other.m_XMax) != 0 || fcmpNearly(m_XMin - other.m_XMin) != 0
        || fcmpNearly(m_YMax - other.m_YMax) != 0 || fcmpNearly(m_YMin - other.m_YMin) != 0
        || fcmpNearly(m_Menseki - other.m_Menseki) != 0)
        return false;
    return QelListNearlyEqual(m_Coord, other.m_Coord);
}

bool CQelBlockCube::Select_CheckBuildType(const CBlockSelectParam* select) const
{
    if (!select) return true;
    // A block passes when any switched-on category fits it: 2 not raised, 3 raised, 4 either face
    // sloped, 6 in error, 5 marked.
    return (select->Switch(2) && !m_bTyuku) || (select->Switch(3) && m_bTyuku)
        || (select->Switch(4) && (m_bTopSlope || m_bBotSlope)) || (select->Switch(6) && m_bError)
        || (select->Switch(5) && m_bMark);
}

bool CQelBlockCube::Select_CheckMode(const CBlockSelectParam* select) const
{
    // Without a selection every block passes, as for the build type.
    if (!select) return true;
    const bool S = m_bSyasen;
    const bool H = m_bHikage;
    // Switches 7 to 10 pick blocks with neither flag, m_bHikage only, m_bSyasen only, or both.
    return (select->Switch(7) && !S && !H) || (select->Switch(8) && H && !S) || (select->Switch(9) && S && !H)
        || (select->Switch(10) && S && H);
}

void CQelBlockCube::Select_SetShow(const CBlockSelectParam* select)
{
    m_bShow = Select_CheckBuildType(select) && Select_CheckMode(select);
}

CQelAreaCoord2D CQelBlockCube::ToArea2D() const
{
    CQelAreaCoord2D area;
    for (const CQelBlockCoord& v : m_Coord) area.push_back(CQelCoord2D(v.m_x, v.m_y));
    area.SetArea();
    area.SetMaxMin();
    return area;
}

CQelAreaCoord3D CQelBlockCube::ToArea() const
{
    CQelAreaCoord3D area;
    for (const CQelBlockCoord& v : m_Coord) area.push_back(CQelCoord3D(v.m_x, v.m_y, v.m_z));
    // The polygon carries m_Work as its tag.
    area.tag = m_Work;
    area.SetArea();
    area.SetMaxMin();
    // The points carry the tops, so the polygon carries the top plane.
    area.a = m_TopPlane[0];
    area.b = m_TopPlane[1];
    area.c = m_TopPlane[2];
    area.d = m_TopPlane[3];
    return area;
}

void CQelBlockCube::FromArea(const CQelAreaCoord2D& area)
{
    m_Coord.clear();
    // Vertices start at zero heights, so the planes are computed from zero heights. SetMinMax may
    // reverse the order first.
    for (const CQelCoord2D& p : area) m_Coord.push_back(CQelBlockCoord(p.m_x, p.m_y));
    SetMinMax();
    GetPlaneEquation(false);
    GetPlaneEquation(true);
}

// ---- plan division

bool DividCheck(const std::vector<CQelBlockCoord>& coord, int i)
{
    // Works in Divide's frame and decides whether the side from i to the next vertex really passes
    // to the other side of the line. A side leaving the line from an off-line start is refused.
    // Otherwise the nearest off-line vertex before i and the nearest after the side's end must
    // have opposite signs. For example, y = 2 then −1 gives +1 and −1 and is cut. A side that
    // touches the line and returns to the same side is not cut, and an outline wholly on the line
    // gives 0·0 and is not cut.
    const int n = static_cast<int>(coord.size());
    if (i < 0 || i >= n) return false;
    const int j = i + 1 == n ? 0 : i + 1;
    if (Side(coord[static_cast<std::size_t>(i)]) != 0 && Side(coord[static_cast<std::size_t>(j)]) == 0) return false;
    int before = 0;
    // Both walks are bounded by n steps, so an outline without off-line vertices ends the loop.
    for (int step = 0, k = i; step < n; ++step, k = k == 0 ? n - 1 : k - 1)
        if ((before = Side(coord[static_cast<std::size_t>(k)])) != 0) break;
    int after = 0;
    for (int step = 0, m = j; step < n; ++step, m = m + 1 == n ? 0 : m + 1)
        if ((after = Side(coord[static_cast<std::size_t>(m)])) != 0) break;
    return before * after < 0;
}

int CQelBlockCube::DividSearch(const std::vector<CQelBlockCoord>& coord, double x)
{
    return SearchOf(coord.size(), [&](std::size_t k) -> const CQelBlockCoord& { return coord[k]; }, x);
}

// Sorted insert without duplicates, using exact equality: [1, 4] with 3 gives [1, 3, 4]; with 4 it
// is unchanged.
void CQelBlockCube::DivideAddXpos(std::vector<double>& xpos, double x)
{
    for (auto it = xpos.begin(); it != xpos.end(); ++it) {
        if (*it == x) return;
        if (*it > x) {
            xpos.insert(it, x);
            return;
        }
    }
    xpos.push_back(x);
}

void CQelBlockCube::Replace(const std::vector<CQelBlockCoord>& list)
{
    m_Coord.clear();
    m_Coord.insert(m_Coord.end(), list.begin(), list.end());
}

void CQelBlockCube::EraseSamePoint()
{
    std::size_t i = 0;
    while (i < m_Coord.size()) {
        // A vertex is removed when it shares its plan point with the next one, wrapping at the
        // end. i is not advanced after an erase, so a run of repeats collapses to one vertex. A
        // last single vertex compares with itself and is removed, leaving the outline empty.
        const std::size_t j = i + 1 == m_Coord.size() ? 0 : i + 1;
        if (SamePlan(m_Coord[i], m_Coord[j]))
            m_Coord.erase(m_Coord.begin() + static_cast<std::ptrdiff_t>(i));
        else
            ++i;
    }
}

int CQelBlockCube::SidesOfLine(CQelCoord2D p1, CQelCoord2D p2) const
{
    CheckPlaneParameter();
    double c = 1.0, s = 0.0;
    CalcCosSin(p1, p2, &c, &s, nullptr);
    int bits = 0;
    for (const CQelBlockCoord& v : m_Coord) {
        // Signed distance from the directed line p1→p2. DEL_TOP means a vertex on the left and
        // DEL_BOT one on the right. On-line vertices add nothing, so an outline on the line gives
        // 0. The loop stops once both bits are set.
        const int side = ____fcmp(-(v.m_x - p1.m_x) * s + (v.m_y - p1.m_y) * c);
        if (side > 0) bits |= DEL_TOP;
        if (side < 0) bits |= DEL_BOT;
        if (bits == (DEL_TOP | DEL_BOT)) break;
    }
    return bits;
}

CQelBlockCube::DELETEMASK CQelBlockCube::WhitchSide(CQelCoord2D p1, CQelCoord2D p2) const
{
    const int bits = SidesOfLine(p1, p2);
    // Asserts the block lies on one side; a block that straddles the line still gets both bits
    // back.
    QEL_ASSERT(bits != (DEL_TOP | DEL_BOT));
    return static_cast<DELETEMASK>(bits);
}

bool CQelBlockCube::DeleteOnLine()
{
    bool removed = false;
    std::size_t i = 0;
    while (i < m_Coord.size()) {
        const std::size_t n = m_Coord.size();
        const CQelBlockCoord& prev = m_Coord[i == 0 ? n - 1 : i - 1];
        const CQelBlockCoord& next = m_Coord[i + 1 == n ? 0 : i + 1];
        double c = 1.0, s = 0.0;
        CalcCosSin(prev, next, &c, &s, nullptr);
        const CQelBlockCoord& v = m_Coord[i];
        // Distance of vertex i from the line through its neighbours. After an erase the same i
        // meets a new neighbour line, so a run of collinear vertices goes entirely.
        const double d = -(v.m_x - prev.m_x) * s + (v.m_y - prev.m_y) * c;
        if (____fcmp(d) == 0) {
            m_Coord.erase(m_Coord.begin() + static_cast<std::ptrdiff_t>(i));
            removed = true;
        } else {
            ++i;
        }
    }
    return removed;
}

bool CQelBlockCube::AppendPiece(const std::vector<CQelBlockCoord>& list, bool eraseSame,
                                std::vector<CQelBlockCube>& pieces, DivideState& state) const
{
    CQelBlockCube piece;
    // The piece copies the whole block, including flags, number and planes; only the outline is
    // replaced.
    piece = *this;
    piece.Replace(list);
    if (eraseSame) piece.EraseSamePoint();
    // An empty piece, or one whose first and last vertices share a plan point, marks the whole
    // division broken.
    if (piece.m_Coord.empty() || SamePlan(piece.m_Coord.front(), piece.m_Coord.back())) {
        state.broken = true;
        return false;
    }
    pieces.push_back(std::move(piece));
    state.divided = true;
    return true;
}

void CQelBlockCube::DividSub(std::vector<CQelBlockCoord>& coord, std::vector<double> xpos,
                             std::vector<CQelBlockCube>& pieces, bool* divided)
{
    DivideState state;
    DividSub(coord, std::move(xpos), pieces, state);
    // *divided is only ever set to true, so the caller must start it false.
    if (divided && state.divided) *divided = true;
}

// The parts of the outline between chords are kept as positions in it: the
// vertices, costly to copy, are copied into the pieces alone.
void CQelBlockCube::DividSub(std::vector<CQelBlockCoord>& coord, std::vector<double> xpos,
                             std::vector<CQelBlockCube>& pieces, DivideState& state)
{
    // The first run is every position of the outline in order.
    std::vector<int> run(coord.size());
    for (std::size_t k = 0; k < run.size(); ++k) run[k] = static_cast<int>(k);
    DividRun(coord, run, std::move(xpos), pieces, state);
}

// Faults of the outline (a repeated closing vertex, chords that cannot be
// closed) end the division as a failure rather than a stop: the outlines
// come from drawn elements.
void CQelBlockCube::DividRun(const std::vector<CQelBlockCoord>& coord, const std::vector<int>& run,
                             std::vector<double> xpos, std::vector<CQelBlockCube>& pieces, DivideState& state)
{
    // Once any branch breaks, every later branch of the recursion returns at once.
    if (state.broken) return;
    if (!CheckPlaneParameter()) {
        state.broken = true;
        return;
    }
    auto vertex = [&](int k) -> const CQelBlockCoord& { return coord[static_cast<std::size_t>(k)]; };
    auto vertices = [&](const std::vector<int>& part) {
        std::vector<CQelBlockCoord> list;
        list.reserve(part.size());
        for (int k : part) list.push_back(vertex(k));
        return list;
    };
    // The sides of the line a part has vertices on: 1 left, 2 right.
    const auto sides = [&](const std::vector<int>& part) {
        int bits = 0;
        for (int k : part) {
            const int side = Side(vertex(k));
            bits |= side > 0 ? 1 : side < 0 ? 2 : 0;
        }
        return bits;
    };
    // A part with vertices on only one side, besides any on the line, is a finished piece.
    if (const int bits = sides(run); bits == 1 || bits == 2) {
        xpos.clear();
        AppendPiece(vertices(run), false, pieces, state);
        return;
    }
    // Returns a position within run, not an index into coord.
    auto search = [&](double x) {
        return SearchOf(run.size(), [&](std::size_t i) -> const CQelBlockCoord& { return vertex(run[i]); }, x);
    };
    {
        // The part's vertices on the line, for the chords that still end on
        // it; a value not finite equals none of them.
        std::vector<double> on;
        // xpos is a local copy, so narrowing it to this part's chord ends does not affect sibling
        // parts.
        for (int k : run)
            if (vertex(k).m_y == 0.0 && !std::isnan(vertex(k).m_x)) on.push_back(vertex(k).m_x);
        std::sort(on.begin(), on.end());
        std::erase_if(xpos, [&on](double x) { return std::isnan(x) || !std::binary_search(on.begin(), on.end(), x); });
    }
    // At least two sorted, distinct ends are needed to form the next chord.
    if (xpos.size() < 2 || !std::is_sorted(xpos.begin(), xpos.end())
        || std::adjacent_find(xpos.begin(), xpos.end()) != xpos.end()) {
        state.broken = true;
        return;
    }
    const int n = static_cast<int>(run.size());
    const int i0 = search(xpos[0]);
    const int i1 = search(xpos[1]);
    std::vector<int> A;
    std::vector<int> B;
    // Both parts start and end on the two chord ends, walking forward around the run. With six
    // positions, i0 = 1 and i1 = 4, A holds run[1..4] and B holds run[4], run[5], run[0] and
    // run[1].
    for (int k = i0;; k = k + 1 == n ? 0 : k + 1) {
        A.push_back(run[static_cast<std::size_t>(k)]);
        if (k == i1) break;
    }
    for (int k = i1;; k = k + 1 == n ? 0 : k + 1) {
        B.push_back(run[static_cast<std::size_t>(k)]);
        if (k == i0) break;
    }
    // The sign of a part's area, none within 1e-6. Seen from p1 (the line
    // frame's origin), a part covers what its area measures against its
    // nearest distance from p1 squared: a sliver of 7e-7 m2 cut off a
    // corner 6e-4 m beside the line 0.45 m away spans 1.4e-3 rad of it.
    auto sign = [&](const std::vector<int>& part) {
        const double a = AreaOf(part.size(), [&](std::size_t i) -> const CQelBlockCoord& { return vertex(part[i]); });
        // Without seenFromP1, fcmp6 of the area decides.
        if (!state.seenFromP1) return fcmp6(a);
        double near2 = HUGE_VAL;
        for (int k : part) near2 = std::min(near2, vertex(k).m_x * vertex(k).m_x + vertex(k).m_y * vertex(k).m_y);
        // For a part whose nearest vertex lies 0.5 m from p1, near2 is 0.25 and the threshold is
        // 2.5e-13 m2.
        if (std::fabs(a) <= std::min(1e-6, kNoAreaSeen * near2)) return 0;
        return a > 0 ? 1 : -1;
    };
    const int sA = sign(A);
    const int sB = sign(B);
    // The chord's first end is used up, and its second end becomes the start of the next chord.
    xpos.erase(xpos.begin());
    if (sA < 0 || sB < 0) {
        // The chord runs outside the outline: try the next one.
        DividRun(coord, run, std::move(xpos), pieces, state);
        return;
    }
    // This was the last chord, so both parts are emitted here.
    if (xpos.size() < 2) {
        // An outline that passes a point of the line twice (a slit, corners
        // that touch) can leave a part across the line with no chord left
        // to cut it: the division fails rather than hand it back.
        if ((sA > 0 && sides(A) == 3) || (sB > 0 && sides(B) == 3)) {
            state.broken = true;
            return;
        }
        // A positive part becomes a piece with its repeated points removed. A zero-area part is
        // dropped but still counts as a division.
        for (auto [sign, list] : {std::pair{sA, &A}, std::pair{sB, &B}}) {
            if (sign > 0)
                AppendPiece(vertices(*list), true, pieces, state);
            else
                state.divided = true;
        }
        return;
    }
    // Each positive part is split further with the remaining ends; each call gets its own copy of
    // xpos.
    if (sA > 0) DividRun(coord, A, xpos, pieces, state);
    if (sB > 0) DividRun(coord, B, xpos, pieces, state);
}

bool CQelBlockCube::Divide(const CPrfPlanParam* prof, CQelCoord2D p1, CQelCoord2D p2,
                           std::vector<CQelBlockCube>& pieces, DELETEMASK mask, bool seenFromP1)
{
    // A zero-area outline has no planes: its test comes first.
    if (fcmp9(m_Menseki) == 0) return false;
    if (!CheckPlaneParameter()) return false;
    const auto finite = [](const CQelCoord2D& p) { return std::isfinite(p.m_x) && std::isfinite(p.m_y); };
    // Non-finite input would break the frame's exact comparisons, so it is refused before any
    // piece is made.
    if (!finite(p1) || !finite(p2) || !std::all_of(m_Coord.begin(), m_Coord.end(), finite)) return false;
    const double dx = p2.m_x - p1.m_x;
    const double dy = p2.m_y - p1.m_y;
    const double len = std::sqrt(dx * dx + dy * dy);
    // A line of one point has no direction.
    if (!(len > 0.0) || !std::isfinite(len)) return false;
    const double ux = dx / len;
    const double uy = dy / len;

    std::vector<CQelBlockCoord> coord(m_Coord.begin(), m_Coord.end());
    for (CQelBlockCoord& v : coord) {
        const double u = (v.m_x - p1.m_x) * ux + (v.m_y - p1.m_y) * uy;
        // u runs along the line from p1 and w is the distance to its left. With p1 = (0,0) and p2
        // = (0,2), the vertex (1,1) maps to u = 1, w = −1, on the right. w is snapped to exactly 0
        // so that the later exact tests of y == 0 work.
        const double w = -(v.m_x - p1.m_x) * uy + (v.m_y - p1.m_y) * ux;
        v.m_x = u;
        v.m_y = ____fcmp(w) == 0 ? 0.0 : w;
    }

    const CPrfPlanItem* item = prof ? prof->GetCurProf(m_PpNo) : nullptr;
    // A crossing vertex is added where a side changes side and DividCheck accepts it. Its heights
    // are interpolated by plan distance, which is never zero because the two ends lie on different
    // sides. A crossing at an end, as when a side leaves the line, is not inserted. After an
    // insert, ++i moves onto the new vertex, so the loop continues with the original next side.
    for (std::size_t i = 0; i < coord.size(); ++i) {
        const std::size_t j = i + 1 == coord.size() ? 0 : i + 1;
        if (Side(coord[i]) == Side(coord[j]) || !DividCheck(coord, static_cast<int>(i))) continue;
        const CQelBlockCoord a = coord[i];
        const CQelBlockCoord b = coord[j];
        const double us = a.m_x + (b.m_x - a.m_x) * (0.0 - a.m_y) / (b.m_y - a.m_y);
        CQelBlockCoord cross(us, 0.0);
        const double t = length_2point(cross, a) / length_2point(b, a);
        cross.SetZH(a.m_z + (b.m_z - a.m_z) * t, item);
        if (IsTyuku()) cross.SetZL(a.m_zL + (b.m_zL - a.m_zL) * t, item);
        if (!SamePlan(cross, a) && !SamePlan(cross, b)) {
            coord.insert(coord.begin() + static_cast<std::ptrdiff_t>(i) + 1, cross);
            ++i;
        }
    }

    // The chord ends are the sorted, distinct x values of all on-line vertices; fewer than two
    // means the line does not cut through the outline.
    std::vector<double> xpos;
    for (const CQelBlockCoord& v : coord)
        if (v.m_y == 0.0) DivideAddXpos(xpos, v.m_x);
    if (xpos.size() < 2) return false;

    // Only the pieces of this call are touched; the caller's list may hold others.
    const std::size_t first = pieces.size();
    DivideState state;
    state.seenFromP1 = seenFromP1;
    DividSub(coord, xpos, pieces, state);
    // A failed or empty division rolls back only the pieces this call added.
    if (!state.divided || state.broken) {
        pieces.erase(pieces.begin() + static_cast<std::ptrdiff_t>(first), pieces.end());
        return false;
    }

    std::size_t r = first;
    while (r < pieces.size()) {
        CQelBlockCube& piece = pieces[r];
        const bool drop = std::any_of(piece.m_Coord.begin(), piece.m_Coord.end(), [mask](const CQelBlockCoord& v) {
            // Still in the line frame, so y is the side. The mask drops any piece with a vertex on
            // a masked side beyond fcmp6.
            return ((mask & DEL_TOP) && fcmp6(v.m_y) > 0) || ((mask & DEL_BOT) && fcmp6(v.m_y) < 0);
        });
        if (drop) {
            pieces.erase(pieces.begin() + static_cast<std::ptrdiff_t>(r));
            continue;
        }
        for (CQelBlockCoord& v : piece.m_Coord) {
            const double u = v.m_x;
            const double w = v.m_y;
            // Inverse rotation plus p1 returns the piece to plan coordinates, where the planes
            // copied from this block are still correct.
            v.m_x = u * ux - w * uy + p1.m_x;
            v.m_y = u * uy + w * ux + p1.m_y;
        }
        piece.EraseSamePoint();
        if (piece.m_Coord.size() < 3) {
            pieces.erase(pieces.begin() + static_cast<std::ptrdiff_t>(r));
            continue;
        }
        piece.SetMinMax();
        ++r;
    }
    // Returns true even when the mask or the size check has dropped every piece.
    return true;
}

// ---- validity checks and crossing tests

bool CQelBlockCube::CheckBlock3(const CQelHSite* site, bool always)
{
    // Error state is reset first and then rebuilt from each check. Check_block_status recomputes
    // the planes of sloped faces as a side effect.
    SetError(false);
    m_ErrBits = 0;
    if (m_Coord.size() > 2) {
        const int status = Check_block_status();
        if (status != 0) SetError(true);
        if (status & 0x100) m_ErrBits |= ERR_PLANE;
        if (status & 0x10) m_ErrBits |= ERR_BOTTOM_ABOVE_TOP;
    }
    if (!CheckSameCoord()) {
        m_ErrBits |= ERR_SAME_POINT;
        SetError(true);
    }
    if (!CheckCross()) {
        m_ErrBits |= ERR_CROSS;
        SetError(true);
    }
    // The site check runs only for m_bSyasen blocks, unless always is set.
    if ((always || IsSyasen()) && !CheckInSite(site)) {
        m_ErrBits |= ERR_OUTSIDE_SITE;
        SetError(true);
    }
    return IsError();
}

int CQelBlockCube::Check_block_status()
{
    const int plane = Check_PlaneStat();
    // A failed top or bottom plane both set 0x100; a bottom vertex off its plane gives 0x180. 0x10
    // is added when a bottom lies above its top.
    int status = plane > 0 ? 0x100 : plane < 0 ? 0x180 : 0;
    if (Check_ChukuBlock() != 0) status += 0x10;
    return status;
}

int CQelBlockCube::Check_PlaneStat()
{
    int result = 0;
    // A flat top is not checked and its plane is not recomputed. A sloped top fails unless a plane
    // is found and every top lies on it.
    if (IsTopSlope()) {
        result = 1;
        if (GetPlaneEquation(false)
            && Check_SBlockChkPlane(false, m_TopPlane[0], m_TopPlane[1], m_TopPlane[2], m_TopPlane[3]))
            result = 0;
    }
    // A failed top returns 1 without checking the bottom. The bottom is checked only when the
    // block is raised and its bottom is sloped.
    if (result == 1 || !IsTyuku() || !IsBotSlope()) return result;
    if (!GetPlaneEquation(true)) return 1;
    if (!Check_SBlockChkPlane(true, m_BotPlane[0], m_BotPlane[1], m_BotPlane[2], m_BotPlane[3])) return -1;
    return 0;
}

int CQelBlockCube::Check_ChukuBlock() const
{
    // 2 when any vertex's top lies below its bottom beyond ____fcmp.
    for (const CQelBlockCoord& v : m_Coord)
        if (____fcmp(v.m_z - v.m_zL) < 0) return 2;
    return 0;
}

bool CQelBlockCube::Check_SBlockChkPlane(bool bottom, double a, double b, double c, double d) const
{
    CheckPlaneParameter();
    for (const CQelBlockCoord& v : m_Coord)
        if (std::fabs(Check_CalcZ(v, a, b, c, d) - v.GetZ(bottom)) > 0.001) return false;
    return true;
}

double CQelBlockCube::Check_CalcZ(const CQelCoord2D& p, double a, double b, double c, double d)
{
    if (c == 0.0) return DBL_MAX;
    return (-d - a * p.m_x - b * p.m_y) / c;
}

bool CQelBlockCube::IsPlaneEuqationSet(bool bottom) const
{
    const double* plane = Plane(bottom);
    // True exactly when PlaneIsZero would be false.
    return std::any_of(plane, plane + 4, [](double v) { return v != 0.0; });
}

void CQelBlockCube::SetTopPlaneParam(double a, double b, double c, double d)
{
    m_TopPlane[0] = a;
    m_TopPlane[1] = b;
    m_TopPlane[2] = c;
    m_TopPlane[3] = d;
}

void CQelBlockCube::SetBotPlaneParam(double a, double b, double c, double d)
{
    m_BotPlane[0] = a;
    m_BotPlane[1] = b;
    m_BotPlane[2] = c;
    m_BotPlane[3] = d;
}

bool CQelBlockCube::CheckSameCoord() const
{
    // Every pair is compared, not only neighbours, at a cost of n² comparisons. CheckSamePoint
    // only asserts on neighbours.
    for (std::size_t i = 0; i < m_Coord.size(); ++i)
        for (std::size_t j = i + 1; j < m_Coord.size(); ++j)
            if (SamePlan(m_Coord[i], m_Coord[j])) return false;
    return true;
}

void CQelBlockCube::CheckSamePoint() const
{
    for (int srcCoord = 0; srcCoord < GetSize(); ++srcCoord)
        QEL_ASSERT(!SamePlan(m_Coord[static_cast<std::size_t>(srcCoord)],
                             m_Coord[static_cast<std::size_t>(NextPos(srcCoord))]));
}

bool CQelBlockCube::IsLineCrossed(const CQelCoord2D& p1, const CQelCoord2D& p2, const CQelCoord2D& q1,
                                  const CQelCoord2D& q2, CQelCoord2D*)
{
    // The q side is rotated into the frame of p1→p2, with u along and w across. When q's ends
    // straddle the line, or one end lies on it, the crossing lies within q, and it counts only if
    // it falls at least T from either end of p. Shared corners therefore do not count. For p from
    // (0,0) to (10,0), a q at x = 5 crossing the line counts, and one at x = 10 does not.
    const double T = 2.5e-5;
    const double e = length_2point(p1, p2);
    // A segment without length meets nothing.
    if (!(e > 0.0)) return false;
    const double cx = (p2.m_x - p1.m_x) / e;
    const double cy = (p2.m_y - p1.m_y) / e;
    const double u1 = (q1.m_x - p1.m_x) * cx + (q1.m_y - p1.m_y) * cy;
    const double w1 = -(q1.m_x - p1.m_x) * cy + (q1.m_y - p1.m_y) * cx;
    const double u2 = (q2.m_x - p1.m_x) * cx + (q2.m_y - p1.m_y) * cy;
    const double w2 = -(q2.m_x - p1.m_x) * cy + (q2.m_y - p1.m_y) * cx;
    if (____fcmp(w1 - w2) != 0) {
        if ((____fcmp(w1) > 0 && ____fcmp(w2) > 0) || (____fcmp(w1) < 0 && ____fcmp(w2) < 0)) return false;
        const double us = u1 + (0.0 - w1) * (u2 - u1) / (w2 - w1);
        return T <= us && us <= e - T;
    }
    const auto inside = [&](double u) { return T <= u && u <= e - T; };
    // Parallel sides meet only when both of q's ends lie on the line and one of them falls
    // strictly inside p.
    return ____fcmp(w1) == 0 && ____fcmp(w2) == 0 && (inside(u1) || inside(u2));
}

bool CQelBlockCube::CheckCross(const CQelCoord2D& p1, const CQelCoord2D& p2, int start, int) const
{
    const int n = GetSize();
    for (int i = 0; i < n; ++i) {
        const int prev = i == 0 ? n - 1 : i - 1;
        // Skips the side that begins at start, which is the tested side itself. Its neighbours
        // touch only at p's ends, which IsLineCrossed does not count.
        if (prev == start) continue;
        if (IsLineCrossed(p1, p2, m_Coord[static_cast<std::size_t>(prev)], m_Coord[static_cast<std::size_t>(i)]))
            return false;
    }
    return true;
}

bool CQelBlockCube::CheckCross() const
{
    const int n = GetSize();
    for (int i = 0; i < n; ++i) {
        const int a = i == 0 ? n - 1 : i - 1;
        if (!CheckCross(m_Coord[static_cast<std::size_t>(a)], m_Coord[static_cast<std::size_t>(i)], a, i)) return false;
    }
    return true;
}

bool CQelBlockCube::IsLineCrossed2(const CQelCoord2D& p1, const CQelCoord2D& p2, const CQelCoord2D& q1,
                                   const CQelCoord2D& q2, CQelCoord2D*)
{
    // Stricter than IsLineCrossed: fcmp6 across the line, a 1e-6 margin along it, and the crossing
    // must also project within q.
    const double t = 1e-6;
    const double e = length_2point(p1, p2);
    if (!(e > 0.0)) return false;
    const double cx = (p2.m_x - p1.m_x) / e;
    const double cy = (p2.m_y - p1.m_y) / e;
    const double u1 = (q1.m_x - p1.m_x) * cx + (q1.m_y - p1.m_y) * cy;
    const double w1 = -(q1.m_x - p1.m_x) * cy + (q1.m_y - p1.m_y) * cx;
    const double u2 = (q2.m_x - p1.m_x) * cx + (q2.m_y - p1.m_y) * cy;
    const double w2 = -(q2.m_x - p1.m_x) * cy + (q2.m_y - p1.m_y) * cx;
    if (fcmp6(w1) == 0 && fcmp6(w2) == 0) {
        const auto inside = [&](double u) { return u > t && u < e - t; };
        return inside(u1) || inside(u2);
    }
    // A zero-length q has w1 equal to w2, so it returns here before L could be zero.
    if (fcmp6(w1 - w2) == 0 || (fcmp6(w1) > 0 && fcmp6(w2) > 0) || (fcmp6(w1) < 0 && fcmp6(w2) < 0)) return false;
    const double us = u1 + (0.0 - w1) * (u2 - u1) / (w2 - w1);
    if (us <= t || us >= e - t) return false;
    const double X = p1.m_x + us * cx;
    const double Y = p1.m_y + us * cy;
    const double L = length_2point(q1, q2);
    const double s = ((X - q1.m_x) * (q2.m_x - q1.m_x) + (Y - q1.m_y) * (q2.m_y - q1.m_y)) / L;
    return s >= -t && s <= L + t;
}

bool CQelBlockCube::CheckCross2(const CQelCoord2D& p1, const CQelCoord2D& p2, int i1, int i2) const
{
    double c = 1.0, s = 0.0, len = 0.0;
    CalcCosSin(p1, p2, &c, &s, &len);
    const int n = GetSize();
    // A vertex other than the side's two ends that lies inside the side, within fcmp6 across it
    // and 1e-6 along it, fails the test.
    for (int k = 0; k < n; ++k) {
        if (k == i1 || k == i2) continue;
        const CQelBlockCoord& v = m_Coord[static_cast<std::size_t>(k)];
        const double w = -(v.m_x - p1.m_x) * s + (v.m_y - p1.m_y) * c;
        const double u = (v.m_x - p1.m_x) * c + (v.m_y - p1.m_y) * s;
        if (fcmp6(w) == 0 && u > 1e-6 && u < len - 1e-6) return false;
    }
    for (int i = 0; i < n; ++i) {
        const int b = i == 0 ? n - 1 : i - 1;
        if (b == i1) continue;
        const CQelBlockCoord& vb = m_Coord[static_cast<std::size_t>(b)];
        // Any other side starting at p1's plan point also fails, so a repeat of p1 anywhere in the
        // outline is reported.
        if (fcmp6(length_2point(p1, vb)) == 0 || IsLineCrossed2(p1, p2, vb, m_Coord[static_cast<std::size_t>(i)]))
            return false;
    }
    return true;
}

bool CQelBlockCube::CheckCross2() const
{
    const int n = GetSize();
    for (int i = 0; i < n; ++i) {
        const int a = i == 0 ? n - 1 : i - 1;
        if (!CheckCross2(m_Coord[static_cast<std::size_t>(a)], m_Coord[static_cast<std::size_t>(i)], a, i)) return false;
    }
    return true;
}

bool CQelBlockCube::CalCrossPoint(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                                  double y4, double* x, double* y)
{
    // Intersection of the two infinite lines by determinants. Lines through (0,0)–(2,2) and
    // (0,2)–(2,0) give D = 8 and the point (1,1). When D is exactly zero, nothing is written.
    const double D = (x4 - x3) * (y2 - y1) - (x2 - x1) * (y4 - y3);
    if (D == 0.0) return false;
    if (x) *x = ((x4 - x3) * (x1 * y2 - x2 * y1) + (x2 - x1) * (x4 * y3 - x3 * y4)) / D;
    if (y) *y = ((y4 - y3) * (x2 * y1 - x1 * y2) + (y2 - y1) * (x3 * y4 - x4 * y3)) / -D;
    return true;
}

bool CQelBlockCube::VerticesInSite(const std::vector<CQelCoord2D>& site) const
{
    CQelArea<CQelCoord2D> polygon;
    polygon.assign(site.begin(), site.end());
    polygon.SetMaxMin();
    // Any non-zero InArea result counts as inside, with tolerances 1e-5 and 1e-4.
    return std::all_of(m_Coord.begin(), m_Coord.end(),
                       [&polygon](const CQelBlockCoord& v) { return polygon.InArea(v, 1e-5, 1e-4) != 0; });
}

bool CQelBlockCube::CheckInSite(const std::vector<CQelCoord2D>& site) const
{
    // Past the vertex test, no block side may cross a site side as IsLineCrossed counts it, so
    // sides that touch at corners are allowed.
    if (!VerticesInSite(site)) return false;
    const int n = GetSize();
    const std::size_t m = site.size();
    for (int i = 0; i < n; ++i) {
        const CQelBlockCoord& a = m_Coord[static_cast<std::size_t>(i == 0 ? n - 1 : i - 1)];
        const CQelBlockCoord& b = m_Coord[static_cast<std::size_t>(i)];
        for (std::size_t j = 0; j < m; ++j)
            if (IsLineCrossed(a, b, site[j == 0 ? m - 1 : j - 1], site[j])) return false;
    }
    return true;
}

bool CQelBlockCube::CheckInSite(const CQelHSite* site) const
{
    // Without a site, every block passes.
    if (!site) return true;
    return CheckInSite(QelSiteOutline(*site));
}

bool CQelBlockCube::CheckInSiteSyasenBlock(const std::vector<CQelCoord2D>& site) const
{
    // Only m_bSyasen blocks are tested, and only their vertices.
    return !IsSyasen() || VerticesInSite(site);
}

bool CQelBlockCube::CheckInSiteSyasenBlock(const CQelHSite* site) const
{
    if (!site || !IsSyasen()) return true;
    return VerticesInSite(QelSiteOutline(*site));
}

bool CQelBlockCube::IsInsideBlock(const CQelBlockCube& other) const
{
    CheckPlaneParameter();
    CQelArea<CQelCoord2D> polygon;
    for (const CQelBlockCoord& v : m_Coord) polygon.push_back(CQelCoord2D(v.m_x, v.m_y));
    polygon.SetMaxMin();
    polygon.SetArea();
    for (const CQelBlockCoord& v : other.m_Coord) {
        // Each vertex of other must be inside with an InArea result of exactly 1, stricter than
        // VerticesInSite. Its top and bottom must lie within 0.001 inside this block's planes:
        // against a top plane at 10, a vertex top of 10.0005 passes and 10.002 fails. An empty
        // other passes.
        if (polygon.InArea(v, 1e-5, 1e-5) != 1) return false;
        if (m_TopPlane[2] == 0.0 || m_BotPlane[2] == 0.0) return false;
        const double top = -(m_TopPlane[0] * v.m_x + m_TopPlane[1] * v.m_y + m_TopPlane[3]) / m_TopPlane[2];
        const double bottom = -(m_BotPlane[0] * v.m_x + m_BotPlane[1] * v.m_y + m_BotPlane[3]) / m_BotPlane[2];
        if (top < v.m_z - 0.001) return false;
        if (bottom > v.m_zL + 0.001) return false;
    }
    return true;
}
