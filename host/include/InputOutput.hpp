#pragma once
// The host's file-system library: names, locations (POSIX paths in UTF-8),
// folders, files and the special folders, which lie below the running
// host's root folder.

#include "GSTypes.hpp"
#include "UniString.hpp"

#include <string>

namespace IO {

// Statuses of files and folders.
constexpr GSErrCode FileNotFound = static_cast<GSErrCode>(0x81010100);
constexpr GSErrCode NotAFile = static_cast<GSErrCode>(0x81010101);
constexpr GSErrCode AccessDenied = static_cast<GSErrCode>(0x81010102);
constexpr GSErrCode CreationError = static_cast<GSErrCode>(0x81010103);
constexpr GSErrCode NotAFolder = static_cast<GSErrCode>(0x81010104);
constexpr GSErrCode PathTooLong = static_cast<GSErrCode>(0x81010105);
constexpr GSErrCode BadLocation = static_cast<GSErrCode>(0x81010106);

// The host's path buffer: a path and its NUL.
constexpr USize PathBufferSize = 256;

// One local name (a file or folder name without separators).
class Name {
public:
    Name() = default;
    explicit Name(const char* utf8);
    explicit Name(const GS::UniString& name);

    bool IsEmpty() const { return m_name.empty(); }
    GS::UniString ToString() const;
    const std::string& ToUtf8() const { return m_name; }

    // The text after the last full stop (not a leading one); empty when none.
    GS::UniString GetExtension() const;
    GSErrCode DeleteExtension();
    // Appends a full stop and the extension (a leading full stop in the
    // argument is not doubled).
    GSErrCode AppendExtension(const GS::UniString& extension);

    friend bool operator==(const Name&, const Name&) = default;

private:
    std::string m_name;
};

// A place in the file system, given as a POSIX path.
class Location {
public:
    Location() = default;
    explicit Location(const char* utf8Path);
    explicit Location(const GS::UniString& path);

    bool IsEmpty() const { return m_path.empty(); }

    // Into the host's path buffer (PathBufferSize bytes); PathTooLong when
    // the path with its NUL does not fit.
    GSErrCode ToPath(char* path) const;
    GSErrCode ToPath(GS::UniString* path) const;
    const std::string& ToUtf8() const { return m_path; }

    GSErrCode GetLastLocalName(Name* name) const;
    GSErrCode DeleteLastLocalName();
    // Takes the last name off into *name.
    GSErrCode MoveLastLocalName(Name* name);
    GSErrCode AppendToLocal(const Name& name);

    friend bool operator==(const Location&, const Location&) = default;

private:
    std::string m_path;
};

// What a folder or file object does when its location does not exist.
enum OnNotFound : Int32 {
    Ignore = 0,
    Create = 1
};

class Folder {
public:
    explicit Folder(const Location& location, Int32 onNotFound = Ignore);

    GSErrCode GetStatus() const { return m_status; }
    GSErrCode GetLocation(Location* location) const;
    // Deletes a file or an empty folder in this folder.
    GSErrCode Delete(const Name& name, Int32 dataSafety = 0, Int32 accessDeniedTreatment = 2);

private:
    Location m_location;
    GSErrCode m_status;
};

class File {
public:
    explicit File(const Location& location, Int32 onNotFound = Ignore);

    GSErrCode GetStatus() const { return m_status; }

private:
    Location m_location;
    GSErrCode m_status;
};

class FileSystem {
public:
    enum SpecLocId : Int32 {
        TemporaryFolder = 12,
        UserApplicationDataFolder = 13
    };

    // The special folder below the running host's root folder, made when
    // missing; ErrNoHost without a host, ErrParam for an unknown id.
    static GSErrCode GetSpecialLocation(SpecLocId id, Location* location);
    // Makes the folder and any missing parents; NoError when it exists.
    static GSErrCode CreateFolder(const Location& location);
};

} // namespace IO
