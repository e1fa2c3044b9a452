#pragma once
// Block files: independent records under numeric ids in one file. Each block
// is a 4-byte id, a 4-byte data size and the data, which the owner's
// callbacks write and read.

#include <cstdint>

class CQelFileIO;

using PL2ReaderProc = int (*)(CQelFileIO& file, int size, void* context);
using BlockReaderProc = int (*)(CQelFileIO& file, int size, void* context1, void* context2);
using BlockWriterProc = bool (*)(CQelFileIO& file, void* context, void* second);

// Vector files (extension "PL2"): read only; removed blocks carry id 1040.
int LoadPL2File(const char* fileName, int id, PL2ReaderProc reader, void* context);
int LoadPL2FileEx(const char* fileName, int id, BlockReaderProc reader, void* context1, void* context2);
void MaskExitBlockData(CQelFileIO& file, int id);
void CleanUpVectorFileBlock(const char* fileName);

class CAdjFile {
public:
    using Id = int32_t;
    static constexpr Id kRemoved = 1;

    static int Load(const char* fileName, Id id, BlockReaderProc reader, void* context1, void* context2);
    // Replaces the blocks of the id by one block from the writer. The file
    // is replaced as a whole only when the writer succeeded.
    static bool Save(const char* fileName, Id id, BlockWriterProc writer, void* context);
    static void Delete(const char* fileName, Id id);
    static void MaskExitBlockData(CQelFileIO& file, Id id);
    static void CleanUp(const char* fileName);
};
