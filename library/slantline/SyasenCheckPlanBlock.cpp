// The planned building of a check: the parts of the design that stand over
// the conforming building's footprint (and, as the edge allows, over the
// setback blocks), grounded parts raised to the calculation's bottom, a
// ground fill under the footprint, all marked as plan blocks.
#include "library/slantline/SyasenCheckBlockParam.hpp"

#include "library/core/QelAssert.hpp"
#include "library/slantline/LineCondExArea.hpp"
#include "library/slantline/SyasenCheck.hpp"

namespace {

// The convex pieces of a block; none for one that cannot be split (fewer
// than 3 vertices or no valid diagonal, as stored data can hold).
std::vector<CQelBlockCube> ConvexPieces(const CQelBlockCube& block)
{
    // A block with an empty IsOukata list and at least 3 vertices is its own single piece; any
    // other block goes to CutBlock.
    std::vector<CQelBlockCube> pieces;
    if (block.IsOukata().empty() && block.GetSize() >= 3) {
        pieces.push_back(block);
        return pieces;
    }
    // Pieces left over from a failed cut are dropped, so callers see an empty list and skip the
    // whole block.
    if (!block.CutBlock(nullptr, pieces, 0)) pieces.clear();
    return pieces;
}

// The blocks that can be cut, prepared; with convex set, only those that
// split into convex pieces (the cutters of a subtraction).
CQelBlockCubeArray Usable(const CQelBlockCubeArray& blocks, bool convex)
{
    CQelBlockCubeArray usable;
    for (const CQelBlockCube& block : blocks) {
        // One source block can give several prepared simple outlines, and each is kept or dropped
        // on its own.
        for (const CQelBlockCube& piece : CSyasenCheckBlockParam::PrepareBlocks(block)) {
            // The piece itself is kept, not its convex pieces; the test only proves that a later
            // ClipBlock can split it.
            if (convex && ConvexPieces(piece).empty()) continue;
            usable.push_back(piece);
        }
    }
    return usable;
}

// Combined, straightened and marked as plan blocks, then added to the target.
void AddPlanParts(CQelBlockCubeArray parts, CQelBlockCubeArray& target)
{
    if (parts.empty()) return;
    // parts is a copy, so combining and removing on-line vertices leaves the caller's list as it
    // was.
    parts.CombineBlock(nullptr);
    parts.DeleteOnLine();
    for (CQelBlockCube& block : parts) {
        block.SetPlanBlock();
        target.AddBlock(block);
    }
}

} // namespace

void CSyasenCheckBlockParam::ClipBlock(const CQelBlockCube* Base, double zb, CQelBlockCubeArray& plan,
                                       CQelBlockCubeArray& out)
{
    // Base must be one convex piece, as ConvexPieces gives, for a cut along each of its edges to
    // bound it.
    QEL_ASSERT(Base ->IsOukata().size() == 0);
    const std::size_t n = Base->m_Coord.size();
    if (n < 3) return;
    // Each edge, from the last vertex to the first and then on round, cuts every block left in
    // plan; what the DEL_BOT cut passes off gathers in out, so plan keeps the part inside Base.
    // The loop stops early once nothing is left in plan.
    for (std::size_t k = 0; k < n && !plan.empty(); ++k) {
        const CQelBlockCoord& a = Base->m_Coord[k == 0 ? n - 1 : k - 1];
        const CQelBlockCoord& b = Base->m_Coord[k];
        plan.CutBlock(nullptr, a, b, CQelBlockCube::DEL_BOT, &out);
    }
    out.CombineBlock(nullptr);
    for (auto it = plan.begin(); it != plan.end();) {
        // Only blocks that are not IsTyuku get their bottoms moved to zb; the others keep their
        // own bottoms and planes.
        if (!it->IsTyuku()) {
            for (CQelBlockCoord& v : it->m_Coord) v.SetZL(zb, nullptr);
            it->SetType();
            const bool bottom = it->GetPlaneEquation(true);
            const bool top = it->GetPlaneEquation(false);
            // A bottom no plane passes through (no number, or too far)
            // leaves nothing to stand.
            if (!bottom || !top) {
                it = plan.erase(it);
                continue;
            }
        }
        ++it;
    }
}

CQelBlockCubeArray CSyasenCheckBlockParam::ClipBlock(const CQelBlockCubeArray& Base, CQelBlockCubeArray& plan, double zb)
{
    // Every base block is split up front; a base block that cannot be split adds no piece and so
    // claims none of the plan.
    std::vector<CQelBlockCube> pieces;
    for (const CQelBlockCube& block : Base) {
        const std::vector<CQelBlockCube> convex = ConvexPieces(block);
        pieces.insert(pieces.end(), convex.begin(), convex.end());
    }
    CQelBlockCubeArray result;
    if (pieces.empty()) return result;
    std::size_t k = 0;
    // Each plan block passes through the pieces in turn: the part inside a piece goes to inside,
    // and the rest moves on to the next piece.
    while (k < plan.size()) {
        CQelBlockCubeArray rest;
        rest.push_back(plan[k]);
        CQelBlockCubeArray inside;
        for (const CQelBlockCube& piece : pieces) {
            CQelBlockCubeArray work = rest;
            rest.clear();
            ClipBlock(&piece, zb, work, rest);
            for (const CQelBlockCube& block : work) inside.push_back(block);
        }
        inside.CombineBlock(nullptr);
        for (const CQelBlockCube& block : inside) result.push_back(block);
        // The block at k is replaced by its leftover outside every piece, and k steps past that
        // leftover. For plan [A, B], with A leaving [A1, A2], plan becomes [A1, A2, B] and k goes
        // to 2; if A leaves nothing, B moves down to k. plan ends with only what no piece covers.
        plan.erase(plan.begin() + static_cast<std::ptrdiff_t>(k));
        for (const CQelBlockCube& block : rest) plan.InsertBlock(block, static_cast<int>(k));
        k += rest.size();
    }
    return result;
}

void CSyasenCheckBlockParam::ClearPlan(CQelBlockCubeArray& list, CQelBlockCubeArray* removed)
{
    std::size_t i = 0;
    // i moves on only past a kept block, so a run of marked blocks is removed in full; removed
    // keeps their order.
    while (i < list.size()) {
        if (IsPlanMark(list[i])) {
            if (removed) removed->push_back(list[i]);
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
}

// The marked blocks of list are matched against old in order. For marked [P, Q] against old [P], Q
// meets i = 1 past the end of old, so the result is true; for marked [P] against old [P, Q], the
// count check at the end gives true.
bool CSyasenCheckBlockParam::IsPlanBlockChanged(CQelBlockCubeArray list, const CQelBlockCubeArray& old)
{
    std::size_t i = 0;
    for (const CQelBlockCube& block : list) {
        if (!IsPlanMark(block)) continue;
        if (i >= old.size() || block != old[i]) return true;
        ++i;
    }
    return old.size() != i;
}

void CSyasenCheckBlockParam::CreatePlanBlockSub(bool setback, CQelBlockCubeArray design,
                                                const CQelBlockCubeArray& allSetbacks, CQelBlockCubeArray extra,
                                                CQelBlockCubeArray* target, double ground, double zb) const
{
    // Blocks that cannot be cut (a stored record can hold them) take no part.
    const CQelBlockCubeArray before = Usable(*target, false);
    const CQelBlockCubeArray setbacks = Usable(allSetbacks, true);
    design = Usable(design, false);
    extra = Usable(extra, false);
    // Parts over the setback blocks are taken out of the target, so the footprint is only the
    // target's base blocks that lie outside them.
    const CQelBlockCubeArray CopyBaseBlockWithoutBldBack = before.SubBlock(nullptr, setbacks);
    CQelBlockCubeArray footprint;
    for (std::size_t BlkNo = 0; BlkNo < CopyBaseBlockWithoutBldBack.size(); ++BlkNo) {
        const CQelBlockCube& block = CopyBaseBlockWithoutBldBack[BlkNo];
        QEL_ASSERT(!IsPlanMark(CopyBaseBlockWithoutBldBack[BlkNo]));
        if (!IsBaseMark(block)) continue;
        for (const CQelBlockCube& piece : ConvexPieces(block)) footprint.push_back(piece);
    }

    // This call cuts design down to what lies outside the footprint, so the setback pass below
    // only sees that remainder and no part is counted twice.
    CQelBlockCubeArray parts = ClipBlock(footprint, design, zb);
    if (setback)
        for (const CQelBlockCube& block : ClipBlock(setbacks, design, zb)) parts.push_back(block);
    AddPlanParts(parts, *target);

    // Extra parts are clipped against the setbacks whatever the setback flag says.
    CQelBlockCubeArray extraParts = ClipBlock(footprint, extra, zb);
    for (const CQelBlockCube& block : ClipBlock(setbacks, extra, zb)) extraParts.push_back(block);
    AddPlanParts(extraParts, *target);

    // The fill is only made when zb lies strictly below the ground; a zb that is no number makes
    // no fill.
    if (!(zb < ground)) return;
    CQelBlockCubeArray fill;
    for (const CQelBlockCube& block : before) {
        if (block.m_Coord.empty()) continue;
        CQelBlockCube slab;
        // Each slab has the plan outline of a target block, its top at the ground and its bottom
        // at zb.
        for (const CQelBlockCoord& v : block.m_Coord) {
            CQelBlockCoord corner(v.m_x, v.m_y);
            corner.m_z = ground;
            corner.m_zL = zb;
            slab.Append(corner);
        }
        slab.SetPlanBlock();
        slab.SetType(true);
        slab.SetTopSlope(false);
        const bool top = slab.GetPlaneEquation(false);
        const bool bottom = slab.GetPlaneEquation(true);
        // This is the same test as for the retaining walls: a slab of 3 or more vertices missing
        // either plane is skipped, while one of fewer vertices is still added.
        if (slab.GetSize() >= 3 && !(top && bottom)) continue;
        fill.AddBlock(slab);
    }
    fill.CombineBlock(nullptr);
    for (const CQelBlockCube& block : fill) target->AddBlock(block);
}

namespace {

// Whether the design's parts over the setback blocks count for the edge.
bool SetbackCounts(const CLineCondExArea& area, int edge)
{
    // A negative edge number always counts. CreatePlanBlock turns away numbers past the area, so
    // at() on that path sees only edges that are there.
    if (edge < 0) return true;
    return area.at(static_cast<std::size_t>(edge)).m_OptionValue != 0;
}

} // namespace

void CSyasenCheckBlockParam::CreatePlanBlock1(const CLineCondExArea& area, const CQelBlockCubeArray& design, double zb,
                                              const CQelBlockCubeArray& extra)
{
    const CQelBlockCubeArray setbacks = CreateBaseBlock(area, m_SiteBlock, false, nullptr);
    CreatePlanBlockSub(SetbackCounts(area, m_EdgeNo), design, setbacks, extra, &m_Block, m_GrdHeight, zb);
}

void CSyasenCheckBlockParam::CreatePlanBlock2(const CLineCondExArea& area, const CQelBlockCubeArray& design, double zb,
                                              const CQelBlockCubeArray& extra)
{
    for (CSphereRatioParam& point : m_RadialCpnt) {
        // Each radial point gets setback blocks of its own, built with that point, before its plan
        // blocks are made.
        const CQelBlockCubeArray setbacks = CreateBaseBlock(area, m_SiteBlock, false, &point);
        CreatePlanBlockSub(SetbackCounts(area, m_EdgeNo), design, setbacks, extra, &point.m_Blocks, m_GrdHeight, zb);
        point.m_Blocks.CombineBlock(nullptr);
    }
}

void CSyasenCheckBlockParam::CreateGroupPlanBlock1(const CLineCondExArea& /*area*/, const CQelBlockCubeArray& design,
                                                   double zb, const CQelBlockCubeArray& extra,
                                                   CSyasenCheckGroupParam* group)
{
    // A group always counts the parts over its setback blocks, whatever its edge says.
    CreatePlanBlockSub(true, design, group->m_GroupBldBackBlock, extra, &group->m_GroupBlock, m_GrdHeight, zb);
}

void CSyasenCheckBlockParam::CreateGroupPlanBlock2(const CLineCondExArea& /*area*/, const CQelBlockCubeArray& design,
                                                   double zb, const CQelBlockCubeArray& extra,
                                                   CSyasenCheckGroupParam* group)
{
    for (CSphereRatioParam& point : group->m_GroupPoint) {
        CreatePlanBlockSub(true, design, group->m_GroupBldBackBlock, extra, &point.m_Blocks, m_GrdHeight, zb);
        point.m_Blocks.CombineBlock(nullptr);
    }
}

namespace {

// The plan blocks of the selected lists rebuilt: the check's own list (mode
// bit 1) or those of its points (bit 2); whether they changed.
template <class Rebuild1, class Rebuild2>
bool RebuildPlan(CQelBlockCubeArray& own, CSphereRatioParamArray& points, const CQelBlockCubeArray& design, int mode,
                 Rebuild1 rebuild1, Rebuild2 rebuild2)
{
    CQelBlockCubeArray removed;
    std::vector<CQelBlockCubeArray> removedAt;
    // Clearing happens before the empty-design check, so an empty design removes the old plan
    // blocks and reports no change.
    if (mode & 1) CSyasenCheckBlockParam::ClearPlan(own, &removed);
    if (mode & 2) {
        removedAt.resize(points.size());
        for (std::size_t i = 0; i < points.size(); ++i) CSyasenCheckBlockParam::ClearPlan(points[i].m_Blocks, &removedAt[i]);
    }
    if (design.empty()) return false;
    if (mode & 1) {
        rebuild1();
        return CSyasenCheckBlockParam::IsPlanBlockChanged(own, removed);
    }
    if (mode & 2) {
        rebuild2();
        bool changed = false;
        // i is also bounded by removedAt, which holds one saved list for each point that was
        // cleared.
        for (std::size_t i = 0; i < points.size() && i < removedAt.size(); ++i) {
            if (!CSyasenCheckBlockParam::IsPlanBlockChanged(points[i].m_Blocks, removedAt[i])) continue;
            // A point whose plan blocks changed has both Delete methods called on it, and the
            // result reports a change.
            points[i].DeleteSphereRatioPlanBlock1(1);
            points[i].DeleteSphereWorkRatioPlanBlock1();
            changed = true;
        }
        return changed;
    }
    return false;
}

} // namespace

bool CSyasenCheckBlockParam::CreatePlanBlock(const CLineCondExArea& area, const CQelBlockCubeArray& design, int mode,
                                             double zb, const CQelBlockCubeArray& extra)
{
    // The setback rule is the edge's: an edge that is not there leaves
    // the plan blocks as they are; so does a bottom no site holds.
    if (IsEdgeBeyond(area) || !IsNear(zb)) return false;
    return RebuildPlan(
        m_Block, m_RadialCpnt, design, mode, [&] { CreatePlanBlock1(area, design, zb, extra); },
        [&] { CreatePlanBlock2(area, design, zb, extra); });
}

bool CSyasenCheckBlockParam::CreateGroupPlanBlock(const CLineCondExArea& area, const CQelBlockCubeArray& design,
                                                  int mode, double zb, const CQelBlockCubeArray& extra,
                                                  CSyasenCheckGroupParam* group)
{
    QEL_ASSERT(group != nullptr);
    // Without a group there are no lists to rebuild, and nothing is cleared.
    if (!group) return false;
    return RebuildPlan(
        group->m_GroupBlock, group->m_GroupPoint, design, mode,
        [&] { CreateGroupPlanBlock1(area, design, zb, extra, group); },
        [&] { CreateGroupPlanBlock2(area, design, zb, extra, group); });
}
