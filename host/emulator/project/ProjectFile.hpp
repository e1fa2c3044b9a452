#pragma once
// The host's project file: the whole project (stories, attributes, library
// parts, elements with memos, drawings, ID texts, user data and observers,
// module data, databases, place) in one little-endian, versioned file.
//
// Layout: the 8 bytes "QHPROJ\0\0", a 32-bit version, then the sections in
// a fixed order. Counts and lengths are 32-bit; texts are UTF-16 code units
// after their count; element, attribute and pen records are stored field by
// field after a 16-bit record version (versions 1 and 2 stored them as the
// bytes of the build that wrote them, after their size: the layouts those
// builds wrote are read). A drawing element's content follows its memo, the
// elements drawn into it written as elements are. Every count is checked
// against the bytes that remain before anything is allocated.

#include "Project.hpp"

#include <filesystem>
#include <string>

namespace host {

class ProjectFile {
public:
    // 2 added drawing elements' content, every element's ID text and the
    // place record's last 8 bytes; 3 stores the element, attribute and pen
    // records field by field; files of versions 1 and 2 still open.
    static constexpr UInt32 Version = 3;
    static constexpr UInt32 OldestVersion = 1;

    static GSErrCode save(const Project& project, const std::filesystem::path& file, std::string* error);
    // Reads into a fresh project; on failure the project may be partly
    // filled and must be dropped by the caller.
    static GSErrCode open(Project& project, const std::filesystem::path& file, std::string* error);
    // The same from bytes in memory.
    static GSErrCode read(Project& project, const std::string& bytes, std::string* error);
    // The bytes of a file of this version, or of an older one as it was
    // written then.
    static std::string write(const Project& project, UInt32 version = Version);
};

} // namespace host
