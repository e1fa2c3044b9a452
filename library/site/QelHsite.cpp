/*
 * Keeps a site outline whose rows hold each vertex and the conditions of the edge that starts
 * there: road, rinchi or sumikiri, widths, heights and distances. Point edits keep the edge
 * numbers stored in the road strips (m_Road) matched to the rows. Derived data is built in order:
 * CalcRoadData makes one strip per road edge, SetCrossRoad joins neighbouring strips into
 * crossings (m_Cross) and SetRoadHeight gives every corner a height; ResetRoadCrossData runs all
 * three and keeps earlier shapes and flags. CheckRoadWidth must run before CalcSiteMaxRoad, which
 * chooses edges only among those it marks as frontage.
 */
#include "library/site/QelHsite.hpp"

#include "library/core/QelAssert.hpp"
#include "library/core/QelShims.hpp"
#include "library/geometry/QelArchive.hpp"
#include "library/geometry/QelCommon.hpp"
#include "library/geometry/Vctfile.hpp"
#include "library/geometry/calcrspnt.hpp"
#include "library/site/SiteText.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace {

// Used by check_point0, whose band for a straight vertex is π ± π/20.
constexpr double kPi = std::numbers::pi;
// Runs of road and corner-cut edges at least this long are frontage.
constexpr double kFrontage = 2.0;

// Strip corners start at height 0 and get their real heights later from SetRoadHeight.
CQelCoord3D Flat(const CQelCoord2D& p) { return CQelCoord3D(p.m_x, p.m_y, 0.0); }

CQelCoord2D Midpoint(const CQelCoord2D& a, const CQelCoord2D& b)
{
    return CQelCoord2D((a.m_x + b.m_x) / 2, (a.m_y + b.m_y) / 2);
}

// Exact comparison with no tolerance: only an edge whose two ends are identical counts as having
// no length.
bool SamePlace(const CQelCoord2D& a, const CQelCoord2D& b) { return a.m_x == b.m_x && a.m_y == b.m_y; }

} // namespace

// ---- construction

CQelHSite::CQelHSite(const std::vector<CQelCoord2D>& points)
{
    // Every point becomes a row with the default conditions of CQelSiteTable(p).
    Init();
    for (const CQelCoord2D& p : points) push_back(CQelSiteTable(p));
}

// Besides emptying rows, strips and crossings, this sets m_specLimit to 70, the value that
// ResetToRinchi and CheckError then use as the limit.
void CQelHSite::Init()
{
    clear();
    m_Cross.clear();
    m_Road.clear();
    m_far = m_coverage = 0.0f;
    m_deemedNo = m_farRoadNo = 0;
    m_deemedWidth = m_farRoadWidth = m_relaxWidth = 0.0f;
    m_specLimit = 70.0f;
    m_Area = 0.0;
}

// ---- point editing

CQelCoord3D CQelHSite::GetCoord3D(int Index) const
{
    // Debug builds stop on an empty site; release builds give the origin. Otherwise the index goes
    // through GetNextNo before Vertex.
    QEL_ASSERT(size() > 0);
    if (empty()) return CQelCoord3D();
    return Flat(Vertex(GetNextNo(Index)));
}

CQelCoord3D CQelHSite::GetFrontCoord3D() const
{
    QEL_ASSERT(size() > 0);
    return empty() ? CQelCoord3D() : Flat(front());
}

CQelCoord3D CQelHSite::GetBackCoord3D() const
{
    QEL_ASSERT(size() > 0);
    return empty() ? CQelCoord3D() : Flat(back());
}

void CQelHSite::Append(CQelCoord3D point)
{
    // The height of point is dropped and the new last edge gets default conditions.
    push_back(CQelSiteTable(CQelCoord2D(point.m_x, point.m_y)));
}

void CQelHSite::InsertPoint(int Index, CQelCoord3D point)
{
    // Splits edge Index by inserting the point as row Index + 1. After a sumikiri the new edge
    // gets default conditions; after any other edge both halves share its conditions, and a road's
    // heights are split by distance. Example: heights 1 and 3, with the point 3 from the start and
    // 1 from the end, gives 1 + 3/4 × 2 = 2.5 as the end of the first half and the start of the
    // second.
    QEL_ASSERT(size() > 0);
    if (empty()) return;
    const CQelSiteTable& edge = Row(Index);
    const CQelCoord2D p(point.m_x, point.m_y);
    CQelSiteTable row;
    if (edge.IsSumikiri()) {
        row = CQelSiteTable(p);
    } else {
        row = edge;
        row.m_x = p.m_x;
        row.m_y = p.m_y;
        if (edge.IsRoad()) {
            const double la = _hypot(p.m_x - edge.m_x, p.m_y - edge.m_y);
            const CQelCoord2D b = Vertex(Next(Index));
            const double lb = _hypot(p.m_x - b.m_x, p.m_y - b.m_y);
            const float rise = edge.m_roadHeight2 - edge.m_roadHeight1;
            // A point on a road of no length takes the start height.
            const double h = la + lb > 0 ? edge.m_roadHeight1 + la / (la + lb) * rise : edge.m_roadHeight1;
            row.m_roadHeight1 = static_cast<float>(h);
            Row(Index).m_roadHeight2 = static_cast<float>(h);
        }
    }
    // The row is built before insert because insert can invalidate the reference edge.
    insert(begin() + Index + 1, row);
    // Strips on later edges move up by one so each still names its edge; the strip on edge Index
    // stays with the first half. ResetRoadCrossData depends on this when it matches old strips to
    // new ones by edge number.
    for (CSiteRoadTable& strip : m_Road)
        if (strip.m_no > Index) ++strip.m_no;
}

void CQelHSite::ResetToRinchi(CQelSiteTable& row) const
{
    // Drops the link to a strip, clears every condition bit and sets the distance back to the
    // current limit.
    row.m_optno = -1;
    row.m_specDist = m_specLimit;
    row.m_cond = 0;
}

void CQelHSite::DeletePoint(int Index)
{
    Row(Index); // an index outside the site changes nothing
    const int next = Next(Index);
    const int prev = Prev(Index);
    // Removing a road edge makes its two neighbours adjacent. A sumikiri on either side keeps its
    // conditions only when the edge that now becomes its other neighbour is also a road.
    if (IsRoad(Index)) {
        if (IsSumikiri(next) && !IsRoad(prev)) ResetToRinchi(Row(next));
        if (IsSumikiri(prev) && !IsRoad(next)) ResetToRinchi(Row(prev));
    }
    erase(begin() + Index);
    // Computed after erase; max keeps it at 0 when the last row was removed.
    const int last = std::max(GetSize() - 1, 0);
    for (CSiteRoadTable& strip : m_Road) {
        // Strips on earlier edges keep their numbers. Example: with 5 vertices, deleting vertex 0
        // moves a strip on edge 2 to 1 and a strip on edge 0 to 3.
        if (strip.m_no < Index) continue;
        // The strip of the removed edge goes with the merged previous edge,
        // which for vertex 0 is the new last edge.
        strip.m_no = strip.m_no > 0 ? strip.m_no - 1 : last;
    }
}

void CQelHSite::MovePoint(int Index, CQelCoord3D point)
{
    // Only the coordinates change. Strips and crossings stay as they were until ResetRoadCrossData
    // rebuilds them.
    CQelSiteTable& row = Row(Index);
    row.m_x = point.m_x;
    row.m_y = point.m_y;
}

void CQelHSite::MoveBlock(CQelCoord2D to, CQelCoord3D from)
{
    QelMoveBlock(*this, to, from);
}

void CQelHSite::SwapCoord(int Index1, int Index2)
{
    // Only positions are exchanged, so each edge's conditions stay at their row index.
    CQelSiteTable& a = Row(Index1);
    CQelSiteTable& b = Row(Index2);
    std::swap(a.m_x, b.m_x);
    std::swap(a.m_y, b.m_y);
}

void CQelHSite::MoveLine(int i, CQelCoord3D p)
{
    // CalcMoveLine is given the rows at both ends of edge i: row i and the row at Next(i).
    CalcMoveLine(Row(i), Row(Next(i)), CQelCoord2D(p.m_x, p.m_y));
}

void CQelHSite::MoveLine(int i, double d)
{
    CalcMoveLine(Row(i), Row(Next(i)), d);
}

// ---- edge queries and checks

bool CQelHSite::IsRoad(int Idx) const
{
    // An empty site answers false before the assert. The IsVertexNo test also keeps release builds
    // from reading past the rows.
    if (empty()) return false;
    QEL_ASSERT(0 <= Idx && Idx < static_cast<int>(size()));
    return IsVertexNo(Idx) && Row(Idx).IsRoad();
}

bool CQelHSite::IsRinchi(int Idx) const
{
    if (empty()) return false;
    QEL_ASSERT(0 <= Idx && Idx < static_cast<int>(size()));
    return IsVertexNo(Idx) && Row(Idx).IsRinchi();
}

bool CQelHSite::IsSumikiri(int Idx) const
{
    if (empty()) return false;
    QEL_ASSERT(0 <= Idx && Idx < static_cast<int>(size()));
    return IsVertexNo(Idx) && Row(Idx).IsSumikiri();
}

bool CQelHSite::CheckEnableCut(int i) const
{
    // A corner cut at edge i needs a road edge on both sides of it.
    return IsRoad(Prev(i)) && IsRoad(Next(i));
}

bool CQelHSite::CheckEnableCut(const std::vector<int>& edges) const
{
    // Without this test, all_of would return true for an empty list.
    if (edges.empty()) return false;
    return std::all_of(edges.begin(), edges.end(), [this](int i) { return CheckEnableCut(i); });
}

void CQelHSite::CheckSumikiri(int i)
{
    // When edge i is not a road, a sumikiri next to it has lost the road on one side and is reset.
    if (IsRoad(i)) return;
    const int next = Next(i);
    const int prev = Prev(i);
    if (IsSumikiri(next)) ResetToRinchi(Row(next));
    if (IsSumikiri(prev)) ResetToRinchi(Row(prev));
}

int CQelHSite::CheckError(bool bCheckOnly)
{
    // Returns the first failure: 1 to 3 come from SetFlag on that row, and 4 is a sumikiri without
    // a road on each side. 0 means every row passed. Rows before a failing row have already been
    // through SetFlag.
    for (int i = 0; i < GetSize(); ++i) {
        CQelSiteTable& row = Row(i);
        const int r = row.SetFlag(row.GetType(), m_specLimit, bCheckOnly);
        if (r >= 1 && r <= 3) return r;
        if (row.IsSumikiri() && !CheckEnableCut(i)) return 4;
    }
    return 0;
}

void CQelHSite::CheckRoadWidth()
{
    const int n = GetSize();
    // Clearing first makes sure an edge that is no longer part of a long enough run loses its
    // frontage mark.
    for (CQelSiteTable& row : *this) row.m_cond &= ~CQelSiteTable::COND_FRONTAGE;
    if (n == 0) return;
    auto mark = [this](int from, int to) {
        for (int k = from; k <= to; ++k) Row(k).m_cond |= CQelSiteTable::COND_FRONTAGE;
    };
    bool inRun = false;
    int runStart = 0;
    double runLength = 0;
    bool haveFirst = false; // a run from edge 0 that ended before the last edge
    int firstEnd = 0;
    double firstLength = 0;
    // Sums the lengths of each run of consecutive road or sumikiri edges. A run that starts at
    // edge 0 and ends early is kept so the loop can join it to a run that reaches the last edge.
    for (int i = 0; i < n; ++i) {
        if (Row(i).m_cond & (CQelSiteTable::COND_ROAD | CQelSiteTable::COND_SUMIKIRI)) {
            if (!inRun) {
                inRun = true;
                runStart = i;
                runLength = 0;
            }
            runLength += length_2point(Vertex(i), Vertex(Next(i)));
        } else if (inRun) {
            inRun = false;
            if (runStart == 0) {
                haveFirst = true;
                firstEnd = i - 1;
                firstLength = runLength;
            }
            if (runLength >= kFrontage) mark(runStart, i - 1);
        }
    }
    if (!inRun) return;
    // Example: 6 edges, with edges 0 and 1 at 0.5 each, edge 2 not road, and edges 4 and 5 at 0.6
    // each. The first run (1.0) was not marked, the last run (1.2) is short, and together they
    // make 2.2 ≥ 2, so edges 4, 5, 0 and 1 are all marked.
    if (haveFirst) {
        // The last run goes on across vertex 0 into the first one.
        if (runLength + firstLength >= kFrontage) {
            mark(runStart, n - 1);
            // A first run of 2 or more was marked already when it ended.
            if (firstLength < kFrontage) mark(0, firstEnd);
        }
    } else if (runLength >= kFrontage) {
        mark(runStart, n - 1);
    }
}

void CQelHSite::CalcSiteMaxRoad()
{
    // With no frontage edge the numbers stay -1, the widths 0 and m_relaxWidth -1.
    m_deemedNo = -1;
    m_farRoadNo = -1;
    m_deemedWidth = 0.0f;
    m_farRoadWidth = 0.0f;
    m_relaxWidth = -1.0f;
    for (int i = 0; i < GetSize(); ++i) {
        const CQelSiteTable& row = Row(i);
        if (row.IsSumikiri() || !(row.m_cond & CQelSiteTable::COND_FRONTAGE)) continue;
        const double width = row.m_roadWidth;
        const double deemed = width + static_cast<double>(row.m_relax1);
        // Both choices use strict >, so on a tie the first edge wins, and an edge whose width is 0
        // or less is never chosen.
        if (deemed > m_deemedWidth) {
            m_deemedNo = static_cast<short>(i);
            m_deemedWidth = static_cast<float>(deemed);
        }
        double increment = -1;
        double farWidth = width;
        const double limit = m_specLimit;
        const double dist = row.m_specDist;
        // Example: width 6, limit 70, distance 35 gives an increment of (12 − 6) × 35 / 70 = 3 and
        // a far width of 9.
        if ((row.m_cond & CQelSiteTable::COND_SPECIFIED) && limit > dist) {
            increment = (12 - width) * (limit - dist) / limit;
            farWidth = width + increment;
        }
        if (farWidth > m_farRoadWidth) {
            m_farRoadNo = static_cast<short>(i);
            m_farRoadWidth = static_cast<float>(farWidth);
            // Stays -1 when the chosen edge earned no increment.
            m_relaxWidth = static_cast<float>(increment);
        }
    }
}

double CQelHSite::ChangeHeight(const CQelCoord2D& p, int i) const
{
    // Returns 0 for an edge number outside the site.
    if (!IsVertexNo(i)) return 0.0;
    const CQelSiteTable& row = Row(i);
    const CQelCoord2D b = Vertex(Next(i));
    const double dx = b.m_x - row.m_x;
    const double dy = b.m_y - row.m_y;
    const double d = _hypot(dx, dy);
    // An edge of no length has one height: its start's.
    if (d == 0) return row.m_roadHeight1;
    // t is the signed distance of p's projection from the start of the edge. It is not clamped, so
    // points beyond either end extrapolate. Example: heights 1 and 3 on a 10-long edge with t = 5
    // give 2.
    const double t = ((p.m_x - row.m_x) * dx + (p.m_y - row.m_y) * dy) / d;
    return row.m_roadHeight1 + (static_cast<double>(row.m_roadHeight2) - row.m_roadHeight1) * t / d;
}

void CQelHSite::CalcHalfCutAngle(int i, bool atEnd, double* c, double* s) const
{
    const int n = GetSize();
    const CQelCoord2D a = Vertex(i);
    const CQelCoord2D b = Vertex(Next(i));
    double cosT = 1, sinT = 0;
    // cosT and sinT are edge i's direction as CalcCosSin returns it.
    CalcCosSin(a, b, &cosT, &sinT, nullptr);
    // The nearest edge before (or after) i that is no corner cut; on a site
    // of corner cuts only, the walk ends on edge i itself after n steps.
    int k = i;
    for (int step = 1; step <= n; ++step) {
        k = GetNextNo(atEnd ? i + step : i - step);
        if (!Row(k).IsSumikiri()) break;
    }
    const CQelCoord2D P = Vertex(k);
    const CQelCoord2D Q = Vertex(Next(k));
    double wc = 1, ws = 0;
    // The neighbour is taken reversed (Q to P), so u and v are the cosine and sine of its
    // direction measured from edge i.
    CalcCosSin(Q, P, &wc, &ws, nullptr);
    const double u = wc * cosT + ws * sinT;
    const double v = -wc * sinT + ws * cosT;
    // The half-angle formulas give the magnitudes of cos and sin of half that angle; max(0, …)
    // keeps rounding from taking the root of a small negative number.
    double x = std::sqrt(std::max(0.0, (1 + u) / 2));
    double y = std::sqrt(std::max(0.0, (1 - u) / 2));
    if (atEnd) {
        if (v < 0) x = -x;
    } else {
        if (v > 0) x = -x;
        y = -y;
    }
    // Turns the half-angle, after its signs are set, from edge i's frame back into plan
    // coordinates.
    if (c) *c = x * cosT - y * sinT;
    if (s) *s = x * sinT + y * cosT;
}

void CQelHSite::CalcBegHalfCutAngle(int i, double* c, double* s) const
{
    // Looks backward, to the nearest earlier edge that is not a sumikiri.
    CalcHalfCutAngle(i, false, c, s);
}

void CQelHSite::CalcEndHalfCutAngle(int i, double* c, double* s) const
{
    // Looks forward, to the nearest later edge that is not a sumikiri.
    CalcHalfCutAngle(i, true, c, s);
}

// ---- outline helpers

double CQelHSite::get_pointangle(int i) const
{
    return get_pointangle2(i);
}

int CQelHSite::check_point0(int i) const
{
    // Gives 0 when the value is within π/20 of π, -1 below that band and 1 above it.
    const double t = get_pointangle(i) - kPi;
    if (t < -kPi / 20) return -1;
    if (t > kPi / 20) return 1;
    return 0;
}

int CQelHSite::get_roadflag(int i, int* start, int* end) const
{
    const int cs = check_point0(i);
    const int ce = check_point0(Next(i));
    if (start) *start = cs;
    if (end) *end = ce;
    // Bit 2 stands for the start and bit 1 for the end; each bit is set unless that vertex is
    // classed -1. Example: start 0 and end -1 give 2.
    return (cs >= 0 ? 2 : 0) | (ce >= 0 ? 1 : 0);
}

int CQelHSite::check_side(int i, const CQelCoord2D& p) const
{
    // Passes edge i's two end vertices to the free check_side.
    return ::check_side(p, Vertex(i), Vertex(Next(i)));
}

int CQelHSite::check_sideline(int i, const CQelCoord2D& p) const
{
    const int no = i;
    QEL_ASSERT(no >= 0);
    if (no < 0) return 0;
    // Gives 1 only for a point on edge i's line that also lies between its ends, within 1e-5.
    if (check_side(no, p) != 0) return 0;
    return check_range(Vertex(no), Vertex(Next(no)), p, 1e-5) ? 1 : 0;
}

// ---- road strips

void CQelHSite::calc_roadline2(const CQelCoord2D* p1, const CQelCoord2D* p2, CQelCoord2D* q1, CQelCoord2D* q2,
                               double w)
{
    if (!p1 || !p2) return;
    double c = 1, s = 0;
    CalcCosSin(*p1, *p2, &c, &s, nullptr);
    // Moves both ends by w along (s, −c). Example: c = 1, s = 0 and w = 4 move each end by (0,
    // −4). Either output may be null when only one end is needed.
    if (q1) *q1 = CQelCoord2D(p1->m_x + w * s, p1->m_y - w * c);
    if (q2) *q2 = CQelCoord2D(p2->m_x + w * s, p2->m_y - w * c);
}

CQelCoord2D CQelHSite::OuterCorner(int from, int to, const CQelCoord2D& o1, const CQelCoord2D& o2,
                                   const CXYtemp2& outer, const CQelCoord2D& square) const
{
    // Against the neighbouring road's outer line, else the neighbour's own line.
    const CQelCoord2D a = Vertex(from);
    const CQelCoord2D b = Vertex(to);
    std::vector<CQelCoord2D> x;
    if (Row(from).IsRoad()) {
        CQelCoord2D q1, q2;
        calc_roadline2(&a, &b, &q1, &q2, Row(from).m_roadWidth);
        // Only the first crossing is used, and it must lie on the outer segment within 1e-5;
        // otherwise the plain offset end (square) is kept.
        x = cross_line0(q1, q2, o1, o2);
    } else {
        x = cross_line0(a, b, o1, o2);
    }
    if (!x.empty() && check_range(outer.m_Beg, outer.m_End, x[0], 1e-5)) return x[0];
    return square;
}

CQelCoord2D CQelHSite::CalcRoadDataPrev(int i, const CQelCoord2D& o1, const CQelCoord2D& o2, const CXYtemp2& outer,
                                        int cls) const
{
    // Class 0 is a nearly straight vertex: the offset end is used as it is.
    if (cls == 0) return o1;
    return OuterCorner(Prev(i), i, o1, o2, outer, o1);
}

CQelCoord2D CQelHSite::CalcRoadDataNext(int j, const CQelCoord2D& o1, const CQelCoord2D& o2, const CXYtemp2& outer,
                                        int cls) const
{
    if (cls == 0) return o2;
    return OuterCorner(j, Next(j), o1, o2, outer, o2);
}

CSiteRoad CQelHSite::CalcRoadData()
{
    CSiteRoad strips;
    for (int i = 0; i < GetSize(); ++i) {
        CQelSiteTable& row = Row(i);
        // Every row loses its strip link first, so only rows that are roads now point into the new
        // list; the caller must store the result as m_Road to keep these indices true.
        row.m_optno = -1;
        if (!row.IsRoad()) continue;
        row.m_optno = static_cast<short>(strips.size());
        const int j = Next(i);
        const CQelCoord2D pi = Vertex(i);
        const CQelCoord2D pj = Vertex(j);
        const double w = row.m_roadWidth;
        int cs = 0, ce = 0;
        const int shape = get_roadflag(i, &cs, &ce);

        CSiteRoadTable strip;
        strip.m_no = static_cast<short>(i);
        // The low nibble holds the shape, which ChangeRoadStatus can replace. Bits 4 to 7 keep a
        // copy of the shape the strip was built with.
        strip.m_flag = static_cast<short>(shape | (shape << 4));
        if (SamePlace(pi, pj)) {
            // An edge of no length has no direction: its strip is its vertex.
            for (CQelCoord3D& corner : strip.m_corner) corner = Flat(pi);
            strips.push_back(strip);
            continue;
        }
        CXYtemp2 inner(pi, pj);
        inner.point_of_line1();
        CQelCoord2D o1, o2;
        calc_roadline2(&pi, &pj, &o1, &o2, w);
        CXYtemp2 outer;
        // The outer line is offset from the inner line after point_of_line1, while o1 and o2 are
        // offset from the vertices themselves.
        calc_roadline2(&inner.m_Beg, &inner.m_End, &outer.m_Beg, &outer.m_End, w);
        if (shape & 2) {
            inner.m_Beg = pi;
            outer.m_Beg = CalcRoadDataPrev(i, o1, o2, outer, cs);
        }
        if (shape & 1) {
            inner.m_End = pj;
            outer.m_End = CalcRoadDataNext(j, o1, o2, outer, ce);
        }
        // Corner order: 0 inner start, 1 inner end, 2 outer start, 3 outer end.
        strip.m_corner[0] = Flat(inner.m_Beg);
        strip.m_corner[1] = Flat(inner.m_End);
        strip.m_corner[2] = Flat(outer.m_Beg);
        strip.m_corner[3] = Flat(outer.m_End);
        strips.push_back(strip);
    }
    return strips;
}

void CQelHSite::ChangeRoadStatus(CSiteRoadTable* strip, int shape) const
{
    // Shapes that CheckEnableRoadShape rejects leave the strip as it was.
    if (!strip || !strip->CheckEnableRoadShape(shape)) return;
    const int i = strip->m_no;
    const CQelSiteTable& row = Row(i); // an edge outside the site changes nothing
    const double w = row.m_roadWidth;
    const int j = i + 1 == GetSize() ? 0 : i + 1;
    const CQelCoord2D pi = Vertex(i);
    const CQelCoord2D pj = Vertex(j);
    // Replaces the shape nibble only; the shape the strip was built with and higher flags are
    // kept.
    strip->m_flag = static_cast<short>(shape | (strip->m_flag & 0xFFF0));
    const bool point = SamePlace(pi, pj);
    CXYtemp2 inner(pi, pj);
    if (!point) inner.point_of_line1();
    const int locked = (strip->m_flag >> 4) & 0xF;
    // The start is moved only if its built shape had bit 2 clear and no crossing holds it. The end
    // is moved only if its built shape had bit 1 clear and no crossing holds it. The end uses the
    // start corner that may just have been updated.
    if (locked < 2 && strip->m_cross1 < 0) {
        strip->m_corner[0] = Flat(shape < 2 ? inner.m_Beg : pi);
        CQelCoord2D c0 = strip->m_corner[0], c1 = strip->m_corner[1], q1 = c0;
        if (!point) calc_roadline2(&c0, &c1, &q1, nullptr, w);
        // Only plan position is set; the stored height stays until SetRoadHeight.
        strip->m_corner[2].m_x = q1.m_x;
        strip->m_corner[2].m_y = q1.m_y;
    }
    if (locked % 2 == 0 && strip->m_cross2 < 0) {
        strip->m_corner[1] = Flat((shape & 1) == 0 ? inner.m_End : pj);
        CQelCoord2D c0 = strip->m_corner[0], c1 = strip->m_corner[1], q2 = c1;
        if (!point) calc_roadline2(&c0, &c1, nullptr, &q2, w);
        strip->m_corner[3].m_x = q2.m_x;
        strip->m_corner[3].m_y = q2.m_y;
    }
}

int CQelHSite::GetRoadShape(int edge) const
{
    const int t = Row(edge).m_optno;
    // -1 for an edge that has no strip, or whose strip index is past the list.
    if (t < 0 || t >= static_cast<int>(m_Road.size())) return -1;
    return m_Road[static_cast<size_t>(t)].GetShape();
}

// ---- crossings

CSiteCross CQelHSite::SetCrossRoad(CSiteRoad& strips) const
{
    CSiteCross crossings;
    const int count = static_cast<int>(strips.size());
    // Strips are paired in list order, the last with the first, so fewer than two strips make no
    // pairs.
    if (count < 2) return crossings;
    const int n = GetSize();
    for (int i = 0; i < count; ++i) {
        const int k = i + 1 == count ? 0 : i + 1;
        CSiteRoadTable& a = strips[static_cast<size_t>(i)];
        CSiteRoadTable& b = strips[static_cast<size_t>(k)];
        // Strips of edges that are not in the site (a damaged record) meet nothing.
        if (!IsVertexNo(a.m_no) || !IsVertexNo(b.m_no)) continue;
        // Both strips keep the index of the crossing between them: a as its end crossing
        // (m_cross2), b as its start (m_cross1).
        auto append = [&](const CSiteCrossTable& c) {
            const short index = static_cast<short>(crossings.size());
            b.m_cross1 = index;
            a.m_cross2 = index;
            crossings.push_back(c);
        };
        const int d = b.m_no - a.m_no - 1;
        // d is 0 for adjacent edges, and d + n is 0 when a is the last edge and b is edge 0.
        // Example: with n = 5, edges 4 and 0 give d = −5.
        if (d == 0 || d + n == 0) {
            a.m_flag |= CSiteRoadTable::FLAG_NEXT_ADJOINS;
            b.m_flag |= CSiteRoadTable::FLAG_PREV_ADJOINS;
            // Bit 1 is a's end-shape bit; when it is clear the two strips meet in a crossing. When
            // it is set, their outer lines are joined or marked as not joinable.
            if ((a.m_flag & 1) == 0) {
                CSiteCrossTable c;
                if (c.CreateCross(a, b, i, k)) append(c);
                continue;
            }
            const std::vector<CQelCoord2D> x = cross_line0(a.m_corner[2], a.m_corner[3], b.m_corner[2], b.m_corner[3]);
            const CQelCoord3D p = x.empty() ? CQelCoord3D() : Flat(x[0]);
            if (!x.empty() && a.cross_check(b, &p)) {
                a.m_corner[3] = p;
                b.m_corner[2] = p;
            } else {
                a.m_flag |= CSiteRoadTable::FLAG_NO_END_JOINT;
                b.m_flag |= CSiteRoadTable::FLAG_NO_BEG_JOINT;
            }
            continue;
        }
        // Strips of edges that are not adjacent are joined only across a sumikiri that directly
        // follows a's edge.
        if (!Row(Next(a.m_no)).IsSumikiri()) continue;
        // Only results 1 and -1 lead to a crossing; 0, 2 and -2 leave the pair unjoined.
        const int r = CheckNewCross(a, b);
        CSiteCrossTable c;
        if (r == 1) {
            if (!c.CreateCross(a, b, i, k)) continue;
            c.m_flag |= 0x110;
            append(c);
        } else if (r == -1) {
            c.SpecialCross(a, b);
            c.m_flag |= 0x10;
            c.m_road1 = static_cast<short>(i);
            c.m_road2 = static_cast<short>(k);
            append(c);
        }
    }
    return crossings;
}

int CQelHSite::CheckNewCross(const CSiteRoadTable& a, const CSiteRoadTable& b) const
{
    if (!IsVertexNo(a.m_no) || !IsVertexNo(b.m_no)) return 0;
    // Intersects the inner lines of the two strips.
    const std::vector<CQelCoord2D> x = cross_line0(a.m_corner[0], a.m_corner[1], b.m_corner[0], b.m_corner[1]);
    if (!x.empty()) {
        const CQelCoord2D p = x[0];
        const int r = InArea(p, 1e-5, 1e-5);
        // A result of 1 from InArea rules the crossing out; so does -1 when the point also lies on
        // either strip's edge.
        if (r == 1) return 0;
        if (r == -1 && (check_sideline(a.m_no, p) || check_sideline(b.m_no, p))) return 0;
        const double da0 = length_2point(p, Vertex(a.m_no));
        const double da1 = length_2point(p, Vertex(Next(a.m_no)));
        const double db0 = length_2point(p, Vertex(b.m_no));
        const double db1 = length_2point(p, Vertex(Next(b.m_no)));
        const bool aNext = a.m_flag & CSiteRoadTable::FLAG_NEXT_ADJOINS;
        const bool aPrev = a.m_flag & CSiteRoadTable::FLAG_PREV_ADJOINS;
        const bool bNext = b.m_flag & CSiteRoadTable::FLAG_NEXT_ADJOINS;
        const bool bPrev = b.m_flag & CSiteRoadTable::FLAG_PREV_ADJOINS;
        // 2 when p lies nearer a's start and b's end, 1 when it lies nearer a's end and b's start;
        // each also needs the strips not to be marked as adjoining on that side.
        if (da1 > da0 && !aPrev && db0 > db1 && !bNext) return 2;
        if (da1 < da0 && !aNext && db0 < db1 && !bPrev) return 1;
        return 0;
    }
    // Without a crossing, a's inner start must lie on b's inner line. The result then says which
    // of the two gaps between the strips' ends is shorter.
    if (::check_side(a.m_corner[0], b.m_corner[0], b.m_corner[1]) != 0) return 0;
    if (InArea(Midpoint(a.m_corner[1], b.m_corner[0]), 1e-5, 1e-5) == 1) return 0;
    const double g1 = length_2point(a.m_corner[0], b.m_corner[1]);
    const double g2 = length_2point(a.m_corner[1], b.m_corner[0]);
    return g1 < g2 ? -2 : -1;
}

void CQelHSite::SetRoadHeight()
{
    // Reads the strip indices held by crossings, so it must run after strips and crossings have
    // been rebuilt together.
    const int strips = static_cast<int>(m_Road.size());
    for (CSiteCrossTable& c : m_Cross) {
        // Strip numbers that designate no strip (a damaged record) are skipped.
        if (c.m_road1 >= 0 && c.m_road1 < strips) {
            const int edge = m_Road[static_cast<size_t>(c.m_road1)].m_no;
            // Each crossing corner gets one height along each of its two strips' edges.
            for (CoordRoadCross& corner : c.m_corner) corner.m_zRoad1 = ChangeHeight(corner, edge);
        }
        if (c.m_road2 >= 0 && c.m_road2 < strips) {
            const int edge = m_Road[static_cast<size_t>(c.m_road2)].m_no;
            for (CoordRoadCross& corner : c.m_corner) corner.m_zRoad2 = ChangeHeight(corner, edge);
        }
    }
    for (CSiteRoadTable& strip : m_Road)
        for (int k : {0, 2, 1, 3}) strip.m_corner[k].m_z = ChangeHeight(strip.m_corner[k], strip.m_no);
}

namespace {

// The edge of a crossing's strip in a strip list, -1 when it designates none.
int StripEdge(const CSiteRoad& strips, int index)
{
    if (index < 0 || index >= static_cast<int>(strips.size())) return -1;
    return strips[static_cast<size_t>(index)].m_no;
}

} // namespace

void CQelHSite::ResetRoadCrossData()
{
    // Copies are taken before rebuilding so earlier shapes and flags can be carried over.
    const CSiteRoad oldRoad = m_Road;
    const CSiteCross oldCross = m_Cross;
    m_Road = CalcRoadData();
    // Strips are built and then joined in place, so their crossing links are set before shapes are
    // restored; ChangeRoadStatus does not move an end that a crossing holds.
    m_Cross = SetCrossRoad(m_Road);
    if (!oldRoad.empty() && !m_Road.empty()) {
        for (CSiteRoadTable& strip : m_Road) {
            auto old = std::find_if(oldRoad.begin(), oldRoad.end(),
                                    [&](const CSiteRoadTable& o) { return o.m_no == strip.m_no; });
            if (old == oldRoad.end()) continue;
            // The old strip's shape is put back when the new strip allows it.
            const int shape = old->GetShape();
            if (strip.CheckEnableRoadShape(shape)) ChangeRoadStatus(&strip, shape);
        }
    }
    if (!oldCross.empty() && !m_Cross.empty()) {
        for (CSiteCrossTable& c : m_Cross) {
            for (const CSiteCrossTable& o : oldCross) {
                bool same;
                // With no earlier strips, crossings are matched by strip index; otherwise they are
                // matched by the edges those strips stand on, since indices shift when a road edge
                // is added or removed.
                if (oldRoad.empty()) {
                    same = o.m_road1 == c.m_road1 && o.m_road2 == c.m_road2;
                } else {
                    const int old1 = StripEdge(oldRoad, o.m_road1);
                    const int old2 = StripEdge(oldRoad, o.m_road2);
                    same = old1 >= 0 && old2 >= 0 && old1 == StripEdge(m_Road, c.m_road1)
                        && old2 == StripEdge(m_Road, c.m_road2);
                }
                if (same) {
                    c.m_flag = o.m_flag;
                    break;
                }
            }
        }
    }
    // Heights are set last, from the final corners.
    SetRoadHeight();
}

void CQelHSite::ResetCrossData()
{
    const CSiteCross oldCross = m_Cross;
    // Strips are kept as they are; crossings are matched by strip index alone, and heights are not
    // recomputed here.
    m_Cross = SetCrossRoad(m_Road);
    if (oldCross.empty() || m_Cross.empty()) return;
    for (CSiteCrossTable& c : m_Cross) {
        auto old = std::find_if(oldCross.begin(), oldCross.end(), [&](const CSiteCrossTable& o) {
            return o.m_road1 == c.m_road1 && o.m_road2 == c.m_road2;
        });
        if (old != oldCross.end()) c.m_flag = old->m_flag;
    }
}

int CQelHSite::SCrossTargetNo(int edge) const
{
    if (!IsVertexNo(edge)) return -1;
    const CQelSiteTable& row = Row(edge);
    int v;
    // A sumikiri uses the strip of the following edge and a frontage edge uses its own; any other
    // edge has no target.
    if (row.m_cond & CQelSiteTable::COND_SUMIKIRI)
        v = Next(edge);
    else if (row.m_cond & CQelSiteTable::COND_FRONTAGE)
        v = edge;
    else
        return -1;
    const int t = Row(v).m_optno;
    if (t < 0 || t >= static_cast<int>(m_Road.size())) return -1;
    // The crossing at the start of that strip.
    const int cross = m_Road[static_cast<size_t>(t)].m_cross1;
    return cross >= 0 ? cross : -1;
}

CSiteCrossTable* CQelHSite::SCrossTarget(int edge)
{
    const int no = SCrossTargetNo(edge);
    // A stored index past the list designates no crossing.
    if (no < 0 || no >= static_cast<int>(m_Cross.size())) return nullptr;
    return &m_Cross[static_cast<size_t>(no)];
}

double CQelHSite::CalcRelAngle(int SiteNo, int reverse) const
{
    if (!IsVertexNo(SiteNo)) return 0.0;
    const CQelCoord2D p = Vertex(SiteNo);
    const CQelCoord2D q = Vertex(Next(SiteNo));
    // A nonzero reverse swaps the edge's ends before arc_radian.
    return reverse == 0 ? arc_radian(0, p, q) : arc_radian(0, q, p);
}

// ---- records

bool CQelHSite::Serialize2(CQelArchive2& ar)
{
    // Fields follow in a fixed order that reading and writing must share.
    ar.SerializeClassTag("CQelHSite", 2);
    auto value = [&ar](auto& v) {
        // After the first archive error, the remaining fields are skipped.
        if (ar.GetError() == 0) ar.Serialize(v);
    };
    value(m_far);
    value(m_coverage);
    value(m_deemedNo);
    value(m_deemedWidth);
    value(m_farRoadNo);
    value(m_farRoadWidth);
    value(m_relaxWidth);
    value(m_specLimit);
    // Rows, then strips, then crossings; the first failure returns false.
    if (!CQelArea<CQelSiteTable>::Serialize(ar)) return false;
    if (!m_Road.Serialize(ar)) return false;
    if (!m_Cross.Serialize(ar)) return false;
    return ar.GetError() == 0;
}

bool CQelHSite::Serialize(CQelArchive2& ar, int, void* object, void*)
{
    // The two unnamed parameters are ignored; a null object fails.
    if (!object) return false;
    return static_cast<CQelHSite*>(object)->Serialize2(ar);
}

void CQelHSite::FromOldParam(const XY_FPAIR* points, const SITECELL& cell, const SITEAREA& area,
                             const LCONDITION* edges, const MTG_CELL& mtg)
{
    clear();
    // area.count sets the number of rows; a null points or edges array gives no rows.
    const int n = points && edges ? area.count : 0;
    for (int k = 0; k < n; ++k) {
        CQelSiteTable row(CQelCoord2D(points[k].x, points[k].y));
        row.FromOldLineCond(edges[k]);
        // Road rows stored without a distance take the current m_specLimit.
        if (row.IsRoad() && row.m_specDist == 0) row.m_specDist = m_specLimit;
        push_back(row);
    }
    m_far = cell.far;
    m_coverage = cell.coverage;
    m_Area = cell.area;
    m_deemedNo = mtg.deemedNo;
    m_deemedWidth = mtg.deemedWidth;
    m_farRoadNo = mtg.farRoadNo;
    m_farRoadWidth = mtg.farRoadWidth;
    m_relaxWidth = mtg.relaxWidth;
    SetMaxMin();
    SetArea();
}

void CQelHSite::GetOldLineCond(LCONDITION*& out) const
{
    out = nullptr;
    if (empty()) return;
    // The caller releases the array with delete[]; an empty site gives null.
    out = new LCONDITION[size()];
    for (size_t i = 0; i < size(); ++i) {
        out[i] = (*this)[i].GetOldLineCond();
        // The width written is the one GetAdoptRoadWidth(true) returns, not the stored width.
        out[i].roadWidth = static_cast<float>((*this)[i].GetAdoptRoadWidth(true));
    }
}

SITECELL CQelHSite::GetOldSiteInf() const
{
    SITECELL cell;
    cell.far = m_far;
    cell.coverage = m_coverage;
    // The area is narrowed from double to float.
    cell.area = static_cast<float>(m_Area);
    return cell;
}

MTG_CELL CQelHSite::GetOldSiteMtg() const
{
    MTG_CELL mtg;
    mtg.deemedNo = m_deemedNo;
    mtg.deemedWidth = m_deemedWidth;
    mtg.farRoadNo = m_farRoadNo;
    mtg.farRoadWidth = m_farRoadWidth;
    mtg.relaxWidth = m_relaxWidth;
    return mtg;
}

void CQelHSite::CompareData(const CQelHSite& other, std::vector<std::string>& out) const
{
    const CQelArea<CQelSiteTable>& rows = *this;
    if (size() != other.size()) {
        rows.CompareData("本敷地", other, out); // the count line alone
        return;
    }
    auto real = [&out](const char* name, double mine, double theirs) {
        // A line is added only for a value that differs, in the form label, name, this value,
        // other value.
        if (!(mine == theirs)) SiteAppend(out, "本敷地, %s, %f, %f", name, mine, theirs);
    };
    auto number = [&out](const char* name, int mine, int theirs) {
        if (mine != theirs) SiteAppend(out, "本敷地, %s, %d, %d", name, mine, theirs);
    };
    real("容積率", m_far, other.m_far);
    real("建坪率", m_coverage, other.m_coverage);
    number("みなし道路番号", m_deemedNo, other.m_deemedNo);
    real("みなし道路幅", m_deemedWidth, other.m_deemedWidth);
    number("容積率算定道路の番号", m_farRoadNo, other.m_farRoadNo);
    real("容積率算定道路の幅", m_farRoadWidth, other.m_farRoadWidth);
    real("緩和幅", m_relaxWidth, other.m_relaxWidth);
    rows.CompareData("本敷地", other, out);
}

bool CQelHSite::operator==(const CQelHSite& other) const
{
    // Real values match within fcmp5 and numbers match exactly; m_specLimit and m_Area take no
    // part.
    auto same = [](double a, double b) { return fcmp5(a - b) == 0; };
    return CQelArea<CQelSiteTable>::operator==(other) && same(m_far, other.m_far)
        && same(m_coverage, other.m_coverage) && same(m_deemedWidth, other.m_deemedWidth)
        && same(m_farRoadWidth, other.m_farRoadWidth) && same(m_relaxWidth, other.m_relaxWidth)
        && m_deemedNo == other.m_deemedNo && m_farRoadNo == other.m_farRoadNo && m_Road == other.m_Road
        && m_Cross == other.m_Cross;
}

bool CQelHSite::IsNearlyEqual(const CQelHSite& other) const
{
    // Takes the same fields as operator==, with fcmpNearly as the tolerance.
    auto near = [](double a, double b) { return fcmpNearly(a - b) == 0; };
    return CQelArea<CQelSiteTable>::IsNearlyEqual(other) && near(m_far, other.m_far)
        && near(m_coverage, other.m_coverage) && near(m_deemedWidth, other.m_deemedWidth)
        && near(m_farRoadWidth, other.m_farRoadWidth) && near(m_relaxWidth, other.m_relaxWidth)
        && m_deemedNo == other.m_deemedNo && m_farRoadNo == other.m_farRoadNo && m_Road.IsNearlyEqual(other.m_Road)
        && m_Cross.IsNearlyEqual(other.m_Cross);
}

// ---- site list

bool CQelHSiteArray::operator==(const CQelHSiteArray& other) const
{
    // Compares the two lists through QelListEqual.
    return QelListEqual(*this, other);
}

bool CQelHSiteArray::IsNearlyEqual(const CQelHSiteArray& other) const
{
    // Compares the two lists through QelListNearlyEqual.
    return QelListNearlyEqual(*this, other);
}
