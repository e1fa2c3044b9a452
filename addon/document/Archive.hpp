#pragma once
// The document stream: CArchive, through which every part of the document
// writes and reads its stored form (one Serialize member per class, gated on
// the stream's version), and CArchiveOld, the stream over a named
// module-data record of the project.

#include <cstddef>
#include <string>
#include <vector>

#include "ACAPinc.h"

class CArchive {
public:
    virtual ~CArchive();

    // True while the stream reads, false while it writes.
    bool m_bOpen = true;

    virtual int GetVersion() = 0;

    virtual CArchive& operator<<(bool value);
    virtual CArchive& operator<<(double value);
    virtual CArchive& operator<<(float value);
    virtual CArchive& operator<<(short value);
    virtual CArchive& operator<<(int value);
    virtual CArchive& operator<<(long long value);
    virtual CArchive& operator<<(const char* text);
    virtual CArchive& operator<<(const GS::Guid& guid);
    virtual CArchive& operator<<(const std::string& text);
    virtual CArchive& operator<<(const GS::UniString& text);

    virtual CArchive& operator>>(bool& value);
    virtual CArchive& operator>>(double& value);
    virtual CArchive& operator>>(float& value);
    virtual CArchive& operator>>(short& value);
    virtual CArchive& operator>>(int& value);
    virtual CArchive& operator>>(long long& value);
    // A text into the caller's buffer; one that does not fit is refused.
    template <std::size_t N>
    CArchive& operator>>(char (&buffer)[N]) { ReadChars(buffer, N); return *this; }
    virtual CArchive& operator>>(GS::Guid& guid);
    virtual CArchive& operator>>(std::string& text);
    virtual CArchive& operator>>(GS::UniString& text);

    // The name of the attribute, in the given character set.
    virtual void SaveAttribute(API_AttrTypeID type, short index, GSCharCode charSet);
    // The index of the attribute of the stored name, 0 when none has it.
    // False when no name was read: the stored name is empty, as it is for
    // an index of 0, or the read failed.
    virtual bool LoadAttribute(API_AttrTypeID type, short& index, GSCharCode charSet);

    virtual void Serialize(bool& value);
    virtual void Serialize(double& value);
    virtual void Serialize(float& value);
    virtual void Serialize(short& value);
    virtual void Serialize(int& value);
    virtual void Serialize(long long& value);
    virtual void Serialize(GS::Guid& guid);
    virtual void Serialize(std::string& text);
    virtual void Serialize(GS::UniString& text);
    // While reading, LoadAttribute's result; true while writing.
    bool SerializeAttribute(API_AttrTypeID type, short& index, GSCharCode charSet);

    virtual void Dump() {}
    virtual int GetFilePointer() = 0;

    // Bytes left to read; readers bound stored counts by it before they
    // allocate.
    virtual long long GetRemaining() = 0;
    // Rejects a damaged record as a read past its end does.
    virtual void RefuseRecord() = 0;
    // A list's count. While reading, a negative count or one of more
    // records of at least `minBytes` than the rest can hold rejects the
    // record; true when the count can be used.
    bool SerializeCount(int& count, long long minBytes);

protected:
    // Raw bytes; false when they could not be transferred (a stream may
    // throw instead).
    virtual bool WriteBytes(const void* data, std::size_t size) = 0;
    virtual bool ReadBytes(void* data, std::size_t size) = 0;

private:
    template <class T> CArchive& WriteValue(T value);
    template <class T> CArchive& ReadValue(T& value);
    template <class T> void SerializeValue(T& value);
    bool ReadChars(char* buffer, std::size_t size);
    bool ReadText(std::string& text, std::size_t room);
    void WriteText(const char* text, std::size_t length);
};

class CArchiveOld : public CArchive {
public:
    explicit CArchiveOld(const char* recordName);
    ~CArchiveOld() override;

    CArchiveOld(const CArchiveOld&) = delete;
    CArchiveOld& operator=(const CArchiveOld&) = delete;

    // Loads the record for reading: 0, or the host's error (0x81060195 when
    // there is no record of that name).
    int Open();
    // Starts a new record of the given version.
    void Save(int version);
    // Stores the written record now and returns the host's result; the
    // destructor then stores nothing. A record whose writing was refused is
    // not stored.
    int Store();
    // The bytes written, handed back instead of stored: the record is then
    // stored neither now nor on destruction. Empty when the writing failed.
    std::vector<char> TakeWritten();

    int GetVersion() override { return m_ModulData.dataVersion; }
    int GetFilePointer() override { return m_FilePointer; }
    long long GetRemaining() override;
    void RefuseRecord() override;

    // The descriptor of the record being read or written.
    const API_ModulData& GetModulData() const { return m_ModulData; }
    // The host error of the last store, or of a refused write.
    int GetError() const { return m_Error; }

protected:
    bool WriteBytes(const void* data, std::size_t size) override;
    bool ReadBytes(void* data, std::size_t size) override;

private:
    void FreeMemory();

    int m_FilePointer = 0;
    API_ModulData m_ModulData{};
    GS::UniString m_RecordName;
    bool m_bStored = false;
    int m_Error = 0;
};
