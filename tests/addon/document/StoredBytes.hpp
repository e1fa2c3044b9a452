#pragma once
// Test support: an independent writer of stored bytes (little-endian values
// and length-prefixed texts), a scratch folder per test and file helpers.
// The fixtures of old records are built with it, never with the code under
// test.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace testbytes {

using Bytes = std::vector<std::uint8_t>;

class Writer {
public:
    Writer& i8(std::uint8_t v) { m_bytes.push_back(v); return *this; }
    Writer& b(bool v) { return i8(v ? 1 : 0); }
    Writer& i16(std::int16_t v) { return raw(static_cast<std::uint16_t>(v), 2); }
    Writer& i32(std::int32_t v) { return raw(static_cast<std::uint32_t>(v), 4); }
    Writer& i64(std::int64_t v) { return raw(static_cast<std::uint64_t>(v), 8); }
    Writer& f64(double v)
    {
        std::uint64_t bits;
        std::memcpy(&bits, &v, 8);
        return raw(bits, 8);
    }
    // A stored text: 2-byte length, the bytes, a NUL. The bytes are given
    // already in the character set the record uses.
    Writer& str(const std::string& bytes)
    {
        i16(static_cast<std::int16_t>(bytes.size()));
        m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
        return i8(0);
    }
    Writer& append(const Bytes& more)
    {
        m_bytes.insert(m_bytes.end(), more.begin(), more.end());
        return *this;
    }
    const Bytes& bytes() const { return m_bytes; }
    std::size_t size() const { return m_bytes.size(); }

private:
    Writer& raw(std::uint64_t v, int n)
    {
        for (int i = 0; i < n; ++i)
            m_bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        return *this;
    }
    Bytes m_bytes;
};

// Shift-JIS and UTF-8 bytes of the texts the fixtures use.
inline const std::string kSjisStandard = "\x95\x57\x8f\x80\x90\xdd\x92\xe8";   // 標準設定
inline const std::string kSjisNone = "\x82\xc8\x82\xb5";                       // なし
inline const std::string kSjisType2 = "\xc0\xb2\xcc\xdf\x32";                  // ﾀｲﾌﾟ2
inline const std::string kSjisCross = "\x81\x7e";                              // ×
inline const std::string kSjisFont =
    "\x82\x6c\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4e\x20\x93\xfa\x96\x7b\x8c\xea";  // ＭＳ ゴシック 日本語
inline const std::string kSjisSolka = "\x83\x5c\x83\x8b\x83\x4a";              // ソルカ
inline const std::string kUtf8Solka = "\xe3\x82\xbd\xe3\x83\xab\xe3\x82\xab";  // ソルカ

// A fresh folder for one test below the build's scratch folder.
inline std::filesystem::path ScratchFolder()
{
    namespace fs = std::filesystem;
    const char* base = std::getenv("QUAD_TEST_TMP");
    fs::path root = base ? fs::path(base) : fs::temp_directory_path() / "quad-tests";
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "scratch";
    for (char& c : name)
        if (c == '/')
            c = '_';
    fs::path folder = root / name;
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

inline void WriteFile(const std::filesystem::path& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline Bytes ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

} // namespace testbytes
