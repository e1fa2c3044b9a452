// Arbitrary bytes into the polygon, outline and block-file readers. The
// first byte picks the reader; the rest is the file it reads. The outline
// record takes its budget from the file's first 4 bytes.
#include "FuzzScratch.hpp"
#include "library/core/QelFileIO.hpp"
#include "library/geometry/AdjFile.hpp"
#include "library/geometry/QelArchive.hpp"
#include "library/geometry/QelArea.hpp"
#include "library/geometry/QelCoord3DCrsPnt.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Reads the whole file as bytes. A file that cannot be opened gives an empty vector.
std::vector<uint8_t> ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Only selectors below 64 get here, so selector % 3 picks the reader. For example, selector 5
// gives 5 % 3 = 2, which is the outline reader with a budget.
void ReadRecords(const std::string& path, unsigned selector)
{
    CQelFileIO file;
    if (!file.Open(path.c_str())) return;
    switch (selector % 3) {
    case 0: {
        CQelAreaCoord2D p;
        // The area and the extremes are computed only for a polygon whose record loaded.
        if (p.LoadData(file)) {
            p.SetArea();
            p.SetMaxMin();
        }
        break;
    }
    case 1: {
        CQelAreaCoord2DArray list;
        list.LoadData(file);
        break;
    }
    default: {
        int budget = 0;
        // The outline reader runs only when the first 4 bytes could be read as its budget, and it
        // reads from just after them.
        if (file.Read(&budget, sizeof budget)) {
            CQelCoord3DCrsPntArray o;
            if (o.LoadData(file, &budget)) o.GetArea();
        }
    }
    }
    file.Close();
}

// Selectors 64 to 127 get here. For example, selector 100 gives 100 % 3 = 1, the outline array.
void ReadArchive(const std::string& path, unsigned selector)
{
    CQelArchive2 ar(path.c_str());
    if (ar.Open() != 0) return;
    switch (selector % 3) {
    case 0: {
        CQelAreaCoord2DArray list;
        list.Serialize(ar);
        break;
    }
    case 1: {
        CQelCoord3DCrsPntArray o;
        o.Serialize(ar);
        break;
    }
    default: {
        CQelAreaCoord2D p;
        // Naming the base class skips any Serialize override in CQelAreaCoord2D and calls the
        // CQelArea<CQelCoord2D> form.
        p.CQelArea<CQelCoord2D>::Serialize(ar);
    }
    }
}

// This is the block loaders' callback. It reads n bytes when n is positive, counts one call in the
// int behind context, and returns n.
int CountBlock(CQelFileIO& file, int n, void* context, void*)
{
    std::vector<char> data(static_cast<size_t>(n));
    if (n > 0) file.Read(data.data(), static_cast<unsigned>(n));
    ++*static_cast<int*>(context);
    return n;
}

// The same callback, adapted to the three-argument form that LoadPL2File takes.
int CountPL2Block(CQelFileIO& file, int n, void* context)
{
    return CountBlock(file, n, context, nullptr);
}

// Writes four fixed bytes. It reports success only when the write worked and the bool behind
// context is true.
bool WriteBlock(CQelFileIO& file, void* context, void*)
{
    const char bytes[4] = {1, 2, 3, 4};
    return file.Write(bytes, 4) && *static_cast<bool*>(context);
}

void BlockFiles(const std::string& path, unsigned selector)
{
    int calls = 0;
    for (int id : {1, 9, 175, 1040}) {
        CAdjFile::Load(path.c_str(), id, CountBlock, &calls, nullptr);
        LoadPL2FileEx(path.c_str(), id, CountBlock, &calls, nullptr);
        LoadPL2File(path.c_str(), id, CountPL2Block, &calls);
    }
    const std::vector<uint8_t> before = ReadFile(path);
    // The selector's low bit decides whether the save's callback fails: odd selectors succeed.
    bool writerSucceeds = (selector & 1) != 0;
    const bool saved = CAdjFile::Save(path.c_str(), 9, WriteBlock, &writerSucceeds);
    // A save that failed must leave the file as it was.
    if (!saved && ReadFile(path) != before) std::abort();
    if (saved) {
        int found = 0;
        // A successful save must load block 9 back with a result of 4, the four bytes written,
        // through exactly one callback call.
        if (CAdjFile::Load(path.c_str(), 9, CountBlock, &found, nullptr) != 4 || found != 1) std::abort();
    }
    CAdjFile::CleanUp(path.c_str());
    CAdjFile::Delete(path.c_str(), 5);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) return 0;
    const unsigned selector = data[0];
    // Only selectors from 192 get the PL2 extension. The others get adj.
    const std::string path = FuzzScratchPath("polygon", selector >= 192 ? "PL2" : "adj");
    if (!FuzzWriteFile(path, data + 1, size - 1)) return 0;
    if (selector < 64)
        ReadRecords(path, selector);
    else if (selector < 128)
        ReadArchive(path, selector);
    else
        BlockFiles(path, selector);
    std::remove(path.c_str());
    // Also removes the path with its extension changed to %w%, so a file of that name does not
    // carry over to the next input.
    std::remove(CQelFileIO::ChangeExtension(path.c_str(), "%w%").c_str());
    return 0;
}
