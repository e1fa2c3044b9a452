// Value cells: the value rules of the seven cells, their display texts,
// seconds conversions, range tests, comparison lines and stored forms.
#include "geometry/ArchiveFile.hpp"
#include "library/core/QelAssert.hpp"
#include "library/core/QelFileIO.hpp"
#include "library/geometry/QelArchive.hpp"
#include "library/sunshadow/QelVcell.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using testfiles::Bytes;

// atan2(0, -1) yields π without depending on a non-standard constant.
const double kPi = std::atan2(0.0, -1.0);

// Make sets all three parts and then calls SetValue, so m_Value is derived from the parts by each
// cell type's own rule.
template <class Cell>
Cell Make(short f1, short f2, short f3 = 0)
{
    Cell c;
    c.m_Field1 = f1;
    c.m_Field2 = f2;
    c.m_Field3 = f3;
    c.SetValue();
    return c;
}

TEST(VcellTime, DurationsAndTimesOfDay)
{
    // A CVcellTime2 of 24:00 holds 24.0 but shows the placeholder text and fails CheckTimeValue,
    // while 24:01 shows digits and passes. CVcellTime1 pads the hour with a space and the minutes
    // with a zero. A negative hour counts by its absolute value, so -2:30 gives 2.5.
    const CVcellTime2 none = Make<CVcellTime2>(24, 0);
    EXPECT_EQ(none.m_Value, 24.0);
    EXPECT_EQ(none.GetStr(), "--時間--分");
    EXPECT_FALSE(none.CheckTimeValue());
    const CVcellTime2 over = Make<CVcellTime2>(24, 1);
    EXPECT_EQ(over.GetStr(), "24時間01分");
    EXPECT_TRUE(over.CheckTimeValue());
    EXPECT_EQ(Make<CVcellTime1>(9, 5).GetStr(), " 9時05分");
    EXPECT_EQ(Make<CVcellTime1>(-2, 30).m_Value, 2.5);
    EXPECT_EQ(Make<CVcellDeltaTime>(1, 5).GetStr(), " 1時間05分");
}

TEST(VcellTime, SignedDifferences)
{
    // CVcellDiff carries its sign in the seconds part: 0 min -30 s is -30/3600 h and -30 whole
    // seconds. LtoVCELL puts -30 back into the second part and zeroes the others.
    const CVcellDiff diff = Make<CVcellDiff>(0, -30);
    EXPECT_DOUBLE_EQ(diff.m_Value, -30.0 / 3600);
    EXPECT_EQ(diff.VCELLtoL(), -30);
    EXPECT_EQ(diff.GetStr(), " 0分-30秒");
    CVcellDiff back;
    back.LtoVCELL(-30);
    EXPECT_EQ(back.m_Field1, 0);
    EXPECT_EQ(back.m_Field2, -30);
    EXPECT_EQ(back.m_Field3, 0);
}

TEST(VcellAngle, PartsNormaliseAndDisplay)
{
    struct Case {
        short in[3];
        short out[3];
        double degrees;
    };
    // Worked cases: 1°75'90" carries 90" into 1'30", then 76' into 1°16', giving 2°16'30" =
    // 2.275°. 370° wraps to 10°. A negative minute under a non-zero degree becomes positive
    // (10.5°), but under zero degrees it keeps the sign (-0.5°). The sign of -1°30' applies to the
    // whole angle. m_Value is in radians.
    for (const Case& c : {Case{{1, 75, 90}, {2, 16, 30}, 2.275}, Case{{370, 0, 0}, {10, 0, 0}, 10},
                          Case{{10, -30, 0}, {10, 30, 0}, 10.5}, Case{{0, -30, 0}, {0, -30, 0}, -0.5},
                          Case{{-1, 30, 0}, {-1, 30, 0}, -1.5}}) {
        const CVcellAngle a = Make<CVcellAngle>(c.in[0], c.in[1], c.in[2]);
        EXPECT_EQ(a.m_Field1, c.out[0]);
        EXPECT_EQ(a.m_Field2, c.out[1]);
        EXPECT_EQ(a.m_Field3, c.out[2]);
        EXPECT_NEAR(a.m_Value, c.degrees * kPi / 180, 1e-12) << c.in[0];
    }
    EXPECT_EQ(Make<CVcellAngle>(0, -30, 0).GetStr(), "   0度-30分00秒");

    CVcellAngle a;
    // For an angle, LtoVCELL takes seconds, so -30 goes wholly into the seconds part.
    a.LtoVCELL(-30);
    EXPECT_EQ(a.m_Field3, -30);
    EXPECT_NEAR(a.m_Value, -30.0 / 3600 * kPi / 180, 1e-15);
    EXPECT_EQ(a.VCELLtoL(), -30);
}

TEST(VcellAngle, PartsFromAValue)
{
    CVcellAngle a;
    a.m_Value = 3 * kPi / 2;
    // Mode 0 folds 3π/2 to -π/2, that is -90°, and mode 1 keeps 270°. A NaN value gives 0 degrees.
    a.set_vcell_angle(0);
    EXPECT_NEAR(a.m_Value, -kPi / 2, 1e-12);
    EXPECT_EQ(a.m_Field1, -90);
    a.m_Value = 3 * kPi / 2;
    a.set_vcell_angle(1);
    EXPECT_EQ(a.m_Field1, 270);
    a.m_Value = std::nan("");
    a.set_vcell_angle(0);
    EXPECT_EQ(a.m_Field1, 0);

    CVcellTime1 t;
    // DoubletoVCELL2 takes seconds. 3599.9995 rounds the parts up to 1:00, while m_Value keeps the
    // exact hours. A value too large for short parts ends with 0 hours.
    t.DoubletoVCELL2(3599.9995, 0);
    EXPECT_EQ(t.m_Field1, 1);
    EXPECT_EQ(t.m_Field2, 0);
    EXPECT_DOUBLE_EQ(t.m_Value, 3599.9995 / 3600);
    t.DoubletoVCELL2(1e300, 0);
    EXPECT_EQ(t.m_Field1, 0);

    CVcellTime1 sum = Make<CVcellTime1>(1, 50);
    // VCELLAdd carries minutes into hours: 1:50 + 0:20 = 2:10.
    sum.VCELLAdd(Make<CVcellTime1>(0, 20));
    EXPECT_EQ(sum.m_Field1, 2);
    EXPECT_EQ(sum.m_Field2, 10);
}

TEST(VcellRange, TimeAndAngleTests)
{
    struct Case {
        short f1, f2, f3;
        int flag;
        bool out;
    };
    // Here true means out of range. With flag 1, negative minutes down to -59 pass, but an hour of
    // 60 fails. With flag 0, any negative part fails, while 24:00 passes.
    for (const Case& c : {Case{0, -5, 0, 1, false}, Case{-59, 59, 0, 1, false}, Case{60, 0, 0, 1, true},
                          Case{0, -5, 0, 0, true}, Case{24, 0, 0, 0, false}, Case{3, -1, 0, 0, true}}) {
        CVcellTime1 t;
        t.m_Field1 = c.f1;
        t.m_Field2 = c.f2;
        EXPECT_EQ(t.CheckTimeValue2(c.flag), c.out) << c.f1 << " " << c.f2 << " " << c.flag;
    }
    // For angles, degrees from -359 pass and 360 fails. A minus sign is accepted only on the
    // leading non-zero part: 0°-5'3" passes, but 10°-5' and 0°-5'-3" fail.
    for (const Case& c : {Case{-359, 59, 59, 0, false}, Case{360, 0, 0, 0, true}, Case{10, -5, 0, 0, true},
                          Case{0, -5, -3, 0, true}, Case{0, -5, 3, 0, false}}) {
        CVcellAngle a;
        a.m_Field1 = c.f1;
        a.m_Field2 = c.f2;
        a.m_Field3 = c.f3;
        EXPECT_EQ(a.CheckAngleValue(), c.out) << c.f1 << " " << c.f2 << " " << c.f3;
    }
}

TEST(VcellCompare, PartsDecideAndLinesFollowFieldOrder)
{
    CVcellTime2 a = Make<CVcellTime2>(3, 0), b = a;
    a.m_Value = 1.0;
    b.m_Value = 1.0004;
    // IsNearlyEqual compares m_Value within a tolerance that accepts 0.0004 and rejects 0.0006. By
    // contrast, == and != look only at the parts, so the cells stay equal until field2 changes.
    EXPECT_TRUE(a.IsNearlyEqual(b));
    b.m_Value = 1.0006;
    EXPECT_FALSE(a.IsNearlyEqual(b));
    EXPECT_TRUE(a == b);
    b.m_Field2 = 7;
    EXPECT_TRUE(a != b);
    std::vector<std::string> lines;
    // CompareData appends one line per differing member, parts before the value, as label, member,
    // left, right. The value is printed with six decimals.
    a.CompareData("t", b, lines);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "t, field2, 0, 7");
    EXPECT_EQ(lines[1].rfind("t, value, 1.000000, 1.000600", 0), 0u);
    // A long label is kept whole.
    const std::string label(3000, 'x');
    lines.clear();
    a.CompareData(label.c_str(), b, lines);
    EXPECT_EQ(lines[0], label + ", field2, 0, 7");
}

TEST(VcellCore, BaseRuleIsRefused)
{
    qel::ScopedThrowingAsserts asserts;
    CVcellCore core;
    // CVcellCore has no value rule of its own, so SetValue asserts.
    EXPECT_THROW(core.SetValue(), qel::AssertionError);
    const VCELLTag tag{1, 2, 3, 4.5f};
    // The tag constructor copies the three parts and the float value without recomputing.
    // GetOldParam returns that float unchanged.
    const CVcellTime2 t(tag);
    EXPECT_EQ(t.m_Field3, 3);
    EXPECT_EQ(t.m_Value, 4.5);
    const float stored = t.GetOldParam().value;
    EXPECT_EQ(stored, 4.5f);
}

// Store writes one archive and strips the leading 4-byte version, so tests see only the record.
// Load puts a version in front of the given record before opening it.
class VcellStored : public ::testing::Test {
protected:
    std::filesystem::path path = testfiles::ScratchPath(".vcell");

    template <class Fn>
    Bytes Store(int version, Fn fn)
    {
        {
            // The inner scope destroys the archive before the file is read back.
            CQelArchive2 ar(path.c_str());
            EXPECT_EQ(ar.Save(version), 0);
            EXPECT_TRUE(fn(ar));
        }
        Bytes all = testfiles::ReadAll(path);
        return Bytes(all.begin() + 4, all.end());
    }
    template <class Fn>
    bool Load(int version, const Bytes& record, Fn fn)
    {
        Bytes all;
        testfiles::PutValue<int>(all, version);
        all.insert(all.end(), record.begin(), record.end());
        testfiles::WriteAll(path, all);
        CQelArchive2 ar(path.c_str());
        EXPECT_EQ(ar.Open(), 0);
        return fn(ar);
    }
};

TEST_F(VcellStored, ArchiveFormsRecomputeOrKeepTheirValue)
{
    CVcellTime2 t = Make<CVcellTime2>(3, 30);
    t.m_Value = 99;
    const Bytes b = Store(5, [&t](CQelArchive2& ar) { return t.Serialize(ar); });
    // The version 5 record holds two class names (11 and 10 characters, each with 2 bytes before
    // the name and 1 byte after), three shorts (6 bytes) and a double (8 bytes).
    EXPECT_EQ(b.size(), (2 + 11 + 1) + (2 + 10 + 1) + 6 + 8u);
    CVcellTime2 back;
    EXPECT_TRUE(Load(5, b, [&back](CQelArchive2& ar) { return back.Serialize(ar); }));
    EXPECT_EQ(back.m_Field2, 30);
    // Loading recomputes the value from the parts: 3:30 gives 3.5, not the stored 99.
    EXPECT_EQ(back.m_Value, 3.5);

    // A direction whose parts do not give its value keeps the value.
    Bytes dir;
    testfiles::PutString(dir, "CVcellDirection");
    testfiles::PutString(dir, "CVcellCore");
    for (short s : {0, 0, 0}) testfiles::PutValue<short>(dir, s);
    testfiles::PutValue<double>(dir, 1.0);
    testfiles::PutString(dir, "old");
    CVcellDirection d;
    EXPECT_TRUE(Load(4, dir, [&d](CQelArchive2& ar) { return d.Serialize(ar); }));
    EXPECT_EQ(d.m_Value, 1.0);
    // The kept value of 1 radian yields 57°17'45" in the parts.
    EXPECT_EQ(d.m_Field1, 57);
    EXPECT_EQ(d.m_Field2, 17);
    EXPECT_EQ(d.m_Field3, 45);

    Bytes cut(b.begin(), b.end() - 2);
    CVcellTime2 partial;
    // A record cut two bytes short fails to load.
    EXPECT_FALSE(Load(5, cut, [&partial](CQelArchive2& ar) { return partial.Serialize(ar); }));
}

TEST_F(VcellStored, OldVersionRecordsReadBack)
{
    CVcellTime2 t = Make<CVcellTime2>(5, 0);
    const Bytes b = Store(4, [&t](CQelArchive2& ar) { return t.Serialize(ar); });
    // A version 4 record is three bytes longer, and it still reads back to 5.0.
    EXPECT_EQ(b.size(), (2 + 11 + 1) + (2 + 10 + 1) + 6 + 8 + 3u);
    CVcellTime2 back;
    EXPECT_TRUE(Load(4, b, [&back](CQelArchive2& ar) { return back.Serialize(ar); }));
    EXPECT_EQ(back.m_Value, 5.0);
}

TEST_F(VcellStored, BinaryRecordRecomputesTheValue)
{
    {
        CQelFileIO file;
        ASSERT_TRUE(file.Create(path.c_str()));
        CVcellTime1 t = Make<CVcellTime1>(2, 15);
        t.m_Value = 7;
        EXPECT_TRUE(t.SaveData(file));
        file.Close();
    }
    // The binary record is 10 bytes. LoadData rebuilds the value from the parts (2:15 gives 2.25,
    // not 7), and a second read at the end of the file fails.
    EXPECT_EQ(testfiles::ReadAll(path).size(), 10u);
    CQelFileIO file;
    ASSERT_TRUE(file.Open(path.c_str()));
    CVcellTime1 back;
    EXPECT_TRUE(back.LoadData(file));
    EXPECT_EQ(back.m_Value, 2.25);
    EXPECT_FALSE(back.LoadData(file));
    file.Close();
}

} // namespace
