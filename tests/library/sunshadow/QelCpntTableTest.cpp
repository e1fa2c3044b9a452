// Check points: flags, comparisons, records, the wall they stand on and
// their timing.
#include "blocks/BlockFixtures.hpp"
#include "sky/SkyFiles.hpp"
#include "library/blocks/QelBlockCubeArray.hpp"
#include "library/core/QelAssert.hpp"
#include "library/sunshadow/QelBaseParam.hpp"
#include "library/sunshadow/QelCpntTable.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>

namespace {

using skyfiles::Bytes;
using ::testing::_;
using ::testing::Invoke;
using ::testing::Return;

// FakeTimeCalc mocks the three hooks that SSChkpntTime calls, so each test pass decides the time
// written into m_Time.
class FakeTimeCalc : public CHikageTimeCalc {
public:
    MOCK_METHOD(bool, CalcTime0, (CQelCpntTable&), (override));
    MOCK_METHOD(bool, CalcTime1, (CQelCpntTable&), (override));
    MOCK_METHOD(bool, SetBaseParam, (CQelBaseParam&), (override));
};

// Filled gives every stored field a distinct non-default value, so a field dropped by Save, Load,
// Clear or a comparison shows up. Its m_Flag of 0x93 includes the 0x80 bit that SetCalcSphere
// controls.
CQelCpntTable Filled()
{
    CQelCpntTable p;
    p.m_x = 0.1;
    p.m_y = 2;
    p.m_z = 1.5;
    p.m_Time = 3600000;
    p.m_Attr = 4;
    p.m_CpntNo = 7;
    p.m_WallIdxNo = 1;
    p.m_WallPntNo = 2;
    p.m_Time0 = 10;
    p.m_Time1 = 11;
    p.m_Time2 = -1;
    p.m_Value1 = 0.25;
    p.m_Value2 = -0.5;
    p.m_Flag = 0x93;
    return p;
}

TEST(QelCpntTable, DefaultsAndFlags)
{
    CQelCpntTable p;
    EXPECT_TRUE(p.IsPrint());
    EXPECT_TRUE(p.IsSphere());
    EXPECT_EQ(p.GetTextLoc(), 3);
    EXPECT_EQ(p.GetTextHekimenLoc(), 0);
    EXPECT_FALSE(p.IsSelect());
    EXPECT_FALSE(p.IsCalcSphere());
    EXPECT_EQ(p.m_Time, -1);
    EXPECT_EQ(p.m_WallIdxNo, -1);
    EXPECT_EQ(p.m_WallPntNo, -1);
    EXPECT_EQ(p.m_WallDist, 0.01);
    EXPECT_EQ(p.GetSize(), 1);
    // A default point has flag 3, with print and sphere on and calc-sphere off. SetCalcSphere
    // toggles only the 0x80 bit: 3 becomes 0x83 and returns to 3.
    p.SetCalcSphere(true);
    EXPECT_EQ(p.m_Flag, 0x83);
    p.SetCalcSphere(false);
    EXPECT_EQ(p.m_Flag, 3);
    // The flag 0x70 on its own turns on selection and gives a hekimen text location of 3.
    p.m_Flag = 0x70;
    EXPECT_EQ(p.GetTextHekimenLoc(), 3);
    EXPECT_TRUE(p.IsSelect());

    CQelCpntTable f = Filled();
    // Clear brings every compared field back to its default, so the cleared point equals a fresh
    // one.
    f.Clear();
    EXPECT_TRUE(f == CQelCpntTable());
}

TEST(QelCpntTable, Comparisons)
{
    const CQelCpntTable a = Filled();
    CQelCpntTable b = a;
    // The == operator ignores m_WallDist but compares m_Sphere. IsNearlyEqual accepts the 1e-4
    // shift in x that == rejects, yet it still fails when the sphere differs.
    b.m_WallDist = 1;
    EXPECT_TRUE(a == b);
    b = a;
    b.m_Sphere.m_Id = 3;
    EXPECT_TRUE(a != b);
    EXPECT_FALSE(a.IsNearlyEqual(b));
    b = a;
    b.m_x += 1e-4;
    EXPECT_TRUE(a != b);
    EXPECT_TRUE(a.IsNearlyEqual(b));
}

TEST(QelCpntTable, RecordOf58Bytes)
{
    const CQelCpntTable p = Filled();
    auto path = testfiles::ScratchPath(".rec");
    CQelFileIO out;
    ASSERT_TRUE(out.Create(path.c_str()));
    ASSERT_TRUE(p.Save(out));
    out.Close();
    const Bytes bytes = testfiles::ReadAll(path);
    ASSERT_EQ(bytes.size(), 58u);
    std::int32_t flag = 0;
    // Save writes a fixed 58-byte record. The flag is the last four bytes, at offset 54, and the
    // wall point number is a 16-bit value at offset 24.
    std::memcpy(&flag, bytes.data() + 54, 4);
    EXPECT_EQ(flag, 0x93);
    std::int16_t wallPnt = 0;
    std::memcpy(&wallPnt, bytes.data() + 24, 2);
    EXPECT_EQ(wallPnt, 2);

    CQelCpntTable back;
    back.m_WallDist = 0.5;
    back.m_Sphere.m_Id = 8;
    // Load counts its budget down. A budget of exactly 58 ends at 0.
    int budget = 58;
    ASSERT_TRUE(skyfiles::LoadWith(bytes, budget, back,
                                   [](CQelFileIO& f, int& b, CQelCpntTable& r) { return r.Load(f, b); }));
    EXPECT_EQ(budget, 0);
    // Coordinates go through float in the record, so 0.1 comes back as the float nearest 0.1,
    // widened to double. Values such as -0.5 are exact in float and come back unchanged.
    EXPECT_NEAR(back.m_x, 0.100000001490116, 1e-15);
    EXPECT_EQ(back.m_x, static_cast<double>(0.1f));
    EXPECT_EQ(back.m_Value2, -0.5);
    EXPECT_EQ(back.m_Flag, 0x93);
    // m_WallDist and the sphere are not in the record, so Load leaves the values they held before
    // the call.
    EXPECT_EQ(back.m_WallDist, 0.5);
    EXPECT_EQ(back.m_Sphere.m_Id, 8);

    CQelCpntTable untouched;
    // A budget one byte short makes Load fail, and the target still equals a default point: no
    // field is partly written.
    budget = 57;
    EXPECT_FALSE(skyfiles::LoadWith(bytes, budget, untouched,
                                    [](CQelFileIO& f, int& b, CQelCpntTable& r) { return r.Load(f, b); }));
    EXPECT_TRUE(untouched == CQelCpntTable());
}

TEST(QelCpntTable, OldRecord)
{
    ChekPointDataTag old{1.5f, 2.5f, 3.5f, 100, 2, 9};
    CQelCpntTable p = Filled();
    // SetOldParam takes x and the number from the old record, while m_WallPntNo keeps the value
    // Filled gave it.
    p.SetOldParam(old);
    EXPECT_EQ(p.m_x, 1.5);
    EXPECT_EQ(p.m_CpntNo, 9);
    EXPECT_EQ(p.m_WallPntNo, 2); // not in the old record
}

TEST(QelCpntTable, Archive)
{
    CQelCpntTable p = Filled();
    p.m_WallDist = 0.02;
    p.m_Sphere.m_Id = 5;
    p.m_Sphere.m_Result.m_Ratio = 0.5;
    CQelCpntTable back;
    // The archive form keeps doubles at full precision, so 0.1 comes back exact. It also carries
    // m_WallDist and the sphere.
    ASSERT_TRUE(skyfiles::ArchiveRoundTrip(p, back, 32));
    EXPECT_TRUE(back == p);
    EXPECT_EQ(back.m_WallDist, 0.02);
    EXPECT_EQ(back.m_x, 0.1);
}

TEST(QelCpntTable, OnePointObject)
{
    CQelCpntTable p = Filled();
    // A check point acts as a one-point object. MovePoint with any index changes x and y but
    // leaves z at 1.5, and GetCoord3D reads the point whatever index it is given. Calls that would
    // add or remove points, or move a line, assert.
    p.MovePoint(5, CQelCoord3D(7, 8, 9));
    EXPECT_EQ(p.GetCoord3D(3).m_x, 7);
    EXPECT_EQ(p.m_z, 1.5);
    qel::ScopedThrowingAsserts asserts;
    EXPECT_THROW(p.Append(CQelCoord3D()), qel::AssertionError);
    EXPECT_THROW(p.DeletePoint(0), qel::AssertionError);
    EXPECT_THROW(p.MoveLine(0, CQelCoord3D()), qel::AssertionError);
}

// A wall from (0, 0) to (10, 0), bottom 0 and top 10; the block lies on the
// left (y > 0), so the face looks towards negative y.
CQelBlockCubeArray WallBlock()
{
    CQelBlockCubeArray blocks;
    blocks.push_back(blockfix::Block({{0, 0, 10}, {10, 0, 10}, {10, 10, 10}, {0, 10, 10}}));
    return blocks;
}

TEST(QelCpntTable, CheckWallNo)
{
    // A point counts as on the wall when it lies in front of the face within 0.01 (0.0102 fails)
    // and not behind it. It may run 0.0005 past an end or past the top, but not 0.002, either
    // along the wall or vertically. On success both indices become 0, and on failure both are
    // reset to -1.
    struct Case {
        const char* name;
        double x, y, z;
        bool on;
    } cases[] = {
        {"front 0.01", 5, -0.01, 5, true},
        {"front 0.0102", 5, -0.0102, 5, false},
        {"behind 0.001", 5, 0.001, 5, false},
        {"past end 0.0005", 10.0005, -0.005, 5, true},
        {"past end 0.002", 10.002, -0.005, 5, false},
        {"before start 0.002", -0.002, -0.005, 5, false},
        {"above top", 5, -0.005, 10.002, false},
        {"below bottom", 5, -0.005, -0.002, false},
        {"at top", 5, -0.005, 10.0005, true},
    };
    CQelBlockCubeArray blocks = WallBlock();
    for (const Case& c : cases) {
        CQelCpntTable p;
        p.m_x = c.x;
        p.m_y = c.y;
        p.m_z = c.z;
        EXPECT_EQ(p.CheckWallNo(blocks, 0, 0), c.on) << c.name;
        EXPECT_EQ(p.m_WallIdxNo, c.on ? 0 : -1) << c.name;
        EXPECT_EQ(p.m_WallPntNo, c.on ? 0 : -1) << c.name;
    }
    CQelCpntTable p;
    p.m_x = 5;
    p.m_y = -0.005;
    p.m_z = 5;
    // A block index of -1 or 1, or a vertex index of -1 or 4 on this four-vertex block, is
    // rejected without placing the point.
    for (auto [idx, pnt] : {std::pair{-1, 0}, {0, -1}, {1, 0}, {0, 4}}) EXPECT_FALSE(p.CheckWallNo(blocks, idx, pnt));
    EXPECT_EQ(p.m_WallIdxNo, -1);
}

TEST(QelCpntTable, ZeroLengthWallHoldsNoPoint)
{
    CQelBlockCubeArray blocks;
    // The repeated first vertex makes the edge from vertex 0 zero in length, so the point at
    // height 5 on it is not placed.
    blocks.push_back(blockfix::Block({{0, 0, 10}, {0, 0, 10}, {10, 0, 10}, {10, 10, 10}, {0, 10, 10}}));
    CQelCpntTable p;
    p.m_z = 5;
    EXPECT_FALSE(p.CheckWallNo(blocks, 0, 0));
}

TEST(QelCpntTable, SSCPntSearchWallNo)
{
    CQelBlockCubeArray blocks = WallBlock();
    CQelCpntTable p;
    p.m_x = 10.005; // in front of the wall from vertex 1 to vertex 2
    p.m_y = 5;
    p.m_z = 5;
    // SSCPntSearchWallNo finds the edge in front of the point and stores its block and starting
    // vertex. With no blocks it fails and resets both to -1.
    EXPECT_TRUE(p.SSCPntSearchWallNo(blocks));
    EXPECT_EQ(p.m_WallIdxNo, 0);
    EXPECT_EQ(p.m_WallPntNo, 1);
    CQelBlockCubeArray none;
    EXPECT_FALSE(p.SSCPntSearchWallNo(none));
    EXPECT_EQ(p.m_WallIdxNo, -1);
    EXPECT_EQ(p.m_WallPntNo, -1);
}

TEST(QelCpntTable, SSChkpntTime)
{
    CQelBaseParam settings;
    CQelCpntTable p;
    EXPECT_FALSE(p.SSChkpntTime(settings)); // no calculation object

    FakeTimeCalc calc;
    settings.m_pCalc = &calc;
    ::testing::InSequence order;
    EXPECT_CALL(calc, SetBaseParam(_)).WillOnce(Return(true));
    EXPECT_CALL(calc, CalcTime1(_)).WillOnce(Invoke([](CQelCpntTable& c) { c.m_Time = 0; return true; }));
    EXPECT_CALL(calc, CalcTime0(_)).WillOnce(Invoke([](CQelCpntTable& c) { c.m_Time = 0; return true; }));
    EXPECT_TRUE(p.SSChkpntTime(settings)); // m_Time2 goes from 0 to -1
    EXPECT_EQ(p.m_Time2, -1);

    EXPECT_CALL(calc, SetBaseParam(_)).WillOnce(Return(true));
    EXPECT_CALL(calc, CalcTime1(_)).WillOnce(Invoke([](CQelCpntTable& c) { c.m_Time = 0; return true; }));
    EXPECT_CALL(calc, CalcTime0(_)).WillOnce(Invoke([](CQelCpntTable& c) { c.m_Time = 0; return true; }));
    // With m_Time2 now at -1, the same zero times make the call return false.
    EXPECT_FALSE(p.SSChkpntTime(settings));

    EXPECT_CALL(calc, SetBaseParam(_)).WillOnce(Return(true));
    EXPECT_CALL(calc, CalcTime1(_)).WillOnce(Invoke([](CQelCpntTable& c) { c.m_Time = 5000; return true; }));
    EXPECT_CALL(calc, CalcTime0(_)).WillOnce(Invoke([](CQelCpntTable& c) { c.m_Time = 7000; return true; }));
    // CalcTime1's value lands in m_Time1 and CalcTime0's in m_Time0. m_Time is left holding the
    // last one, 7000.
    EXPECT_TRUE(p.SSChkpntTime(settings));
    EXPECT_EQ(p.m_Time1, 5000);
    EXPECT_EQ(p.m_Time0, 7000);
    EXPECT_EQ(p.m_Time, 7000);
}

} // namespace
