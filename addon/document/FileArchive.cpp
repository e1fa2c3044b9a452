/*
 * Binary file streams for the add-on's stored data. CFileArchive opens a path for reading or
 * writing, or writes into a stream it borrows, and puts the version first as an int. Numbers go as
 * raw bytes; texts, GUIDs and attribute names go through the shared stored-text coding.
 * CFileArchiveNew does the same, with m_bOpen marking a read. A failed read or write leaves a
 * nonzero error code that later checks see, and counts are bounded by the bytes still in the file.
 */
#include "addon/document/FileArchive.hpp"

#include <cstdio>
#include <cstring>

#include "addon/document/StreamCodec.hpp"

namespace {

std::FILE* OpenPath(const GS::UniString& path, const char* mode)
{
    // A path that gives no UTF-8 bytes opens nothing.
    const std::string utf8 = quad::ToBytes(path, CC_UTF8);
    if (utf8.empty())
        return nullptr;
    return CQelFileIO::Fopen(utf8.c_str(), mode);
}

// The size of a file opened for reading, taken once: seeking to the end on
// every count would throw away the stream's buffer each time.
long long SizeOf(std::FILE* file)
{
    // Returns 0 when seeking or telling fails, and rewinds so that reading starts at the first
    // byte.
    if (file == nullptr || std::fseek(file, 0, SEEK_END) != 0)
        return 0;
    const long end = std::ftell(file);
    std::rewind(file);
    return end > 0 ? end : 0;
}

long long RemainingIn(std::FILE* file, long long size)
{
    if (file == nullptr)
        return 0;
    const long here = std::ftell(file);
    // Example: a size of 100 at position 60 leaves 40; a position at or past the size, or a failed
    // ftell, leaves 0.
    return here >= 0 && size > here ? size - here : 0;
}

void CloseFile(CQelFileIO& file)
{
    if (file.m_pStream != nullptr)
        file.Close();
}

} // namespace

// CFileArchive

CFileArchive::CFileArchive(const GS::UniString& path) : m_Path(path) {}

CFileArchive::~CFileArchive()
{
    // A borrowed stream belongs to its caller, so it is detached before closing and stays open.
    if (m_bBorrowed)
        m_File.m_pStream = nullptr;
    CloseFile(m_File);
}

int CFileArchive::Open()
{
    m_bLoading = true;
    m_File.m_pStream = OpenPath(m_Path, "rb");
    if (m_File.m_pStream == nullptr) {
        m_Error = 1;
        return 1;
    }
    // The size is taken before the version is read. A file too short for the version sets the
    // error here, and the caller sees it through GetError.
    m_Size = SizeOf(m_File.m_pStream);
    *this >> m_Version;
    return 0;
}

int CFileArchive::Save(int version)
{
    return Begin(OpenPath(m_Path, "wb"), false, version);
}

// This overload borrows the stream: the archive writes into it but never closes it.
int CFileArchive::Save(CQelFileIO& stream, int version)
{
    return Begin(stream.m_pStream, true, version);
}

int CFileArchive::Begin(std::FILE* stream, bool borrowed, int version)
{
    m_bLoading = false;
    m_Size = 0;
    m_File.m_pStream = stream;
    m_bBorrowed = borrowed;
    if (m_File.m_pStream == nullptr) {
        m_Error = 1;
        return 1;
    }
    m_Version = version;
    *this << m_Version;
    return 0;
}

void CFileArchive::SetError(int code)
{
    m_Error = code;
}

long CFileArchive::Write(const void* data, std::size_t size)
{
    // A zero size also counts as a failure. Code 3 marks a failed read or write, code 1 a failed
    // open.
    if (m_File.m_pStream == nullptr || size == 0
        || std::fwrite(data, size, 1, m_File.m_pStream) != 1) {
        m_Error = 3;
        return 0;
    }
    return 1;
}

long CFileArchive::Read(void* data, std::size_t size)
{
    if (m_File.m_pStream == nullptr || size == 0
        || std::fread(data, size, 1, m_File.m_pStream) != 1) {
        m_Error = 3;
        return 0;
    }
    return 1;
}

CFileArchive& CFileArchive::operator<<(bool value) { Write(&value, sizeof value); return *this; }
CFileArchive& CFileArchive::operator<<(short value) { Write(&value, sizeof value); return *this; }
CFileArchive& CFileArchive::operator<<(int value) { Write(&value, sizeof value); return *this; }
CFileArchive& CFileArchive::operator<<(float value) { Write(&value, sizeof value); return *this; }
CFileArchive& CFileArchive::operator<<(double value) { Write(&value, sizeof value); return *this; }

CFileArchive& CFileArchive::operator<<(const char* text)
{
    // A null text is written as the empty string.
    WriteText(text ? std::string(text) : std::string());
    return *this;
}

CFileArchive& CFileArchive::operator<<(const GS::Guid& guid)
{
    WriteText(quad::GuidToText(guid));
    return *this;
}

CFileArchive& CFileArchive::operator<<(const std::string& text)
{
    WriteText(text);
    return *this;
}

CFileArchive& CFileArchive::operator<<(const GS::UniString& text)
{
    WriteText(quad::ToBytes(text, CC_Default));
    return *this;
}

CFileArchive& CFileArchive::operator>>(bool& value)
{
    // Only 0 and 1 are stored; any other byte reads as true.
    unsigned char byte = 0;
    if (Read(&byte, 1))
        value = byte != 0;
    return *this;
}

CFileArchive& CFileArchive::operator>>(short& value) { Read(&value, sizeof value); return *this; }
CFileArchive& CFileArchive::operator>>(int& value) { Read(&value, sizeof value); return *this; }
CFileArchive& CFileArchive::operator>>(float& value) { Read(&value, sizeof value); return *this; }
CFileArchive& CFileArchive::operator>>(double& value) { Read(&value, sizeof value); return *this; }

CFileArchive& CFileArchive::operator>>(GS::Guid& guid)
{
    std::string text;
    // A GUID is stored as text; text that does not parse sets error 3.
    if (ReadText(text, quad::kGuidTextRoom) && !quad::GuidFromText(text, guid))
        m_Error = 3;
    return *this;
}

CFileArchive& CFileArchive::operator>>(std::string& text)
{
    ReadText(text, quad::kMaxStoredText + 1);
    return *this;
}

CFileArchive& CFileArchive::operator>>(GS::UniString& text)
{
    std::string bytes;
    // Texts are stored in the default code; a failed read leaves text unchanged.
    if (ReadText(bytes, quad::kMaxStoredText + 1))
        text = quad::FromBytes(bytes, CC_Default);
    return *this;
}

long CFileArchive::Serialize(bool& value)
{
    // Writing stores the bool as one byte, the same count the reader takes.
    if (!m_bLoading)
        return Write(&value, 1);
    unsigned char byte = 0;
    if (!Read(&byte, 1))
        return 0;
    value = byte != 0;
    return 1;
}

// Each Serialize picks read or write by m_bLoading, so one function serves both directions.
long CFileArchive::Serialize(short& value) { return m_bLoading ? Read(&value, sizeof value) : Write(&value, sizeof value); }
long CFileArchive::Serialize(int& value) { return m_bLoading ? Read(&value, sizeof value) : Write(&value, sizeof value); }
long CFileArchive::Serialize(float& value) { return m_bLoading ? Read(&value, sizeof value) : Write(&value, sizeof value); }
long CFileArchive::Serialize(double& value) { return m_bLoading ? Read(&value, sizeof value) : Write(&value, sizeof value); }

void CFileArchive::Serialize(GS::Guid& guid)
{
    m_bLoading ? (*this >> guid) : (*this << guid);
}

void CFileArchive::Serialize(std::string& text)
{
    m_bLoading ? (*this >> text) : (*this << text);
}

void CFileArchive::Serialize(GS::UniString& text)
{
    m_bLoading ? (*this >> text) : (*this << text);
}

void CFileArchive::SaveAttribute(API_AttrTypeID type, short index, GSCharCode charSet)
{
    WriteText(quad::ToBytes(quad::AttributeName(type, index), charSet));
}

void CFileArchive::LoadAttribute(API_AttrTypeID type, short& index, GSCharCode charSet)
{
    std::string name;
    if (ReadText(name, quad::kAttrNameRoom))
        index = name.empty() ? 0 : quad::AttributeIndex(type, quad::FromBytes(name, charSet));
}

void CFileArchive::SerializeAttribute(API_AttrTypeID type, short& index, GSCharCode charSet)
{
    if (m_bLoading)
        LoadAttribute(type, index, charSet);
    else
        SaveAttribute(type, index, charSet);
}

long long CFileArchive::GetRemaining()
{
    return RemainingIn(m_File.m_pStream, m_Size);
}

bool CFileArchive::ReadCount(int& count, long long minBytes)
{
    if (m_Error != 0)
        return false;
    int read = 0;
    *this >> read;
    if (m_Error != 0)
        return false;
    // Example: with 100 bytes left and 31 bytes per record, counts 0 to 3 pass and 4 fails. A
    // minBytes of 0 or less counts as 1.
    if (read < 0 || read > GetRemaining() / (minBytes > 0 ? minBytes : 1)) {
        m_Error = 3;
        return false;
    }
    count = read;
    return true;
}

bool CFileArchive::ReadChars(char* buffer, std::size_t size)
{
    if (size == 0) {
        m_Error = 3;
        return false;
    }
    // Cleared first so that a failed read leaves an empty string in the buffer.
    buffer[0] = '\0';
    std::string text;
    if (!ReadText(text, size))
        return false;
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return true;
}

bool CFileArchive::ReadText(std::string& text, std::size_t room)
{
    const quad::TextRead result = quad::ReadStoredText(
        [this](void* p, std::size_t n) { return Read(p, n) == 1; }, text, room);
    // Only a bad stored length sets the error here; a failed byte read has already set it in Read.
    if (result == quad::TextRead::BadLength)
        m_Error = 3;
    return result == quad::TextRead::Ok;
}

void CFileArchive::WriteText(const std::string& text)
{
    if (!quad::WriteStoredText([this](const void* p, std::size_t n) { return Write(p, n) == 1; },
                               text.c_str(), text.size()))
        m_Error = 3;
}

// CFileArchiveNew

CFileArchiveNew::CFileArchiveNew()
{
    // A new archive is in reading mode until Save is called.
    m_bOpen = true;
}

CFileArchiveNew::~CFileArchiveNew()
{
    // This archive always owns its stream, so it closes it without checking a borrow flag.
    CloseFile(m_File);
}

int CFileArchiveNew::Open(const GS::UniString& path)
{
    m_bOpen = true;
    m_File.m_pStream = OpenPath(path, "rb");
    if (m_File.m_pStream == nullptr) {
        m_Error = 1;
        return 1;
    }
    m_Size = SizeOf(m_File.m_pStream);
    *this >> m_Version;
    return 0;
}

int CFileArchiveNew::Save(const GS::UniString& path, int version)
{
    m_bOpen = false;
    m_Size = 0;
    m_File.m_pStream = OpenPath(path, "wb");
    if (m_File.m_pStream == nullptr) {
        m_Error = 1;
        return 1;
    }
    m_Version = version;
    *this << m_Version;
    return 0;
}

long long CFileArchiveNew::GetRemaining()
{
    return RemainingIn(m_File.m_pStream, m_Size);
}

bool CFileArchiveNew::WriteBytes(const void* data, std::size_t size)
{
    if (m_File.m_pStream == nullptr || size == 0
        || std::fwrite(data, size, 1, m_File.m_pStream) != 1) {
        m_Error = 3;
        return false;
    }
    return true;
}

bool CFileArchiveNew::ReadBytes(void* data, std::size_t size)
{
    if (m_File.m_pStream == nullptr || size == 0
        || std::fread(data, size, 1, m_File.m_pStream) != 1) {
        // A failed read sets code 2 here, not 3 as in CFileArchive.
        m_Error = 2;
        return false;
    }
    return true;
}

void CFileArchiveNew::RefuseRecord()
{
    // Refusing a record during a read sets 2, the code of a failed read; during a write it sets 3.
    m_Error = m_bOpen ? 2 : 3;
}
