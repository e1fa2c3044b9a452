/*
 * Checks three things in the emulated host: how GSWriteReport shows errors in its alert dialog,
 * how CGSUtil::ErrID_To_Name names an error code, and how CGSUtil::usprintf formats into 16-bit
 * units. Alerts are read back from the host's dialog record and cleared before each case of a
 * loop. Each declared code is 0x81060000 plus its table row, and its name is filled with blanks to
 * 31 characters.
 */
#include "platform/report/GSWriteReport.hpp"
#include "platform/gsutil/GSUtil.hpp"

#include "DG.h"

#include "ACAPinc.h"

#include "host/emulator/DialogManager.hpp"
#include "host/emulator/Host.hpp"
#include "host/emulator/project/BuiltInLibrary.hpp"
#include "host/emulator/project/Project.hpp"
#include "host/emulator/project/Teamwork.hpp"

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
    // 0 is no error, and -2130313213 is the code that ErrID_To_Name names APIERR_CANCEL below;
    // neither raises an alert.
    GSWriteReport(-2130313213);
    EXPECT_TRUE(alerts().empty());
}

TEST_F(GSWriteReportTest, AMessageShowsInTheErrorAlertWithOneOkButton)
{
    // A text becomes the large text of an error alert with an empty small text.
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
        // Alerts accumulate in the host, so each case starts from an empty list.
        h.dialogs().clearAlerts();
        GSWriteReport(c.code);
        ASSERT_EQ(alerts().size(), 1u) << c.code;
        EXPECT_EQ(alerts()[0].largeText, c.text);
        EXPECT_EQ(alerts()[0].title, "ソルカ");
        EXPECT_THAT(alerts()[0].buttons, ElementsAre("Ok"));
    }
}

// The alert text of a code: its decimal value and its table name, filled up
// with blanks to 31 characters.
std::string AlertText(GSErrCode code, const std::string& name)
{
    // Worked: APIERR_NOLIB has 12 characters, so 19 blanks follow it.
    return "(" + std::to_string(code) + ")" + name + std::string(31 - name.size(), ' ');
}

TEST_F(GSWriteReportTest, HostFailuresShowTheNameOfTheirOwnCode)
{
    const API_Guid line = h.project().addLine(0, {0, 0}, {1, 0});
    GS::Array<API_Guid> guids;
    guids.Push(line);
    // An action of 99 is a story command the host does not handle, used by the last case.
    API_StoryCmdType unknown{};
    unknown.action = static_cast<API_StoryCmdID>(99);
    struct Case {
        const char* what;
        GSErrCode (*call)(host::Host&, const GS::Array<API_Guid>&, API_StoryCmdType&);
        std::string name;
    };
    // Each case makes the host fail in its own way; the lambdas capture nothing, so they convert
    // to the plain function pointer in Case.
    const Case cases[] = {
        {"reservation in a solo project",
         [](host::Host&, const GS::Array<API_Guid>& g, API_StoryCmdType&) {
             return ACAPI_TeamworkControl_ReserveElements(g, nullptr);
         },
         "APIERR_NOTEAMWORKPROJECT"},
        {"reservation while offline",
         [](host::Host& host, const GS::Array<API_Guid>& g, API_StoryCmdType&) {
             host.teamwork().connect(false);
             GSErrCode err = ACAPI_TeamworkControl_ReserveElements(g, nullptr);
             // Disconnecting before returning keeps the shared host from staying connected for the
             // next cases.
             host.teamwork().disconnect();
             return err;
         },
         "APIERR_SERVICEFAILED"},
        {"parameter call without an open session",
         [](host::Host&, const GS::Array<API_Guid>&, API_StoryCmdType&) {
             return ACAPI_Goodies(APIAny_CloseParametersID);
         },
         "APIERR_REFUSEDCMD"},
        {"missing library",
         [](host::Host& host, const GS::Array<API_Guid>&, API_StoryCmdType&) {
             return host::BuiltInLibrary::load(host.project(), host.rootFolder() / "none.txt");
         },
         "APIERR_NOLIB"},
        {"story command the host does not know",
         [](host::Host&, const GS::Array<API_Guid>&, API_StoryCmdType& cmd) {
             return ACAPI_Environment(APIEnv_ChangeStorySettingsID, &cmd);
         },
         "APIERR_NOTSUPPORTED"},
    };
    for (const Case& c : cases) {
        h.dialogs().clearAlerts();
        // Every case gets the same one-line guid list and command and uses only what it needs.
        const GSErrCode err = c.call(h, guids, unknown);
        GSWriteReport(err);
        ASSERT_EQ(alerts().size(), 1u) << c.what;
        // Whatever value the host returned, the alert shows it together with the name expected for
        // that failure.
        EXPECT_EQ(alerts()[0].largeText, AlertText(err, c.name)) << c.what;
    }
}

// Every code the host's interface declares is its row of the host's table.
TEST(ErrIDToName, EveryDeclaredCodeIsItsRowOfTheTable)
{
    struct Row {
        GSErrCode code;
        int row;
        std::string name;
    };
    const Row rows[] = {
        {APIERR_GENERAL, 1, "APIERR_GENERAL"},
        {APIERR_MEMFULL, 2, "APIERR_MEMFULL"},
        {APIERR_CANCEL, 3, "APIERR_CANCEL"},
        {APIERR_BADID, 101, "APIERR_BADID"},
        {APIERR_BADINDEX, 102, "APIERR_BADINDEX"},
        {APIERR_BADNAME, 103, "APIERR_BADNAME"},
        {APIERR_BADPARS, 104, "APIERR_BADPARS"},
        {APIERR_BADPOLY, 105, "APIERR_BADPOLY"},
        {APIERR_BADDATABASE, 106, "APIERR_BADDATABASE"},
        {APIERR_BADWINDOW, 107, "APIERR_BADWINDOW"},
        {APIERR_BADKEYCODE, 108, "APIERR_BADKEYCODE"},
        {APIERR_BADPLATFORMSIGN, 109, "APIERR_BADPLATFORMSIGN"},
        {APIERR_NOLIB, 204, "APIERR_NOLIB"},
        {APIERR_NOSEL, 206, "APIERR_NOSEL"},
        {APIERR_NOTEAMWORKPROJECT, 211, "APIERR_NOTEAMWORKPROJECT"},
        {APIERR_NOUSERDATA, 220, "APIERR_NOUSERDATA"},
        {APIERR_ATTREXIST, 301, "APIERR_ATTREXIST"},
        {APIERR_DELETED, 302, "APIERR_DELETED"},
        {APIERR_LOCKEDLAY, 303, "APIERR_LOCKEDLAY"},
        {APIERR_HIDDENLAY, 304, "APIERR_HIDDENLAY"},
        {APIERR_INVALFLOOR, 305, "APIERR_INVALFLOOR"},
        {APIERR_NOTMINE, 306, "APIERR_NOTMINE"},
        {APIERR_NOACCESSRIGHT, 307, "APIERR_NOACCESSRIGHT"},
        {APIERR_NOMODULEDATA, 405, "APIERR_NOMODULEDATA"},
        {APIERR_NOTSUPPORTED, 903, "APIERR_NOTSUPPORTED"},
        {APIERR_REFUSEDCMD, 904, "APIERR_REFUSEDCMD"},
        {APIERR_SERVICEFAILED, 907, "APIERR_SERVICEFAILED"},
    };
    for (const Row& r : rows) {
        // Worked: row 1 gives 0x81060001, which as a 32-bit GSErrCode is -2130313215, the code
        // shown for APIERR_GENERAL above.
        EXPECT_EQ(r.code, static_cast<GSErrCode>(0x81060000u + static_cast<unsigned>(r.row))) << r.name;
        EXPECT_EQ(std::string(CGSUtil::ErrID_To_Name(r.code)), r.name + std::string(31 - r.name.size(), ' '))
            << r.name;
    }
}

TEST(ErrIDToName, NamesAreFilledUpToThirtyOneCharacters)
{
    EXPECT_STREQ(CGSUtil::ErrID_To_Name(0), "???");
    EXPECT_STREQ(CGSUtil::ErrID_To_Name(-2130313213), ("APIERR_CANCEL" + std::string(18, ' ')).c_str());
    // This name is expected without blanks, unlike the declared rows.
    EXPECT_STREQ(CGSUtil::ErrID_To_Name(-2130313102), "APIERR_IRREGULARPOLY");
    // This name already has 31 characters, so no blanks follow.
    EXPECT_STREQ(CGSUtil::ErrID_To_Name(static_cast<int>(0x81060000 + 404)), "APIERR_MODULCMDVERSNOTSUPPORTED");
    // Row 115 has no entry.
    EXPECT_STREQ(CGSUtil::ErrID_To_Name(static_cast<int>(0x81060000 + 115)), "???");
}

class UsprintfTest : public ::testing::Test {
protected:
    host::Host h{platformtest::TestRoot("usprintf")};

    // Copies units up to the first zero, so the source must hold one.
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
    // sizeof dest is 160 bytes; half of that is 80 units, and one unit is kept for the terminating
    // zero, so 79 of the 100 characters remain.
    CGSUtil::usprintf(dest, sizeof dest, "%s", hundred.c_str());
    EXPECT_EQ(Text(dest), std::u16string(79, u'x'));
    // 2 bytes hold only the terminator, so the result is empty.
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
    // The destination holds 2048 units, so the cut after 1022 comes from usprintf's own limit, not
    // from the size passed.
    CGSUtil::usprintf(dest.data(), static_cast<int>(dest.size() * 2), "%s", text.c_str());
    // The split character and the tail after it are dropped whole.
    EXPECT_EQ(Text(dest.data()), std::u16string(1022, u'a'));
}

TEST_F(UsprintfTest, NoDestinationOrNoRoomWritesNothing)
{
    unsigned short one = 7;
    // One byte is less than a single unit, so nothing is written, not even a terminator.
    CGSUtil::usprintf(&one, 1, "%s", "abc");
    EXPECT_EQ(one, 7);
    // A null destination must return without writing.
    CGSUtil::usprintf(nullptr, 10, "%s", "abc");
}

} // namespace
