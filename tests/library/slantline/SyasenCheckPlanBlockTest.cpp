// The planned building of a check: clips against the conforming building's
// footprint (checked against the intersection of the rectangles), the
// change test, the ground fill and unsplittable blocks.
#include "blocks/BlockFixtures.hpp"
#include "library/core/QelAssert.hpp"
#include "library/slantline/SyasenCheck.hpp"
#include "library/slantline/SyasenCheckBlockParam.hpp"

#include "SlantFixtures.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using blockfix::Block;

// Axis-aligned rectangle with (x0, y0) its low corner and (x1, y1) its high one.
struct Box {
    double x0, y0, x1, y1;
};

CQelBlockCube BoxBlock(Box b, double top, double bottom = 0.0)
{
    // Vertices run counterclockwise from (x0, y0), and each carries the same top and bottom, so
    // Area below comes out positive.
    return Block({{b.x0, b.y0, top, bottom}, {b.x1, b.y0, top, bottom}, {b.x1, b.y1, top, bottom}, {b.x0, b.y1, top, bottom}});
}

using slanttest::Marked;

// The intersection of two boxes, as an independent clip of the one by the other.
Box Intersect(Box a, Box b)
{
    // For the design {5, 3, 15, 6} and kFootprint {2, 2, 12, 8} this gives {5, 3, 12, 6}, a 7 x 3
    // box of area 21.
    return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

double Area(const CQelBlockCube& b)
{
    // Shoelace sum over the vertices, closing the ring through (i + 1) % n; counterclockwise
    // outlines such as BoxBlock's give a positive signed area.
    double sum = 0;
    const std::size_t n = b.m_Coord.size();
    for (std::size_t i = 0; i < n; ++i) {
        const CQelBlockCoord& p = b.m_Coord[i];
        const CQelBlockCoord& q = b.m_Coord[(i + 1) % n];
        sum += p.m_x * q.m_y - q.m_x * p.m_y;
    }
    return sum / 2;
}

void ExpectBox(const CQelBlockCube& block, Box want)
{
    EXPECT_NEAR(block.XMin(), want.x0, 2.5e-5);
    EXPECT_NEAR(block.YMin(), want.y0, 2.5e-5);
    EXPECT_NEAR(block.XMax(), want.x1, 2.5e-5);
    EXPECT_NEAR(block.YMax(), want.y1, 2.5e-5);
    // The extents alone would accept a clip with a notch inside its bounds; the area check rejects
    // that.
    EXPECT_NEAR(Area(block), (want.x1 - want.x0) * (want.y1 - want.y0), 1e-6);
}

// The stored block of Check(), 10 high; every clip in these tests is measured against it.
const Box kFootprint = {2, 2, 12, 8};

CSyasenCheck Site()
{
    CSyasenCheck check;
    // The 20 x 10 site, whose first edge from (0, 0) to (20, 0) is the one Check() tests.
    check.m_LineCondExArea = slanttest::Outline({{0, 0}, {20, 0}, {20, 10}, {0, 10}});
    return check;
}

CSyasenCheckBlockParam Check()
{
    CSyasenCheckBlockParam c;
    c.m_BegPoint = {0, 0};
    c.m_EndPoint = {20, 0};
    c.m_Length = 20;
    c.m_CalcKind.m_BegBlockType = c.m_CalcKind.m_EndBlockType = 1;
    // The check holds a single block, the footprint box from 0 up to 10.
    c.m_Block.AddBlock(Marked(BoxBlock(kFootprint, 10), true));
    return c;
}

std::vector<const CQelBlockCube*> PlanBlocks(const CQelBlockCubeArray& list)
{
    std::vector<const CQelBlockCube*> out;
    // Pointers into list, valid only while list is not changed.
    for (const CQelBlockCube& b : list)
        if (b.IsPlanBlock()) out.push_back(&b);
    return out;
}

CQelBlockCubeArray Design(std::initializer_list<Box> boxes, double top = 8)
{
    CQelBlockCubeArray list;
    // Each box becomes a block from 0 up to top, which is 8 unless given.
    for (Box b : boxes) list.AddBlock(BoxBlock(b, top));
    return list;
}

TEST(PlanBuilding, ClipsToTheFootprint)
{
    const CSyasenCheck site = Site();
    CSyasenCheckBlockParam c = Check();
    const Box design = {5, 3, 15, 6};
    // Mode 1 puts the clipped design into the check's own blocks.
    EXPECT_TRUE(c.CreatePlanBlock(site.m_LineCondExArea, Design({design}), 1, 0.0, {}));
    const auto plan = PlanBlocks(c.m_Block);
    ASSERT_EQ(plan.size(), 1u);
    ExpectBox(*plan[0], Intersect(design, kFootprint));
    // The footprint block stays, and the one clipped design block is added beside it.
    EXPECT_EQ(c.m_Block.size(), 2u);
}

TEST(PlanBuilding, ChangesAreReported)
{
    const CSyasenCheck site = Site();
    const CLineCondExArea& area = site.m_LineCondExArea;
    CSyasenCheckBlockParam c = Check();
    // The second box, 30..35 x 1..4, lies wholly outside the footprint 2..12 x 2..8.
    const CQelBlockCubeArray design = Design({{5, 3, 15, 6}, {30, 1, 35, 4}});
    EXPECT_TRUE(c.CreatePlanBlock(area, design, 1, 0.0, {}));
    // The same design again gives the same plan blocks, so no change is reported.
    EXPECT_FALSE(c.CreatePlanBlock(area, design, 1, 0.0, {}));
    // A change wholly outside the footprint changes nothing.
    EXPECT_FALSE(c.CreatePlanBlock(area, Design({{5, 3, 15, 6}, {31, 1, 36, 4}}), 1, 0.0, {}));
    // Moving the first box one to the right changes its clip from 5..12 to 6..12.
    EXPECT_TRUE(c.CreatePlanBlock(area, Design({{6, 3, 16, 6}, {31, 1, 36, 4}}), 1, 0.0, {}));
    // An empty design removes the plan blocks.
    EXPECT_FALSE(c.CreatePlanBlock(area, {}, 1, 0.0, {}));
    EXPECT_TRUE(PlanBlocks(c.m_Block).empty());
    // Neither mode bit: nothing.
    EXPECT_FALSE(c.CreatePlanBlock(area, design, 0, 0.0, {}));
    EXPECT_TRUE(PlanBlocks(c.m_Block).empty());
}

TEST(PlanBuilding, RadialPointsDropTheirPlanSkyFactors)
{
    const CSyasenCheck site = Site();
    CSyasenCheckBlockParam c = Check();
    // Two radial points, each starting from a copy of the check's blocks and with plan sky factors
    // set to 0.5.
    c.m_RadialCpnt.resize(2);
    for (CSphereRatioParam& p : c.m_RadialCpnt) {
        p.m_Blocks = c.m_Block;
        p.m_PlanValue1 = 0.5;
        p.m_WorkPlanValue = 0.5;
    }
    // Mode 2 clips into each radial point's blocks instead and resets both plan values to -1.
    EXPECT_TRUE(c.CreatePlanBlock(site.m_LineCondExArea, Design({{5, 3, 15, 6}}), 2, 0.0, {}));
    for (const CSphereRatioParam& p : c.m_RadialCpnt) {
        EXPECT_EQ(PlanBlocks(p.m_Blocks).size(), 1u);
        EXPECT_EQ(p.m_PlanValue1, -1.0);
        EXPECT_EQ(p.m_WorkPlanValue, -1.0);
    }
    // In mode 2 the check's own block list gets no plan blocks.
    EXPECT_TRUE(PlanBlocks(c.m_Block).empty());
}

TEST(PlanBuilding, GroundFillAndBottoms)
{
    const CSyasenCheck site = Site();
    CSyasenCheckBlockParam c = Check();
    // With a ground height of 1 and a bottom of -1, the plan gains a slab from -1 up to 1.
    c.m_GrdHeight = 1.0;
    CQelBlockCubeArray design = Design({{5, 3, 8, 6}});
    design.AddBlock(BoxBlock({9, 3, 11, 6}, 8, 3)); // raised: keeps its bottom
    // The 5..8 design box, standing on 0, is taken down to the bottom -1; the raised one keeps its
    // bottom 3.
    EXPECT_TRUE(c.CreatePlanBlock(site.m_LineCondExArea, design, 1, -1.0, {}));
    int slabs = 0, grounded = 0, raised = 0;
    for (const CQelBlockCube* b : PlanBlocks(c.m_Block)) {
        const CQelBlockCoord& v = b->m_Coord.front();
        // Each plan block is classed by the top and bottom of its first vertex; exact comparisons
        // suit heights taken straight from the inputs.
        if (v.m_z == 1.0 && v.m_zL == -1.0) ++slabs;
        if (v.m_z == 8.0 && v.m_zL == -1.0) ++grounded;
        if (v.m_z == 8.0 && v.m_zL == 3.0) ++raised;
    }
    EXPECT_EQ(slabs, 1);
    EXPECT_EQ(grounded, 1);
    EXPECT_EQ(raised, 1);
}

TEST(PlanBuilding, GroupsAndSetbacks)
{
    const CSyasenCheck site = Site();
    CSyasenCheckBlockParam c = Check();
    CSyasenCheckGroupParam group;
    group.m_GroupBlock = c.m_Block;
    // A setback block 12..14 x 2..8 beside the footprint 2..12 x 2..8.
    group.m_GroupBldBackBlock.AddBlock(Marked(BoxBlock({12, 2, 14, 8}, 10), true));
    EXPECT_TRUE(c.CreateGroupPlanBlock(site.m_LineCondExArea, Design({{5, 3, 15, 6}}), 1, 0.0, {}, &group));
    // Over the footprint and over the setback blocks.
    double area = 0;
    for (const CQelBlockCube* b : PlanBlocks(group.m_GroupBlock)) area += Area(*b);
    // The design 5..15 x 3..6, clipped to the footprint and the setback together, gives 5..14 x
    // 3..6, of area 9 x 3 = 27.
    EXPECT_NEAR(area, 9 * 3, 1e-6);
}

TEST(PlanBuilding, UnsplittableBlocksAreLeftOut)
{
    CQelBlockCubeArray base;
    // A block of only two vertices, which cannot be divided.
    base.push_back(Marked(Block({{0, 0, 5}, {4, 0, 5}}, false), true));
    CQelBlockCubeArray plan = Design({{1, 1, 3, 3}});
    const CQelBlockCubeArray inside = CSyasenCheckBlockParam::ClipBlock(base, plan, 0.0);
    // Nothing of the plan falls inside such a base, and plan keeps its one block.
    EXPECT_TRUE(inside.empty());
    EXPECT_EQ(plan.size(), 1u);
}

// A block whose fourth vertex is pulled through its first edge, so that
// its outline crosses itself.
CQelBlockCube CrossingBlock(double top)
{
    return Block({{1, 1, top}, {15, 1, top}, {15, 9, top}, {8, -3, top}, {1, 9, top}});
}

bool HasVertex(const CQelBlockCubeArray& list, CQelCoord2D p)
{
    return std::any_of(list.begin(), list.end(), [p](const CQelBlockCube& b) {
        // Matches a point against every vertex of every block; used below to find the pulled
        // vertex (8, -3) in the results.
        return std::any_of(b.m_Coord.begin(), b.m_Coord.end(), [p](const CQelBlockCoord& v) { return p == v; });
    });
}

// A stored block that crosses itself cannot be divided: it takes no part
// wherever the check holds it, and nothing stops. The planned building is
// then the one made without it (here over the setback of the site).
TEST(PlanBuilding, BlocksCrossingThemselvesAreLeftOut)
{
    // While this is alive, assertions inside the check throw, so EXPECT_NO_THROW fails on any
    // assertion.
    qel::ScopedThrowingAsserts asserts;
    const CSyasenCheck site = Site();
    const CLineCondExArea& area = site.m_LineCondExArea;
    const CQelBlockCubeArray design = Design({{2, 2, 10, 8}}, 12);
    const CQelCoord2D pulled(8, -3);
    {
        // The check's own base block, the site at height 0.
        CSyasenCheckBlockParam c = Check();
        c.m_Block.clear();
        c.m_SiteBlock.AddBlock(BoxBlock({0, 0, 20, 10}, 0));
        // The copy is planned without the crossing block and gives the result that planning with
        // it must match.
        CSyasenCheckBlockParam without = c;
        const bool changed = without.CreatePlanBlock(area, design, 1, -1, {});
        c.m_Block.AddBlock(Marked(CrossingBlock(10), true));
        EXPECT_NO_THROW(EXPECT_EQ(c.CreatePlanBlock(area, design, 1, -1, {}), changed));
        // The crossing block stays stored, since its pulled vertex is still found; once it is
        // erased from the front, the rest equals the plan made without it.
        ASSERT_FALSE(c.m_Block.empty());
        EXPECT_TRUE(HasVertex(c.m_Block, pulled));
        c.m_Block.erase(c.m_Block.begin());
        EXPECT_TRUE(c.m_Block == without.m_Block);
    }
    // Each place a check can hold a block; for each one the crossing block is put there and must
    // leave no trace in any plan block.
    enum Where { kRadialPoint, kDesign, kSite, kExtra, kSource };
    const struct {
        const char* name;
        Where where;
    } cases[] = {{"a radial point's block", kRadialPoint}, {"a design block", kDesign}, {"a site block", kSite},
                 {"an extra block", kExtra}, {"a source block", kSource}};
    for (const auto& w : cases) {
        SCOPED_TRACE(w.name);
        CSyasenCheckBlockParam c = Check();
        c.m_SiteBlock.AddBlock(BoxBlock({0, 0, 20, 10}, 0));
        CQelBlockCubeArray ownDesign = design;
        CQelBlockCubeArray extra;
        const CQelBlockCube crossing = Marked(CrossingBlock(10), true);
        int mode = 1;
        switch (w.where) {
        case kRadialPoint:
            c.m_RadialCpnt.resize(1);
            c.m_RadialCpnt[0].m_Blocks.AddBlock(crossing);
            // Mode 2, so that the radial point's blocks are the ones clipped.
            mode = 2;
            break;
        case kDesign: ownDesign.AddBlock(crossing); break;
        case kSite: c.m_SiteBlock.AddBlock(crossing); break;
        case kExtra: extra.AddBlock(crossing); break;
        case kSource:
            c.m_SrcBlock.AddBlock(crossing);
            // The source block goes through CreateBlock1, which must not carry the crossing
            // outline into the check's blocks.
            EXPECT_NO_THROW(c.CreateBlock1(&site, -1, false));
            EXPECT_FALSE(HasVertex(c.m_Block, pulled));
            break;
        }
        EXPECT_NO_THROW(c.CreatePlanBlock(area, ownDesign, mode, -1, extra));
        CQelBlockCubeArray plan;
        // Plan blocks are gathered from the check's own list and from every radial point's list.
        for (const CQelBlockCube* b : PlanBlocks(c.m_Block)) plan.push_back(*b);
        for (const CSphereRatioParam& p : c.m_RadialCpnt)
            for (const CQelBlockCube& b : p.m_Blocks)
                if (b.IsPlanBlock()) plan.push_back(b);
        EXPECT_FALSE(HasVertex(plan, pulled));
    }
}

// A bottom that is no number or lies beyond any site can give grounded
// parts no planes: the planned building is left as it was, and a clip
// drops such parts.
TEST(PlanBuilding, BottomOutOfReachChangesNothing)
{
    qel::ScopedThrowingAsserts asserts;
    const CSyasenCheck site = Site();
    // NaN, infinity, -1e300 and 1e38 as bottoms.
    for (const double zb : {std::nan(""), HUGE_VAL, -1e300, 1e38}) {
        SCOPED_TRACE(zb);
        CSyasenCheckBlockParam c = Check();
        ASSERT_TRUE(c.CreatePlanBlock(site.m_LineCondExArea, Design({{5, 3, 15, 6}}), 1, 0.0, {}));
        // Copy taken after a first plan, so that the refused second one can be compared against it
        // as a whole.
        const CSyasenCheckBlockParam before = c;
        bool changed = true;
        // changed starts true, so a throw that leaves it unassigned also fails EXPECT_FALSE.
        EXPECT_NO_THROW(changed = c.CreatePlanBlock(site.m_LineCondExArea, Design({{4, 3, 9, 6}}), 1, zb, {}));
        EXPECT_FALSE(changed);
        EXPECT_TRUE(c == before);
        CQelBlockCubeArray plan = Design({{5, 3, 15, 6}});
        // ClipBlock with the same bottoms must run without an assertion.
        EXPECT_NO_THROW(CSyasenCheckBlockParam::ClipBlock(before.m_Block, plan, zb));
    }
}

TEST(PlanBuilding, ChangeTestIsOrderSensitive)
{
    CQelBlockCubeArray list;
    list.AddBlock(Marked(BoxBlock({0, 0, 1, 1}, 1), false));
    list.AddBlock(Marked(BoxBlock({2, 0, 3, 1}, 1), true));
    list.AddBlock(Marked(BoxBlock({4, 0, 5, 1}, 1), false));
    CQelBlockCubeArray old;
    // old holds the first and third blocks of list in the same order.
    old.AddBlock(list[0]);
    old.AddBlock(list[2]);
    // The comparison goes block by block in order, so the swapped list and the shortened list both
    // count as changed.
    EXPECT_FALSE(CSyasenCheckBlockParam::IsPlanBlockChanged(list, old));
    std::swap(old[0], old[1]);
    EXPECT_TRUE(CSyasenCheckBlockParam::IsPlanBlockChanged(list, old));
    old.pop_back();
    EXPECT_TRUE(CSyasenCheckBlockParam::IsPlanBlockChanged(list, old));
    CQelBlockCubeArray removed;
    // ClearPlan moves two of the three blocks into removed and leaves one in list.
    CSyasenCheckBlockParam::ClearPlan(list, &removed);
    EXPECT_EQ(list.size(), 1u);
    EXPECT_EQ(removed.size(), 2u);
}

} // namespace
