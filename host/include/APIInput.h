#pragma once
// The host's interactive input in the drawing: points, lines, rectangles
// and arcs given by the user, with rubber-band feedback drawn by the add-on
// through a callback. Prompts are 8-bit texts of the host's default set.
// A cancel by the user ends any input with APIERR_CANCEL.

#include "APIElements.h"

constexpr Int32 API_InputPromptLen = 256;

// What the host hands to a rubber-band callback: the cursor position (with
// its elevation). The callback gets no user data.
struct API_RubberLineInfo {
    API_Coord3D actCoord;
    Int32 drawFlags;
};

using RubberLineInfoProc = void(const API_RubberLineInfo* info);

// A point given by the user.
struct API_GetPointType {
    char prompt[API_InputPromptLen];
    API_Coord3D pos;
};

// A line from a given start to a point given by the user; the host draws
// the rubber line from the start itself.
struct API_GetLineType {
    char prompt[API_InputPromptLen];
    API_Coord3D startCoord;
    API_Coord3D pos;
};

// Rectangle modes of the polygon input.
enum API_PolyInputMethod : Int32 {
    APIPolyGetMethod_Polyline = 0,
    APIPolyGetMethod_Rect = 1,        // axis-parallel, from the start to the opposite corner
    APIPolyGetMethod_RotRect = 2      // a first side from the start, then the depth
};

// A polygon from a given start. On success coords holds nCoords points
// counted from 1 (entry 0 unused), the last repeating the first; the caller
// frees the handle with BMKillHandle.
struct API_GetPolyType {
    char prompt[API_InputPromptLen];
    API_Coord3D startCoord;
    API_PolyInputMethod method;
    Int32 nCoords;
    API_Coord** coords;
};

// An arc about an origin from a start point to an end point given by the
// user; with origoGiven / startCoordGiven the host asks only for the rest.
struct API_GetArcType {
    char prompt[API_InputPromptLen];
    bool origoGiven;
    bool startCoordGiven;
    API_Coord3D origo;
    API_Coord3D startCoord;
    API_Coord3D endCoord;
    bool negArc;  // the user swept clockwise
};

// A rubber line from c1 to c2; drawMode 2 draws it in the feedback layer
// that the host clears before the next callback.
struct API_RubberLineType {
    Int32 drawMode;
    API_Coord3D c1;
    API_Coord3D c2;
};

// A rubber arc: either about origC with radius r, axis ratio and the angles
// begAng..endAng (radians), or, with byEnds, through begC and endC about
// origC in the sense of sideFlag (true: counter-clockwise).
struct API_RubberArcType {
    Int32 drawMode;
    API_Coord3D origC;
    double r;
    double ratio;
    double mainAxisDir;
    double begAng;
    double endAng;
    bool byEnds;
    API_Coord3D begC;
    API_Coord3D endC;
    bool sideFlag;
};

GSErrCode ACAPI_Input_GetPoint(API_GetPointType* point, RubberLineInfoProc* rubber = nullptr);
GSErrCode ACAPI_Input_GetLine(API_GetLineType* line, RubberLineInfoProc* rubber = nullptr);
GSErrCode ACAPI_Input_GetPoly(API_GetPolyType* poly, RubberLineInfoProc* rubber = nullptr);
GSErrCode ACAPI_Input_GetArc(API_GetArcType* arc, RubberLineInfoProc* rubber = nullptr);
// Feedback of a rubber-band callback; the host records what is drawn.
GSErrCode ACAPI_Input_DrawRubberLine(const API_RubberLineType* line);
GSErrCode ACAPI_Input_DrawRubberArc(const API_RubberArcType* arc);
