/*
 * Tests how calculation patterns and their items are stored in three forms. The first is
 * tab-separated pattern text files, written by Save3 and read by Load3. The second is
 * settings-file records, written by Write3 and read by Read3 through CFileArchive. The third is
 * document records, handled by SerializeEnv and Serialize over MemArchive. Most tests build a
 * document from PatternDoc or StoredDoc, write it, read it into a fresh CQuadratureParam and
 * compare the two through Shape, which renders codes, names and rounding rules as one string.
 * Damaged input must either leave the one-folder fallback "建物" with code 1 or throw the unsigned
 * value MemArchive raises.
 */
#include "AreaTestSupport.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "addon/areas/Area2Object.hpp"
#include "addon/areas/Area4Object.hpp"
#include "addon/areas/AreaTree.hpp"
#include "addon/document/FileArchive.hpp"

namespace {

using areatest::MemArchive;
using areatest::PatternDoc;
using areatest::Utf8;

// Files live in an "areas" subdirectory, created on demand and never removed. Tests reuse fixed
// names, so each write replaces the previous contents.
std::string TempPath(const std::string& name)
{
    const char* root = std::getenv("QUAD_TEST_TMP");
    // QUAD_TEST_TMP, when set, takes the place of the system temporary directory.
    std::filesystem::path dir = root != nullptr ? root : std::filesystem::temp_directory_path().string();
    dir /= "areas";
    std::filesystem::create_directories(dir);
    return (dir / name).string();
}

void WriteFile(const std::string& path, const std::string& bytes)
{
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before any caller reads it back.
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // Reads every byte of the file; a missing file gives an empty string, because the unopened
    // stream yields nothing.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Pattern P (1) with top folder T (2), elements A and B; B subtracted with
// a break; A with its own rules.
struct StoredDoc : PatternDoc {
    // PatternDoc leaves the item counter at 2, and AddItem pre-increments it, so A gets code 3 and
    // B gets code 4.
    StoredDoc()
    {
        a = AddItem(2, kTreeKindElement, u"A", 1, Rule(1, 3));
        b = AddItem(2, kTreeKindElement, u"B", 2);
        // Element nodes are found under their negated code, so -b reaches B's node while Folder
        // and Element take the positive code.
        Node(-b)->m_CrMark.m_bMark = true;
        Node(-a)->m_RoundTypeAll = Rule(3, 1);
    }
    int a, b;
};

// The shape, names and rules of a pattern, as one text.
std::string Shape(CQuadratureParam& doc, const CAreaTree& node)
{
    // A node whose code names no item gets no name; the root, with code 0, shows up as "(0 2222
    // ...".
    std::string text;
    if (const CAreaObject* item = doc.SearchAreaObject(node.m_AreaCode))
        text += Utf8(item->m_NameArray.m_CommonName);
    // Four digits follow the code: the all-story rule's type and digit, then the floor rule's type
    // and digit. Two Rule(2, 2) values give "2222".
    text += "(" + std::to_string(node.m_AreaCode) + " " + std::to_string(node.m_RoundTypeAll.m_RoundType) +
            std::to_string(node.m_RoundTypeAll.m_Digit) + std::to_string(node.m_RoundTypeFloor.m_RoundType) +
            std::to_string(node.m_RoundTypeFloor.m_Digit);
    for (const CAreaTree& child : node.m_Child)
        text += " " + Shape(doc, child);
    return text + ")";
}

TEST(PatternFile, RoundTripKeepsStructureNamesRulesAndCodes)
{
    StoredDoc d;
    // The tab inside the name tests how Save3 handles a separator character inside a field.
    d.Folder(2)->m_NameArray.m_CommonName = u"建物\t本体";
    const std::string path = TempPath("pattern_roundtrip.dattree");
    ASSERT_TRUE(d.Node(1)->Save3(&d.doc, GS::UniString(path.c_str(), CC_UTF8)));
    // Names with a tab are written with a blank instead.
    const std::string bytes = ReadFile(path);
    // The search uses the Japanese code page, so it passes only if the file is written in that
    // encoding with the tab replaced by a blank.
    EXPECT_NE(bytes.find(GS::UniString(u"建物 本体").ToCStr(CC_Japanese).Get()), std::string::npos);

    CQuadratureParam loaded;
    ASSERT_EQ(loaded.m_AreaTree2.Load3(&loaded, GS::UniString(path.c_str(), CC_UTF8)), 1);
    ASSERT_EQ(loaded.m_AreaTree2.m_Child.size(), 1u);
    // The original is given the blank form so that Shape expects the name exactly as it comes back
    // from the file.
    d.Folder(2)->m_NameArray.m_CommonName = u"建物 本体";
    EXPECT_EQ(Shape(loaded, loaded.m_AreaTree2.m_Child[0]), Shape(d.doc, *d.Node(1)));
    const CAreaTree& top = loaded.m_AreaTree2.m_Child[0].m_Child[0];
    // Stored patterns carry no operators, breaks or list types.
    EXPECT_EQ(top.m_Child[1].m_Operator, 1);
    EXPECT_FALSE(top.m_Child[1].m_CrMark.m_bMark);
    EXPECT_EQ(loaded.m_Area2ObjectArray.Search(d.b)->m_ListType, CArea2ListTypeTable::LISTTYPE_LIST);
    // The loaded item counter ends at B's code 4, the last code in the file.
    EXPECT_EQ(loaded.m_AreaObjectCode, d.b);
}

TEST(PatternFile, ReaderAcceptsShortFormsLastLinesAndEmptyLines)
{
    const std::string path = TempPath("pattern_short.txt");
    const std::string name = GS::UniString(u"計画").ToCStr(CC_Japanese).Get();
    // This mixes CRLF and LF endings, includes blank lines, and leaves the last line unterminated.
    // Each of these must be skipped or accepted without error.
    WriteFile(path, name + "\t5\r\n\r\nT\t6\t5\t2\n\nA\t7\t6\t1\t1\t3\t3\t1");
    CQuadratureParam doc;
    ASSERT_EQ(doc.m_AreaTree2.Load3(&doc, GS::UniString(path.c_str(), CC_UTF8)), 1);
    // The element line's code 7 becomes node -7, and its rules are the values read from the file.
    // The pattern and folder lines carry no rules, so they get 2222.
    EXPECT_EQ(Shape(doc, doc.m_AreaTree2), "(0 2222 計画(5 2222 T(6 2222 A(-7 1331))))");
    EXPECT_EQ(doc.m_Area2ObjectArray.Search(7)->m_ListType, CArea2ListTypeTable::LISTTYPE_FORMULA);
    EXPECT_EQ(doc.m_AreaObjectCode, 7);
}

TEST(PatternFile, BadFilesFallBackToOneFolder)
{
    const std::string longName(1100, 'x');
    const struct {
        const char* label;
        std::string bytes;
    } cases[] = {
        {"three fields", "P\t1\t2\t2\t2\t2\nA\t2\t1\n"},
        {"bad header", "P\t1\t2\n"},
        {"long line", "P\t1\n" + longName + "\t2\t1\t0\n"},
        {"unknown parent code reused", "P\t1\nA\t1\t1\t0\n"},
        {"zero code", "P\t0\n"},
    };
    for (const auto& c : cases) {
        const std::string path = TempPath("pattern_bad.txt");
        WriteFile(path, c.bytes);
        CQuadratureParam doc;
        // A return of 0 means the file opened but could not be used, and the tree is replaced by
        // the fallback.
        EXPECT_EQ(doc.m_AreaTree2.Load3(&doc, GS::UniString(path.c_str(), CC_UTF8)), 0) << c.label;
        EXPECT_EQ(Shape(doc, doc.m_AreaTree2), "(0 2222 建物(1 2222))") << c.label;
        EXPECT_EQ(doc.m_AreaObjectCode, 1) << c.label;
    }
    CQuadratureParam doc;
    // A file that cannot be opened returns -1 and leaves the tree as it was, here still empty.
    EXPECT_EQ(doc.m_AreaTree2.Load3(&doc, GS::UniString(TempPath("missing.txt").c_str(), CC_UTF8)), -1);
    EXPECT_TRUE(doc.m_AreaTree2.m_Child.empty());
    WriteFile(TempPath("empty.txt"), "");
    // An empty file opens and reads as a success (1) but adds no pattern and no fallback.
    EXPECT_EQ(doc.m_AreaTree2.Load3(&doc, GS::UniString(TempPath("empty.txt").c_str(), CC_UTF8)), 1);
    EXPECT_TRUE(doc.m_AreaTree2.m_Child.empty());
}

TEST(PatternFile, GetStringSplitsFields)
{
    // The CR and LF of the line ending are stripped, and the fields are split on tabs only.
    EXPECT_EQ(CAreaTree::GetString("a\tb\r\n"), (std::vector<std::string>{"a", "b"}));
    // Trailing empty fields are kept, so two tabs give three fields.
    EXPECT_EQ(CAreaTree::GetString("a\t\t\n"), (std::vector<std::string>{"a", "", ""}));
    // Blanks are part of a field and are not trimmed.
    EXPECT_EQ(CAreaTree::GetString(" a \tb\n"), (std::vector<std::string>{" a ", "b"}));
    // A line without any line ending gives no fields at all.
    EXPECT_TRUE(CAreaTree::GetString("a\tb").empty());
}

TEST(PatternRecords, SettingsFileRoundTripAndFallback)
{
    StoredDoc d;
    const std::string path = TempPath("patterns.dat");
    {
        CFileArchive file(GS::UniString(path.c_str(), CC_UTF8));
        ASSERT_EQ(file.Save(24), 0);
        int count = 0;
        // The first pass only counts records into count, and the second pass, with a null counter,
        // writes them after the count. Read3 expects this same count-then-records order.
        d.doc.m_AreaTree2.Write3(file, &d.doc, &count);
        // Four records: the pattern Plan, its top folder, and elements A and B.
        EXPECT_EQ(count, 4);
        file << count;
        d.doc.m_AreaTree2.Write3(file, &d.doc, nullptr);
        ASSERT_EQ(file.GetError(), 0);
    }
    CQuadratureParam loaded;
    {
        CFileArchive file(GS::UniString(path.c_str(), CC_UTF8));
        ASSERT_EQ(file.Open(), 0);
        loaded.m_AreaTree2.Read3(file, &loaded);
    }
    EXPECT_EQ(Shape(loaded, loaded.m_AreaTree2), Shape(d.doc, d.doc.m_AreaTree2));

    // A stream that fails before the count gives the fallback.
    const std::string broken = TempPath("patterns_short.dat");
    // These six bytes end the stream early. Read3 then replaces the full tree loaded above with
    // the fallback.
    WriteFile(broken, std::string("\x18\x00\x00\x00\x05\x00", 6));
    CFileArchive file(GS::UniString(broken.c_str(), CC_UTF8));
    ASSERT_EQ(file.Open(), 0);
    loaded.m_AreaTree2.Read3(file, &loaded);
    EXPECT_EQ(Shape(loaded, loaded.m_AreaTree2), "(0 2222 建物(1 2222))");
}

TEST(PatternRecords, SettingsFileStaysInStepAfterABadPattern)
{
    const std::string path = TempPath("patterns_bad.dat");
    {
        CFileArchive file(GS::UniString(path.c_str(), CC_UTF8));
        ASSERT_EQ(file.Save(24), 0);
        // Record count, followed by two hand-built records.
        file << 2;
        // The first record names a parent that is not the root: unusable.
        for (int parent : {5, 1}) {
            file << GS::UniString("x", CC_UTF8);
            // Each record is a name and then seven ints: the code (parent + 1), the parent code,
            // and five 2s.
            for (int v : {parent + 1, parent, 2, 2, 2, 2, 2})
                file << v;
        }
        // The sentinel after the records shows whether Read3 left the stream at the right place.
        file << 777;
        ASSERT_EQ(file.GetError(), 0);
    }
    {
        CFileArchive file(GS::UniString(path.c_str(), CC_UTF8));
        ASSERT_EQ(file.Open(), 0);
        CQuadratureParam loaded;
        loaded.m_AreaTree2.Read3(file, &loaded);
        EXPECT_EQ(Shape(loaded, loaded.m_AreaTree2), "(0 2222 建物(1 2222))");
        int next = 0;
        // Read3 must have consumed both records, including the unusable one, so the next int is
        // the sentinel.
        file >> next;
        EXPECT_EQ(file.GetError(), 0);
        EXPECT_EQ(next, 777);
    }

    // A count the rest of the file cannot hold marks the stream damaged.
    const std::string huge = TempPath("patterns_huge.dat");
    {
        CFileArchive file(GS::UniString(huge.c_str(), CC_UTF8));
        ASSERT_EQ(file.Save(24), 0);
        // The file claims 100000 records but holds only one int after the count.
        file << 100000 << 777;
    }
    CFileArchive file(GS::UniString(huge.c_str(), CC_UTF8));
    ASSERT_EQ(file.Open(), 0);
    CQuadratureParam loaded;
    loaded.m_AreaTree2.Read3(file, &loaded);
    EXPECT_EQ(Shape(loaded, loaded.m_AreaTree2), "(0 2222 建物(1 2222))");
    EXPECT_NE(file.GetError(), 0);
}

TEST(PatternRecords, DocumentPatternListRoundTrip)
{
    StoredDoc d;
    MemArchive out(1047);
    int count = 0;
    // Same two-pass protocol as Write3: count first, then the records.
    d.doc.m_AreaTree2.SerializeEnv(out, &d.doc, &count);
    EXPECT_EQ(count, 4);
    out << count;
    d.doc.m_AreaTree2.SerializeEnv(out, &d.doc, nullptr);
    MemArchive in(1047, out.m_Bytes);
    CQuadratureParam loaded;
    loaded.m_AreaTree2.SerializeEnv(in, &loaded, nullptr);
    EXPECT_EQ(Shape(loaded, loaded.m_AreaTree2), Shape(d.doc, d.doc.m_AreaTree2));
    // A record count no record set can hold is refused.
    MemArchive huge(1047);
    huge << 100000000;
    MemArchive hugeIn(1047, huge.m_Bytes);
    // MemArchive throws 2u both for a refused record and for a read past the end, so either path
    // satisfies this check.
    EXPECT_THROW(loaded.m_AreaTree2.SerializeEnv(hugeIn, &loaded, nullptr), unsigned);
}

TEST(TreeRecord, RoundTripAndOlderVersions)
{
    StoredDoc d;
    // The layer and a collapsed node are set so the round trip also covers these fields.
    d.Node(1)->m_Layer = 4;
    d.Node(-d.a)->m_bExpand = false;
    MemArchive out(1047);
    d.doc.m_AreaTree2.Serialize(out, &d.doc);
    CAreaTree read;
    MemArchive in(1047, out.m_Bytes);
    read.Serialize(in, &d.doc);
    EXPECT_EQ(read, d.doc.m_AreaTree2);

    // Nodes naming no item are dropped on reading, with their subtrees.
    d.Node(2)->m_Child.push_back(CAreaTree());
    d.Node(2)->m_Child.back().m_AreaCode = 77;
    d.Node(2)->m_Child.back().m_Child.resize(1);
    // A now holds folder 2, its own ancestor.
    d.Node(-d.a)->m_Child.resize(1);
    d.Node(-d.a)->m_Child[0].m_AreaCode = 2;
    // A folder below itself would sum itself without end.
    d.Node(2)->m_Child.push_back(*d.Node(2));
    MemArchive damaged(1047);
    d.doc.m_AreaTree2.Serialize(damaged, &d.doc);
    MemArchive damagedIn(1047, damaged.m_Bytes);
    CAreaTree pruned;
    pruned.Serialize(damagedIn, &d.doc);
    // All three bad nodes are dropped with their subtrees, so the result equals the clean read
    // above.
    EXPECT_EQ(pruned, read);

    // Version 1010: no rules, expand or layer; children keep the values of
    // new nodes.
    MemArchive old(1010);
    old << false << 1 << 0 << 0 << 2 << 1;    // root: break, operator, set, code, kind, 1 child
    old << true << 2 << 0 << -5 << 0 << 0;    // child: subtracted element with a break
    CAreaTree oldTree;
    MemArchive oldIn(1010, old.m_Bytes);
    oldTree.Serialize(oldIn, nullptr);
    ASSERT_EQ(oldTree.m_Child.size(), 1u);
    EXPECT_EQ(oldTree.m_Child[0].m_AreaCode, -5);
    EXPECT_EQ(oldTree.m_Child[0].m_Operator, 2);
    EXPECT_TRUE(oldTree.m_Child[0].m_CrMark.m_bMark);
    // The missing fields take the defaults of a new node: Rule(2, 2), expanded, layer 0.
    EXPECT_EQ(oldTree.m_Child[0].m_RoundTypeAll, PatternDoc::Rule(2, 2));
    EXPECT_TRUE(oldTree.m_Child[0].m_bExpand);
    EXPECT_EQ(oldTree.m_Child[0].m_Layer, 0);

    // A child count beyond the record is refused, not allocated.
    MemArchive bad(1047);
    // The last value is a child count of 50000000 with no child records after it.
    bad << false << 1 << 0 << 0 << 2 << 2 << 2 << 2 << 2 << true << short(0) << 50000000;
    MemArchive badIn(1047, bad.m_Bytes);
    CAreaTree badTree;
    EXPECT_THROW(badTree.Serialize(badIn, &d.doc), unsigned);
}

TEST(ElementRecord, RoundTripWithFigures)
{
    StoredDoc d;
    // One figure on each story, so the two floor records below can each refer to a figure on their
    // own story.
    auto* f1 = d.AddFigure(0, 100000000, 0);
    auto* f2 = d.AddFigure(1, 200000000, 0);
    CArea2Object* e = d.Element(d.a);
    e->m_NameArray.push_back(CAreaName(1, u"二階"));
    e->m_Color = 3;
    CArea2ObjectFloor* r0 = e->m_FloorArray.SearchFloor(0);
    r0->m_Mode = CArea2ObjectFloor::MODE_AUTO_LIST;
    // The entry is subtracted and carries a break, so both flags are checked by the array
    // comparison.
    r0->m_Area2ListArray.push_back(CArea2List(f1, COperatorTable::OPERATOR_MINUS));
    r0->m_Area2ListArray.back().m_CrMark.m_bMark = true;
    CArea2ObjectFloor* r1 = e->m_FloorArray.SearchFloor(1);
    r1->m_Mode = CArea2ObjectFloor::MODE_MANUAL;
    r1->m_ManualArea = 42;
    r1->m_ManualText = u"手入力";
    r1->m_Area2ListArray.push_back(CArea2List(f2));

    MemArchive out(1047);
    // Elements and folders go into one stream in this order and must be read back in the same
    // order.
    ASSERT_TRUE(d.doc.m_Area2ObjectArray.Serialize(out, &d.doc));
    ASSERT_TRUE(d.doc.m_Area4ObjectArray.Serialize(out, &d.doc));
    MemArchive in(1047, out.m_Bytes);
    CArea2ObjectArray elements;
    CArea4ObjectArray folders;
    ASSERT_TRUE(elements.Serialize(in, &d.doc));
    ASSERT_TRUE(folders.Serialize(in, &d.doc));
    EXPECT_TRUE(elements == d.doc.m_Area2ObjectArray);
    EXPECT_TRUE(folders == d.doc.m_Area4ObjectArray);
}

TEST(ElementRecord, DuplicateEntriesUnknownFiguresAndBadRecords)
{
    StoredDoc d;
    auto* f1 = d.AddFigure(0, 100000000, 0);
    MemArchive out(1047);
    // Only the common item fields come from a real object; the floor part after them is written by
    // hand.
    CArea2Object e = CArea2Object::MakeNew(&d.doc, CAreaNameArray(u"E"), 9);
    static_cast<CAreaObject&>(e).Serialize(out);
    out << 1;                                               // one floor
    out << 1 << short(0) << 0LL << GS::UniString() << short(0);
    out << 3;                                               // three entries: f1 twice, an unknown figure
    for (int code : {f1->m_Code, f1->m_Code, 999})
        out << 4 << 1 << -1 << false << code;
    out << 0;                                               // no automatic areas
    out << 1;                                               // total display
    MemArchive in(1047, out.m_Bytes);
    CArea2Object read = CArea2Object::MakeNew(&d.doc, CAreaNameArray(), 0);
    ASSERT_TRUE(read.Serialize(in, &d.doc));
    ASSERT_EQ(read.m_FloorArray.size(), 1u);
    // The two copies of f1 and the unknown figure leave exactly one entry.
    EXPECT_EQ(read.m_FloorArray[0].m_Area2ListArray.size(), 1u);

    // A mode outside 1..4 fails the read cleanly.
    std::vector<unsigned char> bytes = out.m_Bytes;
    MemArchive probe(1047);
    // probe holds only the common fields, so its size is the offset where the floor part starts.
    static_cast<CAreaObject&>(e).Serialize(probe);
    // Skipping the 4-byte floor count lands on the first byte of the floor record's first value,
    // which is set to 9.
    bytes[probe.m_Bytes.size() + 4] = 9;
    MemArchive badMode(1047, bytes);
    EXPECT_FALSE(read.Serialize(badMode, &d.doc));

    // Version 1025 records are not read.
    MemArchive v1025(1025, out.m_Bytes);
    EXPECT_FALSE(read.Serialize(v1025, &d.doc));
    // A truncated record fails.
    bytes = out.m_Bytes;
    // Dropping the last 3 bytes cuts the final int short.
    bytes.resize(bytes.size() - 3);
    MemArchive cut(1047, bytes);
    EXPECT_FALSE(read.Serialize(cut, &d.doc));
    // So does a code beyond any document: the item counter could not count on.
    CArea2Object far = CArea2Object::MakeNew(&d.doc, CAreaNameArray(u"E"), INT_MAX);
    MemArchive farOut(1047);
    static_cast<CAreaObject&>(far).Serialize(farOut);
    // Equal sizes ensure the spliced floor part starts exactly where the reader expects it.
    ASSERT_EQ(farOut.m_Bytes.size(), probe.m_Bytes.size());
    farOut.m_Bytes.insert(farOut.m_Bytes.end(), out.m_Bytes.begin() + static_cast<long>(probe.m_Bytes.size()),
                          out.m_Bytes.end());
    MemArchive farIn(1047, farOut.m_Bytes);
    EXPECT_FALSE(read.Serialize(farIn, &d.doc));
}

TEST(ElementRecord, Version1020FormsTypedAreasAndAutomaticSections)
{
    StoredDoc d;
    // The figure is on story 1, and that is where the old entry list lands.
    auto* f1 = d.AddFigure(1, 100000000, 0);
    MemArchive out(1020);
    out << 2 << 1;                                           // mark, numbering
    out << GS::UniString(u"E") << 0;                         // names: common name, no entries
    out << 4 << 3 << 0 << 9;                                 // rounding, sort index, item no, code
    out << 1 << 4 << 1 << -1 << true << f1->m_Code;          // old entry list: one entry
    out << true;                                             // total display as a bool
    out << 0;                                                // list type
    out << 1 << short(0) << 12500000LL << GS::UniString(u"t");   // one typed area on story 0
    out << 1 << short(2) << 0;                               // automatic sections on story 2, no GUIDs
    MemArchive in(1020, out.m_Bytes);
    CArea2Object read = CArea2Object::MakeNew(&d.doc, CAreaNameArray(), 0);
    ASSERT_TRUE(read.Serialize(in, &d.doc));
    EXPECT_EQ(read.m_Code, 9);
    EXPECT_EQ(read.m_SortIndex, 3);
    // List type 0 in a 1020 record reads as LISTTYPE_LIST.
    EXPECT_EQ(read.m_ListType, CArea2ListTypeTable::LISTTYPE_LIST);
    // Three floor records result: story 0 from the typed area, story 1 from the old entry list and
    // story 2 from the automatic sections.
    ASSERT_EQ(read.m_FloorArray.size(), 3u);
    EXPECT_EQ(read.m_FloorArray.SearchFloor(0)->m_Mode, CArea2ObjectFloor::MODE_MANUAL);
    EXPECT_EQ(read.m_FloorArray.SearchFloor(0)->m_ManualArea, 12500000);
    EXPECT_EQ(read.m_FloorArray.SearchFloor(2)->m_Mode, CArea2ObjectFloor::MODE_AUTO);
    EXPECT_EQ(read.m_FloorArray.SearchFloor(1)->m_Mode, CArea2ObjectFloor::MODE_LIST);
    EXPECT_EQ(read.m_FloorArray.SearchFloor(1)->m_Area2ListArray.size(), 1u);
    // The old bool total display, true here, reads as SHOWTOTAL_MARK.
    EXPECT_EQ(read.m_ShowTotal, CArea2Object::SHOWTOTAL_MARK);
}

TEST(ItemRecord, OlderCommonRecords)
{
    PatternDoc d;
    struct Case {
        int version;
        bool sortIndexField;   // field 5 present as the sort index
        bool droppedField;     // field 5 present and dropped
    } cases[] = {{1016, true, false}, {1015, false, false}, {1014, false, true}, {1010, false, true}};
    for (const Case& c : cases) {
        MemArchive out(c.version);
        out << 1 << 3;
        // Before 1017 the name is one string in the Japanese code page; from 1017 on it is a
        // UniString followed by a name count of 0.
        if (c.version < 1017)
            out << std::string(GS::UniString(u"旧名").ToCStr(CC_Japanese).Get());
        else
            out << GS::UniString(u"名") << 0;
        out << 2;
        // 1016 stores this field as the sort index, 1014 and 1010 store one that is read and
        // dropped, and 1015 stores none.
        if (c.sortIndexField || c.droppedField)
            out << 7;
        out << 4 << 11;
        MemArchive in(c.version, out.m_Bytes);
        CArea4Object folder = CArea4Object::MakeNew(&d.doc, CAreaNameArray(), 0);
        ASSERT_TRUE(folder.Serialize(in)) << c.version;
        // Without a stored sort index the folder gets -1.
        EXPECT_EQ(folder.m_SortIndex, c.sortIndexField ? 7 : -1) << c.version;
        EXPECT_EQ(folder.m_ItemNo, 4) << c.version;
        EXPECT_EQ(folder.m_Code, 11) << c.version;
        EXPECT_EQ(folder.m_RoundType, CRoundTypeTable::ROUNDTYPE_DOWN) << c.version;
        if (c.version < 1017) {
            EXPECT_EQ(Utf8(folder.m_NameArray.m_CommonName), "旧名");
        }
    }
}

} // namespace

#include "addon/document/QuadratureParamArray.hpp"

namespace {

TEST(PatternRecords, StoredPatternListsCarryTheirTrees)
{
    StoredDoc d;
    CQuadratureParamArray patterns;
    patterns.Add(d.doc);
    // An empty pattern checks that a record with no tree survives both forms.
    patterns.Add(CQuadratureParam());
    const std::string path = TempPath("pattern_list.dat");
    {
        CFileArchive file(GS::UniString(path.c_str(), CC_UTF8));
        ASSERT_EQ(file.Save(24), 0);
        patterns.Write(file);
        ASSERT_EQ(file.GetError(), 0);
    }
    CQuadratureParamArray read;
    {
        CFileArchive file(GS::UniString(path.c_str(), CC_UTF8));
        ASSERT_EQ(file.Open(), 0);
        read.Read(file);
        ASSERT_EQ(file.GetError(), 0);
    }
    ASSERT_EQ(read.GetSize(), 2);
    EXPECT_EQ(Shape(read[0], read[0].m_AreaTree2), Shape(d.doc, d.doc.m_AreaTree2));
    // The empty pattern comes back with no children; it is not replaced by the fallback folder.
    EXPECT_TRUE(read[1].m_AreaTree2.m_Child.empty());

    MemArchive out(1047);
    patterns.SerializeEnv(out);
    MemArchive in(1047, out.m_Bytes);
    CQuadratureParamArray fromDocument;
    fromDocument.SerializeEnv(in);
    ASSERT_EQ(fromDocument.GetSize(), 2);
    EXPECT_EQ(Shape(fromDocument[0], fromDocument[0].m_AreaTree2), Shape(d.doc, d.doc.m_AreaTree2));
}

} // namespace
