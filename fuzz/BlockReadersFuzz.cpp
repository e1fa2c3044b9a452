// Arbitrary bytes into the block model's readers: archive forms (selector
// below 128) and binary records read against a budget (the first 4 bytes).
// Blocks that load are then divided and checked, as their users would.
#include "FuzzScratch.hpp"
#include "library/blocks/QelBlockCubeArray.hpp"
#include "library/blocks/QelPrfPlan.hpp"
#include "library/core/QelFileIO.hpp"
#include "library/geometry/QelArchive.hpp"
#include "library/sunshadow/HikageWall.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// The path is made once per process, and every reader reopens this same file.
const std::string& ScratchFile()
{
    static const std::string path = FuzzScratchPath("block");
    return path;
}

void Use(CQelBlockCube& block)
{
    // Works on a copy, so the loaded block is left as read. Both cuts pass through the centre (Cx,
    // Cy): a slanted line from (cx - 1, cy - 0.5) to (cx + 1, cy + 0.5), then a vertical one, each
    // with a different delete mask. Both append to the same pieces list.
    CQelBlockCube copy = block;
    std::vector<CQelBlockCube> pieces;
    const CQelCoord2D c(copy.Cx(), copy.Cy());
    copy.Divide(nullptr, CQelCoord2D(c.m_x - 1, c.m_y - 0.5), CQelCoord2D(c.m_x + 1, c.m_y + 0.5), pieces,
                static_cast<CQelBlockCube::DELETEMASK>(0));
    copy.Divide(nullptr, CQelCoord2D(c.m_x, c.m_y + 1), CQelCoord2D(c.m_x, c.m_y - 1), pieces,
                CQelBlockCube::DEL_TOP);
    for (CQelBlockCube& piece : pieces) piece.DeleteOnLine();
    copy.CheckBlock3(nullptr, false);
    copy.CheckCross2();
}

void Use(CQelBlockCubeArray& list)
{
    for (CQelBlockCube& block : list) Use(block);
    // The list-level checks also run on a copy, after each block has been used on its own.
    CQelBlockCubeArray copy = list;
    copy.CheckBuildData();
    copy.EraseSameBlock();
    copy.GetZMax();
}

// Overload resolution picks the non-template Use for blocks and block lists; every other type read
// lands here and does nothing more.
template <class T>
void Use(T&)
{
}

template <class T>
void ReadAll(CQelArchive2& ar)
{
    // At most 16 values are read, stopping at an archive error, a failed Serialize or the end of
    // the file, so long inputs stay bounded.
    for (int i = 0; i < 16 && ar.GetError() == 0; ++i) {
        T value;
        if (!value.Serialize(ar)) break;
        Use(value);
        if (ar.GetFilePointer() >= ar.GetFileSize()) break;
    }
}

void ReadArchive(unsigned selector)
{
    CQelArchive2 ar(ScratchFile().c_str());
    if (ar.Open() != 0) return;
    for (int i = 0; i < 16 && ar.GetError() == 0; ++i) {
        // Nine forms come from the selector; for example, a selector of 20 gives 20 % 9 = 2, the
        // coordinate arrays.
        switch (selector % 9) {
        case 0: {
            CPrfPlanParam table;
            if (!table.Serialize2(ar)) return;
            break;
        }
        case 1: {
            CQelBlockSlopeParam slopes;
            if (!CQelBlockSlopeParam::Serialize(ar, 0, &slopes, nullptr)) return;
            break;
        }
        // The ReadAll cases return at once because ReadAll does its own loop up to 16 times.
        case 2: ReadAll<CQelBlockCoordArray>(ar); return;
        case 3: ReadAll<CQelBlockCube>(ar); return;
        case 4: {
            CQelBlockCubeArray list;
            if (!list.Serialize2(ar)) return;
            Use(list);
            break;
        }
        case 5: ReadAll<CHikageWall>(ar); return;
        case 6: ReadAll<CQelBlockCoord>(ar); return;
        case 7: {
            // The profiles' and the block list's callback forms.
            CPrfPlanParam table;
            if (!CPrfPlanParam::Serialize(ar, 0, &table, nullptr)) return;
            break;
        }
        default: {
            CQelBlockCubeArray list;
            if (!CQelBlockCubeArray::Serialize(ar, 0, &list, nullptr)) return;
            Use(list);
            break;
        }
        }
        // The single-record forms loop again until the file or the 16 reads run out.
        if (ar.GetFilePointer() >= ar.GetFileSize()) return;
    }
}

void ReadRecords(unsigned selector)
{
    CQelFileIO file;
    if (!file.Open(ScratchFile().c_str())) return;
    // The budget is the file's first sizeof(int) bytes. The first three readers get it by pointer;
    // the wall table gets it by value.
    int budget = 0;
    if (file.Read(&budget, sizeof budget)) {
        for (int i = 0; i < 16; ++i) {
            bool ok = false;
            switch (selector % 4) {
            case 0: {
                CQelBlockCoord v;
                ok = v.LoadData(file, &budget);
                break;
            }
            case 1: {
                CQelBlockCube b;
                ok = b.LoadData(file, &budget);
                if (ok) Use(b);
                break;
            }
            case 2: {
                CQelBlockCubeArray list;
                ok = list.LoadData(file, &budget);
                if (ok) Use(list);
                break;
            }
            default: {
                CHikageWallTable t;
                ok = t.LoadData(file, budget);
                break;
            }
            }
            // Stops at the first record that fails to load, and after at most 16 records.
            if (!ok) break;
        }
    }
    // The file is closed even when the budget could not be read.
    file.Close();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzArchiveOrRecords(ScratchFile(), data, size, ReadArchive, ReadRecords);
    return 0;
}
