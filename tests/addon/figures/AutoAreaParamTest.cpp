// Automatic areas' records on elements and in the hotlink lists, the
// elements that qualify, their outlines, the model scan and the texts.

#include <gtest/gtest.h>

#include <memory>

#include "AutoAreaTestSupport.hpp"
#include "addon/document/FileArchive.hpp"

namespace {

using testauto::Bytes;
using testauto::kSquare;

// A triangle-typed figure whose mark and numbering come straight from the int arguments, with an
// empty equation and a fixed original area of 100, so a test can plant figures with chosen marks
// under an area.
class MarkedFigure : public CArea1Object {
public:
    MarkedFigure(CQuadratureParam* p, int code, int mark, int numbering) :
        CArea1Object(p, TYPE_TRIANGLE, code, static_cast<CItemType1Table::ITEMTYPE>(mark),
                     static_cast<CItemType2Table::ITEMTYPE>(numbering), 0) {}
    GS::UniString GetEquation(CQuadratureParam*, bool, double) override { return {}; }
    long long GetOrgArea(CQuadratureParam*) override { return 100; }
};

class AutoAreaRecord : public testauto::AutoAreaTest {
protected:
    // Builds a MarkedFigure bound to the area's guid with the plus operator, hands it to the
    // document through AddArea1 and lists the returned pointer on story 0. The guid and operator
    // are set before the move, because the unique_ptr is empty afterwards.
    CArea1Object* AddFigure(const API_Guid& area, int code, int mark, int numbering)
    {
        auto figure = std::make_unique<MarkedFigure>(&m_Doc, code, mark, numbering);
        figure->m_AutoArea.m_Guid = APIGuid2GSGuid(area);
        figure->m_AutoArea.m_Operator = COperatorTable::OPERATOR_PLUS;
        CArea1Object* placed = m_Doc.AddArea1(std::move(figure));
        m_Doc.m_FloorParamArray.Search(0)->m_Area1ObjectArray.push_back(placed);
        return placed;
    }

    // Each test starts with one zone on story 0, whose zone name shows up in the composed names
    // checked in the text tests.
    API_Guid m_Zone = Project().addZone(0, kSquare, GS::UniString(u"会議室"));
};

TEST_F(AutoAreaRecord, AWrittenRecordIsVersionNineAndReadsBack)
{
    API_Elem_Head head = Head(m_Zone);
    CAutoAreaParam area(&head);
    area.m_ItemType1 = static_cast<CItemType1Table::ITEMTYPE>(3);
    area.m_ItemType2 = static_cast<CItemType2Table::ITEMTYPE>(2);
    CAutoCutType cut;
    cut.m_Type = CAutoCutType::AUTOCUTTYPE_MAINDIRECTION;
    cut.m_bHole = false;
    cut.m_bCross = true;
    ASSERT_EQ(area.Save(&m_Doc, cut), 0);
    EXPECT_EQ(Project().element(m_Zone)->userData->version, 9);
    // The written body is the 4-byte leading value 700, the cut type (MAINDIRECTION stored as 4),
    // three one-byte flags, then mark 3 and numbering 2, each int in little-endian order.
    EXPECT_EQ(Stored(m_Zone),
              Bytes().i32(700).i32(4).b(false).b(true).b(true).i32(3).i32(2).bytes());

    // A fresh object over the same head shows that the values come from the stored record and not
    // from the writer.
    CAutoAreaParam read(&head);
    EXPECT_TRUE(read.IsHaveData(&m_Doc));
    ASSERT_EQ(read.Load(&m_Doc), 0);
    EXPECT_EQ(read.m_AutoCutType, cut);
    EXPECT_EQ(read.m_ItemType1, 3);
    EXPECT_EQ(read.m_ItemType2, 2);
}

TEST_F(AutoAreaRecord, OlderVersionsReadTheirFields)
{
    struct Case {
        short version;
        std::vector<char> body;
        std::vector<int> oldCodes;
        CAutoCutType::AUTOCUTTYPE cut;
        bool holes;
        int mark;
    };
    // The layouts these rows expect: version 2 holds only the old-code count and codes, so the cut
    // is NONE with holes on; version 4 adds the cut type (3 reads as VERTICAL); version 5 adds a
    // hole byte; version 6 adds mark and numbering; version 8 drops the old-code list and starts
    // with the cut type.
    const std::vector<Case> cases{
        {2, Bytes().i32(700).i32(2).i32(11).i32(12).bytes(), {11, 12}, CAutoCutType::AUTOCUTTYPE_NONE, true, 0},
        {4, Bytes().i32(700).i32(1).i32(5).i32(3).bytes(), {5}, CAutoCutType::AUTOCUTTYPE_VERTICAL, false, 0},
        {5, Bytes().i32(700).i32(0).i32(2).b(false).bytes(), {}, CAutoCutType::AUTOCUTTYPE_HORIZONTAL, false, 0},
        {6, Bytes().i32(700).i32(0).i32(2).b(true).i32(4).i32(1).bytes(), {}, CAutoCutType::AUTOCUTTYPE_HORIZONTAL,
         true, 4},
        {8, Bytes().i32(700).i32(3).b(false).i32(5).i32(2).bytes(), {}, CAutoCutType::AUTOCUTTYPE_VERTICAL, false, 5},
    };
    for (const Case& c : cases) {
        // Each row overwrites the zone's record and reads it into a fresh object; the version is
        // streamed into every failure message to name the row.
        PutUserData(m_Zone, c.version, c.body);
        API_Elem_Head head = Head(m_Zone);
        CAutoAreaParam area(&head);
        ASSERT_EQ(area.Load(&m_Doc), 0) << c.version;
        EXPECT_EQ(area.m_OldCodeList, c.oldCodes) << c.version;
        EXPECT_EQ(area.m_AutoCutType.m_Type, c.cut) << c.version;
        EXPECT_EQ(area.m_AutoCutType.m_bHole, c.holes) << c.version;
        // Without a mark the document's defaults complete the record.
        EXPECT_EQ(area.m_ItemType1, c.mark != 0 ? c.mark : m_Doc.m_ItemType1) << c.version;
    }
}

TEST_F(AutoAreaRecord, AVersionFourRecordTakesTheMarksOfItsFirstFigureAndIsWrittenAgain)
{
    // No old codes, cut type 2, and no marks at all.
    PutUserData(m_Zone, 4, Bytes().i32(700).i32(0).i32(2).bytes());
    // The first figure has mark 0 and is passed over; the second, with mark 5 and numbering 2,
    // supplies both values, so the third's 6 and 3 are never used.
    AddFigure(m_Zone, 1, 0, 1);
    AddFigure(m_Zone, 2, 5, 2);
    AddFigure(m_Zone, 3, 6, 3);
    API_Elem_Head head = Head(m_Zone);
    CAutoAreaParam area(&head);
    ASSERT_EQ(area.Load(&m_Doc), 0);
    EXPECT_EQ(area.m_ItemType1, 5);
    EXPECT_EQ(area.m_ItemType2, 2);
    // Loading also rewrites the record as version 9: cut 2, flags false, false, true, then 5 and
    // 2.
    EXPECT_EQ(Project().element(m_Zone)->userData->version, 9);
    EXPECT_EQ(Stored(m_Zone), Bytes().i32(700).i32(2).b(false).b(false).b(true).i32(5).i32(2).bytes());
}

TEST_F(AutoAreaRecord, AMissingNumberingStyleTakesBothFromTheDocument)
{
    // Numbering 0 counts as missing, and then the stored mark 3 is discarded too, so both values
    // come from the document: 2 and 4.
    PutUserData(m_Zone, 9, Bytes().i32(700).i32(1).b(true).b(false).b(true).i32(3).i32(0).bytes());
    m_Doc.m_ItemType1 = static_cast<CItemType1Table::ITEMTYPE>(2);
    m_Doc.m_ItemType2 = static_cast<CItemType2Table::ITEMTYPE>(4);
    API_Elem_Head head = Head(m_Zone);
    CAutoAreaParam area(&head);
    ASSERT_EQ(area.Load(&m_Doc), 0);
    EXPECT_EQ(area.m_ItemType1, 2);
    EXPECT_EQ(area.m_ItemType2, 4);
}

TEST_F(AutoAreaRecord, DamagedAndEmptyRecords)
{
    API_Elem_Head head = Head(m_Zone);
    // No record at all: success with nothing read.
    CAutoAreaParam none(&head);
    EXPECT_FALSE(none.IsHaveData(&m_Doc));
    EXPECT_EQ(none.Load(&m_Doc), 0);

    // An old code count the record cannot hold.
    PutUserData(m_Zone, 3, Bytes().i32(700).i32(1 << 28).bytes());
    CAutoAreaParam huge(&head);
    // 2^28 codes would need 1 GiB of body after the 8 bytes given; Load fails and leaves the list
    // empty rather than part-filled.
    EXPECT_NE(huge.Load(&m_Doc), 0);
    EXPECT_TRUE(huge.m_OldCodeList.empty());

    // A record cut short keeps what was read.
    PutUserData(m_Zone, 9, Bytes().i32(700).i32(3).b(false).bytes());
    CAutoAreaParam shortRecord(&head);
    // The body ends after cut type 3 and one flag; Load reports failure yet keeps the VERTICAL it
    // had already read.
    EXPECT_NE(shortRecord.Load(&m_Doc), 0);
    EXPECT_EQ(shortRecord.m_AutoCutType.m_Type, CAutoCutType::AUTOCUTTYPE_VERTICAL);

    // Shorter than the type field: no record.
    PutUserData(m_Zone, 9, {1, 2});
    // Two bytes cannot hold the 4-byte leading field.
    EXPECT_FALSE(CAutoAreaParam(&head).IsHaveData(&m_Doc));

    // The empty record marks a released area.
    CAutoAreaParam released(&head);
    // Save with a default cut writes a full record; ClearData then cuts it down to the leading
    // value alone, which IsHaveData treats as absent and Load reads as success with a default cut.
    ASSERT_EQ(released.Save(&m_Doc, CAutoCutType()), 0);
    EXPECT_TRUE(released.IsHaveData(&m_Doc));
    ASSERT_EQ(released.ClearData(&m_Doc), 0);
    EXPECT_EQ(Stored(m_Zone), Bytes().i32(700).bytes());
    EXPECT_FALSE(released.IsHaveData(&m_Doc));
    CAutoAreaParam fresh(&head);
    EXPECT_EQ(fresh.Load(&m_Doc), 0);
    EXPECT_EQ(fresh.m_AutoCutType, CAutoCutType());
}

TEST_F(AutoAreaRecord, HotlinkedElementsKeepTheirRecordsInTheStory)
{
    // A nonzero hotlink guid sends Save to story 0's hotlink list instead of the element's user
    // data.
    Project().element(m_Zone)->elem.header.hotlinkGuid = API_Guid{7, 0, 0, 0, 0, {}};
    API_Elem_Head head = Head(m_Zone);
    CAutoAreaParam area(&head);
    area.m_ItemType1 = static_cast<CItemType1Table::ITEMTYPE>(2);
    CAutoCutType cut;
    cut.m_Type = CAutoCutType::AUTOCUTTYPE_VERTICAL;
    ASSERT_EQ(area.Save(&m_Doc, cut), 0);
    // The second Save for the same element must replace its entry, not append one, as the size of
    // 1 confirms.
    ASSERT_EQ(area.Save(&m_Doc, cut), 0);
    EXPECT_FALSE(Project().element(m_Zone)->userData.has_value());
    CHotLinkParamArray& links = m_Doc.m_FloorParamArray.Search(0)->m_HotLinkArray;
    ASSERT_EQ(links.size(), 1u);
    EXPECT_TRUE(area.IsHaveData(&m_Doc));

    CAutoAreaParam read(&head);
    ASSERT_EQ(read.Load(&m_Doc), 0);
    EXPECT_EQ(read.m_AutoCutType.m_Type, CAutoCutType::AUTOCUTTYPE_VERTICAL);

    // ClearData removes the hotlink entry, after which IsHaveData is false.
    ASSERT_EQ(area.ClearData(&m_Doc), 0);
    EXPECT_TRUE(links.empty());
    EXPECT_FALSE(area.IsHaveData(&m_Doc));
}

TEST_F(AutoAreaRecord, TheHotlinkListKeepsOnlyElementsStillHotlinked)
{
    // Only this zone carries a hotlink guid; m_Zone has none.
    const API_Guid linked = Project().addZone(0, kSquare, GS::UniString(u"A"));
    Project().element(linked)->elem.header.hotlinkGuid = API_Guid{9, 0, 0, 0, 0, {}};
    CHotLinkParamArray list;
    list.push_back(CAutoAreaParam(&Project().element(linked)->elem.header));
    list.push_back(CAutoAreaParam(&Project().element(m_Zone)->elem.header));
    list.back().m_AutoCutType.m_Type = CAutoCutType::AUTOCUTTYPE_VERTICAL;
    const auto path = m_Folder / "links.dat";
    const GS::UniString text(path.string().c_str(), CC_UTF8);
    {
        CFileArchiveNew out;
        ASSERT_EQ(out.Save(text, 1047), 0);
        // The list is written twice and read twice in the same order, so the archive stays aligned
        // and GetError ends at 0.
        list.Serialize(out);
        list.Serialize(out);
    }
    CFileArchiveNew in;
    ASSERT_EQ(in.Open(text), 0);
    CHotLinkParamArray read;
    read.Serialize(in);
    read.Serialize(in);
    EXPECT_EQ(in.GetError(), 0);
    // After both reads one record remains: the entry for m_Zone, whose element has no hotlink
    // guid, is dropped on reading.
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read.front().m_Head.guid, linked);
}

TEST_F(AutoAreaRecord, ReadHotlinkRecordsTakeTheStoryOfTheirElements)
{
    Project().addStory(1, 3.0, GS::UniString(u"2F"));
    const API_Guid upper = Project().addZone(1, kSquare, GS::UniString(u"B"));
    Project().element(upper)->elem.header.hotlinkGuid = API_Guid{9, 0, 0, 0, 0, {}};
    CHotLinkParamArray list;
    list.push_back(CAutoAreaParam(&Project().element(upper)->elem.header));
    const auto path = m_Folder / "upper.dat";
    const GS::UniString text(path.string().c_str(), CC_UTF8);
    {
        CFileArchiveNew out;
        ASSERT_EQ(out.Save(text, 1047), 0);
        list.Serialize(out);
    }
    CFileArchiveNew in;
    ASSERT_EQ(in.Open(text), 0);
    CHotLinkParamArray read;
    read.Serialize(in);
    ASSERT_EQ(read.size(), 1u);
    // The read record reports story 1 and the zone type of its element.
    EXPECT_EQ(read.front().m_Head.floorInd, 1);
    EXPECT_EQ(read.front().m_Head.typeID, API_ZoneID);
}

TEST_F(AutoAreaRecord, TheListsFindRecordsByElementAndByOldCode)
{
    CAutoAreaParamArray list;
    API_Elem_Head head = Head(m_Zone);
    CAutoAreaParam a(&head);
    a.m_OldCodeList = {4, 9};
    // Adding a record for an element already listed replaces it: the size stays 1 and the later
    // VERTICAL cut wins.
    list.Add(a);
    a.m_AutoCutType.m_Type = CAutoCutType::AUTOCUTTYPE_VERTICAL;
    list.Add(a);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list.front().m_AutoCutType.m_Type, CAutoCutType::AUTOCUTTYPE_VERTICAL);
    // SearchOld matches any code in a record's old-code list, so 9 finds the record and 5 does
    // not.
    EXPECT_EQ(list.SearchOld(9), &list.front());
    EXPECT_EQ(list.SearchOld(5), nullptr);
    EXPECT_EQ(list.Search(head.guid), &list.front());
}

// --- elements and outlines --------------------------------------------------------

TEST_F(AutoAreaRecord, OnlyClosedPolylinesQualify)
{
    // The polyline contour has to close itself, since SetPolygon repeats the first point only for
    // other types; a last point 1e-12 from the first already counts as open. Slabs and zones
    // qualify, a plain line does not.
    const API_Guid closed = AddPolygonElement(API_PolyLineID, {{{0, 0}, {4, 0}, {4, 4}, {0, 0}}});
    const API_Guid open = AddPolygonElement(API_PolyLineID, {{{0, 0}, {4, 0}, {4, 4}, {0, 1e-12}}});
    const API_Guid slab = AddPolygonElement(API_SlabID, {kSquare});
    const API_Guid line = Project().addLine(0, {0, 0}, {1, 1});
    EXPECT_TRUE(m_Doc.IsAutoElement(Project().element(closed)->elem));
    EXPECT_FALSE(m_Doc.IsAutoElement(Project().element(open)->elem));
    EXPECT_TRUE(m_Doc.IsAutoElement(Project().element(slab)->elem));
    EXPECT_TRUE(m_Doc.IsAutoElement(Project().element(m_Zone)->elem));
    EXPECT_FALSE(m_Doc.IsAutoElement(Project().element(line)->elem));
}

TEST_F(AutoAreaRecord, ASlabWithTwoHolesGivesOneOrThreeContours)
{
    // A 10 by 10 square with two 1 by 1 holes.
    const API_Guid slab = AddPolygonElement(
        API_SlabID, {kSquare, {{1, 1}, {1, 2}, {2, 2}, {2, 1}}, {{5, 5}, {5, 6}, {6, 6}, {6, 5}}});
    API_Elem_Head head = Head(slab);
    CQelCoord3DCrsPntArrayArray outline;
    // Without holes only the outer contour comes back; with them there are three, the holes with
    // negative signed area.
    ASSERT_EQ(m_Doc.GetAutoElement(head, false, outline), 0);
    EXPECT_EQ(outline.size(), 1u);
    ASSERT_EQ(m_Doc.GetAutoElement(head, true, outline), 0);
    ASSERT_EQ(outline.size(), 3u);
    EXPECT_NEAR(outline[0].GetArea(), 100.0, 1e-9);
    EXPECT_NEAR(outline[1].GetArea(), -1.0, 1e-9);
    EXPECT_NEAR(outline[2].GetArea(), -1.0, 1e-9);

    double area = 0;
    CAutoAreaParam record(&head);
    // GetElementArea subtracts the holes: 100 − 1 − 1 = 98.
    ASSERT_EQ(record.GetElementArea(&area), 0);
    EXPECT_NEAR(area, 98.0, 1e-9);

    API_Elem_Head gone = head;
    gone.guid = API_Guid{1, 2, 3, 4, 5, {}};
    // An unknown guid fails and leaves the outline empty instead of holding the previous three
    // contours.
    EXPECT_NE(m_Doc.GetAutoElement(gone, true, outline), 0);
    EXPECT_TRUE(outline.empty());
}

TEST_F(AutoAreaRecord, TheScanFindsTheElementsWithRecords)
{
    const API_Guid slab = AddPolygonElement(API_SlabID, {kSquare}, 1);
    const API_Guid plain = AddPolygonElement(API_HatchID, {kSquare});
    API_Elem_Head zoneHead = Head(m_Zone);
    API_Elem_Head slabHead = Head(slab);
    ASSERT_EQ(CAutoAreaParam(&zoneHead).Save(&m_Doc, CAutoCutType()), 0);
    ASSERT_EQ(CAutoAreaParam(&slabHead).Save(&m_Doc, CAutoCutType()), 0);
    // A stale record is dropped by the scan.
    m_Doc.m_FloorParamArray.Search(0)->m_AutoAreaArray.push_back(Area(plain));

    // After the scan, story 0 holds only the zone (the hatch entry with no stored record is gone)
    // and story 1 holds the slab; only the elements with records are marked observed.
    ASSERT_EQ(m_Doc.GetAutoElement2(), 0);
    ASSERT_EQ(m_Doc.m_FloorParamArray.Search(0)->m_AutoAreaArray.size(), 1u);
    EXPECT_EQ(m_Doc.m_FloorParamArray.Search(0)->m_AutoAreaArray.front().m_Head.guid, m_Zone);
    ASSERT_EQ(m_Doc.m_FloorParamArray.Search(1)->m_AutoAreaArray.size(), 1u);
    EXPECT_TRUE(Project().element(m_Zone)->observed);
    EXPECT_TRUE(Project().element(slab)->observed);
    EXPECT_FALSE(Project().element(plain)->observed);
}

TEST_F(AutoAreaRecord, AnUnreadableRecordIsSkippedAndTheOtherAreasStay)
{
    const API_Guid second = Project().addZone(0, kSquare, GS::UniString(u"B"));
    const API_Guid slab = AddPolygonElement(API_SlabID, {kSquare}, 1);
    for (const API_Guid& guid : {second, slab}) {
        API_Elem_Head head = Head(guid);
        ASSERT_EQ(CAutoAreaParam(&head).Save(&m_Doc, CAutoCutType()), 0);
    }
    // The first zone's record ends inside its options.
    PutUserData(m_Zone, 9, Bytes().i32(700).i32(4).b(false).bytes());

    EXPECT_NE(m_Doc.GetAutoElement2(), 0) << "the unreadable record is answered";
    const CAutoAreaParamArray& first = m_Doc.m_FloorParamArray.Search(0)->m_AutoAreaArray;
    // The failure does not stop the scan: the second zone on story 0 and the slab on story 1 are
    // still listed, while the damaged zone is left out.
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first.front().m_Head.guid, second);
    EXPECT_EQ(m_Doc.m_FloorParamArray.Search(1)->m_AutoAreaArray.size(), 1u);
}

// --- texts -----------------------------------------------------------------------

TEST_F(AutoAreaRecord, IdTextsOfTheElementsComeBackWithTheSavedProject)
{
    // The info texts are saved with the project and cleared in memory before reopening, so the
    // names checked afterwards can only come from the reopened file.
    Project().element(m_Zone)->infoString = u"Z-1";
    const API_Guid slab = AddPolygonElement(API_SlabID, {kSquare});
    Project().element(slab)->infoString = u"S-2";
    const std::filesystem::path file = m_Host.rootFolder() / "ids.qproj";
    ASSERT_EQ(m_Host.saveProject(file), NoError);
    Project().element(m_Zone)->infoString.clear();
    Project().element(slab)->infoString.clear();

    ASSERT_EQ(m_Host.openProjectFile(file), NoError);
    // A zone's name is its info text followed by its zone name in parentheses; a slab's room name
    // is its info text.
    EXPECT_EQ(Area(m_Zone).GetName().ToU16String(), u"Z-1(会議室)");
    EXPECT_EQ(Area(slab).GetRoomName().ToU16String(), u"S-2");
}

TEST_F(AutoAreaRecord, NamesFollowTheElementType)
{
    Project().element(m_Zone)->infoString = u"Z-1";
    const API_Guid slab = AddPolygonElement(API_SlabID, {kSquare});
    Project().element(slab)->infoString = u"S-2";
    const API_Guid polyline = AddPolygonElement(API_PolyLineID, {{{0, 0}, {4, 0}, {0, 0}}});
    Project().element(polyline)->infoString = u"P-3";
    const API_Guid fill = AddPolygonElement(API_HatchID, {kSquare});
    // Zone names join the info text with the zone name in parentheses, other types join it with a
    // fixed type label, so an element with empty info, like this polyline and fill, shows just the
    // label. GetRoomName gives a zone's zone name but a slab's info text, and GetInfo the info
    // text alone.
    const auto name = [&](const API_Guid& g) { return Area(g).GetName().ToU16String(); };
    EXPECT_EQ(name(m_Zone), u"Z-1(会議室)");
    EXPECT_EQ(name(slab), u"S-2(ｽﾗﾌﾞ)");
    EXPECT_EQ(name(polyline), u"(ﾎﾟﾘﾗｲﾝ)");
    EXPECT_EQ(name(fill), u"(塗りつぶし)");
    EXPECT_EQ(Area(m_Zone).GetRoomName().ToU16String(), u"会議室");
    EXPECT_EQ(Area(slab).GetRoomName().ToU16String(), u"S-2");
    EXPECT_EQ(Area(m_Zone).GetInfo().ToU16String(), u"Z-1");
    EXPECT_EQ(Area(polyline).GetInfo().ToU16String(), u"");
    API_Elem_Head gone{};
    gone.guid = API_Guid{1, 2, 3, 4, 5, {}};
    // A head whose guid matches no element gives an empty name.
    EXPECT_TRUE(CAutoAreaParam(&gone).GetName().IsEmpty());
}

TEST_F(AutoAreaRecord, AZoneShowsItsCategoryColourAndBlackAsWhite)
{
    const Int32 red = Project().addAttribute(API_ZoneCatID, GS::UniString(u"事務室"));
    Project().attribute(API_ZoneCatID, red)->attr.zoneCat.rgb = API_RGBColor{1.0, 0.0, 0.0};
    const Int32 black = Project().addAttribute(API_ZoneCatID, GS::UniString(u"黒"));
    Project().attribute(API_ZoneCatID, black)->attr.zoneCat.rgb = API_RGBColor{0.0, 0.0, 0.0};

    Project().element(m_Zone)->elem.zone.catInd = static_cast<short>(red);
    // The object is built once, yet its colour follows the category set afterwards, so GetColor
    // reads the element at each call.
    CAutoAreaParam area = Area(m_Zone);
    EXPECT_EQ(area.GetColor().f_green, 0.0);
    EXPECT_EQ(area.GetZoneCategory().ToU16String(), u"事務室");
    Project().element(m_Zone)->elem.zone.catInd = static_cast<short>(black);
    // A black category is reported with green 1.0 in place of 0.0.
    EXPECT_EQ(area.GetColor().f_green, 1.0);
    const API_Guid slab = AddPolygonElement(API_SlabID, {kSquare});
    // A slab has no category: its red channel is 1.0 and its category name is empty.
    EXPECT_EQ(Area(slab).GetColor().f_red, 1.0);
    EXPECT_TRUE(Area(slab).GetZoneCategory().IsEmpty());
}

} // namespace
