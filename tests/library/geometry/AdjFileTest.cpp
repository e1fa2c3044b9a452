/*
 * Tests CAdjFile and the vector-file helpers on block files, which are a run of blocks, each a
 * 4-byte id, a 4-byte byte count and that many data bytes. Load hands the first block of an id to
 * a reader callback and returns the reader's result. Save replaces every block of an id with one
 * made by a writer callback. Delete, CleanUp and MaskExitBlockData drop blocks or mark them. Each
 * test builds its file with Encode in a fresh directory and compares the resulting bytes, so the
 * expected layouts also state the format.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "library/core/QelFileIO.hpp"
#include "library/geometry/AdjFile.hpp"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

struct Block {
    int32_t id;
    Bytes data;
};

// Lays the blocks out back to back in the host's byte order, with no file header; for example {5,
// {1}} becomes 9 bytes: the id, the count 1, then the data byte.
Bytes Encode(const std::vector<Block>& blocks)
{
    Bytes out;
    for (const Block& b : blocks) {
        const int32_t n = static_cast<int32_t>(b.data.size());
        const auto* id = reinterpret_cast<const uint8_t*>(&b.id);
        const auto* size = reinterpret_cast<const uint8_t*>(&n);
        out.insert(out.end(), id, id + 4);
        out.insert(out.end(), size, size + 4);
        out.insert(out.end(), b.data.begin(), b.data.end());
    }
    return out;
}

class AdjFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The directory is named after the test and wiped first, so FilesInDir counts only what
        // this test and the code under test leave behind.
        const char* root = std::getenv("QUAD_TEST_TMP");
        m_dir = fs::path(root ? root : fs::temp_directory_path().string()) / "blockfiles"
              / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }

    std::string Path(const std::string& name) const { return (m_dir / name).string(); }

    static void Write(const std::string& path, const Bytes& bytes)
    {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    static Bytes Read(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    size_t FilesInDir() const { return static_cast<size_t>(std::distance(fs::directory_iterator(m_dir), {})); }

    fs::path m_dir;
};

// The reader records what it was handed.
struct Seen {
    // Stays -1 unless the reader is called.
    int size = -1;
    Bytes data;
};

int RecordBlock(CQelFileIO& file, int n, void* context, void*)
{
    auto* seen = static_cast<Seen*>(context);
    seen->size = n;
    seen->data.resize(static_cast<size_t>(n));
    if (n > 0) file.Read(seen->data.data(), static_cast<unsigned>(n));
    // Differs from both -1 and 0, so a result of 42 shows that Load passed on the reader's own
    // answer.
    return 42;
}

// Adapts RecordBlock to the three-argument reader shape that LoadPL2File takes.
int RecordPL2(CQelFileIO& file, int n, void* context) { return RecordBlock(file, n, context, nullptr); }

bool WriteThree(CQelFileIO& file, void* context, void* second)
{
    // Save passes nullptr as the writer's second argument.
    EXPECT_EQ(second, nullptr);
    const uint8_t bytes[3] = {7, 8, 9};
    // Succeeds only when a context was given, so Save's result also shows that the context was
    // passed through.
    return file.Write(bytes, 3) && context != nullptr;
}

bool WriteThenFail(CQelFileIO& file, void*, void*)
{
    const uint8_t bytes[5] = {1, 1, 1, 1, 1};
    // Writes bytes before failing, so the test can show that partial output never reaches the
    // file.
    file.Write(bytes, 5);
    return false;
}

TEST_F(AdjFileTest, LoadHandsTheFirstBlockOfTheId)
{
    const std::string path = Path("sky.adj");
    Write(path, Encode({{5, {1}}, {9, {1, 2, 3, 4}}, {9, {5, 6, 7, 8, 9, 10, 11, 12}}}));
    Seen seen;
    // Of the two id-9 blocks only the first is handed over, and the id-5 block before them is
    // skipped.
    EXPECT_EQ(CAdjFile::Load(path.c_str(), 9, RecordBlock, &seen, nullptr), 42);
    EXPECT_EQ(seen.size, 4);
    EXPECT_EQ(seen.data, (Bytes{1, 2, 3, 4}));
    Seen none;
    EXPECT_EQ(CAdjFile::Load(path.c_str(), 3, RecordBlock, &none, nullptr), -1);
    EXPECT_EQ(none.size, -1);
    EXPECT_EQ(CAdjFile::Load(Path("missing.adj").c_str(), 9, RecordBlock, &none, nullptr), -1);
    // A 300-character file name is refused with -1 and the reader is not called.
    const std::string longName = Path(std::string(300, 'x'));
    EXPECT_EQ(CAdjFile::Load(longName.c_str(), 9, RecordBlock, &none, nullptr), -1);
}

TEST_F(AdjFileTest, SaveReplacesTheBlocksOfTheId)
{
    const std::string path = Path("sky.adj");
    // Both id-9 blocks and the id-1 block go away. The others keep their order, and the new id-9
    // block holding the writer's three bytes is appended at the end.
    Write(path, Encode({{9, {1, 2, 3, 4}}, {5, {1}}, {1, {0, 0}}, {9, {5, 6, 7, 8, 9, 10, 11, 12}}, {6, {2, 2}}}));
    int context = 0;
    EXPECT_TRUE(CAdjFile::Save(path.c_str(), 9, WriteThree, &context));
    EXPECT_EQ(Read(path), Encode({{5, {1}}, {6, {2, 2}}, {9, {7, 8, 9}}}));
    EXPECT_EQ(FilesInDir(), 1u); // no temporary file left
}

TEST_F(AdjFileTest, SaveNeedsAnExistingFile)
{
    int context = 0;
    // Save creates no file when none exists.
    EXPECT_FALSE(CAdjFile::Save(Path("missing.adj").c_str(), 9, WriteThree, &context));
    EXPECT_EQ(FilesInDir(), 0u);
}

TEST_F(AdjFileTest, AFailedWriterLosesNothing)
{
    const std::string path = Path("sky.adj");
    const Bytes original = Encode({{9, {1, 2, 3, 4}}, {5, {1}}, {1, {0}}});
    Write(path, original);
    // A failing writer leaves the original bytes in place, and the old id-9 block can still be
    // loaded.
    EXPECT_FALSE(CAdjFile::Save(path.c_str(), 9, WriteThenFail, nullptr));
    EXPECT_EQ(Read(path), original);
    EXPECT_EQ(FilesInDir(), 1u);
    Seen seen;
    EXPECT_EQ(CAdjFile::Load(path.c_str(), 9, RecordBlock, &seen, nullptr), 42);
    EXPECT_EQ(seen.data, (Bytes{1, 2, 3, 4}));
}

TEST_F(AdjFileTest, DeleteRemovesTheIdAndTheRemovedBlocks)
{
    const std::string path = Path("sky.adj");
    Write(path, Encode({{9, {1, 2, 3, 4}}, {5, {1}}, {1, {3}}, {9, {5}}, {6, {2, 2}}}));
    CAdjFile::Delete(Path("sky.xyz").c_str(), 9); // the extension is replaced by adj
    // Both id-9 blocks and the id-1 block are gone.
    EXPECT_EQ(Read(path), Encode({{5, {1}}, {6, {2, 2}}}));
}

TEST_F(AdjFileTest, CleanUpDropsOnlyRemovedBlocks)
{
    const std::string path = Path("sky.adj");
    // Blocks with id 1, the empty one included, are dropped and the others stay; for a missing
    // file CleanUp creates nothing.
    Write(path, Encode({{1, {3}}, {5, {1}}, {1, {}}, {6, {2, 2}}}));
    CAdjFile::CleanUp(path.c_str());
    EXPECT_EQ(Read(path), Encode({{5, {1}}, {6, {2, 2}}}));
    CAdjFile::CleanUp(Path("missing.adj").c_str());
    EXPECT_EQ(FilesInDir(), 1u);
}

TEST_F(AdjFileTest, DamagedFilesAreRefused)
{
    const std::string path = Path("sky.adj");
    Bytes damaged = Encode({{5, {1}}, {9, {1, 2}}});
    // The first block takes 9 bytes and the second block's id takes bytes 9 to 12, so byte 16 is
    // the last byte of the second block's count.
    damaged[12 + 4] = 0x40; // the size of the second block runs past the end
    Write(path, damaged);
    Seen seen;
    EXPECT_EQ(CAdjFile::Load(path.c_str(), 9, RecordBlock, &seen, nullptr), -1);
    EXPECT_EQ(seen.size, -1);
    // A block found before the damaged one is still handed over.
    EXPECT_EQ(CAdjFile::Load(path.c_str(), 5, RecordBlock, &seen, nullptr), 42);
    int context = 0;
    // Save and CleanUp leave a damaged file byte for byte as it was.
    EXPECT_FALSE(CAdjFile::Save(path.c_str(), 9, WriteThree, &context));
    EXPECT_EQ(Read(path), damaged);
    CAdjFile::CleanUp(path.c_str());
    EXPECT_EQ(Read(path), damaged);
    EXPECT_EQ(FilesInDir(), 1u);

    Bytes negative = Encode({{9, {1}}});
    const int32_t minus = -5;
    // Overwrites the count of the only block with -5.
    std::memcpy(negative.data() + 4, &minus, 4);
    Write(path, negative);
    EXPECT_EQ(CAdjFile::Load(path.c_str(), 9, RecordBlock, &seen, nullptr), -1);

    Bytes cut = Encode({{5, {1}}});
    cut.insert(cut.end(), {9, 0, 0}); // a header cut off
    Write(path, cut);
    // Three trailing bytes are too few for a header, and Load answers -1.
    EXPECT_EQ(CAdjFile::Load(path.c_str(), 9, RecordBlock, &seen, nullptr), -1);
}

TEST_F(AdjFileTest, VectorFiles)
{
    const std::string path = Path("site.PL2");
    Write(path, Encode({{175, {4, 4}}, {3, {1}}}));
    Seen seen;
    // Given site.dat, the helpers read site.PL2, the file written above.
    EXPECT_EQ(LoadPL2FileEx(Path("site.dat").c_str(), 175, RecordBlock, &seen, nullptr), 42);
    EXPECT_EQ(seen.data, (Bytes{4, 4}));
    EXPECT_EQ(LoadPL2File(Path("site.dat").c_str(), 3, RecordPL2, &seen), 42);
    // For a missing id or a missing file, LoadPL2File answers 0 where LoadPL2FileEx answers -1.
    EXPECT_EQ(LoadPL2File(Path("site.dat").c_str(), 8, RecordPL2, &seen), 0);
    EXPECT_EQ(LoadPL2FileEx(Path("none.dat").c_str(), 175, RecordBlock, &seen, nullptr), -1);
    EXPECT_EQ(LoadPL2File(Path("none.dat").c_str(), 175, RecordPL2, &seen), 0);

    CQelFileIO file;
    ASSERT_TRUE(file.Save(path.c_str()));
    // The vector-file mask rewrites id 175 in place as 1040 and keeps the data, so later loads of
    // 175 fail while id 3 still loads.
    MaskExitBlockData(file, 175);
    file.Close();
    EXPECT_EQ(Read(path), Encode({{1040, {4, 4}}, {3, {1}}}));
    EXPECT_EQ(LoadPL2FileEx(Path("site.dat").c_str(), 175, RecordBlock, &seen, nullptr), -1);
    EXPECT_EQ(LoadPL2File(Path("site.dat").c_str(), 3, RecordPL2, &seen), 42);
    // CleanUpVectorFileBlock keeps the 1040 block.
    CleanUpVectorFileBlock(path.c_str());
    EXPECT_EQ(Read(path), Encode({{1040, {4, 4}}, {3, {1}}}));
}

TEST_F(AdjFileTest, MaskMarksEveryBlockOfTheId)
{
    const std::string path = Path("sky.adj");
    Write(path, Encode({{9, {1}}, {5, {1}}, {9, {2, 2}}}));
    CQelFileIO file;
    ASSERT_TRUE(file.Save(path.c_str()));
    // Turns every id-9 block into id 1, the id that CleanUp and Save drop, and leaves the data
    // unchanged.
    CAdjFile::MaskExitBlockData(file, 9);
    file.Close();
    EXPECT_EQ(Read(path), Encode({{1, {1}}, {5, {1}}, {1, {2, 2}}}));
}

} // namespace
