/*
 * Builds one element's user-data record in a handle and stores it on the element, or loads that
 * record and hands it out value by value. Open starts either mode and Close ends it; the
 * destructor also calls Close. In write mode an empty handle grows with each value, and Close
 * stores it only if no write failed. Write errors are kept in m_Error and stop later writes. Read
 * errors throw instead, so the reader's catch decides what a short record means.
 */
#include "addon/document/QuadratureUserData.hpp"

#include <cstring>
#include <string>

#include "addon/document/ElementGuard.hpp"
#include "addon/document/StreamCodec.hpp"
#include "library/core/QelAssert.hpp"

namespace {

// The host's answer to a user-data read that still delivers the record.
constexpr GSErrCode kReadCountsAsSuccess = APIERR_DELETED;

} // namespace

CQuadratureUserDataCore::CQuadratureUserDataCore() = default;

CQuadratureUserDataCore::~CQuadratureUserDataCore()
{
    Close();
}

void CQuadratureUserDataCore::Open(MODE mode, API_Elem_Head* head)
{
    // Any other mode returns at once and leaves an open stream untouched; only a valid mode runs
    // Close, which stores a pending write before the fields are reset.
    if (mode != MODE_READ && mode != MODE_WRITE)
        return;
    Close();
    m_pHead = head;
    m_Error = 0;
    m_Pos = 0;
    m_UserData = API_ElementUserData{};
    if (mode == MODE_WRITE) {
        m_Mode = MODE_WRITE;
        m_UserData.platformSign = kPlatformSign;
        // The handle starts at zero bytes; Write grows it to exactly the bytes written so far.
        m_UserData.dataHdl = BMAllocateHandle(0, ALLOCATE_CLEAR, 0);
        if (m_UserData.dataHdl == nullptr) {
            m_Error = APIERR_MEMFULL;
            return;
        }
        *this << m_UserDataType;
        return;
    }
    m_Mode = MODE_READ;
    // A null head counts as a failed read (APIERR_BADPARS), with no host call.
    GSErrCode err = head ? ACAPI_Element_GetUserData(head, &m_UserData) : APIERR_BADPARS;
    if (err == kReadCountsAsSuccess)
        err = NoError;
    if (err != NoError) {
        m_Error = err;
        FreeMemory();
        return;
    }
    // A record too short for its type is no record of this add-on.
    if (GetDataSize() < static_cast<int>(sizeof(Int32))) {
        m_Error = APIERR_NOUSERDATA;
        FreeMemory();
        return;
    }
    *this >> m_UserDataType;
}

void CQuadratureUserDataCore::Close()
{
    if (m_Mode == MODE_CLOSE)
        return;
    // Only a write is stored on the element; closing a read just frees the handle.
    if (m_Mode == MODE_WRITE) {
        m_UserData.flags = 0;
        // A write that failed at any point is never stored, so the element never gets half a
        // record.
        if (m_Error == 0) {
            if (m_pHead == nullptr) {
                m_Error = APIERR_BADPARS;
            } else {
                CLayerControl layer(m_pHead->layer);
                m_Error = ACAPI_Element_SetUserData(m_pHead, &m_UserData);
                layer.Reset();
            }
        }
    }
    FreeMemory();
    m_Mode = MODE_CLOSE;
}

int CQuadratureUserDataCore::GetDataSize() const
{
    return m_UserData.dataHdl ? static_cast<int>(BMGetHandleSize(m_UserData.dataHdl)) : 0;
}

void CQuadratureUserDataCore::Write(const void* data, std::size_t size)
{
    QEL_ASSERT(m_Mode == MODE_WRITE);
    // After the first failure every later write is skipped, so m_Error keeps the first cause.
    if (m_Mode != MODE_WRITE || m_Error != 0 || m_UserData.dataHdl == nullptr)
        return;
    // The sum is computed in long long so it cannot wrap an int. With m_Pos 100 and size 8, end is
    // 108, and the handle is reallocated only while it holds fewer than 108 bytes.
    const long long end = static_cast<long long>(m_Pos) + static_cast<long long>(size);
    if (end > 0x7fffffff
        || (GetDataSize() < end
            && BMReallocHandle(m_UserData.dataHdl, static_cast<GSSize>(end), REALLOC_CLEAR, 0) == nullptr)) {
        m_Error = APIERR_MEMFULL;
        return;
    }
    std::memcpy(*m_UserData.dataHdl + m_Pos, data, size);
    m_Pos = static_cast<int>(end);
}

void CQuadratureUserDataCore::Read(void* data, std::size_t size)
{
    // Reading from a 16-byte record at position 10 with size 8 needs 18 bytes, so it throws 2 and
    // m_Pos stays at 10.
    if (m_Mode != MODE_READ || m_UserData.dataHdl == nullptr)
        throw 1u;
    if (static_cast<long long>(m_Pos) + static_cast<long long>(size) > GetDataSize())
        throw 2u;
    std::memcpy(data, *m_UserData.dataHdl + m_Pos, size);
    m_Pos += static_cast<int>(size);
}

void CQuadratureUserDataCore::FreeMemory()
{
    if (m_UserData.dataHdl != nullptr)
        BMKillHandle(&m_UserData.dataHdl);
    m_UserData.dataHdl = nullptr;
}

CQuadratureUserDataCore& CQuadratureUserDataCore::operator<<(CMyUserDataCore::TYPE type)
{
    const Int32 stored = type;
    Write(&stored, sizeof stored);
    return *this;
}

CQuadratureUserDataCore& CQuadratureUserDataCore::operator>>(CMyUserDataCore::TYPE& type)
{
    Int32 stored = 0;
    Read(&stored, sizeof stored);
    type = static_cast<CMyUserDataCore::TYPE>(stored);
    return *this;
}

// A bool is stored as one byte, whatever sizeof(bool) is.
CQuadratureUserDataCore& CQuadratureUserDataCore::operator<<(bool value) { Write(&value, 1); return *this; }
CQuadratureUserDataCore& CQuadratureUserDataCore::operator<<(short value) { Write(&value, sizeof value); return *this; }
CQuadratureUserDataCore& CQuadratureUserDataCore::operator<<(int value) { Write(&value, sizeof value); return *this; }
CQuadratureUserDataCore& CQuadratureUserDataCore::operator<<(long long value) { Write(&value, sizeof value); return *this; }
CQuadratureUserDataCore& CQuadratureUserDataCore::operator<<(double value) { Write(&value, sizeof value); return *this; }

CQuadratureUserDataCore& CQuadratureUserDataCore::operator<<(const char* text)
{
    // A null text is written as an empty one. A failed encode that did not come from a write error
    // becomes APIERR_BADPARS.
    const char* t = text ? text : "";
    if (!quad::WriteStoredText([this](const void* p, std::size_t n) { Write(p, n); return m_Error == 0; },
                               t, std::strlen(t))
        && m_Error == 0)
        m_Error = APIERR_BADPARS;
    return *this;
}

CQuadratureUserDataCore& CQuadratureUserDataCore::operator<<(GS::Guid& guid)
{
    return *this << quad::GuidToText(guid).c_str();
}

CQuadratureUserDataCore& CQuadratureUserDataCore::operator>>(bool& value)
{
    unsigned char byte = 0;
    Read(&byte, 1);
    // Any nonzero byte reads as true.
    value = byte != 0;
    return *this;
}

CQuadratureUserDataCore& CQuadratureUserDataCore::operator>>(short& value) { Read(&value, sizeof value); return *this; }
CQuadratureUserDataCore& CQuadratureUserDataCore::operator>>(int& value) { Read(&value, sizeof value); return *this; }
CQuadratureUserDataCore& CQuadratureUserDataCore::operator>>(long long& value) { Read(&value, sizeof value); return *this; }
CQuadratureUserDataCore& CQuadratureUserDataCore::operator>>(double& value) { Read(&value, sizeof value); return *this; }

void CQuadratureUserDataCore::ReadChars(char* buffer, std::size_t size)
{
    std::string text;
    // The buffer is emptied first, so after a throw it holds an empty string. A zero-size buffer
    // always throws.
    if (size > 0)
        buffer[0] = '\0';
    const quad::TextRead result = quad::ReadStoredText(
        [this](void* p, std::size_t n) { Read(p, n); return true; }, text, size);
    if (result != quad::TextRead::Ok || size == 0)
        throw 2u;
    std::memcpy(buffer, text.c_str(), text.size() + 1);
}

CQuadratureUserDataCore& CQuadratureUserDataCore::operator>>(GS::Guid& guid)
{
    char text[quad::kGuidTextRoom];
    ReadChars(text, sizeof text);
    // Text that does not parse as a GUID throws 2, the same as a short record.
    if (!quad::GuidFromText(text, guid))
        throw 2u;
    return *this;
}
