// The whole-document export and import file.
#include "tests/addon/shell/ShellFixture.hpp"

#include "addon/shell/DocumentFile.hpp"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace shelltest {
namespace {

// Reads the whole file as bytes; a missing file gives an empty vector.
std::vector<unsigned char> ReadAll(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const std::filesystem::path& file, const std::vector<unsigned char>& bytes)
{
    // Truncates, so a shorter write replaces the whole old file, which the cut-file cases rely on.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

class DocumentFile : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        LoadAddOn();
        // A file in the host's root folder, passed to the routines as a UTF-8 path.
        file = h->rootFolder() / "Quadrature.dat";
    }
    GS::UniString Path() const { return GS::UniString(file.string().c_str(), CC_UTF8); }
    CQuadratureParam& doc() { return QuadraturePalette.m_Param; }

    std::filesystem::path file;
};

// Figures of four kinds go out and come back as new parts with their
// areas, numbers and records; the exported parts stay where they were.
TEST_F(DocumentFile, FiguresComeBackAsNewPartsBesideTheOldOnes)
{
    ASSERT_EQ(ChooseMenu(), NoError);
    const auto outline = [](std::vector<CQelCoord2D> points) {
        CQelAreaCoord2D o;
        for (const CQelCoord2D& p : points)
            o.push_back(p);
        return o;
    };
    // Non-default mark and numbering types shared by all four figures.
    const auto mark = static_cast<CItemType1Table::ITEMTYPE>(1);
    const auto numbering = static_cast<CItemType2Table::ITEMTYPE>(1);
    const auto plus = COperatorTable::OPERATOR_PLUS;
    int start = 0;
    // One outline for each kind, none overlapping; the figures end up on story 1, where they are
    // read below.
    CQelAreaCoord2D triangle = outline({{0, 0}, {4, 0}, {1, 3}});
    CQelAreaCoord2D rect = outline({{5, 0}, {9, 0}, {9, 2}, {5, 2}});
    CQelAreaCoord2D sector = outline({{0, 10}, {3, 10}, {0, 13}});
    CQelAreaCoord2D segment = outline({{10, 10}, {13, 10}, {10, 13}});
    ASSERT_EQ(doc().AddTriangle(triangle, plus, nullptr, start, mark, numbering, 1), NoError);
    ASSERT_EQ(doc().AddRect(rect, plus, nullptr, start, mark, numbering, 1), NoError);
    ASSERT_EQ(doc().AddArc(sector, plus, nullptr, start, mark, numbering, 1), NoError);
    ASSERT_EQ(doc().AddArcCenter(segment, plus, nullptr, start, mark, numbering, 1), NoError);
    struct Was {
        int code, itemNo;
        long long area;
        GS::Guid element;
    };
    // Keeps each figure's code, number, area and element before export, for comparison after
    // import.
    std::vector<Was> before;
    for (CArea1Object* f : doc().m_FloorParamArray.Search(1)->m_Area1ObjectArray)
        before.push_back({f->m_Code, f->m_ItemNo, f->GetOrgArea(&doc()), f->m_ElementGuid});
    ASSERT_EQ(before.size(), 4u);
    const std::size_t parts = project().elements(API_ObjectID).size();

    // Import places four new object elements and leaves the exported ones in the project.
    ASSERT_EQ(ExportDocument(doc(), Path()), NoError);
    ASSERT_EQ(ImportDocument(doc(), Path()), NoError);
    EXPECT_EQ(project().elements(API_ObjectID).size(), parts + 4);
    const CArea1ObjectArray& figures = doc().m_FloorParamArray.Search(1)->m_Area1ObjectArray;
    ASSERT_EQ(figures.size(), 4u);
    for (const Was& was : before) {
        SCOPED_TRACE(was.code);
        CArea1Object* f = figures.Search(was.code);
        ASSERT_NE(f, nullptr);
        EXPECT_NE(f->m_ElementGuid, was.element);
        const host::StoredElement* placed = project().element(GSGuid2APIGuid(f->m_ElementGuid));
        ASSERT_NE(placed, nullptr);
        EXPECT_EQ(placed->elem.header.floorInd, 1);
        EXPECT_TRUE(placed->userData.has_value());
        EXPECT_NE(project().element(GSGuid2APIGuid(was.element)), nullptr);
        EXPECT_EQ(f->m_ItemNo, was.itemNo);
        // The area may differ by up to 100 after the round trip.
        EXPECT_NEAR(static_cast<double>(f->GetOrgArea(&doc())), static_cast<double>(was.area), 100.0);
    }
}

TEST_F(DocumentFile, AnEmptyDocumentStartsWithTheVersionAndEndsWithTheTerminators)
{
    ASSERT_EQ(ExportDocument(doc(), Path()), NoError);
    const auto bytes = ReadAll(file);
    // Only the first four bytes and the final four zero bytes are checked.
    ASSERT_GE(bytes.size(), 8u);
    EXPECT_EQ(std::vector<unsigned char>(bytes.begin(), bytes.begin() + 4),
              (std::vector<unsigned char>{0x17, 0x04, 0x00, 0x00}));
    EXPECT_EQ(std::vector<unsigned char>(bytes.end() - 4, bytes.end()), (std::vector<unsigned char>{0, 0, 0, 0}));
}

TEST_F(DocumentFile, AFileThatCannotBeCreatedIsReported)
{
    // The folder does not exist; the alert text is the path followed by the message.
    const GS::UniString path(u"/no/such/folder/Quadrature.dat");
    EXPECT_NE(ExportDocument(doc(), path), NoError);
    ASSERT_EQ(h->dialogs().alerts().size(), 1u);
    EXPECT_EQ(h->dialogs().alerts().back().largeText, "/no/such/folder/Quadrature.datが保存できません");
}

TEST_F(DocumentFile, AZoneKeepsItsArcsAndNameThroughExportAndImport)
{
    // One arc from vertex 2 to 3 with angle 0.5, on a rectangular zone on story 1.
    const std::vector<API_PolyArc> arcs{{2, 3, 0.5}};
    project().addZone(1, {{0, 0}, {4, 0}, {4, 3}, {0, 3}}, u"会議室", arcs);
    ChooseMenu();
    ASSERT_EQ(ExportDocument(doc(), Path()), NoError);
    const size_t before = project().elements(API_ZoneID).size();

    ASSERT_EQ(ImportDocument(doc(), Path()), NoError);
    const std::vector<API_Guid> zones = project().elements(API_ZoneID);
    ASSERT_EQ(zones.size(), before + 1);
    API_Element elem{};
    elem.header.guid = zones.back();
    ASSERT_EQ(ACAPI_Element_Get(&elem), NoError);
    EXPECT_EQ(GS::UniString(elem.zone.roomName), GS::UniString(u"会議室"));
    EXPECT_TRUE(elem.zone.manual);
    EXPECT_EQ(elem.header.floorInd, 0) << "the host's default story";
    // Five coordinates: the four corners and the repeated first one.
    EXPECT_EQ(elem.zone.poly.nCoords, 5);
    ASSERT_EQ(elem.zone.poly.nArcs, 1);
    API_ElementMemo memo{};
    ASSERT_EQ(ACAPI_Element_GetMemo(elem.header.guid, &memo), NoError);
    EXPECT_EQ((*memo.parcs)[0].begIndex, 2);
    EXPECT_EQ((*memo.parcs)[0].endIndex, 3);
    EXPECT_DOUBLE_EQ((*memo.parcs)[0].arcAngle, 0.5);
    EXPECT_DOUBLE_EQ((*memo.coords)[3].x, 4.0);
    EXPECT_DOUBLE_EQ((*memo.coords)[3].y, 3.0);
    // The get call allocates the memo handles, and they must be disposed.
    ACAPI_DisposeElemMemoHdls(&memo);
    // Import leaves the document with a single pattern.
    EXPECT_EQ(doc().m_AreaTree2.m_Child.size(), 1u);
}

TEST_F(DocumentFile, ANewerOrDamagedFileIsRefusedAndTheDocumentStays)
{
    ChooseMenu();
    ASSERT_EQ(ExportDocument(doc(), Path()), NoError);
    const auto bytes = ReadAll(file);
    // The click leaves two patterns in the document, as asserted, so a refused import can be told
    // from an accepted one by the count.
    h->user().click(dialId(), 6);
    ASSERT_EQ(doc().m_AreaTree2.m_Child.size(), 2u);

    auto newer = bytes;
    newer[0] = 0x18;  // 1048
    WriteAll(file, newer);
    EXPECT_NE(ImportDocument(doc(), Path()), NoError);
    EXPECT_EQ(doc().m_AreaTree2.m_Child.size(), 2u);

    // Cuts the file to half its length and to two bytes short of its end; both are refused and the
    // two patterns stay.
    for (size_t cut : {bytes.size() / 2, bytes.size() - 2}) {
        SCOPED_TRACE(cut);
        WriteAll(file, std::vector<unsigned char>(bytes.begin(), bytes.begin() + static_cast<long>(cut)));
        EXPECT_NE(ImportDocument(doc(), Path()), NoError);
        EXPECT_EQ(doc().m_AreaTree2.m_Child.size(), 2u);
    }

    // The whole file imports and replaces the two patterns with the one that was exported.
    WriteAll(file, bytes);
    EXPECT_EQ(ImportDocument(doc(), Path()), NoError);
    EXPECT_EQ(doc().m_AreaTree2.m_Child.size(), 1u);
}

// The main job's file and the same with one byte changed (a figure's story
// in the floor list): the damaged one would lose a figure, so it is refused
// whole and the user is told.
TEST_F(DocumentFile, AFileThatDoesNotHoldTogetherIsRefusedWithAMessage)
{
    ChooseMenu();
    // Corpus files from the source tree; the second refused case is the good file with one extra
    // zero byte.
    const std::filesystem::path corpus = std::filesystem::path(QUAD_SOURCE_DIR) / "fuzz/corpus/document_file";
    const auto original = ReadAll(corpus / "main_job");
    ASSERT_FALSE(original.empty());
    auto trailing = original;
    trailing.push_back(0);
    const std::vector<std::vector<unsigned char>> refused = {ReadAll(corpus / "main_job_byte_89_damaged"),
                                                             trailing};
    for (const auto& bytes : refused) {
        WriteAll(file, bytes);
        h->dialogs().clearAlerts();
        // Each refused file adds no object element, leaves one pattern and raises exactly one
        // alert.
        const std::size_t objects = project().elements(API_ObjectID).size();
        EXPECT_NE(ImportDocument(doc(), Path()), NoError);
        EXPECT_EQ(doc().m_AreaTree2.m_Child.size(), 1u);
        EXPECT_EQ(project().elements(API_ObjectID).size(), objects);
        ASSERT_EQ(h->dialogs().alerts().size(), 1u);
        EXPECT_NE(h->dialogs().alerts()[0].largeText.find("は壊れているため読み込めません"), std::string::npos);
    }

    WriteAll(file, original);
    h->dialogs().clearAlerts();
    ASSERT_EQ(ImportDocument(doc(), Path()), NoError);
    EXPECT_TRUE(h->dialogs().alerts().empty());
    const CFloorParam* second = doc().m_FloorParamArray.Search(1);
    ASSERT_NE(second, nullptr);
    // The good file puts three figures on story 1.
    EXPECT_EQ(second->m_Area1ObjectArray.size(), 3u);
}

TEST_F(DocumentFile, ADamagedFileAddsNoZones)
{
    project().addZone(0, {{0, 0}, {4, 0}, {4, 3}, {0, 3}}, u"会議室");
    ChooseMenu();
    ASSERT_EQ(ExportDocument(doc(), Path()), NoError);
    const auto bytes = ReadAll(file);
    const size_t before = project().elements(API_ZoneID).size();

    // The zone section is whole; the figure section's terminator is cut.
    WriteAll(file, std::vector<unsigned char>(bytes.begin(), bytes.end() - 2));
    // No zone is added, even though the zone section is whole.
    EXPECT_NE(ImportDocument(doc(), Path()), NoError);
    EXPECT_EQ(project().elements(API_ZoneID).size(), before);

    WriteAll(file, bytes);
    ASSERT_EQ(ImportDocument(doc(), Path()), NoError);
    EXPECT_EQ(project().elements(API_ZoneID).size(), before + 1);
}

TEST_F(DocumentFile, ACurrentPatternCodeThatNamesNoPatternFallsBackToTheFirst)
{
    ChooseMenu();
    ASSERT_EQ(ExportDocument(doc(), Path()), NoError);
    auto bytes = ReadAll(file);
    // The current pattern's code is the last field before the zones' end,
    // the null GUID's text with its length.
    const std::string null = std::string("$\0", 2) + "00000000-0000-0000-0000-000000000000";
    // The four bytes before the null GUID's text hold the current pattern code; the assert
    // compares only the first of them with m_CurrentTree.
    const auto end = std::search(bytes.begin(), bytes.end(), null.begin(), null.end());
    ASSERT_NE(end, bytes.end());
    const size_t current = static_cast<size_t>(end - bytes.begin()) - 4;
    ASSERT_EQ(bytes[current], doc().m_CurrentTree);
    // Writes 77 as a four-byte value with only its first byte set, the byte order the assert above
    // assumes.
    bytes[current] = 77;
    bytes[current + 1] = bytes[current + 2] = bytes[current + 3] = 0;
    WriteAll(file, bytes);

    ASSERT_EQ(ImportDocument(doc(), Path()), NoError);
    ASSERT_FALSE(doc().m_AreaTree2.m_Child.empty());
    // Import falls back to the first pattern, both for the current code and for the tree GetTree
    // returns.
    EXPECT_EQ(doc().m_CurrentTree, doc().m_AreaTree2.m_Child.front().m_AreaCode);
    EXPECT_EQ(doc().GetTree(), &doc().m_AreaTree2.m_Child.front());
}

TEST_F(DocumentFile, AFileWithoutPatternsAndANegativeCounterGetsADefaultPatternOfItsOwn)
{
    ChooseMenu();
    // The export writes an empty pattern tree and a negative object counter just as they are.
    doc().m_AreaTree2.Clear();
    doc().m_AreaObjectCode = -5;
    ASSERT_EQ(ExportDocument(doc(), Path()), NoError);

    ASSERT_EQ(ImportDocument(doc(), Path()), NoError);
    const CAreaTree* pattern = doc().GetTree();
    ASSERT_NE(pattern, nullptr);
    ASSERT_EQ(pattern->m_Child.size(), 1u);
    // Import builds one pattern with one child, both with positive codes and objects, and with no
    // area.
    EXPECT_GT(pattern->m_AreaCode, 0);
    EXPECT_NE(doc().SearchAreaObject(pattern->m_AreaCode), nullptr);
    EXPECT_NE(doc().SearchAreaObject(pattern->m_Child.front().m_AreaCode), nullptr);
    EXPECT_EQ(doc().m_AreaTree2.GetAllFloorTotalArea(&doc()), 0);
}

TEST_F(DocumentFile, AMissingFileIsIgnoredSilently)
{
    // A missing file fails the import without any alert.
    EXPECT_NE(ImportDocument(doc(), GS::UniString(u"/no/such/file.dat")), NoError);
    EXPECT_TRUE(h->dialogs().alerts().empty());
}

} // namespace
} // namespace shelltest
