// The block record: derived values, flags, outline and height edits,
// comparisons, the display selection and the polygon conversions.
#include "BlockFixtures.hpp"
#include "library/blocks/QelBlockCube.hpp"
#include "library/core/QelAssert.hpp"
#include "library/geometry/QelArea.hpp"
#include "library/geometry/QelAreaCoord3D.hpp"

#include <gtest/gtest.h>

namespace {

using blockfix::Block;
using blockfix::SamePlan;

// Builds two profiles with storey heights of 3 and 4, both set up like the table in the list test,
// for the floor and offset conversions below.
CPrfPlanParam Table()
{
    CPrfPlanParam table;
    for (double h : {3.0, 4.0}) {
        CPrfPlanItem p;
        p.m_B = 1;
        p.m_F = 3;
        p.m_T = 4;
        p.SBCalcEx(0, h);
        table.push_back(p);
    }
    return table;
}

// A default block is shown and has its hikage and syasen flags on, AttrType 3 and no profile
// table. Asking IsBaseBlock before the kind is set asserts. SetBotSlope(true) also marks the block
// as raised.
TEST(BlockCube, DefaultsAndFlagEncodings)
{
    CQelBlockCube b;
    EXPECT_TRUE(b.IsShow());
    EXPECT_TRUE(b.IsHikage());
    EXPECT_TRUE(b.IsSyasen());
    EXPECT_EQ(b.AttrType(), 3);
    EXPECT_EQ(b.m_pPrfPlanParam, nullptr);
    {
        qel::ScopedThrowingAsserts asserts;
        EXPECT_THROW(b.IsBaseBlock(), qel::AssertionError);
    }
    b.SetBaseBlock();
    EXPECT_TRUE(b.IsBaseBlock());
    EXPECT_EQ(b.AttrType(), 1);
    b.SetPlanBlock();
    EXPECT_TRUE(b.IsPlanBlock());
    EXPECT_EQ(b.AttrType(), 2);
    b.SetBotSlope(true);
    EXPECT_EQ(b.KeisyaMode(), 2);
    EXPECT_TRUE(b.IsTyuku());
}

// An empty block gets zero area and zero extent. The clockwise square has a signed area of -4.
// SetMinMax reverses it to start at (2,0) and moves whole vertices, so (2,0) keeps top 4 and the
// FlrH 7 on (0,2) ends up at index 2.
TEST(BlockCube, SetMinMaxMakesTheOutlineCounterClockwise)
{
    CQelBlockCube empty;
    empty.SetMinMax();
    EXPECT_EQ(empty.Menseki(), 0);
    EXPECT_EQ(empty.XMax(), 0);

    CQelBlockCube b = Block({{0, 0, 1}, {0, 2, 2}, {2, 2, 3}, {2, 0, 4}}, false);
    b.m_Coord[1].m_FlrH = 7;
    EXPECT_DOUBLE_EQ(b.CalcArea(), -4);
    b.SetMinMax();
    EXPECT_DOUBLE_EQ(b.Menseki(), 4);
    EXPECT_TRUE(SamePlan(b, {{2, 0}, {2, 2}, {0, 2}, {0, 0}}));
    EXPECT_DOUBLE_EQ(b.m_Coord[0].m_z, 4); // each vertex keeps its heights
    EXPECT_EQ(b.m_Coord[2].m_FlrH, 7);
    EXPECT_DOUBLE_EQ(b.XMin(), 0);
    EXPECT_DOUBLE_EQ(b.XMax(), 2);
    EXPECT_DOUBLE_EQ(b.YMax(), 2);
    EXPECT_DOUBLE_EQ(b.Cx(), 1);
    EXPECT_DOUBLE_EQ(b.Wy(), 2);
}

TEST(BlockCube, PlaneEquations)
{
    CQelBlockCube flat = Block({{0, 0, 3}, {2, 0, 3}, {2, 2, 3}, {0, 2, 3}}, false);
    flat.SetMinMax();
    EXPECT_TRUE(flat.GetPlaneEquation(false));
    EXPECT_TRUE(flat.GetPlaneEquation(true));
    // The planes have the form ax+by+cz+d=0. A level top at 3 gives (0,0,1,-3), and the ground
    // bottom gives (0,0,1,0).
    const double top[] = {0, 0, 1, -3};
    const double bottom[] = {0, 0, 1, 0};
    for (int k = 0; k < 4; ++k) {
        EXPECT_NEAR(flat.m_TopPlane[k], top[k], 1e-12) << k;
        EXPECT_NEAR(flat.m_BotPlane[k], bottom[k], 1e-12) << k;
    }
    EXPECT_DOUBLE_EQ(flat.PlaneD(false), -3);

    // With only two vertices, GetPlaneEquation still returns true but leaves no plane marked as
    // set.
    CQelBlockCube two = Block({{0, 0, 1}, {1, 0, 1}}, false);
    EXPECT_TRUE(two.GetPlaneEquation(false));
    EXPECT_FALSE(two.IsPlaneEuqationSet(false));

    // A normal too long for a double leaves no plane, and says so.
    CQelBlockCube huge = Block({{0, 0, 6}, {3, 0, 6}, {3, 3, -3e231}, {0, 3, 6}}, false);
    EXPECT_FALSE(huge.GetPlaneEquation(false));
    EXPECT_FALSE(huge.IsPlaneEuqationSet(false));

    // Collinear vertices define no plane in either direction, and CheckPlaneParameter asserts on
    // such a block.
    CQelBlockCube line = Block({{0, 0, 1}, {1, 0, 1}, {2, 0, 1}}, false);
    EXPECT_FALSE(line.GetPlaneEquation(false));
    EXPECT_FALSE(line.GetPlaneEquation(true));
    EXPECT_FALSE(line.IsPlaneEuqationSet(true));
    qel::ScopedThrowingAsserts asserts;
    EXPECT_THROW(line.CheckPlaneParameter(), qel::AssertionError);
}

TEST(BlockCube, SetTypeDerivesTheKindFlags)
{
    // Bottoms within 1e-5 of the ground snap to 0, and their floor and offset are cleared, even
    // where FlrL was 2. The block then does not count as raised.
    CQelBlockCube nearGround = Block({{0, 0, 5, 1e-5}, {1, 0, 5, 1e-5}, {1, 1, 5, 0}}, false);
    nearGround.m_Coord[0].m_FlrL = 2;
    nearGround.SetType();
    EXPECT_FALSE(nearGround.IsTyuku());
    for (const auto& v : nearGround.m_Coord) {
        EXPECT_EQ(v.m_zL, 0.0);
        EXPECT_EQ(v.m_FlrL, 0);
        EXPECT_EQ(v.m_OffL, 0.0);
    }
    struct Case {
        double third;
        bool sloped;
    } cases[] = {{10.00002, false}, {10.00003, true}};
    for (const Case& c : cases) {
        CQelBlockCube b = Block({{0, 0, 10}, {1, 0, 10}, {1, 1, c.third}}, false);
        b.SetType();
        EXPECT_EQ(b.IsTopSlope(), c.sloped) << c.third;
    }
    CQelBlockCube raised = Block({{0, 0, 10, 1}, {1, 0, 10, 2}, {1, 1, 10, 1}}, false);
    raised.SetType();
    EXPECT_TRUE(raised.IsTyuku());
    EXPECT_TRUE(raised.IsBotSlope());
}

TEST(BlockCube, SlopeSettersLevelAtTheExtreme)
{
    CQelBlockCube b = Block({{0, 0, 5}, {1, 0, 7}, {1, 1, 7}}, false);
    b.m_Coord[1].m_FlrH = 2;
    b.m_Coord[1].m_OffH = 1;
    // Levelling puts the whole top at the highest value, 7. The floor 2 and offset 1 come from
    // vertex 1, the first vertex at that height, even though vertex 2 is also at 7 with different
    // values.
    b.SetTopSlope(false);
    for (const auto& v : b.m_Coord) {
        EXPECT_DOUBLE_EQ(v.m_z, 7);
        EXPECT_EQ(v.m_FlrH, 2);
        EXPECT_DOUBLE_EQ(v.m_OffH, 1);
    }
    CQelBlockCube c = Block({{0, 0, 5, 3}, {1, 0, 7, 2}, {1, 1, 7, 2}}, false);
    c.SetBotSlope(false);
    for (const auto& v : c.m_Coord) EXPECT_DOUBLE_EQ(v.m_zL, 2);

    CQelBlockCube sloped = Block({{0, 0, 5}, {1, 0, 9}, {1, 1, 7}});
    EXPECT_DOUBLE_EQ(sloped.ZMax(), 9);
    // ZMax depends on the slope flag. With the flag cleared it returns 5 rather than the highest
    // top, 9.
    sloped.m_bTopSlope = false;
    EXPECT_DOUBLE_EQ(sloped.ZMax(), 5);
}

TEST(BlockCube, ClearAndIndexWrapping)
{
    CQelBlockCube b = Block({{0, 0}, {2, 0}, {3, 1}, {2, 2}, {0, 2}});
    const double area = b.Menseki();
    // Indices wrap for five vertices: -1 becomes 4 and 5 becomes 0.
    EXPECT_EQ(b.GetNextNo(-1), 4);
    EXPECT_EQ(b.GetNextNo(5), 0);
    EXPECT_EQ(b.NextPos(4), 0);
    EXPECT_EQ(b.PrevPos(0), 4);
    // Clear removes the vertices but keeps the stored area and extent, and it leaves no plane set.
    b.Clear();
    EXPECT_EQ(b.GetSize(), 0);
    EXPECT_DOUBLE_EQ(b.Menseki(), area);
    EXPECT_DOUBLE_EQ(b.XMax(), 3);
    EXPECT_FALSE(b.IsPlaneEuqationSet(false));
}

// ---- edits

TEST(BlockEdit, NewVerticesTakeTheirHeightsFromThePlanes)
{
    CQelBlockCube flat = Block({{0, 0, 6}, {10, 0, 6}, {10, 10, 6}, {0, 10, 6}});
    // The new vertex takes its top from the top plane and ignores the 99 it was given. With no
    // table, the whole height is kept as an offset on floor 0.
    flat.Append(CQelCoord3D(3, 4, 99));
    const CQelBlockCoord& v = flat.m_Coord.back();
    EXPECT_DOUBLE_EQ(v.m_z, 6);
    EXPECT_DOUBLE_EQ(v.m_zL, 0);
    EXPECT_EQ(v.m_FlrH, 0);
    EXPECT_DOUBLE_EQ(v.m_OffH, 6);

    CQelBlockCube ramp = Block({{0, 0, 10}, {10, 0, 20}, {10, 10, 20}, {0, 10, 10}});
    // On the ramp z = 10 + x, moving vertex 0 to x = 5 gives it a top of 15.
    ramp.MovePoint(0, CQelCoord3D(5, 0, 0));
    EXPECT_NEAR(ramp.m_Coord[0].m_z, 15, 1e-9);

    CQelBlockCube five = Block({{0, 0}, {2, 0}, {3, 1}, {2, 2}, {0, 2}});
    // The point inserted after index 2 becomes vertex 3, with a default hikage wall.
    five.InsertPoint(2, CQelCoord3D(3, 2, 0));
    EXPECT_TRUE(CQelCoord2D(five.m_Coord[3]) == CQelCoord2D(3, 2));
    EXPECT_TRUE(five.m_Coord[3].m_HikageWall == CHikageWall());
}

// Before any plane is fitted, appended vertices get a top of 0 rather than 5, because heights come
// only from the planes.
TEST(BlockEdit, AppendBuildsABlockBeforeItHasPlanes)
{
    CQelBlockCube b;
    for (auto [x, y] : {std::pair{0.0, 0.0}, {1.0, 0.0}, {1.0, 1.0}, {0.0, 1.0}}) b.Append(CQelCoord3D(x, y, 5));
    EXPECT_EQ(b.GetSize(), 4);
    EXPECT_DOUBLE_EQ(b.m_Coord[3].m_z, 0);
}

TEST(BlockEdit, MoveLineShiftsASide)
{
    CQelBlockCube b = Block({{0, 0, 4}, {10, 0, 4}, {10, 10, 4}, {0, 10, 4}});
    // Side 0 runs from vertex 0 to vertex 1. The distance 1 moves it to y = 1, and the tops stay
    // at 4.
    b.MoveLine(0, 1.0);
    EXPECT_TRUE(SamePlan(b, {{0, 1}, {10, 1}, {10, 10}, {0, 10}}));
    EXPECT_DOUBLE_EQ(b.m_Coord[1].m_z, 4);
    // The point overload moves side 2 so that it passes through the point, which puts that side at
    // y = 12.
    b.MoveLine(2, CQelCoord3D(5, 12, 0));
    EXPECT_TRUE(SamePlan(b, {{0, 1}, {10, 1}, {10, 12}, {0, 12}}));
}

TEST(BlockEdit, FaceMovesAndTheRaisedFlag)
{
    CQelBlockCube b = Block({{0, 0, 5}, {1, 0, 5}, {1, 1, 5}});
    // The face moves carry the plane along: the top rises by 2 to 7 and D becomes -7. Lowering the
    // bottom back by 2 returns it exactly to 0 and clears the raised flag.
    b.MoveFaceZ(2);
    EXPECT_DOUBLE_EQ(b.m_Coord[2].m_z, 7);
    EXPECT_NEAR(b.PlaneD(false), -7, 1e-12);
    b.MoveFaceZL(2);
    EXPECT_TRUE(b.IsTyuku());
    EXPECT_DOUBLE_EQ(b.m_Coord[0].m_zL, 2);
    b.MoveFaceZL(-2);
    EXPECT_FALSE(b.IsTyuku());
    EXPECT_EQ(b.m_Coord[0].m_zL, 0.0);
}

TEST(BlockEdit, InsertCoordInterpolatesAlongTheSide)
{
    CQelBlockCube b = Block({{0, 0, 10}, {10, 0, 20}, {10, 10, 20}, {0, 10, 10}});
    CQelBlockCoord v(2, 0, 0, 0.75);
    // The new vertex at (2,0) takes its top 12 from the ramp z = 10 + x. Its bottom keeps the 0.75
    // it was passed.
    b.InsertCoord(nullptr, 0, v);
    EXPECT_DOUBLE_EQ(b.m_Coord[1].m_z, 12);
    EXPECT_DOUBLE_EQ(b.m_Coord[1].m_zL, 0.75); // a ground block leaves it as passed
}

TEST(BlockEdit, MoveBlockTranslatesAndRefitsThePlanes)
{
    CQelBlockCube b = Block({{0, 0, 10}, {10, 0, 20}, {10, 10, 20}, {0, 10, 10}});
    // After moving the block by (5,5) the plane is refitted, so the ramp now reads z = 10 + (x -
    // 5): 15 at x = 10 and 20 at x = 15.
    b.MoveBlock(CQelCoord2D(5, 5), CQelCoord3D(0, 0, 0));
    EXPECT_TRUE(CQelCoord2D(b.m_Coord[0]) == CQelCoord2D(5, 5));
    EXPECT_NEAR(b.Check_CalcZH(CQelCoord2D(10, 5)), 15, 1e-9);
    EXPECT_NEAR(b.GetSlopeZH(CQelCoord2D(15, 5)), 20, 1e-9);
}

TEST(BlockEdit, GetCoord3DWraps)
{
    CQelBlockCube b = Block({{0, 0, 1}, {1, 0, 2}, {1, 1, 3}});
    // An index of -1 wraps to the last vertex, whose top is 3, and an index of 3 wraps to the
    // first, whose top is 1.
    EXPECT_DOUBLE_EQ(b.GetCoord3D(-1).m_z, 3);
    EXPECT_DOUBLE_EQ(b.GetCoord3D(3).m_z, 1);
    EXPECT_DOUBLE_EQ(b.GetBackCoord3D().m_z, 3);
}

TEST(BlockEdit, WholeBlockHeightsAndProfiles)
{
    const CPrfPlanParam table = Table();
    CQelBlockCube b = Block({{0, 0, 7}, {1, 0, 7}, {1, 1, 7}});
    // With storeys of 3 from profile 0: 7 = 2×3 + 1 gives floor 2 with offset 1. Floor 3 then
    // gives 3×3 + 1 = 10, and an offset of 0.5 gives 9.5.
    b.SetZH(&table, 7);
    EXPECT_EQ(b.FlrH(), 2);
    EXPECT_DOUBLE_EQ(b.OffH(), 1);
    b.SetFlrH(&table, 3);
    EXPECT_DOUBLE_EQ(b.ZH(), 10);
    b.SetOffH(0.5);
    EXPECT_DOUBLE_EQ(b.ZH(), 9.5);

    CQelBlockCube keepHeights = b;
    keepHeights.SetPpNo(&table, 1, 0); // storeys of 4: 9.5 lies on floor 2
    EXPECT_DOUBLE_EQ(keepHeights.ZH(), 9.5);
    EXPECT_EQ(keepHeights.FlrH(), 2);
    EXPECT_DOUBLE_EQ(keepHeights.OffH(), 1.5);
    CQelBlockCube keepFloors = b;
    // With a mode of 1 the floor and offset are kept and the height follows. Floor 3 and offset
    // 0.5 with storeys of 4 give 12.5.
    keepFloors.SetPpNo(&table, 1, 1);
    EXPECT_EQ(keepFloors.FlrH(), 3);
    EXPECT_DOUBLE_EQ(keepFloors.ZH(), 12.5);
    CQelBlockCube storeOnly = b;
    // A mode of -1 with a null table only stores the profile number and leaves the heights as they
    // are.
    storeOnly.SetPpNo(nullptr, 1, -1);
    EXPECT_EQ(storeOnly.PpNo(), 1);
    EXPECT_DOUBLE_EQ(storeOnly.ZH(), 9.5);

    b.m_bTopSlope = true;
    // With a sloped top, the single-height SetZH, ZH and MoveZ all assert.
    qel::ScopedThrowingAsserts asserts;
    EXPECT_THROW(b.SetZH(&table, 1), qel::AssertionError);
    EXPECT_THROW(b.ZH(), qel::AssertionError);
    EXPECT_THROW(b.MoveZ(0, 1), qel::AssertionError);
}

// ---- comparisons, selection, polygons

TEST(BlockCompare, PlanesMatterOnlyToTheTolerantComparison)
{
    // The operator == ignores the planes and m_Work, but checks m_ErrBits, the hikage wall status
    // and the vertex order. IsNearlyEqual catches a shift of 1e-3 in the plane, but ignores the
    // wall status.
    const CQelBlockCube a = Block({{0, 0, 3}, {1, 0, 3}, {1, 1, 3}});
    CQelBlockCube b = a;
    b.m_TopPlane[3] += 1e-3;
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a.IsNearlyEqual(b));
    b = a;
    b.m_Work = 5;
    EXPECT_TRUE(a == b);
    b.m_ErrBits = 8;
    EXPECT_TRUE(a != b);
    b = a;
    b.m_Coord[1].m_HikageWall.m_Item.m_Status = 1;
    EXPECT_TRUE(a != b);
    EXPECT_TRUE(a.IsNearlyEqual(b));
    b = a;
    std::rotate(b.m_Coord.begin(), b.m_Coord.begin() + 1, b.m_Coord.end());
    EXPECT_TRUE(a != b);
}

TEST(BlockSelect, SwitchesPickCategories)
{
    // The block is a raised plan block with a sloped top, so both flags hold before the selections
    // are tried.
    CQelBlockCube b = Block({{0, 0, 5, 1}, {1, 0, 6, 1}, {1, 1, 5, 1}});
    b.SetPlanBlock();
    ASSERT_TRUE(b.IsTyuku());
    ASSERT_TRUE(b.IsTopSlope());

    // A parameter with no switch set hides the block, while a null parameter makes
    // Select_CheckBuildType accept it.
    CBlockSelectParam none;
    b.Select_SetShow(&none);
    EXPECT_FALSE(b.IsShow());
    EXPECT_TRUE(b.Select_CheckBuildType(nullptr));

    // The switch pair named raisedPlan shows this block, while the groundPlan pair hides it again.
    CBlockSelectParam raisedPlan;
    raisedPlan.Switch(3) = 1;
    raisedPlan.Switch(8) = 1;
    b.Select_SetShow(&raisedPlan);
    EXPECT_TRUE(b.IsShow());

    CBlockSelectParam groundPlan;
    groundPlan.Switch(2) = 1;
    groundPlan.Switch(8) = 1;
    b.Select_SetShow(&groundPlan);
    EXPECT_FALSE(b.IsShow());

    CBlockSelectParam sloped;
    sloped.Switch(4) = 1;
    sloped.Switch(10) = 1;
    EXPECT_TRUE(b.Select_CheckBuildType(&sloped));
    EXPECT_FALSE(b.Select_CheckMode(&sloped));
}

TEST(BlockPolygon, ConversionsBothWays)
{
    CQelAreaCoord2D square;
    for (auto [x, y] : {std::pair{0.0, 0.0}, {0.0, 1.0}, {1.0, 1.0}, {1.0, 0.0}}) square.push_back(CQelCoord2D(x, y));
    CQelBlockCube b;
    // FromArea reorders the clockwise square to run counter-clockwise and sets its area to 1. It
    // also fits a level top with c = 1 and a ground bottom with D = 0.
    b.FromArea(square);
    EXPECT_DOUBLE_EQ(b.Menseki(), 1);
    EXPECT_TRUE(SamePlan(b, {{1, 0}, {1, 1}, {0, 1}, {0, 0}}));
    EXPECT_NEAR(b.PlaneC(false), 1, 1e-12);
    EXPECT_EQ(b.PlaneD(true), 0);

    const CQelAreaCoord2D plan = b.ToArea2D();
    EXPECT_DOUBLE_EQ(plan.m_Area, b.Menseki());

    CQelBlockCube ramp = Block({{0, 0, 10}, {10, 0, 20}, {10, 10, 20}, {0, 10, 10}});
    ramp.SetWork(7);
    // ToArea copies m_Work into the tag and carries over the vertex tops and the top plane's c.
    const CQelAreaCoord3D solid = ramp.ToArea();
    EXPECT_EQ(solid.tag, 7);
    EXPECT_DOUBLE_EQ(solid[1].m_z, 20);
    EXPECT_NEAR(solid.c, ramp.PlaneC(false), 1e-12);
}

} // namespace
