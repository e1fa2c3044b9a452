#pragma once
// The host's project file: the whole project (stories, attributes, library
// parts, elements with memos, user data and observers, module data,
// databases, place) in one little-endian, versioned file.
//
// Layout: the 8 bytes "QHPROJ\0\0", a 32-bit version, then the sections in
// a fixed order. Counts and lengths are 32-bit; texts are UTF-16 code units
// after their count; element and attribute records are stored as their
// bytes after their size, and a size other than this build's refuses the
// file. Every count is checked against the bytes that remain before anything
// is allocated.

#include "Project.hpp"

#include <filesystem>
#include <string>

namespace host {

class ProjectFile {
public:
    static constexpr UInt32 Version = 1;

    static GSErrCode save(const Project& project, const std::filesystem::path& file, std::string* error);
    // Reads into a fresh project; on failure the project may be partly
    // filled and must be dropped by the caller.
    static GSErrCode open(Project& project, const std::filesystem::path& file, std::string* error);
    // The same from bytes in memory.
    static GSErrCode read(Project& project, const std::string& bytes, std::string* error);
    static std::string write(const Project& project);
};

} // namespace host
