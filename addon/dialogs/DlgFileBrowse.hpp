#pragma once
// The host's open and save dialogs over one file type of the add-on: the
// settings files and the single-pattern files are chosen through it.

#include "UniString.hpp"

#include <vector>

struct CDlgFileKind {
    const char* openManager;  // file-type manager names, UTF-8
    const char* saveManager;
    const char* extension;
    const char* filterText;
};

// Starts at `path` (its folder, and the file itself preselected); true when
// the user confirmed, the chosen file's path then in `path`.
bool DlgBrowseFile(bool open, GS::UniString& path, const CDlgFileKind& kind);

// One filter of a file dialog: a type of the manager, found or added by its
// extension.
struct CDlgFileFilter {
    const char* extension;
    const char* filterText;
};

// As above with several filters of one manager; `option` is the filters'
// display option.
bool DlgBrowseFile(bool open, GS::UniString& path, const char* manager, const std::vector<CDlgFileFilter>& filters,
                   int option = 0);
