// The triangle split of one sector, and its boundary-line form: the covered
// blocks replaced by the sky polygons of the sector, cut in the angle plane
// (x azimuth, y elevation) along the covered outlines.
#include "library/core/QelAssert.hpp"
#include "library/core/QelShims.hpp"
#include "library/site/QelClineData.hpp"
#include "library/sky/SphereBlkDataNew.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace {

using Blocks = std::vector<CSphereRatioBlockParam>;
using Polygon = std::vector<CQelCoord2D>;
using Polygons = std::vector<Polygon>;

// Vertex classes of the boundary-line form.
constexpr short kOrdinary = 0;
constexpr short kTaken = 1;
constexpr short kLeast = 4;
constexpr short kGreatest = 5;
constexpr short kHorizon = 8;

bool IsZero(double v)
{
    return fcomp_sphereratio(v) == 0;
}

// Twice the signed area, counter-clockwise positive.
double Shoelace(const Polygon& p)
{
    double sum = 0.0;
    for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++)
        sum += (p[j].m_x - p[i].m_x) * (p[j].m_y + p[i].m_y);
    return sum;
}

// Whether q lies inside the polygon, off its edges.
bool Holds(const Polygon& polygon, const CQelCoord2D& q)
{
    bool inside = false;
    for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const CQelCoord2D &a = polygon[j], &b = polygon[i];
        const double ex = b.m_x - a.m_x, ey = b.m_y - a.m_y, len = std::hypot(ex, ey);
        if (len > 0 && IsZero(((q.m_x - a.m_x) * ey - (q.m_y - a.m_y) * ex) / len)
            && (q.m_x - a.m_x) * ex + (q.m_y - a.m_y) * ey >= 0 && (q.m_x - b.m_x) * ex + (q.m_y - b.m_y) * ey <= 0)
            return false;
        if ((a.m_y > q.m_y) != (b.m_y > q.m_y) && q.m_x < ex * (q.m_y - a.m_y) / ey + a.m_x) inside = !inside;
    }
    return inside;
}

// Appends q unless it equals the last point.
void AppendNew(Polygon& to, const CQelCoord2D& q)
{
    if (to.empty() || !(to.back() == q)) to.push_back(q);
}

// The polygon's run comes first, the line's points last: a line that ends
// near, but not at, a vertex of the polygon (a corner of the sector) gives
// up its end, so that the corner stays where the next lines look for it.
void DropClosingPoint(Polygon& p)
{
    if (p.size() < 2 || !(p.front() == p.back())) return;
    const bool same = p.front().m_x == p.back().m_x && p.front().m_y == p.back().m_y;
    p.erase(same ? p.begin() : p.end() - 1);
}

// P[from], P[from + 1], ..., P[to], indices wrapping.
void AppendRun(Polygon& to, const Polygon& P, int from, int last)
{
    const int n = static_cast<int>(P.size());
    for (int k = from % n;; k = (k + 1) % n) {
        to.push_back(P[static_cast<std::size_t>(k)]);
        if (k == last) break;
    }
}

// The edge holding p, as Side2_SearchSite finds it, else the edge ending at
// a corner p gave way to within the point tolerance: a line's end dropped
// for a corner of the piece (a wall's end 5e-6 rad from the sector's edge)
// lies off its edges by more than 1e-6, the next line starting there met no
// piece, and the sector refused (code 11).
int SiteOrCorner(Polygon& polygon, const CQelCoord2D& p, CQelCoord2D& found)
{
    const int site = CSphereBlkDataArrayNew::Side2_SearchSite(polygon, p, found);
    if (site >= 0) return site;
    const int n = static_cast<int>(polygon.size());
    for (int k = 0; k < n; ++k) {
        if (polygon[static_cast<std::size_t>(k)] == p) {
            found = polygon[static_cast<std::size_t>(k)];
            return k == 0 ? n - 1 : k - 1;
        }
    }
    return -1;
}

// Trims the line from both ends. A line along the zenith alone, from one
// boundary azimuth to the other, is the top of a block that covers the
// whole sector: it stays as its two ends, so that the sector is cut along
// it instead of remaining sky.
void TrimBothEnds(Polygon& line, double a0, double a1)
{
    const Polygon whole = line;
    CSphereBlkDataArrayNew::Side2_EraseLine(line, a0, a1);
    std::reverse(line.begin(), line.end());
    CSphereBlkDataArrayNew::Side2_EraseLine(line, a0, a1);
    std::reverse(line.begin(), line.end());
    if (line.size() >= 2 || whole.size() < 2) return;
    const double half = SphereRatioPi() / 2;
    for (const CQelCoord2D& p : whole)
        if (!IsZero(p.m_y - half)) return;
    if (!IsZero(whole.front().m_x - whole.back().m_x)) line = {whole.front(), whole.back()};
}

// Whether the outline has an edge along the horizon, and every such edge
// runs forward.
bool HorizonEdgesRunForward(const CSphereCoordD2DArray& pts)
{
    bool any = false;
    return HorizonRunsForward(pts, &any) && any;
}

// A sky piece under a line less than the point tolerance over the horizon
// (an underside a few 1e-5 m over the eye) is left with its horizon edge
// alone once the line's ends give way to the sector's feet. Its circular
// segment is sky all the same, as by triangles, where the chords of that
// line cut it off the cover: it keeps it, with no polygon.
bool KeepHorizonEdge(Blocks& result, const Polygon& polygon)
{
    const CQelCoord2D& a = polygon[0];
    const CQelCoord2D& b = polygon[1];
    if (!IsZero(a.m_y) || !IsZero(b.m_y) || IsZero(b.m_x - a.m_x)) return false;
    CSphereRatioBlockParam sliver;
    for (double azimuth : {std::min(a.m_x, b.m_x), std::max(a.m_x, b.m_x)}) {
        CSphereCoordD2D v;
        v.m_AD = azimuth;
        v.m_AE = 0;
        sliver.m_pt.push_back(v);
    }
    sliver.ConvertCoordXY();
    CSphereBowShapeParam segment;
    segment.m_begA = sliver.m_pt[0].m_AD;
    segment.m_endA = sliver.m_pt[1].m_AD;
    sliver.m_BowShape.push_back(segment);
    sliver.m_area = 0;
    result.push_back(sliver);
    return true;
}

// A sky piece a hair over the horizon lies on the chart's rim, where its
// points merge and the piece was lost with the circular segments under its
// horizon edges, which are sky all the same: it keeps them, and its polygon
// as far as its points stay apart on the chart (one whose points meet in
// pairs measures nothing). Its horizon takes a vertex at each raised
// point's azimuth: one long horizon chord dips farther from the rim than
// the edges above it and crosses them on the chart, which no triangles
// can split; the shorter chords and their segments measure the same.
bool KeepRimSliver(Blocks& result, const Polygon& polygon)
{
    if (polygon.size() == 2) return KeepHorizonEdge(result, polygon);
    if (polygon.size() < 3 || !(Shoelace(polygon) > 0)) return false;
    CSphereRatioBlockParam sliver;
    for (const CQelCoord2D& q : polygon) {
        if (fcomp_sphereratio(1 - std::cos(q.m_y)) != 0) return false;
        CSphereCoordD2D v;
        v.m_AD = q.m_x;
        v.m_AE = q.m_y;
        sliver.m_pt.push_back(v);
    }
    sliver.DeleteSamePoint(0);
    if (!HorizonEdgesRunForward(sliver.m_pt)) return false;
    sliver.InsertXCoord();
    sliver.ConvertCoordXY();
    CSphereRatioBlockParam merged = sliver;
    merged.DeleteSamePoint(1);
    const bool apart = merged.m_pt.size() >= 3 && HorizonEdgesRunForward(merged.m_pt);
    if (apart) sliver = merged;
    sliver.m_area = apart ? sliver.CalcArea() : 0;
    sliver.SetBowShape();
    result.push_back(sliver);
    return true;
}

} // namespace

int CSphereBlkDataArrayNew::CalcSansya(int mode, Blocks& blocks, int step, bool bFunShape, bool bDropHoles,
                                       CSphereFunShapeParamArray& funShape)
{
    if (blocks.empty()) return 0;
    if (bFunShape) {
        // Where an edge's chord passes a vertex of another outline the two
        // overlap on the chart: the edge takes that azimuth in the angle
        // plane, as by triangles, so that both forms measure one outline.
        for (std::size_t i = 0; i < blocks.size(); ++i)
            for (std::size_t j = 0; j < blocks.size(); ++j)
                if (j != i) InsertPoint1(blocks[i], blocks[j], true, true);
        int refusal = 0;
        blocks = Side2_CreateBoundaryLine(blocks, funShape, &refusal);
        if (refusal != 0) return refusal;
    } else {
        // Two rounds: in the second each block also takes in the azimuths
        // the others took from it after its turn.
        for (int round = 0; round < 2 && m_bPointsOnChords; ++round)
            for (std::size_t i = 0; i < blocks.size(); ++i)
                for (std::size_t j = 0; j < blocks.size(); ++j)
                    if (j != i) InsertPoint1(blocks[i], blocks[j], true);
        Merge(blocks, step, bDropHoles);
    }
    return CreateSansya(mode, blocks);
}

Blocks CSphereBlkDataArrayNew::Side2_CreateBoundaryLine(const Blocks& blocks, CSphereFunShapeParamArray& funShape,
                                                         int* refusal)
{
    if (refusal != nullptr) *refusal = 0;
    double a0 = 1e38, a1 = -1e38;
    for (const CSphereRatioBlockParam& block : blocks) {
        for (const CSphereCoordD2D& p : block.m_pt) {
            a0 = std::min(a0, p.m_AD);
            a1 = std::max(a1, p.m_AD);
        }
    }
    // No sector: all on one azimuth, or no vertex at all.
    if (fcomp_sphereratio(a1 - a0) <= 0) return {};

    Polygons lines, openings, holes;
    // An outline that meets the boundaries nowhere, or at one point, is
    // kept whole, reversed: an opening (clockwise) is sky as it stands; a
    // covered outline becomes a hole that cuts it out of the sky around it.
    auto KeepWhole = [&](const Polygon& reversed) {
        (Shoelace(reversed) > 0 ? openings : holes).push_back(reversed);
    };
    for (const CSphereRatioBlockParam& block : blocks) {
        const int n = static_cast<int>(block.m_pt.size());
        if (n == 0) continue;
        std::vector<CCrspnt> v;
        v.reserve(block.m_pt.size());
        bool special = false;
        for (const CSphereCoordD2D& p : block.m_pt) {
            short kind = kOrdinary;
            if (IsZero(p.m_AD - a0)) kind = kLeast;
            else if (IsZero(p.m_AD - a1)) kind = kGreatest;
            if (IsZero(p.m_AE)) kind = static_cast<short>(kind + kHorizon);
            special = special || kind != kOrdinary;
            v.emplace_back(SphereAnglePoint(p), kind);
        }
        auto at = [&](int k) -> CCrspnt& { return v[static_cast<std::size_t>(k)]; };
        if (!special) {
            KeepWhole(Polygon(v.rbegin(), v.rend()));
            continue;
        }
        for (int k = 0; k < n;) {
            int q = (k + 1) % n;
            if (!(at(k).m_Kind > kOrdinary && at(q).m_Kind == kOrdinary)) {
                ++k;
                continue;
            }
            Polygon line{at(k), at(q)};
            while (at(q).m_Kind == kOrdinary) {
                k = q;
                q = (k + 1) % n;
                line.push_back(at(q));
                at(k).m_Kind = kTaken;
            }
            TrimBothEnds(line, a0, a1);
            if (line.size() >= 4 && line.front() == line.back()) KeepWhole(Polygon(line.rbegin() + 1, line.rend()));
            else if (line.size() >= 2) lines.push_back(line);
            k = 0;
        }
        for (int k = 0; k < n; ++k) {
            const short s = at(k).m_Kind;
            const short e = at((k + 1) % n).m_Kind;
            if (s < kLeast || e < kLeast) continue;
            if ((s & kHorizon) && (e & kHorizon)) continue;
            if ((s & ~kHorizon) == (e & ~kHorizon)) continue;
            Polygon line{at(k), at((k + 1) % n)};
            TrimBothEnds(line, a0, a1);
            if (line.size() >= 2) lines.push_back(line);
        }
    }

    const double pi = SphereRatioPi();
    Polygons sky{Polygon{CQelCoord2D(a0, 0), CQelCoord2D(a1, 0), CQelCoord2D(a1, pi / 2), CQelCoord2D(a0, pi / 2)}};
    Polygons covered;
    // A line that meets no piece at both ends (an outline running along
    // itself) would be lost, and with it the cover or sky it bounds. In a
    // sector a few point tolerances wide, where the cuts merge corners, it
    // can lose no more than that sliver of the sky (below 1.6e-5).
    const bool narrow = a1 - a0 < 1e-4;
    bool sound = true;
    for (Polygon& line : lines) sound = (Side2_DividArea(sky, covered, line) || narrow) && sound;

    Blocks result;
    // A sky piece that runs the wrong way round is a cut gone wrong: no
    // figure rather than sky lost.
    sound = Side2_AddArea(result, sky) && sound;
    sound = Side2_AddArea(result, openings) && sound;
    // Holes stay blocks of their own, of negative area: a bridge into a sky
    // piece through the chart centre is more than the triangulation takes.
    for (const Polygon& hole : holes) {
        CSphereRatioBlockParam block;
        if (Side2_MakeBlock(hole, block) && fcmpArea(block.m_area) < 0) result.push_back(block);
    }
    if (!sound) {
        if (refusal != nullptr) *refusal = CSphereRatioBlock::CodeSkyOffSector;
        return {};
    }
    funShape.AddFunShape(a0, a1);
    return result;
}

void CSphereBlkDataArrayNew::Side2_EraseLine(Polygon& line, double a0, double a1)
{
    const double half = SphereRatioPi() / 2;
    auto trimFront = [&](auto on) {
        if (line.empty() || !on(line[0])) return;
        while (line.size() >= 2 && on(line[1])) line.erase(line.begin());
    };
    trimFront([&](const CQelCoord2D& p) { return IsZero(p.m_x - a0); });
    trimFront([&](const CQelCoord2D& p) { return IsZero(p.m_x - a1); });
    trimFront([&](const CQelCoord2D& p) { return IsZero(p.m_y); });
    if (!line.empty() && IsZero(line[0].m_y - half))
        while (line.size() >= 2 && IsZero(line[1].m_y - half)) line.erase(line.begin() + 1);
}

int CSphereBlkDataArrayNew::Side2_SearchSite(Polygon& polygon, CQelCoord2D p, CQelCoord2D& found)
{
    const int n = static_cast<int>(polygon.size());
    for (int k = 0; k < n; ++k) {
        const int si = k == 0 ? n - 1 : k - 1;
        const CQelCoord2D& S = polygon[static_cast<std::size_t>(si)];
        const CQelCoord2D& E = polygon[static_cast<std::size_t>(k)];
        const double len = _hypot(E.m_x - S.m_x, E.m_y - S.m_y);
        if (len == 0) continue; // no direction: the neighbouring edges hold its point
        const double c = (E.m_x - S.m_x) / len;
        const double s = (E.m_y - S.m_y) / len;
        const double along = (p.m_x - S.m_x) * c + (p.m_y - S.m_y) * s;
        const double across = -(p.m_x - S.m_x) * s + (p.m_y - S.m_y) * c;
        if (fcomp_sphereratio(across) == 0 && fcomp_sphereratio(along) >= 0 && fcomp_sphereratio(along - len) <= 0) {
            found = CQelCoord2D(S.m_x + along * c - across * s, S.m_y + along * s + across * c);
            return si;
        }
    }
    return -1;
}

bool CSphereBlkDataArrayNew::Side2_DividArea(Polygon& P, Polygon& A, Polygon& B, Polygon& L)
{
    if (P.empty() || L.empty()) return false;
    CQelCoord2D F, G;
    const int s = SiteOrCorner(P, L.front(), F);
    const int e = SiteOrCorner(P, L.back(), G);
    if (s < 0 || e < 0) return false;
    A.clear();
    B.clear();
    // Both pieces take the line as one: its ends lie on the polygon's edges,
    // where the next lines look for them, so an inner point that merges with
    // an end gives way to it in either direction.
    Polygon cut;
    for (std::size_t k = 0; k < L.size(); ++k) {
        const bool inner = k != 0 && k + 1 != L.size();
        if (!inner || !(L[k] == L.front() || L[k] == L.back())) cut.push_back(L[k]);
    }
    auto lineBackward = [&](Polygon& to) {
        for (auto it = cut.rbegin(); it != cut.rend(); ++it) AppendNew(to, *it);
        DropClosingPoint(to);
    };
    auto lineForward = [&](Polygon& to) {
        for (const CQelCoord2D& q : cut) AppendNew(to, q);
        DropClosingPoint(to);
    };
    if (s != e) {
        AppendRun(A, P, s + 1, e);
        lineBackward(A);
        AppendRun(B, P, e + 1, s);
        lineForward(B);
        return true;
    }
    const CQelCoord2D& Ps = P[static_cast<std::size_t>(s)];
    const double dF = _hypot(F.m_x - Ps.m_x, F.m_y - Ps.m_y);
    const double dG = _hypot(G.m_x - Ps.m_x, G.m_y - Ps.m_y);
    // A closed loop through one point of the edge: a covered loop (counter-
    // clockwise) is cut out of the polygon like a line whose end comes
    // first; an opening is sky of its own, like a line whose start does.
    const bool endFirst = dG < dF || (dG == dF && !(fcomp_sphereratio(Shoelace(L)) < 0));
    if (endFirst) {
        AppendRun(A, P, s + 1, s);
        lineBackward(A);
        B = L;
    } else {
        A.assign(L.rbegin(), L.rend());
        AppendRun(B, P, s + 1, s);
        lineForward(B);
    }
    return true;
}

bool CSphereBlkDataArrayNew::Side2_DividArea(Polygons& sky, Polygons& covered, Polygon& line)
{
    // Two pieces that share a corner both hold a line ending there (a thin
    // outline whose ends are the sector's least and greatest azimuth, its
    // top and its underside); a line is cut out of the piece it runs
    // through, its middle inner point, or a straight line's middle, inside
    // it: else the other piece would be cut inside out. A straight line to
    // a boundary's foot closes an outline that lost its corner there: it
    // takes the first piece, whose cut then runs the wrong way round.
    if (line.empty()) return false;
    const bool straight = line.size() < 3;
    const CQelCoord2D &first = line.front(), &last = line.back();
    const bool byMiddleAtAll = !straight || (!IsZero(first.m_y) && !IsZero(last.m_y));
    const CQelCoord2D middle =
        straight ? CQelCoord2D((first.m_x + last.m_x) / 2, (first.m_y + last.m_y) / 2) : line[line.size() / 2];
    for (bool byMiddle : {true, false}) {
        if (byMiddle && !byMiddleAtAll) continue;
        for (Polygons* list : {&sky, &covered}) {
            for (std::size_t i = 0; i < list->size(); ++i) {
                Polygon A, B;
                if (byMiddle && !Holds((*list)[i], middle)) continue;
                if (!Side2_DividArea((*list)[i], A, B, line)) continue;
                list->erase(list->begin() + static_cast<std::ptrdiff_t>(i));
                sky.push_back(std::move(A));
                covered.push_back(std::move(B));
                return true;
            }
        }
    }
    return false;
}

bool CSphereBlkDataArrayNew::Side2_MakeBlock(const Polygon& polygon, CSphereRatioBlockParam& block)
{
    block = CSphereRatioBlockParam();
    for (const CQelCoord2D& q : polygon) {
        CSphereCoordD2D v;
        v.m_AD = q.m_x;
        v.m_AE = q.m_y;
        block.m_pt.push_back(v);
    }
    block.DeleteSamePoint(0);
    if (block.m_pt.size() < 3) return false;
    block.DeleteHorzPoint();
    if (block.m_pt.size() < 3) return false;
    block.InsertXCoord();
    block.DeleteVertPoint();
    if (block.m_pt.size() < 3) return false;
    block.ConvertCoordXY();
    // The piece runs along the edges of several outlines: as by triangles
    // between two outlines, an edge bends only where its chord passes.
    block.CheckCross(true);
    block.DeleteNeedleShape();
    if (block.m_pt.size() < 3) return false;
    block.DeleteSamePoint(1, true);
    if (block.m_pt.size() < 3) return false;
    block.m_area = block.CalcArea();
    return true;
}

bool CSphereBlkDataArrayNew::Side2_AddArea(Blocks& result, Polygon& polygon)
{
    if (KeepRimSliver(result, polygon)) return true;
    CSphereRatioBlockParam BlockWork;
    if (!Side2_MakeBlock(polygon, BlockWork)) return true;
    // The cuts are made in the angle plane: a piece that runs the wrong way
    // round there is a cut gone wrong. One that runs the right way may still
    // measure below 0 on the chart, where the chords of a sliver hugging the
    // horizon cross; it keeps its signed area, so that the pieces still sum
    // to the sector.
    if (fcmpArea(BlockWork.m_area) < 0 && fcmpArea(Shoelace(polygon) / 2) < 0) return false;
    BlockWork.SetBowShape();
    result.push_back(BlockWork);
    return true;
}

bool CSphereBlkDataArrayNew::Side2_AddArea(Blocks& result, Polygons& polygons)
{
    bool sound = true;
    for (Polygon& polygon : polygons) sound = Side2_AddArea(result, polygon) && sound;
    return sound;
}
