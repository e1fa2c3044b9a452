/*
 * Exercises CGSArchive2, which reads and writes a named module-data record of the project. Open
 * loads a stored record for reading, while Save(version) starts a writer whose bytes are stored,
 * with that version, when the archive object is destroyed. Each Serialize overload moves one value
 * in either direction, so the tests write with one archive, let it leave its scope, and read the
 * same record back with a second. Failures come out as thrown unsigned codes: 1 when reading
 * without an opened record, and 2 when the record runs out or a stored length does not fit.
 */
#include "platform/archive/GSArchive2.hpp"

#include "support/ProjectFixture.hpp"

#include <cstring>
#include <vector>

namespace {

class GSArchive2Test : public platformtest::ProjectFixture {
protected:
    // Writes a record straight through the module-data API so that reads can be tested on exact
    // bytes; the handle it allocates is released after the store call, and an empty vector stores
    // a zero-sized handle.
    void store(const char* name, const std::vector<char>& bytes, int version = 1000)
    {
        API_ModulData rec{};
        rec.dataVersion = version;
        rec.platformSign = GS_ACTUAL_PLATFORM_SIGN;
        rec.dataHdl = BMAllocateHandle(static_cast<GSSize>(bytes.size()), 0, 0);
        if (!bytes.empty())
            std::memcpy(*rec.dataHdl, bytes.data(), bytes.size());
        ASSERT_EQ(ACAPI_ModulData_Store(&rec, GS::UniString(name)), NoError);
        BMKillHandle(&rec.dataHdl);
    }
    // Gives the stored bytes of a record, or an empty vector when there is none, so here a missing
    // record and an empty one look alike.
    std::vector<char> stored(const char* name)
    {
        const host::StoredModule* m = project().moduleData(GS::UniString(name));
        return m != nullptr ? m->bytes : std::vector<char>{};
    }
    // Runs f and returns the unsigned code it throws, or 0 when it returns normally; exceptions of
    // any other type pass through.
    static unsigned thrown(const std::function<void()>& f)
    {
        try {
            f();
        } catch (unsigned code) {
            return code;
        }
        return 0;
    }
};

TEST_F(GSArchive2Test, SixBytesReadAsInt32AndInt16ThenAFurtherReadThrows2)
{
    // Little-endian: bytes 1,0,0,0 make the int 1 and bytes 2,0 make the short 2, which leaves
    // nothing for the third read.
    store("rec", {1, 0, 0, 0, 2, 0});
    CGSArchive2 ar("rec");
    ASSERT_TRUE(ar.Open());
    EXPECT_TRUE(ar.IsLoading());
    int i = 0;
    short s = 0;
    ar.Serialize(i);
    ar.Serialize(s);
    EXPECT_EQ(i, 1);
    EXPECT_EQ(s, 2);
    EXPECT_EQ(thrown([&] { ar.Serialize(s); }), 2u);
}

TEST_F(GSArchive2Test, ReadAfterFailedOpenThrows1)
{
    CGSArchive2 ar("missing");
    EXPECT_FALSE(ar.Open());
    int i = 0;
    // A failed Open leaves nothing to read from, and that gives code 1 rather than the 2 of an
    // exhausted record.
    EXPECT_EQ(thrown([&] { ar.Serialize(i); }), 1u);
    EXPECT_FALSE(CGSArchive2::IsHaveData("missing"));
}

TEST_F(GSArchive2Test, WritesRawValuesAndTextFormsAndStoresOnDestruction)
{
    {
        CGSArchive2 ar("out");
        ar.Save(1000);
        bool b = true;
        double d = 1.5;
        char abc[8] = "abc";
        GS::UniString empty;
        std::string bytes = "xy";
        ar.Serialize(b);
        ar.Serialize(d);
        ar.Serialize(abc, sizeof(abc));
        ar.Serialize(empty);
        ar.Serialize(bytes);
        // 1 for the bool, 8 for the double, 6 for the 16-bit length with three letters and a NUL,
        // 5 for the empty text and 7 for the two-byte string, 27 bytes in all.
        EXPECT_EQ(ar.GetSize(), 1 + 8 + 6 + 5 + 7);
    }
    // The record exists only now, because it was written when ar left its scope, and it carries
    // the version given to Save.
    const host::StoredModule* m = project().moduleData("out");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->version, 1000);
    EXPECT_EQ(m->platformSign, 22359);
    const std::vector<char>& b = m->bytes;
    ASSERT_EQ(b.size(), 27u);
    EXPECT_EQ(b[0], 1);
    // "abc": 16-bit length 3, the letters and the NUL.
    EXPECT_EQ(std::vector<char>(b.begin() + 9, b.begin() + 15), (std::vector<char>{3, 0, 'a', 'b', 'c', 0}));
    // An empty text: a 32-bit 0 and one NUL.
    EXPECT_EQ(std::vector<char>(b.begin() + 15, b.begin() + 20), (std::vector<char>{0, 0, 0, 0, 0}));

    CGSArchive2 in("out");
    ASSERT_TRUE(in.Open());
    EXPECT_EQ(in.GetVersion(), 1000);
    bool rb = false;
    double rd = 0;
    char rabc[8] = {};
    // Starts non-empty so the check below proves that the read replaced it.
    GS::UniString re("x");
    std::string rbytes;
    in.Serialize(rb);
    in.Serialize(rd);
    in.Serialize(rabc, sizeof(rabc));
    in.Serialize(re);
    in.Serialize(rbytes);
    EXPECT_TRUE(rb);
    EXPECT_EQ(rd, 1.5);
    EXPECT_STREQ(rabc, "abc");
    EXPECT_TRUE(re.IsEmpty());
    EXPECT_EQ(rbytes, "xy");
}

TEST_F(GSArchive2Test, WriterThatWritesNothingStoresAnEmptyRecord)
{
    {
        CGSArchive2 ar("empty");
        ar.Save(7);
    }
    const host::StoredModule* m = project().moduleData("empty");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->version, 7);
    EXPECT_EQ(m->platformSign, 22359);
    EXPECT_TRUE(m->bytes.empty());
    // A writer that writes nothing still stores a record, and IsHaveData reports that record even
    // though it holds no bytes.
    EXPECT_TRUE(CGSArchive2::IsHaveData("empty"));
}

TEST_F(GSArchive2Test, JapaneseTextSurvivesThroughTheDefaultCharacterSet)
{
    // Saved without naming a character set, so the default conversion must carry all three
    // characters both ways.
    GS::UniString text("求積表", CC_UTF8);
    {
        CGSArchive2 ar("jp");
        ar.Save(1);
        ar.Serialize(text);
    }
    // Shift-JIS: two bytes a character.
    EXPECT_EQ(stored("jp").size(), 4u + 6u + 1u);
    CGSArchive2 in("jp");
    ASSERT_TRUE(in.Open());
    GS::UniString back;
    in.Serialize(back);
    EXPECT_EQ(back, text);
}

// Stored lengths that do not fit the reader's buffer or the record.
TEST_F(GSArchive2Test, OverlongStoredLengthsThrow2WithoutOverrun)
{
    // Each case is a whole record, and form picks the reader: a buffer of 4 chars with a 16-bit
    // length, a byte string with a 32-bit length, or a layer name with a 16-bit length.
    struct Case {
        const char* what;
        std::vector<char> bytes;
        int form;  // 0 character buffer of 4, 1 byte string, 2 attribute name
    };
    // 0x2C,0x01 is the 16-bit length 300, and 301 name bytes follow it, so this record is not
    // short: the length alone is refused.
    std::vector<char> longName{static_cast<char>(0x2C), 0x01};  // 300 bytes claimed
    longName.resize(2 + 301, 'n');
    // 0xFF,0xFF is the 16-bit length -1; the third case claims 3 bytes with only 1 present;
    // 0xFF,0xFF,0x7F,0 is the 32-bit length 8388607 with one byte behind it; four 0xFF bytes give
    // -1.
    const Case cases[] = {
        {"buffer too small", {5, 0, 'a', 'b', 'c', 'd', 'e', 0}, 0},
        {"negative length", {static_cast<char>(0xFF), static_cast<char>(0xFF), 0}, 0},
        {"past the record", {3, 0, 'a'}, 0},
        {"byte string past the record", {static_cast<char>(0xFF), static_cast<char>(0xFF), 0x7F, 0, 'a'}, 1},
        {"byte string negative", {static_cast<char>(0xFF), static_cast<char>(0xFF), static_cast<char>(0xFF),
                                  static_cast<char>(0xFF)}, 1},
        {"attribute name of 300 bytes", longName, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Rewritten on each pass, so each case opens its own bytes.
        store("bad", c.bytes);
        CGSArchive2 ar("bad");
        ASSERT_TRUE(ar.Open());
        // Filled with 'x' so that a copy made before the length check would show up in the last
        // byte.
        char small[4] = {'x', 'x', 'x', 'x'};
        std::string s;
        short index = 5;
        unsigned code = thrown([&] {
            if (c.form == 0)
                ar.Serialize(small, sizeof(small));
            else if (c.form == 1)
                ar.Serialize(s);
            else
                ar.SerializeAttribute(API_LayerID, index, CC_Default);
        });
        EXPECT_EQ(code, 2u);
        EXPECT_EQ(small[3], 'x');
    }
}

TEST_F(GSArchive2Test, AttributesAreStoredByNameAndFoundAgainByName)
{
    short solka = layer("ソルカ");
    {
        CGSArchive2 ar("attr");
        ar.Save(1);
        ar.SerializeAttribute(API_LayerID, solka, CC_UTF8);
    }
    std::vector<char> b = stored("attr");
    ASSERT_EQ(b.size(), 2u + 9u + 1u);  // UTF-8: three bytes a character
    // Only the name is stored, not the index; the first byte is the low half of its 16-bit length
    // of 9.
    EXPECT_EQ(b[0], 9);

    CGSArchive2 in("attr");
    ASSERT_TRUE(in.Open());
    short found = 0;
    in.SerializeAttribute(API_LayerID, found, CC_UTF8);
    EXPECT_EQ(found, solka);

    // A name no layer bears reads as no attribute.
    project().attribute(API_LayerID, solka)->name = u"other";
    CGSArchive2 again("attr");
    ASSERT_TRUE(again.Open());
    // Set to 7 so that the 0 read below can only come from the reader.
    found = 7;
    again.SerializeAttribute(API_LayerID, found, CC_UTF8);
    EXPECT_EQ(found, 0);
}

TEST_F(GSArchive2Test, BrepKindIsItsSixteenBitValue)
{
    {
        CGSArchive2 ar("kind");
        ar.Save(1000);
        CBrep2QEL::TYPE kind = CBrep2QEL::TYPE_BREP;
        CBrep2QEL::TYPE other = static_cast<CBrep2QEL::TYPE>(-2);
        ar.Serialize(kind);
        ar.Serialize(other);
    }
    // TYPE_BREP is stored as the 16-bit value 1, and -2 as its two's-complement bytes with the low
    // byte first.
    EXPECT_EQ(stored("kind"), (std::vector<char>{1, 0, -2, -1}));
    CGSArchive2 ar("kind");
    ASSERT_TRUE(ar.Open());
    CBrep2QEL::TYPE kind = CBrep2QEL::TYPE_AREA, other = CBrep2QEL::TYPE_AREA;
    ar.Serialize(kind);
    ar.Serialize(other);
    EXPECT_EQ(kind, CBrep2QEL::TYPE_BREP);
    // The 16-bit value is sign-extended when read, so -2 comes back as -2.
    EXPECT_EQ(static_cast<int>(other), -2);
    // One byte left: the read throws 2 and the value stays.
    store("short", {1});
    CGSArchive2 shortRec("short");
    ASSERT_TRUE(shortRec.Open());
    EXPECT_EQ(thrown([&] { shortRec.Serialize(kind); }), 2u);
    EXPECT_EQ(kind, CBrep2QEL::TYPE_BREP);
}

} // namespace
