#pragma once
// A stream of raw values over one named record of the project's module
// data. One object serves one direction: Open makes it read the record,
// Save makes it collect values that its destructor stores as the record.
// Reads past the data throw the unsigned value 1 (no record) or 2 (past the
// end).

#include "ACAPinc.h"
#include "platform/gsutil/Brep2QEL.hpp"

#include <string>

class CGSArchive2Core {
public:
    virtual bool Open() = 0;
    virtual void Save(int version) = 0;
    virtual int GetVersion() = 0;
    virtual void Serialize(bool& value) = 0;
    virtual void Serialize(double& value) = 0;
    virtual void Serialize(float& value) = 0;
    virtual void Serialize(short& value) = 0;
    virtual void Serialize(int& value) = 0;
    // A NUL-terminated text in a buffer of bufferSize bytes.
    virtual void Serialize(char* buffer, int bufferSize) = 0;
    virtual void Serialize(std::string& value) = 0;
    virtual void Serialize(GS::UniString& value) = 0;
    // The enumeration as its 16-bit value.
    virtual void Serialize(CBrep2QEL::TYPE& value) = 0;
    virtual void SerializeAttribute(API_AttrTypeID type, short& index, GSCharCode code) = 0;

    bool IsLoading() const { return m_bLoading; }

protected:
    CGSArchive2Core() = default;
    ~CGSArchive2Core() = default;

    bool m_bLoading = false;
};

class CGSArchive2 : public CGSArchive2Core {
public:
    // The largest stored name that SerializeAttribute reads (its buffer is
    // 256 bytes with the NUL).
    static constexpr int AttributeNameBuffer = 256;

    explicit CGSArchive2(const char* name);
    virtual ~CGSArchive2();

    CGSArchive2(const CGSArchive2&) = delete;
    CGSArchive2& operator=(const CGSArchive2&) = delete;

    bool Open() override;
    void Save(int version) override;
    int GetVersion() override { return m_ModulData.dataVersion; }
    void Serialize(bool& value) override;
    void Serialize(double& value) override;
    void Serialize(float& value) override;
    void Serialize(short& value) override;
    void Serialize(int& value) override;
    void Serialize(char* buffer, int bufferSize) override;
    void Serialize(std::string& value) override;
    void Serialize(GS::UniString& value) override;
    void Serialize(CBrep2QEL::TYPE& value) override;
    void SerializeAttribute(API_AttrTypeID type, short& index, GSCharCode code) override;

    static bool IsHaveData(const char* name);
    int GetSize() const;
    void Write(const void* source, int count);
    void Read(void* destination, int count);

private:
    template <class T>
    void Raw(T& value);

    int m_Pos;
    API_ModulData m_ModulData;
    GS::UniString m_Name;
};
