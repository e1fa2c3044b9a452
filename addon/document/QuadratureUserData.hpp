#pragma once
// The stream over one element's user-data record of the add-on: values are
// collected in memory and stored on the element when the stream closes, or
// the element's record is loaded and handed out value by value. The record
// begins with the user-data type as a 4-byte value. Reading past its end
// throws the unsigned code 2 (1 when no record was loaded); every reader
// catches them.

#include <cstddef>

#include "ACAPinc.h"
#include "platform/userdata/MyUserData.hpp"

class CQuadratureUserDataCore {
public:
    enum MODE { MODE_CLOSE = -1, MODE_READ = 0, MODE_WRITE = 1 };

    static constexpr unsigned short kPlatformSign = 0x5757;

    CQuadratureUserDataCore();
    virtual ~CQuadratureUserDataCore();

    CQuadratureUserDataCore(const CQuadratureUserDataCore&) = delete;
    CQuadratureUserDataCore& operator=(const CQuadratureUserDataCore&) = delete;

    void Open(MODE mode, API_Elem_Head* head);
    void Close();

    int GetError() const { return m_Error; }
    // True exactly while the stream reads.
    bool IsOpen() const { return m_Mode == MODE_READ; }
    // 700 (TYPE_QUADRATURE) for this add-on's records.
    void SetUserDataType(CMyUserDataCore::TYPE type) { m_UserDataType = type; }
    CMyUserDataCore::TYPE GetUserDataType() const { return m_UserDataType; }
    void SetVersion(short version) { m_UserData.dataVersion = version; }
    short GetVersion() const { return m_UserData.dataVersion; }
    unsigned short GetPlatformSign() const { return m_UserData.platformSign; }
    int GetDataSize() const;
    bool IsEOF() const { return m_Pos == GetDataSize(); }

    CQuadratureUserDataCore& operator<<(CMyUserDataCore::TYPE type);
    CQuadratureUserDataCore& operator<<(bool value);
    CQuadratureUserDataCore& operator<<(short value);
    CQuadratureUserDataCore& operator<<(int value);
    CQuadratureUserDataCore& operator<<(long long value);
    CQuadratureUserDataCore& operator<<(double value);
    CQuadratureUserDataCore& operator<<(const char* text);
    CQuadratureUserDataCore& operator<<(GS::Guid& guid);

    CQuadratureUserDataCore& operator>>(CMyUserDataCore::TYPE& type);
    CQuadratureUserDataCore& operator>>(bool& value);
    CQuadratureUserDataCore& operator>>(short& value);
    CQuadratureUserDataCore& operator>>(int& value);
    CQuadratureUserDataCore& operator>>(long long& value);
    CQuadratureUserDataCore& operator>>(double& value);
    // A text into the caller's buffer; one that does not fit is refused
    // like a read past the end.
    template <std::size_t N>
    CQuadratureUserDataCore& operator>>(char (&buffer)[N]) { ReadChars(buffer, N); return *this; }
    CQuadratureUserDataCore& operator>>(GS::Guid& guid);

private:
    void Write(const void* data, std::size_t size);
    void Read(void* data, std::size_t size);
    void ReadChars(char* buffer, std::size_t size);
    void FreeMemory();

    API_ElementUserData m_UserData{};
    API_Elem_Head* m_pHead = nullptr;
    int m_Pos = 0;
    MODE m_Mode = MODE_CLOSE;
    CMyUserDataCore::TYPE m_UserDataType = CMyUserDataCore::TYPE_NONE;
    int m_Error = 0;
};
