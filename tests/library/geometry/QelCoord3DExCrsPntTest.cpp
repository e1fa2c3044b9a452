/*
 * Checks that the m_CrsType tag of CQelCoord3DExCrsPnt counts in both exact and near comparisons,
 * alongside a zL height tolerance of at least 4e-4. It also checks that the arrays compare point
 * by point, with different lengths never equal.
 */
#include "library/geometry/QelCoord3DExCrsPnt.hpp"

#include <gtest/gtest.h>

namespace {

TEST(QelCoord3DExCrsPnt, TagTakesPartInComparisons)
{
    CQelCoord3DEx p(1, 2, 3, 4);
    CQelCoord3DExCrsPnt a(p, 1), b(p, 2), c(p, 1);
    EXPECT_FALSE(a == b);
    EXPECT_FALSE(a.IsNearlyEqual(b));
    EXPECT_TRUE(a == c);
    EXPECT_TRUE(a.IsNearlyEqual(CQelCoord3DExCrsPnt(CQelCoord3DEx(1, 2, 3, 4.0004), 1)));
    EXPECT_FALSE(a == CQelCoord3DExCrsPnt(CQelCoord3DEx(1, 2, 3, 4.0004), 1));

    // Building from a bare point, or by default, sets the tag to 0.
    CQelCoord3DExCrsPnt fromPoint(p);
    EXPECT_EQ(fromPoint.m_CrsType, 0);
    EXPECT_EQ(fromPoint.m_zL, 4);
    CQelCoord3DExCrsPnt d;
    EXPECT_EQ(d.m_CrsType, 0);
    EXPECT_EQ(d.m_x, 0);
}

TEST(QelCoord3DExCrsPntArray, ElementWiseComparisons)
{
    CQelCoord3DExCrsPnt a(CQelCoord3DEx(1, 2, 3, 4), 1);
    CQelCoord3DExCrsPnt near(CQelCoord3DEx(1, 2, 3, 4.0001), 1);
    CQelCoord3DExCrsPntArray l1{a, a}, l2{a, near}, l3{a};
    EXPECT_TRUE(l1 == CQelCoord3DExCrsPntArray(l1));
    EXPECT_FALSE(l1 == l2);
    EXPECT_TRUE(l1.IsNearlyEqual(l2));
    EXPECT_TRUE(l1 != l3);
    // A one-point list is neither equal nor nearly equal to a two-point one.
    EXPECT_FALSE(l1.IsNearlyEqual(l3));
}

} // namespace
