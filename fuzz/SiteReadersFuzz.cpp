// Arbitrary bytes into the site model's archive readers. The first byte
// picks the reader; the rest is the archive file it reads (its first 4 bytes
// the version). A site that was read is then rebuilt and queried, so that
// damaged edge data, strip and crossing numbers are tried as well.
#include "FuzzScratch.hpp"
#include "library/core/QelFileIO.hpp"
#include "library/geometry/QelArchive.hpp"
#include "library/site/QelHsite.hpp"
#include "library/site/QelHsiteSphereTable.hpp"
#include "library/slantline/LineCondExCondition.hpp"
#include "library/slantline/SyasenCheckCalcFlag.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

const std::string& ScratchFile()
{
    // The path is built once per process.
    static const std::string path = FuzzScratchPath("site");
    return path;
}

bool WriteScratch(const uint8_t* data, size_t size)
{
    return FuzzWriteFile(ScratchFile(), data, size);
}

// Reads at most 16 values, each into a fresh object. It stops on an archive error, a failed read,
// or when the file pointer reaches the end.
template <class T, class Fn>
void ReadAll(CQelArchive2& ar, Fn read)
{
    for (int i = 0; i < 16 && ar.GetError() == 0; ++i) {
        T value;
        if (!read(value)) break;
        if (ar.GetFilePointer() >= ar.GetFileSize()) break;
    }
}

// This form uses the type's own Serialize(ar).
template <class T>
void ReadAll(CQelArchive2& ar)
{
    ReadAll<T>(ar, [&ar](T& value) { return value.Serialize(ar); });
}

// Compares the site with itself and rebuilds its crossing data, then queries each entry by index.
void Exercise(CQelHSite& site)
{
    std::vector<std::string> lines;
    site.CompareData(site, lines);
    (void)site.IsNearlyEqual(site);
    site.SetRoadHeight();
    site.ResetCrossData();
    for (int i = 0; i < site.GetSize(); ++i) {
        (void)site.SCrossTarget(i);
        (void)site.GetRoadShape(i);
        (void)site.ChangeHeight(site[static_cast<size_t>(i)], i);
    }
    // Only sites of at most 64 entries go on to the extremes, road-width, road-cross and error
    // checks.
    if (site.GetSize() > 64) return;
    site.SetMaxMin();
    site.CheckRoadWidth();
    site.CalcSiteMaxRoad();
    site.ResetRoadCrossData();
    site.CheckError(false);
    // conds starts null, so the delete[] below does nothing when no array was handed back.
    LCONDITION* conds = nullptr;
    site.GetOldLineCond(conds);
    delete[] conds;
}

void ReadArchive(unsigned selector)
{
    CQelArchive2 ar(ScratchFile().c_str());
    if (ar.Open() != 0) return;
    // Selectors below 128 get here. For example, 17 % 9 = 8 reads whole sites.
    switch (selector % 9) {
    case 0: ReadAll<CQelSiteTable>(ar); break;
    case 1: ReadAll<CSiteRoadTable>(ar); break;
    case 2: ReadAll<CSiteRoad>(ar); break;
    case 3: ReadAll<CoordRoadCross>(ar); break;
    case 4: ReadAll<CSiteCrossTable>(ar); break;
    case 5: ReadAll<CSiteCross>(ar); break;
    case 6: {
        CLineCondExCondition cond;
        ReadAll<CQelHsiteSphereTable>(ar, [&](CQelHsiteSphereTable& t) {
            // An archive error counts as a failed read even when Serialize returned true.
            return t.Serialize(ar, cond) && ar.GetError() == 0;
        });
        break;
    }
    case 7: ReadAll<CSyasenCheckCalcFlag>(ar, [&ar](CSyasenCheckCalcFlag& f) { return f.Serialize(ar, nullptr); }); break;
    default:
        ReadAll<CQelHSite>(ar, [&ar](CQelHSite& site) {
            const bool ok = CQelHSite::Serialize(ar, 0, &site, nullptr);
            // The site is exercised even when its read failed, so partly read data is queried too.
            Exercise(site);
            return ok;
        });
    }
}

// Selectors from 128 get here. The first 4 bytes are the budget for up to 16 flag records.
void ReadFlags()
{
    CQelFileIO file;
    if (!file.Open(ScratchFile().c_str())) return;
    int budget = 0;
    if (file.Read(&budget, sizeof budget)) {
        for (int i = 0; i < 16; ++i) {
            CSyasenCheckCalcFlag flags;
            if (!flags.LoadData(file, &budget, 0)) break;
        }
    }
    file.Close();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) return 0;
    unsigned selector = data[0];
    // If the scratch file cannot be written, the input is skipped.
    if (!WriteScratch(data + 1, size - 1)) return 0;
    if (selector < 128)
        ReadArchive(selector);
    else
        ReadFlags();
    // The scratch file is removed, so no input leaves it for the next.
    std::remove(ScratchFile().c_str());
    return 0;
}
