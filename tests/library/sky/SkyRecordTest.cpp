// File records and archive forms of the sky-factor result and its parts,
// against records built byte by byte here.
#include "SkyFiles.hpp"
#include "library/core/QelAssert.hpp"
#include "library/sky/SphereRatioBlock.hpp"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using skyfiles::Bytes;
using testfiles::PutValue;

// ---- an independent writer of the stored layouts

void PutPoint(Bytes& b, double x, double y, double ad, double ae, int tag, double sx, double sy, double sz,
              std::uint8_t type)
{
    // A point record is version 1002, four doubles, an int tag, three doubles of the source point
    // and one type byte: 4 + 32 + 4 + 24 + 1 = 65 bytes, the size PointRecords expects.
    PutValue<std::int32_t>(b, 1002);
    for (double v : {x, y, ad, ae}) PutValue(b, v);
    PutValue<std::int32_t>(b, tag);
    for (double v : {sx, sy, sz}) PutValue(b, v);
    PutValue(b, type);
}

void PutTriangle(Bytes& b)
{
    PutValue<std::int32_t>(b, 1004);
    for (double v : {0.0, 0.0, 4.0, 0.0, 0.0, 3.0}) PutValue(b, v);
    PutValue<std::int32_t>(b, 0);
    PutValue(b, 1.44);
    PutValue(b, 1.92);
}

void PutSegment(Bytes& b, double beg, double end, double area, int version = 1000)
{
    // A segment record is 4 + 24 = 28 bytes. The version is a parameter so that the segment tests
    // can write a refused one.
    PutValue<std::int32_t>(b, version);
    for (double v : {beg, end, area}) PutValue(b, v);
}

// A result of one polygon: three points, optionally one triangle and one
// segment; one sector.
Bytes GoldenResult(bool withTriangleAndSegment, bool withSector = false)
{
    Bytes b;
    // Layout: result version 1006, polygon count, then one polygon (version 1001, vertex count,
    // points, triangle count and triangles, segment count and segments, area), then the result's
    // own fields. Sizes: 8 + 8 + 195 + 8 + 8 = 227 for the polygon part, and 35 more for the
    // result fields, which gives 262.
    PutValue<std::int32_t>(b, 1006);
    PutValue<std::uint32_t>(b, 1);
    PutValue<std::int32_t>(b, 1001);
    PutValue<std::uint32_t>(b, 3);
    PutPoint(b, -1, 0, 0, 0, 0, 1, 0, 0, 1);
    PutPoint(b, 0, 1, 1.5707963267948966, 0, 1, 0, 1, 0, 0);
    PutPoint(b, 0, 0, 0.25, 1.5707963267948966, 0, 0, 0, 5, 2);
    PutValue<std::uint32_t>(b, withTriangleAndSegment ? 1 : 0);
    if (withTriangleAndSegment) PutTriangle(b);
    PutValue<std::uint32_t>(b, withTriangleAndSegment ? 1 : 0);
    if (withTriangleAndSegment) PutSegment(b, 0.5, 1.0, 0.01);
    // The polygon's area ends the polygon record. The fields after it belong to the result.
    PutValue(b, 0.125);    // m_area
    PutValue(b, 0.625);    // m_Ratio
    PutValue<std::int32_t>(b, 3); // m_Mode
    PutValue<std::int32_t>(b, 5); // m_AngleStep
    PutValue<std::int32_t>(b, 1); // m_WallMode
    PutValue<std::uint8_t>(b, 1); // m_bFunShape
    // This double is written as zero and precedes the sector count.
    PutValue(b, 0.0);
    PutValue<std::uint32_t>(b, withSector ? 1 : 0);
    if (withSector) PutSegment(b, 0, 1, 0.5);
    PutValue<std::uint8_t>(b, 1); // m_bOption
    PutValue<std::uint8_t>(b, 0); // m_bExpand
    return b;
}

CSphereRatioBlock ResultOfGolden(bool withTriangleAndSegment, bool withSector = false)
{
    // Builds in memory the object that GoldenResult stores, field for field, so that loading the
    // bytes can be compared with it by ==.
    CSphereRatioBlock r;
    CSphereRatioBlockParam p;
    // Point a keeps its constructed m_Type, which the golden record stores as type byte 1.
    CSphereCoordD2D a(-1, 0, 0, 0, 0);
    a.m_SrcPt = CQelCoord3D(1, 0, 0);
    CSphereCoordD2D b(0, 1, 1.5707963267948966, 0, 1);
    b.m_SrcPt = CQelCoord3D(0, 1, 0);
    b.m_Type = 0;
    CSphereCoordD2D c(0, 0, 0.25, 1.5707963267948966, 0);
    c.m_SrcPt = CQelCoord3D(0, 0, 5);
    c.m_Type = 2;
    p.m_pt = {};
    p.m_pt.push_back(a);
    p.m_pt.push_back(b);
    p.m_pt.push_back(c);
    if (withTriangleAndSegment) {
        // m_Pnt[0] and the apex index keep their defaults, matching the zeros written by
        // PutTriangle. The foot is set directly rather than computed.
        CSphereTriangleData t;
        t.m_Pnt[1] = CQelCoord2D(4, 0);
        t.m_Pnt[2] = CQelCoord2D(0, 3);
        t.m_Foot = CQelCoord2D(1.44, 1.92);
        p.m_Triangle.push_back(t);
        CSphereBowShapeParam s;
        s.m_begA = 0.5;
        s.m_endA = 1.0;
        s.m_area = 0.01;
        p.m_BowShape.push_back(s);
    }
    p.m_area = 0.125;
    r.m_Block.push_back(p);
    r.m_Ratio = 0.625;
    r.m_Mode = 3;
    r.m_AngleStep = 5;
    r.m_WallMode = 1;
    r.m_bFunShape = true;
    r.m_bOption = true;
    // The stored sector (0, 1, 0.5) must equal what AddFunShape(0, 1) holds for the comparison to
    // pass.
    if (withSector) r.m_FunShape.AddFunShape(0, 1);
    return r;
}

TEST(SkyRecords, EmptyResultIs43Bytes)
{
    const Bytes bytes = skyfiles::Saved(CSphereRatioBlock());
    // 43 bytes = version 4 + polygon count 4 + ratio 8 + three ints 12 + flag 1 + double 8 +
    // sector count 4 + two flags 2. The first four bytes are 1006 little-endian (0x03EE).
    ASSERT_EQ(bytes.size(), 43u);
    EXPECT_EQ(bytes[0], 0xEE);
    EXPECT_EQ(bytes[1], 0x03);
    EXPECT_EQ(bytes[2], 0);
    EXPECT_EQ(bytes[3], 0);

    CSphereRatioBlock back;
    // The budget counts down the bytes read. A load that needs one byte more than allowed fails
    // and drives the budget below zero.
    int budget = 43;
    EXPECT_TRUE(skyfiles::Loaded(bytes, budget, back));
    EXPECT_EQ(budget, 0);
    EXPECT_TRUE(back == CSphereRatioBlock());
    budget = 42;
    EXPECT_FALSE(skyfiles::Loaded(bytes, budget, back));
    EXPECT_LT(budget, 0);
}

TEST(SkyRecords, GoldenResultsAreReadAndReproduced)
{
    struct Case {
        bool triangles, sector;
        std::size_t size;
    } cases[] = {{false, false, 262}, {true, false, 362}, {true, true, 390}};
    for (const Case& c : cases) {
        const Bytes golden = GoldenResult(c.triangles, c.sector);
        ASSERT_EQ(golden.size(), c.size);
        CSphereRatioBlock back;
        int budget = static_cast<int>(golden.size());
        ASSERT_TRUE(skyfiles::Loaded(golden, budget, back)) << c.size;
        EXPECT_EQ(budget, 0);
        EXPECT_TRUE(back == ResultOfGolden(c.triangles, c.sector)) << c.size;
        // Saving either the loaded object or the directly built one must give back the golden
        // bytes exactly.
        EXPECT_EQ(skyfiles::Saved(back), golden) << c.size;
        EXPECT_EQ(skyfiles::Saved(ResultOfGolden(c.triangles, c.sector)), golden);
    }
}

TEST(SkyRecords, PointRecords)
{
    CSphereCoordD2D p(0.5, -0.5, 1, 2, 7);
    p.m_SrcPt = CQelCoord3D(1, 2, 3);
    p.m_Type = 0;
    const Bytes bytes = skyfiles::Saved(p);
    ASSERT_EQ(bytes.size(), 65u);
    CSphereCoordD2D back;
    int budget = 65;
    ASSERT_TRUE(skyfiles::Loaded(bytes, budget, back));
    EXPECT_TRUE(back == p);

    // Version 1000: the chart position only.
    Bytes old;
    // Version 1000 carries only x and y, 4 + 16 = 20 bytes. The tag is reset to 0, while the
    // angles and the type keep their earlier values.
    PutValue<std::int32_t>(old, 1000);
    PutValue(old, 0.25);
    PutValue(old, 0.75);
    CSphereCoordD2D keep(0, 0, 3, 4, 9);
    keep.m_Type = 2;
    budget = 20;
    ASSERT_TRUE(skyfiles::Loaded(old, budget, keep));
    EXPECT_EQ(budget, 0);
    EXPECT_EQ(keep.m_XY.m_y, 0.75);
    EXPECT_EQ(keep.m_Tag, 0);
    EXPECT_EQ(keep.m_AD, 3);
    EXPECT_EQ(keep.m_AE, 4);
    EXPECT_EQ(keep.m_Type, 2);
}

TEST(SkyRecords, SegmentRecordsAcceptOnlyVersion1000AndARisingSegment)
{
    struct Case {
        int version;
        double beg, end;
        bool ok;
    } cases[] = {{1000, 0, 1, true}, {1000, 1, 1, true}, {1001, 0, 1, false}, {1000, 1, 0.5, false},
                 {1000, 0, std::nan(""), false}};
    for (const Case& c : cases) {
        Bytes b;
        PutSegment(b, c.beg, c.end, 0.1, c.version);
        CSphereBowShapeParam s;
        int budget = 28;
        EXPECT_EQ(skyfiles::Loaded(b, budget, s), c.ok) << c.version << " " << c.beg << " " << c.end;
    }
}

// Reads a triangle record against a vertex list.
bool LoadTriangle(const Bytes& b, CSphereTriangleData& t, const CSphereCoordD2DArray& vertices, int& budget)
{
    // The triangle loader needs the polygon's vertex list, so the lambda adapts LoadData to
    // LoadWith's three-argument form.
    return skyfiles::LoadWith(b, budget, t, [&vertices](CQelFileIO& f, int& bud, CSphereTriangleData& r) {
        return r.LoadData(f, &bud, vertices);
    });
}

TEST(SkyRecords, TriangleRecords)
{
    CSphereTriangleData t;
    t.m_Pnt[1] = CQelCoord2D(4, 0);
    t.m_Pnt[2] = CQelCoord2D(0, 3);
    t.SetTriangleParam();
    const Bytes bytes = skyfiles::Saved(t);
    ASSERT_EQ(bytes.size(), 72u);
    CSphereTriangleData back;
    int budget = 72;
    ASSERT_TRUE(LoadTriangle(bytes, back, {}, budget));
    EXPECT_EQ(budget, 0);
    EXPECT_TRUE(back == t);

    // An apex index outside 0..2 is refused, and the triangle keeps an apex
    // it can be measured by.
    Bytes bad = bytes;
    // Offset 4 + 48 is the apex index, just after the version and six doubles.
    bad[4 + 48] = 3;
    budget = 72;
    EXPECT_FALSE(LoadTriangle(bad, back, {}, budget));
    // A refused load leaves the previous apex in place, so GetTriangleData must not assert, even
    // with asserts made to throw.
    EXPECT_EQ(back.m_ApexNo, t.m_ApexNo);
    double base = 0, height = 0, area = 0;
    qel::ScopedThrowingAsserts asserts;
    EXPECT_NO_THROW(back.GetTriangleData(-1, &base, &height, &area));
}

TEST(SkyRecords, OldTrianglesNameTheirCornersByIndex)
{
    CSphereCoordD2DArray vertices;
    // The vertices form the same 3-4-5 right triangle as PutTriangle, so the foot (1.44, 1.92)
    // stays consistent.
    for (auto [x, y] : {std::pair{0.0, 0.0}, {4.0, 0.0}, {0.0, 3.0}}) vertices.push_back(CSphereCoordD2D(x, y, 0, 0, 0));
    const auto record = [](int version, std::array<int, 3> corners, int apex) {
        Bytes b;
        PutValue<std::int32_t>(b, version);
        for (int c : corners) PutValue<std::int32_t>(b, c);
        PutValue<std::int32_t>(b, apex);
        PutValue(b, 0.5); // m_Reserve0
        // Version 1000 has an extra int before the foot: 48 bytes instead of the 44 of version
        // 1001.
        if (version == 1000)
            PutValue<std::int32_t>(b, 1000), PutValue(b, 1.44), PutValue(b, 1.92);
        else
            PutValue(b, 1.44), PutValue(b, 1.92);
        return b;
    };
    struct Case {
        int version;
        std::array<int, 3> corners;
        int apex;
        bool ok;
        int apexNo;
    } cases[] = {
        {1001, {0, 1, 2}, 2, true, 2},
        {1000, {2, 0, 1}, 2, true, 0},
        {1001, {0, 1, 3}, 2, false, 0},  // corner beyond the vertices
        {1001, {-1, 1, 2}, 2, false, 0}, // negative corner
        {1001, {0, 1, 1}, 2, false, 0},  // the apex is no corner
        {1001, {0, 1, 2}, 7, false, 0},  // apex beyond the vertices
    };
    for (const Case& c : cases) {
        const Bytes b = record(c.version, c.corners, c.apex);
        CSphereTriangleData t;
        int budget = static_cast<int>(b.size());
        EXPECT_EQ(LoadTriangle(b, t, vertices, budget), c.ok) << c.version << " apex " << c.apex;
        if (c.ok) {
            EXPECT_EQ(budget, 0);
            EXPECT_EQ(t.m_ApexNo, c.apexNo);
            EXPECT_EQ(t.m_Reserve0, 0.5);
            EXPECT_EQ(t.m_Foot.m_y, 1.92);
        }
    }
}

TEST(SkyRecords, ResultVersions)
{
    // 1005: three doubles after the ratio; no expand flag.
    const auto result = [](int version) {
        Bytes b;
        // A result with no polygons. The version decides which trailing fields follow the ratio.
        PutValue<std::int32_t>(b, version);
        PutValue<std::uint32_t>(b, 0);
        PutValue(b, 0.5);
        if (version <= 1005) PutValue(b, 1.0), PutValue(b, 2.0), PutValue(b, 3.0);
        if (version >= 1001) PutValue<std::int32_t>(b, 4), PutValue<std::int32_t>(b, 6), PutValue<std::int32_t>(b, 0);
        if (version >= 1002) PutValue<std::uint8_t>(b, 1);
        if (version >= 1003) PutValue(b, 0.0), PutValue<std::uint32_t>(b, 0);
        if (version >= 1004) PutValue<std::uint8_t>(b, 1);
        if (version >= 1005) PutValue<std::uint8_t>(b, 1);
        return b;
    };
    {
        const Bytes b = result(1005);
        CSphereRatioBlock r;
        int budget = static_cast<int>(b.size());
        ASSERT_TRUE(skyfiles::Loaded(b, budget, r));
        EXPECT_EQ(budget, 0);
        EXPECT_EQ(r.m_Ratio, 0.5);
        EXPECT_EQ(r.m_Mode, 4);
        EXPECT_EQ(r.m_AngleStep, 6);
        EXPECT_TRUE(r.m_bExpand);
    }
    {
        // Version 1000 stores only the ratio and three doubles. The three ints come back as -1 and
        // the flag as false, while sectors, m_bOption and m_bExpand keep their earlier values.
        const Bytes b = result(1000);
        CSphereRatioBlock r;
        r.m_FunShape.AddFunShape(0, 1);
        r.m_bOption = r.m_bExpand = r.m_bFunShape = true;
        int budget = static_cast<int>(b.size());
        ASSERT_TRUE(skyfiles::Loaded(b, budget, r));
        EXPECT_EQ(r.m_Mode, -1);
        EXPECT_EQ(r.m_AngleStep, -1);
        EXPECT_EQ(r.m_WallMode, -1);
        EXPECT_FALSE(r.m_bFunShape);
        EXPECT_EQ(r.GetFunShapeSize(), 1);
        EXPECT_TRUE(r.m_bOption && r.m_bExpand);
    }
    for (int version : {999, 1007}) {
        Bytes b = result(1006);
        // Only the version is overwritten, so the rest of a valid 1006 record is refused purely
        // because the version lies outside the accepted range.
        std::memcpy(b.data(), &version, 4);
        CSphereRatioBlock r;
        int budget = static_cast<int>(b.size());
        EXPECT_FALSE(skyfiles::Loaded(b, budget, r)) << version;
    }
}

TEST(SkyRecords, DamagedCountsAreRefusedWithoutResizing)
{
    const std::uint32_t counts[] = {0xFFFFFFFFu, 0x7FFFFFFFu, 2};
    for (std::uint32_t count : counts) {
        Bytes b = GoldenResult(false);
        // Offset 4 is the polygon count. Huge counts must fail without reserving that many blocks.
        // Count 2 fails because the second polygon runs past the end.
        std::memcpy(b.data() + 4, &count, 4); // block count of one polygon
        CSphereRatioBlock r;
        int budget = static_cast<int>(b.size());
        EXPECT_FALSE(skyfiles::Loaded(b, budget, r)) << count;
        EXPECT_LE(r.m_Block.size(), 2u);
    }
    // A polygon's vertex count beyond the record.
    Bytes b = GoldenResult(false);
    const std::uint32_t many = 1000;
    // Offset 12 is the first polygon's vertex count, after the result version, the polygon count
    // and the polygon version. 1000 points would need 65000 bytes.
    std::memcpy(b.data() + 12, &many, 4);
    CSphereRatioBlock r;
    int budget = static_cast<int>(b.size());
    EXPECT_FALSE(skyfiles::Loaded(b, budget, r));
    ASSERT_EQ(r.m_Block.size(), 1u);
    // The polygon whose points were refused stays in the result with an empty vertex list.
    EXPECT_TRUE(r.m_Block[0].m_pt.empty());
}

TEST(SkyRecords, PolygonRecords)
{
    const Bytes empty = skyfiles::Saved(CSphereRatioBlockParam());
    // 24 bytes = version + three counts + area.
    EXPECT_EQ(empty.size(), 24u);
    // Version 1000 carries a last double, read and ignored; m_bMerged stays.
    Bytes old;
    PutValue<std::int32_t>(old, 1000);
    PutValue<std::uint32_t>(old, 0);
    PutValue<std::uint32_t>(old, 0);
    PutValue<std::uint32_t>(old, 0);
    PutValue(old, 0.5);
    // This trailing double has no field; m_area must still read 0.5, and m_bMerged is untouched.
    PutValue(old, 9.0);
    CSphereRatioBlockParam p;
    p.m_bMerged = true;
    int budget = static_cast<int>(old.size());
    ASSERT_TRUE(skyfiles::Loaded(old, budget, p));
    EXPECT_EQ(budget, 0);
    EXPECT_EQ(p.m_area, 0.5);
    EXPECT_TRUE(p.m_bMerged);
}

TEST(SkyRecords, DumpFile)
{
    auto path = testfiles::ScratchPath(".dump");
    const std::string text = path.string();
    CSphereRatioBlock r = ResultOfGolden(true);
    // m_pDumpPath points into text, which must outlive both Save and Load.
    r.m_pDumpPath = text.c_str();
    r.Save();
    CSphereRatioBlock back;
    back.m_pDumpPath = text.c_str();
    ASSERT_TRUE(back.Load());
    EXPECT_TRUE(back.m_Block == r.m_Block);
    Bytes bytes = testfiles::ReadAll(path);
    // One extra trailing byte makes Load fail, so a dump must be consumed exactly.
    bytes.push_back(0);
    testfiles::WriteAll(path, bytes);
    EXPECT_FALSE(back.Load());
}

class SkyArchive : public ::testing::TestWithParam<int> {};

TEST_P(SkyArchive, ResultRoundTrip)
{
    const int version = GetParam();
    CSphereRatioBlock r = ResultOfGolden(true, true);
    // m_bMerged and m_Reserve0 are set away from their defaults so that == and the check below can
    // see whether the archive carries them.
    r.m_Block[0].m_bMerged = true;
    r.m_Block[0].m_Triangle[0].m_Reserve0 = 0.25;
    CSphereRatioBlock back;
    ASSERT_TRUE(skyfiles::ArchiveRoundTrip(r, back, version));
    if (version < 2) r.m_Block[0].m_Triangle.clear(); // not stored before version 2
    EXPECT_TRUE(back == r);
    if (version >= 2) {
        // From version 31 on, m_Reserve0 comes back as zero. Below it, the set 0.25 survives.
        EXPECT_EQ(back.m_Block[0].m_Triangle[0].m_Reserve0, version < 31 ? 0.25 : 0.0);
    }
}

// The versions sit on each side of the limits the test checks: 1 and 2 for triangles, 30 and 31
// for m_Reserve0.
INSTANTIATE_TEST_SUITE_P(Versions, SkyArchive, ::testing::Values(1, 2, 29, 30, 31, 32));

TEST(SkyArchiveDamage, BrokenTrianglesAndSegmentsAreRefused)
{
    for (int which = 0; which < 2; ++which) {
        CSphereRatioBlock r = ResultOfGolden(true);
        if (which == 0)
            r.m_Block[0].m_Triangle[0].m_ApexNo = 5;
        else
            r.m_Block[0].m_BowShape[0].m_begA = 2;
        CSphereRatioBlock back;
        EXPECT_FALSE(skyfiles::ArchiveRoundTrip(r, back, 32)) << which;
    }
}

} // namespace
