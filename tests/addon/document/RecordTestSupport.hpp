#pragma once
// Test support: a running host with a scratch folder, and readers of one
// record from bytes written by the independent writer, in the settings
// file's stream or in the document stream over a file.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "StoredBytes.hpp"
#include "addon/document/FileArchive.hpp"
#include "host/emulator/Host.hpp"

namespace testbytes {

inline GS::UniString PathText(const std::filesystem::path& p)
{
    const auto u8 = p.u8string();
    return GS::UniString(std::string(u8.begin(), u8.end()), CC_UTF8);
}

class RecordTest : public ::testing::Test {
protected:
    std::filesystem::path Put(const Writer& w, const char* name = "record.dat")
    {
        const auto path = m_Folder / name;
        WriteFile(path, w.bytes());
        return path;
    }

    // Reads a settings-file record of the given version and body; the
    // stream's error afterwards.
    template <class T>
    int ReadFileRecord(T& record, int version, const Writer& body)
    {
        CFileArchive file(PathText(Put(Writer().i32(version).append(body.bytes()))));
        EXPECT_EQ(file.Open(), 0);
        record.Read(file);
        return file.GetError();
    }

    // Reads a document record of the given version and body, carried by
    // the document stream over a file.
    template <class T>
    int ReadDocumentRecord(T& record, int version, const Writer& body)
    {
        CFileArchiveNew archive;
        EXPECT_EQ(archive.Open(PathText(Put(Writer().i32(version).append(body.bytes()), "document.dat"))), 0);
        record.Serialize(archive);
        return archive.GetError();
    }

    // Writes the record at the given settings version and reads it back
    // into a default-constructed one, which must take the whole file.
    template <class T>
    T FileRoundTrip(const T& record, int version)
    {
        const auto path = m_Folder / "roundtrip.dat";
        {
            CFileArchive file(PathText(path));
            EXPECT_EQ(file.Save(version), 0);
            record.Write(file);
            EXPECT_EQ(file.GetError(), 0);
        }
        CFileArchive file(PathText(path));
        EXPECT_EQ(file.Open(), 0);
        T read;
        read.Read(file);
        EXPECT_EQ(file.GetError(), 0);
        EXPECT_EQ(file.GetRemaining(), 0);
        return read;
    }

    std::filesystem::path m_Folder = ScratchFolder();
    host::Host m_Host{m_Folder / "root"};
};

} // namespace testbytes
