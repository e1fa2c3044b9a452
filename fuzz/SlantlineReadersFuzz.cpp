// Arbitrary bytes into the readers of the slant-line check's records: the
// archive forms (selector below 128; the file's first 4 bytes its version)
// and the binary records read against a budget (the file's first 4 bytes).
// What loads is compared and described, as its users would.
#include "FuzzScratch.hpp"
#include "library/core/QelFileIO.hpp"
#include "library/geometry/QelArchive.hpp"
#include "library/slantline/LineCondExCondition.hpp"
#include "library/slantline/SyasenCheckBlockEdgePoint.hpp"
#include "library/slantline/SyasenCheckCalcKind.hpp"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

const std::string& ScratchFile()
{
    static const std::string path = FuzzScratchPath("slantline");
    return path;
}

void Use(const CSyasenCheckCalcKind& kind)
{
    (void)(kind == CSyasenCheckCalcKind());
    (void)kind.GetCalcTypeInfo();
    (void)kind.GetBaseBlockInfo();
    (void)kind.GetCpntInfo();
}

void Use(const CLineCondExCondition& cond)
{
    (void)(cond == CLineCondExCondition());
    Use(cond.m_CalcKind);
}

void Use(CSyasenCheckBlockEdgePoint& set)
{
    set.CalcPoint();
    (void)(set == CSyasenCheckBlockEdgePointPlan());
}

template <class T>
void ReadAll(CQelArchive2& ar)
{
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
    switch (selector % 3) {
    case 0: ReadAll<CSyasenCheckCalcKind>(ar); break;
    case 1: ReadAll<CLineCondExCondition>(ar); break;
    default: ReadAll<CSyasenCheckBlockEdgePointPlan>(ar); break;
    }
}

template <class T>
bool LoadAndUse(CQelFileIO& file, int* budget)
{
    T value;
    if (!value.LoadData(file, budget)) return false;
    Use(value);
    return true;
}

void ReadRecords(unsigned selector)
{
    CQelFileIO file;
    if (!file.Open(ScratchFile().c_str())) return;
    int budget = 0;
    if (file.Read(&budget, sizeof budget)) {
        for (int i = 0; i < 16; ++i) {
            const bool ok = selector % 2 == 0 ? LoadAndUse<CSyasenCheckCalcKind>(file, &budget)
                                              : LoadAndUse<CSyasenCheckBlockEdgePointBase>(file, &budget);
            if (!ok) break;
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
