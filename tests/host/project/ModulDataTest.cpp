/*
 * Tests the add-on's named module-data records through the API. A name that was never stored
 * answers APIERR_NOMODULEDATA to GetInfo, Get and Delete. Store takes the version, platform sign
 * and bytes, and the test frees its own handle right after. A second Store under the same name
 * replaces the record. GetList names the record, and Delete removes it from the project. A failed
 * allocation during Get leaves the caller with no handle.
 */
#include "ProjectTestSupport.hpp"

namespace {

using projecttest::HostFixture;

class ModulData : public HostFixture {};

TEST_F(ModulData, MissingRecordAnswersNoModuleData)
{
    API_ModulData info{};
    // Before anything is stored, each of the three calls reports APIERR_NOMODULEDATA, and Get
    // leaves dataHdl null.
    EXPECT_EQ(ACAPI_ModulData_GetInfo(&info, "QUADRATURE"), APIERR_NOMODULEDATA);
    EXPECT_EQ(ACAPI_ModulData_Get(&info, "QUADRATURE"), APIERR_NOMODULEDATA);
    EXPECT_EQ(info.dataHdl, nullptr);
    EXPECT_EQ(ACAPI_ModulData_Delete("QUADRATURE"), APIERR_NOMODULEDATA);
}

TEST_F(ModulData, StoredRecordComesBackWithVersionSignAndBytes)
{
    API_ModulData rec{};
    rec.dataVersion = 1047;
    rec.platformSign = GS_ACTUAL_PLATFORM_SIGN;
    rec.dataHdl = handleOf({'a', 'b', 'c'});
    ASSERT_EQ(ACAPI_ModulData_Store(&rec, "QUADRATURE"), NoError);
    // The caller's handle is freed right after Store, yet the same bytes come back from Get below,
    // so the record does not depend on it.
    BMKillHandle(&rec.dataHdl);

    API_ModulData info{};
    ASSERT_EQ(ACAPI_ModulData_GetInfo(&info, "QUADRATURE"), NoError);
    EXPECT_EQ(info.dataVersion, 1047);
    EXPECT_EQ(info.platformSign, 22359);
    // GetInfo returns the version and sign only; the bytes come back only from Get.
    EXPECT_EQ(info.dataHdl, nullptr);

    API_ModulData got{};
    ASSERT_EQ(ACAPI_ModulData_Get(&got, "QUADRATURE"), NoError);
    EXPECT_EQ(take(got.dataHdl), (std::vector<char>{'a', 'b', 'c'}));

    // A second store replaces the record.
    rec.dataVersion = 1048;
    // An empty handle is a valid record: it replaces the three bytes and reads back empty.
    rec.dataHdl = handleOf({});
    ASSERT_EQ(ACAPI_ModulData_Store(&rec, "QUADRATURE"), NoError);
    BMKillHandle(&rec.dataHdl);
    ASSERT_EQ(ACAPI_ModulData_Get(&got, "QUADRATURE"), NoError);
    EXPECT_EQ(got.dataVersion, 1048);
    EXPECT_TRUE(take(got.dataHdl).empty());

    GS::Array<GS::UniString> names;
    ASSERT_EQ(ACAPI_ModulData_GetList(&names), NoError);
    ASSERT_EQ(names.GetSize(), 1u);
    EXPECT_EQ(names[0], GS::UniString("QUADRATURE"));
    EXPECT_EQ(ACAPI_ModulData_Delete("QUADRATURE"), NoError);
    EXPECT_EQ(h.project().moduleData("QUADRATURE"), nullptr);
}

TEST_F(ModulData, OutOfMemoryLeavesTheCallerWithoutHandle)
{
    API_ModulData rec{};
    rec.dataHdl = handleOf({1, 2});
    ASSERT_EQ(ACAPI_ModulData_Store(&rec, "x"), NoError);
    BMKillHandle(&rec.dataHdl);
    // From here allocations fail, so Get must report APIERR_MEMFULL rather than hand back a partly
    // built handle.
    h.failAllocation();
    API_ModulData got{};
    EXPECT_EQ(ACAPI_ModulData_Get(&got, "x"), APIERR_MEMFULL);
    EXPECT_EQ(got.dataHdl, nullptr);
}

} // namespace
