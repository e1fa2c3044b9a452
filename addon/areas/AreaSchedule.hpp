#pragma once
// Writes the parameters of the schedule library part ("VornaSoftwareAreaSchedule")
// in one edit of the host's parameter list: Open, the values, Finish. The
// first failure is kept and stops the later writes; Finish always closes the
// list.

#include "ACAPinc.h"
#include "UniString.hpp"

class CAreaListAttr;

class CAreaScheduleParam {
public:
    GSErrCode Open(API_ParamOwnerType& owner);
    // Takes the changed list when all went well, closes it in every case.
    GSErrCode Finish(API_GetParamsType& params);

    void Set(const char* name, bool value, int ind1 = 0, int ind2 = 0);
    void Set(const char* name, int value, int ind1 = 0, int ind2 = 0);
    void Set(const char* name, double value, int ind1 = 0, int ind2 = 0);
    void Set(const char* name, const GS::UniString& value, int ind1 = 0, int ind2 = 0);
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

    GSErrCode m_Err = NoError;

private:
    bool m_bOpen = false;
};
