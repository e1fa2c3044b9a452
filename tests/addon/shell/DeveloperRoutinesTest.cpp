// The developers' routines over the selection.
#include "tests/addon/shell/ShellFixture.hpp"

#include "addon/shell/DeveloperRoutines.hpp"

namespace shelltest {
namespace {

TEST_F(ShellTest, DumpZonePrintsTheFlagsAndTablesOfTheSelectedZone)
{
    const API_Guid zone = project().addZone(0, {{0, 0}, {2, 0}, {2, 1}}, u"室");
    h->user().select({zone});
    h->clearDebugLog();
    EXPECT_EQ(DumpZone(), NoError);
    const std::string text = h->debugText();
    EXPECT_NE(text.find("manual:"), std::string::npos);
    EXPECT_NE(text.find("poly:nCoords:4\n"), std::string::npos);
    EXPECT_NE(text.find("coords[4/4] = 0.000000, 0.000000\n"), std::string::npos);
    EXPECT_NE(text.find("coords[2/4] = 2.000000, 0.000000\n"), std::string::npos);
}

TEST_F(ShellTest, TestUserDataRoutinesWriteReadAndDeleteTheRecord)
{
    const API_Guid line = project().addLine(0, {0, 0}, {1, 0});
    h->user().select({line});
    TestSetUserData();
    ASSERT_TRUE(project().element(line)->userData.has_value());
    h->clearDebugLog();
    TestGetUserData();
    EXPECT_EQ(h->debugText(), "Value=1\n");
    TestDeleteUserData();
    EXPECT_FALSE(project().element(line)->userData.has_value());
    h->clearDebugLog();
    TestGetUserData();
    EXPECT_EQ(h->debugText(), "") << "an element without user data ends the loop";
}

} // namespace
} // namespace shelltest
