// Checks taken the way their owner takes them: saved in a list of checks,
// read back, then computed (conforming building, check points, planned
// building). Unusual but stored records must neither stop the program nor
// leave a check half-changed.
#include "blocks/BlockFixtures.hpp"
#include "library/core/QelAssert.hpp"
#include "library/slantline/SyasenCheck.hpp"
#include "library/slantline/SyasenCheckBlockParamArray.hpp"

#include "SlantFixtures.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

using blockfix::Block;
using testfiles::Bytes;

// A check along the first edge with a building to cut and a pitch of 4.
CSyasenCheckBlockParam Boundary()
{
    CSyasenCheckBlockParam c = slanttest::FirstEdgeCheck();
    c.m_CalcKind.m_BegBlockType = c.m_CalcKind.m_EndBlockType = CSyasenCheckCalcKind().m_BegBlockType;
    c.m_CpntPitch = 4;
    c.m_RangeEnd = -1;
    c.m_CalcKind.m_BegCpntType = c.m_CalcKind.m_EndCpntType = 1;
    return c;
}

const auto Site = slanttest::RectSite;

class UserPath : public slanttest::CheckListFile {
protected:
    // The one check of a list saved and read back.
    CSyasenCheckBlockParam RoundTrip(const CSyasenCheckBlockParam& check)
    {
        CSyasenCheckBlockParamArray back;
        EXPECT_TRUE(Read(Save(CSyasenCheckBlockParamArray(1, check)), back));
        EXPECT_EQ(back.size(), 1u);
        return back.empty() ? CSyasenCheckBlockParam() : back.front();
    }
};

// A check without a usable boundary edge: a default one (both ends at the
// origin, read back with edge -1) and edge numbers beyond the four edges.
TEST_F(UserPath, CheckWithoutUsableEdge)
{
    const CSyasenCheck site = Site();
    CSyasenCheckBlockParam plain;
    plain.m_SrcBlock = Boundary().m_SrcBlock;
    CSyasenCheckBlockParam four = Boundary();
    four.m_EdgeNo = 4;
    CSyasenCheckBlockParam hundred = Boundary();
    hundred.m_EdgeNo = 100;
    const struct {
        const char* name;
        CSyasenCheckBlockParam check;
        int edge; // as read back
    } cases[] = {{"default", plain, -1}, {"edge 4", four, 4}, {"edge 100", hundred, 100}};
    CQelBlockCubeArray design;
    design.AddBlock(Block({{4, 3, 6}, {10, 3, 6}, {10, 6, 6}, {4, 6, 6}}));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CSyasenCheckBlockParam read = RoundTrip(c.check);
        ASSERT_EQ(read.m_EdgeNo, c.edge);

        // Whole boundary with check points.
        CSyasenCheckBlockParam one = read;
        bool ok = true;
        EXPECT_NO_THROW(ok = one.CreateBlock1(&site, 0, true));
        EXPECT_FALSE(ok);
        EXPECT_TRUE(one.m_BasicCpnt.empty());
        EXPECT_TRUE(one.m_CpntLine.empty());
        if (c.edge >= 0) {
            EXPECT_EQ(one, read); // left as it was
        }

        // Check points first, a building per point.
        CSyasenCheckBlockParam two = read;
        ok = true;
        EXPECT_NO_THROW(ok = two.CreateBlock2(&site, 0));
        EXPECT_FALSE(ok);
        EXPECT_TRUE(two.m_RadialCpnt.empty());
        EXPECT_TRUE(two.m_CpntLine.empty());
        if (c.edge >= 0) {
            EXPECT_EQ(two, read);
        }

        // The planned building over a conforming building with plan blocks.
        CSyasenCheckBlockParam plan = read;
        plan.m_Block.AddBlock(slanttest::Marked(Block({{3, 2, 10}, {12, 2, 10}, {12, 8, 10}, {3, 8, 10}}), true));
        plan.m_Block.AddBlock(slanttest::Marked(Block({{4, 3, 5}, {8, 3, 5}, {8, 6, 5}, {4, 6, 5}}), false));
        const CSyasenCheckBlockParam before = plan;
        for (int mode : {1, 2}) {
            if (c.edge < 0) continue;
            ok = true;
            EXPECT_NO_THROW(ok = plan.CreatePlanBlock(site.m_LineCondExArea, design, mode, 0.0, {}));
            EXPECT_FALSE(ok);
            EXPECT_EQ(plan, before);
        }
    }

    // The same check on its own edge computes as before.
    CSyasenCheckBlockParam good = RoundTrip(Boundary());
    EXPECT_TRUE(good.CreateBlock1(&site, 0, true));
    EXPECT_EQ(good.m_BasicCpnt.size(), 6u);
    EXPECT_TRUE(good.CreateBlock2(&site, 0));
    EXPECT_EQ(good.m_RadialCpnt.size(), 6u);
}

// A check saved before its road edge moved: its boundary no longer lies on
// the road's edge, so there is no line across the road and no check point,
// and nothing stops.
TEST_F(UserPath, BoundaryOffItsRoadEdge)
{
    qel::ScopedThrowingAsserts asserts;
    CSyasenCheck site = Site();
    site.m_LineCondExArea[0].COND = 0x1; // a road
    site.m_LineCondExArea[0].m_RoadWidth = 6;
    CSyasenCheckBlockParam check = Boundary();
    check.m_BegPoint = {0, 1};
    check.m_EndPoint = {20, 1};
    CSyasenCheckBlockParam one = RoundTrip(check);
    EXPECT_NO_THROW(one.CreateBlock1(&site, 0, true));
    EXPECT_TRUE(one.m_CpntLine.empty());
    EXPECT_TRUE(one.m_BasicCpnt.empty());
    CSyasenCheckBlockParam two = RoundTrip(check);
    EXPECT_NO_THROW(two.CreateBlock2(&site, 0));
    EXPECT_TRUE(two.m_RadialCpnt.empty());

    // On the edge, the same check has its points across the road.
    CSyasenCheckBlockParam on = RoundTrip(Boundary());
    EXPECT_TRUE(on.CreateBlock1(&site, 0, true));
    EXPECT_FALSE(on.m_BasicCpnt.empty());
}

// A stored calculation type or check-point kind outside its table names no
// line: the check points are refused and the check stays as it was.
TEST_F(UserPath, KindsOutsideTheirTables)
{
    qel::ScopedThrowingAsserts asserts;
    const CSyasenCheck site = Site();
    const struct {
        const char* name;
        int type, beg, end;
    } cases[] = {{"type 2", 2, 1, 1}, {"type -1", -1, 1, 1}, {"begin kind 5", 0, 5, 1}, {"end kind -1", 1, 1, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CSyasenCheckBlockParam check = Boundary();
        check.m_CalcKind.m_CalcType = c.type;
        check.m_CalcKind.m_BegCpntType = c.beg;
        check.m_CalcKind.m_EndCpntType = c.end;
        const CSyasenCheckBlockParam read = RoundTrip(check);
        CSyasenCheckBlockParam one = read;
        bool ok = true;
        EXPECT_NO_THROW(ok = one.CreateBlock1(&site, 0, true));
        EXPECT_FALSE(ok);
        EXPECT_EQ(one, read);
        // The conforming building alone needs no kinds.
        EXPECT_NO_THROW(EXPECT_TRUE(one.CreateBlock1(&site, 0, false)));
    }
}

// Blocks without area, with coordinates far beyond any site, or whose
// stored area or planes disagree with their outline, next to a good one:
// saved, read back and computed, they are left out and nothing stops.
TEST_F(UserPath, DamagedBlocksAreLeftOut)
{
    qel::ScopedThrowingAsserts asserts;
    const CSyasenCheck site = Site();
    const CQelBlockCube good = Block({{3, 2, 10}, {12, 2, 10}, {12, 8, 10}, {3, 8, 10}});
    // Stored areas that disagree with the outline: none, and one left from
    // before a vertex moved.
    CQelBlockCube noArea = Block({{2, 1, 8}, {14, 1, 8}, {14, 9, 8}, {2, 9, 8}});
    noArea.m_Menseki = 0;
    noArea.SetBaseBlock();
    CQelBlockCube moved = Block({{2, 1, 8}, {14, 1, 8}, {14, 9, 8}, {2, 9, 8}});
    moved.m_Coord[2].m_x = 30;
    CQelBlockCube far = moved;
    far.m_Coord[1].m_x = 1e304;
    const struct {
        const char* name;
        CQelBlockCube block;
        bool leftOut; // else cut by its outline
    } cases[] = {
        {"two points", Block({{-5, 2, 10}, {25, 2, 10}}, false), true},
        {"two points, prepared", Block({{-5, 2, 10}, {25, 2, 10}}), true},
        {"far vertex", far, true},
        {"no stored area", noArea, false},
        {"moved vertex", moved, false},
    };
    for (const auto& c : cases) {
        for (int type : {0, 1}) {
            SCOPED_TRACE(testing::Message() << c.name << ", calculation type " << type);
            CSyasenCheckBlockParam check = Boundary();
            check.m_CalcKind.m_CalcType = type;
            check.m_CalcKind.m_BegBlockType = check.m_CalcKind.m_EndBlockType = type == 0 ? 0 : 4;
            check.m_CalcKind.m_BegCutType = 1;
            check.m_CalcKind.m_EndCutType = 2;
            check.m_SiteBlock.AddBlock(Block({{0, 0, 0}, {20, 0, 0}, {20, 10, 0}, {0, 10, 0}}));
            // What the good blocks alone give.
            CSyasenCheckBlockParam reference = check;
            reference.CreateBlock1(&site, 0, true);
            // As stored, the damaged block unchanged.
            for (CQelBlockCubeArray* list : {&check.m_SrcBlock, &check.m_SiteBlock, &check.m_Block})
                list->CQelBlockCubeArray::Base::push_back(c.block);
            CSyasenCheckBlockParam read = RoundTrip(check);

            CQelBlockCubeArray design;
            design.AddBlock(Block({{4, 3, 6}, {10, 3, 6}, {10, 6, 6}, {4, 6, 6}}));
            design.AddBlock(c.block);
            // Straight after reading, the stored blocks are the targets.
            CSyasenCheckBlockParam direct = read;
            EXPECT_NO_THROW(direct.CreatePlanBlock(site.m_LineCondExArea, design, 1, 0.0, {}));
            EXPECT_NO_THROW(direct.CreatePlanBlock(site.m_LineCondExArea, design, 2, 0.0, {}));

            EXPECT_NO_THROW(EXPECT_TRUE(read.CreateBlock1(&site, 0, true)));
            if (c.leftOut) {
                EXPECT_EQ(read.m_Block, reference.m_Block);
                EXPECT_EQ(read.m_BasicCpnt, reference.m_BasicCpnt);
            } else {
                EXPECT_GT(read.m_Block.size(), reference.m_Block.size());
            }
            EXPECT_NO_THROW(EXPECT_TRUE(read.CreatePlanBlock(site.m_LineCondExArea, design, 1, 0.0, {})));
            EXPECT_NO_THROW(EXPECT_TRUE(read.CreateBlock2(&site, 0)));
            EXPECT_FALSE(read.m_RadialCpnt.empty());
            EXPECT_NO_THROW(read.CreatePlanBlock(site.m_LineCondExArea, design, 2, 0.0, {}));
            for (const CQelBlockCube& block : read.m_Block) EXPECT_GE(block.GetSize(), 3);
        }
    }
}

// A stored count may claim more checks or check points than the bytes
// hold: the lists never take more room than what was read needs.
TEST_F(UserPath, ListsGrowAsTheyAreRead)
{
    CSyasenCheckBlockParam check = Boundary();
    check.m_Block.clear();
    for (double x : {0.0, 5.0, 10.0}) {
        CSphereRatioParam point;
        point.SetPoint({x, -16, 0});
        check.m_RadialCpnt.push_back(point);
    }
    const Bytes saved = Save(CSyasenCheckBlockParamArray(2, check));
    const auto patched = [&saved](std::size_t at, std::int32_t value) {
        Bytes bytes = saved;
        std::memcpy(bytes.data() + at, &value, sizeof value);
        return bytes;
    };
    // The radial count follows the fixed fields, the calculation kind and
    // the empty block list of the first check.
    const std::size_t kind = testfiles::SaveRecord(testfiles::ScratchPath(".kind"), check.m_CalcKind).size();
    const std::size_t radialAt = 4 + 4 + 4 + 4 + 4 * 8 + 4 + 6 * 8 + 2 * 16 + 1 + 24 + kind + 8;
    std::int32_t stored = 0;
    std::memcpy(&stored, saved.data() + radialAt, sizeof stored);
    ASSERT_EQ(stored, 3);
    const int size = static_cast<int>(saved.size());
    const struct {
        const char* name;
        Bytes bytes;
        std::size_t checks, points; // what the bytes hold at most
    } cases[] = {
        {"3 checks", patched(0, 3), 2, 3},
        {"a check per 4 bytes", patched(0, size / 4), 2, 3},
        {"a check per 28 bytes", patched(0, size / 28), 2, 3},
        {"500,000 checks", patched(0, 500000), 0, 0},
        {"a point per 64 bytes", patched(4 + radialAt, (size - 4 - static_cast<int>(radialAt)) / 64), 1, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CSyasenCheckBlockParamArray list;
        bool ok = true;
        EXPECT_NO_THROW(ok = Read(c.bytes, list));
        EXPECT_FALSE(ok);
        EXPECT_LE(list.capacity(), 2 * (c.checks + 1));
        for (const CSyasenCheckBlockParam& read : list) EXPECT_LE(read.m_RadialCpnt.capacity(), 2 * (c.points + 1));
    }
    // 2,000,004 bytes that claim 500,000 checks are refused at the count.
    Bytes zeros(2000004, 0);
    std::int32_t claim = 500000;
    std::memcpy(zeros.data(), &claim, sizeof claim);
    CSyasenCheckBlockParamArray list(3);
    EXPECT_FALSE(Read(zeros, list));
    EXPECT_LE(list.capacity(), 3u);
}

} // namespace
