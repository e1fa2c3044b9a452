// The host's interactive input: scripted answers, cancels, the rubber-band
// callback over cursor positions and the rectangle modes.

#include "ProjectTestSupport.hpp"
#include "ACAPinc.h"
#include "host/emulator/project/Input.hpp"

#include <cstring>

namespace {

using projecttest::HostFixture;

// Uses the shared host fixture unchanged.
class InputTest : public HostFixture {};

// Global because the rubber-band callback is a plain function with no user pointer.
std::vector<API_Coord3D> g_seen;

// Records each cursor position and draws one rubber line from the origin to it. That line is what
// `lastFrameLines` reports for the frame.
void Remember(const API_RubberLineInfo* info)
{
    g_seen.push_back(info->actCoord);
    API_RubberLineType line{};
    line.drawMode = 2;
    line.c1 = {0, 0, 0};
    line.c2 = info->actCoord;
    ACAPI_Input_DrawRubberLine(&line);
}

// Converts UTF-8 to the default code page and copies at most `API_InputPromptLen - 1` characters.
// Termination relies on the value-initialized input struct keeping its last byte 0.
void SetPrompt(char* prompt, const char* utf8)
{
    std::strncpy(prompt, GS::UniString(utf8, CC_UTF8).ToCStr(CC_Default).Get(), API_InputPromptLen - 1);
}

TEST_F(InputTest, PointAnswersInOrderWithPromptsAndCancelsWhenScriptEnds)
{
    h.input().click(1, 2);
    // The script answers the first request with the click and the second with a cancel.
    h.input().cancel();
    API_GetPointType p{};
    SetPrompt(p.prompt, "第1点目の頂点を指定してください");
    ASSERT_EQ(ACAPI_Input_GetPoint(&p), NoError);
    EXPECT_DOUBLE_EQ(p.pos.x, 1);
    EXPECT_DOUBLE_EQ(p.pos.y, 2);
    EXPECT_EQ(ACAPI_Input_GetPoint(&p), APIERR_CANCEL);
    // Once the script is used up, every further request is cancelled.
    EXPECT_EQ(ACAPI_Input_GetPoint(&p), APIERR_CANCEL);  // nothing left
    // A prompt is recorded for each of the three requests, even the one made after the script
    // ended.
    ASSERT_EQ(h.input().prompts().size(), 3u);
    EXPECT_EQ(h.input().prompts()[0], "第1点目の頂点を指定してください");
}

TEST_F(InputTest, CallbackSeesEveryCursorPositionAndFramesItsLines)
{
    g_seen.clear();
    // Two cursor moves, then a click at (9,9). The callback runs once for each move, not for the
    // click.
    h.input().moveAndClick({{1, 1}, {2, 3}}, 9, 9);
    API_GetPointType p{};
    ASSERT_EQ(ACAPI_Input_GetPoint(&p, Remember), NoError);
    ASSERT_EQ(g_seen.size(), 2u);
    EXPECT_DOUBLE_EQ(g_seen[1].y, 3);
    EXPECT_DOUBLE_EQ(p.pos.x, 9);
    EXPECT_EQ(h.input().callbackCalls(), 2);
    ASSERT_EQ(h.input().lastFrameLines().size(), 1u);
    // Only the rubber line of the last frame is kept, ending at the second position's x of 2.
    EXPECT_DOUBLE_EQ(h.input().lastFrameLines()[0].c2.x, 2);
    // Without cursor positions the callback sees the click once.
    g_seen.clear();
    h.input().click(4, 5);
    API_GetLineType l{};
    l.startCoord = {1, 1, 0};
    ASSERT_EQ(ACAPI_Input_GetLine(&l, Remember), NoError);
    ASSERT_EQ(g_seen.size(), 1u);
    EXPECT_DOUBLE_EQ(l.pos.y, 5);
}

TEST_F(InputTest, RectangleModesGiveFiveClosedPoints)
{
    // With the start at (1,1), the click at (4,3) is the opposite corner.
    h.input().click(4, 3);
    API_GetPolyType poly{};
    poly.method = APIPolyGetMethod_Rect;
    poly.startCoord = {1, 1, 0};
    ASSERT_EQ(ACAPI_Input_GetPoly(&poly), NoError);
    ASSERT_EQ(poly.nCoords, 5);
    // Points are numbered from 1, with point 3 the clicked corner and point 5 repeating point 1 to
    // close the rectangle.
    EXPECT_DOUBLE_EQ((*poly.coords)[3].x, 4);
    EXPECT_DOUBLE_EQ((*poly.coords)[3].y, 3);
    EXPECT_DOUBLE_EQ((*poly.coords)[5].x, 1);
    BMKillHandle(reinterpret_cast<GSHandle*>(&poly.coords));

    // Rotated: a side along (1,1) of length sqrt 2, then a depth of sqrt 2.
    h.input().click(1, 1);
    h.input().click(-1, 1);
    // Resets the struct so `coords` and `startCoord` from the last answer don't carry over.
    poly = {};
    poly.method = APIPolyGetMethod_RotRect;
    ASSERT_EQ(ACAPI_Input_GetPoly(&poly), NoError);
    ASSERT_EQ(poly.nCoords, 5);
    EXPECT_NEAR((*poly.coords)[3].x, 0, 1e-12);
    // The side runs from (0,0) to (1,1). The depth click at (-1,1) lies √2 off that side along
    // (-1,1), so corner 3 is (1,1) + (-1,1) = (0,2).
    EXPECT_NEAR((*poly.coords)[3].y, 2, 1e-12);
    BMKillHandle(reinterpret_cast<GSHandle*>(&poly.coords));

    // A cancel at the depth ends the input with nothing handed out.
    h.input().click(1, 1);
    h.input().cancel();
    poly = {};
    poly.method = APIPolyGetMethod_RotRect;
    EXPECT_EQ(ACAPI_Input_GetPoly(&poly), APIERR_CANCEL);
    EXPECT_EQ(poly.coords, nullptr);

    // A scripted polygon answer is taken as given, even in rectangle mode, so three points come
    // back instead of five.
    h.input().polygon({{0, 0}, {1, 0}, {1, 1}});
    poly = {};
    poly.method = APIPolyGetMethod_Rect;
    ASSERT_EQ(ACAPI_Input_GetPoly(&poly), NoError);
    EXPECT_EQ(poly.nCoords, 3);
    BMKillHandle(reinterpret_cast<GSHandle*>(&poly.coords));
}

TEST_F(InputTest, ArcAsksOnlyForWhatIsNotGiven)
{
    h.input().click(0, 5);
    API_GetArcType arc{};
    arc.origoGiven = arc.startCoordGiven = true;
    arc.origo = {0, 0, 0};
    arc.startCoord = {2, 0, 0};
    ASSERT_EQ(ACAPI_Input_GetArc(&arc), NoError);
    // With the center and start given, only the end is asked for, and the click (0,5) becomes it.
    EXPECT_DOUBLE_EQ(arc.endCoord.y, 5);
    // The single click was used, leaving no scripted answer behind.
    EXPECT_EQ(h.input().pending(), 0u);

    h.input().click(1, 1);
    h.input().cancel();
    arc = {};
    arc.origoGiven = true;
    // With only the center given, a further point is asked for after the first click, and the
    // cancel answers it.
    EXPECT_EQ(ACAPI_Input_GetArc(&arc), APIERR_CANCEL);
}

TEST_F(InputTest, RubberArcsAreRecorded)
{
    API_RubberArcType a{};
    a.r = 2;
    a.ratio = 1;
    ASSERT_EQ(ACAPI_Input_DrawRubberArc(&a), NoError);
    ASSERT_EQ(h.input().rubberArcs().size(), 1u);
    EXPECT_DOUBLE_EQ(h.input().rubberArcs()[0].arc.r, 2);
    // An arc drawn outside any input callback is recorded with frame 0.
    EXPECT_EQ(h.input().rubberArcs()[0].frame, 0);
}

} // namespace
