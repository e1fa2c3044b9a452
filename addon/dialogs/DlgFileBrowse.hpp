#pragma once
// The host's open and save dialogs over one file type of the add-on: the
// settings files and the single-pattern files are chosen through it.

#include "UniString.hpp"

struct CDlgFileKind {
    const char* openManager;  // file-type manager names, UTF-8
    const char* saveManager;
    const char* extension;
    const char* filterText;
};

// Starts at `path` (its folder, and the file itself preselected); true when
// the user confirmed, the chosen file's path then in `path`.
bool DlgBrowseFile(bool open, GS::UniString& path, const CDlgFileKind& kind);
