#pragma once
// The plain file of the library and the add-on: one stdio stream opened
// from a path text, with block, line and position operations, and static
// path helpers over the host's file-system library. Path texts are UTF-8
// POSIX paths, as the host's locations give them.

#include <cstdint>
#include <cstdio>
#include <string>

class CQelFileIO {
public:
    enum ORIGIN {
        ORIGIN_BEGIN = 0,
        ORIGIN_CURRENT = 1,
        ORIGIN_END = 2
    };

    // Does not close a stream on destruction: the owner calls Close.
    FILE* m_pStream = nullptr;
    bool m_bText = false;

    bool Open(const char* path);        // "rb"; no stream may be open
    bool OpenText(const char* path);    // "rt"
    bool Create(const char* path);      // "wb"
    bool CreateText(const char* path);  // "wt"
    bool Save(const char* path);        // "r+b"
    void Close();

    // The path through the host's location into a POSIX path, then fopen;
    // null when the path cannot be formed (too long for the host's path
    // buffer) or fopen fails.
    static FILE* Fopen(const char* path, const char* mode);

    bool Read(void* buffer, std::uint32_t size);
    bool Write(const void* buffer, std::uint32_t size);
    std::uint32_t GetFilePosition();
    // Returns the position before the call; origins other than 0, 1, 2 do
    // not move.
    std::uint32_t SetFilePosition(std::int32_t offset, int origin);
    std::uint32_t GetFileSize();

    // The text and a line end ("\n" in text mode, "\r\n" otherwise); null
    // rewinds.
    bool WriteOneLine(const char* text);
    // Up to size - 1 bytes of a line, its line feed kept; a longer line
    // arrives in several calls; null rewinds.
    bool ReadOneLine2(char* buffer, std::uint16_t size);

    static std::string GetExtension(const char* path);
    static std::string PathFindExtension(const char* path);
    static std::string ChangeExtension(const char* name, const char* extension);
    static std::string PathRemoveExtension(const char* name);
    static std::string PathFindFileName(const std::string& path);
    static bool DeleteFileA(const char* path);
    // Replaces an existing target; a failed move leaves both files as they were.
    static bool MoveFile(const char* from, const char* to);
    static bool PathFileExistsA(const char* path);
    // Makes a new empty file with the prefix in the host's temporary folder
    // and returns its path; empty when none can be made.
    static std::string GetTempFileNameA(const char* prefix, std::uint32_t unused);

private:
    bool OpenWith(const char* path, const char* mode, bool text);
};
