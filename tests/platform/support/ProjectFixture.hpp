/*
 * Gives each platform test a running host on a fresh project folder, plus shorthands for its
 * project, its side and its layers. The fixture builds the host from ProjectRoot, so the folder is
 * named after the running test.
 */
#pragma once
// A running host with a fresh project, for the platform layer's helpers
// over the project.

#include "host/emulator/DialogManager.hpp"
#include "host/emulator/Host.hpp"
#include "host/emulator/project/ProjectSide.hpp"
#include "host/emulator/project/User.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace platformtest {

inline std::filesystem::path ProjectRoot()
{
    // QUAD_TEST_TMP moves all test folders; without it they go under /tmp/quadrature-tests.
    const char* tmp = std::getenv("QUAD_TEST_TMP");
    std::string name = "platform";
    // Outside a running test there is no test info, and the folder is just "platform".
    if (const auto* info = testing::UnitTest::GetInstance()->current_test_info())
        name = std::string(info->test_suite_name()) + "." + info->name();
    // Slashes, as in parameterized test names, would add folder levels, so they become
    // underscores.
    for (char& c : name)
        if (c == '/')
            c = '_';
    auto root = std::filesystem::path(tmp ? tmp : "/tmp/quadrature-tests") / "platform" / name;
    // Leftovers from an earlier run are removed; the folder itself is not created here.
    std::filesystem::remove_all(root);
    return root;
}

class ProjectFixture : public ::testing::Test {
protected:
    ProjectFixture() : h(ProjectRoot()) {}

    host::Project& project() { return h.project(); }
    host::ProjectSide& side() { return h.side(); }

    short layer(const char* name, short flags = 0)
    {
        // The name is read as UTF-8, and the index the project returns is narrowed to short.
        return static_cast<short>(project().addLayer(GS::UniString(name, CC_UTF8), flags));
    }
    short layerFlags(short index) { return project().attribute(API_LayerID, index)->attr.header.flags; }

    host::Host h;
};

} // namespace platformtest
