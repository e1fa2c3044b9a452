// The sky-factor record of a slant-line check point: the packed point
// record, rounding, discarding results, the binary record of every version
// (old layouts from an independent writer below) and the archive forms.
#include "SlantRecords.hpp"
#include "blocks/BlockFixtures.hpp"
#include "library/core/QelAssert.hpp"
#include "library/geometry/QelArchive.hpp"
#include "library/slantline/SphereRatioParam.hpp"
#include "library/slantline/SyasenCheckCalcKind.hpp"
#include "site/SiteArchive.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

using blockfix::Block;
using slanttest::Bytes;
using slanttest::Polygons;
using slanttest::PutSphereRatio;
using slanttest::RecordOf;
using testfiles::PutValue;

// A record of any version, laid out field by field.
Bytes RecordBytes(int version, const CSphereRatioParam& r, const Polygons& base = {}, const Polygons& plan = {},
                  int angleCount = -1)
{
    // Forwards to the shared writer in SlantRecords, which lays out a record of the given version
    // independently of the class under test. The base and plan polygon lists matter only to the
    // older layouts that store polygons. The angle count is written as given, so a test can store
    // a count that does not match the arrays, including a negative one.
    return slanttest::SphereRatioRecordBytes(version, r, base, plan, angleCount);
}

// Each angle differs only in its x coordinate, so comparing arrays also catches reordered or
// dropped entries.
CSphereAngleParam Angle(double x)
{
    CSphereAngleParam a;
    a.m_Valid = true;
    a.m_Point = {x, 1, 2};
    a.m_Direction = 0.5;
    a.m_Elevation = 0.25;
    return a;
}

// The ratio tells the result blocks apart. The angle step of 5 and the single fun-shape entry give
// clearing something visible to reset; the discard test relies on the step surviving while the
// shape list empties.
CSphereRatioBlock Result(double ratio)
{
    CSphereRatioBlock b;
    b.m_Ratio = ratio;
    b.m_AngleStep = 5;
    b.m_FunShape.AddFunShape(0.1, 0.4);
    return b;
}

// Every member apart from its initial value.
CSphereRatioParam Sample()
{
    CSphereRatioParam r;
    // A nonzero spare and a nonzero trailing spare show that the packed record keeps its reserved
    // fields as well as the point and the two values.
    r.m_SphereRatio.m_nSpare = 7;
    r.SetPoint({1.5, -2.5, 3.25});
    r.m_SphereRatio.m_BaseValue = 0.61;
    r.m_SphereRatio.m_PlanValue = 0.62;
    r.m_SphereRatio.m_nSpare2[4] = -9;
    r.m_BegPoint = {1, 2};
    r.m_EndPoint = {3, 4};
    r.m_bOwnEnds = true;
    r.m_nBaseTag = 12;
    r.m_bKeepSide = false;
    r.m_PlanBlock0 = Result(0.1);
    r.m_BaseBlock0 = Result(0.2);
    r.m_PlanBlock1 = Result(0.3);
    r.m_BaseBlock1 = Result(0.4);
    // One building marked as base and one as plan, at different heights, so a loader that drops or
    // swaps the mark changes the comparison.
    CQelBlockCube base = Block({{0, 0, 5}, {4, 0, 5}, {4, 4, 5}, {0, 4, 5}});
    base.SetBaseBlock();
    CQelBlockCube plan = Block({{1, 1, 3}, {2, 1, 3}, {2, 2, 3}, {1, 2, 3}});
    plan.SetPlanBlock();
    r.m_Blocks.AddBlock(base);
    r.m_Blocks.AddBlock(plan);
    r.m_BaseValue1 = 0.51;
    r.m_PlanValue1 = 0.52;
    r.m_WorkBaseValue = 0.53;
    r.m_WorkPlanValue = 0.54;
    r.m_WorkPlanBlock = Result(0.5);
    r.m_WorkBaseBlock = Result(0.6);
    // Three base angles against one plan angle, so a reader that fills one array from the other's
    // count is caught.
    r.m_BaseAngle.assign({Angle(1), Angle(2), Angle(3)});
    r.m_PlanAngle.assign({Angle(4)});
    // One edge along y = 0 at height 5, with its direction set, feeds both edge-point sets.
    // CalcPoint generates their points. The plan set's divide of 3 makes the two sets differ.
    CoordLine3D edge;
    edge.m_Beg3D = {0, 0, 5};
    edge.m_End3D = {4, 0, 5};
    edge.m_Beg = edge.m_Beg3D;
    edge.m_End = edge.m_End3D;
    edge.SetCosSin();
    r.m_BaseEdgePoint.m_Line.push_back(edge);
    r.m_BaseEdgePoint.CalcPoint();
    r.m_PlanEdgePoint.m_Line.push_back(edge);
    r.m_PlanEdgePoint.m_nDivide = 3;
    r.m_PlanEdgePoint.CalcPoint();
    // A section line with two points. Only version 1012 stores it, so the version test keeps the
    // target's own section lines for 1007 to 1011.
    CSyasenCheckSectionLine line;
    line.m_BaseLine = CoordLine2D(0, 0, 10, 0);
    line.m_Offset = -5;
    line.m_Max = 8;
    line.m_Points = {{5, 0, 0}, {5, -4, 0}};
    r.m_SectionLine.push_back(line);
    return r;
}

// Encode must match the independent packer byte for byte. The fields pack without padding: a
// 4-byte spare, three 8-byte coordinates and the 8-byte base value come first, so the plan value
// starts at 4 + 24 + 8 = 36. The whole record ends at 64 after the five trailing 4-byte spares.
TEST(SphereRatio, PackedFieldByField)
{
    SphereRatio s;
    s.m_nSpare = 0x01020304;
    s.m_Point[1] = 2.5;
    s.m_BaseValue = 0.25;
    s.m_PlanValue = -1.0;
    s.m_nSpare2[0] = 5;
    s.m_nSpare2[4] = -6;
    std::uint8_t bytes[SphereRatio::kBytes];
    s.Encode(bytes);
    Bytes want;
    PutSphereRatio(want, s);
    ASSERT_EQ(want.size(), 64u);
    EXPECT_EQ(Bytes(bytes, bytes + 64), want);
    double plan = 0.0;
    std::memcpy(&plan, bytes + 36, 8);
    EXPECT_EQ(plan, -1.0);
    SphereRatio back;
    back.Decode(bytes);
    EXPECT_EQ(back, s);
}

// The site archive fixture supplies StoreWith and LoadWith, which run a callback against an
// archive of the given format number.
class SphereRatioArchive : public sitetest::SiteArchive {};

TEST_F(SphereRatioArchive, SixtyFourBytesAndAShortOneFails)
{
    SphereRatio s;
    s.m_Point[2] = 9.0;
    s.m_nSpare2[3] = 3;
    // The archive form of the packed record takes exactly its 64 bytes, the same as Encode.
    const Bytes bytes = StoreWith(20, [&s](CQelArchive2& ar) {
        ar << s;
        return true;
    });
    ASSERT_EQ(bytes.size(), 64u);
    SphereRatio back;
    EXPECT_TRUE(LoadWith(20, bytes, [&back](CQelArchive2& ar) {
        ar >> back;
        return ar.GetError() == 0;
    }));
    EXPECT_EQ(back, s);

    SphereRatio target;
    target.m_BaseValue = 0.5;
    const SphereRatio before = target;
    int error = 0;
    // One byte short of a record makes the read fail with ERR_SHORT, and the target keeps every
    // field it had, so a failed read is all or nothing.
    EXPECT_FALSE(LoadWith(
        20, Bytes(bytes.begin(), bytes.begin() + 63),
        [&target](CQelArchive2& ar) {
            ar >> target;
            return ar.GetError() == 0;
        },
        &error));
    EXPECT_EQ(error, CQelArchive2::ERR_SHORT);
    EXPECT_EQ(target, before);
}

// Throwing asserts turn the class's index checks into exceptions the test can catch. As a point
// list this record holds exactly one point and is never closed. Index 0 is the only one accepted,
// and Append, Clear and MovePoint are refused.
TEST(SphereRatioParam, NewRecord)
{
    qel::ScopedThrowingAsserts asserts;
    CSphereRatioParam r;
    EXPECT_EQ(r.m_SphereRatio.m_BaseValue, 0.0);
    EXPECT_EQ(r.m_SphereRatio.m_PlanValue, 0.0);
    for (double v : {r.m_BaseValue1, r.m_PlanValue1, r.m_WorkBaseValue, r.m_WorkPlanValue}) EXPECT_EQ(v, -1.0);
    EXPECT_EQ(r.m_nBaseTag, -1);
    EXPECT_TRUE(r.m_bKeepSide);
    EXPECT_FALSE(r.m_bOwnEnds);
    EXPECT_EQ(r.GetSize(), 1);
    EXPECT_FALSE(r.IsClosed());
    r.SetPoint({1, 2, 3});
    EXPECT_EQ(r.GetCoord3D(0), CQelCoord3D(1, 2, 3));
    try {
        r.GetCoord3D(1);
        ADD_FAILURE() << "index 1 accepted";
    } catch (const qel::AssertionError& e) {
        EXPECT_STREQ(e.failure().expression, "Index == 0");
    }
    EXPECT_THROW(r.Append({}), qel::AssertionError);
    EXPECT_THROW(r.Clear(), qel::AssertionError);
    EXPECT_THROW(r.MovePoint(0, {}), qel::AssertionError);
}

// Both roundings work to five decimals, in opposite directions. The base value rounds up and the
// plan value rounds down, so 0.123451 gives 0.12346 and 0.12345. Values already exact, including
// the -1 marker, pass through unchanged.
TEST(SphereRatioParam, Rounding)
{
    const struct {
        double x, base, plan;
    } cases[] = {
        {0.123451, 0.12346, 0.12345}, {0.123459, 0.12346, 0.12345}, {0.5, 0.5, 0.5}, {-1.0, -1.0, -1.0}, {0.0, 0.0, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(CSphereRatioParam::GetBaseValue(c.x), c.base);
        EXPECT_EQ(CSphereRatioParam::GetPlanValue(c.x), c.plan);
    }
}

// GetCurrentSphereRatio hands back pointers into the record. Index 0 points into the packed record
// and index 1 into the second set of values. A null plan pointer is allowed, and writes through
// the pointers change the record in place.
TEST(SphereRatioParam, CurrentValuesAndDiscarding)
{
    CSphereRatioParam r = Sample();
    double* base = nullptr;
    double* plan = nullptr;
    EXPECT_TRUE(r.GetCurrentSphereRatio(1, &base, nullptr));
    EXPECT_EQ(base, &r.m_BaseValue1);
    EXPECT_TRUE(r.GetCurrentSphereRatio(0, &base, &plan));
    EXPECT_EQ(base, &r.m_SphereRatio.m_BaseValue);
    EXPECT_EQ(plan, &r.m_SphereRatio.m_PlanValue);
    *plan = 0.75;
    EXPECT_EQ(r.m_SphereRatio.m_PlanValue, 0.75);

    CSphereRatioParam planGone = Sample();
    // Discarding the plan result at index 0 marks the packed plan value -1, empties the plan
    // angles and clears plan block 0. The base tag is left alone.
    planGone.DeleteSphereRatioPlanBlock1(0);
    CSphereRatioParam want = Sample();
    want.m_SphereRatio.m_PlanValue = -1.0;
    want.m_PlanAngle.clear();
    want.m_PlanBlock0.Clear();
    EXPECT_EQ(planGone, want);
    EXPECT_EQ(planGone.m_nBaseTag, 12);

    CSphereRatioParam baseGone = Sample();
    // Discarding the base result at index 1 also resets the base tag to -1, besides marking the
    // value, emptying the base angles and clearing base block 1.
    baseGone.DeleteSphereRatioBaseBlock1(1);
    want = Sample();
    want.m_BaseValue1 = -1.0;
    want.m_nBaseTag = -1;
    want.m_BaseAngle.clear();
    want.m_BaseBlock1.Clear();
    EXPECT_EQ(baseGone, want);

    CSphereRatioParam work = Sample();
    // The work results are discarded in the same way. Afterwards their blocks report a ratio of -1
    // and no fun shape, yet keep their angle step.
    work.DeleteSphereWorkRatioBaseBlock1();
    work.DeleteSphereWorkRatioPlanBlock1();
    EXPECT_EQ(work.m_WorkBaseValue, -1.0);
    EXPECT_EQ(work.m_WorkPlanValue, -1.0);
    EXPECT_EQ(work.m_WorkBaseBlock.GetRatio(), -1.0);
    EXPECT_EQ(work.m_WorkPlanBlock.GetFunShapeSize(), 0);
    EXPECT_EQ(work.m_WorkPlanBlock.m_AngleStep, 5);

    qel::ScopedThrowingAsserts asserts;
    // Only indices 0 and 1 are valid, for both reading and discarding.
    EXPECT_THROW(r.GetCurrentSphereRatio(2, &base, &plan), qel::AssertionError);
    EXPECT_THROW(r.DeleteSphereRatioBaseBlock1(-1), qel::AssertionError);
}

// Each case changes one member of an otherwise equal sample, so equality must look at every one of
// them. A 1e-12 change in the packed point counts, so that point is compared exactly. The own end
// points are compared with a tolerance: 3e-5 counts as a difference, while 2e-5 below does not.
TEST(SphereRatioParam, Comparison)
{
    const CSphereRatioParam base = Sample();
    EXPECT_EQ(base, Sample());
    const struct {
        const char* name;
        void (*change)(CSphereRatioParam&);
    } cases[] = {
        {"spare", [](CSphereRatioParam& r) { r.m_SphereRatio.m_nSpare = 0; }},
        {"point", [](CSphereRatioParam& r) { r.m_SphereRatio.m_Point[0] += 1e-12; }},
        {"trailing spare", [](CSphereRatioParam& r) { r.m_SphereRatio.m_nSpare2[2] = 1; }},
        {"own end", [](CSphereRatioParam& r) { r.m_EndPoint.m_x += 3e-5; }},
        {"keep side", [](CSphereRatioParam& r) { r.m_bKeepSide = true; }},
        {"result", [](CSphereRatioParam& r) { r.m_BaseBlock1.m_Ratio = 0; }},
        {"blocks", [](CSphereRatioParam& r) { r.m_Blocks.pop_back(); }},
        {"work value", [](CSphereRatioParam& r) { r.m_WorkPlanValue = 0; }},
        {"angles", [](CSphereRatioParam& r) { r.m_PlanAngle.clear(); }},
        {"edge points", [](CSphereRatioParam& r) { r.m_PlanEdgePoint.m_Pitch = 2; }},
        {"base tag", [](CSphereRatioParam& r) { r.m_nBaseTag = 0; }},
        {"section lines", [](CSphereRatioParam& r) { r.m_SectionLine.clear(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CSphereRatioParam changed = Sample();
        c.change(changed);
        EXPECT_NE(base, changed);
    }
    CSphereRatioParam near = Sample();
    near.m_BegPoint.m_y += 2e-5;
    EXPECT_EQ(base, near);
}

class SphereRatioRecord : public ::testing::Test {
protected:
    std::filesystem::path path = testfiles::ScratchPath(".bin");

    // The budget is the number of bytes the record may use. It defaults to the whole buffer, and
    // the reader lowers it as it consumes bytes.
    bool Load(const Bytes& bytes, CSphereRatioParam& r, int* budget = nullptr)
    {
        int all = static_cast<int>(bytes.size());
        return testfiles::LoadRecord(path, bytes, r, budget ? budget : &all);
    }

    // Old layouts go through LoadOldData with a default calculation kind, reading from a scratch
    // file.
    bool LoadOld(const Bytes& bytes, CSphereRatioParam& r, int* budget = nullptr)
    {
        testfiles::WriteAll(path, bytes);
        CQelFileIO file;
        EXPECT_TRUE(file.Open(path.c_str()));
        int all = static_cast<int>(bytes.size());
        CSyasenCheckCalcKind kind;
        const bool ok = r.LoadOldData(file, budget ? budget : &all, kind);
        file.Close();
        return ok;
    }
};

// The saved bytes must equal the writer's version-1012 layout, and loading must consume the budget
// exactly.
TEST_F(SphereRatioRecord, NewestRecordRoundTrips)
{
    const CSphereRatioParam r = Sample();
    const Bytes written = testfiles::SaveRecord(path, r);
    EXPECT_EQ(written, RecordBytes(1012, r));
    CSphereRatioParam back;
    int budget = static_cast<int>(written.size());
    EXPECT_TRUE(Load(written, back, &budget));
    EXPECT_EQ(budget, 0);
    EXPECT_EQ(back, r);
}

// A loader for an older version keeps the target's own value for each field the version lacks
// instead of resetting it. The base tag arrives with 1011, keep side with 1010, own ends with 1009
// and edge points with 1008. The target starts with two section lines so that leaving them alone
// is visible.
TEST_F(SphereRatioRecord, VersionsFrom1007KeepWhatTheyDoNotHold)
{
    const CSphereRatioParam r = Sample();
    for (int version = 1007; version <= 1011; ++version) {
        SCOPED_TRACE(version);
        CSphereRatioParam back;
        back.m_SectionLine.resize(2);
        const CSphereRatioParam before = back;
        int budget = 0;
        const Bytes bytes = RecordBytes(version, r);
        budget = static_cast<int>(bytes.size());
        EXPECT_TRUE(Load(bytes, back, &budget));
        EXPECT_EQ(budget, 0);
        CSphereRatioParam want = r;
        want.m_SectionLine = before.m_SectionLine;
        if (version < 1011) want.m_nBaseTag = before.m_nBaseTag;
        if (version < 1010) want.m_bKeepSide = before.m_bKeepSide;
        if (version < 1009) {
            want.m_BegPoint = before.m_BegPoint;
            want.m_EndPoint = before.m_EndPoint;
            want.m_bOwnEnds = before.m_bOwnEnds;
        }
        if (version < 1008) {
            want.m_BaseEdgePoint = before.m_BaseEdgePoint;
            want.m_PlanEdgePoint = before.m_PlanEdgePoint;
        }
        EXPECT_EQ(back, want);
    }
}

// Version 1006 stores outlines as polygon lists that the loader turns into blocks. The empty
// second base list yields no block. The single base block takes the shared z of 5 as its height.
TEST_F(SphereRatioRecord, PolygonListsBecomeBlocks)
{
    CSphereRatioParam r = Sample();
    r.m_Blocks.clear();
    const Polygons base = {{{0, 0, 5, 0}, {4, 0, 5, 0}, {4, 4, 5, 0}, {0, 4, 5, 0}}, {}};
    CSphereRatioParam back;
    EXPECT_TRUE(Load(RecordBytes(1006, r, base, {}), back));
    ASSERT_EQ(back.m_Blocks.size(), 1u);
    const CQelBlockCube& block = back.m_Blocks[0];
    EXPECT_TRUE(block.IsSyasen());
    EXPECT_FALSE(block.IsHikage());
    EXPECT_EQ(block.GetSize(), 4);
    EXPECT_NEAR(block.ZH(), 5.0, 1e-12);

    // The old reader appends the converted outlines to blocks already present: 1 existing, 1 base
    // and 1 plan make 3. The plan outline becomes a plan block with the IsTyuku mark.
    const Polygons raised = {{{1, 1, 6, 2}, {3, 1, 6, 2}, {3, 3, 6, 2}}};
    CSphereRatioParam both;
    both.m_Blocks.AddBlock(Block({{0, 0, 1}, {1, 0, 1}, {1, 1, 1}}));
    EXPECT_TRUE(LoadOld(RecordBytes(1004, r, base, raised, 0), both));
    ASSERT_EQ(both.m_Blocks.size(), 3u); // appended to what was there
    EXPECT_TRUE(both.m_Blocks[2].IsPlanBlock());
    EXPECT_TRUE(both.m_Blocks[2].IsTyuku());

    // An outline without area is no block: the record is refused.
    const Polygons flat = {{{0, 0, 5, 0}, {1, 0, 5, 0}, {2, 0, 5, 0}}};
    CSphereRatioParam refused;
    EXPECT_FALSE(Load(RecordBytes(1006, r, flat, {}), refused));
}

// Version 1002 is written with three angles and the others with two. Versions 1000 and 1001 hold
// no angles. Versions 1002 to 1004 hold base angles only, and the plan array is filled with that
// many blank entries. Version 1005 holds both arrays as stored. No old layout carries a base tag.
TEST_F(SphereRatioRecord, OldLayouts)
{
    const CSphereRatioParam r = Sample();
    const Polygons base = {{{0, 0, 5, 0}, {4, 0, 5, 0}, {4, 4, 5, 0}, {0, 4, 5, 0}}};
    for (int version = 1000; version <= 1005; ++version) {
        SCOPED_TRACE(version);
        CSphereRatioParam back;
        const int count = version == 1002 ? 3 : 2;
        EXPECT_TRUE(LoadOld(RecordBytes(version, r, base, {}, count), back));
        EXPECT_EQ(back.m_SphereRatio, r.m_SphereRatio);
        EXPECT_EQ(back.m_WorkPlanValue, r.m_WorkPlanValue);
        EXPECT_EQ(back.m_PlanBlock1, r.m_PlanBlock1);
        EXPECT_EQ(back.m_WorkPlanBlock, r.m_WorkPlanBlock);
        EXPECT_EQ(back.m_Blocks.size(), 1u);
        EXPECT_EQ(back.m_nBaseTag, -1);
        if (version <= 1001) {
            EXPECT_TRUE(back.m_BaseAngle.empty());
            EXPECT_TRUE(back.m_PlanAngle.empty());
        } else if (version <= 1004) {
            ASSERT_EQ(back.m_BaseAngle.size(), static_cast<std::size_t>(count));
            EXPECT_EQ(back.m_BaseAngle[1], r.m_BaseAngle[1]);
            CSphereAngleParamArray blank;
            blank.resize(static_cast<std::size_t>(count));
            EXPECT_EQ(back.m_PlanAngle, blank);
        } else {
            EXPECT_EQ(back.m_BaseAngle, r.m_BaseAngle);
            EXPECT_EQ(back.m_PlanAngle, r.m_PlanAngle);
        }
    }
}

// The current reader takes 1006 to 1012 and the old reader 1000 to 1005. When the version is out
// of range, only the 4-byte version is consumed and the target stays default.
TEST_F(SphereRatioRecord, VersionsOutsideEachReaderFail)
{
    const CSphereRatioParam r = Sample();
    for (int version : {1013, 1005, 999}) {
        CSphereRatioParam back;
        int budget = 1 << 20;
        EXPECT_FALSE(Load(RecordBytes(version, r), back, &budget)) << version;
        EXPECT_EQ(budget, (1 << 20) - 4);
        EXPECT_EQ(back, CSphereRatioParam());
    }
    for (int version : {1006, 999}) {
        CSphereRatioParam back;
        EXPECT_FALSE(LoadOld(RecordBytes(version, r), back)) << version;
        EXPECT_EQ(back, CSphereRatioParam());
    }
}

TEST_F(SphereRatioRecord, NegativeCountsFail)
{
    const CSphereRatioParam r = Sample();
    CSphereRatioParam back;
    // A negative angle count fails the read before any angle is added.
    EXPECT_FALSE(LoadOld(RecordBytes(1003, r, {}, {}, -1), back));
    EXPECT_TRUE(back.m_BaseAngle.empty());

    // The polygon count, then a point count.
    Bytes bytes = RecordBytes(1006, r, {{}}, {});
    const Bytes head = RecordBytes(1006, r, {}, {});
    // The polygon count follows the version, the 64-byte packed record, four 8-byte values and
    // four result-block records.
    const std::size_t lists = 4 + 64 + 4 * 8 + 4 * RecordOf(CSphereRatioBlock(r.m_BaseBlock0)).size();
    std::int32_t negative = -1;
    Bytes countBroken = head;
    // The record with no polygon lists gets a negative polygon count. Then the record with one
    // empty list gets a negative point count, 4 bytes further on.
    std::memcpy(countBroken.data() + lists, &negative, 4);
    EXPECT_FALSE(Load(countBroken, back));
    std::memcpy(bytes.data() + lists + 4, &negative, 4);
    EXPECT_FALSE(Load(bytes, back));
}

// The bytes are all present, but a budget short by 1, 30 or 400 bytes still makes the load fail.
TEST_F(SphereRatioRecord, ShortBudgetFailsInside)
{
    const Bytes bytes = RecordBytes(1012, Sample());
    for (int cut : {1, 30, 400}) {
        CSphereRatioParam back;
        int budget = static_cast<int>(bytes.size()) - cut;
        EXPECT_FALSE(Load(bytes, back, &budget)) << cut;
    }
}

class SphereRatioParamArchive : public sitetest::SiteArchive {};

// The target list starts with three entries and must end equal to the two stored, so loading
// replaces the list rather than merging.
TEST_F(SphereRatioParamArchive, RecordAndList)
{
    CSphereRatioParamArray list;
    list.push_back(Sample());
    list.push_back(CSphereRatioParam());
    const Bytes bytes = Store(20, list);
    CSphereRatioParamArray back;
    back.resize(3);
    EXPECT_TRUE(Load(20, bytes, back));
    // The archive keeps the generated edge points as they were before.
    CSphereRatioParamArray want = list;
    for (CSphereRatioParam& r : want) {
        r.m_BaseEdgePoint.m_Points.clear();
        r.m_PlanEdgePoint.m_Points.clear();
    }
    EXPECT_EQ(back, want);

    // A list header with a count of -1 makes the load fail with an error code set.
    Bytes negative;
    testfiles::PutString(negative, "CSphereRatioParamArray");
    PutValue<std::int32_t>(negative, -1);
    int error = 0;
    EXPECT_FALSE(Load(20, negative, back, &error));
    EXPECT_NE(error, 0);

    CSphereRatioParam one;
    // The first 100 bytes of the list, loaded as a single record, are not enough to succeed.
    EXPECT_FALSE(Load(20, Bytes(bytes.begin(), bytes.begin() + 100), one, &error));
}

// GetSphereRatioParam returns null outside the list, while GetElement asserts. AddElement accepts
// only this record type.
TEST(SphereRatioParamArray, ListInterfaceAndLookup)
{
    qel::ScopedThrowingAsserts asserts;
    CSphereRatioParamArray list;
    CSphereRatioParam r;
    r.SetPoint({1, 2, 3});
    list.AddElement(&r);
    EXPECT_EQ(list.GetSize(), 1);
    EXPECT_EQ(list.GetSphereRatioParam(0), &list[0]);
    EXPECT_EQ(list.GetSphereRatioParam(-1), nullptr);
    EXPECT_EQ(list.GetSphereRatioParam(1), nullptr);
    EXPECT_THROW(list.GetElement(1), qel::AssertionError);
    CQelBlockCube other;
    EXPECT_THROW(list.AddElement(&other), qel::AssertionError);

    CSphereRatioParamArray origin;
    origin.resize(1);
    // IsExisted matches points within 1e-5 on every axis of the default entry, but not at 2e-5 off
    // in y.
    CSphereRatioParam near;
    near.SetPoint({1e-5, -1e-5, 1e-5});
    EXPECT_TRUE(origin.IsExisted(near));
    near.SetPoint({0, 2e-5, 0});
    EXPECT_FALSE(origin.IsExisted(near));
    list.Erase(0);
    EXPECT_EQ(list.GetSize(), 0);
}

} // namespace

namespace {

// Save writes a 4-byte header and then the 64 record bytes. Dropping the last byte leaves the
// stream short, the read reports ERR_SHORT, and the value keeps its prior contents.
TEST(SphereRatioArchiveRecord, SixtyFourRawBytesAndATruncatedReadLeavesTheValue)
{
    auto path = testfiles::ScratchPath(".ar");
    SphereRatio r;
    r.m_Point[0] = 1.5;
    r.m_Point[2] = -2;
    r.m_BaseValue = 0.25;
    r.m_PlanValue = 0.125;
    {
        CQelArchive2 ar(path.c_str());
        // Save and Open return 0 on success.
        ASSERT_EQ(ar.Save(20), 0);
        ar << r;
    }
    Bytes bytes = testfiles::ReadAll(path);
    ASSERT_EQ(bytes.size(), 4u + 64u);
    {
        CQelArchive2 ar(path.c_str());
        ASSERT_EQ(ar.Open(), 0);
        SphereRatio back;
        ar >> back;
        EXPECT_EQ(ar.GetError(), 0);
        EXPECT_TRUE(back == r);
    }
    bytes.pop_back();
    testfiles::WriteAll(path, bytes);
    CQelArchive2 ar(path.c_str());
    ASSERT_EQ(ar.Open(), 0);
    SphereRatio kept;
    kept.m_BaseValue = 9;
    SphereRatio back = kept;
    ar >> back;
    EXPECT_EQ(ar.GetError(), CQelArchive2::ERR_SHORT);
    EXPECT_TRUE(back == kept);
}

} // namespace
