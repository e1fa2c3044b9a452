// The slant-line check record: defaults, comparison, road distances, the
// binary record of every version (old layouts from an independent writer
// below), the archive form by version, and the list of checks.
#include "SlantRecords.hpp"
#include "blocks/BlockFixtures.hpp"
#include "library/core/QelAssert.hpp"
#include "library/core/QelFileIO.hpp"
#include "library/slantline/SyasenCheck.hpp"
#include "library/slantline/SyasenCheckBlockParamArray.hpp"
#include "site/SiteArchive.hpp"

#include "SlantFixtures.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

using blockfix::Block;
using slanttest::Append;
using slanttest::Bytes;
using slanttest::Polygons;
using slanttest::PutPolygons;
using slanttest::PutSphereRatio;
using slanttest::RecordOf;
using testfiles::PutValue;

// What old layouts hold in place of the current fields.
struct OldParts {
    int code = 0;                    // calculation code, 1002 to 1006
    Polygons base, plan;             // outlines of the blocks, up to 1012
    std::vector<CPlanBuilding> planned; // up to 1002
    // code2 outlines are written in 1003 to 1006; code3 outlines only in 1006.
    Polygons code2Base, code2Plan, code3Base, code3Plan;
    // Source outlines are written in 1007 to 1012, skipped ones in 1009 to 1012, and the site
    // outline only in 1012.
    Polygons src, skipped, site;
    std::vector<CQelCoord3DCrsPnt> line; // the one check-point line, 1011 to 1016
    std::uint8_t manual = 0;         // 1017 to 1020
};

void PutPoint3(Bytes& b, const CQelCoord3D& p)
{
    for (double v : {p.m_x, p.m_y, p.m_z}) PutValue(b, v);
}

// A point followed by its crossing type as an int32: 28 bytes.
void PutCrsPoint(Bytes& b, const CQelCoord3DCrsPnt& p)
{
    PutPoint3(b, p);
    PutValue<std::int32_t>(b, p.m_CrsType);
}

// A check point of records up to 1003, from its packed point, two results
// and its outlines.
void PutOldCheckPoint(Bytes& b, int v, const CSphereRatioParam& p, const Polygons& base, const Polygons& plan)
{
    // Version 1000 holds only the sphere ratio; 1001 adds the two block results; 1002 adds the
    // base outlines; 1003 adds the plan outlines as well.
    PutSphereRatio(b, p.m_SphereRatio);
    if (v >= 1001) {
        Append(b, RecordOf(p.m_BaseBlock0));
        Append(b, RecordOf(p.m_PlanBlock0));
    }
    if (v >= 1002) PutPolygons(b, base);
    if (v == 1003) PutPolygons(b, plan);
}

// The check record of any version, in the order of its fields.
Bytes CheckBytes(int v, const CSyasenCheckBlockParam& c, const OldParts& old = {})
{
    // Fields are appended in record order, and each one is written only for the versions that hold
    // it. The version numbers in the conditions are the whole layout map.
    Bytes b;
    PutValue<std::int32_t>(b, v);
    PutValue<std::int32_t>(b, c.m_EdgeNo);
    if (v >= 1014) {
        PutValue<std::int32_t>(b, c.m_SubNo);
        PutValue(b, c.m_GrdHeight);
    }
    // The three values are written from 1015; the area edge number from 1008.
    if (v >= 1015)
        for (double x : {c.m_Value1, c.m_Value2, c.m_Value3}) PutValue(b, x);
    if (v >= 1008) PutValue<std::int32_t>(b, c.m_AreaEdgeNo);
    // From 1007 come the six distances and heights, followed by the plan begin and end points.
    if (v >= 1007) {
        for (double x : {c.m_CpntDistance, c.m_BegHeight, c.m_EndHeight, c.m_Length, c.m_RangeBeg, c.m_RangeEnd})
            PutValue(b, x);
        for (double x : {c.m_BegPoint.m_x, c.m_BegPoint.m_y, c.m_EndPoint.m_x, c.m_EndPoint.m_y}) PutValue(b, x);
    }
    if (v >= 1010) {
        PutValue<std::uint8_t>(b, c.m_bMidPoint);
        PutPoint3(b, c.m_MidPoint);
    }
    // Records up to 1004 carry two int32 slots here; the writer fills them with 77 and 78.
    if (v <= 1004) {
        PutValue<std::int32_t>(b, 77);
        PutValue<std::int32_t>(b, 78);
    }
    // 1007 and later write a full calculation kind; 1002 to 1006 write only an int32 code; 1000
    // and 1001 write nothing here.
    if (v >= 1007)
        Append(b, RecordOf(c.m_CalcKind));
    else if (v >= 1002)
        PutValue<std::int32_t>(b, old.code);
    // Up to 1012 the blocks are bare polygons; later they are a block array record.
    if (v <= 1012)
        PutPolygons(b, old.base);
    else
        Append(b, RecordOf(c.m_Block));
    PutValue<std::int32_t>(b, static_cast<std::int32_t>(c.m_RadialCpnt.size()));
    for (const CSphereRatioParam& p : c.m_RadialCpnt) {
        // Version 1006 writes its points in the 1005 sphere form. 1004 and 1005 use their own
        // form, and anything older uses the packed form of PutOldCheckPoint.
        if (v >= 1007)
            Append(b, RecordOf(p));
        else if (v >= 1004)
            Append(b, slanttest::SphereRatioRecordBytes(v == 1006 ? 1005 : v, p, {}, {}, 0));
        else
            PutOldCheckPoint(b, v, p, {}, {});
    }
    // Only 1007 and later hold a second point list.
    if (v >= 1007) {
        PutValue<std::int32_t>(b, static_cast<std::int32_t>(c.m_BasicCpnt.size()));
        for (const CSphereRatioParam& p : c.m_BasicCpnt) Append(b, RecordOf(p));
    }
    // Up to 1002, planned buildings are written as a flag byte, a vertex count, and x, y, z and zL
    // for each vertex. From 1003 to 1012, plan outlines are written instead.
    if (v <= 1002) {
        PutValue<std::int32_t>(b, static_cast<std::int32_t>(old.planned.size()));
        for (const CPlanBuilding& p : old.planned) {
            PutValue<std::uint8_t>(b, p.m_bPlanFlag);
            PutValue<std::int32_t>(b, static_cast<std::int32_t>(p.m_PlanParam.size()));
            for (const CPlanBuildingParam& q : p.m_PlanParam)
                for (double x : {q.m_Point.m_x, q.m_Point.m_y, q.m_Point.m_z, q.m_Point.m_zL}) PutValue(b, x);
        }
    } else if (v <= 1012) {
        PutPolygons(b, old.plan);
    }
    if (v >= 1003 && v <= 1006) {
        PutPolygons(b, old.code2Base);
        PutPolygons(b, old.code2Plan);
    }
    if (v == 1006) {
        PutPolygons(b, old.code3Base);
        PutPolygons(b, old.code3Plan);
    }
    if (v >= 1007 && v <= 1012) PutPolygons(b, old.src);
    if (v >= 1013) Append(b, RecordOf(c.m_SrcBlock));
    if (v >= 1009 && v <= 1012) PutPolygons(b, old.skipped);
    if (v >= 1013) {
        // From 1013 two int32 values, 1000 and 0, follow the source block.
        PutValue<std::int32_t>(b, 1000);
        PutValue<std::int32_t>(b, 0);
    }
    // From 1017 there is a list of lines, each with its own count. In 1011 to 1016 there is a
    // single line with one count.
    if (v >= 1017) {
        PutValue<std::int32_t>(b, static_cast<std::int32_t>(c.m_CpntLine.size()));
        for (const CQelCoord3DCrsPntArray& line : c.m_CpntLine) {
            PutValue<std::int32_t>(b, static_cast<std::int32_t>(line.size()));
            for (const CQelCoord3DCrsPnt& p : line) PutCrsPoint(b, p);
        }
    } else if (v >= 1011) {
        PutValue<std::int32_t>(b, static_cast<std::int32_t>(old.line.size()));
        for (const CQelCoord3DCrsPnt& p : old.line) PutCrsPoint(b, p);
    }
    // From 1012 the used pitch comes next. It is followed by the site outlines in 1012 and by a
    // site block record afterwards.
    if (v >= 1012) {
        PutValue(b, c.m_UsedPitch);
        if (v == 1012)
            PutPolygons(b, old.site);
        else
            Append(b, RecordOf(c.m_SiteBlock));
    }
    if (v >= 1016) {
        Append(b, RecordOf(c.m_BaseEdgePoint));
        Append(b, RecordOf(c.m_PlanEdgePoint));
    }
    // 1021 and later store the data type as an int32; 1017 to 1020 store only a one-byte manual
    // flag.
    if (v >= 1021)
        PutValue<std::int32_t>(b, c.m_DataType);
    else if (v >= 1017)
        PutValue<std::uint8_t>(b, old.manual);
    // From 1018 the check-point distance is written a second time, after the one at 1007.
    if (v >= 1018) PutValue(b, c.m_CpntDistance);
    if (v >= 1019) PutValue(b, c.m_CpntPitch);
    if (v >= 1020) Append(b, RecordOf(c.m_SectionLine));
    // Only the first road distance is stored, or 0 when there is none. This is why a read always
    // gives a list of exactly one element.
    if (v >= 1022) PutValue(b, c.m_RoadDistance.empty() ? 0.0 : c.m_RoadDistance.front());
    return b;
}

using slanttest::Marked;

CSphereRatioParam PointAt(double x, bool ownEnds)
{
    CSphereRatioParam p;
    // The point sits at (x, -16, 0) with base value 0.25. With own ends, a read keeps (1, 1) to
    // (2, 2) instead of taking the check's ends.
    p.SetPoint({x, -16, 0});
    p.m_BaseValue1 = 0.25;
    if (ownEnds) {
        p.m_bOwnEnds = true;
        p.m_BegPoint = {1, 1};
        p.m_EndPoint = {2, 2};
    }
    return p;
}

// Every field apart from its default.
CSyasenCheckBlockParam Sample()
{
    CSyasenCheckBlockParam c;
    c.m_No = 4;
    c.m_EdgeNo = 2;
    c.m_SubNo = 3;
    c.m_ExtValue1 = 1.5;
    c.m_ExtValue2 = 2.5;
    c.m_ExtRatio = 0.5;
    c.m_ExtNo = 9;
    c.m_RoadDistance.assign({6.5, 8.0});
    c.m_GrdHeight = 0.75;
    c.m_AreaEdgeNo = 1;
    c.m_Value1 = 1.0;
    c.m_Value2 = 2.0;
    c.m_Value3 = 3.0;
    c.m_CalcKind = slanttest::SampleKind();
    c.m_CalcKind.m_CalcType = 0;
    // Blocks marked true read back as base blocks, as
    // BlockCrossedByADamagedByteIsLeftOutWhenComputed relies on.
    c.m_Block.AddBlock(Marked(Block({{0, 0, 10}, {20, 0, 10}, {20, 8, 10}, {0, 8, 10}}), true));
    c.m_Block.AddBlock(Marked(Block({{2, 2, 6}, {6, 2, 6}, {6, 6, 6}, {2, 6, 6}}), false));
    c.m_BasicCpnt.push_back(PointAt(0, false));
    c.m_BasicCpnt.push_back(PointAt(5, false));
    c.m_RadialCpnt.push_back(PointAt(10, true));
    c.m_RadialCpnt.push_back(PointAt(15, true));
    c.m_SrcBlock.AddBlock(Marked(Block({{0, 0, 12}, {20, 0, 12}, {20, 9, 12}, {0, 9, 12}}), true));
    c.m_SiteBlock.AddBlock(Marked(Block({{0, 0, 0}, {20, 0, 0}, {20, 10, 0}, {0, 10, 0}}), true));
    CQelCoord3DCrsPntArray line;
    line.push_back(CQelCoord3DCrsPnt({0, -16, 0}, 0));
    line.push_back(CQelCoord3DCrsPnt({0, 0, 0}, 1));
    line.push_back(CQelCoord3DCrsPnt({0, 16, 0}, 2));
    // Crossing types 0, 1 and 2 are stored in that order. ArcCentreTypesAndDataTypeFlag checks
    // that records before 1023 read 1 and 2 exchanged.
    c.m_CpntLine.push_back(line);
    c.m_BaseEdgePoint.m_Pitch = 2.0;
    c.m_PlanEdgePoint.m_nDivide = 3;
    c.m_CpntDistance = 16.0;
    c.m_CpntPitch = 8.0;
    c.m_BegHeight = 0.5;
    c.m_EndHeight = 1.5;
    c.m_BegPoint = {0, 0};
    c.m_EndPoint = {20, 0};
    c.m_Length = 20.0;
    c.m_RangeBeg = 1.0;
    c.m_RangeEnd = 19.0;
    c.m_bMidPoint = true;
    c.m_MidPoint = {10, 0, 2};
    c.m_UsedPitch = 5.0;
    c.m_DataType = CSyasenCheckBlockParam::DATA_SAICHIKU;
    CSyasenCheckSectionLine section;
    section.m_Offset = -10;
    c.m_SectionLine.push_back(section);
    return c;
}

// What a read of a binary record gives back of a check.
CSyasenCheckBlockParam AsRead(CSyasenCheckBlockParam c)
{
    // The number and the extension fields are not in the binary record, so a read leaves them at
    // their defaults.
    c.m_No = -1;
    c.m_ExtValue1 = c.m_ExtValue2 = 0.0;
    c.m_ExtRatio = 1.0;
    c.m_ExtNo = -1;
    c.m_RoadDistance.assign(1, c.m_RoadDistance.empty() ? 0.0 : c.m_RoadDistance.front());
    // A radial point without its own ends takes the check's ends on reading and is then flagged as
    // having them.
    for (CSphereRatioParam& p : c.m_RadialCpnt) {
        if (p.m_bOwnEnds) continue;
        p.m_bOwnEnds = true;
        p.m_BegPoint = c.m_BegPoint;
        p.m_EndPoint = c.m_EndPoint;
    }
    // Ends that compare equal drop the edge number to -1. For example, an end 1e-5 from the start
    // counts as equal here, as NewestRecordRoundTrips shows.
    if (c.m_BegPoint == c.m_EndPoint) c.m_EdgeNo = -1;
    return c;
}

TEST(SyasenCheckBlockParam, DefaultsAndNames)
{
    const CSyasenCheckBlockParam c;
    EXPECT_EQ(c.m_No, -1);
    EXPECT_EQ(c.m_EdgeNo, 0);
    EXPECT_EQ(c.m_SubNo, -1);
    EXPECT_EQ(c.m_ExtRatio, 1.0);
    EXPECT_EQ(c.m_ExtNo, -1);
    EXPECT_EQ(c.m_AreaEdgeNo, -1);
    EXPECT_EQ(c.m_DataType, CSyasenCheckBlockParam::DATA_AUTO);
    EXPECT_EQ(c.m_CpntPitch, 0.0);
    EXPECT_EQ(c.GetDataTypeName(), "自動");
    using T = CSyasenCheckBlockParam;
    EXPECT_EQ(T::GetDataTypeName(T::DATA_MANUAL), "任意");
    EXPECT_EQ(T::GetDataTypeName(T::DATA_FUKUGOU_RINCHI), "複合隣地");
    EXPECT_EQ(T::GetDataTypeName(T::DATA_SAICHIKU), "再地区");
    // Values outside the four named types, such as 4 or -1, all get the same fallback name.
    EXPECT_EQ(T::GetDataTypeName(static_cast<T::DATATYPE>(4)), "不明");
    EXPECT_EQ(T::GetDataTypeName(static_cast<T::DATATYPE>(-1)), "不明");
}

TEST(SyasenCheckBlockParam, Comparison)
{
    const CSyasenCheckBlockParam c = Sample();
    CSyasenCheckBlockParam copy = c;
    EXPECT_EQ(copy, c);
    copy.m_No = 5;
    EXPECT_NE(copy, c);
    copy = c;
    // The pitch compares exactly: a change of 1e-9 already makes the checks unequal.
    copy.m_CpntPitch += 1e-9;
    EXPECT_NE(copy, c);
    copy = c;
    // A move of 1e-6 in a plan point is within the comparison tolerance, so the checks stay equal.
    copy.m_BegPoint.m_x += 1e-6;
    EXPECT_EQ(copy, c);
    copy = c;
    copy.m_RoadDistance.pop_back();
    EXPECT_NE(copy, c);
    copy = c;
    copy.m_CpntLine[0][1].m_CrsType = 2;
    EXPECT_NE(copy, c);
    copy = c;
    copy.m_RadialCpnt[1].m_BaseValue1 = 0.5;
    EXPECT_NE(copy, c);
}

TEST(SyasenCheckBlockParam, RoadDistances)
{
    CSyasenCheckRoadDistanceArray d;
    d.assign({5.0, 10.0});
    // Add skips a value already in the list. New values go at the end unsorted, so 7.5 follows 10.
    d.Add(5.0);
    EXPECT_EQ(d, (std::vector<double>{5.0, 10.0}));
    d.Add(7.5);
    EXPECT_EQ(d, (std::vector<double>{5.0, 10.0, 7.5}));
}

class CheckRecord : public ::testing::Test {
protected:
    std::filesystem::path path = testfiles::ScratchPath(".bin");

    bool Load(const Bytes& bytes, CSyasenCheckBlockParam& c, int* left = nullptr)
    {
        // The budget is exactly the record size. A complete read therefore leaves 0 bytes, and
        // left reports anything unused.
        int budget = static_cast<int>(bytes.size());
        const bool ok = testfiles::LoadRecord(path, bytes, c, &budget);
        if (left) *left = budget;
        return ok;
    }
};

TEST_F(CheckRecord, NewestRecordRoundTrips)
{
    const CSyasenCheckBlockParam c = Sample();
    const Bytes written = testfiles::SaveRecord(path, c);
    // The record is written in the 1023 layout and matches the independent writer byte for byte.
    EXPECT_EQ(written, CheckBytes(1023, c));
    CSyasenCheckBlockParam back;
    int left = -1;
    EXPECT_TRUE(Load(written, back, &left));
    EXPECT_EQ(left, 0);
    EXPECT_EQ(back, AsRead(c));
    EXPECT_EQ(back.m_RoadDistance, (std::vector<double>{6.5}));

    // Points without own ends take the check's; coinciding ends lose the
    // edge; no road distance comes back as 0.
    CSyasenCheckBlockParam plain = Sample();
    plain.m_RadialCpnt[0].m_bOwnEnds = false;
    plain.m_EndPoint = {1e-5, 0};
    plain.m_RoadDistance.clear();
    CSyasenCheckBlockParam read;
    EXPECT_TRUE(Load(testfiles::SaveRecord(path, plain), read));
    EXPECT_EQ(read.m_RadialCpnt[0].m_BegPoint, plain.m_BegPoint);
    EXPECT_TRUE(read.m_RadialCpnt[0].m_bOwnEnds);
    EXPECT_EQ(read.m_EdgeNo, -1);
    EXPECT_EQ(read.m_RoadDistance, (std::vector<double>{0.0}));
    EXPECT_EQ(read, AsRead(plain));
}

TEST_F(CheckRecord, VersionsAndBudget)
{
    const Bytes bytes = CheckBytes(1023, Sample());
    // Versions 999 and 1024 fail after only the 4 version bytes are used, and the check stays at
    // its defaults.
    for (std::int32_t bad : {999, 1024}) {
        Bytes wrong = bytes;
        std::memcpy(wrong.data(), &bad, 4);
        CSyasenCheckBlockParam back;
        int left = 0;
        EXPECT_FALSE(Load(wrong, back, &left)) << bad;
        EXPECT_EQ(left, static_cast<int>(bytes.size()) - 4);
        EXPECT_EQ(back, CSyasenCheckBlockParam());
    }
    testfiles::WriteAll(path, bytes);
    CQelFileIO file;
    ASSERT_TRUE(file.Open(path.c_str()));
    CSyasenCheckBlockParam back;
    // One byte short of the record makes LoadData fail even when it is called directly on the
    // file.
    int budget = static_cast<int>(bytes.size()) - 1;
    EXPECT_FALSE(back.LoadData(file, &budget));
    file.Close();
}

TEST_F(CheckRecord, EveryVersionReads)
{
    CSyasenCheckBlockParam c = Sample();
    // The calculation kind and every block list are emptied, so that every old layout can carry
    // the same check.
    c.m_CalcKind = CSyasenCheckCalcKind();
    c.m_Block.clear();
    c.m_SrcBlock.clear();
    c.m_SiteBlock.clear();
    for (int v = 1000; v <= 1023; ++v) {
        SCOPED_TRACE(v);
        CSyasenCheckBlockParam back;
        int left = -1;
        EXPECT_TRUE(Load(CheckBytes(v, c), back, &left));
        EXPECT_EQ(left, 0);
        EXPECT_EQ(back.m_RadialCpnt.size(), 2u);
        EXPECT_EQ(back.m_RadialCpnt[1].GetPoint(), c.m_RadialCpnt[1].GetPoint());
        // The area edge number is written from 1008 but comes back only from 1009;
        // AreaEdgeOf1008IsDropped covers this.
        EXPECT_EQ(back.m_AreaEdgeNo, v >= 1009 ? 1 : -1);
        EXPECT_EQ(back.m_Length, v >= 1007 ? 20.0 : 0.0);
        EXPECT_EQ(back.m_bMidPoint, v >= 1010);
        EXPECT_EQ(back.m_GrdHeight, v >= 1014 ? 0.75 : 0.0);
        EXPECT_EQ(back.m_Value3, v >= 1015 ? 3.0 : 0.0);
        EXPECT_EQ(back.m_UsedPitch, v >= 1012 ? 5.0 : 0.0);
        EXPECT_EQ(back.m_BaseEdgePoint.m_Pitch, v >= 1016 ? 2.0 : 1.0);
        EXPECT_EQ(back.m_CpntPitch, v >= 1019 ? 8.0 : 0.0);
        EXPECT_EQ(back.m_SectionLine.size(), v >= 1020 ? 1u : 0u);
        EXPECT_EQ(back.m_RoadDistance.size(), v >= 1022 ? 1u : 0u);
        EXPECT_EQ(back.m_DataType, v >= 1021 ? CSyasenCheckBlockParam::DATA_SAICHIKU : CSyasenCheckBlockParam::DATA_AUTO);
        // Up to 1006 the second list is a copy of the first.
        if (v <= 1006)
            EXPECT_EQ(back.m_BasicCpnt, back.m_RadialCpnt);
        else
            EXPECT_EQ(back.m_BasicCpnt, c.m_BasicCpnt);
        // The one line of 1011 to 1016 is not in this fixture.
        EXPECT_EQ(back.m_CpntLine.size(), v >= 1017 ? 1u : 0u);
    }
}

TEST_F(CheckRecord, AreaEdgeOf1008IsDropped)
{
    CSyasenCheckBlockParam back;
    // The record holds 1 and the check held 6, yet after a 1008 read the number is -1.
    back.m_AreaEdgeNo = 6;
    EXPECT_TRUE(Load(CheckBytes(1008, Sample()), back));
    EXPECT_EQ(back.m_AreaEdgeNo, -1);
    EXPECT_TRUE(Load(CheckBytes(1009, Sample()), back));
    EXPECT_EQ(back.m_AreaEdgeNo, 1);
}

TEST_F(CheckRecord, OldCalculationCodes)
{
    const Polygons square = {{{0, 0, 5, 0}, {4, 0, 5, 0}, {4, 4, 5, 0}, {0, 4, 5, 0}}};
    const Polygons small = {{{1, 1, 3, 0}, {2, 1, 3, 0}, {2, 2, 3, 0}}};
    const struct {
        int version, code;
        int calcType, cutType, blockType;
        std::size_t blocks;
    } cases[] = {
        {1005, 0, 0, 0, 0, 1}, {1005, 1, 1, 0, 2, 1}, {1005, 2, 0, 0, 2, 3}, {1005, 3, 0, 1, 2, 1},
        {1006, 3, 0, 1, 2, 3}, {1006, 2, 0, 0, 2, 3}, {1002, 1, 1, 0, 2, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.version << " code " << c.code);
        OldParts old;
        old.code = c.code;
        old.base = {{{10, 0, 5, 0}, {14, 0, 5, 0}, {14, 4, 5, 0}, {10, 4, 5, 0}}};
        old.code2Base = old.code3Base = square;
        old.code2Plan = old.code3Plan = small;
        CSyasenCheckBlockParam in;
        CSyasenCheckBlockParam back;
        // What the check held is not kept: the flags take their defaults.
        back.m_CalcKind.m_bOption = false;
        back.m_CalcKind.m_BegCpntLength = 4.0;
        EXPECT_TRUE(Load(CheckBytes(c.version, in, old), back));
        const CSyasenCheckCalcKind& k = back.m_CalcKind;
        EXPECT_EQ(k.m_CalcType, c.calcType);
        EXPECT_EQ(k.m_BegCutType, c.cutType);
        EXPECT_EQ(k.m_EndCutType, c.cutType);
        EXPECT_EQ(k.m_BegBlockType, c.blockType);
        EXPECT_EQ(k.m_EndBlockType, c.blockType);
        EXPECT_EQ(k.m_BegCpntLength, 0.0);
        EXPECT_TRUE(k.m_bOption);
        EXPECT_EQ(back.m_Block.size(), c.blocks);
        if (c.blocks == 3) {
            EXPECT_TRUE(back.m_Block[2].IsPlanBlock());
        }
    }
    // A code these records never held refuses the record.
    OldParts bad;
    // Code 4 is outside 0 to 3, and Load must refuse the whole record.
    bad.code = 4;
    CSyasenCheckBlockParam back;
    EXPECT_FALSE(Load(CheckBytes(1005, CSyasenCheckBlockParam(), bad), back));
}

TEST_F(CheckRecord, RadialKindsBefore1017)
{
    CSyasenCheckBlockParam c;
    c.m_CalcKind.m_CalcType = 1;
    c.m_CalcKind.m_BegBlockType = 1;
    c.m_CalcKind.m_EndBlockType = 3;
    CSyasenCheckBlockParam back;
    // Before 1017, calculation type 1 reads both block types as 4, whatever is stored; 1017 keeps
    // the stored 1 and 3.
    EXPECT_TRUE(Load(CheckBytes(1010, c), back));
    EXPECT_EQ(back.m_CalcKind.m_BegBlockType, 4);
    EXPECT_EQ(back.m_CalcKind.m_EndBlockType, 4);
    EXPECT_TRUE(Load(CheckBytes(1017, c), back));
    EXPECT_EQ(back.m_CalcKind.m_BegBlockType, 1);
    EXPECT_EQ(back.m_CalcKind.m_EndBlockType, 3);
    // The oldest records know the basic calculation only, with the default
    // flags whatever the check held.
    CSyasenCheckBlockParam oldest;
    oldest.m_CalcKind = slanttest::SampleKind();
    EXPECT_TRUE(Load(CheckBytes(1001, CSyasenCheckBlockParam()), oldest));
    EXPECT_EQ(oldest.m_CalcKind, CSyasenCheckCalcKind());
}

TEST_F(CheckRecord, OldOutlinesAndPlannedBuildings)
{
    const Polygons square = {{{0, 0, 5, 0}, {4, 0, 5, 0}, {4, 4, 5, 0}, {0, 4, 5, 0}}};
    OldParts old;
    old.base = square;
    old.plan = square;
    old.src = square;
    old.skipped = square;
    old.site = square;
    CPlanBuilding planned;
    planned.m_PlanParam.emplace_back(CQelCoord3DEx(1, 1, 3, 0));
    planned.m_PlanParam.emplace_back(CQelCoord3DEx(2, 1, 3, 0));
    planned.m_PlanParam.emplace_back(CQelCoord3DEx(2, 2, 3, 0.5));
    old.planned = {planned, planned};
    const struct {
        int version;
        std::size_t blocks, src, site;
    } cases[] = {{1000, 2, 0, 0}, {1002, 2, 0, 0}, {1003, 2, 0, 0}, {1009, 2, 1, 0}, {1010, 2, 1, 0}, {1012, 2, 1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        CSyasenCheckBlockParam back;
        int left = -1;
        EXPECT_TRUE(Load(CheckBytes(c.version, CSyasenCheckBlockParam(), old), back, &left));
        EXPECT_EQ(left, 0);
        // Up to 1009 repeated blocks are removed: the two planned buildings
        // are one; the plan outline equals the base one but carries the
        // other mark.
        EXPECT_EQ(back.m_Block.size(), c.blocks);
        EXPECT_TRUE(back.m_Block[0].IsBaseBlock());
        EXPECT_TRUE(back.m_Block.back().IsPlanBlock());
        EXPECT_EQ(back.m_SrcBlock.size(), c.src);
        EXPECT_EQ(back.m_SiteBlock.size(), c.site);
        if (c.src == 1) {
            // A source outline read from an old record carries neither the syasen mark nor the
            // hikage mark.
            EXPECT_FALSE(back.m_SrcBlock[0].IsSyasen() || back.m_SrcBlock[0].IsHikage());
        }
    }
    // Old check points with their own outlines.
    CSyasenCheckBlockParam withPoints;
    withPoints.m_RadialCpnt.push_back(PointAt(3, false));
    Bytes bytes;
    // In 1001 and 1003, each point keeps its sphere ratio and comes back flagged with its own
    // ends.
    for (int v : {1001, 1003}) {
        SCOPED_TRACE(v);
        CSyasenCheckBlockParam back;
        EXPECT_TRUE(Load(CheckBytes(v, withPoints), back));
        ASSERT_EQ(back.m_RadialCpnt.size(), 1u);
        EXPECT_EQ(back.m_RadialCpnt[0].m_SphereRatio, withPoints.m_RadialCpnt[0].m_SphereRatio);
        EXPECT_TRUE(back.m_RadialCpnt[0].m_bOwnEnds);
    }
}

// An old record whose source outlines hold one without area next to a
// rectangle reads, and the conforming and planned buildings leave it out.
TEST_F(CheckRecord, OutlineWithoutAreaIsLeftOutWhenComputed)
{
    qel::ScopedThrowingAsserts asserts;
    CSyasenCheck site;
    site.m_LineCondExArea = slanttest::Outline({{0, 0}, {20, 0}, {20, 10}, {0, 10}});
    CSyasenCheckBlockParam c;
    c.m_BegPoint = {0, 0};
    c.m_EndPoint = {20, 0};
    c.m_Length = 20;
    c.m_CpntDistance = 16;
    c.m_CalcKind.m_BegCpntType = c.m_CalcKind.m_EndCpntType = 1;
    OldParts old;
    // The first outline has two vertices, a line along y = 2 with no area. The second is a
    // rectangle of 9 × 6 = 54.
    old.src = {{{-5, 2, 10, 0}, {25, 2, 10, 0}}, {{3, 2, 10, 0}, {12, 2, 10, 0}, {12, 8, 10, 0}, {3, 8, 10, 0}}};
    old.site = old.src;
    CSyasenCheckBlockParam back;
    ASSERT_TRUE(Load(CheckBytes(1012, c, old), back));
    ASSERT_EQ(back.m_SrcBlock.size(), 2u);
    CQelBlockCubeArray design;
    design.AddBlock(Block({{4, 3, 6}, {10, 3, 6}, {10, 6, 6}, {4, 6, 6}}));
    for (int type : {0, 1}) {
        SCOPED_TRACE(type);
        CSyasenCheckBlockParam check = back;
        check.m_CalcKind.m_CalcType = type;
        EXPECT_NO_THROW(check.CreateBlock1(&site, 0, true));
        ASSERT_EQ(check.m_Block.size(), 1u);
        // Only the rectangle's area of 54 remains, so the outline without area was dropped during
        // the computation.
        EXPECT_NEAR(check.m_Block[0].Menseki(), 54, 1e-9);
        EXPECT_NO_THROW(EXPECT_TRUE(check.CreatePlanBlock(site.m_LineCondExArea, design, 1, 0.0, {})));
        EXPECT_NO_THROW(check.CreateBlock2(&site, 0));
        EXPECT_FALSE(check.m_RadialCpnt.empty());
        for (const CSphereRatioParam& p : check.m_RadialCpnt) EXPECT_EQ(p.m_Blocks.size(), 1u);
        EXPECT_NO_THROW(check.CreatePlanBlock(site.m_LineCondExArea, design, 2, 0.0, {}));
    }
}

// One damaged byte turns a stored base block's vertex (8, 3) into (8, -3),
// so that its outline crosses itself: the owner's computation straight
// after reading leaves it out, as if it were not stored.
TEST_F(CheckRecord, BlockCrossedByADamagedByteIsLeftOutWhenComputed)
{
    qel::ScopedThrowingAsserts asserts;
    CSyasenCheckBlockParam c = slanttest::FirstEdgeCheck();
    // (8, 3) is the inner vertex of a notch. Flipping its y to -3 makes the edges from (15, 9) and
    // to (1, 9) cross the bottom edge.
    c.m_Block.AddBlock(Marked(Block({{1, 1, 10}, {15, 1, 10}, {15, 9, 10}, {8, 3, 10}, {1, 9, 10}}), true));
    c.m_SiteBlock.AddBlock(Block({{0, 0, 0}, {20, 0, 0}, {20, 10, 0}, {0, 10, 0}}));
    Bytes bytes = testfiles::SaveRecord(path, c);
    Bytes vertex;
    PutValue(vertex, 8.0);
    PutValue(vertex, 3.0);
    const auto at = std::search(bytes.begin(), bytes.end(), vertex.begin(), vertex.end());
    ASSERT_NE(at, bytes.end());
    // Byte 15 of the 16-byte x, y pair is the top byte of y in little-endian order, and 0x80 is
    // its IEEE 754 sign bit.
    at[15] ^= 0x80; // the sign of y
    CSyasenCheckBlockParam back;
    ASSERT_TRUE(Load(bytes, back));
    ASSERT_EQ(back.m_Block.size(), 1u);
    const std::vector<CQelBlockCoord>& outline = back.m_Block[0].m_Coord;
    ASSERT_TRUE(std::any_of(outline.begin(), outline.end(), [](const CQelBlockCoord& v) { return v.m_y == -3.0; }));

    const CSyasenCheck site = slanttest::RectSite();
    CQelBlockCubeArray design;
    design.AddBlock(Block({{2, 2, 12}, {10, 2, 12}, {10, 8, 12}, {2, 8, 12}}));
    CSyasenCheckBlockParam without = back;
    without.m_Block.clear();
    // The same check with no stored blocks sets the reference for what the computation should
    // give.
    const bool changed = without.CreatePlanBlock(site.m_LineCondExArea, design, 3, -1, without.m_SiteBlock);
    EXPECT_NO_THROW(EXPECT_EQ(back.CreatePlanBlock(site.m_LineCondExArea, design, 3, -1, back.m_SiteBlock), changed));
    ASSERT_FALSE(back.m_Block.empty());
    EXPECT_TRUE(back.m_Block[0].IsBaseBlock());
    back.m_Block.erase(back.m_Block.begin());
    // Once the first base block is removed, the computed blocks must match those of the check that
    // never held the damaged one.
    EXPECT_TRUE(back.m_Block == without.m_Block);
}

// Every version's read starts from a fresh check: what a check held
// before, computed or read, leaves nothing in it.
TEST_F(CheckRecord, ReadingIntoAUsedCheckGivesWhatAFreshOneGets)
{
    // The smallest record into a computed check.
    CSyasenCheckBlockParam computed = slanttest::FirstEdgeCheck();
    computed.m_CpntPitch = 3;
    computed.m_SubNo = 5;
    computed.m_GrdHeight = -0.5;
    computed.m_DataType = CSyasenCheckBlockParam::DATA_MANUAL;
    const CSyasenCheck site = slanttest::RectSite();
    ASSERT_TRUE(computed.CreateBlock1(&site, -1, true));
    ASSERT_EQ(computed.m_CpntLine.size(), 1u);
    Bytes smallest;
    PutValue<std::int32_t>(smallest, 1000);
    // A 1000 record of zeros, padded to kMinRecordBytes. Its begin and end points are both zero,
    // which is why the edge number reads as -1.
    smallest.resize(CSyasenCheckBlockParam::kMinRecordBytes);
    CSyasenCheckBlockParam fresh;
    ASSERT_TRUE(Load(smallest, fresh));
    EXPECT_EQ(fresh.m_EdgeNo, -1);
    CSyasenCheckBlockParam used = computed;
    ASSERT_TRUE(Load(smallest, used));
    // The computed check's source blocks, line and length must all be cleared, just as in a fresh
    // read.
    EXPECT_TRUE(used == fresh);
    EXPECT_TRUE(used.m_SrcBlock.empty());
    EXPECT_TRUE(used.m_CpntLine.empty());
    EXPECT_EQ(used.m_Length, 0.0);

    // Every version of a plain record into a check whose every field was
    // set; the position in a list is the list's, not the record's.
    CSyasenCheckBlockParam held = Sample();
    held.m_No = -1;
    CSyasenCheckBlockParam plain;
    plain.m_BegPoint = {0, 0};
    // Distinct ends keep the edge number, so the comparison below covers more than the fallback
    // case.
    plain.m_EndPoint = {10, 0};
    for (int v = 1000; v <= 1023; ++v) {
        SCOPED_TRACE(v);
        const Bytes bytes = CheckBytes(v, plain);
        CSyasenCheckBlockParam intoFresh;
        ASSERT_TRUE(Load(bytes, intoFresh));
        // Each version is read into both the fully set Sample and the computed check, and must
        // match a read into a fresh check.
        for (const CSyasenCheckBlockParam& before : {held, computed}) {
            CSyasenCheckBlockParam intoUsed = before;
            ASSERT_TRUE(Load(bytes, intoUsed));
            EXPECT_TRUE(intoUsed == intoFresh);
        }
    }
}

TEST_F(CheckRecord, OneCheckPointLineOfMiddleVersions)
{
    OldParts old;
    old.line = {CQelCoord3DCrsPnt({0, 0, 1}, 0), CQelCoord3DCrsPnt({5, 0, 1}, 1), CQelCoord3DCrsPnt({10, 0, 1}, 0)};
    CSyasenCheckBlockParam back;
    EXPECT_TRUE(Load(CheckBytes(1012, CSyasenCheckBlockParam(), old), back));
    ASSERT_EQ(back.m_CpntLine.size(), 1u);
    ASSERT_EQ(back.m_CpntLine[0].size(), 3u);
    // A single line read from 1012 becomes the only element of m_CpntLine. An empty line gives no
    // line at all, not one empty line.
    EXPECT_EQ(back.m_CpntLine[0][1].m_CrsType, 2); // stored the other way round
    old.line.clear();
    EXPECT_TRUE(Load(CheckBytes(1012, CSyasenCheckBlockParam(), old), back));
    EXPECT_TRUE(back.m_CpntLine.empty());
    // Before 1011 a record holds no line: whatever the check held, it has
    // none after the read.
    back.m_CpntLine.resize(2);
    EXPECT_TRUE(Load(CheckBytes(1010, CSyasenCheckBlockParam(), old), back));
    EXPECT_TRUE(back.m_CpntLine.empty());
}

TEST_F(CheckRecord, ArcCentreTypesAndDataTypeFlag)
{
    const CSyasenCheckBlockParam c = Sample();
    CSyasenCheckBlockParam back;
    EXPECT_TRUE(Load(CheckBytes(1022, c), back));
    // Types 0, 1 and 2 read from a 1022 record come back as 0, 2 and 1; from 1023 they come back
    // as stored.
    const std::vector<int> swapped = {0, 2, 1};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(back.m_CpntLine[0][static_cast<std::size_t>(i)].m_CrsType, swapped[static_cast<std::size_t>(i)]);
    EXPECT_TRUE(Load(CheckBytes(1023, c), back));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(back.m_CpntLine[0][static_cast<std::size_t>(i)].m_CrsType, i);

    // A manual flag of 0 reads as type 0 and any nonzero flag, 7 included, as type 1. In every
    // case the preset type is replaced.
    for (auto [flag, type] : {std::pair{1, 1}, {0, 0}, {7, 1}}) {
        OldParts old;
        old.manual = static_cast<std::uint8_t>(flag);
        CSyasenCheckBlockParam read;
        read.m_DataType = CSyasenCheckBlockParam::DATA_SAICHIKU;
        EXPECT_TRUE(Load(CheckBytes(1019, c, old), read));
        EXPECT_EQ(read.m_DataType, type) << flag;
    }
}

TEST_F(CheckRecord, NegativeCountsFail)
{
    // Check points, and planned buildings of the oldest layout.
    Bytes bytes = CheckBytes(1023, CSyasenCheckBlockParam());
    const Bytes head = CheckBytes(1023, CSyasenCheckBlockParam());
    CSyasenCheckBlockParam empty;
    // The offset steps over the 1023 fields before the block record, then the calculation kind,
    // then the 8 bytes of the empty block record. It lands on the radial point count; the basic
    // point count follows 4 bytes later.
    const std::size_t pointsAt = 4 + 4 + 4 + 8 + 24 + 4 + 48 + 32 + 1 + 24 + RecordOf(empty.m_CalcKind).size() + 8;
    const std::int32_t negative = -1;
    std::memcpy(bytes.data() + pointsAt, &negative, 4);
    CSyasenCheckBlockParam back;
    EXPECT_FALSE(Load(bytes, back));
    bytes = head;
    std::memcpy(bytes.data() + pointsAt + 4, &negative, 4);
    EXPECT_FALSE(Load(bytes, back));

    Bytes old = CheckBytes(1000, CSyasenCheckBlockParam());
    // In a default 1000 record the last int32 is the planned building count.
    std::memcpy(old.data() + old.size() - 4, &negative, 4);
    EXPECT_FALSE(Load(old, back));
    // A planned building with a negative vertex count.
    OldParts parts;
    parts.planned.resize(1);
    old = CheckBytes(1000, CSyasenCheckBlockParam(), parts);
    // With one planned building and no vertices, the last int32 is that building's vertex count.
    std::memcpy(old.data() + old.size() - 4, &negative, 4);
    EXPECT_FALSE(Load(old, back));
}

class CheckArchive : public sitetest::SiteArchive {};

TEST_F(CheckArchive, RoundTripAndVersions)
{
    const CSyasenCheckBlockParam c = Sample();
    CSyasenCheckBlockParam back;
    EXPECT_TRUE(Load(27, Store(27, c), back));
    EXPECT_EQ(back, c);

    CSyasenCheckBlockParam kept;
    kept.m_ExtValue1 = 7.0;
    kept.m_ExtNo = 3;
    // Archive 25 carries no extension values, so the values the check held stay.
    EXPECT_TRUE(Load(25, Store(25, c), kept));
    EXPECT_EQ(kept.m_ExtValue1, 7.0);
    EXPECT_EQ(kept.m_ExtNo, 3);
    // Archive 26 brings the first extension value and the ratio, but not the extension number, so
    // 3 stays.
    EXPECT_TRUE(Load(26, Store(26, c), kept));
    EXPECT_EQ(kept.m_ExtValue1, 1.5);
    EXPECT_EQ(kept.m_ExtRatio, 0.5);
    EXPECT_EQ(kept.m_ExtNo, 3);

    CSyasenCheckBlockParam noLines;
    // Archive 13 has no section lines.
    EXPECT_TRUE(Load(13, Store(13, c), noLines));
    EXPECT_TRUE(noLines.m_SectionLine.empty());

    CSyasenCheckBlockParam one;
    one.m_RoadDistance.assign({1.0, 2.0, 3.0});
    // At archive 15 only the first road distance survives, 6.5, replacing the three held; with
    // none stored it reads as 0.
    EXPECT_TRUE(Load(15, Store(15, c), one));
    EXPECT_EQ(one.m_RoadDistance, (std::vector<double>{6.5}));
    CSyasenCheckBlockParam none = c;
    none.m_RoadDistance.clear();
    EXPECT_TRUE(Load(15, Store(15, none), one));
    EXPECT_EQ(one.m_RoadDistance, (std::vector<double>{0.0}));
}

TEST_F(CheckArchive, RoadDistancesKeepDuplicatesAndRefuseNegativeCounts)
{
    CSyasenCheckRoadDistanceArray d;
    d.assign({5.0, 5.0});
    CSyasenCheckRoadDistanceArray back;
    // Unlike Add, an archive round trip keeps the duplicate 5.0.
    EXPECT_TRUE(Load(20, Store(20, d), back));
    EXPECT_EQ(back, d);

    Bytes bytes;
    testfiles::PutString(bytes, "CSyasenCheckRoadDistanceArray");
    PutValue<std::int32_t>(bytes, -2);
    int error = 0;
    // A negative count sets the error and leaves the list as it was.
    Load(20, bytes, back, &error);
    EXPECT_NE(error, 0);
    EXPECT_EQ(back, d);

    // And so does the check that holds them.
    Bytes check = Store(20, Sample());
    // The offset lands on the road-distance count inside the check's archive at version 20.
    const std::size_t at = 2 + 22 + 1 + 3 * 4 + 2 + 29 + 1;
    std::int32_t negative = -1;
    std::memcpy(check.data() + at, &negative, 4);
    CSyasenCheckBlockParam refused;
    EXPECT_FALSE(Load(20, check, refused));
}

using CheckList = slanttest::CheckListFile;

TEST_F(CheckList, BlockOfChecks)
{
    CSyasenCheckBlockParamArray empty;
    Bytes zero;
    PutValue<std::int32_t>(zero, 0);
    // A list file starts with an int32 count; a count of zero gives an empty list.
    EXPECT_TRUE(Read(zero, empty));
    EXPECT_TRUE(empty.empty());

    CSyasenCheckBlockParamArray list(3);
    list[1].m_DataType = CSyasenCheckBlockParam::DATA_MANUAL;
    list[2].m_EndPoint = {5, 0};
    {
        CQelFileIO file;
        ASSERT_TRUE(file.Create(path.c_str()));
        EXPECT_TRUE(CSyasenCheckBlockParamArray::SaveData(file, &list, nullptr));
        file.Close();
    }
    Bytes bytes = testfiles::ReadAll(path);
    CSyasenCheckBlockParamArray back;
    EXPECT_TRUE(Read(bytes, back));
    ASSERT_EQ(back.size(), 3u);
    // Checks read back are numbered by their position in the list: 0, 1 and 2.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(back[static_cast<std::size_t>(i)].m_No, i);
    EXPECT_EQ(back[1].m_DataType, CSyasenCheckBlockParam::DATA_MANUAL);

    bytes.push_back(0);
    // A trailing byte after the last check makes the read fail.
    EXPECT_FALSE(Read(bytes, back));
    Bytes negative;
    PutValue<std::int32_t>(negative, -1);
    EXPECT_FALSE(Read(negative, back));
    Bytes tooMany;
    PutValue<std::int32_t>(tooMany, 3);
    // The count claims 3 checks but only 8 bytes follow. The read must fail and leave the list at
    // its old size of 1.
    tooMany.resize(12);
    CSyasenCheckBlockParamArray untouched(1);
    EXPECT_FALSE(Read(tooMany, untouched));
    EXPECT_EQ(untouched.size(), 1u);
}

TEST(CheckListCount, AutomaticChecks)
{
    CSyasenCheckBlockParamArray list(4);
    list[1].m_DataType = CSyasenCheckBlockParam::DATA_MANUAL;
    list[3].m_DataType = CSyasenCheckBlockParam::DATA_SAICHIKU;
    // Of four checks, one manual and one of the third type, two automatic checks remain.
    EXPECT_EQ(list.GetCurrentAutoBlockSize(), 2);
}

class CheckListArchive : public sitetest::SiteArchive {};

// A read gives back what was written whatever the list or the check held:
// read again into what the first read gave, the checks come back the same.
TEST_F(CheckList, ReadingReplacesWhatWasHeld)
{
    CSyasenCheckBlockParam c = Sample();
    CSphereAngleParam angle;
    angle.m_Valid = true;
    angle.m_Point = {1, 2, 3};
    c.m_BasicCpnt[0].m_BaseAngle.push_back(angle);
    c.m_RadialCpnt[0].m_BaseAngle.push_back(angle);
    c.m_RadialCpnt[0].m_PlanAngle.push_back(angle);
    OldParts old;
    old.base = {{{0, 0, 10, 0}, {20, 0, 10, 0}, {20, 8, 10, 0}, {0, 8, 10, 0}}};
    old.plan = {{{2, 2, 6, 0}, {6, 2, 6, 0}, {6, 6, 6, 0}, {2, 6, 6, 0}}};
    old.src = old.base;
    old.site = old.base;
    // Reading twice into the same list must give the same checks, angle parameters included. 1005
    // and 1012 go through the outline conversions and 1022 swaps the crossing types.
    for (int v : {1005, 1012, 1022, 1023}) {
        SCOPED_TRACE(v);
        Bytes bytes;
        PutValue<std::int32_t>(bytes, 2);
        for (int i = 0; i < 2; ++i) Append(bytes, CheckBytes(v, c, old));
        CSyasenCheckBlockParamArray fresh;
        ASSERT_TRUE(Read(bytes, fresh));
        CSyasenCheckBlockParamArray again = fresh;
        ASSERT_TRUE(Read(bytes, again));
        ASSERT_EQ(again.size(), 2u);
        for (std::size_t i = 0; i < 2; ++i) {
            EXPECT_EQ(again[i], fresh[i]);
            EXPECT_EQ(again[i].m_BasicCpnt, fresh[i].m_BasicCpnt);
            EXPECT_EQ(again[i].m_RoadDistance.size(), v >= 1022 ? 1u : 0u);
        }
        // And a check read into itself.
        CSyasenCheckBlockParam one = fresh[0];
        const Bytes record = CheckBytes(v, c, old);
        int budget = static_cast<int>(record.size());
        // A record read into the very check it came from gives back that check unchanged.
        ASSERT_TRUE(testfiles::LoadRecord(path, record, one, &budget));
        EXPECT_EQ(one, fresh[0]);
    }
}

TEST_F(CheckListArchive, ChecksAndGroupings)
{
    CSyasenCheckBlockParamArray list;
    list.push_back(Sample());
    list.push_back(CSyasenCheckBlockParam());
    CSyasenCheckBlockParamArray back;
    EXPECT_TRUE(Load(27, Store(27, list), back));
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0], list[0]);
    EXPECT_EQ(back[1], list[1]);

    CSiteGroupingParamArray groups(2);
    groups[0].m_GroupingNo = 3;
    groups[1].m_GroupingValue = 1.25;
    groups[1].m_GroupingBlock.AddBlock(Block({{0, 0, 1}, {1, 0, 1}, {1, 1, 1}}));
    CSiteGroupingParamArray groupsBack;
    EXPECT_TRUE(Load(20, Store(20, groups), groupsBack));
    EXPECT_EQ(groupsBack, groups);
    // Groupings read back equal at archive 20 and archive 1.
    EXPECT_TRUE(Load(1, Store(1, groups), groupsBack));
    EXPECT_EQ(groupsBack, groups);
    CSiteGroupingParam a, b;
    // A grouping value of 1e-12 against 0 already compares unequal.
    b.m_GroupingValue = 1e-12;
    EXPECT_NE(a, b);
}

TEST(PlanBuilding, RecordAndBlocks)
{
    CPlanBuilding plan;
    plan.m_bPlanFlag = true;
    plan.m_PlanNo = 5;
    plan.m_PlanParam.emplace_back(CQelCoord3DEx(0, 0, 3, 0));
    plan.m_PlanParam.emplace_back(CQelCoord3DEx(2, 0, 3, 1));
    plan.m_PlanParam.emplace_back(CQelCoord3DEx(2, 2, 4, 1));
    const auto path = testfiles::ScratchPath(".bin");
    const Bytes bytes = testfiles::SaveRecord(path, plan);
    // A flag byte, an int32 count, and four doubles per vertex: 1 + 4 + 3 × 32 = 101 bytes.
    EXPECT_EQ(bytes.size(), 1u + 4 + 3 * 32);
    CPlanBuilding back;
    int budget = static_cast<int>(bytes.size());
    EXPECT_TRUE(testfiles::LoadRecord(path, bytes, back, &budget));
    EXPECT_EQ(budget, 0);
    // The plan number is not in the record, so it reads back as -1 and has to be reset before
    // comparing.
    EXPECT_EQ(back.m_PlanNo, -1);
    back.m_PlanNo = 5;
    EXPECT_EQ(back, plan);

    const CQelBlockCube block = plan.ToQelBlock();
    EXPECT_EQ(block.GetSize(), 3);
    EXPECT_FALSE(block.IsSyasen() || block.IsHikage());
    EXPECT_TRUE(block.IsTyuku());
    const CPlanBuilding again = CPlanBuilding::FromQelBlock(&block);
    EXPECT_EQ(again.m_PlanParam, plan.m_PlanParam);
    EXPECT_EQ(again.m_PlanNo, -1);
    // A building with no vertices gives an empty block that carries both marks.
    const CQelBlockCube none = CPlanBuilding().ToQelBlock();
    EXPECT_EQ(none.GetSize(), 0);
    EXPECT_TRUE(none.IsSyasen() && none.IsHikage());

    CPlanBuildingParam mid;
    // Halfway from the first vertex to the third, z is (3 + 4) / 2 = 3.5 and zL is (0 + 1) / 2 =
    // 0.5.
    mid.CutDiv(0.5, &plan.m_PlanParam[0], &plan.m_PlanParam[2]);
    EXPECT_EQ(mid.m_Point.m_z, 3.5);
    EXPECT_EQ(mid.m_Point.m_zL, 0.5);
    EXPECT_EQ(mid.m_Point.m_x, 0.0);

    Bytes negative;
    PutValue<std::uint8_t>(negative, 1);
    PutValue<std::int32_t>(negative, -1);
    CPlanBuilding refused;
    budget = 5;
    // A negative vertex count fails the read and leaves no vertices.
    EXPECT_FALSE(testfiles::LoadRecord(path, negative, refused, &budget));
    EXPECT_TRUE(refused.m_PlanParam.empty());
}

} // namespace
