/*
 * Checks that constructing a host::Host makes it the current host, and that destroying a nested
 * host makes the enclosing one current again.
 */
#include "host/emulator/Host.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

std::filesystem::path testRoot(const char* name)
{
    const char* tmp = std::getenv("QUAD_TEST_TMP");
    // Falls back to /tmp when QUAD_TEST_TMP is unset; unlike hosttest::TestRoot, this does not
    // clear the folder first.
    return std::filesystem::path(tmp ? tmp : "/tmp") / name;
}

TEST(Host, NestedHostsRestoreTheCurrentOne)
{
    host::Host outer{testRoot("outer")};
    EXPECT_EQ(host::Host::current(), &outer);
    {
        host::Host inner{testRoot("inner")};
        EXPECT_EQ(host::Host::current(), &inner);
        EXPECT_TRUE(std::filesystem::is_directory(inner.rootFolder()));
    }
    EXPECT_EQ(host::Host::current(), &outer);
}

} // namespace
