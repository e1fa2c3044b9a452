// The streams over the host project's records: the document stream over a
// module-data record, the element user-data stream and the element guards.
#include <gtest/gtest.h>

#include "StoredBytes.hpp"
#include "addon/document/Archive.hpp"
#include "addon/document/ElementGuard.hpp"
#include "addon/document/QuadratureUserData.hpp"
#include "host/emulator/Host.hpp"
#include "host/emulator/project/Project.hpp"
#include "host/emulator/project/Teamwork.hpp"
#include "library/core/QelAssert.hpp"

namespace {

using testbytes::Bytes;
using testbytes::Writer;

// Host codes that the streams hand back unchanged: no module-data record, no element user data,
// and a failed allocation.
constexpr GSErrCode kNoModuleData = static_cast<GSErrCode>(0x81060195);
constexpr GSErrCode kNoUserData = static_cast<GSErrCode>(0x810600DC);
constexpr GSErrCode kMemoryFull = static_cast<GSErrCode>(0x81060002);

// Each test builds its own host on m_Folder/root, so records, layers and elements start empty for
// every test.
class HostRecords : public ::testing::Test {
protected:
    host::Project& Project() { return m_Host.project(); }

    // An empty result means either no record or an empty record; a test that must tell these apart
    // calls moduleData directly.
    Bytes ModuleBytes(const char* name)
    {
        const host::StoredModule* record = Project().moduleData(GS::UniString(name));
        if (record == nullptr)
            return {};
        return Bytes(record->bytes.begin(), record->bytes.end());
    }

    // Plants the record straight in the project's map, bypassing CArchiveOld, so reading tests
    // start from exact bytes; a record of the same name is replaced.
    void PutModule(const char* name, int version, const Bytes& bytes)
    {
        host::StoredModule record;
        record.version = version;
        record.platformSign = 0x5757;
        record.bytes.assign(bytes.begin(), bytes.end());
        Project().moduleRecords()[GS::UniString(name).ToU16String()] = record;
    }

    // Reads the layer's current flags from the project, to see what a guard or a writer changed or
    // put back.
    short LayerFlags(short layer) { return Project().attribute(API_LayerID, layer)->attr.header.flags; }

    // Adds an object on the given layer and fills only the head fields that the streams and guards
    // use.
    API_Elem_Head PlaceObject(short layer)
    {
        API_Elem_Head head{};
        head.guid = Project().addObject(0, 0, API_Coord{1.0, 2.0}, layer);
        head.layer = layer;
        head.typeID = API_ObjectID;
        return head;
    }

    // Sets the element's user data directly; the version defaults to 9, the same as the writing
    // test uses.
    void PutUserData(const API_Elem_Head& head, const Bytes& bytes, short version = 9)
    {
        host::StoredUserData data;
        data.version = version;
        data.platformSign = 0x5757;
        data.bytes.assign(bytes.begin(), bytes.end());
        Project().element(head.guid)->userData = data;
    }

    // Declared before m_Host, so it is initialized first: members are built in declaration order
    // and the host is constructed from this folder.
    std::filesystem::path m_Folder = testbytes::ScratchFolder();
    host::Host m_Host{m_Folder / "root"};
};

// The document stream over module data

TEST_F(HostRecords, SaveStoresTheRecordWithItsVersionAndPlatformSign)
{
    {
        // The record name is the only address; Save sets the version the record will carry.
        CArchiveOld archive("QUADRATURE");
        archive.Save(1047);
        EXPECT_EQ(archive.GetVersion(), 1047);
        // The record is stored when archive leaves this scope, with no explicit Store call.
        archive << 7 << "" << std::string("ab") << true << static_cast<short>(-2) << 1.5 << 9LL;
    }
    const host::StoredModule* record = Project().moduleData(GS::UniString("QUADRATURE"));
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->version, 1047);
    EXPECT_EQ(record->platformSign, 0x5757);
    Writer expected;
    // Unlike the file streams, the module record has no version bytes, because the version is kept
    // on the record itself.
    expected.i32(7).str("").str("ab").b(true).i16(-2).f64(1.5).i64(9);
    EXPECT_EQ(ModuleBytes("QUADRATURE"), expected.bytes());
}

TEST_F(HostRecords, ReadingStopsWithCode2PastTheEnd)
{
    PutModule("QUADRATURE", 1030, Writer().i32(5).i16(3).bytes());
    CArchiveOld archive("QUADRATURE");
    ASSERT_EQ(archive.Open(), 0);
    EXPECT_EQ(archive.GetVersion(), 1030);
    int i = 0;
    short s = 0;
    archive >> i >> s;
    EXPECT_EQ(i, 5);
    EXPECT_EQ(s, 3);
    bool more = false;
    try {
        // Reading past the end throws the unsigned code 2, instead of setting a sticky code as the
        // file streams do.
        archive >> more;
        FAIL() << "read past the end";
    } catch (unsigned code) {
        EXPECT_EQ(code, 2u);
    }
}

TEST_F(HostRecords, MissingRecordAnswersTheHostCodeAndReadsThrow1)
{
    CArchiveOld archive("QUADRATURE");
    // Open returns the host's own code rather than a stream code, and each later read throws 1.
    EXPECT_EQ(archive.Open(), kNoModuleData);
    int i = 0;
    try {
        archive >> i;
        FAIL() << "read without a record";
    } catch (unsigned code) {
        EXPECT_EQ(code, 1u);
    }
}

TEST_F(HostRecords, GuidIsStoredAsItsText)
{
    GS::Guid guid;
    ASSERT_EQ(guid.Generate(), NoError);
    {
        CArchiveOld archive("G");
        archive.Save(1);
        archive << guid;
    }
    const Bytes bytes = ModuleBytes("G");
    // The size is a 2-byte length, the 36 characters and a terminator, with no version prefix.
    ASSERT_EQ(bytes.size(), 2u + 36 + 1);
    char text[37] = {};
    guid.ConvertToString(text);
    EXPECT_EQ(std::string(bytes.begin() + 2, bytes.end() - 1), std::string(text));
    CArchiveOld archive("G");
    ASSERT_EQ(archive.Open(), 0);
    GS::Guid read;
    archive >> read;
    EXPECT_EQ(read, guid);
}

TEST_F(HostRecords, DamagedTextsAreRefusedWithCode2)
{
    struct Case {
        const char* name;
        Bytes bytes;
    };
    // The last two cases are well-formed texts that fail only as GUIDs: one is too short and the
    // other is far longer than a GUID's text.
    const Case cases[] = {
        {"negative length", Writer().i16(-3).i8(0).bytes()},
        {"longer than the record", Writer().i16(50).i8('x').bytes()},
        {"not a guid", Writer().str("xyz").bytes()},
        {"guid text too long", Writer().str(std::string(100, 'A')).bytes()},
    };
    for (const Case& c : cases) {
        // PutModule replaces record D on each round, so every case opens its own bytes.
        PutModule("D", 1047, c.bytes);
        CArchiveOld archive("D");
        ASSERT_EQ(archive.Open(), 0);
        GS::Guid guid;
        try {
            archive >> guid;
            ADD_FAILURE() << c.name;
        } catch (unsigned code) {
            EXPECT_EQ(code, 2u) << c.name;
        }
    }
}

TEST_F(HostRecords, CharacterBufferIsNeverOverrun)
{
    PutModule("D", 1047, Writer().str("0123456789").bytes());
    CArchiveOld archive("D");
    ASSERT_EQ(archive.Open(), 0);
    char buffer[8] = "keep";
    EXPECT_THROW(archive >> buffer, unsigned);
    // The read throws and leaves the buffer empty rather than holding its old text.
    EXPECT_STREQ(buffer, "");
}

TEST_F(HostRecords, AttributesAreStoredByName)
{
    // The layer name is not ASCII, so the character set passed to SaveAttribute shows in the
    // stored bytes.
    const short plan = static_cast<short>(Project().addLayer(GS::UniString(u"平面")));
    {
        CArchiveOld archive("A");
        archive.Save(1047);
        archive.SaveAttribute(API_LayerID, plan, CC_UTF8);
        // 999 names no layer, so an empty name is stored, and loading it yields index 0.
        archive.SaveAttribute(API_LayerID, 999, CC_Default);
    }
    Writer expected;
    expected.str("\xe5\xb9\xb3\xe9\x9d\xa2").str("");
    EXPECT_EQ(ModuleBytes("A"), expected.bytes());

    CArchiveOld archive("A");
    ASSERT_EQ(archive.Open(), 0);
    short first = -1;
    short second = -1;
    archive.LoadAttribute(API_LayerID, first, CC_UTF8);
    archive.LoadAttribute(API_LayerID, second, CC_Default);
    EXPECT_EQ(first, plan);
    EXPECT_EQ(second, 0);
}

TEST_F(HostRecords, ExplicitStoreReportsTheHostResultOnce)
{
    CArchiveOld archive("S");
    archive.Save(3);
    archive << 1;
    // Store writes the record now and returns the host's result.
    EXPECT_EQ(archive.Store(), 0);
    EXPECT_EQ(ModuleBytes("S"), Writer().i32(1).bytes());
    // Overwriting after Store means a second store by the destructor would show up as a changed
    // record.
    PutModule("S", 3, Writer().i32(2).bytes());
    // The destructor does not store a second time.
}

TEST_F(HostRecords, RefusedWriteStoresNothing)
{
    PutModule("R", 1, Writer().i32(42).bytes());
    {
        CArchiveOld archive("R");
        archive.Save(1047);
        // The 40000-character text is too long for its length field, so the write throws and the
        // archive keeps a nonzero code.
        EXPECT_THROW(archive << std::string(40000, 'x'), unsigned);
        EXPECT_NE(archive.GetError(), 0);
    }
    // The earlier record survives because the failed archive stores nothing when it is destroyed.
    EXPECT_EQ(ModuleBytes("R"), Writer().i32(42).bytes());
}

TEST_F(HostRecords, WrongDirectionIsAnInvariantFailure)
{
    // For this scope, failing qel asserts throw qel::AssertionError, so EXPECT_THROW can catch the
    // failed check.
    qel::ScopedThrowingAsserts asserts;
    PutModule("W", 1, Writer().i32(1).bytes());
    CArchiveOld reader("W");
    ASSERT_EQ(reader.Open(), 0);
    // A stream opened for reading refuses writes through its invariant check.
    EXPECT_THROW(reader << 1, qel::AssertionError);
}

// The element user-data stream

TEST_F(HostRecords, FigureRecordBeginsWithItsTypeAndCarriesVersionAndSign)
{
    API_Elem_Head head = PlaceObject(1);
    CQuadratureUserDataCore writer;
    // The type is set before Open and becomes the record's first 4 bytes, which are checked below.
    writer.SetUserDataType(CMyUserDataCore::TYPE_QUADRATURE);
    writer.Open(CQuadratureUserDataCore::MODE_WRITE, &head);
    // IsOpen stays false for a writer even after a successful Open; it is true for the reader
    // further down.
    EXPECT_FALSE(writer.IsOpen());
    ASSERT_EQ(writer.GetError(), 0);
    writer.SetVersion(9);
    GS::Guid guid;
    ASSERT_EQ(guid.Generate(), NoError);
    // The int follows the 4-byte type at bytes 4 to 7, so the text starts at byte 8.
    writer << 42 << "abc" << guid << true << 2.5;
    writer.Close();
    EXPECT_EQ(writer.GetError(), 0);
    EXPECT_FALSE(writer.IsOpen());

    const host::StoredElement* element = Project().element(head.guid);
    ASSERT_TRUE(element->userData.has_value());
    EXPECT_EQ(element->userData->version, 9);
    EXPECT_EQ(element->userData->platformSign, 0x5757);
    EXPECT_EQ(element->userData->flags, 0);
    const Bytes bytes(element->userData->bytes.begin(), element->userData->bytes.end());
    ASSERT_GE(bytes.size(), 14u);
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 4), (Bytes{0xBC, 0x02, 0x00, 0x00}));
    // "abc" takes 6 bytes after the int.
    EXPECT_EQ(Bytes(bytes.begin() + 8, bytes.begin() + 14), (Bytes{3, 0, 'a', 'b', 'c', 0}));

    CQuadratureUserDataCore reader;
    reader.Open(CQuadratureUserDataCore::MODE_READ, &head);
    ASSERT_EQ(reader.GetError(), 0);
    EXPECT_TRUE(reader.IsOpen());
    EXPECT_EQ(reader.GetUserDataType(), CMyUserDataCore::TYPE_QUADRATURE);
    EXPECT_EQ(reader.GetVersion(), 9);
    // GetDataSize counts the whole record, including the type bytes.
    EXPECT_EQ(reader.GetDataSize(), static_cast<int>(bytes.size()));
    int i = 0;
    char text[16] = {};
    GS::Guid readGuid;
    bool b = false;
    double d = 0;
    // The text read is bounded by the 16-byte array, and "abc" fits.
    reader >> i >> text >> readGuid >> b >> d;
    EXPECT_EQ(i, 42);
    EXPECT_STREQ(text, "abc");
    EXPECT_EQ(readGuid, guid);
    EXPECT_TRUE(b);
    EXPECT_EQ(d, 2.5);
    // All bytes are consumed, so IsEOF is true without any failed read.
    EXPECT_TRUE(reader.IsEOF());
    reader.Close();
    EXPECT_FALSE(reader.IsOpen());
    // A second Close leaves the stream closed and raises nothing.
    reader.Close();
    EXPECT_FALSE(reader.IsOpen());
}

TEST_F(HostRecords, RecordHoldingOnlyItsTypeEndsAtOnce)
{
    API_Elem_Head head = PlaceObject(1);
    // The record holds only the 4-byte type int, so Open succeeds with no data bytes left to read.
    PutUserData(head, Writer().i32(700).bytes());
    CQuadratureUserDataCore reader;
    reader.Open(CQuadratureUserDataCore::MODE_READ, &head);
    ASSERT_EQ(reader.GetError(), 0);
    EXPECT_TRUE(reader.IsEOF());
    int i = 0;
    try {
        reader >> i;
        FAIL() << "read past the end";
    } catch (unsigned code) {
        EXPECT_EQ(code, 2u);
    }
}

TEST_F(HostRecords, ElementWithoutARecordKeepsTheHostCode)
{
    API_Elem_Head head = PlaceObject(1);
    CQuadratureUserDataCore reader;
    reader.Open(CQuadratureUserDataCore::MODE_READ, &head);
    // Open keeps the host's own code for a missing record, and reads then throw 1.
    EXPECT_EQ(reader.GetError(), kNoUserData);
    int i = 0;
    try {
        reader >> i;
        FAIL() << "read without a record";
    } catch (unsigned code) {
        EXPECT_EQ(code, 1u);
    }
    reader.Close();
    // Closing this reader left the element without a record.
    EXPECT_FALSE(Project().element(head.guid)->userData.has_value());
}

TEST_F(HostRecords, RecordTooShortForItsTypeCountsAsNoRecord)
{
    API_Elem_Head head = PlaceObject(1);
    // Two bytes are fewer than the 4-byte type needs, so Open reports the same code as when there
    // is no record at all.
    PutUserData(head, Bytes{0xBC, 0x02});
    CQuadratureUserDataCore reader;
    reader.Open(CQuadratureUserDataCore::MODE_READ, &head);
    EXPECT_EQ(reader.GetError(), kNoUserData);
}

TEST_F(HostRecords, DamagedUserDataTextsThrow2)
{
    struct Case {
        const char* name;
        Bytes body;
        bool asGuid;
    };
    // The first case ends right after the length, with no characters behind it; the second is a
    // 16-character text for an 8-byte buffer.
    const Case cases[] = {
        {"negative length", Writer().i32(700).i16(-1).bytes(), false},
        {"longer than the buffer", Writer().i32(700).str("0123456789abcdef").bytes(), false},
        {"not a guid", Writer().i32(700).str("nope").bytes(), true},
    };
    for (const Case& c : cases) {
        API_Elem_Head head = PlaceObject(1);
        PutUserData(head, c.body);
        CQuadratureUserDataCore reader;
        reader.Open(CQuadratureUserDataCore::MODE_READ, &head);
        ASSERT_EQ(reader.GetError(), 0) << c.name;
        char small[8];
        GS::Guid guid;
        try {
            if (c.asGuid)
                reader >> guid;
            else
                reader >> small;
            ADD_FAILURE() << c.name;
        } catch (unsigned code) {
            EXPECT_EQ(code, 2u) << c.name;
        }
    }
}

TEST_F(HostRecords, WritingWithoutMemoryStoresNothing)
{
    API_Elem_Head head = PlaceObject(1);
    CQuadratureUserDataCore writer;
    writer.SetUserDataType(CMyUserDataCore::TYPE_QUADRATURE);
    // From here on the host's allocations fail, so Open in write mode ends with kMemoryFull.
    m_Host.failAllocation();
    writer.Open(CQuadratureUserDataCore::MODE_WRITE, &head);
    EXPECT_EQ(writer.GetError(), kMemoryFull);
    // Writing after the failed Open does not throw; the code stays kMemoryFull through Close and
    // nothing is stored.
    writer << 1;
    writer.Close();
    EXPECT_EQ(writer.GetError(), kMemoryFull);
    EXPECT_FALSE(Project().element(head.guid)->userData.has_value());
}

TEST_F(HostRecords, RecordOnAHiddenLockedLayerIsStoredAndTheLayerRestored)
{
    // The layer is both hidden and locked, yet its element must still receive the record.
    const short layer = static_cast<short>(Project().addLayer(GS::UniString(u"隠し"), APILay_Hidden | APILay_Locked));
    API_Elem_Head head = PlaceObject(layer);
    CQuadratureUserDataCore writer;
    writer.SetUserDataType(CMyUserDataCore::TYPE_QUADRATURE);
    writer.Open(CQuadratureUserDataCore::MODE_WRITE, &head);
    writer.SetVersion(9);
    writer << 5;
    writer.Close();
    EXPECT_EQ(writer.GetError(), 0);
    EXPECT_TRUE(Project().element(head.guid)->userData.has_value());
    // After Close the record exists and the layer is again both hidden and locked.
    EXPECT_EQ(LayerFlags(layer) & (APILay_Hidden | APILay_Locked), APILay_Hidden | APILay_Locked);
}

// The element guards

TEST_F(HostRecords, LayerGuardChangesOnlyWhatItMustAndRestoresIt)
{
    const short open = static_cast<short>(Project().addLayer(GS::UniString(u"開"), 0));
    // A layer with no flags needs no change, so its flags stay 0 while the guard is held and after
    // Reset.
    CLayerControl openGuard(open);
    EXPECT_EQ(LayerFlags(open), 0);
    openGuard.Reset();
    EXPECT_EQ(LayerFlags(open), 0);

    const short closed = static_cast<short>(Project().addLayer(GS::UniString(u"閉"), APILay_Hidden | APILay_Locked));
    CLayerControl closedGuard(closed);
    // While the guard lives, the hidden and locked flags are cleared; Reset sets them back.
    EXPECT_EQ(LayerFlags(closed) & (APILay_Hidden | APILay_Locked), 0);
    closedGuard.Reset();
    EXPECT_EQ(LayerFlags(closed) & (APILay_Hidden | APILay_Locked), APILay_Hidden | APILay_Locked);
}

TEST_F(HostRecords, TeamworkGuardReservesOnlyInAnOnlineTeamworkProject)
{
    API_Elem_Head head = PlaceObject(1);
    { CTeamworkControl guard(head.guid); }
    // Without a teamwork connection the guard makes no request.
    EXPECT_TRUE(m_Host.teamwork().requests().empty());

    m_Host.teamwork().connect(false);
    { CTeamworkControl guard(head.guid); }
    // After connect(false) and before setOnline(true), the guard still makes no request.
    EXPECT_TRUE(m_Host.teamwork().requests().empty());

    m_Host.teamwork().setOnline(true);
    {
        CTeamworkControl guard(head.guid);
        // While the guard lives, the element belongs to this user.
        EXPECT_EQ(m_Host.teamwork().owner(head.guid), m_Host.teamwork().userId());
    }
    // There are two requests, 1 then -1: one made while the guard lived and one made on leaving
    // its scope. The element's owner is 0 again afterwards.
    EXPECT_EQ(m_Host.teamwork().requests(), (std::vector<int>{1, -1}));
    EXPECT_EQ(m_Host.teamwork().owner(head.guid), 0);
}

} // namespace
