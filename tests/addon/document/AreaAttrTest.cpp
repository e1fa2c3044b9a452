/*
 * Tests the drawing-style records: their defaults, field-by-field equality, the Search lookup of
 * common records by item-type pair, and reading each record from settings files and document
 * records of older versions. Byte records are built with testbytes::Writer in the order the reader
 * takes them. They are then passed to ReadFileRecord or ReadDocumentRecord together with a
 * version; both return 0 on a good read. FileRoundTrip writes a record and reads it back at the
 * version given.
 */
#include <gtest/gtest.h>

#include "RecordTestSupport.hpp"
#include "addon/document/AreaAttr.hpp"
#include "addon/document/FileArchive.hpp"
#include "host/emulator/Host.hpp"

namespace {

using testbytes::Writer;

using testbytes::PathText;

class DrawingStyles : public testbytes::RecordTest {};

TEST_F(DrawingStyles, DefaultsOfTheStyles)
{
    const CAreaTriangleAttr triangle;
    EXPECT_EQ(triangle.m_AreaInType, GS::UniString(u"なし"));
    EXPECT_EQ(triangle.m_PerlineForm, GS::UniString(u"ﾀｲﾌﾟ2"));
    EXPECT_EQ(triangle.m_PerlinePen, 20);
    EXPECT_EQ(triangle.m_PerlineSize, 0.2);
    EXPECT_FALSE(triangle.m_bRotate);
    const CAreaRectAttr rect;
    EXPECT_EQ(rect.m_AreaInType, GS::UniString(u"×"));
    EXPECT_TRUE(rect.m_bSizeBottom && rect.m_bSizeRight && !rect.m_bSizeTop && !rect.m_bSizeLeft);
    EXPECT_EQ(CAreaArcAttr().m_FanLine, 4);
    EXPECT_EQ(CAreaTrapezoidAttr().m_PerlineType, 1);
    const CAttributeCommonParam common;
    EXPECT_EQ(common.m_ItemType1, 1);
    EXPECT_EQ(common.m_SymbolFont, GS::UniString(u"ＭＳ ゴシック 日本語"));
    EXPECT_EQ(common.m_Fill, 65);
    EXPECT_EQ(common.m_FillPen, 19);
    const CAreaListAttr list(10);
    EXPECT_EQ(list.m_ColWidth2, 45);
    EXPECT_EQ(list.m_RowGap, 10);
    EXPECT_EQ(list.m_RowsPerSchedule, 100);
    const CAttributeTotalAreaParam total;
    EXPECT_EQ(total.m_ColWidth, 15);
    EXPECT_EQ(total.m_GapX, 2);
    const CTreeShowItem show;
    EXPECT_TRUE(show.m_bFloorArea && show.m_bTotalArea && show.m_bMark);
}

// Search on an empty list appends one record for (3, 2) with the default m_DimSize 0.5 and returns
// it; a second Search returns that same element and appends nothing.
TEST_F(DrawingStyles, SearchAppendsAMissingPairOnceAndFindsTheFirst)
{
    CAttributeCommonParamArray list;
    CAttributeCommonParam* found = list.Search(3, 2);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(list.size(), 1u);
    EXPECT_EQ(found->m_ItemType1, 3);
    EXPECT_EQ(found->m_ItemType2, 2);
    EXPECT_EQ(found->m_DimSize, 0.5);
    EXPECT_EQ(list.Search(3, 2), &list[0]);
    EXPECT_EQ(list.size(), 1u);

    // With two (5, 5) records, Search returns the first, index 1, though index 2 differs in
    // m_SymbolPen.
    list.emplace_back(5, 5);
    list.emplace_back(5, 5);
    list[2].m_SymbolPen = 9;
    EXPECT_EQ(list.Search(5, 5), &list[1]);
}

TEST_F(DrawingStyles, ComparisonIsFieldByField)
{
    CAreaTriangleAttr a;
    CAreaTriangleAttr b;
    EXPECT_TRUE(a == b);
    b.m_PerlineForm = GS::UniString(u"ﾀｲﾌﾟ1");
    EXPECT_FALSE(a == b);
    // A list with one Search-appended record differs from an empty one until the other list gets
    // the same record.
    CAttributeCommonParamArray l1;
    CAttributeCommonParamArray l2;
    l1.Search(1, 1);
    EXPECT_FALSE(l1 == l2);
    l2.Search(1, 1);
    EXPECT_TRUE(l1 == l2);
}

// Each style written and reread at settings version 24 comes back equal, including a negative size
// and a moved mark position.
TEST_F(DrawingStyles, EveryStyleRoundTripsThroughTheSettingsFile)
{
    CAreaRectAttr rect;
    rect.m_AreaInType = GS::UniString(u"／");
    rect.m_SizeRY = -0.25;
    rect.m_SymbolY = 1.5;
    EXPECT_TRUE(FileRoundTrip(rect, 24) == rect);

    CAreaTrapezoidAttr trapezoid;
    trapezoid.m_PerlineType = 3;
    EXPECT_TRUE(FileRoundTrip(trapezoid, 24) == trapezoid);

    CAreaEllipseAttr ellipse;
    ellipse.m_SizeRyX = 0.125;
    EXPECT_TRUE(FileRoundTrip(ellipse, 24) == ellipse);

    CAttributeCommonParamArray common;
    common.Search(2, 3)->m_SymbolFont = GS::UniString(u"游ゴシック");
    common.Search(4, 1)->m_bSizeShow = false;
    EXPECT_TRUE(FileRoundTrip(common, 24) == common);

    CAreaListAttr list(10);
    list.m_Font = GS::UniString(u"明朝");
    list.m_RowsPerSchedule = 12;
    CAreaListAttr readList = FileRoundTrip(list, 24);
    EXPECT_TRUE(readList == list);

    CAttributeTotalAreaParam total;
    total.m_TextSize = 3.5;
    EXPECT_TRUE(FileRoundTrip(total, 24) == total);
}

TEST_F(DrawingStyles, RectangleOfSettingsVersion5HasNoMarkPosition)
{
    Writer w;
    // A version 5 record is a text, two shorts, four bools and eight doubles, with no mark
    // position after them.
    w.str(testbytes::kSjisCross).i16(2).i16(3).b(true).b(false).b(true).b(false);
    // The doubles run 0.5 to 7.5, so m_SizeRY reading 7.5 shows it is the eighth, and the preset
    // marks 7.0 and 8.0 must survive.
    for (int i = 0; i < 8; ++i)
        w.f64(i + 0.5);
    CAreaRectAttr rect;
    rect.m_SymbolX = 7.0;
    rect.m_SymbolY = 8.0;
    EXPECT_EQ(ReadFileRecord(rect, 5, w), 0);
    EXPECT_EQ(rect.m_AreaInType, GS::UniString(u"×"));
    EXPECT_EQ(rect.m_AreaInPen, 2);
    EXPECT_TRUE(rect.m_bSizeTop);
    EXPECT_FALSE(rect.m_bSizeBottom);
    EXPECT_EQ(rect.m_SizeRY, 7.5);
    EXPECT_EQ(rect.m_SymbolX, 7.0);
    EXPECT_EQ(rect.m_SymbolY, 8.0);
}

// A schedule style record of the given settings version.
Writer ListStyle(int version)
{
    // Fields every version has; offset and gap follow from version 10, rows per schedule and the
    // mark switch from version 13.
    Writer w;
    w.i32(4).i32(40).i32(10).i32(3).i16(5).i16(2).i16(21).b(false).b(true).b(false).f64(2.5);
    w.str(testbytes::kSjisFont);
    if (version >= 10)
        w.i32(2).i32(7);
    if (version >= 13)
        w.i32(50).b(false);
    return w;
}

TEST_F(DrawingStyles, ScheduleStyleVersionGates)
{
    CAreaListAttr v12(10);
    // Version 12 reads offset 2 and gap 7 but keeps the defaults of 100 rows and mark shown;
    // version 9 keeps offset 1 and gap 10; version 13 reads 50 and false.
    EXPECT_EQ(ReadFileRecord(v12, 12, ListStyle(12)), 0);
    EXPECT_EQ(v12.m_ColWidth1, 4);
    EXPECT_EQ(v12.m_TextSize, 2.5);
    EXPECT_EQ(v12.m_Font, GS::UniString(u"ＭＳ ゴシック 日本語"));
    EXPECT_EQ(v12.m_OffsetX, 2);
    EXPECT_EQ(v12.m_RowGap, 7);
    EXPECT_EQ(v12.m_RowsPerSchedule, 100);
    EXPECT_TRUE(v12.m_bMarkShow);

    CAreaListAttr v9(10);
    EXPECT_EQ(ReadFileRecord(v9, 9, ListStyle(9)), 0);
    EXPECT_EQ(v9.m_OffsetX, 1);
    EXPECT_EQ(v9.m_RowGap, 10);

    CAreaListAttr v13(10);
    EXPECT_EQ(ReadFileRecord(v13, 13, ListStyle(13)), 0);
    EXPECT_EQ(v13.m_RowsPerSchedule, 50);
    EXPECT_FALSE(v13.m_bMarkShow);
}

TEST_F(DrawingStyles, CommonRecordOfSettingsVersion8CarriesOneDroppedBool)
{
    Writer w;
    w.i32(2);
    for (int i = 0; i < 2; ++i) {
        w.i32(1 + i).i32(2).i16(3).str(testbytes::kSjisFont).f64(0.75).b(false).f64(0.25).i16(66).i16(4)
            .i16(18).i16(2);
        w.b(true);   // the dropped bool of version 8
    }
    CAttributeCommonParamArray list;
    // The second record only reads right if the extra bool ending the first is consumed; its
    // m_bSizeShow comes from the b(false).
    EXPECT_EQ(ReadFileRecord(list, 8, w), 0);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1].m_ItemType1, 2);
    EXPECT_EQ(list[1].m_FillBackPen, 2);
    EXPECT_FALSE(list[1].m_bSizeShow);
}

TEST_F(DrawingStyles, BuildingAreaTextSizeIsAShortInOlderRecords)
{
    Writer doc;
    // At document version 1030 the fourth short, 5, is the text size and becomes 5.0, and the
    // third, 4, is the line pen.
    doc.i16(2).i16(3).i16(4).i16(5).str("Font").i32(16).i32(3).i32(4).i32(5);
    CAttributeTotalAreaParam total;
    EXPECT_EQ(ReadDocumentRecord(total, 1030, doc), 0);
    EXPECT_EQ(total.m_TextSize, 5.0);
    EXPECT_EQ(total.m_LinePen, 4);
    EXPECT_EQ(total.m_Font, GS::UniString(u"Font"));
    EXPECT_EQ(total.m_ColWidth, 16);
    EXPECT_EQ(total.m_RowGap, 5);

    Writer file;
    // At settings version 24 the same field is a double, 6.5.
    file.i16(2).i16(3).i16(4).f64(6.5).str("F").i32(16).i32(3).i32(4).i32(5);
    CAttributeTotalAreaParam current;
    EXPECT_EQ(ReadFileRecord(current, 24, file), 0);
    EXPECT_EQ(current.m_TextSize, 6.5);
}

TEST_F(DrawingStyles, TextsOfOlderRecordsAreShiftJis)
{
    // Before document version 1043 the texts are Shift-JIS byte strings.
    Writer w;
    w.str(testbytes::kSjisNone).i16(1).i16(1).str(testbytes::kSjisType2).i16(20).i16(1).f64(0.2);
    for (int i = 0; i < 6; ++i)
        w.f64(0);
    w.b(true);
    CAreaTriangleAttr triangle;
    EXPECT_EQ(ReadDocumentRecord(triangle, 1042, w), 0);
    EXPECT_EQ(triangle.m_AreaInType, GS::UniString(u"なし"));
    EXPECT_EQ(triangle.m_PerlineForm, GS::UniString(u"ﾀｲﾌﾟ2"));
    EXPECT_TRUE(triangle.m_bRotate);
}

TEST_F(DrawingStyles, CommonListWithADamagedCountIsRefused)
{
    // Counts of -2 and 5000 both give error 3 and leave the one record already there.
    for (int count : {-2, 5000}) {
        CAttributeCommonParamArray list;
        list.Search(1, 1);
        EXPECT_EQ(ReadFileRecord(list, 24, Writer().i32(count)), 3) << count;
        EXPECT_EQ(list.size(), 1u);
    }
}

} // namespace
