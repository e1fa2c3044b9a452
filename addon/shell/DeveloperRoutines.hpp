#pragma once
// Routines for the add-on's developers: debug dumps and small tests of the
// selected elements' user data. No command of the user interface calls them;
// findings go to the debug print.

#include "ACAPinc.h"

// Prints the zone flags and the polygon tables of each selected element.
GSErrCode DumpZone();
// Each in the undoable command "Test", over the selection, stopping at the
// first failing host call.
void TestSetUserData();
void TestGetUserData();
void TestDeleteUserData();
