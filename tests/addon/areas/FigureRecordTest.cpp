/*
 * Tests the per-figure record that Save and Load keep in an element's user data inside an emulated
 * host. It covers a round trip of the common part, reading older record versions, accepting a
 * missing record, rejecting short or out-of-range records, linking old records to their automatic
 * area by figure code, and saving repaired numbers. Place adds a placed object and points the
 * figure's GUID and layer at it, so Save writes to that element. Put then overwrites that
 * element's user data with hand-built bytes of a chosen version, which Load reads back through the
 * same head.
 */
#include "AreaTestSupport.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <filesystem>

#include "addon/document/QuadratureUserData.hpp"
#include "host/emulator/Host.hpp"
#include "host/emulator/project/Project.hpp"

namespace {

using areatest::PatternDoc;
using areatest::TestFigure;

// A running host with one placed object per figure.
class FigureRecord : public ::testing::Test {
protected:
    FigureRecord()
    {
        m_Root = areatest::FreshRoot("areas-userdata");
        m_Host = std::make_unique<host::Host>(m_Root);
    }

    // Adds an object on story 0 and binds the figure to it. The returned head is what Load is
    // given.
    API_Elem_Head Place(TestFigure& figure)
    {
        API_Elem_Head head{};
        head.guid = m_Host->project().addObject(0, 0, API_Coord{1.0, 2.0}, 1);
        head.layer = 1;
        head.typeID = API_ObjectID;
        figure.m_ElementGuid = APIGuid2GSGuid(head.guid);
        figure.m_Layer = 1;
        return head;
    }

    // Replaces whatever Save stored on the element. The version set here selects the layout Load
    // expects.
    void Put(const API_Elem_Head& head, std::vector<unsigned char> bytes, short version)
    {
        host::StoredUserData data;
        data.version = version;
        data.platformSign = 0x5757;
        data.bytes.assign(bytes.begin(), bytes.end());
        m_Host->project().element(head.guid)->userData = data;
    }

    std::filesystem::path m_Root;
    std::unique_ptr<host::Host> m_Host;
    PatternDoc d;
};

// Little-endian pieces of a hand-built record.
struct Bytes {
    Bytes& i32(int v)
    {
        for (int k = 0; k < 4; ++k)
            b.push_back(static_cast<unsigned char>((static_cast<unsigned>(v) >> (8 * k)) & 0xFF));
        return *this;
    }
    Bytes& boolean(bool v)
    {
        b.push_back(v ? 1 : 0);
        return *this;
    }
    Bytes& text(const char* t)
    {
        const std::size_t n = std::strlen(t);
        b.push_back(static_cast<unsigned char>(n & 0xFF));
        b.push_back(static_cast<unsigned char>(n >> 8));
        b.insert(b.end(), t, t + n);
        b.push_back(0);
        return *this;
    }
    std::vector<unsigned char> b;
};

TEST_F(FigureRecord, SaveAndLoadTheCommonPart)
{
    // The arguments are document, code 12, a 0, item number 4 and the diamond mark.
    TestFigure figure(&d.doc, 12, 0, 4, CItemType1Table::ITEMTYPE_DIAMOND);
    API_Elem_Head head = Place(figure);
    figure.m_SortIndex = 3;
    figure.m_RoundType = CRoundTypeTable::ROUNDTYPE_UP;
    figure.m_Cr[1].m_bMark = true;
    figure.m_bAutoCr = false;
    figure.m_AutoArea.m_Operator = COperatorTable::OPERATOR_MINUS;
    figure.m_AutoArea.m_Guid = GS::Guid("01234567-89ab-cdef-0123-456789abcdef");
    ASSERT_EQ(figure.Save(), 0);

    // The loaded figure starts blank with code 0, so every field checked below must have come from
    // the record.
    TestFigure loaded(&d.doc, 0, 0);
    ASSERT_EQ(loaded.Load(&d.doc, &head), 0);
    EXPECT_EQ(loaded.m_Code, 12);
    EXPECT_EQ(loaded.m_ItemNo, 4);
    EXPECT_EQ(loaded.m_SortIndex, 3);
    EXPECT_EQ(loaded.m_ItemType1, CItemType1Table::ITEMTYPE_DIAMOND);
    EXPECT_EQ(loaded.m_RoundType, CRoundTypeTable::ROUNDTYPE_UP);
    EXPECT_EQ(loaded.m_Cr, figure.m_Cr);
    EXPECT_FALSE(loaded.m_bAutoCr);
    EXPECT_EQ(loaded.m_AutoArea, figure.m_AutoArea);
    EXPECT_EQ(loaded.m_ElementGuid, figure.m_ElementGuid);
}

TEST_F(FigureRecord, OlderVersionsAndMissingRecords)
{
    TestFigure figure(&d.doc, 0, 0);
    API_Elem_Head head = Place(figure);
    // No record: success with nothing read.
    EXPECT_EQ(figure.Load(&d.doc, &head), 0);
    EXPECT_EQ(figure.m_Code, 0);

    // Version 3: code, mark, numbering, rounding, sort index, item number,
    // marks; the automatic line breaks stay on.
    Put(head, Bytes().i32(700).i32(21).i32(2).i32(1).i32(4).i32(5).i32(6).i32(1).boolean(true).b, 3);
    ASSERT_EQ(figure.Load(&d.doc, &head), 0);
    EXPECT_EQ(figure.m_Code, 21);
    EXPECT_EQ(figure.m_SortIndex, 5);
    EXPECT_EQ(figure.m_ItemNo, 6);
    EXPECT_TRUE(figure.m_bAutoCr);
    // The mark count of 1 followed by one boolean gives m_Cr exactly one entry.
    EXPECT_EQ(figure.m_Cr.size(), 1u);

    // Version 6: the automatic area's GUID without an operator, then the type.
    Put(head,
        Bytes().i32(700).text("01234567-89AB-CDEF-0123-456789ABCDEF").i32(8).i32(22).i32(1).i32(1).i32(4).i32(0)
            .i32(0).i32(0).b,
        6);
    ASSERT_EQ(figure.Load(&d.doc, &head), 0);
    EXPECT_EQ(figure.m_Type, CArea1Object::TYPE_CIRCLE);
    EXPECT_EQ(figure.m_Code, 22);
    EXPECT_EQ(figure.m_AutoArea.m_Guid, GS::Guid("01234567-89ab-cdef-0123-456789abcdef"));

    // Version 1 of only the type: nothing read.
    Put(head, Bytes().i32(700).b, 1);
    // A version-1 record ends before the code, so the values from the previous load, such as code
    // 22, stay.
    EXPECT_EQ(figure.Load(&d.doc, &head), 0);
    EXPECT_EQ(figure.m_Code, 22);

    // A mark count the record cannot hold fails the load.
    Put(head, Bytes().i32(700).i32(21).i32(2).i32(1).i32(4).i32(5).i32(6).i32(100000000).b, 3);
    EXPECT_NE(figure.Load(&d.doc, &head), 0);
    // A short record fails too.
    Put(head, Bytes().i32(700).i32(21).i32(2).b, 3);
    EXPECT_NE(figure.Load(&d.doc, &head), 0);
    // So do codes no document reaches: the figure counter takes the largest.
    // Such a code is not kept: the figure's own stays.
    for (int code : {INT_MIN, CQuadratureParam::kMaxCode + 1, INT_MAX}) {
        figure.m_Code = 21;
        Put(head, Bytes().i32(700).i32(code).i32(2).i32(1).i32(4).i32(5).i32(6).i32(0).b, 3);
        // Each code is outside the range Load accepts, from INT_MIN up to kMaxCode + 1 and
        // INT_MAX.
        EXPECT_NE(figure.Load(&d.doc, &head), 0) << code;
        EXPECT_EQ(figure.m_Code, 21) << code;
    }
}

// Version-3 records hold no area GUID, so Load searches story 0's automatic areas for one whose
// m_OldCodeList lists the figure's code, and links to it with +. Version-6 records name the area
// but not the operator, so + is set only when that area lists the code.
TEST_F(FigureRecord, OldRecordsFindTheirAutomaticAreaByCode)
{
    // Two areas of story 0 whose old records listed figure codes.
    API_Elem_Head areaHeads[2]{};
    // Each area is built from the head of its own placed object, and the figure's GUID is matched
    // against it.
    CAutoAreaParamArray& areas = d.doc.m_FloorParamArray.Search(0)->m_AutoAreaArray;
    const std::vector<int> listed[2] = {{21}, {30}};
    for (int i = 0; i < 2; ++i) {
        areaHeads[i].guid = m_Host->project().addObject(0, 0, API_Coord{0.0, 0.0});
        CAutoAreaParam area(&areaHeads[i]);
        area.m_OldCodeList = listed[i];
        areas.push_back(area);
    }
    const GS::Guid first = APIGuid2GSGuid(areaHeads[0].guid);
    const GS::Guid second = APIGuid2GSGuid(areaHeads[1].guid);
    // The second area's GUID as text, so the version-6 records can name it.
    const std::string secondText = second.ToUniString().ToCStr().Get();
    auto v3 = [](int code) { return Bytes().i32(700).i32(code).i32(1).i32(1).i32(4).i32(0).i32(0).i32(0).b; };
    auto v6 = [&](int code) {
        return Bytes().i32(700).text(secondText.c_str()).i32(1).i32(code).i32(1).i32(1).i32(4).i32(0).i32(0).i32(0).b;
    };
    struct Case {
        std::vector<unsigned char> record;
        short version;
        GS::Guid guid;
        COperatorTable::OPERATOR op;
    };
    const std::vector<Case> cases{
        {v3(21), 3, first, COperatorTable::OPERATOR_PLUS},  // listed: the area and +
        {v3(22), 3, GS::Guid(), COperatorTable::OPERATOR_NONE}, // listed nowhere
        {v6(30), 6, second, COperatorTable::OPERATOR_PLUS},  // its area lists it
        {v6(31), 6, second, COperatorTable::OPERATOR_NONE},  // its area does not
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        TestFigure figure(&d.doc, 0, 0);
        API_Elem_Head head = Place(figure);
        Put(head, c.record, c.version);
        // Each case uses a newly placed figure, so no earlier record or link carries over.
        ASSERT_EQ(figure.Load(&d.doc, &head), 0);
        EXPECT_EQ(figure.m_AutoArea.m_Guid, c.guid);
        EXPECT_EQ(figure.m_AutoArea.m_Operator, c.op);
    }
    // Without a document nothing is completed.
    TestFigure figure(&d.doc, 0, 0);
    API_Elem_Head head = Place(figure);
    Put(head, v3(21), 3);
    // With no document there are no areas to search, so the version-3 record leaves the GUID null.
    ASSERT_EQ(figure.Load(nullptr, &head), 0);
    EXPECT_TRUE(figure.m_AutoArea.m_Guid.IsNull());
}

// With a running host, the repairs write each changed figure's record: the third figure's sort
// index 7 becomes 2, and, with the gapless option, its number 3 becomes 2. Both calls return 0
// because every save succeeds, and loading the third element's user data shows the repaired
// values.
TEST_F(FigureRecord, RepairsSaveTheChangedFigures)
{
    d.doc.m_EnvParam.m_bItemNoFromFirst = true;
    CArea1ObjectArray& list = d.doc.m_FloorParamArray.Search(0)->m_Area1ObjectArray;
    std::vector<API_Elem_Head> heads;
    for (int n : {0, 1, 3}) {
        TestFigure* figure = d.AddFigure(0, 100, n);
        heads.push_back(Place(*figure));
        ASSERT_EQ(figure->Save(), 0);
    }
    list.back()->m_SortIndex = 7;
    EXPECT_EQ(list.SetSortIndex(), 0);
    EXPECT_EQ(list.CheckItemNo(&d.doc), 0);
    TestFigure loaded(&d.doc, 0, 0);
    ASSERT_EQ(loaded.Load(&d.doc, &heads[2]), 0);
    EXPECT_EQ(loaded.m_ItemNo, 2);
    EXPECT_EQ(loaded.m_SortIndex, 2);
}

} // namespace
