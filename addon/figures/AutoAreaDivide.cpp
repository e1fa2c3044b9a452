/*
 * Splits an area contour into signed pieces that become figures. ContourPieces takes arc pieces
 * out of the contour first and leaves a straight polygon. That polygon is either triangulated
 * directly or cut into slabs: Divide1 cuts with axis-parallel lines through block cubes, while
 * ToRect2 turns it to a main direction and Divide3 splits it by vertical rays from vertices. Slabs
 * of four points are tested as rectangles, then trapezoids, and otherwise triangulated. Outline
 * pieces carry plus and hole pieces minus, with some arc lists flipped, and both recursions stop
 * at kMaxDepth.
 */
#include "addon/figures/AutoAreaDivide.hpp"

#include <algorithm>
#include <cmath>

#include "GSDebug.hpp"
#include "library/blocks/QelBlockCube.hpp"
#include "library/geometry/QelCommon.hpp"

namespace {

constexpr double kPi = 3.14159265358979323846;
// Deep enough for outlines of hundreds of vertices; a cut that still goes on
// is taken as a final piece.
constexpr int kMaxDepth = 200;
// A polygon this close to zero area makes no figure.
constexpr double kNilArea = 1e-9;

// Any operator other than plus maps to plus.
COperatorTable::OPERATOR Opposite(COperatorTable::OPERATOR op)
{
    return op == COperatorTable::OPERATOR_PLUS ? COperatorTable::OPERATOR_MINUS : COperatorTable::OPERATOR_PLUS;
}

// Counter-clockwise angle at piece[0] from piece[1] to piece[2], in (0, 2π]: piece[1] at angle 0
// and piece[2] at −π/2 give 3π/2, and two equal directions give a full turn.
double Sweep(const CQelAreaCoord2D& piece)
{
    const CQelCoord2D& c = piece[0];
    const double a1 = std::atan2(piece[1].m_y - c.m_y, piece[1].m_x - c.m_x);
    double a2 = std::atan2(piece[2].m_y - c.m_y, piece[2].m_x - c.m_x);
    if (a2 <= a1)
        a2 += 2 * kPi;
    return a2 - a1;
}

// Sends each vertex, its index and the count to the debug output in the caller's format.
void PrintPolygon(const char* label, const CQelAreaCoord2D& polygon)
{
    const int n = static_cast<int>(polygon.size());
    for (int i = 0; i < n; ++i)
        DBPrintf(label, i, n, polygon[i].m_x, polygon[i].m_y);
}

enum RAY { RAY_NONE, RAY_UP, RAY_DOWN };

// Which way a vertex shoots its vertical ray.
RAY RayOf(const CQelCoord2D& prev, const CQelCoord2D& p, const CQelCoord2D& next)
{
    // Vertical incoming edge: a ray down when it ran down (or stayed) and the next edge goes left,
    // up when it ran up and the next edge goes right, otherwise none.
    if (std::fabs(p.m_x - prev.m_x) <= 1e-6) {
        if (p.m_y <= prev.m_y)
            return next.m_x < p.m_x ? RAY_DOWN : RAY_NONE;
        return next.m_x > p.m_x ? RAY_UP : RAY_NONE;
    }
    // Vertical outgoing edge: a ray up when it runs down after an edge going right, down when it
    // runs up after an edge going left.
    if (std::fabs(next.m_x - p.m_x) <= 1e-6) {
        if (next.m_y <= p.m_y)
            return p.m_x > prev.m_x ? RAY_UP : RAY_NONE;
        return p.m_x < prev.m_x ? RAY_DOWN : RAY_NONE;
    }
    // 0 right-up, 1 left-up, 2 left-down, 3 right-down.
    const auto dir = [](const CQelCoord2D& u, const CQelCoord2D& v) {
        const bool right = v.m_x > u.m_x;
        const bool up = v.m_y > u.m_y;
        return right ? (up ? 0 : 3) : (up ? 1 : 2);
    };
    // Rows are the incoming direction and columns the outgoing one: right-up then right-down (a
    // peak) gives up, left-down then left-up gives down.
    static constexpr RAY table[4][4] = {
        {RAY_UP, RAY_NONE, RAY_NONE, RAY_UP},
        {RAY_UP, RAY_DOWN, RAY_DOWN, RAY_NONE},
        {RAY_NONE, RAY_DOWN, RAY_DOWN, RAY_NONE},
        {RAY_UP, RAY_NONE, RAY_UP, RAY_UP},
    };
    return table[dir(prev, p)][dir(p, next)];
}

// Exact comparison with no tolerance.
bool SamePoints(const CQelAreaCoord2D& a, const CQelAreaCoord2D& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].m_x != b[i].m_x || a[i].m_y != b[i].m_y)
            return false;
    return true;
}

CAutoAreaPiece MakePiece(CAutoAreaPiece::KIND kind, CQelAreaCoord2D points, COperatorTable::OPERATOR op,
                         bool polygon)
{
    CAutoAreaPiece piece;
    piece.m_Kind = kind;
    piece.m_Points = std::move(points);
    piece.m_Operator = op;
    piece.m_bPolygon = polygon;
    return piece;
}

} // namespace

// --- CAngleArray -------------------------------------------------------------

void CAngleArray::Add(double angle)
{
    // An angle within 1e-6 of a stored one counts toward it, and the stored angle keeps its first
    // value.
    for (Item& item : m_Items) {
        if (std::fabs(item.m_Angle - angle) <= 1e-6) {
            ++item.m_Count;
            return;
        }
    }
    m_Items.push_back({angle, 1});
}

const CAngleArray::Item* CAngleArray::SearchMaxItem() const
{
    // Strict > sends ties to the earliest item; null when there are no items.
    const Item* best = nullptr;
    for (const Item& item : m_Items)
        if (best == nullptr || item.m_Count > best->m_Count)
            best = &item;
    return best;
}

// --- pieces ------------------------------------------------------------------

double CAutoAreaPiece::GetArea() const
{
    switch (m_Kind) {
    case KIND_ARC:
    case KIND_ARCCENTER: {
        // Point 0 is the centre, point 1 fixes the radius and the sweep runs to point 2.
        if (m_Points.size() < 3)
            return 0.0;
        const double r = std::hypot(m_Points[1].m_x - m_Points[0].m_x, m_Points[1].m_y - m_Points[0].m_y);
        const double theta = Sweep(m_Points);
        // KIND_ARC is the sector r²θ/2 and KIND_ARCCENTER the segment beyond the chord: r 2 and θ
        // π/2 give π and π − 2 ≈ 1.14.
        return m_Kind == KIND_ARC ? r * r * theta / 2 : r * r * (theta - std::sin(theta)) / 2;
    }
    default:
        // Every other kind is the unsigned polygon area.
        return std::fabs(m_Points.Area());
    }
}

void AddCoord(const CQelAreaCoord2D& a, CQelAreaCoord2D& out, int first, int last)
{
    const int n = static_cast<int>(a.size());
    // Nothing is added on empty input or an index out of range.
    if (n == 0 || first < 0 || last < 0 || first >= n || last >= n)
        return;
    // Inclusive walk with wrap: n 5, first 3, last 1 give 3, 4, 0, 1; first equal to last gives
    // one point.
    for (int i = first;; i = i + 1 == n ? 0 : i + 1) {
        out.push_back(a[i]);
        if (i == last)
            break;
    }
}

namespace autoarea {

void Divide1(CQelBlockCube& block, bool horizontal, std::vector<CQelBlockCube>& pieces, int depth)
{
    const int n = static_cast<int>(block.m_Coord.size());
    const auto along = [horizontal](const CQelCoord2D& a, const CQelCoord2D& b) {
        return horizontal ? b.m_y - a.m_y : b.m_x - a.m_x;
    };
    for (int i = 0; depth < kMaxDepth && i < n; ++i) {
        const CQelCoord2D p(block.m_Coord[i].m_x, block.m_Coord[i].m_y);
        const CQelBlockCoord& ba = block.m_Coord[i == 0 ? n - 1 : i - 1];
        const CQelBlockCoord& bb = block.m_Coord[i + 1 == n ? 0 : i + 1];
        const double dIn = along(CQelCoord2D(ba.m_x, ba.m_y), p);
        const double dOut = along(p, CQelCoord2D(bb.m_x, bb.m_y));
        // Cuts at a vertex whose incoming edge is flat along the compared axis, or whose two edges
        // keep going the same way, so the line passes a vertex that is no turning point.
        const bool cut = std::fabs(dIn) <= 1e-6 || (dIn > 1e-6 && dOut > 1e-6) || (dIn < -1e-6 && dOut < -1e-6);
        if (!cut)
            continue;
        // A second point one unit away along x (or along y) fixes the cut line through p.
        const CQelCoord2D q = horizontal ? CQelCoord2D(p.m_x + 1, p.m_y) : CQelCoord2D(p.m_x, p.m_y + 1);
        std::vector<CQelBlockCube> parts;
        // A line that does not split the block moves on to the next vertex.
        if (!block.Divide(nullptr, p, q, parts, static_cast<CQelBlockCube::DELETEMASK>(0)) || parts.size() < 2)
            continue;
        for (CQelBlockCube& part : parts) {
            part.DeleteOnLine();
            part.SetMinMax();
            // A sliver is no piece: it cannot be cut and makes no figure.
            if (part.m_Coord.size() < 3 || part.Menseki() <= kNilArea)
                continue;
            // Both plane equations are rebuilt before the part is cut again.
            part.GetPlaneEquation(false);
            part.GetPlaneEquation(true);
            Divide1(part, horizontal, pieces, depth + 1);
        }
        // Only the first successful cut is used at this level; its parts were cut further.
        return;
    }
    // No cut, or the depth limit, makes the block a final piece.
    pieces.push_back(block);
}

void ToRect1(const CQelAreaCoord2D& polygon, CAutoCutType::AUTOCUTTYPE type, CQelAreaCoord2DArray& pieces)
{
    if (polygon.size() < 3 || std::fabs(polygon.Area()) <= kNilArea)
        return;
    CQelBlockCube block;
    block.FromArea(polygon);
    std::vector<CQelBlockCube> blocks;
    // Any type other than horizontal cuts with lines along y.
    Divide1(block, type == CAutoCutType::AUTOCUTTYPE_HORIZONTAL, blocks);
    for (const CQelBlockCube& b : blocks) {
        CQelAreaCoord2D piece;
        for (const CQelBlockCoord& v : b.m_Coord)
            piece.push_back(CQelCoord2D(v.m_x, v.m_y));
        // Each slab gets its extent and area.
        piece.SetMaxMin();
        piece.SetArea();
        pieces.push_back(piece);
    }
}

// Most frequent edge direction taken modulo a quarter turn, in [0, π/2).
double GetMainDirection(const CQelAreaCoord2D& polygon)
{
    CAngleArray angles;
    const std::size_t n = polygon.size();
    for (std::size_t i = 0; i < n; ++i) {
        const CQelCoord2D& prev = polygon[i == 0 ? n - 1 : i - 1];
        const CQelCoord2D& p = polygon[i];
        double a = std::atan2(p.m_y - prev.m_y, p.m_x - prev.m_x);
        // atan2 gives (−π, π], and adding π to negatives brings every angle into (0, π].
        if (a < 0)
            a += kPi;
        // Folding by whole quarter turns: an edge running along -x is at pi
        // and must meet the edges along +x at 0.
        while (a >= kPi / 2)
            a -= kPi / 2;
        // Rounding can leave a folded angle just below π/2, which is the same direction as 0.
        if (a > kPi / 2 - 1e-6)
            a = 0.0;
        angles.Add(a);
    }
    // A rectangle turned by 30° has edges at 30°, 120°, −150° and −60°, all folding to 30°; no
    // edges give 0.
    if (angles.m_Items.size() < 2)
        return angles.m_Items.empty() ? 0.0 : angles.m_Items.front().m_Angle;
    return angles.SearchMaxItem()->m_Angle;
}

void ToRect2(CQelAreaCoord2D& polygon, bool cross, bool mainDirection, CQelAreaCoord2DArray& pieces)
{
    // Without cross the slabs run a quarter turn from the main direction.
    double theta = mainDirection ? GetMainDirection(polygon) : 0.0;
    if (!cross)
        theta += kPi / 2;
    const double c = std::cos(theta);
    const double s = std::sin(theta);
    // Turns the caller's polygon in place by −theta, so Divide3's vertical rays run at theta + π/2
    // in the original frame.
    for (CQelCoord2D& p : polygon) {
        const double x = p.m_x * c + p.m_y * s;
        const double y = p.m_y * c - p.m_x * s;
        p.m_x = x;
        p.m_y = y;
    }
    // Only the pieces this call adds are turned back by +theta; earlier entries of pieces stay as
    // they are.
    const std::size_t first = pieces.size();
    Divide3(polygon, pieces);
    for (std::size_t k = first; k < pieces.size(); ++k) {
        for (CQelCoord2D& p : pieces[k]) {
            const double x = p.m_x * c - p.m_y * s;
            const double y = p.m_y * c + p.m_x * s;
            p.m_x = x;
            p.m_y = y;
        }
        pieces[k].SetMaxMin();
    }
}

void Divide3(CQelAreaCoord2D a, CQelAreaCoord2DArray& pieces, int depth)
{
    // The copy is cleaned with DeleteOnLine before n is taken.
    a.DeleteOnLine();
    const int n = static_cast<int>(a.size());
    // Only polygons with more than four vertices are split; triangles, quadrilaterals and anything
    // at the depth limit fall through as final pieces.
    for (int i = 0; n > 4 && depth < kMaxDepth && i < n; ++i) {
        const CQelCoord2D& p = a[i];
        const RAY ray = RayOf(a[i == 0 ? n - 1 : i - 1], p, a[i + 1 == n ? 0 : i + 1]);
        if (ray == RAY_NONE)
            continue;
        bool found = false;
        bool onVertex = false;
        double best = 0.0;
        int hit = 0;
        const auto offer = [&](double t, bool vertex, int index) {
            // Only hits strictly beyond p in the ray's direction count, and the nearest by |t|
            // wins; the two edges meeting at p give t 0 and never count.
            const bool beyond = ray == RAY_UP ? t > 1e-6 : t < -1e-6;
            if (!beyond || (found && std::fabs(t) >= std::fabs(best)))
                return;
            found = true;
            best = t;
            onVertex = vertex;
            hit = index;
        };
        for (int j = 0; j < n; ++j) {
            const int jp = j == 0 ? n - 1 : j - 1;
            const double ax = a[jp].m_x - p.m_x, ay = a[jp].m_y - p.m_y;
            const double bx = a[j].m_x - p.m_x, by = a[j].m_y - p.m_y;
            // An edge with an end off p's x is hit at the interpolated y where it spans that x; an
            // edge lying on that x offers both its ends as vertex hits.
            if (std::fabs(ax) > 1e-6 || std::fabs(bx) > 1e-6) {
                if ((ax <= 0 && 0 <= bx) || (ax >= 0 && 0 >= bx))
                    offer(ay + (by - ay) * (-ax) / (bx - ax), false, jp);
            } else {
                offer(ay, true, jp);
                offer(by, true, j);
            }
        }
        if (!found)
            continue;
        const CQelCoord2D q(p.m_x, p.m_y + best);
        CQelAreaCoord2D part1, part2;
        if (onVertex) {
            // A vertex hit splits the polygon along p to that vertex, both parts sharing the two
            // points.
            AddCoord(a, part1, i, hit);
            AddCoord(a, part2, hit, i);
        } else {
            // An edge hit on edge k→k+1 with n 6, i 1, k 4 gives 1, 2, 3, 4, q and 5, 0, 1, q; q
            // is not added where it already ends a part.
            const int k = hit;
            AddCoord(a, part1, i, k);
            if (!part1.front().IsNearlyEqual(q) && !part1.back().IsNearlyEqual(q))
                part1.push_back(q);
            AddCoord(a, part2, k + 1 == n ? 0 : k + 1, i);
            if (!part2.front().IsNearlyEqual(q) && !part2.back().IsNearlyEqual(q))
                part2.push_back(q);
        }
        // A part that is no polygon, or the whole again, does not split.
        if (part1.size() < 3 || part2.size() < 3 || SamePoints(part1, a) || SamePoints(part2, a))
            continue;
        PrintPolygon("Area :%2d/%2d:%10.3lf, %10.3lf\n", a);
        PrintPolygon("Area1:%2d/%2d:%10.3lf, %10.3lf\n", part1);
        PrintPolygon("Area2:%2d/%2d:%10.3lf, %10.3lf\n", part2);
        // One split per level; each part is split further on its own.
        Divide3(part1, pieces, depth + 1);
        Divide3(part2, pieces, depth + 1);
        return;
    }
    // Cleaned again, then degenerate or near-zero polygons are dropped.
    a.DeleteOnLine();
    if (a.size() < 3 || std::fabs(a.Area()) <= kNilArea)
        return;
    a.SetMaxMin();
    pieces.push_back(a);
}

void TrianglePieces(const CQelAreaCoord2D& polygon, COperatorTable::OPERATOR op, CAutoAreaPieceArray& out)
{
    if (polygon.size() < 3 || std::fabs(polygon.Area()) <= kNilArea)
        return;
    // A vertex in the middle of an edge would stop the triangulation and
    // leave the area without figures.
    CQelAreaCoord2D ccw = polygon;
    ccw.DeleteOnLine();
    if (ccw.size() < 3)
        return;
    // Reversed when the signed area is negative, so the triangulation gets a positive one.
    if (ccw.Area() < 0)
        std::reverse(ccw.begin(), ccw.end());
    CQelAreaCoord2DArray triangles;
    // A failed triangulation adds nothing for this polygon.
    if (!ccw.Triangulate(triangles))
        return;
    for (const CQelAreaCoord2D& t : triangles)
        out.push_back(MakePiece(CAutoAreaPiece::KIND_TRIANGLE, t, op, true));
}

void QuadPieces(const CQelAreaCoord2D& quad, COperatorTable::OPERATOR op, CAutoAreaPieceArray& out)
{
    // Indexes wrap around the four corners.
    const auto at = [&quad](int i) -> const CQelCoord2D& { return quad[static_cast<std::size_t>(i % 4)]; };
    for (int i = 0; i < 4; ++i) {
        double c = 1, s = 0, len = 0;
        CalcCosSin(at(i), at(i + 1), &c, &s, &len);
        const double d2x = at(i + 2).m_x - at(i).m_x, d2y = at(i + 2).m_y - at(i).m_y;
        const double d3x = at(i + 3).m_x - at(i).m_x, d3y = at(i + 3).m_y - at(i).m_y;
        // With c, s and len from CalcCosSin for edge i→i+1, corner i+2 must lie at len along it,
        // corner i+3 at 0, and both at the same offset across it, within 2e-5; the quad keeps its
        // given order.
        if (std::fabs(d2x * c + d2y * s - len) <= 2e-5 && std::fabs(d3x * c + d3y * s) <= 2e-5 &&
            std::fabs((c * d2y - s * d2x) - (c * d3y - s * d3x)) <= 2e-5) {
            out.push_back(MakePiece(CAutoAreaPiece::KIND_RECT, quad, op, true));
            return;
        }
    }
    const auto direction = [&at](int k) {
        return std::atan2(at(k + 1).m_y - at(k).m_y, at(k + 1).m_x - at(k).m_x);
    };
    // Edges i and i+2 running opposite ways (a difference of ±π) make a trapezoid whose points
    // start at corner i, so its first edge is a parallel side.
    for (int i = 0; i < 4; ++i) {
        const double d = direction(i) - direction(i + 2);
        if (std::fabs(d - kPi) <= 1e-6 || std::fabs(d + kPi) <= 1e-6) {
            CQelAreaCoord2D points;
            for (int k = 0; k < 4; ++k)
                points.push_back(at(i + k));
            out.push_back(MakePiece(CAutoAreaPiece::KIND_TRAPEZOID, points, op, true));
            return;
        }
    }
    // Neither shape: the quad is triangulated.
    TrianglePieces(quad, op, out);
}

void RectPieces(const CQelAreaCoord2D& polygon, const CAutoCutType& cut, COperatorTable::OPERATOR op,
                CAutoAreaPieceArray& out)
{
    CQelAreaCoord2DArray pieces;
    // Any other cut type produces no slabs, so nothing is added.
    if (cut.m_Type == CAutoCutType::AUTOCUTTYPE_HORIZONTAL || cut.m_Type == CAutoCutType::AUTOCUTTYPE_VERTICAL) {
        ToRect1(polygon, cut.m_Type, pieces);
    } else if (cut.m_Type == CAutoCutType::AUTOCUTTYPE_MAINDIRECTION) {
        if (polygon.size() < 3 || std::fabs(polygon.Area()) <= kNilArea)
            return;
        // ToRect2 turns its polygon in place, so it gets a copy.
        CQelAreaCoord2D rotated = polygon;
        ToRect2(rotated, cut.m_bCross, cut.m_bMainDirection, pieces);
    }
    for (const CQelAreaCoord2D& piece : pieces) {
        // Four points go to the rectangle and trapezoid tests, three are a triangle as they are,
        // any other count is triangulated.
        if (piece.size() == 4)
            QuadPieces(piece, op, out);
        else if (piece.size() == 3)
            out.push_back(MakePiece(CAutoAreaPiece::KIND_TRIANGLE, piece, op, true));
        else
            TrianglePieces(piece, op, out);
    }
}

void ArcPieces(CQelCoord3DCrsPntArray& contour, bool hole, CAutoAreaPieceArray& out, CQelAreaCoord2D& polygon)
{
    // Reverses the caller's contour for a hole.
    if (hole)
        contour.Reverse();
    CQelAreaCoord2DArray cwOver, cwUpTo, ccwOver, ccwUpTo;
    contour.SeparateToPolygonAndArc(polygon, cwOver, cwUpTo, ccwOver, ccwUpTo);
    // Outline pieces add and hole pieces subtract; cwOver and cwUpTo take the opposite operator of
    // ccwOver and ccwUpTo, the Over lists becoming KIND_ARC sectors and the UpTo lists
    // KIND_ARCCENTER segments.
    const COperatorTable::OPERATOR op = hole ? COperatorTable::OPERATOR_MINUS : COperatorTable::OPERATOR_PLUS;
    for (const CQelAreaCoord2D& p : cwOver)
        out.push_back(MakePiece(CAutoAreaPiece::KIND_ARC, p, Opposite(op), false));
    for (const CQelAreaCoord2D& p : ccwOver)
        out.push_back(MakePiece(CAutoAreaPiece::KIND_ARC, p, op, false));
    for (const CQelAreaCoord2D& p : cwUpTo)
        out.push_back(MakePiece(CAutoAreaPiece::KIND_ARCCENTER, p, Opposite(op), false));
    for (const CQelAreaCoord2D& p : ccwUpTo)
        out.push_back(MakePiece(CAutoAreaPiece::KIND_ARCCENTER, p, op, false));
}

void ContourPieces(CQelCoord3DCrsPntArray& contour, bool hole, const CAutoCutType& cut, CAutoAreaPieceArray& out)
{
    CQelAreaCoord2D polygon;
    // Arcs come out first and leave the straight polygon in polygon, which then gets the same
    // operator.
    ArcPieces(contour, hole, out, polygon);
    const COperatorTable::OPERATOR op = hole ? COperatorTable::OPERATOR_MINUS : COperatorTable::OPERATOR_PLUS;
    if (cut.m_Type == CAutoCutType::AUTOCUTTYPE_NONE)
        TrianglePieces(polygon, op, out);
    else
        RectPieces(polygon, cut, op, out);
}

} // namespace autoarea
