// The archive forms of the points, lines and typed points.
#include "ArchiveFile.hpp"
#include "library/geometry/CoordLine.hpp"
#include "library/geometry/QelArchive.hpp"
#include "library/geometry/QelCoord3DExCrsPnt.hpp"

#include <gtest/gtest.h>

namespace {

using testfiles::Bytes;
using testfiles::PutString;
using testfiles::PutValue;

// Store and Load wrap a value's Serialize in a CQelArchive2 on a scratch file. They add or strip
// the 4-byte version that leads the archive, so the tests compare record bytes only.
class GeometryArchive : public ::testing::Test {
protected:
    std::filesystem::path path = testfiles::ScratchPath(".arc");

    template <class T>
    Bytes Store(int version, T value)
    {
        std::filesystem::remove(path); // Save does not truncate
        {
            CQelArchive2 ar(path.c_str());
            // Save(version) answers 0 on success and puts the version in the first 4 bytes, which
            // the return below drops.
            EXPECT_EQ(ar.Save(version), 0);
            EXPECT_TRUE(value.Serialize(ar));
        }
        // The archive has gone out of scope before the file is read back.
        Bytes all = testfiles::ReadAll(path);
        std::filesystem::remove(path);
        return Bytes(all.begin() + 4, all.end());
    }

    // Reads the record into target; answers Serialize's result.
    template <class T>
    bool Load(int version, const Bytes& record, T& target, int* error = nullptr)
    {
        Bytes all;
        // Writes the version as a 4-byte int, the form Store strips, so Open reads it back.
        PutValue<int>(all, version);
        all.insert(all.end(), record.begin(), record.end());
        testfiles::WriteAll(path, all);
        CQelArchive2 ar(path.c_str());
        EXPECT_EQ(ar.Open(), 0);
        bool ok = target.Serialize(ar);
        // GetError gives the archive's error code after the read; 3 appears wherever a record runs
        // short or a count is refused.
        if (error) *error = ar.GetError();
        return ok;
    }
};

TEST_F(GeometryArchive, PointLayouts)
{
    Bytes v1;
    // Version 1 stores a point as bare doubles in the order z, x, y.
    PutValue(v1, 3.0);
    PutValue(v1, 1.0);
    PutValue(v1, 2.0);
    EXPECT_EQ(Store(1, CQelCoord3D(1, 2, 3)), v1);

    Bytes v2;
    // From version 2 each class writes its name first, and the 3D point puts its 2D part after z.
    PutString(v2, "CQelCoord3D");
    PutValue(v2, 3.0);
    PutString(v2, "CQelCoord2D");
    PutValue(v2, 1.0);
    PutValue(v2, 2.0);
    EXPECT_EQ(Store(2, CQelCoord3D(1, 2, 3)), v2);
    // A two-height point below version 9 is stored as a 3D point.
    EXPECT_EQ(Store(8, CQelCoord3DEx(1, 2, 3, 4)), v2);

    Bytes v9;
    // Version 9 puts the second height in front of the whole 3D form.
    PutString(v9, "CQelCoord3DEx");
    PutValue(v9, 4.0);
    v9.insert(v9.end(), v2.begin(), v2.end());
    EXPECT_EQ(Store(9, CQelCoord3DEx(1, 2, 3, 4)), v9);
}

TEST_F(GeometryArchive, PointsRoundTrip)
{
    for (int version : {1, 2, 8, 9}) {
        CQelCoord3DEx back(0, 0, 0, -7);
        ASSERT_TRUE(Load(version, Store(version, CQelCoord3DEx(1.5, -2.5, 3.25, 4.75)), back)) << version;
        EXPECT_EQ(back.m_x, 1.5);
        EXPECT_EQ(back.m_y, -2.5);
        EXPECT_EQ(back.m_z, 3.25);
        // Below version 9 m_zL is neither written nor read, so the -7 set before loading stays.
        EXPECT_EQ(back.m_zL, version >= 9 ? 4.75 : -7) << version;
    }
}

TEST_F(GeometryArchive, TruncatedPointFails)
{
    Bytes r = Store(2, CQelCoord3D(1, 2, 3));
    // Cutting 3 bytes breaks the last double, which is y.
    r.resize(r.size() - 3);
    CQelCoord3D back(9, 9, 9);
    int error = 0;
    EXPECT_FALSE(Load(2, r, back, &error));
    // Fields read before the short one keep their new values, z and then x.
    EXPECT_EQ(error, 3);
    EXPECT_EQ(back.m_z, 3);
    EXPECT_EQ(back.m_x, 1);
    EXPECT_EQ(back.m_y, 9); // the short field keeps its value
}

TEST_F(GeometryArchive, LineKeepsItsStoredDirection)
{
    CoordLine2D line(0, 0, 3, 4);
    line.m_Cos = 0.25; // not what the ends say
    Bytes r = Store(2, line);
    Bytes expected;
    PutString(expected, "CoordLine2D");
    PutValue(expected, 0.25);
    PutValue(expected, 0.8);
    PutValue(expected, 5.0);
    // Each end is a named 2D point: a 2 + 11 + 1 byte name and two doubles, 30 bytes in all.
    expected.insert(expected.end(), r.end() - 2 * 30, r.end());
    EXPECT_EQ(r, expected);

    CoordLine2D back;
    // Loading takes the stored direction as it is, so the odd m_Cos stays and == holds.
    ASSERT_TRUE(Load(2, r, back));
    EXPECT_EQ(back.m_Cos, 0.25);
    EXPECT_TRUE(back == line);
}

TEST_F(GeometryArchive, Line3DOnlyFromVersionNine)
{
    CoordLine3D line;
    line.m_Beg = CQelCoord2D(1, 1);
    line.m_End = CQelCoord2D(4, 5);
    line.SetCosSin();
    line.m_Beg3D = CQelCoord3D(1, 1, 2);
    line.m_End3D = CQelCoord3D(4, 5, 6);
    // Before version 9 a 3D line writes nothing, and loading an empty record at version 8 changes
    // nothing.
    EXPECT_TRUE(Store(8, line).empty());

    CoordLine3D back;
    ASSERT_TRUE(Load(9, Store(9, line), back));
    EXPECT_TRUE(back == line);

    CoordLine3D untouched;
    untouched.m_Beg3D = CQelCoord3D(7, 7, 7);
    ASSERT_TRUE(Load(8, Bytes{}, untouched));
    EXPECT_EQ(untouched.m_Beg3D, CQelCoord3D(7, 7, 7));
}

TEST_F(GeometryArchive, LineListBeforeVersionNineHoldsItsCountOnly)
{
    CoordLine3DArray list(2);
    list[0].m_Beg3D = CQelCoord3D(1, 2, 3);
    // At version 5 the list writes only its name and its count; the lines themselves store
    // nothing.
    Bytes r = Store(5, list);
    Bytes expected;
    PutString(expected, "CoordLine3DArray");
    PutValue<int>(expected, 2);
    EXPECT_EQ(r, expected);

    CoordLine3DArray back;
    ASSERT_TRUE(Load(5, r, back));
    // Loading resizes the list to the count and fills it with default lines.
    ASSERT_EQ(back.size(), 2u);
    EXPECT_TRUE(back[0] == CoordLine3D());
}

TEST_F(GeometryArchive, LineListRoundTripAndDamagedCounts)
{
    CoordLine3DArray list(3);
    for (int i = 0; i < 3; ++i) {
        list[i].m_Beg = CQelCoord2D(i, 0);
        list[i].m_End = CQelCoord2D(i, 1);
        list[i].SetCosSin();
        list[i].m_End3D = CQelCoord3D(i, 1, i);
    }
    Bytes r = Store(9, list);
    CoordLine3DArray back(5);
    // The five-line target is resized to the three lines read.
    ASSERT_TRUE(Load(9, r, back));
    EXPECT_TRUE(back == list);

    // Counts that the rest of the file cannot hold are refused before any sizing.
    for (int count : {-1, 100, 0x7fffffff}) {
        Bytes bad;
        PutString(bad, "CoordLine3DArray");
        PutValue<int>(bad, count);
        // The name takes 2 + 16 + 1 = 19 bytes and the count 4 more, so the copy starts at the
        // first line.
        bad.insert(bad.end(), r.begin() + 2 + 17 + 4, r.end());
        CoordLine3DArray target(1);
        int error = 0;
        EXPECT_FALSE(Load(9, bad, target, &error)) << count;
        EXPECT_EQ(error, 3) << count;
        // A refused count leaves the target at its old size.
        EXPECT_EQ(target.size(), 1u) << count;
    }
    // A count within reach is applied; the read then fails at the missing line.
    Bytes short4 = r;
    // Overwrites the first byte of the count, which gives 4 for the three stored lines.
    short4[2 + 17] = 4;
    CoordLine3DArray four;
    EXPECT_FALSE(Load(9, short4, four));
    // The list is sized before any line is read, so it holds 4 lines, of which the first three
    // were read.
    ASSERT_EQ(four.size(), 4u);
    EXPECT_TRUE(four[2] == list[2]);

    // Lines that store nothing cannot be checked against the file: a huge
    // count is still refused.
    Bytes huge;
    PutString(huge, "CoordLine3DArray");
    PutValue<int>(huge, 0x7fffffff);
    CoordLine3DArray target;
    EXPECT_FALSE(Load(8, huge, target));
    EXPECT_TRUE(target.empty());
}

TEST_F(GeometryArchive, LinesThatStoreNothingAreBoundedOverTheWholeArchive)
{
    // Each list alone is within the bound; a damaged archive of many such
    // lists must not make each of them cost its full count.
    Bytes all;
    PutValue<int>(all, 8);
    for (int i = 0; i < 3; ++i) {
        PutString(all, "CoordLine3DArray");
        // Each list claims 30000 lines. The bound is shared across the archive, so the first two
        // lists pass and the third is refused, though each would pass alone.
        PutValue<int>(all, 30000);
    }
    testfiles::WriteAll(path, all);
    CQelArchive2 ar(path.c_str());
    ASSERT_EQ(ar.Open(), 0);
    CoordLine3DArray first, second, third;
    EXPECT_TRUE(first.Serialize(ar));
    EXPECT_TRUE(second.Serialize(ar));
    EXPECT_EQ(second.size(), 30000u);
    EXPECT_FALSE(third.Serialize(ar));
    EXPECT_EQ(ar.GetError(), 3);
    EXPECT_TRUE(third.empty());
}

TEST_F(GeometryArchive, TypedPoints)
{
    CQelCoord3DExCrsPnt p(CQelCoord3DEx(1, 2, 3, 4), 6);
    // Before version 9 a typed point writes nothing.
    EXPECT_TRUE(Store(8, p).empty());

    Bytes r = Store(9, p);
    Bytes head;
    PutString(head, "CQelCoord3DExCrsPnt");
    // The type number follows the class name and comes before the point's own form.
    PutValue<int>(head, 6);
    PutString(head, "CQelCoord3DEx");
    PutValue(head, 4.0);
    ASSERT_GT(r.size(), head.size());
    EXPECT_EQ(Bytes(r.begin(), r.begin() + static_cast<long>(head.size())), head);

    CQelCoord3DExCrsPnt back;
    ASSERT_TRUE(Load(9, r, back));
    EXPECT_TRUE(back == p);

    CQelCoord3DExCrsPntArray list{p, CQelCoord3DExCrsPnt(CQelCoord3DEx(5, 6, 7, 8), 1)};
    EXPECT_TRUE(Store(8, list).empty());
    CQelCoord3DExCrsPntArray backList;
    ASSERT_TRUE(Load(9, Store(9, list), backList));
    EXPECT_TRUE(backList == list);

    CQelCoord3DExCrsPntArray untouched{p};
    // At version 8 the list reads nothing and keeps its one element.
    ASSERT_TRUE(Load(8, Bytes{}, untouched));
    EXPECT_EQ(untouched.size(), 1u);
}

} // namespace
