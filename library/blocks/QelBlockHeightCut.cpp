// Cuts of a block at a height: sloped tops and bottoms split along their
// contour line, then every piece parted into what lies above and below.

#include "library/blocks/QelBlockCube.hpp"
#include "library/geometry/Vctfile.hpp"

#include <algorithm>
#include <iterator>

namespace {

// Compared height of a vertex and the bands in which it counts as above or
// below the cutting height.
struct SlopeCutRule {
    // Passed to GetZ, so it chooses whether the bottom or the top height of each vertex is
    // compared with the cutting height.
    bool bottom;
    bool (*above)(double d);
    bool (*below)(double d);
};

// The top rule needs more than 1e-4; the bottom rule counts 2.5e-5 or more. With z 10 and a vertex
// at 10.00005, the top rule finds it neither above nor below, while the bottom rule finds it
// above.
const SlopeCutRule kTopRule{false, [](double d) { return d > 1e-4; }, [](double d) { return d < -1e-4; }};
const SlopeCutRule kBotRule{true, [](double d) { return d >= 2.5e-5; }, [](double d) { return d <= -2.5e-5; }};

const CPrfPlanItem* ProfileOf(const CPrfPlanParam* prf, const CQelBlockCube& block)
{
    return prf ? prf->GetCurProf(block.PpNo()) : nullptr;
}

// Divides the plan where the sloped surface meets height z, then drops each piece with any vertex
// above when bDelUpper, or any below when bDelLower. A piece reaching both sides falls to either
// flag.
void SlopeCut(const CQelBlockCube& block, const SlopeCutRule& rule, const CPrfPlanParam* prf, double z,
              std::vector<CQelBlockCube>& out, bool bDelUpper, bool bDelLower)
{
    block.CheckPlaneParameter();
    out.clear();
    const bool bottom = rule.bottom;
    CQelCoord3D p;
    CQelCoord3D q;
    // A zero-area outline has no inside to divide: it stays one piece.
    if (fcmp9(block.m_Menseki) != 0 &&
        LineEquatinFromPlanes(block.PlaneA(bottom), block.PlaneB(bottom), block.PlaneC(bottom), block.PlaneD(bottom),
                              0, 0, 1, -z, &p, &q))
        CQelBlockCube(block).Divide(prf, p, q, out, static_cast<CQelBlockCube::DELETEMASK>(0));
    // No crossing line, or a division giving no pieces, leaves the block whole, so the filter
    // below still judges it.
    if (out.empty()) out.push_back(block);

    size_t i = 0;
    // Indexed walk, because erasing shifts the pieces after i down by one.
    while (i < out.size()) {
        bool bUper = false;
        bool bLower = false;
        for (const CQelBlockCoord& v : out[i].m_Coord) {
            const double d = v.GetZ(bottom) - z;
            if (rule.above(d)) bUper = true;
            if (rule.below(d)) bLower = true;
        }
        if ((bUper && bDelUpper) || (bLower && bDelLower))
            out.erase(out.begin() + static_cast<std::ptrdiff_t>(i));
        else
            ++i;
    }
}

// Replaces every block of the list whose top (bottom) is sloped by its
// pieces at z, walking from the last block to the first.
void SplitSlopes(std::vector<CQelBlockCube>& work, const CPrfPlanParam* prf, double z, bool bottom)
{
    // Reused for every block: SlopeCut clears it before filling it.
    std::vector<CQelBlockCube> pieces;
    // From the back, so pieces inserted at k only push already visited entries further on and no
    // piece is cut twice. Both delete flags are false, so nothing is lost here.
    for (size_t k = work.size(); k-- > 0;) {
        const CQelBlockCube& block = work[k];
        if (!(bottom ? block.IsBotSlope() : block.IsTopSlope())) continue;
        if (bottom)
            block.CutBotSlope(prf, z, pieces, false, false);
        else
            block.CutTopSlope(prf, z, pieces, false, false);
        work.erase(work.begin() + static_cast<std::ptrdiff_t>(k));
        work.insert(work.begin() + static_cast<std::ptrdiff_t>(k), pieces.begin(), pieces.end());
    }
}

// Heights have changed, so the type and both plane equations are worked out again from the
// vertices.
void Refit(CQelBlockCube& part)
{
    part.SetType();
    part.GetPlaneEquation(false);
    part.GetPlaneEquation(true);
}

// The parts of one piece, upper first; tolerant or not, every height the
// rule touches is set anew through the profile.
void PartsAt(const CQelBlockCube& piece, const CPrfPlanParam* prf, double z, bool bDelUpper, bool bDelLower,
             bool planeRule, std::vector<CQelBlockCube>& parts)
{
    const CPrfPlanItem* item = ProfileOf(prf, piece);
    // Tolerant rule: an upper part if any top is at least 2.5e-5 above z, a lower part if any
    // bottom is at least 2.5e-5 below. With z 5, top 8 and bottom 2, the upper part gets bottom 5
    // and the lower part gets top 5. A block with bottom 6 and top 8 gives only an upper part,
    // whose bottom max(6, 5) stays 6.
    if (!planeRule) {
        const bool upper = std::any_of(piece.m_Coord.begin(), piece.m_Coord.end(),
                                       [z](const CQelBlockCoord& v) { return v.m_z - z >= 2.5e-5; });
        const bool lower = std::any_of(piece.m_Coord.begin(), piece.m_Coord.end(),
                                       [z](const CQelBlockCoord& v) { return z - v.m_zL >= 2.5e-5; });
        if (!bDelUpper && upper) {
            CQelBlockCube u = piece;
            for (CQelBlockCoord& v : u.m_Coord) v.SetZL(std::max(v.m_zL, z), item);
            Refit(u);
            parts.push_back(u);
        }
        if (!bDelLower && lower) {
            CQelBlockCube l = piece;
            for (CQelBlockCoord& v : l.m_Coord) v.SetZH(std::min(v.m_z, z), item);
            Refit(l);
            parts.push_back(l);
        }
        return;
    }
    // Plane rule: strict 1e-4 bands. The bottom is raised only when no bottom vertex stands above
    // z, and the top lowered only when some top rises above z.
    bool topAbove = false;
    bool botAbove = false;
    bool botBelow = false;
    for (const CQelBlockCoord& v : piece.m_Coord) {
        if (v.m_z - z > 1e-4) topAbove = true;
        if (v.m_zL - z > 1e-4) botAbove = true;
        if (v.m_zL - z < -1e-4) botBelow = true;
    }
    if (!bDelUpper && topAbove) {
        CQelBlockCube u = piece;
        if (!botAbove)
            for (CQelBlockCoord& v : u.m_Coord) v.SetZL(std::max(v.m_zL, z), item);
        Refit(u);
        parts.push_back(u);
    }
    // A bottom touching z within 1e-4 gives no lower part.
    if (!bDelLower && botBelow) {
        CQelBlockCube l = piece;
        if (topAbove)
            for (CQelBlockCoord& v : l.m_Coord) v.SetZH(std::min(v.m_z, z), item);
        Refit(l);
        parts.push_back(l);
    }
}

std::vector<CQelBlockCube> HorizontalCut(const CQelBlockCube& block, const CPrfPlanParam* prf, double z,
                                         bool bDelUpper, bool bDelLower, bool planeRule)
{
    std::vector<CQelBlockCube> work{block};
    // Tops are split first; the bottom pass then splits every resulting piece.
    SplitSlopes(work, prf, z, false);
    SplitSlopes(work, prf, z, true);
    std::vector<CQelBlockCube> parts;
    // Parts are appended at the end, beyond every index still to be visited. For work A, B the
    // result reads B's parts then A's parts, upper before lower in each.
    for (size_t k = work.size(); k-- > 0;) {
        parts.clear();
        PartsAt(work[k], prf, z, bDelUpper, bDelLower, planeRule, parts);
        work.erase(work.begin() + static_cast<std::ptrdiff_t>(k));
        work.insert(work.end(), parts.begin(), parts.end());
    }
    return work;
}

} // namespace

void CQelBlockCube::CutTopSlope(const CPrfPlanParam* prf, double z, std::vector<CQelBlockCube>& out, bool bDelUpper,
                                bool bDelLower) const
{
    SlopeCut(*this, kTopRule, prf, z, out, bDelUpper, bDelLower);
}

void CQelBlockCube::CutBotSlope(const CPrfPlanParam* prf, double z, std::vector<CQelBlockCube>& out, bool bDelUpper,
                                bool bDelLower) const
{
    SlopeCut(*this, kBotRule, prf, z, out, bDelUpper, bDelLower);
}

// The tolerant rule, like GetCutHorzPlane, which takes z last and does not call
// CheckPlaneParameter first.
std::vector<CQelBlockCube> CQelBlockCube::CutBlock(const CPrfPlanParam* prf, double z, bool bDelUpper,
                                                   bool bDelLower) const
{
    CheckPlaneParameter();
    return HorizontalCut(*this, prf, z, bDelUpper, bDelLower, false);
}

std::vector<CQelBlockCube> CQelBlockCube::GetCutHorzPlane(const CPrfPlanParam* prf, bool bDelUpper, bool bDelLower,
                                                          double z) const
{
    return HorizontalCut(*this, prf, z, bDelUpper, bDelLower, false);
}

// Nonzero flags count as true; the strict plane rule is used.
std::vector<CQelBlockCube> CQelBlockCube::CutPlaneBlock(const CPrfPlanParam* prf, double z, int bDelUpper,
                                                        int bDelLower) const
{
    CheckPlaneParameter();
    return HorizontalCut(*this, prf, z, bDelUpper != 0, bDelLower != 0, true);
}
