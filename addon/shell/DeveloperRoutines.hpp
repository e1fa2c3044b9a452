#pragma once
// Routines for the add-on's developers: debug dumps and small tests of the
// selected elements' user data. No command of the user interface calls them;
// findings go to the debug print.

#include "ACAPinc.h"

class CQelAreaCoord2D;

// Prints the zone flags and the polygon tables of each selected element.
GSErrCode DumpZone();
// Each in the undoable command "Test", over the selection, stopping at the
// first failing host call.
void TestSetUserData();
void TestGetUserData();
void TestDeleteUserData();

// A pen table of ten grey pens, 1 (light) to 10 (black); the caller frees it.
API_PenType** CreateQelPenTable();
// A fill with the host's default settings over the outline.
GSErrCode CreateHatch(const CQelAreaCoord2D& outline);
// A new layout "TestForm" on the first master, showing a drawing of one line.
void DumpDrawing();
// In the undoable command "Test": each selected zone's straight-sided
// outlines cut into rectangles and triangles, a fill for each piece. The
// first failing host call's code, or 0.
GSErrCode TestDivide();
