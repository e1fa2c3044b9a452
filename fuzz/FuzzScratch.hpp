#pragma once
// The scratch file a fuzz target hands its input to a file reader through.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

// One file per target and process, in the temporary folder; some readers
// choose their form by the file's extension.
inline std::string FuzzScratchPath(const char* target, const char* extension = nullptr)
{
    std::string name = "qel_" + std::string(target) + "_fuzz_" + std::to_string(getpid());
    if (extension) name += "." + std::string(extension);
    return (std::filesystem::temp_directory_path() / name).string();
}

inline bool FuzzWriteFile(const std::string& path, const uint8_t* data, size_t size)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = size == 0 || std::fwrite(data, 1, size, f) == size;
    return std::fclose(f) == 0 && ok;
}

// The first byte picks the reader, the rest is the file it reads: below 128
// an archive form, from 128 a binary record. The file is removed after.
inline void FuzzArchiveOrRecords(const std::string& path, const uint8_t* data, size_t size,
                                 void (*archive)(unsigned), void (*records)(unsigned))
{
    if (size < 1) return;
    const unsigned selector = data[0];
    if (!FuzzWriteFile(path, data + 1, size - 1)) return;
    if (selector < 128)
        archive(selector);
    else
        records(selector);
    std::remove(path.c_str());
}
