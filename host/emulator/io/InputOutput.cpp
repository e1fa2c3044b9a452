/*
 * Implements the IO layer's Name, Location, Folder, File and FileSystem classes over
 * std::filesystem, with every path kept as a UTF-8 string. Location is a '/'-separated path with
 * no trailing separator; Name is a single path component and owns the extension edits. Folder and
 * File inspect their location once, when constructed, and keep the outcome in m_status, which
 * later calls such as Folder::Delete return instead of acting. With onNotFound == Create, a
 * missing folder or file is created during construction. FileSystem resolves special folders
 * through the current Host and creates them before handing them out.
 */
#include "InputOutput.hpp"

#include "../Host.hpp"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace IO {

namespace fs = std::filesystem;

namespace {

// Every path and name is held internally as a UTF-8 std::string.
std::string Utf8Of(const GS::UniString& text) { return text.ToCStr(CC_UTF8).Get(); }

// Paths keep no trailing separator, except the root itself.
std::string Normalized(std::string path)
{
    // "/a/b//" becomes "/a/b", while "/" and "///" both become "/". An empty path stays empty and
    // later counts as a bad location.
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

fs::path FsPath(const std::string& utf8) { return fs::path(utf8); }

// Finds the last dot. A dot at position 0 does not count, so a name like ".profile" has no
// extension, and "a.tar.gz" has extension "gz".
std::size_t ExtensionDot(const std::string& name)
{
    std::size_t dot = name.rfind('.');
    return dot == std::string::npos || dot == 0 ? std::string::npos : dot;
}

enum class Kind { Bad, Missing, File, Folder };

// The error_code overloads do not throw. If exists reports an error the location counts as
// Missing, and if is_directory fails the location counts as a File.
Kind Lookup(const Location& location)
{
    if (location.IsEmpty())
        return Kind::Bad;
    std::error_code ec;
    fs::path p = FsPath(location.ToUtf8());
    if (!fs::exists(p, ec))
        return Kind::Missing;
    return fs::is_directory(p, ec) ? Kind::Folder : Kind::File;
}

} // namespace

// --- Name --------------------------------------------------------------

Name::Name(const char* utf8) : m_name(utf8 != nullptr ? utf8 : "") {}

Name::Name(const GS::UniString& name) : m_name(Utf8Of(name)) {}

GS::UniString Name::ToString() const { return GS::UniString(m_name, CC_UTF8); }

GS::UniString Name::GetExtension() const
{
    std::size_t dot = ExtensionDot(m_name);
    // "report.txt" gives "txt", and a name without a dot gives an empty string.
    return dot == std::string::npos ? GS::UniString() : GS::UniString(m_name.substr(dot + 1), CC_UTF8);
}

GSErrCode Name::DeleteExtension()
{
    std::size_t dot = ExtensionDot(m_name);
    // Only the last extension is dropped: "a.tar.gz" becomes "a.tar".
    if (dot != std::string::npos)
        m_name.resize(dot);
    return NoError;
}

GSErrCode Name::AppendExtension(const GS::UniString& extension)
{
    std::string ext = Utf8Of(extension);
    if (ext.empty())
        return NoError;
    // Accepts the extension with or without its dot, so "txt" and ".txt" both turn "name" into
    // "name.txt". An empty extension leaves the name unchanged.
    if (ext.front() != '.')
        m_name += '.';
    m_name += ext;
    return NoError;
}

// --- Location ------------------------------------------------------------

Location::Location(const char* utf8Path) : m_path(Normalized(utf8Path != nullptr ? utf8Path : "")) {}

Location::Location(const GS::UniString& path) : m_path(Normalized(Utf8Of(path))) {}

GSErrCode Location::ToPath(char* path) const
{
    if (path == nullptr)
        return ErrParam;
    // The buffer is cleared first, so a caller sees an empty string on any failure after the null
    // check. The buffer must hold PathBufferSize bytes, terminator included.
    path[0] = '\0';
    if (m_path.empty())
        return BadLocation;
    if (m_path.size() + 1 > PathBufferSize)
        return PathTooLong;
    std::memcpy(path, m_path.c_str(), m_path.size() + 1);
    return NoError;
}

GSErrCode Location::ToPath(GS::UniString* path) const
{
    if (path == nullptr)
        return ErrParam;
    if (m_path.empty()) {
        path->Clear();
        return BadLocation;
    }
    *path = GS::UniString(m_path, CC_UTF8);
    return path->IsEmpty() ? BadLocation : NoError;
}

GSErrCode Location::GetLastLocalName(Name* name) const
{
    if (name == nullptr)
        return ErrParam;
    // "/a/b" gives "b" and a path with no slash gives itself. "/" leaves nothing after its slash,
    // so it fails with BadLocation.
    std::size_t slash = m_path.rfind('/');
    std::string last = slash == std::string::npos ? m_path : m_path.substr(slash + 1);
    if (last.empty())
        return BadLocation;
    *name = Name(last.c_str());
    return NoError;
}

GSErrCode Location::DeleteLastLocalName()
{
    Name last;
    return MoveLastLocalName(&last);
}

GSErrCode Location::MoveLastLocalName(Name* name)
{
    Name last;
    GSErrCode err = GetLastLocalName(&last);
    if (err != NoError)
        return err;
    // "/a/b" becomes "/a", "/a" becomes "/", and a relative "a" becomes empty. Because
    // GetLastLocalName fails first, the root itself cannot be shortened.
    std::size_t slash = m_path.rfind('/');
    if (slash == std::string::npos)
        m_path.clear();
    else
        m_path = slash == 0 ? std::string("/") : m_path.substr(0, slash);
    if (name != nullptr)
        *name = last;
    return NoError;
}

GSErrCode Location::AppendToLocal(const Name& name)
{
    const std::string& n = name.ToUtf8();
    // Only a single, non-empty component can be appended. On "/" no extra slash is added ("/a"),
    // and on an empty location the name becomes a relative path.
    if (n.empty() || n.find('/') != std::string::npos)
        return ErrParam;
    if (!m_path.empty() && m_path.back() != '/')
        m_path += '/';
    m_path += n;
    return NoError;
}

// --- Folder and File -------------------------------------------------------

Folder::Folder(const Location& location, Int32 onNotFound) : m_location(location), m_status(NoError)
{
    switch (Lookup(location)) {
    case Kind::Bad:
        m_status = BadLocation;
        break;
    case Kind::Missing:
        // A missing folder is created, parents included, only on request; the creation result
        // becomes the status.
        m_status = onNotFound == Create ? FileSystem::CreateFolder(location) : FileNotFound;
        break;
    case Kind::File:
        m_status = NotAFolder;
        break;
    case Kind::Folder:
        break;
    }
}

GSErrCode Folder::GetLocation(Location* location) const
{
    if (location == nullptr)
        return ErrParam;
    *location = m_location;
    return NoError;
}

GSErrCode Folder::Delete(const Name& name, Int32 /*dataSafety*/, Int32 /*accessDeniedTreatment*/)
{
    if (m_status != NoError)
        return m_status;
    Location target = m_location;
    if (GSErrCode err = target.AppendToLocal(name); err != NoError)
        return err;
    std::error_code ec;
    fs::path p = FsPath(target.ToUtf8());
    // symlink_status counts a dangling symbolic link as present, and remove then deletes the link
    // itself, not its target. Removing a non-empty folder fails and is reported as AccessDenied.
    if (!fs::exists(fs::symlink_status(p, ec)))
        return FileNotFound;
    if (!fs::remove(p, ec) || ec)
        return AccessDenied;
    return NoError;
}

File::File(const Location& location, Int32 onNotFound) : m_location(location), m_status(NoError)
{
    Kind kind = Lookup(location);
    if (kind == Kind::Missing && onNotFound == Create) {
        // Opening in append mode creates an empty file without truncating one that appeared
        // meanwhile; the stream is closed straight away.
        FILE* f = std::fopen(location.ToUtf8().c_str(), "ab");
        if (f == nullptr) {
            m_status = CreationError;
            return;
        }
        std::fclose(f);
        kind = Kind::File;
    }
    switch (kind) {
    case Kind::Bad:
        m_status = BadLocation;
        break;
    case Kind::Missing:
        m_status = FileNotFound;
        break;
    case Kind::Folder:
        m_status = NotAFile;
        break;
    case Kind::File:
        // An existing file also needs read permission, otherwise the status is AccessDenied.
        if (::access(location.ToUtf8().c_str(), R_OK) != 0)
            m_status = AccessDenied;
        break;
    }
}

// --- FileSystem ------------------------------------------------------------

GSErrCode FileSystem::GetSpecialLocation(SpecLocId id, Location* location)
{
    if (location == nullptr)
        return ErrParam;
    host::Host* h = host::Host::current();
    if (h == nullptr)
        return ErrNoHost;
    fs::path folder = h->specialFolder(id);
    // A special location the host does not know comes back empty and is rejected.
    if (folder.empty())
        return ErrParam;
    Location result(folder.string().c_str());
    // The folder is created when missing, so callers always receive a location that exists.
    if (GSErrCode err = CreateFolder(result); err != NoError)
        return err;
    *location = result;
    return NoError;
}

GSErrCode FileSystem::CreateFolder(const Location& location)
{
    if (location.IsEmpty())
        return BadLocation;
    std::error_code ec;
    fs::path p = FsPath(location.ToUtf8());
    if (fs::is_directory(p, ec))
        return NoError;
    // create_directories also makes missing parents. If a file already sits at the path the call
    // fails, which gives CreationError.
    fs::create_directories(p, ec);
    return ec ? CreationError : NoError;
}

} // namespace IO
