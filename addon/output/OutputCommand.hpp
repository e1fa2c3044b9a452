#pragma once
// The main palette's output command: the output dialog, then the output it
// chose.

class CQuadratureParam;

// Runs the output dialog on the document; after OK stores its choices,
// saves and makes the chosen output. A result to show the user (0 when
// there is none: cancel, CSV, Excel).
int DoOutputCommand(CQuadratureParam& param);
