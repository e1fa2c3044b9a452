#pragma once
// The scratch file a fuzz target hands its input to a file reader through.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

// One file per target and process, in the temporary folder.
inline std::string FuzzScratchPath(const char* target)
{
    return (std::filesystem::temp_directory_path()
            / ("qel_" + std::string(target) + "_fuzz_" + std::to_string(getpid())))
        .string();
}

inline bool FuzzWriteFile(const std::string& path, const uint8_t* data, size_t size)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = size == 0 || std::fwrite(data, 1, size, f) == size;
    return std::fclose(f) == 0 && ok;
}
