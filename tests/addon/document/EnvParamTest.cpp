/*
 * Tests CEnvParam, the settings object: defaults and exact equality, loading settings files of
 * versions 3 to 24 with LoadData, writing them with SaveData, and the document sub-record through
 * CFileArchiveNew. A refused, cut or damaged file must leave the object as it was, so most tests
 * take a copy first and compare with it afterwards. Layers are numbers in old files and names in
 * later ones, looked up in the host's project. A name the project lacks becomes the add-on's
 * layer, created when absent. Failed saves must show one alert, keep any earlier file and leave
 * nothing else in the folder.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "SettingsFileFixture.hpp"
#include "RecordTestSupport.hpp"
#include "addon/document/EnvParam.hpp"
#include "addon/document/FileArchive.hpp"
#include "addon/document/QuadratureParam.hpp"
#include "addon/areas/AreaTree.hpp"
#include "host/emulator/DialogManager.hpp"
#include "host/emulator/Host.hpp"
#include "host/emulator/project/Project.hpp"

namespace {

using testbytes::Bytes;
using testbytes::Writer;

using testbytes::PathText;

// Entries of a scratch folder besides the host's root folder.
int FilesIn(const std::filesystem::path& folder)
{
    int n = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        n += entry.path().filename() != "root" ? 1 : 0;
    return n;
}

class SettingsFile : public testbytes::RecordTest {
protected:
    // A settings object that differs from the defaults where the file
    // versions leave fields out, so that kept values show.
    static CEnvParam Prepared()
    {
        CEnvParam e;
        // Layer numbers old files keep, so tests can tell a kept layer from a looked-up one.
        e.m_AreaLayer = 5;
        e.m_OutputLayer = 6;
        e.m_bNoFillPen = true;
        e.m_bBlankAreaDecimals = false;
        e.m_TuboRate = 0.25;
        e.m_EllipseAttr.m_FanPen = 9;
        e.m_TotalAreaParam.m_GapX = 9;
        e.m_TreeShowItem.m_bMark = false;
        e.m_Area2ListAttr.m_ColWidth3 = 77;
        e.m_AutoAreaListAttr.m_TextPen = 8;
        return e;
    }
};

TEST_F(SettingsFile, DefaultsAndComparison)
{
    const CEnvParam a;
    CEnvParam b;
    EXPECT_TRUE(a == b);
    EXPECT_EQ(a.m_LengthNoiseMode, 1);
    EXPECT_EQ(a.m_TuboRate, 0.3025);
    EXPECT_TRUE(a.m_bBlankAreaDecimals && a.m_bOmitZeroLengthDigit);
    EXPECT_FALSE(a.m_bItemNoFromFirst || a.m_bCommaArea || a.m_bNoFillPen);
    EXPECT_EQ(a.m_Area1ListAttr.m_RowGap, 1);
    EXPECT_EQ(a.m_Area2ListAttr.m_RowGap, 10);
    EXPECT_EQ(a.m_AutoAreaListAttr.m_RowGap, 10);
    EXPECT_EQ(a.m_RoundTypeParamArray.size(), 1u);

    // nextafter moves the factor by one representable step and the objects then differ, so ==
    // compares the double exactly.
    b.m_TuboRate = std::nextafter(0.3025, 1.0);
    EXPECT_FALSE(a == b);
    CEnvParam c;
    // One added pattern is enough for !=, and the copy constructor carries it over.
    c.m_QuadratureParamArray.Resize(1);
    EXPECT_TRUE(a != c);
    const CEnvParam copy(c);
    EXPECT_TRUE(copy == c);
}

// Runs ReadsAsTheLayoutSays once for each settings version of the range instantiated below.
class EveryFileVersion : public SettingsFile, public ::testing::WithParamInterface<int> {};

TEST_P(EveryFileVersion, ReadsAsTheLayoutSays)
{
    const int version = GetParam();
    // Both layers exist before loading, so the names read from version 12 on can be found in the
    // project.
    const short plan = static_cast<short>(m_Host.project().addLayer(GS::UniString(u"Plan")));
    const short print = static_cast<short>(m_Host.project().addLayer(GS::UniString(u"Print")));
    const auto path = Put(settingsfixture::File(version));
    CEnvParam e = Prepared();
    const CEnvParam before = e;
    ASSERT_TRUE(e.LoadData(PathText(path)));
    settingsfixture::ExpectReadAs(e, version, before);
    // Layers by name from version 12; one short before, keeping the layers.
    EXPECT_EQ(e.m_AreaLayer, version >= 12 ? plan : before.m_AreaLayer);
    EXPECT_EQ(e.m_OutputLayer, version >= 12 ? print : before.m_OutputLayer);
}

// The range is half-open, so versions 3 to 24 run; 25 is refused, as the next test shows.
INSTANTIATE_TEST_SUITE_P(SettingsFile, EveryFileVersion, ::testing::Range(3, 25));

TEST_F(SettingsFile, VersionOutsideTheReadRangeIsRefusedOnceAndChangesNothing)
{
    for (int version : {2, 25}) {
        // Byte 0 is the low byte of the leading version, 24 in a current file, so writing 2 or 25
        // there gives one version below and one above the read range.
        Writer w = settingsfixture::File(24);
        Bytes bytes = w.bytes();
        bytes[0] = static_cast<std::uint8_t>(version);
        const auto path = m_Folder / "other.dat";
        testbytes::WriteFile(path, bytes);
        CEnvParam e = Prepared();
        const CEnvParam before = e;
        // Cleared per version, so exactly one alert, with the title and text checked, is counted
        // for each refused file.
        m_Host.dialogs().clearAlerts();
        EXPECT_FALSE(e.LoadData(PathText(path))) << version;
        EXPECT_TRUE(e == before) << version;
        ASSERT_EQ(m_Host.dialogs().alerts().size(), 1u) << version;
        EXPECT_EQ(m_Host.dialogs().alerts()[0].largeText, "ファイルのバージョンが異なります");
        EXPECT_EQ(m_Host.dialogs().alerts()[0].title, "ソルカ");
    }
}

TEST_F(SettingsFile, HeaderOnlyFileIsNotRead)
{
    // Only the version and no body: refused and unchanged.
    const auto path = Put(Writer().i32(24));
    CEnvParam e = Prepared();
    const CEnvParam before = e;
    EXPECT_FALSE(e.LoadData(PathText(path)));
    EXPECT_TRUE(e == before);
}

TEST_F(SettingsFile, EmptyFileIsNotReadAndShowsNothing)
{
    // An empty file fails quietly, unlike a file of a wrong version, which alerts.
    const auto path = Put(Writer());
    CEnvParam e;
    EXPECT_FALSE(e.LoadData(PathText(path)));
    EXPECT_TRUE(m_Host.dialogs().alerts().empty());
}

TEST_F(SettingsFile, MissingFileIsNotRead)
{
    CEnvParam e;
    EXPECT_FALSE(e.LoadData(PathText(m_Folder / "none.dat")));
}

TEST_F(SettingsFile, FileCutShortLeavesTheObjectAsItWas)
{
    const Bytes whole = settingsfixture::File(24).bytes();
    // Cuts after 8 bytes, halfway and one byte before the end; every cut fails, and no field read
    // before the cut may stay in the object.
    for (std::size_t keep : {std::size_t{8}, whole.size() / 2, whole.size() - 1}) {
        const auto path = m_Folder / "short.dat";
        testbytes::WriteFile(path, Bytes(whole.begin(), whole.begin() + static_cast<long>(keep)));
        CEnvParam e = Prepared();
        const CEnvParam before = e;
        EXPECT_FALSE(e.LoadData(PathText(path))) << keep;
        EXPECT_TRUE(e == before) << keep;
    }
}

TEST_F(SettingsFile, Version11KeepsTheLayersAndGivesAMissingOneTheAddOnLayer)
{
    // At version 11 a nonzero area layer, 5, is kept, while an output layer of 0 is given
    // quad::AddOnLayer().
    const auto path = Put(settingsfixture::File(11));
    CEnvParam e;
    e.m_AreaLayer = 5;
    e.m_OutputLayer = 0;
    ASSERT_TRUE(e.LoadData(PathText(path)));
    EXPECT_EQ(e.m_AreaLayer, 5);
    EXPECT_EQ(e.m_OutputLayer, quad::AddOnLayer());
    EXPECT_NE(e.m_OutputLayer, 0);
}

TEST_F(SettingsFile, LayerNamesAreUtf8UpToVersion20AndShiftJisAfter)
{
    const short layer = static_cast<short>(m_Host.project().addLayer(GS::UniString(u"平面")));
    const std::string utf8 = "\xe5\xb9\xb3\xe9\x9d\xa2";
    const std::string sjis = "\x95\xbd\x96\xca";
    struct Case {
        int version;
        std::string name;
        bool found;
    };
    // Each version sees both byte forms, so it is shown to reject the other encoding as well as
    // accept its own.
    const Case cases[] = {{20, utf8, true}, {20, sjis, false}, {21, sjis, true}, {21, utf8, false}};
    for (const Case& c : cases) {
        const auto path = Put(settingsfixture::File(c.version, {c.name, c.name}));
        CEnvParam e;
        ASSERT_TRUE(e.LoadData(PathText(path))) << c.version;
        // A name the project lacks gives the add-on's layer.
        const short expected = c.found ? layer : quad::AddOnLayer();
        EXPECT_EQ(e.m_AreaLayer, expected) << c.version << " " << c.found;
        EXPECT_EQ(e.m_OutputLayer, expected) << c.version << " " << c.found;
    }
}

TEST_F(SettingsFile, MissingLayerBecomesTheAddOnLayerCreatedWhenMissing)
{
    // findAttribute gives 0 before the load, so the layer named ソルカ is made by the load itself,
    // and both unknown names then take its index.
    EXPECT_EQ(m_Host.project().findAttribute(API_LayerID, u"ソルカ"), 0);
    const auto path = Put(settingsfixture::File(24, {"Nowhere", "Nowhere"}));
    CEnvParam e;
    ASSERT_TRUE(e.LoadData(PathText(path)));
    const Int32 solka = m_Host.project().findAttribute(API_LayerID, u"ソルカ");
    EXPECT_NE(solka, 0);
    EXPECT_EQ(e.m_AreaLayer, solka);
    EXPECT_EQ(e.m_OutputLayer, solka);
}

TEST_F(SettingsFile, WrittenFileBeginsWithTheVersionAndTheRoundingSets)
{
    const auto path = m_Folder / "written.dat";
    ASSERT_TRUE(CEnvParam().SaveData(PathText(path)));
    const Bytes bytes = testbytes::ReadFile(path);
    // Version 24 as a little-endian int, then the default object's count of rounding sets, 1, then
    // four zero bytes.
    const Bytes head = {0x18, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0};
    ASSERT_GE(bytes.size(), head.size());
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 12), head);
    EXPECT_EQ(FilesIn(m_Folder), 1)
        << "nothing is left beside the file";
}

TEST_F(SettingsFile, SaveThenLoadGivesAnEqualObject)
{
    CEnvParam saved;
    saved.m_bItemNoFromFirst = true;
    saved.m_bCommaArea = true;
    saved.m_LengthNoiseMode = 2;
    saved.m_TuboRate = 0.123456789;
    // Set 4 is added with m_MaxID raised to 4 as well, so both the set and the counter go through
    // the file.
    saved.m_RoundTypeParamArray.emplace_back(4, u"四捨五入セット", CRoundTypeItem(CRoundTypeTable::ROUNDTYPE_HALFUP, 2));
    saved.m_RoundTypeParamArray.m_MaxID = 4;
    saved.m_TriangleAttr.m_bRotate = true;
    saved.m_AttributeCommonParamArray.Search(2, 5)->m_SymbolFont = GS::UniString(u"游明朝");
    saved.m_Area2ListAttr.m_Font = GS::UniString(u"ゴシック");
    saved.m_TotalAreaParam.m_TextSize = 2.75;
    saved.m_TreeShowItem.m_bTotalArea = false;
    saved.m_QuadratureParamArray.Resize(2);
    saved.m_AreaLayer = static_cast<short>(m_Host.project().addLayer(GS::UniString(u"求積図")));
    saved.m_OutputLayer = static_cast<short>(m_Host.project().addLayer(GS::UniString(u"出力")));
    const auto path = m_Folder / "roundtrip.dat";
    ASSERT_TRUE(saved.SaveData(PathText(path)));

    CEnvParam loaded;
    loaded.m_bBlankAreaDecimals = false;
    ASSERT_TRUE(loaded.LoadData(PathText(path)));
    EXPECT_FALSE(loaded.m_bBlankAreaDecimals);   // not in the file
    // Copied over so the whole-object comparison covers every field the file does hold.
    loaded.m_bBlankAreaDecimals = saved.m_bBlankAreaDecimals;
    EXPECT_TRUE(loaded == saved);
}

TEST_F(SettingsFile, TsuboFactorThatNoAreaTextCanHoldRefusesTheFile)
{
    // SaveData writes any factor. Loading refuses infinity, NaN, ±1e300 and twice kMaxTuboRate,
    // returning false and keeping the default 0.3025. It takes 0, -0.5 and kMaxTuboRate itself, so
    // the bound is inclusive and a negative passes.
    const struct {
        double rate;
        bool taken;
    } cases[] = {{std::numeric_limits<double>::infinity(), false},
                 {std::numeric_limits<double>::quiet_NaN(), false},
                 {1e300, false},
                 {-1e300, false},
                 {CEnvParam::kMaxTuboRate * 2, false},
                 {0.0, true},
                 {-0.5, true},
                 {CEnvParam::kMaxTuboRate, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rate);
        CEnvParam saved;
        saved.m_TuboRate = c.rate;
        const auto path = m_Folder / "tsubo.dat";
        ASSERT_TRUE(saved.SaveData(PathText(path)));
        CEnvParam loaded;
        EXPECT_EQ(loaded.LoadData(PathText(path)), c.taken);
        EXPECT_EQ(loaded.m_TuboRate, c.taken ? c.rate : 0.3025);
    }
}

TEST_F(SettingsFile, RowsPerScheduleAreBoundToWhatThePartHolds)
{
    // The bound is applied on load: 200 and 1,000,000 come back as kMaxRowsPerSchedule while 199
    // is kept, and 0 or -4 come back as 1.
    const struct {
        int stored, read;
    } cases[] = {{200, CAreaListAttr::kMaxRowsPerSchedule},
                 {1000000, CAreaListAttr::kMaxRowsPerSchedule},
                 {0, 1},
                 {-4, 1},
                 {199, 199},
                 {37, 37}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        CEnvParam saved;
        saved.m_Area1ListAttr.m_RowsPerSchedule = c.stored;
        saved.m_Area4ListAttr.m_RowsPerSchedule = c.stored;
        const auto path = m_Folder / "rows.dat";
        ASSERT_TRUE(saved.SaveData(PathText(path)));
        CEnvParam loaded;
        ASSERT_TRUE(loaded.LoadData(PathText(path)));
        EXPECT_EQ(loaded.m_Area1ListAttr.m_RowsPerSchedule, c.read);
        EXPECT_EQ(loaded.m_Area4ListAttr.m_RowsPerSchedule, c.read);
    }
}

TEST_F(SettingsFile, StoredPatternsAreFramedByCounts)
{
    // Both paths are counted: a saved object with two patterns reads back two, and the fixture
    // file built with three reads three.
    CEnvParam e;
    e.m_QuadratureParamArray.Resize(2);
    const auto path = m_Folder / "patterns.dat";
    ASSERT_TRUE(e.SaveData(PathText(path)));
    CEnvParam read;
    ASSERT_TRUE(read.LoadData(PathText(path)));
    EXPECT_EQ(read.m_QuadratureParamArray.GetSize(), 2);

    const auto fixture = Put(settingsfixture::File(24, {}, 3), "three.dat");
    CEnvParam three;
    ASSERT_TRUE(three.LoadData(PathText(fixture)));
    EXPECT_EQ(three.m_QuadratureParamArray.GetSize(), 3);
}

// Two stored patterns: a folder "建物" (code 1) holding the elements "居室"
// (2) and "廊下" (3), and an empty one. Names in Shift-JIS.
Writer TwoPatterns()
{
    Writer w;
    // Two patterns, the first of three nodes; each node is a name followed by seven integers.
    w.i32(2).i32(3);
    w.str("\x8c\x9a\x95\xa8").i32(1).i32(0).i32(2).i32(2).i32(2).i32(2).i32(2);
    w.str("\x8b\x8f\x8e\xba").i32(2).i32(1).i32(0).i32(1).i32(3).i32(3).i32(1);
    w.str("\x98\x4c\x89\xba").i32(3).i32(1).i32(0).i32(2).i32(0).i32(2).i32(2);
    // The second pattern's node count, 0.
    w.i32(0);
    return w;
}

TEST_F(SettingsFile, StoredPatternsCarryTheirTrees)
{
    const Writer part = TwoPatterns();
    // Versions 21 and 24 both take this part: element codes 2 and 3 come back as -2 and -3 while
    // the folder keeps 1, and the first element's two rounding rules are half-up at 3 and up at 1.
    for (int version : {21, 24}) {
        const auto path = Put(settingsfixture::File(version, {}, 0, &part), "patterns-in.dat");
        CEnvParam e;
        ASSERT_TRUE(e.LoadData(PathText(path))) << version;
        ASSERT_EQ(e.m_QuadratureParamArray.GetSize(), 2);
        const CAreaTree& root = e.m_QuadratureParamArray[0].m_AreaTree2;
        ASSERT_EQ(root.m_Child.size(), 1u);
        const CAreaTree& folder = root.m_Child[0];
        EXPECT_EQ(folder.m_AreaCode, 1);
        ASSERT_EQ(folder.m_Child.size(), 2u);
        EXPECT_EQ(folder.m_Child[0].m_AreaCode, -2);
        EXPECT_EQ(folder.m_Child[0].m_RoundTypeAll, CRoundTypeItem(CRoundTypeTable::ROUNDTYPE_HALFUP, 3));
        EXPECT_EQ(folder.m_Child[0].m_RoundTypeFloor, CRoundTypeItem(CRoundTypeTable::ROUNDTYPE_UP, 1));
        EXPECT_EQ(folder.m_Child[1].m_AreaCode, -3);
        EXPECT_TRUE(e.m_QuadratureParamArray[1].m_AreaTree2.m_Child.empty());
    }
}

TEST_F(SettingsFile, PatternsOf3And0NodesAreWrittenWithTheirCounts)
{
    const Writer part = TwoPatterns();
    CEnvParam e;
    ASSERT_TRUE(e.LoadData(PathText(Put(settingsfixture::File(24, {}, 0, &part), "patterns-in.dat"))));
    const auto path = m_Folder / "patterns-out.dat";
    ASSERT_TRUE(e.SaveData(PathText(path)));
    const Bytes written = testbytes::ReadFile(path);
    const Bytes& expected = part.bytes();
    // The rewritten file must hold the part byte for byte, counts included, and must then read
    // back equal.
    EXPECT_NE(std::search(written.begin(), written.end(), expected.begin(), expected.end()), written.end());

    CEnvParam read;
    ASSERT_TRUE(read.LoadData(PathText(path)));
    EXPECT_TRUE(read == e);
}

TEST_F(SettingsFile, SavingIntoAMissingFolderTellsTheUserAndCreatesNothing)
{
    // The folder does not exist: SaveData fails, one alert names the path, and the folder is not
    // made.
    const auto path = m_Folder / "missing" / "settings.dat";
    EXPECT_FALSE(CEnvParam().SaveData(PathText(path)));
    ASSERT_EQ(m_Host.dialogs().alerts().size(), 1u);
    EXPECT_EQ(m_Host.dialogs().alerts()[0].largeText, path.string() + "が保存できません");
    EXPECT_FALSE(std::filesystem::exists(m_Folder / "missing"));
}

TEST_F(SettingsFile, FailedWriteKeepsTheFileThatWasThere)
{
    const auto path = m_Folder / "keep.dat";
    ASSERT_TRUE(CEnvParam().SaveData(PathText(path)));
    const Bytes good = testbytes::ReadFile(path);

    CEnvParam broken;
    // A text longer than a stored length can say cannot be written.
    broken.m_Area1ListAttr.m_Font = GS::UniString(std::u16string(40000, u'a'));
    // The failed write leaves the earlier bytes on disk and no other file in the folder.
    EXPECT_FALSE(broken.SaveData(PathText(path)));
    ASSERT_EQ(m_Host.dialogs().alerts().size(), 1u) << "the failure is said";
    EXPECT_EQ(m_Host.dialogs().alerts()[0].largeText, path.string() + "が保存できません");
    EXPECT_EQ(testbytes::ReadFile(path), good);
    EXPECT_EQ(FilesIn(m_Folder), 1)
        << "nothing is left beside the file";
}

TEST_F(SettingsFile, FailedRenameIsSaidAndLeavesNothingBeside)
{
    // A folder in the file's place cannot be replaced by the written file.
    const auto path = m_Folder / "taken.dat";
    // A directory holding a subfolder takes the file's name; after the failed save the directory
    // and its subfolder must still stand and no extra file may appear.
    std::filesystem::create_directories(path / "inside");
    EXPECT_FALSE(CEnvParam().SaveData(PathText(path)));
    ASSERT_EQ(m_Host.dialogs().alerts().size(), 1u);
    EXPECT_EQ(m_Host.dialogs().alerts()[0].largeText, path.string() + "が保存できません");
    EXPECT_EQ(FilesIn(m_Folder), 1)
        << "nothing is left beside the folder";
    EXPECT_TRUE(std::filesystem::is_directory(path / "inside"));
}

TEST_F(SettingsFile, DamagedCountsAreRefusedCleanly)
{
    // The rounding-set count of a version 24 file, made huge or negative.
    for (int count : {-1, 0x7fffffff}) {
        Bytes bytes = settingsfixture::File(24).bytes();
        for (int i = 0; i < 4; ++i)
            bytes[4 + i] = static_cast<std::uint8_t>(static_cast<unsigned>(count) >> (8 * i));
        const auto path = m_Folder / "damaged.dat";
        testbytes::WriteFile(path, bytes);
        CEnvParam e;
        EXPECT_FALSE(e.LoadData(PathText(path))) << count;
        EXPECT_TRUE(e == CEnvParam()) << count;
    }
}

// The settings sub-record of a document record, carried by the document
// stream over a file.
class DocumentSettings : public SettingsFile {
protected:
    // The settings as a current document sub-record in a scratch file.
    std::filesystem::path Write(CEnvParam saved, const char* name)
    {
        const auto path = m_Folder / name;
        CFileArchiveNew archive;
        // Opened for writing at document version 1047, the same version CurrentVersionRoundTrips
        // writes.
        EXPECT_EQ(archive.Save(PathText(path), 1047), 0);
        saved.Serialize(archive);
        return path;
    }
    static CEnvParam Read(const std::filesystem::path& path,
                          CEnvParam::StoredNoLayer rule = CEnvParam::StoredNoLayer::AddOnLayer)
    {
        CFileArchiveNew archive;
        EXPECT_EQ(archive.Open(PathText(path)), 0);
        CEnvParam read;
        // rule decides what a layer stored as none becomes; by default it is the add-on's layer.
        read.Serialize(archive, rule);
        EXPECT_EQ(archive.GetError(), 0);
        return read;
    }
};

TEST_F(DocumentSettings, Version1020ReadsOneShortForTheLayersAndCopiesTheFolderStyle)
{
    // The 1020 layout: the four bools, one short, the sets, five styles,
    // the common list, the figure and folder schedule styles, the table
    // style, the patterns, the tree switches.
    Writer w;
    w.b(true).b(true).b(false).b(true).i16(4);
    // One set: the figure-area rule as a type only (before 1038), pi code
    // (from 1008), no next-digit option (before 1045); then m_MaxID.
    w.i32(1).i32(0).str(testbytes::kSjisStandard).i32(2).i32(2).i32(2).i32(2).i32(2).i32(2).i32(4).i32(1);
    w.i32(0);
    // Styles in document form (version 1020 < 1043: Shift-JIS texts).
    w.str(testbytes::kSjisCross).i16(2).i16(3).str(testbytes::kSjisNone).i16(21).i16(2).f64(0.3);
    for (int i = 0; i < 6; ++i)
        w.f64(i);
    w.b(true);   // rotate, from 1014
    w.str(testbytes::kSjisNone).i16(2).i16(3).b(true).b(false).b(true).b(false);
    for (int i = 0; i < 10; ++i)
        w.f64(i);
    w.b(false).i16(2).i16(5).b(false).i16(3).i16(4).b(false).i16(6).i16(7);
    for (int i = 0; i < 10; ++i)
        w.f64(i);
    w.str(testbytes::kSjisNone).i16(2).i16(3).str(testbytes::kSjisType2).i16(22).i16(4).i16(2).f64(0.4);
    for (int i = 0; i < 8; ++i)
        w.f64(i);
    w.b(false).i16(2).i16(5).f64(1).f64(2).f64(3).f64(4);
    w.i32(0);   // common records
    auto list = [&w](int base, const std::string& font) {
        w.i32(base).i32(base + 1).i32(base + 2).i32(base + 3).i16(4).i16(1).i16(20).b(true).b(true).b(true)
            .f64(5.0).str(font).i32(2).i32(base);   // offset and gap from 1018
    };
    list(11, "A");
    list(31, "\x96\xbe\x92\xa9");   // 明朝 in Shift-JIS
    w.i16(1).i16(1).i16(1).i16(5).str("T").i32(15).i32(2).i32(2).i32(1);   // text size as a short
    w.i32(0);   // no stored patterns
    w.b(false).b(false).b(true);

    // Prepared values show what 1020 leaves alone: the layers keep 5 and 6 although one short is
    // read, and so do the tsubo factor, noise mode, both digit switches and the ellipse and
    // automatic schedule styles.
    CEnvParam e = Prepared();
    const CEnvParam before = e;
    EXPECT_EQ(ReadDocumentRecord(e, 1020, w), 0);
    EXPECT_EQ(e.m_AreaLayer, before.m_AreaLayer);
    EXPECT_EQ(e.m_OutputLayer, before.m_OutputLayer);
    EXPECT_TRUE(e.m_bItemNoFromFirst);
    EXPECT_FALSE(e.m_bCommaArea);
    EXPECT_EQ(e.m_TuboRate, before.m_TuboRate);
    EXPECT_EQ(e.m_LengthNoiseMode, before.m_LengthNoiseMode);
    EXPECT_EQ(e.m_bBlankAreaDecimals, before.m_bBlankAreaDecimals);
    EXPECT_EQ(e.m_bOmitZeroLengthDigit, before.m_bOmitZeroLengthDigit);
    EXPECT_TRUE(e.m_EllipseAttr == before.m_EllipseAttr);
    EXPECT_TRUE(e.m_AutoAreaListAttr == before.m_AutoAreaListAttr);
    EXPECT_EQ(e.m_Area4ListAttr.m_ColWidth1, 31);
    EXPECT_EQ(e.m_Area4ListAttr.m_Font, GS::UniString(u"明朝"));
    // The second schedule record, base 31, lands in m_Area4ListAttr, and m_Area2ListAttr ends
    // equal to it.
    EXPECT_TRUE(e.m_Area2ListAttr == e.m_Area4ListAttr);
    EXPECT_EQ(e.m_TotalAreaParam.m_TextSize, 5.0);
    EXPECT_FALSE(e.m_TreeShowItem.m_bFloorArea);
    EXPECT_TRUE(e.m_TreeShowItem.m_bMark);
}

TEST_F(DocumentSettings, CurrentVersionRoundTrips)
{
    CEnvParam saved = Prepared();
    saved.m_AreaLayer = static_cast<short>(m_Host.project().addLayer(GS::UniString(u"求積図")));
    saved.m_OutputLayer = static_cast<short>(m_Host.project().addLayer(GS::UniString(u"出力")));
    saved.m_LengthNoiseMode = 0;
    saved.m_bOmitZeroLengthDigit = false;
    saved.m_AttributeCommonParamArray.Search(3, 3);
    CEnvParam withPatterns;
    const Writer part = TwoPatterns();
    ASSERT_TRUE(withPatterns.LoadData(PathText(Put(settingsfixture::File(24, {}, 0, &part), "patterns.dat"))));
    // Patterns come from a loaded settings file, so their trees go through the document form too.
    saved.m_QuadratureParamArray = withPatterns.m_QuadratureParamArray;
    const auto path = m_Folder / "document-roundtrip.dat";
    {
        CFileArchiveNew archive;
        ASSERT_EQ(archive.Save(PathText(path), 1047), 0);
        saved.Serialize(archive);
        ASSERT_EQ(archive.GetError(), 0);
    }
    CFileArchiveNew archive;
    ASSERT_EQ(archive.Open(PathText(path)), 0);
    CEnvParam read;
    read.Serialize(archive);
    EXPECT_EQ(archive.GetError(), 0);
    // Nothing left unread means the reader took exactly what the writer put in.
    EXPECT_EQ(archive.GetRemaining(), 0);
    EXPECT_TRUE(read == saved);
}

TEST_F(DocumentSettings, LayerNamesAreUtf8UpToVersion1041)
{
    const short layer = static_cast<short>(m_Host.project().addLayer(GS::UniString(u"平面")));
    struct Case {
        int version;
        Bytes name;
    };
    // Each expected name is a 16-bit little-endian byte count (6 at 1041, 4 at 1042), then the
    // name's bytes, then a final 0.
    const Case cases[] = {{1041, {6, 0, 0xe5, 0xb9, 0xb3, 0xe9, 0x9d, 0xa2, 0}},
                          {1042, {4, 0, 0x95, 0xbd, 0x96, 0xca, 0}}};
    for (const Case& c : cases) {
        CEnvParam saved;
        saved.m_AreaLayer = layer;
        saved.m_OutputLayer = layer;
        const auto path = m_Folder / "layers.dat";
        {
            CFileArchiveNew archive;
            ASSERT_EQ(archive.Save(PathText(path), c.version), 0);
            saved.Serialize(archive);
        }
        const Bytes bytes = testbytes::ReadFile(path);
        // The version, the four bools, then the area layer's name.
        ASSERT_GT(bytes.size(), 8 + c.name.size());
        EXPECT_EQ(Bytes(bytes.begin() + 8, bytes.begin() + 8 + static_cast<long>(c.name.size())), c.name)
            << c.version;
        CFileArchiveNew archive;
        ASSERT_EQ(archive.Open(PathText(path)), 0);
        CEnvParam read;
        read.Serialize(archive);
        EXPECT_EQ(archive.GetError(), 0);
        EXPECT_EQ(read.m_AreaLayer, layer) << c.version;
        EXPECT_EQ(read.m_OutputLayer, layer) << c.version;
    }
}

TEST_F(DocumentSettings, UnknownLayerNamesBecomeTheAddOnLayer)
{
    const short gone = static_cast<short>(m_Host.project().addLayer(GS::UniString(u"消える")));
    CEnvParam saved;
    saved.m_AreaLayer = gone;
    saved.m_OutputLayer = gone;
    const auto path = Write(saved, "gone.dat");
    // Deleted after writing, so the stored name no longer exists and reading maps both layers to
    // the layer named ソルカ.
    ASSERT_TRUE(m_Host.project().deleteAttribute(API_LayerID, gone));
    const CEnvParam read = Read(path);
    const Int32 solka = m_Host.project().findAttribute(API_LayerID, u"ソルカ");
    EXPECT_NE(solka, 0);
    EXPECT_EQ(read.m_AreaLayer, solka);
    EXPECT_EQ(read.m_OutputLayer, solka);
}

TEST_F(DocumentSettings, ALayerStoredAsNoneStaysNoneOnlyWhereTheReaderKeepsIt)
{
    const short gone = static_cast<short>(m_Host.project().addLayer(GS::UniString(u"消える")));
    CEnvParam saved;
    // The area layer is stored as none (0) and the output layer under a name deleted next; only
    // Keep leaves 0, while the missing name becomes ソルカ's layer under either rule.
    saved.m_AreaLayer = 0;
    saved.m_OutputLayer = gone;
    const auto path = Write(saved, "none.dat");
    ASSERT_TRUE(m_Host.project().deleteAttribute(API_LayerID, gone));
    struct Case {
        CEnvParam::StoredNoLayer rule;
        bool noneKept;
    };
    const Case cases[] = {{CEnvParam::StoredNoLayer::AddOnLayer, false}, {CEnvParam::StoredNoLayer::Keep, true}};
    for (const Case& c : cases) {
        const CEnvParam read = Read(path, c.rule);
        const Int32 solka = m_Host.project().findAttribute(API_LayerID, u"ソルカ");
        ASSERT_NE(solka, 0);
        EXPECT_EQ(read.m_AreaLayer, c.noneKept ? 0 : solka) << c.noneKept;
        EXPECT_EQ(read.m_OutputLayer, solka) << "a name the project lacks: " << c.noneKept;
    }
}

TEST_F(DocumentSettings, NegativeCountsFailTheRead)
{
    Writer w;
    // The record starts as in the 1020 test, but the rounding-set count is -1; the read fails and
    // the default single set stays.
    w.b(true).b(true).b(false).b(true).i16(4).i32(-1);
    CEnvParam e;
    EXPECT_NE(ReadDocumentRecord(e, 1020, w), 0);
    EXPECT_EQ(e.m_RoundTypeParamArray.size(), 1u);
}

} // namespace

namespace {

// A settings file whose length rule holds a digit no length rounding knows
// (6) is taken at the nearest valid digit, so that every length still rounds.
TEST_F(SettingsFile, LengthDigitOutOfRangeIsTakenAtTheNearestSoLengthsStillRound)
{
    const auto path = m_Folder / "digit.dat";
    CEnvParam damaged;
    // The digit is written as it is, so the range check happens on load, not on save.
    damaged.m_RoundTypeParamArray.front().m_LengthRoundType.m_Digit = 6;
    ASSERT_TRUE(damaged.SaveData(PathText(path)));

    // A whole document is used because the default length rounding and GetRoundLength are its
    // methods.
    CQuadratureParam doc;
    ASSERT_TRUE(doc.m_EnvParam.LoadData(PathText(path)));
    // Digit 6 is taken as 4, and 1.2345 comes back as the integer 12345, with its four decimals
    // kept.
    EXPECT_EQ(doc.GetLengthDefaultRoundType()->m_Digit, 4);
    EXPECT_EQ(doc.GetRoundLength(1.2345), 12345);
}

} // namespace
