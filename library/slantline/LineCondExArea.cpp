/*
 * Implements the operations on the whole edge list: reading and writing it in its marked and
 * headerless record forms, walking the closed outline with wrapped indices while skipping corner
 * cuts, and measuring corner turns and bisectors in the frame of an edge, using the cosine and
 * sine that edge keeps. Corner points come from the shared slantline templates, so a corner cut of
 * kind 1 or 2 moves the point where its neighbours meet. LoadData recomputes the setbacks in
 * effect only after every element has been read. Change flags pair edges by index, so both lists
 * must be in the same vertex order.
 */
#include "library/slantline/LineCondExArea.hpp"

#include "library/geometry/QelArchive.hpp"
#include "library/geometry/QelCommon.hpp"
#include "library/geometry/QelRecord.hpp"

#include <algorithm>
#include <cmath>

namespace {

// Fewer bytes than any stored edge condition holds in an archive.
constexpr std::size_t kMinArchiveBytes = 64;

// Components of w along the unit direction (c, s) and to its left.
void InFrame(CQelCoord2D w, double c, double s, double* u, double* v)
{
    *u = w.m_x * c + w.m_y * s;
    *v = -w.m_x * s + w.m_y * c;
}

CQelCoord2D Minus(CQelCoord2D a, CQelCoord2D b)
{
    return CQelCoord2D(a.m_x - b.m_x, a.m_y - b.m_y);
}

// The turn from the direction a -> b to the direction b -> c.
double TurnAt(CQelCoord2D a, CQelCoord2D b, CQelCoord2D c)
{
    // Example: a (0,0), b (1,0) and c (1,1) give the frame (1, 0), c - b = (0, 1), u 0, v 1 and a
    // turn of +pi/2. Left turns, which are the convex corners of the counter-clockwise outline,
    // come out positive, and right turns come out negative.
    double cs = 1.0, sn = 0.0;
    CalcCosSin(a, b, &cs, &sn, nullptr);
    double u = 0.0, v = 0.0;
    InFrame(Minus(c, b), cs, sn, &u, &v);
    return std::atan2(v, u);
}

double HalfRoot(double x)
{
    // These are half-angle magnitudes: with x = 1 - cos it gives |sin| of half the angle, and with
    // x = 1 + cos it gives |cos|. The clamp keeps a rounding result just below zero out of sqrt.
    return std::sqrt(std::max(0.0, x / 2.0));
}

} // namespace

bool CLineCondExArea::operator==(const CLineCondExArea& other) const
{
    // Two lists are equal only when their sizes match and the elements at each index compare
    // equal, so a rotated copy of the same outline differs.
    if (size() != other.size()) return false;
    for (std::size_t i = 0; i < size(); ++i)
        if ((*this)[i] != other[i]) return false;
    return true;
}

bool CLineCondExArea::Serialize(CQelArchive2& ar)
{
    ar.SerializeClassTag("CLineCondExArea", 2);
    return QelSerializeList(ar, *this, kMinArchiveBytes);
}

bool CLineCondExArea::LoadData(CQelFileIO& file, int* budget)
{
    int first = 0;
    if (!QelRecordRead(file, budget, first)) return false;
    int count = 0;
    // A non-negative first value is the element count of the old headerless form; a negative one
    // must be the marker.
    const bool headerless = first >= 0;
    if (headerless) {
        // The old form: the count itself, elements without their version.
        const long long bytes = static_cast<long long>(first) * CLineCondEx::kHeaderlessBytes;
        if (bytes > *budget || bytes > file.GetFileSize() - file.GetFilePosition()) return false;
        count = first;
    } else {
        if (first != kMarker) return false;
        if (!QelRecordReadCount(file, budget, count, CLineCondEx::kRecordBytes)) return false;
    }
    // If an element fails to read, the function returns false with the list already resized and
    // its earlier elements loaded, and the setbacks are not recomputed.
    resize(static_cast<std::size_t>(count));
    for (CLineCondEx& e : *this)
        if (!e.LoadData(file, budget, headerless)) return false;
    SetBldBack();
    return true;
}

bool CLineCondExArea::SaveData(CQelFileIO& file) const
{
    // The list is always written in the marked form, so a list read in the headerless form is
    // written back in the marked one.
    if (!QelRecordWrite(file, static_cast<std::int32_t>(kMarker))) return false;
    if (!QelRecordWrite(file, static_cast<std::int32_t>(size()))) return false;
    for (const CLineCondEx& e : *this)
        if (!e.SaveData(file)) return false;
    return true;
}

void CLineCondExArea::SetBldBack()
{
    for (CLineCondEx& e : *this) e.SetBldBack();
}

double CLineCondExArea::GetRoadAdoptiveDistance(int a, int b, int withSetback) const
{
    // Takes the width of edge b, relaxation included and 0 when its road bit is clear, and adds
    // the setback in effect for categories 3 and above of edge a when withSetback is nonzero.
    // Neither a nor b is wrapped, so both must already be valid indices.
    double d = at(static_cast<std::size_t>(b)).GetRoadWidth();
    if (withSetback != 0) d += at(static_cast<std::size_t>(a)).m_BldBack1;
    return d;
}

int CLineCondExArea::GetSiteNextNo(int i) const
{
    return slantline::WrapIndex(*this, i);
}

CQelCoord2D CLineCondExArea::GetBegC(int i) const
{
    return slantline::BegCorner(*this, i);
}

CQelCoord2D CLineCondExArea::GetEndC(int i) const
{
    return slantline::EndCorner(*this, i);
}

int CLineCondExArea::NextRealEdge(int i) const
{
    // The bare at() checks i only, throwing std::out_of_range before the wrapped walk, which would
    // otherwise accept any index.
    at(static_cast<std::size_t>(i));
    int j = GetSiteNextNo(i + 1);
    // Example: with edges 1 and 2 corner cuts, NextRealEdge(0) tries 1, then 2, and returns 3.
    for (std::size_t step = 0; step < size() && (*this)[static_cast<std::size_t>(j)].IsSumikiri(); ++step)
        j = GetSiteNextNo(j + 1);
    return j;
}

int CLineCondExArea::PrevRealEdge(int i) const
{
    at(static_cast<std::size_t>(i));
    int j = GetSiteNextNo(i - 1);
    // Example: with 5 edges of which 3 and 4 are corner cuts, PrevRealEdge(0) tries 4, then 3, and
    // returns 2.
    for (std::size_t step = 0; step < size() && (*this)[static_cast<std::size_t>(j)].IsSumikiri(); ++step)
        j = GetSiteNextNo(j - 1);
    return j;
}

int CLineCondExArea::GetEndEdgeType(int i) const
{
    const CLineCondEx& e = at(static_cast<std::size_t>(i));
    const int j = GetSiteNextNo(i + 1);
    const CLineCondEx& next = at(static_cast<std::size_t>(j));
    CQelCoord2D p, c;
    // Finds the direction of the following real edge as it leaves the corner. Without a corner cut
    // it runs from the next edge's start to its end; with one it runs from the cut's corner point
    // to the next real edge's start.
    if (!next.IsSumikiri()) {
        p = at(static_cast<std::size_t>(GetSiteNextNo(j + 1))).m_StartPt;
        c = GetEndC(i);
    } else {
        p = at(static_cast<std::size_t>(NextRealEdge(i))).m_StartPt;
        c = next.m_CornerPt;
    }
    double u = 0.0, v = 0.0;
    InFrame(Minus(p, c), e.m_Cos, e.m_Sin, &u, &v);
    // Adds 1 when fcmp6 rates the forward component at or above zero, so the following edge does
    // not turn back past the perpendicular. Adds 2 when it rates the left component so, meaning
    // the edge heads to the site side.
    return (fcmp6(u) >= 0 ? 1 : 0) + (fcmp6(v) >= 0 ? 2 : 0);
}

int CLineCondExArea::GetBegEdgeType(int i) const
{
    const CLineCondEx& e = at(static_cast<std::size_t>(i));
    // Takes the vector from e's start corner back to the previous real edge's start. Bit 1 is set
    // when that start lies at or behind the corner along e, bit 2 when it lies to the left, on the
    // site side.
    const CQelCoord2D p = at(static_cast<std::size_t>(PrevRealEdge(i))).m_StartPt;
    double u = 0.0, v = 0.0;
    InFrame(Minus(p, GetBegC(i)), e.m_Cos, e.m_Sin, &u, &v);
    return (fcmp6(u) <= 0 ? 1 : 0) + (fcmp6(v) >= 0 ? 2 : 0);
}

double CLineCondExArea::GetAngle(int i) const
{
    const CQelCoord2D b = at(static_cast<std::size_t>(i)).m_StartPt;
    // Gives the signed turn at vertex i, from edge i - 1 into edge i, with corner cuts counted as
    // ordinary edges.
    return TurnAt(at(static_cast<std::size_t>(GetSiteNextNo(i - 1))).m_StartPt, b,
                  at(static_cast<std::size_t>(GetSiteNextNo(i + 1))).m_StartPt);
}

double CLineCondExArea::GetNextAngle(int i) const
{
    const CQelCoord2D a = at(static_cast<std::size_t>(i)).m_StartPt;
    // Gives the same turn one vertex on, at vertex i + 1, from edge i into edge i + 1.
    return TurnAt(a, at(static_cast<std::size_t>(GetSiteNextNo(i + 1))).m_StartPt,
                  at(static_cast<std::size_t>(GetSiteNextNo(i + 2))).m_StartPt);
}

double CLineCondExArea::GetPrevAngle(int i) const
{
    const CQelCoord2D b = at(static_cast<std::size_t>(i)).m_StartPt;
    const CQelCoord2D a = at(static_cast<std::size_t>(GetSiteNextNo(i - 1))).m_StartPt;
    const CQelCoord2D c = at(static_cast<std::size_t>(GetSiteNextNo(i + 1))).m_StartPt;
    // Measures the direction back to vertex i - 1 in the frame of edge i, which is the interior
    // angle counter-clockwise from edge i. For a (0,0), b (1,0) and c (1,1) this gives u 0, v 1
    // and pi/2; a reflex corner comes out negative because atan2 stays within (-pi, pi].
    double cs = 1.0, sn = 0.0;
    CalcCosSin(b, c, &cs, &sn, nullptr);
    double u = 0.0, v = 0.0;
    InFrame(Minus(a, b), cs, sn, &u, &v);
    return std::atan2(v, u);
}

namespace {

// The unit direction from `from` to `to` in the frame of edge e; the x axis
// when the two coincide.
void UnitInFrame(const CLineCondEx& e, CQelCoord2D from, CQelCoord2D to, double* dx, double* dy)
{
    double u = 0.0, v = 0.0;
    InFrame(Minus(to, from), e.m_Cos, e.m_Sin, &u, &v);
    const double len = std::hypot(u, v);
    *dx = len > 0.0 ? u / len : 1.0;
    *dy = len > 0.0 ? v / len : 0.0;
}

} // namespace

void CLineCondExArea::CalcBegHalfCutAngle(int i, double* x, double* y) const
{
    const CLineCondEx& e = at(static_cast<std::size_t>(i));
    const int m = PrevRealEdge(i);
    const int m1 = GetSiteNextNo(m + 1);
    double dx = 0.0, dy = 0.0;
    // Computes the direction from the previous real edge's end back to its start, in e's frame:
    // the incoming edge reversed.
    UnitInFrame(e, at(static_cast<std::size_t>(m1)).m_StartPt, at(static_cast<std::size_t>(m)).m_StartPt, &dx, &dy);
    // Takes the half angle on the right of e. Example: on the counter-clockwise unit square with e
    // along +x, the reversed incoming edge is (0, 1), so c and s are both -0.707, the outward
    // diagonal. A straight continuation, (-1, 0), gives (0, -1).
    const double s = -HalfRoot(1.0 - dx);
    const double c = dy <= 0.0 ? HalfRoot(1.0 + dx) : -HalfRoot(1.0 + dx);
    // Rotates the frame result back into plan coordinates with e's cosine and sine; a null pointer
    // skips its output.
    if (x) *x = c * e.m_Cos - s * e.m_Sin;
    if (y) *y = c * e.m_Sin + s * e.m_Cos;
}

void CLineCondExArea::CalcEndHalfCutAngle(CQelCoord2D /*p*/, int i, double* x, double* y) const
{
    // The origin of the frame cancels out of a direction.
    const CLineCondEx& e = at(static_cast<std::size_t>(i));
    const int m = NextRealEdge(i);
    const int m1 = GetSiteNextNo(m + 1);
    double dx = 0.0, dy = 0.0;
    UnitInFrame(e, at(static_cast<std::size_t>(m1)).m_StartPt, at(static_cast<std::size_t>(m)).m_StartPt, &dx, &dy);
    // Uses the same construction with the next real edge reversed, taken on the left. On the same
    // square that edge is (0, -1), giving c -0.707 and s 0.707, the inward diagonal at the end
    // vertex.
    const double s = HalfRoot(1.0 - dx);
    const double c = dy >= 0.0 ? HalfRoot(1.0 + dx) : -HalfRoot(1.0 + dx);
    if (x) *x = c * e.m_Cos - s * e.m_Sin;
    if (y) *y = c * e.m_Sin + s * e.m_Cos;
}

std::vector<bool> CLineCondExArea::GetLineCondChangeFlag(const CLineCondExArea& other) const
{
    std::vector<bool> flags(size(), false);
    // A size change marks every edge of this list, because edges can no longer be paired by index.
    if (size() != other.size()) {
        flags.assign(size(), true);
        return flags;
    }
    const int n = static_cast<int>(size());
    // The first edge that is no corner cut from k on (k included), or -1.
    auto realFrom = [this, n](int k, int step) {
        for (int t = 0; t < n; ++t, k = GetSiteNextNo(k + step))
            if (!(*this)[static_cast<std::size_t>(k)].IsSumikiri()) return k;
        return -1;
    };
    for (int k = 0; k < n; ++k) {
        const CLineCondEx& e = (*this)[static_cast<std::size_t>(k)];
        const CLineCondEx& o = other[static_cast<std::size_t>(k)];
        const CSyasenCheckCalcFlag& ef = e.m_CalcFlag;
        const CSyasenCheckCalcFlag& of = o.m_CalcFlag;
        // Compares only the check flags, the setbacks and the options. The B pair counts only when
        // the other list's setback kind is 0; road data, geometry and m_Condition never set a
        // flag.
        const bool changed = ef.m_CalcFlag0 != of.m_CalcFlag0 || ef.m_CalcFlag1 != of.m_CalcFlag1
            || ef.m_CalcFlag2 != of.m_CalcFlag2 || ef.m_BldBack != of.m_BldBack
            || ef.m_BldBackKind != of.m_BldBackKind || e.m_BldBackA1 != o.m_BldBackA1
            || e.m_BldBackA2 != o.m_BldBackA2 || e.m_BldBack1 != o.m_BldBack1 || e.m_BldBack2 != o.m_BldBack2
            || (of.m_BldBackKind == 0 && (e.m_BldBackB1 != o.m_BldBackB1 || e.m_BldBackB2 != o.m_BldBackB2))
            || e.m_bOption1 != o.m_bOption1 || e.m_bOption2 != o.m_bOption2 || e.m_OptionValue != o.m_OptionValue;
        if (changed) flags[static_cast<std::size_t>(k)] = true;
        // Example: with 5 edges and only edge 2 a corner cut, a change of its kind flags edges 1
        // and 3. When k itself is no corner cut, realFrom returns k in both directions, so only k
        // is flagged.
        if (ef.m_SumikiriKind != of.m_SumikiriKind) {
            // A corner cut's kind moves the ends of the real edges beside it.
            for (int step : {-1, 1}) {
                const int r = realFrom(k, step);
                if (r >= 0) flags[static_cast<std::size_t>(r)] = true;
            }
        }
    }
    return flags;
}
