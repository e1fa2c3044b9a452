#pragma once
// A running host with a fresh project for the tests of the project side.

#include "HostTestSupport.hpp"
#include "host/emulator/Host.hpp"
#include "host/emulator/project/Handles.hpp"
#include "host/emulator/project/ProjectSide.hpp"
#include "host/emulator/project/User.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace projecttest {

class HostFixture : public ::testing::Test {
protected:
    HostFixture() : h(hosttest::TestRoot()) {}

    API_Guid line(short layer = 1, short story = 0)
    {
        return h.project().addLine(story, {0, 0}, {1, 0}, layer);
    }

    // Bytes of a handle, released afterwards.
    static std::vector<char> take(GSHandle& handle)
    {
        std::vector<char> out(*handle, *handle + BMGetHandleSize(handle));
        BMKillHandle(&handle);
        return out;
    }

    static GSHandle handleOf(const std::vector<char>& bytes)
    {
        GSHandle h = BMAllocateHandle(static_cast<GSSize>(bytes.size()), 0, 0);
        if (!bytes.empty())
            std::memcpy(*h, bytes.data(), bytes.size());
        return h;
    }

    host::Host h;
};

} // namespace projecttest
