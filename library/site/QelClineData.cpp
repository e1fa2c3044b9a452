/*
 * Builds and queries a check line, a path of CCrspnt entries kept at m_Distance from a polygon's
 * edges. Each entry is a corner, a start or an arc centre, and an end entry closes the path; an
 * arc piece spans a point, its centre and the arc's far end, and the piece helpers step through
 * the path in these units. CreateCheckline offsets each edge, joins neighbours at their crossing
 * or by an arc around the vertex, then cuts the path wherever two pieces cross and keeps the part
 * chosen by KeepFirst. Queries measure length, find the nearest piece and intersect the path with
 * lines or pieces, and records convert to and from archives and packed CRS_PNT arrays.
 */
#include "library/site/QelClineData.hpp"

#include "library/geometry/QelCommon.hpp"
#include "library/geometry/calcrspnt.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// π obtained as atan2(0, -1).
double Pi() { return std::atan2(0.0, -1.0); }

struct LineBox {
    // Starts inverted so the first Add sets all four sides.
    double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;

    void Add(double x, double y)
    {
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
    bool Holds(const LineBox& o) const
    {
        // The tolerance lets boxes with shared sides hold each other, so two equal boxes hold both
        // ways and KeepFirst falls back to length.
        const double t = 1e-9;
        return minX <= o.minX + t && minY <= o.minY + t && maxX >= o.maxX - t && maxY >= o.maxY - t;
    }
};

// The plan box of a line, its arcs at the line's distance included.
LineBox BoxOf(const CClineData& line)
{
    LineBox box;
    const double pi = Pi();
    // The scan stops at the end entry.
    for (size_t i = 0; i < line.size() && !line[i].IsEnd(); ++i) {
        const CCrspnt& e = line[i];
        if (!e.IsCenter()) {
            box.Add(e.m_x, e.m_y);
            continue;
        }
        // A centre needs a preceding and a following entry to define its arc.
        if (i == 0 || i + 1 >= line.size()) continue;
        const CCrspnt& from = line[i - 1];
        const CCrspnt& to = line[i + 1];
        const double a0 = std::atan2(from.m_y - e.m_y, from.m_x - e.m_x);
        double sweep = std::atan2(to.m_y - e.m_y, to.m_x - e.m_x) - a0;
        // Arcs run counter-clockwise from the previous entry to the next, and a negative
        // difference is wrapped so that the sweep lies in 0..2π.
        if (sweep < 0) sweep += 2 * pi;
        // Each axis direction that the sweep reaches adds the circle's extreme point at m_Distance
        // from the centre: an arc starting at angle 0 with sweep π/2 adds the points at angles 0
        // and π/2.
        for (int k = 0; k < 4; ++k) {
            double a = k * pi / 2 - a0;
            while (a < 0) a += 2 * pi;
            while (a >= 2 * pi) a -= 2 * pi;
            if (a <= sweep)
                box.Add(e.m_x + line.m_Distance * std::cos(k * pi / 2), e.m_y + line.m_Distance * std::sin(k * pi / 2));
        }
    }
    return box;
}

// The part that encloses the other is the outer line; a cut-off loop lies
// inside it. Without such a part the longer one stays.
bool KeepFirst(const CClineData& l1, const CClineData& l2)
{
    const LineBox b1 = BoxOf(l1), b2 = BoxOf(l2);
    const bool holds12 = b1.Holds(b2), holds21 = b2.Holds(b1);
    // Exactly one box holding the other decides; when both or neither hold, the longer part wins.
    if (holds12 != holds21) return holds12;
    return CClineData::WhitchData(l1, l2);
}

} // namespace

bool CCrspnt::Serialize(CQelArchive2& ar)
{
    ar.SerializeClassTag("CCrspnt", 2);
    // The kind is written before the coordinates.
    ar.Serialize(m_Kind);
    return CQelCoord2D::Serialize(ar) && ar.GetError() == 0;
}

// ---- figure interface

void CClineData::InsertPoint(int Index, CQelCoord3D point)
{
    // Index -1 inserts at the front; the new corner follows entry Index, and in release builds
    // out-of-range indices do nothing.
    QEL_ASSERT(-1 <= Index && Index < GetSize());
    if (Index < -1 || Index >= GetSize()) return;
    insert(begin() + (Index + 1), CCrspnt(point.m_x, point.m_y, CCrspnt::CORNER));
}

void CClineData::MovePoint(int Index, CQelCoord3D point)
{
    // at() throws for an index outside the path; the z coordinate is dropped.
    CCrspnt& e = at(static_cast<size_t>(Index));
    e.m_x = point.m_x;
    e.m_y = point.m_y;
}

void CClineData::SwapCoord(int Index1, int Index2)
{
    std::swap(at(static_cast<size_t>(Index1)), at(static_cast<size_t>(Index2)));
}

void CClineData::Append(CQelCoord3D point)
{
    push_back(CCrspnt(point.m_x, point.m_y, CCrspnt::CORNER));
}

void CClineData::DeletePoint(int Index)
{
    QEL_ASSERT(0 <= Index && Index < GetSize());
    if (0 <= Index && Index < GetSize()) erase(begin() + Index);
}

CQelCoord3D CClineData::GetCoord3D(int Index) const
{
    const CCrspnt& e = at(static_cast<size_t>(Index));
    // z is always 0.
    return CQelCoord3D(e.m_x, e.m_y, 0);
}

bool CClineData::IsCenter(int Index) const
{
    return at(static_cast<size_t>(Index)).m_Kind == CCrspnt::CENTER;
}

void CClineData::MoveBlock(CQelCoord2D to, CQelCoord3D from)
{
    QelMoveBlock(*this, to, from);
}

void CClineData::AddCenter(CQelCoord3D point)
{
    push_back(CCrspnt(point.m_x, point.m_y, CCrspnt::CENTER));
}

// ---- pieces

bool CClineData::IsArcAt(int i) const
{
    // A piece starting at i is an arc when entry i+1 is a centre; it then ends at i+2, otherwise
    // at i+1.
    return i + 1 < GetSize() && (*this)[static_cast<size_t>(i) + 1].IsCenter();
}

int CClineData::PieceEnd(int i) const
{
    return IsArcAt(i) ? i + 2 : i + 1;
}

bool CClineData::HasPieceAt(int i) const
{
    // A piece exists only when both of its ends are present, neither is the end entry, and its end
    // is not itself a centre.
    if (i < 0 || i + 1 >= GetSize()) return false;
    const int e = PieceEnd(i);
    if (e >= GetSize()) return false;
    return !(*this)[static_cast<size_t>(i)].IsEnd() && !(*this)[static_cast<size_t>(e)].IsEnd()
           && !(*this)[static_cast<size_t>(e)].IsCenter();
}

void CClineData::AppendUnlessLast(const CCrspnt& entry)
{
    // A join point equal to the previous entry is stored once.
    if (empty() || back() != entry) push_back(entry);
}

// ---- construction

void CClineData::CreateCheckline(const CQelArea<CQelCoord2D>& outline)
{
    clear();
    // Repeated vertices are edges of no direction: the offset skips them, and
    // fewer than three distinct vertices enclose nothing.
    CQelArea<CQelCoord2D> poly;
    for (const CQelCoord2D& p : outline)
        if (poly.empty() || !(p == poly.back())) poly.push_back(p);
    while (poly.size() > 1 && poly.back() == poly.front()) poly.pop_back();
    if (poly.size() < 3) return;
    set_checkline(poly);
    // Each cut removes entries, so the entry count bounds the loop.
    for (size_t guard = size() + 1; guard > 0 && check_cline(); --guard) {
    }
}

void CClineData::set_checkline(const CQelArea<CQelCoord2D>& outline)
{
    const int n = static_cast<int>(outline.size());
    if (n < 2) return;
    const double d = m_Distance;
    const double pi = Pi();
    // An angle within π/1800, that is 0.1°, of π counts as straight.
    const double t = (pi / 2) / 900;
    // V wraps any index into 0..n-1, so V(-1) is the last vertex.
    auto V = [&](int i) { return outline[static_cast<size_t>(((i % n) + n) % n)]; };
    auto offset = [d](const CQelCoord2D& p0, const CQelCoord2D& p1, CQelCoord2D& a, CQelCoord2D& b) {
        const double len = length_2point(p0, p1);
        // The offset is d along the edge's right-hand normal: for an edge from (0,0) to (10,0)
        // with d 2 the offset edge runs from (0,-2) to (10,-2).
        const double ox = d * (p1.m_y - p0.m_y) / len, oy = -d * (p1.m_x - p0.m_x) / len;
        a = CQelCoord2D(p0.m_x + ox, p0.m_y + oy);
        b = CQelCoord2D(p1.m_x + ox, p1.m_y + oy);
    };

    int start = -1, longest = -1;
    double longestLen = 0;
    // The start is the first vertex whose incoming edge is longer than half the distance and whose
    // check_pointtype2 value is below 1; without one, the longest incoming edge is used.
    for (int i = 0; i < n && start < 0; ++i) {
        const double len = length_2point(V(i - 1), V(i));
        if (len > longestLen) {
            longestLen = len;
            longest = i;
        }
        if (len > 0.5 * d && outline.check_pointtype2(i) < 1) start = i;
    }
    if (start < 0) start = longest >= 0 ? longest : 0;
    // Only edges of no length: there is nothing to offset.
    if (length_2point(V(start - 1), V(start)) == 0) return;

    CQelCoord2D prevA, prevB;
    offset(V(start - 1), V(start), prevA, prevB);
    push_back(CCrspnt(prevA, CCrspnt::START));
    // k runs n times, so the edge ending at the start vertex is offset again and closes the path.
    for (int k = 1; k <= n; ++k) {
        const CQelCoord2D p0 = V(start + k - 1), p1 = V(start + k);
        // Zero-length edges are skipped and leave the previous offset edge in place.
        if (length_2point(p0, p1) == 0) continue;
        const double theta = outline.get_pointangle2((((start + k - 1) % n) + n) % n);
        CQelCoord2D a, b;
        offset(p0, p1, a, b);
        const CQelCoord2D mid((a.m_x + prevB.m_x) / 2, (a.m_y + prevB.m_y) / 2);
        int parallel = 0;
        const std::vector<CQelCoord2D> xs = cross_line0(prevA, prevB, a, b, &parallel);
        // cls 1: the offset edges cross inside both segments; 2: they cross outside them but the
        // vertex is straight; 3: they are parallel and meet at the midpoint; 0: the edges are
        // joined by an arc around the vertex p0.
        int cls = 0;
        CQelCoord2D x;
        if (!xs.empty()) {
            x = xs[0];
            if (check_range(prevA, prevB, x, 0) && check_range(a, b, x, 0))
                cls = 1;
            else
                cls = std::fabs(theta - pi) < t ? 2 : 0;
        } else if (parallel) {
            cls = 3;
            x = mid;
        }
        if (cls != 0) {
            AppendUnlessLast(CCrspnt(x, CCrspnt::CORNER));
        } else {
            AppendUnlessLast(CCrspnt(prevB, CCrspnt::CORNER));
            // Ends closer than 1e-5 need no arc, and the corner prevB alone joins them.
            if (length_2point(prevB, a) > 1e-5) {
                AppendUnlessLast(CCrspnt(p0, CCrspnt::CENTER));
                AppendUnlessLast(CCrspnt(a, CCrspnt::START));
            }
        }
        prevA = a;
        prevB = b;
    }
    // When the path ends in a corner, the first and last entries move to the crossing of the first
    // and last segments, so that the path closes exactly.
    if (size() >= 3 && back().m_Kind == CCrspnt::CORNER) {
        const size_t last = size() - 1;
        const std::vector<CQelCoord2D> xs = cross_line((*this)[0], (*this)[1], (*this)[last - 1], (*this)[last]);
        if (!xs.empty()) {
            static_cast<CQelCoord2D&>((*this)[0]) = xs[0];
            static_cast<CQelCoord2D&>((*this)[last]) = xs[0];
        }
    }
    // A default entry closes the path, and the piece helpers and queries stop at it.
    push_back(CCrspnt());
}

bool CClineData::check_cline()
{
    // Each call finds the first crossing of two non-adjacent pieces, splits the path there and
    // returns true; CreateCheckline repeats it until none is left.
    for (int p = 0; HasPieceAt(p); p = PieceEnd(p)) {
        const int pe = PieceEnd(p);
        // When p is the last piece, there is no later piece to cross and the search ends.
        if (pe + 1 >= GetSize() || (*this)[static_cast<size_t>(pe) + 1].IsEnd()) return false;
        const bool pArc = IsArcAt(p);
        const CCrspnt& ps = (*this)[static_cast<size_t>(p)];
        const CCrspnt& pEnd = (*this)[static_cast<size_t>(pe)];
        const CQelCoord2D pc = pArc ? (*this)[static_cast<size_t>(p) + 1] : pEnd;
        const int pType = pArc ? CCrspnt::CENTER : pEnd.m_Kind;
        // q starts one piece past p's neighbour, so adjacent pieces are never compared.
        for (int q = PieceEnd(pe); HasPieceAt(q); q = PieceEnd(q)) {
            const int qe = PieceEnd(q);
            const bool qArc = IsArcAt(q);
            const CCrspnt& qs = (*this)[static_cast<size_t>(q)];
            const CCrspnt& qEnd = (*this)[static_cast<size_t>(qe)];
            const CQelCoord2D qc = qArc ? (*this)[static_cast<size_t>(q) + 1] : qEnd;
            CQelCoord2D x;
            if (!calc_cross_cline(pType, ps, pEnd, pc, qArc ? CCrspnt::CENTER : qEnd.m_Kind, qs, qEnd, qc, &x))
                continue;
            // Crossings at shared piece ends touch without cutting and are ignored, as is the
            // path's own starting point.
            if (check_point(x, pEnd) && check_point(x, qs)) continue;
            if (check_point(x, ps) && check_point(x, qEnd)) continue;
            if (p == 0 && !pArc && check_point(x, (*this)[0])) continue;

            // l1 keeps the path up to the crossing and resumes at q's far side; l2 is the loop
            // from the crossing through the pieces between p and q back to the crossing.
            CClineData l1(m_LineNo, m_Distance), l2(m_LineNo, m_Distance);
            l1.assign(begin(), begin() + (pArc ? p + 2 : p + 1));
            l1.push_back(CCrspnt(x, pArc ? CCrspnt::START : pEnd.m_Kind));
            l1.insert(l1.end(), begin() + (qArc ? q + 1 : qe), end());
            l2.push_back(CCrspnt(x, CCrspnt::START));
            l2.insert(l2.end(), begin() + (pArc ? p + 1 : pe), begin() + (qArc ? q + 2 : q + 1));
            l2.push_back(CCrspnt(x, qEnd.m_Kind));
            l2.push_back(CCrspnt());
            // Both parts carry the line's distance, so that their arcs count.
            if (KeepFirst(l1, l2))
                std::vector<CCrspnt>::operator=(std::move(l1));
            else
                std::vector<CCrspnt>::operator=(std::move(l2));
            // One cut per call, since the entries just replaced invalidate every index.
            return true;
        }
    }
    return false;
}

// ---- queries

double CClineData::GetLength() const
{
    // Arc pieces add m_Distance times their sweep: a quarter arc at distance 2 adds π.
    double len = 0;
    size_t i = 1;
    while (i < size() && !(*this)[i].IsEnd()) {
        const CCrspnt& cur = (*this)[i];
        if (cur.m_Kind == CCrspnt::CENTER) {
            // A centre without a following point ends the sum.
            if (i + 1 >= size() || (*this)[i + 1].IsEnd()) break;
            const CCrspnt& from = (*this)[i - 1];
            const CCrspnt& to = (*this)[i + 1];
            double sweep = std::atan2(to.m_y - cur.m_y, to.m_x - cur.m_x)
                           - std::atan2(from.m_y - cur.m_y, from.m_x - cur.m_x);
            if (sweep < 0) sweep += 2 * Pi();
            len += m_Distance * sweep;
            i += 2;
        } else {
            len += length_2point((*this)[i - 1], cur);
            i += 1;
        }
    }
    return len;
}

bool CClineData::WhitchData(const CClineData& a, const CClineData& b)
{
    // Strict comparison: equal lengths give false, so KeepFirst then keeps the second part.
    return a.GetLength() > b.GetLength();
}

int CClineData::FindChkLinePoint(const CQelCoord2D& p, double* best, CQelCoord2D* foot) const
{
    // *best is read and lowered, so the caller must set it; the result is the start index of the
    // nearest piece closer than that value, or -1.
    int found = -1;
    for (int s = 0; HasPieceAt(s); s = PieceEnd(s)) {
        const CCrspnt& a = (*this)[static_cast<size_t>(s)];
        CQelCoord2D f = a;
        double dist;
        if (IsArcAt(s))
            dist = arcdist(m_Distance, a, (*this)[static_cast<size_t>(s) + 2], (*this)[static_cast<size_t>(s) + 1], p,
                           &f);
        else
            dist = linedist(a, (*this)[static_cast<size_t>(s) + 1], p, &f);
        if (dist < *best) {
            *best = dist;
            if (foot) *foot = f;
            found = s;
        }
    }
    return found;
}

int CClineData::cross_checkline(double angle, const CQelCoord2D* p, const CQelCoord2D* q, CQelCoord2D* out) const
{
    int best = -1;
    double bestDist = 0;
    const int n = GetSize();
    // Pieces whose crossing with the line through p and q passes check_north are compared, and the
    // one nearest p wins; for an arc the returned index is its centre.
    for (int k = 0; k <= n - 3 && HasPieceAt(k); k = PieceEnd(k)) {
        const bool arc = IsArcAt(k);
        const CCrspnt& a = (*this)[static_cast<size_t>(k)];
        std::vector<CQelCoord2D> xs;
        if (!arc) {
            const CCrspnt& b = (*this)[static_cast<size_t>(k) + 1];
            xs = cross_line0(a, b, *p, *q);
            // A line crossing must lie on the segment within 1e-5.
            if (!xs.empty() && !check_range(a, b, xs[0], 1e-5)) xs.clear();
        } else {
            xs = cross_arcline(a, (*this)[static_cast<size_t>(k) + 2], (*this)[static_cast<size_t>(k) + 1], *p, *q);
        }
        if (xs.empty() || !check_north(angle, *p, xs[0])) continue;
        const double dist = length_2point(*p, xs[0]);
        if (best < 0 || dist < bestDist) {
            best = arc ? k + 1 : k;
            bestDist = dist;
            if (out) *out = xs[0];
        }
    }
    return best;
}

int CClineData::check_cross_cline(int type, const CQelCoord2D& start, const CQelCoord2D& end,
                                  const CQelCoord2D& centre, int mode, int* outType, CQelCoord2D* out) const
{
    int result = -1;
    // Mode 2, and mode 3 with a type above 10, stop before a crossing on the last piece; otherwise
    // the last crossing piece wins, and the result is its end index plus mode.
    const bool stopAtLast = mode == 2 || (mode == 3 && type > 10);
    // A leading centre is skipped so the scan starts on a point.
    int s = (!empty() && front().IsCenter()) ? 1 : 0;
    for (; HasPieceAt(s); s = PieceEnd(s)) {
        const int e = PieceEnd(s);
        const bool arc = IsArcAt(s);
        const CCrspnt& pe = (*this)[static_cast<size_t>(e)];
        const int pieceType = arc ? CCrspnt::CENTER : pe.m_Kind;
        CQelCoord2D x;
        if (!calc_cross_cline(type, start, end, centre, pieceType, (*this)[static_cast<size_t>(s)], pe,
                              arc ? (*this)[static_cast<size_t>(s) + 1] : pe, &x))
            continue;
        if (stopAtLast && e + 1 < GetSize() && (*this)[static_cast<size_t>(e) + 1].IsEnd()) break;
        if (outType) *outType = pieceType;
        if (out) *out = x;
        result = e + mode;
    }
    return result;
}

// Steps a cyclic index over 0..max and keeps the old value in previous: forward from max wraps to
// 0, backward from 0 wraps to max.
void CClineData::IncN(int backward, int max, int* previous, int* current)
{
    *previous = *current;
    if (backward) {
        if (--*current < 0) *current = max;
    } else {
        if (++*current > max) *current = 0;
    }
}

bool CClineData::CheckData() const
{
    // A path is valid when empty or when its first end entry is its last entry; a path without one
    // is not.
    if (empty()) return true;
    for (size_t i = 0; i < size(); ++i)
        if ((*this)[i].IsEnd()) return i + 1 == size();
    return false;
}

void CClineData::Dump() const
{
    for (const CCrspnt& e : *this)
        if (e.IsEnd()) break;
}

// ---- records

bool CClineData::Serialize(CQelArchive2& ar)
{
    ar.SerializeClassTag("CClineData", 2);
    // An entry holds at least its type and two doubles.
    if (!QelSerializeList(ar, static_cast<std::vector<CCrspnt>&>(*this), 18)) return false;
    // The distance and line number follow the entries.
    ar.Serialize(m_Distance);
    ar.Serialize(m_LineNo);
    return ar.GetError() == 0;
}

void CClineData::FromOldParam(int count, const CRS_PNT* records)
{
    clear();
    if (count <= 0 || !records) return;
    // Record types become entry kinds unchanged.
    for (int i = 0; i < count; ++i) push_back(CCrspnt(records[i].x, records[i].y, records[i].type));
}

void CClineData::GetOldParam(CRS_PNT*& records) const
{
    records = nullptr;
    if (empty()) return;
    // One record per entry, end entry included, with coordinates narrowed to float; the caller
    // releases the array with delete[].
    records = new CRS_PNT[size()];
    for (size_t i = 0; i < size(); ++i)
        records[i] = CRS_PNT{(*this)[i].m_Kind, static_cast<float>((*this)[i].m_x), static_cast<float>((*this)[i].m_y)};
}

bool CClineData::IsNearlyEqual(const CClineData& other) const
{
    // The distance is compared through fcmpNearly and the entries by QelListNearlyEqual.
    return fcmpNearly(m_Distance - other.m_Distance) == 0 && QelListNearlyEqual(*this, other);
}

bool CClineData::operator==(const CClineData& other) const
{
    // The distances must agree within 1e-5.
    return std::fabs(m_Distance - other.m_Distance) <= 1e-5 && QelListEqual(*this, other);
}
