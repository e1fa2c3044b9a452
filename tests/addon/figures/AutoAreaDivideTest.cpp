// Cutting automatic areas' contours into figure pieces: the cut types on
// known shapes, arcs, holes, the main direction, and area conservation on
// random outlines against an independent shoelace sum.

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <tuple>

#include "addon/figures/AutoAreaDivide.hpp"

namespace {

// π to double precision, used for the expected angles and arc areas.
constexpr double kPi = 3.14159265358979323846;

// A test vertex whose type defaults to a plain vertex; CENTER_CCW or CENTER_CW marks the point as
// the centre of an arc between its neighbours.
struct Vertex {
    double x, y;
    int type = CQelCoord3DCrsPnt::VERTEX;
};

// A closed contour: the first vertex repeated at the end.
CQelCoord3DCrsPntArray Contour(const std::vector<Vertex>& points)
{
    // The contour is closed by repeating the first point at the end, and an empty list stays
    // empty. kRect, for example, gives five points ending at (0, 0).
    CQelCoord3DCrsPntArray c;
    for (const Vertex& v : points)
        c.push_back(CQelCoord3DCrsPnt(CQelCoord3D(v.x, v.y, 0), v.type));
    if (!c.empty())
        c.push_back(c.front());
    return c;
}

CQelAreaCoord2D Polygon(const std::vector<std::pair<double, double>>& points)
{
    CQelAreaCoord2D p;
    for (auto [x, y] : points)
        p.push_back(CQelCoord2D(x, y));
    return p;
}

double Shoelace(const std::vector<std::pair<double, double>>& p)
{
    // Signed area, positive for counter-clockwise outlines. For kRect the terms are 0, 40, 40 and
    // 0, so 80 / 2 = 40.
    double sum = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const auto& a = p[i];
        const auto& b = p[(i + 1) % p.size()];
        sum += a.first * b.second - b.first * a.second;
    }
    return sum / 2;
}

double SignedSum(const CAutoAreaPieceArray& pieces)
{
    double sum = 0;
    for (const CAutoAreaPiece& p : pieces)
        sum += p.m_Operator == COperatorTable::OPERATOR_PLUS ? p.GetArea() : -p.GetArea();
    return sum;
}

// Main direction defaults to on and cross to off.
CAutoCutType Cut(CAutoCutType::AUTOCUTTYPE type, bool cross = false, bool mainDirection = true)
{
    CAutoCutType cut;
    cut.m_Type = type;
    cut.m_bCross = cross;
    cut.m_bMainDirection = mainDirection;
    return cut;
}

CAutoAreaPieceArray Pieces(const std::vector<Vertex>& points, const CAutoCutType& cut, bool hole = false)
{
    CQelCoord3DCrsPntArray contour = Contour(points);
    CAutoAreaPieceArray out;
    // hole marks an inner contour, whose pieces are expected to subtract.
    autoarea::ContourPieces(contour, hole, cut, out);
    return out;
}

std::vector<CAutoAreaPiece::KIND> Kinds(const CAutoAreaPieceArray& pieces)
{
    std::vector<CAutoAreaPiece::KIND> kinds;
    for (const CAutoAreaPiece& p : pieces)
        kinds.push_back(p.m_Kind);
    return kinds;
}

bool Inside(const CQelAreaCoord2D& poly, double x, double y)
{
    bool in = false;
    // An even-odd ray cast towards +x: each edge straddling y whose crossing lies right of x flips
    // the result, and j trails i so the last edge closes the polygon.
    for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const CQelCoord2D& a = poly[i];
        const CQelCoord2D& b = poly[j];
        if ((a.m_y > y) != (b.m_y > y) && x < (b.m_x - a.m_x) * (y - a.m_y) / (b.m_y - a.m_y) + a.m_x)
            in = !in;
    }
    return in;
}

using K = CAutoAreaPiece;

const std::vector<Vertex> kRect{{0, 0}, {10, 0}, {10, 4}, {0, 4}};
// An L of area 14: a 4 by 2 base plus a 2 by 3 upright, with its inner corner at (2, 2).
const std::vector<Vertex> kL{{0, 0}, {4, 0}, {4, 2}, {2, 2}, {2, 5}, {0, 5}};

// --- known shapes -------------------------------------------------------------

TEST(AutoAreaDivide, ARectangleIsTwoTrianglesUncutAndOneRectangleInBands)
{
    // With no cut, a rectangle splits along a diagonal into two triangles.
    EXPECT_EQ(Kinds(Pieces(kRect, Cut(CAutoCutType::AUTOCUTTYPE_NONE))),
              (std::vector<K::KIND>{K::KIND_TRIANGLE, K::KIND_TRIANGLE}));
    for (auto type : {CAutoCutType::AUTOCUTTYPE_HORIZONTAL, CAutoCutType::AUTOCUTTYPE_VERTICAL,
                      CAutoCutType::AUTOCUTTYPE_MAINDIRECTION}) {
        const CAutoAreaPieceArray pieces = Pieces(kRect, Cut(type));
        EXPECT_EQ(Kinds(pieces), std::vector<K::KIND>{K::KIND_RECT}) << type;
        EXPECT_NEAR(SignedSum(pieces), 40.0, 1e-9);
    }
}

TEST(AutoAreaDivide, AnLShapeIsCutThroughItsInnerCorner)
{
    // The horizontal cut runs through y = 2 at the inner corner: a 4 by 2 band plus a 2 by 3 band,
    // 8 + 6 = 14.
    const CAutoAreaPieceArray h = Pieces(kL, Cut(CAutoCutType::AUTOCUTTYPE_HORIZONTAL));
    ASSERT_EQ(Kinds(h), (std::vector<K::KIND>{K::KIND_RECT, K::KIND_RECT}));
    // Horizontal bands: every piece lies between y = 0 and 2 or 2 and 5.
    for (const CAutoAreaPiece& p : h) {
        CQelAreaCoord2D box = p.m_Points;
        box.SetMaxMin();
        EXPECT_TRUE((box.m_MinY == 0 && box.m_MaxY == 2) || (box.m_MinY == 2 && box.m_MaxY == 5));
    }
    EXPECT_NEAR(SignedSum(h), 14.0, 1e-9);

    // The vertical cut runs through x = 2: a 2 by 5 column beside a 2 by 2 block.
    const CAutoAreaPieceArray v = Pieces(kL, Cut(CAutoCutType::AUTOCUTTYPE_VERTICAL));
    ASSERT_EQ(Kinds(v), (std::vector<K::KIND>{K::KIND_RECT, K::KIND_RECT}));
    for (const CAutoAreaPiece& p : v) {
        CQelAreaCoord2D box = p.m_Points;
        box.SetMaxMin();
        EXPECT_TRUE((box.m_MinX == 0 && box.m_MaxX == 2) || (box.m_MinX == 2 && box.m_MaxX == 4));
    }
}

TEST(AutoAreaDivide, ATrapezoidStaysWholeAlongItsSidesAndIsCutAcross)
{
    // Area (10 + 4) / 2 · 4 = 28. Its parallel sides are horizontal, so horizontal bands leave it
    // whole.
    const std::vector<Vertex> trapezoid{{0, 0}, {10, 0}, {7, 4}, {3, 4}};
    EXPECT_EQ(Kinds(Pieces(trapezoid, Cut(CAutoCutType::AUTOCUTTYPE_HORIZONTAL))),
              std::vector<K::KIND>{K::KIND_TRAPEZOID});
    // Vertical cuts at x = 3 and 7 give two end triangles and a 4 by 4 rectangle: 6 + 16 + 6 = 28.
    // The kinds are sorted so piece order doesn't matter.
    const CAutoAreaPieceArray v = Pieces(trapezoid, Cut(CAutoCutType::AUTOCUTTYPE_VERTICAL));
    std::vector<K::KIND> kinds = Kinds(v);
    std::sort(kinds.begin(), kinds.end());
    EXPECT_EQ(kinds, (std::vector<K::KIND>{K::KIND_TRIANGLE, K::KIND_TRIANGLE, K::KIND_RECT}));
    EXPECT_NEAR(SignedSum(v), 28.0, 1e-9);
}

TEST(AutoAreaDivide, ARotatedRectangleIsOneRectangleUnderTheMainDirection)
{
    // The rectangle is rotated 30° about the origin, so its first edge runs at π/6, the expected
    // main direction.
    const double c = std::cos(kPi / 6), s = std::sin(kPi / 6);
    std::vector<Vertex> rotated;
    for (const Vertex& v : kRect)
        rotated.push_back({v.x * c - v.y * s, v.x * s + v.y * c});
    CQelAreaCoord2D polygon;
    for (const Vertex& v : rotated)
        polygon.push_back(CQelCoord2D(v.x, v.y));
    EXPECT_NEAR(autoarea::GetMainDirection(polygon), kPi / 6, 1e-9);
    // Under the main-direction cut, the rectangle stays a single rectangle whether cut along or
    // across and with either main-direction setting.
    for (bool cross : {false, true})
        for (bool main : {false, true})
            EXPECT_EQ(Kinds(Pieces(rotated, Cut(CAutoCutType::AUTOCUTTYPE_MAINDIRECTION, cross, main))),
                      std::vector<K::KIND>{K::KIND_RECT});
}

TEST(AutoAreaDivide, AnAxisParallelLShapeFollowsTheXAxisUnderTheMainDirection)
{
    CQelAreaCoord2D polygon;
    for (const Vertex& v : kL)
        polygon.push_back(CQelCoord2D(v.x, v.y));
    EXPECT_EQ(autoarea::GetMainDirection(polygon), 0.0);
    const auto bounds = [](const CAutoAreaPieceArray& pieces) {
        std::vector<std::tuple<double, double, double, double>> out;
        for (const CAutoAreaPiece& p : pieces) {
            CQelAreaCoord2D box = p.m_Points;
            box.SetMaxMin();
            // Bounds are rounded to 1e-6 so rounding in the divider doesn't break exact
            // comparison, and sorted so piece order doesn't matter.
            out.emplace_back(std::round(box.m_MinX * 1e6) / 1e6, std::round(box.m_MaxX * 1e6) / 1e6,
                             std::round(box.m_MinY * 1e6) / 1e6, std::round(box.m_MaxY * 1e6) / 1e6);
        }
        std::sort(out.begin(), out.end());
        return out;
    };
    using B = std::vector<std::tuple<double, double, double, double>>;
    // Along x: the horizontal line through the inner corner.
    EXPECT_EQ(bounds(Pieces(kL, Cut(CAutoCutType::AUTOCUTTYPE_MAINDIRECTION, false))),
              (B{{0, 2, 2, 5}, {0, 4, 0, 2}}));
    // Across: the vertical line.
    EXPECT_EQ(bounds(Pieces(kL, Cut(CAutoCutType::AUTOCUTTYPE_MAINDIRECTION, true))),
              (B{{0, 2, 0, 5}, {2, 4, 0, 2}}));
}

TEST(AutoAreaDivide, TheFirstOfEquallyFrequentDirectionsWins)
{
    CAngleArray angles;
    angles.Add(0.3);
    angles.Add(0.1);
    angles.Add(0.1 + 5e-7);
    angles.Add(0.3);
    // 0.1 and 0.1 + 5e-7 merge into one direction, leaving two angles, each seen twice;
    // SearchMaxItem then returns 0.3 because it was added first.
    ASSERT_EQ(angles.m_Items.size(), 2u);
    EXPECT_EQ(angles.SearchMaxItem()->m_Angle, 0.3);
    // An empty array yields nullptr.
    EXPECT_EQ(CAngleArray().SearchMaxItem(), nullptr);
}

// --- arcs and holes ------------------------------------------------------------

TEST(AutoAreaDivide, ConvexArcsAddAndConcaveArcsSubtract)
{
    // An arc from (0, 0) to (10, 0) centred at (5, 5) has radius √50 and sweeps a quarter turn
    // below the square. Its segment, r²/2·(θ − sin θ) = 25·(π/2 − 1) ≈ 14.27, is added to the 100
    // m² square.
    const std::vector<Vertex> convex{{0, 0}, {5, 5, CQelCoord3DCrsPnt::CENTER_CCW}, {10, 0}, {10, 10}, {0, 10}};
    const CAutoAreaPieceArray a = Pieces(convex, Cut(CAutoCutType::AUTOCUTTYPE_HORIZONTAL));
    ASSERT_EQ(Kinds(a), (std::vector<K::KIND>{K::KIND_ARCCENTER, K::KIND_RECT}));
    EXPECT_EQ(a[0].m_Operator, COperatorTable::OPERATOR_PLUS);
    const double segment = 50.0 * (kPi / 2 - 1) / 2;
    EXPECT_NEAR(SignedSum(a), 100.0 + segment, 1e-9);

    // A centre at (5, −5), turning clockwise, puts the same arc inside the square, so its segment
    // is subtracted: 100 − 14.27.
    const std::vector<Vertex> concave{{0, 0}, {5, -5, CQelCoord3DCrsPnt::CENTER_CW}, {10, 0}, {10, 10}, {0, 10}};
    const CAutoAreaPieceArray b = Pieces(concave, Cut(CAutoCutType::AUTOCUTTYPE_HORIZONTAL));
    ASSERT_EQ(Kinds(b), (std::vector<K::KIND>{K::KIND_ARCCENTER, K::KIND_RECT}));
    EXPECT_EQ(b[0].m_Operator, COperatorTable::OPERATOR_MINUS);
    EXPECT_FALSE(b[0].m_bPolygon);
    EXPECT_NEAR(SignedSum(b), 100.0 - segment, 1e-9);
}

TEST(AutoAreaDivide, AHalfCircleBulgeCountsFully)
{
    // The centre (5, 0) sits on the edge itself, so the bulge is a half circle of radius 5, 12.5π
    // ≈ 39.27 m², counted fully by every cut tried.
    const std::vector<Vertex> bulge{{0, 0}, {5, 0, CQelCoord3DCrsPnt::CENTER_CCW}, {10, 0}, {10, 10}, {0, 10}};
    for (auto type : {CAutoCutType::AUTOCUTTYPE_NONE, CAutoCutType::AUTOCUTTYPE_HORIZONTAL,
                      CAutoCutType::AUTOCUTTYPE_MAINDIRECTION})
        EXPECT_NEAR(SignedSum(Pieces(bulge, Cut(type))), 100.0 + 12.5 * kPi, 1e-9);
}

TEST(AutoAreaDivide, AnArcOverAHalfCircleIsASectorThroughItsCentre)
{
    // Counter-clockwise from (5, 0) around (0, 0) to (0, −5) sweeps 270°, and the straight sides
    // meet at the centre. One sector piece therefore covers 0.75·25π ≈ 58.90.
    const std::vector<Vertex> pacman{{0, 0}, {5, 0}, {0, 0, CQelCoord3DCrsPnt::CENTER_CCW}, {0, -5}};
    const CAutoAreaPieceArray pieces = Pieces(pacman, Cut(CAutoCutType::AUTOCUTTYPE_NONE));
    ASSERT_EQ(Kinds(pieces), std::vector<K::KIND>{K::KIND_ARC});
    EXPECT_NEAR(SignedSum(pieces), 0.75 * 25 * kPi, 1e-9);
}

TEST(AutoAreaDivide, AHoleSubtracts)
{
    const std::vector<Vertex> hole{{4, 4}, {4, 6}, {6, 6}, {6, 4}}; // clockwise
    for (auto type : {CAutoCutType::AUTOCUTTYPE_NONE, CAutoCutType::AUTOCUTTYPE_VERTICAL}) {
        const CAutoAreaPieceArray outer = Pieces({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, Cut(type));
        const CAutoAreaPieceArray inner = Pieces(hole, Cut(type), true);
        ASSERT_FALSE(inner.empty());
        for (const CAutoAreaPiece& p : inner)
            EXPECT_EQ(p.m_Operator, COperatorTable::OPERATOR_MINUS);
        // 10 × 10 − 2 × 2 = 96.
        EXPECT_NEAR(SignedSum(outer) + SignedSum(inner), 96.0, 1e-9);
    }
}

// --- degenerate input ----------------------------------------------------------

TEST(AutoAreaDivide, NilPolygonsMakeNoPieces)
{
    for (auto type : {CAutoCutType::AUTOCUTTYPE_NONE, CAutoCutType::AUTOCUTTYPE_HORIZONTAL,
                      CAutoCutType::AUTOCUTTYPE_VERTICAL, CAutoCutType::AUTOCUTTYPE_MAINDIRECTION}) {
        // A rectangle 1e-12 high, three collinear points and an empty list each give no piece
        // under every cut.
        EXPECT_TRUE(Pieces({{0, 0}, {10, 0}, {10, 1e-12}, {0, 1e-12}}, Cut(type)).empty()) << type;
        EXPECT_TRUE(Pieces({{0, 0}, {10, 0}, {20, 0}}, Cut(type)).empty()) << type;
        EXPECT_TRUE(Pieces({}, Cut(type)).empty()) << type;
    }
}

TEST(AutoAreaDivide, AddCoordWrapsForward)
{
    const CQelAreaCoord2D a = Polygon({{0, 0}, {1, 0}, {2, 0}, {3, 0}});
    CQelAreaCoord2D out;
    // From index 2, wrapping past the end to index 0: points 2, 3 and 0.
    AddCoord(a, out, 2, 0);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0].m_x, 2);
    EXPECT_EQ(out[2].m_x, 0);
    CQelAreaCoord2D none;
    // An end index beyond the polygon yields nothing.
    AddCoord(a, none, 0, 9);
    EXPECT_TRUE(none.empty());
}

// --- random outlines -------------------------------------------------------------

// A simple polygon: a skyline of columns, rotated about the origin.
std::vector<std::pair<double, double>> Skyline(std::mt19937& rng, double angle, bool slanted)
{
    // n columns of 2 to 7, heights 1 to 9. The outline runs along the base from (0, 0) to (n, 0)
    // and back right to left over the tops, so it is simple and counter-clockwise.
    std::uniform_int_distribution<int> columns(2, 7);
    std::uniform_int_distribution<int> height(1, 9);
    const int n = columns(rng);
    std::vector<std::pair<double, double>> p{{0, 0}, {static_cast<double>(n), 0}};
    for (int i = n; i > 0; --i) {
        const double h = height(rng);
        // Slanted mode keeps only each column's right top corner, so the tops are joined by sloped
        // edges and the last one runs down to (0, 0).
        if (slanted) {
            p.push_back({static_cast<double>(i), h});
        } else {
            p.push_back({static_cast<double>(i), h});
            p.push_back({static_cast<double>(i - 1), h});
        }
    }
    // Rotation about the origin keeps the area, so the shoelace sum stays the expected total.
    const double c = std::cos(angle), s = std::sin(angle);
    for (auto& [x, y] : p)
        std::tie(x, y) = std::make_pair(x * c - y * s, x * s + y * c);
    return p;
}

TEST(AutoAreaDivide, RandomOutlinesKeepTheirAreaWithoutOverlap)
{
    // A fixed seed keeps outlines and sample points the same on every run; point sampling shares
    // the generator, so it also shapes later outlines.
    std::mt19937 rng(1234);
    std::uniform_real_distribution<double> sample(0.0, 1.0);
    for (int round = 0; round < 200; ++round) {
        const bool slanted = round % 2 == 1;
        // Odd rounds are slanted; every third round keeps the axes, and the rest turn by a random
        // angle in [0, π).
        const double angle = round % 3 == 0 ? 0.0 : sample(rng) * kPi;
        const auto outline = Skyline(rng, angle, slanted);
        std::vector<Vertex> vertices;
        for (auto [x, y] : outline)
            vertices.push_back({x, y});
        const double area = Shoelace(outline);
        for (auto type : {CAutoCutType::AUTOCUTTYPE_NONE, CAutoCutType::AUTOCUTTYPE_HORIZONTAL,
                          CAutoCutType::AUTOCUTTYPE_VERTICAL, CAutoCutType::AUTOCUTTYPE_MAINDIRECTION}) {
            for (bool cross : {false, true}) {
                const CAutoAreaPieceArray pieces = Pieces(vertices, Cut(type, cross));
                // The signed piece areas must add up to the shoelace area within 1e-6 for every
                // cut and cross setting.
                ASSERT_NEAR(SignedSum(pieces), area, 1e-6) << round << " " << type << " " << cross;
                // Points inside the outline lie in exactly one piece.
                CQelAreaCoord2D whole = Polygon(outline);
                whole.SetMaxMin();
                // 50 points are drawn from the bounding box. A point inside the outline must lie
                // in exactly one piece and a point outside in none, which catches both gaps and
                // overlaps.
                for (int k = 0; k < 50; ++k) {
                    const double x = whole.m_MinX + sample(rng) * (whole.m_MaxX - whole.m_MinX);
                    const double y = whole.m_MinY + sample(rng) * (whole.m_MaxY - whole.m_MinY);
                    int count = 0;
                    for (const CAutoAreaPiece& p : pieces)
                        count += Inside(p.m_Points, x, y) ? 1 : 0;
                    ASSERT_EQ(count, Inside(whole, x, y) ? 1 : 0) << round << " " << type << " " << x << "," << y;
                }
            }
        }
    }
}

TEST(AutoAreaDivide, HorizontalBandsCutOnlyAtVertexHeights)
{
    std::mt19937 rng(99);
    for (int round = 0; round < 50; ++round) {
        // Unrotated skylines, slanted on odd rounds, so every vertex height is a possible band
        // edge.
        const auto outline = Skyline(rng, 0.0, round % 2 == 1);
        std::vector<Vertex> vertices;
        std::vector<double> heights;
        for (auto [x, y] : outline) {
            vertices.push_back({x, y});
            heights.push_back(y);
        }
        for (const CAutoAreaPiece& p : Pieces(vertices, Cut(CAutoCutType::AUTOCUTTYPE_HORIZONTAL))) {
            for (const CQelCoord2D& q : p.m_Points) {
                // Each piece point must sit at some vertex's height within 1e-9, so bands are cut
                // only at those heights, never between them.
                const bool atVertexHeight = std::any_of(heights.begin(), heights.end(),
                                                        [&](double h) { return std::fabs(h - q.m_y) < 1e-9; });
                EXPECT_TRUE(atVertexHeight) << q.m_y;
            }
        }
    }
}

} // namespace
