// Triangulation of simple counter-clockwise plane polygons.
#include "library/geometry/QelArea.hpp"
#include "library/geometry/QelTriangulator.hpp"

// Returns the indices of the vertices where the outline turns right from the previous point,
// through this one, to the next, with neighbours wrapping at both ends. For a counter-clockwise
// outline these are the reflex corners.
std::vector<int> CQelAreaCoord2D::IsOukata() const
{
    std::vector<int> reflex;
    const int n = static_cast<int>(size());
    for (int i = 0; i < n; ++i) {
        const CQelCoord2D& p = (*this)[i == 0 ? n - 1 : i - 1];
        const CQelCoord2D& q = (*this)[i == n - 1 ? 0 : i + 1];
        if (qel_triangulate::TurnsRight(p, (*this)[i], q)) reflex.push_back(i);
    }
    return reflex;
}

// Returns every vertex other than k and its two neighbours that k's DiagonalCone admits, in index
// order; nothing here sorts them by distance.
std::vector<int> CQelAreaCoord2D::CutBlockSearchNearistPoint(int k) const
{
    const int n = static_cast<int>(size());
    const int prev = k == 0 ? n - 1 : k - 1;
    const int next = k == n - 1 ? 0 : k + 1;
    const qel_triangulate::DiagonalCone cone(at(static_cast<size_t>(prev)), at(static_cast<size_t>(k)),
                                             at(static_cast<size_t>(next)));
    std::vector<int> candidates;
    for (int j = 0; j < n; ++j) {
        if (j == prev || j == k || j == next) continue;
        if (cone.Admits((*this)[j])) candidates.push_back(j);
    }
    return candidates;
}

bool qel_triangulate::LineFrame::CrossesNear(const CQelCoord2D& c, const CQelCoord2D& d, double cn,
                                             double dn) const
{
    // ct and dt place c and d along the frame's axis from (m_ax, m_ay); cn and dn are the offsets
    // across it supplied by the caller. When both offsets are zero, c-d lies on the line and
    // counts if either end falls strictly inside (0, m_len). Otherwise the meeting point has to
    // lie strictly inside both the frame and c-d, so touching ends never count.
    const double ct = (c.m_x - m_ax) * m_ux + (c.m_y - m_ay) * m_uy;
    const double dt = (d.m_x - m_ax) * m_ux + (d.m_y - m_ay) * m_uy;
    if (fcmp6(cn) == 0 && fcmp6(dn) == 0)
        return (fcmp6(ct) > 0 && fcmp6(ct - m_len) < 0) || (fcmp6(dt) > 0 && fcmp6(dt - m_len) < 0);
    // Equal offsets mean c-d runs parallel to the line and never meets it.
    if (fcmp6(cn - dn) == 0) return false;
    const double t = (0 - cn) * (dt - ct) / (dn - cn) + ct;
    if (!(fcmp6(t) > 0 && fcmp6(t - m_len) < 0)) return false;
    const double xx = m_ax + t * m_ux;
    const double xy = m_ay + t * m_uy;
    const double M = std::sqrt((d.m_x - c.m_x) * (d.m_x - c.m_x) + (d.m_y - c.m_y) * (d.m_y - c.m_y));
    const double w = ((xx - c.m_x) * (d.m_x - c.m_x) + (xy - c.m_y) * (d.m_y - c.m_y)) / M;
    return fcmp6(w) > 0 && fcmp6(w - M) < 0;
}

bool CQelAreaCoord2D::IsLineCrossed2(const CQelCoord2D& a, const CQelCoord2D& b, const CQelCoord2D& c,
                                     const CQelCoord2D& d, CQelCoord2D*)
{
    // The fifth argument is never written.
    return qel_triangulate::LineFrame(a, b).Crosses(c, d);
}

bool CQelAreaCoord2D::CheckCross2(const CQelCoord2D& p1, const CQelCoord2D& p2, int a, int) const
{
    const int n = static_cast<int>(size());
    // Tests p1-p2 against every edge b -> b+1 except edge a (the fourth argument is unused). A
    // vertex elsewhere that coincides with p1, or any crossing, fails the test.
    for (int step = 0; step < n; ++step) {
        const int b = step == 0 ? n - 1 : step - 1;
        if (b == a) continue;
        const CQelCoord2D& vb = (*this)[b];
        const CQelCoord2D& vb1 = (*this)[b == n - 1 ? 0 : b + 1];
        if (length_2point(p1, vb) <= 1e-6) return false;
        if (IsLineCrossed2(p1, p2, vb, vb1)) return false;
    }
    return true;
}

bool CQelAreaCoord2D::CheckCross2() const
{
    const int n = static_cast<int>(size());
    // True when no edge of the outline crosses another.
    for (int step = 0; step < n; ++step) {
        const int a = step == 0 ? n - 1 : step - 1;
        const int a1 = a == n - 1 ? 0 : a + 1;
        if (!CheckCross2((*this)[a], (*this)[a1], a, a1)) return false;
    }
    return true;
}

bool CQelAreaCoord2D::Triangulate(CQelAreaCoord2DArray& out) const
{
    return qel_triangulate::Triangulate(*this, out, false);
}

bool CQelAreaCoord2D::TriangulateOld(CQelAreaCoord2DArray& out) const
{
    return qel_triangulate::Triangulate(*this, out, true);
}
