// Arbitrary bytes into the zoning readers of the site model. The first byte
// picks the reader; the rest is the archive file it reads (its first 4 bytes
// the version) or, from 240, the old flat tables of zoning polygons. What
// was read is then queried, rebuilt and compared, so that damaged entries,
// counts and coordinates are tried as well.
#include "FuzzScratch.hpp"
#include "library/geometry/QelArchive.hpp"
#include "library/site/QelAreaRgl.hpp"
#include "library/site/QelAreaUsg.hpp"
#include "library/site/QelClineDataPickup.hpp"
#include "library/site/QelMsite.hpp"
#include "library/sunshadow/QelVcell.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

const std::string& ScratchFile()
{
    static const std::string path = FuzzScratchPath("zoning");
    return path;
}

void Exercise(CClineData& line)
{
    (void)line.CheckData();
    (void)line.GetLength();
    // The best distance starts huge, so that any point found is nearer.
    double best = 1e30;
    CQelCoord2D foot;
    (void)line.FindChkLinePoint({1, 2}, &best, &foot);
    const CQelCoord2D p(0, 0), q(100, 100);
    (void)line.cross_checkline(0.5, &p, &q, &foot);
    int type = 0;
    (void)line.check_cross_cline(11, p, q, {50, 0}, 2, &type, &foot);
    CRS_PNT* records = nullptr;
    // GetOldParam allocates the old records as an array; after rebuilding a line from them it is
    // freed with delete[].
    line.GetOldParam(records);
    CClineData back;
    back.FromOldParam(line.GetSize(), records);
    delete[] records;
    // Lines of more than 64 points skip the pickups below, which take longer as the line grows.
    if (line.GetSize() > 64) return;
    CClineDataPickup points;
    (void)line.pickup_points(&points, CClineCoord(p, 0), CClineCoord(q, line.GetSize() / 2), 0, 1.0);
    CClineDataPickup2 pieces;
    (void)line.pickup_points(&pieces, CClineCoord(p, 1), CClineCoord(q, 0), 2, 1.0);
    CClineDataPickup run;
    (void)line.pickup_points1(&run, 0, &p, line.GetSize() / 2, &q, 0.5);
    // check_cline is called again while it returns true; the guard stops after 8 calls, so a line
    // that always reports true cannot loop forever.
    for (int guard = 0; guard < 8 && line.check_cline(); ++guard) {
    }
}

void Exercise(CQelMSite& site)
{
    (void)site.CalcSiteDistance3({3, 4});
    (void)site.CalcSiteDistance({3, 4});
    Exercise(site.m_Line1);
    // Sites of more than 48 points skip the bounds and the check line.
    if (site.size() > 48) return;
    site.SetMaxMin();
    site.CreateCheckLine();
    (void)site.m_Line2.GetLength();
}

CQelHSite TheSite()
{
    // A 20 by 10 rectangle; the point (5, 5) asked about below lies inside it.
    return CQelHSite(std::vector<CQelCoord2D>{{0, 0}, {20, 0}, {20, 10}, {0, 10}});
}

void Exercise(CAreaUsgArray& list)
{
    CQelHSite s = TheSite();
    std::vector<std::string> lines;
    int category = 0;
    (void)list.check_usage(s, {5, 5}, &category);
    // Each list is compared with itself, and the differences go into lines.
    list.CompareData(list, lines);
    list.Separate_site_data(s);
    (void)list.CalKenpeiArea();
    for (int i = 0; i < list.GetSize(); ++i) {
        const CUsgTable& t = list.m_Items[static_cast<size_t>(i)].m_Usg;
        (void)list.get_darealen(i, 3.0);
        (void)t.GetUsgName(CUsgDefaultTable());
        (void)t.GetNorthHeight();
        (void)t.GetRinchiSlope();
        (void)t.GetNorthSlope(CAreaRglArray());
    }
    // Lists of 64 entries or more skip the round trip through the old tables.
    if (list.GetSize() >= 64) return;
    SITEUSG* usg = nullptr;
    float* cap = nullptr;
    SITECELL* cell = nullptr;
    SITESAREATag* area = nullptr;
    SITEPARM* parm = nullptr;
    XY_FPAIR* pool = nullptr;
    // The six arrays come back allocated, are read back into a fresh list and then freed with
    // delete[].
    list.GetOldParam(usg, cap, cell, area, parm, pool);
    CAreaUsgArray back;
    back.FromOldParam(list.GetSize(), usg, cap, cell, area, parm, pool);
    delete[] usg;
    delete[] cap;
    delete[] cell;
    delete[] area;
    delete[] parm;
    delete[] pool;
}

void Exercise(CAreaRglArray& list)
{
    std::vector<std::string> lines;
    int flag = 0;
    (void)list.check_regulate(TheSite(), {5, 5}, &flag);
    (void)list.GetRegHeight2({5, 5});
    list.CompareData(list, lines);
    if (list.GetSize() >= 64) return;
    RGL_ARY* tbl = nullptr;
    unsigned short* flags = nullptr;
    SITESAREATag* area = nullptr;
    XY_FPAIR* pool = nullptr;
    list.GetOldParam(tbl, flags, area, pool);
    CAreaRglArray back;
    back.FromOldParam(list.GetSize(), tbl, flags, area, pool);
    delete[] tbl;
    delete[] flags;
    delete[] area;
    delete[] pool;
}

template <class T, class Fn>
void ReadAll(CQelArchive2& ar, Fn read)
{
    // At most 8 values are read; reading stops on an archive error, on a failed read, or once the
    // file pointer reaches the file's end. The lambdas query a value even when its read failed, so
    // half-read values are tried as well.
    for (int i = 0; i < 8 && ar.GetError() == 0; ++i) {
        T value;
        if (!read(value)) break;
        if (ar.GetFilePointer() >= ar.GetFileSize()) break;
    }
}

void ReadArchive(unsigned selector)
{
    CQelArchive2 ar(ScratchFile().c_str());
    if (ar.Open() != 0) return;
    std::vector<std::string> lines;
    // The first byte, below 240 here, picks the reader: 13 % 8 = 5 reads regulation zones.
    switch (selector % 8) {
    case 0:
        ReadAll<CClineData>(ar, [&](CClineData& l) {
            const bool ok = l.Serialize(ar);
            Exercise(l);
            return ok;
        });
        break;
    case 1:
        ReadAll<CQelMSite>(ar, [&](CQelMSite& m) {
            const bool ok = CQelMSite::Serialize(ar, 0, &m, nullptr);
            (void)m.IsNearlyEqual(m);
            Exercise(m);
            return ok;
        });
        break;
    case 2:
        ReadAll<CDivLineArray>(ar, [&](CDivLineArray& list) {
            const bool ok = list.Serialize(ar);
            int a = 0, b = 0;
            (void)list.Search({1, 1}, true, &a, &b);
            (void)list.Search({1, 1}, false, &a, &b);
            // A list compared with itself; the differences go into lines.
            list.CompareData("l", list, lines);
            uint16_t* offsets = nullptr;
            XY_FPAIR* points = nullptr;
            list.GetOldParam(offsets, points);
            CDivLineArray back;
            back.FromOldParam(list.GetSize(), offsets, points);
            delete[] offsets;
            delete[] points;
            return ok;
        });
        break;
    case 3:
        ReadAll<CUsgLineArray>(ar, [&](CUsgLineArray& l) { return CUsgLineArray::Serialize(ar, 0, &l, nullptr); });
        break;
    case 4:
        ReadAll<CAreaUsgArray>(ar, [&](CAreaUsgArray& list) {
            const bool ok = CAreaUsgArray::Serialize(ar, 0, &list, nullptr);
            Exercise(list);
            return ok;
        });
        break;
    case 5:
        ReadAll<CAreaRglArray>(ar, [&](CAreaRglArray& list) {
            const bool ok = CAreaRglArray::Serialize(ar, 0, &list, nullptr);
            Exercise(list);
            return ok;
        });
        break;
    case 6:
        ReadAll<CRglLineArray>(ar, [&](CRglLineArray& l) { return CRglLineArray::Serialize(ar, 0, &l, nullptr); });
        break;
    default:
        ReadAll<CVcellDirection>(ar, [&](CVcellDirection& d) {
            const bool ok = d.Serialize(ar);
            (void)d.GetStr();
            (void)d.CheckAngleValue();
            CVcellDiff diff;
            diff.m_Field1 = d.m_Field1;
            diff.m_Field2 = d.m_Field2;
            diff.SetValue();
            (void)diff.GetStr();
            // The time is turned into a long and back.
            diff.LtoVCELL(diff.VCELLtoL());
            // The direction's value is scaled by 1e6 before it is stored as a cell value.
            diff.DoubletoVCELL2(d.m_Value * 1e6, 1);
            CVcellTime2 t;
            t.VCELLAdd(d);
            return ok;
        });
    }
}

// Takes the next record of the old flat tables from the bytes.
template <class T>
bool Take(const uint8_t*& data, size_t& size, T& out)
{
    // On too few bytes nothing is copied and the cursor stays where it was.
    if (size < sizeof(T)) return false;
    std::memcpy(&out, data, sizeof(T));
    data += sizeof(T);
    size -= sizeof(T);
    return true;
}

// The old flat tables of use districts or regulation zones: a count byte,
// then per polygon its head and its table records, then the shared point
// pool. The pool handed over holds every point the heads name, as the
// tables' callers guarantee; what the bytes do not fill is zero. A head
// that names points past the first 4,096 ends the tables, so that a few
// bytes do not make polygons of thousands of points.
void ReadPools(bool districts, const uint8_t* data, size_t size)
{
    constexpr int kMaxPool = 4096;
    if (size < 1) return;
    // At most 15 polygons are asked for: the count byte modulo 16.
    const size_t wanted = data[0] % 16;
    ++data;
    --size;
    std::vector<SITESAREATag> heads;
    std::vector<SITEUSG> usg;
    std::vector<float> cap;
    std::vector<SITECELL> cell;
    std::vector<SITEPARM> parm;
    std::vector<RGL_ARY> rgl;
    std::vector<unsigned short> flags;
    for (size_t i = 0; i < wanted; ++i) {
        SITESAREATag head{};
        // A head whose points reach past the pool limit ends the tables and is not kept; with
        // first 4000 and count 200, 4200 > 4096 stops here.
        if (!Take(data, size, head) || head.first + head.count > kMaxPool) break;
        if (districts) {
            SITEUSG u{};
            float c = 0;
            SITECELL e{};
            SITEPARM q{};
            if (!Take(data, size, u) || !Take(data, size, c) || !Take(data, size, e) || !Take(data, size, q)) break;
            // A head is kept only after all its records were taken, so each table stays as long as
            // heads.
            usg.push_back(u), cap.push_back(c), cell.push_back(e), parm.push_back(q);
        } else {
            RGL_ARY r{};
            unsigned short f = 0;
            if (!Take(data, size, r) || !Take(data, size, f)) break;
            rgl.push_back(r), flags.push_back(f);
        }
        heads.push_back(head);
    }
    // The pool holds the larger of the whole points left in the bytes and the highest point a head
    // names: a head with first 10 and count 5 makes it at least 15 points.
    size_t points = size / sizeof(XY_FPAIR);
    for (const SITESAREATag& h : heads)
        if (h.count > 0 && h.first >= 0) points = std::max<size_t>(points, static_cast<size_t>(h.first + h.count));
    std::vector<XY_FPAIR> pool(points + 1);
    // Only whole points are copied; the rest of the pool stays zero from the vector's own filling.
    std::memcpy(pool.data(), data, size / sizeof(XY_FPAIR) * sizeof(XY_FPAIR));
    // The count is the number of heads kept, which may be fewer than asked for.
    const int count = static_cast<int>(heads.size());
    if (districts) {
        CAreaUsgArray list;
        list.FromOldParam(count, usg.data(), cap.data(), cell.data(), heads.data(), parm.data(), pool.data());
        Exercise(list);
    } else {
        CAreaRglArray list;
        list.FromOldParam(count, rgl.data(), flags.data(), heads.data(), pool.data());
        Exercise(list);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) return 0;
    // From 240 the old flat tables, read from memory.
    if (data[0] >= 240) {
        // An even first byte reads use districts, an odd one regulation zones.
        ReadPools(data[0] % 2 == 0, data + 1, size - 1);
        return 0;
    }
    // The bytes after the first become the archive file, which is removed once read.
    if (!FuzzWriteFile(ScratchFile(), data + 1, size - 1)) return 0;
    ReadArchive(data[0]);
    std::remove(ScratchFile().c_str());
    return 0;
}
