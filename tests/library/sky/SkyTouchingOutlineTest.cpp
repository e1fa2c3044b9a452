// Blocks whose outlines touch themselves (a courtyard joined by a slit,
// corners that touch, a stem on a bar's edge, spikes, a triangle touching
// a bay, a repeated vertex) give the sky factor of the same region drawn
// as simple blocks in every form, and the sector cuts keep their area.
#include "sky/SkyScenes.hpp"

#include "library/core/QelAssert.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using namespace skyscenes;

using Plan = std::vector<std::pair<double, double>>;

// One test case: a single outline that revisits its own points (touching), the same region drawn
// as outlines that don't touch (simple), the check point, and the plan area both must add up to.
// For the courtyard that area is 10×4 + 10×4 + 20×4 + 5×7 + 5×7 = 230.
struct Shape {
    const char* name;
    // Listed counterclockwise for every shape here; the tests also walk it reversed and from each
    // vertex.
    Plan touching;
    // Blocks that together cover exactly the region of touching, with no vertex revisited; they
    // give the reference ratio.
    std::vector<Plan> simple;
    CQelCoord3D eye;
    double area;
};

// Corners of an axis-aligned rectangle, counterclockwise when x0 < x1 and y0 < y1.
Plan Box(double x0, double y0, double x1, double y1) { return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}; }

const std::vector<Shape>& Shapes()
{
    // Built once and returned by reference, so every test walks the same cases in the same order.
    static const std::vector<Shape> shapes = {
        {"courtyard joined by a slit",
            {{10, 5}, {20, 5}, {20, 9}, {15, 9}, {15, 16}, {25, 16}, {25, 9}, {20, 9}, {20, 5}, {30, 5}, {30, 20},
                {10, 20}},
            {Box(10, 5, 20, 9), Box(20, 5, 30, 9), Box(10, 16, 30, 20), Box(10, 9, 15, 16), Box(25, 9, 30, 16)},
            CQelCoord3D(0, 12, 1.5), 230},
        {"corners that touch", {{10, 5}, {20, 5}, {20, 12}, {30, 12}, {30, 20}, {20, 20}, {20, 12}, {10, 12}},
            {Box(10, 5, 20, 12), Box(20, 12, 30, 20)}, CQelCoord3D(0, 12, 1.5), 150},
        {"stem corner on the bar's edge",
            {{20, 20}, {30, 20}, {30, 6}, {40, 6}, {40, 20}, {30, 20}, {50, 20}, {50, 28}, {20, 28}},
            {Box(20, 20, 50, 28), Box(30, 6, 40, 20)}, CQelCoord3D(30, 0, 1.5), 380},
        {"spike towards the eye", {{10, 5}, {30, 5}, {30, 20}, {20, 20}, {20, 25}, {20, 20}, {10, 20}},
            {Box(10, 5, 30, 20)}, CQelCoord3D(20, 30, 1.5), 300},
        // Projected whole, the spike's two walls stood as a wall of no
        // thickness in the one pass.
        {"spike seen from its side", {{10, 5}, {30, 5}, {30, 20}, {20, 20}, {20, 25}, {20, 20}, {10, 20}},
            {Box(10, 5, 30, 20)}, CQelCoord3D(2, 30, 1.5), 300},
        {"triangle touching a bay at three points",
            {{20, 10}, {15, 10}, {20, 14}, {10, 12}, {15, 10}, {10, 10}, {10, 20}, {0, 20}, {0, 0}, {30, 0}, {30, 20},
                {20, 20}},
            {{{0, 0}, {30, 0}, {30, 20}, {20, 20}, {20, 10}, {10, 10}, {10, 20}, {0, 20}}, {{15, 10}, {20, 14}, {10, 12}}},
            CQelCoord3D(15, 30, 1.5), 515},
    };
    return shapes;
}

// Each plan becomes a Prism at 12, all sharing one check point and a view angle of pi/2.
Scene SceneOf(const std::vector<Plan>& plans, const CQelCoord3D& eye)
{
    Scene s;
    for (const Plan& p : plans) s.blocks.push_back(Prism(p, 12));
    s.point = eye;
    s.view = kPi / 2;
    return s;
}

// The outline from its given start and from a later one, either way.
std::vector<Plan> SomeStarts(const Plan& plan)
{
    // The result holds four outlines: the plan as given, the plan rotated to start at index
    // size/2, then the reversed plan, then that rotated the same way. The rotation runs after the
    // push, so the unrotated copy always comes first.
    std::vector<Plan> out;
    for (const bool reversed : {false, true}) {
        Plan p = plan;
        if (reversed) std::reverse(p.begin(), p.end());
        out.push_back(p);
        std::rotate(p.begin(), p.begin() + static_cast<std::ptrdiff_t>(p.size() / 2), p.end());
        out.push_back(p);
    }
    return out;
}

// Sums CalcArea over every block of every sector. The total matches the plan area only if the
// sector cuts neither drop nor double any piece.
double AreaOf(const std::vector<CQelBlockCubeArray>& sectors)
{
    double sum = 0;
    for (const CQelBlockCubeArray& sector : sectors)
        for (const CQelBlockCube& b : sector) sum += b.CalcArea();
    return sum;
}

TEST(SkyTouchingOutline, SectorCutsKeepTheRegionFromEveryStart)
{
    // Library asserts throw qel::AssertionError while this is in scope, so a failed check fails
    // the test instead of stopping the run.
    qel::ScopedThrowingAsserts asserts;
    for (const Shape& s : Shapes()) {
        for (const bool reversed : {false, true}) {
            Plan p = s.touching;
            if (reversed) std::reverse(p.begin(), p.end());
            // Rotating by one after each start means that after p.size() passes every vertex has
            // led the outline once.
            for (std::size_t k = 0; k < p.size(); ++k) {
                SCOPED_TRACE(testing::Message() << s.name << ", start " << k << (reversed ? " reversed" : ""));
                for (const int step : {1, 5, 10}) {
                    // A fresh block array and a fresh copy of the eye are made for each step, and
                    // DivideBlock gets the eye by pointer.
                    CQelBlockCubeArray blocks = SceneOf({p}, s.eye).blocks;
                    CQelCoord3D eye = s.eye;
                    EXPECT_NEAR(AreaOf(CSphereRatioBlock::DivideBlock(blocks, &eye, kPi / 2, step)), s.area, 1e-6)
                        << "step " << step;
                }
                std::rotate(p.begin(), p.begin() + 1, p.end());
            }
        }
    }
}

TEST(SkyTouchingOutline, EveryFormAsTheRegionDrawnSimply)
{
    qel::ScopedThrowingAsserts asserts;
    for (const Shape& s : Shapes()) {
        const Scene simple = SceneOf(s.simple, s.eye);
        for (const int step : {1, 10}) {
            for (const Form form : kForms) {
                const Computed want = Compute(simple, form, step);
                // A failing reference stops this shape here, because a ratio compared against it
                // would mean nothing.
                ASSERT_EQ(want.code, 0) << s.name;
                for (const Plan& p : SomeStarts(s.touching)) {
                    SCOPED_TRACE(testing::Message() << s.name << ", from (" << p[0].first << "," << p[0].second
                                                    << "), " << Name(form) << ", step " << step);
                    const Computed got = Compute(SceneOf({p}, s.eye), form, step);
                    EXPECT_EQ(got.code, 0);
                    EXPECT_NEAR(got.ratio, want.ratio, 2e-4);
                }
            }
        }
    }
}

// Far from the origin, and in the other wall modes, from one start.
TEST(SkyTouchingOutline, SurveyCoordinatesAndWallModes)
{
    qel::ScopedThrowingAsserts asserts;
    const Walls modes[] = {{-1, false}, {0, false}, {1, false}, {0, true}, {1, true}};
    for (const Shape& s : Shapes()) {
        const Scene simple = SceneOf(s.simple, s.eye), touching = SceneOf({s.touching}, s.eye);
        for (const Form form : kForms) {
            SCOPED_TRACE(testing::Message() << s.name << ", " << Name(form));
            // Both scenes are shifted by the same offset through Moved, so only the large
            // coordinates change. The codes are compared to each other rather than to 0.
            const Computed want = Compute(Moved(simple, 3e5, -2e5), form, 10);
            const Computed got = Compute(Moved(touching, 3e5, -2e5), form, 10);
            EXPECT_EQ(got.code, want.code);
            EXPECT_NEAR(got.ratio, want.ratio, 2e-4);
            for (const Walls w : modes) {
                const Computed wantMode = Compute(simple, form, 10, w);
                const Computed gotMode = Compute(touching, form, 10, w);
                EXPECT_EQ(gotMode.code, wantMode.code) << Name(w);
                EXPECT_NEAR(gotMode.ratio, wantMode.ratio, 2e-4) << Name(w);
            }
        }
    }
}

// An outline that encloses no region of its own (a loop crossing itself,
// a figure-eight, a loop within another) is refused in every form: some
// sectors kept it and others lost it.
TEST(SkyTouchingOutline, OutlinesCrossingThemselvesAreRefused)
{
    qel::ScopedThrowingAsserts asserts;
    const Plan crossing[] = {
        {{10, 5}, {20, 5}, {12, 15}, {18, 15}},
        {{10, 10}, {20, 5}, {20, 15}, {10, 10}, {4, 7}, {4, 13}},
        {{10, 5}, {30, 5}, {30, 20}, {10, 20}, {10, 5}, {15, 9}, {25, 9}, {25, 16}, {15, 16}, {15, 9}},
    };
    for (const Plan& p : crossing) {
        Scene s = SceneOf({p}, CQelCoord3D(0, 12, 1.5));
        // A separate simple prism is added, so the refusal has to come from the crossing outline
        // even when the other blocks are fine.
        s.blocks.push_back(Prism(Box(-10, -10, -5, -5), 8));
        for (const int step : {1, 10})
            for (const Form form : kForms)
                EXPECT_EQ(Compute(s, form, step).code, CSphereRatioBlock::CodeBadInput)
                    << "from (" << p[0].first << "," << p[0].second << "), " << Name(form) << ", step " << step;
    }
}

} // namespace
