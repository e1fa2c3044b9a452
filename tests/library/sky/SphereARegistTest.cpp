// Blocks and faces seen from a check point registered in the outline union.
#include "blocks/BlockFixtures.hpp"
#include "library/blocks/QelBlockCubeArray.hpp"
#include "library/core/QelAssert.hpp"
#include "library/geometry/QelAreaCoord3D.hpp"
#include "library/sky/SphereA.hpp"
#include "library/sky/SphereBlkDataNew.hpp"
#include "sky/SkyReference.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using blockfix::Block;

CSphereA Projector(double eyeZ = 0, int step = 10)
{
    CSphereA a;
    a.m_ProjType = CSphereA::PROJ_ORTHO;
    a.m_AngleStep = step;
    const CQelCoord3D eye(0, 0, eyeZ);
    a.SetChkPnt(&eye, 0);
    return a;
}

// A box before the eye: x from 5 to 15, y from -5 to 5, 10 high.
CQelBlockCube Box(double bottom = 0, double top = 10)
{
    return Block({{5, -5, top, bottom}, {15, -5, top, bottom}, {15, 5, top, bottom}, {5, 5, top, bottom}});
}

TEST(SphereARegist, EmptyListRegistersNothing)
{
    const CSphereA a = Projector();
    CQelBlockCubeArray none;
    CSphereBlkDataArrayNew builder;
    EXPECT_EQ(a.RegistSphereRatio2(2, false, nullptr, none, builder), 0);
    EXPECT_TRUE(builder.m_PolyArea.empty());
    EXPECT_TRUE(builder.m_PolyCoord.empty());
}

TEST(SphereARegist, OneBoxOneFaceOneOutline)
{
    const CSphereA a = Projector();
    const std::vector<CSphereCoordD2DArray> walls = a.GetSphereBlock(Box(), 2, false);
    EXPECT_EQ(walls.size(), 4u);
    CQelBlockCubeArray blocks;
    blocks.push_back(Box());
    CSphereBlkDataArrayNew builder;
    ASSERT_EQ(a.RegistSphereRatio2(2, false, nullptr, blocks, builder), 0);
    ASSERT_EQ(builder.m_PolyArea.size(), 1u) << "the walls of one block make one face";
    EXPECT_GT(builder.m_PolyArea[0].GetArea(), 0);
    std::vector<CSphereRatioBlockParam> outlines;
    ASSERT_EQ(builder.CalcRatio(nullptr, 10, outlines), 0);
    ASSERT_EQ(outlines.size(), 1u) << "sides and back hidden";
    // The front wall alone: from -45 to 45 degrees up to its top edge.
    double highest = 0;
    for (const CSphereCoordD2D& p : outlines[0].m_pt) highest = std::max(highest, p.m_AE);
    EXPECT_NEAR(highest, std::atan2(10.0, 5.0), 1e-9);
    EXPECT_GT(outlines[0].m_area, 0);
}

TEST(SphereARegist, SlopedTopBelowTheEye)
{
    const CSphereA a = Projector(20);
    const CQelBlockCube sloped =
        Block({{5, -5, 12, 0}, {15, -5, 16, 0}, {15, 5, 16, 0}, {5, 5, 12, 0}});
    ASSERT_TRUE(sloped.IsTopSlope());
    EXPECT_TRUE(a.GetSphereBlock(sloped, 2, false).empty());
    CQelBlockCubeArray blocks;
    blocks.push_back(sloped);
    CSphereBlkDataArrayNew builder;
    EXPECT_EQ(a.RegistSphereRatio2(2, false, nullptr, blocks, builder), 0);
    EXPECT_TRUE(builder.m_PolyArea.empty());

    // A flat top below the eye is not cut: its walls lie on the rim and
    // cover nothing.
    EXPECT_EQ(a.GetSphereBlock(Box(0, 5), 2, false).size(), 4u);
    blocks[0] = Box(0, 5);
    EXPECT_EQ(a.RegistSphereRatio2(2, false, nullptr, blocks, builder), 0);
    EXPECT_TRUE(builder.m_PolyArea.empty());
}

// A sloped top over a U-shaped plan, cut at eye height, leaves two arms
// above the eye; each is projected and registered on its own.
TEST(SphereARegist, SeveralPiecesAboveTheEye)
{
    const CSphereA a = Projector(6);
    // Tops fall from 10 at x = 20 to 2 at x = 8; the arms reach toward the
    // high end, the base of the U lies low.
    auto top = [](double x) { return 2 + (x - 8) * 8 / 12; };
    const CQelBlockCube u = Block({{8, -6, top(8), 0}, {20, -6, top(20), 0}, {20, -2, top(20), 0}, {10, -2, top(10), 0},
                                   {10, 2, top(10), 0}, {20, 2, top(20), 0}, {20, 6, top(20), 0}, {8, 6, top(8), 0}});
    ASSERT_TRUE(u.IsTopSlope());
    qel::ScopedThrowingAsserts asserts;
    CQelBlockCubeArray blocks;
    blocks.push_back(u);
    CSphereBlkDataArrayNew builder;
    ASSERT_EQ(a.RegistSphereRatio2(2, false, nullptr, blocks, builder), 0);
    EXPECT_EQ(builder.m_PolyArea.size(), 2u);
    std::vector<CSphereRatioBlockParam> outlines;
    ASSERT_EQ(builder.CalcRatio(nullptr, 10, outlines), 0);
    EXPECT_EQ(outlines.size(), 2u) << "each arm stands apart on the chart";
}

TEST(SphereARegist, EdgeOnOutlinesRegisterNothing)
{
    const CSphereA a = Projector();
    std::vector<CSphereCoordD2DArray> flat(1);
    for (double ae : {0.1, 0.3}) {
        CSphereCoordD2D p;
        p.m_AD = 0.2;
        p.m_AE = ae;
        flat[0].push_back(p);
    }
    CSphereBlkDataArrayNew builder;
    EXPECT_EQ(a.RegistSphereRatioCommon(flat, builder), 0);
    std::vector<CSphereCoordD2DArray> empty(2);
    EXPECT_EQ(a.RegistSphereRatioCommon(empty, builder), 0);
    EXPECT_TRUE(builder.m_PolyArea.empty());
}

TEST(SphereARegist, Faces)
{
    const CSphereA a = Projector();
    CQelAreaCoord3D face;
    for (auto [x, y, z] : {std::tuple{10.0, 1.0, 0.0}, {10.0, 5.0, 0.0}, {10.0, 5.0, 8.0}, {10.0, 1.0, 8.0}})
        face.push_back(CQelCoord3D(x, y, z));
    const CSphereCoordD2DArray outline = a.GetSphereArea(face, 0, false);
    EXPECT_GE(outline.size(), 4u);
    EXPECT_EQ(a.GetSphereBlockArea(face).size(), 1u);
    CSphereBlkDataArrayNew builder;
    EXPECT_EQ(a.RegistSphereRatioFace(0, false, nullptr, face, builder), 0);
    EXPECT_EQ(builder.m_PolyArea.size(), 1u);

    CSphereA blind;
    blind.m_ProjType = 1;
    blind.m_AngleStep = 10;
    const auto none = blind.GetSphereBlockArea(face);
    ASSERT_EQ(none.size(), 1u);
    EXPECT_TRUE(none[0].empty());

    CQelAreaCoord3D across = face;
    across[0].m_y = -1;
    qel::ScopedThrowingAsserts asserts;
    EXPECT_THROW(a.GetSphereArea(across, 0, false), qel::AssertionError);
}

// A U raised above the eye whose arms converge toward its mouth: seen from
// beside it, the far arm shows below the near one with sky between them,
// closed off by the base on one side and by the arms' ends on the other.
CQelBlockCube RaisedU(double bottom, bool clockwise = false)
{
    const double top = bottom + 2;
    std::vector<blockfix::P> plan{{6, -6, top, bottom},  {20, -6, top, bottom}, {20, 10, top, bottom},
                                  {6, 0, top, bottom},   {6, -2, top, bottom},  {18, 8, top, bottom},
                                  {18, -4, top, bottom}, {6, -4, top, bottom}};
    if (clockwise) std::reverse(plan.begin(), plan.end());
    return blockfix::BlockOf(plan);
}

// The covered share in one pass over blocks on one side of the view line.
double CoveredShare(const CQelBlockCube& block, const CQelCoord3D& eye, int step, std::size_t* faces = nullptr,
                    bool* hole = nullptr)
{
    CSphereA a;
    a.m_ProjType = CSphereA::PROJ_ORTHO;
    a.m_AngleStep = step;
    a.SetChkPnt(&eye, 0);
    CQelBlockCubeArray blocks;
    blocks.push_back(block);
    CSphereBlkDataArrayNew builder;
    EXPECT_EQ(a.RegistSphereRatio2(2, false, nullptr, blocks, builder), 0);
    if (faces) *faces = builder.m_PolyArea.size();
    CSphereRatioBlock result;
    EXPECT_EQ(builder.CalcRatio(nullptr, step, result.m_Block), 0);
    if (hole) {
        *hole = false;
        for (const CSphereRatioBlockParam& b : result.m_Block) *hole |= b.CalcArea() < 0;
    }
    result.CalcRatio(false, -1);
    return 1 - result.GetRatio();
}

TEST(SphereARegist, RaisedConcaveBlockKeepsTheSkyBetweenItsArms)
{
    const CQelCoord3D eye(13, -20, 0);
    const skyref::Estimate mc = skyref::MonteCarloCovered({skyref::FromBlock(RaisedU(6))}, {13, -20, 0}, 400000, 24);
    for (bool clockwise : {false, true}) {
        bool hole = false;
        std::size_t faces = 0;
        const double covered = CoveredShare(RaisedU(6, clockwise), eye, 1, &faces, &hole);
        EXPECT_GT(faces, 1u) << "registered as convex pieces";
        EXPECT_TRUE(hole) << "the sky between the arms is a hole of the outline";
        EXPECT_NEAR(covered, mc.covered, 3 * mc.error) << clockwise;
    }
    // Filled in, the sky between the arms would add about 0.0015 (six
    // standard errors).
    EXPECT_GT(mc.error, 0);
    EXPECT_LT(mc.error * 6, 0.0016);
}

TEST(SphereARegist, BlocksOnTheGroundAndConvexBlocksStayWhole)
{
    const CQelCoord3D eye(13, -20, 1.5);
    std::size_t faces = 0;
    bool hole = true;
    CoveredShare(RaisedU(0), eye, 10, &faces, &hole);
    EXPECT_EQ(faces, 1u);
    EXPECT_FALSE(hole);
    CoveredShare(Box(6, 8), CQelCoord3D(0, 0, 0), 10, &faces, &hole);
    EXPECT_EQ(faces, 1u);
    EXPECT_FALSE(hole);
}

} // namespace
