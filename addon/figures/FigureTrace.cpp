/*
 * Wraps the host's point, line, polygon and arc input for the figure traces. Each call zeroes the
 * host's input record, sets the prompt and any given start or origin, and returns only the plan x
 * and y of the answer. The output values are written only when the host reports success. The
 * rubber-line helpers draw the feedback lines at a given elevation.
 */
#include "addon/figures/FigureTrace.hpp"

#include <cstring>

namespace {

void SetPrompt(char* field, const char16_t* prompt)
{
    // The whole field is zeroed, and at most one byte fewer than its length is copied, so the
    // prompt is always terminated. A longer prompt is cut off.
    std::memset(field, 0, API_InputPromptLen);
    GS::UniString text(prompt);
    std::strncpy(field, text.ToCStr(CC_Default).Get(), API_InputPromptLen - 1);
}

// The answer's z is dropped; only the plan position is kept.
CQelCoord2D Plan(const API_Coord3D& c) { return CQelCoord2D(c.x, c.y); }

API_Coord3D Point3(const CQelCoord2D& c, double z = 0.0) { return API_Coord3D{c.m_x, c.m_y, z}; }

} // namespace

GSErrCode FigureGetPoint(const char16_t* prompt, CQelCoord2D& point, RubberLineInfoProc* rubber)
{
    API_GetPointType input;
    // Every field not set below stays zero, so only the prompt and any given start or origin go to
    // the host.
    std::memset(&input, 0, sizeof(input));
    SetPrompt(input.prompt, prompt);
    GSErrCode err = ACAPI_Input_GetPoint(&input, rubber);
    if (err == NoError)
        point = Plan(input.pos);
    return err;
}

GSErrCode FigureGetLine(const char16_t* prompt, const CQelCoord2D& start, CQelCoord2D& end,
                        RubberLineInfoProc* rubber)
{
    API_GetLineType input;
    std::memset(&input, 0, sizeof(input));
    SetPrompt(input.prompt, prompt);
    input.startCoord = Point3(start);
    GSErrCode err = ACAPI_Input_GetLine(&input, rubber);
    if (err == NoError)
        end = Plan(input.pos);
    return err;
}

GSErrCode FigureGetPoly(const char16_t* prompt, const CQelCoord2D& start, API_PolyInputMethod method,
                        std::vector<CQelCoord2D>& points)
{
    API_GetPolyType input;
    std::memset(&input, 0, sizeof(input));
    SetPrompt(input.prompt, prompt);
    input.startCoord = Point3(start);
    input.method = method;
    // The output is cleared first, so a failed or empty input leaves no points.
    points.clear();
    GSErrCode err = ACAPI_Input_GetPoly(&input, nullptr);
    if (err == NoError && input.coords != nullptr) {
        // The entry count comes from the handle's real size, so the loop is limited both by the
        // host's nCoords and by the memory that actually exists.
        const GSSize entries = BMGetHandleSize(reinterpret_cast<GSConstHandle>(input.coords)) /
                               static_cast<GSSize>(sizeof(API_Coord));
        // Entry 0 is unused; never read past the handle.
        for (Int32 i = 1; i <= input.nCoords && i < entries; ++i)
            points.emplace_back((*input.coords)[i].x, (*input.coords)[i].y);
    }
    // The coordinate handle is released on every path, including when the input failed.
    GSHandle coords = reinterpret_cast<GSHandle>(input.coords);
    BMKillHandle(&coords);
    return err;
}

GSErrCode FigureGetArc(const char16_t* prompt, const CQelCoord2D& origin, const CQelCoord2D& start,
                       CQelCoord2D& end)
{
    API_GetArcType input;
    std::memset(&input, 0, sizeof(input));
    SetPrompt(input.prompt, prompt);
    // Because both the origin and the start are given, the user only picks the end of the arc.
    input.origoGiven = true;
    input.startCoordGiven = true;
    input.origo = Point3(origin);
    input.startCoord = Point3(start);
    GSErrCode err = ACAPI_Input_GetArc(&input, nullptr);
    if (err == NoError)
        end = Plan(input.endCoord);
    return err;
}

void DrawRubberLine(const CQelCoord2D& a, const CQelCoord2D& b, double z)
{
    API_RubberLineType line;
    std::memset(&line, 0, sizeof(line));
    line.drawMode = 2;
    line.c1 = Point3(a, z);
    line.c2 = Point3(b, z);
    ACAPI_Input_DrawRubberLine(&line);
}

void DrawRubberOutline(const std::vector<CQelCoord2D>& points, double z)
{
    if (points.empty())
        return;
    // The closing side is drawn first, then the open chain; a single point draws one line of zero
    // length.
    DrawRubberLine(points.back(), points.front(), z);
    for (std::size_t i = 0; i + 1 < points.size(); ++i)
        DrawRubberLine(points[i], points[i + 1], z);
}
