// The legacy per-edge record of the sky-factor check.
#include "SiteArchive.hpp"
#include "library/site/QelHsiteSphereTable.hpp"
#include "library/slantline/LineCondExCondition.hpp"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using testfiles::Bytes;

// Gives every field a distinct value so that a round trip or a layout check can tell the fields
// apart.
CQelHsiteSphereTable Filled()
{
    CQelHsiteSphereTable t;
    for (int i = 0; i < 4; ++i) t.m_ValueA[i] = 1 + i;
    for (int i = 0; i < 4; ++i) t.m_Point[i] = CQelCoord2D(10 + i, 20 + i);
    for (int i = 0; i < 3; ++i) t.m_ValueB[i] = 5 + i;
    t.m_CheckFlag.m_CalcFlag1 = 1;
    t.m_Code[0] = 3;
    t.m_Code[1] = 4;
    for (int i = 0; i < 8; ++i) t.m_ValueC[i] = 30 + i;
    t.m_ValueD = 40.5;
    t.m_ValueE = 41;
    return t;
}

class SphereTableArchive : public sitetest::SiteArchive {
protected:
    Bytes StoreAt(int version, CQelHsiteSphereTable t, CLineCondExCondition cond)
    {
        return StoreWith(version, [&](CQelArchive2& ar) { return t.Serialize(ar, cond); });
    }
    bool LoadAt(int version, const Bytes& b, CQelHsiteSphereTable& t, CLineCondExCondition& cond)
    {
        return LoadWith(version, b, [&](CQelArchive2& ar) { return t.Serialize(ar, cond); });
    }
};

TEST_F(SphereTableArchive, SizesByVersion)
{
    const struct {
        int version;
        size_t size;
    } cases[] = {{1, 0}, {19, 0}, {20, 297}, {24, 297}, {25, 309}, {29, 309}, {30, 305}, {40, 305}};
    for (auto c : cases) EXPECT_EQ(StoreAt(c.version, Filled(), {}).size(), c.size) << c.version;
}

TEST_F(SphereTableArchive, ModeThreeTravelsBelowThirty)
{
    CLineCondExCondition cond;
    cond.m_Mode3 = 7;
    for (int version : {29, 30}) {
        SCOPED_TRACE(version);
        const Bytes b = StoreAt(version, Filled(), cond);
        CQelHsiteSphereTable back;
        CLineCondExCondition readCond;
        EXPECT_TRUE(LoadAt(version, b, back, readCond));
        // At version 30 m_Mode3 is not read, and comes back as 1 instead of the stored 7.
        EXPECT_EQ(readCond.m_Mode3, version == 29 ? 7 : 1);
        EXPECT_TRUE(back == Filled());
        EXPECT_EQ(back.m_ValueE, 41);
        EXPECT_EQ(back.m_ValueD, 40.5);
        EXPECT_EQ(back.m_Code[1], 4);
        EXPECT_EQ(back.m_ValueC[7], 37);
    }
}

TEST_F(SphereTableArchive, ValueEIsStoredBeforeD)
{
    const Bytes b = StoreAt(25, Filled(), {});
    int e;
    double d;
    // The last 12 bytes hold the int E followed by the double D.
    std::memcpy(&e, b.data() + b.size() - 12, 4);
    std::memcpy(&d, b.data() + b.size() - 8, 8);
    EXPECT_EQ(e, 41);
    EXPECT_EQ(d, 40.5);
}

TEST_F(SphereTableArchive, AlwaysTrueEvenWhenShort)
{
    Bytes b = StoreAt(30, Filled(), {});
    b.resize(50);
    CQelHsiteSphereTable back;
    CLineCondExCondition cond;
    int error = 0;
    // Serialize returns true even though the archive reports an error for the truncated record.
    EXPECT_TRUE(LoadWith(30, b, [&](CQelArchive2& ar) { return back.Serialize(ar, cond); }, &error));
    EXPECT_NE(error, 0);
}

TEST(SphereTable, EqualityIgnoresCodesAndValuesCToE)
{
    CQelHsiteSphereTable a = Filled();
    CQelHsiteSphereTable b = a;
    b.m_Code[0] = 9;
    b.m_ValueC[2] = -1;
    b.m_ValueD = 0;
    b.m_ValueE = 0;
    EXPECT_TRUE(a == b);
    // A point change of 1e-5 is tolerated, but a change of 1e-9 in ValueB is not. A differing
    // m_SumikiriKind also counts.
    b.m_Point[3].m_x += 1e-5;
    EXPECT_TRUE(a == b);
    b.m_ValueB[0] += 1e-9;
    EXPECT_TRUE(a != b);
    b = a;
    b.m_CheckFlag.m_SumikiriKind = 1;
    EXPECT_TRUE(a != b);
}

} // namespace
