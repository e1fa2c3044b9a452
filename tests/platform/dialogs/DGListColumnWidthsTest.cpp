/*
 * Tests how CDGListItemParamArray keeps list-column widths between sessions. LoadHeaderPosition
 * reads a module-data record holding a count and one 16-bit width per column, and
 * SaveHeaderPosition writes the list's current widths back under the same name. Record and Store
 * build that layout by hand, so the tests can check it byte by byte and feed in damaged or foreign
 * records. A record is applied only at version 1000 and with a matching count, and widths read
 * before a short record ends are kept.
 */
#include "platform/dialogs/DGListItemParam.hpp"

#include "host/emulator/DialogDriver.hpp"
#include "host/emulator/DialogManager.hpp"
#include "host/emulator/Host.hpp"

#include "dialogs/DialogTestSupport.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

using ::testing::ElementsAre;

// Bytes of a stored record, written here independently of the code under test.
std::vector<char> Record(Int32 count, const std::vector<short>& widths)
{
    // A 32-bit count with the low byte first, then each width as 16 bits with the low byte first:
    // Record(3, {100, 55, 0}) gives 3,0,0,0,100,0,55,0,0,0.
    std::vector<char> bytes;
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<char>((static_cast<UInt32>(count) >> (8 * i)) & 0xFF));
    for (short w : widths) {
        bytes.push_back(static_cast<char>(w & 0xFF));
        bytes.push_back(static_cast<char>((static_cast<UInt16>(w) >> 8) & 0xFF));
    }
    return bytes;
}

void Store(const char* name, Int32 version, const std::vector<char>& bytes)
{
    API_ModulData data{};
    data.dataVersion = version;
    // The same sign that the first test sees SaveHeaderPosition write.
    data.platformSign = 22359;
    data.dataHdl = BMAllocateHandle(static_cast<GSSize>(bytes.size()), 0, 0);
    if (!bytes.empty())
        std::memcpy(*data.dataHdl, bytes.data(), bytes.size());
    ASSERT_EQ(ACAPI_ModulData_Store(&data, GS::UniString(name)), NoError);
    BMKillHandle(&data.dataHdl);
}

class ListColumnWidthsTest : public ::testing::Test {
protected:
    ListColumnWidthsTest() : h(platformtest::TestRoot("widths"))
    {
        h.dialogs().layouts().addText("palette 31500 400 300\nitem 6 listbox 10 10 390 290 header\n");
        id = DGModelessInit(0, 31500, 0, nullptr, 0, 0);
    }

    // A column set of the given widths, as a dialog builds it.
    std::unique_ptr<CDGListItemParamArray> Columns(const std::vector<short>& widths)
    {
        // The array keeps raw pointers in m_Items, so the fixture's owned list keeps the columns
        // alive for the test.
        auto cols = std::make_unique<CDGListItemParamArray>(id, 6);
        for (short w : widths) {
            owned.push_back(std::make_unique<CDGListItemParamCore>(id, 6, w, u"c", 0, 0, 0));
            cols->m_Items.push_back(owned.back().get());
        }
        return cols;
    }

    static std::vector<short> Widths(const CDGListItemParamArray& cols)
    {
        std::vector<short> out;
        for (const auto* c : cols.m_Items)
            out.push_back(c->m_Width);
        return out;
    }

    host::Host h;
    short id = 0;
    std::vector<std::unique_ptr<CDGListItemParamCore>> owned;
};

TEST_F(ListColumnWidthsTest, ClosingStoresTheDraggedWidths)
{
    auto cols = Columns({100, 30, 0});
    cols->LoadHeaderPosition(31500);
    cols->InitializeList(false);
    // Drags the header of column 2 by 25 through the emulated dialog, from 30 to 55.
    h.dialogs().driver(id).headerResize(6, 2, DG::HeaderDragging, 25);
    cols->SaveHeaderPosition(31500);

    API_ModulData data{};
    // The record name joins a leading space, resource id 31500 and list item 6.
    ASSERT_EQ(ACAPI_ModulData_Get(&data, GS::UniString(" 31500-6")), NoError);
    EXPECT_EQ(data.dataVersion, 1000);
    EXPECT_EQ(data.platformSign, 22359);
    // Four bytes of count and two bytes per column.
    ASSERT_EQ(BMGetHandleSize(data.dataHdl), 4 + 2 * 3);
    std::vector<char> stored(*data.dataHdl, *data.dataHdl + 10);
    EXPECT_EQ(stored, Record(3, {100, 55, 0}));
    BMKillHandle(&data.dataHdl);

    auto reopened = Columns({100, 30, 0});
    reopened->LoadHeaderPosition(31500);
    EXPECT_THAT(Widths(*reopened), ElementsAre(100, 55, 0));
}

TEST_F(ListColumnWidthsTest, RecordsOfAnotherVersionOrColumnCountAreIgnored)
{
    // Versions just below and just above 1000 are ignored, and the given widths stay.
    for (Int32 version : {999, 1001}) {
        Store(" 31500-6", version, Record(2, {70, 80}));
        auto cols = Columns({10, 20});
        cols->LoadHeaderPosition(31500);
        EXPECT_THAT(Widths(*cols), ElementsAre(10, 20)) << version;
    }
    // The version is right, but two widths for five columns means the record is ignored.
    Store(" 31500-6", 1000, Record(2, {70, 80}));
    auto five = Columns({1, 2, 3, 4, 5});
    five->LoadHeaderPosition(31500);
    EXPECT_THAT(Widths(*five), ElementsAre(1, 2, 3, 4, 5));
    // Saving after InitializeList overwrites the mismatched record with the current five widths.
    five->InitializeList(true);
    five->SaveHeaderPosition(31500);
    auto again = Columns({0, 0, 0, 0, 0});
    again->LoadHeaderPosition(31500);
    EXPECT_THAT(Widths(*again), ElementsAre(1, 2, 3, 4, 5)) << "the next close rewrote it with five widths";
}

TEST_F(ListColumnWidthsTest, ATruncatedRecordKeepsTheWidthsThatWereComplete)
{
    std::vector<char> bytes = Record(3, {70, 80, 90});
    // Seven bytes: the count, the whole width 70, and one byte of 80.
    bytes.resize(4 + 2 + 1);
    Store(" 31500-6", 1000, bytes);
    auto cols = Columns({10, 20, 30});
    cols->LoadHeaderPosition(31500);
    EXPECT_THAT(Widths(*cols), ElementsAre(70, 20, 30));

    // Only two bytes, too few for the count, so nothing changes.
    Store(" 31500-6", 1000, {1, 0});
    auto shortCount = Columns({10, 20, 30});
    shortCount->LoadHeaderPosition(31500);
    EXPECT_THAT(Widths(*shortCount), ElementsAre(10, 20, 30));
}

TEST_F(ListColumnWidthsTest, NoRecordLeavesTheGivenWidths)
{
    auto cols = Columns({10, 20});
    cols->LoadHeaderPosition(31500);
    EXPECT_THAT(Widths(*cols), ElementsAre(10, 20));
}

} // namespace
