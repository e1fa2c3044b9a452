// Stored forms of polygons, polygon lists and outlines with arc centres.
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
#include "library/geometry/QelArchive.hpp"
#include "library/geometry/QelArea.hpp"
#include "library/geometry/QelCoord3DCrsPnt.hpp"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// Gives each test its own file, named after the test, in a polygonrecords directory under
// QUAD_TEST_TMP or else the system temporary directory. SetUp deletes any file left by an earlier
// run, so ReadAll sees only what this test wrote.
class QelPolygonRecord : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* root = std::getenv("QUAD_TEST_TMP");
        m_dir = fs::path(root ? root : fs::temp_directory_path().string()) / "polygonrecords";
        fs::create_directories(m_dir);
        m_path = (m_dir / ::testing::UnitTest::GetInstance()->current_test_info()->name()).string();
        fs::remove(m_path);
    }

    // Returns the whole file as raw bytes, in file order.
    Bytes ReadAll() const
    {
        std::ifstream in(m_path, std::ios::binary);
        return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    // Replaces the file with exactly these bytes, so that hand-built or damaged records can be fed
    // to the readers.
    void WriteAll(const Bytes& bytes) const
    {
        std::ofstream out(m_path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    // Creates the file, runs the writer on it and closes it even when the writer fails. Returns
    // false if the file can't be created, otherwise the writer's result.
    template <class Fn>
    bool Save(Fn fn)
    {
        CQelFileIO file;
        if (!file.Create(m_path.c_str())) return false;
        const bool ok = fn(file);
        file.Close();
        return ok;
    }

    template <class Fn>
    bool Load(Fn fn)
    {
        CQelFileIO file;
        if (!file.Open(m_path.c_str())) return false;
        const bool ok = fn(file);
        file.Close();
        return ok;
    }

    fs::path m_dir;
    std::string m_path;
};

// Appends the value's raw in-memory bytes, sizeof value of them: 4 for an int, 8 for a double.
template <class T>
void Put(Bytes& out, T value)
{
    const auto* p = reinterpret_cast<const uint8_t*>(&value);
    out.insert(out.end(), p, p + sizeof value);
}

// A right triangle with its area and bounds computed, so that == comparisons also cover those
// stored values.
CQelAreaCoord2D Triangle()
{
    CQelAreaCoord2D p;
    p.push_back({0, 0});
    p.push_back({1, 0});
    p.push_back({0, 1});
    p.SetArea();
    p.SetMaxMin();
    return p;
}

// The third entry is marked CENTER_CW, an arc centre at the origin between two vertices that lie
// at distance 1 from it.
CQelCoord3DCrsPntArray QuarterDisc()
{
    CQelCoord3DCrsPntArray o;
    o.push_back(CQelCoord3DCrsPnt(CQelCoord3D(0, 0, 1), CQelCoord3DCrsPnt::VERTEX));
    o.push_back(CQelCoord3DCrsPnt(CQelCoord3D(1, 0, 1), CQelCoord3DCrsPnt::VERTEX));
    o.push_back(CQelCoord3DCrsPnt(CQelCoord3D(0, 0, 0), CQelCoord3DCrsPnt::CENTER_CW));
    o.push_back(CQelCoord3DCrsPnt(CQelCoord3D(0, 1, 1), CQelCoord3DCrsPnt::VERTEX));
    return o;
}

TEST_F(QelPolygonRecord, PolygonRoundTripDropsStoredValues)
{
    CQelAreaCoord2D p = Triangle();
    ASSERT_TRUE(Save([&](CQelFileIO& f) { return p.SaveData(f); }));
    // 8 header bytes plus 16 per point, two doubles each: 8 + 48 = 56. Area and bounds are not
    // written.
    EXPECT_EQ(ReadAll().size(), 8u + 3 * 16);
    CQelAreaCoord2D q;
    ASSERT_TRUE(Load([&](CQelFileIO& f) { return q.LoadData(f); }));
    ASSERT_EQ(q.size(), 3u);
    EXPECT_EQ(q[2].m_y, 1);
    // The area comes back as zero because it isn't stored; SetArea must be called after loading.
    EXPECT_EQ(q.m_Area, 0.0);
    q.SetArea();
    q.SetMaxMin();
    // Once area and bounds are recomputed, the loaded polygon equals the original.
    EXPECT_TRUE(q == p);
}

TEST_F(QelPolygonRecord, PolygonReaderRefusesDamage)
{
    // Each case writes a version and a count, then `points` pairs of doubles, and states whether
    // LoadData must accept the result.
    struct Case {
        const char* name;
        int version, count;
        int points;
        bool ok;
    };
    // Only version 1000 is accepted. The count must not be negative, and it must not exceed the
    // points actually present. A zero count with nothing after it loads as an empty polygon.
    const Case cases[] = {
        {"other version", 1001, 1, 1, false},
        {"negative count", 1000, -1, 0, false},
        {"count beyond the file", 1000, 0x10000000, 1, false},
        {"one point short", 1000, 3, 2, false},
        {"empty", 1000, 0, 0, true},
    };
    for (const Case& c : cases) {
        Bytes b;
        Put(b, c.version);
        Put(b, c.count);
        for (int i = 0; i < c.points; ++i) {
            Put(b, 1.0);
            Put(b, 2.0);
        }
        WriteAll(b);
        // q starts as the triangle; only the loader's return value is checked.
        CQelAreaCoord2D q = Triangle();
        EXPECT_EQ(Load([&](CQelFileIO& f) { return q.LoadData(f); }), c.ok) << c.name;
    }
}

TEST_F(QelPolygonRecord, ListRoundTripAndDamage)
{
    CQelAreaCoord2DArray list;
    list.push_back(Triangle());
    list.push_back(Triangle());
    ASSERT_TRUE(Save([&](CQelFileIO& f) { return list.SaveData(f); }));
    CQelAreaCoord2DArray back;
    ASSERT_TRUE(Load([&](CQelFileIO& f) { return back.LoadData(f); }));
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[1][1].m_x, 1);

    Bytes b;
    Put(b, 1000);
    // A list header of version 1000 and a count of 0x7fffffff, with no polygons after it.
    Put(b, 0x7fffffff);
    WriteAll(b);
    CQelAreaCoord2DArray damaged;
    EXPECT_FALSE(Load([&](CQelFileIO& f) { return damaged.LoadData(f); }));
    // A failed list load leaves the target list empty.
    EXPECT_TRUE(damaged.empty());
}

TEST_F(QelPolygonRecord, OutlineRecordIs28BytesAPoint)
{
    // Dropping the last vertex leaves three entries.
    CQelCoord3DCrsPntArray o = QuarterDisc();
    o.pop_back();
    ASSERT_TRUE(Save([&](CQelFileIO& f) { return o.SaveData(f); }));
    // 4 bytes of count plus 3 points of 28 bytes each gives 88.
    EXPECT_EQ(ReadAll().size(), 88u);
    CQelCoord3DCrsPntArray back;
    // The byte allowance handed to LoadData, reduced by what the record uses; all 88 bytes are
    // consumed here.
    int budget = 88;
    ASSERT_TRUE(Load([&](CQelFileIO& f) { return back.LoadData(f, &budget); }));
    EXPECT_EQ(budget, 0);
    EXPECT_TRUE(back == o);

    CQelCoord3DCrsPntArray empty;
    ASSERT_TRUE(Save([&](CQelFileIO& f) { return empty.SaveData(f); }));
    // An empty outline is stored as a zero count alone: four bytes.
    EXPECT_EQ(ReadAll(), (Bytes{0, 0, 0, 0}));
}

TEST_F(QelPolygonRecord, OutlineReaderRefusesDamage)
{
    CQelCoord3DCrsPntArray o = QuarterDisc();
    ASSERT_TRUE(Save([&](CQelFileIO& f) { return o.SaveData(f); }));
    const Bytes good = ReadAll();

    CQelCoord3DCrsPntArray back;
    int small = 100; // one point short of the four
    EXPECT_FALSE(Load([&](CQelFileIO& f) { return back.LoadData(f, &small); }));

    Bytes badKind = good;
    const int32_t three = 3;
    // Offset 4 + 2 * 28 + 24 = 84 is the kind field of the third point (the arc centre);
    // overwriting it with 3 must make the reader fail.
    std::memcpy(badKind.data() + 4 + 2 * 28 + 24, &three, 4);
    WriteAll(badKind);
    int budget = 1000;
    EXPECT_FALSE(Load([&](CQelFileIO& f) { return back.LoadData(f, &budget); }));

    // Each count disagrees with the four points in the file, and the budget is large, so only the
    // count check can fail. The size bound shows a huge count does not grow the array past five
    // entries.
    for (int32_t count : {-1, 0x7fffffff, 5}) {
        Bytes b = good;
        std::memcpy(b.data(), &count, 4);
        WriteAll(b);
        int large = 1 << 30;
        CQelCoord3DCrsPntArray d;
        EXPECT_FALSE(Load([&](CQelFileIO& f) { return d.LoadData(f, &large); })) << count;
        EXPECT_LE(d.size(), 5u);
    }
}

// Writes a polygon list and an outline into a version-2 archive, checks where the list's tag text
// lands, then reads both back.
TEST_F(QelPolygonRecord, ArchiveForms)
{
    CQelAreaCoord2DArray list;
    list.push_back(Triangle());
    const CQelCoord3DCrsPntArray outline = QuarterDisc();
    {
        CQelArchive2 ar(m_path.c_str());
        ASSERT_EQ(ar.Save(2), 0);
        CQelAreaCoord2DArray l = list;
        CQelCoord3DCrsPntArray o = outline;
        ASSERT_TRUE(l.Serialize(ar));
        ASSERT_TRUE(o.Serialize(ar));
        ar.Close();
    }
    const Bytes bytes = ReadAll();
    // The list's tag stands twice.
    const std::string tag = "CQelAreaCoord2DArray";
    // The first tag copy starts at byte 6, and the second starts 3 bytes after the first ends.
    ASSERT_GT(bytes.size(), 4 + 2 * (2 + tag.size() + 1));
    EXPECT_EQ(std::string(bytes.begin() + 6, bytes.begin() + 6 + static_cast<long>(tag.size())), tag);
    EXPECT_EQ(std::string(bytes.begin() + 6 + static_cast<long>(tag.size()) + 3,
                          bytes.begin() + 6 + 2 * static_cast<long>(tag.size()) + 3),
              tag);

    CQelArchive2 ar(m_path.c_str());
    ASSERT_EQ(ar.Open(), 0);
    CQelAreaCoord2DArray l;
    CQelCoord3DCrsPntArray o;
    ASSERT_TRUE(l.Serialize(ar));
    ASSERT_TRUE(o.Serialize(ar));
    // Both round trips return values equal to what was written.
    EXPECT_TRUE(l == list);
    EXPECT_TRUE(o == outline);
}

// The archive holds only the int 0x40000000. Each of the three readers takes it as a count with no
// elements after it, and must fail.
TEST_F(QelPolygonRecord, ArchiveCountsAreChecked)
{
    {
        CQelArchive2 ar(m_path.c_str());
        ASSERT_EQ(ar.Save(1), 0);
        int huge = 0x40000000;
        ar.Serialize(huge);
        ar.Close();
    }
    for (int which = 0; which < 3; ++which) {
        CQelArchive2 ar(m_path.c_str());
        ASSERT_EQ(ar.Open(), 0);
        bool ok = true;
        if (which == 0) {
            CQelAreaCoord2DArray l;
            ok = l.Serialize(ar);
        } else if (which == 1) {
            CQelCoord3DCrsPntArray o;
            ok = o.Serialize(ar);
        } else {
            CQelAreaCoord2D p;
            // The qualified call runs the base CQelArea<CQelCoord2D> Serialize.
            ok = p.CQelArea<CQelCoord2D>::Serialize(ar);
        }
        EXPECT_FALSE(ok) << which;
    }
}

} // namespace
