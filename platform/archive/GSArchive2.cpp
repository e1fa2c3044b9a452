/*
 * Reads or writes a record in the host's named module data block through one byte handle and the
 * cursor m_Pos. Open loads the block and switches to reading. Save(version) switches to writing
 * into a fresh empty handle. When writing, the destructor stores that handle under the name, then
 * frees it. Each Serialize overload reads or writes by mode, so one routine serves both directions
 * when the fields are visited in the same order.
 */
#include "platform/archive/GSArchive2.hpp"

#include "platform/gsutil/GSUtil.hpp"

#include <cstring>
#include <vector>

CGSArchive2::CGSArchive2(const char* name) : m_Pos(0), m_ModulData{}, m_Name(name != nullptr ? name : "") {}

CGSArchive2::~CGSArchive2()
{
    if (!m_bLoading && m_ModulData.dataHdl != nullptr)
        ACAPI_ModulData_Store(&m_ModulData, m_Name);
    BMKillHandle(&m_ModulData.dataHdl);
}

bool CGSArchive2::Open()
{
    m_bLoading = true;
    // On failure the handle is freed, so later reads throw 1u. The loading mode also keeps the
    // destructor from storing.
    if (ACAPI_ModulData_GetInfo(&m_ModulData, m_Name) != NoError ||
        ACAPI_ModulData_Get(&m_ModulData, m_Name) != NoError) {
        BMKillHandle(&m_ModulData.dataHdl);
        return false;
    }
    return true;
}

void CGSArchive2::Save(int version)
{
    m_bLoading = false;
    m_ModulData.dataVersion = version;
    m_ModulData.platformSign = GS_ACTUAL_PLATFORM_SIGN;
    BMKillHandle(&m_ModulData.dataHdl);
    m_ModulData.dataHdl = BMAllocateHandle(0, 0, 0);
}

bool CGSArchive2::IsHaveData(const char* name)
{
    API_ModulData info{};
    GSErrCode err = ACAPI_ModulData_GetInfo(&info, GS::UniString(name != nullptr ? name : "", CC_Default));
    BMKillHandle(&info.dataHdl);
    return err == NoError;
}

int CGSArchive2::GetSize() const
{
    return BMGetHandleSize(m_ModulData.dataHdl);
}

void CGSArchive2::Write(const void* source, int count)
{
    // Without a handle (Save not called, or no memory) nothing is kept.
    if (m_ModulData.dataHdl == nullptr || count <= 0)
        return;
    // The handle grows to exactly m_Pos + count, with new bytes cleared. If it cannot grow, the
    // bytes are dropped and m_Pos stays.
    if (BMGetHandleSize(m_ModulData.dataHdl) < m_Pos + count &&
        BMReallocHandle(m_ModulData.dataHdl, m_Pos + count, REALLOC_CLEAR, 0) == nullptr)
        return;
    std::memcpy(*m_ModulData.dataHdl + m_Pos, source, static_cast<std::size_t>(count));
    m_Pos += count;
}

void CGSArchive2::Read(void* destination, int count)
{
    // Failures are thrown as unsigned codes: 1u without data, 2u when fewer than count bytes
    // remain.
    if (m_ModulData.dataHdl == nullptr)
        throw 1u;
    if (count < 0 || BMGetHandleSize(m_ModulData.dataHdl) - m_Pos < count)
        throw 2u;
    std::memcpy(destination, *m_ModulData.dataHdl + m_Pos, static_cast<std::size_t>(count));
    m_Pos += count;
}

template <class T>
void CGSArchive2::Raw(T& value)
{
    if (m_bLoading)
        Read(&value, sizeof(T));
    else
        Write(&value, sizeof(T));
}

void CGSArchive2::Serialize(bool& value)
{
    // Stored as one byte; any non-zero byte reads as true.
    unsigned char b = value ? 1 : 0;
    Raw(b);
    value = b != 0;
}

void CGSArchive2::Serialize(double& value) { Raw(value); }
void CGSArchive2::Serialize(float& value) { Raw(value); }
void CGSArchive2::Serialize(short& value) { Raw(value); }
void CGSArchive2::Serialize(int& value) { Raw(value); }

void CGSArchive2::Serialize(char* buffer, int bufferSize)
{
    if (m_bLoading) {
        short length = 0;
        Read(&length, sizeof(length));
        // A stored text that does not fit the caller's buffer (or a negative
        // length) is refused as a record that ends early.
        if (length < 0 || length + 1 > bufferSize)
            throw 2u;
        // The stored nul is read too, then the terminator is set whatever that byte held.
        Read(buffer, length + 1);
        buffer[length] = '\0';
        return;
    }
    // Written as a short length, the text and a nul. The length counts at most bufferSize bytes.
    short length = static_cast<short>(strnlen(buffer, static_cast<std::size_t>(bufferSize > 0 ? bufferSize : 0)));
    Write(&length, sizeof(length));
    Write(buffer, length);
    const char nul = '\0';
    Write(&nul, 1);
}

void CGSArchive2::Serialize(std::string& value)
{
    if (m_bLoading) {
        int length = 0;
        Read(&length, sizeof(length));
        // The length is checked against the bytes left before the buffer is allocated, and the
        // text ends at the first nul read. Example: a three-letter text takes an int length plus 4
        // bytes.
        if (length < 0 || length > GetSize() - m_Pos - 1)
            throw 2u;
        std::vector<char> bytes(static_cast<std::size_t>(length) + 1);
        Read(bytes.data(), length + 1);
        value.assign(bytes.data(), strnlen(bytes.data(), bytes.size()));
        return;
    }
    int length = static_cast<int>(value.size());
    Write(&length, sizeof(length));
    Write(value.c_str(), length + 1);
}

void CGSArchive2::Serialize(GS::UniString& value)
{
    // Both directions go through std::string in the CC_Default code page.
    if (m_bLoading) {
        std::string bytes;
        Serialize(bytes);
        value = GS::UniString(bytes.c_str(), CC_Default);
        return;
    }
    std::string bytes = value.ToCStr(CC_Default).Get();
    Serialize(bytes);
}

void CGSArchive2::Serialize(CBrep2QEL::TYPE& value)
{
    // The enum is kept as a 16-bit integer.
    std::int16_t stored = value;
    Raw(stored);
    value = static_cast<CBrep2QEL::TYPE>(stored);
}

void CGSArchive2::SerializeAttribute(API_AttrTypeID type, short& index, GSCharCode code)
{
    // Attributes are stored by name, not index. Writing looks the name up and truncates it to the
    // buffer in the given code page, and reading searches for the attribute by that name.
    char name[AttributeNameBuffer] = {};
    if (m_bLoading) {
        Serialize(name, AttributeNameBuffer);
        GS::UniString uname(name, code);
        index = CGSUtil::GSSearchAttribute(type, uname.ToUStr());
        return;
    }
    GS::UniString uname;
    CGSUtil::GetAttrName(type, index, uname);
    CHTruncate(uname.ToCStr(code).Get(), name, AttributeNameBuffer, code);
    Serialize(name, AttributeNameBuffer);
}
