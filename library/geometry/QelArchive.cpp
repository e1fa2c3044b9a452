/*
 * Implements the version-prefixed binary archive over a C stdio stream. Open reads the first four
 * bytes as the version and leaves the archive in reading mode; Save opens the same file for
 * update, creating it when absent, writes the version at offset 0 and leaves it in writing mode.
 * m_bOpen chooses the direction of every Serialize, and each failure records an error code that
 * stays set, so a caller can run a whole record and test GetError once. Counts read from the file
 * pass through CheckCount before anything is sized by them, and strings are bounded by their
 * 2-byte length.
 */
#include "library/geometry/QelArchive.hpp"

#include "library/core/QelAssert.hpp"
#include "library/core/QelFileIO.hpp"

#include <bit>
#include <cstring>
#include <limits>
#include <vector>

// Values move as their raw memory bytes, so the little-endian file layout holds only on
// little-endian hosts; others do not build.
static_assert(std::endian::native == std::endian::little, "archives hold the values as they lie in memory");

namespace {

// A count of elements that store nothing cannot be checked against the file;
// more than this many in one archive belongs to a damaged one.
constexpr long long kMaxEmptyElements = 1 << 16;

std::FILE* OpenStream(const std::string& name, const char* mode)
{
    return CQelFileIO::Fopen(name.c_str(), mode);
}

} // namespace

CQelArchive2::CQelArchive2(const char* fileName) : m_FileName(fileName ? fileName : "") {}

CQelArchive2::~CQelArchive2()
{
    CloseStream();
}

void CQelArchive2::CloseStream()
{
    if (m_pFile) std::fclose(m_pFile);
    m_pFile = nullptr;
}

// A missing file sets error 1 and returns 1; a file shorter than four bytes still returns 0,
// keeping the old version, with error 3 set by Read.
int CQelArchive2::Open()
{
    CloseStream();
    // Set before the version read, since Read asserts reading mode.
    m_bOpen = true;
    m_EmptyElements = 0;
    m_pFile = OpenStream(m_FileName, "rb");
    if (!m_pFile) {
        m_Error = ERR_OPEN;
        return 1;
    }
    int version = 0;
    if (Read(&version, 4)) m_Version = version;
    return 0;
}

int CQelArchive2::Save(int version)
{
    CloseStream();
    // Cleared before the version is written, since Write asserts writing mode.
    m_bOpen = false;
    m_Version = version;
    // Update in place, so that an existing archive can be rewritten in parts
    // and appended to; create it only when missing.
    m_pFile = OpenStream(m_FileName, "r+b");
    if (!m_pFile) {
        if (std::FILE* created = OpenStream(m_FileName, "wb")) {
            std::fclose(created);
            m_pFile = OpenStream(m_FileName, "r+b");
        }
    }
    if (!m_pFile) {
        m_Error = ERR_OPEN;
        return 1;
    }
    // The version overwrites the first four bytes; as the file is not truncated, older bytes past
    // it stay until written over.
    Seek(0, SEEK_SET);
    Write(&version, 4);
    return 0;
}

int CQelArchive2::Close()
{
    CloseStream();
    return 0;
}

bool CQelArchive2::Write(const void* data, int length)
{
    QEL_ASSERT(!m_bOpen);
    // Zero length succeeds with nothing written; a negative length fails without setting an error.
    if (length <= 0) return length == 0;
    if (!m_pFile || std::fwrite(data, 1, static_cast<size_t>(length), m_pFile) != static_cast<size_t>(length)) {
        m_Error = ERR_SHORT;
        return false;
    }
    return true;
}

bool CQelArchive2::Read(void* data, int length)
{
    QEL_ASSERT(m_bOpen || m_bIgnoreCheck);
    if (length <= 0) return length == 0;
    bool whole = m_pFile && std::fread(data, 1, static_cast<size_t>(length), m_pFile) == static_cast<size_t>(length);
    if (!whole) m_Error = ERR_SHORT;
    // With a guard set, a read that ends past m_BlockEnd sets error 4 even when all its bytes
    // arrived and true is returned.
    if (m_BlockEnd != 0 && m_pFile && static_cast<unsigned long>(std::ftell(m_pFile)) > m_BlockEnd) m_Error = ERR_BLOCK;
    return whole;
}

void CQelArchive2::SetBlockSize(unsigned int size)
{
    // The guard is absolute: at position 100 a size of 20 guards byte 120; size 0 removes it.
    m_BlockEnd = size > 0 ? GetFilePointer() + size : 0;
}

int CQelArchive2::Seek(long offset, int origin)
{
    // The result is 0 either way; a failed seek shows only through the assertion.
    if (!m_pFile || std::fseek(m_pFile, offset, origin) != 0) QEL_ASSERT(false);
    return 0;
}

int CQelArchive2::MoveBegin()
{
    // Offset 4 skips the version at the start of the file.
    return Seek(4, SEEK_SET);
}

int CQelArchive2::MoveEnd()
{
    return Seek(0, SEEK_END);
}

int CQelArchive2::Move(unsigned int offset)
{
    return Seek(static_cast<long>(offset), SEEK_SET);
}

int CQelArchive2::MoveOffset(unsigned int offset)
{
    return Seek(static_cast<long>(offset), SEEK_CUR);
}

unsigned int CQelArchive2::GetFilePointer()
{
    if (!m_pFile) return 0;
    long pos = std::ftell(m_pFile);
    return pos < 0 ? 0u : static_cast<unsigned int>(pos);
}

unsigned int CQelArchive2::GetFileSize()
{
    if (!m_pFile) return 0;
    long pos = std::ftell(m_pFile);
    if (pos < 0 || std::fseek(m_pFile, 0, SEEK_END) != 0) return 0;
    long size = std::ftell(m_pFile);
    std::fseek(m_pFile, pos, SEEK_SET);
    return size < 0 ? 0u : static_cast<unsigned int>(size);
}

// ---- strings

void CQelArchive2::WriteString(const char* text, std::size_t length)
{
    // The length is stored as a signed short, so 32767 bytes is the most one string can hold.
    if (length > static_cast<std::size_t>(std::numeric_limits<short>::max())) {
        // The length field cannot say it: write nothing rather than a record
        // that reads back as something else.
        m_Error = ERR_SHORT;
        return;
    }
    short n = static_cast<short>(length);
    WriteScalar(n);
    Write(text, n);
    // The trailing zero makes a stored string take length + 3 bytes: "ab" takes 2 + 2 + 1 = 5.
    WriteScalar('\0');
}

bool CQelArchive2::ReadStringBytes(std::vector<char>& bytes)
{
    bytes.clear();
    short n = 0;
    if (!Read(&n, 2)) return false;
    if (n < 0) {
        m_Error = ERR_SHORT;
        return false;
    }
    // n + 1 covers the stored bytes and their zero; the last byte is forced to zero whatever the
    // file held, so the result always ends in one.
    bytes.resize(static_cast<std::size_t>(n) + 1);
    if (!Read(bytes.data(), n + 1)) {
        bytes.clear();
        return false;
    }
    bytes.back() = '\0';
    return true;
}

void CQelArchive2::ReadString(char* buffer, std::size_t size)
{
    if (size > 0) buffer[0] = '\0';
    std::vector<char> bytes;
    if (!ReadStringBytes(bytes)) return;
    // bytes.size() is n + 1, so "abc" needs a buffer of 4; a smaller one keeps the empty string
    // set above.
    if (bytes.size() > size) {
        m_Error = ERR_SHORT;
        return;
    }
    std::memcpy(buffer, bytes.data(), bytes.size());
}

CQelArchive2& CQelArchive2::operator<<(const char* text)
{
    WriteString(text ? text : "", text ? std::strlen(text) : 0);
    return *this;
}

CQelArchive2& CQelArchive2::operator<<(const std::string& text)
{
    WriteString(text.data(), text.size());
    return *this;
}

CQelArchive2& CQelArchive2::operator>>(std::string& text)
{
    std::vector<char> bytes;
    ReadStringBytes(bytes);
    // The length runs to the first zero, so a stored string with an inner zero is cut there; a
    // failed read gives an empty string.
    text.assign(bytes.data(), bytes.empty() ? 0 : std::strlen(bytes.data()));
    return *this;
}

void CQelArchive2::Serialize(std::string& text)
{
    if (m_bOpen)
        *this >> text;
    else
        *this << text;
}

void CQelArchive2::Serialize(char* buffer, std::size_t size)
{
    // When writing, the length is counted only within size, so a buffer without a terminator is
    // not read past its end.
    if (m_bOpen)
        ReadString(buffer, size);
    else
        WriteString(buffer, strnlen(buffer, size));
}

void CQelArchive2::SerializeClassTag(const char* className, int fromVersion)
{
    // Archives older than fromVersion carry no tag, so nothing is read or written for them.
    if (m_Version < fromVersion) return;
    if (m_bOpen) {
        std::string scratch;
        *this >> scratch;
    } else {
        *this << className;
    }
}

bool CQelArchive2::CheckCount(int count, std::size_t elementBytes)
{
    bool ok = count >= 0;
    if (ok && elementBytes == 0) {
        // Elements that store nothing share one budget of 65536 per Open: a second list of 40000
        // such elements after a first of 40000 fails.
        ok = count <= kMaxEmptyElements - m_EmptyElements;
        if (ok) m_EmptyElements += count;
    } else if (ok) {
        unsigned int size = GetFileSize();
        unsigned int pos = GetFilePointer();
        // Elements need at least elementBytes each of what is left: 100 bytes left at 8 bytes each
        // allow at most 12.
        long long rest = size > pos ? static_cast<long long>(size - pos) : 0;
        ok = static_cast<long long>(count) <= rest / static_cast<long long>(elementBytes);
    }
    if (!ok) m_Error = ERR_SHORT;
    return ok;
}
