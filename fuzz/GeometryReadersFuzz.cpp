// Arbitrary bytes into the geometry base's readers. The first byte picks the
// reader; the rest is the file it reads. Binary records take their budget
// from the file's first 4 bytes, so that budgets above and below the bytes
// at hand are both tried.
#include "FuzzScratch.hpp"
#include "library/core/QelFileIO.hpp"
#include "library/geometry/CoordLine.hpp"
#include "library/geometry/QelArchive.hpp"
#include "library/geometry/QelCoord3DExCrsPnt.hpp"
#include "library/geometry/SelectList.hpp"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

const std::string& ScratchFile()
{
    static const std::string path = FuzzScratchPath("geometry");
    return path;
}

// Reads objects of one class until the archive reports an error or ends.
template <class T>
void ReadAll(CQelArchive2& ar)
{
    for (int i = 0; i < 64 && ar.GetError() == 0; ++i) {
        T value;
        if (!value.Serialize(ar)) break;
        if (ar.GetFilePointer() >= ar.GetFileSize()) break;
    }
}

void ReadArchive(unsigned selector)
{
    CQelArchive2 ar(ScratchFile().c_str());
    if (ar.Open() != 0) return;
    switch (selector % 10) {
    case 0: ReadAll<CQelCoord2D>(ar); break;
    case 1: ReadAll<CQelCoord3D>(ar); break;
    case 2: ReadAll<CQelCoord3DEx>(ar); break;
    case 3: ReadAll<CoordLine2D>(ar); break;
    case 4: ReadAll<CoordLine3D>(ar); break;
    case 5: ReadAll<CoordLine3DArray>(ar); break;
    case 6: ReadAll<CQelCoord3DExCrsPnt>(ar); break;
    case 7: ReadAll<CQelCoord3DExCrsPntArray>(ar); break;
    case 8: ReadAll<CSelectList>(ar); break;
    default: {
        char buffer[16];
        std::string text;
        for (int i = 0; i < 64 && ar.GetError() == 0; ++i) {
            ar >> buffer >> text;
            if (ar.GetFilePointer() >= ar.GetFileSize()) break;
        }
    }
    }
}

template <class T>
void LoadRecords(CQelFileIO& file, int budget)
{
    for (int i = 0; i < 64; ++i) {
        T value;
        if (!value.LoadData(file, &budget)) break;
    }
}

void ReadRecords(unsigned selector)
{
    CQelFileIO file;
    if (!file.Open(ScratchFile().c_str())) return;
    int budget = 0;
    if (file.Read(&budget, sizeof budget)) {
        switch (selector % 8) {
        case 0: LoadRecords<CQelCoord2D>(file, budget); break;
        case 1: LoadRecords<CQelCoord3D>(file, budget); break;
        case 2: LoadRecords<CQelCoord3DEx>(file, budget); break;
        case 3: LoadRecords<CoordLine2D>(file, budget); break;
        case 4: LoadRecords<CoordLine3D>(file, budget); break;
        case 5: LoadRecords<CoordLine3DArray>(file, budget); break;
        case 6: LoadRecords<CQelCoord3DExCrsPnt>(file, budget); break;
        default: LoadRecords<CQelCoord3DExCrsPntArray>(file, budget); break;
        }
    }
    file.Close();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzArchiveOrRecords(ScratchFile(), data, size, ReadArchive, ReadRecords);
    return 0;
}
