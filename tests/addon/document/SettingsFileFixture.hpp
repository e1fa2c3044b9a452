/*
 * Builds complete settings files byte by byte for any stored version and states what reading one
 * must give. File writes every part in stored order and branches on the version wherever a field
 * is added or dropped, with WriteSet and WriteListStyle writing the repeated records. ExpectReadAs
 * mirrors it field by field: it expects the written value when that version stores the field, and
 * the value from `before` when it does not. ExpectListStyle applies the same rule to each schedule
 * style. A version branch added to File needs its matching branch in ExpectReadAs, or the two
 * disagree for that version.
 */
#pragma once
// An independent writer of whole settings files of every readable version,
// row by row as the file layout gives them, with values that differ from
// the defaults, and the expectations of reading such a file.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "StoredBytes.hpp"
#include "addon/document/EnvParam.hpp"

namespace settingsfixture {

using testbytes::Writer;

// Names that File writes only from version 12 on; ExpectReadAs never checks them, so the caller
// compares them itself.
struct Layers {
    std::string areaName = "Plan";
    std::string outputName = "Print";
};

// Writes one rounding set. Version 19 adds a digits value after the first area type, version 5
// adds the pai code and version 23 adds the next-digit flag. Set "B" therefore gives digits 2 from
// version 19, and ExpectReadAs expects 6 before that.
inline void WriteSet(Writer& w, int version, int id, const std::string& name, int a1t, int a1d, int a2t,
                     int a2d, int ant, int and_, int lt, int ld, int pai, bool next)
{
    // Id and name lead in every version.
    w.i32(id).str(name);
    if (version >= 19)
        w.i32(a1t).i32(a1d);
    else
        w.i32(a1t);
    w.i32(a2t).i32(a2d).i32(ant).i32(and_).i32(lt).i32(ld);
    if (version >= 5)
        w.i32(pai);
    if (version >= 23)
        w.b(next);
}

// A schedule style whose values all start from `base`.
inline void WriteListStyle(Writer& w, int version, int base)
{
    // Base 100 gives the integers 100 to 103, then shorts 104 to 106; ExpectListStyle checks
    // m_ColWidth1 against the first (100), m_RowHeight against the fourth (103) and m_TextPenMinus
    // against the last short (106).
    w.i32(base).i32(base + 1).i32(base + 2).i32(base + 3);
    w.i16(static_cast<short>(base + 4)).i16(static_cast<short>(base + 5)).i16(static_cast<short>(base + 6));
    // Base 100 gives text size 100.5 and font text "L100". The font is ASCII, so its bytes read
    // the same in either character set.
    w.b(false).b(false).b(false).f64(base + 0.5).str("L" + std::to_string(base));
    // Offset and row gap exist only from version 10; older files leave them as they were before
    // the read.
    if (version >= 10)
        w.i32(base + 7).i32(base + 8);
    // Rows per schedule and the mark flag exist only from version 13.
    if (version >= 13)
        w.i32(base + 9).b(false);
}

// Checks a sample of the style's fields rather than all of them. For parts the version lacks, it
// expects `before`'s value, because the read must leave those fields untouched.
inline void ExpectListStyle(const CAreaListAttr& list, int version, int base, const CAreaListAttr& before)
{
    EXPECT_EQ(list.m_ColWidth1, base);
    EXPECT_EQ(list.m_RowHeight, base + 3);
    EXPECT_EQ(list.m_TextPenMinus, base + 6);
    EXPECT_FALSE(list.m_bTotalShow);
    EXPECT_EQ(list.m_TextSize, base + 0.5);
    EXPECT_EQ(list.m_Font, GS::UniString(("L" + std::to_string(base)).c_str(), CC_UTF8));
    EXPECT_EQ(list.m_OffsetX, version >= 10 ? base + 7 : before.m_OffsetX);
    EXPECT_EQ(list.m_RowGap, version >= 10 ? base + 8 : before.m_RowGap);
    // The stored count is held to what the schedule part can hold.
    EXPECT_EQ(list.m_RowsPerSchedule,
              version >= 13 ? std::min(base + 9, CAreaListAttr::kMaxRowsPerSchedule) : before.m_RowsPerSchedule);
    // The mark flag is written false, so the check only passes if the read really stored it.
    EXPECT_EQ(list.m_bMarkShow, version >= 13 ? false : before.m_bMarkShow);
}

// The whole file of the given version with `patterns` stored patterns of
// no nodes, or with the given stored-pattern part. Layer names are written
// in UTF-8 up to version 20 and in the default set after; the ASCII names
// are the same bytes in both.
inline Writer File(int version, const Layers& layers = Layers(), int patterns = 0,
                   const Writer* patternPart = nullptr)
{
    Writer w;
    // The version leads the file and decides every branch below.
    w.i32(version);
    // 1: rounding sets
    w.i32(2);
    // Two sets, with ids 0 and 3. ExpectReadAs expects m_MaxID to be 3, the larger id, in every
    // version.
    WriteSet(w, version, 0, testbytes::kSjisStandard, 2, 6, 2, 2, 2, 2, 2, 4, 1, true);
    WriteSet(w, version, 3, "B", 1, 2, 3, 1, 1, 0, 1, 3, 5, false);
    if (version >= 7)
        w.i32(3);
    // 2 to 10
    w.b(true);
    // A flag stored only up to version 8; version 9 adds a different one, read into m_bNoFillPen.
    if (version <= 8)
        w.b(true);
    w.b(true).b(true);
    if (version >= 9)
        w.b(true);
    // Versions up to 11 carry a short, and versions up to 4 an integer, that ExpectReadAs never
    // checks; they only need to be consumed so the rest lines up.
    if (version <= 11)
        w.i16(99);
    if (version >= 12)
        w.str(layers.areaName).str(layers.outputName);
    if (version <= 4)
        w.i32(12345);
    // 11: triangle
    w.str(testbytes::kSjisCross).i16(2).i16(3).str(testbytes::kSjisNone).i16(21).i16(2).f64(0.3);
    // Six doubles 1 to 6; the triangle's m_SizePY is expected to be the sixth, 6.0.
    w.f64(1).f64(2).f64(3).f64(4).f64(5).f64(6);
    if (version >= 9)
        w.b(true);
    // 12: rectangle
    w.str(testbytes::kSjisNone).i16(2).i16(3).b(true).b(false).b(true).b(false);
    // Eight doubles 0.5 to 7.5, with m_SizeRY expected to be the last, 7.5. Version 6 then adds 9
    // and 10, and m_SymbolX takes the 9.
    for (int i = 0; i < 8; ++i)
        w.f64(i + 0.5);
    if (version >= 6)
        w.f64(9).f64(10);
    // 13: arc
    w.b(false).i16(2).i16(5).b(false).i16(3).i16(4).b(false).i16(6).i16(7);
    // Ten doubles 0.25 to 9.25, with the arc's m_SizePY expected to be the last.
    for (int i = 0; i < 10; ++i)
        w.f64(i + 0.25);
    // 14: trapezoid
    w.str(testbytes::kSjisNone).i16(2).i16(3).str(testbytes::kSjisType2).i16(22).i16(4).i16(2).f64(0.4);
    for (int i = 0; i < 8; ++i)
        w.f64(i + 0.75);
    // 15: circle
    w.b(false).i16(2).i16(5).f64(1).f64(2).f64(3).f64(4);
    // 16: common attribute records
    w.i32(1).i32(2).i32(3).i16(4).str("F").f64(0.75).b(false).f64(0.25).i16(66).i16(5).i16(18).i16(3);
    // A flag that only version 8 stores after the common record.
    if (version == 8)
        w.b(true);
    // 17: ellipse
    if (version >= 18)
        w.b(false).i16(2).i16(5).f64(1).f64(2).f64(3).f64(4).f64(5).f64(6);
    // 18 to 20: schedule styles of figures, folders, elements
    WriteListStyle(w, version, 100);
    WriteListStyle(w, version, 200);
    // Before version 14 there is no third style, and ExpectReadAs expects m_Area2ListAttr to equal
    // the folder style m_Area4ListAttr.
    if (version >= 14)
        WriteListStyle(w, version, 300);
    // 21: stored patterns
    if (patternPart != nullptr) {
        w.append(patternPart->bytes());
    } else {
        w.i32(patterns);
        for (int i = 0; i < patterns; ++i)
            w.i32(0);
    }
    // 22: building-area tables
    if (version >= 4) {
        w.i16(2).i16(3).i16(4);
        // The text size is a double 6.5 from version 24 and a short 6 before, so the expected size
        // is 6.5 or 6.0.
        if (version >= 24)
            w.f64(6.5);
        else
            w.i16(6);
        w.str("T").i32(16).i32(3);
        // GapX and the value after it exist only from version 10.
        if (version >= 10)
            w.i32(4).i32(5);
    }
    // 23 to 26
    if (version >= 11)
        w.b(false).b(true).b(false);
    if (version >= 16)
        w.f64(0.5);
    if (version >= 18)
        w.i16(3);
    if (version >= 20)
        WriteListStyle(w, version, 400);
    return w;
}

// What reading File(version) into `before` must give; the layers are
// checked by the caller.
inline void ExpectReadAs(const CEnvParam& e, int version, const CEnvParam& before)
{
    // Adds the version to every failure message, since one test may read many versions.
    SCOPED_TRACE("settings file version " + std::to_string(version));
    // Stops the test before [1] is indexed when the set count is wrong.
    ASSERT_EQ(e.m_RoundTypeParamArray.size(), 2u);
    const CRoundTypeParam& b = e.m_RoundTypeParamArray[1];
    EXPECT_EQ(e.m_RoundTypeParamArray[0].m_Name, GS::UniString(u"標準設定"));
    EXPECT_EQ(b.m_ID, 3);
    EXPECT_EQ(b.m_Area1RoundType, CRoundTypeItem(CRoundTypeTable::ROUNDTYPE_HALFUP, version >= 19 ? 2 : 6));
    EXPECT_EQ(b.m_LengthRoundType, CRoundTypeItem(CRoundTypeTable::ROUNDTYPE_HALFUP, 3));
    EXPECT_EQ(b.m_PaiCode, version >= 5 ? 5 : 1);
    // Version 23 is the first to store the flag, which is written false; older files are expected
    // to read it as true.
    EXPECT_EQ(b.m_bNextDigitOnly, version >= 23 ? false : true);
    EXPECT_EQ(e.m_RoundTypeParamArray.m_MaxID, 3);

    EXPECT_TRUE(e.m_bItemNoFromFirst);
    EXPECT_TRUE(e.m_TriangleAttr.m_bRotate);
    EXPECT_TRUE(e.m_bCommaDrawnLength);
    EXPECT_TRUE(e.m_bCommaArea);
    EXPECT_EQ(e.m_bNoFillPen, version >= 9 ? true : before.m_bNoFillPen);
    // No version writes these two fields, so they must come through the read unchanged.
    EXPECT_EQ(e.m_bBlankAreaDecimals, before.m_bBlankAreaDecimals);
    EXPECT_EQ(e.m_bOmitZeroLengthDigit, before.m_bOmitZeroLengthDigit);

    EXPECT_EQ(e.m_TriangleAttr.m_AreaInType, GS::UniString(u"×"));
    EXPECT_EQ(e.m_TriangleAttr.m_PerlineForm, GS::UniString(u"なし"));
    EXPECT_EQ(e.m_TriangleAttr.m_PerlineSize, 0.3);
    EXPECT_EQ(e.m_TriangleAttr.m_SizePY, 6.0);
    EXPECT_EQ(e.m_RectAttr.m_AreaInType, GS::UniString(u"なし"));
    EXPECT_EQ(e.m_RectAttr.m_SizeRY, 7.5);
    EXPECT_EQ(e.m_RectAttr.m_SymbolX, version >= 6 ? 9.0 : before.m_RectAttr.m_SymbolX);
    EXPECT_FALSE(e.m_ArcAttr.m_bAngleDisp);
    EXPECT_EQ(e.m_ArcAttr.m_AngleLine, 7);
    EXPECT_EQ(e.m_ArcAttr.m_SizePY, 9.25);
    EXPECT_EQ(e.m_TrapezoidAttr.m_PerlineForm, GS::UniString(u"ﾀｲﾌﾟ2"));
    EXPECT_EQ(e.m_TrapezoidAttr.m_PerlineType, 2);
    EXPECT_EQ(e.m_TrapezoidAttr.m_SizePY, 7.75);
    EXPECT_EQ(e.m_CircleAttr.m_SizeRY, 4.0);
    ASSERT_EQ(e.m_AttributeCommonParamArray.size(), 1u);
    EXPECT_EQ(e.m_AttributeCommonParamArray[0].m_ItemType2, 3);
    EXPECT_EQ(e.m_AttributeCommonParamArray[0].m_FillBackPen, 3);
    if (version >= 18) {
        EXPECT_FALSE(e.m_EllipseAttr.m_bFanDisp);
        EXPECT_EQ(e.m_EllipseAttr.m_SizeRyY, 6.0);
    } else {
        EXPECT_TRUE(e.m_EllipseAttr == before.m_EllipseAttr);
    }
    ExpectListStyle(e.m_Area1ListAttr, version, 100, before.m_Area1ListAttr);
    ExpectListStyle(e.m_Area4ListAttr, version, 200, before.m_Area4ListAttr);
    if (version >= 14)
        ExpectListStyle(e.m_Area2ListAttr, version, 300, before.m_Area2ListAttr);
    else
        EXPECT_TRUE(e.m_Area2ListAttr == e.m_Area4ListAttr);
    if (version >= 4) {
        EXPECT_EQ(e.m_TotalAreaParam.m_LinePen, 4);
        EXPECT_EQ(e.m_TotalAreaParam.m_TextSize, version >= 24 ? 6.5 : 6.0);
        EXPECT_EQ(e.m_TotalAreaParam.m_Font, GS::UniString(u"T"));
        EXPECT_EQ(e.m_TotalAreaParam.m_RowHeight, 3);
        // Only GapX depends on version 10; the other total-area fields are stored from version 4
        // on.
        EXPECT_EQ(e.m_TotalAreaParam.m_GapX, version >= 10 ? 4 : before.m_TotalAreaParam.m_GapX);
    } else {
        EXPECT_TRUE(e.m_TotalAreaParam == before.m_TotalAreaParam);
    }
    if (version >= 11) {
        EXPECT_FALSE(e.m_TreeShowItem.m_bFloorArea);
        EXPECT_TRUE(e.m_TreeShowItem.m_bTotalArea);
    } else {
        EXPECT_TRUE(e.m_TreeShowItem == before.m_TreeShowItem);
    }
    EXPECT_EQ(e.m_TuboRate, version >= 16 ? 0.5 : before.m_TuboRate);
    EXPECT_EQ(e.m_LengthNoiseMode, version >= 18 ? 3 : before.m_LengthNoiseMode);
    if (version >= 20)
        ExpectListStyle(e.m_AutoAreaListAttr, version, 400, before.m_AutoAreaListAttr);
    else
        EXPECT_TRUE(e.m_AutoAreaListAttr == before.m_AutoAreaListAttr);
}

} // namespace settingsfixture
