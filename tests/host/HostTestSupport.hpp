#pragma once
// A fresh root folder below the build's test folder for each host a test
// starts.

#include "UniString.hpp"

#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>

namespace hosttest {

inline std::filesystem::path TestRoot(const std::string& name)
{
    const char* tmp = std::getenv("QUAD_TEST_TMP");
    std::filesystem::path root = std::filesystem::path(tmp ? tmp : "/tmp") / "host" / name;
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
