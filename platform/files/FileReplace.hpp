#pragma once
// Writes a file whole or not at all, and only where writing it directly would
// be allowed. The new content goes to a file beside the target, which then
// takes the target's name; a symbolic link is written through to the file it
// names, and a new file gets the target's mode and owner. Where a rename would
// not give the same file (other hard links, an owner this user cannot give, a
// folder that takes no new names), the complete content is written into the
// target itself, and the old content is put back when that write fails.

#include <cstddef>
#include <string>

#include "library/core/QelFileIO.hpp"

class CFileReplace {
public:
    CFileReplace() = default;
    ~CFileReplace();

    CFileReplace(const CFileReplace&) = delete;
    CFileReplace& operator=(const CFileReplace&) = delete;

    // Opens the stream for the new content of the file at path (UTF-8; text
    // mode for line writes). False, with nothing created, when a direct write
    // would be refused (a file this user may not write, a folder, a path too
    // long for the host) or no stream can be had.
    bool Begin(const char* path, bool text = false);
    // The stream to write; open between Begin and Commit.
    CQelFileIO& File() { return m_File; }
    // Puts the written content in the target's place. False, the target as it
    // was and nothing left beside it, when a write failed on the way.
    bool Commit();
    // Drops what was written; the target stays as it was.
    void Abandon();

    // The name of the file beside the target while one is open; empty when
    // the content goes into the target itself.
    const std::string& TempPath() const { return m_Temp; }

private:
    bool CommitInPlace();
    void Reset();

    CQelFileIO m_File;
    std::string m_Target; // the file written, symbolic links followed
    std::string m_Temp;
    char* m_pBuffer = nullptr; // the content kept in memory for a write in place
    std::size_t m_BufferSize = 0;
    bool m_bInPlace = false;
};
