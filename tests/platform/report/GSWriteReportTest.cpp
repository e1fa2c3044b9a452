#include "platform/report/GSWriteReport.hpp"
#include "platform/gsutil/GSUtil.hpp"

#include "DG.h"

#include "host/emulator/DialogManager.hpp"
#include "host/emulator/Host.hpp"

#include "dialogs/DialogTestSupport.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace {

using ::testing::ElementsAre;

class GSWriteReportTest : public ::testing::Test {
protected:
    host::Host h{platformtest::TestRoot("report")};

    const std::vector<host::AlertRecord>& alerts() { return h.dialogs().alerts(); }
};

TEST_F(GSWriteReportTest, NoErrorAndTheUsersCancelShowNothing)
{
    GSWriteReport(0);
    GSWriteReport(-2130313213);
    EXPECT_TRUE(alerts().empty());
}

TEST_F(GSWriteReportTest, AMessageShowsInTheErrorAlertWithOneOkButton)
{
    GSWriteReport(GS::UniString("保存できません", CC_UTF8));
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_EQ(alerts()[0].type, DG_ERROR);
    EXPECT_EQ(alerts()[0].title, "ソルカ");
    EXPECT_EQ(alerts()[0].largeText, "保存できません");
    EXPECT_EQ(alerts()[0].smallText, "");
    EXPECT_THAT(alerts()[0].buttons, ElementsAre("Ok"));
}

TEST_F(GSWriteReportTest, CodesShowTheirTextOrTheirHostName)
{
    struct Case {
        int code;
        std::string text;
    };
    const Case cases[] = {
        {-2130313113, "必要なオブジェクトが見つかりません"},
        {-2130313215, "(-2130313215)APIERR_GENERAL" + std::string(17, ' ')},
        {-2130313102, "(-2130313102)APIERR_IRREGULARPOLY"},
        {7, "(7)???"},
        {static_cast<int>(0x81060000 + 1002), "(-2130312214)APIERR_MISSINGDEF" + std::string(14, ' ')},
    };
    for (const Case& c : cases) {
        h.dialogs().clearAlerts();
        GSWriteReport(c.code);
        ASSERT_EQ(alerts().size(), 1u) << c.code;
        EXPECT_EQ(alerts()[0].largeText, c.text);
        EXPECT_EQ(alerts()[0].title, "ソルカ");
        EXPECT_THAT(alerts()[0].buttons, ElementsAre("Ok"));
    }
}

TEST(ErrIDToName, NamesAreFilledUpToThirtyOneCharacters)
{
    EXPECT_STREQ(CGSUtil::ErrID_To_Name(0), "???");
    EXPECT_STREQ(CGSUtil::ErrID_To_Name(-2130313213), ("APIERR_CANCEL" + std::string(18, ' ')).c_str());
    EXPECT_STREQ(CGSUtil::ErrID_To_Name(-2130313102), "APIERR_IRREGULARPOLY");
    EXPECT_STREQ(CGSUtil::ErrID_To_Name(static_cast<int>(0x81060000 + 404)), "APIERR_MODULCMDVERSNOTSUPPORTED");
    EXPECT_STREQ(CGSUtil::ErrID_To_Name(static_cast<int>(0x81060000 + 115)), "???");
}

class UsprintfTest : public ::testing::Test {
protected:
    host::Host h{platformtest::TestRoot("usprintf")};

    static std::u16string Text(const unsigned short* units)
    {
        std::u16string out;
        while (*units)
            out += static_cast<char16_t>(*units++);
        return out;
    }
};

TEST_F(UsprintfTest, CutsToHalfTheByteSizeLessOneUnit)
{
    unsigned short dest[80];
    std::string hundred(100, 'x');
    CGSUtil::usprintf(dest, sizeof dest, "%s", hundred.c_str());
    EXPECT_EQ(Text(dest), std::u16string(79, u'x'));
    CGSUtil::usprintf(dest, 2, "%d", 12345);
    EXPECT_EQ(dest[0], 0);
}

TEST_F(UsprintfTest, FormatsInTheHostsDefaultSet)
{
    unsigned short dest[80];
    // "面積" in Shift-JIS.
    CGSUtil::usprintf(dest, sizeof dest, "%d%s", 12, "\x96\xca\x90\xcf");
    EXPECT_EQ(Text(dest), u"12面積");
}

TEST_F(UsprintfTest, AnOverlongTextIsCutOnACharacterBoundaryNotOverrun)
{
    std::vector<unsigned short> dest(2048);
    // 1022 ASCII bytes, then a two-byte character that no longer fits.
    std::string text = std::string(1022, 'a') + "\x96\xca" + "tail";
    CGSUtil::usprintf(dest.data(), static_cast<int>(dest.size() * 2), "%s", text.c_str());
    EXPECT_EQ(Text(dest.data()), std::u16string(1022, u'a'));
}

TEST_F(UsprintfTest, NoDestinationOrNoRoomWritesNothing)
{
    unsigned short one = 7;
    CGSUtil::usprintf(&one, 1, "%s", "abc");
    EXPECT_EQ(one, 7);
    CGSUtil::usprintf(nullptr, 10, "%s", "abc");
}

} // namespace
