/*
 * Implements the byte encoding behind CArchive and a stream over a host module-data record.
 * Numbers are written as their raw in-memory bytes. Texts, GUIDs (as text) and attributes (by
 * name) go through the length-bounded stored-text helpers. Each Serialize member reads or writes
 * depending on m_bOpen, so one field list serves both directions. In CArchiveOld, Open loads a
 * record for reading and Save starts an empty, growing buffer for writing; Store, TakeWritten or
 * the destructor then finish a write once, and damaged input is rejected through RefuseRecord,
 * which throws.
 */
#include "addon/document/Archive.hpp"

#include <cstring>

#include "addon/document/StreamCodec.hpp"
#include "library/core/QelAssert.hpp"

namespace {

// Stamped into the descriptor of every record that Save starts.
constexpr unsigned short kPlatformSign = 0x5757;

} // namespace

// CArchive

CArchive::~CArchive() = default;

// The stored form is the object representation of T, so it follows the host's size and byte order
// for that type; a failed write is not reported to the caller.
template <class T>
CArchive& CArchive::WriteValue(T value)
{
    WriteBytes(&value, sizeof value);
    return *this;
}

template <class T>
CArchive& CArchive::ReadValue(T& value)
{
    // A value that could not be read leaves the target as it was.
    T read{};
    if (ReadBytes(&read, sizeof read))
        value = read;
    return *this;
}

// The same call inside a record's Serialize therefore reads the field when the stream reads and
// writes it otherwise.
template <class T>
void CArchive::SerializeValue(T& value)
{
    if (m_bOpen)
        *this >> value;
    else
        *this << value;
}

CArchive& CArchive::operator<<(bool value) { return WriteValue(value); }
CArchive& CArchive::operator<<(double value) { return WriteValue(value); }
CArchive& CArchive::operator<<(float value) { return WriteValue(value); }
CArchive& CArchive::operator<<(short value) { return WriteValue(value); }
CArchive& CArchive::operator<<(int value) { return WriteValue(value); }
CArchive& CArchive::operator<<(long long value) { return WriteValue(value); }

// A null pointer is written as an empty text; the length comes from strlen, so the text ends at
// its first zero byte.
CArchive& CArchive::operator<<(const char* text)
{
    const char* t = text ? text : "";
    WriteText(t, std::strlen(t));
    return *this;
}

// A GUID is stored as its text form and parsed back by operator>> within kGuidTextRoom.
CArchive& CArchive::operator<<(const GS::Guid& guid)
{
    const std::string text = quad::GuidToText(guid);
    WriteText(text.c_str(), text.size());
    return *this;
}

CArchive& CArchive::operator<<(const std::string& text)
{
    WriteText(text.c_str(), text.size());
    return *this;
}

// Encoded to CC_Default bytes here and decoded with the same code page when read back.
CArchive& CArchive::operator<<(const GS::UniString& text)
{
    const std::string bytes = quad::ToBytes(text, CC_Default);
    WriteText(bytes.c_str(), bytes.size());
    return *this;
}

CArchive& CArchive::operator>>(bool& value)
{
    // A stored bool is one byte, 0 or 1; any other byte reads as true.
    unsigned char byte = 0;
    if (ReadBytes(&byte, 1))
        value = byte != 0;
    return *this;
}
CArchive& CArchive::operator>>(double& value) { return ReadValue(value); }
CArchive& CArchive::operator>>(float& value) { return ReadValue(value); }
CArchive& CArchive::operator>>(short& value) { return ReadValue(value); }
CArchive& CArchive::operator>>(int& value) { return ReadValue(value); }
CArchive& CArchive::operator>>(long long& value) { return ReadValue(value); }

CArchive& CArchive::operator>>(GS::Guid& guid)
{
    std::string text;
    // A text that was read but does not parse as a GUID rejects the whole record; a failed read
    // leaves guid unchanged.
    if (ReadText(text, quad::kGuidTextRoom) && !quad::GuidFromText(text, guid))
        RefuseRecord();
    return *this;
}

CArchive& CArchive::operator>>(std::string& text)
{
    std::string read;
    // The room counts the terminator, as ReadChars passes its buffer size, so the extra one lets
    // through the longest text WriteText accepts.
    if (ReadText(read, quad::kMaxStoredText + 1))
        text = std::move(read);
    return *this;
}

CArchive& CArchive::operator>>(GS::UniString& text)
{
    std::string read;
    if (ReadText(read, quad::kMaxStoredText + 1))
        text = quad::FromBytes(read, CC_Default);
    return *this;
}

void CArchive::SaveAttribute(API_AttrTypeID type, short index, GSCharCode charSet)
{
    // Attributes are stored by name, not by index, and are looked up again by name when loaded.
    const std::string name = quad::ToBytes(quad::AttributeName(type, index), charSet);
    WriteText(name.c_str(), name.size());
}

bool CArchive::LoadAttribute(API_AttrTypeID type, short& index, GSCharCode charSet)
{
    std::string name;
    if (!ReadText(name, quad::kAttrNameRoom + 8))
        return false;
    index = name.empty() ? 0 : quad::AttributeIndex(type, quad::FromBytes(name, charSet));
    return !name.empty();
}

void CArchive::Serialize(bool& value) { SerializeValue(value); }
void CArchive::Serialize(double& value) { SerializeValue(value); }
void CArchive::Serialize(float& value) { SerializeValue(value); }
void CArchive::Serialize(short& value) { SerializeValue(value); }
void CArchive::Serialize(int& value) { SerializeValue(value); }
void CArchive::Serialize(long long& value) { SerializeValue(value); }
void CArchive::Serialize(GS::Guid& guid) { SerializeValue(guid); }
void CArchive::Serialize(std::string& text) { SerializeValue(text); }
void CArchive::Serialize(GS::UniString& text) { SerializeValue(text); }

bool CArchive::SerializeAttribute(API_AttrTypeID type, short& index, GSCharCode charSet)
{
    if (m_bOpen)
        return LoadAttribute(type, index, charSet);
    SaveAttribute(type, index, charSet);
    return true;
}

bool CArchive::SerializeCount(int& count, long long minBytes)
{
    if (!m_bOpen) {
        *this << count;
        return true;
    }
    int read = -1;
    *this >> read;
    // Example: minBytes 5 with 23 bytes left allows at most 4 records, so a stored 5 is refused; a
    // minBytes of 0 or less counts as 1. Because read starts at -1, a read that fails also ends
    // here.
    if (read < 0 || read > GetRemaining() / (minBytes > 0 ? minBytes : 1)) {
        RefuseRecord();
        return false;
    }
    count = read;
    return true;
}

// A zero size returns at once without touching the buffer; otherwise the buffer is emptied first,
// so a failed read leaves an empty string.
bool CArchive::ReadChars(char* buffer, std::size_t size)
{
    std::string text;
    if (size == 0)
        return false;
    buffer[0] = '\0';
    if (!ReadText(text, size))
        return false;
    // Copies the terminator as well; ReadText has already kept the length within size.
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return true;
}

bool CArchive::ReadText(std::string& text, std::size_t room)
{
    // BadLength, a stored length beyond the room, rejects the record; ReadFailed only returns
    // false.
    switch (quad::ReadStoredText([this](void* p, std::size_t n) { return ReadBytes(p, n); }, text, room)) {
    case quad::TextRead::Ok:
        return true;
    case quad::TextRead::BadLength:
        RefuseRecord();
        return false;
    case quad::TextRead::ReadFailed:
        break;
    }
    return false;
}

void CArchive::WriteText(const char* text, std::size_t length)
{
    // A text that is too long is refused before any of its bytes are written.
    if (length > quad::kMaxStoredText) {
        RefuseRecord();
        return;
    }
    quad::WriteStoredText([this](const void* p, std::size_t n) { return WriteBytes(p, n); }, text, length);
}

// CArchiveOld

CArchiveOld::CArchiveOld(const char* recordName)
    : m_RecordName(recordName ? recordName : "", CC_Default)
{
    // A new stream counts as reading, and nothing is loaded until Open.
    m_bOpen = true;
}

CArchiveOld::~CArchiveOld()
{
    // Only a write that was neither stored nor taken is stored here.
    if (!m_bOpen && !m_bStored)
        Store();
    FreeMemory();
}

// Marked stored so that the destructor never sends a read record back to the host.
int CArchiveOld::Open()
{
    m_bOpen = true;
    m_bStored = true;
    FreeMemory();
    m_ModulData = API_ModulData{};
    m_FilePointer = 0;
    GSErrCode err = ACAPI_ModulData_GetInfo(&m_ModulData, m_RecordName);
    if (err == NoError)
        err = ACAPI_ModulData_Get(&m_ModulData, m_RecordName);
    // On failure the buffer is released, so GetRemaining gives 0 and the first ReadBytes throws
    // 1u.
    if (err != NoError) {
        FreeMemory();
        return err;
    }
    Dump();
    return 0;
}

void CArchiveOld::Save(int version)
{
    m_bOpen = false;
    m_bStored = false;
    m_Error = 0;
    FreeMemory();
    m_ModulData = API_ModulData{};
    m_ModulData.dataVersion = version;
    m_ModulData.platformSign = kPlatformSign;
    // The handle starts empty and WriteBytes grows it; if allocation fails, m_Error makes every
    // later write fail and Store return that error.
    m_ModulData.dataHdl = BMAllocateHandle(0, ALLOCATE_CLEAR, 0);
    if (m_ModulData.dataHdl == nullptr)
        m_Error = APIERR_MEMFULL;
    m_FilePointer = 0;
}

int CArchiveOld::Store()
{
    // A write is sent to the host at most once; a write with an error is marked stored without
    // being sent.
    if (m_bOpen || m_bStored)
        return m_Error;
    m_bStored = true;
    if (m_Error != 0)
        return m_Error;
    m_Error = ACAPI_ModulData_Store(&m_ModulData, m_RecordName);
    return m_Error;
}

std::vector<char> CArchiveOld::TakeWritten()
{
    std::vector<char> bytes;
    // Copies only the first m_FilePointer bytes, and marks the record stored whether or not
    // anything was copied.
    if (!m_bOpen && !m_bStored && m_Error == 0 && m_ModulData.dataHdl != nullptr)
        bytes.assign(*m_ModulData.dataHdl, *m_ModulData.dataHdl + m_FilePointer);
    m_bStored = true;
    return bytes;
}

long long CArchiveOld::GetRemaining()
{
    if (m_ModulData.dataHdl == nullptr)
        return 0;
    // While writing, the handle grows exactly to the pointer, so this is 0.
    return static_cast<long long>(BMGetHandleSize(m_ModulData.dataHdl)) - m_FilePointer;
}

void CArchiveOld::RefuseRecord()
{
    // While writing, it also records an error so that Store and the destructor do not store the
    // record; it always throws 2u, the value a read past the end throws.
    if (!m_bOpen && m_Error == 0)
        m_Error = APIERR_GENERAL;
    throw 2u;
}

bool CArchiveOld::WriteBytes(const void* data, std::size_t size)
{
    QEL_ASSERT(!m_bOpen);
    if (m_Error != 0 || m_ModulData.dataHdl == nullptr)
        return false;
    const long long end = static_cast<long long>(m_FilePointer) + static_cast<long long>(size);
    // Keeps the end within what the int file pointer can hold.
    if (end > 0x7fffffff) {
        m_Error = APIERR_MEMFULL;
        return false;
    }
    // Grows the handle to exactly the new end: pointer 10 plus 8 bytes gives a handle of 18 bytes.
    if (BMGetHandleSize(m_ModulData.dataHdl) < end) {
        if (BMReallocHandle(m_ModulData.dataHdl, static_cast<GSSize>(end), REALLOC_CLEAR, 0) == nullptr
            || BMGetHandleSize(m_ModulData.dataHdl) < end) {
            m_Error = APIERR_MEMFULL;
            return false;
        }
    }
    std::memcpy(*m_ModulData.dataHdl + m_FilePointer, data, size);
    m_FilePointer = static_cast<int>(end);
    return true;
}

bool CArchiveOld::ReadBytes(void* data, std::size_t size)
{
    QEL_ASSERT(m_bOpen);
    // Reading does not return false; a missing buffer throws 1u and a short record throws 2u.
    if (m_ModulData.dataHdl == nullptr)
        throw 1u;
    if (static_cast<long long>(size) > GetRemaining())
        throw 2u;
    std::memcpy(data, *m_ModulData.dataHdl + m_FilePointer, size);
    m_FilePointer += static_cast<int>(size);
    return true;
}

void CArchiveOld::FreeMemory()
{
    if (m_ModulData.dataHdl != nullptr) {
        BMKillHandle(&m_ModulData.dataHdl);
        m_ModulData.dataHdl = nullptr;
    }
}
