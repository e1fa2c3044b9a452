#pragma once
// The one way a failure reaches the user: an error alert titled with the
// tool's name, showing a ready text or the host error code that ended a
// command.

#include "ACAPinc.h"

// Shows the message in the error alert with one "Ok" button.
void GSWriteReport(GS::UniString message);
// Shows nothing for 0 and the user's cancel; the text for the host's
// "bad name" code; "(code)name" for every other code.
void GSWriteReport(int code);
