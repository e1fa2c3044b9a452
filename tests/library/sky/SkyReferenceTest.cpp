// The test references agree with each other: the closed form of convex
// blocks against the Monte Carlo estimate and the integration over azimuth
// of the same blocks.
#include "blocks/BlockFixtures.hpp"
#include "sky/SkyReference.hpp"

#include <gtest/gtest.h>

namespace {

using blockfix::Block;

TEST(SkyReference, ClosedFormAndMonteCarloAgree)
{
    const skyref::V3 eye{0, 0, 1.5};
    const std::vector<std::vector<skyref::Prism>> cases{
        {skyref::FromBlock(Block({{5, -5, 10}, {15, -5, 10}, {15, 5, 10}, {5, 5, 10}}))},
        // raised with a sloped top, and one over the eye, apart on the chart
        {skyref::FromBlock(Block({{-30, 2, 9, 4}, {-25, 2, 12, 4}, {-25, 9, 12, 4}, {-30, 9, 9, 4}})),
         skyref::FromBlock(Block({{-2, -2, 6, 3}, {2, -2, 6, 3}, {2, 2, 6, 3}, {-2, 2, 6, 3}}))},
    };
    for (const auto& prisms : cases) {
        const skyref::Estimate mc = skyref::MonteCarloCovered(prisms, eye, 200000, 5);
        EXPECT_NEAR(skyref::ClosedFormCovered(prisms, eye), mc.covered, 3 * mc.error);
        EXPECT_NEAR(skyref::IntegratedCovered(prisms, eye), skyref::ClosedFormCovered(prisms, eye), 1e-7);
        EXPECT_GT(mc.covered, 0.01);
    }
    // A slab over the eye reaching far out covers nearly all the sky.
    const std::vector<skyref::Prism> roof{
        skyref::FromBlock(Block({{-1e4, -1e4, 3, 2}, {1e4, -1e4, 3, 2}, {1e4, 1e4, 3, 2}, {-1e4, 1e4, 3, 2}}))};
    EXPECT_NEAR(skyref::ClosedFormCovered(roof, eye), 1.0, 1e-3);
    EXPECT_EQ(skyref::MonteCarloCovered(roof, eye, 1000, 1).covered, 1.0);
    EXPECT_NEAR(skyref::IntegratedCovered(roof, eye), 1.0, 1e-3);
}

// Where the closed form does not reach: a U whose arms hide one another, a
// raised block in front of a taller one behind, blocks over each other.
TEST(SkyReference, IntegrationAgreesWithMonteCarlo)
{
    const skyref::V3 eye{0, 0, 1.5};
    const std::vector<std::vector<skyref::Prism>> cases{
        {skyref::FromBlock(Block({{6, -6, 12}, {20, -6, 12}, {20, 10, 12}, {6, 10, 12}, {6, 6, 12}, {16, 6, 12},
                                  {16, -2, 12}, {6, -2, 12}}))},
        {skyref::FromBlock(Block({{8, -3, 9, 5}, {11, -3, 9, 5}, {11, 3, 9, 5}, {8, 3, 9, 5}})),
         skyref::FromBlock(Block({{14, -8, 20}, {18, -8, 24}, {18, 8, 24}, {14, 8, 20}}))},
    };
    for (const auto& prisms : cases) {
        const skyref::Estimate mc = skyref::MonteCarloCovered(prisms, eye, 50000, 7);
        EXPECT_NEAR(skyref::IntegratedCovered(prisms, eye), mc.covered, 3 * mc.error);
    }
}

} // namespace
