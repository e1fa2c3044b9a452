/*
 * Writes the quadrature document as a CSV table beside the saved project and checks the result
 * against a golden file and against targeted fragments. The CsvOutput fixture builds one host that
 * has a project path, and one document whose formula element and list element both hold figures a
 * and b on story 0, a added and b subtracted. Each test changes that document, calls ToCsv and
 * reads the file back through ReadFile. CsvAutoArea adds a zone that both figures are cut from, so
 * the room list and the automatic area group carry its names. CCsvLine's quoting is checked on its
 * own at the end.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>

#include "addon/document/QuadratureParam.hpp"
#include "addon/output/CsvLine.hpp"
#include "host/emulator/DialogManager.hpp"
#include "host/emulator/Host.hpp"
#include "host/emulator/project/Project.hpp"
#include "tests/addon/areas/AreaTestSupport.hpp"
#include "tests/platform/support/FileTestSupport.hpp"

namespace {

using areatest::PatternDoc;
using areatest::TestFigure;

// Reads in binary mode so the bytes compared are exactly those written; a file that cannot be
// opened yields an empty string rather than a failure.
std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Two stories of one pattern: a folder, a formula element and a list
// element under the top folder, figures on the first story.
class CsvOutput : public ::testing::Test {
protected:
    CsvOutput()
    {
        m_Root = areatest::FreshRoot("output-csv");
        std::filesystem::create_directories(m_Root / "projects");
        m_Host = std::make_unique<host::Host>(m_Root);
        // The project path decides where the table goes: CsvPath expects it in the same projects
        // folder, named after the project X.
        m_Host->project().projectPath() = (m_Root / "projects" / "X.pln").string();

        // The codes returned here are kept in the fields below so tests can reach the elements
        // again; the list element hangs directly under item 2, beside the folder.
        folder = d.AddItem(2, kTreeKindFolder, u"住戸");
        formula = d.AddItem(folder, kTreeKindFormulaElement, u"LDK");
        list = d.AddItem(2, kTreeKindElement, u"バルコニー", 2);
        d.Element(list)->m_ListType = CArea2ListTypeTable::LISTTYPE_LIST;
        d.Element(formula)->m_ListType = CArea2ListTypeTable::LISTTYPE_FORMULA;
        d.doc.m_AreaTree2.SetItemNo(&d.doc);

        // Sort index 0 on b puts it before a in every listing, which is why b's lines come first
        // in the expected texts of the later tests.
        TestFigure* a = d.AddFigure(0, 1234567800, 0);
        TestFigure* b = d.AddFigure(0, 200000000, 1);
        a->m_SortIndex = 1;
        b->m_SortIndex = 0;
        // These two terms appear in the expected rows as b's formula 2.000 and a continuation line
        // '+1.000.
        b->m_Terms = {u"2.000", u"+1.000"};
        b->m_Cr[0].m_bMark = true;
        b->m_bAutoCr = false;
        // Both elements hold the same pair in list mode on story 0, so the room list names each
        // figure with both elements.
        for (int code : {formula, list}) {
            CArea2ObjectFloor* record = d.Element(code)->m_FloorArray.SearchFloor(0);
            record->m_Mode = CArea2ObjectFloor::MODE_LIST;
            record->m_Area2ListArray.emplace_back(a, COperatorTable::OPERATOR_PLUS);
            record->m_Area2ListArray.emplace_back(b, COperatorTable::OPERATOR_MINUS);
        }
    }

    // The table is named from the project's name X plus the suffix shown, in the project's own
    // folder.
    std::filesystem::path CsvPath() const { return m_Root / "projects" / "X　求積表.csv"; }

    std::filesystem::path m_Root;
    std::unique_ptr<host::Host> m_Host;
    PatternDoc d;
    int folder = 0;
    int formula = 0;
    int list = 0;
};

TEST_F(CsvOutput, SavedProjectWritesTheGoldenFileBesideIt)
{
    ASSERT_EQ(d.doc.ToCsv(), NoError);

    const std::filesystem::path golden =
        std::filesystem::path(QUAD_SOURCE_DIR) / "tests/addon/output/data/two-stories.csv";
    const std::string written = ReadFile(CsvPath());
    // Setting QUAD_WRITE_GOLDEN rewrites the golden file from this run's output before the
    // comparison, so that run accepts whatever was written.
    if (std::getenv("QUAD_WRITE_GOLDEN") != nullptr)
        std::ofstream(golden, std::ios::binary) << written;
    EXPECT_EQ(written, ReadFile(golden));
    // rfind at position 0 only tests for a prefix: the table must not start with the three bytes
    // given.
    EXPECT_NE(written.rfind("\xEF\xBB\xBF", 0), 0u);

    // Exactly one alert is raised, and it names the full path that was saved.
    ASSERT_EQ(m_Host->dialogs().alerts().size(), 1u);
    EXPECT_EQ(m_Host->dialogs().alerts().back().largeText, " " + CsvPath().string() + " に保存しました");
    // ToCsv leaves the document's current tree at 1.
    EXPECT_EQ(d.doc.m_CurrentTree, 1);
}

TEST_F(CsvOutput, StoryBlockListsFiguresBySortIndexAndRepeatedIndicesAsAlways)
{
    // Sort indices 1, 0, 1, 0 for ○1 to ○4: the exchange sort the output
    // has always used gives ○2, ○4, ○3, ○1 (not the stable ○2, ○4, ○1, ○3).
    TestFigure* c = d.AddFigure(0, 300000000, 2);
    TestFigure* e = d.AddFigure(0, 400000000, 3);
    c->m_SortIndex = 1;
    e->m_SortIndex = 0;
    // Writes the table and returns the offsets of the ○1 to ○4 lines inside the first story's
    // block (the text before "Plan 2F") as one space-separated string; a line not found gives 0,
    // which the assertion below rejects.
    const auto order = [&] {
        EXPECT_EQ(d.doc.ToCsv(), NoError);
        const std::string text = ReadFile(CsvPath());
        const std::string block = text.substr(0, text.find("Plan 2F"));
        std::string marks;
        for (const char* mark : {"○1", "○2", "○3", "○4"}) {
            const std::size_t at = block.find(std::string("\n,") + mark + ",");
            marks += std::to_string(at == std::string::npos ? 0 : at) + " ";
        }
        return marks;
    };
    const std::string repeated = order();
    std::istringstream in(repeated);
    // Offsets grow down the file, so p2 < p4 < p3 < p1 means the lines run ○2, ○4, ○3, ○1.
    std::size_t p1 = 0, p2 = 0, p3 = 0, p4 = 0;
    in >> p1 >> p2 >> p3 >> p4;
    ASSERT_TRUE(p1 && p2 && p3 && p4) << repeated;
    EXPECT_LT(p2, p4);
    EXPECT_LT(p4, p3);
    EXPECT_LT(p3, p1);

    // Distinct indices: plain ascending order.
    int index = 3;
    // Walking the array assigns 3, 2, 1, 0, so the last figure sorts first and the expected order
    // is ○4, ○3, ○2, ○1.
    for (CArea1Object* figure : d.doc.m_FloorParamArray.Search(0)->m_Area1ObjectArray)
        figure->m_SortIndex = index--;
    std::istringstream again(order());
    again >> p1 >> p2 >> p3 >> p4;
    EXPECT_LT(p4, p3);
    EXPECT_LT(p3, p2);
    EXPECT_LT(p2, p1);
}

TEST_F(CsvOutput, TsuboLineFollowsTheTotalOnlyWhenChosen)
{
    ASSERT_EQ(d.doc.ToCsv(), NoError);
    // With m_bTubo off, no 合計(坪) line appears anywhere in the table.
    EXPECT_EQ(ReadFile(CsvPath()).find("合計(坪)"), std::string::npos);

    d.doc.m_bTubo = true;
    ASSERT_EQ(d.doc.ToCsv(), NoError);
    const std::string text = ReadFile(CsvPath());
    const std::size_t total = text.find("\n合計,");
    ASSERT_NE(total, std::string::npos);
    // The search starts one past the newline that opens the 合計 line, so the tsubo line must begin
    // at the very newline that ends it, that is, immediately follow the total.
    EXPECT_EQ(text.find("\n合計(坪),", total), text.find('\n', total + 1));
}

TEST_F(CsvOutput, StoriesExcludedFromOutputKeepTheirTotalsLine)
{
    // Excluding tree 1 from story 1's output drops that story's Plan 2F(2) block, yet the 2F line
    // of the totals remains.
    d.doc.m_FloorParamArray.Search(1)->m_NoOutputTree.Add(1);
    ASSERT_EQ(d.doc.ToCsv(), NoError);
    const std::string text = ReadFile(CsvPath());
    EXPECT_EQ(text.find("Plan 2F(2)"), std::string::npos);
    EXPECT_NE(text.find("\n2F,"), std::string::npos);

    // With per-story calculation off and tree 1 not computed on story 1, the 2F totals line
    // disappears as well.
    d.doc.m_FloorParamArray.m_bCalcByFloor = false;
    d.doc.m_FloorParamArray.Search(1)->m_NoCalcTree.Add(1);
    ASSERT_EQ(d.doc.ToCsv(), NoError);
    EXPECT_EQ(ReadFile(CsvPath()).find("\n2F,"), std::string::npos);
}

TEST_F(CsvOutput, UndergroundStoryShowsItsOwnNumber)
{
    // Inserting at the front puts the basement story first; its header carries -1 and 1F keeps
    // (1).
    d.doc.m_FloorParamArray.insert(d.doc.m_FloorParamArray.begin(), CFloorParam(-1, u"B1F"));
    ASSERT_EQ(d.doc.ToCsv(), NoError);
    const std::string text = ReadFile(CsvPath());
    EXPECT_NE(text.find("Plan B1F(-1),記号,計算式,面積\n"), std::string::npos);
    EXPECT_NE(text.find("Plan 1F(1),記号,計算式,面積\n"), std::string::npos);
}

TEST_F(CsvOutput, TopItemWithoutChildrenGivesThreeFieldValueLines)
{
    CQuadratureParam& doc = d.doc;
    // Emptying item 2's children leaves the top item alone: its header, then one zero value line
    // per story, 2F before 1F, and the 合計 line, directly followed by the room list header.
    doc.m_AreaTree2.Search(2)->m_Child.clear();
    ASSERT_EQ(doc.ToCsv(), NoError);
    const std::string text = ReadFile(CsvPath());
    EXPECT_NE(text.find("Plan\n,Top\n\n2F,0.000000,\n1F,0.000000,\n合計,0.000000,\n各室 Plan\n"), std::string::npos)
        << text;
}

TEST_F(CsvOutput, NoPatternsGiveAnEmptyFileAndTheMessage)
{
    // With no items and current tree 0 the file is still created, empty, and the save message is
    // still shown once.
    d.doc.m_AreaTree2.m_Child.clear();
    d.doc.m_CurrentTree = 0;
    ASSERT_EQ(d.doc.ToCsv(), NoError);
    EXPECT_TRUE(std::filesystem::exists(CsvPath()));
    EXPECT_EQ(std::filesystem::file_size(CsvPath()), 0u);
    EXPECT_EQ(m_Host->dialogs().alerts().size(), 1u);
}

TEST_F(CsvOutput, UntitledProjectAsksAndACancelWritesNothing)
{
    // An empty project path makes ToCsv ask for a file; with no choice prepared the dialog
    // cancels, giving APIERR_CANCEL, no alert and no file beside the project.
    m_Host->project().projectPath().clear();
    EXPECT_EQ(d.doc.ToCsv(), APIERR_CANCEL);
    EXPECT_TRUE(m_Host->dialogs().alerts().empty());
    EXPECT_FALSE(std::filesystem::exists(CsvPath()));

    // With a prepared choice the table goes to the chosen path instead of the name derived from
    // the project.
    const std::filesystem::path chosen = m_Root / "projects" / "chosen.csv";
    m_Host->dialogs().chooseFile(chosen.string());
    EXPECT_EQ(d.doc.ToCsv(), NoError);
    EXPECT_TRUE(std::filesystem::exists(chosen));
}

TEST_F(CsvOutput, UnwritableFileIsReportedAndNotClaimedSaved)
{
    // The folder named missing is never created, so the file cannot be opened; the call returns
    // APIERR_GENERAL and its one alert reports the failure.
    m_Host->project().projectPath() = (m_Root / "missing" / "X.pln").string();
    EXPECT_EQ(d.doc.ToCsv(), APIERR_GENERAL);
    ASSERT_EQ(m_Host->dialogs().alerts().size(), 1u);
    EXPECT_NE(m_Host->dialogs().alerts().back().largeText.find("が保存できません"), std::string::npos);
}

using testsupport::FileSizeLimit;

TEST_F(CsvOutput, FailedWriteKeepsTheLastGoodTable)
{
    const std::string previous = "previous table\n";
    {
        // The inner scope closes the stream, so the old table is fully on disk before ToCsv runs.
        std::ofstream(CsvPath(), std::ios::binary) << previous;
    }
    int result = NoError;
    {
        // While limit lives, no file may grow past 8 bytes more than the old table, so writing the
        // full table fails; the scope ends the limit before the checks and the second write.
        const FileSizeLimit limit(previous.size() + 8);
        result = d.doc.ToCsv();
    }
    EXPECT_EQ(result, APIERR_GENERAL);
    ASSERT_EQ(m_Host->dialogs().alerts().size(), 1u);
    EXPECT_NE(m_Host->dialogs().alerts().back().largeText.find("が保存できません"), std::string::npos);
    // The old content survives whole and the folder holds only the table, so nothing partial is
    // left under any name.
    EXPECT_EQ(ReadFile(CsvPath()), previous);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_Root / "projects"),
                            std::filesystem::directory_iterator()),
              1)
        << "nothing is left beside the table";

    // Written whole, the new table replaces it.
    ASSERT_EQ(d.doc.ToCsv(), NoError);
    // Without the limit the same call succeeds and the content changes.
    EXPECT_NE(ReadFile(CsvPath()), previous);
}

// The figures a and b cut from one automatic area of story 0, b subtracted.
class CsvAutoArea : public CsvOutput {
protected:
    CsvAutoArea()
    {
        host::Project& project = m_Host->project();
        // A zone category 事務室 and a 4 by 4 zone 会議室 on story 0 pointing at it; its info string Z-1
        // and room number 101 fill the room list columns after the story.
        const Int32 office = project.addAttribute(API_ZoneCatID, GS::UniString(u"事務室"));
        API_Elem_Head head{};
        head.guid = project.addZone(0, {{0, 0}, {4, 0}, {4, 4}, {0, 4}}, GS::UniString(u"会議室"));
        host::StoredElement* zone = project.element(head.guid);
        zone->infoString = u"Z-1";
        zone->elem.zone.catInd = static_cast<short>(office);
        // Copying 4 characters includes the terminating zero of u"101".
        std::char_traits<char16_t>::copy(zone->elem.zone.roomNoStr, u"101", 4);
        CFloorParam* floor = d.doc.m_FloorParamArray.Search(0);
        // The zone becomes an automatic area of story 0 through its element head.
        floor->m_AutoAreaArray.push_back(CAutoAreaParam(&head));
        // The first two figures of story 0, a then b, are tied to the zone with plus and minus;
        // the loop needs at least two figures in the array.
        auto it = floor->m_Area1ObjectArray.begin();
        for (COperatorTable::OPERATOR op : {COperatorTable::OPERATOR_PLUS, COperatorTable::OPERATOR_MINUS}) {
            (*it)->m_AutoArea.m_Guid = APIGuid2GSGuid(head.guid);
            (*it)->m_AutoArea.m_Operator = op;
            ++it;
        }
        // The figures' own elements, with the ID texts the room list shows.
        it = floor->m_Area1ObjectArray.begin();
        // Each figure gets its own line element, whose info string supplies the ID column.
        for (const char16_t* id : {u"F-a", u"F-b"}) {
            const API_Guid element = project.addLine(0, {0, 0}, {1, 0});
            project.element(element)->infoString = id;
            (*it)->m_ElementGuid = APIGuid2GSGuid(element);
            ++it;
        }
    }
};

TEST_F(CsvAutoArea, RoomListNamesEveryElementHoldingTheFigure)
{
    ASSERT_EQ(d.doc.ToCsv(), NoError);
    const std::string text = ReadFile(CsvPath());
    const std::size_t rooms = text.find("各室 Plan\n");
    // The substring skips the room list header and the line after it, so the comparison starts at
    // the first data row and runs to the end of the file; LDK,バルコニー is quoted because it holds a
    // comma.
    ASSERT_NE(rooms, std::string::npos);
    // By sort index: b (○2) first, subtracted, with its second formula line.
    EXPECT_EQ(text.substr(text.find('\n', text.find('\n', rooms) + 1) + 1),
              "1F,事務室,会議室,Z-1,101,F-b,,\"LDK,バルコニー\",○,2,2.000,-2.000000\n"
              ",,,,,,,,,,'+1.000\n"
              "1F,事務室,会議室,Z-1,101,F-a,,\"LDK,バルコニー\",○,1,1.000×2.000÷2,12.340000\n");
}

TEST_F(CsvAutoArea, FigureWhoseElementIsGoneHasAnEmptyIdColumn)
{
    CArea1Object* b = *std::next(d.doc.m_FloorParamArray.Search(0)->m_Area1ObjectArray.begin());
    // A default GS::Guid names no element, so b's ID column is empty while a's still reads F-a.
    b->m_ElementGuid = GS::Guid();
    ASSERT_EQ(d.doc.ToCsv(), NoError);
    const std::string text = ReadFile(CsvPath());
    EXPECT_NE(text.find("1F,事務室,会議室,Z-1,101,,,\"LDK,バルコニー\",○,2,2.000,-2.000000\n"), std::string::npos)
        << text;
    EXPECT_NE(text.find("1F,事務室,会議室,Z-1,101,F-a,,"), std::string::npos);
}

TEST_F(CsvAutoArea, StoryBlockEndsWithTheAreaGroupWhenChosen)
{
    ASSERT_EQ(d.doc.ToCsv(), NoError);
    // The group lists b then a with signed areas and ends with 合計 10.340000, that is 12.340000 −
    // 2.000000; it must come right before the second story's header.
    const std::string group = ",○2,2.000,-2.000000\n,,'+1.000,\n,○1,1.000×2.000÷2,12.340000\n,合計,,10.340000\n";
    const std::string with = ReadFile(CsvPath());
    EXPECT_NE(with.find(group + "Plan 2F(2)"), std::string::npos) << with;

    // With m_bOutputAutoArea off the group is absent from the whole table.
    d.doc.m_bOutputAutoArea = false;
    ASSERT_EQ(d.doc.ToCsv(), NoError);
    EXPECT_EQ(ReadFile(CsvPath()).find(group), std::string::npos);
}

TEST(CsvLine, FieldsWithSeparatorsAreQuoted)
{
    struct Case {
        GS::UniString field;
        std::string written;
    };
    // A comma, a double quote or a newline makes the field quoted, with inner quotes doubled; a
    // leading apostrophe and an empty field are written as they are, after "a,".
    const Case cases[] = {
        {u"1,234.000000", "\"1,234.000000\""},
        {u"say \"hi\"", "\"say \"\"hi\"\"\""},
        {u"two\nlines", "\"two\nlines\""},
        {u"'+1.000", "'+1.000"},
        {u"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ((CCsvLine{u"a", c.field}.Get()), "a," + c.written);
}

} // namespace
