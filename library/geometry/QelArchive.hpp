#pragma once
// The library's class-tagged archive: one file, open for reading or for
// writing, starting with a 4-byte format version, then raw little-endian
// values as each class's Serialize puts them. The error code is sticky: once
// set it is never cleared, and callers test it after a record.

#include "library/geometry/QelFlatPoint.hpp"

#include <concepts>
#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

template <class T>
concept QelArchiveScalar =
    std::same_as<T, bool> || std::same_as<T, char> || std::same_as<T, signed char> || std::same_as<T, unsigned char> || std::same_as<T, short>
    || std::same_as<T, unsigned short> || std::same_as<T, int> || std::same_as<T, unsigned int>
    || std::same_as<T, float> || std::same_as<T, double> || std::same_as<T, XY_FPAIR>;

class CQelArchive2 {
public:
    enum ERRORCODE {
        ERR_NONE = 0,
        ERR_OPEN = 1,
        ERR_SHORT = 3,        // a read or write moved fewer bytes than asked
        ERR_BLOCK = 4,        // a read ran past the guarded block end
        ERR_VERSION = 5,      // the reader does not handle this version
    };

    explicit CQelArchive2(const char* fileName);
    ~CQelArchive2();
    CQelArchive2(const CQelArchive2&) = delete;
    CQelArchive2& operator=(const CQelArchive2&) = delete;

    int Open();
    int Save(int version);
    int Close();

    int GetVersion() const { return m_Version; }
    int GetError() const { return m_Error; }
    void SetDifferentVersion() { m_Error = ERR_VERSION; }
    void SetIgnoreCheck(bool ignore) { m_bIgnoreCheck = ignore; }
    // True while open for reading: it decides the direction of Serialize.
    bool IsLoading() const { return m_bOpen; }

    // Each returns whether the whole length moved; a short move sets error 3.
    bool Write(const void* data, int length);
    bool Read(void* data, int length);

    void SetBlockSize(unsigned int size);
    unsigned int GetBlockEnd() const { return m_BlockEnd; }

    int MoveBegin();
    int MoveEnd();
    int Move(unsigned int offset);
    int MoveOffset(unsigned int offset);
    unsigned int GetFilePointer();
    unsigned int GetFileSize();

    template <QelArchiveScalar T>
    CQelArchive2& operator<<(T value)
    {
        WriteScalar(value);
        return *this;
    }
    CQelArchive2& operator<<(const char* text);
    CQelArchive2& operator<<(const std::string& text);

    template <QelArchiveScalar T>
    CQelArchive2& operator>>(T& value)
    {
        ReadScalar(value);
        return *this;
    }
    CQelArchive2& operator>>(std::string& text);
    // Reads into a caller's buffer, never past its end.
    template <std::size_t N>
    CQelArchive2& operator>>(char (&buffer)[N])
    {
        ReadString(buffer, N);
        return *this;
    }

    template <QelArchiveScalar T>
    void Serialize(T& value)
    {
        if (m_bOpen)
            ReadScalar(value);
        else
            WriteScalar(value);
    }
    void Serialize(std::string& text);
    template <std::size_t N>
    void Serialize(char (&buffer)[N])
    {
        Serialize(buffer, N);
    }
    void Serialize(char* buffer, std::size_t size);

    // A string: 2-byte length n, the n bytes and a zero. A length that is
    // negative or does not fit the buffer leaves the buffer empty and sets
    // error 3.
    void WriteString(const char* text, std::size_t length);
    void ReadString(char* buffer, std::size_t size);

    // The class-name tag that starts a record from the given version on;
    // read back and skipped without comparing.
    void SerializeClassTag(const char* className, int fromVersion);

    // Checks a count just read before anything is sized by it: it must not
    // be negative and its elements, at elementBytes each at least, must fit
    // the rest of the file. Elements that store nothing are counted over
    // the whole archive, since the file cannot bound them. Sets error 3 and
    // answers false otherwise.
    bool CheckCount(int count, std::size_t elementBytes);

private:
    template <class T>
    void WriteScalar(T value)
    {
        if constexpr (std::same_as<T, bool>) {
            unsigned char byte = value ? 1 : 0;
            Write(&byte, 1);
        } else {
            Write(&value, static_cast<int>(sizeof value));
        }
    }

    template <class T>
    void ReadScalar(T& value)
    {
        if constexpr (std::same_as<T, bool>) {
            unsigned char byte = 0;
            if (Read(&byte, 1)) value = byte != 0;
        } else {
            T tmp;
            if (Read(&tmp, static_cast<int>(sizeof tmp))) value = tmp;
        }
    }

    // The n + 1 bytes of a stored string, the last forced to zero; false,
    // and nothing kept, for a damaged length or a short read.
    bool ReadStringBytes(std::vector<char>& bytes);
    void CloseStream();
    int Seek(long offset, int origin);

    bool m_bOpen = true;
    std::FILE* m_pFile = nullptr;
    std::string m_FileName;
    int m_Version = 0;
    int m_Error = ERR_NONE;
    unsigned int m_BlockEnd = 0;
    bool m_bIgnoreCheck = false;
    long long m_EmptyElements = 0; // read since Open
};

// A list record: the count, then each element through serializeElement
// (bool (element&)). Reading checks the count (at least minElementBytes an
// element) before the list is sized by it.
template <class List, class Fn>
bool QelSerializeList(CQelArchive2& ar, List& list, std::size_t minElementBytes, Fn serializeElement)
{
    int n = static_cast<int>(list.size());
    if (ar.IsLoading()) {
        ar >> n;
        if (ar.GetError() != 0 || !ar.CheckCount(n, minElementBytes)) return false;
        list.resize(static_cast<std::size_t>(n));
    } else {
        ar << n;
    }
    for (auto& element : list)
        if (!serializeElement(element)) return false;
    return ar.GetError() == 0;
}

// The same for elements with a Serialize of their own.
template <class List>
bool QelSerializeList(CQelArchive2& ar, List& list, std::size_t minElementBytes)
{
    return QelSerializeList(ar, list, minElementBytes, [&ar](auto& element) { return element.Serialize(ar); });
}
