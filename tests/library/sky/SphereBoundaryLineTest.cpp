// The triangle split of one sector and its boundary-line form: the covered
// blocks of a sector replaced by the sector's sky, cut in the angle plane.
#include "library/core/QelAssert.hpp"
#include "library/sky/SphereBlkDataNew.hpp"
#include "SphereUnionTestUtil.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <utility>
#include <vector>

namespace {

const double kPi = std::atan2(0.0, -1.0);

using Builder = CSphereBlkDataArrayNew;
using Blocks = std::vector<CSphereRatioBlockParam>;
using Corners = std::vector<std::pair<double, double>>;
using Line = std::vector<CQelCoord2D>;

Line L(const Corners& corners)
{
    Line r;
    for (auto [x, y] : corners) r.emplace_back(x, y);
    return r;
}

void ExpectPoints(const Line& actual, const Corners& expected, const char* what)
{
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(actual[i].m_x, expected[i].first, 1e-12) << what << " " << i;
        EXPECT_NEAR(actual[i].m_y, expected[i].second, 1e-12) << what << " " << i;
    }
}

// A covered block (counter-clockwise in the angle plane) or an opening
// (clockwise), as the union leaves them.
CSphereRatioBlockParam Block(const Corners& corners)
{
    CSphereRatioBlockParam b;
    for (auto [ad, ae] : corners) b.m_pt.push_back(AnglePt(ad, ae));
    b.m_area = b.CalcArea();
    b.SetBowShape();
    return b;
}

Corners Rect(double a0, double e0, double a1, double e1)
{
    return {{a0, e0}, {a1, e0}, {a1, e1}, {a0, e1}};
}

const Line kSquare = L({{0, 0}, {1, 0}, {1, 1}, {0, 1}});

TEST(SphereBoundaryLine, SearchSite)
{
    struct Case {
        double x, y;
        int edge;
    };
    const Case cases[] = {{0.5, 0.0000005, 0}, {0, 0, 3}, {0.5, 0.5, -1}, {1, 0.5, 1}, {0.5, 1.000001, 2},
                          {0.5, 1.0000011, -1}, {1.0000011, 0, -1}};
    for (const Case& c : cases) {
        Line square = kSquare;
        CQelCoord2D found(9, 9);
        EXPECT_EQ(Builder::Side2_SearchSite(square, CQelCoord2D(c.x, c.y), found), c.edge) << c.x << " " << c.y;
        if (c.edge < 0) {
            EXPECT_EQ(found.m_x, 9);
        } else {
            EXPECT_NEAR(found.m_x, c.x, 1e-15);
            EXPECT_NEAR(found.m_y, c.y, 1e-15);
        }
    }
}

TEST(SphereBoundaryLine, SearchSiteSkipsEdgesOfNoLength)
{
    Line doubled = L({{0, 0}, {1, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 1}});
    CQelCoord2D found;
    EXPECT_EQ(Builder::Side2_SearchSite(doubled, CQelCoord2D(1, 0), found), 0);
    EXPECT_EQ(Builder::Side2_SearchSite(doubled, CQelCoord2D(1, 0.5), found), 2);
    EXPECT_EQ(Builder::Side2_SearchSite(doubled, CQelCoord2D(0.5, 1), found), 3);
    EXPECT_EQ(Builder::Side2_SearchSite(doubled, CQelCoord2D(0, 1), found), 5);
    EXPECT_EQ(Builder::Side2_SearchSite(doubled, CQelCoord2D(0, 0.5), found), 5);
    Line point = L({{0.5, 0.5}, {0.5, 0.5}});
    EXPECT_EQ(Builder::Side2_SearchSite(point, CQelCoord2D(0.5, 0.5), found), -1);
    Line empty;
    EXPECT_EQ(Builder::Side2_SearchSite(empty, CQelCoord2D(0.5, 0.5), found), -1);
}

TEST(SphereBoundaryLine, DividAreaCutsAlongTheLine)
{
    struct Case {
        const char* what;
        Corners line;
        Corners A, B;
    };
    const Case cases[] = {
        {"edge 1 to edge 3",
         {{1, 0.5}, {0.5, 0.8}, {0, 0.5}},
         {{1, 1}, {0, 1}, {0, 0.5}, {0.5, 0.8}, {1, 0.5}},
         {{0, 0}, {1, 0}, {1, 0.5}, {0.5, 0.8}, {0, 0.5}}},
        // Both ends on the bottom, the end first along it: the bump is cut
        // out of A.
        {"end first",
         {{0.7, 0}, {0.7, 0.3}, {0.3, 0.3}, {0.3, 0}},
         {{1, 0}, {1, 1}, {0, 1}, {0, 0}, {0.3, 0}, {0.3, 0.3}, {0.7, 0.3}, {0.7, 0}},
         {{0.7, 0}, {0.7, 0.3}, {0.3, 0.3}, {0.3, 0}}},
        {"start first",
         {{0.3, 0}, {0.3, 0.3}, {0.7, 0.3}, {0.7, 0}},
         {{0.7, 0}, {0.7, 0.3}, {0.3, 0.3}, {0.3, 0}},
         {{1, 0}, {1, 1}, {0, 1}, {0, 0}, {0.3, 0}, {0.3, 0.3}, {0.7, 0.3}, {0.7, 0}}},
        // A loop through one point: a covered one is cut out of A, an
        // opening becomes A.
        {"covered loop",
         {{0.5, 0}, {0.7, 0.3}, {0.3, 0.3}, {0.5, 0}},
         {{1, 0}, {1, 1}, {0, 1}, {0, 0}, {0.5, 0}, {0.3, 0.3}, {0.7, 0.3}, {0.5, 0}},
         {{0.5, 0}, {0.7, 0.3}, {0.3, 0.3}, {0.5, 0}}},
        {"opening loop",
         {{0.5, 0}, {0.3, 0.3}, {0.7, 0.3}, {0.5, 0}},
         {{0.5, 0}, {0.7, 0.3}, {0.3, 0.3}, {0.5, 0}},
         {{1, 0}, {1, 1}, {0, 1}, {0, 0}, {0.5, 0}, {0.3, 0.3}, {0.7, 0.3}, {0.5, 0}}},
        // The line ends at a corner: the repeated corner goes.
        {"corner to corner", {{1, 0}, {0, 1}}, {{1, 1}, {0, 1}, {1, 0}}, {{0, 0}, {1, 0}, {0, 1}}},
        // An inner point within the merge tolerance of the end gives way to
        // the end, on the edge, in both pieces.
        {"inner point at the end",
         {{0, 0.5}, {1 - 1e-5, 0.3}, {1, 0.3}},
         {{0, 0}, {1, 0}, {1, 0.3}, {0, 0.5}},
         {{1, 1}, {0, 1}, {0, 0.5}, {1, 0.3}}},
    };
    for (const Case& c : cases) {
        Line P = kSquare, line = L(c.line), A{CQelCoord2D(9, 9)}, B;
        ASSERT_TRUE(Builder::Side2_DividArea(P, A, B, line)) << c.what;
        ExpectPoints(A, c.A, c.what);
        ExpectPoints(B, c.B, c.what);
    }

    Line P = kSquare, off = L({{1.00001, 0.5}, {0, 0.5}}), A{CQelCoord2D(9, 9)}, B;
    EXPECT_FALSE(Builder::Side2_DividArea(P, A, B, off)) << "an end on no edge divides nothing";
    EXPECT_EQ(A.size(), 1u);
    EXPECT_TRUE(B.empty());
}

TEST(SphereBoundaryLine, DividAreaListsTakeTheFirstPolygonDivided)
{
    std::vector<Line> sky{L({{2, 0}, {3, 0}, {3, 1}, {2, 1}}), kSquare};
    std::vector<Line> covered;
    Line line = L({{1, 0.5}, {0, 0.5}});
    Builder::Side2_DividArea(sky, covered, line);
    ASSERT_EQ(sky.size(), 2u);
    ASSERT_EQ(covered.size(), 1u);
    ExpectPoints(sky[1], {{1, 1}, {0, 1}, {0, 0.5}, {1, 0.5}}, "upper piece");
    ExpectPoints(covered[0], {{0, 0}, {1, 0}, {1, 0.5}, {0, 0.5}}, "lower piece");

    // A line within the covered piece divides it; its first piece is sky.
    Line inner = L({{1, 0.25}, {0, 0.25}});
    Builder::Side2_DividArea(sky, covered, inner);
    ASSERT_EQ(sky.size(), 3u);
    ASSERT_EQ(covered.size(), 1u);
    ExpectPoints(sky[2], {{1, 0.5}, {0, 0.5}, {0, 0.25}, {1, 0.25}}, "from the covered piece");

    Line nowhere = L({{5, 5}, {6, 6}});
    Builder::Side2_DividArea(sky, covered, nowhere);
    EXPECT_EQ(sky.size(), 3u);
    EXPECT_EQ(covered.size(), 1u);
}

TEST(SphereBoundaryLine, EraseLineTrimsRunsAlongTheBoundary)
{
    const double h = kPi / 2;
    struct Case {
        Corners line, expected;
    };
    const Case cases[] = {
        {{{0, 0.1}, {0, 0.2}, {0.3, 0.4}}, {{0, 0.2}, {0.3, 0.4}}},
        {{{0.2, h}, {0.3, h}, {0.4, 1.0}}, {{0.2, h}, {0.4, 1.0}}},
        {{{0, 0.1}}, {{0, 0.1}}},
        {{{0.6, 0.1}, {0.6, 0.2}, {0.6, 0.3}, {0.3, 0.4}}, {{0.6, 0.3}, {0.3, 0.4}}},
        {{{0.1, 0}, {0.2, 0}, {0.3, 0.4}}, {{0.2, 0}, {0.3, 0.4}}},
        {{{0, 0.1}, {0, 0.2}}, {{0, 0.2}}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        Line line = L(c.line);
        Builder::Side2_EraseLine(line, 0, 0.6);
        ExpectPoints(line, c.expected, "trim");
    }
}

// ---- the whole split of one sector

struct Split {
    int code = -1;
    Blocks blocks;
    CSphereFunShapeParamArray fans;
    double ratio = 0;
};

Split SplitSector(const Blocks& input, bool fan)
{
    Split s;
    s.blocks = input;
    Builder builder;
    s.code = builder.CalcSansya(-1, s.blocks, 10, fan, false, s.fans);
    CSphereRatioBlock result;
    result.m_bFunShape = fan;
    result.m_FunShape = s.fans;
    result.m_Block.assign(s.blocks.begin(), s.blocks.end());
    result.CalcRatio(true, -1);
    s.ratio = result.m_Ratio;
    return s;
}

TEST(SphereBoundaryLine, NothingToSplit)
{
    for (bool fan : {false, true}) {
        Split s = SplitSector({}, fan);
        EXPECT_EQ(s.code, 0);
        EXPECT_TRUE(s.blocks.empty());
        EXPECT_TRUE(s.fans.empty());
    }
    // Every vertex on one azimuth: no sector.
    Split s = SplitSector({Block({{0.3, 0.1}, {0.3 + 5e-7, 0.2}, {0.3, 0.4}})}, true);
    EXPECT_EQ(s.code, 0);
    EXPECT_TRUE(s.blocks.empty());
    EXPECT_TRUE(s.fans.empty());
}

// The sector 0 to 0.6, given by two low blocks at its boundaries.
Blocks WithBoundaryBlocks(std::initializer_list<Corners> inner)
{
    Blocks blocks{Block(Rect(0, 0, 0.05, 0.1)), Block(Rect(0.55, 0, 0.6, 0.1))};
    for (const Corners& c : inner) blocks.push_back(Block(c));
    return blocks;
}

// The sky factor by the outlines' areas, and by triangles in both forms.
struct Forms {
    double byAreas = 0;
    Split merged, fan;
};

Forms MeasureForms(const Blocks& blocks)
{
    Forms f;
    CSphereRatioBlock byAreas;
    byAreas.m_Block.assign(blocks.begin(), blocks.end());
    byAreas.CalcRatio(false, -1);
    f.byAreas = byAreas.m_Ratio;
    f.merged = SplitSector(blocks, false);
    f.fan = SplitSector(blocks, true);
    return f;
}

// Both forms by triangles measure what the outlines cover by their areas
// (the blocks share their azimuths, so merging adds no vertex); the
// boundary-line form holds the sky pieces, then the covered outlines it
// cuts out of them as holes, and the sector.
void ExpectFormsAgree(const Blocks& blocks, std::size_t skyPieces, std::size_t holes, const char* what)
{
    qel::ScopedThrowingAsserts asserts;
    const auto [byAreas, merged, fan] = MeasureForms(blocks);
    ASSERT_EQ(merged.code, 0) << what;
    ASSERT_EQ(fan.code, 0) << what;
    EXPECT_NEAR(merged.ratio, byAreas, 1e-9) << what;
    EXPECT_NEAR(fan.ratio, byAreas, 1e-9) << what;
    EXPECT_LT(merged.ratio, 1.0) << what;
    ASSERT_EQ(fan.blocks.size(), skyPieces + holes) << what;
    for (std::size_t i = 0; i < fan.blocks.size(); ++i) {
        EXPECT_EQ(fan.blocks[i].m_area > 0, i < skyPieces) << what << " " << i;
        EXPECT_FALSE(fan.blocks[i].m_Triangle.empty()) << what;
    }
    ASSERT_EQ(fan.fans.size(), 1u) << what;
    EXPECT_EQ(fan.fans[0].m_begA, 0) << what;
    EXPECT_EQ(fan.fans[0].m_endA, 0.6) << what;
}

TEST(SphereBoundaryLine, SkyOfOneSector)
{
    const double h = 1.2;
    ExpectFormsAgree(WithBoundaryBlocks({}), 1, 0, "the boundary blocks alone");
    ExpectFormsAgree(WithBoundaryBlocks({Rect(0.2, 0, 0.4, 0.3)}), 1, 0, "a block standing on the horizon");
    ExpectFormsAgree({Block({{0, 0}, {0.6, 0}, {0.6, 0.5}, {0.3, 0.7}, {0, 0.5}})}, 1, 0, "a block across the sector");
    ExpectFormsAgree({Block({{0, 0}, {0.2, 0}, {0.4, 0}, {0.6, 0}, {0.6, h}, {0.4, h}, {0.2, h}, {0, h}}),
                      Block({{0.2, 0.3}, {0.2, 0.6}, {0.4, 0.6}, {0.4, 0.3}})},
                     2, 0, "an opening in a block across the sector");
}

TEST(SphereBoundaryLine, CoveredOutlineInsideTheSectorIsNoSky)
{
    // A raised block seen within the sector, touching none of its
    // boundaries: cut out of the sky around it.
    ExpectFormsAgree(WithBoundaryBlocks({Rect(0.2, 0.5, 0.4, 0.8)}), 1, 1, "raised block");
    ExpectFormsAgree(WithBoundaryBlocks({Rect(0.2, 0.5, 0.4, 0.8), Rect(0.42, 0.3, 0.5, 0.4)}), 1, 2, "two raised blocks");
    // Touching the horizon at one point, and a sector boundary at one point.
    ExpectFormsAgree(WithBoundaryBlocks({{{0.3, 0}, {0.4, 0.3}, {0.2, 0.3}}}), 1, 1, "on the horizon at a point");
    ExpectFormsAgree(WithBoundaryBlocks({{{0, 0.5}, {0.05, 0.475}, {0.2, 0.4}, {0.2, 0.6}, {0.05, 0.525}}}), 1, 1,
                     "on the boundary at a point");
}

TEST(SphereBoundaryLine, LoopThroughOneVertexIsKeptWhole)
{
    // The chain of a block with one special vertex comes back to it; the
    // loop is cut out of the sky as a hole with that vertex once.
    const Blocks blocks = WithBoundaryBlocks({{{0.3, 0}, {0.4, 0.3}, {0.2, 0.3}}});
    CSphereFunShapeParamArray fans;
    const Blocks sky = Builder::Side2_CreateBoundaryLine(blocks, fans);
    ASSERT_EQ(sky.size(), 2u);
    EXPECT_GT(sky[0].m_area, 0);
    EXPECT_NEAR(sky[1].m_area, -blocks[2].m_area, 1e-15);
    int atTouch = 0;
    for (const CSphereCoordD2D& p : sky[1].m_pt) atTouch += std::fabs(p.m_AD - 0.3) < 1e-12 && p.m_AE == 0;
    EXPECT_EQ(atTouch, 1);

    // An opening that meets the boundary at one point is sky of its own.
    const Blocks opening{Block({{0, 0}, {0.6, 0}, {0.6, 1.2}, {0, 1.2}}),
                         Block({{0.3, 0.3}, {0, 0.5}, {0.3, 0.7}, {0.45, 0.5}})};
    const Blocks sky2 = Builder::Side2_CreateBoundaryLine(opening, fans);
    ASSERT_EQ(sky2.size(), 2u);
    EXPECT_GT(sky2[1].m_area, 0);
    EXPECT_NEAR(sky2[1].m_area, -opening[1].m_area, 1e-15);
}

// A sky piece runs the wrong way round only where it is cut, in the angle
// plane: an outline whose closing edge runs from the top of one boundary to
// the foot of the other (its corner on the horizon lost) leaves such a
// piece, and the sector is refused. The sky under an underside a hair above
// the horizon runs the right way round, though its chords, merged onto the
// sector's corners, measure below 0 on the chart: it counts as it measures.
TEST(SphereBoundaryLine, OnlyAPieceBackwardsInTheAnglePlaneRefusesTheSector)
{
    const struct {
        const char* what;
        Corners block;
        int refusal;
    } cases[] = {
        {"corner lost", {{0.064, 0}, {0.058, 0.112}, {0, 0.112}}, CSphereRatioBlock::CodeSkyOffSector},
        {"sliver under an underside",
         {{0, 0}, {0.045, 0}, {0.045, 7.6e-6}, {0.057, 7.8e-6}, {0.087, 7.3e-6}, {0.087, 0.15}, {0.03, 0.22},
          {0, 0.21}},
         0},
    };
    for (const auto& c : cases) {
        qel::ScopedThrowingAsserts asserts;
        const Blocks blocks{Block(c.block)};
        CSphereFunShapeParamArray fans;
        int refusal = -1;
        const Blocks sky = Builder::Side2_CreateBoundaryLine(blocks, fans, &refusal);
        EXPECT_EQ(refusal, c.refusal) << c.what;
        if (c.refusal != 0) {
            EXPECT_TRUE(sky.empty()) << c.what;
            EXPECT_TRUE(fans.empty()) << c.what;
            continue;
        }
        const auto [byAreas, merged, fan] = MeasureForms(blocks);
        ASSERT_EQ(fan.code, 0) << c.what;
        EXPECT_NEAR(fan.ratio, byAreas, 3e-6) << c.what;
    }
}

TEST(SphereBoundaryLine, BlockOverTheWholeSectorLeavesNoSky)
{
    // Up to the zenith, whose points are all the chart centre: the edge
    // along it is what divides the sector.
    const double z = kPi / 2;
    const Corners over{{0.6, z}, {0, z}, {0, 0}, {0.2, 0}, {0.4, 0}, {0.6, 0}};
    ExpectFormsAgree({Block(over)}, 0, 0, "a block over the sector");
    ExpectFormsAgree({Block(over), Block({{0.2, 0.3}, {0.2, 0.6}, {0.4, 0.6}, {0.4, 0.3}})}, 1, 0,
                     "an opening in it");
}

TEST(SphereBoundaryLine, OpeningComesAfterTheRectanglePieces)
{
    const Blocks blocks{Block({{0, 0}, {0.6, 0}, {0.6, 1.2}, {0, 1.2}}),
                        Block({{0.2, 0.3}, {0.2, 0.6}, {0.4, 0.6}, {0.4, 0.3}})};
    CSphereFunShapeParamArray fans;
    const Blocks sky = Builder::Side2_CreateBoundaryLine(blocks, fans);
    ASSERT_EQ(sky.size(), 2u);
    for (const CSphereCoordD2D& p : sky[0].m_pt) EXPECT_GE(p.m_AE, 1.2 - 1e-12) << "above the block";
    ASSERT_EQ(sky[1].m_pt.size(), 4u);
    EXPECT_GT(sky[1].m_area, 0);
    for (const CSphereCoordD2D& p : sky[1].m_pt) EXPECT_TRUE(p.m_AD >= 0.2 - 1e-12 && p.m_AD <= 0.4 + 1e-12);
    EXPECT_TRUE(blocks[1].m_area < 0) << "the input stays as it was";
}

// A 1-degree sector of a random scene: a raised block whose underside runs
// to 2.1e-5 rad short of the sector's right boundary, then onto it, and a
// low block under it. The underside's end, on the boundary, once gave way to
// the point before it in the covered piece, whose side then slanted off the
// boundary; the top's line found no edge to start on, and the sky above the
// top was lost (7.9e-4 of the chart's area, 2.5e-4 of the sky factor). Both
// pieces now cut along the underside without that point: a sliver of 6e-8.
TEST(SphereBoundaryLine, LineEndNearItsLastInnerPointStaysOnTheBoundary)
{
    const double a0 = -1.3788101091, a1 = -1.3613568166;
    const Blocks blocks{
        Block({{a0, 0.4768987290}, {-1.3613777603, 0.4355012139}, {a1, 0.4355024767}, {a1, 1.2657023631},
               {a0, 1.2648683594}}),
        Block({{a0, 0}, {a1, 0}, {a1, 0.3515308568}, {a0, 0.3523946651}})};
    qel::ScopedThrowingAsserts asserts;
    const auto [byAreas, merged, fan] = MeasureForms(blocks);
    ASSERT_EQ(fan.code, 0);
    EXPECT_NEAR(merged.ratio, byAreas, 1e-9);
    EXPECT_NEAR(fan.ratio, byAreas, 1e-7);
    ASSERT_EQ(fan.blocks.size(), 2u) << "the sky above the raised block and between the blocks";
    for (const CSphereRatioBlockParam& b : fan.blocks) EXPECT_GT(b.m_area, 0);
}

} // namespace


namespace {

// Random raised and standing blocks seen in one sector of 10 degrees,
// united as the builder unites them: both forms measure what the outlines
// cover, within what moved chords make (merging gives neighbours each
// other's azimuths, the sky pieces' crossing repair splits long chords).
TEST(SphereBoundaryLine, RandomSectorsBothForms)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<double> unit(0, 1);
    const double a1 = 10 * kPi / 180;
    int measured = 0, holes = 0;
    for (int round = 0; round < 1000; ++round) {
        CSphereBlkDataArrayNew union_;
        for (int i = 0; i <= round % 5; ++i) {
            double x0 = unit(random) * a1, x1 = unit(random) * a1;
            if (x0 > x1) std::swap(x0, x1);
            if (unit(random) < 0.3) x0 = 0;
            if (unit(random) < 0.3) x1 = a1;
            if (x1 - x0 < 0.03) continue;
            const double y0 = unit(random) < 0.4 ? 0 : unit(random) * 0.8;
            const double y1 = y0 + 0.1 + unit(random) * 0.6;
            CSpherePolyArea face;
            face.Start(&union_.m_PolyCoord);
            for (auto [x, y] : Rect(x0, y0, x1, y1)) face.AddIdx(union_.m_PolyCoord.Add(AnglePt(x, y)));
            union_.m_PolyArea.push_back(face);
        }
        Blocks blocks;
        if (union_.CalcRatio(nullptr, 10, blocks) != 0 || blocks.empty()) continue;
        ++measured;
        qel::ScopedThrowingAsserts asserts;
        const auto [byAreas, merged, fan] = MeasureForms(blocks);
        for (const CSphereRatioBlockParam& b : fan.blocks) holes += b.m_area < 0;
        EXPECT_EQ(fan.code, 0) << round;
        EXPECT_NEAR(fan.ratio, byAreas, 2e-4) << round;
        EXPECT_EQ(merged.code, 0) << round;
        EXPECT_NEAR(merged.ratio, byAreas, 2e-4) << round;
    }
    EXPECT_GT(measured, 700);
    EXPECT_GT(holes, 20) << "raised blocks within the sector";
}

} // namespace
