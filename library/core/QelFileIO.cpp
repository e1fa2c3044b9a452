/*
 * Wraps one stdio stream. Every open goes through OpenWith, which turns the path into a POSIX path
 * with Fopen and records the text flag that WriteOneLine reads. The read, write and position calls
 * return false or 0 when no stream is open. Close must be called before the next Open, since Open
 * refuses to replace an open stream. The static path helpers work on host location and name
 * objects and return UTF-8 texts.
 */
#include "library/core/QelFileIO.hpp"

#include "library/core/QelAssert.hpp"

#include "GSDebug.hpp"
#include "InputOutput.hpp"

#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace {

// Converts a host string into UTF-8 bytes.
std::string Utf8(const GS::UniString& text) { return text.ToCStr(CC_UTF8).Get(); }

} // namespace

bool CQelFileIO::OpenWith(const char* path, const char* mode, bool text)
{
    // Overwrites m_pStream without checking it, so only Open guards against replacing an open
    // stream. m_bText is set even when the open fails.
    m_pStream = Fopen(path, mode);
    m_bText = text;
    return m_pStream != nullptr;
}

bool CQelFileIO::Open(const char* path)
{
    // With a handler that returns, the check below still refuses a second open.
    QEL_ASSERT(!m_pStream);
    if (m_pStream != nullptr)
        return false;   // never lose the open stream
    return OpenWith(path, "rb", false);
}

bool CQelFileIO::OpenText(const char* path) { return OpenWith(path, "rt", true); }

bool CQelFileIO::Create(const char* path) { return OpenWith(path, "wb", false); }

bool CQelFileIO::CreateText(const char* path) { return OpenWith(path, "wt", true); }

// "r+b" fails when the file does not exist; it never creates one.
bool CQelFileIO::Save(const char* path) { return OpenWith(path, "r+b", false); }

void CQelFileIO::Close()
{
    // Closing with no stream triggers the assert, and does nothing when the handler returns.
    QEL_ASSERT(m_pStream != NULL);
    if (m_pStream == nullptr)
        return;
    std::fclose(m_pStream);
    // Reset so that the next Open passes its check.
    m_pStream = nullptr;
}

FILE* CQelFileIO::Fopen(const char* path, const char* mode)
{
    if (path == nullptr || mode == nullptr)
        return nullptr;
    IO::Location location(path);
    char posix[IO::PathBufferSize];
    if (location.ToPath(posix) != NoError)
        return nullptr;
    return std::fopen(posix, mode);
}

bool CQelFileIO::Read(void* buffer, std::uint32_t size)
{
    if (size == 0 || m_pStream == nullptr || buffer == nullptr)
        return false;
    // fread with count 1 reports all or nothing. A short read returns false even though bytes were
    // consumed.
    return std::fread(buffer, size, 1, m_pStream) == 1;
}

bool CQelFileIO::Write(const void* buffer, std::uint32_t size)
{
    if (size == 0 || m_pStream == nullptr || buffer == nullptr)
        return false;
    return std::fwrite(buffer, size, 1, m_pStream) == 1;
}

std::uint32_t CQelFileIO::GetFilePosition()
{
    if (m_pStream == nullptr)
        return 0;
    return static_cast<std::uint32_t>(std::ftell(m_pStream));
}

std::uint32_t CQelFileIO::SetFilePosition(std::int32_t offset, int origin)
{
    // The old position is read first so the caller can seek back to it. Example: at 100,
    // SetFilePosition(-10, ORIGIN_CURRENT) moves to 90 and returns 100.
    std::uint32_t before = GetFilePosition();
    if (m_pStream == nullptr)
        return before;
    switch (origin) {
    case ORIGIN_BEGIN:
        std::fseek(m_pStream, offset, SEEK_SET);
        break;
    case ORIGIN_CURRENT:
        std::fseek(m_pStream, offset, SEEK_CUR);
        break;
    case ORIGIN_END:
        std::fseek(m_pStream, offset, SEEK_END);
        break;
    default:
        break;
    }
    return before;
}

std::uint32_t CQelFileIO::GetFileSize()
{
    if (m_pStream == nullptr)
        return 0;
    // Saves the position, seeks to the end to measure, then seeks back, so reading the size does
    // not move the stream.
    long here = std::ftell(m_pStream);
    std::fseek(m_pStream, 0, SEEK_END);
    long size = std::ftell(m_pStream);
    std::fseek(m_pStream, here, SEEK_SET);
    return static_cast<std::uint32_t>(size);
}

bool CQelFileIO::WriteOneLine(const char* text)
{
    // Null writes nothing, rewinds to the start and reports success.
    if (text == nullptr) {
        SetFilePosition(0, ORIGIN_BEGIN);
        return true;
    }
    std::size_t length = std::strlen(text);
    // Write rejects size 0, so empty text skips it. The line end is still written, giving a blank
    // line.
    if (length > 0 && !Write(text, static_cast<std::uint32_t>(length)))
        return false;
    // In text mode stdio translates "\n" itself; binary mode needs "\r\n" spelled out.
    return m_bText ? Write("\n", 1) : Write("\r\n", 2);
}

bool CQelFileIO::ReadOneLine2(char* buffer, std::uint16_t size)
{
    if (buffer == nullptr) {
        SetFilePosition(0, ORIGIN_BEGIN);
        return true;
    }
    // Size 0 returns false and leaves the buffer untouched. Size 1 empties the buffer and returns
    // false.
    if (size == 0)
        return false;
    buffer[0] = '\0';
    // fgets with room for no byte would report a line forever.
    if (size < 2 || m_pStream == nullptr)
        return false;
    bool got = std::fgets(buffer, size, m_pStream) != nullptr;
    if (!got)
        buffer[0] = '\0';   // fgets leaves the buffer undefined on a read error
    // False only at end of file or on a read error, and then the buffer is empty.
    return got || buffer[0] != '\0';
}

std::string CQelFileIO::GetExtension(const char* path)
{
    IO::Name last;
    if (path == nullptr || IO::Location(path).GetLastLocalName(&last) != NoError)
        return {};
    return Utf8(last.GetExtension());
}

// A null or unparsable path gives ".".
std::string CQelFileIO::PathFindExtension(const char* path) { return "." + GetExtension(path); }

std::string CQelFileIO::ChangeExtension(const char* name, const char* extension)
{
    // The argument is parsed as a name, not a location. Any existing extension is removed before
    // the new one is added.
    IO::Name n(name);
    n.DeleteExtension();
    n.AppendExtension(GS::UniString(extension, CC_UTF8));
    return n.ToUtf8();
}

std::string CQelFileIO::PathRemoveExtension(const char* name)
{
    IO::Name n(name);
    n.DeleteExtension();
    return n.ToUtf8();
}

// Returns the last path component with its extension removed.
std::string CQelFileIO::PathFindFileName(const std::string& path)
{
    IO::Name last;
    if (IO::Location(path.c_str()).GetLastLocalName(&last) != NoError)
        return {};
    last.DeleteExtension();
    return last.ToUtf8();
}

bool CQelFileIO::DeleteFileA(const char* path)
{
    if (path == nullptr)
        return false;
    // Splits the path into its folder and last name, opens the folder, then deletes the name
    // inside it.
    IO::Location location(path);
    IO::Name name;
    if (location.MoveLastLocalName(&name) != NoError)
        return false;
    IO::Folder folder(location, IO::Ignore);
    if (folder.GetStatus() != NoError)
        return false;
    return folder.Delete(name, 0, 2) == NoError;
}

bool CQelFileIO::MoveFile(const char* from, const char* to)
{
    if (from == nullptr || to == nullptr)
        return false;
    // rename replaces an existing target in one step; deleting it first
    // would lose it whenever the rename then fails.
    return std::rename(from, to) == 0;
}

bool CQelFileIO::PathFileExistsA(const char* path)
{
    if (path == nullptr)
        return false;
    // Only NoError counts as existing, so a folder path (NotAFile) reports false. The named
    // statuses are only printed to the debug output.
    IO::File file(IO::Location(path), IO::Ignore);
    GSErrCode status = file.GetStatus();
    switch (status) {
    case IO::FileNotFound:
        DBPrintf("FileNotFound\n");
        break;
    case IO::NotAFile:
        DBPrintf("NotAFile\n");
        break;
    case IO::AccessDenied:
        DBPrintf("AccessDenied\n");
        break;
    case IO::CreationError:
        DBPrintf("CreationError\n");
        break;
    case Error:
        DBPrintf("Error\n");
        break;
    default:
        break;
    }
    return status == NoError;
}

std::string CQelFileIO::GetTempFileNameA(const char* prefix, std::uint32_t /*unused*/)
{
    // mkstemp rather than tempnam: the name is taken by creating the file,
    // so no other process can slip in between.
    IO::Location temp;
    if (IO::FileSystem::GetSpecialLocation(IO::FileSystem::TemporaryFolder, &temp) != NoError)
        return {};
    char folder[IO::PathBufferSize];
    if (temp.ToPath(folder) != NoError)
        return {};
    // mkstemp rewrites the six X characters in place, so the string's writable data() is passed.
    std::string pattern = std::string(folder) + "/" + (prefix != nullptr ? prefix : "") + "XXXXXX";
    // The + 1 leaves room for the terminating null byte.
    if (pattern.size() + 1 > IO::PathBufferSize)
        return {};
    int fd = ::mkstemp(pattern.data());
    if (fd < 0)
        return {};
    ::close(fd);
    // The empty file stays on disk, and the caller must remove it.
    return pattern;
}
