#pragma once
// Drawing styles of the environment settings: one style per family of figure
// kinds, the common attribute records keyed by (mark, numbering style), the
// schedule styles, the building-area table style and the schedule tree's
// switches. Plain value types compared field by field; each stores itself in
// the document stream and in the settings file through one field list.

#include <vector>

#include "ACAPinc.h"
#include "addon/document/RecordFields.hpp"

namespace quad {

// Serialize, Read and Write of a record that lists its fields in
// VisitFields.
template <class Record>
class StoredRecord {
public:
    void Serialize(CArchive& archive)
    {
        DocumentFields fields(archive);
        Self().VisitFields(fields);
    }
    void Read(CFileArchive& file)
    {
        FileReadFields fields(file);
        Self().VisitFields(fields);
    }
    void Write(CFileArchive& file) const
    {
        FileWriteFields fields(file);
        const_cast<StoredRecord*>(this)->Self().VisitFields(fields);
    }

    bool operator==(const StoredRecord&) const = default;

private:
    Record& Self() { return static_cast<Record&>(*this); }
};

inline const GS::UniChar* const kDefaultFont = u"ＭＳ ゴシック 日本語";

} // namespace quad

// Style of triangles ("VornaSoftwareAreaTriangle").
class CAreaTriangleAttr : public quad::StoredRecord<CAreaTriangleAttr> {
public:
    bool operator==(const CAreaTriangleAttr&) const = default;

    template <class V>
    void VisitFields(V& v)
    {
        v.Text(m_AreaInType);
        v.Value(m_AreaInPen);
        v.Value(m_AreaInLine);
        v.Text(m_PerlineForm);
        v.Value(m_PerlinePen);
        v.Value(m_PerlineLine);
        v.Value(m_PerlineSize);
        v.Value(m_SymbolX);
        v.Value(m_SymbolY);
        v.Value(m_SizeBX);
        v.Value(m_SizeBY);
        v.Value(m_SizePX);
        v.Value(m_SizePY);
        v.Value(m_bRotate, 1014, 9);
    }

    GS::UniString m_AreaInType = u"なし";   // area_in_type
    short m_AreaInPen = 1;
    short m_AreaInLine = 1;
    GS::UniString m_PerlineForm = u"ﾀｲﾌﾟ2";   // area_perline_form
    short m_PerlinePen = 20;
    short m_PerlineLine = 1;
    double m_PerlineSize = 0.2;
    double m_SymbolX = 0.0;
    double m_SymbolY = 0.0;
    double m_SizeBX = 0.0;
    double m_SizeBY = 0.0;   // set at placement
    double m_SizePX = 0.0;   // set at placement
    double m_SizePY = 0.0;
    // The vertices are turned until the apex lies over the base.
    bool m_bRotate = false;
};

// Style of rectangles ("VornaSoftwareAreaRect").
class CAreaRectAttr : public quad::StoredRecord<CAreaRectAttr> {
public:
    bool operator==(const CAreaRectAttr&) const = default;

    template <class V>
    void VisitFields(V& v)
    {
        v.Text(m_AreaInType);
        v.Value(m_AreaInPen);
        v.Value(m_AreaInLine);
        v.Value(m_bSizeTop);
        v.Value(m_bSizeBottom);
        v.Value(m_bSizeLeft);
        v.Value(m_bSizeRight);
        v.Value(m_SizeTX);
        v.Value(m_SizeTY);
        v.Value(m_SizeBX);
        v.Value(m_SizeBY);
        v.Value(m_SizeLX);
        v.Value(m_SizeLY);
        v.Value(m_SizeRX);
        v.Value(m_SizeRY);
        v.Value(m_SymbolX, 1009, 6);
        v.Value(m_SymbolY, 1009, 6);
    }

    GS::UniString m_AreaInType = u"×";
    short m_AreaInPen = 1;
    short m_AreaInLine = 1;
    bool m_bSizeTop = false;      // area_size_f_t
    bool m_bSizeBottom = true;    // area_size_f_b
    bool m_bSizeLeft = false;     // area_size_f_l
    bool m_bSizeRight = true;     // area_size_f_r
    double m_SizeTX = 0.0;
    double m_SizeTY = 0.0;   // set at placement, negated
    double m_SizeBX = 0.0;
    double m_SizeBY = 0.0;   // set at placement
    double m_SizeLX = 0.0;   // set at placement
    double m_SizeLY = 0.0;
    double m_SizeRX = 0.0;   // set at placement, negated
    double m_SizeRY = 0.0;
    double m_SymbolX = 0.0;
    double m_SymbolY = 0.0;
};

// Style of the three arc figures (sector, segment, three-point arc).
class CAreaArcAttr : public quad::StoredRecord<CAreaArcAttr> {
public:
    bool operator==(const CAreaArcAttr&) const = default;

    template <class V>
    void VisitFields(V& v)
    {
        v.Value(m_bFanDisp);
        v.Value(m_FanPen);
        v.Value(m_FanLine);
        v.Value(m_bPerlineDisp);
        v.Value(m_PerlinePen);
        v.Value(m_PerlineLine);
        v.Value(m_bAngleDisp);
        v.Value(m_AnglePen);
        v.Value(m_AngleLine);
        v.Value(m_SymbolX);
        v.Value(m_SymbolY);
        v.Value(m_SizeBX);
        v.Value(m_SizeBY);
        v.Value(m_SizeRX);
        v.Value(m_SizeRY);
        v.Value(m_SizeAX);
        v.Value(m_SizeAY);
        v.Value(m_SizePX);
        v.Value(m_SizePY);
    }

    bool m_bFanDisp = true;
    short m_FanPen = 1;
    short m_FanLine = 4;
    bool m_bPerlineDisp = true;
    short m_PerlinePen = 1;
    short m_PerlineLine = 1;
    bool m_bAngleDisp = true;
    short m_AnglePen = 1;
    short m_AngleLine = 1;
    double m_SymbolX = 0.0;
    double m_SymbolY = 0.0;
    double m_SizeBX = 0.0;
    double m_SizeBY = 0.0;   // set at placement (segment, three-point arc)
    double m_SizeRX = 0.0;
    double m_SizeRY = 0.0;   // set at placement
    double m_SizeAX = 0.0;
    double m_SizeAY = 0.0;
    double m_SizePX = 0.0;   // set at placement, negated (segment, three-point arc)
    double m_SizePY = 0.0;
};

// Style of trapezoids ("VornaSoftwareAreaTrapezoid").
class CAreaTrapezoidAttr : public quad::StoredRecord<CAreaTrapezoidAttr> {
public:
    bool operator==(const CAreaTrapezoidAttr&) const = default;

    template <class V>
    void VisitFields(V& v)
    {
        v.Text(m_AreaInType);
        v.Value(m_AreaInPen);
        v.Value(m_AreaInLine);
        v.Text(m_PerlineForm);
        v.Value(m_PerlinePen);
        v.Value(m_PerlineLine);
        v.Value(m_PerlineType);
        v.Value(m_PerlineSize);
        v.Value(m_SymbolX);
        v.Value(m_SymbolY);
        v.Value(m_SizeTX);
        v.Value(m_SizeTY);
        v.Value(m_SizeBX);
        v.Value(m_SizeBY);
        v.Value(m_SizePX);
        v.Value(m_SizePY);
    }

    GS::UniString m_AreaInType = u"×";
    short m_AreaInPen = 1;
    short m_AreaInLine = 1;
    GS::UniString m_PerlineForm = u"ﾀｲﾌﾟ2";
    short m_PerlinePen = 20;
    short m_PerlineLine = 1;
    short m_PerlineType = 1;   // 1 左, 2 中, 3 右
    double m_PerlineSize = 0.2;
    double m_SymbolX = 0.0;
    double m_SymbolY = 0.0;
    double m_SizeTX = 0.0;
    double m_SizeTY = 0.0;   // set at placement, negated
    double m_SizeBX = 0.0;
    double m_SizeBY = 0.0;   // set at placement
    double m_SizePX = 0.0;   // set at placement
    double m_SizePY = 0.0;
};

// Style of circles.
class CAreaCircleAttr : public quad::StoredRecord<CAreaCircleAttr> {
public:
    bool operator==(const CAreaCircleAttr&) const = default;

    template <class V>
    void VisitFields(V& v)
    {
        v.Value(m_bFanDisp);
        v.Value(m_FanPen);
        v.Value(m_FanLine);
        v.Value(m_SymbolX);
        v.Value(m_SymbolY);
        v.Value(m_SizeRX);
        v.Value(m_SizeRY);
    }

    bool m_bFanDisp = true;
    short m_FanPen = 1;
    short m_FanLine = 4;
    double m_SymbolX = 0.0;
    double m_SymbolY = 0.0;
    double m_SizeRX = 0.0;
    double m_SizeRY = 0.0;   // set at placement
};

// Style of ellipses.
class CAreaEllipseAttr : public quad::StoredRecord<CAreaEllipseAttr> {
public:
    bool operator==(const CAreaEllipseAttr&) const = default;

    template <class V>
    void VisitFields(V& v)
    {
        v.Value(m_bFanDisp);
        v.Value(m_FanPen);
        v.Value(m_FanLine);
        v.Value(m_SymbolX);
        v.Value(m_SymbolY);
        v.Value(m_SizeRxX);
        v.Value(m_SizeRxY);
        v.Value(m_SizeRyX);
        v.Value(m_SizeRyY);
    }

    bool m_bFanDisp = true;
    short m_FanPen = 1;
    short m_FanLine = 4;
    double m_SymbolX = 0.0;
    double m_SymbolY = 0.0;
    double m_SizeRxX = 0.0;
    double m_SizeRxY = 0.0;   // set at placement
    double m_SizeRyX = 0.0;   // set at placement
    double m_SizeRyY = 0.0;
};

// The common attribute record of one (mark, numbering style) pair.
class CAttributeCommonParam : public quad::StoredRecord<CAttributeCommonParam> {
public:
    CAttributeCommonParam() = default;
    CAttributeCommonParam(int itemType1, int itemType2) : m_ItemType1(itemType1), m_ItemType2(itemType2) {}

    bool operator==(const CAttributeCommonParam&) const = default;

    template <class V>
    void VisitFields(V& v)
    {
        v.Value(m_ItemType1);
        v.Value(m_ItemType2);
        v.Value(m_SymbolPen);
        v.Text(m_SymbolFont);
        v.Value(m_SymbolSize);
        v.Value(m_bSizeShow);
        v.Value(m_DimSize);
        v.Value(m_Fill);
        v.Value(m_ContPen);
        v.Value(m_FillPen);
        v.Value(m_FillBackPen);
        v.template Dropped<bool>(1013, 8);
    }

    int m_ItemType1 = 1;   // mark, CItemType1Table::ITEMTYPE
    int m_ItemType2 = 1;   // numbering style, CItemType2Table::ITEMTYPE
    short m_SymbolPen = 1;
    GS::UniString m_SymbolFont = quad::kDefaultFont;
    double m_SymbolSize = 0.5;
    bool m_bSizeShow = true;   // area_size_f
    double m_DimSize = 0.5;    // area_dim_size
    short m_Fill = 65;
    short m_ContPen = 1;
    short m_FillPen = 19;
    short m_FillBackPen = 0;
};

class CAttributeCommonParamArray : public std::vector<CAttributeCommonParam> {
public:
    // The record of the pair, appended with the defaults when missing. The
    // pointer is valid until the list changes.
    CAttributeCommonParam* Search(int itemType1, int itemType2);

    void Serialize(CArchive& archive);
    void Read(CFileArchive& file);
    void Write(CFileArchive& file) const;
};

// Style of one kind of schedule ("VornaSoftwareAreaSchedule").
class CAreaListAttr : public quad::StoredRecord<CAreaListAttr> {
public:
    // The schedule part holds 200 rows, the last of them for the total.
    static constexpr int kMaxRowsPerSchedule = 199;

    explicit CAreaListAttr(int rowGap = 1) : m_RowGap(rowGap) {}

    // The settings file's fields; a row count the schedule part cannot
    // hold is brought within 1 and kMaxRowsPerSchedule.
    void Read(CFileArchive& file);
    // The row count as the schedule part can hold it.
    int RowsPerSchedule() const;

    bool operator==(const CAreaListAttr&) const = default;

    template <class V>
    void VisitFields(V& v)
    {
        v.Value(m_ColWidth1);
        v.Value(m_ColWidth2);
        v.Value(m_ColWidth3);
        v.Value(m_RowHeight);
        v.Value(m_FramePen);
        v.Value(m_TextPen);
        v.Value(m_TextPenMinus);
        v.Value(m_bTitleShow);
        v.Value(m_bHeadShow);
        v.Value(m_bTotalShow);
        v.Value(m_TextSize);
        v.Text(m_Font);
        v.Value(m_OffsetX, 1018, 10);
        v.Value(m_RowGap, 1018, 10);
        v.Value(m_RowsPerSchedule, 1023, 13);
        v.Value(m_bMarkShow, 1023, 13);
    }

    int m_ColWidth1 = 3;
    int m_ColWidth2 = 45;
    int m_ColWidth3 = 12;
    int m_RowHeight = 2;
    short m_FramePen = 4;
    short m_TextPen = 1;
    short m_TextPenMinus = 20;
    bool m_bTitleShow = true;
    bool m_bHeadShow = true;
    bool m_bTotalShow = true;
    double m_TextSize = 5.0;
    GS::UniString m_Font = quad::kDefaultFont;
    // Distance from the insertion point, in text heights.
    int m_OffsetX = 1;
    // Blank rows between consecutive schedule objects.
    int m_RowGap;
    int m_RowsPerSchedule = 100;
    bool m_bMarkShow = true;
};

// Style of the building-area tables.
class CAttributeTotalAreaParam : public quad::StoredRecord<CAttributeTotalAreaParam> {
public:
    bool operator==(const CAttributeTotalAreaParam&) const = default;

    // The record has its own order.
    template <class V>
    void VisitFields(V& v)
    {
        v.Value(m_TextPen);
        v.Value(m_SecondPen);
        v.Value(m_LinePen);
        v.ShortBefore(m_TextSize, 1047, 24);
        v.Text(m_Font);
        v.Value(m_ColWidth);
        v.Value(m_RowHeight);
        v.Value(m_GapX, 1018, 10);
        v.Value(m_RowGap, 1018, 10);
    }

    int m_ColWidth = 15;
    int m_RowHeight = 2;
    short m_TextPen = 1;
    short m_SecondPen = 1;   // stored and compared, not drawn
    double m_TextSize = 5.0;
    short m_LinePen = 1;
    GS::UniString m_Font = quad::kDefaultFont;
    int m_GapX = 2;
    int m_RowGap = 1;
};

// What an item of the schedule tree shows.
class CTreeShowItem : public quad::StoredRecord<CTreeShowItem> {
public:
    bool operator==(const CTreeShowItem&) const = default;

    template <class V>
    void VisitFields(V& v)
    {
        v.Value(m_bFloorArea);
        v.Value(m_bTotalArea);
        v.Value(m_bMark);
    }

    bool m_bFloorArea = true;   // the area of the current story
    bool m_bTotalArea = true;   // the area of all floors together
    bool m_bMark = true;
};
