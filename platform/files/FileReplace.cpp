#include "platform/files/FileReplace.hpp"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "InputOutput.hpp"

namespace {

// As many links as the system itself follows before it gives up.
constexpr int kMaxLinks = 40;
constexpr int kTempTries = 100;

std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file a direct write of path would reach: symbolic links followed to the
// last one's target, which need not exist yet. Empty for a loop of links.
std::string FollowLinks(std::string path)
{
    for (int i = 0; i <= kMaxLinks; ++i) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return path;
        std::vector<char> target(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1);
        const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
        if (n <= 0 || static_cast<std::size_t>(n) >= target.size())
            return {};
        const std::string link(target.data(), static_cast<std::size_t>(n));
        path = link.front() == '/' ? link : FolderOf(path) + "/" + link;
    }
    return {};
}

// Creates a new file in the folder under a free name of `length` bytes, the
// length of the target's own name, so that it fits wherever that name fits.
int CreateBeside(const std::string& folder, std::size_t length, std::string& made)
{
    static const char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static std::mt19937_64 random{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kChars - 2);
    for (int attempt = 0; attempt < kTempTries; ++attempt) {
        std::string name(length, '.');
        // A leading dot keeps the file out of sight where the name allows one.
        for (std::size_t i = length > 1 ? 1 : 0; i < length; ++i)
            name[i] = kChars[pick(random)];
        const std::string path = folder + "/" + name;
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            made = path;
            return fd;
        }
        if (errno != EEXIST)
            return -1;
    }
    return -1;
}

bool WriteAll(int fd, const char* data, std::size_t size)
{
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::pwrite(fd, data + done, size - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return ::ftruncate(fd, static_cast<off_t>(size)) == 0 && ::fsync(fd) == 0;
}

bool ReadAll(int fd, std::vector<char>& data)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0 || st.st_size < 0)
        return false;
    data.resize(static_cast<std::size_t>(st.st_size));
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::pread(fd, data.data() + done, data.size() - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

CFileReplace::~CFileReplace()
{
    Abandon();
}

bool CFileReplace::Begin(const char* path, bool text)
{
    Abandon();
    if (path == nullptr)
        return false;
    // The same bound as every other file of the host.
    char posix[IO::PathBufferSize];
    if (IO::Location(path).ToPath(posix) != NoError)
        return false;
    m_Target = FollowLinks(posix);
    if (m_Target.empty() || NameOf(m_Target).empty())
        return false;

    struct stat st {};
    const bool exists = ::stat(m_Target.c_str(), &st) == 0;
    if (exists) {
        // Whatever a direct write could not open stays as it is; root may
        // write a file without write bits, as it could directly.
        if (!S_ISREG(st.st_mode) || ::faccessat(AT_FDCWD, m_Target.c_str(), W_OK, AT_EACCESS) != 0)
            return false;
    }

    bool inPlace = exists && st.st_nlink > 1;
    if (!inPlace) {
        const int fd = CreateBeside(FolderOf(m_Target), NameOf(m_Target).size(), m_Temp);
        if (fd < 0) {
            // A folder that takes no new names may still hold a writable file.
            if (!exists)
                return false;
            inPlace = true;
        } else {
            bool same = true;
            if (exists) {
                // The owner first: changing it clears set-id bits of the mode.
                if ((st.st_uid != ::geteuid() || st.st_gid != ::getegid()) && ::fchown(fd, st.st_uid, st.st_gid) != 0)
                    same = false;
                if (same && ::fchmod(fd, st.st_mode & 07777) != 0)
                    same = false;
            }
            if (same)
                m_File.m_pStream = ::fdopen(fd, "wb");
            if (m_File.m_pStream == nullptr) {
                ::close(fd);
                ::unlink(m_Temp.c_str());
                m_Temp.clear();
                if (same)
                    return false;
                inPlace = true;
            }
        }
    }
    if (inPlace) {
        m_File.m_pStream = ::open_memstream(&m_pBuffer, &m_BufferSize);
        if (m_File.m_pStream == nullptr)
            return false;
        m_bInPlace = true;
    }
    m_File.m_bText = text;
    return true;
}

bool CFileReplace::Commit()
{
    if (m_File.m_pStream == nullptr)
        return false;
    bool ok = std::fflush(m_File.m_pStream) == 0 && std::ferror(m_File.m_pStream) == 0;
    if (m_bInPlace) {
        std::fclose(m_File.m_pStream);
        m_File.m_pStream = nullptr;
        ok = ok && CommitInPlace();
        Reset();
        return ok;
    }
    ok = ok && ::fsync(::fileno(m_File.m_pStream)) == 0;
    ok = std::fclose(m_File.m_pStream) == 0 && ok;
    m_File.m_pStream = nullptr;
    ok = ok && std::rename(m_Temp.c_str(), m_Target.c_str()) == 0;
    if (!ok)
        ::unlink(m_Temp.c_str());
    Reset();
    return ok;
}

bool CFileReplace::CommitInPlace()
{
    // Without read access the old content cannot be kept for a failed write.
    int fd = ::open(m_Target.c_str(), O_RDWR | O_CLOEXEC);
    std::vector<char> old;
    bool kept = fd >= 0 && ReadAll(fd, old);
    if (fd < 0)
        fd = ::open(m_Target.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = WriteAll(fd, m_pBuffer, m_BufferSize);
    if (!ok && kept)
        WriteAll(fd, old.data(), old.size());
    ::close(fd);
    return ok;
}

void CFileReplace::Abandon()
{
    if (m_File.m_pStream != nullptr) {
        std::fclose(m_File.m_pStream);
        m_File.m_pStream = nullptr;
        if (!m_bInPlace)
            ::unlink(m_Temp.c_str());
    }
    Reset();
}

void CFileReplace::Reset()
{
    std::free(m_pBuffer);
    m_pBuffer = nullptr;
    m_BufferSize = 0;
    m_bInPlace = false;
    m_Temp.clear();
    m_Target.clear();
}
