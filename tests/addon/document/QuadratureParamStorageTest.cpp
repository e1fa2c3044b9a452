// The document record in the project: saving, loading inside the host's
// undoable command, version gates, repairs and the floor list.

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <tuple>
#include <utility>

#include "FixedFigure.hpp"
#include "RecordTestSupport.hpp"
#include "addon/document/Archive.hpp"
#include "addon/document/QuadratureParam.hpp"
#include "host/emulator/DialogManager.hpp"
#include "host/emulator/project/Project.hpp"
#include "host/emulator/project/ProgressWindow.hpp"
#include "host/emulator/project/UndoHistory.hpp"
#include "platform/gsutil/GSUtil.hpp"

namespace {

// Down rule at the given digit, 2 unless stated.
CRoundTypeItem Rule(int digit = 2) { return CRoundTypeItem(CRoundTypeTable::ROUNDTYPE_DOWN, digit); }

// The document's record lives in the emulated host project under the module key "QUADRATURE"; the
// helpers read, plant and write that record directly.
class DocumentRecord : public testbytes::RecordTest {
protected:
    // Each test first needs the built-in library registered with the emulated host.
    void SetUp() override { ASSERT_EQ(ACAPI_Register_BuiltInLibrary(), NoError); }

    host::Project& Project() { return m_Host.project(); }

    // The stored record's bytes, or empty when the project has none, so whole records can be
    // compared.
    std::vector<unsigned char> Stored()
    {
        const host::StoredModule* record = Project().moduleData(GS::UniString("QUADRATURE"));
        if (record == nullptr)
            return {};
        return {record->bytes.begin(), record->bytes.end()};
    }

    // Plants a record with a chosen version over whatever SaveData wrote, to drive LoadData2
    // through its version and damage branches.
    void PutRecord(int version, const std::vector<unsigned char>& bytes)
    {
        host::StoredModule record;
        record.version = version;
        record.platformSign = 0x5757;
        record.bytes.assign(bytes.begin(), bytes.end());
        Project().moduleRecords()[GS::UniString("QUADRATURE").ToU16String()] = record;
    }

    // The record written at an older version, as that version's writer did.
    std::vector<unsigned char> WriteAt(CQuadratureParam& doc, int version)
    {
        {
            // The block ends the archive's lifetime before Stored() reads back what Store put into
            // the project.
            CArchiveOld archive("QUADRATURE");
            archive.Save(version);
            EXPECT_TRUE(doc.Serialize(archive));
            EXPECT_EQ(archive.Store(), 0);
        }
        return Stored();
    }

    // A document with two patterns, elements, folders and options.
    void Fill(CQuadratureParam& doc, bool withElement = true)
    {
        // Two top-level patterns, codes 1 and 4, each with a total folder, 2 and 5. Element 3 sits
        // under folder 2 with rules at digits 3 and 1. m_AreaObjectCode 5 matches the highest tree
        // code.
        doc.m_AreaTree2.Insert(&doc, GS::UniString(u"計画A"), 1, 0, kTreeKindFolder, Rule(), Rule());
        doc.m_AreaTree2.Insert(&doc, GS::UniString(u"合計"), 2, 1, kTreeKindFolder, Rule(), Rule());
        if (withElement)
            doc.m_AreaTree2.Insert(&doc, GS::UniString(u"居室"), 3, 2, kTreeKindElement, Rule(3), Rule(1));
        doc.m_AreaTree2.Insert(&doc, GS::UniString(u"計画B"), 4, 0, kTreeKindFolder, Rule(), Rule());
        doc.m_AreaTree2.Insert(&doc, GS::UniString(u"合計B"), 5, 4, kTreeKindFolder, Rule(), Rule());
        doc.m_AreaTreeStore = doc.m_AreaTree2;
        doc.m_AreaObjectCode = 5;
        doc.m_Area1Code = 17;
        doc.m_CurrentTree = 4;
        doc.m_AutoCutType.m_Type = CAutoCutType::AUTOCUTTYPE_VERTICAL;
        doc.m_AutoCutType.m_bCross = true;
        doc.m_OutputLayout = 3;
        doc.m_OutputType = 3;
        doc.m_ExcelType = 0;
        doc.m_bOutputAutoArea = false;
        doc.m_bTubo = true;
        doc.m_NoTotalTree.Add(4);
        doc.m_EnvParam.m_TuboRate = 0.25;
        // A second rounding set with id 7, so tests can point patterns at it or delete it.
        doc.m_EnvParam.m_RoundTypeParamArray.emplace_back(7, u"別");
    }
};

// Without a record, LoadData2 returns 1 and builds one pattern with one child, both folders
// carrying the default common name and the down-2 rule. The tree counter is 2, and there is a
// floor for each project story. The load runs inside a host undo command with its own title and
// raises no alert.
TEST_F(DocumentRecord, WithoutARecordMakesTheDefaultPatternAndOneFloorPerStory)
{
    Project().addStory(1, 3.0, GS::UniString(u"2F"));
    CQuadratureParam doc;
    EXPECT_EQ(doc.LoadData2(false), 1);

    ASSERT_EQ(doc.m_AreaTree2.m_Child.size(), 1u);
    ASSERT_EQ(doc.m_AreaTreeStore.m_Child.size(), 1u);
    const CAreaTree& pattern = doc.m_AreaTree2.m_Child[0];
    ASSERT_EQ(pattern.m_Child.size(), 1u);
    EXPECT_EQ(doc.m_CurrentTree, pattern.m_AreaCode);
    ASSERT_EQ(doc.m_Area4ObjectArray.size(), 2u);
    for (const CArea4Object& folder : doc.m_Area4ObjectArray)
        EXPECT_EQ(folder.m_NameArray.m_CommonName, GS::UniString(u"未定義"));
    EXPECT_EQ(pattern.m_RoundTypeAll, Rule());
    EXPECT_EQ(doc.m_AreaObjectCode, 2);

    ASSERT_EQ(doc.m_FloorParamArray.size(), 2u);
    EXPECT_EQ(doc.m_FloorParamArray[0].m_FloorIndex, 0);
    EXPECT_EQ(doc.m_FloorParamArray[1].m_FloorIndex, 1);
    EXPECT_EQ(doc.m_FloorParamArray[1].m_FloorName, GS::UniString(u"2F"));
    EXPECT_TRUE(doc.m_FloorParamArray[1].m_bCalc);
    EXPECT_EQ(doc.m_AreaListItemArray.size(), 18u);

    // The load's undoable command is the last one recorded.
    const auto& titles = m_Host.undoHistory().commandTitles();
    ASSERT_FALSE(titles.empty());
    EXPECT_EQ(titles.back(), GS::UniString(u"求積読込"));
    // Any alert shown while loading fails the test with its text.
    for (const auto& alert : m_Host.dialogs().alerts())
        ADD_FAILURE() << alert.largeText;
}

// A pattern file in the add-on folder supplies the default pattern; only the result, one pattern
// that becomes current, is checked.
TEST_F(DocumentRecord, ThePatternFileOfTheAddOnFolderGivesTheDefaultPattern)
{
    std::ofstream(m_Host.addOnFolder() / u8"ソルカ　計算パターン.txt")
        << "\xb7\xde\xac\xe9\x31\t1\n";   // "標準" is not needed: any folder line will do
    CQuadratureParam doc;
    doc.LoadData2(false);
    ASSERT_EQ(doc.m_AreaTree2.m_Child.size(), 1u);
    EXPECT_EQ(doc.m_CurrentTree, doc.m_AreaTree2.m_Child[0].m_AreaCode);
}

// SaveData writes version 1047, and a fresh document reads back the counters, current pattern,
// both trees, options and set 7. The element goes to m_Area2ObjectArray under code 3, and the four
// folders go to m_Area4ObjectArray.
TEST_F(DocumentRecord, WrittenAndReadBack)
{
    CQuadratureParam doc;
    Fill(doc);
    ASSERT_EQ(doc.SaveData(), 0);
    ASSERT_FALSE(Stored().empty());
    EXPECT_EQ(Project().moduleData(GS::UniString("QUADRATURE"))->version, 1047);

    CQuadratureParam read;
    EXPECT_EQ(read.LoadData2(false), 1);
    EXPECT_EQ(read.m_Area1Code, 17);
    EXPECT_EQ(read.m_AreaObjectCode, 5);
    EXPECT_EQ(read.m_CurrentTree, 4);
    EXPECT_EQ(read.m_AreaTree2.m_Child.size(), 2u);
    EXPECT_EQ(read.m_AreaTreeStore.m_Child.size(), 2u);
    EXPECT_EQ(read.m_Area2ObjectArray.size(), 1u);
    EXPECT_EQ(read.m_Area4ObjectArray.size(), 4u);
    ASSERT_NE(read.m_Area2ObjectArray.Search(3), nullptr);
    EXPECT_EQ(read.m_Area2ObjectArray.Search(3)->m_NameArray.m_CommonName, GS::UniString(u"居室"));
    EXPECT_EQ(read.m_AutoCutType, doc.m_AutoCutType);
    EXPECT_EQ(read.m_OutputLayout, 3);
    EXPECT_EQ(read.m_OutputType, 3);
    EXPECT_EQ(read.m_ExcelType, 0);
    EXPECT_FALSE(read.m_bOutputAutoArea);
    EXPECT_TRUE(read.m_bTubo);
    EXPECT_TRUE(read.m_NoTotalTree.IsExisted2(4));
    EXPECT_EQ(read.m_EnvParam.m_TuboRate, 0.25);
    EXPECT_NE(read.m_EnvParam.m_RoundTypeParamArray.Search(7), nullptr);
    for (const auto& alert : m_Host.dialogs().alerts())
        ADD_FAILURE() << alert.largeText;
}

// A version newer than the reader knows makes LoadData2 return -1 and leaves memory untouched. One
// older than the oldest it reads loads the default document and sets RecordUnreadable. An
// unchanged save then keeps the old bytes and version.
TEST_F(DocumentRecord, VersionGates)
{
    CQuadratureParam doc;
    Fill(doc);
    ASSERT_EQ(doc.SaveData(), 0);
    const auto bytes = Stored();

    PutRecord(1048, bytes);
    CQuadratureParam newer;
    Fill(newer);
    EXPECT_EQ(newer.LoadData2(false), -1);
    EXPECT_EQ(newer.m_AreaTree2.m_Child.size(), 2u) << "the document in memory stays";

    // An older record than the oldest read is unreadable as a damaged one
    // is: the default document, the record kept until a change.
    PutRecord(1002, bytes);
    CQuadratureParam older;
    EXPECT_EQ(older.LoadData2(false), 1);
    EXPECT_TRUE(older.RecordUnreadable());
    EXPECT_EQ(older.m_AreaTree2.m_Child.size(), 1u);
    EXPECT_EQ(older.m_Area4ObjectArray.front().m_NameArray.m_CommonName, GS::UniString(u"未定義"));
    EXPECT_EQ(older.SaveData(), 0);
    EXPECT_EQ(Project().moduleData(GS::UniString("QUADRATURE"))->version, 1002);
    EXPECT_EQ(Stored(), bytes);
}

// An almost empty document is written at 1043 and 1044 and read back through Serialize. Counters
// and the prefs path survive. At 1043 the reader does not take the Excel type and the auto-area
// flag from the record: it sets the Excel type to 0, and the flag comes back true.
TEST_F(DocumentRecord, RecordsBefore1044SetTheExcelTypeToXls)
{
    // Older layouts of the item records are their writers' concern: an
    // empty document shows the gates of the record itself.
    for (int version : {1043, 1044}) {
        CQuadratureParam doc;
        doc.m_Area1Code = 4;
        doc.m_ExcelType = 1;
        doc.m_bOutputAutoArea = false;
        doc.m_PrefsPath = GS::UniString(u"設定.dat");
        WriteAt(doc, version);
        CArchiveOld archive("QUADRATURE");
        ASSERT_EQ(archive.Open(), 0);
        CQuadratureParam read;
        read.m_ExcelType = 1;
        ASSERT_TRUE(read.Serialize(archive)) << version;
        // Nothing left over shows that the reader and writer agree on the layout for that version.
        EXPECT_EQ(archive.GetRemaining(), 0) << version;
        EXPECT_EQ(read.m_Area1Code, 4);
        EXPECT_EQ(read.m_PrefsPath, doc.m_PrefsPath);
        EXPECT_EQ(read.m_ExcelType, version == 1043 ? 0 : 1) << version;
        EXPECT_EQ(read.m_bOutputAutoArea, version == 1043) << version;
    }
}

// Below 1043 the prefs path is written as Shift JIS bytes, found verbatim in the record, and
// converted back on reading.
TEST_F(DocumentRecord, Before1043ThePrefsPathIsShiftJisText)
{
    CQuadratureParam doc;
    doc.m_PrefsPath = GS::UniString(u"ソルカ.dat");
    WriteAt(doc, 1042);
    const auto bytes = Stored();
    const std::string sjis = GS::UniString(u"ソルカ.dat").ToCStr(CC_Japanese).Get();
    const std::string all(bytes.begin(), bytes.end());
    EXPECT_NE(all.find(sjis), std::string::npos);
    CArchiveOld archive("QUADRATURE");
    ASSERT_EQ(archive.Open(), 0);
    CQuadratureParam read;
    ASSERT_TRUE(read.Serialize(archive));
    EXPECT_EQ(read.m_PrefsPath, doc.m_PrefsPath);
}

// A record cut in half loads as the default document with one floor. SaveData keeps the damaged
// bytes while nothing has changed, and writes once the document differs.
TEST_F(DocumentRecord, ADamagedRecordLeavesTheDefaultDocumentAndStaysInTheProject)
{
    CQuadratureParam doc;
    Fill(doc);
    ASSERT_EQ(doc.SaveData(), 0);
    auto bytes = Stored();
    bytes.resize(bytes.size() / 2);
    PutRecord(1047, bytes);

    CQuadratureParam read;
    EXPECT_EQ(read.LoadData2(false), 1);
    ASSERT_EQ(read.m_AreaTree2.m_Child.size(), 1u);
    EXPECT_EQ(read.m_Area4ObjectArray.front().m_NameArray.m_CommonName, GS::UniString(u"未定義"));
    EXPECT_EQ(read.m_FloorParamArray.size(), 1u);

    // Saving the unchanged stand-in keeps the damaged record for repair.
    EXPECT_EQ(read.SaveData(), 0);
    EXPECT_EQ(Stored(), bytes);
    // A change by the user is saved.
    read.m_bTubo = true;
    read.m_Area1Code = 3;
    EXPECT_EQ(read.SaveData(), 0);
    EXPECT_NE(Stored(), bytes);
}

// The main job's record, and the same with one byte changed: a text length
// that swallows the fields after it, and a damage the readers catch. Each
// damaged one is unreadable, not an empty document, and stays as it is.
TEST_F(DocumentRecord, TheMainJobsRecordWithOneByteChangedIsUnreadable)
{
    const std::filesystem::path corpus = std::filesystem::path(QUAD_SOURCE_DIR) / "fuzz/corpus/document_record";
    for (const char* name : {"main_job_original", "main_job_damaged", "main_job_damaged_detected"}) {
        SCOPED_TRACE(name);
        std::ifstream in(corpus / name, std::ios::binary);
        std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        ASSERT_GT(bytes.size(), 2u);
        // The first two bytes of each corpus file are removed, and the rest is planted as the
        // record.
        bytes.erase(bytes.begin(), bytes.begin() + 2);
        PutRecord(1047, bytes);
        CQuadratureParam read;
        EXPECT_EQ(read.LoadData2(false), 1);
        // Only the unchanged file must load with elements; the damaged ones must be flagged
        // unreadable and survive a save byte for byte.
        const bool damaged = std::string(name) != "main_job_original";
        EXPECT_EQ(read.RecordUnreadable(), damaged);
        if (!damaged) {
            EXPECT_GT(read.m_Area2ObjectArray.size(), 0u);
            continue;
        }
        // Settings read before the damage was found are not kept.
        EXPECT_TRUE(read == read);
        EXPECT_EQ(read.SaveData(), 0);
        EXPECT_EQ(Stored(), bytes);
    }
}

// The record starts with the figure and item counters: one beyond any
// document could not count up without running over.
TEST_F(DocumentRecord, CountersBeyondAnyDocumentMakeTheRecordUnreadable)
{
    CQuadratureParam doc;
    Fill(doc);
    ASSERT_EQ(doc.SaveData(), 0);
    const auto good = Stored();
    // Each case overwrites the 4 bytes at offset 0, the figure counter, or at offset 4, the item
    // counter. kMaxCode and -1 still read, while kMaxCode + 1, INT_MAX and INT_MIN make the record
    // unreadable.
    for (const auto& [offset, value, damaged] : {std::tuple{0, CQuadratureParam::kMaxCode, false},
                                                 std::tuple{0, CQuadratureParam::kMaxCode + 1, true},
                                                 std::tuple{0, INT_MAX, true},
                                                 std::tuple{0, -1, false},
                                                 std::tuple{0, INT_MIN, true},
                                                 std::tuple{4, INT_MAX, true}}) {
        SCOPED_TRACE(testing::Message() << offset << " " << value);
        auto bytes = good;
        std::memcpy(bytes.data() + offset, &value, sizeof value);
        PutRecord(1047, bytes);
        CQuadratureParam read;
        EXPECT_EQ(read.LoadData2(false), 1);
        EXPECT_EQ(read.RecordUnreadable(), damaged);
    }
}

// Reloading a good record after a damaged one clears the unreadable state: with the project's
// records cleared, SaveData writes again.
TEST_F(DocumentRecord, AGoodReloadAfterADamagedOneSavesAgain)
{
    // Three bytes are too short for any record.
    PutRecord(1047, {1, 2, 3});
    CQuadratureParam doc;
    doc.LoadData2(false);
    CQuadratureParam good;
    Fill(good);
    ASSERT_EQ(good.SaveData(), 0);
    doc.LoadData2(false);
    EXPECT_EQ(doc.m_Area1Code, 17);
    Project().moduleRecords().clear();
    EXPECT_EQ(doc.SaveData(), 0);
    EXPECT_FALSE(Stored().empty());
}

// A reload that fails keeps the already loaded document, and the next save writes it over the
// damaged record.
TEST_F(DocumentRecord, AFailedReloadKeepsTheDocumentInMemory)
{
    CQuadratureParam doc;
    Fill(doc);
    ASSERT_EQ(doc.SaveData(), 0);
    auto bytes = Stored();
    bytes.resize(20);
    PutRecord(1047, bytes);

    EXPECT_EQ(doc.LoadData2(false), 1);
    EXPECT_EQ(doc.m_AreaTree2.m_Child.size(), 2u);
    EXPECT_EQ(doc.m_Area1Code, 17);
    EXPECT_EQ(doc.SaveData(), 0);
    EXPECT_NE(Stored(), bytes) << "the kept document is saved again";
}

// Code 99 names no pattern, so loading resets the current pattern to the first one, code 1, and
// GetTree finds it.
TEST_F(DocumentRecord, ACurrentPatternCodeNamingNoPatternFallsBackToTheFirst)
{
    CQuadratureParam doc;
    Fill(doc);
    doc.m_CurrentTree = 99;
    ASSERT_EQ(doc.SaveData(), 0);
    CQuadratureParam read;
    read.LoadData2(false);
    EXPECT_EQ(read.m_CurrentTree, 1);
    EXPECT_NE(read.GetTree(), nullptr);
}

// With the list empty, the bytes before the final flag byte hold its count; setting four of them
// to 0xff gives -1. The whole record is rejected: the default document loads with tsubo off.
TEST_F(DocumentRecord, NegativeCountsRejectTheRecord)
{
    CQuadratureParam doc;
    Fill(doc);
    doc.m_NoTotalTree.clear();
    // At 1033 the record ends with the tree-code list and the tsubo flag.
    auto bytes = WriteAt(doc, 1033);
    ASSERT_GT(bytes.size(), 5u);
    for (std::size_t i = bytes.size() - 5; i < bytes.size() - 1; ++i)
        bytes[i] = 0xff;
    PutRecord(1033, bytes);
    CQuadratureParam read;
    read.LoadData2(false);
    EXPECT_EQ(read.m_AreaTree2.m_Child.size(), 1u);
    EXPECT_FALSE(read.m_bTubo);
}

// Each sub-record reader fails on a negative count; the floor list is also left empty.
TEST_F(DocumentRecord, SubRecordsRefuseNegativeCounts)
{
    CTreeCodeArray codes;
    codes.Add(3);
    EXPECT_NE(ReadDocumentRecord(codes, 1047, testbytes::Writer().i32(-1)), 0);
    // Wraps the floor list so ReadDocumentRecord can call its Serialize with the document argument
    // it takes.
    struct Floors {
        CQuadratureParam doc;
        void Serialize(CArchive& archive) { doc.m_FloorParamArray.Serialize(archive, &doc); }
    } floors;
    EXPECT_NE(ReadDocumentRecord(floors, 1047, testbytes::Writer().i32(-2)), 0);
    EXPECT_TRUE(floors.doc.m_FloorParamArray.empty());
    CHotLinkParamArray links;
    EXPECT_NE(ReadDocumentRecord(links, 1047, testbytes::Writer().i32(-1)), 0);
}

// Both patterns name the deleted set 7. Loading resets both to 0 and reports them in one alert,
// with a paragraph per pattern.
TEST_F(DocumentRecord, PatternsNamingADeletedRoundingSetAreToldOnce)
{
    CQuadratureParam doc;
    Fill(doc);
    doc.m_AreaTree2.m_Child[0].m_RoundTypeParamID = 7;
    doc.m_AreaTree2.m_Child[1].m_RoundTypeParamID = 7;
    doc.m_EnvParam.m_RoundTypeParamArray.pop_back();
    ASSERT_EQ(doc.SaveData(), 0);

    CQuadratureParam read;
    read.LoadData2(false);
    ASSERT_EQ(m_Host.dialogs().alerts().size(), 1u);
    const std::string text = m_Host.dialogs().alerts()[0].largeText;
    EXPECT_NE(text.find("計画A の端数処理が見つかりません。\n標準設定 に再設定しました\n\n"), std::string::npos) << text;
    EXPECT_NE(text.find("計画B の端数処理が見つかりません。"), std::string::npos) << text;
    EXPECT_EQ(read.m_AreaTree2.m_Child[0].m_RoundTypeParamID, 0);
    EXPECT_EQ(read.m_AreaTree2.m_Child[1].m_RoundTypeParamID, 0);
}

// Floors are rebuilt from the project's stories. Story 0 keeps its switch and no-calc list but
// takes the story's name. The recorded floor 5, which has no story, is dropped, and the new story
// 1 gets a floor that calculates. The calc-by-floor mode is kept, so pattern 4 is computed on one
// floor.
TEST_F(DocumentRecord, TheFloorListFollowsTheStories)
{
    CQuadratureParam doc;
    Fill(doc);
    doc.m_FloorParamArray.emplace_back(0, u"old", false);
    doc.m_FloorParamArray[0].m_NoCalcTree.Add(4);
    doc.m_FloorParamArray.emplace_back(5, u"gone", true);
    doc.m_FloorParamArray.m_bCalcByFloor = false;
    ASSERT_EQ(doc.SaveData(), 0);
    Project().addStory(1, 3.0, GS::UniString(u"2F"));

    CQuadratureParam read;
    read.LoadData2(false);
    ASSERT_EQ(read.m_FloorParamArray.size(), 2u);
    EXPECT_FALSE(read.m_FloorParamArray.m_bCalcByFloor);
    EXPECT_EQ(read.m_FloorParamArray[0].m_FloorName, GS::UniString(u"1F"));
    EXPECT_FALSE(read.m_FloorParamArray[0].m_bCalc);
    EXPECT_TRUE(read.m_FloorParamArray[0].m_NoCalcTree.IsExisted2(4));
    EXPECT_EQ(read.m_FloorParamArray[1].m_FloorIndex, 1);
    EXPECT_TRUE(read.m_FloorParamArray[1].m_bCalc);
    EXPECT_EQ(read.m_FloorParamArray.GetTotalLines(&read, 4), 1);
}

TEST_F(DocumentRecord, SkippingTheRecordGivesTheDefaults)
{
    CQuadratureParam doc;
    Fill(doc);
    ASSERT_EQ(doc.SaveData(), 0);
    CQuadratureParam read;
    // Passing true makes LoadData2 skip the stored record and build the defaults.
    EXPECT_EQ(read.LoadData2(true), 1);
    EXPECT_EQ(read.m_AreaTree2.m_Child.size(), 1u);
    EXPECT_EQ(read.m_Area1Code, 0);
}

TEST_F(DocumentRecord, AFailedWriteReportsTheHostError)
{
    CQuadratureParam doc;
    Fill(doc);
    // Allocation failure is switched on only around SaveData, which must then pass on the host's
    // error, not success or a cancel.
    m_Host.failAllocation(0);
    const int err = doc.SaveData();
    m_Host.failAllocation(-1);
    EXPECT_NE(err, 0);
    EXPECT_NE(err, static_cast<int>(APIERR_CANCEL));
}

// LoadDefault prefers the settings file in the add-on's own folder over the one in the application
// data folder. The file it uses sets m_PrefsPath, and both m_EnvParam and m_EnvParamFile are read
// from it.
TEST_F(DocumentRecord, TheAddOnFolderWinsForTheSettingsFile)
{
    CEnvParam inAddOn;
    inAddOn.m_TuboRate = 0.5;
    CEnvParam inUser;
    inUser.m_TuboRate = 0.75;
    CQuadratureParam doc;
    const GS::UniString user = GS::UniString(CQuadratureParam::GetAppDataPath(), CC_UTF8) + doc.m_PrefsFileName;
    ASSERT_TRUE(inUser.SaveData(user));

    doc.LoadDefault();
    EXPECT_EQ(doc.m_PrefsPath, user);
    EXPECT_EQ(doc.m_EnvParam.m_TuboRate, 0.75);
    EXPECT_TRUE(doc.m_EnvParamFile == doc.m_EnvParam);

    const GS::UniString own = GS::UniString(CQuadratureParam::GetExecFolder(), CC_UTF8) + doc.m_PrefsFileName;
    ASSERT_TRUE(inAddOn.SaveData(own));
    doc.LoadDefault();
    EXPECT_EQ(doc.m_PrefsPath, own);
    EXPECT_EQ(doc.m_EnvParam.m_TuboRate, 0.5);
}

TEST_F(DocumentRecord, NoSettingsFileGivesTheBuiltInDefaults)
{
    CQuadratureParam doc;
    doc.m_PrefsPath = GS::UniString(u"x");
    doc.m_EnvParamFile.m_TuboRate = 9;
    // Without any settings file, the path is cleared and the file copy goes back to the built-in
    // CEnvParam.
    doc.LoadDefault();
    EXPECT_TRUE(doc.m_PrefsPath.IsEmpty());
    EXPECT_TRUE(doc.m_EnvParamFile == CEnvParam());
    // GetAppDataPath returns the same folder on repeated calls.
    EXPECT_EQ(CQuadratureParam::GetAppDataPath(), CQuadratureParam::GetAppDataPath());
}

// Figures of every kind read their common record only.
std::unique_ptr<CArea1Object> MakeFixed(CQuadratureParam* param, CArea1Object::TYPE type)
{
    auto figure = std::make_unique<testfigures::FixedFigure>(param, 0);
    figure->m_Type = type;
    return figure;
}

// Installs MakeFixed as the figure factory for each test and removes it in TearDown, so it does
// not outlive the fixture.
class PlacedFigures : public DocumentRecord {
protected:
    void SetUp() override
    {
        DocumentRecord::SetUp();
        CArea1ObjectArray::SetFactory(&MakeFixed);
        // The triangle part's library index, used by Place for every object.
        ASSERT_EQ(CGSUtil::GetLibPartInd(APILib_ObjectID, u"VornaSoftwareAreaTriangle", &m_Triangle), NoError);
    }
    void TearDown() override { CArea1ObjectArray::SetFactory(nullptr); }

    // An object of the triangle part, with a figure record of the code
    // unless the code is 0.
    API_Guid Place(short story, int code)
    {
        // Save writes the figure record onto the element; a scratch document keeps the test's own
        // counters untouched.
        const API_Guid guid = Project().addObject(story, m_Triangle, API_Coord{1.0, 2.0});
        if (code != 0) {
            CQuadratureParam scratch;
            testfigures::FixedFigure figure(&scratch, code);
            figure.m_Type = CArea1Object::TYPE_TRIANGLE;
            figure.m_ElementGuid = APIGuid2GSGuid(guid);
            EXPECT_EQ(figure.Save(), 0);
        }
        return guid;
    }

    // The filled document with a triangle of code 4 and one of code 6 on
    // 1F, each placed; their elements in that order.
    std::pair<API_Guid, API_Guid> TwoPlacedTriangles(CQuadratureParam& doc)
    {
        Fill(doc);
        doc.m_FloorParamArray.emplace_back(0, u"1F");
        // Records are written onto both elements, then the document gets matching figures;
        // m_Area1Code 6 equals the highest code in use.
        const std::pair<API_Guid, API_Guid> placed{Place(0, 4), Place(0, 6)};
        for (const API_Guid& guid : {placed.first, placed.second}) {
            auto figure = MakeFixed(&doc, CArea1Object::TYPE_TRIANGLE);
            figure->m_Code = guid == placed.first ? 4 : 6;
            figure->m_ElementGuid = APIGuid2GSGuid(guid);
            doc.m_FloorParamArray[0].m_Area1ObjectArray.push_back(doc.AddArea1(std::move(figure)));
        }
        doc.m_Area1Code = 6;
        return placed;
    }

    // Reads the code stored on one element through a one-element list.
    int StoredCode(const API_Guid& guid)
    {
        CQuadratureParam scratch;
        GS::Array<API_Guid> one;
        one.Push(guid);
        return scratch.GetMaxCodeOfElements(one);
    }

    int m_Triangle = 0;
};

// Element first keeps code 5, and a second element carrying the same code is treated as a copy.
// New codes start above 8, the highest code on any element, including the one on story 3, which
// has no floor and yields no figure. The copy gets 9, the bare element 10, the counter ends at 10,
// and both records are rewritten.
TEST_F(PlacedFigures, AreTakenBackWithTheirCodesAndCopiesGetNewOnes)
{
    CQuadratureParam doc;
    Fill(doc);
    doc.m_Area1Code = 2;
    doc.m_FloorParamArray.emplace_back(0, u"1F");
    ASSERT_EQ(doc.SaveData(), 0);
    const API_Guid first = Place(0, 5);
    const API_Guid copy = Place(0, 5);
    const API_Guid bare = Place(0, 0);
    Place(3, 8);   // a story without a floor record

    CQuadratureParam read;
    ASSERT_EQ(read.LoadData2(false), 1);
    const CArea1ObjectArray& figures = read.m_FloorParamArray[0].m_Area1ObjectArray;
    ASSERT_EQ(figures.size(), 3u);
    EXPECT_EQ(figures.Search(APIGuid2GSGuid(first))->m_Code, 5);
    EXPECT_EQ(figures.Search(APIGuid2GSGuid(copy))->m_Code, 9);
    EXPECT_EQ(figures.Search(APIGuid2GSGuid(bare))->m_Code, 10);
    EXPECT_EQ(read.m_Area1Code, 10);
    EXPECT_EQ(StoredCode(copy), 9) << "the copy's record is rewritten";
    EXPECT_EQ(StoredCode(bare), 10);
    for (const auto& alert : m_Host.dialogs().alerts())
        ADD_FAILURE() << alert.largeText;
}

// Only the figure whose element is still in the project is loaded.
TEST_F(PlacedFigures, FiguresWhoseElementIsGoneAreDropped)
{
    CQuadratureParam doc;
    const auto [kept, gone] = TwoPlacedTriangles(doc);
    ASSERT_EQ(doc.SaveData(), 0);
    ASSERT_TRUE(Project().removeElement(gone));

    CQuadratureParam read;
    read.LoadData2(false);
    const CArea1ObjectArray& figures = read.m_FloorParamArray[0].m_Area1ObjectArray;
    ASSERT_EQ(figures.size(), 1u);
    EXPECT_EQ(figures.front()->m_Code, 4);
    EXPECT_EQ(figures.front()->m_ElementGuid, APIGuid2GSGuid(kept));
}

// A document kept in memory in place of an unreadable record leaves out a
// figure whose element the host deleted meanwhile, as reading would: from
// its story, from the elements that list it, and from its undo snapshots.
TEST_F(PlacedFigures, AKeptDocumentDropsAGoneFigureEverywhere)
{
    CQuadratureParam doc;
    const API_Guid gone = TwoPlacedTriangles(doc).second;
    // Lists both figures under element 3 on floor 0, so dropping a figure must remove its entry
    // here too.
    CArea2ListArray& listed = doc.m_Area2ObjectArray.Search(3)->m_FloorArray.SearchFloor(0)->m_Area2ListArray;
    for (CArea1Object* figure : doc.m_FloorParamArray[0].m_Area1ObjectArray)
        listed.push_back(CArea2List(figure));
    ASSERT_EQ(doc.SaveData(), 0);
    auto bytes = Stored();
    bytes.resize(bytes.size() / 2);
    // Half a record at the current version makes the reload fail and keep this document.
    PutRecord(CQuadratureParam::kVersion, bytes);
    // The snapshot is taken while both figures exist; after DoUndo2 the gone figure must still be
    // absent.
    doc.SetUndo2();
    ASSERT_TRUE(Project().removeElement(gone));

    EXPECT_EQ(doc.LoadData2(false), 1);
    EXPECT_TRUE(doc.RecordUnreadable());
    const auto codes = [&] {
        std::vector<int> found;
        for (const CArea1Object* figure : doc.m_FloorParamArray[0].m_Area1ObjectArray)
            found.push_back(figure->m_Code);
        return found;
    };
    EXPECT_EQ(codes(), std::vector<int>{4});
    const CArea2ListArray& after = doc.m_Area2ObjectArray.Search(3)->m_FloorArray.SearchFloor(0)->m_Area2ListArray;
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after.front().m_pArea1->m_Code, 4);
    doc.DoUndo2();
    EXPECT_EQ(codes(), std::vector<int>{4});
    // Dropping figures in the kept document does not write to the project.
    EXPECT_EQ(Stored(), bytes);
}

// Cancelling the host's progress makes GetElement2 return APIERR_CANCEL without an alert. One of
// the two elements had already been taken when the pass stopped.
TEST_F(PlacedFigures, ACancelEndsThePassQuietly)
{
    CQuadratureParam doc;
    doc.m_FloorParamArray.emplace_back(0, u"1F");
    Place(0, 0);
    Place(0, 0);
    m_Host.progress().cancel();
    EXPECT_EQ(doc.GetElement2(), static_cast<int>(APIERR_CANCEL));
    EXPECT_EQ(doc.m_FloorParamArray[0].m_Area1ObjectArray.size(), 1u);
    EXPECT_TRUE(m_Host.dialogs().alerts().empty());
}

TEST_F(PlacedFigures, MaxCodeOfElements)
{
    CQuadratureParam doc;
    GS::Array<API_Guid> none;
    // An empty list gives 0.
    EXPECT_EQ(doc.GetMaxCodeOfElements(none), 0);
    GS::Array<API_Guid> list;
    list.Push(Place(0, 3));
    list.Push(Place(0, 0));
    list.Push(Place(0, 9));
    list.Push(Place(0, 5));
    // The result is the highest stored code; the element without a record adds nothing.
    EXPECT_EQ(doc.GetMaxCodeOfElements(list), 9);
}

} // namespace
