#pragma once
// The add-on's built-in library: its library parts and their parameters,
// read from resources/library/builtin.txt.
//
// Format (UTF-8, one item a line, "#" starts a comment line):
//   part <library part type number> <name> [<a> <b>]
//   <kind> <parameter name> [<rows> <columns>]
// where kind is one of Integer, Length, Angle, RealNum, PenCol, LineTyp,
// FillPat, Mater, Boolean, CString; rows and columns make an array.

#include "Project.hpp"

#include <filesystem>

namespace host {

class BuiltInLibrary {
public:
    static std::filesystem::path file();
    // Adds the parts to the project; a missing or malformed file fails.
    static GSErrCode load(Project& project);
    static GSErrCode load(Project& project, const std::filesystem::path& file);
};

} // namespace host
