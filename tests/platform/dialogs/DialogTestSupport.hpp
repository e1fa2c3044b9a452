#pragma once
// A fresh host root folder for each platform dialog test; tests run side by
// side, so each has its own.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>

namespace platformtest {

inline std::filesystem::path TestRoot(const std::string& name)
{
    const char* tmp = std::getenv("QUAD_TEST_TMP");
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string unique = name + "-" + (test ? std::string(test->test_suite_name()) + "." + test->name() : "");
    std::filesystem::path root = std::filesystem::path(tmp ? tmp : "/tmp") / "platform-dialogs" / unique;
    std::filesystem::remove_all(root);
    return root;
}

} // namespace platformtest
