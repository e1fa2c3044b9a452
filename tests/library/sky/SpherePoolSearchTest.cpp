// The point pool finds a point through its cells exactly as a scan of the
// pool in order would: the first point within 1e-6.
#include "library/geometry/QelCommon.hpp"
#include "library/sky/SphereBlkDataNew.hpp"
#include "sky/SphereUnionTestUtil.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace {

int Scan(const CSpherePolyCoordArray& pool, const CSphereCoordD2D& p)
{
    for (std::size_t i = 0; i < pool.size(); ++i)
        if (length_2point(SphereAnglePoint(pool[i]), SphereAnglePoint(p)) <= 1e-6) return static_cast<int>(i);
    return -1;
}

TEST(SpherePoolSearch, FindsTheFirstPointWithinReachAsAScanWould)
{
    std::mt19937 rng(3);
    // Points a few millionths apart around cell corners, so that those
    // within reach lie in neighbouring cells and several are within reach.
    std::uniform_int_distribution<int> corner(-3, 3);
    std::uniform_real_distribution<double> jitter(-3e-6, 3e-6);
    auto draw = [&] { return AnglePt(corner(rng) * 1e-5 + jitter(rng), corner(rng) * 1e-5 + jitter(rng)); };
    CSpherePolyCoordArray pool;
    for (int k = 0; k < 2000; ++k) {
        const CSphereCoordD2D p = draw();
        ASSERT_EQ(pool.Search(p), Scan(pool, p)) << k;
        if (k % 3 == 0) {
            pool.push_back(p); // appended past Add: found all the same
            continue;
        }
        const int found = Scan(pool, p);
        const int expected = found >= 0 ? found : static_cast<int>(pool.size()); // else appended
        ASSERT_EQ(pool.Add(p), expected) << k;
    }
    for (int k = 0; k < 2000; ++k) {
        const CSphereCoordD2D p = draw();
        ASSERT_EQ(pool.Search(p), Scan(pool, p)) << k;
    }
}

TEST(SpherePoolSearch, PointsFarOutOrNotFiniteAreFoundByScan)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    CSpherePolyCoordArray pool;
    EXPECT_EQ(pool.Add(AnglePt(0.5, 0.2)), 0);
    EXPECT_EQ(pool.Add(AnglePt(1e9, 0.2)), 1);
    EXPECT_EQ(pool.Add(AnglePt(nan, 0.2)), 2); // never equal to anything
    EXPECT_EQ(pool.Add(AnglePt(1e9 + 1e-7, 0.2)), 1);
    EXPECT_EQ(pool.Add(AnglePt(nan, 0.2)), 3);
    EXPECT_EQ(pool.Search(AnglePt(0.5 + 5e-7, 0.2)), 0);

    // Emptied and filled again: the old points are gone from the cells too.
    pool.clear();
    EXPECT_EQ(pool.Search(AnglePt(0.5, 0.2)), -1);
    EXPECT_EQ(pool.Add(AnglePt(0.3, 0.1)), 0);
    EXPECT_EQ(pool.Add(AnglePt(0.5, 0.2)), 1);
    EXPECT_EQ(pool.Search(AnglePt(0.5, 0.2)), 1);
}

} // namespace
