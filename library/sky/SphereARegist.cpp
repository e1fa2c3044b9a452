// Blocks and 3D faces seen from the eye: their walls or edges projected and
// registered, one face per volume, in the outline union.
#include "library/blocks/QelBlockCube.hpp"
#include "library/blocks/QelBlockCubeArray.hpp"
#include "library/core/QelAssert.hpp"
#include "library/geometry/QelAreaCoord3D.hpp"
#include "library/sky/SphereA.hpp"
#include "library/sky/SphereBlkDataNew.hpp"
#include "library/sky/SphereRatioBlock.hpp"

#include <algorithm>
#include <cmath>

namespace {

// +1 when a point lies on the upper side of the eye frame's x axis.
template <class Points>
bool AnyUpper(const Points& points)
{
    for (const auto& p : points)
        if (p.m_y >= 2.5e-5) return true;
    return false;
}

template <class Points>
bool AnyLower(const Points& points)
{
    for (const auto& p : points)
        if (p.m_y <= -2.5e-5) return true;
    return false;
}

// Whether a block's piece lies on the upper side of the chart. A piece
// within the tolerance of the view line throughout (a sliver at the eye
// that the cuts took off beside the back ray, the eye on a wall by a
// corner) lies on the side its vertices lean to: taken for the other, its
// azimuths ran a turn apart from its neighbours' in the sector, and the
// sector counted their cover twice.
template <class Points>
bool LeansUpper(const Points& points)
{
    if (AnyUpper(points)) return true;
    if (AnyLower(points)) return false;
    double up = 0, down = 0;
    for (const auto& p : points) {
        up = std::max(up, p.m_y);
        down = std::max(down, -p.m_y);
    }
    return up > down;
}

// A block whose bottom stands above the eye and whose plan is not convex can
// leave sky between its parts (between the arms of a U): the outer outline
// of its walls would fill that sky in. Its convex pieces are registered one
// by one instead; each one's outer outline is all it covers, underside
// included, and the union keeps the sky between them as holes. Any other
// block, and one that does not split, stays whole.
std::vector<CQelBlockCube> ConvexVolumes(const CQelBlockCube& block, const CQelCoord3D& eye)
{
    const bool raised =
        std::any_of(block.m_Coord.begin(), block.m_Coord.end(), [&](const CQelBlockCoord& v) { return v.m_zL - eye.m_z > 1e-6; });
    if (!raised || block.GetSize() < 4) return {block};
    CQelBlockCube planed = block;
    if (planed.CalcArea() < 0) std::reverse(planed.m_Coord.begin(), planed.m_Coord.end());
    if (planed.IsOukata().empty()) return {block};
    planed.GetPlaneEquation(false);
    planed.GetPlaneEquation(true);
    std::vector<CQelBlockCube> pieces;
    if (!CSphereRatioBlock::CutConvex(planed, CQelCoord2D(eye.m_x, eye.m_y), pieces) || pieces.empty()) return {block};
    return pieces;
}

// A corner of an outline in the angle plane, with the elevations of the
// edge along its ray (a wall's end) that it is an end of.
struct RayRun {
    double azimuth, low, high;
};

// The union works in the angle plane, where an edge runs straight from one
// sample to the next, but the chart measures it as the chord between them,
// which stands well above it near a wall a few centimetres from the eye.
// A corner of another outline between the two (a block hidden behind the
// wall) stood out in the angle plane and dented the chord on the chart, and
// a wall's end crossing between them met the edge there, not on the chord.
// Each edge takes a vertex on its chord at the azimuth of every such corner
// or end, so that the union sees there what the chart measures.
// Only where the chord stands this far (radians) off the edge in the angle
// plane: near walls a few centimetres from the eye. Everywhere else the
// sectors' own repairs measure what they did (bent everywhere, a sky piece
// of a wall along a ray through the eye could no longer be split).
constexpr double kBendFrom = 0.05;
constexpr double kNoGap = 1e-12;

// An edge of an outline with its azimuths, and whether the union is to see
// it along its chord.
struct ChartEdge {
    CSphereCoordD2D p, q;
    double lo, hi;
    bool bends;
};

bool StandsOff(const CSphereCoordD2D& p, const CSphereCoordD2D& q, double azimuth)
{
    double chord = 0;
    return ChordElevation(p, q, azimuth, &chord) && std::fabs(chord - ElevationAngle(p, q, azimuth)) >= kBendFrom;
}

// Where an edge seen along its chord meets another edge as the union sees
// it: in the angle plane the straight edge crossed the other one far from
// where the chord does, and the union took the block behind for seen.
void ChordCrossings(const ChartEdge& e, const ChartEdge& other, std::vector<double>& azimuths,
                    std::vector<double>& nearEnds)
{
    const double lo = std::max(e.lo, other.lo), hi = std::min(e.hi, other.hi);
    if (!(lo < hi)) return;
    // The gap in chart radii, where rounding stays near 1e-16 (in elevation
    // it grows without bound towards the horizon).
    auto gap = [&](double a, double* d) {
        double mine = 0, theirs = ElevationAngle(other.p, other.q, a);
        if (!ChordElevation(e.p, e.q, a, &mine)) return false;
        if (other.bends && !ChordElevation(other.p, other.q, a, &theirs)) return false;
        *d = std::cos(theirs) - std::cos(mine);
        return true;
    };
    // Two edges along one chord (a wall two outlines share, walked each way)
    // part by rounding alone, whose sign changed with where the scene sits:
    // such a gap is no side, and no crossing is found in it.
    auto side = [](double d) { return d > kNoGap ? 1 : d < -kNoGap ? -1 : 0; };
    constexpr int kParts = 8;
    double a0 = lo, d0 = 0;
    int s0 = gap(a0, &d0) ? side(d0) : 0;
    for (int i = 1; i <= kParts; ++i) {
        const double a1 = lo + (hi - lo) * i / kParts;
        double d1 = 0;
        const bool ok1 = gap(a1, &d1);
        const int s1 = ok1 ? side(d1) : 0;
        if (ok1 && s1 == 0) continue;
        if (s0 != 0 && s1 == -s0) {
            double x0 = a0, x1 = a1;
            for (int k = 0; k < 60; ++k) {
                const double m = (x0 + x1) / 2;
                double y = 0;
                if (!gap(m, &y)) break;
                if ((y < 0) == (s0 < 0)) x0 = m;
                else x1 = m;
            }
            azimuths.push_back((x0 + x1) / 2);
        }
        a0 = a1;
        s0 = s1;
    }
    // A chord rising off an end within the union's azimuth tolerance (a
    // wall's bottom from a corner 8.5 m off to 0.1 mm beside the eye) crosses
    // an edge from that azimuth before the first part looked at: where it
    // stands off the straight edge as far as a bend asks, the edge is bent
    // just past the tolerance (nearEnds), unless bent there already. In the
    // angle plane the straight bottom crossed the other block's top 0.022
    // rad further on, and a sector's one pass at 5 degrees took 1.2e-3 of
    // the sky between them for covered. (Two bottoms a hair over the horizon
    // part there by rounding-sized gaps; bent, one pass at 10 degrees moved.)
    auto nearEnd = [&](double end, double inside, double bend) {
        double de = 0, di = 0, theirs = ElevationAngle(other.p, other.q, end);
        if (other.bends && !ChordElevation(other.p, other.q, end, &theirs)) return;
        if (std::fabs(theirs - ElevationAngle(e.p, e.q, end)) < kBendFrom) return;
        if (gap(end, &de) && gap(inside, &di) && side(de) != 0 && side(de) == -side(di)) nearEnds.push_back(bend);
    };
    const double mid = (lo + hi) / 2;
    nearEnd(std::max(std::min(e.p.m_AD, e.q.m_AD), std::min(other.p.m_AD, other.q.m_AD)), lo, std::min(lo + 1e-6, mid));
    nearEnd(std::min(std::max(e.p.m_AD, e.q.m_AD), std::max(other.p.m_AD, other.q.m_AD)), hi, std::max(hi - 1e-6, mid));
}

CSphereCoordD2D ChordPoint(double azimuth, double elevation)
{
    CSphereCoordD2D v;
    v.m_AD = azimuth;
    v.m_AE = elevation;
    v.m_Type = CSphereBlkDataLineArray::kChordPoint;
    v.m_SrcPt = CQelCoord3D(std::cos(azimuth), std::sin(azimuth), std::tan(elevation));
    v.ConvertCoordXY();
    return v;
}

// A wall's outline bent onto its chords keeps its edges in order: each edge
// whose chord passes a vertex bent onto another edge's chord is bent there
// too, however near its chord it runs. A bottom 2.9 mm over the eye 30 m
// off, a hair over the horizon, rose onto its chord 0.03 rad past its top,
// whose chord stands under kBendFrom off it: the outline crossed itself,
// one pass could not walk it (code 4) and measured the walls unbent, while
// the sectors measured them bent (2.1e-4 of the sky apart at 10 degrees).
void KeepEdgesInOrder(CSphereCoordD2DArray& outline)
{
    for (std::size_t k = 0; k < outline.size(); ++k) {
        const CSphereCoordD2D p = outline[k], q = outline[k + 1 == outline.size() ? 0 : k + 1];
        for (const CSphereCoordD2D& v : outline) {
            double elevation = 0;
            // A vertex on the edge's own line (two walls' tops along one
            // line) is passed by rounding alone, which flipped with where
            // the scene sits.
            if (v.m_Type != CSphereBlkDataLineArray::kChordPoint || fcomp_sphereratio(v.m_AD - p.m_AD) == 0
                || fcomp_sphereratio(v.m_AD - q.m_AD) == 0 || (v.m_AD - p.m_AD) * (v.m_AD - q.m_AD) > 0
                || fcomp_sphereratio(v.m_AE - ElevationAngle(p, q, v.m_AD)) == 0
                || !ChordPassesElevation(p, q, v.m_AD, v.m_AE) || !ChordElevation(p, q, v.m_AD, &elevation))
                continue;
            // The edge's first part is looked at again with its new end.
            outline.insert(outline.begin() + static_cast<std::ptrdiff_t>(k) + 1, ChordPoint(v.m_AD, elevation));
            --k;
            break;
        }
    }
}

void BendOntoChords(std::vector<std::vector<CSphereCoordD2DArray>>& volumes)
{
    std::vector<RayRun> runs;
    for (const auto& outlines : volumes)
        for (const CSphereCoordD2DArray& outline : outlines) {
            const std::size_t n = outline.size();
            for (std::size_t k = 0; k < n; ++k) {
                const CSphereCoordD2D& p = outline[k];
                // A sector part's middle point on a widened top or underside
                // is no corner: the chord through it is moved there later.
                // Bent to it, a low wall's own bottom chord rose past its top.
                if (p.m_Type == CSphereAWork::KIND_CENTER) continue;
                RayRun run{p.m_AD, p.m_AE, p.m_AE};
                for (const std::size_t i : {k == 0 ? n - 1 : k - 1, k + 1 == n ? 0 : k + 1}) {
                    const CSphereCoordD2D& q = outline[i];
                    if (fcomp_sphereratio(q.m_AD - p.m_AD) != 0) continue;
                    run.low = std::min(run.low, q.m_AE);
                    run.high = std::max(run.high, q.m_AE);
                }
                runs.push_back(run);
            }
        }
    if (runs.empty()) return;
    std::sort(runs.begin(), runs.end(), [](const RayRun& a, const RayRun& b) { return a.azimuth < b.azimuth; });
    std::vector<ChartEdge> edges;
    for (const auto& outlines : volumes)
        for (const CSphereCoordD2DArray& outline : outlines)
            for (std::size_t k = 0; k < outline.size(); ++k) {
                const CSphereCoordD2D& p = outline[k];
                const CSphereCoordD2D& q = outline[k + 1 == outline.size() ? 0 : k + 1];
                ChartEdge e{p, q, std::min(p.m_AD, q.m_AD) + 1e-6, std::max(p.m_AD, q.m_AD) - 1e-6, false};
                if (!(e.lo < e.hi)) continue;
                e.bends = StandsOff(p, q, (e.lo + e.hi) / 2);
                edges.push_back(e);
            }
    std::vector<double> azimuths, nearEnds;
    // The edges in the order they were listed, each with its own entry.
    auto edge = edges.begin();
    for (auto& outlines : volumes)
        for (CSphereCoordD2DArray& outline : outlines) {
            CSphereCoordD2DArray bent;
            const std::size_t n = outline.size();
            for (std::size_t k = 0; k < n; ++k) {
                const CSphereCoordD2D& p = outline[k];
                const CSphereCoordD2D& q = outline[k + 1 == n ? 0 : k + 1];
                bent.push_back(p);
                const double lo = std::min(p.m_AD, q.m_AD) + 1e-6, hi = std::max(p.m_AD, q.m_AD) - 1e-6;
                if (!(lo < hi)) continue;
                const ChartEdge& self = *edge++;
                azimuths.clear();
                auto r = std::lower_bound(runs.begin(), runs.end(), lo,
                                          [](const RayRun& a, double v) { return a.azimuth < v; });
                for (; r != runs.end() && r->azimuth <= hi; ++r) {
                    double chord = 0;
                    if (!ChordElevation(p, q, r->azimuth, &chord)) continue;
                    const double straight = ElevationAngle(p, q, r->azimuth);
                    if (std::fabs(chord - straight) < kBendFrom) continue;
                    if (r->high > std::min(straight, chord) && r->low < std::max(straight, chord))
                        azimuths.push_back(r->azimuth);
                }
                if (self.bends) {
                    nearEnds.clear();
                    for (const ChartEdge& other : edges)
                        if (&other != &self) ChordCrossings(self, other, azimuths, nearEnds);
                    // A bend within the tolerance of one past an end serves for it.
                    for (const double b : nearEnds)
                        if (std::none_of(azimuths.begin(), azimuths.end(),
                                         [b](double a) { return fcomp_sphereratio(a - b) == 0; }))
                            azimuths.push_back(b);
                    std::sort(azimuths.begin(), azimuths.end());
                }
                if (azimuths.empty()) continue;
                if (q.m_AD < p.m_AD) std::reverse(azimuths.begin(), azimuths.end());
                double last = p.m_AD;
                for (double a : azimuths) {
                    double elevation = 0;
                    if (fcomp_sphereratio(a - last) == 0 || !ChordElevation(p, q, a, &elevation)) continue;
                    bent.push_back(ChordPoint(a, elevation));
                    last = a;
                }
            }
            KeepEdgesInOrder(bent);
            outline = std::move(bent);
        }
}

} // namespace

std::vector<std::vector<CSphereCoordD2DArray>> CSphereA::GetSphereBlockPieces(CQelBlockCube block, int mode,
                                                                             bool expand) const
{
    std::vector<std::vector<CSphereCoordD2DArray>> pieces;
    for (CQelBlockCoord& v : block.m_Coord) {
        v.m_z -= m_ChkPnt.m_z;
        v.m_zL -= m_ChkPnt.m_z;
    }
    block.GetPlaneEquation(false);
    block.GetPlaneEquation(true);
    std::vector<CQelBlockCube> kept;
    if (block.IsTopSlope()) block.CutTopSlope(nullptr, 0, kept, false, true);
    else kept.push_back(block);

    // Several pieces above the eye (a sloped top that is not convex) are
    // projected one by one, on the side of the chart where any of them lies.
    int side = -1;
    for (CQelBlockCube& piece : kept) {
        for (CQelBlockCoord& v : piece.m_Coord) m_Affine.DConv(v);
        if (LeansUpper(piece.m_Coord)) side = 1;
    }
    for (const CQelBlockCube& piece : kept) {
        std::vector<CSphereCoordD2DArray> outlines;
        const std::size_t n = piece.m_Coord.size();
        for (std::size_t k = 0; k < n; ++k) {
            CSphereCoordD2DArray outline;
            const int r = CalcSide(piece.m_Coord[k == 0 ? n - 1 : k - 1], piece.m_Coord[k], side, mode, expand, outline);
            if (r == 1) outlines.push_back(outline);
            else if (r == -1) return {};
        }
        pieces.push_back(outlines);
    }
    return pieces;
}

std::vector<CSphereCoordD2DArray> CSphereA::GetSphereBlock(CQelBlockCube block, int mode, bool expand) const
{
    std::vector<CSphereCoordD2DArray> outlines;
    for (const auto& piece : GetSphereBlockPieces(block, mode, expand))
        outlines.insert(outlines.end(), piece.begin(), piece.end());
    return outlines;
}

std::vector<CSphereCoordD2DArray> CSphereA::GetSphereBlockArea(CQelAreaCoord3D face) const
{
    for (CQelCoord3D& p : face) {
        p.m_z -= m_ChkPnt.m_z;
        m_Affine.DConv(p);
    }
    const bool upper = AnyUpper(face), lower = AnyLower(face);
    QEL_ASSERT(upper ^ lower);
    const int side = upper ? 1 : -1;
    CSphereCoordD2DArray outline;
    const std::size_t n = face.size();
    for (std::size_t k = 0; k < n && m_bChkPnt; ++k) {
        CSphereCoordD2DArray part;
        if (CalcSideExpand0Area(face[k == 0 ? n - 1 : k - 1], face[k], side, part))
            outline.insert(outline.end(), part.begin(), part.end());
    }
    return {outline};
}

CSphereCoordD2DArray CSphereA::GetSphereArea(CQelAreaCoord3D face, int, bool) const
{
    for (CQelCoord3D& p : face) p.m_z -= m_ChkPnt.m_z;
    face.GetPlaneEquation();
    for (CQelCoord3D& p : face) m_Affine.DConv(p);
    const bool upper = AnyUpper(face), lower = AnyLower(face);
    QEL_ASSERT(upper ^ lower);
    const int side = upper ? 1 : -1;
    CSphereCoordD2DArray outline;
    const std::size_t n = face.size();
    for (std::size_t k = 0; k < n; ++k) {
        CSphereCoordD2DArray part;
        if (CalcSideArea(face[k == 0 ? n - 1 : k - 1], face[k], side, part))
            outline.insert(outline.end(), part.begin(), part.end());
    }
    return outline;
}

int CSphereA::RegistSphereRatio2(int mode, bool expand, CQelCoord3D*, CQelBlockCubeArray& blocks,
                                 CSphereBlkDataArrayNew& builder) const
{
    std::vector<std::vector<CSphereCoordD2DArray>> volumes;
    for (const CQelBlockCube& block : blocks)
        for (const CQelBlockCube& volume : ConvexVolumes(block, m_ChkPnt))
            for (std::vector<CSphereCoordD2DArray>& outlines : GetSphereBlockPieces(volume, mode, expand))
                volumes.push_back(std::move(outlines));
    // At 1 degree too: the samples between the rays follow the chart, where a
    // wall 3e-4 m from the eye draws a line to the centre, and its edge from
    // an end to the next ray ran far under that line in the angle plane; a
    // tall block farther off seen past the wall's line met it there, 5e-3 rad
    // past the end, and every form stood 3e-4 over the integration.
    if (m_bBendChords) BendOntoChords(volumes);
    for (std::vector<CSphereCoordD2DArray>& outlines : volumes) {
        const int code = RegistSphereRatioCommon(outlines, builder);
        if (code != 0) return code;
    }
    return 0;
}

int CSphereA::RegistSphereRatioCommon(std::vector<CSphereCoordD2DArray>& outlines, CSphereBlkDataArrayNew& builder) const
{
    CSphereBlkDataArrayNew work;
    bool covers = false;
    for (const CSphereCoordD2DArray& outline : outlines) {
        CSpherePolyArea face;
        face.Start(&work.m_PolyCoord);
        double S = 0.0;
        const std::size_t n = outline.size();
        for (std::size_t k = 0; k < n; ++k) {
            const CSphereCoordD2D& p = outline[k == 0 ? n - 1 : k - 1];
            const CSphereCoordD2D& q = outline[k];
            S += (p.m_AE + q.m_AE) * (p.m_AD - q.m_AD);
            face.AddIdx(work.m_PolyCoord.Add(p));
        }
        face.CalcCrossPoint(nullptr);
        work.m_PolyArea.push_back(face);
        if (std::fabs(S) > 1e-6) covers = true;
    }
    if (!covers) return 0;

    if (!work.CalcCrossPointBeside()) {
        const int code = work.CalcCrossPoint(nullptr);
        if (code != 0) return code;
    }
    CSpherePolyLineArray lines;
    for (const CSpherePolyArea& face : work.m_PolyArea) {
        const std::size_t n = face.size();
        for (std::size_t k = 0; k < n; ++k) {
            const int a = face[k == 0 ? n - 1 : k - 1].m_Idx, b = face[k].m_Idx;
            if (a != b)
                lines.AddLine(work.m_PolyCoord[static_cast<std::size_t>(a)], work.m_PolyCoord[static_cast<std::size_t>(b)]);
        }
    }
    const int code = lines.Create2();
    if (code != 0) return code;
    if (std::fabs(lines.GetArea()) > 1e-6) builder.AddPolyLine(lines);
    return 0;
}

int CSphereA::RegistSphereRatioFace(int mode, bool expand, CQelCoord3D*, CQelAreaCoord3D& face,
                                    CSphereBlkDataArrayNew& builder) const
{
    std::vector<CSphereCoordD2DArray> outlines{GetSphereArea(face, mode, expand)};
    return RegistSphereRatioCommon(outlines, builder);
}
