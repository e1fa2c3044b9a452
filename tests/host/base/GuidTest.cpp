/*
 * Tests GS::Guid and API_Guid. Generate takes values from a counter in the current Host, and each
 * new host restarts the sequence. Without a host, Generate fails. The tests also check parsing and
 * formatting text (uppercase output, optional braces, a failed parse leaving the value unchanged),
 * converting between GS::Guid and API_Guid field by field, and ordering API_Guids the same way as
 * their text forms.
 */
#include "ACAPinc.h"
#include "host/emulator/Host.hpp"

#include "../HostTestSupport.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Guid, GeneratedFromTheHostCounter)
{
    GS::Guid first;
    GS::Guid second;
    {
        host::Host h{hosttest::TestRoot("guid")};
        EXPECT_EQ(first.Generate(), NoError);
        EXPECT_EQ(second.Generate(), NoError);
    }
    // GUIDs generated while the host was alive keep their values after the host is destroyed.
    EXPECT_FALSE(first.IsNull());
    EXPECT_NE(first, second);
    // The first value from a fresh host's counter has this exact text, which lets the later host's
    // output be compared with it.
    EXPECT_EQ(first.ToUniString(), GS::UniString("00000000-0000-4000-8000-000000000001"));

    // A new host starts the same sequence again.
    host::Host h{hosttest::TestRoot("guid2")};
    GS::Guid again;
    again.Generate();
    EXPECT_EQ(again, first);
}

TEST(Guid, WithoutAHostGenerationFailsAndLeavesNull)
{
    ASSERT_EQ(host::Host::current(), nullptr);
    GS::Guid g;
    // Without a host, Generate returns ErrNoHost and leaves the GUID null.
    EXPECT_EQ(g.Generate(), ErrNoHost);
    EXPECT_TRUE(g.IsNull());
}

TEST(Guid, TextFormRoundTripsAndBadTextIsRefused)
{
    // Parsing accepts lowercase hex, while ConvertToString writes uppercase into a buffer of
    // TextLength plus one for the NUL.
    GS::Guid g("0123abcd-4567-89EF-0123-456789abcdef");
    char text[GS::Guid::TextLength + 1];
    EXPECT_EQ(g.ConvertToString(text), NoError);
    EXPECT_STREQ(text, "0123ABCD-4567-89EF-0123-456789ABCDEF");
    GS::Guid braces;
    EXPECT_EQ(braces.ConvertFromString("{0123ABCD-4567-89EF-0123-456789ABCDEF}"), NoError);
    EXPECT_EQ(braces, g);

    const char* bad[] = {"", "0123ABCD-4567-89EF-0123-456789ABCDE", "0123ABCD-4567-89EF-0123-456789ABCDEFF",
                         "0123ABCD+4567-89EF-0123-456789ABCDEF", "0123ABCD-4567-89EF-0123-456789ABCDEG",
                         "{0123ABCD-4567-89EF-0123-456789ABCDEF"};
    // The bad texts are too short, too long, have a wrong separator or a non-hex digit, or have an
    // unmatched brace. Each must fail and leave the copy equal to g.
    for (const char* text : bad) {
        GS::Guid kept = g;
        EXPECT_NE(kept.ConvertFromString(text), NoError) << text;
        EXPECT_EQ(kept, g);
    }
    EXPECT_TRUE(GS::NULLGuid.IsNull());
    EXPECT_EQ(GS::NULLGuid.ToUniString(), GS::UniString("00000000-0000-0000-0000-000000000000"));
}

TEST(APIGuid, ConvertsBothWaysAndAsText)
{
    GS::Guid g("0123ABCD-4567-89EF-0123-456789ABCDEF");
    API_Guid a = GSGuid2APIGuid(g);
    // Fields follow the text in order: the first eight hex digits go to time_low, the next two
    // groups to time_mid and time_hi_and_version, and the last byte to node[5].
    EXPECT_EQ(a.time_low, 0x0123ABCDu);
    EXPECT_EQ(a.time_mid, 0x4567u);
    EXPECT_EQ(a.time_hi_and_version, 0x89EFu);
    EXPECT_EQ(a.node[5], 0xEF);
    EXPECT_EQ(APIGuid2GSGuid(a), g);
    EXPECT_EQ(APIGuidToString(a), g.ToUniString());
    EXPECT_EQ(APIGuidFromString("0123ABCD-4567-89EF-0123-456789ABCDEF"), a);
    // Unparsable text yields APINULLGuid instead of reporting an error.
    EXPECT_EQ(APIGuidFromString("nonsense"), APINULLGuid);
    EXPECT_TRUE(APIGuid2GSGuid(APINULLGuid).IsNull());
}

TEST(APIGuid, OrdersAsItsTextForm)
{
    // Each pair differs first in another field, high bits against low bits.
    const char* texts[] = {
        "00000000-0000-0000-0000-000000000000", "000000FF-FFFF-FFFF-FFFF-FFFFFFFFFFFF",
        "00000100-0000-0000-0000-000000000000", "FF000000-0000-0000-0000-000000000000",
        "12345678-00FF-FFFF-FFFF-FFFFFFFFFFFF", "12345678-0100-0000-0000-000000000000",
        "12345678-9ABC-00FF-FFFF-FFFFFFFFFFFF", "12345678-9ABC-0100-0000-000000000000",
        "12345678-9ABC-DEF0-0FFF-FFFFFFFFFFFF", "12345678-9ABC-DEF0-1000-000000000000",
        "12345678-9ABC-DEF0-1234-00FFFFFFFFFF", "12345678-9ABC-DEF0-1234-0100000000FF",
        "12345678-9ABC-DEF0-1234-0100000001FF", "12345678-9ABC-DEF0-1234-FFFFFFFFFFFE",
    };
    // All 14 by 14 pairs are compared, including each text with itself, where both sides are
    // false. operator< must match the string order of the uppercase texts, so fields are compared
    // from the most significant first.
    for (const char* x : texts) {
        for (const char* y : texts) {
            const API_Guid a = APIGuidFromString(x);
            const API_Guid b = APIGuidFromString(y);
            EXPECT_EQ(a < b, std::string(x) < std::string(y)) << x << " < " << y;
        }
    }
}

} // namespace
