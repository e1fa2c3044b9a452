/*
 * Checks where DBPrintf output goes. While a Host is current, each call's formatted text is kept
 * as one entry in debugLog. Without a Host, the text goes to standard error.
 */
#include "GSRoot.hpp"
#include "host/emulator/Host.hpp"

#include "../HostTestSupport.hpp"

#include <gtest/gtest.h>

namespace {

TEST(DBPrintf, TheRunningHostKeepsEachText)
{
    host::Host h{hosttest::TestRoot("debug")};
    DBPrintf("FileNotFound\n");
    DBPrintf("%s(%d)\n", "面積", 42);
    ASSERT_EQ(h.debugLog().size(), 2u);
    EXPECT_EQ(h.debugLog()[0], "FileNotFound\n");
    EXPECT_EQ(h.debugText(), "FileNotFound\n面積(42)\n");
    h.clearDebugLog();
    EXPECT_TRUE(h.debugLog().empty());
}

TEST(DBPrintf, WithoutAHostGoesToStandardError)
{
    // This only holds if no host from an earlier test is still alive; every host in these tests is
    // scoped to its test.
    ASSERT_EQ(host::Host::current(), nullptr);
    testing::internal::CaptureStderr();
    DBPrintf("lost? %d\n", 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "lost? 1\n");
}

} // namespace
