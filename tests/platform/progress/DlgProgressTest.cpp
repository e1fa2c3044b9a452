/*
 * Checks CDlgProgress against the emulated host's progress window by reading back the host calls
 * it records and the window's title, phases and value. No window opens before the first range is
 * set. In plain mode one window serves every range, while phase mode starts a host phase per
 * range.
 */
#include "platform/progress/DlgProgress.hpp"

#include "library/core/QelAssert.hpp"
#include "support/ProjectFixture.hpp"

namespace {

using Calls = std::vector<std::string>;

class DlgProgressTest : public platformtest::ProjectFixture {
protected:
    const Calls& calls() { return h.progress().calls(); }
};

TEST_F(DlgProgressTest, OpenAndCloseWithoutRangeMakeNoHostCall)
{
    CDlgProgress p;
    // Opening only keeps the title: with no range set, neither open nor close reaches the host.
    EXPECT_EQ(p.OpenProgress("title", true), 0);
    p.Close();
    EXPECT_TRUE(calls().empty());
}

TEST_F(DlgProgressTest, PlainModeOpensOneWindowAndLaterRangesOnlyResetCounters)
{
    CDlgProgress p;
    p.OpenProgress("検索", true);
    p.SetRange(10, "a");
    EXPECT_TRUE(h.progress().isOpen());
    EXPECT_EQ(h.progress().title(), GS::UniString("検索", CC_UTF8));
    EXPECT_EQ(h.progress().phaseCount(), 1);
    p.StepIt();
    p.StepIt();
    p.StepIt();
    EXPECT_EQ(p.GetPos(), 3);
    h.progress().clearCalls();
    // A later range in the open window sets range 50 and position 0 without any host call.
    p.SetRange(50, "b");
    EXPECT_TRUE(calls().empty());
    EXPECT_EQ(p.GetRange(), 50);
    EXPECT_EQ(p.GetPos(), 0);
    p.SetPos(7);
    p.StepIt();
    EXPECT_EQ(p.GetPos(), 8);
    EXPECT_EQ(h.progress().value(), 8);
    p.Close();
    EXPECT_FALSE(h.progress().isOpen());
    // After Close a new range opens a fresh one-phase window.
    h.progress().clearCalls();
    p.SetRange(3, "c");
    // The window opens even with no OpenProgress since Close.
    EXPECT_EQ(calls(), (Calls{"IPWD", "SPRP"}));
    p.Close();
}

TEST_F(DlgProgressTest, PhaseModeStartsAPhasePerRange)
{
    CDlgProgress p;
    // 3 becomes the prefix "3 " of each phase text, as the second phase "3 two" shows.
    p.SetPhase(3, "title");
    EXPECT_EQ(p.GetCurPhase(), GS::UniString("3 "));
    p.SetRange(5, "one");
    p.SetRange2(6, GS::UniString("two"));
    p.IncrementPhase();
    ASSERT_EQ(h.progress().phases().size(), 2u);
    EXPECT_EQ(h.progress().phases()[1].text, GS::UniString("3 two"));
    EXPECT_EQ(h.progress().phases()[1].maximum, 6);
    p.Close();
    // IPWD comes with the first range, SPRP with each range, and CPWD with Close, which also
    // empties the phase prefix.
    EXPECT_EQ(calls(), (Calls{"IPWD", "SPRP", "SPRP", "CPWD"}));
    EXPECT_TRUE(p.GetCurPhase().IsEmpty());
}

TEST_F(DlgProgressTest, CancelComesFromTheUser)
{
    CDlgProgress p;
    p.SetRange(10, "");
    // CheckAbort stays false until the emulated user cancels.
    EXPECT_FALSE(p.CheckAbort());
    h.user().cancelProgress();
    EXPECT_TRUE(p.CheckAbort());
    p.Close();
}

TEST_F(DlgProgressTest, MisuseIsReported)
{
    // Within this scope a failed qel assertion throws AssertionError.
    qel::ScopedThrowingAsserts asserts;
    CDlgProgress p;
    EXPECT_THROW(p.IncrementPhase(), qel::AssertionError);
    p.SetPhase(2, "t");
    EXPECT_THROW(p.SetPhase(2, "again"), qel::AssertionError);
    p.Close();
}

TEST_F(DlgProgressTest, DestroyingAnOpenWindowReportsAndClosesIt)
{
    // Static so that the captureless handler can count; reset because a static keeps its value
    // when the test is repeated.
    static int reported = 0;
    reported = 0;
    qel::AssertHandler previous = qel::SetAssertHandler([](const qel::AssertionFailure&) { ++reported; });
    {
        CDlgProgress p;
        p.SetRange(1, "");
    }
    qel::SetAssertHandler(previous);
    // The destructor of a still-open p reports once and closes the host window.
    EXPECT_EQ(reported, 1);
    EXPECT_FALSE(h.progress().isOpen());
}

} // namespace
