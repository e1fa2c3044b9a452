/*
 * These tests cut blocks by height. CutTopSlope and CutBotSlope split a sloped top or bottom along
 * its contour at a given height and keep or drop the parts above or below. CutBlock,
 * GetCutHorzPlane and CutPlaneBlock cut a block horizontally into upper and lower parts. Each case
 * builds a 4 by 2 rectangle with the fixture helpers and checks the parts' tops, bottoms, floors,
 * offsets, planes, area or volume. ScopedThrowingAsserts turns assertions into
 * qel::AssertionError, so a test can either expect one or rule it out.
 */
#include <gtest/gtest.h>

#include <vector>

#include "blocks/BlockCutFixtures.hpp"
#include "blocks/BlockFixtures.hpp"
#include "library/core/QelAssert.hpp"

namespace {

using blockfix::Block;
using blockfix::SamePlan;
using cutfix::AllBottoms;
using cutfix::AllTops;
using Blocks = std::vector<CQelBlockCube>;

// Each vertex is given as x, y, top, bottom; the plan area is 8.
CQelBlockCube FlatBlock(double bottom, double top)
{
    return Block({{0, 0, top, bottom}, {4, 0, top, bottom}, {4, 2, top, bottom}, {0, 2, top, bottom}});
}

// Tops rising from lo at x = 0 to hi at x = 4, bottoms at bottom.
CQelBlockCube SlopedTop(double lo, double hi, double bottom = 0)
{
    // The contour at height z lies at x = 4(z - lo) / (hi - lo); for lo -2, hi 2 and z 0 that is x
    // = 2.
    return Block({{0, 0, lo, bottom}, {4, 0, hi, bottom}, {4, 2, hi, bottom}, {0, 2, lo, bottom}});
}

// ---- cuts of a sloped top or bottom

TEST(CutTopSlope, SkyChartCallKeepsOnlyWhatLiesAbove)
{
    const CQelBlockCube block = SlopedTop(-2, 2, -5);
    Blocks out{FlatBlock(0, 1), FlatBlock(0, 2)};
    // The two entries already in out must be replaced, not kept. Only the half x ≥ 2, area 2 * 2 =
    // 4, survives, and with no profile table its floors are 0 with offsets equal to the heights.
    block.CutTopSlope(nullptr, 0, out, false, true);
    ASSERT_EQ(out.size(), 1u);
    for (const CQelBlockCoord& v : out[0].m_Coord) {
        EXPECT_GE(v.m_x, 2 - 1e-9);
        EXPECT_GE(v.m_z, -1e-9);
        EXPECT_EQ(v.m_FlrH, 0);
        EXPECT_DOUBLE_EQ(v.m_OffH, v.m_z);
        EXPECT_EQ(v.m_FlrL, 0);
        EXPECT_DOUBLE_EQ(v.m_OffL, v.m_zL);
    }
    EXPECT_NEAR(out[0].Menseki(), 4.0, 1e-9);
    // The block itself is untouched.
    EXPECT_TRUE(SamePlan(block, {{0, 0}, {4, 0}, {4, 2}, {0, 2}}));
}

TEST(CutTopSlope, PiecesOnBothSidesOfTheContourLine)
{
    const CQelBlockCube block = SlopedTop(-2, 2);
    Blocks out;
    block.CutTopSlope(nullptr, 0, out, false, false);
    ASSERT_EQ(out.size(), 2u);
    int onLine = 0;
    for (const CQelBlockCube& piece : out)
        for (const CQelBlockCoord& v : piece.m_Coord)
            if (std::fabs(v.m_x - 2) < 1e-9) {
                EXPECT_NEAR(v.m_z, 0.0, 1e-9);
                ++onLine;
            }
    // Each of the two pieces has two crossing vertices on x = 2, both at top 0, which makes four
    // in all.
    EXPECT_EQ(onLine, 4);
    // Pieces keep the block's planes and flags.
    EXPECT_TRUE(out[0].IsTopSlope());
    EXPECT_DOUBLE_EQ(out[0].PlaneA(false), block.PlaneA(false));
}

TEST(CutTopSlope, WhollyAboveIsOneCopyOrNothing)
{
    const CQelBlockCube block = SlopedTop(5, 6);
    Blocks out;
    block.CutTopSlope(nullptr, 0, out, false, false);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_TRUE(out[0] == block);
    // Out held the copy before this call, so dropping the upper side must also empty the list.
    block.CutTopSlope(nullptr, 0, out, true, false);
    EXPECT_TRUE(out.empty());
}

TEST(SlopeCutTolerances, NearlyAtTheHeightCountsAsAtIt)
{
    struct Case {
        bool top;
        double lo, hi; // of the sloped face, relative to z
        size_t kept;   // with bDelUpper
    };
    // Tops within 1e-4 of z and bottoms within 2.5e-5 count as at z and stay.
    for (const Case& c : {Case{true, -9e-5, 9e-5, 2}, Case{true, -9e-5, 2e-4, 1}, Case{false, -2e-5, 2e-5, 1},
                          Case{false, -2e-5, 3e-5, 0}}) {
        SCOPED_TRACE(testing::Message() << c.top << " " << c.hi);
        // The faces are built around z, so the table's offsets are distances from the cut height.
        const double z = 3;
        const CQelBlockCube block = c.top ? SlopedTop(z + c.lo, z + c.hi, -1)
                                          : Block({{0, 0, 9, z + c.lo},
                                                   {4, 0, 9, z + c.hi},
                                                   {4, 2, 9, z + c.hi},
                                                   {0, 2, 9, z + c.lo}});
        // The face must really be flagged as sloped, or the cut would not take the sloped path at
        // all.
        ASSERT_EQ(c.top ? block.IsTopSlope() : block.IsBotSlope(), true);
        Blocks out{block};
        if (c.top)
            block.CutTopSlope(nullptr, z, out, true, false);
        else
            block.CutBotSlope(nullptr, z, out, true, false);
        EXPECT_EQ(out.size(), c.kept);
    }
}

TEST(CutBotSlope, FlatBottomAtTheHeightIsKeptWithEitherFlag)
{
    const CQelBlockCube block = FlatBlock(2, 6);
    for (bool up : {false, true}) {
        Blocks out{block, block};
        // Both flag orders, one dropping above and one below, leave exactly one unchanged copy of
        // a bottom lying at the height.
        block.CutBotSlope(nullptr, 2, out, up, !up);
        ASSERT_EQ(out.size(), 1u);
        EXPECT_TRUE(out[0] == block);
    }
}

TEST(CutBotSlope, SlopedBottomSplitsAlongItsContour)
{
    const CQelBlockCube block = Block({{0, 0, 9, 1}, {4, 0, 9, 3}, {4, 2, 9, 3}, {0, 2, 9, 1}});
    Blocks out;
    // Bottoms rise from 1 to 3 across x, so the contour at 2 is x = 2; with the fifth argument
    // true, only the part whose bottoms are at or above 2 remains.
    block.CutBotSlope(nullptr, 2, out, false, true);
    ASSERT_EQ(out.size(), 1u);
    for (const CQelBlockCoord& v : out[0].m_Coord) EXPECT_GE(v.m_zL, 2 - 1e-9);
}

TEST(SlopeCutFaults, ZeroAreaSlopedBlockIsOneUndividedPiece)
{
    qel::ScopedThrowingAsserts asserts;
    // Collinear in plan: no area, but its vertical planes are set.
    CQelBlockCube block = Block({{0, 0, 0, -1}, {4, 0, 2, -2}, {8, 0, 0, -1}});
    ASSERT_EQ(block.Menseki(), 0.0);
    ASSERT_TRUE(block.IsTopSlope());
    Blocks out;
    EXPECT_NO_THROW(block.CutTopSlope(nullptr, 1, out, false, false));
    ASSERT_EQ(out.size(), 1u);
    EXPECT_TRUE(out[0] == block);
    EXPECT_NO_THROW(block.CutBotSlope(nullptr, -1.5, out, false, false));
    EXPECT_EQ(out.size(), 1u);
}

TEST(SlopeCutFaults, MissingPlanesStayAnAssertion)
{
    qel::ScopedThrowingAsserts asserts;
    // Passing false leaves the planes unset, so all three cuts assert.
    CQelBlockCube block = Block({{0, 0, 1}, {4, 0, 2}, {4, 2, 2}}, false);
    Blocks out;
    EXPECT_THROW(block.CutTopSlope(nullptr, 1, out, false, false), qel::AssertionError);
    EXPECT_THROW(block.CutBlock(nullptr, 1, false, false), qel::AssertionError);
    EXPECT_THROW(block.CutPlaneBlock(nullptr, 1, 0, 0), qel::AssertionError);
}

// ---- horizontal cuts

TEST(CutBlock, FlatBlockAtAHeight)
{
    const CQelBlockCube block = FlatBlock(0, 10);
    struct Case {
        bool delUpper, delLower;
        std::vector<std::pair<double, double>> parts; // bottom, top
    };
    // Parts are listed as (bottom, top), the upper part first. The top plane's D is -top and the
    // bottom plane's D is -bottom, for example -4 for the upper part's bottom. A part counts as
    // IsTyuku exactly when its bottom is not 0.
    for (const Case& c : {Case{false, false, {{4, 10}, {0, 4}}}, Case{true, false, {{0, 4}}},
                          Case{false, true, {{4, 10}}}, Case{true, true, {}}}) {
        SCOPED_TRACE(testing::Message() << c.delUpper << c.delLower);
        for (int op = 0; op < 3; ++op) {
            // All three operations must give the same parts; GetCutHorzPlane takes the height as
            // its last argument.
            const Blocks parts = op == 0   ? block.CutBlock(nullptr, 4, c.delUpper, c.delLower)
                                 : op == 1 ? block.GetCutHorzPlane(nullptr, c.delUpper, c.delLower, 4)
                                           : block.CutPlaneBlock(nullptr, 4, c.delUpper, c.delLower);
            ASSERT_EQ(parts.size(), c.parts.size());
            for (size_t i = 0; i < parts.size(); ++i) {
                EXPECT_TRUE(AllBottoms(parts[i], c.parts[i].first));
                EXPECT_TRUE(AllTops(parts[i], c.parts[i].second));
                EXPECT_EQ(parts[i].IsTyuku(), c.parts[i].first != 0);
                EXPECT_NEAR(parts[i].PlaneD(false), -c.parts[i].second, 1e-12);
                EXPECT_NEAR(parts[i].PlaneD(true), -c.parts[i].first, 1e-12);
            }
        }
    }
    // The block itself is untouched.
    EXPECT_TRUE(AllTops(block, 10));
    EXPECT_TRUE(AllBottoms(block, 0));
}

TEST(CutBlock, AtTheTopCutBlockRecomputesFloorsAndCutPlaneBlockLeavesThem)
{
    const CPrfPlanParam profiles = cutfix::Profiles();
    const CQelBlockCube block = FlatBlock(0, 10); // floors 0, offsets = heights
    // Cutting at the top height itself gives one part. CutBlock recomputes floors from the
    // profiles, giving floor 3 and offset 1, while CutPlaneBlock keeps the block's floor 0 and
    // offset 10.
    const Blocks cut = block.CutBlock(&profiles, 10, false, false);
    ASSERT_EQ(cut.size(), 1u);
    for (const CQelBlockCoord& v : cut[0].m_Coord) {
        EXPECT_DOUBLE_EQ(v.m_z, 10);
        EXPECT_EQ(v.m_FlrH, 3);
        EXPECT_NEAR(v.m_OffH, 1, 1e-12);
    }
    const Blocks plane = block.CutPlaneBlock(&profiles, 10, 0, 0);
    ASSERT_EQ(plane.size(), 1u);
    for (const CQelBlockCoord& v : plane[0].m_Coord) {
        EXPECT_DOUBLE_EQ(v.m_z, 10);
        EXPECT_EQ(v.m_FlrH, 0);
        EXPECT_DOUBLE_EQ(v.m_OffH, 10);
    }
}

TEST(CutBlock, BlockAboveTheHeight)
{
    const CPrfPlanParam profiles = cutfix::Profiles();
    CQelBlockCube block = FlatBlock(5, 8);
    // The block lies wholly above height 2. CutBlock reassigns the bottom's floor, while
    // CutPlaneBlock keeps floor 0 and offset 5.
    const Blocks cut = block.CutBlock(&profiles, 2, false, false);
    ASSERT_EQ(cut.size(), 1u);
    EXPECT_TRUE(AllBottoms(cut[0], 5));
    // Bottom 5 lies on floor 1 (level 3) with offset 2.
    EXPECT_EQ(cut[0].m_Coord[0].m_FlrL, 1);
    EXPECT_NEAR(cut[0].m_Coord[0].m_OffL, 2, 1e-12);
    const Blocks plane = block.CutPlaneBlock(&profiles, 2, 0, 0);
    ASSERT_EQ(plane.size(), 1u);
    EXPECT_EQ(plane[0].m_Coord[0].m_FlrL, 0);
    EXPECT_DOUBLE_EQ(plane[0].m_Coord[0].m_OffL, 5);
}

TEST(CutBlock, ZeroHeightBlockAtTheHeightVanishes)
{
    const CQelBlockCube block = FlatBlock(3, 3);
    EXPECT_TRUE(block.CutBlock(nullptr, 3, false, false).empty());
    EXPECT_TRUE(block.CutPlaneBlock(nullptr, 3, 0, 0).empty());
}

TEST(CutBlock, SlopedTopAcrossTheHeight)
{
    // Tops 2 .. 6 over x 0 .. 4, cut at 4: the contour line is x = 2.
    const CQelBlockCube block = SlopedTop(2, 6);
    // Worked volume, with tops averaging 4 over area 8: 32 in all. Left of x = 2 is one part, 4 ×
    // 3 = 12. Right of it the lower slab is 4 × 4 = 16 and the wedge above height 4 is 4 × 1 = 4,
    // and 12 + 16 + 4 = 32.
    const Blocks parts = block.CutBlock(nullptr, 4, false, false);
    ASSERT_EQ(parts.size(), 3u);
    double volume = 0;
    for (const CQelBlockCube& part : parts) {
        volume += cutfix::Volume(part);
        for (const CQelBlockCoord& v : part.m_Coord) EXPECT_GE(v.m_z + 1e-9, v.m_zL);
    }
    EXPECT_NEAR(volume, cutfix::Volume(block), 1e-9);
    // The wedge above has zero height along the contour line.
    int wedges = 0;
    for (const CQelBlockCube& part : parts)
        if (AllBottoms(part, 4)) {
            ++wedges;
            EXPECT_TRUE(part.IsTopSlope());
            EXPECT_TRUE(part.IsTyuku());
        }
    EXPECT_EQ(wedges, 1);
}

TEST(CutBlock, PartsOfTheLastPieceComeFirst)
{
    // A top plane that crosses the height along x = 2 although every top
    // lies above it: both pieces reach across the height.
    CQelBlockCube block = FlatBlock(0, 10);
    block.SetTopSlope(true);
    // Read as a x + b y + c z + d = 0, this plane is z = x + 2, which reaches height 4 at x = 2.
    // The vertex tops stay 10, so both pieces span the cut.
    block.SetTopPlaneParam(-std::sqrt(0.5), 0, std::sqrt(0.5), -std::sqrt(0.5) * 2);
    Blocks pieces;
    block.CutTopSlope(nullptr, 4, pieces, false, false);
    ASSERT_EQ(pieces.size(), 2u);
    const Blocks parts = block.CutBlock(nullptr, 4, false, false);
    ASSERT_EQ(parts.size(), 4u);
    // Parts come from the pieces in reverse order, and for each piece the upper part (4..10)
    // precedes the lower one (0..4).
    const size_t source[4] = {1, 1, 0, 0};
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(SamePlan(parts[i], blockfix::Plan(pieces[source[i]])));
        if (i % 2 == 0) {
            EXPECT_TRUE(AllBottoms(parts[i], 4));
            EXPECT_TRUE(AllTops(parts[i], 10));
        } else {
            EXPECT_TRUE(AllBottoms(parts[i], 0));
            EXPECT_TRUE(AllTops(parts[i], 4));
        }
    }
}

TEST(CutBlock, GetCutHorzPlaneNeedsNoPlanesOnAFlatBlock)
{
    qel::ScopedThrowingAsserts asserts;
    // False leaves the planes unset. On a flat block the horizontal cut still succeeds, and it
    // gives the parts horizontal top planes: C is 1 for the upper part, and D is -4 for the lower
    // part, whose top is at 4.
    const CQelBlockCube block = Block({{0, 0, 10}, {4, 0, 10}, {4, 2, 10}, {0, 2, 10}}, false);
    Blocks parts;
    ASSERT_NO_THROW(parts = block.GetCutHorzPlane(nullptr, false, false, 4));
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_NEAR(parts[0].PlaneC(false), 1, 1e-12);
    EXPECT_NEAR(parts[1].PlaneD(false), -4, 1e-12);
}

} // namespace
