#pragma once
// Binary streams over a plain file: CFileArchive, the settings file's stream
// with a sticky error code tested after every field, and CFileArchiveNew, the
// document stream (CArchive) over a file.

#include <cstddef>
#include <cstdio>
#include <string>

#include "ACAPinc.h"
#include "addon/document/Archive.hpp"
#include "library/core/QelFileIO.hpp"

class CFileArchive {
public:
    explicit CFileArchive(const GS::UniString& path);
    virtual ~CFileArchive();

    CFileArchive(const CFileArchive&) = delete;
    CFileArchive& operator=(const CFileArchive&) = delete;

    // Opens the file for reading and reads its 4-byte version; 1 when it
    // cannot be opened, else 0 (a missing version leaves error 3).
    int Open();
    // Creates or truncates the file and writes the version; 1 when the
    // file cannot be created, else 0.
    int Save(int version);
    // Writes the version and then the record into a stream its owner opened
    // and closes; 1 without a stream, else 0.
    int Save(CQelFileIO& stream, int version);

    int GetError() const { return m_Error; }
    int GetVersion() const { return m_Version; }
    bool IsLoading() const { return m_bLoading; }
    // Marks the stream failed (code 3 unless given), as a record reader does
    // when the data it read cannot be taken.
    void SetError(int code = 3);

    CFileArchive& operator<<(bool value);
    CFileArchive& operator<<(short value);
    CFileArchive& operator<<(int value);
    CFileArchive& operator<<(float value);
    CFileArchive& operator<<(double value);
    CFileArchive& operator<<(const char* text);
    CFileArchive& operator<<(const GS::Guid& guid);
    CFileArchive& operator<<(const std::string& text);
    CFileArchive& operator<<(const GS::UniString& text);

    CFileArchive& operator>>(bool& value);
    CFileArchive& operator>>(short& value);
    CFileArchive& operator>>(int& value);
    CFileArchive& operator>>(float& value);
    CFileArchive& operator>>(double& value);
    // A text into the caller's buffer; one that does not fit is refused.
    template <std::size_t N>
    CFileArchive& operator>>(char (&buffer)[N]) { ReadChars(buffer, N); return *this; }
    CFileArchive& operator>>(GS::Guid& guid);
    CFileArchive& operator>>(std::string& text);
    CFileArchive& operator>>(GS::UniString& text);

    // Raw bytes as one item: 1 on success, 0 on failure (error 3).
    long Write(const void* data, std::size_t size);
    long Read(void* data, std::size_t size);

    long Serialize(bool& value);
    long Serialize(short& value);
    long Serialize(int& value);
    long Serialize(float& value);
    long Serialize(double& value);
    void Serialize(GS::Guid& guid);
    void Serialize(std::string& text);
    void Serialize(GS::UniString& text);

    void SaveAttribute(API_AttrTypeID type, short index, GSCharCode charSet);
    void LoadAttribute(API_AttrTypeID type, short& index, GSCharCode charSet);
    void SerializeAttribute(API_AttrTypeID type, short& index, GSCharCode charSet);

    // Bytes left after the current position; readers bound counts by it.
    long long GetRemaining();
    // Reads a list's count while the stream has no error; a negative count,
    // or one of more records of at least `minBytes` than the rest of the
    // file can hold, fails the stream. True when the count can be used.
    bool ReadCount(int& count, long long minBytes);

private:
    int Begin(std::FILE* stream, bool borrowed, int version);
    bool ReadChars(char* buffer, std::size_t size);
    bool ReadText(std::string& text, std::size_t room);
    void WriteText(const std::string& text);

    bool m_bLoading = true;
    bool m_bBorrowed = false; // the stream is the caller's: it is not closed here
    CQelFileIO m_File;
    GS::UniString m_Path;
    long long m_Size = 0; // of the file read; nothing is left to read of one written
    int m_Version = 0;
    int m_Error = 0;
};

class CFileArchiveNew : public CArchive {
public:
    CFileArchiveNew();
    ~CFileArchiveNew() override;

    int Open(const GS::UniString& path);
    int Save(const GS::UniString& path, int version);

    int GetError() const { return m_Error; }
    int GetVersion() override { return m_Version; }
    int GetFilePointer() override { return 0; }
    long long GetRemaining() override;

protected:
    bool WriteBytes(const void* data, std::size_t size) override;
    bool ReadBytes(void* data, std::size_t size) override;
    void RefuseRecord() override;

private:
    CQelFileIO m_File;
    long long m_Size = 0; // of the file read; nothing is left to read of one written
    int m_Version = 0;
    int m_Error = 0;
};
