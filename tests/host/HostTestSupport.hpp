#pragma once
// A fresh root folder below the build's test folder for each host a test
// starts; named after the running test, since CTest runs tests in parallel.

#include "UniString.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>

namespace hosttest {

inline std::filesystem::path TestRoot(const std::string& tag = "")
{
    const char* tmp = std::getenv("QUAD_TEST_TMP");
    std::string name = tag;
    if (const auto* info = testing::UnitTest::GetInstance()->current_test_info())
        name = std::string(info->test_suite_name()) + "." + info->name() + (tag.empty() ? "" : "." + tag);
    for (char& c : name)
        if (c == '/')
            c = '_';
    std::filesystem::path root = std::filesystem::path(tmp ? tmp : "/tmp/quadrature-tests") / "hosts" / name;
    std::filesystem::remove_all(root);
    return root;
}

} // namespace hosttest

namespace GS {

// Readable texts in test failure messages.
inline void PrintTo(const UniString& s, std::ostream* os)
{
    *os << '"' << s.ToCStr(CC_UTF8).Get() << '"';
}

} // namespace GS
