#include "library/geometry/AdjFile.hpp"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "library/core/QelFileIO.hpp"

namespace {

constexpr int32_t kPL2Removed = 1040;
constexpr size_t kMaxAdjName = 255;

// One block header as read from the file.
struct BlockHeader {
    int32_t id = 0;
    int32_t size = 0;
};

// Walks the blocks of a file from offset 0. A size that is negative or runs
// past the end of the file marks the file as damaged and ends the walk.
class BlockWalker {
public:
    explicit BlockWalker(CQelFileIO& file) : m_file(file), m_size(file.GetFileSize())
    {
        m_file.SetFilePosition(0, 0);
    }

    // The next header, the file positioned at its data; false at the end of
    // the file, at a cut-off header or at a damaged size.
    bool Next(BlockHeader& h)
    {
        if (m_pos >= m_size) return false;
        if (m_size - m_pos < 8 || !m_file.Read(&h.id, 4) || !m_file.Read(&h.size, 4)) {
            m_damaged = true;
            return false;
        }
        if (h.size < 0 || static_cast<uint64_t>(h.size) > m_size - m_pos - 8) {
            m_damaged = true;
            return false;
        }
        m_dataPos = m_pos + 8;
        m_pos += 8 + static_cast<uint64_t>(h.size);
        return true;
    }

    // Positions the file after the current block.
    void Skip() { m_file.SetFilePosition(static_cast<int>(m_pos), 0); }
    // Positions the file at the current block's id.
    void ToId() { m_file.SetFilePosition(static_cast<int>(m_dataPos - 8), 0); }

    bool Damaged() const { return m_damaged; }

private:
    CQelFileIO& m_file;
    uint64_t m_size;
    uint64_t m_pos = 0;
    uint64_t m_dataPos = 0;
    bool m_damaged = false;
};

// Finds the first block of the id and hands it to the reader.
template <class Call>
int FindAndRead(const std::string& path, int32_t id, int fallback, Call call)
{
    CQelFileIO file;
    if (!file.Open(path.c_str())) return fallback;
    int result = fallback;
    BlockWalker walker(file);
    BlockHeader h;
    while (walker.Next(h)) {
        if (h.id == id) {
            result = call(file, h.size);
            break;
        }
        walker.Skip();
    }
    file.Close();
    return result;
}

void MarkBlocks(CQelFileIO& file, int32_t id, int32_t mark)
{
    BlockWalker walker(file);
    BlockHeader h;
    while (walker.Next(h)) {
        if (h.id == id) {
            walker.ToId();
            file.Write(&mark, 4);
        }
        walker.Skip();
    }
}

std::string TempName(const char* fileName) { return CQelFileIO::ChangeExtension(fileName, "%w%"); }

// Copies every block whose id is kept from src to dst; false on damage or
// on a failed read or write.
template <class Keep>
bool CopyBlocks(CQelFileIO& src, CQelFileIO& dst, Keep keep)
{
    BlockWalker walker(src);
    BlockHeader h;
    std::vector<char> data;
    while (walker.Next(h)) {
        if (keep(h.id)) {
            data.resize(static_cast<size_t>(h.size));
            if (h.size > 0 && !src.Read(data.data(), static_cast<unsigned>(h.size))) return false;
            if (!dst.Write(&h.id, 4) || !dst.Write(&h.size, 4)) return false;
            if (h.size > 0 && !dst.Write(data.data(), static_cast<unsigned>(h.size))) return false;
        }
        walker.Skip();
    }
    return !walker.Damaged();
}

// Replaces the file by the temporary one in a single step; the old file
// stays whole when that fails.
bool ReplaceFile(const std::string& temp, const char* fileName)
{
    if (std::rename(temp.c_str(), fileName) == 0) return true;
    std::remove(temp.c_str());
    return false;
}

} // namespace

int LoadPL2File(const char* fileName, int id, PL2ReaderProc reader, void* context)
{
    const std::string path = CQelFileIO::ChangeExtension(fileName, "PL2");
    return FindAndRead(path, id, 0, [&](CQelFileIO& f, int n) { return reader(f, n, context); });
}

int LoadPL2FileEx(const char* fileName, int id, BlockReaderProc reader, void* context1, void* context2)
{
    const std::string path = CQelFileIO::ChangeExtension(fileName, "PL2");
    return FindAndRead(path, id, -1, [&](CQelFileIO& f, int n) { return reader(f, n, context1, context2); });
}

void MaskExitBlockData(CQelFileIO& file, int id) { MarkBlocks(file, id, kPL2Removed); }

void CleanUpVectorFileBlock(const char*) {}

int CAdjFile::Load(const char* fileName, Id id, BlockReaderProc reader, void* context1, void* context2)
{
    if (std::strlen(fileName) > kMaxAdjName) return -1;
    return FindAndRead(fileName, id, -1, [&](CQelFileIO& f, int n) { return reader(f, n, context1, context2); });
}

bool CAdjFile::Save(const char* fileName, Id id, BlockWriterProc writer, void* context)
{
    CQelFileIO src;
    if (!src.Save(fileName)) return false;
    const std::string temp = TempName(fileName);
    CQelFileIO dst;
    if (!dst.Create(temp.c_str())) {
        src.Close();
        return false;
    }
    // The new file holds the live blocks of other ids, then the new block;
    // it replaces the old file only when all of it was written.
    bool ok = CopyBlocks(src, dst, [id](int32_t blockId) { return blockId != id && blockId != kRemoved; });
    src.Close();
    bool written = false;
    if (ok) {
        const int32_t zero = 0;
        ok = dst.Write(&id, 4);
        const unsigned sizePos = dst.GetFilePosition();
        ok = ok && dst.Write(&zero, 4);
        if (ok) {
            written = writer(dst, context, nullptr);
            const unsigned end = dst.GetFilePosition();
            const int32_t n = static_cast<int32_t>(end - sizePos - 4);
            dst.SetFilePosition(static_cast<int>(sizePos), 0);
            ok = dst.Write(&n, 4);
            dst.SetFilePosition(0, 2);
        }
    }
    dst.Close();
    if (ok && written) return ReplaceFile(temp, fileName);
    std::remove(temp.c_str());
    return false;
}

void CAdjFile::MaskExitBlockData(CQelFileIO& file, Id id) { MarkBlocks(file, id, kRemoved); }

void CAdjFile::Delete(const char* fileName, Id id)
{
    const std::string path = CQelFileIO::ChangeExtension(fileName, "adj");
    CQelFileIO file;
    if (!file.Save(path.c_str())) return;
    MaskExitBlockData(file, id);
    file.Close();
    CleanUp(path.c_str());
}

void CAdjFile::CleanUp(const char* fileName)
{
    CQelFileIO src;
    if (!src.Open(fileName)) return;
    const std::string temp = TempName(fileName);
    CQelFileIO dst;
    if (!dst.Create(temp.c_str())) {
        src.Close();
        return;
    }
    const bool ok = CopyBlocks(src, dst, [](int32_t blockId) { return blockId != kRemoved; });
    src.Close();
    dst.Close();
    // A damaged file is left as it is.
    if (ok)
        ReplaceFile(temp, fileName);
    else
        std::remove(temp.c_str());
}
