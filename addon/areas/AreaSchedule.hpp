#pragma once
// Writes the parameters of the schedule library part ("VornaSoftwareAreaSchedule")
// in one edit of the host's parameter list.

#include "addon/areas/ObjectParamEdit.hpp"

class CAreaListAttr;

class CAreaScheduleParam : public CObjectParamEdit {
public:
    // A write whose failure is of no account (the mark texts of the title).
    void SetUnchecked(const char* name, bool value);
    void SetUnchecked(const char* name, const GS::UniString& value);

    // Header texts, column widths, row height, pens (a colour above 0 in
    // place of all three), font, text size and the header switch.
    void SetStyle(const CAreaListAttr& style, short color);
    // The item's mark and number texts, for the title and again.
    void SetMarks(const CAreaListAttr& style, const GS::UniString& mark, const GS::UniString& number);
    // One row of "matrix_area", 1-based.
    void SetRow(int row, const GS::UniString& mark, const GS::UniString& number, const GS::UniString& formula,
                const GS::UniString& area);
};
