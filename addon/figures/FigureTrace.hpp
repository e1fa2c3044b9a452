#pragma once
// The host's interactive input as the figure traces use it: prompts are
// handed over in the host's 8-bit text, answers come back as plan points,
// and the rubber-band feedback is drawn at the cursor's elevation.

#include "ACAPinc.h"
#include "library/geometry/QelArea.hpp"

// A point given by the user; the callback gets every cursor position.
GSErrCode FigureGetPoint(const char16_t* prompt, CQelCoord2D& point, RubberLineInfoProc* rubber = nullptr);
// The end of a line from `start`; the host draws the line itself.
GSErrCode FigureGetLine(const char16_t* prompt, const CQelCoord2D& start, CQelCoord2D& end,
                        RubberLineInfoProc* rubber = nullptr);
// A rectangle from `start` in the host's mode (1 axis-parallel, 2
// rotated): the points it returns, closing point included.
GSErrCode FigureGetPoly(const char16_t* prompt, const CQelCoord2D& start, API_PolyInputMethod method,
                        std::vector<CQelCoord2D>& points);
// The end of an arc about `origin` from `start`.
GSErrCode FigureGetArc(const char16_t* prompt, const CQelCoord2D& origin, const CQelCoord2D& start,
                       CQelCoord2D& end);

// A rubber line from a to b at the elevation (mode 2).
void DrawRubberLine(const CQelCoord2D& a, const CQelCoord2D& b, double z);
// The closed polygon of the points as rubber lines: the last point to the
// first, then each point to the next.
void DrawRubberOutline(const std::vector<CQelCoord2D>& points, double z);
