/*
 * Builds test outlines and reference answers, worked out edge by edge or step by step, for the
 * measurement-line tests to compare against. Outline copies points into a CQelArea and calls
 * SetMaxMin once they are in. BruteDistance takes the smallest point-to-segment distance over
 * every edge, including the closing one. SampleLine walks a built CClineData piece by piece and
 * returns evenly spaced points along its segments and arcs.
 */
#pragma once
// Outlines and brute-force measures for the measurement-line tests.

#include "library/geometry/QelArea.hpp"
#include "library/site/QelClineData.hpp"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

namespace sitetest {

inline CQelArea<CQelCoord2D> Outline(const std::vector<CQelCoord2D>& points)
{
    CQelArea<CQelCoord2D> poly;
    poly.assign(points.begin(), points.end());
    poly.SetMaxMin();
    return poly;
}

inline CQelArea<CQelCoord2D> Square10()
{
    return Outline({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
}

// Distance from p to the closed outline, edge by edge.
inline double BruteDistance(const CQelArea<CQelCoord2D>& poly, const CQelCoord2D& p)
{
    double best = DBL_MAX;
    const size_t n = poly.size();
    for (size_t i = 0; i < n; ++i) {
        const CQelCoord2D& a = poly[i];
        // The modulo wraps the last vertex back to the first, so the closing edge is measured too.
        const CQelCoord2D& b = poly[(i + 1) % n];
        const double dx = b.m_x - a.m_x, dy = b.m_y - a.m_y;
        const double l2 = dx * dx + dy * dy;
        double t = l2 > 0 ? ((p.m_x - a.m_x) * dx + (p.m_y - a.m_y) * dy) / l2 : 0;
        // t projects p onto the edge, and a zero-length edge falls back to its start. The clamp
        // keeps the nearest point on the segment: for edge (0, 0)-(10, 0) and p = (15, 3), t = 1.5
        // becomes 1, giving hypot(5, 3).
        t = std::clamp(t, 0.0, 1.0);
        best = std::min(best, std::hypot(a.m_x + t * dx - p.m_x, a.m_y + t * dy - p.m_y));
    }
    return best;
}

// Points along every piece of a built line: segment interiors and arcs.
inline std::vector<CQelCoord2D> SampleLine(const CClineData& line, int perPiece)
{
    std::vector<CQelCoord2D> out;
    const double pi = std::atan2(0.0, -1.0);
    // Stops before an entry marked as the end. An arc consumes begin, centre and end, so i moves
    // 2; a segment moves 1. Each piece's last point is thus the next piece's first.
    for (size_t i = 0; i + 1 < line.size() && !line[i + 1].IsEnd();) {
        const CCrspnt& a = line[i];
        if (line[i + 1].IsCenter() && i + 2 < line.size()) {
            const CCrspnt& c = line[i + 1];
            const CCrspnt& b = line[i + 2];
            const double a0 = std::atan2(a.m_y - c.m_y, a.m_x - c.m_x);
            double sweep = std::atan2(b.m_y - c.m_y, b.m_x - c.m_x) - a0;
            // The sweep runs counterclockwise: begin at 90 degrees and end at 0 gives -90, wrapped
            // to 270.
            if (sweep < 0) sweep += 2 * pi;
            for (int k = 0; k <= perPiece; ++k) {
                const double t = a0 + sweep * k / perPiece;
                // The radius is line.m_Distance, not the begin point's distance from the centre.
                // Each piece yields perPiece + 1 points, so shared ends appear twice.
                out.emplace_back(c.m_x + line.m_Distance * std::cos(t), c.m_y + line.m_Distance * std::sin(t));
            }
            i += 2;
        } else {
            const CCrspnt& b = line[i + 1];
            for (int k = 0; k <= perPiece; ++k) {
                const double t = static_cast<double>(k) / perPiece;
                out.emplace_back(a.m_x + (b.m_x - a.m_x) * t, a.m_y + (b.m_y - a.m_y) * t);
            }
            i += 1;
        }
    }
    return out;
}

} // namespace sitetest
