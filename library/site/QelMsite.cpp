/*
 * Derives an outline shifted into the site's roads and measures distances to it. SiteMAutoSet
 * turns road edges into offset lines with create_auto_line1, joins them with cross_auto_lines or
 * steps back to plain vertices, then cuts in self-crossings with CheckCrossLine and drops a loop
 * with DeleteReveseArea before storing points, bounds and area. CreateCheckLine builds both
 * measurement lines from the stored outline, so it comes after it is set.
 */
#include "library/site/QelMsite.hpp"

#include "library/geometry/QelCommon.hpp"
#include "library/geometry/Vctfile.hpp"
#include "library/geometry/calcrspnt.hpp"

#include <cmath>

namespace {

// Index modulo n that maps negatives into 0..n-1: Wrap(-1, 5) is 4; n must not be 0.
int Wrap(int i, int n) { return ((i % n) + n) % n; }

CQelCoord2D Dot2(const CQelCoord2D& p) { return CQelCoord2D(p.m_x, p.m_y); }

} // namespace

// Shifts edge i (wrapped) to its right by half the road width up to 10, else by the width less 5,
// both 5 at width 10; width 6 moves (0,0)-(10,0) to (0,-3)-(10,-3). Condition bit 0x200 gives
// 0x80, a missing bit 0x1 gives 0, line untouched.
int CQelMSite::create_auto_line1(const CQelHSite& site, int i, CXYtemp2* line)
{
    const int n = static_cast<int>(site.size());
    if (n == 0) return 0;
    i = Wrap(i, n);
    const CQelSiteTable& row = site[static_cast<size_t>(i)];
    if (row.m_cond & 0x200) return 0x80;
    if (!(row.m_cond & 0x1)) return 0;
    const double w = row.m_roadWidth;
    const double d = w > 10 ? w - 5 : w / 2;
    const CQelCoord2D a = Dot2(row), b = Dot2(site[static_cast<size_t>(Wrap(i + 1, n))]);
    const double len = length_2point(a, b);
    double c = 0, s = 0;
    // Below 1e-5 in length the edge has no direction, so c and s stay 0 and the line lies on the
    // edge.
    if (len >= 1e-5) {
        c = (b.m_x - a.m_x) / len;
        s = (b.m_y - a.m_y) / len;
    }
    line->m_Beg = CQelCoord2D(a.m_x + d * s, a.m_y - d * c);
    line->m_End = CQelCoord2D(b.m_x + d * s, b.m_y - d * c);
    return 1;
}

// A crossing counts only past line1's start and short of line2's end, so lines may be extended:
// (0,-3)-(10,-3) and (13,0)-(13,10) meet at (13,-3) with u1 = 13, u2 = -3. Without a crossing,
// ends that already coincide serve as the joint.
int CQelMSite::cross_auto_lines(const CXYtemp2* line1, const CXYtemp2* line2, CQelCoord2D* q)
{
    const std::vector<CQelCoord2D> xs = cross_line0(line1->m_Beg, line1->m_End, line2->m_Beg, line2->m_End);
    if (xs.empty()) {
        if (check_point(line1->m_End, line2->m_Beg)) {
            *q = line1->m_End;
            return 1;
        }
        if (check_point(line1->m_Beg, line2->m_End)) {
            *q = line1->m_Beg;
            return 1;
        }
        return 0;
    }
    const CQelCoord2D& x = xs[0];
    double c1 = 0, s1 = 0, c2 = 0, s2 = 0, len2 = 0;
    CalcCosSin(line1->m_Beg, line1->m_End, &c1, &s1, nullptr);
    CalcCosSin(line2->m_Beg, line2->m_End, &c2, &s2, &len2);
    const double u1 = (x.m_x - line1->m_Beg.m_x) * c1 + (x.m_y - line1->m_Beg.m_y) * s1;
    const double u2 = (x.m_x - line2->m_Beg.m_x) * c2 + (x.m_y - line2->m_Beg.m_y) * s2;
    if (u1 > 0 && u2 < len2) {
        *q = x;
        return 1;
    }
    return 0;
}

// Finds the first outline edge, in index order, meeting segment a-b; edges starting at b or ending
// at a, and a-b itself, are skipped so shared vertices do not count.
bool CQelMSite::CheckCrossLine(const CQelAreaCoord2D& outline, const CQelCoord2D& a, const CQelCoord2D& b, int* k,
                               int* l, CQelCoord2D* q)
{
    double c = 0, s = 0, len = 0;
    CalcCosSin(a, b, &c, &s, &len);
    const int n = static_cast<int>(outline.size());
    for (int kk = 0; kk < n; ++kk) {
        const int ll = Wrap(kk + 1, n);
        const CQelCoord2D& vk = outline[static_cast<size_t>(kk)];
        const CQelCoord2D& vl = outline[static_cast<size_t>(ll)];
        if (vk == b || vl == a || (vk == a && vl == b)) continue;
        const double uk = (vk.m_x - a.m_x) * c + (vk.m_y - a.m_y) * s;
        const double ul = (vl.m_x - a.m_x) * c + (vl.m_y - a.m_y) * s;
        const double v1 = -(vk.m_x - a.m_x) * s + (vk.m_y - a.m_y) * c;
        const double v2 = -(vl.m_x - a.m_x) * s + (vl.m_y - a.m_y) * c;
        if (v1 == v2 || (v1 > 0 && v2 > 0) || (v1 < 0 && v2 < 0)) continue;
        const double t = uk + (ul - uk) * (0 - v1) / (v2 - v1);
        if (0 <= t && t <= len) {
            *k = kk;
            *l = ll;
            *q = CQelCoord2D(a.m_x + t * c, a.m_y + t * s);
            return true;
        }
    }
    return false;
}

// Inserts each crossing point into both edges that meet there unless it is already an end of that
// edge; true when any point was inserted.
bool CQelMSite::CheckCrossLine(CQelAreaCoord2D& outline)
{
    bool inserted = false;
    // Every crossing adds at most one vertex per pair of edges.
    const size_t n0 = outline.size();
    const size_t cap = n0 * n0 + n0;
    for (int i = 0; i < static_cast<int>(outline.size()) && outline.size() < cap; ++i) {
        const int j = Wrap(i + 1, static_cast<int>(outline.size()));
        // Copies, since the inserts below can move the vector's storage.
        const CQelCoord2D vi = outline[static_cast<size_t>(i)], vj = outline[static_cast<size_t>(j)];
        // An edge of no length crosses nothing.
        if (vi == vj) continue;
        int k = 0, l = 0;
        CQelCoord2D q;
        if (!CheckCrossLine(outline, vi, vj, &k, &l, &q)) continue;
        const CQelCoord2D vk = outline[static_cast<size_t>(k)], vl = outline[static_cast<size_t>(l)];
        const bool newAtI = !(q == vi) && !(q == vj);
        const bool newAtK = !(q == vk) && !(q == vl);
        // The higher position is filled first so the lower index stays valid; when k lies before
        // i, its insert shifts edge i up one and ++i follows, so the loop does not revisit the
        // edge just handled.
        if (k < i) {
            if (newAtI) outline.insert(outline.begin() + (i + 1), q);
            if (newAtK) {
                outline.insert(outline.begin() + (k + 1), q);
                ++i;
            }
        } else {
            if (newAtK) outline.insert(outline.begin() + (k + 1), q);
            if (newAtI) outline.insert(outline.begin() + (i + 1), q);
        }
        inserted = inserted || newAtI || newAtK;
    }
    return inserted;
}

// Splits the outline at its first repeated point into the loop i..j and the loop from j round to
// i, keeping the larger positive area, e.g. 120 over 5; with neither positive the outline stays.
// Later repeats are not examined.
void CQelMSite::DeleteReveseArea(CQelAreaCoord2D& outline)
{
    const int n = static_cast<int>(outline.size());
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j) {
            if (!(outline[static_cast<size_t>(i)] == outline[static_cast<size_t>(j)])) continue;
            CQelArea<CQelCoord2D> a, b;
            for (int k = i; k < j; ++k) a.push_back(outline[static_cast<size_t>(k)]);
            for (int k = j; k != i; k = Wrap(k + 1, n)) b.push_back(outline[static_cast<size_t>(k)]);
            const double areaA = a.Area(), areaB = b.Area();
            const CQelArea<CQelCoord2D>* keep = nullptr;
            if (areaA > 0 && areaB > 0)
                keep = areaB < areaA ? &a : &b;
            else if (areaA > 0)
                keep = &a;
            else if (areaB > 0)
                keep = &b;
            if (keep) outline.assign(keep->begin(), keep->end());
            return;
        }
}

int CQelMSite::SiteMAutoSet(CQelHSite site)
{
    if (site.m_Road.empty()) return 0;
    const int n = static_cast<int>(site.size());
    CQelAreaCoord2D work;
    // prev starts as the last edge's line so edge 0 can join back to it; state gains 0x1 with the
    // first road line and keeps 0x80 when the walk began after a flagged edge.
    CXYtemp2 prev, first, cur;
    int before = create_auto_line1(site, n - 1, &prev);
    int state = before;
    auto vertex = [&site](int i) { return Dot2(site[static_cast<size_t>(i)]); };
    auto join = [&work](const CXYtemp2& a, const CXYtemp2& b) {
        CQelCoord2D q;
        if (cross_auto_lines(&a, &b, &q)) {
            work.push_back(q);
        } else {
            work.push_back(a.m_End);
            work.push_back(b.m_Beg);
        }
    };
    // The square (0,0), (10,0), (10,10), (0,10) whose only road is edge 0, width 6, gives (0,0),
    // (0,-3), (10,-3), (10,0), (10,10), (0,10).
    for (int i = 0; i < n; ++i) {
        const int r = create_auto_line1(site, i, &cur);
        if (r != 0x80) {
            if (before == 0) {
                work.push_back(vertex(i));
                if (r == 1) work.push_back(cur.m_Beg);
            } else if (state & 0x1) {
                if (r == 0) {
                    work.push_back(prev.m_End);
                    work.push_back(vertex(i));
                } else {
                    join(prev, cur);
                }
            }
            if (r == 1) {
                if (state == 0x80) first = cur;
                prev = cur;
                state |= 0x1;
            }
        }
        before = r;
    }
    if (state == 0x81) join(prev, first);

    if (CheckCrossLine(work)) DeleteReveseArea(work);
    clear();
    // Fewer than 3 points leave the outline empty; consecutive repeats are dropped, though the
    // returned count is taken before that.
    if (work.size() >= 3) {
        for (const CQelCoord2D& p : work)
            if (empty() || !(p == back())) push_back(p);
        SetMaxMin();
        SetArea();
    }
    return static_cast<int>(work.size());
}

bool CQelMSite::default_minashi_data(const CQelHSite& site)
{
    clear();
    m_Line1.clear();
    m_Line2.clear();
    if (site.empty()) return false;
    for (const CQelSiteTable& row : site) push_back(Dot2(row));
    SetMaxMin();
    SetArea();
    return true;
}

void CQelMSite::FromOldParam(const SITEAREA& area, const XY_FPAIR* points, double distance1, double distance2)
{
    clear();
    if (points)
        for (int i = 0; i < area.count; ++i) push_back(CQelCoord2D(points[i].x, points[i].y));
    SetMaxMin();
    SetArea();
    m_Line1.m_Distance = distance1;
    m_Line2.m_Distance = distance2;
}

// Raises each distance to its least value, then rotates the outline to start at its highest
// vertex, the first on a tie (y values 2, 5, 5, 1 start at index 1).
void CQelMSite::CreateCheckLine()
{
    if (m_Line1.m_Distance < m_MinRegLine1) m_Line1.m_Distance = m_MinRegLine1;
    if (m_Line2.m_Distance < m_MinRegLine2) m_Line2.m_Distance = m_MinRegLine2;
    size_t s = 0;
    for (size_t i = 1; i < size(); ++i)
        if ((*this)[i].m_y > (*this)[s].m_y) s = i;
    CQelArea<CQelCoord2D> poly;
    for (size_t i = s; i < size(); ++i) poly.push_back((*this)[i]);
    for (size_t i = 0; i < s; ++i) poly.push_back((*this)[i]);
    m_Line1.CreateCheckline(poly);
    m_Line2.CreateCheckline(poly);
}

// Takes the least over all edges: a point before an edge's start or past its end measures to that
// vertex, one beside its span counts only on the right (v < 0); 2500 is start and cap. Edge
// (0,0)-(10,0) gives 3 for (4,-3), about 2.24 for (12,1).
double CQelMSite::OuterDistance(const CQelCoord2D& p, bool closingEdgeFirst) const
{
    double d = 2500;
    const int n = static_cast<int>(size());
    for (int k = 0; k < n; ++k) {
        const int ai = closingEdgeFirst ? Wrap(k - 1, n) : k;
        const CQelCoord2D& a = (*this)[static_cast<size_t>(ai)];
        const CQelCoord2D& b = (*this)[static_cast<size_t>(Wrap(ai + 1, n))];
        // An edge of no length has no outer side; its neighbours reach its point.
        if (a.m_x == b.m_x && a.m_y == b.m_y) continue;
        double c = 0, s = 0, len = 0;
        CalcCosSin(a, b, &c, &s, &len);
        const double u = (p.m_x - a.m_x) * c + (p.m_y - a.m_y) * s;
        const double v = -(p.m_x - a.m_x) * s + (p.m_y - a.m_y) * c;
        if (u < 0)
            d = std::min(d, std::hypot(u, v));
        else if (u > len)
            d = std::min(d, std::hypot(u - len, v));
        else if (v < 0)
            d = std::min(d, -v);
    }
    return d;
}

double CQelMSite::CalcSiteDistance3(const CQelCoord2D& p) const
{
    if (InArea(p, 1e-5, 1e-5) != 0) return 0;
    return OuterDistance(p, true);
}

// With no inside test, an inside point still measures to the vertices it lies beyond.
double CQelMSite::CalcSiteDistance(const CQelCoord2D& p) const
{
    return OuterDistance(p, false);
}

bool CQelMSite::Serialize2(CQelArchive2& ar)
{
    ar.SerializeClassTag("CQelMSite", 2);
    if (!CQelArea<CQelCoord2D>::Serialize(ar)) return false;
    if (!m_Line1.Serialize(ar)) return false;
    if (!m_Line2.Serialize(ar)) return false;
    return ar.GetError() == 0;
}

bool CQelMSite::Serialize(CQelArchive2& ar, int, void* object, void*)
{
    return static_cast<CQelMSite*>(object)->Serialize2(ar);
}

bool CQelMSite::operator==(const CQelMSite& other) const
{
    return CQelArea<CQelCoord2D>::operator==(other) && m_Line1 == other.m_Line1 && m_Line2 == other.m_Line2;
}

bool CQelMSite::IsNearlyEqual(const CQelMSite& other) const
{
    return CQelArea<CQelCoord2D>::IsNearlyEqual(other) && m_Line1.IsNearlyEqual(other.m_Line1)
           && m_Line2.IsNearlyEqual(other.m_Line2);
}
