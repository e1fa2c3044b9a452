#pragma once
// One field list per settings record, walked by three visitors: the document
// stream (both directions), the settings-file reader and the settings-file
// writer. A field names the first document and settings-file versions that
// hold it; the readers skip it for older versions, so the member keeps its
// value.

#include "ACAPinc.h"
#include "addon/document/Archive.hpp"
#include "addon/document/FileArchive.hpp"
#include "addon/document/StreamCodec.hpp"

namespace quad {

// First versions whose style texts are in the host's default character set;
// older records hold Shift-JIS.
inline constexpr int kDocDefaultTextVersion = 1043;
inline constexpr int kFileDefaultTextVersion = 22;

class DocumentFields {
public:
    explicit DocumentFields(CArchive& archive) : m_Archive(archive), m_Version(archive.GetVersion()) {}

    template <class T>
    void Value(T& value, int docFrom = 0, int /*fileFrom*/ = 0)
    {
        if (m_Version >= docFrom)
            m_Archive.Serialize(value);
    }
    void Text(GS::UniString& text)
    {
        SerializeText(m_Archive, text, m_Version >= kDocDefaultTextVersion ? CC_Default : CC_Japanese);
    }
    // A value of type T that only records of exactly these versions hold.
    template <class T>
    void Dropped(int docVersion, int /*fileVersion*/)
    {
        if (m_Version == docVersion) {
            T value{};
            m_Archive.Serialize(value);
        }
    }
    // A double stored as a short before the given versions.
    void ShortBefore(double& value, int docFrom, int /*fileFrom*/)
    {
        if (m_Version >= docFrom) {
            m_Archive.Serialize(value);
            return;
        }
        short stored = static_cast<short>(value);
        m_Archive.Serialize(stored);
        if (m_Archive.m_bOpen)
            value = stored;
    }

private:
    CArchive& m_Archive;
    int m_Version;
};

class FileReadFields {
public:
    explicit FileReadFields(CFileArchive& file) : m_File(file), m_Version(file.GetVersion()) {}

    template <class T>
    void Value(T& value, int /*docFrom*/ = 0, int fileFrom = 0)
    {
        if (m_Version >= fileFrom && m_File.GetError() == 0)
            m_File >> value;
    }
    void Text(GS::UniString& text)
    {
        ReadText(m_File, text, m_Version >= kFileDefaultTextVersion ? CC_Default : CC_Japanese);
    }
    template <class T>
    void Dropped(int /*docVersion*/, int fileVersion)
    {
        T value{};
        if (m_Version == fileVersion && m_File.GetError() == 0)
            m_File >> value;
    }
    void ShortBefore(double& value, int /*docFrom*/, int fileFrom)
    {
        if (m_File.GetError() != 0)
            return;
        if (m_Version >= fileFrom) {
            m_File >> value;
            return;
        }
        short stored = 0;
        m_File >> stored;
        if (m_File.GetError() == 0)
            value = stored;
    }

private:
    CFileArchive& m_File;
    int m_Version;
};

class FileWriteFields {
public:
    explicit FileWriteFields(CFileArchive& file) : m_File(file), m_Version(file.GetVersion()) {}

    template <class T>
    void Value(const T& value, int /*docFrom*/ = 0, int fileFrom = 0)
    {
        if (m_Version >= fileFrom && m_File.GetError() == 0)
            m_File << value;
    }
    void Text(const GS::UniString& text)
    {
        WriteText(m_File, text, m_Version >= kFileDefaultTextVersion ? CC_Default : CC_Japanese);
    }
    template <class T>
    void Dropped(int /*docVersion*/, int fileVersion)
    {
        if (m_Version == fileVersion && m_File.GetError() == 0)
            m_File << T{};
    }
    void ShortBefore(const double& value, int /*docFrom*/, int fileFrom)
    {
        if (m_File.GetError() != 0)
            return;
        if (m_Version >= fileFrom)
            m_File << value;
        else
            m_File << static_cast<short>(value);
    }

private:
    CFileArchive& m_File;
    int m_Version;
};

} // namespace quad
