#pragma once
// The cutting of a plane polygon into triangles, done without recursion and
// without copying the polygon per tried diagonal. The members of
// CQelAreaCoord2D and this engine share the small tests below, so that both
// reach every decision through the same arithmetic.

#include <cmath>

#include "library/geometry/QelArea.hpp"

namespace qel_triangulate {

// True when the outline turns right at v (p before it, q after it); no
// tolerance, so a vertex on the line through its neighbours is not reflex.
inline bool TurnsRight(const CQelCoord2D& p, const CQelCoord2D& v, const CQelCoord2D& q)
{
    const double cross = (v.m_x - p.m_x) * (q.m_y - v.m_y) - (v.m_y - p.m_y) * (q.m_x - v.m_x);
    return cross < 0;
}

// Signed area of the triangle a, b, c (plan), summed as the polygon's Area()
// sums it, so that the apex test agrees with it bit for bit.
template <class T>
double TriangleArea(const T& a, const T& b, const T& c)
{
    double sum = 0.0;
    sum += (c.m_x - a.m_x) * (c.m_y + a.m_y);
    sum += (a.m_x - b.m_x) * (a.m_y + b.m_y);
    sum += (b.m_x - c.m_x) * (b.m_y + c.m_y);
    return sum * 0.5;
}

// The segment a-b's own frame, worked out once for the crossing tests of many
// segments against it: CQelAreaCoord2D::IsLineCrossed2 is Crosses of it.
class LineFrame {
public:
    LineFrame() = default;
    LineFrame(const CQelCoord2D& a, const CQelCoord2D& b)
        : m_ax(a.m_x), m_ay(a.m_y),
          m_len(std::sqrt((b.m_x - a.m_x) * (b.m_x - a.m_x) + (b.m_y - a.m_y) * (b.m_y - a.m_y))),
          m_ux((b.m_x - a.m_x) / m_len), m_uy((b.m_y - a.m_y) / m_len)
    {
    }

    // Whether c-d crosses a-b inside both, 1e-6 from their ends, or lies on
    // it overlapping its inside.
    bool Crosses(const CQelCoord2D& c, const CQelCoord2D& d) const
    {
        const double cn = Normal(c);
        const double dn = Normal(d);
        return !OneSide(cn, dn) && CrossesNear(c, d, cn, dn);
    }

    // Signed distance of c from the line (left positive).
    double Normal(const CQelCoord2D& c) const { return -(c.m_x - m_ax) * m_uy + (c.m_y - m_ay) * m_ux; }
    // Both ends clearly on one side: no crossing, the common answer.
    static bool OneSide(double cn, double dn) { return (cn > 1e-6 && dn > 1e-6) || (cn < -1e-6 && dn < -1e-6); }
    // The rest of the test, given the ends' normal distances.
    bool CrossesNear(const CQelCoord2D& c, const CQelCoord2D& d, double cn, double dn) const;

private:
    double m_ax = 0, m_ay = 0, m_len = 0, m_ux = 0, m_uy = 0;
};

// The frame at vertex v whose x axis continues the edge from p: a diagonal
// from v may end at a point whose angle is at least that of the next vertex.
class DiagonalCone {
public:
    DiagonalCone() = default;
    DiagonalCone(const CQelCoord2D& p, const CQelCoord2D& v, const CQelCoord2D& next) : m_v(v)
    {
        CalcCosSin(p, v, &m_cs, &m_sn, nullptr);
        m_a0 = Angle(next);
    }
    double Angle(const CQelCoord2D& q) const
    {
        const double lx = (q.m_x - m_v.m_x) * m_cs + (q.m_y - m_v.m_y) * m_sn;
        const double ly = -(q.m_x - m_v.m_x) * m_sn + (q.m_y - m_v.m_y) * m_cs;
        return std::atan2(ly, lx);
    }
    bool Admits(const CQelCoord2D& q) const { return Angle(q) >= m_a0; }

private:
    CQelCoord2D m_v;
    double m_cs = 0, m_sn = 0, m_a0 = 0;
};

// Appends a triangulation of poly to out. With apexFirst the polygon itself
// takes the apex step whatever its vertices; its remainders are cut as usual.
bool Triangulate(const CQelAreaCoord2D& poly, CQelAreaCoord2DArray& out, bool apexFirst);

} // namespace qel_triangulate
