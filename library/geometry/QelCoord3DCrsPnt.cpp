/*
 * Stores outlines as point sequences in which a vertex point is a corner and a centre point,
 * counter-clockwise or clockwise, stands for the arc from the point before it to the point after
 * it. The array serves as an editable figure through its CQelObject overrides and saves itself
 * either as raw records or as tagged archive data. Arcs become straight pieces either in place or
 * as a new polygon, both through ArcAngles and ArcGrid. Direction, on-line tests, offsetting and
 * area all walk the same layout; GetNextNo treats the last point as a repeat of the first.
 */
#include "library/geometry/QelCoord3DCrsPnt.hpp"

#include <algorithm>
#include <cmath>

#include "library/core/QelAssert.hpp"
#include "library/core/QelFileIO.hpp"
#include "library/geometry/QelArchive.hpp"
#include "library/geometry/QelCommon.hpp"
#include "library/geometry/QelRecord.hpp"
#include "library/geometry/calcrspnt.hpp"

namespace {

// atan2(0, -1) gives π.
double Pi() { return std::atan2(0.0, -1.0); }

CQelCoord2D Plan(const CQelCoord3D& p) { return CQelCoord2D(p.m_x, p.m_y); }

// Plan angle of the ray from from to to, in the range -π to π; for equal points atan2(0, 0) gives
// 0.
double Direction(const CQelCoord3D& from, const CQelCoord3D& to)
{
    return std::atan2(to.m_y - from.m_y, to.m_x - from.m_x);
}

// Per-point size handed to the record list loader; it is the same 28 that Serialize gives as the
// least a point takes.
constexpr int kPointRecordSize = 28;

} // namespace

// ---------------------------------------------------------------------------
// The point

bool CQelCoord3DCrsPnt::IsNearlyEqual(const CQelCoord3DCrsPnt& other) const
{
    // The kind must match exactly, and the coordinates are compared with the wider fcmpNearly
    // band.
    return m_CrsType == other.m_CrsType && CQelCoord3D::IsNearlyEqual(other);
}

bool CQelCoord3DCrsPnt::operator==(const CQelCoord3DCrsPnt& other) const
{
    return m_CrsType == other.m_CrsType && CQelCoord3D::operator==(other);
}

bool CQelCoord3DCrsPnt::LoadData(CQelFileIO& file, int* budget)
{
    if (!CQelCoord3D::LoadData(file, budget)) return false;
    int type = 0;
    if (!QelRecordRead(file, budget, type)) return false;
    // A kind outside VERTEX..CENTER_CW rejects the record and leaves m_CrsType as it was, although
    // x, y and z are already overwritten.
    if (type < VERTEX || type > CENTER_CW) return false; // a damaged record
    m_CrsType = type;
    return true;
}

bool CQelCoord3DCrsPnt::SaveData(CQelFileIO& file) const
{
    return CQelCoord3D::SaveData(file) && QelRecordWrite(file, m_CrsType);
}

bool CQelCoord3DCrsPnt::Serialize(CQelArchive2& ar)
{
    ar.SerializeClassTag("CQelCoord3DCrsPnt", 2);
    // Archive order is tag, kind, then the CQelCoord3D part with its own tags.
    ar.Serialize(m_CrsType);
    if (!CQelCoord3D::Serialize(ar)) return false;
    return ar.GetError() == 0;
}

// ---------------------------------------------------------------------------
// The outline as a figure

void CQelCoord3DCrsPntArray::InsertPoint(int Index, CQelCoord3D pt)
{
    // Inserts after Index: -1 puts the point first, and an index at or past the last point
    // appends; clamp pins any other out-of-range value to an end.
    const int pos = std::clamp(Index + 1, 0, static_cast<int>(size()));
    insert(begin() + pos, CQelCoord3DCrsPnt(pt, CQelCoord3DCrsPnt::VERTEX));
}

void CQelCoord3DCrsPntArray::InsertCenter(int Index, CQelCoord3D pt)
{
    const int pos = std::clamp(Index + 1, 0, static_cast<int>(size()));
    insert(begin() + pos, CQelCoord3DCrsPnt(pt, CQelCoord3DCrsPnt::CENTER_CCW));
}

void CQelCoord3DCrsPntArray::Append(CQelCoord3D pt) { push_back(CQelCoord3DCrsPnt(pt, CQelCoord3DCrsPnt::VERTEX)); }

void CQelCoord3DCrsPntArray::AddCenter(CQelCoord3D pt)
{
    push_back(CQelCoord3DCrsPnt(pt, CQelCoord3DCrsPnt::CENTER_CCW));
}

void CQelCoord3DCrsPntArray::MovePoint(int Index, CQelCoord3D pt)
{
    QEL_ASSERT(0 <= Index && Index < static_cast<int>(size()));
    // Only x, y and z change; the kind is kept, so a moved centre stays a centre.
    CQelCoord3DCrsPnt& p = at(static_cast<size_t>(Index));
    p.m_x = pt.m_x;
    p.m_y = pt.m_y;
    p.m_z = pt.m_z;
}

void CQelCoord3DCrsPntArray::MoveBlock(CQelCoord2D to, CQelCoord3D from) { QelMoveBlock(*this, to, from); }

// Any call asserts and leaves the array unchanged.
void CQelCoord3DCrsPntArray::SwapCoord(int, int) { QEL_ASSERT(false); }

void CQelCoord3DCrsPntArray::DeletePoint(int Index)
{
    QEL_ASSERT(0 <= Index && Index < static_cast<int>(size()));
    // Besides the assert, an out-of-range index is ignored here rather than erased.
    if (Index < 0 || Index >= static_cast<int>(size())) return;
    erase(begin() + Index);
}

CQelCoord3D CQelCoord3DCrsPntArray::GetCoord3D(int Index) const
{
    QEL_ASSERT(0 <= Index && Index < static_cast<int>(size()));
    return at(static_cast<size_t>(Index));
}

int CQelCoord3DCrsPntArray::GetSize() const { return static_cast<int>(size()); }
// Fixed answers; the outline's actual sense comes from GetDirection.
bool CQelCoord3DCrsPntArray::IsClosed() const { return false; }
void CQelCoord3DCrsPntArray::Clear() { clear(); }
bool CQelCoord3DCrsPntArray::IsCCW() const { return false; }

bool CQelCoord3DCrsPntArray::IsCenter(int Index) const
{
    QEL_ASSERT(0 <= Index && Index < static_cast<int>(size()));
    return at(static_cast<size_t>(Index)).IsCenterType();
}

// For n = 5 (points 0..3 plus 0 again), 4 maps to 0, 5 to 1, -1 to 3 and -2 to 2, while 0..3 stay
// as they are. Only one lap is folded in each direction.
int CQelCoord3DCrsPntArray::GetNextNo(int i) const
{
    const int n = static_cast<int>(size());
    if (i + 1 >= n) i -= n - 1;
    if (i < 0) i += n - 1;
    return i;
}

bool CQelCoord3DCrsPntArray::IsNearlyEqual(const CQelCoord3DCrsPntArray& other) const
{
    return QelSameElements(*this, other,
                           [](const CQelCoord3DCrsPnt& a, const CQelCoord3DCrsPnt& b) { return a.IsNearlyEqual(b); });
}

bool CQelCoord3DCrsPntArray::operator==(const CQelCoord3DCrsPntArray& other) const
{
    return QelSameElements(*this, other, [](const CQelCoord3DCrsPnt& a, const CQelCoord3DCrsPnt& b) { return a == b; });
}

// ---------------------------------------------------------------------------
// Stored forms

bool CQelCoord3DCrsPntArray::LoadData(CQelFileIO& file, int* budget)
{
    return QelRecordLoadList(file, budget, *this, kPointRecordSize);
}

bool CQelCoord3DCrsPntArray::SaveData(CQelFileIO& file) const { return QelRecordSaveList(file, *this); }

bool CQelCoord3DCrsPntArray::Serialize(CQelArchive2& ar)
{
    ar.SerializeClassTag("CQelCoord3DCrsPntArray", 2);
    // A point takes at least its kind and three doubles.
    return QelSerializeList(ar, static_cast<std::vector<CQelCoord3DCrsPnt>&>(*this), 28);
}

// ---------------------------------------------------------------------------
// Arcs to polylines

namespace {

// Places a point at angle t on the circle of radius r about c. The height is set to 0 and the kind
// is vertex, so sampled arc points lose any z.
CQelCoord3DCrsPnt PointAt(const CQelCoord3D& c, double r, double t)
{
    return CQelCoord3DCrsPnt(CQelCoord3D(c.m_x + r * std::cos(t), c.m_y + r * std::sin(t), 0.0),
                             CQelCoord3DCrsPnt::VERTEX);
}

// Begin and end directions of an arc, adjusted so that the sweep runs from
// begin to end in the arc's sense (begin below end counter-clockwise).
void ArcAngles(int type, double& aB, double& aE)
{
    // Makes the sweep run from aB to aE in the arc's sense. A counter-clockwise begin within 1e-6
    // of π moves to -π, and aE gains a full turn if it is still below aB. For example, clockwise
    // with aB = 0 and aE = π/2 becomes aB = 2π, a clockwise sweep of 3π/2.
    const double pi = Pi();
    if (type == CQelCoord3DCrsPnt::CENTER_CCW) {
        if (fcmp6(aB - pi) == 0) aB -= 2 * pi;
        if (aB > aE) aE += 2 * pi;
    } else {
        if (fcmp6(aE - pi) == 0) aE -= 2 * pi;
        if (aE > aB) aB += 2 * pi;
    }
}

// Emits the grid points of one arc and its end point through add.
template <class Add>
void ArcGrid(int type, const CQelCoord3D& c, double r, double aB, double aE, double step, Add add)
{
    // Emits the multiples of step strictly after aB's grid cell, then aE itself; the begin point
    // is not emitted. With step π/8, aB = 0.1 and aE = 1.0, k runs 1..2, giving angles 0.393 and
    // 0.785, followed by 1.0.
    if (type == CQelCoord3DCrsPnt::CENTER_CCW) {
        const double last = std::floor(aE / step);
        for (double k = std::floor(aB / step) + 1; k <= last; k += 1) add(PointAt(c, r, k * step));
    } else {
        const double last = std::floor(aE / step);
        for (double k = std::floor(aB / step) - 1; k > last; k -= 1) add(PointAt(c, r, k * step));
    }
    add(PointAt(c, r, aE));
}

} // namespace

void CQelCoord3DCrsPntArray::ArcToPolyline(double length)
{
    if (!(length > 0)) return; // no division count without a positive length
    // Works from a copy because the array itself is cleared and rebuilt.
    const CQelCoord3DCrsPntArray copy(*this);
    clear();
    // Only sampled arc points pass through here; one nearly equal to the last kept point is
    // dropped, so an arc end that lands on a grid point is not doubled.
    auto add = [this](const CQelCoord3DCrsPnt& p) {
        if (empty() || !p.IsNearlyEqual(back())) push_back(p);
    };
    const size_t n = copy.size();
    for (size_t i = 0; i < n;) {
        const CQelCoord3DCrsPnt& pt = copy[i];
        if (pt.m_CrsType == CQelCoord3DCrsPnt::VERTEX) {
            push_back(pt);
            ++i;
            continue;
        }
        // A centre at either end has no begin or end point and is dropped, as is any point of
        // another kind.
        if (!pt.IsCenterType() || i == 0 || i + 1 >= n) {
            ++i;
            continue;
        }
        // The radius comes from B alone. The end point is rebuilt on that circle in E's direction
        // with z = 0, and the later i += 2 skips the stored E.
        const CQelCoord3D& B = copy[i - 1];
        const CQelCoord3D& E = copy[i + 1];
        const double r = length_2point(Plan(pt), Plan(B));
        double aB = Direction(pt, B);
        double aE = Direction(pt, E);
        ArcAngles(pt.m_CrsType, aB, aE);
        double sweep;
        if (pt.m_CrsType == CQelCoord3DCrsPnt::CENTER_CCW) {
            QEL_ASSERT(aE > aB);
            sweep = aE - aB;
        } else {
            QEL_ASSERT(aB > aE);
            sweep = aB - aE;
        }
        if (!(sweep > 0)) { // a zero sweep: keep the end vertex as it stands
            ++i;
            continue;
        }
        // Splits the arc by its length over the target: r = 10, a sweep of π/2 and length 1 give
        // trunc(15.7) = 15 pieces of π/30 each. Fewer than 8 pieces, or NaN, becomes 8.
        double divisions = std::trunc(sweep * r / length);
        if (!(divisions > 8)) divisions = 8;
        ArcGrid(pt.m_CrsType, pt, r, aB, aE, sweep / divisions, add);
        i += 2;
    }
}

// Same walk as the in-place version, but with a fixed step of π/8 (16 per turn) whatever the
// radius. Vertices are appended without the nearness check.
CQelAreaCoord2D CQelCoord3DCrsPntArray::ArcToPolyline() const
{
    CQelAreaCoord2D polygon;
    auto add = [&polygon](const CQelCoord3DCrsPnt& p) {
        const CQelCoord2D q(p.m_x, p.m_y);
        if (polygon.empty() || !q.IsNearlyEqual(polygon.back())) polygon.push_back(q);
    };
    const size_t n = size();
    const double step = 2 * Pi() / 16;
    for (size_t i = 0; i < n;) {
        const CQelCoord3DCrsPnt& pt = (*this)[i];
        if (pt.m_CrsType == CQelCoord3DCrsPnt::VERTEX) {
            polygon.push_back(CQelCoord2D(pt.m_x, pt.m_y));
            ++i;
            continue;
        }
        if (!pt.IsCenterType() || i == 0 || i + 1 >= n) {
            ++i;
            continue;
        }
        const CQelCoord3D& B = (*this)[i - 1];
        const CQelCoord3D& E = (*this)[i + 1];
        const double r = length_2point(Plan(pt), Plan(B));
        double aB = Direction(pt, B);
        double aE = Direction(pt, E);
        ArcAngles(pt.m_CrsType, aB, aE);
        ArcGrid(pt.m_CrsType, pt, r, aB, aE, step, add);
        i += 2;
    }
    return polygon;
}

// ---------------------------------------------------------------------------
// Direction, reversal and crossings

void CQelCoord3DCrsPntArray::Reverse()
{
    // Reversing swaps each arc's begin and end, so its sense must flip to describe the same curve.
    std::reverse(begin(), end());
    for (CQelCoord3DCrsPnt& p : *this) {
        if (p.m_CrsType == CQelCoord3DCrsPnt::CENTER_CCW)
            p.m_CrsType = CQelCoord3DCrsPnt::CENTER_CW;
        else if (p.m_CrsType == CQelCoord3DCrsPnt::CENTER_CW)
            p.m_CrsType = CQelCoord3DCrsPnt::CENTER_CCW;
    }
}

// Only straight sides are tested. A centre skips itself and its end point, so the side from an
// arc's end to the next vertex is still tested, with that end as a.
bool CQelCoord3DCrsPntArray::IsOnline(const CQelCoord2D& p) const
{
    const size_t n = size();
    for (size_t i = 1; i < n;) {
        const CQelCoord3DCrsPnt& pt = (*this)[i];
        if (pt.IsCenterType()) {
            i += 2;
            continue;
        }
        if (pt.m_CrsType == CQelCoord3DCrsPnt::VERTEX) {
            const CQelCoord2D a = Plan((*this)[i - 1]);
            const CQelCoord2D b = Plan(pt);
            if (a.m_x != b.m_x || a.m_y != b.m_y) {
                double cs = 0, sn = 0, len = 0;
                CalcCosSin(a, b, &cs, &sn, &len);
                // With cs and sn as the side's direction, u is the distance along the side from a
                // and v the distance off it. p lies on the side when 0 ≤ u ≤ len and |v| ≤ 1e-5.
                // For a = (0,0) and b = (10,0), (5, 0.000005) is on the side and (10.1, 0) is not.
                const double u = (p.m_x - a.m_x) * cs + (p.m_y - a.m_y) * sn;
                const double v = -(p.m_x - a.m_x) * sn + (p.m_y - a.m_y) * cs;
                if (fcmp5(u) >= 0 && fcmp5(u - len) <= 0 && fcmp5(v) == 0) return true;
            }
        }
        ++i;
    }
    return false;
}

bool CQelCoord3DCrsPntArray::GetDirection() const
{
    // Fewer than three points give the same answer as a non-negative area.
    if (size() < 3) return true;
    // Arcs enter the test as points sampled along them in their own sense.
    constexpr int kSamples = 8;
    const double pi = Pi();
    CQelArea<CQelCoord2D> polygon;
    polygon.push_back(Plan(front()));
    for (size_t i = 1; i < size(); ++i) {
        const CQelCoord3DCrsPnt& pt = (*this)[i];
        if (pt.m_CrsType == CQelCoord3DCrsPnt::VERTEX) {
            polygon.push_back(Plan(pt));
        } else if (pt.IsCenterType() && i + 1 < size()) {
            const CQelCoord3D& B = (*this)[i - 1];
            const CQelCoord3D& E = (*this)[i + 1];
            const double r = length_2point(Plan(pt), Plan(B));
            const double aB = Direction(pt, B);
            // The sweep is normalised into 0..2π: counter-clockwise with aB = 0 and aE = -π/2
            // gives 3π/2. The loop then adds 7 inner samples at eighths of it, and E itself is
            // added later as a vertex.
            double sweep = Direction(pt, E) - aB;
            if (pt.m_CrsType == CQelCoord3DCrsPnt::CENTER_CW) sweep = -sweep;
            while (sweep < 0) sweep += 2 * pi;
            while (sweep >= 2 * pi) sweep -= 2 * pi;
            const double sense = pt.m_CrsType == CQelCoord3DCrsPnt::CENTER_CCW ? 1.0 : -1.0;
            for (int s = 1; s < kSamples; ++s) {
                const double t = aB + sense * sweep * s / kSamples;
                polygon.push_back(CQelCoord2D(pt.m_x + r * std::cos(t), pt.m_y + r * std::sin(t)));
            }
        }
    }
    // The sign of the sampled polygon's area decides, and zero counts as true.
    return polygon.Area() >= 0;
}

namespace {

// Of the crossings, the one nearest by angle about centre to the direction
// beginAngle; the last on a tie.
bool NearestByAngle(const std::vector<CQelCoord2D>& pts, const CQelCoord3D& centre, double beginAngle,
                    CQelCoord2D* out)
{
    // Only the first and last crossing are compared; a single crossing is returned as it stands.
    if (pts.empty()) return false;
    if (pts.size() == 1) {
        *out = pts.front();
        return true;
    }
    const double pi = Pi();
    // Angular gap from beginAngle, folded into 0..π: a beginAngle of 3 and a point at angle -3
    // give |-6 + 2π| ≈ 0.283.
    auto off = [&](const CQelCoord2D& q) {
        double d = std::atan2(q.m_y - centre.m_y, q.m_x - centre.m_x) - beginAngle;
        if (d > pi) d -= 2 * pi;
        if (d < -pi) d += 2 * pi;
        return std::fabs(d);
    };
    *out = off(pts.back()) > off(pts.front()) ? pts.front() : pts.back();
    return true;
}

} // namespace

bool CQelCoord3DCrsPntArray::CalcCrossArcLine(CQelArc& arc, CQelCoord2D& a, CQelCoord2D& b, CQelCoord2D* out)
{
    CQelCoord2D centre = Plan(arc.m_Center);
    // Crosses the whole circle with line a-b without checking the arc's extent, then picks the
    // crossing nearest the begin direction.
    const std::vector<CQelCoord2D> pts = cross_circleline(arc.GetRadius(), centre, a, b);
    return NearestByAngle(pts, arc.m_Center, arc.GetBegAng(), out);
}

bool CQelCoord3DCrsPntArray::CalcCrossArcArc(CQelArc& arc1, CQelArc& arc2, CQelCoord2D* out)
{
    CQelCoord2D b1 = Plan(arc1.m_Beg), c1 = Plan(arc1.m_Center);
    CQelCoord2D b2 = Plan(arc2.m_Beg), c2 = Plan(arc2.m_Center);
    // Each circle is given by its begin point and centre; the choice is made about arc2's centre
    // and begin direction.
    const std::vector<CQelCoord2D> pts = cross_circle(b1, c1, b2, c2);
    return NearestByAngle(pts, arc2.m_Center, arc2.GetBegAng(), out);
}

// ---------------------------------------------------------------------------
// Offset

namespace {

// Moves the side p->q sideways by d to its right.
void MoveSide(const CQelCoord3D& p, const CQelCoord3D& q, double d, CQelCoord2D& p2, CQelCoord2D& q2)
{
    // (sn, -cs) is the right-hand normal of p→q: for p = (0,0), q = (1,0) and d = 2, the side
    // moves to y = -2. A negative d moves it left.
    double cs = 0, sn = 0;
    CalcCosSin(Plan(p), Plan(q), &cs, &sn, nullptr);
    p2 = CQelCoord2D(p.m_x + d * sn, p.m_y - d * cs);
    q2 = CQelCoord2D(q.m_x + d * sn, q.m_y - d * cs);
}

CQelArc MakeArc(const CQelCoord3D& beg, const CQelCoord3DCrsPnt& centre, const CQelCoord3D& end, bool ccw, double d)
{
    CQelArc arc;
    arc.m_Beg = beg;
    arc.m_Center = centre;
    arc.m_End = end;
    arc.m_bCCW = ccw;
    const double r = arc.GetRadius();
    // A counter-clockwise centre lies to the left of its arc, so moving right grows the radius by
    // d; a clockwise one shrinks it.
    arc.SetRadius(centre.m_CrsType == CQelCoord3DCrsPnt::CENTER_CCW ? r + d : r - d);
    return arc;
}

} // namespace

CQelCoord3DCrsPntArray CQelCoord3DCrsPntArray::Offset(double d) const
{
    CQelCoord3DCrsPntArray result;
    const int n = static_cast<int>(size());
    if (n < 3) return result;
    // Neighbour lookup folded through GetNextNo, so index -1 reaches the last distinct point.
    auto G = [this](int i) -> const CQelCoord3DCrsPnt& { return (*this)[static_cast<size_t>(GetNextNo(i))]; };
    // The last point repeats the first, so it is not offset a second time.
    for (int i = 0; i < n - 1;) {
        const CQelCoord3DCrsPnt& V = (*this)[static_cast<size_t>(i)];
        if (V.IsCenterType()) {
            ++i;
            continue;
        }
        const CQelCoord3DCrsPnt& P = G(i - 1);
        const CQelCoord3DCrsPnt& N = G(i + 1);
        const bool endsArc = P.IsCenterType();
        const bool beginsArc = N.IsCenterType();
        CQelCoord3DCrsPnt O(V, CQelCoord3DCrsPnt::VERTEX);
        CQelCoord2D cross, s1, s2;
        bool found;
        if (!endsArc && !beginsArc) {
            CQelCoord2D t1, t2;
            MoveSide(P, V, d, s1, s2);
            MoveSide(V, N, d, t1, t2);
            if (!CalCrossPoint10(s1, s2, t1, t2, &cross)) {
                ++i; // between parallel sides the vertex drops out
                continue;
            }
            found = true;
        } else if (!endsArc) {
            // V begins arc N: the offset circle of that arc is crossed with the moved side
            // arriving from P.
            CQelArc A = MakeArc(G(i), N, G(i + 2), N.m_CrsType == CQelCoord3DCrsPnt::CENTER_CCW, d);
            MoveSide(P, V, d, s1, s2);
            found = CalcCrossArcLine(A, s1, s2, &cross);
        } else if (!beginsArc) {
            // The arc turned round so that it begins at V.
            CQelArc B = MakeArc(G(i), P, G(i - 2), P.m_CrsType == CQelCoord3DCrsPnt::CENTER_CW, d);
            MoveSide(V, N, d, s1, s2);
            found = CalcCrossArcLine(B, s1, s2, &cross);
        } else {
            CQelArc A1 = MakeArc(G(i - 2), P, G(i), P.m_CrsType == CQelCoord3DCrsPnt::CENTER_CCW, d);
            CQelArc A2 = MakeArc(G(i), N, G(i + 2), N.m_CrsType == CQelCoord3DCrsPnt::CENTER_CCW, d);
            found = CalcCrossArcArc(A1, A2, &cross);
        }
        // If any corner has no crossing, the whole offset fails and the result is empty.
        if (!found) return CQelCoord3DCrsPntArray();
        O.m_x = cross.m_x;
        O.m_y = cross.m_y;
        result.push_back(O);
        // The arc's centre is copied unchanged and stepped over, so its end vertex is the next one
        // offset.
        if (beginsArc) {
            result.push_back(N);
            i += 2;
        } else {
            ++i;
        }
    }
    // Closes the result by repeating its first point, as the input does.
    if (!result.empty()) result.push_back(result.front());
    return result;
}

// ---------------------------------------------------------------------------
// Split and area

void CQelCoord3DCrsPntArray::SeparateToPolygonAndArc(CQelAreaCoord2D& polygon, CQelAreaCoord2DArray& list1,
                                                     CQelAreaCoord2DArray& list2, CQelAreaCoord2DArray& list3,
                                                     CQelAreaCoord2DArray& list4) const
{
    // Starts at 1 because point 0 is repeated last. Each arc becomes a piece of centre, start and
    // end in counter-clockwise order. An arc over a half turn also puts its centre into the
    // polygon, so the piece is the sector beyond it; a smaller one lets the chord stand, so the
    // piece is the segment.
    const double pi = Pi();
    const size_t n = size();
    for (size_t i = 1; i < n; ++i) {
        const CQelCoord3DCrsPnt& pt = (*this)[i];
        if (pt.m_CrsType == CQelCoord3DCrsPnt::VERTEX) {
            polygon.push_back(Plan(pt));
            continue;
        }
        if (!pt.IsCenterType() || i + 1 >= n) continue;
        const CQelCoord3D& B = (*this)[i - 1];
        const CQelCoord3D& E = (*this)[i + 1];
        double aB = Direction(pt, B);
        double aE = Direction(pt, E);
        CQelAreaCoord2D piece;
        piece.push_back(Plan(pt));
        if (pt.m_CrsType == CQelCoord3DCrsPnt::CENTER_CCW) {
            piece.push_back(Plan(B));
            piece.push_back(Plan(E));
            // For example, aB = π/2 and aE = 0 give aB = -3π/2 and a sweep of 3π/2, more than half
            // a turn by over 1e-6, so the piece goes to list3.
            if (aB > aE) aB -= 2 * pi;
            if (fcmp6(aE - aB - pi) > 0) {
                list3.push_back(piece);
                polygon.push_back(Plan(pt));
            } else {
                list4.push_back(piece);
            }
        } else {
            piece.push_back(Plan(E));
            piece.push_back(Plan(B));
            if (aE > aB) aB += 2 * pi;
            if (fcmp6(aB - aE - pi) > 0) {
                list1.push_back(piece);
                polygon.push_back(Plan(pt));
            } else {
                list2.push_back(piece);
            }
        }
    }
    polygon.SetMaxMin();
    polygon.m_Area = polygon.Area();
    // A polygon of exactly zero area is emptied.
    if (polygon.m_Area == 0.0) polygon.clear();
}

namespace {

// The segment between an arc and its chord, continuous through a half turn
// (a half disc counts fully).
double SegmentArea(const CQelAreaCoord2D& piece)
{
    // Pieces run counter-clockwise from s to f. With r = 1 and θ = π/2 the area is (1.571 - 1)/2 ≈
    // 0.285, and θ = π gives the half disc π/2.
    const CQelCoord2D& c = piece.at(0);
    const CQelCoord2D& s = piece.at(1);
    const CQelCoord2D& f = piece.at(2);
    const double r = length_2point(c, s);
    const double a1 = std::atan2(s.m_y - c.m_y, s.m_x - c.m_x);
    double a2 = std::atan2(f.m_y - c.m_y, f.m_x - c.m_x);
    if (a1 > a2) a2 += 2 * Pi();
    const double theta = a2 - a1;
    return r * r * (theta - std::sin(theta)) / 2.0;
}

} // namespace

double CQelCoord3DCrsPntArray::GetArea() const
{
    CQelAreaCoord2D polygon;
    CQelAreaCoord2DArray list1, list2, list3, list4;
    SeparateToPolygonAndArc(polygon, list1, list2, list3, list4);
    double sum = 0.0;
    // Clockwise pieces are subtracted and counter-clockwise ones added, then the polygon's signed
    // area is added to the total.
    for (const CQelAreaCoord2D& p : list1) sum -= p.GetArcArea();
    for (const CQelAreaCoord2D& p : list3) sum += p.GetArcArea();
    for (const CQelAreaCoord2D& p : list2) sum -= SegmentArea(p);
    for (const CQelAreaCoord2D& p : list4) sum += SegmentArea(p);
    return polygon.m_Area + sum;
}
