#include "addon/document/StreamCodec.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Reads the stored text held in `bytes` into a room of `room` bytes.
quad::TextRead ReadFrom(const std::vector<char>& bytes, std::size_t room, std::string& out)
{
    std::size_t pos = 0;
    return quad::ReadStoredText(
        [&](void* p, std::size_t n) {
            if (pos + n > bytes.size())
                return false;
            std::memcpy(p, bytes.data() + pos, n);
            pos += n;
            return true;
        },
        out, room);
}

std::vector<char> Stored(short length, const std::string& body)
{
    std::vector<char> bytes(sizeof length + body.size());
    std::memcpy(bytes.data(), &length, sizeof length);
    std::copy(body.begin(), body.end(), bytes.begin() + sizeof length);
    return bytes;
}

} // namespace

TEST(StoredText, ReadsUpToItsNulAndRefusesATextWithoutOne)
{
    std::string out = "before";
    EXPECT_EQ(ReadFrom(Stored(3, std::string("abc", 4)), 4, out), quad::TextRead::Ok);
    EXPECT_EQ(out, "abc");
    EXPECT_EQ(ReadFrom(Stored(3, std::string("a\0c\0", 4)), 4, out), quad::TextRead::Ok);
    EXPECT_EQ(out, "a");

    // The byte where the NUL belongs is not one: the text would fill the whole
    // room with no place left for its end.
    out = "before";
    EXPECT_EQ(ReadFrom(Stored(3, "abcd"), 4, out), quad::TextRead::BadLength);
    EXPECT_EQ(out, "before");
    EXPECT_EQ(ReadFrom(Stored(4, std::string("abcd\0", 5)), 4, out), quad::TextRead::BadLength);
    EXPECT_EQ(ReadFrom(Stored(-1, ""), 4, out), quad::TextRead::BadLength);
    EXPECT_EQ(ReadFrom(Stored(3, "ab"), 4, out), quad::TextRead::ReadFailed);
}
