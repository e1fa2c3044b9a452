// The sky factor of one check point: the blocks cut into azimuth sectors,
// projected and united sector by sector (or in one pass), the outlines
// expanded when the walls were projected plainly, and the areas summed.
#include "library/blocks/QelBlockCubeArray.hpp"
#include "library/core/QelAssert.hpp"
#include "library/core/QelProgressCore.hpp"
#include "library/sky/SphereA.hpp"
#include "library/sky/SphereBlkDataNew.hpp"
#include "library/sky/SphereRatioBlock.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// The unit direction at angle + degrees from the point.
CQelCoord2D Ahead(const CQelCoord2D& p, double angle, double degrees)
{
    const double a = angle + degrees * SphereRatioPi() / 180;
    return CQelCoord2D(p.m_x + std::cos(a), p.m_y + std::sin(a));
}

bool Finite(const CQelCoord3D& p) { return std::isfinite(p.m_x) && std::isfinite(p.m_y) && std::isfinite(p.m_z); }

// What the projection and the cutting in plan can work with.
bool Usable(double angle, const CQelCoord3D& point, const CQelBlockCubeArray& blocks)
{
    if (!std::isfinite(angle) || !Finite(point)) return false;
    for (const CQelBlockCube& block : blocks) {
        if (block.m_Coord.size() < 3) return false;
        for (const CQelBlockCoord& v : block.m_Coord)
            if (!std::isfinite(v.m_x) || !std::isfinite(v.m_y) || !std::isfinite(v.m_z) || !std::isfinite(v.m_zL))
                return false;
    }
    return true;
}

// The blocks with each outline that touches itself taken apart into the
// simple outlines of its region, once for every form and cut: projected
// whole, a spike's two walls stood in the one pass as a wall of no
// thickness (3e-4 of the sky covered that the region leaves open). False
// when an outline encloses no such region (a loop crossing itself, a
// figure-eight, a loop within another): some sectors would keep it and
// others lose it.
bool TakeApartOutlines(CQelBlockCubeArray& blocks)
{
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        if (!blocks[i].MeetsItself()) continue;
        const std::vector<CQelBlockCube> parts = blocks[i].SimpleOutlines();
        if (parts.empty()) return false;
        blocks.Base::erase(blocks.begin() + static_cast<std::ptrdiff_t>(i));
        blocks.Base::insert(blocks.begin() + static_cast<std::ptrdiff_t>(i), parts.begin(), parts.end());
        i += parts.size() - 1;
    }
    return true;
}

// Within this of a block's outline in plan, or of its top or bottom, the
// eye counts as on it.
constexpr double kOnBlock = 2.5e-5;

// A vertex put at the eye (at the origin by now) on a straight wall adds no
// corner; with another wall passing the eye within kOnBlock (a plate's
// slanted end 1e-5 m off), the outline counted as touching itself there,
// and taken apart it lost the sliver by the eye, which the eye stood in
// (0.9996 of sky where the wall hides half). Such vertices go.
void DropStraightVerticesAtEye(CQelBlockCubeArray& blocks)
{
    for (CQelBlockCube& block : blocks) {
        std::vector<CQelBlockCoord>& c = block.m_Coord;
        for (std::size_t i = 0; i < c.size() && c.size() > 3;) {
            const CQelBlockCoord& a = c[(i + c.size() - 1) % c.size()];
            const CQelBlockCoord& b = c[(i + 1) % c.size()];
            const double ex = b.m_x - a.m_x, ey = b.m_y - a.m_y, len = std::hypot(ex, ey);
            const bool atEye = std::hypot(c[i].m_x, c[i].m_y) <= kOnBlock;
            const bool between = len > 0 && (c[i].m_x - a.m_x) * ex + (c[i].m_y - a.m_y) * ey > 0
                && (b.m_x - c[i].m_x) * ex + (b.m_y - c[i].m_y) * ey > 0;
            if (!atEye || !between || std::fabs((c[i].m_x - a.m_x) * ey - (c[i].m_y - a.m_y) * ex) / len > kOnBlock) {
                ++i;
                continue;
            }
            c.erase(c.begin() + static_cast<std::ptrdiff_t>(i));
            block.SetMinMax();
            block.GetPlaneEquation(false);
            block.GetPlaneEquation(true);
            block.SetType();
        }
    }
}
constexpr double kShareSlack = 1e-6;
constexpr double kNearTall = 1e-3;

double HeightAt(const double* plane, double x, double y)
{
    return -(plane[0] * x + plane[1] * y + plane[3]) / plane[2];
}

// Within this of the eye in plan a wall passes through it: survey
// coordinates moved to the eye round it off by up to 6e-11.
constexpr double kThroughEye = 1e-9;

// The plan distance from the eye to the nearest wall of the block that
// passes beside it, not through it; HUGE_VAL when none does.
double NearestWallBeside(const CQelBlockCube& block, const CQelCoord2D& eye)
{
    double nearest = HUGE_VAL;
    const std::size_t n = block.m_Coord.size();
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        const CQelBlockCoord& a = block.m_Coord[j];
        const CQelBlockCoord& b = block.m_Coord[i];
        const double ex = b.m_x - a.m_x, ey = b.m_y - a.m_y, len2 = ex * ex + ey * ey;
        const double t =
            len2 > 0 ? std::clamp(((eye.m_x - a.m_x) * ex + (eye.m_y - a.m_y) * ey) / len2, 0.0, 1.0) : 0.0;
        if (const double d = std::hypot(eye.m_x - a.m_x - t * ex, eye.m_y - a.m_y - t * ey); d > kThroughEye)
            nearest = std::min(nearest, d);
    }
    return nearest;
}

// The plan distance from (x, y) to the block's outline, negative inside,
// and the nearest point of the outline. Not a vertex a hair beside it: on
// a wall 5e-6 m from a ground block's corner the eye has half the sky
// hidden, taken onto the corner only a quarter (0.75 against 0.50).
double SignedPlanDistance(const CQelBlockCube& block, double x, double y, CQelCoord2D* nearest = nullptr)
{
    double dist = 1e300;
    bool inside = false;
    const std::size_t n = block.m_Coord.size();
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        const CQelBlockCoord& a = block.m_Coord[j];
        const CQelBlockCoord& b = block.m_Coord[i];
        if ((a.m_y > y) != (b.m_y > y) && x < (b.m_x - a.m_x) * (y - a.m_y) / (b.m_y - a.m_y) + a.m_x) inside = !inside;
        const double ex = b.m_x - a.m_x, ey = b.m_y - a.m_y, len2 = ex * ex + ey * ey;
        double t = len2 > 0 ? std::clamp(((x - a.m_x) * ex + (y - a.m_y) * ey) / len2, 0.0, 1.0) : 0.0;
        const double d = std::hypot(x - a.m_x - t * ex, y - a.m_y - t * ey);
        if (d < dist) {
            dist = d;
            if (nearest != nullptr) *nearest = CQelCoord2D(a.m_x + t * ex, a.m_y + t * ey);
        }
    }
    return inside ? -dist : dist;
}

// Cut lines through the eye pass within the blocks' point tolerance of
// every point that near the eye, so a block a hair beside it was cut
// through points of earlier cuts or of the wrong side: the sectors' pieces
// there lost or swapped corners. Such blocks are cut in a plan magnified
// about the eye until the nearest outline lies this far from it (the rays
// stay the same); an outline the eye is on has its cut points at the eye.
constexpr double kMagnifiedReach = 1e-2;
// The corners of an outline through the eye are put this far: a ray within
// the point tolerance's angle of one at 1e-2 (0.14 degree) took the sliver
// between them to the wrong sector (3.9e-4 of the sky at 1 degree).
constexpr double kCornerReach = 0.1;

double Magnification(const CQelBlockCubeArray& blocks, const CQelCoord2D& eye)
{
    double nearest = kMagnifiedReach;
    for (const CQelBlockCube& block : blocks) {
        const double d = std::fabs(SignedPlanDistance(block, eye.m_x, eye.m_y));
        if (d > kOnBlock) {
            nearest = std::min(nearest, d);
            // So does a corner where another block's outline meets it (two
            // blocks sharing a wall, the halves of a gable): a ray within
            // the point tolerance cut the sliver by it off one block to one
            // side and off the other to the other, and both sectors covered
            // it (2.7e-4 of the sky at 1 degree, the eye 3e-4 m off). Taken
            // however far the outline lies, the scale fades to 1 as the
            // corner nears kCornerReach: cut off at an outline 1e-2 away,
            // it jumped from 10 to 1 there, and the rounding of survey
            // coordinates chose the figure (1.6e-4 apart, the eye 1 cm in
            // front of a joint).
            for (const CQelBlockCoord& v : block.m_Coord) {
                const double g = std::hypot(v.m_x - eye.m_x, v.m_y - eye.m_y);
                if (g * kMagnifiedReach / kCornerReach >= nearest) continue;
                for (const CQelBlockCube& other : blocks)
                    if (&other != &block && std::fabs(SignedPlanDistance(other, v.m_x, v.m_y)) <= kOnBlock) {
                        nearest = g * kMagnifiedReach / kCornerReach;
                        break;
                    }
            }
            continue;
        }
        // An outline through the eye counts by its corners: one a
        // millimetre along the wall the eye stands on lay within the point
        // tolerance of the rays a degree or two off the wall, and its
        // sectors' pieces collapsed onto them (a piece lying on a cut
        // stopped the division; 2.3e-3 of the sky lost or gained).
        for (const CQelBlockCoord& v : block.m_Coord)
            if (const double g = std::hypot(v.m_x - eye.m_x, v.m_y - eye.m_y); g > kOnBlock)
                nearest = std::min(nearest, g * kMagnifiedReach / kCornerReach);
        // So do its walls that pass beside the eye: a plate's slanted end
        // 1e-6 m from an eye on its front wall left the sectors there
        // pieces lying on both their cuts (the division stopped).
        nearest = std::min(nearest, NearestWallBeside(block, eye));
    }
    return kMagnifiedReach / nearest;
}

// The blocks' plan points mapped by `to`, heights kept.
template <class To>
void MapPlans(CQelBlockCubeArray& blocks, To to)
{
    for (CQelBlockCube& block : blocks) {
        for (CQelBlockCoord& v : block.m_Coord) to(v.m_x, v.m_y);
        block.SetMinMax();
        block.GetPlaneEquation(false);
        block.GetPlaneEquation(true);
        block.SetType();
    }
}

// The blocks' plans scaled by s about the eye, heights kept.
void ScalePlans(CQelBlockCubeArray& blocks, const CQelCoord2D& eye, double s)
{
    MapPlans(blocks, [&](double& x, double& y) {
        x = eye.m_x + (x - eye.m_x) * s;
        y = eye.m_y + (y - eye.m_y) * s;
    });
}

// A sloped top may dip below the bottom: there the block holds nothing, and
// its walls, upside down, turned the outline inside out (one pass lost a
// whole wall behind such an end). The block is cut along the line where
// top and bottom meet, and only the parts with height are seen; a block
// with none anywhere goes. Returns false when no block dips so.
constexpr double kNoHeight = 2.5e-5;

bool KeepSolidParts(const CQelBlockCubeArray& blocks, CQelBlockCubeArray& out)
{
    auto height = [](const CQelBlockCoord& v) { return v.m_z - v.m_zL; };
    auto dips = [&](const CQelBlockCube& block) {
        return std::any_of(block.m_Coord.begin(), block.m_Coord.end(),
                           [&](const CQelBlockCoord& v) { return height(v) < -kNoHeight; });
    };
    auto stands = [&](const CQelBlockCube& block) {
        return std::any_of(block.m_Coord.begin(), block.m_Coord.end(),
                           [&](const CQelBlockCoord& v) { return height(v) > kNoHeight; });
    };
    if (std::none_of(blocks.begin(), blocks.end(), dips)) return false;
    out.clear();
    for (const CQelBlockCube& block : blocks) {
        if (!dips(block)) {
            out.push_back(block);
            continue;
        }
        if (!stands(block)) continue;
        // Where the height changes sign along the outline; top and bottom
        // are planes, so these lie on one line.
        std::vector<CQelCoord2D> zeros;
        const std::size_t n = block.m_Coord.size();
        for (std::size_t i = 0; i < n; ++i) {
            const CQelBlockCoord &a = block.m_Coord[i], &b = block.m_Coord[(i + 1) % n];
            const double ha = height(a), hb = height(b);
            if (ha == 0) zeros.emplace_back(a.m_x, a.m_y);
            else if ((ha < 0) != (hb < 0) && hb != 0) {
                const double t = ha / (ha - hb);
                zeros.emplace_back(a.m_x + t * (b.m_x - a.m_x), a.m_y + t * (b.m_y - a.m_y));
            }
        }
        CQelCoord2D from, to;
        double apart = 0;
        for (const CQelCoord2D& p : zeros)
            for (const CQelCoord2D& q : zeros)
                if (const double d = std::hypot(q.m_x - p.m_x, q.m_y - p.m_y); d > apart) {
                    apart = d;
                    from = p;
                    to = q;
                }
        CQelBlockCube whole = block;
        std::vector<CQelBlockCube> pieces;
        if (apart <= 1e-9 || !whole.Divide(nullptr, from, to, pieces, static_cast<CQelBlockCube::DELETEMASK>(0)))
            pieces = {block};
        for (const CQelBlockCube& piece : pieces)
            if (stands(piece)) out.push_back(piece);
    }
    return true;
}

enum class EyeSees { Blocks, Changed, NoSky };

// The convex pieces of a counter-clockwise block with inner corners
// `reflex` (the block itself where it has none or the split fails); the
// split does not depend on the eye.
std::vector<CQelBlockCube> ConvexPieces(CQelBlockCube planed, const std::vector<int>& reflex)
{
    std::vector<CQelBlockCube> pieces;
    if (reflex.empty() || !planed.CutBlock(nullptr, pieces, 0) || pieces.empty()) pieces = {planed};
    return pieces;
}

// Whether the outline of the blocks together turns at vertex `at` of
// `block` (a piece of `whole`), as seen at distance `reach` from it: no
// block but `whole` standing across the eye's height holds a point of the
// corner's neighbourhood outside `block`, by continuing one of its walls
// (blocks sharing a wall, their fronts flush; a gable of two halves) or
// standing beside it.
bool CornerOfTheBlocks(const CQelBlockCubeArray& blocks, const CQelBlockCube& whole, const CQelBlockCube& block,
                       std::size_t at, double reach, double eyeHeight)
{
    const std::size_t n = block.m_Coord.size();
    const CQelBlockCoord& v = block.m_Coord[at];
    auto along = [&](std::size_t step) {
        for (std::size_t k = 1; k < n; ++k) {
            const CQelBlockCoord& w = block.m_Coord[(at + k * step) % n];
            if (w.m_x != v.m_x || w.m_y != v.m_y) return std::atan2(w.m_y - v.m_y, w.m_x - v.m_x);
        }
        return 0.0;
    };
    // Beside each wall's line on both sides, both ways, and all round.
    std::vector<double> angles;
    for (const double wall : {along(1), along(n - 1)})
        for (const double turn : {0.0, SphereRatioPi()})
            for (const double beside : {-0.1, 0.1}) angles.push_back(wall + turn + beside);
    for (int k = 0; k < 24; ++k) angles.push_back((k + 0.5) * SphereRatioPi() / 12);
    for (const double a : angles) {
        const double x = v.m_x + reach * std::cos(a), y = v.m_y + reach * std::sin(a);
        if (SignedPlanDistance(block, x, y) < 0) continue;
        for (const CQelBlockCube& other : blocks) {
            if (&other == &whole || other.PlaneC(false) == 0 || other.PlaneC(true) == 0) continue;
            if (SignedPlanDistance(other, x, y) < 0 && HeightAt(other.m_BotPlane, x, y) <= eyeHeight
                && HeightAt(other.m_TopPlane, x, y) > eyeHeight)
                return false;
        }
    }
    return true;
}

// A block whose plan holds the eye (or whose outline it touches) while its
// top there is above the eye covers every direction into its plan from its
// bottom's edge up to the zenith: its underside, or the solid itself around
// an eye on a face, hides the sky there. Its walls alone cannot show that,
// and those through the eye are seen edge-on. The convex pieces of such a
// block that hold the eye are raised so far that their walls reach the
// zenith within a thousandth of the chart's radius; the other pieces stay,
// as the sky over them is seen past the eye's piece. An eye strictly
// inside a block sees no sky. An eye within kOnBlock of such a block's
// outline is moved onto it, so that no wall or cut passes a hair beside it.
EyeSees RaiseBlocksOverEye(const CQelBlockCubeArray& blocks, CQelCoord3D& eye, CQelBlockCubeArray& out)
{
    // Farther out, up to kNearTall, a corner whose top rises over a
    // thousand times the gap above the eye counts too: the tops of its two
    // walls would lie within a thousandth of the chart's radius of its
    // centre, where the sectors' points fall within the chart's tolerance of
    // each other and a sector's outline came out inside out. The raised
    // walls cover at most that thousandth's circle more; the move shifts
    // the rest by about the gap's share.
    // A corner where another block continues the wall is none: the eye by
    // such a joint went onto it, the block it was beside left as it stood
    // (0.643647 against 0.500014 by two blocks sharing a wall).
    // Within the band of a joint (a corner on another block's outline),
    // off it and outside every block, the eye goes straight out from the
    // joint to twice the band: what each block hides depends on the side
    // the eye stands off the joint (a ground block beside a raised one
    // hides up to half the sky from its front, a quarter from the joint),
    // and taken onto the joint, or onto the wall a hair beside it, the
    // eye lost or gained that wedge (0.5111 against 0.5000, 0.6254 against
    // 0.5571). From there the rules below see it as they see an eye that far.
    for (const CQelBlockCube& block : blocks)
        for (const CQelBlockCoord& v : block.m_Coord) {
            const double g = std::hypot(v.m_x - eye.m_x, v.m_y - eye.m_y);
            if (g <= kThroughEye || g > kOnBlock) continue;
            const bool joint = std::any_of(blocks.begin(), blocks.end(), [&](const CQelBlockCube& other) {
                return &other != &block && std::fabs(SignedPlanDistance(other, v.m_x, v.m_y)) <= kOnBlock;
            });
            const bool outside = std::none_of(blocks.begin(), blocks.end(), [&](const CQelBlockCube& b) {
                return SignedPlanDistance(b, eye.m_x, eye.m_y) < -kThroughEye;
            });
            if (!joint || !outside) continue;
            eye.m_x = v.m_x + (eye.m_x - v.m_x) * 2 * kOnBlock / g;
            eye.m_y = v.m_y + (eye.m_y - v.m_y) * 2 * kOnBlock / g;
        }
    auto near = [&](const CQelBlockCube& block, const CQelBlockCube& whole) {
        CQelCoord2D at;
        const double d = SignedPlanDistance(block, eye.m_x, eye.m_y, &at);
        if (d <= kOnBlock) return true;
        const auto corner = std::find_if(block.m_Coord.begin(), block.m_Coord.end(), [&](const CQelBlockCoord& v) {
            return v.m_x == at.m_x && v.m_y == at.m_y;
        });
        return corner != block.m_Coord.end() && d <= kNearTall && block.PlaneC(false) != 0
            && HeightAt(block.m_TopPlane, eye.m_x, eye.m_y) - eye.m_z > 1000 * d
            && CornerOfTheBlocks(blocks, whole, block, static_cast<std::size_t>(corner - block.m_Coord.begin()), d,
                                 eye.m_z);
    };
    if (std::none_of(blocks.begin(), blocks.end(), [&](const CQelBlockCube& b) { return near(b, b); }))
        return EyeSees::Blocks;
    // A block the eye stands by, counter-clockwise, with its top and bottom
    // at the eye: none where the eye is over its top (or the planes fail).
    struct Standing {
        CQelBlockCube planed;
        double d = 0, bottom = 0;
        CQelCoord2D onOutline;
    };
    auto standing = [&](const CQelBlockCube& block, Standing& s) {
        s.planed = block;
        if (s.planed.CalcArea() < 0) std::reverse(s.planed.m_Coord.begin(), s.planed.m_Coord.end());
        s.d = SignedPlanDistance(s.planed, eye.m_x, eye.m_y, &s.onOutline);
        if (!s.planed.GetPlaneEquation(false) || !s.planed.GetPlaneEquation(true) || s.planed.PlaneC(false) == 0
            || s.planed.PlaneC(true) == 0)
            return false;
        s.bottom = HeightAt(s.planed.m_BotPlane, eye.m_x, eye.m_y);
        return eye.m_z < HeightAt(s.planed.m_TopPlane, eye.m_x, eye.m_y) - kOnBlock;
    };
    // Where the eye goes first; then every block is judged from there. A
    // block passed over before the eye was moved onto its outline stood as
    // it was, its walls through the eye seen edge-on (0.596149 against
    // 0.508036, the eye 0.5 mm in front of the joint of a block on pilotis
    // and one on the ground, taken onto the ground block's corner).
    for (const CQelBlockCube& block : blocks) {
        Standing s;
        if (!near(block, block) || !standing(block, s)) continue;
        if (s.d < -kOnBlock && eye.m_z > s.bottom + kOnBlock) return EyeSees::NoSky;
        // Counter-clockwise by now: the inner corners.
        const std::vector<int> reflex = s.planed.IsOukata();
        // Under the block a chord of the split (the line between a T's
        // inner corners) within the band of the eye is no wall: both
        // pieces beside it hold the eye and are raised, and passing the eye
        // a hair off it had its piece scaled by up to 1e7 to put it 1e-2
        // away (code 4 in one pass, 1e-9 to 2e-6 m off). The eye goes onto
        // it, between the two pieces, as onto a wall (and so onto a tall
        // corner it ends at).
        if (s.d < -kOnBlock) {
            double nearest = kOnBlock;
            bool onChord = false;
            for (const CQelBlockCube& piece : ConvexPieces(s.planed, reflex)) {
                CQelCoord2D at;
                if (const double g = std::fabs(SignedPlanDistance(piece, eye.m_x, eye.m_y, &at)); g <= nearest) {
                    nearest = g;
                    s.onOutline = at;
                    onChord = true;
                }
            }
            if (!onChord) continue;
        }
        // Moved onto a wall a hair from an inner corner (whose other
        // wall the eye was as near), the eye would leave that corner too
        // far to count as the eye and so near that its top falls on the
        // chart's centre (2.3e-5 m off both walls, the one pass saw 2e-7
        // of sky where a quarter is open). As off a tall corner, the eye
        // goes onto the corner: the other wall rising beside it hides
        // its side there as at the corner. Onto an outer corner only
        // where its bottom rises as far over the eye: on the wall of a
        // block on the ground the eye has half the sky hidden, on the
        // corner only a quarter (0.75 against 0.5); under a raised
        // block's wall it sees past the corner as at it, and left beside
        // it the corner's bottom fell by the chart's centre (every form
        // 4.7e-4 under the integration, 1e-4 m off a raised U's arm end).
        eye.m_x = s.onOutline.m_x;
        eye.m_y = s.onOutline.m_y;
        double gap = kNearTall;
        for (std::size_t i = 0; i < s.planed.m_Coord.size(); ++i) {
            const CQelBlockCoord& v = s.planed.m_Coord[i];
            const bool inner = std::find(reflex.begin(), reflex.end(), static_cast<int>(i)) != reflex.end();
            const double g = std::hypot(v.m_x - s.onOutline.m_x, v.m_y - s.onOutline.m_y);
            if (g <= gap && (inner ? v.m_z : v.m_zL) - eye.m_z > 1000 * g) {
                gap = g;
                eye.m_x = v.m_x;
                eye.m_y = v.m_y;
            }
        }
    }
    bool changed = false;
    out.clear();
    for (const CQelBlockCube& block : blocks) {
        Standing at;
        if (!near(block, block) || !standing(block, at)) {
            out.push_back(block);
            continue;
        }
        if (at.d < -kOnBlock && eye.m_z > at.bottom + kOnBlock) return EyeSees::NoSky;
        changed = true;
        CQelBlockCube& planed = at.planed;
        const std::vector<int> reflex = planed.IsOukata();
        for (CQelBlockCube& piece : ConvexPieces(planed, reflex)) {
            if (near(piece, block)) {
                double far = 1;
                for (const CQelBlockCoord& v : piece.m_Coord)
                    far = std::max(far, std::hypot(v.m_x - eye.m_x, v.m_y - eye.m_y));
                for (CQelBlockCoord& v : piece.m_Coord) v.m_z = eye.m_z + 1000 * far;
                // A wall passing beside the eye within the band (a plate's
                // slanted end 1e-6 m off, the convex split's chord from a
                // notch's tip to the front corner 6.7e-6 m off) has its
                // ends taken for the eye and goes, with the cover it bounds
                // (0.9998 of sky where the wall hides half). Scaled about
                // the eye in plan and height alike, the piece covers what it
                // did, with that wall where it projects.
                if (const double beside = NearestWallBeside(piece, CQelCoord2D(eye.m_x, eye.m_y));
                    beside < kOnBlock) {
                    const double s = kMagnifiedReach / beside;
                    for (CQelBlockCoord& v : piece.m_Coord) {
                        v.m_x = eye.m_x + (v.m_x - eye.m_x) * s;
                        v.m_y = eye.m_y + (v.m_y - eye.m_y) * s;
                        v.m_z = eye.m_z + (v.m_z - eye.m_z) * s;
                        v.m_zL = eye.m_z + (v.m_zL - eye.m_z) * s;
                    }
                }
            }
            piece.SetMinMax();
            piece.GetPlaneEquation(false);
            piece.GetPlaneEquation(true);
            piece.SetType();
            out.push_back(piece);
        }
    }
    return changed ? EyeSees::Changed : EyeSees::Blocks;
}

bool SameAnglePoint(const CSphereCoordD2D& a, const CSphereCoordD2D& b)
{
    return std::fabs(a.m_AD - b.m_AD) <= 1e-12 && std::fabs(a.m_AE - b.m_AE) <= 1e-12;
}

// Cuts an outline at the first point it passes twice: the loop from that
// point up to its repeat, and the rest from the repeat round to it.
bool SplitAtRepeatedPoint(const CSphereCoordD2DArray& pts, CSphereCoordD2DArray& inner, CSphereCoordD2DArray& rest)
{
    for (std::size_t i = 0; i < pts.size(); ++i)
        for (std::size_t j = i + 1; j < pts.size(); ++j) {
            if (!SameAnglePoint(pts[i], pts[j])) continue;
            inner.assign(pts.begin() + static_cast<std::ptrdiff_t>(i), pts.begin() + static_cast<std::ptrdiff_t>(j));
            rest.assign(pts.begin() + static_cast<std::ptrdiff_t>(j), pts.end());
            rest.insert(rest.end(), pts.begin(), pts.begin() + static_cast<std::ptrdiff_t>(i));
            return true;
        }
    return false;
}

bool InAnglePlane(const CSphereCoordD2DArray& polygon, double ad, double ae)
{
    bool inside = false;
    for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const CSphereCoordD2D &a = polygon[j], &b = polygon[i];
        if ((a.m_AE > ae) != (b.m_AE > ae)
            && ad < (b.m_AD - a.m_AD) * (ae - a.m_AE) / (b.m_AE - a.m_AE) + a.m_AD)
            inside = !inside;
    }
    return inside;
}

// The walk of a united outline keeps a loop that passes one point twice
// where the moved outlines overlap: a loop inside the rest of the outline
// is covered twice and goes; loops apart are outlines of their own.
std::vector<CSphereCoordD2DArray> DropCoveredLoops(const CSphereCoordD2DArray& outline)
{
    auto within = [](const CSphereCoordD2DArray& loop, const CSphereCoordD2DArray& other) {
        double ad = 0, ae = 0;
        for (const CSphereCoordD2D& p : loop) {
            ad += p.m_AD;
            ae += p.m_AE;
        }
        return other.size() >= 3 && InAnglePlane(other, ad / loop.size(), ae / loop.size());
    };
    std::vector<CSphereCoordD2DArray> done, todo{outline};
    InsertTouchingVertices(todo.back(), true);
    while (!todo.empty()) {
        CSphereCoordD2DArray pts = std::move(todo.back());
        todo.pop_back();
        CSphereCoordD2DArray inner, rest;
        if (!SplitAtRepeatedPoint(pts, inner, rest)) {
            done.push_back(std::move(pts));
            continue;
        }
        const bool innerCovered = within(inner, rest), restCovered = within(rest, inner);
        if (!restCovered && rest.size() >= 3) todo.push_back(std::move(rest));
        if (!innerCovered && inner.size() >= 3) todo.push_back(std::move(inner));
    }
    return done;
}

// One outline per loop, each with the rest of the block's record.
void AppendLoops(const CSphereRatioBlockParam& block, std::vector<CSphereCoordD2DArray> loops,
                 std::vector<CSphereRatioBlockParam>& out)
{
    for (CSphereCoordD2DArray& loop : loops) {
        out.push_back(block);
        out.back().m_pt = std::move(loop);
    }
}

// Every edge of the outline gets a vertex at the azimuth of each vertex
// of the outline that it passes, on the edge's line in the angle plane,
// where expansion moved the vertices: the chart measures an edge along its
// chord, which a top lowered near the edge beneath it (0.1 degree of
// elevation under a chord a degree long, 1.3 degrees up), or a low top
// over a long horizon edge, can cross.
void BendAtVertexAzimuths(CSphereCoordD2DArray& pts)
{
    std::vector<double> azimuths;
    for (const CSphereCoordD2D& p : pts) azimuths.push_back(p.m_AD);
    std::sort(azimuths.begin(), azimuths.end());
    CSphereCoordD2DArray bent;
    for (std::size_t i = 0, n = pts.size(); i < n; ++i) {
        const CSphereCoordD2D &a = pts[i], &b = pts[(i + 1) % n];
        bent.push_back(a);
        if (fcomp_sphereratio(a.m_AD - b.m_AD) == 0) continue;
        const double lo = std::min(a.m_AD, b.m_AD), hi = std::max(a.m_AD, b.m_AD);
        std::vector<double> between;
        for (double az : azimuths)
            if (fcomp_sphereratio(az - lo) > 0 && fcomp_sphereratio(hi - az) > 0
                && (between.empty() || fcomp_sphereratio(az - between.back()) != 0))
                between.push_back(az);
        if (a.m_AD > b.m_AD) std::reverse(between.begin(), between.end());
        for (double az : between) {
            CSphereCoordD2D v = a;
            v.m_AD = az;
            v.m_AE = a.m_AE + (b.m_AE - a.m_AE) * (az - a.m_AD) / (b.m_AD - a.m_AD);
            v.m_Type = 1;
            bent.push_back(v);
        }
    }
    pts = std::move(bent);
}

} // namespace

// In wall mode 0 expansion afterwards lowers tops vertex by vertex; a top
// brought down past the bottom beneath it turns part of its outline inside
// out. The outline is cut at its crossings (in the angle plane, where its
// edges are straight) and only the loops turning as cover does stay.
std::vector<CSphereCoordD2DArray> DropInvertedLoops(const CSphereCoordD2DArray& outline, int turn,
                                                     std::vector<CSphereCoordD2DArray>* inverted)
{
    const bool positive = turn >= 0;
    std::vector<CSphereCoordD2DArray> done, todo{outline};
    // A top lowered onto a wall's line below it runs back along that line
    // without crossing an edge: the outline is cut where it passes a point
    // twice as well (widened outlines are cut so by the widening itself).
    if (turn == 0) InsertTouchingVertices(todo.back(), true);
    // Each cut leaves loops of fewer edges, so this bounds the work.
    std::size_t budget = 4 * todo.back().size() + 4;
    while (!todo.empty()) {
        CSphereCoordD2DArray pts = std::move(todo.back());
        todo.pop_back();
        const std::size_t n = pts.size();
        bool cut = false;
        for (std::size_t i = 0; i < n && !cut && budget > 0; ++i)
            for (std::size_t j = i + 2; j < n && !cut; ++j) {
                if (i == 0 && j == n - 1) continue;
                const CSphereCoordD2D &a = pts[i], &b = pts[i + 1], &c = pts[j], &d = pts[(j + 1) % n];
                const double rx = b.m_AD - a.m_AD, ry = b.m_AE - a.m_AE, sx = d.m_AD - c.m_AD, sy = d.m_AE - c.m_AE;
                const double den = rx * sy - ry * sx;
                if (den == 0) continue;
                const double t = ((c.m_AD - a.m_AD) * sy - (c.m_AE - a.m_AE) * sx) / den;
                const double u = ((c.m_AD - a.m_AD) * ry - (c.m_AE - a.m_AE) * rx) / den;
                if (!(t > 1e-9 && t < 1 - 1e-9 && u > 1e-9 && u < 1 - 1e-9)) continue;
                CSphereCoordD2D x = a;
                x.m_AD = a.m_AD + t * rx;
                x.m_AE = a.m_AE + t * ry;
                x.ConvertCoordXY();
                CSphereCoordD2DArray first(pts.begin(), pts.begin() + static_cast<std::ptrdiff_t>(i) + 1);
                first.push_back(x);
                first.insert(first.end(), pts.begin() + static_cast<std::ptrdiff_t>(j) + 1, pts.end());
                CSphereCoordD2DArray second{x};
                second.insert(second.end(), pts.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                              pts.begin() + static_cast<std::ptrdiff_t>(j) + 1);
                todo.push_back(std::move(first));
                todo.push_back(std::move(second));
                --budget;
                cut = true;
            }
        if (turn == 0 && !cut && budget > 0) {
            CSphereCoordD2DArray inner, rest;
            if (SplitAtRepeatedPoint(pts, inner, rest)) {
                todo.push_back(std::move(inner));
                todo.push_back(std::move(rest));
                --budget;
                cut = true;
            }
        }
        if (!cut && pts.size() >= 3) {
            const double a = CSphereRatioBlockParam::CalcAreaAngle(pts);
            if (std::fabs(a) > 1e-12 && (a > 0) == positive) done.push_back(std::move(pts));
            else if (std::fabs(a) > 1e-12 && inverted != nullptr) inverted->push_back(std::move(pts));
        }
    }
    return done;
}

namespace {

// Twice the signed area of the triangle a, b, c in the angle plane.
double Turn(const CSphereCoordD2D& a, const CSphereCoordD2D& b, const CSphereCoordD2D& c)
{
    return (b.m_AD - a.m_AD) * (c.m_AE - a.m_AE) - (b.m_AE - a.m_AE) * (c.m_AD - a.m_AD);
}

// Each edge has the other's ends strictly on its two sides.
bool EdgesCross(const CSphereCoordD2D& a, const CSphereCoordD2D& b, const CSphereCoordD2D& c, const CSphereCoordD2D& d)
{
    auto apart = [](double u, double v) { return (u > 1e-12 && v < -1e-12) || (u < -1e-12 && v > 1e-12); };
    return apart(Turn(a, b, c), Turn(a, b, d)) && apart(Turn(c, d, a), Turn(c, d, b));
}

bool Inside(const CSphereCoordD2DArray& inner, const CSphereCoordD2DArray& outer)
{
    return std::all_of(inner.begin(), inner.end(),
                       [&](const CSphereCoordD2D& p) { return InAnglePlane(outer, p.m_AD, p.m_AE); });
}

// Some edge of a has its midpoint inside b, clear of b's edges: an
// underside lowered into a top across the whole sector crosses no edge, as
// both outlines' sides run along the sector's edges.
bool EdgeRunsInside(const CSphereCoordD2DArray& a, const CSphereCoordD2DArray& b)
{
    auto clear = [&](double ad, double ae) {
        for (std::size_t r = 0, t = b.size() - 1; r < b.size(); t = r++) {
            const double ex = b[r].m_AD - b[t].m_AD, ey = b[r].m_AE - b[t].m_AE, len2 = ex * ex + ey * ey;
            const double along = (ad - b[t].m_AD) * ex + (ae - b[t].m_AE) * ey;
            const double u = len2 > 0 ? std::clamp(along / len2, 0.0, 1.0) : 0.0;
            if (std::hypot(ad - b[t].m_AD - u * ex, ae - b[t].m_AE - u * ey) <= 1e-9) return false;
        }
        return true;
    };
    for (std::size_t p = 0, q = a.size() - 1; p < a.size(); q = p++) {
        const double ad = (a[q].m_AD + a[p].m_AD) / 2, ae = (a[q].m_AE + a[p].m_AE) / 2;
        if (InAnglePlane(b, ad, ae) && clear(ad, ae)) return true;
    }
    return false;
}

// In wall mode 1 an underside lowered past the top of another outline
// beneath it covers part of that outline, and one lowered past a notch of
// its own outline on a sector boundary folds the notch back along the
// boundary: outlines overlap or run along themselves, which the
// boundary-line form, cutting the sky along each outline apart, loses and
// the triangles count twice.
bool Overlapping(const std::vector<CSphereRatioBlockParam>& blocks, const std::vector<CSphereRatioBlockParam>& holes)
{
    // An outline standing in a hole of another lies inside that one's
    // outer walk without covering any of it.
    auto inHole = [&holes](const CSphereCoordD2DArray& a) {
        return std::any_of(holes.begin(), holes.end(),
                           [&a](const CSphereRatioBlockParam& h) { return h.m_pt.size() >= 3 && Inside(a, h.m_pt); });
    };
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        CSphereCoordD2DArray touched = blocks[i].m_pt;
        InsertTouchingVertices(touched, true);
        if (touched.size() != blocks[i].m_pt.size()) return true;
        for (std::size_t j = i + 1; j < blocks.size(); ++j) {
            const CSphereCoordD2DArray &a = blocks[i].m_pt, &b = blocks[j].m_pt;
            if (a.size() < 3 || b.size() < 3) continue;
            if (((Inside(a, b) || EdgeRunsInside(a, b)) && !inHole(a))
                || ((Inside(b, a) || EdgeRunsInside(b, a)) && !inHole(b)))
                return true;
            for (std::size_t p = 0, q = a.size() - 1; p < a.size(); q = p++)
                for (std::size_t r = 0, t = b.size() - 1; r < b.size(); t = r++)
                    if (EdgesCross(a[q], a[p], b[t], b[r])) return true;
        }
    }
    return false;
}

// A hole stays as it was while the outlines keep clear of it: inside one of
// them, with no edge crossing its edges and no vertex inside it.
bool KeptClear(const CSphereCoordD2DArray& hole, const std::vector<CSphereRatioBlockParam>& outlines)
{
    if (hole.size() < 3) return true;
    int holders = 0;
    for (const CSphereRatioBlockParam& outline : outlines) {
        const CSphereCoordD2DArray& pts = outline.m_pt;
        if (pts.size() < 3) continue;
        if (Inside(hole, pts)) ++holders;
        for (const CSphereCoordD2D& p : pts)
            if (InAnglePlane(hole, p.m_AD, p.m_AE)) return false;
        for (std::size_t p = 0, q = hole.size() - 1; p < hole.size(); q = p++)
            for (std::size_t r = 0, t = pts.size() - 1; r < pts.size(); t = r++)
                if (EdgesCross(hole[q], hole[p], pts[t], pts[r])) return false;
    }
    return holders == 1;
}

// Expansion afterwards moves each lowered vertex on its own, so in wall
// mode 1 an underside lowered past the top beneath it makes its outline
// cross itself, which the triangle split cannot take, or overlap another.
// What the moved outlines cover is then their loops, cut at the crossings,
// united once more.
int Reunite(const CSphereA& projector, const std::vector<CSphereRatioBlockParam>& blocks, int step,
            const CSphereBlkDataArrayNew& plain, CSphereBlkDataArrayNew& builder,
            std::vector<CSphereRatioBlockParam>& out, bool keepPockets)
{
    // Expanding afterwards, a loop turning against the cover is sky that an
    // underside lowered past the top beneath it closed off (a notch open to
    // a sector edge): the union's outer walk would fill it, so it stays a
    // hole.
    std::vector<CSphereRatioBlockParam> pockets;
    for (const CSphereRatioBlockParam& block : blocks) {
        std::vector<CSphereCoordD2DArray> inverted;
        for (CSphereCoordD2DArray& loop : DropInvertedLoops(block.m_pt, 0, keepPockets ? &inverted : nullptr)) {
            std::vector<CSphereCoordD2DArray> outlines{std::move(loop)};
            const int code = projector.RegistSphereRatioCommon(outlines, builder);
            if (code != 0) return code;
        }
        AppendLoops(block, std::move(inverted), pockets);
    }
    std::vector<CSphereRatioBlockParam> united;
    builder.m_bKeepSamples = plain.m_bKeepSamples;
    const int code = builder.CalcRatio(nullptr, step, united);
    out.clear();
    for (const CSphereRatioBlockParam& block : united) AppendLoops(block, DropCoveredLoops(block.m_pt), out);
    for (CSphereRatioBlockParam& pocket : pockets) {
        // Another outline lowered into it leaves it no longer a hole.
        if (code == 0 && !KeptClear(pocket.m_pt, out)) return CSphereRatioBlock::CodeMovedIntoHole;
        pocket.ConvertCoordXY();
        pocket.m_area = pocket.CalcArea();
    }
    out.insert(out.end(), pockets.begin(), pockets.end());
    // The triangles widen along the plain projection's walls, as before.
    builder.m_ExpandLine = plain.m_ExpandLine;
    return code;
}

// A cut of the blocks made with their plans magnified about p as the sector
// cuts are, each answer scaled back.
template <class Cut>
std::vector<CQelBlockCubeArray> CutMagnified(const CQelBlockCubeArray& blocks, const CQelCoord2D& p, Cut cut)
{
    const double magnify = Magnification(blocks, p);
    if (magnify <= 1) return cut(blocks);
    CQelBlockCubeArray magnified = blocks;
    ScalePlans(magnified, p, magnify);
    std::vector<CQelBlockCubeArray> answers = cut(magnified);
    for (CQelBlockCubeArray& answer : answers) ScalePlans(answer, p, 1 / magnify);
    return answers;
}

// The blocks cut in plan along the rays from p1, as DivideBlock answers them.
// A piece is judged by what it covers seen from p1: near the eye a corner a
// hair beside a ray leaves a piece of well under 1e-6 m2 that spans a
// thousandth of a radian.
std::vector<CQelBlockCubeArray> CutSectors(const CQelBlockCubeArray& blocks, const CQelCoord2D& p1, double angle,
                                           int step)
{
    CQelBlockCubeArray left, right;
    blocks.DivideBlock(nullptr, p1, Ahead(p1, angle, 0), left, right, true);
    if (step < 1) return {right, left};

    std::vector<CQelBlockCubeArray> sectors;
    // Cuts a half at every step from its start: the piece on the start's
    // side of each cut is the next sector, the remainder the last.
    auto slice = [&](CQelBlockCubeArray half, bool takeLeft) {
        for (int k = step; k < 180; k += step) {
            CQelBlockCubeArray a, b;
            half.DivideBlock(nullptr, p1, Ahead(p1, angle, k), a, b, true);
            sectors.push_back(takeLeft ? std::move(a) : std::move(b));
            half = takeLeft ? std::move(b) : std::move(a);
        }
        sectors.push_back(std::move(half));
    };
    slice(std::move(right), true); // from the back direction to the view direction
    slice(std::move(left), false); // from the view direction to the back
    return sectors;
}

} // namespace

std::vector<CQelBlockCubeArray> CSphereRatioBlock::DivideBlock(CQelBlockCubeArray& blocks, CQelCoord3D* point,
                                                               double angle, int step)
{
    if (point == nullptr) return {};
    const CQelCoord2D p1(point->m_x, point->m_y);
    return CutMagnified(blocks, p1, [&](const CQelBlockCubeArray& plan) { return CutSectors(plan, p1, angle, step); });
}

bool CSphereRatioBlock::CutConvex(const CQelBlockCube& block, const CQelCoord2D& point,
                                  std::vector<CQelBlockCube>& pieces)
{
    // A sector's piece of a raised block a hair beside the eye has its cut
    // points on the near wall within the outline tolerance of each other,
    // though rays degrees apart: taken for an outline that meets itself,
    // the split merged them and the piece lost its sector part by the eye
    // (the per-sector forms 1.4e-2 above the one pass at 10 degrees).
    CQelBlockCubeArray one;
    one.push_back(block);
    const std::vector<CQelBlockCubeArray> cut = CutMagnified(one, point, [](const CQelBlockCubeArray& plan) {
        std::vector<CQelBlockCube> split;
        if (!plan.front().CutBlock(nullptr, split, 0)) return std::vector<CQelBlockCubeArray>{};
        CQelBlockCubeArray convex;
        for (const CQelBlockCube& piece : split) convex.push_back(piece);
        return std::vector<CQelBlockCubeArray>{convex};
    });
    if (cut.empty()) return false;
    pieces.insert(pieces.end(), cut.front().begin(), cut.front().end());
    return true;
}

void CSphereRatioBlock::BlockExpand()
{
    // A sector of no width never takes an azimuth in.
    if (m_AngleStep < 1) return;
    const double pi = SphereRatioPi();
    const double step = m_AngleStep * pi / 180;
    for (CSphereRatioBlockParam& block : m_Block) {
        if (!(block.CalcArea() > 0)) continue;
        const std::size_t n = block.m_pt.size();
        // A point ends the runs on both its sides: a top's (1) or an
        // underside's (2). One that ends both, where a block's top behind
        // meets a raised block's underside, stays: lowered, it drew the
        // underside down with it (wall mode 0 giving less sky than the
        // plain figure, under a raised cross with a box seen past it).
        std::vector<int> marks(n, 0);
        for (std::size_t i = 0, prev = n - 1; i < n; prev = i++) {
            const int s = fcomp_sphereratio(block.m_pt[prev].m_AD - block.m_pt[i].m_AD);
            if (s != 0) {
                marks[prev] |= s > 0 ? 1 : 2;
                marks[i] |= s > 0 ? 1 : 2;
            }
        }
        for (std::size_t i = 0; i < n; ++i) {
            if (!((m_WallMode == 0 && marks[i] == 1) || (m_WallMode == 1 && marks[i] == 2))) continue;
            CSphereCoordD2D& p = block.m_pt[i];
            double a = p.m_AD;
            if (!std::isfinite(a)) continue;
            // Far outside one turn a subtraction would no longer change it.
            if (std::fabs(a) > 4 * pi) a = std::fmod(a, step);
            while (fcomp_sphereratio(a - step) >= 0) a -= step;
            while (fcomp_sphereratio(a) < 0) a += step;
            a -= step / 2;
            QEL_ASSERT(fcomp_sphereratio(-step / 2 - a) <= 0 && fcomp_sphereratio(a - step / 2) <= 0);
            const double h = std::cos(p.m_AE) / std::cos(a);
            if (p.m_AE >= 0 && h <= 1) {
                p.m_AE = std::acos(h);
                p.ConvertCoordXY();
            }
        }
    }
}

// One sector of the per-sector forms into work: projected, united, expanded
// or widened, and split into triangles or boundary lines (its fan shapes
// added to m_FunShape). The code of the first step that fails.
int CSphereRatioBlock::CalcSector(const CSphereA& projector, CQelCoord3D& point, CQelBlockCubeArray& sector,
                                  CSphereRatioBlock& work)
{
    const bool expandAfter = ExpandsAfterwards();
    int code = 0;
    work = CSphereRatioBlock();
    work.Clear();
    work.m_WallMode = m_WallMode;
    work.m_bExpand = m_bExpand;
    work.m_bFunShape = m_bFunShape;
    work.m_AngleStep = m_AngleStep;
    CSphereBlkDataArrayNew builder;
    if (expandAfter) {
        work.m_WallMode = -1;
        work.m_AngleStep = 1;
        // Sectors wider than a degree would leave the walls between
        // their edges as chords, which the forms split differently.
        builder.m_bKeepSamples = true;
    }
    if (!sector.empty()) {
        code = projector.RegistSphereRatio2(work.m_WallMode, work.m_bExpand, &point, sector, builder);
        if (code == 0) code = builder.CalcRatio(nullptr, m_AngleStep, work.m_Block);
        if (code == 0) {
            // The holes run clockwise in the angle plane (a sliver of
            // cover over the horizon may have no area on the chart).
            std::vector<char> plainHoles;
            for (const CSphereRatioBlockParam& block : work.m_Block)
                plainHoles.push_back(CSphereRatioBlockParam::CalcAreaAngle(block.m_pt) < 0);
            if (expandAfter) {
                work.m_WallMode = m_WallMode;
                work.m_AngleStep = m_AngleStep;
                work.BlockExpand();
            }
            // Expanding while projecting, each chord between two
            // boundary points is moved out through its sector part's
            // middle point on the outline itself, which both forms
            // then measure (the triangles are not widened again):
            // widened triangles missed the chord wherever the
            // triangulation or the sky pieces cut it up or walked it
            // the other way round, and the forms differed.
            const bool widens = m_bExpand && (m_WallMode == 0 || m_WallMode == 1);
            if (widens) {
                builder.WidenOutlines(work.m_Block, m_WallMode);
                builder.m_ExpandLine.clear();
                builder.m_bPointsOnChords = true;
            }
            const bool mayReunite = expandAfter || widens;
            std::vector<CSphereRatioBlockParam> expanded;
            CSphereFunShapeParamArray funShape;
            if (mayReunite || !work.m_bFunShape) {
                expanded = work.m_Block;
                funShape = m_FunShape;
            }
            // Holes are always bridged: the work result's option stays false.
            code = builder.CalcSansya(-1, work.m_Block, work.m_AngleStep, work.m_bFunShape, work.m_bOption,
                                      m_FunShape);
            // Holes would be filled or lost; a sector with one keeps its refusal.
            auto covers = [](const CSphereRatioBlockParam& b) { return b.CalcArea() > 0; };
            // Widened outlines are judged in the angle plane, as the
            // widening judged them: a widened chord through its middle
            // point may leave a loop over the horizon no area on the
            // chart but its circular segment, which is cover all the
            // same.
            auto loopsOf = [widens](const CSphereRatioBlockParam& b) {
                const int turn = !widens ? 0 : CSphereRatioBlockParam::CalcAreaAngle(b.m_pt) > 0 ? 1 : -1;
                return DropInvertedLoops(b.m_pt, turn);
            };
            // The boundary-line form takes an outline that crosses
            // itself without a word but measures it wrongly.
            auto crosses = [&loopsOf](const CSphereRatioBlockParam& b) {
                const std::vector<CSphereCoordD2DArray> loops = loopsOf(b);
                return loops.size() != 1 || loops[0].size() != b.m_pt.size();
            };
            // Expansion afterwards moves no hole (its edges bound the
            // sky seen between outlines): the holes go past the
            // repair of the moved outlines as they are.
            std::vector<CSphereRatioBlockParam> moved, holes;
            for (std::size_t i = 0; i < expanded.size(); ++i) {
                const bool hole = expandAfter ? plainHoles[i] != 0 : !covers(expanded[i]);
                (hole ? holes : moved).push_back(expanded[i]);
            }
            const bool failed = code == 5 || code == CodeTrianglesOffArea
                || (expandAfter && code == CodeSkyOffSector);
            // In wall mode 1 outlines that overlap (sky covered twice)
            // are united again in either form.
            const bool crossed = (work.m_bFunShape && std::any_of(moved.begin(), moved.end(), crosses))
                || (mayReunite && m_WallMode == 1 && Overlapping(moved, holes));
            if (mayReunite && (failed || crossed) && (holes.empty() || expandAfter)) {
                CSphereBlkDataArrayNew again;
                again.m_bPointsOnChords = widens;
                CSphereBlkDataArrayNew* split = &again;
                m_FunShape = funShape;
                if (m_WallMode == 0) {
                    work.m_Block.clear();
                    for (const CSphereRatioBlockParam& block : moved)
                        AppendLoops(block, loopsOf(block), work.m_Block);
                    split = &builder;
                    code = 0;
                } else {
                    code = Reunite(projector, moved, m_AngleStep, builder, again, work.m_Block, expandAfter);
                }
                // A hole that a moved outline reaches into is sky
                // no longer bounded as it was: no figure rather than
                // a guess.
                for (const CSphereRatioBlockParam& hole : holes)
                    if (code == 0 && !KeptClear(hole.m_pt, work.m_Block)) code = CodeMovedIntoHole;
                if (code == 0) work.m_Block.insert(work.m_Block.end(), holes.begin(), holes.end());
                if (code == 0)
                    code = split->CalcSansya(-1, work.m_Block, work.m_AngleStep, work.m_bFunShape,
                                             work.m_bOption, m_FunShape);
            }
            // An edge is a chord on the chart, which a low top over
            // a horizon edge, or a top lowered near the bottom
            // beneath it, can cross; vertices at the outline's
            // azimuths on its edges' lines in the angle plane keep
            // the chords apart.
            if (code == 5 && !work.m_bFunShape) {
                work.m_Block.assign(expanded.begin(), expanded.end());
                for (CSphereRatioBlockParam& block : work.m_Block) {
                    BendAtVertexAzimuths(block.m_pt);
                    block.ConvertCoordXY();
                }
                code = builder.CalcSansya(-1, work.m_Block, work.m_AngleStep, work.m_bFunShape,
                                          work.m_bOption, m_FunShape);
            }
        }
    }
    return code;
}

int CSphereRatioBlock::CalcSphereRatio(CQelProgressCore* progress, double angle, bool mirror,
                                       CQelBlockCubeArray& blocks, CQelCoord3D point, double* ratio,
                                       bool byTriangles, std::vector<int>*)
{
    // No block list may stop the host with the user's project open: an
    // invariant that fails on these blocks is a refusal. The handler in
    // place before (the default stop, or a test's) comes back on every path.
    qel::ScopedThrowingAsserts refusing;
    try {
        return Calc(progress, angle, mirror, blocks, point, ratio, byTriangles);
    } catch (const qel::AssertionError&) {
        m_FunShape.clear();
        m_Block.clear();
        m_Ratio = -1.0;
        if (ratio != nullptr) *ratio = -1.0;
        return CodeInvariantFailed;
    }
}

int CSphereRatioBlock::Calc(CQelProgressCore* progress, double angle, bool mirror, CQelBlockCubeArray& blocks,
                            CQelCoord3D point, double* ratio, bool byTriangles)
{
    CSphereA projector;
    projector.m_AngleStep = m_AngleStep;
    projector.m_ProjType = CSphereA::PROJ_ORTHO;
    projector.m_bMirror = mirror;

    m_FunShape.clear();
    m_Ratio = -1.0;
    m_Block.clear();
    int code = 0;
    if (ratio != nullptr) *ratio = -1.0;

    if (!Usable(angle, point, blocks)) return CodeBadInput;
    // Every form needs a step: the sectors, the expansion and the plain
    // projection, which without one samples no wall and so sees open sky.
    if (m_AngleStep < 1) return CodeStepTooSmall;
    // The chart is worked out in plan coordinates from the eye: the cuts, the
    // widening and their tolerances met products of coordinates that survey
    // coordinates put at tens to hundreds of kilometres, and the same scene
    // gave other figures, or none, away from the origin.
    CQelBlockCubeArray local = blocks;
    MapPlans(local, [&point](double& x, double& y) {
        x -= point.m_x;
        y -= point.m_y;
    });
    point.m_x = 0;
    point.m_y = 0;
    DropStraightVerticesAtEye(local);
    if (!TakeApartOutlines(local)) return CodeBadInput;
    CQelBlockCubeArray solid;
    CQelBlockCubeArray& given = KeepSolidParts(local, solid) ? solid : local;
    CQelBlockCubeArray raised;
    const EyeSees sees = RaiseBlocksOverEye(given, point, raised);
    if (sees == EyeSees::NoSky) {
        m_Ratio = 0;
        if (ratio != nullptr) *ratio = 0;
        return 0;
    }
    CQelBlockCubeArray& seen = sees == EyeSees::Changed ? raised : given;
    // From where the eye now is: the cuts pass through it, and their points
    // there must be the eye to the projector too, not a hair beside it.
    projector.SetChkPnt(&point, angle);
    const bool expandAfter = ExpandsAfterwards();
    if (expandAfter) projector.m_AngleStep = 1;

    if (!byTriangles) {
        std::vector<CQelBlockCubeArray> sectors = DivideBlock(seen, &point, angle, 0);
        int wallMode = m_WallMode, step = m_AngleStep;
        bool expand = m_bExpand;
        if (expandAfter) {
            wallMode = -1;
            step = 1;
        }
        // Expanding while projecting, only the sectors' split widens the
        // step's chords; one pass measures the outlines unwidened, so it
        // projects them plainly. The sector marks of the widening joined
        // the union as corners of the tops (or undersides), and the figure
        // came out on either side of the plain one.
        if (expand && (wallMode == 0 || wallMode == 1)) {
            wallMode = 2;
            expand = false;
        }
        // Outlines bent onto their chords that the union cannot take are
        // united as their walls stand.
        for (const bool bend : {true, false}) {
            projector.m_bBendChords = bend;
            CSphereBlkDataArrayNew builder;
            builder.m_bKeepSamples = wallMode < 0;
            m_Block.clear();
            code = 0;
            for (std::size_t k = 0; k < sectors.size() && code == 0; ++k)
                if (!sectors[k].empty())
                    code = projector.RegistSphereRatio2(wallMode, expand, &point, sectors[k], builder);
            if (code == 0) code = builder.CalcRatio(progress, step, m_Block);
            if (code == 0 || code == 1) break;
        }
        projector.m_bBendChords = true;
        if (code == 0 && expandAfter) BlockExpand();
    } else {
        std::vector<CQelBlockCubeArray> sectors = DivideBlock(seen, &point, angle, m_AngleStep);
        if (progress != nullptr) progress->SetRange(static_cast<int>(sectors.size()), "");
        for (std::size_t k = 0; k < sectors.size() && code == 0; ++k) {
            // Outlines bent onto their chords that a sector's split cannot
            // take are split as their walls stand, as in one pass.
            CSphereRatioBlock work;
            const CSphereFunShapeParamArray funBefore = m_FunShape;
            for (const bool bend : {true, false}) {
                projector.m_bBendChords = bend;
                m_FunShape = funBefore;
                code = CalcSector(projector, point, sectors[k], work);
                if (code == 0 || code == 1) break;
            }
            projector.m_bBendChords = true;
            m_Block.insert(m_Block.end(), work.m_Block.begin(), work.m_Block.end());
            if (progress != nullptr) {
                progress->StepIt();
                CSphereBlkDataArrayNew::ShowStepText(progress);
                if (progress->CheckAbort()) code = 1;
            }
        }
    }

    if (code == 0) {
        CalcRatio(byTriangles, -1);
        // Rounding may leave an open or a covered sky a hair beyond; more
        // than that is outlines that do not measure the sky.
        if (m_Ratio < -kShareSlack || m_Ratio > 1 + kShareSlack) {
            m_Ratio = -1;
            code = CodeNoShare;
        } else {
            m_Ratio = std::clamp(m_Ratio, 0.0, 1.0);
        }
    }
    if (code == 0 && ratio != nullptr) *ratio = m_Ratio;
    return code;
}
