/*
 * Checks QEL_ASSERT both ways: under ScopedThrowingAsserts a failed check throws AssertionError
 * holding the expression text and a positive line, while the default handler ends the process with
 * that text.
 */
#include "library/core/QelAssert.hpp"

#include <gtest/gtest.h>

namespace {

int Checked(int v)
{
    QEL_ASSERT(v >= 0);
    return v;
}

TEST(QelAssert, ThrowingHandlerReportsTheExpression)
{
    qel::ScopedThrowingAsserts guard;
    EXPECT_EQ(Checked(3), 3);
    try {
        Checked(-1);
        FAIL() << "no assertion";
    } catch (const qel::AssertionError& e) {
        EXPECT_STREQ(e.failure().expression, "v >= 0");
        EXPECT_GT(e.failure().line, 0);
    }
}

TEST(QelAssertDeathTest, DefaultHandlerStops)
{
    EXPECT_DEATH(Checked(-1), "assertion failed: .*v >= 0");
}

} // namespace
