#pragma once
// The whole-document file: the document's records together with the plan's
// zones and the placement of every figure, written to a plain file and read
// back into another project. No command of the user interface reaches it.

#include "UniString.hpp"

class CArchive;
class CQuadratureParam;

// The file's version: the document record's.
constexpr int kDocumentFileVersion = 1047;

// Writes the file; a file that cannot be created is reported. The host code
// of the failure, else 0.
int ExportDocument(CQuadratureParam& param, const GS::UniString& path);
// Replaces the document from the file and creates its zones again, in one
// undoable command. A file that cannot be opened gives a non-zero code; one
// of a newer version, or one that does not read completely and consistently
// (a figure record for every figure of its floor lists, nothing after the
// last section), gives a non-zero code and a message, and changes nothing.
int ImportDocument(CQuadratureParam& param, const GS::UniString& path);
// The three sections, by the stream's mode; false when reading failed. The
// zones read are created only when the whole file was read.
bool SerializeDocumentFile(CQuadratureParam& param, CArchive& archive);
