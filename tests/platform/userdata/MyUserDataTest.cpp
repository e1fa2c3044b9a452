/*
 * Checks how CMyUserData writes its type-and-version tag into an element's user data in the
 * emulated host and reads it back. Records are placed on or read from the project's elements
 * directly, so each test sees the stored version, flags and bytes. The four tag bytes 0xBC, 0x02,
 * 0, 0 read back as 0x2BC, which is 700, the value TYPE_QUADRATURE writes.
 */
#include "platform/userdata/MyUserData.hpp"

#include "support/ProjectFixture.hpp"

#include <cstring>

namespace {

class MyUserDataTest : public platformtest::ProjectFixture {
protected:
    API_Elem_Head head(const API_Guid& g)
    {
        // Only the guid is set; the rest stays zeroed.
        API_Elem_Head h{};
        h.guid = g;
        return h;
    }
    // Puts a record straight on the element, without CMyUserData, so that reads of records it did
    // not write can be tested.
    void setRaw(const API_Guid& g, short version, std::vector<char> bytes)
    {
        host::StoredUserData d;
        d.version = version;
        d.platformSign = GS_ACTUAL_PLATFORM_SIGN;
        d.bytes = std::move(bytes);
        project().element(g)->userData = d;
    }
};

TEST_F(MyUserDataTest, NewTagIsEmptyAndCannotBeWritten)
{
    API_Guid g = project().addLine(0, {0, 0}, {1, 0});
    CMyUserData tag;
    EXPECT_EQ(tag.m_DataType, 0);
    EXPECT_EQ(tag.m_DataVersion, 0);
    API_Elem_Head h = head(g);
    // A tag of type 0 is refused with an error code, and the element keeps no user data.
    EXPECT_EQ(tag.SetUserData(&h), -2130313112);
    EXPECT_FALSE(project().element(g)->userData.has_value());
}

TEST_F(MyUserDataTest, WrittenTagReadsBackAsFourBytesOfVersionOne)
{
    API_Guid g = project().addLine(0, {0, 0}, {1, 0});
    CMyUserData tag;
    tag.m_DataType = CMyUserDataCore::TYPE_QUADRATURE;
    tag.m_DataVersion = 1;
    API_Elem_Head h = head(g);
    ASSERT_EQ(tag.SetUserData(&h), NoError);
    const auto& rec = *project().element(g)->userData;
    // The record carries the tag's version, while the bytes hold only the type.
    EXPECT_EQ(rec.version, 1);
    EXPECT_EQ(rec.platformSign, 22359);
    EXPECT_EQ(rec.flags, 0);
    EXPECT_EQ(rec.bytes, (std::vector<char>{static_cast<char>(0xBC), 0x02, 0, 0}));

    CMyUserData back;
    ASSERT_EQ(back.GetUserData(&h), NoError);
    // The type comes from the bytes and the version from the record.
    EXPECT_EQ(back.m_DataType, 700);
    EXPECT_EQ(back.m_DataVersion, 1);
}

TEST_F(MyUserDataTest, ReadsOfOtherRecords)
{
    struct Case {
        const char* what;
        bool withData;
        short version;
        std::vector<char> bytes;
        GSErrCode answer;
        int type;
        short readVersion;
    };
    const Case cases[] = {
        {"figure record", true, 9, {static_cast<char>(0xBC), 0x02, 0, 0, 1, 2, 3}, NoError, 700, 9},
        {"no user data", false, 0, {}, APIERR_NOUSERDATA, 0, 0},
        {"shorter than a tag", true, 1, {static_cast<char>(0xBC), 0x02}, NoError, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new line per case keeps the records of cases apart.
        API_Guid g = project().addLine(0, {0, 0}, {1, 0});
        if (c.withData)
            setRaw(g, c.version, c.bytes);
        CMyUserData tag;
        tag.m_DataType = CMyUserDataCore::TYPE_QUADRATURE;
        // The preset shows what each read overwrites. A figure record's first four bytes give 700
        // and its version gives 9, while a missing or two-byte record leaves type and version at
        // 0.
        tag.m_DataVersion = 4;
        API_Elem_Head h = head(g);
        EXPECT_EQ(tag.GetUserData(&h), c.answer);
        EXPECT_EQ(tag.m_DataType, c.type);
        EXPECT_EQ(tag.m_DataVersion, c.readVersion);
    }
}

TEST_F(MyUserDataTest, DeletedElementStillYieldsItsTag)
{
    API_Guid g = project().addLine(0, {0, 0}, {1, 0});
    setRaw(g, 1, {static_cast<char>(0xBC), 0x02, 0, 0});
    project().removeElement(g);
    CMyUserData tag;
    API_Elem_Head h = head(g);
    // The element is gone, yet the read returns its tag's type along with APIERR_DELETED.
    EXPECT_EQ(tag.GetUserData(&h), APIERR_DELETED);
    EXPECT_EQ(tag.m_DataType, 700);
}

TEST_F(MyUserDataTest, OutOfMemoryWritesNothing)
{
    API_Guid g = project().addLine(0, {0, 0}, {1, 0});
    CMyUserData tag;
    tag.m_DataType = CMyUserDataCore::TYPE_QUADRATURE;
    tag.m_DataVersion = 1;
    API_Elem_Head h = head(g);
    h.guid = g;
    // this->h reaches the fixture's host past the local header h and makes its allocations fail.
    this->h.failAllocation();
    // The write fails with an error code, and the element stays without user data.
    EXPECT_EQ(tag.SetUserData(&h), -2130313214);
    EXPECT_FALSE(project().element(g)->userData.has_value());
}

} // namespace
