/*
 * Fixes the tolerance bands behind coordinate comparison and the point, vector and list types that
 * use them. ____fcmp has an open band below 2.5e-5 and treats NaN as 0. fcmpNearly, fcmp5, fcmp6
 * and fcmp9 include their bounds of 5e-4, 1e-5, 1e-6 and 1e-9 and return -1 for NaN. Point == and
 * IsNearlyEqual follow the first two bands on every coordinate, heights included. Other tests
 * cover lengths, interpolation, vector normalisation, a point list that merges near duplicates,
 * and a listing of exact coordinate differences.
 */
#include "library/geometry/QelCoord.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();

// ---- tolerance family

struct FcmpCase {
    const char* name;
    int (*fn)(double);
    double x;
    int expected;
};

// gtest looks this up by argument-dependent lookup to print a case readably when it fails.
void PrintTo(const FcmpCase& c, std::ostream* os)
{
    *os << c.name << "(" << c.x << ") == " << c.expected;
}

class Fcmp : public ::testing::TestWithParam<FcmpCase> {};

TEST_P(Fcmp, AnswersItsBand)
{
    const auto& c = GetParam();
    EXPECT_EQ(c.fn(c.x), c.expected) << c.name << "(" << c.x << ")";
}

INSTANTIATE_TEST_SUITE_P(Bands, Fcmp, ::testing::Values(
    // ____fcmp: the bound itself lies outside the zero band.
    FcmpCase{"____fcmp", ____fcmp, 0.0, 0},
    FcmpCase{"____fcmp", ____fcmp, 2.4e-5, 0},
    FcmpCase{"____fcmp", ____fcmp, -2.4e-5, 0},
    FcmpCase{"____fcmp", ____fcmp, 2.5e-5, 1},
    FcmpCase{"____fcmp", ____fcmp, -2.5e-5, -1},
    FcmpCase{"____fcmp", ____fcmp, kNaN, 0},
    // the others include their bound.
    FcmpCase{"fcmpNearly", fcmpNearly, 5e-4, 0},
    FcmpCase{"fcmpNearly", fcmpNearly, -5e-4, 0},
    FcmpCase{"fcmpNearly", fcmpNearly, 5.1e-4, 1},
    FcmpCase{"fcmpNearly", fcmpNearly, -5.1e-4, -1},
    FcmpCase{"fcmpNearly", fcmpNearly, kNaN, -1},
    FcmpCase{"fcmp5", fcmp5, 1e-5, 0},
    FcmpCase{"fcmp5", fcmp5, 1.1e-5, 1},
    FcmpCase{"fcmp5", fcmp5, -1.1e-5, -1},
    FcmpCase{"fcmp5", fcmp5, kNaN, -1},
    FcmpCase{"fcmp6", fcmp6, 1e-6, 0},
    FcmpCase{"fcmp6", fcmp6, -1e-6, 0},
    FcmpCase{"fcmp6", fcmp6, -1.1e-6, -1},
    FcmpCase{"fcmp6", fcmp6, 1.1e-6, 1},
    FcmpCase{"fcmp6", fcmp6, kNaN, -1},
    FcmpCase{"fcmp9", fcmp9, 1e-9, 0},
    FcmpCase{"fcmp9", fcmp9, 1.1e-9, 1},
    FcmpCase{"fcmp9", fcmp9, -1.1e-9, -1},
    FcmpCase{"fcmp9", fcmp9, kNaN, -1}));

// ---- point comparisons

TEST(QelCoord2D, EqualityExcludesTheBound)
{
    CQelCoord2D o;
    // Each axis is held to the ____fcmp band separately, so 2.4e-5 passes and 2.5e-5 on either
    // axis fails.
    EXPECT_TRUE(o == CQelCoord2D(2.4e-5, 0));
    EXPECT_FALSE(o == CQelCoord2D(2.5e-5, 0));
    EXPECT_TRUE(o != CQelCoord2D(2.5e-5, 0));
    EXPECT_FALSE(o == CQelCoord2D(0, -2.5e-5));
}

TEST(QelCoord2D, NearlyEqualIncludesTheBound)
{
    CQelCoord2D o;
    EXPECT_TRUE(o.IsNearlyEqual(CQelCoord2D(5e-4, 0)));
    EXPECT_FALSE(o.IsNearlyEqual(CQelCoord2D(5.1e-4, 0)));
    EXPECT_TRUE(o.IsNearlyEqual(CQelCoord2D(1e-4, 0)));
    EXPECT_FALSE(o == CQelCoord2D(1e-4, 0));
}

TEST(QelCoord2D, NaNCoordinates)
{
    // A NaN difference falls inside ____fcmp's band but outside fcmpNearly's.
    CQelCoord2D n(kNaN, 0);
    EXPECT_TRUE(n == CQelCoord2D(0, 0));
    EXPECT_FALSE(n.IsNearlyEqual(CQelCoord2D(0, 0)));
}

TEST(QelCoord3D, HeightsTakePart)
{
    CQelCoord3D a(1, 2, 3);
    // The height uses the same band: a difference of 2e-5 is equal, 3e-5 is not.
    EXPECT_TRUE(a == CQelCoord3D(1, 2, 3 + 2e-5));
    EXPECT_FALSE(a == CQelCoord3D(1, 2, 3 + 3e-5));
    EXPECT_TRUE(a.IsNearlyEqual(CQelCoord3D(1, 2, 3.0004)));
    EXPECT_FALSE(a.IsNearlyEqual(CQelCoord3D(1, 2, 3.0006)));

    // The fourth constructor argument is m_zL, and it takes part in both comparisons.
    CQelCoord3DEx e(1, 2, 10, 3);
    EXPECT_TRUE(e == CQelCoord3DEx(1, 2, 10, 3));
    EXPECT_FALSE(e == CQelCoord3DEx(1, 2, 10, 3.1));
    EXPECT_TRUE(e.IsNearlyEqual(CQelCoord3DEx(1, 2, 10, 3.0004)));
    EXPECT_FALSE(e.IsNearlyEqual(CQelCoord3DEx(1, 2, 10, 3.001)));
}

TEST(QelCoord3DEx, GetZChoosesTheHeight)
{
    CQelCoord3DEx e(1, 2, 10, 3);
    // true selects m_zL and false selects m_z.
    EXPECT_EQ(e.GetZ(true), 3);
    EXPECT_EQ(e.GetZ(false), 10);
    CQelCoord3DEx d;
    EXPECT_EQ(d.m_x, 0);
    EXPECT_EQ(d.m_zL, 0);
}

// ---- measures

TEST(QelCoord, LengthsAndInterpolation)
{
    EXPECT_DOUBLE_EQ(CQelCoord2D(0, 0).GetLength(CQelCoord2D(3, 4)), 5);
    EXPECT_DOUBLE_EQ(CQelCoord3D(0, 0, 0).GetLength(CQelCoord3D(3, 4, 12)), 13);

    CQelCoord2D a(1, 1), b(3, 5);
    // GetCoord returns a + (b - a)·t and does not clamp t, so t = 2 gives (1,1) + 2·(2,4) = (5,9).
    EXPECT_EQ(a.GetCoord(b, 0), a);
    EXPECT_EQ(a.GetCoord(b, 1), b);
    EXPECT_EQ(a.GetCoord(b, 0.5), CQelCoord2D(2, 3));
    EXPECT_EQ(a.GetCoord(b, 2), CQelCoord2D(5, 9));

    CQelCoord3D p(0, 0, 0), q(2, 4, 6);
    EXPECT_EQ(p.GetCoord(q, 0.5), CQelCoord3D(1, 2, 3));
    // 32 is 1·4 + 2·5 + 3·6.
    EXPECT_DOUBLE_EQ(CQelCoord3D(1, 2, 3).CalcNaiseki(CQelCoord3D(4, 5, 6)), 32);
}

TEST(QelVector3D, NormalizeAndArithmetic)
{
    CQelVector3D v(3, 0, 4);
    // (3,0,4) has length 5, so it becomes (0.6, 0, 0.8) and the call returns true.
    EXPECT_TRUE(v.Normalize());
    EXPECT_DOUBLE_EQ(v.x, 0.6);
    EXPECT_DOUBLE_EQ(v.y, 0);
    EXPECT_DOUBLE_EQ(v.z, 0.8);

    CQelVector3D zero;
    // A zero vector cannot be scaled, so it returns false and stays zero.
    EXPECT_FALSE(zero.Normalize());
    EXPECT_EQ(zero.x, 0);
    EXPECT_EQ(zero.y, 0);
    EXPECT_EQ(zero.z, 0);

    CQelVector3D a(1, 2, 3), b(4, 5, 6);
    EXPECT_TRUE((a + b).IsNearlyEqual(CQelVector3D(5, 7, 9)));
    EXPECT_TRUE((a - b).IsNearlyEqual(CQelVector3D(-3, -3, -3)));
    EXPECT_TRUE((a * 2).IsNearlyEqual(CQelVector3D(2, 4, 6)));
    EXPECT_DOUBLE_EQ(a.CalcNaiseki(b), 32);
    a += b;
    EXPECT_TRUE(a.IsNearlyEqual(CQelVector3D(5, 7, 9)));
    a -= b;
    EXPECT_TRUE(a.IsNearlyEqual(CQelVector3D(1, 2, 3)));
    EXPECT_FALSE(a.IsNearlyEqual(CQelVector3D(1, 2, 3.001)));
    // The vector built from a point has length √(4+9+36) = 7.
    EXPECT_DOUBLE_EQ(CQelVector3D(CQelCoord3D(2, 3, 6)).GetLength(), 7);
}

// ---- the list without equal points

TEST(QelCoord2DArray, AddKeepsThePointsApart)
{
    CQelCoord2DArray list;
    // Add returns the index of an existing near point, keeping that point unchanged, or appends
    // and returns the new index. The merge tolerance lies between 1e-5 and 1e-4.
    EXPECT_EQ(list.Add(CQelCoord2D(1, 1)), 0);
    EXPECT_EQ(list.Add(CQelCoord2D(1.00001, 1)), 0);
    EXPECT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].m_x, 1);
    EXPECT_EQ(list.Add(CQelCoord2D(1.0001, 1)), 1);
    EXPECT_EQ(list.size(), 2u);

    // The first of several near candidates wins.
    CQelCoord2DArray near;
    near.Add(CQelCoord2D(1, 1));
    // A point 4e-5 away is kept separate. The next point, 2e-5 from each, then matches index 0
    // first.
    EXPECT_EQ(near.Add(CQelCoord2D(1.00004, 1)), 1);
    EXPECT_EQ(near.Add(CQelCoord2D(1.00002, 1)), 0);
    EXPECT_EQ(near.size(), 2u);
}

// ---- difference listing

TEST(QelCoord2D, CompareDataListsOnlyDifferences)
{
    std::vector<std::string> report;
    // Each differing coordinate adds one line: the label, then this value and the other with six
    // decimals. Lines are appended, not cleared.
    CQelCoord2D(1, 2).CompareData("pt", CQelCoord2D(1, 2.5), report);
    ASSERT_EQ(report.size(), 1u);
    EXPECT_EQ(report[0], "pt, 2.000000, 2.500000");

    report.clear();
    CQelCoord2D(1, 2).CompareData("pt", CQelCoord2D(1, 2), report);
    EXPECT_TRUE(report.empty());

    // Exact: a difference far below every tolerance still shows.
    CQelCoord2D(1, 2).CompareData("pt", CQelCoord2D(1 + 1e-12, 2), report);
    EXPECT_EQ(report.size(), 1u);

    report.clear();
    // NaN never equals NaN, so both coordinates are listed.
    CQelCoord2D(kNaN, kNaN).CompareData("n", CQelCoord2D(kNaN, 0), report);
    EXPECT_EQ(report.size(), 2u);
}

TEST(QelCoord2D, CompareDataTakesALongLabel)
{
    std::string label(5000, 'a');
    std::vector<std::string> report;
    // A 5000-character label must come through whole, not truncated.
    CQelCoord2D(0, 0).CompareData(label.c_str(), CQelCoord2D(1, 0), report);
    ASSERT_EQ(report.size(), 1u);
    EXPECT_EQ(report[0], label + ", 0.000000, 1.000000");
}

} // namespace
