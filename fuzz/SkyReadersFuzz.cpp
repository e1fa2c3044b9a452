// Arbitrary bytes into the readers of the sky-factor result and of the
// sun-shadow records: archive forms (selector below 128, from 64 the raw
// drawing-command and mesh-height records; the file's first 4 bytes its
// version) and binary records read against a budget (the first 4
// bytes; from 240 the sky list's file read whole from its path). Results
// that load are then measured, as their users would.
#include "FuzzScratch.hpp"
#include "library/core/QelFileIO.hpp"
#include "library/geometry/QelArchive.hpp"
#include "library/sky/SphereRatioBlock.hpp"
#include "library/sunshadow/HikageSphereParam.hpp"
#include "library/sunshadow/HikageWall.hpp"
#include "library/sunshadow/QelCpntParam.hpp"
#include "library/sunshadow/QelVcell.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string>

namespace {

const std::string& ScratchFile()
{
    static const std::string path = FuzzScratchPath("sky");
    return path;
}

void Use(CSphereRatioBlock& result)
{
    CSphereRatioBlock copy = result;
    for (int mode : {-1, 0, 1}) {
        copy.CalcRatio(false, mode);
        copy.CalcRatio(true, mode);
    }
    for (CSphereRatioBlockParam& block : copy.m_Block) {
        if (!block.m_pt.empty()) (void)block.InBlock(block.m_pt[0]);
        for (CSphereTriangleData& t : block.m_Triangle) t.SetTriangleParam();
    }
    (void)(copy == result);
}

void Use(CHikageSphereParam& sky)
{
    Use(sky.m_Result);
}

void Use(CQelCpntParam& points)
{
    for (CQelCpntTable& p : points) Use(p.m_Sphere);
    points.DoRenumber(0);
    (void)points.GetCalcMarkSize();
}

template <class T>
void Use(T&)
{
}

template <class T, class Fn>
void ReadAll(CQelArchive2& ar, Fn read)
{
    for (int i = 0; i < 16 && ar.GetError() == 0; ++i) {
        T value;
        if (!read(value)) break;
        Use(value);
        if (ar.GetFilePointer() >= ar.GetFileSize()) break;
    }
}

template <class T>
void ReadAll(CQelArchive2& ar)
{
    ReadAll<T>(ar, [&ar](T& value) { return value.Serialize(ar); });
}

// The packed records of the wall tables, read raw until the file ends.
void ReadRawRecords(CQelArchive2& ar)
{
    for (int i = 0; i < 64 && ar.GetError() == 0; ++i) {
        GFCMD cmd{};
        MESH_HGT hgt{};
        ar >> cmd >> hgt;
        (void)(cmd == GFCMD{});
    }
}

void ReadArchive(unsigned selector)
{
    CQelArchive2 ar(ScratchFile().c_str());
    if (ar.Open() != 0) return;
    if (selector >= 64) {
        ReadRawRecords(ar);
        return;
    }
    switch (selector % 9) {
    case 0: ReadAll<CSphereRatioBlock>(ar); break;
    case 1: ReadAll<CSphereRatioBlockParam>(ar); break;
    case 2: ReadAll<CSphereCoordD2DArray>(ar); break;
    case 3: ReadAll<CSphereAngleParamArray>(ar); break;
    case 4: ReadAll<CHikageSphereParam>(ar); break;
    case 5: ReadAll<CQelCpntTable>(ar); break;
    case 6: ReadAll<CQelCpntParam>(ar, [&ar](CQelCpntParam& v) { return v.Serialize2(ar); }); break;
    case 7: ReadAll<CHikageWall>(ar); break;
    default:
        // The check points' callback form.
        ReadAll<CQelCpntParam>(ar, [&ar](CQelCpntParam& v) { return CQelCpntParam::Serialize(ar, 0, &v, nullptr); });
        break;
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

void ReadRecords(unsigned selector, const uint8_t* data, size_t size)
{
    CQelFileIO file;
    if (!file.Open(ScratchFile().c_str())) return;
    int budget = 0;
    if (file.Read(&budget, sizeof budget)) {
        for (int i = 0; i < 16; ++i) {
            bool ok = false;
            switch (selector >= 240 ? 9 : selector % 9) {
            case 0: ok = LoadAndUse<CSphereRatioBlock>(file, &budget); break;
            case 1: ok = LoadAndUse<CSphereRatioBlockParam>(file, &budget); break;
            case 2: ok = LoadAndUse<CSphereAngleParamArray>(file, &budget); break;
            case 3: ok = LoadAndUse<CHikageSphereParam>(file, &budget); break;
            case 4: {
                CQelCpntParam points;
                ok = CQelCpntParam::ReadCPntData(file, budget, &points) != 0;
                Use(points);
                break;
            }
            case 5:
            case 6: {
                // The block file's and the vector file's callback forms.
                CHikageSphereParamArray list;
                ok = selector % 9 == 5 ? CHikageSphereParamArray::ReadData(file, budget, &list, nullptr) == 1
                                       : CHikageSphereParamArray::ReadData2(file, budget, &list, nullptr) == 1;
                for (CHikageSphereParam& p : list) Use(p);
                break;
            }
            case 7: {
                // The cell reader of every kind of value, one after another.
                CVcellTime1 time;
                CVcellAngle angle;
                CVcellDirection direction;
                CVcellDiff diff;
                for (CVcellCore* cell : std::initializer_list<CVcellCore*>{&time, &angle, &direction, &diff}) {
                    ok = cell->LoadData(file);
                    if (!ok) break;
                    (void)cell->IsNearlyEqual(*cell);
                }
                break;
            }
            case 9: {
                // The list file read from its path: the same bytes are the
                // vector file beside it and the block file.
                file.Close();
                const std::string vectors = CQelFileIO::ChangeExtension(ScratchFile().c_str(), "PL2");
                if (!FuzzWriteFile(vectors, data, size)) return;
                CHikageSphereParamArray list;
                list.LoadData2(ScratchFile().c_str());
                for (CHikageSphereParam& p : list) Use(p);
                std::remove(vectors.c_str());
                return;
            }
            default: {
                // The developer's dump of the blocks, read from its own path.
                file.Close();
                CSphereRatioBlock blocks;
                blocks.m_pDumpPath = ScratchFile().c_str();
                if (blocks.Load()) Use(blocks);
                blocks.m_pDumpPath = nullptr;
                return;
            }
            }
            if (!ok) break;
        }
    }
    file.Close();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) return 0;
    unsigned selector = data[0];
    if (!FuzzWriteFile(ScratchFile(), data + 1, size - 1)) return 0;
    if (selector < 128)
        ReadArchive(selector);
    else
        ReadRecords(selector, data + 1, size - 1);
    std::remove(ScratchFile().c_str());
    return 0;
}
