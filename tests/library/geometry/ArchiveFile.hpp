/*
 * Provides per-test scratch paths and whole-file reads and writes. It round-trips a value's
 * SaveData and LoadData records through CQelFileIO, and offers Put helpers that build expected
 * records by hand.
 */
#pragma once
// Scratch files for the stored-form tests, below the build's test folder.

#include "library/core/QelFileIO.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace testfiles {

using Bytes = std::vector<std::uint8_t>;

inline std::filesystem::path ScratchPath(const std::string& suffix)
{
    const char* root = std::getenv("QUAD_TEST_TMP");
    std::filesystem::path dir = root ? root : std::filesystem::temp_directory_path();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir /= "geometry";
    std::filesystem::create_directories(dir);
    // The suite and test names make the file unique per test. Slashes, which parameterized test
    // names contain, are replaced so the name stays a single path component.
    std::string name = std::string(info->test_suite_name()) + "." + info->name() + suffix;
    for (char& c : name)
        if (c == '/') c = '_';
    auto path = dir / name;
    // Removed so that a test never sees a file left from an earlier run.
    std::filesystem::remove(path);
    return path;
}

inline Bytes ReadAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void WriteAll(const std::filesystem::path& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A value's binary record through a scratch file, and back; loading
// answers LoadData's result.
template <class T>
Bytes SaveRecord(const std::filesystem::path& path, const T& value)
{
    CQelFileIO file;
    EXPECT_TRUE(file.Create(path.c_str()));
    EXPECT_TRUE(value.SaveData(file));
    file.Close();
    return ReadAll(path);
}

template <class T>
bool LoadRecord(const std::filesystem::path& path, const Bytes& bytes, T& value, int* budget)
{
    // The scratch file is overwritten with the given bytes first, so LoadData reads exactly them;
    // the budget goes to LoadData as it is.
    WriteAll(path, bytes);
    CQelFileIO file;
    EXPECT_TRUE(file.Open(path.c_str()));
    const bool ok = value.LoadData(file, budget);
    file.Close();
    return ok;
}

// Little-endian pieces of a hand-made record.
inline void Put(Bytes& b, const void* p, std::size_t n)
{
    // Copies the n bytes in memory order.
    auto* c = static_cast<const std::uint8_t*>(p);
    b.insert(b.end(), c, c + n);
}

template <class T>
void PutValue(Bytes& b, T v)
{
    Put(b, &v, sizeof v);
}

inline void PutString(Bytes& b, const std::string& s)
{
    // A string goes out as a short length, its characters and one zero byte; "CQelCoord2D" takes 2
    // + 11 + 1 = 14 bytes.
    PutValue<short>(b, static_cast<short>(s.size()));
    Put(b, s.data(), s.size());
    b.push_back(0);
}

} // namespace testfiles
