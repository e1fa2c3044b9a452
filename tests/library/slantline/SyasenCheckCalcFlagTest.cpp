// The slant-line check flags of one site edge: archive and binary records.
#include "geometry/ArchiveFile.hpp"
#include "library/core/QelFileIO.hpp"
#include "library/geometry/QelArchive.hpp"
#include "library/slantline/LineCondExCondition.hpp"
#include "library/slantline/SyasenCheckCalcFlag.hpp"

#include <gtest/gtest.h>

namespace {

// Tests that CSyasenCheckCalcFlag starts from equal defaults, that each of its six int8 fields
// takes part in comparison, that its archive form round-trips per archive version, and that its
// binary record loads against a byte budget. AllSet gives every field a distinct nonzero value, so
// a field that is lost or read into the wrong place shows as a mismatch. The archive test writes
// in an inner scope and then reopens the same path, so the writer is gone before the file is read
// back.
CSyasenCheckCalcFlag AllSet()
{
    CSyasenCheckCalcFlag f;
    f.m_CalcFlag0 = 1;
    f.m_CalcFlag1 = 2;
    f.m_CalcFlag2 = 3;
    f.m_BldBack = 1;
    f.m_BldBackKind = 5;
    f.m_SumikiriKind = 2;
    return f;
}

TEST(SyasenCheckCalcFlag, DefaultsAndEquality)
{
    CSyasenCheckCalcFlag a;
    EXPECT_EQ(a, CSyasenCheckCalcFlag());
    // Setting one field alone to 1 must make the flag differ from the default, so no field can be
    // left out of the comparison.
    for (std::int8_t CSyasenCheckCalcFlag::*field :
         {&CSyasenCheckCalcFlag::m_CalcFlag0, &CSyasenCheckCalcFlag::m_CalcFlag1, &CSyasenCheckCalcFlag::m_CalcFlag2,
          &CSyasenCheckCalcFlag::m_BldBack, &CSyasenCheckCalcFlag::m_BldBackKind,
          &CSyasenCheckCalcFlag::m_SumikiriKind}) {
        CSyasenCheckCalcFlag b;
        b.*field = 1;
        EXPECT_TRUE(a != b);
    }
    EXPECT_EQ(CLineCondExCondition().m_Mode3, 1);
}

TEST(SyasenCheckCalcFlag, ArchiveByVersion)
{
    const auto path = testfiles::ScratchPath(".arc");
    for (int version : {1, 19, 20}) {
        SCOPED_TRACE(version);
        // Each version starts from an empty file, so the size check sees only this version's
        // bytes.
        std::filesystem::remove(path);
        {
            CQelArchive2 ar(path.c_str());
            ASSERT_EQ(ar.Save(version), 0);
            CSyasenCheckCalcFlag f = AllSet();
            EXPECT_TRUE(f.Serialize(ar, nullptr));
        }
        const size_t tag = version >= 2 ? 23 : 0;
        // Expected sizes are 4 bytes, plus a 23-byte tag from version 2 on, plus 6 field bytes
        // before version 20 or 3 from it: version 1 gives 10, version 19 gives 33, version 20
        // gives 30.
        EXPECT_EQ(testfiles::ReadAll(path).size(), 4 + tag + (version < 20 ? 6 : 3));
        CQelArchive2 ar(path.c_str());
        ASSERT_EQ(ar.Open(), 0);
        CSyasenCheckCalcFlag back;
        EXPECT_TRUE(back.Serialize(ar, nullptr));
        CSyasenCheckCalcFlag want = AllSet();
        // From version 20 only three fields are stored, so the other three read back as zero.
        if (version >= 20) want.m_BldBack = want.m_BldBackKind = want.m_SumikiriKind = 0;
        EXPECT_EQ(back, want);
    }
}

TEST(SyasenCheckCalcFlag, BinaryRecordAgainstBudget)
{
    const auto path = testfiles::ScratchPath(".bin");
    {
        CQelFileIO file;
        ASSERT_TRUE(file.Create(path.c_str()));
        EXPECT_TRUE(AllSet().SaveData(file, 0));
        file.Close();
    }
    EXPECT_EQ(testfiles::ReadAll(path).size(), 6u);
    CQelFileIO file;
    ASSERT_TRUE(file.Open(path.c_str()));
    CSyasenCheckCalcFlag back;
    // A budget of 5 is one byte short of the six-byte record: the load fails and drives the budget
    // to -1, the first five fields are already read, and m_SumikiriKind keeps its default of 0.
    int budget = 5;
    EXPECT_FALSE(back.LoadData(file, &budget, 0));
    EXPECT_EQ(budget, -1);
    CSyasenCheckCalcFlag want = AllSet();
    want.m_SumikiriKind = 0;
    EXPECT_EQ(back, want);
    file.Close();
}

} // namespace
