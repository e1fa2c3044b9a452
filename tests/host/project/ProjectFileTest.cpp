/*
 * Checks the host's project file format. Projects are written by host::ProjectFile::write or saved
 * by the host, then read back into a host::Project with the same elements, stories, layers,
 * library parts, module records and place. The helpers compare stored elements field by field:
 * fixed records by their bytes, and drawings recursively with a path for messages. The fixture's
 * fill builds a project with each kind of content and keeps four element GUIDs for later checks,
 * and drawn goes through the API's Start/StopDrawingData sequence. Later tests build or damage
 * byte strings directly to check older versions, later record versions, truncation, nesting
 * limits, and that a failed open leaves the current project as it was.
 */
#include "ProjectTestSupport.hpp"

#include "host/emulator/project/ProjectFile.hpp"

#include <fstream>
#include <functional>
#include <limits>
#include <numbers>
#include <cstdio>
#include <type_traits>

namespace {

using projecttest::HostFixture;

// Records compared by their bytes, as the file keeps them.
template <class T>
bool SameBytes(const T& a, const T& b)
{
    // memcmp also compares padding, so two records match only if the file keeps every byte,
    // padding included.
    static_assert(std::is_trivially_copyable_v<T>);
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

template <class T>
bool SameRecords(const std::vector<T>& a, const std::vector<T>& b)
{
    // Empty vectors skip memcmp, since data() may then be null.
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

void ExpectSameParams(const std::vector<host::StoredParam>& a, const std::vector<host::StoredParam>& b,
                      const std::string& where)
{
    // ASSERT returns from this function on a size mismatch, so the indexed loop never reads past
    // the shorter list.
    ASSERT_EQ(a.size(), b.size()) << where;
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].name, b[i].name) << where;
        EXPECT_EQ(a[i].type, b[i].type) << where;
        EXPECT_EQ(a[i].dim1, b[i].dim1) << where;
        EXPECT_EQ(a[i].dim2, b[i].dim2) << where;
        EXPECT_EQ(a[i].real, b[i].real) << where;
        EXPECT_EQ(a[i].text, b[i].text) << where;
        EXPECT_EQ(a[i].reals, b[i].reals) << where;
        EXPECT_EQ(a[i].texts, b[i].texts) << where;
        EXPECT_EQ(a[i].valueTexts, b[i].valueTexts) << where;
        EXPECT_TRUE(SameRecords(a[i].valueNums, b[i].valueNums)) << where;
    }
}

// Everything the file keeps of an element, the elements drawn into a
// drawing included.
void ExpectSameElement(const host::StoredElement& a, const host::StoredElement& b, const std::string& where)
{
    // The whole element record is compared byte for byte; the memo and side data follow field by
    // field.
    EXPECT_TRUE(SameBytes(a.elem, b.elem)) << where;
    EXPECT_EQ(a.infoString, b.infoString) << where;
    EXPECT_EQ(a.observed, b.observed) << where;
    EXPECT_EQ(a.database, b.database) << where;
    ASSERT_EQ(a.userData.has_value(), b.userData.has_value()) << where;
    if (a.userData) {
        EXPECT_EQ(a.userData->version, b.userData->version) << where;
        EXPECT_EQ(a.userData->platformSign, b.userData->platformSign) << where;
        EXPECT_EQ(a.userData->flags, b.userData->flags) << where;
        EXPECT_EQ(a.userData->bytes, b.userData->bytes) << where;
    }
    const host::StoredMemo& m = a.memo;
    const host::StoredMemo& n = b.memo;
    EXPECT_TRUE(SameRecords(m.coords, n.coords)) << where;
    EXPECT_EQ(m.pends, n.pends) << where;
    EXPECT_TRUE(SameRecords(m.parcs, n.parcs)) << where;
    ExpectSameParams(m.params, n.params, where);
    EXPECT_EQ(m.text, n.text) << where;
    EXPECT_EQ(m.meshPolyZ, n.meshPolyZ) << where;
    EXPECT_TRUE(SameRecords(m.meshLevelCoords, n.meshLevelCoords)) << where;
    EXPECT_EQ(m.meshLevelEnds, n.meshLevelEnds) << where;
    EXPECT_TRUE(SameRecords(m.windows, n.windows)) << where;
    EXPECT_TRUE(SameRecords(m.doors, n.doors)) << where;
    EXPECT_TRUE(SameRecords(m.addCoords, n.addCoords)) << where;
    EXPECT_EQ(m.addPends, n.addPends) << where;
    EXPECT_TRUE(SameRecords(m.addParcs, n.addParcs)) << where;
    // A morph body is compared only by whether it is there.
    EXPECT_EQ(m.body != nullptr, n.body != nullptr) << where;
    ASSERT_EQ(m.drawing != nullptr, n.drawing != nullptr) << where;
    if (m.drawing) {
        EXPECT_EQ(m.drawing->scale, n.drawing->scale) << where;
        EXPECT_TRUE(SameRecords(m.drawing->pens, n.drawing->pens)) << where;
        ASSERT_EQ(m.drawing->elements.size(), n.drawing->elements.size()) << where;
        // Each drawn element is compared recursively, and its index is appended to the path so a
        // failure shows how deep it was.
        for (std::size_t i = 0; i < m.drawing->elements.size(); ++i)
            ExpectSameElement(m.drawing->elements[i], n.drawing->elements[i],
                              where + " > drawn " + std::to_string(i));
    }
}

void ExpectSameElements(const host::Project& a, const host::Project& b)
{
    // If the GUID lists differ the comparison stops here, so element(g) below is only looked up
    // for GUIDs both projects have.
    ASSERT_EQ(a.elements(), b.elements());
    for (const API_Guid& g : a.elements())
        ExpectSameElement(*a.element(g), *b.element(g), APIGuidToString(g).ToCStr(CC_UTF8).Get());
}

// A drawing element whose content is `depth` drawings, one inside the other,
// around a line.
host::StoredElement NestedDrawing(const host::Project& p, int depth)
{
    // Each pass wraps the current inner element into a new drawing with scale 0.01 × (pass + 1).
    // Depth 3 gives drawing(0.03) ⊃ drawing(0.02) ⊃ drawing(0.01) ⊃ line, and depth 0 returns the
    // bare line.
    host::StoredElement inner;
    inner.elem = p.defaults(API_LineID);
    inner.infoString = u"inner";
    for (int i = 0; i < depth; ++i) {
        auto d = std::make_shared<host::StoredDrawing>();
        d->scale = 0.01 * (i + 1);
        d->elements.push_back(std::move(inner));
        // The moved-from element is reset before it becomes the next, outer drawing element.
        inner = host::StoredElement{};
        inner.elem = p.defaults(API_DrawingID);
        inner.memo.drawing = std::move(d);
    }
    return inner;
}

class ProjectFileTest : public HostFixture {
protected:
    std::filesystem::path file(const char* name) { return h.rootFolder() / name; }

    // A project with a bit of everything the add-on keeps in it.
    void fill()
    {
        // The story, layer and zone names are non-ASCII so that the file's UTF-16 text is
        // exercised.
        h.project().addStory(1, 3.2, GS::UniString("２階", CC_UTF8));
        h.project().addLayer(GS::UniString("ソルカ", CC_UTF8), APILay_Locked);
        // Four corners and one arc entry; the file must bring back 6 coordinates, that is an
        // unused index 0, the four corners and the closing point, plus the one arc.
        zone = h.project().addZone(1, {{0, 0}, {4, 0}, {4, 3}, {0, 3}}, GS::UniString("居間", CC_UTF8),
                                   {{2, 3, 0.5}});
        line = line_();
        host::StoredUserData d;
        d.version = 9;
        d.platformSign = GS_ACTUAL_PLATFORM_SIGN;
        d.bytes = {1, 2, 3, 4, 5};
        // The optional copies d, so changing d.bytes later for the object leaves the zone's bytes
        // at 1 to 5.
        h.project().element(zone)->userData = d;
        h.project().element(zone)->observed = true;
        host::StoredModule m;
        m.version = 1047;
        m.platformSign = GS_ACTUAL_PLATFORM_SIGN;
        m.bytes = {'d', 'o', 'c'};
        // The module record is put straight into the project's table, without going through the
        // API.
        h.project().moduleRecords()[u"QUADRATURE"] = m;
        host::StoredLibPart part;
        part.name = u"VornaSoftwareAreaSchedule";
        // A 2 × 4 text array, so 8 texts, all "x" until the object's copy gets one edited.
        host::StoredParam p = host::StoredParam::named("matrix_area", APIParT_CString, 2, 4);
        p.texts.assign(8, u"x");
        part.params.push_back(p);
        // The returned library index is what addObject uses to place the part.
        const Int32 libInd = h.project().addLibPart(part);
        h.project().place().north = 1.25;
        // reserved4 lies beyond the first 80 bytes of the place, so version 1 files lose it while
        // north survives.
        h.project().place().reserved4 = -3.5;

        // Every element carries its ID text; the object its parameters and
        // the add-on's record.
        h.project().element(zone)->infoString = u"Z-1";
        h.project().element(line)->infoString = u"L-2";
        object = h.project().addObject(0, libInd, {2, 1});
        host::StoredElement* o = h.project().element(object);
        o->infoString = u"求積-03";
        // The object's parameters are its own copy of the part's, and one of its 8 texts is
        // changed so that the file must keep the object's values, not the part's.
        o->memo.params[0].texts[5] = u"12.34㎡";
        d.bytes = {9, 8, 7};
        o->userData = d;
        o->observed = true;
        drawing = drawn();
        h.project().element(drawing)->infoString = u"D-4";
    }
    API_Guid line_() { return h.project().addLine(0, {0, 0}, {5, 5}); }

    // A drawing element made as the add-on makes one: a line and a text
    // drawn into drawing data with its own pen table.
    API_Guid drawn()
    {
        // Elements created between StartDrawingData and StopDrawingData go into the drawing data,
        // not the project: after fill the project holds only zone, line, object and drawing.
        double scale = 0.005;
        std::vector<API_PenType> pens(3);
        for (std::size_t i = 0; i < pens.size(); ++i) {
            pens[i].head.index = static_cast<Int32>(i + 1);
            pens[i].rgb = {0.1 * static_cast<double>(i), 0.5, 1.0};
            pens[i].width = 0.18 * static_cast<double>(i + 1);
        }
        // The pen table is passed as a handle of three records and freed right after Start, yet
        // the saved drawing still has all three pens.
        auto** table = reinterpret_cast<API_PenType**>(
            BMAllocateHandle(static_cast<GSSize>(pens.size() * sizeof(API_PenType)), 0, 0));
        std::memcpy(*table, pens.data(), pens.size() * sizeof(API_PenType));
        EXPECT_EQ(ACAPI_Database(APIDb_StartDrawingDataID, &scale, table), NoError);
        BMKillHandle(reinterpret_cast<GSHandle*>(&table));
        API_Element l{};
        l.header.typeID = API_LineID;
        EXPECT_EQ(ACAPI_Element_GetDefaults(&l, nullptr), NoError);
        l.line.begC = {0, 0};
        l.line.endC = {3, 4};
        EXPECT_EQ(ACAPI_Element_Create(&l, nullptr), NoError);
        API_Element t{};
        t.header.typeID = API_TextID;
        EXPECT_EQ(ACAPI_Element_GetDefaults(&t, nullptr), NoError);
        API_ElementMemo textMemo{};
        const char text[] = "\x8B\x81\x90\xCF";  // 求積 in the host's 8-bit set
        textMemo.textContent = BMAllocateHandle(sizeof text, 0, 0);
        std::memcpy(*textMemo.textContent, text, sizeof text);
        EXPECT_EQ(ACAPI_Element_Create(&t, &textMemo), NoError);
        ACAPI_DisposeElemMemoHdls(&textMemo);

        API_ElementMemo memo{};
        // Stop hands the collected line and text to memo.drawingData, which Create turns into the
        // drawing's content before the memo handles are disposed.
        EXPECT_EQ(ACAPI_Database(APIDb_StopDrawingDataID, &memo.drawingData), NoError);
        API_Element e{};
        e.header.typeID = API_DrawingID;
        EXPECT_EQ(ACAPI_Element_GetDefaults(&e, nullptr), NoError);
        e.drawing.drawingScale = scale;
        e.drawing.pos = {1, 1};
        EXPECT_EQ(ACAPI_Element_Create(&e, &memo), NoError);
        ACAPI_DisposeElemMemoHdls(&memo);
        // Create writes the new element's GUID into the header.
        return e.header.guid;
    }

    API_Guid zone{};
    API_Guid line{};
    API_Guid object{};
    API_Guid drawing{};
};

TEST_F(ProjectFileTest, SavedProjectOpensWithTheSameModel)
{
    fill();
    std::string error;
    ASSERT_EQ(h.saveProject(file("a.qproj"), &error), NoError) << error;
    auto opened = host::Host::openProject(file("a.qproj"), h.rootFolder() / "second", &error);
    ASSERT_NE(opened, nullptr) << error;
    host::Project& p = opened->project();
    ExpectSameElements(h.project(), p);

    const host::StoredElement* z = p.element(zone);
    ASSERT_NE(z, nullptr);
    // 6 coordinates: an unused index 0, the four corners and the closing point.
    EXPECT_EQ(z->memo.coords.size(), 6u);
    EXPECT_EQ(z->memo.parcs.size(), 1u);
    EXPECT_EQ(std::u16string(z->elem.zone.roomName), u"居間");
    EXPECT_EQ(z->infoString, u"Z-1");
    ASSERT_TRUE(z->userData.has_value());
    EXPECT_EQ(z->userData->bytes, (std::vector<char>{1, 2, 3, 4, 5}));
    EXPECT_FALSE(p.element(line)->userData.has_value());
    EXPECT_EQ(p.element(object)->infoString, u"求積-03");
    EXPECT_EQ(p.element(object)->memo.params[0].texts[5], u"12.34㎡");
    const host::StoredDrawing* d = p.element(drawing)->memo.drawing.get();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->scale, 0.005);
    ASSERT_EQ(d->pens.size(), 3u);
    EXPECT_EQ(d->pens[2].width, 0.18 * 3);
    ASSERT_EQ(d->elements.size(), 2u);
    EXPECT_EQ(d->elements[0].elem.line.endC.y, 4.0);
    EXPECT_EQ(d->elements[1].memo.text, "\x8B\x81\x90\xCF");

    ASSERT_NE(p.moduleData("QUADRATURE"), nullptr);
    EXPECT_EQ(p.moduleData("QUADRATURE")->version, 1047);
    EXPECT_EQ(p.moduleData("QUADRATURE")->bytes, (std::vector<char>{'d', 'o', 'c'}));
    EXPECT_EQ(p.stories().size(), 2u);
    EXPECT_EQ(p.story(1)->name, u"２階");
    // Index 2 because the project already has a first layer.
    EXPECT_EQ(p.findAttribute(API_LayerID, u"ソルカ"), 2);
    EXPECT_EQ(p.attribute(API_LayerID, 2)->attr.header.flags, APILay_Locked);
    ASSERT_EQ(p.libParts().size(), 1u);
    EXPECT_EQ(p.libParts()[0].params[0].texts[7], u"x");
    EXPECT_TRUE(SameBytes(p.place(), h.project().place()));
    // The opened project remembers the file it came from.
    EXPECT_EQ(p.projectPath(), file("a.qproj").string());

    // New elements of the opened project get GUIDs of their own.
    API_Guid fresh = p.addLine(0, {0, 0}, {1, 0});
    // The four elements of fill plus the new line.
    EXPECT_EQ(p.elements().size(), 5u);
    for (const API_Guid& g : h.project().elements())
        EXPECT_NE(fresh, g);
}

TEST_F(ProjectFileTest, FilesOfTheFirstVersionStillOpen)
{
    fill();
    host::Project p;
    std::string error;
    // Version 1 is still written on request, so the reader's old branch can be tested without a
    // stored file.
    ASSERT_EQ(host::ProjectFile::read(p, host::ProjectFile::write(h.project(), 1), &error), NoError) << error;

    // That version kept no ID texts, no drawing content and 80 bytes of the
    // place; everything else is there.
    for (const API_Guid& g : h.project().elements()) {
        host::StoredElement expected = *h.project().element(g);
        expected.infoString.clear();
        expected.memo.drawing.reset();
        ExpectSameElement(expected, *p.element(g), "version 1");
    }
    EXPECT_EQ(p.elements(), h.project().elements());
    EXPECT_EQ(p.place().north, 1.25);
    // reserved4 was beyond the 80 bytes that version 1 kept, so it reads back as 0 while north,
    // inside them, survives.
    EXPECT_EQ(p.place().reserved4, 0.0);
    ASSERT_NE(p.moduleData("QUADRATURE"), nullptr);
    EXPECT_EQ(p.moduleData("QUADRATURE")->bytes, (std::vector<char>{'d', 'o', 'c'}));

    const std::string old = host::ProjectFile::write(h.project(), 1);
    // Every 61st truncation of a version 1 file must fail as well.
    for (std::size_t n = 0; n < old.size(); n += 61)
        EXPECT_NE(host::ProjectFile::read(p, old.substr(0, n), nullptr), NoError) << n;
    std::string later = host::ProjectFile::write(h.project());
    // Byte 8 follows the 8-byte magic and starts the file version; 4 is one this reader refuses,
    // naming another version in the error.
    later[8] = 4;
    EXPECT_NE(host::ProjectFile::read(p, later, &error), NoError);
    EXPECT_NE(error.find("another version"), std::string::npos) << error;
}

TEST_F(ProjectFileTest, DrawingsInsideDrawingsAreKeptUpToADepth)
{
    host::Project& project = h.project();
    // Depth 3 is read back in full: two drawing levels are walked, and the third holds the
    // original line.
    const API_Guid nested = project.insertElement(NestedDrawing(project, 3));
    host::Project p;
    std::string error;
    ASSERT_EQ(host::ProjectFile::read(p, host::ProjectFile::write(project), &error), NoError) << error;
    ExpectSameElements(project, p);
    const host::StoredDrawing* d = p.element(nested)->memo.drawing.get();
    for (int level = 0; level < 2; ++level) {
        ASSERT_NE(d, nullptr);
        ASSERT_EQ(d->elements.size(), 1u);
        d = d->elements[0].memo.drawing.get();
    }
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->elements[0].infoString, u"inner");

    // A file nesting them without end is damaged, not a reason to run out
    // of stack.
    project.insertElement(NestedDrawing(project, 200));
    EXPECT_NE(host::ProjectFile::read(p, host::ProjectFile::write(project), &error), NoError);
    EXPECT_NE(error.find("nested"), std::string::npos) << error;
}

TEST_F(ProjectFileTest, SaveRaisesThePreSaveEventFirst)
{
    // The callback is a captureless lambda, so it can reach the vector only through a static
    // pointer.
    static std::vector<Int32>* seen = nullptr;
    std::vector<Int32> events;
    seen = &events;
    ACAPI_Notify_CatchProjectEvent(0x180FFF, [](API_NotifyEventID id, Int32) -> GSErrCode {
        seen->push_back(id);
        return NoError;
    });
    ASSERT_EQ(h.saveProject(file("b.qproj")), NoError);
    EXPECT_EQ(events, (std::vector<Int32>{APINotify_PreSave, APINotify_Save}));
    events.clear();
    ASSERT_EQ(h.openProjectFile(file("b.qproj")), NoError);
    EXPECT_EQ(events, (std::vector<Int32>{APINotify_Close, APINotify_Open}));
    // Cleared so that a later event cannot write into the vector after it is gone.
    seen = nullptr;
}

TEST_F(ProjectFileTest, DamagedFilesAreRefusedAndNothingIsLost)
{
    fill();
    const std::string bytes = host::ProjectFile::write(h.project());
    // Every truncation is refused, never read past.
    for (std::size_t n = 0; n < bytes.size(); n += (n < 64 ? 1 : 97)) {
        host::Project p;
        std::string error;
        ASSERT_NE(host::ProjectFile::read(p, bytes.substr(0, n), &error), NoError) << n;
        EXPECT_NE(error.find("damaged project file"), std::string::npos) << error;
    }
    std::string longer = bytes + "x";
    host::Project p;
    // One byte too many is refused as well: the reader requires the file to end where its contents
    // end.
    EXPECT_NE(host::ProjectFile::read(p, longer, nullptr), NoError);

    // A count that claims more than the file holds.
    std::string huge = bytes;
    // Bytes 12 to 15 hold the story count after the magic and the version; with byte 15 still 0 it
    // reads 16,777,215, far more than the file holds.
    huge[12] = static_cast<char>(0xFF);
    huge[13] = static_cast<char>(0xFF);
    huge[14] = static_cast<char>(0xFF);
    EXPECT_NE(host::ProjectFile::read(p, huge, nullptr), NoError);

    // Opening a truncated file keeps the project in memory as it was.
    host::Project before;
    // The same bytes read into a separate project, used below to prove that h's project is
    // unchanged.
    ASSERT_EQ(host::ProjectFile::read(before, bytes, nullptr), NoError);
    {
        std::ofstream out(file("cut.qproj"), std::ios::binary);
        // Only the first half is written, so the file is truncated.
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size() / 2));
    }
    std::string error;
    EXPECT_NE(h.openProjectFile(file("cut.qproj"), &error), NoError);
    EXPECT_FALSE(error.empty());
    ExpectSameElements(before, h.project());
    // A failed openProject returns null and leaves h as the current host.
    EXPECT_EQ(host::Host::openProject(file("cut.qproj"), h.rootFolder() / "x", &error), nullptr);
    EXPECT_EQ(host::Host::current(), &h);
    EXPECT_NE(h.openProjectFile(file("missing.qproj"), &error), NoError);
}

TEST_F(ProjectFileTest, AStoryTableOutOfOrderIsRefusedAndNothingChanges)
{
    fill();
    const std::string bytes = host::ProjectFile::write(h.project());
    // The stories follow the header: index (2 bytes), level (8), name.
    constexpr std::size_t first = 16;
    // 16 + 2 (index) + 8 (level) + 4 (name length) + 4 (two UTF-16 units of "1F") = 34, the second
    // story's index.
    constexpr std::size_t second = first + 2 + 8 + 4 + 2 * 2;  // after "1F"
    auto setShort = [](std::string& b, std::size_t at, short v) { std::memcpy(&b[at], &v, sizeof v); };
    auto setDouble = [](std::string& b, std::size_t at, double v) { std::memcpy(&b[at], &v, sizeof v); };
    struct Case {
        const char* name;
        std::function<void(std::string&)> damage;
    };
    const Case cases[] = {
        {"swapped", [&](std::string& b) { setShort(b, first, 1), setShort(b, second, 0); }},
        {"repeated", [&](std::string& b) { setShort(b, second, 0); }},
        {"no level", [&](std::string& b) { setDouble(b, second + 2, std::numeric_limits<double>::quiet_NaN()); }},
        {"endless level", [&](std::string& b) { setDouble(b, first + 2, -std::numeric_limits<double>::infinity()); }},
    };
    host::Project plain;
    ASSERT_EQ(host::ProjectFile::read(plain, bytes, nullptr), NoError);
    // Story 1 becomes 4.5 and "kept" in memory, so any partial load of the damaged table would
    // show here.
    h.project().addStory(1, 4.5, "kept");
    for (const Case& c : cases) {
        std::string damaged = bytes;
        c.damage(damaged);
        {
            std::ofstream out(file("stories.qproj"), std::ios::binary | std::ios::trunc);
            out.write(damaged.data(), static_cast<std::streamsize>(damaged.size()));
        }
        std::string error;
        EXPECT_NE(h.openProjectFile(file("stories.qproj"), &error), NoError) << c.name;
        EXPECT_NE(error.find("damaged project file"), std::string::npos) << c.name << ": " << error;
        // After each refused open the in-memory stories are exactly as before.
        ASSERT_EQ(h.project().stories().size(), 2u) << c.name;
        EXPECT_EQ(h.project().story(1)->level, 4.5) << c.name;
        EXPECT_EQ(h.project().story(1)->name, u"kept") << c.name;
    }
}

// The bytes of a project file as the format lays them out, written without
// the project's own writer: little-endian values, counts before lists.
class ByteWriter {
public:
    // Writes the value's bytes as they lie in memory, so the expected layout is in the machine's
    // byte order.
    template <class T>
    ByteWriter& put(T v)
    {
        static_assert(std::is_trivially_copyable_v<T>);
        bytes.append(reinterpret_cast<const char*>(&v), sizeof v);
        return *this;
    }
    // Counts are written as UInt32.
    ByteWriter& count(std::size_t n) { return put(static_cast<UInt32>(n)); }
    ByteWriter& text(const std::u16string& t)
    {
        // Text is a count of UTF-16 units, then the units.
        count(t.size());
        for (char16_t c : t) put(static_cast<UInt16>(c));
        return *this;
    }
    ByteWriter& block(const std::string& b)
    {
        bytes += b;
        return *this;
    }
    ByteWriter& empty(int lists)
    {
        // Writes zero counts for lists that are left empty.
        for (int i = 0; i < lists; ++i) count(0);
        return *this;
    }
    std::string bytes;
};

// At a byte offset of a record, a value.
template <class T>
void PutAt(std::string& record, std::size_t at, T v)
{
    // The caller must make sure the record has room for sizeof(T) bytes at that offset.
    std::memcpy(&record[at], &v, sizeof v);
}

// A version 1 file as the builds before the curtain wall's bottom wrote it:
// element records of 1648 bytes (the curtain wall's height at byte 1512,
// its angle at 1520, its counts at 1528, the morph from byte 1544), the
// add-on's document as module data.
std::string EarlierBuildFile(const API_Guid& cw, const std::string& document)
{
    ByteWriter w;
    // An 8-byte magic, then file version 1.
    w.block(std::string("QHPROJ\0\0", 8)).put(UInt32{1});
    // Two stories, 1F at level 0 and 2F at 3.0, each as an index, a level and a name.
    w.count(2).put(short{0}).put(0.0).text(u"1F").put(short{1}).put(3.0).text(u"2F").put(short{1});
    // One layer, its 512-byte record.
    std::string layer(512, '\0');
    PutAt(layer, 0, Int32{API_LayerID});
    PutAt(layer, 4, Int32{1});
    // The layer type, one layer, the record's size and bytes, then its name.
    w.count(1).put(Int32{API_LayerID}).count(1).count(layer.size()).block(layer).text(u"Default Layer");
    w.put(UInt8{0}).empty(2);  // not deleted, no layer states, no parameters
    w.count(0).count(0);       // library parts, libraries
    // One curtain wall on 2F along (0,0)-(5,0).
    std::string record(1648, '\0');
    PutAt(record, 0, Int32{API_CurtainWallID});
    // The GUID at byte 8 and the story index 1 at byte 24, which read back as floorInd 1.
    PutAt(record, 8, cw);
    PutAt(record, 24, short{1});
    PutAt(record, 26, short{1});
    PutAt(record, 1512, 4.0);
    PutAt(record, 1520, std::numbers::pi / 2);
    // Two coordinates, read back as cw.poly.nCoords.
    PutAt(record, 1528, Int32{2});
    // The 7 here reads back as morph.buildingMaterial.
    PutAt(record, 1544, short{7});
    // Byte 1552 + 88 = 1640, the twelfth double of the matrix.
    PutAt(record, 1552 + 11 * 8, 2.5);  // the morph matrix's last number
    w.count(1).count(record.size()).block(record);
    // Coordinates are 1-based, with an unused first entry; pends {0, 2} closes the one contour at
    // point 2.
    w.count(3).put(API_Coord{0, 0}).put(API_Coord{0, 0}).put(API_Coord{5, 0});
    w.count(2).put(Int32{0}).put(Int32{2});
    w.count(0).count(0).count(0).empty(8);  // arcs, parameters, text, the mesh's and other tables
    w.put(UInt8{0});                        // no morph body
    w.put(UInt8{0}).put(UInt8{0}).put(Int32{0});  // no user data, not observed, the floor plan
    // The module record: name, version, platform sign as two bytes, then length and bytes.
    w.count(1).text(u"QUADRATURE").put(Int32{1047}).put(static_cast<unsigned short>(GS_ACTUAL_PLATFORM_SIGN));
    w.count(document.size()).block(document);
    w.count(1).put(Int32{APIWind_FloorPlanID}).put(API_Guid{}).put(API_Guid{}).text(u"Floor Plan").empty(2).put(1.0);
    w.put(Int32{0}).count(80).block(std::string(80, '\0'));  // the current database, the place
    return w.bytes;
}

TEST_F(ProjectFileTest, ProjectsOfEarlierBuildsOpenWithTheirRecordsInTodaysFields)
{
    const API_Guid cw = APIGuidFromString("12345678-0000-4000-8000-00000000000C");
    std::string document(300, '\0');
    // A pattern of i × 7 makes any shift, truncation or reordering of the document show in the
    // byte comparison.
    for (std::size_t i = 0; i < document.size(); ++i) document[i] = static_cast<char>(i * 7);
    const std::string old = EarlierBuildFile(cw, document);
    host::Project p;
    std::string error;
    ASSERT_EQ(host::ProjectFile::read(p, old, &error), NoError) << error;
    const host::StoredElement* e = p.element(cw);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->elem.header.typeID, API_CurtainWallID);
    EXPECT_EQ(e->elem.header.floorInd, 1);
    // These files had no bottom field, so the bottom reads 0 and the other fields land in today's
    // places.
    EXPECT_EQ(e->elem.cw.bottom, 0.0);
    EXPECT_EQ(e->elem.cw.height, 4.0);
    EXPECT_EQ(e->elem.cw.angle, std::numbers::pi / 2);
    EXPECT_EQ(e->elem.cw.poly.nCoords, 2);
    EXPECT_EQ(e->elem.morph.buildingMaterial, 7);
    EXPECT_EQ(e->elem.morph.tranmat[11], 2.5);
    ASSERT_NE(p.moduleData("QUADRATURE"), nullptr);
    EXPECT_EQ(p.moduleData("QUADRATURE")->version, 1047);
    EXPECT_EQ(p.moduleData("QUADRATURE")->bytes, std::vector<char>(document.begin(), document.end()));

    // Opened, its curtain wall stands on 2F from its old bottom, 0.
    {
        std::ofstream out(file("earlier.qproj"), std::ios::binary);
        out.write(old.data(), static_cast<std::streamsize>(old.size()));
    }
    ASSERT_EQ(h.openProjectFile(file("earlier.qproj"), &error), NoError) << error;
    API_Box3D box{};
    API_Guid g = cw;
    ASSERT_EQ(ACAPI_Database(APIDb_CalcBoundsID, &g, &box), NoError);
    // Story 2F at 3.0, bottom 0, height 4 and an upright angle give z from 3.0 to 7.0.
    EXPECT_DOUBLE_EQ(box.zMin, 3.0);
    EXPECT_DOUBLE_EQ(box.zMax, 7.0);

    // A record of another size than those builds wrote is damage.
    std::string other = old;
    // The first place the little-endian size 1648 occurs is taken as the element record's size
    // field.
    const std::size_t size = old.find(std::string("\x70\x06\0\0", 4));  // 1648
    ASSERT_NE(size, std::string::npos);
    // 0x0678 = 1656: the claimed record runs 8 bytes past its real end.
    other[size] = 0x78;  // 1656 bytes claimed: the file no longer adds up
    EXPECT_NE(host::ProjectFile::read(p, other, nullptr), NoError);
    // 0x0671 = 1649 must also be refused, and the error must name a size those builds did not
    // write.
    other[size] = 0x71;
    EXPECT_NE(host::ProjectFile::read(p, other, &error), NoError);
    EXPECT_NE(error.find("another size"), std::string::npos) << error;
}

TEST_F(ProjectFileTest, RecordsAreStoredFieldByFieldAndALaterRecordVersionIsRefused)
{
    fill();
    // Versions 1, 2 and today's all read back the same elements, the same zone record and the
    // layer.
    for (UInt32 version : {1u, 2u, host::ProjectFile::Version}) {
        host::Project p;
        std::string error;
        ASSERT_EQ(host::ProjectFile::read(p, host::ProjectFile::write(h.project(), version), &error), NoError)
            << version << ": " << error;
        EXPECT_EQ(p.elements(), h.project().elements()) << version;
        EXPECT_TRUE(SameBytes(p.element(zone)->elem, h.project().element(zone)->elem)) << version;
        EXPECT_EQ(p.findAttribute(API_LayerID, u"ソルカ"), 2) << version;
    }
    // Today's file holds no record as its bytes: the first element's record
    // starts with its record version, then its type.
    const std::string bytes = host::ProjectFile::write(h.project());
    std::string zoneType(6, '\0');
    PutAt(zoneType, 0, UInt16{1});
    PutAt(zoneType, 2, Int32{API_ZoneID});
    // The 6-byte pattern, record version 1 followed by the zone's type, locates a zone record.
    const std::size_t at = bytes.find(zoneType);
    ASSERT_NE(at, std::string::npos);
    std::string later = bytes;
    // Raising that record version to 2 must be refused as coming from a later build.
    PutAt(later, at, UInt16{2});
    host::Project p;
    std::string error;
    EXPECT_NE(host::ProjectFile::read(p, later, &error), NoError);
    EXPECT_NE(error.find("later build"), std::string::npos) << error;
}

// The project the main job saved with an earlier build (a file of version 1
// with element records of 1648 bytes) opens, its add-on document as stored.
TEST_F(ProjectFileTest, TheMainJobsProjectOfAnEarlierBuildOpensWhole)
{
    const std::filesystem::path gz = std::filesystem::path(QUAD_SOURCE_DIR) / "tests/host/data/earlier-build.qhproj.gz";
    // The stored file is decompressed by running gzip through popen. If popen fails, bytes stays
    // empty and the size check below fails.
    const std::string command = "gzip -dc '" + gz.string() + "'";
    std::string bytes;
    if (FILE* in = popen(command.c_str(), "r")) {
        char buffer[65536];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, in)) > 0;) bytes.append(buffer, n);
        ASSERT_EQ(pclose(in), 0);
    }
    ASSERT_GT(bytes.size(), 1000u);
    // The add-on's record, found in the bytes: its name, version, platform
    // sign and length, then the record.
    const std::u16string name = u"QUADRATURE";
    const std::string nameBytes(reinterpret_cast<const char*>(name.data()), name.size() * 2);
    const std::size_t at = bytes.find(nameBytes);
    ASSERT_NE(at, std::string::npos);
    UInt32 length = 0;
    // After the UTF-16 name come the version (4 bytes) and platform sign (2), so the length sits
    // at +6 and the record starts at +10, as EarlierBuildFile writes them.
    std::memcpy(&length, &bytes[at + nameBytes.size() + 6], sizeof length);
    const std::string document = bytes.substr(at + nameBytes.size() + 10, length);
    ASSERT_EQ(document.size(), length);

    {
        std::ofstream out(file("main-job.qproj"), std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    std::string error;
    auto opened = host::Host::openProject(file("main-job.qproj"), h.rootFolder() / "main-job", &error);
    ASSERT_NE(opened, nullptr) << error;
    const host::StoredModule* m = opened->project().moduleData("QUADRATURE");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->version, 1047);
    EXPECT_EQ(m->bytes, std::vector<char>(document.begin(), document.end()));
    // The whole project is read: its 3 stories and all 158 elements, along with the add-on's
    // record.
    EXPECT_EQ(opened->project().stories().size(), 3u);
    EXPECT_EQ(opened->project().elements().size(), 158u);
}

} // namespace
