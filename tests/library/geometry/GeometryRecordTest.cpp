// The binary records of the points, lines and typed points.
#include "ArchiveFile.hpp"
#include "library/core/QelFileIO.hpp"
#include "library/geometry/CoordLine.hpp"
#include "library/geometry/QelCoord3DExCrsPnt.hpp"
#include "library/geometry/QelRecord.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>

namespace {

using testfiles::Bytes;
using testfiles::PutValue;

// Save and Load pass values through SaveRecord and LoadRecord; these records carry no class names
// and no version, only the fields.
class GeometryRecord : public ::testing::Test {
protected:
    std::filesystem::path path = testfiles::ScratchPath(".rec");

    template <class T>
    Bytes Save(const T& value)
    {
        return testfiles::SaveRecord(path, value);
    }

    template <class T>
    bool Load(const Bytes& bytes, T& target, int* budget)
    {
        return testfiles::LoadRecord(path, bytes, target, budget);
    }

    template <class T>
    bool Load(const Bytes& bytes, T& target)
    {
        // The budget is exactly the file's size, and after a successful load the record must have
        // spent all of it.
        int budget = static_cast<int>(bytes.size());
        bool ok = Load(bytes, target, &budget);
        EXPECT_EQ(budget, ok ? 0 : budget);
        return ok;
    }
};

Bytes Doubles(std::initializer_list<double> values)
{
    Bytes b;
    for (double v : values) PutValue(b, v);
    return b;
}

TEST_F(GeometryRecord, PointLayouts)
{
    EXPECT_EQ(Save(CQelCoord2D(1, 2)), Doubles({1, 2}));
    EXPECT_EQ(Save(CQelCoord3D(1, 2, 3)), Doubles({1, 2, 3}));
    EXPECT_EQ(Save(CQelCoord3DEx(1, 2, 3, 4)), Doubles({1, 2, 3, 4}));

    Bytes typed = Doubles({1, 2, 3, 4});
    // The typed point adds its type as a 4-byte int after the four doubles.
    PutValue<int>(typed, 7);
    EXPECT_EQ(Save(CQelCoord3DExCrsPnt(CQelCoord3DEx(1, 2, 3, 4), 7)), typed);

    CQelCoord3DExCrsPnt back;
    ASSERT_TRUE(Load(typed, back));
    EXPECT_TRUE(back == CQelCoord3DExCrsPnt(CQelCoord3DEx(1, 2, 3, 4), 7));
}

TEST_F(GeometryRecord, BudgetRunsOutBeforeTheHeight)
{
    CQelCoord3D p(9, 9, 9);
    int budget = 20;
    // Each double spends 8 (20 → 12 → 4 → -4), so z is refused once the budget goes negative and
    // keeps 9.
    EXPECT_FALSE(Load(Doubles({1, 2, 3}), p, &budget));
    EXPECT_EQ(budget, -4);
    EXPECT_EQ(p.m_x, 1);
    EXPECT_EQ(p.m_y, 2);
    EXPECT_EQ(p.m_z, 9);
}

TEST_F(GeometryRecord, ShortFileFailsAndKeepsTheField)
{
    Bytes b = Doubles({1, 2});
    // Twelve bytes hold x and half of y; the budget of 16 would allow y, so the failure comes from
    // the file.
    b.resize(12);
    CQelCoord2D p(5, 5);
    int budget = 16;
    EXPECT_FALSE(Load(b, p, &budget));
    EXPECT_EQ(p.m_x, 1);
    EXPECT_EQ(p.m_y, 5);
}

TEST_F(GeometryRecord, LineRecordDerivesItsDirection)
{
    CoordLine2D line(0, 0, 3, 4);
    line.m_Cos = 0.25; // never stored
    Bytes b = Save(line);
    // Only the four end values are stored.
    EXPECT_EQ(b, Doubles({0, 0, 3, 4}));

    CoordLine2D back(1, 1, 1, 2);
    ASSERT_TRUE(Load(b, back));
    // Direction and length are computed again from the loaded ends: (0,0)-(3,4) gives cos 0.6 and
    // length 5.
    EXPECT_DOUBLE_EQ(back.m_Cos, 0.6);
    EXPECT_DOUBLE_EQ(back.m_Length, 5);

    // A line whose ends were not both read keeps its old direction.
    CoordLine2D partial(0, 0, 0, 2);
    // 24 bytes cover the start point and the end's x, so the end's y is refused.
    int budget = 24;
    EXPECT_FALSE(Load(b, partial, &budget));
    EXPECT_EQ(partial.m_Beg, CQelCoord2D(0, 0));
    EXPECT_EQ(partial.m_End.m_x, 3);
    // sin 1 and length 2 are still those of the old line (0,0)-(0,2).
    EXPECT_EQ(partial.m_Sin, 1);
    EXPECT_EQ(partial.m_Length, 2);

    // Coinciding ends give no NaN.
    CoordLine2D point;
    ASSERT_TRUE(Load(Doubles({2, 2, 2, 2}), point));
    EXPECT_EQ(point.m_Cos, 1);
    EXPECT_EQ(point.m_Sin, 0);
    EXPECT_EQ(point.m_Length, 0);
}

CoordLine3D MakeLine(double x)
{
    CoordLine3D l;
    l.m_Beg = CQelCoord2D(x, 0);
    l.m_End = CQelCoord2D(x, 1);
    l.SetCosSin();
    l.m_Beg3D = CQelCoord3D(x, 0, 1);
    l.m_End3D = CQelCoord3D(x, 1, 2);
    return l;
}

TEST_F(GeometryRecord, Line3DAndItsList)
{
    // A 3D line record takes 80 bytes, the size of ten doubles.
    EXPECT_EQ(Save(MakeLine(1)).size(), 80u);

    CoordLine3DArray list{MakeLine(1), MakeLine(2), MakeLine(3)};
    Bytes b = Save(list);
    // 4 bytes of count, then 80 bytes per line: 244 in all.
    ASSERT_EQ(b.size(), 4u + 3 * 80);

    CoordLine3DArray five(5);
    // The five-line target shrinks to the three lines read.
    ASSERT_TRUE(Load(b, five));
    EXPECT_TRUE(five == list);
}

TEST_F(GeometryRecord, ListCountsAreCheckedAgainstTheBudget)
{
    CoordLine3DArray list{MakeLine(1), MakeLine(2), MakeLine(3)};
    Bytes b = Save(list);

    // A budget that cannot hold the three lines refuses the record at its
    // count, before any sizing.
    CoordLine3DArray target{MakeLine(9)};
    // The budget gives 124 bytes where 4 + 3 × 80 = 244 are needed, so only the count's 4 bytes
    // are spent and 120 are left.
    int budget = 4 + 80 + 40;
    EXPECT_FALSE(Load(b, target, &budget));
    EXPECT_EQ(budget, 120);
    ASSERT_EQ(target.size(), 1u);
    EXPECT_TRUE(target[0] == MakeLine(9));

    // -1, a huge count and 4, one more than the file holds, are all refused with the budget set to
    // the file's size, and the list keeps its size.
    for (int count : {-1, 0x7fffffff, 4}) {
        Bytes bad = b;
        std::memcpy(bad.data(), &count, 4);
        CoordLine3DArray t{MakeLine(9)};
        EXPECT_FALSE(Load(bad, t)) << count;
        EXPECT_EQ(t.size(), 1u) << count;
    }
}

TEST_F(GeometryRecord, CountBeyondTheFileIsRefusedWhateverTheBudget)
{
    Bytes b;
    PutValue<int>(b, 1000000);
    Bytes line = Save(MakeLine(1));
    b.insert(b.end(), line.begin(), line.end());
    CoordLine3DArray target;
    // A large budget does not help here: after the count the file holds one 80-byte line, far
    // short of a million.
    int budget = 0x7fffffff;
    EXPECT_FALSE(Load(b, target, &budget));
    EXPECT_TRUE(target.empty());
}

TEST_F(GeometryRecord, TypedPointList)
{
    CQelCoord3DExCrsPntArray list{CQelCoord3DExCrsPnt(CQelCoord3DEx(1, 2, 3, 4), 1),
                                  CQelCoord3DExCrsPnt(CQelCoord3DEx(5, 6, 7, 8), 2)};
    Bytes b = Save(list);
    // 4 bytes of count, then 36 per point: four doubles and an int.
    ASSERT_EQ(b.size(), 76u);

    CQelCoord3DExCrsPntArray back;
    int budget = 76;
    ASSERT_TRUE(Load(b, back, &budget));
    EXPECT_EQ(budget, 0);
    EXPECT_TRUE(back == list);

    // One byte short: the count no longer fits the budget.
    CQelCoord3DExCrsPntArray shortOne;
    // 75 is one byte below the 76 that two points need, so the list is refused at its count and
    // stays empty.
    budget = 75;
    EXPECT_FALSE(Load(b, shortOne, &budget));
    EXPECT_TRUE(shortOne.empty());
}

TEST_F(GeometryRecord, SaveFailsOnAStreamThatCannotWrite)
{
    testfiles::WriteAll(path, Bytes(8, 0));
    CQelFileIO file;
    // Through a stream opened only for reading, SaveData answers false for a point and for a list
    // alike.
    ASSERT_TRUE(file.Open(path.c_str())); // read-only
    EXPECT_FALSE(CQelCoord2D(1, 2).SaveData(file));
    EXPECT_FALSE(CoordLine3DArray{MakeLine(1)}.SaveData(file));
    file.Close();
}

TEST_F(GeometryRecord, BoolFieldsReadAnyNonZeroByteAsTrue)
{
    testfiles::WriteAll(path, Bytes{0x7f, 0x00});
    CQelFileIO file;
    ASSERT_TRUE(file.Open(path.c_str()));
    bool a = false, b = true;
    int budget = 2;
    // Each bool spends one byte: 0x7f reads as true and 0x00 as false.
    EXPECT_TRUE(QelRecordRead(file, &budget, a));
    EXPECT_TRUE(QelRecordRead(file, &budget, b));
    EXPECT_TRUE(a);
    EXPECT_FALSE(b);
    EXPECT_FALSE(QelRecordRead(file, &budget, a));
    // The third read spends past the two bytes: 2 → 1 → 0 → -1.
    EXPECT_EQ(budget, -1);
    file.Close();

    // The budget never wraps around.
    budget = INT_MIN + 2;
    double d = 0;
    // Spending 8 from INT_MIN + 2 would go below INT_MIN, so the budget stops at INT_MIN and the
    // spend fails.
    EXPECT_FALSE(QelRecordSpend(&budget, sizeof d));
    EXPECT_EQ(budget, INT_MIN);
}

} // namespace
