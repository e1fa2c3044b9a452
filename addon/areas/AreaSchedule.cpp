/*
 * Writes the schedule part's parameters through the edit base: the table style and header texts,
 * the mark texts, and the four cells of each area row. The SetUnchecked pair writes only while the
 * edit's error is still NoError and drops the host call's own result, so a failed mark text
 * changes nothing else; the rest go through the base's Set.
 */
#include "addon/areas/AreaSchedule.hpp"

#include "addon/document/AreaAttr.hpp"
#include "platform/gsutil/GSUtil.hpp"

void CAreaScheduleParam::SetUnchecked(const char* name, bool value)
{
    if (m_Err == NoError)
        CGSUtil::ChangeObjectParameter(name, value, 0, 0);
}

void CAreaScheduleParam::SetUnchecked(const char* name, const GS::UniString& value)
{
    if (m_Err == NoError)
        CGSUtil::ChangeObjectParameter(name, value, 0, 0);
}

void CAreaScheduleParam::SetStyle(const CAreaListAttr& style, short color)
{
    Set("head_show", style.m_bHeadShow);
    Set("text_size", style.m_TextSize);
    const char16_t* headers[] = {u"記号", u"計算式", u"面積"};
    // The three header texts go to indices 1 to 3 and 1 of "matrix_heder_text".
    for (int i = 0; i < 3; ++i)
        Set("matrix_heder_text", GS::UniString(headers[i]), i + 1, 1);
    Set("matrix_colw1", style.m_ColWidth1);
    Set("matrix_colw2", style.m_ColWidth2);
    Set("matrix_colw3", style.m_ColWidth3);
    Set("matrix_rowh", style.m_RowHeight);
    // A colour above 0 replaces all three pens: with color 5 the frame, text and minus-text pens
    // are all 5; 0 or less keeps the style's three.
    Set("matrix_pen", static_cast<int>(color > 0 ? color : style.m_FramePen));
    Set("text_pen", static_cast<int>(color > 0 ? color : style.m_TextPen));
    Set("text_pen_minus", static_cast<int>(color > 0 ? color : style.m_TextPenMinus));
    Set("text_font", style.m_Font);
}

void CAreaScheduleParam::SetMarks(const CAreaListAttr& style, const GS::UniString& mark, const GS::UniString& number)
{
    SetUnchecked("show_mark", style.m_bMarkShow);
    SetUnchecked("matrix_title_mark1", mark);
    SetUnchecked("matrix_title_mark2", number);
    SetUnchecked("matrix_mark1", mark);
    SetUnchecked("matrix_mark2", number);
}

void CAreaScheduleParam::SetRow(int row, const GS::UniString& mark, const GS::UniString& number,
                                const GS::UniString& formula, const GS::UniString& area)
{
    Set("matrix_area", mark, row, 1);
    Set("matrix_area", number, row, 2);
    Set("matrix_area", formula, row, 3);
    Set("matrix_area", area, row, 4);
}
